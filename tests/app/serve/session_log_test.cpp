#include "serve/session_log.h"

#include <gtest/gtest.h>

namespace ferrule_host {
namespace {

using json = nlohmann::ordered_json;

// The script makes the panel again only for flags other than 0, lists the lines in order and
// ends with get; a new session drops the lines of the last.
TEST(SessionLogTest, TheScriptReplaysTheSessionFromItsFlags) {
  const struct {
    uint32_t flags;
    const char* create;
  } cases[] = {{0, ""}, {0xC, "create 0xC\n"}, {0xFFFFFFFF, "create 0xFFFFFFFF\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    SessionLog log;
    log.Start("<movie/>", 0x4);
    log.Add("click stale_line");
    log.Start("<movie format=\"a\"/>", c.flags);
    log.Add("click lock_aspect");
    log.Add("type video_width 640");
    EXPECT_EQ(log.Script(), std::string("# ferrule-host --settings settings.xml session.txt\n") +
                                c.create + "click lock_aspect\ntype video_width 640\nget\n");
    EXPECT_EQ(log.Settings(), "<movie format=\"a\"/>");
    EXPECT_EQ(log.Summary(), json({{"flags", c.flags},
                                   {"lines", {"click lock_aspect", "type video_width 640"}},
                                   {"settings", true}}));
  }
}

TEST(SessionLogTest, ASessionWithoutARecordSaysSo) {
  SessionLog log;
  log.Start(std::nullopt, 0);
  EXPECT_FALSE(log.Settings().has_value());
  EXPECT_EQ(log.Summary(), json({{"flags", 0}, {"lines", json::array()}, {"settings", false}}));
  EXPECT_EQ(log.Script(), "# ferrule-host --settings settings.xml session.txt\nget\n");
}

}  // namespace
}  // namespace ferrule_host
