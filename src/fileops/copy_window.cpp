// The copy progress window: source, destination, the bytes that remain and the progress bar, drawn
// at most about 30 times a second and exactly at the end of each file.
#include <algorithm>

#include "fileops/copy.h"
#include "fileops/copy_display.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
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

std::string padded(std::string text, std::size_t chars) {
  std::size_t length = platform::utf8_length(text);
  if (length < chars) {
    text.append(chars - length, ' ');
  }
  return text;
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
}

void close_copy_window() {
  if (copy_window != nullptr) {
    winlib::win_close(copy_window);
    copy_window = nullptr;
  }
}

void CopyDisplay::begin(const std::string& source, const std::string& target, std::uint64_t size) {
  source_ = winlib::shown_name(source, 30);
  target_ = winlib::shown_name(target, 55);
  size_ = size;
  next_draw_ = {};
  open_copy_window();
  draw(0);
}

void CopyDisplay::update(std::uint64_t copied) {
  auto now = std::chrono::steady_clock::now();
  if (now < next_draw_) {
    return;
  }
  draw(copied);
  next_draw_ = std::chrono::steady_clock::now() + kRedrawEvery;
}

void CopyDisplay::finish(std::uint64_t copied) {
  draw(copied);
}

void CopyDisplay::draw(std::uint64_t copied) {
  if (copy_window == nullptr) {
    return;
  }
  winlib::win_select(copy_window);
  std::uint64_t remaining = size_ - std::min(size_, copied);
  std::string row =
      "Source: " + padded(source_, 30) + "  " + padded(std::to_string(remaining), 12) + " Bytes";
  winlib::win_print(2, 1, row, 67, winlib::PRINT_PAD | winlib::PRINT_NO_WRAP);
  winlib::win_print(1, 2, " Dest  : " + target_, 68, winlib::PRINT_PAD | winlib::PRINT_NO_WRAP);
  std::string bar;
  for (char32_t ch : progress_bar(size_, copied)) {
    platform::utf8_append(bar, ch);
  }
  winlib::win_print(2, 3, bar, kBarColumns, winlib::PRINT_PAD | winlib::PRINT_NO_WRAP);
}

}  // namespace fileops
