/*
 * Checks that decoding and encoding again give back the same bytes, for valid text and for text
 * that is cut short, overlong or otherwise invalid, and compares some code page 437 characters
 * with their Unicode values.
 */
#include "platform/terminal/utf8.h"

#include <gtest/gtest.h>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"

namespace platform {
namespace {

// Builds expected text with one raw-byte character for each value; a value must be 0x80 to 0xFF
// for utf8_append to turn it back into its byte.
std::u32string raw(std::initializer_list<char32_t> bytes) {
  std::u32string text;
  for (char32_t byte : bytes) {
    text += kRawByteBase + byte;
  }
  return text;
}

TEST(Utf8, DecodesValidAndKeepsInvalidBytesAsCharacters) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"A\xC3\x84", U"A\u00C4"},
      {"\xE2\x95\x94\xF0\x9F\x98\x80", U"\u2554\U0001F600"},
      {"\xC3", raw({0xC3})},                      // cut short
      {"\xC0\xAF", raw({0xC0, 0xAF})},            // overlong
      {"\xED\xA0\x80", raw({0xED, 0xA0, 0x80})},  // encoded surrogate
      {"a\xFFz", U"a" + raw({0xFF}) + U"z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_to_u32(c.text), c.expected) << c.text;
    std::string back;
    for (char32_t ch : c.expected) {
      utf8_append(back, ch);
    }
    EXPECT_EQ(back, c.text) << "bytes come back unchanged";
  }
  // The literal is split because b is a hex digit and would be read as part of the \xFF escape.
  EXPECT_EQ(utf8_length("\xC3\x84\xFF"
                        "b"),
            3U);
}

TEST(Cp437, MapsTheFrameAndMarkerCharacters) {
  EXPECT_EQ(cp437_to_unicode(0xC9), U'\u2554');
  EXPECT_EQ(cp437_to_unicode(0xB3), U'\u2502');
  EXPECT_EQ(cp437_to_unicode(0xDB), U'\u2588');
  EXPECT_EQ(cp437_to_unicode(0xFA), U'\u00B7');
  EXPECT_EQ(cp437_to_unicode(0x18), U'\u2191');
  EXPECT_EQ(cp437_to_unicode('A'), U'A');
}

}  // namespace
}  // namespace platform
