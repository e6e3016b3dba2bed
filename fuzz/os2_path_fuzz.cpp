// Fuzzes OS/2 path normalisation and search patterns: the result of any input is either refused or a
// full path "X:\..." without empty, "." or ".." components, within the length limit, and stable when
// normalised again; host names and their OS/2 spellings go back and forth.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/os2_path.h"
#include "platform/files/search_pattern.h"

namespace {

std::string dir_of(char drive) {
  return drive == 'D' ? "\\a\\..\\b\\\\c" : "\\";
}

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void check_full_path(const std::string& out) {
  check(out.size() >= 3 && out[0] >= 'A' && out[0] <= 'Z' && out[1] == ':' && out[2] == '\\');
  check(platform::text_chars(out) <= platform::MAX_PATH_CHARS);
  check(out.size() == 3 || out.back() != '\\');
  std::string_view rest = std::string_view(out).substr(3);
  while (!rest.empty()) {
    std::string_view part = rest.substr(0, rest.find('\\'));
    check(!part.empty() && part != "." && part != ".." && part.find('/') == std::string_view::npos);
    rest.remove_prefix(std::min(rest.size(), part.size() + 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string out;
  if (platform::make_full_path(input, 'C', dir_of, out) == platform::NO_ERROR) {
    check_full_path(out);
    std::string again;
    check(platform::make_full_path(out, 'Q', dir_of, again) == platform::NO_ERROR && again == out);
  } else {
    check(out.empty());
  }
  std::string host = platform::lexical_host_path(input, "/home/ann");
  check(!host.empty() && host.front() == '/');
  check(platform::lexical_host_path(host, "/x") == host);
  // A host name (no "/", no zero) has an OS/2 spelling without "\" that gives it back; reading any
  // text as an OS/2 name never makes a "/" or a zero.
  if (input.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos) {
    std::string os2 = platform::os2_name_of_host(input);
    check(os2.find('\\') == std::string::npos && platform::host_name_of_os2(os2) == input);
  }
  std::string back = platform::host_name_of_os2(input);
  check(std::count(back.begin(), back.end(), '/') == std::count(input.begin(), input.end(), '/') &&
        std::count(back.begin(), back.end(), '\0') == std::count(input.begin(), input.end(), '\0'));
  std::size_t cut = input.find('\n');
  if (cut != std::string_view::npos) {
    std::string_view pattern = input.substr(0, cut);
    std::string_view name = input.substr(cut + 1);
    bool keep = platform::SearchPattern(pattern, platform::SearchPattern::Case::keep).matches(name);
    bool fold = platform::SearchPattern(pattern, platform::SearchPattern::Case::fold).matches(name);
    check(!keep || fold);  // folding case can only add matches
  }
  return 0;
}
