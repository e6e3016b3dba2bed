// The colour scheme: the Color menu with one entry per colour slot, the colour chooser, and the
// default colours of a display type.
#pragma once

#include <array>
#include <cstdint>

#include "platform/keys/key_codes.h"

namespace setup {

// The chooser's names of the sixteen text colours, by nibble value, as the program spells them.
inline constexpr std::array<const char*, 16> COLOUR_NAMES = {
    "Black",     "Blue",           "Green",     "Cyan",       "Red",         "Margenta",
    "Brown",     "Light grey",     "Dark grey", "Ligth blue", "Light green", "Light cyan",
    "Light red", "Light margenta", "Yellow",    "White"};

// The chooser's hint: background on Left and Right, foreground on the two arrows Up and Down.
inline constexpr const char* CHOOSER_HINT = "BG Cursor <>, FG ";
inline constexpr int COLOUR_TOPIC = 200;

// One key of the chooser: Up and Down step the foreground, Left and Right the background, each
// wrapping round from 0 to 15 and back; other keys change nothing.
[[nodiscard]] std::uint8_t colour_step(std::uint8_t colour, platform::KeyCode key);

// Lets the user pick the colour of one slot in the chooser: Enter stores it (a foreground equal to
// its background only for the Background slot; else Enter beeps), Esc leaves it. Returns 0.
int colour_choose(int slot);

// Counts the changes of the live colour table made by the chooser and Default-Colors, so that the
// screen can be drawn again in the new colours at once.
[[nodiscard]] std::uint32_t colour_changes();

// Fills the live colour table and its spare byte with the defaults of a display type
// (winlib::DISPLAY_COLOUR or winlib::DISPLAY_MONOCHROME).
void colours_default(int display_type);

// The Color menu. A colour stored (or Default-Colors) closes the menus, so the screen shows the new
// colours at once; Esc in the chooser keeps the Color menu open. Returns the menu engine's close code
// when a colour was changed, else 0 (the Setup menu then stays open).
int colour_menu();

}  // namespace setup
