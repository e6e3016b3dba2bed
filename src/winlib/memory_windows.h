// The visible half of the allocation diagnostics: the pre-built out-of-memory window, the heap dump
// (Shift-F9) and the hexdump window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "winlib/keyboard.h"
#include "winlib/window.h"

namespace winlib {

// The out-of-memory window; built hidden at library start-up, so showing it needs no new window.
extern Window* error_window;

// Builds and hides the error window and makes it the allocation failure report. Meant for
// ScreenStartHooks::error_window_prebuild (the start-up runs it while drawing is redirected).
void error_window_prebuild();

// Shows an allocation failure: the error window with the module, line and size, until a key.
// Without the pre-built window the message goes into the current window.
void error_window_report(const char* module, int line, std::size_t size);

inline constexpr std::string_view kHeapDumpTitle = " Dump allocated Memory Blocks ";

// Lists the live blocks one by one in the large list window; 'd' shows a block in the hexdump window,
// Esc ends the walk.
void heap_dump(std::string_view title = kHeapDumpTitle);

// Shows `count` bytes from `data`, 16 to a row, page by page. Returns Esc when the user stopped with
// it, else 0.
KeyCode hexdump_window(const void* data, std::uint32_t count, std::string_view title);
// The same with the rows labelled by their offset from `first_offset` (where the bytes stand in a
// file) instead of their address.
KeyCode hexdump_window(const void* data, std::uint32_t count, std::string_view title,
                       std::uint64_t first_offset);

}  // namespace winlib
