/*
 * Checks the name check, the screen dump, the drive queries, the file size and the field writer
 * through their public functions. The fixture replaces the message calls with one that records
 * each text and answers Esc, so a refused name needs no key press. After each test the earlier
 * calls return and the user level source is cleared, since it may point at a local variable of the
 * finished test. Tests that touch files or drives first create a TestFolder, which they then reach
 * as drive C:.
 */
#include "winlib/general_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/test_folder.h"
#include "winlib/message_calls.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::testing::TestFolder;

// At namespace scope because the recording lambda captures nothing and could not reach a fixture
// member.
std::vector<std::string> boxes;

class GeneralServicesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    boxes.clear();
    before_ = set_message_calls({nullptr, nullptr, [](const std::string& text) -> KeyCode {
                                   boxes.push_back(text);
                                   return platform::KC_ESC;
                                 }});
  }
  void TearDown() override {
    set_message_calls(before_);
    set_user_level_source(nullptr);
  }

  // A file that cannot be opened gives an empty text, so two equal results alone do not prove that
  // the dumps were written; the dump test also checks the rows.
  static std::string contents(const std::string& host) {
    std::ifstream in(host);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  MessageCalls before_;
};

TEST_F(GeneralServicesTest, NameCheckAtBeginnerLevel) {
  // No level source is set, so level 0 applies. The names vary the colon's index, try the other
  // refused characters, and include a path and the empty name, which pass.
  struct Case {
    const char* name;
    int expected;
  } cases[] = {
      {"report.txt", 0}, {"C:\\work\\new", 0}, {"d:x", 0},   {"a:b:c", 4}, {"ab:c", 4},
      {":x", 4},         {"a/b", 4},           {"a|b", 4},   {"<x>", 4},   {"a=b", 4},
      {"a;b", 4},        {"a,b", 4},           {"*.txt", 4}, {"file?", 4}, {"", 0},
  };
  for (const Case& c : cases) {
    // Emptied for each name, so the size below counts the boxes of this name alone.
    boxes.clear();
    EXPECT_EQ(name_check(c.name), c.expected) << c.name;
    EXPECT_EQ(boxes.size(), c.expected == 4 ? 1u : 0u) << c.name;
  }
  EXPECT_EQ(name_check("a:b:c"), 4);
  EXPECT_EQ(boxes.back(), " Fehler in Namen \n a:b:c");
}

TEST_F(GeneralServicesTest, NameCheckPassesEverythingAboveBeginner) {
  std::uint16_t level = 1;
  set_user_level_source(&level);
  // The second colon, the star and the question mark would each be refused at level 0, so 0
  // without a box shows that the level decided.
  EXPECT_EQ(name_check("a:b:c*?"), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GeneralServicesTest, TwoScreenDumpsGetNumberedFiles) {
  TestFolder folder;
  folder.folder("work");
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("C:\\work"), platform::NO_ERROR);
  // The counter is global and the file names read below depend on it, so it must start from a
  // known value.
  screen_dump_counter = 0;
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 20, 3, 0x17, 0x17, WIN_SINGLE, {}), 0);
  win_print(1, 1, "dump ä", 18, PRINT_PLAIN);

  EXPECT_EQ(screen_dump(), 0);
  // Nothing is drawn between the two dumps, so both files must hold the same text.
  EXPECT_EQ(screen_dump(), 0);
  EXPECT_EQ(screen_dump_counter, 2);
  std::string first = contents(folder.host("work/__mv_00.pic"));
  EXPECT_EQ(first, contents(folder.host("work/__mv_01.pic")));
  std::istringstream rows(first);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) {
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 25u);
  // 20 window cells and 60 blanks make a row of 80 columns.
  EXPECT_EQ(lines[0], "┌──────────────────┐" + std::string(60, ' '));
  EXPECT_EQ(lines[1], "│dump ä            │" + std::string(60, ' '));
  win_close(win);
}

TEST_F(GeneralServicesTest, DriveReadyOnExistingAndMissingDrives) {
  TestFolder folder;
  folder.folder("d");
  // Three drives are configured, which is the count expected below.
  platform::drives_configure("C=" + folder.root() + ";D=" + folder.host("d") + ";Z=/");
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  int prev = 0;
  int count = 0;
  // D: is empty: still ready, and it becomes the current drive.
  EXPECT_EQ(drive_ready(4, prev, count), 0);
  EXPECT_EQ(prev, 3);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(platform::current_drive_letter(), 'D');
  // Q: does not exist: its error comes back and D: stays.
  EXPECT_EQ(drive_ready(17, prev, count), platform::ERROR_INVALID_DRIVE);
  // 4 is D:, left current by the successful call before.
  EXPECT_EQ(prev, 4);
  EXPECT_EQ(platform::current_drive_letter(), 'D');

  DriveInfo info;
  int drive = 0;
  EXPECT_EQ(current_drive_info(drive, count, info), 0);
  EXPECT_EQ(drive, 4);
  EXPECT_GT(info.units_total, 0u);
  EXPECT_GT(info.bytes_per_sector, 0);
  // `info` still holds the figures of D: here, so the zero below also shows that a failed query
  // clears old counts.
  EXPECT_EQ(drive_info(17, info), 0);
  EXPECT_EQ(info.fs_type, 99);
  EXPECT_EQ(info.units_total, 0u);
  std::string label;
  EXPECT_EQ(current_drive(label), 4);
  EXPECT_EQ(label, "d");
}

TEST_F(GeneralServicesTest, FileSizeOfFirstMatch) {
  TestFolder folder;
  folder.file("big.dat", std::string(1234, 'x'));
  EXPECT_EQ(file_size("C:\\big.dat"), 1234u);
  EXPECT_EQ(file_size("C:\\b*.dat"), 1234u);
  EXPECT_EQ(file_size("C:\\none.dat"), 0u);
}

// A text padded to the 18 interior cells of a 20-column framed window.
std::string pad(std::string text) {
  // Counts bytes, which equal cells only for ASCII texts such as those used here.
  text.resize(18, ' ');
  return text;
}

TEST_F(GeneralServicesTest, FieldInWindowKeepsTheCurrentWindowAndTheFrame) {
  Window* target = nullptr;
  Window* other = nullptr;
  ASSERT_EQ(win_open(&target, 1, 1, 20, 3, 0x17, 0x17, WIN_SINGLE, {}), 0);
  ASSERT_EQ(win_open(&other, 30, 10, 10, 3, 0x17, 0x17, WIN_SINGLE, {}), 0);
  field_in_window(target, "NAME", 1, 1, 1, "C:\\DIR");
  EXPECT_EQ(rect(0, 1, 20, 1)[0], "│" + pad("C:\\DIR\\NAME") + "│");
  field_in_window(target, "X", 1, 1, 1, "C:\\");
  EXPECT_EQ(rect(0, 1, 20, 1)[0], "│" + pad("C:\\X") + "│");
  // 26 letters meet 18 interior cells, so A to R remain and the right frame side survives.
  field_in_window(target, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 1, 1, "");
  EXPECT_EQ(rect(0, 1, 20, 1)[0], "│ABCDEFGHIJKLMNOPQR│");
  // `other` was opened last, and each call had to select `target` and then return to it.
  EXPECT_EQ(current_window, other);
  win_close(other);
  win_close(target);
}

}  // namespace
}  // namespace winlib
