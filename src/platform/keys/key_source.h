// Where keys come from: the terminal, or a queue filled by a test. One source is current per process.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/keys/key_codes.h"

namespace platform {

class KeySource {
 public:
  virtual ~KeySource() = default;

  // The next complete key, waiting at most `timeout_ms` for one (0: do not wait). KC_NONE when no
  // key came in time. Never blocks longer than asked.
  virtual KeyCode read_key(int timeout_ms) = 0;
  // True when a complete key is waiting, so that read_key(0) returns it. Does not wait.
  virtual bool key_waiting() = 0;
};

// Thrown by HeadlessKeySource::read_key when the test's callback ends the run; the scenario
// harness catches it to leave the program's loops.
struct HeadlessRunEnded {};

// Keys from a queue that a test fills. When a key is read from the empty queue, the test's callback
// runs: it may look at the screen, push more keys, or end the run.
class HeadlessKeySource final : public KeySource {
 public:
  enum class Dry {
    Continue,  // go on: read the keys the callback pushed, or report no key
    EndRun,    // end the run: read_key throws HeadlessRunEnded
  };
  using DryCallback = std::function<Dry(HeadlessKeySource&)>;

  HeadlessKeySource() = default;
  explicit HeadlessKeySource(DryCallback on_dry) : on_dry_(std::move(on_dry)) {}

  void push(KeyCode key) { queue_.push_back(key); }
  void push(std::initializer_list<KeyCode> keys) { queue_.insert(queue_.end(), keys); }
  // Pushes each character of a UTF-8 text as its key.
  void push_text(std::string_view text);
  void set_dry_callback(DryCallback on_dry) { on_dry_ = std::move(on_dry); }

  std::size_t queued() const { return queue_.size(); }
  // How many keys have been read so far.
  std::size_t keys_read() const { return keys_read_; }

  // Takes the next key; on an empty queue runs the callback first (once per call).
  KeyCode read_key(int timeout_ms) override;
  bool key_waiting() override { return !queue_.empty(); }

 private:
  std::deque<KeyCode> queue_;
  DryCallback on_dry_;
  std::size_t keys_read_ = 0;
};

// The current key source, used by the keyboard layer; null until one is set. The caller keeps the
// source alive while it is current.
void set_key_source(KeySource* source);
KeySource* key_source();

}  // namespace platform
