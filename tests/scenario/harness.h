// The scenario harness: runs the whole program headless on temporary drives C: and D: with scripted
// keys, and shows the screen as plain text rows.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys/key_codes.h"

namespace scenario {

using platform::KeyCode;

// One step of a script: keys to type, then a check that runs once the program has taken them all and
// waits for the next key. With `until`, the program is first left waiting while the live lists'
// clock advances 32 ms a time, until `until` holds (a test failure after 10 s of that clock).
struct Step {
  Step(std::vector<KeyCode> typed, std::function<void()> then = nullptr, std::function<bool()> wait = nullptr)
      : keys(std::move(typed)), check(std::move(then)), until(std::move(wait)) {}

  std::vector<KeyCode> keys;
  std::function<void()> check;
  std::function<bool()> until;
};

// The text without its trailing blanks.
[[nodiscard]] std::string trim(const std::string& text);
// Keys for a typed text.
[[nodiscard]] std::vector<KeyCode> text_keys(const std::string& text);
// Keys joined: keys({KC_DOWN}, text_keys("abc"), {KC_ENTER}).
[[nodiscard]] std::vector<KeyCode> keys(std::initializer_list<std::vector<KeyCode>> parts);

class Harness {
 public:
  // Makes a temporary folder with drives C: and D: and a MORVANE folder; the program starts in C:\.
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Files and folders on the drives: "C:\UTIL\A.TXT" style paths; names are made as written.
  void file(const std::string& os2_path, const std::string& text = "") const;
  void folder(const std::string& os2_path) const;
  // Sets a file's last-write time (local time).
  void stamp(const std::string& os2_path, int year, int month, int day, int hour, int minute) const;
  [[nodiscard]] std::string host(const std::string& os2_path) const;
  // The temporary folder that holds the drives and the MORVANE folder (host path).
  [[nodiscard]] std::string root() const { return root_; }
  // The folder MORVANE names (host path).
  [[nodiscard]] std::string morvane() const { return morvane_; }
  // The setup file that every run loads and writes back (host path).
  [[nodiscard]] std::string setup_file() const { return morvane_ + "/mv2.SET"; }

  // Moves the MORVANE folder (and so the setup file and the tree files) to another host folder, which
  // must exist; drive E: follows it.
  void place_morvane(const std::string& host_folder) { morvane_ = host_folder; }

  // More drive-table entries for the run ("A=/mnt/floppy").
  void extra_drives(const std::string& table) { extra_drives_ = table; }
  // The table leaves out drive E:, so that the MORVANE folder lies under no drive.
  void settings_under_no_drive() { settings_drive_ = false; }

  // The program starts in this directory (default C:\).
  void start_in(const std::string& os2_dir) { start_dir_ = os2_dir; }

  // Runs the program with the options until the script ends (or the program quits on its own).
  // Returns true when the program ended by itself (Esc and yes), false when the script ended it.
  bool run(const std::vector<Step>& steps, const std::vector<std::string>& options = {});
  // Runs the program and asks `next` for keys whenever it waits for one with none left to take:
  // the keys to give it, or nothing to end the run. For scripts that depend on what the screen shows.
  bool drive(const std::function<std::optional<std::vector<KeyCode>>()>& next,
             const std::vector<std::string>& options = {});

  // Screen rows, 1-based as the window library counts them, as plain UTF-8 text.
  [[nodiscard]] std::string row(int row) const;
  [[nodiscard]] std::vector<std::string> rows(int first, int last) const;
  // The text of `width` cells from column `col` (1-based) of row `row`.
  [[nodiscard]] std::string text(int col, int row, int width) const;
  [[nodiscard]] int attr(int col, int row) const;
  // The whole screen, rows separated by line feeds (for failure messages).
  [[nodiscard]] std::string screen() const;
  // Milliseconds of the live lists' clock that the run has let pass (it stands still unless a step
  // waits with `until`).
  [[nodiscard]] static std::int64_t live_clock();

  // Screen height for the display.
  void set_terminal_rows(int rows) { terminal_rows_ = rows; }
  // The terminal's size at start (80 x 25 unless set).
  void set_terminal_size(int columns, int rows) {
    terminal_columns_ = columns;
    terminal_rows_ = rows;
  }
  // The terminal changes its size while the program runs (called from a check): the program follows
  // before it takes the next key.
  static void resize(int columns, int rows);
  // The screen's size as the program uses it now.
  [[nodiscard]] static int columns();
  [[nodiscard]] static int rows();
  // A variable of the environment the program reads at start-up (MORVANE too, instead of the harness's
  // folder); the process's own environment is not changed.
  void set_env(const std::string& name, const std::string& value) { env_[name] = value; }
  // Colours the display reports (16 unless set).
  void set_terminal_colours(int colours) { terminal_colours_ = colours; }

 private:
  std::string root_;
  std::string morvane_;
  std::string start_dir_ = "C:\\";
  std::string extra_drives_;
  bool settings_drive_ = true;
  int terminal_rows_ = 25;
  int terminal_columns_ = 80;
  int terminal_colours_ = 16;
  std::map<std::string, std::string> env_;
};

}  // namespace scenario
