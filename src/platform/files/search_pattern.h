// The name pattern of a directory search: "*" and "?" matched as an OS/2 directory search matches them.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Rules: "*.*" (and "*") match every name, also one without a dot; "*" matches any run of characters;
// a "*" before a "." stops at the name's last dot ("*.C" matches "A.B.C"); "?" matches one character,
// or nothing at a "." or at the end ("A?.TXT" matches "A.TXT"); a "." before a wildcard or at the
// pattern's end also matches the end of a name ("NAME." and "NAME.*" match "NAME").
class SearchPattern {
 public:
  enum class Case { keep, fold };

  SearchPattern(std::string_view pattern, Case letter_case);

  [[nodiscard]] bool matches(std::string_view name) const;
  [[nodiscard]] bool matches_all() const { return matches_all_; }
  // False when the pattern names one entry literally.
  [[nodiscard]] bool has_wildcards() const { return has_wildcards_; }

 private:
  enum class Kind : std::uint8_t { literal, star, star_to_last_dot, one_or_none, dot_or_end };
  struct Token {
    Kind kind;
    char c;
  };
  static constexpr std::size_t kMaxTokens = 511;
  // The pattern positions reached so far; position `tokens_.size()` is the whole pattern matched.
  using States = std::bitset<kMaxTokens + 1>;

  // Adds the positions reachable without using a character; `at` is the next character, or -1 at
  // the end of the name.
  void skip_empty_matches(States& states, int at) const;
  // The positions reached by taking character `c` at `index` of a name whose last dot is `last_dot`.
  [[nodiscard]] States take_character(const States& states, char c, std::size_t index,
                                      std::size_t last_dot) const;

  std::vector<Token> tokens_;
  bool fold_ = false;
  bool matches_all_ = false;
  bool has_wildcards_ = false;
  bool too_long_ = false;
};

}  // namespace platform
