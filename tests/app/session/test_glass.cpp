/*
 * Builds a view tree from GUI XML and keeps it attached to a test's glass for as long as the
 * TestGlass lives.
 */
#include "test_glass.h"

#include <gtest/gtest.h>

#include "loom/phoenix.h"
#include "sill/zxml.h"

std::unique_ptr<eView> BuildViews(ePurse& purse, const std::string& xml) {
  zRecord gui;
  if (zXML::ParseText(xml.data(), xml.size(), gui) != zXML::kOk) return nullptr;
  ePhoenix phoenix;
  eView* views = nullptr;
  if (phoenix.NewGUIFromXMLRecord(purse, gui, &views) != ePhoenix::kOk) return nullptr;
  return std::unique_ptr<eView>(views);
}

// BuildViews uses purse_, so purse_ has to be declared before views_.
TestGlass::TestGlass(const std::string& xml) : views_(BuildViews(purse_, xml)) {
  EXPECT_NE(views_, nullptr) << "the test GUI does not build: " << xml;
  glass_.AttachViews(views_.get());
}

TestGlass::~TestGlass() {
  glass_.DetachViews();
}
