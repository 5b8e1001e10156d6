#include "view_kind.h"

#include <cstring>

namespace {

struct KindEntry {
  eViewKind kind;
  const char* name;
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
    if (entry.kind == kind) return entry.name;
  }
  return "view";
}

bool ViewKindFromName(const char* name, eViewKind* kind) {
  if (name == nullptr) return false;
  for (const KindEntry& entry : kKinds) {
    if (std::strcmp(entry.name, name) == 0) {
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
