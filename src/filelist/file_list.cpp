// File list records and chain nodes: creation, freeing, walking and sorted insertion.
#include "filelist/file_list.h"

#include <cstring>
#include <new>

#include "filelist/entry_order.h"
#include "platform/files/dir_search.h"
#include "setup/setup_block.h"
#include "winlib/memory.h"

namespace filelist {

void FileListDeleter::operator()(FileList* list) const {
  if (list == nullptr) {
    return;
  }
  // The chain goes before the record: by default head_ref points at the head inside that record.
  if (list->head_ref != nullptr) {
    free_chain(list->head_ref);
  }
  list->~FileList();
  winlib::mem_free(list);
}

FileListPtr create_file_list(std::uint16_t kind) {
  void* block = winlib::mem_alloc(sizeof(FileList), LIST_MODULE, __LINE__);
  if (block == nullptr) {
    return nullptr;
  }
  auto* list = new (block) FileList{};
  list->kind = kind;
  // The record now points into itself, so a plain copy of it would still lead to this head.
  list->head_ref = &list->head;
  return FileListPtr(list);
}

void free_chain(ListEntry** head_ref) {
  ListEntry* node = *head_ref;
  *head_ref = nullptr;
  while (node != nullptr) {
    // The link is read before the node that holds it is freed.
    ListEntry* next = node->next;
    if (node->info != nullptr) {
      winlib::mem_free(node->info->name);
      winlib::mem_free(node->info);
    }
    winlib::mem_free(node);
    node = next;
  }
}

// Sets neither links nor info fields; callers count on mem_alloc handing out zeroed memory.
ListEntry* new_entry() {
  auto* node = static_cast<ListEntry*>(winlib::mem_alloc(sizeof(ListEntry), CHAIN_MODULE, __LINE__));
  if (node == nullptr) {
    return nullptr;
  }
  node->info = static_cast<EntryInfo*>(winlib::mem_alloc(sizeof(EntryInfo), CHAIN_MODULE, __LINE__));
  if (node->info == nullptr) {
    winlib::mem_free(node);
    return nullptr;
  }
  return node;
}

int new_loose_entry(ListEntry** node) {
  *node = new_entry();
  if (*node == nullptr) {
    return 1;
  }
  (*node)->info->name = static_cast<char*>(winlib::mem_alloc(LOOSE_NAME, CHAIN_MODULE, __LINE__));
  if ((*node)->info->name == nullptr) {
    // Frees node and info together and leaves *node null for the caller.
    free_chain(node);
    return 1;
  }
  return 0;
}

bool set_entry_name(EntryInfo& info, const char* name, std::size_t length) {
  auto* copy = static_cast<char*>(winlib::mem_alloc(length + 1, CHAIN_MODULE, __LINE__));
  if (copy == nullptr) {
    return false;
  }
  // Copies no terminator: the extra byte has to come zeroed from mem_alloc. The old buffer is
  // freed only afterwards, so `name` may point into it.
  std::memcpy(copy, name, length);
  winlib::mem_free(info.name);
  info.name = copy;
  return true;
}

// With `n` zero or negative the node itself comes back and `moved` is 0; otherwise `node` must not
// be null.
ListEntry* step_back(ListEntry* node, std::int32_t n, std::int32_t& moved) {
  moved = 0;
  while (moved < n && node->prev != nullptr) {
    node = node->prev;
    ++moved;
  }
  return node;
}

ListEntry* step_forward(ListEntry* node, std::int32_t n, std::int32_t& moved) {
  moved = 0;
  while (moved < n && node->next != nullptr) {
    node = node->next;
    ++moved;
  }
  return node;
}

std::int32_t entry_index(const ListEntry* first, const ListEntry* node) {
  std::int32_t index = 0;
  for (const ListEntry* walk = first; walk != nullptr; walk = walk->next, ++index) {
    if (walk == node) {
      return index;
    }
  }
  return -1;
}

ListEntry* last_entry(ListEntry* node) {
  while (node != nullptr && node->next != nullptr) {
    node = node->next;
  }
  return node;
}

ListEntry* insert_entry(ListEntry* first, const EntryInfo& info) {
  const std::uint16_t mode = setup::setup_block.sort_mode;
  ListEntry* before = first;
  ListEntry* last = nullptr;
  // Passes each entry the new one does not sort before, leaving `last` as the left neighbour. An
  // empty chain leaves both pointers null.
  while (before != nullptr && !read_order_before(mode, info, *before->info)) {
    last = before;
    before = before->next;
  }
  if (before == nullptr && last != nullptr && (last->mark & MARK_PLACEHOLDER) != 0 &&
      (last->info->attr & platform::FILE_DIRECTORY) != 0) {
    // Resets the record but keeps its name buffer, which would otherwise leak. Clearing the mark
    // turns the placeholder into a real entry in its old position.
    char* buffer = last->info->name;
    *last->info = EntryInfo{};
    last->info->name = buffer;
    last->mark = 0;
    return last;
  }
  ListEntry* node = new_entry();
  if (node == nullptr) {
    return nullptr;
  }
  if (before != nullptr) {
    node->prev = before->prev;
    node->next = before;
    before->prev = node;
  } else {
    // At the end of the chain only `prev` is set; `next` stays as allocated and has to be null to
    // end the chain.
    node->prev = last;
  }
  if (node->prev != nullptr) {
    node->prev->next = node;
  }
  return node;
}

}  // namespace filelist
