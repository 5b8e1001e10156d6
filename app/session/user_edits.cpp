#include "app/session/user_edits.h"

#include <initializer_list>

#include "app/session/property_literal.h"
#include "loom/glass_locks.h"
#include "loom/view.h"
#include "sill/fourcc.h"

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
  if (view == nullptr) *error = MissingViewError(name);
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
  for (; node != root; node = node->ParentRecord()) {
    if (node->NextSibling() != nullptr) return node->NextSibling();
  }
  return nullptr;
}

// Every other radio button of the glass in `group` that is on is switched off. The caller
// holds the write lock.
void SwitchOffGroup(eGlass& glass, const eView& clicked, const std::string& group) {
  for (zRecord* node = glass.RootView(); node != nullptr;
       node = NextInTree(node, glass.RootView())) {
    auto* radio = dynamic_cast<eView*>(node);
    if (radio != nullptr && radio != &clicked && radio->Kind() == eViewKind::kRadioButton &&
        group == radio->AsCString(kGroup, "", nullptr) && radio->AsInt32(kValue, 0) != 0) {
      radio->SetInt32(kValue, 0, kChangeOrdinary);
    }
  }
}

void Toggle(eGlass& glass, eView& view) {
  if (view.Kind() == eViewKind::kCheckBox) {
    view.SetInt32(kValue, view.AsInt32(kValue, 0) == 1 ? 0 : 1, kChangeOrdinary);
  } else if (view.Kind() == eViewKind::kRadioButton) {
    view.SetInt32(kValue, 1, kChangeOrdinary);
    const std::string group = view.AsCString(kGroup, "", nullptr);
    if (!group.empty()) SwitchOffGroup(glass, view, group);
  }
}

}  // namespace

std::string MissingViewError(const std::string& view) {
  return "no view \"" + view + "\"";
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
  if (popup != nullptr) popup->SetInt32(kSelection, index, kChangeOrdinary);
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
    result.command = control->AsCString(kCommand, "", nullptr);
  }
  return result;
}

EditResult SetProperty(eGlass& glass, const std::string& view, const std::string& key,
                       const std::string& literal) {
  EditResult result;
  if (key == kName) {
    result.error = "the property \"name\" cannot be changed";
    return result;
  }
  ScopedWriteLock lock(glass);
  eView* target = FindView(glass, view, &result.error);
  if (target != nullptr) SetLiteral(*target, key.c_str(), literal, kChangeOrdinary);
  return result;
}

}  // namespace ferrule_host
