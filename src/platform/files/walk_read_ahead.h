// The read-ahead of a walk: worker threads that read the folders the walk will enter next (internal to
// platform). Each folder the walk enters queues its subfolders as one batch; workers take the items of
// the newest batch first, in order, which is the order a depth-first walk needs them in. At most
// `workers` folders are held read (or being read) at any time; a listing read for an older batch gives
// its place up to a newer batch's folder. The walk takes each listing when it reaches the folder, or
// reads it itself when no worker has started on it yet.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/walk_listing.h"

namespace platform {

class ReadAhead {
 public:
  struct Batch;

  // `rules` must outlive the read-ahead; its `stopping` flag is the one stop() sets.
  ReadAhead(int workers, ListingRules& rules);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Queues the folders `items` (entry indexes of `parent`, in walk order) for reading. `parent_host`
  // is the parent's host path. The parent stays open as long as the batch needs it.
  [[nodiscard]] std::shared_ptr<Batch> queue(const std::shared_ptr<Listing>& parent,
                                             const std::string& parent_host,
                                             const std::vector<std::uint32_t>& items);
  // The listing of the batch's item number `item` (opened and read, or refused), waiting while a
  // worker reads it; null when no worker has started on it (the caller then reads it itself).
  [[nodiscard]] std::shared_ptr<Listing> take(Batch& batch, std::size_t item);
  // The walk has left the batch's folder: what was not taken is dropped.
  void finish(Batch& batch);
  // Ends all reading as soon as possible (the walk stops).
  void stop();

 private:
  void work();
  // The next item no one has started, newest batch first (`newest` is its batch's place in
  // `batches_`); false when there is none. The item is not claimed.
  bool next_item(std::shared_ptr<Batch>& batch, std::size_t& item, std::size_t& newest);
  // Takes back the place of a read listing of a batch older than `batches_[newer]`, the one latest in
  // walk order; the listing is returned to be closed outside the lock, null when there is none.
  std::shared_ptr<Listing> give_up_older(std::size_t newer);

  ListingRules& rules_;
  std::atomic<bool> stopping_{false};
  int workers_;
  int held_ = 0;  // listings being read or read and not yet taken
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable item_done_;
  std::vector<std::shared_ptr<Batch>> batches_;  // oldest first
  std::vector<std::thread> threads_;
};

}  // namespace platform
