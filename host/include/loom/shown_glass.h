// ShownGlass: the host's hold on a glass on screen (a panel or a dialog) and its view tree.
//
// Show attaches the views and calls AddHandlers; Close, or the destructor, takes the glass
// down in the one order a glass allows: RemoveHandlers, DetachViews, then the views and the
// glass are deleted. Header-only, so that every host and test shares the same sequence.
// Every member runs on the host's UI thread, like the glass calls it makes; it takes the
// glass's write lock only inside AttachViews and DetachViews.
#pragma once

#include <memory>
#include <utility>

#include "loom/glass.h"
#include "loom/view.h"

template <class Glass = eGlass>
class ShownGlass {
 public:
  // Holds nothing.
  // [main-thread]
  ShownGlass() = default;
  // Takes ownership of both, whatever happens; with either of them null nothing is shown
  // and both are deleted at once. `addHandlers` false attaches the views only (for hosts
  // that set a glass up themselves).
  // [main-thread]
  ShownGlass(std::unique_ptr<Glass> glass, std::unique_ptr<eView> views, bool addHandlers = true) {
    Show(std::move(glass), std::move(views), addHandlers);
  }
  // Close().
  // [main-thread]
  ~ShownGlass() { Close(); }
  // Moving hands the shown glass over as it is (nothing is closed or shown again); the
  // source is left empty. Assigning closes what this holder showed first.
  // [main-thread]
  ShownGlass(ShownGlass&& other) noexcept
      : glass_(std::move(other.glass_)), views_(std::move(other.views_)) {}
  ShownGlass& operator=(ShownGlass&& other) noexcept {
    if (this != &other) {
      Close();
      glass_ = std::move(other.glass_);
      views_ = std::move(other.views_);
    }
    return *this;
  }
  ShownGlass(const ShownGlass&) = delete;
  ShownGlass& operator=(const ShownGlass&) = delete;

  // Closes what was shown before, then attaches `views` to `glass` and, unless told not to,
  // calls AddHandlers. Ownership as for the constructor.
  // [main-thread]
  void Show(std::unique_ptr<Glass> glass, std::unique_ptr<eView> views, bool addHandlers = true) {
    Close();
    if (glass == nullptr || views == nullptr) return;
    glass_ = std::move(glass);
    views_ = std::move(views);
    glass_->AttachViews(views_.get());
    if (addHandlers) glass_->AddHandlers();
  }
  // RemoveHandlers, DetachViews, then deletes the views and the glass. Nothing when empty.
  // [main-thread]
  void Close() {
    if (glass_ == nullptr) return;
    glass_->RemoveHandlers();
    glass_->DetachViews();
    views_.reset();
    glass_.reset();
  }

  // The glass, or null when nothing is shown. Owned by this holder.
  // [main-thread]
  Glass* Get() const { return glass_.get(); }
  // As Get(); null when nothing is shown.
  // [main-thread]
  Glass* operator->() const { return glass_.get(); }
  // The glass; only while one is shown.
  // [main-thread]
  Glass& operator*() const { return *glass_; }
  // True while a glass is shown.
  // [main-thread]
  explicit operator bool() const { return glass_ != nullptr; }

 private:
  std::unique_ptr<Glass> glass_;
  std::unique_ptr<eView> views_;
};
