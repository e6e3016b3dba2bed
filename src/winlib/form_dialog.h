// Form dialogs: a framed window of labelled fields described by a static table, with focus moved by
// Tab and Shift-Tab, texts and numbers edited in place, yes/no switches and buttons.
#pragma once

#include <cstdint>
#include <variant>

#include "winlib/edit_buffer.h"
#include "winlib/keyboard.h"

namespace winlib {

// Field kinds.
inline constexpr int FORM_TEXT = 1;       // a text edited with printable characters
inline constexpr int FORM_YES_NO = 2;     // a flag word switched with Space
inline constexpr int FORM_STATIC = 3;     // a label that never keeps the focus
inline constexpr int FORM_BUTTON = 4;     // Enter runs the handler
inline constexpr int FORM_SEPARATOR = 5;  // a line across the window, passed in the direction of travel
inline constexpr int FORM_NUMBER = 6;     // a text edited with digits only

using FormHandler = void (*)();

// The caller's variable behind a field: a text for kinds 1 and 6, a flag word (1 yes, 0 no) for kind 2,
// a handler for kind 4; nothing for the others. A field whose value does not match its kind has none.
using FormValue = std::variant<std::monostate, EditBuffer, std::uint16_t*, FormHandler>;

struct FormField {
  const char* label;  // shown at column 1; null counts as empty
  FormValue value;
  int size;  // capacity of the text in characters (kinds 1 and 6)
  int kind;
  int help;  // help topic while the field has the focus
};

struct FormDescriptor {
  int col;            // absolute 1-based column of the window's outer top-left corner
  int row;            // absolute 1-based row of that corner
  int min_width;      // smallest content width
  int value_col;      // interior column of the values; widened to fit the labels and kept widened
  const char* title;  // window title, or null
  const FormField* const* fields;  // ended by a null pointer; field i sits on interior row i + 1
};

// Runs the dialog and returns the key that ended it: Enter or Esc, or 0 when the window cannot open.
// Edited values stay changed whatever the key.
KeyCode form_dialog(FormDescriptor* form);

}  // namespace winlib
