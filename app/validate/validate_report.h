// The report of ferrule-host validate: each check's line printed as it ends, the summary,
// and the JUnit XML file. Text: "PASS name: detail" (FAIL, SKIP, NOT RUN), then "P of T checks
// passed" (T the checks that ran; ", S skipped", ", N not run" when some were). JSON: one
// object a line, {"type":"check","name":...,"result":"pass"|"fail"|"skip"|"not run",
// "detail":...} per check and {"type":"summary","pluginDir":...,"passed":P,"failed":F,
// "skipped":S,"notRun":N} at the end. Text that is not UTF-8 becomes U+FFFD in both
// machine-read forms, as does what XML 1.0 cannot hold in the JUnit file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "validate/check_result.h"

namespace ferrule_host {

class ValidateReport {
 public:
  // `json`: the JSON form, else the text form; both go to `out`.
  ValidateReport(std::ostream& out, bool json, std::string pluginDir);

  void Begin();
  void Add(const std::string& name, const CheckResult& result);
  void End();

  int Failed() const;
  // The JUnit XML document of the checks added: one test suite, one test case per check
  // with a <failure message="..."> or <skipped message="..."/> for those that did not pass
  // (<skipped type="not run" message="not run: ..."/> for those that validate did not end).
  std::string JUnit() const;

 private:
  struct Entry {
    std::string name;
    CheckResult result;
  };
  int Count(Verdict verdict) const;

  std::ostream& out_;
  bool json_;
  std::string pluginDir_;
  std::vector<Entry> entries_;
};

}  // namespace ferrule_host
