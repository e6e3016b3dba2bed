// Shared-file opening with retries, the read-only fallback and its flash messages.
#include "winlib/shared_file.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/files/file_ops.h"
#include "winlib/keyboard.h"
#include "winlib/message_calls.h"

namespace winlib {

// The read-only fallback needs at least 3 attempts, since it is set up after a failure that leaves
// two more. With 0 the loops do not run and nothing is opened.
int share_retries = 10;
std::uint32_t share_delay = 1;
std::uint32_t share_ro_pause = 1000;

namespace {

constexpr int kFallbackWhenLeft = 2;  // attempts left when the open falls back to read-only
constexpr unsigned kWriteFlags = OPEN_WRITE | OPEN_READ_WRITE | OPEN_APPEND;
// Any of these flags makes an open more than a plain read, so truncating with read access is
// announced like a write when it falls back.
constexpr unsigned kChangeFlags = kWriteFlags | OPEN_CREATE | OPEN_TRUNCATE | OPEN_EXCLUSIVE;

void pause_ms(std::uint32_t ms) {
  if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void flash_no_access(const std::string& name) {
  notify_flash(" Kein R/W Zugriff : %20s ", name.c_str());
}

// The pause comes last and holds up the retry loop, so the next attempt cannot flash over this
// message before share_ro_pause has passed.
void announce_read_only(const std::string& name) {
  notify_flash(" READONLY auf    : %20s ", name.c_str());
  beep(1000, 1);
  pause_ms(share_ro_pause);
}

void report_time_out(const std::string& name) {
  beep(1000, 1);
  notify_flash(" Open Timeout %20s ", name.c_str());
}

// Changes only the ASCII letters A to Z, whatever the locale; all other bytes stay as they are.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return out;
}

// OPEN_READ is 0 and cannot be tested as a bit, so reading is what remains when neither write bit
// is set. Read and write wins when both are.
platform::Access access_of(unsigned oflag) {
  if ((oflag & OPEN_READ_WRITE) != 0) {
    return platform::Access::read_write;
  }
  return (oflag & OPEN_WRITE) != 0 ? platform::Access::write : platform::Access::read;
}

platform::OpenFlags open_flags_of(unsigned oflag) {
  using platform::OpenFlags;
  OpenFlags flags = OpenFlags::none;
  if ((oflag & OPEN_CREATE) != 0) {
    flags = flags | OpenFlags::create;
  }
  if ((oflag & OPEN_TRUNCATE) != 0) {
    flags = flags | OpenFlags::truncate;
  }
  if ((oflag & OPEN_EXCLUSIVE) != 0) {
    flags = flags | OpenFlags::exclusive;
  }
  if ((oflag & OPEN_APPEND) != 0) {
    flags = flags | OpenFlags::append;
  }
  return flags;
}

platform::Result try_open(platform::File& file, const std::string& name, unsigned oflag,
                          platform::Share share, unsigned pmode) {
  return file.open(name, access_of(oflag), open_flags_of(oflag), share, pmode);
}

}  // namespace

// Works on the text before the last "\". "C:\sub\\X" gives "C:\sub\", which loses one more "\" and
// is looked up as "C:\sub". "C:\X" leaves "C:" and "\X" leaves nothing; both are roots and pass
// without a lookup.
int dir_exists_for(std::string_view path) {
  std::size_t last = path.rfind('\\');
  if (last == std::string_view::npos) {
    return 1;
  }
  std::string_view dir = path.substr(0, last);
  if (!dir.empty() && dir.back() == '\\') {
    dir.remove_suffix(1);
  }
  bool drive_root = dir.size() == 2 && dir[1] == ':';
  if (dir.empty() || drive_root) {
    return 1;
  }
  return platform::path_exists(dir) ? 1 : 0;
}

platform::Stream shared_fopen(std::string_view name_view, std::string_view mode_view) {
  std::string name(name_view);
  if (dir_exists_for(name) == 0) {
    return {};
  }
  std::string mode = lower(mode_view);
  bool binary = mode.find('b') != std::string::npos;
  bool has_plus = mode.find('+') != std::string::npos;
  bool plain_read = !mode.empty() && mode[0] == 'r' && !has_plus;
  // "r", "rb" and "r+" need an existing file, "w", "a" and "w+" do not. A missing file is turned
  // away before the loop, because retrying helps only against a file that is in use.
  bool must_exist =
      mode.find_first_of("wa") == std::string::npos && (!has_plus || mode.find('r') != std::string::npos);
  if (must_exist && !platform::path_exists(name)) {
    return {};
  }
  platform::Share share = platform::Share::deny_write;
  for (int attempt = 0; attempt < share_retries; ++attempt) {
    platform::Stream stream;
    if (platform::open_stream(name, mode, share, stream) == platform::NO_ERROR) {
      return stream;
    }
    flash_no_access(name);
    pause_ms(share_delay);
    // With 10 attempts this holds once, after the eighth failure: 10 - 7 - 1 = 2. The ninth and
    // tenth attempts then use the changed mode and share.
    if (share_retries - attempt - 1 == kFallbackWhenLeft) {
      share = platform::Share::deny_none;
      // Replacing the whole mode also drops "w", which would empty the file if one of the last
      // attempts got through.
      mode = binary ? "rb" : "r";
      if (!plain_read) {
        announce_read_only(name);
      }
    }
  }
  report_time_out(name);
  return {};
}

platform::File shared_open(std::string_view name_view, unsigned oflag, unsigned pmode) {
  std::string name(name_view);
  if (dir_exists_for(name) == 0) {
    return {};
  }
  platform::Share share = platform::Share::deny_write;
  if ((oflag & OPEN_CREATE) != 0) {
    // A creating open keeps its flags through all attempts: it has no read-only fallback and ends
    // without the time-out message, so the caller learns of the failure only from the file that is
    // not open.
    for (int attempt = 0; attempt < share_retries; ++attempt) {
      platform::File file;
      if (try_open(file, name, oflag, share, pmode) == platform::NO_ERROR) {
        return file;
      }
      flash_no_access(name);
      pause_ms(share_delay);
    }
    return {};
  }
  if (!platform::path_exists(name)) {
    return {};
  }
  // Taken from the flags as the caller gave them. The fallback clears bits in oflag, so a later
  // test would take a failed write for a plain read and silence its messages.
  bool plain_read = (oflag & kChangeFlags) == 0;
  for (int attempt = 0; attempt < share_retries; ++attempt) {
    platform::File file;
    if (try_open(file, name, oflag, share, pmode) == platform::NO_ERROR) {
      return file;
    }
    if (!plain_read) {
      flash_no_access(name);
    }
    pause_ms(share_delay);
    if (share_retries - attempt - 1 == kFallbackWhenLeft) {
      // Reading only: truncating is dropped too, so the fallback never empties the file.
      oflag &= ~(kWriteFlags | OPEN_TRUNCATE);
      // With deny_write the open would still be refused while another process has the file open
      // for writing; a reader that denies nothing can share it.
      share = platform::Share::deny_none;
      if (!plain_read) {
        announce_read_only(name);
      }
    }
  }
  report_time_out(name);
  return {};
}

platform::Result shared_fclose(platform::Stream& stream) {
  return stream.close();
}

platform::Result shared_close(platform::File& file) {
  return file.close();
}

}  // namespace winlib
