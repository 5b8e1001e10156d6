/*
 * The C entries through which a front end lists the checks and runs one by its id. Indexes follow
 * the order of CheckBodies(), and the strings of an entry point into storage that outlives the
 * call. A run finds the check, directs the call trail to the caller's sink, runs the body and
 * turns its verdict into a C code; std exceptions become text on the caller's sink.
 */
#include "engine/check_engine.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/callback_sink.h"
#include "startup/host_startup.h"
#include "validate/call_trail.h"
#include "validate/check_bodies.h"

namespace ferrule_host {

namespace {

// The checks' needs as the C entries give them, joined by spaces, kept for the entries.
const std::vector<std::string>& JoinedNeeds() {
  // Built once, on first use, and never changed, because ferrule_engine_check_at hands out c_str()
  // pointers into it. There is one string for each check, in the order of CheckBodies(), so one
  // index serves both: needs {"a.x", "b.y"} become "a.x b.y".
  static const std::vector<std::string> joined = [] {
    std::vector<std::string> all;
    for (const NamedCheck& check : CheckBodies()) {
      std::string needs;
      for (const std::string& need : check.needs) needs += (needs.empty() ? "" : " ") + need;
      all.push_back(needs);
    }
    return all;
  }();
  return joined;
}

int32_t VerdictCode(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return FERRULE_ENGINE_CHECK_PASS;
    case Verdict::kSkip:
      return FERRULE_ENGINE_CHECK_SKIP;
    case Verdict::kFail:
    // A check that did not run counts as failed, so that it is never reported as passed.
    case Verdict::kNotRun:
      break;
  }
  return FERRULE_ENGINE_CHECK_FAIL;
}

int32_t RunCheck(const NamedCheck& check, const ferrule_engine_check_context& context,
                 ByteSink& detail) {
  ValidateContext checkContext;
  checkContext.pluginDir = context.plugin_dir;
  checkContext.iterations = context.iterations;
  checkContext.seed = context.seed;
  // The detail is written only after the body returns; if it throws, the sink gets the failure's
  // message alone.
  const CheckResult result = check.run(checkContext);
  detail << result.detail;
  return VerdictCode(result.verdict);
}

}  // namespace

}  // namespace ferrule_host

void ferrule_engine_load_string_table(const char* program, const ferrule_engine_sink* err) {
  ferrule_host::CallbackSink errors(*err);
  try {
    ferrule_host::LoadStringTable(program, errors);
  } catch (const std::exception& failure) {
    errors << "ferrule-host: the session engine failed: " << failure.what() << '\n';
  }
}

int32_t ferrule_engine_check_count(void) {
  return int32_t(ferrule_host::CheckBodies().size());
}

int32_t ferrule_engine_check_at(int32_t index, ferrule_engine_check_entry* entry) {
  using namespace ferrule_host;
  const std::vector<NamedCheck>& checks = CheckBodies();
  if (index < 0 || size_t(index) >= checks.size()) return 0;
  const NamedCheck& check = checks[size_t(index)];
  *entry = {check.id.c_str(), check.title.c_str(), JoinedNeeds()[size_t(index)].c_str()};
  return 1;
}

int32_t ferrule_engine_run_check(const char* id, const ferrule_engine_check_context* context,
                                 const ferrule_engine_sink* trail,
                                 const ferrule_engine_sink* detail, void (*out_of_memory)(void)) {
  using namespace ferrule_host;
  // Made outside the try block, so that the handler below can still write to it.
  CallbackSink details(*detail);
  // An exception must not reach a caller of another C++ runtime: it ends the check here.
  try {
    const NamedCheck* check = FindCheck(CheckBodies(), id);
    if (check == nullptr) {
      details << "no check \"" << id << "\" in the session engine";
      return FERRULE_ENGINE_CHECK_ERROR;
    }
    // operator new calls its handler again and again until memory is found, so one that returned
    // without freeing any would loop forever. It stays installed after this call; null leaves the
    // current one in place.
    if (out_of_memory != nullptr) std::set_new_handler(out_of_memory);
    std::unique_ptr<CallbackSink> trailSink;
    if (trail != nullptr) trailSink = std::make_unique<CallbackSink>(*trail);
    SendCallTrailTo(trailSink.get());
    const int32_t verdict = RunCheck(*check, *context, details);
    // Must come before the return, which destroys trailSink: the trail would otherwise be left
    // with a dangling pointer.
    SendCallTrailTo(nullptr);
    return verdict;
  } catch (const std::exception& failure) {
    // A throw from the check skips the reset above, and trailSink is already destroyed here.
    SendCallTrailTo(nullptr);
    details << "the session engine failed: " << failure.what();
    return FERRULE_ENGINE_CHECK_ERROR;
  }
}
