// Modifier tables: which code a key gets with Shift, Ctrl or Alt held.
#include "platform/key_modifiers.h"

namespace platform {
namespace {

// A key whose modified forms are codes of their own.
struct ModifiedRow {
  KeyCode plain;
  KeyCode shift;
  KeyCode ctrl;
  KeyCode alt;
};

// `n` runs from 0 for F1 to 9 for F10, which works only while each of the four code runs is
// consecutive.
constexpr ModifiedRow fkey_row(KeyCode n) {
  return {KEY_F1 + n, KEY_SHIFT_F1 + n, KEY_CTRL_F1 + n, KEY_ALT_F1 + n};
}

// Looked up by `plain` alone. Where a modified column repeats the plain code, that modifier is
// dropped: Shift-Home gives KEY_HOME, and Ctrl-Esc gives KEY_ESC.
constexpr ModifiedRow kModifiedRows[] = {
    fkey_row(0), fkey_row(1), fkey_row(2), fkey_row(3), fkey_row(4),
    fkey_row(5), fkey_row(6), fkey_row(7), fkey_row(8), fkey_row(9),
    {KEY_F11, KEY_SHIFT_F11, KEY_CTRL_F11, KEY_ALT_F11},
    {KEY_F12, KEY_SHIFT_F12, KEY_CTRL_F12, KEY_ALT_F12},
    {KEY_HOME, KEY_HOME, KEY_CTRL_HOME, KEY_ALT_HOME},
    {KEY_UP, KEY_UP, KEY_CTRL_UP, KEY_ALT_UP},
    {KEY_PGUP, KEY_PGUP, KEY_CTRL_PGUP, KEY_ALT_PGUP},
    {KEY_LEFT, KEY_LEFT, KEY_CTRL_LEFT, KEY_ALT_LEFT},
    {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_RIGHT, KEY_ALT_RIGHT},
    {KEY_END, KEY_END, KEY_CTRL_END, KEY_ALT_END},
    {KEY_DOWN, KEY_DOWN, KEY_CTRL_DOWN, KEY_ALT_DOWN},
    {KEY_PGDN, KEY_PGDN, KEY_CTRL_PGDN, KEY_ALT_PGDN},
    {KEY_INS, KEY_INS, KEY_CTRL_INS, KEY_ALT_INS},
    {KEY_DEL, KEY_DEL, KEY_CTRL_DEL, KEY_ALT_DEL},
    {KEY_ENTER, KEY_ENTER, KEY_CTRL_ENTER, KEY_ALT_ENTER},
    {KEY_TAB, KEY_SHIFT_TAB, KEY_CTRL_TAB, KEY_ALT_TAB},
    {KEY_BACKSPACE, KEY_BACKSPACE, KEY_CTRL_BACKSPACE, KEY_ALT_BACKSPACE},
    {KEY_ESC, KEY_ESC, KEY_ESC, KEY_ALT_ESC},
};

// Alt with punctuation keys of the main block (BIOS scan codes).
struct AltPunctuation {
  char32_t character;
  KeyCode code;
};

constexpr AltPunctuation kAltPunctuation[] = {
    {U'-', KEY_ALT_MINUS}, {U'=', KEY_ALT_EQUAL}, {U'[', 0x011A}, {U']', 0x011B},
    {U';', 0x0127},        {U'\'', 0x0128},       {U'`', 0x0129}, {U'\\', 0x012B},
    {U',', 0x0133},        {U'.', 0x0134},        {U'/', 0x0135},
};

constexpr bool is_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// KEY_NONE tells modified_char that Alt has no code for this character.
KeyCode alt_char(char32_t c) {
  if (is_letter(c)) {
    // Setting bit 0x20 folds case, so 'Q' (0x51) becomes 0x71 and picks index 16, as 'q' does.
    return ALT_LETTER_CODES[(c | 0x20) - U'a'];
  }
  if (c == U'0') {
    return KEY_ALT_0;
  }
  if (c >= U'1' && c <= U'9') {
    return KEY_ALT_1 + (c - U'1');
  }
  for (const AltPunctuation& entry : kAltPunctuation) {
    if (entry.character == c) {
      return entry.code;
    }
  }
  return KEY_NONE;
}

KeyCode ctrl_char(char32_t c) {
  if (is_letter(c) || c == U'[' || c == U'\\' || c == U']' || c == U'^' || c == U'_') {
    // The low five bits give the control character: 'a' and 'A' both yield 0x0401, '[' yields
    // 0x041B.
    return 0x0400 + (c & 0x1F);
  }
  // Other characters keep their whole value, so '1' yields 0x0431. Above 0xFF the sum would spill
  // into the high byte.
  if (c >= 0x20 && c <= 0xFF) {
    return 0x0400 + c;
  }
  return KEY_NONE;
}

// Tries Alt, then Ctrl, then Shift. A miss falls through to the next, which needs KEY_NONE to be
// 0: Ctrl-Alt-é has no Alt code and yields 0x04E9.
KeyCode modified_char(char32_t c, Modifiers modifiers) {
  if (modifiers & MOD_ALT) {
    if (KeyCode code = alt_char(c)) {
      return code;
    }
  }
  if (modifiers & MOD_CTRL) {
    if (KeyCode code = ctrl_char(c)) {
      return code;
    }
  }
  // Only a to z change; Shift leaves '1' or 'é' as it is.
  if ((modifiers & MOD_SHIFT) && c >= U'a' && c <= U'z') {
    c -= 0x20;
  }
  return char_key(c);
}

}  // namespace

// One modifier decides for table keys, Alt before Ctrl before Shift, so Ctrl-Alt-F1 gives
// KEY_ALT_F1.
KeyCode modified_key(KeyCode key, Modifiers modifiers) {
  for (const ModifiedRow& row : kModifiedRows) {
    if (row.plain != key) {
      continue;
    }
    if (modifiers & MOD_ALT) {
      return row.alt;
    }
    if (modifiers & MOD_CTRL) {
      return row.ctrl;
    }
    return (modifiers & MOD_SHIFT) ? row.shift : row.plain;
  }
  if (is_char_key(key)) {
    return modified_char(key_char(key), modifiers);
  }
  // Codes that are neither in the `plain` column nor characters, such as an already modified key,
  // pass through unchanged.
  return key;
}

}  // namespace platform
