// Fuzzes the tree file reader: whatever the bytes, the tree starts with the root, every node's depth is
// 1-127 and at most one more than the one before, names hold no zero or "\", and writing the tree and
// reading it again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tree/tree_file.h"
#include "tree/tree_node.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tree::TreeNode root{};
  std::size_t taken = tree::parse_tree_records(data, size, root);
  check(root.name != nullptr && std::strcmp(root.name, "\\") == 0 && root.depth == 0);
  check(tree::node_count(root) == (taken == 0 ? 1 : taken));
  int depth = 0;
  for (const tree::TreeNode* node = root.next; node != nullptr; node = node->next) {
    check(node->depth >= 1 && node->depth <= depth + 1 && node->depth <= tree::MAX_DEPTH);
    check(std::strlen(node->name) + 1 == node->name_len && std::strchr(node->name, '\\') == nullptr);
    depth = node->depth;
  }
  tree::link_parents(root);
  (void)tree::build_tree_lines(root);
  for (tree::TreeNode* node = &root; node != nullptr; node = node->next) {
    const char* lines = tree::node_lines(*node);
    check(lines != nullptr && std::strlen(lines) == 2u * node->depth + 2u);
    (void)tree::node_path(*node);
  }
  std::string bytes = tree::tree_file_bytes(root);
  tree::TreeNode again{};
  (void)tree::parse_tree_records(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), again);
  check(tree::tree_file_bytes(again) == bytes);
  tree::free_tree(again);
  tree::free_tree(root);
  return 0;
}
