// Text buttons: the input rules and reading the choice.
#include "ui/text_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/paths.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/ui/menu_driver.h"
#include "ui/talk_msg.h"

namespace {

class TextButtons : public ::testing::Test {
 protected:
  TextButtons() {
    game_dir = folder_.str();
    fixtures::start_test_game();
  }
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      TextButton b;
      b.left = 100 + 50 * i;
      b.right = b.left + 40;
      b.top = 200;
      b.bottom = 220;
      add_tbutton(&b);
    }
    key_nav_mode = 0;
    mouse_x = mouse_y = 0;
    clear_flag(flag_wav_off);  // the sounds are counted
  }
  void TearDown() override {
    del_all_tbutton();
    set_tbutton_cancel(0);
    tbutton_cancelled = 0;
  }
  // One poll: the keys listed are down, every other key of the buttons up.
  void poll(std::initializer_list<KeyCode> down) {
    now_ += 100;  // apart enough that no press counts as a double press
    for (KeyCode k : {key_up, key_down, key_left, key_right, key_enter, key_escape, key_mouse1, key_mouse2, key_space,
                      key_lctrl, key_rctrl, key_joy_left, key_joy_right, key_joy_up, key_joy_down, key_joy_button1,
                      KeyCode(key_joy_button1 + 1)})
      grp_input.update_key(now_, k, std::find(down.begin(), down.end(), k) != down.end());
    input_tbutton();
  }
  std::uint32_t now_ = 1000;
  fixtures::TempFolder folder_{true};
  menu_driver::SoundCounter sounds_{folder_.path(), {302, 304}};
};

TEST_F(TextButtons, KeysWalkAndConfirm) {
  poll({});
  poll({key_down});
  EXPECT_EQ(tbutton_choice, 1);
  EXPECT_EQ(key_nav_mode, 1);
  poll({});
  poll({key_up});
  poll({});
  poll({key_up});
  EXPECT_EQ(tbutton_choice, 0) << "not below the first";
  poll({key_enter});
  EXPECT_EQ(tbutton_confirmed, 1);
  int choice = -5;
  EXPECT_EQ(get_tbutton(&choice), 1);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(tbutton_count, 0) << "reading the choice empties the list";
}

// The arrows walk the answers at the fast repeat (polls 1, 6, 9, ...) and stop at either end.
TEST_F(TextButtons, HoldingAKeyWalksAtTheFastRateAndStopsAtTheLast) {
  const struct {
    KeyCode key;
    int from, step;  // the highlight it starts on; +1 forward, -1 back
  } cases[] = {{key_down, 0, 1}, {key_right, 0, 1}, {key_up, 2, -1}, {key_left, 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    tbutton_choice = c.from;
    poll({});
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
      poll({c.key});
      seen.push_back(tbutton_choice);
    }
    EXPECT_EQ(seen[0], c.from + c.step) << "the press moves at once";
    EXPECT_EQ(seen[4], c.from + c.step) << "the first repeat waits for the sixth poll";
    EXPECT_EQ(seen[5], c.from + 2 * c.step) << "held on, the highlight walks on the sixth poll";
    EXPECT_EQ(seen.back(), c.from + 2 * c.step) << "and stops at the end of the row";
  }
}

// With room to walk: the held key moves on polls 1, 6, 9, 12, ..., with the cursor sound on each.
TEST_F(TextButtons, AHeldKeyRepeatsOnTheFastRate) {
  for (int i = 3; i < 12; ++i) {
    TextButton b;
    b.left = 600, b.right = 610, b.top = 10 * i, b.bottom = b.top + 10;
    add_tbutton(&b);
  }
  poll({});
  std::vector<int> seen;
  for (int i = 0; i < 16; ++i) {
    poll({key_down});
    seen.push_back(tbutton_choice);
  }
  const std::vector<int> expected = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(sounds_.played(302), 5) << "the cursor sound on every step";
}

TEST_F(TextButtons, CancelIsRefusedUnlessAllowed) {
  struct Case {
    int allowed;
    int confirmed;
    int read;
  } cases[] = {{0, 0, 0}, {1, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    set_tbutton_cancel(c.allowed);
    tbutton_choice = 2;
    poll({});
    poll({});
    sounds_.reset();
    poll({key_escape});
    EXPECT_EQ(sounds_.played(304), 1) << "the back sound, allowed or not";
    EXPECT_EQ(tbutton_confirmed, c.confirmed);
    int choice = 7;
    EXPECT_EQ(get_tbutton(&choice), c.confirmed);
    EXPECT_EQ(choice, c.allowed ? -1 : 2);
    EXPECT_EQ(get_tbutton(&choice), 0) << "the choice is read once";
    EXPECT_EQ(tbutton_cancelled, 0);
  }
}

TEST_F(TextButtons, TheMouseHoversAndPicksUnlessKeysLeadTheSelection) {
  mouse_x = 160;
  mouse_y = 205;
  poll({});
  EXPECT_EQ(tbutton_choice, 1);
  key_nav_mode = 1;
  mouse_x = 210;
  poll({});
  EXPECT_EQ(tbutton_choice, 1) << "hover is ignored after a key moved the selection";
  key_nav_mode = 0;
  poll({key_mouse1});
  EXPECT_EQ(tbutton_choice, 2);
  EXPECT_EQ(tbutton_confirmed, 1);
  mouse_x = 145;  // between buttons: right edges are exclusive
  tbutton_confirmed = 0;
  poll({});
  EXPECT_EQ(tbutton_choice, 2);
}

// Every key of the buttons from the middle of three: the joystick's four directions walk like the
// arrows, its first button, Space and Enter confirm, its second button, either Ctrl and Escape
// cancel; the right button cancels only while the mouse leads (a key moved the highlight last,
// and the right button does nothing).
TEST_F(TextButtons, EachKeyWalksConfirmsOrCancels) {
  const struct {
    KeyCode key;
    int nav_mode;  // key_nav_mode before the press
    int choice, confirmed, cancelled, nav_after;
  } cases[] = {
      {key_joy_left, 0, 0, 0, 0, 1},   {key_joy_up, 0, 0, 0, 0, 1},         {key_joy_right, 0, 2, 0, 0, 1},
      {key_joy_down, 0, 2, 0, 0, 1},   {key_joy_button1, 0, 1, 1, 0, 1},    {key_space, 0, 1, 1, 0, 1},
      {key_enter, 0, 1, 1, 0, 1},      {KeyCode(key_joy_button1 + 1), 0, 0, 1, 1, 1},
      {key_lctrl, 0, 0, 1, 1, 1},      {key_rctrl, 0, 0, 1, 1, 1},          {key_escape, 0, 0, 1, 1, 1},
      {key_mouse2, 0, 0, 1, 1, 0},     {key_mouse2, 1, 1, 0, 0, 1},
  };
  set_tbutton_cancel(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.nav_mode ? " after a key" : ""));
    tbutton_choice = 1;
    tbutton_confirmed = tbutton_cancelled = 0;
    key_nav_mode = c.nav_mode;
    poll({});
    poll({});  // up long enough that the press is one of its own, not a quick re-press
    poll({c.key});
    EXPECT_EQ(tbutton_choice, c.choice);
    EXPECT_EQ(tbutton_confirmed, c.confirmed);
    EXPECT_EQ(tbutton_cancelled, c.cancelled);
    EXPECT_EQ(key_nav_mode, c.nav_after);
  }
  tbutton_confirmed = tbutton_cancelled = 0;
}

// The cursor sound: every key step, even one that finds the highlight at its end already, and the
// pointer coming onto another button; the pointer resting on its button is silent.
TEST_F(TextButtons, TheCursorSoundsOnEveryStepAndOnANewButtonUnderThePointer) {
  const struct {
    const char* what;
    int choice;
    int x;  // the pointer's x, over the first button at 100, the second at 150; 0 over none
    KeyCode key;
    int sounds;
  } cases[] = {
      {"up on the first", 0, 0, key_up, 1},        {"left on the first", 0, 0, key_left, 1},
      {"down on the last", 2, 0, key_down, 1},     {"right on the last", 2, 0, key_right, 1},
      {"onto the second", 0, 160, 0, 1},           {"resting on the second", 1, 160, 0, 0},
      {"between two buttons", 1, 145, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tbutton_choice = c.choice;
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.x ? 205 : 0;
    poll({});
    tbutton_choice = c.choice;
    sounds_.reset();
    if (c.key) {
      poll({c.key});
    } else {
      poll({});
    }
    EXPECT_EQ(sounds_.played(302), c.sounds);
  }
}

// Two inputs in one poll, from the middle of three answers with the pointer on the third: a click
// answers with the button under the pointer whatever arrow comes with it; the keys alone move,
// then confirm (Down with Enter answers the third); a cancel key wins over any confirm.
TEST_F(TextButtons, TwoInputsInOnePollAnswerWhatTheyAimAt) {
  const struct {
    const char* what;
    std::initializer_list<KeyCode> keys;
    int choice;  // as get_tbutton reads it
  } cases[] = {
      {"click and up", {key_mouse1, key_up}, 2},        {"click and down", {key_mouse1, key_down}, 2},
      {"click and left", {key_mouse1, key_left}, 2},    {"click and enter", {key_mouse1, key_enter}, 2},
      {"down and enter", {key_down, key_enter}, 2},     {"up and enter", {key_up, key_enter}, 0},
      {"up, down and enter", {key_up, key_down, key_enter}, 1},          {"enter and escape", {key_enter, key_escape}, -1},
      {"click and escape", {key_mouse1, key_escape}, -1},
  };
  grp_input.clear_keys();  // an earlier test's later key times would hide these presses
  set_tbutton_cancel(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool click = std::find(c.keys.begin(), c.keys.end(), key_mouse1) != c.keys.end();
    mouse_x = click ? 210 : 0, mouse_y = click ? 205 : 0;
    tbutton_choice = 1;
    tbutton_confirmed = tbutton_cancelled = 0;
    key_nav_mode = 0;
    poll({});
    tbutton_choice = 1;  // the pointer's hover is the click's; the highlight starts on the middle
    poll({});
    tbutton_choice = 1;
    poll(c.keys);
    int choice = 9;
    ASSERT_EQ(get_tbutton(&choice), 1);
    EXPECT_EQ(choice, c.choice);
    SetUp();  // three buttons again for the next case
  }
}

// A question a cancel key answered, whose buttons were then dropped without get_tbutton (as a
// talk's choice takes its answer), leaves nothing behind: the next question's answer is read as
// given.
TEST_F(TextButtons, TheNextQuestionAfterACancelledOneReadsItsOwnAnswer) {
  grp_input.clear_keys();  // an earlier test's later key times would hide these presses
  set_tbutton_cancel(1);
  poll({});
  poll({key_escape});
  ASSERT_EQ(tbutton_confirmed, 1);
  ASSERT_EQ(tbutton_cancelled, 1);
  del_all_tbutton();  // the talk's choice takes the answer and drops the buttons
  SetUp();
  poll({});
  poll({key_down});
  poll({});
  poll({key_enter});
  int choice = 9;
  ASSERT_EQ(get_tbutton(&choice), 1);
  EXPECT_EQ(choice, 1) << "the second answer, not a cancel left from the last question";
}

}  // namespace
