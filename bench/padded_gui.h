// GUI descriptions made from the shipped "ferrule.xml" for the growth and width benchmarks.
// What they add is named uniquely and never named by the panel, so the panel it gives
// behaves as the shipped one.
#pragma once

#include <string>

class ShippedGui {
 public:
  // Throws std::runtime_error when `file` cannot be read, does not parse, or has no window
  // element.
  explicit ShippedGui(const std::string& file);

  // Views of the shipped description (menu items are not views).
  int ViewCount() const { return view_count_; }
  // The description with `padding` times its views added: groups of nine labels, at the end
  // of the window.
  std::string WithExtraViews(int padding) const;
  // The description with `count` attributes added to the window element.
  std::string WithWindowAttributes(int count) const;

 private:
  std::string text_;
  size_t window_end_ = 0;         // where "</window>" starts
  size_t window_attributes_ = 0;  // just after "<window"
  int view_count_ = 0;
};
