// Tests of patching a list with names changed on disk: entries come, go, grow and are renamed while the
// cursor entry, the selection and the cursor's cell stay; a new read keeps them by name.
#include "filelist/live_changes.h"

#include <gtest/gtest.h>

#include <map>

#include "filelist/test_chain.h"

namespace filelist {
namespace {

using testing::Chain;
using testing::EntryFacts;
using testing::names_of;
using testing::ScopedSettings;

// The disk as the lookup sees it: names in C:\X.
class FakeDisk final : public EntryLookup {
 public:
  void put(const std::string& name, std::int64_t size, bool dir = false, std::uint8_t more = 0) {
    platform::FindBuffer found;
    found.name = name;
    found.size = static_cast<std::uint64_t>(size);
    found.attr = static_cast<std::uint8_t>((dir ? platform::FILE_DIRECTORY : platform::FILE_ARCHIVE) | more);
    found.write_date = 0x5000;
    entries_[name] = found;
  }
  void erase(const std::string& name) { entries_.erase(name); }
  platform::Result look_up(std::string_view folder, std::string_view name,
                           platform::FindBuffer& out) override {
    ++lookups;
    EXPECT_EQ(folder, "C:\\X");
    auto found = entries_.find(std::string(name));
    if (found == entries_.end()) {
      return platform::ERROR_FILE_NOT_FOUND;
    }
    out = found->second;
    return platform::NO_ERROR;
  }
  int lookups = 0;

 private:
  std::map<std::string, platform::FindBuffer> entries_;
};

// A list of C:\X shown in a window of four rows per column, its chain as described, on the disk too.
class LiveList {
 public:
  LiveList(const std::vector<EntryFacts>& facts, FakeDisk& disk) : list(create_file_list(KIND_SINGLE)) {
    std::snprintf(list->path, sizeof list->path, "C:\\X");
    list->keep_case = 1;
    list->flags = VIEW_BRIEF;
    list->col_width_draw = 15;
    list->rows_per_column = 4;
    list->win_width = 65;
    Chain chain(facts);
    list->head = chain.head;
    chain.head = nullptr;
    for (const EntryFacts& entry : facts) {
      disk.put(entry.name, entry.size, entry.dir);
      ++list->count;
    }
    list->cursor = list->head;
    list->cursor_x = 1;
    list->cursor_y = 1;
  }
  void cursor_on(int index, int x, int y) {
    list->cursor = list->head;
    for (int i = 0; i < index; ++i) {
      list->cursor = list->cursor->next;
    }
    list->cursor_index = index;
    list->cursor_x = static_cast<std::int16_t>(x);
    list->cursor_y = static_cast<std::int16_t>(y);
  }
  [[nodiscard]] std::string cursor_name() const { return list->cursor->info->name; }
  FileListPtr list;
};

FolderChanges names(std::initializer_list<std::string> changed) {
  FolderChanges changes;
  changes.names.insert(changed.begin(), changed.end());
  return changes;
}

TEST(LiveChanges, CreateRemoveAndGrowKeepCursorAndSelection) {
  ScopedSettings settings(setup::SORT_ALPHABETIC);
  FakeDisk disk;
  LiveList shown({{"sub", true}, {"a.txt", false, 10, 0, 0, MARK_SELECTED}, {"c.txt", false, 30}, {"d.txt"}},
                 disk);
  shown.cursor_on(2, 1, 3);
  disk.put("b.txt", 20);
  disk.erase("a.txt");
  disk.put("c.txt", 35);
  disk.put("d.txt", 1, false, platform::FILE_HIDDEN);  // now hidden, still shown above Beginner
  ASSERT_EQ(apply_changes(*shown.list, "*.*", names({"a.txt", "b.txt", "c.txt", "d.txt"}), disk),
            ChangeOutcome::changed);
  EXPECT_EQ(names_of(shown.list->head), (std::vector<std::string>{"sub", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(shown.cursor_name(), "c.txt");
  EXPECT_EQ(shown.list->cursor_index, 2);
  EXPECT_EQ(shown.list->cursor_y, 3);
  EXPECT_EQ(shown.list->count, 4);
  EXPECT_EQ(shown.list->total_bytes, 20 + 35 + 1);
  EXPECT_EQ(shown.list->sel_count, 0);  // the selected file is gone

  // The same names again change nothing and ask for no redraw.
  EXPECT_EQ(apply_changes(*shown.list, "*.*", names({"b.txt", "c.txt"}), disk), ChangeOutcome::unchanged);
}

TEST(LiveChanges, ARenamedEntryStaysTheCursorEntryWithItsSelectionInItsNewPlace) {
  ScopedSettings settings(setup::SORT_ALPHABETIC);
  FakeDisk disk;
  LiveList shown({{"a.txt", false, 1, 0, 0, MARK_SELECTED}, {"b.txt", false, 2}, {"c.txt", false, 3}}, disk);
  shown.cursor_on(0, 1, 1);
  disk.erase("a.txt");
  disk.put("z.txt", 1);
  FolderChanges changes;
  changes.renames.emplace_back("a.txt", "z.txt");
  ASSERT_EQ(apply_changes(*shown.list, "*.*", changes, disk), ChangeOutcome::changed);
  EXPECT_EQ(names_of(shown.list->head), (std::vector<std::string>{"b.txt", "c.txt", "z.txt"}));
  EXPECT_EQ(shown.cursor_name(), "z.txt");
  EXPECT_EQ(shown.list->cursor_index, 2);
  EXPECT_EQ(shown.list->sel_count, 1);
  EXPECT_EQ(shown.list->sel_bytes, 1);

  // Renamed over an existing entry: that entry leaves, the renamed one keeps its marks.
  disk.erase("b.txt");
  disk.put("c.txt", 2);
  FolderChanges over;
  over.renames.emplace_back("b.txt", "c.txt");
  ASSERT_EQ(apply_changes(*shown.list, "*.*", over, disk), ChangeOutcome::changed);
  EXPECT_EQ(names_of(shown.list->head), (std::vector<std::string>{"c.txt", "z.txt"}));
  EXPECT_EQ(shown.list->total_bytes, 3);
}

TEST(LiveChanges, ARemovedCursorEntryPassesTheCursorOnAndTheCellStaysWhereItCan) {
  ScopedSettings settings(setup::SORT_ALPHABETIC);
  FakeDisk disk;
  std::vector<EntryFacts> facts;
  for (char c = 'a'; c <= 'j'; ++c) {
    facts.push_back({std::string(1, c) + ".txt"});
  }
  LiveList shown(facts, disk);
  shown.cursor_on(6, 16, 3);  // second column, third row: e.txt is the first shown entry
  disk.erase("g.txt");
  ASSERT_EQ(apply_changes(*shown.list, "*.*", names({"g.txt"}), disk), ChangeOutcome::changed);
  EXPECT_EQ(shown.cursor_name(), "h.txt");
  EXPECT_EQ(shown.list->cursor_x, 16);
  EXPECT_EQ(shown.list->cursor_y, 3);

  disk.erase("a.txt");
  disk.erase("b.txt");
  disk.erase("c.txt");
  disk.erase("d.txt");  // too few entries before the cursor to keep its cell: placed as a read would
  ASSERT_EQ(apply_changes(*shown.list, "*.*", names({"a.txt", "b.txt", "c.txt", "d.txt"}), disk),
            ChangeOutcome::changed);
  EXPECT_EQ(shown.cursor_name(), "h.txt");
  EXPECT_EQ(shown.list->cursor_index, 2);
  EXPECT_EQ(shown.list->cursor_x, 1);
  EXPECT_EQ(shown.list->cursor_y, 3);

  disk.erase("j.txt");
  shown.cursor_on(4, 1, 1);  // the last entry leaves: the cursor goes back one
  ASSERT_EQ(apply_changes(*shown.list, "*.*", names({"j.txt"}), disk), ChangeOutcome::changed);
  EXPECT_EQ(shown.cursor_name(), "i.txt");
}

TEST(LiveChanges, EntriesTakeTheirPlaceInTheSortModeAndTheListsFilters) {
  FakeDisk disk;
  {
    ScopedSettings settings(setup::SORT_SIZE);
    LiveList shown({{"big", false, 50}, {"mid", false, 20}, {"small", false, 5}}, disk);
    disk.put("small", 60);  // grows past the others
    disk.put("new", 30);
    ASSERT_EQ(apply_changes(*shown.list, "*.*", names({"small", "new"}), disk), ChangeOutcome::changed);
    EXPECT_EQ(names_of(shown.list->head), (std::vector<std::string>{"small", "big", "new", "mid"}));
  }
  ScopedSettings beginner(setup::SORT_ALPHABETIC, setup::LEVEL_BEGINNER);
  LiveList shown({{"a.txt"}}, disk);
  disk.put(".hidden", 1, false, platform::FILE_HIDDEN);
  disk.put("b.dat", 1);
  disk.put("b.txt", 1);
  disk.put("dir", 0, true);
  EXPECT_EQ(apply_changes(*shown.list, "*.txt", names({".hidden", "b.dat", "b.txt", "dir", "gone"}), disk),
            ChangeOutcome::changed);
  EXPECT_EQ(names_of(shown.list->head), (std::vector<std::string>{"dir", "a.txt", "b.txt"}));
}

TEST(LiveChanges, ListsThatCannotBePatchedAreReadAgain) {
  ScopedSettings settings(setup::SORT_ALPHABETIC);
  FakeDisk disk;
  LiveList shown({{"only"}}, disk);
  FolderChanges lost;
  lost.lost = true;
  EXPECT_EQ(apply_changes(*shown.list, "*.*", lost, disk), ChangeOutcome::read_again);
  disk.erase("only");
  EXPECT_EQ(apply_changes(*shown.list, "*.*", names({"only"}), disk), ChangeOutcome::read_again);
}

TEST(LiveChanges, ANewReadKeepsMarksAndTheNearestCursorEntry) {
  ScopedSettings settings(setup::SORT_ALPHABETIC);
  FakeDisk disk;
  LiveList before({{"dir", true, 4096, 0, 0, MARK_SIZE_COMPUTED},
                   {"a.txt", false, 1, 0, 0, MARK_SELECTED},
                   {"b.txt", false, 2},
                   {"c.txt", false, 3}},
                  disk);
  before.cursor_on(2, 1, 3);
  KeptListState kept(*before.list);
  // The new read: b.txt is gone, the rest is back with fresh facts.
  LiveList after({{"dir", true, 0}, {"a.txt", false, 1}, {"c.txt", false, 3}}, disk);
  kept.restore(*after.list);
  EXPECT_EQ(after.cursor_name(), "c.txt");
  EXPECT_EQ(after.list->cursor_y, 3);
  EXPECT_EQ(after.list->sel_count, 1);
  EXPECT_EQ(after.list->head->info->size, 4096);  // the computed size stays
}

}  // namespace
}  // namespace filelist
