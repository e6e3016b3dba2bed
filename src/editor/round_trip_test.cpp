// Loading and writing back: an untouched text comes back byte for byte, and a change touches only the
// line changed, its line end and the file's end kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/blocks.h"
#include "editor/test_chain.h"
#include "platform/files/test_folder.h"

namespace editor {
namespace {

using testing::TestFile;

// Checks that text loaded into a line chain is written back with the same bytes, and that an edit
// changes no more than it must. Some tests build the chain in memory through TestFile and compare
// what write_lines puts out; others go through real files in a test folder, read whole or in two
// steps, and compare the bytes on disk or the finished chain. The last three tests edit lines or
// mark a block and check which line end each written line gets.
std::string read_host(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream text;
  // Copying from an empty file sets the fail bit on `text`, but str() still returns an empty
  // string, as the empty fixture needs.
  text << in.rdbuf();
  return text.str();
}

TEST(RoundTrip, UntouchedTextsComeBackByteForByte) {
  const std::string fixtures[] = {
      "",
      "\n",
      "\r\n\r\n",
      "one\r\ntwo\r\n",
      "one\ntwo\n",
      "no final line end",
      "last\nwithout end",
      "tabs\tin\t\tthe line\n\tlead\n",
      "trailing blanks   \nand more \t \n",
      std::string("zero\0bytes\0\n\0", 14),
      "invalid \xff\xfe utf-8 \xc3(\n\xe2\x82\n",
      "mixed\r\nline\nends\r\n",
      "lone\rcarriage\rreturns\r",
      "blank\n\n\nlines\n\n",
      "cr before lf only at the end\r",
      std::string(100000, 'x') + "\n" + std::string(100000, 'y'),
  };
  for (const std::string& text : fixtures) {
    TestFile file(text);
    // With a null head saved() returns an empty text, which would match the empty fixture, so a
    // failed build has to stop the test here.
    ASSERT_NE(file.file.head, nullptr);
    EXPECT_EQ(file.saved(), text) << "fixture: " << text.substr(0, 40);
  }
}

TEST(RoundTrip, FilesReadAndSavedWithoutAChangeAreIdenticalOnDisk) {
  platform::testing::TestFolder folder;
  const std::string fixtures[] = {
      "",
      "crlf\r\nlines\r\n",
      "no final line end",
      "\ttabs and trailing blanks   \n",
      std::string("zero\0bytes\n", 11),
      "invalid \xff\xfe utf-8\n",
      std::string(100000, 'l') + "\n",
  };
  for (const std::string& text : fixtures) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the file is read.
    std::ofstream(folder.host("f.txt"), std::ios::binary) << text;
    EditFile file;
    ASSERT_EQ(read_file_into(file, "C:\\f.txt"), ReadOutcome::read);
    std::string target;
    ASSERT_EQ(save_file_text(file, "C:\\f.txt", target), SaveOutcome::saved);
    EXPECT_EQ(target, "C:\\f.txt");
    EXPECT_EQ(read_host(folder.host("f.txt")), text) << text.substr(0, 30);
    // The save leaves the earlier content in f.BAK. The folder is shared by all rounds, so a
    // backup left over from the round before would show up here as a different text.
    EXPECT_EQ(read_host(folder.host("f.BAK")), text);
    // A bare EditFile is used here, so the chain is freed by hand; TestFile does it in its
    // destructor.
    chain_free(file.head);
  }
  EditFile missing;
  EXPECT_EQ(read_file_into(missing, "C:\\missing.txt"), ReadOutcome::missing);
  EXPECT_EQ(missing.head, nullptr);
}

// Lines of `count` lines of `width` bytes and the given line end.
std::string many_lines(int count, int width, const std::string& end) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string line = std::to_string(i);
    line.resize(static_cast<std::size_t>(width), '.');
    text += line + end;
  }
  return text;
}

// A file shown from its first lines: what is in the chain before the rest is read are whole lines,
// and once finished, the chain and its save are those of the file read in one piece.
TEST(RoundTrip, AFileReadInPiecesEqualsOneReadWhole) {
  platform::testing::TestFolder folder;
  // The texts below are all larger than this, so a rest stays to be read. In the second case
  // 262143 letters put the cr at offset 262143, the last byte of the first piece, and the lf at
  // 262144, the first byte of the next.
  constexpr std::size_t kPiece = std::size_t{256} << 10;  // the size of the first piece read
  struct Case {
    const char* what;
    std::string text;
    std::string appended;  // written to the file after its start was read
  };
  const Case cases[] = {
      {"crlf lines, the last without its end", many_lines(20000, 30, "\r\n") + "last", ""},
      {"a line longer than the first piece, its cr and lf in two pieces",
       std::string(kPiece - 1, 'a') + "\r\n" + many_lines(200000, 3, "\n"), ""},
      {"zero bytes and invalid utf-8", many_lines(30000, 12, std::string("\0\xff\xc3(\n", 5)), ""},
      {"lines longer than a thousand characters", many_lines(1000, 1500, "\n"), ""},
      {"a file that grows after its first page", many_lines(20000, 40, "\n") + "half a line",
       " finished\n" + many_lines(50000, 40, "\r\n")},
  };
  for (const Case& c : cases) {
    std::ofstream(folder.host("f.txt"), std::ios::binary) << c.text;
    EditFile file;
    ASSERT_EQ(read_file_into(file, "C:\\f.txt", false, true), ReadOutcome::read) << c.what;
    ASSERT_NE(file.pending, nullptr) << c.what;
    EditLine* shown = last_line(file.head);
    ASSERT_FALSE(is_top_line(shown)) << c.what;
    EXPECT_NE(shown->ending(), LineEnd::none) << c.what;  // no line is cut at a piece's end
    // Runs between the two reads, so in the last case "half a line" gets its remainder and more
    // lines before finish_reading sees the end of the file.
    std::ofstream(folder.host("f.txt"), std::ios::binary | std::ios::app) << c.appended;
    ASSERT_EQ(finish_reading(file), ReadOutcome::read) << c.what;
    EXPECT_EQ(file.pending, nullptr);

    // The reference: the same bytes built into a chain in one go.
    TestFile whole(c.text + c.appended);
    std::vector<std::string> lines;
    for (const EditLine* at = file.head->next(); at != nullptr; at = at->next()) {
      lines.push_back(shown_text(at->bytes()));
    }
    EXPECT_EQ(lines, whole.lines()) << c.what;
    EXPECT_EQ(file.ends_without_line_end, whole.file.ends_without_line_end) << c.what;
    EXPECT_EQ(file.default_ending, whole.file.default_ending) << c.what;
    testing::StringSink sink;
    ASSERT_EQ(write_lines(file, file.head, nullptr, true, sink), platform::NO_ERROR);
    // EXPECT_TRUE keeps a failure from printing both texts, which run to hundreds of kilobytes.
    EXPECT_TRUE(sink.text == c.text + c.appended) << c.what;
    chain_free(file.head);
  }
}

TEST(RoundTrip, AChangedLineAloneDiffersAndKeepsItsLineEnd) {
  struct Case {
    std::string text;
    int line;
    std::string saved;
  };
  // The second case changes a last line that has no line end, and none is added. The third changes
  // a crlf line in a file that starts with lf: the line keeps its own crlf.
  const Case cases[] = {
      {"a\r\nb\r\nc\r\n", 2, "a\r\nCHANGED\r\nc\r\n"},
      {"a\nb\tx  \nc", 3, "a\nb\tx  \nCHANGED"},
      {"a\nb\r\nc\n", 2, "a\nCHANGED\r\nc\n"},
      {"a\tb\n\tc  \n", 1, "CHANGED\n\tc  \n"},
  };
  for (const Case& c : cases) {
    TestFile file(c.text);
    line_set_text(file.line(c.line), "CHANGED");
    EXPECT_EQ(file.saved(), c.saved) << c.text;
  }
}

TEST(RoundTrip, NewSplitAndJoinedLinesTakeTheFilesLineEnd) {
  {
    TestFile file("a\r\nb\r\n");
    (void)line_insert_after(file.line(1), "new");
    EXPECT_EQ(file.saved(), "a\r\nnew\r\nb\r\n");
  }
  {
    TestFile file("a\nb");  // the file ends without a line end; a line after the last one ends it
    (void)line_insert_after(file.line(2), "new");
    EXPECT_EQ(file.saved(), "a\nb\nnew\n");
  }
  {
    TestFile file("ab");
    line_split(file.file, file.line(1), 1);
    // The first half gets a line end although the text held none, while the second half, now last,
    // still goes without.
    EXPECT_EQ(file.saved(), "a\nb");
  }
  {
    TestFile file("a\r\nb\r\nc\r\n");
    ASSERT_TRUE(line_join(file.file, file.line(1)));
    EXPECT_EQ(file.saved(), "ab\r\nc\r\n");
  }
  {
    TestFile file("");
    ASSERT_TRUE(chain_ensure_line(file.file.head));
    line_set_text(file.line(1), "typed");
    EXPECT_EQ(file.saved(), "typed\n");
  }
}

TEST(RoundTrip, TheBlockIsWrittenWholeWithLineEnds) {
  TestFile file("1\n2\n3\n4\n5");
  file.file.block_start = file.line(3);
  file.file.block_end = file.line(5);
  block_mark(file.file);
  (void)line_insert_after(file.line(3), "inserted, not marked");
  testing::StringSink sink;
  ASSERT_EQ(write_lines(file.file, file.file.block_start, file.file.block_end, false, sink),
            platform::NO_ERROR);
  EXPECT_EQ(sink.text, "3\ninserted, not marked\n4\n5\n");
}

}  // namespace
}  // namespace editor
