// The scenario harness.
#include "harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/live_lists.h"
#include "app/program.h"
#include "platform/files/drives.h"
#include "platform/keys/key_source.h"
#include "platform/terminal/headless_video.h"
#include "winlib/keyboard.h"

namespace scenario {
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kIdleStepMs = 32;        // the live clock's advance while the program waits
// The wait grows in steps of 32, so a failing `until` is asked 314 times: 312 steps give 9984,
// still under the limit, and the 313th gives 10016.
constexpr std::int64_t kLongestWaitMs = 10000;  // an `until` that takes longer fails the test

// Kept outside the class because the program takes the clock as a plain function, with no harness
// object to reach. `run` advances it and `drive` sets it back.
std::int64_t live_clock_ms = 0;

}  // namespace

std::int64_t Harness::live_clock() {
  return live_clock_ms;
}

std::string trim(const std::string& text) {
  // Only blanks count, so tabs and line feeds stay. "ab  " gives end = 1 and keeps two characters;
  // an empty or all-blank text gives npos.
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::vector<KeyCode> text_keys(const std::string& text) {
  std::vector<KeyCode> result;
  // Unsigned, so that bytes above 127 don't turn negative. Each byte becomes one key, so a
  // multi-byte UTF-8 letter gives several.
  for (unsigned char c : text) {
    result.push_back(platform::char_key(c));
  }
  return result;
}

std::vector<KeyCode> keys(std::initializer_list<std::vector<KeyCode>> parts) {
  std::vector<KeyCode> result;
  for (const auto& part : parts) {
    result.insert(result.end(), part.begin(), part.end());
  }
  return result;
}

Harness::Harness() {
  std::random_device random;
  // The random number keeps harnesses that run at the same time out of each other's folders.
  root_ = (fs::temp_directory_path() / ("mv2_scenario_" + std::to_string(random()))).string();
  fs::create_directories(root_ + "/c");
  fs::create_directories(root_ + "/d");
  morvane_ = root_ + "/cfg";
  fs::create_directories(morvane_);
  env_["XDG_DATA_HOME"] = root_ + "/data";  // the home trash, on the drives' file system
}

Harness::~Harness() {
  std::error_code ignored;
  fs::current_path("/", ignored);
  platform::drives_configure("");
  // Deleting entries needs write and search rights on their folder, so rights that a test took
  // away are given back before `remove_all`.
  for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

// The drive letter becomes a lower-case folder under the root and the rest keeps its case:
// "C:\UTIL\A.TXT" gives root_/c/UTIL/A.TXT. The drive table isn't consulted. An empty path or a
// lone letter throws std::out_of_range.
std::string Harness::host(const std::string& os2_path) const {
  std::string result = root_ + "/";
  result += static_cast<char>(std::tolower(static_cast<unsigned char>(os2_path.at(0))));
  for (char c : os2_path.substr(2)) {
    result += c == '\\' ? '/' : c;
  }
  return result;
}

void Harness::file(const std::string& os2_path, const std::string& text) const {
  fs::create_directories(fs::path(host(os2_path)).parent_path());
  // Replaces any earlier content. The temporary stream closes at the end of the statement, so the
  // text is written out before the caller goes on.
  std::ofstream(host(os2_path)) << text;
}

void Harness::folder(const std::string& os2_path) const {
  fs::create_directories(host(os2_path));
}

void Harness::stamp(const std::string& os2_path, int year, int month, int day, int hour, int minute) const {
  using namespace std::chrono;
  std::tm local{};
  // `tm` counts years from 1900 and months from 0: May 2024 is stored as 124 and 4.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  // Lets mktime work out whether summer time applies on that date.
  local.tm_isdst = -1;
  auto when = system_clock::from_time_t(std::mktime(&local));
  fs::last_write_time(host(os2_path), fs::file_time_type::clock::from_sys(when));
}

// A step's check runs on the call after the one that handed out its keys, since `drive` asks again
// only when they are used up. If the program quits on a step's keys, that step's check doesn't
// run.
bool Harness::run(const std::vector<Step>& steps, const std::vector<std::string>& options) {
  std::size_t next = 0;
  std::function<void()> pending;
  std::function<bool()> waiting;
  std::int64_t waited = 0;
  return drive(
      [&]() -> std::optional<std::vector<KeyCode>> {
        if (waiting && !waiting()) {
          if (waited >= kLongestWaitMs) {
            ADD_FAILURE() << "the screen never came to what the step waits for:\n" << screen();
            return std::nullopt;
          }
          live_clock_ms += kIdleStepMs;
          waited += kIdleStepMs;
          return std::vector<KeyCode>{};  // no key: the program's idle work runs
        }
        waiting = nullptr;
        if (pending) {
          auto check = std::move(pending);
          pending = nullptr;
          check();
        }
        // Tested after the pending check, so the last step is still checked before the script
        // ends.
        if (next >= steps.size()) {
          return std::nullopt;
        }
        const Step& step = steps[next++];
        pending = step.check;
        waiting = step.until;
        waited = 0;
        return step.keys;
      },
      options);
}

bool Harness::drive(const std::function<std::optional<std::vector<KeyCode>>()>& next,
                    const std::vector<std::string>& options) {
  // Rows come first here, while `headless_resize` takes columns first.
  platform::headless_reset(terminal_rows_, terminal_columns_);
  platform::headless_set_colours(terminal_colours_);
  winlib::keyboard_reset();  // no macro or registered key left over from an earlier run
  (void)winlib::set_sleep_routine([](int /*milliseconds*/) {});  // flash messages need no real pause
  platform::drives_configure("C=" + root_ + "/c;D=" + root_ + "/d" +
                             (settings_drive_ ? ";E=" + morvane_ : "") +
                             (extra_drives_.empty() ? "" : ";" + extra_drives_));
  (void)platform::select_drive(start_dir_.at(0));
  (void)platform::change_directory(start_dir_);

  // Each run counts from zero, so checks can compare `live_clock()` with plain limits.
  live_clock_ms = 0;
  app::set_live_clock(&Harness::live_clock);
  platform::HeadlessKeySource source([&](platform::HeadlessKeySource& queue) {
    std::optional<std::vector<KeyCode>> more = next();
    if (!more) {
      return platform::HeadlessKeySource::Dry::EndRun;
    }
    // An empty list pushes nothing yet continues the run; `run` relies on this while it waits.
    for (KeyCode key : *more) {
      queue.push(key);
    }
    return platform::HeadlessKeySource::Dry::Continue;
  });
  platform::set_key_source(&source);

  std::vector<std::string> arguments = {"mv2"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  // These pointers refer into `arguments`, which must not change until the program has returned.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
  }
  app::ProgramEnvironment environment;
  environment.headless = true;
  std::string morvane = morvane_;
  std::map<std::string, std::string> variables = env_;
  // `emplace` leaves an existing entry alone, so a MORVANE given through `set_env` wins over the
  // harness's folder.
  variables.emplace("MORVANE", morvane);
  // The lambda owns its copy of the map, which keeps the returned pointers valid as long as it
  // lives.
  environment.env = [variables](const char* name) -> const char* {
    auto found = variables.find(name);
    return found != variables.end() ? found->second.c_str() : nullptr;
  };
  bool ended_by_itself = true;
  try {
    (void)app::run_program(static_cast<int>(argv.size()), argv.data(), environment);
  } catch (const platform::HeadlessRunEnded&) {
    ended_by_itself = false;
  }
  // `source` is local to this call, so the program must let go of it before the return.
  platform::set_key_source(nullptr);
  app::set_live_clock(nullptr);
  return ended_by_itself;
}

std::string Harness::row(int row) const {
  return platform::headless_row_text(row - 1);
}

std::vector<std::string> Harness::rows(int first, int last) const {
  std::vector<std::string> result;
  // Both ends are included; a `first` beyond `last` gives an empty list.
  for (int r = first; r <= last; ++r) {
    result.push_back(row(r));
  }
  return result;
}

std::string Harness::text(int col, int row, int width) const {
  return platform::headless_text(col - 1, row - 1, width);
}

int Harness::attr(int col, int row) const {
  return platform::headless_attr(col - 1, row - 1);
}

std::string Harness::screen() const {
  std::ostringstream out;
  for (int r = 1; r <= rows(); ++r) {
    out << row(r) << '\n';
  }
  return out.str();
}

void Harness::resize(int columns, int rows) {
  platform::headless_resize(columns, rows);
}

// Asks the video mode, not `terminal_columns_`: `resize` leaves the members alone, so the next run
// starts at the configured size again.
int Harness::columns() {
  return platform::video_mode_get().columns;
}

int Harness::rows() {
  return platform::video_mode_get().rows;
}

}  // namespace scenario
