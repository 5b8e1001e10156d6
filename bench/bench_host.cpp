/*
 * Plays the part of the host application for the benchmarks: it creates the plug-in object, asks
 * it for a panel and tears both down again. Open passes a settings record to CreateGUI and hands
 * the resulting views and panel to panel_, while Close makes the plug-in drop its pointers before
 * they are destroyed. The free functions build the fixed input record, open a ready host on it,
 * and read records back through GetSettings.
 */
#include "bench_host.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "plugin/ferrule_plugin.h"
#include "sill/fourcc.h"
#include "sill/zxml.h"

BenchHost::BenchHost(const std::string& guiFolder)
    : resources_(guiFolder.c_str()), purse_(&resources_, nullptr) {
  auto* plugin = new ferrule;  // count 1, held through the interface below
  void* out = nullptr;
  // A successful query adds a second reference. On failure the first one must be released here,
  // because the destructor does not run for an object whose constructor throws.
  if (plugin->QueryInterface(kExportGUIInterfaceName, &out) != 0) {
    plugin->Release();
    throw std::runtime_error("the plug-in object answers no moXIExportGUI");
  }
  plugin->Release();  // the interface's reference keeps the object alive
  export_gui_ = static_cast<moXIExportGUI*>(out);
}

BenchHost::~BenchHost() {
  // The panel has to go first, since Close still calls the plug-in through export_gui_.
  Close();
  export_gui_->Release();
}

bool BenchHost::Open(const zRecord& settings) {
  Close();
  // Null from the start, so the owning pointers below hold nothing if CreateGUI fails without
  // setting them.
  eView* views = nullptr;
  eGlass* panel = nullptr;
  const long status =
      export_gui_->CreateGUI(settings, kFlags, phoenix_, purse_, nullptr, &views, &panel);
  // Whatever came back belongs to the host now.
  std::unique_ptr<eView> newViews(views);
  std::unique_ptr<eGlass> newPanel(panel);
  // Anything CreateGUI made before it failed is deleted by the two owning pointers on this return.
  if (status != 0) return false;
  panel_.Show(std::move(newPanel), std::move(newViews));
  return bool(panel_);
}

void BenchHost::Close() {
  if (!panel_) return;
  // The plug-in lets go of the panel before it goes.
  export_gui_->SetPanel(nullptr, nullptr);
  panel_.Close();
}

namespace {

// The codes are stored as signed 32-bit values, so code that compares them has to apply the same
// cast, as AlternateRecords does.
zRecord* NewTrack(uint32_t mediaType, uint32_t packetizer, int32_t maxPacketSize) {
  auto* track = new zRecord;
  zXML::SetTag(*track, "track");
  track->SetInt32(FourCC("type"), int32_t(mediaType), kChangeOrdinary);
  track->SetBool(FourCC("mena"), true, kChangeOrdinary);
  track->SetInt32("qt_packetizer_4cc", int32_t(packetizer), kChangeOrdinary);
  track->SetInt32("qt_max_packet_size", maxPacketSize, kChangeOrdinary);
  return track;
}

}  // namespace

zRecord BenchSettings() {
  zRecord movie;
  zXML::SetTag(movie, "movie");
  movie.SetCString("format", "QuickTime", kChangeOrdinary);
  zRecord* video = NewTrack(FourCC("vido"), FourCC("rtp "), 1438);
  video->SetCString(FourCC("mcon"), "H.264", kChangeOrdinary);
  video->SetInt32(FourCC("mwid"), 1280, kChangeOrdinary);
  video->SetInt32(FourCC("mhei"), 720, kChangeOrdinary);
  video->SetFloat(FourCC("mfps"), 29.97f, kChangeOrdinary);
  video->SetInt32(FourCC("mpro"), int32_t(FourCC("high")), kChangeOrdinary);
  video->SetInt32("qt_quality", 768, kChangeOrdinary);
  video->SetBool("qt_kfe_enabled", true, kChangeOrdinary);
  video->SetInt32("qt_kfe", 30, kChangeOrdinary);
  video->SetBool("qt_ldr_enabled", true, kChangeOrdinary);
  video->SetInt32("qt_limitdr", 5000, kChangeOrdinary);
  movie.AddChild(video, zRecord::kAppend);
  zRecord* audio = NewTrack(FourCC("audo"), FourCC("rtp "), 1400);
  audio->SetCString(FourCC("mcon"), "MPEG 4 Low Complexity AAC", kChangeOrdinary);
  audio->SetInt32(FourCC("mcha"), 2, kChangeOrdinary);
  audio->SetInt32(FourCC("mbps"), 16, kChangeOrdinary);
  audio->SetInt32(FourCC("mtbr"), 160, kChangeOrdinary);
  movie.AddChild(audio, zRecord::kAppend);
  return movie;
}

std::shared_ptr<BenchHost> OpenedBenchHost(const std::string& guiFolder) {
  auto host = std::make_shared<BenchHost>(guiFolder);
  // If opening fails, the throw drops the last shared pointer, which destroys the host and
  // releases the plug-in object.
  if (!host->Open(BenchSettings())) throw std::runtime_error("cannot open the panel");
  return host;
}

zRecord FullRecord(BenchHost& host) {
  zRecord full;
  host.ExportGUI().GetSettings(full);
  return full;
}

AlternateRecords::AlternateRecords(BenchHost& host) {
  record[0] = FullRecord(host);
  // The edits below go into the children of this copy, so record[0] keeps the settings as they
  // were read.
  record[1] = record[0];
  for (zRecord* track = record[1].FirstChild(); track != nullptr; track = track->NextSibling()) {
    // Other tracks stay untouched. The loop does not stop at the first match, so each audio track
    // among the children is changed.
    if (track->AsInt32(FourCC("type"), 0) != int32_t(FourCC("audo"))) continue;
    track->SetInt32(FourCC("mcha"), 1, kChangeOrdinary);
    track->SetInt32(FourCC("msmr"), 32000, kChangeOrdinary);
    track->SetInt32(FourCC("mtbr"), 64, kChangeOrdinary);
  }
}

zRecord FullRecord(const std::string& guiFolder) {
  // The temporary host lives until the end of this statement, by which time the returned record
  // has been made.
  return FullRecord(*OpenedBenchHost(guiFolder));
}
