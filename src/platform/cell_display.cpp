// Display form of buffer characters.
#include "platform/cell_display.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <mutex>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace platform {

void ensure_utf8_ctype() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::setlocale(LC_CTYPE, "");
    // A single-byte locale such as "C" would make wcwidth refuse characters beyond its own set.
    if (MB_CUR_MAX == 1) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
  });
}

char32_t display_char(char32_t ch) {
  if (ch == 0) {
    return U' ';
  }
  if (ch < 0x20 || ch == 0x7F) {
    return cp437_to_unicode(static_cast<std::uint8_t>(ch));
  }
  if (is_raw_byte(ch)) {
    return cp437_to_unicode(static_cast<std::uint8_t>(ch - kRawByteBase));
  }
  if (ch < 0x7F) {
    return ch;
  }
  ensure_utf8_ctype();
  return ::wcwidth(static_cast<wchar_t>(ch)) == 1 ? ch : kWidthStandIn;
}

}  // namespace platform
