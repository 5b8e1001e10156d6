// The trail of plug-in calls a check makes, noted as they are made, so that a check's process
// that crashes or hangs still tells which calls came last. In a check's child process each
// note goes down the result channel at once ("SECRET call TEXT" before a call, "SECRET
// returned TEXT" after it, a line each); in any other process notes go nowhere.
// Not thread-safe: the checks note their calls from one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/byte_sink.h"

namespace ferrule_host {

// From now on notes go to `sink` (null: nowhere), each written whole in one Write as a line
// " call TEXT" or " returned TEXT", for the carrier of the trail to head with the secret. The
// sink is not owned.
void SendCallTrailTo(ByteSink* sink);
// Where notes go now; null: nowhere.
ByteSink* CallTrailSink();

// Before a plug-in call: the call with its arguments ("GetInfo(null, &author, null)").
void NoteCall(const std::string& call);
// After it: what it gave ("0", "count 2").
void NoteReturn(const std::string& result);

// `call` made through `make`, with its notes; the value it returned.
template <class Make>
long TracedCall(const std::string& call, Make make) {
  NoteCall(call);
  const long result = long(make());
  NoteReturn(std::to_string(result));
  return result;
}

// What a child wrote to its result channel, the trail taken off its front.
struct ChannelRecords {
  std::vector<std::string> calls;  // "CALL -> RESULT", the last one "CALL: did not return"
  std::string rest;                // what followed the trail: the check's result, if any
};
ChannelRecords SplitCallTrail(const std::string& data, const std::string& secret);

// The last `count` calls of `calls`, a line each indented by two spaces; "" for none.
std::string LastCallsText(const std::vector<std::string>& calls, size_t count);

}  // namespace ferrule_host
