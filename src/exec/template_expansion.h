// Command templates: "%" stands for a file's name, "%%" for the name without its extension, "[ ]"
// for a parameter the user types. The expansion here is pure text work; expand_template (in
// command_runner.h) adds the error messages and the parameter prompt.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace exec {

// Results of the expansion.
enum class ExpandStatus {
  ok,
  name_with_extension_too_long,     // "%%" of a name with an extension would reach the size
  name_without_extension_too_long,  // "%%" of a name without an extension would reach the size
  name_too_long,                    // "%" would reach the size
  line_too_long,                    // the whole line reaches the size
};

// The message of each failing status, as the user sees it.
[[nodiscard]] const char* expand_message(ExpandStatus status);
// The message when the line with the typed parameter reaches the size.
inline constexpr const char* PARAMETER_TOO_LONG = "LNG ERROR 2 ";

// Turns a file name as the caller passes it (an OS/2 path, or a bare name of the current directory)
// into what the command line gets, before quoting.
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

struct Expansion {
  std::string line;                           // the command line for the shell
  std::size_t length = 0;                     // its length as the user's text: names as passed, unquoted
  std::size_t parameter = std::string::npos;  // where "[ ]" stood in `line` (taken out), or npos
};

// Expands one command of a template for `name`. Every "%" and "%%" that no backslash escapes is
// replaced by the quoted host form of the name (quote_name, shell_scan.h); nothing inserted is looked
// at again. The first "[ ]" outside quotes is taken out and its place noted. With `append` and no
// placeholder, a blank and the name are appended. The limit `size` applies to the user's text (the
// template with the names as passed): every insertion and the whole line must stay below it.
[[nodiscard]] ExpandStatus expand_placeholders(std::string_view command_template, std::string_view name,
                                               std::size_t size, bool append, const HostName& host_name,
                                               Expansion& out);

}  // namespace exec
