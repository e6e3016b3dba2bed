// The start-up options of the command line ("/ASC", "/DEB", "/TST", "/MV<n>", "/Z<n>", "/CLASSIC").
#pragma once

#include <string_view>

namespace app {

// What the command line asked for. Options not given keep these values.
struct StartOptions {
  bool ascii_frames = false;    // "/ASC": frames and lines from the ASCII frame set
  bool heap_debug = false;      // "/DEB": every allocation in guarded pages of its own
  bool key_test = false;        // "/TST": the keyboard layer's test display
  int nest_option = 1000;       // "/MV<n>": n (no digits give 0)
  int screen_rows = 0;          // "/Z<n>": at most 25, 43 or 50 rows as n asks (0: the terminal's rows)
  bool classic_screen = false;  // "/CLASSIC": the classic 80 x 25 screen in the terminal's corner
};

// The decimal value of the leading digits of `text` (0 when there are none).
[[nodiscard]] int leading_number(std::string_view text);

// Reads the arguments from the first on; each is upper-cased and the first matching test decides.
// Unknown arguments (the long options among them) are ignored; a later option wins over an earlier one.
[[nodiscard]] StartOptions parse_start_options(int argc, const char* const* argv);

}  // namespace app
