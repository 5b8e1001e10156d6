/*
 * Loads a GUI description once, notes two insertion points and its number of views, and makes
 * larger variants by inserting text. Each variant starts from a fresh copy of the stored text, so
 * the offsets stay valid and variants do not add up.
 */
#include "padded_gui.h"

#include <cstring>
#include <stdexcept>

#include "file_text.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

namespace {

constexpr int kLabelsPerGroup = 9;  // a padding group and its labels: ten views

// Records of the tree that become views: every element but menu items.
int CountViews(const zRecord& root) {
  // The root counts too, and an item's children are still visited although the item itself is not
  // counted.
  int count = std::strcmp(root.Tag(), "item") != 0 ? 1 : 0;
  for (const zRecord* child = root.FirstChild(); child != nullptr; child = child->NextSibling()) {
    count += CountViews(*child);
  }
  return count;
}

// `views` extra views: groups of labels, each group and label with a name of its own.
std::string PaddingElements(int views) {
  // Twelve views give a full group of ten, then a group with one label. The group takes its view
  // off the total before its labels do.
  std::string text;
  for (int group = 0; views > 0; ++group) {
    const std::string prefix = "padding_" + std::to_string(group);
    text += "  <group name=\"" + prefix + "\">\n";
    --views;
    for (int label = 0; label < kLabelsPerGroup && views > 0; ++label, --views) {
      text += "    <label name=\"" + prefix + "_" + std::to_string(label) + "\" titl=\"pad\"/>\n";
    }
    text += "  </group>\n";
  }
  return text;
}

}  // namespace

ShippedGui::ShippedGui(const std::string& file) : text_(ReadWholeFile(file)) {
  constexpr const char kWindowStart[] = "<window";
  const size_t start = text_.find(kWindowStart);
  // The search runs from the end, so extra views go before the last closing tag.
  window_end_ = text_.rfind("</window>");
  if (start == std::string::npos || window_end_ == std::string::npos) {
    throw std::runtime_error(file + " has no window element");
  }
  window_attributes_ = start + std::strlen(kWindowStart);
  zRecord gui;
  if (zXML::ParseText(text_.data(), text_.size(), gui) != zXML::kOk) {
    throw std::runtime_error(file + " does not parse");
  }
  view_count_ = CountViews(gui);
}

std::string ShippedGui::WithExtraViews(int padding) const {
  std::string padded = text_;
  // The padding multiplies the shipped count: 3 on a description of 50 views adds 150.
  padded.insert(window_end_, PaddingElements(padding * view_count_));
  return padded;
}

std::string ShippedGui::WithWindowAttributes(int count) const {
  std::string attributes;
  // The leading space separates each attribute from the tag name or the attribute before it.
  for (int i = 0; i < count; ++i) attributes += " padding_" + std::to_string(i) + "=\"1\"";
  std::string padded = text_;
  padded.insert(window_attributes_, attributes);
  return padded;
}
