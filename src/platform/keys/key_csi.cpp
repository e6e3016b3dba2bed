// Key parsing, second step: control sequences (CSI and SS3) of xterm, rxvt, tmux/screen, the kitty keyboard
// protocol and xterm modifyOtherKeys, and the terminal's replies to the keyboard set-up queries.
#include <array>

#include "platform/keys/key_parse.h"

namespace platform::key_parse {
namespace {

// The numeric parameters of a sequence: up to four fields of up to three ":"-separated parts each.
struct Parameters {
  static constexpr int kFields = 4;
  static constexpr int kParts = 3;
  std::array<std::array<int, kParts>, kFields> values{};  // -1: not given
  int fields = 0;
  char private_marker = 0;  // '<', '=', '>' or '?' before the parameters; 0: none

  int get(int field, int part = 0, int fallback = -1) const {
    if (field >= fields || values[field][part] < 0) {
      return fallback;
    }
    return values[field][part];
  }
};

// Reads the parameter bytes; false when they are not of the numeric form.
bool read_parameters(std::string_view text, Parameters& out) {
  for (auto& field : out.values) {
    field.fill(-1);
  }
  std::size_t i = 0;
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
    out.private_marker = text[0];
    i = 1;
  }
  int field = 0;
  int part = 0;
  out.fields = i < text.size() ? 1 : 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      int& value = out.values[field][part];
      value = value < 0 ? 0 : value;
      value = value > 10'000'000 ? value : value * 10 + (c - '0');
    } else if (c == ';') {
      field = field + 1 < Parameters::kFields ? field + 1 : field;
      out.fields = field + 1;
      part = 0;
    } else if (c == ':') {
      part = part + 1 < Parameters::kParts ? part + 1 : part;
    } else {
      return false;
    }
  }
  return true;
}

// The modifier bits of an xterm modifier parameter (1 + bits). Higher bits (Super, Hyper, lock keys)
// do not change the key code.
Modifiers modifier_bits(int parameter) {
  return parameter > 1 ? Modifiers((parameter - 1) & 7) : MOD_NONE;
}

Parsed key(std::size_t length, KeyCode code, Modifiers modifiers = MOD_NONE) {
  return {Status::Key, length, code, modifiers, 0};
}

Parsed drop(std::size_t length) {
  return {Status::Drop, length, KC_NONE, MOD_NONE, 0};
}

struct NumberedKey {
  int number;
  KeyCode key;
  Modifiers modifiers;
};

// "CSI number ~" keys (VT220, xterm, rxvt, Linux console, tmux/screen). On the Linux console and
// rxvt, Shift-F3 .. Shift-F10 come as the numbers of F13 .. F20.
constexpr NumberedKey kTildeKeys[] = {
    {1, KC_HOME, MOD_NONE},     {2, KC_INS, MOD_NONE},      {3, KC_DEL, MOD_NONE},
    {4, KC_END, MOD_NONE},      {5, KC_PGUP, MOD_NONE},     {6, KC_PGDN, MOD_NONE},
    {7, KC_HOME, MOD_NONE},     {8, KC_END, MOD_NONE},      {11, KC_F1, MOD_NONE},
    {12, KC_F1 + 1, MOD_NONE},  {13, KC_F1 + 2, MOD_NONE},  {14, KC_F1 + 3, MOD_NONE},
    {15, KC_F1 + 4, MOD_NONE},  {17, KC_F1 + 5, MOD_NONE},  {18, KC_F1 + 6, MOD_NONE},
    {19, KC_F1 + 7, MOD_NONE},  {20, KC_F1 + 8, MOD_NONE},  {21, KC_F1 + 9, MOD_NONE},
    {23, KC_F11, MOD_NONE},     {24, KC_F12, MOD_NONE},     {25, KC_F1 + 2, MOD_SHIFT},
    {26, KC_F1 + 3, MOD_SHIFT}, {28, KC_F1 + 4, MOD_SHIFT}, {29, KC_F1 + 5, MOD_SHIFT},
    {31, KC_F1 + 6, MOD_SHIFT}, {32, KC_F1 + 7, MOD_SHIFT}, {33, KC_F1 + 8, MOD_SHIFT},
    {34, KC_F1 + 9, MOD_SHIFT},
};

struct LetterKey {
  char final;
  KeyCode key;
  Modifiers modifiers;
};

// "CSI [1;mod] letter" keys (xterm, kitty; rxvt's Shift-cursor in lower case).
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', KC_UP, MOD_NONE},     {'B', KC_DOWN, MOD_NONE},   {'C', KC_RIGHT, MOD_NONE},
    {'D', KC_LEFT, MOD_NONE},   {'H', KC_HOME, MOD_NONE},   {'F', KC_END, MOD_NONE},
    {'P', KC_F1, MOD_NONE},     {'Q', KC_F1 + 1, MOD_NONE}, {'R', KC_F1 + 2, MOD_NONE},
    {'S', KC_F1 + 3, MOD_NONE}, {'Z', KC_TAB, MOD_SHIFT},   {'a', KC_UP, MOD_SHIFT},
    {'b', KC_DOWN, MOD_SHIFT},  {'c', KC_RIGHT, MOD_SHIFT}, {'d', KC_LEFT, MOD_SHIFT},
};

// "SS3 letter" keys: cursor keys and F1 .. F4, rxvt's Ctrl-cursor, the keypad in application mode.
constexpr LetterKey kSs3Keys[] = {
    {'A', KC_UP, MOD_NONE},     {'B', KC_DOWN, MOD_NONE},   {'C', KC_RIGHT, MOD_NONE},
    {'D', KC_LEFT, MOD_NONE},   {'H', KC_HOME, MOD_NONE},   {'F', KC_END, MOD_NONE},
    {'P', KC_F1, MOD_NONE},     {'Q', KC_F1 + 1, MOD_NONE}, {'R', KC_F1 + 2, MOD_NONE},
    {'S', KC_F1 + 3, MOD_NONE}, {'a', KC_UP, MOD_CTRL},     {'b', KC_DOWN, MOD_CTRL},
    {'c', KC_RIGHT, MOD_CTRL},  {'d', KC_LEFT, MOD_CTRL},   {'M', KC_ENTER, MOD_NONE},
    {'X', '=', MOD_NONE},       {'j', '*', MOD_NONE},       {'k', '+', MOD_NONE},
    {'l', ',', MOD_NONE},       {'m', '-', MOD_NONE},       {'n', '.', MOD_NONE},
    {'o', '/', MOD_NONE},       {'p', '0', MOD_NONE},       {'q', '1', MOD_NONE},
    {'r', '2', MOD_NONE},       {'s', '3', MOD_NONE},       {'t', '4', MOD_NONE},
    {'u', '5', MOD_NONE},       {'v', '6', MOD_NONE},       {'w', '7', MOD_NONE},
    {'x', '8', MOD_NONE},       {'y', '9', MOD_NONE},
};

// Keypad and editing keys of the kitty protocol's private-use range.
constexpr NumberedKey kKittyFunctionalKeys[] = {
    {57399, '0', MOD_NONE},      {57400, '1', MOD_NONE},      {57401, '2', MOD_NONE},
    {57402, '3', MOD_NONE},      {57403, '4', MOD_NONE},      {57404, '5', MOD_NONE},
    {57405, '6', MOD_NONE},      {57406, '7', MOD_NONE},      {57407, '8', MOD_NONE},
    {57408, '9', MOD_NONE},      {57409, '.', MOD_NONE},      {57410, '/', MOD_NONE},
    {57411, '*', MOD_NONE},      {57412, '-', MOD_NONE},      {57413, '+', MOD_NONE},
    {57414, KC_ENTER, MOD_NONE}, {57415, '=', MOD_NONE},      {57416, ',', MOD_NONE},
    {57417, KC_LEFT, MOD_NONE},  {57418, KC_RIGHT, MOD_NONE}, {57419, KC_UP, MOD_NONE},
    {57420, KC_DOWN, MOD_NONE},  {57421, KC_PGUP, MOD_NONE},  {57422, KC_PGDN, MOD_NONE},
    {57423, KC_HOME, MOD_NONE},  {57424, KC_END, MOD_NONE},   {57425, KC_INS, MOD_NONE},
    {57426, KC_DEL, MOD_NONE},
};

template <typename Table>
Parsed numbered(const Table& table, int number, std::size_t length, Modifiers modifiers) {
  for (const NumberedKey& entry : table) {
    if (entry.number == number) {
      return key(length, entry.key, entry.modifiers | modifiers);
    }
  }
  return drop(length);
}

template <typename Table>
Parsed lettered(const Table& table, char final, std::size_t length, Modifiers modifiers) {
  for (const LetterKey& entry : table) {
    if (entry.final == final) {
      return key(length, entry.key, entry.modifiers | modifiers);
    }
  }
  return drop(length);
}

// A key given by its code point (kitty protocol, modifyOtherKeys).
Parsed code_point_key(int code, std::size_t length, Modifiers modifiers) {
  switch (code) {
    case 8:
    case 127:
      return key(length, KC_BACKSPACE, modifiers);
    case 9:
      return key(length, KC_TAB, modifiers);
    case 13:
      return key(length, KC_ENTER, modifiers);
    case 27:
      return key(length, KC_ESC, modifiers);
    default:
      break;
  }
  if (code >= 57344 && code <= 63743) {
    return numbered(kKittyFunctionalKeys, code, length, modifiers);
  }
  bool text =
      (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF));
  return text ? key(length, char_key(char32_t(code)), modifiers) : drop(length);
}

// "CSI code[:shifted] ; mods[:event] u": the kitty protocol (also xterm's formatOtherKeys form).
Parsed kitty_key(const Parameters& p, std::size_t length) {
  if (p.get(1, 1) == 3) {
    return drop(length);  // a key release
  }
  Modifiers modifiers = modifier_bits(p.get(1));
  int code = p.get(0);
  int shifted = p.get(0, 1);
  if ((modifiers & MOD_SHIFT) && shifted > 0) {
    code = shifted;
    modifiers &= ~MOD_SHIFT;
  }
  return code_point_key(code, length, modifiers);
}

// A reply of the terminal, or Drop for any other private sequence.
Parsed private_sequence(const Parameters& p, char final, std::size_t length) {
  if (p.private_marker == '?' && final == 'u') {
    return {Status::KittyFlags, length, KC_NONE, MOD_NONE, p.get(0, 0, 0)};
  }
  if (p.private_marker == '?' && final == 'c') {
    return {Status::DeviceAttributes, length, KC_NONE, MOD_NONE, p.get(0, 0, 0)};
  }
  if (p.private_marker == '>' && final == 'm' && p.get(0) == 4) {
    return {Status::ModifyOtherKeys, length, KC_NONE, MOD_NONE, p.get(1, 0, 0)};
  }
  return drop(length);
}

Parsed tilde_key(const Parameters& p, char final, std::size_t length) {
  int number = p.get(0);
  if (final == '~') {
    if (number == 27) {
      return code_point_key(p.get(2), length, modifier_bits(p.get(1)));  // modifyOtherKeys
    }
    if (number == 200 || number == 201) {
      Status status = number == 200 ? Status::PasteStart : Status::PasteEnd;
      return {status, length, KC_NONE, MOD_NONE, 0};
    }
    return numbered(kTildeKeys, number, length, modifier_bits(p.get(1)));
  }
  // rxvt marks modified keys by the final: '$' Shift, '^' Ctrl, '@' Ctrl-Shift.
  Modifiers modifiers = final == '$' ? MOD_SHIFT : final == '^' ? MOD_CTRL : MOD_CTRL | MOD_SHIFT;
  return numbered(kTildeKeys, number, length, modifiers);
}

Parsed interpret_csi(std::string_view parameters, bool intermediates, char final, std::size_t length) {
  Parameters p;
  if (!read_parameters(parameters, p)) {
    return drop(length);
  }
  if (p.private_marker != 0) {
    return intermediates ? drop(length) : private_sequence(p, final, length);
  }
  bool rxvt_final = final == '$' || final == '^' || final == '@';
  if (final == '~' || (rxvt_final && p.fields == 1)) {
    return intermediates ? drop(length) : tilde_key(p, final, length);
  }
  if (intermediates) {
    return drop(length);
  }
  if (final == 'u') {
    return kitty_key(p, length);
  }
  // "CSI 1 ; mods letter"; an old form puts the modifier first ("CSI 5 D").
  int modifier = p.fields >= 2 ? p.get(1) : p.get(0);
  return lettered(kCsiLetterKeys, final, length, modifier_bits(modifier));
}

}  // namespace

Parsed parse_csi(std::string_view bytes, std::size_t start, bool flush) {
  std::size_t i = start;
  while (i < bytes.size() && is_parameter(static_cast<unsigned char>(bytes[i]))) {
    ++i;
  }
  std::size_t parameter_end = i;
  bool has_private = parameter_end > start && bytes[start] >= '<' && bytes[start] <= '?';
  // rxvt ends a Shift-modified key with '$' right after its number.
  bool rxvt_dollar = i < bytes.size() && bytes[i] == '$' && !has_private && parameter_end > start;
  if (!rxvt_dollar) {
    while (i < bytes.size() && is_intermediate(static_cast<unsigned char>(bytes[i]))) {
      ++i;
    }
  }
  if (i == bytes.size()) {
    if (!flush) {
      return {};
    }
    // "ESC [" alone is Alt-[; any other unfinished sequence is dropped whole.
    return start == 2 && bytes.size() == 2 ? key(2, '[', MOD_ALT) : drop(bytes.size());
  }
  unsigned char final = static_cast<unsigned char>(bytes[i]);
  if (!rxvt_dollar && !is_final(final)) {
    return drop(i);  // the sequence is broken off; the byte that broke it is read again
  }
  std::string_view parameters = bytes.substr(start, parameter_end - start);
  return interpret_csi(parameters, i > parameter_end, char(final), i + 1);
}

Parsed parse_ss3(std::string_view bytes, std::size_t start, bool flush) {
  std::size_t i = start;
  while (i < bytes.size() && is_parameter(static_cast<unsigned char>(bytes[i]))) {
    ++i;
  }
  if (i == bytes.size()) {
    if (!flush) {
      return {};
    }
    return start == 2 && bytes.size() == 2 ? key(2, 'O', MOD_ALT) : drop(bytes.size());
  }
  unsigned char final = static_cast<unsigned char>(bytes[i]);
  if (!is_final(final)) {
    return drop(i);
  }
  Parameters p;
  if (!read_parameters(bytes.substr(start, i - start), p) || p.private_marker != 0) {
    return drop(i + 1);
  }
  // Old xterm puts the modifier into SS3 sequences ("SS3 5 P"); it is the last parameter.
  Modifiers modifiers = p.fields > 0 ? modifier_bits(p.get(p.fields - 1)) : MOD_NONE;
  return lettered(kSs3Keys, char(final), i + 1, modifiers);
}

}  // namespace platform::key_parse
