// The rows of the match window, cut out as pure text work so that the layout can be tested.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace util {

// The rows that show `text` in `width` cells, at most `max_rows` of them. A text file's lines break
// at LF, CR or CR LF and a long line runs on in the next row; a binary text runs on without breaks.
// Control bytes show as their code page 437 pictures, bytes that are not UTF-8 as their own glyphs.
[[nodiscard]] std::vector<std::string> match_rows(std::string_view text, int width, int max_rows,
                                                  bool binary);

}  // namespace util
