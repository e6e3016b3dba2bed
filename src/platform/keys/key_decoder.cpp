// The key decoder's state: bytes held for an unfinished sequence, bracketed paste, the Esc timeout.
#include "platform/keys/key_decoder.h"

#include <utility>

#include "platform/keys/key_parse.h"

namespace platform {

using key_parse::is_final;
using key_parse::is_intermediate;
using key_parse::is_parameter;

KeyDecoder::KeyDecoder(KeyDecoderOptions options) : options_(std::move(options)) {}

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  idle_ms_ = 0;
  for (char c : bytes) {
    if (skip_ != Skip::None && skip_byte(static_cast<unsigned char>(c))) {
      continue;
    }
    held_.push_back(c);
  }
  decode(false);
}

void KeyDecoder::idle(int elapsed_ms) {
  if (elapsed_ms <= 0 || held_.empty()) {
    return;
  }
  idle_ms_ += elapsed_ms;
  if (idle_ms_ >= ESCAPE_TIMEOUT_MS) {
    skip_ = Skip::None;
    decode(true);
  }
}

KeyCode KeyDecoder::pop_key() {
  if (keys_.empty()) {
    return KC_NONE;
  }
  KeyCode code = keys_.front();
  keys_.pop_front();
  return code;
}

void KeyDecoder::decode(bool flush) {
  using key_parse::Status;
  std::size_t position = 0;
  while (position < held_.size()) {
    std::string_view rest = std::string_view(held_).substr(position);
    key_parse::Parsed parsed =
        in_paste_ ? key_parse::parse_pasted(rest, flush) : key_parse::parse_key(rest, options_, flush);
    if (parsed.status == Status::Incomplete) {
      break;
    }
    position += parsed.length;
    if (parsed.length > MAX_SEQUENCE) {
      continue;  // over-long sequences are dropped, however they arrive
    }
    switch (parsed.status) {
      case Status::Key:
        if (KeyCode code = modified_key(parsed.key, parsed.modifiers)) {
          keys_.push_back(code);
        }
        break;
      case Status::KittyFlags:
        replies_.kitty_flags = parsed.value;
        break;
      case Status::ModifyOtherKeys:
        replies_.modify_other_keys = parsed.value;
        break;
      case Status::DeviceAttributes:
        replies_.device_class = parsed.value;
        break;
      case Status::PasteStart:
        in_paste_ = true;
        break;
      case Status::PasteEnd:
        in_paste_ = false;
        break;
      default:
        break;
    }
  }
  held_.erase(0, position);
  if (held_.size() > MAX_SEQUENCE) {
    start_skipping();
  }
}

// Consumes one byte of the skipped sequence (true), or ends the skipping at a byte that does not
// belong to it (false: the byte is decoded as usual).
bool KeyDecoder::skip_byte(unsigned char byte) {
  if (skip_ == Skip::Parameters && is_parameter(byte)) {
    return true;
  }
  if (skip_ == Skip::Parameters && skip_dollar_ends_ && byte == '$') {
    skip_ = Skip::None;
    return true;
  }
  if (skip_csi_ && is_intermediate(byte)) {
    skip_ = Skip::Intermediates;
    return true;
  }
  skip_ = Skip::None;
  return is_final(byte);
}

// Drops the held bytes of an over-long sequence and skips the rest of it as it comes, following the
// grammar the parser uses, so that the outcome does not depend on how the bytes were split.
void KeyDecoder::start_skipping() {
  std::string held = std::move(held_);
  held_.clear();
  std::size_t start = 0;
  while (start < held.size() && held[start] == '\x1b') {
    ++start;
  }
  auto introducer = static_cast<unsigned char>(start < held.size() ? held[start] : 0);
  bool csi = (start > 0 && introducer == '[') || (start == 0 && introducer == 0x9B);
  bool ss3 = (start > 0 && introducer == 'O') || (start == 0 && introducer == 0x8F);
  if (!csi && !ss3) {
    return;
  }
  std::size_t parameters = start + 1;
  std::size_t i = parameters;
  while (i < held.size() && is_parameter(static_cast<unsigned char>(held[i]))) {
    ++i;
  }
  bool has_private = i > parameters && held[parameters] >= '<' && held[parameters] <= '?';
  skip_csi_ = csi;
  skip_dollar_ends_ = csi && !has_private && i > parameters;
  skip_ = i < held.size() ? Skip::Intermediates : Skip::Parameters;
}

}  // namespace platform
