// Looking entries of one folder up by name, as a directory search describes them, with the folder
// opened once for a run of names (the lists that follow the disk look up every changed name).
#pragma once

#include <string>
#include <string_view>

#include "platform/files/dir_search.h"
#include "platform/system/result.h"

namespace platform {

class FolderLookup {
 public:
  FolderLookup() = default;
  ~FolderLookup();
  FolderLookup(const FolderLookup&) = delete;
  FolderLookup& operator=(const FolderLookup&) = delete;

  // Describes the entry `name` (as the host spells it) of the folder `os2_dir` (a link as what it points
  // to, with FILE_LINK), without pattern or attribute filter; `out.name` is the name in its OS/2
  // spelling (os2_name_of_host). ERROR_FILE_NOT_FOUND when there is
  // none, ERROR_PATH_NOT_FOUND when the folder is missing. The folder stays open until another is asked.
  [[nodiscard]] Result describe(std::string_view os2_dir, std::string_view name, FindBuffer& out);

 private:
  void close();

  std::string folder_;  // the OS/2 folder open now
  std::string host_;    // its host path
  int fd_ = -1;
  bool xattrs_ = true;
};

}  // namespace platform
