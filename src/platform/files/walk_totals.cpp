// The directory size's walk: workers share one stack of folders still to read, each reads a folder
// whole (the walk's own listing), counts and sizes what is not a folder and pushes its subfolders; the
// calling thread waits and asks whether to stop.
#include "platform/files/walk_totals.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/walk_listing.h"

namespace platform {
namespace {

// How often the calling thread asks `cancel` while the workers read.
constexpr std::chrono::milliseconds kAskEvery{25};

class TotalsWalk {
 public:
  explicit TotalsWalk(const TotalsOptions& options) : options_(options) {
    rules_.same_file_system = options.same_file_system;
    rules_.stopping = &stopping_;
  }

  // Reads everything below the open start folder with `workers` threads.
  void run(std::shared_ptr<Listing> start, int workers, const std::function<bool()>& cancel,
           WalkTotals& totals);

  ListingRules& rules() { return rules_; }

 private:
  // A folder read and counted, kept with its subfolders only until each has been taken (the ones
  // before `next`).
  struct Frame {
    std::shared_ptr<Listing> listing;
    std::size_t next = 0;
  };

  void work();
  // Counts the folder's entries that are not folders into `sum`.
  void tally(const Listing& folder, WalkTotals& sum) const;

  const TotalsOptions& options_;
  ListingRules rules_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable over_now_;
  std::shared_ptr<Listing> start_;  // the start folder until a worker takes it
  std::vector<Frame> frames_;       // newest last
  int busy_ = 0;                    // workers reading a folder
  bool over_ = false;               // everything read, or stopped
  WalkTotals sum_;
};

void TotalsWalk::tally(const Listing& folder, WalkTotals& sum) const {
  for (const ListedEntry& entry : folder.entries()) {
    if (stopping_.load(std::memory_order_relaxed)) {
      return;
    }
    if (entry.kind == WalkKind::directory) {
      continue;
    }
    if (options_.counts && !options_.counts(folder.name(entry))) {
      continue;
    }
    ++sum.entries;
    struct stat info {};
    if (::fstatat(folder.fd(), folder.c_name(entry), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      sum.bytes += static_cast<std::uint64_t>(info.st_size);
    }
  }
}

void TotalsWalk::work() {
  static const std::string no_host;  // listings without facts never use their host path
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [&] { return over_ || start_ != nullptr || !frames_.empty(); });
    if (over_) {
      return;
    }
    std::shared_ptr<Listing> folder = std::move(start_);
    std::shared_ptr<Listing> parent;
    const char* name = nullptr;
    if (folder == nullptr) {
      Frame& top = frames_.back();
      parent = top.listing;
      name = parent->c_name(parent->entries()[top.next++]);
      if (top.next == parent->entries().size()) {
        frames_.pop_back();
      }
    }
    ++busy_;
    lock.unlock();

    WalkTotals sum;
    if (folder == nullptr) {
      folder = std::make_shared<Listing>();
      if (!folder->open(parent->fd(), name, parent->device(), false, rules_)) {
        folder.reset();  // not to be entered: left out
      }
      parent.reset();
    }
    if (folder != nullptr) {
      folder->read(no_host, rules_);
      tally(*folder, sum);
      if (stopping_.load(std::memory_order_relaxed) || !folder->keep_only_folders()) {
        folder.reset();
      }
    }

    lock.lock();
    --busy_;
    sum_.entries += sum.entries;
    sum_.bytes += sum.bytes;
    if (folder != nullptr && !over_) {
      frames_.push_back(Frame{std::move(folder)});
      work_ready_.notify_all();
    } else if (busy_ == 0 && frames_.empty() && !over_) {
      over_ = true;
      work_ready_.notify_all();
      over_now_.notify_all();
    }
  }
}

void TotalsWalk::run(std::shared_ptr<Listing> start, int workers, const std::function<bool()>& cancel,
                     WalkTotals& totals) {
  start_ = std::move(start);
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (int i = 0; i < workers; ++i) {
    threads.emplace_back([this] { work(); });
  }
  bool stopped = false;
  {
    std::unique_lock lock(mutex_);
    while (!over_now_.wait_for(lock, kAskEvery, [&] { return over_; })) {
      lock.unlock();
      stopped = cancel();
      lock.lock();
      if (stopped) {
        over_ = true;
        stopping_.store(true);
        work_ready_.notify_all();
        break;
      }
    }
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::lock_guard lock(mutex_);
  totals.entries = sum_.entries;
  totals.bytes = sum_.bytes;
  totals.end = stopped ? WalkEnd::stopped : WalkEnd::completed;
}

}  // namespace

Result walk_totals(std::string_view start_os2, const TotalsOptions& options, WalkTotals& totals,
                   const std::function<bool()>& cancel) {
  totals = WalkTotals{};
  std::string full;
  Result result = full_path(start_os2, full);
  std::string host;
  if (result == NO_ERROR) {
    result = host_path(full, host);
  }
  if (result != NO_ERROR) {
    return result;
  }
  std::function<bool()> ask = cancel ? cancel : [] { return false; };
  if (ask()) {
    totals.end = WalkEnd::stopped;
    return NO_ERROR;
  }
  TotalsWalk walk(options);
  auto start = std::make_shared<Listing>();
  if (!start->open_start(host, full.size() <= 3, walk.rules())) {
    return NO_ERROR;  // a start that cannot be opened holds nothing that counts
  }
  walk.run(std::move(start), options.workers > 0 ? options.workers : walk_workers(), ask, totals);
  return NO_ERROR;
}

}  // namespace platform
