/*
 * Runs one set of object checks against each plugin source given to the parameterised
 * ObjectContract fixture. SetUp opens the source and requires its three entry points, which the
 * tests then reach through Entry(). One test runs the validator's own list of checks; the other
 * starts a plugin, gets its export-GUI part and passes null arguments to both. The GUI reference
 * is released before the plugin is shut down.
 */
#include "entry_point_checks.h"

#include <functional>

#include "sdk/export_gui.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"
#include "validate/object_checks.h"

void ObjectContract::SetUp() {
  library_ = GetParam().open();
  ASSERT_NE(library_, nullptr);
  // A fatal failure in SetUp keeps the test body from running, so the tests call these pointers
  // without checking them again.
  ASSERT_NE(Entry().startup, nullptr);
  ASSERT_NE(Entry().query_interface, nullptr);
  ASSERT_NE(Entry().shutdown, nullptr);
}

std::string EntryPointSourceName(const ::testing::TestParamInfo<EntryPointSource>& info) {
  return info.param.label;
}

void PrintTo(const EntryPointSource& source, std::ostream* os) {
  *os << source.label;
}

TEST_P(ObjectContract, EveryObjectCheckOfTheValidatorPasses) {
  for (const ferrule_host::ObjectCheck& check : ferrule_host::ObjectChecks()) {
    SCOPED_TRACE(check.id);
    const ferrule_host::CheckResult result = check.run(Entry());
    EXPECT_EQ(result.verdict, ferrule_host::Verdict::kPass) << result.detail;
  }
}

// Each refusal leaves the out-pointer null and the count as it was.
TEST_P(ObjectContract, NullArgumentsAreRefused) {
  EXPECT_NE(Entry().startup(nullptr), 0);
  // Unlike startup, shutdown accepts null and reports success.
  EXPECT_EQ(Entry().shutdown(nullptr), 0);

  sparXIPluginInfo* plugin = nullptr;
  ASSERT_EQ(Entry().startup(&plugin), 0);
  ASSERT_NE(plugin, nullptr);
  void* gui_out = nullptr;
  ASSERT_EQ(Entry().query_interface(plugin, kExportGUIInterfaceName, &gui_out), 0);
  auto* gui = static_cast<moXIExportGUI*>(gui_out);

  const struct {
    const char* label;
    std::function<long(void** out)> lookup;  // hands `out` on, or gives a null out-pointer
    bool handsOut;
  } cases[] = {
      {"entry point, null object",
       [&](void** out) -> long {
         return Entry().query_interface(nullptr, kExportGUIInterfaceName, out);
       },
       true},
      {"entry point, null name",
       [&](void** out) -> long { return Entry().query_interface(plugin, nullptr, out); }, true},
      {"entry point, null out-pointer",
       [&](void**) -> long {
         return Entry().query_interface(plugin, kExportGUIInterfaceName, nullptr);
       },
       false},
      {"the object, null name", [&](void** out) { return plugin->QueryInterface(nullptr, out); },
       true},
      {"the export-GUI part, null name",
       [&](void** out) { return gui->QueryInterface(nullptr, out); }, true},
      {"the export-GUI part, null out-pointer",
       [&](void**) { return gui->QueryInterface(kExportGUIInterfaceName, nullptr); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int sentinel = 0;
    // Starts non-null so that a null afterwards proves the lookup wrote it. Cases that pass a null
    // out-pointer never touch `out`, hence handsOut is false there.
    void* out = &sentinel;
    EXPECT_EQ(c.lookup(&out), kXNoInterface);
    if (c.handsOut) {
      EXPECT_EQ(out, nullptr);
    }
  }
  // Release returns the count that remains: 1 is the reference from startup, and a leaked one
  // would make it 2.
  EXPECT_EQ(gui->Release(), 1) << "a refused lookup took a reference";
  EXPECT_EQ(Entry().shutdown(plugin), 0);
}
