/*
 * Feeds ParseJsonBody generated bodies that sit exactly at a cap or just past it, and checks the
 * status, the message and the state of the output value. The helpers build text rather than JSON
 * values, so they can hold repeated keys and nesting the parser must refuse. Status 0 means
 * accepted.
 */
#include "serve/json_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrule_host {
namespace {

using json = nlohmann::json;

// The generated bodies use "a" at the top level, so it must be known here or they would fail as
// unknown keys. The order matters too: the unknown-key message lists the keys in it.
const std::vector<std::string> kKnownKeys = {"action", "view", "text", "a"};

// An object holding `levels` levels in all: {"a":{"a":...{}}}.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 1; i < levels; ++i) text += "{\"a\":";
  text += "{}";
  // Closes the levels - 1 objects opened above, so 3 levels open two, add the innermost pair and
  // close two. Needs levels of at least 1: a 0 would turn into a huge count.
  text.append(size_t(levels - 1), '}');
  return text;
}

// {"a":[0,0,...]} with `elements` values and keys in all: the object, its key, the array and
// its numbers.
std::string WideArray(size_t elements) {
  std::string text = "{\"a\":[";
  // Three of the elements are the object, its key and the array, so 5 elements leave two zeros.
  // Adding 3 to i avoids the unsigned wrap of elements - 3.
  for (size_t i = 0; i + 3 < elements; ++i) text += i == 0 ? "0" : ",0";
  return text + "]}";
}

// {"a":{"k0":0,"k1":0,...}} with `keys` keys in all.
std::string ManyKeys(size_t keys) {
  std::string text = "{\"a\":{";
  // Starts at 1 because the outer "a" is a key as well: 3 keys are a, k1 and k2.
  for (size_t i = 1; i < keys; ++i) text += (i == 1 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
  return text + "}}";
}

// {"K":0,"K":0,...}: `keys` times the same key.
std::string RepeatedKey(const std::string& key, size_t keys) {
  std::string text = "{";
  // A parsed object would keep one entry for all of these, so the cap can only be met by counting
  // keys as they are read.
  for (size_t i = 0; i < keys; ++i) text += (i == 0 ? "\"" : ",\"") + key + "\":0";
  return text + "}";
}

TEST(JsonBodyTest, EachCapTakesItsLimitAndRefusesOneMore) {
  const std::string depthError =
      "the body nests deeper than " + std::to_string(kDeepestRequestNesting) + " levels";
  const std::string countError =
      "the body holds more than " + std::to_string(kMostRequestElements) + " values and keys";
  const std::string keyError =
      "the body holds more than " + std::to_string(kMostRequestKeys) + " keys";
  const std::string unknownError = "unknown key \"k0\" (this request takes action, view, text, a)";
  // Some rows settle which error wins: 100000 unknown keys report the key cap, and a malformed
  // body reports its form, not its unknown key.
  const struct {
    const char* label;
    std::string text;
    int status;
    std::string error;
  } cases[] = {
      {"a flat request", R"({"action": "type", "view": "video_width", "text": "640"})", 0, ""},
      {"nested to the cap", NestedObjects(kDeepestRequestNesting), 0, ""},
      {"nested one deeper", NestedObjects(kDeepestRequestNesting + 1), 400, depthError},
      {"arrays one deeper",
       "{\"a\":" + std::string(kDeepestRequestNesting, '[') +
           std::string(kDeepestRequestNesting, ']') + "}",
       400, depthError},
      {"deep far past the cap", NestedObjects(100000), 400, depthError},
      {"elements to the cap", WideArray(kMostRequestElements), 0, ""},
      {"one element more", WideArray(kMostRequestElements + 1), 400, countError},
      {"keys to the cap", ManyKeys(kMostRequestKeys), 0, ""},
      {"one key more", ManyKeys(kMostRequestKeys + 1), 400, keyError},
      {"a known key repeated past the cap", RepeatedKey("text", kMostRequestKeys + 1), 400,
       keyError},
      {"an unknown key", R"({"action": "type", "k0": 1})", 400, unknownError},
      {"many unknown keys", RepeatedKey("k0", 100000), 400, keyError},
      {"an unknown key in a malformed body", R"({"k0": 1,})", 400, "the body is not a JSON object"},
      {"an unknown key nested deeper is the caller's to judge", R"({"a": {"k0": 1}})", 0, ""},
      {"an array", "[]", 400, "the body is not a JSON object"},
      {"not JSON", "{\"a\":", 400, "the body is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    json body;
    const JsonBodyError error = ParseJsonBody(c.text, kKnownKeys, &body);
    EXPECT_EQ(error.status, c.status);
    EXPECT_EQ(error.message, c.error);
    EXPECT_EQ(body.is_object(), c.status == 0);
  }
}

TEST(JsonBodyTest, ABodyOverTheSizeCapIsRefusedUnread) {
  // The object takes 7 bytes and spaces, which JSON allows after a value, fill the rest. One more
  // space below leaves the JSON valid, so size alone can refuse it.
  const std::string atCap = "{\"a\":1}" + std::string(kLargestRequestBody - 7, ' ');
  json body;
  EXPECT_EQ(ParseJsonBody(atCap, kKnownKeys, &body).status, 0);
  EXPECT_TRUE(body.is_object());
  const JsonBodyError error = ParseJsonBody(atCap + " ", kKnownKeys, &body);
  EXPECT_EQ(error.status, 413);
  EXPECT_EQ(error.message,
            "the body is larger than " + std::to_string(kLargestRequestBody) + " bytes");
  // The object from the accepted call must not survive the refused one.
  EXPECT_TRUE(body.is_discarded());
}

}  // namespace
}  // namespace ferrule_host
