// The developer screens drawn with the game's real font on 640 x 480: the flag page's ten cells
// a row, each number over its box and each mark inside its box, and the text panel's lines
// ending inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/map_role.h"
#include "field/debug_overlay.h"
#include "field/edit_mode.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "g3d/g3d_view.h"
#include "g3d/geometry.h"
#include "field/map_file.h"
#include "g3d/grp3d_device.h"
#include "g3d/renderer.h"
#include "g3d/view_zoom.h"
#include "gfx2d/big5_gb_table.h"
#include "gfx2d/cddraw.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "platform/display.h"
#include "platform/display_seams.h"
#include "platform/window.h"
#include "script/talk_ops.h"
#include "script/talk_queue.h"
#include "sound/music_director.h"
#include "tests/fixtures/rle_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/field/village_scene.h"

namespace {

using test_support::Frame565;
using InkRun = std::pair<int, int>;  // first and last column with ink

constexpr std::uint16_t white = 0xFFFF, mark_colour = 60000, cursor_colour = 62000;
constexpr int row_pitch = 48, box_line = 20, glyph_rows = 20;

class DeveloperScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QORV_BACKEND", "headless", 1);
    fixtures::reset_marks_flags_and_keys();
    platform::reset_display_config();
    window_ = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480);
    ASSERT_EQ(d3d_device.init(window_, &display_device, 0, DDRAW_WINDOWED, 2, 640, 480, 16), 1);
    ASSERT_EQ(renderer.init(&d3d_device), 1);
    init_big5_gb();
    for (int i = 0; i < text_colour_count; ++i) text_colours[i] = rgb_to_rgb555(text_colour_table[i]);
    // The game's three fonts as start-up makes them, from the installed font file.
    struct Size {
      GlyphFont* font;
      int size, advance;
    };
    for (const Size& f : {Size{&font_20, 20, 22}, Size{&font_16, 16, 18}, Size{&font_12, 12, 14}}) {
      f.font->init(&display_device);
      f.font->set_font(kGameFontFace, f.size);
      f.font->set_advance(f.advance);
    }
  }
  void TearDown() override {
    for (GlyphFont* font : {&font_20, &font_16, &font_12}) font->release();
    for (std::uint16_t& c : text_colours) c = 0;
    free_big5_gb();
    renderer.release();
    d3d_device.release();
    display_device.release();
    platform::free_window(window_);
    fixtures::reset_marks_flags_and_keys();
    flag_editor_base = flag_editor_row = flag_editor_column = 0;
    gmMapRoleCount = 0;
    edit_role_index = -1;
  }

  // Runs of columns holding pixels of this colour (any non-black one for 0) in rows y .. y + h - 1;
  // runs fewer than `join` blank columns apart count as one.
  static std::vector<InkRun> ink_runs(const Frame565& f, int y, int h, std::uint16_t colour, int join = 1) {
    std::vector<InkRun> runs;
    for (int x = 0; x < 640; ++x) {
      bool ink = false;
      for (int r = y; r < y + h && r < 480; ++r) {
        const std::uint16_t p = f.pixels[std::size_t(r) * 640 + std::size_t(x)];
        ink = ink || (colour == 0 ? p != 0 : p == colour);
      }
      if (!ink) continue;
      if (!runs.empty() && x - runs.back().second <= join)
        runs.back().second = x;
      else
        runs.push_back({x, x});
    }
    return runs;
  }

  platform::Window* window_ = nullptr;
};

// On every row the ten boxes are whole on the screen, each flag's number stands over its own box
// and each set flag's mark inside it, and the cursor's box covers the box of its cell.
TEST_F(DeveloperScreens, TheFlagPagesCellsLineUpInsideTheScreen) {
  constexpr int page = 100;  // the page's first flag
  flag_editor_base = page;
  flag_editor_row = 3;
  flag_editor_column = 9;
  for (int j = 0; j < 10; ++j) set_flag(page + j);          // row 0: every mark
  for (int j : {1, 4, 8}) set_flag(page + 10 * 5 + j);      // row 5: a few
  // Whatever the field left on the screen is cleared away: the page stands on black.
  constexpr std::uint16_t stale = 0x0841;
  display_device.fill_rect(0, 0, 640, 480, stale);
  draw_debug_flags();
  const Frame565 f = test_support::back_frame();
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), stale), 0) << "the field's picture shows behind the page";
  for (int row : {0, 5, 9}) {
    SCOPED_TRACE(row);
    const int y = row_pitch * row;
    const std::vector<InkRun> brackets = ink_runs(f, y + box_line, glyph_rows, white);
    ASSERT_EQ(brackets.size(), 20u) << "an opening and a closing bracket for each of ten boxes";
    const std::vector<InkRun> numbers = ink_runs(f, y, glyph_rows, white, 12);  // digits a few columns apart
    ASSERT_EQ(numbers.size(), 10u);
    const std::vector<InkRun> marks = ink_runs(f, y + box_line, glyph_rows, mark_colour);
    std::size_t next_mark = 0;
    for (int j = 0; j < 10; ++j) {
      const InkRun open = brackets[2 * std::size_t(j)], close = brackets[2 * std::size_t(j) + 1];
      EXPECT_GE(numbers[std::size_t(j)].first, open.first) << "number " << j;
      EXPECT_LE(numbers[std::size_t(j)].second, close.second) << "number " << j;
      if (!test_flag(flag_editor_base + 10 * row + j)) continue;
      ASSERT_LT(next_mark, marks.size()) << "mark " << j;
      const InkRun m = marks[next_mark++];
      EXPECT_GT(m.first, open.second) << "mark " << j;
      EXPECT_LT(m.second, close.first) << "mark " << j;
    }
    EXPECT_EQ(next_mark, marks.size());
  }
  // The cursor on row 3, column 9, against column 9's box on row 0.
  const std::vector<InkRun> row0 = ink_runs(f, box_line, glyph_rows, white);
  const std::vector<InkRun> cursor = ink_runs(f, row_pitch * 3 + box_line, glyph_rows, cursor_colour, 40);
  ASSERT_EQ(row0.size(), 20u);
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_NEAR(cursor[0].first, row0[18].first, 1);
  EXPECT_NEAR(cursor[0].second, row0[19].second, 2);
}

// The text panel with the numbers of a village map: every line ends inside the screen, in the
// field and in the edit mode.
TEST_F(DeveloperScreens, TheTextPanelsLinesEndInsideTheScreen) {
  current_fps = 35.0f;
  game_clock = 61000;
  mouse_x = 639, mouse_y = 479;
  gmMapRoleCount = 1;
  player_role_index = 0;
  edit_role_index = 0;
  MapRole& leader = gmMapRole[0];
  leader = MapRole{};
  leader.RoleID = 1234;
  leader.X = 5700.25f, leader.Y = 200.5f, leader.Z = 5700.75f, leader.DIR = 359.99f;
  FieldCameraState& v = field_camera_state;
  v.current_point[0] = 5700.25f, v.current_point[1] = 300.5f, v.current_point[2] = 5700.75f;
  v.current_angles[0] = 30.0f, v.current_angles[1] = 359.99f;
  v.current_distance = 1000.0f;
  view_far = 10000.0f;
  view_scale = 10.0f;
  map_record.map_number = 12;
  reload_talk_number = 345;
  set_flag(flag_debug_overlay);
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "edit mode" : "field");
    if (editing) set_flag(flag_edit_mode);
    display_device.fill_rect(0, 0, 640, 480, 0);
    draw_debug_info();
    const Frame565 f = test_support::back_frame();
    const std::vector<InkRun> ink = ink_runs(f, 0, 480, 0);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(ink.back().second, 632) << "the right-most ink, one character short of the edge";
  }
  v = FieldCameraState{};
  map_record = MapRecord{};
}

// Where the pixels of frame a differ from frame b: their bounding box.
struct Box {
  int left = 640, top = 480, right = -1, bottom = -1;
};
Box changed(const Frame565& a, const Frame565& b) {
  Box box;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (a.pixels[std::size_t(y) * 640 + std::size_t(x)] != b.pixels[std::size_t(y) * 640 + std::size_t(x)]) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// The text panel of a leader and a picked role, in the field or in the edit mode.
class DeveloperPanel : public DeveloperScreens {
 protected:
  void SetUp() override {
    DeveloperScreens::SetUp();
    current_fps = 35.0f;
    game_clock = 0;
    gmMapRoleCount = 2;
    player_role_index = 0;
    edit_role_index = 0;
    for (MapRole& r : gmMapRole) r = MapRole{};
    gmMapRole[0].RoleID = 1;
    MapRole& role = gmMapRole[1];
    role.RoleID = 1234;
    role.X = 250, role.Z = 500;
    role.anim.box = {{-10, 0, -10, 0}, {10, 60, 10, 0}};
    // A view over the role, whose middle the pointer reaches when the role is to be picked.
    g3d_view_set_current(&view_);
    g3d_view_look_at(300, 600, -800, 1, 300, 30, 500, 1);
    g3d_view_set_projection(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
    G3dVector at{250, 30, 500, 1}, screen{};
    g3d_project_point(&at, &screen);
    over_role_[0] = int(screen.x), over_role_[1] = int(screen.y);
    set_flag(flag_debug_overlay);
  }
  void TearDown() override {
    g3d_view_set_current(nullptr);
    field_camera_state = FieldCameraState{};
    map_record = MapRecord{};
    debug_picked_role = -1;
    game_clock = 0;
    DeveloperScreens::TearDown();
  }
  // The panel drawn on a black screen with the role picked or not and the renderer's corner count.
  Frame565 panel(bool editing, bool picked, int corners = 0) {
    editing ? set_flag(flag_edit_mode) : clear_flag(flag_edit_mode);
    display_device.fill_rect(0, 0, 640, 480, 0);
    renderer.present();  // zeroes the counters
    if (corners) renderer.count_model(corners);
    gmMapRole[1].RoleID = picked ? 1234 : 0;  // the pointer stays over its place either way
    mouse_x = over_role_[0], mouse_y = over_role_[1];
    draw_debug_info();
    EXPECT_EQ(debug_picked_role, picked ? 1 : -1);
    return test_support::back_frame();
  }
  // The right-most ink column in rows y .. y + 17.
  static int line_end(const Frame565& f, int y) {
    const std::vector<InkRun> runs = ink_runs(f, y, 18, 0);
    return runs.empty() ? -1 : runs.back().second;
  }
  G3dView view_{};
  int over_role_[2] = {};
};

// The picked role's line stands at (20, 85) in the edit mode and at (10, 450) in the field: the
// same words, 10 to the right and 365 higher.
TEST_F(DeveloperPanel, ThePickedRolesLineStandsInEachModesPlace) {
  const Box field = changed(panel(false, true), panel(false, false));
  const Box editing = changed(panel(true, true), panel(true, false));
  ASSERT_LE(field.left, field.right) << "the line is drawn";
  ASSERT_LE(editing.left, editing.right);
  EXPECT_EQ(editing.left - field.left, 10);
  EXPECT_EQ(editing.top - field.top, 85 - 450);
  EXPECT_NEAR(field.left, 10, 3);
  EXPECT_NEAR(field.top, 450, 6);
}

// The first line stands in the same row in both modes: the "FPS" that begins it starts on the
// same row in the field and in the edit mode.
TEST_F(DeveloperPanel, TheFirstLineStandsInTheSameRowInBothModes) {
  auto first_ink_row = [](const Frame565& f) {  // of "FPS", at the start of the line
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 40; ++x)
        if (f.pixels[std::size_t(y) * 640 + std::size_t(x)] != 0) return y;
    return -1;
  };
  const int field = first_ink_row(panel(false, false));
  ASSERT_GE(field, 0);
  EXPECT_EQ(first_ink_row(panel(true, false)), field);
}

// The map event under the pointer is named at (400, 85) in the edit mode and at (320, 145) in the
// field: the same words, 80 to the right and 60 higher.
TEST_F(DeveloperPanel, TheMapEventUnderThePointerStandsInEachModesPlace) {
  MapNote note;
  note.box = {{-20, 0, -20, 0}, {20, 60, 20, 0}};
  note.x = 250, note.z = 500;  // where the pointer stands
  note.event = 77;
  auto drawn = [&](bool editing, bool noted) {
    map_record.notes = noted ? &note : nullptr;
    const Frame565 f = panel(editing, false);
    map_record.notes = nullptr;
    return f;
  };
  const Box field = changed(drawn(false, true), drawn(false, false));
  const Box editing = changed(drawn(true, true), drawn(true, false));
  ASSERT_LE(field.left, field.right) << "the event is named";
  ASSERT_LE(editing.left, editing.right);
  EXPECT_EQ(editing.left - field.left, 80);
  EXPECT_EQ(editing.top - field.top, 85 - 145);
  EXPECT_NEAR(field.left, 320, 3);
  EXPECT_NEAR(field.top, 145, 6);
}

// The face count is the renderer's corners over three: 12 corners write one digit as none do,
// 30 write two.
TEST_F(DeveloperPanel, TheFaceCountIsTheCornersOverThree) {
  const struct {
    bool editing;
    int y;  // the line that shows the count
  } lines[] = {{true, 6}, {false, 25}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.editing);
    const int none = line_end(panel(l.editing, false, 0), l.y);
    ASSERT_GT(none, 0);
    EXPECT_EQ(line_end(panel(l.editing, false, 12), l.y), none) << "4";
    EXPECT_GT(line_end(panel(l.editing, false, 30), l.y), none) << "10";
  }
}

// The field's first line gives the play time in whole seconds: 9.9 seconds write one digit as
// none do, 10 write two.
TEST_F(DeveloperPanel, TheTimeIsInWholeSeconds) {
  game_clock = 0;
  const int none = line_end(panel(false, false), 5);
  game_clock = 9900;
  EXPECT_EQ(line_end(panel(false, false), 5), none);
  game_clock = 10000;
  EXPECT_GT(line_end(panel(false, false), 5), none);
}

// Each line of the panel stands in its row, 20 apart: a value of each line turned from 0 to 7
// (the same width) changes ink only in that digit, whose top lies as far below its line's row on
// every line.
TEST_F(DeveloperPanel, EachLineStandsInItsRow) {
  FieldCameraState& v = field_camera_state;
  const struct {
    bool editing;
    const char* what;
    float* value;
    float zero;  // the value whose digit is 0
    int row;
  } lines[] = {
      {false, "frame rate", &current_fps, 30, 5},           {false, "leader x", &gmMapRole[0].X, 0, 45},
      {false, "camera x", &v.current_point[0], 0, 65},      {false, "camera pitch", &v.current_angles[0], 0, 85},
      {false, "walk speed", &talk_walk_speed, 0, 105},      {true, "frame rate", &current_fps, 30, 5},
      {true, "camera x", &v.current_point[0], 0, 25},       {true, "camera pitch", &v.current_angles[0], 0, 45},
      {true, "edited role x", &gmMapRole[0].X, 0, 65},
  };
  const float walk_speed = talk_walk_speed;
  std::vector<int> below_row;
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message() << l.what << (l.editing ? " editing" : ""));
    const float before = *l.value;
    *l.value = l.zero;
    const Frame565 zero = panel(l.editing, false);
    *l.value = l.zero + 7;
    const Box digit = changed(panel(l.editing, false), zero);
    *l.value = before;
    ASSERT_LE(digit.left, digit.right) << "the digit changed";
    EXPECT_LT(digit.right - digit.left, 12) << "one digit alone";
    below_row.push_back(digit.top - l.row);
  }
  talk_walk_speed = walk_speed;
  EXPECT_EQ(std::count(below_row.begin(), below_row.end(), below_row[0]), std::ssize(below_row));
  EXPECT_NEAR(below_row[0], 0, 6);
}

// Every line of the panel, in the field and in the edit mode, reads its values in its own colour
// at its own place: each line's rows are the pixels of that text drawn there alone. The field's
// map line names the map, the last talk, the camera's control mode, whether the leader is held
// (1) or not (0), the camera's height and the walk speed; its memory line the textures' count and
// kilobytes and the display's free and total memories in kilobytes; the picked role's line stands
// apart, at (10, 450) in the field and at (20, 85) in the edit mode.
TEST_F(DeveloperPanel, EachLineReadsItsValuesInItsColourAndPlace) {
  map_record.map_number = 12;
  const std::uint16_t last_talk = reload_talk_number;
  reload_talk_number = 345;
  const float walk_speed = talk_walk_speed, far = view_far, scale = view_scale;
  const std::uint32_t period = frame_period_ms;
  talk_walk_speed = 8;
  view_far = 10000, view_scale = 10;
  frame_period_ms = 33;
  game_clock = 61000;
  FieldCameraState& v = field_camera_state;
  v.control_mode = 1;
  v.current_point[0] = 1200.5f, v.current_point[1] = 300.25f, v.current_point[2] = 800.75f;
  v.current_angles[0] = 30, v.current_angles[1] = 45.25f;
  v.current_distance = 1000;
  v.target_point[1] = 260.5f;
  MapRole& leader = gmMapRole[0];
  leader.X = 5700.25f, leader.Y = 200.5f, leader.Z = 5700.75f, leader.DIR = 90.5f;
  MapRole& picked = gmMapRole[1];
  picked.AI = 7, picked.TALK = 88, picked.var[0] = 3, picked.var[1] = 4;
  picked.anim.act = 5, picked.anim.qq = 6;
  // Two 64 x 64 textures: 16 kilobytes, two digits where bytes would be eight.
  const std::vector<std::uint8_t> picture = fixtures::rle_picture(std::vector<int>(64 * 64, 0x1234), 64, 64);
  renderer.get_texture(1, picture.data());
  renderer.get_texture(2, picture.data());
  ASSERT_EQ(renderer.get_texture_count(), 2);
  ASSERT_GT(display_device.get_total_vmem(), 1024u * 1024u) << "a total of more than one digit in kilobytes";
  char memory[160], first[96], music[32];
  std::snprintf(memory, sizeof memory, "\xB6K\xB9\xCF\xBC\xC6" "2 \xB6K\xB9\xCFsize:16 vmem:%d/%d tmem:%d/%d",
                int(display_device.get_free_vmem() / 1024), int(display_device.get_total_vmem() / 1024),
                int(display_device.get_free_tmem() / 1024), int(display_device.get_total_tmem() / 1024));
  std::snprintf(first, sizeof first, "FPS   35.00 TIME:61 (x:%d y:%d z:0)", over_role_[0], over_role_[1]);
  std::snprintf(music, sizeof music, "Music[%d/%d]", music_director.current_mode(), music_director.requested_mode());
  const std::uint16_t bright = 65000, dim = 55000;
  const struct {
    const char* what;
    bool editing, picked;
    std::uint32_t leader_state;
    int x, y;
    std::uint16_t colour;
    std::string text;
  } lines[] = {
      {"time", false, false, 0, 5, 5, bright, first},
      {"models", false, false, 0, 5, 25, dim,
       "\xA5\xD8\xAB" "e\xBC\xD2\xAB\xAC\xBC\xC6 1 \xAD\xD3, \xA5\xD8\xAB" "e\xAD\xB1\xBC\xC6" "1 10 \xAD\xD3 MapRate:33"},
      {"leader", false, false, 0, 5, 45, text_colours[7],
       "\xA5" "D\xA8\xA4\xA6\xEC\xB8m [5700.25],[200.50],[5700.75] \xA8\xA4\xAB\xD7[90.50]  [\xAD\xB1\xBC\xC6:10]"},
      {"camera point", false, false, 0, 5, 65, text_colours[7], "Cam\xA6\xEC\xB8m [1200.50],[300.25],[800.75]"},
      {"camera angles", false, false, 0, 5, 85, text_colours[8],
       "Cam \xA8\xA4\xAB\xD7RX[30.00],RY[45.25] DIST[1000.00] far[10000] SC[10.0]"},
      {"map, leader free", false, false, 0, 5, 105, text_colours[20],
       "\xA6" "a\xB9\xCF:12 \xA8\xC6\xA5\xF3Talk:345 \xA6P\xA8" "B:1 \xC2\xEA\xA9w\xA5" "D\xA8\xA4:0 fy[ 300] Npc\xA8" "B\xBC\xC6: 8"},
      {"map, leader held", false, false, state_held, 5, 105, text_colours[20],
       "\xA6" "a\xB9\xCF:12 \xA8\xC6\xA5\xF3Talk:345 \xA6P\xA8" "B:1 \xC2\xEA\xA9w\xA5" "D\xA8\xA4:1 fy[ 300] Npc\xA8" "B\xBC\xC6: 8"},
      {"memory", false, false, 0, 5, 125, bright, memory},
      {"music", false, false, 0, 5, 145, text_colours[7], music},
      {"picked role", false, true, 0, 10, 450, 0xFFFF, "RoleID:1234 AI:7 Talk:88 V1:3 V2:4 Act:5 QQ:6"},
      {"edit: models", true, false, 0, 5, 5, bright,
       "FPS   35.00 \xA5\xD8\xAB" "e\xBC\xD2\xAB\xAC\xBC\xC6 1 \xAD\xD3, \xA5\xD8\xAB" "e\xAD\xB1\xBC\xC6 10 "},
      {"edit: camera point", true, false, 0, 5, 25, text_colours[7], "\xC3\xE8\xC0Y\xA6\xEC\xB8m 1200.50,300.25,800.75"},
      {"edit: camera angles", true, false, 0, 5, 45, text_colours[7],
       "Cam \xA8\xA4\xAB\xD7RX[ 30],RY[ 45] DIST[ 1000] far[10000] SC[10]"},
      {"edit: edited role", true, false, 0, 5, 65, text_colours[8],
       "\xA8\xA4\xA6\xE2[1] 5700.25,200.50,5700.75 \xA8\xA4\xAB\xD7[90.5] \xB0\xAA\xAB\xD7[ 60]"},
      {"edit: picked role", true, true, 0, 20, 85, 0xFFFF, "RoleID:1234 RoleAI:7 Talk:88"},
  };
  const auto band = [](const Frame565& f, int y) {
    return std::vector<std::uint16_t>(f.pixels.begin() + std::ptrdiff_t(y) * 640, f.pixels.begin() + std::ptrdiff_t(y + 20) * 640);
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.what);
    leader.STATE = l.leader_state;
    const Frame565 drawn = panel(l.editing, l.picked, 30);
    leader.STATE = 0;
    display_device.fill_rect(0, 0, 640, 480, 0);
    std::uint16_t* pixels = renderer.lock_back_buffer();
    ASSERT_NE(pixels, nullptr);
    font_16.draw_text(pixels, l.x, l.y, l.text.c_str(), l.colour, GLYPH_OUTLINE);
    renderer.unlock_back_buffer(pixels);
    EXPECT_TRUE(band(drawn, l.y) == band(test_support::back_frame(), l.y));
  }
  leader = MapRole{}, picked = MapRole{};
  talk_walk_speed = walk_speed, view_far = far, view_scale = scale;
  frame_period_ms = period;
  reload_talk_number = last_talk;
}

}  // namespace
