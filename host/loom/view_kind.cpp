#include "view_kind.h"

#include <string_view>

namespace {

struct KindEntry {
  eViewKind kind;
  std::string_view name;  // a literal, so data() ends in a NUL; the length spares most compares
};

constexpr KindEntry kKinds[] = {
    {eViewKind::kWindow, "window"},     {eViewKind::kGroup, "group"},
    {eViewKind::kBox, "box"},           {eViewKind::kFlow, "flow"},
    {eViewKind::kLabel, "label"},       {eViewKind::kCheckBox, "checkbox"},
    {eViewKind::kRadioButton, "radio"}, {eViewKind::kTextField, "textfield"},
    {eViewKind::kSlider, "slider"},     {eViewKind::kPopup, "popup"},
    {eViewKind::kCombo, "combo"},       {eViewKind::kButton, "button"},
};

}  // namespace

const char* ViewKindName(eViewKind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry.name.data();
  }
  return "view";
}

bool ViewKindFromName(const char* name, eViewKind* kind) {
  if (name == nullptr) return false;
  const std::string_view wanted(name);
  for (const KindEntry& entry : kKinds) {
    if (entry.name == wanted) {
      *kind = entry.kind;
      return true;
    }
  }
  return false;
}

bool ViewKindHasMenu(eViewKind kind) {
  return kind == eViewKind::kPopup || kind == eViewKind::kCombo;
}

bool ViewKindIsControl(eViewKind kind) {
  switch (kind) {
    case eViewKind::kCheckBox:
    case eViewKind::kRadioButton:
    case eViewKind::kTextField:
    case eViewKind::kSlider:
    case eViewKind::kPopup:
    case eViewKind::kCombo:
      return true;
    default:
      return false;
  }
}
