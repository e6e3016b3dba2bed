// Typed paths matched to the disk level by level, the exact name first and a case-blind match second.
#include "platform/files/path_resolution.h"

#include <algorithm>

#include "platform/files/case_fold.h"
#include "platform/files/dir_search.h"
#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "platform/files/typed_path.h"

namespace platform {
namespace {

constexpr std::uint8_t kEveryEntry = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

std::string joined(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.ends_with('\\')) {
    path += '\\';
  }
  path += name;
  return path;
}

// The names of `folder` that equal `name` after case folding.
std::vector<std::string> names_matching(const std::string& folder, std::string_view name) {
  std::vector<std::string> found;
  std::string wanted = fold_case(name);
  DirSearch search;
  FindBuffer entry;
  for (Result result = search.first(joined(folder, "*"), kEveryEntry, entry); result == NO_ERROR;
       result = search.next(entry)) {
    if (entry.name != "." && entry.name != ".." && fold_case(entry.name) == wanted) {
      found.push_back(entry.name);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The levels of a full path after its drive root: "D:\A\B" gives "A" and "B".
std::vector<std::string_view> levels_of(std::string_view full) {
  std::vector<std::string_view> levels;
  std::string_view rest = full.substr(3);
  while (!rest.empty()) {
    std::size_t cut = rest.find('\\');
    levels.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
  }
  return levels;
}

}  // namespace

bool is_host_typed(std::string_view typed) {
  return typed.starts_with('/') || typed == "~" || typed.starts_with("~/");
}

ResolvedPath resolve_typed_path(std::string_view typed) {
  ResolvedPath resolved;
  std::string os2(typed);
  if (is_host_typed(typed)) {
    os2 = os2_typed_path(typed);
    if (is_host_typed(os2)) {  // it came back as typed: no drive holds it
      resolved.result = ERROR_PATH_NOT_FOUND;
      return resolved;
    }
  }
  std::string full;
  resolved.result = full_path(os2, full);
  if (resolved.result != NO_ERROR) {
    return resolved;
  }
  if (path_exists(full)) {
    resolved.path = full;
    return resolved;
  }
  std::string path = full.substr(0, 3);
  std::vector<std::string_view> levels = levels_of(full);
  std::size_t level = 0;
  if (!path_exists(path)) {  // the drive's folder itself is missing: nothing below it is there
    resolved.match = PathMatch::partial;
    resolved.at = path;
    resolved.path = full;
    return resolved;
  }
  for (; level < levels.size(); ++level) {
    std::string exact = joined(path, levels[level]);
    if (path_exists(exact)) {
      path = exact;
      continue;
    }
    std::vector<std::string> matches = names_matching(path, levels[level]);
    if (matches.size() == 1) {
      path = joined(path, matches.front());
      continue;
    }
    resolved.match = matches.empty() ? PathMatch::partial : PathMatch::ambiguous;
    resolved.at = exact;
    resolved.choices = std::move(matches);
    break;
  }
  for (std::size_t rest = level; rest < levels.size(); ++rest) {
    path = joined(path, levels[rest]);
  }
  resolved.path = path;
  return resolved;
}

}  // namespace platform
