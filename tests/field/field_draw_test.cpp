// The field frame through the software device: what a battle or a hidden scene leaves alone,
// the frame of a map without its world, and the village frame and the minimap against their
// reference pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_state_words.h"
#include "core/key_mapping.h"
#include "core/random_r250.h"
#include "core/text_colours.h"
#include "core/user_cfg.h"
#include "data/map_role.h"
#include "field/act_camera.h"
#include "field/edit_mode.h"
#include "field/field_camera_state.h"
#include "field/field_draw.h"
#include "field/map_effects.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/role_draw.h"
#include "field/texture_scroll.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_list.h"
#include "g3d/effects/weather_emitters.h"
#include "g3d/coll_tri.h"
#include "g3d/g3d_view.h"
#include "g3d/ply_model.h"
#include "g3d/view_zoom.h"
#include "g3d/wld_grid.h"
#include "g3d/wld_world.h"
#include "gfx2d/memoryer.h"
#include "gfx2d/sprite_blitter.h"
#include "platform/display.h"
#include "tests/fixtures/sample_archives.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/draw_fixture.h"
#include "tests/g3d/model_folder.h"
#include "tests/gfx2d/fake_font.h"
#include "script/talk_timer.h"
#include "ui/cursor.h"
#include "ui/summon/summon.h"
#include "ui/console_hook.h"
#include "ui/ui_numbers.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"
#include "ui/text_draw.h"
#include "ui/title/new_game.h"
#include "gfx2d/game_fonts.h"
#include "platform/display_seams.h"

namespace {

constexpr std::uint16_t yellow_565 = 0xFFE0;

// How many pixels of a 640-wide frame inside [x0, x1) x [y0, y1) are not `colour` (or are it,
// when `equal`).
int pixels_in_box(const std::vector<std::uint16_t>& p, int x0, int y0, int x1, int y1,
                  std::uint16_t colour, bool equal) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += (p[std::size_t(y) * 640 + std::size_t(x)] == colour) == equal;
  return n;
}

// A grey 16 x 16 mouse cursor at (x, y) for one test; the cursor and the pointer are given back
// when it goes.
class GreyCursor {
 public:
  GreyCursor(const fixtures::TempFolder& dir, int picture, int x, int y)
      : before_(cursor_act), pointer_{mouse_x, mouse_y}, idle_(mouse_idle) {
    kit::TswPicture grey;
    grey.frames.push_back(kit::solid_picture(16, 16, 200, 200, 200));
    kit::write_tsw_archives((dir.path() / "ACT").string(), {{picture, grey}});
    Memoryer_SetPath((dir.path() / "ACT").string().c_str());
    loaded_ = Init_Memoryer() == 1 &&
              acts_.open_script(cursor_act_number, "RF " + std::to_string(picture) + "; TP 2; PA 0; ED; OV");
    cursor_act = ActInstance{};
    cursor_act.act = cursor_act_number;
    mouse_x = x, mouse_y = y, mouse_idle = 0;
  }
  ~GreyCursor() {
    cursor_act = before_;
    mouse_x = pointer_[0], mouse_y = pointer_[1], mouse_idle = idle_;
  }
  bool loaded() const { return loaded_; }

 private:
  test_support::ActFolder acts_;
  ActInstance before_;
  int pointer_[2];
  int idle_;
  bool loaded_ = false;
};

class FieldDraw : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    for (int f : {flag_battle, flag_scene_hidden, flag_minimap_hidden, flag_cursor_hidden, flag_field_fog_off})
      clear_flag(f);
    talk_box_state = 0;
    map_record = MapRecord{};
    map_world = nullptr;
    for (MapRole& r : gmMapRole) r = MapRole{};
    gmMapRole[0].RoleID = 0xFF01;
    gmMapRole[0].STATE = state_player;
    player_role_index = 0;
    gmMapRoleCount = 4;
    field_camera = Camera{};
    field_camera.set_point(3000, 100, 2400);
    field_camera.set_angles(30, 20, 0);
    field_camera.set_distance(2500);
    field_camera.set_look_distance(2500);
    minimap = Minimap{};
    minimap.SetRect(10, 10, 160, 160);
    minimap.SetScale(30);
  }
  void TearDown() override {
    map_world = nullptr;
    village_ = G3dWld{};
    map_acts_.reset();
    Close_Memoryer();
    DrawTest::TearDown();
  }
  // One frame of the act camera playing QQ of the rig's animation from its start: the camera's
  // look-at point and eye that it leaves (x, y, z each).
  std::vector<float> act_camera_places(std::uint16_t qq) {
    act_camera = ActInstance{};
    act_camera_act = kit::sample_rig_act, act_camera_qq = qq;
    set_flag(flag_act_camera);
    draw_field();
    clear_flag(flag_act_camera);
    field_camera.update();
    G3dVector eye{};
    field_camera.get_eye(&eye);
    const float* t = field_camera_state.target_point;
    return std::vector<float>{t[0], t[1], t[2], eye.x, eye.y, eye.z};
  }
  // The sample's map pictures open, the village's as the minimap's picture; scripts given
  // stand for the village's own pictures (QQ 1, 2, ...).
  void open_village_minimap(const std::vector<std::string>& picture_scripts = {}) {
    ASSERT_TRUE(kit::write_sample_archives(dir_.path()));
    Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
    ASSERT_EQ(Init_Memoryer(), 1);
    map_acts_ = std::make_unique<test_support::ActFolder>();
    std::map<int, std::vector<std::uint8_t>> blocks = kit::sample_map_act_blocks();
    if (!picture_scripts.empty()) {
      std::vector<std::vector<std::uint8_t>> scripts(1);
      for (const std::string& text : picture_scripts) scripts.push_back(kit::act_script(text));
      blocks[kit::sample_village_act] = kit::act_block(scripts);
    }
    ASSERT_TRUE(map_acts_->open(blocks));
    minimap.SetPicture(kit::sample_village_act, 1);
  }
  // The sample village, its textures the test pictures, as the world of a map ready to be drawn.
  G3dWld& show_village() {
    use_test_textures();
    world(kit::sample_world(20001, 20002, 30001), &village_);
    map_world = &village_;
    map_record.map_ready = 1;
    return village_;
  }
  // A map ready to be drawn with nothing in it but its roles, without fog, the camera 800 back.
  void show_roles_alone() {
    set_flag(flag_field_fog_off);
    field_camera.set_distance(800);
    field_camera.set_look_distance(800);
    no_world_ = G3dWld{};
    map_world = &no_world_;
    map_record.map_ready = 1;
  }
  // The leader at (x, z) facing DIR, tracked by marker 1 as the map change sets it up.
  void place_leader(float x, float z, float dir) {
    MapRole& p = gmMapRole[0];
    p.X = x;
    p.Z = z;
    p.DIR = dir;
    minimap.SetTracked(1);
    minimap.AddMarker(1, 0xFFFFFF00, x, z, dir, 5, 0);
  }

 private:
  G3dWld village_, no_world_;
  std::unique_ptr<test_support::ActFolder> map_acts_;
};

TEST_F(FieldDraw, BattleOrHiddenSceneNeitherDrawsNorPresents) {
  for (int flag : {flag_battle, flag_scene_hidden}) {
    back()->colour_fill(nullptr, 0x1234);
    field_camera_state.current_point[0] = -1;
    set_flag(flag);
    const int shown = platform::presented_frame_count();
    draw_field();
    EXPECT_EQ(platform::presented_frame_count(), shown) << flag;
    EXPECT_EQ(pixel(320, 240), 0x1234) << flag;
    EXPECT_EQ(pixel(0, 0), 0x1234) << flag;
    EXPECT_EQ(field_camera_state.current_point[0], 3000.0f) << "the camera state is kept up even then";
    clear_flag(flag);
  }
}

// The face count the debug lines show is each frame's own: the field zeroes it after presenting.
TEST_F(FieldDraw, EachFrameCountsItsOwnFaces) {
  g3d_faces_drawn = 12345;  // an earlier frame's
  draw_field();
  EXPECT_EQ(g3d_faces_drawn, 0u);
}

TEST_F(FieldDraw, CameraStateTakesTheCurrentPointAnglesAndDistances) {
  draw_field();
  const FieldCameraState& s = field_camera_state;
  EXPECT_EQ(s.current_point[0], 3000.0f);
  EXPECT_EQ(s.current_point[1], 100.0f);
  EXPECT_EQ(s.current_point[2], 2400.0f);
  EXPECT_EQ(s.current_angles[0], 30.0f);
  EXPECT_EQ(s.current_angles[1], 20.0f);
  EXPECT_EQ(s.current_distance, 2500.0f);
  EXPECT_EQ(s.current_look_distance, 2500.0f);
}

TEST_F(FieldDraw, AMapWithoutItsWorldClearsAndPresents) {
  back()->colour_fill(nullptr, 0x1234);
  map_record.map_ready = 1;  // ready, but no world: nothing of it is drawn
  const int shown = platform::presented_frame_count();
  draw_field();
  EXPECT_EQ(platform::presented_frame_count(), shown + 1);
  EXPECT_EQ(drawn_pixels(), 0) << "only the black far-depth rectangle";
}

// A screen fade lies over the whole field frame: a red fade that has come up to full covers it,
// and one half way up tints what lies under it.
TEST_F(FieldDraw, AScreenFadeLiesOverTheFieldFrame) {
  map_record.map_ready = 1;  // a frame without its world: black under the fade
  start_fade(0, 255, 255, 0, 0, 255);
  draw_field();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{639, 479}}) {
    EXPECT_EQ(red_of(pixel(x, y)), 31u) << x << "," << y;
    EXPECT_EQ(green_of(pixel(x, y)), 0u) << x << "," << y;
  }
  start_fade(0, 128, 255, 0, 0, 128);
  draw_field();
  EXPECT_GT(red_of(pixel(320, 240)), 8u);
  EXPECT_LT(red_of(pixel(320, 240)), 24u);
  screen_fade = ScreenFade{};
}

// A talk's screen dim lies over the field frame, over the fade too: raised whole, it blacks the
// red of a full fade out.
TEST_F(FieldDraw, AScreenDimLiesOverTheFieldFrameAndItsFade) {
  map_record.map_ready = 1;
  start_fade(0, 255, 255, 0, 0, 255);
  screen_dim.alpha = screen_dim.target_alpha = 255;
  screen_dim.step = 255;
  draw_field();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{639, 479}})
    EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
  screen_dim = ScreenDim{};
  screen_fade = ScreenFade{};
}

TEST_F(FieldDraw, MinimapShowsOnlyOnMinimapMapsWhenNothingHidesIt) {
  EXPECT_FALSE(field_minimap_shown());
  map_record.map_flags = map_has_minimap;
  EXPECT_TRUE(field_minimap_shown());
  for (int flag : {flag_cursor_hidden, flag_minimap_hidden}) {
    set_flag(flag);
    EXPECT_FALSE(field_minimap_shown()) << flag;
    clear_flag(flag);
  }
  talk_box_state = 0x10;
  EXPECT_TRUE(field_minimap_shown()) << "a waiting box leaves it on";
  add_time_msg(320, 240, 0, 100, "box%Q", 0);
  talk_box_state = 1;
  EXPECT_FALSE(field_minimap_shown()) << "a script's timed box hides it";
  del_all_talkmsg();
  talk_box_state = 1;
  EXPECT_TRUE(field_minimap_shown()) << "a closed box leaves it shown (and M working)";
}

TEST_F(FieldDraw, VillageFrameWithMinimap) {
  // The village's minimap picture: grass inside a wall, 200 x 200 pixels at the scale of 30.
  ASSERT_NO_FATAL_FAILURE(open_village_minimap());
  g3d_wld_build_grid(&show_village(), 2500.0f);
  map_record.map_flags = map_has_minimap;
  place_leader(3000, 2400, 180);  // the arrow points up the screen
  minimap.AddMarker(1131, 0xFFFF0000, 3600, 3000, 0, 5, 0);  // a marked role up and to the right
  minimap.AddMarker(40, 0xFF00FF00, 90000, 2400, 0, 6, 1);   // a place far off: held at the edge
  draw_field();
  EXPECT_EQ(pixel(84, 86), yellow_565) << "the player's arrow is in the middle of the box";
  // The picture scrolls with the leader: its pixel (45, 121) is left of the arrow, in the grass.
  const std::uint16_t grass = pixel(30, 86);
  EXPECT_EQ(red_of(grass), 110u >> 3);
  EXPECT_EQ(green_of(grass) >> 1, 170u >> 3);
  EXPECT_EQ(blue_of(grass), 90u >> 3);
  expect_reference("field_village_frame");
}

// A minimap picture whose animation asks for the colour offsets (draw flags 4) is added to the
// box with its colour's first byte added to each channel first: the grass beside the arrow
// comes out that much lighter (green, the widest channel, is held at its top here).
TEST_F(FieldDraw, AMinimapPictureOfTheOffsetModeIsLightenedByItsColour) {
  const std::string picture = "RF " + std::to_string(kit::sample_village_minimap_tsw) + "; TP 2; FX 4; PA 0; CO ";
  ASSERT_NO_FATAL_FAILURE(open_village_minimap({picture + "0 0 0 0; ED; OV", picture + "8 0 0 0; ED; OV"}));
  show_roles_alone();
  map_record.map_flags = map_has_minimap;
  place_leader(3000, 2400, 180);
  const auto grass = [&](std::uint16_t qq) {
    minimap.SetPicture(kit::sample_village_act, qq);
    draw_field();
    return pixel(30, 86);
  };
  const std::uint16_t plain = grass(1), lit = grass(2);
  EXPECT_EQ(red_of(lit), red_of(plain) + 8);
  EXPECT_EQ(blue_of(lit), blue_of(plain) + 8);
}

// The minimap picture's animation file names its draw flags (FX). Flags whose index holds a
// routine for raw pictures (modes 16, 17, 18 and 21, mirrored across or not, also with bit 30)
// show no picture in the opaque minimap, just as a mode without any routine (19): the box holds
// the backdrop and the arrow only.
TEST_F(FieldDraw, AMinimapPictureAskingForARawPicturesModeShowsNoPicture) {
  const std::uint32_t fx[] = {0x4C, 0, 0x40, 0x41, 0x44, 0x45, 0x48, 0x54, 0x40000044};
  std::vector<std::string> scripts;
  for (std::uint32_t f : fx)
    scripts.push_back("RF " + std::to_string(kit::sample_village_minimap_tsw) + "; TP 2; FX " + std::to_string(f) +
                      "; PA 0; ED; OV");
  ASSERT_NO_FATAL_FAILURE(open_village_minimap(scripts));
  show_roles_alone();
  map_record.map_flags = map_has_minimap;
  place_leader(3000, 2400, 180);
  const auto minimap_box = [&](std::uint16_t qq) {
    minimap.SetPicture(kit::sample_village_act, qq);
    draw_field();
    std::vector<std::uint16_t> box;
    for (int y = 10; y < 160; ++y)
      for (int x = 10; x < 160; ++x) box.push_back(pixel(x, y));
    return box;
  };
  const std::vector<std::uint16_t> no_picture = minimap_box(1);
  ASSERT_NE(minimap_box(2), no_picture) << "flags 0 show the picture";
  for (std::uint16_t qq = 3; qq <= std::size(fx); ++qq)
    EXPECT_EQ(minimap_box(qq), no_picture) << "FX 0x" << std::hex << fx[qq - 1];
}

// A map whose minimap picture is laid off its world's corner (the picture offset a map change
// sets) shows the picture moved by that offset under the same arrow.
TEST_F(FieldDraw, TheMinimapPictureOffsetMovesThePicture) {
  use_test_textures();
  ASSERT_NO_FATAL_FAILURE(open_village_minimap());
  map_record.map_flags = map_has_minimap;
  place_leader(3000, 2400, 180);
  constexpr int side = 150;  // the box (10, 10)-(160, 160)
  auto minimap_box = [&] {
    draw_field();
    std::vector<std::uint16_t> box;
    for (int y = 10; y < 10 + side; ++y)
      for (int x = 10; x < 10 + side; ++x) box.push_back(pixel(x, y));
    return box;
  };
  const std::vector<std::uint16_t> plain = minimap_box();
  constexpr int dx = 12, dy = 8;
  minimap.SetPictureOffset(dx, dy);
  const std::vector<std::uint16_t> moved = minimap_box();
  // Away from the arrow in the middle, the picture's pixels show dx right and dy down.
  int same = 0, compared = 0;
  for (int y = 0; y + dy < side; ++y)
    for (int x = 0; x + dx < side; ++x) {
      if (std::abs(x - 75) < 15 && std::abs(y - 75) < 15) continue;
      if (std::abs(x + dx - 75) < 15 && std::abs(y + dy - 75) < 15) continue;
      ++compared;
      same += moved[std::size_t(y + dy) * side + std::size_t(x + dx)] == plain[std::size_t(y) * side + std::size_t(x)];
    }
  EXPECT_GT(same, compared * 95 / 100);
  EXPECT_NE(moved, plain);
}

// A talk's zoom runs on in a scene the act camera shows without a map: the view reaches the
// zoom's scale over its frames.
TEST_F(FieldDraw, AZoomRunsOnInAnActCameraSceneWithoutAMap) {
  const float scale = view_scale;
  set_flag(flag_act_camera);
  set_view_zoom(zoom_over_frames, 4, scale + 8.0f);
  for (int frame = 0; frame < 4; ++frame) draw_field();
  EXPECT_FLOAT_EQ(view_scale, scale + 8.0f);
  EXPECT_EQ(view_zoom.mode, zoom_none) << "the zoom ended";
  clear_flag(flag_act_camera);
  view_zoom = ViewZoomRequest{};
  view_scale = scale;
}

// On a map the zoom a talk asks for runs in the field frame: the village comes out larger.
TEST_F(FieldDraw, AZoomRunsOnInTheFrameOfAMap) {
  show_village();
  const float scale = view_scale;
  draw_field();
  const std::vector<std::uint16_t> plain = pixels();
  set_view_zoom(zoom_over_frames, 4, scale * 2.0f);
  for (int frame = 0; frame < 4; ++frame) draw_field();
  EXPECT_FLOAT_EQ(view_scale, scale * 2.0f);
  EXPECT_NE(pixels(), plain) << "the zoomed frame shows the village larger";
  view_zoom = ViewZoomRequest{};
  view_scale = scale;
}

// The frame draws the entries of the role table that hold a role on the map: RoleID 1 is a role
// like any other, an empty entry (RoleID 0) is never drawn, whatever its record still holds.
TEST_F(FieldDraw, TheFrameDrawsEveryRoleOnTheMapAndNoEmptyEntry) {
  show_village();
  const struct {
    const char* what;
    std::uint16_t id;
    std::uint32_t state;
    bool drawn;
  } cases[] = {
      {"RoleID 1", 1, 0, true},
      {"RoleID 500", 500, 0, true},
      {"an empty entry", 0, 0, false},
      {"a role that is not drawn (0x1)", 500, 0x1, false},
      {"a role of the party's numbers", party_role_limit, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapRole& r = gmMapRole[1];
    r = MapRole{};
    r.RoleID = c.id;
    r.STATE = c.state;
    r.X = 3000, r.Z = 2400;
    draw_field();
    EXPECT_EQ((r.STATE & state_drawn) != 0, c.drawn);
  }
}

// The world's geometry stands where its file puts it, less the reference point (the corner of
// its box), which is where the roles and the camera stand: a world whose box starts away from
// the origin, seen from the camera moved by that corner, is the same frame as one at the origin.
TEST_F(FieldDraw, TheWorldIsDrawnLessItsReferencePoint) {
  G3dWld& village = show_village();
  draw_field();
  const std::vector<std::uint16_t> at_origin = pixels();
  constexpr float corner[3] = {1130, 0, 370};
  village.box.min.x -= corner[0], village.box.min.z -= corner[2];
  field_camera.set_point(3000 + corner[0], 100, 2400 + corner[2]);
  draw_field();
  const std::vector<std::uint16_t> moved = pixels();
  int differ = 0;
  for (std::size_t i = 0; i < moved.size(); ++i) differ += moved[i] != at_origin[i];
  EXPECT_LT(differ, int(moved.size()) / 1000) << "the roles' ground stands under them";
}

// The map's own animation picks the frame the world is drawn in: while it plays its second
// frame, a world whose objects stand 300 higher in that frame is drawn as a world holding that
// frame alone.
TEST_F(FieldDraw, TheMapsAnimationPicksTheWorldsFrame) {
  G3dWld& village = show_village();
  draw_field();
  const std::vector<std::uint16_t> first_frame = pixels();
  auto raised = [](G3dMatrix f) {
    f.m[7] += 300;  // the translation's y
    return f;
  };
  for (G3dWldObj& o : village.objects) o.frames = {raised(o.frames[0])};
  draw_field();
  const std::vector<std::uint16_t> raised_alone = pixels();
  ASSERT_NE(raised_alone, first_frame);
  world(kit::sample_world(20001, 20002, 30001), &village);
  for (G3dWldObj& o : village.objects) o.frames.push_back(raised(o.frames[0]));
  constexpr std::uint16_t map_act = 17701;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(map_act, "PA 1; ED; OV"));
  map_record.map_act = map_act;
  draw_field();
  EXPECT_EQ(pixels(), raised_alone);
}

// While the map shakes, the world is drawn shaken by a few units each frame; still, every frame
// is the same.
TEST_F(FieldDraw, AShakingMapsGroundMoves) {
  show_village();
  draw_field();
  const std::vector<std::uint16_t> still = pixels();
  init_random(7);
  for (bool shaking : {false, true}) {
    SCOPED_TRACE(shaking);
    map_record.display_flags = shaking ? map_display_shake : 0;
    int frames_moved = 0;
    for (int frame = 0; frame < 5; ++frame) {
      draw_field();
      frames_moved += pixels() != still;
    }
    EXPECT_EQ(frames_moved > 0, shaking);
  }
}

// The sky is drawn while its animation plays, over the whole view; once the animation cannot be
// had (its archive gone), the sky is skipped rather than drawn from the model the instance last
// held.
TEST_F(FieldDraw, ASkyWhoseAnimationFailsIsNotDrawn) {
  test_support::ModelFolder models;
  models.write_indexes();
  constexpr int sky_model = 3005;
  models.write_model(sky_model, kit::ply_file(kit::box_model(1500, 1500, 1500, 0, 1, 0xFF2040C0)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(kit::sample_rig_act, "RF 3005; TP 0; PA 0; ED; OV"));
  field_camera.set_point(0, 100, 0);  // the sky model stands around the origin
  G3dWld no_world;  // nothing of its own in front of the sky
  map_world = &no_world;
  map_record.map_ready = 1;
  draw_field();
  const std::vector<std::uint16_t> without_sky = pixels();
  map_record.sky_act = kit::sample_rig_act;
  draw_field();
  ASSERT_NE(pixels(), without_sky) << "the sky is seen";
  // The sky's view starts at the frame's corner: it covers the top row and the left column.
  const std::vector<std::uint16_t> sky = pixels();
  int top_row = 0, left_column = 0;
  for (std::size_t x = 0; x < 640; ++x) top_row += sky[x] != without_sky[x];
  for (std::size_t y = 0; y < 400; ++y) left_column += sky[y * 640] != without_sky[y * 640];
  EXPECT_EQ(top_row, 640);
  EXPECT_EQ(left_column, 400);
  Close_3dAct();
  draw_field();
  EXPECT_EQ(pixels(), without_sky);
}

// A map with a sky scroll set moves the sky's texture by its rates every frame the sky is drawn;
// without the set it stands still.
TEST_F(FieldDraw, TheSkysTextureScrollsWhileItsSetIsOn) {
  test_support::ModelFolder models;
  models.write_indexes();
  constexpr int sky_model = 3005;
  models.write_model(sky_model, kit::ply_file(kit::box_model(1500, 1500, 1500, 0, 1, 0xFF2040C0)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(kit::sample_rig_act, "RF 3005; TP 0; PA 0; ED; OV"));
  G3dWld no_world;
  map_world = &no_world;
  map_record.map_ready = 1;
  map_record.sky_act = kit::sample_rig_act;
  map_record.sky_rate_u = 0.25f;
  map_record.sky_rate_v = -0.5f;
  draw_field();
  const G3dPoly* sky = GetPoly(map_record.sky_anim.resource);
  ASSERT_NE(sky, nullptr);
  ASSERT_FALSE(sky->vertices.empty());
  const G3dVertex first = sky->vertices[0];
  draw_field();
  EXPECT_FLOAT_EQ(sky->vertices[0].u, first.u) << "no scroll set: nothing moves";
  map_record.sky_set = 1;
  draw_field();
  draw_field();
  EXPECT_FLOAT_EQ(sky->vertices[0].u, first.u + 0.5f);
  EXPECT_FLOAT_EQ(sky->vertices[0].v, first.v - 1.0f);
  Close_3dAct();
}

// A quad role shows the picture of its direction seen from the camera: eight pictures, one for
// each eighth of the turn between its DIR and the camera's yaw (20 here). A role whose animation
// says it is one picture keeps it whatever its direction; a role fading in is drawn blended. The
// square pictures stand square, unstretched.
TEST_F(FieldDraw, AQuadRoleShowsThePictureOfItsDirectionSeenFromTheCamera) {
  constexpr int picture = 17601, role_act = 17601, single_act = 17602;
  kit::TswPicture eight;  // picture i: red 32 i + 8, told apart by its red channel 4 i + 1
  for (int i = 0; i < 8; ++i) eight.frames.push_back(kit::solid_picture(32, 32, 32 * i + 8, 128, 128));
  kit::write_tsw_archives((dir_.path() / "ACT").string(), {{picture, eight}});
  Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
  ASSERT_EQ(Init_Memoryer(), 1);
  auto quad = [](int frame, const char* events) {
    return kit::act_script("RF " + std::to_string(picture) + "; TP 1; SI 0 0 32 32 32 32; FX 0x2000000; PA " +
                           std::to_string(frame) + "; " + events + "ED; OV");
  };
  std::vector<std::vector<std::uint8_t>> directions;
  for (int i = 0; i < 8; ++i) directions.push_back(quad(i, ""));
  test_support::ActFolder acts;
  // The single picture's own animation runs through pictures 5, 6 and 3.
  const std::vector<std::uint8_t> single = kit::act_script(
      "RF " + std::to_string(picture) + "; TP 1; SI 0 0 32 32 32 32; FX 0x2000000; PA 5; 102; ED; PA 6; 102; ED; PA 3; 102; ED; OV");
  ASSERT_TRUE(acts.open({{role_act, kit::act_block(directions)}, {single_act, kit::act_block({single})}}));
  show_roles_alone();
  const struct {
    const char* what;
    int act;
    float dir;
    std::uint8_t draw_alpha;
    int picture;
    bool dimmed;
  } cases[] = {
      {"20 past the camera's way", role_act, 40, 255, 0, false},
      {"a quarter round and 20", role_act, 130, 255, 2, false},
      {"turned about and 20", role_act, 220, 255, 4, false},
      {"40 short of the camera's way", role_act, 340, 255, 7, false},
      {"one picture for every direction, animated", single_act, 130, 255, 3, false},
      {"fading in", role_act, 130, 100, 2, true},
  };
  // One frame on a black screen: the red channel of the colour drawn most.
  auto drawn_red = [&] {
    back()->colour_fill(nullptr, 0);
    draw_field();
    std::map<std::uint16_t, int> counts;
    for (std::uint16_t p : pixels())
      if (p != 0) ++counts[p];
    if (counts.empty()) return 0u;
    return red_of(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                  })->first);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapRole& r = gmMapRole[1];
    r = MapRole{};
    r.RoleID = 5;
    r.X = 3000, r.Y = 0, r.Z = 2400;
    r.DIR = c.dir;
    r.draw_alpha = c.draw_alpha;
    r.anim.act = std::uint16_t(c.act);
    ASSERT_EQ(Take_3dActData(&r.anim), 1);
    draw_field();  // the frame before sets the cull box the role is drawn against
    const std::uint32_t red = drawn_red();
    int left = 640, top = 480, right = -1, bottom = -1;
    const std::vector<std::uint16_t> shown = pixels();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (shown[std::size_t(y) * 640 + std::size_t(x)] != 0)
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    EXPECT_NEAR(right - left, bottom - top, 2) << "the square picture stands square";
    if (c.dimmed) {
      EXPECT_LT(red, std::uint32_t(4 * c.picture + 1));
      EXPECT_GT(red, 0u);
      for (int frame = 0; frame < 16; ++frame) draw_field();
      EXPECT_EQ(drawn_red(), std::uint32_t(4 * c.picture + 1)) << "faded in";
    } else {
      EXPECT_EQ(red, std::uint32_t(4 * c.picture + 1));
    }
  }
  clear_flag(flag_field_fog_off);
}

// An act camera scene in a frame without a map: the camera's target goes to the rig's target part
// and its eye to the rig's eye part (frame 0 stands 40 degrees round, 600 up).
TEST_F(FieldDraw, AnActCameraSceneTakesItsEyeAndTargetFromTheRig) {
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_rig_model, kit::ply_file(kit::camera_rig_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(kit::sample_rig_act, "RF 3005; TP 0; PA 0; ED; O2"));
  const ActInstance camera_before = act_camera;
  act_camera_act = kit::sample_rig_act, act_camera_qq = 0;
  set_flag(flag_act_camera);
  draw_field();
  clear_flag(flag_act_camera);
  act_camera = camera_before;
  act_camera_act = act_camera_qq = 0;
  const float* target = field_camera_state.target_point;
  EXPECT_FLOAT_EQ(target[0], kit::rig_target[0]);
  EXPECT_FLOAT_EQ(target[1], kit::rig_target[1]);
  EXPECT_FLOAT_EQ(target[2], kit::rig_target[2]);
  EXPECT_EQ(field_camera.get_mode(), camera_mode_outside_eye);
  field_camera.update();
  G3dVector eye{};
  field_camera.get_eye(&eye);
  EXPECT_NEAR(eye.y, kit::rig_eye_height, 0.01f);
}

// The rig's turns are taken modulo a whole turn: turned 400 degrees about any axis, it places the
// camera's target and eye as turned 40.
TEST_F(FieldDraw, AnActCameraRigTurnedPastAWholeTurnPlacesTheCameraAsTheRest) {
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_rig_model, kit::ply_file(kit::camera_rig_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  const std::string turns[] = {"0 0 0", "40 0 0", "400 0 0", "0 40 0", "0 400 0", "0 0 40", "0 0 400"};
  std::vector<std::vector<std::uint8_t>> scripts;
  for (const std::string& t : turns) scripts.push_back(kit::act_script("RF 3005; TP 0; RT " + t + "; PA 0; ED; O2"));
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{kit::sample_rig_act, kit::act_block(scripts)}}));
  const ActInstance camera_before = act_camera;
  auto camera_of = [&](std::uint16_t qq) { return act_camera_places(qq); };
  const std::vector<float> unturned = camera_of(0);
  for (std::uint16_t axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    const std::vector<float> forty = camera_of(std::uint16_t(1 + 2 * axis)), four_hundred = camera_of(std::uint16_t(2 + 2 * axis));
    ASSERT_NE(forty, unturned) << "the turn moves the camera";
    for (std::size_t i = 0; i < forty.size(); ++i) EXPECT_NEAR(four_hundred[i], forty[i], 0.01f) << i;
  }
  act_camera = camera_before;
  act_camera_act = act_camera_qq = 0;
  act_camera_running = 0;
}

// An act camera scene runs while its animation plays and ends with it: a talk waiting on the
// scene goes on once the last frame has been shown. An animation that names no camera model
// holds the scene for good.
TEST_F(FieldDraw, AnActCameraSceneEndsWithItsAnimation) {
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_rig_model, kit::ply_file(kit::camera_rig_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  test_support::ActFolder acts;
  const std::string three_frames = "PA 0; ED; PA 0; ED; PA 0; ED; O2";
  // QQ 0 carries the camera model; QQ 1 names none, and its scene ends with its animation too.
  ASSERT_TRUE(acts.open({{kit::sample_rig_act, kit::act_block({kit::act_script("RF 3005; TP 0; " + three_frames),
                                                                kit::act_script("TP 0; " + three_frames)})}}));
  const ActInstance camera_before = act_camera;
  for (std::uint16_t qq : {0, 1}) {
    SCOPED_TRACE(qq);
    act_camera = ActInstance{};
    act_camera_act = kit::sample_rig_act, act_camera_qq = qq;
    act_camera_running = 1;
    set_flag(flag_act_camera);
    draw_field();
    EXPECT_EQ(act_camera_running, 1) << "the first of three frames";
    for (int frame = 1; frame < 10 && act_camera_running; ++frame) draw_field();
    clear_flag(flag_act_camera);
    EXPECT_EQ(act_camera_running, 0);
  }
  act_camera = camera_before;
  act_camera_act = act_camera_qq = 0;
  act_camera_running = 0;
}

// The developer's boxes: with flag 8104 every role of the map shows its box (RoleID 1 too, the
// table's first too, never an empty entry nor one numbered 0xFF00 or above); with 8103 the edit mode's point shows its box, and in
// role mode the edited role does, the first of the table too.
TEST_F(FieldDraw, TheDeveloperBoxesShowTheRolesAndTheEditedRole) {
  const int edit_before = edit_role_index;
  const struct {
    const char* what;
    std::vector<int> flags;
    std::uint16_t id;
    int index;
    bool point_in_view, boxed;
  } cases[] = {
      {"every role's box: RoleID 1", {flag_role_boxes}, 1, 1, false, true},
      {"every role's box: the table's first", {flag_role_boxes}, 7, 0, false, true},
      {"every role's box: an empty entry", {flag_role_boxes}, 0, 1, false, false},
      {"every role's box: never one numbered from the party's block on", {flag_role_boxes}, party_role_limit, 1, false, false},
      {"the edited role, the table's first", {flag_edit_mode, flag_edit_point_box, flag_edit_role_mode}, 1, 0, false, true},
      {"the edit point", {flag_edit_mode, flag_edit_point_box}, 0, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (MapRole& r : gmMapRole) r = MapRole{};
    MapRole& r = gmMapRole[c.index];
    r.RoleID = c.id;
    r.X = 3000, r.Y = 0, r.Z = 2400;
    r.anim.box = {{-50, 0, -50, 0}, {50, 150, 50, 0}};
    player_role_index = 2;  // elsewhere: no heading line
    edit_role_index = c.index;
    const float point[3] = {c.point_in_view ? 3000.0f : -90000.0f, 0, 2400};
    std::copy(point, point + 3, field_camera_state.target_point);
    for (int f : c.flags) set_flag(f);
    draw_field();
    for (int f : c.flags) clear_flag(f);
    EXPECT_EQ(drawn_pixels() > 0, c.boxed);
  }
  edit_role_index = edit_before;
  player_role_index = 0;
}

// With flag 8107 the developer sees each of the map's wall boxes filled see-through in magenta and
// edged in solid yellow over the fill: no edge pixel takes the fill's blue.
TEST_F(FieldDraw, TheDeveloperWallBoxesAreEdgedInSolidYellow) {
  show_roles_alone();
  map_world->MaskBpx.lpBox.push_back({{2900, 0, 2300, 0}, {3100, 200, 2500, 0}});
  set_flag(flag_wall_boxes);
  draw_field();
  clear_flag(flag_wall_boxes);
  int edge = 0, tinted_edge = 0, fill = 0;
  for (std::uint16_t p : pixels()) {
    edge += p == yellow_565;
    tinted_edge += p != yellow_565 && (p >> 5) == (yellow_565 >> 5);  // red and green full, some blue
    fill += (p & 0x1F) != 0 && ((p >> 5) & 63) == 0;
  }
  EXPECT_GT(edge, 0);
  EXPECT_GT(fill, 0);
  EXPECT_EQ(tinted_edge, 0);
}

// With flag 8106 the developer sees the world's collision triangles where they lie: the same
// triangle shows the same whichever corner its record lists first.
TEST_F(FieldDraw, TheDeveloperCollisionTrianglesLieWhereTheirCornersAre) {
  show_roles_alone();
  const float corners[3][3] = {{2900, 0, 2300}, {3000, 0, 2500}, {3100, 0, 2300}};
  std::vector<std::uint16_t> first;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    CollTri t{};
    for (int i = 0; i < 3; ++i) {
      float* k = i == 0 ? t.k0 : i == 1 ? t.k1 : t.k2;
      std::copy(corners[(start + i) % 3], corners[(start + i) % 3] + 3, k);
    }
    map_world->Mask.lpCollTri.assign(1, t);
    set_flag(flag_collision_view);
    draw_field();
    clear_flag(flag_collision_view);
    EXPECT_GT(drawn_pixels(), 0);
    if (start == 0) first = pixels();
    else EXPECT_TRUE(pixels() == first) << "the picture moved with the corner listed first";
  }
}

// Flag 16 switches the world's grid mode on for good; the occluder test goes with the flag.
TEST_F(FieldDraw, TheWorldGridStaysOnAfterItsFlagClearsWhileTheOccluderTestFollowsIt) {
  g3d_wld_build_grid(&show_village(), 2500.0f);
  const struct {
    bool flag;
    int grid, occluder;
  } frames[] = {{false, 0, 0}, {true, 1, 1}, {false, 1, 0}, {true, 1, 1}};
  for (const auto& f : frames) {
    f.flag ? set_flag(flag_field_world_grid) : clear_flag(flag_field_world_grid);
    draw_field();
    EXPECT_EQ(renderer.grid_mode(), f.grid) << f.flag;
    EXPECT_EQ(renderer.occluder_test(), f.occluder) << f.flag;
  }
  clear_flag(flag_field_world_grid);
}

// Grid mode, switched on by one game's field frame with game flag 16, ends with that game: after
// the game's reset (a new game, a load, the title) the village is drawn without its grid, so the
// map's tint darkens it again; the grid path would drop the tint.
TEST_F(FieldDraw, TheGamesResetTurnsGridModeOffSoTheMapsTintIsDrawnAgain) {
  g3d_wld_build_grid(&show_village(), 2500.0f);
  set_flag(flag_field_world_grid);
  draw_field();
  ASSERT_EQ(renderer.grid_mode(), 1);
  reset_game();
  EXPECT_EQ(renderer.grid_mode(), 0);
  EXPECT_FALSE(test_flag(flag_field_world_grid)) << "the next game's flags are its own";
  g3d_wld_build_grid(&show_village(), 2500.0f);
  field_camera.set_point(3000, 100, 2400);
  field_camera.set_angles(30, 20, 0);
  field_camera.set_distance(2500);
  field_camera.set_look_distance(2500);
  const auto green_at_centre = [&](std::uint32_t tint) {
    map_record.tint = tint;
    draw_field();
    return green_of(pixel(320, 240));
  };
  const std::uint16_t plain = green_at_centre(0xFFFFFFFF);
  ASSERT_GT(plain, 8u) << "the world is drawn there";
  EXPECT_LT(green_at_centre(0xFF404040), plain);
}

// In grid mode the length of the village's wall that stands between the eye and the camera's
// point is drawn see-through, so that the party stays in sight; without the grid it is solid.
TEST_F(FieldDraw, TheWallBetweenTheEyeAndTheCamerasPointIsSeenThroughInGridMode) {
  g3d_wld_build_grid(&show_village(), 2500.0f);
  // The eye low, outside the south wall; the fixture's own point lies behind another length.
  field_camera.set_point(1000, 100, 1000);
  field_camera.set_angles(10, 20, 0);
  std::uint16_t centre[2] = {};
  for (bool grid : {false, true}) {  // the grid stays on once switched on: the solid frame first
    grid ? set_flag(flag_field_world_grid) : clear_flag(flag_field_world_grid);
    draw_field();
    centre[grid] = pixel(320, 240);
  }
  clear_flag(flag_field_world_grid);
  const G3dVector eye = g3d_view_get_current()->eye;
  ASSERT_LT(eye.z, 0.0f) << "the eye outside the wall";
  ASSERT_LT(eye.y, 600.0f) << "and below its top";
  EXPECT_NE(centre[true], centre[false]);
}

// A map with a texture scroll set moves the texture of each world object it names by the entry's
// rates every frame; without the set nothing moves.
TEST_F(FieldDraw, ScrollingTexturesMoveEveryFrame) {
  G3dWld& village = show_village();
  ASSERT_GE(village.object_count(), 2u);
  ASSERT_TRUE(village.objects[1].animated.empty());
  map_record.uv_tex[0] = 1;
  map_record.uv_rate_u[0] = 0.25f;
  map_record.uv_rate_v[0] = -0.5f;
  const G3dVertex first = village.objects[1].vertices[0];
  draw_field();
  EXPECT_FLOAT_EQ(village.objects[1].vertices[0].u, first.u) << "no scroll set: nothing moves";
  map_record.uv_set = 1;
  draw_field();
  draw_field();
  EXPECT_FLOAT_EQ(village.objects[1].vertices[0].u, first.u + 0.5f);
  EXPECT_FLOAT_EQ(village.objects[1].vertices[0].v, first.v - 1.0f);
}

// Scroll entries that name what the world or the sky model lacks are skipped, and the entries
// after them still scroll: an object past the world's objects, a frame past an object's vertex
// frames, a part past the sky's parts, and a sky frame whose part runs past that frame's vertices;
// a frame past the sky's vertex frames scrolls the part's own vertices.
TEST(TextureScroll, EntriesNamingWhatTheModelLacksAreSkipped) {
  map_record = MapRecord{};
  G3dWld world;
  world.objects.resize(2);
  world.objects[0].vertices.resize(3);
  world.objects[1].vertices.resize(3);
  world.objects[1].animated.resize(2 * 3);  // two vertex frames
  map_record.uv_tex[0] = 7;                 // no such object
  map_record.uv_tex[1] = 1;
  map_record.uv_rate_u[1] = 1.0f;
  scroll_world_textures(&world, 2);  // past object 1's frames
  for (const G3dVertex& v : world.objects[1].animated) EXPECT_EQ(v.u, 0.0f);
  scroll_world_textures(&world, 1);
  EXPECT_EQ(world.objects[1].animated[3].u, 1.0f) << "frame 1 scrolls";
  EXPECT_EQ(world.objects[1].animated[0].u, 0.0f);

  G3dPoly sky;
  sky.vertices.resize(4);
  sky.parts.push_back(PlyPart{0, 0, 0, 4, {}});
  sky.lpAVtxFrame.resize(2);
  sky.lpAVtxFrame[0].part_map = {2};  // four vertices from 2 of a frame of four: past its end
  sky.lpAVtxFrame[0].vertices.resize(4);
  sky.lpAVtxFrame[1].part_map = {0};
  sky.lpAVtxFrame[1].vertices.resize(4);
  map_record.sky_rate_u = 1.0f;
  map_record.sky_tex = 3;  // no such part
  scroll_sky_texture(&sky, 1);
  for (const G3dVertex& v : sky.lpAVtxFrame[1].vertices) EXPECT_EQ(v.u, 0.0f);
  map_record.sky_tex = 0;
  scroll_sky_texture(&sky, 0);
  for (const PlyVertexFrame& f : sky.lpAVtxFrame)
    for (const G3dVertex& v : f.vertices) EXPECT_EQ(v.u, 0.0f);
  for (const G3dVertex& v : sky.vertices) EXPECT_EQ(v.u, 0.0f);
  scroll_sky_texture(&sky, 1);
  EXPECT_EQ(sky.lpAVtxFrame[1].vertices[3].u, 1.0f) << "frame 1 scrolls";
  scroll_sky_texture(&sky, 5);
  EXPECT_EQ(sky.vertices[3].u, 1.0f) << "past the vertex frames the part's own vertices scroll";
  map_record = MapRecord{};
}

// An entry naming the object just past the world's last is skipped like any absent one, and the
// entry after it still scrolls.
TEST(TextureScroll, AnEntryNamingTheObjectJustPastTheLastIsSkipped) {
  map_record = MapRecord{};
  G3dWld world;
  world.objects.resize(2);
  for (G3dWldObj& o : world.objects) o.vertices.resize(3);
  map_record.uv_tex[0] = 2;  // one past object 1
  map_record.uv_tex[1] = 1;
  map_record.uv_rate_u[0] = 5.0f;
  map_record.uv_rate_u[1] = 1.0f;
  scroll_world_textures(&world, 0);
  for (const G3dVertex& v : world.objects[1].vertices) EXPECT_EQ(v.u, 1.0f);
  for (const G3dVertex& v : world.objects[0].vertices) EXPECT_EQ(v.u, 0.0f);
  map_record = MapRecord{};
}

// A sky part that starts past the model's first vertex scrolls its own vertices, and only those.
TEST(TextureScroll, ASkyPartScrollsItsOwnVerticesOnly) {
  map_record = MapRecord{};
  G3dPoly sky;
  sky.vertices.resize(6);
  sky.parts.push_back(PlyPart{0, 0, 0, 2, {}});
  sky.parts.push_back(PlyPart{0, 0, 2, 6, {}});
  map_record.sky_tex = 1;
  map_record.sky_rate_u = 1.0f;
  scroll_sky_texture(&sky, 0);
  for (std::size_t v = 0; v < sky.vertices.size(); ++v) EXPECT_EQ(sky.vertices[v].u, v < 2 ? 0.0f : 1.0f) << v;
  map_record = MapRecord{};
}

// The weather runs only while its flag is set: an emitter left over from the map change while a
// talk has switched its flag off stands still and is not drawn.
TEST_F(FieldDraw, TheWeatherRunsOnlyWhileItsFlagIsSet) {
  const std::uint32_t elapsed = frame_elapsed_ms;
  frame_elapsed_ms = 28;
  auto snow = make_snow_emitter(3000, 5000, 2400);  // its fresh particles lie below it and respawn
  weather_emitters[0] = snow.get();
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    on ? set_flag(flag_switch_8) : clear_flag(flag_switch_8);
    auto heights = [&] {
      std::vector<float> ys;
      for (int i = 0; i < snow->count; ++i) ys.push_back(snow->particles()[i].pos.y);
      return ys;
    };
    const std::vector<float> before = heights();
    draw_field();
    EXPECT_EQ(heights() != before, on);
  }
  clear_flag(flag_switch_8);
  weather_emitters[0] = nullptr;
  frame_elapsed_ms = elapsed;
}

// A talk waiting for a role's fade (opcode 158) holds the player, so the fade of a model role
// that is not drawn (hidden by STATE 0x1 or 0x8, beyond the culling distance, or the whole scene
// hidden) must still go on, one step a frame like a drawn role's, or the talk would wait for ever.
// A map whose placement rows fill the table puts a role in its last slot: the frame reaches it
// and stops there, at the table's end.
TEST_F(FieldDraw, AScriptedFadeGoesOnWhileItsRoleIsNotDrawn) {
  show_village();
  const struct {
    const char* name;
    std::uint32_t state;
    float x;
    bool scene_hidden;
    std::uint16_t id = 5;
    int slot = 1, count = 4;
  } cases[] = {
      {"drawn", 0, 100, false},
      {"hidden by 0x1", 0x1, 100, false},
      {"hidden by 0x8", 0x8, 100, false},
      {"beyond the culling distance", state_distance_culled, 3000, false},
      {"the scene hidden", 0, 100, true},
      {"the scene hidden, RoleID 1", 0, 100, true, 1},
      {"drawn, RoleID 1", 0, 100, false, 1},
      {"hidden by 0x1, RoleID 1", 0x1, 100, false, 1},
      {"the scene hidden, a full table", 0, 100, true, 5, map_role_capacity - 1, map_role_capacity},
      {"drawn, a full table", 0, 100, false, 5, map_role_capacity - 1, map_role_capacity},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gmMapRoleCount = c.count;
    MapRole& r = gmMapRole[c.slot];
    r = MapRole{};
    r.RoleID = c.id;
    r.STATE = c.state;
    r.X = c.x;
    r.fade_alpha = 0;
    r.fade_target = 255;
    r.fade_step = 15;
    r.fade_running = 1;
    if (c.scene_hidden) set_flag(flag_scene_hidden);
    draw_field();
    EXPECT_EQ(r.fade_alpha, 15) << "one step a frame";
    for (int frame = 1; frame < 17; ++frame) draw_field();
    EXPECT_EQ(r.fade_alpha, 255);
    EXPECT_EQ(r.fade_running, 0) << "a talk waiting for the fade goes on";
    EXPECT_EQ(r.fade_target, 0);
    clear_flag(flag_scene_hidden);
    r = MapRole{};
    gmMapRoleCount = 4;
  }
}

// The menu icon stands at x 590 and slides right, off the screen, by the controller's offset.
TEST_F(FieldDraw, TheMenuIconSlidesRightByItsOffset) {
  ASSERT_TRUE(kit::write_sample_archives(dir_.path()));
  Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
  ASSERT_EQ(Init_Memoryer(), 1);
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open(kit::ui_act_blocks()));
  const std::int16_t offset_before = menu_icon_offset;
  for (int offset : {0, 40}) {
    SCOPED_TRACE(offset);
    menu_icon_offset = std::int16_t(offset);
    back()->colour_fill(nullptr, 0);
    draw_menu_icon();
    EXPECT_EQ(pixel(600, 20) != 0, offset == 0) << "the icon's left part";
    EXPECT_EQ(pixel(635, 20) != 0, offset == 40) << "its left part when slid out";
  }
  menu_icon_offset = offset_before;
}

// Under a picture that plays, the minimap lays its green backdrop over the box from its left
// edge up to two columns short of its width (the box 10-160 here), and from its top the box's
// height down; with no picture to play there is no backdrop.
TEST_F(FieldDraw, TheMinimapBackdropStopsTwoColumnsShortOfTheBoxsWidth) {
  constexpr std::uint16_t picture_act = 9500;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{picture_act, kit::act_block({kit::picture_act(9501, 0, 8, 8)})}}));
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "a picture" : "none");
    minimap.SetPicture(playing ? picture_act : 0, 0);
    back()->colour_fill(nullptr, 0);
    minimap.Draw();
    const std::uint16_t backdrop = pixel(85, 85);
    EXPECT_EQ(backdrop != 0, playing);
    if (!playing) continue;
    for (int x = 11; x < 158; ++x) EXPECT_EQ(pixel(x, 85), backdrop) << x;
    for (int y = 11; y < 160; ++y) EXPECT_EQ(pixel(85, y), backdrop) << y;
    EXPECT_EQ(pixel(158, 85), 0);
    EXPECT_EQ(pixel(159, 85), 0);
  }
}

// The minimap's picture is drawn in the mode its animation gives it; a mode that draws through an
// alpha map, which the minimap has none of, shows nothing of the picture over the backdrop.
TEST_F(FieldDraw, AMinimapPictureInTheAlphaMapModeShowsNothing) {
  constexpr int picture = 17801;
  kit::TswPicture grey;
  grey.frames.push_back(kit::solid_picture(32, 32, 200, 200, 200));
  kit::write_tsw_archives((dir_.path() / "ACT").string(), {{picture, grey}});
  Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
  ASSERT_EQ(Init_Memoryer(), 1);
  const std::string sprite = "RF " + std::to_string(picture) + "; TP 2; PA 0; ";
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{picture, kit::act_block({kit::act_script(sprite + "ED; OV"),
                                                    kit::act_script(sprite + "FX 8; ED; OV")})}}));
  for (std::uint16_t qq : {0, 1}) {
    SCOPED_TRACE(qq == 0 ? "plain" : "alpha map");
    minimap.SetPicture(picture, qq);
    back()->colour_fill(nullptr, 0);
    minimap.Draw();
    const std::uint16_t backdrop = pixel(20, 150);
    int picture_pixels = 0;
    for (int y = 11; y < 160; ++y)
      for (int x = 11; x < 158; ++x) picture_pixels += pixel(x, y) != backdrop && pixel(x, y) != 0;
    EXPECT_EQ(picture_pixels > 0, qq == 0);
  }
}

TEST_F(FieldDraw, TranslucentMinimap) {
  back()->colour_fill(nullptr, 0);
  d3d_device.clear_z_buffer();
  game_state_words[state_word_minimap_mode] = minimap_translucent;
  apply_minimap_mode();
  place_leader(1500, 1500, 45);
  minimap.AddMarker(1131, 0xFFFF0000, 1200, 1800, 0, 5, 0);
  minimap.AddMarker(1132, 0x80FFFFFF, 2100, 1500, 0, 4, 0);
  minimap.AddMarker(40, 0xFF00FF00, -9000, 1500, 0, 6, 1);
  minimap.Draw();
  expect_reference("field_minimap_translucent");
}

// The translucent display shows the minimap's picture faintly over what lies under it: on a
// black screen its grass is darker than the opaque display's, and back in the opaque display it
// is whole again.
TEST_F(FieldDraw, TheTranslucentMinimapShowsItsPictureFaintly) {
  ASSERT_NO_FATAL_FAILURE(open_village_minimap());
  place_leader(3000, 2400, 180);
  auto grass = [&](std::uint32_t mode) {
    game_state_words[state_word_minimap_mode] = mode;
    apply_minimap_mode();
    back()->colour_fill(nullptr, 0);
    minimap.Draw();
    return pixel(30, 86);  // the picture's grass, left of the arrow
  };
  const std::uint16_t opaque = grass(minimap_opaque);
  ASSERT_EQ(green_of(opaque) >> 1, 170u >> 3);
  const std::uint16_t faint = grass(minimap_translucent);
  EXPECT_LT(green_of(faint), green_of(opaque));
  EXPECT_LT(red_of(faint), red_of(opaque));
  EXPECT_GT(green_of(faint), 0u);
  EXPECT_EQ(grass(minimap_opaque), opaque);
  game_state_words[state_word_minimap_mode] = minimap_opaque;
  apply_minimap_mode();
}

// A still minimap picture (its animation stops after its first frame, so nothing sets its flags
// again) that the player switches from translucent back to opaque is whole again at once, with
// its own draw flags: plain (FX 0) and lightened by its colour (FX 4).
TEST_F(FieldDraw, AStillMinimapPictureIsOpaqueAgainAfterTheTranslucentDisplay) {
  const std::string picture = "RF " + std::to_string(kit::sample_village_minimap_tsw) + "; TP 2; FX ";
  ASSERT_NO_FATAL_FAILURE(
      open_village_minimap({picture + "0; PA 0; ED; O2", picture + "4; PA 0; CO 8 0 0 0; ED; O2"}));
  place_leader(3000, 2400, 180);
  for (std::uint16_t qq : {1, 2}) {
    SCOPED_TRACE(qq);
    minimap.SetPicture(kit::sample_village_act, qq);
    auto grass = [&](std::uint32_t mode) {
      game_state_words[state_word_minimap_mode] = mode;
      apply_minimap_mode();
      back()->colour_fill(nullptr, 0);
      minimap.Draw();
      return pixel(30, 86);  // the picture's grass, left of the arrow
    };
    const std::uint16_t opaque = grass(minimap_opaque);
    ASSERT_GT(green_of(opaque), 0u);
    ASSERT_NE(grass(minimap_translucent), opaque) << "the translucent display is faint";
    EXPECT_EQ(grass(minimap_opaque), opaque);
    EXPECT_EQ(grass(minimap_opaque), opaque) << "and stays so";
  }
  game_state_words[state_word_minimap_mode] = minimap_opaque;
  apply_minimap_mode();
}

// While a talk's countdown runs, the field frame shows the whole minutes left at (520, 5); once it
// is stopped, nothing shows there.
TEST_F(FieldDraw, TheFieldFrameShowsTheCountdownWhileItRuns) {
  const fake_font::GameFonts fonts;
  auto corner_ink = [&] {
    draw_field();
    const std::vector<std::uint16_t> p = pixels();
    return pixels_in_box(p, 520, 5, 560, 30, p[5 * 640 + 600], false);
  };
  const std::uint16_t first_colour = text_colours[0];
  text_colours[0] = 0xFFFF;  // the boxes' first text colour, white here
  const int before = corner_ink();
  set_talk_timer(150000, 44);
  tick_talk_timer();
  EXPECT_GT(corner_ink(), before);
  EXPECT_EQ(fake_font::last_rendered(), "2");
  set_talk_timer(0, 0);
  EXPECT_EQ(corner_ink(), before);
  text_colours[0] = first_colour;
}

// The field frame shows the talk boxes over the scene: a box's text stands in its place.
TEST_F(FieldDraw, TheFieldFrameShowsTheTalkBoxes) {
  const fake_font::GameFonts fonts;
  auto box_ink = [&] {
    draw_field();
    return pixels_in_box(pixels(), 224, 176, 416, 240, 0xFFFF, true);
  };
  const ActInstance cursor_before = cursor_act;  // a box on the screen gives the choice cursor
  const int before = box_ink();
  add_txt_msg(224, 176, 192, 64, 0, 0, "ABC", 0);
  EXPECT_GT(box_ink(), before);
  del_all_talkmsg();
  talk_box_state = 0;
  cursor_act = cursor_before;
}

// The field frame shows the mouse cursor at the pointer, unless the cursor is hidden.
TEST_F(FieldDraw, TheFieldFrameShowsTheCursorAtThePointer) {
  const GreyCursor cursor(dir_, 17901, 300, 200);
  ASSERT_TRUE(cursor.loaded());
  map_record.map_ready = 1;  // a frame without its world: black under the cursor
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    hidden ? set_flag(flag_cursor_hidden) : clear_flag(flag_cursor_hidden);
    draw_field();
    EXPECT_EQ(pixel(308, 208) != 0, !hidden);
    EXPECT_EQ(pixel(290, 190), 0) << "nothing before the pointer";
  }
  clear_flag(flag_cursor_hidden);
}

// The developer's text panel lies over the mouse cursor: where the panel's text and the cursor
// meet, the text shows.
TEST_F(FieldDraw, TheDevelopersPanelLiesOverTheCursor) {
  const fake_font::GameFonts fonts;
  const GreyCursor cursor(dir_, 17902, 2, 2);  // its 16 x 16 box over the panel's first line
  ASSERT_TRUE(cursor.loaded());
  map_record.map_ready = 1;
  const auto frame = [&](bool panel, bool cursor) {
    panel ? set_flag(flag_debug_overlay) : clear_flag(flag_debug_overlay);
    cursor ? clear_flag(flag_cursor_hidden) : set_flag(flag_cursor_hidden);
    draw_field();
    return pixels();
  };
  const std::vector<std::uint16_t> text = frame(true, false), both = frame(true, true), bare = frame(false, false);
  clear_flag(flag_debug_overlay);
  clear_flag(flag_cursor_hidden);
  int ink = 0, shown = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 18; ++x) {
      const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
      if (text[i] == bare[i]) continue;
      ++ink;
      shown += both[i] == text[i];
    }
  ASSERT_GT(ink, 0) << "the panel writes under the cursor";
  EXPECT_EQ(shown, ink);
}

// The field frame gives the console its turn, once a frame, and draws the summoning panel while
// it is open.
TEST_F(FieldDraw, TheFieldFrameRunsTheConsoleAndDrawsTheSummoningPanel) {
  static int console_frames;
  console_frames = 0;
  console_frame_hook = [] { ++console_frames; };
  draw_field();
  draw_field();
  console_frame_hook = nullptr;
  EXPECT_EQ(console_frames, 2);

  const fake_font::GameFonts fonts;
  const std::vector<std::uint16_t> colours(std::begin(text_colours), std::end(text_colours));
  std::fill(std::begin(text_colours), std::end(text_colours), std::uint16_t(0xFFFF));  // white text
  draw_field();
  const std::vector<std::uint16_t> shut = pixels();
  field_overlay_bits |= overlay_summon_open;
  draw_field();
  field_overlay_bits &= ~overlay_summon_open;
  EXPECT_NE(pixels(), shut);
  std::copy(colours.begin(), colours.end(), std::begin(text_colours));
}

// A marked role's label is its number less one, in the 12-pixel font, white, 12 pixels above
// its square: the frame with the label is the frame without it and that text written there.
TEST_F(FieldDraw, AMinimapMarkersLabelIsItsNumberLessOneAboveIt) {
  const fake_font::GameFonts fonts;
  place_leader(1500, 1500, 45);
  minimap.AddMarker(1131, 0xFFFF0000, 1200, 1800, 0, 5, 0);  // 10 left of and 10 above the centre (85, 85)
  auto drawn = [&](int label) {
    back()->colour_fill(nullptr, 0);
    minimap.SetMarkerLabel(1131, label);
    minimap.Draw();
    return pixels();
  };
  const std::vector<std::uint16_t> bare = drawn(0);
  const std::vector<std::uint16_t> labelled = drawn(3);
  ASSERT_NE(labelled, bare);
  drawn(0);
  draw_text_at(font_12, 75, 75 - 12, "2", 0xFFFF, GLYPH_BOLD_SHADOW);
  EXPECT_EQ(labelled, pixels());
}

// Culling takes away nothing the camera sees: from outside the village's wall on each side,
// looking in along the wall or across a corner, a camera whose point stands well off the
// village's middle draws the same frame against its cull box as with culling off.
TEST_F(FieldDraw, TheCullBoxFollowsTheCameraSoNothingInSightIsCulled) {
  G3dWld& village = show_village();
  const struct {
    float yaw;
    float x, z;  // the camera's point, 100 up
  } views[] = {{0, 5500, -3000}, {45, 5500, -3000}, {90, 9000, 5500},  {135, 9000, 5500},
               {180, 500, 9000}, {225, 500, 9000},  {270, -3000, 500}, {315, -3000, 500}};
  auto frame = [&](G3dWld* world, int no_cull) {
    map_world = world;
    renderer.set_no_cull(no_cull);
    draw_field();
    renderer.set_no_cull(0);
    return pixels();
  };
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << "yaw " << v.yaw << " at " << v.x << "," << v.z);
    field_camera = Camera{};
    field_camera.set_point(v.x, 100, v.z);
    field_camera.set_angles(10, v.yaw, 0);
    field_camera.set_distance(1500);
    field_camera.set_look_distance(1500);
    const std::vector<std::uint16_t> culled = frame(&village, 0), whole = frame(&village, 1);
    G3dWld nothing;
    const std::vector<std::uint16_t> empty = frame(&nothing, 0);
    int differ = 0, shown = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differ += culled[i] != whole[i], shown += whole[i] != empty[i];
    EXPECT_GT(shown, int(whole.size()) / 8) << "the village is in sight";
    EXPECT_EQ(differ, 0);
  }
  map_world = &village;
}

// The rig's offset and scale carry the camera: the rig moved by an offset, each axis its own,
// moves the eye and the target by it; scaled along an axis, both lie that much farther along it
// (the scale is set after the picture, which puts it back to 1).
TEST_F(FieldDraw, AnActCameraRigsOffsetAndScaleMoveTheCamera) {
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_rig_model, kit::ply_file(kit::camera_rig_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  const struct {
    const char* settings;
    float offset[3], scale[3];
  } rigs[] = {{"", {0, 0, 0}, {1, 1, 1}},
              {"DP 10 -20 30; ", {10, -20, 30}, {1, 1, 1}},
              {"SC 2 1 1; ", {0, 0, 0}, {2, 1, 1}},
              {"SC 1 3 1; ", {0, 0, 0}, {1, 3, 1}},
              {"SC 1 1 0.5; ", {0, 0, 0}, {1, 1, 0.5f}}};
  std::vector<std::vector<std::uint8_t>> scripts;
  for (const auto& r : rigs) scripts.push_back(kit::act_script(std::string("RF 3005; TP 0; PA 0; ") + r.settings + "ED; O2"));
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{kit::sample_rig_act, kit::act_block(scripts)}}));
  const ActInstance camera_before = act_camera;
  const std::vector<float> plain = act_camera_places(0);
  for (std::uint16_t qq = 1; qq < std::size(rigs); ++qq) {
    SCOPED_TRACE(rigs[qq].settings);
    const std::vector<float> moved = act_camera_places(qq);
    for (std::size_t i = 0; i < moved.size(); ++i)
      EXPECT_NEAR(moved[i], plain[i] * rigs[qq].scale[i % 3] + rigs[qq].offset[i % 3], 0.05f)
          << (i < 3 ? "target " : "eye ") << i % 3;
  }
  act_camera = camera_before;
  act_camera_act = act_camera_qq = 0;
  act_camera_running = 0;
}

// The minimap's picture is clipped to its box, and the box's clip is lifted after it: whatever
// the frame blits next may cover the whole screen again, its top row and left column included.
TEST_F(FieldDraw, TheMinimapLiftsItsClipAfterItsPicture) {
  ASSERT_NO_FATAL_FAILURE(open_village_minimap());
  place_leader(3000, 2400, 180);
  back()->colour_fill(nullptr, 0);
  minimap.Draw();
  ASSERT_NE(pixel(30, 86), 0) << "the picture was drawn";
  const int whole[4] = {0, 0, 640, 480};
  EXPECT_TRUE(std::equal(whole, whole + 4, sprite_blitter.blit_clip))
      << sprite_blitter.blit_clip[0] << " " << sprite_blitter.blit_clip[1] << " " << sprite_blitter.blit_clip[2] << " "
      << sprite_blitter.blit_clip[3];
}

// The party's own entries (0 to 3) are never drawn, whether or not a frame has translucent roles
// to draw after the world.
TEST_F(FieldDraw, ThePartysOwnEntriesAreNeverDrawn) {
  show_village();
  for (int i = 0; i < 4; ++i) {
    gmMapRole[i] = MapRole{};
    gmMapRole[i].RoleID = std::uint16_t(0xFF01 + i);
    gmMapRole[i].X = 3000, gmMapRole[i].Z = 2400;
  }
  draw_field();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gmMapRole[i].STATE & state_drawn, 0u) << i;
}

// A quad role stands upright on the screen, facing the camera: a tall picture's left and right
// edges run straight down, as far left and right at its head as at its feet.
TEST_F(FieldDraw, AQuadRoleStandsUprightFacingTheCamera) {
  constexpr int picture = 17603, role_act = 17603;
  kit::TswPicture tall;
  tall.frames = {kit::solid_picture(32, 256, 200, 128, 128)};
  kit::write_tsw_archives((dir_.path() / "ACT").string(), {{picture, tall}});
  Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
  ASSERT_EQ(Init_Memoryer(), 1);
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{role_act, kit::act_block({kit::act_script("RF " + std::to_string(picture) +
                                                                  "; TP 1; SI 0 0 32 256 32 256; FX 0x2000000; PA 0; 100; ED; OV")})}}));
  show_roles_alone();
  MapRole& r = gmMapRole[1];
  r = MapRole{};
  r.RoleID = 5;
  r.X = 3000, r.Y = 0, r.Z = 2400;
  r.draw_alpha = 255;
  r.anim.act = role_act;
  ASSERT_EQ(Take_3dActData(&r.anim), 1);
  draw_field();  // the frame before sets the cull box the role is drawn against
  back()->colour_fill(nullptr, 0);
  draw_field();
  const std::vector<std::uint16_t> shown = pixels();
  // The first and last lit column of a row, or (640, -1) when the row shows nothing.
  auto row_span = [&](int y) {
    std::pair<int, int> span{640, -1};
    for (int x = 0; x < 640; ++x)
      if (shown[std::size_t(y) * 640 + std::size_t(x)] != 0) span = {std::min(span.first, x), x};
    return span;
  };
  int top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y)
    if (row_span(y).second >= 0) top = std::min(top, y), bottom = y;
  ASSERT_GT(bottom - top, 150) << "drawn tall";
  const std::pair<int, int> head = row_span(top + 2), feet = row_span(bottom - 2);
  EXPECT_EQ(head, feet);
  clear_flag(flag_field_fog_off);
}

// The sky is drawn in a depth range of its own (as far as 50000) and the roles in the view's (as
// far as 10000): a quad role 15000 in front of the eye, past the view's far plane and within the
// sky's, is not drawn; 800 in front it is.
TEST_F(FieldDraw, ARolePastTheViewsFarPlaneIsNotDrawnThoughTheSkyReachesIt) {
  test_support::ModelFolder models;
  models.write_indexes();
  constexpr int sky_model = 3005;
  models.write_model(sky_model, kit::ply_file(kit::box_model(10, 10, 10, 0, 1, 0xFF2040C0)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  constexpr int picture = 17604, role_act = 17604;
  kit::TswPicture square;
  square.frames = {kit::solid_picture(64, 64, 200, 128, 128)};
  kit::write_tsw_archives((dir_.path() / "ACT").string(), {{picture, square}});
  Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
  ASSERT_EQ(Init_Memoryer(), 1);
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{kit::sample_rig_act, kit::act_block({kit::act_script("RF 3005; TP 0; PA 0; ED; OV")})},
                         {role_act, kit::act_block({kit::act_script("RF " + std::to_string(picture) +
                                                                    "; TP 1; SI 0 0 64 64 64 64; FX 0x2000000; PA 0; 100; ED; OV")})}}));
  show_roles_alone();
  map_record.sky_act = kit::sample_rig_act;  // a small sky far off the role
  ASSERT_EQ(view_far, 10000.0f);
  MapRole& r = gmMapRole[1];
  r = MapRole{};
  r.RoleID = 5;
  r.X = 3000, r.Y = 100, r.Z = 2400;  // on the camera's point
  r.draw_alpha = 255;
  r.anim.act = role_act;
  ASSERT_EQ(Take_3dActData(&r.anim), 1);
  // The frame with the role and without it (the frame before each sets the cull box).
  const auto frame = [&](std::uint16_t id) {
    r.RoleID = id;
    draw_field();
    draw_field();
    return pixels();
  };
  const struct {
    float distance;
    bool drawn;
  } cases[] = {{800, true}, {15000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    field_camera.set_distance(c.distance);
    field_camera.set_look_distance(c.distance);
    const std::vector<std::uint16_t> without = frame(0), with = frame(5);
    EXPECT_EQ(with != without, c.drawn);
  }
  clear_flag(flag_field_fog_off);
  Close_3dAct();
}

// The map's effect placements step by the frame's time on every field frame, with a world or
// without, unless the player has turned the map effects off in the options.
TEST_F(FieldDraw, TheMapsEffectsPlayEachFrameUnlessTheOptionsTurnThemOff) {
  EffectDef smoke{};
  smoke.count = 4, smoke.continuous = 1, smoke.life_min = 1.0f;
  dir_.write("Effect.dat", fixtures::as_string(kit::effect_dat_file({{1, smoke}})));
  set_effect_path(dir_.str().c_str());
  EffectListNode place{};
  place.type = 1;
  EffectDatEmitter* e = add_effect_list(&place);
  ASSERT_TRUE(e);
  const int option = user_options[option_map_effects];
  const std::uint32_t elapsed = frame_elapsed_ms;
  frame_elapsed_ms = 100;
  const struct {
    bool world;
    int option;
    bool played;
  } cases[] = {{true, 0, true}, {false, 0, true}, {true, 1, false}, {false, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "world " << c.world << ", option " << c.option);
    if (c.world) show_roles_alone();
    user_options[option_map_effects] = c.option;
    e->last_step = 0;
    draw_field();
    EXPECT_FLOAT_EQ(e->last_step, c.played ? 0.1f : 0.0f);
    map_world = nullptr;
    map_record.map_ready = 0;
  }
  user_options[option_map_effects] = option;
  frame_elapsed_ms = elapsed;
  del_all_effect_list();
  set_effect_path(nullptr);
  clear_flag(flag_field_fog_off);
}

// The developer's role boxes go over the map's roles only: the last entry within the map's role
// count shows its box, an entry just past it none.
TEST_F(FieldDraw, TheDevelopersRoleBoxesStopAtTheMapsRoleCount) {
  const struct {
    int index;
    bool boxed;
  } cases[] = {{3, true}, {4, false}};
  ASSERT_EQ(gmMapRoleCount, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    for (MapRole& r : gmMapRole) r = MapRole{};
    MapRole& r = gmMapRole[c.index];
    r.RoleID = 7;
    r.X = 3000, r.Y = 0, r.Z = 2400;
    r.anim.box = {{-50, 0, -50, 0}, {50, 150, 50, 0}};
    player_role_index = 2;  // elsewhere: no heading line
    set_flag(flag_role_boxes);
    draw_field();
    clear_flag(flag_role_boxes);
    EXPECT_EQ(drawn_pixels() > 0, c.boxed);
  }
  player_role_index = 0;
}

}  // namespace
