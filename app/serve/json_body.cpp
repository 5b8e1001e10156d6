#include "serve/json_body.h"

#include <algorithm>

namespace ferrule_host {

namespace {

using json = nlohmann::json;

// "a, b, c"; "nothing" when there are none.
std::string ListOf(const std::vector<std::string>& words) {
  std::string list;
  for (const std::string& word : words) list += (list.empty() ? "" : ", ") + word;
  return list.empty() ? "nothing" : list;
}

// Watches the parse and, from the first element past a cap on, has every further one
// discarded, so that the rest of the body is only scanned, never stored.
class CapWatch {
 public:
  explicit CapWatch(const std::vector<std::string>& knownKeys) : known_keys_(knownKeys) {}

  bool Keep(int depth, json::parse_event_t event, const json& parsed) {
    if (!error_.empty()) return false;
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    // The depth of a container's start is that of its parent.
    if (opens && depth + 1 > kDeepestRequestNesting) {
      error_ = "the body nests deeper than " + std::to_string(kDeepestRequestNesting) + " levels";
    }
    const bool isKey = event == json::parse_event_t::key;
    // Containers count at their start: the parser gives them no value event.
    const bool counts = opens || isKey || event == json::parse_event_t::value;
    if (counts && ++elements_ > kMostRequestElements) {
      error_ =
          "the body holds more than " + std::to_string(kMostRequestElements) + " values and keys";
    }
    if (isKey && error_.empty()) return KeepKey(depth, parsed.get_ref<const std::string&>());
    return error_.empty();
  }
  // A passed cap; "" when none was.
  const std::string& Error() const { return error_; }
  // The first key not known, refused only once the body has proved to be a JSON object;
  // "" when there is none.
  const std::string& UnknownKeyError() const { return unknown_key_; }

 private:
  // An unknown key's member is discarded, not stored.
  bool KeepKey(int depth, const std::string& key) {
    if (++keys_ > kMostRequestKeys) {
      error_ = "the body holds more than " + std::to_string(kMostRequestKeys) + " keys";
      return false;
    }
    if (depth > 1 || std::find(known_keys_.begin(), known_keys_.end(), key) != known_keys_.end()) {
      return true;
    }
    if (unknown_key_.empty()) {
      unknown_key_ = "unknown key \"" + key + "\" (this request takes " + ListOf(known_keys_) + ")";
    }
    return false;
  }

  const std::vector<std::string>& known_keys_;
  size_t elements_ = 0;
  size_t keys_ = 0;
  std::string error_;
  std::string unknown_key_;
};

}  // namespace

JsonBodyError BodyTooLargeError() {
  return {413, "the body is larger than " + std::to_string(kLargestRequestBody) + " bytes"};
}

JsonBodyError ParseJsonBody(const std::string& text, const std::vector<std::string>& knownKeys,
                            json* body) {
  if (text.size() > kLargestRequestBody) {
    *body = json(json::value_t::discarded);
    return BodyTooLargeError();
  }
  CapWatch watch(knownKeys);
  *body = json::parse(
      text,
      [&watch](int depth, json::parse_event_t event, json& parsed) {
        return watch.Keep(depth, event, parsed);
      },
      false);
  if (!watch.Error().empty()) {
    *body = json(json::value_t::discarded);
    return {400, watch.Error()};
  }
  if (body->is_discarded() || !body->is_object()) return {400, "the body is not a JSON object"};
  if (!watch.UnknownKeyError().empty()) {
    *body = json(json::value_t::discarded);
    return {400, watch.UnknownKeyError()};
  }
  return {};
}

}  // namespace ferrule_host
