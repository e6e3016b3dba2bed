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
#include "platform/terminal/terminal_session.h"

namespace platform {
namespace {

constexpr std::chrono::milliseconds kBellInterval{100};

struct VideoState {
  std::array<Cell, kVideoCells> buffer{};
  std::array<Cell, kVideoCells> headless_display{};
  std::mutex headless_lock;
  std::atomic<VideoBackend> backend{VideoBackend::headless};
  int mode_rows = 25;
  int headless_terminal_rows = 25;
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

int duplicate_terminal(int fd) {
  return ::isatty(fd) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : -1;
}

}  // namespace

Result video_open_terminal() {
  int output_fd = duplicate_terminal(STDOUT_FILENO);
  if (output_fd < 0) {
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
  Result result = terminal_start(input_fd, output_fd, true);
  if (result != NO_ERROR) {
    ::close(input_fd);
    ::close(output_fd);
    return result;
  }
  state().backend = VideoBackend::terminal;
  return NO_ERROR;
}

Result video_open_terminal_on(int input_fd, int output_fd) {
  Result result = terminal_start(input_fd, output_fd, false);
  if (result == NO_ERROR) {
    state().backend = VideoBackend::terminal;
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
  int end = std::min(offset + count, video.mode_rows * kVideoColumns);
  offset = std::max(offset, 0);
  if (end <= offset) {
    return;
  }
  if (video.backend == VideoBackend::terminal) {
    terminal_show(video.buffer.data(), offset, end - offset);
  } else {
    std::lock_guard lock(video.headless_lock);
    std::copy(video.buffer.begin() + offset, video.buffer.begin() + end,
              video.headless_display.begin() + offset);
  }
  ++video.show_count;
}

VideoMode video_mode_get() {
  VideoState& video = state();
  int available =
      video.backend == VideoBackend::terminal ? terminal_rows_available() : video.headless_terminal_rows;
  return {video.mode_rows, kVideoColumns, available >= 50 ? 400 : 350};
}

int video_colours() {
  return state().backend == VideoBackend::terminal ? terminal_colours() : state().headless_colours;
}

Result video_mode_set(int rows) {
  VideoState& video = state();
  int available =
      video.backend == VideoBackend::terminal ? terminal_rows_available() : video.headless_terminal_rows;
  if (rows < 1 || rows > kVideoMaxRows || (rows != 25 && rows > available)) {
    return ERROR_INVALID_PARAMETER;
  }
  video.mode_rows = rows;
  if (video.backend == VideoBackend::terminal) {
    terminal_set_screen_rows(rows);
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

void headless_reset(int terminal_rows) {
  video_close();
  VideoState& video = state();
  video.buffer.fill(Cell{});
  video.headless_display.fill(Cell{});
  video.mode_rows = 25;
  video.headless_terminal_rows = terminal_rows;
  video.headless_colours = 16;
  video.cursor_row = 0;
  video.cursor_column = 0;
  video.shape = CursorShape::normal;
  video.show_count = 0;
  video.beep_count = 0;
}

void headless_set_colours(int colours) {
  state().headless_colours = colours;
}

Cell headless_cell(int column, int row) {
  VideoState& video = state();
  if (column < 0 || column >= kVideoColumns || row < 0 || row >= kVideoMaxRows) {
    return Cell{};
  }
  std::lock_guard lock(video.headless_lock);
  return video.headless_display[static_cast<std::size_t>(row * kVideoColumns + column)];
}

std::uint8_t headless_attr(int column, int row) {
  return headless_cell(column, row).attr;
}

std::string headless_text(int column, int row, int width) {
  std::vector<Cell> cells;
  for (int i = 0; i < width; ++i) {
    cells.push_back(headless_cell(column + i, row));
  }
  std::string text;
  append_cells_display(text, cells.data(), width);
  return text;
}

std::string headless_row_text(int row) {
  return headless_text(0, row, kVideoColumns);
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
