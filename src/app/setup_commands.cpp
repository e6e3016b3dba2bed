// The services of the Setup commands and the user menu, and the Alt-F7 hook.
#include "app/setup_commands.h"

#include "setup/setup_names.h"
#include "setup/setup_services.h"
#include "setup/user_menu.h"
#include "winlib/keyboard.h"

namespace app {

void open_user_menu() {
  (void)setup::user_menu_show(setup::setup_file_path(), 0);
}

void install_setup_commands() {
  setup::set_setup_services({});
  winlib::hook_set_alt_f7(open_user_menu);
}

void remove_setup_commands() {
  winlib::hook_set_alt_f7(nullptr);
  setup::set_setup_services({});
}

}  // namespace app
