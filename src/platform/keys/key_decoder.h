// Decodes the bytes a terminal sends for key presses into key codes. Pure logic: no I/O, no clock.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key_codes.h"
#include "platform/keys/key_modifiers.h"

namespace platform {

// A terminal's byte string for one key (for example a terminfo key capability).
struct KeyString {
  std::string bytes;
  KeyCode key = KC_NONE;           // the unmodified key (KC_F1, KC_LEFT, ...)
  Modifiers modifiers = MOD_NONE;  // modifiers the string stands for
};

struct KeyDecoderOptions {
  // Strings of this terminal, matched before the built-in forms (longest first). Strings of one
  // byte are ignored, so that control characters keep their meaning.
  std::vector<KeyString> key_strings;
  // The terminal's erase character (termios VERASE). With 0x7F, byte 0x08 is Ctrl-Backspace;
  // with 0x08, both bytes are Backspace.
  unsigned char erase = 0x7F;
};

// Answers of the terminal to the queries of the keyboard set-up, seen among the keys.
struct TerminalReplies {
  int kitty_flags = -1;        // flags of the kitty keyboard protocol reply (CSI ? flags u); -1: none came
  int modify_other_keys = -1;  // level of the modifyOtherKeys reply (CSI > 4 ; level m); -1: none came
  int device_class =
      -1;  // first parameter of the primary device attributes reply (CSI ? class ; ... c); -1: none came
};

// The decoder. Recognised: control characters and UTF-8 text; xterm, rxvt, tmux/screen and Linux
// console sequences with their modifier forms; Esc as a prefix for Alt; the kitty keyboard protocol
// and xterm modifyOtherKeys; bracketed paste; the caller's key strings.
//
// Rules: a sequence that is not known is dropped whole, never turned into typed characters. A byte
// that is not valid UTF-8 is the character of the same value when it is 0xA0 or above (Latin-1
// terminals) and dropped otherwise. Pasted text comes through as characters; control characters
// inside a paste (line ends included) are dropped, so a paste can never act as a command key.
class KeyDecoder {
 public:
  // How long an incomplete sequence is held before it is resolved: a lone Esc then is the Esc key,
  // "Esc [" and "Esc O" are Alt-[ and Alt-O, a longer unfinished sequence is dropped, and an
  // unfinished UTF-8 character is taken byte by byte.
  static constexpr int ESCAPE_TIMEOUT_MS = 50;
  // A sequence longer than this is dropped; when it is still unfinished, the rest of it is skipped
  // as it arrives.
  static constexpr std::size_t MAX_SEQUENCE = 96;

  explicit KeyDecoder(KeyDecoderOptions options = {});

  // Decodes `bytes`, appending every completed key to the queue.
  void feed(std::string_view bytes);
  // Reports `elapsed_ms` more milliseconds without input. Once ESCAPE_TIMEOUT_MS have passed since
  // the last byte, a held sequence is resolved.
  void idle(int elapsed_ms);
  // True while bytes are held waiting for the rest of a sequence.
  bool pending() const { return !held_.empty(); }
  // True while a bracketed paste is coming in.
  bool in_paste() const { return in_paste_; }

  bool has_key() const { return !keys_.empty(); }
  // The oldest decoded key, or KC_NONE.
  KeyCode pop_key();

  const TerminalReplies& replies() const { return replies_; }

 private:
  // Skipping the rest of an over-long control sequence, following the same grammar as the parser.
  enum class Skip { None, Parameters, Intermediates };

  void decode(bool flush);
  void start_skipping();
  bool skip_byte(unsigned char byte);

  KeyDecoderOptions options_;
  std::string held_;          // bytes of an incomplete sequence
  std::deque<KeyCode> keys_;  // decoded keys not yet taken
  TerminalReplies replies_;
  int idle_ms_ = 0;                // time since the last byte
  bool in_paste_ = false;          // inside a bracketed paste
  Skip skip_ = Skip::None;         // where in an over-long sequence the skipping is
  bool skip_csi_ = false;          // the skipped sequence is a CSI one (else SS3)
  bool skip_dollar_ends_ = false;  // '$' after the parameters ends it (rxvt)
};

}  // namespace platform
