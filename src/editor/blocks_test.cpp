// The marked block: marking rules, copies within and across files, moving and deleting.
#include "editor/blocks.h"

#include <gtest/gtest.h>

#include "editor/test_chain.h"

namespace editor {
namespace {

using testing::TestFile;
using Lines = std::vector<std::string>;

// Runs the block primitives on small chains and compares the remaining text, the block pointers
// and a string with one mark digit per line, 2 for marked and 0 for unmarked. Lines are numbered
// from 1. Apart from the extension test, the tests set the block pointers by hand, and call
// `block_mark` where marks matter. The last test also uses the shared `open_files` list and
// empties it again.
const char* const kTen = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";

TEST(Blocks, MarkExtendsUpAndDownAndCutsBack) {
  TestFile file(kTen);
  struct Step {
    int line;
    std::string marks;
  };
  // The steps build on each other: 9 moves the end down, 3 moves the start up, and 6, being below
  // start 3, pulls the end back from 9 so that 7 to 9 lose their marks.
  const Step steps[] = {
      {5, "0000200000"},
      {9, "0000222220"},
      {3, "0022222220"},
      {6, "0022220000"},
  };
  for (const Step& step : steps) {
    block_extend(file.file, file.line(step.line));
    EXPECT_EQ(file.marks(), step.marks) << "Alt-L on line " << step.line;
  }
  EXPECT_EQ(file.file.block_start, file.line(3));
  EXPECT_EQ(file.file.block_end, file.line(6));
  block_clear(file.file);
  EXPECT_FALSE(has_block(file.file));
  EXPECT_EQ(file.marks(), "0000000000");
}

TEST(Blocks, CopyIntoItsOwnBlockIsRefusedExceptAfterItsEnd) {
  // Covers each line of the block 5 to 9 and the neighbour on either side.
  for (int destination : {5, 6, 7, 8, 9, 4, 10}) {
    TestFile file(kTen);
    file.file.block_start = file.line(5);
    file.file.block_end = file.line(9);
    block_mark(file.file);
    bool refused = destination >= 5 && destination < 9;
    EXPECT_EQ(block_copy(file.file, file.line(destination), file.file), refused ? 1 : 0) << destination;
    // An accepted copy adds the block's five lines to the ten; a refused one must add nothing.
    EXPECT_EQ(file.lines().size(), refused ? 10u : 15u) << destination;
  }
  TestFile file(kTen);
  file.file.block_start = file.line(2);
  file.file.block_end = file.line(3);
  block_mark(file.file);
  ASSERT_EQ(block_copy(file.file, file.line(3), file.file), 0);
  EXPECT_EQ(file.lines(), (Lines{"1", "2", "3", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(file.marks(), "022000000000");  // the copies are not marked
}

TEST(Blocks, CopyAcrossFilesTakesTheDestinationsLineEnd) {
  TestFile source("a\r\nb\tc  \r\nd\r\n");
  TestFile destination("x\ny\n");
  source.file.block_start = source.line(1);
  source.file.block_end = source.line(2);
  block_mark(source.file);
  ASSERT_EQ(block_copy(source.file, destination.line(1), destination.file), 0);
  // The copied lines end in "\n" like the destination, but the tab and the trailing blanks of the
  // second one survive.
  EXPECT_EQ(destination.saved(), "x\na\nb\tc  \ny\n");
  EXPECT_EQ(source.saved(), "a\r\nb\tc  \r\nd\r\n");
}

TEST(Blocks, DeletingMovesACursorInsideTheBlockOut) {
  TestFile file(kTen);
  file.file.block_start = file.line(4);
  file.file.block_end = file.line(6);
  block_mark(file.file);
  EXPECT_EQ(line_outside_block(file.file, file.line(5)), file.line(3));
  EXPECT_EQ(line_outside_block(file.file, file.line(8)), file.line(8));
  block_delete(file.file);
  block_clear(file.file);
  EXPECT_EQ(file.lines(), (Lines{"1", "2", "3", "7", "8", "9", "10"}));

  TestFile top("1\n2\n3\n");
  // No `block_mark` here: `line_outside_block` goes by the pointers, not by the marks.
  top.file.block_start = top.line(1);
  top.file.block_end = top.line(3);
  EXPECT_EQ(line_outside_block(top.file, top.line(2)), top.file.head);  // the line before is the TOP line
}

TEST(Blocks, FindBlockFileAndOrder) {
  EditFile* first = open_file_append();
  EditFile* second = open_file_append();
  TestFile file("a\nb\nc\n");
  EXPECT_EQ(find_block_file(open_files), nullptr);
  // One end is enough for a file to count as holding a block, and the search does not check that
  // the line belongs to that file's chain.
  second->block_start = file.line(1);
  EXPECT_EQ(find_block_file(open_files), second);
  second->block_start = nullptr;
  close_all_files();
  (void)first;
  EXPECT_TRUE(comes_before(file.line(1), file.line(3)));
  EXPECT_FALSE(comes_before(file.line(3), file.line(1)));
  EXPECT_FALSE(comes_before(file.line(2), file.line(2)));
}

}  // namespace
}  // namespace editor
