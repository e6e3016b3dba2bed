// The start-up options of the command line.
#include "app/options.h"

#include <string>

namespace app {

// Reads the command line into a `StartOptions` in one pass, with `leading_number` supplying the
// values of "/MV" and "/Z". Text that matches no test leaves the defaults alone.
int leading_number(std::string_view text) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      break;
    }
    value = value * 10 + (c - '0');
    // Capping after each digit also keeps `value` from overflowing on long input: "99999" reaches
    // 99999 and becomes 32767.
    if (value > 32767) {  // the option is a 16-bit word; larger values are kept at its top
      value = 32767;
    }
  }
  return static_cast<int>(value);
}

StartOptions parse_start_options(int argc, const char* const* argv) {
  StartOptions options;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    for (char& c : argument) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
    std::string_view text = argument;
    if (text == "/ASC") {
      options.ascii_frames = true;
    } else if (text == "/DEB") {
      options.heap_debug = true;
    } else if (text == "/TST") {
      options.key_test = true;
    } else if (text == "/CLASSIC") {
      options.classic_screen = true;
    } else if (text.starts_with("/MV")) {
      options.nest_option = leading_number(text.substr(3));
    } else if (text.starts_with("/Z")) {
      options.screen_rows = leading_number(text.substr(2));
    }
  }
  return options;
}

}  // namespace app
