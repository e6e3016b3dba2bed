// The frame of the fault tests: one run per case, the loop over every call, the shared checks.
#include "fault_case.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "setup/setup_block.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// Text that marks a message box on a screen. The checks take each such box for an error, and
// run_case closes it with Enter.
constexpr const char* kBoxPrompt = "Press any key !";
// The buttons of a yes-or-no question, by which run_case notices one that no prompt expects.
constexpr const char* kQuestionButtons = " No   Yes ";
constexpr int kMostAnswers = 40;  // a program that still asks after this many answers is stuck
// Used in rotation, so neighbouring calls fail with different errors.
const std::vector<std::string> kErrors = {"EIO", "ENOSPC", "EACCES", "EROFS"};

}  // namespace

// An operation that was never counted has no entry and gives 0.
unsigned long CaseRun::count(const std::string& op) const {
  auto found = counts.find(op);
  return found != counts.end() ? found->second : 0;
}

// Each screen is searched by itself, so a text has to stand whole on one of them.
bool CaseRun::shows(const std::string& text) const {
  for (const std::string& screen : screens) {
    if (screen.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool CaseRun::error_shown() const {
  return shows(kBoxPrompt);
}

bool CaseRun::error_names(const std::vector<std::string>& names) const {
  for (const std::string& screen : screens) {
    if (screen.find(kBoxPrompt) == std::string::npos) {
      continue;
    }
    for (const std::string& name : names) {
      if (screen.find(name) != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

std::string CaseRun::all_screens() const {
  std::string text;
  for (const std::string& screen : screens) {
    std::string shown = screen;
    // Cuts trailing blanks and empty lines in one pass: "a  \n" has its last other character at 0,
    // below 3, and shrinks to "a". For a blank screen the search gives npos, which is not below
    // the size, so it stays as it is.
    while (shown.size() > 1 && shown.find_last_not_of(" \n") < shown.size() - 1) {
      shown.resize(shown.find_last_not_of(" \n") + 1);
    }
    text += shown + "\n----\n";
  }
  return text;
}

std::string bytes_text(const std::optional<std::string>& bytes) {
  if (!bytes) {
    return "no file";
  }
  if (bytes->size() <= 40) {
    return "\"" + *bytes + "\"";
  }
  return std::to_string(bytes->size()) + " bytes beginning \"" + bytes->substr(0, 20) + "\"";
}

// The counts of the clean run set the list. With 6 calls, 2 of them reads, it holds EIO, ENOSPC,
// EACCES, EROFS, EIO and ENOSPC for calls 1 to 6, then SHORT for reads 1 and 2. A faulty run may
// take another path and not reach its call, which is why hit() is asked afterwards.
std::vector<Fault> faults_in_turn(const CaseRun& clean) {
  std::vector<Fault> faults;
  for (unsigned long nth = 1; nth <= clean.count("any"); ++nth) {
    faults.push_back({"any", nth, kErrors[(nth - 1) % kErrors.size()]});
  }
  for (unsigned long nth = 1; nth <= clean.count("read"); ++nth) {
    faults.push_back({"read", nth, "SHORT"});
  }
  return faults;
}

std::string describe(const Fault& fault) {
  return "call " + std::to_string(fault.nth) + " of " + fault.op + " fails with " + fault.error +
         (fault.persist ? " and every later one too" : "");
}

std::vector<std::string> leftovers(const std::string& host_folder) {
  std::vector<std::string> names;
  // With an error code a folder that cannot be opened gives an empty list instead of an exception.
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(host_folder, error)) {
    std::string name = entry.path().filename().string();
    // FUSE gives a .fuse_hidden name to a file that is deleted while still open.
    if (name.starts_with(".mv2-") || name.starts_with(".~mv2") || name.starts_with(".fuse_hidden")) {
      names.push_back(entry.path().string());
    }
  }
  return names;
}

std::optional<std::string> host_bytes(const std::string& host) {
  std::error_code error;
  // symlink_status does not follow links, so a link counts as no file, like a folder. An empty
  // file gives an empty string, which differs from nullopt.
  if (!fs::is_regular_file(fs::symlink_status(host, error))) {
    return std::nullopt;
  }
  std::ifstream in(host, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_host_file(const std::string& host, const std::string& bytes) {
  fs::create_directories(fs::path(host).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the program runs.
  std::ofstream(host, std::ios::binary) << bytes;
}

void FaultTest::SetUp() {
  setup::setup_block = {};
  setup::setup_block.display_mode = setup::DISPLAY_TWO_LISTS;
  mount = std::make_unique<FaultMount>(h.root() + "/fb", h.root() + "/f");
  if (!mount->mounted()) {
    // Where the file system cannot be mounted the test is skipped; the macro returns, so drive F:
    // is not set up either.
    GTEST_SKIP() << mount->reason();
  }
  h.extra_drives("F=" + mount->mount_point());
}

void FaultTest::remount(Exchange exchange) {
  // The old mount has to go first: plain assignment would build the new one on the same folders
  // while the old one still stood.
  mount.reset();
  mount = std::make_unique<FaultMount>(h.root() + "/fb", h.root() + "/f", exchange);
  ASSERT_TRUE(mount->mounted()) << mount->reason();
}

void FaultTest::TearDown() {
  mount.reset();  // before the harness removes its folders
}

// "F:\\NOTE.TXT" loses its first two characters and has its backslashes turned, which gives the
// backing folder plus "/NOTE.TXT". Only a capital F is recognised, and an empty path throws.
std::string FaultTest::host(const std::string& os2_path) const {
  if (os2_path.at(0) != 'F') {
    return h.host(os2_path);
  }
  std::string result = mount->backing();
  for (char c : os2_path.substr(2)) {
    result += c == '\\' ? '/' : c;
  }
  return result;
}

void FaultTest::put(const std::string& os2_path, const std::string& bytes) const {
  write_host_file(host(os2_path), bytes);
}

std::optional<std::string> FaultTest::bytes(const std::string& os2_path) const {
  return host_bytes(host(os2_path));
}

// Drives the program through a callback that is asked for keys whenever the program waits. It
// hands out the prelude, then the operation's keys, then answers to what the screen shows, and
// ends the run by returning nothing.
CaseRun FaultTest::run_case(const std::vector<KeyCode>& keys, const std::optional<Fault>& fault,
                            const std::vector<Prompt>& prompts) {
  CaseRun run;
  std::vector<bool> answered(prompts.size(), false);
  // What the screen asks for: a message box is closed, a prompt answered once, an unknown question
  // refused; nothing when the program is back at its lists.
  auto answer = [&](const std::string& screen) -> std::optional<std::vector<KeyCode>> {
    // Checked before the prompts, so a box on the same screen as a prompt is closed first and the
    // prompt stays unanswered until a later screen.
    if (screen.find(kBoxPrompt) != std::string::npos) {
      return std::vector<KeyCode>{platform::KC_ENTER};
    }
    for (std::size_t i = 0; i < prompts.size(); ++i) {
      if (!answered[i] && screen.find(prompts[i].text) != std::string::npos) {
        answered[i] = true;
        return prompts[i].keys;
      }
    }
    // Comes after the prompts, so a question that the test expects is answered with its own keys
    // and not reported.
    if (screen.find(kQuestionButtons) != std::string::npos) {
      ADD_FAILURE() << "an unexpected question\n" << screen;
      return std::vector<KeyCode>{'n'};
    }
    return std::nullopt;
  };
  auto set_rule = [&] {
    if (fault) {
      mount->fail(*fault);
    } else {
      mount->count_only();
    }
  };
  // Every run starts as a new process would: the setup block holds the defaults.
  setup::setup_block = {};
  setup::setup_block.display_mode = setup::DISPLAY_TWO_LISTS;
  // Stage 0: the prelude's keys (not counted); stage 1: the rule and the operation's keys.
  int stage = prelude.empty() ? 1 : 0;
  if (fault_from_start) {
    set_rule();  // the program's start is part of the operation
  }
  (void)h.drive([&]() -> std::optional<std::vector<KeyCode>> {
    if (stage == 0) {
      ++stage;
      return prelude;
    }
    // The stage goes on rising at each later wait, and the limit on answers below is tested
    // against it.
    if (stage++ == 1) {
      if (!fault_from_start) {
        set_rule();
      }
      return keys;
    }
    // Recorded before it is answered, so the last screen, which needs no answer, is kept as well.
    run.screens.push_back(h.screen());
    if (stage <= kMostAnswers + 1) {
      if (std::optional<std::vector<KeyCode>> more = answer(h.screen())) {
        return more;
      }
    } else {
      ADD_FAILURE() << "the program still asks after " << kMostAnswers << " answers\n" << h.screen();
    }
    // The counts are taken before the rule is lifted, so the calls the program makes while it ends
    // are neither in them nor failed.
    run.counts = mount->counts();
    mount->count_only();
    run.leaked = mount->open_descriptors();
    return std::nullopt;
  });
  return run;
}

// Runs the operation once without a fault to learn its calls, then once for each fault derived
// from those counts, each time on freshly laid files. If the clean run already fails a check, no
// fault is tried.
int FaultTest::each_fault(const std::function<void()>& prepare, const std::vector<KeyCode>& keys,
                          const std::vector<Prompt>& prompts,
                          const std::function<void(const CaseRun&, const std::optional<Fault>&)>& check) {
  auto fresh = [&] {
    for (const std::string& folder : {mount->backing(), h.root() + "/c", h.root() + "/d"}) {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        // A folder without write permission could not be emptied, so the owner's rights are added
        // before removal.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(entry.path(), ignored);
      }
    }
    prepare();
  };
  fresh();
  CaseRun clean = run_case(keys, std::nullopt, prompts);
  // With no calls counted there would be no faults to inject, and the test would pass without
  // testing anything.
  EXPECT_GT(clean.count("any"), 0U) << "the operation made no call on the fault-injecting drive";
  {
    SCOPED_TRACE("no fault");
    check(clean, std::nullopt);
  }
  int injected = 0;
  for (const Fault& fault : faults_in_turn(clean)) {
    if (::testing::Test::HasFailure()) {
      break;  // the first failing case tells enough
    }
    // The run before may have changed or removed files, so each fault starts from the same state.
    fresh();
    CaseRun run = run_case(keys, fault, prompts);
    SCOPED_TRACE(describe(fault));
    // A fault whose call was never reached is not counted, so the result can be smaller than the
    // number of runs.
    injected += run.hit() ? 1 : 0;
    // FAULTS_DUMP=1 prints every screen that showed a message, to review what the user is told.
    if (std::getenv("FAULTS_DUMP") != nullptr && run.error_shown()) {
      for (const std::string& screen : run.screens) {
        if (screen.find(kBoxPrompt) != std::string::npos) {
          // Wraps the single screen in a CaseRun to reuse the trimming of all_screens.
          std::cout << describe(fault) << "\n" << CaseRun{{screen}, {}, 0}.all_screens();
        }
      }
    }
    check(run, fault);
    EXPECT_EQ(run.leaked, 0) << "descriptors left open on the drive";
  }
  std::cout << "[ faults   ] " << injected << " faults injected into " << clean.count("any") << " calls (";
  const char* separator = "";
  for (const auto& [op, count] : clean.counts) {
    // "any" and "hits" are totals over the calls, not operations of their own, so they are left
    // out of the list.
    if (count > 0 && op != "any" && op != "hits") {
      std::cout << separator << op << " " << count;
      separator = ", ";
    }
  }
  std::cout << ") and " << clean.count("read") << " reads made short\n";
  ::testing::Test::RecordProperty("faults_injected", injected);
  return injected;
}

}  // namespace faults
