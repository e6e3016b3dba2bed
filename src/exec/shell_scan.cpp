// The shell's quoting, followed character by character, and the quoting of inserted file names.
//
// The scanner knows the quotes, backslashes, comments and the three kinds of substitution that can
// hold text of their own ($( ), ` ` and ${ }). Inside backquotes the first backquote that no
// backslash escapes ends the command, also inside quotes, as dash reads it.
#include "exec/shell_scan.h"

#include <algorithm>

namespace exec {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Characters after which a "#" starts a comment.
bool ends_word(char c) {
  return is_blank(c) || c == '\n' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' ||
         c == '>';
}

// Characters a name may hold and still stand outside quotes as itself.
bool is_plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '/' || c == '+' || c == ',' || c == '-' || c == ':' || c == '@';
}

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
      out += "'\\%'";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string double_quoted(std::string_view name, bool in_brace) {
  std::string out;
  for (char c : name) {
    if (c == '$' || c == '`' || c == '"' || c == '\\' || (in_brace && c == '}')) {
      out += '\\';
      out += c;
    } else if (c == '%' && !in_brace) {
      out += "\"\\%\"";
    } else {
      out += c;
    }
  }
  return out;
}

// One level of backquotes takes away one level of backslashes before "\", "`" and "$".
std::string backquote_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '`' || c == '$') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

}  // namespace

ShellScanner::ShellScanner() : stack_{{Quoting::bare, 0, false}} {}

int ShellScanner::backquote_levels() const {
  return static_cast<int>(std::count_if(stack_.begin(), stack_.end(),
                                        [](const Frame& f) { return f.quoting == Quoting::backquote; }));
}

bool ShellScanner::inside_brace() const {
  return std::any_of(stack_.begin(), stack_.end(),
                     [](const Frame& f) { return f.quoting == Quoting::brace; });
}

void ShellScanner::pop_backquote() {
  while (stack_.size() > 1) {
    Quoting popped = stack_.back().quoting;
    stack_.pop_back();
    if (popped == Quoting::backquote) {
      return;
    }
  }
}

ShellScanner::Role ShellScanner::step(std::string_view text, std::size_t index, std::size_t& length) {
  length = 1;
  char c = text[index];
  bool has_next = index + 1 < text.size();
  Quoting quoting = innermost();
  if (quoting == Quoting::single || quoting == Quoting::ansi_c) {
    bool layered = backquote_levels() > 0;
    if (c == '\\' && has_next &&
        (quoting == Quoting::ansi_c ||
         (layered && std::string_view("\\`$").find(text[index + 1]) != std::string_view::npos))) {
      length = 2;
      return Role::escape_pair;
    }
    if (c == '`' && layered) {
      pop_backquote();
    } else if (c == '\'') {
      stack_.pop_back();
    } else if (c == '%') {
      return Role::placeholder;
    }
    return Role::text;
  }
  if (quoting == Quoting::double_quote) {
    return step_double(text, index, length);
  }
  return step_word(text, index, length);
}

ShellScanner::Role ShellScanner::step_double(std::string_view text, std::size_t index, std::size_t& length) {
  char c = text[index];
  char next = index + 1 < text.size() ? text[index + 1] : '\0';
  if (c == '\\' && next != '\0') {
    length = 2;
    return Role::escape_pair;
  }
  if (c == '"') {
    stack_.pop_back();
  } else if (c == '`') {
    if (backquote_levels() > 0) {
      pop_backquote();
    } else {
      stack_.push_back({Quoting::backquote, 0, false});
    }
  } else if (c == '$' && (next == '(' || next == '{')) {
    stack_.push_back({next == '(' ? Quoting::paren : Quoting::brace, 0, false});
    length = 2;
  } else if (c == '%') {
    return Role::placeholder;
  }
  return Role::text;
}

// A comment runs to the line's end, or to the backquote that ends the command it is in.
ShellScanner::Role ShellScanner::step_comment(char c) {
  if (c == '\n') {
    stack_.back().comment = false;
  } else if (c == '`' && backquote_levels() > 0) {
    pop_backquote();
  }
  return c == '%' ? Role::placeholder : Role::text;
}

// Quotes and substitutions that open (or, for a backquote, close) a context; `length` is 2 for the
// two-character openers. False when `c` opens nothing.
bool ShellScanner::open_context(char c, char next, std::size_t& length) {
  if (c == '`') {
    if (backquote_levels() > 0) {
      pop_backquote();
    } else {
      stack_.push_back({Quoting::backquote, 0, false});
    }
    return true;
  }
  if (c == '\'' || c == '"') {
    stack_.push_back({c == '\'' ? Quoting::single : Quoting::double_quote, 0, false});
    return true;
  }
  if (c != '$' || std::string_view("'\"({").find(next) == std::string_view::npos || next == '\0') {
    return false;
  }
  Quoting opened = next == '\''  ? Quoting::ansi_c
                   : next == '"' ? Quoting::double_quote
                   : next == '(' ? Quoting::paren
                                 : Quoting::brace;
  stack_.push_back({opened, 0, false});
  length = 2;
  return true;
}

// Parentheses inside $( ) and braces inside ${ } nest; the matching closer ends the frame.
void ShellScanner::count_nesting(char c) {
  Frame& frame = stack_.back();
  char opener = frame.quoting == Quoting::paren ? '(' : frame.quoting == Quoting::brace ? '{' : '\0';
  char closer = frame.quoting == Quoting::paren ? ')' : frame.quoting == Quoting::brace ? '}' : '\0';
  if (opener == '\0') {
    return;
  }
  if (c == opener) {
    ++frame.depth;
  } else if (c == closer && frame.depth == 0) {
    stack_.pop_back();
  } else if (c == closer) {
    --frame.depth;
  }
}

ShellScanner::Role ShellScanner::step_word(std::string_view text, std::size_t index, std::size_t& length) {
  char c = text[index];
  char next = index + 1 < text.size() ? text[index + 1] : '\0';
  if (stack_.back().comment) {
    return step_comment(c);
  }
  if (c == '\\' && next != '\0') {
    length = 2;
    return Role::escape_pair;
  }
  if (open_context(c, next, length)) {
    return Role::text;
  }
  count_nesting(c);
  if (c == ';' && at_top()) {
    return Role::separator;
  }
  bool word_start = index == 0 || ends_word(text[index - 1]) || text[index - 1] == '`' ||
                    (text[index - 1] == '(' && index >= 2 && text[index - 2] == '$');
  if (c == '#' && word_start) {
    stack_.back().comment = true;
  }
  return c == '%' ? Role::placeholder : Role::text;
}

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

std::string quote_name(std::string_view name, const ShellScanner& scanner, bool after_dollar) {
  Quoting quoting = scanner.innermost();
  std::string out;
  if (scanner.in_comment()) {
    out = name;
    std::replace(out.begin(), out.end(), '\n', ' ');  // a line feed would end the comment
  } else if (quoting == Quoting::single) {
    out = single_quoted(name);
    out = out.substr(1, out.size() - 2);  // already inside the quotes
  } else if (quoting == Quoting::ansi_c) {
    out = "'" + single_quoted(name) + "$'";
  } else if (quoting == Quoting::double_quote) {
    out = double_quoted(name, scanner.inside_brace());
  } else if (!name.empty() && !after_dollar && std::all_of(name.begin(), name.end(), is_plain)) {
    out = name;
  } else {
    out = (after_dollar ? "\"\"" : "") + single_quoted(name);
  }
  for (int level = scanner.backquote_levels(); level > 0; --level) {
    out = backquote_escaped(out);
  }
  return out;
}

std::string first_word(std::string_view line) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) {
      ++i;
    }
    std::string word;
    bool quoted = false;
    std::size_t equals = std::string::npos;
    for (; i < line.size() && !ends_word(line[i]); ++i) {
      char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        word += line[++i];
        quoted = true;
      } else if (c == '\'') {
        std::size_t close = line.find('\'', i + 1);
        close = close == std::string_view::npos ? line.size() : close;
        word += line.substr(i + 1, close - i - 1);
        i = std::min(close, line.size() - 1);
        quoted = true;
      } else if (c == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) {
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
    bool assignment =
        equals != std::string::npos && equals > 0 &&
        std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(equals), is_identifier_char) &&
        !(word[0] >= '0' && word[0] <= '9');
    if (!assignment || i >= line.size()) {
      return assignment ? std::string() : word;
    }
  }
}

}  // namespace exec
