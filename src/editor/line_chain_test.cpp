// The line chain: reading lines from a text, walking, numbering, inserting, deleting, splitting and
// joining, with the TOP OF FILE line left alone.
#include "editor/line_chain.h"

#include <gtest/gtest.h>

#include "editor/test_chain.h"

namespace editor {
namespace {

using testing::TestFile;
using Lines = std::vector<std::string>;

TEST(LineChain, ReadsLinesWithEveryLineEndAndShowsTabsAtMultiplesOfEight) {
  struct Case {
    std::string text;
    Lines shown;
  };
  const Case cases[] = {
      {"abc\r\n", {"abc"}},
      {"abc\n", {"abc"}},
      {"abc", {"abc"}},
      {"abc  \r\n", {"abc"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\tX\n", {"        X"}},
      {"1234567\tX\n", {"1234567 X"}},
      {"\t1234567\tX\n", {"        1234567 X"}},
      {"12345678\tX\n", {"12345678        X"}},
      {"ä\tX\n", {"ä       X"}},
  };
  for (const Case& c : cases) {
    TestFile file(c.text);
    EXPECT_EQ(file.lines(), c.shown) << c.text;
  }
}

// An unchanged line is its bytes up to its line feed, without the CR of a CR LF; a CR anywhere else
// (the last byte of a file without a line end too) is its own.
TEST(LineChain, UnchangedLinesKeepEveryByteAndSaveAsRead) {
  struct Case {
    std::string text;
    Lines bytes;
  };
  const Case cases[] = {
      {"abc\r", {"abc\r"}},
      {"a\r\r\nb", {"a\r", "b"}},
      {"a\rb\n\r\n\n", {"a\rb", "", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
      {"\r\n\r", {"", "\r"}},
  };
  for (const Case& c : cases) {
    TestFile file(c.text);
    Lines bytes;
    for (const EditLine* at = file.file.head->next(); at != nullptr; at = at->next()) {
      bytes.emplace_back(at->bytes());
    }
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(file.saved(), c.text);
  }
}

TEST(LineChain, AnEmptyTextHasOnlyTheTopLineUntilALineIsEnsured) {
  TestFile file("");
  EXPECT_EQ(file.file.head->next(), nullptr);
  EXPECT_EQ(file.file.head->bytes(), TOP_OF_FILE_TEXT);
  EXPECT_EQ(char_count(file.file.head->bytes()), 46);
  ASSERT_TRUE(chain_ensure_line(file.file.head));
  EXPECT_EQ(file.lines(), Lines{""});
  EXPECT_EQ(file.saved(), "");  // the line added for typing is not written while untouched
}

TEST(LineChain, AdvanceAndNumber) {
  TestFile file("a\nb\nc\n");
  EditLine* head = file.file.head;
  EXPECT_EQ(line_number(head), 0);
  EXPECT_EQ(line_advance(head, 1), head->next());
  EXPECT_EQ(line_advance(head, -4), head);
  EXPECT_EQ(line_advance(head, 3), last_line(head));
  EXPECT_EQ(line_advance(head, 4), nullptr);
  EXPECT_EQ(line_advance(nullptr, 1), nullptr);
  EXPECT_EQ(line_number(last_line(head)), 3);
  EXPECT_EQ(line_number(nullptr), -1);
}

TEST(LineChain, TheTopLineCannotBeDeletedOrChanged) {
  TestFile file("a\n");
  line_delete(file.file.head);
  line_set_text(file.file.head, "x");
  EXPECT_EQ(file.file.head->bytes(), TOP_OF_FILE_TEXT);
  EXPECT_EQ(file.lines(), Lines{"a"});
}

TEST(LineChain, InsertDeleteAndSetText) {
  TestFile file("a\nb\n");
  EditLine* fresh = line_insert_after(file.line(1), "new");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(file.lines(), (Lines{"a", "new", "b"}));
  line_set_text(file.line(3), "B");
  line_delete(file.line(1));
  EXPECT_EQ(file.lines(), (Lines{"new", "B"}));
  EXPECT_EQ(file.line(2)->prev(), file.line(1));
}

TEST(LineChain, SplitAtColumns) {
  struct Case {
    std::string text;
    int line;
    int column;
    Lines after;
  };
  const Case cases[] = {
      {"abcdef\n", 1, 3, {"abc", "def"}}, {"abcdef\n", 1, 0, {"", "abcdef"}},
      {"abcdef\n", 1, 6, {"abcdef", ""}}, {"abcdef\n", 1, 40, {"abcdef", ""}},
      {"a\tb\n", 1, 4, {"a", "    b"}},   {"x\n", 0, 0, {"", "x"}},
  };
  for (const Case& c : cases) {
    TestFile file(c.text);
    line_split(file.file, file.line(c.line), c.column);
    EXPECT_EQ(file.lines(), c.after) << c.text << " at " << c.column;
    EXPECT_EQ(file.file.modified, 1);
  }
}

TEST(LineChain, JoinMovesTheBlockOffTheJoinedLine) {
  struct Case {
    int block_start;
    int block_end;
    int join;
    int start_after;  // line numbers after the join; 0: no block
    int end_after;
  };
  const Case cases[] = {
      {2, 3, 2, 2, 2},  // the block's last line joins its line: the block ends one line earlier
      {3, 3, 2, 0, 0},  // a block of the next line alone is gone
      {3, 4, 2, 3, 3},  // the block started at the next line: it starts at the line after it
  };
  for (const Case& c : cases) {
    TestFile file("1\n2\n3\n4\n5\n");
    file.file.block_start = file.line(c.block_start);
    file.file.block_end = file.line(c.block_end);
    ASSERT_TRUE(line_join(file.file, file.line(c.join)));
    EditLine* start = c.start_after == 0 ? nullptr : file.line(c.start_after);
    EditLine* end = c.end_after == 0 ? nullptr : file.line(c.end_after);
    EXPECT_EQ(file.file.block_start, start);
    EXPECT_EQ(file.file.block_end, end);
  }
}

TEST(LineChain, JoinOnTheTopOrTheLastLineChangesNothing) {
  TestFile file("a\nb\n");
  ASSERT_TRUE(line_join(file.file, file.file.head));
  ASSERT_TRUE(line_join(file.file, file.line(2)));
  EXPECT_EQ(file.lines(), (Lines{"a", "b"}));
  EXPECT_EQ(file.file.modified, 0);
  ASSERT_TRUE(line_join(file.file, file.line(1)));
  EXPECT_EQ(file.lines(), Lines{"ab"});
}

TEST(LineChain, IndentCountsTheShownBlanks) {
  TestFile file("   x\n\tx\nx\n    \n");
  EXPECT_EQ(line_indent(file.line(1)), 3);
  EXPECT_EQ(line_indent(file.line(2)), 8);
  EXPECT_EQ(line_indent(file.line(3)), 0);
  EXPECT_EQ(line_indent(file.line(4)), 0);
}

TEST(LineChain, RecordsGoBackToTheStore) {
  std::size_t before = lines_in_use();
  {
    TestFile file("a\nb\nc\n");
    EXPECT_EQ(lines_in_use(), before + 4);
    line_delete(file.line(2));
    EXPECT_EQ(lines_in_use(), before + 3);
    (void)line_insert_after(file.line(1), "again");
    EXPECT_EQ(lines_in_use(), before + 4);
  }
  EXPECT_EQ(lines_in_use(), before);
}

TEST(LineChain, OpenFilesListKeepsOrderAndLinks) {
  EditFile* first = open_file_append();
  EditFile* second = open_file_append();
  EditFile* third = open_file_append();
  EXPECT_EQ(open_files, first);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(third->prev, second);
  open_file_remove(second);
  EXPECT_EQ(first->next, third);
  EXPECT_EQ(third->prev, first);
  open_file_remove(first);
  EXPECT_EQ(open_files, third);
  EXPECT_EQ(third->prev, nullptr);
  close_all_files();
  EXPECT_EQ(open_files, nullptr);
}

}  // namespace
}  // namespace editor
