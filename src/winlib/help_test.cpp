/*
 * Tests the help code from single topic lines up to whole help windows on the headless screen. The
 * window tests replace the message calls, so a bottom-line prompt stores its text and the window's
 * rows in `prompts` and takes its key from `answer`. That is the moment to look at the window,
 * because help_show has closed it again by the time it returns. The remaining tests cover the help
 * file's path, its installation and the built-in text.
 */
#include "winlib/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/test_folder.h"
#include "platform/terminal/utf8.h"
#include "winlib/help_file.h"
#include "winlib/message_calls.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::testing::TestFolder;

// The bottom-line prompts of a help run and the list window's interior at each of them.
struct Prompt {
  std::string text;
  std::vector<std::string> rows;
};
// Global, because the prompt callback installed by SetUp captures nothing and reaches both
// variables directly.
std::vector<Prompt> prompts;
std::function<KeyCode()> answer;

// Runs help_read_topic over `text` through a temporary file. The rewind is needed before reading
// what was just written, and each line is copied because the view points into `buffer`, which the
// next line overwrites.
std::vector<std::string> read_topic(const std::string& text, int topic) {
  std::FILE* file = std::tmpfile();
  std::fputs(text.c_str(), file);
  std::rewind(file);
  std::vector<std::string> lines;
  char buffer[kHelpLineBuffer];
  help_read_topic(file, topic, buffer, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  std::fclose(file);
  return lines;
}

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  return text;
}

// The number ends at the first non-digit, so "\t>7 more text" gives 7. ">99999999999" is still a
// topic line, but its seventh digit takes the number to 9999999, past the limit of 1000000, so it
// gives -1 long before an int could overflow.
TEST(HelpFile, TopicLines) {
  struct Case {
    const char* line;
    bool is_topic;
    int topic;
  } cases[] = {
      {">12", true, 12},  {"   > 12", true, 12}, {"\t>7 more text", true, 7},
      {">", true, -1},    {"> abc", true, -1},   {">99999999999", true, -1},
      {"x >1", false, 0}, {"", false, 0},        {"  text > 3", false, 0},
  };
  for (const Case& c : cases) {
    int topic = 0;
    EXPECT_EQ(help_topic_line(c.line, topic), c.is_topic) << c.line;
    if (c.is_topic) {
      EXPECT_EQ(topic, c.topic) << c.line;
    }
  }
}

TEST(HelpFile, TopicRunsToTheNextTopicLine) {
  const std::string file =
      "not shown\n"
      ">11\n"
      "  eleven keeps its blanks\r\n"
      "   > 12\n"
      "twelve\n"
      ">12\n"
      "second twelve\n";
  // The carriage return is dropped with the line end, while leading blanks stay. The indented ">
  // 12" line ends topic 11.
  EXPECT_EQ(read_topic(file, 11), std::vector<std::string>{"  eleven keeps its blanks"});
  EXPECT_EQ(read_topic(file, 12), std::vector<std::string>{"twelve"});  // the first one only
  EXPECT_TRUE(read_topic(file, 13).empty());
  // A line longer than 199 bytes is cut there; its rest is no line of its own, not even a topic line.
  std::string longer = ">1\n" + std::string(250, 'a') + ">2\nnext\n";
  // The long line has 252 bytes: 199 are kept and 53 dropped, among them the ">2". Topic 1
  // therefore goes on and "next" belongs to it.
  EXPECT_EQ(read_topic(longer, 1), (std::vector<std::string>{std::string(199, 'a'), "next"}));
  EXPECT_TRUE(read_topic(longer, 2).empty());
}

class HelpTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    prompts.clear();
    // Set anew for every test, since the previous one may have left a callback that refers to its
    // own local variables.
    answer = [] { return KeyCode{platform::KC_ENTER}; };
    before_ = set_message_calls({nullptr,
                                 [](int where, const std::string& text) {
                                   EXPECT_EQ(where, 1);
                                   // The rows are taken before `answer` runs, so they show the
                                   // page as it stood when the key was asked for.
                                   prompts.push_back({text, platform::headless_rect_text(2, 3, 76, 20)});
                                   return answer();
                                 },
                                 nullptr});
    help_set_file("C:\\mv2.hlp");
  }
  void TearDown() override {
    set_message_calls(before_);
    help_set_file("");
  }

  void write_help(const std::string& text) const { folder_.file("mv2.hlp", text); }

  TestFolder folder_;
  MessageCalls before_;
};

// Fills `text` with blanks to the 76 cells of a captured row, so that a comparison also proves the
// rest of the row empty.
std::string padded(const std::string& text) {
  std::string out = text;
  out.resize(76, ' ');
  return out;
}

TEST_F(HelpTest, LongTopicShowsPageByPage) {
  write_help(">5\n" + numbered_lines(40) + ">6\nother\n");
  help_show(5);
  ASSERT_EQ(prompts.size(), 3u);  // two full pages of 19 lines, then the last key
  EXPECT_EQ(prompts[0].rows[0], padded("line 1"));
  EXPECT_EQ(prompts[0].rows[18], padded("line 19"));
  EXPECT_EQ(prompts[0].rows[19], padded(""));
  EXPECT_EQ(prompts[1].rows[0], padded("line 20"));
  EXPECT_EQ(prompts[2].rows[0], padded("line 39"));
  EXPECT_EQ(prompts[2].rows[1], padded("line 40"));
  EXPECT_EQ(prompts[2].rows[2], padded(""));
  EXPECT_FALSE(help_showing);
  EXPECT_EQ(current_window, nullptr);
}

TEST_F(HelpTest, EscOnAPagePromptClosesAtOnce) {
  write_help(">5\n" + numbered_lines(40));
  answer = [] { return KeyCode{platform::KC_ESC}; };
  help_show(5);
  // Esc on the page prompt also skips the closing "Press any key !", so there is one prompt and
  // not two.
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(current_window, nullptr);
  EXPECT_EQ(platform::headless_row_text(2), std::string(80, ' '));
}

TEST_F(HelpTest, UnknownTopicOrMissingFileGivesTheEmptyWindow) {
  write_help(">5\ntext\n");
  // An unknown topic, a file that does not exist and no help file at all end alike: no text is
  // drawn, yet the closing key is still asked for.
  for (const char* file : {"C:\\mv2.hlp", "C:\\none.hlp", ""}) {
    prompts.clear();
    help_set_file(file);
    std::string title;
    answer = [&] {
      title = platform::headless_row_text(2);
      return KeyCode{platform::KC_ENTER};
    };
    help_show(77);
    ASSERT_EQ(prompts.size(), 1u) << file;
    EXPECT_EQ(prompts[0].text, "Press any key !");
    EXPECT_EQ(prompts[0].rows[0], padded("")) << file;
    EXPECT_NE(title.find("─HELP 77─"), std::string::npos) << file;
  }
}

TEST_F(HelpTest, F1InsideHelpOnlyBeeps) {
  write_help(">3\nthree\n");
  Window* main = nullptr;
  ASSERT_EQ(win_open(&main, 1, 1, 80, 25, 0x17, 0x17, 0, {}), 0);
  // Saves the window's topic 0 and sets 3, which help_key then reads from the current window.
  // help_topic_restore brings the 0 back below.
  help_topic_set(3);
  int beeps = platform::headless_beep_count();
  answer = [&] {
    help_key();  // F1 while the help is shown
    return KeyCode{platform::KC_ENTER};
  };
  help_key();
  ASSERT_EQ(prompts.size(), 1u);  // no second help window asked for a key
  EXPECT_EQ(prompts[0].rows[0], padded("three"));
  EXPECT_EQ(platform::headless_beep_count(), beeps + 1);
  EXPECT_EQ(current_window, main);
  help_topic_restore();
  EXPECT_EQ(main->help_topic, 0);
  win_close(main);
}

TEST(HelpPath, FromTheSetupPath) {
  EXPECT_EQ(help_file_for("C:\\MV\\MV2.SET"), "C:\\MV\\MV2.hlp");
  EXPECT_EQ(help_file_for("C:\\.config\\mv2\\mv2.SET"), "C:\\.config\\mv2\\mv2.hlp");
  // The last dot is at index 5, inside the folder name, and the file name starts at index 10. The
  // name thus has no dot of its own and ".hlp" is appended.
  EXPECT_EQ(help_file_for("C:\\my.dir\\mv2"), "C:\\my.dir\\mv2.hlp");
}

TEST(HelpInstall, WritesTheBuiltInFileOnlyWhenMissing) {
  TestFolder folder;
  const char* from_environment = std::getenv("MV2_TEST_SRC");
  std::string this_file = __FILE__;
  // The source root is the environment variable's value if set, else the part of this file's path
  // before the last "/src/".
  std::string source =
      from_environment != nullptr ? from_environment : this_file.substr(0, this_file.rfind("/src/"));
  std::ifstream in(source + "/data/mv2.hlp", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream original;
  original << in.rdbuf();

  EXPECT_EQ(help_install("C:\\mv2.SET"), 0);
  std::ifstream installed(folder.host("mv2.hlp"), std::ios::binary);
  std::stringstream copy;
  copy << installed.rdbuf();
  EXPECT_EQ(copy.str(), original.str());

  // An existing file counts as success and is left untouched, so a user's own help text survives
  // another install.
  folder.file("mv2.hlp", "mine");
  EXPECT_EQ(help_install("C:\\mv2.SET"), 0);
  std::ifstream kept(folder.host("mv2.hlp"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
  // The folder does not exist, so the write fails and 1 is returned.
  EXPECT_EQ(help_install("C:\\missing\\mv2.SET"), 1);
}

// Every topic that a menu entry or a command names has a page, and every line fits the help window.
TEST(HelpInstall, BuiltInFileCoversTheProgramsTopics) {
  std::string text(reinterpret_cast<const char*>(help_file_text), help_file_text_size);
  const int topics[] = {0,   2,   3,   50,  51,  60,  61,  62,  63,  64,  65,  66,  67,  68,
                        69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  100, 101, 102,
                        104, 107, 108, 109, 110, 111, 112, 113, 114, 200, 201, 202, 203, 204,
                        205, 206, 207, 220, 221, 222, 223, 224, 225, 230, 231, 232, 240, 241,
                        242, 300, 301, 302, 303, 304, 400, 401, 402, 404, 405, 406, 407};
  for (int topic : topics) {
    // A topic line without any text below it fails here as well, since read_topic returns only the
    // text lines.
    EXPECT_FALSE(read_topic(text, topic).empty()) << topic;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(platform::utf8_length(line), 76u) << line;
  }
}

}  // namespace
}  // namespace winlib
