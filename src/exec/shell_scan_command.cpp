// The command contexts of the scan (the line, $( ) and ` `): words and comments, operators and
// redirections, reserved words and the compound commands they open (so that a ";" inside one does not
// end a command of the list), and the judgement of each simple command.
#include <algorithm>

#include "exec/shell_scan.h"

namespace exec {
namespace {

// Gives '\0' past the end, so looking one or two characters ahead needs no bounds test: NUL equals
// none of the operators compared with it.
char char_at(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

// The empty text is ruled out by hand, since all_of is true for an empty range.
bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ShellScanner::Role ShellScanner::step_command(std::string_view text, std::size_t index, std::size_t& length) {
  Command& command = stack_.back().command;
  char c = text[index];
  // Everything up to the line feed is skipped, so the ";" of "a # b; c" is no separator and a ")"
  // does not end a $( ). Only a backquote still counts, when one is open.
  if (command.comment) {
    if (c == '\n') {
      command.comment = false;
      new_line(command);
    } else if (c == '`' && in_backquote()) {
      close_backquote();
    }
    return Role::text;
  }
  switch (c) {
    case '\\':
      return step_backslash(text, index, length, false);
    case ' ':
    case '\t':
      end_word(command);
      return Role::text;
    case '\n':
      new_line(command);
      return Role::text;
    case '#':
      if (!command.in_word) {
        command.comment = true;  // only at the start of a word
        return Role::text;
      }
      break;
    case '\'':
    case '"':
      // The word is marked before push: a frame added to the vector `stack_` can move the others
      // and leave `word` and `command` dangling.
      if (ShellWord* word = direct_word()) {
        word->quoted = true;  // the word begins, or goes on, quoted
        word->plain_open = false;
      }
      push(c == '\'' ? Kind::single : Kind::double_quote);
      return Role::text;
    case '`':
      // The same character opens and closes, so in_backquote decides which of the two this is.
      if (in_backquote()) {
        close_backquote();
      } else {
        mark_non_literal();
        push(Kind::backquote);
      }
      return Role::text;
    case '$':
      step_dollar(text, index, length, false);
      return Role::text;
    case ';':
    case '&':
    case '|':
    case '(':
    case ')':
    case '<':
    case '>':
      return step_operator(text, index, length);
    default:
      break;
  }
  // A "#" inside a word also arrives here, which keeps "a#b" one word.
  add_char(c, false);
  return Role::text;
}

ShellScanner::Role ShellScanner::step_operator(std::string_view text, std::size_t index,
                                               std::size_t& length) {
  Command& command = stack_.back().command;
  char c = text[index];
  char next = char_at(text, index + 1);
  // "(", "<" or "|" opens no subshell, redirection or pipe here. A ";" goes on to step_semicolon,
  // because it ends the command even when "]]" has not come.
  if (command.condition && c != ';') {
    end_word(command);  // inside "[[ ]]" these are words of the condition
    length = (c == '&' || c == '|') && next == c ? 2 : 1;
    return Role::text;
  }
  switch (c) {
    case ';':
      return step_semicolon(text, index, length);
    case '(':
      step_open_paren(text, index, length);
      return Role::text;
    case ')':
      step_close_paren();
      return Role::text;
    case '<':
    case '>':
      step_redirection(text, index, length);
      return Role::text;
    default:
      break;
  }
  // Only "&" and "|" get this far. The cases above end the word themselves, because "2>" and "(("
  // depend on whether a word is still open.
  end_word(command);
  const Block* top = command.blocks.empty() ? nullptr : &command.blocks.back();
  if (c == '|' && top != nullptr && top->kind == Block::Kind::selection && top->stage == 2) {
    return Role::text;  // between the patterns of a case
  }
  if (c == '&' && next == '>') {
    length = char_at(text, index + 2) == '>' ? 3 : 2;  // bash's &> and &>>
    command.next = Next::redirection;
    return Role::text;
  }
  // "&&", "||" and "|&" are single operators of two characters.
  length = next == '&' || (c == '|' && next == '|') ? 2 : 1;
  end_command(command);
  // Set after end_command, which clears it. The command after "|" or "|&" is piped, the one after
  // "||" is not.
  command.piped = c == '|' && next != '|';
  return Role::text;
}

ShellScanner::Role ShellScanner::step_semicolon(std::string_view text, std::size_t index,
                                                std::size_t& length) {
  Command& command = stack_.back().command;
  end_word(command);
  if (command.condition) {
    uncertain_ = true;  // "[[" without its "]]"
  }
  char next = char_at(text, index + 1);
  // Taken after end_word, which can open or close a block, as for the "fi" of "fi;". The
  // end_command calls below find no word left to end and leave the blocks alone, so `top` stays
  // valid.
  Block* top = command.blocks.empty() ? nullptr : &command.blocks.back();
  if ((next == ';' || next == '&') && top != nullptr && top->kind == Block::Kind::selection &&
      top->stage == 3) {
    length = next == ';' && char_at(text, index + 2) == '&' ? 3 : 2;  // ";;" ends a case's commands
    end_command(command);
    // Back to patterns: the next words are no commands, and the next ")" ends a pattern instead of
    // closing something.
    top->stage = 2;
    return Role::text;
  }
  end_command(command);
  // In "if a; then b; fi; c" the first two ";" are text, as the block of "if" is open. The third
  // is a separator, because end_word has just taken "fi" and removed that block.
  return stack_.size() == 1 && command.blocks.empty() ? Role::separator : Role::text;
}

void ShellScanner::step_open_paren(std::string_view text, std::size_t index, std::size_t& length) {
  Command& command = stack_.back().command;
  const Block* top = command.blocks.empty() ? nullptr : &command.blocks.back();
  if (top != nullptr && top->kind == Block::Kind::selection && top->stage == 2) {
    end_word(command);  // "(" before a case pattern
    return;
  }
  if (!command.in_word && char_at(text, index + 1) == '(' &&
      (command.command_position || command.form == Form::for_list)) {
    length = 2;  // (( )) is arithmetic in bash (two subshells in dash): arithmetic for the scan
    mark_non_literal();
    evaluates_ = true;
    push(Kind::arithmetic);
    // The back of the stack is now the new frame. `command` belongs to the frame below and must
    // not be used after push.
    stack_.back().closer = ')';
    return;
  }
  end_word(command);
  std::size_t close = text.find_first_not_of(" \t", index + 1);
  // "f ()" comes with one word, "function f ()" with none, since end_word has already dropped that
  // name. Clearing the words keeps "f" from being judged as a command, and the command position
  // lets a following "{" open a group.
  if (close != std::string_view::npos && text[close] == ')' && command.words.size() <= 1) {
    length = close - index + 1;  // NAME (): a function's definition
    command.words.clear();
    command.command_position = true;
    return;
  }
  command.blocks.push_back({Block::Kind::subshell});
  command.command_position = true;
}

// The innermost construct takes the ")": a case pattern, then a subshell, then the substitution
// itself. In "$( (a) )" the first ")" closes the subshell and the second pops the frame. A ")"
// that fits none of these makes the scan uncertain.
void ShellScanner::step_close_paren() {
  Frame& frame = stack_.back();
  Command& command = frame.command;
  end_word(command);
  Block* top = command.blocks.empty() ? nullptr : &command.blocks.back();
  if (top != nullptr && top->kind == Block::Kind::selection && top->stage == 2) {
    top->stage = 3;  // the end of a case pattern: its commands follow
    command.command_position = true;
    return;
  }
  // The last command has no operator after it, so it is judged here, before its frame can be
  // popped.
  end_command(command);
  if (top != nullptr && top->kind == Block::Kind::subshell) {
    command.blocks.pop_back();
    command.form = Form::closed;
    command.command_position = false;
  } else if (frame.kind == Kind::substitution) {
    pop();
  } else {
    uncertain_ = true;
  }
}

void ShellScanner::step_redirection(std::string_view text, std::size_t index, std::size_t& length) {
  Command& command = stack_.back().command;
  char c = text[index];
  char next = char_at(text, index + 1);
  // Digits count only when they touch the operator: in "echo 2>f" the 2 is dropped, while in "echo
  // 2 >f" the blank has already made it an argument. A quoted "2" stays a word as well.
  if (command.in_word && command.word.literal && !command.word.quoted && all_digits(command.word.value)) {
    command.in_word = false;  // "2>": the digits name a descriptor, they are no word
    command.word = {};
  } else {
    end_word(command);
  }
  // `next` is left alone, so the result is an argument in "cat <(a)" and the target in "cat <
  // <(a)".
  if (next == '(') {
    length = 2;  // <( ) and >( ) (bash)
    mark_non_literal();
    push(Kind::substitution);
    return;
  }
  if (c == '<' && next == '<') {
    char third = char_at(text, index + 2);
    if (third == '<') {
      length = 3;  // a here-string (bash)
      command.next = Next::redirection;
      return;
    }
    length = third == '-' ? 3 : 2;
    command.next = Next::delimiter;
    command.here_document = true;
    return;
  }
  // The second character must be taken with the first: left over, the "&" of "2>&1" would be read
  // as an operator and end the command.
  bool doubled = c == '>' ? next == '>' || next == '|' || next == '&' : next == '&' || next == '>';
  length = doubled ? 2 : 1;
  command.next = Next::redirection;
}

// Ends the command as ";" does, but step_command returns Role::text for it, so commands on
// separate lines stay in one piece of the list.
void ShellScanner::new_line(Command& command) {
  end_word(command);
  end_command(command);
  if (command.here_document) {
    uncertain_ = true;  // the body of a here-document follows; it is not scanned
  }
}

// Files a finished word under the first use that fits, and the order matters: a redirection's
// target comes before all else, and reserved words are tried only after case, for and function
// have had their turn. Without an open word it does nothing, so callers may end a word twice.
void ShellScanner::end_word(Command& command) {
  if (!command.in_word) {
    return;
  }
  command.in_word = false;
  ShellWord word = std::move(command.word);
  command.word = {};
  // Targets and delimiters never join `words`, so in ">f cmd" the first word is still "cmd".
  if (command.next != Next::word) {
    refused_ = refused_ || (command.next == Next::delimiter && word.has_name());
    command.next = Next::word;
    return;
  }
  if (command.condition) {
    if (word.bare() == "]]") {
      command.condition = false;
      judge(judge_condition(command.condition_words));
      command.condition_words.clear();
    } else {
      command.condition_words.push_back(std::move(word));
    }
    return;
  }
  if (take_case_word(command, word)) {
    return;
  }
  // Holds until end_command resets the form, so "x in a b" never reaches `words`.
  if (command.form == Form::for_list) {
    assigns_name_ = assigns_name_ || word.has_name();  // the loop's variable gets the name
    return;
  }
  if (command.form == Form::function_name) {
    command.form = Form::simple;
    command.command_position = true;
    return;
  }
  // "echo if" keeps "if" as an argument. Words such as "then" leave the command position set, so
  // "then if" opens a condition.
  if (command.command_position && command.words.empty() && take_reserved_word(command, word)) {
    return;
  }
  command.words.push_back(std::move(word));
  command.command_position = false;
}

// The words of a case before its commands: the subject, "in", the patterns and "esac".
bool ShellScanner::take_case_word(Command& command, const ShellWord& word) {
  if (command.blocks.empty() || command.blocks.back().kind != Block::Kind::selection) {
    return false;
  }
  Block& block = command.blocks.back();
  // In "case x in a|b) c;; esac", "x" and "in" lead to stage 2, "a" and "b" are dropped as
  // patterns, ")" sets stage 3, ";;" returns to 2, and "esac" removes the block.
  switch (block.stage) {
    case 0:
      block.stage = 1;
      return true;
    case 1:
      uncertain_ = uncertain_ || word.bare() != "in";
      block.stage = 2;
      return true;
    case 2:
      if (word.bare() == "esac") {
        command.blocks.pop_back();
        command.form = Form::closed;
        command.command_position = false;
      }
      return true;
    // At stage 3 words are ordinary. An "esac" after a plain ";" is then closed by
    // take_reserved_word.
    default:
      return false;
  }
}

bool ShellScanner::take_reserved_word(Command& command, const ShellWord& word) {
  std::string_view reserved = word.bare();
  auto open = [&](Block::Kind kind) { command.blocks.push_back({kind}); };
  // Only the innermost block can be closed. On a mismatch the blocks stay as they are and the scan
  // becomes uncertain.
  auto close = [&](Block::Kind kind) {
    if (!command.blocks.empty() && command.blocks.back().kind == kind) {
      command.blocks.pop_back();
    } else {
      uncertain_ = true;
    }
    command.form = Form::closed;
    command.command_position = false;
  };
  if (reserved == "if") {
    open(Block::Kind::condition);
  } else if (reserved == "while" || reserved == "until") {
    open(Block::Kind::loop);
  } else if (reserved == "for" || reserved == "select") {
    // The block runs from "for" to "done", so "do" opens nothing.
    open(Block::Kind::loop);
    command.form = Form::for_list;
  } else if (reserved == "case") {
    open(Block::Kind::selection);
  } else if (reserved == "{") {
    open(Block::Kind::group);
  } else if (reserved == "fi") {
    close(Block::Kind::condition);
  } else if (reserved == "done") {
    close(Block::Kind::loop);
  } else if (reserved == "esac") {
    close(Block::Kind::selection);
  } else if (reserved == "}") {
    close(Block::Kind::group);
  } else if (reserved == "function") {
    command.form = Form::function_name;
  } else if (reserved == "[[") {
    command.condition = true;
  } else if (reserved != "then" && reserved != "else" && reserved != "elif" && reserved != "do" &&
             reserved != "!" && reserved != "time") {
    return false;
  }
  return true;
}

void ShellScanner::end_command(Command& command) {
  end_word(command);
  if (command.condition) {
    uncertain_ = true;
    command.condition = false;
    judge(judge_condition(command.condition_words));
    command.condition_words.clear();
  }
  if (!command.words.empty()) {
    CommandVerdict verdict = judge_command(command.words);
    verdict.reads_input = verdict.reads_input && command.piped;  // code from a pipe, not the terminal
    judge(verdict);
  }
  // Cleared only after the verdict above has used it. `blocks` and `here_document` are kept,
  // because they outlive a simple command.
  command.piped = false;
  command.words.clear();
  command.form = Form::simple;
  command.command_position = true;
  command.next = Next::word;
}

}  // namespace exec
