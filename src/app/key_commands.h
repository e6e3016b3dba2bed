// The main window's key tables: each key with the command it runs and the help topic set first.
#pragma once

#include <span>

#include "app/run_state.h"
#include "winlib/help.h"

namespace app {

using Command = void (*)(RunState& run, platform::KeyCode key);

inline constexpr int NO_TOPIC = -1;  // the command keeps the pass's help topic

struct KeyCommand {
  platform::KeyCode key;
  Command command;
  int topic;  // help topic set before the command runs, or NO_TOPIC
};

// Runs the command that `table` gives `key`; false when the table has none.
inline bool run_key_command(std::span<const KeyCommand> table, RunState& run, platform::KeyCode key) {
  for (const KeyCommand& entry : table) {
    if (entry.key == key) {
      if (entry.topic != NO_TOPIC) {
        winlib::help_topic_set(entry.topic);
      }
      entry.command(run, key);
      return true;
    }
  }
  return false;
}

}  // namespace app
