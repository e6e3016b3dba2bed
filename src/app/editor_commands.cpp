// The front-end of the built-in editor in the file list: F and f ask for the file and open it.
#include <string>

#include "app/run_state.h"
#include "editor/edit_file.h"
#include "filelist/read_directory.h"
#include "platform/files/dir_search.h"
#include "winlib/line_editor.h"
#include "winlib/path_prompt.h"
#include "winlib/screen.h"

namespace app {
namespace {

constexpr const char* kEditPrompt = "Edit File : ";
constexpr int kFieldWidth = 60;
constexpr int kNameLength = 255;

// The cursor entry's full path, or empty for a directory.
std::string cursor_path(const filelist::FileList& list) {
  const filelist::ListEntry* node = list.cursor;
  if (node == nullptr || !filelist::is_real(*node) || node->info == nullptr || node->info->name == nullptr ||
      (node->info->attr & platform::FILE_DIRECTORY) != 0) {
    return {};
  }
  std::string path = list.path;
  if (!path.ends_with('\\')) {
    path += '\\';
  }
  return path + node->info->name;
}

}  // namespace

void edit_command(RunState& run, platform::KeyCode /*key*/) {
  filelist::FileList& list = *run.list;
  std::string name = cursor_path(list);
  if (winlib::edit_prompt(name, kEditPrompt, list_prompt_place(list, kFieldWidth), kNameLength) !=
      platform::KC_ENTER) {
    return;
  }
  // The file may be new, but its folder must be there; each level is matched to the disk.
  std::string path;
  if (!name.empty() && !winlib::resolve_prompt_path(name, winlib::MissingLevels::last, path)) {
    return;
  }
  (void)editor::edit_file(path);
  if (list.cursor != nullptr && filelist::is_real(*list.cursor)) {
    (void)filelist::refresh_entry(*list.cursor, list);
  }
  run.level = LEVEL_REREAD;
}

}  // namespace app
