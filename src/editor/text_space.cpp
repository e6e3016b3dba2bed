// The text space over one reservation: blocks are handed out first fit from a map of free ranges and
// merged with their free neighbours when they come back.
#include "editor/text_space.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>

#include "editor/line_chain.h"
#include "platform/system/anonymous_memory.h"

namespace editor {

namespace detail {
// Hands out the text of open files as blocks of one reserved address range. open_text_space
// reserves the range, writes the constant texts into its first 2 MiB unit and enters the rest in a
// map of free ranges. TextBlock takes its place from that map, has the pages made usable and
// returns both on release. A block is measured twice: its span in 2 MiB units says which addresses
// it owns, its usable part in pages says how far memory may be touched.
const char* text_space_base = nullptr;
std::uint64_t text_space_length = 0;
}  // namespace detail

namespace {

constexpr std::size_t kUnit = std::size_t{2} << 20;  // blocks start on huge pages
constexpr std::size_t kLeastSpace = std::size_t{64} << 20;

// Rounds by whole division, so 3 MiB in units of 2 MiB gives 2 units, 4 MiB. `size + unit - 1`
// must not overflow.
std::size_t round_up(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// The reservation and its free ranges (start -> length). Never destroyed: files may close while the
// program's other statics go away.
struct Space {
  platform::ReservedMemory memory;
  // Ranges in the map neither overlap nor touch, because give_range merges neighbours.
  // take_range_at depends on this.
  std::map<std::uint64_t, std::uint64_t> free;
};

Space& space() {
  static Space& the_space = *new Space;
  return the_space;
}

// Takes `length` bytes (whole units) from the first free range that holds them.
bool take_range(std::uint64_t length, std::uint64_t& offset) {
  auto& free = space().free;
  for (auto range = free.begin(); range != free.end(); ++range) {
    if (range->second >= length) {
      offset = range->first;
      std::uint64_t rest = range->second - length;
      free.erase(range);
      if (rest > 0) {
        // The rest keeps the higher addresses: taking 4 MiB from a range at 2 MiB of length 62 MiB
        // leaves 58 MiB at 6 MiB.
        free.emplace(offset + length, rest);
      }
      return true;
    }
  }
  return false;
}

// Takes the `length` bytes right behind `end` when they are free.
bool take_range_at(std::uint64_t end, std::uint64_t length) {
  auto& free = space().free;
  // Free space directly behind a held block has to start exactly at `end`, so one key lookup is
  // enough.
  auto range = free.find(end);
  if (range == free.end() || range->second < length) {
    return false;
  }
  std::uint64_t rest = range->second - length;
  free.erase(range);
  if (rest > 0) {
    free.emplace(end + length, rest);
  }
  return true;
}

// Joins the follower first, then the predecessor. With 2-4 and 6-8 MiB free, returning 4-6 makes
// 4-8 and then a single entry 2-8.
void give_range(std::uint64_t offset, std::uint64_t length) {
  auto& free = space().free;
  auto next = free.lower_bound(offset);
  if (next != free.end() && offset + length == next->first) {
    length += next->second;
    next = free.erase(next);
  }
  if (next != free.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == offset) {
      before->second += length;
      return;
    }
  }
  free.emplace(offset, length);
}

}  // namespace

bool open_text_space() {
  // The base doubles as the mark that the space is open. It is set only after every step has
  // succeeded, so a failed attempt can be repeated.
  if (detail::text_space_base != nullptr) {
    return true;
  }
  Space& the_space = space();
  if (!the_space.memory.reserve(TEXT_SPACE_LIMIT, kLeastSpace)) {
    return false;
  }
  if (!the_space.memory.make_range_usable(0, page_size(), true)) {
    the_space.memory.release();
    return false;
  }
  char* constants = the_space.memory.data();
  constants[EMPTY_LINE_OFFSET] = '\n';
  std::memcpy(constants + TOP_LINE_OFFSET, TOP_OF_FILE_TEXT.data(), TOP_OF_FILE_TEXT.size());
  constants[TOP_LINE_OFFSET + TOP_OF_FILE_TEXT.size()] = '\n';
  the_space.free.clear();
  // The first unit stays out of the map, so no block can ever cover the constant texts.
  the_space.free.emplace(kUnit, the_space.memory.reserved() - kUnit);
  detail::text_space_base = constants;
  detail::text_space_length = the_space.memory.reserved();
  return true;
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : offset_(std::exchange(other.offset_, 0)),
      size_(std::exchange(other.size_, 0)),
      span_(std::exchange(other.span_, 0)),
      usable_(std::exchange(other.usable_, 0)),
      held_(std::exchange(other.held_, false)) {}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
  // Without this test a self-move would release the text it is meant to keep.
  if (this != &other) {
    release();
    offset_ = std::exchange(other.offset_, 0);
    size_ = std::exchange(other.size_, 0);
    span_ = std::exchange(other.span_, 0);
    usable_ = std::exchange(other.usable_, 0);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

bool TextBlock::allocate(std::size_t size, bool back_now) {
  release();
  // Refusing oversized requests here also keeps round_up from overflowing.
  if (!open_text_space() || size >= detail::text_space_length) {
    return false;
  }
  // An empty text still gets a real place: size 0 counts as 1 byte and takes a 2 MiB span with one
  // usable page.
  const std::size_t span = round_up(std::max<std::size_t>(size, 1), kUnit);
  const std::size_t usable = round_up(std::max<std::size_t>(size, 1), page_size());
  std::uint64_t offset = 0;
  if (!take_range(span, offset)) {
    return false;
  }
  if (!space().memory.make_range_usable(offset, usable, back_now)) {
    // held_ is not set yet, so release would not return this range.
    give_range(offset, span);
    return false;
  }
  offset_ = offset;
  size_ = size;
  span_ = span;
  usable_ = usable;
  held_ = true;
  return true;
}

bool TextBlock::back(std::size_t from) {
  return !held_ || from >= usable_ || space().memory.back_range(offset_ + from, usable_ - from);
}

bool TextBlock::grow(std::size_t size) {
  if (!held_) {
    return allocate(size);
  }
  if (size <= usable_) {
    size_ = std::max(size_, size);
    return true;
  }
  const std::size_t usable = round_up(size, page_size());
  const std::size_t span = round_up(size, kUnit);
  // The short circuit claims addresses only when the span has to grow. From a 2 MiB span, growing
  // to 1 MiB claims nothing, while 5 MiB needs a span of 6 and asks for the 4 MiB behind.
  if (span > span_ && !take_range_at(offset_ + span_, span - span_)) {
    // The space behind is taken: the text moves to a block of its own size.
    TextBlock moved;
    // The old block stays held until the copy is done, so a failure here loses nothing; the move
    // assignment then releases it.
    if (!moved.allocate(size)) {
      return false;
    }
    std::memcpy(moved.data(), data(), size_);
    *this = std::move(moved);
    return true;
  }
  if (!space().memory.make_range_usable(offset_ + usable_, usable - usable_, true)) {
    // Returns only what this call claimed; span_ still has its old value.
    if (span > span_) {
      give_range(offset_ + span_, span - span_);
    }
    return false;
  }
  span_ = std::max(span_, span);
  usable_ = usable;
  size_ = size;
  return true;
}

void TextBlock::release() {
  if (!held_) {
    return;
  }
  // Pages are dropped by usable_ and addresses returned by span_, so both calls must come before
  // the fields are cleared.
  space().memory.drop_range(offset_, usable_);
  give_range(offset_, span_);
  offset_ = 0;
  size_ = 0;
  span_ = 0;
  usable_ = 0;
  held_ = false;
}

char* TextBlock::data() const {
  // Offset 0 is a real place, the empty line, so held_ decides and not the offset.
  return held_ ? space().memory.data() + offset_ : nullptr;
}

}  // namespace editor
