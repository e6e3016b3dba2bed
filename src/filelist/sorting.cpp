// Re-sorting by the sort mode: one neighbour-swapping pass, and the whole re-sort as a stable sort that
// ends where repeated passes would.
#include "filelist/sorting.h"

#include <utility>

#include "filelist/entry_order.h"
#include "setup/setup_block.h"

namespace filelist {

std::int32_t resort(ListEntry** head_ref) {
  const std::uint16_t mode = setup::setup_block.sort_mode;
  if (mode == setup::SORT_UNSORTED) {
    return 0;
  }
  return arrange_for_resort(*head_ref, mode);
}

std::int32_t sort_pass(ListEntry** head_ref) {
  const std::uint16_t mode = setup::setup_block.sort_mode;
  std::int32_t swaps = 0;
  ListEntry* prev = *head_ref;
  for (ListEntry* node = prev != nullptr ? prev->next : nullptr; node != nullptr; node = node->next) {
    if (resort_order_before(mode, *node->info, node->mark, *prev->info, prev->mark)) {
      std::swap(node->info, prev->info);
      std::swap(node->mark, prev->mark);
      std::swap(node->dir, prev->dir);
      ++swaps;
    }
    prev = node;
  }
  return swaps;
}

}  // namespace filelist
