// Scripted role paths: target and direction walks, collisions, ends and the list itself.
#include "field/role_path.h"

#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "field/field_controller.h"
#include "field/role_talk_start.h"
#include "field/field_camera_state.h"
#include "field/role_move.h"
#include "field/role_path_seams.h"
#include "field/role_walk.h"
#include "tests/field/walk_world.h"
#include "tests/g3d/act_folder.h"

namespace {
using walk_test::WalkWorld;

class RolePaths : public WalkWorld {
 protected:
  ~RolePaths() override { del_all_role_path(); }
  int walker = add_role(100, 100, 0, 100);
  MapRole& r() { return role(walker); }
  RolePath to(float x, float z, float speed, std::uint32_t flags = 0) {
    RolePath p;
    p.role = &r();
    p.flags = flags;
    p.target[0] = x, p.target[2] = z;
    p.speed = speed;
    p.walk_qq[0] = 8;
    return p;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) run_role_paths();
  }
};

TEST_F(RolePaths, TargetWalksEndOnTheTruncatedTarget) {
  struct Case {
    const char* what;
    float x, z, speed;
    int frames_to_finish;  // the frame whose step arrives
    float end_x, end_z, dir;
  } cases[] = {
      {"three steps, the last one short", 110.7f, 100, 4, 3, 110, 100, 90},
      {"already there: no move, DIR kept", 100.4f, 100.9f, 4, 1, 100, 100, 33},
      {"toward -z", 100, 60, 20, 2, 100, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r().X = 100, r().Z = 100, r().DIR = 33;
    RolePath p = to(c.x, c.z, c.speed);
    add_role_path(&p);
    EXPECT_TRUE(r().STATE & state_on_path);
    frames(c.frames_to_finish);
    EXPECT_TRUE(find_role_path(100)->flags & path_finished);
    EXPECT_FLOAT_EQ(r().X, c.end_x);
    EXPECT_FLOAT_EQ(r().Z, c.end_z);
    EXPECT_NEAR(r().DIR, c.dir, 0.01);
    EXPECT_FALSE(r().STATE & state_path_ended);
    frames(1);  // the next frame ends it
    EXPECT_EQ(role_path_count, 0);
    EXPECT_TRUE(r().STATE & state_path_ended);
    EXPECT_FALSE(r().STATE & state_on_path);
    EXPECT_FALSE(r().flagEx & flagex_no_collide);
  }
}

// A walker's walking animation plays one frame a step along its path, with the map's collision
// or without it.
TEST_F(RolePaths, TheWalkingAnimationPlaysAFrameAStep) {
  constexpr int walk_act = 5100;
  std::vector<std::vector<std::uint8_t>> qqs(9);
  qqs[8] = kit::act_script("RF 1; TP 2; PA 0; ED; PA 1; ED; PA 2; ED; PA 3; ED; OV");  // QQ 8: walking
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{walk_act, kit::act_block(qqs)}}));
  for (std::uint32_t collide : {0u, std::uint32_t(path_collide)}) {
    SCOPED_TRACE(collide);
    r().X = 100, r().Z = 100;
    r().anim = ActInstance{};
    r().anim.act = walk_act;
    RolePath p = to(200, 100, 10, collide);
    add_role_path(&p);
    frames(3);
    EXPECT_EQ(r().anim.qq, 8);
    EXPECT_EQ(r().anim.picture, 2) << "three steps: the third frame";
    del_all_role_path();
  }
}

TEST_F(RolePaths, ACollidingPathStopsAtTheWallAndStillTakesItsEndPose) {
  r().X = 240;
  RolePath p = to(400, 100, 20, path_collide | path_end_pose);
  p.end_qq = 5;
  p.end_dir = 270;
  add_role_path(&p);
  frames(5);
  EXPECT_LT(r().X, walk_test::wall_x0 - 30);
  EXPECT_EQ(role_path_count, 0);
  EXPECT_EQ(r().anim.qq, 5);
  EXPECT_EQ(*role_var(r(), 3), 5) << "the kept QQ is the end QQ too";
  EXPECT_FLOAT_EQ(r().DIR, 270);
}

// A path that ends turning to its end direction leaves the field to turn the role there step by
// step, the shorter way round.
TEST_F(RolePaths, APathEndingInATurnTurnsTheRoleToItsEndDirection) {
  GameMode = mode_field;
  RolePath p = to(140, 100, 20, path_end_pose | path_turn_to_end);
  p.end_dir = 180;
  add_role_path(&p);
  frames(3);
  ASSERT_EQ(role_path_count, 0);
  ASSERT_FLOAT_EQ(r().DIR, 90) << "it walked east";
  int turning_frames = 0;
  for (; turning_frames < 60 && (r().STATE & state_turning); ++turning_frames) update_field_roles();
  EXPECT_FALSE(r().STATE & state_turning);
  EXPECT_FLOAT_EQ(r().DIR, 180);
  EXPECT_LE(turning_frames, 90 / 5 + 1) << "five degrees a frame";
}

// A talk turns a walker step by step to the way it already faces, in the frame after it arrived:
// the path's end pose, taken later in that frame, turns it off, and the field turns it back from
// there the short way round, not all the way about.
TEST_F(RolePaths, AWalkerTurnedToItsOwnWayAsItsPoseIsTakenTurnsBackTheShortWay) {
  const auto mode = GameMode;
  GameMode = mode_field;
  r().DIR = 90;
  RolePath p = to(100, 100, 20, path_end_pose);  // its own spot: it arrives at its first step
  p.end_dir = 180;
  add_role_path(&p);
  update_field_roles();
  ASSERT_EQ(role_path_count, 1) << "arrived, not yet ended";
  r().turn_dir = 90;
  r().STATE |= state_turn_steps;
  set_role_turn(&r());
  run_role_paths();  // what is left of the talk's frame
  ASSERT_EQ(role_path_count, 0);
  ASSERT_FLOAT_EQ(r().DIR, 180) << "the end pose";
  std::vector<float> dirs;
  for (int frame = 0; frame < 80 && (r().STATE & state_turning); ++frame) {
    update_field_roles();
    dirs.push_back(r().DIR);
  }
  ASSERT_FALSE(dirs.empty());
  EXPECT_FLOAT_EQ(dirs.front(), 175);
  EXPECT_FLOAT_EQ(dirs.back(), 90);
  EXPECT_EQ(dirs.size(), 90u / 5) << "five degrees a frame";
  GameMode = mode;
}

TEST_F(RolePaths, AFreePathThatLeavesTheFloorFloatsUntilItsEnd) {
  r().X = 660;
  RolePath p = to(760, 100, 20);
  add_role_path(&p);
  frames(1);
  EXPECT_FLOAT_EQ(r().X, 680);
  frames(1);  // 700 has no floor: the move fails and the role floats from now on
  EXPECT_FLOAT_EQ(r().X, 680);
  EXPECT_TRUE(r().STATE & state_floats);
  EXPECT_TRUE(find_role_path(100)->flags & path_made_floating);
  frames(4);
  EXPECT_FLOAT_EQ(r().X, 760);
  EXPECT_TRUE(r().STATE & state_floats);
  frames(1);
  EXPECT_FALSE(r().STATE & state_floats) << "ending the path lands it again";
}

TEST_F(RolePaths, DirectionWalksRunTheirFrameCount) {
  RolePath p;
  p.role = &r();
  p.flags = path_walk_frames | path_view_follows;
  p.dir = 90;
  p.speed = 10;
  p.frame_count = 3;
  p.height = 0;
  set_flag(flag_talk_waits_path);
  add_role_path(&p);
  frames(3);
  EXPECT_NEAR(r().X, 130, 0.1);
  EXPECT_FLOAT_EQ(r().DIR, 90);
  EXPECT_NEAR(field_camera_state.target_point[0], r().X, 0.01) << "the camera point follows";
  frames(1);
  EXPECT_EQ(role_path_count, 0);
  EXPECT_FALSE(test_flag(flag_talk_waits_path));
}

// A direction walk steps along its direction at its speed and changes Y by its height each
// frame: a floating role walking toward +z rises as it goes.
TEST_F(RolePaths, ADirectionWalkRisesByItsHeightEachFrameAlongItsDirection) {
  const struct {
    float dir, height;
    float end_x, end_y, end_z;
  } walks[] = {
      {180, 5, 100, 15, 130},   // toward +z, rising
      {0, -2, 100, -6, 70},     // toward -z, sinking
      {270, 0, 70, 0, 100},     // toward -x, level
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.dir);
    r().X = 100, r().Y = 0, r().Z = 100;
    r().STATE = state_floats;
    RolePath p;
    p.role = &r();
    p.flags = path_walk_frames;
    p.dir = w.dir;
    p.speed = 10;
    p.height = w.height;
    p.frame_count = 3;
    add_role_path(&p);
    frames(3);
    EXPECT_NEAR(r().X, w.end_x, 0.1);
    EXPECT_NEAR(r().Y, w.end_y, 0.1);
    EXPECT_NEAR(r().Z, w.end_z, 0.1);
    del_all_role_path();
  }
}

// A direction walk of 0 frames makes one step and ends, as one of 1 frame does; it does not count
// on through 65535 frames before its count comes round.
TEST_F(RolePaths, ADirectionWalkOfZeroFramesMakesOneStepLikeOneOfOne) {
  for (std::uint16_t count : {0, 1}) {
    SCOPED_TRACE(count);
    r().X = 100;
    RolePath p;
    p.role = &r();
    p.flags = path_walk_frames;
    p.dir = 90;
    p.speed = 10;
    p.frame_count = count;
    add_role_path(&p);
    frames(2);
    EXPECT_NEAR(r().X, 110, 0.1);
    EXPECT_EQ(role_path_count, 0);
  }
}

// With the camera following, a target walk's height is the focus above the role's feet.
TEST_F(RolePaths, TheFollowingCameraLooksAtTheFocusHeightAboveTheWalker) {
  const FieldCameraState before = field_camera_state;
  RolePath p = to(200, 100, 10, path_view_follows);
  p.height = 120;
  add_role_path(&p);
  frames(1);
  EXPECT_FLOAT_EQ(field_camera_state.target_point[0], r().X);
  EXPECT_FLOAT_EQ(field_camera_state.target_point[1], r().Y + 120);
  EXPECT_FLOAT_EQ(field_camera_state.target_point[2], r().Z);
  EXPECT_FLOAT_EQ(r().Y, 0) << "the walker stays on the floor";
  field_camera_state = before;
}

TEST_F(RolePaths, TurningHeldOrTalkingRolesWait) {
  struct Case {
    std::uint32_t state, flags;
    bool moves;
  } cases[] = {{0x40000, 0, false},      {state_held, 0, false}, {state_in_talk, 0, false},
               {state_in_talk, path_talk_walk, true}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    r().X = 100;
    r().STATE = c.state;
    RolePath p = to(200, 100, 10, c.flags);
    add_role_path(&p);
    frames(1);
    EXPECT_EQ(r().X != 100, c.moves);
    del_all_role_path();
  }
}

TEST_F(RolePaths, DeletingPathsClearsTheirRolesBits) {
  const int other = add_role(101, 200, 0, 200);
  constexpr std::uint32_t marks = state_bit_30;  // the bit a talk clears, no walking rule
  RolePath a = to(500, 100, 1, marks), b = to(500, 100, 1, marks);
  b.role = &role(other);
  add_role_path(&a);
  add_role_path(&b);
  add_role_path(&a);
  EXPECT_EQ(role_path_count, 3);
  r().flagEx = flagex_no_collide;
  r().STATE |= state_keeps_facing;
  del_role_path(100);
  EXPECT_EQ(role_path_count, 2);
  EXPECT_FALSE(r().STATE & (state_on_path | state_keeps_facing));
  EXPECT_FALSE(r().flagEx & flagex_no_collide);
  del_role_path(999);
  EXPECT_EQ(role_path_count, 2);
  del_role_path_at(5);
  EXPECT_EQ(role_path_count, 2);
  clear_role_path_flags(101, 0xFFFFFFFF);
  EXPECT_EQ(find_role_path(101)->flags, 0u);
  EXPECT_EQ(find_role_path(100)->flags, marks) << "another role's path keeps its flags";
  del_role_path_at(0);
  EXPECT_FALSE(role(other).STATE & state_on_path);
  EXPECT_EQ(find_role_path(100)->role, &r()) << "the remaining node is the third";
  del_all_role_path();
  EXPECT_EQ(lpTmpPath, nullptr);
}

TEST_F(RolePaths, AddingTakesTheKeptQqAndCopiesTheWalkingQq) {
  *role_var(r(), 3) = 77;
  r().STATE |= state_path_ended;
  RolePath p = to(200, 100, 1);
  p.walk_qq[1] = 0;
  add_role_path(&p);
  EXPECT_EQ(r().anim.qq, 77);
  EXPECT_FALSE(r().STATE & state_path_ended);
  EXPECT_EQ(find_role_path(100)->walk_qq[1], 8);
}

// A path that ends without an end pose leaves its walker standing (QQ 0), the walking QQ it had
// kept for it to go back to.
TEST_F(RolePaths, APathWithoutAnEndPoseEndsStanding) {
  RolePath p = to(120, 100, 5);
  add_role_path(&p);
  frames(2);
  ASSERT_EQ(r().anim.qq, 8) << "walking";
  frames(4);
  ASSERT_EQ(role_path_count, 0);
  EXPECT_EQ(r().anim.qq, 0);
  EXPECT_EQ(*role_var(r(), 3), 8) << "the kept QQ";
}

// A floating walker goes straight at its target's height as well, its speed measured along the
// slope; one on the floor measures only the ground and leaves its height to the floor.
TEST_F(RolePaths, AFloatingWalkerClimbsStraightAtItsTargetAtItsSpeed) {
  const struct {
    const char* what;
    bool floats;
    float x, y;
    float step_x, step_y;  // the first frame's step
    int frames_to_finish;
  } walks[] = {
      {"floating, steeper than it is long", true, 130, 40, 6, 8, 5},
      {"floating, longer than it is steep", true, 140, 30, 8, 6, 5},
      {"on the floor", false, 130, 40, 10, 0, 3},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.what);
    r().X = 100, r().Y = 0, r().Z = 100;
    r().STATE = w.floats ? state_floats : 0;
    RolePath p = to(w.x, 100, 10);
    p.target[1] = w.y;
    add_role_path(&p);
    frames(1);
    EXPECT_NEAR(r().X, 100 + w.step_x, 0.01);
    EXPECT_NEAR(r().Y, w.step_y, 0.01);
    EXPECT_FLOAT_EQ(r().Z, 100);
    frames(w.frames_to_finish - 1);
    EXPECT_TRUE(find_role_path(100)->flags & path_finished);
    EXPECT_NEAR(r().X, w.x, 0.01);
    EXPECT_NEAR(r().Y, w.floats ? w.y : 0, 0.01);
    del_all_role_path();
  }
}

// A walker turns to face its target, unless it is one others stand on (STATE 0x800) or keeps its
// facing (0x200000). The end of the path takes the keeping mark off, so that its next path turns
// it; a role that floated before its path floats on after it.
TEST_F(RolePaths, AWalkerFacesItsTargetUnlessItKeepsItsFacing) {
  const struct {
    const char* what;
    std::uint32_t state;
    bool turns;
  } walkers[] = {
      {"plain", 0, true},
      {"stood on", state_stand_on, false},
      {"keeping its facing", state_keeps_facing, false},
      {"floating", state_floats, true},
  };
  for (const auto& w : walkers) {
    SCOPED_TRACE(w.what);
    r().X = 100, r().Z = 100, r().DIR = 33;
    r().STATE = w.state;
    RolePath p = to(120, 100, 10);
    add_role_path(&p);
    frames(3);  // two steps, then the end
    ASSERT_EQ(role_path_count, 0);
    EXPECT_FLOAT_EQ(r().X, 120);
    EXPECT_NEAR(r().DIR, w.turns ? 90 : 33, 0.01);
    EXPECT_FALSE(r().STATE & state_keeps_facing);
    EXPECT_EQ(r().STATE & (state_stand_on | state_floats), w.state & (state_stand_on | state_floats));
    p = to(120, 140, 10);
    add_role_path(&p);
    frames(1);
    EXPECT_NEAR(r().DIR, w.state == state_stand_on ? 33 : 180, 0.01) << "the next path";
    del_all_role_path();
  }
}

// A path keeps to the map's walls when it asks to (path_collide) or when its walker
// always collides (STATE 0x4); any other path goes through them, its walker floating.
TEST_F(RolePaths, APathKeepsToTheWallsIfItOrItsWalkerSaysSo) {
  const struct {
    const char* what;
    std::uint32_t flags, state;
    bool stops;
  } paths[] = {
      {"the path collides", path_collide, 0, true},
      {"the walker always collides", 0, 0x4, true},
      {"neither", 0, 0, false},
  };
  for (const auto& c : paths) {
    SCOPED_TRACE(c.what);
    r().X = 240, r().Y = 0, r().Z = 100;
    r().STATE = c.state;
    RolePath p = to(400, 100, 20, c.flags);
    add_role_path(&p);
    frames(10);
    EXPECT_EQ(role_path_count, 0);
    if (c.stops)
      EXPECT_LT(r().X, walk_test::wall_x0 - 30);
    else
      EXPECT_FLOAT_EQ(r().X, 400);
    del_all_role_path();
  }
}

// Other roles pass through a walker while it is on its path, and are blocked by it again once the
// path has ended.
TEST_F(RolePaths, OthersPassThroughAWalkerOnItsPath) {
  RolePath p = to(110, 100, 10);
  add_role_path(&p);
  frames(1);
  ASSERT_FLOAT_EQ(r().X, 110);
  const int other = add_role(101, 138, 0, 100);
  EXPECT_EQ(walk_role(&role(other), -10, 0, 0), -1);
  EXPECT_FLOAT_EQ(role(other).X, 128) << "through the walker";
  frames(1);
  ASSERT_EQ(role_path_count, 0);
  EXPECT_EQ(walk_role(&role(other), -10, 0, 0), walker);
  EXPECT_FLOAT_EQ(role(other).X, 128) << "blocked by it";
}

// A path added to a role that had no walking pose kept leaves it in its pose until its first
// step (here while it is held).
TEST_F(RolePaths, APathAddedKeepsThePoseUntilItsFirstStepWithoutAKeptOne) {
  for (std::uint16_t kept : {0, 7}) {
    SCOPED_TRACE(kept);
    r().anim.qq = 5;
    r().STATE = state_held;
    *role_var(r(), 3) = kept;
    RolePath p = to(200, 100, 10);
    add_role_path(&p);
    frames(1);
    EXPECT_EQ(r().anim.qq, kept ? kept : 5);
    EXPECT_FLOAT_EQ(r().X, 100) << "held: it waits";
    del_all_role_path();
  }
}

// A path that keeps to the walls (path_collide, or a walker that always collides) still walks:
// over open floor it reaches its target, toward a wall it comes up to the wall and stops there.
TEST_F(RolePaths, APathKeepingToTheWallsWalksUpToThem) {
  const struct {
    const char* what;
    std::uint32_t flags, state;
  } paths[] = {{"the path collides", path_collide, 0}, {"the walker always collides", 0, 0x4}};
  for (const auto& c : paths) {
    SCOPED_TRACE(c.what);
    r().X = 100, r().Y = 0, r().Z = 100;
    r().STATE = c.state;
    RolePath open = to(200, 100, 20, c.flags);
    add_role_path(&open);
    frames(10);
    EXPECT_EQ(role_path_count, 0);
    EXPECT_FLOAT_EQ(r().X, 200) << "over open floor";
    r().X = 240;
    RolePath walled = to(400, 100, 20, c.flags);
    add_role_path(&walled);
    frames(10);
    EXPECT_EQ(role_path_count, 0);
    EXPECT_GE(r().X, walk_test::wall_x0 - 40) << "up to the wall";
    EXPECT_LT(r().X, walk_test::wall_x0);
    del_all_role_path();
  }
}

}  // namespace
