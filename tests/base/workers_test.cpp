// The workshop workers page: the skill totals and the preview of a pending change, taking an
// idle resident (or switching to an exchange when the workshop is full), removing a worker and
// exchanging one, and rows that name no idle resident any more.
#include "base/pages/workers_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "base/base_camp.h"
#include "base/rules/house_kinds.h"
#include "base/pages/houses_screen.h"
#include "base/pages/residents_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/formation_screen.h"
#include "base/pages/training_screen.h"
#include "base/base_top_menu.h"
#include "base/rules/residents.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "tests/base/base_test.h"
#include "tests/ui/menu_driver.h"

namespace {
using namespace base_test;

using Skills = std::array<int, 4>;
const Skills wolf_skills{2, 0, 1, 0}, bear_skills{0, 3, 0, 1}, fox_skills{1, 1, 1, 1};

class Workers : public BaseTest {
 protected:
  Workers() {
    std::vector<fixtures::ObjectRecord> objects(fox, fixtures::ObjectRecord::empty_record());
    objects[wolf - 1] = fixtures::ObjectRecord().name("wolf").kind(111).level(3).skill_need(2, 0, 1, 0);
    objects[bear - 1] = fixtures::ObjectRecord().name("bear").kind(111).level(5).skill_need(0, 3, 0, 1);
    objects[fox - 1] = fixtures::ObjectRecord().name("fox").kind(112).level(1).skill_need(1, 1, 1, 1);
    use_objects(objects);
    home_ = built_house(house_brick, 0, 0);
    put(home_, {wolf, bear, fox});
    shop_ = built_house(house_weapons_1, 4, 4);
    selected_house_id = shop_->id;
    worker_substate = workers_choose;
    worker_slot = 1;
    reset_idle_list();
  }
  ~Workers() override {
    worker_substate = idle_count = 0;
    worker_slot = 1;
    reset_idle_list();
    for (int& p : skill_preview) p = 0;
    selected_house_id = 0;
    base_tooltip[0] = 0;
  }
  // Takes the idle resident of the row into the workshop.
  void take(int row) {
    count_idle_residents();
    residents_row = row;
    take_idle_resident(shop_);
  }
  static Skills preview() { return {skill_preview[0], skill_preview[1], skill_preview[2], skill_preview[3]}; }
  // One frame of the page's input with the pointer moved to (x, y), the keyboard's lock let go.
  static void point_at(int x, int y) {
    mouse_keyboard_lock = 0;
    mouse_x = drag_anchor[0] = x, mouse_y = drag_anchor[1] = y;
    press_together(input_workers_screen, {});
  }
  static Skills plus(Skills a, const Skills& b, int sign) {
    for (int k = 0; k < 4; ++k) a[std::size_t(k)] += sign * b[std::size_t(k)];
    return a;
  }
  HouseRecord* home_ = nullptr;
  HouseRecord* shop_ = nullptr;
};

TEST_F(Workers, TheTotalsAreTheWorkersSkillsAndThePreviewShowsThePendingChange) {
  take(1);  // wolf
  take(1);  // bear
  sum_workshop_skills(shop_);
  const Skills totals = plus(wolf_skills, bear_skills, 1);
  EXPECT_EQ((Skills{shop_->skill_totals[0], shop_->skill_totals[1], shop_->skill_totals[2], shop_->skill_totals[3]}),
            totals);
  const struct {
    const char* name;
    int substate, row, slot;
    Skills expected;
  } cases[] = {
      {"assign the fox", workers_choose, 1, 1, plus(totals, fox_skills, 1)},
      {"on the exit row", workers_choose, 0, 1, totals},
      {"remove the bear", workers_remove, 1, 2, plus(totals, bear_skills, -1)},
      {"exchange the wolf for the fox", workers_exchange, 1, 1, plus(plus(totals, fox_skills, 1), wolf_skills, -1)},
  };
  count_idle_residents();
  ASSERT_EQ(idle_count, 1);
  for (const auto& c : cases) {
    worker_substate = c.substate, residents_row = c.row, worker_slot = c.slot;
    update_skill_preview(shop_);
    EXPECT_EQ(preview(), c.expected) << c.name;
  }
}

TEST_F(Workers, RemovingTheSecondOfThreeMovesTheThirdUpAndTheHighlightBack) {
  take(1), take(1), take(1);
  ASSERT_EQ(shop_->resident_count, 3);
  worker_substate = workers_remove;
  worker_slot = 2;
  remove_highlighted_worker(shop_);
  EXPECT_EQ(shop_->resident_count, 2);
  EXPECT_EQ(shop_->residents[0].monster, wolf);
  EXPECT_EQ(shop_->residents[1].monster, fox);
  EXPECT_EQ(shop_->residents[2].monster, 0);
  EXPECT_EQ(worker_slot, 1);
  EXPECT_EQ(home_->residents[1].link, 0) << "the bear is idle at home again";
  EXPECT_EQ(count_idle_residents(), 1);
  remove_highlighted_worker(shop_);
  remove_highlighted_worker(shop_);
  EXPECT_EQ(shop_->resident_count, 0);
  EXPECT_EQ(worker_substate, workers_choose) << "the last worker gone";
}

// A worker whose home no longer knows it still leaves the workshop (its release fails): the
// worker after it moves up, so that every worker the count covers stays in view.
TEST_F(Workers, AWorkerWhoseHomeIsLostLeavesNoGap) {
  for (const std::int8_t link : {std::int8_t(0), std::int8_t(99)}) {
    SCOPED_TRACE(int(link));
    shop_->resident_count = 0;
    put(shop_, {wolf, bear, fox});
    for (int i = 0; i < 3; ++i) shop_->residents[i].link = std::int8_t(home_->id);
    shop_->residents[1].link = link;
    worker_substate = workers_remove;
    worker_slot = 2;
    remove_highlighted_worker(shop_);
    EXPECT_EQ(shop_->resident_count, 2);
    EXPECT_EQ(shop_->residents[0].monster, wolf);
    EXPECT_EQ(shop_->residents[1].monster, fox);
    EXPECT_EQ(shop_->residents[2].monster, 0);
  }
}

TEST_F(Workers, AFullWorkshopSwitchesToAnExchangeThatKeepsItFull) {
  shop_->capacity = 2;
  take(1), take(1);
  take(1);  // the fox: no free place
  EXPECT_EQ(worker_substate, workers_exchange);
  EXPECT_EQ(shop_->resident_count, 2);
  worker_slot = 1;
  exchange_highlighted_worker(shop_);
  EXPECT_EQ(worker_substate, workers_choose);
  EXPECT_EQ(shop_->resident_count, 2);
  EXPECT_EQ(shop_->residents[0].monster, fox) << "the newcomer takes the freed card";
  EXPECT_EQ(shop_->residents[1].monster, bear);
  EXPECT_EQ(home_->residents[0].link, 0) << "the wolf is idle again";
  EXPECT_EQ(home_->residents[2].link, shop_->id);
}

// Taking a resident when fewer than 13 idle rows remain from the top moves the list up a row,
// so that the page stays filled; with a full page below the top the list stays.
TEST_F(Workers, TakingFromTheLastPageMovesTheListUpARow) {
  home_->capacity = house_slot_count;
  put(home_, {wolf, bear, fox, wolf, bear, fox, wolf});
  HouseRecord* more = built_house(house_brick, 8, 8);
  more->capacity = house_slot_count;
  put(more, {fox, wolf, bear, fox});
  shop_->capacity = 5;
  const struct { int top, top_after; } cases[] = {{2, 1}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.top);
    shop_->resident_count = 0;
    for (HouseRecord* h : {home_, more})
      for (ResidentSlot& slot : h->residents) slot.link = 0;
    for (ResidentSlot& slot : shop_->residents) slot = ResidentSlot{};
    ASSERT_EQ(count_idle_residents(), 14);
    residents_top = c.top;
    take(5);
    EXPECT_EQ(shop_->resident_count, 1);
    EXPECT_EQ(residents_top, c.top_after);
    EXPECT_EQ(residents_row, 0);
  }
}

// Back from removing plays the cursor sound, back from an exchange the back sound.
TEST_F(Workers, BackFromRemovingAndFromAnExchangeSoundsApart) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  take(1);
  const struct { int substate, sound, other; } cases[] = {
      {workers_remove, sfx_base_cursor, sfx_base_back}, {workers_exchange, sfx_base_back, sfx_base_cursor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.substate);
    worker_substate = c.substate;
    sounds.reset();
    mouse_keyboard_lock = 1;
    press_into(input_workers_screen, key_escape);
    EXPECT_EQ(worker_substate, workers_choose);
    EXPECT_EQ(sounds.played(c.sound), 1);
    EXPECT_EQ(sounds.played(c.other), 0);
  }
  mouse_keyboard_lock = 0;
}

TEST_F(Workers, AFailedExchangeSaysSoAndAStaleRowChangesNothing) {
  shop_->capacity = 1;
  take(1);
  take(1);
  ASSERT_EQ(worker_substate, workers_exchange);
  // A row past the idle residents: refused before the worker leaves.
  residents_row = 5;
  exchange_highlighted_worker(shop_);
  EXPECT_EQ(shop_->residents[0].monster, wolf);
  EXPECT_EQ(worker_substate, workers_exchange);
  EXPECT_STREQ(base_tooltip, "");
  // A worker whose home cannot be found.
  residents_row = 1;
  shop_->residents[0].link = 99;
  exchange_highlighted_worker(shop_);
  // The bar is read after the frame's own bar update, the mouse over nothing it names.
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  mouse_x = 320, mouse_y = 240;
  update_base_tooltip();
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = 0;
  EXPECT_STREQ(base_tooltip, "\xA5\xE6\xB4\xAB\xA9\xC7\xAA\xAB\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E");  // 交換怪物發生錯誤
  EXPECT_EQ(home_->residents[1].link, 0) << "the newcomer stays at home";
  EXPECT_EQ(shop_->resident_count, 1) << "the leaving worker stays at work";
  EXPECT_EQ(shop_->residents[0].monster, wolf);
  EXPECT_EQ(shop_->residents[0].link, 99);
  // Taking from a stale row does nothing either.
  worker_substate = workers_choose;
  const int count = shop_->resident_count;
  idle_count = 9;
  residents_row = 7;
  take_idle_resident(shop_);
  EXPECT_EQ(shop_->resident_count, count);
  EXPECT_EQ(worker_substate, workers_choose);
}

// An exchange on a card past the workers (a slot kept from a fuller workshop) fails as a release
// does: the message in the bar, and the worker and the newcomer stay.
TEST_F(Workers, AnExchangeOnACardPastTheWorkersSaysItFailed) {
  shop_->capacity = 1;
  take(1);
  take(1);
  ASSERT_EQ(worker_substate, workers_exchange);
  residents_row = 1;
  worker_slot = 2;
  exchange_highlighted_worker(shop_);
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  mouse_x = 320, mouse_y = 240;
  update_base_tooltip();
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = 0;
  EXPECT_STREQ(base_tooltip, "\xA5\xE6\xB4\xAB\xA9\xC7\xAA\xAB\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E");  // 交換怪物發生錯誤
  EXPECT_EQ(shop_->resident_count, 1);
  EXPECT_EQ(shop_->residents[0].monster, wolf);
  EXPECT_EQ(home_->residents[1].link, 0) << "the newcomer stays at home";
}

// A click on an idle row takes the highlighted resident, the one at the top plus the row: with
// the exit row highlighted in a scrolled list, the one just above the rows.
TEST_F(Workers, AClickOnAnIdleRowTakesTheResidentAtTheTopPlusTheRow) {
  count_idle_residents();
  residents_top = 1, residents_row = 0;
  mouse_keyboard_lock = 1;  // the pointer has not moved: the row stays
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 85;  // the first visible row
  press_together(input_workers_screen, {key_mouse1});
  EXPECT_EQ(shop_->resident_count, 1);
  EXPECT_EQ(shop_->residents[0].monster, wolf);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// The pointer resting on a row of the idle list lights it, the exit row above them too.
TEST_F(Workers, ThePointerOnAnIdleRowLightsIt) {
  count_idle_residents();
  residents_top = 0;
  mouse_keyboard_lock = 0;
  for (int row : {2, 0, 3, 1}) {
    residents_row = row == 1 ? 2 : 1;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 85 + 25 * (row - 1);
    press_together(input_workers_screen, {});
    EXPECT_EQ(residents_row, row);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The rows answer the pointer within their edges (P + (20-180) by 25-pixel rows from P.y + 50
// for the exit row, bounds exclusive): on the line between two rows, or on the column's edge,
// the lit row stays.
TEST_F(Workers, ThePointerLightsAnIdleRowWithinItsEdges) {
  count_idle_residents();
  residents_top = 0;
  const struct { const char* where; int x, y, row; } cases[] = {
      {"row 1's first pixel", 27 + 21, 42 + 76, 1}, {"row 1's last pixel", 27 + 179, 42 + 99, 1},
      {"the line above row 1", 27 + 100, 42 + 75, 3}, {"the line below row 1", 27 + 100, 42 + 100, 3},
      {"left of the rows", 27 + 20, 42 + 85, 3},       {"right of the rows", 27 + 180, 42 + 85, 3},
      {"the exit row", 27 + 100, 42 + 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    residents_row = 3;
    point_at(c.x, c.y);
    EXPECT_EQ(residents_row, c.row);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Choosing: a click on the exit row (with the exit row highlighted) or on the worker panel, or
// Enter on the exit row, starts removing (sound 30) when the workshop has workers, and does
// nothing without. Removing: Right and Left step the highlighted card within the workers, Enter
// removes the highlighted one.
TEST_F(Workers, TheWayIntoRemovingAndTheCardsKeys) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open, sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  selected_house_id = shop_->id;
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  const struct {
    const char* name;
    KeyCode key;
    int x, y;
  } ways[] = {{"a click on the exit row", key_mouse1, 27 + 100, 42 + 60},
              {"a click on the worker panel", key_mouse1, 27 + 400, 42 + 100},
              {"Enter on the exit row", key_enter, 600, 450}};
  for (bool workers : {false, true}) {
    if (workers) take(1), take(1);
    for (const auto& w : ways) {
      SCOPED_TRACE(testing::Message() << w.name << (workers ? ", with workers" : ", without"));
      worker_substate = workers_choose, residents_row = 0, residents_top = 0;
      mouse_x = drag_anchor[0] = w.x, mouse_y = drag_anchor[1] = w.y;
      mouse_keyboard_lock = 1;
      sounds.reset();
      press_together(input_workers_screen, {w.key});
      EXPECT_EQ(worker_substate, workers ? workers_remove : workers_choose);
      EXPECT_EQ(sounds.played(sfx_base_open), workers ? 1 : 0);
    }
  }
  ASSERT_EQ(shop_->resident_count, 2);
  worker_substate = workers_remove, worker_slot = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  const struct { KeyCode key; int slot; } steps[] = {{key_right, 2}, {key_right, 2}, {key_left, 1}, {key_left, 1}};
  for (const auto& step : steps) {
    press_together(input_workers_screen, {step.key});
    EXPECT_EQ(worker_slot, step.slot);
  }
  press_together(input_workers_screen, {key_right});
  press_together(input_workers_screen, {key_enter});
  EXPECT_EQ(shop_->resident_count, 1);
  EXPECT_EQ(shop_->residents[0].monster, wolf) << "the second worker, the bear, went home";
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A cancel key while choosing goes back to the houses page's commands on the workshop, the
// command that opened the page still lit; the page's exit row and first card are lit for the
// next visit and the bar is emptied, with sound 34.
TEST_F(Workers, ACancelKeyGoesBackToTheWorkshopsCommands) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_box_leave, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  take(1);
  for (KeyCode key : {key_escape, key_lctrl, key_mouse2}) {
    SCOPED_TRACE(key);
    base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
    house_command = 2, list_row = 1, house_table_top = 0;
    worker_substate = workers_choose, residents_row = 1, worker_slot = 2;
    std::snprintf(base_tooltip, sizeof base_tooltip, "kept");
    mouse_keyboard_lock = 1;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    sounds.reset();
    press_together(input_base_camp, {key});
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, page_houses);
    EXPECT_EQ(houses_state, houses_commands);
    EXPECT_EQ(house_of_selected_row(), shop_);
    EXPECT_EQ(house_command, 2);
    EXPECT_EQ(residents_row, 0);
    EXPECT_EQ(worker_slot, 1);
    EXPECT_EQ(std::string(base_tooltip), "");
    EXPECT_EQ(sounds.played(sfx_base_box_leave), 1);
    EXPECT_EQ(sounds.played(sfx_base_back), 0);
    EXPECT_EQ(shop_->resident_count, 1) << "the worker stays";
  }
  base_sub_mode = top_menu_page = houses_state = house_command = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// In a full workshop Enter on an idle row starts an exchange; Right lights the second card and
// Enter exchanges that worker for the idle resident.
TEST_F(Workers, EnterInAFullWorkshopExchangesTheLitWorker) {
  shop_->capacity = 2;
  take(1), take(1);  // the wolf and the bear work; the fox is idle
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  worker_substate = workers_choose, residents_row = 0, worker_slot = 1;
  count_idle_residents();
  mouse_keyboard_lock = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  for (KeyCode key : {key_down, key_enter, key_right}) press_together(input_base_camp, {key});
  ASSERT_EQ(worker_substate, workers_exchange);
  ASSERT_EQ(worker_slot, 2);
  press_together(input_base_camp, {key_enter});
  EXPECT_EQ(worker_substate, workers_choose);
  ASSERT_EQ(shop_->resident_count, 2);
  EXPECT_EQ(shop_->residents[0].monster, wolf);
  EXPECT_EQ(shop_->residents[1].monster, fox) << "the fox takes the bear's card";
  EXPECT_EQ(home_->residents[1].link, 0) << "the bear is idle again";
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Removing a worker lights the card before it (the first card stays lit), the run of workers
// closing up behind.
TEST_F(Workers, RemovingAWorkerLightsTheCardBeforeIt) {
  const struct { int slot, lit; } cases[] = {{3, 2}, {2, 1}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    while (shop_->resident_count) {
      worker_slot = 1;
      remove_highlighted_worker(shop_);
    }
    take(1), take(1), take(1);
    ASSERT_EQ(shop_->resident_count, 3);
    worker_substate = workers_remove, worker_slot = c.slot;
    remove_highlighted_worker(shop_);
    EXPECT_EQ(worker_slot, c.lit);
    EXPECT_EQ(shop_->resident_count, 2);
  }
}

// A click on the "退出配置" row (P + (20-180, 50-75), bounds exclusive) while it is lit starts
// removing; a click on its edges does nothing.
TEST_F(Workers, TheExitRowAnswersAClickWithinItsEdges) {
  take(1);
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  const struct { const char* where; int x, y; bool removes; } cases[] = {
      {"first pixel", 27 + 21, 42 + 51, true},   {"last pixel", 27 + 179, 42 + 74, true},
      {"left edge", 27 + 20, 42 + 60, false},    {"right edge", 27 + 180, 42 + 60, false},
      {"top edge", 27 + 100, 42 + 50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    worker_substate = workers_choose, residents_row = 0, residents_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_workers_screen, {key_mouse1});
    EXPECT_EQ(worker_substate, c.removes ? workers_remove : workers_choose);
  }
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// The pointer's boxes, bounds exclusive: the worker panel (P + (253-596, 58-216)) starts removing;
// card i (Q + (25 + 65i to 85 + 65i, 58-188)) is highlighted and removed by a click.
TEST_F(Workers, ThePanelAndTheCardsAnswerThePointerWithinTheirEdges) {
  const struct {
    const char* name;
    int substate, x, y;
    int after;                  // the substate after the click
    std::vector<std::uint16_t> workers;  // left in the workshop
  } cases[] = {
      {"the panel's first corner", workers_choose, 27 + 254, 42 + 59, workers_remove, {wolf, bear}},
      {"the panel's far corner", workers_choose, 27 + 595, 42 + 215, workers_remove, {wolf, bear}},
      {"left of the panel", workers_choose, 27 + 253, 42 + 100, workers_choose, {wolf, bear}},
      {"below the panel", workers_choose, 27 + 400, 42 + 216, workers_choose, {wolf, bear}},
      {"right of the panel", workers_choose, 27 + 596, 42 + 100, workers_choose, {wolf, bear}},
      {"above the panel", workers_choose, 27 + 400, 42 + 58, workers_choose, {wolf, bear}},
      {"the first card", workers_remove, 260 + 26, 42 + 59, workers_remove, {bear}},
      {"the second card's first corner", workers_remove, 260 + 91, 42 + 100, workers_remove, {wolf}},
      {"the second card's far corner", workers_remove, 260 + 149, 42 + 187, workers_remove, {wolf}},
      {"between the cards", workers_remove, 260 + 87, 42 + 100, workers_remove, {wolf, bear}},
      {"the first card's left edge", workers_remove, 260 + 25, 42 + 100, workers_remove, {wolf, bear}},
      {"the second card's left edge", workers_remove, 260 + 90, 42 + 100, workers_remove, {wolf, bear}},
      {"the second card's right edge", workers_remove, 260 + 150, 42 + 100, workers_remove, {wolf, bear}},
      {"the cards' bottom edge", workers_remove, 260 + 100, 42 + 188, workers_remove, {wolf, bear}},
      {"above the cards", workers_remove, 260 + 100, 42 + 58, workers_remove, {wolf, bear}},
  };
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (shop_->resident_count) release_worker(shop_, shop_->resident_count);
    reset_idle_list();
    take(1), take(1);  // the wolf, then the bear
    worker_substate = c.substate, worker_slot = 1, residents_row = 0, residents_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press_together(input_workers_screen, {key_mouse1});
    EXPECT_EQ(worker_substate, c.after);
    std::vector<std::uint16_t> left;
    for (int i = 0; i < shop_->resident_count; ++i) left.push_back(shop_->residents[i].monster);
    EXPECT_EQ(left, c.workers);
  }
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click on an idle row (P + (20-180, 75 + 25i to 100 + 25i), bounds exclusive) takes the
// highlighted idle resident; a click on the row's edge takes no one.
TEST_F(Workers, AnIdleRowAnswersAClickWithinItsEdges) {
  const struct { const char* where; int x, y, taken; } cases[] = {
      {"first corner", 27 + 21, 42 + 76, 1}, {"far corner", 27 + 179, 42 + 99, 1},
      {"left edge", 27 + 20, 42 + 85, 0},    {"top edge", 27 + 100, 42 + 75, 0},
  };
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    while (shop_->resident_count) release_worker(shop_, shop_->resident_count);
    count_idle_residents();
    worker_substate = workers_choose, residents_row = 1, residents_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_workers_screen, {key_mouse1});
    EXPECT_EQ(shop_->resident_count, c.taken);
  }
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The idle list's scroll bar (column P.x + [188, 208)): the up arrow P.y + [58, 78) and the down
// arrow P.y + [352, 372) move the row at their first and last pixels, nothing just past them.
TEST_F(Workers, TheIdleListsArrowsAnswerWithinTheirEdges) {
  const std::vector<ArrowPoint> cases = arrow_points(27 + 188, 42 + 58, 42 + 352);
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    count_idle_residents();
    worker_substate = workers_choose, residents_row = 2, residents_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_workers_screen, {key_mouse1});
    EXPECT_EQ(residents_row, 2 + c.step);
    EXPECT_EQ(shop_->resident_count, 0) << "no one taken";
  }
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Resting the pointer on a card (no click) moves the highlight to it, the first card included;
// nobody leaves the workshop.
TEST_F(Workers, ThePointerOnACardHighlightsIt) {
  const struct { const char* where; int x, from, to; } cases[] = {
      {"the first card", 260 + 26, 3, 1},
      {"the second card", 260 + 91, 1, 2},
      {"the third card", 260 + 156, 1, 3},
      {"between the cards", 260 + 87, 3, 3},
  };
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  take(1), take(1), take(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    worker_substate = workers_remove, worker_slot = c.from;
    point_at(c.x, 42 + 100);
    EXPECT_EQ(worker_slot, c.to);
    EXPECT_EQ(shop_->resident_count, 3);
  }
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The idle rows below the first answer the pointer within their own edges too: the second row
// over P + (20-180, 100-125), bounds exclusive, lit from the first at its inner corners only.
TEST_F(Workers, ThePointerLightsTheSecondIdleRowWithinItsEdges) {
  count_idle_residents();
  residents_top = 0;
  for (const RowPoint& c : second_row_points()) {
    SCOPED_TRACE(c.where);
    residents_row = 1;
    point_at(c.x, c.y);
    EXPECT_EQ(residents_row, c.cursor);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The pointer below the last idle row lights no row past the list: the lit row stays, for a full
// page of the list and for one scrolled down a row.
TEST_F(Workers, ThePointerBelowTheLastIdleRowLightsNothing) {
  count_idle_residents();
  ASSERT_EQ(idle_count, 3);
  for (int top : {0, 1}) {
    SCOPED_TRACE(top);
    residents_top = top, residents_row = 1;
    point_at(27 + 100, 42 + 85 + 25 * (3 - top));
    EXPECT_EQ(residents_row, 1);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  residents_top = 0;
}

// While removing, Right and Left step the lit card one at a time within the workers: over three
// workers from the first card, and on a lone worker's card, which stays lit.
TEST_F(Workers, TheArrowsStepTheLitCardOneAtATimeWithinTheWorkers) {
  shop_->capacity = 3;
  const struct {
    int workers;
    std::vector<std::pair<KeyCode, int>> steps;  // a key and the card lit after it
  } cases[] = {{3, {{key_right, 2}, {key_right, 3}, {key_right, 3}, {key_left, 2}, {key_left, 1}}},
               {1, {{key_right, 1}, {key_left, 1}}}};
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.workers);
    while (shop_->resident_count) release_worker(shop_, shop_->resident_count);
    for (int i = 0; i < c.workers; ++i) take(1);
    ASSERT_EQ(shop_->resident_count, c.workers);
    worker_substate = workers_remove, worker_slot = 1;
    for (const auto& [key, lit] : c.steps) {
      mouse_keyboard_lock = 1;
      press_together(input_workers_screen, {key});
      EXPECT_EQ(worker_slot, lit);
    }
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Escape with Enter in one frame only goes back: no resident is taken, no worker removed or
// exchanged by the step the same frame left.
TEST_F(Workers, ACancelWithEnterInOneFrameOnlyGoesBack) {
  take(1);  // wolf
  mouse_keyboard_lock = 1;  // the pointer has not moved
  for (int substate : {workers_choose, workers_remove, workers_exchange}) {
    SCOPED_TRACE(substate);
    worker_substate = substate;
    worker_slot = 1;
    count_idle_residents();
    residents_top = 0, residents_row = 1;
    press_together(input_workers_screen, {key_escape, key_enter});
    EXPECT_EQ(shop_->resident_count, 1);
    EXPECT_EQ(shop_->residents[0].monster, wolf);
    EXPECT_EQ(count_idle_residents(), 2);
  }
  mouse_keyboard_lock = 0;
}

// After an exchange the first card is the lit one again: the removal that follows takes the
// first worker, not the card the exchange lit.
TEST_F(Workers, AfterAnExchangeTheNextRemovalStartsOnTheFirstCard) {
  shop_->capacity = 2;
  take(1), take(1);  // the wolf and the bear work; the fox is idle
  base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers;
  worker_substate = workers_choose, residents_row = 0, worker_slot = 1;
  count_idle_residents();
  mouse_keyboard_lock = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  for (KeyCode key : {key_down, key_enter, key_right, key_enter}) press_together(input_base_camp, {key});
  ASSERT_EQ(shop_->residents[1].monster, fox) << "the fox took the bear's card";
  residents_row = 0;  // the exit row
  for (KeyCode key : {key_enter, key_enter}) press_together(input_base_camp, {key});
  ASSERT_EQ(shop_->resident_count, 1);
  EXPECT_EQ(shop_->residents[0].monster, fox) << "the wolf, on the first card, went home";
  base_sub_mode = top_menu_page = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace

namespace {

// Two inputs in one frame on the idle list: Enter that takes the highlighted resident ends the
// frame, so a row click with it takes nobody more (read on, it would take the resident above the
// scrolled list's first row, as the take leaves the exit row highlighted and, with more than
// twelve left, the list where it was).
TEST_F(Workers, EnterThatTakesAResidentWithARowClickTakesOne) {
  shop_->capacity = 3;
  home_->capacity = 10;
  put(home_, {fox, fox, fox, fox, fox, fox, fox});
  HouseRecord* more = built_house(house_brick, 8, 8);
  more->capacity = 5;
  put(more, {fox, fox, fox, fox, fox});
  ASSERT_EQ(count_idle_residents(), 15);
  residents_top = 1, residents_row = 1;  // the bear, the wolf above the shown rows
  mouse_keyboard_lock = 1;               // the pointer has not moved
  mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 75 + 25 + 10;  // the second row
  press_together(input_workers_screen, {key_enter, key_mouse1});
  ASSERT_EQ(shop_->resident_count, 1);
  EXPECT_EQ(shop_->residents[0].monster, bear);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

}  // namespace
