// The developer's edit mode as the field controller runs it: the sub-mode switch and its
// messages, the animation mode's play key, and the camera turn with Shift.
#include "field/edit_mode.h"
#include "field/edit_mode_seams.h"
#include "field/role_move.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/key_mapping.h"
#include "g3d/g3d_view.h"
#include "g3d/geometry.h"
#include "g3d/view_zoom.h"
#include "script/talk_interpreter.h"
#include "tests/field/field_controller_fixture.h"
#include "tests/fixtures/act_kit.h"
#include "tests/g3d/act_folder.h"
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
  static const TalkMsg* newest_box() {
    const TalkMsg* m = talkmsg_head();
    while (m && m->next) m = m->next;
    return m;
  }
  static std::string newest_box_text() {
    const TalkMsg* m = newest_box();
    return m && m->text ? m->text : "";
  }
};

// Z goes into role mode and back to camera mode; each switch says which mode is on. Going into
// role mode brings the point, and the camera's look with it, to the edited role (the leader at
// (100, 0, 500)); going back leaves both there.
TEST_F(EditModeKeys, ZSwitchesTheModeAndSaysWhichIsOn) {
  const struct {
    bool role_mode;
    const char* text;
  } presses[] = {
      {true, "\xB2\xBE\xB0\xCA\xA4H\xAA\xAB\xBC\xD2\xA6\xA1"},  // 移動人物模式
      {false, "\xB2\xBE\xB0\xCA\xB3\xBA\xC0Y\xBC\xD2\xA6\xA1"},  // the camera mode
  };
  float* const look = field_camera_state.target_point;
  std::fill(edit_point, edit_point + 3, 0.0f);
  std::fill(look, look + 3, 0.0f);
  for (const auto& p : presses) {
    SCOPED_TRACE(p.role_mode);
    const int boxes = talkmsg_count();
    tap({'z'});
    EXPECT_EQ(test_flag(flag_edit_role_mode) != 0, p.role_mode);
    EXPECT_EQ((std::vector<float>{edit_point[0], edit_point[1], edit_point[2]}), (std::vector<float>{100, 0, 500}));
    EXPECT_EQ((std::vector<float>{look[0], look[1], look[2]}), (std::vector<float>{100, 0, 500}));
    ASSERT_EQ(talkmsg_count(), boxes + 1);
    EXPECT_EQ(newest_box_text().rfind(p.text, 0), 0u) << newest_box_text();
    // The mode's boxes: 192 x 64 at (224, 176), keys counting after 50 ms, gone after a second.
    const TalkMsg* box = newest_box();
    EXPECT_EQ(box->target_x, 224);
    EXPECT_EQ(box->target_y, 176);
    EXPECT_FLOAT_EQ(box->cur_w, 192);
    EXPECT_FLOAT_EQ(box->cur_h, 64);
    EXPECT_EQ(box->min_time, 50u);
    EXPECT_EQ(box->duration, 1000u);
    EXPECT_EQ(box->user_value, 2u);
  }
}

// In the animation mode Space starts the edited role's animation, the next Space stops it and
// puts the dialog's animation back, and the one after starts it again. V leaves the mode with the
// eye's moving-mode message. Going into the mode always starts from a stopped animation.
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
  const int boxes = talkmsg_count();
  tap({'v'});
  EXPECT_FALSE(test_flag(flag_edit_animation));
  ASSERT_EQ(talkmsg_count(), boxes + 1) << "leaving the mode says so";
  EXPECT_EQ(newest_box_text().rfind("\xA8\xD3\xB7\xBD\xC3\xE8\xC0Y\xB2\xBE\xB0\xCA\xBC\xD2\xA6\xA1", 0), 0u)
      << newest_box_text();  // 來源鏡頭移動模式
  r.STATE &= ~state_playing;
  enter_animation_mode();
  tap({key_space});
  EXPECT_TRUE(r.STATE & state_playing) << "a new start, though it was playing when the mode was left";
}

// The animation dialog's OK puts the animation typed into it on the edited role; one that cannot
// be had is reported ("Take_3dActData 錯誤") and ends the animation mode.
TEST_F(EditModeKeys, TheAnimationDialogsOkPutsItsAnimationOnTheRole) {
  constexpr std::uint16_t known_act = 5200, missing_act = 5201;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(known_act, "PA 0; ED; OV"));
  const std::string report = "Take_3dActData \xBF\xF9\xBB~";
  for (std::uint16_t act : {known_act, missing_act}) {
    SCOPED_TRACE(act);
    queue_dialog_answer({{{set_act_edit_act, std::to_string(act)}, {set_act_edit_qq, "0"}}, {}, dialog_ok});
    tap({'v'});
    EXPECT_EQ(role(leader).anim.act, act);
    EXPECT_EQ(test_flag(flag_edit_animation) != 0, act == known_act);
    EXPECT_EQ(acts.debug_log().find(report) != std::string::npos, act == missing_act) << acts.debug_log();
    clear_flag(flag_edit_animation);
  }
  clear_dialog_answers();
}

// Stopping the animation puts the dialog's animation back on the edited role, which stays where it
// stands.
TEST_F(EditModeKeys, StoppingTheAnimationPutsTheDialogsAnimationBack) {
  MapRole& r = role(leader);
  tap({'v'});
  ASSERT_TRUE(test_flag(flag_edit_animation));
  abandon_dialog();
  edit_dialog_act = 77, edit_dialog_qq = 3;
  tap({key_space});  // plays
  r.anim.act = 5, r.anim.qq = 9;  // what the playing left
  const float x = r.X, z = r.Z;
  tap({key_space});  // stops
  EXPECT_EQ(r.anim.act, 77);
  EXPECT_EQ(r.anim.qq, 3);
  EXPECT_FLOAT_EQ(r.X, x) << "set down where it stands";
  EXPECT_FLOAT_EQ(r.Z, z);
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

// The frame V opens the animation dialog belongs to the dialog: an arrow held with it moves
// nothing.
TEST_F(EditModeKeys, TheFrameTheAnimationDialogOpensMovesNothing) {
  edit_point[0] = 500, edit_point[1] = 0, edit_point[2] = 500;
  tap({});  // a frame without a move sets the camera mode's speed
  tap({'v', key_up});
  ASSERT_EQ(running_dialog(), &IDD_SET_ACT);
  EXPECT_FLOAT_EQ(edit_point[0], 500);
  EXPECT_FLOAT_EQ(edit_point[2], 500);
}

// Shift with an arrow turns the camera a degree a press, Up and Down its pitch, Right and Left its
// yaw, and nothing else; the camera takes the turned angles.
TEST_F(EditModeKeys, ShiftWithAnArrowTurnsOneAngleADegree) {
  const struct {
    const char* what;
    KeyCode arrow;
    float pitch, yaw;
    float from_pitch = 100, from_yaw = 200;
  } turns[] = {{"Up", key_up, 101, 200},         {"Down", key_down, 99, 200},
               {"Right", key_right, 100, 201},   {"Left", key_left, 100, 199},
               {"Down to 0", key_down, 0, 200, 1}, {"Left to 0", key_left, 100, 0, 100, 1}};
  for (const auto& t : turns) {
    SCOPED_TRACE(t.what);
    field_camera_state.target_angles[0] = t.from_pitch, field_camera_state.target_angles[1] = t.from_yaw;
    tap({key_lshift, t.arrow});
    EXPECT_FLOAT_EQ(field_camera_state.target_angles[0], t.pitch);
    EXPECT_FLOAT_EQ(field_camera_state.target_angles[1], t.yaw);
    float pitch = 0, yaw = 0;
    field_camera.get_angles(&pitch, &yaw, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pitch, t.pitch);
    EXPECT_FLOAT_EQ(yaw, t.yaw);
  }
}

// Shift with Right turns the camera a degree a press; from 359 it comes round to 0, then 1.
TEST_F(EditModeKeys, ShiftRightComesRoundThroughZero) {
  field_camera_state.target_angles[1] = 359.0f;
  for (float yaw : {0.0f, 1.0f}) {
    tap({key_lshift, key_right});
    EXPECT_FLOAT_EQ(field_camera_state.target_angles[1], yaw);
  }
}

// X holds the look-at point still and C the eye; a second press lets each move again. Each
// switch says which way it went, and C hands the camera the eye it keeps or gives it back.
TEST_F(EditModeKeys, XAndCHoldTheLookAndTheEyeAndSayWhichIsOn) {
  const struct {
    KeyCode key;
    int flag;
    const char* on_text;
    const char* off_text;
  } switches[] = {
      {'x', flag_edit_look_still, "\xC3\xE8\xC0Y\xA4\xA3\xB0\xCA\xBC\xD2\xA6\xA1",  // 鏡頭不動模式
       "\xC3\xE8\xC0Y\xB2\xBE\xB0\xCA\xBC\xD2\xA6\xA1"},                              // 鏡頭移動模式
      {'c', flag_edit_eye_still, "\xA8\xD3\xB7\xBD\xC3\xE8\xC0Y\xA4\xA3\xB0\xCA\xBC\xD2\xA6\xA1",
       "\xA8\xD3\xB7\xBD\xC3\xE8\xC0Y\xB2\xBE\xB0\xCA\xBC\xD2\xA6\xA1"},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(char(s.key));
    for (bool on : {true, false}) {
      tap({s.key});
      EXPECT_EQ(test_flag(s.flag) != 0, on);
      EXPECT_EQ(newest_box_text().rfind(on ? s.on_text : s.off_text, 0), 0u) << newest_box_text();
      if (s.key == 'c') {
        EXPECT_EQ(field_camera.get_mode(), on ? camera_mode_outside_eye : camera_mode_orbit);
      }
    }
    clear_flag(s.flag);
  }
}

// Page Up and Page Down raise and lower the edit point by 50 and the camera's look-at point with
// it; in role mode the edited role goes up and down too.
TEST_F(EditModeKeys, PageUpAndDownRaiseAndLowerThePointAndTheLook) {
  for (bool role_mode : {false, true}) {
    SCOPED_TRACE(role_mode);
    role_mode ? set_flag(flag_edit_role_mode) : clear_flag(flag_edit_role_mode);
    edit_point[0] = 100, edit_point[1] = 0, edit_point[2] = 500;
    role(leader).Y = 0;
    const float look_x = field_camera_state.target_point[0], look_z = field_camera_state.target_point[2];
    const struct {
      KeyCode key;
      float y;
    } presses[] = {{key_page_up, 50}, {key_page_up, 100}, {key_page_down, 50}};
    for (const auto& press : presses) {
      tap({press.key});
      EXPECT_FLOAT_EQ(edit_point[1], press.y);
      EXPECT_FLOAT_EQ(field_camera_state.target_point[1], press.y);
      EXPECT_FLOAT_EQ(field_camera_state.target_point[0], look_x) << "only the height changes";
      EXPECT_FLOAT_EQ(field_camera_state.target_point[2], look_z);
      EXPECT_FLOAT_EQ(role(leader).Y, role_mode ? press.y : 0.0f);
    }
  }
}

// A double click on a role makes it the edited role and brings the point, and the camera's look
// with it, to the role; a single click picks nothing. Any role of the map's numbers is picked,
// RoleID 1 too; an empty entry or a role of the party's numbers is not.
TEST_F(EditModeKeys, ADoubleClickPicksTheRoleUnderThePointer) {
  G3dView view{};
  g3d_view_set_current(&view);
  g3d_view_look_at(300, 600, -800, 1, 300, 30, 500, 1);
  g3d_view_set_projection(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
  const int other = add_role(300, 250, 0, 500);
  G3dVector at{250, 30, 500, 1}, s{};
  g3d_project_point(&at, &s);
  const int pointer[2] = {mouse_x, mouse_y};
  mouse_x = int(s.x), mouse_y = int(s.y);  // the pointer the edit mode reads
  const struct {
    std::uint16_t id;
    bool picked;
  } roles[] = {{300, true}, {1, true}, {0, false}, {party_role_limit, false}};
  for (const auto& r : roles) {
    SCOPED_TRACE(r.id);
    role(other).RoleID = r.id;
    edit_role_index = leader;
    edit_point[0] = edit_point[2] = 0;
    field_camera_state.target_point[0] = field_camera_state.target_point[2] = 0;
    tap({key_mouse1});
    EXPECT_EQ(edit_role_index, leader) << "a single click";
    now_ += 200;
    grp_input.update_key(now_, key_mouse1, 1);
    grp_input.update_key(now_ + 10, key_mouse1, 0);
    grp_input.update_key(now_ + 20, key_mouse1, 1);
    run_field();
    frame();
    EXPECT_EQ(edit_role_index, r.picked ? other : leader);
    EXPECT_FLOAT_EQ(edit_point[0], r.picked ? 250 : 0);
    EXPECT_FLOAT_EQ(edit_point[2], r.picked ? 500 : 0);
    EXPECT_FLOAT_EQ(field_camera_state.target_point[0], r.picked ? 250 : 0) << "the camera looks at the point";
    EXPECT_FLOAT_EQ(field_camera_state.target_point[2], r.picked ? 500 : 0);
  }
  mouse_x = pointer[0], mouse_y = pointer[1];
  g3d_view_set_current(nullptr);
}

// W turns the camera and Q the edited role a quarter round, each snapped down to a multiple of
// 90; S and D widen and narrow the view's scale by a half, never below a half.
TEST_F(EditModeKeys, QuarterTurnsAndTheViewsScale) {
  const float scale_before = view_scale;
  field_camera_state.target_angles[1] = 100;
  tap({'w'});
  EXPECT_FLOAT_EQ(field_camera_state.target_angles[1], 180);
  float goal_yaw = 0;
  field_camera.get_angles(nullptr, &goal_yaw, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(goal_yaw, 180) << "the camera turns there";
  role(leader).DIR = 300;
  tap({'q'});
  EXPECT_FLOAT_EQ(role(leader).DIR, 0);
  // S and D are pressed alone: the fixture's frames leave them be.
  auto press = [&](KeyCode k) {
    now_ += 200;
    grp_input.update_key(now_, k, 1);
    run_field();
    grp_input.update_key(now_ + 100, k, 0);
    frame();
  };
  view_scale = 10;
  press('s');
  EXPECT_FLOAT_EQ(view_scale, 10.5f);
  view_scale = 0.7f;
  press('d');
  EXPECT_FLOAT_EQ(view_scale, 0.2f);
  press('d');
  EXPECT_FLOAT_EQ(view_scale, -0.3f) << "no bound below";
  view_scale = scale_before;
}

// Home and End move the camera out and in by 50, by 2 with Ctrl, never nearer than 50; a drag
// with the right button moves it by ten a pixel for every two the pointer goes down, never
// nearer than 100 (a drag that moves it nowhere leaves it where it is).
TEST_F(EditModeKeys, HomeEndAndTheRightDragSetTheCamerasDistance) {
  const struct {
    const char* what;
    std::initializer_list<KeyCode> keys;
    float from, to;
  } presses[] = {
      {"Home", {key_home}, 1000, 1050},      {"Ctrl+Home", {key_lctrl, key_home}, 1000, 1002},
      {"End", {key_end}, 1000, 950},         {"Ctrl+End", {key_lctrl, key_end}, 1000, 998},
      {"End near the camera", {key_end}, 80, 50},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.what);
    field_camera_state.look_distance = field_camera_state.distance = p.from;
    tap(p.keys);
    EXPECT_FLOAT_EQ(field_camera_state.look_distance, p.to);
    EXPECT_FLOAT_EQ(field_camera_state.distance, p.to);
    float goal = 0;
    field_camera.get_distance(&goal, nullptr);
    EXPECT_FLOAT_EQ(goal, p.to) << "the camera takes it";
    field_camera.get_look_distance(&goal, nullptr);
    EXPECT_FLOAT_EQ(goal, p.to);
  }
  const int pointer[2] = {mouse_x, mouse_y};
  const struct {
    float from;
    int down;
    float to;
  } drags[] = {{1000, 40, 1200}, {1000, -41, 800}, {300, -100, 100},
               {60, 1, 60}};  // under two pixels: End's nearer camera stays
  for (const auto& d : drags) {
    SCOPED_TRACE(d.down);
    field_camera_state.look_distance = field_camera_state.distance = d.from;
    mouse_x = 300, mouse_y = 200;
    frame({key_mouse2});
    mouse_y = 200 + d.down;
    frame({key_mouse2});
    frame();
    mouse_y += 40;
    frame();  // the button let go: the pointer moves the camera no more
    EXPECT_FLOAT_EQ(field_camera_state.look_distance, d.to);
    EXPECT_FLOAT_EQ(field_camera_state.distance, d.to);
    float goal = 0;
    field_camera.get_distance(&goal, nullptr);
    EXPECT_FLOAT_EQ(goal, d.to);
  }
  mouse_x = pointer[0], mouse_y = pointer[1];
}

// An edited index the map's list no longer reaches (roles removed since) falls back on the
// controlled role, which the keys then work on.
// An edited index left past the map's roles (a talk changed the map) edits that unused record;
// only an index past the role table falls back on the controlled role.
TEST_F(EditModeKeys, AnEditedIndexPastTheRolesEditsItsSlotAndPastTheTableTheControlledRole) {
  const int past = gmMapRoleCount + 3;
  gmMapRole[past] = MapRole{};
  const struct {
    int index, edited;
  } cases[] = {{past, past}, {map_role_capacity, leader}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    edit_role_index = c.index;
    role(leader).DIR = 300;
    gmMapRole[past].DIR = 300;
    tap({'q'});
    EXPECT_EQ(edit_role_index, c.edited);
    EXPECT_FLOAT_EQ(gmMapRole[c.edited].DIR, 0) << "the quarter turn, snapped down";
    EXPECT_FLOAT_EQ(gmMapRole[c.edited == leader ? past : leader].DIR, 300) << "the other is left alone";
  }
  gmMapRole[past] = MapRole{};
}

// Enter leaves the edit mode, with free movement, and says so.
TEST_F(EditModeKeys, EnterLeavesTheEditModeAndItsFreeMovement) {
  set_flag(flag_collisions_off);
  tap({key_enter});
  EXPECT_FALSE(test_flag(flag_edit_mode));
  EXPECT_FALSE(test_flag(flag_collisions_off));
  EXPECT_EQ(newest_box_text().rfind("\xC3\xF6\xB3\xAC\xBDs\xBF\xE8\xBC\xD2\xA6\xA1", 0), 0u)  // 關閉編輯模式
      << newest_box_text();
}

// In role mode Ctrl with Right or Left turns the edited role two degrees, from 0 round to 359.
TEST_F(EditModeKeys, CtrlTurnsTheEditedRoleTwoDegrees) {
  set_flag(flag_edit_role_mode);
  const struct {
    KeyCode key;
    float from, to;
  } turns[] = {{key_right, 100, 102}, {key_right, 359, 1}, {key_left, 100, 98}, {key_left, 1, 359}};
  for (const auto& t : turns) {
    SCOPED_TRACE(testing::Message() << t.from << " " << t.key);
    role(leader).DIR = t.from;
    tap({key_lctrl, t.key});
    EXPECT_FLOAT_EQ(role(leader).DIR, t.to);
  }
}

// In role mode an arrow walks the edited role with the point, 5 a step and facing the way it
// goes; with free movement it goes over no floor, the point and the role alike.
TEST_F(EditModeKeys, InRoleModeAnArrowMovesTheRoleWithThePoint) {
  constexpr std::uint16_t four_frames = 5210;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(four_frames, "PA 0; ED; PA 1; ED; PA 2; ED; PA 3; ED; OV"));
  set_flag(flag_edit_role_mode);
  field_camera_state.current_angles[1] = 0;
  for (bool free : {false, true}) {
    SCOPED_TRACE(free);
    free ? set_flag(flag_collisions_off) : clear_flag(flag_collisions_off);
    role(leader).X = 400, role(leader).Z = 500;
    const G3dBox box = role(leader).anim.box;
    role(leader).anim = ActInstance{};
    role(leader).anim.act = four_frames;
    role(leader).anim.box = box;
    edit_point[0] = 400, edit_point[1] = 0, edit_point[2] = 500;
    tap({});  // a frame without a move sets the role mode's speed
    tap({key_right});
    EXPECT_NEAR(edit_point[0], 405, 0.01);
    EXPECT_NEAR(edit_point[2], 500, 0.1);
    EXPECT_FLOAT_EQ(role(leader).X, edit_point[0]);
    EXPECT_FLOAT_EQ(role(leader).Z, edit_point[2]);
    EXPECT_EQ(role(leader).anim.picture, 3) << "a frame of its animation every frame, moving or not";
    if (!free) {
      EXPECT_FLOAT_EQ(role(leader).DIR, 90) << "facing the way it went";
    }
  }
}

// The animation dialog opens on the edited animation, its ACT edit taking the keys, and each edit's
// text selected whole: a digit typed over either replaces its number.
TEST_F(EditModeKeys, TheAnimationDialogOpensWithItsNumbersSelected) {
  edit_dialog_act = 77, edit_dialog_qq = 3;
  tap({'v'});
  ASSERT_EQ(running_dialog(), &IDD_SET_ACT);
  EXPECT_EQ(dlg_focus_id(), set_act_edit_act);
  const struct {
    int edit;
    char typed;
    const char* text;
  } edits[] = {{set_act_edit_act, '5', "5"}, {set_act_edit_qq, '4', "4"}};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.edit);
    set_dlg_focus(e.edit);
    dialog_takes_message(nullptr, platform::MessageId::Char, std::uintptr_t(e.typed), 0);
    EXPECT_EQ(get_dlg_item_text(e.edit), e.text);
  }
}

// In camera mode an arrow moves the point 100 a frame; with Ctrl held, the fine step of 5.
TEST_F(EditModeKeys, InCameraModeCtrlMovesThePointByTheFineStep) {
  const struct {
    const char* what;
    bool ctrl;
    float step;
  } moves[] = {{"plain", false, 100}, {"with Ctrl", true, 5}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    edit_point[0] = 500, edit_point[1] = 0, edit_point[2] = 500;
    tap({});  // a frame without a move sets the camera mode's speed
    m.ctrl ? tap({key_lctrl, key_up}) : tap({key_up});
    EXPECT_NEAR(std::hypot(edit_point[0] - 500, edit_point[2] - 500), m.step, 0.01);
  }
}

// The mode starts with no step: an arrow held from the mode's first frame moves nothing until a
// frame without a move has set the step (here the camera mode's 100).
TEST_F(EditModeKeys, AnArrowHeldFromTheFirstFrameMovesOnlyAfterAStillFrame) {
  set_flag(flag_collisions_off);  // free movement: any step at all shows
  edit_point[0] = 500, edit_point[1] = 0, edit_point[2] = 500;
  frame({key_up});
  EXPECT_FLOAT_EQ(edit_point[0], 500);
  EXPECT_FLOAT_EQ(edit_point[2], 500);
  tap({});
  tap({key_up});
  EXPECT_NEAR(std::hypot(edit_point[0] - 500, edit_point[2] - 500), 100, 0.01);
}

// The animation dialog closes on either button: OK takes the numbers typed into it, Cancel keeps
// the ones it opened with; either way the edited role takes the dialog's animation.
TEST_F(EditModeKeys, TheAnimationDialogClosesOnOkOrCancel) {
  constexpr std::uint16_t opened_act = 5200, typed_act = 5202;
  test_support::ActFolder acts;
  const std::vector<std::uint8_t> still = kit::act_block({kit::act_script("PA 0; ED; OV")});
  ASSERT_TRUE(acts.open({{opened_act, still}, {typed_act, still}}));
  const struct {
    const char* what;
    int button;
    std::uint16_t act;
  } buttons[] = {{"OK", dialog_ok, typed_act}, {"Cancel", dialog_cancel, opened_act}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.what);
    edit_dialog_act = opened_act, edit_dialog_qq = 0;
    queue_dialog_answer({{{set_act_edit_act, std::to_string(typed_act)}, {set_act_edit_qq, "0"}}, {}, b.button});
    tap({'v'});
    EXPECT_EQ(running_dialog(), nullptr);
    EXPECT_EQ(edit_dialog_act, b.act);
    EXPECT_EQ(role(leader).anim.act, b.act);
    EXPECT_TRUE(test_flag(flag_edit_animation));
    clear_flag(flag_edit_animation);
    clear_dialog_answers();
    abandon_dialog();
  }
}

// An arrow's step takes the view's look-at point along with the edit point, over the floor or
// free; with the look held (X) the view keeps its point while the edit point moves on.
TEST_F(EditModeKeys, AnArrowsStepTakesTheLookAlongUnlessTheLookIsHeld) {
  const float kept[3] = {-300, 40, -300};
  for (bool free : {false, true}) {
    for (bool look_still : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "free " << free << ", look held " << look_still);
      free ? set_flag(flag_collisions_off) : clear_flag(flag_collisions_off);
      look_still ? set_flag(flag_edit_look_still) : clear_flag(flag_edit_look_still);
      edit_point[0] = 500, edit_point[1] = 0, edit_point[2] = 500;
      tap({});  // a frame without a move sets the camera mode's speed
      std::copy(kept, kept + 3, field_camera_state.target_point);
      tap({key_up});
      ASSERT_FALSE(edit_point[0] == 500.0f && edit_point[2] == 500.0f) << "the point moved";
      const float* want = look_still ? kept : edit_point;
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(field_camera_state.target_point[k], want[k]) << "axis " << k;
    }
  }
  clear_flag(flag_edit_look_still);
}

// With the eye held (C) an arrow goes by the heading from the camera's eye to the edit point: Up
// straight away from the eye, Down towards it, Right and Left a quarter turn either side,
// whichever way the view itself looks.
TEST_F(EditModeKeys, WithTheEyeHeldTheArrowsGoByTheHeadingFromTheEyeToThePoint) {
  set_flag(flag_collisions_off);  // free movement: the step shows whole
  const struct {
    KeyCode key;
    float dx, dz;
  } arrows[] = {{key_up, 0, 100}, {key_down, 0, -100}, {key_right, 100, 0}, {key_left, -100, 0}};
  tap({'c'});
  ASSERT_TRUE(test_flag(flag_edit_eye_still));
  for (const auto& a : arrows) {
    SCOPED_TRACE(a.key);
    edit_point[0] = 700, edit_point[1] = 0, edit_point[2] = 900;
    tap({});  // a frame without a move sets the camera mode's speed
    field_camera.set_eye_xyz(700, 300, -100);
    field_camera.update();  // as the frame's drawing does: the held eye goes where it is put
    field_camera_state.current_angles[1] = 90;  // the view's own heading is not the one taken
    tap({a.key});
    EXPECT_NEAR(edit_point[0], 700 + a.dx, 0.5);
    EXPECT_NEAR(edit_point[2], 900 + a.dz, 0.5);
  }
  clear_flag(flag_edit_eye_still);
}

// X holding the look still leaves the edit point where it is; X letting the look move again takes
// the point from where the look stands, so that the next step starts there. The point alone: the
// edited role stays the one it was.
TEST_F(EditModeKeys, LettingTheLookMoveAgainTakesThePointFromTheLook) {
  float* const look = field_camera_state.target_point;
  field_camera_state.target_angles[0] = 0, field_camera_state.target_angles[1] = 200;  // a level look
  const int narrator = int(std::find_if(gmMapRole, gmMapRole + gmMapRoleCount,
                                        [](const MapRole& r) { return r.RoleID == narrator_role; }) - gmMapRole);
  ASSERT_NE(narrator, leader);
  edit_role_index = narrator;
  const struct {
    bool still;  // the look held after the press
    float point[3];
  } presses[] = {{true, {1, 2, 3}}, {false, {300, 40, 700}}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.still);
    edit_point[0] = 1, edit_point[1] = 2, edit_point[2] = 3;
    look[0] = 300, look[1] = 40, look[2] = 700;
    tap({'x'});
    EXPECT_EQ(test_flag(flag_edit_look_still) != 0, press.still);
    EXPECT_EQ((std::vector<float>{edit_point[0], edit_point[1], edit_point[2]}),
              (std::vector<float>(press.point, press.point + 3)));
    EXPECT_EQ(edit_role_index, narrator);
  }
  clear_flag(flag_edit_look_still);
}

// The animation dialog's OK sets the edited role down on the floor in its new animation, standing
// still until Space plays it; with free movement, or floating (a bird), it stays in the air where
// it was.
TEST_F(EditModeKeys, TheAnimationDialogsOkSetsTheRoleDownStill) {
  constexpr std::uint16_t known_act = 5200;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(known_act, "PA 0; ED; OV"));
  MapRole& r = role(leader);
  const std::uint32_t state = r.STATE;
  const struct {
    const char* what;
    bool free_movement;
    std::uint32_t floats;
    float y;
  } cases[] = {{"on foot", false, 0, 0},
               {"with free movement", true, 0, 40},
               {"floating", false, state_floats | state_no_floor_probe, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.free_movement ? set_flag(flag_collisions_off) : clear_flag(flag_collisions_off);
    r.Y = 40;
    r.STATE = state | state_playing | c.floats;
    queue_dialog_answer({{{set_act_edit_act, std::to_string(known_act)}, {set_act_edit_qq, "0"}}, {}, dialog_ok});
    tap({'v'});
    ASSERT_EQ(r.anim.act, known_act);
    EXPECT_FLOAT_EQ(r.Y, c.y);
    EXPECT_FALSE(r.STATE & state_playing);
    clear_flag(flag_edit_animation);
  }
  clear_dialog_answers();
  r.Y = 0;
  r.STATE = state;
}

// A frame that presses the right button, or holds Shift, ends there: Page Up in it raises nothing.
TEST_F(EditModeKeys, ARightPressOrShiftEndsTheFramesKeys) {
  const struct {
    const char* what;
    std::initializer_list<KeyCode> keys;
    float y;
  } frames[] = {{"Page Up alone", {key_page_up}, 50},
                {"with the right button", {key_mouse2, key_page_up}, 0},
                {"with Shift", {key_lshift, key_page_up}, 0}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    edit_point[0] = 100, edit_point[1] = 0, edit_point[2] = 500;
    tap(f.keys);
    EXPECT_FLOAT_EQ(edit_point[1], f.y);
  }
}

}  // namespace
