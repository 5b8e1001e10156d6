#include "bench/settings_files.h"

#include <stdexcept>

std::string WideTrackSettings(int attributes) {
  std::string text = "<movie format=\"QuickTime\">\n  <track type=\"'vido'\"";
  for (int i = 0; i < attributes; ++i) text += " k" + std::to_string(i) + "=\"1\"";
  return text + "/>\n</movie>\n";
}

std::string EmptyChildrenSettings(size_t bytes) {
  const std::string start = "<movie>";
  const std::string end = "</movie>";
  const std::string child = "<a/>";
  if (bytes < start.size() + end.size()) throw std::invalid_argument("too few bytes for a movie");
  const size_t room = bytes - start.size() - end.size();
  std::string text = start;
  text.reserve(bytes);
  for (size_t i = 0; i < room / child.size(); ++i) text += child;
  text.append(room % child.size(), ' ');
  return text + end;
}
