// The safe replacement of a whole file, on the replacement file that the editor's save uses too.
#include "platform/files/safe_write.h"

#include "platform/files/replacement_file.h"

namespace platform {

Result replace_file(std::string_view os2_path, const void* data, std::size_t size) {
  SaveTarget target;
  Result result = resolve_save_target(os2_path, target);
  if (result != NO_ERROR) {
    return result == ERROR_INVALID_NAME ? ERROR_PATH_NOT_FOUND : result;
  }
  if (target.exists && !target.regular) {
    return ERROR_ACCESS_DENIED;  // a folder, FIFO or device is never replaced
  }
  ReplacementFile replacement;
  result = replacement.create(target.path);
  std::size_t done = 0;
  if (result == NO_ERROR) {
    result = replacement.file().write(data, size, done);
  }
  if (result == NO_ERROR) {
    result = replacement.finish();
  }
  if (result != NO_ERROR) {
    return result;
  }
  return replacement.commit() == ReplacementFile::Commit::done ? NO_ERROR : ERROR_ACCESS_DENIED;
}

}  // namespace platform
