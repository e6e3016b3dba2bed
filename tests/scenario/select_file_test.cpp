// The file select dialog " Auswahl ", reached through the editor with an empty name: walking folders
// and drives, a typed name, the mask, the views, and the entry drive and folder kept. Reading a folder
// takes a waiting key as a possible Esc, so every key that reads one ends its step.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/files/drives.h"

namespace scenario {
namespace {

using namespace platform;

constexpr KeyCode kF3 = KC_F1 + 2;
constexpr KeyCode kCtrlD = KC_CTRL_A + 3;

class SelectFile : public ::testing::Test {
 protected:
  // F on the folder under the cursor proposes an empty name; Enter then opens the dialog.
  static std::vector<KeyCode> open_dialog() { return {'F', KC_ENTER}; }
  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }
  // The text of the dialog's list rows (without frames).
  std::string list_rows() const {
    std::string rows;
    for (int row = 4; row <= 18; ++row) {
      rows += trim(h.text(11, row, 48)) + "|";
    }
    return rows;
  }
  static std::string current() {
    std::string dir;
    (void)current_directory(0, dir);
    return dir;
  }

  Harness h;
};

TEST_F(SelectFile, EscLeavesWithNothingAndTheFolderAsItWas) {
  h.folder("C:\\SUB\\DEEP");
  h.start_in("C:\\SUB");
  h.run({{open_dialog(),
          [&] {
            EXPECT_TRUE(shows(" Auswahl ")) << h.screen();
            EXPECT_TRUE(shows(" Files "));
            EXPECT_TRUE(shows("TAB for filename, SPACE, Mask, CTRL-Key"));
          }},
         {{KC_DOWN, KC_ENTER}, [&] { EXPECT_EQ(list_rows().find("DEEP"), std::string::npos) << h.screen(); }},
         {{KC_CTRL_BACKSPACE}, [&] { EXPECT_NE(list_rows().find("SUB"), std::string::npos) << h.screen(); }},
         {{KC_ESC}, [&] {
            EXPECT_FALSE(shows(" Auswahl "));
            EXPECT_FALSE(shows("TOP OF FILE"));
            EXPECT_EQ(current(), "C:\\SUB");
          }}});
}

TEST_F(SelectFile, AFileOnAnotherDriveIsOpenedWithItsFullPathAndTheDriveComesBack) {
  h.folder("C:\\SUB");
  h.file("D:\\FILE.TXT", "on d\n");
  h.start_in("C:\\SUB");
  h.run({{open_dialog(), nullptr},
         {{kCtrlD}, [&] { EXPECT_NE(list_rows().find("FILE     TXT"), std::string::npos) << h.screen(); }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(trim(h.text(1, 25, 40)), "D:\\FILE.TXT");
            EXPECT_EQ(trim(h.row(3)), "on d");
            EXPECT_EQ(current(), "C:\\SUB");
          }},
         {{kF3}, [&] { EXPECT_EQ(current(), "C:\\SUB"); }}});
}

TEST_F(SelectFile, ATypedNameIsTakenAsTyped) {
  h.folder("C:\\SUB");
  h.start_in("C:\\SUB");
  h.run({{open_dialog(), nullptr}, {keys({{KC_TAB}, text_keys("notes.txt"), {KC_ENTER}}), [&] {
                                      EXPECT_EQ(trim(h.text(1, 25, 40)), "C:\\SUB\\notes.txt") << h.screen();
                                      EXPECT_TRUE(shows("TOP OF FILE"));
                                    }}});
}

TEST_F(SelectFile, TheMaskShowsFoldersAndMatchingFilesOnly) {
  h.folder("C:\\SUB");
  h.file("C:\\A.TXT");
  h.file("C:\\B.DAT");
  h.run({{open_dialog(), nullptr},
         {{'K'}, [&] { EXPECT_TRUE(shows("Mask :")) << h.screen(); }},
         {keys({text_keys("*.TXT"), {KC_ENTER}}),
          [&] {
            std::string rows = list_rows();
            EXPECT_NE(rows.find("SUB"), std::string::npos) << h.screen();
            EXPECT_NE(rows.find("A        TXT"), std::string::npos);
            EXPECT_EQ(rows.find("B        DAT"), std::string::npos);
          }},
         {{KC_SPACE}, [&] {
            // The full view: one entry a row with its size.
            EXPECT_NE(list_rows().find("<DIR>"), std::string::npos) << h.screen();
          }}});
}

}  // namespace
}  // namespace scenario
