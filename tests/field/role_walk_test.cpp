// Role-to-role collisions: touches, blocks, pushes, standing on roles and stepping away.
#include "field/role_walk.h"

#include <algorithm>
#include <cmath>

#include "core/flags.h"
#include "core/game_flags.h"
#include "field/role_move.h"
#include "tests/field/walk_world.h"
#include "tests/fixtures/act_kit.h"
#include "tests/g3d/act_folder.h"

namespace {
using walk_test::WalkWorld;

class RoleWalk : public WalkWorld {
 protected:
  int player = add_role(0xFF01, 100, 0, 100, state_player);
  MapRole& p() { return role(player); }
};

TEST_F(RoleWalk, AToucherReportsItsIndexAndNothingMoves) {
  const int v = add_role(100, 125, 0, 100, state_touch_talk);
  p().DIR = 90;
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), v);
  EXPECT_FLOAT_EQ(p().X, 100);
  EXPECT_FLOAT_EQ(role(v).X, 125);
}

TEST_F(RoleWalk, RolesBlockPassOrStepThePlayerAside) {
  struct Case {
    const char* what;
    std::uint32_t state;
    bool player_moves;
    int result;  // -1 free, 1 the other role's index
    float player_x;
  } cases[] = {
      {"a plain role: the player steps 3 away", 0, true, 1, 97},
      {"a role others pass through", state_pass_through, true, -1, 110},
      {"a role that does not block the player", state_no_block, true, -1, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().X = 100;
    const int v = add_role(100, 121, 0, 100, c.state);
    ASSERT_EQ(v, 1);
    EXPECT_EQ(walk_role(&p(), 10, 0, 0), c.result);
    EXPECT_NEAR(p().X, c.player_x, 0.01);
  }
}

// While a talk runs (flag 8052) roles move through each other: no role blocks, and a touch role
// starts no talk.
TEST_F(RoleWalk, WhileATalkRunsRolesPassThroughEachOther) {
  for (std::uint32_t state : {std::uint32_t(0), std::uint32_t(state_touch_talk)}) {
    SCOPED_TRACE(state);
    gmMapRoleCount = 1;
    p().X = 100;
    add_role(100, 121, 0, 100, state);
    set_flag(flag_wall_test_off);
    const int result = walk_role(&p(), 10, 0, 0);
    clear_flag(flag_wall_test_off);
    EXPECT_EQ(result, -1);
    EXPECT_NEAR(p().X, 110, 0.01);
  }
}

// The step aside is refused when it would take the player into a third role.
TEST_F(RoleWalk, AStepAsideIntoAnotherRoleIsRefused) {
  const int blocker = add_role(100, 121, 0, 100);
  add_role(101, 79, 0, 100);  // just clear of the player, not of the step aside
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), blocker);
  EXPECT_FLOAT_EQ(p().X, 100);
  EXPECT_FLOAT_EQ(p().Z, 100);
}

TEST_F(RoleWalk, AnotherRoleIsStoppedWithoutStepping) {
  const int mover = add_role(100, 100, 0, 300);
  const int wall = add_role(101, 115, 0, 300);
  EXPECT_EQ(walk_role(&role(mover), 10, 0, 0), wall);
  EXPECT_FLOAT_EQ(role(mover).X, 100);
  role(wall).flagEx = flagex_no_collide;
  EXPECT_EQ(walk_role(&role(mover), 10, 0, 0), -1) << "a role on a scripted path is ignored";
  EXPECT_FLOAT_EQ(role(mover).X, 110);
}

TEST_F(RoleWalk, TheFirstContactArmsThePushTheNextPushes) {
  const int crate = add_role(100, 125, 0, 100, state_pushable);
  p().DIR = 90;
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), crate);
  EXPECT_TRUE(role(crate).STATE & state_push_armed);
  EXPECT_FLOAT_EQ(role(crate).X, 125);
  EXPECT_FLOAT_EQ(p().X, 100);
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), crate);
  EXPECT_FLOAT_EQ(role(crate).X, 135);
  EXPECT_FLOAT_EQ(role(crate).Z, 100);
  EXPECT_FLOAT_EQ(p().X, 110);
}

// A push the crate gives way to carries the player on behind it, still walking; the walk ends only
// when the player's own step is refused.
TEST_F(RoleWalk, APlayerWhoPushesACrateWalksOnBehindIt) {
  const int crate = add_role(100, 125, 0, 100, state_pushable | state_push_armed);
  p().DIR = 90;
  p().STATE |= state_walking;
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), crate);
  EXPECT_FLOAT_EQ(role(crate).X, 135);
  EXPECT_FLOAT_EQ(p().X, 110);
  EXPECT_TRUE(p().STATE & state_walking);
}

TEST_F(RoleWalk, APushedCrateClimbsOntoALowCrate) {
  const int crate = add_role(100, 135, 0, 100, state_pushable | state_push_armed);
  const int low = add_role(101, 150, 0, 100, state_stand_on);
  role(low).anim.box.max.y = 10;
  p().X = 115;
  p().DIR = 90;
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), crate);
  EXPECT_FLOAT_EQ(role(crate).X, 145);
  EXPECT_FLOAT_EQ(role(crate).Y, 10) << "set on top of the low crate";
  role(low).anim.box.max.y = 60;
  role(crate).X = 135, role(crate).Y = 0;
  p().X = 115;
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), crate);
  EXPECT_FLOAT_EQ(role(crate).X, 135) << "a crate too tall to climb stops it";
  EXPECT_FLOAT_EQ(p().X, 115);
}

// A pushed crate's floor is probed at its leading edge (its box on the side the pusher faces): a
// crate whose edge would leave the floor or the grid stays, though its middle would not.
TEST_F(RoleWalk, APushedCrateStopsWhereItsLeadingEdgeLeavesTheFloor) {
  struct Case {
    const char* what;
    float dir, player_x, player_z, crate_x, crate_z, dx, dz;
    bool pushed;
  } cases[] = {
      {"east, the edge short of the cells without floor", 90, 650, 500, 675, 500, 10, 0, true},
      {"east, the edge over the cells without floor", 90, 660, 500, 685, 500, 10, 0, false},
      {"south, the edge short of the grid's end", 180, 500, 950, 500, 975, 0, 10, true},
      {"south, the edge past the grid's end", 180, 500, 960, 500, 985, 0, 10, false},
      // Facing exactly east, the probe leads by the box's near side in z (min z), not the far one.
      {"due east along the grid's far edge", 90, 100, 995, 125, 995, 10, 0, true},
      // A degree short of due north, the probe leads by the west side (min x) as well.
      {"a degree west of north, the west edge over the cells without floor", 359, 808, 525, 808, 500, 0, -10, false},
      {"a degree west of north, the west edge on the floor", 359, 850, 525, 850, 500, 0, -10, true},
      // Due north the probe leads by neither side in x: the east edge over no floor does not stop it.
      {"due north, the east edge over the cells without floor", 0, 692, 525, 692, 500, 0, -10, true},
      // Due south it leads by the east side (max x).
      {"due south, the east edge over the cells without floor", 180, 692, 475, 692, 500, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().X = c.player_x, p().Z = c.player_z, p().DIR = c.dir;
    const int crate = add_role(100, c.crate_x, 0, c.crate_z, state_pushable | state_push_armed);
    EXPECT_EQ(push_role(&p(), c.dx, 0, c.dz, &role(crate)), c.pushed ? 1 : 0);
    EXPECT_FLOAT_EQ(role(crate).X, c.crate_x + (c.pushed ? c.dx : 0));
    EXPECT_FLOAT_EQ(role(crate).Z, c.crate_z + (c.pushed ? c.dz : 0));
  }
}

// A role that has left the map's list (its entry past the count, as a removal leaves it) no
// longer stands in a pushed crate's way.
TEST_F(RoleWalk, ARoleBeyondTheListDoesNotStopAPush) {
  p().DIR = 90;
  const int crate = add_role(100, 125, 0, 100, state_pushable | state_push_armed);
  add_role(101, 150, 0, 100);
  --gmMapRoleCount;  // gone from the list, its record still there
  EXPECT_EQ(push_role(&p(), 10, 0, 0, &role(crate)), 1);
  EXPECT_FLOAT_EQ(role(crate).X, 135);
}

// A crate whose leading edge reaches the step (y 40 from x 500) while its rear stands on the
// ground keeps the higher of the two floors.
TEST_F(RoleWalk, APushedCrateKeepsTheHigherOfItsLeadingAndRearFloors) {
  p().X = 465, p().Z = 500, p().DIR = 90;
  const int crate = add_role(100, 490, 0, 500, state_pushable | state_push_armed);
  ASSERT_EQ(push_role(&p(), 5, 0, 0, &role(crate)), 1);
  EXPECT_FLOAT_EQ(role(crate).X, 495);
  EXPECT_FLOAT_EQ(role(crate).Z, 500);
  EXPECT_FLOAT_EQ(role(crate).Y, walk_test::step_height);
}

// A role can be stood on anywhere over its box, its edges included.
TEST_F(RoleWalk, ARoleIsStoodOnUpToTheEdgesOfItsBox) {
  const int low = add_role(100, 200, 0, 200, state_stand_on);
  role(low).anim.box.max.y = 10;
  const struct {
    const char* what;
    float x, z;
    bool stands;
  } cases[] = {
      {"the east edge", 210, 200, true}, {"the west edge", 190, 200, true}, {"the south edge", 200, 210, true},
      {"the north edge", 200, 190, true}, {"past the east edge", 210.5f, 200, false},
      {"past the south edge", 200, 210.5f, false}, {"past the north edge", 200, 189.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p().X = 200, p().Y = 0, p().Z = 200;
    EXPECT_EQ(stand_on_role(&p(), &role(low), c.x - 200, 0, c.z - 200), c.stands ? 1 : 0);
    EXPECT_FLOAT_EQ(p().Y, c.stands ? 10 : 0);
    if (c.stands) {
      EXPECT_FLOAT_EQ(p().X, c.x) << "where it stepped";
      EXPECT_FLOAT_EQ(p().Z, c.z);
    }
  }
}

TEST_F(RoleWalk, AFrozenPlayerNeitherPushesNorClimbs) {
  const int crate = add_role(100, 125, 0, 100, state_pushable | state_push_armed | state_stand_on);
  p().DIR = 90;
  p().STATE |= state_held;
  EXPECT_EQ(push_role(&p(), 10, 0, 0, &role(crate)), 0);
  EXPECT_EQ(stand_on_role(&p(), &role(crate), 10, 0, 0), 0);
}

TEST_F(RoleWalk, Bit0x10000WithoutATouchStandsStillAndIsCleared) {
  p().STATE |= state_no_block;
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), -1);
  EXPECT_FLOAT_EQ(p().X, 100);
  EXPECT_FALSE(p().STATE & state_no_block);
  EXPECT_EQ(walk_role(&p(), 10, 0, 0), -1);
  EXPECT_FLOAT_EQ(p().X, 110);
}

// Every step the walker takes plays one frame of its animation: walking free, passing through a
// role it does not block or leaving the last of them, or stopped by a role; a step the map
// refuses plays none, nor a touch that starts a talk.
TEST_F(RoleWalk, EveryStepTakenPlaysAFrameOfTheAnimation) {
  constexpr int walk_act = 5100;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(walk_act, "RF 1; TP 2; PA 3; ED; PA 4; ED; OV"));
  const G3dBox box = p().anim.box;
  struct Case {
    const char* what;
    std::uint32_t walker_state;
    float walker_x, dx;
    std::uint32_t other_state;
    float other_x;  // 0: no other role
    int picture;
  } cases[] = {
      {"walking free", 0, 100, 10, 0, 0, 3},
      {"passing through a role it does not block", state_no_block, 100, 10, 0, 121, 3},
      {"leaving the last role it passed through", state_no_block, 100, 10, 0, 0, 3},
      {"stopped by a role", 0, 100, 10, 0, 121, 3},
      {"refused by the map's wall", 0, 250, 30, 0, 0, 0},
      {"touching a role that talks", 0, 100, 10, state_touch_talk, 125, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().STATE = state_player | c.walker_state;
    p().X = c.walker_x;
    p().anim = ActInstance{};
    p().anim.box = box;
    p().anim.act = walk_act;
    if (c.other_x != 0) add_role(100, c.other_x, 0, 100, c.other_state);
    walk_role(&p(), c.dx, 0, 0);
    EXPECT_EQ(p().anim.picture, c.picture);
  }
}

TEST_F(RoleWalk, TheMapBlockingGivesMinusTwoAndEndsTheWalk) {
  p().X = 250;
  p().STATE |= state_walking;
  EXPECT_EQ(walk_role(&p(), 30, 0, 0), -2);
  EXPECT_FALSE(p().STATE & state_walking);
}

TEST_F(RoleWalk, SteppingAwayFromARoleOnTheSameSpotIsRefused) {
  const int v = add_role(100, 100, 0, 100);
  EXPECT_EQ(step_away_from_role(&p(), 0, &role(v)), 0);
  EXPECT_FALSE(std::isnan(p().X));
  EXPECT_FLOAT_EQ(p().X, 100);
}

// The step away looks at the roles of the list only: a map's origin inside the stepped box
// (where the unused entry past the list would stand) is no role in the way.
TEST_F(RoleWalk, SteppingAwayNearTheMapsOriginLooksOnlyAtTheListedRoles) {
  p().X = 5, p().Y = -10, p().Z = 5;
  const int v = add_role(100, 26, -10, 5);
  ASSERT_EQ(gmMapRoleCount, 2);
  EXPECT_EQ(step_away_from_role(&p(), 0, &role(v)), 1);
  EXPECT_NEAR(p().X, 2, 0.01) << "3 away from the role";
}

TEST_F(RoleWalk, OverlapUsesTheScaledBoxes) {
  const int v = add_role(100, 125, 0, 100);
  EXPECT_EQ(test_role_overlap(&p(), 0, 0, 0, &role(v)), 0);
  role(v).scale = 1.0f;  // twice the size: 105..145
  EXPECT_EQ(test_role_overlap(&p(), 0, 0, 0, &role(v)), 1);
}

// A role already facing its target turns downward should anything move it off before the
// field turns it (RolePaths shows a path's end pose doing so).
TEST(RoleTurn, TheShorterWayAndTheTies) {
  struct Case {
    float dir, target, speed;
  } cases[] = {{0, 90, 5},    {90, 0, -5},   {0, 270, -5}, {350, 10, 5},
               {10, 350, -5}, {10, 190, -5}, {190, 10, 5}, {90, 90, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir << " -> " << c.target);
    MapRole r;
    r.DIR = c.dir;
    r.turn_dir = c.target;
    set_role_turn(&r);
    EXPECT_EQ(r.turn_speed, c.speed);
  }
}

// A role climbs onto another whose top is up to 20 above its feet and steps down onto one whose
// top is up to 200 below them, those heights included; a step more and it does not. Standing on
// it, its shadow lies level 5 above the top, under it, as wide as its box.
TEST_F(RoleWalk, ARoleClimbsTwentyOntoAnotherAndStepsDownTwoHundred) {
  const int low = add_role(100, 200, 0, 200, state_stand_on);
  role(low).anim.box.max.y = 100;  // its top at 100
  const struct {
    const char* what;
    float feet;
    bool stands;
  } cases[] = {
      {"20 below the top", 80, true},     {"20.5 below the top", 79.5f, false},
      {"200 above the top", 300, true},   {"200.5 above the top", 300.5f, false},
      {"level with the top", 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p().X = 180, p().Y = c.feet, p().Z = 200;
    EXPECT_EQ(stand_on_role(&p(), &role(low), 20, 0, 0), c.stands ? 1 : 0);
    EXPECT_FLOAT_EQ(p().Y, c.stands ? 100 : c.feet);
    EXPECT_FLOAT_EQ(p().X, c.stands ? 200 : 180);
    if (!c.stands) continue;
    float lo_x = 1e9f, hi_x = -1e9f, lo_z = 1e9f, hi_z = -1e9f;
    for (const G3dVertex& v : p().shadow_quad) {
      EXPECT_NEAR(v.y, 105, 0.01);
      lo_x = std::min(lo_x, v.x), hi_x = std::max(hi_x, v.x), lo_z = std::min(lo_z, v.z), hi_z = std::max(hi_z, v.z);
    }
    EXPECT_NEAR(lo_x, 190, 0.01);
    EXPECT_NEAR(hi_x, 210, 0.01);
    EXPECT_NEAR(lo_z, 190, 0.01);
    EXPECT_NEAR(hi_z, 210, 0.01);
  }
}

// Two roles' boxes (20 wide, 60 high) overlap once one reaches into the other, from every side;
// boxes that only meet do not.
TEST_F(RoleWalk, TwoRolesOverlapOnceTheirBoxesReachIntoEachOther) {
  const int other = add_role(100, 300, 0, 300);
  const struct {
    const char* what;
    float dx, dy, dz;  // the mover's place from the other's
    bool overlap;
  } cases[] = {
      {"half in on +x", 19.5f, 0, 0, true},  {"meeting on +x", 20, 0, 0, false},
      {"half in on -x", -19.5f, 0, 0, true}, {"meeting on -x", -20, 0, 0, false},
      {"half in on +z", 0, 0, 19.5f, true},  {"meeting on +z", 0, 0, 20, false},
      {"half in on -z", 0, 0, -19.5f, true}, {"meeting on -z", 0, 0, -20, false},
      {"half in above", 0, 59.5f, 0, true},  {"meeting above", 0, 60, 0, false},
      {"half in below", 0, -59.5f, 0, true}, {"meeting below", 0, -60, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p().X = 300, p().Y = 0, p().Z = 300;
    EXPECT_EQ(test_role_overlap(&p(), c.dx, c.dy, c.dz, &role(other)) != 0, c.overlap);
  }
}

// The pusher feels for a crate ten above its feet, level all the way ahead: a crate lower than that
// is passed over and stays, whichever way the pusher faces.
TEST_F(RoleWalk, ThePushFeelsForTheCrateTenAboveTheFeet) {
  const struct {
    const char* what;
    float dir, dx, dz, crate_height;
    bool pushed;
  } cases[] = {
      {"east, a tall crate", 90, 10, 0, 60, true},    {"east, a crate of 11", 90, 10, 0, 11, true},
      {"east, a crate of 9", 90, 10, 0, 9, false},    {"south, a crate of 11", 180, 0, 10, 11, true},
      {"south, a crate of 9", 180, 0, 10, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    p().X = 100, p().Z = 100, p().DIR = c.dir;
    const float crate_x = 100 + c.dx * 2.5f, crate_z = 100 + c.dz * 2.5f;
    const int crate = add_role(100, crate_x, 0, crate_z, state_pushable | state_push_armed);
    role(crate).anim.box.max.y = c.crate_height;
    EXPECT_EQ(push_role(&p(), c.dx, 0, c.dz, &role(crate)), c.pushed ? 1 : 0);
    EXPECT_FLOAT_EQ(role(crate).X, crate_x + (c.pushed ? c.dx : 0));
    EXPECT_FLOAT_EQ(role(crate).Z, crate_z + (c.pushed ? c.dz : 0));
  }
}

// A crate pushed west off the step (y 40 from x 500) whose leading edge is already over the ground
// stays at the step's height while its middle is still on the step.
TEST_F(RoleWalk, ACratePushedOffTheStepStaysUpWhileItsMiddleIsOnIt) {
  p().X = 535, p().Y = walk_test::step_height, p().Z = 500, p().DIR = 270;
  const int crate = add_role(100, 510, walk_test::step_height, 500, state_pushable | state_push_armed);
  ASSERT_EQ(push_role(&p(), -5, 0, 0, &role(crate)), 1);
  EXPECT_FLOAT_EQ(role(crate).X, 505);
  EXPECT_FLOAT_EQ(role(crate).Y, walk_test::step_height);
}

// The player walking into a crate it can neither push (it faces away) nor stand on meets the next
// role in its way as well, which the walk then reports; one it climbs onto ends the walk's scan
// there, the player standing on its top.
TEST_F(RoleWalk, ClimbingOntoACrateEndsTheScanAndACrateTooTallLetsTheNextRoleBlock) {
  const int crate = add_role(100, 125, 0, 100, state_pushable | state_push_armed | state_stand_on);
  const int beside = add_role(101, 125, 0, 118);
  const struct {
    const char* what;
    float crate_top;
    int result;
    float x, y, z;
  } cases[] = {
      {"a low crate: on its top", 10, crate, 120, 10, 100},
      {"a crate too tall: the role beside blocks", 60, beside, 110, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p().X = 110, p().Y = 0, p().Z = 100, p().DIR = 270;
    role(crate).anim.box.max.y = c.crate_top;
    EXPECT_EQ(walk_role(&p(), 10, 0, 0), c.result);
    EXPECT_FLOAT_EQ(p().X, c.x);
    EXPECT_FLOAT_EQ(p().Y, c.y);
    EXPECT_FLOAT_EQ(p().Z, c.z);
    EXPECT_FLOAT_EQ(role(crate).X, 125) << "not pushed";
  }
}

}  // namespace
