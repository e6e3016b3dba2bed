// Expansion of "%", "%%" and "[ ]" in one command of a template, and command lines built of text and
// names.
#include "exec/template_expansion.h"

#include <algorithm>

#include "platform/files/drives.h"
#include "platform/files/os2_path.h"

namespace exec {
namespace {

constexpr std::string_view kParameterMark = "[ ]";
constexpr std::string_view kVariable = "mv2_";

std::string reference(std::size_t index) {
  return "${" + std::string(kVariable) + std::to_string(index + 1) + "}";
}

// The reference as it is written where the scan found the placeholder: in double quotes of its own, or
// without when it already stands in "...", the single quotes closed and reopened around it.
std::string written_reference(Place place, std::size_t index) {
  switch (place) {
    case Place::single:
      return "'\"" + reference(index) + "\"'";
    case Place::double_quote:
      return reference(index);
    default:
      return "\"" + reference(index) + "\"";
  }
}

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string shell_text(const CommandLine& line) {
  if (line.names.empty()) {
    return line.text;
  }
  std::string text;
  for (std::size_t i = 0; i < line.names.size(); ++i) {
    text += std::string(i == 0 ? "" : " ") + std::string(kVariable) + std::to_string(i + 1) + "=\"${" +
            std::to_string(i + 1) + "}\"";
  }
  return text + "; set --; " + line.text;
}

const char* expand_message(ExpandStatus status) {
  switch (status) {
    case ExpandStatus::name_with_extension_too_long:
      return "% ERROR 1";
    case ExpandStatus::name_without_extension_too_long:
      return " % ERROR 2";
    case ExpandStatus::name_too_long:
      return "% ERROR 3";
    case ExpandStatus::line_too_long:
      return "LNG ERROR 1";
    case ExpandStatus::unsafe_place:
      return UNSAFE_PLACE;
    case ExpandStatus::ok:
      break;
  }
  return "";
}

std::string host_name_for_command(std::string_view name) {
  std::string host;
  if (platform::path_drive(name) != 0 && name.size() >= 2 && name[1] == ':' &&
      platform::host_path(name, host) == platform::NO_ERROR) {
    return host;
  }
  host = name;
  for (char& c : host) {
    c = c == '\\' ? '/' : c;
  }
  if (host.starts_with('-')) {
    host.insert(0, "./");
  }
  return host;
}

std::string name_without_extension(std::string_view name) {
  std::size_t start = name.find_last_of("\\/");
  start = start == std::string_view::npos ? 0 : start + 1;
  if (start == 0 && name.size() >= 2 && name[1] == ':') {
    start = 2;
  }
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot <= start) {
    return std::string(name);
  }
  return std::string(name.substr(0, dot));
}

std::size_t text_length(std::string_view text) {
  return platform::text_chars(text);
}

CommandBuilder& CommandBuilder::text(std::string_view text) {
  std::size_t length = 1;
  for (std::size_t i = 0; i < text.size(); i += length) {
    (void)scanner_.step(text, i, length, true);
  }
  stepped(text);
  return *this;
}

CommandBuilder& CommandBuilder::name(std::string_view name) {
  return value(host_name_for_command(name), name);
}

CommandBuilder& CommandBuilder::value(const std::string& value, std::string_view shown) {
  std::size_t length = 1;
  (void)scanner_.step("%", 0, length);
  placed(value, shown);
  return *this;
}

void CommandBuilder::stepped(std::string_view piece) {
  line_.text += piece;
  shown_ += piece;
}

void CommandBuilder::placed(const std::string& value, std::string_view shown) {
  shown_ += shown;
  if (value.find('/') != std::string::npos) {
    scanner_.value_has_slash();
  }
  Place place = scanner_.place();
  if (form_ == NameForm::text) {
    bool literal = !scanner_.nested() &&
                   (place == Place::word || place == Place::single || place == Place::double_quote);
    refused_ = refused_ || !literal;
    line_.text += literal ? quote_name(value, place) : "";
    return;
  }
  auto found = std::find(line_.names.begin(), line_.names.end(), value);
  std::size_t index = static_cast<std::size_t>(found - line_.names.begin());
  if (found == line_.names.end()) {
    line_.names.push_back(value);
  }
  line_.text += place == Place::refused ? "" : written_reference(place, index);
}

bool CommandBuilder::build(CommandLine& out) {
  scanner_.finish();
  if (refused_ || scanner_.refused()) {
    return false;
  }
  out = line_;
  return true;
}

ExpandStatus expand_placeholders(std::string_view command_template, std::string_view name, std::size_t size,
                                 bool append, const HostName& host_name, Expansion& out,
                                 const std::string* parameter, NameForm form) {
  out = Expansion{};
  CommandBuilder builder(form);
  ShellScanner& scanner = builder.scanner();
  bool inserted = false;
  bool marked = false;
  // One placeholder: the name or its stem, unless it would reach the size (`checked`; the appended
  // name is left to the check of the whole line).
  auto insert = [&](bool without_extension, bool checked) {
    std::string value = without_extension ? name_without_extension(name) : std::string(name);
    std::size_t chars = text_length(value);
    if (checked && out.length + chars >= size) {
      if (!without_extension) {
        return ExpandStatus::name_too_long;
      }
      return value.size() < name.size() ? ExpandStatus::name_with_extension_too_long
                                        : ExpandStatus::name_without_extension_too_long;
    }
    std::string host = host_name(value);
    if (host.starts_with('-')) {
      host.insert(0, "./");  // never an option
    }
    builder.placed(host, value);
    out.length += chars;
    inserted = true;
    return ExpandStatus::ok;
  };
  std::size_t length = 1;
  for (std::size_t i = 0; i < command_template.size(); i += length) {
    if (!marked && scanner.at_top() && command_template.substr(i).starts_with(kParameterMark)) {
      marked = true;
      length = kParameterMark.size();
      if (parameter == nullptr) {
        out.parameter = i;
        out.length += kParameterMark.size();
      } else {
        builder.text(*parameter);
        out.length += text_length(*parameter);
      }
      continue;
    }
    if (scanner.step(command_template, i, length) == ShellScanner::Role::placeholder) {
      bool doubled = i + 1 < command_template.size() && command_template[i + 1] == '%';
      length = doubled ? 2 : 1;
      ExpandStatus status = insert(doubled, true);
      if (status != ExpandStatus::ok) {
        return status;
      }
      continue;
    }
    std::string_view piece = command_template.substr(i, length);
    builder.stepped(piece);
    out.length += static_cast<std::size_t>(
        std::count_if(piece.begin(), piece.end(), [](char c) { return !is_continuation(c); }));
  }
  if (!inserted && append) {
    builder.text(" ");
    out.length += 1;
    (void)scanner.step("%", 0, length);
    (void)insert(false, false);
  }
  bool built = builder.build(out.command);
  out.shown = builder.shown();
  if (out.length >= size) {
    return ExpandStatus::line_too_long;
  }
  return built ? ExpandStatus::ok : ExpandStatus::unsafe_place;
}

}  // namespace exec
