// The keyboard session: signals, the terminal key source, and the output capture into the current
// window.
#include "winlib/keyboard_session.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/keys/key_source.h"
#include "platform/keys/terminal_key_source.h"
#include "platform/keys/terminfo_keys.h"
#include "platform/system/signals.h"
#include "platform/terminal/capture.h"
#include "platform/terminal/terminal.h"
#include "winlib/capture_view.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace winlib {
namespace {

// Empty on the headless backend, before kbd_start and after kbd_stop, so each user tests it before
// calling through it.
std::unique_ptr<platform::TerminalKeySource> terminal_keys;

void start_capture() {
  // The callbacks go in before capture_start, so the capture has its sink from the first byte it
  // reads.
  platform::set_capture_sink(capture_sink);
  platform::set_capture_quiet(capture_quiet);
  platform::set_capture_pause(capture_pause);
  if (platform::capture_start() != platform::NO_ERROR) {
    std::fputs("\nMakePipe Fehler", stderr);
    std::exit(-1);
  }
}

// Does nothing after a kbd_stop, which leaves terminal_keys empty; otherwise it puts the keyboard
// back when the program ends through std::exit, as start_capture does on failure.
void stop_at_exit() {
  if (terminal_keys) {
    terminal_keys->restore();
  }
}

}  // namespace

void kbd_start() {
  platform::break_flag.store(platform::BREAK_NONE);
  (void)scr_get_buffer();
  platform::signals_install();
  int fd = platform::terminal_input_fd();
  // Without a terminal descriptor the key source already installed stays in use; a repeated start
  // keeps the existing object.
  if (fd >= 0 && !terminal_keys) {
    terminal_keys = std::make_unique<platform::TerminalKeySource>(
        fd, [](std::string_view bytes) { platform::terminal_write_raw(bytes); },
        platform::terminfo_key_strings());
    platform::set_key_source(terminal_keys.get());
    // Outlives kbd_stop, so starting a second session does not register the exit handler twice.
    static bool exit_registered = false;
    if (!exit_registered) {
      exit_registered = true;
      std::atexit(stop_at_exit);
    }
  }
  kbd_acquire();
  // Set before the capture starts, so output is kept off the current window until the program
  // clears the gate.
  platform::output_gate_set();
  start_capture();
}

void kbd_acquire() {
  platform::terminal_resume();
  if (terminal_keys) {
    terminal_keys->start();
  }
  platform::break_flag.store(platform::BREAK_NONE);
}

void kbd_release(bool keep_screen) {
  // Key reporting ends before the terminal changes modes, the reverse of the order in kbd_acquire.
  if (terminal_keys) {
    terminal_keys->restore();
  }
  if (keep_screen) {
    platform::terminal_lend();
  } else {
    platform::terminal_suspend();
  }
}

bool capture_attach() {
  if (platform::capture_running()) {
    return true;
  }
  platform::set_capture_sink(capture_sink);
  platform::set_capture_quiet(capture_quiet);
  platform::set_capture_pause(capture_pause);
  return platform::capture_start(false) == platform::NO_ERROR;
}

void output_to_pipe() {
  platform::output_to_pipe();
}

void output_to_console() {
  platform::output_to_console();
}

void kbd_stop() {
  if (terminal_keys) {
    terminal_keys->restore();
    // A source installed by someone else since kbd_start is left alone; our own must be unhooked
    // before reset() destroys it, or the pointer would dangle.
    if (platform::key_source() == terminal_keys.get()) {
      platform::set_key_source(nullptr);
    }
    terminal_keys.reset();
  }
  platform::capture_stop();
  platform::signals_restore();
}

}  // namespace winlib
