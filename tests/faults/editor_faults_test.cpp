// The editor on the fault-injecting drive F: with every call of a load or a save failed in turn: a
// load that fails opens nothing and says so, a load that succeeds has the whole file; a save that
// fails leaves the old file and its backup as they were and says so, and the text stays in the editor.
#include "fault_case.h"

namespace faults {
namespace {

using namespace platform;

// The key after F1; the save tests press it to start a save.
constexpr KeyCode kF2 = KC_F1 + 1;

// The keys that open a file in the editor. The load test runs them as the operation under test,
// the save tests as the prelude, where their calls are neither counted nor failed.
std::vector<KeyCode> open(const std::string& name) {
  return scenario::keys({{'F'}, scenario::text_keys(name), {KC_ENTER}});
}

// A text of many lines, so that it takes several reads, ending with a line of its own.
std::string long_text() {
  // The lines are 59 to 62 bytes long, so 4000 of them make about 247,000 bytes.
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += "line " + std::to_string(i) + " of the long text, to be read in more than one piece\n";
  }
  // These words occur nowhere else in the text, so seeing them proves that the end of the file was
  // loaded.
  return text + "THE LAST LINE\n";
}

using EditorFaults = FaultTest;

TEST_F(EditorFaults, ALoadOpensTheWholeFileOrNothing) {
  h.start_in("F:\\");
  const std::string text = long_text();
  // The prompt serves as a script here: once the editor shows its top line, Ctrl+End moves to the
  // end of the text, so that a later screen can show the last line.
  int injected =
      each_fault([&] { put("F:\\NOTE.TXT", text); }, open("F:\\NOTE.TXT"), {{"TOP OF FILE", {KC_CTRL_END}}},
                 [&](const CaseRun& run, const std::optional<Fault>& fault) {
                   bool opened = run.shows("TOP OF FILE");
                   if (opened) {
                     EXPECT_TRUE(run.shows("THE LAST LINE")) << "the whole file\n" << run.all_screens();
                     EXPECT_FALSE(run.error_shown()) << run.all_screens();
                   } else {
                     // A message box alone is not enough; the file's name has to stand on the same
                     // screen.
                     EXPECT_TRUE(run.error_names({"NOTE.TXT"})) << run.all_screens();
                   }
                   // A short read is no error, as the rest can still be read, so the load must
                   // succeed then, just as it must when no call was failed.
                   if (!fault || !run.hit() || fault->error == "SHORT") {
                     EXPECT_TRUE(opened) << run.all_screens();
                   }
                   // Compared inside EXPECT_TRUE, so a mismatch does not print both long texts.
                   EXPECT_TRUE(bytes("F:\\NOTE.TXT") == text);
                 });
  // Without a single hit the loop would have proved nothing about failures.
  EXPECT_GT(injected, 0);
}

// One starting state for the save test: whether the mount can exchange two names, and whether a
// backup lies there already.
struct SaveCase {
  const char* title;
  Exchange exchange;
  bool backup_exists;
};

TEST_F(EditorFaults, ASaveReplacesTheFileAndItsBackupOrLeavesThemAsTheyWere) {
  const std::string old_text = "old text\nsecond line\n";
  const std::string new_text = "Yld text\nsecond line\n";  // typing overwrites
  const std::string older_backup = "the backup before\n";
  const std::vector<SaveCase> cases = {
      {"with an old backup", Exchange::offered, true},
      {"without a backup", Exchange::offered, false},
      {"where two names cannot be exchanged", Exchange::refused, true},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The exchange is fixed when the file system is mounted, so each case needs a new mount.
    remount(c.exchange);
    h.start_in("F:\\");
    prelude = open("F:\\NOTE.TXT");
    int injected = each_fault(
        [&] {
          put("F:\\NOTE.TXT", old_text);
          // The drive is emptied before each run, so a backup made by the run before cannot remain
          // and pass for an old one.
          if (c.backup_exists) {
            put("F:\\NOTE.BAK", older_backup);
          }
        },
        {'Y', kF2}, {{" Filename : ", {KC_ENTER}}},
        [&](const CaseRun& run, const std::optional<Fault>& fault) {
          std::optional<std::string> file = bytes("F:\\NOTE.TXT");
          std::optional<std::string> backup = bytes("F:\\NOTE.BAK");
          std::optional<std::string> old_backup =
              c.backup_exists ? std::optional<std::string>(older_backup) : std::nullopt;
          // Both halves must hold. A new file beside a wrong backup counts as not saved and then
          // fails the check that the old file is still there.
          bool saved = file == new_text && backup == old_text;
          if (!saved) {
            EXPECT_TRUE(file == old_text) << "the old file as it was: " << bytes_text(file);
            EXPECT_TRUE(backup == old_backup) << "the backup as it was: " << bytes_text(backup);
            EXPECT_TRUE(run.error_shown()) << run.all_screens();
          }
          // After a hit either outcome is allowed, since the save may get round the failed call;
          // with no hit it must succeed without a message.
          if (!fault || !run.hit()) {
            EXPECT_TRUE(saved) << run.all_screens();
            EXPECT_FALSE(run.error_shown()) << run.all_screens();
          }
          // back() on an empty vector is undefined, so the check stops here when no screen was
          // recorded.
          ASSERT_FALSE(run.screens.empty());
          EXPECT_NE(run.screens.back().find("Yld text"), std::string::npos)
              << "the text stays in the editor\n"
              << run.all_screens();
          EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
        });
    EXPECT_GT(injected, 0);
    // Failures count for the whole test, so the remaining cases would stop after their clean run
    // anyway.
    if (HasFailure()) {
      return;
    }
  }
}

TEST_F(EditorFaults, ASaveOfANewFileMakesItWholeOrNotAtAll) {
  h.start_in("F:\\");
  prelude = open("F:\\NEW.TXT");
  // Nothing to prepare: the emptied drive is the starting state, and NEW.TXT must not exist yet.
  int injected = each_fault([] {}, {'n', 'e', 'w', kF2}, {{" Filename : ", {KC_ENTER}}},
                            [&](const CaseRun& run, const std::optional<Fault>& fault) {
                              std::optional<std::string> file = bytes("F:\\NEW.TXT");
                              // The editor ends the typed line with a newline, so a complete file
                              // holds "new\n"; an empty or partial one fails here.
                              EXPECT_TRUE(!file || file == "new\n") << bytes_text(file);
                              EXPECT_FALSE(bytes("F:\\NEW.BAK")) << "a new file has no backup";
                              // A missing file is accepted only together with a message.
                              if (!file) {
                                EXPECT_TRUE(run.error_shown()) << run.all_screens();
                              }
                              if (!fault || !run.hit()) {
                                EXPECT_TRUE(file) << run.all_screens();
                              }
                              EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
                            });
  EXPECT_GT(injected, 0);
}

}  // namespace
}  // namespace faults
