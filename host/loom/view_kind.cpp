/*
 * Maps view kinds to element names and back through one constant table. It also tells which kinds
 * hold a menu or are changed by a user. The table stands in enum order, checked at compile time,
 * so a kind indexes it directly, while a name is searched for from the front.
 */
#include "view_kind.h"

#include <cstddef>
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

constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// The table lists the kinds in their order, so that a kind's entry is found by its value.
constexpr bool InKindOrder() {
  for (size_t i = 0; i < kKindCount; ++i) {
    if (static_cast<size_t>(kKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(InKindOrder(), "kKinds must list the kinds in the order of eViewKind");

}  // namespace

const char* ViewKindName(eViewKind kind) {
  const size_t at = static_cast<size_t>(kind);
  // A value past the table, such as a kind added to the end of the enum but not here, gives
  // "view", which ViewKindFromName does not accept back.
  return at < kKindCount ? kKinds[at].name.data() : "view";
}

// Case counts: "Window" finds nothing. `*kind` is written only on a match.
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
    // A new kind lands here until it is listed above.
    default:
      return false;
  }
}
