// The copy progress window: source, destination, the bytes that remain and the progress bar, drawn
// at most about 30 times a second (across files too) and with its last state at the end of a copy.
#include <algorithm>
#include <chrono>

#include "fileops/copy.h"
#include "fileops/copy_display.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/colour_names.h"
#include "winlib/screen.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace fileops {
namespace {

constexpr std::uint64_t kBlock = 32768;
constexpr std::uint64_t kBlocksPerPage = 17;  // blocks before the bar starts again at column 2
constexpr std::uint64_t kCells = 33;          // two-character cells the bar row holds
constexpr int kBarColumns = 66;
constexpr auto kRedrawEvery = std::chrono::milliseconds(33);

winlib::Window* copy_window = nullptr;

// What the window shows or is about to show.
struct Shown {
  std::string source;
  std::string target;
  std::uint64_t size = 0;
  std::uint64_t copied = 0;
  bool pending = false;
  std::chrono::steady_clock::time_point next_draw{};
};
Shown shown;

std::string padded(std::string text, std::size_t chars) {
  auto length = static_cast<std::size_t>(platform::text_width(text));  // cells on screen
  if (length < chars) {
    text.append(chars - length, ' ');
  }
  return text;
}

void draw() {
  shown.pending = false;
  shown.next_draw = std::chrono::steady_clock::now() + kRedrawEvery;
  if (copy_window == nullptr) {
    return;
  }
  winlib::win_select(copy_window);
  std::uint64_t remaining = shown.size - std::min(shown.size, shown.copied);
  std::string row =
      "Source: " + padded(shown.source, 30) + "  " + padded(std::to_string(remaining), 12) + " Bytes";
  winlib::win_print(2, 1, row, 67, winlib::PRINT_PAD | winlib::PRINT_NO_WRAP);
  winlib::win_print(1, 2, " Dest  : " + shown.target, 68, winlib::PRINT_PAD | winlib::PRINT_NO_WRAP);
  std::string bar;
  for (char32_t ch : progress_bar(shown.size, shown.copied)) {
    platform::utf8_append(bar, ch);
  }
  winlib::win_print(2, 3, bar, kBarColumns, winlib::PRINT_PAD | winlib::PRINT_NO_WRAP);
}

void take(std::uint64_t copied) {
  shown.copied = copied;
  shown.pending = true;
  if (std::chrono::steady_clock::now() >= shown.next_draw) {
    draw();
  }
}

}  // namespace

std::u32string progress_bar(std::uint64_t size, std::uint64_t copied) {
  const char32_t empty = platform::cp437_to_unicode(0xB0);
  const char32_t filled = platform::cp437_to_unicode(0xB1);
  std::uint64_t blocks = (std::min(copied, size) + kBlock - 1) / kBlock;
  std::uint64_t pages = blocks / kBlocksPerPage;
  std::uint64_t remaining = size - std::min(size, pages * kBlocksPerPage * kBlock);
  std::uint64_t background = std::min(kCells, 2 * (remaining / kBlock + 1));
  std::uint64_t done = 2 * (blocks % kBlocksPerPage);
  std::u32string row;
  for (std::uint64_t cell = 0; cell < kCells; ++cell) {
    char32_t ch = cell < done ? filled : cell < background ? empty : U' ';
    row.append(2, ch);
  }
  return row;
}

void open_copy_window() {
  if (copy_window != nullptr) {
    winlib::win_select(copy_window);
    return;
  }
  std::uint8_t colour = winlib::colour_slots[winlib::COL_INFO_WINDOW];
  (void)winlib::win_open(&copy_window, 5, 10, 70, 5, colour, colour,
                         winlib::WIN_SINGLE | winlib::WIN_SHADOW | winlib::WIN_CLEAR, "");
  shown.next_draw = {};  // a new window shows its first file at once
}

void close_copy_window() {
  shown.pending = false;
  if (copy_window != nullptr) {
    winlib::win_close(copy_window);
    copy_window = nullptr;
  }
}

void CopyDisplay::begin(const std::string& source, const std::string& target, std::uint64_t size) {
  open_copy_window();
  shown.source = winlib::shown_name(source, 30);
  shown.target = winlib::shown_name(target, 55);
  shown.size = size;
  take(0);
}

void CopyDisplay::update(std::uint64_t copied) {
  take(copied);
}

void CopyDisplay::finish(std::uint64_t copied) {
  take(copied);
}

void flush_copy_display() {
  if (shown.pending) {
    draw();
  }
}

}  // namespace fileops
