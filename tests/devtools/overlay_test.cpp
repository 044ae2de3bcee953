// The debug overlays over the village: nothing without their flags, nothing of a world that is
// not there, the boxes and triangles as a reference frame, the picked role, and the flag page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "core/app_window.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/key_mapping.h"
#include "field/debug_overlay.h"
#include "field/field_controller.h"
#include "field/field_draw.h"
#include "field/field_input_rules.h"
#include "field/map_file.h"
#include "field/role_pick.h"
#include "devtools/reload_dialog.h"
#include "devtools/role_edit_dialog.h"
#include "field/edit_mode.h"
#include "g3d/geometry.h"
#include "gfx2d/big5_gb_table.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "core/frame_timer.h"
#include "field/edit_mode_seams.h"
#include "script/talk_queue.h"
#include "tests/devtools/key_driver.h"
#include "tests/field/village_scene.h"
#include "tests/gfx2d/fake_font.h"
#include "ui/dialog_runner.h"
#include "tests/platform/raster/reference_image.h"
#include "ui/dialog_runner_seams.h"

namespace {

using test_support::back_frame;

class Overlays : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(flag_bytes, 0, sizeof flag_bytes);
    ASSERT_TRUE(scene_.ok());
    // Text in the test's own font, so that the frames do not depend on a font file.
    fake_font::install_game_fonts();
    init_big5_gb();
    // The compass under the minimap spins a little every drawn frame: the frames leave it out.
    set_flag(flag_minimap_hidden);
    current_fps = 35.0f;
    game_clock = 61000;
    mouse_x = mouse_y = 0;
    draw_field();
  }
  void TearDown() override {
    abandon_dialog();
    debug_picked_role = -1;
    clear_dialog_answers();
    fake_font::release_game_fonts();
    std::memset(flag_bytes, 0, sizeof flag_bytes);
  }
  static void expect_reference(const char* name) {
    const std::string failure = test_support::compare_with_reference(name, back_frame());
    EXPECT_TRUE(failure.empty()) << failure;
  }
  test_support::VillageScene scene_;
};

TEST_F(Overlays, WithoutTheirFlagsNothingIsDrawn) {
  clear_flag(flag_minimap_hidden);
  const test_support::Frame565 before = back_frame();
  draw_debug_info();
  EXPECT_EQ(back_frame().pixels, before.pixels);
}

// The collision views read the map's world, which a map change can leave null.
TEST_F(Overlays, WithoutAWorldTheCollisionViewsDrawNothing) {
  G3dWld* world = map_world;
  map_world = nullptr;
  set_flag(flag_collision_view);
  set_flag(flag_wall_boxes);
  const test_support::Frame565 before = back_frame();
  draw_debug_info();
  const test_support::Frame565 after = back_frame();
  map_world = world;
  EXPECT_EQ(after.pixels, before.pixels);
}

TEST_F(Overlays, BoxesAndTrianglesOverTheVillage) {
  for (int f : {flag_role_boxes, flag_note_boxes, flag_collision_view, flag_wall_boxes}) set_flag(f);
  draw_field();
  const std::string failure = test_support::compare_with_reference("devtools_village_boxes", back_frame());
  EXPECT_TRUE(failure.empty()) << failure;
}

// Two roles in the same place under the mouse: the equal depth goes to the later one.
TEST_F(Overlays, PickingTakesTheNearestRoleAndTheLaterOnATie) {
  const int a = 4, b = 5;
  gmMapRole[b].X = gmMapRole[a].X, gmMapRole[b].Y = gmMapRole[a].Y, gmMapRole[b].Z = gmMapRole[a].Z;
  gmMapRole[b].DIR = gmMapRole[a].DIR, gmMapRole[b].scale = gmMapRole[a].scale, gmMapRole[b].anim.box = gmMapRole[a].anim.box;
  bool found = false;
  float depth = 0;
  for (int y = 0; y < 480 && !found; y += 4)
    for (int x = 0; x < 640 && !found; x += 4)
      if (pick_role_box(gmMapRole[a], float(x), float(y), true, &depth)) mouse_x = x, mouse_y = y, found = true;
  ASSERT_TRUE(found);
  set_flag(flag_debug_overlay);
  draw_debug_info();
  EXPECT_EQ(debug_picked_role, b);
}

// The edit mode's double click picks by the same rule, with the boxes unturned, and makes the
// picked role the edited one; a double click over no role keeps the edited role.
TEST_F(Overlays, TheEditModesDoubleClickPicksTheLaterOfTwoRolesOnATie) {
  const int a = 4, b = 5;
  gmMapRole[b].X = gmMapRole[a].X, gmMapRole[b].Y = gmMapRole[a].Y, gmMapRole[b].Z = gmMapRole[a].Z;
  gmMapRole[b].DIR = gmMapRole[a].DIR, gmMapRole[b].scale = gmMapRole[a].scale, gmMapRole[b].anim.box = gmMapRole[a].anim.box;
  int hit[2] = {-1, -1}, miss[2] = {-1, -1};
  float depth = 0;
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 640; x += 4) {
      bool any = false;
      for (int i = 0; i < gmMapRoleCount; ++i) any = any || pick_role_box(gmMapRole[i], float(x), float(y), false, &depth);
      int* into = pick_role_box(gmMapRole[a], float(x), float(y), false, &depth) ? hit : any ? nullptr : miss;
      if (into && into[0] < 0) into[0] = x, into[1] = y;
    }
  ASSERT_GE(hit[0], 0);
  ASSERT_GE(miss[0], 0);
  set_flag(flag_edit_mode);
  set_flag(flag_collisions_off);
  reset_edit_mode();
  edit_role_index = 1;
  KeyDriver keys;
  keys.release_all();
  mouse_x = miss[0], mouse_y = miss[1];
  keys.frame({key_mouse1});
  keys.double_press({key_mouse1});
  field_edit_mode();
  EXPECT_EQ(debug_picked_role, -1);
  EXPECT_EQ(edit_role_index, 1) << "a double click over no role";
  keys.release_all();
  mouse_x = hit[0], mouse_y = hit[1];
  keys.frame({key_mouse1});
  keys.double_press({key_mouse1});
  field_edit_mode();
  EXPECT_EQ(debug_picked_role, b);
  EXPECT_EQ(edit_role_index, b);
  keys.release_all();
  reset_edit_mode();
}

// The player's heading line starts 10 above its feet and ends 30 units along the way a leader
// with that DIR walks. The party's roles get no boxes: a villager is the player, as a talk can
// make it. The pixels that the role boxes' view turns white lie on the segment from the start to
// that end, and reach the end.
TEST_F(Overlays, TheLeadersHeadingLinePointsTheWayItWalks) {
  player_role_index = 4;
  MapRole& p = gmMapRole[player_role_index];
  // Nothing in the way of the line: no model drawn, and its own box only a point.
  p.STATE |= state_not_drawn;
  p.anim.box = G3dBox{};
  field_camera.set_point(p.X, p.Y + 100, p.Z);
  field_camera.set_distance(400);
  field_camera.set_look_distance(400);
  auto screen = [](float x, float y, float z) {
    const G3dVector w{x, y, z, 1};
    G3dVector s{};
    g3d_project_point(&w, &s);
    return s;
  };
  for (float dir : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(dir);
    p.DIR = dir;
    clear_flag(flag_role_boxes);
    draw_field();
    const test_support::Frame565 before = back_frame();
    set_flag(flag_role_boxes);
    draw_field();
    const test_support::Frame565 after = back_frame();
    float dx = 0, dz = 0;
    walk_step(dir, 30, 30, &dx, &dz);
    const G3dVector a = screen(p.X, p.Y + 10, p.Z), b = screen(p.X + dx, p.Y + 10, p.Z + dz);
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    ASSERT_GT(len, 10.0f) << "the line is long enough on the screen to tell its ends apart";
    int white = 0;
    float farthest_off = 0, nearest_to_end = 1e9f;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
        if (after.pixels[i] != 0xFFFF || before.pixels[i] == 0xFFFF) continue;
        ++white;
        const float t = std::clamp(((x - a.x) * (b.x - a.x) + (y - a.y) * (b.y - a.y)) / (len * len), 0.0f, 1.0f);
        farthest_off = std::max(farthest_off, std::hypot(a.x + t * (b.x - a.x) - x, a.y + t * (b.y - a.y) - y));
        nearest_to_end = std::min(nearest_to_end, std::hypot(b.x - x, b.y - y));
      }
    EXPECT_GT(white, 0);
    EXPECT_LE(farthest_off, 2.0f);
    EXPECT_LE(nearest_to_end, 2.0f);
  }
}

TEST_F(Overlays, TheTextPanel) {
  set_flag(flag_debug_overlay);
  draw_field();
  // The texture line counts what earlier draws of the process left in the device's caches: it
  // is blanked before the comparison.
  test_support::Frame565 frame = back_frame();
  std::fill(frame.pixels.begin() + 125 * 640, frame.pixels.begin() + 145 * 640, std::uint16_t{0});
  const std::string failure = test_support::compare_with_reference("devtools_text_panel", frame);
  EXPECT_TRUE(failure.empty()) << failure;
}

// Flag 8101 prints over the panel, for each collision column (x) of each row (z, the last
// first), the sum over y of the cell counts as "%3d", 14 pixels apart and 12 pixels a row. No
// count block is allocated, so every cell counts -1 and each sum is minus the grid's height.
TEST_F(Overlays, TheCellCountGridSumsEachColumn) {
  const int kept[3] = {map_grid_count[0], map_grid_count[1], map_grid_count[2]};
  map_grid_count[0] = 3, map_grid_count[1] = 4, map_grid_count[2] = 2;
  set_flag(flag_debug_overlay);
  draw_field();
  std::uint16_t* pixels = renderer.lock_back_buffer();
  ASSERT_NE(pixels, nullptr);
  char text[16];
  std::snprintf(text, sizeof text, "%3d", -map_grid_count[1]);
  font_12.set_back_color(GlyphFont::kNoBackground);
  for (int row = 0; row < map_grid_count[2]; ++row)
    for (int x = 0; x < map_grid_count[0]; ++x)
      font_12.draw_text(pixels, AppWindow.origin_x + 5 + 14 * x, AppWindow.origin_y + 5 + 12 * row, text, 55000,
                        GLYPH_PLAIN);
  renderer.unlock_back_buffer(pixels);
  const test_support::Frame565 expected = back_frame();
  set_flag(flag_load_transient_first);
  draw_field();
  EXPECT_TRUE(back_frame().pixels == expected.pixels);
  std::copy(std::begin(kept), std::end(kept), map_grid_count);
}

TEST_F(Overlays, TheEditModePanelWithItsBoxes) {
  set_flag(flag_debug_overlay);
  set_flag(flag_edit_mode);
  set_flag(flag_edit_point_box);
  set_flag(flag_edit_role_mode);
  edit_role_index = 5;
  field_camera_state.target_point[0] = gmMapRole[5].X;
  field_camera_state.target_point[1] = gmMapRole[5].Y;
  field_camera_state.target_point[2] = gmMapRole[5].Z;
  draw_field();
  expect_reference("devtools_edit_panel");
}

// Each dialog over the frozen frame of the village.
TEST_F(Overlays, TheDialogs) {
  struct Case {
    const DialogTable* table;
    DialogProc proc;
    const char* reference;
  };
  reload_talk_number = 12;
  edit_dialog_act = 3001;
  edit_dialog_qq = 4;
  for (const Case& c : {Case{&IDD_RELOAD, reload_dialog_proc, "devtools_dialog_reload"},
                        Case{&IDD_ROLE_EDIT, role_edit_dialog_proc, "devtools_dialog_role_edit"},
                        Case{&IDD_SET_ACT, set_act_dlg_proc, "devtools_dialog_set_act"}}) {
    draw_field();
    ASSERT_EQ(run_dialog(*c.table, c.proc, nullptr), 1);
    dialog_frame();
    expect_reference(c.reference);
    abandon_dialog();
  }
}

TEST_F(Overlays, TheFlagPage) {
  flag_editor_base = 100;
  flag_editor_row = 3;
  flag_editor_column = 7;
  for (int f : {flag_mechanism_listed_0 + 100 - 30 + 7, 100 + 37}) set_flag(f);
  draw_debug_flags();
  flag_editor_base = flag_editor_row = flag_editor_column = 0;
  expect_reference("devtools_flag_page");
}

}  // namespace
