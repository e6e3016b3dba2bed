// Paths as the user types them into a prompt: one that begins with "/" or "~" is a host path and is
// turned into the OS/2 path of the drive that holds it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The OS/2 path of a typed host path ("/srv/x", "~", "~/notes"); other texts, and host paths under no
// drive, come back as typed.
[[nodiscard]] std::string os2_typed_path(std::string_view typed);

}  // namespace platform
