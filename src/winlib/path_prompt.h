// What a prompt that takes a path does with the typed text: matches it to the disk one level at a
// time (the exact name, else the one name that differs only in case) and says what is wrong with it.
#pragma once

#include <string>
#include <string_view>

namespace winlib {

// Which levels of a typed path may be missing.
enum class MissingLevels {
  none,  // a folder to go to or search in: every level must exist
  last,  // a file that may be new: its folder must exist
  any,   // a path that will be created: levels that do not exist keep the typed case
};

// Messages (the path is shown as data, shortened to fit).
inline constexpr const char* FOLDER_NOT_FOUND = "\nDirectory %s not found ";
inline constexpr const char* NAME_NOT_UNIQUE = "\n%s matches more than one name :\n%s\nType the exact name ";
inline constexpr const char* NO_SUCH_PATH = "\n%s names no folder on a drive ";

// Resolves `typed`; true with the full OS/2 path in `path` when it can be used. Otherwise it shows one
// message and returns false: the text makes no path, a level matches several names by case only (the
// names are listed), a drive's folder is missing ("Drive not ready : F:"), or a level that `missing` does
// not allow is missing (the first such level is named).
[[nodiscard]] bool resolve_prompt_path(std::string_view typed, MissingLevels missing, std::string& path);

}  // namespace winlib
