// The reader of the user menu's definition file.
#include "setup/user_menu_file.h"

#include <climits>
#include <cstddef>

#include "platform/terminal/utf8.h"
#include "setup/setting_lines.h"
#include "winlib/shown_name.h"
#include "winlib/text_utils.h"

namespace setup {
namespace {

// Turns the lines of a menu definition into a UserMenuDefinition, keeping messages for damaged
// lines while reading goes on. read_user_menu takes lines from SettingLines and hands the content
// lines to a Reader, which chooses by line_type whether to set the title, open an entry, apply a
// setting or store a command. Commands and entry settings go to the entry opened last, so line
// order matters for them; the title and menu settings work anywhere. at_line must run before line,
// because error records the number it set.
enum class Applies : std::uint8_t { menu, entry };

// `applies` tells which member pointer is set; setting_line uses that one without a null check, so
// the two must agree in every row.
struct SettingKey {
  const char* name;
  Applies applies;
  int UserMenuDefinition::*menu_field;
  int UserEntry::*entry_field;
};

// Names must be upper case: setting_line folds the file's key to upper case and compares it
// exactly.
constexpr SettingKey SETTING_KEYS[] = {
    {"XPOS", Applies::menu, &UserMenuDefinition::xpos, nullptr},
    {"YPOS", Applies::menu, &UserMenuDefinition::ypos, nullptr},
    {"XWIDTH", Applies::menu, &UserMenuDefinition::xwidth, nullptr},
    {"SWAP", Applies::entry, nullptr, &UserEntry::swap},
    {"WINDOW", Applies::entry, nullptr, &UserEntry::window},
    {"CURSOR", Applies::entry, nullptr, &UserEntry::cursor},
    {"WINXPOS", Applies::entry, nullptr, &UserEntry::window_col},
    {"WINYPOS", Applies::entry, nullptr, &UserEntry::window_row},
    {"WINXWIDTH", Applies::entry, nullptr, &UserEntry::window_width},
    {"WINYWIDTH", Applies::entry, nullptr, &UserEntry::window_height},
    {"WAIT", Applies::entry, nullptr, &UserEntry::wait},
    {"PARAMETER", Applies::entry, nullptr, &UserEntry::parameter},
};

std::string formatted(const char* format, const std::string& text) {
  // The first pass only measures; the second writes, with one byte more for the terminator.
  // DEFINITION_ERROR with "NOPE" measures 18 + 4 = 22 characters.
  int size = std::snprintf(nullptr, 0, format, text.c_str());
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, text.c_str());
  return out;
}

std::string after_blanks(const std::string& text, std::size_t from) {
  std::size_t start = text.find_first_not_of(" \t", from);
  // The npos check also covers a `from` at the end of the text, so a bare "E>" gives an empty
  // text.
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The first `limit` characters of `text`.
std::string first_characters(const std::string& text, std::size_t limit) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < limit; ++count) {
    // Steps by whole characters, so the cut does not split one; 39 characters may take more than
    // 39 bytes.
    at += platform::utf8_decode(text, at).length;
  }
  return text.substr(0, at);
}

std::string upper(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change and the length stays the same, so offsets found in the original
    // line still fit the folded copy.
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return text;
}

// The type of a definition line: 'P', 'E' or 'D' when it starts (after blanks) with that letter, in
// either case, and ">"; 0 for a command line. So a command may use ">" for redirection.
char line_type(const std::string& line, std::size_t& after) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || start + 1 >= line.size() || line[start + 1] != '>') {
    return 0;
  }
  // Clearing bit 0x20 folds the case: 'e' (0x65) becomes 'E' (0x45).
  char letter = static_cast<char>(line[start] & ~0x20);
  if (letter != 'P' && letter != 'E' && letter != 'D') {
    return 0;
  }
  after = start + 2;
  return letter;
}

class Reader {
 public:
  explicit Reader(UserMenuDefinition& menu) : menu_(menu) {}

  void line(const std::string& text) {
    std::size_t after = 0;
    switch (line_type(text, after)) {
      case 'P':
        menu_.title = first_characters(after_blanks(text, after), USER_MENU_TITLE_LIMIT);
        break;
      case 'E':
        entry_line(text, after);
        break;
      case 'D':
        setting_line(text, after);
        break;
      default:
        // A command before the first entry, or after a refused one, is dropped without a message.
        if (current_ != nullptr) {
          current_->command = after_blanks(text, 0);
          current_->has_command = true;
        }
        break;
    }
  }

  // The line being read, counted from 1 over every line of the file.
  void at_line(int number) { line_number_ = number; }

  void error(const char* format, const std::string& text) { error_at(line_number_, format, text); }
  void error_at(int number, const char* format, const std::string& text) {
    // The text goes in as an argument, not as the format, so a "%" in a line is printed as it is.
    menu_.errors.push_back(formatted(format, winlib::shown_name(text)));
    // Tested before the count goes up, so only the first report sets the line number.
    if (menu_.damaged_lines == 0) {
      menu_.first_error_line = number;
    }
    ++menu_.damaged_lines;
  }

 private:
  void entry_line(const std::string& text, std::size_t after) {
    if (static_cast<int>(menu_.entries.size()) >= USER_MENU_ENTRIES) {
      error(DEFINITIONFILE_ERROR, text);
      current_ = nullptr;  // the lines of an entry without room belong to nothing
      return;
    }
    menu_.entries.emplace_back();
    current_ = &menu_.entries.back();
    current_->text = after_blanks(text, after);
  }

  void setting_line(const std::string& text, std::size_t after) {
    // The folded copy serves the matching; `text` stays as written for the message about a missing
    // "=".
    std::string line = upper(text);
    std::size_t equals = line.find('=', after);
    if (equals == std::string::npos) {
      error(DEFINITIONFILE_ERROR, text);
      return;
    }
    // Blanks on both sides of the key go: "d> wait = 1" gives " WAIT ", then "WAIT ", then "WAIT".
    std::string key = after_blanks(line.substr(after, equals - after), 0);
    key = key.substr(0, key.find_first_of(" \t"));
    if (platform::utf8_length(key) > static_cast<std::size_t>(USER_MENU_KEY_LIMIT)) {
      error(DEFINITION_ERROR, first_characters(key, USER_MENU_KEY_LIMIT));
      return;
    }
    int value = setting_value(line.substr(equals + 1));
    for (const SettingKey& setting : SETTING_KEYS) {
      if (key == setting.name) {
        if (setting.applies == Applies::menu) {
          menu_.*setting.menu_field = value;
        } else if (current_ != nullptr) {
          current_->*setting.entry_field = value;
        }
        // Also reached by an entry setting with no entry open, which is thus ignored and not
        // reported as an unknown key.
        return;
      }
    }
    error(DEFINITION_ERROR, key);
  }

  UserMenuDefinition& menu_;
  UserEntry* current_ = nullptr;
  int line_number_ = 0;
};

}  // namespace

int setting_value(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) {
    return 0;
  }
  bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') {
    ++at;
  }
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // Clamping at every digit keeps the next step small: INT_MAX * 10 + 9 fits a long long. The
    // lowest result is therefore -INT_MAX, not INT_MIN.
    if (value > INT_MAX) {
      value = INT_MAX;  // a huge number stays huge; later checks clamp it
    }
  }
  return static_cast<int>(negative ? -value : value);
}

UserMenuDefinition read_user_menu(std::FILE* file) {
  UserMenuDefinition menu;
  menu.entries.reserve(USER_MENU_ENTRIES);  // entries never move: the reader keeps a pointer
  Reader reader(menu);
  SettingLines lines(file, USER_MENU_LINE_LIMIT);
  std::string line;
  auto skipped = [&] {
    // Lines skipped whole count one by one; the message shows the last of them.
    for (int i = 0; i < lines.skipped(); ++i) {
      reader.error_at(lines.first_skipped_line() + i, DEFINITIONFILE_ERROR, lines.skipped_start() + " ...");
    }
  };
  while (lines.next(line)) {
    // Runs before the new line is handled, so the messages stay in file order.
    skipped();
    reader.at_line(lines.line_number());
    if (winlib::is_content_line(line.data()) != 0) {
      // The Reader gets a fresh string that ends at the first null byte in the buffer.
      reader.line(line.c_str());
    }
  }
  // Lines skipped at the end of the file have no later line to report them, so they are collected
  // here.
  skipped();
  return menu;
}

std::string damaged_lines_message(const UserMenuDefinition& menu) {
  if (menu.damaged_lines == 0 || menu.errors.empty()) {
    return {};
  }
  std::string text = menu.errors.front() + "\n(line " + std::to_string(menu.first_error_line);
  if (menu.damaged_lines > 1) {
    text += ", " + std::to_string(menu.damaged_lines) + " damaged lines in all";
  }
  return text + ")";
}

}  // namespace setup
