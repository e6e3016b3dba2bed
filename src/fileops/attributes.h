// The dialog that shows and changes a file's time stamp and attributes, and the texts of packed times
// and dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileops {

// Shows and changes the time stamp and the attributes (archive, read-only, hidden, system) of one
// file or directory by its path; `attributes` are the entry's list attributes (only its directory
// bit is used: a directory's time is not edited). Every key writes what changed at once; Enter and
// Esc end the dialog. Returns 0.
int attribute_dialog(std::string_view path, std::uint8_t attributes);

// "HH:MM" of a packed time.
[[nodiscard]] std::string time_text(std::uint16_t time);
// "DD.MM.YYYY" of a packed date.
[[nodiscard]] std::string date_text(std::uint16_t date);
// "HSRA" with "." for each clear bit.
[[nodiscard]] std::string attribute_text(std::uint8_t attributes);

// Reads a typed "HH:MM" and "DD.MM.YYYY" into a packed stamp (seconds 0); false unless both make a
// real local time between 1980 and 2107.
[[nodiscard]] bool parse_stamp(const std::string& time, const std::string& date, std::uint16_t& packed_time,
                               std::uint16_t& packed_date);

}  // namespace fileops
