// The parts the file commands share, and the smaller commands: attributes and directory sizes.
#include "app/file_command_parts.h"

#include <cstring>

#include "filelist/file_list_display.h"
#include "filelist/read_directory.h"
#include "filelist/selection.h"
#include "fileops/attributes.h"
#include "fileops/path_text.h"
#include "fileops/walker.h"
#include "platform/files/dir_search.h"
#include "platform/files/drives.h"
#include "winlib/line_editor.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace app {
namespace {

using filelist::FileList;
using filelist::ListEntry;

// The loose entry a global list's cursor points at when no entry is left.
ListEntry* loose_entry() {
  // The initializer runs once, on the first call, and its result is kept for the whole run: one
  // entry serves every global list, and a failed allocation leaves null for later calls too.
  static ListEntry* loose = [] {
    ListEntry* node = nullptr;
    if (filelist::new_loose_entry(&node) != 0) {
      return static_cast<ListEntry*>(nullptr);
    }
    node->mark = filelist::MARK_PLACEHOLDER;
    return node;
  }();
  return loose;
}

// The page slot of the cursor's cell, counted down the columns.
std::int32_t cursor_slot(const FileList& list) {
  int rows = list.rows_per_column > 0 ? list.rows_per_column : 1;
  int width = list.col_width_draw > 0 ? list.col_width_draw : 1;
  // Only the brief view has several columns. With width 20 and 20 rows, a cell at x 41, y 3 is in
  // column 2 and gives slot 2 * 20 + 2 = 42.
  int column = (list.flags & filelist::VIEW_MASK) == filelist::VIEW_BRIEF ? (list.cursor_x - 1) / width : 0;
  return column * rows + (list.cursor_y - 1);
}

bool is_named_directory(const ListEntry* entry) {
  return entry != nullptr && filelist::is_real(*entry) && entry->info->name != nullptr &&
         (entry->info->attr & platform::FILE_DIRECTORY) != 0 && std::strcmp(entry->info->name, "..") != 0;
}

}  // namespace

bool ask(RunState& run, const char* prompt, int width, int max_length, std::string& text) {
  return winlib::edit_prompt(text, prompt, list_prompt_place(*run.list, width), max_length) ==
         platform::KC_ENTER;
}

// Reads entry.info without a null test, so the caller must pass an entry that has its info.
std::string entry_path(const FileList& list, const ListEntry& entry) {
  return fileops::join_path(filelist::entry_folder(entry, list), entry.info->name);
}

FileList* other_list(RunState& run) {
  if (run.kind != filelist::KIND_TWO_LISTS || !run.second) {
    return nullptr;
  }
  return run.list == run.first.get() ? run.second.get() : run.first.get();
}

// A path that cannot be made absolute matches nothing, not even itself. Both sides are folded by
// fold_for_drive before they are compared.
bool same_directory(const std::string& a, const std::string& b) {
  std::string full_a;
  std::string full_b;
  return fileops::absolute_path(a, full_a) && fileops::absolute_path(b, full_b) &&
         fileops::fold_for_drive(full_a) == fileops::fold_for_drive(full_b);
}

// When no unselected entry is found the cursor stays where it is. The index and cell are not
// touched here, so the move and delete commands call after_entries_left afterwards to bring them
// back in step.
void cursor_to_unselected(FileList& list) {
  if (ListEntry* unselected = filelist::nearest_unselected(list.cursor)) {
    list.cursor = unselected;
  }
}

void entry_leaves(RunState& run, ListEntry* entry) {
  FileList& list = *run.list;
  // Read before the removal, because the entry must not be used once it has left the list.
  bool was_last = entry->next == nullptr;
  ListEntry* cursor = list.cursor;
  ListEntry* neighbour = nullptr;
  fileops::remove_list_entry(list, entry, cursor, neighbour);
  list.cursor = cursor;
  if (list.cursor == nullptr) {
    return;
  }
  // The index is counted again from the head, as an entry before the cursor may have gone.
  list.cursor_index = filelist::entry_index(head(list), list.cursor);
  if (was_last) {
    int rows = list.rows_per_column > 0 ? list.rows_per_column : 1;
    // One cell back is the row above, else the bottom of the column to the left, else whatever
    // place_cursor finds. With width 20 and 20 rows, x 21, y 1 becomes x 1, y 20.
    if (list.cursor_y > 1) {
      --list.cursor_y;
    } else if (list.cursor_x > list.col_width_draw) {
      list.cursor_x = static_cast<std::int16_t>(list.cursor_x - list.col_width_draw);
      list.cursor_y = static_cast<std::int16_t>(rows);
    } else {
      filelist::place_cursor(list, list.cursor_index);
    }
  }
}

void after_entries_left(RunState& run, bool from_top) {
  FileList& list = *run.list;
  if (head(list) == nullptr) {
    if ((list.flags & filelist::GLOBAL_LIST) != 0) {
      list.cursor = loose_entry();
      // LEVEL_NONE is first turned into a redraw so that it cannot win the minimum; a level
      // already set below LEVEL_REDRAW is kept.
      run.level = std::min(run.level == LEVEL_NONE ? LEVEL_REDRAW : run.level, LEVEL_REDRAW);
    } else {
      run.level = LEVEL_CHANGED;
    }
    return;
  }
  if (list.cursor == nullptr) {
    list.cursor = head(list);
  }
  list.cursor_index = filelist::entry_index(head(list), list.cursor);
  // A slot greater than the index means the page would have cells with no entry before the first
  // one. With slot 5 and index 3, two cells would be empty, so the page starts at the head
  // instead.
  if (from_top || cursor_slot(list) > list.cursor_index) {
    list.cursor = head(list);
    list.cursor_index = 0;
    list.cursor_x = 1;
    list.cursor_y = 1;
  }
  if (run.level == LEVEL_NONE || run.level > LEVEL_REDRAW) {
    run.level = LEVEL_REDRAW;
  }
}

// The returned function holds run by reference, so it must not outlive it. It works for either
// list of the screen, turning the entry's distance from the first shown entry into a cell and
// drawing nothing when that falls outside the page.
fileops::EntryRedraw redraw_entry_function(RunState& run) {
  return [&run](FileList& list, ListEntry* entry) {
    if (list.window == nullptr || list.cursor == nullptr) {
      return;
    }
    ListEntry* first = filelist::first_shown(list.cursor, list);
    std::int32_t slot = filelist::entry_index(first, entry);
    int rows = list.rows_per_column > 0 ? list.rows_per_column : 1;
    int columns = (list.flags & filelist::VIEW_MASK) == filelist::VIEW_BRIEF && list.col_width_draw > 0
                      ? list.win_width / list.col_width_draw
                      : 1;
    if (slot < 0 || slot >= rows * columns) {
      return;
    }
    // Drawing goes to the current window, which may belong to the other list, so it is switched
    // for this one call and then put back.
    winlib::Window* caller = winlib::current_window;
    winlib::current_window = list.window;
    // Slots run down the columns: slot 45 with 20 rows and width 20 is column 2, row 5, drawn at x
    // 41, y 6. The cursor flag is 1 only in the active list, so the other list shows no second
    // cursor.
    filelist::draw_entry(entry, (slot / rows) * list.col_width_draw + 1, slot % rows + 1, list.col_width_draw,
                         list.window->attr, entry == list.cursor && &list == run.list ? 1 : 0, list);
    winlib::current_window = caller;
  };
}

void attribute_command(RunState& run, platform::KeyCode key) {
  FileList& list = *run.list;
  ListEntry* entry = list.cursor;
  if (key == platform::KC_ALT_A) {
    (void)fileops::run_on_selected(list.cursor, fileops::OP_ATTRIBUTE, list, redraw_entry_function(run));
  } else if (entry != nullptr && filelist::is_real(*entry) && entry->info->name != nullptr &&
             std::strcmp(entry->info->name, "..") != 0) {
    (void)fileops::attribute_dialog(
        fileops::join_path(filelist::entry_folder(*entry, list), entry->info->name), entry->info->attr);
  }
  // The entry is read again after either branch, so the list shows the attributes now on disk
  // rather than those held before the change.
  if (entry != nullptr && filelist::is_real(*entry)) {
    (void)filelist::refresh_entry(*entry, list);
  }
  disk_figures(list);
  run.other_refresh = 2;
  // Sets a redraw only when nothing is pending, so a level set earlier is not replaced.
  if (run.level == LEVEL_NONE) {
    run.level = LEVEL_REDRAW;
  }
}

void directory_size_command(RunState& run, platform::KeyCode /*key*/) {
  ListEntry* entry = run.list->cursor;
  if (!is_named_directory(entry)) {
    return;
  }
  // The total takes the place of the entry's own size, and the mark records that it was computed.
  entry->info->size = fileops::dir_size(fileops::join_path(entry_path(*run.list, *entry), "*.*"), 1);
  entry->mark = filelist::MARK_SIZE_COMPUTED;
  run.level = LEVEL_REDRAW;
}

void all_directory_sizes_command(RunState& run, platform::KeyCode /*key*/) {
  FileList& list = *run.list;
  for (ListEntry* entry = head(list); entry != nullptr; entry = entry->next) {
    if (is_named_directory(entry)) {
      entry->info->size =
          fileops::dir_size(fileops::join_path(entry->info->name, "*.*"), fileops::DIR_SIZE_SILENT);
      entry->mark = filelist::MARK_SIZE_COMPUTED;
    }
  }
  // The order matters: the view flags come first, then the column width for that view, then its
  // limit, and last the cursor's cell. The index is unchanged, but the same entry lies in another
  // cell once the columns are gone.
  list.flags = static_cast<std::uint16_t>((list.flags & ~filelist::VIEW_MASK) | filelist::VIEW_FULL);
  list.col_width =
      filelist::view_col_width(filelist::VIEW_FULL, list.kind, (list.flags & filelist::GLOBAL_LIST) != 0);
  filelist::limit_col_width(list);
  filelist::place_cursor(list, list.cursor_index);
  run.level = LEVEL_REDRAW;
}

}  // namespace app
