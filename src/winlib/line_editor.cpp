// The line editor field: editing one text in place, character by character, with insert and
// overwrite mode, horizontal scrolling, restore, case conversion and a choice of accepted keys.
#include "winlib/line_editor.h"

#include <algorithm>
#include <string>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/window.h"

namespace winlib {

int insert_mode = 0;
KeyCode accept_low = 0x20;
KeyCode accept_high = 0xFF;
int accept_kind = ACCEPT_PRINTABLE;
int verbatim_toggle = 1;

int insert_get() {
  return insert_mode;
}

void insert_on() {
  insert_mode = 1;
  cursor_shape(1);
}

void insert_off() {
  insert_mode = 0;
  cursor_shape(0);
}

void accept_printable() {
  accept_low = 0x20;
  accept_high = 0xFF;
  accept_kind = ACCEPT_PRINTABLE;
}

void accept_digits() {
  accept_low = 0x30;
  accept_high = 0x39;
  accept_kind = ACCEPT_DIGITS;
}

void accept_any() {
  accept_low = 0x00;
  accept_high = 0xFF;
  accept_kind = ACCEPT_ANY;
}

bool key_accepted(KeyCode key) {
  if (key > platform::KC_UNICODE_BASE) {
    // Characters above U+00FF count as printable; the digit range takes none of them.
    return accept_kind != ACCEPT_DIGITS;
  }
  return key >= accept_low && key <= accept_high;
}

namespace {

using platform::KC_UNICODE_BASE;

constexpr int kMarkedSlot = 9;              // colour of a line of the marked block
constexpr std::uint16_t kMarkedBit = 0x02;  // the mark word's bit for "in the marked block"
constexpr KeyCode kCtrlE = platform::KC_CTRL_A + 4;
constexpr KeyCode kCtrlF2 = platform::KC_CTRL_F1 + 1;
constexpr KeyCode kF9 = platform::KC_F1 + 8;

enum class Action {
  left,
  right,
  home,
  end,
  up,
  down_or_page,
  tab,
  backspace,
  del,
  insert,
  delete_to_end,
  delete_all,
  restore,
  verbatim,
  upper_case,
  lower_case,
};

struct KeyAction {
  KeyCode key;
  Action action;
};

constexpr KeyAction kKeyActions[] = {
    {platform::KC_LEFT, Action::left},
    {platform::KC_RIGHT, Action::right},
    {platform::KC_HOME, Action::home},
    {platform::KC_END, Action::end},
    {platform::KC_UP, Action::up},
    {platform::KC_DOWN, Action::down_or_page},
    {platform::KC_PGUP, Action::down_or_page},
    {platform::KC_PGDN, Action::down_or_page},
    {platform::KC_TAB, Action::tab},
    {platform::KC_SHIFT_TAB, Action::tab},
    {platform::KC_BACKSPACE, Action::backspace},
    {platform::KC_DEL, Action::del},
    {platform::KC_INS, Action::insert},
    {kCtrlE, Action::delete_to_end},
    {platform::KC_ALT_D, Action::delete_all},
    {kF9, Action::restore},
    {platform::KC_ALT_V, Action::verbatim},
    {platform::KC_CTRL_F1, Action::upper_case},
    {kCtrlF2, Action::lower_case},
};

// Case conversion of the Latin-1 letters; other characters stay as they are.
char32_t to_upper(char32_t ch) {
  bool lower = (ch >= U'a' && ch <= U'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7);
  return lower ? ch - 0x20 : ch;
}

char32_t to_lower(char32_t ch) {
  bool upper = (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
  return upper ? ch + 0x20 : ch;
}

// The character a text key types, or 0 for one that cannot be stored in a text.
char32_t typed_character(KeyCode key) {
  char32_t ch = key > KC_UNICODE_BASE ? char32_t(key - KC_UNICODE_BASE) : char32_t(key);
  bool storable = ch != 0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
  return storable ? ch : 0;
}

std::string encode(const std::u32string& text) {
  std::string bytes;
  for (char32_t ch : text) {
    platform::utf8_append(bytes, ch);
  }
  return bytes;
}

class FieldEditor {
 public:
  FieldEditor(int col, int row, EditBuffer buf, int width, int size, int mode, LineEditCallback callback,
              LineEditView* view)
      : buf_(buf),
        col_(col),
        row_(row),
        last_(std::max(width - 1, 0)),
        size_(std::max(size, 0)),
        mode_(mode),
        callback_(callback),
        view_(view) {}

  KeyCode run(int& pos);

 private:
  bool line_mode() const { return (mode_ & EDIT_LINE_MODE) != 0; }
  bool ends_outside_keys() const { return line_mode() || (mode_ & (EDIT_END_TAB | EDIT_END_MOVES)) != 0; }
  std::size_t length() const { return text_.size(); }

  void start(int pos);
  void pad_line();
  void draw();
  void report_cursor();
  void scroll(int direction);
  void keep_cursor_visible();
  [[nodiscard]] int cursor_cells() const;
  [[nodiscard]] bool cursor_outside() const;
  void step_right();
  void step_left();
  bool handle(KeyCode key);
  bool act(Action action);
  bool act_on_text(Action action);
  void type(char32_t ch);
  bool fits(const std::u32string& candidate) const;
  void store(std::u32string text);
  void write_back();

  // The screen changed its size: the field follows its window's width; false in line mode, where the
  // text editor lays its line out anew (the edit ends with KC_RESIZE).
  bool follow_window();

  EditBuffer buf_;
  Window* win_ = nullptr;  // the field's window and its width when last seen
  int win_width_ = 0;
  int col_;
  int row_;
  std::size_t last_;  // the field shows cells col .. col + last
  std::size_t size_;  // capacity in characters
  int mode_;
  LineEditCallback callback_;
  LineEditView* view_;
  std::u32string text_;
  std::u32string start_text_;
  std::size_t cursor_ = 0;  // index of the cursor in the text
  std::size_t first_ = 0;   // index of the text shown in the field's first cell
  bool first_key_ = true;
  bool changed_ = false;
  bool full_ = false;  // the last typed character did not fit: the next report says so
};

void FieldEditor::start(int pos) {
  win_ = current_window;
  win_width_ = win_ != nullptr ? win_->width : 0;
  text_ = platform::utf8_to_u32(buf_.text());
  start_text_ = text_;
  if (line_mode()) {
    pad_line();
  }
  int start_position = mode_ & EDIT_START_MASK;
  if (start_position == EDIT_START_END) {
    cursor_ = length();
  } else if (start_position == EDIT_START_POS) {
    cursor_ = std::min(static_cast<std::size_t>(std::max(pos, 0)), length());
  }
  if (line_mode() && view_ != nullptr && start_position == EDIT_START_POS) {
    first_ = static_cast<std::size_t>(std::max(view_->offset, 0));
  }
  keep_cursor_visible();
}

// A line of the text editor is edited as spaces up to the field's capacity; they go again at the end.
void FieldEditor::pad_line() {
  std::size_t padded = size_ > 0 ? size_ - 1 : 0;
  if (text_.size() < padded) {
    text_.resize(padded, U' ');
  } else if (text_.size() > size_) {
    text_.resize(size_);
  }
}

// The cells the text takes from index `from` to the cursor: where the cursor stands in the field.
int FieldEditor::cursor_cells() const {
  return platform::text_width(std::u32string_view(text_).substr(first_, cursor_ - std::min(first_, cursor_)));
}

bool FieldEditor::cursor_outside() const {
  return cursor_cells() > static_cast<int>(last_);
}

void FieldEditor::keep_cursor_visible() {
  first_ = std::min(first_, cursor_);
  while (cursor_outside()) {
    ++first_;
  }
}

// The cursor moves over a character and the combining marks that join it.
void FieldEditor::step_right() {
  ++cursor_;
  while (cursor_ < length() && platform::char_cells(text_[cursor_]) == 0) {
    ++cursor_;
  }
}

void FieldEditor::step_left() {
  --cursor_;
  while (cursor_ > 0 && platform::char_cells(text_[cursor_]) == 0) {
    --cursor_;
  }
}

void FieldEditor::draw() {
  Window* win = current_window;
  if (win == nullptr) {
    return;
  }
  // One character more than fits, so that a wide one cut by the field's end shows its filler.
  std::size_t end =
      std::min(length(), first_ + platform::chars_in_cells(text_, first_, static_cast<int>(last_) + 1) + 1);
  std::string visible = first_ < end ? encode(text_.substr(first_, end - first_)) : std::string();
  std::uint8_t attr = win->attr;
  if (line_mode() && view_ != nullptr && view_->mark != nullptr && (*view_->mark & kMarkedBit) != 0) {
    win->attr = colour_slots[kMarkedSlot];
  }
  win_field(visible, col_, row_, static_cast<int>(last_), FIELD_PAD);
  win->attr = attr;
}

void FieldEditor::report_cursor() {
  if (!line_mode() || callback_ == nullptr || view_ == nullptr) {
    return;
  }
  view_->request = full_ ? 2 : 1;
  full_ = false;
  view_->status_column = static_cast<int>(cursor_) + 1;
  callback_(view_);
}

// Moves the text by one cell; in line mode the text editor scrolls its window along.
void FieldEditor::scroll(int direction) {
  first_ = direction < 0 ? first_ - 1 : first_ + 1;
  if (!line_mode() || callback_ == nullptr || view_ == nullptr) {
    return;
  }
  view_->shift = direction;
  view_->request = 0;
  view_->status_column = static_cast<int>(cursor_) + 1;
  callback_(view_);
  --view_->row;
}

bool FieldEditor::fits(const std::u32string& candidate) const {
  if (candidate.size() > size_) {
    return false;
  }
  std::size_t limit = buf_.byte_limit();
  if (limit == std::string::npos) {
    return true;
  }
  std::size_t used = candidate.size();
  if (line_mode()) {
    used = candidate.find_last_not_of(U' ') + 1;  // npos + 1 is 0 for a line of spaces
  }
  return encode(candidate.substr(0, used)).size() <= limit;
}

void FieldEditor::store(std::u32string text) {
  text_ = std::move(text);
  if (line_mode()) {
    pad_line();
  }
  cursor_ = std::min(cursor_, length());
  changed_ = true;
}

void FieldEditor::write_back() {
  std::u32string text = text_;
  if (line_mode()) {
    text.erase(text.find_last_not_of(U' ') + 1);
  }
  if (changed_ || line_mode()) {
    buf_.assign(encode(text));
  }
  changed_ = false;
}

void FieldEditor::type(char32_t ch) {
  if (!line_mode() && first_key_) {
    // Typing replaces a proposed text; a cursor key first keeps it.
    store({});
    cursor_ = first_ = 0;
  }
  std::u32string candidate = text_;
  if (insert_mode != 0) {
    if (line_mode() && candidate.size() >= size_ && !candidate.empty() && candidate.back() == U' ' &&
        cursor_ < size_) {
      candidate.pop_back();
    }
    if (candidate.size() >= size_) {
      full_ = true;
      return;
    }
    candidate.insert(cursor_, 1, ch);
  } else {
    if (size_ == 0 || cursor_ > size_ - 1) {
      full_ = true;
      return;
    }
    if (cursor_ < candidate.size()) {
      candidate[cursor_] = ch;
    } else {
      candidate.push_back(ch);
    }
  }
  if (!fits(candidate)) {
    full_ = true;
    return;
  }
  store(std::move(candidate));
  ++cursor_;
  while (cursor_outside()) {
    scroll(+1);
  }
}

bool FieldEditor::handle(KeyCode key) {
  if (key == platform::KC_ENTER || key == platform::KC_ESC) {
    return true;
  }
  for (const KeyAction& entry : kKeyActions) {
    if (entry.key == key) {
      return act(entry.action);
    }
  }
  if (key_accepted(key)) {
    if (char32_t ch = typed_character(key); ch != 0) {
      type(ch);
    }
    return false;
  }
  return ends_outside_keys();
}

// Carries out a key of the key table; true when it ends editing.
bool FieldEditor::act(Action action) {
  switch (action) {
    case Action::left:
      if (cursor_ > 0) {
        step_left();
        while (cursor_ < first_) {
          scroll(-1);
        }
      }
      return false;
    case Action::right:
      if (cursor_ < length()) {
        step_right();
        while (cursor_outside()) {
          scroll(+1);
        }
      }
      return false;
    case Action::home:
      if (!line_mode()) {
        cursor_ = first_ = 0;
      }
      return line_mode();
    case Action::end:
      if (!line_mode()) {
        cursor_ = length();
        first_ = 0;
        keep_cursor_visible();
      }
      return line_mode();
    case Action::up:
      return line_mode() || (mode_ & EDIT_END_UP) != 0 ||
             ((mode_ & EDIT_END_MOVES) != 0 && (mode_ & EDIT_END_TAB) == 0);
    case Action::down_or_page:
      return line_mode() || (mode_ & EDIT_END_MOVES) != 0;
    case Action::tab:
      return ends_outside_keys();
    default:
      return act_on_text(action);
  }
}

// The keys of the key table that change the text or the editor's state.
bool FieldEditor::act_on_text(Action action) {
  switch (action) {
    case Action::backspace:
      // A character goes together with its combining marks.
      if (cursor_ > 0) {
        std::size_t end = cursor_;
        step_left();
        while (cursor_ < first_) {
          scroll(-1);
        }
        store(text_.substr(0, cursor_) + text_.substr(end));
      }
      return false;
    case Action::del:
      if (cursor_ < length()) {
        std::size_t at = cursor_;
        step_right();
        std::size_t end = cursor_;
        cursor_ = at;
        store(text_.substr(0, at) + text_.substr(end));
      }
      return false;
    case Action::insert:
      insert_mode != 0 ? insert_off() : insert_on();
      return false;
    case Action::delete_to_end:
      store(text_.substr(0, cursor_));
      return false;
    case Action::delete_all:
      if (line_mode()) {
        return true;
      }
      store({});
      cursor_ = first_ = 0;
      return false;
    case Action::restore:
      store(start_text_);
      keep_cursor_visible();
      return false;
    case Action::verbatim:
      verbatim_toggle != 0 ? accept_any() : accept_printable();
      verbatim_toggle = verbatim_toggle != 0 ? 0 : 1;
      return false;
    case Action::upper_case:
    case Action::lower_case: {
      std::u32string text = text_;
      std::transform(text.begin(), text.end(), text.begin(),
                     action == Action::upper_case ? to_upper : to_lower);
      store(std::move(text));
      return false;
    }
    default:
      return false;
  }
}

bool FieldEditor::follow_window() {
  if (line_mode()) {
    return false;
  }
  if (win_ != nullptr && win_ == current_window) {
    int grown = win_->width - win_width_;
    win_width_ = win_->width;
    last_ = static_cast<std::size_t>(std::max(static_cast<int>(last_) + grown, 0));
    first_ = 0;
    keep_cursor_visible();
  }
  return true;
}

KeyCode FieldEditor::run(int& pos) {
  start(pos);
  cursor_shape(insert_mode != 0 ? 1 : 0);
  KeyCode key = platform::KC_NONE;
  for (bool done = false; !done;) {
    report_cursor();
    win_gotoxy(col_ + cursor_cells(), row_);
    draw();
    key = getkey_or_resize();
    if (key == KC_RESIZE && follow_window()) {
      continue;
    }
    done = key == KC_RESIZE || handle(key);
    first_key_ = false;
    if (!line_mode() && changed_) {
      write_back();
    }
  }
  cursor_shape(2);
  write_back();
  pos = static_cast<int>(cursor_);
  return key;
}

}  // namespace

KeyCode edit_field(int col, int row, EditBuffer buf, int width, int size, int mode, int& pos,
                   LineEditCallback callback, LineEditView* view) {
  FieldEditor editor(col, row, buf, width, size, mode, callback, view);
  return editor.run(pos);
}

}  // namespace winlib
