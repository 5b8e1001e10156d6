/*
 * Keeps a table of views by address and one by name, with the names' text copied into an arena.
 * Add enters a view in the first table and, if its name is new and not empty, in the second; Find
 * reads only the second. Memory comes back when the index empties.
 */
#include "view_index.h"

#include <cstring>

#include "loom/view.h"
#include "record_walk.h"

void ViewIndex::Add(eView& view, const zRecord& tree) {
  // Counted once for both tables, and only when one outgrows its first array.
  const auto treeSize = [this, &tree] {
    if (expected_views_ == 0) expected_views_ = CountRecords(tree);
    return expected_views_;
  };
  const auto slot = views_.Insert(&view, ViewTraits::Hash(&view), treeSize);
  if (!slot.second) return;
  slot.first->view = &view;
  const std::string_view name = view.Name();
  if (name.empty()) return;
  const auto named = by_name_.Insert(name, treeSize);
  if (!named.second) return;
  auto* copy = static_cast<char*>(memory_.allocate(name.size() + 1, 1));
  std::memcpy(copy, name.data(), name.size());
  copy[name.size()] = '\0';
  named.first->text = copy;
  named.first->view = &view;
}

void ViewIndex::BoundRuns() {
  by_name_.BoundRuns();
}

void ViewIndex::Remove(eView& view) {
  const ViewEntry* entry = views_.Find(&view);
  if (entry == nullptr) return;
  views_.Remove(entry);
  const NameEntry* named = by_name_.Find(view.Name());
  // With two views named "ok", only the first has the entry, so removing the second must leave it.
  if (named != nullptr && named->view == &view) by_name_.Remove(named);
  if (views_.Size() == 0) Clear();
}

void ViewIndex::Clear() {
  // The tables give their arrays back before the arena goes.
  views_.Reset();
  by_name_.Reset();
  // Makes the next tree be counted anew.
  expected_views_ = 0;
  memory_.release();
}

eView* ViewIndex::Find(std::string_view name, const char** key) const {
  const NameEntry* found = by_name_.Find(name);
  if (found == nullptr) return nullptr;
  *key = found->text;
  return found->view;
}
