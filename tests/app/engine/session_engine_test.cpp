// The session engine through its C interface alone, as a front end of another C++ ABI calls
// it: every option crosses, the script "-" comes from the source, output and messages reach
// their sinks, and output is flushed after each script line.
#include "engine/session_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Bytes {
  std::string text;
  int flushes = 0;
};

void Append(void* context, const char* bytes, size_t size) {
  static_cast<Bytes*>(context)->text.append(bytes, size);
}
void MarkFlush(void* context) {
  static_cast<Bytes*>(context)->flushes += 1;
}

struct Script {
  std::string text;
  size_t next = 0;
};

// One byte a call: the engine must go on reading until the source says the end.
size_t ReadByte(void* context, char* buffer, size_t) {
  Script* script = static_cast<Script*>(context);
  if (script->next == script->text.size()) return 0;
  buffer[0] = script->text[script->next++];
  return 1;
}

struct EngineRun {
  int32_t exit;
  Bytes out;
  Bytes err;
};

EngineRun RunEngine(const std::string& scriptText, int32_t json, int32_t strict) {
  Script script{scriptText};
  EngineRun run{};
  const ferrule_engine_run_options options{FERRULE_PLUGIN_DIR, "", "", "-", 0, json, strict};
  const ferrule_engine_source in{&script, ReadByte};
  const ferrule_engine_sink out{&run.out, Append, MarkFlush};
  const ferrule_engine_sink err{&run.err, Append, MarkFlush};
  run.exit = ferrule_engine_run(&options, &in, &out, &err);
  return run;
}

TEST(SessionEngineTest, AnswersItsInterfaceVersion) {
  EXPECT_EQ(ferrule_engine_interface_version(), FERRULE_ENGINE_INTERFACE_VERSION);
}

TEST(SessionEngineTest, EveryOptionCrossesTheInterface) {
  struct Case {
    const char* what;
    const char* script;
    int32_t json;
    int32_t strict;
    int32_t exit;
    const char* outStart;
    const char* errStart;
  } const cases[] = {
      {"text", "get\n", 0, 0, 0, "<movie", ""},
      {"json", "get\n", 1, 0, 0, "{\"line\":1,\"action\":\"get\"", ""},
      {"a status, not strict", "close\nget\n", 0, 0, 0, "status -3032\n",
       "ferrule-host: -:2: get: status -3032"},
      {"a status under strict", "close\nget\n", 0, 1, 3, "status -3032\n",
       "ferrule-host: -:2: get: status -3032"},
      {"a script error", "frobnicate\n", 0, 0, 2, "", "ferrule-host: -:1: "},
  };
  for (const Case& c : cases) {
    const EngineRun run = RunEngine(c.script, c.json, c.strict);
    EXPECT_EQ(run.exit, c.exit) << c.what;
    EXPECT_EQ(run.out.text.rfind(c.outStart, 0), 0u) << c.what << ": " << run.out.text;
    EXPECT_EQ(run.err.text.rfind(c.errStart, 0), 0u) << c.what << ": " << run.err.text;
  }
}

TEST(SessionEngineTest, OutputIsFlushedAfterEveryLine) {
  const EngineRun run = RunEngine("get\nviews\nclose\n", 0, 0);
  EXPECT_EQ(run.exit, 0);
  EXPECT_GE(run.out.flushes, 3);
}

}  // namespace
