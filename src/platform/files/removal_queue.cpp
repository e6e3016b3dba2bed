// The removal queue: a pool of threads, one record per open folder (a duplicate of its descriptor for
// the removals in it, and how many of them are under way), and the outcomes in the order of the calls.
#include "platform/files/removal_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace platform {

// A folder whose contents are being removed.
struct RemovalQueue::Folder {
  explicit Folder(int folder_fd = -1, bool owned = false) : fd(folder_fd), owns_fd(owned) {}
  ~Folder() {
    if (owns_fd) {
      ::close(fd);
    }
  }
  // A copy would close the same descriptor twice, so tasks share one record through shared_ptr and
  // the last holder closes it.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int fd;        // the folder, for the removals in it (AT_FDCWD: names are full paths)
  bool owns_fd;  // a duplicate closed with the record
  int under_way = 0;
  bool left = false;  // its own removal waits in `own` until nothing in it is under way
  bool has_own = false;
  Task own;
};

// Both values are raised to at least 1: with no threads nothing queued would finish, and with a
// limit of 0 the wait in `remove` could never end.
RemovalQueue::RemovalQueue(int threads, std::size_t most_pending)
    : threads_(threads < 1 ? 1 : threads), most_pending_(most_pending < 1 ? 1 : most_pending) {}

RemovalQueue::~RemovalQueue() {
  {
    std::unique_lock lock(mutex_);
    // Folder removals parked in `own` count in `pending_` but are not in `ready_`, so an empty
    // `ready_` would not be enough to stop on.
    outcome_done_.wait(lock, [&] { return pending_ == 0; });
    stop_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& thread : pool_) {
    thread.join();
  }
}

int RemovalQueue::threads_for_removal() {
  return 8;
}

void RemovalQueue::note_start(const WalkEntry& entry) {
  if (start_os2_.empty()) {
    start_os2_ = std::string(entry.start_os2);
    // The separator is subtracted too: "/c/T/A/a1" with relative "A/a1" gives 9 - 4 - 1 = 4, the
    // length of "/c/T".
    start_length_ = entry.host_path.size() - entry.relative.size() - (entry.relative.empty() ? 0 : 1);
  }
}

void RemovalQueue::folder_entered(const WalkEntry& folder) {
  note_start(folder);
  // The record starts without a descriptor; `folder_of` makes the duplicate at the first removal
  // in the folder.
  open_.push_back(std::make_shared<Folder>());
}

std::shared_ptr<RemovalQueue::Folder> RemovalQueue::folder_of(const WalkEntry& entry) {
  if (entry.folder_fd == AT_FDCWD || open_.empty()) {
    return std::make_shared<Folder>(AT_FDCWD);
  }
  std::shared_ptr<Folder>& folder = open_.back();
  // `fd` is set before the first task with this record passes through the mutex and not changed
  // afterwards, so workers may read it without the lock.
  if (folder->fd < 0) {
    int copy = ::fcntl(entry.folder_fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
      // Without a descriptor to spare the removal names the full path.
      return std::make_shared<Folder>(AT_FDCWD);
    }
    folder->fd = copy;
    folder->owns_fd = true;
  }
  return folder;
}

RemovalQueue::Task RemovalQueue::task_for(const WalkEntry& entry) {
  note_start(entry);
  Task task;
  task.kind = entry.kind;
  task.host_path = std::string(entry.host_path);
  task.in = folder_of(entry);
  // For "/c/T/A/a1" and name "a1" this is 9 - 2 = 7, so the worker passes just "a1" relative to
  // the folder; with AT_FDCWD it passes the whole path.
  task.name_start = task.in->fd == AT_FDCWD ? 0 : task.host_path.size() - entry.name.size();
  return task;
}

std::uint64_t RemovalQueue::add_outcome(const Task& task) {
  Outcome outcome;
  outcome.kind = task.kind;
  outcomes_.push_back(std::move(outcome));
  done_.push_back(false);
  return first_outcome_ + outcomes_.size() - 1;
}

void RemovalQueue::remove(const WalkEntry& entry) {
  Task task = task_for(entry);
  std::unique_lock lock(mutex_);
  // Room appears when `finish` lowers `pending_`, so this wait does not depend on the caller
  // calling `take`.
  outcome_done_.wait(lock, [&] { return pending_ < most_pending_; });
  task.sequence = add_outcome(task);
  ++pending_;
  ++task.in->under_way;
  queue_task(std::move(task));
}

void RemovalQueue::folder_left(const WalkEntry& folder, bool remove_it) {
  if (open_.empty()) {
    return;
  }
  // The record comes off the stack before `task_for` runs, so the folder's own removal is filed
  // under its parent, now the innermost open folder.
  std::shared_ptr<Folder> inside = std::move(open_.back());
  open_.pop_back();
  if (!remove_it) {
    return;  // the record goes with the last removal in it
  }
  Task task = task_for(folder);
  std::unique_lock lock(mutex_);
  task.sequence = add_outcome(task);
  ++pending_;
  // The parent's count rises even if this removal is only parked below, which holds the parent's
  // own removal back as well.
  ++task.in->under_way;
  // Checked under the lock, so the last removal inside either has finished already or will find
  // the parked task in `finish`.
  if (inside->under_way == 0) {
    queue_task(std::move(task));
  } else {
    inside->left = true;
    inside->has_own = true;
    inside->own = std::move(task);
  }
}

void RemovalQueue::refused(const WalkEntry& entry, Result result) {
  std::lock_guard lock(mutex_);
  Outcome outcome;
  outcome.kind = entry.kind;
  outcome.result = result;
  outcome.os2_path = entry.os2_path();
  outcomes_.push_back(std::move(outcome));
  // Every outcome needs its flag in `done_`, since both deques share one index; this one is
  // complete at once.
  done_.push_back(true);
}

void RemovalQueue::queue_task(Task task) {
  ready_.push_back(std::move(task));
  // The threads start with the first task; they block on the mutex until the caller releases it.
  if (pool_.empty()) {
    for (int i = 0; i < threads_; ++i) {
      pool_.emplace_back([this] { work(); });
    }
  }
  work_ready_.notify_one();
}

void RemovalQueue::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [&] { return stop_ || !ready_.empty(); });
    // An empty queue after the wait means `stop_` is set; tasks still queued are run first.
    if (ready_.empty()) {
      return;
    }
    Task task = std::move(ready_.front());
    ready_.pop_front();
    // The file system call runs without the lock, so removals can overlap.
    lock.unlock();
    WalkEntry entry;
    entry.kind = task.kind;
    entry.host_path = task.host_path;
    entry.folder_fd = task.in->fd;
    entry.at_name = task.host_path.c_str() + task.name_start;
    Result result = walk_remove(entry);
    lock.lock();
    finish(task, result);
  }
}

void RemovalQueue::finish(Task& task, Result result) {
  // `take` drops only completed outcomes from the front, so a pending one is still there: sequence
  // 12 with `first_outcome_` 10 is index 2.
  std::size_t index = static_cast<std::size_t>(task.sequence - first_outcome_);
  Outcome& outcome = outcomes_[index];
  outcome.result = result;
  if (result != NO_ERROR) {
    outcome.host_path = std::move(task.host_path);
  } else if (task.kind == WalkKind::directory) {
    ++folders_removed_;
  }
  done_[index] = true;
  --pending_;
  Folder& in = *task.in;
  // The last removal in a folder releases the folder's own, whatever the results were; a folder
  // that is not empty then fails by itself.
  if (--in.under_way == 0 && in.has_own) {
    in.has_own = false;
    queue_task(std::move(in.own));
  }
  task.in.reset();
  outcome_done_.notify_all();
}

std::vector<RemovalQueue::Outcome> RemovalQueue::take(bool all) {
  std::vector<Outcome> taken;
  {
    std::unique_lock lock(mutex_);
    if (all) {
      outcome_done_.wait(lock, [&] { return pending_ == 0; });
    }
    // Stops at the first unfinished outcome to keep the order: flags true, true, false, true yield
    // two.
    while (!done_.empty() && done_.front()) {
      taken.push_back(std::move(outcomes_.front()));
      outcomes_.pop_front();
      done_.pop_front();
      ++first_outcome_;
    }
  }
  // Paths are spelled after the lock is released, so workers are not held up.
  for (Outcome& outcome : taken) {
    if (outcome.result != NO_ERROR && outcome.os2_path.empty() && !outcome.host_path.empty()) {
      WalkEntry entry;
      entry.host_path = outcome.host_path;
      std::string_view host(outcome.host_path);
      // Skips the start and its separator: with length 4, "/c/T/A/a1" leaves "A/a1", and the start
      // folder itself leaves nothing.
      entry.relative = host.size() > start_length_ ? host.substr(start_length_ + 1) : std::string_view();
      entry.start_os2 = start_os2_;
      outcome.os2_path = entry.os2_path();
    }
  }
  return taken;
}

int RemovalQueue::folders_removed() const {
  std::lock_guard lock(mutex_);
  return folders_removed_;
}

}  // namespace platform
