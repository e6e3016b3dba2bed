// A demonstration screen of the window library for trying the terminal by hand and in terminal tests.
#pragma once

namespace winlib {

// Takes the terminal, shows framed, titled and shadowed windows, and shows the code of each key read
// until Esc is pressed twice in a row or F10. Returns the program's exit status.
int run_window_demo();

}  // namespace winlib
