// The sample's window frame over the field: the ground its backdrop leaves under a box must let
// every light text the pages write on it read, and its border must stand out from that ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/startup.h"
#include "core/text_colours.h"
#include "g3d/renderer.h"
#include "platform/window.h"
#include "tests/app/game_harness.h"
#include "tests/fixtures/contrast.h"
#include "ui/ui_numbers.h"
#include "ui/window_frame.h"

namespace {

struct Colour8 {
  int r, g, b;
};

Colour8 unpack_565(std::uint16_t p) {
  const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}
std::uint16_t pack_565(Colour8 c) { return std::uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }
Colour8 of_table(std::uint32_t rgb) { return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}; }

std::uint32_t rgb_of(Colour8 c) { return std::uint32_t(c.r << 16 | c.g << 8 | c.b); }
double contrast(Colour8 a, Colour8 b) { return fixtures::contrast_ratio(rgb_of(a), rgb_of(b)); }

// The light text colours the pages write on this frame: white (message boxes, dialogs, options,
// the placement list's neighbours), 6 and 7 (the monster panel, the use box, the learned-art
// banner), 9 (the chosen option) and 20 (the summon page's egg count, the placement list).
constexpr int light_texts[] = {0, 6, 7, 9, 20};

// Fields a box is opened over: the path's pale ground and sky as the player sees them, grass, and
// the brightest a field can be.
constexpr Colour8 fields[] = {{169, 186, 216}, {110, 160, 70}, {200, 190, 150}, {255, 255, 255}};

class WindowFrameGround : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(init_game(game_.window(), platform::program_instance()), 1); }
  void TearDown() override { end_game(); }

  // The frame drawn over a field of one colour; the pixels of its middle and of its top border.
  void draw_over(Colour8 field, bool more_opaque, Colour8* ground, Colour8* border) {
    std::uint16_t* p = renderer.lock_back_buffer();
    ASSERT_NE(p, nullptr);
    std::fill(p, p + 640 * 480, pack_565(field));
    renderer.unlock_back_buffer(p);
    if (more_opaque)
      draw_window_frame_bg(window_frame_act, 100, 100, 240, 120, 1);
    else
      draw_window_frame(window_frame_act, 100, 100, 240, 120);
    p = renderer.lock_back_buffer();
    ASSERT_NE(p, nullptr);
    *ground = unpack_565(p[160 * 640 + 220]);
    *border = unpack_565(p[100 * 640 + 220]);
    renderer.unlock_back_buffer(p);
  }

  GameHarness game_;
};

TEST_F(WindowFrameGround, LightTextReadsOnTheGroundAndTheBorderStandsOut) {
  for (bool more_opaque : {false, true}) {
    for (const Colour8& field : fields) {
      SCOPED_TRACE(::testing::Message() << (more_opaque ? "backdrop 0xB4" : "backdrop 0x96") << " over field "
                                        << field.r << "," << field.g << "," << field.b);
      Colour8 ground{}, border{};
      draw_over(field, more_opaque, &ground, &border);
      for (int colour : light_texts) {
        EXPECT_GE(contrast(of_table(text_colour_table[colour]), ground), 3.0)
            << "text colour " << colour << " on ground " << ground.r << "," << ground.g << "," << ground.b;
      }
      EXPECT_GE(contrast(border, ground), 3.0) << "border " << border.r << "," << border.g << "," << border.b;
    }
  }
}

}  // namespace
