// ATK effect commands: where the effects of an action stand and when they start (the delays by
// target entry, the offset and the turn of opcode 76, the group form of a called monster), and
// the floors of the emitters.
#include <cmath>
#include <vector>

#include "battle/atk/atk_script.h"
#include "battle/fight_action.h"
#include "battle/units/fight_treasure_states.h"
#include "core/log.h"
#include "field/role_move.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/battle_ground_kit.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/effects/effect_folder.h"
#include "tests/g3d/model_folder.h"

namespace atk_effects_test {
namespace {
using namespace battle_test;
using fixtures::assemble_atk;

// The actor is party unit 0 at x 500; the enemies 6, 7 and 8 stand apart along x.
class AtkEffects : public BattleTest {
 protected:
  AtkEffects() {
    free_fight_atk_data();
    clear_special_effect_list(1);
    fight_effects.clear();
    fight_ally_count = 1, fight_enemy_count = 3;
    member(0, 1).pos = G3dVector{500, 0, 0, 0};
    for (int k = 0; k < 3; ++k) enemy(k, 1).pos = G3dVector{float(100 * k), 0, -300, 0};
    ActMan = 0;
    fight_main_target = 6;
  }
  ~AtkEffects() override {
    free_fight_atk_data();
    clear_special_effect_list(1);
    fight_effects.clear();
    fight_action = FightAction{};
  }
  static FightMan* unit(int k) { return k < 0 ? nullptr : &gmFightMan[k]; }
  // Runs the script for the action of unit 0 on the given units (-1: an empty entry).
  static void run(const std::string& source, const std::vector<int>& on) {
    free_fight_atk_slots();
    clear_special_effect_list(1);
    install_atk_data(fixtures::atk_gll_image({{1, assemble_atk(source + "; end")}}));
    fight_action.actor = unit(0);
    fight_action.target_count = int(on.size());
    FightMan* targets[16] = {};
    for (std::size_t i = 0; i < on.size(); ++i) targets[i] = fight_action.targets[i] = unit(on[i]);
    fight_atk_start(1, unit(0), targets, int(on.size()));
    for (int step = 0; step < 20 && atk_slots[0].atk; ++step) fight_atk_run();
  }
  // The effects made, in the order they were made (each was pushed at the front).
  static std::vector<SpecialEffect> made() {
    std::vector<SpecialEffect> out;
    for (int i = special_effect_count() - 1; i >= 0; --i) out.push_back(*special_effect_at(i));
    return out;
  }
  static std::vector<int> delays() {
    std::vector<int> out;
    for (const SpecialEffect& e : made()) out.push_back(e.delay);
    return out;
  }
  static std::vector<float> xs() {
    std::vector<float> out;
    for (const SpecialEffect& e : made()) out.push_back(e.target.x);
    return out;
  }
};

TEST_F(AtkEffects, StartDelaysGoByTheTargetsEntry) {
  struct Case {
    const char* command;
    std::vector<int> on;
    std::vector<int> want;
  } cases[] = {
      {"effect_at_targets 100 0", {6, 7, 8}, {0, 10, 20}},
      {"effect_at_targets 100 0", {-1, 6, 7}, {10, 20}},
      {"effect_at_actor 100 0", {-1, 6, 7}, {10, 20}},
      {"effect_travel 100 0 12", {-1, 6, 7}, {10, 20}},
      {"effect_between 100 0 12 0L 0L 0L 1L 1L 1L", {6, -1, 7}, {0, 10}},
  };
  for (const Case& c : cases) {
    run("effect_delay 10; " + std::string(c.command), c.on);
    EXPECT_EQ(delays(), c.want) << c.command << " on " << c.on.size() << " entries, first " << c.on[0];
  }
  gmFightMan[6].dead = 1;
  run("effect_delay 10; effect_at_actor 100 0", {6, 7, 8});
  EXPECT_EQ(delays(), (std::vector<int>{10, 20})) << "a fallen enemy is passed over as an empty entry";
  run("effect_delay 10; effect_at_targets 100 0", {6, 7});
  EXPECT_EQ(delays(), (std::vector<int>{0, 10})) << "opcode 2 counts fallen enemies";
  run("effect_at_targets 100 0", {6, 7});
  EXPECT_EQ(delays(), (std::vector<int>{0, 0})) << "the delay was cleared";
}

TEST_F(AtkEffects, TheTurnOfOpcode76DropsTheOffset) {
  struct Case {
    const char* script;
    std::vector<float> want_x;
  } cases[] = {
      {"offset 50L 0L 0L; effect_at_targets 100 0", {50, 150}},
      {"offset 50L 0L 0L; turn_effect; effect_at_targets 100 0", {0, 100}},
      {"offset 50L 0L 0L; effect_at_actor 100 0", {550, 550}},
      // The first target's place takes the offset before the turn clears it.
      {"offset 50L 0L 0L; turn_effect; effect_at_actor 100 0", {550, 500}},
  };
  for (const Case& c : cases) {
    run(c.script, {6, 7});
    EXPECT_EQ(xs(), c.want_x) << c.script;
  }
  run("turn_effect; effect_at_targets 100 0", {6, 7});
  const std::vector<SpecialEffect> e = made();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].extra_yaw, int(calc_dir_angle(gmFightMan[7].pos, gmFightMan[0].pos)));
  EXPECT_NE(e[0].extra_yaw, e[1].extra_yaw) << "each turns toward its own target";
  EXPECT_EQ(e[1].targets[0], &gmFightMan[7]);
  EXPECT_EQ(e[1].target_count, 1);
}

// Where each target's effect starts and ends and which way it faces: opcode 3 at the actor
// (turned toward its target with 76), 8 from the actor to the target and 9 between its fixed
// points (both turned toward their end from the actor), and 2 at the actor after 75.
TEST_F(AtkEffects, EachTargetsEffectStandsAndFacesByItsCommand) {
  enum Turn { none, to_target, to_end };
  using V = G3dVector;
  struct Case {
    const char* script;
    V start[2], end[2];  // of targets 6 and 7
    Turn turn;
  } cases[] = {
      {"effect_at_actor 100 0", {{500, 0, 0, 0}, {500, 0, 0, 0}}, {{500, 0, 0, 0}, {500, 0, 0, 0}}, none},
      {"turn_effect; effect_at_actor 100 0", {{500, 0, 0, 0}, {500, 0, 0, 0}}, {{500, 0, 0, 0}, {500, 0, 0, 0}},
       to_target},
      {"offset 0L 20L 0L; effect_travel 100 0 12", {{500, 20, 0, 0}, {500, 20, 0, 0}},
       {{0, 20, -300, 0}, {100, 20, -300, 0}}, to_end},
      {"offset 0L 20L 0L; effect_between 100 0 12 10L 0L 0L 40L 5L -200L", {{10, 20, 0, 0}, {10, 20, 0, 0}},
       {{40, 5, -200, 0}, {40, 5, -200, 0}}, to_end},
      {"at_actor; effect_at_targets 100 0", {{500, 0, 0, 0}, {500, 0, 0, 0}}, {{500, 0, 0, 0}, {500, 0, 0, 0}},
       none},
      {"at_actor; offset 0L 0L 30L; effect_at_targets 100 0", {{500, 0, 30, 0}, {500, 0, 30, 0}},
       {{500, 0, 30, 0}, {500, 0, 30, 0}}, none},
      {"at_actor; turn_effect; effect_at_targets 100 0", {{500, 0, 0, 0}, {500, 0, 0, 0}},
       {{500, 0, 0, 0}, {500, 0, 0, 0}}, to_target},
      {"effect_at_targets 100 0", {{0, 0, -300, 0}, {100, 0, -300, 0}}, {{0, 0, -300, 0}, {100, 0, -300, 0}}, none},
  };
  const G3dVector actor = gmFightMan[0].pos;
  auto same = [](const V& a, const V& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (const Case& c : cases) {
    run(c.script, {6, 7});
    const std::vector<SpecialEffect> e = made();
    ASSERT_EQ(e.size(), 2u) << c.script;
    for (int i = 0; i < 2; ++i) {
      const FightMan& t = gmFightMan[6 + i];
      const V& p = e[i].position;
      const V& q = e[i].target;
      EXPECT_TRUE(same(p, c.start[i])) << c.script << " target " << i << " starts at " << p.x << " " << p.y << " "
                                       << p.z;
      EXPECT_TRUE(same(q, c.end[i])) << c.script << " target " << i << " ends at " << q.x << " " << q.y << " " << q.z;
      EXPECT_EQ(e[i].targets[0], &t) << c.script;
      EXPECT_EQ(e[i].actor, &gmFightMan[0]) << c.script;
      const int yaw = c.turn == none        ? 0
                      : c.turn == to_target ? int(std::trunc(calc_dir_angle(t.pos, actor)))
                                            : int(std::trunc(calc_dir_angle(c.end[i], actor)));
      EXPECT_EQ(e[i].extra_yaw, yaw) << c.script << " target " << i;
    }
  }
}

TEST_F(AtkEffects, TheGroupEffectOfACalledMonsterStandsMirrored) {
  gmFightMan[0].guest = 1;
  run("group; offset 0L 0L 50L; effect_at_targets 100 0", {6, 7});
  std::vector<SpecialEffect> e = made();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].target.z, -50.0f);
  EXPECT_EQ(e[0].target_count, 2);
  EXPECT_EQ(e[0].targets[1], &gmFightMan[7]);
  gmFightMan[0].pet = 1;
  run("group; offset 0L 0L 50L; turn_effect; effect_at_targets 100 0", {6, 7});
  e = made();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].target.z, 50.0f) << "the pet's offset stands; the turn comes after it is added";
}

// The group form of opcode 2 starts after opcode 64's delay and turns from the actor toward the
// field's origin.
TEST_F(AtkEffects, TheGroupEffectWaitsTheDelayAndFacesTheOriginFromTheActor) {
  run("effect_delay 10; group; turn_effect; effect_at_targets 100 0", {6, 7});
  const std::vector<SpecialEffect> e = made();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].delay, 10);
  const G3dVector origin{};
  EXPECT_EQ(e[0].extra_yaw, int(std::trunc(calc_dir_angle(origin, gmFightMan[0].pos))));
  EXPECT_NE(e[0].extra_yaw, int(std::trunc(calc_dir_angle(gmFightMan[0].pos, origin))))
      << "the case tells the two ways apart";
}

// After opcode 79 each of opcode 3's effects stands on the named point of the actor's model (its
// hand or the point above its head), not at the actor plus the offset; the next opcode 3 is back
// at the actor.
TEST_F(AtkEffects, TheModelPointPlacesTheActorsEffects) {
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(1, kit::ply_file(kit::character_model(1)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  FightMan& actor = gmFightMan[0];
  actor.body.resource = 1;
  actor.body.kind = act_kind_model;
  for (float& sc : actor.body.scale) sc = 1;
  actor.yaw = 0;
  const struct {
    int part;
    G3dVector at;
  } cases[] = {{0, {538, 100, 0, 0}}, {1, {500, 200, 0, 0}}};  // the right hand, above the head
  for (const auto& c : cases) {
    G3dVector point{};
    actor.GetPartPoint(&point, c.part);
    ASSERT_NEAR(point.x, c.at.x, 1e-3) << c.part;
    ASSERT_NEAR(point.y, c.at.y, 1e-3) << c.part;
    run("offset 50L 0L 0L; model_point " + std::to_string(c.part) + "; effect_at_actor 100 0", {6, 7});
    std::vector<SpecialEffect> e = made();
    ASSERT_EQ(e.size(), 2u);
    for (const SpecialEffect& x : e) {
      EXPECT_NEAR(x.position.x, point.x, 1e-3) << c.part;
      EXPECT_NEAR(x.position.y, point.y, 1e-3) << c.part;
      EXPECT_NEAR(x.target.z, point.z, 1e-3) << c.part;
    }
  }
  run("effect_at_actor 100 0", {6});
  std::vector<SpecialEffect> e = made();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].position.y, 0.0f) << "the mark was used up";
  actor.body = ActInstance{};
}

TEST_F(AtkEffects, ACommandsEffectStandsAboveEachTarget) {
  gmFightMan[7].pos.y = 10;
  fight_action.actor = unit(0);
  fight_action.target_count = 2;
  fight_action.targets[0] = unit(7), fight_action.targets[1] = unit(8);
  for (int follow : {0, 1}) {
    clear_special_effect_list(1);
    fight_effect_on_targets(100, 2, 50, follow);
    const std::vector<SpecialEffect> e = made();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].target.y, 60.0f) << follow;
    EXPECT_EQ(e[0].target.x, 100.0f) << follow;
    EXPECT_EQ(e[1].target.y, 50.0f) << follow;
    EXPECT_EQ(e[0].actor, follow ? unit(0) : nullptr);
    EXPECT_EQ(e[1].targets[0], follow ? unit(8) : nullptr);
  }
}

// Emitters whose definition has a floor 40 above their spawn point, over flat ground at 20.
class AtkEmitters : public AtkEffects {
 protected:
  AtkEmitters() {
    EffectDef d = test_support::plain_def(4, 1);
    d.floor_height = 40;
    folder.write_defs({{floor_type, d}});
  }
  static float floor_of_last() {
    ParticleEmitter* e = fight_effects.get(atk_shared.last_emitter);
    return e ? e->limit_height : -1.0f;
  }
  static constexpr int floor_type = 3;
  test_support::EffectFolder folder;
  kit::FlatGround ground{20.0f};
};

TEST_F(AtkEmitters, TargetEmittersStandOnTheGroundAtTheCentreAndTheActorsOnNone) {
  const struct {
    const char* script;
    float floor;
  } cases[] = {
      {"group; emitter_at_targets 3 0 0", 20},
      {"emitter_at_targets 3 0 0", 20},
      {"emitter_at_actor 3 0 0", 0},
      {"emitter_slot 3 1 0 0", 0},
  };
  for (const auto& c : cases) {
    fight_effects.clear();
    atk_shared.last_emitter = -1;
    run(c.script, {6});
    EXPECT_EQ(fight_effects.size(), 1) << c.script;
    EXPECT_EQ(floor_of_last(), c.floor) << c.script;
  }
}

// The ground at the centre is sought from 100 up the field down: a ground above that height (a
// roof over the centre) is no floor, and the emitter keeps the floor it has without ground.
TEST_F(AtkEmitters, TheCentresGroundIsSoughtFromAHundredDown) {
  fight_ground_world = nullptr;
  run("emitter_at_targets 3 0 0", {6});
  const float groundless = floor_of_last();
  {
    const ParticleEmitter* e = fight_effects.get(atk_shared.last_emitter);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(groundless, e->position.y + 40) << "the definition's own floor, 40 above the spawn point";
  }
  for (const float height : {99.5f, 100.5f}) {
    kit::FlatGround at{height};
    fight_effects.clear();
    atk_shared.last_emitter = -1;
    run("emitter_at_targets 3 0 0", {6});
    EXPECT_EQ(floor_of_last(), height < 100 ? height : groundless) << height;
  }
}

// Emitters stand at the middle height of their unit, or at its own y after opcode 80, and the
// mark is used up by the command.
TEST_F(AtkEmitters, EmittersStandAtTheMiddleHeightUnlessTheHeightIsKept) {
  for (int k : {0, 6}) gmFightMan[k].pos.y = 10, gmFightMan[k].body.box.max.y = 100;
  const struct {
    const char* script;
    float y;
  } cases[] = {
      {"emitter_at_targets 3 0 0", 60},
      {"keep_height; emitter_at_targets 3 0 0", 10},
      {"emitter_at_actor 3 0 0", 60},
      {"keep_height; emitter_at_actor 3 0 0", 10},
      {"offset 0L 5L 0L; keep_height; emitter_at_actor 3 0 0", 15},
  };
  for (const auto& c : cases) {
    fight_effects.clear();
    atk_shared.last_emitter = -1;
    run(c.script, {6});
    const ParticleEmitter* e = fight_effects.get(atk_shared.last_emitter);
    ASSERT_NE(e, nullptr) << c.script;
    EXPECT_EQ(e->position.y, c.y) << c.script;
    EXPECT_EQ(atk_shared.keep_height, 0) << c.script;
  }
}

// Opcode 12 puts its emitter in the actor's effect slot; 13 lets the slot's emitter go (it stops
// emitting and the slot is empty); 11 waits while an emitter of its id is in the manager.
TEST_F(AtkEmitters, TheSlotCommandsFillAndEmptyTheActorsSlotAndTheEmitterWaitHolds) {
  FightMan& a = *unit(0);
  fight_effects.clear();
  run("emitter_slot 3 4 0 0", {6});
  ASSERT_EQ(fight_effects.size(), 1);
  const int id = a.fx_slot[4];
  ASSERT_NE(fight_effects.get(id), nullptr) << "the emitter is in the actor's slot 4";
  run("clear_slot 4", {6});
  EXPECT_EQ(a.fx_slot[4], -1);
  EXPECT_EQ(fight_effects.get(id)->continuous, 0) << "let go: it winds down";
  free_fight_atk_slots();
  install_atk_data(fixtures::atk_gll_image({{1, assemble_atk("wait_emitter " + std::to_string(id) + "; group; end")}}));
  FightMan* targets[1] = {unit(6)};
  fight_atk_start(1, unit(0), targets, 1);
  fight_atk_run();
  EXPECT_EQ(atk_slots[0].pc, 4u) << "the emitter is there";
  fight_effects.clear();
  fight_atk_run();
  EXPECT_GT(atk_slots[0].pc, 4u) << "gone: the wait passes";
  free_fight_atk_slots();
}

// An emitter command's particle picture (ACT, then frame) replaces its definition's; a 0 keeps
// the definition's.
TEST_F(AtkEmitters, TheCommandsParticlePictureReplacesTheDefinitionsWhereItIsGiven) {
  EffectDef d = test_support::plain_def(4, 1);
  d.act = 9000, d.qq = 2;
  folder.write_defs({{floor_type, d}});
  const struct {
    const char* script;
    std::uint16_t act, qq;
  } cases[] = {
      {"emitter_at_actor 3 0 0", 9000, 2},        {"emitter_at_actor 3 9100 7", 9100, 7},
      {"emitter_at_targets 3 9100 0", 9100, 2},   {"emitter_at_targets 3 0 7", 9000, 7},
      {"group; emitter_at_targets 3 0 7", 9000, 7}, {"emitter_slot 3 1 9100 7", 9100, 7},
  };
  for (const auto& c : cases) {
    fight_effects.clear();
    atk_shared.last_emitter = -1;
    run(c.script, {6});
    const ParticleEmitter* e = fight_effects.get(atk_shared.last_emitter);
    ASSERT_NE(e, nullptr) << c.script;
    EXPECT_EQ(e->act, c.act) << c.script;
    EXPECT_EQ(e->qq, c.qq) << c.script;
  }
}

TEST_F(AtkEmitters, AMissedHitMakesNoTargetEmitter) {
  fight_last_hit_missed = 1;
  run("emitter_at_targets 3 0 0; group", {6});
  EXPECT_EQ(fight_effects.size(), 0);
  EXPECT_EQ(fight_last_hit_missed, 0) << "the miss mark is cleared";
  EXPECT_EQ(atk_slots[0].atk, 0) << "the command was passed";
  run("emitter_at_targets 3 0 0", {6});
  EXPECT_EQ(fight_effects.size(), 1) << "the next one after a hit";
}

// The actor's place (opcode 75) and the turn (76) hold for the one effect command after them:
// the next command's effects stand on their targets again, unturned.
TEST_F(AtkEffects, ThePlaceAndTheTurnHoldForOneEffectCommandOnly) {
  const struct {
    const char* script;
    std::vector<float> want_x;
    bool turned;  // the first command's effects
  } cases[] = {{"at_actor; effect_at_targets 100 0; effect_at_targets 100 0", {500, 500, 0, 100}, false},
               {"turn_effect; effect_at_targets 100 0; effect_at_targets 100 0", {0, 100, 0, 100}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    run(c.script, {6, 7});
    EXPECT_EQ(xs(), c.want_x);
    const std::vector<SpecialEffect> e = made();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].extra_yaw != 0, c.turned);
    EXPECT_EQ(e[2].extra_yaw, 0) << "the second command's effects stand unturned";
    EXPECT_EQ(e[3].extra_yaw, 0);
  }
}

// An emitter the effects cannot make (a type with no definition) is reported once, naming the
// command and the type, and the targets after it get none.
TEST_F(AtkEmitters, AnEmitterThatCannotBeMadeIsReportedWithItsType) {
  fixtures::TempFolder log_folder(true);
  set_error_log_switch(1);
  reset_debug_log(nullptr);
  atk_shared.last_emitter = -1;
  run("emitter_at_targets 77 0 0", {6, 7});
  const std::string log = log_folder.read("debug.txt");
  const std::string report = "atk\xAB\xFC\xA5O[6]\xBF\xF9\xBB~!!\xB8\xFC\xA4J[77\xB8\xB9]";
  const std::size_t first = log.find(report);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(report, first + 1), std::string::npos) << "reported once";
  EXPECT_EQ(atk_shared.last_emitter, -1) << "no emitter made";
}
}  // namespace
}  // namespace atk_effects_test
