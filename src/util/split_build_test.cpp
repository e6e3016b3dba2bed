/*
 * Drives split_parts and build_parts without their dialogs, on a test folder that the OS/2 paths
 * see as drive C:. Most tests write a source, split it into "parts", build it into "out" and
 * compare bytes, names and sizes on the host side. Refusals are checked twice over: by the message
 * found through shown() and by what is left on disk. Messages gather in screens, so a test that
 * expects the same text again clears it first.
 */
#include "util/split_build.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/files/drives.h"
#include "platform/files/test_small_disk.h"
#include "util/split_parts.h"
#include "util/util_test_fixture.h"

namespace util {
namespace {

namespace fs = std::filesystem;

// The same seed gives the same bytes on each run, so a failure can be repeated. The cast keeps the
// low 8 bits of each number, so zero bytes and bytes above 127 turn up in the data too.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random());
  }
  return bytes;
}

class SplitBuild : public UtilTest {
 protected:
  // Both folders must exist before a test runs, since a split into a missing folder is refused.
  void SetUp() override {
    UtilTest::SetUp();
    folder.folder("parts");
    folder.folder("out");
  }

  // Names in a folder (host), sorted.
  std::vector<std::string> names(const std::string& relative) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.host(relative))) {
      found.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no fixed order; sorted, they can be compared with a
    // written list.
    std::sort(found.begin(), found.end());
    return found;
  }

  int split(const std::string& path, const std::string& destination, std::uint64_t size) {
    SplitRequest request;
    request.destination = destination;
    request.part_size = size;
    return split_parts(path, request);
  }
};

// Sizes around the part size, the data ending inside a part and exactly at its border: the parts
// come back as the same bytes with the same time stamp, and the parts are gone.
TEST_F(SplitBuild, RoundTripsAroundThePartSize) {
  constexpr std::uint64_t kPart = 400;
  constexpr std::size_t kFirstData = kPart - PART_HEADER_BYTES;  // 109
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, kFirstData - 1, kFirstData, kFirstData + 1,
                           kFirstData + kPart, kFirstData + kPart + 1, std::size_t{5000}}) {
    std::string data = random_bytes(size, static_cast<unsigned>(size));
    write("source.bin", data);
    fs::last_write_time(folder.host("source.bin"),
                        std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
                            std::chrono::nanoseconds(1'600'000'000'123'456'789LL))));
    // Read back instead of using the value set above, because the host file system may store time
    // stamps more coarsely than nanoseconds.
    auto stamp = fs::last_write_time(folder.host("source.bin"));
    ASSERT_EQ(split("C:\\source.bin", "C:\\parts", kPart), 0) << size;
    // One part for the first data, one per further part; an empty one after data ending on a border.
    std::size_t expected_parts = 1 + (size >= kFirstData ? (size - kFirstData) / kPart + 1 : 0);
    // With 109 data bytes in the first part, 108 bytes make 1 part, 109 and 110 make 2, 509 and
    // 510 make 3, and 5000 make 14. At 109 and 509 the last part is empty.
    EXPECT_EQ(names("parts").size(), expected_parts) << size;
    ASSERT_EQ(build_parts("C:\\parts\\source.000", "C:\\out"), 0) << size;
    EXPECT_EQ(read("out/source.bin"), data) << size;
    EXPECT_EQ(fs::last_write_time(folder.host("out/source.bin")), stamp);
    EXPECT_TRUE(names("parts").empty()) << size;
    // Build refuses to write over an existing file, so the output must go before the next size is
    // tried.
    fs::remove(folder.host("out/source.bin"));
  }
}

TEST_F(SplitBuild, AMillionBytesAtTheDefaultSize) {
  write("data.txt", random_bytes(1'000'000, 1));
  ASSERT_EQ(split("C:\\data.txt", "C:\\parts\\", PART_SIZE_DEFAULT), 0);
  EXPECT_EQ(names("parts"), (std::vector<std::string>{"data.000", "data.001", "data.002"}));
  EXPECT_EQ(fs::file_size(folder.host("parts/data.000")), 360'000U);  // 291 + 359,709
  EXPECT_EQ(fs::file_size(folder.host("parts/data.001")), 360'000U);
  // The header adds 291 bytes to the million: 1,000,291 less two parts of 360,000 leaves 280,291.
  EXPECT_EQ(fs::file_size(folder.host("parts/data.002")), 280'291U);
  // Building from any part works the same.
  ASSERT_EQ(build_parts("C:\\parts\\data.002", "C:\\out\\"), 0);
  EXPECT_EQ(read("out/data.txt"), read("data.txt"));
}

TEST_F(SplitBuild, MoreThan4096PartsAndDottedNames) {
  // A part size of 292 leaves room for one data byte after the header in part 000; the other 292 *
  // 4097 bytes fill parts 1 to 4097. Part numbers are hexadecimal, so 4095 is FFF, and 4096 takes
  // a fourth digit as 1000.
  write("a.tar.gz", random_bytes(1 + 292 * 4097, 2));
  ASSERT_EQ(split("C:\\a.tar.gz", "C:\\parts", 292), 0);
  EXPECT_TRUE(fs::exists(folder.host("parts/a.tar.FFF")));
  EXPECT_TRUE(fs::exists(folder.host("parts/a.tar.1000")));
  EXPECT_TRUE(fs::exists(folder.host("parts/a.tar.1001")));
  ASSERT_EQ(build_parts("C:\\parts\\a.tar.1000", "C:\\out"), 0);
  EXPECT_EQ(read("out/a.tar.gz"), read("a.tar.gz"));
  write(".bashrc", "set -o vi\n");
  // The empty destination below means the current folder, so the drive and folder are set to the
  // place where the part is looked for.
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("C:\\"), platform::NO_ERROR);
  ASSERT_EQ(split("C:\\.bashrc", "", 300), 0);  // an empty destination is the current folder
  EXPECT_TRUE(fs::exists(folder.host(".bashrc.000")));
}

TEST_F(SplitBuild, TypedFoldersAreMatchedToTheDiskAndAMissingOneIsNamed) {
  write("x.bin", random_bytes(1000, 4));
  folder.folder("pieces");
  ASSERT_EQ(split("C:\\x.bin", "c:\\PIECES", 400), 0);  // the folder on disk is "pieces"
  // The 1000 bytes are spread as 109, 400, 400 and 91.
  EXPECT_EQ(names("pieces"), (std::vector<std::string>{"x.000", "x.001", "x.002", "x.003"}));
  ASSERT_EQ(build_parts("C:\\pieces\\x.000", "c:\\Out"), 0);
  EXPECT_EQ(read("out/x.bin"), read("x.bin"));
  EXPECT_EQ(split("C:\\x.bin", "C:\\nowhere\\", 400), 1);
  EXPECT_TRUE(shown("Directory C:\\nowhere not found"));
  EXPECT_FALSE(fs::exists(folder.host("nowhere")));
}

TEST_F(SplitBuild, RefusedSplits) {
  write("x.bin", random_bytes(1000, 3));
  // 291 is the size of the header alone, which leaves no room for data. The smallest size that
  // works is 292, used in the test with more than 4096 parts.
  EXPECT_EQ(split("C:\\x.bin", "C:\\parts", 291), 1);
  EXPECT_TRUE(shown("The part size must be larger than 291 Bytes"));
  EXPECT_TRUE(names("parts").empty());
  // A part that would be the source itself: the source stays whole.
  write("X.000", random_bytes(1000, 4));
  std::string before = read("X.000");
  // The first part of X.000 is again named X.000, and in the same folder it would overwrite the
  // source while that is being read.
  EXPECT_EQ(split("C:\\X.000", "C:\\", 400), 1);
  EXPECT_TRUE(shown("Source and Destination are identical"));
  EXPECT_EQ(read("X.000"), before);
  EXPECT_EQ(split("C:\\missing.bin", "C:\\parts", 400), 1);
  EXPECT_TRUE(shown("File open error"));
}

TEST_F(SplitBuild, BadHeadersWriteNothingAndKeepTheParts) {
  struct Case {
    std::string name;
    std::string header;  // part 000's first bytes
  };
  auto header = [](const std::string& name, std::uint32_t size) {
    // Zeroed first, so a short name is followed by a zero byte that ends it.
    PartHeaderBytes bytes{};
    bytes[0] = 2;
    std::memcpy(bytes.data() + HEADER_NAME_OFFSET, name.data(), std::min<std::size_t>(name.size(), 255));
    for (int i = 0; i < 4; ++i) {
      // The size is stored with its lowest byte first: 10 becomes 0A 00 00 00.
      bytes[HEADER_SIZE_OFFSET + i] = static_cast<unsigned char>(size >> (8 * i));
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  const Case cases[] = {
      {"short", std::string(100, 'a')},  {"no zero", header(std::string(255, 'n'), 3)},
      {"slash", header("../escape", 3)}, {"backslash", header("..\\escape", 3)},
      {"dots", header("..", 3)},
  };
  for (const Case& c : cases) {
    // Without this, the message of the case before would satisfy the check for "Source file
    // error".
    screens.clear();
    write("parts/bad.000", c.header + "abc");
    EXPECT_EQ(build_parts("C:\\parts\\bad.000", "C:\\out"), 1) << c.name;
    EXPECT_TRUE(shown("Source file error")) << c.name;
    EXPECT_TRUE(names("out").empty()) << c.name;
    // The folder above "out" is where "../escape" would land if the name in the header were
    // followed, so it must hold nothing new.
    EXPECT_EQ(names(""), (std::vector<std::string>{"out", "parts"})) << c.name;
    EXPECT_EQ(names("parts"), (std::vector<std::string>{"bad.000"})) << c.name;
  }
  // A size larger than the parts hold: the size error, no output, the parts kept.
  screens.clear();
  // The header promises 10 bytes, but the two parts bring just 3 + 3 = 6.
  write("parts/bad.000", header("big.bin", 10) + "abc");
  write("parts/bad.001", "def");
  EXPECT_EQ(build_parts("C:\\parts\\bad.000", "C:\\out"), 1);
  EXPECT_TRUE(shown("6 Bytes written, expected size : 10 Bytes")) << screens.back();
  EXPECT_TRUE(names("out").empty());
  EXPECT_EQ(names("parts").size(), 2U);
  // A size smaller than the parts hold is as wrong.
  screens.clear();
  // Part 001 is still there from the check above, so the parts again hold 6 bytes, now against a
  // promised 2. The build starts from part 001 and must still take the size from the header in
  // part 000.
  write("parts/bad.000", header("small.bin", 2) + "abc");
  EXPECT_EQ(build_parts("C:\\parts\\bad.001", "C:\\out"), 1);
  EXPECT_TRUE(shown("expected size : 2 Bytes"));
  EXPECT_TRUE(names("out").empty());
}

TEST_F(SplitBuild, AnExistingOutputIsRefused) {
  write("keep.txt", "data to split");
  ASSERT_EQ(split("C:\\keep.txt", "C:\\parts", 300), 0);
  write("out/keep.txt", "already here");
  EXPECT_EQ(build_parts("C:\\parts\\keep.000", "C:\\out"), 1);
  EXPECT_TRUE(shown("File open error"));
  EXPECT_EQ(read("out/keep.txt"), "already here");
  // The 13 bytes of text split into 9 after the header of the first part (300 - 291) and 4 in the
  // second.
  EXPECT_EQ(names("parts").size(), 2U);
}

TEST_F(SplitBuild, FullDiskLeavesNoCutFile) {
  std::filesystem::create_directories(folder.host("small"));
  platform::testing::SmallDisk disk(folder.host("small"), 256);
  // Where the small disk cannot be mounted, the test is skipped with the reason and does not fail.
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  write("big.bin", random_bytes(600'000, 5));
  EXPECT_EQ(split("C:\\big.bin", "C:\\small", 100'000), 1);
  EXPECT_TRUE(shown(" Disk C: full !"));
  // Only whole parts are left: every part there has the full size.
  std::vector<std::string> parts = names("small");
  EXPECT_FALSE(parts.empty());
  for (const std::string& part : parts) {
    // A part cut short by the full disk would show up here with a smaller size.
    EXPECT_EQ(fs::file_size(folder.host("small/" + part)), 100'000U) << part;
  }
  // Empties the small disk, so that anything found there after the failed build was left by the
  // build.
  for (const std::string& part : parts) {
    fs::remove(folder.host("small/" + part));
  }
  // Build onto the full disk: no output, the parts intact.
  ASSERT_EQ(split("C:\\big.bin", "C:\\parts", 100'000), 0);
  screens.clear();
  EXPECT_EQ(build_parts("C:\\parts\\big.000", "C:\\small"), 1);
  EXPECT_TRUE(shown(" Disk C: full !"));
  EXPECT_TRUE(names("small").empty());
  // 600,000 bytes and the header make six parts of 100,000 and a seventh of 291.
  EXPECT_EQ(names("parts").size(), 7U);
}

}  // namespace
}  // namespace util
