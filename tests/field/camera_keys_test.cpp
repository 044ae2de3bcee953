// The field's camera keys: which key turns the yaw which way, Tab behind the hero, maps whose
// camera does not turn, the view rebuilt at once after q/e, and a turning frame that neither
// walks nor talks.
#include <cmath>
#include <initializer_list>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/user_cfg.h"
#include "field/field_controller.h"
#include "field/map_file.h"
#include "field/role_talk_start.h"
#include "script/talk_queue.h"
#include "g3d/g3d_view.h"
#include "tests/field/field_controller_fixture.h"

namespace {
using walk_test::FieldController;
using walk_test::key_joy_turn_left;
using walk_test::key_joy_turn_right;

constexpr std::uint16_t map_camera_fixed = 0x20;  // the map's camera never turns
constexpr float start_yaw = 100.0f;

class CameraKeys : public FieldController {
 protected:
  CameraKeys() {
    g3d_view_set_current(&view_);
    set_yaw(start_yaw);
  }
  ~CameraKeys() override { g3d_view_set_current(nullptr); }
  static void set_yaw(float yaw) {
    float pitch = 0;
    field_camera.get_angles(&pitch, nullptr, nullptr, nullptr, nullptr, nullptr);
    field_camera.set_angles(pitch, yaw, 0);
  }
  static float yaw() {
    float y = 0;
    field_camera.get_angles(nullptr, &y, nullptr, nullptr, nullptr, nullptr);
    return y;
  }
  G3dView view_{};
};

TEST_F(CameraKeys, EachKeyTurnsTheYawItsOwnWayAndOnlyAKeyboardTurnHoldsTheWalk) {
  struct Case {
    const char* what;
    std::initializer_list<KeyCode> held;
    std::uint16_t map_flags;
    float yaw;
    bool walks;
  } cases[] = {
      {"Shift+Left", {key_lshift, key_left}, 0, 102, false},
      {"Shift+Right", {key_lshift, key_right}, 0, 98, false},
      {"right Shift+Left", {key_rshift, key_left}, 0, 102, false},
      {"Shift+Left with Up", {key_lshift, key_left, key_up}, 0, 102, false},
      {"joystick turn-left button", {key_joy_turn_left}, 0, 102, false},
      {"joystick turn-right button", {key_joy_turn_right}, 0, 98, false},
      {"joystick modifier with Left", {walk_test::key_joy_turn_modifier, key_left}, 0, 102, false},
      {"joystick modifier with Right", {walk_test::key_joy_turn_modifier, key_right}, 0, 98, false},
      {"joystick zoom button with Left walks", {walk_test::key_joy_zoom, key_left}, 0, start_yaw, true},
      {"q", {'q'}, 0, 98, false},
      {"e", {'e'}, 0, 102, false},
      {"q with Up", {'q', key_up}, 0, 98, true},
      {"Left alone walks", {key_left}, 0, start_yaw, true},
      {"Tab", {key_tab}, 0, 0, false},
      {"Tab in a Shift turn's frame", {key_lshift, key_left, key_tab}, 0, 102, false},
      {"Shift+Left on a fixed-camera map walks", {key_lshift, key_left}, map_camera_fixed, start_yaw, true},
      {"q on a fixed-camera map", {'q'}, map_camera_fixed, start_yaw, false},
      {"e on a fixed-camera map", {'e'}, map_camera_fixed, start_yaw, false},
      {"Tab on a fixed-camera map", {key_tab}, map_camera_fixed, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_record.map_flags = c.map_flags;
    set_yaw(start_yaw);
    p().X = 100, p().Z = 500;
    frame(c.held);
    EXPECT_FLOAT_EQ(yaw(), c.yaw);
    EXPECT_EQ(p().X != 100 || p().Z != 500, c.walks);
    frame();
  }
}

// Keys held together in one field frame, each by the rule of its step: any turn key held turns
// the frame (also when the other way's key cancels the yaw), and a turned frame neither walks nor
// talks; of the walking keys the later rule wins (Up with Down walks toward the camera, Left with
// Right to the right); a walking key wins over the held left button's direction.
TEST_F(CameraKeys, KeysHeldTogetherFollowTheRulesOfTheirSteps) {
  const int v = add_role(200, 150, 0, 500);
  role(v).TALK = 33;
  constexpr float no_walk = -1;
  struct Case {
    const char* what;
    bool mouse_held;  // the left button pressed in the frame before, and held
    std::initializer_list<KeyCode> held;
    float yaw;
    float walk_angle;  // from the camera's heading; no_walk: the leader stays
  } cases[] = {
      {"Shift+Left+Right", false, {key_lshift, key_left, key_right}, start_yaw, no_walk},
      {"Shift+Left+Right with Up", false, {key_lshift, key_left, key_right, key_up}, start_yaw, no_walk},
      {"Shift+Left+Right with Space", false, {key_lshift, key_left, key_right, key_space}, start_yaw, no_walk},
      {"both joystick turn buttons with Up", false, {key_joy_turn_left, key_joy_turn_right, key_up}, start_yaw,
       no_walk},
      {"the joystick's turn-left button with its Right", false, {key_joy_turn_left, key_joy_right}, start_yaw,
       no_walk},
      {"Up with Down", false, {key_up, key_down}, start_yaw, 0},
      {"Left with Right", false, {key_left, key_right}, start_yaw, 90},
      {"the four arrows", false, {key_up, key_down, key_left, key_right}, start_yaw, 135},
      {"q with e", false, {'q', 'e'}, start_yaw, no_walk},
      {"the held button with Up", true, {key_mouse1, key_up}, start_yaw, 180},
      {"the held button with Shift+Left", true, {key_mouse1, key_lshift, key_left}, start_yaw + 2, no_walk},
      {"the held button with Shift+Left+Right", true, {key_mouse1, key_lshift, key_left, key_right}, start_yaw,
       no_walk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_yaw(start_yaw);
    p().X = 100, p().Z = 500, p().DIR = 90;  // facing the role, 100 away
    p().anim.qq = 8;
    point(600, 240);
    if (c.mouse_held) frame({key_mouse1});
    const float x = p().X, z = p().Z;
    const float heading = field_camera.heading_to(p().X, p().Y, p().Z);
    frame(c.held);
    EXPECT_FLOAT_EQ(yaw(), c.yaw);
    const bool walked = p().X != x || p().Z != z;
    EXPECT_EQ(walked, c.walk_angle != no_walk);
    if (walked) {
      EXPECT_FLOAT_EQ(p().DIR, std::fmod(heading + c.walk_angle, 360.0f));
    } else {
      EXPECT_EQ(p().anim.qq, 0) << "stands";
    }
    EXPECT_EQ(talk_partner_index, -1) << "no talk in a turned frame";
    frame();
  }
}

TEST_F(CameraKeys, TurnsWrapAroundZero) {
  set_yaw(1);
  frame({'q'});
  EXPECT_FLOAT_EQ(yaw(), 359);
  frame();
  frame({key_lshift, key_left});
  EXPECT_FLOAT_EQ(yaw(), 1);
}

// q and e rebuild the view from the camera's goals in their own frame, so the turned view draws
// at once; the Shift turns leave the view to the next draw.
TEST_F(CameraKeys, QAndERebuildTheViewAtOnce) {
  struct Case {
    const char* what;
    std::initializer_list<KeyCode> held;
    bool rebuilt;
  } cases[] = {{"q", {'q'}, true}, {"e", {'e'}, true}, {"Shift+Left", {key_lshift, key_left}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const G3dVector stale_eye{7, 8, 9, 1}, stale_target{7, 8, 90, 1};
    g3d_view_look_at(stale_eye.x, stale_eye.y, stale_eye.z, 1, stale_target.x, stale_target.y, stale_target.z, 1);
    frame(c.held);
    const G3dView seen = view_;
    Camera goal = field_camera;
    G3dVector goal_eye{};
    goal.apply_goal_view(&goal_eye);
    if (c.rebuilt) {
      EXPECT_FLOAT_EQ(seen.eye.x, goal_eye.x);
      EXPECT_FLOAT_EQ(seen.eye.y, goal_eye.y);
      EXPECT_FLOAT_EQ(seen.eye.z, goal_eye.z);
      for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(seen.view.m[k], view_.view.m[k]) << k;
      EXPECT_NE(seen.eye.z, stale_eye.z);
    } else {
      EXPECT_EQ(seen.eye.x, stale_eye.x);
      EXPECT_EQ(seen.eye.z, stale_eye.z);
      EXPECT_EQ(seen.target.z, stale_target.z);
    }
    frame();
  }
}

TEST_F(CameraKeys, ATurningFrameNeitherTalksNorOpensTheMenu) {
  const int v = add_role(200, 150, 0, 500);
  role(v).TALK = 33;
  p().DIR = 90;  // facing the role
  frame({key_lshift, key_left, key_space});
  EXPECT_EQ(talk_partner_index, -1);
  EXPECT_FALSE(p().STATE & state_held);
  frame();
  frame({key_lshift, key_left, key_enter});
  EXPECT_EQ(GameMode, mode_field);
  frame();
  frame({key_space});
  EXPECT_EQ(talk_partner_index, v) << "the same Space without the turn talks";
}

// The right button turns the camera at once, without the glide, half a degree for each pixel the
// pointer goes; once it is let go and the camera stands at its goal, turns glide again as the
// scene's saved camera has them.
TEST_F(CameraKeys, ARightDragTurnsAtOnceAndTheSavedGlideComesBackAfter) {
  const FieldCameraState saved = field_view_saved;
  field_view_saved.angle_interp = camera_proportional;
  field_camera.set_angle_interp(camera_proportional);
  grp_input.set_mouse_pos(300, 240);
  frame({key_mouse2});
  EXPECT_EQ(field_camera.get_angle_interp(), camera_snap);
  grp_input.set_mouse_pos(340, 240);
  frame({key_mouse2});
  EXPECT_FLOAT_EQ(yaw(), start_yaw - 20) << "half a degree a pixel, against the pointer's way";
  EXPECT_EQ(grp_input.mouse_x(), 300) << "the pointer is put back where the drag began";
  field_camera.update();  // the frame's draw takes the camera to its goal
  frame();
  EXPECT_EQ(field_camera.get_angle_interp(), camera_proportional);
  field_view_saved = saved;
}

// With the edge-turn camera option the pointer within ten pixels of the left or right side turns
// the camera a step each frame; anywhere else, and on a map whose camera never turns, it stays.
TEST_F(CameraKeys, WithTheEdgeTurnOptionThePointerAtASideTurnsTheCamera) {
  const int option = user_options[option_camera_rotation];
  user_options[option_camera_rotation] = 1;
  struct Case {
    int x;
    std::uint16_t map_flags;
    float yaw;
  } cases[] = {{5, 0, 102}, {9, 0, 102}, {10, 0, start_yaw}, {320, 0, start_yaw}, {630, 0, start_yaw},
               {631, 0, 98},  {639, 0, 98}, {5, map_camera_fixed, start_yaw}, {635, map_camera_fixed, start_yaw}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " map flags " << c.map_flags);
    map_record.map_flags = c.map_flags;
    set_yaw(start_yaw);
    grp_input.set_mouse_pos(c.x, 240);
    frame();
    EXPECT_FLOAT_EQ(yaw(), c.yaw);
    frame();
    EXPECT_FLOAT_EQ(yaw(), c.yaw == start_yaw ? start_yaw : 2 * c.yaw - start_yaw) << "every frame";
  }
  user_options[option_camera_rotation] = option;
}

// With the developer overlay the X key's orbit camera turns at once: a new yaw and pitch are
// reached by the next update, where the camera before the key glided toward them.
TEST_F(CameraKeys, TheXKeysOrbitCameraTurnsAtOnce) {
  auto turned_at_once = [] {
    float pitch = 0, yaw_goal = 0;
    field_camera.get_angles(&pitch, &yaw_goal, nullptr, nullptr, nullptr, nullptr);
    field_camera.update();  // at rest first
    for (int i = 0; i < 200; ++i) field_camera.update();
    field_camera.set_angles(pitch + 20, yaw_goal + 60, 0);
    field_camera.update();
    float cx = 0, cy = 0;
    field_camera.get_angles(nullptr, nullptr, nullptr, &cx, &cy, nullptr);
    return std::fabs(cx - (pitch + 20)) < 0.01f && std::fabs(cy - (yaw_goal + 60)) < 0.01f;
  };
  field_camera.set_angle_interp(camera_proportional);
  field_camera.set_angle_divisor(4.0f);
  EXPECT_FALSE(turned_at_once()) << "the glide before the key";
  set_flag(flag_debug_overlay);
  frame({'x'});
  clear_flag(flag_debug_overlay);
  EXPECT_TRUE(turned_at_once());
}

// With the developer overlay the X key's orbit camera glides its eye to a new place at 50 a
// frame: the camera at rest, X, then Tab's turn behind the leader moves the eye 50 a frame
// where it would have jumped there.
TEST_F(CameraKeys, AfterTheXKeyTheEyeGlidesToItsNewPlaceFiftyAFrame) {
  auto draw_frame = [] {  // what the field's draw does to the camera
    field_camera.update();
    field_camera.apply_view();
  };
  for (int i = 0; i < 200; ++i) draw_frame();  // at rest
  set_flag(flag_debug_overlay);
  frame({'x'});
  clear_flag(flag_debug_overlay);
  frame({key_tab});
  G3dVector eye{};
  field_camera.get_eye(&eye);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const G3dVector before = eye;
    draw_frame();
    field_camera.get_eye(&eye);
    EXPECT_NEAR(std::hypot(eye.x - before.x, eye.y - before.y, eye.z - before.z), 50, 0.05f);
  }
}

}  // namespace
