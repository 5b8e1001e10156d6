/*
 * Prints the results of a validation run as they come in and keeps them for the totals at the end.
 * Add stores a result and writes its text line or JSON object at once; End and JUnit then work
 * from the stored list. Totals are counted from that list at each use, not kept as running
 * counters, so they cover just what has been added so far. The calls therefore go Begin, Add for
 * each check, then End. JUnit returns a string and leaves the stream alone.
 */
#include "validate/validate_report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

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
      // Leaves the switch so that a value outside the enumeration also reads FAIL instead of
      // running off the end.
      break;
  }
  return "FAIL";
}

// Seconds as JUnit readers take them: a decimal number, to the millisecond.
std::string SecondsText(double seconds) {
  // Rounds to whole milliseconds first, so a carry reaches the seconds: 1.9996 becomes 2000 and
  // prints as 2.000. Negative times become 0.
  const long millis = std::max(0L, std::lround(seconds * 1000));
  std::string text = std::to_string(millis / 1000) + ".";
  // Adding 1000 keeps the leading zeros: 2046 ms leaves 46, which becomes "1046" and, without its
  // first digit, "046", giving "2.046".
  const std::string fraction = std::to_string(1000 + millis % 1000);
  return text + fraction.substr(1);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::filesystem::u8path(path), error);
  // A path that cannot be made absolute is reported as it was given, so the report is still
  // written.
  return error ? path : absolute.u8string();
}

std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + XmlAttributeText(value) + "\"";
}

}  // namespace

ValidateReport::ValidateReport(std::ostream& out, bool json, std::string pluginDir)
    : out_(out), json_(json), pluginDir_(std::move(pluginDir)) {}

void ValidateReport::Begin() {
  // The JSON form prints nothing here, which keeps its stream to objects alone.
  if (!json_) out_ << "Validating the plug-in folder " << pluginDir_ << '\n';
}

void ValidateReport::Add(const NamedCheck& check, const CheckResult& result, double seconds) {
  // The entry holds the address of the check but a copy of the result, so the check must outlive
  // this report.
  entries_.push_back({&check, result, seconds});
  if (json_) {
    nlohmann::ordered_json line = {
        {"type", "check"},         {"name", check.id},
        {"title", check.title},    {"result", VerdictName(result.verdict)},
        {"detail", result.detail}, {"seconds", std::round(seconds * 1000) / 1000}};
    if (result.broke) line["broke"] = true;
    out_ << JsonLine(line);
  } else {
    out_ << VerdictLabel(result.verdict) << ' ' << check.id << " (" << check.title
         << "): " << result.detail << '\n';
  }
  // Flushed per check, so lines already reported are not lost in the buffer if a later check run
  // in this process brings it down.
  out_.flush();
}

void ValidateReport::End() {
  const int passed = Count(Verdict::kPass);
  const int skipped = Count(Verdict::kSkip);
  const int notRun = Count(Verdict::kNotRun);
  const Entry* first = FirstFailure();
  if (json_) {
    out_ << JsonLine({{"type", "summary"},
                      {"pluginDir", pluginDir_},
                      {"passed", passed},
                      {"failed", Failed()},
                      {"skipped", skipped},
                      {"notRun", notRun},
                      {"firstFailure", first != nullptr ? nlohmann::ordered_json(first->check->id)
                                                        : nlohmann::ordered_json()}});
  } else {
    // Skipped and not-run checks stay out of the total: 5 passed, 1 failed and 2 skipped gives "5
    // of 6 checks passed, 2 skipped".
    out_ << passed << " of " << passed + Failed() << " checks passed";
    if (skipped > 0) out_ << ", " << skipped << " skipped";
    if (notRun > 0) out_ << ", " << notRun << " not run";
    out_ << '\n';
    if (first != nullptr) {
      out_ << "First failure, the one to fix first: " << first->check->id << ": "
           << first->result.detail << '\n';
    }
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

// Counts a subset of Failed(), so the subtraction in JUnit() cannot go below zero.
int ValidateReport::Broken() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return entry.result.verdict == Verdict::kFail && entry.result.broke;
  }));
}

// First in the order of the Add calls. The pointer goes into entries_, so another Add may
// invalidate it.
const ValidateReport::Entry* ValidateReport::FirstFailure() const {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return entry.result.verdict == Verdict::kFail;
  });
  return found != entries_.end() ? &*found : nullptr;
}

std::string ValidateReport::JUnitCase(const Entry& entry) const {
  const CheckResult& result = entry.result;
  std::string xml = "    <testcase" + Attribute("classname", "validate." + entry.check->Group()) +
                    Attribute("name", entry.check->id) +
                    Attribute("time", SecondsText(entry.seconds)) + ">\n";
  const std::string message = Attribute("message", result.detail);
  switch (result.verdict) {
    case Verdict::kPass:
      break;
    case Verdict::kSkip:
      xml += "      <skipped" + message + "/>\n";
      break;
    case Verdict::kNotRun:
      xml += "      <skipped type=\"not run\"" + Attribute("message", "not run: " + result.detail) +
             "/>\n";
      break;
    case Verdict::kFail: {
      const char* element = result.broke ? "error" : "failure";
      xml += std::string("      <") + element + message +
             Attribute("type", result.broke ? "the check's process broke" : "wrong result") + ">" +
             XmlAttributeText(result.detail) + "</" + element + ">\n";
      break;
    }
  }
  // Written whatever the verdict, so a passing check keeps its output too. Line breaks become
  // character references, which an XML parser turns back.
  if (!result.errorOutput.empty()) {
    xml += "      <system-err>" + XmlAttributeText(result.errorOutput) + "</system-err>\n";
  }
  return xml + "    </testcase>\n";
}

std::string ValidateReport::JUnit() const {
  double seconds = 0;
  for (const Entry& entry : entries_) seconds += entry.seconds;
  // The suite and its root share these attributes because there is just one suite. With 3 failed
  // checks, 1 of them broken, failures is 2 and errors is 1.
  const std::string counts =
      Attribute("tests", std::to_string(entries_.size())) +
      Attribute("failures", std::to_string(Failed() - Broken())) +
      Attribute("errors", std::to_string(Broken())) +
      Attribute("skipped", std::to_string(Count(Verdict::kSkip) + Count(Verdict::kNotRun))) +
      Attribute("time", SecondsText(seconds));
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
                    Attribute("name", "ferrule-host validate") + counts + ">\n";
  xml += "  <testsuite" + Attribute("name", "ferrule-host validate") + counts + ">\n";
  xml += "    <properties><property name=\"pluginDir\"" +
         Attribute("value", AbsolutePath(pluginDir_)) + "/></properties>\n";
  for (const Entry& entry : entries_) xml += JUnitCase(entry);
  return xml + "  </testsuite>\n</testsuites>\n";
}

}  // namespace ferrule_host
