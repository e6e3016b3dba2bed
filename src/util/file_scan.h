// Reading one file block by block and handing every match of a search text to a visitor. Each new
// block keeps the last (text length - 1) bytes of the one before, so no match is ever lost at a
// block border and none is reported twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/system/result.h"
#include "util/text_matcher.h"

namespace util {

// The bytes a scan has in hand when it reports a match.
struct ScanBlock {
  const unsigned char* data;  // the block: the kept bytes of the one before, then the new ones
  std::size_t size;
  std::uint64_t file_offset;  // where data[0] stands in the file
  bool binary;                // the file's first block held a zero byte
};

// What a visitor tells the scan after a match.
enum class ScanStep : std::uint8_t { next_match, stop };

// Called for each match, in file order, with the block and the match's offset in it.
using MatchVisitor = std::function<ScanStep(const ScanBlock& block, std::size_t match)>;
// Called between blocks; returns false to end the scan (the user cancelled).
using ScanCheck = std::function<bool()>;

// How a scan ended.
enum class ScanEnd : std::uint8_t {
  completed,    // the file was read to its end
  stopped,      // the visitor or the check ended it
  open_failed,  // the file could not be opened (a folder, FIFO or device is never opened)
  read_failed,  // reading failed part way; the matches before were reported
};

// The bytes a block reads by default: large reads, and small enough to stay in the cache.
inline constexpr std::size_t SCAN_BLOCK_BYTES = 256U << 10;

struct ScanOptions {
  std::size_t block_bytes = SCAN_BLOCK_BYTES;  // new bytes read for each block (tests make it small)
  ScanCheck check;                             // may be empty
};

// Scans the file `os2_path` for `matcher`'s text. `error` gets the failure's result code.
ScanEnd scan_file(std::string_view os2_path, const TextMatcher& matcher, const MatchVisitor& visitor,
                  const ScanOptions& options, platform::Result& error);

}  // namespace util
