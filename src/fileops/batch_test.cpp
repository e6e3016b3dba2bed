/*
 * Runs the batch engine over a real directory list with scripted keys and checks the files, the
 * list's counts and the texts shown. The fixture creates four files and a target folder and
 * installs a prompt that accepts this folder at once, so copy and move need no typed destination.
 * Each test selects entries by pattern, queues its answers and then starts the run. The last test
 * registers an operation of its own to reach the repeat and cancel paths.
 */
#include "fileops/batch.h"

#include "filelist/read_directory.h"
#include "filelist/selection.h"
#include "filelist/test_chain.h"
#include "fileops/fileops_test_fixture.h"
#include "platform/files/drives.h"

namespace fileops {
namespace {

using platform::KC_ENTER;
using platform::KC_ESC;

class Batch : public FileOpsTest {
 protected:
  void SetUp() override {
    FileOpsTest::SetUp();
    file("a.txt", "aa");
    file("b.txt", "bbb");
    file("c.doc", "c");
    file("d.txt", "dddd");
    folder("Dest");
    set_destination_prompt([](std::string& text, filelist::FileList&) {
      text = "C:\\Dest";
      return 1;
    });
  }
  void TearDown() override {
    // The prompt is a global pointer that would otherwise stay installed for later tests.
    set_destination_prompt(nullptr);
    FileOpsTest::TearDown();
  }

  // Reads C:\ into a list and selects the files matching `pattern`.
  filelist::FileListPtr list_of(const char* pattern) {
    // The pattern given to read_directory has no folder, so the drive and directory must be
    // current before the list is read.
    EXPECT_EQ(platform::select_drive('C'), platform::NO_ERROR);
    EXPECT_EQ(platform::change_directory("C:\\"), platform::NO_ERROR);
    filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
    list->keep_case = 1;
    (void)filelist::read_directory(list->head_ref, "*.*", *list);
    filelist::select_matching(*list->head_ref, pattern, *list);
    return list;
  }
};

TEST_F(Batch, NothingSelectedSaysSo) {
  filelist::FileListPtr list = list_of("*.none");
  filelist::ListEntry* current = *list->head_ref;
  script({{}, {KC_ENTER}});
  EXPECT_EQ(run_on_selected(current, OP_DELETE, *list), 0);
  EXPECT_TRUE(shown(" No files selected ! "));
}

TEST_F(Batch, MoveRemovesEveryMovedEntryWithoutSkippingItsFollower) {
  filelist::FileListPtr list = list_of("*.txt");
  ASSERT_EQ(list->sel_count, 3);
  std::int32_t count = list->count;
  filelist::ListEntry* current = *list->head_ref;
  script({{}, {'N'}});
  // a.txt and b.txt are neighbours, so the walk must know b.txt before the entry of a.txt is
  // freed.
  EXPECT_EQ(run_on_selected(current, OP_MOVE, *list), 0);
  EXPECT_TRUE(shown(" With confirmation ? "));
  for (const char* name : {"a.txt", "b.txt", "d.txt"}) {
    EXPECT_TRUE(exists(std::string("Dest/") + name)) << name;
    EXPECT_FALSE(exists(name)) << name;
  }
  EXPECT_EQ(list->count, count - 3);
  EXPECT_EQ(list->sel_count, 0);
  EXPECT_EQ(list->sel_bytes, 0);
  EXPECT_EQ(filelist::testing::names_of(*list->head_ref), (std::vector<std::string>{"Dest", "c.doc"}));
}

TEST_F(Batch, CopyShowsTheCounterAndKeepsTheSelection) {
  filelist::FileListPtr list = list_of("*.txt");
  filelist::ListEntry* current = *list->head_ref;
  // Counts the redraw calls: copy returns StepEnd::next for each file and uses no output window,
  // so three entries give three calls.
  int seen = 0;
  script({{}, {'N'}});
  EXPECT_EQ(
      run_on_selected(current, OP_COPY, *list, [&](filelist::FileList&, filelist::ListEntry*) { ++seen; }),
      0);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(read("Dest/d.txt"), "dddd");
  EXPECT_EQ(list->sel_count, 3);
  EXPECT_EQ(winlib::current_window, nullptr);  // every window of the run is closed
}

TEST_F(Batch, DeleteWithConfirmationNoOnTheFirstEndsTheRun) {
  filelist::FileListPtr list = list_of("*.txt");
  filelist::ListEntry* current = *list->head_ref;
  script({{}, {KC_ENTER}, {'N'}});  // Yes is preselected for Delete; then No to " Continue ? "
  // No leaves a.txt in its list and clears go_on, so the other two are never asked about. The
  // result stays 0 because no delete failed.
  EXPECT_EQ(run_on_selected(current, OP_DELETE, *list), 0);
  EXPECT_TRUE(shown(" Continue ? "));
  EXPECT_TRUE(shown("1/3 : "));
  EXPECT_TRUE(exists("a.txt") && exists("b.txt") && exists("d.txt"));
}

// A registered operation: counts its steps, repeats the first entry once.
int steps_run = 0;
// Only the call that raises steps_run to 1 asks for a repeat, so the counter must be set to 0
// before each run.
StepEnd counting_step(BatchRun& /*run*/) {
  ++steps_run;
  return steps_run == 1 ? StepEnd::repeat : StepEnd::next;
}

TEST_F(Batch, OtherModulesAddOperationsAndEscBetweenEntriesCancels) {
  // The entry goes into the engine's global table and stays there after the test. Its null prepare
  // leads straight to the confirmation question.
  set_batch_operation({OP_SEARCH, "Test ", true, false, nullptr, counting_step});
  filelist::FileListPtr list = list_of("*.txt");
  filelist::ListEntry* current = *list->head_ref;
  steps_run = 0;
  script({{}, {'N'}});
  EXPECT_EQ(run_on_selected(current, OP_SEARCH, *list), 0);
  EXPECT_EQ(steps_run, 4);  // three entries, the first twice
  steps_run = 0;
  // All three keys are in one group, so Esc is already waiting when the first step returns. That
  // step asks for a repeat, which shows that cancelling works before the same entry is handled
  // again.
  script({{}, {'N', KC_ESC, 'Y'}});
  EXPECT_EQ(run_on_selected(current, OP_SEARCH, *list), 0);
  EXPECT_EQ(steps_run, 1);  // Esc waited after the first step, Yes to " Cancel operation ? "
}

}  // namespace
}  // namespace fileops
