// Encounters and chance rolls, against the seeded random generator.
#include "data/encounters.h"

#include "core/random_r250.h"
#include "data/byte_writer.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/maps_writer.h"

namespace {
using namespace fixtures;

class Encounters : public data_test::DataTest {
 protected:
  Encounters() {
    db.encounter_sets = {{{{{30, 0}, {30, 50}, {30, 100}, {30, 100}}}}};
    db.battle_areas = {{1, {0, 0, 0}, {100, 100, 100}, {11, 12}},
                       {1, {50, 50, 50}, {150, 150, 150}, {21}},
                       {2, {0, 0, 0}, {100, 100, 100}, {}}};
    db.rage_rows = {{{{{10, 5}, {20, 12}, {20, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
                    {{{{200, 10}, {100, 10}, {255, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}};
    db.excite_rows = {{{{{5, 10}, {5, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}};
    db.mood_rows = db.excite_rows;
  }
  ~Encounters() override { free_btl_area_table(); }

  void load_map(std::uint16_t map, std::uint16_t set) {
    write("maps.dat", maps_dat(db));
    open_maps_data();
    free_btl_area_table();
    GetBtlAreaTable(map, &btl_area_head);
    map_record.encounter_set = set;
  }
  MapRole role_at(float x, float y, float z) {
    MapRole role;
    role.anim.box = {{-10, -10, -10, 0}, {10, 10, 10, 0}};
    role.X = x, role.Y = y, role.Z = z;
    return role;
  }
  MapsDat db;
};

TEST_F(Encounters, AreasAreListedInReverseTableOrder) {
  load_map(1, 1);
  BtlArea* first = btl_area_head.next;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->next, nullptr);
  EXPECT_FLOAT_EQ(first->corner1[0], 50.0f);
  EXPECT_FLOAT_EQ(first->corner2[2], 150.0f);
  EXPECT_FLOAT_EQ(first->next->corner2[1], 100.0f);
}

TEST_F(Encounters, EachCornerKeepsItsThreeCoordinatesInOrder) {
  db.battle_areas = {{1, {0, 0, 0}, {9, 9, 9}, {}}, {3, {1, 2, 3}, {40, 50, 60}, {7}}};
  load_map(3, 1);
  BtlArea* area = btl_area_head.next;
  ASSERT_NE(area, nullptr);
  const float corner1[3] = {1, 2, 3}, corner2[3] = {40, 50, 60};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(area->corner1[i], corner1[i]) << i;
    EXPECT_FLOAT_EQ(area->corner2[i], corner2[i]) << i;
  }
  EXPECT_EQ(area->next, nullptr);
}

TEST_F(Encounters, TheRollFollowsTheThresholdsAndThePercentOfThePairTaken) {
  load_map(1, 1);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    MapRole role = role_at(20, 20, 20);  // inside the first area only
    init_random(seed);
    EXPECT_EQ(roll_encounter(&role, 10, 0), 0) << seed;  // first pair: 0 percent
    init_random(seed);
    std::uint16_t got = roll_encounter(&role, 45, 0);  // second pair: 50 percent
    init_random(seed);
    unsigned r = rand_below(100);
    std::uint16_t expected = 50 > r ? (rand_below(2) == 0 ? 11 : 12) : 0;
    EXPECT_EQ(got, expected) << seed;
  }
}

TEST_F(Encounters, ACounterPastAllThresholdsNeverFightsOrDraws) {
  load_map(1, 1);
  MapRole role = role_at(20, 20, 20);
  init_random(7);
  unsigned first = rand_below(100);
  init_random(7);
  EXPECT_EQ(roll_encounter(&role, 120, 0), 0);
  EXPECT_EQ(rand_below(100), first);
}

TEST_F(Encounters, AForcedRollTakesTheFirstPairStillDrawsAndFights) {
  load_map(1, 1);
  MapRole role = role_at(20, 20, 20);
  init_random(9);
  std::uint16_t got = roll_encounter(&role, 500, 1);
  init_random(9);
  rand_below(100);
  EXPECT_EQ(got, rand_below(2) == 0 ? 11 : 12);
}

TEST_F(Encounters, TheLaterOfTwoOverlappingAreasWinsAndOutsideIsPeace) {
  load_map(1, 1);
  MapRole both = role_at(75, 75, 75);
  EXPECT_EQ(roll_encounter(&both, 0, 1), 21);
  MapRole outside = role_at(500, 0, 0);
  EXPECT_EQ(roll_encounter(&outside, 0, 1), 0);
  MapRole touching = role_at(-10, 50, 50);  // its box ends on the first area's edge: no overlap
  EXPECT_EQ(roll_encounter(&touching, 0, 1), 0);
}

// An area is a box of its own height and depth: a flat area covers only its low band.
TEST_F(Encounters, AnAreaIsABoxOfItsOwnSides) {
  db.battle_areas.push_back({3, {0, 0, 0}, {100, 20, 300}, {31}});
  load_map(3, 1);
  MapRole above = role_at(50, 50, 50);
  EXPECT_EQ(roll_encounter(&above, 0, 1), 0);
  MapRole deep_inside = role_at(50, 10, 250);
  EXPECT_EQ(roll_encounter(&deep_inside, 0, 1), 31);
  MapRole beyond = role_at(150, 10, 250);
  EXPECT_EQ(roll_encounter(&beyond, 0, 1), 0);
  // Its west side is the first corner's x, whatever its low side's height.
  db.battle_areas.push_back({4, {200, 0, 0}, {300, 20, 300}, {41}});
  load_map(4, 1);
  MapRole west_of_it = role_at(150, 10, 250);
  EXPECT_EQ(roll_encounter(&west_of_it, 0, 1), 0);
  MapRole within = role_at(250, 10, 250);
  EXPECT_EQ(roll_encounter(&within, 0, 1), 41);
}

// Nor does it draw a group: after the roll the generator stands where the percent draw left it.
TEST_F(Encounters, AnAreaWithoutGroupsOrWithABadListGivesNoBattle) {
  load_map(2, 1);
  MapRole role = role_at(20, 20, 20);
  const auto draw_after_roll = [&] {
    init_random(5);
    EXPECT_EQ(roll_encounter(&role, 0, 1), 0);
    return rand_below(1000);
  };
  init_random(5);
  rand_below(100);
  const unsigned after_percent_draw = rand_below(1000);
  EXPECT_EQ(draw_after_roll(), after_percent_draw);
  btl_area_head.next->groups = 0x7FFFFFF0;  // a list outside the pool
  EXPECT_EQ(draw_after_roll(), after_percent_draw);
  btl_area_head.next->groups = -4;
  EXPECT_EQ(draw_after_roll(), after_percent_draw);
}

// A group list whose count runs past the end of the pool: the draw is made among the groups that
// lie inside it, and nothing past the pool is read.
TEST_F(Encounters, AGroupListRunningPastThePoolDrawsAmongTheGroupsInside) {
  load_map(1, 1);
  std::uint8_t* end = gmMapsPool.bytes + gmMapsPool.size;
  end[-4] = 0xE8, end[-3] = 0x03;  // 1000 groups
  end[-2] = 33, end[-1] = 0;       // of which only the first lies inside the pool
  btl_area_head.next->groups = static_cast<std::int32_t>(gmMapsPool.size - 4);
  MapRole role = role_at(120, 120, 120);
  for (unsigned seed = 1; seed <= 10; ++seed) {
    init_random(seed);
    EXPECT_EQ(roll_encounter(&role, 0, 1), 33) << seed;
  }
}

TEST_F(Encounters, SetZeroOrASetPastTheTableNeverFights) {
  load_map(1, 0);
  MapRole role = role_at(20, 20, 20);
  EXPECT_EQ(roll_encounter(&role, 45, 1), 0);
  map_record.encounter_set = 400;
  EXPECT_EQ(roll_encounter(&role, 45, 1), 0);
}

// The chance rule: the entry taken fires when its chance in tenths reaches rand_below(10) + 1.
bool replay_fires(unsigned seed, int chance) {
  init_random(seed);
  return chance >= static_cast<int>(rand_below(10) + 1);
}

TEST_F(Encounters, RageStrikeChancesAreRaisedAndCappedAtNine) {
  load_map(1, 1);
  struct Case {
    std::uint8_t counter;
    std::uint16_t percent_bonus, chance_bonus;
    int chance;
  };
  const Case cases[] = {
      {5, 0, 0, 5},    // first entry
      {15, 0, 0, 9},   // second entry: 12 capped at 9
      {35, 0, 0, 4},   // third entry
      {35, 50, 0, 6},  // 4 + 4 * 50 / 100
      {35, 50, 1, 7},  // (4 + 1) + 5 * 50 / 100
      {35, 0, 8, 9},
      {5, 0, 5, 9},    // 10 is capped too
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
      init_random(seed);
      int got = roll_rage_strike(0, c.counter, c.percent_bonus, c.chance_bonus, 0);
      EXPECT_EQ(got, replay_fires(seed, c.chance) ? 1 : 0) << int(c.counter) << " seed " << seed;
    }
  }
  EXPECT_EQ(roll_rage_strike(0, 60, 0, 0, 0), 0);  // past every weight
  // Forced: the first entry is taken and fires whatever the draw, though its chance is 5.
  for (unsigned seed = 1; seed <= 25; ++seed) {
    init_random(seed);
    EXPECT_EQ(roll_rage_strike(0, 60, 0, 0, 1), 1) << "seed " << seed;
  }
  EXPECT_EQ(roll_rage_strike(9, 0, 0, 0, 1), 0);   // no such row
  // A forced strike still draws its chance: the random sequence moves on as for any roll.
  init_random(7);
  rand_below(10);
  const auto after_one_draw = rand_below(1000);
  init_random(7);
  EXPECT_EQ(roll_rage_strike(0, 60, 0, 0, 1), 1);
  EXPECT_EQ(rand_below(1000), after_one_draw);
}

TEST_F(Encounters, WeightsAddUpInEightBits) {
  load_map(1, 1);
  // 200, then 300 wraps to 44, then 299 wraps to 43: a counter of 201 takes no entry.
  EXPECT_EQ(roll_rage_strike(1, 201, 0, 0, 0), 0);
  init_random(3);
  EXPECT_EQ(roll_rage_strike(1, 200, 0, 0, 0), 1);  // chance 10 always fires
}

TEST_F(Encounters, ExcitementAtZeroTakesTheFirstEntryButMoodsAtZeroNeverFire) {
  load_map(1, 1);
  EXPECT_EQ(roll_excite(0, 0), 1);  // chance 10
  EXPECT_EQ(roll_excite(0, 7), 0);  // second entry: chance 0
  init_random(4);
  unsigned first = rand_below(10);
  init_random(4);
  EXPECT_EQ(roll_mood(0, 0), 0);
  EXPECT_EQ(rand_below(10), first);  // nothing was drawn
  EXPECT_EQ(roll_mood(0, 3), 1);
}

// A group list may lie anywhere inside the pool, its very first bytes too.
TEST_F(Encounters, AGroupListAtTheStartOfThePoolIsDrawnFrom) {
  load_map(1, 1);
  gmMapsPool.bytes[0] = 1, gmMapsPool.bytes[1] = 0;   // one group
  gmMapsPool.bytes[2] = 44, gmMapsPool.bytes[3] = 0;  // number 44
  btl_area_head.next->groups = 0;
  MapRole role = role_at(120, 120, 120);
  EXPECT_EQ(roll_encounter(&role, 0, 1), 44);
}

}  // namespace
