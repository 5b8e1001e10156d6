// Test helpers: view trees from GUI XML text, attached to a glass.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

// The builder's status for `xml`; the tree (or null) in `*view`.
inline long BuildFromText(const char* xml, std::unique_ptr<eView>* view) {
  zRecord gui;
  if (zXML::ParseText(xml, std::strlen(xml), gui) != zXML::kOk) return -100;
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eView* built = nullptr;
  const long status = ePhoenix().NewGUIFromXMLRecord(purse, gui, &built);
  view->reset(built);
  return status;
}

// A glass over a view tree built from XML text. The tree is deleted after the glass.
class GlassWithViews {
 public:
  explicit GlassWithViews(const char* xml) : resources_(nullptr), purse_(&resources_, nullptr) {
    if (BuildFromText(xml, &views_) != ePhoenix::kOk) ADD_FAILURE() << "does not build: " << xml;
    glass_ = std::make_unique<eGlass>(purse_);
    glass_->AttachViews(views_.get());
  }
  eGlass& glass() { return *glass_; }
  eView* Find(const char* name) { return glass_->ViewFindByName(name); }
  eView* root() { return views_.get(); }
  // Gives up the tree (for tests that destroy it themselves).
  eView* ReleaseViews() { return views_.release(); }

 private:
  eResources resources_;
  ePurse purse_;
  std::unique_ptr<eView> views_;
  std::unique_ptr<eGlass> glass_;
};
