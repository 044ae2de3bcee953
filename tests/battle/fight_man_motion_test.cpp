// Battle units in motion: the walk and the jump to a target and back home, the turn toward a
// point, the idle poses of low HP and of enemies, the hurt reaction, the fall, and a knocked-out
// member lying still from the first frame. Poses are short kit animations.
#include <cmath>
#include <initializer_list>
#include <string>

#include "battle/fight_globals.h"
#include "core/paths.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "tests/battle/battle_sound.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/battle_ground_kit.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/g3d/act_folder.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fight_man_motion_test {
namespace {
using namespace battle_test;

constexpr std::uint16_t body_act = 500;

// A body whose every pose plays three pictures once (the second frame raises the events of
// `events`, the first carries sound cue 7); pose 24 loops.
std::map<int, std::vector<std::uint8_t>> poses(const std::string& events = "") {
  std::vector<std::vector<std::uint8_t>> scripts(50);
  for (int qq = 20; qq < 50; ++qq)
    scripts[std::size_t(qq)] = kit::act_script("TA 3; PA " + std::to_string(qq) + "; WV 7; ED; PA 2; " + events +
                                               "ED; PA 3; ED; O2");
  scripts[24] = kit::act_script("TA 3; PA 24; ED; PA 2; ED; PA 3; ED; OV");
  return {{body_act, kit::act_block(scripts)}};
}

class UnitMotion : public BattleTest {
 protected:
  UnitMotion() { fight_unit_effects.clear(); }
  ~UnitMotion() override {
    fight_unit_effects.clear();
    clear_special_effect_list(1);
    set_effect_path("");
  }
  // Effect.dat with the ground effect (1001) beside the poses.
  void effects() {
    const auto bytes = kit::effect_dat_file({{1001, kit::smoke_def(0)}});
    acts.dir().write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    set_effect_path((acts.dir().path() / "ACT").string().c_str());
  }
  // The walker set up as the battle sets up a member, with its ground effect (effect 1001).
  FightMan& grounded_walker() {
    effects();
    FightMan& u = walker();
    u.SetupMember(body_act, u.role);
    return u;
  }
  // A party member of the kit's body standing at home (0, 0, 0).
  FightMan& walker(int slot = 0) {
    FightMan& u = member(slot, 5);
    u.act = u.body.act = body_act;
    u.home = u.pos = {0, 0, 0, 1};
    return u;
  }
  test_support::ActFolder acts;
};

float distance(const G3dVector& a, const G3dVector& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A walk as a command starts it: the unit's turn under way from its standing state (1), the
// command's state set and its target at (x, 0, z), 20 a step.
void start_walk(FightMan& u, std::uint16_t command, float x, float z) {
  u.SetTurnDone(0);
  u.state = 1;
  u.SetCommand(command);
  u.SetMoveTarget(x, 0, z, 0, 20);
}

// The sound bank open on tones of the given ids in `folder`, which is the game's folder meanwhile:
// the audio and the game's folder go back as they were when the test that listens ends, however
// it ends.
class ListeningBank {
 public:
  ListeningBank(fixtures::TempFolder& folder, std::initializer_list<int> ids, int ms = 500) : kept_game_dir_(game_dir) {
    game_dir = folder.str();
    open_tone_bank(folder, ids, ms);
  }
  ~ListeningBank() {
    close_audio();
    game_dir = kept_game_dir_;
  }
  ListeningBank(const ListeningBank&) = delete;
  ListeningBank& operator=(const ListeningBank&) = delete;
  static bool ok() { return sfx_bank.is_open(); }

 private:
  std::string kept_game_dir_;
};

TEST_F(UnitMotion, AWalkStepsTowardItsTargetAndStopsAHundredShortOfIt) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.SetTurnDone(0);
  u.state = 1;
  u.SetCommand(56);
  EXPECT_EQ(u.state, 56);
  EXPECT_EQ(u.prev_state, 1);
  EXPECT_NEAR(u.SetMoveTarget(0, 0, -500, 0, 20), 0.0f, 1e-3) << "straight along -z";
  EXPECT_NEAR(u.step_z, -20.0f, 1e-3);
  EXPECT_NEAR(u.dest.z, -400.0f, 1e-3) << "pulled back 100 toward the walker";
  int frames = 0;
  while (u.state == 56 && frames < 100) u.WalkToTarget(), ++frames;
  EXPECT_EQ(u.state, 1) << "back to the command's state on arrival";
  EXPECT_LE(distance(u.pos, G3dVector{0, 0, -400, 0}), 25.0f) << "within move_speed + 5";
  EXPECT_NEAR(distance(u.pos, G3dVector{0, 0, -400, 0}), 20.0f, 1e-3) << "one step short: it stands there";
  EXPECT_EQ(frames, 20) << "the last frame finds it close enough and does not step";
  EXPECT_EQ(u.body.qq, 28);
}

// A cast plays the item pose (32) for an item and the arts pose (26) for the other commands that
// cast; a pose the command set itself plays instead.
TEST_F(UnitMotion, ACastPlaysTheItemPoseForAnItemAndTheArtsPoseOtherwise) {
  ASSERT_TRUE(acts.open(poses()));
  const struct {
    std::uint16_t state, pose, shown;
  } cases[] = {{4, 0, 32}, {2, 0, 26}, {3, 0, 26}, {4, 40, 40}};
  for (const auto& c : cases) {
    FightMan& u = walker();
    u.state = c.state;
    u.pose = c.pose;
    u.AnimCast();
    EXPECT_EQ(u.body.qq, c.shown) << c.state << " " << c.pose;
  }
}

// A hurt unit whose pose has no animation data stands again at once: nothing else would end the
// reaction, and the battle would wait on it.
TEST_F(UnitMotion, AHurtWithoutAnimationDataEndsAtOnce) {
  FightMan& u = enemy(0, 5);
  u.act = u.body.act = 0;
  u.state = 55;
  u.prev_state = 0;
  u.AnimHurt();
  EXPECT_EQ(u.state, 0);
}

TEST_F(UnitMotion, AJumpArcsOverTheGroundAndLandsOnItsTarget) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.SetTurnDone(0);
  u.SetCommand(56);
  u.SetMoveTarget(0, 0, -500, 0, 20);
  u.SetMoveMode(12);
  float highest = 0;
  int frames = 0;
  while (u.state == 56 && frames < 200) {
    u.WalkToTarget();
    highest = std::max(highest, u.pos.y);
    ++frames;
  }
  EXPECT_EQ(u.state, 0);
  // Twelve a frame up, one less each frame: 12 + 11 + ... + 1 at the top.
  EXPECT_FLOAT_EQ(highest, 78.0f);
  EXPECT_EQ(frames, 25) << "24 to rise and fall, one more to come down onto the ground";
  EXPECT_FLOAT_EQ(u.pos.z, -400.0f) << "it lands on the point it jumped for";
  EXPECT_EQ(u.pos.y, 0.0f);
  EXPECT_EQ(u.move_mode, 0);
}

// A slanting jump lands exactly on the point it jumped for, and raises dust (1002) where it
// takes off and where it lands; the jump home raises dust at home.
TEST_F(UnitMotion, AJumpRaisesDustWhereItLeavesAndLandsAndLandsOnItsPoint) {
  ASSERT_TRUE(acts.open(poses()));
  const auto bytes = kit::effect_dat_file({{1002, kit::smoke_def(0)}});
  acts.dir().write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((acts.dir().path() / "ACT").string().c_str());
  FightMan& u = walker();
  u.home = u.pos = {40, 0, 60, 1};
  u.SetTurnDone(0);
  u.SetCommand(56);
  u.SetMoveTarget(330, 0, -500, 0, 20);
  u.SetMoveMode(12);
  const G3dVector aim = u.dest;
  for (int f = 0; u.state == 56 && f < 200; ++f) u.WalkToTarget();
  EXPECT_FLOAT_EQ(u.pos.x, aim.x) << "lands on its point";
  EXPECT_FLOAT_EQ(u.pos.z, aim.z);
  u.state = 57;
  u.moving = 1;
  u.dest = u.pos;
  for (int f = 0; u.state == 57 && f < 200; ++f) u.ReturnJump();
  const struct {
    int id;
    float x, z;
  } dust[] = {{0, 40, 60}, {1, aim.x, aim.z}, {2, 40, 60}};
  EXPECT_EQ(fight_unit_effects.size(), 3);
  for (const auto& d : dust) {
    const ParticleEmitter* e = fight_unit_effects.get(d.id);
    ASSERT_NE(e, nullptr) << d.id;
    EXPECT_FLOAT_EQ(e->position.x, d.x) << d.id;
    EXPECT_FLOAT_EQ(e->position.z, d.z) << d.id;
  }
}

TEST_F(UnitMotion, TheJumpHomeArcsAndAMageFirstPlaysItsAfterMagicPose) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.pos = {0, 0, -400, 1};
  u.SetTurnDone(0);
  u.state = 57;
  u.moving = 1;
  u.dest = u.pos;
  u.trail_on = 1;  // the blade's trail left running by the blow
  float highest = 0;
  int frames = 0, trailed = 0;
  while (u.state == 57 && frames < 200) {
    u.ReturnJump();
    trailed += u.trail_on != 0;
    highest = std::max(highest, u.pos.y);
    ++frames;
  }
  EXPECT_EQ(frames, 25);
  EXPECT_EQ(trailed, 0) << "no blade trail follows the jump home";
  EXPECT_FLOAT_EQ(highest, 78.0f) << "the jump home has strength 12";
  EXPECT_EQ(u.pos.z, 0.0f);
  EXPECT_EQ(u.rot_y, 180.0f);

  // Without the walk: after magic the pose plays to its end first.
  struct Case {
    std::uint16_t prev;
    int guest;
    int frames;
  } cases[] = {{2, 0, 4}, {3, 0, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    u.state = 57;
    u.moving = 0;
    u.prev_state = c.prev;
    u.guest = c.guest;
    u.body.state |= act_state_restart;
    frames = 1;
    while (u.ReturnJump() == 0 && frames < 20) ++frames;
    EXPECT_EQ(frames, c.frames) << c.prev << " " << c.guest;
    EXPECT_EQ(u.state, 0);
  }
  u.guest = 0;
  // A turn that ended where its walk left the unit leaves no jump to its next return.
  u.SetCommand(56);
  u.EndTurn();
  u.pos = {0, 0, -400, 1};
  u.state = 57;
  u.prev_state = 2;
  u.body.state |= act_state_restart;
  frames = 1;
  while (u.ReturnJump() == 0 && frames < 40) ++frames;
  EXPECT_EQ(frames, 4) << "the after-magic pose, not a jump";
}

// A walk along x stops a hundred short of its target, on the walker's side.
TEST_F(UnitMotion, AWalkAlongXStopsAHundredShortOnTheWalkersSide) {
  ASSERT_TRUE(acts.open(poses()));
  for (float x : {500.0f, -500.0f}) {
    FightMan& u = walker();
    start_walk(u, 56, x, 0);
    EXPECT_NEAR(u.dest.x, x > 0 ? 400.0f : -400.0f, 1e-2) << x;
    EXPECT_NEAR(u.dest.z, 0.0f, 1e-2) << x;
  }
}

// The jump home aims a hundred past the point toward its own side (+z for the party, -z for
// enemies) and faces from home along that aim; yaw 0 looks along -z.
TEST_F(UnitMotion, TheJumpHomeFacesFromHomeTowardItsSidesAim) {
  ASSERT_TRUE(acts.open(poses()));
  struct Case {
    bool ally;
    G3dVector home;
    float x, z;  // the point the script gives
    float yaw;
  } cases[] = {
      {true, {0, 0, 0, 1}, 0, 0, 180.0f},
      {true, {0, 0, 0, 1}, 100, 0, 135.0f},
      {false, {0, 0, 300, 1}, 0, 300, 0.0f},
      {false, {0, 0, 300, 1}, -1, 300, 0.0f},  // 359.4, within a degree of a whole turn: 0
  };
  for (const Case& c : cases) {
    FightMan& u = c.ally ? walker() : enemy(0, 5);
    u.home = c.home;
    u.pos = {50, 0, 50, 1};
    u.SetTurnDone(0);
    u.state = 57;
    EXPECT_NEAR(u.SetMoveTarget(c.x, 0, c.z, 0, 20), c.yaw, 1e-2) << c.ally << " " << c.x;
    EXPECT_NEAR(u.yaw, c.yaw, 1e-2);
    EXPECT_EQ(u.dest.x, 50.0f) << "it jumps from where it stands";
  }
}

// A flight turns away for forty frames; refused, the unit turns back to its side's facing.
TEST_F(UnitMotion, AFlightTurnsAwayAndARefusedOneTurnsBack) {
  struct Case {
    bool ally, granted;
    float yaw;  // at the end
  } cases[] = {{true, true, 0.0f}, {true, false, 180.0f}, {false, true, 180.0f}, {false, false, 0.0f}};
  for (const Case& c : cases) {
    FightMan& u = c.ally ? walker() : enemy(0, 5);
    u.anim_timer = 0;
    int frames = 1;
    while (u.AnimFleeTry(c.granted) == 0 && frames < 100) ++frames;
    EXPECT_EQ(frames, 40) << c.ally << " " << c.granted;
    EXPECT_EQ(u.rot_y, c.yaw) << c.ally << " " << c.granted;
    EXPECT_EQ(u.yaw, c.yaw) << c.ally << " " << c.granted;
  }
}

// An enemy that escapes takes its drop and steal items with it.
TEST_F(UnitMotion, AnEscapedEnemyLeavesNothingToDropOrSteal) {
  FightMan& u = enemy(0, 5);
  u.monster.drop_item = 17, u.monster.steal_item = 18;
  u.state = 51;
  u.anim_timer = 0;
  int frames = 1;
  while (u.AnimEscape() == 0 && frames < 100) ++frames;
  EXPECT_EQ(frames, 40);
  EXPECT_EQ(u.monster.drop_item, 0);
  EXPECT_EQ(u.monster.steal_item, 0);
  EXPECT_EQ(u.state, 0);
  del_all_talkmsg();  // its escape message
}

TEST_F(UnitMotion, TheWalkBackEndsEvenWhenItsStepIsLongerThanTheMargin) {
  ASSERT_TRUE(acts.open(poses()));
  struct Case {
    float from, step;
    int frames;
  } cases[] = {{-400, 20, 20}, {-400, 50, 8}, {-40, 50, 1}, {-20, 5, 1},
               {-30, 10, 2},  // at the margin itself: one more step
               {-29, 10, 1}};
  for (const Case& c : cases) {
    FightMan& u = walker();
    u.pos = {0, 0, c.from, 1};
    u.SetTurnDone(0);
    u.state = 58;
    u.SetMoveTarget(0, 0, 0, 0, c.step);
    int frames = 1;
    while (u.WalkBack() == 0 && frames < 100) ++frames;
    EXPECT_EQ(frames, c.frames) << c.from << " by " << c.step;
    EXPECT_EQ(u.state, 0);
    EXPECT_EQ(u.pos.z, 0.0f) << "home";
  }
}

// The walk home plays the walking pose (28) on the way, picture after picture; a member who falls
// lies down and its record says it is down.
TEST_F(UnitMotion, TheWalkHomePlaysTheWalkPoseAndAFallMarksTheRecord) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.pos = {0, 0, -400, 1};
  u.SetTurnDone(0);
  u.state = 58;
  u.SetMoveTarget(0, 0, 0, 0, 20);
  std::vector<std::uint16_t> pictures;
  for (int f = 0; f < 6 && u.state == 58; ++f) {
    u.WalkBack();
    if (pictures.empty() || pictures.back() != u.body.picture) pictures.push_back(u.body.picture);
  }
  EXPECT_EQ(u.body.qq, 28);
  EXPECT_GE(pictures.size(), 3u) << "the pose moves on";
  FightMan& down = walker(1);
  down.role->flags = 0;
  down.RunDeath();
  EXPECT_EQ(down.IsDead(), 1);
  EXPECT_EQ(down.role->flags & 1, 1) << "the record says the member is down";
}

TEST_F(UnitMotion, TheGroundEffectStandsWhileItsUnitStandsAndFollowsItsWalk) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = grounded_walker();
  ParticleEmitter* shadow = fight_unit_effects.get(u.shadow_id);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->standing, 1);
  u.home = u.pos = {0, 0, 0, 1};
  u.SetTurnDone(0);
  u.SetCommand(56);
  u.SetMoveTarget(0, 0, -500, 0, 20);
  u.WalkToTarget();
  EXPECT_EQ(shadow->standing, 0);
  EXPECT_FLOAT_EQ(shadow->position.z, u.pos.z);
  while (u.state == 56) u.WalkToTarget();
  EXPECT_EQ(shadow->standing, 1);
  u.state = 58;
  u.SetMoveTarget(0, 0, 0, 0, 20);
  u.WalkBack();
  EXPECT_EQ(shadow->standing, 0) << "walking back";
  while (u.state == 58) u.WalkBack();
  EXPECT_EQ(shadow->standing, 1) << "home again";
}

// Only walking steps move the ground effect. A jump attack leaves it standing where it stood
// (at home, for a unit that has not walked), the landing only makes it stand; a walk to the
// target takes it along, and the jump home brings it back under the unit, standing.
TEST_F(UnitMotion, TheGroundEffectMovesOnlyWithWalkingStepsAndComesHomeWithTheJumpHome) {
  const struct {
    const char* way;
    int jump;  // take-off strength; 0 walks
    float z_at_target;
  } cases[] = {{"jump", 12, 0.0f}, {"walk", 0, -400.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(acts.open(poses()));
    FightMan& u = grounded_walker();
    ParticleEmitter* shadow = fight_unit_effects.get(u.shadow_id);
    ASSERT_NE(shadow, nullptr);
    u.home = u.pos = {0, 0, 0, 1};
    u.SetTurnDone(0);
    u.SetCommand(56);
    u.SetMoveTarget(0, 0, -500, 0, 20);
    u.SetMoveMode(std::uint16_t(c.jump));
    for (int f = 0; u.state == 56 && f < 200; ++f) u.WalkToTarget();
    ASSERT_LT(u.pos.z, -300.0f) << "the unit stands at its target";
    EXPECT_NEAR(shadow->position.z, c.z_at_target, 25.0f);
    EXPECT_EQ(shadow->standing, 1) << "it stands on arrival";
    u.state = 57;
    u.moving = 1;
    for (int f = 0; u.state == 57 && f < 200; ++f) u.ReturnJump();
    ASSERT_EQ(u.state, 0);
    EXPECT_FLOAT_EQ(shadow->position.z, 0.0f) << "home with its unit";
    EXPECT_FLOAT_EQ(shadow->position.x, 0.0f);
    EXPECT_EQ(shadow->standing, 1);
    fight_unit_effects.clear();
  }
}

TEST_F(UnitMotion, TheTurnTowardAPointTruncatesTheDifferenceNotEachPoint) {
  FightMan& u = gmFightMan[0];
  // From (0.5, 10.5) toward (100, 0): the difference (99.5, -10.5) becomes (99, -10).
  u.pos = {10.5f, 0, 10.5f, 0};
  u.TurnToward(100, 0, 0);
  const float want = std::acos(10.0f / std::hypot(89.0f, 10.0f)) * 180.0f / 3.14159265f;
  EXPECT_NEAR(u.rot_y, want, 0.01) << "trunc(100 - 10.5) = 89, not 100 - 10";
}

TEST_F(UnitMotion, ALowHpMemberSinksHoldsAndRisesOnceHealed) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.role->hp = 30;
  u.ChangeHp(1, 0, 0);
  EXPECT_EQ(u.pinch_phase, 1);
  std::vector<std::uint16_t> seen;
  for (int f = 0; f < 8; ++f) {
    u.UpdateAnim();
    if (seen.empty() || seen.back() != u.body.qq) seen.push_back(u.body.qq);
  }
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{45, 46})) << "sink, then hold";
  u.ChangeHp(-50, 0, 0);
  EXPECT_EQ(u.pinch_phase, 3);
  for (int f = 0; f < 8; ++f) {
    u.UpdateAnim();
    if (seen.back() != u.body.qq) seen.push_back(u.body.qq);
  }
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{45, 46, 47, 24})) << "rise, then stand";
  EXPECT_EQ(u.TestCondition(cond_low_hp), 0u);
}

// The poses a party member idles in, in the order it shows them: each step is something the
// battle does to it, then the poses it plays over the frames that follow.
class PinchPoses : public UnitMotion {
 protected:
  void SetUp() override {
    ASSERT_TRUE(acts.open(poses()));
    FightMan& u = walker();
    u.speed = 10;
    u.pose_loops = 0;  // a reset keeps the rage's count; these tests start from none counted
  }
  // Frames of idling: the poses played, each once in the order they came.
  static void idle(FightMan& u, int frames, std::vector<std::uint16_t>& seen) {
    for (int f = 0; f < frames; ++f) {
      u.UpdateAnim();
      if (seen.empty() || seen.back() != u.body.loaded_qq) seen.push_back(u.body.loaded_qq);
    }
  }
  // The next turn begins, as the gauge fills.
  static void turn_begins(FightMan& u) {
    u.atb = 1000, u.atb_full = 0, u.atb_delay = 0;  // full
    u.TickAtb();
    ASSERT_EQ(u.atb_full, 1);
  }
};

// Exactly a third of its HP (33 of 100) is still low.
TEST_F(PinchPoses, ALowHpDefenderRisesFromItsDefenceAndSinksBackWhileStillLow) {
  for (const int lost : {70, 67}) {
    SCOPED_TRACE(lost);
    reset();
    FightMan& u = walker();
    u.speed = 10;
    u.pose_loops = 0;
    std::vector<std::uint16_t> seen;
    u.ChangeHp(lost, 0, 0);
    idle(u, 8, seen);
    u.Defend();
    idle(u, 4, seen);
    turn_begins(u);
    idle(u, 12, seen);
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{45, 46, 30, 43, 24, 45, 46}))
        << "sink, hold, defend, rise, a frame standing, sink, hold";
    EXPECT_EQ(u.TestCondition(cond_rise), 0u);
    EXPECT_EQ(u.pinch_phase, 2);
  }
}

// Healed while it defends, the rise from the defence is the whole way up: its end also ends the
// low-HP pose (tested before it), so the unit stands.
TEST_F(PinchPoses, ADefenderHealedAboveAThirdRisesOnceAndStands) {
  FightMan& u = gmFightMan[0];
  std::vector<std::uint16_t> seen;
  u.ChangeHp(70, 0, 0);
  idle(u, 8, seen);
  u.Defend();
  u.ChangeHp(-50, 0, 0);
  EXPECT_EQ(u.pinch_phase, 3);
  idle(u, 4, seen);
  turn_begins(u);
  idle(u, 12, seen);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{45, 46, 30, 43, 24}));
  EXPECT_EQ(u.TestCondition(cond_low_hp | cond_rise), 0u);
  EXPECT_EQ(u.pinch_phase, 0);
}

TEST_F(PinchPoses, AMissBuildsRageForTenEndsOfItsPoseThenReleasesIt) {
  FightMan& u = gmFightMan[0];
  u.AddHitNumber(number_miss, 0, 0);
  EXPECT_EQ(u.pinch_phase, 1);
  std::vector<std::uint16_t> seen;
  int building = 0;
  for (int f = 0; f < 30; ++f) {
    idle(u, 1, seen);
    building += u.body.loaded_qq == 48;
  }
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{48, 49, 24})) << "build-up, release, stand";
  // Four ticks to its first end, then an end counted each frame it holds; the tenth starts 49.
  EXPECT_EQ(building, 4 + 9);
  EXPECT_EQ(u.TestCondition(cond_rage_pose), 0u);
  EXPECT_EQ(u.pose_loops, 0);
}

// The rage and the low HP share one phase, and the release of the rage ends it: a low-HP member
// that misses sinks anew (the low-HP pose covers the rage's), the end of that sink is the
// rage's release, and the member stands, its low HP unshown until its HP next changes.
TEST_F(PinchPoses, ALowHpMemberThatMissesStandsOnceItsRageIsReleased) {
  FightMan& u = gmFightMan[0];
  std::vector<std::uint16_t> seen;
  u.ChangeHp(70, 0, 0);
  idle(u, 8, seen);
  u.AddHitNumber(number_miss, 0, 0);
  idle(u, 40, seen);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{45, 46, 45, 24})) << "sink, hold, sink, stand";
  EXPECT_EQ(u.TestCondition(cond_rage_pose), 0u);
  EXPECT_EQ(u.pinch_phase, 0);
  u.pose_loops = 0;  // the rage's ends counted before its release stay with the unit
}

TEST_F(PinchPoses, ARevivedMemberRecoversOnceAndStands) {
  FightMan& u = gmFightMan[0];
  u.cond |= cond_revived;
  u.pinch_phase = 1;
  std::vector<std::uint16_t> seen;
  idle(u, 8, seen);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{38, 24}));
  EXPECT_EQ(u.TestCondition(cond_revived), 0u);
}

// The pinch poses are the party's own: the solo hero has them, a called guardian or the pet does
// not, and a sleeping member is frozen.
TEST_F(PinchPoses, OnlyTheWakingPartyMembersAndTheSoloHeroSink) {
  struct Case {
    int guest, pet, solo;
    bool asleep;
    std::uint16_t qq;  // after three frames
  } cases[] = {{0, 0, 0, false, 45}, {0, 0, 1, false, 45}, {1, 0, 0, false, 24}, {1, 1, 0, false, 24},
               {0, 0, 0, true, 0}};
  for (const Case& c : cases) {
    FightMan& u = walker();
    u.body = ActInstance{};
    u.body.qq = 24;  // as its turn began
    u.statuses.clear();
    u.guest = c.guest, u.pet = c.pet, u.solo_hero = c.solo;
    u.cond = cond_low_hp;
    u.pinch_phase = 1;
    if (c.asleep) {
      ItemData sleep{};
      sleep.status_low = status_sleep;
      sleep.turns = 3;
      u.status_accept = 100;
      ASSERT_EQ(u.ApplyStatus(&sleep), 1);
    }
    for (int f = 0; f < 3; ++f) u.UpdateAnim();
    EXPECT_EQ(u.body.loaded_qq, c.qq) << c.guest << c.pet << c.solo << c.asleep;
    u.guest = u.pet = u.solo_hero = 0;
  }
}

// An idle pose's sound cue plays once, as its picture comes, however long the pose then holds.
TEST_F(UnitMotion, AnIdlePosesSoundCuePlaysOnce) {
  fixtures::TempFolder sounds{true};
  const ListeningBank bank(sounds, {1, 7}, 60000);
  ASSERT_TRUE(bank.ok());
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.pose = 30;
  for (int f = 0; f < 6; ++f) u.UpdateAnim();
  EXPECT_EQ(sfx_bank.playing_count(), 1) << "cue 7, once";
  u.pose = 0;
}

TEST_F(UnitMotion, AnEnemyIdlesAndVariesItsPoseWhenItsWaitRunsOut) {
  ASSERT_TRUE(acts.open(poses()));
  struct Case {
    unsigned roll;
    std::uint16_t qq;
  } cases[] = {{20, 24}, {21, 22}, {59, 22}, {60, 24}, {61, 23}, {99, 23}};
  for (const Case& c : cases) {
    FightMan& u = enemy(0, 1);
    u.act = body_act;
    u.pose = 0;
    u.body = ActInstance{};
    u.idle_wait = 1;
    u.UpdateAnim();
    EXPECT_EQ(u.idle_wait, 0) << "a cycle ends: one wait less";
    for (int f = 0; f < 2; ++f) u.UpdateAnim();
    next_draws(6, 3, 100, c.roll);  // the next wait 2 + 3, then the pose
    u.UpdateAnim();
    EXPECT_EQ(u.body.loaded_qq, c.qq) << c.roll;
    EXPECT_EQ(u.idle_wait, 5);
  }
}

TEST_F(UnitMotion, AHitStartsTheHurtPoseAndADefenderIsPushedBack) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.state = 0;
  u.OnHit();
  EXPECT_EQ(u.state, 55);
  for (int f = 0; f < 5 && u.state == 55; ++f) u.UpdateAnim();
  EXPECT_EQ(u.state, 0);
  EXPECT_EQ(u.pose, 24);

  u.prev_state = 5;
  u.OnHit();
  EXPECT_EQ(u.state, 0) << "a defender is not hurt";
  EXPECT_EQ(u.knockback, 40.0f);
  u.cond |= cond_dodge;
  u.knockback = 0;
  u.OnHit();
  EXPECT_EQ(u.knockback, 0.0f) << "a dodged hit does nothing";
}

TEST_F(UnitMotion, AMemberWhoEntersKnockedOutLiesStillFromItsFirstFrame) {
  ASSERT_TRUE(acts.open(poses()));
  RoleData r{};
  r.hp = 0, r.max_hp = 50, r.flags = 1;
  FightMan& u = gmFightMan[0];
  u.SetSide(side_party);
  u.SetupMember(body_act, &r);
  EXPECT_EQ(u.IsDead(), 1);
  EXPECT_EQ(u.body.sound, 0) << "its fall's cue is dropped";
  u.UpdateAnim();
  EXPECT_EQ(u.body.loaded_qq, 31);
  EXPECT_EQ(u.body.picture, 3) << "at the end of the fall, not its start";
  EXPECT_NE(u.body.state & act_state_finished, 0);
  EXPECT_EQ(u.body.sound, 0);
}

// A lying pose whose script loops never finishes: the set-up stops playing it and goes on.
TEST_F(UnitMotion, AKnockedOutMemberWhoseLyingPoseLoopsIsStillSetUp) {
  std::vector<std::vector<std::uint8_t>> scripts(50);
  for (int qq = 20; qq < 50; ++qq) scripts[std::size_t(qq)] = kit::act_script("TA 3; PA 1; ED; PA 2; ED; OV");
  ASSERT_TRUE(acts.open({{body_act, kit::act_block(scripts)}}));
  RoleData r{};
  r.hp = 0, r.max_hp = 50, r.flags = 1;
  FightMan& u = gmFightMan[0];
  u.SetSide(side_party);
  u.SetupMember(body_act, &r);
  EXPECT_EQ(u.IsDead(), 1);
  EXPECT_EQ(u.body.loaded_qq, 31);
  EXPECT_GE(u.atb, 50) << "the set-up went on past the pose to the gauge's head start";
}

TEST_F(UnitMotion, AMonsterKilledByAHitFadesAsTheBodyAsksForIt) {
  ASSERT_TRUE(acts.open(poses()));
  struct Case {
    std::uint32_t draw_flags;
    std::uint32_t colour;  // after the first fading frame
    std::uint32_t flags_after;
  } cases[] = {{0, 0xFAFFFFFF, 0x1}, {0x4, 0xFFFAFAFA, 0x4}};
  for (const Case& c : cases) {
    FightMan& u = enemy(0, 1);
    u.act = body_act;
    u.body = ActInstance{};
    u.hit_state = 1;
    u.dying = 1;
    u.death_alpha = 255;
    int f = 0;
    while (u.death_alpha == 255 && f++ < 10) {
      u.body.draw_flags = c.draw_flags;
      u.RunDeath();
    }
    EXPECT_EQ(u.body.color, c.colour) << c.draw_flags;
    EXPECT_EQ(u.body.draw_flags, c.flags_after) << c.draw_flags;
    u.Reset();
  }
}

// A lying pose that loops is played for ten thousand ticks and no more: in a loop of two
// pictures of a tick each the member lies on the picture an even count of ticks reaches.
TEST_F(UnitMotion, AKnockedOutMembersLoopingLyingPoseStopsAfterItsTenThousandTicks) {
  std::vector<std::vector<std::uint8_t>> scripts(50);
  for (int qq = 20; qq < 50; ++qq) scripts[std::size_t(qq)] = kit::act_script("TA 1; PA 1; ED; PA 2; ED; OV");
  ASSERT_TRUE(acts.open({{body_act, kit::act_block(scripts)}}));
  RoleData r{};
  r.hp = 0, r.max_hp = 50, r.flags = 1;
  FightMan& u = gmFightMan[0];
  u.SetSide(side_party);
  u.SetupMember(body_act, &r);
  EXPECT_EQ(u.body.loaded_qq, 31);
  EXPECT_EQ(u.body.picture, 1) << "the picture after an even count of ticks";
}
// The victory's poses (34 and 22) end a party unit's armed dodge with its puff (effect 1005, 50
// up and 80 toward the viewer) and its sound (208); another pose, or an enemy's, keeps the dodge
// and shows nothing.
TEST_F(UnitMotion, AVictoryPoseEndsAnArmedDodgeWithItsPuffAndItsSound) {
  fixtures::TempFolder dir(true);
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{1005, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  const ListeningBank bank(dir, {208});
  ASSERT_TRUE(bank.ok());
  const struct {
    bool ally;
    std::uint16_t pose;
    bool ends;
  } cases[] = {{true, 34, true}, {true, 22, true}, {true, 24, false}, {false, 34, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ally ? "ally" : "enemy") << ", pose " << c.pose);
    fight_unit_effects.clear();
    stop_all_sfx();
    FightMan& u = c.ally ? member(0, 5) : enemy(0, 5);
    u.pos = {100, 10, 200, 1};
    u.cond = cond_dodge;
    u.SetPose(c.pose);
    EXPECT_EQ(u.pose, c.pose);
    EXPECT_EQ(u.cond & cond_dodge, c.ends ? 0u : std::uint32_t(cond_dodge));
    EXPECT_EQ(sfx_bank.playing_count(), c.ends ? 1 : 0);
    ASSERT_EQ(fight_unit_effects.size(), c.ends ? 1 : 0);
    if (!c.ends) continue;
    const ParticleEmitter* e = fight_unit_effects.get(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, 100.0f);
    EXPECT_EQ(e->position.y, 60.0f);
    EXPECT_EQ(e->position.z, 280.0f);
  }
}

// A hit on a unit under the reflect mark plays the reflection in front of its chest (effect
// 1021, 80 up and 50 toward the viewer) and the unit does not flinch.
TEST_F(UnitMotion, AHitOnAReflectingUnitShowsTheReflectionInsteadOfTheHurtPose) {
  ASSERT_TRUE(acts.open(poses()));
  fixtures::TempFolder dir(true);
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{1021, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  FightMan& u = walker();
  u.pos = {100, 10, 200, 1};
  u.state = 0;
  u.cond = cond_reflect;
  u.OnHit();
  EXPECT_EQ(u.state, 0) << "no hurt pose";
  ASSERT_EQ(fight_unit_effects.size(), 1);
  const ParticleEmitter* e = fight_unit_effects.get(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->position.x, 100.0f);
  EXPECT_EQ(e->position.y, 90.0f);
  EXPECT_EQ(e->position.z, 250.0f);
}
// A unit rising away (an action script's rise) leaves a copy of itself in its pose that flies
// 1000 up over 60 frames; a guardian sent away leaves one that walks 200 into the screen,
// turned about and fading, over 50 frames.
TEST_F(UnitMotion, TheRisingAndTheLeavingCopiesTravelFromTheUnitInItsPose) {
  const struct {
    const char* name;
    void (FightMan::*spawn)() const;
    G3dVector by;
    int motion, frames, yaw;
  } cases[] = {{"rise", &FightMan::SpawnRiseEffect, {0, 1000, 0, 0}, special_motion_path, 60, 0},
               {"leave", &FightMan::SpawnLeaveEffect, {0, 0, -200, 0}, special_motion_path | special_motion_path_fade, 50, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_special_effect_list(1);
    FightMan& u = walker();
    u.pos = {100, 10, 200, 1};
    u.body.qq = 27;
    (u.*c.spawn)();
    ASSERT_EQ(special_effect_count(), 1);
    const SpecialEffect& e = *special_effect_at(0);
    EXPECT_EQ(e.instance.act, body_act);
    EXPECT_EQ(e.instance.qq, 27);
    EXPECT_EQ(e.position.x, 100.0f);
    EXPECT_EQ(e.position.y, 10.0f);
    EXPECT_EQ(e.position.z, 200.0f);
    EXPECT_EQ(e.target.x, 100.0f + c.by.x);
    EXPECT_EQ(e.target.y, 10.0f + c.by.y);
    EXPECT_EQ(e.target.z, 200.0f + c.by.z);
    EXPECT_EQ(e.motion, c.motion);
    EXPECT_EQ(e.duration, c.frames);
    EXPECT_EQ(e.extra_yaw, c.yaw);
  }
}
// A walk leaves nothing of itself behind: a unit that walked to its target in a pose of its own
// drops the pose on arrival, and trying to flee later still takes the flight's forty frames.
TEST_F(UnitMotion, AWalkLeavesNeitherItsPoseNorItsCountBehind) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  start_walk(u, 56, 0, -500);
  u.pose = 41;  // the command's own walking pose
  for (int f = 0; f < 100 && u.state == 56; ++f) u.WalkToTarget();
  ASSERT_EQ(u.state, 1) << "arrived";
  EXPECT_EQ(u.pose, 0) << "the walking pose is dropped on arrival";
  int frames = 1;
  while (u.AnimFleeTry(1) == 0 && frames < 100) ++frames;
  EXPECT_EQ(frames, 40);
}

// A walker already within its step and 5 of its goal takes no step: 25 short of it at a step of
// 20 it arrives where it stands; 26 short it takes its step and walks on.
TEST_F(UnitMotion, AWalkerWithinItsStepAndFiveOfItsGoalArrivesWithoutAStep) {
  ASSERT_TRUE(acts.open(poses()));
  const struct {
    float short_of;
    int arrived;
    float z_after;
  } cases[] = {{25, 1, 0}, {26, 0, -20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.short_of);
    FightMan& u = walker();
    start_walk(u, 56, 0, -(100 + c.short_of));  // the goal stands 100 short of the point
    ASSERT_NEAR(u.dest.z, -c.short_of, 1e-3);
    EXPECT_EQ(u.WalkToTarget(), c.arrived);
    EXPECT_NEAR(u.pos.z, c.z_after, 1e-3);
    EXPECT_EQ(u.state, c.arrived ? 1 : 56);
  }
}


// An enemy's escape is told once, on its first frame, for 1.8 seconds.
TEST_F(UnitMotion, AnEnemysEscapeIsToldOnceForOnePointEightSeconds) {
  FightMan& u = enemy(0, 5);
  u.state = 51;
  u.anim_timer = 0;
  del_all_talkmsg();
  u.AnimEscape();
  EXPECT_EQ(talkmsg_count(), 0) << "not before its first frame has passed";
  u.AnimEscape();
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->duration, 1800u);
  del_all_talkmsg();
  for (int f = 0; f < 5; ++f) u.AnimEscape();
  EXPECT_EQ(talkmsg_count(), 0) << "told once";
  u.Reset();
}

// An escaping unit runs off behind its own side, 15 a frame with its back to the other: a party
// member towards the smaller z facing 0, an enemy towards the larger facing 180.
TEST_F(UnitMotion, AnEscapingUnitRunsOffBehindItsOwnSide) {
  const struct {
    bool ally;
    float yaw, z_step;
  } cases[] = {{true, 0.0f, -15.0f}, {false, 180.0f, 15.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ally ? "party member" : "enemy");
    FightMan& u = c.ally ? walker() : enemy(0, 5);
    u.pos = {0, 0, 0, 1};
    u.state = 51;
    u.anim_timer = 0;
    for (int f = 0; f < 3; ++f) u.AnimEscape();
    EXPECT_EQ(u.rot_y, c.yaw);
    EXPECT_EQ(u.yaw, c.yaw);
    EXPECT_NEAR(u.pos.z, 3 * c.z_step, 1e-3);
    del_all_talkmsg();  // the enemy's escape message
    u.Reset();
  }
}

// A unit's ground effect starts standing at the battle's origin, on the ground plane, and stays
// there until the unit's first step moves it.
TEST_F(UnitMotion, AGroundEffectStartsOnTheGroundAtTheOrigin) {
  FightMan& u = grounded_walker();
  const ParticleEmitter* shadow = fight_unit_effects.get(u.shadow_id);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->standing, 1);
  for (const G3dVector& p : {shadow->origin, shadow->position}) {
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
  }
}
}  // namespace
}  // namespace fight_man_motion_test

// Tests of the poses after a capture reopen the file's namespaces, so that they come at its end.
#include "base/rules/houses.h"
#include "battle/fight.h"

namespace fight_man_motion_test {
namespace {

// A capture counts its strike in the count a rage pose counts its ends in; a capture over, won or
// failed, leaves none counted, so the capturer's next miss builds its rage for the whole ten ends.
TEST_F(PinchPoses, ACapturersNextMissBuildsRageForTheWholeTenEnds) {
  const struct {
    const char* name;
    int monster_level;
  } cases[] = {{"caught", 1}, {"failed", 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    free_all_houses();
    add_default_house(9901, 5700, 200, 5700, 0);  // a hut with room for the caught monster
    fight_ally_count = 1, fight_enemy_count = 1;
    FightMan& u = walker();
    FightMan& m = enemy(0, c.monster_level, 30, 100);
    m.act = 77;  // a body without animation data
    u.SetTarget(fight_first_enemy);
    u.SetCommand(7);
    u.SetTurnDone(0);
    ActMan = 0;
    for (int f = 0; f < 1000 && !u.IsTurnDone(); ++f) {
      fight_man_state(0);
      fight_man_state(fight_first_enemy);
    }
    ASSERT_TRUE(u.IsTurnDone());
    ASSERT_EQ(m.IsFallen(), c.monster_level == 1 ? 1 : 0);
    u.AddHitNumber(number_miss, 0, 0);
    std::vector<std::uint16_t> seen;
    int building = 0;
    for (int f = 0; f < 30; ++f) {
      idle(u, 1, seen);
      building += u.body.loaded_qq == 48;
    }
    EXPECT_EQ(building, 4 + 9) << "four ticks to the pose's first end, then one end a frame to the tenth";
    u.hit_numbers.clear();
    reset();
    u.pose_loops = 0;
  }
  free_all_houses();
}

// A stagger (state 100, as a battle talk can command it) plays pose 21 to its end, then the unit
// stands in its resting pose, idle and ready for its next turn.
TEST_F(UnitMotion, AStaggerPlaysItsPoseThenTheUnitStandsIdle) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  u.state = 100;
  u.UpdateAnim();
  EXPECT_EQ(u.body.qq, 21);
  EXPECT_EQ(u.state, 100) << "until the pose ends";
  for (int f = 0; f < 400 && u.state == 100; ++f) u.UpdateAnim();
  EXPECT_EQ(u.state, 0);
  EXPECT_EQ(u.pose, 24) << "the resting pose";
  EXPECT_EQ(u.body.qq, 24);
}

// A walk out and a walk home set the walker on the ground (here at height 20) right where each
// step took it: straight along z, not a unit aside.
TEST_F(UnitMotion, EachWalkingStepStandsOnTheGroundWhereItWent) {
  ASSERT_TRUE(acts.open(poses()));
  kit::FlatGround ground{20.0f};
  struct Case {
    const char* walk;
    std::uint16_t state;
    float from, to;
    int (FightMan::*step)();
  } cases[] = {{"out", 56, 0, -500, &FightMan::WalkToTarget}, {"home", 58, -400, 0, &FightMan::WalkBack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    FightMan& u = walker();
    u.pos = {0, 0, c.from, 1};
    start_walk(u, c.state, 0, c.to);
    const float way = c.to < c.from ? -20.0f : 20.0f;
    for (int f = 1; f <= 3; ++f) {
      (u.*c.step)();
      EXPECT_EQ(u.pos.x, 0.0f) << "frame " << f;
      EXPECT_EQ(u.pos.y, 20.0f) << "frame " << f;
      EXPECT_NEAR(u.pos.z, c.from + way * float(f), 1e-3) << "frame " << f;
    }
  }
}

// Out of its recovery a revived member is in no pinch: a defence it then takes ends with its turn
// standing, without the rise a member in a pinch plays.
TEST_F(PinchPoses, ARecoveredMemberEndsItsDefenceStandingWithoutTheRise) {
  FightMan& u = gmFightMan[0];
  u.cond |= cond_revived;  // as a revival leaves it
  u.pinch_phase = 1;
  std::vector<std::uint16_t> seen;
  idle(u, 8, seen);
  u.Defend();
  idle(u, 4, seen);
  turn_begins(u);
  idle(u, 12, seen);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{38, 24, 30, 24})) << "recover, stand, defend, stand";
}

// A walk's pose plays its sound cue once, as its picture comes, however long the walk goes on.
TEST_F(UnitMotion, AWalksSoundCuePlaysOnce) {
  fixtures::TempFolder sounds{true};
  const ListeningBank bank(sounds, {1, 7}, 60000);
  ASSERT_TRUE(bank.ok());
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  start_walk(u, 56, 0, -1000);
  for (int f = 0; f < 8; ++f) u.WalkToTarget();
  ASSERT_EQ(u.state, 56) << "still walking";
  EXPECT_EQ(sfx_bank.playing_count(), 1) << "cue 7, once";
}

// A walk home leaves no jump to the unit's next return: after a later magic it plays its
// after-magic pose to its end (four frames) where it stands.
TEST_F(UnitMotion, AWalkHomeLeavesNoJumpToTheNextReturn) {
  ASSERT_TRUE(acts.open(poses()));
  FightMan& u = walker();
  start_walk(u, 56, 0, -500);
  for (int f = 0; u.state == 56 && f < 100; ++f) u.WalkToTarget();
  u.state = 58;
  u.SetMoveTarget(0, 0, 0, 0, 20);
  for (int f = 0; u.state == 58 && f < 100; ++f) u.WalkBack();
  ASSERT_EQ(u.state, 0) << "home";
  u.state = 57;
  u.prev_state = 2;
  u.body.state |= act_state_restart;
  int frames = 1;
  while (u.ReturnJump() == 0 && frames < 40) ++frames;
  EXPECT_EQ(frames, 4) << "the after-magic pose, not a jump";
  EXPECT_EQ(u.pos.z, 0.0f);
}
}  // namespace
}  // namespace fight_man_motion_test
