// The panel's commands: HandleCommand and what each command does.
#include <cstdint>
#include <cstring>
#include <optional>

#include "control_rules.h"
#include "loom/glass_locks.h"
#include "media_type.h"
#include "panel/export_glass.h"
#include "sill/fourcc.h"

namespace {

bool LimitDataRateToggled(QTExportGlass& panel) {
  ScopedWriteLock lock(panel);
  ApplyVideoCompressorRules(panel);
  UpdateFieldGhosting(panel);
  return true;
}

bool KeyFrameEveryToggled(QTExportGlass& panel) {
  ScopedWriteLock lock(panel);
  UpdateFieldGhosting(panel);
  return true;
}

bool TrackSwitchToggled(QTExportGlass& panel) {
  ScopedWriteLock lock(panel);
  UpdateTrackGhosting(panel);
  return true;
}

// A copy of the stored track of `mediaType`, taken under the read lock so that a concurrent
// ApplySettings cannot replace it half-way; nothing when the record has no such track.
std::optional<zRecord> CopyStoredTrack(QTExportGlass& panel, uint32_t mediaType) {
  ScopedReadLock lock(panel);
  zRecord* track = nullptr;
  panel.FindTracks(mediaType == kVideoMedia ? &track : nullptr,
                   mediaType == kAudioMedia ? &track : nullptr);
  if (track == nullptr) return std::nullopt;
  return *track;
}

// The dialog is opened with no lock held: its answer takes the write lock.
void OpenPacketizerFor(QTExportGlass& panel, uint32_t mediaType, uint32_t mediaCode,
                       int32_t defaultPacketSize) {
  std::optional<zRecord> track = CopyStoredTrack(panel, mediaType);
  if (track) panel.OpenPacketizerDialog(*track, mediaCode, defaultPacketSize);
}

bool AudioPacketizerRequested(QTExportGlass& panel) {
  OpenPacketizerFor(panel, kAudioMedia, FourCC("soun"), 1400);
  return true;
}

bool VideoPacketizerRequested(QTExportGlass& panel) {
  OpenPacketizerFor(panel, kVideoMedia, FourCC("vide"), 1438);
  return true;
}

// The size fields report their changes through the view handlers, not as commands.
bool LeftToTheHandlers(QTExportGlass&) {
  return false;
}

bool CancelRequested(QTExportGlass& panel) {
  panel.TriggerCloseWindow();
  return true;
}

struct Command {
  const char* name;
  bool (*run)(QTExportGlass&);
};

// Compared in this order; the first equal name runs.
constexpr Command kCommands[] = {
    {"cmd_qt_limit_dr", LimitDataRateToggled},
    {"cmd_audio_packetizer", AudioPacketizerRequested},
    {"cmd_video_packetizer", VideoPacketizerRequested},
    {"cmd_qt_kf_every", KeyFrameEveryToggled},
    {"cmd_qt_width", LeftToTheHandlers},
    {"cmd_qt_height", LeftToTheHandlers},
    {"cmd_qt_audio_enabled", TrackSwitchToggled},
    {"cmd_qt_video_enabled", TrackSwitchToggled},
    {"cmd_cancel", CancelRequested},
};

}  // namespace

bool QTExportGlass::HandleCommand(const char* command) {
  if (command == nullptr) return false;
  for (const Command& known : kCommands) {
    if (std::strcmp(command, known.name) == 0) return known.run(*this);
  }
  return false;
}
