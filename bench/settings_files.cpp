/*
 * Generates movie records as text by repetition, with sizes derived from zXML's own limits so that
 * the cap files follow when a limit changes.
 */
#include "settings_files.h"

#include "sill/zxml.h"

std::string WideTrackSettings(int attributes) {
  std::string text = "<movie format=\"QuickTime\">\n  <track type=\"'vido'\"";
  for (int i = 0; i < attributes; ++i) text += " k" + std::to_string(i) + "=\"1\"";
  return text + "/>\n</movie>\n";
}

std::string ElementCapSettings() {
  const std::string child = "<a x=\"\"/>";
  std::string text = "<movie>";
  const size_t children = zXML::kMaxElements - 1;  // the movie is the last element
  // The 8 is the length of the closing tag, so the text grows without reallocating.
  text.reserve(text.size() + children * child.size() + 8);
  for (size_t i = 0; i < children; ++i) text += child;
  return text + "</movie>";
}

std::string AttributeCapSettings() {
  // Without an exact division, full children could not add up to the document's cap.
  static_assert(zXML::kMaxDocumentAttributes % zXML::kMaxAttributes == 0);
  constexpr size_t kChildren = zXML::kMaxDocumentAttributes / zXML::kMaxAttributes;
  std::string child = "<a";
  // Names are unique within a child and repeat across children.
  for (size_t i = 0; i < zXML::kMaxAttributes; ++i) child += " k" + std::to_string(i) + "=\"\"";
  child += "/>";
  std::string text = "<movie>";
  for (size_t i = 0; i < kChildren; ++i) text += child;
  return text + "</movie>";
}

std::string SizeCapSettings() {
  const std::string start = "<movie v=\"";
  const std::string end = "\"/>";
  // The markup takes 13 bytes, so kMaxBytes - 13 letters fill the file to exactly the cap.
  return start + std::string(zXML::kMaxBytes - start.size() - end.size(), 'v') + end;
}
