// The removal queue: a tree removed side by side is removed whole, each folder after its contents,
// and the outcomes come back in the order of the walk, failures included.
#include "platform/files/removal_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/test_folder.h"

namespace platform {
namespace {

// Removes what the walk hands it through the queue, except the entries named `keep`.
class QueueRemover : public WalkVisitor {
 public:
  QueueRemover(std::size_t most_pending, std::string keep)
      : queue_(8, most_pending), keep_(std::move(keep)) {}

  WalkStep enter(const WalkEntry& folder) override {
    queue_.folder_entered(folder);
    return WalkStep::go_on;
  }
  WalkStep visit(const WalkEntry& entry) override {
    if (entry.name != keep_) {
      queue_.remove(entry);
    }
    collect(false);
    return WalkStep::go_on;
  }
  WalkStep leave(const WalkEntry& folder, bool) override {
    queue_.folder_left(folder, true);
    collect(false);
    return WalkStep::go_on;
  }

  void collect(bool all) {
    for (RemovalQueue::Outcome& outcome : queue_.take(all)) {
      ++outcomes;
      if (outcome.result != NO_ERROR) {
        failures.push_back(outcome.os2_path);
      }
    }
  }

  RemovalQueue queue_;
  std::string keep_;
  int outcomes = 0;
  std::vector<std::string> failures;
};

class RemovalQueueTest : public ::testing::Test {
 protected:
  testing::TestFolder folder;

  void file(const std::string& relative) const {
    std::filesystem::create_directories(std::filesystem::path(folder.host(relative)).parent_path());
    folder.file(relative, "x");
  }

  void remove_tree(QueueRemover& remover) {
    WalkOptions options;
    options.workers = 2;
    WalkEnd end = WalkEnd::stopped;
    ASSERT_EQ(walk_directory("C:\\T", remover, options, end), NO_ERROR);
    remover.collect(true);
  }
};

TEST_F(RemovalQueueTest, AWideTreeGoesWholeWithFewRemovalsAtATime) {
  for (std::size_t most_pending : {std::size_t{1}, std::size_t{256}}) {
    for (int f = 0; f < 40; ++f) {
      for (int i = 0; i < 12; ++i) {
        file("T/F" + std::to_string(f) + "/G/n" + std::to_string(i));
      }
    }
    QueueRemover remover(most_pending, "");
    remove_tree(remover);
    EXPECT_FALSE(std::filesystem::exists(folder.host("T"))) << most_pending;
    EXPECT_TRUE(remover.failures.empty());
    EXPECT_EQ(remover.outcomes, 40 * 12 + 40 * 2 + 1);
    EXPECT_EQ(remover.queue_.folders_removed(), 40 * 2 + 1);
  }
}

// A file left behind keeps its folder and every folder above it; they fail in the walk's order, the
// innermost first, with their OS/2 paths.
TEST_F(RemovalQueueTest, FoldersThatCannotGoFailInTheOrderOfTheWalk) {
  file("T/A/a1");
  file("T/B/C/keep");
  file("T/B/C/other");
  file("T/B/b1");
  file("T/D/d1");
  QueueRemover remover(256, "keep");
  remove_tree(remover);
  EXPECT_EQ(remover.failures, (std::vector<std::string>{"C:\\T\\B\\C", "C:\\T\\B", "C:\\T"}));
  EXPECT_TRUE(std::filesystem::exists(folder.host("T/B/C/keep")));
  EXPECT_FALSE(std::filesystem::exists(folder.host("T/B/C/other")));
  EXPECT_FALSE(std::filesystem::exists(folder.host("T/A")));
  EXPECT_FALSE(std::filesystem::exists(folder.host("T/D")));
  EXPECT_EQ(remover.queue_.folders_removed(), 2);
}

}  // namespace
}  // namespace platform
