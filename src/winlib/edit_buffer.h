// The text a line editor field edits in place: a std::string, or a fixed byte array that keeps its
// terminating zero. Either way the editor counts characters, and an array also limits the bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace winlib {

class EditBuffer {
 public:
  constexpr EditBuffer() = default;
  // Implicit on purpose, so that callers pass their string or array as it is.
  constexpr EditBuffer(std::string& text) : string_(&text) {}  // NOLINT(google-explicit-constructor)
  template <std::size_t N>
  constexpr EditBuffer(char (&bytes)[N]) : bytes_(bytes), capacity_(N) {}  // NOLINT
  constexpr EditBuffer(char* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}

  // True when the buffer names no text (a form field without a value).
  [[nodiscard]] constexpr bool is_null() const {
    return string_ == nullptr && (bytes_ == nullptr || capacity_ == 0);
  }
  // The text: a string's bytes, or an array's bytes up to the first zero (at most its capacity).
  [[nodiscard]] std::string_view text() const;
  // The most bytes the text may take, the terminating zero of an array not counted.
  [[nodiscard]] std::size_t byte_limit() const;
  // Stores `text` and returns true; returns false and stores nothing when it does not fit.
  bool assign(std::string_view text) const;

 private:
  std::string* string_ = nullptr;
  char* bytes_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace winlib
