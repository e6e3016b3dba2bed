// The entry point: results, the start key's search that also takes a match at the start, and a nested
// editor that leaves the outer editor's open files alone.
#include "editor/edit_file.h"

#include <gtest/gtest.h>

#include "editor/line_chain.h"
#include "platform/files/test_folder.h"
#include "winlib/keyboard_test_fixture.h"

namespace editor {
namespace {

constexpr platform::KeyCode kF3 = platform::KC_F1 + 2;
constexpr platform::KeyCode kCtrlF = platform::KC_CTRL_A + 5;

class EditFileTest : public winlib::KeyboardTest {
 protected:
  platform::testing::TestFolder folder;

  // The status row's right part on a kept screen.
  std::string status(std::size_t screen) const { return text_at(screen, 44, 24, 27); }
};

TEST_F(EditFileTest, ResultsForAFileReadANewFileAndAnUnreadableOne) {
  folder.file("A.TXT", "a\n");
  folder.folder("DIR");
  script({{kF3}, {kF3}, {platform::KC_ESC}});
  EXPECT_EQ(edit_file("C:\\A.TXT"), EDIT_READ);
  EXPECT_EQ(edit_file("C:\\NEW.TXT"), EDIT_NEW);
  EXPECT_EQ(edit_file("C:\\DIR"), EDIT_CANCELLED);  // a folder is not read, and says so
  EXPECT_TRUE(shows(screens_.back(), "File open error C:\\DIR")) << screens_.size();
  EXPECT_EQ(open_files, nullptr);
}

TEST_F(EditFileTest, TheStartKeySearchFindsAMatchAtTheStartOfTheFirstLine) {
  folder.file("S.TXT", "abc first\nsecond abc\n");
  script({{}, {kCtrlF}, {kF3}});
  EXPECT_EQ(edit_file("C:\\S.TXT", kCtrlF, "abc"), EDIT_READ);
  ASSERT_GE(screens_.size(), 2u);
  EXPECT_EQ(status(0), "Line 1     Row 1    REPLACE");  // the match at column 0 of line 1
  EXPECT_EQ(status(1), "Line 2     Row 8    REPLACE");  // search again goes on behind it
}

TEST_F(EditFileTest, ANestedEditorWorksOnItsOwnOpenFiles) {
  folder.file("OUTER.TXT", "outer\n");
  folder.file("INNER.TXT", "inner\n");
  EditFile* outer = open_file_append();
  script({{kF3}});
  EXPECT_EQ(edit_file("C:\\INNER.TXT"), EDIT_READ);
  EXPECT_EQ(open_files, outer);
  EXPECT_EQ(outer->next, nullptr);
  close_all_files();
}

}  // namespace
}  // namespace editor
