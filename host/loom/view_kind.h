// The element names of the view kinds, both ways (view.h lists them).
#pragma once

#include "loom/view.h"

// The element name of `kind`; never null.
const char* ViewKindName(eViewKind kind);
// True and the kind in `*kind` when `name` is the element name of a view kind; false for a
// null or unknown name.
bool ViewKindFromName(const char* name, eViewKind* kind);
// True for the kinds that hold a menu (popup, combo).
bool ViewKindHasMenu(eViewKind kind);
// True for the kinds a user changes (check box, radio button, text field, slider, popup,
// combo): a GUI description must name them.
bool ViewKindIsControl(eViewKind kind);
