// Lists that follow the disk: files made, removed, renamed and grown by other programs while the
// program shows their folder, a burst of them, the shown folder removed, the tree beside the list, the
// program's own commands, and the setting that turns it off. The outside changes are made while the
// program waits for a key; the live lists' clock runs only while a step waits for the screen.
#include "app/live_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
namespace fs = std::filesystem;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kF3 = KC_F1 + 2;
constexpr KeyCode kShiftF5 = KC_SHIFT_F1 + 4;

// The words of the cells of `row` from column `col` on whose colour is `attr` (the cursor cell, a
// selected file), joined by blanks.
std::string words_in_colour(const Harness& h, int attr, int first_col = 2, int last_col = 39) {
  std::string text;
  for (int row = 4; row <= 17; ++row) {
    for (int col = first_col; col <= last_col; ++col) {
      if (h.attr(col, row) != attr) {
        continue;
      }
      int end = col;
      while (end < last_col && h.attr(end + 1, row) == attr) {
        ++end;
      }
      std::istringstream words(h.text(col, row, end - col + 1));
      std::string word;
      while (words >> word) {
        text += (text.empty() ? "" : " ") + word;
      }
      col = end;
    }
  }
  return text;
}

// The names shown in the left list of two (brief view, one column of 14 rows).
std::vector<std::string> left_names(const Harness& h) {
  std::vector<std::string> names;
  for (int row = 4; row <= 17; ++row) {
    std::string name = trim(h.text(2, row, 17));
    if (!name.empty()) {
      names.push_back(name);
    }
  }
  return names;
}

bool shows(const Harness& h, const std::string& text) {
  return h.screen().find(text) != std::string::npos;
}

class LiveLists : public ::testing::Test {
 protected:
  void SetUp() override {
    setup::setup_block = {};
    app::live_counts() = {};
  }
  Harness h;
};

TEST_F(LiveLists, OutsideCreateRemoveRenameAndGrowKeepCursorAndSelection) {
  for (const char* name : {"ALPHA", "BETA", "DELTA", "GAMMA"}) {
    h.file(std::string("C:\\") + name, "1");
  }
  h.run({{{KC_DOWN, KC_ENTER},
          [&] {
            EXPECT_EQ(words_in_colour(h, 0x4F), "DELTA ◄");
            EXPECT_EQ(words_in_colour(h, 0x0E), "BETA");
            // Another program works in the shown folder meanwhile.
            h.file("C:\\CHI", "22");
            fs::remove(h.host("C:\\ALPHA"));
            fs::rename(h.host("C:\\GAMMA"), h.host("C:\\EPSILON"));
            std::ofstream(h.host("C:\\DELTA"), std::ios::app) << "grown";
          }},
         {{},
          [&] {
            EXPECT_EQ(left_names(h), (std::vector<std::string>{"BETA", "CHI", "DELTA", "EPSILON"}));
            EXPECT_EQ(words_in_colour(h, 0x4F), "DELTA ◄");
            EXPECT_EQ(words_in_colour(h, 0x0E), "BETA");
            // The other list shows the same folder and follows it too.
            EXPECT_EQ(trim(h.text(42, 5, 17)), "CHI");
            EXPECT_EQ(h.text(2, 19, 18), "TOTAL :         4 ");
            EXPECT_EQ(h.text(2, 20, 18), "SELECT:         1 ");
            EXPECT_LE(Harness::live_clock(), 300);  // shown within 300 ms
            EXPECT_EQ(app::live_counts().read_whole, 0);
          },
          [&] { return shows(h, "EPSILON") && !shows(h, "ALPHA"); }},
         {{KC_SPACE}, [&] {  // the full view shows the grown size of the cursor entry
            EXPECT_NE(h.screen().find("DELTA                6 "), std::string::npos) << h.screen();
          }}});
}

TEST_F(LiveLists, ARenamedCursorEntryKeepsTheCursor) {
  for (const char* name : {"A1", "B2", "C3"}) {
    h.file(std::string("C:\\") + name);
  }
  h.run({{{KC_ENTER, KC_UP},
          [&] {
            EXPECT_EQ(words_in_colour(h, 0x2F), "A1 ◄");  // selected and under the cursor
            fs::rename(h.host("C:\\A1"), h.host("C:\\Z9"));
          }},
         {{},
          [&] {
            EXPECT_EQ(left_names(h), (std::vector<std::string>{"B2", "C3", "Z9"})) << h.screen();
            EXPECT_EQ(words_in_colour(h, 0x2F), "Z9 ◄");
          },
          [&] { return shows(h, "Z9"); }}});
}

TEST_F(LiveLists, ABurstOfTenThousandFilesIsShownAFewTimes) {
  h.folder("C:\\BURST");
  h.start_in("C:\\BURST");
  int made = 0;
  h.run({{{},
          [&] {
            EXPECT_EQ(h.text(2, 19, 18), "TOTAL :     10001 ");  // and ".."
            // The files came over about 320 ms of the clock; each showing reads only the new names.
            EXPECT_LE(app::live_counts().shown, 3);
            EXPECT_EQ(app::live_counts().read_whole, 0);
          },
          [&] {
            if (made < 10000) {  // a thousand files each time the program waits
              for (int end = made + 1000; made < end; ++made) {
                h.file("C:\\BURST\\F" + std::to_string(made));
              }
              return false;
            }
            return shows(h, "TOTAL :     10001");
          }}});
}

TEST_F(LiveLists, AShownFolderThatIsRemovedGivesWayToItsNearestParent) {
  h.folder("C:\\KEEP\\GONE\\DEEP");
  h.file("C:\\KEEP\\STAYS");
  h.start_in("C:\\KEEP\\GONE\\DEEP");
  h.run({{{}, [&] { fs::remove_all(h.host("C:\\KEEP\\GONE")); }},
         {{},
          [&] {
            EXPECT_TRUE(shows(h, "Directory C:\\KEEP\\GONE\\DEEP no longer exists !")) << h.screen();
            EXPECT_TRUE(shows(h, "Now showing C:\\KEEP"));
          },
          [&] { return shows(h, "no longer exists"); }},
         {{KC_ENTER}, [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\KEEP\\*.*");
            EXPECT_EQ(left_names(h), (std::vector<std::string>{"..", "STAYS"}));
            EXPECT_EQ(trim(h.text(42, 4, 17)), "..");  // the other list moved as well
          }}});
}

TEST_F(LiveLists, TheTreeBesideTheListFollowsNewAndRemovedFolders) {
  h.folder("C:\\OLD");
  h.run({{{kShiftF3, kShiftF3},
          [&] {
            EXPECT_TRUE(shows(h, "OLD"));
            fs::create_directory(h.host("C:\\NEW"));
            fs::remove(h.host("C:\\OLD"));
          }},
         {{},
          [&] {
            EXPECT_EQ(trim(h.text(56, 5, 10)), "NEW");  // the tree beside the list, right of column 50
            EXPECT_FALSE(shows(h, "OLD")) << h.screen();
          },
          [&] { return !shows(h, "OLD"); }}});
}

TEST_F(LiveLists, TheProgramsOwnCommandsCauseNoFurtherRead) {
  h.file("C:\\ONE", "1");
  h.file("C:\\TWO", "2");
  std::int64_t start = 0;
  h.run({{{kShiftF3}, nullptr},                        // one list: no other list for the changes to reach
         {keys({{KC_DEL}, text_keys("y")}), nullptr},  // delete ONE; the cursor goes on to TWO
         {keys({{'r', KC_END}, std::vector<KeyCode>(3, KC_BACKSPACE), text_keys("THREE"), {KC_ENTER}}),
          nullptr},
         {keys({{kShiftF5}, text_keys("C:\\MADE"), {KC_ENTER}}), nullptr},
         {{'y'}, nullptr},
         {{},
          [&] {
            EXPECT_EQ(trim(h.text(2, 4, 20)), "MADE") << h.screen();
            EXPECT_EQ(h.text(2, 5, 5), "THREE");
            EXPECT_EQ(app::live_counts().shown, 0);
            EXPECT_EQ(app::live_counts().patched, 0);
            EXPECT_EQ(app::live_counts().read_whole, 0);
          },
          [&] {
            if (start == 0) {
              start = Harness::live_clock() + 1;
            }
            return Harness::live_clock() - start > 600;  // long enough for any showing to come
          }}});
}

TEST_F(LiveLists, TurnedOffTheListsWaitForF3) {
  h.file("C:\\FIRST");
  h.run({{keys({{KC_ALT_T}, text_keys("l")}),
          [&] { EXPECT_TRUE(shows(h, "Update lists live ?")) << h.screen(); }},
         {text_keys("n"), [&] { h.file("C:\\SECOND"); }},
         {{}, [&] { EXPECT_FALSE(shows(h, "SECOND")); }, [&] { return Harness::live_clock() > 1000; }},
         {{kF3}, [&] { EXPECT_TRUE(shows(h, "SECOND")); }},
         {keys({{KC_ALT_T}, text_keys("s")}), [&] {
            std::ifstream file(h.setup_file(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            ASSERT_EQ(bytes.size(), 1158U);
            EXPECT_EQ(bytes[1154], 1);  // kept in the setup file's spare bytes
            EXPECT_EQ(bytes[1155], 0);
          }}});
}

}  // namespace
}  // namespace scenario
