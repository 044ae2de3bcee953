// The command menu's mouse: hover and click on the wheel slots, the list tabs and rows, the
// guardian slots and the option rows; target picking is fight_target.cpp's.
#include "battle/fight_globals.h"
#include "battle/menu/fight_menu.h"
#include "battle/menu/fight_target.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "sound/sfx_bank.h"

namespace {
// Half-open box: x0 and y0 are inside, x1 and y1 outside.
bool in_box(int x0, int x1, int y0, int y1) { return mouse_x >= x0 && mouse_x < x1 && mouse_y >= y0 && mouse_y < y1; }

// The first row r (below `rows`) whose band [top, top + step (r + 1)) holds the pointer; -1 none.
int row_at(int top, int step, int rows) {
  // Rows are only hit for x 120-359. With top 90 and step 30, y 125 misses row 0 (below 120) and
  // lands in row 1.
  if (!(mouse_x >= 120 && mouse_x < 360)) return -1;
  for (int r = 0; r < rows; ++r)
    if (mouse_y >= top && mouse_y < top + step * (r + 1)) return r;
  return -1;
}

void set_row(int& cursor, int r) {
  // The cursor sound plays only when the row changes.
  if (cursor != r) play_sfx(sfx_cursor, 1);
  cursor = r;
}

// The slots' boxes stand at their rest positions, also while the slots still fly out.
void wheel_mouse() {
  for (int i = 0; i < 4; ++i) {
    const int sx = wheel_slot_x[i], sy = wheel_slot_y[i];
    // Each slot's box is 110 wide, from 20 above to 30 below its rest point.
    if (!in_box(sx, sx + 110, sy - 20, sy + 30)) continue;
    void (*const ops[4])() = {fight_cmd_up, fight_cmd_down, fight_cmd_left, fight_cmd_right};
    // Hovering moves the highlight exactly as the matching direction key would.
    ops[i]();
    if (grp_input.key_repeat_fast(key_mouse1)) {
      play_sfx(sfx_select, 1);
      fight_cmd_confirm();
    }
    return;
  }
}

void list_rows_mouse() {
  const int r = row_at(90, 30, menu_list.visible_rows);
  // Rows below the list's last entry are not taken.
  if (r < 0 || menu_list.top_item + r >= menu_list.item_count) return;
  set_row(menu_list.cursor_row, r);
  if (grp_input.key_press(key_mouse1)) fight_cmd_confirm();
}

void tabs_mouse() {
  for (int t = 0; t < 3; ++t) {
    // The boxes grow rightward from x 120 and the first holding the pointer wins: x 120-153 is tab
    // 0, 154-187 tab 1, 188-221 tab 2.
    if (!in_box(120, 154 + 34 * t, 60, 86)) continue;
    if (grp_input.key_press(key_mouse1)) fight_menu_select_tab(t);
    return;
  }
}

void guardian_mouse() {
  for (int g = 0; g < 2; ++g) {
    // Same first-match rule on y: 80-119 is guardian 0, 120-159 guardian 1; only two slots are
    // tested, and hover moves the cursor silently.
    if (!in_box(110, 170, 80, 120 + 40 * g)) continue;
    guardian_cursor = g;
    if (grp_input.key_press(key_mouse1)) fight_cmd_confirm();
    return;
  }
}

void option_mouse(int top) {
  const int r = row_at(top, 35, option_rows);
  if (r >= 0) {
    set_row(option_cursor, r);
    if (grp_input.key_press(key_mouse1)) fight_cmd_confirm();
  }
  // x 120-179 picks column 0, 180-239 column 1.
  if (fight_menu_state == menu_resist && in_box(120, 240, 60, 90)) resist_column = (mouse_x - 120) / 60;
}

bool results_state(int s) { return (s >= 99 && s <= 104) || s == 110 || s == 200 || s == 201 || s == 300; }
}  // namespace

void fight_cmd_mouse() {
  // Any movement leaves keyboard mode and restarts the idle count, showing the pointer again.
  if (mouse_x != input_snapshot.x || mouse_y != input_snapshot.y) {
    pointer_idle_frames = pointer_hidden = pointer_keyboard_mode = 0;
    input_snapshot = {mouse_x, mouse_y};
  }
  if (pointer_keyboard_mode == 1) {
    // In keyboard mode hover does nothing until a mouse button is held.
    if (!grp_input.key_down(key_mouse1) && !grp_input.key_down(key_mouse2)) return;
    pointer_keyboard_mode = 0;
  }
  switch (fight_menu_state) {
    case menu_wheel: case menu_subwheel: wheel_mouse(); break;
    case menu_items: case menu_magic: case menu_martial: case menu_mechanisms:
      tabs_mouse();
      list_rows_mouse();
      break;
    case menu_special: list_rows_mouse(); break;
    case menu_guardians: guardian_mouse(); break;
    case menu_defence: option_mouse(90); break;
    case menu_resist: option_mouse(120); break;
    case menu_target: fight_target_mouse(); break;
    default:
      // The results screens only take a left click, as confirm.
      if (results_state(fight_menu_state) && grp_input.key_press(key_mouse1)) fight_cmd_confirm();
      break;
  }
}
