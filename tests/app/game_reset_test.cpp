// The game's reset as start-up wires it: what the developer tools keep goes with the game.
#include <gtest/gtest.h>

#include "core/flags.h"
#include "core/game_flags.h"
#include "devtools/dev_console.h"
#include "tests/app/game_harness.h"
#include "ui/title/new_game.h"

namespace {

// A console open when the game resets (the title after a lost battle, a load) closes with it:
// its text field would keep the host's text input on with no console to type into.
TEST(GameReset, TheTitleClosesAConsoleLeftOpen) {
  GameHarness game;
  ASSERT_TRUE(game.start());
  open_console();
  ASSERT_NE(console_field, nullptr);
  reset_game();
  EXPECT_EQ(console_field, nullptr) << "the field and the host's text input outlive the console";
  EXPECT_FALSE(test_flag(flag_console_open));
  EXPECT_FALSE(test_flag(flag_input_captured));
}

}  // namespace
