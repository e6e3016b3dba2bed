// The commands that read a text again as code. A file name is passed to the shell as a value, so it is
// safe wherever the shell only uses the value; these are the places where the value itself would be
// parsed or evaluated: the builtins that evaluate their arguments or take variable names (bash
// evaluates subscripts there), "[[" and "test" with the operators that evaluate, the code word of
// "sh -c", a shell that reads its commands from a pipe, and variables that hold a name and reach one
// of them. The lists are small on purpose: a command not named here gets the name as an argument.
#include "exec/shell_command.h"

#include <algorithm>
#include <array>

namespace exec {
namespace {

// Builtins that evaluate their arguments, or treat them as variable names with subscripts.
constexpr std::array<std::string_view, 18> EVALUATING_BUILTINS = {
    "eval",  "let",  "trap",    "alias",     "declare", "typeset", "local",    "export", "readonly",
    "unset", "read", "mapfile", "readarray", "getopts", "compgen", "complete", "fc",     "bind"};

// Words that run the word after them (and its options) as the command.
constexpr std::array<std::string_view, 4> COMMAND_PREFIXES = {"command", "builtin", "exec", "nohup"};

// Shells: "-c" makes their next operand code, no operand makes them read code from the input.
constexpr std::array<std::string_view, 10> SHELLS = {"sh",   "bash", "dash", "ksh",  "ksh93",
                                                     "mksh", "zsh",  "ash",  "yash", "posh"};

// Programs that run the program named after them with their own input.
constexpr std::array<std::string_view, 10> RUNNERS = {"sudo",  "doas",   "env",     "nice",   "ionice",
                                                      "nohup", "setsid", "timeout", "stdbuf", "chroot"};

// Programs whose "-c" option takes a command line for a shell.
constexpr std::array<std::string_view, 2> SHELL_RUNNERS = {"su", "runuser"};

// Variables whose value bash expands again when it prints a prompt or a trace.
constexpr std::array<std::string_view, 6> PROMPT_VARIABLES = {"PS0", "PS1", "PS2",
                                                              "PS3", "PS4", "PROMPT_COMMAND"};

// Operators of "[[" and "test" that evaluate an operand.
constexpr std::array<std::string_view, 8> EVALUATING_OPERATORS = {"-eq", "-ne", "-lt", "-le",
                                                                  "-gt", "-ge", "-v",  "-R"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view word) {
  return !word.empty() && std::find(list.begin(), list.end(), word) != list.end();
}

bool is_identifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) {
    return false;
  }
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The program a literal word names: the part after its last "/"; empty for a word with expansions.
std::string_view program_name(const ShellWord& word) {
  if (!word.literal) {
    return {};
  }
  std::string_view value = word.value;
  std::size_t slash = value.rfind('/');
  return slash == std::string_view::npos ? value : value.substr(slash + 1);
}

std::string_view literal(const ShellWord& word) {
  return word.literal ? std::string_view(word.value) : std::string_view();
}

// The variable an assignment word assigns ("X" of "X=1", "A[i]" of "A[i]=1"), or empty.
std::string_view assigned_variable(const ShellWord& word) {
  std::size_t equals = word.value.find('=');
  if (equals == std::string::npos || equals == 0 || equals >= word.plain) {
    return {};
  }
  std::string_view name = std::string_view(word.value).substr(0, equals);
  if (name.ends_with('+')) {
    name.remove_suffix(1);
  }
  std::size_t bracket = name.find('[');
  bool valid = bracket == std::string_view::npos
                   ? is_identifier(name)
                   : is_identifier(name.substr(0, bracket)) && name.ends_with(']');
  return valid ? name : std::string_view();
}

void judge_assignment(const ShellWord& word, std::string_view variable, CommandVerdict& verdict) {
  if (variable.find('[') != std::string_view::npos) {
    verdict.evaluates = true;  // the subscript is arithmetic
    verdict.refuse = verdict.refuse || word.has_name();
  } else if (word.has_name()) {
    verdict.refuse = verdict.refuse || listed(PROMPT_VARIABLES, variable);
    verdict.assigns_name = true;
  }
}

bool any_name(const std::vector<ShellWord>& words, std::size_t from) {
  return std::any_of(words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())), words.end(),
                     [](const ShellWord& w) { return w.has_name(); });
}

bool has_operator(const std::vector<ShellWord>& words, std::size_t from) {
  return std::any_of(words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())), words.end(),
                     [](const ShellWord& w) { return listed(EVALUATING_OPERATORS, literal(w)); });
}

// A shell at `at`: its options, then the code operand of "-c" or, without operands, its input.
// `runs_input`: the shell's input is the command's input (it is the command, or a runner runs it).
void judge_shell(const std::vector<ShellWord>& words, std::size_t at, bool runs_input,
                 CommandVerdict& verdict) {
  bool code_option = false;
  bool input_option = false;
  std::size_t operand = at + 1;
  for (; operand < words.size(); ++operand) {
    std::string_view option = literal(words[operand]);
    if (option == "--") {
      ++operand;
      break;
    }
    if (option.size() < 2 || (option[0] != '-' && option[0] != '+')) {
      break;
    }
    if (option[0] == '-' && option[1] != '-') {
      code_option = code_option || option.find('c') != std::string_view::npos;
      input_option = input_option || option.find('s') != std::string_view::npos;
    }
    if (option.substr(1) == "o" || option.substr(1) == "O") {
      ++operand;  // the option's argument
    }
  }
  if (code_option) {
    verdict.evaluates = true;
    verdict.refuse = verdict.refuse || (operand < words.size() && words[operand].has_name());
  } else if (runs_input && (operand >= words.size() || input_option)) {
    verdict.reads_input = true;
  }
}

// su and runuser: the word after "-c" is a command line.
void judge_shell_runner(const std::vector<ShellWord>& words, std::size_t at, CommandVerdict& verdict) {
  for (std::size_t i = at + 1; i < words.size(); ++i) {
    std::string_view option = literal(words[i]);
    if (option == "-c" || option == "--command") {
      verdict.evaluates = true;
      verdict.refuse = verdict.refuse || (i + 1 < words.size() && words[i + 1].has_name());
    } else if (option.starts_with("--command=")) {
      verdict.evaluates = true;
      verdict.refuse = verdict.refuse || words[i].has_name();
    }
  }
}

}  // namespace

bool is_prompt_variable(std::string_view name) {
  return listed(PROMPT_VARIABLES, name);
}

CommandVerdict judge_command(const std::vector<ShellWord>& words) {
  CommandVerdict verdict;
  std::size_t at = 0;
  for (; at < words.size(); ++at) {
    std::string_view variable = assigned_variable(words[at]);
    if (variable.empty()) {
      break;
    }
    judge_assignment(words[at], variable, verdict);
  }
  while (at < words.size() && listed(COMMAND_PREFIXES, literal(words[at]))) {
    for (++at; at < words.size() && literal(words[at]).starts_with('-'); ++at) {
    }
  }
  if (at >= words.size()) {
    return verdict;
  }
  const ShellWord& command = words[at];
  // A name as the command word runs only as a path: "eval" or "let" must not be found as builtins.
  verdict.refuse = verdict.refuse || command.deep || (command.name && !command.slash);
  std::string_view program = program_name(command);
  bool evaluating =
      listed(EVALUATING_BUILTINS, program) ||
      (program == "printf" && at + 1 < words.size() && literal(words[at + 1]).starts_with("-v")) ||
      ((program == "test" || program == "[") && has_operator(words, at + 1));
  if (evaluating) {
    verdict.evaluates = true;
    verdict.refuse = verdict.refuse || any_name(words, at + 1);
  }
  bool runner = listed(RUNNERS, program);
  for (std::size_t i = at; i < words.size(); ++i) {
    if (listed(SHELLS, program_name(words[i]))) {
      judge_shell(words, i, i == at || runner, verdict);
    } else if (listed(SHELL_RUNNERS, program_name(words[i]))) {
      judge_shell_runner(words, i, verdict);
    }
  }
  return verdict;
}

CommandVerdict judge_condition(const std::vector<ShellWord>& words) {
  CommandVerdict verdict;
  if (has_operator(words, 0)) {
    verdict.evaluates = true;
    verdict.refuse = any_name(words, 0);
  }
  return verdict;
}

}  // namespace exec
