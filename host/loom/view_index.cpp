#include "view_index.h"

#include <cstring>

#include "loom/view.h"

ViewIndex::ViewIndex() {
  tables_.emplace(&memory_);
}

void ViewIndex::Add(eView& view) {
  if (!tables_->views.insert(&view).second) return;
  const std::string_view name = view.Name();
  if (name.empty()) return;
  // Copied before the one lookup: a name met twice (which a built tree never has) leaves an
  // unused copy in the arena.
  auto* copy = static_cast<char*>(memory_.allocate(name.size() + 1, 1));
  std::memcpy(copy, name.data(), name.size());
  copy[name.size()] = '\0';
  tables_->by_name.emplace(std::string_view(copy, name.size()), &view);
}

void ViewIndex::Remove(eView& view) {
  if (tables_->views.erase(&view) == 0) return;
  auto found = tables_->by_name.find(view.Name());
  if (found != tables_->by_name.end() && found->second == &view) tables_->by_name.erase(found);
  if (tables_->views.empty()) Clear();
}

void ViewIndex::Clear() {
  // The tables go before the arena that holds them.
  tables_.reset();
  memory_.release();
  tables_.emplace(&memory_);
}

eView* ViewIndex::Find(std::string_view name, const char** key) const {
  auto found = tables_->by_name.find(name);
  if (found == tables_->by_name.end()) return nullptr;
  *key = found->first.data();
  return found->second;
}
