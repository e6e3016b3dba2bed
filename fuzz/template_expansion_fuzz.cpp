// Fuzzes the template expansion. Two kinds of input:
//
// Any template and name (a template, a zero byte and a name): the line the shell gets never depends on
// the name. Expanded for the name and for a marker name of the same shape (an extension or not, a "/"
// or not, a leading "-" or not) the text is the same, the result is the same, and the values are the
// name's. For the literal form (the line the user edits) a small POSIX word splitter checks that the
// name is exactly the words the template meant (lines with expansions, comments or tildes are left
// out, since the splitter does not model them).
//
// A first byte 0xFF: the rest chooses a template from the grammar of shell contexts and a hostile name
// (exec/test_shell_oracle.h), which get the same checks. template_shell_fuzz runs such templates under
// real shells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exec/template_expansion.h"
#include "exec/test_shell_oracle.h"

namespace {

constexpr std::size_t kNoLimit = 1 << 20;
constexpr char kOperator = '\x01';  // begins a token that is an operator, not a word

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

std::string same_name(std::string_view name) {
  return std::string(name);
}

bool is_operator(char c) {
  return std::string_view("\n;&|<>()").find(c) != std::string_view::npos;
}

// Reads a double-quoted part from `i` (after the opening quote); false when the splitter does not model
// it (an expansion) or it is not closed.
bool read_double_quoted(std::string_view line, std::size_t& i, std::string& word) {
  for (; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      return true;
    }
    if (c == '$' || c == '`') {
      return false;
    }
    if (c == '\\' && i + 1 < line.size()) {
      char next = line[i + 1];
      if (next == '\n') {
        ++i;
        continue;
      }
      if (std::string_view("$`\"\\").find(next) != std::string_view::npos) {
        word += next;
        ++i;
        continue;
      }
    }
    word += c;
  }
  return false;
}

// The words and operators of a line, or nothing when the splitter does not model the line.
std::optional<std::vector<std::string>> split(std::string_view line) {
  std::vector<std::string> tokens;
  std::string word;
  bool in_word = false;
  auto end_word = [&] {
    if (in_word) {
      tokens.push_back(word);
    }
    word.clear();
    in_word = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      end_word();
    } else if (is_operator(c)) {
      end_word();
      tokens.push_back(std::string(1, kOperator) + c);
    } else if (c == '\\') {
      if (i + 1 < line.size() && line[i + 1] == '\n') {
        ++i;
      } else {
        word += i + 1 < line.size() ? line[++i] : '\\';
        in_word = true;
      }
    } else if (c == '\'') {
      std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) {
        return std::nullopt;
      }
      word += line.substr(i + 1, close - i - 1);
      i = close;
      in_word = true;
    } else if (c == '"') {
      ++i;
      if (!read_double_quoted(line, i, word)) {
        return std::nullopt;
      }
      in_word = true;
    } else if (c == '$' || c == '`' || ((c == '#' || c == '~') && !in_word)) {
      return std::nullopt;
    } else {
      word += c;
      in_word = true;
    }
  }
  end_word();
  return tokens;
}

// The token with the marker's forms replaced by the name's, in one pass (the name may hold them too).
std::string with_name_for_marker(std::string_view token, std::string_view marker,
                                 std::string_view marker_stem, const std::string& full,
                                 const std::string& stem) {
  std::string out;
  for (std::size_t i = 0; i < token.size();) {
    if (token.substr(i).starts_with(marker)) {
      out += full;
      i += marker.size();
    } else if (token.substr(i).starts_with(marker_stem)) {
      out += stem;
      i += marker_stem.size();
    } else {
      out += token[i++];
    }
  }
  return out;
}

// A name of plain letters with the shape of `name`, which the expansion treats alike.
std::string twin_of(std::string_view name) {
  std::string twin = name.starts_with('-') ? "-" : "";
  twin += name.find('/') != std::string_view::npos ? "QZS/QZX" : "QZX";
  return exec::name_without_extension(name) != name ? twin + ".QZY" : twin;
}

// The line's text never depends on the name; its values are the name's.
void check_references(std::string_view command_template, std::string_view name, bool append) {
  std::string twin = twin_of(name);
  exec::Expansion with_name;
  exec::Expansion with_twin;
  exec::ExpandStatus status =
      exec::expand_placeholders(command_template, name, kNoLimit, append, same_name, with_name);
  check(status == exec::expand_placeholders(command_template, twin, kNoLimit, append, same_name, with_twin));
  if (status != exec::ExpandStatus::ok) {
    return;
  }
  check(with_name.command.text == with_twin.command.text);
  check(with_name.command.names.size() == with_twin.command.names.size());
  std::string full = exec::oracle::as_argument(std::string(name));
  std::string stem = exec::oracle::as_argument(exec::name_without_extension(name));
  for (std::size_t i = 0; i < with_twin.command.names.size(); ++i) {
    bool is_full = with_twin.command.names[i] == exec::oracle::as_argument(twin);
    check(with_name.command.names[i] == (is_full ? full : stem));
  }
}

// The literal form: the name is exactly the words the template meant.
void check_literal(std::string_view command_template, std::string_view name, bool append) {
  constexpr std::string_view kMarker = "QZX.QZY";
  constexpr std::string_view kMarkerStem = "QZX";
  exec::Expansion with_name;
  exec::Expansion with_marker;
  if (exec::expand_placeholders(command_template, name, kNoLimit, append, same_name, with_name, nullptr,
                                exec::NameForm::text) != exec::ExpandStatus::ok ||
      exec::expand_placeholders(command_template, kMarker, kNoLimit, append, same_name, with_marker, nullptr,
                                exec::NameForm::text) != exec::ExpandStatus::ok) {
    return;
  }
  std::optional<std::vector<std::string>> meant = split(with_marker.command.text);
  if (!meant) {
    return;  // the template uses what the splitter does not model
  }
  std::string full = exec::oracle::as_argument(std::string(name));
  std::string stem = exec::oracle::as_argument(exec::name_without_extension(name));
  for (std::string& token : *meant) {
    token = with_name_for_marker(token, kMarker, kMarkerStem, full, stem);
  }
  std::optional<std::vector<std::string>> got = split(with_name.command.text);
  check(got.has_value());
  check(*got == *meant);
}

// Grammar input: a template of shell contexts and a hostile name.
void check_grammar_case(const std::uint8_t* data, std::size_t size) {
  exec::oracle::GrammarCase grammar = exec::oracle::grammar_case(data, size);
  for (bool append : {false, true}) {
    check_references(grammar.command_template, grammar.name, append);
    check_literal(grammar.command_template, grammar.name, append);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] == 0xFF) {
    check_grammar_case(data + 1, size - 1);
    return 0;
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t zero = input.find('\0');
  if (zero == std::string_view::npos) {
    return 0;
  }
  std::string_view command_template = input.substr(0, zero);
  std::string_view name = input.substr(zero + 1);
  if (name.empty() || name.find('\0') != std::string_view::npos ||
      command_template.find("QZ") != std::string_view::npos) {
    return 0;
  }
  for (bool append : {false, true}) {
    check_references(command_template, name, append);
    check_literal(command_template, name, append);
  }
  return 0;
}
