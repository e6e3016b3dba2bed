// Fuzzes the template expansion: for any template and file name, the command line the shell gets
// holds the name as exactly the words the template meant, and none of the name is ever read as shell
// syntax. The input is a template, a zero byte and a name.
//
// The check splits lines with a small POSIX word splitter of its own (blanks, quotes, backslashes and
// the operator characters; lines with expansions, comments or tildes are left out, since the
// splitter does not model them). The template is expanded once for the name and once for a marker
// name of plain letters; splitting both, and putting the name where the marker stands, must give the
// same words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exec/template_expansion.h"

namespace {

constexpr std::string_view kMarker = "QZX.QZY";  // "%" gives it whole, "%%" gives "QZX"
constexpr std::string_view kMarkerStem = "QZX";
constexpr char kOperator = '\x01';  // begins a token that is an operator, not a word

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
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

std::string same_name(std::string_view name) {
  return std::string(name);
}

// What a name becomes as an argument: a leading "-" gets "./".
std::string as_argument(std::string name) {
  return name.starts_with('-') ? "./" + name : name;
}

// The token with the marker's forms replaced by the name's, in one pass (the name may hold them too).
std::string with_name_for_marker(std::string_view token, const std::string& full, const std::string& stem) {
  std::string out;
  for (std::size_t i = 0; i < token.size();) {
    if (token.substr(i).starts_with(kMarker)) {
      out += full;
      i += kMarker.size();
    } else if (token.substr(i).starts_with(kMarkerStem)) {
      out += stem;
      i += kMarkerStem.size();
    } else {
      out += token[i++];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  constexpr std::size_t kNoLimit = 1 << 20;
  for (bool append : {false, true}) {
    exec::Expansion with_name;
    exec::Expansion with_marker;
    check(exec::expand_placeholders(command_template, name, kNoLimit, append, same_name, with_name) ==
          exec::ExpandStatus::ok);
    check(exec::expand_placeholders(command_template, kMarker, kNoLimit, append, same_name, with_marker) ==
          exec::ExpandStatus::ok);
    std::optional<std::vector<std::string>> meant = split(with_marker.line);
    if (!meant) {
      continue;  // the template uses what the splitter does not model
    }
    std::string full = as_argument(std::string(name));
    std::string stem = as_argument(exec::name_without_extension(name));
    for (std::string& token : *meant) {
      token = with_name_for_marker(token, full, stem);
    }
    std::optional<std::vector<std::string>> got = split(with_name.line);
    check(got.has_value());
    check(*got == *meant);
  }
  return 0;
}
