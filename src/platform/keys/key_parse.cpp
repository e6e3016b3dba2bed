// Key parsing, first step: control characters, UTF-8 text, Esc as the Alt prefix, the caller's key strings
// and text inside a bracketed paste.
#include "platform/keys/key_parse.h"

namespace platform::key_parse {
namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char C1_CSI = 0x9B;  // 8-bit form of "ESC ["
constexpr unsigned char C1_SS3 = 0x8F;  // 8-bit form of "ESC O"

constexpr std::string_view kPasteEnd = "\x1b[201~";

Parsed key(std::size_t length, KeyCode code, Modifiers modifiers = MOD_NONE) {
  return {Status::Key, length, code, modifiers, 0};
}

Parsed drop(std::size_t length) {
  return {Status::Drop, length, KC_NONE, MOD_NONE, 0};
}

Parsed incomplete() {
  return {};
}

unsigned char byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// A control character as a key: Ctrl with the matching character, except the ones that have keys of their
// own.
Parsed control_key(unsigned char c, const KeyDecoderOptions& options) {
  switch (c) {
    case 0x00:
      return key(1, KC_SPACE, MOD_CTRL);
    case 0x08:
      return key(1, KC_BACKSPACE, options.erase == 0x08 ? MOD_NONE : MOD_CTRL);
    case 0x09:
      return key(1, KC_TAB);
    case 0x0A:
      return key(1, KC_ENTER, MOD_CTRL);
    case 0x0D:
      return key(1, KC_ENTER);
    case 0x7F:
      return key(1, KC_BACKSPACE);
    default:
      return key(1, char_key(c | 0x40), MOD_CTRL);  // 0x01 is Ctrl-A, 0x1C is Ctrl-backslash
  }
}

// A byte that begins no valid UTF-8 character: a Latin-1 character from 0xA0 on, else nothing.
Parsed single_byte(unsigned char c) {
  return c >= 0xA0 ? key(1, char_key(c)) : drop(1);
}

// The number of continuation bytes after a UTF-8 lead byte, or -1 for a byte that cannot lead.
int utf8_continuations(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 1;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 2;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 3;
  }
  return -1;
}

// Whether `c` may follow `lead` as the first continuation byte (no overlong forms, surrogates or
// code points above U+10FFFF).
bool valid_second(unsigned char lead, unsigned char c) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0) {
    low = 0xA0;
  } else if (lead == 0xED) {
    high = 0x9F;
  } else if (lead == 0xF0) {
    low = 0x90;
  } else if (lead == 0xF4) {
    high = 0x8F;
  }
  return c >= low && c <= high;
}

Parsed utf8_char(std::string_view bytes, bool flush) {
  unsigned char lead = byte_at(bytes, 0);
  int count = utf8_continuations(lead);
  if (count < 0) {
    return single_byte(lead);
  }
  char32_t code_point = lead & (0x3F >> count);
  for (int i = 1; i <= count; ++i) {
    if (static_cast<std::size_t>(i) >= bytes.size()) {
      return flush ? single_byte(lead) : incomplete();
    }
    unsigned char c = byte_at(bytes, i);
    bool valid = i == 1 ? valid_second(lead, c) : (c & 0xC0) == 0x80;
    if (!valid) {
      return single_byte(lead);
    }
    code_point = (code_point << 6) | (c & 0x3F);
  }
  return key(count + 1, char_key(code_point));
}

// A key that does not begin with ESC or an 8-bit control sequence introducer.
Parsed plain_key(std::string_view bytes, const KeyDecoderOptions& options, bool flush) {
  unsigned char c = byte_at(bytes, 0);
  if (c < 0x20 || c == 0x7F) {
    return control_key(c, options);
  }
  if (c < 0x80) {
    return key(1, char_key(c));
  }
  return utf8_char(bytes, flush);
}

// Adds Alt to what follows an ESC prefix (one byte already consumed).
Parsed with_alt(Parsed inner) {
  switch (inner.status) {
    case Status::Key:
      return key(inner.length + 1, inner.key, inner.modifiers | MOD_ALT);
    case Status::Drop:
      return drop(inner.length + 1);
    case Status::Incomplete:
      return inner;
    default:
      return key(1, KC_ESC);  // a reply after ESC: the ESC stands alone
  }
}

// "ESC [ [" + letter: F1 .. F5 of the Linux console.
Parsed linux_function_key(std::string_view bytes, bool flush) {
  if (bytes.size() < 4) {
    return flush ? drop(bytes.size()) : incomplete();
  }
  unsigned char c = byte_at(bytes, 3);
  if (c >= 'A' && c <= 'E') {
    return key(4, KC_F1 + (c - 'A'));
  }
  return (c >= 0x40 && c <= 0x7E) ? drop(4) : drop(3);
}

Parsed escape_sequence(std::string_view bytes, const KeyDecoderOptions& options, bool flush) {
  if (bytes.size() == 1) {
    return flush ? key(1, KC_ESC) : incomplete();
  }
  unsigned char next = byte_at(bytes, 1);
  if (next == '[') {
    if (bytes.size() >= 3 && bytes[2] == '[') {
      return linux_function_key(bytes, flush);
    }
    return parse_csi(bytes, 2, flush);
  }
  if (next == 'O') {
    return parse_ss3(bytes, 2, flush);
  }
  if (next == ESC) {
    // ESC before a whole sequence is Alt with that key; otherwise the first ESC is a key of its own.
    if (bytes.size() == 2) {
      return flush ? key(1, KC_ESC) : incomplete();
    }
    if (bytes[2] == '[' || bytes[2] == 'O') {
      return with_alt(parse_key(bytes.substr(1), options, flush));
    }
    return key(1, KC_ESC);
  }
  if (next == '\t') {
    return key(2, KC_TAB, MOD_SHIFT);  // the Linux console's Shift-Tab (Alt-Tab rarely reaches a terminal)
  }
  if (next == C1_CSI || next == C1_SS3) {
    return key(1, KC_ESC);
  }
  return with_alt(plain_key(bytes.substr(1), options, flush));
}

// The longest of the caller's key strings that `bytes` begins with, or Incomplete while a longer one
// may still match, or Drop(0) when none applies.
Parsed caller_key_string(std::string_view bytes, const KeyDecoderOptions& options, bool flush) {
  const KeyString* best = nullptr;
  bool longer_possible = false;
  for (const KeyString& entry : options.key_strings) {
    if (entry.bytes.size() < 2 || entry.bytes.size() > KeyDecoder::MAX_SEQUENCE) {
      continue;
    }
    if (bytes.starts_with(entry.bytes)) {
      if (best == nullptr || entry.bytes.size() > best->bytes.size()) {
        best = &entry;
      }
    } else if (std::string_view(entry.bytes).starts_with(bytes)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !flush) {
    return incomplete();
  }
  if (best != nullptr) {
    return key(best->bytes.size(), best->key, best->modifiers);
  }
  return drop(0);
}

}  // namespace

Parsed parse_key(std::string_view bytes, const KeyDecoderOptions& options, bool flush) {
  if (!options.key_strings.empty()) {
    Parsed from_table = caller_key_string(bytes, options, flush);
    if (from_table.status != Status::Drop) {
      return from_table;
    }
  }
  unsigned char c = byte_at(bytes, 0);
  if (c == ESC) {
    return escape_sequence(bytes, options, flush);
  }
  if (c == C1_CSI) {
    return parse_csi(bytes, 1, flush);
  }
  if (c == C1_SS3) {
    return parse_ss3(bytes, 1, flush);
  }
  return plain_key(bytes, options, flush);
}

Parsed parse_pasted(std::string_view bytes, bool flush) {
  unsigned char c = byte_at(bytes, 0);
  if (c == ESC) {
    if (bytes.starts_with(kPasteEnd)) {
      return {Status::PasteEnd, kPasteEnd.size(), KC_NONE, MOD_NONE, 0};
    }
    if (kPasteEnd.starts_with(bytes)) {
      return flush ? drop(bytes.size()) : incomplete();
    }
    return drop(1);
  }
  if (c < 0x20 || c == 0x7F) {
    return drop(1);
  }
  if (c < 0x80) {
    return key(1, char_key(c));
  }
  return utf8_char(bytes, flush);
}

}  // namespace platform::key_parse
