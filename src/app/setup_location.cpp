// Where the setup file, the tree folder and the hand-off file live.
#include "app/setup_location.h"

#include "platform/files/dir_search.h"
#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "setup/setup_names.h"

namespace app {
namespace {

std::size_t file_part_start(std::string_view path) {
  std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

constexpr std::size_t MAX_SETUP_PATH = 255;  // the longest path the program uses
constexpr const char* CONFIG_FOLDER = "mv2";

// True when `path` names a folder.
bool is_folder(std::string_view path) {
  platform::FindBuffer info;
  return platform::path_info(path, info) == platform::NO_ERROR && (info.attr & platform::FILE_DIRECTORY) != 0;
}

// Makes the folder `os2_folder` and every missing folder above it; true when it exists afterwards.
bool make_folders(std::string_view os2_folder) {
  std::size_t cut = os2_folder.find('\\', 3);
  for (;;) {
    std::string_view part = os2_folder.substr(0, cut);
    if (!platform::path_exists(part)) {
      (void)platform::make_dir(part);
    }
    if (cut == std::string_view::npos) {
      break;
    }
    cut = os2_folder.find('\\', cut + 1);
  }
  return is_folder(os2_folder);
}

// The per-user settings folder: $XDG_CONFIG_HOME/mv2, else $HOME/.config/mv2 (each only as an
// absolute path), made when missing; empty when neither gives a folder under a drive.
std::string config_folder(const EnvLookup& env) {
  std::string host;
  const char* xdg = env("XDG_CONFIG_HOME");
  const char* home = env("HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    host = xdg;
  } else if (home != nullptr && home[0] == '/') {
    host = std::string(home) + "/.config";
  } else {
    return {};
  }
  host += '/';
  host += CONFIG_FOLDER;
  std::string os2;
  if (platform::os2_path_of_host(host, os2) != platform::NO_ERROR || !make_folders(os2)) {
    return {};
  }
  return os2;
}

// The setup file in `folder`, or empty when there is no folder or the path would be too long.
std::string usable_setup_path(const std::string& folder, std::string_view program_name) {
  if (folder.empty()) {
    return {};
  }
  std::string path = setup_path_in(folder, program_name);
  return path.size() <= MAX_SETUP_PATH ? path : std::string();
}

// The OS/2 form of an environment value naming an existing file or folder; empty otherwise.
std::string existing_folder(const char* value) {
  if (value == nullptr) {
    return {};
  }
  std::string_view host = value;
  host = host.substr(0, host.find(';'));
  if (host.empty()) {
    return {};
  }
  std::string os2;
  if (platform::os2_path_of_host(host, os2) != platform::NO_ERROR || !platform::path_exists(os2)) {
    return {};
  }
  return os2;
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

std::string find_setup_path(const EnvLookup& env, std::string_view program_name, bool& morvane_missing) {
  const char* morvane = env("MORVANE");
  morvane_missing = false;
  std::string path;
  if (morvane != nullptr) {
    path = usable_setup_path(existing_folder(morvane), program_name);
  } else {
    // Linux has no CONFIG.SYS to set MORVANE in: the user's settings folder is the quiet default.
    path = usable_setup_path(config_folder(env), program_name);
    if (path.empty()) {
      morvane_missing = true;
      const char* temp = env("TMP");
      path = usable_setup_path(existing_folder(temp != nullptr ? temp : env("TEMP")), program_name);
    }
  }
  if (!path.empty()) {
    return path;
  }
  if (!platform::path_exists(FALLBACK_FOLDER)) {
    (void)platform::make_dir(FALLBACK_FOLDER);
  }
  return FALLBACK_SETUP;
}

void create_tree_folder(std::string_view setup_path) {
  std::string folder = beside_setup(setup_path, TREE_FOLDER_NAME);
  if (!platform::path_exists(folder)) {
    (void)platform::make_dir(folder);
  }
}

}  // namespace app
