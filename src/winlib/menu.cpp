// The menu engine: a pulldown on its own (also a small choice list) and the menu bar above pulldowns.
#include "winlib/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/keyboard.h"
#include "winlib/window.h"

namespace winlib {
namespace {

constexpr int kTextSlot = 8;
constexpr int kFrameSlot = 7;
constexpr int kSelectedSlot = 16;
constexpr int kBeepFrequency = 3000;

std::uint8_t slot(int number) {
  return colour_slots[static_cast<std::size_t>(number)];
}

// The hot key of a text: the letter after its "^", upper case; 0 when there is none.
char hot_key(std::string_view text) {
  std::size_t mark = text.find('^');
  if (mark == std::string_view::npos || mark + 1 >= text.size()) {
    return 0;
  }
  char letter = text[mark + 1];
  return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')
             ? static_cast<char>(letter & ~0x20)
             : 0;
}

// The letter of a typed a..z or A..Z key, upper case; 0 for any other key.
char typed_letter(KeyCode key) {
  if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z')) {
    return static_cast<char>(key & ~0x20U);
  }
  return 0;
}

// Widths on screen, in cells.
int text_length(const char* text) {
  return platform::text_width(std::string_view(text != nullptr ? text : ""));
}

// Length as shown: without the hot-key mark.
int shown_length(const char* text) {
  return text_length(text) - (hot_key(text != nullptr ? text : "") != 0 ? 1 : 0);
}

int count_entries(const Pulldown* pulldown) {
  int count = 0;
  while (pulldown->entries != nullptr && count < kMenuMaxEntries && pulldown->entries[count] != nullptr) {
    ++count;
  }
  return count;
}

int count_pulldowns(const MenuBar* bar) {
  int count = 0;
  while (bar->pulldowns != nullptr && count < kMenuMaxPulldowns && bar->pulldowns[count] != nullptr) {
    ++count;
  }
  return count;
}

// Writes `text` at (col, row) of the current window, in the selected colour when asked.
void draw_item(const char* text, int col, int row, int width, bool selected, int mode) {
  Window* win = current_window;
  std::uint8_t attr = win->attr;
  if (selected) {
    win->attr = slot(kSelectedSlot);
  }
  win_print(col, row, text != nullptr ? text : "", width, mode);
  win->attr = attr;
}

struct PullState {
  Pulldown* pulldown;
  int count;
  int width;
};

void draw_entry(const PullState& pull, int index, bool selected) {
  draw_item(pull.pulldown->entries[index]->text, 1, index + 1, pull.width, selected, PRINT_PAD);
}

// Moves the selection by one, wrapping at the ends.
void move_entry(PullState& pull, int step) {
  int& sel = pull.pulldown->sel;
  draw_entry(pull, sel, false);
  sel = (sel + step + pull.count) % pull.count;
  draw_entry(pull, sel, true);
}

int find_hot_entry(const PullState& pull, char letter) {
  for (int i = 0; i < pull.count; ++i) {
    if (hot_key(pull.pulldown->entries[i]->text != nullptr ? pull.pulldown->entries[i]->text : "") ==
        letter) {
      return i;
    }
  }
  return -1;
}

// Chooses the selected entry: true when the pulldown is done.
bool choose_entry(PullState& pull, KeyCode* out) {
  const MenuEntry& entry = *pull.pulldown->entries[pull.pulldown->sel];
  if (entry.handler == nullptr) {
    *out = entry.key;
    return true;
  }
  *out = platform::KC_NONE;
  if (entry.handler(entry.handler_arg) == MENU_DONE) {
    return true;
  }
  // The handler may have changed what the entries show; the selection stays.
  for (int i = 0; i < pull.count; ++i) {
    draw_entry(pull, i, i == pull.pulldown->sel);
  }
  return false;
}

bool open_pulldown(PullState& pull) {
  Pulldown* pulldown = pull.pulldown;
  scr_batch_begin(kBatchApplication);
  Window* win = nullptr;
  // The frame shows the title without its hot-key mark, which only the bar can show as a colour.
  std::string title = pulldown->show_title != 0 && pulldown->title != nullptr ? pulldown->title : "";
  if (std::size_t mark = title.find('^'); mark != std::string::npos) {
    title.erase(mark, 1);
  }
  if (win_open(&win, pulldown->col, pulldown->row, pull.width + 2, pull.count + 2, slot(kTextSlot),
               slot(kFrameSlot), WIN_SINGLE | WIN_SHADOW | WIN_CLEAR, title) != 0) {
    scr_batch_end(kBatchApplication);
    return false;
  }
  for (int i = 0; i < pull.count; ++i) {
    draw_entry(pull, i, i == pulldown->sel);
  }
  scr_batch_end(kBatchApplication);
  win_show(win);
  return true;
}

struct BarState {
  MenuBar* bar;
  int count;
  bool passive;
  std::array<int, kMenuMaxPulldowns> position;  // bar column of each title
};

// Places the titles side by side from column 2 and each pulldown right under its title.
void lay_out_bar(BarState& state) {
  int column = 2;
  for (int i = 0; i < state.count; ++i) {
    Pulldown* pulldown = state.bar->pulldowns[i];
    state.position[static_cast<std::size_t>(i)] = column;
    pulldown->col = state.bar->col - 1 + column;
    pulldown->row = state.bar->row + 1;
    column += shown_length(pulldown->title) + 1;
  }
}

void draw_title(const BarState& state, int index, bool selected) {
  const char* title = state.bar->pulldowns[index]->title;
  draw_item(title, state.position[static_cast<std::size_t>(index)], 1, shown_length(title),
            selected && !state.passive, PRINT_PLAIN);
}

void select_title(BarState& state, int index) {
  draw_title(state, state.bar->sel, false);
  state.bar->sel = (index + state.count) % state.count;
  draw_title(state, state.bar->sel, true);
}

int find_hot_title(const BarState& state, char letter) {
  for (int i = 0; letter != 0 && i < state.count; ++i) {
    const char* title = state.bar->pulldowns[i]->title;
    if (hot_key(title != nullptr ? title : "") == letter) {
      return i;
    }
  }
  return -1;
}

// Opens the selected pulldown, and the neighbours' while the user leaves with Left or Right. True
// when an entry was chosen (its key in *chosen).
bool pull_down(BarState& state, KeyCode* chosen) {
  for (;;) {
    KeyCode out = platform::KC_NONE;
    int result = menu_pull(state.bar->pulldowns[state.bar->sel], &out);
    if (result == MENU_DONE) {
      *chosen = out;
      return true;
    }
    if (result != static_cast<int>(platform::KC_LEFT) && result != static_cast<int>(platform::KC_RIGHT)) {
      return false;  // Esc: the bar stays active on the same title
    }
    select_title(state, state.bar->sel + (result == static_cast<int>(platform::KC_LEFT) ? -1 : 1));
  }
}

// Handles one key in the bar: true when the bar is done.
bool bar_key(BarState& state, KeyCode key, KeyCode* chosen) {
  if (key == platform::KC_LEFT || key == platform::KC_RIGHT) {
    select_title(state, state.bar->sel + (key == platform::KC_LEFT ? -1 : 1));
    return false;
  }
  if (key == platform::KC_ESC || key == platform::KC_NONE) {
    return true;
  }
  if (key == platform::KC_ENTER) {
    Pulldown* pulldown = state.bar->pulldowns[state.bar->sel];
    if (pulldown->bar_handler != nullptr) {
      return pulldown->bar_handler(pulldown->bar_arg) == MENU_DONE;
    }
    return pull_down(state, chosen);
  }
  char letter = typed_letter(key);
  int hit = find_hot_title(state, letter != 0 ? letter : altkey_letter(key));
  if (hit >= 0) {
    select_title(state, hit);
    return pull_down(state, chosen);
  }
  beep(kBeepFrequency, 1);
  return false;
}

}  // namespace

int menu_pull(Pulldown* pulldown, KeyCode* out) {
  KeyCode ignored = platform::KC_NONE;
  out = out != nullptr ? out : &ignored;
  PullState pull{pulldown, count_entries(pulldown), pulldown->min_width};
  if (pull.count == 0) {
    return 0;
  }
  for (int i = 0; i < pull.count; ++i) {
    pull.width = std::max(pull.width, text_length(pulldown->entries[i]->text));
  }
  if (pulldown->sel < 0 || pulldown->sel >= pull.count) {
    pulldown->sel = 0;
  }
  if (!open_pulldown(pull)) {
    return 0;
  }
  Window* win = current_window;
  int result = 0;
  while (result == 0) {
    win->help_topic = pulldown->entries[pulldown->sel]->command;
    KeyCode key = getkey();
    if (key == platform::KC_UP || key == platform::KC_DOWN) {
      move_entry(pull, key == platform::KC_UP ? -1 : 1);
    } else if (key == platform::KC_ENTER) {
      result = choose_entry(pull, out) ? MENU_DONE : 0;
    } else if (key == platform::KC_ESC || key == platform::KC_LEFT || key == platform::KC_RIGHT) {
      result = static_cast<int>(key);
    } else if (int hit = find_hot_entry(pull, typed_letter(key)); typed_letter(key) != 0 && hit >= 0) {
      draw_entry(pull, pulldown->sel, false);
      pulldown->sel = hit;
      draw_entry(pull, hit, true);
      result = choose_entry(pull, out) ? MENU_DONE : 0;
    } else {
      beep(kBeepFrequency, 1);
    }
  }
  win_close(win);
  return result;
}

KeyCode menu_bar(MenuBar* bar, int passive, KeyCode key) {
  BarState state{bar, count_pulldowns(bar), passive != 0, {}};
  if (state.count == 0) {
    return key;
  }
  lay_out_bar(state);
  if (key != platform::KC_NONE && find_hot_title(state, altkey_letter(key)) < 0) {
    return key;
  }
  if (bar->sel < 0 || bar->sel >= state.count) {
    bar->sel = 0;
  }
  Window* previous = current_window;
  Window* win = nullptr;
  // A bar across the whole screen stays across it when the screen changes its size.
  bool across = bar->col == 1 && bar->width == screen_cols;
  if (across) {
    bar->width = screen_cols;
  }
  if (win_open(&win, bar->col, bar->row, bar->width, 1, slot(kTextSlot), slot(kFrameSlot), WIN_CLEAR, "") !=
      0) {
    return platform::KC_NONE;
  }
  win->place = [bar, across] {
    if (across) {
      bar->width = screen_cols;
    }
    return WindowRect{bar->col, bar->row, bar->width, 1};
  };
  win->redraw = [&state] {
    for (int i = 0; i < state.count; ++i) {
      draw_title(state, i, i == state.bar->sel);
    }
  };
  win->redraw();
  KeyCode chosen = platform::KC_NONE;
  if (!state.passive || key != platform::KC_NONE) {
    bool done = bar_key(state, key != platform::KC_NONE ? key : getkey(), &chosen);
    while (!done) {
      done = bar_key(state, getkey(), &chosen);
    }
  }
  if (state.passive) {
    win_discard(win);
    win_select(previous);
    // The bar stays drawn without a window: made again when the screen changes its size.
    win_add_painting(previous, bar, [bar, across] {
      if (across) {
        bar->width = screen_cols;
      }
      (void)menu_bar(bar, 1, platform::KC_NONE);
    });
  } else {
    win_close(win);
  }
  return chosen;
}

}  // namespace winlib
