// Tests of where the setup file, the tree folder and the hand-off file go.
#include "app/setup_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/files/drives.h"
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
  SetupLocation location = find_setup_location(lookup(), "mv2");
  EXPECT_EQ(location.path, "C:\\.config\\mv2\\mv2.SET");
  EXPECT_FALSE(location.morvane_missing);
  EXPECT_EQ(location.problem, "");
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
    SetupLocation location = find_setup_location(lookup(), "mv2");
    EXPECT_EQ(location.path, c.expected);
    EXPECT_FALSE(location.morvane_missing);
    EXPECT_EQ(location.problem, "");
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder_.host("xdg/mv2")));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.host("home/.config/mv2")));
  env_["XDG_CONFIG_HOME"] = "relative/xdg";  // not absolute: ignored, as the base directory rules say
  EXPECT_EQ(find_setup_location(lookup(), "mv2").path, "C:\\home\\.config\\mv2\\mv2.SET");
}

TEST_F(SetupFolderTest, TmpAndTempAreFallbacksWhenNoConfigFolderCanBeMade) {
  folder_.folder("tmp");
  folder_.file("home", "a file, so no folder can be made below it");
  env_["HOME"] = folder_.host("home");
  env_["TEMP"] = folder_.host("tmp");
  SetupLocation location = find_setup_location(lookup(), "mv2");
  EXPECT_EQ(location.path, "C:\\tmp\\mv2.SET");
  EXPECT_TRUE(location.morvane_missing);
  env_["HOME"] = "relative/home";  // not an absolute path: no folder
  EXPECT_EQ(find_setup_location(lookup(), "mv2").path, "C:\\tmp\\mv2.SET");
}

// The settings folder is a host folder: one that no drive holds is reached through a hidden drive of
// its own, which the drive lists never offer, and the settings are written there.
TEST_F(SetupFolderTest, AFolderUnderNoDriveIsUsedThroughAHiddenDrive) {
  platform::testing::TestFolder outside;
  outside.folder("cfg");
  outside.folder("xdg");
  platform::drives_configure("C=" + folder_.root());
  struct Case {
    const char* morvane;  // below the outside folder; null: unset
    const char* file;     // where the setup file lies, below the outside folder
  } cases[] = {{"cfg", "cfg/mv2.SET"}, {nullptr, "xdg/mv2/mv2.SET"}};
  for (const Case& c : cases) {
    env_.clear();
    if (c.morvane != nullptr) {
      env_["MORVANE"] = outside.host(c.morvane);
    }
    env_["XDG_CONFIG_HOME"] = outside.host("xdg");
    SetupLocation location = find_setup_location(lookup(), "mv2");
    EXPECT_EQ(location.problem, "");
    ASSERT_FALSE(location.path.empty());
    EXPECT_NE(location.path[0], 'C');
    EXPECT_FALSE(platform::drive_exists(location.path[0])) << location.path;
    EXPECT_EQ(platform::select_drive(location.path[0]), platform::ERROR_INVALID_DRIVE);
    EXPECT_EQ(platform::drive_map(), 1U << ('C' - 'A'));
    std::string host;
    ASSERT_EQ(platform::host_path(location.path, host), platform::NO_ERROR);
    EXPECT_EQ(host, outside.host(c.file));
    create_tree_folder(location.path);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(outside.host(c.file)).parent_path() /
                                              TREE_FOLDER_NAME));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.host("MV")));
}

// A MORVANE folder that cannot be used is reported, and the user's settings folder is used instead;
// nothing is made on a user's drive.
TEST_F(SetupFolderTest, AnUnusableMorvaneFolderIsReportedAndTheConfigFolderUsed) {
  folder_.file("a-file", "x");
  folder_.folder("locked");
  ::chmod(folder_.host("locked").c_str(), 0500);
  struct Case {
    std::string morvane;
    const char* reason;
  } cases[] = {
      {folder_.host("nowhere"), "which does not exist"},
      {folder_.host("a-file"), "which is not a folder"},
      {folder_.host("locked"), "which cannot be written"},
  };
  env_["HOME"] = folder_.host("home");
  for (const Case& c : cases) {
    if (c.reason == std::string("which cannot be written") && ::geteuid() == 0) {
      continue;  // root writes into any folder
    }
    env_["MORVANE"] = c.morvane;
    SetupLocation location = find_setup_location(lookup(), "mv2");
    EXPECT_EQ(location.path, "C:\\home\\.config\\mv2\\mv2.SET") << c.morvane;
    EXPECT_NE(location.problem.find(" MORVANE names " + c.morvane), std::string::npos) << location.problem;
    EXPECT_NE(location.problem.find(c.reason), std::string::npos) << location.problem;
    EXPECT_NE(location.problem.find("kept in " + folder_.host("home/.config/mv2")), std::string::npos)
        << location.problem;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.host("MV")));
}

// Paths as long as the host takes: a settings folder deep below the drive is used as it is.
TEST_F(SetupFolderTest, ALongSetupPathIsUsed) {
  std::string deep = std::string(200, 'a') + "/" + std::string(200, 'b');
  folder_.folder(deep);
  env_["MORVANE"] = folder_.host(deep);
  EXPECT_EQ(find_setup_location(lookup(), "mv2").path,
            "C:\\" + std::string(200, 'a') + "\\" + std::string(200, 'b') + "\\mv2.SET");
}

}  // namespace
}  // namespace app
