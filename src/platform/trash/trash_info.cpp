// Writing and reading trash info files.
#include "platform/trash/trash_info.h"

namespace platform {
namespace {

// Turns a path and a date into the text of an info file and back, working on strings alone with no
// file access and no kept state. Writing escapes the path and places it in a fixed layout. Reading
// goes line by line through the group and passes values through percent_decode and
// packed_deletion_date, which act as filters. A date that fails is dropped, but without a usable
// path the whole text is refused.
constexpr std::string_view kGroup = "[Trash Info]";
constexpr char kHex[] = "0123456789ABCDEF";

// Compares plain ASCII ranges, so the locale has no influence and bytes from 0x80 up are escaped.
bool kept_as_is(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~' || c == '/';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// The digits of `text` from `at` as a number; false when one is not a digit.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  // The carriage return is removed here, so files with CR LF line ends read the same.
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::string percent_encode(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // Needed because a plain char can be negative, and the shift below would then index outside
    // kHex. Byte 0xC3 comes out as "%C3".
    auto byte = static_cast<unsigned char>(c);
    if (kept_as_is(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

bool percent_decode(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: for "%4" the size is 2, and 0 + 2 reaches it.
      if (i + 2 >= text.size()) {
        return false;
      }
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high < 0 || low < 0) {
        return false;
      }
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so a raw zero byte and "%00" are both refused; a host path would end
    // there. On failure `out` holds what was decoded so far.
    if (c == '\0') {
      return false;
    }
    out += c;
  }
  return true;
}

std::string compose_trash_info(std::string_view path, std::string_view deletion_date) {
  std::string text(kGroup);
  text += "\nPath=";
  text += percent_encode(path);
  text += "\nDeletionDate=";
  text += deletion_date;
  text += '\n';
  return text;
}

bool parse_trash_info(std::string_view text, TrashInfo& out) {
  out = TrashInfo{};
  bool in_group = false;
  bool have_path = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    // Without a further newline the rest of the text was the line, and removing all of it ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (line.front() == '[') {
      // Any other group header switches reading off until the wanted one comes again.
      in_group = line == kGroup;
      continue;
    }
    std::size_t equals = line.find('=');
    if (!in_group || equals == std::string_view::npos) {
      continue;
    }
    std::string_view key = trimmed(line.substr(0, equals));
    std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "Path" && !have_path) {
      // A Path that fails to decode leaves have_path false, so a later Path line may still supply
      // it; after a good one later lines are ignored.
      have_path = percent_decode(value, out.path) && !out.path.empty();
    } else if (key == "DeletionDate" && out.deletion_date.empty()) {
      std::uint16_t date = 0;
      std::uint16_t time = 0;
      if (packed_deletion_date(value, date, time)) {
        out.deletion_date = value;
      }
    }
  }
  return have_path;
}

bool packed_deletion_date(std::string_view date, std::uint16_t& packed_date, std::uint16_t& packed_time) {
  // YYYY-MM-DDThh:mm:ss
  if (date.size() != 19 || date[4] != '-' || date[7] != '-' || date[10] != 'T' || date[13] != ':' ||
      date[16] != ':') {
    return false;
  }
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!digits(date, 0, 4, year) || !digits(date, 5, 2, month) || !digits(date, 8, 2, day) ||
      !digits(date, 11, 2, hour) || !digits(date, 14, 2, minute) || !digits(date, 17, 2, second)) {
    return false;
  }
  // Years 1980 to 2107 fill the seven year bits (0 to 127). A leap second of 60 is accepted and
  // packs as 30. Days are not compared with the month, so February 31 passes.
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
      minute > 59 || second > 60) {
    return false;
  }
  // 2000-01-31 packs to 20*512 + 1*32 + 31 = 10303, and 23:59:58 below to 23*2048 + 59*32 + 29 =
  // 49021. Seconds are kept in steps of two.
  packed_date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  packed_time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
  return true;
}

}  // namespace platform
