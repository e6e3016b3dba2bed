// A folder of files for the whole program run headless in the benchmarks: drive C: is the folder,
// and a MORVANE folder beside it asks for one list.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/program.h"
#include "bench_folder.h"
#include "platform/keys/key_source.h"
#include "platform/terminal/headless_video.h"
#include "setup/setup_block.h"

namespace bench {

// A folder of files with a MORVANE folder beside it whose setup file asks for one list.
class ScreenFolder {
 public:
  // Files named by `name_of` (a name for each index), sizes 0 to 4.
  ScreenFolder(int files, const std::function<std::string(int)>& name_of)
      : folder_(files, [&name_of](int i, const std::string& root, long& size) {
          size = i % 5;
          return root + "/" + name_of(i);
        }) {
    morvane_ = folder_.root() + ".cfg";
    std::filesystem::create_directories(morvane_);
    setup::SetupBlock block{};
    block.display_mode = setup::DISPLAY_SINGLE;
    block.blank_time = 5;
    std::ofstream(morvane_ + "/mv2.SET", std::ios::binary)
        .write(reinterpret_cast<const char*>(&block), sizeof block);
  }
  ~ScreenFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(morvane_, ignored);
  }
  ScreenFolder(const ScreenFolder&) = delete;
  ScreenFolder& operator=(const ScreenFolder&) = delete;

  const BenchFolder& folder() const { return folder_; }

  // Runs the program headless on drive C: = the folder; `on_dry` is called whenever the program waits
  // for a key, and returns false to end the run.
  void run(const std::function<bool(platform::HeadlessKeySource&)>& on_dry) const {
    platform::headless_reset(25);
    platform::drives_configure("C=" + folder_.root() + ";E=" + morvane_);
    (void)platform::select_drive('C');
    (void)platform::change_directory("C:\\");
    platform::HeadlessKeySource source([&](platform::HeadlessKeySource& queue) {
      return on_dry(queue) ? platform::HeadlessKeySource::Dry::Continue
                           : platform::HeadlessKeySource::Dry::EndRun;
    });
    platform::set_key_source(&source);
    const char* argv[] = {"mv2"};
    app::ProgramEnvironment environment;
    environment.headless = true;
    std::string morvane = morvane_;
    environment.env = [morvane](const char* name) -> const char* {
      return std::string_view(name) == "MORVANE" ? morvane.c_str() : nullptr;
    };
    try {
      (void)app::run_program(1, argv, environment);
    } catch (const platform::HeadlessRunEnded&) {
    }
    platform::set_key_source(nullptr);
  }

 private:
  BenchFolder folder_;
  std::string morvane_;
};

}  // namespace bench
