// Wildcard matching of file names against masks such as "*.*" or "[A-C]*.TXT".
#pragma once

namespace winlib {

// Returns 1 when `text` matches `pattern`, else 0. Case-sensitive; "?" and a set match one character,
// "*" any run of characters, "[!a-c]" a negated set, and "\" matches a backslash after which the next
// pattern character is taken literally. With `leading_period` 1, no "*" or "?" matches a "." at the start
// of the text. Runs in time proportional to pattern length times text length, whatever the pattern.
[[nodiscard]] int wild_match(const char* pattern, const char* text, int leading_period);

// Matches a file name against a file mask: "*.*" counts as "*", and a leading period must be matched
// explicitly, so neither matches "." or "..".
[[nodiscard]] int mask_match(const char* mask, const char* name);

// Matches a name of a file list against the list's mask or a selection pattern: "*.*" counts as "*",
// and a leading period is part of the name, so "*" takes .env and .git as it takes any name (whether
// such hidden names are listed at all is the user level's choice). "." and ".." never match.
[[nodiscard]] int list_mask_match(const char* mask, const char* name);

}  // namespace winlib
