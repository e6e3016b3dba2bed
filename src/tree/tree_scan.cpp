// Scanning a drive's directories into the tree.
#include "tree/tree_scan.h"

namespace tree {

bool scan_drive(TreeNode& root, winlib::Window* box) {
  (void)root;
  (void)box;
  return false;
}

}  // namespace tree
