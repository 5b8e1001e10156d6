// QTExportGlass itself: making and freeing it, its settings record (replaced, its tracks, the
// packetizer keys) and its set-up and tear-down (the packetizer controls of mode 1, the four
// view handlers, the 16:9 label, the first refresh).
#include "panel/export_glass.h"

#include <cstdint>

#include "loom/glass_locks.h"
#include "loom/patois.h"
#include "media_type.h"
#include "record_key.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"
#include "sill/observer_router_functor.h"
#include "sill/zrecord_iterator.h"

namespace {

using HandlerObject = zObserverRouterFunctor<QTExportGlass>;

struct HandlerBinding {
  const char* view;
  uint32_t event;
  HandlerObject::Operation operation;
};

// Bound and unbound in this order.
const HandlerBinding kHandlerBindings[] = {
    {"video_compressor_popup", FourCC("sele"), &QTExportGlass::OnVideoCompressorChanged},
    {"audio_compressor_popup", FourCC("sele"), &QTExportGlass::OnAudioCompressorChanged},
    {"video_width", FourCC("text"), &QTExportGlass::OnWidthChanged},
    {"video_height", FourCC("text"), &QTExportGlass::OnHeightChanged},
};

void RemovePacketizerControls(QTExportGlass& panel) {
  ScopedWriteLock lock(panel);
  panel.RemoveViewByName("qt_audio_packetizer_flow");
  panel.RemoveViewByName("qt_video_packetizer");
}

void BindHandlers(QTExportGlass& panel) {
  for (const HandlerBinding& binding : kHandlerBindings) {
    // The glass owns the handler object from here on, whatever the status.
    panel.AddViewHandler(new HandlerObject(&panel, binding.operation), binding.view, binding.event);
  }
}

void LabelAspectLock169(QTExportGlass& panel) {
  ScopedWriteLock lock(panel);
  if (eView* lockBox = panel.ViewFindByName("lock_aspect")) {
    lockBox->SetCString(KeyOf<FourCC("titl")>(), ePatois::Default()->Lookup("lock_to_aspect_169"),
                        kChangeOrdinary);
  }
}

}  // namespace

QTExportGlass::QTExportGlass(ePurse& purse, const zRecord& settings, int32_t packetizerMode,
                             int32_t aspectMode)
    : eGlass(purse),
      packetizer_mode_(packetizerMode),
      aspect_mode_(aspectMode),
      settings_(settings) {
  catalogue_.Append(new CodecEntry{kVideoMedia, zString("H.264"), FourCC("avc1")});
  catalogue_.Append(
      new CodecEntry{kAudioMedia, zString("MPEG 4 Low Complexity AAC"), FourCC("mp4a")});
}

QTExportGlass::~QTExportGlass() {
  catalogue_.Clear();
}

void QTExportGlass::AddHandlers() {
  if (packetizer_mode_ == 1) RemovePacketizerControls(*this);
  BindHandlers(*this);
  if (aspect_mode_ == 2) LabelAspectLock169(*this);
  RefreshControls();
}

void QTExportGlass::RemoveHandlers() {
  for (const HandlerBinding& binding : kHandlerBindings) RemoveViewHandler(binding.view);
}

void QTExportGlass::RemoveViewByName(const char* name) {
  eView* view = ViewFindByName(name);
  // The root view is the host's, which destroys it after detaching it: never the panel.
  if (view == nullptr || view == RootView()) return;
  eView* parent = view->Parent();
  view->DetachView();
  if (parent != nullptr) parent->RemoveChildPtr(view);
  delete view;
}

void QTExportGlass::ApplySettings(const zRecord& settings) {
  {
    ScopedWriteLock lock(*this);
    settings_ = settings;
  }
  RefreshControls();
}

void QTExportGlass::FindTracks(zRecord** videoOut, zRecord** audioOut) {
  if (videoOut != nullptr) *videoOut = nullptr;
  if (audioOut != nullptr) *audioOut = nullptr;
  zRecordIterator child(settings_);
  for (child.Init(); !child.Done(); child.Next()) {
    zRecord* track = child();
    if (track == nullptr) continue;
    const int32_t type = track->AsInt32(KeyOf<FourCC("type")>(), 0);
    if (videoOut != nullptr && type == int32_t(kVideoMedia)) {
      *videoOut = track;
      continue;
    }
    if (audioOut != nullptr && type == int32_t(kAudioMedia)) *audioOut = track;
  }
}

void QTExportGlass::CopyPacketizerKeys(const zRecord& from, zRecord& to) {
  for (const zKey& key : {KeyOf<kPacketizerKey>(), KeyOf<kMaxPacketSizeKey>()}) {
    // A missing key reads as 0: only a 0 needs the second look to tell the two apart.
    const int32_t value = from.AsInt32(key, 0);
    if (value != 0 || from.ExistsName(key)) to.SetInt32(key, value, kChangeOrdinary);
  }
}

void QTExportGlass::ClearPacketizer(uint32_t mediaType) {
  zRecord* track = nullptr;
  FindTracks(mediaType == kVideoMedia ? &track : nullptr,
             mediaType == kAudioMedia ? &track : nullptr);
  if (track != nullptr) track->RemoveVariable(KeyOf<kPacketizerKey>());
}
