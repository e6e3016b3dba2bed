// Unicode simple case folding, for matching names that differ only in letter case ("Über" and
// "üBER", "ΣΟΦΊΑ" and "σοφία"), without a library.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The simple case folding of one code point (its one-character lower-case form for matching); a
// code point without one comes back unchanged.
[[nodiscard]] char32_t simple_case_fold(char32_t code);

// A UTF-8 text with every character folded. Bytes that are not valid UTF-8 are kept as they are, so
// two names fold alike only when they match character for character.
[[nodiscard]] std::string fold_case(std::string_view text);

// True when the two texts are equal after folding.
[[nodiscard]] bool same_folded(std::string_view a, std::string_view b);

}  // namespace platform
