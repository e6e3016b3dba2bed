// OS/2 path texts: drive letters, separators, "." and "..", full paths and the length limit.
#include "platform/files/os2_path.h"

namespace platform {
namespace {

constexpr char kUpperOffset = 'a' - 'A';

// Appends the components of `text` to `out`, whose first `floor` characters are never removed
// by "..". `separator` goes before each component.
void append_components(std::string_view text, bool (*is_separator)(char), char separator, std::size_t floor,
                       std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_separator(text[i])) {
      ++i;
    }
    std::size_t start = i;
    while (i < text.size() && !is_separator(text[i])) {
      ++i;
    }
    std::string_view part = text.substr(start, i - start);
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      std::size_t cut = out.rfind(separator);
      out.resize(cut == std::string::npos || cut < floor ? floor : cut);
      continue;
    }
    out += separator;
    out += part;
  }
}

bool is_os2_separator(char c) {
  return is_path_separator(c);
}
bool is_host_separator(char c) {
  return c == '/';
}

char upper_letter(char c) {
  if (c >= 'a' && c <= 'z') {
    return static_cast<char>(c - kUpperOffset);
  }
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

}  // namespace

char path_drive(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    return upper_letter(path[0]);
  }
  return 0;
}

std::size_t text_chars(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead >= 0xF5) {
      length = 1;
    }
    std::size_t k = 1;
    while (k < length && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) {
      ++k;
    }
    i += k < length ? 1 : length;  // a broken sequence: its lead byte is a character of its own
    ++count;
  }
  return count;
}

Result make_full_path(std::string_view path, char current_drive, const DriveDirLookup& dir_of,
                      std::string& out) {
  out.clear();
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return ERROR_INVALID_NAME;
  }
  char drive = current_drive;
  std::string_view tail = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = upper_letter(path[0]);
    tail = path.substr(2);
  }
  drive = upper_letter(drive);
  if (drive == 0) {
    return ERROR_INVALID_DRIVE;
  }
  out += drive;
  out += ':';
  constexpr std::size_t kFloor = 2;
  if (tail.empty() || !is_path_separator(tail.front())) {
    append_components(dir_of ? dir_of(drive) : std::string(), is_os2_separator, '\\', kFloor, out);
  }
  append_components(tail, is_os2_separator, '\\', kFloor, out);
  if (out.size() == kFloor) {
    out += '\\';
  }
  if (text_chars(out) > MAX_PATH_CHARS) {
    out.clear();
    return ERROR_FILENAME_EXCED_RANGE;
  }
  return NO_ERROR;
}

std::string full_path_tail_as_host(std::string_view full_path) {
  std::string tail(full_path.size() > 3 ? full_path.substr(3) : std::string_view());
  for (char& c : tail) {
    if (c == '\\') {
      c = '/';
    }
  }
  return tail;
}

void split_last_component(std::string_view path, std::string_view& folder, std::string_view& name) {
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    cut = path_drive(path) != 0 ? 1 : std::string_view::npos;
  }
  if (cut == std::string_view::npos) {
    folder = {};
    name = path;
    return;
  }
  folder = path.substr(0, cut + 1);
  name = path.substr(cut + 1);
}

std::string lexical_host_path(std::string_view path, std::string_view host_cwd) {
  std::string out;
  out.reserve(path.size() + host_cwd.size() + 1);
  if (path.empty() || path.front() != '/') {
    append_components(host_cwd, is_host_separator, '/', 0, out);
  }
  append_components(path, is_host_separator, '/', 0, out);
  if (out.empty()) {
    out.push_back('/');
  }
  return out;
}

}  // namespace platform
