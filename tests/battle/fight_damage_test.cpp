// The damage and hit rule: chances, immunities, the defend result, each formula, drains, the
// HP change and rage. Units of level 1 make every rand(level) draw 0.
#include "battle/hud/fight_hud.h"
#include "battle/units/fight_rules.h"
#include "data/battle_fields.h"
#include "g3d/geometry.h"
#include "g3d/g3d_view.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fight_damage_test {
namespace {
using namespace battle_test;

class Damage : public BattleTest {
 protected:
  // A party member in slot 0 and an enemy in slot 6, both level 1 and with 200 HP.
  // The actor's action is what its command chose: each test gives it its fields.
  Damage() : a(member(0, 1, 200, 200)), t(enemy(0, 1, 200, 200)) { a.action = t.action = ItemData{}; }
  ~Damage() override { del_all_talkmsg(); }  // the messages of a rage strike and the like
  int calc(FightMan& actor, FightMan& target) { return actor.CalcDamage(&target, &hp, &mp, &sp); }
  // The formulas' units: attack 50, defence 10, magic attack 20, magic defence 5.
  static FightMan& formula_unit(FightMan& u) {
    u.SetStatWord(8, 50), u.SetStatWord(9, 10), u.SetStatWord(12, 20), u.SetStatWord(13, 5);
    return u;
  }
  FightMan& a;
  FightMan& t;
  std::int32_t hp = 0;
  std::int16_t mp = 0, sp = 0;
};

TEST_F(Damage, TheHitChanceIsHeldWithinItsBounds) {
  struct Case {
    float a, t;
    HitRule rule;
    float chance;
  } cases[] = {
      {100, 100, hit_rule_ally_physical, 95}, {10, 100, hit_rule_ally_physical, 85},
      {0, 0, hit_rule_ally_physical, 95},     {5, 0, hit_rule_ally_physical, 95},
      {30, 100, hit_rule_command13, 60},      {10, 100, hit_rule_command13, 50},
      {90, 100, hit_rule_command13, 98},      {60, 100, hit_rule_arts, 90},
      {10, 100, hit_rule_enemy_physical, 50}, {60, 100, hit_rule_enemy_magic, 90},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(hit_chance(c.a, c.t, c.rule), c.chance) << c.a << "/" << c.t;
}

// A blow's roll sets the hit words against each other (word 10), an art's the magic hit words
// (word 14): a tenth of the target's makes the rule's lowest chance, whatever the words beside
// them hold.
TEST_F(Damage, TheRollSetsHitAgainstHitAndMagicHitAgainstMagicHit) {
  const struct {
    const char* name;
    std::uint16_t state, power;
    int word;
    unsigned lowest;
  } cases[] = {{"blow", 1, 0, 10, 85}, {"art", 2, 10, 14, 90}};
  for (const auto& c : cases) {
    for (const unsigned draw : {c.lowest, c.lowest + 1}) {
      SCOPED_TRACE(testing::Message() << c.name << ", draw " << draw);
      for (int w = 8; w <= 16; ++w) a.SetStatWord(w, 100), t.SetStatWord(w, 100);
      a.SetStatWord(c.word, 10);
      a.state = c.state;
      a.sure_hit = 0;
      a.action = ItemData{};
      a.action.power = c.power;
      next_draw(100, draw);
      EXPECT_EQ(calc(a, t), draw == c.lowest ? 1 : 0);
    }
  }
}

TEST_F(Damage, ARollFailsOnlyAboveTheChance) {
  struct Case {
    float chance;
    unsigned draw;
    bool hit;
  } cases[] = {{95, 95, true}, {95, 96, false}, {95, 99, false}, {100, 99, true}, {0, 0, true}, {0, 1, false}};
  for (const Case& c : cases) {
    next_draw(100, c.draw);
    EXPECT_EQ(roll_chance(c.chance), c.hit) << c.chance << " " << c.draw;
  }
}

TEST_F(Damage, ElementsTheTargetIsImmuneToGiveFive) {
  struct Case {
    bool ally;
    std::uint16_t kind;
    int object;
    int guest;
    std::uint8_t element;
    int result;
  } cases[] = {
      {false, 130, 0, 0, 2, 5}, {false, 130, 0, 0, 3, 5}, {false, 130, 0, 0, 1, -1},
      {false, 118, 0, 0, 1, 5}, {false, 118, 0, 0, 3, 5}, {false, 118, 0, 0, 2, -1},
      {true, 118, 0, 1, 1, 5},  {true, 118, 0, 1, 2, 5},  {true, 118, 0, 0, 1, -1},
      {true, 0, 4, 0, 1, 5},    {true, 0, 4, 0, 3, 5},    {true, 0, 4, 0, 2, -1},
  };
  for (const Case& c : cases) {
    FightMan& actor = c.ally ? enemy(1, 1) : a;
    FightMan& target = c.ally ? member(1, 1) : t;
    target.monster.kind = c.kind;
    target.guest = c.guest;
    if (target.role) target.role->object_id = c.object;
    actor.action = ItemData{};
    actor.action.element = c.element;
    actor.state = 1;
    const int r = calc(actor, target);
    if (c.result == 5) EXPECT_EQ(r, 5) << c.kind << " " << int(c.element);
    else EXPECT_NE(r, 5) << c.kind << " " << int(c.element);
  }
}

// A party member's blow that lands carries its action's status onto the enemy.
TEST_F(Damage, AMembersLandedBlowCarriesItsStatus) {
  FightMan& a = member(0, 10);
  FightMan& t = enemy(0, 1, 500, 500);
  a.state = 1;
  a.SetStatWord(10, 100);
  t.SetStatWord(10, 1);
  t.status_accept = 100;
  a.action.status_low = status_poison;
  a.action.turns = 3;
  FightMan* targets[] = {&t};
  fight_apply_action(&a, targets, 1, apply_damage_rule);
  ASSERT_FALSE(t.hit_numbers.empty());
  ASSERT_NE(t.hit_numbers.front().digit_act, number_miss) << "the blow landed";
  EXPECT_EQ(t.HasStatus(status_poison), 1);
}

// At full rage a member's rage stays full and its excitement count stands.
TEST_F(Damage, AtFullRageAGainChangesNothing) {
  FightMan& a = member(0, 10);
  a.role->rage = 100;
  role_rage_bonus(*a.role) = 2;
  a.GainRage(1, 10, 50);
  EXPECT_EQ(a.role->rage, 100);
  EXPECT_EQ(role_rage_bonus(*a.role), 2);
}

// A drain of HP heals its caster by what it takes and costs the caster no MP of its own.
TEST_F(Damage, ADrainHealsItsCasterAndLeavesItsMp) {
  FightMan& a = member(0, 10, 50, 100);
  a.role->mp = 20, a.role->max_mp = 40;
  FightMan& t = enemy(0, 1, 500, 500);
  a.state = 2;
  a.action.action_flags = 8;  // drain
  a.action.hp_amount = 30;
  FightMan* targets[] = {&t};
  fight_apply_action(&a, targets, 1, apply_damage_rule);
  EXPECT_EQ(a.role->hp, 80);
  EXPECT_EQ(a.role->mp, 20);
}

// A member drained of HP takes rage as from damage taken, for the drain and again for the blow
// that carries it: 30 of 1000 HP from a weaker enemy is 3 rage each (dealing it would be 2).
TEST_F(Damage, AMemberDrainedOfHpGainsTheRageOfDamageTaken) {
  FightMan& foe = enemy(1, 1, 500, 500);
  FightMan& m = member(1, 10, 1000, 1000);
  m.role->rage = 0;
  foe.state = 2;
  foe.action = ItemData{};
  foe.action.action_flags = 8;  // drain
  foe.action.hp_amount = 30;
  ASSERT_EQ(calc(foe, m), 1);
  EXPECT_EQ(hp, 30);
  EXPECT_EQ(m.role->rage, 6);
}

TEST_F(Damage, AnUntargetableUnitTakesNothing) {
  t.SetScriptFlags(script_untargetable);
  a.state = 1;
  EXPECT_EQ(calc(a, t), 4);
  EXPECT_EQ(hp, 0);
}

TEST_F(Damage, TheDefendResultIsAFixedHealOrTheRegenerationPending) {
  a.prev_state = 5;
  EXPECT_EQ(calc(a, a), 1);
  EXPECT_EQ(hp, -5);
  EXPECT_EQ(mp, 3);
  EXPECT_EQ(sp, 3);
  a.treasure_bits = 2;
  a.hp_pending = -40, a.mp_pending = 10, a.sp_pending = 12;
  EXPECT_EQ(calc(a, a), 1);
  EXPECT_EQ(hp, -40);
  EXPECT_EQ(mp, 10);
  EXPECT_EQ(sp, 12);
  EXPECT_EQ(a.hp_pending, 0);
}

// Each formula with a sure hit, its stats and levels chosen so that every term shows: the
// party member is level 7, the enemy level 4, and each rand(level) draws 3.
TEST_F(Damage, EachFormulaGivesItsAmount) {
  struct Case {
    const char* name;
    bool ally_actor;
    std::uint16_t state;
    std::uint16_t kind;
    std::int16_t power;
    bool rolls;  // a hit roll's draw comes before rand(level)
    int hp;
  } cases[] = {
      // level 7 + attack 50 + 3 + 5 - (defence 10 + |7 - 4|)
      {"ally physical", true, 1, 0, 0, true, 52},
      // power 10 + 7 + magic attack 20 + 3 + 5 - (magic defence 5 + 4)
      {"command 13", true, 13, 0, 10, true, 36},
      {"arts", true, 2, 0, 10, true, 36},
      // (attack 50 - weapon 8 + 0 + 3 + 5 + power 10) - (defence 10 + 2 x 3)
      {"technique", true, 3, 0, 10, true, 44},
      // 3 + 50 + 0 + 10 - 10
      {"special technique", true, 6, 0, 10, false, 53},
      // 4 + 50 + 3 + 5 - (10 + 3)
      {"enemy physical", false, 1, 0, 0, true, 49},
      // power 10 + 4 + 20 - (7 + 5)
      {"enemy magic kind", false, 2, 303, 10, true, 22},
      // 50 + 10 + 3 + 5 - (10 + 2 x 3)
      {"enemy physical kind", false, 2, 300, 10, true, 52},
  };
  for (const Case& c : cases) {
    reset();
    FightMan& ally = formula_unit(member(0, 7, 200, 200));
    FightMan& foe = formula_unit(enemy(0, 4, 200, 200));
    ally.role->stats[16] = 8;
    FightMan& actor = c.ally_actor ? ally : foe;
    FightMan& target = c.ally_actor ? foe : ally;
    actor.state = c.state;
    actor.sure_hit = 1;
    actor.action = ItemData{};
    actor.action.kind = c.kind;
    actor.action.power = std::uint16_t(c.power);
    const unsigned level = unsigned(actor.Level());
    if (c.rolls) next_draws(100, 0, level, 3);
    else next_draw(level, 3);
    EXPECT_EQ(calc(actor, target), 1) << c.name;
    EXPECT_EQ(hp, c.hp) << c.name;
  }
}

// A charge is spent by the technique it strengthens, the special one too: the attack bonus goes
// and the defence it cost comes back.
TEST_F(Damage, ATechniqueSpendsTheCharge) {
  for (const std::uint16_t state : {3, 6}) {
    reset();
    FightMan& ally = formula_unit(member(0, 7, 200, 200));
    FightMan& foe = formula_unit(enemy(0, 4, 200, 200));
    ally.treasure_level = 2;
    ally.SetupTreasureCommand(16);
    ally.AddCondition(cond_charged);  // as the menu's charge command leaves it
    ASSERT_GT(ally.charge_attack, 0) << state;
    const int defence = ally.StatWord(9);
    ally.state = state;
    ally.sure_hit = 1;
    ally.action = ItemData{};
    ally.action.power = 10;
    EXPECT_EQ(calc(ally, foe), 1) << state;
    EXPECT_EQ(ally.charge_attack, 0) << state;
    EXPECT_EQ(ally.TestCondition(cond_charged), 0u) << state;
    EXPECT_GT(ally.StatWord(9), defence) << state;
  }
}

// A party member's stance adds its bonus to a physical hit, scaled by its yang against the
// target's guard, and the sum is then drawn at 70-89 %: level 7 + stance power 10 + magic
// attack 20 - (level 4 + magic defence 5) = 28, at a ratio of stance 30 - guard's yang 10.
TEST_F(Damage, AStanceAddsItsBonusScaledByTheTargetsGuard) {
  struct Case {
    const char* name;
    std::int16_t guard_yang;  // 0: no guard
    int hp;
  } cases[] = {
      // 52 + 28 x (30 - 10) / 100 = 57, at 70 %
      {"against a yang guard", 10, 39},
      // 52 + 28 x 30 / 100 = 60, at 70 %
      {"without a guard", 0, 42},
  };
  for (const Case& c : cases) {
    reset();
    FightMan& ally = formula_unit(member(0, 7, 200, 200));
    FightMan& foe = formula_unit(enemy(0, 4, 200, 200));
    StatusEntry stance;
    stance.key = 1;
    stance.yy.side = 1;
    stance.yy.level = 30;
    stance.yy.power = 10;
    ally.statuses.push_back(stance);
    if (c.guard_yang) {
      StatusEntry guard;
      guard.yy.level = 5;
      guard.yy.yang = c.guard_yang;
      foe.statuses.push_back(guard);
    }
    ally.state = 1;
    ally.sure_hit = 1;
    ally.action = ItemData{};
    // The hit roll, rand(level) 3, then the stance's draw of 70 + 0.
    bool seeded = false;
    for (unsigned seed = 1; seed < 1000000 && !seeded; ++seed) {
      init_random(seed);
      const unsigned r1 = rand_below(100), r2 = rand_below(7), r3 = rand_below(20);
      if (r1 == 0 && r2 == 3 && r3 == 0) init_random(seed), seeded = true;
    }
    ASSERT_TRUE(seeded);
    EXPECT_EQ(calc(ally, foe), 1) << c.name;
    EXPECT_EQ(hp, c.hp) << c.name;
    ally.statuses.clear();
    foe.statuses.clear();
  }
}

// An enemy's item attack on a defending party member does half: its physical kind (52 in
// EachFormulaGivesItsAmount) and its magic kind (22), with the same stats and draws.
TEST_F(Damage, ADefendingMemberTakesHalfOfAnEnemysItemAttack) {
  struct Case {
    std::uint16_t kind;
    std::int16_t defending;
    int hp;
  } cases[] = {{300, 0, 52}, {300, 1, 26}, {303, 0, 22}, {303, 1, 11}};
  for (const Case& c : cases) {
    reset();
    FightMan& ally = formula_unit(member(0, 7, 200, 200));
    FightMan& foe = formula_unit(enemy(0, 4, 200, 200));
    ally.defending = c.defending;
    foe.state = 2;
    foe.sure_hit = 1;
    foe.action = ItemData{};
    foe.action.kind = c.kind;
    foe.action.power = 10;
    next_draws(100, 0, 4, 3);
    EXPECT_EQ(calc(foe, ally), 1) << c.kind << " defending " << c.defending;
    EXPECT_EQ(hp, c.hp) << c.kind << " defending " << c.defending;
  }
}

TEST_F(Damage, DamageIsFiguredInThirtyTwoBitsAndCappedAt9999) {
  // Each formula's terms add up past 32767: in 16 bits the sum would wrap negative and come out
  // as the floor's few points. Party arts and plain attacks; an enemy's magic, its physical
  // item and its plain attack.
  struct Case {
    const char* name;
    bool ally_actor;
    std::uint16_t state;
    std::uint16_t kind;
    std::uint16_t attack, magic, power;
  } cases[] = {
      {"ally art", true, 2, 0, 60000, 30000, 30000},
      {"ally plain attack", true, 1, 0, 60000, 30000, 30000},
      {"enemy magic kind", false, 2, 303, 0, 30000, 30000},
      {"enemy physical kind", false, 2, 300, 30000, 0, 30000},
      {"enemy plain attack", false, 1, 0, 60000, 0, 0},
  };
  for (const Case& c : cases) {
    reset();
    FightMan& ally = member(0, 1, 200, 200);
    FightMan& foe = enemy(0, 1, 200, 200);
    FightMan& actor = c.ally_actor ? ally : foe;
    FightMan& target = c.ally_actor ? foe : ally;
    actor.state = c.state;
    actor.sure_hit = 1;
    actor.SetStatWord(8, c.attack);
    actor.SetStatWord(12, c.magic);
    actor.action = ItemData{};
    actor.action.kind = c.kind;
    actor.action.power = c.power;
    EXPECT_EQ(calc(actor, target), 1) << c.name;
    EXPECT_EQ(hp, 9999) << "no 16-bit wrap to a small or negative amount: " << c.name;
  }
}

// Any hit of the rule wakes a sleeping target.
TEST_F(Damage, AHitWakesASleepingTarget) {
  t.status_accept = 100;
  ItemData sleep{};
  sleep.status_low = status_sleep;
  sleep.turns = 5;
  ASSERT_EQ(t.ApplyStatus(&sleep), 1);
  a.state = 1;
  a.sure_hit = 1;
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_FALSE(t.HasStatus(status_sleep));
}

// The 六合 guard cuts an enemy's magic by its share: 25 less 40 % is 15.
TEST_F(Damage, TheLiuheGuardCutsAnEnemysMagic) {
  FightMan& foe = enemy(1, 1);
  foe.SetStatWord(12, 20);
  foe.state = 2;
  FightMan& target = member(1, 1, 200, 200);
  target.SetStatWord(13, 5);
  struct Case {
    bool guarded;
    int hp;
  } cases[] = {{false, 25}, {true, 15}};
  for (const Case& c : cases) {
    target.cond = c.guarded ? cond_liuhe : 0;
    target.liuhe_cut = 40;
    foe.action = ItemData{};
    foe.action.kind = 303;
    foe.action.power = 10;
    foe.sure_hit = 1;
    EXPECT_EQ(calc(foe, target), 1);
    EXPECT_EQ(hp, c.hp) << c.guarded;
  }
}

// Every formula that comes to 1 or less gives the floor instead (rand(level) + 5, 5 at level 1);
// 2 stands. Each case's defence is that of the 1; one less makes the 2.
TEST_F(Damage, EachFormulasOneGivesTheFloorAndTwoStands) {
  const struct {
    const char* name;
    bool ally_actor;
    std::uint16_t state, kind, power;
    int attack, magic, defence, magic_defence;
  } cases[] = {
      {"ally art", true, 2, 0, 10, 0, 0, 0, 14},                  // 10 + 1 + 0 + 5 - (1 + 14)
      {"ally technique", true, 3, 0, 10, 50, 0, 64, 0},           // 50 + 5 + 10 - 64
      {"ally special", true, 6, 0, 10, 50, 0, 59, 0},             // 50 + 10 - 59
      {"ally plain attack", true, 1, 0, 0, 50, 0, 55, 0},         // 1 + 50 + 5 - 55
      {"enemy magic kind", false, 2, 303, 10, 0, 0, 0, 9},        // 10 + 1 + 0 - (1 + 9)
      {"enemy physical kind", false, 2, 300, 10, 50, 0, 64, 0},   // 50 + 10 + 5 - 64
      {"enemy plain attack", false, 1, 0, 0, 50, 0, 55, 0},       // 1 + 50 + 5 - 55
  };
  for (const auto& c : cases) {
    for (const int more : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << (more ? ": 2" : ": 1"));
      FightMan& actor = c.ally_actor ? a : t;
      FightMan& target = c.ally_actor ? t : a;
      actor.state = c.state;
      actor.sure_hit = 1;
      actor.SetStatWord(8, std::uint16_t(c.attack)), actor.SetStatWord(12, std::uint16_t(c.magic));
      target.SetStatWord(9, std::uint16_t(c.defence ? c.defence - more : 0));
      target.SetStatWord(13, std::uint16_t(c.magic_defence ? c.magic_defence - more : 0));
      actor.action = ItemData{};
      actor.action.kind = c.kind;
      actor.action.power = c.power;
      EXPECT_EQ(calc(actor, target), 1);
      EXPECT_EQ(hp, more ? 2 : 5);
    }
  }
}

// A technique aimed at the other side (target side 2) carries the actor's stance: its bonus
// (27 points at a ratio of 80 %, 21) is added and the sum scaled to 70..89 %. Any other aim
// leaves the plain 50 + 5 + 10 - 10.
TEST_F(Damage, OnlyATechniqueAimedAtTheOtherSideCarriesTheStance) {
  a.buff_accept = 100;
  ItemData stance{};
  stance.kind = 300;
  stance.target_side = 1;
  stance.yang = 0x0150;
  stance.power = 12;
  ASSERT_EQ(a.ApplyBuffs(&stance), 1);
  a.SetStatWord(8, 50), a.SetStatWord(12, 20), a.SetStatWord(16, 0);
  t.SetStatWord(9, 10), t.SetStatWord(13, 5);
  for (const std::uint8_t side : {0, 1, 2}) {
    SCOPED_TRACE(int(side));
    a.state = 3;
    a.sure_hit = 1;
    a.action = ItemData{};
    a.action.power = 10;
    a.action.target_side = side;
    ASSERT_EQ(calc(a, t), 1);
    if (side == 2) {
      EXPECT_GE(hp, 76 * 70 / 100);
      EXPECT_LE(hp, 76 * 89 / 100);
    } else {
      EXPECT_EQ(hp, 55);
    }
  }
}

TEST_F(Damage, HalvingAndTheThirdComeBeforeTheFloor) {
  FightMan& foe = enemy(1, 1);
  foe.state = 1;
  FightMan& target = member(1, 1, 200, 200);
  target.SetStatWord(9, 10);
  struct Case {
    int attack, defending;
    std::uint32_t bits;
    int hp;
  } cases[] = {{50, 0, 0, 46}, {50, 1, 0, 23}, {50, 0, 0x10000000, 15}, {50, 1, 0x10000000, 7},
               // 1 + 7 + 0 + 5 - 10 = 3; halved to 1, which the floor (0 + 5) replaces too
               {7, 0, 0, 3}, {7, 1, 0, 5}};
  for (const Case& c : cases) {
    foe.SetStatWord(8, std::uint16_t(c.attack));
    target.defending = c.defending;
    target.treasure_bits = c.bits;
    foe.sure_hit = 1;
    EXPECT_EQ(calc(foe, target), 1);
    EXPECT_EQ(hp, c.hp) << c.attack << " " << c.defending << " " << c.bits;
  }
}

TEST_F(Damage, TheRageStrikeDoublesAfterTheLevelTerms) {
  a.SetStatWord(8, 50);
  t.SetStatWord(9, 10);
  a.state = 1;
  a.sure_hit = 1;
  rage_strike_pending = 1;
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(hp, 92);
  EXPECT_EQ(rage_strike_pending, 0);
}

// A rage strike whose hits all miss (or meet a dodge or a reflection) keeps its mark only until
// its own turn ends: another unit's turn end leaves it, the striker's takes it, so no later hit
// of another member, or of the next battle, is doubled.
TEST_F(Damage, ARageStrikeThatLandsNoHitEndsWithItsTurn) {
  a.SetCommand(52);
  ASSERT_EQ(rage_strike_pending, 1);
  ActMan = 0;
  t.EndTurn();
  EXPECT_EQ(rage_strike_pending, 1) << "another unit's turn end";
  a.EndTurn();
  EXPECT_EQ(rage_strike_pending, 0) << "the striker's own";
  FightMan& b = formula_unit(member(1, 1, 200, 200));
  b.action = ItemData{};
  b.state = 1;
  b.sure_hit = 1;
  formula_unit(t);
  del_all_talkmsg();
  EXPECT_EQ(calc(b, t), 1);
  const std::int32_t plain = hp;
  EXPECT_EQ(talkmsg_count(), 0) << "no rage strike told";
  rage_strike_pending = 1;
  b.sure_hit = 1;
  EXPECT_EQ(calc(b, t), 1);
  EXPECT_NE(hp, plain) << "the hit a left mark would have doubled";
}

TEST_F(Damage, AmountsOfTheTargetsMaximumAndCurrentHp) {
  a.state = 2;
  t.monster.hp = 150;
  a.action.hp_amount = 10030;  // 30 % of the maximum 200
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(hp, 60);
  a.action.hp_amount = std::uint16_t(-10030);  // 30 % of the current 150, its own roll of 70
  next_draw(100, 70);
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(hp, 45);
  next_draw(100, 71);
  a.weak_hits = 0;
  EXPECT_EQ(calc(a, t), 0);
  EXPECT_EQ(a.sure_hit, 1);
  EXPECT_EQ(a.weak_hits, 1);
}

// The roll of damage taken from the target's current HP: 70, or 50 against every enemy, less
// five for each four levels the target is above the actor from a gap of 5, for each three below
// it (a lower target raises it), never below 10.
TEST_F(Damage, ThePercentOfCurrentHpRollFallsWithTheTargetsLevelToTen) {
  struct Case {
    int actor, target;
    bool all;
    int chance;
  } cases[] = {
      {10, 10, false, 70}, {10, 10, true, 50}, {10, 12, false, 70}, {10, 13, false, 65}, {10, 14, false, 65},
      {10, 15, false, 65}, {10, 18, false, 60}, {10, 7, false, 75}, {10, 2, false, 80}, {1, 40, false, 25}, {1, 60, false, 10},
      {1, 60, true, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(percent_damage_chance(c.actor, c.target, c.all), c.chance) << c.actor << " against " << c.target;
}

// A hit counts as weak unless it takes more than a hundredth of the target's maximum HP (200).
TEST_F(Damage, AWeakHitIsOneOfAtMostAHundredthOfTheMaximum) {
  t.SetStatWord(9, 10);
  a.state = 1;
  struct Case {
    int attack, hp, weak_hits;
  } cases[] = {{6, 2, 5}, {7, 3, 0}};
  for (const Case& c : cases) {
    a.SetStatWord(8, std::uint16_t(c.attack));
    a.weak_hits = 4;
    a.sure_hit = 1;
    EXPECT_EQ(calc(a, t), 1);
    EXPECT_EQ(hp, c.hp);
    EXPECT_EQ(a.weak_hits, c.weak_hits) << c.hp;
  }
}

// A unit's fall stills its yin-yang pulse.
TEST_F(Damage, AFallingAllyLosesItsPulse) {
  a.pulse_level = 255, a.pulse_phase = 1;
  EXPECT_EQ(a.ChangeHp(300, 0, 0), 1);
  EXPECT_EQ(a.pulse_level, 0);
  EXPECT_EQ(a.pulse_phase, 0);
  a.Reset();
}

// A talisman action sends its talisman flying from where the actor stands on the screen.
TEST_F(Damage, ATalismanFliesFromTheActorsPointOnTheScreen) {
  G3dView view{};
  g3d_view_set_current(&view);
  g3d_view_look_at(0, 0, -1000, 1, 0, 0, 0, 1);
  g3d_view_set_projection(0, 0, 640, 480, 1.0f, 200.0f, 10000.0f);
  a.pos = G3dVector{-50, 10, 100, 0};
  t.pos = G3dVector{120, 0, 300, 0};
  a.action.action_flags = 1;
  a.action.talisman_element = 2;
  a.action.talisman_count = 1;
  const G3dVector at{a.pos.x, a.pos.y, a.pos.z, 1};
  G3dVector s{};
  g3d_project_point(&at, &s);
  EXPECT_EQ(calc(a, t), 3);
  EXPECT_EQ(talisman_count, 1);
  int x = 0, y = 0;
  talisman_gauge.flight.get_pos(&x, &y);
  EXPECT_EQ(x, int(s.x));
  EXPECT_EQ(y, int(s.y));
  g3d_view_set_current(nullptr);
  talisman_gauge = TalismanGauge{};
  talisman_count = talisman_element = 0;
}

TEST_F(Damage, AHealingItemHealsWithoutARoll) {
  FightMan& friend_unit = member(1, 1, 50, 500);
  a.state = 4;
  a.action.hp_amount = 200;
  a.action.action_flags = 0x40;
  EXPECT_EQ(calc(a, friend_unit), 1);
  EXPECT_EQ(hp, -200);
  a.action.hp_amount = 9000;
  EXPECT_EQ(calc(a, friend_unit), 1);
  EXPECT_EQ(hp, -9000) << "healing is never capped";
}

TEST_F(Damage, APercentageDrainGivesTheActorItsShare) {
  a.state = 2;
  a.role->hp = 100;
  t.monster.hp = 100, t.monster.mp = 0;
  a.action.action_flags = 8;
  a.action.hp_amount = 10030;
  a.action.mp_amount = 10030;
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(hp, 30);
  EXPECT_EQ(mp, 0);
  EXPECT_EQ(a.role->hp, 130) << "the actor's heal is applied at once";
  EXPECT_EQ(a.HitNumberCount(), 1) << "no MP number of 0";
}

TEST_F(Damage, TheHpChangeClampsAndDetectsDeath) {
  t.hp_pending = 50;
  EXPECT_EQ(t.ChangeHp(0, 0, 0), 0);
  EXPECT_EQ(t.monster.hp, 150);
  EXPECT_EQ(t.ChangeHp(-500, 0, 0), 0);
  EXPECT_EQ(t.monster.hp, 200) << "up to the maximum";
  EXPECT_EQ(t.ChangeHp(250, 0, 0), 1);
  EXPECT_EQ(t.monster.hp, 0);
  EXPECT_EQ(t.GetState(), 53);
  EXPECT_EQ(t.dying, 1);
  EXPECT_EQ(t.ChangeHp(-50, 0, 0), 0) << "a dying unit changes no more";
  EXPECT_EQ(t.monster.hp, 0);

  FightMan& m = member(1, 1, 100, 90);
  m.role->max_mp = 10;
  EXPECT_EQ(m.ChangeHp(70, 20, 0), 0);
  EXPECT_EQ(m.role->hp, 30);
  EXPECT_EQ(m.role->mp, 10);
  EXPECT_TRUE(m.TestCondition(cond_low_hp)) << "exactly a third";
  EXPECT_EQ(m.pinch_phase, 1);
  EXPECT_EQ(m.ChangeHp(-31, 0, 0), 0);
  EXPECT_EQ(m.pinch_phase, 3);
  t.cond = cond_fall_next;
  t.dying = 0, t.monster.hp = 200;
  EXPECT_EQ(t.ChangeHp(1, 0, 0), 1) << "the mark drops it to 0";
}

TEST_F(Damage, RageForDealingAndTakingDamage) {
  struct Dealt {
    int own, target, gain;
  } dealt[] = {{10, 9, 2}, {10, 10, 3}, {10, 15, 3}, {10, 16, 4}, {10, 21, 5}, {10, 26, 6}, {10, 30, 6}, {10, 31, 10}};
  for (const Dealt& c : dealt) EXPECT_EQ(rage_for_dealing(c.own, c.target), c.gain) << c.target;
  struct Taken {
    int own, attacker, amount, max_hp, gain;
  } taken[] = {
      {10, 10, 5, 1000, 10},     // below 1 %: the 1 % unit
      {10, 9, 500, 1000, 50},    // a weaker attacker: the percent
      {10, 12, 500, 1000, 1},    // 50 / (1000 x 4 / 100) = 1
      {10, 12, 50, 1000, 1},     // 5 / 40 is nothing: at least 1
      {10, 16, 900, 1000, 1},    // six levels up: 90 / 50
      {10, 10, 5000, 1000, 12},  // 500 / 40
      {10, 18, 5000, 1000, 10},  // 500 / 50
      {10, 30, 6000, 1000, 10},  // 600 / 60
      {10, 12, 50, 10, 50},      // a maximum below 25: the divisor counts as 1
      {10, 12, 780, 1000, 1},    // 78 / 40: one short of 2
  };
  for (const Taken& c : taken) EXPECT_EQ(rage_for_taking(c.own, c.attacker, c.amount, c.max_hp), c.gain) << c.amount;
}

TEST_F(Damage, GainRageCapsAtAHundredAndSkipsEnemiesAndGuests) {
  a.role->rage = 95;
  role_rage_bonus(*a.role) = 2;
  a.GainRage(1, 40, 10);
  EXPECT_EQ(a.role->rage, 100);
  EXPECT_EQ(role_rage_bonus(*a.role), 0) << "reaching full rage starts the excitement count anew";
  a.role->rage = 20;
  a.GainRage(0, 7, -1);
  EXPECT_EQ(a.role->rage, 27) << "raw rage";
  a.guest = 1;
  a.GainRage(1, 40, 10);
  EXPECT_EQ(a.role->rage, 27);
  t.GainRage(1, 40, 10);
}

TEST_F(Damage, DefenceIsLoweredByPoisonAndSleep) {
  t.SetStatWord(9, 100);
  EXPECT_EQ(t.GetEffectiveDefence(), 100);
  StatusEntry poison;
  poison.status_low = status_poison;
  t.statuses.push_back(poison);
  EXPECT_EQ(t.GetEffectiveDefence(), 70);
  StatusEntry sleep;
  sleep.status_low = status_sleep;
  t.statuses.push_back(sleep);
  EXPECT_EQ(t.GetEffectiveDefence(), 42);
}

TEST_F(Damage, AMissArmsTheNextSureHit) {
  a.SetStatWord(10, 1);
  t.SetStatWord(10, 100);
  a.state = 1;
  next_draw(100, 99);
  EXPECT_EQ(calc(a, t), 0);
  EXPECT_EQ(a.sure_hit, 1);
  EXPECT_EQ(calc(a, t), 1) << "whatever the chance";
  EXPECT_EQ(a.sure_hit, 0);
}

// An enemy's blow that its hit roll misses shows the miss over the member and takes nothing;
// the enemy's next blow is sure.
TEST_F(Damage, AnEnemysMissedBlowShowsItsMissAndArmsTheNextSureHit) {
  t.SetStatWord(10, 1);
  a.SetStatWord(10, 100);
  t.state = 1;
  a.FreeHitNumbers();
  next_draw(100, 99);
  FightMan* targets[] = {&a};
  fight_apply_action(&t, targets, 1, apply_damage_rule);
  ASSERT_EQ(a.hit_numbers.size(), 1u);
  EXPECT_EQ(a.hit_numbers.front().digit_act, number_miss);
  EXPECT_EQ(fight_last_hit_missed, 1);
  EXPECT_EQ(a.role->hp, 200);
  EXPECT_EQ(t.sure_hit, 1);
  a.FreeHitNumbers();
  fight_last_hit_missed = 0;
}

// An art's yin or yang side meets the monster's own: the damage is scaled by the art's level
// less the monster's value of the art's side, in percent (yang wins when an art has both); a
// monster of neither side takes the damage as it is.
TEST_F(Damage, AnArtsYinOrYangScalesItsDamageOnAMonsterOfEitherSide) {
  // The arts' rule: 10 power + level 1 + 20 magic attack + 5 - (level 1 + 5 magic defence) = 30.
  formula_unit(a);
  formula_unit(t);
  a.state = 2;
  const struct {
    std::int16_t art_yin, art_yang, monster_yin, monster_yang;
    int hp;
  } cases[] = {
      {0, 0, 50, 0, 30},      // the art has no side
      {0, 150, 0, 0, 30},     // the monster has none
      {0, 150, 50, 0, 45},    // yang 150 on a yin monster: 150 %
      {0, 150, 0, 50, 30},    // on a yang-50 monster: 100 %
      {130, 0, 50, 0, 24},    // yin 130 on a yin-50 monster: 80 %
      {130, 150, 0, 70, 24},  // both sides: the yang counts, 150 - 70 = 80 %
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.art_yin << "/" << c.art_yang << " on " << c.monster_yin << "/"
                                    << c.monster_yang);
    a.action = ItemData{};
    a.action.power = 10;
    a.action.yin = c.art_yin, a.action.yang = c.art_yang;
    t.monster.yin = c.monster_yin, t.monster.yang = c.monster_yang;
    a.sure_hit = 1;
    EXPECT_EQ(calc(a, t), 1);
    EXPECT_EQ(hp, c.hp);
  }
  t.monster.yin = t.monster.yang = 0;
}

// A drain by percentages takes that share of what the target has now: 20 % of a monster's 50 MP
// and 10 % of its 80 SP go to the actor.
TEST_F(Damage, APercentDrainTakesItsShareOfWhatTheTargetHasNow) {
  a.state = 2;
  a.action.action_flags = 0x08;  // drain
  a.action.mp_amount = 10020;
  a.action.sp_amount = 10010;
  t.monster.mp = 50, t.monster.sp = 80;
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(mp, -10);
  EXPECT_EQ(sp, -8);
}

// A unit under the reflect mark takes nothing from a blow or an enemy's command: the
// reflection plays in front of its chest, 80 up and 50 toward the viewer, instead.
TEST_F(Damage, AReflectingUnitTakesNothingAndShowsTheReflection) {
  fixtures::TempFolder dir(true);
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{1021, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  FightMan& foe = enemy(1, 1);
  const struct {
    FightMan* actor;
    FightMan* target;
    std::uint16_t state, kind;
  } cases[] = {{&a, &t, 1, 0}, {&foe, &a, 1, 0}, {&foe, &a, 2, 300}, {&foe, &a, 2, 303}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.kind);
    fight_unit_effects.clear();
    c.actor->state = c.state;
    c.actor->action = ItemData{};
    c.actor->action.kind = c.kind;
    c.actor->action.power = 10;
    c.actor->sure_hit = 1;
    const G3dVector place = c.target->pos;
    c.target->cond = cond_reflect;
    c.target->pos = {100, 0, 200, 1};
    EXPECT_EQ(calc(*c.actor, *c.target), 3);
    EXPECT_EQ(hp, 0);
    ASSERT_EQ(fight_unit_effects.size(), 1);
    const ParticleEmitter* e = fight_unit_effects.get(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, 100.0f);
    EXPECT_EQ(e->position.y, 80.0f);
    EXPECT_EQ(e->position.z, 250.0f);
    c.target->cond = 0;
    c.target->pos = place;
  }
  fight_unit_effects.clear();
  set_effect_path("");
}

TEST_F(Damage, EnemyCommandsAreHalvedOnADefenderBeforeTheFloor) {
  // Physical kind: 50 + 10 + 0 + 5 - 10 = 55, 27 on a defender; magic kind: 10 + 1 + 20 - 6 = 25, 12.
  FightMan& foe = enemy(1, 1);
  foe.SetStatWord(8, 50), foe.SetStatWord(12, 20);
  foe.state = 2;
  FightMan& target = member(1, 1, 200, 200);
  target.SetStatWord(9, 10), target.SetStatWord(13, 5);
  struct Case {
    std::uint16_t kind;
    int defending, hp;
  } cases[] = {{300, 0, 55}, {300, 1, 27}, {303, 0, 25}, {303, 1, 12}};
  for (const Case& c : cases) {
    foe.action = ItemData{};
    foe.action.kind = c.kind;
    foe.action.power = 10;
    foe.sure_hit = 1;
    target.defending = c.defending;
    EXPECT_EQ(calc(foe, target), 1);
    EXPECT_EQ(hp, c.hp) << c.kind << " " << c.defending;
  }
}

TEST_F(Damage, AStatusOnlyArtMissesWhenResistedAndIsHandledWhenItLands) {
  struct Case {
    std::uint8_t accept;
    unsigned draw;
    int result;
  } cases[] = {{0, 0, 5}, {50, 99, 0}, {100, 0, 3}};
  for (const Case& c : cases) {
    t.RemoveStatus(0, 0);
    t.status_accept = c.accept;
    a.state = 2;
    a.action = ItemData{};
    a.action.status_low = status_poison;
    next_draw(100, c.draw);
    EXPECT_EQ(calc(a, t), c.result) << int(c.accept);
  }
}

// An enemy's art on itself rolls against its own acceptance. Resisted, the raise is not applied,
// shows no icon and the art misses; landing, the stat rises under its icon.
TEST_F(Damage, AnEnemysResistedSelfRaiseMissesAndChangesNothing) {
  struct Case {
    unsigned draw;
    int result, attack;
    std::size_t icons;
  } cases[] = {{50, 0, 100, 0}, {40, 1, 120, 1}};
  for (const Case& c : cases) {
    t.RemoveStatus(0, 0);
    t.hit_numbers.clear();
    t.SetStatWord(8, 100);
    t.buff_accept = 40;
    t.state = 2;
    t.action = ItemData{};
    t.action.kind = 300;
    t.action.target_side = 1;
    t.action.attack = 20;
    next_draw(100, c.draw);
    EXPECT_EQ(calc(t, t), c.result) << c.draw;
    EXPECT_EQ(t.StatWord(8), c.attack) << c.draw;
    EXPECT_EQ(t.hit_numbers.size(), c.icons) << c.draw;
  }
}

TEST_F(Damage, APhysicalHitDelaysItsTargetWhateverTheActorsStateAndTheDelaySaturates) {
  struct Case {
    std::uint16_t state;
    std::int32_t delay;
    std::int16_t want;
  } cases[] = {{1, 300, 300}, {17, 300, 300}, {20, 300, 300}, {1, 40000, 32767}};
  for (const Case& c : cases) {
    t.atb_delay = 0;
    a.state = c.state;
    a.sure_hit = 1;
    a.action = ItemData{};
    a.action.atb_delay = c.delay;
    EXPECT_EQ(calc(a, t), 1) << c.state;
    EXPECT_EQ(t.atb_delay, c.want) << c.state << " " << c.delay;
  }
  // The commands' rule skips the treasure commands' states, and saturates as well.
  a.state = 2;
  a.sure_hit = 1;
  a.action = ItemData{};
  a.action.power = 10;
  a.action.atb_delay = 40000;
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(t.atb_delay, 32767);
}

TEST_F(Damage, RageFromAnActionReachesPartyCharactersButNotGuests) {
  for (int guest : {0, 1}) {
    FightMan& target = member(1, 1, 200, 200);
    target.guest = guest;
    target.role->rage = 10;
    a.state = 2;
    a.action = ItemData{};
    a.action.rage_add = 30;
    calc(a, target);
    EXPECT_EQ(target.role->rage, guest ? 10 : 40) << guest;
    target.guest = 0;
  }
}

TEST_F(Damage, ATalismanFliesFromWhereItsActorStandsOnTheScreen) {
  a.pos = {150, 40, 300, 1};
  a.state = 2;
  a.action = ItemData{};
  a.action.action_flags = 1;
  a.action.talisman_element = 1;
  a.action.talisman_count = 1;
  EXPECT_EQ(calc(a, t), 3);
  G3dVector at{150, 40, 300, 1}, screen{};
  g3d_project_point(&at, &screen);
  EXPECT_EQ(talisman_gauge.flight.get_x(), int(screen.x));
  EXPECT_EQ(talisman_gauge.flight.get_y(), int(screen.y));
  talisman_clear();
}

TEST_F(Damage, MpAndSpNeverGoBelowEmpty) {
  a.role->mp = 10, a.role->max_mp = 50;
  a.role->sp = 5, a.role->max_sp = 50;
  a.ChangeHp(1, -30, -30);
  EXPECT_EQ(a.role->mp, 0);
  EXPECT_EQ(a.role->sp, 0);
}


// A gain that brings the rage to exactly 100 fills it: the excitement count starts anew, as for a
// gain past it; a gain short of 100 keeps the count.
TEST_F(Damage, AGainToExactlyAHundredFillsTheRage) {
  const int gain = rage_for_dealing(a.Level(), 10);
  ASSERT_GT(gain, 0);
  const struct {
    int before, after, bonus_after;
  } cases[] = {{100 - gain, 100, 0}, {99 - gain, 99, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    a.role->rage = c.before;
    role_rage_bonus(*a.role) = 2;
    a.GainRage(1, 10, 10);
    EXPECT_EQ(a.role->rage, c.after);
    EXPECT_EQ(role_rage_bonus(*a.role), c.bonus_after);
  }
}

// An art that takes a share of the target's current HP rolls against 70 when it aims at one
// enemy and against 50 when it aims at every enemy: a roll of 60 takes the share from one and
// misses from all.
TEST_F(Damage, APercentOfCurrentHpArtAtEveryEnemyRollsAgainstFiftyAndAtOneAgainstSeventy) {
  const struct {
    std::uint8_t target_mode;
    int result, hp;
  } cases[] = {{0, 1, 60}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.target_mode));
    a.state = 2;
    a.weak_hits = 0;
    a.action = ItemData{};
    a.action.hp_amount = std::uint16_t(-10030);  // 30 % of the current 200
    a.action.target_mode = c.target_mode;
    next_draw(100, 60);
    EXPECT_EQ(calc(a, t), c.result);
    EXPECT_EQ(hp, c.hp);
    EXPECT_EQ(a.weak_hits, 1 - c.result);
  }
}

// The stance's share of a technique at the other side is drawn at 70 to 89 %: over many draws
// its 76 points give 53 at the least and 67 at the most, where a technique aimed otherwise (side
// 1, or 3) gives the plain 55 whatever the draw.
TEST_F(Damage, TheStancesTechniqueIsDrawnBetweenSeventyAndEightyNinePercent) {
  a.buff_accept = 100;
  ItemData stance{};
  stance.kind = 300;
  stance.target_side = 1;
  stance.yang = 0x0150;
  stance.power = 12;
  ASSERT_EQ(a.ApplyBuffs(&stance), 1);
  a.SetStatWord(8, 50), a.SetStatWord(12, 20), a.SetStatWord(16, 0);
  t.SetStatWord(9, 10), t.SetStatWord(13, 5);
  const struct {
    std::uint8_t side;
    int least, most;
  } cases[] = {{2, 53, 67}, {1, 55, 55}, {3, 55, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << int(c.side));
    int least = 1000, most = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
      init_random(seed);
      a.state = 3;
      a.sure_hit = 1;
      a.action = ItemData{};
      a.action.power = 10;
      a.action.target_side = c.side;
      ASSERT_EQ(calc(a, t), 1);
      least = std::min(least, int(hp)), most = std::max(most, int(hp));
    }
    EXPECT_EQ(least, c.least);
    EXPECT_EQ(most, c.most);
  }
}

// An art whose sum comes to exactly nothing against a yang guard deals the floor roll (5 at
// level 1) whole; only a sum above nothing is scaled by the art's side against the guard (50
// against 10: 40 %).
TEST_F(Damage, AnArtThatComesToNothingDealsTheFloorUnscaled) {
  const struct {
    int magic_defence, hp;
  } cases[] = {{10, 5}, {0, 4}};  // 5 + 1 + 0 + 0 + 5 - (1 + 10) = 0; with no defence 10 x 40 %
  for (const auto& c : cases) {
    SCOPED_TRACE(c.magic_defence);
    a.state = 2;
    a.sure_hit = 1;
    a.SetStatWord(12, 0);
    t.SetStatWord(13, std::uint16_t(c.magic_defence));
    t.monster.yang = 10;
    a.action = ItemData{};
    a.action.power = 5;
    a.action.yang = 50;
    ASSERT_EQ(calc(a, t), 1);
    EXPECT_EQ(hp, c.hp);
  }
  t.monster.yang = 0;
}

// An amount just past 10000 is already a share: 10001 drains 1 % of what the target has.
TEST_F(Damage, ADrainOfTenThousandAndOneTakesOnePercent) {
  a.state = 2;
  a.action.action_flags = 0x08;  // drain
  a.action.mp_amount = 10001;
  a.action.sp_amount = 10001;
  t.monster.mp = 300, t.monster.sp = 100;
  EXPECT_EQ(calc(a, t), 1);
  EXPECT_EQ(mp, -3);
  EXPECT_EQ(sp, -1);
}


// A change of 0 takes what is pending instead: the HP, MP and SP the numbers showed land in the
// member's record, and nothing stays pending; a change given is taken as it is.
TEST_F(Damage, AChangeOfNothingTakesTheHpMpAndSpPending) {
  const struct {
    std::int32_t h;
    std::int16_t m, s;
    int hp, mp, sp;
  } cases[] = {{0, 0, 0, 180, 15, 23}, {30, 2, -1, 170, 12, 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    RoleData& r = *a.role;
    r.hp = 200, r.mp = 10, r.max_mp = 40, r.sp = 30, r.max_sp = 30;
    a.hp_pending = 20, a.mp_pending = 5, a.sp_pending = -7;
    a.ChangeHp(c.h, c.m, c.s);
    EXPECT_EQ(std::vector<int>({r.hp, r.mp, r.sp}), (std::vector<int>{c.hp, c.mp, c.sp}));
    EXPECT_EQ(std::vector<int>({a.hp_pending, a.mp_pending, a.sp_pending}), (std::vector<int>{0, 0, 0}));
  }
}


// A blow that lands on a reflecting unit plays the reflection in front of its chest, 80 up and
// 50 toward the viewer, and the unit does not flinch.
TEST_F(Damage, AReflectingUnitHitShowsTheReflectionAndDoesNotFlinch) {
  fixtures::TempFolder dir(true);
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{1021, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  fight_unit_effects.clear();
  t.cond = cond_reflect;
  t.pos = {100, 0, 200, 1};
  t.OnHit();
  ASSERT_EQ(fight_unit_effects.size(), 1);
  const ParticleEmitter* e = fight_unit_effects.get(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::vector<float>({e->position.x, e->position.y, e->position.z}), (std::vector<float>{100, 80, 250}));
  EXPECT_NE(t.GetState(), 55) << "no flinch";
  t.cond = 0;
  fight_unit_effects.clear();
  set_effect_path("");
}


// A rage strike that lands is told for a second and a half.
TEST_F(Damage, ARageStrikeIsToldForASecondAndAHalf) {
  a.state = 1;
  a.sure_hit = 1;
  rage_strike_pending = 1;
  del_all_talkmsg();
  EXPECT_EQ(calc(a, t), 1);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->duration, 1500u);
  del_all_talkmsg();
}


// A share of the current HP that misses its roll takes nothing: the blow's HP is 0.
TEST_F(Damage, AShareOfTheCurrentHpThatMissesTakesNothing) {
  a.state = 2;
  t.monster.hp = 150;
  a.action.hp_amount = std::uint16_t(-10030);
  next_draw(100, 71);  // past its roll of 70
  EXPECT_EQ(calc(a, t), 0);
  EXPECT_EQ(hp, 0);
}

// A member's art or technique that its hit roll misses shows the miss over its target and takes
// nothing, whichever command carried it.
TEST_F(Damage, AMembersMissedArtOrTechniqueShowsTheMiss) {
  for (const std::uint16_t state : {2, 3, 4, 9}) {
    SCOPED_TRACE(testing::Message() << "state " << state);
    for (int w = 8; w <= 16; ++w) a.SetStatWord(w, 100), t.SetStatWord(w, 100);
    a.SetStatWord(10, 1), a.SetStatWord(14, 1);  // the lowest chance of either rule
    a.state = state;
    a.sure_hit = 0;
    a.action = ItemData{};
    a.action.power = 10;
    t.FreeHitNumbers();
    fight_last_hit_missed = 0;
    next_draw(100, 99);
    FightMan* targets[] = {&t};
    fight_apply_action(&a, targets, 1, apply_damage_rule);
    ASSERT_EQ(t.hit_numbers.size(), 1u);
    EXPECT_EQ(t.hit_numbers.front().digit_act, number_miss);
    EXPECT_EQ(fight_last_hit_missed, 1);
    EXPECT_EQ(t.hp_pending, 0);
  }
  t.FreeHitNumbers();
  fight_last_hit_missed = 0;
}

// A share of the current HP that lands takes at least 1: from a target too low for the share to
// reach a whole point, and always just 1 from a tough monster.
TEST_F(Damage, AShareOfTheCurrentHpTakesAtLeastOneAndOneFromAToughMonster) {
  const struct {
    std::uint16_t kind;
    std::uint16_t current;
    int hp;
  } cases[] = {{0, 150, 45}, {0, 3, 1}, {130, 150, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", HP " << c.current);
    ASSERT_TRUE(t.IsEnemy());
    a.state = 2;
    a.action = ItemData{};
    a.action.hp_amount = std::uint16_t(-10030);
    t.monster.kind = c.kind;
    t.monster.hp = c.current;
    next_draw(100, 70);
    EXPECT_EQ(calc(a, t), 1);
    EXPECT_EQ(hp, c.hp);
  }
  t.monster.kind = 0;
}

// A charge (treasure level 2: half of twice the attack 50) adds its bonus to the attack of the
// blow and of each technique that spends it; the treasure strike scales the sum with the rest.
// The units and draws are those of EachFormulaGivesItsAmount.
TEST_F(Damage, AChargeAddsItsAttackBonusToEveryBlowThatSpendsIt) {
  const struct {
    const char* name;
    std::uint16_t state;
    std::int16_t power;
    bool rolls;
    int hp;
  } cases[] = {
      {"plain blow", 1, 0, true, 102},         // 7 + (50 + 50) + 3 + 5 - (10 + 3)
      {"treasure strike", 25, 0, true, 62},    // 7 + (5 x 2 + 50) x (50 + 50) / 100 + 3 + 5 - 13
      {"technique", 3, 10, true, 94},          // (50 - 8 + 50 + 3 + 5 + 10) - (10 + 2 x 3)
      {"special technique", 6, 10, false, 103},  // 3 + 50 + 50 + 10 - 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    FightMan& ally = formula_unit(member(0, 7, 200, 200));
    FightMan& foe = formula_unit(enemy(0, 4, 200, 200));
    ally.role->stats[16] = 8;
    ally.treasure_level = 2;
    ally.SetupTreasureCommand(16);
    ally.AddCondition(cond_charged);  // as the menu's charge command leaves it
    ASSERT_EQ(ally.charge_attack, 50);
    ally.state = c.state;
    ally.sure_hit = 1;
    ally.action = ItemData{};
    ally.action.power = std::uint16_t(c.power);
    if (c.rolls) next_draws(100, 0, 7, 3);
    else next_draw(7, 3);
    EXPECT_EQ(calc(ally, foe), 1);
    EXPECT_EQ(hp, c.hp);
  }
}
}  // namespace
}  // namespace fight_damage_test
