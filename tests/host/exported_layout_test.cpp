// The layout of every class that sill and loom export and of every structure their functions
// take, written out as numbers: a module built with another compiler or standard library (the
// Microsoft-ABI build with libc++, a host built with Microsoft's compiler) must see the same
// sizes, alignments and offsets, or it reads another module's objects wrongly. The program
// runs natively (libstdc++) and in the Microsoft-ABI build (libc++) with the same table; it
// uses no test framework so that both builds can compile it. Prints each mismatch; the exit
// status is their number.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "loom/dialog_glass.h"
#include "loom/glass.h"
#include "loom/menu_record.h"
#include "loom/patois.h"
#include "loom/phoenix.h"
#include "loom/popup.h"
#include "loom/popup_view.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sdk/export_gui.h"
#include "sill/observer_router.h"
#include "sill/plugin_info.h"
#include "sill/record_text.h"
#include "sill/unknown.h"
#include "sill/zfspath.h"
#include "sill/zrecord.h"
#include "sill/zrecord_iterator.h"
#include "sill/zstring.h"
#include "sill/zxml.h"

namespace {

struct Measure {
  const char* what;
  size_t actual;
  size_t expected;
};

#define LAYOUT(T, size, align)                          \
  Measure{"sizeof(" #T ")", sizeof(T), size}, Measure { \
    "alignof(" #T ")", alignof(T), align                \
  }

// Where a base class or a member starts inside an object of `Derived`.
template <typename Base, typename Derived>
size_t BaseOffset(Derived& object) {
  return static_cast<size_t>(reinterpret_cast<const char*>(static_cast<Base*>(&object)) -
                             reinterpret_cast<const char*>(&object));
}

size_t Offset(const void* object, const void* part) {
  return static_cast<size_t>(static_cast<const char*>(part) - static_cast<const char*>(object));
}

int Mismatches(const Measure* measures, size_t count) {
  int mismatches = 0;
  for (size_t i = 0; i < count; ++i) {
    if (measures[i].actual == measures[i].expected) continue;
    std::fprintf(stderr, "%s is %zu, expected %zu\n", measures[i].what, measures[i].actual,
                 measures[i].expected);
    ++mismatches;
  }
  return mismatches;
}

}  // namespace

int main() {
  ePopupView popup(eViewKind::kPopup);
  const zString short_text("abc");
  const Measure measures[] = {
      // sill
      LAYOUT(zString, 32, 8),
      LAYOUT(zKey, 16, 8),
      LAYOUT(zRecord, 184, 8),
      LAYOUT(zRecordIterator, 32, 8),
      LAYOUT(zRecordText, 1, 1),
      LAYOUT(zFSPath, 1, 1),
      LAYOUT(zXML::Error, 168, 4),
      LAYOUT(xIUnknown, 8, 8),
      LAYOUT(xCUnknown, 16, 8),
      LAYOUT(sparXIPluginInfo, 8, 8),
      LAYOUT(zObserverRouterBase, 8, 8),
      // loom
      LAYOUT(eView, 200, 8),
      LAYOUT(ePopupView, 400, 8),
      LAYOUT(ePopup_XI, 8, 8),
      LAYOUT(eGlass, 40, 8),
      LAYOUT(eDialogGlass, 48, 8),
      LAYOUT(ePatois, 8, 8),
      LAYOUT(eMenuRecord, 8, 8),
      LAYOUT(eResources, 40, 8),
      LAYOUT(eModalHost, 8, 8),
      LAYOUT(ePurse, 16, 8),
      LAYOUT(ePhoenix, 1, 1),
      // sdk
      LAYOUT(moXIExportGUI, 8, 8),
      // offsets that the sizes alone do not pin down
      Measure{"offsetof(zXML::Error, column)", offsetof(zXML::Error, column), 4},
      Measure{"offsetof(zXML::Error, reason)", offsetof(zXML::Error, reason), 8},
      Measure{"zString's inline text", Offset(&short_text, short_text.CString()), 16},
      Measure{"ePopupView's ePopup_XI", BaseOffset<ePopup_XI>(popup), 200},
      Measure{"ePopupView's menu", Offset(&popup, &popup.Menu()), 208},
  };
  return Mismatches(measures, sizeof measures / sizeof measures[0]);
}
