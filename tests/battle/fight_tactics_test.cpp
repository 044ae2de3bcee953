// The special combat rules: capture, flight, the money shield, stealing, dispelling, the 六合
// cut and the treasure passives.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "battle/fame/fame.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/units/fight_rules.h"
#include "data/party.h"
#include "data/battle_fields.h"
#include "g3d/effects/scripted_effects.h"
#include "tests/battle/battle_sound.h"
#include "tests/battle/battle_test.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/ui/menu_driver.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fight_tactics_test {
namespace {
using namespace battle_test;

class Special : public BattleTest {
 protected:
  ~Special() override {
    party_money = 0;
    install_item_data({});
    del_all_talkmsg();  // the messages of a capture, a theft and the like
  }

  // Each outcome of a theft or a dispel of `thief`'s on `m`, with what the act returns, how long the
  // outcome is told and the sound it makes.
  struct TheftOrDispel {
    const char* what;
    std::function<int()> act;
    int result;
    std::uint32_t told_ms;
    int sound;
  };
  static std::vector<TheftOrDispel> thefts_and_dispels(FightMan& thief, FightMan& m) {
    return {
        {"a theft", [&] { m.monster.steal_item = 1, thief.treasure_level = 10; next_draw(100, 0); return int(thief.Steal(&m)); },
         1, 1500, 210},
        {"nothing to take", [&] { m.monster.steal_item = 0; return int(thief.Steal(&m)); }, 0, 1500, 209},
        {"a missed theft", [&] { m.monster.steal_item = 1, thief.treasure_level = 1; next_draw(100, 99); return int(thief.Steal(&m)); },
         0, 1500, 209},
        {"a dispel", [&] { thief.treasure_level = 10; next_draw(100, 0); return thief.Dispel(&m); }, 1, 1300, 210},
        {"a failed dispel", [&] { thief.treasure_level = 1; next_draw(100, 99); return thief.Dispel(&m); }, 0, 1300, 209},
    };
  }
};

// A capture (command 7) of the first enemy as the battle runs it, the capturer's frames and the
// monster's in turn, up to the end of the capturer's turn.
void run_capture(FightMan& hunter) {
  hunter.SetTarget(fight_first_enemy);
  hunter.SetCommand(7);
  hunter.SetTurnDone(0);  // as its turn's start leaves it
  ActMan = 0;
  for (int f = 0; f < 1000 && !hunter.IsTurnDone(); ++f) {
    fight_man_state(0);
    fight_man_state(fight_first_enemy);
  }
}

TEST_F(Special, TheCaptureTable) {
  struct Case {
    int capturer, monster, hp, max, r, captured;
  } cases[] = {
      {31, 20, 100, 100, 99, 1},  // 11 above: always
      {28, 20, 100, 100, 70, 1}, {28, 20, 100, 100, 71, 0}, {28, 20, 50, 100, 99, 1},
      {21, 20, 100, 100, 60, 1}, {21, 20, 100, 100, 61, 0},
      {20, 20, 100, 100, 30, 1}, {20, 20, 100, 100, 31, 0}, {20, 20, 25, 100, 70, 1},
      {20, 35, 20, 100, 15, 1},  {20, 35, 20, 100, 16, 0},  {20, 35, 33, 100, 5, 1},
      {20, 35, 33, 100, 6, 0},   {20, 35, 50, 100, 0, 0},   {20, 50, 20, 100, 10, 1},
      {20, 70, 10, 100, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(capture_rule(c.capturer, c.monster, c.hp, c.max, c.r), c.captured)
        << c.capturer << " " << c.monster << " " << c.hp << " " << c.r;
  FightMan& m = enemy(0, 1);
  m.monster.kind = 130;
  EXPECT_EQ(member(0, 90).CaptureChance(&m), 0) << "a kind that cannot be caught";
}

// Kinds 130 and 205 and the ACTs 1140-1162 cannot be caught; the range's neighbours can.
TEST_F(Special, TheUncatchableMonsters) {
  const struct {
    std::uint16_t kind, act;
    int uncatchable;
  } cases[] = {{130, 5, 1}, {205, 5, 1}, {110, 1139, 0}, {110, 1140, 1}, {110, 1162, 1}, {110, 1163, 0}};
  for (const auto& c : cases) {
    FightMan& m = enemy(0, 1);
    m.monster.kind = c.kind;
    m.act = c.act;
    EXPECT_EQ(m.IsUncatchable(), c.uncatchable) << c.kind << " " << c.act;
  }
}

// A caught monster goes to live in the base's dwelling, with sound 510; one that was not stays
// out of it, with sound 511.
TEST_F(Special, TheCaptureStateTakesTheMonsterOutOrEndsTheTurnOnAFailure) {
  // Bodies without animation data: the capture must still come to its end.
  constexpr std::uint16_t monster_act = 77;
  constexpr int caught_sound = 510, failed_sound = 511;
  struct Case {
    const char* name;
    int capturer_level, monster_level, banned;
    bool counted, taken;
    std::uint16_t loops = 0;  // what a rage pose's count left in the capturer
  } cases[] = {{"caught", 20, 1, 0, true, true},
               {"too strong", 1, 50, 0, false, false},
               {"caught, banned: fails and the monster stands", 20, 1, 1, false, false},
               {"caught by a unit whose rage pose was counting", 20, 1, 0, true, true, 4},
               {"failed by a unit whose rage pose was counting", 1, 50, 0, false, false, 4}};
  fixtures::TempFolder dir(true);
  menu_driver::SoundCounter sounds(dir.path(), {caught_sound, failed_sound});
  ASSERT_TRUE(sounds.open());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    sounds.reset();
    free_all_houses();
    add_default_house(9901, 5700, 200, 5700, 0);  // the camp's first hut, with room
    fight_ally_count = 1, fight_enemy_count = 1;
    FightMan& hunter = member(0, c.capturer_level);
    FightMan& m = enemy(0, c.monster_level, 30, 100);
    m.act = monster_act;
    hunter.pose_loops = c.loops;
    capture_banned = c.banned;
    hunter.SetTarget(fight_first_enemy);
    hunter.SetCommand(7);
    hunter.SetTurnDone(0);  // as its turn's start leaves it
    ActMan = 0;
    int frames = 0;
    for (; frames < 1000 && !hunter.IsTurnDone(); ++frames) {
      fight_man_state(0);
      fight_man_state(fight_first_enemy);
    }
    EXPECT_TRUE(hunter.IsTurnDone()) << "the capture ended the turn";
    EXPECT_EQ(hunter.GetState(), 0);
    EXPECT_EQ(fight_enemies_out, c.counted ? 1 : 0);
    EXPECT_EQ(m.IsFallen(), c.taken ? 1 : 0);
    EXPECT_EQ(hunter.capture_phase, 0) << "the next capture decides anew";
    if (c.taken) {
      EXPECT_EQ(m.hit_state, 2);
    }
    if (!c.counted) {
      EXPECT_EQ(frames, 29) << "a failure holds the capturer thirty frames";
    }
    EXPECT_EQ(is_resident(monster_act), c.taken ? 1 : 0);
    EXPECT_EQ(sounds.played(caught_sound), c.taken ? 1 : 0);
    EXPECT_EQ(sounds.played(failed_sound), c.taken ? 0 : 1);
  }
  capture_banned = 0;
  free_all_houses();
}

TEST_F(Special, FlightByLevels) {
  struct Case {
    bool ally;
    int own, other;
    unsigned draw;
    int fled;
  } cases[] = {
      {false, 10, 20, 19, 1}, {false, 10, 20, 20, 0}, {false, 10, 40, 49, 1}, {false, 10, 40, 50, 0},
      {false, 20, 10, 0, 0},  {true, 5, 10, 19, 1},   {true, 5, 10, 20, 0},   {true, 10, 7, 49, 1},
      {true, 20, 12, 79, 1},  {true, 20, 12, 80, 0},  {true, 30, 12, 99, 1},
      {true, 22, 12, 80, 0},  {true, 23, 12, 99, 1},  // ten levels above: 80 %; eleven: always
      {true, 12, 12, 49, 1},  {true, 12, 12, 50, 0},  // the same level: 50 %, not the 20 % of below
  };
  for (const Case& c : cases) {
    reset();
    FightMan& u = c.ally ? member(0, c.own) : enemy(0, c.own);
    next_draw(100, c.draw);
    EXPECT_EQ(u.FleeChance(std::uint16_t(c.other)), c.fled) << c.ally << " " << c.own << " " << c.other;
  }
}

// A monster far above its capturer is never taken while it still has a third of its HP or
// more: not even the luckiest draw (0) takes it.
TEST_F(Special, AMonsterFarAboveItsCapturerWithAThirdOfItsHpIsNeverTaken) {
  for (int above : {15, 25, 35})
    for (int hp : {33, 50, 100}) {
      if (above == 15 && hp == 33) continue;  // that bracket still has its chance of 5
      EXPECT_EQ(capture_rule(20, 20 + above, hp, 100, 0), 0) << above << " above, hp " << hp;
    }
}

// The capture brackets at their edges: five levels above is still the first (30 at full HP), six
// the second (15).
TEST_F(Special, TheCaptureBracketsChangeBetweenFiveAndSixLevelsAbove) {
  EXPECT_EQ(capture_rule(20, 25, 100, 100, 30), 1);
  EXPECT_EQ(capture_rule(20, 26, 100, 100, 16), 0);
  EXPECT_EQ(capture_rule(20, 26, 100, 100, 15), 1);
}

// The brackets further up end at ten, twenty, thirty and forty levels above: at a fifth of its HP
// the monster's chance falls from 40 to 15, to 10, to 5, and past forty levels it is never taken.
TEST_F(Special, TheFarCaptureBracketsEndAtTenTwentyThirtyAndFortyLevelsAbove) {
  const struct {
    int above, chance;
  } cases[] = {{10, 40}, {11, 15}, {20, 15}, {21, 10}, {30, 10}, {31, 5}, {40, 5}, {41, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(capture_rule(20, 20 + c.above, 20, 100, c.chance), c.chance > 0 ? 1 : 0) << c.above << " above";
    EXPECT_EQ(capture_rule(20, 20 + c.above, 20, 100, c.chance + 1), 0) << c.above << " above";
  }
}

// Below the capturer, each bracket's chance by the HP the monster has left: a fifth, a quarter, a
// third, a half of its maximum, or more (the nearest two brackets start at a quarter).
TEST_F(Special, EachCaptureBracketsChanceByTheHpLeft) {
  const int hp_left[5] = {20, 25, 33, 50, 100};
  const struct {
    int above, chance[5];
  } rows[] = {{5, {70, 70, 60, 50, 30}},
              {10, {40, 40, 30, 20, 15}},
              {20, {15, 10, 5, 0, 0}},
              {30, {10, 5, 0, 0, 0}},
              {40, {5, 2, 0, 0, 0}}};
  for (const auto& row : rows)
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(testing::Message() << row.above << " above, hp " << hp_left[c]);
      const int chance = row.chance[c];
      if (chance > 0) {
        EXPECT_EQ(capture_rule(20, 20 + row.above, hp_left[c], 100, chance), 1);
      }
      EXPECT_EQ(capture_rule(20, 20 + row.above, hp_left[c], 100, chance + 1), 0);
    }
}

// A party member five levels above flees at the odds of the near bracket (one in two), six above
// at those of the next (four in five).
TEST_F(Special, AMembersFlightOddsChangeBetweenFiveAndSixLevelsAbove) {
  const struct { int own; unsigned draw; int fled; } cases[] = {{15, 49, 1}, {15, 50, 0}, {16, 79, 1}, {16, 80, 0}};
  for (const auto& c : cases) {
    reset();
    FightMan& u = member(0, c.own);
    next_draw(100, c.draw);
    EXPECT_EQ(u.FleeChance(10), c.fled) << c.own << " " << c.draw;
  }
}

TEST_F(Special, TheMoneyShieldPaysForTheHitOrEmptiesThePurse) {
  FightMan& u = member(0, 5);
  u.cond = cond_money_shield;
  u.treasure_level = 2;
  party_money = 1000;
  std::int32_t hit = 300;
  EXPECT_EQ(u.TryMoneyShield(&hit), 1);
  EXPECT_EQ(party_money, 700);
  party_money = 299;
  EXPECT_EQ(u.TryMoneyShield(&hit), 0);
  EXPECT_EQ(party_money, 0);
  EXPECT_EQ(hit, 300) << "the shield does not change the hit";
  u.treasure_level = 0;
  party_money = 10;
  hit = 3;
  EXPECT_EQ(u.TryMoneyShield(&hit), 1) << "a level of 0 divides as 1";
  EXPECT_EQ(party_money, 4) << "3 / 1 x 2 paid";
}

// A hit that costs exactly the whole purse is not paid: the purse empties and the hit lands.
TEST_F(Special, TheMoneyShieldFailsWhenTheHitCostsTheWholePurse) {
  FightMan& u = member(0, 5);
  u.cond = cond_money_shield;
  u.treasure_level = 2;
  party_money = 300;
  std::int32_t hit = 300;
  EXPECT_EQ(u.TryMoneyShield(&hit), 0);
  EXPECT_EQ(party_money, 0);
  party_money = 0;
}

TEST_F(Special, StealingAndDispellingByLevel) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("herb")}));
  FightMan& thief = member(0, 5);
  FightMan& m = enemy(0, 5);
  m.monster.steal_item = 1;
  thief.treasure_level = 10;
  next_draw(100, 99);
  EXPECT_EQ(thief.Steal(&m), 1);
  EXPECT_EQ(m.monster.steal_item, 0);
  EXPECT_STREQ(thief.action.NAME, "herb");
  EXPECT_EQ(thief.Steal(&m), 0) << "nothing left";

  StatusEntry e;
  e.status_low = status_poison;
  m.statuses.push_back(e);
  thief.treasure_level = 1;
  next_draw(100, 1);
  EXPECT_EQ(thief.Dispel(&m), 0);
  next_draw(100, 0);
  EXPECT_EQ(thief.Dispel(&m), 1);
  EXPECT_TRUE(m.statuses.empty());
  thief.treasure_level = 10;  // (10 / 2) x 20: every roll
  next_draw(100, 99);
  EXPECT_EQ(thief.Dispel(&m), 1);
}

TEST_F(Special, TheLiuheCutByRow) {
  FightMan& u = member(0, 5);
  struct Case {
    std::uint8_t row;
    int damage;
  } cases[] = {{0, 70}, {1, 70}, {2, 30}, {3, 30}, {4, 0}};
  for (const Case& c : cases) {
    u.SetGuard(cond_liuhe, c.row, 0);
    int d = 100;
    EXPECT_EQ(u.ApplyLiuheCut(&d), 0) << "only with the condition";
    u.cond = cond_liuhe;
    EXPECT_EQ(u.ApplyLiuheCut(&d), 1);
    EXPECT_EQ(d, c.damage) << int(c.row);
    u.cond = 0;
  }
}

// The 乾坤 guard's column names its side: the first a yin mark, the second a yang mark, of the
// row's strength; the unit's pulse shows which.
TEST_F(Special, TheQiankunGuardMarksTheSideOfItsColumn) {
  for (std::uint8_t column : {0, 1}) {
    FightMan& u = member(0, 5);
    u.buff_accept = 100;
    u.SetGuard(cond_qiankun, 0, column);
    ASSERT_EQ(u.statuses.size(), 1u) << int(column);
    const StatusEntry& e = u.statuses.front();
    EXPECT_EQ(e.yy.mark_side, column);
    EXPECT_EQ(column == 0 ? e.yy.yin : e.yy.yang, 30) << int(column);
    EXPECT_EQ(u.pulse_phase, column == 0 ? std::int16_t(1 | 0x8000) : std::int16_t(1)) << int(column);
  }
  gmFightMan[0].statuses.clear();
  gmFightMan[0].pulse_phase = gmFightMan[0].pulse_level = 0;
}

// The charge takes the level of the treasure that carries it, not of the other one worn.
TEST_F(Special, TheChargeTakesTheLevelOfItsOwnTreasure) {
  using namespace fixtures;
  constexpr std::uint16_t charge_treasure = 1, other_treasure = 2;
  install_item_data(objdata_gll({ObjectRecord().name("charge"), ObjectRecord().name("other")}));
  free_fame();
  for (const auto& [treasure, level] : {std::pair{charge_treasure, 3}, std::pair{other_treasure, 1}}) {
    ASSERT_EQ(fame_add(treasure, 0, 0, fame_type_treasure), 1);
    fame_find(treasure, fame_type_treasure)->level = std::uint16_t(level);
  }
  FightMan& u = member(0, 5);
  u.SetStatWord(8, 100);
  u.SetStatWord(9, 50);
  u.treasure[0] = other_treasure, u.treasure_command[0] = 17;
  u.treasure[1] = charge_treasure, u.treasure_command[1] = 16;
  u.SetupTreasureCommand(16);
  EXPECT_EQ(u.charge_attack, 150) << "3 x 100 / 2";
  EXPECT_EQ(u.charge_defence, 15) << "3 x 50 / 10";
  free_fame();
}

// The invisibility charm (command 22) dodges 8 % of hits a level of its own treasure, whatever
// level the unit's last treasure command left behind.
TEST_F(Special, TheInvisibilityCharmDodgesByItsOwnLevel) {
  using namespace fixtures;
  constexpr std::uint16_t charm = 1, other_treasure = 2;
  install_item_data(objdata_gll({ObjectRecord().name("charm"), ObjectRecord().name("other")}));
  free_fame();
  for (const auto& [treasure, level] : {std::pair{charm, 10}, std::pair{other_treasure, 1}}) {
    ASSERT_EQ(fame_add(treasure, 0, 0, fame_type_treasure), 1);
    fame_find(treasure, fame_type_treasure)->level = std::uint16_t(level);
  }
  FightMan& u = member(0, 5);
  u.treasure[0] = other_treasure, u.treasure_command[0] = 17;
  u.treasure[1] = charm, u.treasure_command[1] = 22;
  u.treasure_level = 1;  // what the last command left
  u.SetupTreasureCommand(22);
  EXPECT_TRUE(u.cond & cond_invisible);
  for (const auto& [draw, dodged] : {std::pair{0u, 1}, std::pair{79u, 1}, std::pair{80u, 1}, std::pair{81u, 0}}) {
    next_draw(100, draw);
    EXPECT_EQ(u.TryInvisibleDodge(), dodged) << "a draw of " << draw << " against 8 x level 10";
  }
  u.cond = 0;
  free_fame();
}

TEST_F(Special, TheChargeGivesBackItsDefence) {
  FightMan& u = member(0, 5);
  u.SetStatWord(8, 100);
  u.SetStatWord(9, 50);
  u.treasure_level = 2;
  u.SetupTreasureCommand(16);
  EXPECT_EQ(u.charge_attack, 100);
  EXPECT_EQ(u.charge_defence, 10);
  EXPECT_EQ(u.StatWord(9), 40);
  u.cond |= cond_charged;
  u.EndCharge();
  EXPECT_EQ(u.StatWord(9), 50);
  EXPECT_EQ(u.charge_attack, 0);
  u.cond = 0;
  u.SetStatWord(8, 40000);
  u.SetupTreasureCommand(16);
  EXPECT_EQ(u.charge_attack, 32767) << "2 x 40000 / 2 held in its word";
}

// Defending with a treasure on: the rage treasure gives 3 rage a level of its fame, the
// regeneration treasure readies 20 HP and 5 MP and SP a level.
TEST_F(Special, TheDefencePassivesGrowWithTheTreasuresLevel) {
  using namespace fixtures;
  constexpr std::uint16_t rage_treasure = 1, regeneration_treasure = 2;
  install_item_data(objdata_gll({ObjectRecord().name("rage").tag(tag_treasure_code, {op16(50)}),
                                 ObjectRecord().name("regeneration").tag(tag_treasure_code, {op16(51)})}));
  struct Case {
    std::uint16_t treasure, level;
    int rage, hp, mp;
  } cases[] = {{rage_treasure, 1, 3, 0, 0}, {rage_treasure, 4, 12, 0, 0},
               {regeneration_treasure, 1, 0, -20, 5}, {regeneration_treasure, 3, 0, -60, 15}};
  for (const Case& c : cases) {
    free_fame();
    ASSERT_EQ(fame_add(c.treasure, 0, 0, fame_type_treasure), 1);
    fame_find(c.treasure, fame_type_treasure)->level = c.level;
    FightMan& u = member(0, 5);
    u.role->equip[4] = c.treasure;
    u.role->rage = 0;
    u.hp_pending = 0, u.mp_pending = u.sp_pending = 0;
    u.defending = 1;
    u.DefendPassives();
    EXPECT_EQ(u.role->rage, c.rage) << c.treasure << " at " << c.level;
    EXPECT_EQ(u.hp_pending, c.hp) << c.treasure << " at " << c.level;
    EXPECT_EQ(u.mp_pending, c.mp) << c.treasure << " at " << c.level;
    EXPECT_EQ(u.sp_pending, c.mp) << c.treasure << " at " << c.level;
    u.defending = 0;
  }
  free_fame();
}

// A member's defence turn asks for the frame's HP pass: what the regeneration treasure readied
// shows in the member's HP on the frame the member defends.
TEST_F(Special, ADefendersRegenerationShowsOnTheFrameItDefends) {
  using namespace fixtures;
  constexpr std::uint16_t regeneration_treasure = 1;
  install_item_data(objdata_gll({ObjectRecord().name("regeneration").tag(tag_treasure_code, {op16(51)})}));
  ASSERT_EQ(fame_add(regeneration_treasure, 0, 0, fame_type_treasure), 1);
  fame_find(regeneration_treasure, fame_type_treasure)->level = 2;
  FightMan& u = member(0, 5, 50, 120);
  u.role->equip[4] = regeneration_treasure;
  fight_unit_list[0] = 0;
  fight_unit_count = 1;
  fight_action = FightAction{};  // no one picked: the defence hits no one
  u.SetCommand(5);
  fight_man_state(0);
  fight_apply_pending_hp();
  EXPECT_EQ(u.role->hp, 90) << "40 HP back at level 2";
  EXPECT_EQ(u.hp_pending, 0);
  free_fame();
  install_item_data({});
}

// A defence over the unit the player picked, the defender itself, shows the defence's fixed heal
// over it: 5 HP, then 3 MP and 3 SP, one after another. With no one picked nothing shows.
TEST_F(Special, ADefenceShowsItsHealOverThePickedUnitOnly) {
  for (const bool picked : {true, false}) {
    SCOPED_TRACE(picked);
    FightMan& u = member(0, 5, 50, 120);
    u.FreeHitNumbers();
    fight_unit_list[0] = 0;
    fight_unit_count = 1;
    fight_action = FightAction{};
    if (picked) fight_action.targets[0] = &u, fight_action.target_count = 1;
    u.SetCommand(5);
    fight_man_state(0);
    if (!picked) {
      EXPECT_TRUE(u.hit_numbers.empty());
      continue;
    }
    const struct {
      std::uint16_t act;
      int value, delay;
    } shown[] = {{number_heal, 5, 0}, {number_mp, 3, 15}, {number_sp, 3, 30}};
    ASSERT_EQ(u.hit_numbers.size(), std::size(shown));
    for (const auto& s : shown) {
      const auto n = std::find_if(u.hit_numbers.begin(), u.hit_numbers.end(),
                                  [&](const HitNumber& h) { return h.digit_act == s.act; });
      ASSERT_NE(n, u.hit_numbers.end()) << s.act;
      EXPECT_EQ(int(n->value), s.value) << s.act;
      EXPECT_EQ(n->delay, s.delay) << s.act;
    }
    u.FreeHitNumbers();
  }
  fight_action = FightAction{};
}

TEST_F(Special, AnAutoReviveRaisesTheFallenOnce) {
  FightMan& u = member(0, 5, 0, 120);
  u.dead = 1;
  u.treasure_bits = 4;
  fight_ally_count = 1;
  fight_fallen_count = 1;
  u.role->rage = 80;
  role_rage_bonus(*u.role) = 3;
  u.atb = 500;
  u.cond = cond_low_hp | cond_charged;
  u.pos = {10, 20, 30, 1};
  u.role->flags |= 1;  // fallen
  clear_special_effect_list(1);
  u.TryAutoRevive();
  EXPECT_EQ(u.IsDead(), 0);
  EXPECT_EQ(u.role->hp, 120);
  EXPECT_EQ(u.treasure_bits & 4, 0u);
  EXPECT_EQ(fight_fallen_count, 0);
  EXPECT_EQ(u.role->rage, 0);
  EXPECT_EQ(role_rage_bonus(*u.role), 0);
  EXPECT_EQ(u.atb, 0);
  EXPECT_EQ(u.GetCondition(), cond_revived);
  EXPECT_EQ(u.pinch_phase, 1);
  EXPECT_EQ(u.role->flags & 1, 0) << "no longer fallen in the record";
  G3dVector at{};
  EXPECT_EQ(get_special_effect_pos(6048, 0, &at), 1) << "the revival's effect";
  EXPECT_EQ(at.x, 10.0f);
  EXPECT_EQ(special_effect_count(), 1);
  u.dead = 1;
  u.TryAutoRevive();
  EXPECT_EQ(u.IsDead(), 1) << "once only";
  EXPECT_EQ(special_effect_count(), 1);
  clear_special_effect_list(1);
}

TEST_F(Special, HpTiers) {
  struct Case {
    int hp, tier;
  } cases[] = {{10, 5}, {12, 4}, {15, 3}, {20, 2}, {21, 0}};
  for (const Case& c : cases) EXPECT_EQ(member(0, 5, c.hp, 60).HpTier(), c.tier) << c.hp;
  EXPECT_EQ(enemy(0, 5, 1, 60).HpTier(), 0);
}

// The capture's effect shows: its particles spawn while the capture runs, each homing on the
// capturer (without a model, its position) from the monster, and dying within 100 of it.
TEST_F(Special, TheCaptureEffectEmitsParticlesThatHomeOnTheCapturer) {
  fixtures::TempFolder dir;
  EffectDef swarm = kit::attracted_swarm_def(0);
  swarm.random_target = 0;
  const auto bytes = kit::effect_dat_file({{1000, swarm}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  fight_unit_effects.clear();
  FightMan& c = member(0, 20);
  c.pos = {0, 0, -400, 1};
  FightMan& m = enemy(0, 1);
  m.pos = {0, 0, 300, 1};
  c.StartCapture(&m);
  ParticleEmitter* e = fight_unit_effects.get(c.capture_fx);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->attract, 1);
  EXPECT_EQ(e->attraction, 600.0f);
  EXPECT_EQ(e->arrival_radius, 100.0f);
  for (int f = 0; f < 10; ++f) fight_unit_effects.update(50);
  int live = 0;
  for (int i = 0; i < e->count; ++i) {
    const Particle& p = e->particles()[i];
    if (p.dead || p.life == 0) continue;
    ++live;
    EXPECT_EQ(p.target.z, -400.0f) << "particle " << i << " homes on the capturer";
    EXPECT_LT(p.vel.z, 0.0f) << "particle " << i << " flies toward the capturer";
  }
  EXPECT_GT(live, 0) << "the capture's particles show";
  fight_unit_effects.clear();
  set_effect_path("");
}

// A failed capture names how far the monster's level stands above the capturer's, for a second
// and a half.
TEST_F(Special, AFailedCaptureNamesTheLevelGap) {
  const std::string failed = "\xA6\xAC\xA4\xC6\xA5\xA2\xB1\xD1!!";  // 收化失敗!!
  const std::string low = "\xAE\xBB\xA7\xAF\xA5\xA2\xB1\xD1\xA1""A\xBE\xF7\xB2v\xB0\xBE\xA7""C!!";
  const std::string hard = "\xAE\xBB\xA7\xAF\xA5\xA2\xB1\xD1\xA1""A\xC3\xF8\xA5H\xAE\xB7\xAE\xBB!!";
  const std::string very_low = "\xAE\xBB\xA7\xAF\xA5\xA2\xB1\xD1\xA1""A\xB7\xA5\xA7""C\xBE\xF7\xB2v!!";
  struct Case {
    int gap;
    const std::string* text;
  } cases[] = {{11, &low}, {20, &low}, {21, &hard}, {30, &hard}, {31, &very_low}, {40, &very_low}, {41, &failed}};
  for (const Case& c : cases) {
    reset();
    fight_ally_count = 1, fight_enemy_count = 1;
    FightMan& hunter = member(0, 5);
    enemy(0, 5 + c.gap, 100, 100);  // at full HP every capture of these gaps fails
    run_capture(hunter);
    ASSERT_EQ(talkmsg_count(), 1) << c.gap;
    EXPECT_EQ(std::string(talkmsg_head()->text).rfind(*c.text, 0), 0u) << c.gap << ": " << talkmsg_head()->text;
    EXPECT_EQ(talkmsg_head()->duration, 1500u) << "shown a second and a half";
    del_all_talkmsg();
  }
}


// How long each outcome of a theft or a dispel is told: a second and a half for a theft, what it
// took, nothing to take or a miss; 1.3 seconds for a dispel that works or fails.
TEST_F(Special, TheftsAndDispelsAreToldForTheirTimes) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("herb")}));
  FightMan& thief = member(0, 5);
  FightMan& m = enemy(0, 5);
  for (const TheftOrDispel& c : thefts_and_dispels(thief, m)) {
    SCOPED_TRACE(c.what);
    del_all_talkmsg();
    EXPECT_EQ(c.act(), c.result);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(talkmsg_head()->duration, c.told_ms);
  }
  del_all_talkmsg();
}


// The capture's particles stop coming at the strike (here its first frame: the bodies have no
// animation data), taken or not, and its effect is gone once the last of them has died: a taken monster
// leaves only then, and a failure leaves no stream behind.
TEST_F(Special, TheCapturesParticlesStopAtTheStrikeAndItsEffectEndsWithTheCapture) {
  fixtures::TempFolder dir;
  // Long-lived particles from far off: some are still on their way when a failure ends.
  EffectDef swarm = kit::attracted_swarm_def(0);
  swarm.random_target = 0;
  swarm.life_min = 8.0f, swarm.life_range = 0;
  const auto bytes = kit::effect_dat_file({{1000, swarm}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  const struct {
    const char* name;
    int capturer_level, monster_level;
    bool flying_at_end;  // a taken monster leaves after the last particle; a failure before
  } cases[] = {{"taken", 20, 1, false}, {"failed", 1, 50, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    free_all_houses();
    add_default_house(9901, 5700, 200, 5700, 0);  // the camp's first hut, with room
    fight_unit_effects.clear();
    fight_ally_count = 1, fight_enemy_count = 1;
    FightMan& hunter = member(0, c.capturer_level);
    hunter.pos = {0, 0, -400, 1};
    FightMan& m = enemy(0, c.monster_level, 30, 100);
    m.pos = {0, 0, 3000, 1};
    m.act = 77;
    hunter.SetTarget(fight_first_enemy);
    hunter.SetCommand(7);
    hunter.SetTurnDone(0);
    ActMan = 0;
    hunter.StartCapture(&m);  // as the menu's choice starts it; the particles flow a while
    const int fx = hunter.capture_fx;
    for (int f = 0; f < 10; ++f) fight_unit_effects.update(50);
    int live_at_strike = -1, most_after_strike = -1;
    for (int f = 0; f < 2000 && !hunter.IsTurnDone(); ++f) {
      fight_man_state(0);
      fight_man_state(fight_first_enemy);
      fight_unit_effects.update(50);
      const ParticleEmitter* e = fight_unit_effects.get(fx);
      if (!e || hunter.pose_loops == 0) continue;
      if (live_at_strike < 0) live_at_strike = e->live_count;
      most_after_strike = std::max(most_after_strike, e->live_count);
    }
    ASSERT_TRUE(hunter.IsTurnDone()) << "the capture ended the turn";
    ASSERT_GT(live_at_strike, 0) << "the particles flowed until the strike";
    EXPECT_EQ(most_after_strike, live_at_strike) << "no particle comes after the strike";
    EXPECT_EQ(fight_unit_effects.get(fx) != nullptr, c.flying_at_end);
    for (int f = 0; f < 400; ++f) fight_unit_effects.update(50);
    EXPECT_EQ(fight_unit_effects.get(fx), nullptr) << "the effect ended";
  }
  fight_unit_effects.clear();
  set_effect_path("");
  free_all_houses();
}

// A revival fills the member's HP and leaves its MP and SP as they were, with room in both.
TEST_F(Special, AnAutoReviveFillsOnlyTheHp) {
  FightMan& u = member(0, 5, 0, 120);
  u.role->mp = 7, u.role->max_mp = 50;
  u.role->sp = 9, u.role->max_sp = 40;
  u.dead = 1;
  u.treasure_bits = 4;
  fight_ally_count = 1;
  fight_fallen_count = 1;
  clear_special_effect_list(1);
  u.TryAutoRevive();
  ASSERT_EQ(u.IsDead(), 0);
  EXPECT_EQ(u.role->hp, 120);
  EXPECT_EQ(u.role->mp, 7);
  EXPECT_EQ(u.role->sp, 9);
  clear_special_effect_list(1);
}

// A caught monster is entered in the fame book's monster pages, counted once more at each
// capture; a failed capture enters nothing.
TEST_F(Special, ACaughtMonsterIsEnteredInTheFameBookAndCountedEachTime) {
  using namespace fixtures;
  constexpr std::uint16_t boar = 1;
  install_item_data(objdata_gll({ObjectRecord().name("boar")}));
  free_fame();
  free_all_houses();
  add_default_house(9901, 5700, 200, 5700, 0);  // the camp's first hut, with room
  const struct {
    const char* name;
    int capturer_level, monster_level;
    int entered;  // the times the book counts
  } cases[] = {{"failed", 1, 50, 0}, {"caught", 20, 1, 1}, {"caught again", 20, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fight_enemies_out = 0;  // the units are set anew; the book stays
    fight_ally_count = 1, fight_enemy_count = 1;
    FightMan& hunter = member(0, c.capturer_level);
    FightMan& m = enemy(0, c.monster_level, 30, 100);
    m.act = boar;
    run_capture(hunter);
    ASSERT_TRUE(hunter.IsTurnDone());
    const FameNode* entry = fame_find(boar, fame_type_monster);
    EXPECT_EQ(entry ? int(entry->points) : 0, c.entered);
  }
  free_fame();
  free_all_houses();
}

// The capture's particles spring from a box as high as the monster stands (its body's top); the
// effect keeps its own width and depth.
TEST_F(Special, TheCaptureEffectsBoxIsAsHighAsTheMonster) {
  fixtures::TempFolder dir;
  const EffectDef swarm = kit::attracted_swarm_def(0);  // a box 300 by 300, 200 high
  const auto bytes = kit::effect_dat_file({{1000, swarm}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  fight_unit_effects.clear();
  FightMan& c = member(0, 20);
  FightMan& m = enemy(0, 1);
  m.body.box.max.y = 120;
  c.StartCapture(&m);
  const ParticleEmitter* e = fight_unit_effects.get(c.capture_fx);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::vector<float>({e->box_width, e->box_depth, e->box_height}), (std::vector<float>{300, 300, 120}));
  fight_unit_effects.clear();
  set_effect_path("");
}

// A theft that takes something and a dispel that works sound 210; nothing to take, a missed theft
// and a failed dispel sound 209. Each bank holds one of the two, so each outcome is heard by its
// own sound alone.
TEST_F(Special, TheftsAndDispelsSoundTheirOutcome) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("herb")}));
  FightMan& thief = member(0, 5);
  FightMan& m = enemy(0, 5);
  const std::vector<TheftOrDispel> cases = thefts_and_dispels(thief, m);
  const std::string was = game_dir;
  for (const int bank : {210, 209}) {
    TempFolder dir{true};
    game_dir = dir.str();
    open_tone_bank(dir, {bank});
    ASSERT_TRUE(sfx_bank.is_open());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", bank " + std::to_string(bank));
      stop_all_sfx();
      c.act();
      EXPECT_EQ(sfx_bank.playing_count(), c.sound == bank ? 1 : 0);
    }
    close_audio();
  }
  game_dir = was;
}
}  // namespace
}  // namespace fight_tactics_test
