// The rules of role drawing: fade-in, scripted fades and translucency, distance culling,
// eight-direction sprites, the leader's outdoor scale, shadows and the compass.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/random_r250.h"
#include "data/map_role.h"
#include "field/compass.h"
#include "field/minimap.h"
#include "field/map_file.h"
#include "field/role_draw.h"
#include "field/role_move.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "tests/ui/placed_pictures.h"

namespace {

class RoleDraw : public ::testing::Test {
 protected:
  // Each test starts from cleared roles with slot 0 as the player, a fresh map record (map_flags
  // and display_flags 0, so not outdoor and not shaking) and no riding, so every rule below is
  // checked from these defaults.
  void SetUp() override {
    for (MapRole& r : gmMapRole) r = MapRole{};
    gmMapRole[0].RoleID = 0xFF01;
    gmMapRole[0].STATE = state_player;
    player_role_index = 0;
    gmMapRoleCount = 2;
    map_record = MapRecord{};
    party_riding = 0;
  }
  MapRole& player() { return gmMapRole[0]; }
  MapRole& role() { return gmMapRole[1]; }
};

TEST_F(RoleDraw, ANewRoleFadesInOverTwentySixDrawnFrames) {
  std::uint8_t a = 0;
  int frames = 0;
  // With the step of ten seen below, 25 calls reach 250 and the 26th clamps to 255 instead of
  // overflowing the byte; 250 and 255 both come back as 255.
  while (a < 255) {
    a = grow_draw_alpha(a);
    ++frames;
  }
  EXPECT_EQ(frames, 26);
  EXPECT_EQ(grow_draw_alpha(255), 255);
  EXPECT_EQ(grow_draw_alpha(250), 255);

  MapRole& r = role();
  // A fresh role's draw_alpha of 0 paints with alpha 0x0A, one step above it, and blend mode 2;
  // only a full 255 paints opaque with blend 0.
  RolePaint p = role_paint(r);
  EXPECT_EQ(p.colour, 0x0AFFFFFFu);
  EXPECT_EQ(p.blend, 2u);
  r.draw_alpha = 255;
  p = role_paint(r);
  EXPECT_EQ(p.colour, 0xFFFFFFFFu);
  EXPECT_EQ(p.blend, 0u) << "an opaque role is not blended";
}

TEST_F(RoleDraw, ACulledRoleKeepsItsDrawAlpha) {
  MapRole& r = role();
  r.RoleID = 5;
  r.STATE = state_distance_culled;
  r.X = 3000.0f;
  r.draw_alpha = 120;
  // The player sits at the origin, so X 3000 is beyond the 2500 limit: the role is neither drawn
  // nor faded in. At 2400 it is drawn, and its alpha grows one step, 120 to 130.
  draw_field_role(&r);
  EXPECT_EQ(r.STATE & state_drawn, 0u);
  EXPECT_EQ(r.draw_alpha, 120) << "nothing fades while the role is beyond the limit";
  r.X = 2400.0f;
  draw_field_role(&r);
  EXPECT_NE(r.STATE & state_drawn, 0u);
  EXPECT_EQ(r.draw_alpha, 130) << "back in range it goes on from where it was";
}

// The culling distance is measured straight from the player, along any axis: 3000 away is
// beyond the 2500 limit, 2400 within it, and 2500 still on it.
TEST_F(RoleDraw, TheCullingDistanceCountsEveryAxis) {
  // The player is moved off the origin so that the distance is taken from the player and not from
  // the world's origin.
  player().X = 700, player().Y = -2000, player().Z = 900;  // away from the origin on every axis
  for (int axis = 0; axis < 3; ++axis) {
    for (float away : {3000.0f, 2400.0f, 2500.0f}) {
      SCOPED_TRACE(testing::Message() << "axis " << axis << ", " << away << " away");
      MapRole& r = role();
      r = MapRole{};
      r.RoleID = 5;
      r.STATE = state_distance_culled;
      r.X = player().X, r.Y = player().Y, r.Z = player().Z;
      float* at[3] = {&r.X, &r.Y, &r.Z};
      *at[axis] += away;
      draw_field_role(&r);
      // The limit is inclusive: 2500 away is still drawn, while 3000 is not.
      EXPECT_EQ((r.STATE & state_drawn) != 0, away <= 2500.0f);
    }
  }
}

TEST_F(RoleDraw, CullingDistanceWidensForThePlayerFlagAndTheSummoningList) {
  // Either state_wide_culling on the player or the game flag flag_input_captured widens the limit
  // from 2500 to 60000.
  EXPECT_EQ(role_cull_limit(player()), 2500.0f);
  player().STATE |= state_wide_culling;
  EXPECT_EQ(role_cull_limit(player()), 60000.0f);
  player().STATE &= ~state_wide_culling;
  set_flag(flag_input_captured);
  EXPECT_EQ(role_cull_limit(player()), 60000.0f);
  // Flags are global, so the flag is cleared again before the rest of this test and the tests
  // after it.
  clear_flag(flag_input_captured);

  MapRole& r = role();
  r.RoleID = 5;
  r.X = 30000.0f;
  // This role lacks state_distance_culled, so even at 30000 it is drawn.
  draw_field_role(&r);
  EXPECT_NE(r.STATE & state_drawn, 0u) << "without STATE 0x2000 no role is culled";
}

TEST_F(RoleDraw, ScriptedFadeReachesItsTargetAndSwitchesOffAtFullAlpha) {
  MapRole& r = role();
  // In: 0 to 255 by 15 takes 17 frames, then the step is gone.
  r.fade_alpha = 0;
  r.fade_target = 255;
  r.fade_step = 15;
  r.fade_running = 1;
  int frames = 0;
  while (r.fade_running && frames < 100) {
    step_role_fade(r);
    ++frames;
  }
  EXPECT_EQ(frames, 17);
  EXPECT_EQ(r.fade_alpha, 255);
  EXPECT_EQ(r.fade_target, 0);
  EXPECT_EQ(r.fade_step, 0);
  // Out: the role stays hidden and the step stays set.
  r.fade_alpha = 255;
  r.fade_target = 0;
  r.fade_step = 100;
  r.fade_running = 1;
  for (int f = 0; f < 5; ++f) step_role_fade(r);
  EXPECT_EQ(r.fade_alpha, 0);
  EXPECT_EQ(r.fade_running, 0);
  EXPECT_EQ(r.fade_step, 100);
  step_role_fade(r);
  EXPECT_EQ(r.fade_alpha, 0) << "a stopped fade does not move";
}

TEST_F(RoleDraw, ModelPaintTakesTranslucencyThenTheFade) {
  struct Row {
    std::uint8_t opacity, fade_alpha, fade_step;
    std::uint32_t draw_flags;
    std::uint32_t colour, blend;
  } rows[] = {
      {0, 0, 0, 0, 0xFFFFFFFF, 0},      // plain
      {128, 0, 0, 0, 0x80FFFFFF, 2},    // translucent
      {255, 0, 0, 0, 0xFFFFFFFF, 0},    // 255 is drawn opaque
      {0, 90, 10, 0, 0x5AFFFFFF, 2},    // the fade's alpha (not running: it stays)
      {0, 90, 10, 1, 0x5AFFFFFF, 0},    // bit 0x1 keeps the blend mode
      {128, 90, 10, 0, 0x5AFFFFFF, 2},  // the fade wins over translucency
  };
  for (const Row& row : rows) {
    MapRole r;
    r.opacity = row.opacity;
    r.fade_alpha = row.fade_alpha;
    r.fade_step = row.fade_step;
    r.anim.draw_flags = row.draw_flags;
    const RolePaint p = model_role_paint(r, {0xFFFFFFFF, 0});
    EXPECT_EQ(p.colour, row.colour) << int(row.opacity) << "/" << int(row.fade_step);
    EXPECT_EQ(p.blend, row.blend) << int(row.opacity) << "/" << int(row.fade_step);
  }
}

TEST_F(RoleDraw, TranslucentRolesAreThoseThatBlend) {
  MapRole r;
  // A role is translucent if any one of these holds: low four bits of draw_flags, opacity,
  // fade_step or act_events_translucent.
  EXPECT_FALSE(role_is_translucent(r));
  r.anim.draw_flags = 0x10000;
  EXPECT_FALSE(role_is_translucent(r)) << "only the low four bits are a blend mode";
  r.anim.draw_flags = 2;
  EXPECT_TRUE(role_is_translucent(r));
  r = MapRole{};
  r.opacity = 1;
  EXPECT_TRUE(role_is_translucent(r));
  r = MapRole{};
  r.fade_step = 1;
  EXPECT_TRUE(role_is_translucent(r));
  r = MapRole{};
  r.anim.events = act_events_translucent;
  EXPECT_TRUE(role_is_translucent(r));
}

TEST(EightDirections, SectorFollowsDirectionAgainstTheCameraYaw) {
  struct Row {
    float dir, yaw;
    std::uint16_t qq, want;
  } rows[] = {
      {0, 0, 0, 0},        {22.4f, 0, 0, 0},   {22.5f, 0, 0, 1},   {45, 0, 3, 1},
      {337.5f, 0, 0, 0},   {337.4f, 0, 0, 7},  {180, 0, 17, 20},   {90, 90, 9, 8},
      {10, 400, 0, 7},     // DIR - yaw = -390: the same as 330
      {-400, 0, 0, 7},     // -400 is 320 degrees
      {0, 725, 8, 8},      // yaw beyond two turns: -5 is 355
      {359.9f, 0, 0, 0},
  };
  // The rows fit the rule: sector = floor(((DIR − yaw + 22.5) wrapped to 0..360) / 45), and the
  // result is qq with its low three bits replaced by the sector. For example, 180 seen from 0 is
  // sector 4, and 17 becomes 16 + 4 = 20.
  for (const Row& r : rows)
    EXPECT_EQ(eight_direction_qq(r.dir, r.yaw, r.qq), r.want) << r.dir << " seen from " << r.yaw;
}

TEST(EightDirections, TurningFortyFiveDegreesStepsTheQqByOne) {
  for (float dir = 0; dir < 360; dir += 45) {
    const int a = eight_direction_qq(dir, 30, 16), b = eight_direction_qq(dir + 45, 30, 16);
    // Inside the block of 16, each extra 45 degrees adds one to the sector, and sector 7 wraps
    // back to 0, a step of −7.
    EXPECT_EQ((b - 16) - (a - 16), (a - 16) == 7 ? -7 : 1) << dir;
  }
}

TEST_F(RoleDraw, TheLeaderWalksSmallerOnOutdoorMaps) {
  MapRole r;
  r.RoleID = 1;
  r.scale = 0.2f;
  EXPECT_EQ(role_model_scale(r), 0.2f);
  map_record.map_flags = map_outdoor;
  // Only RoleID 1, on a map_outdoor map and not riding, gets a changed scale; 0.2 becomes −0.4.
  EXPECT_EQ(role_model_scale(r), -0.4f);
  party_riding = 1;
  EXPECT_EQ(role_model_scale(r), 0.2f) << "riding: the mount's own scale";
  party_riding = 0;
  r.RoleID = 2;
  EXPECT_EQ(role_model_scale(r), 0.2f);
}

TEST_F(RoleDraw, ShadowsNeedADrawnModelRoleWithAShadowBit) {
  struct Row {
    std::uint32_t state;
    std::uint8_t kind;
    bool casts;
  } rows[] = {
      {state_drawn | 0x2000, 0, true},  {state_drawn | 0x4000, 0, true},  {0x2000 | 0x4000, 0, false},
      {state_drawn, 0, false},          {state_drawn | 0x2000, 1, false}, {state_drawn | 0x2000 | 0x80, 0, false},
  };
  for (const Row& row : rows) {
    MapRole r;
    r.STATE = row.state;
    r.anim.kind = row.kind;
    // A shadow needs state_drawn plus bit 0x2000 or 0x4000, anim.kind 0, and bit 0x80 clear.
    EXPECT_EQ(role_casts_shadow(r), row.casts) << std::hex << row.state << " kind " << int(row.kind);
  }
}

// While the map shakes every coordinate moves by a whole 0..9, never back; still, not at all.
TEST_F(RoleDraw, AShakingMapMovesThePointForwardByUpToNine) {
  const G3dVector still = map_shake(100, -50, 7);
  EXPECT_EQ(still.x, 100.0f);
  EXPECT_EQ(still.y, -50.0f);
  EXPECT_EQ(still.z, 7.0f);
  map_record.display_flags = map_display_shake;
  // Seeding the generator makes the 200 samples the same on every run.
  init_random(7);
  bool moved = false;
  for (int i = 0; i < 200; ++i) {
    const G3dVector p = map_shake(100, -50, 7);
    const float d[3] = {p.x - 100, p.y + 50, p.z - 7};
    for (float v : d) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 9.0f);
      EXPECT_EQ(v, std::floor(v));
      moved = moved || v != 0;
    }
  }
  EXPECT_TRUE(moved);
}

TEST(Compass, SpinWrapsAndTheRoseTurnsAgainstTheYaw) {
  float spin = 0;
  // Each call adds 0.5, so 719 calls reach 359.5 and the next wraps to 0.
  for (int i = 0; i < 719; ++i) spin = next_compass_spin(spin);
  EXPECT_EQ(spin, 359.5f);
  EXPECT_EQ(next_compass_spin(spin), 0.0f);
  const struct {
    float yaw, turn;
  } cases[] = {
      {0, 0},        // a whole turn is none
      {90, 270},     // against the yaw
      {360, 0},
      {500, -140},   // past a turn, still against it
      {-90, 90},     // below 0, as the same heading within the turn
      {-360, 0},
  };
  // The rows fit fmod(360 − yaw, 360). For example, 90 gives 270, 500 gives fmod(−140, 360) =
  // −140, and −90 gives 90.
  for (const auto& c : cases) EXPECT_EQ(compass_rose_turn(c.yaw), c.turn) << c.yaw;
}

// The compass's dial stands 15 left of and 10 above the corner of the minimap's box, wherever the
// box is.
TEST(CompassFrame, TheDialStandsByTheMinimapsCorner) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder dir(true);
  const test_support::PlacedPictures pictures(dir.path(), {{compass_act, 3}});
  ASSERT_TRUE(pictures.ok());
  // The minimap rectangle and compass_spin are globals; they are saved here and restored after the
  // loop for the tests that follow.
  const int box[4] = {minimap.left(), minimap.top(), minimap.right(), minimap.bottom()};
  const float spin = compass_spin;
  for (const auto& [left, top] : {std::pair{100, 50}, std::pair{400, 220}}) {
    SCOPED_TRACE(left);
    minimap.SetRect(left, top, left + 200, top + 150);
    test_support::ScreenDevice::clear(0);
    draw_compass();
    // Of the three pictures placed under compass_act, picture 0 is the dial, and it is expected at
    // (left − 15, top − 10) for both boxes.
    EXPECT_EQ(pictures.find(compass_act, 0), test_support::drawn_at(left - 15, top - 10));
  }
  minimap.SetRect(box[0], box[1], box[2], box[3]);
  compass_spin = spin;
}

}  // namespace
