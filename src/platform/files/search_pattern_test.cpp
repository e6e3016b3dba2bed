#include "platform/files/search_pattern.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool keep;  // expected on a case-keeping drive
  bool fold;  // expected on a case-folding drive
};

TEST(SearchPattern, MatchesAsAnOs2DirectorySearch) {
  const MatchCase cases[] = {
      {"*.*", "readme", true, true},  // "*.*" matches names without a dot
      {"*.*", ".profile", true, true},
      {"*.*", "..", true, true},
      {"*", "a.b.c", true, true},
      {"*.c", "main.c", true, true},
      {"*.c", "a.b.c", true, true},  // "*" before "." runs to the last dot
      {"*.c", "main.cpp", false, false},
      {"*.c", "MAIN.C", false, true},  // case counts only where the drive keeps it
      {"*.", "makefile", true, true},  // "*." matches names without extension
      {"*.", "a.b", false, false},
      {"a?.txt", "ab.txt", true, true},
      {"a?.txt", "a.txt", true, true},  // "?" matches nothing before a dot
      {"a?.txt", "abc.txt", false, false},
      {"??", "a", true, true},  // and nothing at the end
      {"??", "abc", false, false},
      {"?", ".", false, false},
      {"name.*", "name", true, true},  // "." before a wildcard also matches the end
      {"name.*", "name.txt", true, true},
      {"name.*", "names", false, false},
      {"name.", "name", true, true},
      {"a*b*c", "aXbYbZc", true, true},
      {"a*b*c", "aXbYbZ", false, false},
      {"exact", "exact", true, true},
      {"exact", "exactly", false, false},
      {"", "", true, true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(SearchPattern(c.pattern, SearchPattern::Case::keep).matches(c.name), c.keep)
        << c.pattern << " " << c.name;
    EXPECT_EQ(SearchPattern(c.pattern, SearchPattern::Case::fold).matches(c.name), c.fold)
        << c.pattern << " " << c.name;
  }
}

TEST(SearchPattern, ManyStarsStayFast) {
  std::string pattern;
  for (int i = 0; i < 100; ++i) {
    pattern += "*a";
  }
  std::string name(255, 'a');
  name.back() = 'b';
  EXPECT_FALSE(SearchPattern(pattern + "c", SearchPattern::Case::keep).matches(name));
  EXPECT_TRUE(SearchPattern(pattern + "*", SearchPattern::Case::keep).matches(name));
}

}  // namespace
}  // namespace platform
