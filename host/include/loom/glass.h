// eGlass: a window (a panel or a dialog) over a tree of views.
//
// Locks. A reader/writer lock guards the views. The write lock is re-entrant on its holder's
// thread, and the holder may also take the read lock (kept as a plain read lock when it is
// released after the write lock). Read locks may nest. Taking the write lock while holding
// only a read lock deadlocks: don't. A waiting writer goes before new readers (a thread that
// already holds a read lock may still nest one), so a reader in a loop cannot starve it.
// UnlockWrite by a thread that does not hold the write lock, and UnlockRead without a read lock, do
// nothing.
//
// Views. The host builds the view tree (ePhoenix) and attaches it (AttachViews); the glass
// indexes the views by name and dispatches their changes to view handlers. The glass does not
// own the views: the host destroys them after DetachViews.
//
// Handlers. AddViewHandler watches one property of one named view: after each ordinary
// (kChangeOrdinary) set of that property - whether or not the value differed - the router is
// called on the changing thread with (view, event, record holding the new value). Silent sets
// call nothing. The glass owns the routers handed to it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "loom/loom_api.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/observer_router.h"
#include "sill/zrecord.h"

class eDialogGlass;

class LOOM_API eGlass {
 public:
  explicit eGlass(ePurse& purse);
  eGlass(const eGlass&) = delete;
  eGlass& operator=(const eGlass&) = delete;

  // --- virtual operations, in slot order -----------------------------------------------
  // Slot 1. Deletes the routers; detaches (does not delete) the views.
  virtual ~eGlass();
  // Slot 2. Called by the host once the views are attached. The base does nothing.
  virtual void AddHandlers();
  // Slot 3. Called by the host before the views go. The base unbinds every handler.
  virtual void RemoveHandlers();
  // Slot 4. A command from a control; true when handled. The base handles none.
  virtual bool HandleCommand(const char* command);
  // Slot 5. The answer to WindowModalCustom_Request. The base does nothing.
  virtual void WindowModalCustom_Response(int32_t requestId, const zRecord& result);

  // --- locks ---------------------------------------------------------------------------
  void LockRead();
  void UnlockRead();
  void LockWrite();
  void UnlockWrite();

  // --- views ---------------------------------------------------------------------------
  // The attached view of that name, or null. Constant time. Caller holds a lock.
  eView* ViewFindByName(const char* name) const;
  // Binds `router` to changes of `event` ('sele', 'text', ...) of the view `viewName`; the
  // view need not exist yet. Replaces (and deletes) an earlier router of that view. Takes
  // ownership of `router` whatever happens. 0, or non-zero for a null router or name.
  long AddViewHandler(zObserverRouterBase* router, const char* viewName, uint32_t event);
  // Unbinds and deletes the router of `viewName`; no-op when there is none.
  void RemoveViewHandler(const char* viewName);

  // --- window --------------------------------------------------------------------------
  // Asks the host to close the window; the host acts once the current call returns.
  void TriggerCloseWindow() { close_triggered_ = true; }
  bool CloseTriggered() const { return close_triggered_; }
  ePurse& Purse() const { return purse_; }
  // A process-unique id of this glass, given at construction.
  int32_t SashObserverID() const { return sash_id_; }
  // Hands `dialog` (ownership included, whatever the status) and the GUI record to the
  // purse's modal host (eModalHost::RunModal). Non-zero when there is no modal host or it
  // failed. `gui` may be deleted as soon as this returns.
  long WindowModalCustom_Request(int32_t requestId, const char* kind, const char* name,
                                 eDialogGlass* dialog, const zRecord* gui);

  // --- host side -----------------------------------------------------------------------
  // Attaches a view tree (not owned) and indexes its named views. Replaces an earlier tree,
  // which is detached. Takes the write lock. The tree must not belong to another glass, and
  // views linked into it later are not indexed.
  void AttachViews(eView* root);
  // Detaches the tree and hands it back (null when none). Takes the write lock.
  eView* DetachViews();
  eView* RootView() const { return root_; }
  // Number of routers bound (for hosts and tests).
  size_t HandlerCount() const;
  // Number of threads waiting in LockRead or LockWrite (for hosts and tests).
  int32_t LockWaitCount() const;

 private:
  friend class eView;
  struct Handler {
    // Shared so that a router that unbinds itself from inside Route lives until it returns.
    std::shared_ptr<zObserverRouterBase> router;
    uint32_t event;
  };
  // A view name as the key of a name map: the stored key owns its text, a key made for a
  // lookup borrows the caller's, so finding a name copies nothing.
  class NameKey {
   public:
    explicit NameKey(std::string_view name) : NameKey(name, true) {}  // owned
    static NameKey Borrowed(std::string_view name) { return NameKey(name, false); }
    NameKey(const NameKey& other) : NameKey(other.text_, other.owned_) {}
    NameKey(NameKey&& other) noexcept;
    NameKey& operator=(const NameKey&) = delete;
    std::string_view Text() const { return text_; }
    bool operator==(const NameKey& other) const { return text_ == other.text_; }
    struct Hash {
      size_t operator()(const NameKey& key) const {
        return std::hash<std::string_view>{}(key.text_);
      }
    };

   private:
    NameKey(std::string_view name, bool owned);
    std::string storage_;  // the text of an owned key
    bool owned_;
    std::string_view text_;
  };
  template <typename Value>
  using NameMap = std::unordered_map<NameKey, Value, NameKey::Hash>;

  void IndexTree(eView* root);
  void UnindexTree(eView* root);
  void DispatchChange(eView& view, const char* key);

  ePurse& purse_;
  int32_t sash_id_;
  bool close_triggered_ = false;
  eView* root_ = nullptr;
  NameMap<eView*> by_name_;
  // Every view that points back at this glass, named or not, wherever it is linked now.
  std::unordered_set<eView*> views_;
  // Guards handlers_ only: handlers are bound outside the view lock.
  mutable std::mutex handlers_mutex_;
  NameMap<Handler> handlers_;

  mutable std::mutex lock_mutex_;
  std::condition_variable lock_cv_;
  int32_t readers_ = 0;
  int32_t waiting_ = 0;
  std::thread::id writer_;
  int32_t write_depth_ = 0;
  int32_t writer_reads_ = 0;     // read locks the writer took inside its write lock
  int32_t writers_waiting_ = 0;  // new readers wait behind them, so readers cannot starve them
};
