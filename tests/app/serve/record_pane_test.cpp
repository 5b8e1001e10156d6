/*
 * Checks the JSON pane that shows a record as text with its differences from an earlier state
 * marked. The tests take the values of the earlier record with CollectValues and hand them, with
 * the later record, to RecordPaneJson. The pane gives the same facts in several forms, such as
 * whole text, segments and lists of paths, so the tests compare these forms with one another too.
 */
#include "serve/record_pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sill/record_text.h"

namespace ferrule_host {
namespace {

using json = nlohmann::ordered_json;

// <movie format="QuickTime"><track type="'vido'" mwid="1280"/><track type="'audo'"/></movie>
zRecord Movie() {
  zRecord movie;
  movie.SetTag("movie");
  movie.SetCString("format", "QuickTime", kChangeSilent);
  for (const char* type : {"'vido'", "'audo'"}) {
    auto* track = new zRecord;
    track->SetTag("track");
    track->SetCString("type", type, kChangeSilent);
    movie.AddChild(track, zRecord::kAppend);
  }
  // Set after type on the first track, so writing order and path order differ here; the tests
  // below tell the two apart.
  movie.FirstChild()->SetInt32("mwid", 1280, kChangeSilent);
  return movie;
}

// Equal to the pane's "text" just when the cuts between segments lose, repeat and reorder nothing.
std::string Joined(const json& pane) {
  std::string text;
  for (const json& segment : pane["segments"]) text += segment["text"].get<std::string>();
  return text;
}

std::vector<std::string> Marked(const json& pane) {
  std::vector<std::string> marked;
  for (const json& segment : pane["segments"]) {
    if (segment.contains("changed")) marked.push_back(segment["text"]);
  }
  return marked;
}

TEST(RecordPaneTest, PathsNameEachVariableBySiblingPlace) {
  // The temporary record is gone after this statement, so the values must hold their own copy of
  // the paths.
  const RecordValues values = CollectValues(Movie());
  std::vector<std::string> paths;
  for (const auto& [path, value] : values) paths.push_back(path);
  // mwid comes before type although it was set later: values run in path order, not in the order
  // of setting. The place in brackets starts at 1, and the root has none.
  EXPECT_EQ(paths, (std::vector<std::string>{"movie/@format", "movie/track[1]/@mwid",
                                             "movie/track[1]/@type", "movie/track[2]/@type"}));
}

TEST(RecordPaneTest, NothingIsMarkedAgainstTheSameRecord) {
  const zRecord movie = Movie();
  const json pane = RecordPaneJson(movie, CollectValues(movie));
  EXPECT_EQ(pane["text"], zRecordText::Write(movie).CString());
  EXPECT_EQ(Joined(pane), pane["text"]);
  EXPECT_TRUE(pane["changed"].empty());
  EXPECT_TRUE(pane["removed"].empty());
}

TEST(RecordPaneTest, NewChangedRetypedAndRemovedVariablesAreFound) {
  const zRecord before = Movie();
  zRecord after = Movie();
  zRecord* video = after.FirstChild();
  video->SetInt32("mwid", 640, kChangeSilent);                      // changed value
  video->SetCString("mhei", "a \"quoted\" <size>", kChangeSilent);  // new, escaped in the text
  after.RemoveVariable("format");                                   // removed
  after.LastChild()->SetCString("type", "'audo'", kChangeSilent);   // same value again
  after.SetInt32("momp", 1, kChangeSilent);
  // A comparison of the written text alone would miss this change, so the type has to count as
  // well.
  zRecord retyped = Movie();
  retyped.FirstChild()->SetCString("mwid", "1280", kChangeSilent);  // same text, other type

  const json pane = RecordPaneJson(after, CollectValues(before));
  EXPECT_EQ(Joined(pane), pane["text"]);
  // Paths follow the written text here: mwid comes before mhei, which would be first in path
  // order.
  EXPECT_EQ(pane["changed"], json({"movie/@momp", "movie/track[1]/@mwid", "movie/track[1]/@mhei"}));
  EXPECT_EQ(Marked(pane), (std::vector<std::string>{"momp=\"1\"", "mwid=\"640\"",
                                                    "mhei=\"a &quot;quoted&quot; &lt;size&gt;\""}));
  EXPECT_EQ(pane["removed"], json({"movie/@format"}));

  EXPECT_EQ(RecordPaneJson(retyped, CollectValues(before))["changed"],
            json({"movie/track[1]/@mwid"}));
}

TEST(RecordPaneTest, ChangesSayElementKeyAndOldAndNewValues) {
  const zRecord before = Movie();
  zRecord after = Movie();
  after.FirstChild()->SetInt32("mwid", 640, kChangeSilent);
  after.LastChild()->SetInt32("mtbr", 160, kChangeSilent);
  after.RemoveVariable("format");
  const json pane = RecordPaneJson(after, CollectValues(before));
  const json null;
  // "old" is null for a new variable and "new" is null for a removed one; numbers appear as text.
  // The removal comes last, although its path sorts first.
  EXPECT_EQ(pane["changes"], json({{{"path", "movie/track[1]/@mwid"},
                                    {"element", "track 1"},
                                    {"key", "mwid"},
                                    {"old", "1280"},
                                    {"new", "640"}},
                                   {{"path", "movie/track[2]/@mtbr"},
                                    {"element", "track 2"},
                                    {"key", "mtbr"},
                                    {"old", null},
                                    {"new", "160"}},
                                   {{"path", "movie/@format"},
                                    {"element", "movie"},
                                    {"key", "format"},
                                    {"old", "QuickTime"},
                                    {"new", null}}}));
  EXPECT_TRUE(RecordPaneJson(after, CollectValues(after))["changes"].empty());
}

TEST(RecordPaneTest, MarksCutTheChangedAttributeOnlyInAnUntaggedRecord) {
  // "wid" ends another key and its value repeats an earlier one: only its own place is cut.
  zRecord record;
  // wid="5" also occurs inside mwid="5", so a plain search from the start of the text would cut at
  // the wrong place.
  record.SetInt32("mwid", 5, kChangeSilent);
  record.SetInt32("wid", 5, kChangeSilent);
  zRecord before = record;
  before.SetInt32("wid", 4, kChangeSilent);
  const json pane = RecordPaneJson(record, CollectValues(before));
  EXPECT_EQ(pane["text"], "<record mwid=\"5\" wid=\"5\"/>\n");
  EXPECT_EQ(pane["changed"], json({"record/@wid"}));
  // The space before wid stays in the unmarked segment.
  EXPECT_EQ(pane["segments"], json({{{"text", "<record mwid=\"5\" "}},
                                    {{"text", "wid=\"5\""}, {"changed", "record/@wid"}},
                                    {{"text", "/>\n"}}}));
}

}  // namespace
}  // namespace ferrule_host
