// Talk opcodes of role jumps, turns toward a role or by an angle, walks to a pose and the
// distance test against the player.
#include "data/role_rows.h"
#include "field/field_controller.h"
#include "field/role_move.h"
#include "field/role_path.h"
#include "field/role_path_seams.h"
#include "script/talk_ops.h"
#include "tests/script/talk_group_test.h"

namespace talk_walk_ops_test {
namespace {
using namespace script_test;

// Three roles by how they exist: row_only has only a maps row (map 7, loaded by the fixture),
// other is added as a live role, and nowhere is in neither, so every op given it must report it.
constexpr std::uint16_t row_only = 2002, nowhere = 3003, other = 1002;

// 對話5 指令錯誤 <op>: 找不到指定之 角色ID=<id>
std::string not_found(int op, int id) {
  // The literal is split wherever the next character is a hex digit ('5' here), since a \x escape
  // would otherwise take that digit in. The op and the id go in as decimal text.
  return "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~ " + std::to_string(op) +
         ": \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID=" + std::to_string(id);
}
// [5]號對話 [118]號指令錯誤 找不到 RoleID=<id> ,此角色不在此地圖內
std::string face_not_found(int id) {
  // Split for the same reason before 'b' and 'a'. The op number is fixed inside the text; only the
  // id varies.
  return "[5]\xB8\xB9\xB9\xEF\xB8\xDC [118]\xB8\xB9\xAB\xFC\xA5O\xBF\xF9\xBB~ \xA7\xE4\xA4\xA3\xA8\xEC RoleID=" +
         std::to_string(id) + " ,\xA6\xB9\xA8\xA4\xA6\xE2\xA4\xA3\xA6" "b\xA6\xB9\xA6" "a\xB9\xCF\xA4\xBA";
}

// The scripts address the villager as 1001 and the added role as 1002; turning and walking ops act
// on these through gmMapRole.
class TalkWalks : public TalkGroupTest {
 protected:
  TalkWalks() {
    fixtures::MapsDat db;
    MapsRoleRow r;
    r.MapID = 7;
    r.RoleID = row_only;
    db.roles = {r};
    load_maps(db);
    other_index = add_role(other);
  }
  // Role paths outlive a talk, so each test drops them and a walk cannot leak into the next test.
  ~TalkWalks() override { del_all_role_path(); }

  MapRole& villager_role() { return gmMapRole[villager_index]; }
  MapRole& other_role() { return gmMapRole[other_index]; }
  // A jump test whose taken path sets flag 600 and whose step-over path sets 601.
  static std::string branch(const std::string& test) {
    // The test op jumps to the label when its condition holds; otherwise it falls through to the
    // 601 branch.
    return test + " @taken; set_flag 601; end; taken: set_flag 600; end";
  }
  // 1 jumped and went on, 2 jumped and ended the slice, 3 stepped over and went on, 4 stepped
  // over and ended the slice.
  int branch_result(const std::string& test) {
    clear_flag(600);
    clear_flag(601);
    MapRole& ev = start(branch(test));
    if (test_flag(600)) return 1;
    if (test_flag(601)) return 3;
    run_talk(&ev);
    return test_flag(600) ? 2 : test_flag(601) ? 4 : 0;
  }
  // The box is centred on the role in x and z and runs up from its feet. With half 10, two roles
  // 15 apart overlap by 5 and two 100 apart do not touch.
  static void box(MapRole& r, float half) {
    r.anim.box.min = {-half, 0, -half, 0};
    r.anim.box.max = {half, 2 * half, half, 0};
  }

  // Index into gmMapRole from add_role, kept so the tests can move the second role.
  int other_index = 0;
};

// Headings run clockwise from −Z: a target at (0,−100) from the origin gives 0, (100,0) gives 90,
// (0,100) gives 180 and (100,−100) gives 45. A turner at (200,0) facing a target at (100,0) gives
// 270.
TEST_F(TalkWalks, FacingARoleTurnsToItsHeading) {
  struct Case {
    float bx, bz;
    std::uint16_t mode;
    float heading;
    float ax = 0, az = 0;  // where the turning role stands
  } cases[] = {
      {0, -100, 0, 0}, {100, 0, 0, 90}, {-100, 0, 0, 270}, {0, 100, 0, 180}, {100, -100, 0, 45},
      {-100, 0, 1, 270}, {100, 0, 1, 90}, {100, 0, 0, 270, 200, 0}, {0, 100, 0, 0, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bx) + "," + std::to_string(c.bz) + " mode " + std::to_string(c.mode));
    MapRole& a = villager_role();
    a.X = c.ax;
    a.Z = c.az;
    // Bit 15 asks for the walking pose during a gradual turn. qq starts at 1 and var[5] at 3 so
    // that their changes show.
    a.STATE = 0x8000;
    a.DIR = a.turn_dir = 0;
    a.anim.qq = 1;
    a.var[5] = 3;
    other_role().X = c.bx;
    other_role().Z = c.bz;
    MapRole& ev = start("face_role 1001 1002 " + std::to_string(c.mode) + "; set_flag 600; end");
    EXPECT_NEAR(a.turn_dir, c.heading, 0.01);
    EXPECT_EQ(a.var[5], 0);
    // Mode 1 sets only the aim and a signed turn speed and leaves DIR to the field frames. From 0,
    // a heading of 270 turns at −5 and one of 90 at +5.
    if (c.mode == 1) {
      EXPECT_EQ(a.DIR, 0.0f) << "the field turns it";
      EXPECT_EQ(a.turn_speed, c.heading < 180 ? 5.0f : -5.0f) << "the short way, 5 degrees a frame";
      EXPECT_EQ(a.STATE & 0xC0000, 0xC0000u);
      EXPECT_EQ(a.anim.qq, 8) << "bit 15 walks while turning";
    } else {
      EXPECT_NEAR(a.DIR, c.heading, 0.01);
      EXPECT_EQ(a.STATE & 0xC0000, 0u);
    }
    // The op ends the talk slice, so the flag set after it only comes with the next run_talk.
    EXPECT_FALSE(test_flag(600)) << "ends the slice";
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600));
    clear_flag(600);
  }
}

TEST_F(TalkWalks, FacingARoleOnTheSameSpotKeepsTheHeadingAndAMissingRoleIsReported) {
  MapRole& a = villager_role();
  a.DIR = a.turn_dir = 123;
  // With the two roles on one spot there is no direction to face, so DIR and turn_dir stay 123.
  start("face_role 1001 1002 0; end");
  EXPECT_EQ(a.DIR, 123.0f);
  EXPECT_EQ(a.turn_dir, 123.0f);

  // The turning role (3003) and the target (4004) are each reported when missing; DIR is
  // untouched.
  start("face_role 3003 4004 0; end");
  start("face_role 1001 4004 0; end");
  EXPECT_EQ(messages(), (std::vector<std::string>{face_not_found(3003), face_not_found(4004)}));
  EXPECT_EQ(a.DIR, 123.0f);
}

TEST_F(TalkWalks, TurningByAnAngleWrapsIntoAFullTurn) {
  struct Case {
    float from;
    std::int32_t degrees;
    std::uint16_t mode;
    float to;
  } cases[] = {{45, -90, 0, 315}, {45, -90, 1, 315}, {0, 400, 0, 40}, {350, 20, 0, 10}, {10, -730, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.degrees));
    MapRole& r = villager_role();
    r.STATE = 0;
    r.DIR = r.turn_dir = c.from;
    r.anim.act = 4;
    r.anim.qq = 2;
    // act and qq must survive the turn, but frame 9 must go back to 0.
    r.anim.frame = 9;
    start("turn_by 1001 " + std::to_string(c.degrees) + "L " + std::to_string(c.mode) + "; end");
    EXPECT_FLOAT_EQ(r.turn_dir, c.to);
    EXPECT_FLOAT_EQ(r.DIR, c.mode == 1 ? c.from : c.to);
    EXPECT_EQ(r.STATE & 0xC0000, c.mode == 1 ? 0xC0000u : 0u);
    EXPECT_EQ(r.anim.act, 4);
    EXPECT_EQ(r.anim.qq, 2);
    EXPECT_EQ(r.anim.frame, 0) << "the animation restarts";
  }
  // 65626 is 65536+90, and its low 16 bits leave 90. The role has no live entry, so the turn lands
  // on its maps row without any report.
  start("turn_by 2002 65626L 0; end");
  const long p = find_maps_role_row(row_only);
  ASSERT_GE(p, 0);
  EXPECT_EQ(read_maps_role_row(std::size_t(p)).DIR, 90) << "the low 16 bits of the angle";
  EXPECT_TRUE(messages().empty());
  start("turn_by 3003 10L 0; end");
  EXPECT_EQ(messages(), std::vector<std::string>{not_found(131, nowhere)});
}

// A gradual turn shows the walking pose (QQ 8) on a role whose state asks for it: bits 13 and 15
// when it faces a role, bit 13 alone when it turns by an angle.
TEST_F(TalkWalks, AGradualTurnWalksOnlyForItsStateBits) {
  // face_role walks for either bit 13 (0x2000) or bit 15 (0x8000); turn_by only for bit 13.
  const struct Case {
    const char* source;
    std::uint32_t state;
    std::uint16_t qq;
  } cases[] = {
      {"face_role 1001 1002 1; end", 0x2000, 8}, {"face_role 1001 1002 1; end", 0x8000, 8},
      {"face_role 1001 1002 1; end", 0, 2},      {"turn_by 1001 90L 1; end", 0x2000, 8},
      {"turn_by 1001 90L 1; end", 0x8000, 2},    {"turn_by 1001 90L 1; end", 0, 2},
  };
  other_role().X = 100;
  other_role().Z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " state " + std::to_string(c.state));
    MapRole& r = villager_role();
    r.STATE = c.state;
    r.DIR = r.turn_dir = 0;
    r.anim.qq = 2;
    start(c.source);
    EXPECT_EQ(r.anim.qq, c.qq);
  }
}

// The offset is (3,4), so the distance is 5. A limit of 5 or 6 takes the jump in the first slice
// (1); a limit of 4 steps over after ending the slice (4).
TEST_F(TalkWalks, ThePlayerWithinTheDistanceJumpsAndGoesOnInclusive) {
  player_role_index = other_index;
  // Both off the origin, so that the distance is measured between them.
  villager_role().X = 100;
  villager_role().Z = -50;
  other_role().X = 103;
  other_role().Z = -46;
  other_role().Y = 5000;  // height does not count
  EXPECT_EQ(branch_result("near_jump 1001 5"), 1) << "exactly at the distance";
  EXPECT_EQ(branch_result("near_jump 1001 6"), 1);
  EXPECT_EQ(branch_result("near_jump 1001 4"), 4);
  EXPECT_TRUE(messages().empty());
  // Even the largest limit cannot pass a missing role: op 142 reports it and steps over.
  EXPECT_EQ(branch_result("near_jump 3003 65535"), 4);
  EXPECT_EQ(messages(), std::vector<std::string>{not_found(142, nowhere)});
  player_role_index = 9999;
  EXPECT_EQ(branch_result("near_jump 1001 65535"), 4) << "no leader: no distance";
}

// Far from the origin, one unit beyond the distance is still beyond it: 4097 and 1 away is
// farther than 4097, though the squares differ in their last unit only.
TEST_F(TalkWalks, OneUnitBeyondALongDistanceIsNotNear) {
  // 4097² is 16785409 and the distance squared is 16785410. Single floats above 2^24 step by 2, so
  // the test needs that last unit kept.
  player_role_index = other_index;
  villager_role().X = 0;
  villager_role().Z = 0;
  other_role().X = 4097;
  other_role().Z = 1;
  EXPECT_EQ(branch_result("near_jump 1001 4097"), 4);
  EXPECT_EQ(branch_result("near_jump 1001 4098"), 1);
  // Puts the player index back so later tests do not measure from the second role.
  player_role_index = 0;
}

TEST_F(TalkWalks, AJumpStartsFromTheRoleAndTheCameraFollowsWhenAsked) {
  MapRole& r = villager_role();
  r.X = 10, r.Y = 20, r.Z = 30;
  r.jump.frame_counter = 7;
  // The arguments are the target (100,200,300), speed 12 and camera follow 1. Bit 0x1000000 marks
  // the role as jumping.
  MapRole& ev = start("jump_role 1001 100 200 300 12 1; wait_jump 1001; set_flag 600; end");
  EXPECT_TRUE(r.STATE & 0x1000000);
  EXPECT_EQ(r.jump.start.x, 10.0f);
  EXPECT_EQ(r.jump.start.z, 30.0f);
  EXPECT_EQ(r.jump.target.y, 200.0f);
  EXPECT_EQ(r.jump.speed, 12.0f);
  EXPECT_EQ(r.jump.gravity, 1.0f);
  EXPECT_EQ(r.jump.frame_counter, 0.0f) << "a fresh arc";
  EXPECT_EQ(camera_follow_role, villager_index);
  run_talk(&ev);
  // The wait holds while the jumping bit is set; once the bit is cleared, two slices pass the wait
  // and set the flag.
  run_talk(&ev);
  EXPECT_FALSE(test_flag(600)) << "waits while it jumps";
  r.STATE &= ~0x1000000u;
  run_talk(&ev);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));

  // A camera argument of 0 clears camera_follow_role.
  start("jump_role 1001 1 2 3 4 0; end");
  EXPECT_EQ(camera_follow_role, 0);

  // Clears earlier reports so only the op 110 report is compared.
  reset_debug_log(nullptr);
  camera_follow_role = 5;
  start("jump_role 3003 1 2 3 4 1; end");
  EXPECT_EQ(camera_follow_role, 5) << "a missing role changes nothing";
  EXPECT_EQ(messages(), std::vector<std::string>{not_found(110, nowhere)});
}

// A jump given while the role is still in the air starts a fresh arc where the role is, at its
// own speed: the role does not leap part of the way along the new line at once.
TEST_F(TalkWalks, AJumpGivenInTheAirStartsAFreshArcWhereTheRoleIs) {
  MapRole& r = villager_role();
  r.X = 0, r.Y = 0, r.Z = 0;
  MapRole& ev = start("jump_role 1001 1000 0 0 10 0; jump_role 1001 0 0 1000 10 0; end");
  for (int frame = 0; frame < 5; ++frame) step_role_jump(villager_index, &r);
  ASSERT_EQ(r.X, 200.0f) << "a quarter of the way along an arc of 20 frames";
  ASSERT_EQ(r.Y, 40.0f);
  run_talk(&ev);
  // One step after the second jump leaves X at 200 and Z at 0, so the new arc starts where the
  // role is. Y gains 10, which is the new jump's speed.
  step_role_jump(villager_index, &r);
  EXPECT_EQ(r.X, 200.0f);
  EXPECT_EQ(r.Z, 0.0f);
  EXPECT_EQ(r.Y, 50.0f) << "rising at the new jump's speed";
  // Clears the jumping state left by the unfinished arc.
  r.STATE &= ~state_jumping;
}

TEST_F(TalkWalks, LandedAndTouchingTestsOnJumps) {
  MapRole& a = villager_role();
  MapRole& b = other_role();
  box(a, 10);
  box(b, 10);
  a.STATE = b.STATE = 0x1000000;
  a.jump.speed = b.jump.speed = 9;
  EXPECT_EQ(branch_result("landed_jump 1001"), 4) << "still in the air";
  b.X = 100;
  EXPECT_EQ(branch_result("overlap_jump 1001 1002"), 4) << "apart";
  EXPECT_TRUE(a.STATE & 0x1000000);

  b.X = 15;
  // Boxes of half 10 at 0 and 15 overlap. Both roles land, with their jumping bits and speeds
  // cleared, and the op jumps after ending the slice (2).
  EXPECT_EQ(branch_result("overlap_jump 1001 1002"), 2) << "their boxes touch";
  EXPECT_EQ(a.STATE & 0x1000000, 0u);
  EXPECT_EQ(b.STATE & 0x1000000, 0u);
  EXPECT_EQ(a.jump.speed, 0.0f);
  EXPECT_EQ(b.jump.speed, 0.0f);
  EXPECT_EQ(branch_result("landed_jump 1001"), 2);
  MapRole& ev = start("wait_jump 1002; set_flag 602; end");
  run_talk(&ev);
  EXPECT_TRUE(test_flag(602)) << "the wait passes at once";
  EXPECT_TRUE(messages().empty());

  // A missing role counts as landed (2) but never as touching (4); ops 112 and 113 report it each
  // time.
  EXPECT_EQ(branch_result("landed_jump 3003"), 2) << "a role that is not here is not jumping";
  EXPECT_EQ(branch_result("overlap_jump 1001 3003"), 4);
  EXPECT_EQ(branch_result("overlap_jump 3003 1001"), 4);
  EXPECT_EQ(messages(), (std::vector<std::string>{not_found(112, nowhere), not_found(113, nowhere),
                                                  not_found(113, nowhere)}));
}

TEST_F(TalkWalks, WaitingOnTheJumpOfARoleNotHereIsReportedAndPassed) {
  MapRole& ev = start("wait_jump 3003; set_flag 602; end");
  run_talk(&ev);
  EXPECT_TRUE(test_flag(602));
  EXPECT_EQ(messages(), std::vector<std::string>{not_found(111, nowhere)});
}

TEST_F(TalkWalks, WaitingOnTheTurnOfARoleNotHereIsReportedAndPassed) {
  MapRole& r = villager_role();
  // Bit 0x40000 marks the role as still turning, so at(ev) stays on the first op.
  r.STATE = 0x40000;
  MapRole& ev = start("wait_turn 1001; wait_turn 3003; set_flag 600; end");
  run_talk(&ev);
  EXPECT_EQ(at(ev), 0u) << "turning";
  r.STATE = 0;
  for (int i = 0; i < 3; ++i) run_talk(&ev);
  EXPECT_TRUE(test_flag(600)) << "a missing role is not turning";
  EXPECT_EQ(messages(), std::vector<std::string>{not_found(119, nowhere)});

}

// 97 waits for the role's animation to finish; a role that is not here, or whose animation cannot
// be had, never finishes one: the missing role is reported, and either wait is passed.
TEST_F(TalkWalks, AWaitOnARolesAnimationEndsAndPassesWhatCannotFinish) {
  // Act 9 with qq 1 is treated as an animation that exists, unlike qq 7 below.
  open_scene_acts();
  MapRole& r = villager_role();
  r.anim = ActInstance{};
  r.anim.act = 9, r.anim.qq = 1;
  MapRole& ev = start("wait_role_act 1001 0; set_flag 601; end");
  for (int i = 0; i < 3; ++i) run_talk(&ev);
  EXPECT_EQ(at(ev), 0u) << "the villager's animation has not finished";
  // Marking the animation finished releases the wait; two slices then reach the flag.
  r.anim.state = act_state_finished;
  run_talk(&ev);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(601));

  reset_debug_log(nullptr);
  r.anim = ActInstance{};
  r.anim.act = 9, r.anim.qq = 7;  // no such animation
  other_role().anim = ActInstance{};  // ACT 0
  // The three waits pass within three slices: a missing role, an animation that cannot be had, and
  // ACT 0. Only the missing role is reported.
  MapRole& ev2 = start("wait_role_act 3003 0; wait_role_act 1001 0; wait_role_act 1002 0; set_flag 602; end");
  for (int i = 0; i < 3; ++i) run_talk(&ev2);
  EXPECT_TRUE(test_flag(602));
  // 找不到 3003 角色
  EXPECT_EQ(messages(), std::vector<std::string>{"\xA7\xE4\xA4\xA3\xA8\xEC 3003 \xA8\xA4\xA6\xE2"});
}

TEST_F(TalkWalks, AWalkToAPoseTakesTheHeightOnceAndFreesTheRoleFromTheTalk) {
  MapRole& r = villager_role();
  // These state bits, AI 4 and var[5] 2 tie the role to other control; the walk must clear all of
  // them.
  r.STATE = 0x84000020;
  r.AI = 4;
  r.anim.qq = 3;
  r.var[5] = 2;
  // path_y_step gives a height of 50 to the next walk only; walk_pose takes the target (10,0,−20),
  // end qq 7, end direction 180 and flag 1.
  MapRole& ev = start("path_y_step 50 0; walk_speed 6; walk_pose 1001 10L 0L -20L 7 180 1; end");
  for (int i = 0; i < 3; ++i) run_talk(&ev);
  const RolePath* p = find_role_path(villager);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->flags, 0x8u | 0x10u | 0x2u | 0x20u);
  EXPECT_EQ(p->height, 50.0f);
  EXPECT_EQ(p->speed, 6.0f);
  EXPECT_EQ(p->end_qq, 7);
  EXPECT_EQ(p->end_dir, 180);
  // walk_qq[0] keeps the role's qq of 3 from the start of the walk.
  EXPECT_EQ(p->walk_qq[0], 3);
  EXPECT_EQ(p->target[2], -20.0f);
  EXPECT_EQ(r.AI, 0);
  EXPECT_EQ(r.var[5], 0);
  EXPECT_EQ(r.STATE & 0x84000020, 0u);
  EXPECT_EQ(next_path_y_step, 0.0f);

  MapRole& ev2 = start("walk_pose 1001 1L 2L 3L 0 0 0; end");
  run_talk(&ev2);
  // A second walk replaces the role's path; after it the flags drop from 0x3A to 0x28 and the
  // height goes back to 0.
  EXPECT_EQ(role_path_count, 1) << "the old path is dropped";
  EXPECT_EQ(find_role_path(villager)->flags, 0x28u) << "no height without 171 again";
  EXPECT_EQ(find_role_path(villager)->height, 0.0f);
  const float* target = find_role_path(villager)->target;
  EXPECT_EQ(std::vector<float>(target, target + 3), (std::vector<float>{1, 2, 3})) << "the point walked to";

  // This report is spelled out rather than built with not_found, since its spacing around the op
  // number and the id label differs.
  start("walk_pose 3003 1L 2L 3L 0 0 0; end");
  // 對話5 指令錯誤137: 找不到指定之角色ID=3003
  EXPECT_EQ(messages(), std::vector<std::string>{"\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~137: \xA7\xE4\xA4\xA3"
                                                 "\xA8\xEC\xAB\xFC\xA9w\xA4\xA7\xA8\xA4\xA6\xE2ID=3003"});
}

TEST_F(TalkWalks, KeepingThePlayersDirectionLocksItForTheNextWalkStep) {
  player_role_index = villager_index;
  villager_role().DIR = 135;
  villager_role().kept_dir = 0;
  // The op copies the player's DIR into kept_dir and sets keep_direction_word to 1.
  start("keep_player_dir; end");
  EXPECT_EQ(villager_role().kept_dir, 135.0f);
  EXPECT_EQ(keep_direction_word, 1);
}

}  // namespace
}  // namespace talk_walk_ops_test
