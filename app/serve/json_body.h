// The JSON body of a preview request, read within caps that keep a stray or hostile request
// from costing the server memory or time: its size, how deep it nests, how many values and
// keys it holds, and which keys its object may have. The API's bodies are flat objects of a
// few members; each cap is far above that. Objects are read into std::map (nlohmann::json),
// whose key look-up stays logarithmic however many keys a body sends.
// [thread-safe] Each call touches only its arguments.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ferrule_host {

// The largest body in bytes; the server refuses larger ones before they are read.
constexpr size_t kLargestRequestBody = 4u * 1024u * 1024u;
// The deepest nesting of arrays and objects; the body's own object is level 1.
constexpr int kDeepestRequestNesting = 32;
// The most values and object keys, the body's own object included.
constexpr size_t kMostRequestElements = 4096;
// The most object keys, at any depth.
constexpr size_t kMostRequestKeys = 64;

struct JsonBodyError {
  int status = 0;       // 0: none; 413 too large; 400 otherwise
  std::string message;  // names the cap that was passed
};

// Reads `text` as a JSON object, whose own keys must be among `knownKeys`, into `body`. On a
// refusal `body` is left discarded and the error says why: too large, too deep, too many
// elements or keys, not a JSON object, or a key not known. The text past a passed cap is only
// scanned, and an unknown key's member is never stored.
JsonBodyError ParseJsonBody(const std::string& text, const std::vector<std::string>& knownKeys,
                            nlohmann::json* body);

// The refusal of a body larger than kLargestRequestBody.
JsonBodyError BodyTooLargeError();

}  // namespace ferrule_host
