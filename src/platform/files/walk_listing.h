// One folder of a walk, opened below its parent and read whole: its entries in the walk's order and,
// where the walk asks, each entry's facts (internal to platform: the walk and its read-ahead share it).
// Reading a listing touches nothing but the folder, so it may run on any thread.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dir_walk.h"

namespace platform {

// One entry of a listing; its name lies in the listing's `names`.
struct ListedEntry {
  std::uint32_t name_at = 0;
  std::uint32_t name_length = 0;
  WalkKind kind = WalkKind::file;
};

// What every listing of one walk needs to know.
struct ListingRules {
  WalkOrder order = WalkOrder::as_read;
  bool same_file_system = false;
  dev_t start_device = 0;
  std::uint8_t read_ahead = 0;  // WALK_READ_* bits
  const std::function<bool(std::string_view, std::string_view)>* name_less = nullptr;
  const std::function<bool(std::string_view, WalkKind)>* wants_facts = nullptr;
  const std::function<bool(std::string_view, WalkKind)>* keeps = nullptr;  // others left out as read
  const std::function<bool(const std::string&, const std::atomic<bool>&)>* probe = nullptr;
  std::string_view start_os2;                   // for the OS/2 paths the probe gets
  std::size_t start_host_length = 0;            // the start folder's host path is this long
  const std::atomic<bool>* stopping = nullptr;  // set: reading ends early (the walk is over)
};

class Listing {
 public:
  Listing() = default;
  ~Listing();
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  // Opens the folder `name` below `parent_fd` (never through a link) and checks its file system.
  // False (with `refusal` and `error` set) when it is not to be entered; the descriptor is closed then.
  bool open(int parent_fd, const char* name, dev_t parent_device, bool is_start, const ListingRules& rules);
  // Opens the walk's start folder by its host path (through a link only with `through_link`), sets
  // `rules.start_device` and checks its file system as `open` does.
  bool open_start(const std::string& host_path, bool through_link, ListingRules& rules);
  // Reads every entry but "." and "..", orders them and reads their facts. `host_path` is the folder's
  // own host path (used only where the host cannot read an extended attribute relative to a folder).
  void read(const std::string& host_path, const ListingRules& rules);

  // Drops every entry that is not a folder, with its name and facts, and frees the room they took;
  // true when a folder is left.
  bool keep_only_folders();

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] dev_t device() const { return device_; }
  [[nodiscard]] bool complete() const { return complete_; }
  [[nodiscard]] WalkRefusal refusal() const { return refusal_; }
  [[nodiscard]] Result error() const { return error_; }
  [[nodiscard]] const std::vector<ListedEntry>& entries() const { return entries_; }
  [[nodiscard]] std::string_view name(const ListedEntry& entry) const {
    return {names_.data() + entry.name_at, entry.name_length};
  }
  [[nodiscard]] const char* c_name(const ListedEntry& entry) const { return names_.data() + entry.name_at; }
  // The facts of entry `index`, or null when none were read for it.
  [[nodiscard]] const WalkFacts* facts(std::size_t index) const {
    return index < facts_.size() && facts_[index].read != 0 ? &facts_[index] : nullptr;
  }

 private:
  bool check(bool is_start, dev_t parent_device, const ListingRules& rules);
  void order(const ListingRules& rules);
  void read_facts(const std::string& host_path, const ListingRules& rules);

  int fd_ = -1;
  dev_t device_ = 0;
  bool complete_ = true;
  WalkRefusal refusal_ = WalkRefusal::unreadable;
  Result error_ = NO_ERROR;
  std::string names_;  // every name followed by a zero byte
  std::vector<ListedEntry> entries_;
  std::vector<WalkFacts> facts_;
};

// Reads the facts `wanted` (WALK_READ_* bits) of the entry `name` of the open folder `folder_fd`;
// `folder_host` is the folder's host path (for messages, and where the host cannot read an
// extended attribute relative to a folder).
void read_walk_facts(int folder_fd, const char* name, std::string_view folder_host, std::uint8_t wanted,
                     WalkFacts& out);

}  // namespace platform
