// Reading the preferences file. The file is outside input: every line is bounded and taken apart
// without reading past its end.
#include "setup/preferences.h"

#include <cstdio>

#include "setup/setting_lines.h"
#include "setup/setup_names.h"
#include "winlib/shared_file.h"

namespace setup {
namespace {

constexpr std::size_t kExtensionChars = 3;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Compares as the lookup does: at most three characters, case-blind, a shorter text ending the
// comparison like a terminating zero.
bool extensions_match(std::string_view entry, std::string_view file) {
  for (std::size_t i = 0; i < kExtensionChars; ++i) {
    char a = i < entry.size() ? lower(entry[i]) : '\0';
    char b = i < file.size() ? lower(file[i]) : '\0';
    if (a != b) {
      return false;
    }
    if (a == '\0') {
      return true;
    }
  }
  return true;
}

}  // namespace

std::string preferences_path(std::string_view setup_path) {
  if (setup_path.empty()) {
    return {};
  }
  std::size_t name_start = setup_path.rfind('\\');
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = setup_path.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) {
    return std::string(setup_path) + ".pre";
  }
  return std::string(setup_path.substr(0, dot + 1)) + "pre";
}

bool parse_preference_line(std::string_view line, PreferenceEntry& entry) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) {
    ++start;
  }
  line.remove_prefix(start);
  if (without_trailing_blanks(line).empty() || line.front() == '#') {
    return false;
  }
  std::string_view extension = line.substr(0, kExtensionChars);
  entry.extension = without_trailing_blanks(extension);
  for (char& c : entry.extension) {
    c = lower(c);
  }
  std::string_view rest = line.size() > kExtensionChars + 1 ? line.substr(kExtensionChars + 1) : "";
  while (!rest.empty() && is_blank(rest.front())) {
    rest.remove_prefix(1);
  }
  rest = without_trailing_blanks(rest);
  entry.command = rest.empty() ? " " : std::string(rest);
  return true;
}

bool preference_extension(std::string_view name, std::string& extension) {
  std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  if (name.starts_with('.')) {
    name.remove_prefix(1);
  }
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  extension = name.substr(dot + 1);
  return true;
}

int find_preference_in(std::string_view path, std::string_view name, std::string& command) {
  std::string extension;
  if (!preference_extension(name, extension) || path.empty()) {
    return -1;
  }
  platform::Stream file = winlib::shared_fopen(path, "rb");
  if (!file.is_open()) {
    return -1;
  }
  std::string line;
  PreferenceEntry entry;
  // A line over the limit or with a zero byte is skipped whole: a command is never taken cut short.
  SettingLines lines(file.get(), static_cast<int>(PREFERENCE_LINE_LIMIT));
  while (lines.next(line)) {
    if (parse_preference_line(line, entry) && extensions_match(entry.extension, extension)) {
      command = entry.command;
      return 1;
    }
  }
  return 0;
}

int find_preference(std::string_view name, std::string& command) {
  // The full path, not the block's 80-character field, so that a long setup path works too.
  return find_preference_in(preferences_file(), name, command);
}

}  // namespace setup
