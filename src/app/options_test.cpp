// Tests of the start-up options.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Checks `parse_start_options` through `parse`, which puts a program name in front because reading
// starts at the second element. One test covers the flags, the other the numeric options.
StartOptions parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "mv2");
  return parse_start_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(StartOptions, FlagsInEitherCaseAndUnknownArgumentsIgnored) {
  StartOptions options = parse({"/asc", "/Deb", "/TST", "--weird", "/ASCII"});
  EXPECT_TRUE(options.ascii_frames);
  EXPECT_TRUE(options.heap_debug);
  EXPECT_TRUE(options.key_test);
  EXPECT_EQ(options.nest_option, 1000);
  EXPECT_EQ(options.screen_rows, 0);
  EXPECT_FALSE(parse({"/ASCII"}).ascii_frames);  // the whole argument must match
}

TEST(StartOptions, NumbersOfMvAndZ) {
  struct Case {
    std::vector<const char*> arguments;
    int nest_option;
    int screen_rows;
  };
  // Each row lists the arguments, then the expected nest option and screen rows; 1000 and 0 are
  // the defaults. "/ZEBRA" counts as "/Z" without digits, so it gives 0 rows.
  const Case cases[] = {
      {{"/MV99"}, 99, 0},         {{"/mv"}, 0, 0},       {{"/MVx7"}, 0, 0},
      {{"/Z43"}, 1000, 43},       {{"/z"}, 1000, 0},     {{"/Z50", "/Z43"}, 1000, 43},
      {{"/MV5", "/MV12"}, 12, 0}, {{"/ZEBRA"}, 1000, 0}, {{"/Z43rows"}, 1000, 43},
  };
  for (const Case& c : cases) {
    StartOptions options = parse(c.arguments);
    // The first argument is printed on failure to identify the row.
    EXPECT_EQ(options.nest_option, c.nest_option) << c.arguments.front();
    EXPECT_EQ(options.screen_rows, c.screen_rows) << c.arguments.front();
  }
}

}  // namespace
}  // namespace app
