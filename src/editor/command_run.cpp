// Running programs from the editor through the command runner of the program execution.
#include "editor/command_run.h"

#include "exec/command_runner.h"

namespace editor {

void run_typed_command(const std::string& line, bool over_screen) {
  if (over_screen) {
    (void)exec::run_command(line, exec::SaveScreen::yes, exec::Wait::yes);
  } else {
    (void)exec::run_command_console(line, exec::SaveScreen::yes, exec::Wait::yes);
  }
}

void run_shell() {
  exec::run_shell();
}

}  // namespace editor
