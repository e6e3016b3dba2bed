// The parallel part of a copy with subdirectories (internal to the file operations): files whose
// targets do not exist yet are copied by worker threads into unnamed files, and each becomes visible
// under its name on the calling thread, strictly in the order the files were queued. The progress
// window, the messages and the cancel question belong to the calling thread alone; a failure or a
// cancel drops every copy queued after it, so the disk afterwards holds exactly what a copy of one
// file after the other would have left.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fileops/copy.h"
#include "platform/files/file_copy.h"
#include "winlib/cancel_check.h"

namespace fileops {

class CopyPipeline {
 public:
  CopyPipeline(int workers, winlib::CancelCheck& cancel);
  ~CopyPipeline();
  CopyPipeline(const CopyPipeline&) = delete;
  CopyPipeline& operator=(const CopyPipeline&) = delete;

  // Queues the copy of `source` to `target` (absolute OS/2 paths; the target does not exist and its
  // checks are done). Commits earlier copies while the queue is full. False once the pipeline has
  // stopped (a failure or a cancel): `result()` says why.
  [[nodiscard]] bool add(const std::string& source, const std::string& target, std::uint64_t size);
  // Commits everything queued, in order. False when the pipeline has stopped.
  [[nodiscard]] bool drain();
  // Drops every copy not yet visible (the user cancelled between two files).
  void cancel() { stop(COPY_CANCELLED); }
  // The COPY_* result that stopped the pipeline (COPY_OK while it runs).
  [[nodiscard]] int result() const { return result_; }
  // Copies queued but not yet visible (for the folders made ahead of them).
  [[nodiscard]] std::uint64_t queued() const { return added_; }
  [[nodiscard]] std::uint64_t committed() const { return committed_; }

 private:
  struct Job;
  void work();
  // Waits for the oldest copy and makes it visible; false when it failed or the user cancelled.
  bool commit_oldest();
  void stop(int result);

  winlib::CancelCheck& cancel_;
  std::size_t depth_;
  std::mutex mutex_;
  std::condition_variable job_ready_;
  std::condition_variable job_done_;
  std::deque<std::shared_ptr<Job>> jobs_;  // oldest first: started, finished or waiting
  std::size_t next_start_ = 0;             // index in jobs_ of the first job no worker has taken
  std::atomic<bool> stopping_{false};
  bool closing_ = false;
  int result_ = 0;
  std::uint64_t added_ = 0;
  std::uint64_t committed_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace fileops
