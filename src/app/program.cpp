// The program: start-up, the file-list run and the exit sequence.
#include "app/program.h"

#include <cstdio>
#include <cstdlib>

#include "app/file_commands.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "app/setup_commands.h"
#include "app/setup_location.h"
#include "app/status_thread.h"
#include "app/tree_commands.h"
#include "app/util_commands.h"
#include "app/window_services.h"
#include "exec/command_history.h"
#include "platform/files/drives.h"
#include "platform/files/file_io.h"
#include "platform/files/file_ops.h"
#include "platform/system/signals.h"
#include "platform/system/system_info.h"
#include "platform/terminal/terminal.h"
#include "platform/trash/trash.h"
#include "setup/first_start.h"
#include "setup/setup_block.h"
#include "setup/setup_file.h"
#include "winlib/colour_names.h"
#include "winlib/help.h"
#include "winlib/keyboard.h"
#include "winlib/keyboard_session.h"
#include "winlib/library_services.h"
#include "winlib/memory.h"
#include "winlib/memory_windows.h"
#include "winlib/message_box.h"
#include "winlib/shared_file.h"
#include "winlib/window.h"

namespace app {

std::string setup_path;
int display_mode = 3;
int nest_option = 1000;

namespace {

// The windows of the start-up screen, closed in reverse order at exit.
struct StartWindows {
  winlib::Window* background = nullptr;
  winlib::Window* title = nullptr;
  winlib::Window* platform = nullptr;
};

std::uint8_t swapped_nibbles(std::uint8_t colour) {
  if ((colour >> 4) == (colour & 0x0F)) {
    return 0x4F;
  }
  return static_cast<std::uint8_t>((colour << 4) | (colour >> 4));
}

// Opens a window where `place` says for the screen of the moment, and keeps it there when the screen
// changes its size.
void open_following(winlib::Window** handle, winlib::WindowRect (*place)(int), int width, std::uint8_t colour,
                    std::uint8_t flags) {
  winlib::WindowRect rect = place(width);
  (void)winlib::win_open(handle, rect.col, rect.row, rect.width, rect.height, colour, colour, flags, "");
  if (*handle != nullptr) {
    (*handle)->place = [place, width] { return place(width); };
  }
}

winlib::WindowRect whole_screen(int /*width*/) {
  return {1, 1, winlib::screen_cols, winlib::screen_rows};
}

winlib::WindowRect title_place(int width) {  // centred in the second row
  return {(winlib::screen_cols - width) / 2, 2, width, 1};
}

winlib::WindowRect platform_place(int width) {  // at the second row's right end
  return {winlib::screen_cols - width + 1, 2, width, 1};
}

void open_start_windows(StartWindows& windows, const std::string& platform_text) {
  std::uint8_t background = winlib::colour_slots[winlib::COL_BACKGROUND];
  open_following(&windows.background, whole_screen, 0, background, winlib::WIN_FILL);
  winlib::cursor_shape(2);
  std::string_view title = PROGRAM_TITLE;
  int title_width = static_cast<int>(title.size()) + 3;
  open_following(&windows.title, title_place, title_width, swapped_nibbles(background), winlib::WIN_CLEAR);
  winlib::win_print(2, 1, title, title_width, winlib::PRINT_PLAIN);
  int length = static_cast<int>(platform_text.size());
  open_following(&windows.platform, platform_place, length + 1, winlib::colour_slots[winlib::COL_PULLDOWN],
                 winlib::WIN_CLEAR);
  winlib::win_print(1, 1, platform_text, length + 1, winlib::PRINT_PLAIN);
}

// The start-up windows of the running program and the platform text they show, for a repaint.
StartWindows* shown_start_windows = nullptr;
std::string shown_platform_text;

void close_start_windows(StartWindows& windows) {
  for (winlib::Window** window : {&windows.platform, &windows.title, &windows.background}) {
    if (*window != nullptr) {
      winlib::win_close(*window);
      *window = nullptr;
    }
  }
}

void apply_options(const StartOptions& options) {
  winlib::set_heap_debug(options.heap_debug);
  winlib::key_test = options.key_test;
  winlib::screen_rows = options.screen_rows;
  winlib::screen_classic = options.classic_screen;
  winlib::frames_reset();
  winlib::frames_init(options.ascii_frames ? 1 : 0);
}

EnvLookup environment_lookup(const ProgramEnvironment& environment) {
  if (environment.env) {
    return environment.env;
  }
  return [](const char* name) -> const char* { return std::getenv(name); };
}

void find_setup(const ProgramEnvironment& environment, const std::string& program_name) {
  EnvLookup env = environment_lookup(environment);
  SetupLocation location = find_setup_location(env, program_name);
  setup_path = location.path;
  if (location.morvane_missing) {
    (void)winlib::msg_box("%s", MORVANE_MESSAGE);
  }
  if (!location.problem.empty()) {
    (void)winlib::msg_box("%s", location.problem.c_str());
  }
}

// No setup file yet: the program entries come from the environment.
void first_start(const ProgramEnvironment& environment) {
  if (environment.env) {
    setup::first_start_programs(environment.env);
  } else {
    setup::first_start_programs([](const char* name) -> const char* { return std::getenv(name); });
  }
}

void termination_routine() {
  write_handoff_file();
}

}  // namespace

void repaint_start_windows() {
  if (shown_start_windows == nullptr) {
    return;
  }
  close_start_windows(*shown_start_windows);
  open_start_windows(*shown_start_windows, shown_platform_text);
}

void write_handoff_file() {
  if (setup_path.empty()) {
    return;
  }
  platform::Stream file = winlib::shared_fopen(beside_setup(setup_path, HANDOFF_NAME), "w");
  if (!file.is_open()) {
    return;
  }
  std::string current;
  if (platform::current_directory(0, current) != platform::NO_ERROR || current.size() < 2) {
    return;
  }
  // The whole directory is written: a shortened one would send the shell to another place.
  std::fprintf(file.get(), "@%c%c\n", current[0], current[1]);
  std::fprintf(file.get(), "@cd %s\n", current.c_str() + 2);
  (void)winlib::shared_fclose(file);
}

namespace {

// Opens the terminal (or, headless, keeps the test's key source) and installs the services every
// window uses. Returns the exit status when the terminal cannot be used, else 0.
int open_screen(bool headless) {
  if (headless) {
    // The test's key source stays: no keyboard session, but the error window and the global keys.
    winlib::scr_set_start_hooks(winlib::ScreenStartHooks{nullptr, winlib::error_window_prebuild});
    winlib::register_service_keys();
    return 0;
  }
  platform::Result opened = platform::video_open_terminal();
  if (opened == platform::ERROR_NOT_SUPPORTED) {
    std::fprintf(stderr,
                 "mv2: the terminal type '%s' is unknown or cannot place the cursor;\n"
                 "set TERM to your terminal's type, for example TERM=xterm-256color\n",
                 std::getenv("TERM"));
    return 1;
  }
  if (opened != platform::NO_ERROR) {
    std::fputs("mv2: the file manager needs a terminal\n", stderr);
    return 1;
  }
  platform::set_termination_routine(termination_routine);
  winlib::library_services_install();
  return 0;
}

void install_services() {
  install_window_services();
  install_file_commands();
  install_setup_commands();
  install_utility_commands();
}

// Finds the setup file and loads it (after the first-start defaults when there is none yet), with
// the help file, the display mode and the tree folder that hang on it.
void load_setup(const ProgramEnvironment& environment, const char* argv0, const StartOptions& options) {
  find_setup(environment, program_file_name(argv0));
  (void)winlib::help_install(setup_path);
  display_mode = 3;
  setup::setup_block.display_mode = static_cast<std::uint16_t>(display_mode);
  setup::set_nest_option_target(&nest_option);
  // A damaged setup file is refused: the program starts as on a first start.
  if (!platform::path_exists(setup_path) || !setup::setup_file_damage(setup_path).empty()) {
    first_start(environment);
  }
  (void)setup::setup_load(setup_path);
  display_mode = setup::setup_block.display_mode;
  create_tree_folder(setup_path);
  install_tree_services(setup_path);
  EnvLookup env = environment_lookup(environment);
  platform::set_home_trash(platform::home_trash_from(env("XDG_DATA_HOME"), env("HOME")));
  if (options.nest_option != 0) {
    nest_option = options.nest_option;
  }
}

// Takes everything down in the reverse order and puts the cursor back where the program found it.
void close_program(StartWindows& windows, int saved_row, int saved_column) {
  status_thread_stop();
  free_run_texts();
  (void)exec::history_free(exec::history_head);
  close_start_windows(windows);
  winlib::cursor_set(saved_column, saved_row);
  remove_setup_commands();
  remove_window_services();
  winlib::kbd_stop();
  winlib::scr_exit();
  winlib::output_to_console();
  write_handoff_file();
}

}  // namespace

int run_program(int argc, const char* const* argv, const ProgramEnvironment& environment) {
  status_stop.store(false);
  int saved_row = 0;
  int saved_column = 0;
  winlib::cursor_get(saved_row, saved_column);
  nest_option = 1000;
  StartOptions options = parse_start_options(argc, argv);
  nest_option = options.nest_option;
  apply_options(options);
  std::string platform_text = platform::platform_text();

  if (int status = open_screen(environment.headless); status != 0) {
    return status;
  }
  install_services();
  winlib::scr_init();
  winlib::cursor_shape(2);
  load_setup(environment, argc > 0 ? argv[0] : "mv2", options);
  if (!environment.headless) {
    status_thread_start();
  }

  StartWindows windows;
  open_start_windows(windows, platform_text);
  shown_start_windows = &windows;
  shown_platform_text = platform_text;
  winlib::flushkey();
  if (!setup::setup_refusal().empty()) {
    (void)winlib::msg_box("%s", setup::setup_refusal().c_str());
  }
  (void)file_list_run(display_mode);
  shown_start_windows = nullptr;
  close_program(windows, saved_row, saved_column);
  return 0;
}

}  // namespace app
