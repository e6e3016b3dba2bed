// The search of a text in a block: the rare-byte scan, the shift-table scan and the byte check.
#include "util/text_matcher.h"

#include <algorithm>
#include <cstring>

namespace util {
namespace {

// How often a byte turns up in ordinary text and program source, on a rough scale of 0 to 255.
constexpr std::uint8_t byte_frequency(unsigned char c) {
  // A letter's position here is its rank: 'e' scores 250, 't' 244 and 'z' 100, while upper-case
  // letters run from 120 for 'E' down to 70 for 'Z'. All 26 letters must be present, or find()
  // would return npos and spoil the score.
  constexpr std::string_view kCommonLower = "etaoinsrhldcumfpgwybvkxjqz";  // most to least common
  if (c == ' ') {
    return 255;
  }
  if (c >= 'a' && c <= 'z') {
    return static_cast<std::uint8_t>(250 - 6 * kCommonLower.find(static_cast<char>(c)));
  }
  if (c >= 'A' && c <= 'Z') {
    return static_cast<std::uint8_t>(120 - 2 * kCommonLower.find(static_cast<char>(c - 'A' + 'a')));
  }
  if (c >= '0' && c <= '9') {
    return 110;
  }
  switch (c) {
    case '\n':
    case '\t':
    case '.':
    case ',':
    case '(':
    case ')':
    case ';':
    case '_':
    case '=':
      return 140;
    default:
      break;
  }
  if (c < 0x20) {
    return 20;
  }
  return c >= 0x80 ? 60 : 80;
}

// Above this a byte is too common for the memchr scan to pay off.
constexpr int kCommonByte = 230;

constexpr bool is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr unsigned char lower_byte(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

TextMatcher::TextMatcher(std::string_view text, CaseMode mode) : text_(text), mode_(mode) {
  // The text is folded once here, so matches_at has to fold only the data.
  if (mode_ == CaseMode::blind) {
    for (char& c : text_) {
      c = static_cast<char>(fold_byte(static_cast<unsigned char>(c)));
    }
  }
  if (text_.empty()) {
    return;
  }
  // Larger than any possible score; the highest is 370, for 'E' in blind mode.
  int best = 1 << 20;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    auto c = static_cast<unsigned char>(text_[i]);
    int score = byte_frequency(c);
    // Blind scanning stops at both spellings, so their frequencies add up: 'E' costs 120 + 250 =
    // 370 and 'Z' costs 70 + 100 = 170.
    if (mode_ == CaseMode::blind && is_letter(c)) {
      score += byte_frequency(lower_byte(c));
    }
    if (score < best) {
      best = score;
      rare_index_ = i;
    }
  }
  rare_upper_ = static_cast<unsigned char>(text_[rare_index_]);
  rare_lower_ = mode_ == CaseMode::blind ? lower_byte(rare_upper_) : rare_upper_;
  // Exact "tea" scores 238 at its rarest byte, 'a', and takes the shift table; "zq" scores 100 and
  // takes memchr. Texts of one or two bytes stay with memchr, since a shift can never exceed the
  // text's length.
  use_shift_ = best > kCommonByte && text_.size() >= 3;
  std::size_t m = text_.size();
  shift_.fill(static_cast<std::uint32_t>(m));
  // The last byte is left out, as its distance would be 0 and the scan would stand still. Later
  // positions overwrite earlier ones, so the smallest distance wins: "tea" gives 't' 2, 'e' 1 and
  // everything else 3.
  for (std::size_t i = 0; i + 1 < m; ++i) {
    auto c = static_cast<unsigned char>(text_[i]);
    auto distance = static_cast<std::uint32_t>(m - 1 - i);
    shift_[c] = distance;
    // find_by_shift looks up the data byte unfolded, so both spellings need the same distance.
    if (mode_ == CaseMode::blind) {
      shift_[lower_byte(c)] = distance;
    }
  }
}

// The caller must make sure that length() bytes are readable at `at`; nothing is checked here.
bool TextMatcher::matches_at(const unsigned char* at) const {
  const auto* want = reinterpret_cast<const unsigned char*>(text_.data());
  if (mode_ == CaseMode::exact) {
    return std::memcmp(at, want, text_.size()) == 0;
  }
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (fold_byte(at[i]) != want[i]) {
      return false;
    }
  }
  return true;
}

std::size_t TextMatcher::find_by_rare_byte(const unsigned char* data, std::size_t size,
                                           std::size_t from) const {
  std::size_t m = text_.size();
  // Candidates for the rare byte lie in [from + rare_index_, size - (m - rare_index_) + 1).
  const unsigned char* end = data + size - (m - 1 - rare_index_);
  // For "needle" the rarest byte is 'd' at index 3. In 12 bytes of data the candidates from offset
  // 0 are 3 to 9, and a hit at 9 means a match from 6 to the very end.
  const unsigned char* pos = data + from + rare_index_;
  if (rare_upper_ == rare_lower_) {
    while (pos < end) {
      const auto* hit = static_cast<const unsigned char*>(std::memchr(pos, rare_upper_, end - pos));
      if (hit == nullptr) {
        return npos;
      }
      if (matches_at(hit - rare_index_)) {
        return static_cast<std::size_t>(hit - rare_index_ - data);
      }
      pos = hit + 1;
    }
    return npos;
  }
  // Two spellings of the rare byte: two memchr cursors, always checking the nearer one.
  const unsigned char* upper = nullptr;
  // In both cursors nullptr means not searched yet and `end` means no more hits. A cursor is
  // refilled only once it falls behind `pos`, so a spelling that is rare or absent is not searched
  // for again at every step.
  const unsigned char* lower = nullptr;
  while (pos < end) {
    if (upper != end && (upper == nullptr || upper < pos)) {
      upper = static_cast<const unsigned char*>(std::memchr(pos, rare_upper_, end - pos));
      upper = upper == nullptr ? end : upper;
    }
    if (lower != end && (lower == nullptr || lower < pos)) {
      lower = static_cast<const unsigned char*>(std::memchr(pos, rare_lower_, end - pos));
      lower = lower == nullptr ? end : lower;
    }
    const unsigned char* hit = std::min(upper, lower);
    if (hit == end) {
      return npos;
    }
    if (matches_at(hit - rare_index_)) {
      return static_cast<std::size_t>(hit - rare_index_ - data);
    }
    pos = hit + 1;
  }
  return npos;
}

std::size_t TextMatcher::find_by_shift(const unsigned char* data, std::size_t size, std::size_t from) const {
  std::size_t m = text_.size();
  auto last = static_cast<unsigned char>(text_[m - 1]);
  std::size_t pos = from;
  while (pos + m <= size) {
    unsigned char c = data[pos + m - 1];
    // Comparing the last byte first avoids a full check at most positions.
    if ((mode_ == CaseMode::exact ? c : fold_byte(c)) == last && matches_at(data + pos)) {
      return pos;
    }
    // The shift is at least 1, so the loop always moves on, and it is small enough not to jump
    // over a match.
    pos += shift_[c];
  }
  return npos;
}

std::size_t TextMatcher::find(const unsigned char* data, std::size_t size, std::size_t from) const {
  std::size_t m = text_.size();
  // `from` is compared first so that the subtraction cannot wrap. Both scans rely on this test:
  // they assume a text that is not empty and room for at least one match.
  if (m == 0 || from > size || size - from < m) {
    return npos;
  }
  return use_shift_ ? find_by_shift(data, size, from) : find_by_rare_byte(data, size, from);
}

bool looks_binary(const unsigned char* data, std::size_t size) {
  // The size test comes first, so memchr is not called for an empty block, whose pointer may be
  // null.
  return size > 0 && std::memchr(data, 0, size) != nullptr;
}

}  // namespace util
