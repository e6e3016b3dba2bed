// Command templates: "%" stands for a file's name, "%%" for the name without its extension, "[ ]"
// for a parameter the user types. A file name never enters the command's text: each one becomes a
// reference to a variable that the line sets from its positional parameters (the line runs as
// `sh -c LINE sh NAME...`), so the shell gets names only as values. Where the shell would read such a
// value again as code, or the scan of the line cannot tell, the expansion is refused. The expansion
// here is pure text work; expand_template (in command_runner.h) adds the messages and the prompt.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exec/shell_scan.h"

namespace exec {

// A command line for the shell: its text, in which file names stand only as references, and the
// values of the references.
struct CommandLine {
  std::string text;
  std::vector<std::string> names;  // names[0] is what the text's first reference ("${mv2_1}") holds
};

// The text that `PROCESSOR -c` gets for `line`, the names following as its positional parameters: with
// names, a first command moves them into the variables the references use and clears the positional
// parameters ("mv2_1=$1; set --; TEXT"), so that functions, "shift" or "set --" in the text cannot
// change them and "$1" in the text means what it would mean without names.
[[nodiscard]] std::string shell_text(const CommandLine& line);

// Results of the expansion.
enum class ExpandStatus {
  ok,
  name_with_extension_too_long,     // "%%" of a name with an extension would reach the size
  name_without_extension_too_long,  // "%%" of a name without an extension would reach the size
  name_too_long,                    // "%" would reach the size
  line_too_long,                    // the whole line reaches the size
  unsafe_place,                     // a name stands where it cannot be placed safely
};

// The message of each failing status, as the user sees it.
[[nodiscard]] const char* expand_message(ExpandStatus status);
// The message when the line with the typed parameter reaches the size.
inline constexpr const char* PARAMETER_TOO_LONG = "LNG ERROR 2 ";
// The message when a file name would stand where the shell reads it again as code.
inline constexpr const char* UNSAFE_PLACE = "The file name cannot be placed safely there:\n%s";

// Turns a file name as the caller passes it (an OS/2 path, or a bare name of the current directory)
// into what the command line gets.
using HostName = std::function<std::string(std::string_view name)>;

// The host form of a name for a command line: a name with a drive becomes its host path; otherwise
// "\" becomes "/", and a name beginning with "-" gets "./" in front, so no program reads it as an
// option.
[[nodiscard]] std::string host_name_for_command(std::string_view name);

// The name without its extension: everything before the last "." of its last component; a name whose
// only dot leads it (".bashrc") has no extension.
[[nodiscard]] std::string name_without_extension(std::string_view name);

// The number of characters of a UTF-8 text (a byte outside valid UTF-8 counts as one).
[[nodiscard]] std::size_t text_length(std::string_view text);

// How a name goes into the line: as a reference (for a line that runs), or as literal quoted text (for
// a line the user edits before it runs, which is expanded again then).
enum class NameForm { reference, text };

// A command line built of the user's text and file names.
class CommandBuilder {
 public:
  explicit CommandBuilder(NameForm form = NameForm::reference) : form_(form) {}

  // The user's text as written; a "%" in it is text.
  CommandBuilder& text(std::string_view text);
  // A file name (an OS/2 path or a bare name), as one value at the scan's position.
  CommandBuilder& name(std::string_view name);
  // A value as it is (a host path, say), shown as `shown`.
  CommandBuilder& value(const std::string& value, std::string_view shown);

  // For the template expansion, which steps the scan itself: the scan, a piece it has stepped over,
  // and a value at the placeholder it has just stepped over (`shown` is the name as the user sees it).
  [[nodiscard]] ShellScanner& scanner() { return scanner_; }
  void stepped(std::string_view piece);
  void placed(const std::string& value, std::string_view shown);

  // The line, or false when a name stands where it cannot be placed safely.
  [[nodiscard]] bool build(CommandLine& out);
  // The line as the user's text: the names as passed.
  [[nodiscard]] const std::string& shown() const { return shown_; }

 private:
  NameForm form_;
  ShellScanner scanner_;
  CommandLine line_;
  std::string shown_;
  bool refused_ = false;
};

struct Expansion {
  CommandLine command;                        // what runs
  std::string shown;                          // the line as the user's text: names as passed
  std::size_t length = 0;                     // its length in characters, "[ ]" counting 3
  std::size_t parameter = std::string::npos;  // where "[ ]" stood in the template, when no parameter
                                              // was given; else npos
};

// Expands one command of a template for `name`. Every "%" and "%%" that no backslash escapes stands for
// the host form of the name (or of its stem). The first "[ ]" outside quotes and substitutions is the
// parameter's place: `parameter` goes there as typed (its "%" is text), or, without one, the mark is
// taken out and its place noted. With `append` and no placeholder, a blank and the name are appended.
// The limit `size` applies to the user's text (the template with the names as passed): every insertion
// and the whole line must stay below it.
[[nodiscard]] ExpandStatus expand_placeholders(std::string_view command_template, std::string_view name,
                                               std::size_t size, bool append, const HostName& host_name,
                                               Expansion& out, const std::string* parameter = nullptr,
                                               NameForm form = NameForm::reference);

}  // namespace exec
