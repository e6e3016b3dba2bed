// Selection marks, selection totals and pattern search over a file list chain.
#include "filelist/selection.h"

#include "platform/files/dir_search.h"
#include "winlib/wild_match.h"

namespace filelist {
namespace {

// A real file: not a directory and not a placeholder. Only these are ever selected or counted.
bool is_selectable(const ListEntry& node) {
  return is_real(node) && (node.info->attr & platform::FILE_DIRECTORY) == 0;
}

bool name_matches(const ListEntry& node, const char* pattern) {
  return node.info->name != nullptr && winlib::mask_match(pattern, node.info->name) != 0;
}

// Selecting takes every shown name the pattern covers, hidden dot names too ("*" selects .env).
bool selection_matches(const ListEntry& node, const char* pattern) {
  return node.info->name != nullptr && winlib::list_mask_match(pattern, node.info->name) != 0;
}

}  // namespace

void unselect_all(ListEntry* first) {
  for (ListEntry* node = first; node != nullptr; node = node->next) {
    node->mark &= MARK_PLACEHOLDER;  // a placeholder stays one, else it would be drawn and counted
  }
}

void select_matching(ListEntry* first, const char* pattern, FileList& list) {
  list.sel_count = 0;
  list.sel_bytes = 0;
  for (ListEntry* node = first; node != nullptr; node = node->next) {
    if (is_selectable(*node) && selection_matches(*node, pattern)) {
      node->mark |= MARK_SELECTED;
      ++list.sel_count;
      list.sel_bytes += node->info->size;
    }
  }
}

void invert_selection(ListEntry* first, FileList& list) {
  for (ListEntry* node = first; node != nullptr; node = node->next) {
    if (is_selectable(*node)) {
      node->mark ^= MARK_SELECTED;
    }
  }
  recount_selection(first, list);
}

void recount_selection(ListEntry* first, FileList& list) {
  list.sel_count = 0;
  list.sel_bytes = 0;
  for (const ListEntry* node = first; node != nullptr; node = node->next) {
    if (is_selectable(*node) && (node->mark & MARK_SELECTED) != 0) {
      ++list.sel_count;
      list.sel_bytes += node->info->size;
    }
  }
}

ListEntry* find_matching(ListEntry* from, const char* pattern) {
  for (ListEntry* node = from; node != nullptr; node = node->next) {
    if (name_matches(*node, pattern)) {
      return node;
    }
  }
  return nullptr;
}

ListEntry* nearest_unselected(ListEntry* node) {
  for (ListEntry* walk = node; walk != nullptr; walk = walk->next) {
    if ((walk->mark & MARK_SELECTED) == 0) {
      return walk;
    }
  }
  for (ListEntry* walk = node; walk != nullptr; walk = walk->prev) {
    if ((walk->mark & MARK_SELECTED) == 0) {
      return walk;
    }
  }
  return nullptr;
}

}  // namespace filelist
