// The loading screen of a map change, through start-up's display: the world's load fills the bar
// step by step, each step shown at once, before the map change's own last two steps.
#include <gtest/gtest.h>

#include <vector>

#include "app/startup.h"
#include "core/game_mode.h"
#include "data/map_role.h"
#include "data/maps_init.h"
#include "data/role_rows.h"
#include "field/map_change.h"
#include "platform/display.h"
#include "platform/display_seams.h"
#include "platform/window.h"
#include "tests/app/game_harness.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_maps.h"
#include "ui/title/new_game.h"

namespace {

// The bar's track: 283 x 14 from (200, 430). The sample's fill is green on the black track.
constexpr int track_x = 200, track_y = 430, track_w = 283;

// The tenths a shown frame's bar is filled to, read along the track's middle row; -1 when the
// frame shows no bar (its track is not black past the fill).
int bar_tenths(const platform::WindowSnapshot& frame) {
  if (frame.width != 640 || frame.pixels.size() != 640u * 480u) return -1;
  int filled = 0, empty = 0;
  for (int x = track_x + 1; x < track_x + track_w - 1; ++x) {
    const std::uint16_t p = frame.pixels[std::size_t(track_y + 7) * 640 + std::size_t(x)];
    const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    if (g > 40 && r < 16 && b < 16) ++filled;
    else if (p == 0) ++empty;
  }
  if (filled + empty < track_w - 2) return -1;
  return (filled * 10 + track_w / 2) / track_w;
}

class MapLoadingScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(init_game(game_.window(), platform::program_instance()), 1); }
  void TearDown() override {
    platform::keep_presented_frames(false);
    end_game();
  }

  // The tenths of each frame shown while the field enters the sample village as a new game does.
  std::vector<int> shown_while_entering_the_village() {
    setup_party();
    read_maps_init();
    read_maps_role(0);
    set_maps_role_map(gmMapRole[player_role_index].RoleID, fixtures::sample_village);
    GameMode = mode_field;
    platform::keep_presented_frames(true);
    enter_map(fixtures::sample_village, float(kit::sample_village_start.x), 0,
              float(kit::sample_village_start.z), 90);
    std::vector<int> tenths;
    for (const platform::WindowSnapshot& frame : platform::kept_presented_frames())
      tenths.push_back(bar_tenths(frame));
    platform::keep_presented_frames(false);
    return tenths;
  }
  GameHarness game_;
};

// The village's world is packed and has collision triangles, a collision grid and wall boxes:
// every step of the loader, 0 to 8, then the map change's 9 and 10. Each is a frame of its own,
// in order; nothing else is shown between them.
TEST_F(MapLoadingScreen, TheWorldsLoadFillsTheBarStepByStepBeforeTheMapsLastSteps) {
  EXPECT_EQ(shown_while_entering_the_village(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
