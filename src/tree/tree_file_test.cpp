// Tests of the tree file: its name, the round trip, and damaged or hostile files read only up to their
// first bad record.
#include "tree/tree_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tree/tree_test_support.h"

namespace tree {
namespace {

using testing::TestTree;

// One record's bytes.
std::string record(int name_len, int depth, const std::string& name_with_zero) {
  // Both numbers go out low byte first: 0xFFFF becomes FF FF, and depth 1 becomes 01 00.
  // `name_len` is not checked against the text, so a case can give a length that does not fit its
  // name.
  std::string out;
  out += static_cast<char>(name_len & 0xFF);
  out += static_cast<char>((name_len >> 8) & 0xFF);
  out += static_cast<char>(depth & 0xFF);
  out += static_cast<char>((depth >> 8) & 0xFF);
  return out + name_with_zero;
}

// The length counts the closing zero: good(1, "A") is 02 00 01 00 41 00, six bytes.
std::string good(int depth, const std::string& name) {
  return record(static_cast<int>(name.size()) + 1, depth, name + std::string(1, '\0'));
}

const std::string ROOT = good(0, "\\");

std::size_t parse(const std::string& bytes, TreeNode& root) {
  return parse_tree_records(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), root);
}

TEST(TreeFile, NameBesideTheSetupFile) {
  EXPECT_EQ(tree_file_name("C:\\MV\\MV2.SET", 'c'), "C:\\MV\\MORVANE.TRE\\MV_C.TRE");
  EXPECT_EQ(tree_file_name("D:\\home\\ann\\.config\\mv2\\mv2.SET", 'Z'),
            "D:\\home\\ann\\.config\\mv2\\MORVANE.TRE\\MV_Z.TRE");
  EXPECT_EQ(tree_file_name("MV2.SET", 'D'), "\\MV_D.TRE");
}

TEST(TreeFile, RoundTripOfAnEmptyDriveAndASmallTree) {
  TestTree empty;
  // The explicit size 6 is needed because the literal holds zeros; without it the string would end
  // after its first byte.
  EXPECT_EQ(tree_file_bytes(empty.root), std::string("\x02\x00\x00\x00\x5C\x00", 6));
  TestTree tree({{1, "A"}, {2, "B"}, {1, "C"}, {1, "name with blanks"}, {2, std::string("\xff\xfe", 2)}});
  std::string bytes = tree_file_bytes(tree.root);
  TestTree read;
  // Six records are the root and the five nodes below it.
  EXPECT_EQ(parse(bytes, read.root), 6u);
  EXPECT_EQ(tree_file_bytes(read.root), bytes);
  // node_path climbs the parent links, so they are set before the path is asked for.
  link_parents(read.root);
  EXPECT_EQ(node_path(*read.at(5)), "\\name with blanks\\\xff\xfe");
}

TEST(TreeFile, DamagedAndHostileFilesAreReadUpToTheirFirstBadRecord) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t taken;
  };
  const std::string a = good(1, "A");
  // `taken` includes the root record. Several cases put the valid record `a` after the bad one, so
  // a reader that skipped the bad record and went on would give a higher count and fail.
  const Case cases[] = {
      {"empty file", "", 0},
      {"header only", record(2, 0, ""), 0},
      {"root not first", a + ROOT, 0},
      {"root with another name", good(0, "X"), 0},
      {"zero name length", ROOT + record(0, 1, "") + a, 1},
      {"name length one", ROOT + record(1, 1, std::string(1, '\0')) + a, 1},
      {"huge name length", ROOT + record(0xFFFF, 1, "A" + std::string(1, '\0')), 1},
      {"name length 258", ROOT + good(1, std::string(257, 'x')), 1},
      {"name length 257", ROOT + good(1, std::string(256, 'x')), 2},
      {"missing zero", ROOT + record(2, 1, "AB") + a, 1},
      {"zero inside the name", ROOT + record(3, 1, std::string("A\0\0", 3)), 1},
      {"backslash in a name", ROOT + good(1, "A\\B"), 1},
      {"slash in a name", ROOT + good(1, "../x"), 1},
      {"dot dot", ROOT + good(1, ".."), 1},
      {"second root", ROOT + a + ROOT + a, 2},
      {"depth jump", ROOT + a + good(3, "C"), 2},
      {"first node too deep", ROOT + good(2, "C"), 1},
      {"depth over 127",
       ROOT +
           [] {
             std::string chain;
             // One record for each depth from 1 to 128: the root and depths 1-127 are taken, which
             // makes 128, and the record of depth 128 is refused.
             for (int d = 1; d <= 128; ++d) {
               chain += good(d, "D");
             }
             return chain;
           }(),
       128},
      {"truncated last record", ROOT + a + good(1, "LONGNAME").substr(0, 7), 2},
      {"a header cut short", ROOT + a + std::string("\x02\x00", 2), 2},
  };
  for (const Case& c : cases) {
    TestTree tree;
    EXPECT_EQ(parse(c.bytes, tree.root), c.taken) << c.what;
    // With no record taken the tree still holds its root, so the count is 1 and not 0.
    EXPECT_EQ(node_count(tree.root), c.taken == 0 ? 1 : c.taken) << c.what;
    EXPECT_STREQ(tree.root.name, "\\") << c.what;
  }
}

TEST(TreeFile, RandomBytesNeverGiveAnInvalidChain) {
  // The fixed seed gives the same byte sequences in each run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 500; ++round) {
    std::string bytes = ROOT;
    int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) {
      // About a quarter of the bytes are forced into 0-3. Small lengths, small depths and closing
      // zeros then turn up often enough for some records to pass; evenly spread bytes would mostly
      // fail at the first header.
      bytes += static_cast<char>(random() % 4 == 0 ? random() % 4 : random());
    }
    TestTree tree;
    (void)parse(bytes, tree.root);
    // Starting at the root's depth 0 makes the first node's depth exactly 1.
    int depth = 0;
    for (TreeNode* node = tree.root.next; node != nullptr; node = node->next) {
      ASSERT_GE(node->depth, 1);
      ASSERT_LE(node->depth, depth + 1);
      ASSERT_LE(node->depth, MAX_DEPTH);
      // This holds only when the name's first zero is also its last counted byte.
      ASSERT_EQ(std::strlen(node->name) + 1, node->name_len);
      depth = node->depth;
    }
  }
}

}  // namespace
}  // namespace tree
