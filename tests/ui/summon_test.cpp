// The monster summoning list: its refusals and the summon itself, through its rules and through
// its input with keys and answers.
#include "ui/summon/summon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "data/object_db.h"
#include "data/party.h"
#include "gfx2d/game_fonts.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "ui/cursor.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"
#include "ui/summon/summon_list.h"
#include "ui/menu/menu_numbers.h"
#include "ui/title/new_game.h"
#include "ui/ui_numbers.h"

namespace {
using namespace fixtures;

enum : std::uint16_t { wolf = 1, bear = 2 };
constexpr std::uint16_t wolf_flag = 500, bear_flag = 501, locked_flag = 502;

class Summon : public data_test::DataTest {
 protected:
  Summon() {
    std::vector<ObjectRecord> objects(2);
    objects[wolf - 1].name("wolf").kind(111);
    objects[bear - 1].name("bear").kind(111);
    while (objects.size() < summon_egg_object - 1) objects.push_back(ObjectRecord::empty_record());
    objects.push_back(ObjectRecord().name("egg").kind(201));
    write("ObjData.GLL", objdata_gll(objects));
    SFINIT0_open_item_data();
    open_item_data();
    table({{wolf_flag, wolf, 3}, {bear_flag, bear, 5}, {locked_flag, bear, 1}});
    set_flag(wolf_flag);
    set_flag(bear_flag);
    free_all_houses();
    free_fame();
    add_default_house(9901, 5700, 200, 5700, 0);
    mouse_x = mouse_y = 0;
    key_nav_mode = 0;  // a test that ends with the keys leading must not leave them leading
    // The question box is the narrator's.
    gmMapRoleCount = 1;
    gmMapRole[0] = MapRole{};
    gmMapRole[0].RoleID = party_role_first;
  }
  ~Summon() override {
    close_summon();
    gmMapRoleCount = 0;
    free_party_items();
    free_all_houses();
    free_fame();
  }
  void table(const std::vector<SummonRow>& rows) {
    MapsDat db;
    db.summons = rows;
    write("maps.dat", maps_dat(db));
    open_maps_data();
  }
  void eggs(int n) {
    if (n) add_item(&party_bag, summon_egg_object, std::uint16_t(n), 2);
  }
  void press(KeyCode k) {
    now_ += 200;
    grp_input.update_key(now_, k, 0);
    now_ += 200;
    grp_input.update_key(now_, k, 1);
    input_summon();
    grp_input.update_key(now_ + 1, k, 0);
  }
  void answer(int choice) {
    tbutton_choice = choice;
    tbutton_cancelled = choice < 0;
    tbutton_confirmed = 1;
    input_summon();
  }
  static std::string box_text() {
    const TalkMsg* last = nullptr;
    for (const TalkMsg* b = talkmsg_head(); b; b = b->next) last = b;
    return last && last->text ? last->text : "";
  }
  // What a refused or declined summon must leave as it was.
  void expect_nothing_taken(int eggs_before) {
    EXPECT_EQ(get_item_num(&party_bag, summon_egg_object), eggs_before);
    EXPECT_TRUE(test_flag(wolf_flag));
    EXPECT_EQ(is_resident(wolf), 0);
  }
  // The list drawn at (x, y) on a screen cleared to the backdrop, by the game's fonts faked, with
  // the text colours given (number, colour) in place for this draw only; the frame it leaves, which
  // also stays on the screen.
  static std::vector<std::uint16_t> drawn_list(std::initializer_list<std::pair<int, std::uint16_t>> colours, int x,
                                               int y) {
    const fake_font::GameFonts fonts;
    std::uint16_t saved[text_colour_count];
    std::copy(std::begin(text_colours), std::end(text_colours), saved);
    for (const auto& [number, colour] : colours) text_colours[number] = colour;
    test_support::ScreenDevice::clear(backdrop);
    draw_summon(x, y);
    std::copy(std::begin(saved), std::end(saved), text_colours);
    return test_support::ScreenDevice::frame();
  }
  static constexpr std::uint16_t backdrop = 0x1234, row_ink = 0x0F0F;
  std::uint32_t now_ = 1000;
};

TEST_F(Summon, OpeningHoldsTheInputAndReadsTheEggs) {
  eggs(4);
  open_summon();
  EXPECT_TRUE(summon_is_open());
  EXPECT_TRUE(test_flag(flag_input_captured));
  EXPECT_EQ(summon_eggs, 4);
  EXPECT_EQ(summon_list.item_count, 3);
  EXPECT_EQ(summon_state, summon_choosing);
  press(key_escape);
  EXPECT_FALSE(summon_is_open());
  EXPECT_FALSE(test_flag(flag_input_captured));
}

// A load resets the game, which closes the summoning list: the old game's list takes none of the
// loaded game's input and checks no summon against the old game's eggs.
TEST_F(Summon, ALoadClosesTheListAndForgetsItsEggs) {
  eggs(5);
  open_summon();
  ASSERT_EQ(summon_eggs, 5);
  reset_game();  // what a load does before it reads the slot
  table({{wolf_flag, wolf, 3}, {bear_flag, bear, 5}, {locked_flag, bear, 1}});
  set_flag(wolf_flag);
  eggs(1);  // the loaded game's bag
  EXPECT_FALSE(summon_is_open());
  EXPECT_EQ(summon_eggs, 0);
  press(key_enter);
  answer(0);
  EXPECT_EQ(summon_state, summon_choosing);
  EXPECT_EQ(get_item_num(&party_bag, summon_egg_object), 1) << "no summon paid with eggs the bag lacks";
  EXPECT_TRUE(test_flag(wolf_flag));
}

TEST_F(Summon, RefusalsTakeNothing) {
  struct Case {
    const char* name;
    int eggs, row;
    bool dwelling;
    SummonAsk ask;
    SummonResult result;
  } cases[] = {
      {"locked", 9, 2, true, SummonAsk::locked, SummonResult::nothing},
      {"too few eggs", 2, 0, true, SummonAsk::too_few_eggs, SummonResult::nothing},
      {"no room", 3, 0, false, SummonAsk::ask, SummonResult::no_room},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    free_party_items();
    eggs(c.eggs);
    house_list.front()->active = c.dwelling;
    open_summon();
    EXPECT_EQ(summon_check(c.row), c.ask);
    SummonEntry e;
    ASSERT_TRUE(summon_entry(c.row, &e));
    EXPECT_EQ(summon_accept(c.row, e.monster), c.result);
    expect_nothing_taken(c.eggs);
    EXPECT_EQ(is_resident(bear), 0);
  }
}

TEST_F(Summon, AFullSettlementRefusesByMessageAfterTheQuestion) {
  eggs(3);
  while (add_resident(bear)) {
  }
  open_summon();
  press(key_enter);
  ASSERT_EQ(summon_state, summon_asking);
  answer(0);
  EXPECT_EQ(summon_state, summon_choosing);
  // 怪物居住空間不夠，無法召喚!!%Q
  EXPECT_EQ(box_text(), "\xA9\xC7\xAA\xAB\xA9~\xA6\xED\xAA\xC5\xB6\xA1\xA4\xA3\xB0\xF7\xA1" "A\xB5L\xAAk\xA5l\xB3\xEA!!%Q");
  expect_nothing_taken(3);
}

TEST_F(Summon, TooFewEggsShowTheirMessage) {
  eggs(2);
  open_summon();
  press(key_enter);
  EXPECT_EQ(summon_state, summon_choosing);
  EXPECT_EQ(box_text(), "\xAB\xCA\xA6L\xA4\xA7\xB3J\xBC\xC6\xB6q\xA4\xA3\xB0\xF7!!%Q");  // 封印之蛋數量不夠!!%Q
}

TEST_F(Summon, ASummonTakesTheCostAndLocksItsEntry) {
  eggs(5);
  open_summon();
  press(key_enter);
  ASSERT_EQ(summon_state, summon_asking);
  EXPECT_EQ(fame_find(wolf, fame_type_monster), nullptr);
  // 確定要召喚嗎? %B確定./%B放棄.%Q
  EXPECT_EQ(box_text(), "\xBDT\xA9w\xADn\xA5l\xB3\xEA\xB6\xDC? %B\xBDT\xA9w./%B\xA9\xF1\xB1\xF3.%Q");
  EXPECT_EQ(talkmsg_head()->target_x, 200);
  EXPECT_EQ(talkmsg_head()->target_y, 200);
  EXPECT_EQ(grp_input.mouse_x(), 412) << "the pointer waits on the question's first button";
  EXPECT_EQ(grp_input.mouse_y(), 234);
  answer(0);
  EXPECT_EQ(summon_eggs, 2);
  EXPECT_EQ(get_item_num(&party_bag, summon_egg_object), 2);
  EXPECT_FALSE(test_flag(wolf_flag));
  EXPECT_EQ(is_resident(wolf), 1);
  const FameNode* met = fame_find(wolf, fame_type_monster);
  EXPECT_NE(met, nullptr) << "the summoned monster counts as met in the monster chart";
  EXPECT_EQ(fame_find(bear, fame_type_monster), nullptr);
  EXPECT_EQ(box_text(), "\xA9\xC7\xAA\xAB\xA5l\xB3\xEA\xA6\xA8\xA5\x5C!!%Q");  // 怪物召喚成功!!%Q
  EXPECT_TRUE(summon_is_open()) << "the list stays open";
  SummonEntry e;
  ASSERT_TRUE(summon_entry(0, &e));
  EXPECT_EQ(e.flag, summon_locked) << "drawn as ?????? from now on";
  EXPECT_EQ(summon_check(0), SummonAsk::locked);
}

// Closing the list takes away whatever box it left open: its question or a refusal.
TEST_F(Summon, ClosingTheListTakesItsBoxesAway) {
  const struct {
    const char* name;
    int eggs;
    int state;
  } cases[] = {{"question", 5, summon_asking}, {"too few eggs", 2, summon_choosing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    free_party_items();
    eggs(c.eggs);
    open_summon();
    press(key_enter);
    ASSERT_EQ(summon_state, c.state);
    ASSERT_EQ(talkmsg_count(), 1);
    close_summon();
    EXPECT_FALSE(summon_is_open());
    EXPECT_EQ(talkmsg_count(), 0);
    del_all_talkmsg();
  }
}

// The summon's notice closes itself after its second, as the list's refusals do.
TEST_F(Summon, TheSummonsNoticeClosesItselfAfterASecond) {
  eggs(5);
  open_summon();
  press(key_enter);
  answer(0);
  ASSERT_EQ(is_resident(wolf), 1);
  ASSERT_EQ(talkmsg_count(), 1);
  const menu_driver::ShownText shown = menu_driver::time_text_shown();
  EXPECT_TRUE(shown.closed);
  EXPECT_GE(shown.open_ms, 1000u);
  EXPECT_LT(shown.open_ms, 1100u);
}

TEST_F(Summon, DecliningOrCancellingTheQuestionTakesNothing) {
  for (int choice : {1, -1}) {
    SCOPED_TRACE(choice);
    free_party_items();
    eggs(5);
    open_summon();
    press(key_space);
    ASSERT_EQ(summon_state, summon_asking);
    answer(choice);
    EXPECT_EQ(summon_state, summon_choosing);
    expect_nothing_taken(5);
  }
}

TEST_F(Summon, ConfirmOnAnEmptyTableOrPastTheEndDoesNothing) {
  eggs(5);
  table({});
  open_summon();
  EXPECT_EQ(summon_list.item_count, 0);
  EXPECT_EQ(summon_check(0), SummonAsk::nothing);
  press(key_enter);
  EXPECT_EQ(summon_state, summon_choosing);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(summon_accept(0, 0), SummonResult::nothing);

  table({{wolf_flag, wolf, 1}, {bear_flag, 0, 1}, {bear_flag, bear, 1}});
  open_summon();
  EXPECT_EQ(summon_check(3), SummonAsk::nothing);
  EXPECT_EQ(summon_check(-1), SummonAsk::nothing);
  EXPECT_EQ(summon_check(1), SummonAsk::nothing) << "a monster of 0 ends the rows";
  EXPECT_EQ(summon_accept(1, 0), SummonResult::nothing);
  expect_nothing_taken(5);
}

TEST_F(Summon, AnAnswerForAnEntryThatChangedMeanwhileDoesNothing) {
  eggs(5);
  open_summon();
  press(key_enter);
  ASSERT_EQ(summon_state, summon_asking);
  table({{bear_flag, bear, 1}});
  answer(0);
  EXPECT_EQ(is_resident(bear), 0);
  EXPECT_TRUE(test_flag(bear_flag));
  EXPECT_EQ(get_item_num(&party_bag, summon_egg_object), 5);
}

// A click on another row asks for the monster that row shows, not the one the cursor left in the
// same frame.
TEST_F(Summon, AClickOnAnotherRowAsksForTheMonsterThatRowShows) {
  eggs(5);
  open_summon();
  ASSERT_EQ(summon_list.cursor_row, 0);  // the wolf, for 3
  mouse_x = 300, mouse_y = 175;          // row 1: the bear, for 5
  press(key_mouse1);
  ASSERT_EQ(summon_state, summon_asking);
  answer(0);
  EXPECT_EQ(get_item_num(&party_bag, summon_egg_object), 0) << "the bear's five eggs";
  EXPECT_FALSE(test_flag(bear_flag));
  EXPECT_TRUE(test_flag(wolf_flag));
}

TEST_F(Summon, TheMouseOverARowMovesTheCursorUnlessKeysLead) {
  open_summon();
  mouse_x = 300;
  mouse_y = 175;  // row 1's band: 160 up to 190
  input_summon();
  EXPECT_EQ(summon_list.cursor_row, 1);
  mouse_y = 159;
  input_summon();
  EXPECT_EQ(summon_list.cursor_row, 0) << "the first box reaches up to the list's top";
  mouse_y = 260;  // past the three rows
  input_summon();
  EXPECT_EQ(summon_list.cursor_row, 0);
  key_nav_mode = 1;
  mouse_y = 175;
  input_summon();
  EXPECT_EQ(summon_list.cursor_row, 1) << "the mouse moved, so it leads again";
  key_nav_mode = 1;
  mouse_y = 175;
  summon_list.cursor_row = 2;
  input_summon();
  EXPECT_EQ(summon_list.cursor_row, 2) << "a mouse that stays put leaves the keys' row";
}

// The pointer moving onto another row ticks (302), staying on one is silent; a refusal, for a
// locked row, too few eggs or no room, sounds 309 once, and a summon that is only asked sounds
// nothing.
TEST_F(Summon, ThePointerTicksOnANewRowAndEachRefusalSounds) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_cursor, sfx_refuse});
  ASSERT_TRUE(sounds.open());
  open_summon();
  key_nav_mode = 0;  // the pointer leads
  mouse_x = 300, mouse_y = 175;  // row 1
  input_summon();
  EXPECT_EQ(summon_list.cursor_row, 1);
  EXPECT_EQ(sounds.played(sfx_cursor), 1);
  input_summon();
  EXPECT_EQ(sounds.played(sfx_cursor), 1) << "the same row again";
  close_summon();
  mouse_x = mouse_y = 0;
  const struct {
    const char* name;
    int eggs, row;
    bool dwelling;
    int answer;  // -2: no question
    int refusals;
  } cases[] = {{"locked", 9, 2, true, -2, 1},
               {"too few eggs", 2, 0, true, -2, 1},
               {"no room", 3, 0, false, 0, 1},
               {"asked and declined", 3, 0, true, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    free_party_items();
    eggs(c.eggs);
    house_list.front()->active = c.dwelling;
    open_summon();
    key_nav_mode = 1;
    summon_list.cursor_row = c.row;
    sounds.reset();
    press(key_enter);
    if (c.answer != -2) {
      ASSERT_EQ(summon_state, summon_asking);
      answer(c.answer);
    }
    EXPECT_EQ(sounds.played(sfx_refuse), c.refusals);
    EXPECT_EQ(sounds.played(sfx_cursor), 0);
    close_summon();
  }
  key_nav_mode = 0;
}

// The rows: a monster the eggs cannot pay for is drawn in the short colour (21), one they can in
// the row colour (20); a locked row hides its name and shows "??" for its cost.
TEST_F(Summon, AShortRowIsDrawnInItsColourAndALockedRowHidesItsCost) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t row = row_ink, short_of = 0x7C00;
  eggs(4);
  open_summon();  // the wolf for 3, the bear for 5, a locked row for 1
  constexpr int x = 100, y = 100;
  const std::vector<std::uint16_t> shot = drawn_list({{20, row}, {21, short_of}}, x, y);
  const auto count = [&](std::uint16_t colour, int x0, int x1, int r) {
    int n = 0;
    for (int py = y + 40 + 30 * r; py < y + 62 + 30 * r; ++py)
      for (int px = x0; px < x1; ++px) n += shot[std::size_t(py) * 640 + std::size_t(px)] == colour;
    return n;
  };
  const struct {
    int r;
    std::uint16_t colour, other;
  } rows[] = {{0, row, short_of}, {1, short_of, row}, {2, row, short_of}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.r);
    EXPECT_GT(count(c.colour, x + 20, x + 280, c.r), 0);
    EXPECT_EQ(count(c.other, x + 20, x + 280, c.r), 0);
  }
  // The locked row's cost is two of the characters its hidden name is made of, and no more.
  const auto cell = [&](int x0, int r) {
    std::vector<bool> ink;
    for (int py = y + 40 + 30 * r; py < y + 62 + 30 * r; ++py)
      for (int px = x0; px < x0 + 11; ++px) ink.push_back(shot[std::size_t(py) * 640 + std::size_t(px)] == row);
    return ink;
  };
  const std::vector<bool> mark = cell(x + 20, 2);
  EXPECT_NE(std::count(mark.begin(), mark.end(), true), 0);
  EXPECT_EQ(cell(x + 200, 2), mark);
  EXPECT_EQ(cell(x + 211, 2), mark);
  EXPECT_EQ(count(row, x + 222, x + 280, 2), 0);
  EXPECT_NE(cell(x + 211, 0), mark) << "the wolf's cost is its number";
}

// Above the panel at (x, y) the eggs held are counted from (x + 20, y - 30) in the row colour; on it
// the titles of the names and of the costs stand from (x + 20, y + 10) and (x + 180, y + 10).
TEST_F(Summon, TheEggCountAndTheColumnTitlesStandInPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t row = row_ink, title = 0x7C00;
  eggs(4);
  open_summon();
  constexpr int x = 100, y = 100;
  const std::vector<std::uint16_t> shot = drawn_list({{20, row}, {15, title}}, x, y);
  const auto first_ink = [&](std::uint16_t colour, int x0, int y0, int x1, int y1) {
    std::pair<int, int> c{x1, y1};
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px)
        if (shot[std::size_t(py) * 640 + std::size_t(px)] == colour) c = {std::min(c.first, px), std::min(c.second, py)};
    return c;
  };
  EXPECT_EQ(first_ink(row, x, y - 40, x + 270, y), std::pair(x + 20 + 1, y - 30 + 1)) << "the eggs";
  EXPECT_EQ(first_ink(title, x, y, x + 170, y + 30), std::pair(x + 20 + 1, y + 10 + 1)) << "the names' title";
  EXPECT_EQ(first_ink(title, x + 170, y, x + 280, y + 30), std::pair(x + 180 + 1, y + 10 + 1)) << "the costs' title";
}

// The highlight bar, 280 x 32, lies on the cursor's row: from 30 below the panel's top, 30 a row;
// an empty table still shows it on the first row.
TEST_F(Summon, TheBarLiesOnTheCursorsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  open_summon();
  constexpr int x = 100, y = 100;
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    summon_list.cursor_row = row;
    screen.clear(0);
    draw_summon(x, y);
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq), test_support::drawn_at(x, y + 30 + 30 * row));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq), test_support::drawn_at(x + 280 + 1, y + 30 + 30 * row + 32 + 1));
  }
  close_summon();
  table({});
  open_summon();
  screen.clear(0);
  draw_summon(x, y);
  EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq), test_support::drawn_at(x, y + 30)) << "an empty table";
}

// The scroll bar stands beside the panel (x + 280, y) only when the table is longer than the
// eight rows the panel shows: an empty table shows no bar and no rows, a short one its rows only.
TEST_F(Summon, TheScrollBarShowsBesideThePanelOnlyForATableLongerThanIt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{item_scroll_bar_act, 1}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t row = row_ink;
  eggs(3);
  constexpr int x = 100, y = 100;
  for (std::size_t rows : {0u, 3u, 8u, 9u}) {
    SCOPED_TRACE(rows);
    table(std::vector<SummonRow>(rows, SummonRow{wolf_flag, wolf, 3}));
    open_summon();
    drawn_list({{20, row}}, x, y);
    EXPECT_EQ(pictures.find(item_scroll_bar_act, 0),
              rows > std::size_t(summon_visible_rows) ? test_support::drawn_at(x + 280, y) : test_support::PicturePlace{});
    // The first row's name, in the row's colour: its first stroke a pixel in from (x + 20, y + 40).
    const int row_pixels = 170 * 27 - screen.count_other_than(row, x + 15, y + 35, x + 185, y + 62);
    EXPECT_EQ(row_pixels > 0, rows > 0) << "the first row";
    const auto name = screen.ink_corner(backdrop, x + 15, y + 35, x + 185, y + 62);
    EXPECT_EQ(name.left, rows > 0 ? x + 21 : x + 185);
    EXPECT_EQ(name.top, rows > 0 ? y + 41 : y + 62);
    close_summon();
  }
}

// The keys put the pointer on the cursor row: x 350, from y 150 at the first row, 30 a row, so
// that the row under it is the cursor row.
TEST_F(Summon, TheKeysPutThePointerOnTheCursorRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  open_summon();
  for (const auto& [key, row] : {std::pair{key_down, 1}, std::pair{key_down, 2}, std::pair{key_up, 1}}) {
    SCOPED_TRACE(row);
    draw_summon(summon_list_x, summon_list_y);  // the field's frames draw the list between the presses
    press(key);
    ASSERT_EQ(summon_list.cursor_row, row);
    EXPECT_EQ(grp_input.mouse_x(), 350);
    EXPECT_EQ(grp_input.mouse_y(), 150 + 30 * row);
  }
  key_nav_mode = 0;
}

// The list's scroll bar stands at the panel's right edge (x 490 for the panel at 210, 100): a
// click on its down arrow (y 375 up to 400) moves the cursor a row, a click left of it does not.
TEST_F(Summon, TheScrollBarsDownArrowBesideThePanelMovesTheCursor) {
  open_summon();
  key_nav_mode = 1;  // the pointer does not hover a row
  mouse_x = 480, mouse_y = 385;
  press(key_mouse1);
  EXPECT_EQ(summon_list.cursor_row, 0) << "left of the bar";
  mouse_x = 500;
  press(key_mouse1);
  EXPECT_EQ(summon_list.cursor_row, 1);
  key_nav_mode = 0;
}

}  // namespace

namespace {

// Every text of the list, each in its place and colour, for the panel at (x, y): the eggs held
// ("封印之蛋數量:%2d") from (x + 20, y - 30) in the row colour; the titles of the names and of the
// costs from (x + 20, y + 10) and (x + 180, y + 10) in the title colour; each row's monster and cost
// from (x + 20) and (x + 200), 30 a row from y + 40, in the row colour (also for a cost the eggs
// held just pay), or the short colour for a cost above them; a locked row as "??????" and "??".
TEST_F(Summon, EveryTextOfTheListStandsInItsPlaceAndColour) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t title = 0x7C00, short_of = 0x001F;
  eggs(3);
  open_summon();  // the wolf for 3, just paid for; the bear for 5; a locked row for 1
  constexpr int x = 100, y = 120;
  const std::vector<std::uint16_t> shown = drawn_list({{15, title}, {20, row_ink}, {21, short_of}}, x, y);
  std::vector<std::uint16_t> expected;
  {
    const fake_font::GameFonts fonts;
    expected = test_support::hand_written(
        {{&font_20, x + 20, y - 30, "\xAB\xCA\xA6L\xA4\xA7\xB3J\xBC\xC6\xB6q: 3", row_ink},
         {&font_12, x + 20, y + 10, "\xA9\xC7\xAA\xAB\xA6W\xBA\xD9", title},
         {&font_12, x + 180, y + 10, "\xAB\xCA\xA6L\xA4\xA7\xB3J\xBC\xC6\xB6q", title},
         {&font_20, x + 20, y + 40, "wolf", row_ink},
         {&font_20, x + 200, y + 40, " 3", row_ink},
         {&font_20, x + 20, y + 70, "bear", short_of},
         {&font_20, x + 200, y + 70, " 5", short_of},
         {&font_20, x + 20, y + 100, "??????", row_ink},
         {&font_20, x + 200, y + 100, "??", row_ink}},
        backdrop);
  }
  for (const std::uint16_t colour : {title, row_ink, short_of}) {
    SCOPED_TRACE(colour);
    const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 0, 640, 480);
    EXPECT_GT(m.written, 0);
    EXPECT_EQ(m.differ, 0);
  }
}

}  // namespace

namespace {

// The list's panel is its picture 0, unmirrored, with its corner at the panel's place (x, y).
TEST_F(Summon, ThePanelsPictureStandsAtThePanelsPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int panel_act = 9023;
  const test_support::PlacedPictures pictures(dir.path() / "panel", {{panel_act, 2}});
  ASSERT_TRUE(pictures.ok());
  open_summon();
  for (const auto& [x, y] : {std::pair{100, 120}, std::pair{210, 100}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    screen.clear(0);
    draw_summon(x, y);
    EXPECT_EQ(pictures.find(panel_act, 0), test_support::drawn_at(x, y));
    EXPECT_FALSE(pictures.find(panel_act, 1).found);
  }
}


// The summon's messages stand centred on (350, 200): too few eggs and no room for the monster
// say so for a second, and so does a summon made. The question before it stands from
// (200, 200), 340 x 64, and waits.
TEST_F(Summon, EachMessageStandsInItsPlaceForItsTime) {
  const struct {
    const char* what;
    int eggs;
    bool dwelling;
    bool asked;
    std::uint32_t ms;
  } cases[] = {{"too few eggs", 2, true, false, 1000}, {"no room", 3, false, true, 1000}, {"summoned", 3, true, true, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    free_party_items();
    eggs(c.eggs);
    house_list.front()->active = c.dwelling;
    open_summon();
    key_nav_mode = 1;
    press(key_enter);
    if (c.asked) {
      ASSERT_EQ(summon_state, summon_asking);
      ASSERT_EQ(talkmsg_count(), 1);
      const TalkMsg& question = *talkmsg_head();
      EXPECT_EQ(std::vector<int>({question.target_x, question.target_y, question.width, question.height}),
                std::vector<int>({200, 200, 340, 64}));
      EXPECT_EQ(question.duration, 0u);
      answer(0);
    }
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(menu_driver::newest_notice(), (menu_driver::Notice{350, 200, c.ms}));
    close_summon();
  }
  key_nav_mode = 0;
}

}  // namespace

namespace {

// A table longer than the panel shows eight rows, 30 pixels apart from 40 below its top, and
// nothing of the ninth below them until the list scrolls: then the eighth row shows the ninth.
TEST_F(Summon, ThePanelShowsEightRowsAndTheNinthOnlyScrolledIn) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  eggs(3);
  table(std::vector<SummonRow>(9, SummonRow{wolf_flag, wolf, 3}));
  open_summon();
  constexpr int x = 100, y = 100;
  const auto row_inked = [&](int i) {
    return screen.count_other_than(backdrop, x + 15, y + 35 + 30 * i, x + 185, y + 62 + 30 * i) > 0;
  };
  drawn_list({{20, row_ink}}, x, y);
  EXPECT_TRUE(row_inked(7)) << "the eighth row";
  EXPECT_FALSE(row_inked(8)) << "no ninth row below the panel";
  summon_list.top_item = 1;
  drawn_list({{20, row_ink}}, x, y);
  EXPECT_TRUE(row_inked(7)) << "the ninth entry in the eighth row";
  EXPECT_FALSE(row_inked(8));
  close_summon();
}

}  // namespace

namespace {

// A confirm clears whatever message still stands before it answers: a second refusal for too few
// eggs stands alone, a question asked while the summon's notice shows replaces it, and a locked
// row, which says nothing, takes the notice away.
TEST_F(Summon, AConfirmClearsTheMessageStillShown) {
  const char* const few_eggs = "\xAB\xCA\xA6L\xA4\xA7\xB3J\xBC\xC6\xB6q\xA4\xA3\xB0\xF7!!%Q";  // 封印之蛋數量不夠!!%Q
  const char* const question = "\xBDT\xA9w\xADn\xA5l\xB3\xEA\xB6\xDC? %B\xBDT\xA9w./%B\xA9\xF1\xB1\xF3.%Q";
  const struct {
    const char* what;
    int eggs;
    bool summon_first;  // the wolf summoned first (its notice shows), else refused for too few eggs
    int row;            // then confirmed on this row
    int messages;
    const char* text;
  } cases[] = {{"too few eggs twice", 2, false, 0, 1, few_eggs},
               {"a question over the notice", 8, true, 1, 1, question},
               {"a locked row after the notice", 8, true, 0, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    free_party_items();
    eggs(c.eggs);
    set_flag(wolf_flag);
    open_summon();
    press(key_enter);
    if (c.summon_first) answer(0);
    ASSERT_EQ(talkmsg_count(), 1) << "the first message still shows";
    summon_list.cursor_row = c.row;
    press(key_enter);
    EXPECT_EQ(talkmsg_count(), c.messages);
    EXPECT_EQ(box_text(), c.text);
    close_summon();
  }
}

}  // namespace

namespace {

// The summon's question may be cancelled: a cancel key closes it as a refusal, nothing is taken
// and the list stays open to choose again.
TEST_F(Summon, ACancelKeyRefusesTheQuestion) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const fake_font::GameFonts fonts;
  set_tbutton_cancel(0);  // whatever an earlier question allowed: this one must allow it itself
  eggs(5);
  open_summon();
  press(key_enter);
  ASSERT_EQ(summon_state, summon_asking);
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 100 && tbutton_count == 0; ++frame) {
    game_clock += 100;
    input_talkmsg();
    show_talkmsg();
  }
  game_clock = clock;
  ASSERT_GT(tbutton_count, 0) << "the question shows its buttons";
  grp_input.update_key(now_ += 200, key_escape, 0);
  grp_input.update_key(now_ += 200, key_escape, 1);
  input_talkmsg();
  input_summon();
  grp_input.update_key(now_ + 1, key_escape, 0);
  EXPECT_EQ(tbutton_count, 0) << "the question closed";
  EXPECT_EQ(summon_state, summon_choosing);
  EXPECT_TRUE(summon_is_open());
  expect_nothing_taken(5);
  key_nav_mode = 0;
  set_tbutton_cancel(0);
}

}  // namespace

namespace {

// While the summon list is open the pointer is the choice pointer, shown even if the field had
// hidden it as idle; hidden as idle again, it shows once it moves.
TEST_F(Summon, TheListShowsTheChoicePointerAndWakesAnIdleOne) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path(), {{cursor_act_number, cursor_qq_choice + 1}});
  ASSERT_TRUE(pictures.ok());
  const auto pointer_at = [&](int x, int y) {
    mouse_x = x, mouse_y = y;
    input_summon();
    screen.clear(0);
    draw_mouse_cursor();
    return std::pair(pictures.find(cursor_act_number, cursor_qq_choice), pictures.find(cursor_act_number, cursor_qq_normal));
  };
  const test_support::PicturePlace none{};
  cursor_act = ActInstance{};
  cursor_act.act = cursor_act_number;
  cursor_act.qq = cursor_qq_normal;
  open_summon();
  EXPECT_EQ(pointer_at(100, 120), std::pair(test_support::drawn_at(100, 120), none)) << "opened";
  mouse_idle = 1;
  EXPECT_EQ(pointer_at(100, 120), std::pair(none, none)) << "idle and resting";
  EXPECT_EQ(pointer_at(104, 120), std::pair(test_support::drawn_at(104, 120), none)) << "moved";
  close_summon();
  mouse_idle = 1;  // the field hid the resting pointer
  open_summon();
  EXPECT_EQ(pointer_at(104, 120), std::pair(test_support::drawn_at(104, 120), none)) << "opened again, resting";
  mouse_idle = 0;
  mouse_x = mouse_y = 0;
  cursor_act = ActInstance{};
}

}  // namespace

namespace {

// Every key of the list: Enter and Space ask for the cursor row's monster, either Ctrl, Escape and
// the right button close the list; the joystick's directions and buttons do nothing here.
TEST_F(Summon, EachKeyAsksClosesOrDoesNothing) {
  enum Effect { asks, closes, nothing };
  const struct {
    KeyCode key;
    Effect effect;
  } cases[] = {{key_enter, asks},         {key_space, asks},          {key_lctrl, closes},
               {key_rctrl, closes},       {key_escape, closes},       {key_mouse2, closes},
               {key_joy_left, nothing},   {key_joy_right, nothing},   {key_joy_up, nothing},
               {key_joy_down, nothing},   {key_joy_button1, nothing}, {KeyCode(key_joy_button1 + 1), nothing}};
  eggs(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    open_summon();
    summon_list.cursor_row = 1;
    press(c.key);
    EXPECT_EQ(summon_is_open(), c.effect != closes);
    EXPECT_EQ(summon_state, c.effect == asks ? summon_asking : summon_choosing);
    EXPECT_EQ(summon_list.cursor_row, 1);
    close_summon();
    summon_state = summon_choosing;
  }
}

}  // namespace
