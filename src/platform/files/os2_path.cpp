// OS/2 path texts: drive letters, separators, "." and "..", full paths and the length limit.
#include "platform/files/os2_path.h"

namespace platform {
namespace {

constexpr char kUpperOffset = 'a' - 'A';

// Appends the components of `text` to `out`, whose first `floor` characters are never removed
// by "..". `separator` goes before each component.
void append_components(std::string_view text, bool (*is_separator)(char), char separator, std::size_t floor,
                       std::string& out) {
  // Runs of separators are skipped before each component, so "A\\\\B" and "A\B" append the same
  // text.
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
    // An empty part arises only when the text ends in separators, so a trailing one adds nothing.
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      // With floor 2, "C:\SRC\LIB" is cut at 6 to "C:\SRC", then at 2 to "C:"; a further ".."
      // finds no separator and stays at the floor.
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

// The closing zero is needed because find_first_of takes this array as a C string.
constexpr char kStandInBytes[] = {'\\', NAME_STAND_IN, '\0'};
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The byte a stand-in "`XX" at the start of `text` stands for, or 0 when `text` does not begin with one
// of the stand-ins os2_name_of_host writes (only those are taken back: "`2F" never makes a "/").
char stand_in_at(std::string_view text) {
  if (text.size() < 3 || text[0] != NAME_STAND_IN) {
    return 0;
  }
  char high = text[1];
  // Only the second digit can be a letter, so folding its case alone makes "`5c" read like "`5C".
  char low = static_cast<char>(text[2] >= 'a' && text[2] <= 'f' ? text[2] - kUpperOffset : text[2]);
  if (high == '5' && low == 'C') {
    return '\\';
  }
  return high == '6' && low == '0' ? NAME_STAND_IN : 0;
}

// Appends the host spelling of one OS/2 name to `out`.
void append_host_name(std::string_view name, std::string& out) {
  if (name.find(NAME_STAND_IN) == std::string_view::npos) {
    out += name;
    return;
  }
  // Decoded bytes are not scanned again: "`605C" gives "`" and then the plain text "5C", not a
  // "\".
  for (std::size_t i = 0; i < name.size();) {
    char byte = stand_in_at(name.substr(i));
    if (byte != 0) {
      out += byte;
      i += 3;
    } else {
      out += name[i++];
    }
  }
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
    // The chain above yields 3 for these bytes too, though no valid UTF-8 sequence starts with
    // them.
    if (lead >= 0xF5) {
      length = 1;
    }
    std::size_t k = 1;
    while (k < length && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) {
      ++k;
    }
    // For E2 82 41 the loop stops at k = 2 of 3, so E2, 82 and 41 count as three characters.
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
    // A bad letter gives 0, which replaces the current drive and so ends in ERROR_INVALID_DRIVE
    // instead of falling back to it.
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
  // "C:MAIN.C" with the directory "\SRC" becomes "C:\SRC\MAIN.C". A bare "C:" gives the directory
  // itself, and without a lookup the root is used.
  if (tail.empty() || !is_path_separator(tail.front())) {
    append_components(dir_of ? dir_of(drive) : std::string(), is_os2_separator, '\\', kFloor, out);
  }
  append_components(tail, is_os2_separator, '\\', kFloor, out);
  // Components bring their separator in front, so a root is still the bare "C:" here.
  if (out.size() == kFloor) {
    out += '\\';
  }
  // Measured after folding, so a long text whose ".." parts shorten it enough is accepted.
  if (text_chars(out) > MAX_PATH_CHARS) {
    out.clear();
    return ERROR_FILENAME_EXCED_RANGE;
  }
  return NO_ERROR;
}

bool host_name_needs_stand_in(std::string_view host_name) {
  for (std::size_t i = host_name.find_first_of(kStandInBytes); i != std::string_view::npos;
       i = host_name.find_first_of(kStandInBytes, i + 1)) {
    if (host_name[i] == '\\' || stand_in_at(host_name.substr(i)) != 0) {
      return true;
    }
  }
  return false;
}

std::string os2_name_of_host(std::string_view host_name) {
  if (!host_name_needs_stand_in(host_name)) {
    return std::string(host_name);
  }
  std::string name;
  name.reserve(host_name.size() + 8);
  for (std::size_t i = 0; i < host_name.size(); ++i) {
    char c = host_name[i];
    // A "`" needs its stand-in only where the text after it would read as one ("`5C", "`60").
    if (c == '\\' || (c == NAME_STAND_IN && stand_in_at(host_name.substr(i)) != 0)) {
      name += NAME_STAND_IN;
      // The two halves of the byte become its hex digits: "\" is 0x5C and gives "5C", "`" is 0x60
      // and gives "60".
      name += kHexDigits[static_cast<unsigned char>(c) >> 4];
      name += kHexDigits[static_cast<unsigned char>(c) & 0xF];
    } else {
      name += c;
    }
  }
  return name;
}

std::string host_name_of_os2(std::string_view os2_name) {
  std::string name;
  append_host_name(os2_name, name);
  return name;
}

std::string full_path_tail_as_host(std::string_view full_path) {
  // Skips the three characters of "C:\", so the input must already have the form make_full_path
  // produces.
  std::string_view tail = full_path.size() > 3 ? full_path.substr(3) : std::string_view();
  std::string host;
  host.reserve(tail.size());
  while (!tail.empty()) {
    // The path is split before its names are decoded; the other way round, a "\" that came from
    // "`5C" would be taken for a separator.
    std::size_t cut = tail.find('\\');
    append_host_name(tail.substr(0, cut), host);
    if (cut == std::string_view::npos) {
      break;
    }
    host += '/';
    tail.remove_prefix(cut + 1);
  }
  return host;
}

void split_last_component(std::string_view path, std::string_view& folder, std::string_view& name) {
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    // Without a separator the colon at index 1 is the cut, so "C:*.C" splits after "C:"; "1:X"
    // names no drive and is all name.
    cut = path_drive(path) != 0 ? 1 : std::string_view::npos;
  }
  if (cut == std::string_view::npos) {
    folder = {};
    name = path;
    return;
  }
  // Both results are views into the caller's text and are valid only as long as it is.
  folder = path.substr(0, cut + 1);
  name = path.substr(cut + 1);
}

std::string lexical_host_path(std::string_view path, std::string_view host_cwd) {
  std::string out;
  out.reserve(path.size() + host_cwd.size() + 1);
  if (path.empty() || path.front() != '/') {
    // With floor 0 a ".." can empty the text: "/a/.." is cut at 0, and the check for an empty
    // result below turns that into "/".
    append_components(host_cwd, is_host_separator, '/', 0, out);
  }
  append_components(path, is_host_separator, '/', 0, out);
  if (out.empty()) {
    out.push_back('/');
  }
  return out;
}

}  // namespace platform
