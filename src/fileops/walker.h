// The recursive walker: every file below a directory that matches a mask gets one action (add its
// size, run a command on it, or copy it into a rebuilt tree), each directory's own files before its
// subdirectories. Directory size, command recursive and copy with subdirectories are built on it.
#pragma once

#include <cstdint>
#include <string>

#include "exec/template_expansion.h"

namespace fileops {

// The walker's actions.
inline constexpr int WALK_SIZE = 1;     // count the file and add its size
inline constexpr int WALK_COMMAND = 2;  // run the command on the file
inline constexpr int WALK_COPY = 3;     // copy the file below the destination root

// The walk state, set by the command that starts a walk and read by every level of it.
struct WalkState {
  std::string mask = "*.*";      // name pattern a file must match
  std::int64_t total_size = 0;   // sum of the sizes the size action counted
  bool stop = false;             // set: no further file is handled and the walk ends
  std::string destination_root;  // copy action: where the tree is rebuilt
  std::string command;           // command action: the command put in front of each file
  std::string command_line;      // command action: the line run for the current file
  int copy_result = 0;           // copy action: the result that stopped the walk (0 none)
};
extern WalkState walk_state;

// Walks `directory` (one trailing "\" is removed from the caller's text) and everything below it
// with the action `mode`; the size action raises `counter`. Returns 0.
int walk_tree(std::string& directory, std::int32_t& counter, int mode);

// The total size of every file below the folder part of `path` that matches its last component
// ("C:\SRC\*.*"; without a "\" the folder is the current one), shown with " Calculating
// directorysize !        " while it runs and, with `show` 1, reported afterwards. DIR_SIZE_SILENT
// shows nothing at all.
inline constexpr int DIR_SIZE_SILENT = -1;
std::int64_t dir_size(std::string path, int show);

// Runs `command` on every matching file below the folder part of `path`, in the list window.
int recursive_command(std::string path, const std::string& command);

// Runs one line of the recursive command; the command runner's run in the current window (without
// saving the screen, without waiting) unless a test puts another here (null brings it back).
using RecursiveRunner = void (*)(const exec::CommandLine& line);
void set_recursive_runner(RecursiveRunner runner);

// The special-command texts kept for the whole run and shared by file find, the recursive text
// search and the recursive command: a path with a name pattern, a mask, a folder or command.
struct SpecialTexts {
  std::string input;
  std::string mask;
  std::string command;
};
extern SpecialTexts special_texts;

// The form " Recursive Commands " (Mask, Command); Enter runs recursive_command with the mask
// (lower case on a case-folding drive) and the command. Returns the key that ended the form.
int recursive_commands_form();

}  // namespace fileops
