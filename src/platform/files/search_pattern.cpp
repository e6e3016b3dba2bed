// The name pattern of a directory search, matched by walking a set of pattern positions along the name
// (linear in name length times pattern length, never exponential).
#include "platform/files/search_pattern.h"

namespace platform {
namespace {

// Matches names by turning the pattern into one token per character and following every possible
// match at once as a set of token positions. For each character of the name, matches() first adds
// the positions reachable without using it, then moves the set on by taking it. No position is
// tried twice for the same character, so many stars cause no backtracking. When case is folded,
// pattern and name are both lowered, ASCII letters only.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

SearchPattern::SearchPattern(std::string_view pattern, Case letter_case) : fold_(letter_case == Case::fold) {
  if (pattern == "*.*" || pattern == "*") {
    matches_all_ = true;
    has_wildcards_ = true;
    return;
  }
  // The bitset holds positions 0 to 511, and the position after the last token must fit too. A
  // longer pattern matches no name.
  if (pattern.size() > kMaxTokens) {
    too_long_ = true;
    return;
  }
  tokens_.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    char following = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    Kind kind = Kind::literal;
    if (c == '?') {
      kind = Kind::one_or_none;
    } else if (c == '*') {
      kind = following == '.' ? Kind::star_to_last_dot : Kind::star;
    } else if (c == '.' && (following == '?' || following == '*' || i + 1 == pattern.size())) {
      kind = Kind::dot_or_end;
    }
    has_wildcards_ = has_wildcards_ || kind != Kind::literal;
    tokens_.push_back({kind, fold_ ? lower(c) : c});
  }
}

void SearchPattern::skip_empty_matches(States& states, int at) const {
  // Going upward lets one pass chain through neighbours: in "**", position 0 sets 1, which then
  // sets 2.
  for (std::size_t p = 0; p < tokens_.size(); ++p) {
    if (!states[p]) {
      continue;
    }
    Kind kind = tokens_[p].kind;
    if (kind == Kind::star || kind == Kind::star_to_last_dot ||
        (kind == Kind::one_or_none && (at == -1 || at == '.')) || (kind == Kind::dot_or_end && at == -1)) {
      states.set(p + 1);
    }
  }
}

SearchPattern::States SearchPattern::take_character(const States& states, char c, std::size_t index,
                                                    std::size_t last_dot) const {
  States next;
  for (std::size_t p = 0; p < tokens_.size(); ++p) {
    if (!states[p]) {
      continue;
    }
    const Token& token = tokens_[p];
    switch (token.kind) {
      case Kind::star:
        next.set(p);
        break;
      case Kind::star_to_last_dot:
        // In "a.b.c" the last dot has index 3, so the star of "*.c" may take indexes 0 to 2 and
        // must leave that dot to the next token.
        if (last_dot == std::string_view::npos || index < last_dot) {
          next.set(p);
        }
        break;
      case Kind::literal:
        if (token.c == c) {
          next.set(p + 1);
        }
        break;
      case Kind::one_or_none:
        if (c != '.') {
          next.set(p + 1);
        }
        break;
      case Kind::dot_or_end:
        if (c == '.') {
          next.set(p + 1);
        }
        break;
    }
  }
  return next;
}

bool SearchPattern::matches(std::string_view name) const {
  if (matches_all_) {
    return true;
  }
  if (too_long_) {
    return false;
  }
  const std::size_t last_dot = name.rfind('.');
  States states;
  states.set(0);
  for (std::size_t i = 0; i < name.size() && states.any(); ++i) {
    char c = fold_ ? lower(name[i]) : name[i];
    // Without the cast, a byte 0xFF in a signed char would become -1, the mark for the end of the
    // name.
    skip_empty_matches(states, static_cast<unsigned char>(c));
    states = take_character(states, c, i, last_dot);
  }
  // Lets trailing tokens match nothing: for "name.*" and "name", position 4 leads to 5 and then 6,
  // the whole pattern.
  skip_empty_matches(states, -1);
  return states[tokens_.size()];
}

}  // namespace platform
