// The three message forms that the services of this folder show: a flash message (msg_flash), a
// bottom-line prompt (msg_bottom) and a message box (msg_box). They are reached through replaceable
// calls, so that tests can see every message; the defaults are the library's message boxes.
#pragma once

#include <string>

#include "winlib/keyboard.h"

namespace winlib {

struct MessageCalls {
  void (*flash)(const std::string& text) = nullptr;                 // shown for a moment, no key
  KeyCode (*bottom)(int where, const std::string& text) = nullptr;  // one-line prompt, returns the key
  KeyCode (*box)(const std::string& text) = nullptr;                // message box, returns the key
};

// Installs the calls; a null member brings back its default. Returns the calls installed before.
MessageCalls set_message_calls(const MessageCalls& calls);

// The formatted forms the services use (printf formats; the text is cut at 2000 bytes).
void notify_flash(const char* format, ...) __attribute__((format(printf, 1, 2)));
KeyCode notify_bottom(int where, const char* format, ...) __attribute__((format(printf, 2, 3)));
KeyCode notify_box(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace winlib
