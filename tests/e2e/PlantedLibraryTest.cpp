// setup.exe loads no library from its own folder: a library that marks its loading lies beside it,
// under the name of a system library that the program uses and that is no KnownDLL, while it runs
// to its first page and quits; it is not loaded. (Wine is told to take a file
// of such a name before its own library, as Windows does; see CMakeLists.txt.)

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/SetupRun.h"

namespace vlq::e2e {
namespace {

TEST(PlantedLibrary, BesideSetupIsNeverLoaded) {
  SetupCase run("planted-library");
  run.copyDemoPackage();
  const char* const names[] = {"comctl32.dll"};
  for (const char* name : names) run.copyBuilt(VLQ_E2E_PLANTED_LIBRARY, name);
  const SetupResult result = run.run("click Cm_Esci\nanswer Yes\n");
  ASSERT_FALSE(result.timedOut) << result.dump();
  EXPECT_EQ(result.exitCode, 1u) << result.dump();
  EXPECT_TRUE(result.hasLine("show F_S modal")) << result.dump();
  for (const char* name : names)
    EXPECT_FALSE(std::filesystem::exists(run.folder() + name + ".loaded")) << name;
}

}  // namespace
}  // namespace vlq::e2e
