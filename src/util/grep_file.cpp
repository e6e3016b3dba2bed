// The search of one file: every match shown with its keys, or the first one only taken as a hit.
#include <algorithm>
#include <cstring>
#include <string>

#include "util/file_scan.h"
#include "util/shown_name.h"
#include "util/text_search.h"
#include "winlib/cancel_check.h"
#include "winlib/memory_windows.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace util {
namespace {

constexpr std::size_t DISPLAY_BYTES = 1999;  // the most bytes of a match's neighbourhood shown
constexpr const char* OPEN_ERROR = "File open error %s \n";
constexpr const char* READ_ERROR = "File read error %s \n";

MatchEditor match_editor = nullptr;

// The bytes shown for a match: from the start of its line (just after the last LF, CR or other
// control byte before it) to the end of the block, at most DISPLAY_BYTES.
struct MatchDisplay {
  std::string bytes;
  std::uint64_t file_offset;
};

MatchDisplay display_of(const ScanBlock& block, std::size_t match) {
  std::size_t start = match;
  while (start > 0 && block.data[start - 1] >= 0x20) {
    --start;
  }
  std::size_t length = std::min(DISPLAY_BYTES, block.size - start);
  return {std::string(reinterpret_cast<const char*>(block.data + start), length), block.file_offset + start};
}

// What a key of the match window does.
enum class MatchAction { stop, next, hex_dump };
struct MatchKey {
  char letter;
  int result;  // the file's result after the key; -1 keeps it
  MatchAction action;
};
constexpr MatchKey MATCH_KEYS[] = {
    {'E', GREP_EDIT, MatchAction::stop},     {'S', GREP_QUIET, MatchAction::stop},
    {'I', GREP_NO_MATCH, MatchAction::next}, {'F', GREP_MATCH, MatchAction::stop},
    {'H', -1, MatchAction::hex_dump},
};

// One file's search with the match window.
class ShownSearch {
 public:
  explicit ShownSearch(std::string_view path) : path_(path) {}

  ScanStep on_match(const ScanBlock& block, std::size_t match) {
    result_ = GREP_MATCH;
    MatchDisplay display = display_of(block, match);
    KeyCode key = show_match(display.bytes, path_, block.binary);
    if (key == platform::KC_ESC) {
      result_ = GREP_ESCAPE;
      return ScanStep::stop;
    }
    char letter = key < 0x80 ? static_cast<char>(key & ~0x20U) : 0;
    for (const MatchKey& entry : MATCH_KEYS) {
      if (key < 0x80 && entry.letter == letter) {
        result_ = entry.result >= 0 ? entry.result : result_;
        if (entry.action == MatchAction::hex_dump) {
          (void)winlib::hexdump_window(display.bytes.data(), static_cast<std::uint32_t>(display.bytes.size()),
                                       plain_shown_name(path_, 60), display.file_offset);
        }
        return entry.action == MatchAction::stop ? ScanStep::stop : ScanStep::next_match;
      }
    }
    return ScanStep::next_match;
  }

  [[nodiscard]] int result() const { return result_; }
  void cancel() { result_ = GREP_ESCAPE; }

 private:
  std::string path_;
  int result_ = GREP_NO_MATCH;
};

void report(bool show, const char* format, std::string_view path) {
  std::string name = winlib::shown_name(path, 60);
  if (show) {
    (void)winlib::msg_box(format, name.c_str());
  } else {
    winlib::msg_flash(format, winlib::shown_name(path, 40).c_str());
  }
}

}  // namespace

bool grep_may_hit(const std::string& path, const std::atomic<bool>& stopping) {
  TextMatcher matcher(search_text, case_flag != 0 ? CaseMode::exact : CaseMode::blind);
  bool found = false;
  platform::Result error = platform::NO_ERROR;
  ScanOptions options;
  options.check = [&] { return !stopping.load(std::memory_order_relaxed); };
  ScanEnd end = scan_file(
      path, matcher,
      [&](const ScanBlock&, std::size_t) {
        found = true;
        return ScanStep::stop;
      },
      options, error);
  return found || end == ScanEnd::open_failed || end == ScanEnd::read_failed;
}

void set_match_editor(MatchEditor editor) {
  match_editor = editor;
}

int grep_file(std::string_view path, std::string_view text, bool show, bool case_sensitive) {
  TextMatcher matcher(text, case_sensitive ? CaseMode::exact : CaseMode::blind);
  ShownSearch search(path);
  bool cancelled = false;
  winlib::CancelCheck cancel;
  ScanOptions options;
  options.check = [&] {
    cancelled = cancel.requested();
    return !cancelled;
  };
  MatchVisitor visitor = [&](const ScanBlock& block, std::size_t match) {
    if (!show) {
      return ScanStep::stop;  // the first match makes the file a hit
    }
    return search.on_match(block, match);
  };
  int hits = 0;
  MatchVisitor counted = [&](const ScanBlock& block, std::size_t match) {
    ++hits;
    return visitor(block, match);
  };
  platform::Result error = platform::NO_ERROR;
  ScanEnd end = scan_file(path, matcher, counted, options, error);
  if (end == ScanEnd::open_failed) {
    report(show, OPEN_ERROR, path);
    return GREP_NO_MATCH;
  }
  if (end == ScanEnd::read_failed) {
    report(show, READ_ERROR, path);
  }
  if (cancelled) {
    return GREP_ESCAPE;
  }
  int result = show ? search.result() : (hits > 0 ? GREP_MATCH : GREP_NO_MATCH);
  if (result == GREP_EDIT && match_editor != nullptr) {
    match_editor(path, search_text);
  }
  return result;
}

}  // namespace util
