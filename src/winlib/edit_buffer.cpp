// The line editor's view of a caller's text buffer.
#include "winlib/edit_buffer.h"

#include <cstring>
#include <limits>

namespace winlib {

std::string_view EditBuffer::text() const {
  if (string_ != nullptr) {
    return *string_;
  }
  if (bytes_ == nullptr) {
    return {};
  }
  // The search stops at capacity_, so an array without a zero yields all its bytes and nothing
  // beyond.
  const void* zero = std::memchr(bytes_, 0, capacity_);
  std::size_t length =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes_) : capacity_;
  return {bytes_, length};
}

std::size_t EditBuffer::byte_limit() const {
  if (string_ != nullptr) {
    return std::numeric_limits<std::size_t>::max();
  }
  // Without the test, a capacity of 0 would wrap around to the largest size_t. A char[8] takes 7
  // bytes.
  return capacity_ > 0 ? capacity_ - 1 : 0;
}

bool EditBuffer::assign(std::string_view text) const {
  if (string_ != nullptr) {
    string_->assign(text);
    return true;
  }
  if (bytes_ == nullptr || capacity_ == 0 || text.size() > byte_limit()) {
    return false;
  }
  // memmove, because `text` may be a view into this same array.
  std::memmove(bytes_, text.data(), text.size());
  bytes_[text.size()] = '\0';
  return true;
}

}  // namespace winlib
