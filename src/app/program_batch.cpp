// The operations on selected files that run programs: view (5) and edit (6) with the configured
// programs, and a typed command (7).
#include "app/program_batch.h"

#include <cstring>
#include <span>
#include <string>

#include "app/program_commands.h"
#include "exec/command_runner.h"
#include "fileops/batch.h"
#include "setup/setup_block.h"

namespace app {
namespace {

using exec::Append;
using exec::RunMode;
using exec::Wait;

// The configured program must pass the executable check; it is kept as the run's template.
bool take_program(fileops::BatchRun& run, const char* field) {
  run.program = std::string(field, strnlen(field, setup::COMMAND_FIELD));
  return exec::check_executable(run.program) == 0;
}

bool prepare_view(fileops::BatchRun& run) {
  return take_program(run, setup::setup_block.view);
}

bool prepare_edit(fileops::BatchRun& run) {
  return take_program(run, setup::setup_block.editor);
}

// The viewer and the editor get the whole terminal, each file in turn; a template without "%" gets
// the path appended.
fileops::StepEnd program_step(fileops::BatchRun& run) {
  fileops::show_step_text(run, run.program + " " + run.path, "");
  if (fileops::ask_continue(run)) {
    (void)exec::run_command_list(run.program, run.path, RunMode::console, Wait::no, Append::yes);
  }
  return fileops::StepEnd::next;
}

bool prepare_command(fileops::BatchRun& run) {
  run.text.clear();
  return ask_command(run.text);
}

// The typed template, expanded once for the entry (one that does not expand skips the entry); the
// status window shows it with the name as the user's text.
fileops::StepEnd command_step(fileops::BatchRun& run) {
  exec::Expansion expansion;
  if (exec::expand_template(run.path, run.text, exec::COMMAND_SIZE, Append::yes, expansion) != 0) {
    return fileops::StepEnd::next;
  }
  fileops::show_step_text(run, expansion.shown, "");
  if (fileops::ask_continue(run)) {
    // The output stays in the output window until the run ends.
    (void)exec::run_expanded_list(expansion.command, RunMode::window, Wait::no, exec::SaveScreen::no);
  }
  return fileops::StepEnd::next;
}

}  // namespace

std::span<const fileops::BatchOperation> program_operations() {
  // The editor needs the whole terminal, so the edit operation has no output window.
  static constexpr fileops::BatchOperation OPERATIONS[] = {
      {fileops::OP_VIEW, nullptr, true, false, prepare_view, program_step},
      {fileops::OP_EDIT, nullptr, true, false, prepare_edit, program_step},
      {fileops::OP_COMMAND, nullptr, true, true, prepare_command, command_step},
  };
  return OPERATIONS;
}

}  // namespace app
