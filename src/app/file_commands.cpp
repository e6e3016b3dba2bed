// The front-ends of copy, move, delete and rename: their prompts and questions, the calls into the
// file operations, entries leaving the list, and the refreshes of both lists.
#include "app/file_commands.h"

#include <cctype>
#include <cstring>

#include "app/file_command_parts.h"
#include "app/key_commands.h"
#include "app/menus.h"
#include "filelist/file_list_display.h"
#include "filelist/read_directory.h"
#include "filelist/selection.h"
#include "fileops/batch.h"
#include "fileops/copy.h"
#include "fileops/delete.h"
#include "fileops/path_text.h"
#include "fileops/trash_ops.h"
#include "platform/files/dir_search.h"
#include "platform/files/file_ops.h"
#include "platform/files/os2_path.h"
#include "platform/system/error_text.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace app {
namespace {

using filelist::FileList;
using filelist::ListEntry;
using platform::KeyCode;

// Function keys have consecutive codes, so each is F1 of its group plus an offset: F2 is one
// further and F5 four.
constexpr KeyCode F2 = platform::KC_F1 + 1;
constexpr KeyCode SHIFT_F2 = platform::KC_SHIFT_F1 + 1;
constexpr KeyCode SHIFT_F5 = platform::KC_SHIFT_F1 + 4;

// In a two-list screen the destination starts as the other list's directory.
void preset_destination(RunState& run) {
  // With a single list nothing is preset, so the text left by the last command is offered again.
  if (FileList* other = other_list(run)) {
    destination_text() = other->path;
  }
}

// The other list is re-read when it shows this list's directory or the destination, or when this list
// is about to be re-read.
void refresh_after_copy(RunState& run, bool done, const std::string& destination) {
  // The disk figures are renewed even when nothing was copied; only the other list's refresh
  // depends on done.
  disk_figures(*run.list);
  FileList* other = other_list(run);
  if (other == nullptr || !done) {
    return;
  }
  if (std::strcmp(other->path, run.list->path) == 0 || run.level == LEVEL_CHANGED ||
      same_directory(destination, other->path)) {
    run.other_refresh = 1;
  }
}

// Copies a single file under a name the user may change. The caller's done stays as it was if the
// prompt is left without Enter; otherwise it follows the copy's result, where a missing source
// counts as done too.
void copy_one(RunState& run, ListEntry& entry, const std::string& destination, bool& done) {
  std::string name = entry.info->name;
  if (!ask(run, "New name :", 40, static_cast<int>(platform::MAX_NAME_CHARS), name)) {
    return;
  }
  std::string target = fileops::join_path(destination, name);
  // The copy lands in the directory this list shows, so the list must be read again. The level is
  // set before the copy and stays set whatever its result.
  if (same_directory(destination, run.list->path)) {
    run.level = LEVEL_CHANGED;
  }
  int result = fileops::copy_files(entry_path(*run.list, entry), target, fileops::COPY_ASK_OVERWRITE);
  done = result == fileops::COPY_OK || result == fileops::COPY_NO_SOURCE;
}

void copy_with_mask(RunState& run, ListEntry* entry, const std::string& destination) {
  std::string mask = "*.*";
  if (!ask(run, "Mask :", 40, 80, mask)) {
    return;
  }
  // Without an entry the mask alone is the source; with one it is applied inside that directory,
  // so DOCS and *.txt give the directory's path followed by \*.txt.
  std::string source = entry == nullptr ? mask : fileops::join_path(entry_path(*run.list, *entry), mask);
  int answer = winlib::ask_yes_no(1, " Copy with subdirectories ? ");
  if (answer == 'Y') {
    (void)fileops::copy_tree(source, fileops::join_path(destination, ""));
  } else if (answer == 'N') {  // Esc copies nothing
    (void)fileops::copy_files(source, destination,
                              fileops::COPY_TO_DIR | fileops::COPY_ASK_OVERWRITE | fileops::COPY_PATTERN);
  }
}

void copy_command(RunState& run, KeyCode key) {
  FileList& list = *run.list;
  preset_destination(run);
  bool done = false;
  std::string destination = destination_text();
  if (key == platform::KC_ALT_C) {
    (void)fileops::run_on_selected(list.cursor, fileops::OP_COPY, list);
    // Read again because the string above was copied before the batch ran, and the refresh must
    // compare the destination as it stands now.
    destination = destination_text();
    done = true;
  } else if (ask_destination(destination_text(), list) == 1) {
    destination = destination_text();
    ListEntry* entry = list.cursor;
    bool directory = entry != nullptr && (entry->info->attr & platform::FILE_DIRECTORY) != 0;
    // CMD_COPY_TREE works from the mask alone, whatever entry the cursor is on, while a directory
    // under the cursor is copied through the same mask prompt. Both count as done even if a prompt
    // is cancelled, which costs no more than an extra refresh.
    if (key == CMD_COPY_TREE || directory) {
      copy_with_mask(run, key == CMD_COPY_TREE ? nullptr : entry, destination);
      done = true;
    } else if (entry != nullptr && entry->info->name != nullptr && filelist::is_real(*entry)) {
      copy_one(run, *entry, destination, done);
    }
  }
  refresh_after_copy(run, done, destination);
}

void move_command(RunState& run, KeyCode key) {
  FileList& list = *run.list;
  preset_destination(run);
  bool done = false;
  if (key == platform::KC_ALT_M) {
    // The selected entries are about to leave, so the cursor first steps onto one that stays;
    // after_entries_left then counts its index anew and shows the page from the top.
    cursor_to_unselected(list);
    done = fileops::run_on_selected(list.cursor, fileops::OP_MOVE, list) != 1;
    after_entries_left(run, true);
  } else {
    ListEntry* entry = list.cursor;
    // The single move takes plain files only; on a directory the command asks nothing and just
    // redraws.
    bool file = entry != nullptr && filelist::is_real(*entry) && entry->info->name != nullptr &&
                (entry->info->attr & platform::FILE_DIRECTORY) == 0;
    if (file && ask_destination(destination_text(), list) == 1) {
      // Set before the move is tried, so the other list is considered for a refresh even when the
      // move fails.
      done = true;
      if (fileops::move_file(entry_path(list, *entry), destination_text()) == 0) {
        // Reached only when move_file returned 0; after a failure the entry keeps its place in the
        // list.
        entry_leaves(run, entry);
      }
    }
    after_entries_left(run, false);
  }
  refresh_after_copy(run, done, destination_text());
}

// Removes one file or, after its two questions, a whole directory; with the Trash setting both go into
// the trash instead.
bool delete_entry(RunState& run, ListEntry* entry) {
  std::string path = entry_path(*run.list, *entry);
  const char* name = entry->info->name;
  // A link to a directory counts as a plain file here, so the link itself is removed and the tree
  // it points to is never walked.
  bool directory =
      (entry->info->attr & platform::FILE_DIRECTORY) != 0 && (entry->info->attr & platform::FILE_LINK) == 0;
  bool trash = fileops::trashing();
  if (!directory) {
    if (!(trash ? fileops::trash_entry(path) : fileops::delete_file(path))) {
      return false;
    }
    entry_leaves(run, entry);
    return true;
  }
  std::string shown = winlib::shown_name(name);
  // Both questions must be answered with Y. The second is asked only after a Y to the first, and
  // any other answer leaves the disk untouched.
  if (winlib::ask_yes_no(0, trash ? fileops::TRASH_BELOW_QUESTION : " Delete all directories below '%s' ? ",
                         shown.c_str()) != 'Y' ||
      winlib::ask_yes_no(0,
                         trash ? fileops::TRASH_ATTENTION
                               : " ATTENTION, ALL FILES AND DIRECTORIES BELOW '%s' WILL BE DELETED !",
                         shown.c_str()) != 'Y') {
    return false;
  }
  if (trash) {
    (void)fileops::trash_entry(path);
  } else {
    (void)fileops::delete_tree(path);
  }
  // Success is judged by the disk and not by the calls' results: if the directory is still there,
  // perhaps partly emptied, its entry is refreshed and stays in the list.
  if (platform::path_exists(path)) {
    (void)filelist::refresh_entry(*entry, *run.list);
    return false;
  }
  entry_leaves(run, entry);
  return true;
}

void delete_command(RunState& run, KeyCode key) {
  FileList& list = *run.list;
  bool all = key == platform::KC_ALT_D;
  ListEntry* entry = list.cursor;
  // The parent entry and entries without a real name are refused before any question. Alt+D skips
  // this test because it works on the selection and not on the cursor entry.
  if (!all && (entry == nullptr || !filelist::is_real(*entry) || entry->info->name == nullptr ||
               std::strcmp(entry->info->name, "..") == 0)) {
    return;
  }
  std::string shown = all ? std::string("all selected Files") : winlib::shown_name(entry->info->name, 50);
  if (winlib::ask_yes_no(0, fileops::trashing() ? fileops::TRASH_ONE_QUESTION : " Delete ' %s ' ? ",
                         shown.c_str()) != 'Y') {
    return;
  }
  bool deleted = false;
  if (all) {
    cursor_to_unselected(list);
    // The batch's own result is dropped; a changed entry count shows that something was deleted,
    // even if the batch stopped halfway.
    std::int32_t before = list.count;
    (void)fileops::run_on_selected(list.cursor, fileops::OP_DELETE, list);
    deleted = list.count != before;
  } else {
    // The entry may be gone after this call, so it must not be used below.
    deleted = delete_entry(run, entry);
  }
  disk_figures(list);
  after_entries_left(run, all);
  if (deleted) {
    run.other_refresh = 2;
  }
}

// Why a new name cannot be taken, or nothing: a rename gives a new name in the same folder, so a
// path (on another drive or in another folder) is refused with the command that does it.
std::string rename_refusal(const FileList& list, const std::string& new_name) {
  if (new_name == "." || new_name == "..") {
    return platform::result_text(platform::ERROR_INVALID_NAME);
  }
  bool drive_named = new_name.size() >= 2 && new_name[1] == ':';  // "D:..." names a drive
  if (new_name.find_first_of("\\/") == std::string::npos && !drive_named) {
    return {};
  }
  // new_name cannot be empty here: it holds a separator or a drive. The cast keeps toupper defined
  // for characters above 127.
  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(new_name[0])));
  // With the list at C:\DOCS, d:x names drive D and gets the first message, while c:x and SUB\x
  // stay on the drive and get the second.
  if (drive_named && drive != list.path[0]) {
    return std::string("A rename cannot reach drive ") + drive + ":, use Move (M)";
  }
  return "A new name cannot name a folder, use Move (M)";
}

constexpr int kRenameShown = 30;  // cells of the old name in the rename box

void rename_command(RunState& run, KeyCode /*key*/) {
  FileList& list = *run.list;
  ListEntry* entry = list.cursor;
  if (entry == nullptr || !filelist::is_real(*entry) || entry->info->name == nullptr ||
      std::strcmp(entry->info->name, "..") == 0) {
    return;
  }
  std::string old_name = entry->info->name;
  std::string new_name = old_name;
  int top = winlib::current_window != nullptr ? winlib::current_window->y + 1 : 1;
  // A long name is shortened in the box's first line, so the box stays on the screen and the field
  // on its row.
  KeyCode end = winlib::edit_box(
      new_name, 10, top + 10, 30, static_cast<int>(platform::MAX_NAME_CHARS), 16, 2,
      " Rename File : %-13s\n New Name    : ", winlib::shown_name(old_name, kRenameShown).c_str());
  // Set before the answer is checked, so the other list is refreshed even when the box is
  // cancelled or the name is refused.
  run.other_refresh = 2;
  if (end != platform::KC_ENTER || new_name.empty() || winlib::name_check(new_name) != 0) {
    return;
  }
  // One text carries both kinds of failure: a refusal found here, which skips the rename
  // altogether, or the system's error from the rename. Empty means the file now has its new name.
  std::string reason = rename_refusal(list, new_name);
  if (reason.empty()) {
    platform::Result result = platform::move_path(old_name, new_name);
    reason = result != platform::NO_ERROR ? platform::result_text(result) : std::string();
  }
  if (!reason.empty()) {
    (void)winlib::msg_box("Rename Error  %s -> %s \n%s", winlib::shown_name(old_name).c_str(),
                          winlib::shown_name(new_name).c_str(), winlib::shown_name(reason).c_str());
    return;
  }
  std::string stored = platform::os2_name_of_host(platform::host_name_of_os2(new_name));  // "`5c" as "`5C"
  // Only the name held in the list is lowered; the file on disk was already renamed with the typed
  // case.
  stored = list.keep_case != 0 ? stored : fileops::lower_ascii(stored);
  (void)filelist::set_entry_name(*entry->info, stored.c_str(), stored.size());
  // The renamed entry will be sorted to a new place, so the cursor moves to a neighbour; with a
  // single entry the move does nothing. The level is set afterwards because move_cursor may set
  // LEVEL_REDRAW, which would otherwise replace the re-sort.
  move_cursor(run, entry->next != nullptr ? platform::KC_DOWN : platform::KC_UP);
  run.level = LEVEL_RESORT;
}

void make_directory_command(RunState& run, KeyCode /*key*/) {
  std::string text;
  // The list is read again only when ask_path returns 1; any other result leaves it as it is.
  if (ask_path(text, "Create path :") == 1) {
    run.level = LEVEL_CHANGED;
  }
}

// Several keys share one handler, which receives the key and tells the variants apart: the Alt
// keys work on the selection, the plain letters on the cursor entry. Capital and small letters are
// different codes and need a row each, so a new letter command takes two rows.
constexpr KeyCommand FILE_COMMANDS[] = {
    {'A', attribute_command, 61},
    {'a', attribute_command, 61},
    {platform::KC_ALT_A, attribute_command, 61},
    {'C', copy_command, 62},
    {'c', copy_command, 62},
    {platform::KC_ALT_C, copy_command, 62},
    {CMD_COPY_TREE, copy_command, 62},
    {'M', move_command, 71},
    {'m', move_command, 71},
    {platform::KC_ALT_M, move_command, 71},
    {platform::KC_DEL, delete_command, 63},
    {'D', delete_command, 63},
    {'d', delete_command, 63},
    {platform::KC_ALT_D, delete_command, 63},
    {'R', rename_command, 68},
    {'r', rename_command, 68},
    {F2, directory_size_command, NO_TOPIC},
    {SHIFT_F2, all_directory_sizes_command, NO_TOPIC},
    {SHIFT_F5, make_directory_command, 78},
};

}  // namespace

// The only way into these commands from outside; the result of run_key_command is passed on
// unchanged.
bool dispatch_file_command(RunState& run, KeyCode key) {
  return run_key_command(FILE_COMMANDS, run, key);
}

}  // namespace app
