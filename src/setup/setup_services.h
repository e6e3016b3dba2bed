// The services of other subsystems that the Setup commands and the user menu use. The subsystems
// below the application do not call each other, so the application installs these at start-up.
#pragma once

namespace setup {

struct SetupServices {
  // Tests the first word of a program entry and tells the user when it names no program.
  void (*check_executable)(const char* command) = nullptr;
  // Opens a file in the built-in editor (a new, empty file when it does not exist).
  void (*edit_file)(const char* path) = nullptr;
  // Runs a command template split at ";" with `name` for its "%" and "%%": on the whole terminal
  // when `console` is 1, waiting for a key after the last command when `wait` is 1.
  void (*run_command_list)(const char* commands, const char* name, int console, int wait) = nullptr;
};

// Installs the services; a null member makes its use do nothing.
void set_setup_services(const SetupServices& services);
[[nodiscard]] const SetupServices& setup_services();

}  // namespace setup
