// The title screen.
#include "ui/title/title_screen.h"

#include <cstring>

#include "base/base_camp.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/user_cfg.h"
#include "data/map_role.h"
#include "data/maps_init.h"
#include "data/maps_music.h"
#include "data/party.h"
#include "field/debug_overlay.h"
#include "field/field_camera_state.h"
#include "field/map_change.h"
#include "field/scene_anim.h"
#include "g3d/act_draw.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/renderer.h"
#include "g3d/wld_loader.h"
#include "script/talk_queue.h"
#include "script/talk_timer.h"
#include "sound/sfx_bank.h"
#include "ui/cursor.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_system.h"
#include "ui/menu/options_panel.h"
#include "ui/title/new_game.h"
#include "ui/saves/save_load.h"
#include "ui/screen_button.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"
#include "ui/talk_text.h"
#include "ui/ui_numbers.h"

// Runs the title screen as a state machine in title_state, which SFLB_call_game_start resets on
// entry and update_game_start advances each frame. From the start state it aims the camera, plays
// the intro animation and opens the menu; a confirmed choice plays the transition, and
// act_on_choice then starts a new game, opens the load screen or the options panel, plays the
// story, or quits. input_game_start reads input only in the menu and options states.
// draw_game_start draws while GameMode is mode_title, and title_instance carries the running
// animation's progress between frames.
TextInputField* title_name_field = nullptr;
int title_state = title_start;
int title_choice = title_new_game;
ActInstance title_instance;

namespace {

constexpr std::uint16_t title_music_map = 1;

// The camera looks at the title from just above the ground.
constexpr float title_distance = 910;
constexpr float title_angles[3] = {-2, 0, 0};
constexpr float title_point[3] = {0, -10, 0};

// The menu: the mouse area, the rows' pitch, the pictures' places.
constexpr int menu_left = 256, menu_right = 383, menu_top = 196, menu_bottom = 360, menu_pitch = 33;
constexpr int menu_x = 256, menu_y = 195;
// Each item picture's offset below menu_y; hit testing instead divides by menu_pitch in
// title_item_at.
constexpr int menu_row_y[title_items] = {0, 32, 65, 98, 130};
// The chosen item draws qq i + 5 instead of i: with title_choice 2, row 2 uses qq 7 and every
// other row its own index.
constexpr std::uint16_t menu_chosen_qq_offset = 5;

// Where the pointer stood when the menu last looked.
PointerWatch title_pointer;

// The transition's pictures: its sound, then the fade out.
constexpr std::uint16_t transition_sound_picture = 20;
constexpr std::uint16_t transition_fade_picture = 36;

constexpr int render_mode_flat = 2, render_mode_normal = 6;
constexpr float fade_step_slow = 10, fade_step_entry = 20, fade_step_at_once = 255;

// Starts a fade from 255 down to 0 with the given step; the callers differ only in step.
void fade_in(float step) { start_fade(255, 0, 0, 0, 0, step); }

// Snaps angle, point and distance interpolation so the camera jumps to the title view instead of
// gliding, and writes the same distance and point into field_camera_state so both agree; update
// and apply_view make it take effect before the next draw.
void aim_title_camera() {
  Camera& c = field_camera;
  c.set_angle_interp(camera_snap);
  c.set_point_interp(camera_snap);
  c.set_dist_interp(camera_snap);
  c.set_look_distance(title_distance);
  c.set_distance(title_distance);
  field_camera_state.look_distance = title_distance;
  field_camera_state.distance = title_distance;
  c.set_angles(title_angles[0], title_angles[1], title_angles[2]);
  c.set_point(title_point[0], title_point[1], title_point[2]);
  for (int i = 0; i < 3; ++i) field_camera_state.target_point[i] = title_point[i];
  c.update();
  c.apply_view();
}

// Music starts only when the id read for title_music_map is 1; otherwise no music call is made
// here.
void start_title_music() {
  if (read_music_id(title_music_map) == 1) start_music_slots(MissingMusic::kept);
}

// gmTmpTalk is reset first so no field from an earlier talk carries over; then only speaker and
// talk are set.
void queue_title_talk(std::uint16_t talk) {
  gmTmpTalk = MapRole{};
  gmTmpTalk.RoleID = title_talk_speaker;
  gmTmpTalk.TALK = talk;
  add_talks_proc(&gmTmpTalk);
}

// The story item's talk ends with the title command, which hides the field's scene on its way
// back here; a new game or a second story that kept that would never draw its field.
void leave_to_field() {
  clear_flag(flag_scene_hidden);
  // Menu is the state a later MODE_RESUME comes back to, since resuming only restores GameMode;
  // MODE_LEAVE then switches to the field and turns culling back on.
  title_state = title_menu;
  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  fade_in(fade_step_at_once);
}

// Runs after the transition ends; every item but quit moves title_state on, while quit only raises
// quit_request and leaves the state as it is.
void act_on_choice() {
  switch (title_choice) {
    case title_new_game:
      fade_in(fade_step_slow);
      title_state = title_start_new_game;
      // Each of the first two members' name buffers is zeroed before the default is copied, so
      // bytes the default does not cover stay zero.
      for (int member = 0; member < 2; ++member) {
        std::memset(gmRoleData[member].name, 0, sizeof gmRoleData[member].name);
        std::memcpy(gmRoleData[member].name, party_default_names[member], sizeof party_default_names[member]);
      }
      break;
    case title_load:
      fade_in(fade_step_at_once);
      // The intro plays again when the load screen comes back.
      title_state = title_intro;
      call_load_system(MODE_ENTER, 0, 0);
      break;
    case title_options_item:
      title_state = title_options;
      init_options_panel();
      fade_in(fade_step_slow);
      break;
    case title_story:
      // The story makes the title speaker the only map role, hides the cursor and plays
      // story_scene_talk on the field.
      gmMapRole[0].RoleID = title_talk_speaker;
      gmMapRoleCount = 1;
      queue_title_talk(story_scene_talk);
      set_flag(flag_cursor_hidden);
      leave_to_field();
      break;
    case title_quit:
      quit_request = 1;
      break;
  }
}

// Entered one update after new game starts its slow fade: builds the party and map data, queues
// the opening talk, clears the debug overlay and name entry flags, marks member 0, then leaves for
// the field.
void start_new_game() {
  play_sfx(sfx_new_game, 1);
  setup_party();
  read_maps_init();
  read_maps_role(0);
  queue_title_talk(new_game_talk);
  clear_flag(flag_debug_overlay);
  clear_flag(flag_name_entry);
  set_flag(flag_member_0);
  leave_to_field();
}

// The transition's picture just reached `picture`.
bool transition_reached(std::uint16_t before, std::uint16_t picture) {
  // True only on the frame the picture changes to `picture`, so each sound or fade fires once even
  // while the picture holds for several frames.
  return title_instance.picture == picture && before != picture;
}

void play_transition() {
  title_instance.act = title_act;
  title_instance.qq = title_transition_qq;
  // A picture left over from the intro must not count as the transition's previous one, so
  // `before` is 0 until the transition has been loaded; a first frame already at picture 20 still
  // plays its sound.
  const std::uint16_t before = title_instance.loaded_qq == title_transition_qq ? title_instance.picture : 0;
  // A title without its animation goes on as if it had played.
  const bool playing = Take_3dActData(&title_instance) == 1;
  if (transition_reached(before, transition_sound_picture)) play_sfx(sfx_title_start, 1);
  if (transition_reached(before, transition_fade_picture)) start_fade(0, 255, 0, 0, 0, fade_step_slow);
  // A missing animation ends the transition just as a finished one does, so the choice is still
  // acted on.
  if (!playing || (title_instance.state & act_state_finished)) title_state = title_act_on_choice;
}

void play_intro() {
  title_instance.act = title_act;
  title_instance.qq = title_intro_qq;
  const bool playing = Take_3dActData(&title_instance) == 1;
  // Waits while the intro runs; a missing or finished intro plays the menu sound and opens the
  // menu.
  if (playing && !(title_instance.state & act_state_finished)) return;
  play_sfx(sfx_title_menu, 1);
  title_state = title_menu;
}

void input_menu() {
  // A pointer that rests where the last screen left it must not win the choice back from the
  // keys every frame: it picks an item when it moves onto it or clicks it.
  if (title_pointer.moved()) key_nav_mode = 0;
  int item = -1;
  const int hovered = title_item_at(mouse_x, mouse_y);
  const bool click = grp_input.key_press(key_mouse1);
  // The hovered item takes the choice only while keys are not navigating or on a click, with the
  // cursor sound only when the item changes.
  if (hovered >= 0 && (!key_nav_mode || click)) {
    if (hovered != title_choice) play_sfx(sfx_title_cursor, 1);
    title_choice = hovered;
    if (click) item = hovered;
  }
  // A click chooses the item under the pointer: an arrow key of its frame would move the choice to
  // the neighbour before the transition acts on it.
  if (item < 0 && (grp_input.key_repeat(key_up) || grp_input.key_repeat(key_joy_up))) {
    // At the top row the choice stays at 0 yet the sound still plays; the down key does the same
    // at the last row.
    if (title_choice > 0) --title_choice;
    key_nav_mode = 1;
    play_sfx(sfx_title_cursor, 1);
  }
  if (item < 0 && (grp_input.key_repeat(key_down) || grp_input.key_repeat(key_joy_down))) {
    if (title_choice < title_items - 1) ++title_choice;
    key_nav_mode = 1;
    play_sfx(sfx_title_cursor, 1);
  }
  // A click, Enter, Space or joystick button 1 confirms title_choice; update_game_start plays the
  // transition from the next update.
  if (item >= 0 || grp_input.key_press(key_enter) || grp_input.key_press(key_space) ||
      grp_input.key_press(key_joy_button1))
    title_state = title_transition;
}

void input_options() {
  input_options_panel();
  // The first of these keys saves the config and sends the title back through the intro; the
  // return keeps a second key in the same frame from saving again.
  for (KeyCode k : {key_mouse2, key_lctrl, key_rctrl, key_escape})
    if (grp_input.key_press(k)) {
      save_user_cfg();
      title_state = title_intro;
      return;
    }
}

void draw_menu_items() {
  renderer.set_render_mode(render_mode_flat);
  for (int i = 0; i < title_items; ++i) {
    ActInstance item;
    item.act = title_menu_act;
    item.qq = std::uint16_t(i == title_choice ? i + menu_chosen_qq_offset : i);
    if (Take_3dActData(&item) == 1 && item.kind == act_kind_sprite)
      draw_act_instance(&item, menu_x, menu_y + menu_row_y[i], 0);
  }
  renderer.set_render_mode(render_mode_normal);
}

}  // namespace

int title_item_at(int x, int y) {
  if (x < menu_left || x > menu_right || y < menu_top || y > menu_bottom) return -1;
  // Rows are menu_pitch tall from menu_top: y 230 gives (230 - 196) / 33 = 1, and the bottom edge
  // y 360 gives 164 / 33 = 4.
  return (y - menu_top) / menu_pitch;
}

void SFLB_call_game_start(std::uint32_t flags, int, int) {
  // Every mode change, including an ignored re-entry, clears the running unit effects first.
  fight_unit_effects.clear();
  if (flags == MODE_ENTER) {
    if (GameMode == mode_title) return;
    // Full reset: game data and fame reloaded, culling off, scene, event and cursor flags cleared,
    // state back to title_start and a blank title_instance with no progress from an earlier visit.
    reset_game();
    load_fame();
    renderer.set_no_cull(1);
    clear_flag(flag_scene_hidden);
    clear_flag(flag_event_scene);
    clear_flag(flag_cursor_hidden);
    set_flag(flag_switch_9);
    mouse_idle = 0;
    title_state = title_start;
    title_instance = ActInstance{};
    GameMode = mode_title;
    aim_title_camera();
    fade_in(fade_step_entry);
  } else if (flags == MODE_RESUME) {
    GameMode = mode_title;
  } else {
    // Any other value, MODE_LEAVE included, hands over to the field and turns culling back on.
    GameMode = mode_field;
    renderer.set_no_cull(0);
  }
}

void input_game_start() {
  if (title_state == title_menu)
    input_menu();
  else if (title_state == title_options)
    input_options();
}

void update_game_start() {
  switch (title_state) {
    case title_start:
      // The base map is initialised and its world freed before music and camera are set; the intro
      // starts on the next update.
      init_base_map();
      g3d_wld_free(&base_world);
      start_title_music();
      GameMode = mode_title;
      aim_title_camera();
      title_state = title_intro;
      break;
    case title_intro:
      play_intro();
      break;
    case title_transition:
      play_transition();
      break;
    case title_act_on_choice:
      act_on_choice();
      break;
    case title_start_new_game:
      start_new_game();
      break;
    default:
      break;
  }
}

void draw_game_start() {
  if (GameMode != mode_title) return;
  field_camera.update();
  field_camera.apply_view();
  draw_act(title_act, title_background_qq, 0, 0, 0);
  // The title model is skipped only in title_act_on_choice, the update after the transition ends.
  if (title_state != title_act_on_choice)
    draw_act_model(&title_instance, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  if (title_state == title_menu) draw_menu_items();
  if (title_state == title_options) {
    draw_act(options_back_act, options_back_qq, 0, 0, 0);
    draw_options_panel();
  }
  play_ani();
  fight_unit_effects.update(frame_elapsed_ms);
  fight_unit_effects.draw();
  draw_fade();
  show_talkmsg();
  show_button();
  if (test_flag(flag_talk_countdown)) talk_timer_minutes(520, 5);
  // cursor_act is set to the choice cursor on every draw before draw_mouse_cursor uses it.
  cursor_act.act = cursor_act_number;
  cursor_act.qq = cursor_qq_choice;
  draw_mouse_cursor();
  draw_debug_info();
  renderer.present();
}
