// What a child program writes, drawn into the current window: its bytes are decoded as UTF-8 (a
// character cut between two reads is completed by the next one), escape sequences are dropped, and the rest
// acts as win_putc would (line feed, carriage return, backspace, tab, wrapping and scrolling at the window's
// edges). The text goes into a copy of the window's interior whose rows scroll without moving cells, and the
// window is shown in batches, at most about sixty times a second and once more when the output pauses or the
// run ends.
#pragma once

#include <cstddef>

namespace winlib {

// Starts a run: the current window becomes the target, with its text cursor and its cells.
void capture_view_begin();
// Takes bytes of the child's output (called on the capture thread).
void capture_view_write(const char* data, std::size_t size);
// Shows what was written and not yet shown (called when the output goes quiet).
void capture_view_flush();
// The output has paused: the first bytes of a character whose rest never came show as characters of
// their own. Until then they wait for the rest, across any number of chunks.
void capture_view_pause();
// Ends the run: shows the rest and leaves the window's text cursor after the last character.
void capture_view_end();

// The capture sinks of the platform's capture thread, as the keyboard session installs them.
void capture_sink(const char* data, std::size_t size);
void capture_quiet();
void capture_pause();

}  // namespace winlib
