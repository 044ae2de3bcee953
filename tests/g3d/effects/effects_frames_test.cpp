// Effects drawn through the rasterizer and compared with reference frames: a sparkle burst
// beside a streak fountain, and fading afterimages beside a tapered ribbon.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "g3d/act_draw.h"
#include "g3d/effects/act_quad_draw.h"
#include "g3d/effects/afterimages.h"
#include "g3d/effects/drift_emitter.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_random.h"
#include "g3d/effects/gravity_emitter.h"
#include "g3d/effects/ribbon_trail.h"
#include "g3d/effects/scripted_effects.h"
#include "gfx2d/memoryer.h"
#include "gfx2d/sprite_blitter.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/rle_writer.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/draw_fixture.h"
#include "tests/g3d/model_folder.h"

namespace {

class EffectFrames : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(kit::write_sample_archives(dir_.path()));
    Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
    ASSERT_EQ(Init_Memoryer(), 1);
    ASSERT_TRUE(acts_.open(kit::sample_effect_act_blocks()));
    effect_srand(1);
    clear_frame();
    look_at({0, 100, 0, 0}, {20, 0, 0, 0}, 900);
  }
  void TearDown() override {
    Close_Memoryer();
    DrawTest::TearDown();
  }
  // The brightness of eight frames of a fading-out flash (effect 5001): one picture whose
  // animation adds `own_flags` to its draw, under the effect's `render_flags`.
  std::vector<int> fade_out_brightness(const std::string& own_flags, std::uint32_t render_flags) {
    constexpr std::uint16_t flash = 5001;
    Close_3dAct();
    auto blocks = kit::sample_effect_act_blocks();
    blocks[flash] =
        kit::act_block({kit::act_script("RF 3002; TP 1; SI 0 0 32 32 32 32; SP 0; " + own_flags + "PA 0; ED; O2")});
    if (!acts_.open(blocks)) return {};
    clear_special_effect_list(1);
    SpecialEffect e;
    e.instance.act = flash;
    e.motion = special_motion_fade_out;
    e.render_flags = render_flags;
    e.target = {0, 100, 0, 0};
    add_special_effect(&e, special_add_back);
    std::vector<int> brightness;
    for (int f = 0; f < 8; ++f) {
      clear_frame();
      play_special_effect_back();
      int sum = 0;
      for (std::uint16_t p : pixels()) sum += int(red_of(p) + green_of(p) + blue_of(p));
      brightness.push_back(sum);
    }
    clear_special_effect_list(1);
    return brightness;
  }
  test_support::ActFolder acts_;
};

std::unique_ptr<EffectDatEmitter> started(const EffectDef& d, float x, float y, float z) {
  std::unique_ptr<EffectDatEmitter> e(build_effect_emitter(&d, x, y, z));
  e->start();
  return e;
}

TEST_F(EffectFrames, ABurstAndAStreakFountain) {
  auto burst = started(kit::sparkle_burst_def(kit::sample_sparkle_act), -200, 120, 0);
  auto fountain = started(kit::streak_fountain_def(), 200, 0, 0);
  for (int f = 0; f < 30; ++f) {
    burst->update(28);
    fountain->update(28);
  }
  EXPECT_EQ(burst->draw(), 1);
  EXPECT_EQ(fountain->draw(), 1);
  EXPECT_GT(drawn_pixels(), 500);
  expect_reference("effects_burst_fountain");
}

TEST_F(EffectFrames, AfterimagesAndATaperedRibbon) {
  ActInstance sparkle{};
  sparkle.act = kit::sample_sparkle_act;
  ASSERT_EQ(Take_3dActData(&sparkle), 1);
  sparkle.draw_flags = G3D_IMAGE_IN_SCENE;  // the copies add alpha blending
  AfterimageList list;
  for (int k = 0; k < 6; ++k) {
    Afterimage a;
    a.instance = sparkle;
    a.x = -330.0f + 50.0f * float(k);
    a.y = 100;
    a.alpha = std::int16_t(60 + 30 * k);
    a.red = 255;
    a.green = 200;
    a.blue = 120;
    a.alpha_step = 10;
    list.add(&a);
  }
  EXPECT_EQ(list.draw(), 0);

  RibbonTrail trail;
  for (int k = 0; k < 12; ++k) {
    const float t = float(k) * 0.2f;
    trail.add_segment(1, 120, 180, 255, 255, 16);
    trail.set_points({150 + 100 * std::cos(t), 60, 100 * std::sin(t), 0},
                     {150 + 220 * std::cos(t), 140, 220 * std::sin(t), 0});
  }
  trail.draw(trail_taper);
  EXPECT_GT(drawn_pixels(), 500);
  expect_reference("effects_afterimages_ribbon");
}

// Each quad is added in white at the alpha its older segment had before this draw aged it: on
// black, a channel of 8 bits becomes that alpha, so red (5 bits) is alpha / 8, green alpha / 4.
TEST_F(EffectFrames, ARibbonQuadShinesWithItsOlderSegmentsLifeBeforeTheFade) {
  RibbonTrail trail;
  const std::uint8_t lives[3] = {60, 150, 250};  // oldest first, at x = 200, 0, -200
  for (int k = 0; k < 3; ++k) {
    trail.add_segment(1, 255, 255, 255, lives[k], 50);
    const float x = 200.0f - 200.0f * float(k);
    trail.set_points({x, 40, 0, 0}, {x, 160, 0, 0});
  }
  trail.draw(0);
  const std::uint16_t middle = pixel(width / 2 - 100, height / 2);  // between the newest two: 150
  const std::uint16_t oldest = pixel(width / 2 + 100, height / 2);  // between the oldest two: 60
  EXPECT_EQ(red_of(middle), 150u / 8);
  EXPECT_EQ(green_of(middle), 150u / 4);
  EXPECT_EQ(red_of(oldest), 60u / 8);
  EXPECT_EQ(green_of(oldest), 60u / 4);
}

// A spinning particle's angle runs down from 0 as it turns: just past 0 it is drawn turned by
// 359 degrees, as the next turn's last degree, not thrown 16 degrees ahead.
TEST_F(EffectFrames, ASpinningQuadTurnsOnThroughNoughtWithoutAJump) {
  EffectDef d = kit::sparkle_burst_def(kit::sample_sparkle_act);
  d.count = 1;
  d.spin = 1;
  d.box_width = d.box_depth = d.box_height = 0;
  d.speed_min = d.speed_range = 0;
  d.size_start_min = 4;
  d.size_end_min = 4;
  auto e = started(d, 0, 100, 0);
  Particle& p = e->particles()[0];
  auto drawn_at = [&](float spin) {
    clear_frame();
    p.spin2 = spin;
    EXPECT_EQ(e->draw(), 1);
    return pixels();
  };
  const std::vector<std::uint16_t> last_degree = drawn_at(359.0f);
  EXPECT_GT(drawn_pixels(), 500);
  EXPECT_NE(drawn_at(15.0f), last_degree) << "the quad shows its turn";
  EXPECT_EQ(drawn_at(-1.5f), last_degree);
}

// The sword's animation names a model the model folder lacks: its spinning particles are
// left out of the draw and the emitter goes on.
TEST_F(EffectFrames, ModelParticlesWhoseModelCannotBeHadDrawNothing) {
  test_support::ModelFolder models;
  models.write_indexes();
  EffectDef d = kit::sparkle_burst_def(kit::sample_sword_act);
  d.spin = 1;
  auto e = started(d, 0, 100, 0);
  EXPECT_EQ(e->draw(), 1);
  EXPECT_EQ(drawn_pixels(), 0);
}

// A particle whose picture is not in the archives is passed over: the particles after it are
// still drawn.
TEST_F(EffectFrames, AQuadWhosePictureCannotBeHadIsPassedOver) {
  constexpr std::uint16_t unpictured = 5002;  // its picture, 3099, is in no archive
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[unpictured] =
      kit::act_block({kit::act_script("RF 3099; TP 1; SI 0 0 32 32 32 32; SP 0; FX 0x2000001; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  ASSERT_EQ(Memoryer_GetPic(3099, 0), nullptr);
  DriftEmitter e(2, 0, 100, 0, 0, 0, 0, -1e6f, kit::sample_sparkle_act, 0);
  e.start();
  for (int i = 0; i < 2; ++i) e.respawn(i);
  e.particles()[0].anim.act = unpictured;
  EXPECT_EQ(e.draw(), 1);
  EXPECT_EQ(e.particles()[0].anim.loaded_act, unpictured);
  EXPECT_GT(drawn_pixels(), 100) << "the second particle";
}

// An effect that fades out after its animation fades by 10 of its 250 each frame: the quad
// dims step by step, from nearly as bright as the first faded frame.
TEST_F(EffectFrames, AFadingEffectDimsStepByStepAfterItsAnimation) {
  const std::vector<int> brightness = fade_out_brightness("FX 2; ", 0);  // blended by its alpha
  ASSERT_EQ(brightness.size(), 8u);
  // The animation ends on its second frame; the fade runs from the third.
  ASSERT_GT(brightness[2], 0);
  for (int f = 3; f < 8; ++f) {
    EXPECT_LT(brightness[f], brightness[f - 1]) << f;
    EXPECT_GT(brightness[f], brightness[f - 1] * 8 / 10) << f;
  }
  // Steps of 10 from 250: five of them leave 200 of 250, four fifths of the first fade step.
  EXPECT_NEAR(double(brightness[7]) / brightness[2], 0.8, 0.05);
}

// The effect's own render flags join its animation's draw flags: a picture whose animation does
// not blend it fades out all the same when the effect asks for the blend, and stays whole when
// neither does. The fade takes the alpha from 250 down by 10 a frame, whatever the picture's own
// colour.
TEST_F(EffectFrames, AnEffectsRenderFlagsJoinItsAnimationsInTheFade) {
  constexpr std::uint32_t blend_by_alpha = 2;
  const struct {
    const char* what;
    const char* own_flags;
    std::uint32_t render_flags;
    double dimmed;  // the brightness five fade steps in, against the first faded frame
  } cases[] = {{"blended by the animation", "FX 2; ", 0, 0.8},
               {"blended by the effect", "", blend_by_alpha, 0.8},
               {"blended by neither", "", 0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> brightness = fade_out_brightness(c.own_flags, c.render_flags);
    ASSERT_EQ(brightness.size(), 8u);
    ASSERT_GT(brightness[2], 0);
    EXPECT_NEAR(double(brightness[7]) / brightness[2], c.dimmed, 0.05);
  }
}

// A model blended by its alpha fading along its path is drawn at 255 less 255 / frames for
// each step it has taken: on a path of 300 frames its first step shows it whole; on a path of
// four at 192, 128 and 64 of 255, and the arrival frame as the last step. A path begun past its
// end takes that alpha as a byte: six steps along a path of four, 255 - 382 is 129 of 255.
TEST_F(EffectFrames, AModelFadesByItsStepsAlongItsPath) {
  constexpr std::uint16_t blended_sword = 5001;
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[blended_sword] = kit::act_block({kit::act_script("RF 3003; TP 0; FX 2; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  use_test_textures();
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_sword_model, kit::ply_file(kit::sword_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  auto brightness_along = [&](std::int16_t frames, int drawn, std::uint16_t from_step = 0) {
    clear_special_effect_list(1);
    SpecialEffect e;
    e.step = from_step;
    e.instance.act = blended_sword;
    e.motion = special_motion_path | special_motion_path_fade;
    e.position = e.target = {0, 60, 0, 0};
    e.duration = frames;
    add_special_effect(&e, special_add_back);
    std::vector<float> brightness;
    for (int step = 0; step < drawn; ++step) {
      clear_frame();
      play_special_effect_back();
      int sum = 0;
      for (std::uint16_t p : pixels()) sum += int(red_of(p) + green_of(p) + blue_of(p));
      brightness.push_back(float(sum));
    }
    clear_special_effect_list(1);
    return brightness;
  };
  const float whole = brightness_along(300, 1)[0];
  ASSERT_GT(whole, 1000.0f);
  const std::vector<float> four = brightness_along(4, 4);
  const float alpha[4] = {192, 128, 64, 64};
  for (int step = 0; step < 4; ++step) EXPECT_NEAR(four[step] / whole, alpha[step] / 255.0f, 0.05f) << step;
  EXPECT_NEAR(brightness_along(4, 1, 6)[0] / whole, 129 / 255.0f, 0.05f) << "begun past its end";
}

// A raindrop is drawn as a streak from where it is up to where it was: faint at its falling
// head, bright at its tail above.
TEST_F(EffectFrames, ARainStreakIsFaintAtItsFallingHead) {
  GravityEmitter rain(1, 0, 300, 0, 0, 1, 1, -1e6f, 0, 0);
  rain.set_wind(0, 0, 3);
  rain.start();
  rain.respawn(0);
  Particle& drop = rain.particles()[0];
  drop.vel.y = -2000;
  drop.gravity = drop.gravity_rate = 0;
  rain.update(100);  // 200 units down
  ASSERT_EQ(rain.draw(), 1);
  int top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixel(x, y) != 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GT(bottom - top, 20) << "a streak, not a dot";
  auto brightest_red = [&](int y) {
    std::uint32_t red = 0;
    for (int x = 0; x < width; ++x) red = std::max(red, red_of(pixel(x, y)));
    return red;
  };
  // White at alpha 0x96 above, 0x32 at the head: red (5 bits) about 18 and 6.
  EXPECT_GE(brightest_red(top), 15u);
  EXPECT_LE(brightest_red(bottom), 8u);
}

// A particle whose act asks for grey from its alpha is drawn grey at that alpha, whatever its
// own colour: at 128 every channel at about half.
TEST_F(EffectFrames, AGreyFromAlphaParticleIsGreyAtItsAlpha) {
  constexpr std::uint16_t grey_quad = 5001;
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[grey_quad] = kit::act_block({kit::act_script("RF 3002; TP 1; SI 0 0 32 32 32 32; SP 0; FX 0x2000005; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  EffectDef d = test_support::plain_def(1, 0);
  d.act = grey_quad;
  d.alpha_start_min = d.alpha_end = 128;
  for (int i = 0; i < 4; ++i) d.start_colour[i] = d.end_colour[i] = 0;
  auto e = started(d, 20, 0, 0);
  e->update(1);
  ASSERT_EQ(e->draw(), 1);
  std::uint32_t red = 0, green = 0, blue = 0;
  for (std::uint16_t p : pixels()) red += red_of(p), green += green_of(p), blue += blue_of(p);
  ASSERT_GT(red, 0u);
  EXPECT_NEAR(double(green), 2.0 * double(red), 0.2 * double(red)) << "six bits of green";
  EXPECT_NEAR(double(blue), double(red), 0.1 * double(red));
}

// The pixels drawn: how far they reach left, up, right and down.
std::array<int, 4> reach(const std::vector<std::uint16_t>& frame, int w, int h) {
  std::array<int, 4> b{w, h, -1, -1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (frame[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0)
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
  return b;
}

// A still sword particle stands on its point and grows with its size for the draw only: a size of 1
// draws the blade twice as long, from the same point, and the next draw of size 0 is as before.
TEST_F(EffectFrames, AModelParticleGrowsWithItsSizeForTheDrawOnly) {
  use_test_textures();
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_sword_model, kit::ply_file(kit::sword_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  EffectDef d = kit::sparkle_burst_def(kit::sample_sword_act);
  d.qq = 1;  // the sword held still
  d.count = 1;
  d.box_width = d.box_depth = d.box_height = 0;
  d.speed_min = d.speed_range = 0;
  auto e = started(d, 0, 100, 0);
  Particle& p = e->particles()[0];
  auto drawn_with = [&](float size) {
    clear_frame();
    p.size = size;
    EXPECT_EQ(e->draw(), 1);
    return reach(pixels(), width, height);
  };
  const std::array<int, 4> plain = drawn_with(0);
  const std::array<int, 4> grown = drawn_with(1);
  ASSERT_GT(plain[3] - plain[1], 40) << "the blade is drawn";
  const float ratio = float(grown[3] - grown[1]) / float(plain[3] - plain[1]);
  EXPECT_NEAR(ratio, 2.0f, 0.15f);
  EXPECT_NEAR(grown[3], plain[3], 8) << "standing on the same point (the hilt's corners reach a little below)";
  EXPECT_EQ(drawn_with(0), plain) << "the size was the draw's own";
}

// A fighter's afterimage of a model stands at its point in its colour, at its alpha: the copy
// at 240 of 255 on the left outshines the one at 60 on the right, and the one tinted red has
// no green.
TEST_F(EffectFrames, ModelAfterimagesStandAtTheirPointsInTheirColourAndAlpha) {
  use_test_textures();
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_sword_model, kit::ply_file(kit::sword_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  ActInstance sword{};
  sword.act = kit::sample_sword_act;
  sword.qq = 1;
  ASSERT_EQ(Take_3dActData(&sword), 1);
  ASSERT_EQ(sword.kind, 0);
  AfterimageList list;
  const struct Copy {
    float x;
    std::int16_t alpha;
    std::uint16_t green;
  } copies[] = {{-200, 240, 255}, {200, 60, 255}, {0, 240, 0}};
  for (const Copy& c : copies) {
    Afterimage a;
    a.instance = sword;
    a.x = c.x;
    a.y = 60;
    a.alpha = c.alpha;
    a.red = 255;
    a.green = c.green;
    a.blue = 255;
    list.add(&a);
  }
  list.draw();
  std::uint32_t left = 0, right = 0, middle_green = 0, middle_red = 0;
  const std::vector<std::uint16_t> frame = pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint16_t p = frame[std::size_t(y) * width + std::size_t(x)];
      if (x < width / 2 - 100) left += green_of(p);
      if (x > width / 2 + 100) right += green_of(p);
      if (std::abs(x - width / 2) < 60) {
        middle_green += green_of(p);
        middle_red += red_of(p);
      }
    }
  EXPECT_GT(right, 0u);
  EXPECT_GT(left, right * 2);
  EXPECT_GT(middle_red, 100u);
  EXPECT_EQ(middle_green, 0u);
}

// A particle whose animation asks for it is drawn in the grey of its alpha, whatever its colour:
// a red particle drawn so shows green and blue as much as red.
TEST_F(EffectFrames, AParticleMarkedGreyIsDrawnInTheGreyOfItsAlpha) {
  constexpr std::uint16_t grey_sparkle = 5001;
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[grey_sparkle] = kit::act_block({kit::act_script("RF 3002; TP 1; SI 0 0 32 32 32 32; SP 0; FX 0x2000005; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  for (std::uint16_t act : {kit::sample_sparkle_act, grey_sparkle}) {
    SCOPED_TRACE(act);
    EffectDef d = kit::sparkle_burst_def(act);
    d.count = 1;
    d.box_width = d.box_depth = d.box_height = 0;
    d.speed_min = d.speed_range = 0;
    d.size_start_min = 4;
    d.size_end_min = 4;
    for (int c = 1; c < 3; ++c) d.start_colour[c] = d.end_colour[c] = 0;  // red
    auto e = started(d, 0, 100, 0);
    clear_frame();
    ASSERT_EQ(e->draw(), 1);
    std::uint32_t red = 0, green = 0;
    for (std::uint16_t px : pixels()) {
      red += red_of(px);
      green += green_of(px) / 2;  // six bits of green, five of red
    }
    ASSERT_GT(red, 100u);
    if (act == grey_sparkle) {
      EXPECT_GT(green, red * 8 / 10);
    } else {
      EXPECT_LT(green, red / 10);
    }
  }
}

// A quad particle shows the cell of its sheet that its animation names: of a sheet of a red
// cell beside a blue one, cell 1 is drawn blue.
TEST_F(EffectFrames, AQuadParticleShowsItsOwnCellOfTheSheet) {
  constexpr std::uint16_t two_cells = 5001, two_cells_picture = 3005;
  std::vector<int> grid(64 * 32);
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = i % 64 < 32 ? 0x7C00 : 0x001F;  // RGB555
  kit::TswFrame frame;
  frame.picture = fixtures::rle_picture(grid, 64, 32, 16);
  frame.width = 64;
  frame.height = 32;
  kit::TswPicture sheet;
  sheet.frames = {frame};
  Close_Memoryer();
  kit::write_tsw_archives((dir_.path() / "ACT").string(), {{two_cells_picture, sheet}});
  ASSERT_EQ(Init_Memoryer(), 1);
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[two_cells] = kit::act_block({kit::act_script("RF 3005; TP 1; SI 0 0 64 32 32 32; SP 1; FX 0x2000001; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  EffectDef d = kit::sparkle_burst_def(two_cells);
  d.count = 1;
  d.box_width = d.box_depth = d.box_height = 0;
  d.speed_min = d.speed_range = 0;
  d.size_start_min = 4;
  d.size_end_min = 4;
  auto e = started(d, 0, 100, 0);
  ASSERT_EQ(e->draw(), 1);
  std::uint32_t red = 0, blue = 0;
  for (std::uint16_t p : pixels()) {
    red += red_of(p);
    blue += blue_of(p);
  }
  EXPECT_GT(blue, 200u);
  EXPECT_LT(red, blue / 10);
}

// A sprite effect is drawn flat on the screen at its point, by the front pass only: the pass
// behind the scene leaves it out.
TEST_F(EffectFrames, ASpriteEffectIsDrawnOnTheScreenByTheFrontPassOnly) {
  constexpr std::uint16_t sprite = 5001;
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[sprite] = kit::act_block({kit::act_script("RF 3002; TP 2; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  for (int layer : {0, 1}) {
    SCOPED_TRACE(layer);
    clear_special_effect_list(1);
    clear_frame();
    SpecialEffect e;
    e.instance.act = sprite;
    e.layer = layer;
    e.target = {100, 80, 0, 0};
    add_special_effect(&e, special_add_back);
    if (layer == 0) {
      play_special_effect_back();
      EXPECT_EQ(drawn_pixels(), 0);
      continue;
    }
    play_special_effect_front();
    const std::array<int, 4> b = reach(pixels(), width, height);
    EXPECT_GT(drawn_pixels(), 200);
    EXPECT_NEAR(b[0], 100, 2);
    EXPECT_NEAR(b[1], 80, 2);
    EXPECT_LE(b[2], 131);
    EXPECT_LE(b[3], 111);
  }
  clear_special_effect_list(1);
}

TEST_F(EffectFrames, ATrailOfOneSegmentDrawsNothing) {
  RibbonTrail trail;
  trail.add_segment(1, 255, 255, 255, 255, 16);
  trail.set_points({0, 0, 0, 0}, {0, 200, 0, 0});
  trail.draw(0);
  EXPECT_EQ(drawn_pixels(), 0);
  trail.add_segment(1, 255, 255, 255, 255, 16);
  trail.set_points({100, 0, 0, 0}, {100, 200, 0, 0});
  trail.draw(0);
  EXPECT_GT(drawn_pixels(), 0);
}

// A falling particle with an animation shows the animation's quad at its point instead of a
// streak; an animation of another kind (a model) shows nothing.
TEST_F(EffectFrames, AFallingParticleWithAQuadAnimationShowsItsPicture) {
  const struct Case {
    const char* name;
    std::uint16_t act;
    bool drawn;
  } cases[] = {{"a quad", kit::sample_sparkle_act, true}, {"a model", kit::sample_sword_act, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_frame();
    GravityEmitter e(1, 0, 100, 0, 0, 1, 1, -1e6f, c.act, 0);
    e.start();
    e.respawn(0);
    e.update(28);
    ASSERT_EQ(e.draw(), 1);
    EXPECT_EQ(drawn_pixels() > 0, c.drawn);
    if (!c.drawn) continue;
    // The quad is drawn in the falling streak's colour 0x96FFFFFF with the picture's own flags.
    const std::vector<std::uint16_t> shown = pixels();
    const Particle& p = e.particles()[0];
    clear_frame();
    ActInstance anim = p.anim;
    draw_act_quad_at(&anim, p.pos.x, p.pos.y, p.pos.z, 0x96FFFFFF, anim.draw_flags);
    EXPECT_TRUE(pixels() == shown);
  }
}

// A sprite afterimage is blitted on the screen at its alpha as the blend level, and leaves no
// level behind it: a level blend drawn next that sets none draws nothing.
TEST_F(EffectFrames, ASpriteAfterimageLeavesNoBlendLevelBehind) {
  constexpr std::uint16_t sprite = 5001;
  Close_3dAct();
  auto blocks = kit::sample_effect_act_blocks();
  blocks[sprite] = kit::act_block({kit::act_script("RF 3002; TP 2; PA 0; ED; OV")});
  ASSERT_TRUE(acts_.open(blocks));
  ActInstance a{};
  a.act = sprite;
  ASSERT_EQ(Take_3dActData(&a), 1);
  ASSERT_EQ(a.kind, 2);
  AfterimageList list;
  Afterimage copy;
  copy.instance = a;
  copy.x = 100;
  copy.y = 100;
  copy.alpha = 200;
  copy.red = copy.green = copy.blue = 255;
  list.add(&copy);
  list.draw();
  EXPECT_GT(drawn_pixels(), 0) << "the copy";
  clear_frame();
  blit_act_picture(&a, 300, 200, blit_mode(5));
  EXPECT_EQ(drawn_pixels(), 0);
}

// A streak runs from its start colour at the head to its end colour at the tail, channel by
// channel: red heads with blue tails show red and blue and no green.
TEST_F(EffectFrames, AStreakRunsFromItsStartColourToItsEndColour) {
  EffectDef d = kit::streak_fountain_def();
  const float red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
  for (int c = 0; c < 3; ++c) d.start_colour[c] = red[c], d.end_colour[c] = blue[c];
  auto fountain = started(d, 0, 0, 0);
  for (int f = 0; f < 30; ++f) fountain->update(28);
  ASSERT_EQ(fountain->draw(), 1);
  std::uint32_t r = 0, g = 0, b = 0;
  for (std::uint16_t p : pixels()) r += red_of(p), g += green_of(p), b += blue_of(p);
  EXPECT_GT(r, 100u);
  EXPECT_GT(b, 100u);
  EXPECT_EQ(g, 0u);
}

}  // namespace
