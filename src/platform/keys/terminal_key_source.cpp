// The terminal key source: polling the tty, feeding the decoder, and setting up the key reporting.
#include "platform/keys/terminal_key_source.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/system/signals.h"

namespace platform {
namespace {

constexpr std::string_view kQuery = "\x1b[?u\x1b[c";  // kitty flags, then primary device attributes
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kKittyOn = "\x1b[>1u";  // push flags: disambiguate
constexpr std::string_view kKittyOff = "\x1b[<u";  // pop them
constexpr std::string_view kOtherKeysOn = "\x1b[>4;2m";
constexpr std::string_view kOtherKeysOff = "\x1b[>4m";
// Terminals of this device class and above (VT220 on) take the modifyOtherKeys request or ignore it.
constexpr int kOtherKeysClass = 62;

KeyDecoderOptions decoder_options(int fd, std::vector<KeyString> key_strings) {
  KeyDecoderOptions options;
  options.key_strings = std::move(key_strings);
  termios settings{};
  if (::tcgetattr(fd, &settings) == 0 && settings.c_cc[VERASE] == 0x08) {
    options.erase = 0x08;
  }
  return options;
}

}  // namespace

TerminalKeySource::TerminalKeySource(int fd, RawWriter write_raw, std::vector<KeyString> key_strings)
    : fd_(fd), write_raw_(std::move(write_raw)), decoder_(decoder_options(fd, std::move(key_strings))) {}

TerminalKeySource::~TerminalKeySource() {
  restore();
}

void TerminalKeySource::start() {
  if (active_) {
    return;
  }
  active_ = true;
  write_raw_(kPasteOn);
  if (!asked_) {
    asked_ = true;
    write_raw_(kQuery);
  } else {
    enable(protocol_);
  }
}

void TerminalKeySource::restore() {
  if (!active_) {
    return;
  }
  active_ = false;
  if (protocol_ == Protocol::Kitty) {
    write_raw_(kKittyOff);
  } else if (protocol_ == Protocol::ModifyOtherKeys) {
    write_raw_(kOtherKeysOff);
  }
  write_raw_(kPasteOff);
}

void TerminalKeySource::enable(Protocol protocol) {
  if (protocol == Protocol::Kitty) {
    write_raw_(kKittyOn);
  } else if (protocol == Protocol::ModifyOtherKeys) {
    write_raw_(kOtherKeysOn);
  }
}

// The kitty reply comes before the device attributes when the terminal knows the protocol; the device
// attributes alone mean it does not.
void TerminalKeySource::act_on_replies() {
  if (protocol_ != Protocol::Unknown) {
    return;
  }
  const TerminalReplies& replies = decoder_.replies();
  if (replies.kitty_flags >= 0) {
    protocol_ = Protocol::Kitty;
  } else if (replies.device_class >= 0) {
    protocol_ = replies.device_class >= kOtherKeysClass ? Protocol::ModifyOtherKeys : Protocol::Legacy;
  } else {
    return;
  }
  if (active_) {
    enable(protocol_);
  }
}

// Reads what the terminal has, waiting up to `wait_ms` for the first byte; true when bytes came.
bool TerminalKeySource::read_input(int wait_ms) {
  if (closed_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    return false;
  }
  bool got = false;
  for (;;) {
    pollfd pfd{fd_, POLLIN, 0};
    int ready = ::poll(&pfd, 1, got ? 0 : wait_ms);
    if (ready <= 0) {
      return got;  // nothing more, or a signal came (the caller looks at the break flag)
    }
    char buffer[256];
    ssize_t count = (pfd.revents & POLLIN) ? ::read(fd_, buffer, sizeof buffer) : 0;
    if (count <= 0) {
      closed_ = closed_ || (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
      return got;
    }
    got = true;
    last_byte_ = Clock::now();
    reported_idle_ms_ = 0;
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    act_on_replies();
  }
}

// Tells the decoder how long the terminal has been silent, so a held Esc can become a key.
void TerminalKeySource::report_idle_time() {
  if (!decoder_.pending()) {
    return;
  }
  auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_byte_);
  int idle_ms = static_cast<int>(std::min<std::chrono::milliseconds::rep>(idle.count(), 1'000'000));
  if (idle_ms > reported_idle_ms_) {
    decoder_.idle(idle_ms - reported_idle_ms_);
    reported_idle_ms_ = idle_ms;
  }
}

void TerminalKeySource::take_decoded() {
  while (decoder_.has_key()) {
    KeyCode key = decoder_.pop_key();
    if (key == KC_CTRL_BACKSLASH) {
      break_flag.store(BREAK_CTRL_BREAK);
    } else {
      ready_.push_back(key);
    }
  }
}

KeyCode TerminalKeySource::read_key(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    read_input(0);
    report_idle_time();
    take_decoded();
    if (!ready_.empty()) {
      KeyCode key = ready_.front();
      ready_.pop_front();
      return key;
    }
    if (break_flag.load() == BREAK_CTRL_C) {
      return KC_CTRL_C;
    }
    auto now = Clock::now();
    if (now >= deadline) {
      return KC_NONE;
    }
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (decoder_.pending()) {
      auto until_timeout = std::chrono::ceil<std::chrono::milliseconds>(
          last_byte_ + std::chrono::milliseconds(KeyDecoder::ESCAPE_TIMEOUT_MS) - now);
      wait = std::clamp(until_timeout, std::chrono::milliseconds(1), wait);
    }
    read_input(static_cast<int>(wait.count()));
  }
}

bool TerminalKeySource::key_waiting() {
  read_input(0);
  report_idle_time();
  take_decoded();
  return !ready_.empty() || break_flag.load() == BREAK_CTRL_C;
}

}  // namespace platform
