// The services of the Setup commands and the user menu, and the Alt-F7 hook.
#include "app/setup_commands.h"

#include "editor/edit_file.h"
#include "exec/command_runner.h"
#include "setup/setup_names.h"
#include "setup/setup_services.h"
#include "setup/user_menu.h"
#include "winlib/keyboard.h"

namespace app {
namespace {

void check_program(const char* command) {
  (void)exec::check_executable(command);
}

// A user-menu entry's commands; the parameter takes the place of "%" as a file name would.
void run_entry(const char* commands, const char* parameter, int console, int wait) {
  (void)exec::run_command_list(commands, parameter,
                               console == 1 ? exec::RunMode::console : exec::RunMode::window,
                               wait == 1 ? exec::Wait::yes : exec::Wait::no, exec::Append::no);
}

// The Preferences command: the preferences file in the built-in editor, no start key.
void edit_preferences(const char* path) {
  (void)editor::edit_file(path);
}

}  // namespace

void open_user_menu() {
  (void)setup::user_menu_show(setup::setup_file_path(), 0);
}

void install_setup_commands() {
  setup::set_setup_services({check_program, edit_preferences, run_entry});
  winlib::hook_set_alt_f7(open_user_menu);
}

void remove_setup_commands() {
  winlib::hook_set_alt_f7(nullptr);
  setup::set_setup_services({});
}

}  // namespace app
