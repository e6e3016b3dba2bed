// The file select dialog " Auswahl ": the user walks the directories of any drive and picks a file, or
// types a name.
#pragma once

#include <string>

namespace filelist {

// Shows the dialog; `col_width` is the brief view's column width, `mask` the file mask (the Mask key
// edits it in place, at most 14 characters). Returns the chosen file's full path, or the typed name as
// typed (valid until the next call), or null when the user left with Esc. The current drive and its
// directory are as they were at the start when it returns.
[[nodiscard]] const char* select_file(int col_width, std::string& mask);

}  // namespace filelist
