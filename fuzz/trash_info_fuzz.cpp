// Fuzzes the reader of trash info files, which other programs write: any text either gives a path with
// no zero byte whose encoding reads back the same, or is refused; a deletion date it keeps packs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/trash/trash_info.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::TrashInfo info;
  if (!platform::parse_trash_info(text, info)) {
    return 0;
  }
  check(!info.path.empty() && info.path.find('\0') == std::string::npos);
  std::string back;
  check(platform::percent_decode(platform::percent_encode(info.path), back) && back == info.path);
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  check(info.deletion_date.empty() || platform::packed_deletion_date(info.deletion_date, date, time));
  return 0;
}
