// Statuses and stat changes: landing and resisting, replacing, moods, stat changes with their
// percentages and cancelling, status turns, and giving back every stat exactly.
#include <string>

#include "battle/hud/fight_hud.h"
#include "core/paths.h"
#include "data/battle_fields.h"
#include "data/maps_db.h"
#include "data/party.h"
#include "tests/battle/battle_test.h"
#include "sound/sfx_bank.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/battle/battle_sound.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/effect_dat.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/act_folder.h"

namespace fight_status_test {
namespace {
using namespace battle_test;

class Status : public BattleTest {
 protected:
  Status() : u(enemy(0, 10, 500, 500)) {
    u.status_accept = 100;
    u.buff_accept = 100;
    u.speed = 40;
    for (int w : {8, 9, 10, 11, 12, 13, 14}) u.SetStatWord(w, std::uint16_t(100 + w));
  }
  ~Status() override { del_all_talkmsg(); }  // the messages of sadness and the like
  static ItemData status(std::uint8_t low, std::uint8_t high = 0, std::uint8_t turns = 3) {
    ItemData a{};
    a.status_low = low;
    a.status_high = high;
    a.turns = turns;
    return a;
  }
  static ItemData change(std::uint16_t ItemData::*field, int v, std::uint8_t turns = 3) {
    ItemData a{};
    a.kind = 300;
    a.*field = std::uint16_t(v);
    a.turns = turns;
    return a;
  }
  int count(std::uint32_t bits) const {
    int n = 0;
    for (const StatusEntry& e : u.statuses) n += (e.status_low | e.status_high) & bits ? 1 : 0;
    return n;
  }
  FightMan& u;
};

TEST_F(Status, AcceptanceHundredLandsEveryStatusAndZeroIsImmune) {
  const ItemData poison = status(status_poison);
  next_draw(100, 99);
  EXPECT_EQ(u.ApplyStatus(&poison), 1);
  u.status_accept = 0;
  EXPECT_EQ(u.ApplyStatus(&poison), -1);
  u.status_accept = 50;
  next_draw(100, 51);
  EXPECT_EQ(u.ApplyStatus(&poison), 0) << "resisted";
}

// Each low status shows its own icon over the unit; paralysis and sleep also put the unit back
// at the start of its rest pose, where it stays held.
TEST_F(Status, EachLowStatusShowsItsIconAndTheHoldingOnesStopTheUnitAtRest) {
  const struct {
    std::uint8_t status;
    int icon;
    bool held;
  } cases[] = {{status_poison, 0, false}, {status_paralysis, 1, true}, {status_sleep, 2, true},
               {status_confusion, 8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.status));
    u.statuses.clear();
    u.body.qq = 22;
    u.body.state = 0;
    const ItemData a = status(c.status);
    ASSERT_EQ(u.ApplyStatus(&a), 1);
    ASSERT_EQ(count(c.status), 1);
    EXPECT_EQ(u.statuses.back().icon.qq, c.icon);
    EXPECT_EQ(u.body.qq, c.held ? 24 : 22);
    EXPECT_EQ((u.body.state & act_state_restart) != 0, c.held);
  }
  u.statuses.clear();
  u.body = ActInstance{};
}

TEST_F(Status, PoisonTwiceReplacesTheFirstEntry) {
  const ItemData poison = status(status_poison);
  u.ApplyStatus(&poison);
  u.statuses.front().turns_left = 1;
  u.ApplyStatus(&poison);
  ASSERT_EQ(count(status_poison), 1);
  EXPECT_EQ(u.statuses.front().turns_left, 3);
}

// Weakness lowers every stat by 80 % and gives it back; a second weakness takes the first's place
// while a poison beside them stays.
TEST_F(Status, WeaknessLowersEveryStatAndGivesItBack) {
  const ItemData poison = status(status_poison);
  ASSERT_EQ(u.ApplyStatus(&poison), 1);
  const ItemData weak = status(status_weakness);
  u.ApplyStatus(&weak);
  EXPECT_EQ(u.StatWord(8), 108 - 86);  // -80 % of 108 is -86
  EXPECT_EQ(u.speed, 40 - 32);
  u.ApplyStatus(&weak);
  EXPECT_EQ(count(status_weakness), 1);
  EXPECT_EQ(u.StatWord(8), 108 - 86) << "the first weakness given back before the second";
  EXPECT_EQ(count(status_poison), 1) << "still poisoned";
  u.RemoveStatus(status_weakness, 0);
  EXPECT_EQ(u.StatWord(8), 108);
  EXPECT_EQ(u.speed, 40);
}

TEST_F(Status, ASadUnitTakesOnlyTheFirstLowStatus) {
  const ItemData sad = status(0, status_sadness >> 16);
  u.ApplyStatus(&sad);
  const ItemData both = status(status_poison | status_sleep);
  u.ApplyStatus(&both);
  EXPECT_EQ(count(status_poison), 1);
  EXPECT_EQ(count(status_sleep), 0);
}

TEST_F(Status, FuryOnAnExcitedUnitRestoresHitBeforeScaling) {
  u.SetStatWord(10, 100);
  const ItemData excited = status(0, status_excitement >> 16);
  u.ApplyStatus(&excited);
  EXPECT_EQ(u.StatWord(10), 20);
  const ItemData fury = status(0, status_fury >> 16);
  u.ApplyStatus(&fury);
  EXPECT_FALSE(u.HasStatus(status_excitement));
  EXPECT_EQ(u.StatWord(10), 160);
  EXPECT_EQ(u.StatWord(8), 108 * 160 / 100);
  EXPECT_EQ(u.StatWord(9), 109 * 20 / 100);
  u.RemoveStatus(status_fury, 0);
  EXPECT_EQ(u.StatWord(10), 100);
  EXPECT_EQ(u.StatWord(9), 109);
}

TEST_F(Status, APercentageRaiseIsCancelledByAPercentageLowering) {
  u.SetStatWord(8, 200);
  const ItemData up = change(&ItemData::attack, 10050);
  EXPECT_EQ(u.ApplyBuffs(&up), 1);
  EXPECT_EQ(u.StatWord(8), 300);
  const ItemData down = change(&ItemData::attack, -10050);
  EXPECT_EQ(u.ApplyBuffs(&down), 2);
  EXPECT_EQ(u.StatWord(8), 200) << "the raise is removed and the lowering not applied";
  EXPECT_FALSE(u.HasStatChange(0x10000000 | 0x100000));
}

// Excitement quickens the status timers by a fifth: each tick adds 120% of the speed.
TEST_F(Status, ExcitementQuickensTheStatusTimers) {
  struct Case {
    bool excited;
    int tick;
  } cases[] = {{false, 100}, {true, 120}};
  for (const Case& c : cases) {
    u.statuses.clear();
    const ItemData poison = status(status_poison);
    u.ApplyStatus(&poison);
    if (c.excited) {
      const ItemData excited = status(0, status_excitement >> 16);
      u.ApplyStatus(&excited);
    }
    u.speed = 100;
    u.TickStatuses();
    for (const StatusEntry& e : u.statuses) EXPECT_EQ(e.tick, c.tick) << c.excited;
    u.RemoveStatus(0, 0);
  }
}

TEST_F(Status, ARaiseOfNoTurnsEndsAtTheFirstStatusTurn) {
  const ItemData up = change(&ItemData::defence, 30, 0);
  u.ApplyBuffs(&up);
  EXPECT_EQ(u.StatWord(9), 139);
  u.speed = 500;
  u.TickStatuses();
  EXPECT_EQ(u.StatWord(9), 139);
  u.TickStatuses();
  EXPECT_EQ(u.StatWord(9), 109);
}

// However many entries run out at one status turn, every one of them ends there and gives its
// change back.
TEST_F(Status, EveryEntryWhoseTurnsRunOutEndsAtThatTurn) {
  constexpr int entries = 70;
  for (int i = 0; i < entries; ++i) {
    StatusEntry e;
    e.key = 0x100u * std::uint32_t(i + 1);
    e.yy.amounts[0] = 1;
    e.turns = e.turns_left = 1;
    u.ApplyStatChange(e);
  }
  ASSERT_EQ(u.StatWord(8), 108 + entries);
  u.speed = 1000;
  u.TickStatuses();
  EXPECT_EQ(u.StatWord(8), 108);
  EXPECT_TRUE(u.statuses.empty());
}

TEST_F(Status, TwoIconsOfOneActionComeTwentyFramesApart) {
  ItemData a = change(&ItemData::attack, 5);
  a.defence = 5;
  a.hit = 5;  // no icon
  u.ApplyBuffs(&a);
  std::vector<int> delays;
  for (const HitNumber& n : u.hit_numbers) delays.push_back(n.delay);
  ASSERT_EQ(delays.size(), 2u);
  EXPECT_EQ(delays[0], 20);
  EXPECT_EQ(delays[1], 0);
}

TEST_F(Status, AnImmuneOrResistingUnitKeepsItsStats) {
  const ItemData down = change(&ItemData::attack, -20);
  u.buff_accept = 0;
  EXPECT_EQ(u.ApplyBuffs(&down), -1);
  u.buff_accept = 10;
  next_draw(100, 50);
  EXPECT_EQ(u.ApplyBuffs(&down), -2);
  EXPECT_EQ(u.StatWord(8), 108);
  ItemData tough_hit = down;
  tough_hit.element = 2;
  u.monster.kind = 130;
  EXPECT_EQ(u.ApplyBuffs(&tough_hit), -1);
  EXPECT_EQ(u.ApplyStatus(&tough_hit), 0) << "no status bits";
}

// An enemy's acceptance is the highest draw of a hundred that still lets a stat change land, a
// raise from its own side as a lowering from the other.
TEST_F(Status, AStatChangeLandsOnADrawUpToTheAcceptance) {
  u.buff_accept = 50;
  const struct {
    std::uint8_t side;
    int by;
  } changes[] = {{0, -20}, {1, 20}};
  for (const auto& c : changes)
    for (const unsigned draw : {0u, 50u, 51u, 99u}) {
      SCOPED_TRACE(testing::Message() << "side " << int(c.side) << ", draw " << draw);
      u.RemoveStatus(0, 0);
      ItemData a = change(&ItemData::attack, c.by);
      a.target_side = c.side;
      next_draw(100, draw);
      u.ApplyBuffs(&a);
      EXPECT_EQ(u.StatWord(8), draw <= 50 ? 108 + c.by : 108);
    }
}

// The tough kind takes no status from an action of element 2 or 3; other elements reach it.
TEST_F(Status, TheToughKindTakesNoStatusFromElementsTwoAndThree) {
  u.monster.kind = 130;
  for (const auto& [element, result] : {std::pair{2, -1}, std::pair{3, -1}, std::pair{1, 1}, std::pair{4, 1}}) {
    ItemData poison = status(status_poison);
    poison.element = std::uint8_t(element);
    next_draw(100, 0);
    EXPECT_EQ(u.ApplyStatus(&poison), result) << element;
  }
}

// Nor a stat change: elements 2 and 3 are refused whatever the draw, others lower its stats.
TEST_F(Status, TheToughKindTakesNoStatChangeFromElementsTwoAndThree) {
  u.monster.kind = 130;
  u.buff_accept = 100;
  for (const auto& [element, result] : {std::pair{2, -1}, std::pair{3, -1}, std::pair{1, 2}, std::pair{0, 2}}) {
    ItemData down = change(&ItemData::attack, -20);
    down.element = std::uint8_t(element);
    next_draw(100, 0);
    EXPECT_EQ(u.ApplyBuffs(&down), result) << element;
  }
}

// Fury speeds its unit up to 160 % and gives the speed back when it ends; madness doubles it.
TEST_F(Status, FuryAndMadnessQuickenTheUnitWhileTheyLast) {
  for (const auto& [mood, speed] : {std::pair{status_fury, 177}, std::pair{status_madness, 222}}) {
    const ItemData a = status(0, std::uint8_t(mood >> 16));
    ASSERT_EQ(u.StatWord(11), 111);
    u.ApplyStatus(&a);
    EXPECT_EQ(u.StatWord(11), speed) << mood;
    u.RemoveStatus(mood, 0);
    EXPECT_EQ(u.StatWord(11), 111) << mood;
  }
}

TEST_F(Status, PoisonSetsAPendingDamageEachStatusTurn) {
  const ItemData poison = status(status_poison, 0, 2);
  u.ApplyStatus(&poison);
  u.speed = 1000;
  u.TickStatuses();
  EXPECT_EQ(u.status_damage, 25);
  EXPECT_EQ(u.ShowPendingDamage(), 1);
  EXPECT_EQ(u.hp_pending, 25);
  EXPECT_EQ(u.status_damage, 0);
  u.TickStatuses();
  EXPECT_FALSE(u.HasStatus(status_poison));
}

// Stat changes and weakness, also those that met a stat's floor or ceiling, give back exactly
// what they made.
TEST_F(Status, RandomChangesAreAllGivenBackByTheClearingRemoval) {
  const int before[7] = {u.StatWord(8), u.StatWord(9), u.StatWord(10), u.StatWord(11),
                         u.StatWord(12), u.StatWord(13), u.StatWord(14)};
  const int speed = u.speed;
  init_random(99);
  std::uint16_t ItemData::*fields[] = {&ItemData::attack, &ItemData::defence, &ItemData::hit, &ItemData::speed,
                                       &ItemData::magic_attack, &ItemData::magic_defence, &ItemData::magic_hit};
  for (int i = 0; i < 200; ++i) {
    const unsigned pick = rand_below(10);
    if (pick < 7) {
      const int v = int(rand_below(3)) == 0 ? 10000 + int(rand_below(90)) : int(rand_below(600)) - 300;
      const ItemData a = change(fields[pick], rand_below(2) ? v : -v);
      u.ApplyBuffs(&a);
    } else {
      const ItemData a = status(status_weakness);
      u.ApplyStatus(&a);
    }
    u.cond &= ~cond_dodge;
  }
  u.RemoveStatus(0, 0);
  EXPECT_TRUE(u.statuses.empty());
  const int after[7] = {u.StatWord(8), u.StatWord(9), u.StatWord(10), u.StatWord(11),
                        u.StatWord(12), u.StatWord(13), u.StatWord(14)};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(u.speed, speed);
}

TEST_F(Status, DeathMakesTheWholeHpThePendingDamage) {
  const ItemData death = status(status_death);
  EXPECT_EQ(u.ApplyStatus(&death), 1);
  EXPECT_EQ(u.status_damage, 500);
  EXPECT_EQ(u.hp_pending, 500);
  EXPECT_EQ(fight_hp_pass_requested, 1);
}

TEST_F(Status, ACureRevivesTheDeadAndEndsSadness) {
  FightMan& m = member(0, 5, 0, 100);
  m.dead = 1;
  m.role->flags = 1;
  fight_ally_count = 2;
  fight_fallen_count = 1;
  FightMan& sad = member(1, 5);
  sad.status_accept = 100;
  const ItemData sadness = status(0, status_sadness >> 16);
  sad.ApplyStatus(&sadness);
  ItemData cure = status(status_death);
  cure.action_flags = 0x40;
  EXPECT_EQ(m.ApplyStatus(&cure), 2);
  EXPECT_EQ(m.IsDead(), 0);
  EXPECT_EQ(m.role->flags & 1, 0);
  EXPECT_TRUE(m.TestCondition(cond_revived));
  EXPECT_EQ(fight_fallen_count, 0);
  EXPECT_FALSE(sad.HasStatus(status_sadness));
}

// A yin/yang entry's end stills the unit's pulse; a plain stat change's end leaves it.
TEST_F(Status, TheEndOfAYinYangEntryStillsThePulse) {
  ItemData mark{};
  mark.kind = 300;
  mark.yin = 0x0120;
  mark.turns = 0;
  u.ApplyBuffs(&mark);  // a mark alone reports nothing raised or lowered
  ASSERT_EQ(u.statuses.size(), 1u);
  ASSERT_EQ(u.pulse_level, 255);
  for (int f = 0; f < 25 && !u.statuses.empty(); ++f) u.TickStatuses();
  EXPECT_TRUE(u.statuses.empty());
  EXPECT_EQ(u.pulse_level, 0);
  EXPECT_EQ(u.pulse_phase, 0);

  u.pulse_level = 255, u.pulse_phase = 1;
  const ItemData raise = change(&ItemData::attack, 10, 0);
  u.ApplyBuffs(&raise);
  for (int f = 0; f < 25 && !u.statuses.empty(); ++f) u.TickStatuses();
  EXPECT_TRUE(u.statuses.empty());
  EXPECT_EQ(u.pulse_level, 255) << "a stat change has no pulse of its own";
}

// A status that runs out takes only itself: a yin stance taken beside it stays.
TEST_F(Status, AStatusThatRunsOutLeavesTheStanceBesideIt) {
  FightMan& m = member(0, 5);
  m.buff_accept = m.status_accept = 100;
  m.speed = 40;
  ItemData stance{};
  stance.kind = 300;
  stance.target_side = 1;
  stance.yin = 0x0120;
  stance.turns = 9;
  ASSERT_EQ(m.ApplyBuffs(&stance), 1);
  const ItemData poison = status(status_poison, 0, 1);
  ASSERT_EQ(m.ApplyStatus(&poison), 1);
  for (int f = 0; f < 30 && m.HasStatus(status_poison); ++f) m.TickStatuses();
  ASSERT_FALSE(m.HasStatus(status_poison));
  YinYangRecord r;
  EXPECT_EQ(m.GetStance(&r), 1);
  EXPECT_EQ(r.side, 0);
}

TEST_F(Status, AStanceIsTheFirstYinYangEntry) {
  FightMan& m = member(0, 5);
  m.buff_accept = 100;
  ItemData stance{};
  stance.kind = 300;
  stance.target_side = 1;
  stance.yang = 0x0150;
  stance.power = 12;
  EXPECT_EQ(m.ApplyBuffs(&stance), 1);
  YinYangRecord r;
  ASSERT_EQ(m.GetStance(&r), 1);
  EXPECT_EQ(r.side, 1);
  EXPECT_EQ(r.level, 0x50);
  EXPECT_EQ(r.power, 12);
  YinYangRecord guard;
  u.monster.yin = 30;
  ASSERT_EQ(u.GetYinYangGuard(&guard), 1);
  EXPECT_EQ(guard.level, 30);
  EXPECT_EQ(FightMan::YinYangRatio(r, guard), 0x50);
  ItemData mark = stance;
  mark.target_side = 0;
  mark.action_flags = 0x80;
  EXPECT_EQ(u.ApplyBuffs(&mark), 5);
}

// A dodge armed by an action (low status 0x40): the unit's second body picture goes, it will dodge
// the next hit, and effect 1005 starts 50 above and 80 before it with sound 207. A charged unit
// takes none of it. A lowering that meets the armed dodge changes nothing and answers 2 at once.
TEST_F(Status, ADodgeArmsTheUnitWithItsEffectAndSound) {
  fixtures::TempFolder dir{true};
  const std::string was = game_dir;
  game_dir = dir.str();
  const auto effects = kit::effect_dat_file({{1005, kit::smoke_def(0)}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(effects.data()), effects.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  open_tone_bank(dir, {207});
  ASSERT_TRUE(sfx_bank.is_open());
  fight_unit_effects.clear();
  u.pos = G3dVector{100, 10, -300, 0};
  const ItemData dodge = status(status_dodge);
  const struct {
    std::uint32_t cond;
    bool armed;
  } cases[] = {{0, true}, {cond_charged, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cond);
    fight_unit_effects.clear();
    stop_all_sfx();
    u.cond = c.cond;
    u.ghost.act = 77;
    EXPECT_EQ(u.ApplyStatus(&dodge), 2);
    EXPECT_EQ((u.cond & cond_dodge) != 0, c.armed);
    EXPECT_EQ(u.ghost.act == 0, c.armed);
    EXPECT_EQ(sfx_bank.playing_count(), c.armed ? 1 : 0);
    ASSERT_EQ(fight_unit_effects.size(), c.armed ? 1 : 0);
    if (!c.armed) continue;
    const ParticleEmitter* e = fight_unit_effects.get(u.fx_last);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, 100.0f);
    EXPECT_EQ(e->position.y, 60.0f);
    EXPECT_EQ(e->position.z, -220.0f);
  }
  u.cond = cond_dodge;
  const ItemData down = change(&ItemData::attack, -20);
  EXPECT_EQ(u.ApplyBuffs(&down), 2);
  EXPECT_EQ(u.StatWord(8), 108);
  EXPECT_TRUE(u.hit_numbers.empty()) << "no icon";
  u.cond = 0;
  fight_unit_effects.clear();
  close_audio();
  set_effect_path("");
  game_dir = was;
}

// Sadness: while an ally lies fallen the acting member's count grows each turn and a sure row
// makes it sad, with its message; a turn with nobody fallen starts the count again. A revival
// ends it for every sad ally and the battle is no longer over.
class Sadness : public BattleTest {
 protected:
  Sadness() : u(member(0, 10)), fallen(member(1, 10, 0, 100)) {
    game_dir = dir.str();
    close_maps_data();
    fixtures::MapsDat db;
    const fixtures::ChanceRow never{{{{255, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
    const fixtures::ChanceRow sure{{{{255, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
    db.mood_rows = {never, sure, never};
    dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
    open_maps_data();
    u.status_accept = 100;
    fight_ally_count = 2;
    fight_sadness_counter = 0;
    del_all_talkmsg();
    ActMan = 0;
  }
  ~Sadness() override {
    close_maps_data();
    del_all_talkmsg();
    fight_sadness_counter = 0;
  }
  fixtures::TempFolder dir{true};
  FightMan& u;
  FightMan& fallen;
};

TEST_F(Sadness, AFallenAllyGrievesTheActingMemberUntilARevival) {
  fallen.dead = 0;
  fight_check_sadness();
  EXPECT_EQ(fight_sadness_counter, 0) << "nobody fallen";
  EXPECT_FALSE(u.HasStatus(status_sadness));
  fallen.dead = 1;
  fight_check_sadness();
  EXPECT_EQ(fight_sadness_counter, 1);
  EXPECT_TRUE(u.HasStatus(status_sadness));
  EXPECT_EQ(talkmsg_count(), 1) << "the message that it grieves";
  fight_check_sadness();
  EXPECT_EQ(fight_sadness_counter, 2) << "already sad: the count goes on";
  fallen.dead = 0;
  fight_check_sadness();
  EXPECT_EQ(fight_sadness_counter, 0) << "nobody fallen: the count starts again";

  del_all_talkmsg();
  fight_fallen_count = 1;
  battle_over = 1;
  fight_end_sadness();
  EXPECT_FALSE(u.HasStatus(status_sadness));
  EXPECT_EQ(fight_fallen_count, 0);
  EXPECT_EQ(battle_over, 0);
  EXPECT_EQ(talkmsg_count(), 1) << "the message that its grief ends";
}


// The moods of a party character's turn: excitement after turns at full rage, madness after
// turns in fury or sadness. Excitement's row 0 fires on the first turn, not on the second;
// madness's row 2 fires on the first turn.
class Moods : public BattleTest {
 protected:
  Moods() : u(member(0, 10)) {
    game_dir = dir.str();
    close_maps_data();
    fixtures::MapsDat db;
    const fixtures::ChanceRow sure_then_never{{{{1, 10}, {5, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
    const fixtures::ChanceRow never{{{{255, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
    db.excite_rows = {sure_then_never};
    db.mood_rows = {never, never, sure_then_never};
    dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
    open_maps_data();
    u.status_accept = 100;
  }
  ~Moods() override {
    close_maps_data();
    del_all_talkmsg();
  }
  fixtures::TempFolder dir{true};
  FightMan& u;
};

TEST_F(Moods, FullRageExcitesOnTheTurnsItsRowAllows) {
  struct Case {
    int rage;
    std::uint32_t has;
    std::uint8_t waited;
    std::uint8_t waited_after;
    bool excited;
  } cases[] = {
      {100, 0, 0, 1, true},                   // first turn at full rage: row entry 1 fires
      {100, 0, 1, 2, false},                  // second turn: entry 2 never does
      {99, 0, 0, 0, false},                   // below full rage nothing is counted
      {100, status_madness, 0, 0, false},     // madness keeps excitement away
  };
  for (const Case& c : cases) {
    u.RemoveStatus(0, 0);
    if (c.has) fight_apply_mood(u, std::uint8_t(c.has >> 16), 5, "%s");
    u.role->rage = c.rage;
    role_rage_turns(*u.role) = c.waited;
    fight_ally_mood_rolls(u, 0);
    EXPECT_EQ(role_rage_turns(*u.role), c.waited_after) << c.rage << " " << int(c.waited);
    EXPECT_EQ(u.HasStatus(status_excitement) != 0, c.excited) << c.rage << " " << int(c.waited);
  }
}

TEST_F(Moods, FuryOrSadnessTurnsIntoMadnessAndTheCountStartsAgain) {
  role_madness_count(*u.role) = 3;
  fight_ally_mood_rolls(u, 0);
  EXPECT_EQ(role_madness_count(*u.role), 0) << "no fury, no sadness: the count is cleared";
  EXPECT_FALSE(u.HasStatus(status_madness));
  fight_apply_mood(u, std::uint8_t(status_fury >> 16), 5, "%s");
  fight_ally_mood_rolls(u, 0);
  EXPECT_TRUE(u.HasStatus(status_madness));
  EXPECT_EQ(role_madness_count(*u.role), 0) << "cleared when madness lands";
}

// Attack 100 and hit 80 under fury, a lowering of attack by 30 and weakness: whichever ends
// first, each ending gives back only what it made, and when all three are over the stats are
// where they began.
TEST_F(Status, AMoodAndTheChangesOverItEndInAnyOrder) {
  const ItemData fury = status(0, status_fury >> 16), lower = change(&ItemData::attack, -30);
  const ItemData weak = status(status_weakness);
  enum Ending { fury_ends, lowering_ends, weakness_ends };
  const auto end = [&](Ending e) {
    if (e == fury_ends) u.RemoveStatus(status_fury, 0);
    if (e == lowering_ends) u.RemoveStatus(0, 0x100000);
    if (e == weakness_ends) u.RemoveStatus(status_weakness, 0);
  };
  struct Case {
    bool fury_first;  // else the lowering lands before the fury
    Ending order[3];
  } cases[] = {
      {true, {fury_ends, lowering_ends, weakness_ends}},   {true, {fury_ends, weakness_ends, lowering_ends}},
      {true, {lowering_ends, fury_ends, weakness_ends}},   {true, {lowering_ends, weakness_ends, fury_ends}},
      {true, {weakness_ends, fury_ends, lowering_ends}},   {true, {weakness_ends, lowering_ends, fury_ends}},
      {false, {fury_ends, lowering_ends, weakness_ends}},  {false, {weakness_ends, lowering_ends, fury_ends}},
  };
  for (const Case& c : cases) {
    u.SetStatWord(8, 100);
    u.SetStatWord(10, 80);
    if (c.fury_first) u.ApplyStatus(&fury);
    u.ApplyBuffs(&lower);
    if (!c.fury_first) u.ApplyStatus(&fury);
    u.ApplyStatus(&weak);
    for (Ending e : c.order) end(e);
    const std::string at = "fury first " + std::to_string(c.fury_first) + ", endings " + std::to_string(c.order[0]) +
                           std::to_string(c.order[1]) + std::to_string(c.order[2]);
    EXPECT_TRUE(u.statuses.empty()) << at;
    EXPECT_EQ(u.StatWord(8), 100) << at;
    EXPECT_EQ(u.StatWord(10), 80) << at;
    EXPECT_EQ(u.StatWord(9), 109) << at;
    EXPECT_EQ(u.StatWord(11), 111) << at;
    EXPECT_EQ(u.speed, 40) << at;
  }
}

// The fury's end gives back its own 60 while the lowering and the weakness still stand; what
// they take below 0 is held back, so their ends bring attack home to 100.
TEST_F(Status, AMoodsEndLeavesTheChangesOverItStanding) {
  u.SetStatWord(8, 100);
  u.SetStatWord(10, 80);
  const ItemData fury = status(0, status_fury >> 16), lower = change(&ItemData::attack, -30);
  const ItemData weak = status(status_weakness);
  u.ApplyStatus(&fury);
  EXPECT_EQ(u.StatWord(8), 160);
  EXPECT_EQ(u.StatWord(10), 128);
  u.ApplyBuffs(&lower);
  u.ApplyStatus(&weak);
  EXPECT_EQ(u.StatWord(8), 130 - 104);
  u.RemoveStatus(status_fury, 0);
  EXPECT_EQ(u.StatWord(8), 0) << "100 - 30 - 104, not the wrapped 65512";
  EXPECT_EQ(u.StatWord(10), 0) << "80 - 102, not the wrapped 65514";
  u.RemoveStatus(0, 0);
  EXPECT_EQ(u.StatWord(8), 100);
  EXPECT_EQ(u.StatWord(10), 80);
}

TEST_F(Status, StatsStayInsideTheirWordsAndGiveBackWhatWasMade) {
  struct Case {
    int stat;
    std::uint8_t mood;  // 0: the change below
    int change;
    int scaled;
  } cases[] = {
      {40000, status_madness >> 16, 0, 65535},  // 200 % of 40000
      {40000, status_fury >> 16, 0, 64000},
      {20, 0, -40, 0},                          // a lowering stops at 0
      {65000, 0, 1000, 65535},                  // a raise stops at the top
  };
  for (const Case& c : cases) {
    u.RemoveStatus(0, 0);
    u.SetStatWord(8, std::uint16_t(c.stat));
    const ItemData a = c.mood ? status(0, c.mood) : change(&ItemData::attack, c.change);
    if (c.mood) u.ApplyStatus(&a);
    else u.ApplyBuffs(&a);
    EXPECT_EQ(u.StatWord(8), c.scaled) << c.stat << " " << c.change;
    u.RemoveStatus(0, 0);
    EXPECT_EQ(u.StatWord(8), c.stat) << "given back exactly";
  }
  // The gauge speed stops at 0 too: no gauge runs backward.
  u.speed = 20;
  const ItemData slower = change(&ItemData::speed, -40);
  u.ApplyBuffs(&slower);
  EXPECT_EQ(u.speed, 0);
  u.RemoveStatus(0, 0);
  EXPECT_EQ(u.speed, 20) << "given back exactly";
}

// Exactly 10000 either way is still an amount, not a share: only beyond it does a change count
// in percent.
TEST_F(Status, TenThousandEitherWayIsAnAmountNotAShare) {
  const struct {
    std::uint16_t ItemData::*field;
    int word, v, after;
  } cases[] = {
      {&ItemData::attack, 8, -10000, 0},               // 108 lowered by 10000 stops at 0
      {&ItemData::defence, 9, 10000, 109 + 10000},
      {&ItemData::magic_attack, 12, -10001, 112 - 1},  // a cut of 1 %
      {&ItemData::defence, 9, -10050, 109 - 54},       // a cut of half: 54.5, cut to 54
      {&ItemData::defence, 9, 10050, 109 + 54},        // a raise of half
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    const int before = u.StatWord(c.word);
    const ItemData a = change(c.field, c.v);
    u.ApplyBuffs(&a);
    EXPECT_EQ(u.StatWord(c.word), c.after);
    u.RemoveStatus(0, 0);
    EXPECT_EQ(u.StatWord(c.word), before) << "given back exactly";
  }
}

// A unit whose speed stat is 0 keeps it at 0 under the moods that quicken, and after them.
TEST_F(Status, ASpeedStatOfNoneStaysNoneThroughTheMoodsThatQuicken) {
  for (const std::uint32_t mood : {status_fury, status_madness}) {
    u.SetStatWord(11, 0);
    const ItemData a = status(0, std::uint8_t(mood >> 16));
    u.ApplyStatus(&a);
    EXPECT_EQ(u.StatWord(11), 0) << mood;
    u.RemoveStatus(mood, 0);
    EXPECT_EQ(u.StatWord(11), 0) << mood;
  }
}

// A mark lands on an enemy unless its action carries flag 0x80, which ends the call with 5; the
// action's other flags do not keep it off.
TEST_F(Status, OnlyFlag0x80KeepsAMarkFromLanding) {
  const struct {
    std::uint8_t flags;
    int answer;
    bool marked;
  } cases[] = {{0x80, 5, false}, {0x01, 0, true}, {0x00, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.flags));
    u.RemoveStatus(0, 0);
    ItemData mark{};
    mark.kind = 300;
    mark.yang = 0x0150;
    mark.turns = 3;
    mark.action_flags = c.flags;
    EXPECT_EQ(u.ApplyBuffs(&mark), c.answer);
    bool marked = false;
    for (const StatusEntry& e : u.statuses) marked |= e.key == key_yang_mark;
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(Status, APercentageCutTakesItsShareOfTheStat) {
  // -10000 - 20 is a cut of 20 % (attack 108 -> 87 after -21); +10000 + 50 a raise of 50 %.
  const ItemData cut = change(&ItemData::attack, -10020), raise = change(&ItemData::defence, 10050);
  u.ApplyBuffs(&cut);
  u.ApplyBuffs(&raise);
  EXPECT_EQ(u.StatWord(8), 108 - 21);
  EXPECT_EQ(u.StatWord(9), 109 + 54);
}

TEST_F(Status, OnlyTheExcitementsOwnEndingOpensANewRageCount) {
  FightMan& m = member(0, 1);
  m.status_accept = 100;
  const ItemData excite = status(0, status_excitement >> 16);
  for (bool clearing : {false, true}) {
    m.ApplyStatus(&excite);
    role_rage_bonus(*m.role) = 0;
    role_rage_turns(*m.role) = 3;
    if (clearing) m.RemoveStatus(0, 0);
    else m.RemoveStatus(status_excitement, 0);
    EXPECT_EQ(role_rage_bonus(*m.role), clearing ? 0 : 1) << clearing;
    EXPECT_EQ(role_rage_turns(*m.role), clearing ? 3 : 0) << clearing;
  }
}

// The HUD's panel plays each status icon's animation, a frame each time it is drawn.
TEST_F(Status, TheHudsStatusIconsAnimate) {
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{status_icon_act, kit::act_block({kit::act_script("PA 5; ED; PA 6; ED; PA 7; ED; OV")})}}));
  FightMan& m = member(0, 1, 50, 100);
  m.status_accept = 100;
  const ItemData poison = status(status_poison);
  ASSERT_EQ(m.ApplyStatus(&poison), 1);
  fight_ally_count = 1;
  fight_hud_reset();
  set_hud_visible(1);
  std::vector<int> pictures;
  for (int f = 0; f < 3; ++f) {
    fight_hud_draw(100, 374);
    pictures.push_back(m.statuses.front().icon.picture);
  }
  EXPECT_EQ(pictures, (std::vector<int>{5, 6, 7}));
  m.RemoveStatus(0, 0);
}


// A second change of a stat the same way takes the first's place: the stat moves once and one
// entry stands, for a raise and a lowering alike; when its turns run out the stat is back.
TEST_F(Status, ASecondChangeOfAStatTheSameWayTakesTheFirstsPlace) {
  const struct {
    std::uint16_t ItemData::*field;
    int word, v;
  } cases[] = {{&ItemData::attack, 8, 30}, {&ItemData::defence, 9, -20}, {&ItemData::magic_attack, 12, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    u.RemoveStatus(0, 0);
    u.FreeHitNumbers();
    const int before = u.StatWord(c.word);
    const ItemData a = change(c.field, c.v, 1);
    u.ApplyBuffs(&a);
    const int once = u.StatWord(c.word);
    ASSERT_NE(once, before);
    u.ApplyBuffs(&a);
    EXPECT_EQ(u.StatWord(c.word), once);
    EXPECT_EQ(u.statuses.size(), 1u);
    u.speed = 1000;
    u.TickStatuses();
    EXPECT_EQ(u.StatWord(c.word), before);
    EXPECT_TRUE(u.statuses.empty());
  }
}

// A revived member starts afresh: no longer guarding (a guard would halve the next blow), its
// gauge, rage and rage bonus emptied, its conditions but the revival's mark gone, its body's
// pose state cleared and its low-HP poses ready to start again.
TEST_F(Status, ARevivedMemberStartsAfreshWithoutItsGuardGaugeRageOrConditions) {
  FightMan& m = member(0, 5, 0, 100);
  m.dead = 1;
  m.role->flags = 1;
  m.defending = 1;
  m.atb = 600;
  m.role->rage = 80;
  role_rage_bonus(*m.role) = 3;
  m.cond = cond_dodge;
  m.status_damage = 40;
  m.body.state = 0x10;
  m.pinch_phase = 0;
  fight_ally_count = 1;
  fight_fallen_count = 1;
  ItemData cure = status(status_death);
  cure.action_flags = 0x40;
  EXPECT_EQ(m.ApplyStatus(&cure), 2);
  EXPECT_EQ(m.IsDead(), 0);
  EXPECT_EQ(m.IsDefending(), 0);
  EXPECT_EQ(m.atb, 0);
  EXPECT_EQ(m.role->rage, 0);
  EXPECT_EQ(role_rage_bonus(*m.role), 0);
  EXPECT_EQ(m.cond, std::uint32_t(cond_revived));
  EXPECT_EQ(m.status_damage, 0);
  EXPECT_EQ(m.body.state, 0);
  EXPECT_EQ(m.pinch_phase, 1);
}
// A change's amount past 10000 (or below -10000) is a percentage of the stat, from 10001 (one
// percent) on; the arts and techniques (kinds 300 to 305) and the items (201) carry changes,
// other kinds none.
TEST_F(Status, ChangesArePercentagesFromTenThousandAndOneAndCarriedByArtsAndItems) {
  const struct {
    std::uint16_t kind;
    int v, attack;
  } cases[] = {{300, 10001, 202}, {300, -10001, 198}, {300, 30, 230}, {305, 30, 230},
               {201, 30, 230},    {306, 30, 200},     {299, 30, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.v);
    u.RemoveStatus(0, 0);
    u.SetStatWord(8, 200);
    ItemData a = change(&ItemData::attack, c.v);
    a.kind = c.kind;
    u.ApplyBuffs(&a);
    EXPECT_EQ(u.StatWord(8), c.attack);
  }
  u.RemoveStatus(0, 0);
}

// The grief is told for two seconds as it takes hold and again as the battle's end lifts it.
TEST_F(Sadness, TheGriefIsToldForTwoSecondsAsItBeginsAndEnds) {
  fallen.dead = 1;
  fight_check_sadness();
  ASSERT_TRUE(u.HasStatus(status_sadness));
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->duration, 2000u) << "it grieves";
  del_all_talkmsg();
  fight_end_sadness();
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->duration, 2000u) << "the grief is lifted";
}

// A stat change that runs out takes only itself back: a status beside it, even poison (the first
// status), lasts its own turns.
TEST_F(Status, AStatChangeThatRunsOutLeavesTheStatusesBesideIt) {
  for (const std::uint8_t low : {status_poison, status_paralysis}) {
    SCOPED_TRACE(int(low));
    u.RemoveStatus(0, 0);
    const ItemData up = change(&ItemData::defence, 30, 0);
    u.ApplyBuffs(&up);
    const ItemData held = status(low, 0, 9);
    ASSERT_EQ(u.ApplyStatus(&held), 1);
    u.speed = 500;
    for (int f = 0; f < 2; ++f) u.TickStatuses();
    ASSERT_EQ(u.StatWord(9), 109) << "the raise ended";
    EXPECT_TRUE(u.HasStatus(low));
  }
  u.RemoveStatus(0, 0);
}

// A percentage change takes off only the change of its stat it replaces (the same way) or cancels
// (the other way): a status beside them, even poison (the first status), stays with its turns.
TEST_F(Status, APercentageChangeTakesOffOnlyTheChangeItReplacesOrCancels) {
  const struct {
    int first, second;
  } cases[] = {{30, 10050}, {30, -10050}, {-20, -10050}, {-20, 10050}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    u.RemoveStatus(0, 0);
    const ItemData held = status(status_poison, 0, 9);
    ASSERT_EQ(u.ApplyStatus(&held), 1);
    const ItemData first = change(&ItemData::attack, c.first), second = change(&ItemData::attack, c.second);
    u.ApplyBuffs(&first);
    u.ApplyBuffs(&second);
    EXPECT_EQ(count(status_poison), 1);
    EXPECT_EQ(u.statuses.front().turns_left, 9);
  }
  u.RemoveStatus(0, 0);
}

// Each stat a change raises or lowers, by as little as one, shows its own icon rising over the
// unit and keeps it on its entry, which the HUD draws; a raise and a lowering of one stat show
// two icons apart. Hit and magic hit have none. The icons of one action rise 20 frames apart.
TEST_F(Status, EachStatChangeShowsItsOwnIconForARaiseOrALoweringOfOne) {
  const struct {
    std::uint16_t ItemData::*field;
    int up_icon, down_icon;  // -1: none
    std::uint32_t up_key, down_key;
  } rows[] = {{&ItemData::attack, 0, 1, 0x10000000, 0x100000},        {&ItemData::defence, 2, 3, 0x20000000, 0x200000},
              {&ItemData::hit, -1, -1, 0x40000000, 0x400000},         {&ItemData::speed, 4, 5, 0x80000000, 0x800000},
              {&ItemData::magic_attack, 6, 7, 0x1000000, 0x10000},    {&ItemData::magic_defence, 8, 9, 0x2000000, 0x20000},
              {&ItemData::magic_hit, -1, -1, 0x4000000, 0x40000}};
  for (std::size_t r = 0; r < std::size(rows); ++r)
    for (const int v : {1, -1, 30}) {
      SCOPED_TRACE(testing::Message() << "stat " << r << " by " << v);
      u.RemoveStatus(0, 0);
      u.FreeHitNumbers();
      const ItemData a = change(rows[r].field, v);
      u.ApplyBuffs(&a);
      const int icon = v > 0 ? rows[r].up_icon : rows[r].down_icon;
      ASSERT_EQ(u.statuses.size(), 1u);
      const StatusEntry& e = u.statuses.front();
      EXPECT_EQ(e.key, v > 0 ? rows[r].up_key : rows[r].down_key);
      EXPECT_EQ(e.icon.act, icon < 0 ? 0 : stat_icon_act);
      EXPECT_EQ(e.icon.qq, icon < 0 ? 0 : icon);
      if (icon < 0) {
        EXPECT_TRUE(u.hit_numbers.empty()) << "no icon rises";
        continue;
      }
      ASSERT_EQ(u.hit_numbers.size(), 1u);
      const HitNumber& n = u.hit_numbers.front();
      EXPECT_EQ(n.mode, 2);
      EXPECT_EQ(n.digit_act, stat_icon_act);
      EXPECT_EQ(n.pose, icon);
      EXPECT_EQ(n.delay, 0);
    }
  u.RemoveStatus(0, 0);
  u.FreeHitNumbers();
  ItemData several = change(&ItemData::attack, 5);
  several.hit = 5, several.speed = std::uint16_t(-5), several.magic_defence = 5;
  u.ApplyBuffs(&several);
  std::vector<std::pair<int, int>> risen;  // pose, delay, in the order the action gave them
  for (auto it = u.hit_numbers.rbegin(); it != u.hit_numbers.rend(); ++it) risen.emplace_back(it->pose, it->delay);
  EXPECT_EQ(risen, (std::vector<std::pair<int, int>>{{0, 0}, {5, 20}, {8, 40}}));
  u.RemoveStatus(0, 0);
  u.FreeHitNumbers();
}

// Each mood shows its own icon and scales its own stat words (attack 8, defence 9, hit 10, speed
// 11, magic attack 12, magic defence 13, magic hit 14; each 100 + its number here), the others
// left as they are; its end gives every one back.
TEST_F(Status, EachMoodScalesItsOwnStatsShowsItsIconAndGivesThemBack) {
  const std::vector<int> base = {108, 109, 110, 111, 112, 113, 114};
  const struct {
    const char* name;
    std::uint32_t mood;
    std::uint16_t icon;
    std::vector<int> words;
  } cases[] = {
      {"excitement", status_excitement, 4, {108, 109, 22, 111, 112, 113, 114}},     // hit 20 %
      {"fury", status_fury, 5, {172, 21, 176, 177, 112, 113, 114}},                 // 160, 20, 160, 160 %
      {"sadness", status_sadness, 6, {108, 109, 55, 111, 56, 56, 114}},             // hit and magic 50 %
      {"madness", status_madness, 7, {216, 218, 88, 222, 112, 113, 114}},           // 200, 200, 80, 200 %
  };
  const auto words = [&] {
    std::vector<int> w;
    for (int k = 8; k <= 14; ++k) w.push_back(u.StatWord(k));
    return w;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(words(), base);
    const ItemData a = status(0, std::uint8_t(c.mood >> 16));
    u.ApplyStatus(&a);
    EXPECT_EQ(words(), c.words);
    ASSERT_EQ(u.statuses.size(), 1u);
    EXPECT_EQ(u.statuses.front().icon.qq, c.icon);
    u.RemoveStatus(c.mood, 0);
    EXPECT_EQ(words(), base);
  }
}
}  // namespace
}  // namespace fight_status_test
