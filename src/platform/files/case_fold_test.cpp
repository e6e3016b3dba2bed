#include "platform/files/case_fold.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CaseFold, FoldsBySimpleCaseFolding) {
  const struct {
    char32_t code;
    char32_t folded;
  } cases[] = {
      {U'A', U'a'},
      {U'z', U'z'},
      {U'0', U'0'},
      {U'Ü', U'ü'},
      {U'µ', U'μ'},  // Latin-1; the micro sign folds to Greek mu
      {U'\u0100', U'\u0101'},
      {U'\u0101', U'\u0101'},  // every second one in Latin Extended-A
      {U'Σ', U'σ'},
      {U'ς', U'σ'},  // final sigma
      {U'Д', U'д'},
      {U'\u212A', U'k'},               // Cyrillic; the Kelvin sign
      {U'\u1E9E', U'ß'},               // capital sharp s folds to ß, never to "ss"
      {U'\u0130', U'\u0130'},          // dotted capital I has no simple folding
      {U'\U00010400', U'\U00010428'},  // Deseret, outside the first plane
      {U'\U0001F600', U'\U0001F600'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(simple_case_fold(c.code), c.folded) << std::hex << static_cast<unsigned>(c.code);
  }
}

TEST(CaseFold, FoldingIsStableForEveryCodePoint) {
  for (char32_t code = 0; code < 0x110000; ++code) {
    char32_t folded = simple_case_fold(code);
    ASSERT_EQ(simple_case_fold(folded), folded) << std::hex << static_cast<unsigned>(code);
  }
}

TEST(CaseFold, ComparesTextsAndKeepsBrokenBytes) {
  EXPECT_TRUE(same_folded("Straße.TXT", "STRAẞE.txt"));
  EXPECT_TRUE(same_folded("ΣΟΦΊΑΣ", "σοφίας"));
  EXPECT_FALSE(same_folded("strasse", "straße"));
  EXPECT_EQ(fold_case("A\xFF"
                      "B\xC3"),
            "a\xFF"
            "b\xC3");  // invalid UTF-8 stays byte for byte
  EXPECT_FALSE(same_folded("\xC3\x9C", "\xC3"));
}

}  // namespace
}  // namespace platform
