// Tests of the allocation wrappers in both modes.
#include "winlib/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// Under AddressSanitizer an impossible size must give null, as the plain run-time does.
extern "C" const char* __asan_default_options() {
  // Without this option the sanitizer ends the process on a request beyond its limit, and the
  // tests with impossible sizes would never reach their checks.
  return "allocator_may_return_null=1";
}

namespace winlib {
namespace {

// The arguments of the latest failure, and how many came since SetUp reset it. The module is
// copied into a string of its own.
struct Report {
  std::string module;
  int line = 0;
  std::size_t size = 0;
  int count = 0;
};
Report last_report;

void record_report(const char* module, int line, std::size_t size) {
  // The right side is built before the assignment, so the old count is still there to be read: a
  // second failure gives 1 + 1 = 2.
  last_report = Report{module, line, size, last_report.count + 1};
}

// Runs each test in the normal and in the guarded mode, with failures recorded instead of printed.
class MemoryTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    set_heap_debug(GetParam());
    previous_ = set_alloc_failure_reporter(record_report);
    last_report = Report{};
  }
  void TearDown() override {
    set_alloc_failure_reporter(previous_);
    // The mode is global and would carry over into tests outside this fixture.
    set_heap_debug(false);
  }

 private:
  AllocFailureReporter previous_ = nullptr;
};

bool all_zero(const void* block, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

// The first entry with this address decides. The result is false both when the address is not
// listed and when it is listed with other details.
bool is_registered(const void* block, std::size_t size, const char* module, int line) {
  for (const HeapBlock& b : heap_blocks()) {
    if (b.address == block) {
      return b.size == size && std::string(b.module) == module && b.line == line;
    }
  }
  return false;
}

TEST_P(MemoryTest, BlocksAreZeroedAlignedAndRegistered) {
  for (std::size_t size : {1U, 13U, 24U, 4096U, 70000U}) {
    void* block = mem_alloc(size, "W_MAIN", 42);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(all_zero(block, size)) << size;
    // size & -size is the lowest set bit of the size: 1 for 13, 8 for 24, 16 for 70000, and 4096
    // is capped to 16. A guarded block has to end exactly at its guard, so its start is only as
    // aligned as its size allows.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % std::min<std::size_t>(size & -size, 16), 0U) << size;
    EXPECT_TRUE(is_registered(block, size, "W_MAIN", 42)) << size;
    // Shows that the whole block can be written, and leaves it dirty, so memory handed out again
    // must be cleared for a later all_zero to hold.
    std::memset(block, 0xAB, size);
    mem_free(block);
    EXPECT_FALSE(is_registered(block, size, "W_MAIN", 42)) << size;
  }
  mem_free(nullptr);
}

TEST_P(MemoryTest, ReallocKeepsContents) {
  auto* block = static_cast<char*>(mem_alloc(10, "w_sellst", 1));
  // Nine digits and the terminating zero fill the ten bytes exactly.
  std::memcpy(block, "123456789", 10);
  block = static_cast<char*>(mem_realloc(block, 100000, "w_sellst", 2));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "123456789");
  block[99999] = 'x';
  block = static_cast<char*>(mem_realloc(block, 5, "w_sellst", 3));
  ASSERT_NE(block, nullptr);
  // The cut to five bytes took the terminating zero away, so the length is given explicitly.
  EXPECT_EQ(std::string(block, 5), "12345");
  EXPECT_TRUE(is_registered(block, 5, "w_sellst", 3));
  mem_free(block);
}

TEST_P(MemoryTest, FailureIsReportedAndLeavesTheOldBlock) {
  const std::size_t impossible = SIZE_MAX / 2;
  EXPECT_EQ(mem_alloc(impossible, "e_kett", 77), nullptr);
  EXPECT_EQ(last_report.count, 1);
  EXPECT_EQ(last_report.module, "e_kett");
  EXPECT_EQ(last_report.line, 77);
  EXPECT_EQ(last_report.size, impossible);
  // Adding even one byte to SIZE_MAX wraps round to 0, so a size calculation without a check would
  // ask for a tiny block and succeed.
  EXPECT_EQ(mem_alloc(SIZE_MAX, "e_kett", 78), nullptr);
  EXPECT_EQ(last_report.size, SIZE_MAX);

  auto* block = static_cast<char*>(mem_alloc(8, "e_kett", 80));
  std::memcpy(block, "kept", 5);
  EXPECT_EQ(mem_realloc(block, impossible, "e_kett", 81), nullptr);
  EXPECT_EQ(last_report.line, 81);
  EXPECT_STREQ(block, "kept");
  EXPECT_TRUE(is_registered(block, 8, "e_kett", 80));
  mem_free(block);
}

INSTANTIATE_TEST_SUITE_P(Modes, MemoryTest, ::testing::Values(false, true),
                         [](const auto& mode) { return mode.param ? "Guarded" : "Heap"; });

TEST(MemoryDeathTest, GuardedBlockFaultsOneBytePastItsEnd) {
  // In this style the child process starts the test program afresh instead of only forking, so it
  // makes its own block before the faulting write.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  set_heap_debug(true);
  for (std::size_t size : {1U, 13U, 4096U}) {
    // Volatile keeps the compiler from dropping stores whose values are never read.
    auto* block = static_cast<volatile char*>(mem_alloc(size, "W_MAIN", 1));
    block[size - 1] = 1;
    // The fault happens in the child only; the parent's block is untouched and is freed below.
    EXPECT_DEATH(block[size] = 1, "") << size;
    mem_free(const_cast<char*>(block));
  }
  set_heap_debug(false);
}

TEST(MemoryDeathTest, AllocOrExitEndsWithTheReportAndStatusMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The system keeps the low eight bits of an exit status, so -1 arrives as 255. The digits are
  // left open because SIZE_MAX / 2 depends on the platform.
  EXPECT_EXIT((void)mem_alloc_or_exit(SIZE_MAX / 2, "W_SCREEN", 12), ::testing::ExitedWithCode(255),
              "Memory allocation error !, Program abort\nW_SCREEN\nLine 12 Bytes [0-9]+");
}

}  // namespace
}  // namespace winlib
