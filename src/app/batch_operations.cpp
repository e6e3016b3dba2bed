// The operations on selected files that run programs, search, compare and edit (view, edit with the
// configured editor, command, search, compare files, file differences, the built-in editor),
// registered with the batch engine at start-up.
#include "app/batch_operations.h"

#include <cstring>
#include <string>

#include "editor/edit_file.h"
#include "exec/command_history.h"
#include "exec/command_runner.h"
#include "fileops/batch.h"
#include "fileops/compare_entry.h"
#include "fileops/path_text.h"
#include "platform/dir_search.h"
#include "setup/setup_block.h"
#include "util/text_search.h"
#include "winlib/line_editor.h"
#include "winlib/screen.h"

namespace app {
namespace {

using fileops::BatchOperation;
using fileops::BatchRun;
using fileops::StepEnd;

constexpr const char* OUTPUT_PROMPT = "Output to :";
constexpr int OUTPUT_CHARS = 30;
constexpr int OUTPUT_FIELD = 40;

bool search_shows = true;  // the search's match display; cleared for the rest of a run by Search

std::string field_text(const char* field) {
  std::string text(field, strnlen(field, setup::COMMAND_FIELD));
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool is_directory(const BatchRun& run) {
  return (run.entry->info->attr & platform::FILE_DIRECTORY) != 0;
}

// The configured program of a setting, checked, with a blank after it.
bool prepare_program(BatchRun& run, const char* field) {
  std::string program = field_text(field);
  if (exec::check_executable(program) != 0) {
    return false;
  }
  run.program = program + " ";
  return true;
}

bool prepare_view(BatchRun& run) {
  return prepare_program(run, setup::setup_block.view);
}
bool prepare_edit(BatchRun& run) {
  return prepare_program(run, setup::setup_block.editor);
}

// The viewer and the editor need the whole terminal; the path goes in as one quoted word.
StepEnd program_step(BatchRun& run) {
  fileops::show_step_text(run, run.program, run.path);
  if (fileops::ask_continue(run)) {
    (void)exec::run_command_list(run.program, run.path, exec::RunMode::console, exec::Wait::no,
                                 exec::Append::yes);
  }
  return StepEnd::next;
}

// "Command :" on the bottom row, with the history; false when left.
bool prepare_command(BatchRun& run) {
  std::string work;
  platform::KeyCode key = winlib::edit_line(work, exec::COMMAND_PROMPT, 1, winlib::screen_rows,
                                            winlib::screen_cols, exec::COMMAND_CHARS, true);
  if (key == platform::KC_UP) {
    const char* picked = exec::history_pick();
    if (picked == nullptr) {
      return false;
    }
    work = picked;
  } else if (key == platform::KC_ENTER) {
    (void)exec::history_add(work.c_str());
  } else {
    return false;
  }
  run.text = work;
  return !work.empty();
}

// The template is expanded once for the entry; the line then runs as it is, so nothing a name
// brought in is ever expanded or split again.
StepEnd command_step(BatchRun& run) {
  std::string line = run.text;
  if (exec::expand_template(run.path, line, exec::COMMAND_SIZE, exec::Append::yes) != 0) {
    return StepEnd::next;
  }
  fileops::show_step_text(run, line, "");
  if (fileops::ask_continue(run)) {
    (void)exec::run_command(line, exec::SaveScreen::no, exec::Wait::no);
  }
  return StepEnd::next;
}

bool prepare_search(BatchRun& /*run*/) {
  search_shows = true;
  return true;
}

void unselect(BatchRun& run) {
  filelist::ListEntry& entry = *run.entry;
  if ((entry.mark & filelist::MARK_SELECTED) != 0) {
    entry.mark = static_cast<std::uint16_t>(entry.mark & ~filelist::MARK_SELECTED);
    --run.list.sel_count;
    run.list.sel_bytes -= entry.info->size;
  }
}

StepEnd search_step(BatchRun& run) {
  if (is_directory(run)) {
    return StepEnd::next;
  }
  fileops::show_step_text(run, "Searching :", run.path);
  int result = util::grep_file(run.path, util::search_text, search_shows, util::case_flag != 0);
  if (result == util::GREP_NO_MATCH) {
    unselect(run);
  } else if (result == util::GREP_ESCAPE) {
    run.go_on = false;
    return StepEnd::next;
  } else if (result == util::GREP_QUIET) {
    search_shows = false;
  }
  (void)fileops::ask_continue(run);
  return StepEnd::next;
}

bool prepare_compare(BatchRun& run) {
  return fileops::ask_batch_destination(run.other_directory, run.list) == 1;
}

StepEnd compare_step(BatchRun& run) {
  fileops::compare_entry(*run.entry, run.list, run.other_directory);
  (void)fileops::ask_continue(run);
  return StepEnd::next;
}

// The comparison program, the other directory and "Output to :" (CON: the output window).
bool prepare_differences(BatchRun& run) {
  if (!prepare_program(run, setup::setup_block.file_differences) || !prepare_compare(run)) {
    return false;
  }
  run.text = "CON";
  if (winlib::edit_prompt(run.text, OUTPUT_PROMPT, run.list.win_x + 5, winlib::screen_rows / 2, OUTPUT_FIELD,
                          OUTPUT_CHARS) != platform::KC_ENTER) {
    return false;
  }
  run.output_window = fileops::lower_ascii(run.text) == "con";
  return true;
}

// Where the comparison's output goes: nowhere added for CON (the output window), /dev/null for NUL,
// else appended to the named file.
std::string redirection(const std::string& output) {
  std::string lowered = fileops::lower_ascii(output);
  if (lowered == "con") {
    return "";
  }
  if (lowered == "nul") {
    return " >>/dev/null";
  }
  return " >>" + exec::quoted_name(output);
}

// The file of the same name in the other directory (a global list's entries too are compared by
// name, not by their full path).
StepEnd differences_step(BatchRun& run) {
  std::string other = fileops::join_path(run.other_directory, run.entry->info->name);
  std::string line =
      run.program + exec::quoted_name(run.path) + " " + exec::quoted_name(other) + redirection(run.text);
  fileops::show_step_text(run, run.program, run.path);
  if (fileops::ask_continue(run)) {
    (void)exec::run_command(line, exec::SaveScreen::no, exec::Wait::no);
  }
  return StepEnd::next;
}

StepEnd builtin_edit_step(BatchRun& run) {
  (void)editor::edit_file(run.path);
  (void)fileops::ask_continue(run);
  return StepEnd::next;
}

constexpr BatchOperation OPERATIONS[] = {
    {fileops::OP_VIEW, nullptr, true, false, prepare_view, program_step},
    {fileops::OP_EDIT, nullptr, true, true, prepare_edit, program_step},
    {fileops::OP_COMMAND, nullptr, true, true, prepare_command, command_step},
    {fileops::OP_SEARCH, nullptr, true, false, prepare_search, search_step},
    {fileops::OP_COMPARE, "", false, false, prepare_compare, compare_step},
    {fileops::OP_DIFFERENCES, nullptr, false, false, prepare_differences, differences_step},
    {fileops::OP_BUILTIN_EDIT, "Edit ", true, false, nullptr, builtin_edit_step},
};

}  // namespace

void install_batch_operations() {
  for (const BatchOperation& operation : OPERATIONS) {
    fileops::set_batch_operation(operation);
  }
}

}  // namespace app
