// Safe saving: the temporary file beside the target, its metadata, the backup as a second name, links
// followed, and nothing left behind after a discard.
#include "platform/files/replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/test_folder.h"
#include "platform/files/typed_path.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs the replacement file on real files in a scratch folder that the program sees as drive C:,
// so the checks read host paths while the calls under test get OS/2 paths. A save goes through
// create, write, finish and commit in that order. Contents are compared afterwards, and the number
// of directory entries shows whether a temporary file was left behind. The link test looks at path
// resolution alone, and the last test at turning typed host paths into drive paths.
std::string read_host(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts direct entries of every kind, without those in subfolders; the iterator leaves out "."
// and "..", so a folder with one file gives 1.
int entries(const std::string& host_dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(host_dir), fs::directory_iterator()));
}

// A failed ASSERT here returns from this helper only: the calling test is marked as failed but
// runs on.
void write(ReplacementFile& output, const std::string& text) {
  std::size_t done = 0;
  ASSERT_EQ(output.file().write(text.data(), text.size(), done), NO_ERROR);
}

TEST(ReplacementFile, ReplacesOnlyOnCommitAndKeepsThePermissions) {
  testing::TestFolder folder;
  folder.file("a.txt", "old");
  fs::permissions(folder.host("a.txt"), fs::perms(0640));
  {
    // The scope ends without finish or commit, so the destructor has to remove the temporary file:
    // the count goes from 2 back to 1.
    ReplacementFile output;
    ASSERT_EQ(output.create("C:\\a.txt"), NO_ERROR);
    write(output, "new");
    EXPECT_EQ(entries(folder.root()), 2);
    EXPECT_EQ(read_host(folder.host("a.txt")), "old");
  }
  EXPECT_EQ(entries(folder.root()), 1);  // discarded without a commit
  ReplacementFile output;
  ASSERT_EQ(output.create("C:\\a.txt"), NO_ERROR);
  write(output, "new");
  ASSERT_EQ(output.finish(), NO_ERROR);
  ASSERT_EQ(output.commit(), ReplacementFile::Commit::done);
  EXPECT_EQ(read_host(folder.host("a.txt")), "new");
  EXPECT_EQ(fs::status(folder.host("a.txt")).permissions(), fs::perms(0640));
  EXPECT_EQ(entries(folder.root()), 1);
}

TEST(ReplacementFile, TheOldContentsGoUnderTheBackupNameAndAReadOnlyBackupIsKept) {
  testing::TestFolder folder;
  folder.file("a.txt", "old");
  folder.file("a.BAK", "older");
  using Commit = ReplacementFile::Commit;
  // Round one leaves "new" with the backup "old" in place of "older"; round two leaves "newer"
  // with the backup "new". The backup thus holds just the contents before the last save.
  for (const char* text : {"new", "newer"}) {
    ReplacementFile output;
    ASSERT_EQ(output.create("C:\\a.txt"), NO_ERROR);
    write(output, text);
    ASSERT_EQ(output.finish(), NO_ERROR);
    ASSERT_EQ(output.commit("C:\\a.BAK"), Commit::done);
    EXPECT_EQ(read_host(folder.host("a.txt")), text);
  }
  EXPECT_EQ(read_host(folder.host("a.BAK")), "new");
  EXPECT_EQ(entries(folder.root()), 2);

  // On the host, deleting a file needs write permission on its folder, not on the file, so the
  // read-only bit alone would not protect the backup; commit has to refuse by itself.
  fs::permissions(folder.host("a.BAK"), fs::perms::owner_read);
  ReplacementFile output;
  ASSERT_EQ(output.create("C:\\a.txt"), NO_ERROR);
  write(output, "newest");
  ASSERT_EQ(output.finish(), NO_ERROR);
  EXPECT_EQ(output.commit("C:\\a.BAK"), Commit::backup_failed);
  // The entries are counted while this object still lives, so the temporary file must go before
  // the destructor would remove it.
  output.discard();
  EXPECT_EQ(read_host(folder.host("a.txt")), "newer");
  EXPECT_EQ(read_host(folder.host("a.BAK")), "new");
  EXPECT_EQ(entries(folder.root()), 2);
}

TEST(ReplacementFile, LinksLeadToTheirTargets) {
  testing::TestFolder folder;
  folder.folder("real");
  folder.file("real/data.txt", "x");
  fs::create_symlink("real/data.txt", folder.host("link.txt"));
  fs::create_symlink("real/new.txt", folder.host("dangling.txt"));
  // A link to itself never reaches a file, so resolving it must end with an error instead of
  // running on.
  fs::create_symlink("loop.txt", folder.host("loop.txt"));
  struct Case {
    const char* path;
    const char* target;
    bool exists;
  };
  const Case cases[] = {
      {"C:\\link.txt", "C:\\real\\data.txt", true},
      {"C:\\dangling.txt", "C:\\real\\new.txt", false},
      {"C:\\plain.txt", "C:\\plain.txt", false},
      {"C:\\real", "C:\\real", true},
  };
  for (const Case& c : cases) {
    SaveTarget target;
    ASSERT_EQ(resolve_save_target(c.path, target), NO_ERROR) << c.path;
    EXPECT_EQ(target.path, c.target);
    EXPECT_EQ(target.exists, c.exists) << c.path;
  }
  SaveTarget target;
  EXPECT_EQ(resolve_save_target("C:\\loop.txt", target), ERROR_PATH_NOT_FOUND);
}

TEST(TypedPath, HostPathsBecomeDrivePaths) {
  testing::TestFolder folder;
  EXPECT_EQ(os2_typed_path(folder.root() + "/x.txt"), "C:\\x.txt");
  // A host path outside the test folder comes out on Z:, while a relative name and a path that
  // already has a drive pass unchanged.
  EXPECT_EQ(os2_typed_path("/etc"), "Z:\\etc");
  EXPECT_EQ(os2_typed_path("notes.txt"), "notes.txt");
  EXPECT_EQ(os2_typed_path("C:\\A"), "C:\\A");
}

}  // namespace
}  // namespace platform
