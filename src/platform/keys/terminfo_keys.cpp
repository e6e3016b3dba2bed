// Reading key strings from terminfo.
#include "platform/keys/terminfo_keys.h"

#include <curses.h>

#include <string>

namespace platform {
namespace {

// Builds the decoder's list of key strings by asking curses for capabilities by name. Two tables
// drive it: one pairs a full name with a key and its modifiers, the other gives base names that
// are combined with each modifier suffix. Both go through one helper that leaves out what the
// terminal does not define, so the result may be short or empty. The terminfo entry must be loaded
// before the lookup.
struct Capability {
  const char* name;
  KeyCode key;
  Modifiers modifiers;
};

// The sums rely on the codes from KC_F1 to F10 being consecutive.
constexpr Capability kCapabilities[] = {
    {"kf1", KC_F1, MOD_NONE},      {"kf2", KC_F1 + 1, MOD_NONE}, {"kf3", KC_F1 + 2, MOD_NONE},
    {"kf4", KC_F1 + 3, MOD_NONE},  {"kf5", KC_F1 + 4, MOD_NONE}, {"kf6", KC_F1 + 5, MOD_NONE},
    {"kf7", KC_F1 + 6, MOD_NONE},  {"kf8", KC_F1 + 7, MOD_NONE}, {"kf9", KC_F1 + 8, MOD_NONE},
    {"kf10", KC_F1 + 9, MOD_NONE}, {"kf11", KC_F11, MOD_NONE},   {"kf12", KC_F12, MOD_NONE},
    {"kcuu1", KC_UP, MOD_NONE},    {"kcud1", KC_DOWN, MOD_NONE}, {"kcub1", KC_LEFT, MOD_NONE},
    {"kcuf1", KC_RIGHT, MOD_NONE}, {"khome", KC_HOME, MOD_NONE}, {"kend", KC_END, MOD_NONE},
    {"kich1", KC_INS, MOD_NONE},   {"kdch1", KC_DEL, MOD_NONE},  {"kpp", KC_PGUP, MOD_NONE},
    {"knp", KC_PGDN, MOD_NONE},    {"kcbt", KC_TAB, MOD_SHIFT},  {"kLFT", KC_LEFT, MOD_SHIFT},
    {"kRIT", KC_RIGHT, MOD_SHIFT}, {"kHOM", KC_HOME, MOD_SHIFT}, {"kEND", KC_END, MOD_SHIFT},
    {"kIC", KC_INS, MOD_SHIFT},    {"kDC", KC_DEL, MOD_SHIFT},   {"kPRV", KC_PGUP, MOD_SHIFT},
    {"kNXT", KC_PGDN, MOD_SHIFT},
};

// Cursor-block names of the extended capabilities; a suffix gives the modifiers ("kLFT5" is Ctrl-Left).
struct ExtendedName {
  const char* name;
  KeyCode key;
};

constexpr ExtendedName kExtendedNames[] = {
    {"kUP", KC_UP},   {"kDN", KC_DOWN},  {"kLFT", KC_LEFT}, {"kRIT", KC_RIGHT}, {"kHOM", KC_HOME},
    {"kEND", KC_END}, {"kPRV", KC_PGUP}, {"kNXT", KC_PGDN}, {"kIC", KC_INS},    {"kDC", KC_DEL},
};

// Suffix digit = 1 + modifier bits, as in the xterm parameter.
constexpr char kSuffixes[] = {'3', '4', '5', '6', '7'};

void add(std::vector<KeyString>& out, const std::string& name, KeyCode key, Modifiers modifiers) {
  const char* value = tigetstr(name.c_str());
  // tigetstr gives null for a capability that is absent and -1 for a name that is not a string
  // capability; neither may be read as text. An empty string could match no key press.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || value[0] == '\0') {
    return;
  }
  out.push_back({value, key, modifiers});
}

}  // namespace

std::vector<KeyString> terminfo_key_strings() {
  std::vector<KeyString> out;
  for (const Capability& capability : kCapabilities) {
    add(out, capability.name, capability.key, capability.modifiers);
  }
  for (const ExtendedName& extended : kExtendedNames) {
    for (char suffix : kSuffixes) {
      // The digit less '1' is the modifier set: '3' gives 2 (Alt), '5' gives 4 (Ctrl), '7' gives 6
      // (both). This holds only while the MOD_ values match xterm's bits.
      add(out, std::string(extended.name) + suffix, extended.key, Modifiers(suffix - '1'));
    }
  }
  return out;
}

}  // namespace platform
