// The nearest-name suggestion behind "did you mean": slips of the keyboard are found, words
// too far from every name are not.
#include "text/nearest_name.h"

#include <gtest/gtest.h>

namespace {

using ferrule_host::NearestName;

TEST(NearestName, FindsSlipsAndRefusesFarWords) {
  const std::vector<std::string> names = {"--plugin-dir", "--settings", "--flags", "--format"};
  const struct {
    const char* word;
    const char* nearest;
  } cases[] = {
      {"--plugn-dir", "--plugin-dir"},    // a letter left out
      {"--pluginn-dir", "--plugin-dir"},  // one too many
      {"--setitngs", "--settings"},       // two neighbours swapped
      {"--flaps", "--flags"},             // one replaced
      {"--fromat", "--format"},           // swapped
      {"--frobnicate", ""},               // nothing near
      {"--settings", ""},                 // a name itself is no slip
      {"", ""},
      {"-f", ""},  // too short to guess
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(NearestName(entry.word, names), entry.nearest) << entry.word;
  }
}

TEST(NearestName, TakesTheNearestAndTheFirstOfEqualOnes) {
  EXPECT_EQ(NearestName("validat", {"serve", "validate", "run"}), "validate");
  EXPECT_EQ(NearestName("cat", {"bat", "cab"}), "bat");
  EXPECT_EQ(NearestName("anything", {}), "");
}

}  // namespace
