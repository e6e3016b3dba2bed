// The application's side of the Setup commands and the user menu: it gives them the program runner
// and the editor, and installs the user menu on Alt-F7.
#pragma once

namespace app {

// Installs the services of the Setup commands and the Alt-F7 hook; done at start-up.
void install_setup_commands();
// Takes them away again; done at exit.
void remove_setup_commands();

// Opens the user pulldown menu of the loaded setup file (the Alt-F7 hook).
void open_user_menu();

}  // namespace app
