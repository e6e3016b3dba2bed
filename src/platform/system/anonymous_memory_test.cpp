// Anonymous memory: zeroed blocks that grow with their contents, and reservations made usable in steps.
#include "platform/system/anonymous_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

// Checks the two kinds of memory through their bytes: fresh pages read as zero, written ones keep
// their contents while a block grows or a reservation gains usable space, and dropped ones come
// back zeroed. Only an AnonymousMemory block may move when it grows; addresses inside a
// ReservedMemory stay fixed.
TEST(AnonymousMemory, ZeroedBlocksGrowWithTheirContents) {
  for (std::size_t size : {std::size_t{1}, std::size_t{5000}, std::size_t{3} << 20}) {
    AnonymousMemory block;
    ASSERT_TRUE(block.allocate(size));
    EXPECT_EQ(block.size(), size);
    EXPECT_EQ(block.data()[0], 0);
    EXPECT_EQ(block.data()[size - 1], 0);
    std::memset(block.data(), 'a', size);
    // Each size takes another path: 1 grows to 9 inside its mapped page, 5000 to 10007 needs a
    // remap, and 3 MiB to 6 MiB + 7 is rounded up to 8 MiB of huge pages.
    ASSERT_TRUE(block.grow(size * 2 + 7));
    EXPECT_EQ(block.data()[size - 1], 'a');
    EXPECT_EQ(block.data()[size * 2 + 6], 0);
    AnonymousMemory moved = std::move(block);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(moved.data()[0], 'a');
  }
}

TEST(ReservedMemory, UsableFromItsStartAndNeverMoving) {
  ReservedMemory range;
  ASSERT_TRUE(range.reserve(std::size_t{1} << 30, std::size_t{64} << 20));
  char* start = range.data();
  EXPECT_EQ(range.usable(), 0u);
  ASSERT_TRUE(range.make_usable(100));
  start[99] = 'x';
  ASSERT_TRUE(range.make_usable(std::size_t{5} << 20));
  EXPECT_EQ(range.data(), start);
  EXPECT_EQ(start[99], 'x');
  EXPECT_EQ(start[(std::size_t{5} << 20) - 1], 0);
  EXPECT_FALSE(range.make_usable(range.reserved() + 1));
}

TEST(ReservedMemory, RangesAnywhereComeAndGoZeroed) {
  ReservedMemory range;
  ASSERT_TRUE(range.reserve(std::size_t{1} << 30, std::size_t{64} << 20));
  const std::size_t far = std::size_t{8} << 20;
  // With 4 KiB pages, 5000 bytes become two whole pages, so the next range at `far + 8192` starts
  // right behind them.
  ASSERT_TRUE(range.make_range_usable(far, 5000, true));
  std::memset(range.data() + far, 'a', 5000);
  ASSERT_TRUE(range.make_range_usable(far + 8192, std::size_t{3} << 20, false));
  ASSERT_TRUE(range.back_range(far + 8192, std::size_t{3} << 20));
  EXPECT_EQ(range.data()[far + 4999], 'a');
  EXPECT_EQ(range.data()[far + 8192 + (std::size_t{3} << 20) - 1], 0);
  range.drop_range(far, 8192);
  ASSERT_TRUE(range.make_range_usable(far, 8192, true));
  EXPECT_EQ(range.data()[far], 0);
  // Starts 4096 bytes before the end of the reservation and would run 4096 past it.
  EXPECT_FALSE(range.make_range_usable(range.reserved() - 4096, 8192, true));
}

}  // namespace
}  // namespace platform
