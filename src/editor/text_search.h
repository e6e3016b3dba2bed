// The editor's forward text search: from a column of a start line to the end of the chain, case
// sensitive or blind to the case of ASCII letters. Lines are searched as their bytes stand; neighbouring
// unchanged lines are searched in one pass over the file's text.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/line_chain.h"

namespace editor {

struct SearchHit {
  EditLine* line = nullptr;      // null: not found
  int column = 0;                // shown column of the match
  std::int32_t lines_moved = 0;  // lines from the start line to `line`
};

// Searches `pattern` from character column `from_column` of `start` on (a match there counts) and
// then in every following line from its start. The TOP OF FILE line's own text is never searched.
[[nodiscard]] SearchHit find_text(EditLine* start, int from_column, std::string_view pattern,
                                  bool ignore_case);

}  // namespace editor
