// The line store: every line record of the editor in one reserved range, handed out and taken back in
// bulk, and the texts that changed lines own.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/line_chain.h"

namespace editor {

// A zeroed record (no links, no text); null when the store is full or memory runs out.
[[nodiscard]] EditLine* new_line_record();
// Up to `count` zeroed records in consecutive slots, for reading a file; `got` receives how many (fewer
// when the store ends first). Null when none can be had.
[[nodiscard]] EditLine* new_line_records(std::uint32_t count, std::uint32_t& got);
// Gives back the last `count` records that new_line_records handed out, unused.
void return_unused_records(std::uint32_t count);
// Frees a record and the text it owns. The store gives its memory back when the last record goes.
void free_line_record(EditLine* line);
// The record's slot number (what the links of its neighbours hold).
[[nodiscard]] std::uint32_t slot_of(const EditLine* line);
// Links `fresh` into the chain right after `line`.
void link_after(EditLine* line, EditLine* fresh);
// Replaces the line's text with an owned copy of `text`. False (the line unchanged) when memory runs out.
[[nodiscard]] bool own_text(EditLine* line, std::string_view text);

}  // namespace editor
