// The build page and the build grid.
#include "base/pages/build_screen.h"

#include <algorithm>
#include <cstdio>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_scene.h"
#include "base/base_top_menu.h"
#include "base/rules/build_grid.h"
#include "base/rules/exiles.h"
#include "base/rules/house_costs.h"
#include "base/rules/house_kinds.h"
#include "base/rules/house_table.h"
#include "base/rules/houses.h"
#include "base/kit/cost_icons.h"
#include "base/kit/list_scroll.h"
#include "base/kit/nine_row_list.h"
#include "base/kit/yes_no_box.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_data.h"
#include "data/object_db.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/geometry.h"
#include "g3d/renderer.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/cursor.h"
#include "ui/paragraph.h"
#include "ui/text_draw.h"
#include "ui/window_frame.h"

// Chooses which of the three handlers input_build_screen runs each frame; any value other than the
// three states is put back to build_list there.
int build_state = build_list;
// Recounted every frame by both input_list and draw_build_list_rows from build_list_length, so a
// kind unlocked or locked meanwhile shows at once.
int build_list_count = 0;
// How many kinds are scrolled past: the highlighted row list_row (counted from 1) names kind
// number build_list_top + list_row. For example, top 3 and row 2 give the fifth unlocked kind.
int build_list_top = 0;
// 1 only when house_fits finds every footprint cell free. Both the per-frame fit test and the
// confirm press write it.
int placement_ok = 0;
// Toggled by M while placing. Both the minimap and the footprint's minimap cells draw only when it
// is exactly 1.
int build_minimap_on = 0;
// The dust emitter of the house built last; it stays null when the effect manager returns none.
ParticleEmitter* build_dust = nullptr;

namespace {

constexpr int list_x = 27, list_y = 42, detail_x = 260, detail_y = 42, map_x = 27, map_y = 50;
constexpr int visible_rows = 9;
// World units per grid cell along x and z, and the height the cell quads are drawn at.
constexpr float cell_size = 300.0f, cell_height = 285.0f;

// Left edge of a column: column 0 lies at base_origin_x - 2250, and column 2 at base_origin_x -
// 1650.
float cell_x(int col) { return base_origin_x - 2250 + cell_size * float(col); }
// Rows run toward negative z: row 0's far edge lies at base_origin_z + 1450, and row 1's at
// base_origin_z + 1150.
float cell_z(int row) { return base_origin_z + 1450 - cell_size * float(row); }

// The object record a kind is listed with.
std::uint16_t list_object(int kind) { return house_cost_object(kind); }

// Placing starts on the kind of the row highlighted now, read from the kinds unlocked now: the
// list drawn last (maybe in another visit or game) names nothing the input acts on.
void start_placing() {
  // selected_kind is overwritten here, so the draw and the input agree on the kind.
  selected_kind = build_list_kind(build_list_top + list_row);
  // Kind 0 means the highlighted row lies past the list's end, so nothing starts.
  if (!selected_kind) return;
  // A kind at its limit plays the refusal and the page stays on the list.
  if (!check_house_limit(selected_kind, 1)) {
    play_sfx(sfx_base_refused, 0);
    return;
  }
  build_state = build_placing;
  // The new, unplaced record starts at the base origin, 500 up. That is the hover height that
  // back_to_placing restores; the confirm lowers it to 200.
  add_house(selected_kind, base_origin_x, 500.0f, base_origin_z, 0);
  begin_house_placing();
}

void input_list() {
  base_camera.set_point_interp(3);
  base_camera.set_dist_interp(3);
  build_list_count = build_list_length();
  // Rows shown on this page: what remains after the top, at most nine. For example, 12 kinds with
  // top 5 leave 7 rows.
  const int visible = std::min(build_list_count - build_list_top, visible_rows);
  hover_row(list_x, list_y, visible, &list_row);
  // Cancel is read before the empty-list check, so an empty list can still be left; the top goes
  // back to the list's head.
  if (cancel_pressed()) {
    build_list_top = 0;
    back_to_overview();
    return;
  }
  // With no kinds unlocked, clicks and keys do nothing more.
  if (!build_list_count) return;
  // A row click or a confirm waits until the list stands drawn: while the panels slide in, the
  // player has not seen the rows.
  const bool at_rest = page_at_rest();
  if (grp_input.key_repeat(key_mouse1)) {
    if (click_top_bar(mouse_x, mouse_y)) {
      build_state = build_list;
      list_row = 1;
      return;
    }
    // Row slots are 30 pixels tall with 5-pixel gaps from list_y + 60. A click in any of the nine
    // slots ends the frame's input, even one below the list's end. The kind placed is the one on
    // list_row, the row hover_row set, not the index of the clicked slot.
    if (mouse_x >= list_x + 33 && mouse_x < list_x + 183)
      for (int i = 0; i < visible_rows; ++i)
        if (mouse_y >= list_y + 60 + 35 * i && mouse_y < list_y + 90 + 35 * i) {
          if (at_rest) start_placing();
          return;
        }
    if (click_scroll_bar(mouse_x, mouse_y, &build_list_top, build_list_count)) return;
  }
  if (confirm_pressed() && at_rest) {
    start_placing();
    return;
  }
  if (grp_input.key_repeat(key_up)) {
    scroll_list_up(&build_list_top);
    mouse_keyboard_lock = 1;
    play_sfx(sfx_base_cursor, 0);
  }
  if (grp_input.key_repeat(key_down)) {
    scroll_list_down(&build_list_top, build_list_count);
    // visible was taken before the scroll; clamping keeps the highlight on a drawn row when the
    // page shortens.
    list_row = std::min(list_row, visible);
    mouse_keyboard_lock = 1;
    play_sfx(sfx_base_cursor, 0);
  }
  // Paging moves the top silently, unlike the single steps.
  if (grp_input.key_repeat(key_page_up)) page_list_up(&build_list_top);
  if (grp_input.key_repeat(key_page_down)) page_list_down(&build_list_top, build_list_count);
}

// A keyboard step of the house being placed, undone when it leaves the grid.
void step_house(HouseRecord* h, int drow, int dcol) {
  // Only the anchor cell is tested against the grid. Footprint cells that reach off the grid are
  // caught later by house_fits.
  const int row = h->grid_row + drow, col = h->grid_col + dcol;
  // The lock is set even when the step is refused, so the pointer does not pull the house back in
  // this frame.
  mouse_keyboard_lock = 1;
  if (!grid_cell_on(row, col)) return;
  h->grid_row = row, h->grid_col = col;
  h->pos.x += cell_size * float(dcol);
  // Rows grow toward negative z (see cell_z), hence the minus.
  h->pos.z -= cell_size * float(drow);
  play_sfx(sfx_base_cursor, 0);
}

// The unpaid record goes at once, so that nothing (a placing started again, the kind's limit, a
// save) can see it.
void cancel_placing(HouseRecord* h) {
  h->active = 0;
  // Removal repeats until it reports nothing left, so the record marked inactive just above is
  // gone before this frame ends.
  while (remove_inactive_house()) {
  }
  base_tooltip[0] = 0;
  base_sub_mode = base_top_menu;
  top_menu_page = page_build;
  build_state = build_list;
  slide_panels_in();
  base_camera.set_point_interp(1);
  base_camera.set_dist_interp(1);
}

void input_placing() {
  // Waits until the panels that begin_house_placing slid out have settled.
  if (!panels_settled) return;
  HouseRecord* h = unplaced_house();
  if (!h) {  // nothing is being placed (talk 353 opened this state): back to the list
    build_state = build_list;
    return;
  }
  // The pointer moves the house only while no arrow step has set the keyboard lock.
  if (!mouse_keyboard_lock) pick_build_cell(h, mouse_x, mouse_y);
  if (grp_input.key_repeat(key_left)) step_house(h, 0, -1);
  if (grp_input.key_repeat(key_right)) step_house(h, 0, 1);
  if (grp_input.key_repeat(key_up)) step_house(h, -1, 0);
  if (grp_input.key_repeat(key_down)) step_house(h, 1, 0);
  if (grp_input.key_press(key_lshift) || grp_input.key_press(key_rshift)) {
    // Each Shift turns a quarter. rotation_step cycles 0 to 3 and the footprint is rebuilt for it;
    // the rotation wraps, so 270 becomes 0.
    h->rotation_step = std::uint16_t((h->rotation_step + 1) % 4);
    compute_house_footprint(h);
    h->rotation = float((int(h->rotation) + 90) % 360);
    play_sfx(sfx_base_switch, 0);
  }
  if (test_flag(flag_developer_keys) && grp_input.key_press(KeyCode(key_b))) base_box_wire = !base_box_wire;
  if (grp_input.key_press(KeyCode(key_m))) build_minimap_on = !build_minimap_on;
  if (confirm_pressed() || grp_input.key_press(key_mouse1)) {
    // The fit where the house stands now: a move or a turn of this frame came before.
    placement_ok = house_fits(h);
    if (placement_ok == 1) {
      build_state = build_confirm;
      // Lowered to 200 while the question is open; build_site takes this height.
      h->pos.y = 200.0f;
      play_sfx(sfx_base_open, 0);
    } else {
      play_sfx(sfx_base_refused, 0);
    }
  }
  if (cancel_pressed()) cancel_placing(h);
}

// Raises the house back to its hover height and resets the question's highlight to yes (0).
void back_to_placing(HouseRecord* h) {
  build_state = build_placing;
  h->pos.y = 500.0f;
  confirm_choice = 0;
  play_sfx(sfx_base_back, 0);
}

void build_house(HouseRecord* h) {
  // When payment fails, the back sound plays and the page stays on the question with the house
  // unbuilt.
  if (!pay_house_cost(h->kind, 1)) {
    play_sfx(sfx_base_back, 0);
    return;
  }
  play_sfx(sfx_base_built, 0);
  mark_house_cells(h);
  h->placed = h->built = 1;
  // build_site holds the position at confirm height before the house is sunk 300 below it. The
  // dust is placed from it, offset by the house box's far corner.
  build_site[0] = h->pos.x, build_site[1] = h->pos.y, build_site[2] = h->pos.z;
  exiles_move_in();
  start_workshop_effects(h);
  h->pos.y -= 300.0f;
  h->countdown = 30;
  build_dust = build_effects().add(build_dust_effect, build_site[0] - h->act.box.max.x, build_site[1] + 200,
                                   build_site[2] - h->act.box.max.z, nullptr);
  if (build_dust) build_dust->start();
  // After a build the page closes to the overview with the list reset to its head and first row.
  base_sub_mode = base_overview;
  top_menu_page = page_none;
  top_menu_cursor = 0;
  build_state = build_list;
  build_list_top = 0;
  list_row = 1;
  set_base_camera(base_home_view);
}

void input_confirm() {
  HouseRecord* h = unplaced_house();
  if (!h) {
    build_state = build_list;
    return;
  }
  // Button spans match hover_yes_no_buttons: yes 305-342, and no 90 further right at 395-432.
  const bool in_row = mouse_y > 310 && mouse_y < 345;
  hover_yes_no_buttons(305, 342, 310, 345, &confirm_choice);
  if (cancel_pressed()) {
    back_to_placing(h);
    return;
  }
  if (grp_input.key_press(key_mouse1) && in_row) {
    // A click on yes builds whatever is highlighted. A click on no goes back only while no is
    // highlighted.
    if (mouse_x > 305 && mouse_x < 342) {
      build_house(h);
      return;
    }
    if (mouse_x > 395 && mouse_x < 432 && confirm_choice == 1) {
      back_to_placing(h);
      return;
    }
  }
  if (confirm_pressed()) {
    if (confirm_choice == 1) back_to_placing(h);
    else build_house(h);
    return;
  }
  move_yes_no_choice(&confirm_choice, YesNoArrows::step);
}

}  // namespace

void input_build_screen() {
  // The mouse is arbitrated before any state reads it. Once the panels settle, a tutorial that
  // starts takes the whole frame with a busy cursor.
  arbitrate_mouse();
  if (panels_settled == 1 && start_base_tutorial(flag_tutorial_build)) {
    cursor_act.qq = base_cursor_busy;
    return;
  }
  switch (build_state) {
    case build_list: input_list(); break;
    case build_placing: input_placing(); break;
    case build_confirm: input_confirm(); break;
    default: build_state = build_list; break;
  }
}

// input_placing waits for the panels this slides out.
void begin_house_placing() {
  base_camera.set_angles(35, 30, 0);
  base_camera.set_distance(12000.0f);
  base_camera.set_look_distance(12000.0f);
  slide_panels_out();
}

// Each cell is a thin box 2 units deep at height 350, picked under the identity matrix. The first
// hit in row-major order wins; with no hit the house stays where it is.
void pick_build_cell(HouseRecord* h, int mx, int my) {
  G3dMatrix identity;
  renderer.identity_matrix(&identity);
  for (int r = 0; r < build_grid_rows; ++r)
    for (int c = 0; c < build_grid_cols; ++c) {
      const G3dBox box{{cell_x(c), 350, cell_z(r) - cell_size, 0}, {cell_x(c) + cell_size, 352, cell_z(r), 0}};
      float depth = 1.0f;
      if (!g3d_pick_box(float(mx), float(my), &depth, identity, box)) continue;
      // The cursor sound plays only when the cell changes.
      if (r != h->grid_row || c != h->grid_col) play_sfx(sfx_base_cursor, 0);
      // The house's x is 750 right of the cell's left edge (cell_x gives -2250, this -1500). Its z
      // is the cell's far edge.
      h->pos.x = base_origin_x - 1500 + cell_size * float(c);
      h->pos.z = cell_z(r);
      h->grid_row = r, h->grid_col = c;
      return;
    }
}

// Counts set footprint cells that lie on the grid over a free cell, stopping once footprint_cells
// are counted. For example, a 4-cell footprint with one cell on a taken or off-grid cell counts 3,
// so it returns 0.
int house_fits(const HouseRecord* h) {
  int count = 0;
  for (int r = 0; r < footprint_size && count < h->footprint_cells; ++r)
    for (int c = 0; c < footprint_size && count < h->footprint_cells; ++c) {
      const int row = h->grid_row + r, col = h->grid_col + c;
      if (h->footprint[r * footprint_size + c] && grid_cell_on(row, col) &&
          BuildGrid[row * build_grid_cols + col] == cell_free)
        ++count;
    }
  return count == h->footprint_cells;
}

void check_house_placement(HouseRecord* h) {
  placement_ok = house_fits(h);
  if (placement_ok) draw_house_footprint(h, 10, 10, 250);
  else draw_house_footprint(h, 250, 10, 10);
}

// Scans the footprint square row by row and stops after footprint_cells set cells. Cells off the
// grid are drawn too, so a footprint hanging over the edge still shows.
void draw_house_footprint(const HouseRecord* h, int r, int g, int b) {
  int drawn = 0;
  for (int i = 0; i < footprint_size * footprint_size && drawn < h->footprint_cells; ++i) {
    if (!h->footprint[i]) continue;
    ++drawn;
    const int row = h->grid_row + i / footprint_size, col = h->grid_col + i % footprint_size;
    draw_cell_quad(row, col, 100, r, g, b);
    if (build_minimap_on == 1)
      renderer.draw_rect(map_x + 10 * col, map_y + 10 * row, 10, 10, 0x64000000u | std::uint32_t(r << 16 | g << 8 | b), 2);
  }
}

void draw_cell_quad(int row, int col, int alpha, int r, int g, int b) {
  const float xa = cell_x(col), za = cell_z(row);
  // Packed as alpha, red, green, blue from the high byte down.
  const std::uint32_t colour = std::uint32_t(alpha) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
  G3dVertex v[6] = {};
  // Two triangles that share the diagonal from the near-left to the far-right corner. The cell
  // spans xa to xa + 300 and za down to za - 300.
  const float corners[6][2] = {{xa, za}, {xa + cell_size, za}, {xa + cell_size, za - cell_size},
                               {xa, za}, {xa + cell_size, za - cell_size}, {xa, za - cell_size}};
  for (int i = 0; i < 6; ++i) {
    v[i].x = corners[i][0], v[i].y = cell_height, v[i].z = corners[i][1];
    v[i].colour = colour;
  }
  G3dMatrix m;
  renderer.identity_matrix(&m);
  renderer.draw_triangles(&m, v, 6, nullptr, 0, 2);
}

void draw_free_cells() {
  for (int r = 0; r < build_grid_rows; ++r)
    for (int c = 0; c < build_grid_cols; ++c)
      if (BuildGrid[r * build_grid_cols + c] == cell_free) draw_cell_quad(r, c, 50, 250, 250, 10);
}

void draw_build_minimap() {
  if (build_minimap_on != 1) return;
  // Backdrop first; free and taken cells get their own colours, and cells of any other value stay
  // undrawn.
  renderer.draw_rect(map_x, map_y, 150, 140, 0x50FAFAFA, 2);
  for (int r = 0; r < build_grid_rows; ++r)
    for (int c = 0; c < build_grid_cols; ++c) {
      const std::int32_t cell = BuildGrid[r * build_grid_cols + c];
      if (cell == cell_free) renderer.draw_rect(map_x + 10 * c, map_y + 10 * r, 10, 10, 0x64FAC80A, 2);
      else if (cell == cell_taken) renderer.draw_rect(map_x + 10 * c, map_y + 10 * r, 10, 10, 0x64323232, 2);
    }
}

void draw_build_list_panel() {
  draw_base_sprite(base_panel_act, 11, list_x, list_y);
  draw_base_sprite(base_panel_act, 5, list_x + 188, list_y + 58);
  draw_list_thumb(list_x + 194, list_y + 88, build_list_top, build_list_count, visible_rows);
  // The bar follows list_row, so row 1 sits at list_y + 60 and each next row 35 lower.
  draw_select_bar(list_x + 23, list_y + 60 + 35 * (list_row - 1), 160, 30, 0x78FFFFFF);
  draw_build_list_rows();
  draw_text_at(base_font_16, list_x + 45, list_y + 21, "\xA5\x69\xAB\xD8\xB3\x79\xAB\xCE\xAA\xD9\xB2\x4D\xB3\xE6", text_colours[20], GLYPH_BOLD_OUTLINE);  // 可建造屋舍清單
  draw_text_at(base_font_16, detail_x + 200, detail_y + 20, "\xAB\xD8\xB3\x79\xBB\xDD\xA8\x44\xB8\xEA\xB7\xBD", text_colours[20], GLYPH_BOLD_OUTLINE);  // 建造需求資源
}

int build_list_length() {
  int count = 0;
  // Kind k's flag sits at kind_unlocked[k - 1], since kinds count from 1.
  for (int k = 1; k <= house_kind_count; ++k) count += kind_unlocked[k - 1] ? 1 : 0;
  return count;
}

// Returns the n-th unlocked kind. With kinds 2, 5 and 7 unlocked, n = 2 gives 5. n = 0 starts at
// -1 and never reaches 0, so it gives 0, as does any n past the list.
int build_list_kind(int n) {
  for (int k = 1; k <= house_kind_count; ++k)
    if (kind_unlocked[k - 1] && --n == 0) return k;
  return 0;
}

void draw_build_list_rows() {
  build_list_count = build_list_length();
  // Recomputed at draw, so the detail panel follows the highlighted row even when the list
  // changed.
  selected_kind = build_list_kind(build_list_top + list_row);
  ItemData d{};
  for (int n = build_list_top + 1; n <= std::min(build_list_count, build_list_top + visible_rows); ++n) {
    const int k = build_list_kind(n);
    read_Item(list_object(k), &d);
    draw_bold(base_font_16, list_x + 33, list_y + 70 + 35 * (n - build_list_top - 1), d.NAME,
              check_house_limit(k, 0) ? 15 : 21);
  }
  // No detail panel when the highlighted row names no kind.
  if (!selected_kind) return;
  draw_base_sprite(base_panel_act, 12, detail_x, detail_y);
  d = ItemData{};
  read_Item(list_object(selected_kind), &d);
  draw_base_sprite(base_icon_act, 49, detail_x + 10, detail_y + 224);
  draw_base_sprite(base_icon_act, 50, detail_x + 130, detail_y + 224);
  char name[40];
  // snprintf truncates long names to 39 bytes after the leading space.
  std::snprintf(name, sizeof name, " %s", d.NAME);
  draw_bold(base_font_16, detail_x + 40, detail_y + 230, name, 15);
  draw_house_costs(d, false);
  base_font_16.set_shadow_color(text_colours[31]);
  draw_paragraph(&base_font_16, d.HELP, detail_x + 30, detail_y + 282, 4, 310, 15);
  // The paragraph's shadow is reset so later text draws without it.
  base_font_16.set_shadow_color(0);
  draw_house_icon(selected_kind, 1, 1, 5800, 1000, 2500);
}

void draw_build_confirm() {
  draw_yes_no_box(confirm_box_x, confirm_box_y, 60, 20, "\xAB\xCE\xAA\xD9\xAB\xD8\xB3\x79\xBD\x54\xA9\x77", confirm_choice);  // 屋舍建造確定
  // The box drew its question at a 20-pixel advance; the font's advance goes back to 18 for later
  // text.
  base_font_18.set_advance(18);
}

void build_placing_tooltip() {
  // The placing hint shows only while the pointer is over no HUD name.
  if (!hud_name_at(mouse_x, mouse_y))
    std::snprintf(base_tooltip, sizeof base_tooltip, "%s", " [\xB7\xC6\xB9\xAB\xA5\x6B\xC1\xE4] \xA8\xFA\xAE\xF8  [Shift] \xB1\xDB\xC2\xE0  [M] \xA4\x70\xA6\x61\xB9\xCF");  //  [滑鼠右鍵] 取消  [Shift] 旋轉  [M] 小地圖
}

void open_build_page(int state, int row) {
  base_sub_mode = base_top_menu;
  top_menu_page = page_build;
  // state and row pass through 16-bit casts before they are stored.
  build_state = std::uint16_t(state);
  list_row = std::uint16_t(row);
  build_list_top = 0;  // the row counts from the list's head
}
