// Connects the services of this folder to the library start-up and to getkey's global keys.
#pragma once

namespace winlib {

// Call once before scr_init: the start-up then starts the keyboard and builds the hidden error window
// (which becomes the allocation failure report), and F1 (help), Shift-F9 (heap dump) and Alt-F10
// (screen dump) are registered with getkey.
void library_services_install();

// Only the registration of the three global keys (getkey's keyboard_reset clears it).
void register_service_keys();

// The global-key actions themselves.
void help_key_action();
void heap_dump_key_action();
void screen_dump_key_action();

}  // namespace winlib
