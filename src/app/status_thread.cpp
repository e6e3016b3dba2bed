// The status thread: the top row's figures, the hourly beep and the darkener.
#include "app/status_thread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

#include "exec/command_state.h"
#include "platform/files/file_io.h"
#include "platform/files/file_ops.h"
#include "platform/system/signals.h"
#include "platform/system/system_info.h"
#include "winlib/keyboard.h"
#include "winlib/screen.h"
#include "winlib/screen_resize.h"
#include "winlib/window.h"

namespace app {

std::atomic<bool> status_stop{false};

namespace {

constexpr int kStatusWidth = 37;  // the status field fills the top row's last 37 cells
constexpr int kLineLimit = 300;   // characters read from CONFIG.SYS at a time

std::string swap_file_path;  // written before the thread starts, read by it only
std::thread status_worker;
std::mutex sleep_lock;
std::condition_variable sleep_wake;
std::mutex text_lock;
std::string last_text;  // the field as last written, for a screen laid out anew

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return result;
}

std::string config_sys_path() {
  const char* comspec = std::getenv("COMSPEC");
  char drive = comspec != nullptr && comspec[0] != '\0' ? comspec[0] : 'C';
  return std::string(1, drive) + ":\\CONFIG.SYS";
}

void read_swap_path() {
  swap_file_path.clear();
  platform::Stream config;
  if (platform::open_stream(config_sys_path(), "r", platform::Share::deny_none, config) !=
      platform::NO_ERROR) {
    return;
  }
  char line[kLineLimit + 1];
  while (std::fgets(line, sizeof line, config.get()) != nullptr) {
    std::string found = swap_file_from_config_line(line);
    if (!found.empty()) {
      swap_file_path = found;
    }
  }
}

std::uint64_t swap_file_size() {
  std::uint64_t size = 0;
  if (swap_file_path.empty() || platform::file_size(swap_file_path, size) != platform::NO_ERROR) {
    return 0;
  }
  return size;
}

void write_status(const std::string& text) {
  // A text longer than the field (a figure of more than 8 digits) starts earlier so the time stays.
  int length = std::max(static_cast<int>(text.size()), kStatusWidth);
  int column = std::max(1, winlib::screen_cols + 1 - length);
  int width = winlib::screen_cols + 1 - column;
  winlib::win_field(text, column, 0, width - 1,
                    winlib::FIELD_PAD | winlib::FIELD_ABSOLUTE | winlib::FIELD_CHARS_ONLY);
  std::lock_guard lock(text_lock);
  last_text = text;
}

// A screen laid out anew gets the field back at once (the screen lock is held by the layout).
void status_after_resize() {
  std::string text;
  {
    std::lock_guard lock(text_lock);
    text = last_text;
  }
  if (!text.empty() && !winlib::screen_dark.load() && !exec::command_running.load()) {
    write_status(text);
  }
}

void status_loop() {
  platform::block_async_signals();
  platform::lower_thread_priority(20);  // below the main thread, which does all interactive work
  while (!status_stop.load()) {
    status_pass(status_time_now());
    std::unique_lock lock(sleep_lock);
    sleep_wake.wait_for(lock, std::chrono::milliseconds(900), [] { return status_stop.load(); });
  }
}

}  // namespace

std::string swap_file_from_config_line(std::string_view line) {
  std::string text = upper(line);
  std::size_t key = text.find("SWAPPATH");
  std::size_t equals = text.find('=');
  if (key == std::string::npos || equals == std::string::npos) {
    return {};
  }
  std::size_t start = text.find_first_not_of(' ', equals + 1);
  if (start == std::string::npos) {
    return {};
  }
  std::size_t end = text.find_first_of(" \r\n", start);
  std::string folder = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (folder.empty()) {
    return {};
  }
  return folder + "\\SWAPPER.DAT";
}

std::string format_status(std::uint64_t swap_size, std::uint64_t free_memory, const StatusTime& now) {
  char text[96];
  std::snprintf(text, sizeof text, "%8llu %8llu %02d.%02d.%4d %02d:%02d:%02d",
                static_cast<unsigned long long>(swap_size), static_cast<unsigned long long>(free_memory),
                now.day, now.month, now.year, now.hours, now.minutes, now.seconds);
  return text;
}

void status_prepare() {
  winlib::tick_count.store(0);
  winlib::last_activity.store(0);
  read_swap_path();
}

void status_pass(const StatusTime& now) {
  std::uint64_t free_memory = platform::free_memory();
  std::uint32_t tick = winlib::tick_count.fetch_add(1) + 1;
  std::uint64_t swap_size = swap_file_size();
  if (now.minutes == 0 && now.seconds == 0) {
    winlib::beep(3000, 55);
  }
  std::string text = format_status(swap_size, free_memory, now);
  if (status_stop.load()) {
    return;
  }
  std::lock_guard screen(winlib::screen_lock());  // not while the screen is laid out anew
  bool dark = winlib::screen_dark.load();
  bool running = exec::command_running.load();
  int delay = winlib::dark_delay.load();
  // A delay of 0 (no dark-screen time set) never darkens.
  auto since = static_cast<std::int32_t>(tick - static_cast<std::uint32_t>(delay));
  if (!dark && delay > 0 && since > winlib::last_activity.load()) {
    if (!running) {
      winlib::scr_dark_begin();
    }
  } else if (!dark && !running) {
    write_status(text);
  }
  if (winlib::screen_dark.load()) {
    winlib::scr_dark_step();
  }
}

StatusTime status_time_now() {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  if (const std::tm* converted = std::localtime(&seconds)) {  // only this thread converts times
    local = *converted;
  }
  return StatusTime{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                    local.tm_hour, local.tm_min,     local.tm_sec};
}

void status_thread_start() {
  status_stop.store(false);
  status_prepare();
  winlib::scr_add_resize_listener(status_after_resize);
  status_worker = std::thread(status_loop);
}

void status_thread_stop() {
  {
    std::lock_guard lock(sleep_lock);
    status_stop.store(true);
  }
  sleep_wake.notify_all();
  if (status_worker.joinable()) {
    status_worker.join();
  }
  winlib::scr_remove_resize_listener(status_after_resize);
}

}  // namespace app
