// The video service: the buffer, the choice of backend, and the headless display.
#include "platform/terminal/video.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/headless_video.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_session.h"

namespace platform {
namespace {

// Keeps the screen as an array of cells that callers draw into and then hand over, by range or
// whole, to the terminal session or to an in-memory display that tests read back. One shared state
// holds the buffer, mode, cursor and chosen backend, and starts out headless. Mode and cursor are
// recorded there for both backends, so their getters need not ask the terminal for them. Opening a
// terminal gives it the current mode before transfers go to it; closing returns to the headless
// display with buffer and mode kept.
constexpr std::chrono::milliseconds kBellInterval{100};

// The arrays have room for the largest mode, but rows are packed at mode_columns, so a change of
// width moves where a row starts. headless_lock guards headless_display while it is shown to,
// repainted or read by cell.
struct VideoState {
  std::array<Cell, kVideoCells> buffer{};
  std::array<Cell, kVideoCells> headless_display{};
  std::mutex headless_lock;
  std::atomic<VideoBackend> backend{VideoBackend::headless};
  int mode_rows = kVideoMinRows;
  int mode_columns = kVideoMinColumns;
  TerminalSize headless_terminal{kVideoMinColumns, kVideoMinRows};
  TerminalSize least{kVideoMinColumns, kVideoMinRows};
  std::atomic<bool> headless_size_changed{false};
  int headless_colours = 16;
  int cursor_row = 0;
  int cursor_column = 0;
  CursorShape shape = CursorShape::normal;
  std::atomic<int> show_count{0};
  std::atomic<int> beep_count{0};
  std::mutex bell_lock;
  std::chrono::steady_clock::time_point last_bell{};
};

VideoState& state() {
  static VideoState video;
  return video;
}

// The headless terminal cannot show the screen: like a real one it shows nothing new meanwhile.
bool headless_too_small(const VideoState& video) {
  return video.headless_terminal.columns < video.mode_columns ||
         video.headless_terminal.rows < video.mode_rows;
}

// The terminal backend takes over with the screen's size as it is.
void use_terminal() {
  VideoState& video = state();
  terminal_set_screen_size(video.mode_rows, video.mode_columns);
  video.backend = VideoBackend::terminal;
}

// Copies the descriptor to number 3 or above, so that the session can close its copy and leave the
// standard streams open. Gives -1 when fd is not a terminal.
int duplicate_terminal(int fd) {
  return ::isatty(fd) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : -1;
}

}  // namespace

Result video_open_terminal() {
  int output_fd = duplicate_terminal(STDOUT_FILENO);
  if (output_fd < 0) {
    // With standard output sent to a file or pipe, the controlling terminal can still be reached
    // by this name.
    output_fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  }
  if (output_fd < 0) {
    return ERROR_NOT_READY;
  }
  int input_fd = duplicate_terminal(STDIN_FILENO);
  if (input_fd < 0) {
    input_fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  }
  if (input_fd < 0) {
    ::close(output_fd);
    return ERROR_NOT_READY;
  }
  // The session takes over both descriptors only when it starts; after a failure they are closed
  // here.
  Result result = terminal_start(input_fd, output_fd, true);
  if (result != NO_ERROR) {
    ::close(input_fd);
    ::close(output_fd);
    return result;
  }
  use_terminal();
  return NO_ERROR;
}

Result video_open_terminal_on(int input_fd, int output_fd) {
  // The caller keeps ownership of both descriptors, so the session leaves them open when it ends.
  Result result = terminal_start(input_fd, output_fd, false);
  if (result == NO_ERROR) {
    use_terminal();
  }
  return result;
}

void video_close() {
  if (state().backend == VideoBackend::terminal) {
    terminal_stop();
    state().backend = VideoBackend::headless;
  }
}

VideoBackend video_backend() {
  return state().backend;
}

Cell* video_buffer() {
  return state().buffer.data();
}

void video_show(int offset, int count) {
  VideoState& video = state();
  // The end is taken before the offset is clamped, so cells before the start are cut off rather
  // than shifted: offset -5 with count 20 shows cells 0 to 14.
  int end = std::min(offset + count, video.mode_rows * video.mode_columns);
  offset = std::max(offset, 0);
  if (end <= offset) {
    return;
  }
  if (video.backend == VideoBackend::terminal) {
    terminal_show(video.buffer.data(), offset, end - offset);
  } else if (!headless_too_small(video)) {
    std::lock_guard lock(video.headless_lock);
    std::copy(video.buffer.begin() + offset, video.buffer.begin() + end,
              video.headless_display.begin() + offset);
  }
  // Counted even when the headless terminal is too small and nothing was copied.
  ++video.show_count;
}

void video_repaint() {
  VideoState& video = state();
  if (video.backend == VideoBackend::terminal) {
    terminal_repaint(video.buffer.data());
  } else {
    std::lock_guard lock(video.headless_lock);
    video.headless_display.fill(Cell{});
    if (headless_too_small(video)) {
      std::string text = terminal_size_message(video.least.columns, video.least.rows,
                                               video.headless_terminal.columns, video.headless_terminal.rows);
      std::vector<std::string> lines = wrap_words(text, video.headless_terminal.columns);
      for (std::size_t row = 0; row < lines.size(); ++row) {
        for (std::size_t i = 0; i < lines[row].size(); ++i) {
          // Rows are spaced by the mode's width, not the terminal's, because headless_cell finds
          // them that way.
          video.headless_display[row * static_cast<std::size_t>(video.mode_columns) + i] =
              Cell{static_cast<char32_t>(lines[row][i]), 0x07};
        }
      }
    } else {
      int end = video.mode_rows * video.mode_columns;
      std::copy(video.buffer.begin(), video.buffer.begin() + end, video.headless_display.begin());
    }
  }
  ++video.show_count;
}

VideoMode video_mode_get() {
  VideoState& video = state();
  // The resolution follows the terminal's height, not the mode's: a 25-row screen in a 50-row
  // terminal reports 400.
  return {video.mode_rows, video.mode_columns, video_terminal_size().rows >= 50 ? 400 : 350};
}

TerminalSize video_terminal_size() {
  VideoState& video = state();
  return video.backend == VideoBackend::terminal ? terminal_size() : video.headless_terminal;
}

bool video_size_changed() {
  VideoState& video = state();
  // Cleared whichever backend is active, so that an old headless change is not reported after the
  // terminal closes.
  bool headless = video.headless_size_changed.exchange(false);
  return video.backend == VideoBackend::terminal ? terminal_size_changed() : headless;
}

void video_set_minimum(int columns, int rows) {
  state().least = {columns, rows};
  if (state().backend == VideoBackend::terminal) {
    terminal_set_minimum(columns, rows);
  }
}

int video_colours() {
  return state().backend == VideoBackend::terminal ? terminal_colours() : state().headless_colours;
}

Result video_mode_set(int columns, int rows) {
  VideoState& video = state();
  TerminalSize available = video_terminal_size();
  // Widths up to 80 and heights up to 25 pass whatever the terminal's size. In a 100 x 30
  // terminal, 100 x 30 and 80 x 25 fit, while 120 x 25 is refused.
  bool fits = (rows <= kVideoMinRows || rows <= available.rows) &&
              (columns <= kVideoMinColumns || columns <= available.columns);
  if (rows < 1 || rows > kVideoMaxRows || columns < 1 || columns > kVideoMaxColumns || !fits) {
    return ERROR_INVALID_PARAMETER;
  }
  // Setting the same mode again leaves the display's contents alone.
  if (rows == video.mode_rows && columns == video.mode_columns) {
    return NO_ERROR;
  }
  video.mode_rows = rows;
  video.mode_columns = columns;
  if (video.backend == VideoBackend::terminal) {
    terminal_set_screen_size(rows, columns);
  } else {
    std::lock_guard lock(video.headless_lock);
    video.headless_display.fill(Cell{});  // the cells are laid out anew; a repaint shows them
  }
  return NO_ERROR;
}

void video_cursor_set(int row, int column) {
  VideoState& video = state();
  video.cursor_row = row;
  video.cursor_column = column;
  if (video.backend == VideoBackend::terminal) {
    terminal_cursor_set(row, column);
  }
}

void video_cursor_get(int& row, int& column) {
  row = state().cursor_row;
  column = state().cursor_column;
}

void video_cursor_shape(CursorShape shape) {
  state().shape = shape;
  if (state().backend == VideoBackend::terminal) {
    terminal_cursor_shape(shape);
  }
}

CursorShape video_cursor_shape_get() {
  return state().shape;
}

void video_beep() {
  VideoState& video = state();
  {
    std::lock_guard lock(video.bell_lock);
    auto now = std::chrono::steady_clock::now();
    // The count lets the first bell ring at once, also after headless_reset. A refused bell leaves
    // last_bell alone, so calls at 0, 60 and 120 ms ring at 0 and 120.
    if (video.beep_count > 0 && now - video.last_bell < kBellInterval) {
      return;
    }
    video.last_bell = now;
  }
  ++video.beep_count;
  if (video.backend == VideoBackend::terminal) {
    terminal_bell();
  }
}

void headless_reset(int terminal_rows, int terminal_columns) {
  // Comes first, so that a running terminal is stopped before the shared state goes back to its
  // defaults.
  video_close();
  VideoState& video = state();
  video.buffer.fill(Cell{});
  video.headless_display.fill(Cell{});
  video.mode_rows = kVideoMinRows;
  video.mode_columns = kVideoMinColumns;
  video.headless_terminal = {terminal_columns, terminal_rows};
  video.least = {kVideoMinColumns, kVideoMinRows};
  video.headless_size_changed = false;
  video.headless_colours = 16;
  video.cursor_row = 0;
  video.cursor_column = 0;
  video.shape = CursorShape::normal;
  video.show_count = 0;
  video.beep_count = 0;
}

void headless_resize(int columns, int rows) {
  VideoState& video = state();
  TerminalSize size{columns, rows};
  // Setting the same size again reports no change. The mode stays as it is until video_mode_set is
  // called.
  if (size != video.headless_terminal) {
    video.headless_terminal = size;
    video.headless_size_changed = true;
  }
}

void headless_set_colours(int colours) {
  state().headless_colours = colours;
}

Cell headless_cell(int column, int row) {
  VideoState& video = state();
  std::lock_guard lock(video.headless_lock);
  // A cell outside the mode's screen reads as a blank, so text taken across an edge is filled with
  // spaces.
  if (column < 0 || column >= video.mode_columns || row < 0 || row >= video.mode_rows) {
    return Cell{};
  }
  return video.headless_display[static_cast<std::size_t>(row * video.mode_columns + column)];
}

std::uint8_t headless_attr(int column, int row) {
  return headless_cell(column, row).attr;
}

std::string headless_text(int column, int row, int width) {
  std::vector<Cell> cells;
  for (int i = 0; i < width; ++i) {
    // headless_cell takes headless_lock for each cell, so the lock must not be held around this
    // loop.
    cells.push_back(headless_cell(column + i, row));
  }
  std::string text;
  append_cells_display(text, cells.data(), width);
  return text;
}

std::string headless_row_text(int row) {
  return headless_text(0, row, state().mode_columns);
}

std::vector<std::string> headless_rect_text(int column, int row, int width, int height) {
  std::vector<std::string> rows;
  for (int i = 0; i < height; ++i) {
    rows.push_back(headless_text(column, row + i, width));
  }
  return rows;
}

int headless_show_count() {
  return state().show_count;
}
int headless_beep_count() {
  return state().beep_count;
}

}  // namespace platform
