// The keyboard session of the program: signals, the terminal key source, and the capture of standard
// output and standard error into the current window; released around child programs.
#pragma once

namespace winlib {

// Called once by the library start-up (install with scr_set_start_hooks): clears the break flag,
// installs the signal handlers, takes the keyboard (on a terminal), sets the output gate and starts
// the capture thread, whose bytes go into the current window.
void kbd_start();

// Takes the keyboard again after a child program: the terminal's full-screen modes and key
// reporting come back, and the break flag is cleared.
void kbd_acquire();
// Gives the keyboard to a child program: key reporting off, the terminal in its normal modes. With
// `keep_screen` the program's screen stays (the child's output is drawn into the current window),
// else full-screen mode is left and the child has the whole terminal.
void kbd_release(bool keep_screen = false);

// Makes sure the capture runs, so that a child program's output can be drawn into the current window.
// Without a keyboard session (the headless backend) the capture starts without taking descriptors 1
// and 2: only child programs write into it. False when it cannot run.
bool capture_attach();

// Standard output and standard error into the capture pipe, or back to the terminal.
void output_to_pipe();
void output_to_console();

// Ends the session: key reporting off, capture stopped, signal handlers put back. The program calls
// it before the screen ends; it also runs at exit.
void kbd_stop();

}  // namespace winlib
