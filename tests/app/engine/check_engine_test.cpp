// validate's checks through the engine's C interface alone, as a front end of another C++ ABI
// lists and runs them: the list holds each check once with its needs listed before it, a
// check's verdict and detail cross, its plug-in calls reach the trail one record a write, and
// an unknown id is refused with its reason.
#include "engine/check_engine.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Writes {
  std::vector<std::string> each;
  std::string Joined() const {
    std::string all;
    for (const std::string& write : each) all += write;
    return all;
  }
};

void Note(void* context, const char* bytes, size_t size) {
  static_cast<Writes*>(context)->each.emplace_back(bytes, size);
}
void NoFlush(void*) {}

struct CheckRun {
  int32_t verdict;
  Writes trail;
  Writes detail;
};

CheckRun RunCheck(const char* id, const char* pluginDir) {
  CheckRun run{};
  const ferrule_engine_check_context context{pluginDir, 2, 7};
  const ferrule_engine_sink trail{&run.trail, Note, NoFlush};
  const ferrule_engine_sink detail{&run.detail, Note, NoFlush};
  run.verdict = ferrule_engine_run_check(id, &context, &trail, &detail, nullptr);
  return run;
}

TEST(CheckEngineTest, ListsEachCheckOnceAfterTheChecksItNeeds) {
  const int32_t count = ferrule_engine_check_count();
  ASSERT_GT(count, 2);
  std::set<std::string> seen;
  for (int32_t index = 0; index < count; ++index) {
    ferrule_engine_check_entry entry{};
    ASSERT_EQ(ferrule_engine_check_at(index, &entry), 1);
    EXPECT_NE(std::string(entry.title), "");
    std::istringstream needs(entry.needs);
    for (std::string need; needs >> need;)
      EXPECT_EQ(seen.count(need), 1u) << entry.id << ": " << need;
    EXPECT_TRUE(seen.insert(entry.id).second) << entry.id;
  }
  EXPECT_EQ(seen.count("library.file"), 1u);
  ferrule_engine_check_entry untouched{"kept", "kept", "kept"};
  EXPECT_EQ(ferrule_engine_check_at(count, &untouched), 0);
  EXPECT_EQ(ferrule_engine_check_at(-1, &untouched), 0);
  EXPECT_EQ(std::string(untouched.id), "kept");
}

TEST(CheckEngineTest, AVerdictItsDetailAndTheCallTrailCross) {
  const CheckRun passed = RunCheck("object.interfaces", FERRULE_PLUGIN_DIR);
  EXPECT_EQ(passed.verdict, FERRULE_ENGINE_CHECK_PASS) << passed.detail.Joined();
  EXPECT_NE(passed.detail.Joined(), "");
  ASSERT_FALSE(passed.trail.each.empty());
  for (const std::string& record : passed.trail.each) {
    EXPECT_TRUE(record.rfind(" call ", 0) == 0 || record.rfind(" returned ", 0) == 0) << record;
    EXPECT_EQ(record.find('\n'), record.size() - 1) << record;
  }

  const CheckRun failed = RunCheck("library.file", "no-such-plugin-folder");
  EXPECT_EQ(failed.verdict, FERRULE_ENGINE_CHECK_FAIL);
  EXPECT_NE(failed.detail.Joined(), "");
}

TEST(CheckEngineTest, RefusesAnUnknownCheck) {
  const CheckRun run = RunCheck("object.nothing", FERRULE_PLUGIN_DIR);
  EXPECT_EQ(run.verdict, FERRULE_ENGINE_CHECK_ERROR);
  EXPECT_EQ(run.detail.Joined(), "no check \"object.nothing\" in the session engine");
  EXPECT_TRUE(run.trail.each.empty());
}

}  // namespace
