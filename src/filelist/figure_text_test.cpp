/*
 * Checks figure_text against a table of value, width and expected text, covering both sides of the
 * width limit, a negative value and the largest 64-bit value.
 */
#include "filelist/figure_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace filelist {
namespace {

TEST(FigureText, FitsItsFieldRightAlignedOrShortenedWithAUnit) {
  struct Case {
    std::int64_t value;
    int width;
    const char* shown;
  };
  const Case cases[] = {
      {0, 9, "        0"},
      {999'999'999, 9, "999999999"},
      {1'000'000'000, 9, "   953.7M"},  // one digit too many: the smallest unit under 1000
      {5'000'000'000, 9, "     4.7G"},
      {86'221'633'536, 9, "    80.3G"},
      {99'999'999, 8, "99999999"},
      {100'000'000, 8, "   95.4M"},
      {-5'000'000'000, 9, "    -4.7G"},
      {std::numeric_limits<std::int64_t>::max(), 9, "     8.0E"},
      {std::numeric_limits<std::int64_t>::max(), 3, " 8E"},  // no room for the decimal
  };
  for (const Case& c : cases) {
    // Value and width are streamed so that a failing row names itself, since the loop reports all
    // rows from this one line.
    EXPECT_EQ(figure_text(c.value, c.width), c.shown) << c.value << " in " << c.width;
  }
}

}  // namespace
}  // namespace filelist
