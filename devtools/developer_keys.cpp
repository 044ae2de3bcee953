// The developer keys of the frame tick.
#include "devtools/developer_keys.h"

#include <algorithm>

#include "base/base_camp.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "data/maprole_txt.h"
#include "devtools/dev_console.h"
#include "devtools/developer_keys_seams.h"
#include "devtools/flag_editor.h"
#include "devtools/reload_dialog.h"
#include "devtools/role_edit_dialog.h"
#include "devtools/scene_snapshot.h"
#include "field/debug_overlay.h"
#include "field/edit_mode.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/role_path.h"
#include "field/scene_anim.h"
#include "script/talk_files.h"
#include "field/talk_view.h"
#include "script/talk_ops.h"
#include "script/talk_queue.h"
#include "ui/dialog_runner.h"
#include "ui/saves/save_load.h"
#include "ui/screen_button.h"
#include "ui/summon/summon.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"

// reset_developer_keys puts the zoom back to minimap_zoom_start, which holds the same value, so a
// reset matches a fresh load.
int minimap_zoom = 15;

namespace {

// The function keys are taken as consecutive codes after key_f1, so F9 is key_f1 + 8; F8 gets no
// name because no key below uses it.
constexpr KeyCode key_f2 = key_f1 + 1, key_f3 = key_f1 + 2, key_f4 = key_f1 + 3, key_f5 = key_f1 + 4,
                  key_f6 = key_f1 + 5, key_f7 = key_f1 + 6, key_f9 = key_f1 + 8, key_f10 = key_f1 + 9;
constexpr int minimap_zoom_start = 15;
// While the speed-up is on, talk_walk_speed takes the first value and run_mode the second; turning
// it off puts back talk_default_speed and leader_walk_speed.
constexpr float speed_up_npc_step = 20.0f, speed_up_move = 60.0f;
// These go to set_frame_rate: 1000 while the speed-up is on, 35 once it is off.
constexpr unsigned speed_up_fps = 1000, normal_fps = 35;

const char dump_message[] = "\xBF\xE9\xA5X\xA7\xB9\xB2\xA6!!%Q";                // 輸出完畢!!%Q
const char speed_on_message[] = "\xB6}\xB1\xD2\xA5[\xB3t!!%Q";                  // 開啟加速!!%Q
const char speed_off_message[] = "\xA8\xFA\xAE\xF8\xA5[\xB3t!!%Q";              // 取消加速!!%Q
const char reloaded_message[] = "\xB9\xEF\xB8\xDC\xAD\xAB\xB8\xFC\xA7\xB9\xB2\xA6!!%Q";  // 對話重載完畢!!%Q
const char edit_on_message[] = "\xB1\xD2\xB0\xCA\xBDs\xBF\xE8\xBC\xD2\xA6\xA1!!%Q";     // 啟動編輯模式!!%Q
const char edit_off_message[] = "\xC3\xF6\xB3\xAC\xBDs\xBF\xE8\xBC\xD2\xA6\xA1!!%Q";    // 關閉編輯模式!!%Q
// 關閉地板碰撞和角色碰撞!!%Q / 開啟地板碰撞和角色碰撞!!%Q
const char collisions_off_message[] =
    "\xC3\xF6\xB3\xAC\xA6" "a\xAAO\xB8I\xBC\xB2\xA9M\xA8\xA4\xA6\xE2\xB8I\xBC\xB2!!%Q";
// The literal is split after "\xA6" because a hex escape would otherwise swallow the following
// letter a as one more hex digit.
const char collisions_on_message[] = "\xB6}\xB1\xD2\xA6" "a\xAAO\xB8I\xBC\xB2\xA9M\xA8\xA4\xA6\xE2\xB8I\xBC\xB2!!%Q";
const char mark_message[] = "\xAC\xF6\xBF\xFD\xB9\xEF\xB8\xDC\xBC\xD0\xB0O\xC2I!!%Q";     // 紀錄對話標記點!!%Q
const char restore_message[] = "\xB8\xFC\xA4J\xB9\xEF\xB8\xDC\xBC\xD0\xB0O\xC2I!!%Q";    // 載入對話標記點!!%Q
// 標記點不在這個地圖!!%Q / 編輯備份不在這個地圖!!%Q: a copy is never put back on another map.
const char mark_elsewhere_message[] = "\xBC\xD0\xB0O\xC2I\xA4\xA3\xA6" "b\xB3o\xAD\xD3\xA6" "a\xB9\xCF!!%Q";
const char backup_elsewhere_message[] =
    "\xBDs\xBF\xE8\xB3\xC6\xA5\xF7\xA4\xA3\xA6" "b\xB3o\xAD\xD3\xA6" "a\xB9\xCF!!%Q";

// The digit keys' view switches.
struct DigitSwitch {
  // Passed to pressed(), so a held key toggles its flag only when key_press reports it.
  KeyCode key;
  int flag;
};
// Each entry is tested on its own on every field pass, so their order has no effect, and two
// digits pressed together toggle both flags; 7 and 0 switch nothing.
constexpr DigitSwitch digit_switches[] = {
    {'1', flag_role_boxes},     {'2', flag_note_boxes}, {'3', flag_edit_point_box}, {'4', flag_collision_view},
    {'5', flag_wall_boxes},     {'6', flag_field_wireframe}, {'9', flag_switch_9},   {'8', flag_switch_8},
};

// pressed and down turn the input's nonzero results into bools; ctrl_down and shift_down accept
// the key on either side.
GrpInput& in() { return grp_input; }
bool pressed(KeyCode k) { return in().key_press(k) != 0; }
bool down(KeyCode k) { return in().key_down(k) != 0; }
bool ctrl_down() { return down(key_lctrl) || down(key_rctrl); }
bool shift_down() { return down(key_lshift) || down(key_rshift); }

// Flips flag n; the speed-up and the collision keys read the flag again afterwards to learn the
// new state.
void toggle_flag(int n) {
  if (test_flag(n))
    clear_flag(n);
  else
    set_flag(n);
}

// Every message uses these fixed coordinates and trailing arguments; callers choose only the text
// and how long it stays.
void time_message(const char* text, std::uint32_t duration) { add_time_msg(320, 40, 0, duration, text, 2); }
void box_message(const char* text, std::uint32_t min_ms) { add_txt_msg(224, 176, 192, 64, min_ms, 100, text, 2); }

// The pass ends with the dialog open: the frame tick runs nothing else until it closes.
int end_pass_for_dialog() {
  // With no dialog running the timer is left alone and the caller goes on with its keys.
  if (!dialog_running()) return 0;
  tick_frame_timer();
  return 1;
}

// Step 1: F9, with Ctrl the console, alone the dumps.
void console_and_dump_key() {
  // Ctrl decides between the two uses of F9; without a press this step does nothing.
  if (!pressed(key_f9)) return;
  if (ctrl_down()) {
    if (test_flag(flag_console_open))
      close_console();
    else
      open_console();
    // Returning here means Ctrl + F9 never also writes the dumps.
    return;
  }
  // Both dumps are written first, then a message confirms them for 300.
  write_maprole_txt();
  dump_fame();
  time_message(dump_message, 300);
}

// Steps 3 to 5: the speed-up, the overlay and the quit.
void anywhere_keys() {
  if (pressed(key_f7)) {
    toggle_flag(flag_speed_up);
    // The flag is read back after the toggle, so all three settings follow its new state: a first
    // press sets it, giving an NPC step of 20 and a rate of 1000.
    const bool on = test_flag(flag_speed_up) != 0;
    talk_walk_speed = on ? speed_up_npc_step : talk_default_speed;
    run_mode.set_speeds(on ? speed_up_move : leader_walk_speed);
    set_frame_rate(on ? speed_up_fps : normal_fps);
    time_message(on ? speed_on_message : speed_off_message, 100);
  }
  if (pressed(key_f10)) toggle_flag(flag_debug_overlay);
  // down() is used rather than pressed(), so Shift + Q sets the request on every pass it is held;
  // nothing here clears it.
  if (down('q') && shift_down()) quit_request = 1;
}

// The reload dialog's callback: only code 0 restarts the talk numbered reload_talk_number, but
// every code clears the edit, collision and cursor flags.
void reload_dialog_done(int code) {
  if (code == 0) restart_talk(reload_talk_number);
  clear_flag(flag_edit_mode);
  clear_flag(flag_collisions_off);
  clear_flag(flag_cursor_hidden);
}

// Step 12: F1 reloads the talk files; without Shift the reload dialog restarts a talk.
void reload_key() {
  if (!pressed(key_f1)) return;
  // Shift reloads without a dialog and shows the message before reloading; the dialog path below
  // leaves field_keys to end the pass.
  if (shift_down()) {
    box_message(reloaded_message, 10000);
    reload_story_data();
    restart_marked_talks();
    return;
  }
  reload_story_data();
  restart_marked_talks();
  run_dialog(IDD_RELOAD, reload_dialog_proc, reload_dialog_done);
}

void edit_mode_on() {
  box_message(edit_on_message, 50);
  set_flag(flag_edit_mode);
  set_flag(flag_collisions_off);
  clear_flag(flag_cursor_hidden);
  // The backup is taken before the camera is switched to orbit, so edit_mode_off's restore brings
  // back the camera as it was.
  take_scene(edit_mode_backup.scene);
  field_camera.set_mode(camera_mode_orbit);
  field_camera.set_point_interp(camera_snap);
  field_camera.set_angle_interp(camera_snap);
  field_camera.set_dist_interp(camera_snap);
  // The edit point starts at the camera's three target coordinates, and the edited role starts at
  // the player.
  std::copy(field_camera_state.target_point, field_camera_state.target_point + 3, edit_point);
  edit_role_index = player_role_index;
}

void edit_mode_off() {
  box_message(edit_off_message, 50);
  // The flags are cleared before the restore is attempted, so the edit mode ends even when the
  // backup belongs to another map and nothing is put back.
  clear_flag(flag_edit_mode);
  clear_flag(flag_collisions_off);
  clear_flag(flag_cursor_hidden);
  if (!restore_scene(edit_mode_backup.scene)) {
    time_message(backup_elsewhere_message, 200);
    return;
  }
  // On maps with a fixed eye, the restored camera is switched again to the outside eye at the
  // map's fixed position.
  if (map_record.file_flags & map_file_fixed_eye) {
    field_camera.set_mode(camera_mode_outside_eye);
    field_camera.set_eye(map_record.fixed_eye);
  }
}

// A mark of another map is refused before anything is cleared: this map's talks keep their
// boxes, buttons, animations and paths. The message comes after the clear, so that it shows.
void restore_mark() {
  if (!scene_on_this_map(mark_point.scene)) {
    time_message(mark_elsewhere_message, 200);
    return;
  }
  del_all_ani();
  del_all_talkmsg();
  del_all_button();
  del_all_tbutton();
  del_all_role_path();
  restore_mark_point();
  time_message(restore_message, 200);
  // The restored roles replace the player's state, so state_held is set on it again; an index
  // outside the role count is skipped.
  if (player_role_index >= 0 && player_role_index < gmMapRoleCount) gmMapRole[player_role_index].STATE |= state_held;
}

// Steps 13 to 16: the edit mode, the collisions and the mark point.
void scene_keys() {
  if (pressed(key_f2)) test_flag(flag_edit_mode) ? edit_mode_off() : edit_mode_on();
  if (pressed(key_f3)) {
    // off is the new state; both collision flags are set or cleared together, after the message
    // has been queued.
    const bool off = !test_flag(flag_collisions_off);
    time_message(off ? collisions_off_message : collisions_on_message, 200);
    for (int f : {flag_collisions_off, flag_wall_test_off}) off ? set_flag(f) : clear_flag(f);
  }
  if (pressed(key_f4)) {
    time_message(mark_message, 200);
    // The flag is what lets F5 restore, so F5 does nothing until the first F4.
    set_flag(flag_mark_point);
    take_mark_point();
  }
  if (pressed(key_f5) && test_flag(flag_mark_point)) restore_mark();
}

// Step 17: the minimap's zoom, on maps that have a minimap.
void minimap_zoom_keys() {
  if (!(map_record.map_flags & map_has_minimap)) return;
  // Plus has no upper bound; minus stops at 1, so from 1 another step gives max(0, 1) = 1 and
  // SetScale receives 1 again.
  if (in().key_repeat_fast(key_pad_plus)) {
    ++minimap_zoom;
    minimap.SetScale(minimap_zoom);
  }
  if (in().key_repeat_fast(key_pad_minus)) {
    minimap_zoom = std::max(minimap_zoom - 1, 1);
    minimap.SetScale(minimap_zoom);
  }
}

// Steps 7 to 17, in the field only; 1 when the pass ended.
int field_keys() {
  // down() is used, so holding Ctrl + S or Ctrl + L calls the save or load system on every pass.
  if (ctrl_down() && down('s')) call_save_system(MODE_ENTER, 0, 0);
  if (ctrl_down() && down('l')) call_load_system(MODE_ENTER, 0, 0);
  if (shift_down() && down('t')) {
    run_dialog(IDD_ROLE_EDIT, role_edit_dialog_proc, nullptr);
    if (end_pass_for_dialog()) return 1;
  }
  if (pressed(key_f6)) {
    mouse_idle = 0;
    // GameMode changes here, so the test below fails in the same pass and the digit keys and Ctrl
    // + B are skipped.
    enter_base_camp();
    GameMode = mode_base_camp;
  }
  if (GameMode == mode_field) {
    for (const DigitSwitch& d : digit_switches)
      if (pressed(d.key)) toggle_flag(d.flag);
    if (ctrl_down() && pressed('b')) open_summon();
  }
  if (pressed(key_f11)) toggle_flag(flag_flag_editor);
  // While the flag editor is on, it runs and draws its page and the pass ends, so the reload,
  // scene and zoom keys wait until it is closed.
  if (test_flag(flag_flag_editor)) {
    run_flag_editor();
    draw_debug_flags();
    tick_frame_timer();
    return 1;
  }
  reload_key();
  // Only the F1 path without Shift opens a dialog, so only that path can end the pass here.
  if (end_pass_for_dialog()) return 1;
  scene_keys();
  minimap_zoom_keys();
  return 0;
}

}  // namespace

void reset_developer_keys() {
  minimap_zoom = minimap_zoom_start;
  reset_flag_editor();
}

// The console key comes first so that Ctrl + F9 still works while the console is open; after that
// an open console blocks every other key, and the field keys run only in the field.
int developer_keys_step() {
  console_and_dump_key();
  if (test_flag(flag_console_open)) return 0;
  anywhere_keys();
  if (GameMode != mode_field) return 0;
  return field_keys();
}
