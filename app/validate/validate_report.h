// The report of ferrule-host validate: each check's line printed as it ends, the summary,
// and the JUnit XML file. Text: "PASS id (title): detail" (FAIL, SKIP, NOT RUN), then "P of T
// checks passed" (T the checks that ran; ", S skipped", ", N not run" when some were) and,
// when one failed, "First failure, the one to fix first: ID: DETAIL". JSON: one
// object a line, {"type":"check","name":ID,"title":...,"result":"pass"|"fail"|"skip"|"not
// run","detail":...,"seconds":...} per check ("broke":true when its process crashed, hung or
// ended without a result) and {"type":"summary","pluginDir":...,"passed":P,"failed":F,
// "skipped":S,"notRun":N,"firstFailure":ID or null} at the end. Text that is not UTF-8
// becomes U+FFFD in both machine-read forms, as does what XML 1.0 cannot hold in the JUnit
// file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "validate/check_list.h"
#include "validate/check_result.h"

namespace ferrule_host {

class ValidateReport {
 public:
  // `json`: the JSON form, else the text form; both go to `out`.
  ValidateReport(std::ostream& out, bool json, std::string pluginDir);

  void Begin();
  // `result` of `check`, which took `seconds`.
  void Add(const NamedCheck& check, const CheckResult& result, double seconds);
  void End();

  int Failed() const;
  // The JUnit XML document of the checks added: one test suite (the plug-in folder as an
  // absolute path in its properties), one test case per check, its classname
  // "validate.GROUP", its time in seconds: <error> for a check whose process broke, <failure>
  // for one that gave a wrong result (the detail as the message and the body, the type
  // saying which), <skipped message="..."/> for one skipped (type "not run" for one that
  // validate did not end); what the check's process wrote on its standard error in
  // <system-err>.
  std::string JUnit() const;

 private:
  struct Entry {
    const NamedCheck* check;
    CheckResult result;
    double seconds;
  };
  int Count(Verdict verdict) const;
  int Broken() const;
  const Entry* FirstFailure() const;
  std::string JUnitCase(const Entry& entry) const;

  std::ostream& out_;
  bool json_;
  std::string pluginDir_;
  std::vector<Entry> entries_;
};

}  // namespace ferrule_host
