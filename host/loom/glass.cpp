#include "loom/glass.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "handler_event_filter.h"
#include "handler_name_filter.h"
#include "loom/dialog_glass.h"
#include "name_map.h"
#include "no_handler_memo.h"
#include "record_as_view.h"
#include "record_walk.h"
#include "view_index.h"
#include "view_lock.h"
#include "view_lookup_cache.h"

namespace {

std::atomic<int32_t> next_sash_id{1};

// Calls `visit` on every view of the record tree below and including `root`, without
// recursion. `visit` must not relink records.
template <typename Visit>
void ForEachView(eView* root, Visit&& visit) {
  ForEachRecord<zRecord>(root, [&visit](zRecord& node) {
    if (eView* view = RecordAsView(&node)) visit(*view);
  });
}

// True for the "name" property's key; the first letter tells most keys apart without a call.
bool IsNameKey(const char* key) {
  return key[0] == 'n' && std::strcmp(key, "name") == 0;
}

struct Handler {
  // Shared so that a router that unbinds itself from inside Route lives until it returns.
  std::shared_ptr<zObserverRouterBase> router;
  uint32_t event;
};

}  // namespace

struct eGlass::Inner {
  ViewLock lock;
  // Every view that points back at this glass, named or not, wherever it is linked now.
  ViewIndex views;
  // Changes (under the write lock) whenever a view enters or leaves the index.
  uint64_t index_generation = 1;
  ViewLookupCache lookups;
  // Guards handlers only: handlers are bound outside the view lock.
  std::mutex handlers_mutex;
  NameMap<Handler> handlers;
  HandlerNameFilter handler_names;    // in step with handlers
  HandlerEventFilter handler_events;  // the property each handler watches, in step with handlers
  // Changes whenever the answer "this view has no handler" may: a view enters or leaves the
  // index, a handler is bound or unbound, a view is renamed by an ordinary set.
  std::atomic<uint64_t> routing_generation{1};
  NoHandlerMemo no_handler;  // under the write lock: only DispatchChange uses it

  void RoutingChanged() { routing_generation.fetch_add(1, std::memory_order_acq_rel); }
  // A lookup that the cache did not answer: the index, remembered when found. Out of line,
  // so that a hit in ViewFindByName saves no registers for it.
  [[gnu::noinline]] eView* FindInIndex(const char* name, uint64_t generation);
  // DispatchChange past its first look: a rename is noted, and the view's handler, if any, is
  // found by name and called. Out of line, so that the changes that end at the first look save
  // no registers for it.
  [[gnu::noinline]] void DispatchChange(eView& view, const char* key);
};

eView* eGlass::Inner::FindInIndex(const char* name, uint64_t generation) {
  const char* key = nullptr;
  eView* found = views.Find(name, &key);
  if (found != nullptr) lookups.Remember(name, key, found, generation);
  return found;
}

eGlass::eGlass(ePurse& purse) : purse_(purse), sash_id_(next_sash_id++), inner_(new Inner) {}

eGlass::~eGlass() {
  inner_->views.ForEachView([](eView& view) { view.glass_ = nullptr; });
  delete inner_;
}

void eGlass::AddHandlers() {}

void eGlass::RemoveHandlers() {
  NameMap<Handler> unbound;
  {
    std::lock_guard<std::mutex> hold(inner_->handlers_mutex);
    unbound.swap(inner_->handlers);
    inner_->handler_names.Clear();
    inner_->handler_events.Clear();
    inner_->RoutingChanged();
  }
  // The routers go here, outside the mutex, in case a destructor calls back into the glass.
}

bool eGlass::HandleCommand(const char*) {
  return false;
}

void eGlass::WindowModalCustom_Response(int32_t, const zRecord&) {}

eView* eGlass::ViewFindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  const uint64_t generation = inner_->index_generation;
  if (eView* cached = inner_->lookups.Find(name, generation)) return cached;
  return inner_->FindInIndex(name, generation);
}

long eGlass::AddViewHandler(zObserverRouterBase* router, const char* viewName, uint32_t event) {
  std::shared_ptr<zObserverRouterBase> owned(router);
  if (owned == nullptr || viewName == nullptr || *viewName == '\0') return -1;
  Handler handler{std::move(owned), event};
  {
    std::lock_guard<std::mutex> hold(inner_->handlers_mutex);
    auto bound = inner_->handlers.try_emplace(NameKey(viewName));
    if (bound.second) {
      inner_->handler_names.Add(viewName);
    } else {
      inner_->handler_events.Remove(zKey(bound.first->second.event).Name());
    }
    inner_->handler_events.Add(zKey(event).Name());
    std::swap(bound.first->second, handler);
    inner_->RoutingChanged();
  }
  return 0;  // an earlier router of that view goes with `handler`, outside the mutex
}

void eGlass::RemoveViewHandler(const char* viewName) {
  if (viewName == nullptr) return;
  Handler unbound;
  {
    std::lock_guard<std::mutex> hold(inner_->handlers_mutex);
    auto found = inner_->handlers.find(NameKey::Borrowed(viewName));
    if (found == inner_->handlers.end()) return;
    unbound = std::move(found->second);
    inner_->handlers.erase(found);
    inner_->handler_names.Remove(viewName);
    inner_->handler_events.Remove(zKey(unbound.event).Name());
    inner_->RoutingChanged();
  }
}

size_t eGlass::HandlerCount() const {
  std::lock_guard<std::mutex> hold(inner_->handlers_mutex);
  return inner_->handlers.size();
}

long eGlass::WindowModalCustom_Request(int32_t requestId, const char* kind, const char* name,
                                       eDialogGlass* dialog, const zRecord* gui) {
  std::unique_ptr<eDialogGlass> owned(dialog);
  eModalHost* host = purse_.ModalHost();
  if (owned == nullptr || gui == nullptr || host == nullptr) return -1;
  return host->RunModal(*this, requestId, kind, name, owned.release(), *gui);
}

void eGlass::AttachViews(eView* root) {
  LockWrite();
  if (root_ != nullptr) UnindexTree(root_);
  root_ = root;
  if (root != nullptr) IndexTree(root);
  UnlockWrite();
}

eView* eGlass::DetachViews() {
  LockWrite();
  eView* root = root_;
  if (root != nullptr) UnindexTree(root);
  UnlockWrite();
  return root;
}

void eGlass::IndexTree(eView* root) {
  ++inner_->index_generation;
  inner_->RoutingChanged();
  ForEachView(root, [this, root](eView& view) {
    view.glass_ = this;
    inner_->views.Add(view, *root);
  });
  inner_->views.BoundRuns();
}

void eGlass::UnindexTree(eView* root) {
  ++inner_->index_generation;
  inner_->RoutingChanged();
  if (root == root_) {
    // The whole tree goes: every view leaves at once, without a lookup per view.
    inner_->views.ForEachView([](eView& view) { view.glass_ = nullptr; });
    inner_->views.Clear();
    root_ = nullptr;
    return;
  }
  ForEachView(root, [this](eView& view) {
    if (view.glass_ != this) return;
    view.glass_ = nullptr;
    inner_->views.Remove(view);
    if (root_ == &view) root_ = nullptr;
  });
}

void eGlass::DispatchChange(eView& view, const char* key) {
  // Most changes are of a property that no handler watches ('valu') and that is not the name:
  // nothing to note and no view to look at.
  if (key[0] != 'n' && !inner_->handler_events.MayHave(key)) return;
  inner_->DispatchChange(view, key);
}

void eGlass::Inner::DispatchChange(eView& view, const char* key) {
  if (IsNameKey(key)) RoutingChanged();  // renamed
  if (!handler_events.MayHave(key)) return;
  const uint64_t generation = routing_generation.load(std::memory_order_acquire);
  if (no_handler.Holds(&view, generation)) return;  // the common case: no name read
  const char* name = view.Name();
  if (!handler_names.MayHave(name)) {  // no lock either
    no_handler.Remember(&view, generation);
    return;
  }
  std::shared_ptr<zObserverRouterBase> router;
  uint32_t event = 0;
  {
    std::lock_guard<std::mutex> hold(handlers_mutex);
    auto found = handlers.find(NameKey::Borrowed(name));
    if (found == handlers.end()) {  // a name that shares a filter bucket
      no_handler.Remember(&view, generation);
      return;
    }
    event = found->second.event;
    if (std::strcmp(zKey(event).Name(), key) != 0) return;
    router = found->second.router;
  }
  zRecord changed;
  changed.CopyVariable(view, key, kChangeSilent);
  router->Route(&view, event, &changed);
}

void eGlass::LockRead() {
  inner_->lock.LockRead();
}

void eGlass::UnlockRead() {
  inner_->lock.UnlockRead();
}

void eGlass::LockWrite() {
  inner_->lock.LockWrite();
}

void eGlass::UnlockWrite() {
  inner_->lock.UnlockWrite();
}

int32_t eGlass::LockWaitCount() const {
  return inner_->lock.WaitCount();
}
