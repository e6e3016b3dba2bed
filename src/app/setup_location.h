// Where the setup file, the tree folder and the hand-off file live.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

inline constexpr const char* MORVANE_MESSAGE =
    " Please set MORVANE to the path of the program\n in your config.sys with 'SET MORVANE=path' ";
inline constexpr const char* FALLBACK_FOLDER = "C:\\MV";
inline constexpr const char* FALLBACK_SETUP = "C:\\MV\\MV2.SET";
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

// Finds the setup folder and builds the setup file's path. MORVANE (a host path, cut at its first
// ";", turned into an OS/2 path) names it when set. Unset, it is $XDG_CONFIG_HOME/mv2, else
// ~/.config/mv2, made when missing; only when that fails do TMP, then TEMP count, and
// `morvane_missing` is set so that the caller shows MORVANE_MESSAGE. Without a usable folder "C:\MV"
// is created when missing and the path is "C:\MV\MV2.SET". A setup path over 255 characters is
// not usable.
[[nodiscard]] std::string find_setup_path(const EnvLookup& env, std::string_view program_name,
                                          bool& morvane_missing);

// Creates the tree folder beside the setup file when it is missing; failures are left to the tree.
void create_tree_folder(std::string_view setup_path);

}  // namespace app
