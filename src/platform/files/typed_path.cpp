// Typed host paths to OS/2 paths through the drive table.
#include "platform/files/typed_path.h"

#include <cstdlib>

#include "platform/files/drives.h"

namespace platform {

std::string os2_typed_path(std::string_view typed) {
  std::string host;
  if (typed.starts_with('/')) {
    host = std::string(typed);
  } else if (typed == "~" || typed.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
      return std::string(typed);
    }
    host = std::string(home) + std::string(typed.substr(1));
  } else {
    return std::string(typed);
  }
  std::string os2;
  // The settings folder's hidden drive is no drive the user reaches: a path there stays as typed.
  return os2_path_of_host(host, os2) == NO_ERROR && drive_exists(os2[0]) ? os2 : std::string(typed);
}

}  // namespace platform
