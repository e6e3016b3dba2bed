// A pseudo-terminal for benchmarks (80 x 25 unless asked): a thread reads its master side as fast as
// output comes (a terminal that shows everything at once) and counts the bytes.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace bench {

class BenchPty {
 public:
  explicit BenchPty(int columns = 80, int rows = 25) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      std::abort();
    }
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    resize(columns, rows);
    reader_ = std::thread([this] {
      char buffer[65536];
      while (true) {
        ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) {
          return;
        }
        bytes_ += got;
        last_read_ = std::chrono::steady_clock::now().time_since_epoch().count();
        std::lock_guard lock(tail_mutex_);
        tail_.append(buffer, static_cast<std::size_t>(got));
        if (tail_.size() > kTail) {
          tail_.erase(0, tail_.size() - kTail);
        }
      }
    });
  }
  BenchPty(const BenchPty&) = delete;
  BenchPty& operator=(const BenchPty&) = delete;
  ~BenchPty() {
    ::close(slave_);
    ::close(master_);
    reader_.join();
  }

  int slave() const { return slave_; }

  // True when the last output written holds `text`.
  bool shows(std::string_view text) {
    std::lock_guard lock(tail_mutex_);
    return tail_.find(text) != std::string::npos;
  }

  // The terminal's new size, as a window manager sets it (no process group gets SIGWINCH from it).
  void resize(int columns, int rows) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(slave_, TIOCSWINSZ, &size);
  }

  // Waits until the reader has taken everything written so far, then returns the total.
  long settled_bytes() {
    auto quiet = std::chrono::milliseconds(30).count() * 1'000'000;
    while (std::chrono::steady_clock::now().time_since_epoch().count() - last_read_ < quiet) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return bytes_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::thread reader_;
  std::atomic<long> bytes_{0};
  std::atomic<long> last_read_{0};
  static constexpr std::size_t kTail = 64 * 1024;
  std::mutex tail_mutex_;
  std::string tail_;  // the last kTail bytes of output
};

}  // namespace bench
