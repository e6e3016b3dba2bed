/*
 * Checks the header format and the name, path and size rules on in-memory values, with no file or
 * dialog involved. One test encodes a header, compares its bytes with the fixed layout and decodes
 * it again; another feeds hand-built headers to the decoder alone. The last runs the text helpers
 * over ordinary and boundary inputs.
 */
#include "util/split_parts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace util {
namespace {

TEST(SplitParts, HeaderLayoutAndRoundTrip) {
  // The low three bytes of this size all differ, so a wrong byte order would show up in the checks
  // below.
  PartHeaderBytes bytes = encode_part_header("REPORT.TXT", 1'000'000);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 0);
  for (std::size_t i = 2; i < HEADER_NAME_OFFSET; ++i) {
    EXPECT_EQ(bytes[i], 0) << i;
  }
  EXPECT_EQ(std::memcmp(bytes.data() + 32, "REPORT.TXT", 11), 0);  // with its closing zero
  EXPECT_EQ(bytes[287], 0x40);                                     // 1,000,000 = 0x000F4240, little-endian
  EXPECT_EQ(bytes[288], 0x42);
  EXPECT_EQ(bytes[289], 0x0F);
  EXPECT_EQ(bytes[290], 0x00);
  PartHeader header;
  ASSERT_EQ(decode_part_header(bytes.data(), bytes.size(), header), HeaderCheck::good);
  EXPECT_EQ(header.name, "REPORT.TXT");
  EXPECT_EQ(header.size, 1'000'000U);
}

// Damaged and hostile headers: never a name that leaves the destination folder.
TEST(SplitParts, HostileHeadersAreRefused) {
  struct Case {
    std::string name;  // written into the name field as it is (no closing zero when 255 bytes)
    std::size_t size;  // bytes handed to the reader
    HeaderCheck expected;
  };
  const Case cases[] = {
      {"GOOD.DAT", 291, HeaderCheck::good},    {"GOOD.DAT", 290, HeaderCheck::too_short},
      {"GOOD.DAT", 0, HeaderCheck::too_short}, {std::string(255, 'x'), 291, HeaderCheck::no_name},
      {"", 291, HeaderCheck::no_name},         {"..", 291, HeaderCheck::no_name},
      {".", 291, HeaderCheck::no_name},        {"../../etc/passwd", 291, HeaderCheck::no_name},
      {"sub\\x", 291, HeaderCheck::no_name},   {"a/b", 291, HeaderCheck::no_name},
      {"...", 291, HeaderCheck::good},         {std::string(254, 'y'), 291, HeaderCheck::good},
  };
  // The buffer is filled by hand because encode_part_header would cut the 255-byte name and add a
  // closing zero. The mark bytes stay 0 even in the cases expected to be good, which pins down
  // that the decoder does not look at them.
  for (const Case& c : cases) {
    PartHeaderBytes bytes{};
    // 255 bytes fill the name field exactly. The size byte right after it is zero, so that case
    // also proves the decoder does not accept a zero from outside the field.
    std::memcpy(bytes.data() + HEADER_NAME_OFFSET, c.name.data(), c.name.size());
    PartHeader header;
    EXPECT_EQ(decode_part_header(bytes.data(), c.size, header), c.expected) << c.name << " " << c.size;
  }
  PartHeader unused;
  // The length alone would pass here, so only the null check can give this result.
  EXPECT_EQ(decode_part_header(nullptr, 291, unused), HeaderCheck::too_short);
}

TEST(SplitParts, NamesAndTexts) {
  // 4095 is the last number that fits three digits and 4096 the first that needs four.
  const std::pair<std::uint32_t, const char*> numbers[] = {{0, "000"},    {10, "00A"},    {255, "0FF"},
                                                           {4095, "FFF"}, {4096, "1000"}, {0xFFFFF, "FFFFF"}};
  for (auto [number, text] : numbers) {
    EXPECT_EQ(part_extension(number), text);
  }
  const std::pair<const char*, const char*> bases[] = {
      {"NAME.TXT", "NAME"}, {"a.tar.gz", "a.tar"}, {".bashrc", ".bashrc"}, {"NAME", "NAME"}, {"x.", "x"}};
  for (auto [name, base] : bases) {
    EXPECT_EQ(name_base(name), base);
  }
  EXPECT_EQ(join_folder("C:\\OUT", "X.000"), "C:\\OUT\\X.000");
  EXPECT_EQ(join_folder("C:\\OUT\\", "X.000"), "C:\\OUT\\X.000");
  EXPECT_EQ(join_folder("C:", "X.000"), "C:X.000");
  EXPECT_EQ(join_folder("", "X.000"), "X.000");
  EXPECT_EQ(path_name("C:\\A\\B.TXT"), "B.TXT");
  EXPECT_EQ(path_name("C:B.TXT"), "B.TXT");
  EXPECT_EQ(path_name("B.TXT"), "B.TXT");
  EXPECT_EQ(parse_part_size("360000"), 360000U);
  EXPECT_EQ(parse_part_size(" 292 "), 292U);
  EXPECT_EQ(parse_part_size(""), 0U);
  EXPECT_EQ(parse_part_size("12a"), 0U);
  // Twenty nines exceed UINT64_MAX, so this must hit the overflow check and not return a wrapped
  // value.
  EXPECT_EQ(parse_part_size("99999999999999999999"), 0U);
}

}  // namespace
}  // namespace util
