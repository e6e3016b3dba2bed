// The frame of the fault tests: the whole program runs headless with drive F: on the fault-injecting
// file system (C: and D: are plain folders); an operation runs once with nothing failed, which counts
// its calls, and then once for every one of those calls failed in turn (the errors in rotation), and
// once for every read made short. Every case checks the same invariants on the disk and the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fault_mount.h"
#include "harness.h"

namespace faults {

using platform::KeyCode;

// What one run of an operation left: every screen shown while it waited for a key, and the calls.
struct CaseRun {
  std::vector<std::string> screens;
  std::map<std::string, unsigned long> counts;
  int leaked = 0;  // descriptors the program left open on the mount

  [[nodiscard]] unsigned long count(const std::string& op) const;
  [[nodiscard]] bool hit() const { return count("hits") > 0; }
  // Some screen holds the text.
  [[nodiscard]] bool shows(const std::string& text) const;
  // Some screen shows a message box.
  [[nodiscard]] bool error_shown() const;
  // Some screen shows a message box and, in the box or the windows around it, one of the names.
  [[nodiscard]] bool error_names(const std::vector<std::string>& names) const;
  // All screens, for failure messages.
  [[nodiscard]] std::string all_screens() const;
};

// A question or prompt of the operation and the keys that answer it.
struct Prompt {
  std::string text;
  std::vector<KeyCode> keys;
};

// The faults that fail each I/O call of a clean run in turn (call 1, 2, ... of all of them, the
// errors in rotation), then each of its reads made short.
[[nodiscard]] std::vector<Fault> faults_in_turn(const CaseRun& clean);
[[nodiscard]] std::string describe(const Fault& fault);

// Names in a host folder that an interrupted write left behind (temporary files of every kind).
[[nodiscard]] std::vector<std::string> leftovers(const std::string& host_folder);

// The bytes of a host file; nullopt when it does not exist.
[[nodiscard]] std::optional<std::string> host_bytes(const std::string& host);
// A file's bytes as a failure message shows them: short ones whole, long ones by their size.
[[nodiscard]] std::string bytes_text(const std::optional<std::string>& bytes);
void write_host_file(const std::string& host, const std::string& bytes);

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host path that holds an OS/2 path: for F: the backing folder behind the mount (so the
  // test's own reads and writes are never counted), else the harness's folders.
  [[nodiscard]] std::string host(const std::string& os2_path) const;
  void put(const std::string& os2_path, const std::string& bytes) const;
  [[nodiscard]] std::optional<std::string> bytes(const std::string& os2_path) const;

  // Runs the program once: when it first waits for a key the rule is set (`fault`, or counting only)
  // and `keys` start the operation; then the prompts are answered as they show, each once, and every
  // message box with Enter, until the program is back at its lists. The calls are counted up to then.
  CaseRun run_case(const std::vector<KeyCode>& keys, const std::optional<Fault>& fault,
                   const std::vector<Prompt>& prompts = {});

  // The whole loop: `prepare` lays the files out afresh (on emptied drives), `keys` and `prompts` run
  // the operation, `check` checks the invariants of one case (the clean one too, with no fault).
  // Returns the number of faults injected (the cases whose rule hit a call).
  int each_fault(const std::function<void()>& prepare, const std::vector<KeyCode>& keys,
                 const std::vector<Prompt>& prompts,
                 const std::function<void(const CaseRun&, const std::optional<Fault>&)>& check);

  // Mounts the file system again, with or without the exchange of two names.
  void remount(Exchange exchange);

  scenario::Harness h;
  std::unique_ptr<FaultMount> mount;
  // Keys that every case runs before its rule is set (opening a file in the editor ...); their calls
  // are neither counted nor failed.
  std::vector<KeyCode> prelude;
  // The rule is set before the program starts, so its start-up is counted and failed too.
  bool fault_from_start = false;
};

}  // namespace faults
