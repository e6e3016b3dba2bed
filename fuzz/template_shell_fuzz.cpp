// Fuzzes command templates against real shells: the input chooses a template from the grammar of shell
// contexts and a hostile name (exec/test_shell_oracle.h), and the template, expanded for the name, runs
// under dash (first byte even) or bash (odd). The name must arrive as the template means it, and
// nothing of it may run. Only grammar templates run, never raw bytes. The replay in the test run starts
// no shells (a shell for each input is too slow there; the exec tests run grammar templates in shells
// in one batch): it checks that every command of the template expands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exec/template_expansion.h"
#include "exec/test_shell_oracle.h"

namespace {

#ifdef MV2_FUZZ_REPLAY
constexpr bool kRealShells = false;
#else
constexpr bool kRealShells = true;
#endif

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  exec::oracle::GrammarCase grammar = exec::oracle::grammar_case(data + 1, size - 1);
  if (!kRealShells) {
    for (const std::string& piece : exec::split_commands(grammar.command_template)) {
      exec::Expansion out;
      check(exec::expand_placeholders(
                piece, grammar.name, 1 << 20, false, [](std::string_view name) { return std::string(name); },
                out) == exec::ExpandStatus::ok);
    }
    return 0;
  }
  static exec::oracle::ShellOracle dash("dash");
  static exec::oracle::ShellOracle bash("bash");
  exec::oracle::ShellOracle& oracle = data[0] % 2 == 0 ? dash : bash;
  if (!oracle.available()) {
    return 0;
  }
  std::vector<std::string> failures = oracle.check(grammar.command_template, {grammar.name});
  for (const std::string& failure : failures) {
    std::fprintf(stderr, "%s\n", failure.c_str());
  }
  check(failures.empty());
  return 0;
}
