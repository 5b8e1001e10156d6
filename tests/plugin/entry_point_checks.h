// The plug-in object's contract, checked by the validator's own object checks
// (app/validate/object_checks.h) through each way a host reaches the library; each test
// binary instantiates the suite ObjectContract with its way (linked in, dlopen, LoadLibrary).
// The suite adds only what the validator must not try: null arguments, which would crash it
// on a plug-in that does not guard against them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "loader/plugin_entry_points.h"

// One opened plug-in library; the destructor closes it.
class OpenedPlugin {
 public:
  explicit OpenedPlugin(const ferrule_host::PluginEntryPoints& entry) : entry_(entry) {}
  virtual ~OpenedPlugin() = default;
  const ferrule_host::PluginEntryPoints& Entry() const { return entry_; }

 private:
  ferrule_host::PluginEntryPoints entry_;
};

struct EntryPointSource {
  const char* label;
  // The opened library, or null after recording why with ADD_FAILURE.
  std::unique_ptr<OpenedPlugin> (*open)();
};

// Gives each test the opened library, with all three entry points found.
class ObjectContract : public ::testing::TestWithParam<EntryPointSource> {
 protected:
  void SetUp() override;
  const ferrule_host::PluginEntryPoints& Entry() const { return library_->Entry(); }

  std::unique_ptr<OpenedPlugin> library_;
};

// Test names for INSTANTIATE_TEST_SUITE_P: the source's label.
std::string EntryPointSourceName(const ::testing::TestParamInfo<EntryPointSource>& info);
// Shows a source by its label in test output.
void PrintTo(const EntryPointSource& source, std::ostream* os);
