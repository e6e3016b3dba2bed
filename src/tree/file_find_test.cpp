// Tests of file find below the user interface: a per-file test that stops the search, Esc with its
// question keeping the hits so far, flashes for unreadable folders at most once a second, and the tree
// of the folders searched.
#include "tree/file_find.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "filelist/read_directory.h"
#include "platform/files/drives.h"
#include "platform/files/test_folder.h"
#include "platform/keys/key_source.h"
#include "platform/system/test_identity.h"
#include "setup/setup_block.h"
#include "tree/work_progress.h"
#include "winlib/keyboard.h"
#include "winlib/screen_test_fixture.h"

namespace tree {
namespace {

class FileFindTest : public winlib::ScreenTest {
 protected:
  void SetUp() override {
    winlib::ScreenTest::SetUp();
    setup::setup_block = {};
    WorkPace::set_interval(std::chrono::milliseconds(0));
    platform::set_key_source(&keys);
    flashes = 0;
    (void)winlib::set_sleep_routine([](int milliseconds) { flashes += milliseconds == 320 ? 1 : 0; });
    filelist::set_dir_path_function(find_dir_path);
  }
  void TearDown() override {
    WorkPace::set_interval(std::chrono::milliseconds(33));
    platform::set_key_source(nullptr);
    (void)winlib::set_sleep_routine(nullptr);
    filelist::set_dir_path_function(nullptr);
  }

  // The full paths of the hits in list order.
  static std::vector<std::string> hit_paths(filelist::FileList& list) {
    std::vector<std::string> paths;
    for (filelist::ListEntry* node = *list.head_ref; node != nullptr; node = node->next) {
      paths.push_back(filelist::entry_full_path(*node));
    }
    return paths;
  }

  static inline int flashes = 0;
  static inline platform::HeadlessKeySource keys;
  static inline int calls = 0;
};

TEST_F(FileFindTest, ATestAnsweringEscKeepsThatFileAndEndsTheSearch) {
  platform::testing::TestFolder folder;
  for (const char* name : {"A/1.c", "A/2.c", "B/3.c", "B/4.c", "C/5.c"}) {
    folder.folder(std::filesystem::path(name).parent_path());
    folder.file(name, "x");
  }
  calls = 0;
  FileFind find;
  find.search("C:\\", "*.c", [](const std::string& path) {
    ++calls;
    return path == "C:\\B\\3.c" ? TEST_TAKE_AND_STOP : path == "C:\\A\\2.c" ? 0 : TEST_TAKE;
  });
  filelist::FileListPtr list = find.take_list();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(hit_paths(*list), (std::vector<std::string>{"C:\\A\\1.c", "C:\\B\\3.c"}));
  EXPECT_EQ(list->flags, filelist::GLOBAL_LIST | filelist::VIEW_FULL);
  EXPECT_EQ(list->total_bytes, 2);
}

// The first word of a file named by its OS/2 path.
std::string first_word(const std::string& path) {
  std::string host;
  if (platform::host_path(path, host) != platform::NO_ERROR) {
    return {};
  }
  std::ifstream in(host);
  std::string text;
  in >> text;
  return text;
}

TEST_F(FileFindTest, AProbeOnWorkerThreadsKeepsTheHitsAndTheirOrder) {
  // Files whose content decides; the probe answers side by side ahead of the walk, the test still
  // sees every file the probe lets through, in walk order, and the hits come out the same.
  platform::testing::TestFolder folder;
  for (int a = 0; a < 8; ++a) {
    for (int b = 0; b < 6; ++b) {
      std::string name =
          "D" + std::to_string(a) + "/S" + std::to_string(b) + "/f" + std::to_string(a * 6 + b) + ".txt";
      folder.folder(std::filesystem::path(name).parent_path());
      folder.file(name, (a + b) % 3 == 0 ? "yes" : "no");
    }
  }
  static std::vector<std::string> tested;
  auto test = [](const std::string& path) {
    tested.push_back(path);
    return first_word(path) == "yes" ? TEST_TAKE : 0;
  };
  auto probe = [](const std::string& path, const std::atomic<bool>&) { return first_word(path) == "yes"; };
  std::vector<std::string> hits[2];
  for (int with_probe = 0; with_probe < 2; ++with_probe) {
    tested.clear();
    FileFind find;
    find.search("C:\\", "*.txt", test, with_probe != 0 ? +probe : nullptr);
    filelist::FileListPtr list = find.take_list();
    hits[with_probe] = hit_paths(*list);
  }
  EXPECT_EQ(hits[1], hits[0]);
  EXPECT_EQ(hits[0].size(), 16U);
  EXPECT_EQ(tested.size(), 16U) << "the test sees only what the probe lets through";
}

TEST_F(FileFindTest, EscAnsweredYesKeepsTheHitsSoFar) {
  platform::testing::TestFolder folder;
  for (int i = 0; i < 6; ++i) {
    std::string dir = "D" + std::to_string(i);
    folder.folder(dir);
    folder.file(dir + "/F.c");
  }
  FileFind find;
  find.search("C:\\", "*.c", [](const std::string& path) {
    if (path == "C:\\D2\\F.c") {
      keys.push({platform::KC_ESC, 'y'});  // typed while the third file is looked at
    }
    return TEST_TAKE;
  });
  filelist::FileListPtr list = find.take_list();
  EXPECT_EQ(hit_paths(*list), (std::vector<std::string>{"C:\\D0\\F.c", "C:\\D1\\F.c", "C:\\D2\\F.c"}));
}

TEST_F(FileFindTest, AThousandUnreadableFoldersFlashOnce) {
  platform::testing::TestFolder folder;
  for (int i = 0; i < 1000; ++i) {
    std::string dir = "L" + std::to_string(i);
    folder.folder(dir + "/IN");
    folder.file(dir + "/IN/X.c");
    std::filesystem::permissions(folder.host(dir), std::filesystem::perms::owner_exec);
  }
  folder.file("OPEN.c");
  auto search = [&] {
    FileFind find;
    find.search("C:\\", "*.c", nullptr);
    return find.hits() == 1 && flashes >= 1 && flashes <= 3 ? 0 : 1;
  };
  platform::testing::check_without_superuser(folder.root(),
                                             [&] { EXPECT_EQ(search(), 0) << flashes << " flashes"; });
}

TEST_F(FileFindTest, TheTreeNamesEveryFolderSearchedBelowTheStart) {
  platform::testing::TestFolder folder;
  folder.folder("DOC/OLD");
  folder.folder("DOC/NEW");
  folder.file("DOC/NEW/A.TXT");
  std::filesystem::create_directory_symlink("..", folder.host("DOC/UP"));
  FileFind find;
  find.search("C:\\DOC", "*.*", nullptr);
  EXPECT_EQ(std::string(find.tree().name), "C:\\DOC");
  std::vector<std::string> paths;
  for (TreeNode* node = &find.tree(); node != nullptr; node = node->next) {
    std::string path;
    ASSERT_TRUE(find_dir_path(node, path));
    paths.push_back(path);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\DOC", "C:\\DOC\\NEW", "C:\\DOC\\OLD"}));
  filelist::FileListPtr list = find.take_list();
  // The link to a folder is neither entered nor, being a folder, a hit.
  EXPECT_EQ(hit_paths(*list), (std::vector<std::string>{"C:\\DOC\\NEW\\A.TXT"}));
}

}  // namespace
}  // namespace tree
