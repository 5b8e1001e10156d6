// GUI folders for the growth benchmarks. Each folder holds a "ferrule.xml": the shipped
// description with `padding` times its number of views added as extra views, uniquely named,
// that the panel never names. Padding 0 is the description as shipped.
//
// The folders live in a new temporary folder that the object removes when it goes.
#pragma once

#include <map>
#include <string>
#include <vector>

class PaddedGuiFolders {
 public:
  // Throws std::runtime_error when `shippedFile` cannot be read or has no "</window>".
  PaddedGuiFolders(const std::string& shippedFile, const std::vector<int>& paddings);
  ~PaddedGuiFolders();
  PaddedGuiFolders(const PaddedGuiFolders&) = delete;
  PaddedGuiFolders& operator=(const PaddedGuiFolders&) = delete;

  // The folder of one of the paddings given to the constructor.
  const std::string& Folder(int padding) const { return folders_.at(padding); }
  // Views of the shipped description (menu items are not views).
  int ShippedViewCount() const { return shipped_views_; }
  // The temporary folder that holds them all.
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  int shipped_views_ = 0;
  std::map<int, std::string> folders_;
};
