// The production pages: the recipe check, payment and refund as one unit, and the order flow
// of the page (the list pass, opening, plus and minus, cancelling, the completion message and
// the delivery).
#include "base/pages/production_screen.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/base_camp.h"
#include "base/pages/residents_screen.h"
#include "base/pages/workers_screen.h"
#include "base/pages/formation_screen.h"
#include "base/pages/production_screen_seams.h"
#include "base/pages/training_screen.h"
#include "base/rules/house_kinds.h"
#include "base/rules/recipe.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/frame_timer.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "data/item_list.h"
#include "data/maps_db.h"
#include "script/talk_interpreter.h"
#include "script/talk_queue.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/maps_writer.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace {
using namespace base_test;

enum : std::uint16_t {
  sword = 140, herb, rare, twin, four, stone, bone, gem, treasure, rare_treasure, ingot, five, pebble
};
constexpr std::uint16_t salt = 5;
constexpr std::uint16_t recipe_flag = 900;

// 生產技能不足, 生產資源不足, 特殊資源不足 as the shortage message gives them.
const std::string skills_short = " \xA5\xCD\xB2\xA3\xA7\xDE\xAF\xE0\xA4\xA3\xA8\xAC  ";
const std::string resources_short = " \xA5\xCD\xB2\xA3\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC  ";
const std::string materials_short = " \xAF\x53\xAE\xED\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC  ";
const std::string held_cap_text = "\xAD\xD3\xBC\xC6\xA4\x77\xB9\x46\xA4\x57\xAD\xAD%Q";  // 個數已達上限

class Production : public BaseTest {
 protected:
  Production() {
    using fixtures::ObjectRecord;
    std::vector<ObjectRecord> objects;
    while (objects.size() < pebble) objects.push_back(ObjectRecord::empty_record());
    objects[wolf - 1] = ObjectRecord().name("wolf").kind(111).level(3);
    objects[sword - 1] = ObjectRecord().name("sword").kind(101).costs(0, 0, 0, 20).materials({herb, 0, 0, 0, 0})
                             .skill_need(1, 0, 0, 0);
    objects[herb - 1] = ObjectRecord().name("herb").kind(201);
    for (std::uint16_t m : {stone, bone, gem}) objects[m - 1] = ObjectRecord().name("matter").kind(201);
    objects[rare - 1] = ObjectRecord().name("rare").kind(101).level(1).costs(0, 0, 0, 50);
    objects[twin - 1] = ObjectRecord().name("twin").kind(101).materials({herb, herb, 0, 0, 0});
    objects[four - 1] = ObjectRecord().name("four").kind(101).materials({herb, stone, bone, gem, 0});
    objects[five - 1] = ObjectRecord().name("five").kind(101).materials({herb, stone, bone, gem, pebble});
    objects[pebble - 1] = objects[salt - 1] = ObjectRecord().name("matter").kind(201);
    objects[treasure - 1] = ObjectRecord().name("bell").kind(206).costs(0, 0, 0, 10);
    objects[rare_treasure - 1] = ObjectRecord().name("jade").kind(206).level(1).costs(0, 0, 0, 10);
    objects[ingot - 1] = ObjectRecord().name("ingot").kind(101).costs(3, 4, 5, 6);
    use_objects(objects);
    fixtures::MapsDat db;
    db.recipes[1] = {{1, recipe_flag, {sword, rare, twin, four}}, {2, recipe_flag, {herb}}};
    db.recipes[3] = {{1, recipe_flag, {treasure, rare_treasure}}};
    write("maps.dat", fixtures::maps_dat(db));
    open_maps_data();
    set_flag(recipe_flag);
    shop_ = built_house(house_weapons_1, 0, 0);
    shop_->skill_totals[0] = 1;
    picked_house_id = shop_->id;
    production_recipe_key = 1;
    reset_production_screens();
  }
  ~Production() override {
    reset_production_screens();
    free_item_list(&party_bag);
    for (RoleData& r : gmRoleData) r = RoleData{};
    clear_flag(recipe_flag);
    picked_house_id = 0;
    base_sub_mode = 0;
    close_maps_data();
  }
  static ItemData record(std::uint16_t id) {
    ItemData d{};
    EXPECT_EQ(read_Item(id, &d), 1);
    return d;
  }
  static int bag(std::uint16_t id) { return get_item_num(&party_bag, id); }
  static void give(std::uint16_t id, int n) { add_item(&party_bag, id, std::uint16_t(n), 2); }
  // The weapons page with its list passed once and the cursor on the row (1-based).
  // The completion's message: at (224, 196), 64 high, as wide as 5 a byte of its text and `extra`.
  static void expect_done_box(int extra) {
    const TalkMsg* box = talkmsg_head();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, box->width, box->height}),
              (std::vector<int>{224, 196, 5 * int(boxes()[0].size()) + extra, 64}));
  }
  ProductionScreen& weapons_on(int row) {
    ProductionScreen& s = production_screen(base_weapons);
    s.cursor = row;
    list_production_recipes(s, production_family(base_weapons));
    return s;
  }
  // The weapons page on its first row, the party able to pay three swords, the pointer resting
  // over nothing after a key.
  ProductionScreen& weapons_by_keys() {
    base_sub_mode = base_weapons;
    party_money = 100;
    give(herb, 3);
    mouse_keyboard_lock = 1;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    return weapons_on(1);
  }
  HouseRecord* shop_ = nullptr;
};

TEST_F(Production, TheRecipeCheckNamesEveryShortageOnceInItsOrder) {
  struct Case {
    const char* name;
    std::uint16_t piece;
    int n, skill, money, herbs;
    std::vector<std::uint16_t> others;  // one piece of each
    int result;
    std::string message;
  } cases[] = {
      {"enough", sword, 1, 1, 20, 1, {}, 1, ""},
      {"skill short", sword, 1, 0, 20, 1, {}, 0, skills_short + "%Q"},
      {"money for one, not two", sword, 2, 1, 30, 2, {}, 0, resources_short + "%Q"},
      {"herbs for one, not two", sword, 2, 1, 40, 1, {}, 0, materials_short + "%Q"},
      {"a repeated material counts twice", twin, 1, 0, 0, 1, {}, 0, materials_short + "%Q"},
      {"both of a repeated material", twin, 1, 0, 0, 2, {}, 1, ""},
      {"all short", sword, 1, 0, 0, 0, {}, 0, skills_short + resources_short + materials_short + "%Q"},
      {"a fourth distinct material is checked too", four, 1, 0, 0, 1, {stone, bone}, 0, materials_short + "%Q"},
      {"all four materials", four, 1, 0, 0, 1, {stone, bone, gem}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    free_item_list(&party_bag);
    del_all_talkmsg();
    shop_->skill_totals[0] = c.skill;
    party_money = c.money;
    if (c.herbs) give(herb, c.herbs);
    for (std::uint16_t m : c.others) give(m, 1);
    const ItemData piece = record(c.piece);
    EXPECT_EQ(check_recipe(&piece, c.n, 1), c.result);
    EXPECT_EQ(boxes(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // The box is 210 wide and grows 16 for every eight bytes of its text; it stands at (224, 196)
    // and stays until a key, which counts at once.
    if (const TalkMsg* box = talkmsg_head()) {
      EXPECT_EQ(box->width, 210);
      EXPECT_EQ(box->height, 16 * int(c.message.size() / 8) + 35);
      EXPECT_EQ((std::vector<int>{box->target_x, box->target_y}), (std::vector<int>{224, 196}));
      EXPECT_EQ((std::vector<std::uint32_t>{box->min_time, box->duration}), (std::vector<std::uint32_t>{0, 0}));
    }
  }
  // The table shows the repeated material once with two pieces, and three of four materials.
  const ItemData twins = record(twin), fours = record(four);
  check_recipe(&twins, 1, 0);
  EXPECT_EQ(recipe_materials[0].object, herb);
  EXPECT_EQ(recipe_materials[0].per_unit, 2);
  EXPECT_EQ(recipe_materials[1].object, 0);
  check_recipe(&fours, 1, 0);
  EXPECT_EQ(recipe_materials[2].object, bone);
}

// Each of the four resources (metal, wood, coal, money) is checked for the whole order: one
// short of two pieces' cost refuses the order with the resources' word and marks that one alone.
TEST_F(Production, EachResourceShortOfTheWholeOrderIsMarkedAlone) {
  std::int32_t* const resources[4] = {&party_metal, &party_wood, &party_coal, &party_money};
  const int two_pieces[4] = {6, 8, 10, 12};
  const ItemData piece = record(ingot);
  for (int short_one = -1; short_one < 4; ++short_one) {
    SCOPED_TRACE(short_one);
    del_all_talkmsg();
    for (int r = 0; r < 4; ++r) *resources[r] = two_pieces[r] - (r == short_one ? 1 : 0);
    EXPECT_EQ(check_recipe(&piece, 2, 1), short_one < 0 ? 1 : 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(resource_ok[r], r == short_one ? 0 : 1) << "resource " << r;
    EXPECT_EQ(boxes(), short_one < 0 ? std::vector<std::string>{} : std::vector<std::string>{resources_short + "%Q"});
  }
  party_metal = party_wood = party_coal = party_money = 0;
}

// With no house of the picked id in the list the workshop has no skills: a piece that needs one
// is refused for its skills, a piece that needs none is not.
TEST_F(Production, AWorkshopMissingFromTheListHasNoSkills) {
  party_money = 100;
  give(herb, 1);
  picked_house_id = shop_->id + 1;
  ASSERT_EQ(find_house(picked_house_id), nullptr);
  const struct { int need, result; } cases[] = {{1, 0}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.need);
    ItemData piece = record(sword);
    piece.skill_need[0] = std::uint8_t(c.need);
    EXPECT_EQ(check_recipe(&piece, 1, 0), c.result);
    EXPECT_EQ(skill_ok[0], c.result);
  }
  picked_house_id = shop_->id;
}

TEST_F(Production, PaymentTakesAllOrNothingAndARefundGivesBackWhatItTook) {
  const ItemData piece = record(four);
  party_money = 7;
  give(herb, 5);
  give(stone, 5);
  give(bone, 5);
  give(gem, 4);  // one short of five pieces
  EXPECT_EQ(pay_recipe(&piece, 5), 0);
  EXPECT_EQ(bag(herb), 5);
  EXPECT_EQ(bag(stone), 5);
  give(gem, 1);
  EXPECT_EQ(pay_recipe(&piece, 5), 1);
  for (std::uint16_t m : {herb, stone, bone, gem}) EXPECT_EQ(bag(m), 0) << m;
  refund_recipe(&piece, 5);
  for (std::uint16_t m : {herb, stone, bone, gem}) EXPECT_EQ(bag(m), 5) << m;
  // Costs: five pieces of a sword's 20 money are not one piece's.
  const ItemData swords = record(sword);
  party_money = 60;
  give(herb, 5);
  EXPECT_EQ(pay_recipe(&swords, 5), 0);
  EXPECT_EQ(party_money, 60);
}

// A piece with a different material in each of its five slots takes one of each; the bag's other
// pieces keep their number and their order.
TEST_F(Production, APieceOfFiveDifferentMaterialsTakesOneOfEachAndNothingElse) {
  const ItemData piece = record(five);
  give(salt, 2);
  give(ingot, 3);
  for (std::uint16_t m : {herb, stone, bone, gem, pebble}) give(m, 2);
  ASSERT_EQ(pay_recipe(&piece, 1), 1);
  for (std::uint16_t m : {herb, stone, bone, gem, pebble}) EXPECT_EQ(bag(m), 1) << m;
  std::vector<std::pair<std::uint16_t, int>> rest;
  for (const ItemNode* n = party_bag.next; n; n = n->next)
    if (n->object == salt || n->object == ingot) rest.emplace_back(n->object, n->count);
  EXPECT_EQ(rest, (std::vector<std::pair<std::uint16_t, int>>{{ingot, 3}, {salt, 2}}));
}

TEST_F(Production, CancellingAnOrderOfFiveRefundsFiveOfEveryCostAndMaterial) {
  party_money = 200;
  give(herb, 7);
  ProductionScreen& s = weapons_on(1);
  const ProductionFamily& f = production_family(base_weapons);
  open_production_order(s, f);
  ASSERT_EQ(s.state, production_order);
  for (int i = 0; i < 4; ++i) production_plus(s);
  EXPECT_EQ(s.quantity, 5);
  EXPECT_EQ(party_money, 100);
  EXPECT_EQ(bag(herb), 2);
  production_minus(s);
  EXPECT_EQ(s.quantity, 4);
  EXPECT_EQ(party_money, 120);
  for (int i = 0; i < 4; ++i) production_minus(s);
  EXPECT_EQ(s.quantity, 1) << "an order keeps one piece";
  EXPECT_EQ(party_money, 180);
  EXPECT_EQ(bag(herb), 6);
  cancel_production_order(s);
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(s.quantity, 0);
  EXPECT_EQ(party_money, 200);
  EXPECT_EQ(bag(herb), 7);
  EXPECT_EQ(find_item(&party_bag, herb)->new_count, 5) << "the materials come back as new pieces";
}

TEST_F(Production, NinetyEightHeldAllowsAnOrderOfOne) {
  party_money = 200;
  give(herb, 5);
  give(sword, 98);
  ProductionScreen& s = weapons_on(1);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(s.quantity, 1);
  EXPECT_EQ(party_money, 180);
  production_plus(s);  // pays and gives back at once
  EXPECT_EQ(s.quantity, 1);
  EXPECT_EQ(party_money, 180);
  EXPECT_EQ(bag(herb), 4);
  cancel_production_order(s);
  give(sword, 1);
  list_production_recipes(s, production_family(base_weapons));
  open_production_order(s, production_family(base_weapons));
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(boxes(), std::vector<std::string>{held_cap_text});
}

// The notice of a full stock is a box sized to its text, five pixels a byte and 150 more, at the
// build rules' place (224, 196).
TEST_F(Production, TheFullStockNoticeIsSizedToItsText) {
  party_money = 200;
  give(herb, 5);
  give(sword, 99);
  ProductionScreen& s = weapons_on(1);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(boxes(), std::vector<std::string>{held_cap_text});
  const TalkMsg* box = talkmsg_head();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width, 5 * held_cap_text.size() + 150);
  EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_h)}), (std::vector<int>{224, 196, 64}))
      << "the build rules' place";
}

TEST_F(Production, ATreasureWornByAPartyMemberIsHeld) {
  party_money = 100;
  gmRoleData[2].equip[5] = treasure;
  gmRoleData[1].equip[4] = rare_treasure;
  ProductionScreen& s = production_screen(base_treasures);
  const ProductionFamily& f = production_family(base_treasures);
  list_production_recipes(s, f);
  ASSERT_EQ(s.rows.size(), 1u) << "the worn treasure of a level is not listed";
  EXPECT_EQ(s.rows[0].object, treasure);
  EXPECT_EQ(s.rows[0].held, 1);
  open_production_order(s, f);
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(party_money, 100);
  EXPECT_EQ(boxes(), std::vector<std::string>{held_cap_text});
}

TEST_F(Production, PiecesOfALevelShowOnlyWhileAffordableOrOrderedAndTheCursorFollowsTheOrder) {
  party_money = 50;
  ProductionScreen& s = weapons_on(2);
  ASSERT_EQ(s.rows.size(), 4u);
  EXPECT_EQ(s.rows[1].object, rare);
  EXPECT_EQ(s.piece.object_id, rare);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(s.quantity, 1);
  EXPECT_EQ(party_money, 0);
  // Its own order made it unaffordable: it stays listed, under the cursor.
  list_production_recipes(s, production_family(base_weapons));
  ASSERT_EQ(s.rows.size(), 4u);
  EXPECT_EQ(s.rows[std::size_t(s.top + s.cursor - 1)].object, rare);
  cancel_production_order(s);
  party_money = 0;
  list_production_recipes(s, production_family(base_weapons));
  EXPECT_EQ(s.rows.size(), 3u) << "without an order, the piece it cannot afford vanishes";
  // The cursor on the fourth row, the one the list lost: no order, no message.
  s.cursor = 4;
  del_all_talkmsg();
  open_production_order(s, production_family(base_weapons));
  EXPECT_EQ(s.state, production_list);
  EXPECT_TRUE(boxes().empty());
  // The cursor moved down past the ordered piece, which is then found again.
  party_money = 50;
  s.cursor = 3;
  list_production_recipes(s, production_family(base_weapons));
  s.cursor = 2;
  list_production_recipes(s, production_family(base_weapons));
  open_production_order(s, production_family(base_weapons));
  s.cursor = 4;
  list_production_recipes(s, production_family(base_weapons));
  EXPECT_EQ(s.cursor, 2);
  EXPECT_EQ(s.piece.object_id, rare);
  cancel_production_order(s);
}

TEST_F(Production, TheOrderReachesTheBagInTheFrameItsMessageCloses) {
  party_money = 100;
  give(herb, 2);
  ProductionScreen& s = weapons_on(1);
  const ProductionFamily& f = production_family(base_weapons);
  open_production_order(s, f);
  production_plus(s);
  confirm_production_order(s, f);
  ASSERT_EQ(s.state, production_done);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(talkmsg_head()->width, 5 * int(boxes()[0].size()) + 118) << "the completion is sized to its text";
  EXPECT_EQ(talkmsg_head()->duration, 0u) << "open until a key closes it";
  EXPECT_EQ(finish_production_order(s, f), 0) << "the message is still open";
  list_production_recipes(s, f);
  EXPECT_EQ(bag(sword), 0);
  del_all_talkmsg();
  EXPECT_EQ(finish_production_order(s, f), 1);
  EXPECT_EQ(s.state, production_list);
  list_production_recipes(s, f);
  EXPECT_EQ(bag(sword), 2);
  EXPECT_EQ(find_item(&party_bag, sword)->new_count, 2);
  EXPECT_EQ(s.quantity, 0);
  EXPECT_EQ(party_money, 60);
}

// While a notice is open (the shortage) the camp reads no key of its pages: a cancel key neither
// closes the notice nor leaves the page, and the notice goes on only with the boxes' own keys.
TEST_F(Production, ACancelKeyLeavesANoticeOpenAndThePageWhereItIs) {
  GameMode = mode_base_camp;
  base_sub_mode = base_weapons;
  const ProductionFamily& f = production_family(base_weapons);
  auto type_out = [] {
    for (int frame = 0; frame < 60; ++frame) {
      game_clock += 30;
      show_talkmsg();
    }
  };
  for (KeyCode key : {key_escape, key_lctrl, key_rctrl, key_mouse2}) {
    SCOPED_TRACE(key);
    party_money = 0;
    ProductionScreen& s = weapons_on(1);
    open_production_order(s, f);
    ASSERT_EQ(boxes().size(), 1u) << "the shortage";
    type_out();
    press_into(input_base_camp, key);
    show_talkmsg();
    EXPECT_EQ(boxes().size(), 1u) << "the notice stays open";
    EXPECT_EQ(base_sub_mode, base_weapons) << "the page stays";
    del_all_talkmsg();
  }
}

TEST_F(Production, AListOfMoreThanAHundredRowsAndAnEmptyRowUnderTheCursor) {
  fixtures::MapsDat db;
  db.recipes[1] = {{1, recipe_flag, std::vector<std::uint16_t>(130, herb)}};
  close_maps_data();
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  ProductionScreen& s = production_screen(base_weapons);
  s.top = 125;
  s.cursor = 5;
  list_production_recipes(s, production_family(base_weapons));
  EXPECT_EQ(s.rows.size(), 130u);
  // The list shrinks under the cursor: an order there does nothing.
  party_money = 100;
  s.top = 128;
  open_production_order(s, production_family(base_weapons));
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(party_money, 100);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Production, TheCursorFollowsAnOrderedPieceOfLevelZeroWhenARowAboveItVanishes) {
  party_money = 50;
  give(herb, 2);
  ProductionScreen& s = weapons_on(3);
  ASSERT_EQ(s.piece.object_id, twin);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(bag(herb), 0);
  // The money goes elsewhere: the piece of a level above the order vanishes.
  party_money = 0;
  list_production_recipes(s, production_family(base_weapons));
  ASSERT_EQ(s.rows.size(), 3u);
  EXPECT_EQ(s.cursor, 2);
  EXPECT_EQ(s.piece.object_id, twin);
  cancel_production_order(s);
  EXPECT_EQ(bag(herb), 2) << "the ordered piece's materials come back";
  EXPECT_EQ(bag(stone), 0) << "not the next piece's";
}

// The list pass keeps the ordered piece (row 16 of 20) under the cursor: an unaffordable one
// moves the page under the cursor's row; an affordable one moves the cursor, the page following
// when the cursor would leave it (to row 12 below, row 1 above).
TEST_F(Production, TheListFollowsTheOrderedPieceAcrossPages) {
  fixtures::MapsDat db;
  std::vector<std::uint16_t> ids(15, herb);
  ids.push_back(rare);
  for (int i = 0; i < 4; ++i) ids.push_back(herb);
  db.recipes[1] = {{1, recipe_flag, ids}};
  close_maps_data();
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  party_money = 50;
  ProductionScreen& s = production_screen(base_weapons);
  const ProductionFamily& f = production_family(base_weapons);
  s.top = 15, s.cursor = 1;
  list_production_recipes(s, f);
  ASSERT_EQ(s.piece.object_id, rare);
  open_production_order(s, f);
  ASSERT_EQ(s.quantity, 1);
  const struct {
    const char* name;
    int money, top, cursor, to_top, to_cursor;
  } cases[] = {{"unaffordable, cursor on row 4", 0, 0, 4, 12, 4},
               {"affordable, below the page", 1000, 0, 1, 4, 12},
               {"affordable, above the page", 1000, 17, 1, 15, 1},
               {"affordable, on the page", 1000, 10, 1, 10, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    party_money = c.money;
    s.top = c.top, s.cursor = c.cursor;
    list_production_recipes(s, f);
    EXPECT_EQ(s.top, c.to_top);
    EXPECT_EQ(s.cursor, c.to_cursor);
    EXPECT_EQ(s.piece.object_id, rare);
  }
  cancel_production_order(s);
}

TEST_F(Production, AKeptTopRowIsBroughtBackInsideAShorterListWhenTheScreenOpens) {
  party_money = 50;
  ProductionScreen& s = production_screen(base_weapons);
  s.top = 20;
  s.cursor = 2;
  list_production_recipes(s, production_family(base_weapons));
  EXPECT_EQ(s.top, 20) << "within the screen the list pass keeps the top row";
  open_production_screen(base_weapons);
  EXPECT_EQ(base_sub_mode, base_weapons);
  list_production_recipes(s, production_family(base_weapons));
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.cursor, 2);
  EXPECT_EQ(s.piece.object_id, rare) << "the first pass shows the page it brought back";
}

// Opening the screen at the top of a list longer than its page keeps the page at the top.
TEST_F(Production, OpeningTheScreenAtTheTopOfALongListKeepsIt) {
  fixtures::MapsDat db;
  db.recipes[1] = {{1, recipe_flag, std::vector<std::uint16_t>(20, herb)}};
  close_maps_data();
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  ProductionScreen& s = production_screen(base_weapons);
  s.top = 0, s.cursor = 2;
  open_production_screen(base_weapons);
  list_production_recipes(s, production_family(base_weapons));
  ASSERT_EQ(s.rows.size(), 20u);
  EXPECT_EQ(s.top, 0);
}

// The order panel at P (215, 160) on the mouse: confirm and cancel answer only on their
// highlighted button (another click there ends the frame), plus and minus change the quantity;
// Left and Right move the highlight within the two buttons.
TEST_F(Production, TheOrderPanelsMouseAreasAndArrows) {
  base_sub_mode = base_weapons;
  // Each area is [x0, x1) x [y0, y1): its first and last pixels answer, the ones past it not.
  const struct {
    const char* name;
    int button, x, y;
    int state, quantity;
    int start = 1;  // the quantity before the click
  } cases[] = {{"confirm, highlighted", 0, 215 + 80, 160 + 180, production_done, 1},
               {"confirm, not highlighted", 1, 215 + 80, 160 + 180, production_order, 1},
               {"cancel, highlighted", 1, 215 + 170, 160 + 180, production_list, 0},
               {"cancel, not highlighted", 0, 215 + 170, 160 + 180, production_order, 1},
               {"plus", 0, 215 + 220, 160 + 140, production_order, 2},
               {"minus", 0, 215 + 130, 160 + 140, production_order, 1, 2},
               {"confirm's first pixel", 0, 215 + 76, 160 + 170, production_done, 1},
               {"confirm's last pixel", 0, 215 + 115, 160 + 206, production_done, 1},
               {"left of confirm", 0, 215 + 75, 160 + 180, production_order, 1},
               {"right of confirm", 0, 215 + 116, 160 + 180, production_order, 1},
               {"left of cancel", 1, 215 + 165, 160 + 180, production_order, 1},
               {"cancel's first pixel", 1, 215 + 166, 160 + 170, production_list, 0},
               {"cancel's last pixel", 1, 215 + 205, 160 + 206, production_list, 0},
               {"right of cancel", 1, 215 + 206, 160 + 180, production_order, 1},
               {"above cancel", 1, 215 + 180, 160 + 169, production_order, 1},
               {"below cancel", 1, 215 + 180, 160 + 207, production_order, 1},
               {"above confirm", 0, 215 + 90, 160 + 169, production_order, 1},
               {"below confirm", 0, 215 + 90, 160 + 207, production_order, 1},
               {"plus's first pixel", 0, 215 + 210, 160 + 132, production_order, 2},
               {"plus's last pixel", 0, 215 + 244, 160 + 161, production_order, 2},
               {"left of plus", 0, 215 + 209, 160 + 140, production_order, 1},
               {"below plus", 0, 215 + 220, 160 + 162, production_order, 1},
               {"minus's first pixel", 0, 215 + 120, 160 + 132, production_order, 1, 2},
               {"right of minus", 0, 215 + 155, 160 + 140, production_order, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    del_all_talkmsg();
    free_item_list(&party_bag);
    party_money = 100;
    give(herb, 3);
    ProductionScreen& s = weapons_on(1);
    open_production_order(s, production_family(base_weapons));
    ASSERT_EQ(s.state, production_order);
    for (int q = 1; q < c.start; ++q) production_plus(s);
    s.panel_button = c.button;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_production_screen, {key_mouse1});
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.quantity, c.quantity);
    if (c.state == production_done) {
      EXPECT_EQ(boxes(), std::vector<std::string>{"\xA7\xB9\xA6\xA8 %C9sword%C0 X 1%Q"});  // 完成
      expect_done_box(118);
    }
    if (s.state == production_order) cancel_production_order(s);
    s.state = production_list;
  }
  ProductionScreen& s = weapons_on(1);
  free_item_list(&party_bag);
  party_money = 100;
  give(herb, 3);
  open_production_order(s, production_family(base_weapons));
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 20;
  const struct { KeyCode key; int button; } steps[] = {{key_right, 1}, {key_right, 1}, {key_left, 0}, {key_left, 0}};
  for (const auto& step : steps) {
    press_together(input_production_screen, {step.key});
    EXPECT_EQ(s.panel_button, step.button);
  }
  cancel_production_order(s);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The pointer resting on the order panel's confirm or cancel button lights it; right of cancel,
// where a third button would be, lights neither and keeps the lit one. Each change of the lit
// button sounds once with the cursor's sound; a pointer resting on the lit one is silent, and one
// left still after an arrow key keeps the key's choice until it moves.
TEST_F(Production, ThePointerLightsTheOrderPanelsButtonItRestsOn) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  base_sub_mode = base_weapons;
  party_money = 100;
  give(herb, 3);
  ProductionScreen& s = weapons_on(1);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(s.state, production_order);
  mouse_keyboard_lock = 0;
  const struct {
    const char* name;
    int x;
    bool right;  // the Right arrow pressed in the frame
    int button, sounds;
  } steps[] = {{"onto cancel", 215 + 170, false, 1, 1},
               {"resting on cancel", 215 + 170, false, 1, 0},
               {"onto confirm", 215 + 80, false, 0, 1},
               {"right of cancel", 215 + 260, false, 0, 0},
               {"back on confirm, Right pressed", 215 + 80, true, 1, 1},
               {"Right again: cancel is the last button", 215 + 80, true, 1, 1},
               {"left still after the key", 215 + 80, false, 1, 0},
               {"moved on confirm", 215 + 90, false, 0, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    sounds.reset();
    mouse_x = step.x, mouse_y = 160 + 190;
    if (step.right) press_together(input_production_screen, {key_right});
    else press_together(input_production_screen, {});
    EXPECT_EQ(s.panel_button, step.button);
    EXPECT_EQ(sounds.played(sfx_base_cursor), step.sounds);
  }
  // The lit areas, bounds exclusive: confirm P + (76-116, 170-207), cancel 90 further right.
  const struct { const char* where; int x, y, from, button; } edges[] = {
      {"cancel's top row", 215 + 170, 160 + 171, 0, 1},      {"above cancel", 215 + 170, 160 + 170, 0, 0},
      {"cancel's bottom row", 215 + 170, 160 + 206, 0, 1},   {"below cancel", 215 + 170, 160 + 207, 0, 0},
      {"cancel's left column", 215 + 167, 160 + 190, 0, 1}, {"left of cancel", 215 + 166, 160 + 190, 0, 0},
      {"confirm's left column", 215 + 77, 160 + 190, 1, 0}, {"left of confirm", 215 + 76, 160 + 190, 1, 1},
      {"confirm's right column", 215 + 115, 160 + 190, 1, 0}, {"right of confirm", 215 + 116, 160 + 190, 1, 1},
  };
  for (const auto& e : edges) {
    SCOPED_TRACE(e.where);
    s.panel_button = e.from;
    mouse_keyboard_lock = 0;
    mouse_x = drag_anchor[0] = e.x, mouse_y = drag_anchor[1] = e.y;
    press_together(input_production_screen, {});
    EXPECT_EQ(s.panel_button, e.button);
  }
  cancel_production_order(s);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// The pointer lights the order panel's minus (P + (120-150, 127-152)) and plus (90 further
// right) buttons it rests on, bounds exclusive.
TEST_F(Production, TheMinusAndPlusLightUnderThePointerWithinTheirEdges) {
  base_sub_mode = base_weapons;
  party_money = 100;
  give(herb, 3);
  ProductionScreen& s = weapons_on(1);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(s.state, production_order);
  const struct { const char* where; int x, y; bool minus, plus; } cases[] = {
      {"minus, first corner", 215 + 121, 160 + 128, true, false}, {"minus, far corner", 215 + 149, 160 + 151, true, false},
      {"minus, left edge", 215 + 120, 160 + 140, false, false},   {"minus, top edge", 215 + 130, 160 + 127, false, false},
      {"plus, first corner", 215 + 211, 160 + 128, false, true},  {"plus, far corner", 215 + 239, 160 + 151, false, true},
      {"plus, right edge", 215 + 240, 160 + 140, false, false},   {"plus, bottom edge", 215 + 230, 160 + 152, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    press_together(input_production_screen, {});
    EXPECT_EQ(s.minus_plus[0], c.minus);
    EXPECT_EQ(s.minus_plus[1], c.plus);
  }
  cancel_production_order(s);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The detail's produce button (D + (230-322, 240-265)) and a visible row (list (20-180) by the rows
// from 75), bounds exclusive, open an order for the cursor row; a click on their edge does nothing.
TEST_F(Production, TheProduceButtonAndTheRowsOpenAnOrderWithinTheirEdges) {
  base_sub_mode = base_weapons;
  const struct {
    const char* name;
    int x, y, state;
  } cases[] = {{"button, first corner", 260 + 231, 42 + 241, production_order},
               {"button, far corner", 260 + 321, 42 + 264, production_order},
               {"button, left edge", 260 + 230, 42 + 250, production_list},
               {"button, right edge", 260 + 322, 42 + 250, production_list},
               {"button, top edge", 260 + 300, 42 + 240, production_list},
               {"button, bottom edge", 260 + 300, 42 + 265, production_list},
               {"row, first corner", 27 + 21, 42 + 76, production_order},
               {"row, far corner", 27 + 179, 42 + 99, production_order},
               {"row, left edge", 27 + 20, 42 + 85, production_list},
               {"row, top edge", 27 + 100, 42 + 75, production_list},
               {"between the first two rows", 27 + 100, 42 + 100, production_list}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    free_item_list(&party_bag);
    party_money = 100;
    give(herb, 3);
    ProductionScreen& s = weapons_on(1);
    ASSERT_EQ(s.state, production_list);
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_production_screen, {key_mouse1});
    EXPECT_EQ(s.state, c.state);
    if (s.state == production_order) cancel_production_order(s);
    s.state = production_list;
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The list's scroll bar (column list [188, 208)): the up arrow [58, 78) and the down arrow
// [354, 374) move the cursor at their first and last pixels, nothing just past them.
TEST_F(Production, TheScrollBarsArrowsAnswerWithinTheirEdges) {
  base_sub_mode = base_weapons;
  const std::vector<ArrowPoint> cases = arrow_points(27 + 188, 42 + 58, 42 + 354);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    ProductionScreen& s = weapons_on(2);
    ASSERT_GE(s.rows.size(), 3u);
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_production_screen, {key_mouse1});
    EXPECT_EQ(s.cursor, 2 + c.step);
    EXPECT_EQ(s.state, production_list);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click that opens an order, or that confirms or cancels it on the panel, ends the frame's
// input: an Enter of the same frame neither pays a second piece into the order of one nor
// confirms twice, and an Up does not pay a piece into the order just cancelled.
TEST_F(Production, AClickThatOpensOrConfirmsAnOrderEndsTheFramesInput) {
  base_sub_mode = base_weapons;
  party_money = 200;
  give(herb, 5);
  ProductionScreen& s = weapons_on(1);
  mouse_keyboard_lock = 1;
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 85;  // the first row
  press_together(input_production_screen, {key_mouse1, key_enter});
  ASSERT_EQ(s.state, production_order);
  EXPECT_EQ(s.quantity, 1);
  EXPECT_EQ(party_money, 180) << "one piece paid";
  EXPECT_EQ(bag(herb), 4);
  mouse_x = drag_anchor[0] = 215 + 90, mouse_y = drag_anchor[1] = 160 + 190;  // the panel's confirm
  press_together(input_production_screen, {key_mouse1, key_enter});
  EXPECT_EQ(s.state, production_done);
  EXPECT_EQ(boxes().size(), 1u) << "one completion message";
  // An order of one cancelled by its button, with Up in the same frame.
  s = ProductionScreen{};
  weapons_on(1);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(party_money, 160);
  s.panel_button = 1;
  mouse_x = drag_anchor[0] = 215 + 180, mouse_y = drag_anchor[1] = 160 + 190;  // the panel's cancel
  press_together(input_production_screen, {key_mouse1, key_up});
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(s.quantity, 0);
  EXPECT_EQ(party_money, 180) << "the cancelled piece is back, no other paid";
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  // An order of one confirmed by Enter, with Up in the same frame.
  s = ProductionScreen{};
  weapons_on(1);
  open_production_order(s, production_family(base_weapons));
  ASSERT_EQ(party_money, 160);
  s.panel_button = 0;
  press_together(input_production_screen, {key_enter, key_up});
  EXPECT_EQ(s.state, production_done);
  EXPECT_EQ(party_money, 160) << "no second piece paid into the confirmed order";
  mouse_keyboard_lock = 0;
}

// Each step of an order sounds once with its own sound: opening 30, the quantity 44, the panel's
// buttons 32, cancelling 31, confirming 40, and a refused order 39.
TEST_F(Production, EachStepOfAnOrderPlaysItsOwnSound) {
  const std::vector<int> numbers = {sfx_base_open, sfx_base_back, sfx_base_cursor,
                                    sfx_base_refused, sfx_base_order_done, sfx_base_quantity};
  menu_driver::SoundCounter sounds(dir.path(), numbers);
  ASSERT_TRUE(sounds.open());
  ProductionScreen& s = weapons_by_keys();
  const struct {
    const char* name;
    KeyCode key;
    int sound;
  } steps[] = {{"open", key_enter, sfx_base_open},      {"more", key_up, sfx_base_quantity},
               {"fewer", key_down, sfx_base_quantity},  {"to cancel", key_right, sfx_base_cursor},
               {"to confirm", key_left, sfx_base_cursor}, {"cancel", key_escape, sfx_base_back},
               {"open again", key_enter, sfx_base_open}, {"confirm", key_enter, sfx_base_order_done}};
  auto expect_only = [&](int sound) {
    for (int n : numbers) EXPECT_EQ(sounds.played(n), n == sound ? 1 : 0) << "sound " << n;
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    sounds.reset();
    press_together(input_production_screen, {step.key});
    expect_only(step.sound);
  }
  EXPECT_EQ(s.state, production_done);
  del_all_talkmsg();
  s = ProductionScreen{};
  weapons_on(1);
  party_money = 0;
  sounds.reset();
  press_together(input_production_screen, {key_enter});
  EXPECT_EQ(s.state, production_list) << "no money, no order";
  expect_only(sfx_base_refused);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// Escape, either Ctrl or the right button leaves the list for the houses page with the workshop
// highlighted, with the back sound alone; the cursor starts again on row 1 and the top row is
// kept for the next visit.
TEST_F(Production, EachCancelKeyLeavesTheListForTheHousesPageOnTheWorkshop) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back, sfx_base_cursor, sfx_base_open});
  ASSERT_TRUE(sounds.open());
  built_house(house_items_1, 4, 4);  // listed above the workshop
  GameMode = mode_base_camp;
  party_money = 50;
  mouse_keyboard_lock = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;  // over nothing
  for (KeyCode key : {key_escape, key_lctrl, key_rctrl, key_mouse2}) {
    SCOPED_TRACE(key);
    base_sub_mode = base_weapons;
    top_menu_page = page_none, houses_state = houses_list;
    ProductionScreen& s = weapons_on(2);
    ASSERT_EQ(s.rows.size(), 4u);
    s.top = 1;
    sounds.reset();
    press_together(input_base_camp, {key});
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, page_houses);
    EXPECT_EQ(houses_state, houses_commands);
    EXPECT_EQ(house_of_selected_row(), shop_);
    EXPECT_EQ(s.cursor, 1);
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(sounds.played(sfx_base_back), 1);
    EXPECT_EQ(sounds.played(sfx_base_cursor), 0);
    EXPECT_EQ(sounds.played(sfx_base_open), 0);
  }
  top_menu_page = page_none, houses_state = houses_list;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
  GameMode = 0;
}

// Up and Down move the list's cursor a row, the page scrolling at its first row; each press
// sounds the cursor and sets the keyboard's lock, so that the pointer takes no row until it moves.
TEST_F(Production, UpAndDownMoveTheCursorWithTheCursorSound) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  base_sub_mode = base_weapons;
  party_money = 50;
  const struct {
    KeyCode key;
    int top, cursor, to_top, to_cursor;
  } cases[] = {{key_up, 0, 3, 0, 2},   {key_up, 1, 1, 0, 1},   {key_up, 0, 1, 0, 1},
               {key_down, 0, 2, 0, 3}, {key_down, 0, 4, 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from " << c.top << "+" << c.cursor);
    ProductionScreen& s = weapons_on(1);
    ASSERT_EQ(s.rows.size(), 4u);
    s.top = c.top, s.cursor = c.cursor;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;  // resting off the list
    mouse_keyboard_lock = 0;
    sounds.reset();
    press_together(input_production_screen, {c.key});
    EXPECT_EQ(s.top, c.to_top);
    EXPECT_EQ(s.cursor, c.to_cursor);
    EXPECT_EQ(mouse_keyboard_lock, 1);
    EXPECT_EQ(sounds.played(sfx_base_cursor), 1);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// Enter on the order panel's lit cancel button cancels the order: the pieces paid come back,
// with the back sound.
TEST_F(Production, EnterOnTheLitCancelButtonCancelsTheOrder) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back, sfx_base_order_done});
  ASSERT_TRUE(sounds.open());
  ProductionScreen& s = weapons_by_keys();
  for (KeyCode key : {key_enter, key_up, key_right}) press_together(input_production_screen, {key});
  ASSERT_EQ(s.quantity, 2);
  ASSERT_EQ(s.panel_button, 1);
  sounds.reset();
  press_together(input_production_screen, {key_enter});
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(s.quantity, 0);
  EXPECT_EQ(party_money, 100);
  EXPECT_EQ(bag(herb), 3);
  EXPECT_TRUE(boxes().empty()) << "no completion";
  EXPECT_EQ(sounds.played(sfx_base_back), 1);
  EXPECT_EQ(sounds.played(sfx_base_order_done), 0);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// Enter opens an order and the frame reads on: F1 pressed with it switches the detail's text.
TEST_F(Production, EnterOpensAnOrderAndTheFramesOtherKeysStillAct) {
  base_sub_mode = base_weapons;
  party_money = 100;
  give(herb, 1);
  ProductionScreen& s = weapons_on(1);
  const int help = s.help;
  press_together(input_production_screen, {key_enter, key_f1});
  EXPECT_EQ(s.state, production_order);
  EXPECT_EQ(s.help, !help);
}

// A row whose record cannot be read shows nothing and takes no order: the piece record is the
// last readable row's, which is not the piece under the cursor.
TEST_F(Production, ARowThatCannotBeReadTakesNoOrder) {
  constexpr std::uint16_t unreadable = 4000;
  fixtures::MapsDat db;
  db.recipes[1] = {{1, recipe_flag, {sword, unreadable}}};
  close_maps_data();
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  base_sub_mode = base_weapons;
  party_money = 100;
  give(herb, 1);
  ProductionScreen& s = weapons_on(1);
  ASSERT_EQ(s.rows.size(), 2u);
  s.cursor = 2;
  list_production_recipes(s, production_family(base_weapons));
  press_together(input_production_screen, {key_enter});
  EXPECT_EQ(s.state, production_list);
  EXPECT_EQ(party_money, 100);
  EXPECT_EQ(bag(herb), 1);
  EXPECT_TRUE(boxes().empty());
}

// The weapons tutorial's frame does nothing else: a pointer moved after a key keeps the
// keyboard's lock, and its place is not taken.
TEST_F(Production, TheWeaponsTutorialsFrameLeavesThePointerAlone) {
  base_sub_mode = base_weapons;
  panels_settled = 1;
  set_flag(flag_tutorial_weapons);
  mouse_keyboard_lock = 1;
  drag_anchor[0] = drag_anchor[1] = 10;
  mouse_x = 300, mouse_y = 200;
  input_base_camp();
  EXPECT_FALSE(test_flag(flag_tutorial_weapons)) << "the tutorial started";
  EXPECT_EQ(mouse_keyboard_lock, 1);
  EXPECT_EQ(drag_anchor[0], 10);
  input_base_camp();
  EXPECT_EQ(mouse_keyboard_lock, 0) << "the next frame tracks the pointer";
  clear_talks_proc();
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Each workshop family's page answers in the base frame on its own sub-mode: Enter opens an
// order on that family's screen, and the frame's draw lists that family's pieces.
TEST_F(Production, EachFamilysPageRunsInTheBaseFrame) {
  fixtures::MapsDat db;
  for (std::uint16_t category = 0; category < 4; ++category) db.recipes[category] = {{1, recipe_flag, {herb}}};
  close_maps_data();
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  GameMode = mode_base_camp;
  for (const int sub_mode : {base_weapons, base_armour, base_items, base_treasures}) {
    SCOPED_TRACE(sub_mode);
    base_sub_mode = sub_mode;
    ProductionScreen& s = production_screen(sub_mode);
    production_family(sub_mode).list();
    ASSERT_EQ(s.rows.size(), 1u);
    press_together(input_base_camp, {key_enter});
    EXPECT_EQ(s.state, production_order);
    for (const int other : {base_weapons, base_armour, base_items, base_treasures})
      if (other != sub_mode) {
        EXPECT_EQ(production_screen(other).state, production_list);
      }
    cancel_production_order(s);
  }
  GameMode = 0;
}

// F1 in the list switches the detail between the piece's help and its info, and back.
TEST_F(Production, F1SwitchesTheDetailsText) {
  base_sub_mode = base_weapons;
  ProductionScreen& s = weapons_on(1);
  const int help = s.help;
  press_together(input_production_screen, {key_f1});
  EXPECT_EQ(s.help, !help);
  press_together(input_production_screen, {key_f1});
  EXPECT_EQ(s.help, help);
}

// The treasures' confirmation box: its yes button confirms the order, its no button cancels
// it and gives the payment back.
TEST_F(Production, TheTreasuresBoxConfirmsOrCancels) {
  base_sub_mode = base_treasures;
  production_recipe_key = 1;
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    del_all_talkmsg();
    party_money = 30;
    ProductionScreen& s = production_screen(base_treasures);
    s = ProductionScreen{};
    s.cursor = 1;
    list_production_recipes(s, production_family(base_treasures));
    ASSERT_EQ(s.piece.object_id, treasure);
    open_production_order(s, production_family(base_treasures));
    ASSERT_EQ(s.state, production_order);
    ASSERT_EQ(party_money, 20);
    s.panel_button = yes ? 0 : 1;
    mouse_x = drag_anchor[0] = 215 + (yes ? 60 : 150), mouse_y = drag_anchor[1] = 280 + 70;
    mouse_keyboard_lock = 1;
    press_together(input_production_screen, {key_mouse1});
    EXPECT_EQ(s.state, yes ? production_done : production_list);
    EXPECT_EQ(party_money, yes ? 20 : 30);
    // The treasure's completion names it alone, without a count.
    EXPECT_EQ(boxes(), yes ? std::vector<std::string>{"\xA7\xB9\xA6\xA8 %C9bell%C0%Q"} : std::vector<std::string>{});
    if (yes) {
      expect_done_box(115);
      const TalkMsg* box = talkmsg_head();
      EXPECT_EQ((std::vector<std::uint32_t>{box->min_time, box->duration}), (std::vector<std::uint32_t>{0, 0}))
          << "open until a key closes it";
    }
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights a row of the list within its edges (L + (20-180, 75 + 25i to 100 +
// 25i), bounds exclusive); on an edge the lit row stays.
TEST_F(Production, ThePointerLightsARowWithinItsEdges) {
  base_sub_mode = base_weapons;
  party_money = 50;
  for (const RowPoint& c : second_row_points()) {
    SCOPED_TRACE(c.where);
    ProductionScreen& s = weapons_on(1);
    ASSERT_EQ(s.rows.size(), 4u);
    s.top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press_together(input_production_screen, {});
    EXPECT_EQ(s.cursor, c.cursor);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Up on an order the party cannot pay one more piece of is refused in silence: no message box
// names the shortage (as opening an order does), no sound plays, and nothing more is paid.
TEST_F(Production, APlusThePartyCannotPayChangesNothingAndSaysNothing) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_quantity, sfx_base_refused});
  ASSERT_TRUE(sounds.open());
  const struct {
    const char* shortage;
    int money, herbs;
  } cases[] = {{"money", 30, 3}, {"herbs", 100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortage);
    ProductionScreen& s = weapons_by_keys();
    party_money = c.money;
    free_item_list(&party_bag);
    give(herb, c.herbs);
    press_together(input_production_screen, {key_enter});
    ASSERT_EQ(s.state, production_order);
    ASSERT_EQ(s.quantity, 1);
    sounds.reset();
    press_together(input_production_screen, {key_up});
    EXPECT_EQ(s.quantity, 1);
    EXPECT_EQ(party_money, c.money - 20);
    EXPECT_EQ(bag(herb), c.herbs - 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(sounds.played(sfx_base_quantity) + sounds.played(sfx_base_refused), 0);
    cancel_production_order(s);
    del_all_talkmsg();
  }
  base_sub_mode = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

}  // namespace

namespace {

// Two inputs in one frame on the weapons list: the pointer reaching the third row (twin) with a
// click or Enter orders the twin, paid with its own two herbs, not the sword the cursor left.
TEST_F(Production, APointerThatReachesARowAndOrdersInOneFrameOrdersThatRow) {
  for (const KeyCode key : {key_mouse1, key_enter}) {
    SCOPED_TRACE(int(key));
    reset_production_screens();
    free_item_list(&party_bag);
    ProductionScreen& s = weapons_by_keys();
    ASSERT_GE(s.rows.size(), 3u);
    ASSERT_EQ(s.rows[2].object, twin);
    mouse_keyboard_lock = 0;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 75 + 25 * 2 + 10;
    press_together(input_production_screen, {key});
    EXPECT_EQ(s.state, production_order);
    EXPECT_EQ(s.ordered, twin);
    EXPECT_EQ(bag(herb), 1);
    EXPECT_EQ(party_money, 100) << "the sword's money stays";
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace
