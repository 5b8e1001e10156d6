// The checks of the plug-in object as a host sees it: only through the three entry points.
// Each test binary instantiates the suite EntryPointChecks with the ways it reaches them
// (linked in, dlopen, LoadLibrary).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "sdk/plugin_entry.h"

struct PluginEntryPoints {
  sparPlugin_StartupFn startup = nullptr;
  sparPlugin_QueryInterfaceFn query_interface = nullptr;
  sparPlugin_ShutdownFn shutdown = nullptr;
};

// The entry points of a loaded library, each found by name with `find(name)`, which gives the
// symbol's address as a void* or null.
template <typename Find>
PluginEntryPoints FindEntryPoints(Find find) {
  return {reinterpret_cast<sparPlugin_StartupFn>(find(kPluginStartupName)),
          reinterpret_cast<sparPlugin_QueryInterfaceFn>(find(kPluginQueryInterfaceName)),
          reinterpret_cast<sparPlugin_ShutdownFn>(find(kPluginShutdownName))};
}

// One opened plug-in library; the destructor closes it.
class OpenedPlugin {
 public:
  explicit OpenedPlugin(const PluginEntryPoints& entry) : entry_(entry) {}
  virtual ~OpenedPlugin() = default;
  const PluginEntryPoints& Entry() const { return entry_; }

 private:
  PluginEntryPoints entry_;
};

struct EntryPointSource {
  const char* label;
  // The opened library, or null after recording why with ADD_FAILURE.
  std::unique_ptr<OpenedPlugin> (*open)();
};

// Gives each test an opened library and one plug-in object made by sparPlugin_Startup,
// which TearDown shuts down.
class EntryPointChecks : public ::testing::TestWithParam<EntryPointSource> {
 protected:
  void SetUp() override;
  void TearDown() override;
  const PluginEntryPoints& Entry() const { return library_->Entry(); }
  // Looks `name` up through the entry point; the status, the interface through `out`.
  int32_t Query(const char* name, void** out) const;

  std::unique_ptr<OpenedPlugin> library_;
  sparXIPluginInfo* plugin_ = nullptr;
};

// Test names for INSTANTIATE_TEST_SUITE_P: the source's label.
std::string EntryPointSourceName(const ::testing::TestParamInfo<EntryPointSource>& info);
// Shows a source by its label in test output.
void PrintTo(const EntryPointSource& source, std::ostream* os);
