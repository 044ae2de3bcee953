// The house rules: footprints, ids, labels, costs and refunds, limits, grid marking, landmarks,
// and the checks that saved houses pass before they join the settlement.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/rules/house_costs.h"
#include "base/rules/house_kinds.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "tests/base/base_test.h"

namespace {
using namespace base_test;

class HouseRules : public BaseTest {};

// Writes the 3x3 footprint row by row, at index r*3+c, as three digit groups split by spaces; for
// example, cells 0, 1 and 3 set give "110 100 000".
std::string footprint_text(const HouseRecord& h) {
  std::string s;
  for (int r = 0; r < 3; ++r) {
    if (r) s += ' ';
    for (int c = 0; c < 3; ++c) s += char('0' + h.footprint[r * 3 + c]);
  }
  return s;
}

TEST_F(HouseRules, FootprintsByKindAndQuarterTurn) {
  // Each row gives a kind, its footprint for rotation_step 0 to 3, and its cell count, which is
  // the same at every step; kinds 3, 4, 7, 11 and 14 to 16 look the same at all four steps.
  const struct { int kind; const char* steps[4]; int cells; } table[] = {
      {1, {"110 000 000", "100 100 000", "110 000 000", "100 100 000"}, 2},
      {2, {"110 100 000", "100 110 000", "010 110 000", "110 010 000"}, 3},
      {3, {"110 110 000", "110 110 000", "110 110 000", "110 110 000"}, 4},
      {4, {"110 110 000", "110 110 000", "110 110 000", "110 110 000"}, 4},
      {5, {"011 110 000", "100 110 010", "011 110 000", "100 110 010"}, 4},
      {6, {"001 111 100", "110 010 011", "001 111 100", "110 010 011"}, 5},
      {7, {"110 110 000", "110 110 000", "110 110 000", "110 110 000"}, 4},
      {8, {"110 011 000", "010 110 100", "110 011 000", "010 110 100"}, 4},
      {9, {"100 111 001", "011 010 110", "100 111 001", "011 010 110"}, 5},
      {10, {"110 100 000", "100 110 000", "010 110 000", "110 010 000"}, 3},
      {11, {"110 110 000", "110 110 000", "110 110 000", "110 110 000"}, 4},
      {12, {"111 010 000", "100 110 100", "010 111 000", "010 110 010"}, 4},
      {13, {"101 010 000", "100 010 100", "010 101 000", "010 100 010"}, 3},
      {14, {"010 101 010", "010 101 010", "010 101 010", "010 101 010"}, 4},
      {15, {"010 111 010", "010 111 010", "010 111 010", "010 111 010"}, 5},
      {16, {"101 010 101", "101 010 101", "101 010 101", "101 010 101"}, 5},
      {17, {"101 111 101", "111 010 111", "101 111 101", "111 010 111"}, 7},
  };
  for (const auto& row : table)
    for (int step = 0; step < 4; ++step) {
      HouseRecord h;
      h.kind = row.kind;
      h.rotation_step = std::uint16_t(step);
      compute_house_footprint(&h);
      EXPECT_EQ(footprint_text(h), row.steps[step]) << "kind " << row.kind << " step " << step;
      EXPECT_EQ(h.footprint_cells, row.cells) << "kind " << row.kind;
    }
  // The preset footprint[0] shows that with rotation_step 4 every cell is cleared, none kept from
  // before, while the preset count of 9 is left alone.
  HouseRecord odd;
  odd.kind = 6;
  odd.rotation_step = 4;
  odd.footprint_cells = 9;
  odd.footprint[0] = 1;
  compute_house_footprint(&odd);
  EXPECT_EQ(footprint_text(odd), "000 000 000");
  EXPECT_EQ(odd.footprint_cells, 9) << "a step outside 0-3 keeps the count";
}

// Four houses get ids 1 to 4; dropping the third leaves a gap at 3 that the next add_house must
// fill, slotting the house in between so house_list stays sorted by id.
TEST_F(HouseRules, ANewHouseTakesTheLowestFreeIdInIdOrder) {
  for (int i = 0; i < 4; ++i) add_house(house_items_1 + i, 0, 0, 0, 0);  // ids 1-4
  house_list.erase(house_list.begin() + 2);                             // 1, 2, 4
  HouseRecord* h = add_house(house_weapons_1, 1, 2, 3, 4);
  EXPECT_EQ(h->id, 3);
  ASSERT_EQ(house_list.size(), 4u);
  EXPECT_EQ(house_list[2].get(), h) << "between 2 and 4";
  // These starting values are set by add_house for this kind and these arguments: unplaced,
  // grid_row 5, act 9904, capacity 5 and effect_ids[4] = -1.
  EXPECT_EQ(h->placed, 0);
  EXPECT_EQ(h->grid_row, 5);
  EXPECT_EQ(h->act.act, 9904);
  EXPECT_EQ(h->capacity, 5);
  EXPECT_EQ(h->effect_ids[4], -1);
  // With ids 1 to 4 taken, the lowest free id is 5; kind 18, past the last kind of the footprint
  // table, is refused with nullptr.
  EXPECT_EQ(add_house(house_weapons_1, 0, 0, 0, 0)->id, 5);
  EXPECT_EQ(add_house(18, 0, 0, 0, 0), nullptr);
}

TEST_F(HouseRules, LabelsFillTheLowestGap) {
  // Each case lists the labels held by timber houses and the label next_house_label must give: the
  // smallest non-negative one unused, so {0, 1, 3, 4} gives 2 and {1} gives 0.
  const struct { std::vector<int> labels; int next; } cases[] = {
      {{}, 0}, {{0, 1, 2}, 3}, {{0, 2}, 1}, {{1}, 0}, {{0, 1, 3, 4}, 2},
  };
  for (const auto& c : cases) {
    free_all_houses();
    for (int label : c.labels) add_house(house_timber, 0, 0, 0, 0)->label = label;
    add_house(house_thatch, 0, 0, 0, 0)->label = 7;  // another kind does not count
    EXPECT_EQ(next_house_label(house_timber), c.next) << ::testing::PrintToString(c.labels);
  }
}

// A kind, label or landmark outside its table has no name, rather than one read past the table;
// the table's own first and last entries keep theirs.
TEST_F(HouseRules, NamesOutsideTheirTablesAreEmpty) {
  for (int kind : {-1, 0, 18, 1000}) EXPECT_STREQ(house_kind_name(kind), "") << kind;
  for (int label : {-1, 22, 1000}) EXPECT_STREQ(house_label_text(label), "") << label;
  for (int kind : {-1, 0, 6}) EXPECT_STREQ(landmark_name(kind), "") << kind;
  EXPECT_STRNE(house_kind_name(17), "");
  for (int kind : {1, 5}) EXPECT_STRNE(landmark_name(kind), "") << "the table's first and last landmarks, " << kind;
}

TEST_F(HouseRules, RemovalRefundsHalfOfWhatWasPaid) {
  // built_house yields a house counted as paid; remove_inactive_house takes out one inactive house
  // and returns 1 for it.
  HouseRecord* paid = built_house(house_weapons_1, 0, 0);
  paid->active = 0;
  EXPECT_EQ(remove_inactive_house(), 1);
  EXPECT_EQ(BuildGrid[0], cell_taken) << "the grid is the demolition's to free, not the removal's";
  // Each resource is refunded as an integer half of its cost, rounded down.
  EXPECT_EQ(party_money, house_money / 2) << "25 gives 12";
  EXPECT_EQ(party_metal, 5);
  EXPECT_EQ(party_wood, 10);
  EXPECT_EQ(party_coal, 15);
  HouseRecord* unpaid = add_house(house_weapons_1, 0, 0, 0, 0);
  unpaid->active = 0;
  EXPECT_EQ(remove_inactive_house(), 1);
  EXPECT_EQ(party_money, 12) << "a cancelled placement refunds nothing";
  EXPECT_TRUE(house_list.empty());
  EXPECT_EQ(remove_inactive_house(), 0);
}

// A payment is all or nothing, and neither it nor the limit check marks what is short: only the
// cost check sets the marks that the cost figures are drawn by.
TEST_F(HouseRules, PaymentIsAllOrNothing) {
  // Metal, wood and coal are exactly at cost and money is one short, so a payment that took some
  // resources before checking all of them would show here.
  party_metal = house_metal, party_wood = house_wood, party_coal = house_coal, party_money = house_money - 1;
  const int marks[4] = {1, 0, 1, 0};
  std::copy(std::begin(marks), std::end(marks), cost_enough);
  EXPECT_EQ(pay_house_cost(house_weapons_1, 1), 0);
  EXPECT_EQ(check_house_limit(house_weapons_1, 0), 0);
  EXPECT_EQ(party_metal, house_metal);
  EXPECT_EQ(party_money, house_money - 1);
  EXPECT_TRUE(std::equal(std::begin(marks), std::end(marks), cost_enough)) << "the marks stay as they were";
  ItemData costs{};
  // Reads the kind's level-1 cost record; with money one short, check_build_cost marks metal as
  // enough and money as short.
  ASSERT_EQ(read_Item(house_level_object(house_weapons_1, 1), &costs), 1);
  EXPECT_EQ(check_build_cost(costs), 0);
  EXPECT_EQ(cost_enough[0], 1);
  EXPECT_EQ(cost_enough[3], 0);
  party_money = house_money;
  EXPECT_EQ(pay_house_cost(house_weapons_1, 1), 1);
  EXPECT_EQ(party_metal + party_wood + party_coal + party_money, 0);
  EXPECT_EQ(cost_enough[3], 0) << "paid: the marks are still the check's";
  // cost_enough is shared state, so it is cleared before the next test.
  std::fill(std::begin(cost_enough), std::end(cost_enough), 0);
}

// Both refusals stand at (224, 196), 64 high, the limit's as wide as its text asks, and wait for
// the player's key however long it takes.
TEST_F(HouseRules, AKindOverItsLimitAndShortOfResourcesShowsTheResourceMessage) {
  // Asserts the head talk box's target point, its width, its height of 64, and that min_time and
  // duration are both 0.
  auto expect_waiting_box = [](int width) {
    const TalkMsg* box = talkmsg_head();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_w), int(box->cur_h)}),
              (std::vector<int>{224, 196, width, 64}));
    EXPECT_EQ((std::vector<std::uint32_t>{box->min_time, box->duration}), (std::vector<std::uint32_t>{0, 0}));
  };
  rich();
  // One weapons house is built, so that kind is at its limit while thatch is still allowed; with
  // the second argument 1, the refusal posts one box.
  built_house(house_weapons_1, 0, 0);
  EXPECT_EQ(check_house_limit(house_weapons_1, 1), 0);
  EXPECT_EQ(check_house_limit(house_thatch, 1), 1);
  // "%C9house 4%C0 限制1幢%Q"
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "%C9house 4%C0 \xAD\xAD\xA8\xEE" "1\xBC\x6C%Q");
  // The limit box is 5 wide per byte of its text plus 115: the text is 23 bytes, so the width is
  // 230.
  expect_waiting_box(5 * int(boxes()[0].size()) + 115);
  del_all_talkmsg();
  // With coal at 0 the kind is both over its limit and short, and only the resource message is
  // shown, at the fixed width 225.
  party_coal = 0;
  EXPECT_EQ(check_house_limit(house_weapons_1, 1), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "\xAB\xD8\xB3y\xBB\xDD\xA8" "D\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC%Q");  // 建造需求資源不足%Q
  expect_waiting_box(225);
  del_all_talkmsg();
  EXPECT_EQ(check_house_limit(house_weapons_1, 0), 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(HouseRules, FormationGroundsAllowTwoAndDwellingsTwentyTwo) {
  rich();
  // Two formation grounds reach their limit; 21 brick dwellings still leave room for one more, and
  // the 22nd closes it.
  for (int i = 0; i < 2; ++i) add_house(house_formation, 0, 0, 0, 0);
  EXPECT_EQ(check_house_limit(house_formation, 0), 0);
  for (int i = 0; i < 21; ++i) add_house(house_brick, 0, 0, 0, 0);
  EXPECT_EQ(check_house_limit(house_brick, 0), 1);
  add_house(house_brick, 0, 0, 0, 0);
  EXPECT_EQ(check_house_limit(house_brick, 0), 0);
}

TEST_F(HouseRules, UpgradesRaiseTheLevelAndModelOfTheTwoSpecialKinds) {
  // Upgrading a formation ground raises its level to 2, its capacity to 2 and its model to 9917; a
  // training house gets model 9923 and capacity 1; an items house cannot be upgraded and returns
  // 0.
  HouseRecord* f = add_house(house_formation, 0, 0, 0, 0);
  EXPECT_EQ(upgrade_house_level(f), 1);
  EXPECT_EQ(f->level, 2);
  EXPECT_EQ(f->capacity, 2);
  EXPECT_EQ(f->act.act, 9917);
  HouseRecord* t = add_house(house_training, 0, 0, 0, 0);
  EXPECT_EQ(upgrade_house_level(t), 1);
  EXPECT_EQ(t->act.act, 9923);
  EXPECT_EQ(t->capacity, 1);
  EXPECT_EQ(upgrade_house_level(add_house(house_items_1, 0, 0, 0, 0)), 0);
  // Setting built makes the removal treat the house as paid, so the refund shows which level's
  // costs it uses.
  f->built = 1;
  f->active = 0;
  remove_inactive_house();
  EXPECT_EQ(party_money, house_money / 2) << "the refund is the level-1 record's";
}

TEST_F(HouseRules, MarkingWalksOnlyTheFootprintAndStopsAtItsCount) {
  // BuildGrid is 14 cells wide, with cell = row * 14 + column; cell 0 is blocked before marking to
  // show that marking leaves it blocked.
  BuildGrid[0] = cell_blocked;
  HouseRecord* h = add_house(house_thatch, 0, 0, 0, 0);  // 110 000 000
  h->grid_row = 0;
  h->grid_col = 0;
  mark_house_cells(h);
  EXPECT_EQ(BuildGrid[0], cell_blocked);
  EXPECT_EQ(BuildGrid[1], cell_taken);
  EXPECT_EQ(BuildGrid[2], cell_free);
  // Wrapping would put column 14 on cell 14, the first cell of row 1.
  h->grid_col = 13;  // the second cell lies off the grid
  mark_house_cells(h);
  EXPECT_EQ(BuildGrid[13], cell_taken);
  EXPECT_EQ(BuildGrid[14], cell_free) << "no wrap into the next row";
  unmark_house_cells(h);
  EXPECT_EQ(BuildGrid[13], cell_free);
}

TEST_F(HouseRules, TheDefaultDwellingAndTheActiveHousesOfTheSaveWriter) {
  // The default dwelling is a thatch house with id 1, its z moved from 5700 to 5650, capacity 3
  // and grid cell 75, which is row 5, column 5 on the 14-wide grid.
  HouseRecord* d = add_default_house(9901, 5700, 200, 5700, 0);
  EXPECT_EQ(d->id, 1);
  EXPECT_EQ(d->kind, house_thatch);
  EXPECT_EQ(d->pos.z, 5650.0f);
  EXPECT_EQ(d->capacity, 3);
  EXPECT_EQ(d->grid_row * 14 + d->grid_col, 75);
  EXPECT_EQ(d->footprint_cells, 2);
  HouseRecord* gone = add_house(house_timber, 0, 0, 0, 0);
  add_house(house_brick, 0, 0, 0, 0);
  // The timber house is made inactive, so get_house_at skips it: positions count active houses
  // from 1, so 2 is the brick house, and both 0 and a position past the last give nullptr.
  gone->active = 0;
  EXPECT_EQ(get_house_at(1), d);
  EXPECT_EQ(get_house_at(2)->kind, house_brick);
  EXPECT_EQ(get_house_at(3), nullptr);
  EXPECT_EQ(get_house_at(0), nullptr);
  EXPECT_EQ(has_spare_dwelling(d), 1);
  free_all_houses();
  EXPECT_EQ(get_house_at(1), nullptr);
}

TEST_F(HouseRules, LandmarksFollowTheirFlags) {
  // Two landmark flags and the first mechanism flag are set, so spawning for map 1000 yields three
  // landmarks, each added at the front of landmark_list.
  set_flag(flag_landmark_kite);
  set_flag(flag_landmark_cottage);
  set_flag(flag_mechanism_1);
  spawn_landmarks(1000);
  ASSERT_EQ(landmark_list.size(), 3u);
  EXPECT_EQ(landmark_list[0]->kind, 4) << "newest first";
  EXPECT_EQ(landmark_list[0]->act.qq, 3);
  EXPECT_EQ(landmark_list[2]->kind, 1);
  EXPECT_EQ(landmark_list[2]->rotation, -60.0f);
  EXPECT_EQ(landmark_list[2]->countdown, 200);
  EXPECT_EQ(landmark_list[2]->id, 1) << "ids in the order of creation";
  EXPECT_EQ(landmark_list[0]->id, 3);
  EXPECT_EQ(landmark_list[2]->pos.z, 6950.0f);
  EXPECT_EQ(add_landmark(2, 0, 0, 0, 0), nullptr) << "one of each kind";
  spawn_landmarks(13073);
  EXPECT_EQ(landmark_list.size(), 2u) << "the cottage stays away from that map";
  // Each landmark stays while its keep flag is set: the kite while the first mechanism's flag
  // (5) is, the mechanism house while the second's (6) is.
  set_flag(flag_mechanism_0);
  // drop_landmark removes at most one landmark per call and returns 1 only when it removed one;
  // while a landmark's keep flag is set, it stays.
  EXPECT_EQ(drop_landmark(), 0);
  EXPECT_EQ(landmark_list.size(), 2u);
  clear_flag(flag_mechanism_0);
  EXPECT_EQ(drop_landmark(), 1);
  ASSERT_EQ(landmark_list.size(), 1u);
  EXPECT_EQ(landmark_list[0]->kind, 2);
  EXPECT_EQ(drop_landmark(), 0);
  clear_flag(flag_mechanism_1);
  EXPECT_EQ(drop_landmark(), 1);
  EXPECT_TRUE(landmark_list.empty());
  // Flags are shared state, so all three that were set at the start are cleared.
  clear_flag(flag_landmark_kite);
  clear_flag(flag_landmark_cottage);
  clear_flag(flag_mechanism_1);
}

HouseImage kit_image(const fixtures::HouseImageSpec& house) { return fixtures::house_image(house); }

TEST_F(HouseRules, SavedHousesThatAreNoHousesOfOursAreDroppedAndReported) {
  // Each case breaks one field of an otherwise loadable house (id 3, one resident 134) and names
  // the word its report must contain: kinds 0 and 18, capacity 4 or kind 16 with 6, counts beyond
  // the residents or with a gap, step 4, label 22, ids 0, 128 and the taken 2, and footprints off
  // the grid.
  const struct { const char* fault; void (*change)(fixtures::HouseImageSpec&); } cases[] = {
      {"kind", [](fixtures::HouseImageSpec& s) { s.kind = 18; }},
      {"kind", [](fixtures::HouseImageSpec& s) { s.kind = 0; }},
      {"capacity", [](fixtures::HouseImageSpec& s) { s.capacity = 4; }},
      {"capacity", [](fixtures::HouseImageSpec& s) { s.kind = 16, s.capacity = 6; }},
      {"resident count", [](fixtures::HouseImageSpec& s) { s.resident_count = 4; }},
      {"resident run", [](fixtures::HouseImageSpec& s) { s.resident_count = 2; }},
      {"resident run", [](fixtures::HouseImageSpec& s) { s.resident_count = 2, s.residents = {{134, 0}, {0, 0}, {135, 0}}; }},
      {"rotation step", [](fixtures::HouseImageSpec& s) { s.rotation_step = 4; }},
      {"label", [](fixtures::HouseImageSpec& s) { s.label = 22; }},
      {"id", [](fixtures::HouseImageSpec& s) { s.id = 0; }},
      {"id", [](fixtures::HouseImageSpec& s) { s.id = 128; }},
      {"id", [](fixtures::HouseImageSpec& s) { s.id = 2; }},
      {"footprint", [](fixtures::HouseImageSpec& s) { s.grid_col = 13; }},
      {"footprint", [](fixtures::HouseImageSpec& s) { s.grid_row = -1; }},
  };
  fixtures::HouseImageSpec first;
  first.id = 2;
  first.grid_row = 0, first.grid_col = 0;
  // Each case starts from a list holding only the house with id 2, which gives the duplicate-id
  // case something to collide with and must be the only house left after the refusal.
  for (const auto& c : cases) {
    free_all_houses();
    clear_messages();
    ASSERT_EQ(add_saved_house(kit_image(first)), 1);
    fixtures::HouseImageSpec house;
    house.id = 3;
    house.residents = {{134, 0}};
    house.resident_count = 1;
    c.change(house);
    EXPECT_EQ(add_saved_house(kit_image(house)), 0) << c.fault;
    EXPECT_EQ(house_list.size(), 1u) << c.fault;
    ASSERT_FALSE(messages().empty());
    EXPECT_NE(messages().back().find(c.fault), std::string::npos) << messages().back();
  }
}

// Kind 17 at step 1 covers rows 10 to 12 and columns 11 to 13; the middle row takes only column
// 12, so (11, 11) stays free.
TEST_F(HouseRules, ASavedHouseJoinsTheEndMarksItsCellsAndDropsItsEmitters) {
  fixtures::HouseImageSpec hall;
  hall.id = 4;
  hall.kind = 17, hall.capacity = 1, hall.act = 9922;
  hall.grid_row = 10, hall.grid_col = 11, hall.rotation_step = 1;  // 111 010 111
  hall.footprint = {};                                            // recomputed
  hall.effect_ids = {5, 6, 7, 8, 150};
  ASSERT_EQ(add_saved_house(kit_image(hall)), 1);
  const HouseRecord& h = *house_list.back();
  EXPECT_EQ(h.footprint_cells, 7);
  EXPECT_EQ(h.effect_ids[0], -1);
  EXPECT_EQ(h.effect_ids[3], -1);
  EXPECT_EQ(h.effect_ids[4], 150) << "the hall keeps its floating phase";
  EXPECT_EQ(BuildGrid[10 * 14 + 11], cell_taken);
  EXPECT_EQ(BuildGrid[11 * 14 + 11], cell_free);
  EXPECT_EQ(BuildGrid[12 * 14 + 13], cell_taken);
}

TEST_F(HouseRules, ASavedFootprintIsCheckedRowByRowAtTheGridsCorner) {
  // Kind 5 unturned is 011 110 000: from row 11, column 11 its third row and column stay
  // empty where they would leave the grid, so it loads; one column further right it does not.
  fixtures::HouseImageSpec shop;
  shop.kind = 5, shop.capacity = 5, shop.act = 9905;
  shop.grid_row = 11, shop.grid_col = 11;
  ASSERT_EQ(add_saved_house(kit_image(shop)), 1);
  // Row 11 takes columns 12 and 13, and row 12 takes columns 11 and 12; at column 12, the first
  // row's third cell would fall on column 14, so that load is refused.
  EXPECT_EQ(BuildGrid[11 * 14 + 13], cell_taken);
  EXPECT_EQ(BuildGrid[12 * 14 + 11], cell_taken);
  free_all_houses();
  shop.grid_col = 12;
  EXPECT_EQ(add_saved_house(kit_image(shop)), 0);
}

// A saved house whose footprint's first column lies left of the grid is damaged: dropped and
// reported.
TEST_F(HouseRules, ASavedHouseOffTheGridsLeftEdgeIsDropped) {
  fixtures::HouseImageSpec house;
  house.id = 3;
  house.grid_row = 4, house.grid_col = -1;
  clear_messages();
  EXPECT_EQ(add_saved_house(kit_image(house)), 0);
  EXPECT_TRUE(house_list.empty());
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages().back().find("footprint"), std::string::npos) << messages().back();
  house.grid_col = 0;
  EXPECT_EQ(add_saved_house(kit_image(house)), 1) << "one column right it loads";
}

// A saved build grid comes back cell for cell, its first cell too; its taken cells come back free,
// for the saved houses to mark again.
TEST_F(HouseRules, ASavedGridComesBackWholeWithItsTakenCellsFree) {
  // Cell 0 and the last cell are blocked to show both ends are copied, cell 5 is taken to show it
  // comes back free, and cell 6 checks that a free cell stays free.
  std::array<std::int32_t, build_grid_cells> cells{};
  cells.fill(cell_free);
  cells[0] = cell_blocked;
  cells[build_grid_cells - 1] = cell_blocked;
  cells[5] = cell_taken;
  load_saved_grid(cells);
  EXPECT_EQ(BuildGrid[0], cell_blocked);
  EXPECT_EQ(BuildGrid[build_grid_cells - 1], cell_blocked);
  EXPECT_EQ(BuildGrid[5], cell_free);
  EXPECT_EQ(BuildGrid[6], cell_free);
}

TEST_F(HouseRules, LinksToNoHouseOrNoPartnerAreClearedAfterLoading) {
  fixtures::HouseImageSpec dwelling;
  dwelling.id = 1;
  dwelling.resident_count = 3;
  // By these data, a link stands only where the named house exists and holds the same monster
  // linking back: 134 lives in both houses, with links 2 and 1; 135 names id 9, which does not
  // exist; 136 and 137 each name a house that lacks them.
  dwelling.residents = {{134, 2}, {135, 9}, {136, 2}};  // a worker, a link to nothing, a broken pair
  fixtures::HouseImageSpec shop;
  shop.id = 2, shop.kind = 4, shop.capacity = 5, shop.act = 9904, shop.grid_row = 0, shop.grid_col = 0;
  shop.footprint = {};
  shop.resident_count = 2;
  shop.residents = {{134, 1}, {137, 1}};
  ASSERT_EQ(add_saved_house(kit_image(dwelling)), 1);
  ASSERT_EQ(add_saved_house(kit_image(shop)), 1);
  // Runs after both houses are in, since the dwelling's links name id 2, which is loaded second.
  clear_broken_house_links();
  const HouseRecord& d = *house_list[0];
  const HouseRecord& w = *house_list[1];
  EXPECT_EQ(d.residents[0].link, 2);
  EXPECT_EQ(d.residents[1].link, 0);
  EXPECT_EQ(d.residents[2].link, 0);
  EXPECT_EQ(w.residents[0].link, 1);
  EXPECT_EQ(w.residents[1].link, 0);
}

// The slots past a saved house's capacity are not its own: whatever they hold, the house is
// taken as its first slots tell it, without a report.
TEST_F(HouseRules, ASavedHousesSlotsPastItsCapacityAreNotRead) {
  free_all_houses();
  clear_messages();
  fixtures::HouseImageSpec house;
  // Capacity 2 leaves slot 2 outside the house, so 135 there is ignored instead of being read as a
  // resident run with a gap.
  house.capacity = 2, house.resident_count = 1;
  house.residents = {{134, 0}, {0, 0}, {135, 0}};
  ASSERT_EQ(add_saved_house(kit_image(house)), 1);
  ASSERT_EQ(house_list.size(), 1u);
  EXPECT_EQ(house_list[0]->resident_count, 1);
  EXPECT_EQ(house_list[0]->residents[0].monster, 134);
  EXPECT_TRUE(messages().empty());
}

// Each of the four resources (metal, wood, coal, money) bars a house alone: one short of the kind's
// cost refuses the payment, the limit check and the cost check, and the cost check marks it alone.
TEST_F(HouseRules, EachResourceShortOfTheCostBarsTheHouseAlone) {
  // Each pass puts all four resources exactly at cost except one, which is one short, and checks
  // that every check refuses alike.
  std::int32_t* const resources[4] = {&party_metal, &party_wood, &party_coal, &party_money};
  const int cost[4] = {house_metal, house_wood, house_coal, house_money};
  ItemData costs{};
  ASSERT_EQ(read_Item(house_level_object(house_weapons_1, 1), &costs), 1);
  for (int short_one = 0; short_one < 4; ++short_one) {
    SCOPED_TRACE(short_one);
    del_all_talkmsg();
    for (int r = 0; r < 4; ++r) *resources[r] = cost[r] - (r == short_one ? 1 : 0);
    EXPECT_EQ(check_house_limit(house_weapons_1, 1), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"\xAB\xD8\xB3y\xBB\xDD\xA8" "D\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC%Q"});
    EXPECT_EQ(pay_house_cost(house_weapons_1, 1), 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(*resources[r], cost[r] - (r == short_one ? 1 : 0)) << "nothing paid";
    EXPECT_EQ(check_build_cost(costs), 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(cost_enough[r], r == short_one ? 0 : 1) << "resource " << r;
  }
  std::fill(std::begin(cost_enough), std::end(cost_enough), 0);
}

}  // namespace
