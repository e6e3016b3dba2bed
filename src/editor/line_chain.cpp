// The line operations of the chain: creating and freeing chains, walking, numbering, inserting,
// deleting, replacing text, splitting and joining.
#include "editor/line_chain.h"

#include "editor/line_store.h"
#include "editor/line_text.h"

namespace editor {

// The text space is opened before `head` is set, so on failure the record goes back to the store
// and the caller's pointer is untouched.
bool chain_new(EditLine*& head) {
  EditLine* top = new_line_record();
  if (top == nullptr) {
    return false;
  }
  if (!open_text_space()) {
    free_line_record(top);
    return false;
  }
  top->set_text_offset(TOP_LINE_OFFSET, false);
  top->set_ending(LineEnd::none);
  head = top;
  return true;
}

bool chain_ensure_line(EditLine* head) {
  if (head == nullptr || head->next() != nullptr) {
    return true;
  }
  // An unchanged empty line: written as nothing, unlike an owned one at the end of a file.
  EditLine* line = new_line_record();
  if (line == nullptr) {
    return false;
  }
  line->set_text_offset(EMPTY_LINE_OFFSET, false);
  line->set_ending(LineEnd::none);
  link_after(head, line);
  return true;
}

void chain_free(EditLine*& head) {
  EditLine* line = head;
  while (line != nullptr) {
    // The link is read first because the record goes back to the store on the next line.
    EditLine* next = line->next();
    free_line_record(line);
    line = next;
  }
  head = nullptr;
}

EditLine* line_advance(EditLine* line, std::int32_t n) {
  for (; line != nullptr && n > 0; --n) {
    line = line->next();
  }
  return line;
}

std::int32_t line_number(const EditLine* line) {
  if (line == nullptr) {
    return NO_LINE_NUMBER;
  }
  std::int32_t number = 0;
  // Counts by walking back, so the cost grows with the distance from the top.
  for (const EditLine* at = line->prev(); at != nullptr; at = at->prev()) {
    ++number;
  }
  return number;
}

EditLine* last_line(EditLine* line) {
  if (line == nullptr) {
    return nullptr;
  }
  for (EditLine* next = line->next(); next != nullptr; next = next->next()) {
    line = next;
  }
  return line;
}

EditLine* line_insert_after(EditLine* line, std::string_view text) {
  EditLine* fresh = new_line_record();
  if (fresh == nullptr) {
    return nullptr;
  }
  // The text is stored before the record is linked, so a failure leaves the chain as it was.
  if (!own_text(fresh, text)) {
    free_line_record(fresh);
    return nullptr;
  }
  fresh->set_ending(LineEnd::file_default);
  link_after(line, fresh);
  return fresh;
}

// Only the chain links are repaired here. A caller that holds the line as a block end or cursor
// must move that pointer first, as line_join does.
void line_delete(EditLine* line) {
  if (line == nullptr || is_top_line(line)) {
    return;
  }
  EditLine* prev = line->prev();
  EditLine* next = line->next();
  // `prev` cannot be null, since a line with previous slot 0 was turned away above.
  prev->set_next_slot(slot_of(next));
  if (next != nullptr) {
    next->set_prev_slot(slot_of(prev));
  }
  free_line_record(line);
}

void line_set_text(EditLine* line, std::string_view text) {
  if (line == nullptr || is_top_line(line)) {
    return;
  }
  (void)own_text(line, text);  // without memory the line keeps its old text
}

int line_indent(const EditLine* line) {
  if (line == nullptr) {
    return 0;
  }
  // Counts in the shown form, where a leading tab is eight blanks; a line of blanks alone gives 0.
  std::string shown = shown_text(line->bytes());
  std::size_t first = shown.find_first_not_of(' ');
  return static_cast<int>(first == std::string::npos ? shown.size() : first);
}

void line_split(EditFile& file, EditLine* line, int column) {
  if (line == nullptr) {
    return;
  }
  std::string shown = is_top_line(line) ? std::string() : shown_text(line->bytes());
  // A column at or past the end, such as 6 in "abcdef", only adds an empty line below.
  if (!is_top_line(line) && char_count(shown) > column) {
    std::size_t cut = byte_of_column(shown, column);
    // The tail is stored before the line is cut, so a failed insert loses no text.
    EditLine* rest = line_insert_after(line, std::string_view(shown).substr(cut));
    if (rest != nullptr) {
      // The tail inherits the old line end, so a last line without one still ends the file without
      // one.
      rest->set_ending(line->ending());
      line_set_text(line, std::string_view(shown).substr(0, cut));
      line->set_ending(LineEnd::file_default);
    }
  } else {
    (void)line_insert_after(line, "");
  }
  file.modified = 1;
}

bool line_join(EditFile& file, EditLine* line) {
  EditLine* next = line == nullptr ? nullptr : line->next();
  if (next == nullptr || is_top_line(line)) {
    return true;
  }
  std::string joined = shown_text(line->bytes());
  joined += shown_text(next->bytes());
  if (!own_text(line, joined)) {
    return false;
  }
  // The joined line now stands where the next line stood, so it ends as that one did.
  line->set_ending(next->ending());
  if (file.block_start == next && file.block_end == next) {
    file.block_start = file.block_end = nullptr;
  } else if (file.block_start == next) {
    file.block_start = next->next() != nullptr ? next->next() : file.block_start;
  } else if (file.block_end == next) {
    file.block_end = next->prev() != nullptr ? next->prev() : file.block_end;
  }
  line_delete(next);
  file.modified = 1;
  return true;
}

}  // namespace editor
