// Expansion of "%", "%%" and "[ ]" in one command of a template.
#include "exec/template_expansion.h"

#include "exec/shell_scan.h"
#include "platform/files/drives.h"
#include "platform/files/os2_path.h"

namespace exec {
namespace {

constexpr std::string_view kParameterMark = "[ ]";

// Inserts the name for one placeholder, or says why it does not fit.
struct Inserter {
  std::string_view name;
  std::size_t size;
  const HostName& host_name;

  // `checked`: an insertion that would reach the size fails here (the appended name is left to the
  // check of the whole line).
  ExpandStatus insert(bool without_extension, const ShellScanner& scanner, bool after_dollar, bool checked,
                      Expansion& out) const {
    std::string inserted = without_extension ? name_without_extension(name) : std::string(name);
    std::size_t length = text_length(inserted);
    if (checked && out.length + length >= size) {
      if (!without_extension) {
        return ExpandStatus::name_too_long;
      }
      return inserted.size() < name.size() ? ExpandStatus::name_with_extension_too_long
                                           : ExpandStatus::name_without_extension_too_long;
    }
    std::string host = host_name(inserted);
    if (host.starts_with('-')) {
      host.insert(0, "./");  // never an option
    }
    out.line += quote_name(host, scanner, after_dollar);
    out.length += length;
    return ExpandStatus::ok;
  }
};

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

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

ExpandStatus expand_placeholders(std::string_view command_template, std::string_view name, std::size_t size,
                                 bool append, const HostName& host_name, Expansion& out) {
  out = Expansion{};
  Inserter inserter{name, size, host_name};
  ShellScanner scanner;
  bool inserted = false;
  bool after_dollar = false;
  std::size_t length = 1;
  for (std::size_t i = 0; i < command_template.size(); i += length) {
    if (out.parameter == std::string::npos && scanner.at_top() && !scanner.in_comment() &&
        command_template.substr(i).starts_with(kParameterMark)) {
      out.parameter = out.line.size();
      out.length += kParameterMark.size();
      length = kParameterMark.size();
      after_dollar = false;
      continue;
    }
    ShellScanner::Role role = scanner.step(command_template, i, length);
    if (role == ShellScanner::Role::placeholder) {
      bool doubled = i + 1 < command_template.size() && command_template[i + 1] == '%';
      length = doubled ? 2 : 1;
      ExpandStatus status = inserter.insert(doubled, scanner, after_dollar, true, out);
      if (status != ExpandStatus::ok) {
        return status;
      }
      inserted = true;
      after_dollar = false;
      continue;
    }
    std::string_view piece = command_template.substr(i, length);
    out.line += piece;
    for (char c : piece) {
      out.length += is_continuation(c) ? 0 : 1;
    }
    after_dollar = role == ShellScanner::Role::text && piece == "$";
  }
  if (!inserted && append) {
    out.line += ' ';
    out.length += 1;
    (void)inserter.insert(false, scanner, false, false, out);
  }
  return out.length >= size ? ExpandStatus::line_too_long : ExpandStatus::ok;
}

}  // namespace exec
