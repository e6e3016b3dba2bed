// Which entries a tree operation takes: hidden ones (a name beginning with "." or the stored hidden
// bit) only above the Beginner user level; "." and ".." never (the walk skips them).
#pragma once

#include "platform/files/dir_walk.h"

namespace fileops {

class TreeFilter {
 public:
  // Reads the user level of the setup.
  TreeFilter();
  [[nodiscard]] bool taken(const platform::WalkEntry& entry) const;
  // True when the user level takes hidden entries (then no entry's hidden bit is ever read).
  [[nodiscard]] static bool takes_hidden();

 private:
  bool take_hidden_;
};

}  // namespace fileops
