// Fame records: treasure growth and levels, the events that feed worn treasures, the settlement,
// and fame.dat written and read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "battle/fame/fame.h"
#include "battle/fame/fame_treasure.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/log.h"
#include "core/mem_mgr.h"
#include "core/paths.h"
#include "data/equip_bonus.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/lzo_block.h"
#include "sound/sfx_bank.h"
#include "tests/battle/battle_sound.h"
#include "tests/fixtures/fame_kit.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/save_image_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fame_test {
namespace {
using namespace fixtures;

// Objects 1-8 carry growth codes 53-60 with a level experience of 100; 9 is a plain object,
// 10 a treasure without a level scale, 11 one whose experience value is below 10.
constexpr std::uint16_t first_treasure = 1, plain_object = 9, no_scale = 10, tiny_scale = 11, monster = 12;
// Maps a growth code to the object that carries it, following the push order in the constructor:
// code 55 gives 1 + 55 - 53 = 3, and code 60 gives 8.
constexpr std::uint16_t treasure_of(std::uint16_t code) { return std::uint16_t(first_treasure + code - 53); }

// Each test gets its own temporary game folder holding a fresh ObjData.GLL. The fame list and
// fame_block are emptied on the way in and again on the way out, because both are globals that
// outlive a single test.
class FameRecords : public ::testing::Test {
 protected:
  FameRecords() {
    // The temporary folder becomes the game folder, so the ObjData.GLL, fame.dat and debug.txt
    // that go through dir are the files the game code reads and writes.
    game_dir = dir.str();
    start_test_game();
    // The error log is switched on and reset so that log() finds the lines some tests look for,
    // such as the dump lines and the failed-write line.
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects;
    // Object numbers follow push order from 1, so these eight are objects 1-8, each with an
    // experience value of 1000. The constants above depend on this exact order.
    for (std::uint16_t code = 53; code <= 60; ++code) objects.push_back(kit::treasure_object(code, 1000));
    objects.push_back(ObjectRecord().kind(204));
    // Object 10, no_scale: growth code 55 with an experience value of 0.
    objects.push_back(kit::treasure_object(55, 0));
    // Object 11, tiny_scale: growth code 55 with an experience value of 5.
    objects.push_back(kit::treasure_object(55, 5));
    objects.push_back(ObjectRecord().kind(110));
    dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
    // Item data is opened only after the file is written, because fame_add looks up each object's
    // kind and growth code there.
    SFINIT0_open_item_data();
    open_item_data();
    // Starts from an empty list and a zeroed block, whatever an earlier test left behind.
    free_fame();
    fame_block = FameBlock{};
  }
  ~FameRecords() override {
    // Talk boxes are cleared too, since settlements can post one.
    free_fame();
    del_all_talkmsg();
    fame_block = FameBlock{};
  }

  // A treasure record at a level, made by the first fame_add and then set.
  static FameNode& treasure_at(std::uint16_t object, std::uint16_t level) {
    // The first add of a fresh treasure returns 1 and makes a level 1 record. The level is then
    // set directly, skipping the experience that would otherwise raise it.
    EXPECT_EQ(fame_add(object, 0, 0, fame_type_treasure), 1);
    FameNode& node = *fame_find(object, fame_type_treasure);
    node.level = level;
    return node;
  }
  // Party member c present, wearing the treasures.
  static RoleData& wearer(int c, std::uint16_t slot4, std::uint16_t slot5 = 0, std::uint16_t level = 10) {
    // Party presence is a flag, and treasure events skip members whose flag is clear.
    set_flag(party_member_flags[c]);
    RoleData& r = gmRoleData[c];
    // Slots 4 and 5 are the two slots that treasure events read, as the test of a treasure worn
    // twice shows.
    r.equip[4] = slot4;
    r.equip[5] = slot5;
    // Event 6 compares this level with the monster's level.
    r.stats[stat_level] = level;
    return r;
  }
  // Reads debug.txt from the temporary folder afresh on each call.
  std::string log() const { return dir.read("debug.txt"); }

  TempFolder dir{true};
};

// Three adds with one id and type make a single record whose points count the adds: 3.
TEST_F(FameRecords, RecordsOfTheSameIdAndTypeAreOne) {
  for (int i = 0; i < 3; ++i) fame_add(monster, 0, 0, fame_type_monster);
  EXPECT_EQ(fame_find(monster, fame_type_monster)->points, 3);
  // An object with any record is not entered again; a treasure with only a type-2 record
  // gets its own type-1 record.
  ASSERT_EQ(fame_add(monster, 0, 0, fame_type_object), 1);
  // The add still reports 1, but it makes no object record for an id that already has a monster
  // record.
  EXPECT_EQ(fame_find(monster, fame_type_object), nullptr);
  fame_add(treasure_of(55), 0, 0, fame_type_object);
  fame_add(treasure_of(55), 0, 0, fame_type_treasure);
  EXPECT_NE(fame_find(treasure_of(55), fame_type_treasure), nullptr);
  // fame_find_nth counts only records of the requested type, so index 1, past the single monster
  // record, is null.
  EXPECT_EQ(fame_find_nth(fame_type_monster, 0)->id, monster);
  EXPECT_EQ(fame_find_nth(fame_type_monster, 1), nullptr);
  EXPECT_EQ(fame_add(900, 0, 0, fame_type_object), 0) << "an object the database cannot read";
  EXPECT_EQ(fame_find(900, fame_type_object), nullptr);
  EXPECT_EQ(fame_add(900, 0, 0, fame_type_map), 1) << "map numbers are never looked up";
}

// Each code fixes its cap and rate when the record is created. level_exp is 100 for all eight
// because they share the experience value 1000.
TEST_F(FameRecords, ANewTreasureStartsAtLevelOneWithItsCodesCapAndRate) {
  const struct { std::uint16_t code; std::int16_t cap; std::uint16_t rate; } rules[] = {
      {53, 20, 100}, {54, 200, 20}, {55, 1000, 3}, {56, 1000, 3},
      {57, 1000, 1800}, {58, 200, 10000}, {59, 200, 20000}, {60, 200, 60},
  };
  for (const auto& r : rules) {
    SCOPED_TRACE(r.code);
    // The 30 experience and 2 points of the creating call are stored as given. 2 is below every
    // rate in the table, so nothing converts yet.
    ASSERT_EQ(fame_add(treasure_of(r.code), 30, 2, fame_type_treasure), 1);
    const FameNode& node = *fame_find(treasure_of(r.code), fame_type_treasure);
    EXPECT_EQ(node.level, 1);
    EXPECT_EQ(node.cap, r.cap);
    EXPECT_EQ(node.rate, r.rate);
    EXPECT_EQ(node.level_exp, 100u);
    EXPECT_EQ(node.exp, 30);
    EXPECT_EQ(node.points, 2);
    EXPECT_EQ(node.maxed, 0);
  }
  // A treasure whose object has no level scale starts at the top level, already maxed.
  fame_add(no_scale, 0, 0, fame_type_treasure);
  EXPECT_EQ(fame_find(no_scale, fame_type_treasure)->level, 10);
  EXPECT_EQ(fame_find(no_scale, fame_type_treasure)->maxed, 1);
}

TEST_F(FameRecords, ExperienceRaisesLevelsOnlyFromTheNextCall) {
  // The creating call only stores the 500; no levels are worked out yet.
  fame_add(treasure_of(55), 500, 0, fame_type_treasure);
  FameNode& node = *fame_find(treasure_of(55), fame_type_treasure);
  EXPECT_EQ(node.level, 1);
  EXPECT_EQ(node.level_rose, 0);
  // The second call converts it: 500 / 100 = 5 levels, so level 1 becomes 6, exp drops to 0 and
  // level_rose is set.
  fame_add(treasure_of(55), 0, 0, fame_type_treasure);
  EXPECT_EQ(node.level, 6);
  EXPECT_EQ(node.exp, 0);
  EXPECT_EQ(node.level_rose, 1);
  // This call converts within itself: 6 + 450 / 100 = 10, the top level. The record is maxed, and
  // the 50 left over is dropped rather than kept as exp.
  fame_add(treasure_of(55), 450, 0, fame_type_treasure);
  EXPECT_EQ(node.level, 10);
  EXPECT_EQ(node.maxed, 1);
  EXPECT_EQ(node.exp, 0);
  // Three points meet the code-55 rate of 3, so exactly one conversion happens at level 10.
  fame_add(treasure_of(55), 99, 3, fame_type_treasure);
  EXPECT_EQ(node.exp, 0) << "a maxed treasure ignores experience";
  EXPECT_EQ(node.pending, 20) << "and still converts growth points (2 x level 10)";
}

// Experience of exactly one level's worth is a level.
TEST_F(FameRecords, ExactlyOneLevelsExperienceIsALevel) {
  // 100 is exactly level_exp, so hitting the boundary counts as a whole level.
  fame_add(treasure_of(55), 100, 0, fame_type_treasure);
  fame_add(treasure_of(55), 0, 0, fame_type_treasure);
  const FameNode& node = *fame_find(treasure_of(55), fame_type_treasure);
  EXPECT_EQ(node.level, 2);
  EXPECT_EQ(node.exp, 0);
  EXPECT_EQ(node.level_rose, 1);
}

// Code 53 has rate 100 and converts every 100 / level points in integer division, and each
// conversion pends as much as the level. At level 6, 100 / 6 = 16, so 15 points wait and the 16th
// converts 6.
TEST_F(FameRecords, ASpeedTreasureConvertsEveryHundredDividedByItsLevel) {
  const int per[] = {100, 50, 33, 25, 20, 16, 14, 12, 11, 10};
  for (std::uint16_t level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    // Emptied each round so that treasure_at makes a fresh record before setting the level.
    free_fame();
    FameNode& node = treasure_at(treasure_of(53), level);
    const int p = per[level - 1];
    fame_add(treasure_of(53), 0, p - 1, fame_type_treasure);
    EXPECT_EQ(node.pending, 0);
    EXPECT_EQ(node.points, p - 1);
    fame_add(treasure_of(53), 0, 1, fame_type_treasure);
    EXPECT_EQ(node.pending, level);
    EXPECT_EQ(node.points, 0);
  }
}

// At level 3 one conversion pends 3 or 6: codes 55, 56 and 57 give twice the level, the others
// give the level. Codes 55, 57, 58 and 59 also record the gain in their bonus entry at conversion;
// 54, 56 and 60 leave the entry at 0 at that point.
TEST_F(FameRecords, EachCodeConvertsIntoItsBonusAndMeetsItsCap) {
  struct Case {
    std::uint16_t code;
    int entry;            // bonus entry
    std::int16_t pending, bonus;  // after one conversion at level 3
  } cases[] = {
      {54, 6, 3, 0}, {55, 0, 6, 6}, {56, 1, 6, 0}, {57, 2, 6, 6},
      {58, 3, 3, 3}, {59, 4, 3, 3}, {60, 7, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    FameNode& node = treasure_at(treasure_of(c.code), 3);
    // Exactly the rate in points, so exactly one conversion.
    fame_add(treasure_of(c.code), 0, node.rate, fame_type_treasure);
    EXPECT_EQ(node.pending, c.pending);
    EXPECT_EQ(node.bonus[c.entry], c.bonus);
  }
  // An entry that passes its cap at the conversion stays at the cap, and only what lies past it
  // is dropped from the pending amount.
  FameNode& sp = *fame_find(treasure_of(57), fame_type_treasure);
  sp.pending = 0;
  sp.bonus[2] = 998;
  sp.level = 2;
  // At level 2 the conversion is 2 x 2 = 4.
  fame_add(treasure_of(57), 0, 1800, fame_type_treasure);
  EXPECT_EQ(sp.bonus[2], 1000);
  EXPECT_EQ(sp.pending, 2) << "998 + 4: two reach the cap";
}

TEST_F(FameRecords, GrowthPointsWaitWhileAtOrAboveTheRate) {
  FameNode& node = treasure_at(treasure_of(55), 1);
  node.points = 3;  // as a save could hold: no more points join, the three convert
  // The 5 offered are not added, because the 3 already held meet rate 3. The 3 convert once at
  // level 1, pending 2 x 1 = 2.
  fame_add(treasure_of(55), 0, 5, fame_type_treasure);
  EXPECT_EQ(node.points, 0);
  EXPECT_EQ(node.pending, 2);
}

// Each case reaches the list through a saved image and fame_load_treasures, the way a save does,
// rather than through fame_add.
TEST_F(FameRecords, StepsThatCouldNotEndAreBounded) {
  // A speed treasure whose stored level is 0 or above 100, and a plain code with points but no
  // rate: loaded from a save, the level is brought inside 1-10 and nothing converts forever.
  const struct { std::uint16_t object, code, level, points, rate; std::uint16_t level_after; } cases[] = {
      {treasure_of(53), 53, 0, 50, 100, 1},
      {treasure_of(53), 53, 500, 50, 100, 10},
      {plain_object, 7, 1, 40, 0, 10},  // no level scale either: level 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Emptied so that fame_find below finds only this case's record.
    free_fame();
    FameNode image_node;
    // Comma expressions: each operand sets one field.
    image_node.id = c.object, image_node.type = fame_type_treasure, image_node.code = c.code;
    image_node.level = c.level, image_node.points = c.points, image_node.rate = c.rate;
    image_node.level_exp = 100;
    FameImage image;
    // Serialises the node into the fixed-size image buffer of fame_node_image_size bytes.
    record_image::write_image(image_node, std::span<std::uint8_t, fame_node_image_size>(image));
    fame_load_treasures(std::span<const FameImage>(&image, 1));
    FameNode& node = *fame_find(c.object, fame_type_treasure);
    EXPECT_EQ(node.level, c.level_after);
    // The conversion attempt with 5 points has to finish, and must leave the level at 10 or below.
    fame_add(c.object, 0, 5, fame_type_treasure);
    EXPECT_LE(node.level, 10);
  }
  // A treasure whose experience value is 1-9 has a level experience of 0: it cannot level.
  fame_add(tiny_scale, 0, 0, fame_type_treasure);
  // The first add created the record. This one offers 300 experience, which a level_exp of 0 turns
  // into maxed at level 10 instead of any level gain.
  fame_add(tiny_scale, 300, 0, fame_type_treasure);
  EXPECT_EQ(fame_find(tiny_scale, fame_type_treasure)->maxed, 1);
  EXPECT_EQ(fame_find(tiny_scale, fame_type_treasure)->level, 10);
  // So has a saved record of an object the database no longer reads.
  FameNode lost;
  lost.id = 900, lost.type = fame_type_treasure, lost.level = 3;
  FameImage image;
  record_image::write_image(lost, std::span<std::uint8_t, fame_node_image_size>(image));
  // Pushed straight from its image without passing through fame_add.
  fame_push_copy(image);
  fame_add(900, 300, 0, fame_type_treasure);
  // The 300 experience again ends in maxed, as it did for tiny_scale.
  EXPECT_EQ(fame_find(900, fame_type_treasure)->maxed, 1);
}

TEST_F(FameRecords, EventsFeedTheCodeTheyName) {
  // Event 6 picks code 54 when the monster's level is above the wearer's and 60 when it is equal
  // or lower: 6 > 5 gives 54, while 5 and 4 give 60. Events 0, 7, 9 and 0xFFFF name no code.
  const struct { std::uint16_t event, monster_level, wearer_level, code; } cases[] = {
      {1, 0, 5, 55}, {2, 0, 5, 56}, {3, 0, 5, 57}, {4, 0, 5, 53}, {5, 0, 5, 58},
      {6, 6, 5, 54}, {6, 5, 5, 60}, {6, 4, 5, 60}, {7, 0, 5, 0}, {8, 0, 5, 59},
      {0, 0, 5, 0}, {9, 0, 5, 0}, {0xFFFF, 0, 5, 0},
  };
  // The arguments are the event, the monster's level and the wearer's level.
  for (const auto& c : cases)
    EXPECT_EQ(treasure_event_code(c.event, c.monster_level, c.wearer_level), c.code) << c.event;
}

TEST_F(FameRecords, AMonsterOfTheWearersOwnLevelFeedsMagicDefence) {
  // Member 0, at level 12, wears both magic treasures.
  wearer(0, treasure_of(54), treasure_of(60), 12);
  treasure_at(treasure_of(54), 1);
  treasure_at(treasure_of(60), 1);
  // Monster level 12 equals the wearer's, so each of the 60 events feeds code 60, whose rate is
  // 60. That is one conversion at level 1, pending 1, while code 54 gets nothing.
  for (int i = 0; i < 60; ++i) treasure_event(6, 1, 12);
  EXPECT_EQ(fame_find(treasure_of(60), fame_type_treasure)->pending, 1);
  EXPECT_EQ(fame_find(treasure_of(54), fame_type_treasure)->pending, 0);
  // Level 13 is above 12, so code 54 is fed now, and its rate of 20 is met by 20 events.
  for (int i = 0; i < 20; ++i) treasure_event(6, 1, 13);
  EXPECT_EQ(fame_find(treasure_of(54), fame_type_treasure)->pending, 1);
}

TEST_F(FameRecords, AnEventSkipsAbsentMembersAndEmptySlotsAndFeedsATreasureWornTwiceTwice) {
  // Member 0 wears the same code-55 treasure in both slots, so each event feeds it twice.
  RoleData& r = wearer(0, treasure_of(55), treasure_of(55));
  const int hp = r.max_hp;
  wearer(1, treasure_of(55));
  // Member 1 also wears it but is marked absent, so that slot adds nothing.
  clear_flag(party_member_flags[1]);
  treasure_event(1, 1, 0);  // creates the record (level 1) and feeds it once more
  const FameNode& node = *fame_find(treasure_of(55), fame_type_treasure);
  EXPECT_EQ(node.points, 2);
  // Events 0, 7 and 9 name no code and leave the points unchanged.
  for (std::uint16_t event : {0, 7, 9}) treasure_event(event, 5, 0);
  EXPECT_EQ(node.points, 2);
  // 2 + 1 reaches rate 3 and converts 2 x level 1 = 2, which event 1 settles at once into max_hp.
  // The second slot's point then leaves 1.
  treasure_event(1, 1, 0);
  EXPECT_EQ(node.points, 1) << "three points converted once, then one more";
  EXPECT_EQ(r.max_hp, hp + 2);
  EXPECT_EQ(node.total, 2);
}

TEST_F(FameRecords, TheSettlementHandsOverWhatIsPending) {
  RoleData& r = wearer(0, treasure_of(55));
  // At level 3, code 55 converts 3 points into 6, which is both pending and recorded in bonus
  // entry 0.
  FameNode& node = treasure_at(treasure_of(55), 3);
  const int hp = r.max_hp, hp_now = r.hp;
  fame_add(treasure_of(55), 0, 3, fame_type_treasure);
  EXPECT_EQ(node.pending, 6);
  EXPECT_EQ(node.bonus[0], 6);
  // Hands the 6 pending to the wearer's max_hp and adds them to total.
  treasure_apply();
  EXPECT_EQ(r.max_hp, hp + 6);
  EXPECT_EQ(r.hp, hp_now) << "only the maximum rises";
  EXPECT_EQ(node.pending, 0);
  EXPECT_EQ(node.total, 6);
  treasure_apply();
  EXPECT_EQ(r.max_hp, hp + 6) << "nothing pending changes nothing";
}

// Each stat starts at 50, and the first settlement hands over the whole pending 4: 54.
TEST_F(FameRecords, SettlementsRaiseTheirStatAndSomeCapThere) {
  // Codes 58 and 59 met their cap at the conversion: the settlement hands over what is pending.
  // The others meet it at the settlement, which hands over what reaches the cap (one of four).
  const struct { std::uint16_t code; int entry; int stat; int after_cap; } cases[] = {
      {53, 5, stat_speed, 55}, {54, 6, stat_magic_attack, 55}, {58, 3, stat_attack, 58},
      {59, 4, stat_defence, 58}, {60, 7, stat_magic_defence, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    free_fame();
    RoleData& r = wearer(0, treasure_of(c.code));
    r.stats[c.stat] = 50;
    FameNode& node = treasure_at(treasure_of(c.code), 1);
    node.pending = 4;
    treasure_apply();
    EXPECT_EQ(r.stats[c.stat], 54);
    // With the entry one below its cap, codes 53, 54 and 60 hand over only 1 of the 4 (54 + 1 =
    // 55), while 58 and 59 hand over all 4 (54 + 4 = 58).
    node.bonus[c.entry] = std::int16_t(node.cap - 1);
    node.pending = 4;
    treasure_apply();
    EXPECT_EQ(r.stats[c.stat], c.after_cap);
  }
}

// A treasure taken off takes back what its growth handed its wearer, from the stat it raised and
// no other; also when the settlement met the entry's cap, which hands over what reaches the cap
// and records no more than that.
TEST_F(FameRecords, TakingATreasureOffTakesBackWhatItsGrowthGave) {
  // Every code, plus four cases with the entry one below its cap, must return the wearer to the
  // snapshot taken before the treasure went on.
  const struct {
    std::uint16_t code;
    bool near_cap;
  } cases[] = {{53, false}, {54, false}, {55, false}, {56, false}, {57, false}, {58, false}, {59, false},
               {60, false}, {53, true},  {54, true},  {56, true},  {60, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << (c.near_cap ? " near its cap" : ""));
    free_fame();
    const std::uint16_t object = treasure_of(c.code);
    RoleData& r = wearer(0, 0);
    r.max_hp = 500;
    r.max_mp = r.max_sp = 100;
    // All five stats start at 50, so a change made to the wrong stat would show.
    for (int w : {stat_attack, stat_defence, stat_speed, stat_magic_attack, stat_magic_defence}) r.stats[w] = 50;
    // A copy taken before anything is worn, used by the comparison at the end.
    const RoleData before = r;
    FameNode& node = treasure_at(object, 3);
    // bonus_entry tells which entry this code's growth fills.
    if (c.near_cap) node.bonus[treasure_growth_rule(c.code)->bonus_entry] = std::int16_t(node.cap - 1);
    r.equip[4] = object;
    // The treasure goes on before it grows, so taking it off must remove both what it gave then
    // and the growth settled afterwards.
    add_equip_bonus(&r, 4);  // put on: what its growth gave before
    // One conversion of three (a speed treasure converts every rate / level points).
    fame_add(object, 0, std::uint16_t(c.code == 53 ? node.rate / node.level : node.rate), fame_type_treasure);
    ASSERT_GT(node.pending, 0);
    treasure_apply();
    // Taking the treasure off must also take back the settled growth, including a settlement that
    // stopped at the cap.
    del_equip_bonus(&r, 4);  // taken off
    EXPECT_EQ(r.max_hp, before.max_hp);
    EXPECT_EQ(r.max_mp, before.max_mp);
    EXPECT_EQ(r.max_sp, before.max_sp);
    for (int w : {stat_attack, stat_defence, stat_speed, stat_magic_attack, stat_magic_defence})
      EXPECT_EQ(r.stats[w], before.stats[w]) << "stat word " << w;
    // Cleared so that the next case's wearer starts with nothing on.
    r.equip[4] = 0;
  }
}

// An SP gain is announced with sound 23 in a timed box at (320, 40) for 1.5 seconds, naming the
// wearer and the gain; a gain wholly past the cap raises nothing and says nothing.
TEST_F(FameRecords, TheSpGainIsAnnouncedAndACappedOneIsNot) {
  // Sound 23 is loaded into the bank so the announcement can be counted as playing.
  battle_test::open_tone_bank(dir, {23});
  ASSERT_TRUE(sfx_bank.is_open());
  RoleData& r = wearer(0, treasure_of(57));
  std::strcpy(r.name, "hero");
  r.max_sp = 100;
  // Code 57 at level 2 converts 4 SP per 1800 points.
  FameNode& node = treasure_at(treasure_of(57), 2);
  // The entry already sits at the cap of 1000, so the conversion's 4 lie entirely past it.
  node.bonus[2] = 1000;
  fame_add(treasure_of(57), 0, 1800, fame_type_treasure);
  treasure_apply();
  EXPECT_EQ(r.max_sp, 100);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  // With the entry back at 0, the same conversion raises max_sp by 4 and posts one box.
  node.bonus[2] = 0;
  fame_add(treasure_of(57), 0, 1800, fame_type_treasure);
  treasure_apply();
  EXPECT_EQ(r.max_sp, 104);
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg& box = *talkmsg_head();
  // "%C5hero%C0的體力增加了%C94%C0點%Q"
  EXPECT_STREQ(box.text, "%C5hero%C0\xAA\xBA\xC5\xE9\xA4O\xBC""W\xA5[\xA4""F%C94%C0\xC2I%Q");
  // The box's centre is its target corner plus half its size.
  EXPECT_EQ(box.target_x + box.width / 2, 320) << "centred on (320, 40)";
  EXPECT_EQ(box.target_y + box.height / 2, 40);
  // The 1.5 seconds, counted as 1500.
  EXPECT_EQ(box.duration, 1500u);
  EXPECT_EQ(box.user_value, 2u);
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  // gmRoleData and the audio are globals, so the name and the sound bank are cleared for later
  // tests.
  r.name[0] = 0;
  close_audio();
}

TEST_F(FameRecords, TheDumpListsEveryRecordNewestFirst) {
  // The monster is added first and the map second, so the map line must come earlier in debug.txt.
  fame_add(monster, 0, 0, fame_type_monster);
  fame_add(321, 0, 0, fame_type_map);
  dump_fame();
  const std::size_t map = log().find("Type:3 Id:  321"), met = log().find("Type:0 Id:   12");
  ASSERT_NE(map, std::string::npos) << log();
  ASSERT_NE(met, std::string::npos) << log();
  EXPECT_LT(map, met);
}

TEST_F(FameRecords, TheFileIsWrittenByteForByte) {
  // Four records are added but the expected file holds three, because the treasure record is not
  // part of fame.dat. The map, the object and the monster are written newest first, with types 3,
  // 2 and 0.
  fame_add(monster, 0, 0, fame_type_monster);
  fame_add(treasure_of(55), 0, 0, fame_type_treasure);
  fame_add(plain_object, 0, 0, fame_type_object);
  fame_add(77, 0, 0, fame_type_map);
  fame_block.cleared = 1;
  // reserved[511] turns out to be the file's last byte, so the block is written after the packed
  // list.
  fame_block.reserved[511] = 0x5A;
  ASSERT_EQ(save_fame(), 1);
  // A successful save stamps the mark 0xA001.
  EXPECT_EQ(fame_block.mark, 0xA001);
  std::vector<std::uint8_t> expected = kit::fame_dat({{77, 3}, {plain_object, 2}, {monster, 0}}, 1);
  expected.back() = 0x5A;
  const std::string file = dir.read("fame.dat");
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), expected);
}

TEST_F(FameRecords, AFailedWriteIsReportedAndLeavesWhatWasThere) {
  // A directory named fame.dat, with an entry inside it, stands where the file would be written.
  std::filesystem::create_directories(dir.path() / "fame.dat" / "kept");
  fame_add(monster, 0, 0, fame_type_monster);
  fame_block.mark = 0x1234;
  // On failure the call returns 0 before the mark is stamped.
  EXPECT_EQ(save_fame(), 0);
  EXPECT_EQ(fame_block.mark, 0x1234) << "the block is unchanged";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "fame.dat" / "kept"));
  EXPECT_NE(log().find("fame\xC0\xC9\xAE\xD7\xAB\xD8\xA5\xDF\xA5\xA2\xB1\xD1"), std::string::npos);
  EXPECT_NE(fame_find(monster, fame_type_monster), nullptr) << "the list is unchanged";
}

TEST_F(FameRecords, ADamagedFileGivesAnEmptyListAndKeepsTheBlock) {
  // The cases below rely on this layout: a 4-byte unpacked size at 0, a 4-byte packed size at 4,
  // the packed data from 8, then a block of fame_block_size bytes at the end.
  const std::vector<std::uint8_t> good = kit::fame_dat({{monster, 0}, {plain_object, 2}}, 1);
  // Overwrites the four bytes at the given offset with v, lowest byte first.
  auto with32 = [&](std::size_t at, std::uint32_t v) {
    std::vector<std::uint8_t> b = good;
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    return b;
  };
  std::vector<std::uint8_t> bad_lzo = good;
  // Every packed byte becomes 0xFF, while the header and the block are left intact.
  for (std::size_t i = 8; i < bad_lzo.size() - fame_block_size; ++i) bad_lzo[i] = 0xFF;
  // Well packed, but a list of 2048 bytes: no fame.dat the game writes.
  std::vector<std::uint8_t> short_list;
  {
    std::uint8_t list[2048] = {1, 0, std::uint8_t(monster), 0, 0, 0};
    std::uint32_t size = 0;
    // Packed with the game's own packer, so only the unpacked length is wrong. The block appended
    // by resize is zero-filled.
    std::uint8_t* block = pack_lzo_block(list, sizeof list, &size);
    ASSERT_NE(block, nullptr);
    short_list.assign(block, block + size);
    // The packer's buffer comes from MemMgr and is released there.
    MemMgr_Free(block);
    short_list.resize(short_list.size() + fame_block_size);
  }
  const struct { const char* what; std::vector<std::uint8_t> file; } cases[] = {
      {"empty", {}},
      {"packed size past the file", with32(4, std::uint32_t(good.size()))},
      {"unpacked size not 4096", with32(0, 2048)},
      {"a well packed list of 2048 bytes", short_list},
      {"count over 1023", kit::fame_dat({{monster, 0}}, 1, 1024)},
      {"bad packed data", bad_lzo},
      {"no whole block after the data", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts with mark 0x1234 and one map record, to show that a failed load empties
    // the list but leaves the block alone.
    fame_block = FameBlock{};
    fame_block.mark = 0x1234;
    fame_add(77, 0, 0, fame_type_map);
    dir.write("fame.dat", std::string(c.file.begin(), c.file.end()));
    EXPECT_EQ(load_fame(), 0);
    EXPECT_EQ(fame_find_nth(fame_type_map, 0), nullptr);
    EXPECT_EQ(fame_find_nth(fame_type_monster, 0), nullptr);
    EXPECT_EQ(fame_block.mark, 0x1234);
    EXPECT_EQ(fame_block.cleared, 0);
  }
  // The intact file then loads: the call returns 1, and cleared is taken from the file's block.
  dir.write("fame.dat", std::string(good.begin(), good.end()));
  EXPECT_EQ(load_fame(), 1);
  EXPECT_NE(fame_find(monster, fame_type_monster), nullptr);
  EXPECT_EQ(fame_block.cleared, 1);
}

// fame.dat of a game finished once unlocks the cleared game's extras; one of a game never
// finished leaves them locked.
TEST_F(FameRecords, OnlyAFinishedGamesFileUnlocksTheClearedGamesExtras) {
  // The game-cleared flag is cleared before each load, so only the file can set it.
  for (std::uint16_t cleared : {0, 1}) {
    clear_flag(flag_game_cleared);
    const std::vector<std::uint8_t> file = kit::fame_dat({{monster, 0}}, cleared);
    dir.write("fame.dat", std::string(file.begin(), file.end()));
    EXPECT_EQ(load_fame(), 1) << cleared;
    EXPECT_EQ(test_flag(flag_game_cleared) != 0, cleared == 1) << cleared;
    // Emptied so that the next load starts from nothing.
    free_fame();
  }
  clear_flag(flag_game_cleared);
}

TEST_F(FameRecords, ASavedImageIsReadAtItsOffsets) {
  // The stored values differ from anything the code would derive, so a field read from a wrong
  // offset would show.
  kit::TreasureSpec treasure{.id = treasure_of(56), .code = 56, .level = 7, .exp = 55, .points = 2, .pending = 9};
  treasure.bonus[1] = 40, treasure.bonus[7] = -3;
  treasure.level_rose = 1, treasure.total = 31, treasure.level_exp = 12345;
  const std::vector<std::uint8_t> block = kit::treasure_block({treasure});
  // One image plus two more bytes.
  ASSERT_EQ(block.size(), fame_node_image_size + 2);
  FameImage image;
  std::copy_n(block.begin(), fame_node_image_size, image.begin());
  fame_load_treasures(std::span<const FameImage>(&image, 1));
  const FameNode& node = *fame_find(treasure_of(56), fame_type_treasure);
  EXPECT_EQ(node.type, fame_type_treasure);
  EXPECT_EQ(node.level, 7);
  EXPECT_EQ(node.exp, 55);
  EXPECT_EQ(node.points, 2);
  EXPECT_EQ(node.pending, 9);
  EXPECT_EQ(node.bonus[1], 40);
  EXPECT_EQ(node.bonus[7], -3);
  EXPECT_EQ(node.level_rose, 1);
  EXPECT_EQ(node.total, 31);
  EXPECT_EQ(node.code, 56);
  // level_exp, cap and rate come from the object and its code, not from the image: 100, 1000 and
  // 3, as for any code-56 treasure in the table above.
  EXPECT_EQ(node.level_exp, 100u) << "refreshed from the object";
  EXPECT_EQ(node.cap, 1000);
  EXPECT_EQ(node.rate, 3);
}

TEST_F(FameRecords, TreasureImagesComeBackRefreshedAndReversed) {
  // Code 58 is made first and code 53 second.
  treasure_at(treasure_of(58), 4).bonus[3] = 12;
  treasure_at(treasure_of(53), 2);
  std::vector<std::uint8_t> out;
  // out holds one fixed-size image for each treasure record, two here.
  fame_save_treasures(out);
  ASSERT_EQ(out.size(), 2 * fame_node_image_size);
  std::vector<FameImage> images(2);
  std::copy_n(out.begin(), fame_node_image_size, images[0].begin());
  std::copy_n(out.begin() + fame_node_image_size, fame_node_image_size, images[1].begin());
  images[1][44] = 0;  // a stored cap of 0 comes back from the object's code
  free_fame();
  // Loading reverses the order, so code 58, added first, comes back at index 0.
  fame_load_treasures(images);
  EXPECT_EQ(fame_find_nth(fame_type_treasure, 0)->id, treasure_of(58));
  EXPECT_EQ(fame_find_nth(fame_type_treasure, 1)->id, treasure_of(53));
  const FameNode& attack = *fame_find(treasure_of(58), fame_type_treasure);
  // 200 is code 58's cap from the creation table.
  EXPECT_EQ(attack.cap, 200);
  EXPECT_EQ(attack.level, 4);
  EXPECT_EQ(attack.bonus[3], 12);
}


// Events 1, 3, 5 and 8 (HP, SP, attack, defence) settle what they convert at once; events 2, 4
// and 6 (MP, speed, the magic stats) keep it pending until the battle's settlement.
TEST_F(FameRecords, SomeEventsSettleAtOnceAndTheOthersWaitForTheSettlement) {
  // Each treasure is at level 3 and receives amounts that meet its code's rate, so a single event
  // converts. The loop stops as soon as anything is pending or settled, after at most 40 events.
  const struct { std::uint16_t event, code, amount; bool settles; } cases[] = {
      {1, 55, 3, true},     {2, 56, 3, false},    {3, 57, 1800, true}, {4, 53, 100, false},
      {5, 58, 10000, true}, {6, 54, 20, false}, {8, 59, 20000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    free_fame();
    // The wearer is at the default level 10, so event 6 with monster level 11 feeds code 54.
    wearer(0, treasure_of(c.code));
    FameNode& node = treasure_at(treasure_of(c.code), 3);
    for (int i = 0; i < 40 && node.pending == 0 && node.total == 0; ++i) treasure_event(c.event, c.amount, 11);
    if (c.settles) {
      EXPECT_EQ(node.pending, 0);
      EXPECT_GT(node.total, 0);
    } else {
      EXPECT_GT(node.pending, 0);
      EXPECT_EQ(node.total, 0);
    }
  }
  // SP settles with a box, so the boxes are cleared.
  del_all_talkmsg();
}
}  // namespace
}  // namespace fame_test
