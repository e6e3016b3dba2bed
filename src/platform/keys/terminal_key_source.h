// Keys from the terminal: bytes read from the tty descriptor, decoded, with the Esc timeout.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_source.h"

namespace platform {

class TerminalKeySource final : public KeySource {
 public:
  // Writes control strings to the terminal (through the session's serialised output).
  using RawWriter = std::function<void(std::string_view)>;

  // Which way of reporting keys is in use.
  enum class Protocol {
    Unknown,          // asked, no answer yet
    Legacy,           // plain terminal sequences
    Kitty,            // kitty keyboard protocol, flag 1 (disambiguate)
    ModifyOtherKeys,  // xterm modifyOtherKeys, level 2
  };

  // `fd` is the terminal, in the raw mode the session set. `key_strings` are the terminal's own key
  // strings (terminfo_key_strings()). The erase character is read from the terminal's settings.
  TerminalKeySource(int fd, RawWriter write_raw, std::vector<KeyString> key_strings = {});
  ~TerminalKeySource() override;
  TerminalKeySource(const TerminalKeySource&) = delete;
  TerminalKeySource& operator=(const TerminalKeySource&) = delete;

  // Turns on bracketed paste and the best key reporting the terminal offers. The first call asks the
  // terminal (kitty query, then device attributes); the answers are acted on as they arrive among the
  // keys. Later calls turn on again what the answers showed.
  void start();
  // Turns off what start() turned on. The terminal session calls it before it gives the terminal to a
  // child program or restores it at exit.
  void restore();

  // The next key, waiting at most `timeout_ms`. A lone Esc is returned once ESCAPE_TIMEOUT_MS have
  // passed without more bytes. While `break_flag` is BREAK_CTRL_C (Ctrl-C as a signal) the key is
  // KC_CTRL_C; Ctrl-\ typed as a key (signals off) sets `break_flag` to BREAK_CTRL_BREAK instead of
  // giving a key.
  KeyCode read_key(int timeout_ms) override;
  bool key_waiting() override;

  // The key reporting that was found (Unknown until the terminal answered).
  Protocol protocol() const { return protocol_; }

 private:
  using Clock = std::chrono::steady_clock;

  bool read_input(int wait_ms);
  void report_idle_time();
  void take_decoded();
  void act_on_replies();
  void enable(Protocol protocol);

  int fd_;
  RawWriter write_raw_;
  KeyDecoder decoder_;
  std::deque<KeyCode> ready_;
  Clock::time_point last_byte_;
  int reported_idle_ms_ = 0;
  Protocol protocol_ = Protocol::Unknown;
  bool asked_ = false;
  bool active_ = false;
  bool closed_ = false;  // the terminal hung up
};

}  // namespace platform
