// Names made safe and short for window fields and titles.
#include "util/shown_name.h"

#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"

namespace util {
namespace {

std::u32string shortened(std::string_view text, int max_chars) {
  std::u32string characters = platform::utf8_to_u32(text);
  auto limit = static_cast<std::size_t>(max_chars < 3 ? 3 : max_chars);
  // The limit is a width on screen: a wide character takes two cells of it.
  if (static_cast<std::size_t>(platform::text_width(characters)) > limit) {
    std::size_t first = characters.size();
    int used = 0;
    while (first > 0 && used + platform::char_cells(characters[first - 1]) <= static_cast<int>(limit - 2)) {
      used += platform::char_cells(characters[--first]);
    }
    while (first < characters.size() && platform::char_cells(characters[first]) == 0) {
      ++first;
    }
    characters = U".." + characters.substr(first);
  }
  for (char32_t& ch : characters) {
    if (ch < 0x20 || ch == 0x7F) {
      ch = platform::cp437_to_unicode(static_cast<std::uint8_t>(ch));
      ch = ch == 0 ? U' ' : ch;
    }
  }
  return characters;
}

}  // namespace

std::string plain_shown_name(std::string_view text, int max_chars) {
  std::string out;
  for (char32_t ch : shortened(text, max_chars)) {
    platform::utf8_append(out, ch);
  }
  return out;
}

}  // namespace util
