// The passes of a global list: no directory is read, the cursor entry's full path shows in the bottom
// rows, and commands find the cursor entry in its own directory.
#include <string>

#include "app/run_state.h"
#include "filelist/file_list_display.h"
#include "filelist/read_directory.h"
#include "platform/files/drives.h"

namespace app {
namespace {

bool is_global(const filelist::FileList& list) {
  return (list.flags & filelist::GLOBAL_LIST) != 0;
}

}  // namespace

void global_list_levels(RunState& run) {
  disk_figures(*run.list);
  run.level = LEVEL_REDRAW;  // the entries may have changed in place; nothing is read
}

void draw_global_path(RunState& run) {
  if (is_global(*run.list)) {
    filelist::draw_global_path(*run.list, run.list->cursor);
  }
}

void enter_cursor_directory(RunState& run) {
  const filelist::FileList& list = *run.list;
  if (!is_global(list) || list.cursor == nullptr || !filelist::is_real(*list.cursor)) {
    return;
  }
  std::string directory;
  if (filelist::dir_path_of(list.cursor->dir, directory) && !directory.empty()) {
    (void)platform::select_drive(directory[0]);
    (void)platform::change_directory(directory);
  }
}

}  // namespace app
