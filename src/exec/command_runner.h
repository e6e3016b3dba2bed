// The command runner: every external program runs through here. A template is expanded for a file,
// split into its commands, and each runs through the command processor, either in the program's
// screen (its output shown in the current window) or on the whole terminal (console mode); the screen
// and the keyboard are lent to the child and taken back afterwards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exec/template_expansion.h"

namespace exec {

inline constexpr std::size_t COMMAND_SIZE = 200;  // a command line's limit, in characters of its text

inline constexpr const char* PRESS_ANY_KEY = "Press any key !";
inline constexpr const char* LIST_ERROR = "ERROR";
inline constexpr const char* PARAMETER_PROMPT = "Enter parameter  :";
inline constexpr const char* NOT_EXECUTABLE = "Command '%s' not executable,\nPlease check the syntax !";

// Where a command runs.
enum class RunMode {
  window,   // in the program's screen: output into the current window, the terminal lent
  console,  // on the whole terminal: full-screen mode left, output straight to the terminal
};
// Whether the screen is saved before the run and restored after it.
enum class SaveScreen { no, yes };
// Whether "Press any key !" waits after the run (and, in the window, the window is cleared first).
enum class Wait { no, yes };
// Whether a template without a placeholder gets a blank and the file name appended.
enum class Append { no, yes };

// Expands `command_template` for `file` into `out`: "%", "%%", "[ ]" and append mode as described in
// template_expansion.h; "[ ]" opens the prompt "Enter parameter  :" (80 characters in a field 40
// wide, ten columns right of and ten rows below the current window's corner) and the typed text takes
// its place, as typed. Returns 0 when expanded; 1 after showing the error ("% ERROR 1", " % ERROR 2",
// "% ERROR 3", "LNG ERROR 1", "LNG ERROR 2 ", or that a file name cannot be placed safely); or the key
// other than Enter that left the prompt.
int expand_template(std::string_view file, std::string_view command_template, std::size_t size, Append append,
                    Expansion& out);
// The same for a line the user goes on to edit: the names go in as literal quoted text, and only
// where that is certain to stay one word. Expands `command` in place.
int expand_template_text(std::string_view file, std::string& command, std::size_t size, Append append);

// Runs one command line in the program's screen. Always 0.
int run_command(const CommandLine& line, SaveScreen save, Wait wait);
int run_command(std::string_view line, SaveScreen save, Wait wait);
// Runs one command line on the whole terminal; with `wait` the terminal is cleared first ("cls") and
// "Press any key !" waits below the output. Always 0.
int run_command_console(const CommandLine& line, SaveScreen save, Wait wait);
int run_command_console(std::string_view line, SaveScreen save, Wait wait);

// Splits `command_template` into its commands (at ";" outside quotes), expands each for `file` and
// runs it in `mode`, with the screen saved unless `save` says otherwise (the batch's command keeps its
// output in its window); only the last one waits, and only with `wait`. When an expansion fails,
// "ERROR" is shown and the rest is not run. Returns 0 when every command ran, 1 when the list stopped.
int run_command_list(std::string_view command_template, std::string_view file, RunMode mode, Wait wait,
                     Append append, SaveScreen save = SaveScreen::yes);
// Runs the commands of a line expanded before (its names stay the same for each) in `mode`, as
// run_command_list does.
int run_expanded_list(const CommandLine& line, RunMode mode, Wait wait, SaveScreen save = SaveScreen::yes);

// Builds a line of text and names; when a name cannot be placed safely, shows why (with `shown`, the
// line as the user would read it) and returns false.
[[nodiscard]] bool build_command(CommandBuilder& builder, CommandLine& out);

// 0 when the first word of `line` names a program that can be run: a drive path or a word with "/"
// names a regular file that may be executed, a bare word is a shell command or such a file along
// PATH. Else 1 after the message "Command '%s' not executable,\nPlease check the syntax !".
int check_executable(std::string_view line);
// The same test without a message.
[[nodiscard]] bool is_runnable(std::string_view line);

// The Shell command: the interactive shell on the whole terminal, the screen saved, then
// "Press any key !".
void run_shell();

// `name` as one word of literal text for a line the user edits (quoted when needed); a relative name
// beginning with "-" gets "./" in front.
[[nodiscard]] std::string quoted_name(std::string_view name);

// The line that runs a file itself: its host path, "./" in front of a relative one.
[[nodiscard]] CommandLine program_line(std::string_view name);

}  // namespace exec
