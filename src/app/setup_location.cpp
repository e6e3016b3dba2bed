// Where the setup file, the tree folder and the hand-off file live.
#include "app/setup_location.h"

#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "platform/files/settings_folder.h"
#include "setup/setup_names.h"
#include "winlib/shown_name.h"

namespace app {
namespace {

std::size_t file_part_start(std::string_view path) {
  std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

constexpr const char* CONFIG_FOLDER = "mv2";

// The host folder of the user's settings: $XDG_CONFIG_HOME/mv2, else $HOME/.config/mv2 (each only from
// an absolute path); empty when neither is set so.
std::string config_host_folder(const EnvLookup& env) {
  const char* xdg = env("XDG_CONFIG_HOME");
  const char* home = env("HOME");
  std::string host;
  if (xdg != nullptr && xdg[0] == '/') {
    host = xdg;
  } else if (home != nullptr && home[0] == '/') {
    host = std::string(home) + "/.config";
  } else {
    return {};
  }
  return host + "/" + CONFIG_FOLDER;
}

// An environment value as a host folder: cut at its first ";".
std::string value_folder(const char* value) {
  if (value == nullptr) {
    return {};
  }
  std::string_view host = value;
  return std::string(host.substr(0, host.find(';')));
}

// The setup file in the host folder `host`, or empty when the folder cannot hold it.
std::string setup_path_at(const std::string& host, std::string_view program_name,
                          platform::FolderProblem& problem) {
  std::string os2;
  problem = host.empty() ? platform::FolderProblem::missing : platform::settings_folder(host, os2);
  return problem == platform::FolderProblem::none ? setup_path_in(os2, program_name) : std::string();
}

// The user's settings folder, made when missing; the setup file in it, or empty.
std::string config_setup_path(const EnvLookup& env, std::string_view program_name, std::string& host) {
  host = config_host_folder(env);
  platform::FolderProblem problem = platform::FolderProblem::none;
  if (host.empty() || !platform::make_host_folders(host)) {
    return {};
  }
  return setup_path_at(host, program_name, problem);
}

// A host path as a message shows it: as data, and shortened to fit the screen.
std::string shown(std::string_view text) {
  constexpr int kShownPathChars = 60;
  return winlib::shown_name(text, kShownPathChars);
}

// " MORVANE names /x,\n which does not exist:\n the settings are kept in /home/ann/.config/mv2 "
std::string morvane_unusable(std::string_view value, platform::FolderProblem problem, std::string_view used) {
  return " MORVANE names " + shown(value) + ",\n which " + platform::folder_problem_text(problem) +
         ":\n the settings are kept in " + shown(used) + " ";
}

}  // namespace

std::string program_file_name(std::string_view program_path) {
  std::size_t slash = program_path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? program_path : program_path.substr(slash + 1));
}

std::string with_extension(std::string_view path, std::string_view extension) {
  return setup::with_extension(path, extension);
}

std::string setup_path_in(std::string_view folder, std::string_view program_name) {
  std::string path(folder);
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  path += program_name;
  return with_extension(path, "SET");
}

std::string beside_setup(std::string_view setup_path, std::string_view name) {
  std::string path(setup_path.substr(0, file_part_start(setup_path)));
  path += name;
  return path;
}

SetupLocation find_setup_location(const EnvLookup& env, std::string_view program_name) {
  SetupLocation location;
  const char* morvane = env("MORVANE");
  std::string config_host;
  if (morvane != nullptr) {
    platform::FolderProblem problem = platform::FolderProblem::none;
    location.path = setup_path_at(value_folder(morvane), program_name, problem);
    if (!location.path.empty()) {
      return location;
    }
    location.path = config_setup_path(env, program_name, config_host);
    if (!location.path.empty()) {
      location.problem = morvane_unusable(value_folder(morvane), problem, config_host);
      return location;
    }
  } else {
    // Linux has no CONFIG.SYS to set MORVANE in: the user's settings folder is the quiet default.
    location.path = config_setup_path(env, program_name, config_host);
    if (!location.path.empty()) {
      return location;
    }
    location.morvane_missing = true;
    const char* temp = env("TMP");
    platform::FolderProblem problem = platform::FolderProblem::none;
    location.path = setup_path_at(value_folder(temp != nullptr ? temp : env("TEMP")), program_name, problem);
    if (!location.path.empty()) {
      return location;
    }
  }
  std::string own = platform::new_private_folder();
  platform::FolderProblem problem = platform::FolderProblem::none;
  location.path = setup_path_at(own, program_name, problem);
  location.problem =
      " No settings folder can be used:\n the settings of this run are kept in " + shown(own) + " ";
  return location;
}

void create_tree_folder(std::string_view setup_path) {
  if (setup_path.empty()) {
    return;
  }
  std::string folder = beside_setup(setup_path, TREE_FOLDER_NAME);
  if (!platform::path_exists(folder)) {
    (void)platform::make_dir(folder);
  }
}

}  // namespace app
