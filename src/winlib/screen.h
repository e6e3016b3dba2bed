// The screen: the logical video buffer, its transfer to the display with batching, the cursor,
// scrolling, whole-screen save and restore, colour slots, the darkener and the library start-up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/terminal/video.h"

namespace winlib {

using platform::Cell;

inline constexpr int kColourSlotCount = 22;
inline constexpr int kBatchNone = 0;
inline constexpr int kBatchLibrary = 1;      // opened by the library around its composite operations
inline constexpr int kBatchApplication = 2;  // opened by the application around a redraw

// The colour slots as they are at start-up and after "^Default-Colors".
inline constexpr std::array<std::uint8_t, kColourSlotCount> kDefaultColourSlots = {
    0x1E, 0x1E, 0x17, 0x1E, 0x2F, 0x2F, 0x4E, 0x3E, 0x30, 0x4F, 0x0E,
    0x70, 0x17, 0x4F, 0x4F, 0x0B, 0x0E, 0x1C, 0x17, 0x1E, 0x17, 0x17};

// The colour slots for a display that shows fewer than eight colours: white, black and reverse.
inline constexpr std::array<std::uint8_t, kColourSlotCount> kMonochromeColourSlots = {
    0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x70, 0x70,
    0x71, 0x0F, 0x78, 0x78, 0x70, 0x70, 0x78, 0x0F, 0x0F, 0x0F, 0x70};

// Display types: which set of default colours the display gets.
inline constexpr int DISPLAY_COLOUR = 0;
inline constexpr int DISPLAY_MONOCHROME = 1;  // fewer than eight colours

// Screen state.
inline constexpr int hvio = 0;        // video handle; always 0
extern Cell* lvb;                     // the logical video buffer, row after row
extern int screen_rows;               // before start-up the "/Z" rows asked (0: none); then the rows
extern int screen_cols;               // the columns: the terminal's, 80 at least
extern bool screen_classic;           // set before start-up: the classic 80 x 25 screen in the corner
extern int display_class;             // 2, 3 or 4
extern int display_type;              // DISPLAY_COLOUR or DISPLAY_MONOCHROME, found by scr_init
extern std::atomic<int> batch_level;  // kBatchNone, kBatchLibrary or kBatchApplication
extern char32_t fill_char;            // fills interiors of windows opened with the fill option
extern int ascii_frames;              // 1 when the ASCII frame set was chosen
extern std::array<std::uint8_t, kColourSlotCount> colour_slots;
extern Cell* shadow_lvb;    // the real buffer while drawing is redirected
extern Cell* dark_save;     // the screen while it is darkened (room for the largest screen)
extern int dark_save_cols;  // the size of the screen dark_save holds (0 before the first darkening)
extern int dark_save_rows;

// Shared with the status thread.
extern std::atomic<bool> screen_dark;
extern std::atomic<std::uint32_t> tick_count;
extern std::atomic<std::int32_t> last_activity;
extern std::atomic<int> dark_delay;  // ticks without a key before the screen darkens

// Routines the start-up calls that belong to other parts of the library.
struct ScreenStartHooks {
  void (*kbd_start)() = nullptr;              // keyboard, signals and output capture
  void (*error_window_prebuild)() = nullptr;  // opens and hides the error window while redirected
};
void scr_set_start_hooks(const ScreenStartHooks& hooks);

void scr_init();
void scr_exit();
int scr_get_buffer();
// Puts the default colours of a display type into the colour slots.
void colour_slots_default(int type);

// The cell at 0-based (column, row) of the current buffer, or null outside the screen.
[[nodiscard]] Cell* lvb_cell(int column, int row);

void scr_show(int column, int row, int count);
void scr_show_all();
int scr_batch_begin(int level);
int scr_batch_end(int level);
[[nodiscard]] int scr_batch_level();

// A copy of the whole screen (null when it cannot be allocated); scr_restore_all puts it back and frees it.
// After a change of the screen's size meanwhile the windows open then are laid out and drawn again
// instead (the copy has the old size).
[[nodiscard]] Cell* scr_save_all();
void scr_restore_all(Cell* saved);

// Held while the screen's size changes, and by the other threads while they draw (the status row,
// the darkener, captured output), so that nothing is drawn into a screen being laid out anew.
[[nodiscard]] std::mutex& screen_lock();

void cursor_set(int column, int row);
void cursor_get(int& row, int& column);
void cursor_shape(int kind);  // 0 normal, 1 insert, 2 hidden, 3 parked off the screen

void scr_scroll_up(int left, int top, int right, int bottom, int lines, std::uint8_t attr);
void scr_scroll_down(int left, int top, int right, int bottom, int lines, std::uint8_t attr);

// The row set-up of the start: `rows` are the "/Z" rows asked (0: none). The screen takes the
// terminal's size, with the rows capped at 43 or 50 for "/Z" above 25 and at 25 for "/Z" up to 25;
// with screen_classic it is 80 columns of 25 rows, or 43 or 50 when asked and the terminal has them.
void scr_set_rows(int rows);
[[nodiscard]] int display_class_detect();
[[nodiscard]] int display_type_detect();
void scr_redirect_begin();
void scr_redirect_end();

// The darkener.
void scr_dark_begin();
void scr_dark_end();
void scr_dark_step();
void scr_dark_delay_set(int minutes);
inline constexpr char kDarkenerText[] = "mv2 - the screen is resting";

}  // namespace winlib
