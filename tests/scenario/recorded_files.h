// Scenario helpers for files the program wrote: a whole host file, and the calls logged by a
// recording program that stands in for an editor, viewer or command.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scenario {

// A shell script that appends its arguments to the file named by $REC_OUT: each argument ends with a
// zero byte, each call with a byte 1.
inline constexpr const char* RECORDER_SCRIPT =
    "#!/bin/sh\n{ printf '%s\\0' \"$@\"; printf '\\1'; } >> \"$REC_OUT\"\n";

// The bytes of a host file (empty when it cannot be read).
inline std::string read_host_file(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The argument lists of every call in a recorder's log, oldest first.
inline std::vector<std::vector<std::string>> recorded_calls(const std::string& log) {
  std::vector<std::vector<std::string>> result;
  std::vector<std::string> current;
  std::string argument;
  for (char c : read_host_file(log)) {
    if (c == '\0') {
      current.push_back(argument);
      argument.clear();
    } else if (c == '\1') {
      result.push_back(current);
      current.clear();
    } else {
      argument += c;
    }
  }
  return result;
}

}  // namespace scenario
