// Typed paths in prompts: resolution against the disk and the message when it fails.
#include "winlib/path_prompt.h"

#include "platform/files/path_resolution.h"
#include "winlib/general_services.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace winlib {
namespace {

constexpr int kShownChars = 60;
constexpr std::size_t kShownChoices = 8;

std::string choice_lines(const std::vector<std::string>& choices) {
  std::string lines;
  for (std::size_t i = 0; i < choices.size() && i < kShownChoices; ++i) {
    lines += (i == 0 ? "  " : "\n  ") + shown_name(choices[i], kShownChars);
  }
  if (choices.size() > kShownChoices) {
    lines += "\n  ... and " + std::to_string(choices.size() - kShownChoices) + " more";
  }
  return lines;
}

// True when the missing level `at` may stay missing.
bool missing_allowed(const platform::ResolvedPath& resolved, MissingLevels missing) {
  return missing == MissingLevels::any || (missing == MissingLevels::last && !resolved.folder_missing());
}

}  // namespace

bool resolve_prompt_path(std::string_view typed, MissingLevels missing, std::string& path) {
  platform::ResolvedPath resolved = platform::resolve_typed_path(typed);
  if (resolved.result != platform::NO_ERROR) {
    (void)msg_box(NO_SUCH_PATH, shown_name(typed, kShownChars).c_str());
    return false;
  }
  if (resolved.match == platform::PathMatch::ambiguous) {
    (void)msg_box(NAME_NOT_UNIQUE, shown_name(resolved.at, kShownChars).c_str(),
                  choice_lines(resolved.choices).c_str());
    return false;
  }
  if (resolved.match == platform::PathMatch::partial && resolved.at.size() == 3) {
    // The drive's folder is not there, as a diskette drive without a disk.
    (void)msg_box("%s : %c:", drive_error_texts[DRIVE_NOT_READY], resolved.at[0]);
    return false;
  }
  if (resolved.match == platform::PathMatch::partial && !missing_allowed(resolved, missing)) {
    (void)msg_box(FOLDER_NOT_FOUND, shown_name(resolved.at, kShownChars).c_str());
    return false;
  }
  path = resolved.path;
  return true;
}

}  // namespace winlib
