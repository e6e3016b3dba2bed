// Text search: its settings, the " Define Textsearch " dialog, the search of one file with the match
// window, and the per-file test of the recursive search.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys/key_codes.h"

namespace util {

using platform::KeyCode;

// The search settings; they live for the whole run.
inline constexpr int SEARCH_TEXT_CHARS = 160;  // the most characters "Search :" takes
extern std::string search_text;                // also the editor's first search text
extern std::uint16_t case_flag;                // " Case sensitive ? ": 1 exact, 0 case-blind (the start)
extern std::uint16_t show_flag;                // "Show match ?" of the recursive search

// Results of grep_file.
inline constexpr int GREP_NO_MATCH = 0;  // no match, or Invalid chosen for the last match shown
inline constexpr int GREP_MATCH = 1;     // at least one match (also after File skip)
inline constexpr int GREP_ESCAPE = 2;    // Esc: stop the whole search
inline constexpr int GREP_QUIET = 3;     // Search: go on with the other files without showing matches
inline constexpr int GREP_EDIT = 4;      // Edit: the file was opened in the editor

// Shows " Define Textsearch " on the search text and the case flag; returns the key that closed it
// (Enter starts the search).
KeyCode text_search_define();

// Searches one file (an OS/2 path) for `text`. With `show` every match is shown in the match window
// and its keys decide how the search goes on. Returns a GREP_* result.
int grep_file(std::string_view path, std::string_view text, bool show, bool case_sensitive);

// The per-file test of the recursive search: grep_file with the settings above. 0 not a hit, 1 a
// hit, Esc (0x1B) a hit after which the whole search stops; after Search the show flag is cleared.
int grep_hit(std::string_view path);

// True when the file (an OS/2 path) holds the search text of the settings above, or cannot be read
// (so that grep_hit reports it). Shows nothing and may run on any thread while the settings stay;
// ends early (any answer) once `stopping` is set.
bool grep_may_hit(const std::string& path, const std::atomic<bool>& stopping);

// Shows one match: `text` (the match's line and what follows) in the large list window titled with
// the path, and the key line; returns the key pressed. A binary text is shown without line breaks.
KeyCode show_match(std::string_view text, std::string_view title, bool binary);

// Opens the file in the built-in editor, which then searches `text` from its first line. The
// application installs it; until then Edit only ends the search of the file.
using MatchEditor = void (*)(std::string_view path, std::string_view text);
void set_match_editor(MatchEditor editor);

}  // namespace util
