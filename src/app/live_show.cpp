// Showing gathered outside changes: a list is patched by name (or read whole when that cannot be done,
// keeping its cursor, marks and cell), the tree beside it follows new and removed directories, and a
// list whose folder went away moves to the nearest folder that still exists.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/live_lists.h"
#include "app/run_state.h"
#include "filelist/file_list_display.h"
#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "tree/tree_follow.h"
#include "tree/tree_load.h"
#include "winlib/shown_name.h"

namespace app {
namespace {

bool is_folder(const std::string& path) {
  platform::FindBuffer found;
  return path.size() <= 3 || (platform::path_info(path, found) == platform::NO_ERROR &&
                              (found.attr & platform::FILE_DIRECTORY) != 0);
}

std::string entry_path(const std::string& folder, const std::string& name) {
  return folder + (folder.empty() || folder.back() != '\\' ? "\\" : "") + name;
}

// The nearest folder above `path` that still exists (at last the drive's root).
std::string nearest_folder(std::string path) {
  while (path.size() > 3) {
    std::size_t slash = path.rfind('\\');
    path.resize(slash == std::string::npos || slash <= 2 ? 3 : slash);
    if (is_folder(path)) {
      break;
    }
  }
  return path;
}

// Reads a list in its own folder and comes back to the current one.
void read_in_folder(RunState& run, filelist::FileList& list) {
  std::string back;
  (void)platform::current_directory(0, back);
  (void)platform::select_drive(list.path[0]);
  (void)platform::change_directory(list.path);
  read_list(run, list);
  if (!back.empty()) {
    (void)platform::select_drive(back[0]);
    (void)platform::change_directory(back);
  }
}

void draw_other(filelist::FileList& list) {
  if (list.window == nullptr) {
    return;
  }
  filelist::limit_col_width(list);
  filelist::draw_page(filelist::first_shown(list.cursor, list), 1, 1, list);
  filelist::draw_figures(list, list.cursor, nullptr);
}

// The tree beside the list shows the list's drive: it is kept in memory between passes.
bool tree_follows(RunState& run, const filelist::FileList& list) {
  return run.tree_panel.window != nullptr && &list == run.list &&
         tree::tree_drive_of(run.tree_panel.root) == list.path[0];
}

std::string gone_notice(const std::string& gone, const std::string& folder) {
  std::string from = winlib::shown_name(gone);
  std::string to = winlib::shown_name(folder);
  std::vector<char> text(std::strlen(FOLDER_GONE_MESSAGE) + from.size() + to.size() + 1);
  std::snprintf(text.data(), text.size(), FOLDER_GONE_MESSAGE, from.c_str(), to.c_str());
  return text.data();
}

void follow_folder_gone(RunState& run, filelist::FileList& list, bool& tree_changed) {
  std::string gone = list.path;
  std::string folder = nearest_folder(gone);
  if (tree_follows(run, list)) {
    tree_changed = tree::drop_directory(run.tree_panel.root, gone.substr(2)) || tree_changed;
  }
  run.notice = gone_notice(gone, folder);
  if (&list == run.list) {
    (void)platform::select_drive(folder[0]);
    (void)platform::change_directory(folder);
    run.level = LEVEL_CHANGED;  // the next pass reads the folder and draws the tree at it
    return;
  }
  list.path[folder.copy(list.path, filelist::PATH_BUFFER - 1)] = '\0';
  read_in_folder(run, list);
  draw_other(list);
}

}  // namespace

void LiveLists::show_one(RunState& run, Shown& shown, bool& tree_changed) {
  filelist::FileList& list =
      shown.list == run.first.get() ? *run.first : *run.second;  // shows() checked it is one of them
  filelist::FolderChanges changes = std::move(shown.changes);
  std::unordered_set<std::string> directories = std::move(shown.directories);
  shown.changes.clear();
  shown.directories.clear();
  if (changes.folder_gone) {
    if (shown.watch >= 0) {
      watch_.remove(shown.watch);
    }
    shown.watch = -1;
    shown.path.clear();
    follow_folder_gone(run, list, tree_changed);
    return;
  }
  // A long patch takes in what comes meanwhile, so that the host's queue of notifications never runs
  // over during a burst.
  filelist::ChangeOutcome outcome = filelist::apply_changes(
      list, run.mask.c_str(), changes, *filelist::host_entry_lookup(), [this] { take_events(live_now()); });
  if (outcome == filelist::ChangeOutcome::read_again) {
    filelist::KeptListState kept(list);
    read_in_folder(run, list);
    kept.restore(list);
    ++live_counts().read_whole;
  } else if (outcome == filelist::ChangeOutcome::changed) {
    ++live_counts().patched;
  }
  if (tree_follows(run, list)) {
    for (const std::string& name : directories) {
      tree_changed = tree::follow_subdirectory(run.tree_panel.root, std::string(list.path).substr(2), name,
                                               is_folder(entry_path(list.path, name))) ||
                     tree_changed;
    }
  }
  if (outcome == filelist::ChangeOutcome::unchanged) {
    return;
  }
  disk_figures(list);
  if (&list == run.list) {
    run.level = LEVEL_REDRAW;
  } else {
    draw_other(list);
  }
}

}  // namespace app
