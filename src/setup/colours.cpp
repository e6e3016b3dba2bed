// The Color menu, the colour chooser and the default colours.
#include "setup/colours.h"

#include <cstdio>
#include <string>

#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "setup/setup_file.h"
#include "winlib/colour_names.h"
#include "winlib/keyboard.h"
#include "winlib/menu.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace setup {
namespace {

using platform::KeyCode;
using winlib::MenuEntry;
using winlib::Pulldown;

constexpr int MENU_COL = 10;
constexpr int MENU_ROW = 3;
// Both the modulus for wrapping a nibble and the factor that moves the background into the high
// nibble.
constexpr int NIBBLE_VALUES = 16;

struct ColourItem {
  const char* text;
  int slot;
};

// The Color menu's entries in their order; each edits one slot.
constexpr ColourItem COLOUR_ITEMS[] = {
    {"^Main Window", winlib::COL_MAIN_WINDOW},
    {"M^ain Window Frame", winlib::COL_MAIN_WINDOW_FRAME},
    {"^Pulldown Frame", winlib::COL_PULLDOWN_FRAME},
    {"P^ulldown", winlib::COL_PULLDOWN},
    {"Pu^lldown Line", winlib::COL_PULLDOWN_LINE},
    {"^Hotkey", winlib::COL_HOTKEY},
    {"^Select Files", winlib::COL_SELECT_FILES},
    {"^Directories", winlib::COL_DIRECTORIES},
    {"S^elect Direct.", winlib::COL_SELECT_DIRECT},
    {"^Message Window", winlib::COL_MESSAGE_WINDOW},
    {"E^xecutable Files", winlib::COL_EXECUTABLE_FILES},
    {"^Question Window", winlib::COL_QUESTION_WINDOW},
    {"^Error Window", winlib::COL_ERROR_WINDOW},
    {"^Act. Filecursor", winlib::COL_ACT_FILECURSOR},
    {"^Normalcolor", winlib::COL_NORMALCOLOR},
    {"^Info Window", winlib::COL_INFO_WINDOW},
    {"^Tree Window", winlib::COL_TREE_WINDOW},
    {"Tree ^Frame", winlib::COL_TREE_FRAME},
    {"^Lineeditor", winlib::COL_LINEEDITOR},
    {"^Background", winlib::COL_BACKGROUND},
};
// Sizes the arrays of ColourMenu, so a new row in COLOUR_ITEMS needs no other change there.
constexpr int ITEM_COUNT = static_cast<int>(std::size(COLOUR_ITEMS));

// Reset when the Color menu opens; it decides whether a callback closes the menus and what
// colour_menu() returns.
bool colours_changed = false;  // a colour was stored since the Color menu opened
// Not reset with the flag above, so a caller can compare two readings to notice a change.
std::uint32_t changes = 0;     // every change of the live table

// Menu callback; `slot` points into ColourMenu::slots. colour_choose() returns 0 for Enter and Esc
// alike, so the flag tells them apart: a stored colour closes the menus, Esc leaves them open.
int choose_slot(void* slot) {
  (void)colour_choose(*static_cast<const int*>(slot));
  return colours_changed ? winlib::MENU_DONE : 0;
}

// Counts as a change even when the table already held the defaults.
int default_colours(void* /*unused*/) {
  colours_default(winlib::display_type);
  colours_changed = true;
  ++changes;
  return winlib::MENU_DONE;
}

// The menu's tables, built once: the slot numbers the entries point at, the entries and their list.
struct ColourMenu {
  // The entries point into `slots`, `list` into `entries` and `pulldown` at `list`, all within
  // this object. A copy would still point into the original, so the object must stay where it was
  // built.
  ColourMenu() {
    for (int i = 0; i < ITEM_COUNT; ++i) {
      slots[i] = COLOUR_ITEMS[i].slot;
      entries[i] = {COLOUR_ITEMS[i].text, choose_slot, nullptr, &slots[i], COLOUR_TOPIC, 0};
      list[i] = &entries[i];
    }
    entries[ITEM_COUNT] = {"^Default-Colors", default_colours, nullptr, nullptr, COLOUR_TOPIC, 0};
    list[ITEM_COUNT] = &entries[ITEM_COUNT];
    // The null pointer ends the list: with 20 items, Default-Colors sits at index 20 and the null
    // at 21, the last of 22 places.
    list[ITEM_COUNT + 1] = nullptr;
  }
  int slots[ITEM_COUNT] = {};
  MenuEntry entries[ITEM_COUNT + 1] = {};
  const MenuEntry* list[ITEM_COUNT + 2] = {};
  Pulldown pulldown = {MENU_COL, MENU_ROW, 0, 0, 0, "^Color", 1, nullptr, nullptr, list};
};

// Codes 0x18 and 0x19 of code page 437 are the up and down arrows; they are converted to UTF-8
// here because the constant holds only the plain text.
std::string chooser_hint() {
  std::string hint = CHOOSER_HINT;
  platform::utf8_append(hint, platform::cp437_to_unicode(0x18));
  platform::utf8_append(hint, platform::cp437_to_unicode(0x19));
  return hint;
}

// Adds 16 first because % keeps the sign in C++: -1 becomes 15 and 16 becomes 0. Values below -16
// would not wrap correctly.
std::uint8_t wrapped(int value) {
  return static_cast<std::uint8_t>((value + NIBBLE_VALUES) % NIBBLE_VALUES);
}

// The two rows of the chooser in the colour under edit.
void paint_sample(winlib::Window* win, std::uint8_t colour) {
  // The window borrows the edited colour for the two rows only; its own attribute is put back at
  // the end.
  std::uint8_t attr = win->attr;
  win->attr = colour;
  char row[32];
  // The low nibble is the foreground and the high one the background: 0x17 shows "Light grey" on
  // "Blue". Five characters of label and 20 of padded name fit the 32-byte row.
  std::snprintf(row, sizeof row, "FG : %-20s", COLOUR_NAMES[colour & 0x0F]);
  winlib::win_print(1, 1, row, win->width - 2, winlib::PRINT_PAD);
  std::snprintf(row, sizeof row, "BG : %-20s", COLOUR_NAMES[colour >> 4]);
  winlib::win_print(1, 2, row, win->width - 2, winlib::PRINT_PAD);
  win->attr = attr;
}

}  // namespace

// Steps each nibble on its own so that a wrap never carries into the other: Down on 0x1F gives
// 0x10, where adding 1 to the byte would give 0x20.
std::uint8_t colour_step(std::uint8_t colour, KeyCode key) {
  int foreground = colour & 0x0F;
  int background = colour >> 4;
  if (key == platform::KC_UP || key == platform::KC_DOWN) {
    foreground = wrapped(foreground + (key == platform::KC_UP ? -1 : 1));
  } else if (key == platform::KC_LEFT || key == platform::KC_RIGHT) {
    background = wrapped(background + (key == platform::KC_LEFT ? -1 : 1));
  }
  return static_cast<std::uint8_t>(background * NIBBLE_VALUES + foreground);
}

int colour_choose(int slot) {
  if (slot < 0 || slot >= winlib::kColourSlotCount) {
    return 0;
  }
  // Edits a copy; the live table changes only on Enter, so Esc has nothing to undo.
  std::uint8_t colour = winlib::colour_slots[static_cast<std::size_t>(slot)];
  winlib::Window* win = nullptr;
  (void)winlib::msg_open(&win, "FG : %-20s\nBG : %-20s\n\n%s", COLOUR_NAMES[colour & 0x0F],
                         COLOUR_NAMES[colour >> 4], chooser_hint().c_str());
  for (;;) {
    // Without a window only the painting is skipped; the keys are still handled.
    if (win != nullptr) {
      paint_sample(win, colour);
    }
    KeyCode key = winlib::getkey();
    if (key == platform::KC_ENTER && slot != winlib::COL_BACKGROUND && (colour >> 4) == (colour & 0x0F)) {
      // Text in its own background colour cannot be read (and a setup file holding it is refused):
      // only the background may be one plain colour.
      winlib::beep(0, 0);
      continue;
    }
    if (key == platform::KC_ENTER) {
      winlib::colour_slots[static_cast<std::size_t>(slot)] = colour;
      colours_changed = true;
      ++changes;
      break;
    }
    if (key == platform::KC_ESC) {
      break;
    }
    colour = colour_step(colour, key);
  }
  winlib::msg_close(win);
  return 0;
}

std::uint32_t colour_changes() {
  return changes;
}

// Touches neither the flag nor the counter: default_colours() does that itself, so a direct call
// is not seen by colour_changes().
void colours_default(int display_type) {
  winlib::colour_slots_default(display_type);
  colour_spare = 0;
}

int colour_menu() {
  // Static because the menu structures point at each other and are reused at each opening.
  static ColourMenu menu;
  // Must come before menu_pull(): a flag left from an earlier visit would make Esc in the chooser
  // close the menus.
  colours_changed = false;
  (void)winlib::menu_pull(&menu.pulldown, nullptr);
  return colours_changed ? winlib::MENU_DONE : 0;
}

}  // namespace setup
