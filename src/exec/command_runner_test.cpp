// Tests of the executable check: what the first word of a command line names, as the shell finds it.
#include "exec/command_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/files/test_folder.h"

namespace exec {
namespace {

TEST(ExecutableCheck, FirstWordAsTheShellFindsIt) {
  platform::testing::TestFolder folder;
  folder.folder("bin");
  folder.folder("dir");
  folder.file("bin/tool", "#!/bin/sh\n");
  ::chmod(folder.host("bin/tool").c_str(), 0755);
  folder.file("bin/plain", "text");
  const char* path = std::getenv("PATH");
  std::string saved = path != nullptr ? path : "";
  ::setenv("PATH", (folder.root() + "/bin:" + saved).c_str(), 1);
  struct Case {
    std::string line;
    bool runnable;
  };
  const Case cases[] = {
      {"tool %", true},                        // a bare word along PATH
      {"sh -c 'x'", true},                     // a system program along PATH
      {"LANG=C tool %", true},                 // assignments before the word
      {"cd /tmp && ls", true},                 // a word the shell itself runs
      {folder.host("bin/tool") + " %", true},  // a host path
      {"C:\\bin\\tool %", true},               // a drive path
      {"\"" + folder.host("bin/tool") + "\"", true},
      {"plain %", false},  // not executable
      {folder.host("bin/plain"), false},
      {"no-such-program-anywhere %", false},  // missing
      {folder.host("dir") + " %", false},     // a folder
      {"C:\\dir", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_runnable(c.line), c.runnable) << c.line;
  }
  ::setenv("PATH", saved.c_str(), 1);
}

TEST(ExecutableCheck, QuotedNamesAreOneWordForACommandLine) {
  EXPECT_EQ(quoted_name("plain.txt"), "plain.txt");
  EXPECT_EQ(quoted_name("a b"), "'a b'");
  EXPECT_EQ(quoted_name("-rf"), "./-rf");
  EXPECT_EQ(quoted_name("it's;%"), "'it'\\''s;'\\%''");
}

// A file runs by its path: "./" before a relative name, a drive path as its host path.
TEST(ExecutableCheck, ProgramLinesRunTheFileByItsPath) {
  EXPECT_EQ(program_line("RUN.SH").names, std::vector<std::string>{"./RUN.SH"});
  EXPECT_EQ(program_line("-x").names, std::vector<std::string>{"./-x"});
  EXPECT_EQ(program_line("eval").names, std::vector<std::string>{"./eval"});
  EXPECT_EQ(program_line("RUN.SH").text, "\"${mv2_1}\"");
}

}  // namespace
}  // namespace exec
