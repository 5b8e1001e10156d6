/*
 * Prepares the benchmarks' input files up front, so that making them is no part of a measured run.
 * The constructor writes the variants of the shipped description and the generated settings into
 * the scratch folder, and the maps keep their paths under the padding or attribute count that
 * produced them.
 */
#include "bench_inputs.h"

#include <filesystem>
#include <stdexcept>

#include "padded_gui.h"
#include "settings_files.h"

namespace {

std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

}  // namespace

BenchInputs::BenchInputs(const std::string& shippedGuiFile) {
  // Checked before anything is written. A throw from here on still destroys scratch_, which was
  // built before this body.
  if (scratch_.Path().empty()) throw std::runtime_error("cannot make a scratch folder");
  const ShippedGui shipped(shippedGuiFile);
  shipped_views_ = shipped.ViewCount();
  for (int padding : kPaddings) {
    // Each variant gets a folder of its own because the file name is the same for them all.
    const std::string name = "padding_" + std::to_string(padding) + "/ferrule.xml";
    gui_folders_[padding] = FolderOf(WriteScratchFile(name, shipped.WithExtraViews(padding)));
  }
  for (int attributes : kWindowAttributes) {
    const std::string name = "window_" + std::to_string(attributes) + "/ferrule.xml";
    wide_gui_[attributes] =
        FolderOf(WriteScratchFile(name, shipped.WithWindowAttributes(attributes)));
  }
  for (int attributes : kTrackAttributes) {
    wide_settings_[attributes] = WriteScratchFile("track_" + std::to_string(attributes) + ".xml",
                                                  WideTrackSettings(attributes));
  }
  for (const auto& [cap, text] : {std::pair{"element", ElementCapSettings()},
                                  {"attribute", AttributeCapSettings()},
                                  {"size", SizeCapSettings()}}) {
    cap_settings_.push_back({cap, WriteScratchFile(std::string(cap) + "_cap.xml", text)});
  }
}

// The name may include a subfolder, as in "padding_10/ferrule.xml".
std::string BenchInputs::WriteScratchFile(const std::string& name, const std::string& text) const {
  if (!scratch_.Write(name, text)) throw std::runtime_error("cannot write " + scratch_.File(name));
  return scratch_.File(name);
}
