// Pieces of command lines: the commands of a list, a file name as literal text, the first word.
#include <algorithm>

#include "exec/shell_scan.h"

namespace exec {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Characters that end a word outside quotes.
bool ends_word(char c) {
  return is_blank(c) || c == '\n' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' ||
         c == '>';
}

// Characters a name may hold and still stand outside quotes as itself.
bool is_plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '/' || c == '+' || c == ',' || c == '-' || c == ':' || c == '@';
}

// Digits pass here; first_word itself checks that a name does not begin with one.
bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The name in single quotes; its "'" and "%" stand outside them ("'\''" and "'\%'").
std::string single_quoted(std::string_view name) {
  std::string out = "'";
  for (char c : name) {
    if (c == '\'') {
      out += "'\\''";
    } else if (c == '%') {
      // Inside single quotes the backslash would be literal, so the quotes close around it.
      out += "'\\%'";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

// The name inside "...": "$", "`", '"' and "\" escaped, a "%" outside the quotes.
std::string double_quoted(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '$' || c == '`' || c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '%') {
      // Inside double quotes the shell keeps a backslash before "%", so this too has to stand
      // outside them.
      out += "\"\\%\"";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// "a; b" gives "a" and " b", "a;" gives "a" and an empty piece, and an empty line gives one empty
// piece: always one more than there are separators.
std::vector<std::string> split_commands(std::string_view line) {
  std::vector<std::string> pieces;
  ShellScanner scanner;
  std::size_t start = 0;
  std::size_t length = 1;
  for (std::size_t i = 0; i < line.size(); i += length) {
    if (scanner.step(line, i, length) == ShellScanner::Role::separator) {
      pieces.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.emplace_back(line.substr(start));
  return pieces;
}

std::string quote_name(std::string_view name, Place place) {
  if (place == Place::single) {
    std::string quoted = single_quoted(name);
    // The name a'b becomes 'a'\''b' and, without its outer quotes, a'\''b. The two outer quotes
    // are there even for an empty name, so the length cannot underflow.
    return quoted.substr(1, quoted.size() - 2);  // already inside the quotes
  }
  if (place == Place::double_quote) {
    return double_quoted(name);
  }
  // Every other place is treated as unquoted. An empty name falls through to '', since writing
  // nothing would leave no word.
  if (!name.empty() && std::all_of(name.begin(), name.end(), is_plain)) {
    return std::string(name);
  }
  return single_quoted(name);
}

std::string first_word(std::string_view line) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) {
      ++i;
    }
    std::string word;
    bool quoted = false;
    // An offset into `word`, not `line`, as the two drift apart once quotes are removed. A "="
    // after any quoting does not count.
    std::size_t equals = std::string::npos;
    for (; i < line.size() && !ends_word(line[i]); ++i) {
      char c = line[i];
      // A backslash at the very end has nothing to escape and is kept as a character.
      if (c == '\\' && i + 1 < line.size()) {
        word += line[++i];
        quoted = true;
      } else if (c == '\'') {
        std::size_t close = line.find('\'', i + 1);
        close = close == std::string_view::npos ? line.size() : close;
        word += line.substr(i + 1, close - i - 1);
        // Without a closing quote the rest of the line is the word, and `i` stops on the last
        // character so that the loop's ++i ends it.
        i = std::min(close, line.size() - 1);
        quoted = true;
      } else if (c == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) {
          // Before any other character the backslash stays in the word.
          if (line[i] == '\\' && i + 1 < line.size() &&
              std::string_view("$`\"\\\n").find(line[i + 1]) != std::string_view::npos) {
            ++i;
          }
          word += line[i];
        }
        quoted = true;
      } else {
        if (c == '=' && equals == std::string::npos && !quoted) {
          equals = word.size();
        }
        word += c;
      }
    }
    // In "A=1 ls", "A=1" is passed over and "ls" returned; "=x" and "1A=2" are words themselves.
    // `equals` above 0 also makes word[0] valid.
    bool assignment =
        equals != std::string::npos && equals > 0 &&
        std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(equals), is_identifier_char) &&
        !(word[0] >= '0' && word[0] <= '9');
    // An unclosed double quote leaves `i` one past the size, hence ">=". A line of assignments
    // alone gives an empty string.
    if (!assignment || i >= line.size()) {
      return assignment ? std::string() : word;
    }
  }
}

}  // namespace exec
