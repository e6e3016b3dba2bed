// Pulldown menus, menu bars and choice lists, drawn from static tables of records. A "^" before a
// letter in an entry or title marks its hot key.
#pragma once

#include <cstddef>

#include "platform/keys/key_codes.h"

namespace winlib {

using platform::KeyCode;

// Returned by menu_pull when an entry was chosen, and by a handler that closes its menu; any other
// handler result keeps the pulldown open.
inline constexpr int MENU_DONE = 12345;

inline constexpr int kMenuMaxEntries = 24;    // entries of a pulldown
inline constexpr int kMenuMaxPulldowns = 14;  // pulldowns of a bar

using MenuHandler = int (*)(void* arg);

struct MenuEntry {
  const char* text;     // with "^" hot-key markup
  MenuHandler handler;  // called with handler_arg when the entry is chosen; null: hand back `key`
  void* reserved;       // not used
  void* handler_arg;
  int command;  // command number; the pulldown's help topic while the entry is selected
  KeyCode key;  // handed back when the entry is chosen and has no handler
};

// The null-terminated list of pointers to the entries of a table, as a pulldown takes them.
template <std::size_t N>
struct EntryList {
  explicit EntryList(const MenuEntry (&entries)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      pointers[i] = &entries[i];
    }
    pointers[N] = nullptr;
  }
  const MenuEntry* pointers[N + 1];
};

struct Pulldown {
  int col;                  // 1-based absolute column of the left edge (menu_bar sets it under the title)
  int row;                  // 1-based absolute row of the top edge (menu_bar sets it to the bar's row + 1)
  int min_width;            // least text width
  int spare;                // not read
  int sel;                  // selected entry, kept between calls
  const char* title;        // shown in the menu bar, with "^" markup
  int show_title;           // not 0: the title is also shown in the pulldown's top frame line
  MenuHandler bar_handler;  // set: Enter on the title in the bar calls it instead of opening
  void* bar_arg;
  const MenuEntry* const* entries;  // null-terminated
};

struct MenuBar {
  int col;  // 1-based absolute position and width of the one-row bar
  int row;
  int width;
  int spare;                   // not read
  int sel;                     // selected pulldown, kept between calls
  Pulldown* const* pulldowns;  // null-terminated
};

// Shows one pulldown and lets the user choose. MENU_DONE when an entry was chosen (*out then holds its
// key, or 0 when its handler closed the menu), the key that left it (Esc, Left, Right; *out is not
// written), or 0 when its window cannot be opened.
int menu_pull(Pulldown* pulldown, KeyCode* out);

// Runs a menu bar. `passive` 1 leaves the bar drawn when it returns; with `key` 0 it is then only
// drawn. A non-zero `key` (normally an Alt-letter) opens the matching pulldown at once; when it is no
// title's Alt hot key it is returned unchanged and nothing is drawn. Returns the chosen entry's key, or
// 0 when a handler did the work or nothing was chosen.
KeyCode menu_bar(MenuBar* bar, int passive, KeyCode key);

}  // namespace winlib
