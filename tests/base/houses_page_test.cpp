// The houses page's rules on the highlighted house: a dwelling whose residents the exile list
// cannot take stays, an upgrade's level goes to the house that paid for it, a demolished
// formation ground leaves the escort records, and a demolition moves the highlight and the exiles.
#include "base/pages/houses_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "base/base_camp.h"
#include "base/camp_pages.h"
#include "base/base_numbers.h"
#include "base/pages/residents_screen.h"
#include "base/pages/workers_screen.h"
#include "base/pages/formation_screen.h"
#include "base/pages/training_screen.h"
#include "base/base_scene.h"
#include "base/base_top_menu.h"
#include "base/pages/build_screen.h"
#include "base/rules/house_kinds.h"
#include "base/pages/production_screen.h"
#include "base/pages/production_screen_seams.h"
#include "base/rules/residents.h"
#include "ui/menu/menu_system.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "tests/base/base_test.h"
#include "tests/ui/menu_driver.h"

namespace {
using namespace base_test;

class HousesPage : public BaseTest {
 protected:
  ~HousesPage() override {
    houses_state = house_command = upgrade_running = confirm_choice = 0;
    selected_house_id = 0;
    reset_production_screens();
    base_sub_mode = picked_house_id = 0;
    list_row = 1;
    production_recipe_key = 1;
    mouse_keyboard_lock = 0;
  }
  // One frame's input with the key pressed.
  void press(KeyCode k) {
    grp_input.update_key(now_ += 200, k, 0);
    grp_input.update_key(now_ += 200, k, 1);
    mouse_keyboard_lock = 1;
    input_houses_screen();
    grp_input.update_key(now_ += 1, k, 0);
    grp_input.update_key(now_ += 400, k, 0);
  }
  // Highlights the house's row of the houses table.
  static void select(const HouseRecord* h) {
    build_house_table();
    house_table_top = 0;
    for (int i = 0; i < house_table_rows; ++i)
      if (house_table[std::size_t(i)].id == h->id) list_row = i + 1;
    ASSERT_EQ(house_of_selected_row(), h);
  }
  // The page's message, when one is open: at (224, 176), of the width, 64 high, keys counting
  // after 50 ms, closing itself after 8 seconds.
  static void expect_message_box(int width) {
    if (const TalkMsg* box = talkmsg_head()) {
      EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_w), int(box->cur_h)}),
                (std::vector<int>{224, 176, width, 64}));
      EXPECT_EQ((std::vector<std::uint32_t>{box->min_time, box->duration}), (std::vector<std::uint32_t>{50, 8000}));
    }
  }
  std::uint32_t now_ = 1000;
};

TEST_F(HousesPage, ADwellingWhoseResidentsTheExileListCannotTakeIsNotDemolished) {
  HouseRecord* spare = built_house(house_thatch, 0, 0);
  HouseRecord* full = built_house(house_timber, 4, 4);
  put(full, {wolf, bear});
  // Room for one exile only: the two residents would not both find a place.
  while (exile_count() < exile_entries - 2) ASSERT_EQ(add_exile(fox), 1);
  select(full);
  demolish_selected_house();
  EXPECT_EQ(full->active, 1);
  EXPECT_EQ(full->resident_count, 2);
  EXPECT_EQ(exile_count(), exile_entries - 2);
  EXPECT_EQ(boxes(), std::vector<std::string>{"\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB9\x4C\xA6\x68\xA1\x41\xBD\xD0\xAD\xAB\xB7\x73"
                                               "\xB0\xB5\xBD\xD5\xBE\xE3!%Q"});  // 流放居民過多，請重新做調整!%Q
  expect_message_box(200);
  // With room for both they leave as exiles (the first move on into the spare dwelling) and
  // the house goes; nobody is lost.
  del_all_talkmsg();
  remove_exile(exile_count());
  select(full);
  demolish_selected_house();
  EXPECT_EQ(full->active, 0);
  EXPECT_EQ(exile_count() + spare->resident_count, exile_entries - 1);
}

// The upgrade's effect plays where the details panel's model of the house turns, at the fixed
// point (5800, 1100, 2500), not where the house itself stands.
TEST_F(HousesPage, TheUpgradeEffectPlaysWhereThePanelsModelTurns) {
  rich();
  HouseRecord* ground = built_house(house_formation, 6, 9);
  ground->pos = {1200, 0, 3400, 0};
  select(ground);
  upgrade_selected_house();
  ASSERT_EQ(upgrade_running, 1);
  ASSERT_EQ(base_effect_list.size(), 1u);
  const G3dVector& at = base_effect_list.front()->pos;
  EXPECT_EQ(base_effect_list.front()->type, 2);
  EXPECT_FLOAT_EQ(at.x, 5800);
  EXPECT_FLOAT_EQ(at.y, 1100);
  EXPECT_FLOAT_EQ(at.z, 2500);
}

// The player moves on while the upgrade's effect plays: to another house's row, or to a row past
// the table, which names no house. When the effect has ended the details raise the house that
// paid, and only it.
TEST_F(HousesPage, AnUpgradeRaisesTheHouseThatPaidWhereverTheHighlightMoved) {
  rich();
  HouseRecord* paid = built_house(house_formation, 0, 0);
  HouseRecord* other = built_house(house_formation, 4, 4);
  const struct { const char* where; bool past_the_table; } cases[] = {{"another row", false}, {"past the table", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    select(paid);
    upgrade_selected_house();
    ASSERT_EQ(upgrade_running, 1);
    const int level = paid->level, other_level = other->level;
    if (c.past_the_table) list_row = house_table_rows + 1;
    else select(other);
    while (has_base_effect(2)) draw_base_effects();
    houses_state = houses_commands;
    draw_houses_panel();
    EXPECT_EQ(selected_house_id, c.past_the_table ? 0 : other->id);
    EXPECT_EQ(upgrade_running, 0);
    EXPECT_EQ(paid->level, level + 1);
    EXPECT_EQ(other->level, other_level);
  }
}

TEST_F(HousesPage, ADemolishedFormationGroundTakesItsGuardOutOfTheEscortRecords) {
  HouseRecord* home = built_house(house_timber, 0, 0);
  put(home, {wolf, bear});
  HouseRecord* first = built_house(house_formation, 9, 0);
  HouseRecord* second = built_house(house_formation, 9, 4);
  assign_worker(first, home, 0);
  assign_worker(second, home, 1);
  build_escort_data();
  ASSERT_EQ(escort_data[0].object_id, wolf);
  ASSERT_EQ(escort_data[1].object_id, bear);
  select(first);
  demolish_selected_house();
  ASSERT_EQ(remove_inactive_house(), 1);
  EXPECT_EQ(escort_data[0].object_id, bear) << "the second ground is now the first record";
  EXPECT_EQ(escort_data[1].object_id, 0);
  EXPECT_EQ(home->residents[0].link, 0) << "the guard went home without a job";
}

TEST_F(HousesPage, ADwellingIsRefusedForTheFirstOfItsThreeReasons) {
  const std::string last = "\xBD\xD0\xAF\x64\xA4\x40\xB4\xC9\xA9\x7E\xA6\xED\xAB\xCE\xA7\x61~~%Q";  // 請留一棟居住屋吧~~%Q
  const std::string assigned = "\xBD\xD0\xA5\xFD\xB8\xD1\xB0\xA3\xAB\xCE\xA4\xBA\xA9\xC7\xAA\xAB\xAB\xFC\xAC\xA3!%Q";  // 請先解除屋內怪物指派!%Q
  const std::string story = "\xBC\x40\xB1\xA1\xA8\xA4\xA6\xE2\xA6\x73\xA6\x62\xB5\x4C\xAA\x6B\xA7\x52\xB0\xA3!%Q";  // 劇情角色存在無法刪除!%Q
  // Each in a narrator box at (224, 176), 64 high, of its own width.
  const struct { bool spare, working, hero; const std::string* message; int width; } cases[] = {
      {false, true, true, &last, 264}, {true, true, true, &assigned, 270}, {true, false, true, &story, 270}};
  for (const auto& c : cases) {
    reset_settlement();
    del_all_talkmsg();
    HouseRecord* home = built_house(house_timber, 0, 0);
    put(home, {fox});
    if (c.hero) put(home, {story_monster});
    if (c.spare) built_house(house_thatch, 4, 4);
    if (c.working) assign_worker(built_house(house_weapons_1, 8, 8), home, 0);
    select(home);
    houses_state = houses_demolish;
    demolish_selected_house();
    EXPECT_EQ(boxes(), std::vector<std::string>{*c.message});
    if (const TalkMsg* box = talkmsg_head()) {
      EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_w), int(box->cur_h)}),
                (std::vector<int>{224, 176, c.width, 64}));
    }
    EXPECT_EQ(home->active, 1);
    EXPECT_EQ(houses_state, houses_demolish) << "the box stays open";
  }
}

TEST_F(HousesPage, AFailedWorkerReleaseIsToldInTheBarOnTheMouseAndInABoxOnTheKeys) {
  // 釋放 農兵工房 內 第0個 怪物出錯: the worker's home does not know it.
  const std::string failed = "\xC4\xC0\xA9\xF1 \xB9\x41\xA7\x4C\xA4\x75\xA9\xD0 \xA4\xBA \xB2\xC4" "0\xAD\xD3 \xA9\xC7\xAA\xAB\xA5\x58\xBF\xF9";
  const std::string done = "\xAB\xCE\xA4\xBA\xA9\xC7\xAA\xAB\xA5\xF4\xB0\xC8\xB8\xD1\xB0\xA3!%Q";  // 屋內怪物任務解除!%Q
  for (bool by_mouse : {true, false}) {
    reset_settlement();
    del_all_talkmsg();
    base_tooltip[0] = 0;
    HouseRecord* shop = built_house(house_weapons_1, 0, 0);
    put(shop, {wolf});
    select(shop);
    demolish_selected_house(by_mouse);
    // The bar is read after the frame's own bar update, the mouse over nothing it names, with
    // the commands the frame's draw lists for the row highlighted now.
    fill_house_commands(house_thatch);
    base_sub_mode = base_top_menu, top_menu_page = page_houses;
    mouse_x = 320, mouse_y = 240;
    update_base_tooltip();
    EXPECT_EQ(shop->active, 0);
    if (by_mouse) {
      EXPECT_EQ(std::string(base_tooltip), failed);
      EXPECT_EQ(boxes(), std::vector<std::string>{done});
    } else {
      EXPECT_STREQ(base_tooltip, "");
      EXPECT_EQ(boxes(), (std::vector<std::string>{failed + "!%Q", done}));
    }
  }
  // A name under the mouse takes the bar over; after it the bar empties as usual.
  mouse_x = top_bar_edges[page_build] + 5, mouse_y = 10;
  update_base_tooltip();
  EXPECT_STREQ(base_tooltip, "\xAB\xD8\xB3\x79");  // 建造
  mouse_x = 320, mouse_y = 240;
  update_base_tooltip();
  EXPECT_STREQ(base_tooltip, "");
  mouse_x = mouse_y = 0;
  clear_house_commands();
}

TEST_F(HousesPage, UpAndDownInTheListMoveWithTheCursorSound) {
  built_house(house_thatch, 0, 0);
  built_house(house_timber, 4, 4);
  built_house(house_weapons_1, 8, 8);
  build_house_table();
  house_table_top = 0;
  houses_state = houses_list;
  expect_arrows_move_with_the_cursor_sound(input_houses_screen);
}

TEST_F(HousesPage, ADemolishedWorkshopFreesItsGroundAndRefundsHalfItsCost) {
  built_house(house_thatch, 8, 8);
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);  // 110 110 000
  select(shop);
  demolish_selected_house();
  for (int cell : {0, 1, 14, 15}) EXPECT_EQ(BuildGrid[cell], cell_free) << cell;
  ASSERT_EQ(remove_inactive_house(), 1);
  EXPECT_EQ(party_money, house_money / 2);
  ASSERT_EQ(house_list.size(), 1u);
  EXPECT_EQ(house_list[0]->kind, house_thatch);
}

// A demolition moves the highlight up a row and lets a waiting exile into the room left.
TEST_F(HousesPage, ADemolitionMovesTheHighlightUpAndLetsAWaitingExileIn) {
  HouseRecord* home = built_house(house_thatch, 0, 0);
  put(home, {wolf});
  built_house(house_weapons_2, 4, 4);
  HouseRecord* shop = built_house(house_weapons_1, 8, 8);  // kinds descending: the second row
  ASSERT_EQ(add_exile(fox), 1);
  select(shop);
  ASSERT_EQ(list_row, 2);
  demolish_selected_house();
  EXPECT_EQ(shop->active, 0);
  EXPECT_EQ(list_row, 1);
  EXPECT_EQ(exile_count(), 0);
  EXPECT_EQ(home->resident_count, 2);
  EXPECT_EQ(home->residents[1].monster, fox);
}

// In the demolish box the mouse's Yes demolishes and its No goes back to the commands.
TEST_F(HousesPage, TheDemolishBoxsYesAndNoOnTheMouse) {
  const struct { int x; bool demolished; } cases[] = {{304 + 15, true}, {394 + 15, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    reset_settlement();
    built_house(house_thatch, 0, 0);
    HouseRecord* shop = built_house(house_weapons_1, 4, 4);
    select(shop);
    houses_state = houses_demolish, confirm_choice = 1 - int(c.demolished);
    mouse_x = c.x, mouse_y = 320;
    grp_input.update_key(now_ += 200, key_mouse1, 0);
    grp_input.update_key(now_ += 200, key_mouse1, 1);
    mouse_keyboard_lock = 0;
    input_houses_screen();
    grp_input.update_key(now_ += 1, key_mouse1, 0);
    grp_input.update_key(now_ += 400, key_mouse1, 0);
    EXPECT_EQ(shop->active, c.demolished ? 0 : 1);
    EXPECT_EQ(houses_state, c.demolished ? houses_list : houses_commands);
  }
  mouse_x = mouse_y = 0;
}

// The demolish box's buttons answer a click within their edges (bounds exclusive): OK (304-341)
// while highlighted demolishes, Cancel (394-431) while highlighted goes back to the commands, in
// the row y 310-345; a click on an edge answers nothing.
TEST_F(HousesPage, TheDemolishBoxsButtonsAnswerWithinTheirEdges) {
  const struct {
    const char* where;
    int x, y, choice;
    int state;  // after the click
    int active;
  } cases[] = {
      {"OK's first corner", 305, 311, 0, houses_list, 0},
      {"OK's far corner", 340, 344, 0, houses_list, 0},
      {"OK's left edge", 304, 320, 0, houses_demolish, 1},
      {"OK's right edge", 341, 320, 0, houses_demolish, 1},
      {"below OK", 320, 345, 0, houses_demolish, 1},
      {"Cancel's first corner", 395, 311, 1, houses_commands, 1},
      {"Cancel's far corner", 430, 344, 1, houses_commands, 1},
      {"Cancel's left edge", 394, 320, 1, houses_demolish, 1},
      {"Cancel's right edge", 431, 320, 1, houses_demolish, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    built_house(house_thatch, 0, 0);
    HouseRecord* shop = built_house(house_weapons_1, 4, 4);
    select(shop);
    houses_state = houses_demolish, confirm_choice = c.choice;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_houses_screen, {key_mouse1});
    EXPECT_EQ(houses_state, c.state);
    EXPECT_EQ(shop->active, c.active);
    reset_settlement();
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The demolish box's keys: Enter demolishes on OK and goes back to the commands on Cancel; a
// cancel key goes back to the commands whatever is lit, with nothing lit, the bar emptied and the
// back sound. Demolishing sounds 42.
TEST_F(HousesPage, TheDemolishBoxsKeys) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back, sfx_base_demolished});
  ASSERT_TRUE(sounds.open());
  const struct {
    const char* name;
    KeyCode key;
    int choice;
    bool demolished;
  } cases[] = {{"Enter on OK", key_enter, 0, true},     {"Space on OK", key_space, 0, true},
               {"Enter on Cancel", key_enter, 1, false}, {"Escape on OK", key_escape, 0, false},
               {"Ctrl on OK", key_lctrl, 0, false},     {"right button on OK", key_mouse2, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    built_house(house_thatch, 0, 0);
    HouseRecord* shop = built_house(house_weapons_1, 4, 4);
    select(shop);
    houses_state = houses_demolish, confirm_choice = c.choice;
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    sounds.reset();
    press(c.key);
    EXPECT_EQ(shop->active, c.demolished ? 0 : 1);
    EXPECT_EQ(houses_state, c.demolished ? houses_list : houses_commands);
    EXPECT_EQ(confirm_choice, 0);
    EXPECT_EQ(sounds.played(sfx_base_demolished), c.demolished ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_back), c.demolished ? 0 : 1);
    if (!c.demolished) {
      EXPECT_EQ(std::string(base_tooltip), "");
    }
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  base_tooltip[0] = 0;
}

// A box's answer ends the frame: an OK click with Enter demolishes one house (the highlight has
// moved onto the next), Escape with Enter goes back without demolishing, and a click on the
// upgrade button with Enter pays once.
TEST_F(HousesPage, ABoxsAnswerWithEnterInTheSameFrameActsOnce) {
  {
    SCOPED_TRACE("OK click with Enter");
    reset_settlement();
    built_house(house_thatch, 0, 0);
    HouseRecord* other = built_house(house_weapons_2, 4, 4);
    HouseRecord* shop = built_house(house_weapons_1, 8, 8);
    select(shop);
    houses_state = houses_demolish, confirm_choice = 0;
    mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = 320;
    mouse_keyboard_lock = 1;
    press_together(input_houses_screen, {key_mouse1, key_enter});
    EXPECT_EQ(shop->active, 0);
    EXPECT_EQ(other->active, 1) << "the house the highlight moved onto stays";
  }
  {
    SCOPED_TRACE("Escape with Enter");
    reset_settlement();
    built_house(house_thatch, 0, 0);
    HouseRecord* shop = built_house(house_weapons_1, 4, 4);
    select(shop);
    houses_state = houses_demolish, confirm_choice = 0;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    press_together(input_houses_screen, {key_escape, key_enter});
    EXPECT_EQ(shop->active, 1);
    EXPECT_EQ(houses_state, houses_commands);
  }
  {
    SCOPED_TRACE("upgrade click with Enter");
    reset_settlement();
    del_all_talkmsg();
    upgrade_running = 0;
    rich();
    HouseRecord* h = built_house(house_formation, 0, 0);
    h->level = 1;
    select(h);
    houses_state = houses_upgrade, confirm_choice = 1;
    mouse_x = drag_anchor[0] = 260 + 276, mouse_y = drag_anchor[1] = 42 + 202;
    press_together(input_houses_screen, {key_mouse1, key_enter});
    EXPECT_EQ(upgrade_running, 1);
    EXPECT_EQ(party_money, 1000 - house_money) << "paid once";
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A cancel key in the house list goes back to the overview, the panels sliding out, with the
// list at its top, its first row lit and the bar emptied.
TEST_F(HousesPage, CancelFromTheListGoesBackToTheOverviewWithTheListAtItsTop) {
  for (int i = 0; i < 4; ++i) built_house(house_thatch, 3 * i, 0);
  for (KeyCode key : {key_escape, key_lctrl, key_mouse2}) {
    SCOPED_TRACE(key);
    build_house_table();
    base_sub_mode = base_top_menu, top_menu_page = page_houses, top_menu_cursor = page_houses;
    houses_state = houses_list, house_table_top = 2, list_row = 2, panels_settled = 1;
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    press(key);
    EXPECT_EQ(base_sub_mode, base_overview);
    EXPECT_EQ(top_menu_page, page_none);
    EXPECT_EQ(top_menu_cursor, 0);
    EXPECT_EQ(house_table_top, 0);
    EXPECT_EQ(list_row, 1);
    EXPECT_EQ(std::string(base_tooltip), "");
    EXPECT_EQ(panels_settled, 0) << "the panels slide out";
  }
  panels_settled = 1;
  top_menu_page = top_menu_cursor = 0;
}

// The pointer resting on a row of the house list lights it; a row below the list's last house
// (one a longer list held before) names no house.
TEST_F(HousesPage, ThePointerLightsAListRowAndARowPastTheListNamesNoHouse) {
  built_house(house_thatch, 0, 0);
  built_house(house_timber, 4, 4);
  HouseRecord* third = built_house(house_weapons_1, 9, 0);
  build_house_table();
  house_table_top = 0;
  houses_state = houses_list;
  mouse_keyboard_lock = 0;
  for (int row : {2, 1, 3}) {
    list_row = row == 1 ? 2 : 1;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 75 + 35 * (row - 1);
    press_together(input_houses_screen, {});
    EXPECT_EQ(list_row, row);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  third->active = 0;  // demolished
  ASSERT_EQ(remove_inactive_house(), 1);
  build_house_table();
  ASSERT_EQ(house_table_rows, 2);
  list_row = 3;
  EXPECT_EQ(house_of_selected_row(), nullptr);
}

// A click on a row opens the commands and the frame's keys are still read: Down in the same frame
// moves the bar to the next house, whose commands are then the ones open.
TEST_F(HousesPage, ARowClickWithDownInTheSameFrameMovesTheBarOn) {
  built_house(house_thatch, 0, 0);
  built_house(house_weapons_1, 4, 4);
  build_house_table();
  ASSERT_EQ(house_table_rows, 2);
  houses_state = houses_list, house_table_top = 0, list_row = 1;
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 70;
  mouse_keyboard_lock = 1;
  press_together(input_houses_screen, {key_mouse1, key_down});
  EXPECT_EQ(houses_state, houses_commands);
  EXPECT_EQ(list_row, 2);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click in the demolish box's button row that answers no button leaves the frame's keys to be
// read; a click on OK while Cancel is highlighted ends the frame.
TEST_F(HousesPage, AClickThatAnswersNoDemolishButtonLeavesTheFramesKeys) {
  built_house(house_thatch, 0, 0);
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  const struct {
    const char* where;
    int x, choice_before;
    KeyCode key;
    int choice_after;
  } cases[] = {{"between the buttons", 370, 1, key_left, 0},
               {"on Cancel, OK highlighted", 410, 0, key_right, 1},
               {"on OK, Cancel highlighted", 320, 1, key_left, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    select(shop);
    houses_state = houses_demolish, confirm_choice = c.choice_before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = 320;
    mouse_keyboard_lock = 1;
    press_together(input_houses_screen, {key_mouse1, c.key});
    EXPECT_EQ(houses_state, houses_demolish);
    EXPECT_EQ(confirm_choice, c.choice_after);
    EXPECT_EQ(shop->active, 1);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click in the commands state that hits no row, command or button leaves the frame's keys to
// be read: Enter performs the highlighted command.
TEST_F(HousesPage, AStrayClickAmongTheCommandsLeavesTheFramesKeys) {
  built_house(house_thatch, 0, 0);
  HouseRecord* home = built_house(house_timber, 4, 4);
  select(home);
  fill_house_commands(house_timber);  // demolish only
  houses_state = houses_commands, house_command = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  mouse_keyboard_lock = 1;
  press_together(input_houses_screen, {key_mouse1, key_enter});
  EXPECT_EQ(houses_state, houses_demolish);
  clear_house_commands();
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// An empty slot holds nobody who works elsewhere: a link left in it does not stop the dwelling
// from being demolished.
TEST_F(HousesPage, ALinkLeftInAnEmptySlotDoesNotKeepADwelling) {
  built_house(house_thatch, 0, 0);
  HouseRecord* home = built_house(house_timber, 4, 4);
  put(home, {fox});
  home->residents[1].link = 9;
  select(home);
  demolish_selected_house();
  EXPECT_EQ(home->active, 0);
}

// Clearing the commands also empties their count: with no house drawn, no command of the last
// one is offered to the keys, the icons or the bar.
TEST_F(HousesPage, ClearedCommandsOfferNothing) {
  fill_house_commands(house_weapons_1);
  ASSERT_EQ(house_command_count, 3);
  clear_house_commands();
  EXPECT_EQ(house_command_count, 0);
  for (const HouseCommand& c : house_commands) EXPECT_EQ(c.icon, 0);
  houses_state = houses_commands, house_command = 1;
  press(key_enter);
  EXPECT_EQ(houses_state, houses_commands) << "Enter performs nothing";
}

// Enter opens the commands as a row click does, also on an empty table; there the panel offers no
// command, so a further Enter does nothing and a cancel goes back to the list.
TEST_F(HousesPage, EnterOnAnEmptyTableOpensCommandsThatOfferNothing) {
  build_house_table();
  ASSERT_EQ(house_table_rows, 0);
  houses_state = houses_list;
  press(key_enter);
  EXPECT_EQ(houses_state, houses_commands);
  draw_houses_panel();
  EXPECT_EQ(house_command_count, 0);
  press(key_enter);
  EXPECT_EQ(houses_state, houses_commands);
  press(key_escape);
  EXPECT_EQ(houses_state, houses_list);
}

// Only the grounds and the hall rise by the upgrade box: another house brought under it is
// refused, and nothing is paid.
TEST_F(HousesPage, TheUpgradeBoxRefusesAHouseThatHasNoUpgrade) {
  rich();
  HouseRecord* home = built_house(house_brick, 0, 0);
  select(home);
  const int level = home->level;
  houses_state = houses_upgrade, confirm_choice = 1;
  press(key_enter);
  EXPECT_EQ(upgrade_running, 0);
  EXPECT_EQ(home->level, level);
  EXPECT_EQ(party_money, 1000);
  mouse_keyboard_lock = 0;
}

TEST_F(HousesPage, TheUpgradeBoxNeedsTwoConfirmsAndCancelChangesNothing) {
  rich();
  HouseRecord* ground = built_house(house_formation, 0, 0);
  select(ground);
  houses_state = houses_upgrade, confirm_choice = 0;
  press(key_escape);
  EXPECT_EQ(houses_state, houses_commands);
  EXPECT_EQ(upgrade_running, 0);
  houses_state = houses_upgrade, confirm_choice = 0;
  press(key_enter);
  EXPECT_EQ(houses_state, houses_upgrade) << "the first Enter highlights the button";
  EXPECT_EQ(upgrade_running, 0);
  press(key_enter);
  EXPECT_EQ(upgrade_running, 1);
  EXPECT_EQ(party_money, 1000 - house_money);
  mouse_keyboard_lock = 0;
}

// The commands state: the pointer resting on a command icon (D + (30 + 30i to 55 + 30i, 5-40),
// bounds exclusive) lights it, with the cursor sound on a change, unless a key moved the light
// last; Left and Right move the light within the commands, each with the cursor sound; Escape
// goes back to the list with nothing lit and the bar emptied, with the back sound.
TEST_F(HousesPage, TheCommandsAnswerThePointerAndTheKeys) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);  // 生產 配置 拆除
  const struct {
    const char* name;
    KeyCode key;  // key_none: the pointer alone
    int x, y;
    bool lock;
    int from, to, state, cursor_sounds, back_sounds;
  } cases[] = {
      {"resting on the second icon", key_none, 260 + 70, 42 + 20, false, 1, 2, houses_commands, 1, 0},
      {"resting on the lit icon", key_none, 260 + 70, 42 + 20, false, 2, 2, houses_commands, 0, 0},
      {"the second icon's first pixel", key_none, 260 + 61, 42 + 6, false, 1, 2, houses_commands, 1, 0},
      {"the second icon's last pixel", key_none, 260 + 84, 42 + 39, false, 1, 2, houses_commands, 1, 0},
      {"between the first two icons", key_none, 260 + 58, 42 + 20, false, 2, 2, houses_commands, 0, 0},
      {"above the icons", key_none, 260 + 70, 42 + 5, false, 1, 1, houses_commands, 0, 0},
      {"below the icons", key_none, 260 + 70, 42 + 40, false, 1, 1, houses_commands, 0, 0},
      {"resting on the second icon after a key", key_none, 260 + 70, 42 + 20, true, 1, 1, houses_commands, 0, 0},
      {"Right from the first", key_right, 600, 450, true, 1, 2, houses_commands, 1, 0},
      {"Right", key_right, 600, 450, true, 2, 3, houses_commands, 1, 0},
      {"Right on the last", key_right, 600, 450, true, 3, 3, houses_commands, 1, 0},
      {"Left", key_left, 600, 450, true, 2, 1, houses_commands, 1, 0},
      {"Left on the first", key_left, 600, 450, true, 1, 1, houses_commands, 1, 0},
      {"Escape", key_escape, 600, 450, true, 2, 0, houses_list, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    select(shop);
    houses_state = houses_commands;
    draw_houses_panel();
    house_command = c.from;
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = c.lock;
    sounds.reset();
    if (c.key == key_none) press_together(input_houses_screen, {});
    else press_together(input_houses_screen, {c.key});
    EXPECT_EQ(house_command, c.to);
    EXPECT_EQ(houses_state, c.state);
    EXPECT_EQ(std::string(base_tooltip), c.state == houses_list ? "" : "kept");
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.cursor_sounds);
    EXPECT_EQ(sounds.played(sfx_base_back), c.back_sounds);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  base_tooltip[0] = 0;
}

// The upgrade command (the second of a ground and of a hall): below the kind's top level (5 for
// a ground, 2 for a hall) it opens the upgrade box with its button not yet lit, with the opening
// sound; at the top level it is refused with "等級最高，無法再升級!%Q" (the page's message, 264
// wide) and sound 39.
TEST_F(HousesPage, TheUpgradeCommandOpensTheBoxBelowTheTopLevel) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open, sfx_base_refused});
  ASSERT_TRUE(sounds.open());
  const std::string top_level = "\xB5\xA5\xAF\xC5\xB3\xCC\xB0\xAA\xA1\x41\xB5\x4C\xAA\x6B\xA6\x41\xA4\xC9\xAF\xC5!%Q";
  const struct { int kind, level; bool opens; } cases[] = {
      {house_formation, 4, true}, {house_formation, 5, false}, {house_training, 1, true}, {house_training, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", level " << c.level);
    reset_settlement();
    del_all_talkmsg();
    HouseRecord* h = built_house(c.kind, 0, 0);
    h->level = std::uint8_t(c.level);
    select(h);
    houses_state = houses_commands;
    draw_houses_panel();
    house_command = 2;
    confirm_choice = 1;
    picked_house_id = 0;
    sounds.reset();
    press(key_enter);
    EXPECT_EQ(houses_state, c.opens ? houses_upgrade : houses_commands);
    EXPECT_EQ(confirm_choice, c.opens ? 0 : 1);
    EXPECT_EQ(picked_house_id, c.opens ? h->id : 0);
    EXPECT_EQ(boxes(), c.opens ? std::vector<std::string>{} : std::vector<std::string>{top_level});
    expect_message_box(264);
    EXPECT_EQ(sounds.played(sfx_base_open), c.opens ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_refused), c.opens ? 0 : 1);
  }
}

// A click on the upgrade box's button (D + (230-322, 190-215), bounds exclusive) upgrades at once:
// the next level is paid and its animation starts. Without the resources the box says
// "資源不足，無法升級!%Q" with sound 39; a hall already at its top level is refused with sound 39
// alone. A click on the button's edge does nothing.
TEST_F(HousesPage, AClickOnTheUpgradeBoxsButtonUpgradesAtOnce) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_refused});
  ASSERT_TRUE(sounds.open());
  const std::string short_of = "\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC\xA1\x41\xB5\x4C\xAA\x6B\xA4\xC9\xAF\xC5!%Q";
  enum Outcome { upgrades, short_of_resources, at_top, nothing };
  const struct {
    const char* name;
    int kind, level;
    bool rich;
    int x, y;
    Outcome outcome;
  } cases[] = {
      {"a ground", house_formation, 1, true, 260 + 276, 42 + 202, upgrades},
      {"a hall", house_training, 1, true, 260 + 276, 42 + 202, upgrades},
      {"the button's first pixel", house_formation, 1, true, 260 + 231, 42 + 191, upgrades},
      {"the button's last pixel", house_formation, 1, true, 260 + 321, 42 + 214, upgrades},
      {"a ground, the party short", house_formation, 1, false, 260 + 276, 42 + 202, short_of_resources},
      {"a hall at its top level", house_training, 2, true, 260 + 276, 42 + 202, at_top},
      {"the button's left edge", house_formation, 1, true, 260 + 230, 42 + 202, nothing},
      {"the button's right edge", house_formation, 1, true, 260 + 322, 42 + 202, nothing},
      {"the button's top edge", house_formation, 1, true, 260 + 276, 42 + 190, nothing},
      {"the button's bottom edge", house_formation, 1, true, 260 + 276, 42 + 215, nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    del_all_talkmsg();
    upgrade_running = 0;
    if (c.rich) rich();
    HouseRecord* h = built_house(c.kind, 0, 0);
    h->level = std::uint8_t(c.level);
    select(h);
    houses_state = houses_upgrade, confirm_choice = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    sounds.reset();
    press(key_mouse1);
    EXPECT_EQ(upgrade_running, c.outcome == upgrades ? 1 : 0);
    EXPECT_EQ(houses_state, c.outcome == nothing ? houses_upgrade : houses_commands);
    EXPECT_EQ(party_money, c.rich ? (c.outcome == upgrades ? 1000 - house_money : 1000) : 0);
    EXPECT_EQ(boxes(), c.outcome == short_of_resources ? std::vector<std::string>{short_of} : std::vector<std::string>{});
    expect_message_box(264);
    EXPECT_EQ(sounds.played(sfx_base_refused), c.outcome == short_of_resources || c.outcome == at_top ? 1 : 0);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The Produce command opens the workshop's production screen, which brings a kept top row back
// into the list on its first pass, with the recipes of the workshop's line.
// Opened from the overview or a top-menu page the commands start on the first; back from a
// production screen or the workers page the highlighted command stays.
TEST_F(HousesPage, OpeningOnAHouseHighlightsTheFirstCommandUnlessASubScreenCloses) {
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  const struct { int sub_mode, state, command; } cases[] = {
      {base_overview, houses_list, 1}, {base_top_menu, houses_commands, 1},
      {base_weapons, houses_commands, 3}, {base_top_menu, houses_workers, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-mode " << c.sub_mode << ", state " << c.state);
    base_sub_mode = c.sub_mode, houses_state = c.state, house_command = 3;
    open_houses_on(shop->id);
    EXPECT_EQ(house_command, c.command);
    EXPECT_EQ(houses_state, houses_commands);
  }
}

// Opening the page on a house shows the nine rows of the table that hold it: the page of nine
// it falls in, pulled back to end on the table's last row, never before its first; the house's
// row is lit.
TEST_F(HousesPage, OpeningOnAHouseShowsThePageThatHoldsIt) {
  const struct { int houses, index, top, row; } cases[] = {{3, 2, 0, 3}, {12, 4, 0, 5}, {12, 10, 3, 8}, {20, 10, 9, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.houses << " houses, the house at " << c.index);
    reset_settlement();
    for (int i = 0; i < c.houses; ++i) add_house(house_thatch, 0, 0, 0, 0)->placed = 1;
    build_house_table();
    const int id = house_table[std::size_t(c.index)].id;
    base_sub_mode = base_top_menu, houses_state = houses_list;
    house_table_top = 5, list_row = 6;
    open_houses_on(id);
    EXPECT_EQ(house_table_top, c.top);
    EXPECT_EQ(list_row, c.row);
    EXPECT_EQ(house_of_selected_row()->id, id);
  }
  panels_settled = 1;
  top_menu_page = page_none;
}

// A command icon names itself from one pixel past its left edge (x 28 + 30i) to one before its
// right (x 50 + 30i); between two icons the bar keeps its text.
TEST_F(HousesPage, TheCommandIconsNameThemselvesWithinTheirEdges) {
  fill_house_commands(house_weapons_1);
  ASSERT_GE(house_command_count, 2);
  const std::string first = house_command_names[house_commands[0].name];
  const std::string second = house_command_names[house_commands[1].name];
  const struct { int x; std::string tooltip; } cases[] = {
      {28, "kept"}, {29, first}, {49, first}, {50, "kept"}, {58, "kept"}, {59, second}, {79, second}, {80, "kept"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    mouse_x = 260 + c.x, mouse_y = 42 + 20;
    houses_tooltip();
    EXPECT_EQ(std::string(base_tooltip), c.tooltip);
  }
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
  house_command_count = 0;
}

// A click opens a row's commands within the row's edges (L + (33-183, 60 + 35i to 90 + 35i), bounds
// exclusive), and a click on a command icon (D + (30 + 30i to 55 + 30i, 5-40)) performs the
// highlighted command; on an edge nothing happens.
TEST_F(HousesPage, TheRowsAndTheCommandIconsAnswerAClickWithinTheirEdges) {
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  built_house(house_thatch, 0, 0);  // a second row
  const struct {
    const char* where;
    int state, x, y, after;
  } cases[] = {
      {"row 1, first corner", houses_list, 27 + 34, 42 + 61, houses_commands},
      {"row 1, far corner", houses_list, 27 + 182, 42 + 89, houses_commands},
      {"row 1, left edge", houses_list, 27 + 33, 42 + 70, houses_list},
      {"row 1, top edge", houses_list, 27 + 100, 42 + 60, houses_list},
      {"row 2, first corner", houses_list, 27 + 34, 42 + 96, houses_commands},
      {"row 2, far corner", houses_list, 27 + 182, 42 + 124, houses_commands},
      {"between rows 1 and 2", houses_list, 27 + 100, 42 + 92, houses_list},
      // A row clicked while the commands are open goes back to the list.
      {"row 1 from the commands, first corner", houses_commands, 27 + 34, 42 + 61, houses_list},
      {"row 1 from the commands, far corner", houses_commands, 27 + 182, 42 + 89, houses_list},
      {"row 1 from the commands, top edge", houses_commands, 27 + 100, 42 + 60, houses_commands},
      {"row 1 from the commands, bottom edge", houses_commands, 27 + 100, 42 + 90, houses_commands},
      {"row 1 from the commands, left edge", houses_commands, 27 + 33, 42 + 70, houses_commands},
      {"row 1 from the commands, right edge", houses_commands, 27 + 183, 42 + 70, houses_commands},
      {"row 2 from the commands, first corner", houses_commands, 27 + 34, 42 + 96, houses_list},
      {"row 2 from the commands, top edge", houses_commands, 27 + 100, 42 + 95, houses_commands},
      {"between rows 1 and 2 from the commands", houses_commands, 27 + 100, 42 + 92, houses_commands},
      {"icon 1, first corner", houses_commands, 260 + 31, 42 + 6, houses_demolish},
      {"icon 1, far corner", houses_commands, 260 + 54, 42 + 39, houses_demolish},
      {"icon 3, first corner", houses_commands, 260 + 91, 42 + 6, houses_demolish},
      {"icon 3, far corner", houses_commands, 260 + 114, 42 + 39, houses_demolish},
      {"icon 1, left edge", houses_commands, 260 + 30, 42 + 20, houses_commands},
      {"between icons 1 and 2", houses_commands, 260 + 57, 42 + 20, houses_commands},
      {"past the last icon", houses_commands, 260 + 115, 42 + 20, houses_commands},
      {"above the icons", houses_commands, 260 + 40, 42 + 5, houses_commands},
      {"below the icons", houses_commands, 260 + 40, 42 + 40, houses_commands},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    select(shop);
    fill_house_commands(house_weapons_1);
    houses_state = c.state, house_command = 3;  // demolish highlighted
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_houses_screen, {key_mouse1});
    EXPECT_EQ(houses_state, c.after);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  clear_house_commands();
}

// The pointer lights a row of the list within the row's edges (L + (23-183, 60 + 35i to 90 + 35i),
// bounds exclusive), wider than the part a click opens; on an edge the lit row stays.
TEST_F(HousesPage, ThePointerLightsARowWithinItsEdges) {
  built_house(house_weapons_1, 4, 4);
  built_house(house_thatch, 0, 0);
  build_house_table();
  ASSERT_EQ(house_table_rows, 2);
  const struct {
    const char* where;
    int x, y, from, to;
  } cases[] = {
      {"row 1, first corner", 27 + 24, 42 + 61, 2, 1},   {"row 1, far corner", 27 + 182, 42 + 89, 2, 1},
      {"row 1, left edge", 27 + 23, 42 + 70, 2, 2},      {"row 1, right edge", 27 + 183, 42 + 70, 2, 2},
      {"row 1, top edge", 27 + 100, 42 + 60, 2, 2},      {"row 2, first corner", 27 + 24, 42 + 96, 1, 2},
      {"between rows 1 and 2", 27 + 100, 42 + 92, 1, 1},    {"below the last row", 27 + 100, 42 + 140, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    houses_state = houses_list, house_table_top = 0, list_row = c.from;
    mouse_x = c.x, mouse_y = c.y;
    mouse_keyboard_lock = 0;
    press_together(input_houses_screen, {});
    EXPECT_EQ(list_row, c.to);
  }
  mouse_x = mouse_y = 0;
}

// A ground's staff command opens the formation screen on its first row with the members' cards
// showing, whatever a visit before left chosen.
TEST_F(HousesPage, AGroundsStaffCommandOpensTheFormationScreenAfresh) {
  HouseRecord* ground = built_house(house_formation, 0, 0);
  select(ground);
  selected_kind = house_formation, selected_house_id = ground->id;
  fill_house_commands(house_formation);
  house_command = 0;
  for (int i = 0; i < house_command_count; ++i)
    if (house_commands[i].name == 2) house_command = i + 1;  // the staff command
  ASSERT_NE(house_command, 0);
  houses_state = houses_commands;
  formation_row = 3, formation_card_toggle = 1;
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_formation_screen);
  EXPECT_EQ(picked_house_id, ground->id);
  EXPECT_EQ(formation_row, 0);
  EXPECT_EQ(formation_card_toggle, 0);
  formation_row = formation_card_toggle = selected_kind = 0;
  clear_house_commands();
}

// Each kind's commands: their icon frames in order, and the name each icon gives the bar.
TEST_F(HousesPage, EachKindHasItsCommands) {
  const std::string demolish = "\xA9\xEE\xB0\xA3", produce = "\xA5\xCD\xB2\xA3", staff = "\xB0\x74\xB8\x6D",
                    upgrade = "\xA4\xC9\xAF\xC5", train = "\xAD\xD7\xBD\x6D", magic = "\xAA\x6B\xB3\x4E";
  const struct {
    int kind;
    std::vector<int> icons;
    std::vector<std::string> names;
  } cases[] = {{house_thatch, {20}, {demolish}},
               {house_timber, {20}, {demolish}},
               {house_brick, {20}, {demolish}},
               {house_weapons_1, {11, 14, 20}, {produce, staff, demolish}},
               {house_treasure_3, {11, 14, 20}, {produce, staff, demolish}},
               {house_formation, {14, 17, 20}, {staff, upgrade, demolish}},
               {house_training, {23, 17, 26, 20}, {train, upgrade, magic, demolish}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    fill_house_commands(c.kind);
    ASSERT_EQ(house_command_count, int(c.icons.size()));
    for (int i = 0; i < house_command_count; ++i) {
      EXPECT_EQ(house_commands[i].icon, c.icons[std::size_t(i)]) << i;
      mouse_x = 260 + 39 + 30 * i, mouse_y = 42 + 20;
      houses_tooltip();
      EXPECT_EQ(std::string(base_tooltip), c.names[std::size_t(i)]) << i;
    }
  }
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
  clear_house_commands();
}

// Away from the command icons the houses page's bar names the top bar's buttons and fields
// under the pointer, and empties otherwise.
TEST_F(HousesPage, TheBarNamesTheTopBarAwayFromTheCommands) {
  fill_house_commands(house_weapons_1);
  const struct { int x, y; const char* name; } cases[] = {
      {60 + 5, 10, "\xAB\xD8\xB3\x79"},    // 建造
      {160 + 24, 29, "\xAB\xCE\xAA\xD9"},  // 屋舍
      {260 - 23, 7, "\xAA\xF7\xBF\xFA"},   // 金錢
      {538 - 5, 24, "\xA4\x48\xA4\x66"},   // 人口
      {160 + 25, 10, ""},
      {400, 300, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    std::snprintf(base_tooltip, sizeof base_tooltip, "old");
    mouse_x = c.x, mouse_y = c.y;
    houses_tooltip();
    EXPECT_STREQ(base_tooltip, c.name);
  }
  mouse_x = mouse_y = 0;
  clear_house_commands();
}

// The houses list's scroll bar and Page keys over twelve rows, nine shown: the arrows step the
// row and, past the page, the top; the track below and above the thumb and the Page keys page
// by nine, the top kept within the list; each bar action plays the cursor sound.
TEST_F(HousesPage, TheListsScrollBarAndPageKeys) {
  for (int i = 0; i < 12; ++i) built_house(house_thatch, (i / 4) * 3, (i % 4) * 3);
  build_house_table();
  ASSERT_EQ(house_table_rows, 12);
  expect_nine_row_scrolls(input_houses_screen, &house_table_top, [] { houses_state = houses_list; },
                          [] { return houses_state == houses_list; });
}

// The nine-row list's arrows (column L + [188, 208), up L.y + [58, 78), down L.y + [354, 374)) move
// the row at their first and last pixels, nothing just past them.
TEST_F(HousesPage, TheListsArrowsAnswerWithinTheirEdges) {
  for (int i = 0; i < 12; ++i) built_house(house_thatch, (i / 4) * 3, (i % 4) * 3);
  build_house_table();
  const std::vector<ArrowPoint> cases = arrow_points(27 + 188, 42 + 58, 42 + 354);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    houses_state = houses_list, house_table_top = 0, list_row = 5;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_houses_screen, {key_mouse1});
    EXPECT_EQ(list_row, 5 + c.step);
    EXPECT_EQ(house_table_top, 0);
    EXPECT_EQ(houses_state, houses_list);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

TEST_F(HousesPage, ProduceOpensTheWorkshopsProductionScreen) {
  const struct {
    int kind, sub_mode, recipe_key;
  } cases[] = {{4, base_weapons, 1}, {5, base_weapons, 2},  {6, base_weapons, 3},    {7, base_armour, 1},
               {8, base_armour, 2},  {9, base_armour, 3},   {10, base_items, 1},     {11, base_items, 2},
               {12, base_items, 3},  {13, base_treasures, 1}, {14, base_treasures, 2}, {15, base_treasures, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    reset_settlement();
    reset_production_screens();
    base_sub_mode = 0;
    built_house(house_training, 6, 6);  // listed first: the workshop stands on the second row
    HouseRecord* shop = built_house(c.kind, 0, 0);
    select(shop);
    ASSERT_EQ(list_row, 2);
    houses_state = houses_commands;
    draw_houses_panel();
    house_command = 1;  // 生產
    press(key_enter);
    EXPECT_EQ(list_row, 1) << "the recipes from the first row";
    EXPECT_EQ(base_sub_mode, c.sub_mode);
    EXPECT_TRUE(production_screen(c.sub_mode).opening);
    EXPECT_EQ(production_recipe_key, c.recipe_key);
    EXPECT_EQ(picked_house_id, shop->id);
  }
}

// The staff command opens the workers page on its "退出配置" row with the idle list from its top,
// whatever row and top the residents page left in the words the two share: Enter there takes
// nobody (the empty workshop has no worker to remove either), Down then Enter takes the first
// idle resident.
TEST_F(HousesPage, TheStaffCommandOpensTheWorkersPageOnTheExitRowAtTheListsTop) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  select(shop);
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_commands;
  draw_houses_panel();
  house_command = 2;  // 配置
  residents_row = 3, residents_top = 1;
  mouse_keyboard_lock = 1;
  const auto press_in_camp = [](KeyCode k) { press_together(input_base_camp, {k}); };
  press_in_camp(key_enter);
  ASSERT_EQ(houses_state, houses_workers);
  draw_workers_screen();
  ASSERT_EQ(idle_count, 3);
  press_in_camp(key_enter);
  EXPECT_EQ(shop->resident_count, 0) << "the exit row takes nobody";
  press_in_camp(key_down);
  press_in_camp(key_enter);
  ASSERT_EQ(shop->resident_count, 1);
  EXPECT_EQ(shop->residents[0].monster, wolf);
  worker_substate = workers_choose;
  worker_slot = 1;
  idle_count = 0;
  reset_idle_list();
  top_menu_page = page_none;
  base_tooltip[0] = 0;
}

// A training hall's first command (修練) opens its master list from the first row, its third
// (法術) the magic page with the row kept; both for that hall.
TEST_F(HousesPage, TheTrainingHallsTrainAndMagicCommandsOpenTheirPages) {
  const struct { int command, page, row; } cases[] = {{1, training_masters, 1}, {3, training_magic, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    reset_settlement();
    base_sub_mode = 0, training_page = training_ask_replace;
    built_house(house_training, 6, 6);  // listed first: the hall stands on the second row
    HouseRecord* hall = built_house(house_training, 0, 0);
    select(hall);
    ASSERT_EQ(list_row, 2);
    houses_state = houses_commands;
    draw_houses_panel();
    house_command = c.command;
    press(key_enter);
    EXPECT_EQ(base_sub_mode, base_training_screen);
    EXPECT_EQ(training_page, c.page);
    EXPECT_EQ(list_row, c.row);
    EXPECT_EQ(picked_house_id, hall->id);
  }
  training_page = training_masters;
}

// The lit command icon hops: over the frames of the detail it drops from its rest (y 42) by
// more than ten pixels, comes back, hops once more and rests.
TEST_F(HousesPage, TheLitCommandIconHops) {
  const BounceMotion kept = menu_tab_bounce;
  reset_tab_bounce_for_base();
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);
  select(shop);
  houses_state = houses_commands, house_command = 1;
  std::vector<float> heights;
  for (int frame = 0; frame < 60; ++frame) {
    draw_houses_panel();
    heights.push_back(menu_tab_bounce.current.y);
  }
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()), 42.0f + 10);
  const auto first_rest = std::find(heights.begin(), heights.end(), 42.0f);
  ASSERT_NE(first_rest, heights.end()) << "back at rest";
  EXPECT_GT(*std::max_element(first_rest, heights.end()), 42.0f) << "a second hop";
  EXPECT_EQ(heights.back(), 42.0f) << "at rest in the end";
  menu_tab_bounce = kept;
}

// A row's commands open, by a click on the row or by Enter, with the first command lit, the
// pointer on it (D + (44, 36)), the bar's text emptied and the open sound.
TEST_F(HousesPage, OpeningARowsCommandsPointsAtTheFirstAndEmptiesTheBar) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open});
  ASSERT_TRUE(sounds.open());
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  const struct {
    const char* how;
    KeyCode key;
    int x, y;
  } ways[] = {{"a click on the row", key_mouse1, 27 + 100, 42 + 70}, {"Enter", key_enter, 500, 400}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    select(shop);
    houses_state = houses_list, house_command = 0;
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    grp_input.set_mouse_pos(w.x, w.y);
    mouse_x = drag_anchor[0] = w.x, mouse_y = drag_anchor[1] = w.y;
    sounds.reset();
    press(w.key);
    EXPECT_EQ(houses_state, houses_commands);
    EXPECT_EQ(house_command, 1);
    EXPECT_EQ((std::vector<int>{grp_input.mouse_x(), grp_input.mouse_y()}), (std::vector<int>{260 + 44, 42 + 36}));
    EXPECT_STREQ(base_tooltip, "");
    EXPECT_EQ(sounds.played(sfx_base_open), 1);
  }
  grp_input.set_mouse_pos(0, 0);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights the demolish box's OK (304-341) or Cancel (394-431) in the row y
// 310-345.
TEST_F(HousesPage, TheDemolishBoxsButtonsLightUnderThePointerWithinTheirEdges) {
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  for (const HoverPoint& c : yes_no_hover_points(304, 341, 310, 345)) {
    SCOPED_TRACE(c.where);
    select(shop);
    houses_state = houses_demolish, confirm_choice = c.before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press_together(input_houses_screen, {});
    EXPECT_EQ(confirm_choice, c.after);
    EXPECT_EQ(houses_state, houses_demolish);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A row that names no house (one a longer list held before) shows no commands: the pointer on
// the icons' place names none of the house shown before.
TEST_F(HousesPage, ARowThatNamesNoHouseLeavesNoCommandToName) {
  built_house(house_thatch, 0, 0);
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  select(shop);
  houses_state = houses_list;
  draw_houses_panel();
  ASSERT_GT(house_command_count, 0) << "the shop's commands";
  list_row = house_table_rows + 1;
  ASSERT_EQ(house_of_selected_row(), nullptr);
  draw_houses_panel();
  std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
  mouse_x = 260 + 40, mouse_y = 42 + 20;  // the first icon's place
  houses_tooltip();
  EXPECT_STREQ(base_tooltip, "kept");
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
}

}  // namespace

namespace {

// A command acts on the house of the row highlighted at the input, and not while the panels
// slide in. The page was last drawn on the weapons workshop's commands; a click on the armour
// workshop in the overview opens the page on it: Enter during the slide does nothing, Enter once
// the panels rest (no frame drawn between) opens the armour workshop's production.
TEST_F(HousesPage, ACommandActsOnTheHouseHighlightedAtTheInput) {
  HouseRecord* weapons = built_house(house_weapons_1, 0, 0);
  HouseRecord* armour = built_house(house_armour_1, 4, 4);
  select(weapons);
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_commands;
  draw_houses_panel();
  ASSERT_EQ(selected_house_id, weapons->id);
  base_sub_mode = base_overview, top_menu_page = page_none;  // the page left to the overview
  open_houses_on(armour->id);
  ASSERT_EQ(panels_settled, 0);
  house_command = 1;  // 生產
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_top_menu) << "nothing while the panels slide in";
  EXPECT_EQ(houses_state, houses_commands);
  settle_panels();
  press(key_enter);
  EXPECT_EQ(base_sub_mode, base_armour);
  EXPECT_EQ(picked_house_id, armour->id);
  top_menu_page = page_none;
}

// While the panels slide in, the list takes neither Enter nor a click on a row: the row the
// highlight stands on may belong to the page as another visit left it.
TEST_F(HousesPage, TheListTakesNoConfirmWhileThePanelsSlideIn) {
  HouseRecord* weapons = built_house(house_weapons_1, 0, 0);
  built_house(house_armour_1, 4, 4);
  select(weapons);
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_list;
  slide_panels_in();  // as opening the page does
  ASSERT_EQ(panels_settled, 0);
  press(key_enter);
  EXPECT_EQ(houses_state, houses_list) << "Enter while sliding in";
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 60 + 15;  // on the first row
  press(key_mouse1);
  EXPECT_EQ(houses_state, houses_list) << "a row click while sliding in";
  settle_panels();
  press(key_enter);
  EXPECT_EQ(houses_state, houses_commands) << "at rest, Enter opens the commands";
  top_menu_page = page_none;
}

}  // namespace

namespace {

// Two inputs in one frame in the houses page's boxes: an answering click or a cancel ends the
// frame's input. An OK click with Enter demolishes the one house, Escape with Enter demolishes
// nothing, a click on the upgrade button with Enter pays the upgrade once.
TEST_F(HousesPage, TwoInputsInOneFrameInItsBoxesAnswerOnce) {
  const struct {
    const char* what;
    int state, choice, x, y;
    std::initializer_list<KeyCode> keys;
    int demolished, paid_upgrades;
  } cases[] = {
      {"OK clicked with Enter", houses_demolish, 0, 320, 320, {key_mouse1, key_enter}, 1, 0},
      {"Escape with Enter", houses_demolish, 0, 600, 450, {key_escape, key_enter}, 0, 0},
      {"the upgrade button clicked with Enter", houses_upgrade, 1, 260 + 270, 42 + 200, {key_mouse1, key_enter}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_settlement();
    rich();
    built_house(house_thatch, 6, 6);
    HouseRecord* first = built_house(house_formation, 0, 0);
    HouseRecord* second = built_house(house_formation, 3, 3);
    select(second);
    ASSERT_EQ(list_row, 2);
    base_sub_mode = base_top_menu, top_menu_page = page_houses;
    houses_state = c.state, confirm_choice = c.choice;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_houses_screen, c.keys);
    EXPECT_EQ(int(!first->active) + int(!second->active), c.demolished);
    EXPECT_EQ((1000 - party_money) / house_money, c.paid_upgrades);
    upgrade_running = 0;
    base_effect_list.clear();
  }
  reset_settlement();
  base_sub_mode = top_menu_page = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace
