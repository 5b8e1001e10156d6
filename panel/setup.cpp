// Panel set-up and tear-down: the packetizer controls of mode 1, the four view handlers, the
// 16:9 label, and the first refresh.
#include <cstdint>

#include "loom/glass_locks.h"
#include "loom/patois.h"
#include "panel/export_glass.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"
#include "sill/observer_router_functor.h"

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
    lockBox->SetCString(FourCC("titl"), ePatois::Default()->Lookup("lock_to_aspect_169"),
                        kChangeOrdinary);
  }
}

}  // namespace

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
