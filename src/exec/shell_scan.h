// Reading a command line the way the shell will: which quoting holds at each character, where one
// command of a list ends, the first word, and quoting a file name so that it stays one literal word
// wherever it is put.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exec {

// The quoting contexts the scanner knows, innermost last.
enum class Quoting {
  bare,          // outside quotes (the line, or the inside of $( ... ))
  single,        // '...'
  double_quote,  // "..."
  ansi_c,        // $'...' (bash); the quote closes at a ' that no backslash escapes
  backquote,     // `...`: a command whose text loses one level of backslashes first
  brace,         // ${ ... }
  paren,         // $( ... )
};

// Follows the quoting of a command line character by character.
class ShellScanner {
 public:
  ShellScanner();

  // What the character at `text[index]` is for the shell.
  enum class Role {
    text,         // an ordinary character, copied as it is
    escape_pair,  // a backslash and the character after it (two characters), copied as they are
    separator,    // an unquoted ";" outside any command substitution: ends a command of the list
    placeholder,  // an unquoted or quoted "%" that a file name replaces
  };

  // Classifies `text[index]` and moves the quoting on past it; `length` is 2 for an escape pair,
  // 1 otherwise (the caller advances by it). A "%" is a placeholder in every context but an escape.
  Role step(std::string_view text, std::size_t index, std::size_t& length);

  // The innermost context, and how many backquote levels enclose it.
  [[nodiscard]] Quoting innermost() const { return stack_.back().quoting; }
  [[nodiscard]] int backquote_levels() const;
  [[nodiscard]] bool inside_brace() const;
  // True at the outermost level: bare, outside every substitution and quote.
  [[nodiscard]] bool at_top() const { return stack_.size() == 1; }
  // True inside a comment ("#" at the start of a word, up to the line's end).
  [[nodiscard]] bool in_comment() const { return stack_.back().comment; }

 private:
  struct Frame {
    Quoting quoting;
    int depth;     // nested parentheses or braces of a paren or brace frame
    bool comment;  // a "#" began a comment that runs to the line's end
  };
  Role step_word(std::string_view text, std::size_t index, std::size_t& length);
  Role step_comment(char c);
  bool open_context(char c, char next, std::size_t& length);
  void count_nesting(char c);
  Role step_double(std::string_view text, std::size_t index, std::size_t& length);
  void pop_backquote();

  std::vector<Frame> stack_;
};

// The commands of a list: the pieces between the separators ";" (not inside quotes, not after a
// backslash, not inside a command substitution). Pieces keep their blanks; empty pieces are kept.
[[nodiscard]] std::vector<std::string> split_commands(std::string_view line);

// `name` quoted for the context the scanner is in, so that the shell reads it as exactly these bytes
// and none of it is expanded: a name of plain characters stays as it is outside quotes, others are put
// into single quotes. A "%" of the name is written as "\%" outside any quote, so that a second
// expansion of the line leaves it alone. `after_dollar`: the character before is a "$".
[[nodiscard]] std::string quote_name(std::string_view name, const ShellScanner& scanner, bool after_dollar);

// The first word of a command line as the shell reads it, quotes and backslashes removed; words of
// the form NAME=VALUE before it (assignments) are passed over.
[[nodiscard]] std::string first_word(std::string_view line);

}  // namespace exec
