// The tree's node chain: its blocks, insertion, parent links, sibling bits, line graphics and paths.
#include "tree/tree_node.h"

#include <cstring>
#include <new>
#include <vector>

#include "winlib/memory.h"
#include "winlib/wild_match.h"

namespace tree {

// The blocks that hold a tree's nodes, names and line texts. Nodes are carved from large blocks so a
// drive of many thousand directories costs a few allocations, and freeing the tree frees the blocks.
struct TreeStore {
  // Header at the start of each allocation; it chains the blocks so that release can find them.
  struct Block {
    Block* next;
  };
  static constexpr std::size_t kBlockSize = 64 * 1024;

  char drive = 0;  // the drive the tree belongs to
  Block* blocks = nullptr;
  // Next unused byte of the newest block, with `free_left` bytes from there on. What is left of an
  // older block is not used again once a new one is begun.
  char* free_at = nullptr;
  std::size_t free_left = 0;

  // Hands out the next aligned piece of the current block, or begins a new block when it does not
  // fit; a request must fit in one block behind its header. With an address 3 past a multiple of 8
  // and align 8, pad is (8 - 3) % 8 = 5; the outer modulo turns 8 into 0 for an address already
  // aligned.
  void* take(std::size_t size, std::size_t align) {
    std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(free_at) % align) % align;
    if (free_at == nullptr || pad + size > free_left) {
      auto* block = static_cast<Block*>(winlib::mem_alloc(kBlockSize, TREE_MODULE, __LINE__));
      if (block == nullptr) {
        return nullptr;
      }
      block->next = blocks;
      blocks = block;
      free_at = reinterpret_cast<char*>(block) + sizeof(Block);
      free_left = kBlockSize - sizeof(Block);
      // The padding was worked out for the old block. The header is one pointer long, so the bytes
      // behind it keep pointer alignment, which is what a TreeNode needs.
      pad = 0;
    }
    char* result = free_at + pad;
    free_at += pad + size;
    free_left -= pad + size;
    return result;
  }

  // The view need not end in a zero, so one byte more is taken and the zero is added here.
  char* copy_text(std::string_view text) {
    auto* copy = static_cast<char*>(take(text.size() + 1, 1));
    if (copy != nullptr) {
      std::memcpy(copy, text.data(), text.size());
      copy[text.size()] = '\0';
    }
    return copy;
  }

  void release() {
    while (blocks != nullptr) {
      // The link lies inside the block, so it is read before the block is freed.
      Block* next = blocks->next;
      winlib::mem_free(blocks);
      blocks = next;
    }
    free_at = nullptr;
    free_left = 0;
  }
};

namespace {

// Only a-z change; bytes above 127 stay as they are, whatever the locale.
char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Code page 437 characters of the line graphics.
constexpr char LINE_HORIZONTAL = static_cast<char>(0xC4);  // ─
constexpr char LINE_TEE = static_cast<char>(0xC3);         // ├
constexpr char LINE_CORNER = static_cast<char>(0xC0);      // └
constexpr char LINE_VERTICAL = static_cast<char>(0xB3);    // │

// Makes the store on first need. After a failed allocation root.store stays null, so a later call
// tries again.
TreeStore* store_of(TreeNode& root) {
  if (root.store == nullptr) {
    void* block = winlib::mem_alloc(sizeof(TreeStore), TREE_MODULE, __LINE__);
    if (block == nullptr) {
      return nullptr;
    }
    // The raw memory becomes a store with its member defaults: no blocks, drive 0.
    root.store = new (block) TreeStore{};
  }
  return root.store;
}

// The root above a node, along the parent links (the root is its own parent).
TreeNode& root_of(TreeNode& node) {
  TreeNode* at = &node;
  while (at->parent != nullptr && at->parent != at) {
    at = at->parent;
  }
  return *at;
}

std::string upper_text(const char* text) {
  std::string result = text != nullptr ? text : "";
  for (char& c : result) {
    c = upper_ascii(c);
  }
  return result;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_ascii(a[i]) != upper_ascii(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The blocks go before the store, which holds the list of them. Pointers to nodes, names or line
// texts of this tree are invalid afterwards, and the drive letter is lost with the store.
void free_tree(TreeNode& root) {
  if (root.store != nullptr) {
    root.store->release();
    winlib::mem_free(root.store);
    root.store = nullptr;
  }
  root.prev = nullptr;
  root.next = nullptr;
  root.parent = &root;
  root.lines = nullptr;
  root.name = nullptr;
  root.name_len = 0;
  root.depth = 0;
  root.flags = 0;
}

bool reset_root(TreeNode& root) {
  free_tree(root);
  TreeStore* store = store_of(root);
  root.name = store != nullptr ? store->copy_text("\\") : nullptr;
  if (root.name == nullptr) {
    return false;
  }
  // The backslash and its zero.
  root.name_len = 2;
  return true;
}

bool set_root_name(TreeNode& root, std::string_view name) {
  TreeStore* store = store_of(root);
  // The copy is made before the old name is replaced, so a failure leaves the root as it was. The
  // old text stays in its block until the tree is freed.
  char* copy = store != nullptr ? store->copy_text(name) : nullptr;
  if (copy == nullptr) {
    return false;
  }
  root.name = copy;
  root.name_len = static_cast<std::uint16_t>(name.size() + 1);
  return true;
}

void set_tree_drive_of(TreeNode& root, char drive) {
  TreeStore* store = store_of(root);
  if (store != nullptr) {
    store->drive = drive;
  }
}

char tree_drive_of(const TreeNode& root) {
  return root.store != nullptr ? root.store->drive : 0;
}

TreeNode* insert_node(TreeNode& root, TreeNode* after, std::string_view name, std::uint16_t depth) {
  // A name of 256 characters passes and gets name_len 257; one of 257 is refused.
  if (after == nullptr || name.empty() || name.size() >= MAX_NAME_LEN) {
    return nullptr;
  }
  TreeStore* store = store_of(root);
  if (store == nullptr) {
    return nullptr;
  }
  auto* node = static_cast<TreeNode*>(store->take(sizeof(TreeNode), alignof(TreeNode)));
  // Both pieces are taken before anything is linked, so running out of memory here leaves the
  // chain unchanged.
  char* copy = node != nullptr ? store->copy_text(name) : nullptr;
  if (copy == nullptr) {
    return nullptr;
  }
  new (node) TreeNode{};
  node->name = copy;
  node->name_len = static_cast<std::uint16_t>(name.size() + 1);
  node->depth = depth;
  // Provisional: right only when the new node is a child of `after`. A node of depth 1 put after
  // one of depth 2 has the wrong parent until link_parents runs.
  node->parent = after;
  node->prev = after;
  node->next = after->next;
  if (after->next != nullptr) {
    after->next->prev = node;
  }
  after->next = node;
  return node;
}

void link_parents(TreeNode& root) {
  // Each slot starts as the root, so a lookup never yields null. In the chain A(1), X(2), B(1),
  // Y(2), B replaces A in slot 1 and Y gets B as parent. This relies on depth rising by at most
  // one from node to node; otherwise a slot may still hold a node of an earlier branch.
  std::vector<TreeNode*> last_at_depth(MAX_DEPTH + 2, &root);
  root.parent = &root;
  for (TreeNode* node = root.next; node != nullptr; node = node->next) {
    std::uint16_t depth = node->depth <= MAX_DEPTH ? node->depth : MAX_DEPTH;
    node->parent = depth > 0 ? last_at_depth[depth - 1u] : &root;
    last_at_depth[depth] = node;
  }
}

int has_later_sibling(const TreeNode& node) {
  for (const TreeNode* later = node.next; later != nullptr; later = later->next) {
    if (later->depth < node.depth) {
      return 0;
    }
    if (later->depth == node.depth) {
      return 1;
    }
  }
  return 0;
}

int build_tree_lines(TreeNode& root) {
  // From the end: seen[d] tells whether a node of depth d came after the current one with no
  // shallower node between them.
  std::vector<char> seen(MAX_DEPTH + 2, 0);
  std::size_t deepest = 0;
  TreeNode* node = &root;
  while (node->next != nullptr) {
    node = node->next;
  }
  for (; node != nullptr; node = node->prev) {
    std::size_t depth = node->depth <= MAX_DEPTH ? node->depth : MAX_DEPTH;
    node->lines = nullptr;
    // In the chain A(1), X(2), B(1) the walk meets B first and clears its bit, then clears X's,
    // then sets A's because B has marked depth 1.
    node->flags = static_cast<std::uint16_t>(seen[depth] != 0 ? node->flags | NODE_LATER_SIBLING
                                                              : node->flags & ~NODE_LATER_SIBLING);
    // Deeper nodes met so far lie below this one, so they are no siblings of nodes that come
    // earlier in the chain.
    for (std::size_t d = depth + 1; d <= deepest; ++d) {
      seen[d] = 0;
    }
    seen[depth] = 1;
    // All marks deeper than this are now zero, so the next clearing need not go further.
    deepest = depth;
  }
  return 0;
}

const char* node_lines(TreeNode& node) {
  if (node.lines != nullptr) {
    return node.lines;
  }
  TreeStore* store = store_of(root_of(node));
  // Two characters for each level from 0 to the node's own: 6 for depth 2.
  std::size_t length = 2u * node.depth + 2u;
  char* text = store != nullptr ? static_cast<char*>(store->take(length + 1, 1)) : nullptr;
  if (text == nullptr) {
    return nullptr;
  }
  text[length] = '\0';
  if (node.depth == 0) {
    text[0] = node.next != nullptr ? LINE_HORIZONTAL : LINE_CORNER;
    text[1] = LINE_HORIZONTAL;
    node.lines = text;
    return text;
  }
  bool later = (node.flags & NODE_LATER_SIBLING) != 0;
  text[length - 2] = later ? LINE_TEE : LINE_CORNER;
  text[length - 1] = LINE_HORIZONTAL;
  // Each ancestor level shows a bar while that ancestor still has siblings below it.
  const TreeNode* ancestor = node.parent;
  // Fills from right to left while `ancestor` climbs one parent per level. At depth 3 the
  // connector is at 6-7, the parent's bar at 4, the grandparent's at 2, and 0-1 stay blank. The
  // flags and parent links must be current, so link_parents and build_tree_lines come first.
  for (std::size_t level = node.depth - 1u; level >= 1; --level) {
    bool bar = ancestor != nullptr && (ancestor->flags & NODE_LATER_SIBLING) != 0;
    text[2 * level] = bar ? LINE_VERTICAL : ' ';
    text[2 * level + 1] = ' ';
    // Becomes null after the root, which is its own parent; any levels left are then blank.
    ancestor = ancestor != nullptr && ancestor->parent != ancestor ? ancestor->parent : nullptr;
  }
  text[0] = ' ';
  text[1] = ' ';
  node.lines = text;
  return text;
}

std::string node_path(const TreeNode& node) {
  if (node.name == nullptr) {
    return {};
  }
  // Depth decides, not the name, so a root renamed by set_root_name still gives "\".
  if (node.depth == 0) {
    return "\\";
  }
  std::vector<const TreeNode*> chain;
  for (const TreeNode* at = &node; at != nullptr && at->depth > 0; at = at->parent) {
    chain.push_back(at);
    // A node that is its own parent would keep this loop running for ever.
    if (at->parent == at) {
      break;
    }
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += '\\';
    path += (*it)->name;
  }
  return path;
}

TreeNode* find_node_by_path(std::string_view path, TreeNode& root) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t cut = path.find('\\');
    std::string_view part = path.substr(0, cut);
    // Empty parts are dropped, so "\" and "" both give the root, and doubled or trailing
    // backslashes do not matter.
    if (!part.empty()) {
      parts.push_back(part);
    }
    path.remove_prefix(cut == std::string_view::npos ? path.size() : cut + 1);
  }
  TreeNode* matched = &root;
  std::size_t depth = 0;  // components matched so far
  while (depth < parts.size()) {
    TreeNode* candidate = nullptr;
    TreeNode* exact = nullptr;
    // `matched` has depth `depth`, so the first node that is not deeper ends its subtree. Nodes
    // more than one level deeper are passed over, as only direct children can match.
    for (TreeNode* node = matched->next; node != nullptr && node->depth > depth; node = node->next) {
      if (node->depth != depth + 1 || !same_ignoring_case(node->name, parts[depth])) {
        continue;
      }
      if (std::string_view(node->name) == parts[depth]) {
        exact = node;
        break;
      }
      // Keeps the first match that differs in case, while the search goes on for an exact one.
      if (candidate == nullptr) {
        candidate = node;
      }
    }
    matched = exact != nullptr ? exact : candidate;
    if (matched == nullptr) {
      return nullptr;
    }
    ++depth;
  }
  return matched;
}

TreeNode* prev_at_depth(TreeNode* node, int up, TreeNode& root) {
  if (node->depth == 0) {
    return node;
  }
  // The walk does not stop at shallower nodes, so with `up` 0 the result may belong to another
  // parent.
  int wanted = node->depth - (up != 0 ? 1 : 0);
  for (TreeNode* at = node->prev; at != nullptr; at = at->prev) {
    if (at->depth == wanted) {
      return at;
    }
  }
  return &root;
}

TreeNode* node_back(TreeNode* node, int n) {
  for (; n > 0 && node->prev != nullptr; --n) {
    node = node->prev;
  }
  return node;
}

TreeNode* next_at_depth(TreeNode* node) {
  if (node->depth == 0) {
    return node;
  }
  for (TreeNode* at = node->next; at != nullptr; at = at->next) {
    if (at->depth == node->depth) {
      return at;
    }
  }
  return last_node(node);
}

TreeNode* last_node(TreeNode* node) {
  while (node->next != nullptr) {
    node = node->next;
  }
  return node;
}

TreeNode* find_node_by_pattern(TreeNode* node, const char* pattern) {
  std::string wanted = upper_text(pattern);
  // The search begins with `node` itself; to find a further match the caller has to start from the
  // successor of the last one.
  for (; node != nullptr; node = node->next) {
    if (winlib::mask_match(wanted.c_str(), upper_text(node->name).c_str()) != 0) {
      return node;
    }
  }
  return nullptr;
}

std::size_t node_count(const TreeNode& root) {
  std::size_t count = 0;
  for (const TreeNode* node = &root; node != nullptr; node = node->next) {
    ++count;
  }
  return count;
}

}  // namespace tree
