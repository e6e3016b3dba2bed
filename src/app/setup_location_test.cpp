// Tests of where the setup file, the tree folder and the hand-off file go.
#include "app/setup_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/files/test_folder.h"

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

TEST_F(SetupFolderTest, WithoutMorvaneTheUserConfigFolderIsMadeQuietly) {
  struct Case {
    const char* xdg;   // relative to the test folder; null: unset
    const char* home;  // the same
    const char* expected;
  } cases[] = {
      {"xdg", "home", "C:\\xdg\\mv2\\mv2.SET"},
      {nullptr, "home", "C:\\home\\.config\\mv2\\mv2.SET"},
  };
  for (const Case& c : cases) {
    env_.clear();
    if (c.xdg != nullptr) {
      env_["XDG_CONFIG_HOME"] = folder_.host(c.xdg);
    }
    env_["HOME"] = folder_.host(c.home);
    bool missing = true;
    EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), c.expected);
    EXPECT_FALSE(missing);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder_.host("xdg/mv2")));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.host("home/.config/mv2")));
  env_["XDG_CONFIG_HOME"] = "relative/xdg";  // not absolute: ignored, as the base directory rules say
  bool missing = true;
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), "C:\\home\\.config\\mv2\\mv2.SET");
}

TEST_F(SetupFolderTest, TmpAndTempAreFallbacksWhenNoConfigFolderCanBeMade) {
  folder_.folder("tmp");
  folder_.file("home", "a file, so no folder can be made below it");
  env_["HOME"] = folder_.host("home");
  env_["TEMP"] = folder_.host("tmp");
  bool missing = false;
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), "C:\\tmp\\mv2.SET");
  EXPECT_TRUE(missing);
  env_["HOME"] = "relative/home";  // not an absolute path: no folder
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), "C:\\tmp\\mv2.SET");
}

TEST_F(SetupFolderTest, ASetupPathOver255CharactersIsNotUsed) {
  std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b');
  folder_.folder(deep);
  env_["MORVANE"] = folder_.host(deep);
  bool missing = true;
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing).size(), 3 + deep.size() + 8);  // 252 fits
  folder_.folder(deep + "/cccc");
  env_["MORVANE"] = folder_.host(deep + "/cccc");
  EXPECT_EQ(find_setup_path(lookup(), "mv2", missing), FALLBACK_SETUP);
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
