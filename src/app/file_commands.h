// The file commands of the main window: copy, move, delete, rename, attributes, directory sizes and
// make directory, with the path prompts they share.
#pragma once

#include <string>

#include "app/run_state.h"
#include "platform/keys/key_codes.h"

namespace app {

// Runs the file command of `key`; false when the key is none of them.
[[nodiscard]] bool dispatch_file_command(RunState& run, platform::KeyCode key);

// The destination/goto text, kept between commands and between runs.
[[nodiscard]] std::string& destination_text();

// The full-width input line `prompt` on the bottom row, prefilled with `text` (at most 75 characters).
// The typed path is matched to the disk level by level; levels that do not exist keep the typed case.
// 27 for Esc; 0 for an empty or refused path, or when creating a missing one is declined; 1 for an
// existing (or just made) directory, whose path is then copied back into `text`.
[[nodiscard]] int ask_path(std::string& text, const char* prompt);

// ask_path with "Destination :"; when that gives 0 the directory chooser (the tree, once installed)
// lets the user pick one. 1 with the destination in `text` when accepted, else 0.
[[nodiscard]] int ask_destination(std::string& text, filelist::FileList& list);

// The tree's directory chooser for ask_destination: 1 with the chosen directory in `text`.
using DirectoryChooser = int (*)(std::string& text, filelist::FileList& list);
void set_directory_chooser(DirectoryChooser chooser);

// Installs what the file operations need from the program (the batch's destination prompt).
void install_file_commands();

}  // namespace app
