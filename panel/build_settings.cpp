// Controls to settings: BuildSettings and its per-key steps. Reads only: changes no control
// and not the settings record.
#include <cstring>

#include "control_readers.h"
#include "loom/glass_locks.h"
#include "loom/popup_access.h"
#include "media_type.h"
#include "panel/export_glass.h"
#include "record_key.h"
#include "saturating_truncate.h"
#include "sill/fourcc.h"
#include "sill/zxml.h"

namespace {

// 'momp' is true unless the track's compressor is exactly "None".
void StoreCompressorUsed(zRecord& track) {
  // A track without 'mcon' reads as "cake", which differs from "None", so its 'momp' comes out
  // true. The comparison is case-sensitive.
  const char* compressor = track.AsCString(KeyOf<FourCC("mcon")>(), "cake", nullptr);
  track.SetBool(KeyOf<FourCC("momp")>(), std::strcmp(compressor, "None") != 0, kChangeOrdinary);
}

// Index 1 shares the default with every index outside the list, so -1 or 3 also gives "main".
uint32_t ProfileForSelection(int32_t selection) {
  switch (selection) {
    case 0:
      return FourCC("base");
    case 2:
      return FourCC("high");
    default:
      return FourCC("main");
  }
}

// The selected item's command as 'mcon'; left out without a selection or a command.
void StoreCompressor(const eGlass& panel, const char* popupName, zRecord& track) {
  PopupAccess popup(panel.ViewFindByName(popupName));
  const zRecord* item = popup.SelectedItem();
  if (item == nullptr) return;
  // An item without a command names no compressor: 'mcon' stays out, as without a selection.
  if (const char* command = item->AsCString(KeyOf<FourCC("cmd.")>(), nullptr, nullptr)) {
    track.SetCString(KeyOf<FourCC("mcon")>(), command, kChangeOrdinary);
  }
}

// A missing field leaves its key out of the track, while a field that is there but has no 'text'
// value stores 0. The numbers go in as they stand, with no rounding to even sizes here.
void StoreFrameSize(const eGlass& panel, zRecord& track) {
  if (const eView* width = panel.ViewFindByName("video_width")) {
    track.SetInt32(KeyOf<FourCC("mwid")>(), width->AsInt32(KeyOf<FourCC("text")>(), 0),
                   kChangeOrdinary);
  }
  if (const eView* height = panel.ViewFindByName("video_height")) {
    track.SetInt32(KeyOf<FourCC("mhei")>(), height->AsInt32(KeyOf<FourCC("text")>(), 0),
                   kChangeOrdinary);
  }
}

void StoreQuality(const eGlass& panel, zRecord& track) {
  const eView* slider = panel.ViewFindByName("video_quality");
  if (slider == nullptr) return;
  // Scales the slider by 1024 and drops the fraction: 0.5 gives 512, 1.0 gives 1024, and 0.3 gives
  // 307 from 307.2. A slider without a value counts as 0.
  const float quality =
      slider->AsFloat(KeyOf<FourCC("valu")>(), 0.0f) * 1024.0f;  // single precision
  track.SetInt32(KeyOf<kQualityKey>(), SaturatingTruncate(quality), kChangeOrdinary);
}

// The switch and the interval are stored independently, so an interval typed earlier is kept in
// the settings even while the switch is off.
void StoreKeyFrames(const eGlass& panel, zRecord& track) {
  const eView* enabled = panel.ViewFindByName("kf_every_cb");
  const eView* interval = panel.ViewFindByName("key_frame_every");
  if (enabled != nullptr) track.SetBool(KeyOf<kKeyFramesOnKey>(), IsOn(enabled), kChangeOrdinary);
  if (interval != nullptr) {
    track.SetInt32(KeyOf<kKeyFrameIntervalKey>(), interval->AsInt32(KeyOf<FourCC("text")>(), 0),
                   kChangeOrdinary);
  }
}

// As with the key frames, the limit is stored whether or not its switch is on; a reader of the
// track has to look at the switch as well. Each of the three keys depends only on its own view.
void StoreDataRateLimit(const eGlass& panel, zRecord& track) {
  const eView* enabled = panel.ViewFindByName("limit_dr_cb");
  const eView* limit = panel.ViewFindByName("limit_data_rate");
  const eView* hard = panel.ViewFindByName("qt_hardlimit_datarate");
  if (enabled != nullptr) {
    track.SetBool(KeyOf<kDataRateLimitOnKey>(), IsOn(enabled), kChangeOrdinary);
  }
  if (limit != nullptr) {
    track.SetInt32(KeyOf<kDataRateLimitKey>(), limit->AsInt32(KeyOf<FourCC("text")>(), 0),
                   kChangeOrdinary);
  }
  if (hard != nullptr) {
    track.SetBool(KeyOf<kHardLimitKey>(), hard->AsBool(KeyOf<FourCC("valu")>(), false),
                  kChangeOrdinary);
  }
}

void StoreProfile(const eGlass& panel, zRecord& track) {
  const eView* popup = panel.ViewFindByName("profile_popup");
  // A missing popup and a popup without a selection value both count as index 1, so 'mpro' is
  // always written and is then "main".
  const int32_t selection = popup != nullptr ? popup->AsInt32(KeyOf<FourCC("sele")>(), 1) : 1;
  track.SetInt32(KeyOf<FourCC("mpro")>(), int32_t(ProfileForSelection(selection)), kChangeOrdinary);
}

// 16 when "audio_bps_16" is on, else 8 when "audio_bps_8" is; neither: left out.
void StoreBitsPerSample(const eGlass& panel, zRecord& track) {
  // 0 means that neither button is on. The 16-bit button is tested last so that it overwrites the
  // 8 when both are on.
  int32_t bits = 0;
  if (IsOn(panel.ViewFindByName("audio_bps_8"))) bits = 8;
  if (IsOn(panel.ViewFindByName("audio_bps_16"))) bits = 16;
  if (bits != 0) track.SetInt32(KeyOf<FourCC("mbps")>(), bits, kChangeOrdinary);
}

// The stored track's packetizer keys (when there is one), then the video controls.
void BuildVideoTrack(const eGlass& panel, const zRecord* stored, zRecord& track) {
  // Copied before the controls are read, so a key written by both ends up with the control's
  // value.
  if (stored != nullptr) QTExportGlass::CopyPacketizerKeys(*stored, track);
  zXML::SetTag(track, "track");
  track.SetInt32(KeyOf<FourCC("type")>(), int32_t(kVideoMedia), kChangeOrdinary);
  track.SetBool(KeyOf<FourCC("mena")>(), IsTrackEnabled(panel, kVideoMedia), kChangeOrdinary);
  StoreFrameSize(panel, track);
  StoreCompressor(panel, "video_compressor_popup", track);
  StoreQuality(panel, track);
  StoreKeyFrames(panel, track);
  StoreDataRateLimit(panel, track);
  if (const eView* lock = panel.ViewFindByName("lock_aspect")) {
    track.SetBool(KeyOf<kLockAspectKey>(), lock->AsBool(KeyOf<FourCC("valu")>(), false),
                  kChangeOrdinary);
  }
  // Read once for both keys, so the frame rate and the time scale cannot disagree: 25 frames per
  // second gives a 'tmsc' of 2500.
  const float fps = ReadFrameRate(panel);
  track.SetFloat(KeyOf<FourCC("mfps")>(), fps, kChangeOrdinary);
  const float timeScale = fps * 100.0f;  // single precision: 29.97 gives 2997, not 2996
  track.SetInt32(KeyOf<FourCC("tmsc")>(), SaturatingTruncate(timeScale), kChangeOrdinary);
  track.SetInt32(KeyOf<FourCC("mcol")>(), int32_t(FourCC("rgb ")), kChangeOrdinary);
  StoreProfile(panel, track);
  // Has to follow StoreCompressor, because it judges the 'mcon' that step wrote.
  StoreCompressorUsed(track);
  // Done last, so the finished track has no "qt_specific" whatever the steps before it put in.
  track.RemoveVariable("qt_specific");
}

// The stored track's packetizer keys (when there is one), then the audio controls.
void BuildAudioTrack(const eGlass& panel, const zRecord* stored, zRecord& track) {
  if (stored != nullptr) QTExportGlass::CopyPacketizerKeys(*stored, track);
  zXML::SetTag(track, "track");
  track.SetInt32(KeyOf<FourCC("type")>(), int32_t(kAudioMedia), kChangeOrdinary);
  track.SetBool(KeyOf<FourCC("mena")>(), IsTrackEnabled(panel, kAudioMedia), kChangeOrdinary);
  StoreCompressor(panel, "audio_compressor_popup", track);
  StoreBitsPerSample(panel, track);
  track.SetInt32(KeyOf<FourCC("mcha")>(), ReadChannels(panel), kChangeOrdinary);
  // One reading serves as both sample rate and time scale, so a time unit lasts exactly one
  // sample: at 44100 Hz 'tmsc' is 44100. The video track uses a hundred units per frame instead.
  const int32_t sampleRate = ReadSampleRate(panel);
  track.SetInt32(KeyOf<FourCC("msmr")>(), sampleRate, kChangeOrdinary);
  track.SetInt32(KeyOf<FourCC("tmsc")>(), sampleRate, kChangeOrdinary);
  track.SetInt32(KeyOf<FourCC("mtbr")>(), int32_t(ReadBitRate(panel)), kChangeOrdinary);
  StoreCompressorUsed(track);
  track.RemoveVariable("qt_specific");
}

}  // namespace

// Adds to `movie` without emptying it, so a second call on the same record would append two more
// tracks. The read lock is held to the end because the stored tracks are used by pointer while the
// new ones are built.
void QTExportGlass::BuildSettings(zRecord& movie) {
  ScopedReadLock lock(*this);
  // Stays null when the settings have no such track; the builders then skip the packetizer keys
  // and fill the track from the controls alone.
  zRecord* storedVideo = nullptr;
  zRecord* storedAudio = nullptr;
  FindTracks(&storedVideo, &storedAudio);
  zXML::SetTag(movie, "movie");
  movie.SetCString("format", "QuickTime", kChangeOrdinary);
  zRecord* video = new zRecord;
  BuildVideoTrack(*this, storedVideo, *video);
  // The track is complete before it is attached, and from here on it belongs to `movie`; nothing
  // in this method deletes it. Video goes in ahead of audio.
  movie.AddChild(video, zRecord::kAppend);
  zRecord* audio = new zRecord;
  BuildAudioTrack(*this, storedAudio, *audio);
  movie.AddChild(audio, zRecord::kAppend);
}
