// Drive queries, the drive-ready probe, the name check, the screen dump and the other small services.
#include "winlib/general_services.h"

#include <cstdio>

#include "platform/files/dir_search.h"
#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/system/system_info.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/message_calls.h"
#include "winlib/shared_file.h"

namespace winlib {

std::uint16_t screen_dump_counter = 0;

namespace {

constexpr std::uint8_t kSearchAll = 0x37;  // directories, hidden and system entries too
constexpr std::size_t kFieldCharacters = 160;
// Not owned and read again at each name_check, so a changed level counts at once; the variable
// must live as long as it is set here.
const std::uint16_t* user_level_source = nullptr;

// 3 gives 'C'; a number outside the drive letters gives '\0', which drive_ready tests before it
// builds a search pattern.
char letter_of(int drive) {
  return drive >= 1 && drive <= platform::DRIVE_LETTERS ? static_cast<char>('A' + drive - 1) : '\0';
}

// True when `name` holds a character the check refuses; a colon is allowed once, as the drive's.
bool has_bad_character(std::string_view name) {
  // The colon is judged by its index alone: "d:x" has it at 1 and passes, ":x" at 0 and "ab:c" at
  // 2 are refused, and "a:b:c" fails on its second one at 3. The backslash is not listed, so whole
  // paths pass.
  constexpr std::string_view kBad = "/:|<>=;,*?";
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i == 1) {
      continue;
    }
    if (kBad.find(name[i]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

int drive_info(int drive, DriveInfo& info) {
  info = DriveInfo{};
  platform::FsInfo fs;
  platform::Result result = platform::fs_info(letter_of(drive), fs);
  info.fs_type = platform::fs_type_of_name(fs.name);
  if (result == platform::NO_ERROR) {
    info.units_total = fs.units_total;
    info.units_free = fs.units_free;
    info.sectors_per_unit = fs.sectors_per_unit;
    info.bytes_per_sector = fs.bytes_per_sector;
  }
  return 0;
}

int current_drive_info(int& drive, int& drive_count, DriveInfo& info) {
  drive = platform::current_drive_number();
  (void)platform::select_drive(letter_of(drive));
  drive_count = platform::drive_count();
  return drive_info(drive, info);
}

// Probes the drive by searching its root for any entry before switching to it. A number without a
// letter skips the search and keeps the preset error.
int drive_ready(int drive, int& prev_drive, int& drive_count) {
  prev_drive = platform::current_drive_number();
  char letter = letter_of(drive);
  platform::Result result = platform::ERROR_INVALID_DRIVE;
  if (letter != '\0') {
    std::string pattern = std::string(1, letter) + ":\\*.*";
    platform::DirSearch search;
    platform::FindBuffer found;
    result = search.first(pattern, kSearchAll, found);
  }
  // An empty root ends the search with ERROR_NO_MORE_FILES but was readable, so it counts as
  // ready. The result of the switch then replaces that of the search, so a failed switch is
  // reported too.
  if (result == platform::NO_ERROR || result == platform::ERROR_NO_MORE_FILES) {
    result = platform::select_drive(letter);
  } else {
    (void)platform::select_drive(letter_of(prev_drive));
  }
  drive_count = platform::drive_count();
  return result;
}

int current_drive(std::string& label) {
  int drive = platform::current_drive_number();
  label = platform::volume_label(letter_of(drive));
  if (label.size() > 11) {
    label.resize(11);
  }
  return drive;
}

std::uint64_t file_size(std::string_view path) {
  platform::DirSearch search;
  platform::FindBuffer found;
  // An empty file and a failed search both give 0.
  return search.first(path, kSearchAll, found) == platform::NO_ERROR ? found.size : 0;
}

std::uint64_t free_memory() {
  return platform::free_memory();
}

void set_user_level_source(const std::uint16_t* level) {
  user_level_source = level;
}

int name_check(std::string_view name) {
  int level = user_level_source != nullptr ? *user_level_source : 0;
  if (level != 0 || !has_bad_character(name)) {
    return 0;
  }
  // The copy supplies the terminating zero that %s needs and a string_view does not promise.
  notify_box(" Fehler in Namen \n %s", std::string(name).c_str());
  return 4;
}

int screen_dump() {
  char name[16];
  // Counter 0 gives "__mv_00.pic". The largest counter, 65535, gives 14 characters, which still
  // fit with the terminator.
  std::snprintf(name, sizeof name, "__mv_%02d.pic", screen_dump_counter);
  platform::Stream stream = shared_fopen(name, "w");
  if (!stream.is_open()) {
    return 1;
  }
  const Cell* screen = shadow_lvb != nullptr ? shadow_lvb : lvb;
  std::string text;
  for (int row = 0; screen != nullptr && row < screen_rows; ++row) {
    for (int column = 0; column < screen_cols; ++column) {
      platform::append_cell_chars(text, screen[row * screen_cols + column].ch);
    }
    text += '\n';
  }
  // The write result is kept until after the close, so the stream is closed on a short write too,
  // and an error reported only by the close also fails the dump.
  bool written = std::fwrite(text.data(), 1, text.size(), stream.get()) == text.size();
  if (shared_fclose(stream) != platform::NO_ERROR || !written) {
    return 1;
  }
  // Advanced only after a complete write, so a failed dump leaves its number to the next one.
  ++screen_dump_counter;
  return 0;
}

void field_in_window(Window* win, std::string_view name, int join, int col, int row, std::string_view dir) {
  if (win == nullptr) {
    return;
  }
  std::string text;
  if (join == 1) {
    text = dir;
    // "C:\DIR" gets a backslash, "C:\" keeps its own, and an empty directory becomes a single
    // backslash.
    if (text.empty() || text.back() != '\\') {
      text += '\\';
    }
  }
  text += name;
  std::u32string characters = platform::utf8_to_u32(text);
  // The limit counts characters, not bytes, so the cut never splits a UTF-8 sequence.
  if (characters.size() > kFieldCharacters) {
    text.clear();
    for (std::size_t i = 0; i < kFieldCharacters; ++i) {
      platform::utf8_append(text, characters[i]);
    }
  }
  Window* previous = current_window;
  win_select(win);
  // The padding ends at the last interior column, so a frame is never overwritten.
  int cells = win_framed(win) ? win->width - 1 - col : win->width - col + 1;
  // For a framed window of width 20 and column 1 there are 18 cells, without a frame 20; win_field
  // takes one less than the count.
  win_field(text, col, row, cells - 1, FIELD_PAD);
  if (previous != nullptr) {
    win_select(previous);
  } else {
    // Without an earlier window the selection of `win` is undone by hand, so no window is current
    // afterwards, as before the call.
    current_window = nullptr;
    last_window = nullptr;
  }
}

int platform_kind(int& major, int& minor) {
  return platform::platform_kind(major, minor);
}

}  // namespace winlib
