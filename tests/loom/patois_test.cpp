// The string table: the shipped English table, lookups and files it refuses.
#include "loom/patois.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Checks that a string table answers every lookup with some text, and that loading a file either
// takes in all its entries or changes nothing. WriteFile puts a test's XML into the temporary
// directory and returns the path for LoadTable. Its stream is a temporary object, closed at the
// end of the statement, so the file is complete before it is read.
std::string WriteFile(const char* name, const char* content) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << content;
  return path;
}

TEST(Patois, ShippedTableHasTheEnglishTexts) {
  ePatois table;
  ASSERT_TRUE(table.LoadTable(LOOM_STRINGS_FILE));
  EXPECT_STREQ(table.Lookup("lock_to_aspect_169"), "Lock to 16:9 aspect ratio");
}

TEST(Patois, DefaultIsOneTableForTheProcess) {
  EXPECT_EQ(ePatois::Default(), ePatois::Default());
}

TEST(Patois, MissingKeyGivesTheKeyItself) {
  ePatois table;
  table.SetText("known", "Known");
  EXPECT_STREQ(table.Lookup("known"), "Known");
  EXPECT_STREQ(table.Lookup("unknown_key"), "unknown_key");
  // Even a null key gives a string, never a null pointer.
  EXPECT_STREQ(table.Lookup(nullptr), "");
}

TEST(Patois, LaterTablesOverrideAndAdd) {
  ePatois table;
  table.SetText("a", "old");
  table.SetText("kept", "as it was");
  // The file replaces one text, adds an empty one, and gives "c" twice, where the later entry
  // wins.
  ASSERT_TRUE(table.LoadTable(WriteFile("override.xml", R"(<strings><string key="a" text="new"/>
                                  <string key="b" text=""/><string key="c" text="first"/>
                                  <string key="c" text="last"/></strings>)")
                                  .c_str()));
  EXPECT_STREQ(table.Lookup("a"), "new");
  // An empty text counts as found, so the key is not given in its place.
  EXPECT_STREQ(table.Lookup("b"), "");
  EXPECT_STREQ(table.Lookup("c"), "last");
  EXPECT_STREQ(table.Lookup("kept"), "as it was");
  // A null text is stored as an empty one; it does not remove the key.
  table.SetText("kept", nullptr);
  EXPECT_STREQ(table.Lookup("kept"), "");
}

TEST(Patois, RefusedFilesLeaveTheTableAsItWas) {
  struct Case {
    const char* what;
    const char* content;
  };
  // Each file holds a well-formed entry for "a", so a loader that stored entries as it read them
  // would replace "kept" with "x".
  const Case cases[] = {
      {"malformed", "<strings><string key='a' text='x'>"},
      {"other root", "<texts><string key='a' text='x'/></texts>"},
      {"other element", "<strings><string key='a' text='x'/><note key='b' text='y'/></strings>"},
      {"entry without key", "<strings><string key='a' text='x'/><string text='y'/></strings>"},
      {"entry without text", "<strings><string key='a' text='x'/><string key='b'/></strings>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ePatois table;
    table.SetText("a", "kept");
    EXPECT_FALSE(table.LoadTable(WriteFile("refused.xml", c.content).c_str()));
    EXPECT_STREQ(table.Lookup("a"), "kept");
    // Getting the key back means that no entry for "b" was added.
    EXPECT_STREQ(table.Lookup("b"), "b");
  }
  ePatois table;
  EXPECT_FALSE(table.LoadTable((::testing::TempDir() + "no_such_table.xml").c_str()));
  EXPECT_FALSE(table.LoadTable(nullptr));
}

}  // namespace
