// Running programs from the editor: a command typed in command mode and the command shell.
#pragma once

#include <string>

namespace editor {

// Runs a command line typed in command mode. `over_screen` runs it in the program's own screen over
// the editor ("~NSWP"); otherwise on the cleared console. Both wait for a key afterwards and bring the
// editor screen back.
void run_typed_command(const std::string& line, bool over_screen);

// Runs the command shell on the console and brings the editor screen back.
void run_shell();

}  // namespace editor
