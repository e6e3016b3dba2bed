// The main window's commands that start programs: the editor, viewer and word processor on the file
// (E, V, W), the command line (O), the associated command (Q), executing the file (X), the
// function-key commands (F5 to F10) and the Shell.
#pragma once

#include "platform/key_codes.h"

namespace app {

struct RunState;

// Runs the program command of `key`; false when `key` is none of them.
bool program_command(RunState& run, platform::KeyCode key);

// The operation on the selected files (5 view, 6 edit, 7 execute) that the Alt forms call, once the
// batch engine installs it; its result is the engine's. Until then an Alt form acts on the cursor's
// file like its single form.
using SelectedFilesOperation = int (*)(RunState& run, int code);
void set_selected_files_operation(SelectedFilesOperation operation);

inline constexpr int OPERATION_VIEW = 5;
inline constexpr int OPERATION_EDIT = 6;
inline constexpr int OPERATION_EXECUTE = 7;

inline constexpr const char* EXTENSION_NOT_DEFINED = "Extension not defined";
inline constexpr int COMMAND_WORK_SIZE = 256;  // the command line's work text, in characters

}  // namespace app
