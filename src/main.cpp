// Program entry of mv2: answers the wrapper's and the user's questions, else runs the file manager.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/files/drive_setting.h"
#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/path_resolution.h"
#include "winlib/demo.h"

namespace {

constexpr const char* kVersion = "mv2 0.1.0";
constexpr const char* kHelp =
    "Usage: mv2 [options]\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "  --host-path PATH    print the host path of an OS/2 path such as C:\\SRC\n"
    "  --drives            print the drive table: letter, folder, label, ready or not\n"
    "  /ASC                frames and lines in ASCII characters\n"
    "  /Z<rows>            at most 43 or 50 screen rows (the screen is the terminal's size)\n"
    "  /CLASSIC            the classic 80 x 25 screen in the terminal's corner\n"
    "  /MV<n>              99 lets Alt-F8 open a nested file list\n"
    "  /DEB, /TST          allocation checks, keyboard test display\n"
    "Drives come from MORVANE_DRIVES (LETTER=HOSTDIR[=LABEL] separated by \";\"),\n"
    "else C: is the home folder and Z: is \"/\". A drive whose folder is missing is\n"
    "not ready until the folder is there; an entry that cannot be read stops mv2.\n";

// Prints the host path of an OS/2 path, each level matched to the disk as a typed path is.
int print_host_path(std::string_view os2_path) {
  platform::ResolvedPath resolved = platform::resolve_typed_path(os2_path);
  std::string shown(os2_path);
  if (resolved.result == platform::NO_ERROR && resolved.match == platform::PathMatch::ambiguous) {
    std::string choices;
    for (const std::string& choice : resolved.choices) {
      choices += (choices.empty() ? "" : ", ") + choice;
    }
    std::fprintf(stderr, "mv2: %s matches more than one name: %s\n", resolved.at.c_str(), choices.c_str());
    return 1;
  }
  std::string host;
  platform::Result result = resolved.result;
  if (result == platform::NO_ERROR) {
    result = platform::host_path(resolved.path, host);
  }
  if (result != platform::NO_ERROR) {
    std::fprintf(stderr, "mv2: %s names no host path (error %d)\n", shown.c_str(), result);
    return 1;
  }
  std::printf("%s\n", host.c_str());
  return 0;
}

// Checks MORVANE_DRIVES before anything else: each entry that cannot be read is named on standard
// error with its reason. Returns false when there was one.
bool drive_setting_usable() {
  const char* setting = std::getenv("MORVANE_DRIVES");
  std::vector<platform::DriveEntry> entries;
  std::vector<platform::DriveSettingError> errors =
      platform::parse_drive_setting(setting != nullptr ? setting : "", entries);
  for (const platform::DriveSettingError& error : errors) {
    std::fprintf(stderr, "mv2: MORVANE_DRIVES entry \"%s\": %s\n", error.entry.c_str(), error.reason.c_str());
  }
  if (!errors.empty()) {
    std::fputs("mv2: entries are LETTER=FOLDER or LETTER=FOLDER=LABEL, separated by \";\"\n", stderr);
  }
  return errors.empty();
}

// Prints the drive table as the program sees it, one drive a line.
int print_drives() {
  struct Row {
    char letter;
    std::string folder;
    std::string label;
    bool ready;
  };
  std::vector<Row> rows;
  std::size_t folder_width = 6;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    platform::Drive drive;
    if (platform::drive_record(letter, drive)) {
      rows.push_back(
          {letter, drive.root, platform::volume_label(letter), platform::drive_folder_ready(letter)});
      folder_width = std::max(folder_width, drive.root.size());
    }
  }
  int width = static_cast<int>(folder_width);
  std::printf("Drive  %-*s  %-11s  State\n", width, "Folder", "Label");
  for (const Row& row : rows) {
    std::printf("%c:     %-*s  %-11s  %s\n", row.letter, width, row.folder.c_str(), row.label.c_str(),
                row.ready ? "ready" : "not ready");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (argument == "--demo") {  // a window demonstration for terminal tests; not in the help
      return winlib::run_window_demo();
    }
    if (argument == "--version") {
      std::puts(kVersion);
      return 0;
    }
  }
  // A drive table that cannot be read stops the program before it touches the terminal.
  if (!drive_setting_usable()) {
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--drives") {
      return print_drives();
    }
    if (argument == "--host-path") {
      if (i + 1 >= argc) {
        std::fputs("mv2: --host-path needs an OS/2 path\n", stderr);
        return 2;
      }
      return print_host_path(argv[i + 1]);
    }
  }
  return app::run_program(argc, argv);
}
