// Settings records in their text form, made for the width and memory benchmarks.
#pragma once

#include <cstddef>
#include <string>

// A "movie" with one video track that carries `attributes` attributes besides its type,
// each named uniquely and unknown to the panel.
std::string WideTrackSettings(int attributes);
// A "movie" exactly `bytes` long (at least some 7 MB) with as many elements and attributes
// as the reader's caps allow: empty children with two attributes each, the bytes left over
// spread over their values.
std::string CappedSettings(size_t bytes);
