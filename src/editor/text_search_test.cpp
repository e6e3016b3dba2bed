// The forward search: start column rules, case, runs of unchanged lines and their edges.
#include "editor/text_search.h"

#include <gtest/gtest.h>

#include "editor/test_chain.h"

namespace editor {
namespace {

using testing::TestFile;

struct Expect {
  int line;  // 0: not found
  int column;
};

Expect search(const TestFile& file, int line, int from, const std::string& pattern,
              bool ignore_case = false) {
  SearchHit hit = find_text(file.line(line), from, pattern, ignore_case);
  if (hit.line == nullptr) {
    return {0, 0};
  }
  EXPECT_EQ(hit.lines_moved, line_number(hit.line) - line);
  return {line_number(hit.line), hit.column};
}

void expect(Expect got, Expect wanted, const std::string& what) {
  EXPECT_EQ(got.line, wanted.line) << what;
  EXPECT_EQ(got.column, wanted.column) << what;
}

TEST(TextSearch, StartLineColumnAndFollowingLines) {
  TestFile file("abc abc\nxx abc\n\tabc\nABC\n");
  struct Case {
    int line;
    int from;
    std::string pattern;
    bool ignore_case;
    Expect wanted;
  };
  const Case cases[] = {
      {1, 0, "abc", false, {1, 0}},   // from the start key: column 0 itself counts
      {1, 1, "abc", false, {1, 4}},   // search again: behind the cursor, later on the same line
      {1, 5, "abc", false, {2, 3}},   // nothing more on the start line: the next line from its start
      {1, 40, "abc", false, {2, 3}},  // a cursor beyond the end finds nothing on its line
      {2, 4, "abc", false, {3, 8}},   // the column of a match behind a tab is its shown column
      {3, 9, "abc", false, {0, 0}},   // upper case only on line 4
      {3, 9, "abc", true, {4, 0}},   {1, 1, "ABC", true, {1, 4}},
      {0, 0, "abc", false, {1, 0}},  // from the TOP OF FILE line the first line counts from column 0
      {0, 0, "TOP", false, {0, 0}},  // the TOP OF FILE line's own text is not file text
      {1, 0, "c\nx", false, {0, 0}},
  };
  for (const Case& c : cases) {
    expect(search(file, c.line, c.from, c.pattern, c.ignore_case), c.wanted,
           c.pattern + " from " + std::to_string(c.line) + ":" + std::to_string(c.from));
  }
}

TEST(TextSearch, IgnoringCaseFoldsOnlyAsciiLetters) {
  TestFile file("x\nStraße ÄBC\n");
  expect(search(file, 1, 0, "STRASSE", true), {0, 0}, "no ß folding");
  expect(search(file, 1, 0, "straße", true), {2, 0}, "ASCII folded, ß as it is");
  expect(search(file, 1, 0, "äbc", true), {0, 0}, "no Ä folding");
  expect(search(file, 1, 0, "ÄbC", true), {2, 7}, "column counts characters");
}

TEST(TextSearch, RunsOfUnchangedLinesAndTheirEdges) {
  TestFile file("one\r\ntwo\r\nthree\r\nfour\nfive\nsix");
  line_set_text(file.line(4), "FOUR changed");
  struct Case {
    std::string pattern;
    Expect wanted;
  };
  const Case cases[] = {
      {"two", {2, 0}},        {"three", {3, 0}},  // last line of the first run
      {"FOUR", {4, 0}},                           // a changed line between runs
      {"five", {5, 0}},                           // first line of the run after it
      {"six", {6, 0}},                            // last line, no line end
      {"one\r\ntwo", {0, 0}},                     // never across a line end
      {"e\r", {0, 0}},                            // nor into one
      {"eefour", {0, 0}},     {"threefour", {0, 0}},
  };
  for (const Case& c : cases) {
    expect(search(file, 1, 1, c.pattern), c.wanted, c.pattern);
  }
}

TEST(TextSearch, LinesMovedAcrossManyRuns) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  text += "needle at the end";
  TestFile file(text);
  for (int changed : {10, 500, 1999}) {
    line_set_text(file.line(changed), "changed " + std::to_string(changed));
  }
  SearchHit hit = find_text(file.line(1), 0, "needle", false);
  ASSERT_NE(hit.line, nullptr);
  EXPECT_EQ(hit.lines_moved, 2000);
  EXPECT_EQ(line_number(hit.line), 2001);
}

}  // namespace
}  // namespace editor
