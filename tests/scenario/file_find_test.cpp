// File find as a user sees it: "Search :", the hits of several folders in the global list with the
// cursor entry's full path, no hits, the start folder and pattern of the typed text, Esc keeping the
// hits so far, and a nested run in the cursor entry's folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kF4 = KC_F1 + 3;

// Alt-F, f (Filefind), the text and Enter.
std::vector<KeyCode> find_keys(const std::string& text) {
  return keys({{kShiftF3, KC_ALT_F, 'f'}, text_keys(text), {KC_ENTER}});
}

class FileFind : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }
  Harness h;
};

TEST_F(FileFind, HitsOfSeveralFoldersFormAGlobalListWithTheFullPathBelow) {
  h.file("C:\\SRC\\main.c", "int main;");
  h.file("C:\\SRC\\LIB\\util.c", "u");
  h.file("C:\\DOC\\main.c", "again");
  h.file("C:\\DOC\\notes.txt");
  h.run({{find_keys("*.c"),
          [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\*.*") << h.screen();
            EXPECT_EQ(h.text(2, 4, 12), "main     c  ");
            EXPECT_EQ(h.text(2, 5, 12), "main     c  ");
            EXPECT_EQ(h.text(2, 6, 12), "util     c  ");
            EXPECT_EQ(trim(h.text(2, 7, 12)), "");
            EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\DOC\\main.c");
            EXPECT_EQ(h.text(67, 5, 10), "         3");  // TOTAL FILES
            EXPECT_TRUE(h.text(2, 4, 63).find("         5  ") != std::string::npos) << h.text(2, 4, 63);
          }},
         {{KC_DOWN}, [&] { EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\SRC\\main.c"); }},
         {{KC_SPACE},
          [&] {  // the size view of a global list shows every entry with its full path
            EXPECT_EQ(h.text(2, 4, 14), "C:\\DOC\\main.c ") << h.screen();
            EXPECT_EQ(h.text(2, 6, 18), "C:\\SRC\\LIB\\util.c ");
          }},
         {{KC_SPACE},
          [&] {  // back in the brief view nothing of the size view is left right of the columns
            EXPECT_EQ(trim(h.text(61, 4, 4)), "") << h.screen();
          }},
         {{kF4},
          [&] {  // a nested run starts in the cursor entry's folder
            EXPECT_NE(h.row(3).find("C:\\SRC"), std::string::npos) << h.screen();
            EXPECT_EQ(h.text(2, 5, 3), "LIB");
          }},
         {{KC_ESC}, [&] { EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\SRC\\main.c") << h.screen(); }},
         {{KC_ESC},
          [&] {  // back in the list the search started from, in the folder it showed
            EXPECT_EQ(trim(h.row(23)), "C:\\*.*");
            EXPECT_EQ(h.text(2, 4, 3), "DOC");
          }}});
}

TEST_F(FileFind, TheTypedTextGivesTheStartFolderAndThePattern) {
  h.file("C:\\A.BAK");
  h.file("C:\\SUB\\B.BAK");
  h.file("C:\\DOC\\X.TXT");
  h.file("C:\\DOC\\IN\\Y.TXT");
  h.file("C:\\Z.TXT");
  h.start_in("C:\\SUB");
  h.run({{find_keys("*.BAK"),
          [&] {  // no "\": the whole drive
            EXPECT_EQ(h.text(2, 4, 5), "A    ") << h.screen();
            EXPECT_EQ(h.text(2, 5, 5), "B    ");
          }},
         {keys({{KC_ESC, KC_ALT_F, 'f'}, text_keys("C:\\DOC\\*.TXT"), {KC_ENTER}}),
          [&] {
            EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\DOC\\X.TXT") << h.screen();
            EXPECT_EQ(trim(h.text(2, 6, 5)), "");  // Z.TXT lies outside C:\DOC
          }},
         {keys({{KC_ESC, KC_ALT_F, 'f'}, text_keys("*.none"), {KC_ENTER}}),
          [&] { EXPECT_NE(h.screen().find(" No Files found ! "), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_NE(h.row(3).find("C:\\SUB"), std::string::npos) << h.screen(); }}});
}

TEST_F(FileFind, EscDuringTheSearchAsksAndStops) {
  for (int i = 0; i < 30; ++i) {
    h.file("C:\\D" + std::to_string(i) + "\\F.C");
  }
  // Typed ahead, the Esc comes before the first folder: the hits so far are none.
  h.run(
      {{keys({find_keys("*.c"), {KC_ESC}}),
        [&] { EXPECT_NE(h.screen().find(" Cancel operation ? "), std::string::npos) << h.screen(); }},
       {{'y'}, [&] { EXPECT_NE(h.screen().find(" No Files found ! "), std::string::npos) << h.screen(); }}});
}

TEST_F(FileFind, NamesAreDataAndHiddenFilesFollowTheUserLevel) {
  h.file("C:\\we^ird.c");
  h.file(std::string("C:\\x\xff.c"));
  h.file("C:\\.dot.c");
  h.file("C:\\.hid\\in.c");
  h.run({{find_keys("*.c"),
          [&] {
            EXPECT_EQ(h.text(2, 4, 12), "we^ird   c  ") << h.screen();
            EXPECT_EQ(h.text(2, 5, 12), "x\u00A0       c  ");
            EXPECT_EQ(trim(h.text(2, 6, 12)), "");  // hidden ones stay out for a beginner
          }},
         {{KC_ESC, KC_ALT_T, 'u', 'a'}, [] {}},
         {keys({{KC_ALT_F, 'f'}, text_keys("*.c"), {KC_ENTER}}),
          [&] {  // an advanced user finds hidden files and searches hidden folders; a leading dot
                 // belongs to the name
            EXPECT_EQ(trim(h.text(2, 4, 12)), ".dot     c") << h.screen();
            EXPECT_EQ(trim(h.text(2, 5, 12)), "in       c") << h.screen();
          }}});
}

TEST_F(FileFind, TheEditorRunsOnAHitInItsOwnFolder) {
  std::string recorder = h.root() + "/rec";
  std::string calls = h.root() + "/calls";
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s|%s\\n' \"$PWD\" \"$*\" >> '" << calls << "'\n";
  ::chmod(recorder.c_str(), 0755);
  setup::SetupBlock block{};
  block.display_mode = setup::DISPLAY_SINGLE;
  std::string editor = recorder + " -e";
  std::memcpy(block.editor, editor.data(), std::min(editor.size(), sizeof block.editor - 1));
  std::ofstream(h.setup_file(), std::ios::binary).write(reinterpret_cast<const char*>(&block), sizeof block);
  h.file("C:\\A\\one.txt");
  h.file("C:\\B\\two.txt");
  h.run({{keys({{KC_ALT_F, 'f'}, text_keys("*.txt"), {KC_ENTER}}), nullptr},
         {{KC_DOWN}, [&] { EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\B\\two.txt") << h.screen(); }},
         {{'e'}, nullptr}});
  std::ifstream in(calls);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), h.host("C:\\B") + "|-e " + h.host("C:\\B\\two.txt") + "\n");
}

TEST_F(FileFind, AHitInAnotherFolderIsCopiedFromTheGlobalList) {
  h.file("C:\\A\\one.txt", "1");
  h.file("C:\\B\\two.txt", "22");
  h.run({{find_keys("*.txt"), nullptr},
         {keys({{KC_DOWN, 'c', KC_ALT_D}, text_keys("D:\\"), {KC_ENTER}}),
          [&] { EXPECT_NE(h.screen().find("New name :"), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\B\\two.txt") << h.screen(); }}});
  std::ifstream in(h.host("D:\\two.txt"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "22");
}

TEST_F(FileFind, DeleteAndACopyOfTheSelectedHitsWorkAcrossFolders) {
  h.file("C:\\A\\one.txt", "1");
  h.file("C:\\B\\two.txt", "22");
  h.file("C:\\C\\three.txt", "333");
  h.folder("D:\\OUT");
  h.run(
      {{find_keys("*.txt"), nullptr},
       {{KC_DOWN, 'd'},
        [&] { EXPECT_NE(h.screen().find(" Delete ' three.txt ' ? "), std::string::npos) << h.screen(); }},
       {{'y'},
        [&] {
          EXPECT_EQ(h.text(67, 5, 10), "         2") << h.screen();
          EXPECT_EQ(trim(h.text(2, 21, 63)), "C:\\B\\two.txt");
        }},
       {keys({{'s'}, text_keys("*.txt"), {KC_ENTER}}), [&] { EXPECT_EQ(h.text(67, 11, 10), "         2"); }},
       {keys({{KC_ALT_C, KC_ALT_D}, text_keys("D:\\OUT"), {KC_ENTER}}),
        [&] { EXPECT_NE(h.screen().find(" With confirmation ? "), std::string::npos) << h.screen(); }},
       {{'n'}, nullptr}});
  EXPECT_FALSE(std::filesystem::exists(h.host("C:\\C\\three.txt")));
  EXPECT_TRUE(std::filesystem::exists(h.host("C:\\A\\one.txt")));
  EXPECT_TRUE(std::filesystem::exists(h.host("D:\\OUT\\one.txt")));
  EXPECT_TRUE(std::filesystem::exists(h.host("D:\\OUT\\two.txt")));
}

}  // namespace
}  // namespace scenario
