#include "loom/glass.h"

#include <atomic>
#include <cstring>
#include <tuple>
#include <utility>

#include "loom/dialog_glass.h"

namespace {

std::atomic<int32_t> next_sash_id{1};

// Calls `visit` on every view of the record tree below and including `root`, without
// recursion. `visit` must not relink records.
template <typename Visit>
void ForEachView(eView* root, Visit&& visit) {
  zRecord* node = root;
  while (node != nullptr) {
    if (auto* view = dynamic_cast<eView*>(node)) visit(*view);
    if (node->FirstChild() != nullptr) {
      node = node->FirstChild();
      continue;
    }
    while (node != root && node->NextSibling() == nullptr) node = node->ParentRecord();
    node = node == root ? nullptr : node->NextSibling();
  }
}

}  // namespace

eGlass::NameKey::NameKey(std::string_view name, bool owned)
    : storage_(owned ? name : std::string_view()),
      owned_(owned),
      text_(owned ? std::string_view(storage_) : name) {}

// An owned key points at its own storage, which a move may leave in place (a short name
// lives inside the string): the text is pointed at the new storage again.
eGlass::NameKey::NameKey(NameKey&& other) noexcept
    : storage_(std::move(other.storage_)), owned_(other.owned_), text_(other.text_) {
  if (owned_) text_ = storage_;
}

eGlass::eGlass(ePurse& purse) : purse_(purse), sash_id_(next_sash_id++) {}

eGlass::~eGlass() {
  for (eView* view : views_) view->glass_ = nullptr;
}

void eGlass::AddHandlers() {}

void eGlass::RemoveHandlers() {
  NameMap<Handler> unbound;
  {
    std::lock_guard<std::mutex> hold(handlers_mutex_);
    unbound.swap(handlers_);
  }
  // The routers go here, outside the mutex, in case a destructor calls back into the glass.
}

bool eGlass::HandleCommand(const char*) {
  return false;
}

void eGlass::WindowModalCustom_Response(int32_t, const zRecord&) {}

eView* eGlass::ViewFindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  auto found = by_name_.find(NameKey::Borrowed(name));
  return found == by_name_.end() ? nullptr : found->second;
}

long eGlass::AddViewHandler(zObserverRouterBase* router, const char* viewName, uint32_t event) {
  std::shared_ptr<zObserverRouterBase> owned(router);
  if (owned == nullptr || viewName == nullptr || *viewName == '\0') return -1;
  Handler handler{std::move(owned), event};
  {
    std::lock_guard<std::mutex> hold(handlers_mutex_);
    std::swap(handlers_[NameKey(viewName)], handler);
  }
  return 0;  // an earlier router of that view goes with `handler`, outside the mutex
}

void eGlass::RemoveViewHandler(const char* viewName) {
  if (viewName == nullptr) return;
  Handler unbound;
  {
    std::lock_guard<std::mutex> hold(handlers_mutex_);
    auto found = handlers_.find(NameKey::Borrowed(viewName));
    if (found == handlers_.end()) return;
    unbound = std::move(found->second);
    handlers_.erase(found);
  }
}

size_t eGlass::HandlerCount() const {
  std::lock_guard<std::mutex> hold(handlers_mutex_);
  return handlers_.size();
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
  ForEachView(root, [this](eView& view) {
    view.glass_ = this;
    views_.insert(&view);
    const char* name = view.Name();
    if (*name != '\0')
      by_name_.emplace(std::piecewise_construct, std::forward_as_tuple(name),
                       std::forward_as_tuple(&view));
  });
}

void eGlass::UnindexTree(eView* root) {
  ForEachView(root, [this](eView& view) {
    if (view.glass_ != this) return;
    view.glass_ = nullptr;
    views_.erase(&view);
    auto found = by_name_.find(NameKey::Borrowed(view.Name()));
    if (found != by_name_.end() && found->second == &view) by_name_.erase(found);
    if (root_ == &view) root_ = nullptr;
  });
}

void eGlass::DispatchChange(eView& view, const char* key) {
  std::shared_ptr<zObserverRouterBase> router;
  uint32_t event = 0;
  {
    std::lock_guard<std::mutex> hold(handlers_mutex_);
    auto found = handlers_.find(NameKey::Borrowed(view.Name()));
    if (found == handlers_.end()) return;
    event = found->second.event;
    if (std::strcmp(zKey(event).Name(), key) != 0) return;
    router = found->second.router;
  }
  zRecord changed;
  changed.CopyVariable(view, key, kChangeSilent);
  router->Route(&view, event, &changed);
}
