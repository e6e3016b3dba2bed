// The words of one simple command as the scanner of a command line collects them, and the judgement of
// a command whose words may hold file names: which commands read an argument again as code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exec {

// One word of a command.
struct ShellWord {
  std::string value;       // its characters after quote removal, while it is literal
  std::size_t plain = 0;   // how many of the leading characters stood outside quotes and escapes
  bool plain_open = true;  // no quote, escape or expansion yet
  bool literal = true;     // no expansion in it: `value` is what the command gets
  bool quoted = false;     // a quote or backslash in it (a quoted word is never a reserved word)
  bool name = false;       // a file name stands in it, outside any substitution
  bool deep = false;       // a file name stands in a substitution in it ($( ), ` `, ${ })
  bool slash = false;      // a "/" in it, written or in a file name put into it

  // The word as a reserved word or operator would be written: its value when unquoted and literal.
  [[nodiscard]] std::string_view bare() const {
    return literal && !quoted ? std::string_view(value) : std::string_view();
  }
  // True when a file name stands in it at any depth.
  [[nodiscard]] bool has_name() const { return name || deep; }
};

// What one command means for the file names in the line.
struct CommandVerdict {
  bool refuse = false;        // a file name in it would be read again as code
  bool evaluates = false;     // it reads a text as code (eval, arithmetic, sh -c ...): a variable that
                              // holds a name must not reach it
  bool assigns_name = false;  // it puts a file name into a variable
  bool reads_input = false;   // a shell that reads its commands from the standard input (from a pipe,
                              // the scanner knows)
};

// True for the variables whose value bash expands again for a prompt or a trace (PS4 with set -x).
[[nodiscard]] bool is_prompt_variable(std::string_view name);

// Judges a simple command: its assignments, its command word and its arguments.
[[nodiscard]] CommandVerdict judge_command(const std::vector<ShellWord>& words);

// Judges the words between "[[" and "]]" (bash): an arithmetic comparison or "-v" evaluates its
// operands.
[[nodiscard]] CommandVerdict judge_condition(const std::vector<ShellWord>& words);

}  // namespace exec
