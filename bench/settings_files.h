// Settings records in their text form, made for the width and memory benchmarks.
#pragma once

#include <cstddef>
#include <string>

// A "movie" with one video track that carries `attributes` attributes besides its type,
// each named uniquely and unknown to the panel.
std::string WideTrackSettings(int attributes);
// A "movie" of empty children, exactly `bytes` long (at least 15).
std::string EmptyChildrenSettings(size_t bytes);
