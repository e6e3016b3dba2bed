// The command history chain and its picker.
#include "exec/command_history.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "winlib/colour_names.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/memory.h"
#include "winlib/window.h"

namespace exec {

// Keeps typed commands in a doubly linked chain from oldest to newest and lets the user pick one
// to edit. history_add appends at the new end and drops the head when the chain is full.
// history_pick runs a loop of drawing and pick_key until a key ends it, then closes the list and
// passes the chosen entry to edit_chosen. The chain is process-wide state, and the pointer the
// picker returns points into an entry, so it lasts only as long as that entry.
HistoryEntry* history_head = nullptr;
bool history_ready = false;
int history_count = 0;

namespace {

// No caller sets `next` of a fresh entry, so the end of the chain relies on mem_alloc returning
// cleared memory.
HistoryEntry* new_entry() {
  return static_cast<HistoryEntry*>(winlib::mem_alloc(sizeof(HistoryEntry), "w_cmd", __LINE__));
}

HistoryEntry* newest() {
  HistoryEntry* entry = history_head;
  while (entry != nullptr && entry->next != nullptr) {
    entry = entry->next;
  }
  return entry;
}

int entry_count() {
  int count = 0;
  for (const HistoryEntry* entry = history_head; entry != nullptr; entry = entry->next) {
    ++count;
  }
  return count;
}

// Copies at most COMMAND_CHARS characters of `text`, never cutting a character in two.
void set_text(HistoryEntry& entry, const char* text) {
  // The old text is wiped first, so `text` must not point into this same entry.
  std::memset(entry.text, 0, sizeof entry.text);
  if (text == nullptr) {
    return;
  }
  std::size_t bytes = 0;
  int chars = 0;
  std::size_t length = std::strlen(text);
  while (bytes < length && chars < COMMAND_CHARS) {
    std::size_t next = bytes + 1;
    // Bytes of the form 10xxxxxx continue a character and are taken along with its first byte. The
    // limit of 4 bytes keeps malformed input within the 75 * 4 bytes of the field.
    while (next < length && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80 && next - bytes < 4) {
      ++next;
    }
    bytes = next;
    ++chars;
  }
  std::memcpy(entry.text, text, std::min(bytes, sizeof entry.text - 1));
}

// Takes an entry out of the chain and frees it; the oldest entry is never removed.
void remove_entry(HistoryEntry* entry) {
  // Every entry but the head has a `prev`, which is why the unlinking below can follow it without
  // a test.
  if (entry == nullptr || entry == history_head) {
    return;
  }
  entry->prev->next = entry->next;
  if (entry->next != nullptr) {
    entry->next->prev = entry->prev;
  }
  std::memset(entry, 0, sizeof *entry);
  winlib::mem_free(entry);
}

// The picker's list state: the entry under the cursor and its row.
struct PickCursor {
  HistoryEntry* entry;
  int row;
};

// edit_added differs from edit in what happens when the prompt is left without Enter: the new
// entry is removed instead of restored.
enum class PickStep { keep_going, edit, edit_added, leave };

PickStep pick_key(platform::KeyCode key, PickCursor& cursor) {
  switch (key) {
    case platform::KC_UP:
      if (cursor.entry->prev != nullptr) {
        cursor.entry = cursor.entry->prev;
        --cursor.row;
      }
      return PickStep::keep_going;
    case platform::KC_DOWN:
      if (cursor.entry->next != nullptr) {
        cursor.entry = cursor.entry->next;
        ++cursor.row;
        return PickStep::keep_going;
      }
      (void)history_add(nullptr);
      // history_add returns 0 on failure too, so an unchanged newest entry is the only sign that
      // nothing was added.
      if (newest() == cursor.entry) {
        return PickStep::keep_going;  // no room for a new entry
      }
      cursor.entry = newest();
      // With 20 entries the add dropped the oldest and all rows moved up by one, so the cursor
      // stays in row 20; with 5 it goes to row 6.
      cursor.row = std::min(cursor.row + 1, HISTORY_MAX);
      return PickStep::edit_added;
    case platform::KC_ENTER:
      return PickStep::edit;
    case platform::KC_ESC:
      return PickStep::leave;
    case platform::KC_DEL:
      (void)history_free(history_head);
      history_init();
      cursor = {history_head, 1};
      // draw_history writes only the rows of existing entries, so the old rows would stay on the
      // screen without this.
      winlib::win_clear();
      return PickStep::keep_going;
    default:
      return PickStep::keep_going;
  }
}

// Edits the chosen entry on the last row; its text after Enter, else null.
char* edit_chosen(HistoryEntry* entry, bool added) {
  // The prompt edits entry->text in place, so undoing it needs a copy made beforehand.
  std::string original = entry->text;
  platform::KeyCode key =
      winlib::edit_line(winlib::EditBuffer(entry->text, sizeof entry->text), COMMAND_PROMPT, 1,
                        winlib::screen_rows, winlib::screen_cols, COMMAND_CHARS, false);
  if (key == platform::KC_ENTER) {
    return entry->text;
  }
  if (added) {
    remove_entry(entry);
  } else {
    set_text(*entry, original.c_str());
  }
  return nullptr;
}

}  // namespace

// Overwrites history_head without freeing anything, so the chain must be empty when this is
// called.
void history_init() {
  HistoryEntry* entry = new_entry();
  if (entry == nullptr) {
    return;
  }
  history_head = entry;
  history_ready = true;
}

int history_add(const char* text) {
  if (!history_ready) {
    history_init();
    if (history_head == nullptr) {
      return 0;
    }
    set_text(*history_head, text);
    ++history_count;
    return 0;
  }
  HistoryEntry* entry = new_entry();
  if (entry == nullptr) {
    return 0;
  }
  // Trimming comes after the allocation, so a failed allocation costs no old command. The test of
  // `next` keeps the chain from becoming empty, which newest() below relies on.
  if (entry_count() >= HISTORY_MAX && history_head->next != nullptr) {
    HistoryEntry* oldest = history_head;
    history_head = oldest->next;
    history_head->prev = nullptr;
    std::memset(oldest, 0, sizeof *oldest);
    winlib::mem_free(oldest);
  }
  HistoryEntry* last = newest();
  entry->prev = last;
  last->next = entry;
  set_text(*entry, text);
  ++history_count;
  return 0;
}

// Pass the oldest entry: history_head is cleared in any case, and entries older than `head` would
// be lost unfreed. history_count is left as it is.
int history_free(HistoryEntry* head) {
  while (head != nullptr) {
    HistoryEntry* next = head->next;
    std::memset(head, 0, sizeof *head);
    winlib::mem_free(head);
    head = next;
  }
  history_head = nullptr;
  history_ready = false;
  return 0;
}

void draw_history_entry(const char* text, int col, int row, std::uint8_t attr, bool highlight) {
  winlib::Window* win = winlib::current_window;
  if (win == nullptr) {
    return;
  }
  std::uint8_t saved = win->attr;
  // win_field is given no colour and the window's own is set for the call, then put back.
  win->attr = highlight ? winlib::colour_slots[winlib::COL_ACT_FILECURSOR] : attr;
  winlib::win_field(text, col, row, HISTORY_FIELD - 1, winlib::FIELD_PAD);
  win->attr = saved;
}

void draw_history(const HistoryEntry* head) {
  winlib::Window* win = winlib::current_window;
  if (win == nullptr) {
    return;
  }
  int row = 1;
  for (const HistoryEntry* entry = head; entry != nullptr; entry = entry->next) {
    draw_history_entry(entry->text, 1, row++, win->attr, false);
  }
}

char* history_pick() {
  if (!history_ready) {
    history_init();
  }
  // The count survives history_free, so after Del the picker still opens, showing one empty entry.
  if (history_count <= 0 || history_head == nullptr) {
    return nullptr;
  }
  winlib::Window* list = nullptr;
  winlib::win_list_open(&list, HISTORY_TITLE);
  // The oldest entry is in row 1, so the newest one's row equals the number of entries.
  PickCursor cursor{newest(), entry_count()};
  if (list != nullptr) {
    // The lambda holds `cursor` by reference, so the list has to be closed before this function
    // returns.
    list->redraw = [&cursor] {
      draw_history(history_head);
      draw_history_entry(cursor.entry->text, 1, cursor.row, 0, true);
    };
  }
  PickStep step = PickStep::keep_going;
  while (step == PickStep::keep_going) {
    winlib::scr_batch_begin(winlib::kBatchLibrary);
    draw_history(history_head);
    // Drawn after the plain list, which has just painted over this row as well.
    draw_history_entry(cursor.entry->text, 1, cursor.row, 0, true);
    if (winlib::scr_batch_end(winlib::kBatchLibrary) == winlib::kBatchNone && list != nullptr) {
      winlib::win_show(list);
    }
    step = pick_key(winlib::getkey(), cursor);
  }
  winlib::win_list_close(&list);
  if (step == PickStep::leave) {
    return nullptr;
  }
  return edit_chosen(cursor.entry, step == PickStep::edit_added);
}

}  // namespace exec
