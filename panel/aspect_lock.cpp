// The aspect lock: while "lock_aspect" is on, a typed size sets the other size field.
#include <cstdint>
#include <limits>

#include "control_readers.h"
#include "loom/glass_locks.h"
#include "panel/export_glass.h"
#include "saturating_truncate.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"

namespace {

// Makes an odd `size` even by one step away from zero. At INT32_MAX that step does not exist,
// so it steps toward zero instead; INT32_MIN is even already.
int32_t MakeEven(int32_t size) {
  const int32_t remainder = size % 2;  // -1, 0 or 1, the sign of size
  if (remainder == 0) return size;
  if (size == std::numeric_limits<int32_t>::max()) return size - 1;
  return size + remainder;
}

}  // namespace

void QTExportGlass::ApplyAspectLock(int32_t value, double factor, const char* targetView,
                                    bool keepOdd) {
  ScopedWriteLock lock(*this);
  if (!IsOn(ViewFindByName("lock_aspect"))) return;
  eView* target = targetView == nullptr ? nullptr : ViewFindByName(targetView);
  if (target == nullptr) return;

  int32_t size = SaturatingTruncate(double(value) * factor);
  if (!keepOdd) size = MakeEven(size);
  // Silent: the other field's handler must not answer with a third value.
  target->SetInt32(FourCC("text"), size, kChangeSilent);
}
