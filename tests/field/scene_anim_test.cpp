// Scene animations: arrival, delays, fades, following roles, retiring and the talk's waits.
#include "field/scene_anim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_timer.h"
#include "core/mem_mgr.h"
#include "data/map_role.h"
#include "field/map_file.h"

namespace {

class SceneAnims : public ::testing::Test {
 protected:
  ~SceneAnims() override { del_all_ani(); }
  // A node that is moved only: no animation script and no drawing.
  static AniNode node(std::uint16_t act, std::uint16_t qq, std::uint32_t flags = ani_moved_only) {
    AniNode n;
    n.instance.act = act;
    n.instance.qq = qq;
    n.flags = flags;
    return n;
  }
  static int count() {
    int n = 0;
    for (AniNode* a = gmAni.next; a; a = a->next) ++n;
    return n;
  }
};

TEST_F(SceneAnims, NodesArriveAndRetireByTheirFlags) {
  struct Case {
    const char* what;
    std::uint32_t flags;
    float target_x, speed;
    int frames, left;
  } cases[] = {
      {"at its target with 0x1: removed in the first frame", ani_moved_only | ani_counts_ended, 0, 5, 1, 0},
      {"at its target with 0x8: removed in the first frame", ani_moved_only | ani_remove_arrived, 0, 5, 1, 0},
      {"at its target without either: stays", ani_moved_only, 0, 5, 3, 1},
      {"12 away at speed 5: arrives in the third frame", ani_moved_only | ani_remove_arrived, 12, 5, 2, 1},
      {"12 away at speed 5, three frames", ani_moved_only | ani_remove_arrived, 12, 5, 3, 0},
      {"at its target with a negative speed: arrives", ani_moved_only | ani_remove_arrived, 0, -5, 1, 0},
      {"a target that is no number: arrives", ani_moved_only | ani_remove_arrived, std::nanf(""), 5, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AniNode n = node(1, 1, c.flags);
    n.target_x = c.target_x;
    n.speed = c.speed;
    add_ani(&n);
    for (int i = 0; i < c.frames; ++i) play_ani();
    EXPECT_EQ(count(), c.left);
    del_all_ani();
  }
}

// A node goes straight for its target at its speed along the line, whatever axes it spans:
// 50 away at 10 a frame, a fifth of the way each frame, there in the fifth.
TEST_F(SceneAnims, ANodeGoesStraightForItsTargetAtItsSpeed) {
  const struct {
    float x, y, z;
  } targets[] = {{30, 40, 0}, {0, 30, 40}, {40, 0, -30}, {-30, -40, 0}};
  for (const auto& t : targets) {
    SCOPED_TRACE(testing::Message() << t.x << "," << t.y << "," << t.z);
    AniNode n = node(1, 1);
    n.target_x = t.x, n.target_y = t.y, n.target_z = t.z;
    n.speed = 10;
    add_ani(&n);
    play_ani();
    const AniNode& a = *gmAni.next;
    EXPECT_NEAR(a.x, t.x / 5, 0.01);
    EXPECT_NEAR(a.y, t.y / 5, 0.01);
    EXPECT_NEAR(a.z, t.z / 5, 0.01);
    for (int frame = 1; frame < 4; ++frame) play_ani();
    EXPECT_FALSE(a.flags & ani_arrived) << "four fifths of the way";
    play_ani();
    EXPECT_TRUE(a.flags & ani_arrived);
    EXPECT_EQ(a.x, t.x);
    EXPECT_EQ(a.y, t.y);
    EXPECT_EQ(a.z, t.z);
    del_all_ani();
  }
}

TEST_F(SceneAnims, ADelayedNodeWaitsForItsTime) {
  game_clock = 1000;
  AniNode n = node(1, 1, ani_moved_only | ani_delayed);
  n.start_time = 1000;
  n.delay = 500;
  n.target_x = 100;
  n.speed = 10;
  add_ani(&n);
  play_ani();
  EXPECT_EQ(gmAni.next->x, 0);
  game_clock = 1500;
  play_ani();
  EXPECT_FALSE(gmAni.next->flags & ani_delayed);
  EXPECT_EQ(gmAni.next->x, 0) << "the frame the delay ends does nothing more";
  play_ani();
  EXPECT_EQ(gmAni.next->x, 10);
}

TEST_F(SceneAnims, DelAniFadesOutFirstThenRemoves) {
  AniNode n = node(3, 4, ani_moved_only | ani_fades);
  n.speed = 100;
  add_ani(&n);
  play_ani();
  play_ani();
  EXPECT_EQ(gmAni.next->alpha, 200);
  play_ani();
  EXPECT_EQ(gmAni.next->alpha, 255);
  EXPECT_EQ(del_ani(3, 4), 0);
  EXPECT_TRUE(gmAni.next->flags & ani_fading_out);
  for (int i = 0; i < 3; ++i) play_ani();
  EXPECT_EQ(gmAni.next->alpha, 0);
  EXPECT_EQ(del_ani(3, 4), 1);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(del_ani(3, 4), 1) << "no node of that animation";
}

// The talk that deletes a fading node waits through the fade's last step: a node one step from
// clear is still drawn, and only at 0 does the talk go on.
TEST_F(SceneAnims, DelAniWaitsForTheFadesLastStep) {
  AniNode n = node(3, 4, ani_moved_only | ani_fades);
  n.speed = 1;
  add_ani(&n);
  play_ani();
  ASSERT_EQ(gmAni.next->alpha, 1);
  EXPECT_EQ(del_ani(3, 4), 0) << "one step from clear, the node still fades";
  EXPECT_EQ(count(), 1);
  play_ani();
  EXPECT_EQ(gmAni.next->alpha, 0);
  EXPECT_EQ(del_ani(3, 4), 1);
  EXPECT_EQ(count(), 0);
}

TEST_F(SceneAnims, AlphaStaysInRangeWhateverTheStepsSign) {
  for (float speed : {-300.0f, 300.0f, 1e9f}) {
    SCOPED_TRACE(speed);
    for (std::uint32_t out : {0u, ani_fading_out}) {
      AniNode n = node(3, 4, ani_moved_only | ani_fades | out);
      n.alpha = 100;
      n.speed = speed;
      add_ani(&n);
      play_ani();
      const int a = gmAni.next->alpha;
      const bool rises = (speed > 0) != (out != 0);
      EXPECT_EQ(a, rises ? 255 : 0);
      del_all_ani();
    }
  }
}

TEST_F(SceneAnims, CheckAniEndWaitsForTheNodesOfItsAnimation) {
  EXPECT_EQ(check_ani_end(5, 5), 1) << "an empty list";
  AniNode moving = node(5, 5, ani_moved_only);
  moving.target_x = 1000;
  moving.speed = 1;
  add_ani(&moving);
  // Only nodes of the animation asked for count, also those moved only (the wait's reading).
  EXPECT_EQ(check_ani_end(6, 6), 1) << "no node of that animation";
  EXPECT_EQ(check_ani_end(5, 5), 0);
  gmAni.next->flags |= ani_arrived;
  EXPECT_EQ(check_ani_end(5, 5), 1) << "a moved-only node counts by its arrival, finished or not";
  AniNode shown = node(7, 7, ani_counts_ended);
  shown.instance.kind = 9;  // a kind that draws nothing
  shown.target_x = 1000;
  shown.speed = 1;
  shown.flags = ani_counts_ended;
  add_ani(&shown);
  EXPECT_EQ(check_ani_end(7, 7), 0);
  gmAni.next->next->flags |= ani_arrived;
  EXPECT_EQ(check_ani_end(7, 7), 1);
  // A drawn node whose animation still plays holds the wait even at its target.
  AniNode playing = node(8, 8, 0);
  playing.instance.kind = 9;
  add_ani(&playing);
  AniNode* added = gmAni.next;
  while (added->next) added = added->next;
  added->flags |= ani_arrived;
  EXPECT_EQ(check_ani_end(8, 8), 0);
  added->instance.state |= act_state_finished;
  EXPECT_EQ(check_ani_end(8, 8), 1);
}

TEST_F(SceneAnims, AFollowerOfARoleOffTheMapStaysUndrawn) {
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 500;
  gmMapRole[0].X = 40;
  gmMapRole[0].head_height = 70;
  map_record.map_number = 101;
  AniNode n = node(1, 1, ani_moved_only | ani_follows_role);
  n.role = &gmMapRole[0];
  n.RoleID = 500;
  n.map_id = 102;
  n.speed = 1000;
  n.target_x = 5;
  add_ani(&n);
  play_ani();
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(gmAni.next->x, 40);
  EXPECT_EQ(gmAni.next->y, 70);
  gmMapRole[0].RoleID = 501;  // the entry now holds another role
  gmAni.next->flags = (gmAni.next->flags & ~ani_arrived) | ani_remove_arrived;
  gmAni.next->target_x = 60;
  play_ani();
  ASSERT_EQ(count(), 1) << "arrived, but neither drawn nor retired";
  EXPECT_EQ(gmAni.next->x, 60) << "it moved, then found no role";
  AniNode stray = n;
  stray.role = nullptr;
  add_ani(&stray);
  play_ani();
  EXPECT_EQ(count(), 2);
}

TEST_F(SceneAnims, DelRoleAniRemovesOnlyThatRolesNode) {
  AniNode a = node(1, 2), b = node(1, 2);
  a.RoleID = 10;
  b.RoleID = 11;
  add_ani(&a);
  add_ani(&b);
  del_role_ani(11, 1, 2);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(gmAni.next->RoleID, 10);
  del_role_ani(10, 1, 3);
  EXPECT_EQ(count(), 1);
}

// However a node goes (retired in a frame, deleted by its animation or its role, or all at once),
// its block goes back to the heap, which the shut-down check counts.
TEST_F(SceneAnims, EveryRemovedNodeGivesItsBlockBack) {
  const struct {
    const char* what;
    void (*remove)();
  } cases[] = {
      {"retired in a frame", [] { play_ani(); }},
      {"deleted by its animation", [] { del_ani(1, 2); }},
      {"deleted by its role", [] { del_role_ani(10, 1, 2); }},
      {"all deleted", [] { del_all_ani(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int blocks = mem_mgr.blocks_in_use();
    AniNode n = node(1, 2, ani_moved_only | ani_remove_arrived);
    n.RoleID = 10;
    add_ani(&n);
    ASSERT_EQ(count(), 1);
    c.remove();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(mem_mgr.blocks_in_use(), blocks);
  }
}

}  // namespace
