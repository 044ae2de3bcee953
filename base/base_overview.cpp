// The overview of the base camp.
#include "base/base_overview.h"

#include <cstdio>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_scene.h"
#include "base/base_top_menu.h"
#include "base/rules/exiles.h"
#include "base/rules/house_kinds.h"
#include "base/rules/houses.h"
#include "base/rules/resources.h"
#include "base/camp_pages.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/party.h"
#include "g3d/geometry.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/cursor.h"
#include "ui/menu/menu_system.h"
#include "ui/text_draw.h"

namespace {

// Pushes the view's pitch, yaw and roll into the camera; turn needs it after every yaw change or
// the camera would keep its old angles.
void apply_angles() { base_camera.set_angles(base_view.pitch, base_view.yaw, base_view.roll); }

// A positive delta is what the Left key and a leftward mouse drag use; a negative one is for Right
// and a rightward drag.
void turn(float delta) {
  base_view.yaw = turn_base_yaw(base_view.yaw, delta);
  apply_angles();
}

// Picking: the record's model box under the mouse through its model matrix.
void pick_in(const HouseList& list, bool is_landmark, float* depth, HouseRecord** best, bool* landmark) {
  // depth carries the nearest hit across both calls, so a record only wins if it is strictly
  // nearer than any record already found in either list.
  for (const auto& h : list) {
    G3dMatrix m;
    house_box_matrix(h.get(), &m);
    float d = 1.0f;
    // Records whose model box the mouse ray misses are skipped; d is the hit depth that
    // g3d_pick_box writes.
    if (!g3d_pick_box(float(mouse_x), float(mouse_y), &d, m, h->act.box)) continue;
    // Strict comparison: on equal depth the record met first keeps the pick, so a house beats a
    // landmark at the same depth.
    if (d < *depth) {
      *depth = d;
      *best = h.get();
      *landmark = is_landmark;
    }
  }
}

// A click on empty ground does nothing.
void pick_click() {
  bool landmark = false;
  if (HouseRecord* h = pick_base_record(&landmark)) choose_picked_record(h, landmark);
}

// Held keys (arrows, Page Up/Down, Home/End, 9, 8) act on every frame; X, C, V, S and D act once
// per press.
void developer_keys() {
  // Pitch moves 0.5 a frame and is kept within 10 to 45.
  if (grp_input.key_down(key_up)) base_view.pitch = std::min(45.0f, base_view.pitch + 0.5f);
  if (grp_input.key_down(key_down)) base_view.pitch = std::max(10.0f, base_view.pitch - 0.5f);
  // Look distance and camera distance move together, so the gap between them stays the same.
  if (grp_input.key_down(key_page_up)) base_view.look_distance += 50, base_view.distance += 50;
  if (grp_input.key_down(key_page_down)) base_view.look_distance -= 50, base_view.distance -= 50;
  if (grp_input.key_down(key_home)) base_view.y += 10;
  if (grp_input.key_down(key_end)) base_view.y -= 10;
  if (grp_input.key_down(KeyCode(key_9))) base_view.x += 10;
  if (grp_input.key_down(KeyCode(key_8))) base_view.x -= 10;
  if (grp_input.key_press(KeyCode(key_x))) {
    party_money += 1000;
    party_wood += 100, party_metal += 100, party_coal += 100;
    play_sfx(sfx_base_money, 0);
  }
  if (grp_input.key_press(KeyCode(key_c))) {
    // Sets every flag numbered from flag_tutorial_overview through flag_tutorial_built inclusive,
    // which relies on those flags being numbered in one unbroken run.
    for (int f = flag_tutorial_overview; f <= flag_tutorial_built; ++f) set_flag(f);
    play_sfx(sfx_base_open, 0);
  }
  if (grp_input.key_press(KeyCode(key_v))) base_debug_text = !base_debug_text;
  if (grp_input.key_press(KeyCode(key_s))) base_collision_wire = !base_collision_wire;
  if (grp_input.key_press(KeyCode(key_d))) {
    // D switches between the home view and a far view (pitch 35, roll 0, both distances 12000),
    // judged only by whether look distance matches home; yaw and position are kept either way.
    if (base_view.look_distance != base_home_view.look_distance) {
      base_view.pitch = base_home_view.pitch, base_view.roll = base_home_view.roll;
      base_view.look_distance = base_home_view.look_distance, base_view.distance = base_home_view.distance;
    } else {
      base_view.pitch = 35, base_view.roll = 0, base_view.look_distance = base_view.distance = 12000.0f;
    }
  }
  // Runs on each frame the developer keys are read, even when no key changed the view.
  set_base_camera(base_view);
}

// Each frame the mouse has moved right of the anchor turns -4, left turns +4, whatever the
// distance moved; the anchor follows the mouse only on horizontal moves, so a vertical move turns
// nothing.
void drag_turn() {
  cursor_act.qq = base_cursor_turn;
  if (mouse_x > drag_anchor[0]) {
    drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
    turn(-4.0f);
  } else if (mouse_x < drag_anchor[0]) {
    drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
    turn(4.0f);
  }
}

}  // namespace

void choose_picked_record(HouseRecord* h, bool landmark) {
  if (!landmark) {
    // The id is recorded even for a dwelling that is then refused.
    picked_house_id = h->id;
    if (is_dwelling_kind(h->kind)) {
      play_sfx(sfx_base_refused, 0);
      return;
    }
    top_menu_cursor = page_houses;
    open_houses_on(h->id);
    // Saved so that closing the page can restore the view the player clicked from.
    page_entry_view = base_view;
    base_camera.set_point_interp(1);
    base_camera.set_dist_interp(1);
    play_sfx(sfx_base_switch, 0);
    return;
  }
  // Only landmark kinds 4 and 5 start a talk: 4 the cottage's, 5 the palace's.
  if (h->kind == 4 || h->kind == 5) {
    queue_base_talk(h->kind == 4 ? cottage_talk : palace_talk);
    play_sfx(sfx_base_switch, 0);
    // The menu closes only when it opened the base; the developer key's base returns alone.
    const bool from_menu = SavedGameMode == mode_menu;
    // from_menu is read first, before leave_base_camp runs.
    leave_base_camp();
    if (from_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    return;
  }
  play_sfx(sfx_base_refused, 0);
}

// depth starts at 1.0, so only hits nearer than that count; best stays null when nothing is hit.
HouseRecord* pick_base_record(bool* landmark) {
  float depth = 1.0f;
  HouseRecord* best = nullptr;
  *landmark = false;
  // Houses are scanned before landmarks so ties go to the house.
  pick_in(house_list, false, &depth, &best, landmark);
  pick_in(landmark_list, true, &depth, &best, landmark);
  return best;
}

// Order matters: leaving keys first, then the right-button drag, the left click, confirm, the
// arrow turns and last the developer keys; each early return keeps the later steps from running
// that frame.
void input_base_overview() {
  start_base_tutorial(flag_tutorial_overview);
  // Escape, Q or either Ctrl begins leaving.
  if (grp_input.key_press(key_escape) || grp_input.key_press(KeyCode(key_q)) || grp_input.key_press(key_lctrl) ||
      grp_input.key_press(key_rctrl)) {
    begin_leaving();
    return;
  }
  // Only a press made in this screen arms the drag and anchors it at the pointer.
  if (grp_input.key_press(key_mouse2)) {
    dragging = 1;
    drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
  }
  if (grp_input.key_down(key_mouse2)) {
    // A drag begun in another screen turns nothing, but the held button still keeps the clicks and
    // keys below from running.
    if (dragging == 1) drag_turn();
    return;
  }
  // The busy cursor is the default; a drag or an arrow turn replaces it with the turn cursor.
  cursor_act.qq = base_cursor_busy;
  if (grp_input.key_press(key_mouse1)) {
    // The bar is opaque: a click on one of its buttons picks nothing drawn behind it.
    if (!click_top_bar(mouse_x, mouse_y)) pick_click();
    // A landmark's talk leaves the base camp, so nothing more of the overview may run this frame.
    if (GameMode != mode_base_camp) return;
  }
  // Opening the top menu does not return, so the arrows below are still read this frame.
  if (confirm_pressed()) {
    open_top_menu();
    play_sfx(sfx_base_open, 0);
  }
  // Both arrows together apply +1 then -1, a net turn of zero, but still show the turn cursor and
  // skip the developer keys.
  const bool left = grp_input.key_down(key_left), right = grp_input.key_down(key_right);
  if (left || right) {
    if (left) turn(1.0f);
    if (right) turn(-1.0f);
    cursor_act.qq = base_cursor_turn;
    return;
  }
  if (test_flag(flag_developer_keys)) developer_keys();
}

// With nothing under the mouse, the HUD's own names or the bar message fill the tooltip instead.
void pick_base_tooltip() {
  bool landmark = false;
  const HouseRecord* h = pick_base_record(&landmark);
  if (!h) {
    hud_tooltip();
    return;
  }
  if (landmark) {
    // A landmark shows only its name; dwellings and the formation add their label, and every house
    // shows residents over capacity, e.g. "Name: 2/5 " with a trailing space.
    std::snprintf(base_tooltip, sizeof base_tooltip, "%s", landmark_name(h->kind));
  } else if (is_dwelling_kind(h->kind) || h->kind == house_formation) {
    std::snprintf(base_tooltip, sizeof base_tooltip, "%s%s: %d/%d ", house_kind_name(h->kind),
                  house_label_text(h->label), h->resident_count, h->capacity);
  } else {
    std::snprintf(base_tooltip, sizeof base_tooltip, "%s: %d/%d ", house_kind_name(h->kind), h->resident_count, h->capacity);
  }
  // The record's position with w = 1 is projected to screen coordinates; the text starts 70 left
  // of it and 50 (landmark) or 60 (house) above it.
  G3dVector origin{h->pos.x, h->pos.y, h->pos.z, 1}, screen{};
  g3d_project_point(&origin, &screen);
  const int dx = -70, dy = landmark ? -50 : -60;
  draw_text_at(base_font_16, int(screen.x) + dx, int(screen.y) + dy, base_tooltip, text_colours[landmark ? 24 : 0],
               GLYPH_BOLD_OUTLINE);
}
