// The flag that says an external program runs in the foreground; the status thread keeps off the
// screen while it is set.
#pragma once

#include <atomic>

namespace exec {

// Set by the command runner for the time a child program runs; read by the status thread.
inline std::atomic<bool> command_running{false};

}  // namespace exec
