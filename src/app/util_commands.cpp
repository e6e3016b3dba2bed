// The front-ends of the utilities: text search on the cursor file, split and build.
#include "app/util_commands.h"

#include "app/batch_operations.h"
#include "app/file_command_parts.h"
#include "editor/edit_file.h"
#include "fileops/batch.h"
#include "platform/files/dir_search.h"
#include "util/split_build.h"
#include "util/text_search.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace app {
namespace {

constexpr const char* NOT_FOUND = "String '%s' not found ! ";

// The cursor entry when it is a real file, else null.
const filelist::EntryInfo* cursor_file(const RunState& run) {
  // Null for a missing list, an empty one, a directory, or an entry that is not real or has no
  // name; the commands then end without a message.
  const filelist::ListEntry* cursor = run.list != nullptr ? run.list->cursor : nullptr;
  if (cursor == nullptr || !filelist::is_real(*cursor) || cursor->info == nullptr ||
      cursor->info->name == nullptr || (cursor->info->attr & platform::FILE_DIRECTORY) != 0) {
    return nullptr;
  }
  return cursor->info;
}

}  // namespace

void text_search_command(RunState& run, platform::KeyCode /*key*/) {
  if (util::text_search_define() != platform::KC_ENTER) {
    return;
  }
  // Set before the file is checked, so the display is refreshed after the dialog even when the
  // cursor is not on a file.
  run.level = LEVEL_RECOUNT;
  const filelist::EntryInfo* file = cursor_file(run);
  if (file == nullptr) {
    return;
  }
  // A global list's entry is searched by its full path.
  std::string path = entry_path(*run.list, *run.list->cursor);
  // The text and the case setting are the shared values left by the dialog. Only the "no match"
  // result gets a message here.
  int result = util::grep_file(path, util::search_text, true, util::case_flag != 0);
  if (result == util::GREP_NO_MATCH) {
    (void)winlib::msg_box(NOT_FOUND, winlib::shown_name(util::search_text, 60).c_str());
  }
}

void text_search_selected(RunState& run, platform::KeyCode /*key*/) {
  if (util::text_search_define() != platform::KC_ENTER) {
    return;
  }
  // The search operation must be registered before the run over the selected files asks for it by
  // its code.
  register_batch_operations();
  (void)fileops::run_on_selected(run.list->cursor, fileops::OP_SEARCH, *run.list, redraw_entry_function(run));
  run.level = LEVEL_RECOUNT;
}

void split_command(RunState& run, platform::KeyCode /*key*/) {
  const filelist::EntryInfo* file = cursor_file(run);
  if (file == nullptr) {
    return;
  }
  (void)util::split_file(file->name);
  // Set whatever the split returned, because parts may have been written before it ended; the
  // other list is refreshed too, as it may show the same directory.
  run.level = LEVEL_CHANGED;
  run.other_refresh = 1;
}

void build_command(RunState& run, platform::KeyCode /*key*/) {
  const filelist::EntryInfo* file = cursor_file(run);
  if (file == nullptr) {
    return;
  }
  (void)util::build_file(file->name);
  // As after a split, both lists are refreshed without regard to the result, so a newly built file
  // shows up.
  run.level = LEVEL_CHANGED;
  run.other_refresh = 1;
}

void install_utility_commands() {
  // Hands the editor over as a function, so the match window can open a file at Edit without the
  // utilities calling the editor directly.
  util::set_match_editor([](std::string_view path, std::string_view text) {
    // Control codes follow the alphabet, so Ctrl-A plus 5 is Ctrl-F; the editor receives it
    // together with the search text.
    constexpr platform::KeyCode kCtrlF = platform::KC_CTRL_A + 5;
    (void)editor::edit_file(path, kCtrlF, text);
  });
  register_batch_operations();
}

}  // namespace app
