// The developer tools toured on the sample game made with --debug-keys: the committed input
// shows the text panel, the role boxes, the flag page, the console and its message after the
// line "3", the edit mode walking the leader and the IDD_SET_ACT dialog the script filled; F9
// leaves maprole.txt in the game folder. A second run starts a battle from the console and makes
// its boar call a hare; a third leaves the boar to its own AI, which calls one.
#include <gtest/gtest.h>

#include "tests/app/sample_run.h"

namespace {

using sample_run::expect_frame;

TEST(DevTourProcess, TheToolsShowTheirViewsAndF9WritesTheRoleDump) {
  fixtures::TempFolder dir;
  ASSERT_TRUE(fixtures::write_sample_game(dir.path(), true));
  ASSERT_EQ(sample_run::run_script(dir, "dev_tour.txt"), 0) << dir.read("qorv.out");
  expect_frame(dir, 890, "tour_text_panel");
  expect_frame(dir, 920, "tour_role_boxes");
  expect_frame(dir, 950, "tour_flag_page");
  expect_frame(dir, 1000, "tour_console_line");
  expect_frame(dir, 1135, "tour_edit_mode");
  expect_frame(dir, 1190, "tour_set_act");
  EXPECT_FALSE(dir.read("maprole.txt").empty());
}

// The console's "fight 1" and "atk 1 6": the boar's cry calls a hare into the battle.
TEST(DevTourProcess, ABoarCallsAHareIntoItsBattle) {
  fixtures::TempFolder dir;
  ASSERT_TRUE(fixtures::write_sample_game(dir.path(), true));
  ASSERT_EQ(sample_run::run_script(dir, "companion_call.txt"), 0) << dir.read("qorv.out");
  const std::string log = dir.read("debug.txt");
  EXPECT_EQ(log.find(" atk \xAB\xFC\xA5O\xBF\xF9\xBB~"), std::string::npos) << log;
  // The hare stands on the first free spot, left of the leader, before his turn comes.
  expect_frame(dir, 968, "tour_companion_called");
}

// The console's "fight 1", then the leader only defends (the input types no other console line):
// the lone boar's own AI cries for a hare ("呼喚同伴" shows its name) and the hare stands beside it.
TEST(DevTourProcess, ALoneBoarCriesForAHareOfItsOwnAccord) {
  fixtures::TempFolder dir;
  ASSERT_TRUE(fixtures::write_sample_game(dir.path(), true));
  ASSERT_EQ(sample_run::run_script(dir, "boar_cry.txt"), 0) << dir.read("qorv.out");
  const std::string log = dir.read("debug.txt");
  EXPECT_EQ(log.find(" atk \xAB\xFC\xA5O\xBF\xF9\xBB~"), std::string::npos) << log;
  expect_frame(dir, 1060, "tour_boar_cried");
}

}  // namespace
