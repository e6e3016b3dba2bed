// Tests of the folder watches on real folders: the host queues each event when the change happens,
// so reading right after a change sees it.
#include "platform/watch/dir_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/files/test_folder.h"

namespace platform {
namespace {

using testing::TestFolder;

// Drains the queue into a fresh vector, so each call returns just the events queued since the
// previous one. The tests rely on this to tie a result to a single step.
std::vector<WatchEvent> events(DirWatch& watch) {
  std::vector<WatchEvent> out;
  (void)watch.read_events(out);
  return out;
}

TEST(DirWatch, ReportsCreateWriteRenameAndRemoveByName) {
  TestFolder folder;
  folder.folder("SHOWN");
  DirWatch watch;
  ASSERT_TRUE(watch.usable());
  int id = watch.add("C:\\SHOWN");
  ASSERT_GE(id, 0);
  // Starting a watch must queue nothing itself; otherwise got[0] below might not belong to a.txt.
  EXPECT_TRUE(events(watch).empty());

  folder.file("SHOWN/a.txt", "x");
  std::vector<WatchEvent> got = events(watch);
  // Creating and writing one file may queue several events, so the count is left open and just the
  // first is checked.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].watch, id);
  EXPECT_EQ(got[0].kind, WatchEventKind::changed);
  EXPECT_EQ(got[0].name, "a.txt");

  std::filesystem::rename(folder.host("SHOWN/a.txt"), folder.host("SHOWN/b.txt"));
  got = events(watch);
  // A rename inside one watched folder gives two events, old name first, and the shared cookie is
  // what pairs them.
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[0].kind, WatchEventKind::moved_from);
  EXPECT_EQ(got[0].name, "a.txt");
  EXPECT_EQ(got[1].kind, WatchEventKind::moved_to);
  EXPECT_EQ(got[1].name, "b.txt");
  EXPECT_EQ(got[0].cookie, got[1].cookie);

  folder.folder("SHOWN/sub");
  got = events(watch);
  ASSERT_EQ(got.size(), 1U);
  EXPECT_TRUE(got[0].directory);

  std::filesystem::remove(folder.host("SHOWN/b.txt"));
  got = events(watch);
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].kind, WatchEventKind::removed);
  EXPECT_EQ(got[0].name, "b.txt");
}

TEST(DirWatch, TheFolderGoingAwayIsReportedOnceAndEndsTheWatch) {
  TestFolder folder;
  folder.folder("GONE");
  DirWatch watch;
  int id = watch.add("C:\\GONE");
  ASSERT_GE(id, 0);
  std::filesystem::remove(folder.host("GONE"));
  std::vector<WatchEvent> got = events(watch);
  // inotify also queues IN_IGNORED when a watch ends; the size of 1 checks that it does not
  // surface as a second event.
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].kind, WatchEventKind::folder_gone);
  EXPECT_EQ(got[0].watch, id);
  watch.remove(id);  // already ended by the host: nothing happens
  EXPECT_TRUE(events(watch).empty());
}

TEST(DirWatch, AFolderThatIsTheWorkingDirectoryIsSeenGoneOrReplacedByLooking) {
  TestFolder folder;
  folder.folder("CWD");
  folder.folder("OTHER");
  DirWatch watch;
  int cwd = watch.add("C:\\CWD");
  int other = watch.add("C:\\OTHER");
  EXPECT_EQ(watch.presence(cwd), DirWatch::Presence::same);
  // A working directory stays alive in the kernel after its removal, so presence() has to look at
  // the path.
  ASSERT_EQ(::chdir(folder.host("CWD").c_str()), 0);
  std::filesystem::remove(folder.host("CWD"));  // the host holds back its event while it is in use
  EXPECT_EQ(watch.presence(cwd), DirWatch::Presence::gone);
  // Renaming keeps the old folder alive, so the new one at its path cannot be given the same inode
  // number.
  std::filesystem::rename(folder.host("OTHER"), folder.host("OLD"));
  std::filesystem::create_directory(folder.host("OTHER"));
  EXPECT_EQ(watch.presence(other), DirWatch::Presence::replaced);
  // Leaves the removed folder, so that later tests do not run in a working directory without a
  // path.
  ASSERT_EQ(::chdir("/"), 0);
}

TEST(DirWatch, AFolderAddedTwiceStaysWatchedUntilBothRemove) {
  TestFolder folder;
  DirWatch watch;
  int first = watch.add("C:\\");
  int second = watch.add("C:\\");
  ASSERT_EQ(first, second);
  // Takes the count of users from 2 to 1, so the host watch must stay.
  watch.remove(first);
  folder.file("still.txt");
  EXPECT_FALSE(events(watch).empty());
  watch.remove(second);
  folder.file("after.txt");
  EXPECT_TRUE(events(watch).empty());
}

TEST(DirWatch, FoldersWithoutLocalNotificationAreNotWatched) {
  // Maps drive P: to /proc, a folder that exists but must still be refused.
  TestFolder folder("P=/proc");
  DirWatch watch;
  EXPECT_EQ(watch.add("C:\\MISSING"), -1);
  EXPECT_EQ(watch.add("P:\\"), -1);  // a pseudo file system: F3 as before
}

}  // namespace
}  // namespace platform
