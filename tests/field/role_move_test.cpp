// Role movement against the collision floor, walls, the grid's edge and the bounds rectangle,
// on the synthetic field of walk_world.
#include "field/role_move.h"

#include <algorithm>
#include <cmath>

#include "core/flags.h"
#include "core/game_flags.h"
#include "tests/field/walk_world.h"
#include "tests/fixtures/wld_kit.h"

namespace {
using walk_test::WalkWorld;

class RoleMove : public WalkWorld {};

G3dVector quad_centre(const MapRole& r) {
  G3dVector c{};
  for (const G3dVertex& v : r.shadow_quad) c.x += v.x / 4, c.y += v.y / 4, c.z += v.z / 4;
  return c;
}

float quad_centre_x(const MapRole& r) { return quad_centre(r).x; }

TEST_F(RoleMove, TheFloorWithinTheWindowCarriesTheRole) {
  struct Case {
    const char* what;
    float x, y, dx;
    int result;
    float x_after, y_after;
    float dy = 0;
  } cases[] = {
      {"a zero move snaps down", 100, 30, 0, 1, 100, 0},
      {"a zero move snaps up", 100, -90, 0, 1, 100, 0},
      {"floor more than 100 below is not found", 100, 150, 0, 0, 100, 150},
      {"a step up onto the raised floor", 480, 0, 30, 1, 510, walk_test::step_height},
      {"stacked floors: the first listed wins, not the nearest", 790, 0, 20, 1, 810, walk_test::upper_height},
      {"a cell without floor refuses", 690, 0, 20, 0, 690, 0},
      {"beyond the grid's edge", 990, 0, 20, 0, 990, 0},
      {"a rise of 60 looks for the floor 60 higher", 100, -150, 0, 1, 100, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int i = add_role(100, c.x, c.y, 500);
    EXPECT_EQ(move_role(&role(i), c.dx, c.dy, 0), c.result);
    EXPECT_FLOAT_EQ(role(i).X, c.x_after);
    EXPECT_FLOAT_EQ(role(i).Y, c.y_after);
    EXPECT_FLOAT_EQ(role(i).Z, 500);
  }
}

// The shadow is the role's own size, except the leader's (RoleID 1) on an outdoor map: 16, or 40
// while the party rides.
TEST_F(RoleMove, TheLeadersShadowOutdoorsIsSmallOrTheMountsSize) {
  struct Case {
    const char* what;
    std::uint16_t id;
    bool outdoor;
    int riding;
    float half;
  } cases[] = {
      {"a role outdoors: its own", 2, true, 0, 10},
      {"the leader indoors: its own", 1, false, 1, 10},
      {"the leader outdoors", 1, true, 0, 16},
      {"the leader outdoors, riding", 1, true, 1, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_record.map_flags = c.outdoor ? map_outdoor : 0;
    party_riding = c.riding;
    const int i = add_role(c.id, 100, 0, 500);
    ASSERT_EQ(move_role(&role(i), 10, 0, 0), 1);
    float lo = 1e9f, hi = -1e9f;
    for (const G3dVertex& v : role(i).shadow_quad) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    EXPECT_NEAR((hi - lo) / 2, c.half, 0.01);
    EXPECT_NEAR(quad_centre_x(role(i)), 110, 0.01);
  }
}

TEST_F(RoleMove, AFloorMoveKeepsTheCellCentreUnderTheFeet) {
  const int i = add_role(100, 480, 0, 420);
  ASSERT_EQ(move_role(&role(i), 30, 0, 0), 1);
  EXPECT_FLOAT_EQ(role(i).cell_centre[0], 550);
  EXPECT_FLOAT_EQ(role(i).cell_centre[1], 50);
  EXPECT_FLOAT_EQ(role(i).cell_centre[2], 450);
}

// The cell under a role is found by its x and z alone: the grid's height cell and origin play no
// part.
TEST_F(RoleMove, TheGridsHeightCellAndOriginFindNoCell) {
  const int i = add_role(100, 660, 0, 420);  // to 690: a cell short of those without floor
  map_grid_origin[1] = -95, map_grid_cell[1] = 7;
  ASSERT_EQ(move_role(&role(i), 30, 0, 0), 1);
  EXPECT_FLOAT_EQ(role(i).X, 690);
  EXPECT_FLOAT_EQ(role(i).cell_centre[0], 650);
  const int j = add_role(101, 100, 0, 960);  // to 990: the grid's last row
  ASSERT_EQ(move_role(&role(j), 0, 0, 30), 1);
  EXPECT_FLOAT_EQ(role(j).Z, 990);
}

TEST_F(RoleMove, NegativeTargetsAreRefusedWhateverTheOrigin) {
  map_grid_origin[0] = map_grid_origin[2] = -500;  // cells now cover -500..500
  const int i = add_role(100, 10, 0, 10);
  EXPECT_EQ(move_role(&role(i), -20, 0, 0), 0);
  EXPECT_EQ(move_role(&role(i), 0, 0, -20), 0);
  EXPECT_FLOAT_EQ(role(i).X, 10);
  EXPECT_EQ(move_role(&role(i), 20, 0, 0), 1);
}

TEST_F(RoleMove, AWallStopsTheRoleButTheShadowMovesToTheTarget) {
  const int i = add_role(100, 250, 0, 500);
  EXPECT_EQ(move_role(&role(i), 30, 0, 0), 0);
  EXPECT_FLOAT_EQ(role(i).X, 250);
  EXPECT_NEAR(quad_centre_x(role(i)), 280, 0.01);
  set_flag(flag_wall_test_off);
  EXPECT_EQ(move_role(&role(i), 30, 0, 0), 1) << "walls are skipped while a talk event runs";
}

TEST_F(RoleMove, TheBoundsRectangleHoldsOnlyThePlayer) {
  role_bounds = {0, 0, 200, 200, 1};
  const int player = add_role(0xFF01, 150, 0, 150, state_player);
  const int other = add_role(100, 150, 0, 150);
  EXPECT_EQ(move_role(&role(player), 60, 0, 0), 0);
  EXPECT_EQ(move_role(&role(player), 50, 0, 50), 1) << "the edges belong to the rectangle";
  EXPECT_EQ(move_role(&role(other), 60, 0, 0), 1);
  role_bounds.on = 0;
  EXPECT_EQ(move_role(&role(player), 60, 0, 0), 1);
}

TEST_F(RoleMove, WithFlag8042ThePlayerIgnoresCollisionOthersDoNot) {
  set_flag(flag_collisions_off);
  const int player = add_role(0xFF01, 250, 0, 500, state_player);
  const int other = add_role(100, 250, 0, 500);
  EXPECT_EQ(move_role(&role(player), 30, 7, 0), 1);
  EXPECT_FLOAT_EQ(role(player).Y, 7) << "not set on the floor either";
  EXPECT_EQ(move_role(&role(player), 2000, 0, 0), 1) << "off the grid";
  EXPECT_EQ(move_role(&role(other), 30, 0, 0), 0);
}

TEST_F(RoleMove, WithoutAWorldOrWithABadGridNothingMovesOnTheFloor) {
  const int i = add_role(100, 100, 0, 100);
  map_grid_cell[0] = 0;
  EXPECT_EQ(move_role(&role(i), 10, 0, 0), 0);
  map_grid_cell[0] = -100;
  EXPECT_EQ(move_role(&role(i), 10, 0, 0), 0);
  map_grid_cell[0] = walk_test::cell;
  map_world = nullptr;
  EXPECT_EQ(move_role(&role(i), 10, 0, 0), 0);
  map_world = &world;
  map_grid_count[0] = 0;
  EXPECT_EQ(move_role(&role(i), 10, 0, 0), 0);
  map_grid_count[0] = 10;
  EXPECT_EQ(move_role(&role(i), 1e30f, 0, 0), 0) << "a huge target is outside, not an overflow";
  EXPECT_EQ(move_role(&role(i), NAN, 0, 0), 0);
  EXPECT_FLOAT_EQ(role(i).X, 100);
}

// A grid one cell wide carries the role within its one cell and refuses a move past it.
TEST_F(RoleMove, AGridOneCellWideCarriesTheRoleInItsCell) {
  map_grid_count[0] = 1;
  const int i = add_role(100, 10, 0, 500);
  EXPECT_EQ(move_role(&role(i), 20, 0, 0), 1);
  EXPECT_FLOAT_EQ(role(i).X, 30);
  EXPECT_EQ(move_role(&role(i), walk_test::cell, 0, 0), 0) << "past the one cell";
  EXPECT_FLOAT_EQ(role(i).X, 30);
  map_grid_count[0] = 10;
}

// On level floor the shadow lies level, one above the floor, under the role; a floating role's
// shadow goes with it to where it moved.
TEST_F(RoleMove, TheShadowLiesLevelUnderTheRolesNewPlace) {
  const struct {
    const char* what;
    std::uint32_t state;
    float y, floor;
  } cases[] = {{"on the ground", 0, 0, 0}, {"on the step", 0, walk_test::step_height, walk_test::step_height},
               {"floating over the ground", state_floats, 150, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 0;
    const int i = add_role(100, c.floor > 0 ? 520 : 100, c.y, 100, c.state);
    ASSERT_EQ(move_role(&role(i), 30, 0, 0), 1);
    for (const G3dVertex& v : role(i).shadow_quad) EXPECT_NEAR(v.y, c.floor + 1, 0.01);
    EXPECT_NEAR(quad_centre_x(role(i)), role(i).X, 0.01);
  }
}

// The shadow's picture lies face up, not mirrored, on level floor and on a slope alike: seen from
// above, its corners run the same way round, and the quad lies along the floor (the ground is
// tilted here, rising along x or z).
TEST_F(RoleMove, TheShadowLiesFaceUpOnLevelAndSlopedFloor) {
  const struct {
    const char* what;
    float rise_x, rise_z;  // floor height per unit of x and of z
    float lift = 0;        // its height at the origin
  } cases[] = {{"level", 0, 0},
               {"rising along x", 0.5f, 0},
               {"rising along z", 0, 0.5f},
               {"rising along x from 30 up", 0.5f, 0, 30},
               {"rising along z from 30 up", 0, 0.5f, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t t : {0u, 1u}) {  // the ground's two triangles, their planes made afresh
      CollTri& tri = world.Mask.lpCollTri[t];
      auto tilted = [&](const float* k) { return G3dVector{k[0], k[0] * c.rise_x + k[2] * c.rise_z + c.lift, k[2], 0}; };
      tri = kit::coll_tri(tilted(tri.k0), tilted(tri.k1), tilted(tri.k2));
    }
    gmMapRoleCount = 0;
    const int i = add_role(100, 100, 100 * (c.rise_x + c.rise_z) + c.lift, 100);
    ASSERT_EQ(move_role(&role(i), 0, 0, 0), 1);
    const G3dVertex* q = role(i).shadow_quad;
    const float ax = q[1].x - q[0].x, az = q[1].z - q[0].z, bx = q[3].x - q[0].x, bz = q[3].z - q[0].z;
    EXPECT_GT(az * bx - ax * bz, 0) << "the corners run the level floor's way round";
    // The quad lies along the floor: from corner to corner it rises as the floor does.
    for (int k = 1; k < 4; ++k)
      EXPECT_NEAR(q[k].y - q[0].y, (q[k].x - q[0].x) * c.rise_x + (q[k].z - q[0].z) * c.rise_z, 0.01f) << k;
  }
}

TEST_F(RoleMove, AFloatingRoleMovesAnywhereAndItsShadowStaysInTheGrid) {
  const int i = add_role(100, 100, 200, 100, state_floats);
  EXPECT_EQ(move_role(&role(i), 0, 0, 0), 1);
  EXPECT_NEAR(role(i).shadow_quad[0].y, 1, 0.01) << "the shadow lies on the floor below";
  EXPECT_EQ(move_role(&role(i), 5000, 30, -5000), 1);
  EXPECT_FLOAT_EQ(role(i).X, 5100);
  EXPECT_FLOAT_EQ(role(i).Y, 230);
  EXPECT_FLOAT_EQ(role(i).Z, -4900);
  role(i).X = 100, role(i).Z = 100;
  role(i).STATE |= state_jumping;
  EXPECT_EQ(move_role(&role(i), 0, 0, 0), 0) << "a jumping role collides: no floor within 100 of y 200";
}

TEST_F(RoleMove, TheMountGlidesOverAGapOnOutdoorMaps) {
  map_record.map_flags = map_outdoor;
  const int mount = add_role(1, 690, 0, 500);
  role(mount).anim.act = mount_act;
  EXPECT_EQ(move_role(&role(mount), 20, 0, 0), 1);
  EXPECT_FLOAT_EQ(role(mount).X, 710);
  EXPECT_FLOAT_EQ(role(mount).Y, 0) << "it keeps its height over the gap";
  // Its shadow lies just above the floor it glides toward, the upper one beyond the gap, under its
  // new place: a shadow below that floor would be hidden by it.
  const G3dVector shadow = quad_centre(role(mount));
  EXPECT_NEAR(shadow.y, walk_test::upper_height + 1, 0.01);
  EXPECT_NEAR(shadow.x, 710, 0.01);
  EXPECT_NEAR(shadow.z, 500, 0.01);
  const int short_step = add_role(2, 699, 0, 500);
  role(short_step).anim.act = mount_act;
  EXPECT_EQ(move_role(&role(short_step), 1, 0, 0), 0) << "no floor within 51 steps";
  const int walker = add_role(3, 690, 0, 500);
  EXPECT_EQ(move_role(&role(walker), 20, 0, 0), 0);
  map_record.map_flags = 0;
  EXPECT_EQ(move_role(&role(mount), 20, 0, 0), 0) << "indoors the mount does not glide";
}

// The mount looks up to 51 steps ahead for floor beyond the gap (x 700..800): floor met at the
// 51st step still lets it glide, floor first met at the 52nd does not.
TEST_F(RoleMove, TheMountLooksFiftyOneStepsAhead) {
  map_record.map_flags = map_outdoor;
  const struct {
    float x;
    int moved;
  } starts[] = {{749.5f, 1}, {748.5f, 0}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.x);
    const int mount = add_role(1, s.x, 0, 500);
    role(mount).anim.act = mount_act;
    EXPECT_EQ(move_role(&role(mount), 1, 0, 0), s.moved);
    EXPECT_FLOAT_EQ(role(mount).X, s.x + float(s.moved));
  }
  map_record.map_flags = 0;
}

TEST(RoleDirections, YawsFollowTheGroundConvention) {
  struct Case {
    float x, z, yaw;
  } cases[] = {{0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    EXPECT_NEAR(calc_dir_angle(G3dVector{c.x, 0, c.z, 0}, G3dVector{0, 0, 0, 0}), c.yaw, 0.01);
  }
  float yaw = 123;
  EXPECT_FALSE(ground_yaw(0, 0, &yaw));
  EXPECT_EQ(yaw, 123);
}

TEST(RoleLookup, FindRoleGivesTheFirstMatchOrNone) {
  gmMapRoleCount = 3;
  gmMapRole[0].RoleID = 5, gmMapRole[1].RoleID = 7, gmMapRole[2].RoleID = 7;
  gmMapRole[3].RoleID = 9;  // beyond the count
  EXPECT_EQ(find_role(7), 1);
  EXPECT_EQ(find_role(9), 0xFFFF);
  EXPECT_EQ(find_role(8), 0xFFFF);
}

// A floating role's shadow is cast from 50 above its head at its new place, straight down: it
// lies on the ground under the new x and z; a role risen through the ground from below shades it
// once the probe starts above it, and one sunk so deep that the probe starts below the ground
// leaves its shadow where it last lay.
TEST_F(RoleMove, AFloatingRolesShadowIsCastFromItsNewPlace) {
  const struct {
    const char* what;
    float x, y, z;     // where it starts, its shadow first cast there
    float dx, dy, dz;  // its move
    G3dVector shadow;  // the shadow's centre after the move
  } cases[] = {
      {"flying along over the ground", 100, 150, 100, 30, 0, 20, {130, 1, 120, 0}},
      {"rising up through the ground", 100, -300, 500, 30, 250, 0, {130, 1, 500, 0}},
      {"sinking out of the probe's reach", 100, 0, 500, 30, -200, 0, {100, 1, 500, 0}},
  };
  map_grid_origin[1] = -1000;  // the probe goes down to the grid's foot, well under the ground
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 0;
    const int i = add_role(100, c.x, c.y, c.z, state_floats);
    ASSERT_EQ(move_role(&role(i), 0, 0, 0), 1);
    ASSERT_EQ(move_role(&role(i), c.dx, c.dy, c.dz), 1);
    for (const G3dVertex& v : role(i).shadow_quad) EXPECT_NEAR(v.y, c.shadow.y, 0.01);
    const G3dVector centre = quad_centre(role(i));
    EXPECT_NEAR(centre.x, c.shadow.x, 0.01);
    EXPECT_NEAR(centre.z, c.shadow.z, 0.01);
  }
}

// The mount's look-ahead ends where the grid does: a step whose look-ahead lands exactly on 0
// still finds the floor there (the cell at 0 is the grid's first), while one whose look-ahead
// leaves the grid before it meets floor refuses the step and leaves the mount where it stood.
TEST_F(RoleMove, TheMountsLookAheadEndsAtTheGridsEdges) {
  map_record.map_flags = map_outdoor;
  // The ground reaches past x and z 0, so that 0 lies inside it rather than on its edge.
  for (std::size_t t : {0u, 1u}) {
    CollTri& tri = world.Mask.lpCollTri[t];
    auto widened = [](const float* k) { return G3dVector{k[0] > 0 ? k[0] : -100, k[1], k[2] > 0 ? k[2] : -100, 0}; };
    tri = kit::coll_tri(widened(tri.k0), widened(tri.k1), widened(tri.k2));
  }
  CollArray& grid = *world.lpCollArray;
  const struct {
    const char* what;
    int axis;           // 0: x, 2: z
    float from, step;   // along that axis; the other stays at 250, in the ground's cells 2
    int cleared_cell;   // the cell along the axis emptied of floor
    int grid_cells;     // the grid's cells along the axis
    int moved;
  } cases[] = {
      {"x: over a gap onto floor at 0", 0, 100, -50, 1, 10, 1},
      {"z: over a gap onto floor at 0", 2, 100, -50, 1, 10, 1},
      {"x: the gap runs off the grid", 0, 690, 20, 7, 8, 0},
      {"z: the gap runs off the grid", 2, 690, 20, 7, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cells start 50 short of 0 along the axis: the step's target and the look-ahead at 0 lie in
    // two cells.
    map_grid_origin[c.axis] = c.step < 0 ? -50.0f : 0.0f;
    map_grid_count[c.axis] = c.grid_cells;
    const std::size_t along = std::size_t(c.cleared_cell), across = 2;
    CollCell& cell = grid.lpColl[c.axis == 0 ? across * grid.nx + along : along * grid.nx + across];
    const CollCell kept = cell;
    cell.count = 0;
    gmMapRoleCount = 0;
    const float x = c.axis == 0 ? c.from : 250, z = c.axis == 0 ? 250 : c.from;
    const int mount = add_role(1, x, 0, z);
    role(mount).anim.act = mount_act;
    EXPECT_EQ(move_role(&role(mount), c.axis == 0 ? c.step : 0, 0, c.axis == 0 ? 0 : c.step), c.moved);
    EXPECT_FLOAT_EQ(c.axis == 0 ? role(mount).X : role(mount).Z, c.from + float(c.moved) * c.step);
    EXPECT_FLOAT_EQ(role(mount).Y, 0);
    cell = kept;
    map_grid_origin[c.axis] = 0;
    map_grid_count[c.axis] = 10;
  }
  map_record.map_flags = 0;
}

// The direction is the yaw from the second point to the first, wherever the two stand: only their
// difference counts, taken modulo a whole turn.
TEST(RoleDirections, TheYawRunsFromTheSecondPointToTheFirst) {
  const struct {
    G3dVector from, to;
    float yaw;
  } cases[] = {{{100, 0, 200, 0}, {100, 0, 150, 0}, 0},   {{100, 0, 200, 0}, {130, 5, 200, 0}, 90},
               {{-40, 0, 70, 0}, {-40, 0, 90, 0}, 180},   {{300, 0, -20, 0}, {250, 0, -20, 0}, 270},
               {{10, 0, 10, 0}, {20, 0, 0, 0}, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    EXPECT_NEAR(calc_dir_angle(c.to, c.from), c.yaw, 0.01);
  }
}

// The grid's near edges are its own: a step onto x 0 or z 0 is taken, one a little past them is
// refused.
TEST_F(RoleMove, AStepOntoTheGridsNearEdgesIsTaken) {
  const struct {
    float dx, dz;
    int result;
  } steps[] = {{-10, 0, 1}, {0, -10, 1}, {-9.5f, 0, 1}, {-10.5f, 0, 0}, {0, -10.5f, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.dx << ", " << s.dz);
    const int i = add_role(100, 10, 0, 10);
    EXPECT_EQ(move_role(&role(i), s.dx, 0, s.dz), s.result);
    EXPECT_FLOAT_EQ(role(i).X, s.result ? 10 + s.dx : 10);
    EXPECT_FLOAT_EQ(role(i).Z, s.result ? 10 + s.dz : 10);
  }
}

}  // namespace
