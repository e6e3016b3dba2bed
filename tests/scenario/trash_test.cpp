// Delete into the trash as a user sees it: the Setup question, the delete commands that say "trash",
// the Trash list with restore, delete for ever and empty, a second disk with its own trash, a trash
// that cannot be written, and the same trash as trash-cli sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "harness.h"
#include "platform/files/test_small_disk.h"
#include "recorded_files.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
namespace fs = std::filesystem;
constexpr KeyCode kF8 = KC_F1 + 7;

// Each test gets its own Harness and drives the program with h.run, a list of steps: keys to type,
// then a check made after them, or nullptr for none. The scenarios begin with trash_on, because
// the cleared setup block leaves the option off.
class Trash : public ::testing::Test {
 protected:
  // The setup block is shared by the whole process, so a trash option switched on in one test
  // would still be on in the next without this.
  void SetUp() override { setup::setup_block = {}; }

  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }
  bool exists(const std::string& os2_path) const { return fs::exists(fs::symlink_status(h.host(os2_path))); }
  // shell() exports the same data folder as XDG_DATA_HOME, so trash-cli works on the very trash
  // the program writes; change both together.
  std::string home_trash() const { return h.root() + "/data/Trash"; }
  std::string read(const std::string& host) const { return read_host_file(host); }
  // Today as the full view shows dates ("16.12.26").
  static std::string today() {
    std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%y", std::localtime(&now));
    return text;
  }
  // The keys that answer yes to " Delete into Trash ? " in the Setup menu.
  static std::vector<KeyCode> trash_on() { return keys({{KC_ALT_T}, text_keys("ty")}); }
  // File > Trash.
  static std::vector<KeyCode> trash_list() { return keys({{KC_ALT_F}, text_keys("h")}); }

  // Runs a shell command with the test's home trash; its output.
  std::string shell(const std::string& command) const {
    // The export acts in the child shell and leaves the test's own environment alone. The exit
    // status is dropped, so callers judge by the text, which is empty when popen fails.
    std::string line = "export XDG_DATA_HOME='" + h.root() + "/data'; " + command + " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
      }
      ::pclose(pipe);
    }
    return out;
  }

  Harness h;
};

// A directory takes three yeses where a file takes one: the plain question, the one about
// everything below it, and the warning in capitals.
TEST_F(Trash, DeleteCommandsMoveIntoTheTrashWithQuestionsThatSaySo) {
  h.file("C:\\A.TXT", "a");
  h.file("C:\\B.TXT", "b");
  h.file("C:\\C.TXT", "c");
  h.file("C:\\TREE\\SUB\\X", "x");
  h.run({{trash_on(), [&] { EXPECT_EQ(setup::setup_block.trash, 1); }},
         {{KC_DOWN, KC_DEL}, [&] { EXPECT_TRUE(shows(" Trash ' A.TXT ' ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            EXPECT_FALSE(exists("C:\\A.TXT"));
            EXPECT_EQ(read(home_trash() + "/files/A.TXT"), "a");
            // Only the start of the info file is compared, because the deletion date that follows
            // changes with each run. The home trash records the full host path.
            EXPECT_TRUE(read(home_trash() + "/info/A.TXT.trashinfo")
                            .starts_with("[Trash Info]\nPath=" + h.host("C:\\A.TXT")));
          }},
         {{KC_UP, KC_DEL, 'y'},
          [&] { EXPECT_TRUE(shows(" Trash all directories below 'TREE' ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            EXPECT_TRUE(shows("ALL FILES AND DIRECTORIES BELOW 'TREE' WILL BE TRASHED !")) << h.screen();
          }},
         {{'y'},
          [&] {
            EXPECT_FALSE(exists("C:\\TREE"));
            EXPECT_EQ(read(home_trash() + "/files/TREE/SUB/X"), "x");
          }},
         {keys({text_keys("s*.TXT"), {KC_ENTER}, {KC_ALT_D}}),
          [&] { EXPECT_TRUE(shows(" Trash ' all selected Files ' ? ")) << h.screen(); }},
         {{'y', 'n'}, [&] {  // no confirmation for each file
            // The 'n' is a probe: if a second question came for a single file, it would refuse it,
            // and B.TXT or C.TXT would still be there.
            EXPECT_FALSE(exists("C:\\B.TXT"));
            EXPECT_FALSE(exists("C:\\C.TXT"));
            EXPECT_EQ(read(home_trash() + "/files/C.TXT"), "c");
          }}});
}

// In the tree, Del takes what lies below the directory, so A and its own f.txt stay. The message
// counts 2, X and Y, because DEEP travels inside X.
TEST_F(Trash, DelInTheTreeMovesTheSubdirectoriesIntoTheTrash) {
  h.folder("C:\\A\\X\\DEEP");
  h.file("C:\\A\\Y\\.hidden", "h");
  h.file("C:\\A\\f.txt", "kept");
  h.run({{trash_on(), nullptr},
         {{'t'}, nullptr},
         {{KC_DOWN, KC_DEL},
          [&] { EXPECT_TRUE(shows(" Trash all directories below 'C:\\A' ? ")) << h.screen(); }},
         {{'y'}, [&] { EXPECT_TRUE(shows("DIRECTORIES BELOW 'C:\\A' WILL BE TRASHED !")) << h.screen(); }},
         {{'y'}, [&] { EXPECT_TRUE(shows("2 Directories moved to the Trash !")) << h.screen(); }},
         {{KC_ENTER}, [&] {
            EXPECT_TRUE(fs::is_directory(home_trash() + "/files/X/DEEP"));
            EXPECT_EQ(read(home_trash() + "/files/Y/.hidden"), "h");  // a folder goes whole
            EXPECT_EQ(read(h.host("C:\\A\\f.txt")), "kept");
          }}});
}

TEST_F(Trash, TheTrashListRestoresDeletesForEverAndEmpties) {
  for (const char* name : {"KEEP.TXT", "GONE.TXT", "LAST.TXT"}) {
    h.file(std::string("C:\\DOCS\\") + name, name);
  }
  h.start_in("C:\\DOCS");
  h.run({{trash_on(), nullptr},
         {{KC_DOWN, KC_DEL, 'y'}, nullptr},
         {{KC_DEL, 'y'}, nullptr},
         {{KC_DEL, 'y'}, [&] { EXPECT_TRUE(fs::is_empty(h.host("C:\\DOCS"))) << h.screen(); }},
         {{KC_BACKSPACE},
          [&] { fs::remove_all(h.host("C:\\DOCS")); }},  // the folder goes too: restoring makes it again
         {trash_list(),
          [&] {
            // Row 4 is the first line of the list. The name fills eight columns and a blank
            // separates the extension, hence five blanks after GONE.
            EXPECT_TRUE(h.text(2, 4, 63).starts_with("GONE     TXT")) << h.screen();
            EXPECT_NE(h.text(2, 4, 63).find(today()), std::string::npos) << "the deletion date";
            EXPECT_TRUE(shows("C:\\DOCS\\GONE.TXT")) << "the cursor entry's original path\n" << h.screen();
          }},
         {{'r'},
          [&] {
            EXPECT_EQ(read(h.host("C:\\DOCS\\GONE.TXT")), "GONE.TXT");
            EXPECT_FALSE(shows("GONE")) << h.screen();
          }},
         {{KC_DEL}, [&] { EXPECT_TRUE(shows(" Delete ' KEEP.TXT ' ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            // Both halves have to go, the data in files and the record in info; a record left
            // behind would name a file that no longer exists.
            EXPECT_FALSE(fs::exists(home_trash() + "/files/KEEP.TXT"));
            EXPECT_FALSE(fs::exists(home_trash() + "/info/KEEP.TXT.trashinfo"));
          }},
         {{kF8}, [&] { EXPECT_TRUE(shows(" Empty the Trash ? ")) << h.screen(); }},
         {{'y'},
          [&] {
            // is_empty throws when the folder is missing, so this also demands that emptying
            // leaves the files folder in place.
            EXPECT_TRUE(fs::is_empty(home_trash() + "/files"));
            EXPECT_TRUE(shows("C:\\*.*")) << "the list ended with the last entry\n" << h.screen();
          }},
         {trash_list(), [&] { EXPECT_TRUE(shows(" The Trash is empty ! ")) << h.screen(); }}});
}

// A new file is put where the trashed one was, so the restore meets an occupied path. Neither
// content may be lost.
TEST_F(Trash, RestoringOntoAnExistingEntryAsksAndKeepsItInTheTrash) {
  h.file("C:\\NOTE", "old");
  h.run({{trash_on(), nullptr},
         {{KC_DEL, 'y'}, [&] { h.file("C:\\NOTE", "new"); }},
         {keys({trash_list(), {'r'}}), [&] { EXPECT_TRUE(shows("'C:\\NOTE' exists")) << h.screen(); }},
         {{'y'}, [&] {
            EXPECT_EQ(read(h.host("C:\\NOTE")), "old");
            // The suffix arises because the name NOTE is still taken in the trash by the entry
            // being restored when the other one moves in.
            EXPECT_EQ(read(home_trash() + "/files/NOTE.2"), "new");  // the one in the way is in the trash
          }}});
}

TEST_F(Trash, ASecondDiskHasItsOwnTrashAndAFullOrReadOnlyOneKeepsTheFile) {
  platform::testing::SmallDisk disk(h.root() + "/disk", 256);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  h.extra_drives("F=" + h.root() + "/disk");
  std::ofstream(h.root() + "/disk/FAR.TXT") << "far";
  std::ofstream(h.root() + "/disk/STAYS.TXT") << "stays";
  std::string trash = h.root() + "/disk/.Trash-" + std::to_string(::getuid());
  // KC_CTRL_A + 5 is Ctrl+F, counting A as 0, and changes to drive F.
  h.run({{keys({trash_on(), {KC_CTRL_A + 5}}), nullptr},
         {{KC_DEL, 'y'},
          [&] {
            EXPECT_EQ(read(trash + "/files/FAR.TXT"), "far");
            // Here Path is relative to the top of the disk, unlike the full path in the home
            // trash. The closing newline makes sure nothing follows the name.
            EXPECT_TRUE(read(trash + "/info/FAR.TXT.trashinfo").starts_with("[Trash Info]\nPath=FAR.TXT\n"));
          }},
         {trash_list(), [&] { EXPECT_TRUE(shows("F:\\FAR.TXT")) << h.screen(); }},
         {{KC_ESC}, [&] { disk.fill(); }},
         {{KC_DEL, 'y'},
          [&] {
            EXPECT_TRUE(shows("STAYS.TXT not moved to the Trash !")) << h.screen();
            EXPECT_TRUE(shows("The disk is full"));
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(read(h.root() + "/disk/STAYS.TXT"), "stays");
            // Order matters: the filler has to go while the disk can still be written, and with
            // room again the next refusal comes from the read-only state and not from a full disk.
            fs::remove(h.root() + "/disk/filler");
            EXPECT_TRUE(disk.make_read_only());
          }},
         {{KC_DEL, 'y'}, [&] { EXPECT_TRUE(shows("The disk is read-only")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_EQ(read(h.root() + "/disk/STAYS.TXT"), "stays"); }}});
}

TEST_F(Trash, TrashCliSeesWhatTheProgramTrashesAndTheOtherWayRound) {
  if (shell("command -v trash-list trash-put trash-restore").empty()) {
    GTEST_SKIP() << "trash-cli is not installed (Debian package trash-cli)";
  }
  h.file("C:\\MINE.TXT", "mine");
  h.file("C:\\THEIRS.TXT", "theirs");
  h.file("C:\\SUB\\BACK.TXT", "back");
  h.start_in("C:\\SUB");
  h.run({{trash_on(), nullptr},
         {{KC_DOWN, KC_DEL, 'y'}, nullptr},
         {{KC_BACKSPACE}, nullptr},  // reading takes the keys typed meanwhile: none ahead
         {{KC_DOWN, KC_DEL, 'y'},
          [&] {
            // The shell commands run inside the check, while the program is still open, so its
            // next Trash list has to pick up what they changed.
            std::string listed = shell("trash-list");
            EXPECT_NE(listed.find(h.host("C:\\SUB\\BACK.TXT")), std::string::npos) << listed;
            EXPECT_NE(listed.find(h.host("C:\\MINE.TXT")), std::string::npos) << listed;
            std::string gio = shell("gio trash --list && echo listed");
            // The word "listed" is echoed only if gio succeeds, so its absence skips this
            // comparison instead of failing the test.
            if (gio.ends_with("listed\n")) {  // gio needs the desktop's trash service; where it runs:
              EXPECT_NE(gio.find(h.host("C:\\MINE.TXT")), std::string::npos) << gio;
            }
            // trash-restore lists what was trashed from its working folder and reads the number of the
            // one to restore.
            std::string restored = shell("cd '" + h.host("C:\\SUB") + "' && echo 0 | trash-restore");
            // Only BACK.TXT was trashed from C:\SUB, so number 0 is that file. MINE.TXT comes from
            // the folder above and stays in the trash.
            EXPECT_EQ(read(h.host("C:\\SUB\\BACK.TXT")), "back") << restored;
            shell("trash-put '" + h.host("C:\\THEIRS.TXT") + "'");
          }},
         {trash_list(), [&] { EXPECT_TRUE(shows("THEIRS")) << h.screen(); }},
         {keys({text_keys("gTHEIRS*"), {KC_ENTER}}), nullptr},
         {{'r'}, [&] {
            EXPECT_EQ(read(h.host("C:\\THEIRS.TXT")), "theirs") << h.screen();
            // Restoring must also remove the info record, or trash-list would go on naming the
            // file.
            EXPECT_EQ(shell("trash-list").find("THEIRS"), std::string::npos);
          }}});
}

}  // namespace
}  // namespace scenario
