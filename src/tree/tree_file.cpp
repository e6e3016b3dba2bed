// The tree file: its name, its records and their rules, reading and writing.
#include "tree/tree_file.h"

#include <cstring>
#include <vector>

#include "platform/files/safe_write.h"
#include "winlib/message_box.h"
#include "winlib/shared_file.h"

namespace tree {
namespace {

// Two words, low byte first: the name's length with its closing zero, then the depth.
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kReadBlock = 64 * 1024;

std::uint16_t word_at(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put_word(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// True for a name that a directory of a drive can have: no zero, "\" or "/", and not "." or "..".
bool valid_name(std::string_view name) {
  // The explicit length 3 keeps the leading zero in the set; without it the literal would end
  // there and be empty.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("\0\\/", 3)) == std::string_view::npos;
}

// Reads the whole file; false when it cannot be opened.
bool read_whole(std::string_view file, std::vector<unsigned char>& bytes) {
  platform::File handle = winlib::shared_open(file, winlib::OPEN_READ | winlib::OPEN_BINARY);
  if (!handle.is_open()) {
    return false;
  }
  std::uint64_t size = 0;
  // The size only reserves memory; the loop below reads to the end whatever it says.
  if (handle.size(size) == platform::NO_ERROR && size < (1u << 30)) {
    bytes.reserve(static_cast<std::size_t>(size));
  }
  unsigned char block[kReadBlock];
  for (;;) {
    std::size_t done = 0;
    if (handle.read(block, sizeof block, done) != platform::NO_ERROR || done == 0) {
      break;
    }
    bytes.insert(bytes.end(), block, block + done);
  }
  (void)winlib::shared_close(handle);
  return true;
}

}  // namespace

std::string tree_file_name(std::string_view setup_path, char drive) {
  std::string pattern = TREE_FILE_PATTERN;
  std::size_t slash = setup_path.rfind('\\');
  std::string name = slash == std::string_view::npos
                         ? std::string("\\") + pattern.substr(pattern.find('\\') + 1)
                         : std::string(setup_path.substr(0, slash + 1)) + pattern;
  // The pattern must hold a "#", because the result of rfind is used as an index unchecked. Drive
  // 'c' puts 'C' in its place.
  name[name.rfind('#')] = drive >= 'a' && drive <= 'z' ? static_cast<char>(drive - 'a' + 'A') : drive;
  return name;
}

std::size_t parse_tree_records(const unsigned char* data, std::size_t size, TreeNode& root) {
  if (!reset_root(root)) {
    return 0;
  }
  std::size_t taken = 0;
  std::size_t at = 0;
  TreeNode* last = &root;
  // The subtraction cannot wrap: a record is accepted only when it fits, so `at` never passes
  // `size`.
  while (size - at >= kHeaderSize) {
    std::uint16_t name_len = word_at(data + at);
    std::uint16_t depth = word_at(data + at + 2);
    // The length counts the closing zero, so 2 is the shortest name. The fit is tested before the
    // last byte is looked at, which keeps that access inside the data.
    if (name_len < 2 || name_len > MAX_NAME_LEN || size - at - kHeaderSize < name_len ||
        data[at + kHeaderSize + name_len - 1] != 0) {
      break;
    }
    std::string_view name(reinterpret_cast<const char*>(data + at + kHeaderSize), name_len - 1u);
    // The first record must be the root itself; it is checked and counted, but no node is inserted
    // for it.
    if (taken == 0) {
      if (depth != 0 || name != "\\") {
        break;
      }
    } else {
      // A node may lie at most one level below the one before it: after depth 2, depths 1 to 3 are
      // accepted and 4 ends the reading.
      if (depth == 0 || depth > MAX_DEPTH || depth > last->depth + 1 || !valid_name(name)) {
        break;
      }
      TreeNode* node = insert_node(root, last, name, depth);
      if (node == nullptr) {
        break;
      }
      last = node;
    }
    ++taken;
    at += kHeaderSize + name_len;
  }
  // Counts the root's record too. A bad record ends the reading, but the nodes taken before it
  // stay in the tree.
  return taken;
}

std::string tree_file_bytes(const TreeNode& root) {
  std::string out;
  for (const TreeNode* node = &root; node != nullptr; node = node->next) {
    if (node->name == nullptr) {
      break;
    }
    std::size_t length = std::strlen(node->name);
    // "DOS" at depth 1 becomes the words 4 and 1, the three letters and a zero: 8 bytes, as
    // parse_tree_records expects.
    put_word(out, static_cast<std::uint16_t>(length + 1));
    put_word(out, node->depth);
    out.append(node->name, length);
    out += '\0';
  }
  return out;
}

// Returns 1 only when the file cannot be opened; damaged contents still return 0, with the tree as
// far as it could be parsed.
int read_tree_file(std::string_view file, TreeNode& root) {
  std::vector<unsigned char> bytes;
  if (!read_whole(file, bytes)) {
    (void)reset_root(root);
    return 1;
  }
  (void)parse_tree_records(bytes.data(), bytes.size(), root);
  return 0;
}

int write_tree_file(std::string_view file, const TreeNode& root) {
  std::string bytes = tree_file_bytes(root);
  if (platform::replace_file(file, bytes.data(), bytes.size()) != platform::NO_ERROR) {
    (void)winlib::msg_box(FILE_OPEN_ERROR, std::string(file).c_str());
    return 1;
  }
  return 0;
}

}  // namespace tree
