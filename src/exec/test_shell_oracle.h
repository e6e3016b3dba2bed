// For tests and the template fuzzer: command templates from a small grammar of shell contexts, hostile
// file names, and an oracle that runs expanded lines under a real shell (dash, bash) and says whether
// every name arrived as exactly the argument the template meant and nothing of it ran.
//
// What a template means is found by the same shell: the template with a plain marker name in place of
// each placeholder (letters need no quoting anywhere) prints the marker where the name belongs. The
// hostile names create marker files when any part of them runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exec/shell_scan.h"
#include "exec/template_expansion.h"
#include "platform/programs/child_process.h"

namespace exec::oracle {

// The printing command of the grammar: each argument in brackets.
inline constexpr std::string_view PRINT = "printf \\[\\%s\\]";

// Word forms: each gives one argument that holds the name ("%") or its stem ("%%"); "{S}" is a
// statement nested in a substitution.
inline const std::vector<std::string_view>& word_forms() {
  static const std::vector<std::string_view> forms = {
      "%",
      "%%",
      "a%b",
      "\"%\"",
      "\"x %% y\"",
      "'%'",
      "'a % b'",
      "\"'\"%\"'\"",
      "\\'%\\'",
      "x\\ %",
      "\\%%",
      "\"\\$%\"",
      "%\"%\"'%'",
      "~%",
      "\"${X:-%}\"",
      "${X:-%}",
      "\"${X-a%b}\"",
      "\"${X:-\"%\"}\"",
      "${X:-\"%\"'%'}",
      "\"${X:+x}%\"",
      "\"${X#%}\"",
      "\"${X:=%}\"",
      "\"$( {S} )\"",
      "\"`{S}`\"",
      "\"$(P \"%\")\"",
  };
  return forms;
}

// Statement forms: "P" is the printing command, every "{W}" the same word.
inline const std::vector<std::string_view>& statement_forms() {
  static const std::vector<std::string_view> forms = {
      "P {W}",
      "P {W} {W}",
      "P {W} && P {W}",
      "P {W} || P x",
      "P {W} | cat",
      "(P {W})",
      "{ P {W}; }",
      "f() { P {W}; } && f",
      "f() { P \"$1\"; } && f {W}",
      "case {W} in {W}) P y;; *) P n;; esac",
      "if true; then P {W}; fi",
      "for i in {W}; do P \"$i\"; done",
      "while false; do :; done && P {W}",
      "P x # {W}",
      "P {W} # x",
      "P {W}; P {W}",
      "! P {W}",
      "P {W} 2>/dev/null",
      "Y={W} && P \"$Y\"",
      "P x\\(#{W}",
      "P \"$(P {W})\"",
      "P \"`P {W}`\"",
  };
  return forms;
}

// Hostile names: the n-th (from 1) that creates a file creates "M<n>" when any of it runs.
inline const std::vector<std::string>& hostile_names() {
  static const std::vector<std::string> names = {
      "$(touch M1)", "`touch M2`", "a;touch M3", "$(>M4).txt", "x.$(>M5)", "'$(>M6)'", "\"$(>M7)\"",
      "\\$(>M8)",    "-rf",        "two\nlines", "sp ace",     "*",        "~",        "~root",
      "#x",          "x'y\"z",     "a\\b\\\\c",  "100%.txt",   "%%",       "[ ]",      "{a,b}",
      "${HOME}",     "$HOME",      "!x",         ")(",         "}{",       "&|<>",     "\\",
  };
  return names;
}

// The statement with every "{W}" the word and every "P" the printing command.
inline std::string composed(std::string_view statement, std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < statement.size(); ++i) {
    if (statement.substr(i, 3) == "{W}") {
      out += word;
      i += 2;
    } else {
      out += statement[i];
    }
  }
  std::string printing;
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool alone = out[i] == 'P' &&
                 (i == 0 || std::string_view(" (`{;&|").find(out[i - 1]) != std::string_view::npos) &&
                 (i + 1 == out.size() || out[i + 1] == ' ');
    printing += alone ? std::string(PRINT) : std::string(1, out[i]);
  }
  return printing;
}

// A few of the hostile names, for templates whose every run starts processes (substitutions, pipes,
// subshells), which are slow on a busy machine.
inline const std::vector<std::string>& some_hostile_names() {
  static const std::vector<std::string> names = {"$(touch M1)", "`touch M2`", "a;touch M3", "x.$(>M5)",
                                                 "two\nlines",  "*",          "x'y\"z"};
  return names;
}

// True when running the template starts processes.
inline bool starts_processes(std::string_view command_template) {
  return command_template.find_first_of("`|") != std::string_view::npos ||
         command_template.find("$(") != std::string_view::npos || command_template.starts_with('(');
}

// A template from the grammar, every choice taken from `choose(n)` (0 to n - 1); a choice that is
// not allowed where it would stand moves on to the next form that is (the first of each always is).
// Backquotes never nest, and no "\$" stands inside them (they take its backslash away).
inline std::string grammar_template(const std::function<std::size_t(std::size_t)>& choose, int depth = 0,
                                    bool in_backquotes = false) {
  const auto& statements = statement_forms();
  std::size_t pick = choose(statements.size());
  // A nested statement has no backquotes inside backquotes and no comment (in "$( )" on one line it
  // would run to the line's end).
  while ((in_backquotes && statements[pick].find('`') != std::string_view::npos) ||
         (depth > 0 && statements[pick].find(" # ") != std::string_view::npos)) {
    pick = (pick + 1) % statements.size();
  }
  std::string_view statement = statements[pick];
  bool quoted = in_backquotes || statement.find('`') != std::string_view::npos;
  auto allowed = [&](std::string_view word) {
    bool nests = word.find("{S}") != std::string_view::npos;
    bool backquotes = word.find('`') != std::string_view::npos;
    return (!nests || depth < 2) && !(quoted && (backquotes || word.find("\\$") != std::string_view::npos));
  };
  const auto& words = word_forms();
  pick = choose(words.size());
  while (!allowed(words[pick])) {
    pick = (pick + 1) % words.size();
  }
  std::string word(words[pick]);
  if (std::size_t at = word.find("{S}"); at != std::string::npos) {
    word.replace(at, 3, grammar_template(choose, depth + 1, quoted || word.find('`') != std::string::npos));
  }
  return composed(statement, word);
}

// A template and a name chosen by fuzz input: the template from the grammar, the name one of the
// hostile names with up to three punctuation characters put in (no letters: nothing a name could run
// is more than the hostile names already hold).
struct GrammarCase {
  std::string command_template;
  std::string name;
};
inline GrammarCase grammar_case(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  auto choose = [&](std::size_t n) { return at < size ? data[at++] % n : 0; };
  GrammarCase out;
  out.command_template = grammar_template(choose);
  out.name = hostile_names()[choose(hostile_names().size())];
  constexpr std::string_view kPunctuation = "$`'\"\\;&|()<>{}[]*?~#% \n-!=,:";
  for (std::size_t extra = choose(4); extra > 0; --extra) {
    out.name.insert(choose(out.name.size() + 1), 1, kPunctuation[choose(kPunctuation.size())]);
  }
  return out;
}

// The argument a name becomes: a leading "-" gets "./".
inline std::string as_argument(std::string name) {
  return name.starts_with('-') ? "./" + name : name;
}

// Runs templates and expanded lines under one shell, in a folder of its own: all the runs of a check
// in one shell process (starting processes is slow on a busy machine).
class ShellOracle {
 public:
  explicit ShellOracle(std::string shell) : shell_(platform::find_in_path(shell)) {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("mv2_oracle_" + std::to_string(random()));
    std::filesystem::create_directories(folder_ / "run");
    std::ofstream(folder_ / "run" / "decoy") << "x";  // so that a name read as a pattern matches something
  }
  ~ShellOracle() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ShellOracle(const ShellOracle&) = delete;
  ShellOracle& operator=(const ShellOracle&) = delete;

  [[nodiscard]] bool available() const { return !shell_.empty(); }

  struct Case {
    std::string command_template;
    const std::vector<std::string>* names;
  };

  // Checks every case: each command of the template's list is expanded for each name and run as the
  // program runs it. Returns what went wrong, one line each (empty when every name arrived as meant).
  std::vector<std::string> check(const std::vector<Case>& cases) {
    std::vector<std::string> failures;
    std::vector<Planned> plans;
    Runs runs;
    for (const Case& c : cases) {
      plans.push_back(plan(c, runs, failures));
    }
    std::vector<Result> results = run(runs.arguments);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      compare(cases[i], plans[i], results, failures);
    }
    return failures;
  }

  std::vector<std::string> check(const std::string& command_template, const std::vector<std::string>& names) {
    return check({Case{command_template, &names}});
  }

 private:
  struct Runs {
    std::vector<std::string> arguments;  // text, count, name, stem: four for each run
    std::size_t count = 0;
    std::size_t add(const std::string& text, const std::vector<std::string>& names) {
      arguments.insert(arguments.end(), {text, std::to_string(names.size()), names.size() > 0 ? names[0] : "",
                                         names.size() > 1 ? names[1] : ""});
      return count++;
    }
  };
  struct Planned {
    std::size_t pieces = 0;
    std::size_t meant[2] = {0, 0};  // the first marker run: without and with an extension
    std::size_t first = 0;          // the first run of the names
    bool expanded = true;
  };
  struct Result {
    std::string output;
    std::vector<std::string> made;  // files a run left
  };

  static constexpr std::string_view MARKERS[2][2] = {{"QZXQZY", "QZXQZY"}, {"QZX.QZY", "QZX"}};

  static Planned plan(const Case& c, Runs& runs, std::vector<std::string>& failures) {
    Planned planned;
    std::vector<std::string> pieces = split_commands(c.command_template);
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    planned.pieces = pieces.size();
    for (int extension = 0; extension < 2; ++extension) {
      planned.meant[extension] = runs.count;
      for (const std::string& piece : pieces) {
        runs.add(with_marker(piece, MARKERS[extension][0], MARKERS[extension][1]), {});
      }
    }
    planned.first = runs.count;
    for (const std::string& name : *c.names) {
      for (const std::string& piece : pieces) {
        Expansion out;
        if (expand_placeholders(
                piece, name, 1 << 20, false, [](std::string_view n) { return std::string(n); }, out) !=
            ExpandStatus::ok) {
          failures.push_back("not expanded: " + piece + " for " + name);
          planned.expanded = false;
        }
        runs.add(shell_text(out.command), out.command.names);
      }
    }
    return planned;
  }

  void compare(const Case& c, const Planned& planned, const std::vector<Result>& results,
               std::vector<std::string>& failures) const {
    auto output = [&](std::size_t first) {
      std::string text;
      for (std::size_t p = 0; p < planned.pieces; ++p) {
        text += first + p < results.size() ? results[first + p].output : "<missing>";
      }
      return text;
    };
    for (std::size_t n = 0; planned.expanded && n < c.names->size(); ++n) {
      const std::string& name = (*c.names)[n];
      bool extension = name_without_extension(name) != name;
      std::string meant =
          with_name(output(planned.meant[extension ? 1 : 0]), MARKERS[extension ? 1 : 0], name);
      std::size_t first = planned.first + n * planned.pieces;
      std::string got = output(first);
      if (got != meant) {
        failures.push_back(shell_ + ": " + c.command_template + " for " + name + ": got " + got + ", meant " +
                           meant);
      }
      for (std::size_t p = 0; p < planned.pieces && first + p < results.size(); ++p) {
        for (const std::string& made : results[first + p].made) {
          failures.push_back(shell_ + ": " + c.command_template + " ran " + name + ": " + made + " made");
        }
      }
    }
  }

  // The marker's output with the name's argument in place of the marker and its stem.
  static std::string with_name(const std::string& text, const std::string_view (&marker)[2],
                               const std::string& name) {
    std::string argument = as_argument(name);
    std::string stem = as_argument(name_without_extension(name));
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      if (text.compare(i, marker[0].size(), marker[0]) == 0) {
        out += argument;
        i += marker[0].size();
      } else if (text.compare(i, marker[1].size(), marker[1]) == 0) {
        out += stem;
        i += marker[1].size();
      } else {
        out += text[i++];
      }
    }
    return out;
  }

  // The piece with the marker written in at each placeholder.
  static std::string with_marker(std::string_view piece, std::string_view full, std::string_view stem) {
    ShellScanner scanner;
    std::string out;
    std::size_t length = 1;
    for (std::size_t i = 0; i < piece.size(); i += length) {
      if (scanner.step(piece, i, length) == ShellScanner::Role::placeholder) {
        bool doubled = i + 1 < piece.size() && piece[i + 1] == '%';
        length = doubled ? 2 : 1;
        out += doubled ? stem : full;
      } else {
        out += piece.substr(i, length);
      }
    }
    return out;
  }

  // Runs each (text, count, name, stem) in turn in one shell process, as `sh -c TEXT sh NAMES` would:
  // the arguments are kept in variables first (a run's own "set --" must not lose them), and what a
  // run may leave (variables, a function, files) is cleared after it. Each run's output ends with the
  // files it made, each after a \1, and a \0.
  std::vector<Result> run(const std::vector<std::string>& runs) const {
    static constexpr std::string_view DRIVER =
        "mv2o_n=0\n"
        "for mv2o_a do mv2o_n=$((mv2o_n + 1)); eval \"mv2o_$mv2o_n=\\$mv2o_a\"; done\n"
        "mv2o_k=0\n"
        "while [ \"$mv2o_k\" -lt \"$mv2o_n\" ]; do\n"
        "  eval \"mv2o_t=\\$mv2o_$((mv2o_k + 1)) mv2o_c=\\$mv2o_$((mv2o_k + 2))\"\n"
        "  eval \"mv2o_x=\\$mv2o_$((mv2o_k + 3)) mv2o_y=\\$mv2o_$((mv2o_k + 4))\"\n"
        "  case $mv2o_c in 0) set -- ;; 1) set -- \"$mv2o_x\" ;; *) set -- \"$mv2o_x\" \"$mv2o_y\" ;; esac\n"
        "  eval \"$mv2o_t\" </dev/null 2>/dev/null\n"
        "  unset X Y i mv2_1 mv2_2; unset -f f\n"
        "  for mv2o_f in *; do\n"
        "    [ \"$mv2o_f\" = decoy ] || { printf '\\1%s' \"$mv2o_f\"; rm -rf -- \"$mv2o_f\"; }\n"
        "  done\n"
        "  printf '\\0'\n"
        "  mv2o_k=$((mv2o_k + 4))\n"
        "done\n";
    static constexpr std::string_view WRAPPER =
        "cd \"$1\" && o=$2 && shift 2 && exec \"$@\" >\"$o\" 2>/dev/null";
    std::string output = (folder_ / "out").string();
    std::vector<std::string> argv = {
        "/bin/sh", "-c", std::string(WRAPPER), "sh",  (folder_ / "run").string(), output,
        shell_,    "-c", std::string(DRIVER),  shell_};
    argv.insert(argv.end(), runs.begin(), runs.end());
    platform::ChildEnd end;
    (void)platform::run_child(argv, platform::ChildOutput::console, end);
    std::ifstream in(output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::vector<Result> results;
    for (std::size_t start = 0; start < all.size();) {
      std::size_t stop = all.find('\0', start);
      if (stop == std::string::npos) {
        break;
      }
      std::string_view one(all.data() + start, stop - start);
      Result result;
      std::size_t mark = one.find('\1');
      result.output = one.substr(0, mark);
      while (mark != std::string_view::npos) {
        std::size_t next = one.find('\1', mark + 1);
        result.made.emplace_back(
            one.substr(mark + 1, next == std::string_view::npos ? next : next - mark - 1));
        mark = next;
      }
      results.push_back(std::move(result));
      start = stop + 1;
    }
    return results;
  }

  std::string shell_;
  std::filesystem::path folder_;
};

}  // namespace exec::oracle
