// The settings folder over the host's folders and the drive table.
#include "platform/files/settings_folder.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/os2_path.h"

namespace platform {

// Checks, makes and names host folders for the settings. settings_folder() tests an existing
// folder, then asks for its OS/2 path, and returns the first obstacle as a value that
// folder_problem_text() puts into words. The two functions that make folders work on host paths
// alone and do not run that check.
const char* folder_problem_text(FolderProblem problem) {
  switch (problem) {
    case FolderProblem::none:
      break;
    case FolderProblem::missing:
      return "does not exist";
    case FolderProblem::not_a_folder:
      return "is not a folder";
    case FolderProblem::not_writable:
      return "cannot be written";
    case FolderProblem::too_long:
      return "is too long a path";
    case FolderProblem::no_drive_letter:
      return "cannot be given a drive";
  }
  return "";
}

FolderProblem settings_folder(std::string_view host, std::string& os2) {
  std::string path(host);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENAMETOOLONG ? FolderProblem::too_long : FolderProblem::missing;
  }
  if (!S_ISDIR(info.st_mode)) {
    return FolderProblem::not_a_folder;
  }
  // Creating files in a folder takes search permission as well as write permission.
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    return FolderProblem::not_writable;
  }
  Result result = reach_host_folder(path, os2);
  if (result == ERROR_INVALID_DRIVE) {
    return FolderProblem::no_drive_letter;
  }
  return result == NO_ERROR ? FolderProblem::none : FolderProblem::too_long;
}

bool make_host_folders(std::string_view host) {
  std::string path = lexical_host_path(host, "/");
  // The search starts past the root slash: "/a/b" gives "/a" first, then finds no further slash
  // and makes the whole path as the last step.
  for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
    std::string part = path.substr(0, cut);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    if (cut == std::string::npos) {
      break;
    }
  }
  // mkdir also reports EEXIST for a plain file of that name, so this check decides whether the
  // path is really a folder.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string new_private_folder() {
  const char* base = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored, so the result is an absolute path.
  std::string pattern = base != nullptr && base[0] == '/' ? base : "/tmp";
  pattern += "/mv2-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with a closing
  // null.
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  return ::mkdtemp(text.data()) != nullptr ? std::string(text.data()) : std::string();
}

}  // namespace platform
