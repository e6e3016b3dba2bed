// Tests of the blank time that the Dark Screen dialog takes.
#include "setup/setup_dialogs.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

TEST(SetupDialogs, BlankTimeFromOneTo9999) {
  const struct {
    const char* text;
    bool ok;
    std::uint16_t minutes;
  } cases[] = {{"1", true, 1},         {"9999", true, 9999}, {" 12 ", true, 12}, {"0", false, 0},
               {"10000", false, 0},    {"-5", false, 0},     {"", false, 0},     {"5x", false, 0},
               {"99999999", false, 0}, {"x", false, 0}};
  for (const auto& c : cases) {
    std::uint16_t minutes = 0;
    EXPECT_EQ(parse_blank_time(c.text, minutes), c.ok) << c.text;
    EXPECT_EQ(minutes, c.minutes) << c.text;
  }
}

}  // namespace
}  // namespace setup
