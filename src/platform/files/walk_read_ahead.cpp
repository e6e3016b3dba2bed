// The read-ahead of a walk: a few worker threads, a stack of batches of folders to read, and a bound on
// the listings held.
#include "platform/files/walk_read_ahead.h"

#include <algorithm>

namespace platform {

// The state of one queued folder.
enum class ItemState : std::uint8_t {
  waiting,  // no one has started on it
  reading,  // a worker reads it
  read,     // read, waiting for the walk
  gone,     // taken by the walk, or dropped
};

struct ReadAhead::Batch {
  struct Item {
    const char* name = "";
    ItemState state = ItemState::waiting;
    std::shared_ptr<Listing> listing;
  };
  std::shared_ptr<Listing> parent;
  std::string parent_host;
  std::vector<Item> items;
  std::size_t next = 0;  // items before this one have been started or taken
  bool finished = false;
};

ReadAhead::ReadAhead(int workers, ListingRules& rules) : rules_(rules), workers_(std::max(1, workers)) {
  rules_.stopping = &stopping_;
}

ReadAhead::~ReadAhead() {
  stop();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

void ReadAhead::stop() {
  stopping_.store(true);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_ready_.notify_all();
  item_done_.notify_all();
}

std::shared_ptr<ReadAhead::Batch> ReadAhead::queue(const std::shared_ptr<Listing>& parent,
                                                   const std::string& parent_host,
                                                   const std::vector<std::uint32_t>& items) {
  auto batch = std::make_shared<Batch>();
  batch->parent = parent;
  batch->parent_host = parent_host;
  batch->items.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    batch->items[i].name = parent->c_name(parent->entries()[items[i]]);
  }
  {
    std::lock_guard lock(mutex_);
    batches_.push_back(batch);
    if (threads_.empty()) {
      for (int i = 0; i < workers_; ++i) {
        threads_.emplace_back([this] { work(); });
      }
    }
  }
  work_ready_.notify_all();
  return batch;
}

bool ReadAhead::next_item(std::shared_ptr<Batch>& batch, std::size_t& item, std::size_t& newest) {
  for (std::size_t b = batches_.size(); b-- > 0;) {
    Batch& candidate = *batches_[b];
    while (candidate.next < candidate.items.size() &&
           candidate.items[candidate.next].state != ItemState::waiting) {
      ++candidate.next;
    }
    if (candidate.next < candidate.items.size()) {
      batch = batches_[b];
      item = candidate.next;
      newest = b;
      return true;
    }
  }
  return false;
}

std::shared_ptr<Listing> ReadAhead::give_up_older(std::size_t newer) {
  for (std::size_t b = 0; b < newer; ++b) {
    Batch& older = *batches_[b];
    for (std::size_t i = older.items.size(); i-- > 0;) {
      Batch::Item& entry = older.items[i];
      if (entry.state == ItemState::read) {
        entry.state = ItemState::waiting;
        older.next = std::min(older.next, i);
        return std::move(entry.listing);
      }
    }
  }
  return nullptr;
}

void ReadAhead::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    std::shared_ptr<Batch> batch;
    std::size_t item = 0;
    std::shared_ptr<Listing> given_up;
    // A free place is taken; when every place is held, a listing read for an older batch gives its
    // place up to an item of a newer one, which the depth-first walk needs first. The older folder
    // goes back to waiting and is read again when its turn comes.
    work_ready_.wait(lock, [&] {
      std::size_t newest = 0;
      if (stop_ || !next_item(batch, item, newest)) {
        return stop_;
      }
      if (held_ < workers_) {
        ++held_;
        return true;
      }
      given_up = give_up_older(newest);
      return given_up != nullptr;
    });
    if (stop_) {
      return;
    }
    batch->next = item + 1;
    Batch::Item& entry = batch->items[item];
    entry.state = ItemState::reading;
    const char* name = entry.name;
    lock.unlock();
    given_up.reset();
    auto listing = std::make_shared<Listing>();
    if (listing->open(batch->parent->fd(), name, batch->parent->device(), false, rules_)) {
      std::string host = batch->parent_host;
      if (host.empty() || host.back() != '/') {
        host += '/';
      }
      listing->read(host + name, rules_);
    }
    lock.lock();
    if (batch->finished) {
      entry.state = ItemState::gone;
      --held_;
      work_ready_.notify_one();
    } else {
      entry.listing = std::move(listing);
      entry.state = ItemState::read;
    }
    item_done_.notify_all();
  }
}

std::shared_ptr<Listing> ReadAhead::take(Batch& batch, std::size_t item) {
  std::unique_lock lock(mutex_);
  Batch::Item& entry = batch.items[item];
  if (entry.state == ItemState::waiting) {
    entry.state = ItemState::gone;
    return nullptr;
  }
  item_done_.wait(lock, [&] { return entry.state != ItemState::reading; });
  if (entry.state != ItemState::read) {
    entry.state = ItemState::gone;  // given up, or stopped: the walk reads the folder itself
    return nullptr;
  }
  entry.state = ItemState::gone;
  --held_;
  std::shared_ptr<Listing> listing = std::move(entry.listing);
  lock.unlock();
  work_ready_.notify_one();
  return listing;
}

void ReadAhead::finish(Batch& batch) {
  std::vector<std::shared_ptr<Listing>> dropped;  // closed outside the lock
  {
    std::lock_guard lock(mutex_);
    batch.finished = true;
    for (Batch::Item& entry : batch.items) {
      if (entry.state == ItemState::read) {
        dropped.push_back(std::move(entry.listing));
        entry.state = ItemState::gone;
        --held_;
      } else if (entry.state == ItemState::waiting) {
        entry.state = ItemState::gone;
      }
    }
    auto found = std::find_if(batches_.begin(), batches_.end(),
                              [&](const std::shared_ptr<Batch>& held) { return held.get() == &batch; });
    if (found != batches_.end()) {
      batches_.erase(found);
    }
  }
  work_ready_.notify_all();
}

}  // namespace platform
