// The shell's quoting followed character by character: quotes, backslashes, the three kinds of
// substitution that hold text of their own ($( ), ` ` and ${ }) and arithmetic. The command contexts
// (words, operators, reserved words) are in shell_scan_command.cpp.
//
// Where dash and bash read a construct differently, or the scan cannot follow it (backslashes that
// backquotes take away, $'...' with escapes, a here-document's body), the scan becomes uncertain and
// refuses every later placeholder.
#include "exec/shell_scan.h"

#include <algorithm>

namespace exec {
namespace {

char char_at(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Characters that backquotes take a backslash away from before the command inside is read.
bool is_backquote_escape(char c) {
  return c == '\\' || c == '`' || c == '$' || c == '"';
}

}  // namespace

ShellScanner::ShellScanner() : stack_{Frame{Kind::line}} {}

bool ShellScanner::is_command(const Frame& frame) const {
  return frame.kind == Kind::line || frame.kind == Kind::substitution || frame.kind == Kind::backquote;
}

bool ShellScanner::in_backquote() const {
  return std::any_of(stack_.begin(), stack_.end(), [](const Frame& f) { return f.kind == Kind::backquote; });
}

bool ShellScanner::in_arithmetic() const {
  return std::any_of(stack_.begin(), stack_.end(), [](const Frame& f) { return f.kind == Kind::arithmetic; });
}

bool ShellScanner::at_top() const {
  return stack_.size() == 1 && !stack_[0].command.comment;
}

bool ShellScanner::in_comment() const {
  return is_command(stack_.back()) && stack_.back().command.comment;
}

void ShellScanner::push(Kind kind) {
  Frame frame{kind};
  const Frame& outer = stack_.back();
  frame.brace_in_double =
      outer.kind == Kind::double_quote || (outer.kind == Kind::brace && outer.brace_in_double);
  stack_.push_back(std::move(frame));
}

// Leaves the innermost context; a command context's last command is judged first.
void ShellScanner::pop() {
  Frame& frame = stack_.back();
  if (is_command(frame)) {
    end_word(frame.command);
    end_command(frame.command);
    uncertain_ = uncertain_ || !frame.command.blocks.empty();
  }
  stack_.pop_back();
}

// A backquote that no backslash escapes ends the innermost backquoted command, whatever is open in it.
void ShellScanner::close_backquote() {
  while (stack_.size() > 1) {
    bool backquote = stack_.back().kind == Kind::backquote;
    pop();
    if (backquote) {
      return;
    }
  }
}

// The word that the text at the scan's position belongs to: the current word of the innermost command
// context, when only quotes lie between; a word is begun there when none is open.
ShellWord* ShellScanner::direct_word() {
  for (std::size_t i = stack_.size(); i-- > 0;) {
    Frame& frame = stack_[i];
    if (is_command(frame)) {
      if (frame.command.comment) {
        return nullptr;
      }
      if (!frame.command.in_word) {
        frame.command.in_word = true;
        frame.command.word = {};
      }
      return &frame.command.word;
    }
    if (frame.kind != Kind::single && frame.kind != Kind::double_quote) {
      return nullptr;
    }
  }
  return nullptr;
}

void ShellScanner::mark_non_literal() {
  if (ShellWord* word = direct_word()) {
    word->literal = false;
    word->plain_open = false;
  }
}

void ShellScanner::add_char(char c, bool quoted) {
  ShellWord* word = direct_word();
  if (word == nullptr) {
    return;
  }
  if (quoted) {
    word->quoted = true;
    word->plain_open = false;
  } else if (word->plain_open) {
    ++word->plain;
  }
  word->value += c;
  word->slash = word->slash || c == '/';
}

void ShellScanner::placeholder(bool after_dollar) {
  has_placeholder_ = true;
  const Frame& frame = stack_.back();
  nested_ = std::any_of(stack_.begin() + 1, stack_.end(), [](const Frame& f) {
    return f.kind != Kind::single && f.kind != Kind::double_quote;
  });
  switch (frame.kind) {
    case Kind::single:
      place_ = Place::single;
      break;
    case Kind::double_quote:
      place_ = after_dollar ? Place::refused : Place::double_quote;
      break;
    case Kind::brace:
      place_ = frame.brace == BraceState::word && !after_dollar ? Place::brace_word : Place::refused;
      if (frame.brace_assigns) {
        assigns_name_ = true;
        refused_ = refused_ || is_prompt_variable(frame.brace_name);
      }
      break;
    case Kind::ansi_c:
    case Kind::arithmetic:
      place_ = Place::refused;
      break;
    default:
      place_ = frame.command.comment ? Place::comment : after_dollar ? Place::refused : Place::word;
      break;
  }
  if (uncertain_ || in_arithmetic()) {
    place_ = Place::refused;
  }
  refused_ = refused_ || place_ == Place::refused;
  if (place_ == Place::comment) {
    return;
  }
  // The words that hold the name: its own word, and the words of the outer commands it is nested in.
  std::size_t inner = stack_.size();
  while (inner-- > 0 && !is_command(stack_[inner])) {
  }
  named_frame_ = inner;
  named_direct_ = !nested_ || std::all_of(stack_.begin() + static_cast<std::ptrdiff_t>(inner) + 1,
                                          stack_.end(), [](const Frame& f) {
                                            return f.kind == Kind::single || f.kind == Kind::double_quote;
                                          });
  for (std::size_t i = 0; i <= inner; ++i) {
    Command& command = stack_[i].command;
    if (!is_command(stack_[i])) {
      continue;
    }
    if (!command.in_word) {
      command.in_word = true;
      command.word = {};
    }
    command.word.literal = false;
    command.word.plain_open = false;
    (i == inner && named_direct_ ? command.word.name : command.word.deep) = true;
  }
}

void ShellScanner::value_has_slash() {
  if (named_direct_ && named_frame_ < stack_.size()) {
    stack_[named_frame_].command.word.slash = true;
  }
}

ShellScanner::Role ShellScanner::step(std::string_view text, std::size_t index, std::size_t& length,
                                      bool percent_is_text) {
  length = 1;
  bool after_dollar = after_dollar_;
  after_dollar_ = false;
  if (text[index] == '%' && !percent_is_text) {
    placeholder(after_dollar);
    return Role::placeholder;
  }
  switch (stack_.back().kind) {
    case Kind::single:
      return step_single(text, index, length);
    case Kind::double_quote:
      return step_double(text, index, length);
    case Kind::ansi_c:
      return step_ansi_c(text, index, length);
    case Kind::brace:
      return step_brace(text, index, length);
    case Kind::arithmetic:
      return step_arithmetic(text, index, length);
    default:
      return step_command(text, index, length);
  }
}

ShellScanner::Role ShellScanner::step_backslash(std::string_view text, std::size_t index, std::size_t& length,
                                                bool quoted) {
  char next = char_at(text, index + 1);
  if (next == '\0') {
    add_char('\\', quoted);
    return Role::text;
  }
  length = 2;
  if (in_backquote() && is_backquote_escape(next)) {
    uncertain_ = true;  // the command inside the backquotes is read without this backslash
  }
  if (next == '\n') {
    return Role::escape_pair;  // a line continued
  }
  if (quoted && std::string_view("$`\"\\").find(next) == std::string_view::npos) {
    add_char('\\', true);  // inside "..." the backslash stays before other characters
  }
  add_char(next, true);
  return Role::escape_pair;
}

// "$" and what it opens. `in_double`: inside "..." ($'...' and $"..." are no quotes there).
void ShellScanner::step_dollar(std::string_view text, std::size_t index, std::size_t& length,
                               bool in_double) {
  char next = char_at(text, index + 1);
  mark_non_literal();
  if (next == '(' && char_at(text, index + 2) == '(') {
    length = 3;
    evaluates_ = true;
    push(Kind::arithmetic);
    stack_.back().closer = ')';
  } else if (next == '(') {
    length = 2;
    push(Kind::substitution);
  } else if (next == '{') {
    length = 2;
    push(Kind::brace);
  } else if (next == '[') {
    length = 2;  // bash's old arithmetic
    evaluates_ = true;
    push(Kind::arithmetic);
    stack_.back().closer = ']';
  } else if (next == '\'' && !in_double) {
    length = 2;
    push(Kind::ansi_c);
  } else if (next == '"' && !in_double) {
    length = 2;  // bash's translated string: "..." for the scan
    push(Kind::double_quote);
  } else {
    after_dollar_ = true;
  }
}

ShellScanner::Role ShellScanner::step_single(std::string_view text, std::size_t index, std::size_t& length) {
  char c = text[index];
  if (c == '\\' && in_backquote() && is_backquote_escape(char_at(text, index + 1))) {
    length = 2;
    uncertain_ = true;
    return Role::escape_pair;
  }
  if (c == '`' && in_backquote()) {
    close_backquote();
  } else if (c == '\'') {
    stack_.pop_back();
  } else {
    add_char(c, true);
  }
  return Role::text;
}

ShellScanner::Role ShellScanner::step_double(std::string_view text, std::size_t index, std::size_t& length) {
  char c = text[index];
  if (c == '\\') {
    return step_backslash(text, index, length, true);
  }
  if (c == '"') {
    stack_.pop_back();
  } else if (c == '`') {
    if (in_backquote()) {
      close_backquote();
    } else {
      mark_non_literal();
      push(Kind::backquote);
    }
  } else if (c == '$') {
    step_dollar(text, index, length, true);
  } else {
    add_char(c, true);
  }
  return Role::text;
}

// $'...' (bash): dash reads "$" and '...'; both end at the same quote unless a backslash is inside.
ShellScanner::Role ShellScanner::step_ansi_c(std::string_view text, std::size_t index, std::size_t& length) {
  char c = text[index];
  if (c == '\\' && char_at(text, index + 1) != '\0') {
    length = 2;
    uncertain_ = true;
    return Role::escape_pair;
  }
  if (c == '`' && in_backquote()) {
    close_backquote();
  } else if (c == '\'') {
    stack_.pop_back();
  }
  return Role::text;
}

// The parameter of ${ }, then its operator; true when the character was taken. Only the operators that
// use their word as a value or a pattern let a name stand in the word.
bool ShellScanner::step_brace_name(char c, char next, std::size_t& length) {
  Frame& frame = stack_.back();
  if (frame.brace == BraceState::start) {
    if (c == '!') {
      evaluates_ = true;  // indirection: a variable's value names the parameter
      frame.brace = BraceState::other;
      return true;
    }
    if (is_name_start(c) || is_digit(c) || std::string_view("@*#?-$0").find(c) != std::string_view::npos) {
      frame.brace_name = c;
      frame.brace = c == '#' && next != '}' ? BraceState::other : BraceState::name;  // ${#x}: a length
      return true;
    }
    frame.brace = BraceState::other;
    return false;
  }
  char first = frame.brace_name[0];
  if ((is_name_start(first) && (is_name_start(c) || is_digit(c))) || (is_digit(first) && is_digit(c))) {
    frame.brace_name += c;
    return true;
  }
  if (c == '}') {
    return false;
  }
  bool colon = c == ':' && std::string_view("-=+?").find(next) != std::string_view::npos && next != '\0';
  char op = colon ? next : c;
  if (std::string_view("-=+?#").find(op) != std::string_view::npos) {
    length = colon || (op == '#' && next == '#') ? 2 : 1;
    frame.brace = BraceState::word;
    frame.brace_assigns = op == '=';
    return true;
  }
  if (c == '[' || c == ':' || c == '@') {
    evaluates_ = true;  // a subscript, an offset or a transformation (bash)
  }
  frame.brace = BraceState::other;
  return false;
}

// ${ }: the first "}" that no quote or backslash hides ends it (braces inside do not nest).
ShellScanner::Role ShellScanner::step_brace(std::string_view text, std::size_t index, std::size_t& length) {
  Frame& frame = stack_.back();
  char c = text[index];
  if ((frame.brace == BraceState::start || frame.brace == BraceState::name) &&
      step_brace_name(c, char_at(text, index + 1), length)) {
    return Role::text;
  }
  if (c == '}') {
    stack_.pop_back();
    return Role::text;
  }
  return step_in_word(text, index, length);
}

// $(( )), (( )) and $[ ]: parentheses or brackets nest, the closer at depth 0 ends it.
ShellScanner::Role ShellScanner::step_arithmetic(std::string_view text, std::size_t index,
                                                 std::size_t& length) {
  Frame& frame = stack_.back();
  char c = text[index];
  if (c == (frame.closer == ')' ? '(' : '[')) {
    ++frame.depth;
    return Role::text;
  }
  if (c != frame.closer) {
    return step_in_word(text, index, length);
  }
  if (frame.depth > 0) {
    --frame.depth;
  } else if (frame.closer == ']' || char_at(text, index + 1) == ')') {
    length = frame.closer == ']' ? 1 : 2;
    stack_.pop_back();
  } else {
    uncertain_ = true;  // "$((a) )": bash may take it for a command substitution
    stack_.pop_back();
  }
  return Role::text;
}

// Quotes, backslashes and substitutions inside ${ } and arithmetic.
ShellScanner::Role ShellScanner::step_in_word(std::string_view text, std::size_t index, std::size_t& length) {
  const Frame& frame = stack_.back();
  bool in_double = frame.kind == Kind::brace && frame.brace_in_double;
  switch (text[index]) {
    case '\\':
      return step_backslash(text, index, length, in_double);
    case '\'':
      if (in_double) {
        uncertain_ = true;  // in "${X-'...'}" dash takes the quote as a character, bash as a quote
      } else {
        push(Kind::single);
      }
      break;
    case '"':
      push(Kind::double_quote);
      break;
    case '`':
      if (in_backquote()) {
        close_backquote();
      } else {
        push(Kind::backquote);
      }
      break;
    case '$':
      step_dollar(text, index, length, in_double);
      break;
    default:
      break;
  }
  return Role::text;
}

void ShellScanner::judge(const CommandVerdict& verdict) {
  refused_ = refused_ || verdict.refuse;
  evaluates_ = evaluates_ || verdict.evaluates;
  assigns_name_ = assigns_name_ || verdict.assigns_name;
  reads_input_ = reads_input_ || verdict.reads_input;
}

void ShellScanner::finish() {
  bool open = stack_.size() > 1;
  while (stack_.size() > 1) {
    pop();
  }
  Command& command = stack_[0].command;
  end_word(command);
  end_command(command);
  open = open || !command.blocks.empty();
  // An unterminated line, a variable that holds a name and reaches code, or a shell that reads code
  // from a pipe in the same line: the scan cannot tell where the name ends up.
  if (has_placeholder_ && (open || reads_input_)) {
    refused_ = true;
  }
  if (assigns_name_ && evaluates_) {
    refused_ = true;
  }
}

}  // namespace exec
