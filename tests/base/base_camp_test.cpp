// The base camp frame: the yaw's arc, the kind unlocks, the founding of a settlement, the
// ground probe, entering and leaving with and without exiles.
#include "base/base_camp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "base/base_numbers.h"
#include "base/base_talk.h"
#include "base/camp_pages.h"
#include "base/base_overview.h"
#include "base/base_top_menu.h"
#include "base/pages/build_screen.h"
#include "base/pages/houses_screen.h"
#include "base/pages/residents_screen.h"
#include "base/pages/workers_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/formation_screen.h"
#include "base/pages/training_screen.h"
#include "base/rules/house_kinds.h"
#include "base/rules/residents.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "g3d/act_archive.h"
#include "g3d/g3d_view.h"
#include "g3d/geometry.h"
#include "g3d/model_cache.h"
#include "g3d/texture_file_cache.h"
#include "g3d/view_zoom.h"
#include "g3d/wld_loader.h"
#include "script/script_cursor.h"
#include "script/talk_interpreter.h"
#include "script/talk_queue.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/map_file_writer.h"
#include "tests/fixtures/ply_model_kit.h"
#include "tests/fixtures/sample_base.h"
#include "tests/fixtures/script_state.h"
#include "tests/g3d/model_folder.h"
#include "tests/ui/menu_driver.h"
#include "ui/cursor.h"
#include "ui/menu/menu_system.h"
#include "ui/text_button.h"

namespace {
using namespace base_test;

class BaseCamp : public BaseTest {
 protected:
  ~BaseCamp() override {
    g3d_wld_free(&base_world);
    base_sub_mode = top_menu_page = top_menu_cursor = 0;
    GameMode = SavedGameMode = mode_field;
    panels_settled = 1, sub_screen_delay = 0;  // panels slid by a test rest as the program starts them
  }
  void press(KeyCode k) {
    now_ += 200;
    grp_input.update_key(now_, k, 0);
    now_ += 200;
    grp_input.update_key(now_, k, 1);
    input_base_camp();
    grp_input.update_key(now_ + 1, k, 0);
  }
  // The right button held since an earlier frame: down, yet no press in the frame to come.
  void hold_right_button() {
    grp_input.update_key(now_ += 200, key_mouse2, 0);
    for (int i = 0; i < 2; ++i) grp_input.update_key(now_ += 200, key_mouse2, 1);
    ASSERT_TRUE(grp_input.key_down(key_mouse2));
    ASSERT_FALSE(grp_input.key_press(key_mouse2));
  }
  // The right button let go, and read as up by the next frame too.
  void release_right_button() {
    grp_input.update_key(now_ += 200, key_mouse2, 0);
    grp_input.update_key(now_ += 200, key_mouse2, 0);
  }
  // A drag under way over the overview turned to 34 degrees: anchored at (200, 100), the pointer
  // moved dx across from there, the right button held.
  void hold_drag(int dx) {
    base_view.yaw = 34.0f;
    dragging = 1;
    drag_anchor[0] = 200, drag_anchor[1] = 100;
    mouse_x = 200 + dx, mouse_y = 100;
    hold_right_button();
  }
  // A world whose one collision cell (of two) holds two floors, at y 100 and 200.
  static void floors() {
    g3d_wld_free(&base_world);
    auto grid = std::make_unique<CollArray>();
    grid->nx = 2, grid->nz = 1;
    grid->cell[0] = grid->cell[2] = 1000;
    grid->lpColl = {{2, 0, 0}, {0, 0, 2}};
    grid->lpTotFaceList = {0, 1};
    grid->face_total = 2;
    base_world.lpCollArray = std::move(grid);
    for (float y : {100.0f, 200.0f})
      base_world.Mask.lpCollTri.push_back({{0, y, 0}, {0, y, 1000}, {1000, y, 0}, {0, 1, 0}, y});
  }
  // The sample game's base map, its world and the houses' animations, in the game's folders.
  void open_sample_base_files() {
    const std::filesystem::path model = dir.path() / "MODEL", act = dir.path() / "ACT";
    std::filesystem::create_directories(model);
    for (int g = 0; g < 6; ++g) {
      // The map group's entry 4 (model 12004, the base world) is file 4.
      const std::map<int, std::uint32_t> files =
          g == 4 ? std::map<int, std::uint32_t>{{4, 4}} : std::map<int, std::uint32_t>{};
      write("MODEL/" + std::string(test_support::kModelIndexNames[g]),
            kit::model_index("MODEL INDEX", "WLD", test_support::kModelPrefixes[g], files));
    }
    ASSERT_TRUE(fixtures::write_sample_base_models(model));
    kit::MapFileSpec map;
    map.map = base_map_number, map.map_act = fixtures::sample_base_act;
    write(kit::map_file_name(base_map_number), kit::map_file(map));
    kit::write_act_archives(act.string(), fixtures::sample_base_act_blocks());
    g3d_set_model_path(model.string().c_str());
    SetPolyPath(model.string().c_str());
    ASSERT_EQ(SFLB_InitPolyMemory(), 1);
    Set_3dActPath(act.string().c_str());
    ASSERT_EQ(Init_3dAct(), 1);
  }
  std::uint32_t now_ = 1000;
};

TEST_F(BaseCamp, TheYawNeverRestsBetween110And290) {
  const struct { float yaw, delta, result; } cases[] = {
      {109, 1, 110}, {110, 1, 110}, {110, 4, 110}, {291, -1, 290}, {290, -4, 290},
      {359, 1, 0}, {0, -1, 359}, {2, -4, 358}, {108, 4, 110}, {292, -4, 290},
      {290, -180, 110}, {110, 180, 290},  // a long turn landing on an end stays there
  };
  for (const auto& c : cases) EXPECT_EQ(turn_base_yaw(c.yaw, c.delta), c.result) << c.yaw << " " << c.delta;
}

TEST_F(BaseCamp, FlagsUnlockTheirKinds) {
  const int kinds[] = {3, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17};
  for (int i = 0; i < 12; ++i) {
    for (int& k : kind_unlocked) k = 0;
    set_flag(flag_kind_unlock_first + i);
    update_kind_unlocks();
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(kind_unlocked[k - 1], k == kinds[i]) << "flag " << 50 + i << " kind " << k;
    clear_flag(flag_kind_unlock_first + i);
  }
}

// On the sample's base map, whose ground (the village's floor in one corner) lies under part of
// the build grid, the probe frees just the cells above it.
TEST_F(BaseCamp, ANewSettlementHasItsDwellingAndFirstResident) {
  ASSERT_NO_FATAL_FAILURE(open_sample_base_files());
  init_base_map();
  std::string grid;  // '.' free, 'H' taken, '#' blocked
  for (int r = 0; r < build_grid_rows; ++r, grid += '\n')
    for (int c = 0; c < build_grid_cols; ++c) {
      const std::int32_t cell = BuildGrid[r * build_grid_cols + c];
      grid += cell == cell_free ? '.' : cell == cell_taken ? 'H' : '#';
    }
  Close_3dAct();
  FreePolyMemory(255);
  FreeMapMemory();
  ASSERT_EQ(house_list.size(), 1u);
  const HouseRecord& h = *house_list[0];
  EXPECT_EQ(h.id, 1);
  EXPECT_EQ(h.act.act, 9901);
  EXPECT_EQ(h.grid_row, 5);
  EXPECT_EQ(h.grid_col, 5);
  EXPECT_EQ(h.residents[0].monster, default_resident);
  EXPECT_EQ(h.resident_count, 1);
  // The probes run from (3600, 7000) by 300 along x and back along z: the village's floor,
  // x and z below 6000, lies under columns 0-7 from row 4 on; the dwelling takes (5, 5-6).
  EXPECT_EQ(grid, "##############\n##############\n##############\n##############\n"
                  "........######\n.....HH.######\n........######\n........######\n........######\n"
                  "........######\n........######\n........######\n........######\n");
}

// The pages stand their monsters in the base scene at fixed points, before the page camera: the
// home point (the far corner of the base world's box), pitch 16, yaw 0. On the sample's map each
// stands beside its figures: a worker over its name in its card, a guard in its position's box,
// a resident's or an idle resident's right of its card's columns, a house above its name.
TEST_F(BaseCamp, OnTheSampleMapThePagesMonstersStandBesideTheirFigures) {
  ASSERT_NO_FATAL_FAILURE(open_sample_base_files());
  init_base_map();
  const G3dBox box = base_world.box;
  Close_3dAct();
  FreePolyMemory(255);
  FreeMapMemory();
  G3dView* const view_before = g3d_view_get_current();
  const Camera camera_before = base_camera;
  G3dView view{};
  g3d_view_set_current(&view);
  ASSERT_EQ(g3d_view_set_projection(0, 0, 640, 480, 10.0f, 200.0f, 50000.0f), 1);
  base_camera.set_mode(1);
  base_camera.set_point_interp(1);
  base_camera.set_angle_interp(1);
  base_camera.set_dist_interp(1);
  set_base_camera({box.max.x, 100, box.max.z, 16, 0, 0, 8000, 8000});
  base_camera.update();
  base_camera.apply_view();
  // Where the feet land: strictly between left and right, and between top and bottom.
  const struct { const char* what; float x, y, z; int left, right, top, bottom; } cases[] = {
      // Worker cards from (260, 42): card i's box is x 285 + 65i to 345 + 65i; its name at y 235.
      {"worker 1", 5550, 1100, 2500, 285, 345, 100, 235},   {"worker 2", 5860, 1000, 3150, 350, 410, 100, 235},
      {"worker 3", 6294, 900, 3800, 415, 475, 100, 235},    {"worker 4", 6573, 1000, 3150, 480, 540, 100, 235},
      {"worker 5", 6790, 1100, 2500, 545, 605, 100, 235},
      // The idle resident right of its card's lines (to x 415) on the same panel.
      {"idle resident", 6500, 550, 1800, 420, 620, 280, 445},
      // Formation positions 1-5 in their boxes, from the position panel at (260, 42).
      {"position 1", 6200, 1150, 2500, 405, 492, 133, 223}, {"position 2", 6650, 1550, 2500, 495, 582, 50, 140},
      {"position 3", 6700, 800, 2500, 495, 582, 210, 300},  {"position 4", 5700, 800, 2500, 315, 402, 210, 300},
      {"position 5", 5700, 1550, 2500, 315, 402, 50, 140},
      // The candidate right of its card's figures (to x 372) on the card at (260, 42).
      {"candidate", 6000, 700, 1800, 375, 500, 200, 445},
      // The resident's card at (380, 42): its figures reach x 492; the details card at (25, 42) to 137.
      {"resident", 6500, 700, 1800, 500, 620, 200, 445},    {"details", 5100, 700, 1800, 140, 265, 200, 445},
      // A house kind's model on the build and houses pages, above its name at y 272.
      {"house", 5800, 1000, 2500, 262, 622, 100, 272},
  };
  for (const auto& c : cases) {
    const G3dVector p{c.x, c.y, c.z, 1};
    G3dVector s{};
    g3d_project_point(&p, &s);
    EXPECT_GT(s.x, c.left) << c.what;
    EXPECT_LT(s.x, c.right) << c.what;
    EXPECT_GT(s.y, c.top) << c.what;
    EXPECT_LT(s.y, c.bottom) << c.what;
  }
  base_camera = camera_before;
  g3d_view_set_current(view_before);
}

TEST_F(BaseCamp, SavedHousesAreNeitherFoundedAgainNorProbed) {
  built_house(house_weapons_1, 0, 0);
  BuildGrid[100] = cell_free;
  init_base_map();
  EXPECT_EQ(house_list.size(), 1u);
  EXPECT_EQ(BuildGrid[100], cell_free);
  EXPECT_EQ(BuildGrid[0], cell_taken);
}

TEST_F(BaseCamp, TheGroundProbeKeepsTheHighestHit) {
  floors();
  G3dVector p{500, 350, 300, 0};
  EXPECT_EQ(probe_base_ground(&p, 0, 350, 0), 1);
  EXPECT_EQ(p.y, 200.0f);
  const struct { float x, z; } misses[] = {{-1, 300}, {500, -1}, {2500, 300}, {500, 1500}, {1500, 300}};
  for (const auto& m : misses) {
    G3dVector q{m.x, 350, m.z, 0};
    EXPECT_EQ(probe_base_ground(&q, 0, 350, 0), 0) << m.x << "," << m.z;
    EXPECT_EQ(q.y, 350.0f);
  }
  for (const auto& [x, z] : {std::pair{0.5f, 300.0f}, std::pair{500.0f, 0.5f}}) {
    G3dVector q{x, 350, z, 0};
    EXPECT_EQ(probe_base_ground(&q, 0, 350, 0), 1) << "within the grid's first unit: " << x << "," << z;
    EXPECT_EQ(q.y, 200.0f);
  }
  G3dVector low{500, 0, 300, 0};
  EXPECT_EQ(probe_base_ground(&low, 0, 150, 0), 1) << "from 150 down only the lower floor";
  EXPECT_EQ(low.y, 100.0f);
}

// A world whose collision grid has cells without size (a damaged file) gives no ground, not a
// cell found by dividing by nothing: the point keeps its height. Cells a unit wide are a size:
// the point finds the upper floor.
TEST_F(BaseCamp, AGridOfCellsWithoutSizeGivesNoGround) {
  const struct { int axis; float size, at, y; } cases[] = {
      {0, 0, 0, 350}, {2, 0, 0, 350},  // at the grid's origin: nothing over nothing
      {0, 1, 0.5f, 200}, {2, 1, 0.5f, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", cells of " << c.size);
    floors();
    base_world.lpCollArray->cell[c.axis] = c.size;
    G3dVector p{c.at, 350, c.at, 0};
    EXPECT_EQ(probe_base_ground(&p, 0, 350, 0), c.y != 350 ? 1 : 0);
    EXPECT_EQ(p.y, c.y);
  }
  g3d_wld_free(&base_world);
}

// The probe finds no ground, and leaves the point as it was, where there is no cell to read: a
// world without a collision grid or with no cells, a point before the grid's origin (a column or
// a row below 0), and a cell entry naming a triangle the world does not have, which is passed over
// for the cell's others.
TEST_F(BaseCamp, TheGroundProbeReadsNoCellOrTriangleTheGridDoesNotHave) {
  const struct Case {
    const char* name;
    void (*world)();
    float x, z, y;  // the point, and the height it ends at
  } cases[] = {
      {"no grid", [] { base_world.lpCollArray.reset(); }, 500, 300, 350},
      {"no cells", [] { base_world.lpCollArray->lpColl.clear(); }, 500, 300, 350},
      {"a column before the origin", [] { base_world.lpCollArray->min[0] = 1000; }, 500, 300, 350},
      {"a row before the origin", [] { base_world.lpCollArray->min[2] = 1000; }, 500, 300, 350},
      {"a triangle past the list", [] { base_world.lpCollArray->lpTotFaceList[1] = 7; }, 500, 300, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floors();
    c.world();
    G3dVector p{c.x, 350, c.z, 0};
    EXPECT_EQ(probe_base_ground(&p, 0, 350, 0), c.y != 350 ? 1 : 0);
    EXPECT_EQ(p.y, c.y);
  }
  g3d_wld_free(&base_world);
}

// The probe tests the triangles of the collision cell under the point, cell (row, column) at
// row x columns + column, counted from the grid's origin: on a grid of three columns and two rows
// whose every cell lists one floor of its own height, each cell's middle finds its own floor,
// with the grid at the world's origin or away from it. A point a row or a column past the grid
// finds none, though the cell list here runs a row further with floors of its own.
TEST_F(BaseCamp, TheGroundProbeTestsTheCellUnderThePoint) {
  const struct { float x, z; } origins[] = {{0, 0}, {700, 1300}};
  for (const auto& o : origins) {
    SCOPED_TRACE(testing::Message() << "origin " << o.x << "," << o.z);
    g3d_wld_free(&base_world);
    auto grid = std::make_unique<CollArray>();
    grid->nx = 3, grid->nz = 2;
    grid->min[0] = o.x, grid->min[2] = o.z;
    grid->cell[0] = grid->cell[2] = 1000;
    for (std::uint32_t i = 0; i < 9; ++i) {
      grid->lpColl.push_back({1, 0, i});
      grid->lpTotFaceList.push_back(i);
      const float y = 10.0f * float(i + 1);
      base_world.Mask.lpCollTri.push_back({{0, y, 0}, {0, y, 8000}, {12000, y, 0}, {0, 1, 0}, y});
    }
    grid->face_total = 9;
    base_world.lpCollArray = std::move(grid);
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) {
        G3dVector p{o.x + 500.0f + 1000.0f * float(col), 350, o.z + 500.0f + 1000.0f * float(row), 0};
        ASSERT_EQ(probe_base_ground(&p, 0, 350, 0), 1) << row << "," << col;
        EXPECT_EQ(p.y, 10.0f * float(row * 3 + col + 1)) << row << "," << col;
      }
    const struct { const char* where; float x, z; } past[] = {{"a row past", 500, 2000}, {"a column past", 3000, 500}};
    for (const auto& c : past) {
      G3dVector p{o.x + c.x, 350, o.z + c.z, 0};
      EXPECT_EQ(probe_base_ground(&p, 0, 350, 0), 0) << c.where;
      EXPECT_EQ(p.y, 350.0f) << c.where;
    }
  }
  g3d_wld_free(&base_world);
}

// The grid is probed at (3600 + 300 column, 7000 - 300 row): over a floor that reaches ten units,
// or just half a unit, past the probes of columns 0 and 5 and of rows 3 and 12, exactly the cells
// of columns 0-5 from row 3 on are free.
TEST_F(BaseCamp, TheGridIsProbedAtItsCellsProbePoints) {
  for (const float margin : {10.0f, 0.5f}) {
    SCOPED_TRACE(margin);
    g3d_wld_free(&base_world);
    auto grid = std::make_unique<CollArray>();
    grid->nx = grid->nz = 1;
    grid->cell[0] = grid->cell[2] = 20000;
    grid->lpColl = {{2, 0, 0}};
    grid->lpTotFaceList = {0, 1};
    grid->face_total = 2;
    base_world.lpCollArray = std::move(grid);
    const float x0 = 3600 - margin, x1 = 3600 + 300 * 5 + margin, y = 100;
    const float z0 = 7000 - 300 * 12 - margin, z1 = 7000 - 300 * 3 + margin;
    base_world.Mask.lpCollTri.push_back({{x0, y, z0}, {x0, y, z1}, {x1, y, z0}, {0, 1, 0}, y});
    base_world.Mask.lpCollTri.push_back({{x1, y, z1}, {x1, y, z0}, {x0, y, z1}, {0, 1, 0}, y});
    probe_build_grid();
    for (int r = 0; r < build_grid_rows; ++r)
      for (int c = 0; c < build_grid_cols; ++c)
        EXPECT_EQ(BuildGrid[r * build_grid_cols + c], r >= 3 && c <= 5 ? cell_free : cell_blocked) << r << "," << c;
  }
  g3d_wld_free(&base_world);
}

TEST_F(BaseCamp, EscapeLeavesAtOnceOrAsksWhileExilesWait) {
  for (bool exiles : {false, true}) {
    SavedGameMode = mode_menu;
    GameMode = mode_base_camp;
    enter_base_camp();
    if (exiles) add_exile(wolf);
    press(key_escape);
    if (exiles) {
      EXPECT_EQ(GameMode, mode_base_camp);
      EXPECT_EQ(base_sub_mode, base_leave_confirm);
      EXPECT_EQ(leave_choice, 1) << "stay is chosen";
      press(key_enter);
      EXPECT_EQ(base_sub_mode, base_overview) << "Enter right away stays";
      EXPECT_EQ(GameMode, mode_base_camp);
      leave_base_camp();
    }
    EXPECT_EQ(GameMode, mode_menu);
    EXPECT_EQ(exile_count(), 0) << "exiles are lost on leaving";
    EXPECT_EQ(top_menu_cursor, 0);
  }
}

// Leaving the camp loads the field's map again, the one the party left for the camp: its world
// and its notes are back.
TEST_F(BaseCamp, LeavingTheCampLoadsTheFieldsMapAgain) {
  ASSERT_NO_FATAL_FAILURE(open_sample_base_files());
  constexpr std::uint16_t field_map = 7;
  kit::MapFileSpec field;
  field.map = field_map, field.map_act = fixtures::sample_base_act, field.name = "field";
  field.notes = {kit::MapNoteSpec{}};
  write(kit::map_file_name(field_map), kit::map_file(field));
  unload_map();
  map_record = MapRecord{};
  map_record.map_number = field_map;
  SavedGameMode = mode_field;
  GameMode = mode_base_camp;
  enter_base_camp();
  leave_base_camp();
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(map_record.map_number, field_map);
  EXPECT_NE(map_world, nullptr);
  EXPECT_EQ(map_record.note_count, 1);
  unload_map();
  map_record = MapRecord{};
  Close_3dAct();
}

// While the console, the summoning list or a talk holds the input, the camp takes no key: Escape
// neither leaves nor asks, Enter opens no menu. Released, the same keys act again.
TEST_F(BaseCamp, TheCampTakesNoKeyWhileTheInputIsCaptured) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  set_flag(flag_input_captured);
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_overview);
  press(key_escape);
  EXPECT_EQ(GameMode, mode_base_camp);
  clear_flag(flag_input_captured);
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_top_menu);
  leave_base_camp();
}

// Escape with exiles waiting lights the top bar's leave button under the question, and Enter on
// the overview opens the top menu with the opening sound.
TEST_F(BaseCamp, TheLeaveQuestionLightsTheLeaveButtonAndEnterOpensTheMenuWithItsSound) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open});
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  sounds.reset();
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_top_menu);
  EXPECT_EQ(sounds.played(sfx_base_open), 1);
  leave_base_camp();
  GameMode = mode_base_camp;
  enter_base_camp();
  add_exile(wolf);
  press(key_escape);
  ASSERT_EQ(base_sub_mode, base_leave_confirm);
  EXPECT_EQ(top_menu_cursor, page_leave);
  leave_base_camp();
}

// Entering the camp makes the whole screen its 3D view, at scale 10 from 200 to 50000 units,
// whatever view the field left.
TEST_F(BaseCamp, EnteringTheCampMakesTheWholeScreenItsView) {
  G3dView* const kept = g3d_view_get_current();
  G3dView field{};
  g3d_view_set_current(&field);
  ASSERT_EQ(g3d_view_set_projection(10, 20, 300, 200, 4.0f, 50.0f, 9000.0f), 1);
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  const G3dView& v = field;
  EXPECT_EQ((std::vector<float>{float(v.left), float(v.top), v.width, v.height}), (std::vector<float>{0, 0, 640, 480}));
  EXPECT_EQ((std::vector<float>{v.scale, v.centre.near_dist, v.centre.far_dist}), (std::vector<float>{10, 200, 50000}));
  const float field_far = view_far;
  view_far = 7000.0f;  // the field's far plane
  leave_base_camp();
  EXPECT_EQ(v.centre.far_dist, view_far) << "the field sees as far as it did";
  EXPECT_NE(v.centre.far_dist, 50000.0f);
  view_far = field_far;
  g3d_view_set_current(kept);
}

// In the camp the camera glides toward a new point and a new distance, a quarter of the way
// left each frame. A new heading it takes at once.
TEST_F(BaseCamp, TheCampsCameraGlidesTowardANewPointAndDistanceAndTurnsAtOnce) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  for (int i = 0; i < 300; ++i) base_camera.update();  // settled where it starts
  const BaseView from = base_view;
  BaseView to = from;
  to.x -= 2000, to.distance = to.look_distance = from.distance / 2, to.yaw = from.yaw + 40;
  set_base_camera(to);
  base_camera.update();
  float x = 0, distance = 0, yaw = 0;
  base_camera.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
  base_camera.get_distance(nullptr, &distance);
  base_camera.get_angles(nullptr, nullptr, nullptr, nullptr, &yaw, nullptr);
  EXPECT_FLOAT_EQ(x, from.x - 2000 / 4);
  EXPECT_FLOAT_EQ(distance, from.distance - from.distance / 2 / 4);
  EXPECT_EQ(yaw, to.yaw);
  leave_base_camp();
}

// A page chosen in the top menu puts the camera on its view at once; the houses and build lists
// then let it glide again, a quarter of the way left each frame.
TEST_F(BaseCamp, TheHousesAndBuildListsLetTheCameraGlideAgain) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  const struct { const char* page; int top_page; void (*input)(); } lists[] = {
      {"houses", page_houses, input_houses_screen}, {"build", page_build, input_build_screen}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.page);
    select_top_menu_page(l.top_page);
    base_sub_mode = base_top_menu, houses_state = houses_list, build_state = build_list, panels_settled = 1;
    press_together(l.input, {});
    for (int i = 0; i < 300; ++i) base_camera.update();  // settled where it is
    const BaseView from = base_view;
    BaseView to = from;
    to.x -= 2000;
    set_base_camera(to);
    base_camera.update();
    float x = 0;
    base_camera.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, from.x - 2000 / 4);
  }
  leave_base_camp();
  base_sub_mode = top_menu_page = houses_state = build_state = 0;
}

// Q and either Ctrl leave as Escape does.
TEST_F(BaseCamp, QAndEitherCtrlLeaveTheBase) {
  for (KeyCode key : {KeyCode(key_q), key_lctrl, key_rctrl}) {
    SCOPED_TRACE(int(key));
    SavedGameMode = mode_menu;
    GameMode = mode_base_camp;
    enter_base_camp();
    press(key);
    EXPECT_EQ(GameMode, mode_menu);
  }
}

// The overview's held arrows turn the view a degree a frame, Left up and Right down; the
// developer keys (flag 8005) move the view, give resources, set the tutorials and toggle the views.
TEST_F(BaseCamp, TheOverviewsTurningAndDeveloperKeys) {
  const BaseView start{100, 200, 300, 20, 34, 0, 8000, 8000};
  const struct {
    const char* name;
    KeyCode key;
    bool developer;
    BaseView view;
  } views[] = {
      {"left", key_left, false, {100, 200, 300, 20, 35, 0, 8000, 8000}},
      {"right", key_right, false, {100, 200, 300, 20, 33, 0, 8000, 8000}},
      {"up", key_up, true, {100, 200, 300, 20.5f, 34, 0, 8000, 8000}},
      {"down", key_down, true, {100, 200, 300, 19.5f, 34, 0, 8000, 8000}},
      {"page up", key_page_up, true, {100, 200, 300, 20, 34, 0, 8050, 8050}},
      {"page down", key_page_down, true, {100, 200, 300, 20, 34, 0, 7950, 7950}},
      {"home", key_home, true, {100, 210, 300, 20, 34, 0, 8000, 8000}},
      {"end", key_end, true, {100, 190, 300, 20, 34, 0, 8000, 8000}},
      {"9", KeyCode(key_9), true, {110, 200, 300, 20, 34, 0, 8000, 8000}},
      {"8", KeyCode(key_8), true, {90, 200, 300, 20, 34, 0, 8000, 8000}},
      {"d, away from home", KeyCode(key_d), true, {100, 200, 300, 18, 34, 0, 8000, 8000}},
      {"up without the flag", key_up, false, start},
  };
  for (const auto& c : views) {
    SCOPED_TRACE(c.name);
    c.developer ? set_flag(flag_developer_keys) : clear_flag(flag_developer_keys);
    base_sub_mode = base_overview;
    base_view = start;
    base_home_view = {0, 0, 0, 18, 0, 0, 8000, 8000};
    if (std::string(c.name) == "d, away from home") base_view.look_distance = base_view.distance = 9000;
    press_together(input_base_camp, {c.key});
    const BaseView& v = base_view;
    EXPECT_EQ(std::vector<float>({v.x, v.y, v.z, v.pitch, v.yaw, v.roll, v.look_distance, v.distance}),
              std::vector<float>({c.view.x, c.view.y, c.view.z, c.view.pitch, c.view.yaw, c.view.roll,
                                  c.view.look_distance, c.view.distance}));
  }
  set_flag(flag_developer_keys);
  base_view = start;
  base_view.pitch = 45;
  press_together(input_base_camp, {key_up});
  EXPECT_EQ(base_view.pitch, 45.0f) << "at most 45";
  base_view.pitch = 10;
  press_together(input_base_camp, {key_down});
  EXPECT_EQ(base_view.pitch, 10.0f) << "at least 10";
  base_view = start;  // at the home distance: the top view
  base_home_view.look_distance = base_home_view.distance = 8000;
  press_together(input_base_camp, {KeyCode(key_d)});
  EXPECT_EQ(base_view.pitch, 35.0f);
  EXPECT_EQ(base_view.look_distance, 12000.0f);
  press_together(input_base_camp, {KeyCode(key_x)});
  EXPECT_EQ(party_money, 1000);
  EXPECT_EQ(party_wood, 100);
  EXPECT_EQ(party_metal, 100);
  EXPECT_EQ(party_coal, 100);
  press_together(input_base_camp, {KeyCode(key_c)});
  for (int f = 70; f <= 76; ++f) EXPECT_TRUE(test_flag(f)) << f;
  for (int f = 70; f <= 76; ++f) clear_flag(f);
  const int text = base_debug_text, wire = base_collision_wire;
  press_together(input_base_camp, {KeyCode(key_v)});
  press_together(input_base_camp, {KeyCode(key_s)});
  EXPECT_EQ(base_debug_text, !text);
  EXPECT_EQ(base_collision_wire, !wire);
  press_together(input_base_camp, {KeyCode(key_v)});
  press_together(input_base_camp, {KeyCode(key_s)});
  clear_flag(flag_developer_keys);
}

TEST_F(BaseCamp, EnteringSetsTheBaseUp) {
  set_flag(flag_kind_unlock_first);
  add_exile(wolf);
  TextButton choice;  // a choice of the field's talk left open: the camp's talks would wait on it
  choice.right = choice.bottom = 10;
  add_tbutton(&choice);
  GameMode = mode_base_camp;
  enter_base_camp();
  EXPECT_EQ(tbutton_count, 0);
  EXPECT_TRUE(test_flag(flag_base_visited));
  EXPECT_EQ(exile_count(), 0);
  const int unlocked[] = {1, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 17; ++k) EXPECT_EQ(kind_unlocked[k], unlocked[k]) << "kind " << k + 1 << ": entry kinds only";
  EXPECT_EQ(base_view.pitch, 18.0f);
  EXPECT_EQ(base_view.yaw, 34.0f);
  EXPECT_EQ(base_view.distance, 8000.0f);
  leave_base_camp();
  clear_flag(flag_kind_unlock_first);
  clear_flag(flag_base_visited);
}

TEST_F(BaseCamp, TheBottomBarKeepsItsTextInTheBoxesOfThePages) {
  // The mouse rests on the Build button, so wherever the bar's own tooltip (or the houses page's,
  // which has commands to name) runs the text changes.
  mouse_x = 70, mouse_y = 10;
  fill_house_commands(house_weapons_1);
  ASSERT_GT(house_command_count, 0);
  const struct { int sub_mode, page, build, residents, houses; bool kept; } cases[] = {
      {base_top_menu, page_none, 0, 0, 0, false},
      {base_top_menu, page_build, build_list, 0, 0, false},
      {base_top_menu, page_build, build_confirm, 0, 0, true},
      {base_top_menu, page_residents, 0, residents_list, 0, false},
      {base_top_menu, page_residents, 0, residents_commands, 0, true},
      {base_top_menu, page_residents, 0, residents_details, 0, false},
      {base_top_menu, page_residents, 0, residents_expel, 0, true},
      {base_top_menu, page_residents, 0, residents_exchange, 0, true},
      {base_top_menu, page_houses, 0, 0, houses_list, false},
      {base_top_menu, page_houses, 0, 0, houses_commands, false},
      {base_top_menu, page_houses, 0, 0, houses_workers, false},
      {base_top_menu, page_houses, 0, 0, houses_demolish, true},
      {base_top_menu, page_houses, 0, 0, houses_upgrade, true},
      {base_top_menu, page_leave, 0, 0, 0, true},
      {base_weapons, page_none, 0, 0, 0, false},
      {base_leave_confirm, page_none, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    base_sub_mode = c.sub_mode, top_menu_page = c.page;
    build_state = c.build, residents_state = c.residents, houses_state = c.houses;
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    update_base_tooltip();
    EXPECT_EQ(std::string(base_tooltip) == "kept", c.kept)
        << "sub-mode " << c.sub_mode << " page " << c.page << " states " << c.build << c.residents << c.houses;
  }
  build_state = residents_state = houses_state = 0;
  base_tooltip[0] = 0;
  clear_house_commands();
  mouse_x = mouse_y = 0;
}

TEST_F(BaseCamp, AHeldRightButtonKeepsTheOverviewKeysFromRunning) {
  // The right button went down in the top menu, which cleared the drag; back in the overview it is
  // still held: nothing turns, and Enter does not open the top menu.
  base_sub_mode = base_overview;
  dragging = 0;
  base_view.yaw = 34.0f;
  ASSERT_NO_FATAL_FAILURE(hold_right_button());
  mouse_x = 300, drag_anchor[0] = 200;
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_overview);
  EXPECT_EQ(base_view.yaw, 34.0f);
  release_right_button();
}

// Dragging with the right button held turns the view against the pointer: 4 degrees down for a
// move right, 4 up for a move left.
TEST_F(BaseCamp, ADragTurnsTheViewAgainstThePointer) {
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  const struct { int dx; float yaw; } cases[] = {{20, 30.0f}, {-20, 38.0f}, {0, 34.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    ASSERT_NO_FATAL_FAILURE(hold_drag(c.dx));
    input_base_camp();
    EXPECT_FLOAT_EQ(base_view.yaw, c.yaw);
    release_right_button();
  }
  dragging = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The right button's press starts a drag from the pointer, with no turn in that frame; the
// next frames, the button held, turn the view as the pointer moves from where it last stood.
TEST_F(BaseCamp, ARightPressStartsADragFromThePointer) {
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  base_view.yaw = 34.0f;
  dragging = 0;
  drag_anchor[0] = 50, drag_anchor[1] = 60;
  mouse_x = 200, mouse_y = 100;
  grp_input.update_key(now_ += 200, key_mouse2, 0);
  grp_input.update_key(now_ += 200, key_mouse2, 1);
  ASSERT_TRUE(grp_input.key_press(key_mouse2));
  input_base_camp();
  EXPECT_EQ(dragging, 1);
  EXPECT_EQ(drag_anchor[0], 200);
  EXPECT_EQ(drag_anchor[1], 100);
  EXPECT_FLOAT_EQ(base_view.yaw, 34.0f) << "the press itself turns nothing";
  grp_input.update_key(now_ += 200, key_mouse2, 1);
  ASSERT_FALSE(grp_input.key_press(key_mouse2));
  mouse_x = 220;
  input_base_camp();
  EXPECT_FLOAT_EQ(base_view.yaw, 30.0f);
  release_right_button();
  dragging = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The cottage leaves the base, and closes the menu system only when the base was opened from
// the menu; the developer key's base returns to the field alone.
TEST_F(BaseCamp, ALandmarkClosesTheMenuOnlyWhenTheMenuOpenedTheBase) {
  const struct { int saved_mode, bar_after; } cases[] = {{mode_menu, 0}, {mode_field, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved_mode);
    clear_talks_proc();
    base_sub_mode = base_overview;
    GameMode = mode_base_camp, SavedGameMode = c.saved_mode;
    menu_return_mode = mode_field;
    menu_bar_sel = 3;  // as the menu left it
    HouseRecord cottage{};
    cottage.kind = 4;
    choose_picked_record(&cottage, true);
    EXPECT_EQ(menu_bar_sel, c.bar_after);
    EXPECT_EQ(GameMode, mode_field);
  }
  clear_talks_proc();
  menu_bar_sel = 0;
}

// When the panels arrive on the houses page's commands the pointer goes to the first command;
// on the houses list it stays where it was.
TEST_F(BaseCamp, ThePanelsArrivingOnTheHousesCommandsPointAtTheFirstCommand) {
  const struct { int state, x, y; } cases[] = {{houses_commands, 304, 78}, {houses_list, 500, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    grp_input.set_mouse_pos(500, 400);
    base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = c.state;
    slide_panels_in();
    for (int frame = 0; frame < 1000 && !panels_settled; ++frame) move_base_panels();
    ASSERT_EQ(panels_settled, 1);
    EXPECT_EQ(grp_input.mouse_x(), c.x);
    EXPECT_EQ(grp_input.mouse_y(), c.y);
  }
  houses_state = houses_list;
  grp_input.set_mouse_pos(0, 0);
}

// The panels settle on the frame their place, read as the tween gives it (truncated toward
// zero), is their rest: 23 frames after they start to slide, one frame before the tweens
// themselves snap onto their targets.
TEST_F(BaseCamp, ThePanelsSettleOnceTheirPlaceReadsAsTheRest) {
  base_sub_mode = base_overview;
  slide_panels_in();
  int frames = 0;
  for (; frames < 1000 && !panels_settled; ++frames) {
    for (const BasePanel& p : base_panels) {
      int x = 0, y = 0;
      p.tween.get_pos(&x, &y);
      EXPECT_FALSE(float(x) == p.target_x && float(y) == p.target_y) << "rest read before the frame " << frames;
    }
    move_base_panels();
  }
  EXPECT_EQ(frames, 23);
  for (const BasePanel& p : base_panels) EXPECT_FALSE(p.tween.is_done()) << "the tween has not arrived itself";
  panels_settled = 1;
}

// The leave page asks (or leaves) only once the panels have settled.
TEST_F(BaseCamp, TheLeavePageWaitsForThePanels) {
  GameMode = mode_base_camp;
  add_exile(wolf);
  for (const int settled : {0, 1}) {
    SCOPED_TRACE(settled);
    base_sub_mode = base_top_menu, top_menu_page = page_leave;
    panels_settled = settled;
    input_top_menu();
    EXPECT_EQ(base_sub_mode, settled ? base_leave_confirm : base_top_menu);
  }
  panels_settled = 1;
}

TEST_F(BaseCamp, AClickBesideTheBarLeavesTheTopMenusKeysTheirFrame) {
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_none, top_menu_cursor = 2;
  mouse_x = 300, mouse_y = 200;
  for (KeyCode k : {key_mouse1, key_escape}) grp_input.update_key(now_ += 200, k, 0);
  now_ += 200;
  for (KeyCode k : {key_mouse1, key_escape}) grp_input.update_key(now_, k, 1);
  input_base_camp();
  for (KeyCode k : {key_mouse1, key_escape}) grp_input.update_key(now_ + 1, k, 0);
  EXPECT_EQ(base_sub_mode, base_overview) << "Escape went back";
  EXPECT_EQ(top_menu_cursor, 0);
  mouse_x = mouse_y = 0;
}

TEST_F(BaseCamp, TheBarNamesItsButtonsAndFieldsWithinTheirBoxes) {
  const std::string build = "\xAB\xD8\xB3\x79", leave = "\xC2\xF7\xB6\x7D", money = "\xAA\xF7\xBF\xFA";  // 建造 離開 金錢
  const struct { int x, y; std::string name; } cases[] = {
      {60, 0, build}, {84, 29, build}, {85, 10, ""}, {59, 10, ""}, {60, 30, ""}, {610, 5, leave}, {634, 5, leave},
      {237, 7, money}, {255, 24, money}, {256, 10, ""}, {236, 10, ""}, {240, 25, ""}, {240, 6, ""},
  };
  for (const auto& c : cases) {
    mouse_x = c.x, mouse_y = c.y;
    std::snprintf(base_tooltip, sizeof base_tooltip, "old");
    hud_tooltip();
    EXPECT_EQ(std::string(base_tooltip), c.name) << c.x << "," << c.y;
  }
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
}

// On every page a pointer that moved after a key takes over again in that frame: the keys' lock
// is lifted. A resting pointer leaves it.
TEST_F(BaseCamp, OnEveryPageAMovedPointerTakesOverFromTheKeys) {
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  HouseRecord* ground = built_house(house_formation, 9, 0);
  HouseRecord* hall = built_house(house_training, 9, 4);
  const struct {
    const char* page;
    void (*input)();
    std::function<void()> open;
  } pages[] = {
      {"houses", input_houses_screen, [] { houses_state = houses_list; }},
      {"build", input_build_screen, [] { build_state = build_list; }},
      {"residents", input_residents_screen, [] { residents_state = residents_list; }},
      {"workers", input_workers_screen, [shop] { selected_house_id = shop->id, worker_substate = workers_choose; }},
      {"formation", input_formation_screen,
       [ground] { picked_house_id = ground->id, formation_state = formation_choose; }},
      {"training hall", input_training_hall, [hall] { picked_house_id = hall->id, training_page = training_masters; }},
      {"weapons", input_production_screen, [shop] { picked_house_id = shop->id, base_sub_mode = base_weapons; }},
  };
  for (const auto& p : pages) {
    for (const bool moved : {false, true}) {
      SCOPED_TRACE(testing::Message() << p.page << (moved ? ", moved" : ", resting"));
      p.open();
      mouse_keyboard_lock = 1;
      drag_anchor[0] = 600, drag_anchor[1] = 460;
      mouse_x = moved ? 610 : 600, mouse_y = moved ? 465 : 460;
      press_together(p.input, {});
      EXPECT_EQ(mouse_keyboard_lock, moved ? 0 : 1);
    }
  }
  houses_state = build_state = residents_state = worker_substate = formation_state = 0;
  training_page = training_masters;
  base_sub_mode = 0;
  selected_house_id = picked_house_id = 0;
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

TEST_F(BaseCamp, TheLeaveBoxsArrowsWrapAndKeepTheMouseFromChoosingUntilItMoves) {
  GameMode = mode_base_camp;
  base_sub_mode = base_leave_confirm;
  leave_choice = 1;
  mouse_keyboard_lock = 0;
  // The pointer rests over the stay button.
  mouse_x = drag_anchor[0] = 210 + 160, mouse_y = drag_anchor[1] = 230 + 70;
  press(key_right);
  EXPECT_EQ(leave_choice, 0) << "2 wraps to 0";
  EXPECT_EQ(mouse_keyboard_lock, 1);
  press(key_left);
  EXPECT_EQ(leave_choice, 1) << "-1 wraps to 1";
  press(key_left);
  EXPECT_EQ(leave_choice, 0) << "the resting pointer chooses nothing";
  mouse_x += 1;
  input_base_camp();
  EXPECT_EQ(mouse_keyboard_lock, 0);
  input_base_camp();
  EXPECT_EQ(leave_choice, 1) << "once it moved, the pointer chooses again";
  EXPECT_EQ(GameMode, mode_base_camp);
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights the leave box's yes (0) or no (1) button it stands on, each
// within its edges: x (264, 301) and (354, 391), y (290, 325).
TEST_F(BaseCamp, TheLeaveBoxsButtonsLightUnderThePointerWithinTheirEdges) {
  GameMode = mode_base_camp;
  base_sub_mode = base_leave_confirm;
  std::vector<HoverPoint> cases = yes_no_hover_points(264, 301, 290, 325);
  cases.push_back({"where a third button would be", 460, 300, 0, 0});
  for (const HoverPoint& c : cases) {
    SCOPED_TRACE(c.where);
    leave_choice = c.before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    input_base_camp();
    EXPECT_EQ(leave_choice, c.after);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  leave_choice = 0;
}

// The leave box's answers: Enter leaves on the leave button and stays on the stay button; a
// cancel key stays whatever is chosen; a click on the leave button (x 264-301) leaves only while
// it is chosen, a click on the stay button (x 354-391) stays, a click off the buttons' row does
// nothing. Leaving closes the base with sound 41 (the waiting exiles are lost); staying goes
// back to the overview with sound 31.
TEST_F(BaseCamp, TheLeaveBoxAnswersItsKeysAndButtons) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_leave, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  enum Outcome { leaves, stays, asks_on };
  const struct {
    const char* name;
    int choice;
    KeyCode key;
    int x, y;
    Outcome outcome;
  } cases[] = {
      {"Enter on leave", 0, key_enter, 600, 450, leaves},
      {"Enter on stay", 1, key_enter, 600, 450, stays},
      {"Space on leave", 0, key_space, 600, 450, leaves},
      {"Escape on leave", 0, key_escape, 600, 450, stays},
      {"Ctrl on leave", 0, key_lctrl, 600, 450, stays},
      {"right Ctrl on leave", 0, key_rctrl, 600, 450, stays},
      {"right button on leave", 0, key_mouse2, 600, 450, stays},
      {"click on the chosen leave button", 0, key_mouse1, 280, 300, leaves},
      {"click on the leave button, stay chosen", 1, key_mouse1, 280, 300, asks_on},
      {"click left of the leave button", 0, key_mouse1, 264, 300, asks_on},
      {"click right of the leave button", 0, key_mouse1, 301, 300, asks_on},
      {"click above the buttons' row", 0, key_mouse1, 280, 290, asks_on},
      {"click below the buttons' row", 0, key_mouse1, 280, 325, asks_on},
      {"click on the stay button", 0, key_mouse1, 370, 300, stays},
      {"click on the stay button's first pixel", 0, key_mouse1, 355, 300, stays},
      {"click on the stay button's last pixel", 0, key_mouse1, 390, 300, stays},
      {"click left of the stay button", 0, key_mouse1, 354, 300, asks_on},
      {"click right of the stay button", 0, key_mouse1, 391, 300, asks_on},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGameMode = mode_menu;
    GameMode = mode_base_camp;
    enter_base_camp();
    add_exile(wolf);
    base_sub_mode = base_leave_confirm, top_menu_page = page_none, top_menu_cursor = page_leave;
    leave_choice = c.choice;
    // The pointer rests after a key moved the choice: it chooses nothing by its place.
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    sounds.reset();
    press(c.key);
    EXPECT_EQ(GameMode, c.outcome == leaves ? mode_menu : mode_base_camp);
    EXPECT_EQ(exile_count(), c.outcome == leaves ? 0 : 1);
    EXPECT_EQ(sounds.played(sfx_base_leave), c.outcome == leaves ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_back), c.outcome == stays ? 1 : 0);
    if (c.outcome != leaves) {
      EXPECT_EQ(base_sub_mode, c.outcome == stays ? base_overview : base_leave_confirm);
      EXPECT_EQ(top_menu_cursor, c.outcome == stays ? 0 : page_leave);
      EXPECT_EQ(leave_choice, c.choice);
      leave_base_camp();
    }
  }
  clear_exiles();
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  leave_choice = 0;
}

// The leave box's arrows are read after its buttons: a click on the leave button while stay is
// chosen does nothing, and Right in the same frame still moves the choice onto leave; Right
// and Left together step there and back, a sound each.
TEST_F(BaseCamp, TheLeaveBoxReadsItsArrowsAfterAClickThatDoesNothing) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor, sfx_base_leave});
  ASSERT_TRUE(sounds.open());
  const struct {
    const char* name;
    std::initializer_list<KeyCode> keys;
    int after, cursor_sounds;
  } cases[] = {
      {"click on leave with Right", {key_mouse1, key_right}, 0, 1},
      {"Right and Left", {key_right, key_left}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_base_camp;
    base_sub_mode = base_leave_confirm;
    leave_choice = 1;
    mouse_x = drag_anchor[0] = 280, mouse_y = drag_anchor[1] = 300;  // on the leave button
    mouse_keyboard_lock = 1;
    sounds.reset();
    press_together(input_base_camp, c.keys);
    EXPECT_EQ(GameMode, mode_base_camp);
    EXPECT_EQ(base_sub_mode, base_leave_confirm);
    EXPECT_EQ(leave_choice, c.after);
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.cursor_sounds);
    EXPECT_EQ(sounds.played(sfx_base_leave), 0);
  }
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  leave_choice = 0;
  base_sub_mode = base_overview;
}

TEST_F(BaseCamp, TheBarShowsTheResidentsOverTheCapacityEachInThreePlaces) {
  init_base_map();
  char text[16] = {};
  population_text(text, sizeof text);
  EXPECT_STREQ(text, "  1/3  ");
}

TEST_F(BaseCamp, APickedDwellingIsRefusedAWorkshopOpensItsPageAndTheCottageLeavesWithItsTalk) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_refused, sfx_base_switch});
  ASSERT_TRUE(sounds.open());
  clear_talks_proc();
  HouseRecord* dwelling = built_house(house_thatch, 0, 0);
  HouseRecord* workshop = built_house(house_weapons_1, 4, 4);
  build_house_table();

  choose_picked_record(dwelling, false);
  EXPECT_EQ(sounds.played(sfx_base_refused), 1);
  EXPECT_EQ(base_sub_mode, base_overview) << "a dwelling opens nothing";

  sounds.reset();
  choose_picked_record(workshop, false);
  EXPECT_EQ(sounds.played(sfx_base_switch), 1);
  EXPECT_EQ(base_sub_mode, base_top_menu);
  EXPECT_EQ(top_menu_page, page_houses);
  EXPECT_EQ(top_menu_cursor, page_houses);
  EXPECT_EQ(houses_state, houses_commands);
  EXPECT_EQ(picked_house_id, workshop->id);
  EXPECT_EQ(house_of_selected_row(), workshop) << "the page opens on the picked house";

  sounds.reset();
  base_sub_mode = base_overview;
  GameMode = mode_base_camp, SavedGameMode = mode_field;
  HouseRecord cottage{};
  cottage.kind = 4;
  choose_picked_record(&cottage, true);
  EXPECT_EQ(sounds.played(sfx_base_switch), 1);
  ASSERT_EQ(talk_queue_used, 1);
  EXPECT_EQ(TalkEventQueue[0].TALK, cottage_talk);
  EXPECT_EQ(TalkEventQueue[0].RoleID, narrator_role);
  EXPECT_EQ(GameMode, mode_field) << "the base is left for the talk";
  clear_talks_proc();
}

// The houses and build lists let the camera's distance glide too, a quarter of the way left
// each frame, after the top menu made it jump.
TEST_F(BaseCamp, TheHousesAndBuildListsLetTheDistanceGlideAgain) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  const struct { const char* page; int top_page; void (*input)(); } lists[] = {
      {"houses", page_houses, input_houses_screen}, {"build", page_build, input_build_screen}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.page);
    select_top_menu_page(l.top_page);
    base_sub_mode = base_top_menu, houses_state = houses_list, build_state = build_list, panels_settled = 1;
    press_together(l.input, {});
    for (int i = 0; i < 300; ++i) base_camera.update();  // settled where it is
    const BaseView from = base_view;
    BaseView to = from;
    to.distance = to.look_distance = from.distance / 2;
    set_base_camera(to);
    base_camera.update();
    float distance = 0;
    base_camera.get_distance(nullptr, &distance);
    EXPECT_FLOAT_EQ(distance, from.distance - from.distance / 2 / 4);
  }
  leave_base_camp();
  base_sub_mode = top_menu_page = houses_state = build_state = 0;
}

// Leaving the camp gives the field's view the whole screen again, whatever it held before.
TEST_F(BaseCamp, LeavingTheCampGivesTheFieldTheWholeScreen) {
  G3dView* const kept = g3d_view_get_current();
  G3dView field{};
  g3d_view_set_current(&field);
  ASSERT_EQ(g3d_view_set_projection(10, 20, 300, 200, 4.0f, 50.0f, 9000.0f), 1);
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  ASSERT_EQ(g3d_view_set_projection(10, 20, 300, 200, 4.0f, 50.0f, 9000.0f), 1);  // a page's own view
  leave_base_camp();
  const G3dView& v = field;
  EXPECT_EQ((std::vector<float>{float(v.left), float(v.top), v.width, v.height}), (std::vector<float>{0, 0, 640, 480}));
  g3d_view_set_current(kept);
}

// A page opened from the overview, from its top bar or on a workshop picked there, puts the
// camera on a new view at once, its point and its distance both; only the houses and build lists
// make it glide.
TEST_F(BaseCamp, APageOpenedFromTheOverviewPutsTheCameraOnANewViewAtOnce) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  const int row_before = residents_row, state_before = residents_state;  // the residents page resets them
  const struct {
    const char* what;
    void (*open)();
  } routes[] = {
      {"the residents page", [] { open_page_from_top_bar(page_residents); }},
      {"the leave page", [] { open_page_from_top_bar(page_leave); }},
      {"a workshop picked", [] {
         HouseRecord* workshop = built_house(house_weapons_1, 4, 4);
         build_house_table();
         choose_picked_record(workshop, false);
       }},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.what);
    enter_base_camp();
    for (int i = 0; i < 300; ++i) base_camera.update();  // settled where it starts
    r.open();
    ASSERT_EQ(base_sub_mode, base_top_menu);
    for (int frame = 0; frame < 1000 && !panels_settled; ++frame) move_base_panels();
    BaseView to = base_view;
    to.x -= 2000, to.distance = to.look_distance = base_view.distance / 2;
    set_base_camera(to);
    base_camera.update();
    float x = 0, distance = 0;
    base_camera.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
    base_camera.get_distance(nullptr, &distance);
    EXPECT_EQ(x, to.x);
    EXPECT_EQ(distance, to.distance);
    leave_base_camp();
    reset_settlement();
    base_sub_mode = top_menu_page = top_menu_cursor = houses_state = 0;
    picked_house_id = 0;
  }
  residents_row = row_before, residents_state = state_before;
}

// Enter on a kind in the build list lifts the camera for the placing: it looks down at 35 degrees
// from the heading 30, level, 12000 away.
TEST_F(BaseCamp, PlacingAHouseViewsTheBaseFromAboveAndLevel) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  rich();
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
  build_list_count = 1, build_list_top = 0, list_row = 1;
  selected_kind = house_thatch;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  mouse_keyboard_lock = 1;
  press_together(input_build_screen, {key_enter});
  ASSERT_EQ(build_state, build_placing);
  for (int i = 0; i < 300; ++i) base_camera.update();
  float pitch = 0, yaw = 0, roll = 0, distance = 0, look_distance = 0;
  base_camera.get_angles(nullptr, nullptr, nullptr, &pitch, &yaw, &roll);
  base_camera.get_distance(nullptr, &distance);
  base_camera.get_look_distance(nullptr, &look_distance);
  EXPECT_EQ((std::vector<float>{pitch, yaw, roll}), (std::vector<float>{35, 30, 0}));
  EXPECT_FLOAT_EQ(distance, 12000);
  EXPECT_FLOAT_EQ(look_distance, 12000);
  leave_base_camp();
  reset_settlement();
  base_sub_mode = top_menu_page = 0;
  build_state = build_list, build_list_count = 0, selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// A drag turns the view once for each move of the pointer, a frame with the pointer still turns
// nothing more; while it turns, and while an arrow turns the view, the cursor shows the turn, and
// the overview left alone shows the plain busy cursor.
TEST_F(BaseCamp, TheOverviewTurnsOncePerDragMoveUnderTheTurnCursor) {
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  clear_flag(flag_tutorial_overview);  // the overview's tutorial already seen
  const struct { int dx; float yaw; } moves[] = {{20, 30.0f}, {-20, 38.0f}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.dx);
    ASSERT_NO_FATAL_FAILURE(hold_drag(m.dx));
    cursor_act.qq = 0;
    input_base_camp();
    EXPECT_FLOAT_EQ(base_view.yaw, m.yaw);
    EXPECT_EQ(cursor_act.qq, base_cursor_turn);
    grp_input.update_key(now_ += 200, key_mouse2, 1);
    input_base_camp();
    EXPECT_FLOAT_EQ(base_view.yaw, m.yaw) << "the pointer stood still";
    release_right_button();
  }
  dragging = 0;
  mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = 240;
  for (KeyCode arrow : {key_left, key_right}) {
    SCOPED_TRACE(int(arrow));
    base_view.yaw = 34.0f;
    cursor_act.qq = 0;
    grp_input.update_key(now_ += 200, arrow, 0);
    grp_input.update_key(now_ += 200, arrow, 1);
    input_base_camp();
    EXPECT_FLOAT_EQ(base_view.yaw, arrow == key_left ? 35.0f : 33.0f);
    EXPECT_EQ(cursor_act.qq, base_cursor_turn);
    grp_input.update_key(now_ += 200, arrow, 0);
    grp_input.update_key(now_ += 200, arrow, 0);
  }
  cursor_act.qq = 0;
  input_base_camp();
  EXPECT_EQ(cursor_act.qq, base_cursor_busy) << "nothing held";
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace

namespace {

// A page a talk opens over the overview goes back to the view the overview had then: the view
// turned since the last page the player opened, not the view kept at that page's opening.
TEST_F(BaseCamp, APageATalkOpensGoesBackToTheOverviewsViewOfThen) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  press(key_enter);  // the bar
  press(key_enter);  // its first page, the build list
  ASSERT_EQ(top_menu_page, page_build);
  press(key_escape);
  ASSERT_EQ(base_sub_mode, base_overview);
  press(key_left);  // the view turns a degree
  const BaseView turned = base_view;
  std::vector<std::uint8_t> talk = {350 & 0xFF, 350 >> 8, page_residents, 0};
  ScriptCursor at(talk.data(), talk.size(), 0, 0);
  ASSERT_EQ(run_base_talk_cmd(350, at), 4);
  ASSERT_EQ(top_menu_page, page_residents);
  press(key_escape);
  ASSERT_EQ(base_sub_mode, base_overview);
  EXPECT_EQ((std::vector<float>{base_view.yaw, base_view.pitch, base_view.distance}),
            (std::vector<float>{turned.yaw, turned.pitch, turned.distance}));
  leave_base_camp();
}

// What a visit leaves on the panels and the bar is not the next visit's: the base left while
// the panels slid and a page's failure stood in the bar opens with the panels at rest and the bar
// empty over empty ground.
TEST_F(BaseCamp, TheNextVisitOpensWithThePanelsAtRestAndTheBarEmpty) {
  SavedGameMode = mode_menu;
  GameMode = mode_base_camp;
  enter_base_camp();
  base_sub_mode = base_top_menu, top_menu_page = page_none;
  open_page_from_top_bar(page_residents);
  show_bar_message("failed");  // as a refused release or exchange tells it
  press(key_escape);  // the page closes: the panels slide out
  press(key_escape);  // and the base is left at once
  ASSERT_EQ(GameMode, mode_menu);
  ASSERT_EQ(panels_settled, 0);
  GameMode = mode_base_camp;
  enter_base_camp();
  EXPECT_EQ(panels_settled, 1);
  mouse_x = 300, mouse_y = 300;
  update_base_tooltip();
  EXPECT_STREQ(base_tooltip, "");
  leave_base_camp();
  mouse_x = mouse_y = 0;
}

// Each page opens on the head of its list, whatever an earlier visit (here of another game) left:
// the build and houses lists and the residents from their top rows, the formation's candidates
// from their top in the choosing state, the workers page on its first card in the choosing state,
// the hall's master list and magic lists from their tops.
TEST_F(BaseCamp, EachPageOpensOnTheHeadOfItsList) {
  struct Case {
    const char* page;
    std::function<void()> leave_kept;  // what scrolling in an earlier visit left
    std::function<void()> open;        // the game's way onto the page
    std::function<void()> expect;
  };
  const Case cases[] = {
      {"build", [] { build_list_top = 8; },
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_none;
         open_page_from_top_bar(page_build);
       },
       [] { EXPECT_EQ(build_list_top, 0); }},
      {"houses", [] { house_table_top = 3; },
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_none;
         open_page_from_top_bar(page_houses);
       },
       [] { EXPECT_EQ(house_table_top, 0); }},
      {"residents", [] { residents_top = 12; },
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_none;
         open_page_from_top_bar(page_residents);
       },
       [] { EXPECT_EQ(residents_top, 0); }},
      {"formation", [] { formation_top = 3, formation_state = formation_place; }, [] { open_formation_page(); },
       [] {
         EXPECT_EQ(formation_top, 0);
         EXPECT_EQ(formation_state, formation_choose);
       }},
      {"workers", [] { worker_slot = 3, worker_substate = workers_remove; }, [] { open_workers_page(); },
       [] {
         EXPECT_EQ(worker_slot, 1);
         EXPECT_EQ(worker_substate, workers_choose);
       }},
      {"magic", [] { magic_top[0] = 3, magic_cursor[0] = 4, magic_selected_spell = 150; },
       [] { open_training_page(true); },
       [] {
         EXPECT_EQ(magic_top[0], 0);
         EXPECT_EQ(magic_cursor[0], 1);
         EXPECT_EQ(magic_selected_spell, 0);
       }},
      {"masters", [] { training_top = 5, training_cursor = 3; }, [] { open_training_page(false); },
       [] {
         EXPECT_EQ(training_top, 0);
         EXPECT_EQ(training_cursor, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    SavedGameMode = mode_menu;
    GameMode = mode_base_camp;
    enter_base_camp();
    c.leave_kept();
    leave_base_camp();
    fixtures::reset_game_state();  // a load
    SavedGameMode = mode_menu;
    GameMode = mode_base_camp;
    enter_base_camp();
    c.open();
    c.expect();
    leave_base_camp();
  }
  houses_state = 0;
  reset_training_screen();
}

}  // namespace
