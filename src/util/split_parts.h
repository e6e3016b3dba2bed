// The pure rules of split parts: the 291-byte header of the first part, the part numbers as name
// extensions, the base name of a file and the joining of a folder and a name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

inline constexpr std::size_t PART_HEADER_BYTES = 291;
inline constexpr std::size_t HEADER_NAME_OFFSET = 32;
inline constexpr std::size_t HEADER_NAME_BYTES = 255;  // the name and at least one closing zero
inline constexpr std::size_t HEADER_SIZE_OFFSET = 287;
inline constexpr std::uint16_t HEADER_MARK = 2;
inline constexpr std::uint64_t PART_SIZE_DEFAULT = 360000;
inline constexpr std::uint64_t SPLIT_SIZE_LIMIT = 0xFFFFFFFFULL;  // the header holds a 32-bit size

using PartHeaderBytes = std::array<unsigned char, PART_HEADER_BYTES>;

// The header for a source file's name (at most 254 bytes, no folder) and size: the mark 2 in the
// first two bytes, zeros up to the name, the name padded with zeros, the size little-endian.
[[nodiscard]] PartHeaderBytes encode_part_header(std::string_view name, std::uint32_t size);

// What the header reader found.
enum class HeaderCheck : std::uint8_t {
  good,
  too_short,  // fewer than 291 bytes
  no_name,    // the name is empty, has no closing zero, is "." or "..", or holds "/" or "\"
};

struct PartHeader {
  std::string name;  // the source's name, safe to put into the destination folder
  std::uint32_t size = 0;
};

// Reads a header from `size` bytes of untrusted data. Bytes 0-31 are not looked at.
[[nodiscard]] HeaderCheck decode_part_header(const unsigned char* data, std::size_t size, PartHeader& out);

// The extension of part `number`: three upper-case hexadecimal digits, more once they run out
// (0 "000", 10 "00A", 255 "0FF", 4096 "1000").
[[nodiscard]] std::string part_extension(std::uint32_t number);

// A file name without its extension (from the last "."; a leading "." is not an extension dot):
// "NAME.TXT" "NAME", "a.tar.gz" "a.tar", ".bashrc" ".bashrc", "NAME" "NAME".
[[nodiscard]] std::string name_base(std::string_view name);

// The last component of a path (after the last "\" or the drive's ":").
[[nodiscard]] std::string_view path_name(std::string_view path);

// A folder and a name joined with "\" (none when the folder is empty, ends with "\" or is a bare
// drive "C:").
[[nodiscard]] std::string join_folder(std::string_view folder, std::string_view name);

// The part size typed into "Size        : ": its decimal digits (blanks around them allowed); 0 when
// it holds anything else or is too large for 64 bits.
[[nodiscard]] std::uint64_t parse_part_size(std::string_view text);

}  // namespace util
