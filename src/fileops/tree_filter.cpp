// Which entries a tree operation takes.
#include "fileops/tree_filter.h"

#include "setup/setup_block.h"

namespace fileops {

TreeFilter::TreeFilter() : take_hidden_(takes_hidden()) {}

bool TreeFilter::takes_hidden() {
  return setup::setup_block.user_level > setup::LEVEL_BEGINNER;
}

bool TreeFilter::taken(const platform::WalkEntry& entry) const {
  return take_hidden_ || !platform::walk_is_hidden(entry);
}

}  // namespace fileops
