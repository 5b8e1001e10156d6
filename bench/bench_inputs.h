// Every file that a table run reads, made once in a scratch folder that goes with the object:
//   GuiFolder(P)          a GUI folder whose "ferrule.xml" has P times the shipped views added
//                         (P = 0: as shipped)
//   WideGuiFolder(N)      a GUI folder whose window element carries N more attributes
//   WideSettingsFile(N)   a settings record whose track carries N attributes
//   CapSettingsFiles()    settings records at each of zXML's caps: elements, attributes, bytes
#pragma once

#include <map>
#include <string>
#include <vector>

#include "validate/scratch_folder.h"

// Paddings of the growth rows, 0 first.
constexpr int kPaddings[] = {0, 10, 100, 1000};
// The width rows: the narrow and the wide count of attributes (ten times as many).
constexpr int kWindowAttributes[] = {2000, 20000};
constexpr int kTrackAttributes[] = {10000, 100000};

// A settings file at one of the reader's caps: which cap ("element", "attribute", "size") and
// where the file is.
struct CapSettingsFile {
  std::string cap;
  std::string path;
};

class BenchInputs {
 public:
  // Throws std::runtime_error when a file cannot be made or the shipped description is bad.
  explicit BenchInputs(const std::string& shippedGuiFile);

  // For the paddings and attribute counts above. Throw std::out_of_range for others.
  const std::string& GuiFolder(int padding) const { return gui_folders_.at(padding); }
  const std::string& WideGuiFolder(int attributes) const { return wide_gui_.at(attributes); }
  const std::string& WideSettingsFile(int attributes) const {
    return wide_settings_.at(attributes);
  }
  const std::vector<CapSettingsFile>& CapSettingsFiles() const { return cap_settings_; }
  // Views of the shipped description.
  int ShippedViewCount() const { return shipped_views_; }
  // The scratch folder (removed with this object) and a file written into it: the file's
  // full path. Throws std::runtime_error when the folder or the file cannot be made.
  const std::string& ScratchPath() const { return scratch_.Path(); }
  std::string WriteScratchFile(const std::string& name, const std::string& text) const;

 private:
  ferrule_host::ScratchFolder scratch_;
  int shipped_views_ = 0;
  std::map<int, std::string> gui_folders_;
  std::map<int, std::string> wide_gui_;
  std::map<int, std::string> wide_settings_;
  std::vector<CapSettingsFile> cap_settings_;
};
