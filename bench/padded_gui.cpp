#include "bench/padded_gui.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "sill/zrecord.h"
#include "sill/zxml.h"

namespace {

constexpr int kLabelsPerGroup = 9;  // a padding group and its labels: ten views

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("cannot read " + path);
  return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// Records of the tree that become views: every element but menu items.
int CountViews(const zRecord& root) {
  int count = std::strcmp(root.Tag(), "item") != 0 ? 1 : 0;
  for (const zRecord* child = root.FirstChild(); child != nullptr; child = child->NextSibling()) {
    count += CountViews(*child);
  }
  return count;
}

// `views` extra views: groups of labels, each group and label with a name of its own.
std::string PaddingElements(int views) {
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

std::string MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ferrule-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

PaddedGuiFolders::PaddedGuiFolders(const std::string& shippedFile,
                                   const std::vector<int>& paddings) {
  const std::string shipped = ReadWhole(shippedFile);
  const size_t end = shipped.rfind("</window>");
  if (end == std::string::npos) throw std::runtime_error(shippedFile + " has no </window>");
  zRecord gui;
  if (zXML::ParseText(shipped.data(), shipped.size(), gui) != zXML::kOk) {
    throw std::runtime_error(shippedFile + " does not parse");
  }
  shipped_views_ = CountViews(gui);
  root_ = MakeTemporaryFolder();
  try {
    for (int padding : paddings) {
      const std::string folder = root_ + "/padding_" + std::to_string(padding);
      std::filesystem::create_directory(folder);
      std::string padded = shipped;
      padded.insert(end, PaddingElements(padding * shipped_views_));
      WriteWhole(folder + "/ferrule.xml", padded);
      folders_[padding] = folder;
    }
  } catch (...) {
    RemoveFolder(root_);
    throw;
  }
}

PaddedGuiFolders::~PaddedGuiFolders() {
  RemoveFolder(root_);
}
