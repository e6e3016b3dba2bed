// Help screens: F1 shows the page of the current window's help topic from the help file beside the
// setup file; topics are set by menus and commands while they run.
#pragma once

#include <string>
#include <string_view>

namespace winlib {

extern bool help_showing;  // a help window is open; a further request does nothing

// The help file for a setup file: the text after the last "." of its name replaced by "hlp" (".hlp"
// appended when the name has no dot).
[[nodiscard]] std::string help_file_for(std::string_view setup_path);

// Sets the help file that help_show reads (an OS/2 path); empty means none.
void help_set_file(std::string_view path);
[[nodiscard]] const std::string& help_file();

// Shows the help page of `topic` in the large list window, page by page, until a key after the last
// page (Esc on a page prompt ends at once). A missing file or topic gives the empty window.
void help_show(int topic);

// The F1 key: help on the current window's topic; while help is shown only a beep.
void help_key();

// Remembers the current window's help topic and sets it to `topic`; help_topic_restore puts it back.
void help_topic_set(int topic);
void help_topic_restore();

// Writes the built-in help text as the help file of `setup_path` when that file does not exist.
// 0 when the file is there afterwards, 1 when it could not be written.
int help_install(std::string_view setup_path);

// The built-in help text (data/mv2.hlp, embedded at build time).
extern const unsigned char help_file_text[];
extern const std::size_t help_file_text_size;

}  // namespace winlib
