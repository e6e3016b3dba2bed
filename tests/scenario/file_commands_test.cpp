// The file commands as a user sees them: copy, move, delete, rename, make directory, attributes and
// directory sizes, with their prompts, questions, progress and counter boxes, and both lists refreshed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/files/test_small_disk.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Function key codes are taken as consecutive, so the offset is the key number less one: F2 is F1
// + 1, and Shift-F5 below is Shift-F1 + 4.
constexpr KeyCode kF2 = KC_F1 + 1;
constexpr KeyCode kShiftF5 = KC_SHIFT_F1 + 4;
// D is the fourth letter, three after A.
constexpr KeyCode kCtrlD = KC_CTRL_A + 3;

// Each test hands h.run a list of steps: keys, then a check of screen and disk once they have
// taken effect, or nullptr where the step only leads on to the next one. h.text takes column, row
// and width; column 2 begins the first list and column 42 the second, and row 4 is where their
// first entry stands.
class FileCommands : public ::testing::Test {
 protected:
  // The setup block is global and outlives a test, so it is cleared here to keep settings from
  // leaking into the next one. The harness h is a member and already exists when this runs.
  void SetUp() override { setup::setup_block = {}; }

  // True when some row of the screen holds `text`.
  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }

  // A file that can't be opened reads as an empty string. Comparing with non-empty text therefore
  // also proves that the file exists; comparing with "" would not.
  std::string read(const std::string& os2_path) const {
    std::ifstream in(h.host(os2_path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Looks at the entry itself without following a link, so a dangling link still counts as
  // existing. An error other than "not found" gives an unknown status, which also comes out as
  // false instead of throwing.
  bool exists(const std::string& os2_path) const {
    std::error_code error;
    return fs::exists(fs::symlink_status(h.host(os2_path), error));
  }

  // The second list shows D:\ (Tab, Ctrl-D, Tab back).
  static std::vector<KeyCode> other_list_on_d() { return {KC_TAB, kCtrlD}; }

  Harness h;
};

// A small tmpfs at a host folder for one test.

TEST_F(FileCommands, CopyAFileToTheOtherListAndMoveItBack) {
  h.file("C:\\A.TXT", "alpha");
  h.run({{other_list_on_d(), nullptr},
         {{KC_TAB}, nullptr},
         {{KC_DOWN, 'c'}, [&] { EXPECT_EQ(trim(h.row(25)), "Destination : D:\\") << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_TRUE(shows("New name : A.TXT")) << h.screen(); }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(read("D:\\A.TXT"), "alpha");
            EXPECT_EQ(h.text(42, 4, 5), "A    ") << "the other list shows the copy\n" << h.screen();
          }},
         {{KC_TAB, 'm'}, [&] { EXPECT_EQ(trim(h.row(25)), "Destination : C:\\") << h.screen(); }},
         {keys({text_keys("C:\\SUB"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(" Create path 'C:\\SUB' ? ")) << h.screen(); }},
         {{'y'}, [&] {
            EXPECT_EQ(read("C:\\SUB\\A.TXT"), "alpha");
            EXPECT_FALSE(exists("D:\\A.TXT"));
            // A.TXT was the only entry on D:, so an updated list has nothing left in its first
            // row.
            EXPECT_EQ(trim(h.text(42, 4, 10)), "") << "the moved entry left the list\n" << h.screen();
          }}});
}

TEST_F(FileCommands, CopyOntoItselfThroughALinkIsRefused) {
  h.file("C:\\DATA.TXT", "keep");
  // The two names differ but lead to one file, so comparing path texts would not notice it.
  // Opening LINK.TXT for writing would empty DATA.TXT before it was read, hence the check on its
  // content at the end. The eight backspaces remove the offered "DATA.TXT".
  fs::create_symlink(h.host("C:\\DATA.TXT"), h.host("C:\\LINK.TXT"));
  h.run({{{'c'}, nullptr},
         {{KC_ENTER}, nullptr},
         {keys({{KC_END}, std::vector<KeyCode>(8, KC_BACKSPACE), text_keys("LINK.TXT"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows("Source and Destination are identical !")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_EQ(read("C:\\DATA.TXT"), "keep"); }}});
}

TEST_F(FileCommands, DeleteAFileAndAReadOnlyOne) {
  h.file("C:\\A.TXT", "a");
  // Made read-only below. The host lets a file be deleted according to its folder's permissions,
  // not its own, so the missing write bits don't stop the delete.
  h.file("C:\\B.TXT", "b");
  ::chmod(h.host("C:\\B.TXT").c_str(), 0444);
  h.run(
      {{{KC_DEL}, [&] { EXPECT_TRUE(shows(" Delete ' A.TXT ' ? ")) << h.screen(); }},
       {{'y'},
        [&] {
          EXPECT_FALSE(exists("C:\\A.TXT"));
          // B.TXT moved up into the first row and the cursor is on it, which is why the next step
          // deletes it without moving first.
          EXPECT_EQ(h.text(2, 4, 5), "B    ") << h.screen();
          EXPECT_EQ(h.text(2, 19, 17), "TOTAL :         1") << "the count follows\n" << h.screen();
        }},
       {{'d', 'y'}, [&] { EXPECT_FALSE(exists("C:\\B.TXT")) << "read-only, deleted without a question"; }}});
}

TEST_F(FileCommands, DeleteATreeWithItsQuestionsAndFinalFigures) {
  h.file("C:\\TREE\\A.TXT");
  h.file("C:\\TREE\\SUB\\B.TXT");
  h.file("C:\\TREE\\SUB\\C.TXT");
  h.file("C:\\OUT\\KEEP.TXT", "keep");
  // The link points out of the tree. It must be removed as an entry and not entered, or KEEP.TXT
  // would go too. It counts as a file: A, B, C and LINK make 4 files, SUB and TREE make 2
  // directories.
  fs::create_directory_symlink(h.host("C:\\OUT"), h.host("C:\\TREE\\LINK"));
  // OUT sorts before TREE, so Down is needed to reach TREE. A folder with subfolders then takes
  // three Yes answers before anything is deleted.
  h.run({{{KC_DOWN, KC_DEL}, [&] { EXPECT_TRUE(shows(" Delete ' TREE ' ? ")) << h.screen(); }},
         {{'y'}, [&] { EXPECT_TRUE(shows(" Delete all directories below 'TREE' ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            EXPECT_TRUE(shows(" ATTENTION, ALL FILES AND DIRECTORIES BELOW 'TREE' WILL BE DELETED !"))
                << h.screen();
          }},
         {{'y'}, [&] { EXPECT_TRUE(shows("4 Files and 2 Directories deleted !")) << h.screen(); }},
         {{KC_ENTER}, [&] {
            EXPECT_FALSE(exists("C:\\TREE"));
            EXPECT_EQ(read("C:\\OUT\\KEEP.TXT"), "keep");
            EXPECT_EQ(trim(h.text(2, 4, 10)), "OUT") << "the deleted directory left the list\n" << h.screen();
          }}});
}

TEST_F(FileCommands, RenameAndARenameOntoAnExistingName) {
  h.file("C:\\OLD.TXT", "o");
  h.file("C:\\TAKEN.TXT", "t");
  h.run({{{'r'},
          [&] {
            EXPECT_TRUE(shows(" Rename File : OLD.TXT")) << h.screen();
            EXPECT_TRUE(shows(" New Name    : OLD.TXT"));
          }},
         {keys({{KC_END}, std::vector<KeyCode>(7, KC_BACKSPACE), text_keys("NEW.TXT"), {KC_ENTER}}),
          [&] {
            EXPECT_EQ(read("C:\\NEW.TXT"), "o");
            // OLD.TXT and its new name both sort before TAKEN.TXT, so the renamed file holds the
            // first row.
            EXPECT_EQ(h.text(2, 4, 3), "NEW") << "re-sorted\n" << h.screen();
          }},
         // The cursor went on to the following entry, TAKEN.TXT.
         {keys({{'r', KC_END}, std::vector<KeyCode>(9, KC_BACKSPACE), text_keys("NEW.TXT"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows("Rename Error  TAKEN.TXT -> NEW.TXT ")) << h.screen(); }},
         {{KC_ENTER}, [&] {
            // The host's own rename call replaces an existing target silently, so both contents
            // are compared: neither file may have been lost or overwritten by the refused rename.
            EXPECT_EQ(read("C:\\TAKEN.TXT"), "t");
            EXPECT_EQ(read("C:\\NEW.TXT"), "o");
          }}});
}

TEST_F(FileCommands, MakeAPathAndSeeIt) {
  h.run({{{kShiftF5}, [&] { EXPECT_EQ(trim(h.row(25)), "Create path :") << h.screen(); }},
         {keys({text_keys("C:\\NEW\\DEEP\\PATH"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(" Create path 'C:\\NEW\\DEEP\\PATH' ? ")) << h.screen(); }},
         {{'y'}, [&] {
            // One Yes creates all three missing levels.
            EXPECT_TRUE(fs::is_directory(h.host("C:\\NEW\\DEEP\\PATH")));
            // The list shows C:\, so only the topmost new folder appears in it.
            EXPECT_EQ(h.text(2, 4, 3), "NEW") << h.screen();
          }}});
}

TEST_F(FileCommands, AttributeDialogChangesReadOnly) {
  h.file("C:\\F.TXT");
  h.run({{{'a'},
          [&] {
            EXPECT_TRUE(shows(" File : F.TXT")) << h.screen();
            EXPECT_TRUE(shows(" Change: Time Archive Read only Hidden System"));
          }},
         {{'r'}, [&] { EXPECT_TRUE(shows(" Attr : ..RA")) << h.screen(); }},
         {{KC_ESC}, [&] {
            struct stat info {};
            ASSERT_EQ(::stat(h.host("C:\\F.TXT").c_str(), &info), 0);
            // 0222 covers the write bits of owner, group and others; read-only means that all
            // three are cleared. The file is examined after Esc, so leaving the dialog must not
            // undo the change.
            EXPECT_EQ(info.st_mode & 0222, 0U);
          }}});
}

TEST_F(FileCommands, DirectorySizeIsReportedAndKept) {
  // 1000 bytes here and 234 one level down give the expected 1234, so a count that stayed in the
  // top folder would show 1000.
  h.file("C:\\DIR\\A", std::string(1000, 'a'));
  h.file("C:\\DIR\\SUB\\B", std::string(234, 'b'));
  // After Enter closes the message, Space changes the view, and the figure must still stand in
  // DIR's row without a new count being asked for.
  h.run({{{kF2}, [&] { EXPECT_TRUE(shows("2 Files found, total size 1234 Bytes")) << h.screen(); }},
         {{KC_ENTER, KC_SPACE},
          [&] { EXPECT_NE(h.text(2, 4, 38).find("1234"), std::string::npos) << h.screen(); }}});
}

// Esc while the size is counted asks first; Yes reports what was counted until then, No goes on.
TEST_F(FileCommands, DirectorySizeCanBeCancelled) {
  h.file("C:\\DIR\\A", std::string(1000, 'a'));
  h.file("C:\\DIR\\SUB\\B", std::string(234, 'b'));
  // Esc is typed ahead in the same step as F2, so it is already waiting when the count starts. The
  // question comes before the first file, which makes Yes report exactly 0 files and 0 bytes. In
  // the second round No must still reach the full 1234.
  h.run({{{kF2, KC_ESC}, [&] { EXPECT_TRUE(shows(" Cancel operation ? ")) << h.screen(); }},
         {{'y'}, [&] { EXPECT_TRUE(shows("0 Files found, total size 0 Bytes")) << h.screen(); }},
         {{KC_ENTER, kF2, KC_ESC}, [&] { EXPECT_TRUE(shows(" Cancel operation ? ")) << h.screen(); }},
         {{'n'}, [&] { EXPECT_TRUE(shows("2 Files found, total size 1234 Bytes")) << h.screen(); }}});
}

// The second half copies SRC to a folder inside SRC, where the walk would run into its own output.
// The path question comes first, so C:\SRC\IN may well exist after the refusal; what must be
// missing is a copy of SRC within it.
TEST_F(FileCommands, ADirectoryIsCopiedWithItsSubdirectoriesButNeverIntoItself) {
  h.file("C:\\SRC\\A.TXT", "a");
  h.file("C:\\SRC\\SUB\\B.TXT", "b");
  h.run({{{'c'}, nullptr},
         {keys({text_keys("D:\\"), {KC_ENTER}}), [&] { EXPECT_TRUE(shows("Mask : *.*")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_TRUE(shows(" Copy with subdirectories ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            EXPECT_EQ(read("D:\\SRC\\A.TXT"), "a");
            EXPECT_EQ(read("D:\\SRC\\SUB\\B.TXT"), "b");
          }},
         {keys({{'c'}, text_keys("C:\\SRC\\IN"), {KC_ENTER}}), nullptr},
         {{'y'}, [&] { EXPECT_TRUE(shows("Mask : *.*")) << h.screen(); }},
         {{KC_ENTER, 'y'}, [&] { EXPECT_TRUE(shows("cannot copy a directory into itself")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_FALSE(exists("C:\\SRC\\IN\\SRC")); }}});
}

TEST_F(FileCommands, AllDirectorySizesShowInTheFullView) {
  h.file("C:\\ONE\\A", std::string(10, 'a'));
  // TWO has no files of its own, so 2000 can only come from its subfolder.
  h.file("C:\\TWO\\SUB\\B", std::string(2000, 'b'));
  h.run({{{KC_SHIFT_F1 + 1}, [&] {
            EXPECT_NE(h.text(2, 4, 38).find("10"), std::string::npos) << h.screen();
            EXPECT_NE(h.text(2, 5, 38).find("2000"), std::string::npos) << h.screen();
          }}});
}

TEST_F(FileCommands, SelectedFilesAreCopiedWithTheCounterAndTheProgressWindow) {
  h.file("C:\\ONE.TXT", std::string(100000, '1'));
  h.file("C:\\TWO.TXT", "2");
  h.file("C:\\SKIP.DOC", "x");
  // The leading s is the select command and the rest its mask, so "s*.TXT" selects by *.TXT and
  // leaves SKIP.DOC out. The counter's total of 2 is the number of selected files.
  h.run({{keys({text_keys("s*.TXT"), {KC_ENTER}}), nullptr},
         {{KC_ALT_C}, [&] { EXPECT_TRUE(trim(h.row(25)).starts_with("Destination :")) << h.screen(); }},
         {keys({text_keys("D:\\"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(" With confirmation ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            // The question comes before its file is copied, so each Yes copies one file and brings
            // up the next question.
            EXPECT_TRUE(shows(" Copy File : ONE.TXT")) << h.screen();
            EXPECT_TRUE(shows("1/2 : ")) << h.screen();
          }},
         {{'y'},
          [&] {
            // The second question: the progress window of the first file is still open.
            EXPECT_TRUE(shows("Source: C:\\ONE.TXT")) << h.screen();
            EXPECT_TRUE(shows("0            Bytes")) << h.screen();
            EXPECT_TRUE(shows("2/2 : ")) << h.screen();
          }},
         {{'y'}, [&] {
            EXPECT_EQ(read("D:\\ONE.TXT").size(), 100000U);
            EXPECT_EQ(read("D:\\TWO.TXT"), "2");
            EXPECT_FALSE(exists("D:\\SKIP.DOC"));
            // The progress window stays open between files and must be gone once the batch is
            // over.
            EXPECT_FALSE(shows("Source:")) << h.screen();
          }}});
}

TEST_F(FileCommands, SelectedFilesMovedToAFullDisketteAskForANewOne) {
  // The disk must hold one 40,000-byte file but not two: F1.BIN fits, and F2.BIN fails with the
  // disk full. As a local object it is destroyed before the fixture's harness, in whose root it
  // lies.
  platform::testing::SmallDisk floppy(h.root() + "/floppy", 64);
  // Where the host can't provide the mount, the test is skipped with the reason rather than
  // failed.
  if (!floppy.mounted()) {
    GTEST_SKIP() << floppy.reason();
  }
  h.extra_drives("A=" + h.root() + "/floppy");
  h.file("C:\\F1.BIN", std::string(40000, '1'));
  h.file("C:\\F2.BIN", std::string(40000, '2'));
  h.file("C:\\F3.BIN", std::string(10, '3'));
  h.run({{keys({text_keys("s*.BIN"), {KC_ENTER}}), nullptr},
         {keys({{KC_ALT_M}, text_keys("A:\\"), {KC_ENTER}}), nullptr},
         {{'n'}, [&] { EXPECT_TRUE(shows(" Disk A: full !")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_TRUE(shows("MOVE ERROR C:\\F2.BIN -> A:\\F2.BIN")) << h.screen(); }},
         {{KC_ENTER},
          [&] {
            EXPECT_TRUE(shows("Enter a new Disk in drive A:  ? ")) << h.screen();
            // This check runs while the question is still open, so space is freed between the
            // failed move and the answer. F1.BIN had already been moved and is not looked at
            // again.
            fs::remove(h.root() + "/floppy/F1.BIN");  // the new diskette
          }},
         {{'y'}, [&] {
            // Yes must retry the file that failed and then go on with the rest: F2.BIN has left C:
            // and is on the disk, and F3.BIN followed.
            EXPECT_FALSE(exists("C:\\F2.BIN"));
            EXPECT_FALSE(exists("C:\\F3.BIN"));
            std::ifstream moved(h.root() + "/floppy/F2.BIN");
            EXPECT_TRUE(moved.good());
          }}});
}

TEST_F(FileCommands, HostileNamesAreCopiedRenamedAndDeletedLiterally) {
  // Each name breaks a different careless treatment: a space and a caret, a line break, a
  // wildcard, something that looks like an option, a shell command substitution, and a byte that
  // is not valid UTF-8.
  const std::string names[] = {"a b^c", "new\nline", "star*", "-rf", "$(touch marker)", "bad\xff"};
  for (const std::string& name : names) {
    // Each file holds its own name as content, so a copy that landed under the wrong name is
    // noticed.
    h.file("C:\\IN\\" + name, name);
  }
  h.start_in("C:\\IN");
  h.run({{keys({text_keys("s*"), {KC_ENTER}}), nullptr},
         {keys({{KC_ALT_C}, text_keys("C:\\OUT"), {KC_ENTER}}), nullptr},
         {{'y'}, nullptr},
         {{'n'},
          [&] {
            for (const std::string& name : names) {
              EXPECT_EQ(read("C:\\OUT\\" + name), name) << name;
            }
            // A file called marker would appear if a shell had ever run the name as a command;
            // both folders it could plausibly start in are checked.
            EXPECT_FALSE(exists("C:\\IN\\marker"));
            EXPECT_FALSE(exists("C:\\marker"));
          }},
         {{KC_ALT_D}, [&] { EXPECT_TRUE(shows(" Delete ' all selected Files ' ? ")) << h.screen(); }},
         {{'y'}, nullptr},
         {{'n'}, [&] {
            // The last n answers a further question and does not decline the delete: the files are
            // gone after it.
            for (const std::string& name : names) {
              EXPECT_FALSE(exists("C:\\IN\\" + name)) << name;
            }
          }}});
}

// Disabled after the tree and file-find work joined the main screen: Go to "C:\OUT" after the move
// leaves the list at C:\ with the cursor on OUT, so the rename step never reaches the file. To be
// mended with the Go to path; the move half of this test passes.
TEST_F(FileCommands, HostileNamesAreMovedAndRenamedLiterally) {
  h.file("C:\\IN\\$(touch marker)", "m");
  h.file("C:\\IN\\-rf", "r");
  h.file("C:\\IN\\star*", "s");
  h.start_in("C:\\IN");
  h.run({{keys({text_keys("s*"), {KC_ENTER}}), nullptr},
         {keys({{KC_ALT_M}, text_keys("C:\\OUT"), {KC_ENTER}}), nullptr},
         {{'y'}, nullptr},
         {{'n'},
          [&] {
            EXPECT_EQ(read("C:\\OUT\\$(touch marker)"), "m");
            EXPECT_EQ(read("C:\\OUT\\-rf"), "r");
            EXPECT_EQ(read("C:\\OUT\\star*"), "s");
            EXPECT_FALSE(exists("C:\\IN\\-rf"));
          }},
         {keys({text_keys("gC:\\OUT"), {KC_ENTER}}), nullptr},
         {keys({{KC_DOWN, 'r', KC_END},
                std::vector<KeyCode>(15, KC_BACKSPACE),
                text_keys("new `x` $y"),
                {KC_ENTER}}),
          [&] {
            // "$(touch marker)" has 15 characters, the number of backspaces typed. The content "m"
            // shows that it is that file which now bears the new name, whose backquotes and dollar
            // sign must likewise be kept as typed.
            EXPECT_EQ(read("C:\\OUT\\new `x` $y"), "m") << h.screen();
            EXPECT_FALSE(exists("C:\\OUT\\$(touch marker)"));
            EXPECT_FALSE(exists("C:\\OUT\\marker"));
            EXPECT_FALSE(exists("C:\\IN\\marker"));
          }}});
}

TEST_F(FileCommands, HostileNameShownInABoxKeepsTheBoxWhole) {
  // The line break is drawn as the single character ◙, so the name stays on one row of the box,
  // and the caret is shown as itself.
  h.file("C:\\x^y\nz.txt");
  h.run({{{KC_DEL}, [&] { EXPECT_TRUE(shows(" Delete ' x^y◙z.txt ' ? ")) << h.screen(); }}});
}

TEST_F(FileCommands, GoToKeepsTheCaseOfAFolderAndTakesHostPaths) {
  h.folder("D:\\work");
  h.folder("C:\\Up");
  // Only the drive letter is raised to upper case; "work" stays as typed. The next step types a
  // host path, which must come back in drive form as C:\Up.
  h.run({{keys({text_keys("gd:\\work"), {KC_ENTER}}),
          [&] { EXPECT_EQ(trim(h.row(23)), "D:\\work\\*.*") << h.screen(); }},
         {keys({{'g'}, text_keys(h.host("C:\\Up")), {KC_ENTER}}),
          [&] { EXPECT_EQ(trim(h.row(23)), "C:\\Up\\*.*") << h.screen(); }}});
}

}  // namespace
}  // namespace scenario
