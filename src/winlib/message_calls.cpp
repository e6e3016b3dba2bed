// Replaceable message calls with defaults that draw nothing.
#include "winlib/message_calls.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace winlib {
namespace {

void flash_nothing(const std::string& /*text*/) {}
KeyCode bottom_key_only(int /*where*/, const std::string& /*text*/) { return getkey(); }
KeyCode box_key_only(const std::string& /*text*/) { return getkey(); }

MessageCalls installed{flash_nothing, bottom_key_only, box_key_only};

std::string format_text(const char* format, std::va_list arguments) {
  char buffer[2000];
  int size = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  if (size < 0) {
    return {};
  }
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(size), sizeof buffer - 1));
}

}  // namespace

MessageCalls set_message_calls(const MessageCalls& calls) {
  MessageCalls before = installed;
  installed.flash = calls.flash != nullptr ? calls.flash : flash_nothing;
  installed.bottom = calls.bottom != nullptr ? calls.bottom : bottom_key_only;
  installed.box = calls.box != nullptr ? calls.box : box_key_only;
  return before;
}

void notify_flash(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = format_text(format, arguments);
  va_end(arguments);
  installed.flash(text);
}

KeyCode notify_bottom(int where, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = format_text(format, arguments);
  va_end(arguments);
  return installed.bottom(where, text);
}

KeyCode notify_box(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = format_text(format, arguments);
  va_end(arguments);
  return installed.box(text);
}

}  // namespace winlib
