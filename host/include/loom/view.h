// eView: a control or a group. A view IS its property record: its properties are the record's
// variables and its child views are the record's children.
//
// Properties: 'valu' (check box, radio button: int32, 1 = on; slider: float), 'text' (text
// field), 'sele' (popup or combo: index of the selected item), 'titl' (label text), "name"
// (the view's name, fixed when the view is built, unique in its tree; renaming a view
// that a glass holds leaves the glass's index stale, and a silent rename may leave its changes
// routed by the old name), 'cmd.' (command a control sends).
//
// Kinds and the GUI description elements they come from:
//   window "window", group "group", box "box" (a titled group), flow "flow" (a row),
//   label "label", check box "checkbox", radio button "radio", text field "textfield",
//   slider "slider", popup "popup", combo "combo", button "button".
//
// Threading: read a view (its properties, flags, links) under its glass's read lock, change
// it under the write lock; a view in no glass is its owner's alone. Tags as in glass.h.
// Ownership: a view tree belongs to whoever built it (the host), never to the glass.
#pragma once

#include <cstdint>

#include "loom/loom_api.h"
#include "sill/zrecord.h"

class eGlass;

enum class eViewKind : uint8_t {
  kWindow,
  kGroup,
  kBox,
  kFlow,
  kLabel,
  kCheckBox,
  kRadioButton,
  kTextField,
  kSlider,
  kPopup,
  kCombo,
  kButton,
};

class LOOM_API eView : public zRecord {
 public:
  // A view of `kind` with the kind's element name as its tag, no properties, in no glass.
  // [thread-safe]
  explicit eView(eViewKind kind);
  // Destroys the child views too; a view still known to a glass leaves its name index first
  // (so the glass's write lock must be held, or the glass's views detached).
  // [main-thread]
  ~eView() override;

  // The kind given at construction.
  // [thread-safe]
  eViewKind Kind() const { return kind_; }
  // The element name of the kind ("checkbox", ...); a static string, never null.
  // [thread-safe]
  const char* KindName() const;
  // The view's "name" property, "" when it has none; the view's own text, valid until the
  // property changes. Read lock.
  // [thread-safe]
  const char* Name() const;

  // Own flags. A ghosted view is drawn disabled, a hidden one is not drawn; both apply to
  // the view's children as well (see IsEffectively...).
  // Sets the own ghosted flag (new views: false). Write lock.
  // [thread-safe]
  void SetGhosted(bool ghosted) { ghosted_ = ghosted; }
  // Sets the own shown flag (new views: true). Write lock.
  // [thread-safe]
  void SetShown(bool shown) { shown_ = shown; }
  // The own ghosted flag. Read lock.
  // [thread-safe]
  bool IsGhosted() const { return ghosted_; }
  // The own shown flag. Read lock.
  // [thread-safe]
  bool IsShown() const { return shown_; }
  // Ghosted as drawn: the view or any parent is ghosted. Read lock.
  // [thread-safe]
  bool IsEffectivelyGhosted() const;
  // Shown as drawn: the view and every parent are shown. Read lock.
  // [thread-safe]
  bool IsEffectivelyShown() const;

  // The parent view, or null for a root, a detached view or a parent that is no view. Not
  // owned. Read lock.
  // [thread-safe]
  eView* Parent() const;
  // Takes the view and its subtree out of its glass (name index; handlers stay bound by
  // name); call before unlinking it from its parent. The record links are not touched, and
  // a view in no glass is left as it is. Write lock.
  // [main-thread]
  void DetachView();
  // Asks the host to lay the view out again. Counted, so a host or test can see it. Write
  // lock.
  // [thread-safe]
  void ForceReLayout(int32_t width, int32_t height);
  // How often ForceReLayout was called. Read lock.
  // [thread-safe]
  int32_t LayoutCount() const { return layout_count_; }

  // "ePopup_XI" on a popup or combo: 0 and the interface through `out`, owned by the view
  // (balance it with Release). Any other or a null name, any other kind: non-zero and *out
  // null (nothing when `out` is null). Read lock.
  // [thread-safe]
  virtual long QueryInterface(const char* name, void** out);
  // Uses begun by QueryInterface and not yet released (0 for a view without interfaces), so
  // a host or test can check that every use is balanced.
  // [thread-safe]
  virtual int32_t InterfaceUses() const;

  // The glass whose name index holds the view, or null. Not owned. Read lock.
  // [thread-safe]
  eGlass* Glass() const { return glass_; }

 protected:
  // Hands an ordinary change of property `key` to the glass's handler of this view, if any
  // (glass.h). Runs on the changing thread, under the lock the changer holds.
  void VariableChanged(const char* key) override;

 private:
  friend class eGlass;
  eViewKind kind_;
  bool ghosted_ = false;
  bool shown_ = true;
  int32_t layout_count_ = 0;
  eGlass* glass_ = nullptr;
};
