/*
 * Turns the engine's table of checks into NamedCheck entries whose run functions call back into
 * the engine through its C interface. Listing walks the table by index and copies what it needs
 * from each entry. A run lends the engine the context, a text collector and, if there is one, the
 * call trail, then pairs the returned code's verdict with the collected text.
 */
#include "cli/engine_checks.h"

#include <new>
#include <string>
#include <string_view>

#include "cli/engine_sink.h"
#include "engine/check_engine.h"
#include "text/stream_adapters.h"
#include "validate/call_trail.h"

namespace ferrule_host {

namespace {

class StringSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// The words of `text` separated by single spaces; none for "".
std::vector<std::string> SpaceSeparated(const std::string& text) {
  std::vector<std::string> words;
  // "a b" gives end 1, then at 2, end 3. The last word finds no space, so npos is clamped to the
  // size. Two spaces in a row yield an empty word between them.
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

Verdict VerdictOf(int32_t code) {
  switch (code) {
    case FERRULE_ENGINE_CHECK_PASS:
      return Verdict::kPass;
    case FERRULE_ENGINE_CHECK_SKIP:
      return Verdict::kSkip;
    default:
      return Verdict::kFail;
  }
}

CheckResult RunInEngine(const std::string& id, const ValidateContext& context) {
  const ferrule_engine_check_context checkContext{context.pluginDir.c_str(), context.iterations,
                                                  context.seed};
  ByteSink* trail = CallTrailSink();
  const ferrule_engine_sink trailSink =
      trail != nullptr ? EngineSinkOf(*trail) : ferrule_engine_sink{};
  StringSink detail;
  const ferrule_engine_sink detailSink = EngineSinkOf(detail);
  const int32_t code =
      ferrule_engine_run_check(id.c_str(), &checkContext, trail != nullptr ? &trailSink : nullptr,
                               &detailSink, std::get_new_handler());
  return ResultOf(VerdictOf(code), detail.text);
}

}  // namespace

std::vector<NamedCheck> EngineChecks() {
  std::vector<NamedCheck> checks;
  ferrule_engine_check_entry entry{};
  for (int32_t index = 0; ferrule_engine_check_at(index, &entry) != 0; ++index) {
    // Copied because the next round refills `entry`; the lambda then keeps its own copy past this
    // loop.
    const std::string id = entry.id;
    checks.push_back({id, entry.title, SpaceSeparated(entry.needs),
                      [id](const ValidateContext& context) { return RunInEngine(id, context); }});
  }
  return checks;
}

CheckEngine SessionCheckEngine() {
  return {EngineChecks(), [](const std::string& program, std::ostream& err) {
            StreamSink errors(err);
            const ferrule_engine_sink errorSink = EngineSinkOf(errors);
            ferrule_engine_load_string_table(program.c_str(), &errorSink);
          }};
}

}  // namespace ferrule_host
