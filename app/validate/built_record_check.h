// The properties of every record a panel builds, whatever the panel was shown or the user did.
#pragma once

#include <cstddef>

#include "sill/zrecord.h"

// `movie` was filled by BuildSettings (GetSettings) after it held `childrenBefore` children:
// tag "movie", "format" "QuickTime", and exactly two children more, a video track and then an
// audio track (tag "track", no children), each holding only the keys of its type, with their
// types, the keys that are always written, and values the panel can produce ('momp' false
// exactly when 'mcon' is "None", 'mpro' a known profile, 'mcha' 1 or 2, ...).
void CheckBuiltMovie(const zRecord& movie, size_t childrenBefore);

// The packetizer keys of the two tracks at the end of `movie` are those of the tracks of
// `stored` (the panel's settings record): for each type, the last direct child with that
// 'type'. Each key is on the built track exactly when the stored track holds it, with the
// stored value read as int32; none without a stored track.
void CheckPacketizerKeys(const zRecord& stored, const zRecord& movie);
