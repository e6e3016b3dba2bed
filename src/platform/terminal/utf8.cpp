// UTF-8 decoding and encoding with raw-byte characters for invalid input.
#include "platform/terminal/utf8.h"

#include <cstdint>

namespace platform {
namespace {

// Turns bytes into characters and back so that decoded text encodes to the same bytes. A sequence
// that breaks a rule yields its first byte as a raw-byte character, and decoding goes on at the
// next byte. Counting and whole-text decoding both step through utf8_decode.
struct LeadRule {
  std::uint8_t mask, value;
  std::size_t length;
  char32_t minimum;
};

// Lead byte C3 matches the first row, as C3 & E0 is C0: two bytes that must give at least 0x80.
constexpr LeadRule kLeadRules[] = {
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

Utf8Step raw(std::uint8_t byte) {
  return {byte < 0x80 ? char32_t{byte} : kRawByteBase + byte, 1};
}

}  // namespace

Utf8Step utf8_decode(std::string_view text, std::size_t position) {
  auto lead = static_cast<std::uint8_t>(text[position]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  for (const LeadRule& rule : kLeadRules) {
    if ((lead & rule.mask) != rule.value) {
      continue;
    }
    if (position + rule.length > text.size()) {
      return raw(lead);
    }
    // The bits outside the mask are payload: C3 84 gives 3, then 3 << 6 | 4, which is 0xC4.
    char32_t ch = lead & static_cast<std::uint8_t>(~rule.mask);
    for (std::size_t i = 1; i < rule.length; ++i) {
      auto next = static_cast<std::uint8_t>(text[position + i]);
      if ((next & 0xC0) != 0x80) {
        return raw(lead);
      }
      ch = (ch << 6) | (next & 0x3F);
    }
    bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
    // F4 90 82 80 would give 0x110080, the value that stands for raw byte 0x80, so the upper limit
    // also keeps the two apart.
    if (ch < rule.minimum || ch > 0x10FFFF || surrogate) {
      return raw(lead);
    }
    return {ch, rule.length};
  }
  return raw(lead);
}

void utf8_append(std::string& out, char32_t ch) {
  // Tested first, since a raw-byte value would otherwise take the four-byte form.
  if (is_raw_byte(ch)) {
    out += static_cast<char>(ch - kRawByteBase);
  } else if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += utf8_decode(text, i).length) {
    ++count;
  }
  return count;
}

std::u32string utf8_to_u32(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    Utf8Step step = utf8_decode(text, i);
    out += step.ch;
    i += step.length;
  }
  return out;
}

}  // namespace platform
