// Tests of directory reading and entry refreshing over a scripted directory search.
#include "filelist/read_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/test_chain.h"
#include "winlib/memory.h"

namespace filelist {
namespace {

using platform::FindBuffer;
using testing::names_of;
using testing::ScopedSettings;

// A directory search that returns a fixed list in a fixed order, and records what it was asked.
class ScriptedSource : public DirectorySource {
 public:
  // A failure given here overrides the entries: `first` then returns it without handing out
  // anything, so one constructor serves both good and failing searches.
  explicit ScriptedSource(std::vector<FindBuffer> entries, platform::Result failure = platform::NO_ERROR)
      : entries_(std::move(entries)), failure_(failure) {}

  void drive_facts(DriveFacts& out) override { out = facts; }
  // Every search starts again at the first entry, so one source can be read several times in a
  // test. Pattern and attributes are recorded but filter nothing; a test must script just what
  // such a search would find. The source counts as open even when the search fails, so the caller
  // has to close it then too.
  platform::Result first(std::string_view pattern, std::uint8_t attr, FindBuffer& out) override {
    patterns.emplace_back(pattern);
    attrs.push_back(attr);
    at_ = 0;
    open = true;
    return failure_ != platform::NO_ERROR ? failure_ : next(out);
  }
  // Hands out a copy, so the lower-casing done by the reader leaves the script as written and a
  // later read sees the original spelling.
  platform::Result next(FindBuffer& out) override {
    if (at_ >= entries_.size()) {
      return platform::ERROR_NO_MORE_FILES;
    }
    out = entries_[at_++];
    ++fetched;
    return platform::NO_ERROR;
  }
  void close() override { open = false; }

  DriveFacts facts{true, "WORK", 99, 8, 1000, 250, 512, false};
  std::vector<std::string> patterns;
  std::vector<std::uint8_t> attrs;
  int fetched = 0;
  bool open = false;

 private:
  std::vector<FindBuffer> entries_;
  platform::Result failure_;
  std::size_t at_ = 0;
};

// Records the boxes and answers the cancel question from a script.
class ScriptedUi : public ReadDirectoryUi {
 public:
  void show_reading() override { events.emplace_back("show"); }
  void hide_reading() override { events.emplace_back("hide"); }
  void show_access_error() override { events.emplace_back("access error"); }
  // Answers yes once, on the check whose number, counted from 1, equals `cancel_at`. The default
  // of -1 is never reached by the rising count, so nothing is cancelled.
  bool cancel_requested() override {
    ++cancel_checks;
    return cancel_checks == cancel_at;
  }
  std::vector<std::string> events;
  int cancel_checks = 0;
  int cancel_at = -1;
};

// The fields are write date, write time, size, attributes and name, in that order.
FindBuffer file(const char* name, std::uint64_t size = 0) {
  return {0x2800, 0, size, platform::FILE_ARCHIVE, name};
}
FindBuffer dir(const char* name) {
  return {0x2800, 0, 0, platform::FILE_DIRECTORY, name};
}

class ReadDirectory : public ::testing::Test {
 protected:
  // Reads through the list's own head pointer, which the read frees and fills again, so a second
  // call in a test also covers replacing an older chain.
  std::vector<std::string> read(ScriptedSource& source, const char* mask = "*.*") {
    (void)read_directory(list->head_ref, mask, *list, ui, source);
    return names_of(*list->head_ref);
  }

  ScopedSettings settings{setup::SORT_ALPHABETIC, setup::LEVEL_ADVANCED};
  FileListPtr list = create_file_list(KIND_SINGLE);
  ScriptedUi ui;
};

// A leading dot is part of a name: ".profile" passes "*.*" as any name does (the source leaves hidden
// names out at the Beginner level), but not "*.txt".
TEST_F(ReadDirectory, MaskKeepsDirectoriesButNotDot) {
  ScriptedSource source({dir("."), dir(".."), file("b.txt", 5), dir("src"), file("a.c", 7), file(".profile"),
                         file("a.txt", 10), dir(".git")});
  EXPECT_EQ(read(source, "*.txt"), (std::vector<std::string>{"..", ".git", "src", "a.txt", "b.txt"}));
  // The three directories count as entries but add no bytes: 5 + 10 = 15, while "a.c" and
  // ".profile" fail the mask and add nothing.
  EXPECT_EQ(list->count, 5);
  EXPECT_EQ(list->total_bytes, 15);
  EXPECT_EQ(read(source),
            (std::vector<std::string>{"..", ".git", "src", ".profile", "a.c", "a.txt", "b.txt"}));
  // "." appears here because this mask matches it; directories other than "." come under any mask.
  EXPECT_EQ(read(source, ".*"), (std::vector<std::string>{".", "..", ".git", "src", ".profile"}));
  // The search itself asks for everything whatever the mask is, since a search for "*.txt" could
  // miss the directories. The mask is applied to each found entry afterwards.
  EXPECT_EQ(source.patterns.front(), "*.*");
  EXPECT_FALSE(source.open);
}

TEST_F(ReadDirectory, SearchAttributesFollowUserLevelAndKind) {
  struct Case {
    std::uint16_t level;
    std::uint16_t kind;
    std::uint8_t attr;
  };
  // Read-only, system and archive give 0x01 + 0x04 + 0x20 = 0x25. Directories add 0x10 unless the
  // kind leaves them out, and hidden entries add 0x02 at a level other than Beginner: 0x25 + 0x10
  // + 0x02 = 0x37.
  const Case cases[] = {{setup::LEVEL_BEGINNER, KIND_SINGLE, 0x35},
                        {setup::LEVEL_ADVANCED, KIND_SINGLE, 0x37},
                        {setup::LEVEL_BEGINNER, KIND_NO_DIRS, 0x25},
                        {2, KIND_NO_DIRS, 0x27}};
  for (const Case& test : cases) {
    ScopedSettings level(setup::SORT_ALPHABETIC, test.level);
    list->kind = test.kind;
    ScriptedSource source({file("a")});
    (void)read(source);
    EXPECT_EQ(source.attrs.front(), test.attr) << test.level << " " << test.kind;
  }
}

TEST_F(ReadDirectory, FiguresLabelAndCaseComeFromTheDrive) {
  ScriptedSource source({file("ReadMe.TXT"), dir("Src")});
  source.facts.label = "A-VERY-LONG-LABEL";
  source.facts.keeps_case = true;
  EXPECT_EQ(read(source), (std::vector<std::string>{"Src", "ReadMe.TXT"}));
  EXPECT_EQ(list->keep_case, 1);
  // The label is cut to 11 characters, which leaves room for the terminating zero in the list's
  // buffer.
  EXPECT_STREQ(list->label, "A-VERY-LONG");
  EXPECT_EQ(list->units_free, 250U);
  EXPECT_EQ(list->bytes_per_sector, 512);
  source.facts.keeps_case = false;
  source.facts.fs_type = 1;
  // The drive's case rule must reach the list before the first name is taken, or that name would
  // keep its capitals.
  EXPECT_EQ(read(source), (std::vector<std::string>{"src", "readme.txt"}));
  EXPECT_EQ(list->keep_case, 0);
  EXPECT_EQ(list->fs_type, 1);
}

TEST_F(ReadDirectory, AccessDeniedLeavesAHiddenDotDotPlaceholder) {
  struct Case {
    platform::Result failure;
    const char* name;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {platform::ERROR_ACCESS_DENIED, "..", {"show", "access error", "hide"}},
      {platform::ERROR_PATH_NOT_FOUND, " ", {"show", "hide"}},
  };
  for (const Case& test : cases) {
    ui.events.clear();
    // A stale count, to show that a failed search resets it as well.
    list->count = 9;
    ScriptedSource source({file("a")}, test.failure);
    EXPECT_EQ(read(source), std::vector<std::string>{test.name});
    const ListEntry& only = **list->head_ref;
    EXPECT_EQ(only.mark, MARK_PLACEHOLDER);
    EXPECT_EQ((only.info->attr & platform::FILE_DIRECTORY) != 0,
              test.failure == platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(list->count, 0);
    // The access box comes between the other two events because the reading message is taken down
    // when the read returns, after the box has been answered.
    EXPECT_EQ(ui.events, test.events);
  }
}

TEST_F(ReadDirectory, NothingPassingTheMaskLeavesAPlaceholder) {
  ScriptedSource source({file("a.c"), file("b.c")});
  // The search succeeded here, so the placeholder is " " and not the ".." of an access error.
  EXPECT_EQ(read(source, "*.txt"), std::vector<std::string>{" "});
  EXPECT_EQ((*list->head_ref)->mark, MARK_PLACEHOLDER);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->total_bytes, 0);
}

TEST_F(ReadDirectory, OnlySingleListsShowTheReadingMessage) {
  list->kind = KIND_TWO_LISTS;
  ScriptedSource source({file("a")});
  (void)read(source);
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(ReadDirectory, SortModesOnReading) {
  const std::vector<FindBuffer> found = {file("b.txt", 100), dir("z"),           file("big.dat", 5000),
                                         dir(".."),          file("a.txt", 100), dir("m")};
  struct Case {
    std::uint16_t mode;
    std::vector<std::string> names;
  };
  // Directories come first by name even in the unsorted mode, where the files keep their found
  // order. By size the largest file leads, and the two of 100 bytes are ordered by name although
  // "b.txt" was found first.
  const Case cases[] = {{setup::SORT_SIZE, {"..", "m", "z", "big.dat", "a.txt", "b.txt"}},
                        {setup::SORT_UNSORTED, {"..", "m", "z", "b.txt", "big.dat", "a.txt"}},
                        {setup::SORT_EXTENSION, {"..", "m", "z", "a.txt", "b.txt", "big.dat"}}};
  for (const Case& test : cases) {
    ScopedSettings mode(test.mode);
    ScriptedSource source(found);
    EXPECT_EQ(read(source), test.names) << test.mode;
  }
}

TEST_F(ReadDirectory, EscapeAnsweredYesKeepsWhatWasReadWithMatchingTotals) {
  ScriptedSource source({dir(".."), file("a", 1), file("b", 2), file("c", 4), file("d", 8)});
  // No question is asked after "..", the first entry. The check after "a" is number 1 and the one
  // after "b" number 2, so "b" is already in the chain when reading stops: 3 entries and 1 + 2 = 3
  // bytes.
  ui.cancel_at = 2;
  EXPECT_EQ(read(source), (std::vector<std::string>{"..", "a", "b"}));
  EXPECT_EQ(list->count, 3);
  EXPECT_EQ(list->total_bytes, 3);
  EXPECT_EQ(list->sel_count, 0);
  EXPECT_FALSE(source.open);
}

TEST_F(ReadDirectory, EscapeAnsweredNoReadsToTheEnd) {
  ScriptedSource source({file("a"), file("b"), file("c")});
  ui.cancel_at = -1;
  EXPECT_EQ(read(source).size(), 3U);
  // The check comes before the next entry is fetched, so it also runs after "c", when the search
  // has nothing more to give.
  EXPECT_EQ(ui.cancel_checks, 2);  // after each entry following the first
}

TEST_F(ReadDirectory, RereadingFreesTheOldChain) {
  ScriptedSource source({dir(".."), file("a"), file("b")});
  (void)read(source);
  // Puts the cursor on an entry that the second read frees.
  list->cursor = last_entry(*list->head_ref);
  // Both reads take the same three entries, so an equal number of blocks means that the old chain
  // was released.
  const std::size_t blocks = winlib::heap_blocks().size();
  (void)read(source);
  EXPECT_EQ(winlib::heap_blocks().size(), blocks);
  EXPECT_EQ(list->cursor, *list->head_ref);  // never left on a freed entry
}

TEST_F(ReadDirectory, RefreshEntryReplacesFiguresAndCorrectsTheTotal) {
  ScriptedSource first({dir(".."), file("a?b", 10), dir("sub")});
  (void)read(first);
  // The directories ".." and "sub" stand before the file, which makes it the third entry.
  ListEntry* entry = (*list->head_ref)->next->next;
  ASSERT_STREQ(entry->info->name, "a?b");
  // The name holds a wildcard: the search also finds "axb" and must take the entry's own name.
  ScriptedSource changed({file("axb", 1), {0x2900, 0x0800, 25, platform::FILE_READONLY, "a?b"}});
  EXPECT_EQ(refresh_entry(*entry, *list, changed), platform::NO_ERROR);
  EXPECT_EQ(changed.patterns, std::vector<std::string>{"a?b"});
  EXPECT_EQ(entry->info->size, 25);
  EXPECT_EQ(entry->info->attr, platform::FILE_READONLY);
  EXPECT_EQ(entry->info->date, 0x2900);
  // The total moves by the difference in size: 10 + (25 - 10) = 25.
  EXPECT_EQ(list->total_bytes, 25);

  ScriptedSource gone({}, platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(refresh_entry(*entry, *list, gone), platform::ERROR_FILE_NOT_FOUND);
  // A failed search returns before the entry is touched, so the old figures stay.
  EXPECT_EQ(entry->info->size, 25);

  ScriptedSource untouched({});
  EXPECT_EQ(refresh_entry(**list->head_ref, *list, untouched), platform::NO_ERROR);
  EXPECT_TRUE(untouched.patterns.empty());  // ".." is never searched
}

TEST_F(ReadDirectory, RefreshEntryInAGlobalListSearchesTheEntrysDirectory) {
  ScriptedSource first({file("a.c", 10)});
  (void)read(first);
  list->flags = GLOBAL_LIST | VIEW_FULL;
  // The function ignores the directory it is given, so the entry needs no tree directory of its
  // own.
  set_dir_path_function([](const tree::TreeNode*, std::string& path) {
    path = "C:\\SRC";
    return true;
  });
  ScriptedSource again({file("a.c", 12)});
  EXPECT_EQ(refresh_entry(**list->head_ref, *list, again), platform::NO_ERROR);
  // The installed function is shared by the whole program and would otherwise stay in force for
  // later tests.
  set_dir_path_function(nullptr);
  // The joining "\" is added because the directory's path does not end with one.
  EXPECT_EQ(again.patterns, std::vector<std::string>{"C:\\SRC\\a.c"});
  EXPECT_EQ(list->total_bytes, 12);
}

}  // namespace
}  // namespace filelist
