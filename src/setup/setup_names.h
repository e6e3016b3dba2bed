// The setup file's full path and the names of the files kept beside it (preferences, user menu).
#pragma once

#include <string>
#include <string_view>

namespace setup {

// The setup file's path as the last load got it. Unlike the setup block's 80-character field it
// holds any path the program can use, so the names derived from it are always whole.
[[nodiscard]] const std::string& setup_file_path();
void set_setup_file_path(std::string_view path);

// `path` with the text after the last "." of its file-name part (after the last "\") replaced by
// `extension`; ".extension" is appended when the file-name part has no ".". A dot in a folder name
// never counts.
[[nodiscard]] std::string with_extension(std::string_view path, std::string_view extension);

// The preferences file (extension "pre") and the user menu's definition file (extension "DAT");
// empty before a setup file was loaded.
[[nodiscard]] std::string preferences_file();
[[nodiscard]] std::string user_menu_file();

}  // namespace setup
