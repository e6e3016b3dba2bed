/*
 * Runs DirSearch against a real folder on disk and checks the names, attribute bits, sizes, stamps
 * and result codes it reports. The fixture builds the folder before each test, so a test may
 * change modes, times or stored bits freely; host("dir/x") and C:\dir\x name the same entry. Tests
 * that look at a whole listing go through the search helper, which runs first and next to the end
 * and gathers a map, so the order of entries on disk does not matter. Tests of stamps and failures
 * drive DirSearch directly.
 */
#include "platform/files/dir_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <map>

#include "platform/files/file_ops.h"
#include "platform/files/test_folder.h"

namespace platform {
namespace {

constexpr std::uint8_t kAll = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

// name -> attributes of every entry a search reports.
std::map<std::string, std::uint8_t> search(std::string_view pattern, std::uint8_t attr,
                                           Result* first_result = nullptr) {
  std::map<std::string, std::uint8_t> found;
  DirSearch finder;
  FindBuffer entry;
  Result result = finder.first(pattern, attr, entry);
  if (first_result != nullptr) {
    *first_result = result;
  }
  while (result == NO_ERROR) {
    // emplace gives false for a name already in the map, which is how an entry reported twice is
    // noticed.
    EXPECT_TRUE(found.emplace(entry.name, entry.attr).second) << entry.name << " reported twice";
    result = finder.next(entry);
  }
  // Any failure ends the loop, but only the normal end passes here, so patterns expected to fail
  // otherwise need their own DirSearch.
  EXPECT_EQ(result, ERROR_NO_MORE_FILES);
  return found;
}

// A folder with one entry of every kind.
class DirSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.folder("dir/sub");
    folder_.file("dir/notes.txt", "12345");
    folder_.file("dir/makefile");
    folder_.file("dir/.profile");
    folder_.file("dir/back\\slash");
    // A link's target is resolved from the link's own folder, so "sub" means dir/sub; "missing"
    // below is never created, which leaves that link dangling.
    ASSERT_EQ(::symlink("sub", folder_.host("dir/sublink").c_str()), 0);
    ASSERT_EQ(::symlink("notes.txt", folder_.host("dir/notelink").c_str()), 0);
    ASSERT_EQ(::symlink("missing", folder_.host("dir/broken").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder_.host("dir/pipe").c_str(), 0644), 0);
    folder_.file("dir/tool.sh");
    ::chmod(folder_.host("dir/tool.sh").c_str(), 0750);
  }
  testing::TestFolder folder_;
};

TEST_F(DirSearchTest, FiltersByTheAskedAttributes) {
  constexpr std::uint8_t kFile = FILE_ARCHIVE;
  // With 0 asked, an entry carrying a hidden, system or directory bit is held back: sub has 0x10,
  // and 0x10 & 0x16 & ~0 is not 0. The link bit 0x40 is outside that mask, so notelink stays in.
  const std::map<std::string, std::uint8_t> normal = {{"notes.txt", kFile},
                                                      {"makefile", kFile},
                                                      {"notelink", kFile | FILE_LINK},
                                                      {"broken", kFile | FILE_LINK},
                                                      {"tool.sh", kFile | FILE_EXECUTABLE},
                                                      {"back`5Cslash", kFile}};
  EXPECT_EQ(search("C:\\dir\\*.*", 0), normal);

  auto everything = normal;
  everything.insert({{".", FILE_DIRECTORY},
                     {"..", FILE_DIRECTORY},
                     {"sub", FILE_DIRECTORY},
                     {"sublink", FILE_DIRECTORY | FILE_LINK},
                     {".profile", kFile | FILE_HIDDEN},
                     {"pipe", kFile | FILE_SYSTEM}});
  EXPECT_EQ(search("C:\\dir\\*.*", kAll), everything);  // the name holding "\" under its stand-in

  // The stand-in names the entry literally too, and a pattern matches the OS/2 spelling.
  EXPECT_EQ(search("C:\\dir\\back`5Cslash", 0).count("back`5Cslash"), 1U);
  EXPECT_EQ(search("C:\\dir\\back`5cslash", 0).count("back`5Cslash"), 1U);
  EXPECT_EQ(search("C:\\dir\\*`5C*", 0).size(), 1U);

  // Asking for hidden entries admits .profile (0x22 & 0x16 & ~0x02 is 0) but not sub, whose 0x10
  // remains.
  EXPECT_EQ(search("C:\\dir\\*", FILE_HIDDEN).count(".profile"), 1U);
  EXPECT_EQ(search("C:\\dir\\*", FILE_HIDDEN).count("sub"), 0U);
  EXPECT_EQ(search("C:\\dir\\*", FILE_SYSTEM).count("pipe"), 1U);
}

TEST_F(DirSearchTest, ReportsDotEntriesOnlyBelowTheRoot) {
  auto in_root = search("C:\\*.*", kAll);
  EXPECT_EQ(in_root.count("."), 0U);
  EXPECT_EQ(in_root.count(".."), 0U);
  EXPECT_EQ(in_root.count("dir"), 1U);
  // The dot entries need both a pattern that matches them and FILE_DIRECTORY in the asked
  // attributes.
  auto dots = search("C:\\dir\\.*", FILE_DIRECTORY);
  EXPECT_EQ(dots.count("."), 1U);
  EXPECT_EQ(dots.count(".."), 1U);
  EXPECT_EQ(search("C:\\dir\\*.txt", kAll).size(), 1U);  // a mask leaves "." and ".." out
}

TEST_F(DirSearchTest, FindsOneNamedEntryWithItsSizeAndStamp) {
  // The second element is the modification time: 315532800 is the start of 1980 in UTC, and 40
  // days later is 10 February, far enough from the month's ends for the check to hold in any time
  // zone.
  struct timeval times[2] = {{0, 0}, {315532800 + 86400 * 40, 0}};  // February 1980
  ASSERT_EQ(::utimes(folder_.host("dir/notes.txt").c_str(), times), 0);
  DirSearch finder;
  FindBuffer entry;
  ASSERT_EQ(finder.first("C:\\dir\\notes.txt", 0, entry), NO_ERROR);
  EXPECT_EQ(entry.name, "notes.txt");
  EXPECT_EQ(entry.size, 5U);
  EXPECT_EQ((entry.write_date >> 5) & 0x0F, 2);  // month
  EXPECT_EQ(entry.write_date >> 9, 0);           // 1980
  // The name has no wildcards, so first looked it up directly and closed the folder; nothing is
  // left for next.
  EXPECT_EQ(finder.next(entry), ERROR_NO_MORE_FILES);

  times[1].tv_sec = 0;  // 1970 reads as 01.01.1980 00:00
  ASSERT_EQ(::utimes(folder_.host("dir/notes.txt").c_str(), times), 0);
  // Calling first again on the same object drops the earlier search.
  ASSERT_EQ(finder.first("C:\\dir\\notes.txt", 0, entry), NO_ERROR);
  EXPECT_EQ(entry.write_date, (1 << 5) | 1);
  EXPECT_EQ(entry.write_time, 0);
  EXPECT_EQ(finder.first("C:\\dir\\NOTES.TXT", 0, entry), ERROR_NO_MORE_FILES);  // this drive keeps case
  EXPECT_EQ(finder.first("C:\\dir\\sub", 0, entry), ERROR_NO_MORE_FILES);  // a folder needs FILE_DIRECTORY
}

TEST_F(DirSearchTest, ReportsFailuresAsOs2Does) {
  const struct {
    const char* pattern;
    Result result;
  } cases[] = {
      {"C:\\dir\\*.none", ERROR_NO_MORE_FILES},
      {"C:\\missing\\*.*", ERROR_PATH_NOT_FOUND},
      {"C:\\dir\\notes.txt\\*", ERROR_PATH_NOT_FOUND},
      {"Q:\\*.*", ERROR_INVALID_DRIVE},
      {"C:\\", ERROR_NO_MORE_FILES},
  };
  for (const auto& c : cases) {
    DirSearch finder;
    FindBuffer entry;
    EXPECT_EQ(finder.first(c.pattern, kAll, entry), c.result) << c.pattern;
    // A search is kept only when first succeeds, so next after a failure reports the end instead
    // of the earlier error.
    EXPECT_EQ(finder.next(entry), ERROR_NO_MORE_FILES) << c.pattern;
  }
  DirSearch finder;
  FindBuffer entry;
  // The length is checked before the folder is opened, so the result is not "path not found"
  // although no such folder exists.
  EXPECT_EQ(finder.first("C:\\" + std::string(300, 'x') + "\\*.*", kAll, entry), ERROR_FILENAME_EXCED_RANGE);
  // The superuser may read a folder whatever its mode, so the refusal can only be seen by an
  // ordinary user.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(folder_.host("dir/sub").c_str(), 0), 0);
    EXPECT_EQ(finder.first("C:\\dir\\sub\\*.*", kAll, entry), ERROR_ACCESS_DENIED);
  }
}

TEST_F(DirSearchTest, RelativePatternsUseTheCurrentDirectory) {
  ASSERT_EQ(select_drive('C'), NO_ERROR);
  ASSERT_EQ(change_directory("C:\\dir"), NO_ERROR);
  EXPECT_EQ(search("*.txt", 0).count("notes.txt"), 1U);
  // The folder part "sub\.." leads back to C:\dir, where the pattern m* is then applied.
  EXPECT_EQ(search("sub\\..\\m*", 0).count("makefile"), 1U);
}

TEST_F(DirSearchTest, StoredBitsShowInTheSearch) {
  ASSERT_EQ(set_attributes("C:\\dir\\makefile", FILE_HIDDEN | FILE_SYSTEM), NO_ERROR);
  std::uint8_t attr = 0;
  ASSERT_EQ(get_attributes("C:\\dir\\makefile", attr), NO_ERROR);
  // Setting the bits can succeed without their being kept, so they are read back before the search
  // is judged by them.
  if ((attr & FILE_HIDDEN) == 0) {
    GTEST_SKIP() << "the file system keeps no extended attributes";
  }
  EXPECT_EQ(search("C:\\dir\\*", 0).count("makefile"), 0U);
  // The stored bits replace the default archive bit, so the value is exactly hidden plus system.
  EXPECT_EQ(search("C:\\dir\\*", kAll)["makefile"], FILE_HIDDEN | FILE_SYSTEM);
}

}  // namespace
}  // namespace platform
