// Folder commands on real folders, checked on the disk afterwards: an existing file is replaced only
// after the replace question, a command on a folder takes its hidden entries at every user level, a
// name holding "\" is reachable under its stand-in, paths go as deep as the host takes, the settings
// folder is used wherever it lies, and Esc never does what No does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/live_lists.h"
#include "harness.h"
#include "recorded_files.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr KeyCode kF2 = KC_F1 + 1;
constexpr KeyCode kF3 = KC_F1 + 2;
constexpr const char* kReplaceQuestion = " FILE EXISTS !, Replace file ? ";

class FolderOperations : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }  // the Beginner level

  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }

  static std::string read_host(const std::string& host) { return read_host_file(host); }
  std::string read(const std::string& os2_path) const { return read_host(h.host(os2_path)); }
  bool exists(const std::string& os2_path) const {
    std::error_code error;
    return fs::exists(fs::symlink_status(h.host(os2_path), error));
  }

  // Copy with subdirectories of the folder under the cursor to `destination`: c, the destination, the
  // mask "*.*", and Yes.
  static std::vector<KeyCode> copy_tree_to(const std::string& destination) {
    return keys({{'c'}, text_keys(destination), {KC_ENTER, KC_ENTER, 'y'}});
  }
  // Selects the files that match `mask`, then Alt-C or Alt-M to `destination` without confirmation.
  static std::vector<KeyCode> batch_to(const std::string& mask, KeyCode command,
                                       const std::string& destination) {
    return keys({{'s'}, text_keys(mask), {KC_ENTER, command}, text_keys(destination), {KC_ENTER, 'n'}});
  }

  Harness h;
};

// A backup copy of a project is brought up to date: the replace question comes for each existing file
// (never for a new one), and "Older only" keeps a backup file that was changed after its source.
TEST_F(FolderOperations, CopyWithSubdirectoriesAsksBeforeReplacingAndOlderOnlyKeepsNewerFiles) {
  h.file("C:\\SRC\\A.TXT", "new a");
  h.file("C:\\SRC\\MAIN.C", "old main");
  h.file("C:\\SRC\\SUB\\NEW.TXT", "new");
  h.file("D:\\SRC\\A.TXT", "old a");
  h.file("D:\\SRC\\MAIN.C", "changed in the backup");
  h.stamp("C:\\SRC\\A.TXT", 2024, 5, 1, 10, 0);
  h.stamp("D:\\SRC\\A.TXT", 2020, 5, 1, 10, 0);
  h.stamp("C:\\SRC\\MAIN.C", 2020, 5, 1, 10, 0);
  h.stamp("D:\\SRC\\MAIN.C", 2024, 5, 1, 10, 0);
  h.run({{copy_tree_to("D:\\"),
          [&] {
            EXPECT_TRUE(shows(kReplaceQuestion)) << h.screen();
            EXPECT_TRUE(shows(" Source : A.TXT")) << h.screen();
            EXPECT_TRUE(shows(" Dest.  : D:\\SRC\\A.TXT")) << h.screen();
            for (const char* answer : {"Replace ", "Skip ", "Replace all", "Skip all", "Older only"}) {
              EXPECT_TRUE(shows(answer)) << answer << "\n" << h.screen();
            }
            EXPECT_EQ(read("D:\\SRC\\A.TXT"), "old a") << "nothing is replaced before the answer";
          }},
         {{'o'}, [&] {
            EXPECT_FALSE(shows(kReplaceQuestion)) << "one answer for the rest of the copy\n" << h.screen();
            EXPECT_EQ(read("D:\\SRC\\A.TXT"), "new a");
            EXPECT_EQ(read("D:\\SRC\\MAIN.C"), "changed in the backup");
            EXPECT_EQ(read("D:\\SRC\\SUB\\NEW.TXT"), "new");
          }}});
}

// Selected files copied without confirmation: Replace and Skip answer for one file, Skip all for the
// rest; a file that is new at the destination is copied without a question.
TEST_F(FolderOperations, BatchCopyWithoutConfirmationAsksBeforeReplacing) {
  for (const char* name : {"F1", "F2", "F3", "F4"}) {
    h.file(std::string("C:\\") + name + ".TXT", std::string("new ") + name);
    h.file(std::string("D:\\") + name + ".TXT", std::string("old ") + name);
  }
  h.file("C:\\F5.TXT", "new F5");
  h.run({{batch_to("F*.TXT", KC_ALT_C, "D:\\"),
          [&] {
            EXPECT_TRUE(shows(kReplaceQuestion)) << h.screen();
            EXPECT_TRUE(shows(" Source : F1.TXT")) << h.screen();
          }},
         {{'r'}, [&] { EXPECT_TRUE(shows(" Source : F2.TXT")) << h.screen(); }},
         {{'s'}, [&] { EXPECT_TRUE(shows(" Source : F3.TXT")) << h.screen(); }},
         {{'k'}, [&] {
            EXPECT_FALSE(shows(kReplaceQuestion)) << h.screen();
            EXPECT_EQ(read("D:\\F1.TXT"), "new F1");
            EXPECT_EQ(read("D:\\F2.TXT"), "old F2");
            EXPECT_EQ(read("D:\\F3.TXT"), "old F3");
            EXPECT_EQ(read("D:\\F4.TXT"), "old F4");
            EXPECT_EQ(read("D:\\F5.TXT"), "new F5");
          }}});
}

// Selected files moved without confirmation within one drive: Esc at the question ends the move with
// nothing moved; Replace all then moves every file, the existing one replaced.
TEST_F(FolderOperations, BatchMoveAsksBeforeReplacingAndEscEndsIt) {
  h.file("C:\\M1.TXT", "m1 new");
  h.file("C:\\M2.TXT", "m2");
  h.file("C:\\OUT\\M1.TXT", "m1 old");
  h.run(
      {{batch_to("M*.TXT", KC_ALT_M, "C:\\OUT"), [&] { EXPECT_TRUE(shows(kReplaceQuestion)) << h.screen(); }},
       {{KC_ESC},
        [&] {
          EXPECT_FALSE(shows(kReplaceQuestion)) << h.screen();
          EXPECT_EQ(read("C:\\M1.TXT"), "m1 new");
          EXPECT_EQ(read("C:\\M2.TXT"), "m2");
          EXPECT_EQ(read("C:\\OUT\\M1.TXT"), "m1 old");
          EXPECT_FALSE(exists("C:\\OUT\\M2.TXT"));
        }},
       {keys({{KC_ALT_M}, text_keys("C:\\OUT"), {KC_ENTER, 'n'}}),
        [&] { EXPECT_TRUE(shows(kReplaceQuestion)) << h.screen(); }},
       {{'a'}, [&] {
          EXPECT_EQ(read("C:\\OUT\\M1.TXT"), "m1 new");
          EXPECT_EQ(read("C:\\OUT\\M2.TXT"), "m2");
          EXPECT_FALSE(exists("C:\\M1.TXT"));
          EXPECT_FALSE(exists("C:\\M2.TXT"));
        }}});
}

// At the Beginner level the lists leave hidden entries out, but a command on a folder takes all of
// it: the directory size counts them, a copy takes them along and a delete removes them.
TEST_F(FolderOperations, FolderCommandsTakeHiddenEntriesAtTheBeginnerLevel) {
  h.file("C:\\PROJ\\.git\\HEAD", "ref: main");
  h.file("C:\\PROJ\\.git\\objects\\ab", "object");
  h.file("C:\\PROJ\\.env", "KEY=1");
  h.file("C:\\PROJ\\MAIN.C", "int main;");
  h.run({{{kF2}, [&] { EXPECT_TRUE(shows("4 Files found, total size 29 Bytes")) << h.screen(); }},
         {keys({{KC_ENTER}, copy_tree_to("D:\\")}),
          [&] {
            EXPECT_EQ(read("D:\\PROJ\\.git\\HEAD"), "ref: main");
            EXPECT_EQ(read("D:\\PROJ\\.git\\objects\\ab"), "object");
            EXPECT_EQ(read("D:\\PROJ\\.env"), "KEY=1");
            EXPECT_EQ(read("D:\\PROJ\\MAIN.C"), "int main;");
          }},
         {{KC_DEL, 'y', 'y', 'y'},
          [&] {
            EXPECT_TRUE(shows("4 Files and 3 Directories deleted !")) << h.screen();
            EXPECT_FALSE(shows("not deleted")) << h.screen();
          }},
         {{KC_ENTER}, [&] { EXPECT_FALSE(exists("C:\\PROJ")); }}});
}

// A name holding "\" is listed under its stand-in "`5C" and every command reaches it: copy with
// subdirectories (also through a folder so named), rename, the built-in editor, move and delete.
TEST_F(FolderOperations, ANameWithABackslashIsListedCopiedRenamedEditedMovedAndDeleted) {
  fs::create_directories(h.root() + "/c/IN/x\\y");
  std::ofstream(h.root() + "/c/IN/a\\b") << "ab";
  std::ofstream(h.root() + "/c/IN/x\\y/in") << "in";
  h.run({{copy_tree_to("D:\\"),
          [&] {
            EXPECT_FALSE(shows("File open error")) << h.screen();
            EXPECT_EQ(read_host(h.root() + "/d/IN/a\\b"), "ab");
            EXPECT_EQ(read_host(h.root() + "/d/IN/x\\y/in"), "in");
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(trim(h.text(2, 5, 10)), "x`5Cy") << h.screen();
            EXPECT_EQ(trim(h.text(2, 6, 10)), "a`5Cb") << h.screen();
          }},
         {keys({{KC_DOWN, KC_DOWN, 'r', KC_END},
                std::vector<KeyCode>(5, KC_BACKSPACE),
                text_keys("c`5cd"),
                {KC_ENTER}}),
          [&] {
            EXPECT_EQ(read_host(h.root() + "/c/IN/c\\d"), "ab");
            EXPECT_FALSE(fs::exists(h.root() + "/c/IN/a\\b"));
            EXPECT_TRUE(shows("c`5Cd")) << h.screen();
          }},
         {{KC_DOWN, 'F', KC_ENTER, 'Z', kF2, KC_ENTER, kF3},  // typed over the first character, saved, closed
          [&] { EXPECT_EQ(read_host(h.root() + "/c/IN/c\\d"), "Zb") << h.screen(); }},
         {keys({{'m'}, text_keys("D:\\"), {KC_ENTER}}),
          [&] {
            EXPECT_EQ(read_host(h.root() + "/d/c\\d"), "Zb");
            EXPECT_FALSE(fs::exists(h.root() + "/c/IN/c\\d"));
          }},
         {{KC_DEL, 'y', 'y', 'y'}, [&] {  // the cursor went back to x`5Cy
            EXPECT_TRUE(shows("1 Files and 1 Directories deleted !")) << h.screen();
            EXPECT_FALSE(fs::exists(h.root() + "/c/IN/x\\y"));
          }}});
}

// A name with "\\" that another program makes while its folder is shown appears under its stand-in,
// and a rename outside shows the new name: the list follows such names as any other.
TEST_F(FolderOperations, ANameWithABackslashMadeOutsideAppearsInTheList) {
  h.file("C:\\ONE", "1");
  app::live_counts() = {};
  h.run({{{}, [&] { std::ofstream(h.root() + "/c/x\\y") << "x"; }},
         {{},
          [&] {
            EXPECT_EQ(trim(h.text(2, 5, 17)), "x`5Cy") << h.screen();
            fs::rename(h.root() + "/c/x\\y", h.root() + "/c/x\\z");
          },
          [&] { return shows("x`5Cy"); }},
         {{},
          [&] {
            EXPECT_EQ(trim(h.text(2, 5, 17)), "x`5Cz") << h.screen();
            EXPECT_FALSE(shows("x`5Cy")) << h.screen();
            EXPECT_EQ(app::live_counts().read_whole, 0) << "patched by name, not read again";
          },
          [&] { return shows("x`5Cz"); }}});
}

// A tree whose deepest file lies at a path of about 3,000 characters: Enter opens its folders, a copy
// with subdirectories rebuilds it whole, a destination that would pass the host's limit is named in a
// message and the copy stops there, and a delete removes it.
TEST_F(FolderOperations, PathsOfThreeThousandCharactersWork) {
  std::string deep = "C:\\LONG";
  for (int level = 0; level < 11; ++level) {
    deep += "\\" + std::string(250, static_cast<char>('a' + level));
  }
  std::string last = std::string(230, 'z');
  h.file(deep + "\\" + last + "\\F.TXT", "deep");
  ASSERT_GE((deep + "\\" + last + "\\F.TXT").size(), 3000U);
  std::string far = "D:";  // 1,255 characters: with the 3,000 below it, more than the host takes
  for (char c : std::string("qrstu")) {
    far += "\\" + std::string(250, c);
  }
  h.folder(far);
  h.start_in(deep);
  h.run({{{KC_DOWN, KC_ENTER},
          [&] {
            EXPECT_EQ(h.text(2, 5, 12), "F        TXT") << h.screen();
            EXPECT_TRUE(trim(h.row(23)).ends_with("zzz\\*.*")) << "the path row keeps the tail\n"
                                                               << h.screen();
          }},
         {keys({{KC_CTRL_BACKSPACE}, copy_tree_to("D:\\")}),
          [&] {
            EXPECT_FALSE(shows("File open error")) << h.screen();
            EXPECT_EQ(read("D" + deep.substr(1) + "\\" + last + "\\F.TXT"), "deep");
          }},
         {copy_tree_to(far),
          [&] {
            EXPECT_TRUE(shows("Path too long :")) << h.screen();
            EXPECT_TRUE(shows("The system takes paths of at most 4095 characters")) << h.screen();
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_FALSE(shows("Path too long :")) << "one message, then the copy stops\n" << h.screen();
            EXPECT_TRUE(exists(far + "\\LONG"));
          }},
         {{KC_DEL, 'y', 'y', 'y'},
          [&] { EXPECT_TRUE(shows("1 Files and 13 Directories deleted !")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_FALSE(exists("C:\\LONG")); }}});
}

// Makes `levels` folders of 250-character names below the host folder `base`, one inside the other,
// and a file F.TXT in the last, through relative opens (the whole path is longer than the host takes).
void make_deep_tree(const std::string& base, int levels) {
  int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int level = 0; level < levels; ++level) {
    std::string name(250, static_cast<char>('a' + level % 26));
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(inner, 0);
    fd = inner;
  }
  int file = ::openat(fd, "F.TXT", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "abc", 3), 3);
  ::close(file);
  ::close(fd);
}

// Deeper than the host's path limit: Enter into a folder past it says which path and why, and the
// directory size and the delete still reach every level through relative opens.
TEST_F(FolderOperations, ATreeDeeperThanTheHostsPathLimitIsSizedAndDeleted) {
  h.folder("C:\\DEEP");
  make_deep_tree(h.host("C:\\DEEP"), 20);  // about 5,000 characters
  std::string near = "C:\\DEEP";
  for (int level = 0; level < 16; ++level) {
    near += "\\" + std::string(250, static_cast<char>('a' + level));
  }
  h.start_in(near);  // about 4,000 characters: the next level passes the limit
  h.run({{{KC_DOWN, KC_ENTER},
          [&] {
            EXPECT_TRUE(shows("Path too long :")) << h.screen();
            EXPECT_TRUE(shows("The system takes paths of at most 4095 characters")) << h.screen();
          }},
         {{KC_ENTER, KC_CTRL_BACKSPACE, kF2},
          [&] { EXPECT_TRUE(shows("1 Files found, total size 3 Bytes")) << h.screen(); }},
         {{KC_ENTER, KC_DEL, 'y', 'y', 'y'},
          [&] { EXPECT_TRUE(shows("1 Files and 21 Directories deleted !")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_FALSE(exists("C:\\DEEP")); }}});
}

// The settings folder that MORVANE names is used although no drive holds it, and nothing goes onto a
// user's drive; a MORVANE folder that does not exist is reported and the user's settings folder used.
TEST_F(FolderOperations, TheSettingsFolderIsUsedWhereverItLies) {
  h.settings_under_no_drive();
  EXPECT_TRUE(h.run({{{KC_ESC, 'y'}, nullptr}}));
  for (const char* name : {"mv2.SET", "mv2.hlp", "MORVANE.TRE", "__mvcd.cmd"}) {
    EXPECT_TRUE(fs::exists(h.morvane() + "/" + name)) << name;
  }
  EXPECT_EQ(read_host(h.morvane() + "/__mvcd.cmd"), "@C:\n@cd \\\n");
  EXPECT_FALSE(exists("C:\\MV"));

  std::string nowhere = h.root() + "/nowhere";
  h.set_env("MORVANE", nowhere);
  h.set_env("XDG_CONFIG_HOME", h.root() + "/xdg");
  h.run({{{},
          [&] {
            EXPECT_TRUE(shows(" MORVANE names " + nowhere + ",")) << h.screen();
            EXPECT_TRUE(shows(" which does not exist:")) << h.screen();
            EXPECT_TRUE(shows(" the settings are kept in " + h.root() + "/xdg/mv2")) << h.screen();
          }},
         {{KC_ENTER}, [&] {
            EXPECT_TRUE(fs::exists(h.root() + "/xdg/mv2/mv2.SET"));
            EXPECT_TRUE(fs::exists(h.root() + "/xdg/mv2/MORVANE.TRE"));
            EXPECT_FALSE(fs::exists(nowhere));
            EXPECT_FALSE(exists("C:\\MV"));
          }}});
}

// Esc is no answer: at " Copy with subdirectories ? " it copies nothing (No copies the folder's own
// files), and at " With confirmation ? " it ends the batch before it starts.
TEST_F(FolderOperations, EscCopiesNothingWhereNoStillCopies) {
  h.file("C:\\SRC\\A.TXT", "a");
  h.file("C:\\SRC\\SUB\\B.TXT", "b");
  h.file("C:\\ONE.TXT", "1");
  h.run({{keys({{'c'}, text_keys("D:\\"), {KC_ENTER, KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(" Copy with subdirectories ? ")) << h.screen(); }},
         {{KC_ESC},
          [&] {
            EXPECT_FALSE(exists("D:\\A.TXT"));
            EXPECT_FALSE(exists("D:\\SRC"));
          }},
         {keys({{'c'}, text_keys("D:\\"), {KC_ENTER, KC_ENTER, 'n'}}),
          [&] {
            EXPECT_EQ(read("D:\\A.TXT"), "a");  // No: the folder's own files, without its subfolders
            EXPECT_FALSE(exists("D:\\SUB"));
          }},
         {keys({{'s'}, text_keys("ONE.TXT"), {KC_ENTER, KC_ALT_C}, text_keys("D:\\"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(" With confirmation ? ")) << h.screen(); }},
         {{KC_ESC}, [&] {
            EXPECT_FALSE(shows(" Copy File")) << h.screen();
            EXPECT_FALSE(exists("D:\\ONE.TXT"));
          }}});
}

}  // namespace
}  // namespace scenario
