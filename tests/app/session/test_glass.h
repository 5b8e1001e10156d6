// A glass over views built from inline GUI text by the real builder, for the session
// library's tests.
#pragma once

#include <memory>
#include <string>

#include "loom/glass.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/zrecord.h"

// The views of `xml` (a GUI description), or null when it does not parse or build.
std::unique_ptr<eView> BuildViews(ePurse& purse, const std::string& xml);

// A plain glass with the views of `xml` attached, detached again on destruction.
class TestGlass {
 public:
  explicit TestGlass(const std::string& xml);
  ~TestGlass();

  eGlass& Glass() { return glass_; }
  // The view `name`; null when missing.
  eView* View(const char* name) { return glass_.ViewFindByName(name); }

 private:
  eResources resources_{nullptr};
  ePurse purse_{&resources_, nullptr};
  eGlass glass_{purse_};
  std::unique_ptr<eView> views_;
};
