// The field controller: the player's input each field frame, in a fixed order of steps; a step
// that returns true ends the frame's input.
#include "field/field_controller.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/fame/fame.h"
#include "battle/fight.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/game_state_words.h"
#include "core/grp_input.h"
#include "core/log.h"
#include "core/random_r250.h"
#include "core/user_cfg.h"
#include "data/encounters.h"
#include "data/map_role.h"
#include "data/maps_lookups.h"
#include "field/edit_mode.h"
#include "field/field_camera_state.h"
#include "field/field_input_rules.h"
#include "field/map_file.h"
#include "field/map_effects.h"
#include "field/role_pick.h"
#include "field/map_notes.h"
#include "field/minimap.h"
#include "field/role_move.h"
#include "field/role_talk_start.h"
#include "field/role_walk.h"
#include "field/talk_view.h"
#include "g3d/ground_math.h"
#include "g3d/geometry.h"
#include "g3d/renderer.h"
#include "g3d/view_zoom.h"
#include "script/talk_queue.h"
#include "ui/cursor.h"
#include "ui/menu/menu_system.h"
#include "ui/summon/summon.h"
#include "ui/talk_msg.h"

// Counts walking frames for roll_encounter: it rises each step, drops back when all three walk
// tries are blocked, and is reset by each battle and on maps with encounter_set 0.
int encounter_step_count = 0;
// The role index under the mouse from hover, or -1; the edit mode's double click writes it too.
int debug_picked_role = -1;
int talk_partner_index = -1;
int idle_cursor_frames = 0;
// The low 28 bits count standing frames down to an idle animation; bit 31 marks one as playing.
std::uint32_t idle_timer = 1000;
// While it is 1 a walking frame takes the leader's kept_dir in place of DIR; standing clears it.
int keep_direction_word = 0;
int camera_follow_role = -1;

namespace {
constexpr int screen_centre_x = 320, screen_centre_y = 240;
constexpr int idle_cursor_limit = 600;
constexpr std::uint32_t idle_playing = 0x80000000, idle_count_mask = 0x0FFFFFFF;
constexpr std::uint32_t idle_reset = 1000, idle_after_anim = 200;
constexpr std::uint16_t idle_qqs[] = {94, 98, 99, 128, 160};
constexpr std::uint16_t cursor_act_plain = 9001, cursor_act_menu = 9003;
constexpr std::uint16_t cursor_examine = 8, cursor_busy = 9, cursor_talk = 10, cursor_rotate = 11,
                        cursor_minimap = 12, cursor_menu = 8;
constexpr std::uint16_t qq_stand = 0, qq_walk = 8, qq_run = 16;
constexpr float speed_walk = leader_walk_speed, speed_run = 14.0f, speed_outdoor = 8.0f, speed_riding = 16.0f,
                speed_developer = 30.0f;
constexpr float view_far_step = 200.0f;
constexpr float camera_key_turn = 2.0f;
constexpr float space_probe = 50.0f, space_reach = 100.0f;
constexpr int menu_icon_max = 60;
constexpr int menu_icon_left = 570, menu_icon_right = 639, menu_icon_top = 2, menu_icon_bottom = 49;
constexpr int edge_turn_left = 10, edge_turn_right = 630;
constexpr std::uint32_t state_not_pickable = 0x200;
constexpr std::uint32_t state_pickable = 0x400 | 0x800 | 0x2000 | 0x4000;
constexpr std::uint32_t state_under_mouse = 0x2000000;
constexpr std::uint32_t state_animated = 0x20;
constexpr std::uint32_t map_no_camera_turn = 0x20;
constexpr float fixed_eye_rise = 1400.0f;
constexpr std::uint32_t treasure_time_event = 3;
constexpr std::uint32_t treasure_event_seconds = 1800;

// Starts at -1 so the first frame always counts as a mouse move.
int mouse_copy[2] = {-1, -1};
bool minimap_dragging = false;
// The minimap drag's last mouse position, moved on every frame of the drag.
int drag_start[2] = {};
bool camera_rotating = false;
int rotate_start[2] = {};
// 0 until the first zoom press; after that it flips only at the 250 and 1750 bounds.
int zoom_direction = 0;

int mouse_x() { return grp_input.mouse_x(); }
int mouse_y() { return grp_input.mouse_y(); }
bool pressed(KeyCode k) { return grp_input.key_press(k) != 0; }
bool down(KeyCode k) { return grp_input.key_down(k) != 0; }

float wrap_degrees(float a) {
  // fmod keeps the sign, hence the add: -30 gives 330, 725 gives 5.
  a = std::fmod(a, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

void set_speeds(float v) { run_mode.set_speeds(v); }
void set_run(bool on) {
  // Both run flags move together here; stand drops back to walking whenever flags[1] is clear.
  run_mode.flags[0] = run_mode.flags[1] = on ? 1 : 0;
  set_speeds(on ? speed_run : speed_walk);
}

// The restart bit is set only on a change, so handing the same qq every frame never restarts the
// animation.
void set_role_qq(MapRole& r, std::uint16_t qq) {
  if (r.anim.qq == qq) return;
  r.anim.qq = qq;
  r.anim.state |= act_state_restart;
}

// Pitch and roll stay as the camera has them; only the yaw changes, wrapped into 0 to 360.
void set_camera_yaw(float yaw) {
  float gx = 0, gy = 0, gz = 0;
  field_camera.get_angles(&gx, &gy, &gz, nullptr, nullptr, nullptr);
  field_camera.set_angles(gx, wrap_degrees(yaw), gz);
}
float camera_yaw() {
  float gy = 0;
  field_camera.get_angles(nullptr, &gy, nullptr, nullptr, nullptr, nullptr);
  return gy;
}

bool in_box(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// Step 1 and 2: the far distance and the message boxes' switch.
void view_keys() {
  // The far distance has no upper bound.
  if (grp_input.key_repeat_fast('k')) view_far += view_far_step;
  // The far plane never comes down to the near one.
  if (grp_input.key_repeat_fast('j') && view_far - view_far_step > view_near + 1.0f) view_far -= view_far_step;
  // Both keys must be pressed in the same frame to toggle the hidden message boxes.
  if (pressed(key_rshift) && pressed(key_escape)) {
    if (test_flag(flag_talk_boxes_hidden))
      clear_flag(flag_talk_boxes_hidden);
    else
      set_flag(flag_talk_boxes_hidden);
  }
}

// Step 6.
void idle_cursor() {
  ++idle_cursor_frames;
  // After 600 frames without a mouse move the cursor is marked idle; any move clears it, leaves
  // key navigation and restarts the count.
  if (idle_cursor_frames >= idle_cursor_limit) mouse_idle = 1;
  if (mouse_x() != mouse_copy[0] || mouse_y() != mouse_copy[1]) {
    key_nav_mode = 0;
    mouse_idle = 0;
    mouse_copy[0] = mouse_x();
    mouse_copy[1] = mouse_y();
    idle_cursor_frames = 0;
  }
}

// The role under the mouse among those `accept` lets through (the roles' boxes turned by DIR).
template <class Accept, class Nearer>
int pick_under_mouse(Accept accept, Nearer nearer) {
  return pick_nearest_role(float(mouse_x()), float(mouse_y()), true, accept, nearer);
}

// Step 7: the role under the mouse and the cursor it shows.
void hover(const MapRole& p) {
  cursor_act.act = cursor_act_plain;
  // The cursor first points the way from the screen centre; a role found below replaces it.
  cursor_act.qq = std::uint16_t(cursor_sector_qq(get_screen_angle(mouse_x(), mouse_y(), screen_centre_x, screen_centre_y)));
  const bool developer = test_flag(flag_debug_overlay) != 0;
  // Every role loses the under-mouse bit first, so at most the picked one carries it after this
  // frame.
  for (int i = 0; i < gmMapRoleCount; ++i) gmMapRole[i].STATE &= ~state_under_mouse;
  debug_picked_role = pick_under_mouse(
      [&](const MapRole& r, int) {
        // Empty slots, ids from 0xFF00 up, the leader itself, roles with no pickable bit and roles
        // without a talk are never hovered.
        if (r.RoleID == 0 || r.RoleID >= 0xFF00 || &r == &p || !(r.STATE & state_pickable) || r.TALK == 0) return false;
        // With the developer overlay on, off-map and not-pickable roles can be hovered too.
        return developer || !(r.STATE & (state_off_map | state_not_pickable));
      },
      [](int) {});
  if (debug_picked_role < 0) return;
  MapRole& r = gmMapRole[debug_picked_role];
  cursor_act.qq = (r.STATE & state_talks_at_once) ? cursor_examine : cursor_talk;
  idle_cursor_frames = 0;
  // A touch-talk role that does not talk at once shows cursor qq 0.
  if ((r.STATE & state_touch_talk) && !(r.STATE & state_talks_at_once)) cursor_act.qq = 0;
  r.STATE |= state_under_mouse;
}

// The minimap's display: opaque, translucent, hidden, and round again.
void cycle_minimap() {
  // The word mirrors the display: 0 opaque, 1 translucent, 2 hidden, and showing a hidden map
  // turns translucency off again.
  std::uint32_t& mode = game_state_words[state_word_minimap_mode];
  if (!test_flag(flag_minimap_hidden)) {
    if (minimap.IsTranslucent() == 0) {
      mode = 1;
      minimap.set_translucent(1);
      minimap.set_alpha(5);
    } else {
      mode = 2;
      set_flag(flag_minimap_hidden);
    }
    return;
  }
  if (minimap.IsTranslucent() == 1) {
    minimap.set_translucent(0);
    minimap.set_alpha(0);
  }
  mode = 0;
  clear_flag(flag_minimap_hidden);
}

// Step 11: true while the mouse works the minimap.
bool minimap_input() {
  if (!(map_record.map_flags & map_has_minimap) || test_flag(flag_minimap_hidden)) return false;
  if (in_box(mouse_x(), mouse_y(), minimap.left(), minimap.top(), minimap.right(), minimap.bottom())) {
    cursor_act.qq = cursor_minimap;
    // A double click cycles the display and ends the input before a drag can begin.
    if (grp_input.key_double_press(key_mouse1)) {
      cycle_minimap();
      return true;
    }
    if (pressed(key_mouse1)) {
      minimap_dragging = true;
      drag_start[0] = mouse_x();
      drag_start[1] = mouse_y();
    }
  }
  // Once begun, the drag goes on while the button is down even with the mouse outside the box.
  if (!minimap_dragging) return false;
  cursor_act.qq = cursor_minimap;
  if (!down(key_mouse1)) {
    minimap_dragging = false;
    // The release frame also ends the input, so it never becomes a walk or a click.
    return true;
  }
  const int dx = mouse_x() - drag_start[0], dy = mouse_y() - drag_start[1];
  // The rectangle moves by the frame's delta and the start is reset after, so each frame adds only
  // its own motion.
  minimap.SetRect(minimap.left() + dx, minimap.top() + dy, minimap.right() + dx, minimap.bottom() + dy);
  drag_start[0] = mouse_x();
  drag_start[1] = mouse_y();
  return true;
}

// Step 12, the press: the menu icon or a role to talk to; true when the frame's input ends.
bool left_press(MapRole& p) {
  if (in_box(mouse_x(), mouse_y(), menu_icon_left, menu_icon_top, menu_icon_right, menu_icon_bottom)) {
    if (!role_bounds.on) {
      idle_cursor_frames = 0;
      SFLB_call_menu_system(MODE_ENTER, 0, 0);
    }
    // A click on the icon always ends the input; the menu opens only while role_bounds.on is
    // clear.
    return true;
  }
  // A role that is never clicked still counts as the nearest: the talk goes to the nearest
  // clickable role found before it, but the distance judged is the nearest role's.
  int picked = -1;
  bool too_far = false;
  pick_under_mouse(
      [&](const MapRole& r, int) {
        return r.RoleID != 0 && r.RoleID < 0xFF00 && &r != &p && !(r.STATE & state_off_map) &&
               (r.STATE & state_pickable) && r.TALK != 0;
      },
      [&](int i) {
        const MapRole& r = gmMapRole[i];
        if (!(r.STATE & state_never_clicked)) picked = i;
        // The callback can run for more than one role: picked keeps the last one without the
        // never-clicked bit, while too_far follows every role it is handed.
        too_far = role_too_far(p, r);
      });
  // No clickable role: the press goes on to the camera and walking steps, without walking this
  // frame.
  if (picked < 0) return false;
  // A role that is too far still ends the input, just without a talk.
  if (!too_far) start_role_talk(p, picked, true);
  return true;
}

// Step 12, the held button: the leader walks toward the mouse.
void left_held(MapRole& p, bool* walking) {
  // With an outside eye the heading runs from the camera to the leader; otherwise it is the stored
  // yaw.
  const float heading = field_camera.get_mode() == camera_mode_outside_eye
                            ? field_camera.heading_to(p.X, p.Y, p.Z)
                            : field_camera_state.current_angles[1];
  // The screen angle is turned by the heading: 90 on screen with heading 300 gives DIR 30.
  p.DIR = std::fmod(get_screen_angle(mouse_x(), mouse_y(), screen_centre_x, screen_centre_y) + heading, 360.0f);
  *walking = true;
  mouse_idle = 0;  // shown, while the count of frames without a move goes on
}

// Step 13.
void camera_rotation() {
  if (map_record.map_flags & map_no_camera_turn) return;
  // Option 1 turns by screen edges: 2 degrees a frame with the mouse left of x 10 or right of x
  // 630, and the right button then does nothing here.
  if (user_options[option_camera_rotation] == 1) {
    if (mouse_x() < edge_turn_left) set_camera_yaw(camera_yaw() + camera_key_turn);
    if (mouse_x() > edge_turn_right) set_camera_yaw(camera_yaw() - camera_key_turn);
    return;
  }
  if (pressed(key_mouse2)) {
    mouse_idle = 0;
    camera_rotating = true;
    // The camera snaps its angles while the right button turns it.
    field_camera.set_angle_interp(camera_snap);
    rotate_start[0] = mouse_x();
    rotate_start[1] = mouse_y();
  }
  if (!camera_rotating) return;
  if (down(key_mouse2)) {
    if (field_camera.get_mode() != camera_mode_outside_eye) {
      // Half the mouse's x offset turns the yaw, then the mouse goes back to the start, so each
      // frame measures a fresh offset: 20 pixels right takes 10 degrees off.
      set_camera_yaw(camera_yaw() - float(mouse_x() - rotate_start[0]) / 2.0f);
      grp_input.set_mouse_pos(rotate_start[0], rotate_start[1]);
    }
    cursor_act.qq = cursor_rotate;
  } else if (field_camera.angles_arrived()) {
    camera_rotating = false;
    // After the release the rotation stays on until the camera's angles arrive, and only then gets
    // the saved angle interpolation back.
    field_camera.set_angle_interp(field_view_saved.angle_interp);
  }
}

// Step 14: the developer overlay's camera keys.
void developer_keys(MapRole& p) {
  if (!test_flag(flag_debug_overlay)) return;
  auto both_distances = [](float step) {
    float look = 0, dist = 0;
    field_camera.get_look_distance(&look, nullptr);
    field_camera.get_distance(&dist, nullptr);
    // Both distances move together and stay within 50 to 5500.
    field_camera.set_look_distance(std::clamp(look + step, 50.0f, 5500.0f));
    field_camera.set_distance(std::clamp(dist + step, 50.0f, 5500.0f));
  };
  if (grp_input.key_repeat_fast(key_home)) both_distances(50.0f);
  if (grp_input.key_repeat_fast(key_end)) both_distances(-50.0f);
  // Page Up wins when both keys are pressed; the leader and the look point rise together by 10.
  const float rise = pressed(key_page_up) ? 10.0f : pressed(key_page_down) ? -10.0f : 0.0f;
  p.Y += rise;
  field_camera_state.target_point[1] += rise;
  if (pressed(key_joy_button1 + 3)) {
    float look = 0;
    field_camera.get_look_distance(&look, nullptr);
    // The look distance bounces by 250 between the bounds, unclamped: from 1750 it goes to 1500,
    // and from 250 or the first press it goes up.
    if (look >= 1750.0f) zoom_direction = -1;
    if (look <= 250.0f) zoom_direction = 1;
    if (zoom_direction == 0) zoom_direction = 1;
    field_camera.set_look_distance(look + 250.0f * float(zoom_direction));
  }
  if (pressed('z')) field_camera.set_mode(camera_mode_outside_eye);
  if (pressed('x')) {
    // The orbit camera comes with its own interpolation, eye mode, divisor and eye speed in one
    // press.
    field_camera.set_mode(camera_mode_orbit);
    field_camera.set_point_interp(camera_proportional);
    field_camera.set_angle_interp(camera_snap);
    field_camera.set_eye_mode(camera_eye_glides);
    field_camera.set_point_divisor(3.0f);
    field_camera.set_eye_speed(50.0f);
  }
}

// Step 15: true when the keys turned the camera this frame.
bool keyboard_camera_turn(MapRole& p) {
  // No turn without a Shift key or one of the joystick buttons at offsets 2, 4 and 5 from
  // key_joy_button1.
  const bool modifier = down(key_lshift) || down(key_rshift) || down(key_joy_button1 + 2) ||
                        down(key_joy_button1 + 4) || down(key_joy_button1 + 5);
  if (!modifier) return false;
  bool turned = false;
  if (test_flag(flag_debug_overlay)) {
    float pitch = 0, yaw = 0, roll = 0;
    field_camera.get_angles(&pitch, &yaw, &roll, nullptr, nullptr, nullptr);
    if (down(key_up) || down(key_joy_up)) {
      // The developer's pitch stays within 0 to 90, 2 degrees a frame.
      field_camera.set_angles(std::min(pitch + 2.0f, 90.0f), yaw, roll);
      turned = true;
    }
    if (down(key_down) || down(key_joy_down)) {
      field_camera.set_angles(std::max(pitch - 2.0f, 0.0f), yaw, roll);
      turned = true;
    }
  }
  if (!(map_record.map_flags & map_no_camera_turn)) {
    // Each turn key held is a turn of the frame, also when the other way's key cancels it: the
    // frame walks no more than a frame of one turn key does.
    const bool left = down(key_left) || down(key_joy_left) || down(key_joy_button1 + 4);
    const bool right = down(key_right) || down(key_joy_right) || down(key_joy_button1 + 5);
    if (left || right) {
      // With both ways held the yaw does not change, yet the leader stands and the frame counts as
      // turned.
      set_camera_yaw(camera_yaw() + (left ? camera_key_turn : 0.0f) - (right ? camera_key_turn : 0.0f));
      p.anim.qq = qq_stand;
      Take_3dActData(&p.anim);
      turned = true;
    }
  }
  // True makes run_field skip walking, standing, Space talk and the menu key this frame.
  return turned;
}

void start_battle(std::uint16_t battle) {
  SFLB_Call_Fight(battle);
  // Each battle, forced or rolled, starts the step count again.
  encounter_step_count = 0;
}

// Step 16: Ctrl+F forces an encounter.
bool forced_encounter(MapRole& p) {
  if (!(down(key_lctrl) || down(key_rctrl)) || !pressed('f')) return false;
  const std::uint16_t battle = roll_encounter(&p, encounter_step_count, 1);
  // A roll of 0 means no battle, and the frame's input goes on.
  if (battle == 0) return false;
  start_battle(battle);
  return true;
}

// Step 17: the walking keys and the q/e/Tab camera keys.
void walk_keys(MapRole& p, bool* walking) {
  if (pressed(key_tab)) set_camera_yaw(0.0f);
  bool turned = false;
  if (!(map_record.map_flags & map_no_camera_turn)) {
    if (down('q')) set_camera_yaw(camera_yaw() - camera_key_turn), turned = true;
    if (down('e')) set_camera_yaw(camera_yaw() + camera_key_turn), turned = true;
  }
  // A double press on any arrow key switches running on.
  for (KeyCode k : {key_up, key_down, key_left, key_right})
    if (grp_input.key_double_press(k)) set_run(true);
  const float heading = field_camera.heading_to(p.X, p.Y, p.Z);
  // The heading from the camera to the leader becomes the stored yaw that left_held reads.
  field_camera_state.current_angles[1] = heading;
  WalkKeys keys;
  keys.up = down(key_up), keys.down = down(key_down), keys.left = down(key_left), keys.right = down(key_right);
  keys.joy_up = down(key_joy_up), keys.joy_down = down(key_joy_down);
  keys.joy_left = down(key_joy_left), keys.joy_right = down(key_joy_right);
  float angle = 0;
  if (walk_key_angle(keys, &angle)) {
    // walk_key_angle gives an angle only when a walk key is held; it is added to the heading.
    p.DIR = std::fmod(heading + angle, 360.0f);
    *walking = true;
  }
  if (turned) {
    G3dVector eye{};
    // A q or e turn applies the goal view in the same frame.
    field_camera.apply_goal_view(&eye);
  }
}

// Step 18.10.
bool roll_battle(MapRole& p) {
  if (test_flag(flag_no_random_battles)) return false;
  const std::uint16_t battle = roll_encounter(&p, encounter_step_count, 0);
  if (battle != 0 && check_maps_nofight(map_record.map_number) == 0) {
    if (test_flag(flag_battle_sequence) && game_state_words[state_word_battles_left] == 0) return true;
    log_trace("Start Call Fight:%d", battle);
    start_battle(battle);
    log_trace("End Call Fight:%d", battle);
  }
  if (map_record.encounter_set == 0) encounter_step_count = 0;
  return false;
}

// Step 18: one walking frame; true when the frame's input ends.
bool walk(MapRole& p) {
  // The menu icon offset climbs to 60 while walking and falls back to 0 while standing.
  menu_icon_offset = std::int16_t(std::min(menu_icon_offset + 1, menu_icon_max));
  idle_timer = idle_reset;
  restart_menu_icon();
  std::uint16_t qq = run_mode.on() ? qq_run : qq_walk;
  p.STATE &= ~state_animated;
  // The speed set last wins: riding over developer over outdoor over run or walk; an outdoor map
  // also clears both run flags and still shows the run animation.
  set_speeds(run_mode.on() ? speed_run : speed_walk);
  if (map_record.map_flags & map_outdoor) {
    run_mode.flags[0] = run_mode.flags[1] = 0;
    qq = qq_run;
    set_speeds(speed_outdoor);
  }
  if (test_flag(flag_speed_up)) set_speeds(speed_developer);
  set_role_qq(p, qq);
  if (party_riding) set_speeds(speed_riding);
  if (keep_direction_word == 1) p.DIR = p.kept_dir;
  float dx = 0, dz = 0;
  walk_step(p.DIR, run_mode.speeds[0], run_mode.speeds[1], &dx, &dz);
  ++encounter_step_count;
  int res = walk_role(&p, dx, 0, dz);
  // A blocked step (-2) tries the x part alone, then the z part alone; when all three fail the
  // step is not counted.
  if (res == -2) res = walk_role(&p, dx, 0, 0);  // slide along the wall
  if (res == -2) res = walk_role(&p, 0, 0, dz);
  if (res == -2) {
    Take_3dActData(&p.anim);
    --encounter_step_count;
  }
  // A result of 0 or more is the touched role: a touch-talk role on the map queues its talk and
  // ends the input.
  if (res >= 0 && (gmMapRole[res].STATE & state_touch_talk) && !(gmMapRole[res].STATE & state_off_map)) {
    add_talks_proc(&gmMapRole[res]);
    return true;
  }
  if (map_record.map_flags & map_eye_follows_height) {
    // The map's one fixed eye point rises with the walker: a talk's end puts the eye back on it.
    field_camera.get_eye(&map_record.fixed_eye);
    map_record.fixed_eye.y = p.Y + fixed_eye_rise;
    field_camera.set_eye(map_record.fixed_eye);
  }
  float* look = field_camera_state.target_point;
  // The look point sits 100 above the leader.
  look[0] = p.X, look[1] = p.Y + 100.0f, look[2] = p.Z;
  // A map note found at the leader ends the input.
  if (check_map_notes(&p) != 0) return true;
  if (test_flag(flag_switch_8) || test_flag(flag_rain))
    for (DriftEmitter* e : weather_emitters)
      if (e) e->set_center(p.X, p.Z);
  return roll_battle(p);
}

// Step 19: standing still, with the idle animations.
void stand(MapRole& p) {
  if (in_box(mouse_x(), mouse_y(), menu_icon_left, menu_icon_top, menu_icon_right, menu_icon_bottom)) {
    cursor_act.act = cursor_act_menu;
    cursor_act.qq = cursor_menu;
  }
  menu_icon_offset = std::int16_t(std::max(menu_icon_offset - 1, 0));
  keep_direction_word = 0;
  p.STATE &= ~state_push_armed;
  // Riding sets the stand qq directly, without the restart bit.
  if (party_riding) {
    p.anim.qq = qq_stand;
  } else if ((idle_timer & idle_playing) && (p.anim.state & act_state_finished)) {
    // A finished idle animation clears bit 31 and counts 200 frames to the next; from the start-up
    // 1000 the first idle comes after 1000 standing frames.
    idle_timer = idle_after_anim;
  } else if (!(idle_timer & idle_playing)) {
    --idle_timer;
    if ((idle_timer & idle_count_mask) == 0) {
      idle_timer = idle_playing;
      // An idle animation is picked at random among the five, with bit 31 set and a count of 0.
      set_role_qq(p, idle_qqs[rand_below(std::size(idle_qqs))]);
    } else {
      set_role_qq(p, qq_stand);
    }
  }
  Take_3dActData(&p.anim);
  // Running lasts only while flags[1] is set, which an outdoor walk clears.
  if (!run_mode.flags[1]) set_run(false);
}

// Step 20: Space talks to the first role in front of the leader or close by.
bool space_talk(MapRole& p) {
  if (!pressed(key_space) && !pressed(key_joy_button1)) return false;
  float dx = 0, dz = 0;
  // The probe is 50 units ahead of the leader along DIR.
  walk_step(p.DIR, space_probe, space_probe, &dx, &dz);
  for (int i = 0; i < gmMapRoleCount; ++i) {
    const MapRole& r = gmMapRole[i];
    // The leader, off-map, not-searched and never-clicked roles and roles without a talk are
    // skipped.
    if (&r == &p || (r.STATE & (state_off_map | state_not_searched | state_never_clicked)) || r.TALK == 0) continue;
    const float ex = r.X - p.X, ey = r.Y - p.Y, ez = r.Z - p.Z;
    // A role qualifies when the leader's box, moved by the probe, touches it or its centre is
    // within 100; the first in table order wins, not the nearest.
    if (!test_role_overlap(&p, dx, 0, dz, &r) && std::sqrt(ex * ex + ey * ey + ez * ez) > space_reach) continue;
    start_role_talk(p, i, false);
    return true;
  }
  return false;
}

// Step 21.
void menu_key(const MapRole& p) {
  // Joystick button 1 also talks in space_talk, which runs first; the menu opens only when no talk
  // started there.
  if ((pressed(key_enter) || pressed(key_joy_button1)) && !(p.STATE & state_held) && !role_bounds.on) {
    idle_cursor_frames = 0;
    SFLB_call_menu_system(MODE_ENTER, 0, 0);
  }
}

// Step 22: runs in a frame whose keys turned the camera too. The frame timer counts the seconds.
void timed_treasure_event() {
  // Every 1800 seconds of the frame timer the count goes back to 0 and the treasure event fires.
  if (treasure_seconds >= treasure_event_seconds) {
    treasure_seconds = 0;
    treasure_event(treasure_time_event, treasure_event_seconds, 0);
  }
}
}  // namespace

void reset_field_controller() {
  encounter_step_count = 0;
  debug_picked_role = talk_partner_index = camera_follow_role = -1;
  idle_cursor_frames = 0;
  idle_timer = idle_reset;
  keep_direction_word = 0;
  mouse_copy[0] = mouse_copy[1] = -1;
  minimap_dragging = camera_rotating = false;
  drag_start[0] = drag_start[1] = rotate_start[0] = rotate_start[1] = 0;
  zoom_direction = 0;
  menu_icon_offset = 0;
  run_mode = RunMode{};
}

void run_field() {
  // With no valid leader the frame takes no input at all, not even the view keys.
  if (player_role_index < 0 || player_role_index >= gmMapRoleCount) return;
  MapRole& p = gmMapRole[player_role_index];
  view_keys();
  // The edit mode replaces every later step, after the view keys have run.
  if (test_flag(flag_edit_mode)) {
    cursor_act.qq = cursor_busy;
    field_edit_mode();
    return;
  }
  input_summon();
  // Captured input, or a tick_input_wait result of 0, ends the frame before any leader input.
  if (test_flag(flag_input_captured) || tick_input_wait() == 0) return;
  if (p.STATE & state_held) {
    cursor_act.qq = cursor_busy;
    return;
  }
  idle_cursor();
  hover(p);
  // A double click switches running on before the press itself is handled.
  if (grp_input.key_double_press(key_mouse1)) set_run(true);
  if (pressed('m')) cycle_minimap();
  if (pressed('r')) set_run(!run_mode.on());
  if (minimap_input()) return;
  bool walking = false;
  if (pressed(key_mouse1)) {
    // A press is handled as a click; only a button already held walks the leader.
    if (left_press(p)) return;
  } else if (down(key_mouse1)) {
    left_held(p, &walking);
  }
  camera_rotation();
  developer_keys(p);
  const bool turned = keyboard_camera_turn(p);
  if (forced_encounter(p)) return;
  // A frame the keys turned skips walking, standing, Space talk and the menu key, but still
  // reaches the treasure timer.
  if (!turned) {
    walk_keys(p, &walking);
    if (walking) {
      if (walk(p)) return;
    } else {
      stand(p);
    }
    if (space_talk(p)) return;
    menu_key(p);
  }
  timed_treasure_event();
}
