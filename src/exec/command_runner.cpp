// Running command lines in the program's screen or on the console, and command lists from templates.
#include "exec/command_runner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <functional>
#include <utility>

#include "exec/command_state.h"
#include "exec/shell_scan.h"
#include "exec/template_expansion.h"
#include "platform/files/drives.h"
#include "platform/programs/child_process.h"
#include "platform/terminal/capture.h"
#include "platform/terminal/terminal.h"
#include "winlib/capture_view.h"
#include "winlib/keyboard.h"
#include "winlib/keyboard_session.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace exec {
namespace {

constexpr int PROMPT_OFFSET = 10;  // the parameter prompt: columns right of and rows below the window
constexpr int PROMPT_WIDTH = 40;
constexpr int PROMPT_LENGTH = 80;
constexpr auto DRAIN_LIMIT = std::chrono::seconds(2);
constexpr int UNSAFE_LINE_CHARS = 50;  // the line in the message that a name cannot be placed

// The words the shell runs without a file (special and regular built-ins, reserved words), which
// `command -v` finds too.
constexpr std::array<std::string_view, 44> SHELL_COMMANDS = {
    "!",        ".",     ":",    "[",    "{",      "alias",  "bg",    "break",    "case",   "cd",   "command",
    "continue", "echo",  "eval", "exec", "exit",   "export", "false", "fc",       "fg",     "for",  "getopts",
    "hash",     "if",    "jobs", "kill", "printf", "pwd",    "read",  "readonly", "return", "set",  "shift",
    "test",     "times", "trap", "true", "type",   "ulimit", "umask", "unalias",  "unset",  "wait", "while"};

// The command-running flag for the lifetime of a run.
class CommandRunning {
 public:
  CommandRunning() { command_running.store(true); }
  ~CommandRunning() { command_running.store(false); }
  CommandRunning(const CommandRunning&) = delete;
  CommandRunning& operator=(const CommandRunning&) = delete;
};

// The whole screen saved for a run and put back at its end (when asked for).
class SavedScreen {
 public:
  explicit SavedScreen(SaveScreen save)
      : cells_(save == SaveScreen::yes ? winlib::scr_save_all() : nullptr) {}
  ~SavedScreen() { winlib::scr_restore_all(cells_); }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  winlib::Cell* cells_;
};

// The window a run writes its output into keeps that output when the screen changes its size: its own
// redraw (a list's page, the editor's text) waits until the run has ended.
class OutputWindow {
 public:
  OutputWindow() : win_(winlib::current_window) {
    if (win_ != nullptr) {
      redraw_ = std::move(win_->redraw);
      win_->redraw = nullptr;
    }
  }
  ~OutputWindow() {
    if (win_ != nullptr && win_->is_open != 0) {
      win_->redraw = std::move(redraw_);
    }
  }
  OutputWindow(const OutputWindow&) = delete;
  OutputWindow& operator=(const OutputWindow&) = delete;

 private:
  winlib::Window* win_;
  std::function<void()> redraw_;
};

// Runs the line through the processor, its names as the positional parameters; when the processor
// named by COMSPEC cannot be started, through /bin/sh.
void run_line(const CommandLine& line, platform::ChildOutput output) {
  platform::ChildEnd end;
  std::string text = shell_text(line);
  if (platform::run_command_line(text, line.names, output, end) != platform::NO_ERROR &&
      platform::command_processor() != "/bin/sh") {
    std::vector<std::string> argv = {"/bin/sh", "-c", text, "/bin/sh"};
    argv.insert(argv.end(), line.names.begin(), line.names.end());
    (void)platform::run_child(argv, output, end);
  }
}

// Says that a name cannot be placed safely in `line` (the line as the user reads it).
void show_unsafe(std::string_view line) {
  (void)winlib::msg_box(UNSAFE_PLACE, winlib::shown_name(line, UNSAFE_LINE_CHARS).c_str());
}

int ask_parameter(std::string& parameter) {
  winlib::PromptPlace place = winlib::place_below_corner(winlib::current_window, PROMPT_OFFSET, PROMPT_WIDTH);
  return static_cast<int>(winlib::edit_prompt(parameter, PARAMETER_PROMPT, place, PROMPT_LENGTH));
}

void place_cursor_in_window() {
  winlib::Window* win = winlib::current_window;
  winlib::cursor_shape(0);
  if (win != nullptr) {
    winlib::cursor_set(win->x + win->cur_col, win->y + win->cur_row);
  }
}

bool is_shell_command(std::string_view word) {
  return std::find(SHELL_COMMANDS.begin(), SHELL_COMMANDS.end(), word) != SHELL_COMMANDS.end();
}

}  // namespace

std::string quoted_name(std::string_view name) {
  return quote_name(host_name_for_command(name), Place::word);
}

CommandLine program_line(std::string_view name) {
  std::string host = host_name_for_command(name);
  if (!host.starts_with('/') && !host.starts_with("./")) {
    host.insert(0, "./");
  }
  CommandBuilder builder;
  CommandLine line;
  (void)builder.value(host, name).build(line);  // alone on its line, a path: always placed
  return line;
}

bool build_command(CommandBuilder& builder, CommandLine& out) {
  if (builder.build(out)) {
    return true;
  }
  show_unsafe(builder.shown());
  return false;
}

namespace {

// The expansion's messages and the parameter prompt around expand_placeholders.
int expand_with_prompt(std::string_view file, std::string_view command_template, std::size_t size,
                       Append append, NameForm form, Expansion& out) {
  ExpandStatus status = expand_placeholders(command_template, file, size, append == Append::yes,
                                            host_name_for_command, out, nullptr, form);
  if (status == ExpandStatus::ok && out.parameter != std::string::npos) {
    std::string parameter;
    int key = ask_parameter(parameter);
    if (key != platform::KC_ENTER) {
      return key;
    }
    if (out.length - 3 + text_length(parameter) >= size) {
      (void)winlib::msg_box("%s", PARAMETER_TOO_LONG);
      return 1;
    }
    status = expand_placeholders(command_template, file, size, append == Append::yes, host_name_for_command,
                                 out, &parameter, form);
  }
  if (status == ExpandStatus::unsafe_place) {
    show_unsafe(out.shown);
    return 1;
  }
  if (status != ExpandStatus::ok) {
    (void)winlib::msg_box("%s", expand_message(status));
    return 1;
  }
  return 0;
}

}  // namespace

int expand_template(std::string_view file, std::string_view command_template, std::size_t size, Append append,
                    Expansion& out) {
  return expand_with_prompt(file, command_template, size, append, NameForm::reference, out);
}

int expand_template_text(std::string_view file, std::string& command, std::size_t size, Append append) {
  Expansion expansion;
  int result = expand_with_prompt(file, command, size, append, NameForm::text, expansion);
  if (result == 0) {
    command = std::move(expansion.command.text);
  }
  return result;
}

int run_command(std::string_view line, SaveScreen save, Wait wait) {
  return run_command(CommandLine{std::string(line), {}}, save, wait);
}

int run_command_console(std::string_view line, SaveScreen save, Wait wait) {
  return run_command_console(CommandLine{std::string(line), {}}, save, wait);
}

int run_command(const CommandLine& line, SaveScreen save, Wait wait) {
  CommandRunning running;
  SavedScreen saved(save);
  OutputWindow output;
  if (wait == Wait::yes) {
    winlib::win_clear();
    winlib::win_gotoxy(1, 1);
  }
  place_cursor_in_window();
  bool captured = winlib::capture_attach();
  winlib::capture_view_begin();
  platform::output_gate_clear();
  winlib::kbd_release(true);
  run_line(line, captured ? platform::ChildOutput::capture : platform::ChildOutput::console);
  (void)platform::capture_drain(DRAIN_LIMIT);
  platform::output_gate_set();
  winlib::capture_view_end();
  winlib::kbd_acquire();
  winlib::cursor_shape(2);
  if (wait == Wait::yes || save == SaveScreen::yes) {
    winlib::flushkey();
  }
  if (wait == Wait::yes) {
    (void)winlib::msg_bottom(winlib::BOTTOM_OF_WINDOW, "%s", PRESS_ANY_KEY);
  }
  return 0;
}

int run_command_console(const CommandLine& line, SaveScreen save, Wait wait) {
  CommandRunning running;
  SavedScreen saved(save);
  winlib::cursor_set(0, 0);
  winlib::cursor_shape(0);
  winlib::kbd_release(false);
  if (wait == Wait::yes) {
    platform::terminal_clear_console();
  }
  run_line(line, platform::ChildOutput::console);
  bool prompted = wait == Wait::yes && platform::terminal_console_prompt(PRESS_ANY_KEY);
  winlib::kbd_acquire();
  winlib::cursor_shape(2);
  if (wait == Wait::yes || save == SaveScreen::yes) {
    winlib::flushkey();
  }
  if (wait == Wait::yes && !prompted) {
    (void)winlib::msg_bottom(winlib::BOTTOM_OF_SCREEN, "%s", PRESS_ANY_KEY);
  }
  return 0;
}

namespace {

void run_one(const CommandLine& line, RunMode mode, SaveScreen save, Wait wait) {
  if (mode == RunMode::console) {
    (void)run_command_console(line, save, wait);
  } else {
    (void)run_command(line, save, wait);
  }
}

}  // namespace

int run_command_list(std::string_view command_template, std::string_view file, RunMode mode, Wait wait,
                     Append append, SaveScreen save) {
  std::vector<std::string> pieces = split_commands(command_template);
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Expansion expansion;
    if (expand_template(file, pieces[i], COMMAND_SIZE, append, expansion) != 0) {
      (void)winlib::msg_box("%s", LIST_ERROR);
      return 1;
    }
    run_one(expansion.command, mode, save, i + 1 == pieces.size() ? wait : Wait::no);
  }
  return 0;
}

int run_expanded_list(const CommandLine& line, RunMode mode, Wait wait, SaveScreen save) {
  std::vector<std::string> pieces = split_commands(line.text);
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    run_one(CommandLine{pieces[i], line.names}, mode, save, i + 1 == pieces.size() ? wait : Wait::no);
  }
  return 0;
}

namespace {

// A first word that is a drive path ("C:\BIN\ED"), taken as written up to the first blank; empty
// when the line does not begin with one.
std::string drive_path_word(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.size() < start + 3 || line[start + 1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(line[start])) || line[start + 2] != '\\') {
    return {};
  }
  std::size_t end = line.find_first_of(" \t", start);
  return std::string(
      line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

bool is_runnable(std::string_view line) {
  std::string word = drive_path_word(line);
  if (word.empty()) {
    word = first_word(line);
  }
  if (word.empty()) {
    return false;
  }
  if (word.find('/') == std::string::npos && !(word.size() >= 2 && word[1] == ':')) {
    return is_shell_command(word) || !platform::find_in_path(word).empty();
  }
  std::string host = host_name_for_command(word);
  return platform::is_executable_file(host);
}

int check_executable(std::string_view line) {
  if (is_runnable(line)) {
    return 0;
  }
  std::string word = drive_path_word(line);
  (void)winlib::msg_box(NOT_EXECUTABLE, (word.empty() ? first_word(line) : word).c_str());
  return 1;
}

void run_shell() {
  // The shell comes from the environment, not from a listing: one quoted word of the line.
  (void)run_command_console(quoted_name(platform::shell_program()), SaveScreen::yes, Wait::yes);
}

}  // namespace exec
