// Paths taken apart and joined as the platform spells them: the steps the host takes to find
// the plug-in folder beside the program, a script's folder and a record file beside it.
#include "loader/file_path.h"

#include <gtest/gtest.h>

namespace ferrule_host {
namespace {

#if defined(_WIN32)
// A string literal and not a char, so that the compiler glues it to its neighbours: "scripts" SEP
// "mono.xml" becomes one expected path, scripts/mono.xml or scripts\mono.xml.
#define SEP "\\"
#else
#define SEP "/"
#endif

// An empty base leaves the name as it is, an absolute name replaces the base, and a base that
// already ends in a separator gets no second one. Just the added separator takes the platform's
// spelling: "scripts/" keeps its slash on Windows too.
TEST(FilePathTest, JoinKeepsAbsoluteNamesAndAddsOneSeparator) {
  struct Case {
    const char* base;
    const char* name;
    const char* joined;
  } const cases[] = {
    {"", "records/mono.xml", "records/mono.xml"},
    {"scripts", "mono.xml", "scripts" SEP "mono.xml"},
    {"scripts/", "mono.xml", "scripts/mono.xml"},
    {"scripts", "/abs/mono.xml", "/abs/mono.xml"},
#if defined(_WIN32)
    {"scripts", "C:\\abs\\mono.xml", "C:\\abs\\mono.xml"},
    {"scripts\\", "mono.xml", "scripts\\mono.xml"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(c.base, c.name), c.joined) << c.base << " + " << c.name;
  }
}

// The separators before the last step go with it, however many there are, so "a/b//session.txt"
// gives "a/b". A root keeps its separator, since "C:" and "C:\" name different places on Windows.
// A bare name has an empty parent, which JoinPath takes as a base that adds nothing.
TEST(FilePathTest, ParentFolderStopsAtTheRoot) {
  struct Case {
    const char* path;
    const char* parent;
  } const cases[] = {
    {"session.txt", ""},
    {"scripts/session.txt", "scripts"},
    {"a/b//session.txt", "a/b"},
    {"scripts/", "scripts"},
    {"/session.txt", "/"},
#if defined(_WIN32)
    {"C:\\scripts\\session.txt", "C:\\scripts"},
    {"C:\\session.txt", "C:\\"},
    {"C:session.txt", "C:"},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
}

// A path that ends in a separator has an empty file name. On Windows both slashes and the colon of
// a drive end a step.
TEST(FilePathTest, FileNameIsTheStepAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  } const cases[] = {
    {"libferrule.so", "libferrule.so"},
    {"plugins/ferrule/libferrule.so", "libferrule.so"},
    {"plugins/", ""},
    {"/", ""},
#if defined(_WIN32)
    {"C:\\plugins\\ferrule.dll", "ferrule.dll"},
    {"C:ferrule.dll", "ferrule.dll"},
    {"plugins/ferrule\\ferrule.dll", "ferrule.dll"},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(FileName(c.path), c.name) << c.path;
}

// A ".." cancels the step before it where there is one. In "../a/../../b" the first ".." has
// nothing to cancel and stays, "a" goes with the second, and the third stays as well, which leaves
// "../../b". Above the root a ".." is dropped, and a path with nothing left becomes ".".
TEST(FilePathTest, NormalPathDropsDotStepsAndRepeatedSeparators) {
  struct Case {
    const char* path;
    const char* normal;
  } const cases[] = {
    {"/opt/ferrule/bin/../lib/ferrule/plugins/ferrule",
     SEP "opt" SEP "ferrule" SEP "lib" SEP "ferrule" SEP "plugins" SEP "ferrule"},
    {"bin/./../share//ferrule", "share" SEP "ferrule"},
    {"../a/../../b", ".." SEP ".." SEP "b"},
    {"/../a", SEP "a"},
    {"a/..", "."},
    {"", "."},
#if defined(_WIN32)
    {"C:\\ferrule\\bin/../lib", "C:\\ferrule\\lib"},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(NormalPath(c.path), c.normal) << c.path;
}

}  // namespace
}  // namespace ferrule_host
