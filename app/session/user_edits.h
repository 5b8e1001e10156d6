// What a user does to the controls of a glass. Each edit looks its view up by name and
// changes it under the glass's write lock as an ordinary change (kChangeOrdinary), so the
// glass runs the view handlers bound to it at once, on this thread.
#pragma once

#include <cstdint>
#include <string>

#include "loom/glass.h"

namespace ferrule_host {

// The outcome of an edit. `error` says what is wrong ("" when the edit was made);
// `command` is the command that the control then sends ("" for none).
struct EditResult {
  std::string error;
  std::string command;
  bool ok() const { return error.empty(); }
};

// The error of an edit whose view is not there: no view "NAME".
std::string MissingViewError(const std::string& view);

// A text field's 'text' becomes `text`.
EditResult TypeText(eGlass& glass, const std::string& view, const std::string& text);
// A popup's or combo's 'sele' becomes `index` (not checked against the menu).
EditResult ChooseItem(eGlass& glass, const std::string& view, int32_t index);
// A slider's 'valu' becomes `value`.
EditResult SlideTo(eGlass& glass, const std::string& view, float value);
// A check box's 'valu' becomes 0 when it was 1 and 1 otherwise; a radio button's becomes 1
// and every other radio button of the glass with the same non-empty "group" that is not 0
// becomes 0; a button changes nothing. `command` is the view's 'cmd.'.
EditResult Click(eGlass& glass, const std::string& view);
// Any property but "name" (fixed when the view is built) becomes the value `literal`
// spells (property_literal.h).
EditResult SetProperty(eGlass& glass, const std::string& view, const std::string& key,
                       const std::string& literal);

}  // namespace ferrule_host
