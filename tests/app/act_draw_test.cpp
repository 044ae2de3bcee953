// The animation drawers on the sample game's animations: frame sounds, part sizes and hot spots,
// in the presented back buffer.
#include "g3d/act_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/startup.h"
#include "g3d/effects/afterimages.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/renderer.h"
#include "platform/window.h"
#include "tests/app/game_harness.h"
#include "tests/fixtures/sample_models.h"
#include "tests/fixtures/ui_kit.h"
#include "battle/units/hit_number.h"
#include "field/field_camera_state.h"
#include "field/scene_anim.h"
#include "ui/number_draw.h"
#include "ui/ui_numbers.h"
#include "ui/window_frame.h"

namespace {

std::vector<int> played;
void record_sound(int sfx) { played.push_back(sfx); }

class ActDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(init_game(game_.window(), platform::program_instance()), 1);
    set_act_sound_player(record_sound);
    played.clear();
    clear_screen();
  }
  void TearDown() override {
    set_act_sound_player(nullptr);
    end_game();
  }
  void clear_screen(std::uint16_t colour = 0) {
    std::uint16_t* p = renderer.lock_back_buffer();
    ASSERT_NE(p, nullptr);
    std::fill(p, p + 640 * 480, colour);
    renderer.unlock_back_buffer(p);
  }
  // The pixels drawn (not 0) in the rectangle.
  int ink(int x0, int y0, int x1, int y1) {
    std::uint16_t* p = renderer.lock_back_buffer();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += p[y * 640 + x] != 0;
    renderer.unlock_back_buffer(p);
    return n;
  }
  std::uint16_t pixel(int x, int y) {
    std::uint16_t* p = renderer.lock_back_buffer();
    const std::uint16_t v = p[y * 640 + x];
    renderer.unlock_back_buffer(p);
    return v;
  }
  GameHarness game_;
};

TEST_F(ActDraw, DrawActPlaysTheFirstFramesSoundOnEveryCall) {
  draw_act(kit::sample_effect_act, 0, 100, 100, 0);
  draw_act(kit::sample_effect_act, 0, 100, 100, 0);
  EXPECT_EQ(played, (std::vector<int>{305, 305}));
}

TEST_F(ActDraw, AnInstancesSoundIsPlayedOnceAndCleared) {
  ActInstance a;
  a.act = kit::sample_effect_act;
  ASSERT_EQ(Take_3dActData(&a), 1);
  draw_act_instance(&a, 50, 50, 0);
  draw_act_instance(&a, 50, 50, 0);
  EXPECT_EQ(played, (std::vector<int>{305}));
  EXPECT_EQ(a.sound, 0);
}

TEST_F(ActDraw, SelectionMarksBarsPlatesAndNumbersPlayNoFrameSound) {
  draw_select_frame_act(kit::sample_effect_act, 0, 100, 100, 64, 64);
  draw_stretched_picture(kit::sample_effect_act, 0, 100, 100, 64, 64, 0xFFFFFFFF);
  HitNumber n;
  n.digit_act = kit::sample_effect_act;
  n.value = 0;
  n.flat = 1;
  n.scale[0] = n.scale[1] = n.scale[2] = 1;
  n.point[0] = n.point[1] = 100;
  draw_number(&n);
  EXPECT_TRUE(played.empty());
}

TEST_F(ActDraw, AFramesBackdropIsDrawnInBlendMode4) {
  constexpr std::uint16_t grey = 0x8410;
  // The backdrop's middle, clear of the edges: the frame against the backdrop piece alone.
  auto backdrop_alone = [&](std::uint32_t blend) {
    clear_screen(grey);
    ActInstance a;
    a.act = window_frame_act;
    a.qq = 4;
    EXPECT_EQ(Take_3dActData(&a), 1);
    const float s = (200 - 34) / 31.0f;
    draw_act_3d(&a, 102, 102, 0, 0, 0, 0, s, s, 0, 0x96FFFFFF, a.draw_flags | blend);
    return pixel(200, 200);
  };
  const std::uint16_t mode_4 = backdrop_alone(0x4), mode_2 = backdrop_alone(0x2);
  ASSERT_NE(mode_4, mode_2) << "the two blends tell apart on this backdrop";
  clear_screen(grey);
  draw_window_frame(window_frame_act, 100, 100, 200, 200);
  EXPECT_EQ(pixel(200, 200), mode_4);
}

// A mirrored cell is the same cell flipped left to right: the title menu's first item, whose
// mark sits near its left end, shows its mark as wide, near the right end.
TEST_F(ActDraw, AMirroredCellIsFlippedLeftToRight) {
  struct Row {
    int left = 640, right = -1, mark_left = 640, mark_right = -1;
  };
  auto draw = [&](bool mirrored) {
    clear_screen();
    ActInstance a;
    a.act = 9036;
    EXPECT_EQ(Take_3dActData(&a), 1);
    if (mirrored) a.state |= act_state_mirrored;
    draw_act_3d(&a, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, a.draw_flags);
    Row r;
    const int y = 114;  // through the mark
    for (int x = 0; x < 640; ++x)
      if (pixel(x, y) != 0) r.left = std::min(r.left, x), r.right = std::max(r.right, x);
    const std::uint16_t bar = pixel(r.left, 101);  // the bar's colour above the mark
    for (int x = r.left; x <= r.right; ++x)
      if (pixel(x, y) != bar) r.mark_left = std::min(r.mark_left, x), r.mark_right = std::max(r.mark_right, x);
    return r;
  };
  const Row plain = draw(false), flipped = draw(true);
  ASSERT_LT(plain.mark_left, plain.mark_right);
  // The flipped rectangle (left = old right, right = old left - 1) spans one texel more in the
  // renderer's |right - left| width: its quad reaches one column further.
  EXPECT_EQ(flipped.left, plain.left);
  EXPECT_EQ(flipped.right, plain.right + 1);
  EXPECT_EQ(flipped.mark_right - flipped.mark_left, plain.mark_right - plain.mark_left);
  // The mark's place reflected about the cell's middle, to within the one column the sampling of
  // 128 texels over the quad's pixels may give.
  const int reflected = plain.left + plain.right - plain.mark_right;
  EXPECT_NEAR(flipped.mark_left, reflected, 1);
}

TEST_F(ActDraw, ASpriteAfterimageIsTheBlitAloneAtTheUntruncatedPointLessTheHotSpot) {
  // The slider's knob, 12 x 20 with its hot spot at (6, 10), at x 3.5: its left edge is
  // trunc(3.5 - 6) = -2, so 10 of its 12 columns show (trunc(3) - 6 would show 9).
  Afterimage r;
  r.instance.act = kit::ui_slider_act;
  r.instance.qq = 2;
  ASSERT_EQ(Take_3dActData(&r.instance), 1);
  r.instance.kind = 2;
  r.instance.sound = 305;  // a pending frame sound the copy must not replay
  r.x = 3.5f;
  r.y = 100;
  r.alpha = 255;
  r.alpha_step = 255;
  afterimage_list.add(&r);
  afterimage_list.draw();
  afterimage_list.clear();
  EXPECT_EQ(ink(0, 90, 640, 110), 10 * 20);
  EXPECT_TRUE(played.empty());
}

TEST_F(ActDraw, PartSizesAreKeptWithinThePicture) {
  // The slider's bar is a 200 x 12 solid picture at its hot spot (0, 0).
  draw_act_part(kit::ui_slider_act, 0, 100, 100, 0, 0, 0);
  EXPECT_EQ(ink(100, 100, 101, 112), 12) << "width 0 draws one column of the full height";
  EXPECT_EQ(ink(101, 100, 300, 112), 0);
  clear_screen();
  draw_act_part(kit::ui_slider_act, 0, 100, 100, 5000, 5000, 0);
  EXPECT_EQ(ink(100, 100, 300, 112), 200 * 12) << "a part larger than the picture is the picture";
  EXPECT_EQ(ink(300, 100, 640, 480) + ink(100, 112, 300, 480), 0);
}

// A gauge is its empty frame with the fill over it cut to the width given: the fill's own
// columns up to the width, the empty frame's inside beyond (its last column is its rim).
TEST_F(ActDraw, AGaugeShowsItsFillOnlyUpToTheWidth) {
  const int y = 100 + kit::ui_gauge_height / 2;
  draw_act(kit::ui_gauge_act, 0, 100, 100, 0);
  const std::uint16_t empty = pixel(150, y);
  draw_act(kit::ui_gauge_act, 1, 100, 100, 0);
  const std::uint16_t fill = pixel(150, y);
  ASSERT_NE(empty, fill);
  clear_screen();
  draw_gauge(kit::ui_gauge_act, 1, 100, 100, 30);
  for (int x = 100; x < 100 + kit::ui_gauge_width - 1; ++x) EXPECT_EQ(pixel(x, y), x < 130 ? fill : empty) << x;
}

TEST_F(ActDraw, TheHotSpotIsAtTheGivenPoint) {
  // The slider's knob, 12 x 20, has its hot spot at (6, 10).
  draw_act(kit::ui_slider_act, 2, 100, 100, 0);
  EXPECT_EQ(ink(94, 90, 106, 110), 12 * 20);
  EXPECT_EQ(ink(0, 0, 94, 480) + ink(106, 0, 640, 480), 0);
}

TEST_F(ActDraw, NothingToDrawDrawsNothing) {
  draw_act(0, 0, 10, 10, 0);
  draw_act(4321, 7, 10, 10, 0);
  ActInstance empty;
  draw_act_instance(&empty, 10, 10, 0);
  draw_act_3d(&empty, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  EXPECT_EQ(ink(0, 0, 640, 480), 0);
  EXPECT_TRUE(played.empty());
}

TEST_F(ActDraw, FrameRectanglesAreInclusiveAndNeedWholeCells) {
  ActInstance a;
  a.sheet[2] = 96;
  a.sheet[4] = 32;
  a.sheet[5] = 16;
  G3dRect r;
  get_act_frame_rect(4, &a, &r);
  EXPECT_EQ(r.left, 32);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right, 63);
  EXPECT_EQ(r.bottom, 31);
  a.sheet[2] = 20;
  get_act_frame_rect(4, &a, &r);
  EXPECT_EQ(r.right, 0) << "no whole cell in a row";
  EXPECT_EQ(spawn_effect(nullptr, 3, 0, 0, 0), -1);
}

TEST(KindIcons, TheGuardiansKindHasABadgeOfItsOwn) {
  const struct { std::uint16_t kind; int icon, badge; } cases[] = {{110, 0, 0}, {119, 9, 9}, {125, 15, 15}, {130, 20, 9}};
  for (const auto& c : cases) {
    EXPECT_EQ(get_kind_icon(c.kind), c.icon) << c.kind;
    EXPECT_EQ(get_kind_badge(c.kind), c.badge) << c.kind;
  }
}

// The options' slider knobs (ACT 9070 QQ 0-2) stand on their bar (14 high at y 80 + 60i, the
// knob's point at its middle row) and keep clear of the scale words the options write from
// y 100 + 60i, under the knob's leftmost place too ("慢" at x 230).
TEST_F(ActDraw, TheOptionsKnobsStayOnTheirBarsAboveTheScaleWords) {
  constexpr int bar_x = 230, bar_y = 80, bar_height = 14, words_y = 100;
  for (std::uint16_t qq = 0; qq < 3; ++qq) {
    SCOPED_TRACE(qq);
    clear_screen();
    draw_act(9070, qq, bar_x, bar_y + bar_height / 2, 0);
    EXPECT_GT(ink(bar_x - 10, bar_y - 4, bar_x + 10, words_y), 0) << "the knob";
    EXPECT_EQ(ink(bar_x - 10, words_y, bar_x + 10, words_y + 16), 0) << "over the scale word";
  }
}

// A quad's offset is scaled by the whole scale (the caller's added to the instance's): an offset
// of 10 at the caller's scale 1 (twice the natural size) moves the quad 20 pixels.
TEST_F(ActDraw, AQuadsOffsetGrowsWithTheWholeScale) {
  auto leftmost = [&](float x, float offset) {
    clear_screen();
    ActInstance a;
    a.act = 9036;
    EXPECT_EQ(Take_3dActData(&a), 1);
    a.offset[0] = offset;
    draw_act_3d(&a, x, 100, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFFFF, a.draw_flags);
    std::uint16_t* p = renderer.lock_back_buffer();
    int left = 640;
    for (int i = 0; i < 640 * 480; ++i)
      if (p[i] != 0) left = std::min(left, i % 640);
    renderer.unlock_back_buffer(p);
    return left;
  };
  const int plain = leftmost(220, 0);
  ASSERT_LT(plain, 640);
  EXPECT_EQ(leftmost(200, 10), plain);
}

// A scene animation's quad with 0x2 stands shifted toward the viewer: by the facing radius along
// (cos a, 0, sin a), a = 270 + the camera's yaw; with the yaw at 90 it stands right of its place,
// at 270 left of it, just where the same quad without the flag stands when placed there.
TEST_F(ActDraw, AViewerFacingSceneQuadIsShiftedByTheCameraYaw) {
  auto leftmost = [&](float x, std::uint32_t flags, float yaw) {
    clear_screen();
    field_camera_state.current_angles[1] = yaw;
    AniNode n;
    n.instance.act = 9036;
    EXPECT_EQ(Take_3dActData(&n.instance), 1);
    n.instance.kind = ani_kind_quad;
    n.x = n.target_x = x;
    n.y = n.target_y = 100;
    n.facing_radius = 40;
    n.flags = flags;
    add_ani(&n);
    play_ani();
    del_all_ani();
    field_camera_state.current_angles[1] = 0;
    std::uint16_t* p = renderer.lock_back_buffer();
    int left = 640;
    for (int i = 0; i < 640 * 480; ++i)
      if (p[i] != 0) left = std::min(left, i % 640);
    renderer.unlock_back_buffer(p);
    return left;
  };
  const int at_160 = leftmost(160, 0, 0), at_240 = leftmost(240, 0, 0);
  ASSERT_LT(at_160, at_240);
  EXPECT_EQ(leftmost(200, ani_faces_viewer, 90), at_240);
  EXPECT_EQ(leftmost(200, ani_faces_viewer, 270), at_160);
}

// The options' two-state rows draw their icons (ACT 9026 frames 7 and 8, at 225 and 255) and the
// marker 9 + value over the chosen one: the marker lights the chosen icon's face, so that the
// state reads at a glance, not only from a border's colour; the other icon stays as it was.
TEST_F(ActDraw, TheOptionsMarkerLightsTheChosenIconsFace) {
  constexpr int icon_x[2] = {225, 255}, icon_y = 255, icon_size = 24;
  for (int value = 0; value < 2; ++value) {
    SCOPED_TRACE(value);
    clear_screen();
    draw_act(9026, 7, icon_x[0], icon_y, 0);
    draw_act(9026, 8, icon_x[1], icon_y, 0);
    std::vector<std::uint16_t> icons;
    for (int y = icon_y; y < icon_y + icon_size; ++y)
      for (int x = icon_x[0]; x < icon_x[1] + icon_size; ++x) icons.push_back(pixel(x, y));
    draw_act(9026, std::uint16_t(9 + value), icon_x[value], icon_y, 0);
    int changed[2] = {0, 0};
    std::size_t i = 0;
    for (int y = icon_y; y < icon_y + icon_size; ++y)
      for (int x = icon_x[0]; x < icon_x[1] + icon_size; ++x, ++i)
        if (pixel(x, y) != icons[i]) ++changed[x >= icon_x[1] ? 1 : 0];
    EXPECT_GT(changed[value], icon_size * icon_size / 2) << "the chosen icon's face is lit";
    EXPECT_EQ(changed[1 - value], 0) << "the other icon";
  }
}

}  // namespace
