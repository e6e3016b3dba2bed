// Host error numbers as the OS/2 result codes that the platform services return (internal to platform).
#pragma once

#include <string>

#include "platform/system/result.h"

namespace platform {

// The result code for `error` (an errno value). ENOENT gives ERROR_FILE_NOT_FOUND when the folder of
// `host_path` exists and ERROR_PATH_NOT_FOUND when it does not. The result is remembered with its host
// error for result_text (error_text.h).
[[nodiscard]] Result result_of_errno(int error, const std::string& host_path = {});
// The same without remembering it.
[[nodiscard]] Result result_of_errno_only(int error, const std::string& host_path = {});
// The last host error remembered now stands for `result` (a service that reports it as another code,
// as a rename onto an existing name reports access denied); returns `result`.
[[nodiscard]] Result host_error_as(Result result);

}  // namespace platform
