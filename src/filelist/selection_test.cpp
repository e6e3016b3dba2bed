// Tests of selection by pattern, inversion, totals, pattern search and the nearest unselected entry.
#include "filelist/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/test_chain.h"

namespace filelist {
namespace {

using testing::Chain;
using testing::EntryFacts;

// "..", a directory, three files and a placeholder that must never be selected or counted.
std::vector<EntryFacts> sample() {
  // "docs.txt" is a directory whose name fits "*.txt", so it shows that directories are passed
  // over. The sizes use separate digits, so a total tells what was counted: 3210 is all three
  // files, 3217 would include the placeholder.
  return {{"..", true},        {"docs.txt", true},        {"a.txt", false, 10},
          {"b.c", false, 200}, {".profile", false, 3000}, {"gone", false, 7, 0, 0, MARK_PLACEHOLDER}};
}

// Looks at the mark alone, without filtering directories or placeholders, so one marked by mistake
// shows up in the comparison.
std::vector<std::string> selected_names(const ListEntry* first) {
  std::vector<std::string> names;
  for (const ListEntry* node = first; node != nullptr; node = node->next) {
    if ((node->mark & MARK_SELECTED) != 0) {
      names.emplace_back(node->info->name);
    }
  }
  return names;
}

// The expected names, count and bytes are those after the inversion when `inverse` is set.
struct SelectCase {
  const char* pattern;
  bool inverse;
  std::vector<std::string> selected;
  std::int32_t count;
  std::int64_t bytes;
};

// Inverting after "*.txt" leaves b.c and .profile, 200 + 3000 = 3200 bytes; inverting after a
// pattern that matches nothing selects every file.
TEST(Selection, SelectAndInverseSelectByPattern) {
  const SelectCase cases[] = {
      {"*.txt", false, {"a.txt"}, 1, 10},
      // A leading dot is part of the name: "*" and "*.*" take the dot file as any other.
      {"*", false, {"a.txt", "b.c", ".profile"}, 3, 3210},
      {"*.*", false, {"a.txt", "b.c", ".profile"}, 3, 3210},
      {".*", false, {".profile"}, 1, 3000},
      {"*", true, {}, 0, 0},
      {"*.*", true, {}, 0, 0},
      {"nothing", true, {"a.txt", "b.c", ".profile"}, 3, 3210},
      {"*.txt", true, {"b.c", ".profile"}, 2, 3200},
  };
  for (const SelectCase& test : cases) {
    // A new chain for each case, because select_matching adds marks without clearing those already
    // there.
    Chain chain(sample());
    FileList list{};
    select_matching(chain.head, test.pattern, list);
    if (test.inverse) {
      invert_selection(chain.head, list);
    }
    EXPECT_EQ(selected_names(chain.head), test.selected) << test.pattern << " inverse " << test.inverse;
    EXPECT_EQ(list.sel_count, test.count) << test.pattern;
    EXPECT_EQ(list.sel_bytes, test.bytes) << test.pattern;
  }
}

// Both files are marked and then flipped back, while ".." is a directory and is touched by neither
// step, so nothing stays selected and the totals return to zero.
TEST(Selection, InverseSelectWithStarSelectsNothingWhenNoDotFiles) {
  Chain chain({{"..", true}, {"a", false, 1}, {"b.x", false, 2}});
  FileList list{};
  select_matching(chain.head, "*", list);
  invert_selection(chain.head, list);
  EXPECT_TRUE(selected_names(chain.head).empty());
  EXPECT_EQ(list.sel_count, 0);
  EXPECT_EQ(list.sel_bytes, 0);
}

// b.c is marked beforehand. select_matching leaves that mark alone but counts only a.txt;
// recount_selection goes by the marks and finds both, 10 + 200 = 210 bytes.
TEST(Selection, SelectMatchingCountsOnlyItsOwnMatches) {
  Chain chain({{"a.txt", false, 10}, {"b.c", false, 200, 0, 0, MARK_SELECTED}});
  FileList list{};
  select_matching(chain.head, "*.txt", list);
  EXPECT_EQ(list.sel_count, 1);
  recount_selection(chain.head, list);
  EXPECT_EQ(list.sel_count, 2);
  EXPECT_EQ(list.sel_bytes, 210);
}

TEST(Selection, UnselectAllClearsCompareMarksAndComputedSizes) {
  Chain chain({{"sub", true, 4096, 0, 0, MARK_SIZE_COMPUTED | MARK_NEWER},
               {"a", false, 1, 0, 0, MARK_SELECTED | MARK_OLDER},
               {"b", false, 1, 0, 0, MARK_MISSING | MARK_SMALLER | MARK_LARGER},
               {"..", true, 0, 0, 0, MARK_PLACEHOLDER | MARK_SELECTED}});
  // Directories are cleared as well as files, and the placeholder loses its selected bit but keeps
  // the one that makes it a placeholder.
  unselect_all(chain.head);
  for (const ListEntry* node = chain.head; node != nullptr; node = node->next) {
    // The placeholder is the last entry, so a null `next` picks out the one node that keeps a
    // mark.
    EXPECT_EQ(node->mark, node->next == nullptr ? MARK_PLACEHOLDER : 0) << node->info->name;
  }
}

TEST(Selection, FindMatchingStartsAtTheGivenEntry) {
  Chain chain({{"..", true}, {"src", true}, {"a.c"}, {"b.c"}});
  EXPECT_EQ(find_matching(chain.head, "*.c"), chain.at(2));
  // The search includes its starting entry and does not go back to a.c, which matches too but lies
  // earlier.
  EXPECT_EQ(find_matching(chain.at(3), "*.c"), chain.at(3));
  EXPECT_EQ(find_matching(chain.head, ".."), chain.head);
  EXPECT_EQ(find_matching(chain.head, "*"), chain.at(1));  // a wildcard never matches the leading "."
  EXPECT_EQ(find_matching(chain.head, "*.h"), nullptr);
}

TEST(Selection, NearestUnselected) {
  constexpr std::uint16_t S = MARK_SELECTED;
  // Only a and c start unselected, which gives a case for the entry itself, one for the forward
  // walk and one for the backward walk.
  Chain chain({{"a"}, {"b", false, 0, 0, 0, S}, {"c"}, {"d", false, 0, 0, 0, S}, {"e", false, 0, 0, 0, S}});
  EXPECT_EQ(nearest_unselected(chain.at(0)), chain.at(0));  // the entry itself
  EXPECT_EQ(nearest_unselected(chain.at(1)), chain.at(2));  // forward first
  EXPECT_EQ(nearest_unselected(chain.at(3)), chain.at(2));  // all after are selected: backward
  // With a and c marked too, all five are selected, so the walks in both directions run out and
  // the result is null.
  chain.at(0)->mark = S;
  chain.at(2)->mark = S;
  EXPECT_EQ(nearest_unselected(chain.at(2)), nullptr);
}

}  // namespace
}  // namespace filelist
