// The window demonstration screen, which also echoes the code of every key it reads.
#include "winlib/demo.h"

#include <cstdio>

#include "platform/terminal/video.h"
#include "winlib/keyboard.h"
#include "winlib/keyboard_session.h"
#include "winlib/window.h"

namespace winlib {
namespace {

// win_print names no window and writes to the current one, so each group of prints directly
// follows the opening of its window. The note window is opened last and stays current, which is
// what lets echo_keys write its row 3 there.
void draw_demo_windows(Window** list, Window** box, Window** note) {
  win_list_open(list, " Window demo ");
  win_print(2, 2, "Frames: double \u2550\u2551, single \u2500\u2502, block \u2580\u2584", 70, PRINT_PLAIN);
  win_print(2, 4, "Hot keys: ^Open  ^Close  e^Xit", 70, PRINT_PLAIN);
  (void)win_open(box, 8, 9, 40, 8, 0x1F, 0x1E, WIN_DOUBLE | WIN_SHADOW | WIN_CLEAR, " Double frame ");
  win_print(2, 2, "A window with a shadow.", 36, PRINT_PLAIN);
  win_separator(*box, 1, 4);
  win_print(2, 5, "Below a separator.", 36, PRINT_PLAIN);
  (void)win_open(note, 44, 14, 30, 6, 0x4F, 0x4E, WIN_SINGLE | WIN_SHADOW | WIN_CLEAR, " Keys ");
  win_print(2, 2, "Esc Esc or F10 quits", 26, PRINT_PLAIN);
}

// Shows the code of each key in the current window until Esc twice in a row or F10.
void echo_keys() {
  KeyCode previous = platform::KC_NONE;
  for (;;) {
    KeyCode key = getkey();
    char text[32];
    std::snprintf(text, sizeof text, "Key 0x%04X", static_cast<unsigned>(key));
    // Padding to 26 cells wipes what a longer text left behind.
    win_print(2, 3, text, 26, PRINT_PAD);
    if (key == platform::KC_F1 + 9 || (key == platform::KC_ESC && previous == platform::KC_ESC)) {
      return;
    }
    // Any key between two Escs overwrites the first one here, so Esc, A, Esc does not quit.
    previous = key;
  }
}

}  // namespace

int run_window_demo() {
  if (platform::video_open_terminal() != platform::NO_ERROR) {
    std::fputs("mv2: the demo needs a terminal\n", stderr);
    return 1;
  }
  // The hooks must be in place before scr_init starts the screen.
  scr_set_start_hooks(ScreenStartHooks{kbd_start, nullptr});
  scr_init();
  cursor_shape(2);
  Window* background = nullptr;
  Window* list = nullptr;
  Window* box = nullptr;
  Window* note = nullptr;
  // The windows are drawn inside one batch, begun and ended with the same kBatchApplication, and
  // scr_show_all then shows the finished picture.
  scr_batch_begin(kBatchApplication);
  win_background(&background);
  draw_demo_windows(&list, &box, &note);
  scr_batch_end(kBatchApplication);
  scr_show_all();
  echo_keys();
  // Windows close in the reverse order of their opening, and the keyboard stops before the screen.
  win_close(note);
  win_close(box);
  win_list_close(&list);
  win_close(background);
  kbd_stop();
  scr_exit();
  return 0;
}

}  // namespace winlib
