// The Trash list: built from the trashes, run as a global list, and its commands.
#include "app/trash_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/file_command_parts.h"
#include "app/main_loop.h"
#include "app/run_state.h"
#include "filelist/entry_order.h"
#include "filelist/file_list_display.h"
#include "filelist/selection.h"
#include "fileops/saved_cwd.h"
#include "fileops/trash_ops.h"
#include "setup/setup_block.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace app {
namespace {

using filelist::FileList;
using filelist::ListEntry;
using platform::KeyCode;

// The codes of the function keys follow each other, so F8 is F1 plus 7.
constexpr KeyCode kF8 = platform::KC_F1 + 7;

// The folder part of a shown path ("C:\DOC" of "C:\DOC\A.TXT", "/mnt/x" of "/mnt/x/a").
std::string folder_of(const std::string& shown) {
  std::size_t cut = shown.find_last_of(shown.find('\\') != std::string::npos ? "\\" : "/");
  if (cut == std::string::npos) {
    return {};
  }
  // A drive's root keeps its backslash, because "C:" alone would mean the current directory of
  // that drive. "C:\A.TXT" is cut at 2 and gives "C:\", while "C:\DOC\A.TXT" is cut at 6 and gives
  // "C:\DOC".
  return shown.substr(0, cut <= 2 && shown.size() > 1 && shown[1] == ':' ? cut + 1 : cut);
}

// Finds the node of a folder by its full path or adds one, so entries from the same folder share a
// node. The caller starts with `last` at the root and passes it on from call to call; it moves
// only when a node was added. Null when the insertion fails.
tree::TreeNode* folder_node(TrashView& view, const std::string& folder, tree::TreeNode*& last) {
  for (tree::TreeNode* node = view.folders.next; node != nullptr; node = node->next) {
    if (folder == node->name) {
      return node;
    }
  }
  tree::TreeNode* node = tree::insert_node(view.folders, last, folder, 0);
  if (node != nullptr) {
    node->parent = node;  // a folder of its own: its name is its whole path
    last = node;
  }
  return node;
}

// The global list of the trashed entries; null when there is none.
filelist::FileListPtr trash_entries(TrashView& view) {
  std::vector<platform::TrashItem> items = platform::list_trash();
  filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
  if (!list || items.empty() || !tree::reset_root(view.folders)) {
    return nullptr;
  }
  // The global flag also keeps the tree panel and the T command away from this list, whose entries
  // come from many folders.
  list->flags = filelist::GLOBAL_LIST | filelist::VIEW_FULL;
  list->keep_case = 1;
  std::strcpy(list->path, TRASH_TITLE);
  tree::TreeNode* last = &view.folders;
  ListEntry* tail = nullptr;
  for (platform::TrashItem& item : items) {
    ListEntry* node = filelist::new_entry();
    // An entry that cannot be created or named is left out, and the others are still listed.
    if (node == nullptr ||
        !filelist::set_entry_name(*node->info, item.facts.name.c_str(), item.facts.name.size())) {
      filelist::free_chain(&node);
      continue;
    }
    node->info->attr = item.facts.attr;
    node->info->size = static_cast<std::int64_t>(item.facts.size);
    node->info->date = item.facts.write_date;
    node->info->time = item.facts.write_time;
    node->dir = folder_node(view, folder_of(platform::shown_original(item)), last);
    node->prev = tail;
    (tail != nullptr ? tail->next : list->head) = node;
    tail = node;
    ++list->count;
    // Folders are counted as entries but add nothing to the byte total.
    if ((item.facts.attr & platform::FILE_DIRECTORY) == 0) {
      list->total_bytes += node->info->size;
    }
    // The item is moved away last, because the lines above still read it. The key is the address
    // of the list entry, so it must be removed when that entry goes.
    view.items.emplace(node, std::move(item));
  }
  filelist::arrange_as_read(list->head_ref, setup::setup_block.sort_mode);
  // Set after sorting, since another entry may have come to the head.
  list->cursor = list->head;
  list->cursor_x = 1;
  list->cursor_y = 1;
  // The trash had items, but each of them may have been skipped above.
  if (list->count == 0) {
    return nullptr;
  }
  return list;
}

// Looks up without adding: an entry that has no trash item gives null, and the commands then leave
// it alone. The pointer leads into the map and holds only until `leaves` removes the item.
const platform::TrashItem* item_of(RunState& run, const ListEntry* entry) {
  auto found = run.trash->items.find(entry);
  return found != run.trash->items.end() ? &found->second : nullptr;
}

// Called once the item is really gone from the trash. The map key goes together with the list
// entry, so no later entry at the same address can find an old item.
void leaves(RunState& run, ListEntry* entry) {
  run.trash->items.erase(entry);
  entry_leaves(run, entry);
}

// Puts an entry back, asking first when something is in its place.
bool restore(RunState& run, ListEntry* entry) {
  const platform::TrashItem* item = item_of(run, entry);
  if (item == nullptr) {
    return false;
  }
  std::string shown = winlib::shown_name(platform::shown_original(*item));
  // The first try refuses to replace anything. Only a "file exists" answer leads to the question,
  // and only Y leads to the second try, which may replace.
  platform::Result result = platform::restore_from_trash(*item, false);
  if (result == platform::ERROR_FILE_EXISTS) {
    if (winlib::ask_yes_no(0, REPLACE_QUESTION, shown.c_str()) != 'Y') {
      return false;
    }
    result = platform::restore_from_trash(*item, true);
  }
  if (result != platform::NO_ERROR) {
    const char* reason = result == platform::ERROR_NOT_SAME_DEVICE ? RESTORE_ACROSS_DISKS
                                                                   : fileops::trash_failure_text(result);
    (void)winlib::msg_box(NOT_RESTORED, shown.c_str(), reason);
    return false;
  }
  // Reached only on success, so a failed restore keeps its entry in the list. From here on `item`
  // is no longer valid.
  leaves(run, entry);
  return true;
}

// Deletes without asking, so each caller puts its question first. False, after a message when the
// deletion failed, tells the loops over several entries to stop.
bool erase(RunState& run, ListEntry* entry) {
  const platform::TrashItem* item = item_of(run, entry);
  if (item == nullptr) {
    return false;
  }
  if (platform::erase_from_trash(*item) != platform::NO_ERROR) {
    bool folder = (item->facts.attr & platform::FILE_DIRECTORY) != 0;
    (void)winlib::msg_box(folder ? "\nError : Dir  %s not deleted !" : "\nError : File %s not deleted !",
                          winlib::shown_name(item->facts.name).c_str());
    return false;
  }
  leaves(run, entry);
  return true;
}

// Delete for ever, after the questions a delete asks.
void erase_cursor(RunState& run) {
  ListEntry* entry = run.list->cursor;
  const platform::TrashItem* item = entry != nullptr ? item_of(run, entry) : nullptr;
  if (item == nullptr) {
    return;
  }
  std::string shown = winlib::shown_name(item->facts.name, 50);
  if (winlib::ask_yes_no(0, " Delete ' %s ' ? ", shown.c_str()) != 'Y') {
    return;
  }
  // A folder needs two more Yes answers after the first; any other answer ends the questions and
  // keeps the folder.
  if ((item->facts.attr & platform::FILE_DIRECTORY) != 0 &&
      (winlib::ask_yes_no(0, " Delete all directories below '%s' ? ", shown.c_str()) != 'Y' ||
       winlib::ask_yes_no(0, " ATTENTION, ALL FILES AND DIRECTORIES BELOW '%s' WILL BE DELETED !",
                          shown.c_str()) != 'Y')) {
    return;
  }
  (void)erase(run, entry);
}

// Runs `action` on every selected entry, or on the cursor entry.
void on_entries(RunState& run, bool selected, bool (*action)(RunState&, ListEntry*)) {
  if (!selected) {
    if (run.list->cursor != nullptr) {
      (void)action(run, run.list->cursor);
    }
    return;
  }
  // The entries are collected before the first action, because a successful action takes its entry
  // out of the list and its `next` could not be followed any more.
  std::vector<ListEntry*> chosen;
  for (ListEntry* node = head(*run.list); node != nullptr; node = node->next) {
    if ((node->mark & filelist::MARK_SELECTED) != 0) {
      chosen.push_back(node);
    }
  }
  for (ListEntry* node : chosen) {
    // A failure, or a No to replacing a file, ends the run; the remaining entries stay as they
    // are.
    if (!action(run, node)) {
      break;
    }
  }
}

void empty_trash(RunState& run) {
  if (winlib::ask_yes_no(0, "%s", EMPTY_TRASH_QUESTION) != 'Y') {
    return;
  }
  // Works from a copy of the list's pointers, as `on_entries` does, but takes every entry whether
  // it is selected or not.
  std::vector<ListEntry*> all;
  for (ListEntry* node = head(*run.list); node != nullptr; node = node->next) {
    all.push_back(node);
  }
  for (ListEntry* node : all) {
    if (!erase(run, node)) {
      break;
    }
  }
}

void toggle(RunState& run) {
  ListEntry* entry = run.list->cursor;
  if (entry == nullptr || item_of(run, entry) == nullptr) {
    return;
  }
  // Flips the mark, so a second Enter on the entry clears it. The totals are recounted before the
  // line is redrawn, and the cursor moves down so that repeated Enter marks a run of entries.
  entry->mark ^= filelist::MARK_SELECTED;
  filelist::recount_selection(head(*run.list), *run.list);
  draw_cursor(run, 1);
  move_cursor(run, platform::KC_DOWN);
}

}  // namespace

void trash_list_command(RunState& /*run*/, KeyCode /*key*/) {
  // Declared before the list so that it is destroyed after it: the entries point to folder nodes
  // that the view owns, and the running list looks up its items here.
  TrashView view;
  filelist::FileListPtr list = trash_entries(view);
  if (!list) {
    (void)winlib::msg_box("%s", TRASH_EMPTY);
    return;
  }
  char* saved = nullptr;
  fileops::save_cwd(saved);
  run_global_list(std::move(list), &view);
  fileops::restore_cwd(saved);
}

bool trash_list_key(RunState& run, KeyCode key) {
  if (key == 'R' || key == 'r' || key == platform::KC_ALT_R) {
    on_entries(run, key == platform::KC_ALT_R, restore);
  } else if (key == platform::KC_DEL || key == 'D' || key == 'd') {
    erase_cursor(run);
  } else if (key == platform::KC_ALT_D) {
    // One question covers the whole selection, since `erase` itself asks nothing.
    if (winlib::ask_yes_no(0, " Delete ' %s ' ? ", "all selected Files") == 'Y') {
      on_entries(run, true, erase);
    }
  } else if (key == kF8) {
    empty_trash(run);
  } else if (key == platform::KC_ENTER) {
    toggle(run);
    // Leaves early because selecting removes no entry, so the clean-up below is not needed.
    return true;
  } else {
    return false;
  }
  // Runs once after the whole command, also when the user said No or only some of the entries were
  // removed.
  after_entries_left(run, false);
  if (run.list->count == 0) {
    run.quit = true;  // nothing left to show
  }
  return true;
}

}  // namespace app
