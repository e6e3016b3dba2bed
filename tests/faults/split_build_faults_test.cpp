// Split and build on the fault-injecting drive F: with every call failed in turn: the source stays
// intact, no part and no built file is ever half written under its final name, and the message names
// the part (or the file being built) that failed.
#include <filesystem>
#include <map>

#include "fault_case.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr KeyCode kCtrlY = KC_CTRL_A + 24;  // clears a form field

// The letters step by 15 (7919 % 26), giving a, p, e, t and so on, and repeat after 26 bytes.
// Since 1000 is not a multiple of 26, the pieces at offsets 0, 1000 and 2000 begin with a, y and
// w, so parts joined in the wrong order don't compare equal.
std::string source_data() {
  std::string data;
  for (unsigned i = 0; i < 2500; ++i) {
    data += static_cast<char>('a' + (i * 7919U) % 26);
  }
  return data;
}

// An undisturbed split supplies the reference parts; the split test compares against them, and the
// build test uses them as input.
class SplitBuildFaults : public FaultTest {
 protected:
  // The part files in F:\ and their bytes.
  [[nodiscard]] std::map<std::string, std::string> parts() const {
    // Reads the backing directory, not the mounted drive. The prefix takes in the numbered parts
    // but not DATA.BIN, and an unreadable part counts as empty, so it can't match its reference.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(mount->backing())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("DATA.0")) {
        found[name] = host_bytes(entry.path().string()).value_or("");
      }
    }
    return found;
  }
  // The parts of a split that nothing disturbs.
  std::map<std::string, std::string> clean_parts() {
    put("F:\\DATA.BIN", source_data());
    h.start_in("F:\\");
    (void)run_case({KC_ALT_S, 'S'}, std::nullopt, split_prompts());
    std::map<std::string, std::string> made = parts();
    // Without this the source would still lie beside the parts it was split into.
    fs::remove(host("F:\\DATA.BIN"));
    return made;
  }
  // The field is cleared first so that 1000 replaces its contents; 2500 bytes then give parts of
  // 1000, 1000 and 500.
  static std::vector<Prompt> split_prompts() {
    return {{"Define File Split", scenario::keys({{kCtrlY}, scenario::text_keys("1000"), {KC_ENTER}})}};
  }
};

TEST_F(SplitBuildFaults, SplitWritesWholePartsOrNoneAndNamesThePart) {
  const std::map<std::string, std::string> expected = clean_parts();
  // An incomplete reference would make the comparisons below meaningless, so stop here.
  ASSERT_EQ(expected.size(), 3U);
  h.start_in("F:\\");
  int injected = each_fault([&] { put("F:\\DATA.BIN", source_data()); }, {KC_ALT_S, 'S'}, split_prompts(),
                            [&](const CaseRun& run, const std::optional<Fault>& fault) {
                              EXPECT_TRUE(bytes("F:\\DATA.BIN") == source_data()) << "the source is intact";
                              std::map<std::string, std::string> made = parts();
                              // A subset of the parts is accepted here, but each one present must
                              // equal its reference; the count is checked next.
                              for (const auto& [name, data] : made) {
                                EXPECT_TRUE(expected.contains(name) && expected.at(name) == data)
                                    << name << " is whole";
                              }
                              if (made.size() != expected.size()) {
                                EXPECT_TRUE(run.error_names({"DATA.0", "DATA.BIN"})) << run.all_screens();
                              }
                              // A SHORT fault must be overcome: the result has to be the same as
                              // with no fault.
                              if (!fault || !run.hit() || fault->error == "SHORT") {
                                EXPECT_EQ(made.size(), expected.size()) << run.all_screens();
                                EXPECT_FALSE(run.error_shown()) << run.all_screens();
                              }
                              EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
                            });
  // Guards against a pass in which no fault was ever injected.
  EXPECT_GT(injected, 0);
}

TEST_F(SplitBuildFaults, BuildMakesTheWholeFileOrNoneAndNamesThePart) {
  const std::map<std::string, std::string> expected = clean_parts();
  ASSERT_EQ(expected.size(), 3U);
  h.start_in("F:\\");
  int injected = each_fault(
      [&] {
        // A successful build deletes the parts, so every case puts them back.
        for (const auto& [name, data] : expected) {
          put("F:\\" + name, data);
        }
        fs::create_directories(host("F:\\OUT"));
      },
      {KC_DOWN, KC_ALT_S, 'B'},
      {{"BUILD", scenario::keys({{kCtrlY}, scenario::text_keys("F:\\OUT"), {KC_ENTER}})}},
      [&](const CaseRun& run, const std::optional<Fault>& fault) {
        std::optional<std::string> built = bytes("F:\\OUT\\DATA.BIN");
        EXPECT_TRUE(!built || built == source_data())
            << "the built file is whole or none: " << bytes_text(built);
        // If the file was built despite another fault, leftover parts are tolerated, as no check
        // here covers them.
        if (!built) {
          EXPECT_TRUE(parts() == expected) << "every part is kept";
          EXPECT_TRUE(run.error_names({"DATA.0", "DATA.BIN"})) << run.all_screens();
        }
        if (!fault || !run.hit() || fault->error == "SHORT") {
          EXPECT_TRUE(built) << run.all_screens();
          EXPECT_TRUE(parts().empty()) << "the parts are deleted";
          EXPECT_FALSE(run.error_shown()) << run.all_screens();
        }
        EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
      });
  EXPECT_GT(injected, 0);
}

}  // namespace
}  // namespace faults
