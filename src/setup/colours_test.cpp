// Tests of the colour chooser's steps and the default colours.
#include "setup/colours.h"

#include <gtest/gtest.h>

#include "setup/setup_file.h"
#include "winlib/screen.h"

namespace setup {
namespace {

using namespace platform;

TEST(Colours, ChooserStepsWrapRound) {
  const struct {
    std::uint8_t colour;
    KeyCode key;
    std::uint8_t expected;
  } cases[] = {
      {0x10, KC_UP, 0x1F},                                                    // Up from Black gives White
      {0x1F, KC_DOWN, 0x10},                                                  // Down from White gives Black
      {0x17, KC_UP, 0x16},   {0x17, KC_DOWN, 0x18},  {0xF7, KC_RIGHT, 0x07},  // Right from White gives Black
      {0x07, KC_LEFT, 0xF7}, {0x17, KC_RIGHT, 0x27}, {0x17, KC_HOME, 0x17},   // other keys change nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colour_step(c.colour, c.key), c.expected) << int{c.colour} << " key " << c.key;
  }
}

TEST(Colours, DefaultsRestoreEverySlotAndTheSpareByte) {
  winlib::colour_slots.fill(0x55);
  colour_spare = 0x66;
  colours_default(winlib::DISPLAY_COLOUR);
  EXPECT_EQ(winlib::colour_slots, winlib::kDefaultColourSlots);
  EXPECT_EQ(colour_spare, 0);
  colours_default(winlib::DISPLAY_MONOCHROME);
  EXPECT_EQ(winlib::colour_slots[0], 0x0F);
  EXPECT_EQ(winlib::colour_slots[11], 0x71);  // Select Direct.
  EXPECT_EQ(winlib::colour_slots[17], 0x78);  // Directories
  EXPECT_EQ(winlib::colour_slots[21], 0x70);  // Background
  winlib::colour_slots = winlib::kDefaultColourSlots;
}

}  // namespace
}  // namespace setup
