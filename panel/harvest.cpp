// Controls to settings: BuildSettings and the control readers behind it. Reads only: changes
// no control and not the settings record.
#include <cstring>

#include "loom/glass_locks.h"
#include "panel/export_glass.h"
#include "panel/media_type.h"
#include "loom/popup_access.h"
#include "panel/saturating_truncate.h"
#include "sill/fourcc.h"
#include "sill/zxml.h"

namespace {

// Check boxes and radio buttons count as on only when 'valu' is exactly 1.
bool IsOn(const eView* view) {
  return view != nullptr && view->AsInt32(FourCC("valu"), 0) == 1;
}

// 'momp' is true unless the track's compressor is exactly "None".
void StoreCompressorUsed(zRecord& track) {
  // The fallback only has to differ from "None": a track without 'mcon' therefore gets 'momp'
  // true, just like one with a real compressor name.
  const char* compressor = track.AsCString(FourCC("mcon"), "cake", nullptr);
  track.SetBool(FourCC("momp"), std::strcmp(compressor, "None") != 0, kChangeOrdinary);
}

// Only rows 0 and 2 have their own profile; 1 and any unexpected value, such as -1 or 7, give
// 'main'.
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

}  // namespace

void QTExportGlass::BuildSettings(zRecord& movie) {
  // Held until both tracks are appended, so the stored record and the controls are read under one
  // lock. The Build, Read and Store helpers take none themselves and rely on this one.
  ScopedReadLock lock(*this);
  zXML::SetTag(movie, "movie");
  movie.SetCString("format", "QuickTime", kChangeOrdinary);
  zRecord* video = new zRecord;
  BuildVideoTrack(*video);
  movie.AddChild(video, zRecord::kAppend);
  zRecord* audio = new zRecord;
  BuildAudioTrack(*audio);
  movie.AddChild(audio, zRecord::kAppend);
}

void QTExportGlass::BuildVideoTrack(zRecord& track) {
  zRecord* stored = nullptr;
  FindTracks(&stored, nullptr);
  // The packetizer keys are not read from any control here, so they are carried over from the
  // stored track. Without this copy the built record would lose them; with no stored track of this
  // type they stay out.
  if (stored != nullptr) CopyPacketizerKeys(*stored, track);
  zXML::SetTag(track, "track");
  track.SetInt32(FourCC("type"), int32_t(kVideoMedia), kChangeOrdinary);
  track.SetBool(FourCC("mena"), IsTrackEnabled(kVideoMedia), kChangeOrdinary);
  StoreFrameSize(track);
  StoreCompressor("video_compressor_popup", track);
  StoreQuality(track);
  StoreKeyFrames(track);
  StoreDataRateLimit(track);
  // A missing check box leaves the key out rather than storing false, so a reader of the record
  // can tell the two apart.
  if (const eView* lock = ViewFindByName("lock_aspect")) {
    track.SetBool("qt_lock_ar", lock->AsBool(FourCC("valu"), false), kChangeOrdinary);
  }
  // Read once so that the rate and the time scale agree: 25 gives 'mfps' 25.0 and 'tmsc' 2500, and
  // no selection gives 0 for both.
  const float fps = ReadFrameRate();
  track.SetFloat(FourCC("mfps"), fps, kChangeOrdinary);
  const float timeScale = fps * 100.0f;  // single precision: 29.97 gives 2997, not 2996
  track.SetInt32(FourCC("tmsc"), SaturatingTruncate(timeScale), kChangeOrdinary);
  track.SetInt32(FourCC("mcol"), int32_t(FourCC("rgb ")), kChangeOrdinary);
  StoreProfile(track);
  // Must follow StoreCompressor, because it judges the 'mcon' that call put into the track.
  StoreCompressorUsed(track);
  track.RemoveVariable("qt_specific");
}

void QTExportGlass::BuildAudioTrack(zRecord& track) {
  zRecord* stored = nullptr;
  FindTracks(nullptr, &stored);
  if (stored != nullptr) CopyPacketizerKeys(*stored, track);
  zXML::SetTag(track, "track");
  track.SetInt32(FourCC("type"), int32_t(kAudioMedia), kChangeOrdinary);
  track.SetBool(FourCC("mena"), IsTrackEnabled(kAudioMedia), kChangeOrdinary);
  StoreCompressor("audio_compressor_popup", track);
  StoreBitsPerSample(track);
  track.SetInt32(FourCC("mcha"), ReadChannels(), kChangeOrdinary);
  // One reading serves both keys, so the time scale of the audio track equals its sample rate:
  // 44100 gives 44100 in each, and no selection gives 0 in each.
  const int32_t sampleRate = ReadSampleRate();
  track.SetInt32(FourCC("msmr"), sampleRate, kChangeOrdinary);
  track.SetInt32(FourCC("tmsc"), sampleRate, kChangeOrdinary);
  track.SetInt32(FourCC("mtbr"), int32_t(ReadBitRate()), kChangeOrdinary);
  StoreCompressorUsed(track);
  track.RemoveVariable("qt_specific");
}

bool QTExportGlass::IsTrackEnabled(uint32_t mediaType) {
  return IsOn(ViewFindByName(mediaType == kVideoMedia ? "video_enabled" : "audio_enabled"));
}

int32_t QTExportGlass::ReadChannels() {
  if (IsOn(ViewFindByName("audio_channels_2"))) return 2;
  if (IsOn(ViewFindByName("audio_channels_1"))) return 1;
  return 2;
}

int32_t QTExportGlass::ReadSampleRate() {
  PopupAccess popup(ViewFindByName("audio_rate_popup"));
  const zRecord* item = popup.SelectedItem();
  return item != nullptr ? item->AsInt32("rate", 0) : 0;
}

float QTExportGlass::ReadFrameRate() {
  PopupAccess popup(ViewFindByName("video_fps_combo"));
  const zRecord* item = popup.SelectedItem();
  return item != nullptr ? item->AsFloat("fps", 0.0f) : 0.0f;
}

void QTExportGlass::StoreCompressor(const char* popupName, zRecord& target) {
  PopupAccess popup(ViewFindByName(popupName));
  const zRecord* item = popup.SelectedItem();
  // Returning early leaves 'mcon' unset, which StoreCompressorUsed later counts as a compressor in
  // use.
  if (item == nullptr) return;
  // An item without a command names no compressor: 'mcon' stays out, as without a selection.
  if (const char* command = item->AsCString(FourCC("cmd."), nullptr, nullptr)) {
    target.SetCString(FourCC("mcon"), command, kChangeOrdinary);
  }
}

// Width and height are handled independently: a missing view omits just its own key, while a view
// without 'text' stores 0.
void QTExportGlass::StoreFrameSize(zRecord& track) {
  if (const eView* width = ViewFindByName("video_width")) {
    track.SetInt32(FourCC("mwid"), width->AsInt32(FourCC("text"), 0), kChangeOrdinary);
  }
  if (const eView* height = ViewFindByName("video_height")) {
    track.SetInt32(FourCC("mhei"), height->AsInt32(FourCC("text"), 0), kChangeOrdinary);
  }
}

void QTExportGlass::StoreQuality(zRecord& track) {
  const eView* slider = ViewFindByName("video_quality");
  if (slider == nullptr) return;
  // Scales the slider value by 1024 before dropping the fraction, so 0.5 is stored as 512 and 1.0
  // as 1024.
  const float quality = slider->AsFloat(FourCC("valu"), 0.0f) * 1024.0f;  // single precision
  track.SetInt32("qt_quality", SaturatingTruncate(quality), kChangeOrdinary);
}

void QTExportGlass::StoreKeyFrames(zRecord& track) {
  const eView* enabled = ViewFindByName("kf_every_cb");
  const eView* interval = ViewFindByName("key_frame_every");
  if (enabled != nullptr) track.SetBool("qt_kfe_enabled", IsOn(enabled), kChangeOrdinary);
  // The interval is stored even while its check box is off, so the number shown in the field is
  // kept alongside the disabled flag.
  if (interval != nullptr) {
    track.SetInt32("qt_kfe", interval->AsInt32(FourCC("text"), 0), kChangeOrdinary);
  }
}

void QTExportGlass::StoreDataRateLimit(zRecord& track) {
  const eView* enabled = ViewFindByName("limit_dr_cb");
  const eView* limit = ViewFindByName("limit_data_rate");
  const eView* hard = ViewFindByName("qt_hardlimit_datarate");
  if (enabled != nullptr) track.SetBool("qt_ldr_enabled", IsOn(enabled), kChangeOrdinary);
  // As with key frames, the limit is written whatever the check box says; 'qt_ldr_enabled' alone
  // tells whether it applies.
  if (limit != nullptr) {
    track.SetInt32("qt_limitdr", limit->AsInt32(FourCC("text"), 0), kChangeOrdinary);
  }
  if (hard != nullptr) {
    track.SetBool("qt_hard_limit", hard->AsBool(FourCC("valu"), false), kChangeOrdinary);
  }
}

void QTExportGlass::StoreProfile(zRecord& track) {
  const eView* popup = ViewFindByName("profile_popup");
  // A missing popup and a popup without 'sele' both count as row 1, so 'mpro' is written in every
  // case, as 'main' here.
  const int32_t selection = popup != nullptr ? popup->AsInt32(FourCC("sele"), 1) : 1;
  track.SetInt32(FourCC("mpro"), int32_t(ProfileForSelection(selection)), kChangeOrdinary);
}

void QTExportGlass::StoreBitsPerSample(zRecord& track) {
  // The two tests are independent: with both buttons on, the second write replaces 8 with 16, and
  // with neither on 'mbps' is not set at all.
  if (IsOn(ViewFindByName("audio_bps_8"))) track.SetInt32(FourCC("mbps"), 8, kChangeOrdinary);
  if (IsOn(ViewFindByName("audio_bps_16"))) track.SetInt32(FourCC("mbps"), 16, kChangeOrdinary);
}
