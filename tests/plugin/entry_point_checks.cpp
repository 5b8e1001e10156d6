#include "tests/plugin/entry_point_checks.h"

#include <functional>
#include <string>

#include "sdk/export_gui.h"
#include "sill/change_mode.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"
#include "sill/zrecord.h"

void EntryPointChecks::SetUp() {
  library_ = GetParam().open();
  ASSERT_NE(library_, nullptr);
  ASSERT_NE(Entry().startup, nullptr);
  ASSERT_NE(Entry().query_interface, nullptr);
  ASSERT_NE(Entry().shutdown, nullptr);
  ASSERT_EQ(Entry().startup(&plugin_), 0);
  ASSERT_NE(plugin_, nullptr);
}

void EntryPointChecks::TearDown() {
  if (library_ != nullptr && plugin_ != nullptr) {
    EXPECT_EQ(Entry().shutdown(plugin_), 0);
  }
}

int32_t EntryPointChecks::Query(const char* name, void** out) const {
  return Entry().query_interface(plugin_, name, out);
}

std::string EntryPointSourceName(const ::testing::TestParamInfo<EntryPointSource>& info) {
  return info.param.label;
}

void PrintTo(const EntryPointSource& source, std::ostream* os) {
  *os << source.label;
}

namespace {

moXIExportGUI* AsExportGUI(void* out) {
  return static_cast<moXIExportGUI*>(out);
}

bool Given(unsigned mask, unsigned index) {
  return (mask & (1u << index)) != 0;
}

}  // namespace

TEST_P(EntryPointChecks, GetInfoWritesEachPointerGivenAndAcceptsNulls) {
  for (unsigned given = 0; given < 8; ++given) {
    SCOPED_TRACE("pointers given (bits): " + std::to_string(given));
    const char* text[3] = {"unset", "unset", "unset"};
    EXPECT_EQ(
        plugin_->GetInfo(Given(given, 0) ? &text[0] : nullptr, Given(given, 1) ? &text[1] : nullptr,
                         Given(given, 2) ? &text[2] : nullptr),
        0);
    const char* const expected[3] = {"Name", "Author", "Copyright"};
    for (unsigned i = 0; i < 3; ++i) {
      EXPECT_STREQ(text[i], Given(given, i) ? expected[i] : "unset") << "pointer " << i;
    }
  }
}

TEST_P(EntryPointChecks, GetVersionWritesEachPointerGivenAndAcceptsNulls) {
  for (unsigned given = 0; given < 16; ++given) {
    SCOPED_TRACE("pointers given (bits): " + std::to_string(given));
    const char* version = "unset";
    int32_t numbers[3] = {-1, -1, -1};
    EXPECT_EQ(plugin_->GetVersion(
                  Given(given, 0) ? &version : nullptr, Given(given, 1) ? &numbers[0] : nullptr,
                  Given(given, 2) ? &numbers[1] : nullptr, Given(given, 3) ? &numbers[2] : nullptr),
              0);
    EXPECT_STREQ(version, Given(given, 0) ? "Version" : "unset");
    const int32_t expected[3] = {666, 667, 668};
    for (unsigned i = 0; i < 3; ++i) {
      EXPECT_EQ(numbers[i], Given(given, i + 1) ? expected[i] : -1) << "number " << i;
    }
  }
}

// Every route to the lookup (the entry point, the primary interface, the export-GUI part)
// answers each name alike; each success hands out one reference, balanced here.
TEST_P(EntryPointChecks, EveryRouteAnswersEachNameAlike) {
  void* gui_out = nullptr;
  ASSERT_EQ(Query(kExportGUIInterfaceName, &gui_out), 0);
  moXIExportGUI* gui = AsExportGUI(gui_out);
  ASSERT_NE(gui, nullptr);
  EXPECT_NE(static_cast<void*>(gui), static_cast<void*>(plugin_));

  enum class Answer { kPrimary, kExportGUI, kNone };
  const struct {
    const char* name;
    Answer answer;
  } cases[] = {
      {sparXIPluginInfo::XID(), Answer::kPrimary},
      {"moXIExportGUI", Answer::kExportGUI},
      {"moxiexportgui", Answer::kNone},
      {"moXIExportGUI ", Answer::kNone},
      {"xIUnknown", Answer::kNone},
      {"", Answer::kNone},
      {nullptr, Answer::kNone},
  };
  const struct {
    const char* label;
    std::function<long(const char*, void**)> lookup;
  } routes[] = {
      {"entry point", [this](const char* n, void** o) -> long { return Query(n, o); }},
      {"primary", [this](const char* n, void** o) { return plugin_->QueryInterface(n, o); }},
      {"export GUI", [gui](const char* n, void** o) { return gui->QueryInterface(n, o); }},
  };
  for (const auto& route : routes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(route.label) + " asked for " + (c.name ? c.name : "(null)"));
      int sentinel = 0;
      void* out = &sentinel;
      const long status = route.lookup(c.name, &out);
      if (c.answer == Answer::kNone) {
        EXPECT_EQ(status, kXNoInterface);
        EXPECT_EQ(out, nullptr);
        continue;
      }
      EXPECT_EQ(status, 0);
      void* expected =
          c.answer == Answer::kPrimary ? static_cast<void*>(plugin_) : static_cast<void*>(gui);
      ASSERT_EQ(out, expected);
      EXPECT_EQ(static_cast<xIUnknown*>(out)->Release(), 2) << "one reference per lookup";
    }
  }
  EXPECT_EQ(gui->Release(), 1);
}

TEST_P(EntryPointChecks, AllPartsShareOneReferenceCount) {
  void* gui_out = nullptr;
  ASSERT_EQ(Query(kExportGUIInterfaceName, &gui_out), 0);
  moXIExportGUI* gui = AsExportGUI(gui_out);
  xIUnknown* primary = plugin_;
  const struct {
    xIUnknown* part;
    bool add;
    long count;
  } steps[] = {{gui, true, 3},     {primary, true, 4}, {gui, false, 3}, {primary, false, 2},
               {primary, true, 3}, {gui, false, 2},    {gui, false, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.part == primary ? "primary " : "export GUI ") +
                 (step.add ? "AddRef" : "Release"));
    EXPECT_EQ(step.add ? step.part->AddRef() : step.part->Release(), step.count);
  }
}

TEST_P(EntryPointChecks, ShutdownReleasesOnceAndAlwaysReportsZero) {
  EXPECT_EQ(plugin_->AddRef(), 2);
  EXPECT_EQ(Entry().shutdown(plugin_), 0);  // count 1: the object lives on
  const char* name = nullptr;
  EXPECT_EQ(plugin_->GetInfo(&name, nullptr, nullptr), 0);
  EXPECT_STREQ(name, "Name");
  EXPECT_EQ(plugin_->Release(), 0);  // the last reference: destroyed
  plugin_ = nullptr;
  EXPECT_EQ(Entry().shutdown(nullptr), 0);
}

TEST_P(EntryPointChecks, NullArgumentsAreRefused) {
  EXPECT_NE(Entry().startup(nullptr), 0);
  int sentinel = 0;
  void* out = &sentinel;
  EXPECT_EQ(Entry().query_interface(nullptr, kExportGUIInterfaceName, &out), kXNoInterface);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Query(kExportGUIInterfaceName, nullptr), kXNoInterface);
}

TEST_P(EntryPointChecks, SecondStartupMakesAnIndependentObject) {
  sparXIPluginInfo* second = nullptr;
  ASSERT_EQ(Entry().startup(&second), 0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, plugin_);
  EXPECT_EQ(second->AddRef(), 2);
  EXPECT_EQ(plugin_->AddRef(), 2);
  EXPECT_EQ(second->Release(), 1);
  EXPECT_EQ(plugin_->Release(), 1);

  void* gui_out = nullptr;
  ASSERT_EQ(Entry().query_interface(second, kExportGUIInterfaceName, &gui_out), 0);
  zRecord record;
  EXPECT_EQ(AsExportGUI(gui_out)->GetSettings(record), kExportNoPanel);
  EXPECT_EQ(AsExportGUI(gui_out)->Release(), 1);
  EXPECT_EQ(Entry().shutdown(second), 0);
}

TEST_P(EntryPointChecks, ExportGUIWithoutPanelReportsNoPanelAndLeavesTheRecord) {
  void* gui_out = nullptr;
  ASSERT_EQ(Query(kExportGUIInterfaceName, &gui_out), 0);
  moXIExportGUI* gui = AsExportGUI(gui_out);
  zRecord record;
  record.SetTag("keep");
  record.SetInt32("mwid", 7, kChangeOrdinary);
  for (bool after_set_panel : {false, true}) {
    SCOPED_TRACE(after_set_panel ? "after SetPanel(null)" : "before any panel");
    if (after_set_panel) gui->SetPanel(nullptr, nullptr);
    EXPECT_TRUE(gui->HasGUI());
    EXPECT_EQ(gui->GetSettings(record), kExportNoPanel);
    EXPECT_EQ(gui->SetSettings(record), kExportNoPanel);
    EXPECT_STREQ(record.Tag(), "keep");
    EXPECT_EQ(record.VariableCount(), 1u);
    EXPECT_EQ(record.AsInt32("mwid", 0), 7);
    EXPECT_EQ(record.ChildCount(), 0u);
  }
  EXPECT_EQ(gui->Release(), 1);
}
