// Names as data in boxes and windows.
#include "winlib/shown_name.h"

#include <cstdint>

#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/text_utils.h"

namespace winlib {

std::string shown_name(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (char c : name) {
    // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and pass
    // for control characters.
    auto byte = static_cast<unsigned char>(c);
    if (c == '^') {
      platform::utf8_append(shown, LITERAL_CARET);
    } else if (byte < 0x20 || byte == 0x7F) {
      // A zero byte becomes a space; left in, it would end the text early for text_shorten.
      platform::utf8_append(shown, platform::cp437_to_unicode(byte == 0 ? 0x20 : byte));
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string shown_name(std::string_view name, int max_chars) {
  std::string shown = shown_name(name);
  // text_shorten may return a pointer into shown; the returned string copies the text before shown
  // is destroyed.
  return text_shorten(shown.c_str(), max_chars);
}

}  // namespace winlib
