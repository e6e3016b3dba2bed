// Helpers for the file list tests: chains built from short descriptions, and the settings they use.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "platform/files/dir_search.h"
#include "setup/setup_block.h"

namespace filelist::testing {

// One entry of a test chain.
struct EntryFacts {
  std::string name;
  bool dir = false;
  std::int64_t size = 0;
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  std::uint16_t mark = 0;
};

// Owns a chain and frees it at the end of the test.
class Chain {
 public:
  Chain() = default;
  explicit Chain(const std::vector<EntryFacts>& facts_list) {
    for (const EntryFacts& facts : facts_list) {
      append(facts);
    }
  }
  ~Chain() { free_chain(&head); }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  ListEntry* append(const EntryFacts& facts) {
    ListEntry* node = new_entry();
    fill(*node, facts);
    node->prev = last_entry(head);
    if (node->prev != nullptr) {
      node->prev->next = node;
    } else {
      head = node;
    }
    return node;
  }

  static void fill(ListEntry& node, const EntryFacts& facts) {
    (void)set_entry_name(*node.info, facts.name.data(), facts.name.size());
    node.info->attr = facts.dir ? platform::FILE_DIRECTORY : platform::FILE_ARCHIVE;
    node.info->size = facts.size;
    node.info->date = facts.date;
    node.info->time = facts.time;
    node.mark = facts.mark;
  }

  [[nodiscard]] ListEntry* at(int index) const {
    ListEntry* node = head;
    for (int i = 0; i < index; ++i) {
      node = node->next;
    }
    return node;
  }

  ListEntry* head = nullptr;
};

// The names along the chain, checking the back links on the way.
inline std::vector<std::string> names_of(const ListEntry* first) {
  std::vector<std::string> names;
  const ListEntry* prev = nullptr;
  for (const ListEntry* node = first; node != nullptr; node = node->next) {
    names.emplace_back(node->prev == prev ? node->info->name : "<broken link>");
    prev = node;
  }
  return names;
}

// Sets the sort mode and user level for one test and puts the old ones back.
class ScopedSettings {
 public:
  ScopedSettings(std::uint16_t sort_mode, std::uint16_t user_level = setup::LEVEL_ADVANCED)
      : sort_mode_(setup::setup_block.sort_mode), user_level_(setup::setup_block.user_level) {
    setup::setup_block.sort_mode = sort_mode;
    setup::setup_block.user_level = user_level;
  }
  ~ScopedSettings() {
    setup::setup_block.sort_mode = sort_mode_;
    setup::setup_block.user_level = user_level_;
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

 private:
  std::uint16_t sort_mode_;
  std::uint16_t user_level_;
};

}  // namespace filelist::testing
