// Where the setup file, the tree folder and the hand-off file live.
#include "app/setup_location.h"

#include "platform/drives.h"
#include "platform/file_ops.h"
#include "setup/setup_names.h"

namespace app {
namespace {

std::size_t file_part_start(std::string_view path) {
  std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? 0 : slash + 1;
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
  morvane_missing = morvane == nullptr;
  const char* value = morvane;
  if (morvane_missing) {
    value = env("TMP");
    if (value == nullptr) {
      value = env("TEMP");
    }
  }
  std::string folder = existing_folder(value);
  if (!folder.empty()) {
    return setup_path_in(folder, program_name);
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
