// The terminal's control strings, read from terminfo, with a built-in ANSI set as fallback.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct TerminalCaps {
  std::string cup;    // move the cursor (row, column), a parameterised string
  std::string clear;  // clear the screen and home the cursor
  std::string sgr0;   // normal attributes
  std::string setaf;  // foreground colour (parameterised)
  std::string setab;  // background colour (parameterised)
  std::string bold;
  std::string rev;
  std::string civis;  // hide the cursor
  std::string cnorm;  // show the cursor
  std::string smcup;  // enter the alternate screen
  std::string rmcup;  // leave it
  std::string bel;
  std::string ss;  // cursor style (parameterised; empty when the terminal has none)
  std::string se;  // default cursor style
  int colours = 8;
  bool xenl = true;  // the last column can be written without scrolling

  // Reads terminfo for `term` (null: $TERM). Fails when the terminal is unknown.
  [[nodiscard]] static std::optional<TerminalCaps> load(const char* term);
  // An xterm-like set with 16 colours, used when terminfo has no entry.
  [[nodiscard]] static TerminalCaps ansi();

  [[nodiscard]] std::string move(int row, int column) const;
  [[nodiscard]] std::string foreground(int colour) const;
  [[nodiscard]] std::string background(int colour) const;
  [[nodiscard]] std::string cursor_style(int style) const;
};

}  // namespace platform
