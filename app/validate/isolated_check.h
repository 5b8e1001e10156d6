// One check of the validator run in a child process of its own, so that a plug-in that
// crashes, hangs or exits takes only that process down. The validator starts its own
// program again as "PROGRAM validate --plugin-dir DIR --iterations N --seed S", with
// kCheckVariable naming the check and kResultVariable the file for its result.
#pragma once

#include <string>

#include "validate/check_list.h"
#include "validate/check_result.h"
#include "validate/scratch_folder.h"

namespace ferrule_host {

constexpr const char* kCheckVariable = "FERRULE_VALIDATE_CHECK";
constexpr const char* kResultVariable = "FERRULE_VALIDATE_RESULT";

// Runs `check` in a child of the running program, killed after `timeoutSeconds`; its
// result file goes in `scratch`. The child's result; a failure that says what
// happened ("crashed: ...", "hung: ...", "exited: ...") when it gives none or ends badly.
CheckResult RunIsolatedCheck(const NamedCheck& check, const ValidateContext& context,
                             double timeoutSeconds, const ScratchFolder& scratch);

// The check this process is to run as the child of a validator: the value of
// kCheckVariable, "" in any other process.
std::string IsolatedCheckName();

// In the child: runs the check named `name` on `context` and writes its result to the file
// that kResultVariable names. Returns the process's exit status: 0 once the result is
// written, 1 when the check is unknown or the file cannot be written.
int RunCheckAsChild(const std::string& name, const ValidateContext& context);

}  // namespace ferrule_host
