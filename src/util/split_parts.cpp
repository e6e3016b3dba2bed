// The header, the part names and the path texts of split and build.
#include "util/split_parts.h"

#include <cstring>

namespace util {

PartHeaderBytes encode_part_header(std::string_view name, std::uint32_t size) {
  PartHeaderBytes bytes{};
  bytes[0] = static_cast<unsigned char>(HEADER_MARK & 0xFF);
  bytes[1] = static_cast<unsigned char>(HEADER_MARK >> 8);
  // A name that is too long is cut to 254 bytes, so the zero-filled array still supplies the
  // closing zero.
  std::size_t length = name.size() < HEADER_NAME_BYTES ? name.size() : HEADER_NAME_BYTES - 1;
  std::memcpy(bytes.data() + HEADER_NAME_OFFSET, name.data(), length);
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[HEADER_SIZE_OFFSET + i] = static_cast<unsigned char>(size >> (8 * i));
  }
  return bytes;
}

HeaderCheck decode_part_header(const unsigned char* data, std::size_t size, PartHeader& out) {
  // Cleared first, so a refused header leaves an empty name and size 0 and not values from an
  // earlier call. The size loop below also relies on starting from 0, as it only ORs bytes in.
  out = PartHeader{};
  if (data == nullptr || size < PART_HEADER_BYTES) {
    return HeaderCheck::too_short;
  }
  const auto* name = reinterpret_cast<const char*>(data + HEADER_NAME_OFFSET);
  // The search is bounded by the name field, so a name without a closing zero cannot run on into
  // the size bytes.
  const void* end = std::memchr(name, 0, HEADER_NAME_BYTES);
  if (end == nullptr) {
    return HeaderCheck::no_name;
  }
  std::string_view text(name, static_cast<std::size_t>(static_cast<const char*>(end) - name));
  if (text.empty() || text == "." || text == ".." || text.find_first_of("/\\") != std::string_view::npos) {
    return HeaderCheck::no_name;
  }
  out.name = std::string(text);
  for (std::size_t i = 0; i < 4; ++i) {
    out.size |= static_cast<std::uint32_t>(data[HEADER_SIZE_OFFSET + i]) << (8 * i);
  }
  return HeaderCheck::good;
}

std::string part_extension(std::uint32_t number) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Digits come out lowest first and are put in front. The body runs at least once, so 0 gives
  // "0", which the padding turns into "000"; 10 goes from "A" to "00A".
  do {
    text.insert(text.begin(), kDigits[number & 0xF]);
    number >>= 4;
  } while (number != 0);
  while (text.size() < 3) {
    text.insert(text.begin(), '0');
  }
  return text;
}

std::string name_base(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::string(name);
  }
  return std::string(name.substr(0, dot));
}

std::string_view path_name(std::string_view path) {
  std::size_t cut = path.find_last_of('\\');
  // The drive's colon counts only when there is no backslash: "C:B.TXT" gives "B.TXT". The result
  // is a view into `path` and must not outlive its text.
  if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':') {
    cut = 1;
  }
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string join_folder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // A backslash after a bare "C:" would change the meaning from the drive's current folder to its
  // root.
  bool bare_drive = folder.size() == 2 && folder[1] == ':';
  if (!folder.empty() && folder.back() != '\\' && !bare_drive) {
    path += '\\';
  }
  path += name;
  return path;
}

std::uint64_t parse_part_size(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (first == std::string_view::npos) {
    return 0;
  }
  std::uint64_t value = 0;
  for (char c : text.substr(first, last - first + 1)) {
    if (c < '0' || c > '9') {
      return 0;
    }
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, because unsigned overflow would wrap unnoticed. With
    // 1844674407370955161 read so far, a digit 5 just reaches UINT64_MAX and passes, while a 6 is
    // refused.
    if (value > (UINT64_MAX - digit) / 10) {
      return 0;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace util
