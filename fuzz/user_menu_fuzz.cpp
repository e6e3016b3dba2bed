// Fuzzes the user menu's definition reader: for any file it ends, keeps within its limits (24 entries,
// a 39-character title, lines of at most 199 characters), and every command it takes is one whole
// line of the file, never a piece of a longer one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/terminal/utf8.h"
#include "setup/user_menu_file.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Every line of the text without its line end and a CR before it, leading blanks and tabs removed.
std::set<std::string> whole_lines(std::string_view text) {
  std::set<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    std::size_t start = line.find_first_not_of(" \t");
    lines.emplace(start == std::string_view::npos ? std::string_view() : line.substr(start));
    if (end == std::string_view::npos) {
      break;
    }
    at = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  if (file == nullptr) {
    return 0;
  }
  setup::UserMenuDefinition menu = setup::read_user_menu(file);
  std::fclose(file);
  check(menu.entries.size() <= setup::USER_MENU_ENTRIES);
  check(platform::utf8_length(menu.title) <= setup::USER_MENU_TITLE_LIMIT);
  std::set<std::string> lines = whole_lines(text);
  for (const setup::UserEntry& entry : menu.entries) {
    check(entry.text.find('\n') == std::string::npos);
    check(platform::utf8_length(entry.text) <= setup::USER_MENU_LINE_LIMIT);
    if (entry.has_command) {
      check(platform::utf8_length(entry.command) <= setup::USER_MENU_LINE_LIMIT);
      check(lines.count(entry.command) == 1);
    }
  }
  return 0;
}
