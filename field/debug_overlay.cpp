// The debug overlays and the flag editor's page.
#include "field/debug_overlay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/app_window.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/map_role.h"
#include "field/edit_mode.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "field/field_input_rules.h"
#include "field/map_file.h"
#include "field/map_notes.h"
#include "field/role_pick.h"
#include "g3d/renderer.h"
#include "g3d/view_zoom.h"
#include "g3d/wld_world.h"
#include "gfx2d/cddraw.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "script/talk_ops.h"
#include "script/talk_queue.h"
#include "sound/music_director.h"

// draw_debug_flags shows flags flag_editor_base to flag_editor_base + 99 as ten rows of ten; the
// cell in row i, column j shows flag_editor_base + 10 * i + j.
int flag_editor_base = 0;
int flag_editor_row = 0;
int flag_editor_column = 0;

namespace {

// 16-bit colours for the flag page: white for numbers and boxes, set_colour for a set flag's mark,
// cursor_colour for the cursor cell.
constexpr std::uint16_t white = 0xFFFF, set_colour = 60000, cursor_colour = 62000;
// The flag page's cells: a flag's number, its box below and the mark inside the box, all from
// the cell's left edge. A 20-pixel ASCII character steps 11 pixels, so " [   ]" is 66 pixels
// wide: drawn as one string the row of ten boxes would run 660 pixels, off the screen, and
// away from the numbers and marks. Each cell is drawn at its own place instead; its leading
// blank lets the next cell start 60 pixels on.
constexpr int row_pitch = 48, column_pitch = 60, box_line = 20;
// The mark's three blanks put the @ at the fourth character, the middle of the box's three spaces,
// so both strings share the cell's left edge.
const char box[] = " [   ]", mark[] = "   @";

void text(std::uint16_t* pixels, int x, int y, const char* s, std::uint16_t colour, std::uint16_t mode) {
  font_20.draw_text(pixels, x, y, s, colour, mode);
}

// ---- The 3D views -------------------------------------------------------------------------------

constexpr std::uint32_t held_box_colour = 0x96C8C800, role_box_colour = 0xFFC80000, note_colour = 0xFFFFFF00,
                        enabled_note_colour = 0xFFC80000, edit_point_colour = 0xFF00FF00, triangle_colour = 0x640A0A96,
                        wall_fill_colour = 0x64FF00FF, wall_line_colour = 0xFFFFFF00,
                        heading_colour = 0xFFFFFFFF;
// Blend modes passed to the renderer's solid boxes and triangles: additive for enabled notes,
// translucent for held roles, triangles and walls.
constexpr std::uint32_t blend_add = 1, blend_translucent = 2;
constexpr float heading_length = 30.0f;
// A role with this STATE bit is drawn as a translucent solid box from its animation box; any other
// role gets a wire box from scaled_role_box.
constexpr std::uint32_t state_solid_box = 0x10;
// Panel and grid colours: the grid uses grid_full with an outline when a column's sum is above 0,
// and grid_empty without one otherwise.
constexpr std::uint16_t panel_bright = 65000, panel_dim = 55000, grid_full = 60000, grid_empty = 55000;

// Roles with RoleID 0 or at or above party_role_limit get no box and cannot be picked under the
// mouse.
bool listed(const MapRole& r) { return r.RoleID != 0 && r.RoleID < party_role_limit; }

// A unit-scale matrix that places a box at x, y, z, turned by dir about the vertical axis.
G3dMatrix placed(float x, float y, float z, float dir) {
  G3dMatrix m;
  renderer.make_scale_matrix(&m, x, y, z, 1, 1, 1, 0, dir, 0);
  return m;
}

void role_boxes() {
  for (int i = 0; i < gmMapRoleCount; ++i) {
    const MapRole& r = gmMapRole[i];
    if (!listed(r)) continue;
    if (i == player_role_index) {
      // The line points where the leader's walk takes a role with this DIR.
      float dx = 0, dz = 0;
      // walk_step is given heading_length for both of its values, so the line is heading_length
      // units long and drawn 10 units above the role's feet.
      walk_step(r.DIR, heading_length, heading_length, &dx, &dz);
      renderer.draw_line({r.X, r.Y + 10.0f, r.Z, 1}, {r.X + dx, r.Y + 10.0f, r.Z + dz, 1}, heading_colour);
    }
    const G3dMatrix m = placed(r.X, r.Y, r.Z, r.DIR);
    if (r.STATE & state_solid_box) {
      renderer.draw_solid_box(&m, &r.anim.box, held_box_colour, blend_translucent);
    } else {
      const G3dBox box = scaled_role_box(r);
      renderer.draw_wire_box(&m, &box, role_box_colour, 0);
    }
  }
}

void note_boxes() {
  for (const MapNote* n = map_record.notes; n; n = n->next) {
    const G3dMatrix m = placed(n->x, n->y, n->z, 0);
    renderer.draw_wire_box(&m, &n->box, note_colour, 0);
    // Every note gets a wire box; only notes that are not disabled are also filled, with additive
    // blending.
    if (!n->disabled) renderer.draw_solid_box(&m, &n->box, enabled_note_colour, blend_add);
  }
}

void edit_boxes() {
  // A 20 by 20 by 20 box whose base sits on the camera's target point.
  static constexpr G3dBox point_box{{-10, 0, -10, 1}, {10, 20, 10, 1}};
  const float* p = field_camera_state.target_point;
  const G3dMatrix m = placed(p[0], p[1], p[2], 0);
  renderer.draw_wire_box(&m, &point_box, edit_point_colour, 0);
  // The edited role's box is drawn only in the role edit mode and only when edit_role_index is
  // inside the role count.
  if (!test_flag(flag_edit_role_mode) || edit_role_index < 0 || edit_role_index >= gmMapRoleCount) return;
  const MapRole& r = gmMapRole[edit_role_index];
  const G3dMatrix rm = placed(r.X, r.Y, r.Z, 0);
  renderer.draw_wire_box(&rm, &r.anim.box, note_colour, 0);
}

// The world's collision data; a map without a world has none to show.
void collision_triangles() {
  if (!map_world) return;
  for (const CollTri& t : map_world->Mask.lpCollTri)
    renderer.draw_triangle({t.k0[0], t.k0[1], t.k0[2], 1}, {t.k1[0], t.k1[1], t.k1[2], 1}, {t.k2[0], t.k2[1], t.k2[2], 1},
                           triangle_colour, blend_translucent);
}

void wall_boxes() {
  if (!map_world) return;
  G3dMatrix m;
  renderer.identity_matrix(&m);
  // Wall boxes are already in world space, so the identity matrix places them.
  for (const G3dBox& b : map_world->MaskBpx.lpBox) {
    renderer.draw_solid_box(&m, &b, wall_fill_colour, blend_translucent);
    renderer.draw_wire_box(&m, &b, wall_line_colour, 0);
  }
}

// ---- The text panel -----------------------------------------------------------------------------

// The role under the mouse other than the player's: the smallest depth, the later role on a tie.
void pick_under_mouse() {
  // The filter passes only listed roles that are not the player; the result goes to
  // debug_picked_role, which both panels print.
  debug_picked_role = pick_nearest_role(float(mouse_x), float(mouse_y), true, [](const MapRole& r, int i) {
    return listed(r) && i != player_role_index;
  });
}

// The panel writes in the 16-pixel font: in the 20-pixel one, whose ASCII characters step 11
// pixels, the lines of the leader's place and of the camera's angles run past the right edge.
GlyphFont& panel_font() { return font_16; }

struct Panel {
  std::uint16_t* pixels;
  int x0, y0;
  void line(int y, std::uint16_t colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void at(int x, int y, std::uint16_t colour, const char* text) const {
    panel_font().draw_text(pixels, x, y, text, colour, GLYPH_OUTLINE);
  }
};

void Panel::line(int y, std::uint16_t colour, const char* format, ...) {
  // vsnprintf truncates a line longer than 159 characters rather than overflowing the buffer.
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // line() offsets by the window origin plus 5 pixels; at() draws at exactly the coordinates it is
  // given.
  at(x0 + 5, y0 + y, colour, text);
}

// Null for any index outside the role count, so the callers skip the line instead of reading past
// the array.
const MapRole* role_at(int i) { return i >= 0 && i < gmMapRoleCount ? &gmMapRole[i] : nullptr; }

void edit_mode_lines(Panel& p) {
  const FieldCameraState& v = field_camera_state;
  // Three drawn corners make one face: 300 corners are shown as 100 faces.
  const int faces = renderer.corners_drawn() / 3;
  p.line(5, panel_bright, "FPS %7.02f \xA5\xD8\xAB" "e\xBC\xD2\xAB\xAC\xBC\xC6 %d \xAD\xD3, \xA5\xD8\xAB" "e\xAD\xB1\xBC\xC6 %d ",
         double(current_fps), renderer.get_model_count(), faces);
  p.line(25, text_colours[7], "\xC3\xE8\xC0Y\xA6\xEC\xB8m %5.2f,%5.2f,%5.2f", double(v.current_point[0]),
         double(v.current_point[1]), double(v.current_point[2]));
  p.line(45, text_colours[7], "Cam \xA8\xA4\xAB\xD7RX[%3.0f],RY[%3.0f] DIST[%5.0f] far[%5.0f] SC[%2.0f]",
         double(v.current_angles[0]), double(v.current_angles[1]), double(v.current_distance), double(view_far), double(view_scale));
  if (const MapRole* r = role_at(edit_role_index))
    p.line(65, text_colours[8],
           "\xA8\xA4\xA6\xE2[%d] %5.2f,%5.2f,%5.2f \xA8\xA4\xAB\xD7[%3.1f] \xB0\xAA\xAB\xD7[%3.0f]", r->RoleID,
           double(r->X), double(r->Y), double(r->Z), double(r->DIR), double(v.target_point[1] - r->Y));
  if (const MapRole* r = role_at(debug_picked_role)) {
    char text[96];
    std::snprintf(text, sizeof text, "RoleID:%d RoleAI:%d Talk:%d", r->RoleID, r->AI, r->TALK);
    p.at(20, 85, 0xFFFF, text);
  }
}

void field_lines(Panel& p) {
  const FieldCameraState& v = field_camera_state;
  const int faces = renderer.corners_drawn() / 3;
  // The clock is shown in whole seconds (65432 ms shows 65); the z field is always printed as 0.
  p.line(5, panel_bright, "FPS %7.02f TIME:%d (x:%d y:%d z:%d)", double(current_fps), int(game_clock / 1000), mouse_x,
         mouse_y, 0);
  p.line(25, panel_dim,
         "\xA5\xD8\xAB" "e\xBC\xD2\xAB\xAC\xBC\xC6 %d \xAD\xD3, \xA5\xD8\xAB" "e\xAD\xB1\xBC\xC6" "1 %d \xAD\xD3 MapRate:%d",
         renderer.get_model_count(), faces, int(frame_period_ms));
  if (const MapRole* r = role_at(player_role_index))
    p.line(45, text_colours[7],
           "\xA5" "D\xA8\xA4\xA6\xEC\xB8m [%5.2f],[%5.2f],[%5.2f] \xA8\xA4\xAB\xD7[%3.2f]  [\xAD\xB1\xBC\xC6:%d]",
           double(r->X), double(r->Y), double(r->Z), double(r->DIR), faces);
  p.line(65, text_colours[7], "Cam\xA6\xEC\xB8m [%5.2f],[%5.2f],[%5.2f]", double(v.current_point[0]),
         double(v.current_point[1]), double(v.current_point[2]));
  p.line(85, text_colours[8], "Cam \xA8\xA4\xAB\xD7RX[%3.2f],RY[%3.2f] DIST[%5.2f] far[%5.0f] SC[%2.1f]",
         double(v.current_angles[0]), double(v.current_angles[1]), double(v.current_distance), double(view_far),
         double(view_scale));
  const MapRole* player = role_at(player_role_index);
  // The held value is 1 only when the player role exists and has state_held; without a player it
  // is 0.
  p.line(105, text_colours[20],
         "\xA6" "a\xB9\xCF:%d \xA8\xC6\xA5\xF3Talk:%d \xA6P\xA8" "B:%d \xC2\xEA\xA9w\xA5" "D\xA8\xA4:%d fy[%4.0f] Npc\xA8" "B\xBC\xC6:%2.0f",
         map_record.map_number, reload_talk_number, v.control_mode, player && (player->STATE & state_held) ? 1 : 0,
         double(v.current_point[1]), double(talk_walk_speed));
  // The texture bytes and the video and texture memory figures are shown in kilobytes, rounded
  // down.
  p.line(125, panel_bright, "\xB6K\xB9\xCF\xBC\xC6%d \xB6K\xB9\xCFsize:%d vmem:%d/%d tmem:%d/%d",
         renderer.get_texture_count(), int(renderer.get_texture_bytes() / 1024),
         int(display_device.get_free_vmem() / 1024), int(display_device.get_total_vmem() / 1024),
         int(display_device.get_free_tmem() / 1024), int(display_device.get_total_tmem() / 1024));
  p.line(145, text_colours[7], "Music[%d/%d]", music_director.current_mode(), music_director.requested_mode());
  if (const MapRole* r = role_at(debug_picked_role)) {
    char text[128];
    std::snprintf(text, sizeof text, "RoleID:%d AI:%d Talk:%d V1:%d V2:%d Act:%d QQ:%d", r->RoleID, r->AI, r->TALK,
                  r->var[0], r->var[1], r->anim.act, r->anim.qq);
    p.at(10, 450, 0xFFFF, text);
  }
}

// 8101: the sum over y of each collision cell's count, the last row first.
void cell_grid(Panel& p) {
  font_12.set_back_color(GlyphFont::kNoBackground);
  for (int z = map_grid_count[2] - 1, row = 0; z >= 0; --z, ++row) {
    for (int x = 0; x < map_grid_count[0]; ++x) {
      int sum = 0;
      // A cell without a count gives -1 and is summed as it is: without a count block every
      // column shows minus the grid's height.
      for (int y = 0; y < map_grid_count[1]; ++y) sum += get_map_cell_count(x, y, z);
      char text[16];
      std::snprintf(text, sizeof text, "%3d", sum);
      font_12.draw_text(p.pixels, p.x0 + 5 + 14 * x, p.y0 + 5 + 12 * row, text, sum > 0 ? grid_full : grid_empty,
                        sum > 0 ? GLYPH_OUTLINE : GLYPH_PLAIN);
    }
  }
}

void text_panel() {
  pick_under_mouse();
  // Both picks are made before the back buffer is locked, so they still run when the lock fails
  // and nothing is drawn.
  const int note_event = pick_map_note(mouse_x, mouse_y);
  std::uint16_t* pixels = renderer.lock_back_buffer();
  if (!pixels) return;
  panel_font().set_back_color(GlyphFont::kNoBackground);
  Panel p{pixels, AppWindow.origin_x, AppWindow.origin_y};
  const bool editing = test_flag(flag_edit_mode) != 0;
  editing ? edit_mode_lines(p) : field_lines(p);
  if (note_event != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "MapEvent:%d", note_event);
    // The note's event number goes to a different place in each mode, beside the lines of that
    // mode's panel.
    p.at(editing ? 400 : 320, editing ? 85 : 145, 0xFFFF, text);
  }
  // 8101, the first of the flags every load clears, switches the grid.
  if (test_flag(flag_load_transient_first)) cell_grid(p);
  // Each successful lock is paired with this unlock; the early return above happens only when the
  // lock gave no buffer.
  renderer.unlock_back_buffer(pixels);
}

}  // namespace

// The 3D views are drawn first and the text panel last, so the panel is written over them; the
// edit point box needs both the edit mode and its own flag.
void draw_debug_info() {
  if (test_flag(flag_role_boxes)) role_boxes();
  if (test_flag(flag_note_boxes)) note_boxes();
  if (test_flag(flag_edit_mode) && test_flag(flag_edit_point_box)) edit_boxes();
  if (test_flag(flag_collision_view)) collision_triangles();
  if (test_flag(flag_wall_boxes)) wall_boxes();
  if (test_flag(flag_debug_overlay)) text_panel();
}


void draw_debug_flags() {
  // The whole 640 by 480 screen is cleared first, so the field does not show through the page.
  display_device.fill_rect(0, 0, 640, 480, 0);
  std::uint16_t* pixels = renderer.lock_back_buffer();
  if (pixels) {
    font_20.set_back_color(GlyphFont::kNoBackground);
    const int x0 = AppWindow.origin_x, y0 = AppWindow.origin_y;
    char number[8];
    for (int i = 0; i < 10; ++i) {
      const int y = y0 + row_pitch * i;
      for (int j = 0; j < 10; ++j) {
        // Each cell is drawn at its own x, column_pitch apart, with the box box_line pixels below
        // the number.
        const int flag = flag_editor_base + 10 * i + j, x = x0 + column_pitch * j;
        std::snprintf(number, sizeof number, " %4d", flag);
        text(pixels, x, y, number, white, GLYPH_SHADOW);
        text(pixels, x, y + box_line, box, white, GLYPH_PLAIN);
        if (test_flag(flag)) text(pixels, x, y + box_line, mark, set_colour, GLYPH_PLAIN);
      }
    }
    std::snprintf(number, sizeof number, " %4d", flag_editor_selected());
    // The cursor cell is drawn again over the grid in the cursor colour, with the number
    // flag_editor_selected returns.
    const int cx = x0 + column_pitch * flag_editor_column, cy = y0 + row_pitch * flag_editor_row;
    text(pixels, cx, cy, number, cursor_colour, GLYPH_BOLD_OUTLINE);
    text(pixels, cx, cy + box_line, box, cursor_colour, GLYPH_BOLD_OUTLINE);
    renderer.unlock_back_buffer(pixels);
  }
  // The page is presented even when the lock failed, showing just the cleared screen.
  renderer.present();
}
