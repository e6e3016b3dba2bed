// Tests of the template expansion: placeholders, quoting in every context, the limits and the pieces
// of a command list, and hostile names through a real shell.
#include "exec/template_expansion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exec/shell_scan.h"

namespace exec {
namespace {

// "C:\X\R.TXT" becomes "/c/X/R.TXT": enough of a drive table to see where names are converted.
std::string test_host(std::string_view name) {
  std::string out(name);
  if (out.size() >= 2 && out[1] == ':') {
    out = "/" + std::string(1, static_cast<char>(std::tolower(out[0]))) + out.substr(2);
  }
  for (char& c : out) {
    c = c == '\\' ? '/' : c;
  }
  return out;
}

std::string same_name(std::string_view name) {
  return std::string(name);
}

std::string expanded(std::string_view command_template, std::string_view name, bool append = false,
                     const HostName& host = test_host) {
  Expansion out;
  EXPECT_EQ(expand_placeholders(command_template, name, 200, append, host, out), ExpandStatus::ok)
      << command_template;
  return out.line;
}

TEST(TemplateExpansion, PlaceholdersAndAppendMode) {
  struct Case {
    const char* command_template;
    const char* name;
    bool append;
    const char* line;
  };
  const Case cases[] = {
      {"COPY % A:\\", "C:\\X\\R.TXT", false, "COPY /c/X/R.TXT A:\\"},
      {"PACK %% %", "C:\\X\\R.TXT", false, "PACK /c/X/R /c/X/R.TXT"},
      {"LIST", "C:\\X\\R.TXT", true, "LIST /c/X/R.TXT"},
      {"LIST", "C:\\X\\R.TXT", false, "LIST"},
      {"cc %%", "makefile", false, "cc makefile"},    // no dot: the whole name
      {"cc %%", "C:\\A.B\\R", false, "cc /c/A.B/R"},  // a dotted folder is no extension
      {"cc %%", ".bashrc", false, "cc .bashrc"},      // a leading dot is no extension dot
      {"cc %%", ".x.tar.gz", false, "cc .x.tar"},     // the last dot counts
      {"tar xf %", "-rf", false, "tar xf ./-rf"},     // never an option
      {"echo \\% %", "a", true, "echo \\% a"},        // an escaped "%" is text
      {"echo %s", "n", false, "echo ns"},             // the character after "%" stays
      {"a%b%%c", "n.x", false, "an.xbnc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expanded(c.command_template, c.name, c.append), c.line) << c.command_template;
  }
}

TEST(TemplateExpansion, NamesAreQuotedForTheirContext) {
  struct Case {
    const char* command_template;
    const char* name;
    const char* line;
  };
  const Case cases[] = {
      {"e %", "a b", "e 'a b'"},
      {"e %", "it's", "e 'it'\\''s'"},
      {"e %", "100%.txt", "e '100'\\%'.txt'"},
      {"e %", "$(touch m)", "e '$(touch m)'"},
      {"e \"%\"", "$(x)`y`\"z\\", "e \"\\$(x)\\`y\\`\\\"z\\\\\""},
      {"e \"%\"", "a%b", "e \"a\"\\%\"b\""},
      {"e '%'", "it's", "e 'it'\\''s'"},
      {"e '%'", "a%b", "e 'a'\\%'b'"},
      {"e $%", "HOME", "e $\"\"'HOME'"},                  // never a variable name
      {"e $'x%'", "a'b", "e $'x''a'\\''b'$''"},           // out of the $'...' and back
      {"e `basename %`", "a`b", "e `basename 'a\\`b'`"},  // one level of backslashes for the backquotes
      {"e $(basename %)", "a)b", "e $(basename 'a)b')"},
      {"e \"$(basename %)\"", "a;b", "e \"$(basename 'a;b')\""},
      {"e x # %", "a\nb", "e x # a b"},  // a line feed would end the comment
      {"e %", "", "e ''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expanded(c.command_template, c.name, false, same_name), c.line)
        << c.command_template << " with " << c.name;
  }
}

TEST(TemplateExpansion, ParameterMarkIsTakenOutOnceAndOnlyOutsideQuotes) {
  Expansion out;
  ASSERT_EQ(expand_placeholders("CC [ ] % [ ]", "f.c", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(out.line, "CC  f.c [ ]");
  EXPECT_EQ(out.parameter, 3u);
  ASSERT_EQ(expand_placeholders("echo '[ ]' %", "[ ]", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(out.parameter, std::string::npos);  // quoted, or inserted: never a parameter
  ASSERT_EQ(expand_placeholders("test [ -f %", "x", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(out.parameter, std::string::npos);  // an unclosed "[" is text
  EXPECT_EQ(out.line, "test [ -f x");
}

TEST(TemplateExpansion, LimitsCountTheUsersTextNotTheQuotes) {
  struct Case {
    std::string command_template;
    std::string name;
    ExpandStatus status;
  };
  const std::string long_text(195, 'x');
  const Case cases[] = {
      {long_text + " %", "abcd", ExpandStatus::name_too_long},
      {long_text + "x%", "abcd", ExpandStatus::name_too_long},  // a "%" at the very end
      {long_text + " %%", "abc.def", ExpandStatus::ok},
      {long_text + " %%", "abcd.ef", ExpandStatus::name_with_extension_too_long},
      {long_text + " %%", "abcdef", ExpandStatus::name_without_extension_too_long},
      {std::string(200, 'x'), "a", ExpandStatus::line_too_long},
      {std::string(197, 'x'), "ab", ExpandStatus::line_too_long},  // appended: 197 + 1 + 2
      {std::string(150, 'x') + " %", "it's a name", ExpandStatus::ok},
  };
  for (const Case& c : cases) {
    Expansion out;
    EXPECT_EQ(expand_placeholders(c.command_template, c.name, 200, true, test_host, out), c.status)
        << c.command_template.size() << " " << c.name;
  }
  Expansion out;
  ASSERT_EQ(expand_placeholders(std::string(150, 'x') + " %", "a'b'c'd", 200, false, test_host, out),
            ExpandStatus::ok);
  EXPECT_EQ(out.length, 158u);
  EXPECT_GT(out.line.size(), out.length);
  EXPECT_STREQ(expand_message(ExpandStatus::name_without_extension_too_long), " % ERROR 2");
}

TEST(ShellScan, CommandListSplitsOnlyAtBareSemicolons) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(split_commands("cd /;ls"), (Pieces{"cd /", "ls"}));
  EXPECT_EQ(split_commands("CD \\;DIR"), (Pieces{"CD \\;DIR"}));
  EXPECT_EQ(split_commands("echo 'a;b' \"c;d\";x"), (Pieces{"echo 'a;b' \"c;d\"", "x"}));
  EXPECT_EQ(split_commands("echo $(a; b);c"), (Pieces{"echo $(a; b)", "c"}));
  EXPECT_EQ(split_commands("a;;b;"), (Pieces{"a", "", "b", ""}));
  EXPECT_EQ(split_commands(""), (Pieces{""}));
}

TEST(ShellScan, FirstWordAsTheShellReadsIt) {
  EXPECT_EQ(first_word("vi %"), "vi");
  EXPECT_EQ(first_word("  \"/opt/my ed/x\" %"), "/opt/my ed/x");
  EXPECT_EQ(first_word("LANG=C TERM=x less -R %"), "less");
  EXPECT_EQ(first_word("'a b'c\\ d e"), "a bc d");
  EXPECT_EQ(first_word("less;x"), "less");
  EXPECT_EQ(first_word("X=1"), "");
  EXPECT_EQ(first_word(""), "");
}

// The names and templates below run through /bin/sh; a recorder writes each argument it gets.
class HostileNames : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mv2_expand_XXXXXX";
    dir_ = ::mkdtemp(pattern);
    recorder_ = dir_ + "/rec";
    std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$OUT\"\n";
    ::chmod(recorder_.c_str(), 0755);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The arguments the recorder got when the expanded template ran.
  std::vector<std::string> run(const std::string& command_template, const std::string& name) {
    Expansion out;
    EXPECT_EQ(expand_placeholders(command_template, name, 200, false, host_name_for_command, out),
              ExpandStatus::ok);
    std::string output = dir_ + "/out";
    std::filesystem::remove(output);
    ::setenv("OUT", output.c_str(), 1);
    std::string script = dir_ + "/line";
    std::ofstream(script) << "cd '" << dir_ << "' || exit 9\n" << out.line << "\n";
    EXPECT_EQ(std::system(("/bin/sh " + script + " 2>/dev/null").c_str()), 0) << out.line;
    std::ifstream in(output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> arguments;
    std::string all = text.str();
    for (std::size_t start = 0; start < all.size();) {
      std::size_t end = all.find('\0', start);
      arguments.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return arguments;
  }

  std::string dir_;
  std::string recorder_;
};

TEST_F(HostileNames, EveryNameArrivesAsOneArgumentAndNothingRuns) {
  const std::string names[] = {
      "$(touch marker)", "a;b",    "x'y\"z", "-rf",   "two\nlines", "bad\xff\xfe", "`touch marker`",
      "a%b%%c",          "sp ace", "*",      "~root", "#x",         "[ ]"};
  for (const std::string& name : names) {
    std::string dashed = name.starts_with("-") ? "./" + name : name;
    struct Form {
      std::string command_template;
      std::vector<std::string> arguments;
    };
    const Form forms[] = {
        {recorder_ + " %", {dashed}},
        {recorder_ + " \"%\"", {dashed}},
        {recorder_ + " '%'", {dashed}},
        {recorder_ + " x%y", {"x" + dashed + "y"}},
        {recorder_ + " \"pre %\" '% post'", {"pre " + dashed, dashed + " post"}},
        {recorder_ + " \"$(printf \\%s %)\"", {dashed}},
        {recorder_ + " \"`printf \\%s %`\"", {dashed}},
    };
    for (const Form& form : forms) {
      EXPECT_EQ(run(form.command_template, name), form.arguments)
          << form.command_template << " with " << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/marker")) << name;
  }
}

}  // namespace
}  // namespace exec
