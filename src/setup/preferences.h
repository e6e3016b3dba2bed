// The preferences file: one line per file extension with the command that belongs to it, next to the
// setup file with the extension "pre". The main window runs and offers these commands.
#pragma once

#include <string>
#include <string_view>

namespace setup {

// The longest line the reader takes, in characters; a longer line is skipped whole.
inline constexpr std::size_t PREFERENCE_LINE_LIMIT = 199;

// The preferences file of a setup file: `setup_path` with everything after the last "." of its file
// name replaced by "pre" (".pre" appended when the name has none); empty when `setup_path` is.
[[nodiscard]] std::string preferences_path(std::string_view setup_path);

// One entry line as the reader takes it apart.
struct PreferenceEntry {
  std::string extension;  // up to three characters, trailing blanks removed
  std::string command;    // trailing blanks removed; " " when the line gives none
};

// Takes one line of the file apart (its line end already removed); false for a line that is no entry
// (empty, blanks only, or a comment beginning with "#").
[[nodiscard]] bool parse_preference_line(std::string_view line, PreferenceEntry& entry);

// The extension of a file name for the lookup: the text after the first dot of its last component,
// where a leading dot does not count; false when there is none.
[[nodiscard]] bool preference_extension(std::string_view name, std::string& extension);

// Looks the name's extension up in the preferences file at `path`: 1 and the command when an entry
// matches (the first one, comparing at most three characters, case-blind), 0 when none does, -1 when
// the name has no extension or the file cannot be opened. A CR before the line end is dropped; a line
// longer than PREFERENCE_LINE_LIMIT or holding a zero byte is skipped whole.
int find_preference_in(std::string_view path, std::string_view name, std::string& command);

// The same with the preferences file beside the loaded setup file.
int find_preference(std::string_view name, std::string& command);

}  // namespace setup
