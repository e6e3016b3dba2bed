// The attribute and time dialog. It works by path only (stat, chmod, utimensat and the extended
// attribute through the platform), never by opening the file, and writes only what changed.
#include "fileops/attributes.h"

#include <cstdio>

#include "platform/files/dir_search.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_time.h"
#include "platform/keys/key_codes.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace fileops {
namespace {

// The window's opening text. Time and date are passed empty and only hold their space; show_state
// writes the real values over rows 2 to 4, so the row order here must agree with it.
constexpr const char* DIALOG_TEXT =
    " File : %-12s\n Time : %-8s\n Date : %-9s\n Attr :      \n \n Change: ^Time ^Archive ^Read only ^Hidden "
    "^System";

// The attribute bit each letter toggles.
struct Toggle {
  // Capital letters only; the dialog passes each key through upper before comparing.
  platform::KeyCode key;
  std::uint8_t bit;
};
constexpr Toggle TOGGLES[] = {
    {'A', platform::FILE_ARCHIVE},
    {'H', platform::FILE_HIDDEN},
    {'R', platform::FILE_READONLY},
    {'S', platform::FILE_SYSTEM},
};

// Folds a to z and passes all other codes, such as Enter and Esc, through unchanged.
platform::KeyCode upper(platform::KeyCode key) {
  return key >= 'a' && key <= 'z' ? static_cast<platform::KeyCode>(key - 'a' + 'A') : key;
}

void show_state(const std::string& time, const std::string& date, std::uint8_t attributes) {
  winlib::win_printf(1, 2, " Time : %-8s", time.c_str());
  winlib::win_printf(1, 3, " Date : %-9s", date.c_str());
  winlib::win_printf(1, 4, " Attr : %s", attribute_text(attributes).c_str());
}

// A change the file system refused is reported with the file's name.
void report_refused(std::string_view path) {
  (void)winlib::msg_box("File open error %s \n", winlib::shown_name(path).c_str());
}

// Edits the time and then the date in place; the stamp is set only when both end with Enter and
// make a real time.
void edit_stamp(std::string_view path, platform::FileTime stamp) {
  std::string time = time_text(stamp.time);
  int position = 0;
  if (winlib::edit_field(9, 2, time, 12, 12, 0, position) != platform::KC_ENTER) {
    return;
  }
  std::string date = date_text(stamp.date);
  if (winlib::edit_field(9, 3, date, 12, 12, 0, position) != platform::KC_ENTER) {
    return;
  }
  platform::FileTime typed;
  // The order matters: parse_stamp fills `typed`, which is then compared with the old stamp, and
  // only a different one is written. Text that gives no real time is dropped without a message.
  if (parse_stamp(time, date, typed.time, typed.date) && !(typed == stamp) &&
      platform::set_file_time(path, typed) != platform::NO_ERROR) {
    report_refused(path);
  }
}

}  // namespace

// Hours are in the top five bits and minutes in the six below; the low five are not shown. 13:45
// is packed as 13 * 2048 + 45 * 32 = 28064.
std::string time_text(std::uint16_t time) {
  char text[16];
  std::snprintf(text, sizeof text, "%2.2d:%02d", time >> 11, (time >> 5) & 63);
  return text;
}

// Day in the low five bits, month in the next four, years since 1980 above. 5 March 2024 is 44 *
// 512 + 3 * 32 + 5 = 22629 and reads "05.03.2024".
std::string date_text(std::uint16_t date) {
  char text[24];
  std::snprintf(text, sizeof text, "%2.2d.%02d.%4d", date & 31, (date >> 5) & 15, (date >> 9) + 1980);
  return text;
}

std::string attribute_text(std::uint8_t attributes) {
  std::string text = "HSRA";
  // Must stay in the order of the letters above, as both are walked with one index. Read-only plus
  // archive gives "..RA".
  const std::uint8_t bits[] = {platform::FILE_HIDDEN, platform::FILE_SYSTEM, platform::FILE_READONLY,
                               platform::FILE_ARCHIVE};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((attributes & bits[i]) == 0) {
      text[i] = '.';
    }
  }
  return text;
}

// The outputs are written only on success, so a caller's values survive text that is refused.
bool parse_stamp(const std::string& time, const std::string& date, std::uint16_t& packed_time,
                 std::uint16_t& packed_date) {
  int hours = 0;
  int minutes = 0;
  int day = 0;
  int month = 0;
  int year = 0;
  // One digit is enough for hours, minutes, day or month, and text after the last number is
  // ignored: "9:5" reads as 09:05.
  if (std::sscanf(time.c_str(), "%2d:%2d", &hours, &minutes) != 2 ||
      std::sscanf(date.c_str(), "%2d.%2d.%4d", &day, &month, &year) != 3) {
    return false;
  }
  // 2107 is 1980 + 127, the most the seven year bits hold. The limits also keep each value from
  // spilling into its neighbour when packed.
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hours < 0 ||
      hours > 23 || minutes < 0 || minutes > 59) {
    return false;
  }
  // The date comes first in FileTime. The seconds bits are left at zero.
  platform::FileTime stamp{static_cast<std::uint16_t>((year - 1980) * 512 + month * 32 + day),
                           static_cast<std::uint16_t>(hours * 2048 + minutes * 32)};
  std::int64_t seconds = 0;
  // Called only to test the date against the calendar; the seconds it yields are not used.
  if (platform::unpack_file_time(stamp, seconds) != platform::NO_ERROR) {
    return false;  // 31 April, 29 February of a common year ...
  }
  packed_time = stamp.time;
  packed_date = stamp.date;
  return true;
}

// Each key is applied at once, so Esc closes the dialog just as Enter does and undoes nothing.
// `attributes` only tells whether the path is a directory; the bits shown and changed are read
// from the file system.
int attribute_dialog(std::string_view path, std::uint8_t attributes) {
  bool directory = (attributes & platform::FILE_DIRECTORY) != 0;
  std::uint8_t current = 0;
  if (platform::get_attributes(path, current) != platform::NO_ERROR) {
    (void)winlib::msg_box("File open error %s \n", winlib::shown_name(path).c_str());
  }
  winlib::Window* window = nullptr;
  (void)winlib::msg_open(&window, DIALOG_TEXT, winlib::shown_name(path).c_str(), "", "");
  for (bool done = false; !done && window != nullptr;) {
    // Each round selects the window again and rereads attributes and time, so the display shows
    // what the file system actually kept after the last change.
    winlib::win_select(window);
    platform::FileTime stamp;
    (void)platform::get_attributes(path, current);
    (void)platform::get_file_time(path, stamp);
    show_state(time_text(stamp.time), date_text(stamp.date), current);
    platform::KeyCode key = upper(winlib::getkey());
    // Starts equal to the current bits, so a key that toggles nothing causes no write below.
    std::uint8_t wanted = current;
    for (const Toggle& toggle : TOGGLES) {
      if (key == toggle.key) {
        wanted ^= toggle.bit;
      }
    }
    // The time can be edited for files only; on a directory T does nothing.
    if (key == 'T' && !directory) {
      edit_stamp(path, stamp);
    }
    done = key == platform::KC_ENTER || key == platform::KC_ESC;
    constexpr std::uint8_t kWritten =
        platform::FILE_ARCHIVE | platform::FILE_HIDDEN | platform::FILE_READONLY | platform::FILE_SYSTEM;
    // Compares just the four bits the dialog can toggle. The directory bit may be among the
    // current ones and is taken out before writing, as it is not an attribute to set.
    if ((wanted & kWritten) != (current & kWritten) &&
        platform::set_attributes(path, static_cast<std::uint8_t>(wanted & ~platform::FILE_DIRECTORY)) !=
            platform::NO_ERROR) {
      report_refused(path);
    }
  }
  winlib::msg_close(window);
  return 0;
}

}  // namespace fileops
