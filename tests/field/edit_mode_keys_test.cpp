// The developer's edit mode as the field controller runs it: the sub-mode switch and its
// messages, the animation mode's play key, and the camera turn with Shift.
#include "field/edit_mode.h"
#include "field/edit_mode_seams.h"

#include <string>

#include "core/flags.h"
#include "core/game_flags.h"
#include "script/talk_interpreter.h"
#include "tests/field/field_controller_fixture.h"
#include "ui/dialog_runner.h"
#include "ui/dialog_runner_seams.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace {
using walk_test::FieldController;

constexpr std::uint32_t state_playing = 0x20;  // the edited role's animation runs

class EditModeKeys : public FieldController {
 protected:
  EditModeKeys() {
    add_role(narrator_role, 900, 0, 900);  // the one who speaks the mode's messages
    reset_edit_mode();
    set_flag(flag_edit_mode);
  }
  ~EditModeKeys() override {
    abandon_dialog();
    del_all_talkmsg();
    talk_box_state = 0;
    for (int f : {flag_edit_mode, flag_edit_role_mode, flag_edit_animation, flag_collisions_off}) clear_flag(f);
    reset_edit_mode();
  }
  // One frame with the keys down, then one with them let go.
  void tap(std::initializer_list<KeyCode> keys) {
    frame(keys);
    frame();
  }
  static std::string newest_box_text() {
    const TalkMsg* m = talkmsg_head();
    while (m && m->next) m = m->next;
    return m && m->text ? m->text : "";
  }
};

// Z goes into role mode and back to camera mode; each switch says which mode is on.
TEST_F(EditModeKeys, ZSwitchesTheModeAndSaysWhichIsOn) {
  const struct {
    bool role_mode;
    const char* text;
  } presses[] = {
      {true, "\xB2\xBE\xB0\xCA\xA4H\xAA\xAB\xBC\xD2\xA6\xA1"},  // 移動人物模式
      {false, "\xB2\xBE\xB0\xCA\xB3\xBA\xC0Y\xBC\xD2\xA6\xA1"},  // the camera mode
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.role_mode);
    const int boxes = talkmsg_count();
    tap({'z'});
    EXPECT_EQ(test_flag(flag_edit_role_mode) != 0, p.role_mode);
    ASSERT_EQ(talkmsg_count(), boxes + 1);
    EXPECT_EQ(newest_box_text().rfind(p.text, 0), 0u) << newest_box_text();
  }
}

// In the animation mode Space starts the edited role's animation, the next Space stops it and
// puts the dialog's animation back, and the one after starts it again. Going into the mode
// always starts from a stopped animation.
TEST_F(EditModeKeys, SpacePlaysAndStopsTheAnimationInTurn) {
  MapRole& r = role(leader);
  auto enter_animation_mode = [&] {
    tap({'v'});
    ASSERT_TRUE(test_flag(flag_edit_animation));
    abandon_dialog();  // the animation dialog left as it opened
  };
  enter_animation_mode();
  for (bool playing : {true, false, true}) {
    tap({key_space});
    EXPECT_EQ((r.STATE & state_playing) != 0, playing);
  }
  tap({'v'});
  EXPECT_FALSE(test_flag(flag_edit_animation));
  r.STATE &= ~state_playing;
  enter_animation_mode();
  tap({key_space});
  EXPECT_TRUE(r.STATE & state_playing) << "a new start, though it was playing when the mode was left";
}

// In camera mode an arrow moves the edit point over the floor and leaves the edited role where it
// stands.
TEST_F(EditModeKeys, InCameraModeAnArrowMovesThePointAlone) {
  edit_point[0] = 500, edit_point[1] = 0, edit_point[2] = 500;
  tap({});  // a frame without a move sets the camera mode's speed
  tap({key_up});
  EXPECT_FALSE(edit_point[0] == 500.0f && edit_point[2] == 500.0f) << "the point moved";
  EXPECT_FLOAT_EQ(role(leader).X, 100);
  EXPECT_FLOAT_EQ(role(leader).Z, 500);
}

// Shift with Right turns the camera a degree a press; from 359 it comes round to 0, then 1.
TEST_F(EditModeKeys, ShiftRightComesRoundThroughZero) {
  field_camera_state.target_angles[1] = 359.0f;
  for (float yaw : {0.0f, 1.0f}) {
    tap({key_lshift, key_right});
    EXPECT_FLOAT_EQ(field_camera_state.target_angles[1], yaw);
  }
}

}  // namespace
