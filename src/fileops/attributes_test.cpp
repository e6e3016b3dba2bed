/*
 * Checks the texts of packed stamps and attribute bits, the limits of the stamp parser, and the
 * attribute dialog driven by scripted keys. The dialog tests create a file or folder through the
 * fixture and queue their key groups with script before the dialog starts. Afterwards they read
 * the result back from the disk, so they prove what was written and not just what was drawn.
 */
#include "fileops/attributes.h"

#include <sys/stat.h>

#include "fileops/fileops_test_fixture.h"
#include "platform/files/dir_search.h"
#include "platform/files/file_ops.h"
#include "winlib/line_editor.h"

namespace fileops {
namespace {

using platform::KC_ENTER;
using platform::KC_ESC;

class Attributes : public FileOpsTest {};

TEST_F(Attributes, TextsOfStampsAndBits) {
  EXPECT_EQ(time_text((9 << 11) | (5 << 5)), "09:05");
  EXPECT_EQ(date_text(((1999 - 1980) << 9) | (12 << 5) | 24), "24.12.1999");
  EXPECT_EQ(attribute_text(platform::FILE_READONLY | platform::FILE_ARCHIVE), "..RA");
  EXPECT_EQ(attribute_text(platform::FILE_HIDDEN | platform::FILE_SYSTEM), "HS..");
  // The year field has seven bits, so 1980 + 127 = 2107 is the last year that fits and 2108 must
  // be refused. 29.02.2001 has fields that are each in range but is no real day, as 2001 is not a
  // leap year.
  const struct {
    const char* time;
    const char* date;
    bool taken;
  } cases[] = {
      {"09:05", "24.12.1999", true},  {"23:59", "31.12.2107", true},  {"24:00", "01.01.2000", false},
      {"12:60", "01.01.2000", false}, {"12:00", "29.02.2001", false}, {"12:00", "31.12.1979", false},
      {"12:00", "01.01.2108", false}, {"ab", "01.01.2000", false},
  };
  for (const auto& c : cases) {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    EXPECT_EQ(parse_stamp(c.time, c.date, time, date), c.taken) << c.time << " " << c.date;
  }
}

TEST_F(Attributes, KeysToggleAtOnceAndEscKeepsThem) {
  file("f.txt", "x");
  // Both cases of the letter must toggle the same bit, so r and R cancel out while the single h
  // stays set.
  script({{}, {'r'}, {'R'}, {'h'}, {KC_ESC}});
  EXPECT_EQ(attribute_dialog("C:\\f.txt", 0), 0);
  EXPECT_TRUE(shown(" Attr : ...A"));
  EXPECT_TRUE(shown(" Attr : ..RA"));
  EXPECT_TRUE(shown(" Change: Time Archive Read only Hidden System"));
  std::uint8_t attr = 0;
  ASSERT_EQ(platform::get_attributes("C:\\f.txt", attr), platform::NO_ERROR);
  EXPECT_EQ(attr & platform::FILE_READONLY, 0);  // R twice: as it was
  EXPECT_EQ(attr & platform::FILE_HIDDEN, platform::FILE_HIDDEN) << "kept after Esc";
}

TEST_F(Attributes, TimeAndDateAreTakenOnlyWhenBothEndWithEnter) {
  file("f.txt", "x");
  platform::FileTime before;
  ASSERT_EQ(platform::get_file_time("C:\\f.txt", before), platform::NO_ERROR);
  Keys keys = {'t'};
  for (const char* text : {"09:05", "24.12.1999"}) {
    keys.push_back(platform::KC_HOME);
    for (const char* c = text; *c != 0; ++c) {
      keys.push_back(static_cast<platform::KeyCode>(*c));
    }
    keys.push_back(KC_ENTER);
  }
  script({{}, keys, {KC_ENTER}});
  // The fields open with the old stamp in them; after Home the typed characters have to overwrite
  // it, not push it to the right.
  winlib::insert_off();
  EXPECT_EQ(attribute_dialog("C:\\f.txt", 0), 0);
  platform::FileTime after;
  ASSERT_EQ(platform::get_file_time("C:\\f.txt", after), platform::NO_ERROR);
  EXPECT_EQ(time_text(after.time), "09:05");
  EXPECT_EQ(date_text(after.date), "24.12.1999");
  EXPECT_EQ(after.time & 31, 0);  // seconds 0
  // A directory's time is not edited; its search bits never change.
  folder("D");
  ::chmod(host("D").c_str(), 0755);
  script({{}, {'t'}, {'r'}, {'r'}, {KC_ENTER}});
  EXPECT_EQ(attribute_dialog("C:\\D", platform::FILE_DIRECTORY), 0);
  struct stat info {};
  ASSERT_EQ(::stat(host("D").c_str(), &info), 0);
  // 0111 picks the execute bits of owner, group and others, which on a directory grant search; two
  // read-only toggles must leave all three set.
  EXPECT_EQ(info.st_mode & 0111, 0111U);
}

}  // namespace
}  // namespace fileops
