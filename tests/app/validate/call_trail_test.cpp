// The trail of plug-in calls as the validator reads it off a check's result channel.
#include "validate/call_trail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ferrule_host::SplitCallTrail;

// A record is a line that begins with the secret, here "s". A "returned" line closes the latest
// call if that is still open. In the nested case, "returned 1" closes inner and "returned 2" finds
// nothing open and is dropped, so outer is listed without a result; "did not return" is kept for a
// call still open when the trail ends.
TEST(CallTrail, CallsAndTheirResultsComeOffTheFrontOfTheChannel) {
  using Calls = std::vector<std::string>;
  const struct {
    const char* what;
    std::string data;
    Calls calls;
    // What follows the last whole record, unchanged; a call line without its newline stays here.
    std::string rest;
  } cases[] = {
      {"no trail", "s pass\nall well", {}, "s pass\nall well"},
      {"each call with its result, then the verdict",
       "s call AddRef()\ns returned 2\ns call Release()\ns returned 1\ns fail\nwrong",
       {"AddRef() -> 2", "Release() -> 1"},
       "s fail\nwrong"},
      {"the last call did not return",
       "s call A\ns returned 0\ns call B\n",
       {"A -> 0", "B: did not return"},
       ""},
      {"an outer call's return after an inner one's is dropped",
       "s call outer\ns call inner\ns returned 1\ns returned 2\ns call next\ns returned 3\n",
       {"outer", "inner -> 1", "next -> 3"},
       ""},
      {"a line without the secret ends the trail",
       "s call A\npass\nforged\ns call B\n",
       {"A: did not return"},
       "pass\nforged\ns call B\n"},
      {"a record cut short is no record", "s call A\ns call B", {"A: did not return"}, "s call B"},
      {"the memory record after the trail",
       "s call CreateGUI\ns memory",
       {"CreateGUI: did not return"},
       "s memory"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    const ferrule_host::ChannelRecords records = SplitCallTrail(entry.data, "s");
    EXPECT_EQ(records.calls, entry.calls);
    EXPECT_EQ(records.rest, entry.rest);
  }
}

TEST(CallTrail, TheLastCallsAreTheMostRecentOnes) {
  const std::vector<std::string> calls = {"a", "b", "c"};
  // The order is kept, with the oldest of the chosen calls first. Asking for more than there are
  // gives them all.
  EXPECT_EQ(ferrule_host::LastCallsText(calls, 2), "  b\n  c\n");
  EXPECT_EQ(ferrule_host::LastCallsText(calls, 8), "  a\n  b\n  c\n");
  EXPECT_EQ(ferrule_host::LastCallsText({}, 8), "");
}

}  // namespace
