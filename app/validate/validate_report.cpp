#include "validate/validate_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "text/json_line.h"
#include "validate/xml_text.h"

namespace ferrule_host {

namespace {

const char* VerdictLabel(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return "PASS";
    case Verdict::kSkip:
      return "SKIP";
    case Verdict::kNotRun:
      return "NOT RUN";
    case Verdict::kFail:
      break;
  }
  return "FAIL";
}

}  // namespace

ValidateReport::ValidateReport(std::ostream& out, bool json, std::string pluginDir)
    : out_(out), json_(json), pluginDir_(std::move(pluginDir)) {}

void ValidateReport::Begin() {
  if (!json_) out_ << "Validating the plug-in folder " << pluginDir_ << '\n';
}

void ValidateReport::Add(const std::string& name, const CheckResult& result) {
  entries_.push_back({name, result});
  if (json_) {
    out_ << JsonLine({{"type", "check"},
                      {"name", name},
                      {"result", VerdictName(result.verdict)},
                      {"detail", result.detail}});
  } else {
    out_ << VerdictLabel(result.verdict) << ' ' << name << ": " << result.detail << '\n';
  }
  out_.flush();
}

void ValidateReport::End() {
  const int passed = Count(Verdict::kPass);
  const int skipped = Count(Verdict::kSkip);
  const int notRun = Count(Verdict::kNotRun);
  if (json_) {
    out_ << JsonLine({{"type", "summary"},
                      {"pluginDir", pluginDir_},
                      {"passed", passed},
                      {"failed", Failed()},
                      {"skipped", skipped},
                      {"notRun", notRun}});
  } else {
    out_ << passed << " of " << passed + Failed() << " checks passed";
    if (skipped > 0) out_ << ", " << skipped << " skipped";
    if (notRun > 0) out_ << ", " << notRun << " not run";
    out_ << '\n';
  }
  out_.flush();
}

int ValidateReport::Failed() const {
  return Count(Verdict::kFail);
}

int ValidateReport::Count(Verdict verdict) const {
  return int(std::count_if(entries_.begin(), entries_.end(), [verdict](const Entry& entry) {
    return entry.result.verdict == verdict;
  }));
}

std::string ValidateReport::JUnit() const {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
  xml += "  <testsuite name=\"ferrule-host validate\" tests=\"" + std::to_string(entries_.size()) +
         "\" failures=\"" + std::to_string(Failed()) + "\" errors=\"0\" skipped=\"" +
         std::to_string(Count(Verdict::kSkip) + Count(Verdict::kNotRun)) + "\">\n";
  xml += "    <properties><property name=\"pluginDir\" value=\"" + XmlAttributeText(pluginDir_) +
         "\"/></properties>\n";
  for (const Entry& entry : entries_) {
    xml += "    <testcase classname=\"validate\" name=\"" + XmlAttributeText(entry.name) + "\"";
    const std::string message = XmlAttributeText(entry.result.detail);
    switch (entry.result.verdict) {
      case Verdict::kPass:
        xml += "/>\n";
        break;
      case Verdict::kSkip:
        xml += "><skipped message=\"" + message + "\"/></testcase>\n";
        break;
      case Verdict::kNotRun:
        xml += "><skipped type=\"not run\" message=\"not run: " + message + "\"/></testcase>\n";
        break;
      case Verdict::kFail:
        xml += "><failure message=\"" + message + "\"/></testcase>\n";
        break;
    }
  }
  return xml + "  </testsuite>\n</testsuites>\n";
}

}  // namespace ferrule_host
