// Tests of the tree scan: folders in name order at every level, hidden ones included, links and
// pseudo file systems never entered.
#include "tree/tree_scan.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>

#include "platform/files/drives.h"
#include "platform/files/test_folder.h"

namespace tree {
namespace {

std::vector<std::string> scanned_paths() {
  TreeNode root{};
  (void)reset_root(root);
  EXPECT_TRUE(scan_drive(root, nullptr));
  // Parents are linked once the whole chain stands, before any path is built from it.
  link_parents(root);
  std::vector<std::string> paths;
  for (TreeNode* node = &root; node != nullptr; node = node->next) {
    paths.push_back(node_path(*node));
  }
  // The vector owns its strings, so they outlive the nodes freed here.
  free_tree(root);
  return paths;
}

TEST(TreeScan, FoldersInNameOrderWithoutLinksOrFiles) {
  platform::testing::TestFolder folder;
  // The folders are created out of order, so a sorted result cannot come from creation order.
  for (const char* name : {"b/z", "b/a", "a", ".git/objects", "B"}) {
    folder.folder(name);
  }
  folder.file("a/file");
  // Following either link would lead the walk out of its folder or back to a level above it.
  std::filesystem::create_directory_symlink("/", folder.host("a/root"));
  std::filesystem::create_directory_symlink("..", folder.host("up"));
  (void)platform::select_drive('C');
  // Names compare by byte value, so "B" sorts before "a", and "b" stays a separate folder.
  EXPECT_EQ(scanned_paths(), (std::vector<std::string>{"\\", "\\.git", "\\.git\\objects", "\\B", "\\a", "\\b",
                                                       "\\b\\a", "\\b\\z"}));
}

TEST(TreeScan, APseudoFileSystemIsListedButNotEntered) {
  platform::testing::TestFolder folder;
  folder.folder("proc");
  folder.folder("usr/lib");
  if (::mount("proc", folder.host("proc").c_str(), "proc", 0, nullptr) != 0) {
    GTEST_SKIP() << "mounting proc needs the right to mount (run as root)";
  }
  (void)platform::select_drive('C');
  // The scan has to run while proc is mounted, so its result is stored and compared after the
  // unmount.
  std::vector<std::string> paths = scanned_paths();
  ::umount(folder.host("proc").c_str());
  EXPECT_EQ(paths, (std::vector<std::string>{"\\", "\\proc", "\\usr", "\\usr\\lib"}));
}

}  // namespace
}  // namespace tree
