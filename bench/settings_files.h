// Settings records in their text form, made for the width and memory benchmarks.
#pragma once

#include <string>

// A "movie" with one video track that carries `attributes` attributes besides its type,
// each named uniquely and unknown to the panel.
std::string WideTrackSettings(int attributes);
// A "movie" with as many elements as zXML reads: empty children of one empty attribute each.
std::string ElementCapSettings();
// A "movie" with as many attributes as zXML reads, on as few children as the per-element cap
// allows, each attribute empty.
std::string AttributeCapSettings();
// A "movie" as large as zXML reads: one element whose one attribute takes the bytes.
std::string SizeCapSettings();
