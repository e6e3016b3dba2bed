// Tests of the list record, chain walking, loose entries and sorted insertion.
#include "filelist/file_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filelist/test_chain.h"
#include "winlib/memory.h"

namespace filelist {
namespace {

using testing::Chain;
using testing::names_of;
using testing::ScopedSettings;

// Checks the list record and its entry chain on small chains built in memory, with no directory
// read. The ownership tests look at winlib's table of live heap blocks; the others compare node
// addresses and the order of names. Insertion returns a node that the test then fills, and a node
// that lands in front has to be taken over as the new head.
std::size_t live_blocks() {
  return winlib::heap_blocks().size();
}

TEST(FileList, RecordOwnsItsChainAndFreesEverything) {
  // The inner scope destroys the list before the second count, so a block left over from the
  // record or its entry shows up as a difference.
  const std::size_t before = live_blocks();
  {
    FileListPtr list = create_file_list(KIND_TWO_LISTS);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->kind, KIND_TWO_LISTS);
    EXPECT_EQ(list->head_ref, &list->head);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->path[0], '\0');
    ListEntry* loose = nullptr;
    ASSERT_EQ(new_loose_entry(&loose), 0);
    *list->head_ref = loose;
  }
  EXPECT_EQ(live_blocks(), before);
}

TEST(FileList, AllocationsNameTheirModules) {
  FileListPtr list = create_file_list(KIND_SINGLE);
  ListEntry* node = nullptr;
  ASSERT_EQ(new_loose_entry(&node), 0);
  std::vector<std::string> modules;
  for (const winlib::HeapBlock& block : winlib::heap_blocks()) {
    // A loose entry is three blocks, the node, its info and its name, which with the list record
    // makes the four modules expected below.
    if (block.address == list.get() || block.address == node || block.address == node->info ||
        block.address == node->info->name) {
      modules.emplace_back(block.module);
      if (block.address == node->info->name) {
        EXPECT_EQ(block.size, LOOSE_NAME);
      }
    }
  }
  EXPECT_EQ(modules, (std::vector<std::string>{"w_select", "w_sellst", "w_sellst", "w_sellst"}));
  free_chain(&node);
  EXPECT_EQ(node, nullptr);
}

TEST(FileList, StepsStopAtTheChainEnds) {
  Chain chain({{"a"}, {"b"}, {"c"}, {"d"}});
  std::int32_t moved = -1;
  EXPECT_EQ(step_forward(chain.head, 2, moved), chain.at(2));
  EXPECT_EQ(moved, 2);
  // `moved` reports the steps really taken: 10 asked from index 1 of 4 gives 2.
  EXPECT_EQ(step_forward(chain.at(1), 10, moved), chain.at(3));
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(step_back(chain.at(3), 10, moved), chain.head);
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(step_back(chain.at(2), 0, moved), chain.at(2));
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(entry_index(chain.head, chain.at(3)), 3);
  // The search runs forward only, so an entry before the start gives -1.
  EXPECT_EQ(entry_index(chain.at(1), chain.head), -1);
}

// The key points at the caller's name without copying it, so the name must outlive the key.
EntryInfo key_of(const char* name, bool dir, std::int64_t size = 0) {
  return {dir ? platform::FILE_DIRECTORY : platform::FILE_ARCHIVE, 0, 0, size, const_cast<char*>(name)};
}

TEST(FileList, InsertEntryLinksBothNeighboursAndReportsANewFirst) {
  ScopedSettings settings(0);
  Chain chain({{"m", true}, {"b"}, {"d"}});
  ListEntry* middle = insert_entry(chain.head, key_of("c", false));
  ASSERT_NE(middle, nullptr);
  Chain::fill(*middle, {"c"});
  ListEntry* front = insert_entry(chain.head, key_of("a", true));
  ASSERT_NE(front, nullptr);
  Chain::fill(*front, {"a", true});
  EXPECT_EQ(front->prev, nullptr);
  // insert_entry gets the head by value and cannot replace it, so the caller does; without this
  // the walk below would start at "m" and miss "a".
  chain.head = front;
  ListEntry* back = insert_entry(chain.head, key_of("z", false));
  Chain::fill(*back, {"z"});
  EXPECT_EQ(names_of(chain.head), (std::vector<std::string>{"a", "m", "b", "c", "d", "z"}));
}

TEST(FileList, InsertEntryReusesATrailingPlaceholderDirectory) {
  ScopedSettings settings(0);
  Chain chain({{"a"}});
  ListEntry* placeholder = chain.append({"..", true, 0, 0, 0, MARK_PLACEHOLDER});
  ListEntry* node = insert_entry(chain.head, key_of("b", false));
  EXPECT_EQ(node, placeholder);
  EXPECT_EQ(node->mark, 0);
  // The key was made with FILE_ARCHIVE, yet the reused node has attribute 0: the key only decides
  // the place, and the caller fills in the data.
  EXPECT_EQ(node->info->attr, 0);
  Chain::fill(*node, {"b"});
  EXPECT_EQ(names_of(chain.head), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace filelist
