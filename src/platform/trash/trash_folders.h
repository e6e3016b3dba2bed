// Which trash folders exist and which one takes an entry (internal to the trash): the home trash, the
// top-directory trashes of the mounted file systems, and host folders made and removed on the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace platform::trash_detail {

// The mount points of a /proc/self/mountinfo text whose file systems can hold a trash (octal escapes
// such as "\040" decoded; pseudo file systems left out).
[[nodiscard]] std::vector<std::string> trash_mount_points(std::string_view mountinfo);

// Every trash folder of the user that exists: the home trash first.
[[nodiscard]] std::vector<std::string> existing_trashes();

// The trash folder for the entry at `host` (made, with files/ and info/, when missing) and the path its
// info file records (absolute for the home trash, relative to the top of the file system elsewhere).
[[nodiscard]] Result trash_for(const std::string& host, std::string& trash, std::string& recorded);

// Makes every missing folder of `path` (mode 0777 less the umask); NO_ERROR when it is a folder after.
[[nodiscard]] Result make_folders(const std::string& path);

// Removes `path` and, for a folder, everything in it, never following a link or leaving its file
// system. NO_ERROR when it is gone.
[[nodiscard]] Result remove_all(const std::string& path);

}  // namespace platform::trash_detail
