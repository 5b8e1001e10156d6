/*
 * Sends call notes to one sink shared by the process, and takes them apart again on the receiving
 * side. NoteCall and NoteReturn go through Send to the sink set by SendCallTrailTo. SplitCallTrail
 * recognizes the lines by the same two words, so writer and reader must change together.
 */
#include "validate/call_trail.h"

#include <algorithm>

namespace ferrule_host {

namespace {

constexpr const char* kCallWord = " call ";
constexpr const char* kReturnWord = " returned ";

ByteSink* trailSink = nullptr;

void Send(const char* word, std::string text) {
  if (trailSink == nullptr) return;
  // A note must stay one line, since SplitCallTrail cuts the data at newlines.
  std::replace(text.begin(), text.end(), '\n', ' ');
  trailSink->Write(word + text + "\n");
}

// The text after `secret + word` when `line` begins with them, else false.
bool TakeRecord(const std::string& line, const std::string& secret, const char* word,
                std::string* text) {
  const std::string head = secret + word;
  if (line.compare(0, head.size(), head) != 0) return false;
  *text = line.substr(head.size());
  return true;
}

}  // namespace

void SendCallTrailTo(ByteSink* sink) {
  trailSink = sink;
}

ByteSink* CallTrailSink() {
  return trailSink;
}

void NoteCall(const std::string& call) {
  Send(kCallWord, call);
}

void NoteReturn(const std::string& result) {
  Send(kReturnWord, result);
}

ChannelRecords SplitCallTrail(const std::string& data, const std::string& secret) {
  ChannelRecords records;
  bool open = false;  // the last call noted has not returned (yet)
  size_t at = 0;
  // Only lines with their newline count: a final note cut off in mid-write stays in `rest`.
  for (size_t end = data.find('\n'); end != std::string::npos; end = data.find('\n', at)) {
    const std::string line = data.substr(at, end - at);
    std::string text;
    if (TakeRecord(line, secret, kCallWord, &text)) {
      records.calls.push_back(text);
      open = true;
    } else if (TakeRecord(line, secret, kReturnWord, &text)) {
      // An outer call's return after an inner one's belongs to no open call: dropped.
      if (open) records.calls.back() += " -> " + text;
      open = false;
    } else {
      // The first line that is no note ends the trail. `at` still marks its start, so `rest`
      // begins with it.
      break;
    }
    at = end + 1;
  }
  if (open) records.calls.back() += ": did not return";
  records.rest = data.substr(at);
  return records;
}

std::string LastCallsText(const std::vector<std::string>& calls, size_t count) {
  std::string text;
  // With 3 calls and a `count` of 10, min gives 3 and the loop starts at 0 instead of wrapping
  // below it.
  for (size_t i = calls.size() - std::min(count, calls.size()); i < calls.size(); ++i) {
    text += "  " + calls[i] + "\n";
  }
  return text;
}

}  // namespace ferrule_host
