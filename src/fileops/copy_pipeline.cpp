// The parallel copies of a copy with subdirectories: a queue of copies in walk order, worker threads
// that write each into an unnamed file, and commits on the calling thread in queue order.
#include "fileops/copy_pipeline.h"

#include <algorithm>
#include <chrono>

#include "fileops/copy.h"
#include "fileops/copy_display.h"
#include "fileops/copy_internal.h"
#include "platform/system/system_info.h"

namespace fileops {
namespace {

// Copies queued ahead of the commits: a deep queue keeps the workers busy while a commit waits for the
// file system. Each holds up to two open files, so the queue stays well inside the open-file limit.
constexpr std::size_t kJobsPerWorker = 64;
constexpr std::uint64_t kFilesKeptFree = 64;

std::size_t queue_depth(int workers) {
  std::size_t wanted = kJobsPerWorker * static_cast<std::size_t>(std::max(1, workers));
  std::uint64_t limit = platform::open_file_limit();
  std::uint64_t room = limit > 2 * kFilesKeptFree ? (limit - kFilesKeptFree) / 2 : 1;
  return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, room));
}
constexpr auto kLookEvery = std::chrono::milliseconds(33);  // progress and Esc while a copy runs

// Idle workers are woken once this many copies wait to be started (or for one large copy, or when a
// commit would wait): one wake-up for a run of small files instead of one for each.
constexpr std::size_t kWakeBatch = 16;
constexpr std::uint64_t kLargeCopy = 1U << 20;

}  // namespace

struct CopyPipeline::Job {
  std::string source;
  std::string target;
  std::uint64_t size = 0;
  std::atomic<std::uint64_t> copied{0};
  bool done = false;
  platform::Result result = platform::NO_ERROR;
  platform::CopyStage stage = platform::CopyStage::none;
  platform::StagedCopy staged;
};

CopyPipeline::CopyPipeline(int workers, winlib::CancelCheck& cancel)
    : cancel_(cancel), depth_(queue_depth(workers)) {
  for (int i = 0; i < std::max(1, workers); ++i) {
    threads_.emplace_back([this] { work(); });
  }
}

CopyPipeline::~CopyPipeline() {
  stopping_.store(true);
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  job_ready_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
  jobs_.clear();  // unnamed copies not committed vanish with their descriptors
}

void CopyPipeline::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    job_ready_.wait(lock, [&] { return closing_ || next_start_ < jobs_.size(); });
    if (closing_) {
      return;
    }
    std::shared_ptr<Job> job = jobs_[next_start_++];
    lock.unlock();
    platform::CopyStage stage = platform::CopyStage::none;
    platform::StagedCopy staged;
    platform::Result result = platform::NO_ERROR;
    if (!stopping_.load()) {
      result = platform::stage_copy(
          job->source, job->target,
          [&](std::uint64_t copied) {
            job->copied.store(copied, std::memory_order_relaxed);
            return !stopping_.load(std::memory_order_relaxed);
          },
          stage, staged);
    } else {
      stage = platform::CopyStage::cancelled;
    }
    lock.lock();
    job->result = result;
    job->stage = stage;
    job->staged = std::move(staged);
    job->done = true;
    job_done_.notify_all();
  }
}

bool CopyPipeline::add(const std::string& source, const std::string& target, std::uint64_t size) {
  if (result_ != COPY_OK) {
    return false;
  }
  bool wake = false;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (jobs_.size() < depth_) {
        auto job = std::make_shared<Job>();
        job->source = source;
        job->target = target;
        job->size = size;
        jobs_.push_back(std::move(job));
        ++added_;
        wake = jobs_.size() - next_start_ >= kWakeBatch || size >= kLargeCopy;
        break;
      }
    }
    if (!commit_oldest()) {
      return false;
    }
  }
  if (wake) {
    job_ready_.notify_all();
  }
  return true;
}

bool CopyPipeline::drain() {
  while (result_ == COPY_OK) {
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) {
        return true;
      }
    }
    if (!commit_oldest()) {
      return false;
    }
  }
  return false;
}

void CopyPipeline::stop(int result) {
  result_ = result;
  stopping_.store(true);
  std::unique_lock lock(mutex_);
  // Copies still running notice the stop at their next piece; every copy after the failed one is
  // dropped unnamed, so none of them ever shows.
  job_done_.wait(lock, [&] {
    return std::all_of(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(next_start_),
                       [](const std::shared_ptr<Job>& job) { return job->done; });
  });
  jobs_.clear();
  next_start_ = 0;
}

bool CopyPipeline::commit_oldest() {
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    job = jobs_.front();
  }
  CopyDisplay display;
  display.begin(job->source, job->target, job->size);
  {
    std::unique_lock lock(mutex_);
    if (!job->done && next_start_ < jobs_.size()) {
      job_ready_.notify_all();  // copies held back for a run: this one is wanted now
    }
    while (!job->done) {
      if (job_done_.wait_for(lock, kLookEvery, [&] { return job->done; })) {
        break;
      }
      lock.unlock();
      display.update(job->copied.load(std::memory_order_relaxed));
      bool cancelled = cancel_.requested();
      lock.lock();
      if (cancelled) {
        lock.unlock();
        stop(COPY_CANCELLED);
        return false;
      }
    }
  }
  platform::CopyStage stage = job->stage;
  platform::Result result = job->result;
  if (result == platform::ERROR_NOT_SUPPORTED && stage == platform::CopyStage::none) {
    // No unnamed files on this file system: the copy is made here, through a temporary name.
    result = platform::copy_file_data(
        job->source, job->target,
        [&](std::uint64_t copied) {
          display.update(copied);
          return !cancel_.requested();
        },
        stage, platform::CopyWrite::through_temporary, true);
  } else if (result == platform::NO_ERROR && stage == platform::CopyStage::none) {
    result = job->staged.commit(stage);
  }
  if (stage != platform::CopyStage::none) {
    forget_free_space();
    int failure = report_copy_failure(result, stage, job->source, job->target, job->copied.load());
    stop(failure);
    return false;
  }
  display.finish(job->size);
  {
    std::lock_guard lock(mutex_);
    jobs_.pop_front();
    --next_start_;
  }
  ++committed_;
  return true;
}

}  // namespace fileops
