// Search, search again and go to line.
#include <cctype>
#include <cstdlib>
#include <string>

#include "editor/editor_commands.h"
#include "editor/text_search.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr const char* kSearchPrompt = "Search :";
constexpr const char* kGotoPrompt = "Goto line :";
// Passed to msg_box as the format, so it must keep exactly one %s for the search text.
constexpr const char* kNotFound = "String '%s' not found ! ";
constexpr int kPromptColumn = 20;
constexpr int kPromptRow = 15;
constexpr int kPromptWidth = 45;
constexpr int kGotoLength = 199;

// Asks for the search text; Esc leaves the text and the cursor as they were.
void search_with_prompt(EditorState& state, bool ignore_case) {
  // Set before the prompt opens, so the chosen mode also holds for a later search again when the
  // prompt is left with Esc.
  search_ignore_case = ignore_case;
  std::string typed = state.search_text;
  if (winlib::edit_prompt(typed, kSearchPrompt, kPromptColumn, kPromptRow, kPromptWidth, MAX_TYPED_LENGTH) !=
      platform::KC_ENTER) {
    return;
  }
  state.search_text = typed;
  search_from_cursor(state);
}

}  // namespace

// Takes an optional sign and one to nine digits, with blanks around them: " -12 " gives -12, while
// "12a" and "+" are refused and leave number untouched. Zero parses, so callers test for it
// themselves.
bool parse_line_number(std::string_view text, long& number) {
  std::size_t start = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  if (start == std::string_view::npos) {
    return false;
  }
  std::string digits(text.substr(start, end - start + 1));
  std::size_t first_digit = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
  // Nine digits reach at most 999999999, which fits 32 bits, so neither strtol nor the callers'
  // casts can overflow.
  if (first_digit == digits.size() || digits.size() - first_digit > 9) {
    return false;
  }
  for (std::size_t i = first_digit; i < digits.size(); ++i) {
    // The cast matters because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(digits[i]))) {
      return false;
    }
  }
  number = std::strtol(digits.c_str(), nullptr, 10);
  return true;
}

void search_from_cursor(EditorState& state) {
  if (state.search_text.empty()) {
    return;
  }
  // Starting one column past the cursor lets a repeated search leave the match it stands on: from
  // column 4 it begins at 5. The first search of a start key begins at 4 itself.
  int from = state.start_search ? state.column : state.column + 1;
  state.start_search = false;
  SearchHit hit = find_text(state.cursor(), from, state.search_text, search_ignore_case);
  if (hit.line == nullptr) {
    (void)winlib::msg_box(kNotFound, state.search_text.c_str());
    state.command_mode = false;
    follow_cursor(state);
    return;
  }
  // The hit tells how many lines were passed, so the new number needs no recount from the top.
  jump_to(state, hit.line, state.line_counter + hit.lines_moved, hit.column);
}

void search_sensitive(EditorState& state) {
  search_with_prompt(state, false);
}

void search_ignoring_case(EditorState& state) {
  search_with_prompt(state, true);
}

void search_again(EditorState& state) {
  search_from_cursor(state);
}

void goto_line(EditorState& state) {
  std::string typed;
  if (winlib::edit_prompt(typed, kGotoPrompt, kPromptColumn, kPromptRow, kPromptWidth, kGotoLength) !=
      platform::KC_ENTER) {
    return;
  }
  long number = 0;
  if (!parse_line_number(typed, number) || number == 0) {
    return;
  }
  EditLine* line = line_advance(state.file->head, static_cast<std::int32_t>(number));
  if (line != nullptr) {
    jump_to(state, line, number < 0 ? 0 : static_cast<std::int32_t>(number), state.column);
  }
}

}  // namespace editor
