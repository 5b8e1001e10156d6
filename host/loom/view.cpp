/*
 * Gives a view its kind's tag, answers questions about it by walking up its parents, and passes
 * its variable changes and its own destruction on to the glass it points back at, if any.
 */
#include "loom/view.h"

#include "loom/glass.h"
#include "record_as_view.h"
#include "sill/unknown.h"
#include "view_kind.h"
#include "view_name_key.h"

eView::eView(eViewKind kind) : kind_(kind) {
  SetTag(ViewKindName(kind));
}

eView::~eView() {
  DetachView();
}

const char* eView::KindName() const {
  return ViewKindName(kind_);
}

const char* eView::Name() const {
  return AsCString(kViewNameKey, "", nullptr);
}

bool eView::IsEffectivelyGhosted() const {
  for (const eView* view = this; view != nullptr; view = view->Parent()) {
    if (view->ghosted_) return true;
  }
  return false;
}

bool eView::IsEffectivelyShown() const {
  for (const eView* view = this; view != nullptr; view = view->Parent()) {
    if (!view->shown_) return false;
  }
  return true;
}

// Null at the root and also below a record that is not a view, so the walks up the parents end
// there too.
eView* eView::Parent() const {
  return RecordAsView(ParentRecord());
}

void eView::DetachView() {
  if (glass_ != nullptr) glass_->UnindexTree(this);
}

void eView::ForceReLayout(int32_t, int32_t) {
  ++layout_count_;
}

long eView::QueryInterface(const char*, void** out) {
  if (out != nullptr) *out = nullptr;
  return kXNoInterface;
}

int32_t eView::InterfaceUses() const {
  return 0;
}

void eView::VariableChanged(const char* key) {
  if (glass_ != nullptr) glass_->DispatchChange(*this, key);
}
