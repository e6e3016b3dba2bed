// Running programs from the editor through the command runner of the program execution.
#include "editor/command_run.h"

namespace editor {

void run_typed_command(const std::string& /*line*/, bool /*over_screen*/) {}

void run_shell() {}

}  // namespace editor
