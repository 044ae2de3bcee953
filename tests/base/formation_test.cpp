// The formation screen's rules: who may stand guard, the positions a newcomer takes, the
// withdrawal of a member, the refusals, the escort records of the formation grounds in list
// order, and the preview of a change.
#include "base/pages/formation_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/base_camp.h"
#include "base/pages/residents_screen.h"
#include "base/pages/workers_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/training_screen.h"
#include "base/rules/house_kinds.h"
#include "base/rules/residents.h"
#include "base/base_top_menu.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "tests/base/base_test.h"
#include "tests/ui/menu_driver.h"

namespace {
using namespace base_test;

class Formation : public BaseTest {
 protected:
  Formation() {
    home_ = built_house(house_brick, 0, 0);
    put(home_, {wolf, bear, fox});
    ground_ = built_house(house_formation, 9, 0);
    picked_house_id = ground_->id;
    formation_state = formation_choose;
    formation_top = 0;
    formation_cursor = 1;
    reset_formation_selection();
  }
  ~Formation() override {
    formation_state = formation_top = formation_count = formation_slot = 0;
    formation_cursor = 1;
    formation_candidate = 0;
    reset_formation_selection();
    picked_house_id = 0;
  }
  // The candidate on the row takes the position.
  void place(int row, int position) {
    count_formation_candidates();
    formation_row = row;
    formation_cursor = position;
    formation_state = formation_place;
    place_formation_candidate(ground_);
  }
  // Withdraws the member at the position, or puts the candidate of row 1 there.
  void change_member(int position, bool withdraw) {
    if (!withdraw) {
      place(1, position);
      return;
    }
    formation_state = formation_withdraw;
    formation_cursor = position;
    withdraw_formation_member(ground_);
  }
  HouseRecord* home_ = nullptr;
  HouseRecord* ground_ = nullptr;
};

TEST_F(Formation, CandidatesAreIdleResidentsOtherThanMonster52) {
  home_->residents[home_->resident_count++].monster = never_a_guard;
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home_, 1);  // the bear has a job
  EXPECT_EQ(count_formation_candidates(), 2);
  ASSERT_EQ(nth_formation_candidate(1), home_);
  EXPECT_EQ(formation_slot, 0);
  ASSERT_EQ(nth_formation_candidate(2), home_);
  EXPECT_EQ(formation_slot, 2) << "the fox, after the working bear";
  EXPECT_EQ(nth_formation_candidate(3), nullptr);
}

TEST_F(Formation, NewcomersTakeTheLowestFreePositionAndTheLevelLimitsOnlyTheirNumber) {
  ground_->level = 3, ground_->capacity = 3;
  EXPECT_EQ(next_free_position(ground_), 1);
  place(1, next_free_position(ground_));  // the wolf, main guard
  EXPECT_EQ(next_free_position(ground_), 2);
  place(1, 5);  // the bear at a far position
  EXPECT_EQ(formation_position(ground_, 1), 5);
  EXPECT_EQ(next_free_position(ground_), 2);
  place(1, 2);
  EXPECT_EQ(next_free_position(ground_), 3) << "every position up to the capacity taken: the member count";
  set_formation_position(ground_, 2, 5);
  EXPECT_EQ(next_free_position(ground_), 3) << "two members on one position";
  picked_house_id = 0;
  EXPECT_EQ(next_free_position(ground_), 3) << "another house than the picked one";
}

TEST_F(Formation, AFullLevelOneGroundRefusesAFreePositionButPositionOneReplacesTheGuard) {
  place(1, 1);  // the wolf
  ASSERT_EQ(ground_->residents[0].monster, wolf);
  place(1, 2);  // the bear, to a free position
  EXPECT_EQ(boxes(), std::vector<std::string>{"\xB6\x57\xB9\x4C\xA5\xD8\xAB\x65\xAE\x65\xAF\xC7\xAD\xC8!!%Q"});
  const TalkMsg* box = talkmsg_head();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_w), int(box->cur_h)}),
            (std::vector<int>{224, 176, 264, 64}))
      << "the refusal's box: x, y, width, height";
  EXPECT_EQ(ground_->resident_count, 1);
  EXPECT_EQ(formation_state, formation_choose);
  del_all_talkmsg();
  place(1, 1);  // the bear replaces the wolf
  EXPECT_EQ(ground_->residents[0].monster, bear);
  EXPECT_EQ(formation_position(ground_, 0), 1);
  EXPECT_EQ(home_->residents[0].link, 0) << "the wolf stays home without a job";
  EXPECT_EQ(home_->residents[1].link, ground_->id);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Formation, WithdrawingTheMainGuardOfThreeMovesTheLastReserveUp) {
  ground_->level = 3, ground_->capacity = 3;
  place(1, 1), place(1, 2), place(1, 3);  // wolf; reserves bear (A) and fox (B)
  formation_state = formation_withdraw;
  formation_cursor = 1;
  withdraw_formation_member(ground_);
  EXPECT_EQ(ground_->resident_count, 2);
  EXPECT_EQ(ground_->residents[0].monster, fox);
  EXPECT_EQ(formation_position(ground_, 0), 1);
  EXPECT_EQ(ground_->residents[1].monster, bear);
  EXPECT_EQ(formation_position(ground_, 1), 2);
  EXPECT_EQ(formation_cursor, 1);
  EXPECT_EQ(formation_state, formation_choose);
  // The only member withdrawn: the escort record is empty on the next rebuild.
  formation_cursor = 2;
  formation_state = formation_withdraw;
  withdraw_formation_member(ground_);
  formation_cursor = 1;
  withdraw_formation_member(ground_);
  EXPECT_EQ(ground_->resident_count, 0);
  build_escort_data();
  EXPECT_EQ(escort_data[0].object_id, 0);
  EXPECT_EQ(escort_data[0].max_hp, 0);
}

// A member whose home does not know it cannot leave: neither a replacement nor a withdrawal
// moves anyone, whether it is the main guard or a reserve.
// Withdrawing a reserve of three leaves the main guard where it stands and the cursor where it
// was: only the withdrawn one goes.
TEST_F(Formation, WithdrawingAReserveOfThreeKeepsTheMainGuard) {
  ground_->level = 3, ground_->capacity = 3;
  place(1, 1), place(1, 2), place(1, 3);  // wolf; reserves bear and fox
  formation_state = formation_withdraw;
  formation_cursor = 2;
  withdraw_formation_member(ground_);
  EXPECT_EQ(ground_->resident_count, 2);
  EXPECT_EQ(ground_->residents[0].monster, wolf);
  EXPECT_EQ(formation_position(ground_, 0), 1);
  std::uint16_t third = 0;  // the member at position 3
  for (int i = 0; i < ground_->resident_count; ++i)
    if (formation_position(ground_, i) == 3) third = ground_->residents[i].monster;
  EXPECT_EQ(third, fox);
  EXPECT_EQ(formation_cursor, 2);
}

TEST_F(Formation, AMemberWhoseHomeIsLostStaysWhereItIs) {
  ground_->level = 2, ground_->capacity = 2;
  place(1, 1), place(1, 2);  // the wolf guards, the bear is the reserve at position 2
  ground_->residents[0].link = 98;
  ground_->residents[1].link = 99;
  const struct {
    int position;
    bool withdraw;
  } cases[] = {{1, false}, {2, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << (c.withdraw ? " withdrawn" : " replaced"));
    del_all_talkmsg();
    change_member(c.position, c.withdraw);  // the fox comes in
    if (!c.withdraw) {
      EXPECT_EQ(boxes(), std::vector<std::string>{"\xA5\xE6\xB4\xAB\xA9\xC7\xAA\xAB\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E!!%Q"});  // 交換怪物發生錯誤!!%Q
    }
    EXPECT_EQ(formation_state, formation_choose);
    EXPECT_EQ(ground_->resident_count, 2);
    EXPECT_EQ(ground_->residents[0].monster, wolf);
    EXPECT_EQ(ground_->residents[0].link, 98);
    EXPECT_EQ(formation_position(ground_, 0), 1);
    EXPECT_EQ(ground_->residents[1].monster, bear);
    EXPECT_EQ(ground_->residents[1].link, 99);
    EXPECT_EQ(formation_position(ground_, 1), 2);
    EXPECT_EQ(home_->residents[2].link, 0) << "the fox stays home";
  }
}

// A member with no home link of its own is let go as any release lets it go (sound 10), and its
// slot is free: a withdrawal closes the ranks, a replacement puts the newcomer there.
TEST_F(Formation, AMemberWithoutAHomeLinkIsLetGo) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_no_worker});
  ASSERT_TRUE(sounds.open());
  const struct {
    int position;
    bool withdraw;
    std::uint16_t guard;  // the main guard afterwards
    int count;
  } cases[] = {{1, true, bear, 1}, {1, false, fox, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.withdraw ? "withdrawn" : "replaced");
    for (HouseRecord* h : {home_, ground_})
      for (ResidentSlot& r : h->residents) r.link = 0;
    for (ResidentSlot& r : ground_->residents) r.monster = 0;
    ground_->resident_count = 0;
    ground_->level = 2, ground_->capacity = 2;
    place(1, 1), place(1, 2);  // the wolf guards, the bear is the reserve at position 2
    ground_->residents[0].link = 0;
    sounds.reset();
    del_all_talkmsg();
    change_member(c.position, c.withdraw);  // the fox, the one idle resident, comes in
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    EXPECT_EQ(sounds.played(sfx_no_worker), 1);
    EXPECT_EQ(ground_->resident_count, c.count);
    EXPECT_EQ(ground_->residents[0].monster, c.guard);
    EXPECT_EQ(formation_position(ground_, 0), 1);
  }
}

TEST_F(Formation, ARowThatNamesNoCandidateChangesNothing) {
  place(7, 1);
  EXPECT_EQ(ground_->resident_count, 0);
  EXPECT_EQ(formation_state, formation_choose);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(home_->residents[i].link, 0);
}

// Every end of a change, done or refused, lights the exit row again: the list is back to choosing
// with no candidate highlighted, as on entering the screen.
TEST_F(Formation, EveryEndOfAChangeLightsTheExitRowAgain) {
  const struct {
    const char* name;
    std::function<void()> change;
    int members;
  } steps[] = {
      {"the bear placed as the guard", [&] { place(2, 1); }, 1},
      {"the fox refused by a full ground", [&] { place(2, 2); }, 1},
      {"the guard withdrawn", [&] {
         formation_state = formation_withdraw, formation_cursor = 1;
         withdraw_formation_member(ground_);
       }, 0},
      {"a row that names no candidate", [&] { place(7, 1); }, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    count_formation_candidates();
    formation_row = 2;
    s.change();
    EXPECT_EQ(ground_->resident_count, s.members);
    EXPECT_EQ(formation_state, formation_choose);
    EXPECT_EQ(formation_row, 0);
    del_all_talkmsg();
  }
}

// A list of thirteen candidates scrolled a row loses one to the ground: its page now shows eleven
// rows, and the pointer lights the eleventh but nothing on the twelfth row past the list's end.
TEST_F(Formation, ThePointerLightsNoRowPastTheEndOfAScrolledList) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  HouseRecord* more = built_house(house_brick, 4, 4);
  put(more, {wolf, bear, fox, wolf, bear, fox, wolf, bear, fox, wolf});
  ASSERT_EQ(count_formation_candidates(), 13);
  formation_top = 1;
  place(1, 1);
  ASSERT_EQ(count_formation_candidates(), 12);
  const struct { const char* row; int r, lit, sounds; } cases[] = {
      {"the eleventh, the list's last", 10, 11, 1}, {"the twelfth, past the end", 11, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    formation_state = formation_choose, formation_row = 0;
    mouse_keyboard_lock = 0;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 75 + 25 * c.r + 12;
    sounds.reset();
    press_together(input_formation_screen, {});
    EXPECT_EQ(formation_row, c.lit);
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.sounds);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A stale row on a member's position is refused with sound 39 before the member is let go: the
// guard stays on the ground and at work.
TEST_F(Formation, AStaleRowOnAMembersPositionIsRefusedAndTheMemberStays) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_refused, sfx_base_open});
  ASSERT_TRUE(sounds.open());
  place(1, 1);  // the wolf guards
  sounds.reset();
  place(7, 1);
  EXPECT_EQ(sounds.played(sfx_base_refused), 1);
  EXPECT_EQ(sounds.played(sfx_base_open), 0);
  EXPECT_EQ(formation_state, formation_choose);
  EXPECT_EQ(ground_->resident_count, 1);
  EXPECT_EQ(ground_->residents[0].monster, wolf);
  EXPECT_EQ(home_->residents[0].link, ground_->id) << "the wolf still stands guard";
}

TEST_F(Formation, OnlyTheFirstTwoGroundsInListOrderHaveEscortRecords) {
  HouseRecord* second = built_house(house_formation, 9, 4);
  HouseRecord* third = built_house(house_formation, 5, 8);  // more than the limits allow, from a save
  place(1, 1);
  add_formation_member(second, 1, home_, 1);
  add_formation_member(third, 1, home_, 2);
  build_escort_data();
  EXPECT_EQ(escort_scratch[0].house_id, ground_->id);
  EXPECT_EQ(escort_scratch[1].house_id, second->id);
  EXPECT_EQ(escort_data[0].object_id, wolf);
  EXPECT_EQ(escort_data[1].object_id, bear);
}

// The base's talk step rebuilds the escort records first while the formation ground's screen is
// open, so that a talk run there reads the guard just placed; elsewhere it leaves them.
TEST_F(Formation, TheBasesTalkStepRebuildsTheEscortOnTheFormationScreen) {
  build_escort_data();
  ASSERT_EQ(escort_data[0].object_id, 0);
  add_formation_member(ground_, 1, home_, 0);  // the wolf
  const struct { int sub_mode; std::uint16_t escort; } cases[] = {{base_overview, 0}, {base_formation_screen, wolf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub_mode);
    base_sub_mode = c.sub_mode;
    run_base_camp_talks();
    EXPECT_EQ(escort_data[0].object_id, c.escort);
  }
  base_sub_mode = 0;
}

TEST_F(Formation, ThePreviewAddsAndTakesAWholeGuardOrAQuarterReserve) {
  ItemData escort{}, in{}, out{};
  escort.max_hp = 335, escort.stats[combat_ave] = 20;
  in.max_hp = 101, in.stats[combat_speed] = 7;
  out.max_hp = 40, out.stats[combat_speed] = 5;
  int values[formation_values];
  formation_preview(escort, &in, &out, 1, false, values);
  EXPECT_EQ(values[0], 335 + 101 - 40) << "the main guard's place";
  EXPECT_EQ(values[5], 20 + 7 - 5) << "speed from the hit word and the speed bytes";
  formation_preview(escort, &in, &out, 4, false, values);
  EXPECT_EQ(values[0], 335 + 25 - 10) << "a reserve's quarter";
  EXPECT_EQ(values[5], 20) << "a reserve's speed counts for nothing";
  formation_preview(escort, &in, nullptr, 4, true, values);
  EXPECT_EQ(values[0], 335 + 25 - 25) << "a promoted reserve no longer lends its quarter";
  escort.stats[combat_ave] = 250;
  formation_preview(escort, &in, nullptr, 1, false, values);
  EXPECT_EQ(values[5], (250 + 7) % 256) << "kept to one byte";
}

// The way into a withdrawal puts the cursor on the position before the first free one: 0 on a
// full ground of one, where no position is framed and Enter sends no one away; on a larger
// ground the guard's position 1, where Enter withdraws it. Placing starts on the first free one.
TEST_F(Formation, AWithdrawalStartsBeforeTheFirstFreePosition) {
  const struct {
    const char* name;
    int level;
    KeyCode way_in;  // Enter on the exit row, or a click on it
    int cursor, members_after;
  } cases[] = {
      {"a full ground of one, by Enter", 1, key_enter, 0, 1},
      {"a full ground of one, by a click", 1, key_mouse1, 0, 1},
      {"a ground of three, by Enter", 3, key_enter, 1, 0},
  };
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open});
  ASSERT_TRUE(sounds.open());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (ground_->resident_count) {
      formation_cursor = 1;
      withdraw_formation_member(ground_);
    }
    ground_->level = ground_->capacity = c.level;
    place(1, 1);  // the wolf guards
    ASSERT_EQ(ground_->resident_count, 1);
    count_formation_candidates();
    formation_state = formation_choose, formation_row = 0;
    mouse_keyboard_lock = 1;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 62;  // the exit row
    press_into(input_formation_screen, c.way_in);
    ASSERT_EQ(formation_state, formation_withdraw);
    EXPECT_EQ(formation_cursor, c.cursor);
    sounds.reset();
    press_into(input_formation_screen, key_enter);
    EXPECT_EQ(formation_state, formation_choose);
    EXPECT_EQ(ground_->resident_count, c.members_after);
    EXPECT_EQ(sounds.played(sfx_base_open), 1);
  }
  // Placing: the first free position of a ground of three holding its guard.
  formation_row = 1;
  press_into(input_formation_screen, key_enter);
  EXPECT_EQ(formation_state, formation_place);
  EXPECT_EQ(formation_cursor, 1) << "the guard withdrawn last, position 1 is free";
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// Enter on the exit row of a ground without members withdraws nobody: sound 39, the list stays.
// Enter with a candidate's row lit frames a position, and Enter there places the candidate.
TEST_F(Formation, EnterOnTheExitRowOfAnEmptyGroundIsRefusedAndOnARowPlaces) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_refused, sfx_base_open});
  ASSERT_TRUE(sounds.open());
  count_formation_candidates();
  formation_state = formation_choose, formation_row = 0;
  mouse_keyboard_lock = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  press_into(input_formation_screen, key_enter);
  EXPECT_EQ(formation_state, formation_choose);
  EXPECT_EQ(sounds.played(sfx_base_refused), 1);
  EXPECT_EQ(sounds.played(sfx_base_open), 0);
  formation_row = 2;  // the bear
  press_into(input_formation_screen, key_enter);
  ASSERT_EQ(formation_state, formation_place);
  ASSERT_EQ(formation_cursor, 1);
  press_into(input_formation_screen, key_enter);
  ASSERT_EQ(ground_->resident_count, 1);
  EXPECT_EQ(ground_->residents[0].monster, bear);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// A cancel key while choosing goes back to the houses page's commands on the ground, with the
// exit row lit for the next visit and sound 34.
TEST_F(Formation, ACancelKeyWhileChoosingGoesBackToTheGroundsCommands) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_box_leave});
  ASSERT_TRUE(sounds.open());
  for (KeyCode key : {key_escape, key_lctrl, key_mouse2}) {
    SCOPED_TRACE(key);
    base_sub_mode = base_formation_screen, top_menu_page = page_none, houses_state = houses_list;
    count_formation_candidates();
    formation_state = formation_choose, formation_row = 2;
    mouse_keyboard_lock = 1;
    mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
    sounds.reset();
    press_together(input_base_camp, {key});
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, page_houses);
    EXPECT_EQ(houses_state, houses_commands);
    EXPECT_EQ(house_of_selected_row(), ground_);
    EXPECT_EQ(formation_row, 0);
    EXPECT_EQ(sounds.played(sfx_base_box_leave), 1);
  }
  base_sub_mode = top_menu_page = houses_state = house_command = 0;
  panels_settled = 1;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// While withdrawing, the developer key V (game flag 8005 set) switches the card shown, with
// sound 33; without the flag it does nothing.
TEST_F(Formation, TheDeveloperKeyVSwitchesTheCardWhileWithdrawing) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_switch});
  ASSERT_TRUE(sounds.open());
  place(1, 1);
  for (const bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    if (developer) set_flag(flag_developer_keys);
    formation_state = formation_withdraw, formation_card_toggle = 0;
    mouse_keyboard_lock = 1;
    sounds.reset();
    press_into(input_formation_screen, KeyCode(key_v));
    EXPECT_EQ(formation_card_toggle, developer ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_switch), developer ? 1 : 0);
  }
  clear_flag(flag_developer_keys);
  formation_card_toggle = 0;
  mouse_keyboard_lock = 0;
}

TEST_F(Formation, BackFromPlacingKeepsTheHighlightedCandidate) {
  count_formation_candidates();
  formation_row = 2;
  formation_state = formation_place;
  mouse_keyboard_lock = 1;
  press_into(input_formation_screen, key_escape);
  mouse_keyboard_lock = 0;
  EXPECT_EQ(formation_state, formation_choose);
  EXPECT_EQ(formation_row, 2);
}

TEST_F(Formation, TheScrollBarsUpArrowStepsOntoTheExitRowAndTheBarIsSilent) {
  // Fifteen candidates, the list scrolled by two, the first visible row highlighted: the arrow
  // goes to the exit row first (where the Up key would scroll), and from there scrolls the list.
  // The formation's bar moves without the cursor sound, the arrows as the track.
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  for (int i = 0; i < 7; ++i) home_->residents[home_->resident_count++].monster = fox;
  HouseRecord* more = built_house(house_brick, 4, 4);
  put(more, {wolf, bear, fox, wolf, bear});
  ASSERT_EQ(count_formation_candidates(), 15);
  constexpr int up = 42 + 60, down = 42 + 360, track_below = 42 + 340;
  const struct { int y, row, top, row_after, top_after; } cases[] = {
      {up, 1, 2, 0, 2},   {up, 0, 2, 0, 1}, {up, 0, 0, 0, 0}, {up, 3, 2, 2, 2},
      {down, 3, 2, 4, 2}, {track_below, 3, 0, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << ", row " << c.row << ", top " << c.top);
    formation_row = c.row, formation_top = c.top;
    mouse_x = 27 + 190, mouse_y = c.y;
    sounds.reset();
    mouse_keyboard_lock = 1;
    press_into(input_formation_screen, key_mouse1);
    EXPECT_EQ(formation_row, c.row_after);
    EXPECT_EQ(formation_top, c.top_after);
    EXPECT_EQ(sounds.played(sfx_base_cursor), 0);
  }
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = 0;
}

// Left and Down step the position cursor back, Right and Up forward, each wrapping within 1-5.
TEST_F(Formation, TheCursorKeysStepThroughThePositionsAndWrap) {
  ground_->level = 2, ground_->capacity = 2;
  place(1, 1), place(1, 2);
  const struct { KeyCode key; int from, to; } cases[] = {
      {key_left, 1, 5}, {key_down, 3, 2}, {key_right, 5, 1}, {key_up, 2, 3},
      {key_left, 0, 5}, {key_right, 0, 1}};  // from no position, as a withdrawal may start
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
    formation_state = formation_withdraw;
    formation_cursor = c.from;
    mouse_keyboard_lock = 1;
    press_into(input_formation_screen, c.key);
    EXPECT_EQ(formation_cursor, c.to);
  }
  mouse_keyboard_lock = 0;
}

// The pointer over position 3 moves the cursor there only while the ground has members enough:
// more than one to withdraw from, at least one to place beside.
TEST_F(Formation, PositionsTwoToFiveAnswerThePointerOnlyWithMembersEnough) {
  ground_->level = 2, ground_->capacity = 2;
  mouse_x = 260 + 280, mouse_y = 42 + 200;  // inside position 3's box
  const struct { int members; int state; int cursor; } cases[] = {
      {0, formation_place, 1}, {1, formation_place, 3}, {1, formation_withdraw, 1}, {2, formation_withdraw, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.members << " members, state " << c.state);
    while (ground_->resident_count < c.members) place(1, next_free_position(ground_));
    count_formation_candidates();
    formation_row = 1;
    formation_state = c.state;
    formation_cursor = 1;
    drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
    mouse_keyboard_lock = 0;
    input_formation_screen();
    EXPECT_EQ(formation_cursor, c.cursor);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The pointer on a row highlights it with the cursor sound, unless a key moved the highlight
// last and the pointer has not moved since.
TEST_F(Formation, ThePointerHighlightsARowUnlessAKeyMovedLast) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  count_formation_candidates();
  mouse_x = 27 + 100, mouse_y = 42 + 75 + 25 * 1 + 10;  // the second candidate's row
  for (const int lock : {0, 1}) {
    SCOPED_TRACE(lock ? "a key moved last" : "the pointer");
    formation_row = 0;
    sounds.reset();
    drag_anchor[0] = mouse_x, drag_anchor[1] = mouse_y;
    mouse_keyboard_lock = lock;
    input_formation_screen();
    EXPECT_EQ(formation_row, lock ? 0 : 2);
    EXPECT_EQ(sounds.played(sfx_base_cursor), lock ? 0 : 1);
  }
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The position boxes answer the pointer within their edges (bounds exclusive, offsets from the
// position panel at (260, 42)); a click inside the panel but on no box still acts on the cursor.
TEST_F(Formation, ThePositionBoxesAndThePanelAnswerThePointerWithinTheirEdges) {
  ground_->level = 2, ground_->capacity = 2;
  place(1, 1);
  place(1, 2);  // the wolf guards, the bear stands at 2
  ASSERT_EQ(ground_->resident_count, 2);
  const struct {
    const char* name;
    int x, y, cursor;  // 0: the cursor stays where it was
  } cases[] = {
      {"1, first corner", 145 + 1, 91 + 1, 1},  {"1, far corner", 232 - 1, 181 - 1, 1},
      {"2, first corner", 235 + 1, 8 + 1, 2},   {"2, far corner", 322 - 1, 98 - 1, 2},
      {"3, first corner", 235 + 1, 168 + 1, 3}, {"3, far corner", 322 - 1, 258 - 1, 3},
      {"4, first corner", 55 + 1, 168 + 1, 4},  {"4, far corner", 142 - 1, 258 - 1, 4},
      {"5, first corner", 55 + 1, 8 + 1, 5},    {"5, far corner", 142 - 1, 98 - 1, 5},
      {"left edge of 1", 145, 120, 0},          {"top edge of 3", 280, 168, 0},
      {"between 4 and 5", 100, 130, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    formation_state = formation_withdraw;
    const int before = c.cursor == 1 ? 2 : 1;
    formation_cursor = before;
    mouse_x = drag_anchor[0] = 260 + c.x, mouse_y = drag_anchor[1] = 42 + c.y;
    mouse_keyboard_lock = 0;
    input_formation_screen();
    EXPECT_EQ(formation_cursor, c.cursor ? c.cursor : before);
  }
  // The panel (55-322, 8-258) takes the click: here the bear at the cursor withdraws.
  formation_cursor = 2;
  mouse_x = drag_anchor[0] = 260 + 55, mouse_y = drag_anchor[1] = 42 + 130;
  press_into(input_formation_screen, key_mouse1);
  EXPECT_EQ(ground_->resident_count, 2) << "on the panel's edge";
  EXPECT_EQ(formation_state, formation_withdraw);
  mouse_x = drag_anchor[0] = 260 + 56;
  press_into(input_formation_screen, key_mouse1);
  EXPECT_EQ(ground_->resident_count, 1) << "just inside the panel";
  EXPECT_EQ(formation_state, formation_choose);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click on a candidate's row (list (20-180, 75 + 25r to 100 + 25r), bounds exclusive) starts
// placing it; a click on the row's edge does nothing.
TEST_F(Formation, ACandidatesRowAnswersAClickWithinItsEdges) {
  const struct { const char* where; int x, y, state; } cases[] = {
      {"first corner", 27 + 21, 42 + 76, formation_place}, {"far corner", 27 + 179, 42 + 99, formation_place},
      {"left edge", 27 + 20, 42 + 85, formation_choose},    {"top edge", 27 + 100, 42 + 75, formation_choose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    count_formation_candidates();
    formation_state = formation_choose, formation_row = 1;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_into(input_formation_screen, key_mouse1);
    EXPECT_EQ(formation_state, c.state);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The candidate list's scroll bar (column list [188, 208)): the up arrow [58, 78) and the down arrow
// [354, 374) move the row at their first and last pixels, nothing just past them.
TEST_F(Formation, TheScrollBarsArrowsAnswerWithinTheirEdges) {
  const std::vector<ArrowPoint> cases = arrow_points(27 + 188, 42 + 58, 42 + 354);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    count_formation_candidates();
    formation_state = formation_choose, formation_row = 2, formation_top = 0;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_into(input_formation_screen, key_mouse1);
    EXPECT_EQ(formation_row, 2 + c.step);
    EXPECT_EQ(formation_state, formation_choose);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The scroll bar's track ends at y + 348; the down arrow starts at y + 354. A click in the gap
// between them neither pages nor steps.
TEST_F(Formation, AClickBetweenTheTrackAndTheDownArrowDoesNothing) {
  for (int i = 0; i < 7; ++i) home_->residents[home_->resident_count++].monster = fox;
  HouseRecord* more = built_house(house_brick, 4, 4);
  put(more, {wolf, bear, fox, wolf, bear});
  ASSERT_EQ(count_formation_candidates(), 15);
  const struct { const char* where; int y, row_after, top_after; } cases[] = {
      {"the track's last line", 42 + 347, 3, 3},
      {"the gap's first line", 42 + 348, 3, 0},
      {"the gap's last line", 42 + 353, 3, 0},
      {"the down arrow's first line", 42 + 354, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    formation_row = 3, formation_top = 0;
    mouse_x = 27 + 190, mouse_y = c.y;
    mouse_keyboard_lock = 1;
    press_into(input_formation_screen, key_mouse1);
    EXPECT_EQ(formation_row, c.row_after);
    EXPECT_EQ(formation_top, c.top_after);
  }
  mouse_keyboard_lock = 0;
  mouse_x = mouse_y = 0;
}

// Enter on a candidate frames the ground's first free position, wherever the frame was before,
// and Enter there places the candidate on it.
// A click or Enter that chooses a candidate ends the frame's input: Up in the same frame leaves
// the row on the candidate the preview shows. A click on the bar's down arrow leaves the frame's
// keys to be read: with Down in the same frame the row moves twice.
TEST_F(Formation, ChoosingARowEndsTheFramesInputAndABarClickDoesNot) {
  const struct {
    const char* name;
    KeyCode key, arrow;
    int x, y, row_before, row_after, state_after;
  } cases[] = {
      {"row 2 clicked", key_mouse1, key_up, 27 + 100, 42 + 75 + 25 + 8, 2, 2, formation_place},
      {"Enter on row 2", key_enter, key_up, 0, 0, 2, 2, formation_place},
      {"the bar's down arrow", key_mouse1, key_down, 27 + 193, 42 + 354 + 5, 1, 3, formation_choose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    count_formation_candidates();
    formation_state = formation_choose, formation_top = 0, formation_row = c.row_before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press_together(input_formation_screen, {c.key, c.arrow});
    EXPECT_EQ(formation_row, c.row_after);
    EXPECT_EQ(formation_state, c.state_after);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

TEST_F(Formation, EnterOnACandidateFramesTheFirstFreePosition) {
  ground_->level = ground_->capacity = 3;
  place(1, 1);  // the wolf guards position 1
  count_formation_candidates();
  formation_state = formation_choose, formation_row = 1;  // the bear
  formation_cursor = 3;
  mouse_keyboard_lock = 1;
  mouse_x = drag_anchor[0] = 600, mouse_y = drag_anchor[1] = 450;
  press_into(input_formation_screen, key_enter);
  ASSERT_EQ(formation_state, formation_place);
  EXPECT_EQ(formation_cursor, 2);
  press_into(input_formation_screen, key_enter);
  ASSERT_EQ(ground_->resident_count, 2);
  EXPECT_EQ(ground_->residents[1].monster, bear);
  EXPECT_EQ(formation_position(ground_, 1), 2);
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

}  // namespace

namespace {

// Two inputs in one frame on the candidates: the pointer reaching the third row (the fox) with a
// click or Enter previews the fox, the candidate Enter then places, not the wolf the row left.
TEST_F(Formation, APointerThatReachesACandidateAndChoosesItInOneFramePreviewsThatCandidate) {
  for (const KeyCode key : {key_mouse1, key_enter}) {
    SCOPED_TRACE(int(key));
    reset_formation_selection();
    draw_formation_screen();
    mouse_keyboard_lock = 0;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 75 + 10;  // the first row
    press_together(input_formation_screen, {});
    draw_formation_screen();
    ASSERT_EQ(formation_candidate, wolf);
    mouse_y = drag_anchor[1] = 42 + 75 + 25 * 2 + 10;  // the third row
    press_together(input_formation_screen, {key});
    ASSERT_EQ(formation_state, formation_place);
    EXPECT_EQ(formation_candidate, fox);
    draw_formation_screen();
    EXPECT_EQ(formation_candidate, fox) << "the preview's candidate through the frame";
    mouse_keyboard_lock = 1;
    press_together(input_formation_screen, {key_enter});
    EXPECT_EQ(ground_->residents[0].monster, fox);
    for (int i = 0; i < house_slot_count; ++i) ground_->residents[i] = {};
    ground_->resident_count = 0;
    for (int i = 0; i < home_->resident_count; ++i) home_->residents[i].link = 0;
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

}  // namespace
