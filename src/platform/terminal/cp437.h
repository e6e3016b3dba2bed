// Code page 437: the Unicode character of each byte value, for characters the program names by their PC code.
#pragma once

#include <cstdint>

namespace platform {

// The Unicode character that code page 437 shows for `code` (0x00 stays 0).
[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t code);

}  // namespace platform
