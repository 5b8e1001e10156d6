// ePhoenix: the host's builder of view trees from GUI records (zXML::ParseFile of a GUI
// description file).
//
// Each element record becomes a view of the kind its tag names (view.h), with the element's
// variables as properties and its child elements as child views. The "item" children of a
// "popup" or "combo" become its menu items instead. Rejected: an unknown tag, a control
// (checkbox, radio, textfield, slider, popup, combo) without a "name", two views of the same
// name, an "item" outside a popup or combo, a popup or combo child that is not an "item", an
// "item" with child elements.
//
// A check box or radio button without 'valu' gets 'valu' 0, a slider 0.0, a text field
// without 'text' the empty text; other properties keep the element's strings as they are.
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/zrecord.h"

class LOOM_API ePhoenix {
 public:
  // Status values (an enum, not static data members: those would have to be imported from
  // the DLL wherever a test binds them to a reference).
  enum Status : long { kOk = 0, kRejected = -1 };

  // 0 and the new root view through `view`, owned by the caller and in no glass; otherwise
  // kRejected with *view null (a null `view` is refused) and nothing left behind. Reads
  // `gui` only; the caller keeps it and may delete it as soon as this returns. `purse` is not
  // kept. Works without recursion, so any depth is safe. Takes no lock.
  // [thread-safe]
  long NewGUIFromXMLRecord(ePurse& purse, const zRecord& gui, eView** view);
};
