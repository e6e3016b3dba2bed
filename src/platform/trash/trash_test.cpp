// Tests of the trash on real folders: entries go in with their info files and come back, names stay
// unique, hostile names survive, a second file system gets its own trash, and a trash that cannot be
// written leaves the entry where it was.
#include "platform/trash/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::SmallDisk;
using testing::TestFolder;

// Drives the trash through its public calls on real files, with drive C: standing for the test's
// own folder and the home trash placed below it. Entries are named by drive path when they go in,
// then checked both through list_trash and by reading files/ and info/ directly on the host. The
// small read helper gives an empty string for a file that cannot be opened, so comparing with the
// expected content also proves that the file is there.
std::string read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Trash : public ::testing::Test {
 protected:
  // folder_ is a member and so exists before this body runs, which makes its host path usable
  // here. The destructor clears the setting again so that it does not outlast the fixture.
  Trash() { set_home_trash(folder_.host("data/Trash")); }
  ~Trash() override { set_home_trash(""); }

  // The result points into `items` and is valid only while that vector is left unchanged; null
  // means that no entry came from `original`.
  [[nodiscard]] const TrashItem* find(const std::vector<TrashItem>& items,
                                      const std::string& original) const {
    for (const TrashItem& item : items) {
      if (item.original == original) {
        return &item;
      }
    }
    return nullptr;
  }

  TestFolder folder_;
};

TEST_F(Trash, EntriesGoInWithTheirInfoAndComeBack) {
  folder_.folder("docs/sub");
  folder_.file("docs/a.txt", "alpha");
  folder_.file("docs/sub/b.txt", "beta");
  ASSERT_EQ(move_to_trash("C:\\docs\\a.txt"), NO_ERROR);
  ASSERT_EQ(move_to_trash("C:\\docs\\sub"), NO_ERROR);
  EXPECT_FALSE(fs::exists(folder_.host("docs/a.txt")));
  EXPECT_EQ(read(folder_.host("data/Trash/files/a.txt")), "alpha");
  std::string info = read(folder_.host("data/Trash/info/a.txt.trashinfo"));
  // The date is the time of the run, so only its first two digits are compared. The path is
  // expected unescaped, which holds as long as the test folder's own path has only characters that
  // percent_encode keeps.
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + folder_.host("docs/a.txt") + "\nDeletionDate=20"))
      << info;
  // Only the owner may have rights on the trash, the 0700 that own_folder gives a new folder.
  EXPECT_EQ((fs::status(folder_.host("data/Trash")).permissions() & fs::perms::all), fs::perms::owner_all);

  std::vector<TrashItem> items = list_trash();
  ASSERT_EQ(items.size(), 2U);
  const TrashItem* file = find(items, folder_.host("docs/a.txt"));
  const TrashItem* dir = find(items, folder_.host("docs/sub"));
  ASSERT_NE(file, nullptr);
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(file->facts.name, "a.txt");
  EXPECT_EQ(file->facts.size, 5U);
  EXPECT_NE(dir->facts.attr & FILE_DIRECTORY, 0);
  EXPECT_EQ(shown_original(*file), "C:\\docs\\a.txt");

  // The folder is gone too: restoring makes it again; restoring over an existing entry asks first.
  fs::remove_all(folder_.host("docs"));
  ASSERT_EQ(restore_from_trash(*file, false), NO_ERROR);
  EXPECT_EQ(read(folder_.host("docs/a.txt")), "alpha");
  // A plain file now has the name of the trashed folder, so restoring that folder meets an
  // existing entry of another kind.
  folder_.file("docs/sub", "in the way");
  EXPECT_EQ(restore_from_trash(*dir, false), ERROR_FILE_EXISTS);
  ASSERT_EQ(restore_from_trash(*dir, true), NO_ERROR);  // what was in the way goes to the trash
  EXPECT_EQ(read(folder_.host("docs/sub/b.txt")), "beta");
  // This assignment ends the use of `file` and `dir`, which pointed into the old list. Both
  // restored entries have left the trash, so the one remaining is the file that was in the way.
  items = list_trash();
  ASSERT_EQ(items.size(), 1U);
  EXPECT_EQ(read(items[0].trash + "/files/" + items[0].id), "in the way");
}

TEST_F(Trash, NamesStayUniqueAndHostileNamesSurvive) {
  // Holds a space, a newline, a shell substitution, a percent sign and a quote, so it tries both
  // the escaping in the info file and the handling of the name on the host.
  const std::string hostile = "a b\n$(touch x);%'";
  folder_.folder("one");
  folder_.folder("two");
  folder_.file("one/same.txt", "1");
  folder_.file("two/same.txt", "2");
  folder_.file(hostile, "h");
  ASSERT_EQ(move_to_trash("C:\\one\\same.txt"), NO_ERROR);
  ASSERT_EQ(move_to_trash("C:\\two\\same.txt"), NO_ERROR);
  ASSERT_EQ(move_to_trash("C:\\" + hostile), NO_ERROR);
  // The name same.txt is already taken in files/, so the second entry gets the suffix ".2" there.
  EXPECT_EQ(read(folder_.host("data/Trash/files/same.txt.2")), "2");
  // A file x would appear if a shell expanded the name in this folder.
  EXPECT_FALSE(fs::exists(folder_.root() + "/x"));
  std::vector<TrashItem> items = list_trash();
  ASSERT_EQ(items.size(), 3U);
  const TrashItem* odd = find(items, folder_.host(hostile));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->facts.name, hostile);
  ASSERT_EQ(restore_from_trash(*odd, false), NO_ERROR);
  EXPECT_EQ(read(folder_.host(hostile)), "h");
}

TEST_F(Trash, ErasedEntriesAreGoneWithEverythingInThem) {
  folder_.folder("tree/locked/deeper");
  folder_.file("tree/locked/deeper/f", "x");
  ASSERT_EQ(move_to_trash("C:\\tree"), NO_ERROR);
  ::chmod(folder_.host("data/Trash/files/tree/locked").c_str(), 0500);
  std::vector<TrashItem> items = list_trash();
  ASSERT_EQ(items.size(), 1U);
  // With mode 0500 an ordinary user cannot remove "deeper" from "locked". This passes because the
  // removal first gives the owner's rights back to folders that lack them.
  ASSERT_EQ(erase_from_trash(items[0]), NO_ERROR);
  EXPECT_FALSE(fs::exists(folder_.host("data/Trash/files/tree")));
  EXPECT_FALSE(fs::exists(folder_.host("data/Trash/info/tree.trashinfo")));
  EXPECT_TRUE(list_trash().empty());
}

TEST_F(Trash, BrokenInfoFilesAndTheTrashItselfAreLeftAlone) {
  folder_.folder("data/Trash/info");
  folder_.folder("data/Trash/files");
  // This info file is readable but has no entry in files/; the junk pair below is the reverse, an
  // entry whose info text is refused. Neither may be listed.
  folder_.file("data/Trash/info/nothing.trashinfo", "[Trash Info]\nPath=/nowhere\n");  // no entry
  folder_.file("data/Trash/files/junk", "j");
  folder_.file("data/Trash/info/junk.trashinfo", "not an info file");
  EXPECT_TRUE(list_trash().empty());
  // Refused in turn are an entry inside the trash, a folder that contains the trash, and the root
  // of a drive.
  EXPECT_EQ(move_to_trash("C:\\data\\Trash\\files\\junk"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(move_to_trash("C:\\data"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(move_to_trash("C:\\"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(move_to_trash("C:\\missing"), ERROR_FILE_NOT_FOUND);
}

// A second file system: drive D: is a small tmpfs.
TEST_F(Trash, TheTopDirectoryTrashTakesItsEntriesAndAFullOrReadOnlyDiskKeepsThem) {
  std::string mount = folder_.host("disk");
  SmallDisk disk(mount, 256);
  // Where the small disk cannot be mounted, the test is skipped with the reason and does not fail.
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  // C: is named again because the call gives the whole drive list, and D: is the mounted disk.
  drives_configure("C=" + folder_.root() + ";D=" + mount);
  std::ofstream(mount + "/far.txt") << "far";
  ASSERT_EQ(move_to_trash("D:\\far.txt"), NO_ERROR);
  // The new disk has no shared .Trash at its top, so the .Trash-$UID form is used.
  std::string trash = mount + "/.Trash-" + std::to_string(::getuid());
  EXPECT_EQ(read(trash + "/files/far.txt"), "far");
  // In a top-directory trash the path is relative to the top of the file system, hence "far.txt"
  // alone.
  EXPECT_TRUE(read(trash + "/info/far.txt.trashinfo").starts_with("[Trash Info]\nPath=far.txt\n"));
  EXPECT_FALSE(fs::exists(folder_.host("data/Trash")));  // nothing went to the home trash
  std::vector<TrashItem> items = list_trash();
  const TrashItem* far = find(items, mount + "/far.txt");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(shown_original(*far), "D:\\far.txt");
  ASSERT_EQ(restore_from_trash(*far, false), NO_ERROR);
  EXPECT_EQ(read(mount + "/far.txt"), "far");

  disk.fill();
  // The trash lies on the same full disk, so the move must fail and leave the file readable in its
  // place.
  EXPECT_EQ(move_to_trash("D:\\far.txt"), ERROR_DISK_FULL);
  EXPECT_EQ(read(mount + "/far.txt"), "far");
  // Room is made first, so that the next failure comes from the write protection and not from a
  // full disk.
  fs::remove(mount + "/filler");
  ASSERT_TRUE(disk.make_read_only());
  EXPECT_EQ(move_to_trash("D:\\far.txt"), ERROR_WRITE_PROTECT);
  EXPECT_EQ(read(mount + "/far.txt"), "far");
}

}  // namespace
}  // namespace platform
