#include "bench/bench_inputs.h"

#include <filesystem>

#include "bench/padded_gui.h"
#include "bench/settings_files.h"
#include "sill/zxml.h"

namespace {

std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

}  // namespace

BenchInputs::BenchInputs(const std::string& shippedGuiFile) {
  const ShippedGui shipped(shippedGuiFile);
  shipped_views_ = shipped.ViewCount();
  for (int padding : kPaddings) {
    const std::string name = "padding_" + std::to_string(padding) + "/ferrule.xml";
    gui_folders_[padding] = FolderOf(scratch_.Write(name, shipped.WithExtraViews(padding)));
  }
  for (int attributes : kWindowAttributes) {
    const std::string name = "window_" + std::to_string(attributes) + "/ferrule.xml";
    wide_gui_[attributes] =
        FolderOf(scratch_.Write(name, shipped.WithWindowAttributes(attributes)));
  }
  for (int attributes : kTrackAttributes) {
    wide_settings_[attributes] = scratch_.Write("track_" + std::to_string(attributes) + ".xml",
                                                WideTrackSettings(attributes));
  }
  cap_settings_ = scratch_.Write("size_cap.xml", CappedSettings(zXML::kMaxBytes));
}
