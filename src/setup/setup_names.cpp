// The setup file's full path and the names derived from it.
#include "setup/setup_names.h"

namespace setup {
namespace {

std::string full_setup_path;

}  // namespace

const std::string& setup_file_path() {
  return full_setup_path;
}

void set_setup_file_path(std::string_view path) {
  // Copies the text, so the caller's string need not outlive the call.
  full_setup_path = path;
}

std::string with_extension(std::string_view path, std::string_view extension) {
  std::size_t slash = path.find_last_of('\\');
  std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.find_last_of('.');
  std::string result(path);
  // A dot before the file name belongs to a folder: in "C:\a.b\mv2" the dot is at 4 and the name
  // starts at 7, so "DAT" gives "C:\a.b\mv2.DAT".
  if (dot == std::string_view::npos || dot < start) {
    result += '.';
  } else {
    // Keeps the dot itself: "C:\mv2.SET" is cut to "C:\mv2."
    result.resize(dot + 1);
  }
  result += extension;
  return result;
}

std::string preferences_file() {
  return full_setup_path.empty() ? std::string() : with_extension(full_setup_path, "pre");
}

std::string user_menu_file() {
  return full_setup_path.empty() ? std::string() : with_extension(full_setup_path, "DAT");
}

}  // namespace setup
