// The text space: the constant texts, blocks that grow in place or move with their contents, and places
// given back and taken again.
#include "editor/text_space.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "editor/line_chain.h"

namespace editor {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(TextSpace, BeginsWithTheEmptyLineAndTheTopLine) {
  ASSERT_TRUE(open_text_space());
  const char* base = detail::text_space_base;
  EXPECT_EQ(base[EMPTY_LINE_OFFSET], '\n');
  EXPECT_EQ(std::string_view(base + TOP_LINE_OFFSET, TOP_OF_FILE_TEXT.size()), TOP_OF_FILE_TEXT);
  EXPECT_EQ(base[TOP_LINE_OFFSET + TOP_OF_FILE_TEXT.size()], '\n');
}

TEST(TextSpace, BlocksGrowInPlaceOrMoveWithTheirContents) {
  TextBlock first;
  ASSERT_TRUE(first.allocate(10));
  EXPECT_GT(first.offset(), TOP_LINE_OFFSET);
  EXPECT_EQ(first.data(), detail::text_space_base + first.offset());
  std::memcpy(first.data(), "0123456789", 10);
  const std::uint64_t place = first.offset();

  ASSERT_TRUE(first.grow(kMiB));  // still inside its first huge page
  EXPECT_EQ(first.offset(), place);
  EXPECT_EQ(first.data()[kMiB - 1], 0);

  TextBlock second;
  ASSERT_TRUE(second.allocate(3 * kMiB, false));
  ASSERT_TRUE(second.back(0));
  second.data()[3 * kMiB - 1] = 'z';

  ASSERT_TRUE(first.grow(5 * kMiB));  // the space behind it is taken now
  EXPECT_NE(first.offset(), place);
  EXPECT_EQ(std::string_view(first.data(), 10), "0123456789");
  EXPECT_EQ(first.size(), 5 * kMiB);
  EXPECT_EQ(second.data()[3 * kMiB - 1], 'z');

  TextBlock third;  // the first block's old place is free again
  ASSERT_TRUE(third.allocate(100));
  EXPECT_EQ(third.offset(), place);
  EXPECT_EQ(third.data()[0], 0);

  TextBlock moved = std::move(second);
  EXPECT_EQ(second.data(), nullptr);
  EXPECT_EQ(moved.data()[3 * kMiB - 1], 'z');
}

TEST(TextSpace, ABlockLargerThanTheSpaceIsRefused) {
  ASSERT_TRUE(open_text_space());
  TextBlock block;
  EXPECT_FALSE(block.allocate(detail::text_space_length));
  EXPECT_EQ(block.data(), nullptr);
}

}  // namespace
}  // namespace editor
