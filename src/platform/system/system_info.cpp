// The system's figures from /proc/meminfo, uname and the resource limits.
#include "platform/system/system_info.h"

#include <sys/resource.h>
#include <sys/utsname.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The leading decimal number of `text` (after blanks); `text` moves past it.
std::uint64_t take_number(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  // Without digits, end stays at the start of the text; on overflow it lies past the digits. Both
  // cases return 0.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return error == std::errc() ? value : 0;
}

}  // namespace

std::uint64_t parse_mem_available(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  std::size_t at = meminfo.find(kKey);
  // Accepts the key only at the start of a line; a match inside a longer name is passed over and
  // the search goes on one character later.
  while (at != std::string_view::npos && at != 0 && meminfo[at - 1] != '\n') {
    at = meminfo.find(kKey, at + 1);
  }
  if (at == std::string_view::npos) {
    return 0;
  }
  std::string_view rest = meminfo.substr(at + kKey.size());
  std::uint64_t kibibytes = take_number(rest);
  constexpr std::uint64_t kKibibyte = 1024;
  // The figure is in KiB, so 2048 gives 2097152 bytes; a product too large for 64 bits is capped
  // instead of wrapping.
  return kibibytes > UINT64_MAX / kKibibyte ? UINT64_MAX : kibibytes * kKibibyte;
}

void parse_kernel_release(std::string_view release, int& major, int& minor) {
  // The remainder bounds the number before it is narrowed to int. "6.1.0-18-amd64" gives 6, then 1
  // after the dot, and the rest is not read.
  major = static_cast<int>(take_number(release) % 1000);
  minor = 0;
  if (!release.empty() && release.front() == '.') {
    release.remove_prefix(1);
    minor = static_cast<int>(take_number(release) % 1000);
  }
}

std::uint64_t free_memory() {
  std::ifstream file("/proc/meminfo");
  std::stringstream text;
  // If the file cannot be opened, text stays empty and the parser returns 0, the value for
  // unknown.
  text << file.rdbuf();
  return parse_mem_available(text.str());
}

int platform_kind(int& major, int& minor) {
  struct utsname names {};
  major = 0;
  minor = 0;
  if (::uname(&names) == 0) {
    parse_kernel_release(names.release, major, minor);
  }
  return PLATFORM_LINUX;
}

std::string platform_text() {
  int major = 0;
  int minor = 0;
  (void)platform_kind(major, minor);
  char text[32];
  std::snprintf(text, sizeof text, "Linux V%d.%d", major, minor);
  return text;
}

bool read_installed_data(std::string_view name, std::string& contents) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Only a program in a folder named bin counts as installed: /usr/bin/x leads to /usr/share/mv2.
  if (error || program.parent_path().filename() != "bin") {
    return false;
  }
  std::filesystem::path path = program.parent_path().parent_path() / "share" / "mv2" / std::string(name);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  contents = std::move(text).str();
  // An empty file sets the fail bit on text, not on file, so it still counts as read.
  return file.good() || file.eof();
}

std::uint64_t open_file_limit() {
  struct rlimit limit {};
  // A failed query is reported like an unlimited one.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return UINT64_MAX;
  }
  return limit.rlim_cur;
}

}  // namespace platform
