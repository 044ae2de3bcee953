#pragma once
// Shared set-up of the base camp's tests: a game directory with an object database holding the
// house kinds and a few monsters, an empty settlement, no exiles and no resources, and the
// narrator role whose boxes carry the base's messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/base_numbers.h"
#include "base/base_scene.h"
#include "base/base_top_menu.h"
#include "base/camp_state.h"
#include "base/rules/build_grid.h"
#include "base/rules/escort.h"
#include "base/rules/exiles.h"
#include "base/rules/house_table.h"
#include "base/rules/houses.h"
#include "base/rules/resources.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "data/map_role.h"
#include "data/object_db.h"
#include "data/party.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/base_kit.h"
#include "tests/ui/menu_driver.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace base_test {

// Monsters of the database: plain ones and a story character.
enum : std::uint16_t { wolf = 134, bear = 135, fox = 136, story_monster = 137 };
// What every house kind costs in the database: metal, wood, coal, money.
constexpr std::uint16_t house_metal = 10, house_wood = 20, house_coal = 30, house_money = 25;

// A point at a scroll bar's arrows (the bar 20 pixels wide, each arrow 20 high): the arrows'
// first and last pixels move the row by step, the points just past them leave it.
struct ArrowPoint {
  const char* where;
  int x, y, step;
};
inline std::vector<ArrowPoint> arrow_points(int bar_x, int up_y, int down_y) {
  return {{"down, first pixel", bar_x, down_y, 1},      {"down, last pixel", bar_x + 19, down_y + 19, 1},
          {"left of the bar", bar_x - 1, down_y + 6, 0}, {"below down", bar_x + 7, down_y + 20, 0},
          {"up, first pixel", bar_x, up_y, -1},          {"up, last pixel", bar_x + 19, up_y + 19, -1},
          {"right of the bar", bar_x + 20, up_y + 7, 0}};
}

// Points at a question box's two buttons that the resting pointer lights, bounds exclusive: OK
// over x (x0, x1), Cancel 90 further right, both over y (y0, y1); from the other button lit, the
// inner pixels light the button, the edges leave the light where it was.
struct HoverPoint {
  const char* where;
  int x, y, before, after;
};
inline std::vector<HoverPoint> yes_no_hover_points(int x0, int x1, int y0, int y1) {
  return {{"OK's first corner", x0 + 1, y0 + 1, 1, 0},       {"OK's far corner", x1 - 1, y1 - 1, 1, 0},
          {"OK's left edge", x0, y0 + 10, 1, 1},             {"OK's right edge", x1, y0 + 10, 1, 1},
          {"Cancel's first corner", x0 + 91, y0 + 1, 0, 1},  {"Cancel's far corner", x1 + 89, y1 - 1, 0, 1},
          {"Cancel's left edge", x0 + 90, y0 + 10, 0, 0},    {"Cancel's right edge", x1 + 90, y0 + 10, 0, 0},
          {"above Cancel", x0 + 100, y0, 0, 0},              {"below Cancel", x0 + 100, y1, 0, 0}};
}

// Points at the second row of a list of 25-row rows at L + (20-180, 75 + 25i to 100 + 25i), L at
// (27, 42), bounds exclusive, and the row the resting pointer lights there from the first: the
// row's inner corners light it, its edges leave the first lit.
struct RowPoint {
  const char* where;
  int x, y, cursor;
};
inline std::vector<RowPoint> second_row_points() {
  return {{"row 2, first corner", 27 + 21, 42 + 101, 2}, {"row 2, far corner", 27 + 179, 42 + 124, 2},
          {"row 2, left edge", 27 + 20, 42 + 110, 1},    {"row 2, right edge", 27 + 180, 42 + 110, 1},
          {"row 2, top edge", 27 + 100, 42 + 100, 1}};
}

// The nine-row list of the build and houses pages with twelve rows: its scroll bar (column
// L + [188, 208)) and the Page keys, each from a top row and a highlighted row to others (a
// click on the thumb itself to none).
struct NineRowScroll {
  const char* name;
  KeyCode key;
  int y;  // the click's y on the bar (the mouse button's cases)
  int top, row, to_top, to_row;
  int sounds = 1;  // cursor sounds the key plays
};
inline std::vector<NineRowScroll> nine_row_scrolls() {
  return {
      {"down arrow at the page's end", key_mouse1, 42 + 360, 0, 9, 1, 9},
      {"down arrow at the list's end", key_mouse1, 42 + 360, 3, 9, 3, 9},
      {"up arrow at the page's top", key_mouse1, 42 + 60, 1, 1, 0, 1},
      {"up arrow within the page", key_mouse1, 42 + 60, 0, 5, 0, 4},
      {"track below the thumb", key_mouse1, 42 + 320, 0, 2, 3, 2},
      {"track above the thumb", key_mouse1, 42 + 100, 3, 2, 0, 2},
      {"on the thumb below the top", key_mouse1, 42 + 250, 3, 2, 3, 2, 0},
      {"Page Down with more than a page below", key_page_down, 0, 0, 2, 3, 2},
      {"Page Down on the last page", key_page_down, 0, 3, 2, 3, 9},
      {"Page Up below the top", key_page_up, 0, 3, 5, 0, 5},
      {"Page Up at the top", key_page_up, 0, 0, 5, 0, 1},
  };
}

class BaseTest : public data_test::DataTest {
 protected:
  BaseTest() {
    setenv("QORV_BACKEND", "headless", 1);  // the sounds and frames the tests read need no device
    std::vector<fixtures::ObjectRecord> objects;
    while (objects.size() < story_monster) objects.push_back(fixtures::ObjectRecord::empty_record());
    objects[wolf - 1] = fixtures::ObjectRecord().name("wolf").kind(111).level(3);
    objects[bear - 1] = fixtures::ObjectRecord().name("bear").kind(111).level(5);
    objects[fox - 1] = fixtures::ObjectRecord().name("fox").kind(112).level(1);
    objects[story_monster - 1] = fixtures::ObjectRecord().name("hero").kind(111).story_flag(1);
    fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
    write("ObjData.GLL", fixtures::objdata_gll(objects));
    SFINIT0_open_item_data();
    open_item_data();
    reset_settlement();
    gmMapRoleCount = 1;
    gmMapRole[0] = MapRole{};
    gmMapRole[0].RoleID = party_role_first;
  }
  ~BaseTest() override {
    reset_settlement();
    del_all_talkmsg();
    gmMapRoleCount = 0;
    close_item_data();
  }
  static void reset_settlement() {
    free_all_houses();
    base_effect_list.clear();  // an upgrade's effect outlives the test that started it
    for (std::int32_t& cell : BuildGrid) cell = cell_free;
    clear_exiles();
    exile_refill_notice = 0;
    build_house_table();
    house_table_top = 0;
    list_row = 1;
    build_escort_data();
    party_money = party_metal = party_wood = party_coal = 0;
    panels_settled = 1, sub_screen_delay = 0;  // as at start: a test that slid the panels in leaves the page waiting
    residents_state = residents_list, residents_top = residents_row = 0;  // the residents lists as at start
    show_bar_message("");  // no bar text or tooltip an earlier test's page left
  }
  // The frames of a slide: the panels moved as the camp's draw moves them until they rest, then
  // the frames a top-menu page waits out before it is drawn.
  static void settle_panels() {
    for (int i = 0; i < 600 && !panels_settled; ++i) move_base_panels();
    while (sub_screen_delay > 0) --sub_screen_delay;
  }
  // One press of key into a page's input: the key seen up before and after, so that it is
  // neither held nor a quick re-press of an earlier one.
  static void press_into(void (*input)(), KeyCode key) {
    std::uint32_t now = 1000;
    grp_input.update_key(now += 200, key, 0);
    grp_input.update_key(now += 200, key, 1);
    input();
    grp_input.update_key(now + 1, key, 0);
    grp_input.update_key(now + 400, key, 0);
  }
  // One frame of a page's input with these keys (and buttons) pressed together.
  static void press_together(void (*input)(), std::initializer_list<KeyCode> keys) {
    static std::uint32_t clock = 1000;
    const std::uint32_t now = clock += 1000;
    for (KeyCode k : keys) grp_input.update_key(now, k, 0);
    for (KeyCode k : keys) grp_input.update_key(now + 200, k, 1);
    input();
    for (KeyCode k : keys) grp_input.update_key(now + 201, k, 0);
    for (KeyCode k : keys) grp_input.update_key(now + 600, k, 0);
  }
  // Replaces the object database with these records and the house kinds.
  void use_objects(std::vector<fixtures::ObjectRecord> objects) {
    fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
    write_objects(objects);
  }
  // Replaces the object database with exactly these records.
  void write_objects(const std::vector<fixtures::ObjectRecord>& objects) {
    close_item_data();
    write("ObjData.GLL", fixtures::objdata_gll(objects));
    SFINIT0_open_item_data();
    open_item_data();
  }
  static void rich() { party_money = party_metal = party_wood = party_coal = 1000; }
  // A placed, paid house of the kind anchored at (row, col).
  static HouseRecord* built_house(int kind, int row, int col) {
    HouseRecord* h = add_house(kind, 0, 0, 0, 0);
    h->grid_row = row;
    h->grid_col = col;
    h->placed = h->built = 1;
    mark_house_cells(h);
    return h;
  }
  // Fills the house's next slots with the monsters, without jobs.
  static void put(HouseRecord* h, std::initializer_list<std::uint16_t> monsters) {
    for (std::uint16_t m : monsters) h->residents[h->resident_count++].monster = m;
  }
  // The texts of the open message boxes, oldest first.
  // Down, Down and Up in a list of three rows from row 1, each through the page's input: the
  // highlight moves to 2, 3, 2, each step with one cursor sound.
  void expect_arrows_move_with_the_cursor_sound(void (*input)()) {
    menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
    ASSERT_TRUE(sounds.open());
    list_row = 1;
    mouse_keyboard_lock = 1;
    std::uint32_t now = 1000;
    const struct { KeyCode key; int row; } steps[] = {{key_down, 2}, {key_down, 3}, {key_up, 2}};
    for (const auto& step : steps) {
      sounds.reset();
      grp_input.update_key(now += 200, step.key, 0);
      grp_input.update_key(now += 200, step.key, 1);
      input();
      grp_input.update_key(now += 1, step.key, 0);
      grp_input.update_key(now += 400, step.key, 0);
      EXPECT_EQ(list_row, step.row);
      EXPECT_EQ(sounds.played(sfx_base_cursor), 1) << "to row " << step.row;
    }
    mouse_keyboard_lock = 0;
  }
  // Each of nine_row_scrolls through the page's input on a list of twelve rows whose top is
  // *top: the top and the highlighted row move as the case says, with one cursor sound, and the
  // page stays in its list state (stays_listing).
  void expect_nine_row_scrolls(void (*input)(), int* top, void (*open_list)(), bool (*stays_listing)()) {
    menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
    ASSERT_TRUE(sounds.open());
    for (const NineRowScroll& c : nine_row_scrolls()) {
      SCOPED_TRACE(c.name);
      open_list();
      *top = c.top, list_row = c.row;
      mouse_x = drag_anchor[0] = c.key == key_mouse1 ? 27 + 198 : 600;
      mouse_y = drag_anchor[1] = c.key == key_mouse1 ? c.y : 450;
      mouse_keyboard_lock = 1;
      sounds.reset();
      press_together(input, {c.key});
      EXPECT_EQ(*top, c.to_top);
      EXPECT_EQ(list_row, c.to_row);
      EXPECT_TRUE(stays_listing());
      EXPECT_EQ(sounds.played(sfx_base_cursor), c.sounds);
    }
    mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  }
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const TalkMsg* m = talkmsg_head(); m; m = m->next) out.push_back(m->text ? m->text : "");
    return out;
  }
};

}  // namespace base_test
