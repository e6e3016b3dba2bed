// The status thread: free memory, swap-file size, date and time in the top row, the hourly beep and
// the screen darkener. Tests drive its passes themselves with a time of their choosing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

extern std::atomic<bool> status_stop;  // tells the status thread to end

// The local date and time as one pass of the status thread reads it.
struct StatusTime {
  int day = 1;
  int month = 1;
  int year = 1980;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// The swap file named by one CONFIG.SYS line ("SWAPPATH=C:\OS2\SYSTEM 2048" gives
// "C:\OS2\SYSTEM\SWAPPER.DAT"), or empty when the line does not set it. Case does not matter.
[[nodiscard]] std::string swap_file_from_config_line(std::string_view line);

// The status text: "%8lu %8lu %02d.%02d.%4d %02d:%02d:%02d" with swap-file size, free memory, date
// and time. Figures wider than 8 digits grow.
[[nodiscard]] std::string format_status(std::uint64_t swap_size, std::uint64_t free_memory,
                                        const StatusTime& now);

// Reads CONFIG.SYS (on the boot drive named by COMSPEC, else C:) for the swap file and clears the tick
// count and the last key time. Done once before the passes start.
void status_prepare();

// One pass: counts a tick, beeps at a full hour, darkens the screen after the delay without a key or
// writes the status text into the top row, and steps the darkened screen. Draws nothing once
// `status_stop` is set.
void status_pass(const StatusTime& now);

// The local time now.
[[nodiscard]] StatusTime status_time_now();

// Starts the thread (a pass about every 0.9 s, below the main thread's priority) and stops it: after
// status_thread_stop returns it never draws again.
void status_thread_start();
void status_thread_stop();

}  // namespace app
