// The log page's lists: missions from the game flags, the charts from the fame records, the
// place list, and the model cache flushed by a change of monster kind only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/text_colours.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/maps_db.h"
#include "data/mission_name.h"
#include "data/object_db.h"
#include "gfx2d/game_fonts.h"
#include "g3d/model_cache.h"
#include "g3d/renderer.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/text_table_writer.h"
#include "tests/g3d/model_folder.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "ui/cursor.h"
#include "ui/menu/menu_numbers.h"
#include "ui/menu/menu_log.h"
#include "ui/menu/menu_pages.h"
#include "ui/menu/menu_system.h"
#include "ui/text_draw.h"
#include "ui/ui_numbers.h"

namespace {
using namespace fixtures;

enum : std::uint16_t { bandit = 1, wolf = 2, herb = 3, sword = 4, objects_made = 4 };
constexpr int place_count = 60;
constexpr std::uint16_t first_place = 200;
constexpr std::uint16_t monster_model = 3005;  // an item-group model the cache can hold

class Log : public ::testing::Test {
 protected:
  Log() {
    game_dir = folder.dir().str();
    fixtures::start_test_game();
    free_fame();  // the fame records outlive a game: the charts start from none
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects(objects_made);
    objects[bandit - 1].name("bandit").kind(110);
    objects[wolf - 1].name("wolf").kind(111).help("howls");
    objects[herb - 1].name("herb").kind(201);
    objects[sword - 1].name("sword").kind(202).help("sharp");
    folder.dir().write("ObjData.GLL", as_string(objdata_gll(objects)));
    SFINIT0_open_item_data();
    open_item_data();
    // Missions 0-3 and history entries 0 and 5 have texts; the last history text takes two lines.
    std::vector<std::string> texts(flag_history_first + 5, "x");
    texts[flag_mission_accepted_first - 1] = "first";
    texts[flag_mission_accepted_first + 1 - 1] = "second";
    texts[flag_history_first + 5 - 1] = "long%Nline";
    folder.dir().write("Mission.gll", as_string(mission_gll(texts)));
    close_mission_data();
    open_mission_data();
    MapsDat db;
    for (int n = 0; n < place_count; ++n) db.places.push_back(std::uint16_t(first_place + n));
    folder.dir().write("maps.dat", as_string(maps_dat(db)));
    open_maps_data();
  }
  ~Log() override {
    leave_log_page();
    free_fame();
    close_mission_data();
    close_maps_data();
  }

  // The charts' scroll bars, thumbs and rows need more records than the fixture's four: ObjData.GLL
  // made again of `items` items of the second item kind, then `monsters` monsters of the second
  // monster kind, each of them on the fame records.
  void second_kind_rows(int items, int monsters) {
    std::vector<ObjectRecord> objects;
    for (int i = 0; i < items; ++i) objects.push_back(ObjectRecord().name("piece").kind(log_item_kinds[1]));
    for (int i = 0; i < monsters; ++i) objects.push_back(ObjectRecord().name("beast").kind(log_monster_kinds[1]));
    folder.dir().write("ObjData.GLL", as_string(objdata_gll(objects)));
    SFINIT0_open_item_data();
    open_item_data();
    for (int id = 1; id <= items; ++id) fame_add(std::uint16_t(id), 1, 0, fame_type_object);
    for (int id = items + 1; id <= items + monsters; ++id) fame_add(std::uint16_t(id), 0, 0, fame_type_monster);
  }

  test_support::ModelFolder folder;
};

// A click on the log page with `tab` chosen, the keys' navigation off so that the pointer counts:
// how the tests open a chart on a kind or pick a tab.
void click_on(menu_driver::Frames& frames, int tab, int x, int y) {
  log_tab = tab;
  key_nav_mode = 0;
  mouse_x = x, mouse_y = y;
  frames.press([] { input_log_page(); }, key_mouse1);
}

// A scroll bar's white thumb as drawn: its left column (the first white one from the bar's left
// along a row 20 below the thumb's top), its width along that row, its length down the column 6
// in from that left edge, and whether the row above its top is white too.
struct DrawnThumb {
  int left = 0, width = 0, length = 0;
  bool white_above = false;
};
DrawnThumb drawn_thumb(int bar_x, int thumb_top) {
  constexpr std::uint16_t white = 0xFFFF;
  using test_support::ScreenDevice;
  DrawnThumb t;
  t.left = bar_x;
  while (t.left < bar_x + 40 && ScreenDevice::pixel(t.left, thumb_top + 20) != white) ++t.left;
  while (ScreenDevice::pixel(t.left + t.width, thumb_top + 20) == white) ++t.width;
  while (ScreenDevice::pixel(t.left + 6, thumb_top + t.length) == white) ++t.length;
  t.white_above = ScreenDevice::pixel(t.left + 6, thumb_top - 1) == white;
  return t;
}

// Every scroll bar of the page draws its thumb alike: 13 wide from 5 in from the bar's left, with
// nothing white above it; only the length differs with the list's share.
void expect_thumb(int bar_x, int thumb_top, int length) {
  const DrawnThumb thumb = drawn_thumb(bar_x, thumb_top);
  EXPECT_EQ(thumb.length, length);
  EXPECT_FALSE(thumb.white_above);
  EXPECT_EQ(thumb.left, bar_x + 5);
  EXPECT_EQ(thumb.width, 13);
}

// The frame shown against the same texts written by hand: the colour's ink in the box is there,
// and every pixel of it is where the hand put it.
void expect_written(const std::vector<std::uint16_t>& shown, const std::vector<test_support::WrittenText>& texts,
                    std::uint16_t colour, int x0, int y0, int x1, int y1) {
  const test_support::InkMatch match =
      test_support::match_ink(shown, test_support::hand_written(texts), colour, x0, y0, x1, y1);
  EXPECT_GT(match.written, 0);
  EXPECT_EQ(match.differ, 0);
}

TEST_F(Log, AcceptedAndFinishedFlagsSortTheMissionsIntoTheirLists) {
  const struct {
    int mission;
    bool accepted, finished;
  } flags[] = {{0, true, false}, {1, true, true}, {2, false, true}, {3, false, false}, {5, true, false}};
  for (const auto& f : flags) {
    if (f.accepted) set_flag(flag_mission_accepted_first + f.mission);
    if (f.finished) set_flag(flag_mission_finished_first + f.mission);
  }
  set_flag(flag_history_first);
  set_flag(flag_history_first + 5);
  build_mission_lists();
  using List = std::vector<std::uint16_t>;
  EXPECT_EQ(log_missions[missions_unfinished], List({7001, 7006})) << "every accepted mission not finished";
  EXPECT_EQ(log_missions[missions_finished], List({7002, 7003})) << "listed by the accepted flag's text";
  EXPECT_EQ(log_missions[missions_history], List({7513, 7518}));
  EXPECT_EQ(count_mission_lines(7518), 2);
  EXPECT_EQ(count_mission_lines(9000), 0) << "no record";
  EXPECT_EQ(log_history_lines, 3);
  // The history scrolls by its entries, which its top row counts.
  EXPECT_EQ(log_mission_lists[missions_history].item_count, 2);
  EXPECT_EQ(log_mission_lists[missions_unfinished].visible_rows, 2) << "one row per mission, up to twelve";
  choose_mission_list(missions_finished);
  EXPECT_EQ(log_current_missions.item_count, 2);
}

TEST_F(Log, TheChartsListEveryFameRecordByKind) {
  fame_add(bandit, 0, 0, fame_type_monster);
  fame_add(wolf, 0, 0, fame_type_monster);
  fame_add(bandit, 0, 0, fame_type_monster);
  fame_add(sword, 1, 0, fame_type_object);
  menu_page = menu_page_log;
  enter_log_page();
  EXPECT_EQ(count_item_type(&log_monsters, 0), 2) << "one entry per monster";
  EXPECT_EQ(count_item_type(&log_monsters, log_monster_kinds[0]), 1);
  EXPECT_EQ(count_item_type(&log_monsters, log_monster_kinds[1]), 1);
  EXPECT_EQ(count_item_type(&log_items, log_item_kinds[1]), 1);
  EXPECT_EQ(count_item_type(&log_items, log_item_kinds[0]), 0);
  leave_log_page();
  EXPECT_EQ(log_monsters.next, nullptr);
  EXPECT_EQ(log_items.next, nullptr);
  EXPECT_EQ(menu_page, menu_page_bar);
}

// With the tab strip focused the chart list is cleared, yet the chart shows its kind's first row
// as the cursor row (values, HELP text and model); only the highlight bar needs rows.
TEST_F(Log, TheChartsCursorRowShowsWhileTheTabStripHasTheFocus) {
  fame_add(wolf, 0, 0, fame_type_monster);
  fame_add(sword, 1, 0, fame_type_object);
  menu_page = menu_page_log;
  enter_log_page();
  ASSERT_EQ(log_focus, log_focus_tabs);
  ASSERT_EQ(log_chart_list.item_count, 0);
  const ItemNode* monster = chart_cursor_node(&log_monsters, log_monster_kinds[1]);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->object, wolf);
  const ItemNode* item = chart_cursor_node(&log_items, log_item_kinds[1]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->object, sword);
  EXPECT_EQ(chart_cursor_node(&log_monsters, log_monster_kinds[0]), nullptr) << "a kind without records";

  // Drawn: the cursor row's HELP text under the chart, and a monster's values beside it; a kind
  // without records shows neither.
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  fake_font::install_game_fonts();
  struct Case {
    const char* what;
    int tab, kind;
    bool row;
  } cases[] = {{"the wolf", log_tab_monsters, 1, true},
               {"no monster of kind 0", log_tab_monsters, 0, false},
               {"the sword", log_tab_items, 1, true},
               {"no item of kind 0", log_tab_items, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_tab = c.tab;
    log_monster_kind = log_item_kind = c.kind;
    screen.clear(backdrop);
    draw_log_page(0, 0);
    EXPECT_EQ(log_focus, log_focus_tabs);
    EXPECT_EQ(screen.count_other_than(backdrop, 109, 350, 549, 425) > 0, c.row) << "the HELP text";
    if (c.tab == log_tab_monsters) {
      EXPECT_EQ(screen.count_other_than(backdrop, 415, 219, 600, 333) > 0, c.row) << "the values";
    }
  }
  fake_font::release_game_fonts();
}

// The charts' panels: the monsters' at (96, 70) with its values panel at (395, 215), the items'
// at (100, 70); under either the information panel at (94, 345). None is mirrored.
TEST_F(Log, TheChartsPanelsStandInPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int chart_panel_act = 9045;  // 0 the panel, 2 the values
  const test_support::PlacedPictures pictures(folder.dir().path(), {{chart_panel_act, 3}, {info_panel_act, 1}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    int tab;
    test_support::PicturePlace chart, values;
  } cases[] = {{log_tab_monsters, test_support::drawn_at(96, 70), test_support::drawn_at(395, 215)},
               {log_tab_items, test_support::drawn_at(100, 70), {}}};
  menu_page = menu_page_log;
  enter_log_page();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    log_tab = c.tab;
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.find(chart_panel_act, 0), c.chart);
    EXPECT_EQ(pictures.find(chart_panel_act, 2), c.values);
    EXPECT_EQ(pictures.find(info_panel_act, 0), test_support::drawn_at(94, 345));
  }
}

// A kind opened or chosen in a chart that has more than eight rows shows the chart's scroll bar
// beside them: 265 right of the chart's corner.
TEST_F(Log, AChosenKindWithMoreRowsThanShowHasItsScrollBar) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int chart_panel_act = 9045;  // 1 the scroll bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{chart_panel_act, 3}});
  ASSERT_TRUE(pictures.ok());
  second_kind_rows(9, 9);
  menu_page = menu_page_log;
  enter_log_page();
  const struct {
    int tab;
    void (*choose)(int);
    int button_x;  // the second kind's button
    test_support::PicturePlace bar;
  } cases[] = {{log_tab_items, choose_item_kind, 100 + 40 + 5, test_support::drawn_at(100 + 265, 70)},
               {log_tab_monsters, choose_monster_kind, 90 + 26 + 5, test_support::drawn_at(96 + 265, 70)}};
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // Opened on that kind by a click on its button, then chosen again after another kind.
    log_focus = log_focus_tabs;
    click_on(frames, c.tab, c.button_x, 40);
    for (bool again : {false, true}) {
      SCOPED_TRACE(again ? "chosen again" : "opened");
      if (again) {
        c.choose(0);
        c.choose(1);
      }
      ASSERT_EQ(log_chart_list.item_count, 9);
      screen.clear(0);
      draw_log_page(0, 0);
      EXPECT_EQ(pictures.find(chart_panel_act, 1), c.bar);
    }
    // The chart names eight rows, 30 apart from 30 below its top; the ninth waits for a scroll.
    fake_font::install_game_fonts();
    const std::uint16_t kept = text_colours[20];
    text_colours[20] = 0x7C00;
    screen.clear(0);
    draw_log_page(0, 0);
    text_colours[20] = kept;
    fake_font::release_game_fonts();
    const int left = c.bar.x - 265;
    EXPECT_GT(screen.count_other_than(0, left + 20, 70 + 30 + 30 * 7, left + 200, 70 + 30 + 30 * 7 + 20), 0) << "row 8";
    EXPECT_EQ(screen.count_other_than(0, left + 20, 70 + 30 + 30 * 8, left + 200, 70 + 30 + 30 * 8 + 20), 0) << "row 9";
  }
}

// An open chart's rows under the pointer: 28 pixels apart from y 100, the first row's band reaching
// to y 130, between x 96 and 356. Each of the chart's eight rows answers the pointer whether or not
// a record is listed there; past the eighth nothing changes. The bar shows the row chosen.
TEST_F(Log, ThePointerPicksAChartRowTwentyEightPixelsApart) {
  second_kind_rows(0, 3);
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  click_on(frames, log_tab_monsters, 90 + 26 + 13, 40);  // the second kind's button
  ASSERT_EQ(log_focus, log_focus_monsters);
  ASSERT_EQ(log_chart_list.item_count, 3);
  const struct {
    int x, y, row;
  } cases[] = {{200, 129, 0}, {200, 130, 1}, {200, 157, 1}, {200, 158, 2}, {355, 185, 2},
               {200, 129, 0}, {356, 140, 0}, {200, 186, 3}, {200, 325, 7}, {200, 326, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_log_page(); });
    EXPECT_EQ(log_chart_list.cursor_row, c.row);
  }
  // Drawn, the highlight bar lies on the cursor row, 30 pixels a row from 20 below the chart's top.
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int select_bar_act = 9043;  // 1 the bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{select_bar_act, 2}});
  ASSERT_TRUE(pictures.ok());
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    log_chart_list.cursor_row = row;
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.corner(select_bar_act, 1), test_support::drawn_at(96, 70 + 20 + 30 * row));
  }
  leave_log_page();
}

// Down moves the chart's row while the pointer rests over another: the row under the pointer is
// taken only while no key has moved the list.
TEST_F(Log, DownMovesTheChartsRowUnderARestingPointer) {
  second_kind_rows(0, 3);
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  click_on(frames, log_tab_monsters, 90 + 26 + 13, 40);  // the second kind's button
  ASSERT_EQ(log_focus, log_focus_monsters);
  mouse_x = 200, mouse_y = 110;  // over the first row
  frames.run([] { input_log_page(); });
  ASSERT_EQ(log_chart_list.cursor_row, 0);
  frames.press([] { input_log_page(); }, key_down);
  EXPECT_EQ(log_chart_list.cursor_row, 1);
  leave_log_page();
}

// The items chart shows the cursor row's item as its model, whatever the model's number: here
// the first, model 1.
TEST_F(Log, TheItemsChartShowsTheCursorRowsModel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  folder.write_indexes();
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  folder.write_model(1, kit::ply_file(kit::box_model(200, 200, 200, 3, 1)));
  const test_support::OpenArchives archives(
      folder.dir().path(), {{sword, kit::act_block({kit::act_script("RF 1; TP 0; BX -100 0 -100 0 100 200 100 0; PA 0; ED; OV")})}}, {});
  ASSERT_TRUE(archives.ok());
  fame_add(sword, 1, 0, fame_type_object);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_items;
  auto drawn = [&](int kind) {
    log_item_kind = kind;
    screen.clear(0);
    draw_log_page(0, 0);
    return screen.count_other_than(0, 400, 60, 640, 340);
  };
  EXPECT_EQ(drawn(0), 0) << "a kind without records shows no model";
  EXPECT_GT(drawn(1), 0) << "the sword's model";
  menu_model = ActInstance{};  // its animation goes with the archives
}

// The mission lists' labels: bold with an outline, which is in colour 21 on the chosen label
// while the list has the focus and in the font's own colour (black) on every other.
TEST_F(Log, OnlyTheChosenListsLabelIsOutlinedInColour21WhileTheListHasTheFocus) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  std::uint16_t saved[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), saved);
  constexpr std::uint16_t backdrop = 0x1234, label = 0x0F0F, chosen_outline = 0x7C00, black = 0;
  text_colours[12] = label;
  text_colours[21] = chosen_outline;
  enter_log_page();
  log_tab = 0;
  log_sub_tab = 0;
  struct Case {
    const char* what;
    int focus, label;
    bool coloured, black_outline;
  } cases[] = {{"the chosen label, the list focused", log_focus_missions, 0, true, false},
               {"another label, the list focused", log_focus_missions, 1, false, true},
               {"the chosen label, the tabs focused", log_focus_tabs, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_focus = c.focus;
    screen.clear(backdrop);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shot = screen.frame();
    int coloured = 0, outlined = 0, glyphs = 0;
    for (int y = 40; y < 70; ++y)
      for (int x = 110 + 130 * c.label; x < 235 + 130 * c.label; ++x) {
        const std::uint16_t p = shot[std::size_t(y) * 640 + std::size_t(x)];
        coloured += p == chosen_outline;
        outlined += p == black;
        glyphs += p == label;
      }
    EXPECT_GT(glyphs, 0);
    EXPECT_EQ(coloured > 0, c.coloured);
    EXPECT_EQ(outlined > 0, c.black_outline);
  }
  std::copy(std::begin(saved), std::end(saved), text_colours);
  fake_font::release_game_fonts();
}

// A mission list with a row, even one alone, lights its cursor row with the highlight bar; an
// empty one shows none.
TEST_F(Log, AMissionListLightsItsCursorRowEvenWithOneRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int select_bar_act = 9043;  // 1 the bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{select_bar_act, 2}});
  ASSERT_TRUE(pictures.ok());
  menu_page = menu_page_log;
  for (const int missions : {0, 1}) {
    SCOPED_TRACE(missions);
    if (missions > 0) set_flag(flag_mission_accepted_first);
    enter_log_page();
    log_focus = log_focus_missions;
    ASSERT_EQ(log_current_missions.item_count, missions);
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(screen.count_other_than(0, 86, 86, 596, 118) > 0, missions > 0);
  }
  clear_flag(flag_mission_accepted_first);
}

// A monster's values panel labels its HP, MP and SP gauges (pictures 0-2) at x 495, 22 pixels
// apart from y 233; the gauges' fills (9080, 1-3) stand from (505, 230), as far apart.
TEST_F(Log, TheMonstersGaugeLabelsStandOneUnderAnother) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder.dir().path(), {{gauge_label_act, 3}, {gauge_act, 4}});
  ASSERT_TRUE(pictures.ok());
  fame_add(wolf, 0, 0, fame_type_monster);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_monsters;
  log_monster_kind = 1;
  screen.clear(0);
  draw_log_page(0, 0);
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(pictures.find(gauge_label_act, g), test_support::drawn_at(495, 233 + 22 * g));
    EXPECT_EQ(pictures.find(gauge_act, g + 1), test_support::drawn_at(505, 230 + 22 * g)) << "the HP, MP or SP fill";
  }
}

// The monster's values panel writes its five labels (attack, defence; magic attack, magic
// defence; speed), each with its value over the same line, in two columns from x 415 and 525,
// 16 pixels apart from y 285.
TEST_F(Log, TheMonstersValueLabelsStandInTwoColumns) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234, label_colour = 0x7C1F;
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  text_colours[26] = text_colours[20] = label_colour;  // the values after the labels too
  fake_font::install_game_fonts();
  fame_add(wolf, 0, 0, fame_type_monster);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_monsters;
  log_monster_kind = 1;
  screen.clear(backdrop);
  draw_log_page(0, 0);
  const std::vector<std::uint16_t> shown = screen.frame();
  ItemData m{};
  ASSERT_NE(read_Item(wolf, &m), 0);
  const struct {
    const char* label;
    int x, y, value;
  } labels[] = {{"\xA7\xF0\xC0\xBB:", 415, 285, m.stats[combat_attack]},
                {"\xA8\xBE\xBF\x6D:", 525, 285, m.stats[combat_defence]},
                {"\xA5\x50\xA7\xF0:", 415, 301, m.stats[combat_magic_attack]},
                {"\xA5\x50\xA8\xBE:", 525, 301, m.stats[combat_magic_defence]},
                {"\xB3\x74\xAB\xD7:", 415, 317, m.stats[combat_speed]}};
  screen.clear(backdrop);
  for (const auto& l : labels) {
    draw_text_at(font_12, l.x, l.y, l.label, label_colour, GLYPH_PLAIN);
    char value[16];
    std::snprintf(value, sizeof value, "     %4d", l.value);  // written over the label's line
    draw_text_at(font_12, l.x, l.y, value, label_colour, GLYPH_PLAIN);
  }
  const std::vector<std::uint16_t> expected = screen.frame();
  // The first pixel of the label colour in each label's box, row by row.
  auto first_ink = [](const std::vector<std::uint16_t>& frame, int x0, int y0) {
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = x0; x < x0 + 110; ++x)
        if (frame[std::size_t(y) * 640 + std::size_t(x)] == label_colour) return std::make_pair(x, y);
    return std::make_pair(-1, -1);
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(std::to_string(l.x) + "," + std::to_string(l.y));
    const auto where = first_ink(expected, l.x - 5, l.y - 3);
    EXPECT_NE(where.first, -1);
    EXPECT_EQ(first_ink(shown, l.x - 5, l.y - 3), where);
  }
  fake_font::release_game_fonts();
  std::copy(std::begin(kept), std::end(kept), text_colours);
}

// An opened chart with a row, even one alone, lights its cursor row with the highlight bar from
// (100, 90); a kind without records shows none.
TEST_F(Log, AnOpenedChartLightsItsCursorRowEvenWithOneRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int select_bar_act = 9043;  // 1 the bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{select_bar_act, 2}});
  ASSERT_TRUE(pictures.ok());
  fame_add(sword, 1, 0, fame_type_object);
  menu_driver::Frames frames;
  const struct {
    int kind;
    bool bar;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    menu_page = menu_page_log;
    enter_log_page();
    click_on(frames, log_tab_items, 100 + 40 * c.kind + 20, 36);  // the kind's button
    ASSERT_EQ(log_focus, log_focus_items);
    ASSERT_EQ(log_chart_list.item_count, c.bar ? 1 : 0);
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.corner(select_bar_act, 1), c.bar ? test_support::drawn_at(100, 90) : test_support::PicturePlace{});
    leave_log_page();
  }
}

// The mission list's panel stands at (96, 86); the highlight bar lies 10 left of it over the
// cursor row, 25 pixels a row.
TEST_F(Log, TheMissionListsPanelAndItsBarStandInPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int log_list_act = 9044, select_bar_act = 9043;  // 0 the panel; 1 the bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{log_list_act, 1}, {select_bar_act, 2}});
  ASSERT_TRUE(pictures.ok());
  menu_page = menu_page_log;
  set_flag(flag_mission_accepted_first);
  set_flag(flag_mission_accepted_first + 1);
  enter_log_page();
  log_focus = log_focus_missions;
  ASSERT_EQ(log_current_missions.item_count, 2);
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    log_current_missions.cursor_row = row;
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.corner(select_bar_act, 1), test_support::drawn_at(86, 86 + 25 * row));
  }
  // With the bar on the second row the stand-in panel shows (on the first the bar covers it).
  EXPECT_EQ(pictures.find(log_list_act, 0), test_support::drawn_at(96, 86));
  clear_flag(flag_mission_accepted_first);
  clear_flag(flag_mission_accepted_first + 1);
}

// A mission list longer than its twelve rows has its scroll bar (the list's picture 1) at the
// panel's right edge, (591, 86); a shorter one has none.
TEST_F(Log, AMissionListLongerThanItsRowsHasItsScrollBar) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int log_list_act = 9044;  // 0 the panel, 1 the scroll bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{log_list_act, 2}});
  ASSERT_TRUE(pictures.ok());
  menu_page = menu_page_log;
  for (int missions : {12, 13}) {
    SCOPED_TRACE(missions);
    for (int n = 0; n < missions; ++n) set_flag(flag_mission_accepted_first + n);
    enter_log_page();
    ASSERT_EQ(log_current_missions.item_count, missions);
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.find(log_list_act, 1), missions > 12 ? test_support::drawn_at(591, 86) : test_support::PicturePlace{});
    leave_log_page();
  }
  for (int n = 0; n < 13; ++n) clear_flag(flag_mission_accepted_first + n);
}

// The galleries show the page under the cursor from (106, 96) when it is unlocked: a picture once
// its flag is set, a place once the party has been there (its map's picture 2); a locked page
// shows the placeholder at (196, 186) instead.
TEST_F(Log, TheGalleriesShowAnUnlockedPageAndAPlaceholderForALockedOne) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int picture_act = 9250, placeholder_qq = 13;
  const test_support::PlacedPictures pictures(folder.dir().path(),
                                              {{picture_act, 10}, {cursor_act_number, placeholder_qq + 1}, {first_place, 3}});
  ASSERT_TRUE(pictures.ok());
  menu_page = menu_page_log;
  enter_log_page();
  const struct {
    const char* name;
    int tab;
    bool unlocked;
  } cases[] = {{"a picture shown", log_tab_pictures, true}, {"a picture not yet", log_tab_pictures, false},
               {"a place visited", log_tab_places, true}, {"a place not yet", log_tab_places, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    free_fame();
    c.unlocked ? set_flag(flag_picture_first) : clear_flag(flag_picture_first);
    if (c.unlocked && c.tab == log_tab_places) {
      ASSERT_EQ(fame_add(first_place, 0, 0, fame_type_map), 1);
    }
    log_tab = c.tab;
    log_chart_list.cursor_row = log_chart_list.top_item = 0;
    screen.clear(0);
    draw_log_page(0, 0);
    const test_support::PicturePlace page = c.tab == log_tab_pictures ? pictures.find(picture_act, 0) : pictures.find(first_place, 2);
    EXPECT_EQ(page, c.unlocked ? test_support::drawn_at(106, 96) : test_support::PicturePlace{});
    EXPECT_EQ(pictures.find(cursor_act_number, placeholder_qq),
              c.unlocked ? test_support::PicturePlace{} : test_support::drawn_at(196, 186));
  }
  clear_flag(flag_picture_first);
}

// The monster chart draws its models without culling and gives culling back: a box far beyond
// the view is culled again once the chart is drawn.
TEST_F(Log, TheMonsterChartGivesCullingBackAfterItsModels) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  G3dMatrix id;
  renderer.identity_matrix(&id);
  const G3dBox k = renderer.cull_box();
  const G3dBox beyond{{k.max.x + 100, k.max.y + 100, k.max.z + 100, 0}, {k.max.x + 200, k.max.y + 200, k.max.z + 200, 0}};
  renderer.set_no_cull(0);  // culling as a screen starts with it, whatever an earlier drawing left
  ASSERT_EQ(renderer.box_culled(&id, &beyond), 1);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_monsters;
  draw_log_page(0, 0);
  EXPECT_EQ(renderer.box_culled(&id, &beyond), 1);
}

TEST_F(Log, EveryPlaceOfTheMapDatabaseIsKept) {
  enter_log_page();
  ASSERT_EQ(log_places.size(), std::size_t(place_count));
  EXPECT_EQ(log_places.front(), first_place);
  EXPECT_EQ(log_places.back(), first_place + place_count - 1);
}

TEST_F(Log, AMonsterKindChangeFlushesTheModelCacheAnItemKindChangeDoesNot) {
  folder.write_indexes();
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  folder.write_model(monster_model, kit::ply_file(kit::box_model(10, 10, 10, 3, 1)));
  enter_log_page();
  ASSERT_NE(GetPoly(monster_model), nullptr);
  const std::uint32_t used = GetPolyMemoryUsed();
  ASSERT_GT(used, 0u);
  choose_item_kind(2);
  EXPECT_EQ(log_item_kind, 2);
  EXPECT_EQ(GetPolyMemoryUsed(), used);
  choose_monster_kind(0);  // unchanged: nothing happens
  EXPECT_EQ(GetPolyMemoryUsed(), used);
  choose_monster_kind(9);
  EXPECT_EQ(log_monster_kind, 9);
  EXPECT_EQ(GetPolyMemoryUsed(), 0u);
}

// The galleries turn their pages with the keys: every place of maps.dat and the ten pictures have
// a page, unlocked or not, and the pages stop at the last.
TEST_F(Log, TheGalleriesTurnThroughEveryPageUnlockedOrNot) {
  struct Case {
    int tab;
    int pages;
  } cases[] = {{log_tab_places, place_count}, {log_tab_pictures, picture_count}};
  menu_driver::Frames frames;
  auto step = [] { input_menu_system(); };
  mouse_x = 600, mouse_y = 460;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    GameMode = mode_field;
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    menu_page = menu_page_log;
    enter_log_page();
    frames.run(step);
    for (int i = 0; i < c.tab; ++i) frames.press(step, key_right);
    ASSERT_EQ(log_tab, c.tab);
    for (int i = 0; i < c.pages + 5; ++i) frames.press(step, key_down);
    EXPECT_EQ(log_chart_list.item_count, c.pages);
    EXPECT_EQ(log_chart_list.top_item, c.pages - 1);
    EXPECT_EQ(log_chart_list.cursor_row, 0);
    for (int i = 0; i < 3; ++i) frames.press(step, key_up);
    EXPECT_EQ(log_chart_list.top_item, c.pages - 4);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

TEST_F(Log, WithoutPlacesThePlaceGalleryHasNoPageToTurn) {
  close_maps_data();
  folder.dir().write("maps.dat", as_string(maps_dat(MapsDat{})));
  open_maps_data();
  menu_driver::Frames frames;
  auto step = [] { input_menu_system(); };
  mouse_x = 600, mouse_y = 460;
  GameMode = mode_field;
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  menu_page = menu_page_log;
  enter_log_page();
  EXPECT_TRUE(log_places.empty());
  frames.run(step);
  for (int i = 0; i < log_tab_places; ++i) frames.press(step, key_right);
  ASSERT_EQ(log_tab, log_tab_places);
  for (KeyCode k : {key_down, key_up, key_down}) frames.press(step, k);
  EXPECT_EQ(log_chart_list.item_count, 0);
  EXPECT_EQ(log_chart_list.top_item, 0);
  EXPECT_EQ(log_chart_list.cursor_row, 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The tab strip under the mouse: hovering a tab shows its hint and chooses nothing; a click
// chooses the tab with sound 305 and confirms it at once. A tab's box reaches from x 120 to
// 146 + 26k, so the pointer at x 180 is over tab 2 only.
TEST_F(Log, HoveringATabShowsItsHintAndAClickOpensIt) {
  fixtures::TempFolder sound_folder{true};
  menu_driver::SoundCounter sounds(sound_folder.path(), {305});
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  menu_page = menu_page_log;
  enter_log_page();
  key_nav_mode = 0;
  mouse_x = 180, mouse_y = 20;
  frames.run([] { input_log_page(); });
  EXPECT_EQ(log_hint_on, 1);
  EXPECT_EQ(menu_hint_key, 2);
  EXPECT_EQ(log_tab, 0) << "hovering chooses nothing";
  EXPECT_EQ(log_focus, log_focus_tabs);
  frames.run([] { input_log_page(); }, {key_mouse1});
  EXPECT_EQ(log_tab, 2);
  EXPECT_EQ(log_focus, log_focus_items) << "the click confirms the tab";
  EXPECT_EQ(sounds.played(305), 1);
  frames.run([] {});  // the button up again: no later test sees it pressed
}

// The tab strip's hint (hint 24 + the tab) shows at (60, 448) while the pointer is over a tab, and
// only then.
TEST_F(Log, ATabsHintShowsOnlyWhileThePointerIsOverIt) {
  MapsDat db;
  db.hints = {{std::uint16_t(24 + log_tab_items), "items"}};
  folder.dir().write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  fake_font::install_game_fonts();
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  key_nav_mode = 0;
  for (const auto& [y, shown] : {std::pair{20, true}, std::pair{200, false}}) {  // over the items tab, then off it
    SCOPED_TRACE(y);
    mouse_x = 180, mouse_y = y;
    frames.run([] { input_log_page(); });
    screen.clear(backdrop);
    draw_log_page(0, 0);
    EXPECT_EQ(screen.count_other_than(backdrop, 60, 440, 300, 475) > 0, shown);
  }
  fake_font::release_game_fonts();
}

// The tabs under the pointer: 26 pixels apart from x 120, y 4 up to 36; over one its hint shows.
TEST_F(Log, TheTabsAnswerThePointerInsideTheirStripOnly) {
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  key_nav_mode = 0;
  const struct {
    int x, y;
    bool over;
    int tab;
  } cases[] = {{120 + 26 * 3, 4, true, 3}, {120 + 26 * 4 + 25, 35, true, 4}, {120 + 26 * 1 + 5, 36, false, 0},
               {120 + 26 * 1 + 5, 3, false, 0}, {119, 20, false, 0}, {120 + 26 * 5, 20, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_log_page(); });
    EXPECT_EQ(log_hint_on, c.over ? 1 : 0);
    EXPECT_EQ(menu_hint_key, c.tab);
  }
  leave_log_page();
}

// The kind buttons of the charts under the pointer: monsters 26 pixels apart from x 90, items 40
// apart from x 100, both y 35 up to 59. Over a button its hint shows; a click chooses the kind
// and opens its chart. Above or below the row nothing happens.
TEST_F(Log, AClickOnAKindButtonOpensThatKindsChart) {
  const struct {
    int tab, x, y, kind;  // kind -1: the click misses
  } cases[] = {
      {log_tab_monsters, 90 + 26 * 3 + 13, 36, 3}, {log_tab_monsters, 90 + 26 * 9 + 1, 58, 9},
      {log_tab_monsters, 90 + 26 * 3 + 13, 60, -1}, {log_tab_items, 100 + 40 * 2 + 20, 36, 2},
      {log_tab_items, 100 + 40 * 5 + 1, 58, 5}, {log_tab_items, 100 + 40 * 2 + 20, 34, -1},
  };
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + ": " + std::to_string(c.x) + "," + std::to_string(c.y));
    menu_page = menu_page_log;
    enter_log_page();
    log_tab = c.tab;
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_log_page(); });
    if (c.kind >= 0) { EXPECT_EQ(menu_hint_key, c.kind) << "the button's hint"; }
    frames.press([] { input_log_page(); }, key_mouse1);  // the button up again after it
    const int focus = c.kind < 0 ? log_focus_tabs : c.tab == log_tab_monsters ? log_focus_monsters : log_focus_items;
    EXPECT_EQ(log_focus, focus);
    if (c.kind >= 0) { EXPECT_EQ(c.tab == log_tab_monsters ? log_monster_kind : log_item_kind, c.kind); }
    leave_log_page();
  }
}

// The log frames its models with the camera of what it shows: the page and the monster chart from
// (-190, -30, 0) turned 5 and 1100 away, the item chart from (-100, 20, 0) at 600.
TEST_F(Log, EachChartAimsTheCameraAtItsModels) {
  const menu_driver::CameraAim monsters{{-190, -30, 0}, {5, 0, 0}, 1100}, items{{-100, 20, 0}, {0, 0, 0}, 600};
  const Camera camera = field_camera;
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  EXPECT_EQ(menu_driver::camera_aim(), monsters) << "the page entered";
  const struct {
    int tab, x;
    menu_driver::CameraAim aim;
  } charts[] = {{log_tab_items, 100 + 40 * 2 + 20, items}, {log_tab_monsters, 90 + 26 * 3 + 13, monsters}};
  for (const auto& c : charts) {
    SCOPED_TRACE(c.tab);
    log_focus = log_focus_tabs;
    click_on(frames, c.tab, c.x, 36);
    ASSERT_NE(log_focus, log_focus_tabs) << "the chart opened";
    EXPECT_EQ(menu_driver::camera_aim(), c.aim);
  }
  leave_log_page();
  field_camera = camera;
}

// The kind strips: a button a kind at y 35, the monsters' 26 apart from x 90, the items' 40 apart
// from x 100. The chosen kind's button is lit instead where it hops (always on the items' strip,
// on the monsters' while their chart has the focus).
TEST_F(Log, TheKindStripsShowAButtonForEveryKind) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int monster_kind_act = 9098, item_kind_act = 9060;
  const test_support::PlacedPictures pictures(folder.dir().path(), {{monster_kind_act, 10}, {item_kind_act, 7}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    int tab, count, x0, step, qq0;
    std::uint16_t act;
    bool lit;  // the chosen kind's button is lit, not plain
  } strips[] = {{log_tab_monsters, 10, 90, 26, 0, monster_kind_act, false}, {log_tab_items, 6, 100, 40, 1, item_kind_act, true}};
  menu_page = menu_page_log;
  enter_log_page();
  log_monster_kind = log_item_kind = 1;
  for (const auto& s : strips) {
    SCOPED_TRACE(s.tab);
    log_tab = s.tab;
    screen.clear(0);
    draw_log_page(0, 0);
    for (int k = 0; k < s.count; ++k) {
      const bool plain = !(s.lit && k == 1);
      EXPECT_EQ(pictures.find(s.act, std::uint16_t(k + s.qq0)),
                plain ? test_support::drawn_at(s.x0 + s.step * k, 35) : test_support::PicturePlace{})
          << k;
    }
  }
  leave_log_page();
}

// The chosen kind's lit button hops over its strip, and a new kind starts a hop of its own: the
// frame after the change shows it 3 above the strip's row (y 35), wherever the last hop was.
TEST_F(Log, ANewKindStartsItsButtonsHop) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int monster_kind_selected_act = 9099, item_kind_selected_act = 9061;
  const test_support::PlacedPictures pictures(folder.dir().path(),
                                              {{monster_kind_selected_act, 10}, {item_kind_selected_act, 7}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    int tab, x0, step, qq0;
    std::uint16_t act;
  } charts[] = {{log_tab_monsters, 90, 26, 0, monster_kind_selected_act}, {log_tab_items, 100, 40, 1, item_kind_selected_act}};
  menu_driver::Frames frames;
  for (const auto& c : charts) {
    SCOPED_TRACE(c.tab);
    menu_page = menu_page_log;
    enter_log_page();
    log_tab = c.tab;
    frames.press([] { input_log_page(); }, key_enter);  // the chart opens on kind 0
    ASSERT_NE(log_focus, log_focus_tabs);
    for (int frame = 0; frame < 5; ++frame) draw_log_page(0, 0);  // well up in its hop
    frames.press([] { input_log_page(); }, key_right);
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.find(c.act, std::uint16_t(1 + c.qq0)), test_support::drawn_at(c.x0 + c.step, 35 - 3));
    leave_log_page();
  }
}

// With a chart open, Left and Right step its kind round the strip of kind buttons: the monsters'
// ten kinds, the items' six.
TEST_F(Log, TheArrowKeysStepTheChartsKindRoundTheStrip) {
  const struct {
    int tab, focus, last;
    const int* kind;
  } cases[] = {{log_tab_monsters, log_focus_monsters, 9, &log_monster_kind}, {log_tab_items, log_focus_items, 5, &log_item_kind}};
  menu_driver::Frames frames;
  auto step = [] { input_log_page(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    menu_page = menu_page_log;
    enter_log_page();
    log_tab = c.tab;
    frames.press(step, key_enter);
    ASSERT_EQ(log_focus, c.focus);
    ASSERT_EQ(*c.kind, 0);
    const struct {
      KeyCode key;
      int kind;
    } moves[] = {{key_left, c.last}, {key_left, c.last - 1}, {key_right, c.last}, {key_right, 0}, {key_right, 1}};
    for (const auto& m : moves) {
      frames.press(step, m.key);
      EXPECT_EQ(*c.kind, m.kind);
    }
    leave_log_page();
  }
}

// On the missions tab the three list buttons (x 110 up to 240 + 130k, y 44 up to 68) answer a
// click: the list k takes the focus. Below the buttons a click chooses nothing.
TEST_F(Log, AClickOnAMissionListButtonShowsThatList) {
  const struct {
    int x, y, list;  // list -1: the click misses
  } cases[] = {{110 + 130 * 2 + 5, 50, missions_history}, {245, 44, missions_finished}, {115, 67, missions_unfinished},
               {245, 68, -1}};
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    menu_page = menu_page_log;
    enter_log_page();
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_log_page(); });
    frames.press([] { input_log_page(); }, key_mouse1);
    EXPECT_EQ(log_focus, c.list < 0 ? log_focus_tabs : log_focus_missions);
    if (c.list >= 0) { EXPECT_EQ(log_sub_tab, c.list); }
    leave_log_page();
  }
}

// With a mission list focused, Right steps to the next of the three lists and Left to the one
// before, round the three.
TEST_F(Log, LeftAndRightStepTheMissionListsRound) {
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  frames.press([] { input_log_page(); }, key_enter);  // the missions tab: its list takes the focus
  ASSERT_EQ(log_focus, log_focus_missions);
  ASSERT_EQ(log_sub_tab, missions_unfinished);
  const struct {
    KeyCode key;
    int list;
  } steps[] = {{key_right, missions_finished}, {key_right, missions_history}, {key_right, missions_unfinished},
               {key_left, missions_history}, {key_left, missions_finished}};
  for (const auto& s : steps) {
    frames.press([] { input_log_page(); }, s.key);
    EXPECT_EQ(log_sub_tab, s.list);
  }
  leave_log_page();
}

// The mission list's rows under the pointer: 26 pixels apart from y 86, the first row's band
// reaching to y 112.
TEST_F(Log, ThePointerPicksAMissionRowTwentySixPixelsApart) {
  for (int m : {1, 2}) {
    set_flag(flag_mission_accepted_first + m);
    set_flag(flag_mission_finished_first + m);
  }
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  frames.press([] { input_log_page(); }, key_enter);  // the missions tab: its list takes the focus
  ASSERT_EQ(log_focus, log_focus_missions);
  choose_mission_list(missions_finished);
  ASSERT_EQ(log_current_missions.item_count, 2);
  const struct {
    int y, row;
  } cases[] = {{137, 1}, {111, 0}, {112, 1}, {138, 1}};  // past the last row nothing changes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    key_nav_mode = 0;
    mouse_x = 300, mouse_y = c.y;
    frames.run([] { input_log_page(); });
    EXPECT_EQ(log_current_missions.cursor_row, c.row);
  }
}

// The tab strip stands at (120, 4), 26 pixels a tab: every tab but the chosen one shows its own
// picture (9064), the chosen one its lit picture (9065) in its place, all unmirrored, while the
// focus is off the strip, on whichever list.
TEST_F(Log, TheTabStripShowsEachTabInItsPlaceAndTheChosenOneLit) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int tab_act = 9064, lit_tab_act = 9065;
  const test_support::PlacedPictures pictures(folder.dir().path(), {{tab_act, log_tab_count}, {lit_tab_act, log_tab_count}});
  ASSERT_TRUE(pictures.ok());
  menu_page = menu_page_log;
  enter_log_page();
  for (int chosen = 0; chosen < log_tab_count; ++chosen) {
    SCOPED_TRACE(chosen);
    log_tab = chosen;
    log_focus = chosen == log_tab_items ? log_focus_items : log_focus_missions;
    screen.clear(0);
    draw_log_page(0, 0);
    for (int i = 0; i < log_tab_count; ++i) {
      SCOPED_TRACE(i);
      const test_support::PicturePlace place = test_support::drawn_at(120 + 26 * i, 4);
      EXPECT_EQ(pictures.find(i == chosen ? lit_tab_act : tab_act, i), place);
      EXPECT_FALSE(pictures.find(i == chosen ? tab_act : lit_tab_act, i).found);
    }
  }
}

// An item whose animation is a picture shows it on the items chart at (450, 80), unmirrored, while
// its row has the cursor.
TEST_F(Log, TheItemsChartShowsTheCursorItemsPictureInItsPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder.dir().path(), {{sword, 1}});
  ASSERT_TRUE(pictures.ok());
  fame_add(sword, 1, 0, fame_type_object);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_items;
  log_item_kind = 1;  // the sword's kind
  screen.clear(0);
  draw_log_page(0, 0);
  EXPECT_EQ(pictures.find(sword, 0), test_support::drawn_at(450, 80));
  menu_model = ActInstance{};  // its animation goes with the archives
}

// The places gallery numbers its page, "page/places", from (526, 106) in colour 20: the cursor's
// place counted from 1.
TEST_F(Log, ThePlacesGalleryNumbersItsPage) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t number_colour = 0x7C00;
  const std::uint16_t kept = text_colours[20];
  text_colours[20] = number_colour;
  fake_font::install_game_fonts();
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_places;
  for (int top : {0, 7}) {
    SCOPED_TRACE(top);
    log_chart_list.cursor_row = 0, log_chart_list.top_item = top;
    screen.clear(0);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shown = screen.frame();
    screen.clear(0);
    const std::string page = std::to_string(top + 1) + "/" + std::to_string(place_count);
    draw_text_at(font_16, 96 + 430, 86 + 20, page.c_str(), number_colour, GLYPH_PLAIN);
    const test_support::InkMatch ink = test_support::match_ink(shown, screen.frame(), {number_colour}, 500, 96, 640, 130);
    EXPECT_GT(ink.written, 0);
    EXPECT_EQ(ink.differ, 0);
  }
  fake_font::release_game_fonts();
  text_colours[20] = kept;
}

}  // namespace

namespace {

// Every text of an open chart, each in its place, font and colour: the kind's rows by name from
// (116, 100), 30 apart, in colour 20, and the cursor row's HELP from (109, 350) in colour 26, bold; a
// monster's values panel besides: its level ("%2d級") at (425, 245), its HP, MP and SP as
// "current/maximum" from (505, 219), 22 apart, and its five values, each label in colour 26 with
// its number written over the same line in colour 20, from (415, 285) and (525, 285), 16 apart.
TEST_F(Log, EveryTextOfAnOpenChartStandsInItsPlaceAndColour) {
  enum : std::uint16_t { fox = objects_made + 1 };
  std::vector<ObjectRecord> objects(fox);
  objects[bandit - 1].name("bandit").kind(110);
  objects[wolf - 1].name("wolf").kind(111).level(5).growth({0, 20, 40, 60, 80, 100, 200, 400}).help("howls");
  objects[herb - 1].name("herb").kind(201);
  objects[sword - 1].name("sword").kind(202).help("sharp");
  objects[fox - 1].name("fox").kind(111).level(3);
  folder.dir().write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  constexpr std::uint16_t row_colour = 0x07E0, label_colour = 0xF81F;
  const test_support::TextScreen screen({{20, row_colour}, {26, label_colour}});
  ASSERT_TRUE(screen.ok());
  fame_add(wolf, 0, 0, fame_type_monster);
  fame_add(fox, 0, 0, fame_type_monster);
  fame_add(sword, 1, 0, fame_type_object);
  menu_page = menu_page_log;
  enter_log_page();
  ItemData m{};
  read_monster(wolf, &m);
  ASSERT_NE(m.max_mp, m.max_sp) << "each gauge its own numbers";
  const auto format = [](const char* f, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, f, values...);
    return std::string(text);
  };
  std::vector<test_support::WrittenText> monster_texts{
      {&font_20, 116, 100, "wolf", row_colour},
      {&font_20, 116, 130, "fox", row_colour},
      {&font_16, 425, 245, format("%2d\xAF\xC5", int(m.level)), row_colour},
      {&font_12, 505, 219, format("%4d/%4d", m.hp, m.max_hp), row_colour},
      {&font_12, 505, 241, format("%4d/%4d", m.mp, m.max_mp), row_colour},
      {&font_12, 505, 263, format("%4d/%4d", m.sp, m.max_sp), row_colour}};
  const struct {
    const char* label;
    int x, y, value;
  } values[] = {{"\xA7\xF0\xC0\xBB:", 415, 285, m.stats[combat_attack]},
                {"\xA8\xBE\xBF\x6D:", 525, 285, m.stats[combat_defence]},
                {"\xA5\x50\xA7\xF0:", 415, 301, m.stats[combat_magic_attack]},
                {"\xA5\x50\xA8\xBE:", 525, 301, m.stats[combat_magic_defence]},
                {"\xB3\x74\xAB\xD7:", 415, 317, m.stats[combat_speed]}};
  for (const auto& v : values) {
    monster_texts.push_back({&font_12, v.x, v.y, v.label, label_colour});
    monster_texts.push_back({&font_12, v.x, v.y, format("     %4d", v.value), row_colour});
  }
  monster_texts.push_back({&font_20, 109, 350, "howls", label_colour, GLYPH_BOLD_SHADOW});
  const struct {
    const char* what;
    int tab;
    std::vector<test_support::WrittenText> texts;
  } charts[] = {{"monsters", log_tab_monsters, monster_texts},
                {"items", log_tab_items, {{&font_20, 120, 100, "sword", row_colour}, {&font_20, 109, 350, "sharp", label_colour, GLYPH_BOLD_SHADOW}}}};
  for (const auto& c : charts) {
    SCOPED_TRACE(c.what);
    log_tab = c.tab;
    log_monster_kind = log_item_kind = 1;
    screen.clear(0);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shown = screen.frame();
    for (const std::uint16_t colour : {row_colour, label_colour}) {
      SCOPED_TRACE(colour);
      expect_written(shown, c.texts, colour, 0, 40, 640, 440);
    }
  }
}

}  // namespace

namespace {

// Every text of a gallery page, each in its place, font and colour: the page's number among them
// ("%d/%d" for the places, "%d/10" for the pictures) at (526, 106) or (536, 106) in colour 20;
// for a page unlocked, its title at (106, 56) (the picture's "怪圖…", the place's map name) and
// its text from Name.gll (5000 + the picture, or the map's number) from (109, 326), in colour 26;
// for a locked page the number alone.
TEST_F(Log, EveryTextOfAGalleryPageStandsInItsPlaceAndColour) {
  constexpr std::uint16_t place = first_place + 1;
  folder.dir().write("Name.gll", as_string(name_gll({{5001, "wolf den%Q"}, {5002, "bear cave%Q"}, {first_place, "harbour%Q"}, {place, "old town%Q"}})));
  close_Name_data();
  open_Name_data();
  MapsDat db;
  for (int n = 0; n < place_count; ++n) db.places.push_back(std::uint16_t(first_place + n));
  db.map_names = {{first_place, "Port"}, {place, "Vale"}};  // a locked page shows neither
  folder.dir().write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  constexpr std::uint16_t number = 0x07E0, text = 0xF81F;
  const test_support::TextScreen screen({{20, number}, {26, text}});
  ASSERT_TRUE(screen.ok());
  menu_page = menu_page_log;
  enter_log_page();
  ASSERT_EQ(fame_add(place, 0, 0, fame_type_map), 1);
  set_flag(flag_picture_first + 1);
  const struct {
    const char* what;
    int tab, page;  // the gallery's list shows a page a row
    std::vector<test_support::WrittenText> texts;
  } pages[] = {
      {"the second picture",
       log_tab_pictures,
       1,
       {{&font_16, 536, 106, "2/10", number},
        {&font_20, 106, 56, "\xA9\xC7\xB9\xCF\xA4\x47", text},
        {&font_20, 109, 326, "wolf den", text, GLYPH_BOLD_SHADOW}}},
      {"the third picture, locked", log_tab_pictures, 2, {{&font_16, 536, 106, "3/10", number}}},
      {"the second place",
       log_tab_places,
       1,
       {{&font_16, 526, 106, "2/60", number}, {&font_20, 106, 56, "Vale", text}, {&font_20, 109, 326, "old town", text, GLYPH_BOLD_SHADOW}}},
      {"the first place, not yet visited", log_tab_places, 0, {{&font_16, 526, 106, "1/60", number}}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.what);
    log_tab = p.tab;
    log_chart_list.top_item = p.page;
    log_chart_list.cursor_row = 0;
    screen.clear(0);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shown = screen.frame();
    const std::vector<std::uint16_t> expected = test_support::hand_written(p.texts);
    for (const std::uint16_t colour : {number, text}) {
      SCOPED_TRACE(colour);
      const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 45, 640, 440);
      EXPECT_EQ(m.written > 0, colour == number || p.texts.size() > 1);
      EXPECT_EQ(m.differ, 0);
    }
  }
  clear_flag(flag_picture_first + 1);
  close_Name_data();
}

}  // namespace

namespace {

// Every text of the mission lists, each in its place, font and colour: the three lists' labels
// ("未完成任務", "已完成任務", "歷史相關") from (115, 46), 130 apart, in colour 12, outlined; and the
// chosen list's entries from (106, 96), each from where the one before it ended, 25 pixels a
// line, in colour 26, or 21 for the finished missions.
TEST_F(Log, EveryTextOfAMissionListStandsInItsPlaceAndColour) {
  constexpr std::uint16_t label = 0x7BEF, entry = 0xF81F, finished = 0x001F;
  const test_support::TextScreen screen({{12, label}, {26, entry}, {21, finished}});
  ASSERT_TRUE(screen.ok());
  for (int mission : {0, 1}) set_flag(flag_mission_accepted_first + mission);
  set_flag(flag_mission_finished_first + 2);
  set_flag(flag_history_first);
  set_flag(flag_history_first + 5);
  menu_page = menu_page_log;
  enter_log_page();
  ASSERT_EQ(log_tab, log_tab_missions);
  const std::vector<test_support::WrittenText> labels{
      {&font_16, 115, 46, "\xA5\xBC\xA7\xB9\xA6\xA8\xA5\xF4\xB0\xC8", label, GLYPH_BOLD_OUTLINE},
      {&font_16, 245, 46, "\xA4\x77\xA7\xB9\xA6\xA8\xA5\xF4\xB0\xC8", label, GLYPH_BOLD_OUTLINE},
      {&font_16, 375, 46, "\xBE\xFA\xA5\x76\xAC\xDB\xC3\xF6", label, GLYPH_BOLD_OUTLINE}};
  const struct {
    const char* what;
    int list;
    std::vector<test_support::WrittenText> entries;
  } lists[] = {
      {"unfinished", missions_unfinished,
       {{&font_20, 106, 96, "first", entry, GLYPH_BOLD_SHADOW}, {&font_20, 106, 121, "second", entry, GLYPH_BOLD_SHADOW}}},
      {"finished", missions_finished, {{&font_20, 106, 96, "x", finished, GLYPH_BOLD_SHADOW}}},
      {"history",
       missions_history,
       {{&font_20, 106, 96, "x", entry, GLYPH_BOLD_SHADOW},
        {&font_20, 106, 121, "long", entry, GLYPH_BOLD_SHADOW},
        {&font_20, 106, 146, "line", entry, GLYPH_BOLD_SHADOW}}},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.what);
    choose_mission_list(l.list);
    screen.clear(0);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shown = screen.frame();
    std::vector<test_support::WrittenText> texts = labels;
    texts.insert(texts.end(), l.entries.begin(), l.entries.end());
    const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
    for (const std::uint16_t colour : {label, entry, finished}) {
      SCOPED_TRACE(colour);
      const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 40, 640, 440);
      EXPECT_EQ(m.written > 0, colour == label || (colour == finished) == (l.list == missions_finished));
      EXPECT_EQ(m.differ, 0);
    }
  }
  for (int mission : {0, 1}) clear_flag(flag_mission_accepted_first + mission);
  clear_flag(flag_mission_finished_first + 2);
  clear_flag(flag_history_first);
  clear_flag(flag_history_first + 5);
}

}  // namespace

namespace {

// Each step of the page sounds once: another tab on the strip by key 302; another mission list
// by key or by a click on its label, or a tab clicked, 305; the pointer onto another row 302, along
// it nothing; going back from a list to the strip, or off the page, 304; entering a list nothing.
TEST_F(Log, EachStepOfThePageSoundsOnce) {
  fixtures::TempFolder sound_folder{true};
  menu_driver::SoundCounter sounds(sound_folder.path(), {sfx_cursor, sfx_back, sfx_tab});
  ASSERT_TRUE(sounds.open());
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  for (int mission : {0, 1}) set_flag(flag_mission_accepted_first + mission);
  menu_page = menu_page_log;
  enter_log_page();
  mouse_x = 600, mouse_y = 460;
  const auto press = [&](KeyCode k) { frames.press([] { input_log_page(); }, k); };
  const auto click = [&](int x, int y) {
    key_nav_mode = 0;
    mouse_x = x, mouse_y = y;
    frames.press([] { input_log_page(); }, key_mouse1);
    mouse_x = 600, mouse_y = 460;
  };
  const auto hover = [&](int x, int y) {
    key_nav_mode = 0;
    mouse_x = x, mouse_y = y;
    frames.run([] { input_log_page(); });
  };
  menu_driver::expect_step_sounds(sounds, {sfx_cursor, sfx_back, sfx_tab}, {
      {"Right on the strip", [&] { press(key_right); }, {{sfx_cursor, 1}}},
      {"Left on the strip", [&] { press(key_left); }, {{sfx_cursor, 1}}},
      {"Enter: into the missions", [&] { press(key_enter); }, {}},
      {"Right: the next list", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: back to the first list", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"a click on the third list's label", [&] { click(380, 56); }, {{sfx_tab, 1}}},
      {"a click on the first list's label", [&] { click(130, 56); }, {{sfx_tab, 1}}},
      {"the pointer onto the second row", [&] { hover(300, 118); }, {{sfx_cursor, 1}}},
      {"the pointer along it", [&] { hover(320, 120); }, {}},
      {"Escape: back to the strip", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"a click on the monsters' tab", [&] { click(150, 20); }, {{sfx_tab, 1}}},
      {"Escape: back to the strip again", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Escape: off the page", [&] { press(key_escape); }, {{sfx_back, 1}}},
  });
  EXPECT_EQ(menu_page, menu_page_bar);
  for (int mission : {0, 1}) clear_flag(flag_mission_accepted_first + mission);
  key_nav_mode = 0;
}

}  // namespace

namespace {

// Entering the page starts the chosen tab's hop afresh, wherever another page left the hop: its
// first heights are those of a new hop.
TEST_F(Log, EnteringThePageStartsTheTabsHopAfresh) {
  BounceMotion fresh = tab_hop(4.0f);
  std::vector<int> expected;
  for (int frame = 0; frame < 6; ++frame) expected.push_back(step_tab_hop(fresh));
  reset_tab_bounce();
  for (int frame = 0; frame < 3; ++frame) step_tab_bounce();  // another page's hop, under way
  menu_page = menu_page_log;
  enter_log_page();
  std::vector<int> shown;
  for (int frame = 0; frame < 6; ++frame) shown.push_back(step_tab_bounce());
  EXPECT_EQ(shown, expected);
}

}  // namespace

namespace {

// In an open chart the arrow keys put the pointer on the cursor's row: 130 right of the chart's
// corner (the monsters' at x 96, the items' at 100), from y 105 at the first row, 30 a row.
TEST_F(Log, TheKeysPutThePointerOnTheChartsCursorRow) {
  std::vector<ObjectRecord> objects;
  for (int i = 0; i < 3; ++i) objects.push_back(ObjectRecord().name("beast").kind(log_monster_kinds[1]));
  for (int i = 0; i < 3; ++i) objects.push_back(ObjectRecord().name("tool").kind(log_item_kinds[1]));
  folder.dir().write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  for (std::uint16_t id = 1; id <= 3; ++id) fame_add(id, 0, 0, fame_type_monster);
  for (std::uint16_t id = 4; id <= 6; ++id) fame_add(id, 0, 0, fame_type_object);
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  for (const auto& [tab, x] : {std::pair{log_tab_monsters, 96}, std::pair{log_tab_items, 100}}) {
    SCOPED_TRACE(tab);
    enter_log_page();
    log_tab = tab;
    frames.press([] { input_log_page(); }, key_enter);  // the chart of the first kind
    key_nav_mode = 0;
    mouse_x = (tab == log_tab_monsters ? 90 + 26 : 100 + 40) + 13, mouse_y = 40;  // the second kind's button
    frames.press([] { input_log_page(); }, key_mouse1);
    ASSERT_EQ(log_chart_list.item_count, 3);
    mouse_x = 600, mouse_y = 460;
    for (const auto& [key, row] : {std::pair{key_down, 1}, std::pair{key_down, 2}, std::pair{key_up, 1}}) {
      SCOPED_TRACE(row);
      draw_log_page(0, 0);  // the frame's draw places the chart's list
      frames.press([] { input_log_page(); }, key);
      ASSERT_EQ(log_chart_list.cursor_row, row);
      EXPECT_EQ(grp_input.mouse_x(), x + 130);
      EXPECT_EQ(grp_input.mouse_y(), 105 + 30 * row);
    }
    leave_log_page();
  }
  key_nav_mode = 0;
}

}  // namespace

namespace {

// In the mission list the arrow keys put the pointer on the cursor's row: from (346, 106) at the
// first row, 25 a row.
TEST_F(Log, TheKeysPutThePointerOnTheMissionListsCursorRow) {
  set_flag(flag_mission_accepted_first);
  set_flag(flag_mission_accepted_first + 1);
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_missions;
  frames.press([] { input_log_page(); }, key_enter);  // the unfinished missions
  ASSERT_EQ(log_focus, log_focus_missions);
  ASSERT_EQ(log_current_missions.item_count, 2);
  mouse_x = 600, mouse_y = 460;
  for (const auto& [key, row] : {std::pair{key_down, 1}, std::pair{key_up, 0}}) {
    SCOPED_TRACE(row);
    frames.press([] { input_log_page(); }, key);
    ASSERT_EQ(log_current_missions.cursor_row, row);
    EXPECT_EQ(grp_input.mouse_x(), 346);
    EXPECT_EQ(grp_input.mouse_y(), 106 + 25 * row);
  }
  clear_flag(flag_mission_accepted_first);
  clear_flag(flag_mission_accepted_first + 1);
  key_nav_mode = 0;
}

}  // namespace

namespace {

// Both galleries turn their pages on a scroll bar: the list's bar picture (9044 frame 1) beside
// the gallery's panel, 495 right of its corner (96, 86).
TEST_F(Log, EachGalleryShowsItsScrollBarBesideItsPanel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int list_act = 9044;  // 0 the panel, 1 the scroll bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{list_act, 2}});
  ASSERT_TRUE(pictures.ok());
  menu_page = menu_page_log;
  enter_log_page();
  for (const int tab : {log_tab_places, log_tab_pictures}) {
    SCOPED_TRACE(tab);
    log_tab = tab;
    log_chart_list.cursor_row = 0, log_chart_list.top_item = 0;
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.find(list_act, 0), test_support::drawn_at(96, 86));
    EXPECT_EQ(pictures.find(list_act, 1), test_support::drawn_at(96 + 495, 86));
  }
}

}  // namespace

namespace {

constexpr std::uint16_t hint = 0xF81F;  // colour 26 as the hint tests' screen draws it

// One frame of the log page on a chart (tab) with a kind chosen and the pointer at (x, y): the
// hint under the chart, at (60, 448) in colour 26, reads `text`. The screen is saved before the
// hint is written by hand, which redraws it.
void expect_hint(const test_support::TextScreen& screen, menu_driver::Frames& frames, int tab, int chosen, int x,
                 int y, const char* text) {
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = tab;
  (tab == log_tab_monsters ? log_monster_kind : log_item_kind) = chosen;
  key_nav_mode = 0;
  mouse_x = x, mouse_y = y;
  frames.run([] { input_log_page(); });
  screen.clear(0);
  draw_log_page(0, 0);
  expect_written(screen.frame(), {{&font_20, 60, 448, text, hint, GLYPH_BOLD_OUTLINE}}, hint, 0, 440, 640, 480);
  leave_log_page();
}

// A chart's kind hint at (60, 448), outlined in colour 26: hint 33 + the kind on the monster
// chart, 11 + the kind on the item chart; the kind under the pointer's, else the chosen kind's.
TEST_F(Log, EachChartsHintNamesTheKindUnderThePointerOrTheChosenOne) {
  MapsDat db;
  for (int n = 0; n < place_count; ++n) db.places.push_back(std::uint16_t(first_place + n));
  db.hints = {{33 + 1, "pelts"}, {33 + 3, "fangs"}, {11 + 2, "blades"}};
  folder.dir().write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  const test_support::TextScreen screen({{26, hint}});
  ASSERT_TRUE(screen.ok());
  menu_driver::Frames frames;
  const struct {
    const char* what;
    int tab, chosen, x;
    const char* text;
  } cases[] = {
      {"over the fourth monster kind", log_tab_monsters, 1, 90 + 26 * 3 + 13, "fangs"},
      {"the chosen monster kind", log_tab_monsters, 1, 600, "pelts"},
      {"over the third item kind", log_tab_items, 0, 100 + 40 * 2 + 20, "blades"},
      {"the chosen item kind", log_tab_items, 2, 600, "blades"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_hint(screen, frames, c.tab, c.chosen, c.x, c.x == 600 ? 460 : 40, c.text);
  }
}

// The monster chart shows its cursor row's monster as the model of the monster's own animation
// (QQ 55): a monster with one is drawn, one without leaves the screen as it was.
TEST_F(Log, TheMonsterChartShowsTheCursorRowsModel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  folder.write_indexes();
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  folder.write_model(monster_model, kit::ply_file(kit::box_model(200, 200, 200, 3, 1)));
  std::vector<std::vector<std::uint8_t>> poses(56);
  poses[55] = kit::act_script("RF " + std::to_string(monster_model) + "; TP 0; BX -100 0 -100 0 100 200 100 0; PA 0; ED; OV");
  const test_support::OpenArchives archives(folder.dir().path(), {{wolf, kit::act_block(poses)}}, {});
  ASSERT_TRUE(archives.ok());
  fame_add(bandit, 0, 0, fame_type_monster);
  fame_add(wolf, 0, 0, fame_type_monster);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_monsters;
  auto drawn = [&](int kind) {
    log_monster_kind = kind;
    screen.clear(0);
    draw_log_page(0, 0);
    return screen.count_other_than(0, 0, 0, 640, 480);
  };
  EXPECT_EQ(drawn(0), 0) << "the bandit has no model";
  EXPECT_GT(drawn(1), 0) << "the wolf's model";
  menu_model = ActInstance{};  // its animation goes with the archives
}

}  // namespace

namespace {

// A chart opened after the other one starts its chosen button's hop afresh, whatever the other
// chart's hop had reached: its first frame shows the button 3 above the strip's row (y 35).
TEST_F(Log, AChartOpenedAfterTheOtherStartsItsButtonsHopAfresh) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int monster_kind_selected_act = 9099, item_kind_selected_act = 9061;
  const test_support::PlacedPictures pictures(folder.dir().path(),
                                              {{monster_kind_selected_act, 10}, {item_kind_selected_act, 7}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    int first_tab, second_tab, x0, qq0;
    std::uint16_t act;
  } orders[] = {{log_tab_monsters, log_tab_items, 100, 1, item_kind_selected_act},
                {log_tab_items, log_tab_monsters, 90, 0, monster_kind_selected_act}};
  menu_driver::Frames frames;
  mouse_x = 600, mouse_y = 460;
  for (const auto& o : orders) {
    SCOPED_TRACE(o.second_tab);
    menu_page = menu_page_log;
    enter_log_page();
    log_tab = o.first_tab;
    frames.press([] { input_log_page(); }, key_enter);
    ASSERT_NE(log_focus, log_focus_tabs);
    for (int frame = 0; frame < 5; ++frame) draw_log_page(0, 0);  // well up in its hop
    frames.press([] { input_log_page(); }, key_escape);
    ASSERT_EQ(log_focus, log_focus_tabs);
    log_tab = o.second_tab;
    frames.press([] { input_log_page(); }, key_enter);  // the chart opens on kind 0
    ASSERT_NE(log_focus, log_focus_tabs);
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.find(o.act, std::uint16_t(o.qq0)), test_support::drawn_at(o.x0, 35 - 3));
    leave_log_page();
  }
  key_nav_mode = 0;
}

}  // namespace

namespace {

// The item and monster charts' scroll bars run a track of 202 pixels: with nine rows of which
// eight show, the white thumb beside them is 8/9 of it, 179 pixels from 35 below the bar's top,
// and 13 wide from 5 in from the bar's left.
TEST_F(Log, AChartsThumbTakesItsShareOfTheTrack) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int chart_panel_act = 9045;
  const test_support::PlacedPictures pictures(folder.dir().path(), {{chart_panel_act, 3}});
  ASSERT_TRUE(pictures.ok());
  second_kind_rows(9, 9);
  menu_page = menu_page_log;
  enter_log_page();
  const struct {
    int tab, button_x;  // the second kind's button
  } cases[] = {{log_tab_items, 100 + 40 + 5}, {log_tab_monsters, 90 + 26 + 5}};
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    log_focus = log_focus_tabs;
    click_on(frames, c.tab, c.button_x, 40);
    ASSERT_EQ(log_chart_list.item_count, 9);
    screen.clear(0);
    draw_log_page(0, 0);
    const test_support::PicturePlace bar = pictures.find(chart_panel_act, 1);
    ASSERT_TRUE(bar.found);
    expect_thumb(bar.x, bar.y + 35, 202 * 8 / 9);
  }
}

}  // namespace

namespace {

// A gallery page's text from Name.gll counts only when it reaches its end mark: a text cut short
// by the pool's 0xFFFF mark shows nothing below the page, in either gallery.
TEST_F(Log, AGalleryTextCutShortShowsNothing) {
  constexpr std::uint16_t place = first_place + 1;
  folder.dir().write("Name.gll", as_string(name_gll({{5001, "wolf den\xFF\xFF"}, {place, "old town\xFF\xFF"}})));
  close_Name_data();
  open_Name_data();
  constexpr std::uint16_t text = 0xF81F;
  const test_support::TextScreen screen({{26, text}});
  ASSERT_TRUE(screen.ok());
  menu_page = menu_page_log;
  enter_log_page();
  ASSERT_EQ(fame_add(place, 0, 0, fame_type_map), 1);
  set_flag(flag_picture_first + 1);
  for (const int tab : {log_tab_pictures, log_tab_places}) {
    SCOPED_TRACE(tab);
    log_tab = tab;
    log_chart_list.top_item = 1;
    log_chart_list.cursor_row = 0;
    screen.clear(0);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shown = screen.frame();
    EXPECT_EQ(std::count(shown.begin() + 320 * 640, shown.begin() + 440 * 640, text), 0);
  }
  clear_flag(flag_picture_first + 1);
  close_Name_data();
}

}  // namespace

namespace {

// The first kind button of each chart shows its hint as the others do, over the chosen kind's:
// hint 33 on the monster chart, 11 on the item chart, at (60, 448) in colour 26.
TEST_F(Log, TheFirstKindButtonShowsItsOwnHintOverTheChosenKinds) {
  MapsDat db;
  for (int n = 0; n < place_count; ++n) db.places.push_back(std::uint16_t(first_place + n));
  db.hints = {{33, "claws"}, {33 + 2, "long wings"}, {11, "leaves"}, {11 + 3, "round stones"}};
  folder.dir().write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  const test_support::TextScreen screen({{26, hint}});
  ASSERT_TRUE(screen.ok());
  menu_driver::Frames frames;
  const struct {
    int tab, chosen, x;
    const char* text;
  } cases[] = {{log_tab_monsters, 2, 90 + 1, "claws"}, {log_tab_monsters, 2, 90 + 25, "claws"},
               {log_tab_items, 3, 100 + 1, "leaves"}, {log_tab_items, 3, 100 + 39, "leaves"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + " at x " + std::to_string(c.x));
    expect_hint(screen, frames, c.tab, c.chosen, c.x, 40, c.text);
  }
}

// The close button leaves the menu from the log page as from any other, and the charts' lists
// built for the page go with it.
TEST_F(Log, TheCloseButtonOnTheLogPageFreesItsCharts) {
  fame_add(bandit, 0, 0, fame_type_monster);
  fame_add(sword, 1, 0, fame_type_object);
  menu_driver::Frames frames;
  auto step = [] { input_menu_system(); };
  mouse_x = 600, mouse_y = 460;
  GameMode = mode_field;
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  menu_page = menu_page_log;
  enter_log_page();
  frames.run(step);
  frames.press(step, key_right);
  frames.press(step, key_enter);
  ASSERT_EQ(log_focus, log_focus_monsters);
  ASSERT_NE(log_monsters.next, nullptr);
  ASSERT_NE(log_items.next, nullptr);
  key_nav_mode = 0;
  mouse_x = 620, mouse_y = 10;
  frames.run(step);
  frames.press(step, key_mouse1);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(log_monsters.next, nullptr);
  EXPECT_EQ(log_items.next, nullptr);
  EXPECT_EQ(menu_page, menu_page_bar);
  if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The first kind button of each chart's strip takes a click as any other: from another kind, a
// click on its left edge chooses kind 0 and opens its chart.
TEST_F(Log, AClickOnTheFirstKindButtonOpensItsChart) {
  const struct {
    int tab, x, focus;
    int* kind;
  } cases[] = {{log_tab_monsters, 90, log_focus_monsters, &log_monster_kind},
               {log_tab_items, 100, log_focus_items, &log_item_kind}};
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    menu_page = menu_page_log;
    enter_log_page();
    log_tab = c.tab;
    *c.kind = 2;
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = 35;
    frames.run([] { input_log_page(); });
    EXPECT_EQ(menu_hint_key, 0) << "the button's hint";
    frames.press([] { input_log_page(); }, key_mouse1);
    EXPECT_EQ(log_focus, c.focus);
    EXPECT_EQ(*c.kind, 0);
    leave_log_page();
  }
}

}  // namespace

namespace {

// Under the items chart stands the HELP text of the row the cursor is on, the list scrolled or
// not: the row counts from the list's top row shown.
TEST_F(Log, TheChartShowsTheHelpOfTheCursorsRowScrolledOrNot) {
  const std::vector<std::string> helps{"ab", "cd", "ef", "gh", "ij", "kl", "mn", "op", "qr"};
  std::vector<ObjectRecord> objects;
  for (const std::string& h : helps) objects.push_back(ObjectRecord().name("tool").kind(log_item_kinds[1]).help(h));
  folder.dir().write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  for (std::uint16_t id = 1; id <= helps.size(); ++id) fame_add(id, 1, 0, fame_type_object);
  constexpr std::uint16_t help_colour = 0xF81F;
  const test_support::TextScreen screen({{26, help_colour}});
  ASSERT_TRUE(screen.ok());
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  click_on(frames, log_tab_items, 100 + 40 + 13, 40);  // the second kind's button
  ASSERT_EQ(log_focus, log_focus_items);
  ASSERT_EQ(log_chart_list.item_count, int(helps.size()));
  mouse_x = 600, mouse_y = 460;
  const struct {
    int downs, top, row;
  } cases[] = {{0, 0, 0}, {2, 0, 2}, {5, 0, 7}, {1, 1, 7}};  // each after the ones before
  for (const auto& c : cases) {
    for (int i = 0; i < c.downs; ++i) {
      screen.clear(0);
      draw_log_page(0, 0);  // the frame's draw places the chart's list
      frames.press([] { input_log_page(); }, key_down);
    }
    ASSERT_EQ(log_chart_list.top_item, c.top);
    ASSERT_EQ(log_chart_list.cursor_row, c.row);
    const std::string& help = helps[std::size_t(c.top + c.row)];
    SCOPED_TRACE(help);
    screen.clear(0);
    draw_log_page(0, 0);
    expect_written(screen.frame(), {{&font_20, 109, 350, help, help_colour, GLYPH_BOLD_SHADOW}}, help_colour, 0, 340,
                   640, 440);
  }
  leave_log_page();
  key_nav_mode = 0;
}

}  // namespace

namespace {

// A kind strip holds its kinds' buttons and no more: the frames of its animation before the first
// kind's and after the last kind's stay off the screen, though the animation has them.
TEST_F(Log, AKindStripDrawsNoButtonPastItsKinds) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int monster_kind_act = 9098, item_kind_act = 9060;
  const test_support::PlacedPictures pictures(folder.dir().path(), {{monster_kind_act, 11}, {item_kind_act, 8}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    int tab;
    std::uint16_t act;
    std::vector<int> unused;  // the frames no kind of the strip shows
    int last;                 // the last kind's frame
    test_support::PicturePlace last_at;
  } strips[] = {{log_tab_monsters, monster_kind_act, {10}, 9, test_support::drawn_at(90 + 26 * 9, 35)},
                {log_tab_items, item_kind_act, {0, 7}, 6, test_support::drawn_at(100 + 40 * 5, 35)}};
  menu_page = menu_page_log;
  enter_log_page();
  log_monster_kind = log_item_kind = 1;
  for (const auto& s : strips) {
    SCOPED_TRACE(s.tab);
    log_tab = s.tab;
    screen.clear(0);
    draw_log_page(0, 0);
    EXPECT_EQ(pictures.find(s.act, s.last), s.last_at);
    for (int qq : s.unused) EXPECT_EQ(pictures.find(s.act, qq), test_support::PicturePlace{}) << qq;
  }
  leave_log_page();
}

}  // namespace

namespace {

// The log page's hint line, at (60, 448) in font 20, colour 26, outlined: over a tab the tab's
// hint (24 + the tab); on a chart's tab the hint of the kind button under the pointer, else of the
// chosen kind (33 + a monster kind, 11 + an item kind); on the missions' tab, off the tabs, none.
TEST_F(Log, TheHintLineNamesTheTabOrKindUnderThePointer) {
  MapsDat db;
  for (int t = 0; t < log_tab_count; ++t) db.hints.push_back({std::uint16_t(24 + t), "tab " + std::to_string(t)});
  for (int k = 0; k < 10; ++k) db.hints.push_back({std::uint16_t(33 + k), "monster kind " + std::to_string(k)});
  for (int k = 0; k < 6; ++k) db.hints.push_back({std::uint16_t(11 + k), "item kind " + std::to_string(k)});
  folder.dir().write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  constexpr std::uint16_t hint_ink = 0xF81F;
  const test_support::TextScreen screen({{26, hint_ink}});
  ASSERT_TRUE(screen.ok());
  menu_driver::Frames frames;
  menu_page = menu_page_log;
  enter_log_page();
  key_nav_mode = 0;
  const struct {
    const char* what;
    int tab, x, y;
    std::string hint;  // empty: no hint line
  } cases[] = {{"over the items' tab", log_tab_missions, 120 + 26 * 2 + 5, 20, "tab 2"},
               {"over the places' tab", log_tab_items, 120 + 26 * 3 + 5, 20, "tab 3"},
               {"the chosen monster kind", log_tab_monsters, 600, 300, "monster kind 4"},
               {"over monster kind 3", log_tab_monsters, 90 + 26 * 3 + 5, 40, "monster kind 3"},
               {"the chosen item kind", log_tab_items, 600, 300, "item kind 3"},
               {"over item kind 4", log_tab_items, 100 + 40 * 4 + 5, 40, "item kind 4"},
               {"the missions' tab", log_tab_missions, 600, 300, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_tab = c.tab;
    log_focus = log_focus_tabs;
    log_monster_kind = 4, log_item_kind = 3;  // neither the tab's number
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_log_page(); });
    screen.clear(0);
    draw_log_page(0, 0);
    const std::vector<std::uint16_t> shown = screen.frame();
    std::vector<test_support::WrittenText> texts;
    if (!c.hint.empty()) texts.push_back({&font_20, 60, 448, c.hint, hint_ink, GLYPH_BOLD_OUTLINE});
    const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
    int differ = 0;
    for (std::size_t i = 640 * 440; i < shown.size(); ++i) differ += shown[i] != expected[i];
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(test_support::match_ink(shown, expected, hint_ink, 0, 440, 640, 480).written > 0, !c.hint.empty());
  }
  leave_log_page();
}

}  // namespace

namespace {

// The highlight bars are as large as their lists' rows want: the mission list's 510 x 32 from 10
// left of the list, the monsters chart's 260 x 32 from its left edge (a stretched picture reaching
// a pixel further).
TEST_F(Log, TheHighlightBarsSpanTheirListsRows) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int select_bar_act = 9043;  // 1 the bar
  const test_support::PlacedPictures pictures(folder.dir().path(), {{select_bar_act, 2}});
  ASSERT_TRUE(pictures.ok());
  second_kind_rows(0, 3);
  set_flag(flag_mission_accepted_first);
  menu_page = menu_page_log;
  enter_log_page();
  log_focus = log_focus_missions;
  ASSERT_EQ(log_current_missions.item_count, 1);
  screen.clear(0);
  draw_log_page(0, 0);
  EXPECT_EQ(pictures.corner(select_bar_act, 1), test_support::drawn_at(86, 86));
  EXPECT_EQ(pictures.far_corner(select_bar_act, 1), test_support::drawn_at(86 + 510 + 1, 86 + 32 + 1));
  menu_driver::Frames frames;
  click_on(frames, log_tab_monsters, 90 + 26 + 13, 40);  // the second kind's button
  ASSERT_EQ(log_focus, log_focus_monsters);
  log_chart_list.cursor_row = 1;
  screen.clear(0);
  draw_log_page(0, 0);
  EXPECT_EQ(pictures.corner(select_bar_act, 1), test_support::drawn_at(96, 70 + 20 + 30));
  EXPECT_EQ(pictures.far_corner(select_bar_act, 1), test_support::drawn_at(96 + 260 + 1, 70 + 20 + 30 + 32 + 1));
  leave_log_page();
  clear_flag(flag_mission_accepted_first);
}

}  // namespace

namespace {

// A click on a kind button sounds 305 for the click and, when it changes the kind, 305 again as
// the chart is recounted: twice on another kind, once on the kind already shown.
TEST_F(Log, AClickOnAnotherKindSoundsTheTabTwiceAndOnTheShownKindOnce) {
  fixtures::TempFolder sound_folder{true};
  menu_driver::SoundCounter sounds(sound_folder.path(), {sfx_tab});
  ASSERT_TRUE(sounds.open());
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  menu_page = menu_page_log;
  enter_log_page();
  const auto click = [&](int tab, int x) {
    click_on(frames, tab, x, 40);
    mouse_x = 600, mouse_y = 460;
  };
  constexpr int monster_x = 90 + 5, item_x = 100 + 5;  // the first kind's button
  menu_driver::expect_step_sounds(sounds, {sfx_tab}, {
      {"the second monster kind", [&] { click(log_tab_monsters, monster_x + 26); }, {{sfx_tab, 2}}},
      {"the same kind again", [&] { click(log_tab_monsters, monster_x + 26); }, {{sfx_tab, 1}}},
      {"the fourth monster kind", [&] { click(log_tab_monsters, monster_x + 26 * 3); }, {{sfx_tab, 2}}},
      {"the third item kind", [&] { click(log_tab_items, item_x + 40 * 2); }, {{sfx_tab, 2}}},
      {"the same item kind again", [&] { click(log_tab_items, item_x + 40 * 2); }, {{sfx_tab, 1}}},
  });
  EXPECT_EQ(log_monster_kind, 3);
  EXPECT_EQ(log_item_kind, 2);
  key_nav_mode = 0;
}

}  // namespace

namespace {

// Twenty-four missions under way fill two pages of twelve rows: the list's scroll bar stands at
// the list's right, and its white thumb, 13 wide from 5 inside the bar, takes half of its
// 257-pixel track.
TEST_F(Log, TheMissionListsThumbTakesItsShareOfTheTrack) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int missions = 24;
  for (int m = 0; m < missions; ++m) set_flag(flag_mission_accepted_first + m);
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_missions;
  ASSERT_EQ(log_current_missions.item_count, missions);
  log_focus = log_focus_missions;
  input_log_page();  // the list's input sets its thumb
  screen.clear(0);
  draw_log_page(0, 0);
  constexpr int bar_x = 96 + 495;
  expect_thumb(bar_x, 86 + 35, 257 / 2);
  for (int m = 0; m < missions; ++m) clear_flag(flag_mission_accepted_first + m);
}

}  // namespace

namespace {

// The first tab (the missions) answers the pointer as the others do: hovering it shows its hint,
// and a click from another tab goes back to it with sound 305 and gives its list the focus.
TEST_F(Log, ThePointerReachesTheFirstTabToo) {
  fixtures::TempFolder sound_folder{true};
  menu_driver::SoundCounter sounds(sound_folder.path(), {sfx_tab});
  ASSERT_TRUE(sounds.open());
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  menu_page = menu_page_log;
  enter_log_page();
  key_nav_mode = 0;
  mouse_x = 120 + 26 * log_tab_items + 5, mouse_y = 20;
  frames.press([] { input_log_page(); }, key_mouse1);
  ASSERT_EQ(log_tab, log_tab_items);
  sounds.reset();
  mouse_x = 120 + 5, mouse_y = 20;
  frames.run([] { input_log_page(); });
  EXPECT_EQ(log_hint_on, 1);
  EXPECT_EQ(menu_hint_key, log_tab_missions);
  EXPECT_EQ(log_tab, log_tab_items) << "hovering chooses nothing";
  frames.press([] { input_log_page(); }, key_mouse1);
  EXPECT_EQ(log_tab, log_tab_missions);
  EXPECT_EQ(log_focus, log_focus_missions);
  EXPECT_EQ(sounds.played(sfx_tab), 1);
  mouse_x = 600, mouse_y = 460;
}

}  // namespace

namespace {

// The monster chart stands the monster's model at the world's origin, where the chart's camera
// frames it. The model here is a small plate held far out toward the eye, where a model standing
// even one unit aside would show several pixels aside: the plate's middle on the screen is where
// the chart's view puts the plate's own middle.
TEST_F(Log, TheMonsterChartStandsItsModelAtTheOrigin) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  folder.write_indexes();
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  const G3dVector middle{-190, 40, -800, 0};
  kit::PlyModelSpec plate = kit::box_model(40, 40, 2, 3, 1);
  for (G3dVertex& v : plate.vertices) v.x += middle.x, v.y += middle.y - 20, v.z += middle.z;
  kit::set_bounds(plate, 0);
  folder.write_model(monster_model, kit::ply_file(plate));
  std::vector<std::vector<std::uint8_t>> poses(56);
  poses[55] = kit::act_script("RF " + std::to_string(monster_model) + "; TP 0; PA 0; ED; OV");
  const test_support::OpenArchives archives(folder.dir().path(), {{wolf, kit::act_block(poses)}}, {});
  ASSERT_TRUE(archives.ok());
  fame_add(wolf, 0, 0, fame_type_monster);
  const Camera camera = field_camera;
  menu_page = menu_page_log;
  enter_log_page();
  log_tab = log_tab_monsters;
  log_monster_kind = 1;
  // As the menu's frame does before it draws a page: the camera steps onto its goals.
  field_camera.update();
  field_camera.apply_view();
  screen.clear(0);
  draw_log_page(0, 0);
  G3dMatrix view{};
  g3d_view_get_projection_view(&view);
  G3dScreenVertex at{};
  renderer.to_screen(&view, middle.x, middle.y, middle.z, &at);
  ASSERT_GT(at.x, 100.0f);  // well inside the screen: the whole plate is drawn
  ASSERT_LT(at.x, 540.0f);
  const int row = int(at.y);
  ASSERT_GT(row, 0);
  ASSERT_LT(row, 480);
  int left = -1, right = -1;
  for (int x = 0; x < 640; ++x)
    if (test_support::ScreenDevice::pixel(x, row) != 0) {
      if (left < 0) left = x;
      right = x;
    }
  ASSERT_GE(left, 0) << "the plate is drawn";
  EXPECT_NEAR((left + right + 1) / 2.0f, at.x, 1.0f);
  menu_model = ActInstance{};  // its animation goes with the archives
  field_camera = camera;
}

// Two inputs in one frame on the log page: a click on a tab, a list button or a kind button
// chooses what it is on whatever Left or Right comes with it; the keys alone on the tab strip move
// the tab, then Enter opens the tab reached.
TEST_F(Log, TwoInputsInOneFrameChooseWhatTheyAimAt) {
  const struct {
    const char* what;
    int tab;  // the tab chosen before the frame
    int x, y;
    std::initializer_list<KeyCode> keys;
    int tab_after, focus, list_or_kind;  // the list or kind chosen; -1 to skip
  } cases[] = {
      {"click on the places tab with right", log_tab_missions, 205, 20, {key_mouse1, key_right}, log_tab_places,
       log_focus_tabs, -1},
      {"click on the monsters tab with right", log_tab_missions, 150, 20, {key_mouse1, key_right}, log_tab_monsters,
       log_focus_monsters, 0},
      {"click on the fourth monster kind with left", log_tab_monsters, 90 + 26 * 3 + 13, 40,
       {key_mouse1, key_left}, log_tab_monsters, log_focus_monsters, 3},
      {"click on the second mission list with right", log_tab_missions, 300, 50, {key_mouse1, key_right},
       log_tab_missions, log_focus_missions, missions_finished},
      {"right with enter on the tab strip", log_tab_missions, 600, 300, {key_right, key_enter}, log_tab_monsters,
       log_focus_monsters, 0},
  };
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    menu_page = menu_page_log;
    enter_log_page();
    log_tab = c.tab;
    frames.rest();
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_log_page(); }, c.keys);
    frames.run([] {});  // the keys up again
    EXPECT_EQ(log_tab, c.tab_after);
    EXPECT_EQ(log_focus, c.focus);
    if (c.list_or_kind >= 0) {
      EXPECT_EQ(c.focus == log_focus_missions ? log_sub_tab : log_monster_kind, c.list_or_kind);
    }
    leave_log_page();
  }
}

}  // namespace
