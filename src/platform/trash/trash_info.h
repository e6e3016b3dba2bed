// The text of a trash info file in the freedesktop.org layout: the "[Trash Info]" group
// with the trashed entry's original path (percent-encoded) and its deletion date (local time,
// "YYYY-MM-DDThh:mm:ss"). Info files are outside input: the reader accepts only what it understands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t TRASH_INFO_LIMIT = 16 * 1024;  // longer info files are not read

// A path with every byte outside letters, digits and "-_.~/" written as "%XX", as URLs escape it.
[[nodiscard]] std::string percent_encode(std::string_view path);
// The bytes a percent-encoded text stands for; false for a "%" without two hex digits or a zero byte.
[[nodiscard]] bool percent_decode(std::string_view text, std::string& out);

// The info file's text for the (not yet encoded) path and the date.
[[nodiscard]] std::string compose_trash_info(std::string_view path, std::string_view deletion_date);

struct TrashInfo {
  std::string path;           // decoded; absolute, or relative to the folder that holds the trash
  std::string deletion_date;  // as written, empty when missing or malformed
};
// Reads an info file's text: the keys of its "[Trash Info]" group. False when the group or a usable
// Path is missing.
[[nodiscard]] bool parse_trash_info(std::string_view text, TrashInfo& out);

// A deletion date as packed date and time (bits as a directory search gives them); false when the text
// is not "YYYY-MM-DDThh:mm:ss" with values in range from 1980 on.
[[nodiscard]] bool packed_deletion_date(std::string_view date, std::uint16_t& packed_date,
                                        std::uint16_t& packed_time);

}  // namespace platform
