// Writing one of the program's own files whole: into a temporary file beside it, then renamed over it,
// so a failure part way (a full disk) never leaves a cut file in its place.
#pragma once

#include <string_view>

#include "platform/result.h"

namespace platform {

// Makes `data` the whole content of the file at the OS/2 path `os2_path`. The old file stays as it was
// unless every byte and the close succeeded; the temporary file is removed after a failure. A new file
// gets read and write permission less the umask; a replaced one keeps its permission bits.
// Returns NO_ERROR, ERROR_DISK_FULL, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED ...
[[nodiscard]] Result write_file_replacing(std::string_view os2_path, std::string_view data);

}  // namespace platform
