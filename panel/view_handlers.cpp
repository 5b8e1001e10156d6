// The panel's four view handlers, bound by AddHandlers: the compressor popups and the size
// fields.
#include <cstdint>

#include "aspect_factors.h"
#include "control_rules.h"
#include "loom/glass_locks.h"
#include "media_type.h"
#include "panel/export_glass.h"
#include "sill/fourcc.h"

namespace {

// A size field's handler: the typed size ('text' of `changed`) through the aspect lock.
void LockOtherSize(QTExportGlass& panel, const zRecord& changed, double factor,
                   const char* otherField, bool keepOdd) {
  ScopedWriteLock lock(panel);
  panel.ApplyAspectLock(changed.AsInt32(FourCC("text"), 0), factor, otherField, keepOdd);
}

}  // namespace

bool QTExportGlass::OnVideoCompressorChanged(zRecord*, uint32_t, const zRecord*) {
  ScopedWriteLock lock(*this);
  ApplyVideoCompressorRules(*this);
  ClearPacketizer(kVideoMedia);
  return true;
}

bool QTExportGlass::OnAudioCompressorChanged(zRecord*, uint32_t, const zRecord*) {
  ScopedWriteLock lock(*this);
  ApplyAudioCompressorRules(*this);
  ClearPacketizer(kAudioMedia);
  return true;
}

bool QTExportGlass::OnWidthChanged(zRecord*, uint32_t, const zRecord* changed) {
  if (changed != nullptr) {
    LockOtherSize(*this, *changed, HeightPerWidth(aspect_mode_), "video_height", true);
  }
  return true;
}

bool QTExportGlass::OnHeightChanged(zRecord*, uint32_t, const zRecord* changed) {
  if (changed != nullptr) {
    LockOtherSize(*this, *changed, WidthPerHeight(aspect_mode_), "video_width", false);
  }
  return true;
}
