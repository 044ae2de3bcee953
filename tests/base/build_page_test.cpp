// The build page's rules: the fit test over free, blocked, taken and off-grid cells, the
// anchor kept through turns, the talk command's state without a house to place, and the
// confirmation that pays or changes nothing.
#include "base/pages/build_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "base/base_camp.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "base/base_numbers.h"
#include "base/rules/house_table.h"
#include "base/base_top_menu.h"
#include "base/rules/exiles.h"
#include "base/rules/house_costs.h"
#include "base/rules/house_kinds.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/ui/menu_driver.h"

namespace {
using namespace base_test;

class BuildPage : public BaseTest {
 protected:
  BuildPage() { std::copy(std::begin(kind_unlocked), std::end(kind_unlocked), unlocked_before_); }
  ~BuildPage() override {
    base_sub_mode = top_menu_page = top_menu_cursor = build_state = 0;
    panels_settled = 1;
    mouse_keyboard_lock = 0;
    std::copy(std::begin(unlocked_before_), std::end(unlocked_before_), kind_unlocked);
  }
  // The list holds the first count kinds (the thatch on its first row): the page reads the
  // kinds unlocked at each input.
  static void list_kinds(int count) {
    for (int k = 1; k <= 17; ++k) kind_unlocked[k - 1] = k <= count ? 1 : 0;
  }
  int unlocked_before_[17] = {};
  void press(KeyCode k) {
    now_ += 200;
    grp_input.update_key(now_, k, 0);
    now_ += 200;
    grp_input.update_key(now_, k, 1);
    input_build_screen();
    grp_input.update_key(now_ + 1, k, 0);
  }
  static HouseRecord* placing(int kind, int row, int col) {
    HouseRecord* h = add_house(kind, 0, 0, 0, 0);
    h->grid_row = row, h->grid_col = col;
    return h;
  }
  std::uint32_t now_ = 1000;
};

TEST_F(BuildPage, AHouseFitsOnlyOnFreeCellsOfTheGrid) {
  built_house(house_thatch, 0, 4);  // takes (0, 4) and (0, 5)
  BuildGrid[1 * 14 + 8] = cell_blocked;
  const struct { const char* name; int row, col, fits; } cases[] = {
      {"free", 3, 3, 1}, {"taken", 0, 3, 0}, {"blocked", 0, 7, 0}, {"off the right", 5, 13, 0},
      {"off the bottom", 12, 0, 0}, {"last fitting column", 5, 12, 1}, {"last fitting row", 11, 0, 1},
  };
  for (const auto& c : cases) {
    HouseRecord* h = placing(house_brick, c.row, c.col);  // 110 110 000
    EXPECT_EQ(house_fits(h), c.fits) << c.name;
    house_list.pop_back();
  }
}

TEST_F(BuildPage, TurningKeepsTheAnchorAndChangesTheFootprint) {
  HouseRecord* h = placing(house_weapons_2, 11, 12);  // 011 110 000: fits from (11, 12)? no
  EXPECT_EQ(house_fits(h), 0) << "its third column passes column 13";
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  mouse_keyboard_lock = 1;  // the mouse picks no cell
  press(key_lshift);
  EXPECT_EQ(h->rotation_step, 1);
  EXPECT_EQ(h->rotation, 90.0f);
  EXPECT_EQ(h->grid_row, 11);
  EXPECT_EQ(h->grid_col, 12);
  EXPECT_EQ(house_fits(h), 0) << "100 110 010 reaches row 13";
  press(key_up);
  EXPECT_EQ(h->grid_row, 10);
  EXPECT_EQ(house_fits(h), 1);
  for (int i = 0; i < 12; ++i) press(key_up);
  EXPECT_EQ(h->grid_row, 0) << "a step off the grid is undone";
}

// The arrows step the house a cell (300 units) and undo a step off the grid: at column 0 and
// 13, row 0 and 12 the house stays where it is.
TEST_F(BuildPage, TheArrowsStepTheHouseWithinTheGrid) {
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  const struct {
    KeyCode key;
    int row, col, to_row, to_col;
  } cases[] = {{key_right, 5, 12, 5, 13}, {key_right, 5, 13, 5, 13}, {key_left, 5, 1, 5, 0}, {key_left, 5, 0, 5, 0},
               {key_down, 11, 4, 12, 4},  {key_down, 12, 4, 12, 4},  {key_up, 1, 4, 0, 4},   {key_up, 0, 4, 0, 4}};
  HouseRecord* h = placing(house_thatch, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.key) << " from " << c.row << "," << c.col);
    h->grid_row = c.row, h->grid_col = c.col;
    h->pos.x = 1000, h->pos.z = 1000;
    mouse_keyboard_lock = 1;  // the pointer picks no cell
    press(c.key);
    EXPECT_EQ(h->grid_row, c.to_row);
    EXPECT_EQ(h->grid_col, c.to_col);
    EXPECT_FLOAT_EQ(h->pos.x, 1000 + 300.0f * float(c.to_col - c.col));
    EXPECT_FLOAT_EQ(h->pos.z, 1000 - 300.0f * float(c.to_row - c.row));
  }
}

TEST_F(BuildPage, PlacingOrConfirmingWithoutAHouseGoesBackToTheList) {
  base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
  for (int state : {build_placing, build_confirm}) {
    open_build_page(state, 1);
    press(key_enter);
    EXPECT_EQ(build_state, build_list) << state;
  }
}

TEST_F(BuildPage, AFailedPaymentAtTheConfirmChangesNothing) {
  HouseRecord* h = placing(house_weapons_1, 3, 3);
  selected_kind = house_weapons_1;
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_confirm;
  confirm_choice = 0;
  party_money = house_money - 1, party_metal = party_wood = party_coal = 100;
  press(key_enter);
  EXPECT_EQ(build_state, build_confirm);
  EXPECT_EQ(h->placed, 0);
  EXPECT_EQ(BuildGrid[3 * 14 + 3], cell_free);
  EXPECT_EQ(party_metal, 100);
  party_money = house_money;
  press(key_enter);
  EXPECT_EQ(h->placed, 1);
  EXPECT_EQ(h->built, 1);
  EXPECT_EQ(h->countdown, 30);
  EXPECT_EQ(BuildGrid[3 * 14 + 3], cell_taken);
  EXPECT_EQ(party_money, 0);
  EXPECT_EQ(base_sub_mode, base_overview);
}

// The dust of a confirmed build rises from the model box's far corner: the site less the box's
// largest x and z, 200 above it.
TEST_F(BuildPage, TheBuildsDustStartsAtTheModelBoxsFarCorner) {
  EffectDef dust{};
  dust.count = 4, dust.life_min = 1.0f;
  dir.write("Effect.dat", fixtures::as_string(kit::effect_dat_file({{build_dust_effect, dust}})));
  set_effect_path(dir.str().c_str());
  HouseRecord* h = placing(house_weapons_1, 3, 3);
  h->pos = {1000, 200, 3000, 0};
  h->act.act = 0;  // no model to take the box from: the box stays as set
  h->act.box.max.x = 100, h->act.box.max.z = 40;
  selected_kind = house_weapons_1;
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_confirm;
  confirm_choice = 0;
  rich();
  press(key_enter);
  ASSERT_EQ(h->built, 1);
  ASSERT_NE(build_dust, nullptr);
  EXPECT_FLOAT_EQ(build_dust->position.x, 1000 - 100);
  EXPECT_FLOAT_EQ(build_dust->position.y, 200 + 200);
  EXPECT_FLOAT_EQ(build_dust->position.z, 3000 - 40);
  build_effects().clear();
  build_dust = nullptr;
  set_effect_path(nullptr);
}

// No, under the pointer, cancels only once it is highlighted: the first click highlights it
// (the pointer's hover), the button answers the next.
TEST_F(BuildPage, TheConfirmsNoAnswersAClickOnlyWhenHighlighted) {
  HouseRecord* h = placing(house_weapons_1, 3, 3);
  selected_kind = house_weapons_1;
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_confirm;
  rich();
  mouse_x = 410, mouse_y = 330;  // on No
  drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
  mouse_keyboard_lock = 1;  // a key moved last: the hover waits
  confirm_choice = 0;
  press(key_mouse1);
  EXPECT_EQ(build_state, build_confirm);
  EXPECT_EQ(h->placed, 0);
  confirm_choice = 1;
  press(key_mouse1);
  EXPECT_EQ(build_state, build_placing);
  EXPECT_EQ(h->placed, 0);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The confirm's buttons answer a click within their edges (bounds exclusive): OK (305-342) builds,
// Cancel (395-432) while highlighted goes back to placing, in the row y 310-345; a click on an
// edge answers nothing.
TEST_F(BuildPage, TheConfirmsButtonsAnswerWithinTheirEdges) {
  const struct {
    const char* where;
    int x, y, choice;
    bool built, back;
  } cases[] = {
      {"OK's first corner", 306, 311, 0, true, false},    {"OK's far corner", 341, 344, 0, true, false},
      {"OK's left edge", 305, 320, 0, false, false},       {"OK's right edge", 342, 320, 0, false, false},
      {"above OK", 320, 310, 0, false, false},            {"below OK", 320, 345, 0, false, false},
      {"Cancel's first corner", 396, 311, 1, false, true}, {"Cancel's far corner", 431, 344, 1, false, true},
      {"Cancel's left edge", 395, 320, 1, false, false},   {"Cancel's right edge", 432, 320, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    rich();
    placing(house_weapons_1, 3, 3);
    selected_kind = house_weapons_1;
    base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
    build_state = build_confirm, confirm_choice = c.choice;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_build_screen, {key_mouse1});
    EXPECT_EQ(base_sub_mode == base_overview, c.built);
    EXPECT_EQ(build_state == build_placing, c.back);
    reset_settlement();
  }
  base_sub_mode = top_menu_page = 0;
  build_state = build_list;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click in the confirm's button row that answers no button leaves the frame's keys to be
// read; a click that answers ends the frame.
TEST_F(BuildPage, AClickThatAnswersNoConfirmButtonLeavesTheFramesKeys) {
  placing(house_weapons_1, 3, 3);
  selected_kind = house_weapons_1;
  base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
  const struct {
    const char* where;
    int x, choice_before, choice_after;
  } cases[] = {{"between the buttons", 370, 0, 1}, {"on Cancel, OK highlighted", 410, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    build_state = build_confirm;
    confirm_choice = c.choice_before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = 320;
    mouse_keyboard_lock = 1;
    press_together(input_build_screen, {key_mouse1, key_right});
    EXPECT_EQ(build_state, build_confirm);
    EXPECT_EQ(confirm_choice, c.choice_after);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click on OK with Enter in the same frame builds the house once: the click's answer ends the
// frame, and Enter is not read as a second OK.
TEST_F(BuildPage, AnOkClickWithEnterInTheSameFrameBuildsOnce) {
  const auto resources = [] { return party_money + party_metal + party_wood + party_coal; };
  int paid[2] = {};
  const std::initializer_list<KeyCode> keys[] = {{key_mouse1}, {key_mouse1, key_enter}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    reset_settlement();
    rich();
    placing(house_thatch, 3, 3);
    selected_kind = house_thatch;
    base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
    build_state = build_confirm;
    confirm_choice = 0;
    mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = 320;
    mouse_keyboard_lock = 1;
    const int before = resources();
    press_together(input_build_screen, keys[k]);
    paid[k] = before - resources();
  }
  EXPECT_GT(paid[0], 0) << "the click built the house";
  EXPECT_EQ(paid[1], paid[0]) << "paid once";
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// While placing, a cancel key is read in the frame of a confirm or a click as well: the house
// being placed is dropped.
TEST_F(BuildPage, ACancelInTheFrameOfAConfirmDropsThePlacing) {
  base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
  for (KeyCode confirm : {key_enter, key_mouse1}) {
    SCOPED_TRACE(int(confirm));
    placing(house_thatch, 3, 3);
    build_state = build_placing, panels_settled = 1;
    mouse_keyboard_lock = 1;
    press_together(input_build_screen, {confirm, key_escape});
    EXPECT_TRUE(house_list.empty());
    EXPECT_EQ(build_state, build_list);
  }
}

// The cancelled record goes with the cancel: nothing is left for the next frame to free.
TEST_F(BuildPage, CancellingThePlacementDropsTheUnpaidRecord) {
  placing(house_weapons_1, 3, 3);
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  press(key_escape);
  EXPECT_EQ(build_state, build_list);
  EXPECT_TRUE(house_list.empty());
  EXPECT_EQ(remove_inactive_house(), 0);
  EXPECT_EQ(party_money, 0) << "nothing was paid, nothing comes back";
}

// Cancelling the placement empties the bar, which named the cell under the pointer.
TEST_F(BuildPage, CancellingThePlacementEmptiesTheBar) {
  placing(house_weapons_1, 3, 3);
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
  mouse_keyboard_lock = 1;
  press(key_escape);
  EXPECT_EQ(build_state, build_list);
  EXPECT_EQ(std::string(base_tooltip), "");
}

TEST_F(BuildPage, UpAndDownInTheListMoveWithTheCursorSound) {
  build_state = build_list;
  list_kinds(3);
  build_list_top = 0;
  expect_arrows_move_with_the_cursor_sound(input_build_screen);
}

TEST_F(BuildPage, CancelFromTheListGoesBackToTheOverviewWithTheListAtItsTop) {
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list;
  list_kinds(12);
  build_list_top = 3;
  list_row = 4;
  press(key_escape);
  EXPECT_EQ(base_sub_mode, base_overview);
  EXPECT_EQ(top_menu_page, page_none);
  EXPECT_EQ(build_list_top, 0);
  EXPECT_EQ(list_row, 1);
}

// The build list's own scroll bar and Page keys move the build list's top (the houses list's
// top and row count stay out of it: the settlement here has no house).
TEST_F(BuildPage, TheListsScrollBarAndPageKeys) {
  ASSERT_EQ(house_table_rows, 0);
  expect_nine_row_scrolls(input_build_screen, &build_list_top, [] {
    base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
    list_kinds(12);
  }, [] { return build_state == build_list; });
  build_list_top = build_list_count = 0;
}

// A click on a row of the nine (L + [33, 183) by L.y + [60 + 35i, 90 + 35i), first pixels included)
// starts placing the highlighted kind; a click just outside does nothing.
TEST_F(BuildPage, ARowAnswersAClickWithinItsEdges) {
  const struct { const char* where; int x, y, state; } cases[] = {
      {"first pixel", 27 + 33, 42 + 60, build_placing}, {"last pixel", 27 + 182, 42 + 89, build_placing},
      {"left of the row", 27 + 32, 42 + 70, build_list}, {"above the row", 27 + 100, 42 + 59, build_list},
      {"right of the row", 27 + 183, 42 + 70, build_list}, {"below the row", 27 + 100, 42 + 90, build_list},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
    list_kinds(1), build_list_top = 0, list_row = 1;
    selected_kind = house_thatch;
    rich();
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_build_screen, {key_mouse1});
    EXPECT_EQ(build_state, c.state);
    reset_settlement();
  }
  base_sub_mode = top_menu_page = 0;
  build_state = build_list, build_list_count = 0, selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Enter in the list starts placing the highlighted kind: a record waits unplaced over the
// base. A kind the party cannot pay is refused with "建造需求資源不足%Q" and sound 39, the list
// staying.
TEST_F(BuildPage, EnterStartsPlacingAKindThePartyCanPay) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_refused});
  ASSERT_TRUE(sounds.open());
  for (const bool can_pay : {true, false}) {
    SCOPED_TRACE(can_pay ? "can pay" : "cannot pay");
    reset_settlement();
    del_all_talkmsg();
    if (can_pay) rich();
    base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
    list_kinds(1), build_list_top = 0, list_row = 1;
    selected_kind = house_thatch;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    mouse_keyboard_lock = 1;
    sounds.reset();
    press(key_enter);
    EXPECT_EQ(build_state, can_pay ? build_placing : build_list);
    ASSERT_EQ(house_list.size(), can_pay ? 1u : 0u);
    if (can_pay) {
      EXPECT_EQ(house_list.front()->kind, house_thatch);
      EXPECT_EQ(house_list.front()->placed, 0);
    }
    EXPECT_EQ(boxes(), can_pay ? std::vector<std::string>{}
                               : std::vector<std::string>{"\xAB\xD8\xB3\x79\xBB\xDD\xA8\x44\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC%Q"});
    EXPECT_EQ(sounds.played(sfx_base_refused), can_pay ? 0 : 1);
  }
  reset_settlement();
  build_list_count = 0, selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// While placing, Enter on a place where the house fits (as the frame's check found it) opens the
// confirmation with the house lowered onto the ground (y 200) and sound 30; where it does not fit,
// sound 39 and placing goes on. In the confirmation a cancel key lifts the house back (y 500) into
// placing, nothing lit, with the back sound.
TEST_F(BuildPage, EnterConfirmsAFittingPlaceAndCancelLiftsTheHouseBack) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open, sfx_base_refused, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  built_house(house_thatch, 3, 3);
  base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
  selected_kind = house_brick;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  for (const bool fits : {false, true}) {
    SCOPED_TRACE(fits ? "fits" : "does not fit");
    HouseRecord* h = placing(house_brick, fits ? 6 : 3, 3);
    h->pos.y = 500.0f;
    build_state = build_placing;
    check_house_placement(h);
    mouse_keyboard_lock = 1;
    sounds.reset();
    press(key_enter);
    EXPECT_EQ(build_state, fits ? build_confirm : build_placing);
    EXPECT_EQ(h->pos.y, fits ? 200.0f : 500.0f);
    EXPECT_EQ(sounds.played(sfx_base_open), fits ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_refused), fits ? 0 : 1);
    if (!fits) house_list.pop_back();
  }
  HouseRecord* h = house_list.back().get();
  confirm_choice = 1;
  sounds.reset();
  press(key_escape);
  EXPECT_EQ(build_state, build_placing);
  EXPECT_EQ(h->pos.y, 500.0f);
  EXPECT_EQ(confirm_choice, 0);
  EXPECT_EQ(h->active, 1) << "the house waits to be placed";
  EXPECT_EQ(sounds.played(sfx_base_back), 1);
  selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A row click ends the frame's input: Enter in the same frame does not start a second placing.
TEST_F(BuildPage, ARowClickWithEnterInTheSameFrameStartsOnePlacing) {
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
  list_kinds(1), build_list_top = 0, list_row = 1;
  selected_kind = house_thatch;
  rich();
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 70;
  mouse_keyboard_lock = 1;
  press_together(input_build_screen, {key_mouse1, key_enter});
  EXPECT_EQ(build_state, build_placing);
  EXPECT_EQ(house_list.size(), 1u) << "one house being placed";
  reset_settlement();
  base_sub_mode = top_menu_page = 0;
  build_state = build_list, build_list_count = 0, selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights the confirm's OK (305-342) or Cancel (395-432) in the row y 310-345.
TEST_F(BuildPage, TheConfirmsButtonsLightUnderThePointerWithinTheirEdges) {
  for (const HoverPoint& c : yes_no_hover_points(305, 342, 310, 345)) {
    SCOPED_TRACE(c.where);
    placing(house_weapons_1, 3, 3);
    base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
    build_state = build_confirm, confirm_choice = c.before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press_together(input_build_screen, {});
    EXPECT_EQ(confirm_choice, c.after);
    reset_settlement();
  }
  base_sub_mode = top_menu_page = 0;
  build_state = build_list, confirm_choice = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A confirmed build lets the exiles move into the new dwelling (and says how many), sets the house
// 300 down to rise from the ground, and goes back to the overview: the top bar closed, the list at
// its top with its first row lit for the next visit, the camera on the base's home view.
TEST_F(BuildPage, ABuildLetsTheExilesMoveInAndGoesBackToTheOverview) {
  HouseRecord* h = placing(house_brick, 3, 3);
  h->pos.y = 200;  // lowered onto the ground by the confirmation
  selected_kind = house_brick;
  rich();
  clear_exiles();
  for (std::uint16_t m : {wolf, bear}) add_exile(m);
  const BaseView home_before = base_home_view;
  base_home_view = {1234, 100, 5678, 18, 34, 0, 8000, 8000};
  base_sub_mode = base_top_menu, top_menu_page = page_build, top_menu_cursor = page_build, build_state = build_confirm;
  build_list_top = 3, list_row = 4, confirm_choice = 0;
  press(key_enter);
  ASSERT_EQ(h->built, 1);
  EXPECT_EQ(exile_count(), 0);
  ASSERT_EQ(h->resident_count, 2);
  EXPECT_EQ(h->residents[0].monster, wolf);
  EXPECT_EQ(h->residents[1].monster, bear);
  EXPECT_EQ(boxes(), std::vector<std::string>{"%C92%C0 \xA6\x57\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB6\x69\xA6\xED%Q"});
  EXPECT_FLOAT_EQ(h->pos.y, 200 - 300);
  EXPECT_EQ((std::vector<int>{base_sub_mode, top_menu_page, top_menu_cursor, build_state, build_list_top, list_row}),
            (std::vector<int>{base_overview, page_none, 0, build_list, 0, 1}));
  EXPECT_EQ((std::vector<float>{base_view.x, base_view.z}), (std::vector<float>{1234, 5678}));
  base_home_view = home_before;
  clear_exiles();
  reset_settlement();
  build_effects().clear();
  build_dust = nullptr;
}

// The panels slide off the screen (left panel to x -320, right to 640) when placing starts, and
// back to their rest (0 and 326) when the placing is cancelled.
TEST_F(BuildPage, ThePanelsLeaveForThePlacingAndComeBackWhenItIsCancelled) {
  rich();
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
  list_kinds(1), build_list_top = 0, list_row = 1;
  selected_kind = house_thatch;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  mouse_keyboard_lock = 1;
  auto targets = [] {
    return std::vector<float>{base_panels[0].target_x, base_panels[1].target_x};
  };
  press(key_enter);
  ASSERT_EQ(build_state, build_placing);
  EXPECT_EQ(panels_settled, 0);
  EXPECT_EQ(targets(), (std::vector<float>{-320, 640}));
  panels_settled = 1;  // slid out
  press(key_escape);
  ASSERT_EQ(build_state, build_list);
  EXPECT_EQ(panels_settled, 0);
  EXPECT_EQ(targets(), (std::vector<float>{0, 326}));
  reset_settlement();
  build_list_count = 0, selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// In the confirmation Enter builds on the lit Yes and goes back to placing, the house lifted, on
// the lit No.
TEST_F(BuildPage, EnterInTheConfirmationAnswersTheLitButton) {
  const struct {
    int choice, state;
    float y;
  } cases[] = {{0, build_list, 200 - 300}, {1, build_placing, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    HouseRecord* h = placing(house_weapons_1, 3, 3);
    h->pos.y = 200;
    selected_kind = house_weapons_1;
    rich();
    base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_confirm;
    confirm_choice = c.choice;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    mouse_keyboard_lock = 1;
    press(key_enter);
    EXPECT_EQ(build_state, c.state);
    EXPECT_EQ(h->built, c.choice == 0 ? 1 : 0);
    EXPECT_FLOAT_EQ(h->pos.y, c.y);
    reset_settlement();
    build_effects().clear();
    build_dust = nullptr;
  }
  selected_kind = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights the build list's row under it.
TEST_F(BuildPage, ThePointerLightsTheListsRowUnderIt) {
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
  list_kinds(4), build_list_top = 0, list_row = 1;
  mouse_keyboard_lock = 0;
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 60 + 35 * 2 + 15;  // the third row
  press_together(input_build_screen, {});
  EXPECT_EQ(list_row, 3);
  build_list_count = 0, list_row = 1;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace

namespace {

// A cancelled placing is never taken up again. Escape drops the record at once; Enter while the
// panels slide back in starts nothing (the list is not shown yet); once they rest, Enter starts a
// new record on the start cell (5, 5), and the confirm reads that record's own fit: over the
// standing dwelling there it is refused, and nothing is paid or built.
TEST_F(BuildPage, ACancelledPlacingIsNeverTakenUpAgain) {
  rich();
  list_kinds(1);
  const HouseRecord* standing = built_house(house_thatch, 5, 5);
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, list_row = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  mouse_keyboard_lock = 1;
  const auto frame = [](KeyCode k) {
    if (build_state == build_list && panels_settled) draw_build_list_rows();  // as the camp's draw does
    press_together(input_build_screen, {k});
    mouse_keyboard_lock = 1;
  };
  frame(key_enter);
  ASSERT_EQ(build_state, build_placing);
  settle_panels();
  for (int i = 0; i < 3; ++i) frame(key_down);  // to row 8, where it fits
  ASSERT_EQ(unplaced_house()->grid_row, 8);
  frame(key_escape);
  ASSERT_EQ(panels_settled, 0) << "the panels slide back in";
  frame(key_enter);
  EXPECT_EQ(build_state, build_list) << "nothing starts while the list is not shown";
  EXPECT_EQ(house_list.size(), 1u) << "the standing dwelling alone";
  settle_panels();
  frame(key_enter);
  ASSERT_EQ(build_state, build_placing);
  const HouseRecord* second = unplaced_house();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->active, 1);
  EXPECT_EQ((std::vector<int>{second->grid_row, second->grid_col}), (std::vector<int>{5, 5}));
  settle_panels();
  const int money = party_money;
  frame(key_enter);
  EXPECT_EQ(build_state, build_placing) << "over the standing dwelling: refused";
  frame(key_escape);
  EXPECT_EQ(house_list.size(), 1u);
  EXPECT_EQ(house_list.front().get(), standing);
  EXPECT_EQ(party_money, money);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Two inputs in one frame on the build page act on what stands at the input: the row the
// pointer has just reached, the cell the house has just been moved or turned to, and nothing
// while the panels still slide in. Only (4, 5)-(4, 6) are free: the thatch fits there alone.
TEST_F(BuildPage, TwoInputsInOneFrameActOnWhatStandsAtTheInput) {
  struct Case {
    const char* what;
    std::function<void()> set_up;  // the page as the frame before left it, drawn
    std::initializer_list<KeyCode> keys;
    std::function<void()> expect;
  };
  const auto free_only_the_pair = [] {
    for (std::int32_t& cell : BuildGrid) cell = cell_blocked;
    BuildGrid[4 * build_grid_cols + 5] = BuildGrid[4 * build_grid_cols + 6] = cell_free;
  };
  const auto placing_at = [free_only_the_pair](int row) {
    free_only_the_pair();
    HouseRecord* h = placing(house_thatch, row, 5);
    build_state = build_placing, panels_settled = 1;
    mouse_keyboard_lock = 1;
    check_house_placement(h);  // the last drawn frame's fit
  };
  const Case cases[] = {
      {"the pointer reaches the list's second row and clicks",
       [] {
         list_kinds(3), list_row = 1, build_state = build_list;
         draw_build_list_rows();
         mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 60 + 35 + 15;
         mouse_keyboard_lock = 0;
       },
       {key_mouse1},
       [] {
         ASSERT_NE(unplaced_house(), nullptr);
         EXPECT_EQ(unplaced_house()->kind, house_timber) << "the second row's kind";
       }},
      {"Enter while the panels slide in from the bar",
       [] {
         list_kinds(3), list_row = 1, build_state = build_list;
         draw_build_list_rows();  // a visit before
         base_sub_mode = base_top_menu, top_menu_page = page_none;
         open_page_from_top_bar(page_build);
       },
       {key_enter},
       [] {
         EXPECT_EQ(build_state, build_list);
         EXPECT_TRUE(house_list.empty());
       }},
      {"Down with Enter, from the fitting cell onto a blocked one", [placing_at] { placing_at(4); },
       {key_down, key_enter},
       [] { EXPECT_EQ(build_state, build_placing) << "refused where the house now stands"; }},
      {"Up with Enter, from a blocked cell onto the fitting one", [placing_at] { placing_at(5); },
       {key_up, key_enter},
       [] { EXPECT_EQ(build_state, build_confirm); }},
      {"Shift with Enter, turned off the fitting pair", [placing_at] { placing_at(4); },
       {key_lshift, key_enter},
       [] { EXPECT_EQ(build_state, build_placing); }},
      {"Enter with Escape", [placing_at] { placing_at(4); }, {key_enter, key_escape},
       [] {
         EXPECT_EQ(build_state, build_list);
         EXPECT_TRUE(house_list.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_settlement();
    rich();
    base_sub_mode = base_top_menu, top_menu_page = page_build, panels_settled = 1;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    c.set_up();
    press_together(input_build_screen, c.keys);
    c.expect();
  }
  reset_settlement();
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace
