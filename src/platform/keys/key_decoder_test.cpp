// Tests of the key decoder: terminal byte sequences in, key codes out.
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Takes the queued keys oldest first. It loops on has_key() because pop_key() answers KC_NONE for
// an empty queue. No time passes here, so bytes still held as an unfinished sequence add nothing
// to the result.
std::vector<KeyCode> decode_all(KeyDecoder& decoder) {
  std::vector<KeyCode> keys;
  while (decoder.has_key()) {
    keys.push_back(decoder.pop_key());
  }
  return keys;
}

// Feeds `bytes` at once, then lets the Esc timeout pass, and returns every key.
std::vector<KeyCode> decode(std::string_view bytes, KeyDecoderOptions options = {}) {
  // A new decoder for each call, so that an open paste, held bytes or replies cannot leak from one
  // input into the next.
  KeyDecoder decoder(std::move(options));
  decoder.feed(bytes);
  // One call with the whole timeout is enough, because idle() resolves at `>=`. When feed() has
  // already decoded everything, idle() returns at once.
  decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  return decode_all(decoder);
}

// One row: the input and the exact list of keys, in order. `bytes` is built from a C string
// literal, so it would end at the first NUL; a 0x00 byte needs a string built with an explicit
// length.
struct Case {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string bytes;
  std::vector<KeyCode> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failure output then shows the row's name and not a dump of its members.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class DecodeTable : public testing::TestWithParam<Case> {};

TEST_P(DecodeTable, GivesTheKeyCodes) {
  const Case& c = GetParam();
  // Runs with default options: no caller key strings and erase 0x7F, which is why the table
  // expects 0x08 to be Ctrl-Backspace.
  EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// Some literals are split because a \x escape takes in every hex digit after it: "\x1ba" would be
// one escape, not ESC and 'a'. Plain numbers are codes worked out by the modifier tables: Ctrl-Z
// is 0x0400 + 0x1A = 0x041A. In CSI forms the modifier parameter is the bits plus one: 5 is Ctrl
// (4), 6 is Ctrl with Shift (5), and 69 is 68, Ctrl plus a lock bit. SplitAcrossFeeds runs the
// same rows byte by byte, so a row's keys must not depend on how its input is split.
const Case kCases[] = {
    // Characters and control characters.
    {"letter", "a", {'a'}},
    {"ctrl_a", "\x01", {KC_CTRL_A}},
    {"ctrl_c", "\x03", {KC_CTRL_C}},
    {"ctrl_z", "\x1a", {0x041A}},
    {"tab_enter", "\t\r", {KC_TAB, KC_ENTER}},
    {"ctrl_enter_is_line_feed", "\n", {KC_CTRL_ENTER}},
    {"backspace_del", "\x7f", {KC_BACKSPACE}},
    {"ctrl_backspace_is_bs", "\x08", {KC_CTRL_BACKSPACE}},
    {"ctrl_backslash", "\x1c", {KC_CTRL_BACKSLASH}},
    {"u_umlaut", "\xc3\xbc", {0x00FC}},
    {"cjk", "\xe4\xb8\xad", {KC_UNICODE_BASE + 0x4E2D}},
    {"emoji", "\xf0\x9f\x98\x80", {KC_UNICODE_BASE + 0x1F600}},
    {"latin1_byte",
     "\xfc"
     "a",
     {0x00FC, 'a'}},
    {"broken_utf8_lead", "\xc3(", {0x00C3, '('}},
    {"stray_continuation_dropped", "\x85x", {'x'}},
    {"surrogate_taken_bytewise", "\xed\xa0\x80", {0x00ED, 0x00A0}},
    // Esc and Alt.
    {"esc_alone", "\x1b", {KC_ESC}},
    {"alt_a",
     "\x1b"
     "a",
     {KC_ALT_A}},
    {"alt_shift_a",
     "\x1b"
     "A",
     {KC_ALT_A}},
    {"alt_q", "\x1bq", {KC_ALT_Q}},
    {"alt_1_alt_0",
     "\x1b"
     "1\x1b"
     "0",
     {KC_ALT_1, KC_ALT_0}},
    {"alt_backspace", "\x1b\x7f", {KC_ALT_BACKSPACE}},
    {"alt_ctrl_a_is_alt_a", "\x1b\x01", {KC_ALT_A}},
    {"alt_umlaut_is_umlaut", "\x1b\xc3\xbc", {0x00FC}},
    {"esc_esc", "\x1b\x1b", {KC_ESC, KC_ESC}},
    {"esc_bracket_alone_is_alt_bracket", "\x1b[", {0x011A}},
    {"esc_o_alone_is_alt_o", "\x1bO", {KC_ALT_O}},
    {"alt_up_esc_prefix", "\x1b\x1b[A", {KC_ALT_UP}},
    {"alt_f1_esc_prefix", "\x1b\x1bOP", {KC_ALT_F1}},
    // xterm and its modifier forms.
    {"up_down_right_left", "\x1b[A\x1b[B\x1b[C\x1b[D", {KC_UP, KC_DOWN, KC_RIGHT, KC_LEFT}},
    {"ss3_cursor", "\x1bOA\x1bOH\x1bOF", {KC_UP, KC_HOME, KC_END}},
    {"ctrl_left", "\x1b[1;5D", {KC_CTRL_LEFT}},
    {"ctrl_right", "\x1b[1;5C", {KC_CTRL_RIGHT}},
    {"ctrl_up_down", "\x1b[1;5A\x1b[1;5B", {KC_CTRL_UP, KC_CTRL_DOWN}},
    {"ctrl_home_end", "\x1b[1;5H\x1b[1;5F", {KC_CTRL_HOME, KC_CTRL_END}},
    {"ctrl_pgup_pgdn", "\x1b[5;5~\x1b[6;5~", {KC_CTRL_PGUP, KC_CTRL_PGDN}},
    {"alt_up", "\x1b[1;3A", {KC_ALT_UP}},
    {"shift_up_is_up", "\x1b[1;2A", {KC_UP}},
    {"ctrl_shift_left_is_ctrl_left", "\x1b[1;6D", {KC_CTRL_LEFT}},
    {"ins_del_ctrl", "\x1b[2~\x1b[3~\x1b[2;5~\x1b[3;5~", {KC_INS, KC_DEL, KC_CTRL_INS, KC_CTRL_DEL}},
    {"f1_f4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {KC_F1, KC_F1 + 1, KC_F1 + 2, KC_F1 + 3}},
    {"f5_f10",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {KC_F1 + 4, KC_F1 + 5, KC_F1 + 6, KC_F1 + 7, KC_F1 + 8, KC_F1 + 9}},
    {"f11_f12", "\x1b[23~\x1b[24~", {KC_F11, KC_F12}},
    {"shift_f3_letter_form", "\x1b[1;2R", {KC_SHIFT_F1 + 2}},
    {"shift_f3_tilde_form", "\x1b[13;2~", {KC_SHIFT_F1 + 2}},
    {"ctrl_f1", "\x1b[1;5P", {KC_CTRL_F1}},
    {"alt_f10", "\x1b[21;3~", {KC_ALT_F1 + 9}},
    {"shift_f11_ctrl_f12_alt_f11", "\x1b[23;2~\x1b[24;5~\x1b[23;3~", {KC_SHIFT_F11, KC_CTRL_F12, KC_ALT_F11}},
    {"shift_tab", "\x1b[Z", {KC_SHIFT_TAB}},
    {"linux_shift_tab", "\x1b\t", {KC_SHIFT_TAB}},
    {"old_xterm_ss3_modifier", "\x1bO5P", {KC_CTRL_F1}},
    {"keypad_application_mode", "\x1bOk\x1bOp\x1bOM", {'+', '0', KC_ENTER}},
    // rxvt, Linux console, tmux/screen.
    {"rxvt_f1_f4", "\x1b[11~\x1b[14~", {KC_F1, KC_F1 + 3}},
    {"rxvt_ctrl_f1", "\x1b[11^", {KC_CTRL_F1}},
    {"rxvt_shift_f11", "\x1b[23$", {KC_SHIFT_F11}},
    {"rxvt_ctrl_cursor", "\x1bOd\x1bOc", {KC_CTRL_LEFT, KC_CTRL_RIGHT}},
    {"rxvt_home_end", "\x1b[7~\x1b[8~", {KC_HOME, KC_END}},
    {"linux_f1_f5", "\x1b[[A\x1b[[E", {KC_F1, KC_F1 + 4}},
    {"linux_shift_f3_f10", "\x1b[25~\x1b[34~", {KC_SHIFT_F1 + 2, KC_SHIFT_F1 + 9}},
    {"screen_home_end", "\x1b[1~\x1b[4~", {KC_HOME, KC_END}},
    // kitty keyboard protocol and modifyOtherKeys.
    {"kitty_ctrl_i_vs_tab", "\x1b[105;5u\x1b[9u", {0x0409, KC_TAB}},
    {"kitty_ctrl_m_h_j", "\x1b[109;5u\x1b[104;5u\x1b[106;5u", {0x040D, 0x0408, 0x040A}},
    {"kitty_esc", "\x1b[27u", {KC_ESC}},
    {"kitty_ctrl_enter", "\x1b[13;5u", {KC_CTRL_ENTER}},
    {"kitty_ctrl_backspace", "\x1b[127;5u", {KC_CTRL_BACKSPACE}},
    {"kitty_shift_tab", "\x1b[9;2u", {KC_SHIFT_TAB}},
    {"kitty_alt_shift_a", "\x1b[97;4u", {KC_ALT_A}},
    {"kitty_ctrl_shift_a", "\x1b[97;6u", {KC_CTRL_A}},
    {"kitty_shifted_key", "\x1b[49:33;2u", {'!'}},
    {"kitty_release_dropped", "\x1b[97;1:3ux", {'x'}},
    {"kitty_lock_bits_ignored", "\x1b[1;69D", {KC_CTRL_LEFT}},
    {"kitty_keypad", "\x1b[57399u\x1b[57417;5u", {'0', KC_CTRL_LEFT}},
    {"kitty_modifier_key_dropped", "\x1b[57441;2uz", {'z'}},
    {"other_keys_ctrl_i", "\x1b[27;5;105~", {0x0409}},
    {"other_keys_ctrl_backspace", "\x1b[27;5;127~", {KC_CTRL_BACKSPACE}},
    {"other_keys_ctrl_enter", "\x1b[27;5;13~", {KC_CTRL_ENTER}},
    {"other_keys_alt_digit", "\x1b[27;3;50~", {KC_ALT_2}},
    // Unknown and broken sequences vanish whole.
    {"unknown_csi_then_key", "\x1b[99;7qz", {'z'}},
    {"unknown_tilde_number", "\x1b[99~z", {'z'}},
    {"unknown_ss3_final", "\x1bOzq", {'q'}},
    {"private_sequence", "\x1b[?1;2$yz", {'z'}},
    {"broken_by_esc", "\x1b[1;5\x1b[A", {KC_UP}},
    {"broken_by_control", "\x1b[12\x01", {KC_CTRL_A}},
    {"unfinished_at_timeout", "\x1b[1;5", {}},
    {"unknown_linux", "\x1b[[Zq", {'q'}},
    {"c1_csi",
     "\x9b"
     "A",
     {KC_UP}},
    // Bracketed paste: text only.
    {"paste", "\x1b[200~ab\r\n\x1b[Ac\x1b[201~d", {'a', 'b', '[', 'A', 'c', 'd'}},
    {"paste_utf8", "\x1b[200~\xc3\xbc\x1b[201~", {0x00FC}},
};

INSTANTIATE_TEST_SUITE_P(Keys, DecodeTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           // Names each test after its row, where the default would be its index,
                           // so inserting a row does not rename the later tests.
                           return std::string(param.param.name);
                         });

TEST(KeyDecoder, EscWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  // A lone ESC may still begin a longer sequence, so the parser reports it as incomplete and the
  // byte stays held.
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.has_key());
  decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS - 1);
  EXPECT_FALSE(decoder.has_key());
  // Idle times add up: 49 ms left the ESC held, and 1 ms more reaches the limit of 50.
  decoder.idle(1);
  EXPECT_EQ(decoder.pop_key(), KC_ESC);
  EXPECT_FALSE(decoder.pending());
}

// The two waits make 80 ms, more than the timeout, but feed() sets the idle time back to zero, so
// neither wait reaches 50 ms by itself. Without that reset the held "ESC [" would resolve to Alt-[
// and the 'B' would be typed as a letter.
TEST(KeyDecoder, ByteRestartsTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  decoder.idle(40);
  decoder.feed("[");
  decoder.idle(40);
  EXPECT_FALSE(decoder.has_key());
  decoder.feed("B");
  EXPECT_EQ(decode_all(decoder), std::vector<KeyCode>{KC_DOWN});
}

// Every case of the table decodes the same when its bytes arrive one at a time.
TEST(KeyDecoder, SplitAcrossFeeds) {
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    for (char byte : c.bytes) {
      // One-byte feeds make the decoder stop at each possible prefix and parse the held bytes
      // again from their start. Time passes only after the last byte, so no prefix is resolved
      // early.
      decoder.feed(std::string_view(&byte, 1));
    }
    decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
    EXPECT_EQ(decode_all(decoder), c.keys) << c.name;
  }
}

TEST(KeyDecoder, EraseCharacterDecidesCtrlBackspace) {
  KeyDecoderOptions options;
  options.erase = 0x08;
  // With erase 0x08 that byte loses its Ctrl, while 0x7F is Backspace under either setting.
  EXPECT_EQ(decode("\x08\x7f", options), (std::vector<KeyCode>{KC_BACKSPACE, KC_BACKSPACE}));
}

TEST(KeyDecoder, CallerKeyStringsComeFirst) {
  KeyDecoderOptions options;
  // The first string overrides the built-in F1 form, the second has no built-in meaning, and the
  // third is a single byte, which the lookup ignores.
  options.key_strings = {{"\x1b[11~", KC_F1 + 5, MOD_NONE}, {"\x1bXy", KC_LEFT, MOD_CTRL}, {"\x01", KC_F1}};
  // The last input is ESC before a caller's string: the parser looks up the rest in the table
  // again and adds Alt, so KC_F1 + 5 becomes KC_ALT_F1 + 5. The 0x01 byte stays Ctrl-A.
  EXPECT_EQ(decode("\x1b[11~\x1bXy\x01\x1b\x1b[11~", options),
            (std::vector<KeyCode>{KC_F1 + 5, KC_CTRL_LEFT, KC_CTRL_A, KC_ALT_F1 + 5}));
}

TEST(KeyDecoder, OverlongSequenceIsSkippedWhole) {
  // 305 bytes, well over MAX_SEQUENCE (96). Fed in chunks of 1 or 7, the held bytes pass the limit
  // at 97 or 98 and the rest is skipped on arrival; fed whole, the sequence is parsed and then
  // dropped for its length.
  std::string sequence = "\x1b[" + std::string(300, '1') + ";5D";
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, sequence.size()}) {
    KeyDecoder decoder;
    for (std::size_t i = 0; i < sequence.size(); i += chunk) {
      // substr() cuts the last chunk to what is left: 305 bytes in sevens end with a chunk of 4.
      decoder.feed(std::string_view(sequence).substr(i, chunk));
    }
    // Shows that skipping ends exactly at the final 'D': ending sooner would leave stray
    // characters before the 'q', ending later would swallow it.
    decoder.feed("q");
    EXPECT_EQ(decode_all(decoder), std::vector<KeyCode>{'q'}) << chunk;
    EXPECT_FALSE(decoder.pending());
  }
}

TEST(KeyDecoder, TerminalRepliesAreNoKeys) {
  KeyDecoder decoder;
  // Replies are stored in replies() and never queued. The modifyOtherKeys reply keeps its level,
  // 2, and the device attributes reply just its first parameter, 62.
  decoder.feed("\x1b[?1u\x1b[>4;2m\x1b[?62;22c");
  EXPECT_FALSE(decoder.has_key());
  EXPECT_EQ(decoder.replies().kitty_flags, 1);
  EXPECT_EQ(decoder.replies().modify_other_keys, 2);
  EXPECT_EQ(decoder.replies().device_class, 62);
}

TEST(KeyDecoder, PasteStaysOpenAcrossFeedsAndTimeouts) {
  KeyDecoder decoder;
  // Ends in the middle of a possible end marker. At the timeout those four bytes are dropped, but
  // the paste stays open, since only the complete marker closes it.
  decoder.feed("\x1b[200~x\x1b[20");
  decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  EXPECT_TRUE(decoder.in_paste());
  // The mode is checked again for each parsed item, so the ESC after the marker is already outside
  // the paste. It is held and becomes the Esc key; inside a paste the timeout would drop it.
  decoder.feed("\x1b[201~\x1b");
  EXPECT_FALSE(decoder.in_paste());
  decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  EXPECT_EQ(decode_all(decoder), (std::vector<KeyCode>{'x', KC_ESC}));
}

}  // namespace
}  // namespace platform
