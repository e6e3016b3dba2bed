#include "util/text_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace util {
namespace {

using namespace std::string_literals;

std::size_t find_in(const std::string& data, const std::string& text, CaseMode mode, std::size_t from = 0) {
  TextMatcher matcher(text, mode);
  return matcher.find(reinterpret_cast<const unsigned char*>(data.data()), data.size(), from);
}

// The plain definition: the first offset from `from` where every byte agrees (folded when blind).
std::size_t naive_find(const std::string& data, const std::string& text, CaseMode mode, std::size_t from) {
  if (text.empty()) {
    return TextMatcher::npos;
  }
  for (std::size_t pos = from; pos + text.size() <= data.size(); ++pos) {
    bool all = true;
    for (std::size_t i = 0; i < text.size() && all; ++i) {
      auto a = static_cast<unsigned char>(data[pos + i]);
      auto b = static_cast<unsigned char>(text[i]);
      all = mode == CaseMode::exact ? a == b : fold_byte(a) == fold_byte(b);
    }
    if (all) {
      return pos;
    }
  }
  return TextMatcher::npos;
}

TEST(TextMatcher, CasesAsATable) {
  struct Case {
    std::string data;
    std::string text;
    CaseMode mode;
    std::size_t expected;
  };
  const Case cases[] = {
      {"abc rest", "abc", CaseMode::exact, 0},           // a match at offset 0
      {"xx\0yy needle"s, "needle", CaseMode::exact, 6},  // after a zero byte
      {"needle\0"s, "e\0"s, CaseMode::exact, 5},         // a zero byte inside the text
      {"the ABC end", "abc", CaseMode::blind, 4},        // blind folds the data
      {"the abc end", "ABC", CaseMode::blind, 4},        // and the text
      {"the aBc end", "abc", CaseMode::exact, TextMatcher::npos},
      {"tail: zq", "zq", CaseMode::exact, 6},                 // the last bytes of the data
      {"tail: z", "zq", CaseMode::exact, TextMatcher::npos},  // cut at the end: no match
      {"", "a", CaseMode::exact, TextMatcher::npos},
      {"abc", "", CaseMode::exact, TextMatcher::npos},  // an empty text never matches
      {"\xC4\xE4 \xE4", "\xE4", CaseMode::blind, 1},    // bytes above 127 are not folded
      {"sentence with common letters in it", "in it", CaseMode::blind, 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_in(c.data, c.text, c.mode), c.expected) << c.text;
  }
}

TEST(TextMatcher, FromSkipsEarlierMatches) {
  std::string data = "one two one two";
  EXPECT_EQ(find_in(data, "two", CaseMode::exact, 0), 4U);
  EXPECT_EQ(find_in(data, "two", CaseMode::exact, 5), 12U);
  EXPECT_EQ(find_in(data, "two", CaseMode::exact, 13), TextMatcher::npos);
  EXPECT_EQ(find_in(data, "two", CaseMode::exact, 99), TextMatcher::npos);
}

// Both scans (rare byte and shift table), both modes, against the plain definition on random data
// from a small alphabet, so matches and near-matches are frequent.
TEST(TextMatcher, AgreesWithThePlainDefinition) {
  std::mt19937 random(7);
  const std::string alphabet = "eEtTaA zZq\0\n"s;
  const std::string texts[] = {"e",    "zq",    "ete",    "eta eta", "Z",   "tat",   "aaaa",
                               "\0e"s, "E\nT"s, "qZ zq ", "tea",     "eee", "a tea "};
  for (int round = 0; round < 200; ++round) {
    std::string data;
    std::size_t size = random() % 300;
    for (std::size_t i = 0; i < size; ++i) {
      data += alphabet[random() % alphabet.size()];
    }
    for (const std::string& text : texts) {
      for (CaseMode mode : {CaseMode::exact, CaseMode::blind}) {
        std::size_t from = size == 0 ? 0 : random() % (size + 1);
        ASSERT_EQ(find_in(data, text, mode, from), naive_find(data, text, mode, from))
            << "text '" << text << "' round " << round;
      }
    }
  }
}

TEST(TextMatcher, BinaryTest) {
  auto binary = [](const std::string& s) {
    return looks_binary(reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  EXPECT_FALSE(binary("plain text\r\n"));
  EXPECT_TRUE(binary("a\0b"s));
  EXPECT_FALSE(binary(""));
}

}  // namespace
}  // namespace util
