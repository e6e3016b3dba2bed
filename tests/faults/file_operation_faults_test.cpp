// Copy, move, copy with subdirectories, delete, make path and attributes with every call of the
// fault-injecting drive F: failed in turn: the error is shown with the file's name, nothing under a
// final name is partial, the source is intact, and a move never loses the only copy.
#include <sys/stat.h>

#include <filesystem>

#include "fault_case.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Bytes that differ everywhere, so that a cut or a shifted copy shows.
std::string data_of(std::size_t size, unsigned seed) {
  std::string text(size, '\0');
  unsigned value = seed;
  for (char& c : text) {
    value = value * 1103515245U + 12345U;
    c = static_cast<char>(value >> 16);
  }
  return text;
}

// Larger than one read of the file system (128 KiB), so a file takes several.
const std::string kData = data_of(200000, 1);
const std::string kOld = "the old file\n";

std::vector<KeyCode> typed(const std::string& text) {
  return scenario::keys({scenario::text_keys(text), {KC_ENTER}});
}

class FileFaults : public FaultTest {
 protected:
  [[nodiscard]] bool same_time(const std::string& a, const std::string& b) const {
    struct stat one {};
    struct stat two {};
    return ::stat(host(a).c_str(), &one) == 0 && ::stat(host(b).c_str(), &two) == 0 &&
           one.st_mtim.tv_sec == two.st_mtim.tv_sec && one.st_mtim.tv_nsec == two.st_mtim.tv_nsec;
  }
  [[nodiscard]] std::vector<std::string> leftovers_on(const std::string& os2_folder) const {
    return leftovers(host(os2_folder));
  }
};

struct CopyCase {
  const char* title;
  const char* start;  // the folder the program starts in; the source is its only file
  std::vector<KeyCode> keys;
  const char* source;
  const char* destination;  // a folder that exists
  bool target_exists;
};

TEST_F(FileFaults, CopyOfOneFile) {
  const std::vector<CopyCase> cases = {
      {"from the failing drive", "F:\\", {'c'}, "F:\\A.TXT", "C:\\OUT", false},
      {"onto the failing drive", "C:\\", {'c'}, "C:\\A.TXT", "F:\\", false},
      {"over an old file on the failing drive", "C:\\", {'c'}, "C:\\A.TXT", "F:\\", true},
      {"within the failing drive", "F:\\", {KC_DOWN, 'c'}, "F:\\A.TXT", "F:\\SUB", false},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string target =
        std::string(c.destination) + (std::string(c.destination).ends_with("\\") ? "" : "\\") + "A.TXT";
    h.start_in(c.start);
    int injected = each_fault(
        [&] {
          put(c.source, kData);
          fs::create_directories(host(c.destination));
          if (c.target_exists) {
            put(target, kOld);
          }
        },
        c.keys, {{"Destination :", typed(c.destination)}, {"New name :", {KC_ENTER}}, {"FILE EXISTS", {'y'}}},
        [&](const CaseRun& run, const std::optional<Fault>& fault) {
          EXPECT_TRUE(bytes(c.source) == kData) << "the source is intact: " << bytes_text(bytes(c.source));
          std::optional<std::string> now = bytes(target);
          bool copied = now == kData;
          if (copied) {
            EXPECT_TRUE(same_time(c.source, target)) << "the copy has the source's time";
          } else {
            EXPECT_TRUE(now == (c.target_exists ? std::optional<std::string>(kOld) : std::nullopt))
                << "the target is the old file or none, never a part: " << bytes_text(now);
            EXPECT_TRUE(run.error_names({"A.TXT"})) << run.all_screens();
          }
          if (!fault || !run.hit() || fault->error == "SHORT") {
            EXPECT_TRUE(copied) << "nothing failed, or only a read came short\n" << run.all_screens();
            EXPECT_FALSE(run.error_shown()) << run.all_screens();
          }
          EXPECT_EQ(leftovers_on(c.destination), std::vector<std::string>{});
        });
    EXPECT_GT(injected, 0);
    if (HasFailure()) {
      return;
    }
  }
}

}  // namespace
}  // namespace faults
