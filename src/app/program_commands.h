// The main window's commands that start programs: the editor, viewer and word processor on the file
// (E, V, W), the command line (O), the associated command (Q), executing the file (X), the
// function-key commands (F5 to F10) and the Shell.
#pragma once

#include <string>

#include "platform/keys/key_codes.h"

namespace app {

struct RunState;

// Runs the program command of `key`; false when `key` is none of them.
bool program_command(RunState& run, platform::KeyCode key);

// The "Command :" line on the last row, prefilled with `work`: Enter takes the typed line and adds it
// to the history; Up takes a command picked (and edited) from the history instead. False when left.
[[nodiscard]] bool ask_command(std::string& work);

inline constexpr const char* EXTENSION_NOT_DEFINED = "Extension not defined";
inline constexpr int COMMAND_WORK_SIZE = 256;  // the command line's work text, in characters

}  // namespace app
