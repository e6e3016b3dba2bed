// What the display shows for a cell's character: control codes and raw bytes as their code page 437
// glyphs, and a one-cell stand-in for characters that do not take exactly one terminal cell.
#pragma once

namespace platform {

inline constexpr char32_t kWidthStandIn = U'?';

// Chooses a UTF-8 character type for the process when the current one is not (once).
void ensure_utf8_ctype();

[[nodiscard]] char32_t display_char(char32_t ch);

}  // namespace platform
