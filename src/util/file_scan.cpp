// The block-by-block scan of one file with the overlap that keeps matches across block borders.
#include "util/file_scan.h"

#include <cstring>
#include <memory>

#include "platform/files/file_io.h"

namespace util {
namespace {

// Reads until `want` bytes are in or the file ends: a short read is not the end of the file.
platform::Result read_fully(platform::File& file, unsigned char* into, std::size_t want, std::size_t& got) {
  got = 0;
  while (got < want) {
    std::size_t done = 0;
    platform::Result result = file.read(into + got, want - got, done);
    if (result != platform::NO_ERROR) {
      return result;
    }
    if (done == 0) {
      break;
    }
    got += done;
  }
  return platform::NO_ERROR;
}

}  // namespace

ScanEnd scan_file(std::string_view os2_path, const TextMatcher& matcher, const MatchVisitor& visitor,
                  const ScanOptions& options, platform::Result& error) {
  error = platform::NO_ERROR;
  platform::File file;
  error = file.open(os2_path, platform::Access::read, platform::OpenFlags::none, platform::Share::deny_none);
  if (error != platform::NO_ERROR) {
    return ScanEnd::open_failed;
  }
  // One byte less than the text: the kept tail is too short to hold a whole match, so nothing
  // already reported is found again. The test for zero keeps the unsigned subtraction from
  // wrapping on an empty text.
  std::size_t keep_max = matcher.length() > 0 ? matcher.length() - 1 : 0;
  std::size_t block = options.block_bytes > 0 ? options.block_bytes : SCAN_BLOCK_BYTES;
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(keep_max + block);
  std::size_t kept = 0;
  std::uint64_t offset = 0;  // file offset of buffer[0]
  bool first = true;
  bool binary = false;
  for (;;) {
    std::size_t got = 0;
    error = read_fully(file, buffer.get() + kept, block, got);
    if (error != platform::NO_ERROR) {
      return ScanEnd::read_failed;
    }
    if (first) {
      binary = looks_binary(buffer.get(), got);
      first = false;
    }
    std::size_t size = kept + got;
    ScanBlock view{buffer.get(), size, offset, binary};
    // The search goes on one byte after the match, not after its end, so overlapping matches
    // count: "aa" is found three times in "aaaa".
    for (std::size_t at = matcher.find(view.data, size); at != TextMatcher::npos;
         at = matcher.find(view.data, size, at + 1)) {
      if (visitor(view, at) == ScanStep::stop) {
        return ScanEnd::stopped;
      }
    }
    // read_fully comes back short without an error just at the end of the file. A file whose
    // length is a multiple of the block takes one more round with no new bytes.
    if (got < block) {
      return ScanEnd::completed;
    }
    if (options.check && !options.check()) {
      return ScanEnd::stopped;
    }
    // With blocks smaller than the text, the buffer may not hold keep_max bytes yet. Then all of
    // it is kept and grows with each read.
    std::size_t next_keep = size < keep_max ? size : keep_max;
    std::memmove(buffer.get(), buffer.get() + size - next_keep, next_keep);
    // The offset moves by the bytes dropped. With a text of 6 and blocks of 10, the first round
    // holds 10 bytes and keeps 5, so offset is 5; the next holds 15 and offset becomes 15.
    offset += size - next_keep;
    kept = next_keep;
  }
}

}  // namespace util
