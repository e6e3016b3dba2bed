// Fuzzes the reader of the split header: any input is refused or gives a name that stays inside the
// destination folder (no "/", "\", not empty, not "." or ".."), and a good header written again with
// that name and size reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "util/split_parts.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  util::PartHeader header;
  if (util::decode_part_header(data, size, header) != util::HeaderCheck::good) {
    return 0;
  }
  check(!header.name.empty() && header.name.size() < util::HEADER_NAME_BYTES);
  check(header.name != "." && header.name != "..");
  check(header.name.find_first_of("/\\") == std::string::npos);
  check(header.name.find('\0') == std::string::npos);
  util::PartHeaderBytes again = util::encode_part_header(header.name, header.size);
  util::PartHeader reread;
  check(util::decode_part_header(again.data(), again.size(), reread) == util::HeaderCheck::good);
  check(reread.name == header.name && reread.size == header.size);
  return 0;
}
