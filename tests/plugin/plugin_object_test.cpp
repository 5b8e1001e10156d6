// The plug-in object linked in: its contract checked through the linked entry points, and
// how the export-GUI part guards its panel pointer.
#include <gtest/gtest.h>

#include <memory>

#include "entry_point_checks.h"
#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "panel/export_glass.h"
#include "plugin/entry_points.h"
#include "plugin/ferrule_plugin.h"
#include "sill/change_mode.h"
#include "sill/zrecord.h"

namespace {

std::unique_ptr<OpenedPlugin> OpenLinked() {
  return std::make_unique<OpenedPlugin>(ferrule_host::PluginEntryPoints{
      &sparPlugin_Startup, &sparPlugin_QueryInterface, &sparPlugin_Shutdown});
}

INSTANTIATE_TEST_SUITE_P(Linked, ObjectContract,
                         ::testing::Values(EntryPointSource{"linked", &OpenLinked}),
                         EntryPointSourceName);

// A settings record told apart from others by its "marker".
zRecord MarkedSettings(int32_t marker) {
  zRecord settings;
  settings.SetTag("movie");
  settings.SetInt32("marker", marker, kChangeOrdinary);
  return settings;
}

int32_t MarkerOf(const QTExportGlass& panel) {
  return panel.Settings().AsInt32("marker", -1);
}

// A plug-in object as a host holds it, over the shipped GUI descriptions. (The export-GUI
// operations with panels set up as a host does: tests/panel/export_gui_test.cpp.)
class ExportGUITest : public ::testing::Test {
 protected:
  ~ExportGUITest() override { plugin_->Release(); }

  moXIExportGUI& Gui() { return *plugin_; }

  eResources resources_{FERRULE_SOURCE_DIR "/resources"};
  ePurse purse_{&resources_, nullptr};
  ePhoenix phoenix_;
  ferrule* plugin_ = new ferrule;
};

// Without somewhere to hand the view or the panel to, nothing is built (it would leak).
TEST_F(ExportGUITest, NullOutPointersBuildNothing) {
  eView* view = nullptr;
  eGlass* panel = nullptr;
  EXPECT_EQ(Gui().CreateGUI(MarkedSettings(1), 0, phoenix_, purse_, nullptr, nullptr, &panel),
            kExportNoGUI);
  EXPECT_EQ(Gui().CreateGUI(MarkedSettings(1), 0, phoenix_, purse_, nullptr, &view, nullptr),
            kExportNoGUI);
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(panel, nullptr);
  zRecord record;
  EXPECT_EQ(Gui().GetSettings(record), kExportNoPanel);
}

// SetPanel takes a QTExportGlass; any other glass counts as no panel, null included.
TEST_F(ExportGUITest, SetPanelTakesOnlyAnExportPanel) {
  QTExportGlass panel(purse_, MarkedSettings(1), 1, 1);
  eGlass other_glass(purse_);
  const struct {
    const char* label;
    eGlass* given;
    long status;
  } cases[] = {{"export panel", &panel, kExportOk},
               {"other glass", &other_glass, kExportNoPanel},
               {"export panel again", &panel, kExportOk},
               {"null", nullptr, kExportNoPanel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Gui().SetPanel(nullptr, c.given);
    zRecord record;
    EXPECT_EQ(Gui().GetSettings(record), c.status);
    EXPECT_EQ(Gui().SetSettings(MarkedSettings(5)), c.status);
    EXPECT_TRUE(Gui().HasGUI());
  }
  EXPECT_EQ(MarkerOf(panel), 5);
}

}  // namespace
