// Tests of the template expansion: placeholders and their references, the places a name is refused,
// the limits and the pieces of a command list, and hostile names through real shells.
#include "exec/template_expansion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "exec/shell_scan.h"
#include "exec/test_shell_oracle.h"
#include "platform/programs/child_process.h"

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

ExpandStatus expand(std::string_view command_template, std::string_view name, Expansion& out,
                    NameForm form = NameForm::reference) {
  return expand_placeholders(command_template, name, 200, false, same_name, out, nullptr, form);
}

TEST(TemplateExpansion, PlaceholdersBecomeReferencesToTheNames) {
  struct Case {
    const char* command_template;
    const char* name;
    bool append;
    const char* text;                // what the shell reads
    std::vector<std::string> names;  // the values of the references
    const char* shown;               // what the user reads
  };
  const Case cases[] = {
      {"COPY % A:\\",
       "C:\\X\\R.TXT",
       false,
       "COPY \"${mv2_1}\" A:\\",
       {"/c/X/R.TXT"},
       "COPY C:\\X\\R.TXT A:\\"},
      {"PACK %% %",
       "C:\\X\\R.TXT",
       false,
       "PACK \"${mv2_1}\" \"${mv2_2}\"",
       {"/c/X/R", "/c/X/R.TXT"},
       "PACK C:\\X\\R C:\\X\\R.TXT"},
      {"LIST", "C:\\X\\R.TXT", true, "LIST \"${mv2_1}\"", {"/c/X/R.TXT"}, "LIST C:\\X\\R.TXT"},
      {"LIST", "C:\\X\\R.TXT", false, "LIST", {}, "LIST"},
      {"cc %% %", "makefile", false, "cc \"${mv2_1}\" \"${mv2_1}\"", {"makefile"}, "cc makefile makefile"},
      {"cc %%", "C:\\A.B\\R", false, "cc \"${mv2_1}\"", {"/c/A.B/R"}, "cc C:\\A.B\\R"},
      {"cc %%", ".bashrc", false, "cc \"${mv2_1}\"", {".bashrc"}, "cc .bashrc"},
      {"cc %%", ".x.tar.gz", false, "cc \"${mv2_1}\"", {".x.tar"}, "cc .x.tar"},
      {"tar xf %", "-rf", false, "tar xf \"${mv2_1}\"", {"./-rf"}, "tar xf -rf"},
      {"echo \\% %", "a", true, "echo \\% \"${mv2_1}\"", {"a"}, "echo \\% a"},
      {"echo %s", "n", false, "echo \"${mv2_1}\"s", {"n"}, "echo ns"},
      {"e '%' \"%\" 'a%b'",
       "n",
       false,
       "e ''\"${mv2_1}\"'' \"${mv2_1}\" 'a'\"${mv2_1}\"'b'",
       {"n"},
       "e 'n' \"n\" 'anb'"},
      {"e \"${X:-%}\" ${X#%}",
       "n",
       false,
       "e \"${X:-\"${mv2_1}\"}\" ${X#\"${mv2_1}\"}",
       {"n"},
       "e \"${X:-n}\" ${X#n}"},
      {"e x # %", "n", false, "e x # \"${mv2_1}\"", {"n"}, "e x # n"},
  };
  for (const Case& c : cases) {
    Expansion out;
    ASSERT_EQ(expand_placeholders(c.command_template, c.name, 200, c.append, test_host, out),
              ExpandStatus::ok)
        << c.command_template;
    EXPECT_EQ(out.command.text, c.text) << c.command_template;
    EXPECT_EQ(out.command.names, c.names) << c.command_template;
    EXPECT_EQ(out.shown, c.shown) << c.command_template;
  }
}

// Where the shell would read a name again as code, or the scan cannot tell how the shell reads the
// line, the expansion is refused; the common forms stay allowed.
TEST(TemplateExpansion, NamesAreRefusedWhereTheyWouldBeReadAgain) {
  const char* refused[] = {
      "echo $((%))",
      "echo $(( $(echo %) ))",
      "((x = %))",
      "echo $[%]",
      "eval echo %",
      "command eval \"%\"",
      "if eval %; then :; fi",
      "let x=%",
      "trap 'rm %' EXIT",
      "alias a=%",
      "read %",
      "declare -a x=%",
      "printf -v % x",
      "test -v %",
      "[[ % -eq 1 ]]",
      "a[%]=1",
      "PS4=% && set -x",
      "cat <<%",
      "cat <<-x%",
      "echo ${!%}",
      "echo ${%}",
      "echo ${X:%}",
      "echo ${X[%]}",
      "echo ${X/%/y}",
      "echo $%",
      "echo \"$%\"",
      "echo \"${X:-$%}\"",
      "echo $'%'",
      "sh -c %",
      "bash -c \"less %\"",
      "find . -exec sh -c 'cat %' \\;",
      "su -c \"rm %\"",
      "echo % | sh",
      "echo % | sudo bash",
      "x=% && eval \"$x\"",
      "x=% && echo $((x))",
      "for i in %; do eval \"$i\"; done",
      "echo ${X:=%} $((X))",
      "%",
      "%% -x",
      "cmd=$(echo %) && $(echo %) x",
      "echo $'a\\'b' %",
      "echo `echo \\`echo %\\``",
      "cat <<E\n%\nE",
      "echo \"%",
      "echo \"${X-'a'%}\"",
      "echo $(( 1 ) ) %",
  };
  for (const char* command_template : refused) {
    Expansion out;
    EXPECT_EQ(expand(command_template, "n.c", out), ExpandStatus::unsafe_place) << command_template;
  }
  const char* allowed[] = {
      "sh script.sh %",
      "bash -x ./run %",
      "sh -c 'cat \"$1\"' sh %",
      "test -f %",
      "[ -e % ] && vi %",
      "$EDITOR %",
      "${PAGER:-less} %",
      "case % in *.c) cc %;; esac",
      "x=% && echo \"$x\"",
      "for f in %; do wc \"$f\"; done",
      "export X=1 && vi %",
      "echo $(( 1 + 2 )) %",
      "f() { cat %; } && f",
      "./%",
      "vi -- %",
      "echo %s %%s",
      "cat <<< %",
      "ls | sh -c 'wc -l'",
  };
  for (const char* command_template : allowed) {
    Expansion out;
    EXPECT_EQ(expand(command_template, "n.c", out), ExpandStatus::ok) << command_template;
  }
  // A name in the command word runs only as a path.
  Expansion out;
  EXPECT_EQ(expand_placeholders("% -x", "C:\\BIN\\TOOL", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(expand("% -x", "-x", out), ExpandStatus::ok);  // "./-x"
  EXPECT_EQ(expand("% -x", "eval", out), ExpandStatus::unsafe_place);
}

TEST(TemplateExpansion, ParameterMarkIsTakenOnceAndOnlyOutsideQuotes) {
  Expansion out;
  ASSERT_EQ(expand_placeholders("CC [ ] % [ ]", "f.c", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(out.parameter, 3U);
  EXPECT_EQ(out.length, 14U);
  std::string parameter = "-O2 '%' \"$(x)\"";
  ASSERT_EQ(expand_placeholders("CC [ ] % [ ]", "f.c", 200, false, test_host, out, &parameter),
            ExpandStatus::ok);
  EXPECT_EQ(out.command.text, "CC -O2 '%' \"$(x)\" \"${mv2_1}\" [ ]");  // the parameter as typed
  EXPECT_EQ(out.shown, "CC -O2 '%' \"$(x)\" f.c [ ]");
  ASSERT_EQ(expand_placeholders("echo '[ ]' %", "[ ]", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(out.parameter, std::string::npos);  // quoted, or inserted: never a parameter
  ASSERT_EQ(expand_placeholders("test [ -f %", "x", 200, false, test_host, out), ExpandStatus::ok);
  EXPECT_EQ(out.parameter, std::string::npos);  // an unclosed "[" is text
  // The typed text is scanned with the line: it cannot make the name code.
  parameter = "eval";
  EXPECT_EQ(expand_placeholders("[ ] %", "x", 200, false, test_host, out, &parameter),
            ExpandStatus::unsafe_place);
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
  EXPECT_EQ(out.length, 158U);
  EXPECT_STREQ(expand_message(ExpandStatus::name_without_extension_too_long), " % ERROR 2");
}

// A line the user edits gets the names as quoted text, only where one word is certain.
TEST(TemplateExpansion, TextFormQuotesNamesForTheirPlace) {
  struct Case {
    const char* command_template;
    const char* name;
    const char* line;  // nullptr: refused
  };
  const Case cases[] = {
      {"e %", "a b", "e 'a b'"},
      {"e %", "it's", "e 'it'\\''s'"},
      {"e %", "100%.txt", "e '100'\\%'.txt'"},
      {"e %", "$(touch m)", "e '$(touch m)'"},
      {"e %", "plain.txt", "e plain.txt"},
      {"e \"%\"", "$(x)`y`\"z\\", "e \"\\$(x)\\`y\\`\\\"z\\\\\""},
      {"e \"%\"", "a%b", "e \"a\"\\%\"b\""},
      {"e '%'", "it's", "e 'it'\\''s'"},
      {"e $(basename %)", "a", nullptr},
      {"e \"${X:-%}\"", "a", nullptr},
      {"e x # %", "a", nullptr},
      {"e x\\(#%", "a", "e x\\(#a"},
  };
  for (const Case& c : cases) {
    Expansion out;
    ExpandStatus status = expand(c.command_template, c.name, out, NameForm::text);
    if (c.line == nullptr) {
      EXPECT_EQ(status, ExpandStatus::unsafe_place) << c.command_template;
    } else {
      EXPECT_EQ(status, ExpandStatus::ok) << c.command_template;
      EXPECT_EQ(out.command.text, c.line) << c.command_template << " with " << c.name;
    }
  }
}

TEST(ShellScan, CommandListSplitsOnlyBetweenWholeCommands) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(split_commands("cd /;ls"), (Pieces{"cd /", "ls"}));
  EXPECT_EQ(split_commands("CD \\;DIR"), (Pieces{"CD \\;DIR"}));
  EXPECT_EQ(split_commands("echo 'a;b' \"c;d\";x"), (Pieces{"echo 'a;b' \"c;d\"", "x"}));
  EXPECT_EQ(split_commands("echo $(a; b);c"), (Pieces{"echo $(a; b)", "c"}));
  EXPECT_EQ(split_commands("a;;b;"), (Pieces{"a", "", "b", ""}));
  EXPECT_EQ(split_commands(""), (Pieces{""}));
  EXPECT_EQ(split_commands("for f in *.c; do cc $f; done;ls"),
            (Pieces{"for f in *.c; do cc $f; done", "ls"}));
  EXPECT_EQ(split_commands("case $x in a) b;; *) c;; esac;d"),
            (Pieces{"case $x in a) b;; *) c;; esac", "d"}));
  EXPECT_EQ(split_commands("(a; b); { c; }; if a; then b; fi;e"),
            (Pieces{"(a; b)", " { c; }", " if a; then b; fi", "e"}));
  EXPECT_EQ(split_commands("f() { a; };f"), (Pieces{"f() { a; }", "f"}));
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

// Lines run as the program runs them, `PROCESSOR -c LINE PROCESSOR NAMES...`; a recorder writes each
// argument it gets.
class HostileNames : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = (std::filesystem::temp_directory_path() / ("mv2_expand_" + std::to_string(random()))).string();
    std::filesystem::create_directories(dir_);
    recorder_ = dir_ + "/rec";
    std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$OUT\"\n";
    ::chmod(recorder_.c_str(), 0755);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The arguments the recorder got when the expanded template ran.
  std::vector<std::string> run(const std::string& command_template, const std::string& name) {
    Expansion out;
    EXPECT_EQ(expand_placeholders(command_template, name, 200, false, host_name_for_command, out),
              ExpandStatus::ok)
        << command_template;
    std::string output = dir_ + "/out";
    std::filesystem::remove(output);
    ::setenv("OUT", output.c_str(), 1);
    CommandLine line = out.command;
    line.text = "cd '" + dir_ + "' || exit 9; " + line.text;
    platform::ChildEnd end;
    EXPECT_EQ(platform::run_command_line(shell_text(line), line.names, platform::ChildOutput::console, end),
              platform::NO_ERROR);
    std::ifstream in(output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> arguments;
    std::string all = text.str();
    for (std::size_t start = 0; start < all.size();) {
      std::size_t end_of = all.find('\0', start);
      arguments.push_back(all.substr(start, end_of - start));
      start = end_of + 1;
    }
    return arguments;
  }

  std::string dir_;
  std::string recorder_;
};

TEST_F(HostileNames, EveryNameArrivesAsOneArgumentAndNothingRuns) {
  for (const std::string& name : oracle::hostile_names()) {
    std::string dashed = host_name_for_command(name);  // "\" is the folder separator of a name
    struct Form {
      std::string command_template;
      std::vector<std::string> arguments;
    };
    const Form forms[] = {
        {recorder_ + " %", {dashed}},
        {recorder_ + " \"pre %\" '% post' x%y", {"pre " + dashed, dashed + " post", "x" + dashed + "y"}},
        {recorder_ + " \"$(printf \\%s %)\" \"`printf \\%s %`\"", {dashed, dashed}},
        {recorder_ + " x\\(#% \"${X:-%}\"", {"x(#" + dashed, dashed}},
        {recorder_ + " % \"$1\" $#", {dashed, "", "0"}},  // the line's own parameters are empty
        {"f() { shift; " + recorder_ + " \"$1\" %; } && set -- a b && f c d", {"d", dashed}},
    };
    for (const Form& form : forms) {
      EXPECT_EQ(run(form.command_template, name), form.arguments)
          << form.command_template << " with " << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      EXPECT_TRUE(entry.path().filename() == "rec" || entry.path().filename() == "out")
          << name << " made " << entry.path();
    }
  }
}

// The differential test: templates from the grammar of shell contexts, every hostile name, under dash
// and bash; each name must arrive as the argument the template means, and nothing of it may run.
TEST(ShellOracle, GrammarTemplatesUnderRealShells) {
  std::vector<std::string> templates;
  for (std::string_view word : oracle::word_forms()) {
    if (word.find("{S}") == std::string_view::npos) {
      templates.push_back(oracle::composed("P {W}", word));
    }
  }
  for (std::string_view statement : oracle::statement_forms()) {
    for (std::string_view word : {"%", "\"x %% y\"", "'%'", "\"${X:-%}\""}) {
      templates.push_back(oracle::composed(statement, word));
    }
  }
  std::mt19937 random(18);
  for (int i = 0; i < 12; ++i) {
    templates.push_back(oracle::grammar_template([&](std::size_t n) { return random() % n; }));
  }
  std::vector<oracle::ShellOracle::Case> cases;
  for (const std::string& command_template : templates) {
    cases.push_back({command_template, oracle::starts_processes(command_template)
                                           ? &oracle::some_hostile_names()
                                           : &oracle::hostile_names()});
  }
  for (const char* shell : {"dash", "bash"}) {
    oracle::ShellOracle oracle(shell);
    if (!oracle.available()) {
      ADD_FAILURE() << shell << " is not installed (scripts/deps.sh installs it)";
      continue;
    }
    for (const std::string& failure : oracle.check(cases)) {
      ADD_FAILURE() << failure;
    }
  }
}

}  // namespace
}  // namespace exec
