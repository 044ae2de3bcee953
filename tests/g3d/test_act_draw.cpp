// The animation drawers on the interface's pictures in the back buffer: part sizes and gauges,
// hot spots, and which drawers play the frame's sound.
#include "g3d/act_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "g3d/held_model.h"
#include "g3d/part_textures.h"
#include "gfx2d/memoryer.h"
#include "gfx2d/pixel_format.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/draw_fixture.h"
#include "tests/g3d/model_folder.h"

namespace {

constexpr int sound = 305;
// A 32 x 32 picture whose first frame carries a sound, as a sprite and as a sheet quad.
constexpr std::uint16_t sounding_sprite = 5001, sounding_quad = 5002;
// The same quad of a picture no archive holds, and a frame of model 3003, which no model folder
// holds unless a test writes it.
constexpr std::uint16_t quad_without_picture = 5003, model_act = 5004;
// A gauge of two pictures that are not symmetric: QQ 0 the slot, QQ 1 the fill.
constexpr std::uint16_t uneven_gauge = 5005;
// A solid white 32 x 32 picture as a sheet of one cell (QQ 0) and of two cells 16 wide (QQ 1).
constexpr std::uint16_t bar_sheets = 5006;
// The first picture of the first archive (TswId 1) as one cell.
constexpr std::uint16_t first_picture = 5007;
// The menu icon's picture (a solid 32 x 32 of one colour) as a sheet quad of one cell.
constexpr std::uint16_t icon_quad = 5008, icon_tsw = 9106;

std::vector<int> played;
void record_sound(int sfx) { played.push_back(sfx); }

class ActDrawing : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(kit::write_sample_archives(dir_.path()));
    Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
    ASSERT_EQ(Init_Memoryer(), 1);
    std::map<int, std::vector<std::uint8_t>> blocks = kit::ui_act_blocks();
    auto one = [](const std::string& text) { return kit::act_block({kit::act_script(text)}); };
    blocks[sounding_sprite] = one("RF 3002; TP 2; WV 305; PA 0; ED; OV");
    blocks[sounding_quad] = one("RF 3002; TP 1; SI 0 0 32 32 32 32; WV 305; PA 0; ED; OV");
    blocks[quad_without_picture] = one("RF 3009; TP 1; SI 0 0 32 32 32 32; WV 305; PA 0; ED; OV");
    blocks[model_act] = one("RF 3003; TP 0; WV 305; PA 0; ED; OV");
    blocks[first_picture] = one("RF 1; TP 1; SI 0 0 64 96 64 96; PA 0; ED; OV");
    blocks[icon_quad] = one("RF 9106; TP 1; SI 0 0 32 32 32 32; PA 0; ED; OV");
    blocks[bar_sheets] = kit::act_block({kit::act_script("RF 9104; TP 1; SI 0 0 32 32 32 32; PA 0; ED; OV"),
                                         kit::act_script("RF 9104; TP 1; SI 0 0 32 32 16 32; PA 0; ED; OV")});
    blocks[uneven_gauge] = kit::act_block({kit::act_script("RF 3002; TP 2; PA 0; ED; OV"),
                                           kit::act_script("RF 3001; TP 2; PA 0; ED; OV")});
    ASSERT_TRUE(acts_.open(blocks));
    set_act_sound_player(record_sound);
    played.clear();
    clear_screen();
  }
  void TearDown() override {
    set_act_sound_player(nullptr);
    Close_Memoryer();
    DrawTest::TearDown();
  }
  void clear_screen() { back()->colour_fill(nullptr, 0); }
  // The pixels drawn (not 0) in the rectangle, right and bottom excluded.
  int ink(int x0, int y0, int x1, int y1) const {
    const std::vector<std::uint16_t> p = pixels();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += p[std::size_t(y) * width + std::size_t(x)] != 0;
    return n;
  }
  // Model 3003 of model_act: a square blade 40 x 40 about its origin, facing z, seen from both
  // sides; the model cache opened on it.
  static void write_blade(test_support::ModelFolder& models) {
    models.write_indexes();
    kit::PlyModelSpec blade;
    for (auto [x, y] : {std::pair{-20.f, -20.f}, {-20.f, 20.f}, {20.f, 20.f}, {20.f, -20.f}})
      blade.vertices.push_back(kit::make_vertex(x, y, 0));
    blade.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    blade.parts.push_back({0, 0, 4});
    blade.materials.push_back({0, 12, 0, 0});
    blade.frames.push_back({kit::identity_matrix()});
    blade.box = {{-20, -20, -1, 0}, {20, 20, 1, 0}};
    blade.sphere_size = 60;
    models.write_model(3003, kit::ply_file(blade));
    ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  }
  // The smallest rectangle holding every pixel drawn: left, top, right, bottom (inclusive).
  std::array<int, 4> drawn_bounds() const {
    const std::vector<std::uint16_t> p = pixels();
    std::array<int, 4> b{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (p[std::size_t(y) * width + std::size_t(x)] != 0) b = {std::min(b[0], x), std::min(b[1], y),
                                                                   std::max(b[2], x), std::max(b[3], y)};
    return b;
  }
  static ActInstance advanced(std::uint16_t act, std::uint16_t qq = 0) {
    ActInstance a;
    a.act = act;
    a.qq = qq;
    EXPECT_EQ(Take_3dActData(&a), 1) << act;
    return a;
  }

  test_support::ActFolder acts_;
};

// The slider's bar is a 200 x 12 solid picture with its hot spot at its top left: a width of 0
// or less draws one column, a height of 0 or less the whole height, and sizes past the picture
// the picture.
TEST_F(ActDrawing, PartSizesOfNothingOrPastThePicture) {
  const struct Case {
    int w, h, cols, rows;
  } cases[] = {{0, 0, 1, 12},   {-5, 0, 1, 12},    {0, -5, 1, 12},       {-5, -5, 1, 12},
               {50, 6, 50, 6},  {50, -3, 50, 12},  {5000, 5000, 200, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    clear_screen();
    draw_act_part(kit::ui_slider_act, 0, 100, 100, c.w, c.h, 0);
    EXPECT_EQ(ink(100, 100, 100 + c.cols, 100 + c.rows), c.cols * c.rows);
    EXPECT_EQ(ink(0, 0, width, height), c.cols * c.rows);
  }
}

// A gauge is its empty slot with the fill over it up to the width; a width of 0 or less fills
// its first column only.
TEST_F(ActDrawing, AGaugeShowsItsFillUpToTheWidth) {
  const int y = 100 + kit::ui_gauge_height / 2;
  draw_act(kit::ui_gauge_act, 0, 100, 100, 0);
  const std::vector<std::uint16_t> slot = pixels();
  draw_act(kit::ui_gauge_act, 1, 100, 100, 0);
  const std::uint16_t fill = pixel(150, y);
  ASSERT_NE(slot[std::size_t(y) * width + 150], fill);
  for (int filled : {30, 1, 0, -10}) {
    SCOPED_TRACE(filled);
    clear_screen();
    draw_gauge(kit::ui_gauge_act, 1, 100, 100, filled);
    const int reach = filled < 1 ? 1 : filled;
    for (int x = 100; x < 100 + kit::ui_gauge_width; ++x)
      EXPECT_EQ(pixel(x, y), x < 100 + reach ? fill : slot[std::size_t(y) * width + std::size_t(x)]) << x;
  }
}

// The slot under the fill is drawn as it stands, not turned: a gauge of no fill over a slot that
// is not symmetric shows the slot alone (the fill's first column is clear).
TEST_F(ActDrawing, AGaugesSlotIsDrawnAsItStands) {
  draw_act(uneven_gauge, 0, 100, 100, 0);
  const std::vector<std::uint16_t> slot = pixels();
  clear_screen();
  draw_gauge(uneven_gauge, 1, 100, 100, 0);
  EXPECT_EQ(pixels(), slot);
}

TEST_F(ActDrawing, TheHotSpotIsAtTheGivenPoint) {
  // The slider's knob, 12 x 20, has its hot spot at (6, 10).
  draw_act(kit::ui_slider_act, 2, 100, 100, 0);
  EXPECT_EQ(ink(94, 90, 106, 110), 12 * 20);
  EXPECT_EQ(ink(0, 0, width, height), 12 * 20);
  clear_screen();
  ActInstance knob = advanced(kit::ui_slider_act, 2);
  blit_act_picture(&knob, 100.5f, 100.5f, 0);
  EXPECT_EQ(ink(94, 90, 106, 110), 12 * 20) << "truncated after the hot spot is taken off";
  clear_screen();
  draw_act_instance(&knob, 300, 200, 0);
  EXPECT_EQ(ink(294, 190, 306, 210), 12 * 20);
}

// A hot spot of damaged data that puts the picture past what an int holds draws nothing, on
// either side and for a place that is not a number.
TEST_F(ActDrawing, AHotSpotPastAnIntsRangeDrawsNothing) {
  ActInstance knob = advanced(kit::ui_slider_act, 2);
  for (float hot : {8.9e30f, -8.9e30f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(hot);
    clear_screen();
    knob.hot_spot[0] = knob.hot_spot[1] = hot;
    blit_act_picture(&knob, 100.0f, 100.0f, 0);
    EXPECT_EQ(ink(0, 0, width, height), 0);
  }
}

// The frame's sound: every draw of a fresh instance plays it; an instance drawn plays it once;
// a blit of its picture alone never; a draw with no picture to show plays none, a model draw
// plays it with or without its model.
TEST_F(ActDrawing, FrameSoundsOfEachDrawer) {
  const struct Case {
    const char* drawer;
    std::function<void()> draw_twice;
    std::vector<int> sounds;
  } cases[] = {
      {"draw_act", [] { for (int k = 0; k < 2; ++k) draw_act(sounding_sprite, 0, 50, 50, 0); }, {sound, sound}},
      {"draw_act_part", [] { for (int k = 0; k < 2; ++k) draw_act_part(sounding_sprite, 0, 50, 50, 8, 8, 0); },
       {sound, sound}},
      {"draw_act_instance",
       [] {
         ActInstance a = advanced(sounding_sprite);
         for (int k = 0; k < 2; ++k) draw_act_instance(&a, 50, 50, 0);
       },
       {sound}},
      {"blit_act_picture",
       [] {
         ActInstance a = advanced(sounding_sprite);
         for (int k = 0; k < 2; ++k) blit_act_picture(&a, 50, 50, 0);
       },
       {}},
      {"draw_act_3d",
       [] {
         ActInstance a = advanced(sounding_quad);
         for (int k = 0; k < 2; ++k) draw_act_3d(&a, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
       },
       {sound}},
      {"draw_act_quad",
       [] {
         ActInstance a = advanced(sounding_quad);
         const G3dVertex quad[4] = {kit::make_vertex(0, 0, 0), kit::make_vertex(0, 32, 0), kit::make_vertex(32, 32, 0),
                                    kit::make_vertex(32, 0, 0)};
         for (int k = 0; k < 2; ++k) draw_act_quad(quad, &a, 0xFFFFFFFF, 0);
       },
       {sound}},
      {"draw_act_3d without a picture",
       [] {
         ActInstance a = advanced(quad_without_picture);
         for (int k = 0; k < 2; ++k) draw_act_3d(&a, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
       },
       {}},
      {"draw_act_model without a model",
       [] {
         test_support::ModelFolder models;
         models.write_indexes();
         ActInstance a = advanced(model_act);
         for (int k = 0; k < 2; ++k) draw_act_model(&a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
       },
       {sound}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawer);
    played.clear();
    c.draw_twice();
    EXPECT_EQ(played, c.sounds);
  }
}

// A sprite's picture textures the parts a model has, for one draw: a part past the model's
// materials or an entry without an ACT changes nothing, and the keys are put back after.
TEST_F(ActDrawing, PicturesTextureOnlyThePartsAModelHasUntilPutBack) {
  G3dPoly model;
  model.materials.resize(2);
  model.materials[0].tex_no = 11;
  model.materials[1].tex_no = 12;
  const std::uint16_t parts[part_texture_slots] = {1, 2, 0};
  const std::uint16_t acts[part_texture_slots] = {sounding_sprite, sounding_sprite, 0};
  const std::uint16_t qqs[part_texture_slots] = {0, 0, 0};
  PartTextureSwaps swaps;
  apply_part_textures(&model, parts, acts, qqs, swaps);
  const std::uint32_t key = g3d_sprite_texture_key(3002, 0);
  EXPECT_EQ(swaps.count, 1);
  EXPECT_EQ(model.materials[0].tex_no, 11u);
  EXPECT_EQ(model.materials[1].tex_no, key);
  restore_part_textures(&model, swaps);
  EXPECT_EQ(model.materials[1].tex_no, 12u);
  const ActInstance sprite = advanced(sounding_sprite);
  EXPECT_FALSE(show_picture_on_part(&model, 2, sprite));
  EXPECT_TRUE(show_picture_on_part(&model, 0, sprite));
  EXPECT_EQ(model.materials[0].tex_no, key);
}

// A held model stands at the body's part tagged 0, moved by the point given; a body without that
// part holds nothing, and a held animation that cannot play is the caller's to report.
TEST_F(ActDrawing, AHeldModelStandsAtTheBodysTaggedPart) {
  renderer.look_at(0, 0, 0, 0, 0, 0, 1000, 0);
  renderer.set_no_cull(1);
  test_support::ModelFolder models;
  write_blade(models);
  auto body_with_hand = [](std::uint32_t tag_id) {
    kit::PlyModelSpec body;
    body.vertices.push_back(kit::make_vertex(0, 0, 0));
    body.parts.push_back({tag_id, 0, 1});
    body.frames.push_back({kit::translation_matrix(100, 0, 1000)});
    body.box = {{-200, -200, -200, 0}, {200, 200, 1200, 0}};
    body.sphere_size = 3000;
    return model(body);
  };
  const G3dPoly hand = body_with_hand(1u << 24), no_hand = body_with_hand(2u << 24);  // tags 0 and 1
  ActInstance body_anim;
  body_anim.scale[0] = body_anim.scale[1] = body_anim.scale[2] = 1;
  const struct Case {
    const G3dPoly* body;
    std::uint16_t act;
    float x;
    bool result;
    int drawn_x;  // -1: nothing drawn
  } cases[] = {{&hand, model_act, 0, true, 420},
               {&hand, model_act, -100, true, 320},
               {&no_hand, model_act, 0, true, -1},
               {&hand, 4321, 0, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.act << " " << c.x << " " << (c.body == &hand));
    clear_screen();
    d3d_device.clear_z_buffer();
    ActInstance held;
    held.act = c.act;
    EXPECT_EQ(draw_held_model(c.body, body_anim, &held, c.x, 0, 0, 0), c.result);
    if (c.drawn_x < 0) {
      EXPECT_EQ(ink(0, 0, width, height), 0);
    } else {
      EXPECT_NE(pixel(c.drawn_x, 240), 0);
      EXPECT_EQ(ink(0, 0, width, height), ink(c.drawn_x - 25, 215, c.drawn_x + 25, 265));
    }
  }
}

// A model animation stands at the point given, grown by its own scale plus the one given, moved
// by its offset grown by its own scale only, and turned by its own turn plus the one given.
// The blade faces the eye 1000 away, where a unit is a pixel.
TEST_F(ActDrawing, AModelAnimationIsGrownMovedAndTurnedByItsInstance) {
  renderer.look_at(0, 0, 0, 0, 0, 0, 1000, 0);
  renderer.set_no_cull(1);
  test_support::ModelFolder models;
  write_blade(models);
  const struct Case {
    const char* name;
    float own_scale, scale, offset_x, x;
    std::uint16_t own_turn[3];
    float turn[3];
    std::array<int, 4> bounds;  // left, top, right, bottom
    float offset_y = 0;
  } cases[] = {
      {"as it stands", 1, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, {300, 220, 340, 260}},
      {"grown by the scale given too", 1, 1, 0, 0, {0, 0, 0}, {0, 0, 0}, {280, 200, 360, 280}},
      {"its offset grown by its own scale", 2, 1, 50, 0, {0, 0, 0}, {0, 0, 0}, {360, 180, 480, 300}},
      {"its offset up grown by its own scale", 2, 1, 0, 0, {0, 0, 0}, {0, 0, 0}, {260, 80, 380, 200}, 50},
      {"at its point", 1, 0, 0, -100, {0, 0, 0}, {0, 0, 0}, {200, 220, 240, 260}},
      {"turned about z", 1, 0, 0, 0, {0, 0, 30}, {0, 0, 15}, {292, 212, 348, 268}},
      {"tipped about x", 1, 0, 0, 0, {20, 0, 0}, {40, 0, 0}, {300, 230, 340, 250}},
      {"turned about y", 1, 0, 0, 0, {0, 50, 0}, {0, 10, 0}, {310, 220, 330, 260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen();
    d3d_device.clear_z_buffer();
    ActInstance a = advanced(model_act);
    a.scale[0] = a.scale[1] = a.scale[2] = c.own_scale;
    a.offset[0] = c.offset_x;
    a.offset[1] = c.offset_y;
    for (int k = 0; k < 3; ++k) a.rotation[k] = c.own_turn[k];
    draw_act_model(&a, c.x, 0, 1000, c.turn[0], c.turn[1], c.turn[2], c.scale, c.scale, c.scale, 0xFFFFFFFF, 0);
    const std::array<int, 4> b = drawn_bounds();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[std::size_t(k)], c.bounds[std::size_t(k)], 2) << "edge " << k;
  }
}

// A sheet picture drawn flat on the screen turns by its own turn plus the one given about x (it
// tips, showing cos of the angle of its height) and about z; its own turn about y is not used.
TEST_F(ActDrawing, AFlatPictureTipsAndTurnsByItsOwnTurnAndTheOneGiven) {
  const struct Case {
    const char* name;
    std::uint16_t own[3];
    float rx, rz;
    int width, height;  // of what is drawn
  } cases[] = {
      {"as it stands", {0, 0, 0}, 0, 0, 34, 34},
      {"tipped by 30 of its own and 30 given", {30, 0, 0}, 30, 0, 34, 18},
      {"its own turn about y unused", {0, 60, 0}, 0, 0, 34, 34},
      {"turned by 20 of its own and 25 given", {0, 0, 20}, 0, 25, 47, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen();
    ActInstance a = advanced(sounding_quad);
    for (int k = 0; k < 3; ++k) a.rotation[k] = c.own[k];
    draw_act_3d(&a, 300, 200, 0, c.rx, 0, c.rz, 0, 0, 0, 0xFFFFFFFF, 0);
    const std::array<int, 4> b = drawn_bounds();
    EXPECT_NEAR(b[2] - b[0] + 1, c.width, 3);
    EXPECT_NEAR(b[3] - b[1] + 1, c.height, 3);
  }
}

// The first picture of the first archive (TswId 1) is drawn flat like any other.
TEST_F(ActDrawing, TheFirstPictureOfTheFirstArchiveIsDrawn) {
  ActInstance a = advanced(first_picture);
  draw_act_3d(&a, 320, 240, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  EXPECT_GT(ink(0, 0, width, height), 0);
}

// A quad of a sheet picture (a shadow on the ground) stands at its own corners in the scene,
// whatever was drawn before it (here a flat picture moved across the screen), for any picture.
TEST_F(ActDrawing, AQuadStandsAtItsCornersInTheScene) {
  renderer.look_at(0, 0, 0, 0, 0, 0, 1000, 0);
  renderer.set_no_cull(1);
  const G3dVertex quad[4] = {kit::make_vertex(-50, -50, 1000, 0, 1), kit::make_vertex(-50, 50, 1000, 0, 0),
                             kit::make_vertex(50, 50, 1000, 1, 0), kit::make_vertex(50, -50, 1000, 1, 1)};
  for (std::uint16_t act : {bar_sheets, first_picture}) {
    SCOPED_TRACE(act);
    ActInstance flat = advanced(sounding_quad), quad_anim = advanced(act);
    draw_act_3d(&flat, 500, 400, 0, 0, 0, 30, 0, 0, 0, 0xFFFFFFFF, 0);
    clear_screen();
    draw_act_quad(quad, &quad_anim, 0xFFFFFFFF, 0);
    const std::array<int, 4> b = drawn_bounds();
    EXPECT_NEAR((b[0] + b[2]) / 2, width / 2, 2);
    EXPECT_NEAR((b[1] + b[3]) / 2, height / 2, 2);
    EXPECT_GT(b[2] - b[0], 20);
    EXPECT_NEAR(b[2] - b[0], b[3] - b[1], 2) << "a square seen square on";
  }
}

// A sheet cell's rectangle runs from its first column to its last, a width one short of the
// cell's, and the quad reaches two columns further: 33 for the whole picture as one cell, 17 for
// a cell of 16. Mirrored, the rectangle's right edge lies one before its left: a column more.
TEST_F(ActDrawing, ASheetCellIsDrawnAtItsOwnWidth) {
  const struct Case {
    std::uint16_t qq, cell;
    bool mirrored;
    int width;
  } cases[] = {{0, 0, false, 33}, {1, 0, false, 17}, {1, 1, false, 17}, {1, 0, true, 18}, {1, 1, true, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "QQ " << c.qq << " cell " << c.cell << (c.mirrored ? " mirrored" : ""));
    clear_screen();
    ActInstance a = advanced(bar_sheets, c.qq);
    a.cell = c.cell;
    if (c.mirrored) a.state |= act_state_mirrored;
    draw_act_3d(&a, 300, 200, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
    const std::array<int, 4> b = drawn_bounds();
    EXPECT_EQ(b[2] - b[0] + 1, c.width);
  }
}

// A sheet 64 wide and 96 high of cells 32 x 48 holds two cells a row: the cells count along
// each row, and a rectangle runs from a cell's first column and row to its last. A sheet
// narrower than one cell, or of cells of no width, has no rectangle.
TEST(ActFrameRect, CellsCountAlongTheSheetsRows) {
  const struct Case {
    std::uint16_t sheet_width, cell_width;
    int index;
    G3dRect rect;
  } cases[] = {
      {64, 32, 0, {0, 0, 31, 47}},  {64, 32, 1, {32, 0, 63, 47}}, {64, 32, 2, {0, 48, 31, 95}},
      {64, 32, 3, {32, 48, 63, 95}}, {20, 32, 1, {0, 0, 0, 0}},    {64, 0, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sheet_width << " / " << c.cell_width << " cell " << c.index);
    ActInstance a;
    a.sheet[2] = c.sheet_width;
    a.sheet[3] = 96;
    a.sheet[4] = c.cell_width;
    a.sheet[5] = 48;
    G3dRect r{-1, -1, -1, -1};
    get_act_frame_rect(c.index, &a, &r);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
}

// A sheet's edges are 16-bit: a cell whose bottom would lie past 65535 is on no sheet and has no
// rectangle (a cell height of 65535 times a row of 65285 does not even fit one), nor has a
// negative cell; the last row a sheet can hold still has its rectangle.
TEST(ActFrameRect, CellsPastTheFarthestSheetEdgeHaveNoRectangle) {
  const struct Case {
    std::uint16_t cell_height;
    int index;
    G3dRect rect;
  } cases[] = {
      {32767, 1, {0, 32767, 0, 65533}}, {32768, 1, {0, 0, 0, 0}}, {32767, 2, {0, 0, 0, 0}},
      {65535, 65285, {0, 0, 0, 0}},     {65535, 1, {0, 0, 0, 0}},         {48, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cells " << c.cell_height << " high, cell " << c.index);
    ActInstance a;
    a.sheet[2] = 1;  // one column of cells one pixel wide
    a.sheet[3] = 0xFFFF;
    a.sheet[4] = 1;
    a.sheet[5] = c.cell_height;
    G3dRect r{-1, -1, -1, -1};
    get_act_frame_rect(c.index, &a, &r);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
}

// Kinds count their icons from kind 110; the guardians' kind 130 has badge frame 9.
TEST(KindIcons, IconsCountFromKind110) {
  const struct Case {
    std::uint16_t kind;
    int icon, badge;
  } cases[] = {{110, 0, 0}, {114, 4, 4}, {129, 19, 19}, {130, 20, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(get_kind_icon(c.kind), c.icon) << c.kind;
    EXPECT_EQ(get_kind_badge(c.kind), c.badge) << c.kind;
  }
}

TEST_F(ActDrawing, NothingToDrawDrawsNothing) {
  draw_act(0, 0, 10, 10, 0);
  draw_act(4321, 7, 10, 10, 0);
  draw_act_part(4321, 7, 10, 10, 5, 5, 0);
  ActInstance empty;
  empty.sound = sound;
  draw_act_instance(&empty, 10, 10, 0);
  draw_act_3d(&empty, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  draw_act_model(&empty, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  EXPECT_EQ(ink(0, 0, width, height), 0);
  EXPECT_TRUE(played.empty());
}

// On a display of the other pixel layout (RGB555) an animation's picture is drawn in the screen's
// colours, while a picture fetched after it for a texture is in the textures' RGB565, as the
// rasterizer reads it: each 2D draw puts the texture format back when it is done.
TEST_F(ActDrawing, OnAnRgb555DisplayPicturesKeepTheScreensAndTheTexturesColours) {
  renderer.release();
  d3d_device.release();
  display_device.release();
  platform::display_config().masks = platform::masks_rgb555;
  ASSERT_EQ(d3d_device.init(window_, &display_device, 0, DDRAW_WINDOWED, 2, width, height, 16), 1);
  ASSERT_EQ(renderer.init(&d3d_device), 1);
  renderer.set_viewport(0, 0, width, height, 10.0f, 200.0f, 10000.0f);
  platform::reset_display_config();
  clear_screen();
  // The slider's knob is white: 0x7FFF in RGB555, 0xFFDF in RGB565.
  draw_act(kit::ui_slider_act, 2, 100, 100, 0);
  EXPECT_EQ(pixel(100, 100), 0x7FFF) << "the knob in the screen's layout";
  ActInstance icon = advanced(icon_quad);
  draw_act_3d(&icon, 300, 200, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  const G3dTexture* texture = nullptr;
  for (int i = 0; i < renderer.get_texture_count(); ++i)
    if (renderer.texture_at(i)->key == g3d_sprite_texture_key(icon_tsw, 0)) texture = renderer.texture_at(i);
  ASSERT_NE(texture, nullptr);
  // The kit's menu icon is rgb(200, 60, 60).
  std::uint16_t as_texture = (200 >> 3) << 10 | (60 >> 3) << 5 | (60 >> 3);
  rgb555_to_565(&as_texture, 1);
  EXPECT_EQ(texture->surface[0], as_texture) << "the icon in the textures' layout";
  EXPECT_EQ(texture->surface[31 * texture->pitch + 31], as_texture);
}

// A picture drawn flat is grown along each axis by its own scale on that axis plus the one given,
// and moved by its offset grown by that sum: a 32 x 32 cell reaches 34 pixels at scale 1 (its
// 31 spans and the quad's two more), 65 at scale 2.
TEST_F(ActDrawing, AFlatPictureIsGrownAlongEachAxisByItsOwnScaleAndTheOneGiven) {
  const struct Case {
    const char* name;
    float own[3], given[3], offset[2];
    std::array<int, 4> bounds;  // left, top, right, bottom
  } cases[] = {
      {"as it stands", {1, 1, 1}, {0, 0, 0}, {0, 0}, {300, 200, 333, 233}},
      {"wider by its own x", {2, 1, 1}, {0, 0, 0}, {0, 0}, {300, 200, 364, 233}},
      {"taller by its own y", {1, 2, 1}, {0, 0, 0}, {0, 0}, {300, 200, 333, 264}},
      {"its own z leaves it as it stands", {1, 1, 3}, {0, 0, 0}, {0, 0}, {300, 200, 333, 233}},
      {"taller by the y given", {1, 1, 1}, {0, 1, 0}, {0, 0}, {300, 200, 333, 264}},
      {"wider by the x given", {1, 1, 1}, {1, 0, 0}, {0, 0}, {300, 200, 364, 233}},
      {"moved by its offset grown", {2, 1, 1}, {0, 1, 0}, {10, 20}, {320, 240, 384, 304}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen();
    ActInstance a = advanced(bar_sheets);
    for (int k = 0; k < 3; ++k) a.scale[k] = c.own[k];
    a.offset[0] = c.offset[0];
    a.offset[1] = c.offset[1];
    draw_act_3d(&a, 300, 200, 0, 0, 0, 0, c.given[0], c.given[1], c.given[2], 0xFFFFFFFF, 0);
    const std::array<int, 4> b = drawn_bounds();
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[std::size_t(k)], c.bounds[std::size_t(k)], 1) << "edge " << k;
  }
}

// A flat picture tipped about x leans back with upright sides, whatever its height: it turns
// about x and z only, so no row of it moves sideways. The first archive's picture, 64 x 96,
// tipped by 60, shows its rows from its left edge at the same column.
TEST_F(ActDrawing, ATippedFlatPictureKeepsUprightSides) {
  for (float tip : {60.0f, 300.0f}) {
    SCOPED_TRACE(tip);
    clear_screen();
    ActInstance a = advanced(first_picture);
    draw_act_3d(&a, 300, 200, 0, tip, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
    const std::array<int, 4> b = drawn_bounds();
    ASSERT_GT(b[3] - b[1], 30) << "drawn";
    const std::vector<std::uint16_t> p = pixels();
    for (int y = b[1]; y <= b[3]; ++y) {
      int left = width, right = -1;
      for (int x = 0; x < width; ++x)
        if (p[std::size_t(y) * width + std::size_t(x)] != 0) left = std::min(left, x), right = std::max(right, x);
      EXPECT_EQ(left, b[0]) << "row " << y;
      EXPECT_EQ(right, b[2]) << "row " << y;
    }
  }
}

// An act drawn in a fill mode gets no colour from these drawers: it leaves the screen as it was,
// for every drawer and either way round.
TEST_F(ActDrawing, AFillModeWithoutAColourDrawsNothing) {
  const struct { const char* drawer; void (*draw)(BlitFlags); } drawers[] = {
      {"draw_act", [](BlitFlags f) { draw_act(kit::ui_slider_act, 2, 100, 100, f); }},
      {"draw_act_part", [](BlitFlags f) { draw_act_part(kit::ui_slider_act, 2, 100, 100, 8, 8, f); }},
  };
  for (const auto& d : drawers)
    for (const BlitFlags fill : {blit_mode(9), blit_mode(9) | BLIT_MIRROR_X}) {
      SCOPED_TRACE(d.drawer);
      clear_screen();
      d.draw(fill);
      EXPECT_EQ(ink(0, 0, width, height), 0) << fill;
    }
}

}  // namespace
