// Adding and dropping single nodes of a tree in memory: children stay in byte order of their names, as
// the scan lists them, and the parent links and line graphics are built again after each change.
#include "tree/tree_follow.h"

#include <string>

namespace tree {
namespace {

// The last node of the subtree that `node` heads.
TreeNode* subtree_end(TreeNode* node) {
  TreeNode* last = node;
  while (last->next != nullptr && last->next->depth > node->depth) {
    last = last->next;
  }
  return last;
}

// The child of `parent` named exactly `name`, or null.
TreeNode* child_named(TreeNode* parent, std::string_view name) {
  for (TreeNode* node = parent->next; node != nullptr && node->depth > parent->depth;
       node = subtree_end(node)->next) {
    if (node->name != nullptr && name == node->name) {
      return node;
    }
  }
  return nullptr;
}

void relink(TreeNode& root) {
  link_parents(root);
  (void)build_tree_lines(root);
}

bool unlink_subtree(TreeNode& root, TreeNode* node) {
  if (node == nullptr || node == &root || node->prev == nullptr) {
    return false;
  }
  TreeNode* last = subtree_end(node);
  node->prev->next = last->next;
  if (last->next != nullptr) {
    last->next->prev = node->prev;
  }
  relink(root);
  return true;  // the nodes stay in the tree's blocks until the tree is freed
}

}  // namespace

bool follow_subdirectory(TreeNode& root, std::string_view dir_path, std::string_view name, bool exists) {
  TreeNode* parent = find_node_by_path(dir_path, root);
  if (parent == nullptr || name.empty()) {
    return false;
  }
  TreeNode* known = child_named(parent, name);
  if (!exists) {
    return unlink_subtree(root, known);
  }
  if (known != nullptr || parent->depth + 1 > MAX_DEPTH) {
    return false;
  }
  TreeNode* after = parent;
  for (TreeNode* node = parent->next; node != nullptr && node->depth > parent->depth;
       node = subtree_end(node)->next) {
    if (std::string_view(node->name) > name) {
      break;
    }
    after = subtree_end(node);
  }
  if (insert_node(root, after, name, static_cast<std::uint16_t>(parent->depth + 1)) == nullptr) {
    return false;
  }
  relink(root);
  return true;
}

bool drop_directory(TreeNode& root, std::string_view path) {
  TreeNode* node = find_node_by_path(path, root);
  return node != &root && unlink_subtree(root, node);
}

}  // namespace tree
