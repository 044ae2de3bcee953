// The floating marks over a unit drawn through the rasterizer: a stat icon's picture at half its
// animation's own size on each axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "battle/units/fight_man.h"
#include "g3d/g3d_view.h"
#include "gfx2d/memoryer.h"
#include "tests/fixtures/act_kit.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/draw_fixture.h"

namespace fight_numbers_frame_test {
namespace {

// A 32 x 32 sample picture as a sheet quad at its own scale, and stretched three times as wide
// and twice as high.
constexpr std::uint16_t plain_icon = 5101, stretched_icon = 5102;

class StatIconDrawing : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(kit::write_sample_archives(dir_.path()));
    Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
    ASSERT_EQ(Init_Memoryer(), 1);
    auto one = [](const std::string& text) { return kit::act_block({kit::act_script(text)}); };
    ASSERT_TRUE(acts_.open({{plain_icon, one("RF 3002; TP 1; SI 0 0 32 32 32 32; PA 0; ED; OV")},
                            {stretched_icon, one("RF 3002; TP 1; SI 0 0 32 32 32 32; PA 0; SC 3 2 1; ED; OV")}}));
    g3d_view_set_current(&view_);
    g3d_view_look_at(0, 0, -1000, 1, 0, 0, 0, 1);
    g3d_view_set_projection(0, 0, 640, 480, 1.0f, 200.0f, 10000.0f);
  }
  void TearDown() override {
    g3d_view_set_current(nullptr);
    Close_Memoryer();
    DrawTest::TearDown();
  }
  // The width and height of what one frame of the unit's marks draws on a cleared screen.
  std::array<int, 2> drawn_size(std::uint16_t icon) {
    back()->colour_fill(nullptr, 0);
    FightMan u;
    u.pos = G3dVector{0, 0, 0, 0};
    u.AddStatIcon(icon, 0, 0);
    u.UpdateHitNumbers();
    const std::vector<std::uint16_t> p = pixels();
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (p[std::size_t(y) * width + std::size_t(x)] != 0)
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    return {right < left ? 0 : right - left + 1, bottom < top ? 0 : bottom - top + 1};
  }

  G3dView view_{};
  test_support::ActFolder acts_;
};

// Each axis of the icon is half its animation's own scale on that axis: the stretched icon is
// drawn three times as wide as the plain one and twice as high.
TEST_F(StatIconDrawing, AStatIconIsHalfItsAnimationsOwnSizeOnEachAxis) {
  const std::array<int, 2> plain = drawn_size(plain_icon);
  const std::array<int, 2> stretched = drawn_size(stretched_icon);
  ASSERT_GT(plain[0], 8) << "the plain icon is drawn";
  ASSERT_GT(plain[1], 8);
  EXPECT_NEAR(stretched[0], 3 * plain[0], 4) << "three times as wide";
  EXPECT_NEAR(stretched[1], 2 * plain[1], 3) << "twice as high";
}

}  // namespace
}  // namespace fight_numbers_frame_test
