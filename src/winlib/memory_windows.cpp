// The error window for allocation failures, the heap dump and the hexdump window.
#include "winlib/memory_windows.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/memory.h"
#include "winlib/message_calls.h"

namespace winlib {

// Stays null until error_window_prebuild succeeds; error_window_report takes null as the sign to
// write elsewhere.
Window* error_window = nullptr;

namespace {

constexpr int kErrorSlot = 6;
constexpr std::uint8_t kErrorFlags = WIN_SINGLE | WIN_SHADOW | WIN_CLEAR | WIN_KEEP_CURSOR;
// The leading newline moves the text from row 1 to column 1 of row 2, which is why the module
// follows on row 3.
constexpr char kErrorText[] = "\nMemory allocation error !, Program abort";
// The window is 60 wide; less two frame cells that is 58, and 57 from column 2 on.
constexpr int kErrorLine = 57;  // interior cells from column 2

constexpr std::uint8_t kHexAttr = 0x17;
constexpr std::uint8_t kHexFrameAttr = 0x0F;
constexpr std::uint8_t kHexFlags = WIN_SINGLE | WIN_SHADOW | WIN_FILL;
constexpr std::uint32_t kBytesPerRow = 16;

// Serves both to build the window and, once it exists, to bring the hidden one back into view.
void open_error_window() {
  std::uint8_t attr = colour_slots[kErrorSlot];
  (void)win_open(&error_window, 10, 13, 60, 8, attr, attr, kErrorFlags, " ERROR ");
}

// Takes a new snapshot, because the one heap_dump walks dates from before its prompts.
bool block_is_live(const void* address) {
  std::vector<HeapBlock> blocks = heap_blocks();
  return std::any_of(blocks.begin(), blocks.end(), [&](const HeapBlock& b) { return b.address == address; });
}

// One row of the hexdump: the address (or file offset), the bytes in hex, a bar and the bytes as
// characters.
std::string hex_row(std::uint64_t address, const unsigned char* bytes, std::uint32_t count) {
  // Sixteen hex digits, a space and the terminating zero need 18 bytes at most.
  char part[24];
  std::snprintf(part, sizeof part, "%08" PRIx64 " ", address);
  std::string row = part;
  for (std::uint32_t i = 0; i < kBytesPerRow; ++i) {
    if (i < count) {
      std::snprintf(part, sizeof part, "%02x ", bytes[i]);
      row += part;
    } else {
      // Three blanks stand for each missing byte, so the bar keeps its column: 5 bytes give 15
      // characters and 33 blanks, 48 in all.
      row += "   ";
    }
  }
  platform::utf8_append(row, platform::cp437_to_unicode(0xB3));
  row += ' ';
  for (std::uint32_t i = 0; i < count; ++i) {
    // Control codes become a dot, so a newline in the data cannot disturb the row; from 0x20 on,
    // each byte shows as its code page 437 character.
    platform::utf8_append(row, bytes[i] >= 0x20 ? platform::cp437_to_unicode(bytes[i]) : U'.');
  }
  return row;
}

}  // namespace

void error_window_prebuild() {
  // A repeated call keeps the existing window. The report is installed even when opening fails,
  // since it can do without the window.
  if (error_window == nullptr) {
    open_error_window();
    if (error_window != nullptr) {
      win_hide(error_window);
    }
  }
  (void)set_alloc_failure_reporter(error_window_report);
}

void error_window_report(const char* module, int line, std::size_t size) {
  char figures[64];
  // The text goes into a stack buffer, as the heap may have nothing left; the longest result, 43
  // characters with a 64-bit size, fits.
  std::snprintf(figures, sizeof figures, "Line %d Bytes %zu", line, size);
  if (error_window == nullptr) {
    // With no window at all the message goes to standard error and no key is awaited.
    if (current_window == nullptr) {
      std::fprintf(stderr, "%s\n%s\n%s\n", kErrorText, module, figures);
      return;
    }
    win_print(1, 1, kErrorText, current_window->width, PRINT_PLAIN);
    win_print(1, 3, module, current_window->width, PRINT_PLAIN);
    win_print(1, 4, figures, current_window->width, PRINT_PLAIN);
    (void)getkey();
    return;
  }
  open_error_window();
  // The newline in the text discards column 3 and restarts at column 1, so the width is one cell
  // more than for the lines below.
  win_print(3, 1, kErrorText, kErrorLine + 1, PRINT_PAD);
  win_print(2, 3, module, kErrorLine, PRINT_PAD);
  win_print(2, 4, figures, kErrorLine, PRINT_PAD);
  (void)getkey();
  // Hidden, not closed, so that the next failure finds it ready.
  win_hide(error_window);
}

KeyCode hexdump_window(const void* data, std::uint32_t count, std::string_view title) {
  // Keeps the low 32 bits so that the label fits its eight digits: 0x7f1234567890 is shown as
  // 34567890.
  auto address = reinterpret_cast<std::uintptr_t>(data) & 0xFFFFFFFFu;
  return hexdump_window(data, count, title, static_cast<std::uint64_t>(address));
}

KeyCode hexdump_window(const void* data, std::uint32_t count, std::string_view title,
                       std::uint64_t first_offset) {
  Window* win = nullptr;
  if (win_open(&win, 2, 2, screen_cols - 2, screen_rows - 2, kHexAttr, kHexFrameAttr, kHexFlags, title) !=
      0) {
    return 0;
  }
  win->place = [] { return WindowRect{2, 2, screen_cols - 2, screen_rows - 2}; };
  // The rows of the page shown, drawn again when the screen changes its size.
  auto page = std::make_shared<std::vector<std::string>>();
  // The lambda shares ownership of the page with the loop below, so it sees each row as it is
  // added. Both limits are needed: the page may be part full, and the window may have become
  // lower.
  win->redraw = [win, page] {
    for (int row = 1; row <= win->height - 2 && row <= static_cast<int>(page->size()); ++row) {
      win_field((*page)[static_cast<std::size_t>(row - 1)], 1, row, win->width - 3, FIELD_PAD);
    }
  };
  const auto* bytes = static_cast<const unsigned char*>(data);
  KeyCode result = 0;
  for (std::uint32_t offset = 0; offset < count; offset += kBytesPerRow) {
    // Asked only when another row is waiting, so data that exactly fills a page brings no page
    // prompt. At height 23 a page has 21 rows: 400 bytes make 25 rows, shown as 21 and 4. The
    // height is read again for each row, as it can change.
    if (static_cast<int>(page->size()) >= win->height - 2) {
      if (notify_bottom(1, "Press any key !") == platform::KC_ESC) {
        // Only an Esc given here is returned. The closing prompt still appears, and its key is
        // ignored.
        result = platform::KC_ESC;
        break;
      }
      win_clear();
      page->clear();
    }
    // The last row may be short: with 20 bytes the second row gets min(16, 20 - 16) = 4.
    page->push_back(hex_row(first_offset + offset, bytes + offset, std::min(kBytesPerRow, count - offset)));
    win_field(page->back(), 1, static_cast<int>(page->size()), win->width - 3, FIELD_PAD);
  }
  (void)notify_bottom(1, "Hexdump Ende");
  win_close(win);
  return result;
}

void heap_dump(std::string_view title) {
  Window* win = nullptr;
  win_list_open(&win, title);
  if (win == nullptr) {
    return;
  }
  int row = 1;
  // Walks one snapshot, so blocks made or returned during the prompts do not alter the list.
  for (const HeapBlock& block : heap_blocks()) {
    char line[200];
    std::snprintf(line, sizeof line, " USED block at %p of size %6zu Bytes  %s %d", block.address, block.size,
                  block.module != nullptr ? block.module : "", block.line);
    win_field(line, 1, row, win->width - 3, FIELD_PAD);
    KeyCode key = notify_bottom(1, " ^Dump Memory");
    if (key == platform::KC_ESC) {
      break;
    }
    // The block may have been returned meanwhile by another thread; only a live block is shown.
    if (key == 'd' && block_is_live(block.address)) {
      (void)hexdump_window(block.address, static_cast<std::uint32_t>(block.size), " Heapdump ");
    }
    // At height 23 the window is cleared when the row reaches 20, after 19 blocks. The key of that
    // page prompt is ignored; Esc ends the walk only at a block's own prompt.
    if (++row >= win->height - 3) {
      (void)notify_bottom(1, "Press any key !");
      win_clear();
      row = 1;
    }
  }
  (void)notify_bottom(1, "Heapdump Ende");
  win_list_close(&win);
}

}  // namespace winlib
