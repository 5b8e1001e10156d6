// One check of the validator run in a child process of its own, so that a plug-in that
// crashes, hangs, exits, forks or takes too much memory takes only that process down. The
// validator starts its own program again as "PROGRAM validate --plugin-dir DIR --iterations N
// --seed S --only CHECK --result-channel HANDLE": only that hidden option, which names a pipe
// the validator reads, makes a validate process a check's child, and the child reads a secret
// on its standard input that its result must begin with, so that a plug-in (which runs inside
// the child) cannot slip a verdict in before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "validate/check_list.h"
#include "validate/check_result.h"
#include "validate/scratch_folder.h"
#include "validate/validate_options.h"

namespace ferrule_host {

struct CheckLimits {
  double timeoutSeconds = 30;
  uint32_t memoryMiB = 0;  // 0: none
};

// Runs `check` in a child of the running program in a process group (job) of its own, killed
// whole when it ends, after `limits.timeoutSeconds` or when validate is asked to stop; the
// child's temporary files go in `scratch`. The child's result; a failure that says what
// happened ("crashed: ...", "hung: ...", "exited: ...", "out of memory: ...") and the last
// plug-in calls it noted (call_trail.h), marked `broke`, when it gives none or ends badly;
// kNotRun when validate was stopped while it ran. What the child wrote on its standard error
// and output (kept in `scratch` while it runs) is the result's errorOutput.
CheckResult RunIsolatedCheck(const NamedCheck& check, const ValidateContext& context,
                             const CheckLimits& limits, const ScratchFolder& scratch);

// In the child (options.resultChannel set): runs the check of `checks` that options.only
// names on `context` and writes its result to the channel, the call trail before it. Returns the
// process's exit status: 0 once the result is written; 2, with the reason on `err`, when the
// channel is not a pipe, no secret comes on standard input or the check is unknown; 1 when the
// result cannot be written.
int RunCheckAsChild(const ValidateOptions& options, const std::vector<NamedCheck>& checks,
                    const ValidateContext& context, std::ostream& err);

}  // namespace ferrule_host
