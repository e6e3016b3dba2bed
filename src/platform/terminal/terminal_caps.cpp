// Terminfo look-ups. term.h defines many lower-case macros, so it is included last and only here.
#include "platform/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

namespace platform {
namespace {

// tigetstr gives null for a capability the terminal lacks and -1 for a name that is not a string
// capability; both become an empty string, which callers treat as "not available".
std::string string_cap(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
    return {};
  }
  return value;
}

// The result is copied at once because tiparm reuses its buffer on the next call. An empty pattern
// gives an empty string, so an unsupported colour or cursor style sends nothing.
std::string format(const std::string& pattern, int a) {
  if (pattern.empty()) {
    return {};
  }
  const char* text = tiparm(pattern.c_str(), a);
  return text == nullptr ? std::string{} : std::string{text};
}

}  // namespace

std::optional<TerminalCaps> TerminalCaps::load(const char* term) {
  int error = 0;
  TERMINAL* saved = cur_term;
  // Passing `error` makes setupterm return on failure; with a null pointer it would print a
  // message and end the program.
  if (setupterm(term, -1, &error) != OK) {
    set_curterm(saved);
    return std::nullopt;
  }
  TerminalCaps caps;
  caps.cup = string_cap("cup");
  caps.clear = string_cap("clear");
  caps.sgr0 = string_cap("sgr0");
  caps.setaf = string_cap("setaf");
  caps.setab = string_cap("setab");
  caps.bold = string_cap("bold");
  caps.rev = string_cap("rev");
  caps.civis = string_cap("civis");
  caps.cnorm = string_cap("cnorm");
  caps.smcup = string_cap("smcup");
  caps.rmcup = string_cap("rmcup");
  caps.bel = string_cap("bel");
  caps.ss = string_cap("Ss");
  caps.se = string_cap("Se");
  // Terminfo answers with a negative number when the terminal lists no colours, so this field can
  // be below zero.
  caps.colours = tigetnum("colors");
  caps.xenl = tigetflag("xenl") > 0;
  // Output depends on placing the cursor, so an entry without `cup` fails just like an unknown
  // terminal.
  if (caps.cup.empty()) {
    return std::nullopt;
  }
  if (caps.clear.empty()) {
    caps.clear = caps.move(0, 0);
  }
  return caps;
}

TerminalCaps TerminalCaps::ansi() {
  TerminalCaps caps;
  // %i adds one to both parameters, so move(5, 10) gives "\x1b[6;11H".
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.clear = "\x1b[H\x1b[2J";
  caps.sgr0 = "\x1b[m";
  // Colours 0 to 7 use 30 to 37 and 8 to 15 use 90 to 97: 4 gives 34, 11 gives 93. The background
  // string does the same with 40 and 100.
  caps.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  caps.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  caps.bold = "\x1b[1m";
  caps.rev = "\x1b[7m";
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?25h";
  caps.smcup = "\x1b[?1049h";
  caps.rmcup = "\x1b[?1049l";
  caps.bel = "\a";
  caps.ss = "\x1b[%p1%d q";
  caps.se = "\x1b[0 q";
  caps.colours = 16;
  return caps;
}

// Row and column count from zero, row first.
std::string TerminalCaps::move(int row, int column) const {
  const char* text = tiparm(cup.c_str(), row, column);
  return text == nullptr ? std::string{} : std::string{text};
}

std::string TerminalCaps::foreground(int colour) const {
  return format(setaf, colour);
}
std::string TerminalCaps::background(int colour) const {
  return format(setab, colour);
}
std::string TerminalCaps::cursor_style(int style) const {
  return format(ss, style);
}

}  // namespace platform
