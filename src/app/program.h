// The program: start-up, the file-list run and the exit sequence, as one entry that main() and the
// scenario tests call.
#pragma once

#include <functional>
#include <string>

namespace app {

// How the program meets the outside world.
struct ProgramEnvironment {
  // The caller has set up the headless video and a key source: no terminal is taken and no status
  // thread runs (tests drive status passes themselves).
  bool headless = false;
  // The environment variables (MORVANE, TMP, TEMP); empty: the process's own.
  std::function<const char*(const char*)> env;
};

// Process-wide settings of the start-up.
extern std::string setup_path;  // the setup file; its folder holds the tree folder and the hand-off file
extern int display_mode;        // 0 single list, 1 list and tree, 3 two lists
extern int nest_option;         // "/MV" value; NEST_ON_ALT_F8 lets Alt-F8 open a nested run
inline constexpr int NEST_ON_ALT_F8 = 99;

// The one-line title of the start-up screen.
inline constexpr const char* PROGRAM_TITLE = "MORVANE  File Manager";

// Runs the program with the start-up options in `argv`; returns 0 when the user quit, 1 when no
// terminal could be taken.
int run_program(int argc, const char* const* argv, const ProgramEnvironment& environment = {});

// Draws the start-up screen's windows (background, title, platform) again in the live colours. Only
// when no other window lies above them.
void repaint_start_windows();

// Writes the hand-off file "__mvcd.cmd" beside the setup file: "@D:" and "@cd \PATH" for the
// current drive and directory. Nothing is written when it cannot be opened.
void write_handoff_file();

}  // namespace app
