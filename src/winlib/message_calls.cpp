// Replaceable message calls; the defaults are the library's message boxes.
#include "winlib/message_calls.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "winlib/message_box.h"

namespace winlib {
namespace {

// Turns printf-style arguments into one finished string and passes it to the flash, bottom-line or
// box function held in a shared table, which callers can swap at run time.
void flash_box(const std::string& text) {
  // The text is already formatted, so it goes through "%s": a "%" in it must not be read as a
  // conversion again.
  msg_flash("%s", text.c_str());
}
KeyCode bottom_line(int where, const std::string& text) {
  return msg_bottom(where, "%s", text.c_str());
}
KeyCode message_box(const std::string& text) {
  return msg_box("%s", text.c_str());
}

// No member is ever null, so the notify functions call them unchecked.
MessageCalls installed{flash_box, bottom_line, message_box};

std::string format_text(const char* format, std::va_list arguments) {
  char buffer[2000];
  int size = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  if (size < 0) {
    return {};
  }
  // vsnprintf returns the length it needed, not what fitted: for 2500 the string gets 1999 bytes,
  // the buffer less its ending zero.
  return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(size), sizeof buffer - 1));
}

}  // namespace

// A null member selects the default, not the function now installed. Passing the returned table
// back restores the earlier state.
MessageCalls set_message_calls(const MessageCalls& calls) {
  MessageCalls before = installed;
  installed.flash = calls.flash != nullptr ? calls.flash : flash_box;
  installed.bottom = calls.bottom != nullptr ? calls.bottom : bottom_line;
  installed.box = calls.box != nullptr ? calls.box : message_box;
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
