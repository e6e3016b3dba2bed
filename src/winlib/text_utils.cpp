// Small routines on zero-terminated UTF-8 texts.
#include "winlib/text_utils.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/cell_display.h"
#include "winlib/memory.h"

namespace winlib {
namespace {

constexpr int kInsertLimit = 1999;  // longest rest that text_insert_char moves, in characters
constexpr int kShortenLimit = 299;  // most characters text_shorten returns
constexpr std::size_t kMaxCharBytes = 4;

// The bounds are narrowed for the second byte of some sequences, where the lead byte alone cannot
// rule out a forbidden value.
bool is_continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// Length of a valid UTF-8 sequence at `p`, or 0 when it is not one. Rejects overlong forms, surrogates
// and values above U+10FFFF; stops at the terminating zero, which is no continuation byte.
int valid_sequence_length(const unsigned char* p) {
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return is_continuation(p[1]) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0 a second byte below A0 would encode a value that fits in two bytes; after ED one
    // above 9F would encode a surrogate.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return is_continuation(p[1], low, high) && is_continuation(p[2]) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return is_continuation(p[1], low, high) && is_continuation(p[2]) && is_continuation(p[3]) ? 4 : 0;
  }
  return 0;
}

// Writes up to 4 bytes and no terminating zero. U+00E9 gives C3 A9: 0xC0 | 3, then 0x80 | 0x29.
// The caller must have ruled out surrogates and values above U+10FFFF.
int encode(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

// The address `count` characters on from `text`, or its terminating zero when it has fewer.
const char* skip_chars(const char* text, std::size_t count) {
  for (; count > 0 && *text != '\0'; --count) {
    text += text_char_at(text).length;
  }
  return text;
}

}  // namespace

// The length is 0 only at the terminating zero. A byte that starts no valid sequence counts as one
// character of length 1, so loops that step by the length always move on and never pass the end.
TextChar text_char_at(const char* p) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(p);
  if (bytes[0] == 0) {
    return TextChar{0, 0};
  }
  const int length = valid_sequence_length(bytes);
  if (length == 0) {
    return TextChar{1, kTextRawByte + bytes[0]};
  }
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The mask, chosen by length, strips the marker bits of the lead byte. C3 A9 gives 3, then 3 *
  // 64 + 0x29 = 0xE9.
  char32_t value = bytes[0] & kLeadMask[length];
  for (int i = 1; i < length; ++i) {
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  return TextChar{length, value};
}

std::size_t text_char_count(const char* text) {
  std::size_t count = 0;
  for (; *text != '\0'; text += text_char_at(text).length) {
    ++count;
  }
  return count;
}

int text_delete_char(char* p) {
  const int length = text_char_at(p).length;
  if (length == 0) {
    return 0;
  }
  // The ranges overlap, hence memmove; the + 1 takes the terminating zero along.
  std::memmove(p, p + length, std::strlen(p + length) + 1);
  return 1;
}

// The buffer at p must have room for up to 4 more bytes, as its size is not known here. On a
// refused character, too long a rest or failed memory the text stays unchanged and the result is
// 0.
int text_insert_char(char* p, char32_t ch) {
  if (ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    return 0;
  }
  if (*skip_chars(p, kInsertLimit) != '\0') {
    return 0;
  }
  const std::size_t rest = std::strlen(p) + 1;
  auto* copy = static_cast<char*>(mem_alloc(rest, "STRING", __LINE__));
  if (copy == nullptr) {
    return 0;
  }
  // The rest is copied away first because encode writes over its first bytes.
  std::memcpy(copy, p, rest);
  const int length = encode(ch, p);
  std::memcpy(p + length, copy, rest);
  mem_free(copy);
  return 1;
}

// Returns text itself when it fits, otherwise a buffer that the thread's next shortening
// overwrites, so the result has to be used or copied before that. With n = 10, "abcdefghijkl"
// becomes "..efghijkl".
const char* text_shorten(const char* text, int n) {
  if (n >= 0 && platform::text_width(std::string_view(text)) <= n) {
    return text;
  }
  thread_local char shortened[(kShortenLimit - 2) * kMaxCharBytes + 3];
  if (n < 2) {
    std::strcpy(shortened, n == 1 ? "." : "");
    return shortened;
  }
  // The tail that fits in n - 2 cells, whole characters only, starting with no combining mark.
  const int keep = std::min(n, kShortenLimit) - 2;
  std::vector<std::pair<std::size_t, int>> characters;  // byte offset and cells of each character
  for (std::size_t at = 0; text[at] != '\0';) {
    TextChar ch = text_char_at(text + at);
    characters.emplace_back(at, platform::char_cells(ch.value));
    at += static_cast<std::size_t>(ch.length);
  }
  const std::size_t length = std::strlen(text);
  std::size_t first = characters.size();
  int used = 0;
  // Walks back from the end while the cells fit. The byte limit is needed besides, because
  // characters of no width use up buffer space without using cells.
  while (first > 0 && used + characters[first - 1].second <= keep &&
         length - characters[first - 1].first <= sizeof shortened - 3) {
    used += characters[--first].second;
  }
  // Marks at the front of the tail have lost the character they belong to and would combine with
  // the dots.
  while (first < characters.size() && characters[first].second == 0) {
    ++first;
  }
  // When not even the last character fits, as a two-cell one does not with n = 3, the result is
  // just "..".
  std::size_t start = first < characters.size() ? characters[first].first : length;
  std::memcpy(shortened, "..", 2);
  std::strcpy(shortened + 2, text + start);
  return shortened;
}

void text_rtrim(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') {
    --length;
  }
  text[length] = '\0';
}

// Cuts only at a space standing exactly at character n: "ab cd" with n = 2 becomes "ab" and gives
// 1, with n = 1 it stays whole and gives 0. A text of at most n characters needs no cut and gives
// 1.
int text_cut_space(char* text, int n) {
  char* at = const_cast<char*>(skip_chars(text, static_cast<std::size_t>(std::max(n, 0))));
  if (*at == '\0') {
    return 1;
  }
  if (*at != ' ') {
    return 0;
  }
  *at = '\0';
  return 1;
}

const char* skip_blanks(const char* text) {
  while (*text == ' ' || *text == '\t') {
    ++text;
  }
  return text;
}

char* skip_blanks(char* text) {
  return const_cast<char*>(skip_blanks(static_cast<const char*>(text)));
}

// Cuts the line at its line feed, even when the answer is 0. Spaces and tabs may stand before the
// "#" of a comment line, and an empty line or one of spaces is no content.
int is_content_line(char* line) {
  if (char* line_feed = std::strchr(line, '\n')) {
    *line_feed = '\0';
  }
  if (*skip_blanks(line) == '#') {
    return 0;
  }
  return line[std::strspn(line, " ")] != '\0' ? 1 : 0;
}

}  // namespace winlib
