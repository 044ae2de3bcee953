// Battle units: the monster values a battle derives, party members at set-up, the reset, the
// effect slots and the treasure level rule.
#include <cmath>
#include <cstring>
#include <vector>

#include "battle/fame/fame.h"
#include "core/paths.h"
#include "data/battle_fields.h"
#include "data/maps_db.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/temp_folder.h"

namespace fight_man_setup_test {
namespace {
using namespace battle_test;

class FightManSetup : public BattleTest {};

float multiplier(int level) {
  float m = 1.0f;
  for (int k = 6; k < 100 && k <= level; k += 5) m *= k <= 60 ? 1.2f : 1.1f;
  return m;
}

TEST_F(FightManSetup, TheLevelMultiplierGrowsEveryFiveLevels) {
  struct Case {
    int level;
    int times_12, times_11;
  } cases[] = {{1, 0, 0}, {5, 0, 0}, {6, 1, 0}, {60, 11, 0}, {61, 11, 1}, {99, 11, 8}};
  for (const Case& c : cases) {
    ItemData rec{};
    rec.level = std::uint16_t(c.level);
    derive_monster_values(&rec);
    float want = 1.0f;
    for (int i = 0; i < c.times_12; ++i) want *= 1.2f;
    for (int i = 0; i < c.times_11; ++i) want *= 1.1f;
    EXPECT_FLOAT_EQ(rec.level_mult, want) << c.level;
    EXPECT_FLOAT_EQ(rec.level_mult, multiplier(c.level)) << c.level;
  }
}

TEST_F(FightManSetup, ALevelOneMonsterOfGrowthTenHasTheseValues) {
  // s = trunc((10 x 15 + 15) / 10) = 16 for every base stat; p = 1.02^2.
  struct Case {
    std::uint16_t kind;
    int hp, strength;
  } cases[] = {{110, 99, 458}, {111, 99, 468}, {112, 99, 718}, {113, 99, 618}, {114, 99, 528},
               {115, 99, 698}, {116, 99, 708}, {117, 99, 778}, {118, 99, 618}, {200, 99, 138},
               {130, 495, 138}};  // five times the derived 99
  for (const Case& c : cases) {
    ItemData rec{};
    rec.level = 1;
    rec.kind = c.kind;
    for (float& g : rec.growth) g = 10.0f;
    derive_monster_values(&rec);
    EXPECT_EQ(rec.stats[0], 16) << c.kind;
    EXPECT_EQ(rec.max_hp, c.hp) << c.kind;
    EXPECT_EQ(rec.hp, c.hp) << c.kind;
    EXPECT_EQ(rec.max_sp, 144) << c.kind;
    EXPECT_EQ(rec.max_mp, 144) << c.kind;
    EXPECT_EQ(rec.stats[8], 38) << c.kind;
    EXPECT_EQ(rec.stats[9], 9) << c.kind;
    EXPECT_EQ(rec.stats[10], 16) << c.kind;
    EXPECT_EQ(rec.stats[12], 21) << c.kind;
    EXPECT_EQ(rec.stats[13], 6) << c.kind;
    EXPECT_EQ(rec.stats[14], 16) << c.kind;
    EXPECT_EQ(rec.stats[15], c.strength) << c.kind;
  }
}

TEST_F(FightManSetup, StatElevenAndTheLevelStayAsTheRecordHasThem) {
  ItemData rec{};
  rec.level = 40;
  rec.stats[11] = 77;
  for (float& g : rec.growth) g = 3.0f;
  derive_monster_values(&rec);
  EXPECT_EQ(rec.stats[11], 77);
  EXPECT_EQ(rec.level, 40);
}

TEST_F(FightManSetup, AMemberAtAThirdOfItsHpStartsLow) {
  struct Case {
    int hp, max;
    bool low;
  } cases[] = {{30, 90, true}, {31, 90, false}, {0, 0, true}, {1, 2, false}};
  for (const Case& c : cases) {
    RoleData r{};
    r.hp = c.hp, r.max_hp = c.max;
    FightMan& u = gmFightMan[0];
    u.Reset();
    u.SetupMember(1, &r);
    EXPECT_EQ(u.TestCondition(cond_low_hp) != 0, c.low) << c.hp << "/" << c.max;
    EXPECT_EQ(u.pinch_phase, c.low ? 1 : 0);
    EXPECT_EQ(u.hp_bar, 84);
    EXPECT_GE(u.atb, 50);
    EXPECT_LT(u.atb, 200);
  }
}

// A member's gauge starts at 50 and a draw of 150 more: from 50 to 199.
TEST_F(FightManSetup, AMembersGaugeStartsFromFiftyToAHundredAndNinetyNine) {
  for (unsigned draw : {0u, 149u}) {
    RoleData r{};
    r.hp = r.max_hp = 90;
    FightMan& u = gmFightMan[0];
    u.Reset();
    next_draw(150, draw);
    u.SetupMember(1, &r);
    EXPECT_EQ(u.atb, 50 + int(draw)) << draw;
  }
}

TEST_F(FightManSetup, AMemberWhoEntersKnockedOutLiesFromTheFirstFrame) {
  RoleData r{};
  r.hp = 0, r.max_hp = 50, r.flags = 1;
  r.stats[stat_speed] = 12;
  gmFightMan[0].SetupMember(2, &r);
  EXPECT_EQ(gmFightMan[0].IsDead(), 1);
  EXPECT_EQ(gmFightMan[0].body.qq, 31);
  EXPECT_EQ(gmFightMan[0].speed, 12);
  EXPECT_EQ(gmFightMan[0].GetRole(), &r);
}

TEST_F(FightManSetup, AResetFreesAGuestsRecordAndKeepsTheUnitsObject) {
  FightMan& pet = gmFightMan[3];
  pet.monster.max_hp = 80;
  pet.monster.level = 9;
  pet.act = 3;
  pet.SetupPet();
  pet.SetGuest(1);
  ASSERT_NE(pet.GetRole(), nullptr);
  EXPECT_EQ(pet.GetRole()->hp, 80);
  EXPECT_EQ(pet.GetRole()->stats[stat_level], 9);
  pet.Reset();
  EXPECT_EQ(pet.GetRole(), nullptr);
  EXPECT_EQ(pet.IsGuest(), 0);
  EXPECT_EQ(pet.IsPet(), 0);
  EXPECT_EQ(pet.act, 3);

  RoleData r{};
  r.max_hp = r.hp = 10;
  r.stats[stat_attack] = 50;
  FightMan& member = gmFightMan[0];
  member.SetupMember(1, &r);
  member.SetSide(side_party);
  StatusEntry raised{};
  raised.key = 0x10;
  raised.yy.amounts[0] = 20;  // attack
  member.ApplyStatChange(raised);
  ASSERT_EQ(r.stats[stat_attack], 70);
  member.cond = 0xFF;
  member.SetTarget(4);
  member.Reset();
  EXPECT_EQ(r.stats[stat_attack], 50) << "the change goes back to the character's record";
  EXPECT_EQ(member.GetRole(), &r) << "a party character's record is only pointed to";
  EXPECT_EQ(member.act, 1);
  EXPECT_EQ(member.GetCondition(), 0u);
  EXPECT_EQ(member.GetTarget(), -1);
  EXPECT_EQ(member.IsTurnDone(), 1);
  EXPECT_EQ(member.alpha, 255);
}

TEST_F(FightManSetup, TheSoloHerosRecordIsOwnedAndFreedOnce) {
  ItemData rec{};
  rec.object_id = 44;
  rec.max_hp = 300;
  rec.max_mp = 20;
  FightMan& hero = gmFightMan[0];
  hero.SetupFromRecord(rec);
  hero.SetSoloHero(1);
  ASSERT_NE(hero.GetRole(), nullptr);
  EXPECT_EQ(hero.GetRole()->hp, 300);
  EXPECT_EQ(hero.GetRole()->mp, 20);
  EXPECT_EQ(hero.act, 44);
  hero.Reset();
  EXPECT_EQ(hero.GetRole(), nullptr) << "not a guest, yet its record is its own";
  hero.Reset();
}

// A unit built from a monster record (a called monster, the solo hero) keeps the record's name
// in its own record: the HUD and the messages show it.
TEST_F(FightManSetup, AUnitBuiltFromARecordKeepsItsName) {
  ItemData rec{};
  rec.object_id = 44;
  std::strcpy(rec.NAME, "\xAA\xAF");
  FightMan& u = gmFightMan[0];
  u.SetupFromRecord(rec);
  ASSERT_NE(u.GetRole(), nullptr);
  EXPECT_STREQ(u.GetRole()->name, "\xAA\xAF");
  EXPECT_STREQ(u.GetName(), "\xAA\xAF");
  u.Reset();
}

// A unit called from a record shows its kind's portrait: the kind's number past 110, the tough
// kind its own.
TEST_F(FightManSetup, AUnitBuiltFromARecordShowsItsKindsPortrait) {
  for (const auto& [kind, portrait] : {std::pair{112, 2}, std::pair{115, 5}, std::pair{130, 9}}) {
    ItemData rec{};
    rec.object_id = 44;
    rec.kind = std::uint16_t(kind);
    FightMan& u = gmFightMan[0];
    u.SetupFromRecord(rec);
    EXPECT_EQ(u.portrait, portrait) << kind;
    u.Reset();
  }
}

// A monster shows its kind's portrait: the kind's number past 110, the tough kind its own.
TEST_F(FightManSetup, AMonsterShowsItsKindsPortrait) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("imp").kind(113).level(2), ObjectRecord().name("rock").kind(130).level(2)}));
  FightMan& m = enemy(0, 1);
  m.SetupMonster(1);
  EXPECT_EQ(m.portrait, 3);
  m.SetupMonster(2);
  EXPECT_EQ(m.portrait, 9);
  install_item_data({});
}

// A script naming slot 15 touches nothing: not the weapon's glow, which is held beside the slots.
TEST_F(FightManSetup, EffectSlotsRunFromZeroToFourteen) {
  FightMan& u = gmFightMan[0];
  u.weapon_fx[0] = 9, u.weapon_fx_count = 1;
  EXPECT_EQ(u.SetEffectSlot(-1, 15), 0);
  EXPECT_EQ(u.SetEffectSlot(7, 14), 1);
  EXPECT_EQ(u.fx_slot[14], 7);
  u.ClearEffectSlot(15);
  EXPECT_EQ(u.weapon_fx[0], 9) << "the weapon's effect goes on";
  EXPECT_EQ(u.fx_slot[14], 7);
  u.ClearEffectSlot(14);
  EXPECT_EQ(u.fx_slot[14], -1);
  u.weapon_fx[0] = -1, u.weapon_fx_count = 0;
}

TEST_F(FightManSetup, TheTreasureLevelDecidesWhichMonsterLevelsAreAllowed) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().kind(205)}));
  FightMan& u = member(0, 20);
  struct Case {
    int fame_level;  // 0: no record
    int monster_level;
    int allowed;
  } cases[] = {{0, 14, 1}, {0, 15, 0}, {2, 15, 1}, {2, 20, 1}, {2, 21, 0}, {2, 14, 0},
               {3, 25, 1}, {3, 26, 0}, {5, 35, 1}, {5, 36, 0}, {5, 1, 1}};
  for (const Case& c : cases) {
    free_fame();
    if (c.fame_level) {
      ASSERT_EQ(fame_add(1, 0, 0, fame_type_treasure), 1);
      fame_find(1, fame_type_treasure)->level = std::uint16_t(c.fame_level);
    }
    EXPECT_EQ(u.TreasureLevelAllows(std::uint16_t(c.monster_level), 1), c.allowed)
        << c.fame_level << " " << c.monster_level;
  }
  free_fame();
  install_item_data({});
}

TEST_F(FightManSetup, TurningTowardAPointSetsTheYawGoalAndAZeroDirectionKeepsIt) {
  FightMan& u = gmFightMan[0];
  u.pos = {0, 0, 0, 0};
  u.rot_y = 33;
  u.TurnToward(0.5f, 0, -0.5f);
  EXPECT_EQ(u.rot_y, 33) << "a zero direction has no angle";
  u.TurnToward(0, 0, -100);
  EXPECT_NEAR(u.rot_y, 0, 0.01);
  u.TurnToward(100, 0, 0);
  EXPECT_NEAR(u.rot_y, 90, 0.01);
  u.TurnToward(-100, 0, 0);
  EXPECT_NEAR(u.rot_y, 270, 0.01);
}

TEST_F(FightManSetup, ToughMonstersHaveFiveTimesTheDerivedHpAndPointsStayInTheirWords) {
  struct Case {
    int level;
    float growth;
    std::uint16_t kind;
    int hp, mp;
  } cases[] = {
      {1, 10, 130, 495, 144},      // 5 x 99
      {61, 11, 130, 23140, -1},    // 5 x 4628, not trunc(4628.8 x 5) = 23144
      {99, 255, 110, -1, 32767},   // 56130 points held at the top of the word
  };
  for (const Case& c : cases) {
    ItemData rec{};
    rec.level = std::uint16_t(c.level);
    rec.kind = c.kind;
    for (float& g : rec.growth) g = c.growth;
    derive_monster_values(&rec);
    if (c.hp >= 0) {
      EXPECT_EQ(rec.max_hp, c.hp) << c.level;
    }
    if (c.mp >= 0) {
      EXPECT_EQ(rec.max_mp, c.mp) << c.level;
      EXPECT_EQ(rec.max_sp, c.mp) << c.level;
    }
  }
}

// A monster whose idle pose has no animation data still joins whole: only its idle ticks stop,
// and it takes its combat values and its idle wait.
// An object of treasure code 70 worn in any of the six equipment slots cuts an enemy's blow on
// the member to a third; the record's slots past the sixth are not worn and guard nothing.
TEST_F(FightManSetup, AWornThirdGuardCutsAnEnemysBlowToAThird) {
  using namespace fixtures;
  constexpr std::uint16_t guard = 2;
  install_item_data(objdata_gll({ObjectRecord().name("hero"), ObjectRecord().name("guard").tag(tag_treasure_code, {op16(70)})}));
  const auto blow = [](int slot) {
    RoleData r{};
    r.hp = r.max_hp = 500;
    r.stats[stat_level] = 1;
    if (slot >= 0) r.equip[slot] = guard;
    FightMan& m = gmFightMan[0];
    m.SetSide(side_party);
    m.SetupMember(1, &r);
    FightMan& foe = enemy(0, 1);
    foe.SetStatWord(8, 95);
    foe.state = 1;
    foe.sure_hit = 1;
    std::int32_t hp = 0;
    std::int16_t mp = 0, sp = 0;
    EXPECT_EQ(foe.CalcDamage(&m, &hp, &mp, &sp), 1);
    m.Reset();
    m.role = nullptr;  // the record was this call's
    return hp;
  };
  const int plain = blow(-1);
  ASSERT_GT(plain, 30);
  const struct {
    int slot;
    bool guarded;
  } cases[] = {{0, true}, {3, true}, {5, true}, {6, false}, {7, false}};
  for (const auto& c : cases) EXPECT_EQ(blow(c.slot), c.guarded ? plain / 3 : plain) << "slot " << c.slot;
  install_item_data({});
}

// A worn hit treasure (code 61) raises the member's hit by twice the treasure's level for the
// battle.
TEST_F(FightManSetup, AWornHitTreasureRaisesHitByTwiceItsLevel) {
  using namespace fixtures;
  constexpr std::uint16_t ring = 2;
  install_item_data(objdata_gll({ObjectRecord().name("hero"), ObjectRecord().name("ring").tag(tag_treasure_code, {op16(61)})}));
  ASSERT_EQ(fame_add(ring, 0, 0, fame_type_treasure), 1);
  fame_find(ring, fame_type_treasure)->level = 3;
  const struct {
    int slot, hit;
  } cases[] = {{4, 46}, {5, 46}, {-1, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    RoleData r{};
    r.hp = r.max_hp = 100;
    r.stats[stat_level] = 1;
    r.stats[10] = 40;
    if (c.slot >= 0) r.equip[c.slot] = ring;
    FightMan& m = gmFightMan[0];
    m.SetSide(side_party);
    m.SetupMember(1, &r);
    EXPECT_EQ(r.stats[10], c.hit);
    EXPECT_EQ(m.StatWord(10), c.hit) << "the hit the rule reads";
    m.Reset();
    m.role = nullptr;  // the record was this case's
  }
  free_fame();
  install_item_data({});
}

// A member's chance to take a status is its object's plus its record's bonus: with a bonus of
// 30 alone, a roll of 20 lands a poison and a roll of 50 does not.
TEST_F(FightManSetup, AMembersStatusChanceTakesItsRecordsBonus) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("hero")}));
  const struct {
    unsigned roll;
    int landed;
  } cases[] = {{20, 1}, {50, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roll);
    RoleData r{};
    r.hp = r.max_hp = 100;
    r.stats[stat_level] = 1;
    role_accept_bonus(r) = 30;
    FightMan& m = gmFightMan[0];
    m.SetSide(side_party);
    m.SetupMember(1, &r);
    ItemData poison{};
    poison.status_low = status_poison;
    poison.turns = 3;
    next_draw(100, c.roll);
    EXPECT_EQ(m.ApplyStatus(&poison), c.landed);
    EXPECT_EQ(m.HasStatus(status_poison) != 0, c.landed == 1);
    m.Reset();
    m.role = nullptr;  // the record was this case's
  }
  install_item_data({});
}

TEST_F(FightManSetup, AMonsterWithoutItsIdlePoseStillTakesItsCombatValues) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("boar").kind(110).level(5)}));
  FightMan& m = enemy(0, 1);
  // What the slot's last unit left: none of it may stand for the new monster.
  m.idle_wait = 0;
  m.hp_bar = m.hp_bar_max = 0;
  m.portrait = 7;
  next_draw(30, 10);  // ten idle ticks, the first of which finds no data
  m.SetupMonster(1);
  EXPECT_EQ(m.monster.level, 5);
  EXPECT_GT(m.monster.max_hp, 0);
  EXPECT_EQ(m.monster.hp, m.monster.max_hp);
  EXPECT_GE(m.idle_wait, 1);
  EXPECT_EQ(m.hp_bar_max, 84);
  EXPECT_EQ(m.hp_bar, 84) << "its HP bar stands full";
  EXPECT_EQ(m.portrait, 0) << "the turn strip shows the icon of its kind";
  install_item_data({});
}

TEST_F(FightManSetup, MonstersAndCalledUnitsTakeTheirPartTexturesFromTheMapDatabase) {
  fixtures::TempFolder dir(true);
  game_dir = dir.str();
  fixtures::MapsDat db;
  // Parts 4, 5, 6 get ACTs 40, 50, 60 with QQs 1, 2, 3 (stored column by column).
  db.act_rows = {{77, {4, 40, 1, 5, 50, 2, 6, 60, 3}}};
  const auto bytes = fixtures::maps_dat(db);
  dir.write("maps.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  open_maps_data();
  FightMan& m = enemy(0, 1);
  m.SetupMonster(77);
  ItemData rec{};
  rec.object_id = 77;
  FightMan& called = gmFightMan[2];
  called.SetupFromRecord(rec);
  for (FightMan* u : {&m, &called}) {
    EXPECT_EQ(u->tex_override_on, 1);
    EXPECT_EQ(u->tex_override_part[0], 4);
    EXPECT_EQ(u->tex_override_act[1], 50);
    EXPECT_EQ(u->tex_override_qq[2], 3);
  }
  m.SetupMonster(78);
  EXPECT_EQ(m.tex_override_on, 0) << "an ACT without a row has none";
  called.Reset();
  close_maps_data();
}

TEST_F(FightManSetup, AMemberWithoutTreasuresGrantsNoTreasureCommand) {
  RoleData r{};
  r.hp = r.max_hp = 10;
  FightMan& u = gmFightMan[0];
  u.treasure_command[0] = 17, u.treasure_command[1] = 25;  // the slot's last wearer's
  u.Reset();
  u.SetupMember(1, &r);
  EXPECT_EQ(u.treasure_command[0], 0);
  EXPECT_EQ(u.treasure_command[1], 0);
}

TEST_F(FightManSetup, AResetForgetsTheTreasureLevelOfTheSlotsLastUnit) {
  FightMan& u = member(0, 10);
  u.treasure_level = 7;
  u.Reset();
  u.treasure_command[0] = 17;
  u.treasure[0] = 1;  // a treasure without a fame record
  EXPECT_EQ(u.TreasureLevel(17), 1) << "the level of a treasure without a record";
}

// The slot's last unit was struck down (hit state 1); the next one, fallen without a hit, is
// gone at once rather than fading as the last one's hit asked.
TEST_F(FightManSetup, ASlotsNextUnitFallsWithoutTheLastUnitsHit) {
  FightMan& last = enemy(0, 1);
  last.hit_state = 1;
  last.Reset();
  FightMan& u = enemy(0, 1);
  u.dying = 1;
  EXPECT_EQ(u.RunDeath(), 1) << "over on its first frame";
  EXPECT_EQ(u.dying, 0);
  EXPECT_EQ(u.death_alpha, 255);
}

// A party character or the pet whose body has no animation data falls at once: there is no
// falling pose to wait for, and a battle that waits on it would never end.
TEST_F(FightManSetup, AMemberOrPetWithoutAnimationDataFallsAtOnce) {
  for (const bool pet : {false, true}) {
    SCOPED_TRACE(pet ? "the pet" : "a member");
    FightMan& u = member(0, 1);
    u.pet = pet;
    u.dying = 1;
    EXPECT_EQ(u.RunDeath(), 1) << "fallen on its first frame";
    EXPECT_EQ(u.dying, 0);
    EXPECT_EQ(u.dead, 1);
  }
}

// The slot's last unit was made untargetable by its battle's script; the next unit in the slot
// takes hits.
TEST_F(FightManSetup, ASlotsNextUnitCarriesNoScriptMarkOfTheLastUnit) {
  FightMan& last = enemy(0, 1);
  last.SetScriptFlags(script_untargetable);
  last.Reset();
  FightMan& u = enemy(0, 1);
  FightMan& a = member(0, 1);
  a.state = 1;
  a.sure_hit = 1;
  std::int32_t hp = 0;
  std::int16_t mp = 0, sp = 0;
  EXPECT_EQ(a.CalcDamage(&u, &hp, &mp, &sp), 1) << "a hit, not the untargetable answer";
}

// Each derived value reads its own base stats: with growths of 10, 20, 50, 100, 170, 260, 370
// and 500 a level-1 monster of kind 110 has the bases 16, 31, 76, 151, 256, 391, 556 and 751,
// and from them HP (80 + 75 + 278) x 1.02^2, SP (155 + 128 + 278) / 4 x 6, MP (3755 + 116 + 278)
// / 4 x 6 and the combat words.
TEST_F(FightManSetup, EachDerivedValueReadsItsOwnBaseStats) {
  ItemData rec{};
  rec.level = 1;
  rec.kind = 110;
  const float growths[8] = {10, 20, 50, 100, 170, 260, 370, 500};
  for (int i = 0; i < 8; ++i) rec.growth[i] = growths[i];
  derive_monster_values(&rec);
  EXPECT_EQ(std::vector<int>(rec.stats, rec.stats + 8), (std::vector<int>{16, 31, 76, 151, 256, 391, 556, 751}));
  EXPECT_EQ(rec.max_hp, 450);
  EXPECT_EQ(rec.max_sp, 840);
  EXPECT_EQ(rec.max_mp, 6222);
  const struct {
    int word, value;
  } words[] = {{8, 224}, {9, 43}, {10, 278}, {12, 293}, {13, 182}, {14, 259}, {15, 2558}};
  for (const auto& w : words) EXPECT_EQ(rec.stats[w.word], w.value) << "word " << w.word;
}


// A slot reset for the next battle keeps no delay of the last unit: the new unit's gauge fills
// from its first frame.
TEST_F(FightManSetup, AResetSlotCarriesNoDelayIntoTheNextBattle) {
  FightMan& u = gmFightMan[0];
  u.atb_delay = 500;
  u.Reset();
  RoleData r{};
  r.hp = r.max_hp = 90;
  r.stats[stat_speed] = 10;
  u.SetupMember(1, &r);
  const int start = u.atb;
  u.TickAtb();
  EXPECT_EQ(u.atb, start + 10);
  u.Reset();
}

// A unit on the party's side built from a monster record (a called unit, the pet) fights from a
// record of its own, which carries every value of the monster's: level, the eight base stats and
// their growth, the combat words the battle reads through the unit (attack, defence, hit, magic
// attack, magic defence and magic hit) and HP, SP and MP, full.
TEST_F(FightManSetup, APartyUnitBuiltFromAMonsterFightsWithAllItsValues) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("cat").kind(113).level(9)}));
  ItemData called{};
  called.object_id = 44;
  called.level = 12;
  for (int i = 0; i < 16; ++i) called.stats[i] = std::uint16_t(100 + 7 * i);
  for (int i = 0; i < 8; ++i) called.growth[i] = 1.5f + float(i);
  called.max_hp = called.hp = 900;
  called.max_sp = called.sp = 80;
  called.max_mp = called.mp = 60;
  const struct {
    const char* name;
    void (*set_up)(FightMan& u, const ItemData& rec);
  } ways[] = {
      {"a called unit", [](FightMan& u, const ItemData& rec) { u.SetupFromRecord(rec); }},
      {"the pet",
       [](FightMan& u, const ItemData&) {
         u.SetupMonster(1);
         u.SetupPet();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    FightMan& u = gmFightMan[2];
    u.SetSide(side_party);
    u.SetGuest(1);
    way.set_up(u, called);
    const ItemData& m = u.monster;
    ASSERT_NE(u.GetRole(), nullptr);
    const RoleData& r = *u.GetRole();
    EXPECT_EQ(u.Level(), m.level);
    for (const int i : {0, 1, 2, 3, 4, 5, 6, 7, int(stat_attack), int(stat_defence), int(stat_hit),
                        int(stat_magic_attack), int(stat_magic_defence), int(stat_magic_hit)})
      EXPECT_EQ(u.StatWord(i), m.stats[i]) << "stat " << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.growth[i], m.growth[i]) << "growth " << i;
    int hp = 0, max = 0;
    u.GetHp(&hp, &max);
    EXPECT_EQ(std::vector<int>({hp, max, r.sp, r.max_sp, r.mp, r.max_mp}),
              std::vector<int>({m.max_hp, m.max_hp, m.max_sp, m.max_sp, m.max_mp, m.max_mp}));
    u.Reset();
  }
  install_item_data({});
}
}  // namespace
}  // namespace fight_man_setup_test
