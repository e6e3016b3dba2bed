// The settings folder is a host folder: the program reaches it whether or not a drive of the table
// holds it (one that none holds gets a hidden drive of its own), and never puts its settings on a
// user's drive instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Why a host folder cannot hold the settings.
enum class FolderProblem : std::uint8_t {
  none,
  missing,          // it does not exist
  not_a_folder,     // it is a file or something else
  not_writable,     // the program may not write into it
  too_long,         // its path is longer than the system takes
  no_drive_letter,  // no drive holds it and every letter is taken
};

// A short text for the problem ("does not exist", "is not a folder", ...).
[[nodiscard]] const char* folder_problem_text(FolderProblem problem);

// The OS/2 path of the existing, writable host folder `host` (relative to the working folder when not
// absolute) into `os2`, or the problem that keeps it from holding the settings.
[[nodiscard]] FolderProblem settings_folder(std::string_view host, std::string& os2);

// Makes the host folder `host` (absolute) and every missing folder above it, as mkdir -p; true when it
// is a folder afterwards.
[[nodiscard]] bool make_host_folders(std::string_view host);

// A new folder of this user's own below $TMPDIR (else /tmp), "mv2-XXXXXX", for a run that can use no
// other; its host path, or empty when none can be made.
[[nodiscard]] std::string new_private_folder();

}  // namespace platform
