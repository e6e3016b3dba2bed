// The read and re-sort orders of file list entries, and stable O(n log n) arrangement of whole chains.
#include "filelist/entry_order.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files/dir_search.h"
#include "setup/setup_block.h"

namespace filelist {
namespace {

// What the comparisons look at, gathered once per entry so a sort does not recompute it.
struct EntryKey {
  const EntryInfo* info;
  std::uint64_t prefix[2];  // the name's first 16 bytes, big-endian, zero-padded: most comparisons end here
  const char* ext;
  std::uint16_t mark;
  bool dir;
  ListEntry* node;           // set for whole-chain arrangements
  EntryInfo* content;        // the node's info record, which a re-sort moves
  tree::TreeNode* tree_dir;  // the node's dir pointer, which moves with it
};

const char* text_of(const char* name) {
  return name != nullptr ? name : "";
}

constexpr std::size_t kPrefixBytes = 16;

// Packs the name's first bytes so that comparing the words compares the bytes in strcmp's order.
void prefix_of(const char* name, std::uint64_t (&prefix)[2]) {
  const char* text = text_of(name);
  for (std::uint64_t& word : prefix) {
    word = 0;
    for (int i = 0; i < 8; ++i) {
      word = (word << 8) | static_cast<unsigned char>(*text);
      text += *text != '\0' ? 1 : 0;
    }
  }
}

EntryKey key_of(const EntryInfo& info, std::uint16_t mark) {
  EntryKey key{};
  key.info = &info;
  prefix_of(info.name, key.prefix);
  key.ext = extension_of(info.name);
  key.mark = mark;
  key.dir = (info.attr & platform::FILE_DIRECTORY) != 0;
  return key;
}

// Byte order of the names, as strcmp gives it.
bool name_before(const EntryKey& a, const EntryKey& b) {
  if (a.prefix[0] != b.prefix[0]) {
    return a.prefix[0] < b.prefix[0];
  }
  if (a.prefix[1] != b.prefix[1]) {
    return a.prefix[1] < b.prefix[1];
  }
  if ((a.prefix[1] & 0xFF) == 0) {
    return false;  // both names end within the prefix, so they are equal
  }
  return std::strcmp(text_of(a.info->name) + kPrefixBytes, text_of(b.info->name) + kPrefixBytes) < 0;
}

std::uint32_t stamp_of(const EntryKey& key) {
  return (static_cast<std::uint32_t>(key.info->date) << 16) | key.info->time;
}

// Larger first; equal values by ascending name.
template <typename T>
bool larger_then_name(T a_value, T b_value, const EntryKey& a, const EntryKey& b) {
  if (a_value != b_value) {
    return a_value > b_value;
  }
  return name_before(a, b);
}

bool read_before(std::uint16_t mode, const EntryKey& a, const EntryKey& b) {
  if (a.dir != b.dir) {
    return a.dir;
  }
  if (a.dir) {
    return name_before(a, b);
  }
  switch (mode) {
    case setup::SORT_ALPHABETIC:
    case setup::SORT_MODE:
      return name_before(a, b);
    case setup::SORT_SIZE:
      return larger_then_name(a.info->size, b.info->size, a, b);
    case setup::SORT_DATE:
      return larger_then_name(stamp_of(a), stamp_of(b), a, b);
    case setup::SORT_EXTENSION: {
      if (a.ext == nullptr || b.ext == nullptr) {
        return a.ext == nullptr && b.ext != nullptr;
      }
      const int order = std::strcmp(a.ext, b.ext);
      return order != 0 ? order > 0 : name_before(a, b);
    }
    default:
      return false;
  }
}

bool resort_before(std::uint16_t mode, const EntryKey& a, const EntryKey& b) {
  if (a.dir != b.dir) {
    return a.dir;
  }
  switch (mode) {
    case setup::SORT_ALPHABETIC:
      return name_before(a, b);
    case setup::SORT_SIZE:
      return larger_then_name(a.info->size, b.info->size, a, b);
    case setup::SORT_DATE:
      return larger_then_name(stamp_of(a), stamp_of(b), a, b);
    case setup::SORT_EXTENSION: {
      if (a.ext == nullptr || b.ext == nullptr) {
        return a.ext != nullptr && b.ext == nullptr;
      }
      const int order = std::strcmp(a.ext, b.ext);
      return order != 0 ? order < 0 : name_before(a, b);
    }
    case setup::SORT_MODE:
      return larger_then_name(a.mark, b.mark, a, b);
    default:
      return false;
  }
}

std::vector<EntryKey> keys_of_chain(ListEntry* first) {
  std::vector<EntryKey> keys;
  for (ListEntry* node = first; node != nullptr; node = node->next) {
    EntryKey key = key_of(*node->info, node->mark);
    key.node = node;
    key.content = node->info;
    key.tree_dir = node->dir;
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

const char* extension_of(const char* name) {
  if (name == nullptr || name[0] == '\0') {
    return nullptr;
  }
  return std::strrchr(name + 1, '.');  // a leading dot belongs to the name
}

bool read_order_before(std::uint16_t sort_mode, const EntryInfo& a, const EntryInfo& b) {
  return read_before(sort_mode, key_of(a, 0), key_of(b, 0));
}

bool resort_order_before(std::uint16_t sort_mode, const EntryInfo& a, std::uint16_t a_mark,
                         const EntryInfo& b, std::uint16_t b_mark) {
  return resort_before(sort_mode, key_of(a, a_mark), key_of(b, b_mark));
}

void arrange_as_read(ListEntry** head_ref, std::uint16_t sort_mode) {
  std::vector<EntryKey> keys = keys_of_chain(*head_ref);
  if (keys.size() < 2) {
    return;
  }
  std::stable_sort(keys.begin(), keys.end(), [sort_mode](const EntryKey& a, const EntryKey& b) {
    return read_before(sort_mode, a, b);
  });
  ListEntry* prev = nullptr;
  for (const EntryKey& key : keys) {
    key.node->prev = prev;
    if (prev != nullptr) {
      prev->next = key.node;
    }
    prev = key.node;
  }
  prev->next = nullptr;
  *head_ref = keys.front().node;
}

std::int32_t arrange_for_resort(ListEntry* first, std::uint16_t sort_mode) {
  std::vector<EntryKey> keys = keys_of_chain(first);
  const auto before = [sort_mode](const EntryKey& a, const EntryKey& b) {
    return resort_before(sort_mode, a, b);
  };
  if (std::is_sorted(keys.begin(), keys.end(), before)) {
    return 0;
  }
  std::stable_sort(keys.begin(), keys.end(), before);
  std::int32_t changed = 0;
  ListEntry* node = first;
  for (const EntryKey& key : keys) {
    if (node->info != key.content) {
      ++changed;
    }
    node->info = key.content;
    node->mark = key.mark;
    node->dir = key.tree_dir;
    node = node->next;
  }
  return changed;
}

}  // namespace filelist
