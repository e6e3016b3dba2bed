// Paths typed into prompts, matched to the disk one level at a time: the name as typed when the disk
// has it, else the one name of that folder that differs from it only in letter case. Levels that do
// not exist yet keep the typed case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace platform {

// How far a typed path matched the disk.
enum class PathMatch {
  whole,      // every level exists
  partial,    // the levels from `at` on do not exist; they keep the typed spelling
  ambiguous,  // the level `at` matches two or more names by case only, listed in `choices`
};

struct ResolvedPath {
  // Not NO_ERROR when the text makes no path: a drive not in the table (ERROR_INVALID_DRIVE), a
  // host path under no drive (ERROR_PATH_NOT_FOUND), an empty or too long text. The rest is empty then.
  Result result = NO_ERROR;
  PathMatch match = PathMatch::whole;
  // The full OS/2 path: the levels found as the disk spells them, then the others as typed.
  std::string path;
  // Partial: the path up to and including the first level that does not exist ("D:\WORK\NEW").
  // Ambiguous: the path up to and including the level as typed ("D:\work").
  std::string at;
  // Ambiguous: the names of the folder that match the typed level, sorted.
  std::vector<std::string> choices;

  [[nodiscard]] bool ok() const { return result == NO_ERROR && match != PathMatch::ambiguous; }
  // True when a level above the last one is missing (so the path's folder does not exist).
  [[nodiscard]] bool folder_missing() const { return match == PathMatch::partial && at.size() < path.size(); }
};

// Resolves a path as the user typed it: a host path ("/srv/x", "~", "~/notes") is first turned into
// its drive's OS/2 path; the text is made absolute against the current drive and directory and then
// matched level by level. Wildcards are plain characters here.
[[nodiscard]] ResolvedPath resolve_typed_path(std::string_view typed);

// True for a text that names a host path rather than an OS/2 one ("/x", "~", "~/x").
[[nodiscard]] bool is_host_typed(std::string_view typed);

}  // namespace platform
