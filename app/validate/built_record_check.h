// What a well-formed export settings record is, as a panel builds it (GetSettings): the
// properties that hold whatever the panel was shown or the user did. Each function returns
// what is wrong, or "" when nothing is.
#pragma once

#include <cstddef>
#include <string>

#include "sill/zrecord.h"

// `movie` was filled by GetSettings after it held `childrenBefore` children: tag "movie",
// "format" "QuickTime", and exactly two children more, a video track and then an audio track
// (tag "track", no children), each holding only the keys of its type, with their types, the
// keys that are always written, and values the panel can produce ('momp' false exactly when
// 'mcon' is "None", 'mpro' a known profile, 'mcha' 1 or 2, 'mbps' 8 or 16, ...).
std::string BuiltRecordProblem(const zRecord& movie, size_t childrenBefore);

// The packetizer keys of the two tracks at the end of `movie` (a record that
// BuiltRecordProblem accepts) are those of the tracks of `stored`, the record the panel was
// shown: for each type, the last direct child with that 'type'. Each key is on the built
// track exactly when the stored track holds it, with the stored value read as int32; none
// without a stored track.
std::string PacketizerKeysProblem(const zRecord& stored, const zRecord& movie);
