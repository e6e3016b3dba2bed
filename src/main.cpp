// Program entry of mv2: answers the wrapper's and the user's questions, else runs the file manager.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/files/drives.h"
#include "winlib/demo.h"

namespace {

constexpr const char* kVersion = "mv2 0.1.0";
constexpr const char* kHelp =
    "Usage: mv2 [options]\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "  --host-path PATH    print the host path of an OS/2 path such as C:\\SRC\n"
    "  /ASC                frames and lines in ASCII characters\n"
    "  /Z<rows>            at most 43 or 50 screen rows (the screen is the terminal's size)\n"
    "  /CLASSIC            the classic 80 x 25 screen in the terminal's corner\n"
    "  /MV<n>              99 lets Alt-F8 open a nested file list\n"
    "  /DEB, /TST          allocation checks, keyboard test display\n"
    "Drives come from MORVANE_DRIVES (LETTER=HOSTDIR[=LABEL] separated by \";\"),\n"
    "else C: is the home folder and Z: is \"/\".\n";

int print_host_path(std::string_view os2_path) {
  std::string host;
  platform::Result result = platform::host_path(os2_path, host);
  if (result != platform::NO_ERROR) {
    std::fprintf(stderr, "mv2: %.*s names no host path (error %d)\n", static_cast<int>(os2_path.size()),
                 os2_path.data(), result);
    return 1;
  }
  std::printf("%s\n", host.c_str());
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
