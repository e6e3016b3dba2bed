// Tests of the read and re-sort orders: the stable sorts must give exactly what one-by-one insertion and
// repeated neighbour-swapping passes give, ties and found order included.
#include "filelist/entry_order.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "filelist/sorting.h"
#include "filelist/test_chain.h"

namespace filelist {
namespace {

using testing::Chain;
using testing::EntryFacts;
using testing::names_of;
using testing::ScopedSettings;

// Modes 0 to 4 each have a rule of their own; 8 and 6 both fall to the default branches. They
// still differ in a re-sort: 8 leaves the list wholly as found, while 6 still brings directories
// ahead of files.
constexpr std::uint16_t kModes[] = {0, 1, 2, 3, 4, 8, 6};

// An entry of the reference lists, with the position in which it was found.
struct Item {
  EntryFacts facts;
  // Names, sizes and marks repeat often in the random lists, so only this number tells tied
  // entries apart and shows a sort that is not stable.
  int id;
};

// A leading dot belongs to the name (.p has no extension; .p.x has .x).
bool has_ext(const Item& item) {
  // Searching from position 1 skips a leading dot, so "." and ".p" have no extension, while "a."
  // has the extension ".".
  return item.facts.name.find('.', 1) != std::string::npos;
}
std::string ext(const Item& item) {
  // Valid only after has_ext is true: without a dot, substr would throw, and for ".p" the whole
  // name would come back.
  return item.facts.name.substr(item.facts.name.rfind('.'));
}
std::uint32_t stamp(const Item& item) {
  // The date fills the high 16 bits, so it outranks any time: 0x2801 at time 0 gives 0x28010000,
  // which is later than 0x2800 at 0x0800, 0x28000800.
  return (std::uint32_t{item.facts.date} << 16) | item.facts.time;
}

// Reading inserts the new entry before the first existing one for which the rule puts the new one first.
bool insert_puts_first(std::uint16_t mode, const Item& added, const Item& existing) {
  const std::string& a = added.facts.name;
  const std::string& e = existing.facts.name;
  if (added.facts.dir) {
    // This comes before the switch because directories ignore the mode when read, even in modes 6
    // and 8.
    return !existing.facts.dir || e > a;
  }
  if (existing.facts.dir) {
    return false;
  }
  switch (mode) {
    case 0:
    case 4:
      // The comparison is strict, so a new entry passes those with an equal name and lands after
      // them, which keeps found order among ties.
      return e > a;
    case 1:
      return existing.facts.size < added.facts.size || (existing.facts.size == added.facts.size && e > a);
    case 2:
      return stamp(existing) < stamp(added) || (stamp(existing) == stamp(added) && e > a);
    case 3:
      if (!has_ext(added)) {
        // A new name without an extension stops only at the first one that has one, so it lands
        // behind the earlier names without extension.
        return has_ext(existing);
      }
      if (!has_ext(existing)) {
        return false;
      }
      // Extensions descend but names ascend within one: with b.c in the list, a.txt goes before it
      // as ".c" < ".txt", and a later a.c passes a.txt and stops at b.c.
      return ext(existing) < ext(added) || (ext(existing) == ext(added) && e > a);
    default:
      return false;
  }
}

std::vector<int> reference_read_order(std::uint16_t mode, const std::vector<Item>& found) {
  std::vector<Item> list;
  for (const Item& item : found) {
    auto at = list.begin();
    // Stops at the first match or at the end, where the entry is appended. In mode 0, found names
    // b, a, b give the ids 1, 0, 2: the second b passes its equal.
    while (at != list.end() && !insert_puts_first(mode, item, *at)) {
      ++at;
    }
    list.insert(at, item);
  }
  std::vector<int> ids;
  for (const Item& item : list) {
    ids.push_back(item.id);
  }
  return ids;
}

// A re-sort pass swaps N with its predecessor P when N must come first.
bool pass_swaps(std::uint16_t mode, const Item& n, const Item& p) {
  // Unlike reading, only a mixed pair is settled here; two directories go on to the mode's rule
  // just as two files do.
  if (n.facts.dir != p.facts.dir) {
    return n.facts.dir;
  }
  const bool by_name = n.facts.name < p.facts.name;
  switch (mode) {
    case 0:
      return by_name;
    case 1:
      return p.facts.size < n.facts.size || (p.facts.size == n.facts.size && by_name);
    case 2:
      return stamp(p) < stamp(n) || (stamp(p) == stamp(n) && by_name);
    case 3:
      if (has_ext(n) && has_ext(p)) {
        return ext(n) < ext(p) || (ext(n) == ext(p) && by_name);
      }
      // At most one of the two has an extension here. N moves ahead only if it is the one, so two
      // names without extension never swap and keep found order.
      return has_ext(n) && !has_ext(p);
    case 4:
      return p.facts.mark < n.facts.mark || (p.facts.mark == n.facts.mark && by_name);
    default:
      return false;
  }
}

std::vector<int> reference_resort(std::uint16_t mode, std::vector<Item> list) {
  // Mode 8 starts with no swap pending, so no pass runs. In other modes the loop ends because each
  // swap puts one wrongly ordered pair right and the strict rule never swaps it back.
  for (bool swapped = mode != 8; swapped;) {
    swapped = false;
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (pass_swaps(mode, list[i], list[i - 1])) {
        std::swap(list[i], list[i - 1]);
        swapped = true;
      }
    }
  }
  std::vector<int> ids;
  for (const Item& item : list) {
    ids.push_back(item.id);
  }
  return ids;
}

// Small value sets, so that equal names, sizes, dates, extensions and marks are common.
std::vector<Item> random_items(std::mt19937& random, int count) {
  static const char* const kStems[] = {"a", "b", "ab", "B", ".p", ""};
  static const char* const kExts[] = {"", "", ".x", ".y", ".", ".xy", ".X"};
  // The largest size does not fit a signed 32-bit integer, so a comparison that narrowed sizes to
  // one would misplace it.
  static const std::int64_t kSizes[] = {0, 100, 5000, 3'000'000'000};
  static const std::uint16_t kMarks[] = {0, 0x0001, 0x0100, 0x2001};
  auto pick = [&random](std::size_t n) {
    // The upper bound is inclusive, hence n - 1; n must be at least 1, as 0 would wrap to the
    // largest size_t.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  std::vector<Item> items;
  for (int id = 0; id < count; ++id) {
    EntryFacts facts;
    // The counts given to pick must match the table lengths. An empty stem with ".x" gives a name
    // that is all leading dot and so has no extension.
    facts.name = std::string(kStems[pick(6)]) + kExts[pick(7)];
    if (facts.name.empty()) {
      facts.name = "z";
    }
    facts.dir = pick(4) == 0;
    facts.size = kSizes[pick(4)];
    facts.date = static_cast<std::uint16_t>(0x2800 + pick(2));
    facts.time = static_cast<std::uint16_t>(pick(2) * 0x0800);
    facts.mark = kMarks[pick(4)];
    items.push_back({facts, id});
  }
  return items;
}

// Ids of the chain's entries, found by their info records.
std::vector<int> ids_of(const ListEntry* first, const std::map<const EntryInfo*, int>& id_of_info) {
  // Info pointers identify entries in both arrangements: reading relinks the nodes that hold them,
  // and a re-sort hands the same records to other nodes. An unrecorded pointer makes at() throw.
  std::vector<int> ids;
  for (const ListEntry* node = first; node != nullptr; node = node->next) {
    ids.push_back(id_of_info.at(node->info));
  }
  return ids;
}

// Checks two routes against the reference list: gathering a chain and arranging it once, and
// inserting entry by entry. The 60 rounds cover each length from 1 to 30 twice in every mode.
TEST(EntryOrder, ReadingMatchesOneByOneInsertionInEveryMode) {
  std::mt19937 random(1234);
  for (std::uint16_t mode : kModes) {
    // arrange_as_read takes the mode as an argument but insert_entry does not, so the settings
    // must hold the same mode for both routes to be comparable.
    ScopedSettings settings(mode);
    for (int round = 0; round < 60; ++round) {
      const std::vector<Item> items = random_items(random, round % 30 + 1);
      const std::vector<int> expected = reference_read_order(mode, items);

      Chain gathered;
      std::map<const EntryInfo*, int> gathered_ids;
      for (const Item& item : items) {
        gathered_ids[gathered.append(item.facts)->info] = item.id;
      }
      arrange_as_read(&gathered.head, mode);
      ASSERT_EQ(ids_of(gathered.head, gathered_ids), expected) << "mode " << mode;
      // ids_of follows next links only, so the chain gets this further look. Calling back() is
      // valid because each round has at least one entry.
      EXPECT_EQ(names_of(gathered.head).back().find("<broken"), std::string::npos);

      Chain inserted;
      std::map<const EntryInfo*, int> inserted_ids;
      for (const Item& item : items) {
        ListEntry* node = nullptr;
        if (inserted.head == nullptr) {
          node = inserted.append(item.facts);
        } else {
          // The item is const, so the key points into a writable copy, which lives until the new
          // node has been filled.
          std::string name = item.facts.name;
          const EntryInfo key{item.facts.dir ? platform::FILE_DIRECTORY : platform::FILE_ARCHIVE,
                              item.facts.time, item.facts.date, item.facts.size, name.data()};
          node = insert_entry(inserted.head, key);
          ASSERT_NE(node, nullptr);
          Chain::fill(*node, item.facts);
          // A node without a predecessor is the new front. If head did not follow, the next
          // insertion and ids_of would start past it.
          if (node->prev == nullptr) {
            inserted.head = node;
          }
        }
        inserted_ids[node->info] = item.id;
      }
      ASSERT_EQ(ids_of(inserted.head, inserted_ids), expected) << "mode " << mode;
    }
  }
}

TEST(EntryOrder, ResortMatchesRepeatedPassesAndKeepsNodesInPlace) {
  std::mt19937 random(99);
  for (std::uint16_t mode : kModes) {
    ScopedSettings settings(mode);
    for (int round = 0; round < 60; ++round) {
      const std::vector<Item> items = random_items(random, round % 30 + 1);
      Chain chain;
      std::map<const EntryInfo*, int> ids;
      std::vector<const ListEntry*> nodes;
      for (const Item& item : items) {
        ListEntry* node = chain.append(item.facts);
        ids[node->info] = item.id;
        nodes.push_back(node);
      }
      (void)resort(&chain.head);
      ASSERT_EQ(ids_of(chain.head, ids), reference_resort(mode, items)) << "mode " << mode;
      std::vector<const ListEntry*> after;
      for (const ListEntry* node = chain.head; node != nullptr; node = node->next) {
        after.push_back(node);
      }
      // The same node addresses in the same order show that contents moved and links did not.
      EXPECT_EQ(after, nodes);
      // A finished re-sort leaves nothing for a pass to swap. Mode 8 is exempt, since its
      // untouched list may still have a directory behind a file.
      EXPECT_EQ(mode == 8 ? 0 : sort_pass(&chain.head), 0);
    }
  }
}

TEST(EntryOrder, SortPassIsOneNeighbourSwappingPass) {
  ScopedSettings settings(0);
  Chain chain({{"c"}, {"b"}, {"a"}});
  // c swaps with b and then with a, as the entry carried forward meets its next neighbour in the
  // same pass: c b a becomes b a c, not yet sorted.
  EXPECT_EQ(sort_pass(&chain.head), 2);
  EXPECT_EQ(names_of(chain.head), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(EntryOrder, ResortMovesContentsSoTheCursorNodeShowsAnotherEntry) {
  ScopedSettings settings(1);
  Chain chain({{"small", false, 1, 0, 0, MARK_SELECTED}, {"big", false, 9}});
  ListEntry* cursor = chain.head;
  // Both nodes receive the other's record, so the count is 2 although only one pair changed
  // places.
  EXPECT_EQ(resort(&chain.head), 2);
  EXPECT_EQ(chain.head, cursor);
  EXPECT_STREQ(cursor->info->name, "big");
  // The mark travels with the record: the front node now shows the unmarked "big", and the
  // selection follows "small" to the second node.
  EXPECT_EQ(cursor->mark, 0);
  EXPECT_EQ(cursor->next->mark, MARK_SELECTED);
}

struct OrderCase {
  std::uint16_t mode;
  std::vector<EntryFacts> found;
  std::vector<std::string> read;    // after reading in found order
  std::vector<std::string> resort;  // after re-sorting the found order
};

TEST(EntryOrder, DescribedOrders) {
  const EntryFacts dir_z{"z", true};
  const EntryFacts dir_m{"m", true};
  const OrderCase cases[] = {
      {1,
       {{"b.txt", false, 100}, dir_z, {"big.dat", false, 5000}, {"a.txt", false, 100}, dir_m},
       {"m", "z", "big.dat", "a.txt", "b.txt"},
       {"m", "z", "big.dat", "a.txt", "b.txt"}},
      // Reading gives descending extensions with names without one first in found order; re-sorting
      // gives ascending extensions with those names last.
      {3,
       {{"b.c"}, {"readme"}, {"a.txt"}, {"makefile"}, {"a.c"}},
       {"readme", "makefile", "a.txt", "a.c", "b.c"},
       {"a.c", "b.c", "a.txt", "readme", "makefile"}},
      {2,
       {{"old", false, 0, 0x2000, 0}, {"b", false, 0, 0x2001, 5}, {"a", false, 0, 0x2001, 5}},
       {"a", "b", "old"},
       {"a", "b", "old"}},
      // Unsorted keeps found order; directories still come first, ascending when read.
      {8, {{"b"}, dir_z, {"a"}, dir_m}, {"m", "z", "b", "a"}, {"b", "z", "a", "m"}},
      {4,
       {dir_z, {"plain"}, {"chosen", false, 0, 0, 0, MARK_SELECTED}, {"newer", false, 0, 0, 0, MARK_NEWER}},
       {"z", "chosen", "newer", "plain"},
       {"z", "newer", "chosen", "plain"}},
  };
  for (const OrderCase& test : cases) {
    ScopedSettings settings(test.mode);
    Chain read(test.found);
    arrange_as_read(&read.head, test.mode);
    EXPECT_EQ(names_of(read.head), test.read) << "mode " << test.mode;
    // A fresh chain in found order is needed, as re-sorting the one just read could give another
    // result: in mode 8 it would stay m z b a instead of b z a m.
    Chain sorted(test.found);
    (void)resort(&sorted.head);
    EXPECT_EQ(names_of(sorted.head), test.resort) << "mode " << test.mode;
  }
}

}  // namespace
}  // namespace filelist
