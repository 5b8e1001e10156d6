/*
 * Makes user edits on a glass's controls. An edit takes the write lock, finds its view by name,
 * checks the kind where only some kinds will do, and then sets the property; the lock covers both
 * the search and the change. Failures come back as text in EditResult instead of being thrown. A
 * click also hands back the control's command, which the caller sends once the lock is gone.
 */
#include "session/user_edits.h"

#include <initializer_list>

#include "loom/glass_locks.h"
#include "loom/popup_access.h"
#include "session/property_literal.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"
#include "text/did_you_mean.h"

namespace ferrule_host {

namespace {

constexpr uint32_t kText = FourCC("text");
constexpr uint32_t kSelection = FourCC("sele");
constexpr uint32_t kValue = FourCC("valu");
constexpr uint32_t kCommand = FourCC("cmd.");
constexpr const char* kGroup = "group";
constexpr const char* kName = "name";

// The view `name`, or null and the reason in `error`. The caller holds the glass's lock.
eView* FindView(const eGlass& glass, const std::string& name, std::string* error) {
  eView* view = glass.ViewFindByName(name.c_str());
  if (view == nullptr) *error = MissingViewError(name, ViewNamesOf(glass));
  return view;
}

// The view `name` when it is of one of `kinds` (`kindNames` for the message); otherwise
// null and the reason in `error`. The caller holds the glass's lock.
eView* FindControl(const eGlass& glass, const std::string& name, const char* action,
                   std::initializer_list<eViewKind> kinds, const char* kindNames,
                   std::string* error) {
  eView* view = FindView(glass, name, error);
  if (view == nullptr) return nullptr;
  for (eViewKind kind : kinds) {
    if (view->Kind() == kind) return view;
  }
  *error =
      std::string(action) + " needs a " + kindNames + ", \"" + name + "\" is a " + view->KindName();
  return nullptr;
}

// The record after `node` in a depth-first walk of the tree below `root`, or null.
zRecord* NextInTree(zRecord* node, const zRecord* root) {
  if (node->FirstChild() != nullptr) return node->FirstChild();
  // With no child to enter, climb until some ancestor has a next sibling. For a root with children
  // A and B, where A holds A1, the order is root, A, A1, B: A1 has no sibling, so the climb
  // reaches A and moves on to B. Stopping at the root keeps the walk from straying to the root's
  // own siblings.
  for (; node != root; node = node->ParentRecord()) {
    if (node->NextSibling() != nullptr) return node->NextSibling();
  }
  return nullptr;
}

// Every other radio button of the glass in `group` that is on is switched off. The caller
// holds the write lock.
void SwitchOffGroup(eGlass& glass, const eView& clicked, const std::string& group) {
  for (eView* radio : ViewsOf(glass)) {
    // A radio that is already 0 is left alone, so no change is made and no handlers run for it.
    if (radio != &clicked && radio->Kind() == eViewKind::kRadioButton &&
        group == radio->AsCString(kGroup, "", nullptr) && radio->AsInt32(kValue, 0) != 0) {
      radio->SetInt32(kValue, 0, kChangeOrdinary);
    }
  }
}

// "" when `index` names an item of the popup's menu, else what is wrong. The caller holds
// a lock of the popup's glass.
std::string MenuIndexError(eView& popup, const std::string& name, int32_t index) {
  PopupAccess access(&popup);
  const size_t items = access ? access->Menu().ChildCount() : 0;
  if (index >= 0 && static_cast<size_t>(index) < items) return "";
  // The empty case is handled apart because items is unsigned and 0 - 1 would wrap to a huge
  // number. With 3 items, INDEX 3 is refused and the message gives the range 0 to 2.
  const std::string range =
      items == 0 ? "it has no items" : "its items are 0 to " + std::to_string(items - 1);
  return "choose: INDEX " + std::to_string(index) + " is outside the menu of \"" + name +
         "\", which has " + std::to_string(items) + (items == 1 ? " item" : " items") + " (" +
         range + ")";
}

void Toggle(eGlass& glass, eView& view) {
  if (view.Kind() == eViewKind::kCheckBox) {
    view.SetInt32(kValue, view.AsInt32(kValue, 0) == 1 ? 0 : 1, kChangeOrdinary);
  } else if (view.Kind() == eViewKind::kRadioButton) {
    // The clicked radio goes on before the others go off, so handlers run by this change can still
    // see two radios of the group on.
    view.SetInt32(kValue, 1, kChangeOrdinary);
    const std::string group = view.AsCString(kGroup, "", nullptr);
    // A radio without a group reads as "", so without this test all ungrouped radios would count
    // as one group and switch each other off.
    if (!group.empty()) SwitchOffGroup(glass, view, group);
  }
}

}  // namespace

std::string MissingViewError(const std::string& view, const std::vector<std::string>& names) {
  return "no view \"" + view + "\"" + DidYouMean(view, names);
}

bool IsMissingViewError(const std::string& error, const std::string& view) {
  // The name's closing quote is part of the prefix, so an error about "Gain2" does not match the
  // view "Gain". After the prefix there may be nothing or the hint, which has to keep starting
  // with " (" as DidYouMean writes it.
  const std::string bare = MissingViewError(view, {});
  return error.compare(0, bare.size(), bare) == 0 &&
         (error.size() == bare.size() || error.compare(bare.size(), 2, " (") == 0);
}

std::vector<eView*> ViewsOf(const eGlass& glass) {
  std::vector<eView*> views;
  for (zRecord* node = glass.RootView(); node != nullptr;
       node = NextInTree(node, glass.RootView())) {
    // Records that are not views are left out, but the walk still goes through their children, so
    // views nested below them are found.
    if (auto* view = dynamic_cast<eView*>(node)) views.push_back(view);
  }
  return views;
}

std::vector<std::string> ViewNamesOf(const eGlass& glass) {
  std::vector<std::string> names;
  for (const eView* view : ViewsOf(glass)) {
    if (view->Name()[0] != '\0') names.emplace_back(view->Name());
  }
  return names;
}

EditResult TypeText(eGlass& glass, const std::string& view, const std::string& text) {
  EditResult result;
  ScopedWriteLock lock(glass);
  eView* field =
      FindControl(glass, view, "type", {eViewKind::kTextField}, "textfield", &result.error);
  if (field != nullptr) field->SetCString(kText, text.c_str(), kChangeOrdinary);
  return result;
}

EditResult ChooseItem(eGlass& glass, const std::string& view, int32_t index) {
  EditResult result;
  ScopedWriteLock lock(glass);
  eView* popup = FindControl(glass, view, "choose", {eViewKind::kPopup, eViewKind::kCombo},
                             "popup or combo", &result.error);
  if (popup != nullptr) result.error = MenuIndexError(*popup, view, index);
  // ok() also means that popup is not null, since FindControl fills the error whenever it returns
  // null.
  if (result.ok()) popup->SetInt32(kSelection, index, kChangeOrdinary);
  return result;
}

EditResult SlideTo(eGlass& glass, const std::string& view, float value) {
  EditResult result;
  ScopedWriteLock lock(glass);
  eView* slider = FindControl(glass, view, "slide", {eViewKind::kSlider}, "slider", &result.error);
  if (slider != nullptr) slider->SetFloat(kValue, value, kChangeOrdinary);
  return result;
}

EditResult Click(eGlass& glass, const std::string& view) {
  EditResult result;
  ScopedWriteLock lock(glass);
  eView* control = FindControl(glass, view, "click",
                               {eViewKind::kCheckBox, eViewKind::kRadioButton, eViewKind::kButton},
                               "checkbox, radio or button", &result.error);
  if (control != nullptr) {
    Toggle(glass, *control);
    // Read after Toggle, so a handler that changes the command during the click decides what is
    // sent. For a plain button, Toggle does nothing and the command is the click's whole effect.
    result.command = control->AsCString(kCommand, "", nullptr);
  }
  return result;
}

EditResult SetProperty(eGlass& glass, const std::string& view, const std::string& key,
                       const std::string& literal) {
  EditResult result;
  // Both checks of the key come before the lock and the search, so a bad key is reported even when
  // the view does not exist either.
  if (key == kName) {
    result.error = "the property \"name\" cannot be changed";
    return result;
  }
  if (!zRecordText::IsName(key.c_str())) {
    result.error = "KEY \"" + key + "\" is not an XML name";
    return result;
  }
  ScopedWriteLock lock(glass);
  eView* target = FindView(glass, view, &result.error);
  if (target != nullptr) SetLiteral(*target, key.c_str(), literal, kChangeOrdinary);
  return result;
}

}  // namespace ferrule_host
