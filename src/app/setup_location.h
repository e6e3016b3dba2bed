// Where the setup file, the tree folder and the hand-off file live.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

inline constexpr const char* MORVANE_MESSAGE =
    " Please set MORVANE to the path of the program\n in your config.sys with 'SET MORVANE=path' ";
inline constexpr const char* TREE_FOLDER_NAME = "MORVANE.TRE";
inline constexpr const char* HANDOFF_NAME = "__mvcd.cmd";

// The program file's name: the part of the path it was started by after its last "/" or "\".
[[nodiscard]] std::string program_file_name(std::string_view program_path);

// `path` with everything after the last "." of its file-name part (after the last "\") replaced by
// `extension`; ".extension" is appended when the file-name part has no ".". A dot in a folder name
// never counts.
[[nodiscard]] std::string with_extension(std::string_view path, std::string_view extension);

// The setup file in an existing folder: the folder, one "\", the program's name, extension SET.
[[nodiscard]] std::string setup_path_in(std::string_view folder, std::string_view program_name);

// `name` in the folder of `setup_path` (the part after its last "\" replaced).
[[nodiscard]] std::string beside_setup(std::string_view setup_path, std::string_view name);

// The environment as start-up reads it; tests give their own.
using EnvLookup = std::function<const char*(const char* name)>;

// Where the settings go and what start-up tells the user about it.
struct SetupLocation {
  std::string path;              // the setup file, an OS/2 path ("" only when no folder can be made)
  bool morvane_missing = false;  // MORVANE is unset and the user's settings folder could not be used
  std::string problem;           // a message for the user about the folder used instead, or ""
};

// Finds the setup folder and builds the setup file's path. The folder is a host folder, used whether or
// not a drive holds it (one that none holds is reached through a hidden drive). MORVANE (a host path,
// cut at its first ";") names it when set; a value that names no existing, writable folder is reported
// in `problem` and the user's settings folder is used instead. That folder, $XDG_CONFIG_HOME/mv2, else
// ~/.config/mv2, made when missing, is also the quiet default when MORVANE is unset; only when it cannot
// be made do TMP, then TEMP count, with `morvane_missing` set so that the caller shows MORVANE_MESSAGE.
// When no folder at all can be used, a new private one holds this run's settings. The settings never
// go onto a user's drive in their place.
[[nodiscard]] SetupLocation find_setup_location(const EnvLookup& env, std::string_view program_name);

// Creates the tree folder beside the setup file when it is missing; failures are left to the tree.
void create_tree_folder(std::string_view setup_path);

}  // namespace app
