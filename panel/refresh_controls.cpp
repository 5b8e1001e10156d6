// Settings to controls: RefreshControls and the popups it fills.
#include <iterator>
#include <string_view>

#include "control_rules.h"
#include "loom/glass_locks.h"
#include "loom/menu_record.h"
#include "loom/popup_access.h"
#include "media_type.h"
#include "panel/export_glass.h"
#include "record_key.h"
#include "sill/fourcc.h"

namespace {

constexpr uint32_t kValue = FourCC("valu");
constexpr uint32_t kText = FourCC("text");
constexpr uint32_t kSelection = FourCC("sele");

// One frame rate of the combo: its label (also its "fps" text) and the float that text reads
// back as, so that a refresh compares with the value an item of the combo holds.
struct FrameRateRow {
  const char* text;
  float fps;
};
constexpr FrameRateRow kFrameRates[] = {
    {"1", 1.0f},       {"2", 2.0f},   {"5", 5.0f},   {"6.25", 6.25f},   {"7.5", 7.5f},
    {"8.33", 8.33f},   {"10", 10.0f}, {"12", 12.0f}, {"12.5", 12.5f},   {"15", 15.0f},
    {"23.98", 23.98f}, {"24", 24.0f}, {"25", 25.0f}, {"29.97", 29.97f}, {"30", 30.0f}};

// The combo's items: "fps" and 'titl' both hold the row's text. Built on first use (a
// function-local static: made once, safely from any thread) and never changed after; SetMenu
// copies it into the combo.
const zRecord& FrameRateMenu() {
  static const zRecord menu = [] {
    zRecord items;
    for (const FrameRateRow& row : kFrameRates) {
      zRecord* item = new zRecord;
      item->SetCString(KeyOf<kFrameRateItemKey>(), row.text, kChangeOrdinary);
      item->SetCString(KeyOf<FourCC("titl")>(), row.text, kChangeOrdinary);
      items.AddChild(item, zRecord::kAppend);
    }
    return items;
  }();
  return menu;
}

// The sample-rate popup's one item, 44100 Hz, built on first use (a function-local static:
// made once, safely from any thread) and never changed after.
const zRecord& SampleRateMenu() {
  static const zRecord menu = [] {
    zRecord items;
    auto* item = new zRecord;
    item->SetInt32(KeyOf<kSampleRateItemKey>(), 44100, kChangeOrdinary);
    item->SetCString(KeyOf<FourCC("titl")>(), "44.100", kChangeOrdinary);
    items.AddChild(item, zRecord::kAppend);
    return items;
  }();
  return menu;
}

// The last row whose value equals `fps`; else row 0.
int32_t FrameRateRowFor(float fps) {
  int32_t selection = 0;
  for (size_t index = 0; index < std::size(kFrameRates); ++index) {
    if (kFrameRates[index].fps == fps) selection = int32_t(index);
  }
  return selection;
}

int32_t ProfileIndex(int32_t profile) {
  switch (uint32_t(profile)) {
    case FourCC("base"):
      return 0;
    case FourCC("high"):
      return 2;
    default:
      return 1;
  }
}

void WriteInt32(QTExportGlass& panel, const char* name, const zKey& property, int32_t value,
                int32_t mode) {
  if (eView* view = panel.ViewFindByName(name)) view->SetInt32(property, value, mode);
}

void WriteCheck(QTExportGlass& panel, const char* name, bool on) {
  WriteInt32(panel, name, KeyOf<kValue>(), on ? 1 : 0, kChangeOrdinary);
}

// A count typed into a field: 0 shows as the empty field.
void WriteCount(QTExportGlass& panel, const char* name, int32_t count) {
  eView* view = panel.ViewFindByName(name);
  if (view == nullptr) return;
  if (count != 0) {
    view->SetInt32(KeyOf<kText>(), count, kChangeOrdinary);
  } else {
    view->SetCString(KeyOf<kText>(), "", kChangeOrdinary);
  }
}

std::string_view View(const zString& text) {
  return std::string_view(text.CString(), text.Length());
}

// The catalogue entries of `mediaType` as a popup's items.
zRecord CompressorMenu(const CodecCatalogue& catalogue, uint32_t mediaType) {
  zRecord menu;
  eMenuRecord items(menu);
  for (const CodecCatalogue::Node* node = catalogue.First(); node != nullptr; node = node->next) {
    const CodecEntry& entry = *node->entry;
    if (entry.mediaType != mediaType) continue;
    const char* label = entry.displayName.CString();
    items.Item_Add(label, false, label, nullptr, zRecord::kAppend);
  }
  return menu;
}

// The index, among the entries of `mediaType`, of the entry named `name` (the last such);
// without a match, of the entry whose codec is `fallbackCodec` (the last such), else 0.
int32_t CompressorIndex(const CodecCatalogue& catalogue, uint32_t mediaType, const char* name,
                        uint32_t fallbackCodec) {
  int32_t number = 0;
  int32_t match = -1;
  int32_t fallback = 0;
  for (const CodecCatalogue::Node* node = catalogue.First(); node != nullptr; node = node->next) {
    const CodecEntry& entry = *node->entry;
    if (entry.mediaType != mediaType) continue;
    if (name != nullptr && std::string_view(name) == View(entry.displayName)) match = number;
    if (fallbackCodec != 0 && entry.codec == fallbackCodec) fallback = number;
    ++number;
  }
  return match >= 0 ? match : fallback;
}

// Fills the popup from the catalogue entries of `mediaType` when it has no items (a refresh
// with items builds no menu), and selects (silently) the entry that CompressorIndex gives.
void SelectCompressor(QTExportGlass& panel, const char* popupName, uint32_t mediaType,
                      const char* name, uint32_t fallbackCodec) {
  eView* view = panel.ViewFindByName(popupName);
  PopupAccess popup(view);
  if (!popup) return;
  if (!popup->HasMenu()) popup->SetMenu(CompressorMenu(panel.Catalogue(), mediaType));
  popup.Release();
  view->SetInt32(KeyOf<kSelection>(),
                 CompressorIndex(panel.Catalogue(), mediaType, name, fallbackCodec), kChangeSilent);
}

}  // namespace

void QTExportGlass::RefreshControls() {
  ScopedWriteLock lock(*this);
  zRecord* video = nullptr;
  zRecord* audio = nullptr;
  FindTracks(&video, &audio);
  const bool noTrack = video == nullptr && audio == nullptr;

  WriteCheck(*this, "video_enabled",
             video ? video->AsBool(KeyOf<FourCC("mena")>(), false) : noTrack);
  SelectVideoCompressor(video ? video->AsCString(KeyOf<FourCC("mcon")>(), "MPEG-4 Video", nullptr)
                              : "MPEG-4 Video");
  FillFrameRateMenu(video ? video->AsFloat(KeyOf<FourCC("mfps")>(), 15.0f) : 15.0f);
  WriteInt32(*this, "video_width", KeyOf<kText>(),
             video ? video->AsInt32(KeyOf<FourCC("mwid")>(), 320) : 320, kChangeSilent);
  WriteInt32(*this, "video_height", KeyOf<kText>(),
             video ? video->AsInt32(KeyOf<FourCC("mhei")>(), 240) : 240, kChangeSilent);
  if (eView* quality = ViewFindByName("video_quality")) {
    const int32_t stored = video ? video->AsInt32(KeyOf<kQualityKey>(), 512) : 512;
    quality->SetFloat(KeyOf<kValue>(), float(stored) * 0.0009765625f, kChangeOrdinary);
  }
  WriteInt32(
      *this, "profile_popup", KeyOf<kSelection>(),
      video ? ProfileIndex(video->AsInt32(KeyOf<FourCC("mpro")>(), int32_t(FourCC("main")))) : 1,
      kChangeSilent);
  WriteCheck(*this, "lock_aspect", video ? video->AsBool(KeyOf<kLockAspectKey>(), false) : false);
  if (video != nullptr) {
    WriteCheck(*this, "kf_every_cb", video->AsBool(KeyOf<kKeyFramesOnKey>(), false));
    WriteCount(*this, "key_frame_every", video->AsInt32(KeyOf<kKeyFrameIntervalKey>(), 0));
    WriteCheck(*this, "limit_dr_cb", video->AsBool(KeyOf<kDataRateLimitOnKey>(), false));
    WriteCount(*this, "limit_data_rate", video->AsInt32(KeyOf<kDataRateLimitKey>(), 0));
    WriteCheck(*this, "qt_hardlimit_datarate", video->AsBool(KeyOf<kHardLimitKey>(), false));
  }
  ApplyVideoCompressorRules(*this);

  WriteCheck(*this, "audio_enabled",
             audio ? audio->AsBool(KeyOf<FourCC("mena")>(), false) : noTrack);
  FillSampleRateMenu();
  SelectAudioCompressor(audio   ? audio->AsCString(KeyOf<FourCC("mcon")>(), "None", nullptr)
                        : video ? "None"
                                : "MPEG-4 Audio");
  const int32_t bits = audio ? audio->AsInt32(KeyOf<FourCC("mbps")>(), 16) : 16;
  WriteCheck(*this, "audio_bps_8", bits == 8);
  WriteCheck(*this, "audio_bps_16", bits == 16);
  const int32_t channels = audio ? audio->AsInt32(KeyOf<FourCC("mcha")>(), 2) : 2;
  WriteCheck(*this, "audio_channels_1", channels == 1);
  WriteCheck(*this, "audio_channels_2", channels == 2);
  ApplyAudioCompressorRules(*this);
  UpdateFieldGhosting(*this);
  UpdateTrackGhosting(*this);
  FillBitRateMenu(audio ? audio->AsUInt32(KeyOf<FourCC("mtbr")>(), 128) : 128);
}

void QTExportGlass::SelectVideoCompressor(const char* name) {
  SelectCompressor(*this, "video_compressor_popup", kVideoMedia, name, 0);
}

void QTExportGlass::SelectAudioCompressor(const char* name) {
  if (name == nullptr) return;
  SelectCompressor(*this, "audio_compressor_popup", kAudioMedia, name, FourCC("mp4a"));
}

void QTExportGlass::FillFrameRateMenu(float fps) {
  eView* view = ViewFindByName("video_fps_combo");
  PopupAccess popup(view);
  if (!popup) return;
  if (!popup->HasMenu()) popup->SetMenu(FrameRateMenu());
  popup.Release();
  view->SetInt32(KeyOf<kSelection>(), FrameRateRowFor(fps), kChangeOrdinary);
}

void QTExportGlass::FillSampleRateMenu() {
  eView* view = ViewFindByName("audio_rate_popup");
  PopupAccess popup(view);
  if (!popup) return;
  popup->SetMenu(SampleRateMenu());
  popup.Release();
  view->SetInt32(KeyOf<kSelection>(), 0, kChangeOrdinary);
}
