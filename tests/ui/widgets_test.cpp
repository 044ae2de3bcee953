// Tweens, sliders, fades, frame pieces, the selection pulse, the text field and paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/text_colours.h"
#include "data/map_role.h"
#include "field/map_file.h"
#include "g3d/act_draw.h"
#include "g3d/renderer.h"
#include "platform/display_seams.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/placed_pictures.h"
#include "gfx2d/game_fonts.h"
#include "ui/cursor.h"
#include "ui/paragraph.h"
#include "ui/screen_extras.h"
#include "ui/screen_fade.h"
#include "ui/slider.h"
#include "ui/talk_msg.h"
#include "ui/tween.h"
#include "ui/ui_numbers.h"
#include "ui/window_frame.h"

namespace {

std::vector<int> xs_of(Tween& t, int updates) {
  std::vector<int> xs;
  for (int i = 0; i < updates; ++i) {
    t.update();
    xs.push_back(t.get_x());
  }
  return xs;
}

TEST(Tween, ModesStepAsSpecified) {
  struct Case {
    const char* name;
    int mode, speed, delay, distance;
    std::vector<int> xs;
    int done_after;
  } cases[] = {
      {"constant: two steps then a snap", 2, 10, 0, 25, {10, 20, 25}, 3},
      {"proportional: a quarter first", 3, 4, 0, 100, {25, 43, 57}, 0},
      {"delay waits three updates", 2, 10, 3, 25, {0, 0, 0, 10}, 0},
      {"snap ignores the delay", 1, 10, 3, 25, {25}, 1},
      {"no distance arrives", 2, 10, 0, 0, {0}, 1},
      {"no speed snaps", 3, 0, 0, 40, {40}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tween t;
    t.set_mode(c.mode);
    t.set_speed(c.speed);
    t.set_delay(c.delay);
    t.set_move(0, 0, c.distance, 0);
    EXPECT_EQ(xs_of(t, int(c.xs.size())), c.xs);
    if (c.done_after) {
      EXPECT_EQ(t.is_done(), 1);
    }
  }
}

// Down the screen the steps are those along it: a constant tween 10 a step, a proportional one a
// quarter of the way first.
TEST(Tween, AMoveDownTheScreenStepsAsOneAlongIt) {
  const struct {
    int mode, speed, distance;
    std::vector<int> ys;
  } cases[] = {{2, 10, 25, {10, 20, 25}}, {3, 4, 100, {25, 43, 57}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Tween t;
    t.set_mode(c.mode);
    t.set_speed(c.speed);
    t.set_move(7, 0, 7, c.distance);
    std::vector<int> ys;
    for (std::size_t i = 0; i < c.ys.size(); ++i) {
      t.update();
      ys.push_back(t.get_y());
      EXPECT_EQ(t.get_x(), 7);
    }
    EXPECT_EQ(ys, c.ys);
  }
}

TEST(Tween, AFinishedProportionalTweenSnapsOnLaterTargets) {
  Tween t;
  t.set_mode(3);
  t.set_speed(4);
  t.set_move(0, 0, 100, 0);
  for (int i = 0; i < 200 && !t.is_done(); ++i) t.update();
  ASSERT_EQ(t.is_done(), 1);
  EXPECT_EQ(t.get_x(), 100);
  t.set_target(300, 50);
  t.update();
  EXPECT_EQ(t.get_x(), 300);
  EXPECT_EQ(t.get_y(), 50);
}

TEST(Tween, ProportionalCrawlsOnePixelUnderItsSpeed) {
  Tween t;
  t.set_mode(3);
  t.set_speed(4);
  t.set_move(0, 0, 3, 0);
  EXPECT_EQ(xs_of(t, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.is_done(), 1);
}

TEST(Slider, ValuesAndDragging) {
  Slider s;
  // Without pictures the bar keeps the box it was given.
  s.set_bar(0, 0, 100, 50, 200, 20);
  s.set_knob(0, 0, 20, 20);
  s.set_range(0, 100, 50, 0);
  EXPECT_EQ(s.knob_x(), 100) << "two pixels per unit";
  EXPECT_EQ(s.step(), 1);
  s.increase(70);
  EXPECT_EQ(s.get_value(), 100);
  EXPECT_EQ(s.knob_x(), 200) << "the knob follows";
  s.decrease(150);
  EXPECT_EQ(s.get_value(), 0);
  EXPECT_EQ(s.knob_x(), 0);
  s.add(50);
  EXPECT_EQ(s.mouse(100 + 100, 60), 1) << "grabs the knob";
  EXPECT_EQ(s.dragging(), 1);
  EXPECT_EQ(s.mouse(209, 60), 1);
  EXPECT_EQ(s.get_value(), 54) << "nine pixels right add four";
  EXPECT_EQ(s.mouse(400, 60), 0) << "outside the bar";
  s.release();
  EXPECT_EQ(s.mouse(110, 60), 1);
  EXPECT_EQ(s.get_value(), 52) << "a click left of the knob takes two";
  EXPECT_EQ(s.mouse(100 + 104 + 10, 60), 1) << "on the knob's right edge, 10 right of its middle";
  EXPECT_EQ(s.dragging(), 0) << "which is outside it: the click does not grab the knob";
}

TEST(Slider, ARangeWithoutWidthKeepsTheKnobAtTheStart) {
  Slider s;
  s.set_bar(0, 0, 0, 0, 200, 20);
  s.set_range(5, 5, 5, 1);
  EXPECT_EQ(s.knob_x(), 0);
}

std::vector<int> fade_alphas(int frames) {
  std::vector<int> a;
  for (int i = 0; i < frames; ++i) {
    draw_fade();
    a.push_back(screen_fade.alpha);
  }
  return a;
}

TEST(ScreenFade, FadesReachTheirTargetsAndStop) {
  start_fade(0, 255, 0, 0, 0, 10);
  std::vector<int> a = fade_alphas(26);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[24], 250);
  EXPECT_EQ(a[25], 255);
  EXPECT_EQ(is_fade_done(), 1);
  draw_fade();
  EXPECT_EQ(screen_fade.step, 10) << "a fade to a non-zero alpha stays drawn";

  start_fade(255, 0, 0, 0, 0, 10);
  fade_alphas(26);
  EXPECT_EQ(screen_fade.alpha, 0);
  EXPECT_EQ(is_fade_done(), 1);
  EXPECT_EQ(screen_fade.step, 0);

  start_fade(0, 255, 0, 0, 0, 0);
  fade_alphas(5);
  EXPECT_EQ(is_fade_done(), 0) << "a step of 0 never runs";
}

TEST(ScreenFade, OutOfRangeValuesAndNegativeStepsAreMadeSafe) {
  start_fade(-40, 900, 300, -1, 128, -50);
  EXPECT_EQ(screen_fade.alpha, 0);
  EXPECT_EQ(screen_fade.target_alpha, 255);
  EXPECT_EQ(screen_fade.red, 255);
  EXPECT_EQ(screen_fade.green, 0);
  EXPECT_EQ(screen_fade.blue, 128);
  fade_alphas(6);
  EXPECT_EQ(is_fade_done(), 1) << "a negative step runs at its magnitude";
}

// The fade covers the whole screen in its colour at its alpha, blended over what was drawn; the
// dim does the same in black.
TEST(ScreenFade, TheFadeAndTheDimCoverTheWholeScreenBlended) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t white = 0xFFFF, red = 0xF800;
  screen.clear(white);
  start_fade(0, 255, 255, 0, 0, 255);
  draw_fade();
  EXPECT_EQ(screen.count_other_than(red, 0, 0, 640, 480), 0) << "a fade at full alpha";
  screen_fade = ScreenFade{};
  screen.clear(white);
  screen_dim = ScreenDim{};
  screen_dim.target_alpha = 128;
  screen_dim.step = 255;
  draw_screen_dim();
  const std::uint16_t dimmed = screen.pixel(0, 0);
  EXPECT_NE(dimmed, white);
  EXPECT_NE(dimmed, 0) << "half dark, not black";
  EXPECT_EQ(screen.count_other_than(dimmed, 0, 0, 640, 480), 0) << "every pixel alike";
  screen_dim = ScreenDim{};
}

TEST(ScreenFade, TheSceneLightFollowsTheFadeColourAndTintsTheWorld) {
  start_fade(0, 0, 255, 0, 0, 1);
  scene_light = SceneLight{};
  scene_light.red = scene_light.green = scene_light.blue = 0;
  scene_light.alpha = 0;  // a light that was out comes on at full
  scene_light.step = 100;
  map_record.tint = map_tint_none;
  fade_scene_light();
  EXPECT_EQ(scene_light.red, 100);
  EXPECT_EQ(map_record.tint, 0xFF640000u) << "the tint follows the light on its way";
  fade_scene_light();
  fade_scene_light();
  EXPECT_EQ(scene_light.red, 255);
  EXPECT_EQ(scene_light.step, 0) << "a target with a channel of 255 stops it";
  EXPECT_EQ(map_record.tint, 0xFFFF0000u);
  start_fade(0, 0, 10, 10, 10, 1);
  scene_light.step = 500;
  fade_scene_light();
  EXPECT_EQ(scene_light.red, 10);
  EXPECT_NE(scene_light.step, 0) << "a darker target keeps it following";
  EXPECT_EQ(map_record.tint, 0xFF0A0A0Au);
  scene_light.step = 0;
  map_record.tint = map_tint_none;
  fade_scene_light();
  EXPECT_EQ(map_record.tint, map_tint_none) << "a light that does not move leaves the tint";
}

// The scene light moves its step's length straight toward the fade's colour: from black toward
// (0, 30, 40) a step of 25 goes three fifths of it in green and four fifths in blue; from grey 10
// toward (10, 40, 50) the same.
TEST(ScreenFade, TheSceneLightStepsStraightTowardTheFadeColour) {
  const struct {
    int from;  // grey level the light starts at
    int r, g, b, step;
    int red, green, blue;
  } cases[] = {{0, 0, 30, 40, 25, 0, 15, 20},
               {0, 0, 200, 0, 50, 0, 50, 0},
               {0, 40, 0, 30, 25, 20, 0, 15},
               {10, 10, 40, 50, 25, 10, 25, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.r << "," << c.g << "," << c.b);
    start_fade(0, 0, c.r, c.g, c.b, 1);
    scene_light = SceneLight{};
    scene_light.red = scene_light.green = scene_light.blue = std::uint8_t(c.from);
    scene_light.step = c.step;
    fade_scene_light();
    EXPECT_EQ(scene_light.red, c.red);
    EXPECT_EQ(scene_light.green, c.green);
    EXPECT_EQ(scene_light.blue, c.blue);
  }
  scene_light = SceneLight{};
  screen_fade = ScreenFade{};
  map_record.tint = map_tint_none;
}

TEST(WindowFrame, A64PixelFrameHasTouchingCornersAndEdgesOfScaleOne) {
  FramePiece p[9];
  ASSERT_EQ(frame_pieces(10, 20, 64, 64, true, p), 9);
  EXPECT_EQ(p[0].qq, 4);
  EXPECT_FLOAT_EQ(p[0].extra_sx, 30.0f / 31.0f);
  EXPECT_FLOAT_EQ(p[1].extra_sx, 1.0f);
  EXPECT_FLOAT_EQ(p[3].extra_sy, 1.0f);
  EXPECT_EQ(p[6].x, 10 + 32);
  EXPECT_EQ(p[8].y, 20 + 32);
  EXPECT_EQ(frame_pieces(10, 20, 64, 64, false, p), 8) << "no backdrop";
}

// A window frame drawn: its four corner pictures (0, 2, 6 and 8) stand as far apart as the frame
// is wide and high, less a corner's 32 pixels, all four of one size.
TEST(WindowFrame, TheCornerPicturesStandAtTheFramesCorners) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr std::uint16_t frame_act = 9100;
  const test_support::PlacedPictures pictures(folder.path(), {{frame_act, 9}});
  ASSERT_TRUE(pictures.ok());
  constexpr int w = 160, h = 96;
  const struct {
    std::uint16_t qq;
    int dx, dy;  // from the top-left corner's picture
  } corners[] = {{2, w - 32, 0}, {6, 0, h - 32}, {8, w - 32, h - 32}};
  for (bool backdrop : {false, true}) {
    SCOPED_TRACE(backdrop);
    screen.clear(0);
    backdrop ? draw_window_frame(frame_act, 100, 80, w, h) : draw_window_frame_bg(frame_act, 100, 80, w, h, 0);
    const test_support::PicturePlace first = pictures.find(frame_act, 0);
    ASSERT_TRUE(first.found);
    for (const auto& c : corners)
      EXPECT_EQ(pictures.find(frame_act, c.qq), test_support::drawn_at(first.x + c.dx, first.y + c.dy)) << c.qq;
    // Drawn last, each corner shows whole, all four of one size.
    const auto size = [&](std::uint16_t qq) {
      const test_support::PicturePlace near = pictures.corner(frame_act, qq), far = pictures.far_corner(frame_act, qq);
      return std::pair(far.x - near.x, far.y - near.y);
    };
    for (std::uint16_t qq : {2, 6, 8}) EXPECT_EQ(size(qq), size(0)) << qq;
  }
}

TEST(WindowFrame, TheSelectionPulseRisesAndFalls) {
  SelectPulse pulse;
  std::vector<float> v;
  for (int i = 0; i < 30; ++i) v.push_back(pulse.step());
  EXPECT_FLOAT_EQ(v[0], 0.005f);
  const float top = *std::max_element(v.begin(), v.end());
  EXPECT_FLOAT_EQ(top, 0.05f) << "it stops at 0.05";
  const auto bottom = std::find(v.begin(), v.end(), 0.0f);
  ASSERT_NE(bottom, v.end()) << "it falls back to 0";
  EXPECT_GT(*(bottom + 1), 0.0f) << "and rises again";
}

// A selection mark or bar is stretched by its picture's right and bottom edge (the last column and
// row): a picture one pixel wide or high has none to stretch by and draws nothing; one of two
// pixels stretches over the rectangle asked for.
TEST(WindowFrame, AMarkOrBarOfAPictureOnePixelWideOrHighDrawsNothing) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr int pictures_tsw = 9300;
  constexpr std::uint16_t mark_act = 9100;
  struct Case {
    int w, h;
    bool drawn;
  } cases[] = {{1, 16, false}, {16, 1, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string sheet = std::to_string(c.w) + " " + std::to_string(c.h);
    const std::vector<std::uint8_t> script =
        kit::act_script("RF " + std::to_string(pictures_tsw) + "; TP 2; SI 0 0 " + sheet + " " + sheet + "; PA 0; ED; OV");
    kit::TswPicture picture;
    picture.frames = {kit::solid_picture(c.w, c.h, 250, 250, 250)};
    const test_support::OpenArchives archives(
        folder.path(), {{mark_act, kit::act_block({script})}, {select_bar_act, kit::act_block({{}, script})}},
        {{pictures_tsw, picture}});
    ASSERT_TRUE(archives.ok());
    constexpr std::uint16_t backdrop = 0x1234;
    screen.clear(backdrop);
    draw_select_bar(100, 100, 60, 30, 0xFFFFFFFF);
    EXPECT_EQ(screen.count_other_than(backdrop, 0, 0, 640, 480) > 0, c.drawn) << "the bar";
    screen.clear(backdrop);
    draw_select_frame_act(mark_act, 0, 300, 300, 60, 30);
    EXPECT_EQ(screen.count_other_than(backdrop, 0, 0, 640, 480) > 0, c.drawn) << "the mark";
  }
}

TEST(Paragraph, LinesBreakAtCodesAndWidth) {
  struct Case {
    const char* text;
    int max_lines, width, lines;
  } cases[] = {
      {"short%Q", 3, 200, 1},
      {"one%Ntwo%Nthree%Q", 3, 200, 3},
      {"one%Ntwo%Nthree%Nfour%Q", 3, 200, 3},
      {"0123456789012345", 4, 50, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(count_paragraph_lines(c.text, c.max_lines, c.width), c.lines);
  }
  std::vector<ParagraphRun> runs;
  walk_paragraph("ab%C5cd%Nef", 3, 200, 0, [&](const ParagraphRun& r) { runs.push_back(r); });
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].column, 2);
  EXPECT_EQ(runs[1].colour_index, 5);
  EXPECT_EQ(runs[2].line, 1);
  EXPECT_EQ(runs[2].column, 0);
}

// A paragraph's runs stand 11 pixels a byte along and 25 pixels a line down from its corner, each
// in the colour its "%C" code chose.
TEST(Paragraph, EachRunIsDrawnAtItsColumnAndLineInItsColour) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  std::uint16_t saved[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), saved);
  constexpr std::uint16_t backdrop = 0x1234, first = 0x0F0F, fifth = 0x7C00;
  text_colours[0] = first;
  text_colours[5] = fifth;
  screen.clear(backdrop);
  draw_paragraph(&font_20, "ab%C5cd%Nef", 100, 100, 3, 200, 0);
  const std::vector<std::uint16_t> shot = screen.frame();
  std::copy(std::begin(saved), std::end(saved), text_colours);
  fake_font::release_game_fonts();
  // Pixels of a colour in [x0, x1) x [y0, y1).
  const auto count = [&](std::uint16_t colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += shot[std::size_t(y) * 640 + std::size_t(x)] == colour;
    return n;
  };
  const struct {
    const char* run;
    int x, y;
    std::uint16_t colour, other;
  } runs[] = {{"ab", 100, 100, first, fifth}, {"cd", 122, 100, fifth, first}, {"ef", 100, 125, fifth, first}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.run);
    EXPECT_GT(count(r.colour, r.x, r.y, r.x + 22, r.y + 25), 0);
    EXPECT_EQ(count(r.other, r.x, r.y, r.x + 22, r.y + 25), 0);
  }
  EXPECT_EQ(count(first, 0, 0, 100, 480) + count(fifth, 0, 0, 100, 480), 0) << "nothing left of the corner";
  EXPECT_EQ(count(first, 0, 0, 640, 100) + count(fifth, 0, 0, 640, 100), 0) << "nothing above it";
  EXPECT_EQ(count(first, 0, 150, 640, 480) + count(fifth, 0, 150, 640, 480), 0) << "two lines";
}

// The loading screen shows only while a map change loads, in the field's modes: not on the
// title, in a battle or in the base camp, and not while game flag 15 hides it.
TEST(LoadingBar, ShowsOnlyWhileAMapLoadsOutsideTheTitleBattleAndBaseCamp) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  const struct {
    int mode;
    int loading;
    bool hidden;
    bool shown;
  } cases[] = {
      {mode_field, 1, false, true},       {mode_world_map, 1, false, true}, {mode_field, 0, false, false},
      {mode_field, 1, true, false},       {mode_title, 1, false, false},    {mode_battle, 1, false, false},
      {mode_base_camp, 1, false, false},
  };
  const int mode_before = GameMode;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.loading << " " << c.hidden);
    GameMode = c.mode;
    map_load_in_progress = c.loading;
    c.hidden ? set_flag(flag_loading_bar_hidden) : clear_flag(flag_loading_bar_hidden);
    screen.clear(backdrop);
    draw_loading_bar(5);
    EXPECT_EQ(screen.count_other_than(backdrop, 200, 430, 483, 444) > 0, c.shown) << "the bar's black track";
  }
  clear_flag(flag_loading_bar_hidden);
  map_load_in_progress = 0;
  GameMode = mode_before;
}


// Archives in which the animation has one picture, at QQ: for a test of one piece a routine draws.
test_support::OpenArchives one_picture(const std::filesystem::path& folder, std::uint16_t act, std::uint16_t qq,
                                       const kit::TswFrame& frame) {
  constexpr int tsw = 9300;
  std::vector<std::vector<std::uint8_t>> scripts(qq + 1u);
  scripts[qq] = kit::picture_act(tsw, 0, frame.width, frame.height);
  kit::TswPicture picture;
  picture.frames = {frame};
  return test_support::OpenArchives(folder, {{act, kit::act_block(scripts)}}, {{tsw, picture}});
}

// The bar's black track runs 283 x 14 from (200, 430); its filled part covers the share of the
// track the tenths loaded say, one column at least.
TEST(LoadingBar, TheFillCoversTheLoadedShareOfTheTrack) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr std::uint16_t backdrop = 0x1234, black = 0;
  const test_support::OpenArchives archives =
      one_picture(folder.path(), loading_bar_act, loading_bar_fill_qq, kit::solid_picture(283, 14, 250, 250, 250));
  ASSERT_TRUE(archives.ok());
  const int mode_before = GameMode;
  GameMode = mode_field;
  map_load_in_progress = 1;
  const struct {
    int tenths, filled;
  } cases[] = {{0, 1}, {5, 141}, {10, 283}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tenths);
    screen.clear(backdrop);
    draw_loading_bar(c.tenths);
    const std::uint16_t fill = screen.pixel(200, 436);
    EXPECT_NE(fill, black);
    EXPECT_NE(fill, backdrop);
    EXPECT_EQ(screen.pixel(200 + c.filled - 1, 436), fill);
    EXPECT_EQ(screen.pixel(200 + c.filled, 436), c.filled < 283 ? black : backdrop);
    EXPECT_EQ(screen.pixel(482, 443), c.filled < 283 ? black : fill) << "the track's far corner";
    EXPECT_EQ(screen.pixel(199, 436), backdrop);
    EXPECT_EQ(screen.pixel(300, 429), backdrop);
    EXPECT_EQ(screen.pixel(300, 444), backdrop);
  }
  map_load_in_progress = 0;
  GameMode = mode_before;
}

// A window frame's backdrop, a 32-pixel piece stretched over the frame, covers it from 2 pixels in
// to its far edges (x + w, y + h), taking the colour out of the ground under it; a frame drawn
// with backdrop 0 keeps its ground. The frame's other pieces are left out of the
// animation here, so that what changes on the ground is the backdrop alone.
TEST(WindowFrame, TheBackdropCoversTheFrameTwoPixelsInFromItsEdges) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr std::uint16_t frame_act = 9100, backdrop_qq = 4, ground = 0xFFFF;
  const test_support::OpenArchives archives =
      one_picture(folder.path(), frame_act, backdrop_qq, kit::solid_picture(32, 32, 205, 200, 170));
  ASSERT_TRUE(archives.ok());
  const struct {
    const char* name;
    int x, y, w, h;
    std::function<void(int, int, int, int)> draw;
    bool backdrop;
  } cases[] = {
      {"window frame", 100, 80, 200, 120, [](int x, int y, int w, int h) { draw_window_frame(frame_act, x, y, w, h); }, true},
      {"window frame, a tall one", 300, 40, 96, 300,
       [](int x, int y, int w, int h) { draw_window_frame(frame_act, x, y, w, h); }, true},
      {"frame with backdrop 1", 60, 200, 160, 96,
       [](int x, int y, int w, int h) { draw_window_frame_bg(frame_act, x, y, w, h, 1); }, true},
      {"frame with backdrop 0", 60, 200, 160, 96,
       [](int x, int y, int w, int h) { draw_window_frame_bg(frame_act, x, y, w, h, 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen.clear(ground);
    c.draw(c.x, c.y, c.w, c.h);
    const auto corner = screen.ink_corner(ground, 0, 0, 640, 480);
    const int covered = screen.count_other_than(ground, 0, 0, 640, 480);
    if (!c.backdrop) {
      EXPECT_EQ(covered, 0);
      continue;
    }
    EXPECT_EQ(corner.left, c.x + 2);
    EXPECT_EQ(corner.top, c.y + 2);
    const int block = (c.w - 1) * (c.h - 1);
    EXPECT_EQ(screen.count_other_than(ground, c.x + 2, c.y + 2, c.x + c.w + 1, c.y + c.h + 1), block);
    EXPECT_EQ(covered, block) << "one block, from (x + 2, y + 2) to (x + w, y + h)";
  }
}

// Under the pointer, over x 570-639 and y 2-49, the menu icon at (590, 10) plays its animation;
// elsewhere it stands on its first picture. Its offset slides it right.
TEST(MenuIcon, ItPlaysWhileThePointerIsOverItsCorner) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr int icon_tsw = 9300;
  kit::TswPicture icon;
  icon.frames = {kit::solid_picture(16, 16, 250, 40, 40), kit::solid_picture(16, 16, 40, 250, 40)};
  const test_support::OpenArchives archives(
      folder.path(),
      {{menu_icon_act, kit::act_block({kit::act_script("RF " + std::to_string(icon_tsw) +
                                                       "; TP 2; FX 0; SI 0 0 16 16 16 16; CP 0 0 0; PA 0; ED; PA 1; ED; OV")})}},
      {{icon_tsw, icon}});
  ASSERT_TRUE(archives.ok());
  const int kept_x = mouse_x, kept_y = mouse_y;
  const std::int16_t kept_offset = menu_icon_offset;
  menu_icon_offset = 0;
  const struct {
    int x, y;
    bool plays;
  } cases[] = {{570, 20, true}, {639, 2, true}, {600, 49, true}, {569, 20, false}, {600, 1, false}, {600, 50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    mouse_x = c.x, mouse_y = c.y;
    std::vector<std::uint16_t> seen;
    for (int frame = 0; frame < 6; ++frame) {
      screen.clear(0);
      draw_menu_icon();
      const std::uint16_t p = screen.pixel(595, 15);
      ASSERT_NE(p, 0);
      if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    }
    EXPECT_EQ(seen.size() > 1, c.plays);
  }
  menu_icon_offset = 40;
  screen.clear(0);
  draw_menu_icon();
  EXPECT_NE(screen.pixel(590 + 40 + 5, 15), 0) << "slid right by its offset";
  EXPECT_EQ(screen.pixel(595, 15), 0);
  mouse_x = kept_x, mouse_y = kept_y;
  menu_icon_offset = kept_offset;
}

// A slider's knob stands on the bar at its value: from the bar's corner, the value's share of the
// bar's width along and half the bar's height down.
TEST(Slider, TheKnobIsDrawnWhereTheValuePutsIt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr std::uint16_t slider_act = 9100;
  const test_support::PlacedPictures pictures(folder.path(), {{slider_act, 3}});  // the bar, its overlay, the knob
  ASSERT_TRUE(pictures.ok());
  Slider s;
  ASSERT_EQ(s.set_bar(slider_act, 0, 100, 200, 200, 20), 1);
  ASSERT_EQ(s.set_knob(slider_act, 2, 0, 0), 1);
  for (int value : {0, 30, 100}) {
    SCOPED_TRACE(value);
    s.set_range(0, 100, value, 1);
    screen.clear(0);
    s.draw();
    EXPECT_EQ(pictures.find(slider_act, 2), test_support::drawn_at(100 + 2 * value, 200 + 10));
  }
}

}  // namespace

namespace {

// The fade and the shade say they are done only from the frame they arrive on (a script waits on
// that): each frame still on its way reads not done, each frame at the target done.
TEST(ScreenFade, TheFadeAndTheShadeAreDoneOnlyOnceTheyArrive) {
  const struct {
    const char* what;
    void (*start)();
    void (*draw)();
    int (*done)();
    int arrival;  // the frame that reaches the target, counted from 1
  } cases[] = {
      {"the fade in", [] { start_fade(0, 255, 0, 0, 0, 10); }, draw_fade, is_fade_done, 26},
      {"the fade out", [] { start_fade(255, 0, 0, 0, 0, 10); }, draw_fade, is_fade_done, 26},
      {"the shade",
       [] {
         screen_dim = ScreenDim{};
         screen_dim.target_alpha = 255;
         screen_dim.step = 15;
       },
       draw_screen_dim, [] { return screen_dim.done; }, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.start();
    for (int frame = 1; frame <= c.arrival + 2; ++frame) {
      c.draw();
      EXPECT_EQ(c.done(), frame >= c.arrival ? 1 : 0) << "frame " << frame;
    }
  }
  screen_fade = ScreenFade{};
  screen_dim = ScreenDim{};
}

}  // namespace

namespace {

// The pointer stands with its picture's corner at the mouse: the picture the screen chose, or
// the choice picture (9) while a message box is open. In an event scene, with the cursor hidden,
// or while the mouse idles, none shows.
TEST(Cursor, ThePointerStandsAtTheMouseUnlessHidden) {
  const fixtures::TempFolder folder;
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder.path(), {{cursor_act_number, cursor_qq_choice + 1}});
  ASSERT_TRUE(pictures.ok());
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  const int kept_x = mouse_x, kept_y = mouse_y;
  mouse_x = 100, mouse_y = 120;
  const struct {
    const char* what;
    int flag;  // set for the case; 0 none
    bool box, idle;
    int qq;  // -1: no pointer
  } cases[] = {{"the screen's picture", 0, false, false, cursor_qq_normal},
               {"a box open", 0, true, false, cursor_qq_choice},
               {"an event scene", flag_event_scene, false, false, -1},
               {"the cursor hidden", flag_cursor_hidden, false, false, -1},
               {"the mouse idle", 0, false, true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cursor_act = ActInstance{};
    cursor_act.act = cursor_act_number;
    cursor_act.qq = cursor_qq_normal;
    if (c.flag) set_flag(c.flag);
    if (c.box) add_time_msg(320, 240, 0, 10, "Hi%Q", 0);
    mouse_idle = c.idle ? 1 : 0;
    screen.clear(0);
    draw_mouse_cursor();
    EXPECT_EQ(pictures.find(cursor_act_number, cursor_qq_normal),
              c.qq == cursor_qq_normal ? test_support::drawn_at(100, 120) : test_support::PicturePlace{});
    EXPECT_EQ(pictures.find(cursor_act_number, cursor_qq_choice),
              c.qq == cursor_qq_choice ? test_support::drawn_at(100, 120) : test_support::PicturePlace{});
    if (c.flag) clear_flag(c.flag);
    del_all_talkmsg();
  }
  mouse_idle = 0;
  mouse_x = kept_x, mouse_y = kept_y;
  gmMapRoleCount = 0;
  cursor_act = ActInstance{};
}

// The field's menu icon stands at (590 + its slide, 10), also while the pointer is over it (570
// to 639, 2 to 49), when it plays its animation; an event scene, the cursor hidden or input
// held by a screen hide it.
TEST(Cursor, TheMenuIconStandsInTheTopRightCornerUnlessHidden) {
  const fixtures::TempFolder folder;
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder.path(), {{menu_icon_act, 1}});
  ASSERT_TRUE(pictures.ok());
  const int kept_x = mouse_x, kept_y = mouse_y;
  const struct {
    const char* what;
    int flag;
    int offset, mx, my;
    bool shown;
  } cases[] = {{"beside the pointer", 0, 0, 300, 300, true},
               {"slid right", 0, 30, 300, 300, true},
               {"under the pointer", 0, 0, 570, 2, true},
               {"under the pointer's far corner", 0, 0, 639, 49, true},
               {"an event scene", flag_event_scene, 0, 300, 300, false},
               {"the cursor hidden", flag_cursor_hidden, 0, 300, 300, false},
               {"input held", flag_input_captured, 0, 300, 300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.flag) set_flag(c.flag);
    menu_icon_offset = std::int16_t(c.offset);
    mouse_x = c.mx, mouse_y = c.my;
    screen.clear(0);
    draw_menu_icon();
    EXPECT_EQ(pictures.find(menu_icon_act, 0), c.shown ? test_support::drawn_at(590 + c.offset, 10) : test_support::PicturePlace{});
    if (c.flag) clear_flag(c.flag);
  }
  menu_icon_offset = 0;
  mouse_x = kept_x, mouse_y = kept_y;
}

}  // namespace

namespace {

// A fade or a shade that comes to rest at alpha 0 switches itself off (its step back to 0, so
// nothing is drawn from then on); one that rests above 0, even at 1, stays on and drawn there.
TEST(ScreenFade, OnlyAFadeOrAShadeThatRestsAtZeroSwitchesOff) {
  const struct {
    const char* what;
    bool shade;
    int target;
  } cases[] = {{"a fade out", false, 0}, {"a fade to 1", false, 1}, {"a shade off", true, 0}, {"a shade to 1", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen_fade = ScreenFade{};
    screen_dim = ScreenDim{};
    if (c.shade) {
      screen_dim.alpha = 100;
      screen_dim.target_alpha = std::uint8_t(c.target);
      screen_dim.step = 50;
    } else {
      start_fade(100, float(c.target), 0, 0, 0, 50);
    }
    for (int frame = 0; frame < 5; ++frame) c.shade ? draw_screen_dim() : draw_fade();
    const float step = c.shade ? screen_dim.step : screen_fade.step;
    const int alpha = c.shade ? screen_dim.alpha : screen_fade.alpha;
    EXPECT_EQ(alpha, c.target);
    EXPECT_EQ(step != 0, c.target != 0);
  }
  screen_fade = ScreenFade{};
  screen_dim = ScreenDim{};
}

}  // namespace

namespace {

// The loading bar's fill picture, 283 x 14 painted by the rule, in archives of its own while the
// object lives.
class LoadingBarPicture {
 public:
  explicit LoadingBarPicture(const std::function<std::uint32_t(int x, int y)>& paint)
      : archives_(folder_.path(), {{loading_bar_act, kit::act_block(scripts())}}, {{bar_tsw, picture(paint)}}) {}
  bool ok() const { return archives_.ok(); }

 private:
  static constexpr int bar_tsw = 9300;
  static std::vector<std::vector<std::uint8_t>> scripts() {
    std::vector<std::vector<std::uint8_t>> out(loading_bar_fill_qq + 1);
    out[loading_bar_fill_qq] = kit::picture_act(bar_tsw, 0, 283, 14);
    return out;
  }
  static kit::TswPicture picture(const std::function<std::uint32_t(int x, int y)>& paint) {
    kit::TswPicture bar;
    bar.frames = {kit::painted_picture(283, 14, paint)};
    return bar;
  }
  fixtures::TempFolder folder_;
  test_support::OpenArchives archives_;
};

// The filled part shows the bar's picture from its left edge, unmirrored: each column of the fill
// is the picture's column at the same place.
TEST(LoadingBar, TheFillShowsTheBarsPictureFromItsLeftEdgeUnmirrored) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const LoadingBarPicture bar([](int x, int) {
    const std::uint32_t shade = std::uint32_t(x * 255 / 282);  // every column its own colour
    return shade << 16 | 0x4000u | (255 - shade);
  });
  ASSERT_TRUE(bar.ok());
  screen.clear(0);
  draw_act(loading_bar_act, loading_bar_fill_qq, 200, 430, 0);
  const std::vector<std::uint16_t> whole = screen.frame();
  const int mode_before = GameMode;
  GameMode = mode_field;
  map_load_in_progress = 1;
  screen.clear(0);
  draw_loading_bar(5);
  const std::vector<std::uint16_t> half = screen.frame();
  map_load_in_progress = 0;
  GameMode = mode_before;
  int differ = 0;
  for (int x = 200; x < 200 + 141; ++x) differ += half[436 * 640 + std::size_t(x)] != whole[436 * 640 + std::size_t(x)];
  EXPECT_EQ(differ, 0);
  EXPECT_NE(whole[436 * 640 + 200], whole[436 * 640 + 340]) << "the picture's columns differ";
}

}  // namespace

namespace {

// The loading bar is a frame of its own: each draw presents the screen with the bar on it.
TEST(LoadingBar, EachDrawIsPresented) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const LoadingBarPicture bar([](int, int) { return 0xFAFAFAu; });
  ASSERT_TRUE(bar.ok());
  const int mode_before = GameMode;
  GameMode = mode_field;
  map_load_in_progress = 1;
  screen.clear(0);
  renderer.present();  // a black frame shown before
  draw_loading_bar(10);
  const std::uint16_t fill = screen.pixel(300, 436);
  map_load_in_progress = 0;
  GameMode = mode_before;
  const std::optional<platform::WindowSnapshot> shown = platform::last_presented_frame();
  ASSERT_TRUE(shown && shown->pixels.size() == 640u * 480u);
  EXPECT_NE(fill, 0);
  EXPECT_EQ(shown->pixels[436 * 640 + 300], fill);
}

}  // namespace

namespace {

// A proportional tween that finishes without crawling (it stood at its target, or it has no speed
// and was within a pixel) has finished all the same: later targets are reached at once.
TEST(Tween, AProportionalTweenFinishedAtOnceSnapsOnLaterTargets) {
  const struct {
    const char* what;
    int speed, distance;
  } cases[] = {{"standing at its target", 4, 0}, {"no speed, a pixel away", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tween t;
    t.set_mode(3);
    t.set_speed(c.speed);
    t.set_move(0, 0, c.distance, 0);
    t.update();
    ASSERT_EQ(t.is_done(), 1);
    EXPECT_EQ(t.get_x(), c.distance);
    t.set_speed(4);
    t.set_target(300, 50);
    t.update();
    EXPECT_EQ(t.get_x(), 300);
    EXPECT_EQ(t.get_y(), 50);
    EXPECT_EQ(t.is_done(), 1);
  }
}

// A bar's width or height given as 0 is its picture's (24 x 24 here), each on its own: the knob
// at the top of the range stands at the bar's right end, half the bar's height down.
TEST(Slider, ABarSizeOf0IsThePicturesInEachDirection) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr std::uint16_t slider_act = 9100;
  const test_support::PlacedPictures pictures(folder.path(), {{slider_act, 3}});  // the bar, its overlay, the knob
  ASSERT_TRUE(pictures.ok());
  constexpr int side = test_support::PlacedPictures::side;
  const struct {
    int w, h;
    int width, height;  // the bar's box
  } cases[] = {{0, 20, side, 20}, {200, 0, 200, side}, {0, 0, side, side}, {200, 20, 200, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Slider s;
    ASSERT_EQ(s.set_bar(slider_act, 0, 100, 200, c.w, c.h), 1);
    ASSERT_EQ(s.set_knob(slider_act, 2, 0, 0), 1);
    s.set_range(0, 100, 100, 1);
    screen.clear(0);
    s.draw();
    EXPECT_EQ(pictures.find(slider_act, 1), test_support::drawn_at(100, 200)) << "the bar's overlay";
    EXPECT_EQ(pictures.find(slider_act, 2), test_support::drawn_at(100 + c.width, 200 + c.height / 2));
  }
}

}  // namespace

namespace {

// A loading frame shows the loading picture of loading_picture_index at the screen's corner and
// the bar's frame over its track at (200, 430); no other loading picture.
TEST(LoadingBar, ThePictureOfItsIndexStandsAtTheCornerAndTheFrameOverTheTrack) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  const test_support::PlacedPictures pictures(folder.path(), {{loading_picture_act, 3}, {loading_bar_act, 5}});
  ASSERT_TRUE(pictures.ok());
  const int mode_before = GameMode, index_before = loading_picture_index;
  GameMode = mode_field;
  map_load_in_progress = 1;
  loading_picture_index = 2;
  reset_loading_picture();
  screen.clear(0);
  draw_loading_bar(5);
  EXPECT_EQ(pictures.find(loading_picture_act, 2), test_support::drawn_at(0, 0));
  EXPECT_EQ(pictures.find(loading_picture_act, 0), test_support::PicturePlace{});
  EXPECT_EQ(pictures.find(loading_bar_act, loading_bar_frame_qq), test_support::drawn_at(200, 430));
  reset_loading_picture();
  loading_picture_index = index_before;
  map_load_in_progress = 0;
  GameMode = mode_before;
}

}  // namespace

namespace {

// The shade is black: over a white screen it leaves a neutral grey, its red, green and blue
// alike at every depth, darker the deeper the shade.
TEST(ScreenFade, TheShadeDarkensWhiteToANeutralGrey) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  int lighter = 32;  // above any 5-bit channel
  for (int alpha : {64, 128, 200, 248}) {
    SCOPED_TRACE(alpha);
    screen.clear(0xFFFF);
    screen_dim = ScreenDim{};
    screen_dim.target_alpha = alpha;
    screen_dim.step = 255;
    draw_screen_dim();
    ASSERT_EQ(screen_dim.alpha, alpha);
    const std::uint16_t p = screen.pixel(320, 240);
    const int red = p >> 11, green = (p >> 5) & 63, blue = p & 31;
    EXPECT_EQ(blue, red);
    EXPECT_EQ(green >> 1, red) << "green has one bit more";
    EXPECT_LT(red, lighter);
    lighter = red;
  }
  screen_dim = ScreenDim{};
}

}  // namespace

namespace {

// A constant-speed tween that has arrived keeps its speed for later targets: it glides 10 a step
// to the next one, as it did to the first, where a proportional one snaps.
TEST(Tween, AnArrivedConstantTweenGlidesToItsNextTarget) {
  Tween t;
  t.set_mode(2);
  t.set_speed(10);
  t.set_move(0, 0, 20, 0);
  EXPECT_EQ(xs_of(t, 3), (std::vector<int>{10, 20, 20}));
  t.set_target(50, 0);
  EXPECT_EQ(xs_of(t, 4), (std::vector<int>{30, 40, 50, 50}));
}

}  // namespace
