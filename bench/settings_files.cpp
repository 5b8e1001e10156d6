#include "settings_files.h"

#include <stdexcept>

#include "sill/zxml.h"

std::string WideTrackSettings(int attributes) {
  std::string text = "<movie format=\"QuickTime\">\n  <track type=\"'vido'\"";
  for (int i = 0; i < attributes; ++i) text += " k" + std::to_string(i) + "=\"1\"";
  return text + "/>\n</movie>\n";
}

std::string CappedSettings(size_t bytes) {
  const std::string start = "<movie>";
  const std::string end = "</movie>";
  const std::string bare_child = "<a x=\"\" y=\"\"/>";
  const size_t children = zXML::kMaxElements - 1;  // the movie is the last element
  const size_t least = start.size() + end.size() + children * bare_child.size();
  if (bytes < least) throw std::invalid_argument("too few bytes for the capped movie");
  static_assert(2 * (zXML::kMaxElements - 1) <= zXML::kMaxDocumentAttributes);
  // The bytes left over go into the attribute values, as evenly as they divide.
  const size_t room = bytes - least;
  const std::string value(room / children / 2, 'v');
  std::string text = start;
  text.reserve(bytes);
  for (size_t i = 0; i < children; ++i) text += "<a x=\"" + value + "\" y=\"" + value + "\"/>";
  text.append(room - children * 2 * value.size(), ' ');
  return text + end;
}
