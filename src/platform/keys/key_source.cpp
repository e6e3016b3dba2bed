// The headless key source and the process's current key source.
#include "platform/keys/key_source.h"

#include "platform/keys/key_decoder.h"

namespace platform {
namespace {

// Serves keys from a queue that a test fills, and holds the process's current source as a plain
// pointer, neither owned nor guarded by a lock.
KeySource* current_source = nullptr;

}  // namespace

void HeadlessKeySource::push_text(std::string_view text) {
  KeyDecoder decoder;
  decoder.feed(text);
  // Without this, an Esc at the end of the text would stay in the decoder as a possible sequence
  // start and never be queued.
  decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
  while (decoder.has_key()) {
    push(decoder.pop_key());
  }
}

KeyCode HeadlessKeySource::read_key(int /*timeout_ms*/) {
  if (queue_.empty() && on_dry_ && on_dry_(*this) == Dry::EndRun) {
    throw HeadlessRunEnded{};
  }
  if (queue_.empty()) {
    return KC_NONE;
  }
  KeyCode key = queue_.front();
  queue_.pop_front();
  ++keys_read_;
  return key;
}

void set_key_source(KeySource* source) {
  current_source = source;
}

KeySource* key_source() {
  return current_source;
}

}  // namespace platform
