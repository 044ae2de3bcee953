// Space talks to the first searchable role that the leader's 50-unit probe in front of him
// touches or that stands within 100 units, in the order of the role table.
#include <initializer_list>

#include "field/field_controller.h"
#include "field/role_talk_start.h"
#include "tests/field/field_controller_fixture.h"
#include "tests/g3d/act_folder.h"

namespace {
using walk_test::FieldController;

// The leader stands at (100, 0, 500) facing +x.
constexpr float leader_x = 100, leader_z = 500;

struct Placed {
  float ahead, aside, up;  // from the leader, along +x, +z and +y
  float half;              // half the width of the role's box
  std::uint32_t state = 0;
  std::uint16_t talk = 33;
};

class SpaceTalk : public FieldController {
 protected:
  // Puts the roles on the field after the leader; their indices start at 1.
  void place(std::initializer_list<Placed> roles) {
    gmMapRoleCount = 1;
    p().STATE &= ~state_held;
    p().X = leader_x, p().Z = leader_z, p().DIR = 90;
    talk_partner_index = -1;
    for (const Placed& r : roles) {
      const int i = add_role(std::uint16_t(200 + gmMapRoleCount), leader_x + r.ahead, r.up, leader_z + r.aside, r.state);
      role(i).anim.box = {{-r.half, 0, -r.half, 0}, {r.half, 60, r.half, 0}};
      role(i).TALK = r.talk;
    }
  }
};

TEST_F(SpaceTalk, TheProbeInFrontReachesFartherThanTheRadiusAround) {
  constexpr float small = 10, large = 60;  // a person; a cart
  struct Case {
    const char* what;
    Placed role;
    bool talks;
    float leader_up = 0;  // the leader's own height, the role's added to it
  } cases[] = {
      {"a person 80 in front", {80, 0, 0, small}, true},
      {"a person 80 behind", {-80, 0, 0, small}, true},
      {"a person 80 aside", {0, 80, 0, small}, true},
      {"a person of the sample's width touching at the side", {0, 60, 0, 30}, true},
      {"a person 60 behind and 60 aside", {-60, 60, 0, small}, true},
      {"a person 101 in front", {101, 0, 0, small}, false},
      {"a person 90 aside and 50 up (103 away)", {0, 90, 50, small}, false},
      {"a cart whose near side is 55 in front", {115, 0, 0, large}, true},
      {"the same cart behind", {-115, 0, 0, large}, false},
      {"the same cart aside", {0, 115, 0, large}, false},
      {"a cart whose near side is 65 in front", {125, 0, 0, large}, false},
      {"a person 80 behind, both 300 up", {-80, 0, 0, small}, true, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place({c.role});
    p().Y = c.leader_up;
    role(1).Y += c.leader_up;
    frame({key_space});
    EXPECT_EQ(talk_partner_index, c.talks ? 1 : -1);
    EXPECT_EQ((p().STATE & state_held) != 0, c.talks);
    frame();
  }
}

TEST_F(SpaceTalk, RolesThatSpaceDoesNotSearchArePassedOver) {
  struct Case {
    const char* what;
    std::uint32_t state;
    std::uint16_t talk;
    int partner;
  } cases[] = {
      {"a plain role", 0, 33, 1},
      {"off the map", state_off_map, 33, 2},
      {"not searched", state_not_searched, 33, 2},
      {"never chosen", state_never_clicked, 33, 2},
      {"without a talk", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The role in question right in front; a plain one behind, later in the table.
    place({{50, 0, 0, 10, c.state, c.talk}, {-80, 0, 0, 10}});
    frame({key_space});
    EXPECT_EQ(talk_partner_index, c.partner);
    frame();
  }
}

// A role that Space finds turns to the leader's direction reversed wherever it stands round him:
// the leader faces +x (90), so the role faces -x (270) in front of him, behind and aside.
TEST_F(SpaceTalk, TheRoleFoundTurnsToTheLeadersDirectionReversed) {
  const struct {
    const char* what;
    float ahead, aside;
  } cases[] = {{"in front", 80, 0}, {"behind", -80, 0}, {"aside", 0, 80}, {"on the other side", 0, -80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    place({{c.ahead, c.aside, 0, 10}});
    frame({key_space});
    ASSERT_EQ(talk_partner_index, 1);
    EXPECT_NEAR(role(1).turn_dir, 270.0f, 0.01f);
    frame();
  }
}

// Space pressed while the leader walks: he stops in his standing pose as the talk starts; without
// a role to talk to he walks on in his walking pose.
TEST_F(SpaceTalk, TheLeaderStandsAsSpaceStartsATalkOnTheWalk) {
  const struct {
    const char* what;
    float ahead;  // where the role stands
    int partner;
    std::uint16_t qq;
  } cases[] = {{"a role close by", 80, 1, 0}, {"no role within reach", 400, -1, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    place({{c.ahead, 0, 0, 10}});
    frame({key_up, key_space});
    EXPECT_NE(p().X, leader_x) << "he walked this frame";
    EXPECT_EQ(talk_partner_index, c.partner);
    EXPECT_EQ(p().anim.qq, c.qq);
    frame();
  }
}

// The role Space finds shows the next picture of its animation at once, in the frame the talk
// starts.
TEST_F(SpaceTalk, TheRoleFoundBySpaceStepsItsAnimationAsItTurns) {
  constexpr int role_act = 17001;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(role_act, "PA 0; ED; PA 1; ED; PA 2; ED; PA 3; ED; OV"));
  place({{80, 0, 0, 10}});
  role(1).anim.act = role_act;
  ASSERT_EQ(Take_3dActData(&role(1).anim), 1);
  const auto before = role(1).anim.picture;
  frame({key_space});
  ASSERT_EQ(talk_partner_index, 1);
  EXPECT_EQ(role(1).anim.picture, before + 1);
}

}  // namespace
