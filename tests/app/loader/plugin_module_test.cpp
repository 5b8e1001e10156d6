// Which file of a plug-in folder the host loads: the one FERRULE_PLUGIN names, else the one
// named for the folder, else the folder's only module; several without a choice are refused.
#include "loader/plugin_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <string>
#include <vector>

#include "validate/scratch_folder.h"

namespace {

struct ModuleCase {
  const char* what;
  const char* folder;                // the folder's name inside the scratch folder
  std::vector<std::string> entries;  // files; a name ending in '/' is a folder
  const char* chosen;                // FERRULE_PLUGIN, "" unset
  const char* module;                // the file picked, "" when refused
  const char* problem;               // the refusal, "" when picked
};

const ModuleCase kCases[] = {
    {"the only module, beside its descriptions",
     "any",
     {"libpanel.so", "panel.xml"},
     "",
     "libpanel.so",
     ""},
    {"names that are not modules",
     "any",
     {"libx.so.1", "notes.so", "lib.so", "libdir.so/"},
     "",
     "",
     "the folder holds no plug-in library"},
    {"two modules",
     "any",
     {"libb.so", "liba.so"},
     "",
     "",
     "the folder holds several plug-in libraries (liba.so, libb.so): choose one with --plugin "
     "NAME"},
    {"the module named for its folder", "foo", {"libbar.so", "libfoo.so"}, "", "libfoo.so", ""},
    {"the chosen module among several", "foo", {"libfoo.so", "libbar.so"}, "bar", "libbar.so", ""},
    {"a chosen module that is missing",
     "any",
     {"liba.so"},
     "zap",
     "",
     "the folder holds no plug-in library named zap (libzap.so)"},
    {"a chosen name with a path in it",
     "any",
     {"liba.so"},
     "../a",
     "",
     "FERRULE_PLUGIN \"../a\" is not a module name"},
};

class PluginModuleTest : public testing::TestWithParam<ModuleCase> {
 protected:
  void TearDown() override { unsetenv(ferrule_host::kPluginModuleVariable); }
  ferrule_host::ScratchFolder scratch_;
};

TEST_P(PluginModuleTest, PicksTheModuleOrSaysWhyNot) {
  const ModuleCase& c = GetParam();
  const std::string folder = scratch_.File(c.folder);
  for (const std::string& entry : c.entries) {
    const std::string name = entry.back() == '/' ? entry + "file" : entry;
    ASSERT_TRUE(scratch_.Write(std::string(c.folder) + "/" + name, "module"));
  }
  ferrule_host::ChoosePluginModule(c.chosen);
  std::string path;
  EXPECT_EQ(ferrule_host::FindPluginModule(folder, &path), c.problem);
  EXPECT_EQ(path, *c.module == '\0' ? "" : folder + "/" + c.module);
}

// The case's words run together: a test name of letters and digits.
std::string CaseName(const testing::TestParamInfo<ModuleCase>& param) {
  std::string name;
  for (const char* p = param.param.what; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Folders, PluginModuleTest, testing::ValuesIn(kCases), CaseName);

TEST(PluginModuleChoice, AnEmptyChoiceKeepsTheEnvironmentsOwn) {
  setenv(ferrule_host::kPluginModuleVariable, "kept", 1);
  ferrule_host::ChoosePluginModule("");
  EXPECT_STREQ(getenv(ferrule_host::kPluginModuleVariable), "kept");
  unsetenv(ferrule_host::kPluginModuleVariable);
}

}  // namespace
