#include "fileops/compare_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/file_ops.h"
#include "platform/files/test_folder.h"
#include "setup/setup_block.h"

namespace fileops {
namespace {

using filelist::MARK_LARGER;
using filelist::MARK_MISSING;
using filelist::MARK_NEWER;
using filelist::MARK_OLDER;
using filelist::MARK_SELECTED;
using filelist::MARK_SMALLER;

TEST(CompareEntry, MarksAsATable) {
  struct Case {
    std::uint16_t date, time;
    std::int64_t size;
    std::uint16_t other_date, other_time;
    std::uint64_t other_size;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {100, 50, 10, 100, 50, 10, 0},           // equal
      {101, 0, 10, 100, 900, 10, MARK_NEWER},  // a later date wins over an earlier time
      {99, 900, 10, 100, 0, 10, MARK_OLDER},
      {100, 51, 1, 100, 50, 99, MARK_NEWER},  // equal dates: the time decides, not the size
      {100, 49, 99, 100, 50, 1, MARK_OLDER},
      {100, 50, 11, 100, 50, 10, MARK_LARGER},  // equal date and time: the size
      {100, 50, 9, 100, 50, 10, MARK_SMALLER},
  };
  for (const Case& c : cases) {
    filelist::EntryInfo mine{0, c.time, c.date, c.size, nullptr};
    platform::FindBuffer other;
    other.write_date = c.other_date;
    other.write_time = c.other_time;
    other.size = c.other_size;
    EXPECT_EQ(compare_mark(mine, &other), c.expected) << c.date << " " << c.time << " " << c.size;
  }
  filelist::EntryInfo alone{0, 0, 0, 1, nullptr};
  EXPECT_EQ(compare_mark(alone, nullptr), MARK_MISSING);
}

// Against a real folder: the selection and its totals follow, a hidden file counts only above the
// Beginner level, an old compare mark is replaced.
TEST(CompareEntry, SelectionAndHiddenFiles) {
  platform::testing::TestFolder folder;
  folder.folder("other");
  folder.file("other/same", "abc");
  folder.file("other/.hidden", "abc");
  platform::FindBuffer info;
  ASSERT_EQ(platform::path_info("C:\\other\\same", info), platform::NO_ERROR);
  char same[] = "same";
  char hidden[] = ".hidden";
  filelist::EntryInfo same_info{0, info.write_time, info.write_date, 3, same};
  filelist::EntryInfo hidden_info{0, info.write_time, info.write_date, 3, hidden};
  filelist::ListEntry same_entry{nullptr, nullptr, &same_info, MARK_SELECTED | MARK_OLDER, nullptr};
  filelist::ListEntry hidden_entry{nullptr, nullptr, &hidden_info, MARK_SELECTED, nullptr};
  filelist::FileList list{};
  list.sel_count = 2;
  list.sel_bytes = 6;

  setup::setup_block.user_level = setup::LEVEL_BEGINNER;
  compare_entry(same_entry, list, "C:\\other");
  compare_entry(hidden_entry, list, "C:\\other");
  EXPECT_EQ(same_entry.mark, 0);  // agrees: unselected, the old mark gone
  EXPECT_EQ(hidden_entry.mark, MARK_SELECTED | MARK_MISSING);
  EXPECT_EQ(list.sel_count, 1);
  EXPECT_EQ(list.sel_bytes, 3);

  setup::setup_block.user_level = setup::LEVEL_ADVANCED;
  compare_entry(hidden_entry, list, "C:\\other");
  EXPECT_EQ(hidden_entry.mark, 0);
  EXPECT_EQ(list.sel_count, 0);
  setup::setup_block = {};
}

}  // namespace
}  // namespace fileops
