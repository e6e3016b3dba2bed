// Modifier tables: which code a key gets with Shift, Ctrl or Alt held.
#include "platform/keys/key_modifiers.h"

namespace platform {
namespace {

// A key whose modified forms are codes of their own.
struct ModifiedRow {
  // The code modified_key() searches for. Where a modifier has no code of its own, its column
  // repeats this one.
  KeyCode plain;
  KeyCode shift;
  KeyCode ctrl;
  KeyCode alt;
};

// Relies on each of the four F-key groups being ten consecutive codes: n = 4 gives F5 in all
// columns. F11 and F12 have separate constants and get rows of their own.
constexpr ModifiedRow fkey_row(KeyCode n) {
  return {KC_F1 + n, KC_SHIFT_F1 + n, KC_CTRL_F1 + n, KC_ALT_F1 + n};
}

constexpr ModifiedRow kModifiedRows[] = {
    fkey_row(0),
    fkey_row(1),
    fkey_row(2),
    fkey_row(3),
    fkey_row(4),
    fkey_row(5),
    fkey_row(6),
    fkey_row(7),
    fkey_row(8),
    fkey_row(9),
    {KC_F11, KC_SHIFT_F11, KC_CTRL_F11, KC_ALT_F11},
    {KC_F12, KC_SHIFT_F12, KC_CTRL_F12, KC_ALT_F12},
    {KC_HOME, KC_HOME, KC_CTRL_HOME, KC_ALT_HOME},
    {KC_UP, KC_UP, KC_CTRL_UP, KC_ALT_UP},
    {KC_PGUP, KC_PGUP, KC_CTRL_PGUP, KC_ALT_PGUP},
    {KC_LEFT, KC_LEFT, KC_CTRL_LEFT, KC_ALT_LEFT},
    {KC_RIGHT, KC_RIGHT, KC_CTRL_RIGHT, KC_ALT_RIGHT},
    {KC_END, KC_END, KC_CTRL_END, KC_ALT_END},
    {KC_DOWN, KC_DOWN, KC_CTRL_DOWN, KC_ALT_DOWN},
    {KC_PGDN, KC_PGDN, KC_CTRL_PGDN, KC_ALT_PGDN},
    {KC_INS, KC_INS, KC_CTRL_INS, KC_ALT_INS},
    {KC_DEL, KC_DEL, KC_CTRL_DEL, KC_ALT_DEL},
    {KC_ENTER, KC_ENTER, KC_CTRL_ENTER, KC_ALT_ENTER},
    {KC_TAB, KC_SHIFT_TAB, KC_CTRL_TAB, KC_ALT_TAB},
    {KC_BACKSPACE, KC_BACKSPACE, KC_CTRL_BACKSPACE, KC_ALT_BACKSPACE},
    {KC_ESC, KC_ESC, KC_ESC, KC_ALT_ESC},
};

// Alt with punctuation keys of the main block (BIOS scan codes).
struct AltPunctuation {
  // Compared exactly, so '_' does not match the entry for '-'.
  char32_t character;
  KeyCode code;
};

constexpr AltPunctuation kAltPunctuation[] = {
    {U'-', KC_ALT_MINUS}, {U'=', KC_ALT_EQUAL}, {U'[', 0x011A}, {U']', 0x011B},
    {U';', 0x0127},       {U'\'', 0x0128},      {U'`', 0x0129}, {U'\\', 0x012B},
    {U',', 0x0133},       {U'.', 0x0134},       {U'/', 0x0135},
};

// ASCII only: the bit operations on letters in alt_char() and ctrl_char() depend on that.
constexpr bool is_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

KeyCode alt_char(char32_t c) {
  if (is_letter(c)) {
    // Setting bit 0x20 folds case: 'A' (0x41) becomes 'a' (0x61), index 0.
    return ALT_LETTER_CODES[(c | 0x20) - U'a'];
  }
  if (c == U'0') {
    return KC_ALT_0;
  }
  // The digit codes run from 1 to 9, so '0', which sorts before '1', is handled above.
  if (c >= U'1' && c <= U'9') {
    return KC_ALT_1 + (c - U'1');
  }
  for (const AltPunctuation& entry : kAltPunctuation) {
    if (entry.character == c) {
      return entry.code;
    }
  }
  return KC_NONE;
}

KeyCode ctrl_char(char32_t c) {
  if (is_letter(c) || c == U'[' || c == U'\\' || c == U']' || c == U'^' || c == U'_') {
    // Keeps the low five bits: 'i' (0x69) and 'I' (0x49) both give 0x0409, which stays distinct
    // from KC_TAB.
    return 0x0400 + (c & 0x1F);
  }
  // The limit keeps the character within the low byte: '1' gives 0x0431, but 0x100 would carry
  // into 0x0500.
  if (c >= 0x20 && c <= 0xFF) {
    return 0x0400 + c;
  }
  return KC_NONE;
}

// Tries Alt, then Ctrl, then Shift, moving on when a lookup gives KC_NONE, which must be zero for
// these tests. Ctrl-Alt-ü has no Alt code and so becomes 0x04FC.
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
  if ((modifiers & MOD_SHIFT) && c >= U'a' && c <= U'z') {
    c -= 0x20;
  }
  return char_key(c);
}

}  // namespace

KeyCode modified_key(KeyCode key, Modifiers modifiers) {
  for (const ModifiedRow& row : kModifiedRows) {
    if (row.plain != key) {
      continue;
    }
    // Unlike characters, a key with a row is settled here: the first modifier in this order picks
    // the column, and nothing falls through.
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
  // Any other code is returned as it came, with the modifiers ignored.
  return key;
}

}  // namespace platform
