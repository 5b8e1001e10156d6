// What a user does to the controls of a glass. Each edit looks its view up by name and
// changes it under the glass's write lock as an ordinary change (kChangeOrdinary), so the
// glass runs the view handlers bound to it at once, on this thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loom/glass.h"
#include "loom/view.h"

namespace ferrule_host {

// The outcome of an edit. `error` says what is wrong ("" when the edit was made);
// `command` is the command that the control then sends ("" for none).
struct EditResult {
  std::string error;
  std::string command;
  bool ok() const { return error.empty(); }
};

// The error of an edit whose view is not there: no view "NAME", and the nearest of
// `names` when some are near (did_you_mean.h).
std::string MissingViewError(const std::string& view, const std::vector<std::string>& names);
// True when `error` is MissingViewError of `view`, with or without names.
bool IsMissingViewError(const std::string& error, const std::string& view);
// Every view of the glass's tree, the root first, in document order; the caller holds a
// lock of the glass. Empty without a tree.
std::vector<eView*> ViewsOf(const eGlass& glass);
// The names of ViewsOf(glass) that have one; the caller holds a lock of the glass.
std::vector<std::string> ViewNamesOf(const eGlass& glass);

// A text field's 'text' becomes `text`.
EditResult TypeText(eGlass& glass, const std::string& view, const std::string& text);
// A popup's or combo's 'sele' becomes `index`; an index outside a menu that the popup holds
// is refused, naming the menu's size (a popup without a menu takes any index).
EditResult ChooseItem(eGlass& glass, const std::string& view, int32_t index);
// A slider's 'valu' becomes `value`.
EditResult SlideTo(eGlass& glass, const std::string& view, float value);
// A check box's 'valu' becomes 0 when it was 1 and 1 otherwise; a radio button's becomes 1
// and every other radio button of the glass with the same non-empty "group" that is not 0
// becomes 0; a button changes nothing. `command` is the view's 'cmd.'.
EditResult Click(eGlass& glass, const std::string& view);
// Any property but "name" (fixed when the view is built) becomes the value `literal`
// spells (property_literal.h); a `key` that is not an XML name is refused, so that the
// view's text form stays well formed.
EditResult SetProperty(eGlass& glass, const std::string& view, const std::string& key,
                       const std::string& literal);

}  // namespace ferrule_host
