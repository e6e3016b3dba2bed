// Start-up hooks and global-key actions of the help, diagnostics and screen dump services.
#include "winlib/library_services.h"

#include "winlib/general_services.h"
#include "winlib/global_keys.h"
#include "winlib/help.h"
#include "winlib/keyboard.h"
#include "winlib/keyboard_session.h"
#include "winlib/memory_windows.h"
#include "winlib/screen.h"

namespace winlib {

void help_key_action() {
  help_key();
}

void heap_dump_key_action() {
  heap_dump();
}

// The result of screen_dump is dropped, so a failed dump is not reported from here.
void screen_dump_key_action() {
  (void)screen_dump();
}

void library_services_install() {
  scr_set_start_hooks(ScreenStartHooks{kbd_start, error_window_prebuild});
  register_service_keys();
}

// Kept apart from the start hooks so that it can be repeated after keyboard_reset, as the tests do
// with hooks of their own.
void register_service_keys() {
  (void)set_global_key_action(platform::KC_F1, help_key_action);
  (void)set_global_key_action(KC_SHIFT_F9, heap_dump_key_action);
  (void)set_global_key_action(KC_ALT_F10, screen_dump_key_action);
}

}  // namespace winlib
