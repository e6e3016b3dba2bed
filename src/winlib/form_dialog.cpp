// Form dialogs: sizing the window from the table, drawing the fields, and the focus loop.
#include "winlib/form_dialog.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/line_editor.h"
#include "winlib/window.h"

namespace winlib {
namespace {

using platform::KC_ENTER;
using platform::KC_ESC;
using platform::KC_SHIFT_TAB;
using platform::KC_TAB;

constexpr int kFormSlot = 20;
constexpr int kFieldEditMode = 2 | EDIT_END_UP | EDIT_END_TAB;  // from the start; Up and Tab end it
constexpr std::uint8_t kFormFlags = WIN_SINGLE | WIN_SHADOW | WIN_CLEAR;

std::string_view label_of(const FormField& field) {
  return field.label != nullptr ? field.label : "";
}

// Widths on screen, in cells.
int char_count(std::string_view text) {
  return platform::text_width(text);
}

bool is_text_kind(int kind) {
  return kind == FORM_TEXT || kind == FORM_NUMBER;
}

EditBuffer text_of(const FormField& field) {
  const EditBuffer* buffer = std::get_if<EditBuffer>(&field.value);
  return buffer != nullptr ? *buffer : EditBuffer();
}

std::uint16_t* flag_of(const FormField& field) {
  std::uint16_t* const* flag = std::get_if<std::uint16_t*>(&field.value);
  return flag != nullptr ? *flag : nullptr;
}

FormHandler handler_of(const FormField& field) {
  const FormHandler* handler = std::get_if<FormHandler>(&field.value);
  return handler != nullptr ? *handler : nullptr;
}

// True for a field that keeps the focus when it gets it.
bool takes_focus(const FormField& field) {
  if (is_text_kind(field.kind)) {
    return !text_of(field).is_null();
  }
  return (field.kind == FORM_YES_NO && flag_of(field) != nullptr) || field.kind == FORM_BUTTON;
}

// Widens value_col to fit the labels and returns the content width.
int size_form(FormDescriptor& form, int& count) {
  int width = form.min_width;
  count = 0;
  for (const FormField* const* it = form.fields; *it != nullptr; ++it) {
    const FormField& field = **it;
    int label = char_count(label_of(field));
    if (label > form.value_col && field.kind != FORM_STATIC && field.kind != FORM_SEPARATOR) {
      form.value_col = label + 3;
    }
    int value = field.kind == FORM_TEXT ? char_count(text_of(field).text()) : 0;
    width = std::max(width, form.value_col + value + label);
    ++count;
  }
  return width;
}

// Writes a text as it stands (no hot-key marks), cut at the window's right frame.
void draw_plain(std::string_view text, int col, int row) {
  int room = current_window->width - 1 - col;
  if (room > 0) {
    win_field(text, col, row, room - 1, 0);
  }
}

void draw_yes_no(const std::uint16_t* flag, int value_col, int row) {
  draw_plain(*flag != 0 ? "[YES]" : "[NO ]", value_col, row);
}

void draw_field(const FormField& field, int row, int value_col) {
  switch (field.kind) {
    case FORM_TEXT:
    case FORM_NUMBER:
      draw_plain(label_of(field), 1, row);
      draw_plain(text_of(field).text(), value_col, row);
      break;
    case FORM_YES_NO:
      draw_plain(label_of(field), 1, row);
      if (const std::uint16_t* flag = flag_of(field); flag != nullptr) {
        draw_yes_no(flag, value_col, row);
      }
      break;
    case FORM_STATIC:
      draw_plain(label_of(field), 1, row);
      break;
    case FORM_BUTTON:
      draw_plain("<" + std::string(label_of(field)) + ">", 1, row);
      break;
    case FORM_SEPARATOR:
      win_separator(current_window, 1, row);
      break;
    default:
      break;
  }
}

KeyCode yes_no_key(std::uint16_t* flag, int value_col, int row) {
  win_gotoxy(value_col + 1, row);
  cursor_shape(0);
  KeyCode key = getkey();
  for (; key == platform::KC_SPACE; key = getkey()) {
    *flag = *flag == 1 ? 0 : 1;
    draw_yes_no(flag, value_col, row);
    win_gotoxy(value_col + 1, row);
  }
  cursor_shape(2);
  return key;
}

KeyCode button_key(FormHandler handler, int row) {
  win_gotoxy(1, row);
  cursor_shape(0);
  KeyCode key = getkey();
  if (key == KC_ENTER) {
    if (handler != nullptr) {
      handler();
      win_gotoxy(1, row);
      cursor_shape(0);
    }
    key = getkey();
  }
  cursor_shape(2);
  return key;
}

// Lets the field with the focus take its keys and returns the key that decides where the focus goes.
KeyCode field_key(const FormField& field, int row, int value_col, KeyCode arriving_key) {
  if (!takes_focus(field)) {
    // A static text (or a field without its variable) hands the focus on forwards; a separator and
    // unknown kinds pass it on in the direction it came from.
    bool forwards = field.kind == FORM_STATIC || is_text_kind(field.kind) || field.kind == FORM_YES_NO;
    return forwards ? KC_TAB : arriving_key;
  }
  int pos = 0;
  switch (field.kind) {
    case FORM_TEXT:
      return edit_field(value_col, row, text_of(field), current_window->width - value_col - 2, field.size,
                        kFieldEditMode, pos);
    case FORM_NUMBER: {
      accept_digits();
      KeyCode key = edit_field(value_col, row, text_of(field), current_window->width - value_col - 2,
                               field.size, kFieldEditMode, pos);
      accept_printable();
      return key;
    }
    case FORM_YES_NO:
      return yes_no_key(flag_of(field), value_col, row);
    default:
      return button_key(handler_of(field), row);
  }
}

KeyCode focus_loop(Window* win, const FormDescriptor& form, int count) {
  const FormField* const* fields = form.fields;
  if (std::none_of(fields, fields + count, [](const FormField* field) { return takes_focus(*field); })) {
    // Nothing can hold the focus: the dialog only waits for its end.
    KeyCode key = getkey();
    for (; key != KC_ENTER && key != KC_ESC; key = getkey()) {
    }
    return key;
  }
  int focus = 0;
  KeyCode moving_key = KC_TAB;
  for (;;) {
    const FormField& field = *fields[focus];
    win->help_topic = field.help;
    KeyCode key = field_key(field, focus + 1, form.value_col, moving_key);
    if (key == KC_TAB) {
      focus = focus + 1 < count ? focus + 1 : 0;
    } else if (key == KC_SHIFT_TAB) {
      focus = focus > 0 ? focus - 1 : count - 1;
    } else if (key == KC_ENTER || key == KC_ESC) {
      return key;
    }
    if (key == KC_TAB || key == KC_SHIFT_TAB) {
      moving_key = key;
    }
  }
}

}  // namespace

KeyCode form_dialog(FormDescriptor* form) {
  if (form == nullptr || form->fields == nullptr) {
    return platform::KC_NONE;
  }
  int count = 0;
  int width = size_form(*form, count);
  if (count == 0) {
    return platform::KC_NONE;
  }
  Window* win = nullptr;
  std::uint8_t attr = colour_slots[kFormSlot];
  if (win_open(&win, form->col, form->row, width + 3, count + 2, attr, attr, kFormFlags,
               form->title != nullptr ? form->title : "") != 0) {
    return platform::KC_NONE;
  }
  for (int i = 0; i < count; ++i) {
    draw_field(*form->fields[i], i + 1, form->value_col);
  }
  KeyCode key = focus_loop(win, *form, count);
  win_close(win);
  return key;
}

}  // namespace winlib
