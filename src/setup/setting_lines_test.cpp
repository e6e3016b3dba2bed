// Tests of the settings files' line reader: line ends, long lines and binary bytes.
#include "setup/setting_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace setup {
namespace {

std::vector<std::string> lines_of(std::string text, int limit, int* skipped = nullptr) {
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  SettingLines reader(file, limit);
  std::vector<std::string> lines;
  std::string line;
  int count = 0;
  while (reader.next(line)) {
    count += reader.skipped();
    lines.push_back(line);
  }
  count += reader.skipped();
  std::fclose(file);
  if (skipped != nullptr) {
    *skipped = count;
  }
  return lines;
}

TEST(SettingLines, CrLfLongLinesAndZeroBytes) {
  std::string umlauts;  // ten characters in twenty bytes: within a limit of ten
  for (int i = 0; i < 10; ++i) {
    umlauts += "\xC3\xA4";
  }
  std::string text =
      "one\r\n" + std::string(11, 'x') + "\ntwo\n" + std::string("a\0b\n", 4) + umlauts + "\n\r\nlast";
  int skipped = 0;
  EXPECT_EQ(lines_of(text, 10, &skipped), (std::vector<std::string>{"one", "two", umlauts, "", "last"}));
  EXPECT_EQ(skipped, 2);  // the long line and the one with a zero byte
  EXPECT_TRUE(lines_of(std::string(100000, 'y'), 199, &skipped).empty());
  EXPECT_EQ(skipped, 1);
}

}  // namespace
}  // namespace setup
