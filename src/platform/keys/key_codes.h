// Key codes: one number per key, as every command loop dispatches on them.
//
// High byte 0x00: an ordinary character as typed (Enter 0x0D, Esc 0x1B, Tab 0x09, Backspace 0x08).
// High byte 0x04: a character typed with Ctrl (Ctrl-A 0x0401 .. Ctrl-Z 0x041A).
// High byte 0x01: an extended key, 0x0100 + its PC keyboard scan code; Shift, Ctrl and Alt variants
// have scan codes of their own. A typed character above U+00FF is 0x100000 + its code point.
// Where the classic table has no code (Shift, Ctrl and Alt with F11/F12, Ctrl and Alt with the
// cursor block, Alt with punctuation), the codes are the PC BIOS extended scan codes for those keys.
#pragma once

#include <cstdint>

namespace platform {

using KeyCode = std::uint32_t;

inline constexpr KeyCode KC_NONE = 0;  // no key

// Ordinary characters that have names.
inline constexpr KeyCode KC_BACKSPACE = 0x0008;
inline constexpr KeyCode KC_TAB = 0x0009;
inline constexpr KeyCode KC_ENTER = 0x000D;
inline constexpr KeyCode KC_ESC = 0x001B;
inline constexpr KeyCode KC_SPACE = 0x0020;

// Ctrl with a character.
inline constexpr KeyCode KC_CTRL_A = 0x0401;  // .. KC_CTRL_A + 25 is Ctrl-Z
inline constexpr KeyCode KC_CTRL_C = 0x0403;
inline constexpr KeyCode KC_CTRL_ENTER = 0x040A;      // 0x0400 + line feed (also Ctrl-J)
inline constexpr KeyCode KC_CTRL_BACKSPACE = 0x047F;  // 0x0400 + DEL
inline constexpr KeyCode KC_CTRL_SPACE = 0x0420;
inline constexpr KeyCode KC_CTRL_BACKSLASH = 0x041C;

// Characters above U+00FF: KC_UNICODE_BASE + code point.
inline constexpr KeyCode KC_UNICODE_BASE = 0x100000;

// Function keys F1 .. F10: add 0 .. 9 to the first code.
inline constexpr KeyCode KC_F1 = 0x013B;
inline constexpr KeyCode KC_SHIFT_F1 = 0x0154;
inline constexpr KeyCode KC_CTRL_F1 = 0x015E;
inline constexpr KeyCode KC_ALT_F1 = 0x0168;
inline constexpr KeyCode KC_F11 = 0x0185;
inline constexpr KeyCode KC_F12 = 0x0186;
inline constexpr KeyCode KC_SHIFT_F11 = 0x0187;  // BIOS scan code
inline constexpr KeyCode KC_SHIFT_F12 = 0x0188;  // BIOS scan code
inline constexpr KeyCode KC_CTRL_F11 = 0x0189;   // BIOS scan code
inline constexpr KeyCode KC_CTRL_F12 = 0x018A;   // BIOS scan code
inline constexpr KeyCode KC_ALT_F11 = 0x018B;    // BIOS scan code
inline constexpr KeyCode KC_ALT_F12 = 0x018C;    // BIOS scan code

inline constexpr KeyCode KC_SHIFT_TAB = 0x010F;
inline constexpr KeyCode KC_CTRL_TAB = 0x0194;       // BIOS scan code
inline constexpr KeyCode KC_ALT_TAB = 0x01A5;        // BIOS scan code
inline constexpr KeyCode KC_ALT_ESC = 0x0101;        // BIOS scan code
inline constexpr KeyCode KC_ALT_BACKSPACE = 0x010E;  // BIOS scan code
inline constexpr KeyCode KC_ALT_ENTER = 0x011C;      // BIOS scan code
inline constexpr KeyCode KC_CTRL_PRTSC = 0x0172;

// The cursor block (the grey keys and the numeric keypad give the same codes).
inline constexpr KeyCode KC_HOME = 0x0147;
inline constexpr KeyCode KC_UP = 0x0148;
inline constexpr KeyCode KC_PGUP = 0x0149;
inline constexpr KeyCode KC_LEFT = 0x014B;
inline constexpr KeyCode KC_RIGHT = 0x014D;
inline constexpr KeyCode KC_END = 0x014F;
inline constexpr KeyCode KC_DOWN = 0x0150;
inline constexpr KeyCode KC_PGDN = 0x0151;
inline constexpr KeyCode KC_INS = 0x0152;
inline constexpr KeyCode KC_DEL = 0x0153;

inline constexpr KeyCode KC_CTRL_LEFT = 0x0173;
inline constexpr KeyCode KC_CTRL_RIGHT = 0x0174;
inline constexpr KeyCode KC_CTRL_END = 0x0175;
inline constexpr KeyCode KC_CTRL_PGDN = 0x0176;
inline constexpr KeyCode KC_CTRL_HOME = 0x0177;
inline constexpr KeyCode KC_CTRL_PGUP = 0x0184;
inline constexpr KeyCode KC_CTRL_UP = 0x018D;    // BIOS scan code
inline constexpr KeyCode KC_CTRL_DOWN = 0x0191;  // BIOS scan code
inline constexpr KeyCode KC_CTRL_INS = 0x0192;   // BIOS scan code
inline constexpr KeyCode KC_CTRL_DEL = 0x0193;   // BIOS scan code

inline constexpr KeyCode KC_ALT_HOME = 0x0197;   // BIOS scan code
inline constexpr KeyCode KC_ALT_UP = 0x0198;     // BIOS scan code
inline constexpr KeyCode KC_ALT_PGUP = 0x0199;   // BIOS scan code
inline constexpr KeyCode KC_ALT_LEFT = 0x019B;   // BIOS scan code
inline constexpr KeyCode KC_ALT_RIGHT = 0x019D;  // BIOS scan code
inline constexpr KeyCode KC_ALT_END = 0x019F;    // BIOS scan code
inline constexpr KeyCode KC_ALT_DOWN = 0x01A0;   // BIOS scan code
inline constexpr KeyCode KC_ALT_PGDN = 0x01A1;   // BIOS scan code
inline constexpr KeyCode KC_ALT_INS = 0x01A2;    // BIOS scan code
inline constexpr KeyCode KC_ALT_DEL = 0x01A3;    // BIOS scan code

// Alt with digits: Alt-1 .. Alt-9 are KC_ALT_1 + 0 .. 8, then Alt-0.
inline constexpr KeyCode KC_ALT_1 = 0x0178;
inline constexpr KeyCode KC_ALT_2 = 0x0179;
inline constexpr KeyCode KC_ALT_3 = 0x017A;
inline constexpr KeyCode KC_ALT_0 = 0x0181;
inline constexpr KeyCode KC_ALT_MINUS = 0x0182;  // BIOS scan code
inline constexpr KeyCode KC_ALT_EQUAL = 0x0183;  // BIOS scan code

// Alt with letters, by the letter's scan code.
inline constexpr KeyCode KC_ALT_Q = 0x0110;
inline constexpr KeyCode KC_ALT_W = 0x0111;
inline constexpr KeyCode KC_ALT_E = 0x0112;
inline constexpr KeyCode KC_ALT_R = 0x0113;
inline constexpr KeyCode KC_ALT_T = 0x0114;
inline constexpr KeyCode KC_ALT_Y = 0x0115;
inline constexpr KeyCode KC_ALT_U = 0x0116;
inline constexpr KeyCode KC_ALT_I = 0x0117;
inline constexpr KeyCode KC_ALT_O = 0x0118;
inline constexpr KeyCode KC_ALT_P = 0x0119;
inline constexpr KeyCode KC_ALT_A = 0x011E;
inline constexpr KeyCode KC_ALT_S = 0x011F;
inline constexpr KeyCode KC_ALT_D = 0x0120;
inline constexpr KeyCode KC_ALT_F = 0x0121;
inline constexpr KeyCode KC_ALT_G = 0x0122;
inline constexpr KeyCode KC_ALT_H = 0x0123;
inline constexpr KeyCode KC_ALT_J = 0x0124;
inline constexpr KeyCode KC_ALT_K = 0x0125;
inline constexpr KeyCode KC_ALT_L = 0x0126;
inline constexpr KeyCode KC_ALT_Z = 0x012C;
inline constexpr KeyCode KC_ALT_X = 0x012D;
inline constexpr KeyCode KC_ALT_C = 0x012E;
inline constexpr KeyCode KC_ALT_V = 0x012F;
inline constexpr KeyCode KC_ALT_B = 0x0130;
inline constexpr KeyCode KC_ALT_N = 0x0131;
inline constexpr KeyCode KC_ALT_M = 0x0132;

// The Alt code of each letter 'A' .. 'Z'.
inline constexpr KeyCode ALT_LETTER_CODES[26] = {
    KC_ALT_A, KC_ALT_B, KC_ALT_C, KC_ALT_D, KC_ALT_E, KC_ALT_F, KC_ALT_G, KC_ALT_H, KC_ALT_I,
    KC_ALT_J, KC_ALT_K, KC_ALT_L, KC_ALT_M, KC_ALT_N, KC_ALT_O, KC_ALT_P, KC_ALT_Q, KC_ALT_R,
    KC_ALT_S, KC_ALT_T, KC_ALT_U, KC_ALT_V, KC_ALT_W, KC_ALT_X, KC_ALT_Y, KC_ALT_Z};

// The key code of a typed character (code point).
constexpr KeyCode char_key(char32_t code_point) {
  return code_point <= 0xFF ? KeyCode{code_point} : KC_UNICODE_BASE + code_point;
}

// True for a key code that stands for a typed printable character (no Ctrl, no extended key).
constexpr bool is_char_key(KeyCode code) {
  return (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF) || code > KC_UNICODE_BASE;
}

// The code point of a character key (is_char_key(code) must hold).
constexpr char32_t key_char(KeyCode code) {
  return code > KC_UNICODE_BASE ? char32_t(code - KC_UNICODE_BASE) : char32_t(code);
}

}  // namespace platform
