// Reading a command line the way the shell will: which quoting holds at each character, where one
// command of a list ends, the words of each command, and where a file name may stand so that the
// shell only ever uses it as a value. What the scanner cannot place with certainty it refuses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exec/shell_command.h"

namespace exec {

// Where a placeholder stands, as the shell reads the line.
enum class Place {
  word,          // in a word outside quotes
  comment,       // in a comment
  single,        // inside '...'
  double_quote,  // inside "..."
  brace_word,    // in the word of ${NAME-word} and its kin (-, =, +, ? with or without ":", # and ##),
                 // outside or inside "..."
  refused,       // where the shell would read it again as code, or where the scan is not certain
};

// Follows a command line character by character: a stack of contexts (the line, command
// substitutions, backquotes, quotes, ${ }, arithmetic), in each command context its words, reserved
// words and compound commands.
class ShellScanner {
 public:
  ShellScanner();

  // What the character at `text[index]` is for the shell.
  enum class Role {
    text,         // an ordinary character (or operator), copied as it is
    escape_pair,  // a backslash and the character after it, copied as they are
    separator,    // a ";" that ends a command of the list: outside every substitution and compound command
    placeholder,  // a "%" that a file name replaces
  };

  // Classifies `text[index]` and moves the scan on past it; `length` says how many characters the step
  // took (the caller advances by it). A "%" is a placeholder unless a backslash escapes it or
  // `percent_is_text`.
  Role step(std::string_view text, std::size_t index, std::size_t& length, bool percent_is_text = false);

  // Where the placeholder just stepped over stands, and whether it is inside a substitution
  // ($( ), ` `, ${ }).
  [[nodiscard]] Place place() const { return place_; }
  [[nodiscard]] bool nested() const { return nested_; }
  // Tells the scan that the value put at the last placeholder holds a "/": a command word that holds a
  // name must be a path.
  void value_has_slash();

  // Ends the line: judges the last commands. Afterwards `refused` is final.
  void finish();
  // True when some placeholder cannot be placed safely.
  [[nodiscard]] bool refused() const { return refused_; }

  // True at the line's own level, outside quotes, substitutions and comments.
  [[nodiscard]] bool at_top() const;
  [[nodiscard]] bool in_comment() const;

 private:
  enum class Kind { line, substitution, backquote, single, double_quote, ansi_c, brace, arithmetic };
  enum class BraceState { start, name, word, other };
  struct Block {
    enum class Kind { subshell, group, condition, loop, selection } kind;
    int stage = 0;  // selection (case): 0 subject, 1 "in", 2 pattern, 3 commands
  };
  enum class Next { word, redirection, delimiter };
  enum class Form { simple, for_list, function_name, closed };
  // The state of a command context.
  struct Command {
    std::vector<ShellWord> words;  // the words of the current simple command
    ShellWord word;                // the word being read
    bool in_word = false;
    bool comment = false;
    bool command_position = true;  // a reserved word would count here
    bool condition = false;        // between "[[" and "]]"
    std::vector<ShellWord> condition_words;
    Next next = Next::word;
    Form form = Form::simple;
    std::vector<Block> blocks;
    bool here_document = false;  // a here-document's body follows the next line feed
    bool piped = false;          // the command reads the output of the one before ("a | b")
  };
  struct Frame {
    explicit Frame(Kind frame_kind) : kind(frame_kind) {}
    Kind kind;
    Command command;  // the command contexts: line, substitution, backquote
    BraceState brace = BraceState::start;
    std::string brace_name;
    bool brace_assigns = false;  // ${NAME=word}
    bool brace_in_double = false;
    int depth = 0;    // arithmetic: open parentheses or brackets
    char closer = 0;  // arithmetic: ")" or "]"
  };

  [[nodiscard]] bool is_command(const Frame& frame) const;
  [[nodiscard]] bool in_backquote() const;
  [[nodiscard]] bool in_arithmetic() const;
  void push(Kind kind);
  void pop();
  void close_backquote();
  void placeholder(bool after_dollar);
  ShellWord* direct_word();
  void mark_non_literal();
  void add_char(char c, bool quoted);

  Role step_command(std::string_view text, std::size_t index, std::size_t& length);
  Role step_operator(std::string_view text, std::size_t index, std::size_t& length);
  Role step_semicolon(std::string_view text, std::size_t index, std::size_t& length);
  void step_open_paren(std::string_view text, std::size_t index, std::size_t& length);
  void step_close_paren();
  void step_redirection(std::string_view text, std::size_t index, std::size_t& length);
  Role step_single(std::string_view text, std::size_t index, std::size_t& length);
  Role step_double(std::string_view text, std::size_t index, std::size_t& length);
  Role step_ansi_c(std::string_view text, std::size_t index, std::size_t& length);
  Role step_brace(std::string_view text, std::size_t index, std::size_t& length);
  bool step_brace_name(char c, char next, std::size_t& length);
  Role step_arithmetic(std::string_view text, std::size_t index, std::size_t& length);
  Role step_in_word(std::string_view text, std::size_t index, std::size_t& length);
  void step_dollar(std::string_view text, std::size_t index, std::size_t& length, bool in_double);
  Role step_backslash(std::string_view text, std::size_t index, std::size_t& length, bool quoted);

  void end_word(Command& command);
  bool take_case_word(Command& command, const ShellWord& word);
  bool take_reserved_word(Command& command, const ShellWord& word);
  void end_command(Command& command);
  void new_line(Command& command);
  void judge(const CommandVerdict& verdict);

  std::vector<Frame> stack_;
  Place place_ = Place::word;
  bool nested_ = false;
  std::size_t named_frame_ = 0;  // the command context of the last placeholder's word
  bool named_direct_ = false;    // that placeholder stood in the word itself, in quotes at most
  bool after_dollar_ = false;    // the last step was a "$" that may begin a parameter
  bool refused_ = false;
  bool uncertain_ = false;  // the scan can no longer tell the shell's reading: later names are refused
  bool evaluates_ = false;
  bool assigns_name_ = false;
  bool reads_input_ = false;
  bool has_placeholder_ = false;
};

// The commands of a list: the pieces between the separators (see Role::separator). Pieces keep their
// blanks; empty pieces are kept.
[[nodiscard]] std::vector<std::string> split_commands(std::string_view line);

// `name` as literal text for a command line that the user goes on to edit: a name of plain characters
// stays as it is in a word, others are put into single quotes (or written for the quotes the place
// has); a "%" of the name is written as "\%", so that the later expansion of the line leaves it alone.
[[nodiscard]] std::string quote_name(std::string_view name, Place place);

// The first word of a command line as the shell reads it, quotes and backslashes removed; words of
// the form NAME=VALUE before it (assignments) are passed over.
[[nodiscard]] std::string first_word(std::string_view line);

}  // namespace exec
