// The digits of floating numbers, and the numbers and marks drawn flat on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/units/hit_number.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "g3d/renderer.h"
#include "tests/ui/placed_pictures.h"
#include "ui/number_draw.h"

namespace {

constexpr std::uint16_t number_act = 9400;  // the digits' animation, or a row of marks'

// The screen, with the first `count` pictures of the numbers' animation placed to be found there.
struct NumberScreen {
  explicit NumberScreen(int count) : pictures(folder.path(), {{number_act, count}}) {}
  bool ok() const { return screen.ok() && pictures.ok(); }
  test_support::ScreenDevice screen;
  fixtures::TempFolder folder;
  const test_support::PlacedPictures pictures;
};

// A number drawn flat on the screen at its pictures' own size.
HitNumber flat_number() {
  HitNumber n;
  n.flat = 1;
  n.scale[0] = n.scale[1] = n.scale[2] = 1;
  return n;
}

TEST(NumberDigits, LeadingZerosAreSkippedAndTheLastDigitAlwaysShown) {
  int d[10];
  EXPECT_EQ(number_digits(0, d), 1);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(number_digits(1000000000u, d), 10);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[9], 0);
  EXPECT_EQ(number_digits(4294967295u, d), 10);
  EXPECT_EQ(d[0], 4);
  EXPECT_EQ(number_digits(305, d), 3);
  EXPECT_EQ(d[1], 0);
}

// A flat number shows its digits (picture n of the digit animation for the digit n) from its
// point, most significant first, each 0.8 of a digit's width after the one before; 0 shows one
// "0". The stand-in digits are 24 pixels wide, so they overlap.
TEST(NumberDraw, FlatDigitsRunFromThePointEightTenthsOfADigitApart) {
  const NumberScreen drawn(10);
  ASSERT_TRUE(drawn.ok());
  struct Case {
    std::uint32_t value;
    std::vector<int> digits;
  } cases[] = {{7, {7}}, {0, {0}}, {48, {4, 8}}, {1350, {1, 3, 5, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    HitNumber n = flat_number();
    n.digit_act = number_act;
    n.value = c.value;
    n.point[0] = 100, n.point[1] = 200;
    drawn.screen.clear(0);
    draw_number(&n);
    // The first whole pixel columns from x 100, 119.2, 138.4 and 157.6.
    const int lefts[4] = {100, 120, 139, 158};
    for (std::size_t i = 0; i < c.digits.size(); ++i)
      EXPECT_EQ(drawn.pictures.corner(number_act, c.digits[i]), test_support::drawn_at(lefts[i], 200)) << "digit " << i;
    for (int d = 0; d < 10; ++d) {
      const bool shown = std::find(c.digits.begin(), c.digits.end(), d) != c.digits.end();
      EXPECT_EQ(drawn.pictures.corner(number_act, d).found, shown) << d;
    }
  }
}

// A flat mark is one picture at its point; a row of none draws nothing.
TEST(NumberDraw, AFlatMarkIsOnePictureAtItsPoint) {
  const NumberScreen drawn(2);
  ASSERT_TRUE(drawn.ok());
  const int point[3] = {300, 150, 0};
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    drawn.screen.clear(0);
    draw_sprite_row(number_act, 1, count, point, 1);
    EXPECT_EQ(drawn.pictures.corner(number_act, 1), count ? test_support::drawn_at(300, 150) : test_support::PicturePlace{});
    EXPECT_FALSE(drawn.pictures.corner(number_act, 0).found);
  }
}

// A row of marks is alpha-blended in the state's colour, the same whatever drawing came before
// it: opaque, added on, alpha-blended or another blend.
TEST(NumberDraw, AMarkRowBlendsTheSameWhateverWasDrawnBeforeIt) {
  const NumberScreen drawn(2);
  ASSERT_TRUE(drawn.ok());
  // A number of no digits' animation leaves the shared state: flat, unscaled.
  HitNumber state = flat_number();
  state.colour = 0x80FFFFFF;
  draw_number(&state);
  const int point[3] = {300, 150, 0};
  constexpr std::uint16_t ground = 0x4210;
  auto drawn_after = [&](std::uint32_t blend_before) {
    renderer.draw_rect(0, 0, 4, 4, 0xFFFFFFFF, blend_before);
    drawn.screen.clear(ground);
    draw_sprite_row(number_act, 1, 1, point, 1);
    return drawn.screen.frame();
  };
  const std::vector<std::uint16_t> alone = drawn_after(2);
  const std::uint16_t through = alone[(150 + 5) * 640 + 300 + 5];
  ASSERT_NE(through, ground) << "the mark shows from its point";
  EXPECT_EQ(alone[149 * 640 + 299], ground);
  for (std::uint32_t before : {0u, 1u, 4u, 8u}) {
    SCOPED_TRACE(before);
    EXPECT_TRUE(drawn_after(before) == alone) << "the mark drawn otherwise";
  }
  HitNumber start;  // the shared state back as the program starts it: opaque white
  draw_number(&start);
}

}  // namespace
