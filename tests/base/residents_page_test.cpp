// The residents page's rules: the rows (exiles first, then the residents dwelling by
// dwelling), expelling an exile or a resident, the exchange between residents and exiles
// and the developer keys' exile and dialog.
#include "base/pages/residents_screen.h"

#include <gtest/gtest.h>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/pages/production_screen.h"
#include "base/pages/formation_screen.h"
#include "base/pages/training_screen.h"
#include "base/base_top_menu.h"
#include "base/kit/debug_dialogs.h"
#include "base/rules/house_kinds.h"
#include "base/kit/list_scroll.h"
#include "base/rules/residents.h"
#include "base/pages/workers_screen.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "tests/base/base_test.h"
#include "tests/ui/menu_driver.h"
#include "ui/dialog_runner.h"
#include "ui/dialog_runner_seams.h"

namespace {
using namespace base_test;

class ResidentsPage : public BaseTest {
 protected:
  ResidentsPage() {
    settle();
    reset_residents_screen();
    residents_top = 0;
  }
  ~ResidentsPage() override {
    reset_residents_screen();
    residents_top = residents_total = 0;
    reset_idle_list();
    clear_flag(flag_developer_keys);
    mouse_keyboard_lock = 0;
    abandon_dialog();
    clear_dialog_answers();
  }
  // Two full dwellings: wolf, bear, fox and bear, wolf.
  void settle() {
    first_ = built_house(house_brick, 0, 0);
    second_ = built_house(house_timber, 4, 4);
    put(first_, {wolf, bear, fox});
    put(second_, {bear, wolf});
    first_->capacity = 3, second_->capacity = 2;
  }
  // Row -> monster, 0 for a row past the end.
  static std::uint16_t monster_of(int row) {
    if (row >= 1 && row <= exile_count()) return ExileList[row];
    const HouseRecord* h = find_row_resident(row);
    return h ? h->residents[selected_slot].monster : 0;
  }
  HouseRecord* first_ = nullptr;
  HouseRecord* second_ = nullptr;
};

TEST_F(ResidentsPage, ExilesComeFirstThenTheResidentsDwellingByDwelling) {
  add_exile(fox), add_exile(story_monster);
  EXPECT_EQ(count_resident_rows(), 7);
  const std::uint16_t expected[] = {fox, story_monster, wolf, bear, fox, bear, wolf, 0};
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(monster_of(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(find_row_resident(2), nullptr);
  EXPECT_EQ(find_row_resident(6), second_);
  EXPECT_EQ(selected_slot, 0);
  // Expelling the second exile: the first stays.
  ASSERT_EQ(expel_row(2), 1);
  EXPECT_EQ(exile_count(), 1);
  EXPECT_EQ(ExileList[1], fox);
}

TEST_F(ResidentsPage, ExpellingAResidentLetsTheFirstWaitingExileInAndNamesIt) {
  add_exile(fox), add_exile(story_monster);
  ASSERT_EQ(expel_row(4), 1);  // the wolf of the first dwelling
  EXPECT_EQ(exile_count(), 1);
  EXPECT_EQ(ExileList[1], story_monster) << "the second exile still waits";
  EXPECT_EQ(first_->resident_count, 3);
  EXPECT_EQ(first_->residents[2].monster, fox);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("fox"), std::string::npos);
}

TEST_F(ResidentsPage, StoryCharactersStay) {
  second_->residents[1].monster = story_monster;
  EXPECT_EQ(expel_row(5), 0);
  EXPECT_EQ(second_->resident_count, 2);
  add_exile(fox);
  EXPECT_EQ(exchange_rows(6, 1), 1) << "the swap was tried";
  EXPECT_EQ(second_->residents[1].monster, story_monster);
  EXPECT_EQ(ExileList[1], fox);
}

TEST_F(ResidentsPage, TheExchangeMatrix) {
  struct Case {
    const char* name;
    int first, partner, result;
    std::uint16_t first_after, partner_after;
    bool message;
  } cases[] = {
      {"resident with exile", 3, 1, 1, fox, wolf, false},
      {"exile with resident", 1, 3, 1, wolf, fox, false},
      {"residents of two dwellings", 3, 6, 1, bear, wolf, false},
      {"residents of one dwelling", 3, 4, 0, wolf, bear, true},
      {"exile with exile", 1, 2, 0, fox, story_monster, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    settle();
    add_exile(fox), add_exile(story_monster);
    del_all_talkmsg();
    EXPECT_EQ(exchange_rows(c.first, c.partner), c.result);
    EXPECT_EQ(monster_of(c.first), c.first_after);
    EXPECT_EQ(monster_of(c.partner), c.partner_after);
    EXPECT_EQ(boxes().size(), c.message ? 1u : 0u);
    // The refusal: a narrator box at (224, 196), 240 x 64, that a key closes at once and that
    // stays until one does.
    if (const TalkMsg* box = talkmsg_head()) {
      EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_w), int(box->cur_h)}),
                (std::vector<int>{224, 196, 240, 64}));
      EXPECT_EQ((std::vector<std::uint32_t>{box->min_time, box->duration}), (std::vector<std::uint32_t>{0, 0}));
    }
  }
}

// Choosing the partner: the pointer highlights a row and a click there exchanges it with the
// first row (the list comes back on row 1 with sound 30); Down moves the partner's highlight;
// Escape goes back to the command box with sound 31.
TEST_F(ResidentsPage, ThePartnerIsChosenByThePointerOrTheKeys) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  residents_total = 5;
  residents_state = residents_exchange, residents_row = 1, exchange_row = 1, exchange_top = 0;
  mouse_keyboard_lock = 1;
  press_together(input_residents_screen, {key_down});
  EXPECT_EQ(exchange_row, 2);
  mouse_keyboard_lock = 0;
  mouse_x = drag_anchor[0] = 25 + 100, mouse_y = drag_anchor[1] = 42 + 47 + 25 * 3 + 12;  // row 4
  press_together(input_residents_screen, {key_mouse1});
  EXPECT_EQ(monster_of(1), bear) << "the first dwelling's wolf";
  EXPECT_EQ(monster_of(4), wolf) << "the second dwelling's bear";
  EXPECT_EQ(residents_state, residents_list);
  EXPECT_EQ(exchange_row, 1);
  EXPECT_EQ(sounds.played(sfx_base_open), 1);
  residents_state = residents_exchange;
  press_together(input_residents_screen, {key_escape});
  EXPECT_EQ(residents_state, residents_commands);
  EXPECT_EQ(sounds.played(sfx_base_back), 1);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// On a list scrolled two rows down, the exchange swaps the rows the player saw: the page's first
// row (the first dwelling's fox, the list's third) with the page's second row clicked as the partner
// (the second dwelling's bear).
TEST_F(ResidentsPage, AScrolledListExchangesTheRowsInView) {
  HouseRecord* third = built_house(house_brick, 8, 8);
  put(third, {wolf, bear, fox, wolf, bear, fox, wolf, bear, fox, wolf});
  third->capacity = 10;
  ASSERT_GT(count_resident_rows(), residents_page_rows);
  residents_top = 2, residents_row = 1;
  mouse_keyboard_lock = 1;
  press_into(input_residents_screen, key_enter);  // the command box
  press_into(input_residents_screen, key_down);   // its second command: the exchange
  press_into(input_residents_screen, key_enter);
  ASSERT_EQ(residents_state, residents_exchange);
  mouse_keyboard_lock = 0;
  mouse_x = drag_anchor[0] = 25 + 100, mouse_y = drag_anchor[1] = 42 + 47 + 25 * 1 + 12;
  press_together(input_residents_screen, {key_mouse1});
  EXPECT_EQ(residents_state, residents_list);
  EXPECT_EQ(monster_of(3), bear);
  EXPECT_EQ(monster_of(4), fox);
  EXPECT_EQ(monster_of(1), wolf) << "the list's first row, out of view, stays";
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

TEST_F(ResidentsPage, AWorkerExchangedWithAnExileLeavesItsWorkshop) {
  HouseRecord* shop = built_house(house_weapons_1, 9, 0);
  assign_worker(shop, first_, 0);
  add_exile(fox);
  ASSERT_EQ(exchange_rows(2, 1), 1);
  EXPECT_EQ(shop->resident_count, 0);
  EXPECT_EQ(first_->residents[0].monster, fox);
  EXPECT_EQ(first_->residents[0].link, 0) << "the newcomer arrives idle";
  EXPECT_EQ(ExileList[1], wolf);
}

TEST_F(ResidentsPage, TheDeveloperKeysExileIsRefusedWhenTheListIsFull) {
  while (exile_count() < exile_entries - 1) ASSERT_EQ(add_exile(fox), 1);
  for (auto& h : house_list) h->resident_count = h->capacity;  // no room to move into
  const std::uint16_t past_end = ExileList[0];
  del_all_talkmsg();
  EXPECT_EQ(add_debug_exile(), 0);
  EXPECT_EQ(exile_count(), exile_entries - 1);
  EXPECT_EQ(ExileList[0], past_end);
}

// The developer key C exiles a monster of 133-154, which moves at once into a dwelling with
// room, with sound 40.
TEST_F(ResidentsPage, TheDeveloperKeysExileMovesIntoADwellingWithRoom) {
  constexpr int sfx_added = 40;
  menu_driver::SoundCounter sounds(dir.path(), {sfx_added});
  ASSERT_TRUE(sounds.open());
  set_flag(flag_developer_keys);
  second_->capacity = 3;
  mouse_keyboard_lock = 1;
  press_into(input_residents_screen, KeyCode(key_c));
  EXPECT_EQ(exile_count(), 0);
  ASSERT_EQ(second_->resident_count, 3);
  EXPECT_GE(second_->residents[2].monster, debug_exile_first);
  EXPECT_LT(second_->residents[2].monster, debug_exile_first + 22);
  EXPECT_EQ(sounds.played(sfx_added), 1);
}

TEST_F(ResidentsPage, TheDeveloperDialogsMonsterMovesInOnlyWhereADwellingHasRoom) {
  set_flag(flag_developer_keys);
  mouse_keyboard_lock = 1;
  std::uint32_t now = 1000;
  const auto press_z = [&] {
    queue_dialog_answer({{{debug_dialog_edit, "136"}}, {}, dialog_ok});
    grp_input.update_key(now += 200, KeyCode(key_z), 0);
    grp_input.update_key(now += 200, KeyCode(key_z), 1);
    input_residents_screen();
    grp_input.update_key(now + 1, KeyCode(key_z), 0);
  };
  press_z();
  EXPECT_EQ(first_->resident_count + second_->resident_count, 5) << "both dwellings are full";
  second_->capacity = 3;
  press_z();
  EXPECT_EQ(monster_dialog_value, fox);
  EXPECT_EQ(second_->resident_count, 3);
  EXPECT_EQ(second_->residents[2].monster, fox);
}

TEST_F(ResidentsPage, AfterAnExpelTheEndIsInViewByTheRowsThePageShowed) {
  // 5 residents and 10 exiles: 15 rows, the page from row 2 on. The first exile takes the
  // freed room, so 14 rows remain, and 15 - 1 rows from the top were not all in view.
  for (int i = 0; i < 10; ++i) add_exile(fox);
  ASSERT_EQ(count_resident_rows(), 15);
  residents_top = 1;
  ASSERT_EQ(expel_row(11), 1);  // the wolf of the first dwelling
  EXPECT_EQ(residents_top, 1);
  // With the end in view the top goes up a row.
  ASSERT_EQ(count_resident_rows(), 14);
  ASSERT_EQ(expel_row(11), 1);
  EXPECT_EQ(residents_top, 0);
}

TEST_F(ResidentsPage, ARowThatHoldsNobodyIsRefusedInTheExpelBox) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back, sfx_base_refused});
  ASSERT_TRUE(sounds.open());
  second_->residents[1].monster = story_monster;
  const struct { int row, sound; } cases[] = {{9, sfx_base_refused}, {5, sfx_base_back}};
  for (const auto& c : cases) {
    count_resident_rows();
    residents_state = residents_expel, expel_choice = 0, residents_row = c.row;
    sounds.reset();
    mouse_keyboard_lock = 1;
    press_into(input_residents_screen, key_enter);
    EXPECT_EQ(residents_state, residents_commands) << "row " << c.row;
    EXPECT_EQ(sounds.played(c.sound), 1) << "row " << c.row;
    EXPECT_EQ(first_->resident_count + second_->resident_count, 5);
  }
}

TEST_F(ResidentsPage, AnExpelConfirmedInTheBoxMovesTheHighlightUpARow) {
  count_resident_rows();
  residents_state = residents_expel, expel_choice = 0, residents_row = 4;  // the first bear of the second dwelling
  mouse_keyboard_lock = 1;
  press_into(input_residents_screen, key_enter);
  EXPECT_EQ(second_->resident_count, 1);
  EXPECT_EQ(residents_state, residents_list);
  EXPECT_EQ(residents_row, 3);
}

// The expel command opens its box with No lit: Enter there at once keeps the resident.
TEST_F(ResidentsPage, TheExpelBoxOpensOnNo) {
  count_resident_rows();
  residents_state = residents_commands, residents_command = 3, residents_row = 4;  // a bear
  mouse_keyboard_lock = 1;
  press_into(input_residents_screen, key_enter);
  ASSERT_EQ(residents_state, residents_expel);
  EXPECT_EQ(expel_choice, 1);
  mouse_keyboard_lock = 1;
  press_into(input_residents_screen, key_enter);
  EXPECT_EQ(residents_state, residents_commands);
  EXPECT_EQ(second_->resident_count, 2);
}

// A command chosen by a key plays sounds 2 and 32; one chosen by a click plays 30.
TEST_F(ResidentsPage, ACommandSoundsByHowItWasChosen) {
  constexpr int sfx_command_key = 2;
  menu_driver::SoundCounter sounds(dir.path(), {sfx_command_key, sfx_base_cursor, sfx_base_open});
  ASSERT_TRUE(sounds.open());
  count_resident_rows();
  const struct { KeyCode key; int lock, keyed, opened; } cases[] = {{key_enter, 1, 1, 0}, {key_mouse1, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key == key_enter ? "Enter" : "a click");
    residents_state = residents_commands, residents_command = 1;
    mouse_x = 200 + 100, mouse_y = 200 + 30;  // on the first command
    drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
    mouse_keyboard_lock = c.lock;
    sounds.reset();
    press_into(input_residents_screen, c.key);
    EXPECT_EQ(residents_state, residents_details);
    EXPECT_EQ(sounds.played(sfx_command_key), c.keyed);
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.keyed);
    EXPECT_EQ(sounds.played(sfx_base_open), c.opened);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The keys of the page's boxes: in the commands box a cancel key goes back to the list, Up and
// Down move the lit command one step within the three (each with the cursor sound); in the details a
// cancel key goes back to the commands, Enter or a click back to the list; in the expel box Left
// and Right swap the lit button, with the cursor sound.
TEST_F(ResidentsPage, TheBoxesKeys) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back, sfx_base_cursor, sfx_base_open});
  ASSERT_TRUE(sounds.open());
  count_resident_rows();
  const struct {
    const char* name;
    int state;
    KeyCode key;
    int from;  // the lit command, or the expel box's lit button
    int to_state, to, back, cursor, open;
  } cases[] = {
      {"Escape on the commands", residents_commands, key_escape, 2, residents_list, 2, 1, 0, 0},
      {"right button on the commands", residents_commands, key_mouse2, 2, residents_list, 2, 1, 0, 0},
      {"Up", residents_commands, key_up, 2, residents_commands, 1, 0, 1, 0},
      {"Up on the first", residents_commands, key_up, 1, residents_commands, 1, 0, 1, 0},
      {"Down", residents_commands, key_down, 2, residents_commands, 3, 0, 1, 0},
      {"Down on the last", residents_commands, key_down, 3, residents_commands, 3, 0, 1, 0},
      {"Down from the first", residents_commands, key_down, 1, residents_commands, 2, 0, 1, 0},
      {"Up from the last", residents_commands, key_up, 3, residents_commands, 2, 0, 1, 0},
      {"Escape in the details", residents_details, key_escape, 1, residents_commands, 1, 1, 0, 0},
      {"Ctrl in the details", residents_details, key_lctrl, 1, residents_commands, 1, 1, 0, 0},
      {"Enter in the details", residents_details, key_enter, 1, residents_list, 1, 0, 0, 1},
      {"a click in the details", residents_details, key_mouse1, 1, residents_list, 1, 0, 0, 1},
      {"Left in the expel box", residents_expel, key_left, 1, residents_expel, 0, 0, 1, 0},
      {"Right in the expel box", residents_expel, key_right, 0, residents_expel, 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    residents_state = c.state;
    int& lit = c.state == residents_expel ? expel_choice : residents_command;
    lit = c.from;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    mouse_keyboard_lock = 1;
    sounds.reset();
    press_into(input_residents_screen, c.key);
    EXPECT_EQ(residents_state, c.to_state);
    EXPECT_EQ(lit, c.to);
    EXPECT_EQ(sounds.played(sfx_base_back), c.back);
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.cursor);
    EXPECT_EQ(sounds.played(sfx_base_open), c.open);
  }
  residents_command = expel_choice = 1;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The pointer resting on a row of the list (L + (15-275) by rows of 25 from L.y + 47, bounds
// exclusive) lights it with the cursor sound, once; after a key it lights nothing until it moves.
TEST_F(ResidentsPage, ThePointerLightsAListRowUnlessAKeyMovedLast) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  count_resident_rows();
  residents_state = residents_list, residents_row = 1;
  const struct { const char* name; int x, y; bool lock; int row, sound; } steps[] = {
      {"onto the third row", 25 + 100, 42 + 47 + 60, false, 3, 1},
      {"resting there", 25 + 100, 42 + 47 + 60, false, 3, 0},
      {"the second row's first pixel", 25 + 16, 42 + 47 + 26, false, 2, 1},
      {"between the first two rows", 25 + 100, 42 + 47 + 25, false, 2, 0},
      {"left of the rows", 25 + 15, 42 + 47 + 10, false, 2, 0},
      {"on the first row after a key", 25 + 100, 42 + 47 + 10, true, 2, 0},
      {"onto the first row", 25 + 100, 42 + 47 + 10, false, 1, 1},
      {"onto the fifth row, the last", 25 + 100, 42 + 47 + 4 * 25 + 10, false, 5, 1},
      {"below the last row", 25 + 100, 42 + 47 + 5 * 25 + 10, false, 5, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    mouse_x = drag_anchor[0] = step.x, mouse_y = drag_anchor[1] = step.y;
    mouse_keyboard_lock = step.lock;
    sounds.reset();
    press_together(input_residents_screen, {});
    EXPECT_EQ(residents_row, step.row);
    EXPECT_EQ(sounds.played(sfx_base_cursor), step.sound);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

TEST_F(ResidentsPage, TheDrawCountsTheExilesFromTheirEntries) {
  ExileList[1] = fox, ExileList[2] = wolf, ExileList[4] = bear;
  ExileList[0] = 0;
  draw_residents_screen();
  EXPECT_EQ(exile_count(), 2) << "up to the first empty entry";
  EXPECT_EQ(residents_total, 7);
}

// The pointer's boxes in the command box (entry k at box (55-155, 15 + 35k to 45 + 35k), the box
// at (200, 200)) and in the expel box (yes at box x 54-91, no at 144-181, y 60-95, the box at
// (250, 250)), bounds exclusive: a click just inside a box answers it, one on its edge nothing.
TEST_F(ResidentsPage, TheCommandAndExpelBoxesAnswerTheirButtonsEdgesExcluded) {
  const struct {
    const char* name;
    int state, choice, x, y, after;
  } cases[] = {
      {"details", residents_commands, 0, 256, 216, residents_details},
      {"exchange, low edge of entry 2", residents_commands, 0, 300, 279, residents_exchange},
      {"expel, low edge of entry 3", residents_commands, 0, 354, 314, residents_expel},
      {"left of the entries", residents_commands, 0, 255, 230, residents_commands},
      {"between entries 1 and 2", residents_commands, 0, 300, 248, residents_commands},
      {"below entry 3", residents_commands, 0, 300, 315, residents_commands},
      {"no, its left edge inside", residents_expel, 0, 395, 330, residents_commands},
      {"no, its right edge inside", residents_expel, 0, 430, 311, residents_commands},
      {"left of no", residents_expel, 0, 394, 330, residents_expel},
      {"yes, its left edge inside", residents_expel, 1, 305, 330, residents_list},
      {"yes, its right edge inside", residents_expel, 1, 340, 344, residents_list},
      {"right of yes", residents_expel, 1, 341, 330, residents_expel},
      {"above the buttons", residents_expel, 1, 320, 310, residents_expel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    count_resident_rows();
    residents_state = c.state, residents_command = 1, expel_choice = c.choice, residents_row = 1;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press_into(input_residents_screen, key_mouse1);
    EXPECT_EQ(residents_state, c.after);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The band under the three entries, where a fourth would stand, is no entry: the pointer there
// lights none and a click asks nothing.
TEST_F(ResidentsPage, TheBandUnderTheThreeCommandsIsNoCommand) {
  count_resident_rows();
  residents_state = residents_commands, residents_command = 1, residents_row = 1;
  mouse_x = drag_anchor[0] = 300, mouse_y = drag_anchor[1] = 200 + 15 + 35 * 3 + 15;
  mouse_keyboard_lock = 0;
  press_into(input_residents_screen, key_mouse1);
  EXPECT_EQ(residents_command, 1);
  EXPECT_EQ(residents_state, residents_commands);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  residents_state = residents_list;
}

// The expel box's buttons end one row above y 95 of the box: a click on that row answers none.
TEST_F(ResidentsPage, TheExpelBoxsButtonsEndAboveTheirLowerEdge) {
  count_resident_rows();
  for (const auto& [y, after] : {std::pair{250 + 94, int(residents_list)}, std::pair{250 + 95, int(residents_expel)}}) {
    residents_state = residents_expel, expel_choice = 1, residents_row = 1;
    mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = y;
    mouse_keyboard_lock = 0;
    press_into(input_residents_screen, key_mouse1);
    EXPECT_EQ(residents_state, after) << y;
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  residents_state = residents_list;
}

// A click on a row opens the command box within the row's edges: list (15-275, 47 + 25j to
// 72 + 25j), bounds exclusive, the list at (25, 42).
TEST_F(ResidentsPage, ARowAnswersAClickWithinItsEdges) {
  const struct { const char* where; int x, y, state; } cases[] = {
      {"first corner", 25 + 16, 42 + 48, residents_commands}, {"far corner", 25 + 274, 42 + 71, residents_commands},
      {"left edge", 25 + 15, 42 + 60, residents_list},        {"top edge", 25 + 100, 42 + 47, residents_list},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    count_resident_rows();
    residents_state = residents_list, residents_row = 1;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_into(input_residents_screen, key_mouse1);
    EXPECT_EQ(residents_state, c.state);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A row click or Enter that opens the command box ends the frame's input: Down in the same frame
// leaves the box on the row chosen. A click on the bar's down arrow leaves the frame's keys to be
// read, on the list and while choosing a partner: with Down in the same frame the row moves twice.
TEST_F(ResidentsPage, OpeningTheBoxEndsTheFramesInputAndABarClickDoesNot) {
  const struct {
    const char* name;
    int state;
    KeyCode key;
    int x, y, row_after, state_after;
  } cases[] = {
      {"row 2 clicked", residents_list, key_mouse1, 25 + 100, 42 + 47 + 25 + 10, 2, residents_commands},
      {"Enter on row 2", residents_list, key_enter, 0, 0, 2, residents_commands},
      {"the bar's down arrow", residents_list, key_mouse1, 315 + 5, 386 + 5, 4, residents_list},
      {"the bar's down arrow, choosing a partner", residents_exchange, key_mouse1, 315 + 5, 386 + 5, 4,
       residents_exchange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    count_resident_rows();
    residents_state = c.state, residents_row = exchange_row = 2, residents_top = exchange_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_residents_screen, {c.key, key_down});
    EXPECT_EQ(c.state == residents_exchange ? exchange_row : residents_row, c.row_after);
    EXPECT_EQ(residents_state, c.state_after);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The list's scroll bar (column [315, 335), the list at (25, 42)): the up arrow [90, 110) and the
// down arrow [386, 406) move the row at their first and last pixels, nothing just past them.
TEST_F(ResidentsPage, TheScrollBarsArrowsAnswerWithinTheirEdges) {
  const std::vector<ArrowPoint> cases = arrow_points(315, 90, 386);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    count_resident_rows();
    residents_state = residents_list, residents_row = 2, residents_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_into(input_residents_screen, key_mouse1);
    EXPECT_EQ(residents_row, 2 + c.step);
    EXPECT_EQ(residents_state, residents_list);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// Back from the list goes to the overview: the list's top back to 0, the panels sliding out and
// the view the page was entered from. The build and houses lists' shared row and the bar's text
// are not this page's: they stay.
TEST_F(ResidentsPage, BackLeavesTheOtherListsRowAndTheBarsText) {
  base_sub_mode = base_top_menu, top_menu_page = top_menu_cursor = page_residents;
  residents_state = residents_list, residents_top = 2;
  list_row = 3;
  show_bar_message("bar");
  const BaseView entry = page_entry_view;
  page_entry_view = BaseView{1, 2, 3, 4, 5, 6, 7, 8};
  press_into(input_residents_screen, key_escape);
  EXPECT_EQ(base_sub_mode, base_overview);
  EXPECT_EQ(top_menu_page, page_none);
  EXPECT_EQ(top_menu_cursor, 0);
  EXPECT_EQ(residents_top, 0);
  EXPECT_EQ(panels_settled, 0) << "the panels slide out";
  EXPECT_EQ(base_view.x, 1);
  EXPECT_EQ(base_view.distance, 8);
  EXPECT_EQ(list_row, 3);
  EXPECT_STREQ(base_tooltip, "bar");
  page_entry_view = entry;
  base_tooltip[0] = 0;
  panels_settled = 1;
}

// Page Up and Page Down keep the hover away until the mouse moves also when they only scroll the
// list, as every key of this page does: the command box opened next by Enter keeps its first
// command under a pointer that rests on the second.
TEST_F(ResidentsPage, PageKeysKeepTheHoverAwayAlsoWhenTheyOnlyScroll) {
  for (int i = 0; i < 10; ++i) add_exile(fox);
  ASSERT_EQ(count_resident_rows(), 15);
  const struct {
    KeyCode key;
    int top_before, top_after;
  } cases[] = {{key_page_down, 0, 2}, {key_page_up, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.key));
    residents_state = residents_list, residents_row = 1, residents_top = c.top_before;
    mouse_x = drag_anchor[0] = 340, mouse_y = drag_anchor[1] = 265;  // beside the list, on command 2's box
    mouse_keyboard_lock = 0;
    press_into(input_residents_screen, c.key);
    EXPECT_EQ(residents_top, c.top_after);
    press_into(input_residents_screen, key_enter);
    ASSERT_EQ(residents_state, residents_commands);
    input_residents_screen();  // the pointer rests
    EXPECT_EQ(residents_command, 1);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The scroll bar's arrows sound as the Up and Down keys; a page on the track is silent.
TEST_F(ResidentsPage, TheBarsArrowsSoundAndItsTrackIsSilent) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  for (int i = 0; i < 10; ++i) add_exile(fox);
  ASSERT_EQ(count_resident_rows(), 15);
  const struct {
    const char* where;
    int y, top, row, played;
  } cases[] = {{"track below the thumb", 360, 2, 1, 0}, {"down arrow", 390, 0, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    residents_state = residents_list, residents_row = 1, residents_top = 0;
    mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    sounds.reset();
    press_into(input_residents_screen, key_mouse1);
    EXPECT_EQ(residents_top, c.top);
    EXPECT_EQ(residents_row, c.row);
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.played);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights the expel box's OK (304-341) or Cancel (394-431) in the row y
// 310-345.
TEST_F(ResidentsPage, TheExpelBoxsButtonsLightUnderThePointerWithinTheirEdges) {
  count_resident_rows();
  for (const HoverPoint& c : yes_no_hover_points(250 + 54, 250 + 91, 250 + 60, 250 + 95)) {
    SCOPED_TRACE(c.where);
    residents_state = residents_expel, expel_choice = c.before, residents_row = 1;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press_together(input_residents_screen, {});
    EXPECT_EQ(expel_choice, c.after);
    EXPECT_EQ(residents_state, residents_expel);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  residents_state = residents_list;
}

}  // namespace

namespace {

// The refill notice is for the move-in of its own expel: after an expel that no exile refills, a
// later move-in (here a dwelling with room, as a build or a demolition lets them in) counts every
// exile that moves in and names none as a refill.
TEST_F(ResidentsPage, AnExpelNoExileRefillsLeavesNoNoticeForALaterMoveIn) {
  count_resident_rows();
  residents_state = residents_expel, expel_choice = 0, residents_row = 4;
  mouse_keyboard_lock = 1;
  press_into(input_residents_screen, key_enter);
  ASSERT_EQ(second_->resident_count, 1) << "the bear expelled, no exile waiting";
  del_all_talkmsg();
  add_exile(wolf), add_exile(fox);
  second_->capacity = 3;
  exiles_move_in();
  EXPECT_EQ(boxes(), std::vector<std::string>{"%C92%C0 \xA6\x57\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB6\x69\xA6\xED%Q"});  // 名流放居民進住
}

// Two inputs in one frame on the residents list: a row click or Enter while the panels slide in
// (the page just opened from the bar) opens no box; once they rest, the pointer reaching the
// third row and clicking opens the box on that row.
TEST_F(ResidentsPage, TwoInputsInOneFrameOpenTheBoxOnlyOnAShownRow) {
  const struct {
    const char* what;
    bool settled;
    KeyCode key;
    int state, row;
  } cases[] = {{"Enter in the slide", false, key_enter, residents_list, 3},
               {"a row click in the slide", false, key_mouse1, residents_list, 3},
               {"a row click at rest", true, key_mouse1, residents_commands, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    draw_residents_screen();  // a visit before
    base_sub_mode = base_top_menu, top_menu_page = page_none;
    open_page_from_top_bar(page_residents);
    if (c.settled) settle_panels();
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 47 + 25 * 2 + 10;
    mouse_keyboard_lock = 0;
    press_together(input_residents_screen, {c.key});
    EXPECT_EQ(residents_state, c.state);
    EXPECT_EQ(residents_row, c.row);
    settle_panels();
  }
  base_sub_mode = top_menu_page = top_menu_cursor = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

}  // namespace

namespace {

// The list's keys count the rows as they stand at the input: the page opened again after the
// exiles were sent away (as leaving the base does) and before it is drawn, Down stops on the
// last of the five residents, not on a row of the longer list the last draw counted.
TEST_F(ResidentsPage, TheKeysCountTheRowsAsTheyStandAtTheInput) {
  for (int i = 0; i < 20; ++i) add_exile(fox);
  draw_residents_screen();
  ASSERT_EQ(residents_total, 25);
  clear_exiles();
  base_sub_mode = base_top_menu, top_menu_page = page_none;
  open_page_from_top_bar(page_residents);
  mouse_keyboard_lock = 1;
  for (int i = 0; i < 6; ++i) press_into(input_residents_screen, key_down);
  EXPECT_EQ(residents_row, 5);
  settle_panels();
  base_sub_mode = top_menu_page = top_menu_cursor = 0;
}

}  // namespace
