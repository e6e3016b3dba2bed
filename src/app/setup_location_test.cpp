// Tests of where the setup file, the tree folder and the hand-off file go.
#include "app/setup_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/test_folder.h"

namespace app {
namespace {

TEST(SetupLocation, ExtensionIsReplacedInTheFileNamePartOnly) {
  EXPECT_EQ(with_extension("C:\\MV\\mv2", "SET"), "C:\\MV\\mv2.SET");
  EXPECT_EQ(with_extension("C:\\MV\\MV2.EXE", "SET"), "C:\\MV\\MV2.SET");
  EXPECT_EQ(with_extension("C:\\.config\\mv2\\mv2", "SET"), "C:\\.config\\mv2\\mv2.SET");
  EXPECT_EQ(with_extension("C:\\.config\\mv2\\mv2.SET", "hlp"), "C:\\.config\\mv2\\mv2.hlp");
  EXPECT_EQ(program_file_name("/usr/local/bin/mv2"), "mv2");
  EXPECT_EQ(program_file_name("mv2"), "mv2");
  EXPECT_EQ(beside_setup("D:\\CFG\\mv2.SET", HANDOFF_NAME), "D:\\CFG\\__mvcd.cmd");
}

TEST(SetupLocation, FolderWithOrWithoutTrailingBackslash) {
  EXPECT_EQ(setup_path_in("D:\\CFG", "mv2"), "D:\\CFG\\mv2.SET");
  EXPECT_EQ(setup_path_in("D:\\CFG\\", "mv2"), "D:\\CFG\\mv2.SET");
}

class SetupFolderTest : public ::testing::Test {
 protected:
  platform::testing::TestFolder folder_;
  std::map<std::string, std::string> env_;
  EnvLookup lookup() {
    return [this](const char* name) -> const char* {
      auto found = env_.find(name);
      return found == env_.end() ? nullptr : found->second.c_str();
    };
  }
};

TEST_F(SetupFolderTest, MorvaneNamesAnExistingHostFolder) {
  folder_.folder(".config/mv2");
  env_["MORVANE"] = folder_.host(".config/mv2") + ";ignored";
  bool missing = true;
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), "C:\\.config\\mv2\\mv2.SET");
  EXPECT_FALSE(missing);
}

TEST_F(SetupFolderTest, TmpAndTempAreFallbacksAfterTheMessage) {
  folder_.folder("tmp");
  env_["TEMP"] = folder_.host("tmp");
  bool missing = false;
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), "C:\\tmp\\mv2.SET");
  EXPECT_TRUE(missing);
}

TEST_F(SetupFolderTest, MissingFolderFallsBackToCMvAndCreatesIt) {
  env_["MORVANE"] = folder_.host("nowhere");
  bool missing = true;
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), FALLBACK_SETUP);
  EXPECT_TRUE(std::filesystem::is_directory(folder_.host("MV")));
  create_tree_folder(FALLBACK_SETUP);
  EXPECT_TRUE(std::filesystem::is_directory(folder_.host("MV/MORVANE.TRE")));
}

}  // namespace
}  // namespace app
