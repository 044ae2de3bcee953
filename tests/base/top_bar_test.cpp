// A click on the top bar's page buttons from every page that offers them: the page that is left
// resets its own state (each page resets different things, and keeps others for the next visit),
// and the clicked page opens with the switch sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_overview.h"
#include "base/base_top_menu.h"
#include "base/kit/yes_no_box.h"
#include "base/pages/build_screen.h"
#include "base/pages/formation_screen.h"
#include "base/rules/house_kinds.h"
#include "base/rules/house_table.h"
#include "base/pages/houses_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/production_screen_seams.h"
#include "base/pages/residents_screen.h"
#include "base/pages/training_screen.h"
#include "base/pages/training_screen.h"
#include "base/pages/workers_screen.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "script/talk_queue.h"
#include "core/grp_input.h"
#include "ui/cursor.h"
#include "core/key_mapping.h"
#include "tests/base/base_test.h"
#include "tests/ui/menu_driver.h"

namespace {
using namespace base_test;

class TopBar : public BaseTest {
 protected:
  TopBar() {
    workshop_ = built_house(house_weapons_1, 0, 0);
    selected_house_id = picked_house_id = workshop_->id;
  }
  ~TopBar() override {
    base_sub_mode = top_menu_page = top_menu_cursor = 0;
    houses_state = house_command = 0;
    build_state = build_list;
    build_list_count = 0;
    std::fill(std::begin(kind_unlocked), std::end(kind_unlocked), 0);
    worker_substate = workers_choose;
    residents_state = residents_list;
    residents_row = residents_top = 0;
    formation_state = formation_choose;
    formation_row = 0;
    reset_training_screen();
    training_page = training_masters;
    reset_production_screens();
    selected_house_id = picked_house_id = 0;
    mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
    mouse_keyboard_lock = 0;
    base_tooltip[0] = 0;
    panels_settled = 1;
  }
  // One frame of the base camp's input with the left button pressed on the top bar's button.
  void click_button(int button) {
    mouse_x = drag_anchor[0] = top_bar_edges[button] + 10;
    mouse_y = drag_anchor[1] = 10;
    grp_input.update_key(now_ += 200, key_mouse1, 0);
    grp_input.update_key(now_ += 200, key_mouse1, 1);
    input_base_camp();
    grp_input.update_key(now_ += 1, key_mouse1, 0);
    grp_input.update_key(now_ += 400, key_mouse1, 0);
  }
  HouseRecord* workshop_ = nullptr;
  std::uint32_t now_ = 1000;
};

TEST_F(TopBar, EachPageResetsItsOwnStateWhenAButtonOpensAnotherPage) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_switch});
  ASSERT_TRUE(sounds.open());
  ProductionScreen& weapons = production_screen(base_weapons);
  struct Case {
    const char* page;
    int button;                       // the page the click opens
    std::function<void()> dirty;      // opens the page with its state away from the resets
    std::function<void()> expect;     // the page's own resets (and what it keeps)
  };
  const Case cases[] = {
      {"build list", page_residents,
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_build;
         build_state = build_list, list_row = 3;
         for (int k : {1, 2, 4}) kind_unlocked[k - 1] = 1;  // a list of three kinds
       },
       [] {
         EXPECT_EQ(build_state, build_list);
         EXPECT_EQ(list_row, 1);
       }},
      {"houses list", page_build,
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_houses;
         houses_state = houses_list, list_row = 3;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(list_row, 1);
       }},
      {"houses commands", page_residents,
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_houses;
         houses_state = houses_commands, list_row = 3;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(list_row, 1);
       }},
      {"workers", page_build,
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_houses;
         houses_state = houses_workers, worker_substate = workers_choose;
         residents_row = 0, residents_state = residents_expel;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(residents_row, 1);
         EXPECT_EQ(residents_state, residents_list);
       }},
      {"residents", page_houses,
       [] {
         base_sub_mode = base_top_menu, top_menu_page = page_residents;
         residents_state = residents_list, residents_row = 4, residents_top = 2, list_row = 3;
       },
       [] {
         EXPECT_EQ(residents_state, residents_list);
         EXPECT_EQ(residents_top, 2);
         EXPECT_EQ(list_row, 3) << "the residents page leaves the lists' row alone";
       }},
      {"weapons workshop", page_build,
       [&weapons] {
         base_sub_mode = base_weapons, top_menu_page = page_houses;
         weapons.state = production_list, weapons.cursor = 3;
         weapons.rows.assign(3, ProductionRow{1, 0, true});
         houses_state = houses_commands;
       },
       [&weapons] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(weapons.cursor, 1);
       }},
      {"formation", page_build,
       [] {
         base_sub_mode = base_formation_screen, top_menu_page = page_houses;
         formation_state = formation_choose, formation_row = 3;
         houses_state = houses_commands;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(formation_row, 1);
       }},
      {"training masters", page_residents,
       [] {
         base_sub_mode = base_training_screen, top_menu_page = page_houses;
         training_page = training_masters, training_cursor = 3;
         houses_state = houses_commands;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(training_page, training_masters);
         EXPECT_EQ(training_cursor, 1);
       }},
      {"magic page, learned list", page_build,
       [] {
         base_sub_mode = base_training_screen, top_menu_page = page_houses;
         training_page = training_magic, magic_focus = magic_learned, training_cursor = 3;
         magic_cursor[0] = 4, magic_cursor[1] = 2;
         houses_state = houses_commands;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(training_page, training_masters);
         EXPECT_EQ(training_cursor, 1);
         EXPECT_EQ(magic_focus, magic_learned);
         EXPECT_EQ(magic_cursor[0], 4);
         EXPECT_EQ(magic_cursor[1], 2);
       }},
      {"magic page, equipped list", page_build,
       [] {
         base_sub_mode = base_training_screen, top_menu_page = page_houses;
         training_page = training_magic, magic_focus = magic_equipped, training_cursor = 3;
         houses_state = houses_commands;
       },
       [] {
         EXPECT_EQ(houses_state, houses_list);
         EXPECT_EQ(training_page, training_masters);
         EXPECT_EQ(training_cursor, 1);
         EXPECT_EQ(magic_focus, magic_learned);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    c.dirty();
    top_menu_cursor = top_menu_page;
    house_command = 2;
    sounds.reset();
    click_button(c.button);
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, c.button);
    EXPECT_EQ(top_menu_cursor, c.button);
    EXPECT_EQ(house_command, 0);
    EXPECT_EQ(sounds.played(sfx_base_switch), 1);
    c.expect();
  }
}

// The residents page answers its own button as well: the page opens afresh, on its first row,
// with the switch sound (the other pages let their own button pass).
// The panels slide only where the view changes: from the bare top bar a page's button slides
// them in and the leave button does not; from an open page another page's button switches in
// place and the leave button slides them out.
TEST_F(TopBar, ThePanelsSlideOnlyWhereTheViewChanges) {
  const struct { int from, page, settled; } cases[] = {
      {page_none, page_houses, 0}, {page_none, page_leave, 1}, {page_residents, page_houses, 1}, {page_residents, page_leave, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.page);
    base_sub_mode = base_top_menu, top_menu_page = c.from, top_menu_cursor = c.from;
    panels_settled = 1;
    click_button(c.page);
    EXPECT_EQ(top_menu_page, c.page);
    EXPECT_EQ(panels_settled, c.settled);
  }
}

// With no page open, Enter opens the page of the top bar's lit button.
TEST_F(TopBar, EnterOpensThePageOfTheLitButton) {
  for (int page : {page_build, page_residents, page_houses}) {
    SCOPED_TRACE(page);
    base_sub_mode = base_top_menu, top_menu_page = page_none, top_menu_cursor = page;
    press_together(input_top_menu, {key_enter});
    EXPECT_EQ(top_menu_page, page);
  }
}

// With no page open, Left and Right move the lit button along the bar, held at its ends, each
// press with the switch sound; Escape goes back to the overview with the back sound.
TEST_F(TopBar, TheArrowsMoveTheLitButtonAlongTheBar) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_switch, sfx_base_back});
  ASSERT_TRUE(sounds.open());
  const struct {
    KeyCode key;
    int from, to, sub_mode;
  } cases[] = {{key_left, 3, 2, base_top_menu},  {key_left, 1, 1, base_top_menu},
               {key_right, 2, 3, base_top_menu}, {key_right, 4, 4, base_top_menu},
               {key_escape, 2, 0, base_overview}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from " << c.from);
    base_sub_mode = base_top_menu, top_menu_page = page_none, top_menu_cursor = c.from;
    sounds.reset();
    press_together(input_base_camp, {c.key});
    EXPECT_EQ(top_menu_cursor, c.to);
    EXPECT_EQ(top_menu_page, page_none);
    EXPECT_EQ(base_sub_mode, c.sub_mode);
    EXPECT_EQ(sounds.played(sfx_base_switch), c.sub_mode == base_top_menu ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_back), c.sub_mode == base_top_menu ? 0 : 1);
  }
}

TEST_F(TopBar, TheResidentsPagesOwnButtonOpensItAfresh) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_switch});
  ASSERT_TRUE(sounds.open());
  base_sub_mode = base_top_menu, top_menu_page = top_menu_cursor = page_residents;
  residents_state = residents_list, residents_row = 4, residents_top = 2;
  click_button(page_residents);
  EXPECT_EQ(top_menu_page, page_residents);
  EXPECT_EQ(residents_row, 1);
  EXPECT_EQ(residents_top, 0);
  EXPECT_EQ(residents_state, residents_list);
  EXPECT_EQ(sounds.played(sfx_base_switch), 1);
}

// Each page's tutorial flag (71 build, 72 residents, 73 houses, 74 weapons, 75 workers) starts
// the narrator's talk of its number once the panels have settled, clears the flag, shows the
// busy cursor and plays sound 33, and nothing else happens in that frame (Enter held with it
// acts on nothing); before the panels settle the flag waits.
TEST_F(TopBar, EachPagesTutorialStartsOnceThePanelsHaveSettled) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_switch});
  ASSERT_TRUE(sounds.open());
  const struct {
    const char* page;
    int flag;
    std::function<void()> open;
    std::function<bool()> untouched;  // the page's state as the frame found it
  } cases[] = {
      {"build", flag_tutorial_build, [] { base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, build_list_count = 3; },
       [] { return build_state == build_list; }},
      {"residents", flag_tutorial_residents, [] { base_sub_mode = base_top_menu, top_menu_page = page_residents, residents_state = residents_list; },
       [] { return residents_state == residents_list; }},
      {"houses", flag_tutorial_houses, [] { base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_list; },
       [] { return houses_state == houses_list; }},
      {"weapons", flag_tutorial_weapons, [] { base_sub_mode = base_weapons, top_menu_page = page_houses; production_screen(base_weapons).state = production_list; },
       [] { return production_screen(base_weapons).state == production_list; }},
      {"workers", flag_tutorial_workers, [] { base_sub_mode = base_top_menu, top_menu_page = page_houses, houses_state = houses_workers, worker_substate = workers_choose, residents_row = 0; },
       [] { return worker_substate == workers_choose && houses_state == houses_workers; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    for (const int settled : {0, 1}) {
      clear_talks_proc();
      set_flag(c.flag);
      c.open();
      panels_settled = settled;
      cursor_act.qq = 0;
      sounds.reset();
      if (settled) {
        press_together(input_base_camp, {key_enter});
        EXPECT_TRUE(c.untouched());
      } else {
        press_together(input_base_camp, {});
      }
      EXPECT_EQ(talk_queue_used, settled);
      if (settled) { EXPECT_EQ(TalkEventQueue[0].TALK, c.flag); }
      EXPECT_EQ(test_flag(c.flag) != 0, !settled);
      EXPECT_EQ(cursor_act.qq, settled ? base_cursor_busy : 0);
      EXPECT_EQ(sounds.played(sfx_base_switch), settled);
    }
    clear_flag(c.flag);
  }
  clear_talks_proc();
}

// The question boxes' arrows: the leave box and the small box wrap, the build confirm steps
// within the two buttons (sounding only when it moved), the demolish box jumps to the key's side
// (sounding each time); every arrow sets the keyboard lock.
TEST_F(TopBar, TheBoxesArrowsWrapStepOrJump) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  const struct {
    const char* name;
    YesNoArrows rule;
    KeyCode key;
    int from, to, sounded;
  } cases[] = {{"wrap right", YesNoArrows::wrap, key_right, 1, 0, 1}, {"wrap left", YesNoArrows::wrap, key_left, 0, 1, 1},
               {"step right", YesNoArrows::step, key_right, 0, 1, 1}, {"step right at the end", YesNoArrows::step, key_right, 1, 1, 0},
               {"step left at the end", YesNoArrows::step, key_left, 0, 0, 0}, {"jump left", YesNoArrows::jump, key_left, 0, 0, 1},
               {"jump right", YesNoArrows::jump, key_right, 0, 1, 1}, {"wrap, no key", YesNoArrows::wrap, key_none, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int choice = c.from;
    mouse_keyboard_lock = 0;
    sounds.reset();
    grp_input.update_key(now_ += 200, c.key, 0);
    grp_input.update_key(now_ += 200, c.key, 1);
    move_yes_no_choice(&choice, c.rule);
    grp_input.update_key(now_ += 1, c.key, 0);
    grp_input.update_key(now_ += 400, c.key, 0);
    EXPECT_EQ(choice, c.to);
    EXPECT_EQ(sounds.played(sfx_base_cursor), c.sounded);
    EXPECT_EQ(mouse_keyboard_lock, c.key == key_none ? 0 : 1);
  }
}

// The top bar's four buttons answer the pointer inside (edge, edge + 30) and 0 < y < 30.
TEST_F(TopBar, TheButtonsAnswerThePointerWithinTheirEdges) {
  const struct { int x, y, button; } cases[] = {
      {61, 15, 1}, {89, 29, 1}, {60, 15, 0}, {90, 15, 0}, {111, 1, 2}, {139, 15, 2}, {161, 15, 3},
      {189, 15, 3}, {611, 15, 4}, {639, 15, 4}, {610, 15, 0}, {75, 0, 0}, {75, 30, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(top_bar_button_at(c.x, c.y), c.button) << c.x << ", " << c.y;
}

// The small question box (the treasures' order, the hall's questions) answers a click in
// [x + 54, x + 94) for yes and [x + 144, x + 184) for no, by [y + 57, y + 94), each only while it is
// the highlighted button.
TEST_F(TopBar, TheSmallBoxsButtonsAnswerAClickWithinTheirEdges) {
  static int choice = 0;
  static YesNoAnswer answer = answer_none;
  const struct {
    const char* where;
    int x, y, highlighted;
    YesNoAnswer expected;
  } cases[] = {
      {"yes, first pixel", 54, 57, 0, answer_yes},     {"yes, last pixel", 93, 93, 0, answer_yes},
      {"left of yes", 53, 70, 0, answer_none},         {"right of yes", 94, 70, 0, answer_none},
      {"above yes", 70, 56, 0, answer_none},           {"below yes", 70, 94, 0, answer_none},
      {"yes, no highlighted", 70, 70, 1, answer_none}, {"no, first pixel", 144, 57, 1, answer_no},
      {"no, last pixel", 183, 93, 1, answer_no},       {"left of no", 143, 70, 1, answer_none},
      {"right of no", 184, 70, 1, answer_none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    choice = c.highlighted;
    answer = answer_none;
    mouse_x = drag_anchor[0] = 215 + c.x, mouse_y = drag_anchor[1] = 280 + c.y;
    mouse_keyboard_lock = 1;
    press_together(+[] { answer = input_yes_no_box(215, 280, &choice); }, {key_mouse1});
    EXPECT_EQ(answer, c.expected);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 0;
}

// Opening the build page from the bar offers the kinds the story's flags unlock as they stand
// then: one whose flag was set since the last visit is offered, one whose flag was cleared is no
// longer; the kinds a settlement always has stay.
TEST_F(TopBar, TheBuildPageOffersTheKindsTheFlagsUnlockWhenItOpens) {
  int kept[17];
  std::copy(std::begin(kind_unlocked), std::end(kind_unlocked), kept);
  const struct {
    bool flag;
    int offered;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    std::fill(std::begin(kind_unlocked), std::end(kind_unlocked), 0);
    kind_unlocked[house_brick - 1] = 1 - c.offered;
    kind_unlocked[house_thatch - 1] = 1;
    if (c.flag) set_flag(flag_kind_unlock_first);
    else clear_flag(flag_kind_unlock_first);
    base_sub_mode = base_top_menu, top_menu_page = page_none, top_menu_cursor = page_build;
    press_together(input_top_menu, {key_enter});
    ASSERT_EQ(top_menu_page, page_build);
    EXPECT_EQ(kind_unlocked[house_brick - 1], c.offered) << "the kind of the first flag";
    EXPECT_EQ(kind_unlocked[house_thatch - 1], 1);
  }
  clear_flag(flag_kind_unlock_first);
  std::copy(std::begin(kept), std::end(kept), kind_unlocked);
}

// Enter in the overview opens the top bar on its first button with no page open, whatever the
// bar showed when it was last closed.
TEST_F(TopBar, EnterInTheOverviewOpensTheBarOnItsFirstButton) {
  clear_flag(flag_tutorial_overview);  // the overview's tutorial already seen
  base_sub_mode = base_overview, top_menu_page = page_houses, top_menu_cursor = 3;
  mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = 240;
  press_together(input_base_camp, {key_enter});
  EXPECT_EQ(base_sub_mode, base_top_menu);
  EXPECT_EQ(top_menu_cursor, 1);
  EXPECT_EQ(top_menu_page, page_none);
}

// The houses page opened from the overview, by its button or on a workshop picked there, keeps
// the overview's view; the leave button pressed on that page puts the camera back on it, whatever
// view the page showed.
TEST_F(TopBar, TheLeaveButtonOnAPageBringsBackTheViewThePageWasOpenedFrom) {
  const Camera camera = base_camera;
  const BaseView overview{1000, 100, 2000, 20, 50, 0, 8000, 8000}, page{3000, 100, 900, 16, 0, 0, 6000, 6000};
  const struct {
    const char* what;
    std::function<void()> open;
  } routes[] = {{"the houses button", [&] { click_button(page_houses); }},
                {"a workshop picked", [&] { choose_picked_record(workshop_, false); }}};
  for (const auto& r : routes) {
    SCOPED_TRACE(r.what);
    page_entry_view = page;  // a view kept from before
    set_base_camera(overview);
    base_sub_mode = base_overview, top_menu_page = top_menu_cursor = page_none;
    r.open();
    ASSERT_EQ(top_menu_page, page_houses);
    set_base_camera(page);  // the page's own view
    houses_state = houses_list;
    click_button(page_leave);
    ASSERT_EQ(top_menu_page, page_leave);
    EXPECT_EQ((std::vector<float>{base_view.x, base_view.z, base_view.pitch, base_view.yaw, base_view.distance}),
              (std::vector<float>{1000, 2000, 20, 50, 8000}));
  }
  base_camera = camera;
  base_view = page_entry_view = BaseView{};
}

// The houses button lists every house standing when it is pressed, those built since the list was
// last made too.
TEST_F(TopBar, TheHousesButtonListsTheHousesBuiltSinceTheLastVisit) {
  build_house_table();
  ASSERT_EQ(house_table_rows, 1);
  const HouseRecord* later = built_house(house_weapons_1, 4, 4);
  base_sub_mode = base_overview, top_menu_page = top_menu_cursor = page_none;
  click_button(page_houses);
  ASSERT_EQ(top_menu_page, page_houses);
  ASSERT_EQ(house_table_rows, 2);
  EXPECT_TRUE(house_table[0].id == later->id || house_table[1].id == later->id);
}

// The overview starts its tutorial talk (the narrator's talk 70) the first frame it runs while
// the tutorial's flag waits, and clears the flag: the next frame starts nothing.
TEST_F(TopBar, TheOverviewStartsItsTutorialOnce) {
  clear_talks_proc();
  set_flag(flag_tutorial_overview);
  base_sub_mode = base_overview;
  mouse_x = drag_anchor[0] = 320, mouse_y = drag_anchor[1] = 240;
  press_together(input_base_camp, {});
  ASSERT_EQ(talk_queue_used, 1);
  EXPECT_EQ(TalkEventQueue[0].TALK, flag_tutorial_overview);
  EXPECT_FALSE(test_flag(flag_tutorial_overview));
  press_together(input_base_camp, {});
  EXPECT_EQ(talk_queue_used, 1) << "no second start";
  clear_talks_proc();
}

}  // namespace
