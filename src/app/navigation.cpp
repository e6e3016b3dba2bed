// Directory and drive navigation, Tab between two lists, and re-reading the other list.
#include <cstring>
#include <string>

#include "app/run_state.h"
#include "filelist/file_list_display.h"
#include "platform/files/dir_search.h"
#include "platform/files/drives.h"
#include "platform/system/error_text.h"
#include "winlib/general_services.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace app {
namespace {

using filelist::FileList;

// Turns navigation keys into directory changes, selection toggles and moves between lists, and
// re-reads the list that is not active. `navigate` hands one key to a helper working on
// `run.list`; Enter, Backspace and Ctrl-Backspace change directory through `change_to`, which
// stores the resulting path and leaves a request in `run.level`. Both lists share the process's
// one current directory, so `switch_list` and `refresh_other` move it to the list they are about
// to use, and `refresh_other` moves it back.
void toggle_selection(RunState& run, FileList& list) {
  filelist::ListEntry& node = *list.cursor;
  node.mark ^= filelist::MARK_SELECTED;
  bool selected = (node.mark & filelist::MARK_SELECTED) != 0;
  // The count and byte total follow the state after the flip, so a second toggle takes off exactly
  // what the first added.
  list.sel_count += selected ? 1 : -1;
  list.sel_bytes += selected ? node.info->size : -node.info->size;
  draw_cursor(run, 1);
  move_cursor(run, platform::KC_DOWN);
}

// Changes to `path` and reads the current directory back, so ".." and relative parts are resolved.
platform::Result change_to(RunState& run, FileList& list, const std::string& path) {
  platform::Result result = platform::change_directory(path);
  std::string current;
  // The path is read back even when the change failed, so the list keeps naming the directory that
  // is really current.
  if (platform::current_directory(0, current) == platform::NO_ERROR) {
    std::strncpy(list.path, current.c_str(), filelist::PATH_BUFFER - 1);
  }
  run.level = LEVEL_CHANGED;
  return result;
}

void go_up(RunState& run, FileList& list, bool backspace) {
  std::string path = list.path;
  std::size_t slash = path.find_last_of('\\');
  // "C:\A\B" gives "B"; a root such as "C:\" gives an empty name, which is how a root is
  // recognised below.
  std::string last = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  if (backspace && last.empty()) {
    return;  // already at a root
  }
  run.return_flag = !last.empty();
  run.return_name = last;
  if (backspace) {
    // In "C:\A" the last slash is at index 2 and belongs to the root, so three characters stay;
    // "C:\A\B" is cut at index 4 to "C:\A".
    path.resize(slash <= 2 ? 3 : slash);
  } else {
    path += path.back() == '\\' ? ".." : "\\..";
  }
  change_to(run, list, path);
}

void enter(RunState& run, FileList& list) {
  filelist::ListEntry* node = list.cursor;
  if (node == nullptr || node->info == nullptr || node->info->name == nullptr) {
    return;
  }
  if ((node->info->attr & platform::FILE_DIRECTORY) == 0) {
    if (filelist::is_real(*node)) {
      toggle_selection(run, list);
    }
    return;
  }
  if (std::strcmp(node->info->name, "..") == 0) {
    go_up(run, list, false);
    return;
  }
  std::string path = list.path;
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  path += node->info->name;
  if (platform::Result result = change_to(run, list, path); result != platform::NO_ERROR) {
    // A folder that cannot be entered says why; the list stays where it was.
    (void)winlib::msg_box("Directory %s not opened \n%s", winlib::shown_name(node->info->name).c_str(),
                          winlib::shown_name(platform::result_text(result)).c_str());
    // Takes back the LEVEL_CHANGED that `change_to` sets on failure too.
    run.level = LEVEL_NONE;
  }
}

void select_drive_key(RunState& run, platform::KeyCode key) {
  int previous = 0;
  int drives = 0;
  // Ctrl-A asks for drive 1, Ctrl-C for drive 3.
  if (winlib::drive_ready(static_cast<int>(key - platform::KC_CTRL_A) + 1, previous, drives) != 0) {
    (void)winlib::msg_box("%s", winlib::drive_error_texts[winlib::DRIVE_NOT_READY]);
    return;
  }
  run.level = LEVEL_REREAD;
}

}  // namespace

bool navigate(RunState& run, platform::KeyCode key) {
  FileList& list = *run.list;
  if ((list.flags & filelist::GLOBAL_LIST) != 0) {
    return false;
  }
  if (key == platform::KC_ENTER) {
    enter(run, list);
  } else if (key == platform::KC_BACKSPACE) {
    go_up(run, list, true);
  } else if (key == platform::KC_CTRL_BACKSPACE) {
    change_to(run, list, std::string(1, list.path[0]) + ":\\");
  } else if (key >= platform::KC_CTRL_A && key < platform::KC_CTRL_A + 26) {
    select_drive_key(run, key);
  } else if (key == platform::KC_TAB) {
    if (run.kind == filelist::KIND_TWO_LISTS) {
      switch_list(run);
    } else {
      toggle_tree_focus(run);
    }
  } else {
    return false;
  }
  return true;
}

void switch_list(RunState& run) {
  if (run.kind != filelist::KIND_TWO_LISTS || !run.second) {
    return;
  }
  FileList& from = *run.list;
  // Must come before `run.list` is switched, as the call gets only `run` to find the list being
  // left.
  draw_cursor(run, 0);
  winlib::win_set_frame(from.window, 0x12);
  // The new frame covers the figures' separator and label; they are drawn again in its line style.
  filelist::draw_figures(from, from.cursor, nullptr);
  run.list = run.list == run.first.get() ? run.second.get() : run.first.get();
  FileList& to = *run.list;
  (void)platform::select_drive(to.path[0]);
  (void)platform::change_directory(to.path);
  winlib::win_set_frame(to.window, 0x11);
  run.previous_path = to.path;
  run.level = LEVEL_REDRAW;
}

void refresh_other(RunState& run) {
  FileList& self = *run.list;
  FileList* other = run.list == run.first.get() ? run.second.get() : run.first.get();
  int request = run.other_refresh;
  // Cleared before the early returns, so a request is used up even when nothing is read.
  run.other_refresh = 0;
  if (other == nullptr || other->window == nullptr) {
    return;
  }
  // Request 2 concerns the other list only if it shows the same directory; other values re-read it
  // regardless.
  if (request == 2 && std::strcmp(other->path, self.path) != 0) {
    return;
  }
  (void)platform::select_drive(other->path[0]);
  (void)platform::change_directory(other->path);
  read_list(run, *other);
  filelist::limit_col_width(*other);
  filelist::draw_page(*other->head_ref, 1, 1, *other);
  filelist::draw_figures(*other, other->cursor, nullptr);
  (void)platform::select_drive(self.path[0]);
  (void)platform::change_directory(self.path);
}

}  // namespace app
