// Following the terminal's size: the size the screen takes for a terminal, and laying every open
// window out anew when it changes (places, contents, and the copies of the screen that are kept).
#pragma once

#include "platform/terminal/video.h"

namespace winlib {

struct ScreenSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Records the "/Z" rows asked (0: none); scr_set_rows calls it.
void scr_rows_asked(int rows);
// The screen's size for a terminal: the terminal's own, 80 x 25 at least, the rows capped as "/Z"
// asks and both within the buffer's capacity; with screen_classic 80 columns and the classic rows.
[[nodiscard]] ScreenSize scr_size_for(platform::TerminalSize terminal);
// The least terminal the screen follows: 80 x 25, or the classic screen's size.
[[nodiscard]] ScreenSize scr_least_size();

// The terminal reported a new size (the keyboard layer calls this): the screen takes it, or, when its
// size stays or the terminal is below the least, is drawn again once.
void scr_follow_terminal();
// Lays every open window out at the new size, bottom first: each goes where its `place` says (else it
// keeps its size and corner, moved into the screen), its content drawn again by its `redraw` (else
// moved along), its paintings made again; the screen then shows in one full redraw.
void scr_resize(int columns, int rows);

// Lays every open window out again at the same size and shows the screen (a screen copy that was made
// before a change of size is restored this way).
void scr_relayout();

// Called on the main thread after each change of the screen's size, before the screen is shown.
using ResizeListener = void (*)();
void scr_add_resize_listener(ResizeListener listener);
void scr_remove_resize_listener(ResizeListener listener);
// How many times the screen changed its size.
[[nodiscard]] int scr_resize_count();

}  // namespace winlib
