// The parsing steps of the key decoder: each call recognises the first key or sequence of a byte string.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/keys/key_decoder.h"

namespace platform::key_parse {

enum class Status {
  Key,               // a key: `key` with `modifiers`
  Drop,              // `length` bytes that make no key
  Incomplete,        // the bytes may be the start of a longer sequence: wait for more
  KittyFlags,        // kitty keyboard protocol reply; `value` holds the flags
  ModifyOtherKeys,   // modifyOtherKeys reply; `value` holds the level
  DeviceAttributes,  // primary device attributes reply
  PasteStart,        // start of a bracketed paste
  PasteEnd,          // end of a bracketed paste
};

struct Parsed {
  Status status = Status::Incomplete;
  std::size_t length = 0;
  KeyCode key = KC_NONE;
  Modifiers modifiers = MOD_NONE;
  int value = 0;
};

// The byte classes of a control sequence: parameters, intermediates and the final byte.
inline bool is_parameter(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
inline bool is_intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
inline bool is_final(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

// The first key of `bytes` (not empty). With `flush` set no more bytes will come for now: an
// incomplete sequence is resolved instead of reported as Incomplete.
Parsed parse_key(std::string_view bytes, const KeyDecoderOptions& options, bool flush);

// The first item of `bytes` inside a bracketed paste: a character, the paste's end, or dropped bytes.
Parsed parse_pasted(std::string_view bytes, bool flush);

// A control sequence whose parameters begin at `start` (after "ESC [" or the 8-bit CSI).
Parsed parse_csi(std::string_view bytes, std::size_t start, bool flush);
// A sequence that begins with SS3 ("ESC O" or the 8-bit SS3); parameters begin at `start`.
Parsed parse_ss3(std::string_view bytes, std::size_t start, bool flush);

}  // namespace platform::key_parse
