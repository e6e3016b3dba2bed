/*
 * Exercises walk_directory against real folders, links, mounts and permission bits on the host,
 * reached through configured drive letters. Most tests build a small tree, run a walk with a
 * visitor that turns calls into text lines, and compare the whole list, so a wrong order, a
 * missing call and an extra call all show up the same way. Read-ahead is tested by equality: the
 * same walk runs without and with workers, and the two logs must match. The removal tests act on
 * the tree from inside the calls and look at the disk afterwards.
 */
#include "platform/files/dir_walk.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/test_folder.h"
#include "platform/system/test_identity.h"

namespace platform {
namespace {

// Indexed by the numeric value of WalkRefusal, so the order here must follow the enum's.
constexpr const char* kRefusals[] = {"unreadable", "pseudo", "other-fs"};

// Writes every call as a line ("enter A", "visit A/x file", "leave A", ...) and can stop at a name.
class Recorder : public WalkVisitor {
 public:
  std::vector<std::string> log;
  // Compared with the last path component, so the walk stops at the first visited entry of that
  // name in whatever folder it lies. Left empty it stops nowhere, since entries below the start
  // have a name.
  std::string stop_at;
  // The start folder's relative path is "", so an empty default here would skip the whole walk.
  std::string skip = "-";  // the relative path of a folder not to enter

  // The line is logged before the skip is decided: a skipped folder still shows its "enter" line,
  // but has no "leave" line.
  WalkStep enter(const WalkEntry& folder) override {
    log.push_back("enter " + std::string(folder.relative));
    return std::string(folder.relative) == skip ? WalkStep::skip : WalkStep::go_on;
  }
  WalkStep visit(const WalkEntry& entry) override {
    // Indexed by the numeric value of WalkKind. "dir" has to keep its place even though folders
    // are reported through other calls, or links and special files would get the wrong word.
    static constexpr const char* kKinds[] = {"file", "dir", "link", "special"};
    log.push_back("visit " + std::string(entry.relative) + " " + kKinds[static_cast<int>(entry.kind)]);
    return entry.name == stop_at ? WalkStep::stop : WalkStep::go_on;
  }
  WalkStep leave(const WalkEntry& folder, bool complete) override {
    // For the start folder the relative part is empty, which gives "leave " when complete and
    // "leave  part", with two blanks, when cut short.
    log.push_back("leave " + std::string(folder.relative) + (complete ? "" : " part"));
    return WalkStep::go_on;
  }
  WalkStep not_entered(const WalkEntry& folder, WalkRefusal reason, Result error) override {
    // The code is added only when there is one, so a refused pseudo file system reads "refused
    // Proc pseudo" while an unreadable folder ends in its error number.
    log.push_back("refused " + std::string(folder.relative) + " " + kRefusals[static_cast<int>(reason)] +
                  (error != NO_ERROR ? " " + std::to_string(error) : ""));
    return WalkStep::go_on;
  }
};

class DirWalk : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so trees and changes to permissions do
  // not carry over from one test to the next.
  testing::TestFolder folder;

  // A file with its folders.
  void file(const std::string& relative, const std::string& text = "") const {
    std::filesystem::create_directories(std::filesystem::path(folder.host(relative)).parent_path());
    folder.file(relative, text);
  }

  // Runs a walk without workers and returns a copy of the log. The result is checked with EXPECT
  // because ASSERT can only be used in functions that return nothing. How the walk ended is not
  // checked here; tests that care call walk_directory themselves.
  std::vector<std::string> walk(const std::string& start, Recorder& recorder, WalkOrder order,
                                bool same_fs = false) {
    WalkOptions options;
    options.order = order;
    options.same_file_system = same_fs;
    WalkEnd end = WalkEnd::completed;
    EXPECT_EQ(walk_directory(start, recorder, options, end), NO_ERROR);
    return recorder.log;
  }
};

// With files first, a.txt and b.txt precede M and Z, and inside M the file c precedes Deep
// although "D" sorts before "c". Plain by_name mixes the kinds, so M comes directly after the
// start's own line at index 0.
TEST_F(DirWalk, VisitsInTheAskedOrderWithPreAndPostOrderCalls) {
  file("T/b.txt", "12345");
  file("T/a.txt");
  folder.folder("T/Z");
  folder.folder("T/M/Deep");
  file("T/M/Deep/x");
  file("T/M/c");
  Recorder by_name;
  EXPECT_EQ(walk("C:\\T", by_name, WalkOrder::files_first_by_name),
            (std::vector<std::string>{"enter ", "visit a.txt file", "visit b.txt file", "enter M",
                                      "visit M/c file", "enter M/Deep", "visit M/Deep/x file", "leave M/Deep",
                                      "leave M", "enter Z", "leave Z", "leave "}));
  Recorder sorted;
  std::vector<std::string> log = walk("C:\\T", sorted, WalkOrder::by_name);
  EXPECT_EQ(log[1], "enter M");  // capitals sort before small letters in byte order
  EXPECT_EQ(log.back(), "leave ");
}

// A walk that keeps folders only makes the folder calls of the whole walk, in the same order, with and
// without workers, and never a call for a file, a link (to a folder too) or a special file.
TEST_F(DirWalk, FoldersOnlyMakesTheFolderCallsOfTheWholeWalk) {
  file("T/b.txt");
  file("T/M/Deep/x");
  file("T/M/c");
  folder.folder("T/Z");
  // The link points at a folder of the same tree, so following it would repeat the calls for M and
  // its contents.
  std::filesystem::create_directory_symlink(folder.host("T/M"), folder.host("T/link"));
  ASSERT_EQ(::mkfifo(folder.host("T/M/fifo").c_str(), 0600), 0);
  Recorder whole;
  std::vector<std::string> folder_calls;
  // The expected list comes from an unfiltered walk with its "visit" lines dropped, so the two
  // walks are compared with each other and not with a list written by hand.
  for (const std::string& line : walk("C:\\T", whole, WalkOrder::by_name)) {
    if (!line.starts_with("visit ")) {
      folder_calls.push_back(line);
    }
  }
  for (int workers : {0, 2}) {
    Recorder folders;
    WalkOptions options;
    options.order = WalkOrder::by_name;
    options.keeps = [](std::string_view, WalkKind kind) { return kind == WalkKind::directory; };
    options.workers = workers;
    // A tree this small could be finished before slow reads start the workers, so they are started
    // with the walk.
    options.workers_at_once = true;
    // Starts as the opposite of the expected value, so the check below passes only if the walk
    // sets it.
    WalkEnd end = WalkEnd::stopped;
    ASSERT_EQ(walk_directory("C:\\T", folders, options, end), NO_ERROR);
    EXPECT_EQ(end, WalkEnd::completed);
    EXPECT_EQ(folders.log, folder_calls) << workers;
  }
}

TEST_F(DirWalk, EntriesCarryTheirPathsAndFacts) {
  file("T/Sub/data.bin", std::string(1000, 'x'));
  // Copies the views into strings of its own, because they end with the call, and asks for the
  // facts inside the call, while the entry's folder is still open.
  struct Facts : WalkVisitor {
    std::string os2, host, name;
    int depth = 0;
    WalkStat stat;
    FindBuffer found;
    WalkStep visit(const WalkEntry& entry) override {
      os2 = entry.os2_path();
      host = entry.host_path;
      name = entry.name;
      depth = entry.depth;
      EXPECT_EQ(walk_stat(entry, stat), NO_ERROR);
      EXPECT_EQ(walk_describe(entry, found), NO_ERROR);
      return WalkStep::go_on;
    }
  } facts;
  WalkEnd end = WalkEnd::stopped;
  // The lower-case drive and the ".." check that the start is made absolute first: the entry must
  // report "C:\T\Sub\data.bin". Its depth is 2 because T is 0 and Sub is 1.
  ASSERT_EQ(walk_directory("c:\\t\\..\\T", facts, {}, end), NO_ERROR);
  EXPECT_EQ(end, WalkEnd::completed);
  EXPECT_EQ(facts.os2, "C:\\T\\Sub\\data.bin");
  EXPECT_EQ(facts.host, folder.host("T/Sub/data.bin"));
  EXPECT_EQ(facts.name, "data.bin");
  EXPECT_EQ(facts.depth, 2);
  EXPECT_EQ(facts.stat.size, 1000U);
  EXPECT_EQ(facts.found.size, 1000U);
  EXPECT_EQ(facts.found.name, "data.bin");
}

// Writes every call with the facts an entry carries, so that walks with and without read-ahead can be
// compared call for call.
class FactRecorder : public Recorder {
 public:
  WalkStep visit(const WalkEntry& entry) override {
    WalkStat stat;
    FindBuffer found;
    // The result codes go into the log beside the values, so a read that fails in only one of the
    // compared walks is a difference too.
    Result stated = walk_stat(entry, stat);
    Result described = walk_describe(entry, found);
    log.push_back("facts " + std::string(entry.relative) + " " + std::to_string(stated) + " " +
                  std::to_string(stat.size) + " " + std::to_string(stat.mode) + " " +
                  std::to_string(described) + " " + std::to_string(found.attr) + " " +
                  std::to_string(found.size) + " " + (walk_is_hidden(entry) ? "hidden" : "shown"));
    return Recorder::visit(entry);
  }
  WalkStep enter(const WalkEntry& folder) override {
    // The start folder is logged as "no" without asking; only folders below it are tested for
    // being hidden.
    log.push_back(std::string("hidden? ") + (folder.depth > 0 && walk_is_hidden(folder) ? "yes" : "no"));
    return Recorder::enter(folder);
  }
};

TEST_F(DirWalk, ReadAheadGivesTheSameCallsAndFactsInTheSameOrder) {
  // A tree wider and deeper than the read-ahead holds, with links, an unreadable folder, a hidden
  // bit and dot names.
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 5; ++b) {
      std::string dir = "T/d" + std::to_string(a) + "/e" + std::to_string(b);
      // The length a * 10 + b differs for each folder, from 0 to 54, so facts attached to the
      // wrong f.txt change the log.
      file(dir + "/f.txt", std::string(static_cast<std::size_t>(a * 10 + b), 'x'));
      file(dir + "/.dot");
      folder.folder(dir + "/empty");
    }
  }
  file("T/top.bin", "1234");
  std::filesystem::create_directory_symlink(folder.host("T/d1"), folder.host("T/d2/link"));
  std::filesystem::create_symlink("missing", folder.host("T/d3/broken"));
  // The value is the three characters "0x2" without a terminating zero. Where the file system
  // refuses the attribute, xattrs is false and only the last block of the test is left out.
  bool xattrs = ::setxattr(folder.host("T/d4/e1/f.txt").c_str(), "user.DOSATTRIB", "0x2", 3, 0) == 0 &&
                ::setxattr(folder.host("T/d5/e0").c_str(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
  // A superuser can read this folder all the same. The comparison holds either way, since both
  // walks run as the same user.
  std::filesystem::permissions(folder.host("T/d0/e3"), std::filesystem::perms::none);
  struct Case {
    WalkOrder order;
    std::uint8_t read_ahead;
    std::string stop_at;
  };
  // The two stops lie at opposite ends of the tree: "top.bin" sorts after d0 to d5, so nearly
  // everything has been walked, while "f.txt" is met in d0/e0, when workers may still be reading
  // folders ahead.
  const Case cases[] = {
      {WalkOrder::by_name, 0, ""},
      {WalkOrder::files_first_by_name, WALK_READ_STAT | WALK_READ_HIDDEN, ""},
      {WalkOrder::files_first_by_name, WALK_READ_DESCRIBE | WALK_READ_HIDDEN, ""},
      {WalkOrder::by_name, WALK_READ_STAT | WALK_READ_DESCRIBE | WALK_READ_HIDDEN, "top.bin"},
      {WalkOrder::by_name, WALK_READ_STAT, "f.txt"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> logs[2];
    for (int workers : {0, 3}) {
      FactRecorder recorder;
      recorder.stop_at = c.stop_at;
      WalkOptions options;
      options.order = c.order;
      options.read_ahead = c.read_ahead;
      options.workers = workers;
      options.workers_at_once = true;
      WalkEnd end = WalkEnd::completed;
      ASSERT_EQ(walk_directory("C:\\T", recorder, options, end), NO_ERROR);
      logs[workers == 0 ? 0 : 1] = recorder.log;
    }
    EXPECT_EQ(logs[0], logs[1]) << "order " << static_cast<int>(c.order) << ", stop at " << c.stop_at;
    // Guards against two equal but nearly empty logs. A readable e folder gives ten lines: two
    // each for .dot and f.txt, three each for itself and empty. Thirty of them come to about 300,
    // well above 200.
    EXPECT_GT(logs[0].size(), c.stop_at.empty() ? 200U : 3U);
  }
  // Equal logs would not reveal a hidden bit missed by both walks, so this walk looks for it
  // directly. It starts in the folder itself, which makes the relative path plain "f.txt".
  if (xattrs) {
    FactRecorder recorder;
    WalkOptions options;
    options.order = WalkOrder::by_name;
    options.read_ahead = WALK_READ_HIDDEN;
    options.workers = 2;
    options.workers_at_once = true;
    WalkEnd end = WalkEnd::completed;
    ASSERT_EQ(walk_directory("C:\\T\\d4\\e1", recorder, options, end), NO_ERROR);
    EXPECT_NE(std::find_if(recorder.log.begin(), recorder.log.end(),
                           [](const std::string& line) {
                             return line.starts_with("facts f.txt") && line.ends_with(" hidden");
                           }),
              recorder.log.end());
  }
}

TEST_F(DirWalk, ReadAheadStartsWhenReadsTurnSlowAndKeepsTheOrder) {
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 8; ++b) {
      file("T/d" + std::to_string(a) + "/e" + std::to_string(b) + "/f" + std::to_string(b % 3) + ".txt");
    }
  }
  // The probe makes every folder with a file slow to read; it notes which thread it ran on.
  struct ProbeRecorder : Recorder {
    WalkStep visit(const WalkEntry& entry) override {
      // Facts are used without a null check because the walk asks for WALK_READ_PROBE, which the
      // test expects to be answered with and without workers.
      log.push_back("probe " + std::string(entry.relative) + " " + (entry.facts->probe ? "yes" : "no"));
      return Recorder::visit(entry);
    }
  };
  std::vector<std::string> logs[2];
  // Atomic because two workers may run the probe at the same moment.
  std::atomic<int> probes_elsewhere{0};
  for (int workers : {0, 2}) {
    ProbeRecorder recorder;
    WalkOptions options;
    options.order = WalkOrder::by_name;
    options.read_ahead = WALK_READ_PROBE;
    options.workers = workers;
    std::thread::id walk_thread = std::this_thread::get_id();
    options.probe = [&](const std::string& os2_path, const std::atomic<bool>&) {
      // The delay makes the walk's own reads slow enough to start the workers, as workers_at_once
      // stays off here.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      if (std::this_thread::get_id() != walk_thread) {
        ++probes_elsewhere;
      }
      return os2_path.ends_with("f1.txt");
    };
    WalkEnd end = WalkEnd::stopped;
    ASSERT_EQ(walk_directory("C:\\T", recorder, options, end), NO_ERROR);
    EXPECT_EQ(end, WalkEnd::completed);
    logs[workers == 0 ? 0 : 1] = recorder.log;
    if (workers == 0) {
      EXPECT_EQ(probes_elsewhere.load(), 0);
    }
  }
  EXPECT_EQ(logs[0], logs[1]);
  // There are 32 files with two lines each and 37 folders with an enter and a leave, 138 lines in
  // all.
  EXPECT_GT(logs[0].size(), 100U);
  // The first folders were read on the walk's thread, the rest ahead of it.
  EXPECT_GT(probes_elsewhere.load(), 0);
  // The tree holds 32 files, one in each e folder. Fewer than 32 probes on other threads means
  // that at least one ran on the walk's own thread before the workers took over.
  EXPECT_LT(probes_elsewhere.load(), 32);
}

TEST_F(DirWalk, NeverFollowsALink) {
  file("Outside/keep.txt");
  folder.folder("T");
  std::filesystem::create_directory_symlink(folder.host("Outside"), folder.host("T/link"));
  std::filesystem::create_symlink(folder.host("Outside/keep.txt"), folder.host("T/file_link"));
  Recorder recorder;
  EXPECT_EQ(walk("C:\\T", recorder, WalkOrder::by_name),
            (std::vector<std::string>{"enter ", "visit file_link link", "visit link link", "leave "}));
  // A start that is itself a link is refused; a drive root that is a link on the host is walked.
  Recorder through_link;
  EXPECT_EQ(walk("C:\\T\\link", through_link, WalkOrder::as_read),
            (std::vector<std::string>{"refused  unreadable " + std::to_string(ERROR_PATH_NOT_FOUND)}));
  // L: is set to the link refused just above, so the same link is turned down as a plain start and
  // walked as a drive root.
  drives_configure("C=" + folder.root() + ";L=" + folder.host("T/link"));
  Recorder root;
  EXPECT_EQ(walk("L:\\", root, WalkOrder::as_read),
            (std::vector<std::string>{"enter ", "visit keep.txt file", "leave "}));
}

TEST_F(DirWalk, StopEndsTheWalkButLeavesAreStillCalled) {
  file("T/A/one");
  file("T/A/two");
  file("T/B/three");
  Recorder recorder;
  recorder.stop_at = "one";
  WalkOptions options;
  options.order = WalkOrder::by_name;
  WalkEnd end = WalkEnd::completed;
  ASSERT_EQ(walk_directory("C:\\T", recorder, options, end), NO_ERROR);
  EXPECT_EQ(end, WalkEnd::stopped);
  // Neither "two" nor B appears after the stop, yet both open folders, A and the start, get their
  // leave call, marked as incomplete.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"enter ", "enter A", "visit A/one file", "leave A part",
                                                    "leave  part"}));
  Recorder skipper;
  skipper.skip = "A";
  EXPECT_EQ(
      walk("C:\\T", skipper, WalkOrder::by_name),
      (std::vector<std::string>{"enter ", "enter A", "enter B", "visit B/three file", "leave B", "leave "}));
}

TEST_F(DirWalk, ReportsWhatCannotBeWalked) {
  Recorder missing;
  // A start that can be named but not opened is no failure of the walk itself: walk() still
  // expects NO_ERROR, and the error arrives through not_entered.
  EXPECT_EQ(walk("C:\\Nothing", missing, WalkOrder::as_read),
            (std::vector<std::string>{"refused  unreadable " + std::to_string(ERROR_FILE_NOT_FOUND)}));
  Recorder proc;
  // Z: is the host's root, so that the machine's real proc can be named as a start folder.
  drives_configure("C=" + folder.root() + ";Z=/");
  EXPECT_EQ(walk("Z:\\proc", proc, WalkOrder::as_read), (std::vector<std::string>{"refused  pseudo"}));
  WalkEnd end = WalkEnd::completed;
  // No drive Q: is configured, so the start cannot be named and the error comes back as the result
  // instead.
  EXPECT_EQ(walk_directory("Q:\\", proc, {}, end), ERROR_INVALID_DRIVE);
}

TEST_F(DirWalk, UnreadableFolderIsReportedAndTheRestWalked) {
  file("T/Locked/secret");
  file("T/open.txt");
  // Search permission alone lets names inside be reached but not listed, so opening the folder for
  // reading is denied.
  std::filesystem::permissions(folder.host("T/Locked"), std::filesystem::perms::owner_exec);
  auto check = [&] {
    Recorder recorder;
    EXPECT_EQ(walk("C:\\T", recorder, WalkOrder::by_name),
              (std::vector<std::string>{"enter ",
                                        "refused Locked unreadable " + std::to_string(ERROR_ACCESS_DENIED),
                                        "visit open.txt file", "leave "}));
  };
  // Permission bits do not hold back a superuser, who would read Locked without an error.
  testing::check_without_superuser(folder.root(), check);
}

// Mounts a file system below the test folder for one test and takes it away again.
class Mount {
 public:
  Mount(const std::string& type, const std::string& where) : where_(where) {
    // The size limit is an option of tmpfs; proc is mounted without options.
    const char* options = type == "tmpfs" ? "size=1m" : nullptr;
    mounted_ = ::mount(type.c_str(), where.c_str(), type.c_str(), 0, options) == 0;
  }
  // Unmounts only what this object mounted. The detaching form takes the mount out of the tree at
  // once even if something still uses it. Mount objects are locals of the test, so they go before
  // the fixture's folder does.
  ~Mount() {
    if (mounted_) {
      (void)::umount2(where_.c_str(), MNT_DETACH);
    }
  }
  // A copy would unmount the same place a second time.
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  [[nodiscard]] bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

TEST_F(DirWalk, StaysOffPseudoAndOptionallyOtherFileSystems) {
  folder.folder("T/Mnt");
  folder.folder("T/Proc");
  Mount tmpfs("tmpfs", folder.host("T/Mnt"));
  Mount proc("proc", folder.host("T/Proc"));
  if (!tmpfs.mounted() || !proc.mounted()) {
    GTEST_SKIP() << "mounting a tmpfs and proc needs the right to mount (run as root outside a restricting "
                    "container)";
  }
  // Written after the mount, so the file lies on the tmpfs; made earlier, it would be covered by
  // the mount and the walk would not see it.
  file("T/Mnt/inner");
  Recorder across;
  EXPECT_EQ(walk("C:\\T", across, WalkOrder::by_name),
            (std::vector<std::string>{"enter ", "enter Mnt", "visit Mnt/inner file", "leave Mnt",
                                      "refused Proc pseudo", "leave "}));
  Recorder same;
  // Proc is another mount as well, but is still reported as pseudo: that reason wins over
  // other-fs.
  EXPECT_EQ(walk("C:\\T", same, WalkOrder::by_name, true),
            (std::vector<std::string>{"enter ", "refused Mnt other-fs", "refused Proc pseudo", "leave "}));
}

TEST_F(DirWalk, RemovesATreeInPostOrderAndOnlyTheLinkOfALink) {
  file("Outside/keep.txt");
  file("T/A/B/f");
  file("T/g");
  std::filesystem::create_directory_symlink(folder.host("Outside"), folder.host("T/A/link"));
  // Files and links go in visit and folders in leave, because rmdir needs an empty folder and
  // leave comes after the contents. The last leave removes T itself.
  struct Remover : WalkVisitor {
    int failures = 0;
    WalkStep visit(const WalkEntry& entry) override {
      failures += walk_remove(entry) != NO_ERROR;
      return WalkStep::go_on;
    }
    WalkStep leave(const WalkEntry& folder, bool) override {
      failures += walk_remove(folder) != NO_ERROR;
      return WalkStep::go_on;
    }
  } remover;
  WalkEnd end = WalkEnd::stopped;
  ASSERT_EQ(walk_directory("C:\\T", remover, {}, end), NO_ERROR);
  EXPECT_EQ(remover.failures, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.host("T")));
  EXPECT_TRUE(std::filesystem::exists(folder.host("Outside/keep.txt")));
}

TEST_F(DirWalk, RemovalInAReadOnlyFolderSetsOnlyItsWriteBit) {
  file("T/Ro/f");
  std::filesystem::permissions(folder.host("T/Ro"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto check = [&] {
    struct Remover : WalkVisitor {
      // Starts as a value other than NO_ERROR, so the test fails if visit is never called.
      Result result = -1;
      WalkStep visit(const WalkEntry& entry) override {
        result = walk_remove(entry);
        return WalkStep::go_on;
      }
    } remover;
    WalkEnd end = WalkEnd::stopped;
    ASSERT_EQ(walk_directory("C:\\T", remover, {}, end), NO_ERROR);
    EXPECT_EQ(remover.result, NO_ERROR);
    EXPECT_FALSE(std::filesystem::exists(folder.host("T/Ro/f")));
    auto perms = std::filesystem::status(folder.host("T/Ro")).permissions();
    // The folder began with read and search for its owner (0500); adding the write bit (0200)
    // gives 0700. This visitor has no leave of its own, so Ro is still there to be looked at.
    EXPECT_EQ(perms, std::filesystem::perms::owner_all);  // write added, search bit kept, nothing else
  };
  testing::check_without_superuser(folder.root(), check);
}

}  // namespace
}  // namespace platform
