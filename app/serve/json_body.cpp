#include "app/serve/json_body.h"

namespace ferrule_host {

namespace {

using json = nlohmann::ordered_json;

// Watches the parse and, from the first element past a cap on, has every further one
// discarded, so that the rest of the body is only scanned, never stored.
class CapWatch {
 public:
  bool Keep(int depth, json::parse_event_t event) {
    if (!error_.empty()) return false;
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    // The depth of a container's start is that of its parent.
    if (opens && depth + 1 > kDeepestRequestNesting) {
      error_ = "the body nests deeper than " + std::to_string(kDeepestRequestNesting) + " levels";
    }
    // Containers count at their start: the parser gives them no value event.
    const bool counts =
        opens || event == json::parse_event_t::key || event == json::parse_event_t::value;
    if (counts && ++elements_ > kMostRequestElements) {
      error_ =
          "the body holds more than " + std::to_string(kMostRequestElements) + " values and keys";
    }
    return error_.empty();
  }
  const std::string& Error() const { return error_; }

 private:
  size_t elements_ = 0;
  std::string error_;
};

}  // namespace

JsonBodyError BodyTooLargeError() {
  return {413, "the body is larger than " + std::to_string(kLargestRequestBody) + " bytes"};
}

JsonBodyError ParseJsonBody(const std::string& text, json* body) {
  if (text.size() > kLargestRequestBody) {
    *body = json(json::value_t::discarded);
    return BodyTooLargeError();
  }
  CapWatch watch;
  *body = json::parse(
      text,
      [&watch](int depth, json::parse_event_t event, json&) { return watch.Keep(depth, event); },
      false);
  if (!watch.Error().empty()) {
    *body = json(json::value_t::discarded);
    return {400, watch.Error()};
  }
  if (body->is_discarded() || !body->is_object()) return {400, "the body is not a JSON object"};
  return {};
}

}  // namespace ferrule_host
