// Level tables, party statistics, equipment and treasure bonuses.
#include "data/level_tables.h"

#include <filesystem>

#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/mem_mgr.h"
#include "data/equip_bonus.h"
#include "data/object_db.h"
#include "data/party.h"
#include "data/party_stats.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/level_writer.h"
#include "tests/fixtures/objdata_writer.h"

namespace {
using namespace fixtures;

enum : std::uint16_t { weapon = 1, armour = 2, charm = 3, treasure = 4, spare_treasure = 5, unreadable = 99 };

class PartyStats : public data_test::DataTest {
 protected:
  PartyStats() {
    write("ObjData.GLL", objdata_gll({
                             ObjectRecord().kind(202).bonuses(12, 0, 0, 0, 0),
                             ObjectRecord()
                                 .kind(203)
                                 .bonuses(0, 6, 0, 0, 0)
                                 .tag(tag_byte_242, {op8(3)})
                                 .tag(tag_bytes_251, {op8(2), op8(0)}),
                             ObjectRecord().kind(204).bonuses(0, 0, 4, 1, 1).tag(tag_byte_242, {op8(0xFB)}),
                             // Treasures that grow in level (an experience value of 1000).
                             ObjectRecord().kind(204).tag(tag_atb_delay, {op32(1000)}),
                             ObjectRecord().kind(204).tag(tag_atb_delay, {op32(1000)}),
                         }));
    SFINIT0_open_item_data();
    open_item_data();
    std::array<std::vector<LevelRow>, 4> tables;
    tables[0] = {{4, {}, 0, 400}, {5, {1, 2, 3, 4, 5, 6, 7, 8}, 77, 500}};
    tables[3] = {{5, {}, 0, 5003}};
    write("LEVEL.gll", level_gll(tables));
    open_exp_data();
    role = &gmRoleData[0];
    for (float& g : role->growth) g = 2.0f;
    role->stats[stat_level] = 5;
  }
  RoleData* role;
};

TEST_F(PartyStats, LevelExperienceIsTheRowsFieldOrZero) {
  EXPECT_EQ(get_level_exp(0, 4), 400u);
  EXPECT_EQ(get_level_exp(0, 5), 500u);
  EXPECT_EQ(get_level_exp(3, 5), 5003u);
  EXPECT_EQ(get_level_exp(0, 6), 0u);   // no row
  EXPECT_EQ(get_level_exp(1, 5), 0u);   // an empty table
  EXPECT_EQ(get_level_exp(-1, 5), 0u);  // tables 0-3 only
  EXPECT_EQ(get_level_exp(4, 5), 0u);
  close_exp_data();
  EXPECT_EQ(get_level_exp(0, 5), 0u);
}

TEST_F(PartyStats, ALevelUpRecomputesEverythingFromGrowthAndLevel) {
  role->hp = 1;
  std::uint16_t art = 0;
  EXPECT_EQ(apply_level_up(0, 5, role, &art), 1);
  // Base values: (2.0 * 15 + 75) / 10 = 10.5, cut to 10, plus the row's increments.
  const std::uint16_t base[8] = {11, 12, 13, 14, 15, 16, 17, 18};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(role->stats[i], base[i]) << i;
  EXPECT_FLOAT_EQ(role->level_multiplier, 1.0f);
  EXPECT_EQ(role->max_hp, 159);  // (55 + 7.0 + 8.5) * 1.02^6 + 80
  EXPECT_EQ(role->hp, 159);
  EXPECT_EQ(role->max_sp, 108);
  EXPECT_EQ(role->sp, 108);
  EXPECT_EQ(role->max_mp, 156);
  EXPECT_EQ(role->mp, 156);
  EXPECT_EQ(role->stats[stat_attack], 30);
  EXPECT_EQ(role->stats[stat_defence], 17);
  EXPECT_EQ(role->stats[stat_hit], 15);
  EXPECT_EQ(role->stats[stat_magic_attack], 18);
  EXPECT_EQ(role->stats[stat_magic_defence], 16);
  EXPECT_EQ(role->stats[stat_magic_hit], 14);
  EXPECT_EQ(role->stats[stat_total], 50 + 160 + 116);
  EXPECT_EQ(role->stats[stat_speed], 15);  // 95 / 7 + 29 / 15
  EXPECT_EQ(art, 77);
  EXPECT_EQ(role->next_exp, 500);
}

// Each value comes from its own base values: with every base value different, a value that read
// the wrong one would come out different.
TEST_F(PartyStats, EachValueReadsItsOwnBaseValues) {
  const float growth[8] = {0, 2, 4, 6, 8, 10, 20, 40};
  std::copy(std::begin(growth), std::end(growth), role->growth);
  std::uint16_t art = 0;
  apply_level_up(0, 5, role, &art);
  const std::uint16_t base[8] = {8, 12, 16, 20, 24, 28, 44, 75};  // (15 g + 75) / 10, cut, + the row's
  for (int i = 0; i < 8; ++i) EXPECT_EQ(role->stats[i], base[i]) << i;
  EXPECT_EQ(role->max_hp, 161);  // (40 + 10 + 22) * 1.02^6 + 80
  EXPECT_EQ(role->max_sp, 138);  // ((60 + 12 + 22) / 4) * 6
  EXPECT_EQ(role->max_mp, 612);  // ((375 + 44 / 4 + 22) / 4) * 6
  EXPECT_EQ(role->stats[stat_attack], 37);          // 94 / 2.5
  EXPECT_EQ(role->stats[stat_defence], 18);         // 72 / 4
  EXPECT_EQ(role->stats[stat_hit], 27);             // (40 + 24 + 44) / 4
  EXPECT_EQ(role->stats[stat_magic_attack], 35);    // (48 + 37 + 22) / 3
  EXPECT_EQ(role->stats[stat_magic_defence], 35);   // (84 + 37 + 22) / 4
  EXPECT_EQ(role->stats[stat_magic_hit], 26);       // (16 + 20 + 24 + 44) / 4
  EXPECT_EQ(role->stats[stat_total], 50 + 900 + 227);
  EXPECT_EQ(role->stats[stat_speed], 16);  // 95 / 7 + 44 / 15
}

// Base values far apart: a value that read a neighbouring base value would come out different
// even after its divisions.
TEST_F(PartyStats, DerivedValuesFromBaseValuesFarApart) {
  for (float& g : role->growth) g = 0.0f;
  const std::uint16_t base[8] = {100, 201, 302, 403, 504, 605, 706, 807};
  std::copy(std::begin(base), std::end(base), role->stats);
  role->stats[stat_level] = 5;
  calc_derived_stats(role);
  EXPECT_EQ(role->max_hp, 1267);                    // (500 + 201.5 + 353) * 1.02^6 + 80
  EXPECT_EQ(role->hp, 1267);
  EXPECT_EQ(role->max_sp, 2412);                    // ((1005 + 252 + 353) / 4) * 6
  EXPECT_EQ(role->max_mp, 6918);                    // ((4035 + 907 / 4 + 353) / 4) * 6
  EXPECT_EQ(role->stats[stat_attack], 644);         // 1610 / 2.5
  EXPECT_EQ(role->stats[stat_defence], 263);        // (500 + 201 + 353) / 4
  EXPECT_EQ(role->stats[stat_hit], 504);            // (806 + 504 + 706) / 4
  EXPECT_EQ(role->stats[stat_magic_attack], 554);   // (906 + 403 + 353) / 3
  EXPECT_EQ(role->stats[stat_magic_defence], 642);  // (1815 + 403 + 353) / 4
  EXPECT_EQ(role->stats[stat_magic_hit], 478);      // (302 + 403 + 504 + 706) / 4
  EXPECT_EQ(role->stats[stat_total], 50 + 3628);
  EXPECT_EQ(role->stats[stat_speed], 74);  // 95 / 7 + 907 / 15
}

// Speed falls with the level and rises with base values 4 and 5 together: either one alone,
// large while the other is small, moves it the same.
TEST_F(PartyStats, SpeedTakesBaseValuesFourAndFive) {
  const struct {
    float growth4, growth5;
    int speed;
  } cases[] = {
      {0, 40, 19},  // 95 / 7 + (11 + 72) / 15
      {40, 0, 19},  // 95 / 7 + (71 + 12) / 15
  };
  for (const auto& c : cases) {
    for (float& g : role->growth) g = 2.0f;
    role->growth[3] = c.growth4;
    role->growth[4] = c.growth5;
    std::uint16_t art = 0;
    apply_level_up(0, 5, role, &art);
    EXPECT_EQ(role->stats[stat_speed], c.speed) << c.growth4 << " " << c.growth5;
  }
}

// Speed is (100 - level) / 7 + (base 4 + base 5) / 15, cut once: sums whose fractions come
// close to a whole show a level term off by a seventh.
TEST_F(PartyStats, SpeedCutsTheLevelAndBaseTermsTogether) {
  const struct {
    int level, base4, base5, speed;
  } cases[] = {
      {5, 10, 10, 14},   // 13.57 + 1.33
      {12, 20, 0, 13},   // 12.57 + 1.33
      {33, 0, 20, 10},   // 9.57 + 1.33
  };
  for (const auto& c : cases) {
    for (float& g : role->growth) g = 0.0f;
    role->stats[3] = std::uint16_t(c.base4);
    role->stats[4] = std::uint16_t(c.base5);
    role->stats[stat_level] = std::uint16_t(c.level);
    calc_derived_stats(role);
    EXPECT_EQ(role->stats[stat_speed], c.speed) << c.level;
  }
}

TEST_F(PartyStats, PermanentBonusesAreAddedIn) {
  role->hp_bonus = 20, role->mp_bonus = 3, role->sp_bonus = 4;
  role->attack_bonus = 5, role->defence_bonus = 6, role->magic_attack_bonus = 7, role->magic_defence_bonus = 8;
  std::uint16_t art = 0;
  apply_level_up(0, 5, role, &art);
  EXPECT_EQ(role->max_hp, 179);
  EXPECT_EQ(role->max_mp, 159);
  EXPECT_EQ(role->max_sp, 112);
  EXPECT_EQ(role->stats[stat_attack], 35);
  EXPECT_EQ(role->stats[stat_defence], 23);
  EXPECT_EQ(role->stats[stat_magic_attack], 25);
  EXPECT_EQ(role->stats[stat_magic_defence], 24);
}

TEST_F(PartyStats, ALevelWithoutARowChangesNothing) {
  role->stats[stat_attack] = 999;
  std::uint16_t art = 1234;
  EXPECT_EQ(apply_level_up(0, 6, role, &art), 1);
  EXPECT_EQ(apply_level_up(7, 5, role, &art), 1);  // no such table
  EXPECT_EQ(role->stats[stat_attack], 999);
  EXPECT_EQ(art, 1234);
}

TEST_F(PartyStats, EquipmentCountsOnceAcrossLevelUps) {
  role->equip[0] = weapon;
  role->equip[1] = armour;
  std::uint16_t art;
  apply_level_up(0, 5, role, &art);
  apply_level_up(0, 5, role, &art);
  EXPECT_EQ(role->stats[stat_attack], 30 + 12);
  EXPECT_EQ(role->stats[stat_weapon_attack], 12);
  EXPECT_EQ(role->stats[stat_defence], 17 + 6);
  EXPECT_EQ(role->equip_byte_a, 3);
  EXPECT_EQ(role->equip_byte_b, 2);
}

TEST_F(PartyStats, LevelMultiplierOfHighLevels) {
  const float m11 = 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f;
  const std::uint16_t none[8] = {};
  role->stats[stat_level] = 65;
  calc_level_stats(role, none);
  EXPECT_FLOAT_EQ(role->level_multiplier, m11 * 1.1f);
  role->stats[stat_level] = 6;
  calc_level_stats(role, none);
  EXPECT_FLOAT_EQ(role->level_multiplier, 1.2f);
  EXPECT_EQ(role->stats[0], 12);  // (2.0 * 15 * 1.2 + 90) / 10 = 12.6, cut
}

TEST_F(PartyStats, AnUnreadableObjectEndsTheWalkOverAllSlots) {
  role->equip[0] = weapon;
  role->equip[2] = unreadable;
  role->equip[3] = charm;
  add_equip_bonus(role, -1);
  EXPECT_EQ(role->stats[stat_attack], 12);
  EXPECT_EQ(role->stats[stat_speed], 0);  // slot 3 came after the unreadable slot 2
  add_equip_bonus(role, 3);   // one slot alone still works
  EXPECT_EQ(role->stats[stat_speed], 4);
}

// Any one slot is added and removed alone, the first and the last too.
TEST_F(PartyStats, EachSlotIsAddedAndRemovedAlone) {
  for (int slot : {0, 7}) {
    role->equip[slot] = weapon;
    add_equip_bonus(role, slot);
    EXPECT_EQ(role->stats[stat_attack], 12) << slot;
    del_equip_bonus(role, slot);
    EXPECT_EQ(role->stats[stat_attack], 0) << slot;
    role->equip[slot] = 0;
  }
}

TEST_F(PartyStats, EquipmentBytesNeverGoBelowZero) {
  role->equip[3] = charm;  // byte 242 is -5
  add_equip_bonus(role, 3);
  EXPECT_EQ(role->equip_byte_a, 0);
  role->equip[1] = armour;
  add_equip_bonus(role, 1);
  EXPECT_EQ(role->equip_byte_a, 3);
  del_equip_bonus(role, 1);
  del_equip_bonus(role, 1);
  EXPECT_EQ(role->equip_byte_a, 0);
  // Nor above 127: the signed byte does not wrap to a negative bonus.
  role->equip_byte_a = 126;
  add_equip_bonus(role, 1);
  EXPECT_EQ(role->equip_byte_a, 127);
}

TEST_F(PartyStats, RemovingEquipmentUndoesItsBonusesButNotTheWeaponAttack) {
  role->equip[0] = weapon;
  role->equip[3] = charm;
  add_equip_bonus(role, -1);
  del_equip_bonus(role, -1);
  EXPECT_EQ(role->stats[stat_attack], 0);
  EXPECT_EQ(role->stats[stat_speed], 0);
  EXPECT_EQ(role->stats[stat_magic_attack], 0);
  EXPECT_EQ(role->stats[stat_weapon_attack], 12);
  add_equip_bonus(role, 9);  // no such slot
  EXPECT_EQ(role->stats[stat_attack], 0);
}

TEST_F(PartyStats, TreasureGrowthRaisesMaximaButNotCurrentValues) {
  ASSERT_EQ(fame_add(treasure, 0, 0, 1), 1);
  FameNode* entry = fame_find(treasure, 1);
  const std::int16_t growth[8] = {100, 10, 20, 1, 2, 3, 4, 5};
  std::copy(std::begin(growth), std::end(growth), entry->bonus);
  role->hp = role->max_hp = 50;
  role->equip[4] = treasure;
  role->equip[5] = spare_treasure;  // no collection entry: nothing
  add_equip_bonus(role, -1);
  EXPECT_EQ(role->max_hp, 150);
  EXPECT_EQ(role->hp, 50);
  EXPECT_EQ(role->max_mp, 10);
  EXPECT_EQ(role->max_sp, 20);
  // The words in the order the growth writes them: speed, then magic attack and defence.
  EXPECT_EQ(role->stats[stat_attack], 1);
  EXPECT_EQ(role->stats[stat_defence], 2);
  EXPECT_EQ(role->stats[stat_speed], 3);
  EXPECT_EQ(role->stats[stat_magic_attack], 4);
  EXPECT_EQ(role->stats[stat_magic_defence], 5);
  del_equip_bonus(role, 4);
  EXPECT_EQ(role->max_hp, 50);
  EXPECT_EQ(role->stats[stat_speed], 0);
}

TEST_F(PartyStats, TreasureLevelsRiseUpToTen) {
  gmRoleData[0].equip[4] = 0;  // an empty slot 4 does not skip slot 5
  gmRoleData[0].equip[5] = treasure;
  gmRoleData[1].equip[4] = spare_treasure;
  gmRoleData[2].equip[4] = unreadable;  // cannot be registered: passed over
  raise_treasure_levels(3);
  ASSERT_NE(fame_find(treasure, 1), nullptr);
  ASSERT_NE(fame_find(spare_treasure, 1), nullptr);
  EXPECT_EQ(fame_find(treasure, 1)->level, 4);  // registered at level 1, then raised
  EXPECT_EQ(fame_find(spare_treasure, 1)->level, 4);
  EXPECT_EQ(fame_find(unreadable, 1), nullptr);
  fame_find(treasure, 1)->exp = 33;
  raise_treasure_levels(6);
  const FameNode* top = fame_find(treasure, 1);
  EXPECT_EQ(top->level, 10);
  EXPECT_EQ(top->exp, 0);
  EXPECT_EQ(top->maxed, 1);
}

// A slot-4 treasure that cannot be registered (its object cannot be read) is passed over like an
// empty slot: the member's slot-5 treasure still grows.
TEST_F(PartyStats, ATreasureThatCannotBeRegisteredLeavesTheOtherSlotToGrow) {
  free_fame();
  gmRoleData[0].equip[4] = unreadable;
  gmRoleData[0].equip[5] = treasure;
  raise_treasure_levels(2);
  EXPECT_EQ(fame_find(unreadable, 1), nullptr);
  ASSERT_NE(fame_find(treasure, 1), nullptr);
  EXPECT_EQ(fame_find(treasure, 1)->level, 3);  // registered at level 1, then raised
  free_fame();
  gmRoleData[0].equip[4] = gmRoleData[0].equip[5] = 0;
}

// The fourth record is saved with the party but is no member: its treasure does not grow.
TEST_F(PartyStats, OnlyTheThreeMembersTreasuresGrow) {
  free_fame();
  gmRoleData[3].equip[4] = spare_treasure;
  gmRoleData[1].equip[6] = spare_treasure;  // the word after the treasure slots holds no treasure
  gmRoleData[0].equip[4] = treasure;
  raise_treasure_levels(2);
  EXPECT_EQ(fame_find(spare_treasure, 1), nullptr);
  ASSERT_NE(fame_find(treasure, 1), nullptr);
  EXPECT_EQ(fame_find(treasure, 1)->level, 3);
  EXPECT_EQ(fame_find(treasure, 1)->exp, 0);  // registered without progress
  free_fame();
  gmRoleData[3].equip[4] = gmRoleData[0].equip[4] = gmRoleData[1].equip[6] = 0;
}

TEST_F(PartyStats, AMissingLevelFileIsReportedAndGivesNoExperience) {
  close_exp_data();
  std::filesystem::remove(dir.path() / "LEVEL.gll");
  clear_messages();
  open_exp_data();
  // "open_exp_data(..)錯誤  無法開啟 EXP.DAT"
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"open_exp_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 EXP.DAT"}));
  EXPECT_EQ(get_level_exp(0, 5), 0u);
}

// The members present are the slots whose member flags are set, in slot order.
TEST_F(PartyStats, PresentMembersAreTheSlotsWhoseFlagsAreSet) {
  const struct {
    bool present[party_member_count];
    std::vector<int> slots;
  } cases[] = {{{false, false, false}, {}},
               {{true, true, true}, {0, 1, 2}},
               {{false, true, false}, {1}},
               {{true, false, true}, {0, 2}}};
  for (const auto& c : cases) {
    for (int slot = 0; slot < party_member_count; ++slot) {
      if (c.present[slot]) set_flag(party_member_flags[slot]);
      else clear_flag(party_member_flags[slot]);
    }
    int out[party_member_count] = {-1, -1, -1};
    const int n = present_party_members(out);
    EXPECT_EQ(std::vector<int>(out, out + n), c.slots);
  }
  for (int flag : party_member_flags) clear_flag(flag);
}

TEST_F(PartyStats, TheLevelFileIsReadOnceUntilClosed) {
  std::array<std::vector<LevelRow>, 4> other;
  other[0] = {{5, {}, 0, 999}};
  write("LEVEL.gll", level_gll(other));
  open_exp_data();
  EXPECT_EQ(get_level_exp(0, 5), 500u);
  close_exp_data();
  open_exp_data();
  EXPECT_EQ(get_level_exp(0, 5), 999u);
}

TEST_F(PartyStats, TablesWithoutEndRowsStopAtThePoolEnd) {
  std::array<std::vector<LevelRow>, 4> tables;
  tables[3] = {{1, {}, 0, 10}, {2, {}, 0, 20}};
  write("LEVEL.gll", level_gll(tables, false));
  close_exp_data();
  open_exp_data();
  EXPECT_EQ(get_level_exp(3, 2), 20u);
  EXPECT_EQ(get_level_exp(3, 3), 0u);
}

// A treasure first registered by a level rise starts with no growth points and no experience:
// only the levels given are had, and nothing is carried toward the next conversion.
TEST_F(PartyStats, ATreasureRegisteredByALevelRiseHasNoProgress) {
  free_fame();
  gmRoleData[0].equip[4] = treasure;
  raise_treasure_levels(1);
  const FameNode* node = fame_find(treasure, 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->level, 2);
  EXPECT_EQ(node->points, 0);
  EXPECT_EQ(node->exp, 0);
  free_fame();
  gmRoleData[0].equip[4] = 0;
}

// Closing the level file gives its memory back: loading and closing it again and again keeps
// nothing.
TEST_F(PartyStats, ClosingTheLevelFileGivesItsMemoryBack) {
  close_exp_data();
  const int blocks = mem_mgr.blocks_in_use();
  for (int pass = 0; pass < 3; ++pass) {
    open_exp_data();
    ASSERT_EQ(get_level_exp(0, 5), 500u);
    close_exp_data();
    EXPECT_EQ(mem_mgr.blocks_in_use(), blocks) << pass;
  }
  open_exp_data();
}

}  // namespace
