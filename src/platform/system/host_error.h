// Host error numbers as the OS/2 result codes that the platform services return (internal to platform).
#pragma once

#include <string>

#include "platform/system/result.h"

namespace platform {

// The result code for `error` (an errno value). ENOENT gives ERROR_FILE_NOT_FOUND when the folder of
// `host_path` exists and ERROR_PATH_NOT_FOUND when it does not.
[[nodiscard]] Result result_of_errno(int error, const std::string& host_path = {});

}  // namespace platform
