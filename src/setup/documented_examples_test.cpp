// The examples of the settings files in the manual page and the README, read by the program's own
// readers: every documented line must mean to the reader what the documents say it means.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/test_folder.h"
#include "setup/preferences.h"
#include "setup/user_menu_file.h"

namespace setup {
namespace {

std::string source_file(const std::string& relative) {
  const char* from_environment = std::getenv("MV2_TEST_SRC");
  std::string this_file = __FILE__;
  std::string source =
      from_environment != nullptr ? from_environment : this_file.substr(0, this_file.rfind("/src/"));
  std::ifstream in(source + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The text of a manual page line as the reader of the page sees it.
std::string unescaped(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
      out += line[i + 1] == '-' ? '-' : '\\';
      ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

// The manual page's example of `name`: the ".nf" block after the comment line `.\" example: name`.
std::vector<std::string> manual_example(const std::string& name) {
  std::vector<std::string> lines = lines_of(source_file("docs/mv2.1"));
  std::vector<std::string> example;
  bool marked = false;
  bool inside = false;
  for (const std::string& line : lines) {
    if (line == ".\\\" example: " + name) {
      marked = true;
    } else if (marked && line == ".nf") {
      inside = true;
    } else if (inside && line == ".fi") {
      break;
    } else if (inside) {
      example.push_back(unescaped(line));
    }
  }
  return example;
}

// The README's example of `name`: the indented block under its "- `name`" item.
std::vector<std::string> readme_example(const std::string& name) {
  std::vector<std::string> example;
  bool item = false;
  for (const std::string& line : lines_of(source_file("README.md"))) {
    if (line.starts_with("- `" + name + "`")) {
      item = true;
    } else if (item && line.starts_with("      ")) {
      example.push_back(line.substr(6));
    } else if (item && !example.empty() && !line.empty()) {
      break;
    }
  }
  return example;
}

struct Example {
  const char* document;
  std::vector<std::string> lines;
};

std::vector<Example> examples_of(const std::string& name) {
  return {{"docs/mv2.1", manual_example(name)}, {"README.md", readme_example(name)}};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// Each entry line reads as its first word (the extension) and the rest (the command), and a file with
// that extension finds the command.
TEST(DocumentedExamples, PreferencesLinesReadAsWritten) {
  platform::testing::TestFolder folder;
  for (const Example& example : examples_of("mv2.pre")) {
    ASSERT_FALSE(example.lines.empty()) << "no mv2.pre example in " << example.document;
    folder.file("mv2.pre", joined(example.lines));
    int entries = 0;
    for (const std::string& line : example.lines) {
      PreferenceEntry entry;
      if (!parse_preference_line(line, entry)) {
        continue;
      }
      ++entries;
      std::size_t blank = line.find(' ');
      ASSERT_NE(blank, std::string::npos) << line;
      EXPECT_EQ(entry.extension, line.substr(0, blank)) << example.document << ": " << line;
      EXPECT_EQ(entry.command, line.substr(line.find_first_not_of(' ', blank))) << example.document;
      std::string command;
      EXPECT_EQ(find_preference_in("C:\\mv2.pre", "name." + entry.extension, command), 1) << line;
      EXPECT_EQ(command, entry.command) << example.document << ": " << line;
    }
    EXPECT_GT(entries, 0) << example.document;
  }
}

// The user menu reads without a damaged line: one entry per "E>" line, each with its command.
TEST(DocumentedExamples, UserMenuReadsWithoutADamagedLine) {
  for (const Example& example : examples_of("mv2.DAT")) {
    ASSERT_FALSE(example.lines.empty()) << "no mv2.DAT example in " << example.document;
    std::string text = joined(example.lines);
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(file, nullptr);
    UserMenuDefinition menu = read_user_menu(file);
    std::fclose(file);
    EXPECT_EQ(damaged_lines_message(menu), "") << example.document;
    std::vector<std::string> texts;
    for (const std::string& line : example.lines) {
      if (line.starts_with("E> ")) {
        texts.push_back(line.substr(3));
      }
    }
    ASSERT_EQ(menu.entries.size(), texts.size()) << example.document;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(menu.entries[i].text, texts[i]) << example.document;
      EXPECT_TRUE(menu.entries[i].has_command) << example.document << ": " << texts[i];
    }
  }
}

}  // namespace
}  // namespace setup
