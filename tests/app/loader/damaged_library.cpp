/*
 * Lets a damage case change the bytes of the built plug-in library, writes them under the module's
 * own file name into a scratch folder, and compares the file check's answer with the case. When a
 * problem is expected, both programs then run on that folder as child processes, so a crash there
 * ends the child and is reported, not the test run. The parameterised test at the end applies
 * these steps to every entry of DamageCases().
 */
#include "damaged_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "loader/platform/library_file_check.h"
#include "loader/plugin_library.h"
#include "process/child_process.h"
#include "validate/scratch_folder.h"

namespace damaged_library {

namespace {

// How `program --plugin-dir folder` ends.
ferrule_host::ChildOutcome RunOnFolder(const char* program, const std::string& folder) {
  ferrule_host::ChildRequest request;
  request.program = program;
  request.args = {"--plugin-dir", folder};
  request.discardOutput = true;
  return ferrule_host::RunChildProcess(request);
}

}  // namespace

std::string RealLibrary() {
  std::ifstream file(ferrule_host::PluginLibrary::ModulePath(FERRULE_PLUGIN_DIR), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ExpectRefused(const DamageCase& damageCase) {
  std::string bytes = RealLibrary();
  // A library that cannot be opened reads as an empty string; stopping here keeps the damage from
  // editing bytes that do not exist.
  ASSERT_GT(bytes.size(), 4096u);
  damageCase.damage(bytes);
  ferrule_host::ScratchFolder folder;
  const std::string name = ferrule_host::ModuleFileName(ferrule_host::PluginLibrary::kModuleName);
  ASSERT_TRUE(folder.Write(name, bytes));
  const std::string library = folder.File(name);
  const std::string problem = ferrule_host::LibraryFileProblem(library);
  const std::string expected = damageCase.problem;
  // Must return early: an empty text is found in any string, so the search below would accept
  // every problem.
  if (expected.empty()) {
    EXPECT_EQ(problem, "");
    return;
  }
  EXPECT_NE(problem.find(expected), std::string::npos) << problem;
  for (const char* program : {FERRULE_HOST_PROGRAM, FERRULE_INFO_PROGRAM}) {
    const ferrule_host::ChildOutcome outcome = RunOnFolder(program, folder.Path());
    EXPECT_EQ(outcome.end, ferrule_host::ChildOutcome::End::kExited)
        << program << " " << outcome.description;
    EXPECT_EQ(outcome.code, 1) << program << " " << outcome.description;
  }
}

class LibraryFileCheck : public testing::TestWithParam<DamageCase> {};

TEST_P(LibraryFileCheck, SaysWhatIsWrong) {
  ExpectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, LibraryFileCheck, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& param) {
                           // Becomes part of the test's name, so googletest needs it unique and
                           // made of letters, digits and underscores.
                           return std::string(param.param.name);
                         });

}  // namespace damaged_library
