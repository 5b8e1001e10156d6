// The JSON body of a preview request, read within caps that keep a stray or hostile request
// from costing the server memory or time: its size, how deep it nests and how many values
// and keys it holds. The API's bodies are flat objects of a few members; each cap is far
// above that.
// [thread-safe] Each call touches only its arguments.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace ferrule_host {

// The largest body in bytes; the server refuses larger ones before they are read.
constexpr size_t kLargestRequestBody = 4u * 1024u * 1024u;
// The deepest nesting of arrays and objects; the body's own object is level 1.
constexpr int kDeepestRequestNesting = 32;
// The most values and object keys, the body's own object included.
constexpr size_t kMostRequestElements = 4096;

struct JsonBodyError {
  int status = 0;       // 0: none; 413 too large; 400 otherwise
  std::string message;  // names the cap that was passed
};

// Reads `text` as a JSON object into `body`. On a refusal `body` is left discarded and the
// error says why: too large, too deep, too many elements, or not a JSON object.
JsonBodyError ParseJsonBody(const std::string& text, nlohmann::ordered_json* body);

// The refusal of a body larger than kLargestRequestBody.
JsonBodyError BodyTooLargeError();

}  // namespace ferrule_host
