// A host for the benchmarks: the plug-in object reached through its "moXIExportGUI"
// interface, and a panel that CreateGUI builds from the "ferrule.xml" of a given folder.
//
// Ownership: the host owns the plug-in object (one reference), the panel and its views, as
// a real host does. Single-threaded. No modal host: the benchmarks open no dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "sdk/export_gui.h"
#include "sill/zrecord.h"

class BenchHost {
 public:
  // Creation flags of every panel: the packetizer controls stay.
  static constexpr uint32_t kFlags = kExportFlagPacketizerMode2;

  explicit BenchHost(const std::string& guiFolder);
  ~BenchHost();  // closes the panel, then releases the plug-in object
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  // What the host does to show the panel: CreateGUI, attach the views, AddHandlers. Closes
  // an open panel first. False when CreateGUI fails (no panel then).
  bool Open(const zRecord& settings);
  // Takes the panel down: SetPanel(null), then RemoveHandlers, views and panel destroyed.
  // No-op without a panel.
  void Close();

  moXIExportGUI& ExportGUI() { return *export_gui_; }

 private:
  eResources resources_;
  ePurse purse_;
  ePhoenix phoenix_;
  moXIExportGUI* export_gui_ = nullptr;
  ShownGlass<> panel_;
};

// The settings record that every benchmark starts from: a "movie" with a video and an audio
// track that both carry packetizer keys.
zRecord BenchSettings();

// A host of `guiFolder` with its panel open on BenchSettings(). Throws std::runtime_error when
// CreateGUI fails.
std::shared_ptr<BenchHost> OpenedBenchHost(const std::string& guiFolder);

// Two full records that differ in the audio track's channels, sample rate and bit rate:
// [0] what GetSettings of `host` gives, [1] the same with mono at 32 kHz and 64 kbits/s.
struct AlternateRecords {
  explicit AlternateRecords(BenchHost& host);
  zRecord record[2];
};

// The full record of the panel open in `host`: what its GetSettings gives.
zRecord FullRecord(BenchHost& host);
// The full record of the panel of `guiFolder`, from a host opened for it alone, for where no
// host is open. Throws std::runtime_error when the panel cannot be opened.
zRecord FullRecord(const std::string& guiFolder);
