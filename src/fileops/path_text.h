// Small path texts shared by the file operations: joining a folder and a name, splitting at the last
// "\", and the lower case that only case-folding drives use.
#pragma once

#include <string>
#include <string_view>

namespace fileops {

// `folder`, a "\" unless it already ends with one (or is empty or a bare drive "C:"), and `name`.
[[nodiscard]] std::string join_path(std::string_view folder, std::string_view name);

// Cells a path takes at most in a message box: a longer one is shortened (its tail kept), so that the
// box stays on the screen and readable however deep the path.
inline constexpr int SHOWN_PATH_CELLS = 60;
// Each of the two paths of a message that names a source and a target.
inline constexpr int SHOWN_PAIR_CELLS = 30;

// Splits at the last "\": "C:\A\*.TXT" gives "C:\A" and "*.TXT" (a root keeps its "\": "C:\" and
// "X"). Without a "\" the folder is `no_folder` and the whole text the name.
void split_at_last_backslash(std::string_view path, std::string_view no_folder, std::string& folder,
                             std::string& name);

// True when the OS/2 path `path` lies inside the folder `folder` (at any depth, not the folder itself),
// as spelled: no case folding, no resolution.
[[nodiscard]] bool lies_below(std::string_view path, std::string_view folder);

// The path in lower case when its drive folds case (a FAT drive), else unchanged.
[[nodiscard]] std::string fold_for_drive(std::string_view path);

// ASCII lower case.
[[nodiscard]] std::string lower_ascii(std::string_view text);

// True when a file name matches a mask: "*.*" matches every name, a leading "." is an ordinary
// character (only "." and ".." themselves never match), otherwise as wild_match. Case as given.
[[nodiscard]] bool mask_matches(const std::string& mask, const std::string& name);

// The absolute form of `path` ("C:\SRC\X"); false when it cannot be made (too long, bad drive ...).
[[nodiscard]] bool absolute_path(std::string_view path, std::string& out);

}  // namespace fileops
