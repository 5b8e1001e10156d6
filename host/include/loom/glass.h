// eGlass: a window (a panel or a dialog) over a tree of views.
//
// Locks. A reader/writer lock guards the views. The write lock is re-entrant on its holder's
// thread, and the holder may also take the read lock (kept as a plain read lock when it is
// released after the write lock). Read locks may nest. Taking the write lock while holding
// only a read lock deadlocks: don't. A waiting writer goes before new readers (a thread that
// already holds a read lock may still nest one), so a reader in a loop cannot starve it.
// UnlockWrite by a thread that does not hold the write lock, and UnlockRead without a read lock, do
// nothing. glass_locks.h holds them for a scope.
//
// Views. The host builds the view tree (ePhoenix) and attaches it (AttachViews); the glass
// indexes the views by name and dispatches their changes to view handlers. The glass does not
// own the views: the host destroys them after DetachViews.
//
// Handlers. AddViewHandler watches one property of one named view: after each ordinary
// (kChangeOrdinary) set of that property - whether or not the value differed - the router is
// called on the changing thread with (view, event, record holding the new value). Silent sets
// call nothing. The glass owns the routers handed to it. Handlers have a mutex of their own:
// binding and unbinding need no view lock.
//
// Threads. [main-thread]: the host's UI thread only, where the host builds, shows and closes
// glasses and routes commands. [thread-safe]: any thread; a lock that the member's comment
// names must still be held.
#pragma once

#include <cstddef>
#include <cstdint>

#include "loom/loom_api.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/observer_router.h"
#include "sill/zrecord.h"

class eDialogGlass;

class LOOM_API eGlass {
 public:
  // `purse` is the host's and must outlive the glass.
  explicit eGlass(ePurse& purse);
  eGlass(const eGlass&) = delete;
  eGlass& operator=(const eGlass&) = delete;

  // --- virtual operations, in slot order -----------------------------------------------
  // Slot 1. Deletes the routers; detaches (does not delete) the views still attached.
  // [main-thread]
  virtual ~eGlass();
  // Slot 2. Called by the host once the views are attached. The base does nothing.
  // [main-thread]
  virtual void AddHandlers();
  // Slot 3. Called by the host before the views go. The base unbinds (and deletes) every
  // router.
  // [main-thread]
  virtual void RemoveHandlers();
  // Slot 4. A command from a control (`command` is the host's, null-terminated); true when
  // handled. The base handles none. Called without a view lock held.
  // [main-thread]
  virtual bool HandleCommand(const char* command);
  // Slot 5. The answer to WindowModalCustom_Request; `result` is the host's, valid for the
  // call only. Called without a view lock held. The base does nothing.
  // [main-thread]
  virtual void WindowModalCustom_Response(int32_t requestId, const zRecord& result);

  // --- locks ---------------------------------------------------------------------------
  // Balance every Lock with its Unlock on the same thread (rules under Locks above).
  // Takes the read lock; waits while another thread writes or waits to write, unless this
  // thread holds a read lock or the write lock already.
  // [thread-safe]
  void LockRead();
  // Gives back one read lock of this thread; nothing without one.
  // [thread-safe]
  void UnlockRead();
  // Takes the write lock; waits for the readers and any other writer. Re-entrant.
  // [thread-safe]
  void LockWrite();
  // Gives back one level of this thread's write lock; nothing when it holds none.
  // [thread-safe]
  void UnlockWrite();

  // --- views ---------------------------------------------------------------------------
  // The attached view of that name, or null (also for a null name). Owned by the host.
  // Constant time. The caller holds the read or the write lock.
  // [thread-safe]
  eView* ViewFindByName(const char* name) const;
  // Binds `router` to changes of `event` ('sele', 'text', ...) of the view `viewName`; the
  // view need not exist yet. Replaces (and deletes) an earlier router of that view. Takes
  // ownership of `router` whatever happens. 0, or non-zero for a null router or name.
  // Takes the handlers' mutex; no view lock needed.
  // [thread-safe]
  long AddViewHandler(zObserverRouterBase* router, const char* viewName, uint32_t event);
  // Unbinds and deletes the router of `viewName`; no-op when there is none or for null.
  // Takes the handlers' mutex; no view lock needed.
  // [thread-safe]
  void RemoveViewHandler(const char* viewName);

  // --- window --------------------------------------------------------------------------
  // Asks the host to close the window; the host acts once the current call returns.
  // [main-thread]
  void TriggerCloseWindow() { close_triggered_ = true; }
  // True once TriggerCloseWindow was called.
  // [main-thread]
  bool CloseTriggered() const { return close_triggered_; }
  // The host context given at construction.
  // [thread-safe]
  ePurse& Purse() const { return purse_; }
  // A process-unique id of this glass, given at construction.
  // [thread-safe]
  int32_t SashObserverID() const { return sash_id_; }
  // Hands `dialog` (ownership included, whatever the status) and the GUI record to the
  // purse's modal host (eModalHost::RunModal). Non-zero when there is no modal host, a null
  // dialog or record, or the host failed. `gui` stays the caller's and may be deleted as
  // soon as this returns.
  // [main-thread]
  long WindowModalCustom_Request(int32_t requestId, const char* kind, const char* name,
                                 eDialogGlass* dialog, const zRecord* gui);

  // --- host side -----------------------------------------------------------------------
  // Attaches a view tree (not owned; null detaches only) and indexes its named views.
  // Replaces an earlier tree, which is detached. Takes the write lock. The tree must not
  // belong to another glass, and views linked into it later are not indexed.
  // [main-thread]
  void AttachViews(eView* root);
  // Detaches the tree and hands it back, still the host's (null when none); every view leaves
  // the index, also one unlinked from the tree without DetachView. Takes the write lock.
  // [main-thread]
  eView* DetachViews();
  // The attached tree, or null. Owned by the host. The caller holds a view lock, or is the
  // thread that attaches and detaches.
  // [thread-safe]
  eView* RootView() const { return root_; }
  // Number of routers bound (for hosts and tests). Takes the handlers' mutex.
  // [thread-safe]
  size_t HandlerCount() const;
  // Number of threads waiting in LockRead or LockWrite (for hosts and tests).
  // [thread-safe]
  int32_t LockWaitCount() const;

 private:
  friend class eView;
  // The lock, the name index and the handlers, kept out of this header (glass.cpp) so that
  // the layout holds no standard-library type. Owned.
  struct Inner;

  void IndexTree(eView* root);
  void UnindexTree(eView* root);
  void DispatchChange(eView& view, const char* key);

  ePurse& purse_;
  int32_t sash_id_;
  bool close_triggered_ = false;
  eView* root_ = nullptr;
  Inner* inner_;
};
