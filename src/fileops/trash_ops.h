// Delete into the trash: when the setting says so, the delete commands move files and folders into the
// desktop trash instead of removing them, with questions that say so; a trash that cannot take an
// entry is reported and the entry stays.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace fileops {

inline constexpr const char* TRASH_ONE_QUESTION = " Trash ' %s ' ? ";
inline constexpr const char* TRASH_BELOW_QUESTION = " Trash all directories below '%s' ? ";
inline constexpr const char* TRASH_ATTENTION =
    " ATTENTION, ALL FILES AND DIRECTORIES BELOW '%s' WILL BE TRASHED !";
inline constexpr const char* NOT_TRASHED = "\nError : %s not moved to the Trash !\n%s";
inline constexpr const char* SUBDIRS_TRASHED = "%d Directories moved to the Trash !";

// True when Delete moves into the trash (the Setup entry Trash).
[[nodiscard]] bool trashing();

// The reason shown for a trash that could not take an entry.
[[nodiscard]] const char* trash_failure_text(platform::Result result);

// Moves a file or folder into the trash; on failure shows NOT_TRASHED with `shown` (the path when
// empty) and the reason. True when the entry is in the trash.
[[nodiscard]] bool trash_entry(std::string_view path, std::string_view shown = {});

// Moves every subdirectory of `directory` into the trash, each whole; its files stay. Reports
// SUBDIRS_TRASHED at the end. 1 when all went, else 0.
[[nodiscard]] int trash_subdirs(std::string_view directory);

}  // namespace fileops
