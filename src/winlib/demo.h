// A demonstration screen of the window library for trying the terminal by hand and in terminal tests.
#pragma once

namespace winlib {

// Takes the terminal, shows framed, titled and shadowed windows, and waits for a key ("q" or any other
// byte ends it). Returns the program's exit status.
int run_window_demo();

}  // namespace winlib
