// The keyboard session: signals, the terminal key source, and the output capture into the current
// window.
#include "winlib/keyboard_session.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/capture.h"
#include "platform/key_source.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminal_key_source.h"
#include "platform/terminfo_keys.h"
#include "platform/utf8.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace winlib {
namespace {

std::unique_ptr<platform::TerminalKeySource> terminal_keys;

// Collects the bytes of one UTF-8 character from the capture thread; an undecodable byte becomes
// a character of its own, so nothing is lost.
class CaptureDecoder {
 public:
  void add(char byte) {
    auto value = static_cast<unsigned char>(byte);
    if (length_ > 0 && (value & 0xC0) != 0x80) {
      flush();  // an unfinished character: its bytes stand for themselves
    }
    bytes_[length_++] = byte;
    if (length_ >= expected_length()) {
      flush();
    }
  }

 private:
  std::size_t expected_length() const {
    auto lead = static_cast<unsigned char>(bytes_[0]);
    if (lead >= 0xF0 && lead <= 0xF4) {
      return 4;
    }
    if (lead >= 0xE0) {
      return lead <= 0xEF ? 3 : 1;
    }
    return lead >= 0xC2 ? 2 : 1;
  }

  void flush() {
    std::string_view text(bytes_, length_);
    for (std::size_t i = 0; i < text.size();) {
      platform::Utf8Step step = platform::utf8_decode(text, i);
      win_putc(step.ch);
      i += step.length;
    }
    length_ = 0;
  }

  char bytes_[4] = {};
  std::size_t length_ = 0;
};

CaptureDecoder capture_decoder;

void write_captured(char byte) {
  capture_decoder.add(byte);
}

void start_capture() {
  platform::set_capture_sink(write_captured);
  if (platform::capture_start() != platform::NO_ERROR) {
    std::fputs("\nMakePipe Fehler", stderr);
    std::exit(-1);
  }
}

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
  if (fd >= 0 && !terminal_keys) {
    terminal_keys = std::make_unique<platform::TerminalKeySource>(
        fd, [](std::string_view bytes) { platform::terminal_write_raw(bytes); },
        platform::terminfo_key_strings());
    platform::set_key_source(terminal_keys.get());
    static bool exit_registered = false;
    if (!exit_registered) {
      exit_registered = true;
      std::atexit(stop_at_exit);
    }
  }
  kbd_acquire();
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

void kbd_release() {
  if (terminal_keys) {
    terminal_keys->restore();
  }
  platform::terminal_suspend();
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
    if (platform::key_source() == terminal_keys.get()) {
      platform::set_key_source(nullptr);
    }
    terminal_keys.reset();
  }
  platform::capture_stop();
  platform::signals_restore();
}

}  // namespace winlib
