#include "fileops/walker.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "exec/command_runner.h"
#include "fileops/copy.h"
#include "fileops/fileops_test_fixture.h"

namespace fileops {
namespace {

using platform::KC_ENTER;

class Walker : public FileOpsTest {};

TEST_F(Walker, DirectorySizeCountsEveryLevelAndReports) {
  file("T/A/one", std::string(100, '1'));
  file("T/A/B/two", std::string(20, '2'));
  file("T/B/three.txt", std::string(3, '3'));
  folder("T/Empty");
  script({{}, {KC_ENTER}});
  EXPECT_EQ(dir_size("C:\\T\\*.*", 1), 123);
  EXPECT_TRUE(shown("3 Files found, total size 123 Bytes"));
  script({});
  EXPECT_EQ(dir_size("C:\\T\\*.txt", 0), 3);
  EXPECT_EQ(dir_size("C:\\T\\Empty\\*.*", 0), 0);
}

TEST_F(Walker, HiddenEntriesCountAtEveryLevel) {
  file("T/.hidden", "xx");
  file("T/.dir/inner", "yyy");
  file("T/plain", "z");
  script({});
  for (std::uint16_t level : {setup::LEVEL_BEGINNER, setup::LEVEL_ADVANCED}) {
    setup::setup_block.user_level = level;
    EXPECT_EQ(dir_size("C:\\T\\*.*", 0), 6) << level;
  }
}

TEST_F(Walker, FilesOfAFolderComeBeforeItsSubfolders) {
  file("T/Z/deep");
  file("T/b");
  file("T/a");
  std::vector<exec::CommandLine> lines;
  static std::vector<exec::CommandLine>* seen = nullptr;
  seen = &lines;
  set_recursive_runner([](const exec::CommandLine& line) { seen->push_back(line); });
  script({});
  (void)recursive_command("C:\\T\\*.*", "wc");
  set_recursive_runner(nullptr);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[2].text, "wc \"${mv2_1}\"");
  EXPECT_EQ(lines[2].names, std::vector<std::string>{host("T/Z/deep")}) << "the host path is the value";
}

TEST_F(Walker, CopyTreeRebuildsTheSourceFolderBelowTheRoot) {
  file("Src/A/one.txt", "1");
  file("Src/A/B/two.txt", "2");
  file("Src/A/B/skip.doc", "x");
  folder("Src/A/Empty");
  std::filesystem::create_symlink("one.txt", host("Src/A/link.txt"));
  script({});
  EXPECT_EQ(copy_tree("C:\\Src\\A\\*.txt", "C:\\Dst"), 0);
  EXPECT_EQ(read("Dst/Src/A/one.txt"), "1");
  EXPECT_EQ(read("Dst/Src/A/B/two.txt"), "2");
  EXPECT_FALSE(exists("Dst/Src/A/B/skip.doc"));
  EXPECT_TRUE(std::filesystem::is_directory(host("Dst/Src/A/Empty")));
  EXPECT_TRUE(std::filesystem::is_symlink(host("Dst/Src/A/link.txt")));
  EXPECT_EQ(std::filesystem::read_symlink(host("Dst/Src/A/link.txt")), "one.txt");
  // A relative start rebuilds only what lies below it.
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("C:\\Src"), platform::NO_ERROR);
  EXPECT_EQ(copy_tree("A\\*.*", "C:\\Rel\\"), 0);
  EXPECT_EQ(read("Rel/A/B/two.txt"), "2");
}

// Every entry below `root` (host path) with what a copy must keep: kind, bytes, permission bits,
// modification time to the nanosecond, link text.
std::map<std::string, std::string> tree_facts(const std::string& root) {
  std::map<std::string, std::string> facts;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    std::string path = item.path().string();
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    std::string fact;
    if (S_ISLNK(info.st_mode)) {
      fact = "link " + std::filesystem::read_symlink(item.path()).string();
    } else if (S_ISDIR(info.st_mode)) {
      fact = "dir";
    } else {
      std::ifstream in(path, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      fact = "file " + std::to_string(info.st_mode & 07777) + " " + std::to_string(info.st_mtim.tv_sec) +
             "." + std::to_string(info.st_mtim.tv_nsec) + " " + bytes.str();
    }
    facts[path.substr(root.size())] = fact;
  }
  return facts;
}

TEST_F(Walker, CopyTreeMakesAnIdenticalTreeOfManyFiles) {
  // More files and folders than the copies that run side by side, of every size the copy moves in
  // one piece or several, with odd modes, exact times, links and empty folders.
  for (int folder_number = 0; folder_number < 12; ++folder_number) {
    for (int i = 0; i < 15; ++i) {
      std::string name = "Src/D" + std::to_string(folder_number) + "/f" + std::to_string(i);
      std::size_t size = static_cast<std::size_t>((folder_number * 15 + i) * 37 % 700);
      file(name, std::string(size, static_cast<char>('a' + i)));
      std::filesystem::permissions(host(name), i % 3 == 0   ? std::filesystem::perms(0600)
                                               : i % 3 == 1 ? std::filesystem::perms(0755)
                                                            : std::filesystem::perms(0444));
      struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000 + folder_number * 1000 + i, 123456789 + i}};
      ASSERT_EQ(::utimensat(AT_FDCWD, host(name).c_str(), times, 0), 0);
    }
    folder("Src/D" + std::to_string(folder_number) + "/Empty");
  }
  std::string big(3 << 20, 'x');
  for (std::size_t i = 0; i < big.size(); i += 4096) {
    big[i] = static_cast<char>(i / 4096);
  }
  file("Src/D3/big.bin", big);
  std::filesystem::create_symlink("../D1/f1", host("Src/D2/link"));
  std::filesystem::create_symlink("nowhere", host("Src/D2/broken"));
  script({});
  ASSERT_EQ(copy_tree("C:\\Src\\*.*", "C:\\Dst"), COPY_OK);
  auto source = tree_facts(host("Src"));
  auto copied = tree_facts(host("Dst/Src"));
  // A copy takes the permission bits less the umask, as cp does.
  mode_t mask = ::umask(0);
  ::umask(mask);
  for (auto& [path, fact] : source) {
    if (fact.starts_with("file ")) {
      std::size_t end = fact.find(' ', 5);
      unsigned mode = static_cast<unsigned>(std::stoul(fact.substr(5, end - 5))) & ~mask;
      fact = "file " + std::to_string(mode) + fact.substr(end);
    }
  }
  EXPECT_EQ(copied, source);
  EXPECT_EQ(copied.size(), 12U * 17U + 3U);
}

TEST_F(Walker, CopyTreeIntoAPartlyMadeTreeMakesOnlyTheMissingFolders) {
  // Folders below a folder the copy made are made at once; the others are looked for first.
  file("Src/A/a.txt", "a");
  file("Src/A/B/C/D/deep.txt", "d");
  file("Src/A/B/C2/c2.txt", "c2");
  file("Src/A/B2/b2.txt", "b2");
  file("Src/Z/z.txt", "z");
  file("Dst/Src/A/kept.txt", "kept");
  folder("Dst/Src/A/B2");
  script({});
  ASSERT_EQ(copy_tree("C:\\Src\\*.*", "C:\\Dst"), COPY_OK);
  auto copied = tree_facts(host("Dst/Src"));
  copied.erase("/A/kept.txt");
  auto source = tree_facts(host("Src"));
  ASSERT_EQ(copied.size(), source.size());
  for (const auto& [path, fact] : source) {
    EXPECT_EQ(copied[path].substr(0, 4), fact.substr(0, 4)) << path;
  }
  EXPECT_EQ(read("Dst/Src/A/B/C/D/deep.txt"), "d");
  EXPECT_EQ(read("Dst/Src/A/B/C2/c2.txt"), "c2");
  EXPECT_EQ(read("Dst/Src/A/B2/b2.txt"), "b2");
  EXPECT_EQ(read("Dst/Src/Z/z.txt"), "z");
  EXPECT_EQ(read("Dst/Src/A/kept.txt"), "kept");
}

// The copies queued side by side each hold open files: under a low limit on open files the queue is
// shorter and the copy still completes.
TEST_F(Walker, CopyTreeStaysInsideALowOpenFileLimit) {
  for (int i = 0; i < 300; ++i) {
    file("Src/D" + std::to_string(i % 3) + "/f" + std::to_string(i), "x");
  }
  script({});
  EXPECT_EXIT(
      {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 96;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0 || copy_tree("C:\\Src\\*.*", "C:\\Dst") != COPY_OK) {
          std::_Exit(1);
        }
        std::_Exit(tree_facts(host("Dst/Src")).size() == 303 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Walker, FullDiskMidTreeLeavesWholeFilesInWalkOrderAndNothingElse) {
  // A disk of few inodes fills while copies run side by side: what stays is a run of whole files from
  // the start of the walk, and no folder that a later file would have needed.
  folder("Disk");
  if (::mount("tmpfs", host("Disk").c_str(), "tmpfs", 0, "size=4m,nr_inodes=40") != 0) {
    GTEST_SKIP() << "mounting a tmpfs needs the right to mount (run as root)";
  }
  platform::drives_configure("C=" + drives.root() + ";D=" + host("Disk"));
  std::vector<std::string> order;  // the files in the order the copy takes them
  for (int folder_number = 0; folder_number < 6; ++folder_number) {
    for (int i = 0; i < 10; ++i) {
      std::string name = "Src/D" + std::to_string(folder_number) + "/f" + std::to_string(i);
      file(name, std::string(100 + static_cast<std::size_t>(i), 'z'));
      order.push_back("/Src/D" + std::to_string(folder_number) + "/f" + std::to_string(i));
    }
  }
  script({{}, {KC_ENTER}});
  int result = copy_tree("C:\\Src\\*.*", "D:\\");
  auto copied = tree_facts(host("Disk"));
  (void)::umount2(host("Disk").c_str(), MNT_DETACH);
  EXPECT_EQ(result, COPY_DISK_FULL);
  EXPECT_TRUE(shown(" Disk D: full !"));
  std::size_t files = 0;
  std::string last_folder;
  for (const auto& [path, fact] : copied) {
    EXPECT_EQ(path.find(".mv2-"), std::string::npos) << path;
    if (fact == "dir") {
      last_folder = std::max(last_folder, path);
    } else {
      ++files;
    }
  }
  ASSERT_LT(files, order.size());
  for (std::size_t i = 0; i < files; ++i) {
    ASSERT_TRUE(copied.contains(order[i])) << order[i];
    EXPECT_TRUE(copied[order[i]].ends_with(std::string(100 + i % 10, 'z'))) << order[i];
  }
  // The deepest folder is the one of the file that did not fit, never one after it.
  std::string failed = order[files];
  EXPECT_EQ(last_folder, failed.substr(0, failed.rfind('/'))) << failed;
}

TEST_F(Walker, CopyIntoItsOwnSubfolderIsRefused) {
  file("Src/a.txt", "a");
  script({{}, {KC_ENTER}});
  EXPECT_NE(copy_tree("C:\\Src\\*.*", "C:\\Src\\Inner"), 0);
  EXPECT_TRUE(shown("cannot copy a directory into itself"));
  EXPECT_FALSE(exists("Src/Inner"));
}

TEST_F(Walker, FullDisketteAsksForANewOneAndGoesOnWithTheSameFile) {
  SmallDisk disk(host("Floppy"), 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  platform::drives_configure("C=" + drives.root() + ";A=" + host("Floppy"));
  file("Src/1.bin", std::string(40000, '1'));
  file("Src/2.bin", std::string(40000, '2'));
  // The second file does not fit: the disk-full message, the new-disk question, and after the
  // "new disk" (the first file taken away) the same file again.
  script({{}, {KC_ENTER}, {}, {'Y'}});
  keys_.set_dry_callback([this, step = 0](platform::HeadlessKeySource& source) mutable {
    ++step;
    screens_.push_back(screen_rows_text());
    if (step == 1) {
      source.push(KC_ENTER);
    } else if (step == 2) {
      std::filesystem::remove_all(host("Floppy/Src"));
      source.push('Y');
    } else {
      return platform::HeadlessKeySource::Dry::EndRun;
    }
    return platform::HeadlessKeySource::Dry::Continue;
  });
  EXPECT_EQ(copy_tree("C:\\Src\\*.bin", "A:\\"), 0);
  EXPECT_TRUE(shown(" Disk A: full !"));
  EXPECT_TRUE(shown("Enter a new Disk in drive A:  ? "));
  EXPECT_FALSE(exists("Floppy/Src/1.bin"));
  EXPECT_EQ(read("Floppy/Src/2.bin"), std::string(40000, '2'));
}

}  // namespace
}  // namespace fileops
