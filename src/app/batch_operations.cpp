// The operations on selected files that the program adds to the batch engine: those that run programs
// (program_batch.cpp), and search, compare files, file differences and the built-in editor.
#include "app/batch_operations.h"

#include <cstring>
#include <string>

#include "app/program_batch.h"
#include "app/run_state.h"
#include "editor/edit_file.h"
#include "exec/command_runner.h"
#include "fileops/batch.h"
#include "fileops/compare_entry.h"
#include "fileops/path_text.h"
#include "platform/files/dir_search.h"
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
constexpr const char* OUTPUT_DEFAULT = "CON";
constexpr int OUTPUT_CHARS = 30;
constexpr int OUTPUT_FIELD = 40;

bool search_shows = true;  // the search's match display; cleared for the rest of a run by Search

bool is_directory(const BatchRun& run) {
  return (run.entry->info->attr & platform::FILE_DIRECTORY) != 0;
}

void unselect(BatchRun& run) {
  filelist::ListEntry& entry = *run.entry;
  if ((entry.mark & filelist::MARK_SELECTED) != 0) {
    entry.mark = static_cast<std::uint16_t>(entry.mark & ~filelist::MARK_SELECTED);
    --run.list.sel_count;
    run.list.sel_bytes -= is_directory(run) ? 0 : entry.info->size;
  }
}

bool prepare_search(BatchRun& /*run*/) {
  search_shows = true;
  return true;
}

// A file without the text is unselected; Esc in the match window ends the run, Search turns the
// match display off for the files still to come.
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

// The other side's file has the entry's name, also in a global list, where the path is a full one.
StepEnd compare_step(BatchRun& run) {
  fileops::compare_entry(*run.entry, run.list, run.other_directory);
  (void)fileops::ask_continue(run);
  return StepEnd::next;
}

// The comparison program (checked), the other directory and "Output to :"; CON keeps the output in
// the output window.
bool prepare_differences(BatchRun& run) {
  const char* field = setup::setup_block.file_differences;
  run.program = std::string(field, strnlen(field, setup::COMMAND_FIELD));
  if (exec::check_executable(run.program) != 0 || !prepare_compare(run)) {
    return false;
  }
  run.program += ' ';
  run.text = OUTPUT_DEFAULT;
  if (winlib::edit_prompt(run.text, OUTPUT_PROMPT, list_prompt_place(run.list, OUTPUT_FIELD), OUTPUT_CHARS) !=
      platform::KC_ENTER) {
    return false;
  }
  std::size_t end = run.text.find_last_not_of(' ');
  run.text = end == std::string::npos ? std::string(OUTPUT_DEFAULT) : run.text.substr(0, end + 1);
  run.output_window = fileops::lower_ascii(run.text) == "con";
  return true;
}

// Where the comparison's output goes: nothing added for CON (the output window), /dev/null for
// NUL, else appended to the named file, which goes in as one value.
void add_redirection(exec::CommandBuilder& line, const std::string& output) {
  std::string lowered = fileops::lower_ascii(output);
  if (lowered == "nul") {
    line.text(" >>/dev/null");
  } else if (lowered != "con") {
    line.text(" >>").name(output);
  }
}

// The program with the entry and the file of the same name in the other directory, each one value;
// the status window shows the line as the user would type it.
StepEnd differences_step(BatchRun& run) {
  std::string other = fileops::join_path(run.other_directory, run.entry->info->name);
  exec::CommandBuilder builder;
  builder.text(run.program).name(run.path).text(" ").name(other);
  add_redirection(builder, run.text);
  fileops::show_step_text(run, run.program + run.path + " " + other + " >>" + run.text, "");
  exec::CommandLine line;
  if (fileops::ask_continue(run) && exec::build_command(builder, line)) {
    exec::SaveScreen save = run.output_window ? exec::SaveScreen::no : exec::SaveScreen::yes;
    (void)exec::run_command(line, save, exec::Wait::no);
  }
  return StepEnd::next;
}

StepEnd builtin_edit_step(BatchRun& run) {
  (void)editor::edit_file(run.path);
  (void)fileops::ask_continue(run);
  return StepEnd::next;
}

constexpr BatchOperation OPERATIONS[] = {
    {fileops::OP_SEARCH, nullptr, true, false, prepare_search, search_step},
    {fileops::OP_COMPARE, "", false, false, prepare_compare, compare_step},
    {fileops::OP_DIFFERENCES, nullptr, false, false, prepare_differences, differences_step},
    {fileops::OP_BUILTIN_EDIT, "Edit ", true, false, nullptr, builtin_edit_step},
};

}  // namespace

void register_batch_operations() {
  static const bool registered = [] {
    for (const BatchOperation& operation : program_operations()) {
      fileops::set_batch_operation(operation);
    }
    for (const BatchOperation& operation : OPERATIONS) {
      fileops::set_batch_operation(operation);
    }
    return true;
  }();
  (void)registered;
}

}  // namespace app
