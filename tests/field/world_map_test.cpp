// The world map: its place table, pointing and the nearest place, the journey (the yes/no box,
// the marker's truncated steps, the fade and the place's talk), the item mode and the clouds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <set>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/random_r250.h"
#include "data/item_list.h"
#include "data/party.h"
#include "field/world_map.h"
#include "g3d/act_draw.h"
#include "platform/display_seams.h"
#include "script/talk_files.h"
#include "script/talk_interpreter.h"
#include "script/talk_queue.h"
#include "tests/field/sample_map_test.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/placed_pictures.h"
#include "data/map_role.h"
#include "data/object_db.h"
#include "field/world_map_seams.h"
#include "script/talk_files_seams.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/g3d/screen_device.h"
#include "ui/cursor.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"

namespace {
using field_test::SampleMapTest;

// Clouds drawn with the view scrolled this far show nowhere on the screen: they only drift.
constexpr int off_screen = -100000;

struct PlaceRow {
  std::uint16_t x, y, flag;
  std::string name;
  std::uint16_t act = kit::sample_village_place_act;
};

std::vector<std::uint8_t> place_table(const std::vector<PlaceRow>& rows, bool end_mark = true) {
  kit::ByteWriter w;
  for (const PlaceRow& r : rows) {
    for (std::uint32_t v : {std::uint32_t(r.act), 0u, std::uint32_t(r.x), std::uint32_t(r.y),
                            std::uint32_t(r.flag), std::uint32_t(r.flag) + 100})
      w.u16(v);
    for (char c : r.name) w.u8(std::uint8_t(c));
    w.u8('%');
    w.u8('Q');
  }
  if (end_mark) w.u16(0xFFFF);
  return w.bytes;
}

class WorldMap : public SampleMapTest {
 protected:
  WorldMap() {
    for (std::uint16_t f : {kit::sample_village_place, kit::sample_path_place}) set_flag(f);
    game_map_place = kit::sample_village_place;
    read_maps_role(0);  // the party, whose narrator speaks the yes/no box, and the leader
  }
  ~WorldMap() override {
    leave_game_map();
    del_all_talkmsg();
    del_all_tbutton();
    for (MapRole& ev : TalkEventQueue) ev = MapRole{};
    for (std::uint16_t f : {kit::sample_village_place, kit::sample_path_place}) clear_flag(f);
    game_map = GameMapView{};
  }
  // One frame of input with k pressed (apart enough from the last press not to be a double one).
  void press(KeyCode k) {
    key_time_ += 5000;
    grp_input.update_key(key_time_, k, 0);
    grp_input.update_key(key_time_ + 1, k, 0);
    grp_input.update_key(key_time_ + 2, k, 1);
    input_game_map();
    grp_input.update_key(key_time_ + 3, k, 0);
  }
  // Confirms the highlighted place and answers the yes/no box with a button (0 "是").
  void confirm_and_answer(int button) {
    press(key_enter);
    ASSERT_EQ(game_map.step, game_map_asking);
    tbutton_choice = button;
    tbutton_confirmed = 1;
    update_game_map();
  }
  std::uint32_t key_time_ = 0;
};

TEST_F(WorldMap, TheTableBuildsABackwardListWithPictureSizesAndCutNames) {
  // A name of 23 bytes, then a two-byte character that would end at byte 25: cut before it.
  const std::string long_name = std::string(22, 'a').append("\xB2M").append("bbb");
  ASSERT_EQ(read_game_map(place_table({{10, 20, 30, "one"}, {40, 50, 31, long_name}})), 1);
  const GameMapPlace* p = game_map_places();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->flag, 31);
  EXPECT_EQ(p->talk, 131);
  EXPECT_EQ(std::strlen(p->name), 22u);
  EXPECT_EQ(p->x, 40);
  EXPECT_EQ(p->width, 40);  // the village's picture
  EXPECT_EQ(p->height, 40);
  ASSERT_NE(p->next, nullptr);
  EXPECT_STREQ(p->next->name, "one");
  EXPECT_EQ(p->next->next, nullptr);
}

// A place whose picture is a cell of a sheet is as large as that cell, not as the whole sheet:
// the pointer past the cell points at no place.
TEST_F(WorldMap, APlaceDrawnFromASheetIsTheSizeOfOneCell) {
  constexpr int sheet_act = 9500, sheet_tsw = 9501;
  kit::TswPicture sheet;
  sheet.frames = {kit::solid_picture(32, 16, 40, 250, 40)};  // two cells of 16 x 16
  const test_support::OpenArchives archives(
      dir.path() / "sheet",
      {{sheet_act, kit::act_block({kit::act_script("RF " + std::to_string(sheet_tsw) +
                                                   "; TP 2; FX 0; SI 0 0 32 16 16 16; CP 0 0 0; PA 0; ED; OV")})}},
      {{sheet_tsw, sheet}});
  ASSERT_TRUE(archives.ok());
  constexpr int place_flag = 50;  // the place shows while this flag is set
  ASSERT_EQ(read_game_map(place_table({{100, 100, place_flag, "A", sheet_act}})), 1);
  EXPECT_EQ(game_map_places()->width, 16);
  EXPECT_EQ(game_map_places()->height, 16);
  set_flag(place_flag);
  game_map.scroll_x = game_map.scroll_y = 0;
  pick_game_map_place(124, 108);
  EXPECT_EQ(game_map.highlighted, 0) << "past the first cell";
  pick_game_map_place(108, 108);
  EXPECT_EQ(game_map.highlighted, place_flag);
  clear_flag(place_flag);
}

TEST_F(WorldMap, ATableThatEndsInsideARecordFails) {
  auto bytes = place_table({{10, 20, 30, "one"}}, false);
  bytes.resize(bytes.size() - 2);
  EXPECT_EQ(read_game_map(bytes), 0) << "the name runs into the end";
  bytes = place_table({{10, 20, 30, "one"}}, false);  // no end mark: the table ends after the record
  EXPECT_EQ(read_game_map(bytes), 1);
  bytes.push_back(7);  // an odd byte after it
  bytes.push_back(0);
  bytes.push_back(0);
  EXPECT_EQ(read_game_map(bytes), 0);
  bytes.pop_back();  // two bytes, no end mark: the start of a record that is not there
  EXPECT_EQ(read_game_map(bytes), 0);
  // A name cut short by the end mark is no name: the table fails rather than end on a nameless place.
  bytes = place_table({{10, 20, 30, ""}});
  bytes.erase(bytes.end() - 4, bytes.end() - 2);  // the name's %Q
  EXPECT_EQ(read_game_map(bytes), 0) << "the name runs into the end mark";
}

TEST_F(WorldMap, TheNearestPlaceIsTheClosestInXOnThatSide) {
  // Table order A..E: the list runs E..A, so of two at the same x the later one is found first.
  ASSERT_EQ(read_game_map(place_table({{100, 0, 50, "A"}, {300, 0, 51, "B"}, {300, 0, 52, "C"},
                                       {500, 0, 53, "D"}, {700, 0, 54, "E"}})), 1);
  for (int f : {50, 51, 52, 54}) set_flag(f);  // D cannot be chosen
  struct Case {
    int from_x;
    bool left;
    std::uint16_t expected;  // 0: unchanged
  };
  const Case cases[] = {{700, true, 52}, {300, true, 50}, {300, false, 54}, {100, false, 52},
                        {100, true, 0},  {700, false, 0}, {600, false, 54}};
  for (const Case& c : cases) {
    game_map.highlighted = 99;
    game_map.highlight_x = c.from_x;
    select_nearest_game_map_place(c.left);
    EXPECT_EQ(game_map.highlighted, c.expected ? c.expected : 99) << c.from_x << (c.left ? " left" : " right");
  }
  for (int f : {50, 51, 52, 54}) clear_flag(f);
}

TEST_F(WorldMap, PointingTakesTheRectangleWithItsEdges) {
  enter_game_map(0);
  game_map.scroll_x = -100, game_map.scroll_y = -50;
  // The village at (420, 300), 40 x 40, shows at (320, 250)-(360, 290).
  for (auto [x, y, hit] : {std::tuple{320, 250, true}, std::tuple{360, 290, true}, std::tuple{361, 290, false},
                           std::tuple{319, 260, false}}) {
    pick_game_map_place(x, y);
    EXPECT_EQ(game_map.highlighted, hit ? kit::sample_village_place : 0) << x << "," << y;
  }
  clear_flag(kit::sample_village_place);
  pick_game_map_place(330, 260);
  EXPECT_EQ(game_map.highlighted, 0) << "a place whose flag is clear cannot be chosen";
}

TEST_F(WorldMap, EnteringCentresOnThePlaceAndClampsTheView) {
  enter_game_map(kit::sample_path_place);
  EXPECT_EQ(GameMode, mode_world_map);
  EXPECT_EQ(game_map_place, kit::sample_path_place);
  EXPECT_EQ(game_map.highlighted, kit::sample_path_place);
  EXPECT_EQ(game_map.scroll_x, 320 - 860);
  EXPECT_EQ(game_map.scroll_y, -160) << "240 - 420 is past the bottom";
  EXPECT_EQ(game_map.marker_x, 860 + 16);
  const GameMapPlace* path = game_map_places();
  while (path && path->flag != kit::sample_path_place) path = path->next;
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(game_map.marker_y, path->y + path->height / 2) << "the marker stands on the place's middle";
  centre_game_map_view(400, 300);
  EXPECT_EQ(game_map.scroll_x, 320 - 400) << "inside the map the point comes to the screen's middle";
  EXPECT_EQ(game_map.scroll_y, 240 - 300);
  centre_game_map_view(0, 0);
  EXPECT_EQ(game_map.scroll_x, 0);
  centre_game_map_view(5000, 5000);
  EXPECT_EQ(game_map.scroll_x, game_map_scroll_min_x);
  EXPECT_EQ(game_map.scroll_y, game_map_scroll_min_y);
}

// The pointer at an edge of the screen scrolls the view 10 a frame toward that edge's side; a
// drag with the left button moves the view with the pointer.
TEST_F(WorldMap, ThePointerScrollsTheViewAtTheEdgesAndByDragging) {
  const int pointer[2] = {mouse_x, mouse_y};
  enter_game_map(kit::sample_village_place);
  const struct {
    int x, y, dx, dy;
  } edges[] = {{5, 240, 10, 0}, {635, 240, -10, 0}, {320, 5, 0, 10}, {320, 475, 0, -10}};
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
    centre_game_map_view(800, 300);
    const int sx = game_map.scroll_x, sy = game_map.scroll_y;
    mouse_x = e.x, mouse_y = e.y;
    input_game_map();
    EXPECT_EQ(game_map.scroll_x, sx + e.dx);
    EXPECT_EQ(game_map.scroll_y, sy + e.dy);
  }
  centre_game_map_view(800, 300);
  const int sx = game_map.scroll_x, sy = game_map.scroll_y;
  mouse_x = 320, mouse_y = 240;
  key_time_ += 5000;
  grp_input.update_key(key_time_, key_mouse1, 0);
  grp_input.update_key(key_time_ + 1, key_mouse1, 0);
  grp_input.update_key(key_time_ + 2, key_mouse1, 1);
  input_game_map();  // the press starts the drag
  mouse_x = 300, mouse_y = 250;
  grp_input.update_key(key_time_ + 3, key_mouse1, 1);
  input_game_map();
  EXPECT_EQ(game_map.scroll_x, sx - 20);
  EXPECT_EQ(game_map.scroll_y, sy + 10);
  draw_game_map();
  EXPECT_EQ(cursor_act.qq, 8) << "the dragging cursor";
  grp_input.update_key(key_time_ + 4, key_mouse1, 0);
  grp_input.update_key(key_time_ + 5, key_mouse1, 0);
  mouse_x = 320, mouse_y = 240;
  input_game_map();
  draw_game_map();
  EXPECT_EQ(cursor_act.qq, 9) << "the world map's cursor";
  // A click on the bare map, released where it was pressed, lets go of the drag as well.
  key_time_ += 5000;
  grp_input.update_key(key_time_, key_mouse1, 0);
  grp_input.update_key(key_time_ + 1, key_mouse1, 0);
  grp_input.update_key(key_time_ + 2, key_mouse1, 1);
  input_game_map();
  EXPECT_EQ(game_map.dragging, 1);
  grp_input.update_key(key_time_ + 3, key_mouse1, 0);
  grp_input.update_key(key_time_ + 4, key_mouse1, 0);
  input_game_map();
  draw_game_map();
  EXPECT_EQ(game_map.step, game_map_choosing) << "nothing was asked";
  EXPECT_EQ(cursor_act.qq, 9) << "a still click leaves the world map's cursor";
  mouse_x = pointer[0], mouse_y = pointer[1];
}

// A map the travel item opened, left with Escape in the middle of a drag, opens again with no drag
// under way: the world map's cursor, and the held button scrolls nothing from the last visit.
TEST_F(WorldMap, AMapLeftDuringADragOpensAgainWithoutIt) {
  std::vector<fixtures::ObjectRecord> objects(travel_item - 1, fixtures::ObjectRecord::empty_record());
  objects.push_back(fixtures::ObjectRecord().name("T").kind(201));
  install_item_data(fixtures::objdata_gll(objects));
  add_item(&party_bag, travel_item, 1, 1);
  const int pointer[2] = {mouse_x, mouse_y};
  ASSERT_EQ(set_game_map_item_mode(1), 1);
  enter_game_map(0);
  centre_game_map_view(800, 300);
  mouse_x = 320, mouse_y = 240;
  key_time_ += 5000;
  grp_input.update_key(key_time_, key_mouse1, 0);
  grp_input.update_key(key_time_ + 1, key_mouse1, 1);
  input_game_map();  // the press starts the drag
  ASSERT_EQ(game_map.dragging, 1);
  grp_input.update_key(key_time_ + 2, key_escape, 0);
  grp_input.update_key(key_time_ + 3, key_escape, 1);
  input_game_map();
  grp_input.update_key(key_time_ + 4, key_escape, 0);
  ASSERT_EQ(GameMode, mode_field) << "left with the button still held";
  ASSERT_EQ(set_game_map_item_mode(1), 1);
  enter_game_map(0);
  centre_game_map_view(800, 300);
  const int sx = game_map.scroll_x, sy = game_map.scroll_y;
  EXPECT_EQ(game_map.dragging, 0);
  mouse_x = 300, mouse_y = 250;
  grp_input.update_key(key_time_ + 5, key_mouse1, 1);
  input_game_map();
  EXPECT_EQ(game_map.scroll_x, sx);
  EXPECT_EQ(game_map.scroll_y, sy);
  grp_input.update_key(key_time_ + 6, key_mouse1, 0);
  leave_game_map();
  del_item(&party_bag, travel_item, 1);
  mouse_x = pointer[0], mouse_y = pointer[1];
}

// Neither the pointer at an edge nor a drag scrolls the view past the map's edges.
TEST_F(WorldMap, ScrollingStopsAtTheMapsEdges) {
  const int pointer[2] = {mouse_x, mouse_y};
  enter_game_map(kit::sample_village_place);
  const struct {
    int centre_x, centre_y;  // the view is centred here first: at one of its limits
    int mouse_x, mouse_y;    // the pointer at the edge toward that limit
    int scroll_x, scroll_y;
  } edges[] = {
      {0, 0, 5, 240, 0, 0},
      {0, 0, 320, 5, 0, 0},
      {5000, 5000, 635, 240, game_map_scroll_min_x, game_map_scroll_min_y},
      {5000, 5000, 320, 475, game_map_scroll_min_x, game_map_scroll_min_y},
  };
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << e.mouse_x << "," << e.mouse_y);
    centre_game_map_view(e.centre_x, e.centre_y);
    mouse_x = e.mouse_x, mouse_y = e.mouse_y;
    input_game_map();
    EXPECT_EQ(game_map.scroll_x, e.scroll_x);
    EXPECT_EQ(game_map.scroll_y, e.scroll_y);
  }
  // A drag down and to the right from the top-left limit.
  centre_game_map_view(0, 0);
  mouse_x = 320, mouse_y = 240;
  key_time_ += 5000;
  grp_input.update_key(key_time_, key_mouse1, 0);
  grp_input.update_key(key_time_ + 1, key_mouse1, 0);
  grp_input.update_key(key_time_ + 2, key_mouse1, 1);
  input_game_map();
  mouse_x = 370, mouse_y = 290;
  grp_input.update_key(key_time_ + 3, key_mouse1, 1);
  input_game_map();
  EXPECT_EQ(game_map.scroll_x, 0);
  EXPECT_EQ(game_map.scroll_y, 0);
  grp_input.update_key(key_time_ + 4, key_mouse1, 0);
  input_game_map();
  mouse_x = pointer[0], mouse_y = pointer[1];
}

// With game flag 3824 the special marker bobs: one pixel every fifth frame drawn, up to 4 and back to 0.
TEST_F(WorldMap, TheSpecialMarkerBobsAPixelEveryFifthFrame) {
  set_flag(flag_special_place);
  enter_game_map(kit::sample_village_place);
  std::vector<int> bobs;
  update_game_map();
  EXPECT_EQ(game_map.bob_frames, 0) << "the map's update leaves the bob to the draw";
  for (int frame = 1; frame <= 45; ++frame) {
    draw_game_map();
    if (frame % 5 == 0) bobs.push_back(game_map.bob);
    if (frame == 4) { EXPECT_EQ(game_map.bob, 0) << "four frames: still at rest"; }
  }
  EXPECT_EQ(bobs, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1}));
  clear_flag(flag_special_place);
}

TEST_F(WorldMap, ASavedPlaceTheTableLacksOpensWithNothingHighlighted) {
  enter_game_map(4000);
  EXPECT_EQ(GameMode, mode_world_map);
  EXPECT_EQ(game_map.highlighted, 0);
  EXPECT_TRUE(logged("[4000]"));
  press(key_enter);
  EXPECT_EQ(game_map.step, game_map_choosing) << "nothing to confirm";
}

TEST_F(WorldMap, TheJourneyAsksWalksInTruncatedStepsFadesAndQueuesThePlacesTalk) {
  enter_game_map(kit::sample_village_place);
  press(key_right);
  EXPECT_EQ(game_map.highlighted, kit::sample_path_place);
  press(key_enter);
  EXPECT_EQ(game_map.step, game_map_asking);
  EXPECT_EQ(talkmsg_count(), 1);
  tbutton_choice = 0;
  tbutton_confirmed = 1;  // "是"
  update_game_map();
  EXPECT_EQ(game_map.step, game_map_walking);
  EXPECT_EQ(game_map_place, kit::sample_path_place);
  const int tx = 860 + 16, ty = 420 + 16;
  EXPECT_EQ(game_map.target_x, tx);
  int frames = 0;
  while (game_map.step == game_map_walking && frames < 1000) {
    const int x = game_map.marker_x, y = game_map.marker_y;
    update_game_map();
    if (game_map.step == game_map_walking) {
      EXPECT_LE(std::abs(game_map.marker_x - x), 4) << "each axis of a 5-unit step is truncated";
      EXPECT_LE(std::abs(game_map.marker_y - y), 4);
    }
    ++frames;
  }
  ASSERT_EQ(game_map.step, game_map_fading);
  EXPECT_LE(std::hypot(tx - game_map.marker_x, ty - game_map.marker_y), 5.0);
  screen_fade.done = 1;
  update_game_map();
  EXPECT_EQ(GameMode, mode_field);
  // The place's talk ran in the same update: it took the party to the path.
  EXPECT_EQ(map_record.map_number, fixtures::sample_path);
  EXPECT_EQ(gmMapRole[player_role_index].X, float(kit::sample_path_from_village.x));
}

// Right and Up step to the nearest place on the right, Left and Down to the nearest on the left.
TEST_F(WorldMap, TheArrowKeysStepRightWithRightOrUpAndLeftWithLeftOrDown) {
  const struct {
    KeyCode key;
    std::uint16_t from, to;
  } cases[] = {{key_right, kit::sample_village_place, kit::sample_path_place},
               {key_up, kit::sample_village_place, kit::sample_path_place},
               {key_left, kit::sample_path_place, kit::sample_village_place},
               {key_down, kit::sample_path_place, kit::sample_village_place}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.key));
    enter_game_map(c.from);
    press(c.key);
    EXPECT_EQ(game_map.highlighted, c.to);
    leave_game_map();
  }
}

// An arrow key that chooses a place the screen's side cuts off brings the view round to show it
// whole; a place already whole on the screen leaves the view where it is.
TEST_F(WorldMap, AnArrowKeyOntoAPlaceCutOffByASideBringsItIntoView) {
  const int pointer[2] = {mouse_x, mouse_y};
  mouse_x = 320, mouse_y = 240;  // away from the edges that scroll the view
  const struct {
    const char* what;
    int scroll_x;
    KeyCode key;
    std::uint16_t from, to;
    bool moves;
  } cases[] = {{"cut off on the right", 624 - 860, key_right, kit::sample_village_place, kit::sample_path_place, true},
               {"a pixel past the right", 609 - 860, key_right, kit::sample_village_place, kit::sample_path_place, true},
               {"whole at the right", 608 - 860, key_right, kit::sample_village_place, kit::sample_path_place, false},
               {"cut off on the left", -10 - 420, key_left, kit::sample_path_place, kit::sample_village_place, true},
               {"whole at the left", 0 - 420, key_left, kit::sample_path_place, kit::sample_village_place, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enter_game_map(c.from);
    game_map.scroll_x = c.scroll_x;
    press(c.key);
    ASSERT_EQ(game_map.highlighted, c.to);
    const GameMapPlace* p = game_map_places();
    while (p && p->flag != c.to) p = p->next;
    ASSERT_NE(p, nullptr);
    const int left = p->x + game_map.scroll_x;
    EXPECT_GE(left, 0);
    EXPECT_LE(left + p->width, 640);
    EXPECT_EQ(game_map.scroll_x != c.scroll_x, c.moves);
    leave_game_map();
  }
  mouse_x = pointer[0], mouse_y = pointer[1];
}

// The question stands in the narrator's 280 x 90 box at (180, 150), names the place, lets a
// cancel key answer it, and puts the pointer at (364, 210), by the answers.
TEST_F(WorldMap, TheQuestionBoxNamesThePlaceAndTakesThePointer) {
  enter_game_map(0);
  tbutton_cancel_allowed = 0;
  press(key_enter);
  ASSERT_EQ(game_map.step, game_map_asking);
  const TalkMsg* box = talkmsg_head();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->cur_x, 180);
  EXPECT_EQ(box->cur_y, 150);
  EXPECT_EQ(box->cur_w, 280);
  EXPECT_EQ(box->cur_h, 90);
  // %C9<name>  %C0是否進入？
  const std::string question = std::string("%C9") + game_map.chosen.name + "  %C0\xACO\xA7_\xB6i\xA4J\xA1H";
  EXPECT_EQ(std::string(box->text).rfind(question, 0), 0u) << box->text;
  EXPECT_EQ(tbutton_cancel_allowed, 1);
  EXPECT_EQ(grp_input.mouse_x(), 364);
  EXPECT_EQ(grp_input.mouse_y(), 210);
}

TEST_F(WorldMap, TheItemModeSpendsTheItemOnYesAndNothingOnEscape) {
  clear_flag(kit::sample_village_place);
  EXPECT_EQ(set_game_map_item_mode(1), 0) << "no travel from a place whose flag is clear";
  set_flag(kit::sample_village_place);
  std::vector<fixtures::ObjectRecord> objects(travel_item - 1, fixtures::ObjectRecord::empty_record());
  objects.push_back(fixtures::ObjectRecord().name("T").kind(201));
  install_item_data(fixtures::objdata_gll(objects));
  add_item(&party_bag, travel_item, 2, 2);
  ASSERT_EQ(get_item_num(&party_bag, travel_item), 2);

  for (KeyCode leave : {key_escape, key_lctrl, key_rctrl}) {
    SCOPED_TRACE(int(leave));
    ASSERT_EQ(set_game_map_item_mode(1), 1);
    enter_game_map(0);
    press(leave);
    EXPECT_EQ(GameMode, mode_field);
    EXPECT_EQ(game_map.item_mode, 0);
    EXPECT_EQ(get_item_num(&party_bag, travel_item), 2);
  }

  ASSERT_EQ(set_game_map_item_mode(1), 1);
  enter_game_map(0);
  press(key_enter);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  update_game_map();
  EXPECT_EQ(get_item_num(&party_bag, travel_item), 1) << "spent at once, before the walk";
  del_item(&party_bag, travel_item, 1);
}

// Enter (or Space, or a click on a place) with Escape or Ctrl in one frame, on a world map the
// travel item opened: the question that the confirmation asked stands, and the map with it; its
// "是" then travels and spends the item.
TEST_F(WorldMap, AQuestionAskedWithALeavingKeyInOneFrameStands) {
  std::vector<fixtures::ObjectRecord> objects(travel_item - 1, fixtures::ObjectRecord::empty_record());
  objects.push_back(fixtures::ObjectRecord().name("T").kind(201));
  install_item_data(fixtures::objdata_gll(objects));
  for (KeyCode confirm : {key_enter, key_space})
    for (KeyCode leave : {key_escape, key_lctrl, key_rctrl}) {
      SCOPED_TRACE(testing::Message() << confirm << " with " << leave);
      add_item(&party_bag, travel_item, 1, 1);
      ASSERT_EQ(set_game_map_item_mode(1), 1);
      enter_game_map(kit::sample_village_place);
      press(key_right);
      key_time_ += 5000;
      for (KeyCode k : {confirm, leave}) grp_input.update_key(key_time_, k, 0);
      for (KeyCode k : {confirm, leave}) grp_input.update_key(key_time_ + 2, k, 1);
      input_game_map();
      for (KeyCode k : {confirm, leave}) grp_input.update_key(key_time_ + 3, k, 0);
      EXPECT_NE(GameMode, mode_field);
      EXPECT_EQ(game_map.item_mode, 1);
      ASSERT_EQ(game_map.step, game_map_asking);
      tbutton_choice = 0;
      tbutton_confirmed = 1;
      update_game_map();
      EXPECT_EQ(game_map.step, game_map_walking) << "是 travels";
      EXPECT_EQ(get_item_num(&party_bag, travel_item), 0) << "and spends the item";
      leave_game_map();
      game_map = GameMapView{};
    }
}

// The travel item pays for its own journey only: once that journey has arrived, a world map that a
// talk opens spends no travel item on "是".
TEST_F(WorldMap, AfterAnItemJourneyATalksJourneySpendsNoTravelItem) {
  std::vector<fixtures::ObjectRecord> objects(travel_item - 1, fixtures::ObjectRecord::empty_record());
  objects.push_back(fixtures::ObjectRecord().name("T").kind(201));
  install_item_data(fixtures::objdata_gll(objects));
  add_item(&party_bag, travel_item, 2, 2);
  ASSERT_EQ(set_game_map_item_mode(1), 1);
  enter_game_map(kit::sample_village_place);
  press(key_right);
  confirm_and_answer(0);
  ASSERT_EQ(game_map.step, game_map_walking);
  EXPECT_EQ(get_item_num(&party_bag, travel_item), 1);
  for (int frame = 0; frame < 1000 && game_map.step == game_map_walking; ++frame) update_game_map();
  screen_fade.done = 1;
  update_game_map();
  ASSERT_EQ(GameMode, mode_field) << "arrived";

  enter_game_map(0);  // as the talk opcode opens it
  press(key_left);
  confirm_and_answer(0);
  EXPECT_EQ(game_map.step, game_map_walking);
  EXPECT_EQ(get_item_num(&party_bag, travel_item), 1) << "the talk's journey is free";
  del_item(&party_bag, travel_item, 1);
}

TEST_F(WorldMap, NoStillClosesTheBoxAndChoosesAgain) {
  enter_game_map(0);
  press(key_space);
  ASSERT_EQ(game_map.step, game_map_asking);
  tbutton_choice = 1;
  tbutton_confirmed = 1;
  update_game_map();
  EXPECT_EQ(game_map.step, game_map_choosing);
  EXPECT_EQ(game_map_place, kit::sample_village_place);
  // The pointer works the map again at once: at the right edge it scrolls the view.
  const int pointer[2] = {mouse_x, mouse_y}, scroll_before = game_map.scroll_x;
  mouse_x = 635, mouse_y = 240;
  input_game_map();
  EXPECT_LT(game_map.scroll_x, scroll_before);
  mouse_x = pointer[0], mouse_y = pointer[1];
}

// The field may have hidden an idle pointer; the map opens with it shown.
TEST_F(WorldMap, TheMapOpensWithThePointerShown) {
  mouse_idle = 1;
  enter_game_map(0);
  EXPECT_EQ(mouse_idle, 0);
}

// The map opens with four to seven clouds, each number as it falls.
TEST_F(WorldMap, TheMapOpensWithFourToSevenClouds) {
  std::set<int> counts;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    init_random(seed);
    enter_game_map(0);
    counts.insert(game_map_cloud_count());
    leave_game_map();
  }
  EXPECT_EQ(counts, (std::set<int>{4, 5, 6, 7}));
}

TEST_F(WorldMap, CloudsThatDriftAwayAreReplacedOneForOne) {
  enter_game_map(0);
  const int count = game_map_cloud_count();
  EXPECT_GE(count, 4);
  EXPECT_LE(count, 7);
  // At 0.2 a frame at least, every cloud leaves within (1390 + 20) / 0.2 frames.
  for (int frame = 0; frame < 8000; ++frame) {
    draw_game_map_clouds(off_screen, off_screen);
    ASSERT_EQ(game_map_cloud_count(), count) << frame;
  }
  leave_game_map();
  EXPECT_EQ(game_map_cloud_count(), 0);
}

// What the world map shows: its frame drawn on the screen device, the clouds over the picture and
// the black shade a talk raises; the pointer rests in the far corner, where the cursor shows nothing.
class WorldMapScreen : public WorldMap {
 protected:
  WorldMapScreen() {
    pointer_[0] = mouse_x, pointer_[1] = mouse_y;
    mouse_x = 639, mouse_y = 479;
  }
  ~WorldMapScreen() override {
    mouse_x = pointer_[0], mouse_y = pointer_[1];
    clear_flag(after_shade_flag);
  }
  std::vector<std::uint16_t> draw() {
    draw_game_map();
    return test_support::ScreenDevice::frame();
  }
  // Draws frames, each on a black screen, until one shows the special marker at the bob; that frame.
  std::vector<std::uint16_t> draw_at_bob(int bob) {
    for (int frame = 0; frame < 50; ++frame) {
      test_support::ScreenDevice::clear(0);
      std::vector<std::uint16_t> f = draw();
      if (game_map.bob == bob) return f;
    }
    ADD_FAILURE() << "the bob never reached " << bob;
    return {};
  }
  // Enters the map and lets its fade from black run out.
  void enter(std::uint16_t place) {
    enter_game_map(place);
    for (int frame = 0; frame < 100 && !is_fade_done(); ++frame) draw_game_map();
    ASSERT_TRUE(is_fade_done());
  }
  // Queues a talk of the narrator, as a place or a trigger queues one.
  void queue_talk(const std::string& source) {
    const int slot = talk_slot(shade_talk);
    ASSERT_TRUE(install_talk_file(slot, fixtures::talk_file_image(slot, {{shade_talk, fixtures::assemble_talk(source)}})));
    gmTmpTalk = MapRole{};
    gmTmpTalk.RoleID = narrator_role;
    gmTmpTalk.TALK = shade_talk;
    ASSERT_EQ(add_talks_proc(&gmTmpTalk), 1);
  }
  static constexpr std::uint16_t shade_talk = 60;
  static constexpr int after_shade_flag = 1500;
  test_support::ScreenDevice screen_;
  int pointer_[2] = {};
};

// The mean position of the pixels where frame `a` differs from `b` and `c` does not.
struct Centre {
  double x = 0, y = 0;
  int count = 0;
};
Centre centre_of_change(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                        const std::vector<std::uint16_t>& c) {
  Centre m;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && c[i] == b[i]) {
      m.x += double(i % 640), m.y += double(i / 640), ++m.count;
    }
  if (m.count) m.x /= m.count, m.y /= m.count;
  return m;
}

// The clouds show over the map and drift up and to the left: the sky they newly cover lies above
// and left of the sky they leave.
TEST_F(WorldMapScreen, TheCloudsShowOverTheMapAndDriftUpAndLeft) {
  ASSERT_TRUE(screen_.ok());
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    init_random(seed);
    enter(kit::sample_path_place);
    const auto before = draw();
    for (int frame = 0; frame < 20; ++frame) draw();
    const auto after = draw();
    free_game_map_clouds();
    const auto plain = draw();
    const Centre covered = centre_of_change(after, plain, before), left = centre_of_change(before, plain, after);
    ASSERT_GT(covered.count, 0) << "clouds are drawn over the map";
    ASSERT_GT(left.count, 0);
    EXPECT_LT(covered.x, left.x);
    EXPECT_LT(covered.y, left.y);
    leave_game_map();
  }
}

// The clouds that come in for those that left enter from past the map's bottom right corner and
// drift over it: long after the first clouds have gone, the corner still shows clouds.
TEST_F(WorldMapScreen, TheCloudsThatComeInShowOverTheMapsCorner) {
  ASSERT_TRUE(screen_.ok());
  init_random(5);
  enter(kit::sample_path_place);
  centre_game_map_view(5000, 5000);  // the bottom right corner
  for (int frame = 0; frame < 8000; ++frame) draw_game_map_clouds(off_screen, off_screen);  // the first have left
  const auto replaced = draw();
  free_game_map_clouds();
  EXPECT_NE(replaced, draw());
  leave_game_map();
}

// The map frame shows the mouse cursor where the pointer is.
TEST_F(WorldMapScreen, TheCursorShowsAtThePointer) {
  ASSERT_TRUE(screen_.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  const auto in_the_corner = draw();
  mouse_x = 200, mouse_y = 300;
  const auto pointed = draw();
  // Each frame drawn reaches the window.
  const std::optional<platform::WindowSnapshot> shown = platform::last_presented_frame();
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(shown->pixels == pointed) << "the window shows the frame the pointer moved in";
  int near = 0, far = 0;
  for (std::size_t i = 0; i < pointed.size(); ++i) {
    if (pointed[i] == in_the_corner[i]) continue;
    const int x = int(i % 640), y = int(i / 640);
    (x >= 190 && x < 240 && y >= 290 && y < 340 ? near : far) += 1;
  }
  EXPECT_GT(near, 0);
  EXPECT_EQ(far, 0);
  leave_game_map();
}

// The party's marker stands on the current place wherever the view is scrolled.
TEST_F(WorldMapScreen, ThePartysMarkerShowsOnTheCurrentPlace) {
  ASSERT_TRUE(screen_.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  test_support::ScreenDevice::clear(0);
  draw_act(game_map_marker_act, 0, 100, 100, 0);
  const std::uint16_t marker = test_support::ScreenDevice::pixel(106, 106);
  ASSERT_NE(marker, 0);
  for (auto [px, py] : {std::pair{420, 300}, std::pair{600, 400}, std::pair{200, 100}}) {
    SCOPED_TRACE(testing::Message() << "view on " << px << "," << py);
    centre_game_map_view(px, py);
    const auto frame = draw();
    const int x = game_map.marker_x + game_map.scroll_x + 6, y = game_map.marker_y + game_map.scroll_y + 6;
    ASSERT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 480);
    EXPECT_EQ(frame[std::size_t(y) * 640 + std::size_t(x)], marker);
  }
}

// The party's marker is drawn as its picture stands, never mirrored: a lopsided stand-in picture
// shows which way round it came out. The stand-ins are open before the map is entered, so that the
// map keeps none of the sample's pictures.
TEST_F(WorldMapScreen, ThePartysMarkerIsDrawnTheRightWayRound) {
  ASSERT_TRUE(screen_.ok());
  const test_support::PlacedPictures pictures(dir.path() / "marker", {{game_map_marker_act, 1}});
  ASSERT_TRUE(pictures.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  test_support::ScreenDevice::clear(0);
  draw();
  EXPECT_EQ(pictures.find(game_map_marker_act, 0),
            test_support::drawn_at(game_map.marker_x + game_map.scroll_x, game_map.marker_y + game_map.scroll_y));
}

// The map's picture is the first frame of its animation, drawn as it stands with its top-left
// corner at the view's scroll.
TEST_F(WorldMapScreen, TheMapsPictureIsItsFirstFrameAtTheScroll) {
  ASSERT_TRUE(screen_.ok());
  const test_support::PlacedPictures pictures(dir.path() / "map", {{game_map_picture_act, 2}});
  ASSERT_TRUE(pictures.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  game_map.scroll_x = -10, game_map.scroll_y = -6;
  test_support::ScreenDevice::clear(0);
  draw();
  EXPECT_EQ(pictures.find(game_map_picture_act, 0), test_support::drawn_at(-10, -6));
  EXPECT_FALSE(pictures.find(game_map_picture_act, 1).found);
}

// Game flag 3824 shows the special marker at (320, 100) of the map picture; without it the
// picture shows there.
TEST_F(WorldMapScreen, TheSpecialMarkerShowsOnlyWithItsFlag) {
  ASSERT_TRUE(screen_.ok());
  test_support::ScreenDevice::clear(0);
  draw_act(game_map_special_act, 0, 100, 100, 0);
  const std::uint16_t marker = test_support::ScreenDevice::pixel(110, 110);
  ASSERT_NE(marker, 0);
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    shown ? set_flag(flag_special_place) : clear_flag(flag_special_place);
    enter(kit::sample_village_place);
    free_game_map_clouds();
    const auto frame = draw();
    const int x = game_map.scroll_x + 320 + 10, y = game_map.scroll_y + 100 - game_map.bob + 10;
    ASSERT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 480);
    EXPECT_EQ(frame[std::size_t(y) * 640 + std::size_t(x)] == marker, shown);
    leave_game_map();
  }
  clear_flag(flag_special_place);
}

// The current place's picture stands on the place, moved with the view wherever it is scrolled.
TEST_F(WorldMapScreen, ThePlacesPictureMovesWithTheView) {
  ASSERT_TRUE(screen_.ok());
  constexpr std::uint16_t place_act = 9600;  // a picture the sample's archives never had
  const test_support::PlacedPictures pictures(dir.path() / "places", {{place_act, 1}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t place_flag = 50;
  ASSERT_EQ(read_game_map(place_table({{700, 300, place_flag, "A", place_act}})), 1);
  set_flag(place_flag);
  enter(place_flag);
  free_game_map_clouds();
  for (auto [px, py] : {std::pair{700, 300}, std::pair{400, 200}}) {
    SCOPED_TRACE(testing::Message() << "view on " << px << "," << py);
    centre_game_map_view(px, py);
    ASSERT_NE(game_map.scroll_x, 0);
    test_support::ScreenDevice::clear(0);
    draw();
    EXPECT_EQ(pictures.find(place_act, 0),
              test_support::drawn_at(700 + game_map.scroll_x, 300 + game_map.scroll_y));
  }
  leave_game_map();
  clear_flag(place_flag);
}

// The name plate of a place shows its lit picture (the place's own plus 7) while the place is
// pointed at, and its plain one otherwise, in the same spot.
TEST_F(WorldMapScreen, APointedPlacesPlateIsLit) {
  ASSERT_TRUE(screen_.ok());
  constexpr std::uint16_t place_act = 9600, plate_act = place_act + 1;
  const test_support::PlacedPictures pictures(dir.path() / "plates", {{place_act, 1}, {plate_act, 8}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t place_flag = 50, other_flag = 51;
  ASSERT_EQ(read_game_map(place_table({{700, 300, place_flag, "A", place_act}, {100, 100, other_flag, "B", place_act}})), 1);
  set_flag(place_flag);
  enter(place_flag);
  free_game_map_clouds();
  centre_game_map_view(700, 300);
  std::vector<test_support::PicturePlace> plates;
  for (bool lit : {true, false}) {
    SCOPED_TRACE(lit);
    game_map.highlighted = lit ? place_flag : other_flag;
    test_support::ScreenDevice::clear(0);
    draw();
    plates.push_back(pictures.find(plate_act, lit ? 7 : 0));
    EXPECT_TRUE(plates.back().found);
    EXPECT_FALSE(pictures.find(plate_act, lit ? 0 : 7).found);
  }
  EXPECT_EQ(plates[0], plates[1]);
  leave_game_map();
  clear_flag(place_flag);
}

// The special marker bobs upward: the pixels it newly covers as it rises lie above those it
// leaves.
TEST_F(WorldMapScreen, TheSpecialMarkerBobsUpward) {
  ASSERT_TRUE(screen_.ok());
  set_flag(flag_special_place);
  enter(kit::sample_village_place);
  free_game_map_clouds();
  const auto rest = draw_at_bob(0);
  const auto risen = draw_at_bob(3);
  clear_flag(flag_special_place);
  game_map.special_shown = 0;
  const auto plain = draw();
  const Centre covered = centre_of_change(risen, plain, rest), left = centre_of_change(rest, plain, risen);
  ASSERT_GT(covered.count, 0);
  ASSERT_GT(left.count, 0);
  EXPECT_LT(covered.y, left.y);
  leave_game_map();
}

// The map opens from black: its fade-in shows the same frames as the map under a talk's black
// shade lifting at the same pace.
TEST_F(WorldMapScreen, TheMapOpensFromBlackAsAShadeLifts) {
  ASSERT_TRUE(screen_.ok());
  enter_game_map(kit::sample_village_place);
  free_game_map_clouds();
  std::vector<std::vector<std::uint16_t>> opening;
  for (int frame = 0; frame < 100 && !is_fade_done(); ++frame) opening.push_back(draw());
  ASSERT_GE(opening.size(), 13u) << "255 at 20 a frame";
  screen_fade = ScreenFade{};
  screen_dim = ScreenDim{255, 0, 20.0f, 0};
  for (std::size_t frame = 0; frame < opening.size(); ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(draw() == opening[frame]);
  }
  screen_dim = ScreenDim{};
  leave_game_map();
}

// The place shown by game flag 3824 bobs with the special marker and carries its name plate 30
// pixels above it, where any other place's plate stands 8 above; the plate does not bob. A place
// neither current nor highlighted shows its plate alone.
TEST_F(WorldMapScreen, TheSpecialPlaceBobsUnderAPlateSetHigherThanTheOthers) {
  ASSERT_TRUE(screen_.ok());
  constexpr int special_act = 9600, plain_act = 9610, plain_flag = 50;
  const test_support::PlacedPictures pictures(dir.path() / "places",
                                              {{special_act, 1}, {special_act + 1, 8}, {plain_act, 1}, {plain_act + 1, 8}});
  ASSERT_TRUE(pictures.ok());
  ASSERT_EQ(read_game_map(place_table({{300, 200, flag_special_place, "S", special_act}, {500, 260, plain_flag, "P", plain_act}})),
            1);
  set_flag(flag_special_place);
  set_flag(plain_flag);
  enter(flag_special_place);
  free_game_map_clouds();
  for (int bob : {0, 3}) {
    SCOPED_TRACE(bob);
    draw_at_bob(bob);
    const int sx = game_map.scroll_x, sy = game_map.scroll_y;
    EXPECT_EQ(pictures.find(special_act, 0), test_support::drawn_at(300 + sx, 200 + sy - bob));
    EXPECT_EQ(pictures.corner(special_act + 1, 7), test_support::drawn_at(300 + sx, 200 + sy - 30)) << "highlighted";
    EXPECT_EQ(pictures.find(plain_act, 0), test_support::PicturePlace{});
    EXPECT_EQ(pictures.corner(plain_act + 1, 0), test_support::drawn_at(500 + sx, 260 + sy - 8));
  }
  leave_game_map();
  clear_flag(flag_special_place);
  clear_flag(plain_flag);
}

// Talk opcode 143 on the world map: the shade darkens the frame step by step and the talk waits
// until it is black.
TEST_F(WorldMapScreen, ATalksShadeDarkensTheMapAndTheTalkGoesOnOnceItIsBlack) {
  ASSERT_TRUE(screen_.ok());
  enter(kit::sample_village_place);
  // The summed brightness of the frame's pixels.
  auto lit = [](const std::vector<std::uint16_t>& f) {
    long sum = 0;
    for (std::uint16_t p : f) sum += (p >> 11) + ((p >> 5) & 63) / 2 + (p & 31);
    return sum;
  };
  const long shown = lit(draw());
  ASSERT_GT(shown, 640 * 480);
  queue_talk("screen_shade 0 255 20\nset_flag 1500\nend\n");
  int frames = 0;
  long previous = shown;
  for (; frames < 30 && !test_flag(after_shade_flag); ++frames) {
    update_game_map();
    const long now = lit(draw());
    if (previous > 0) {
      EXPECT_LT(now, previous) << "frame " << frames;
    }
    previous = now;
  }
  EXPECT_TRUE(test_flag(after_shade_flag)) << "the talk went on";
  EXPECT_GE(frames, 10) << "255 at 20 a frame takes thirteen frames";
  EXPECT_EQ(lit(draw()), 0) << "black";
}

// Each cloud drifts at a whole heading from 130 to 159 degrees (0 along +x, 90 up the screen) and
// at 0.2 to 0.6 pixels a frame: over many clouds every heading and speed comes up, and no other.
// A cloud's way is read off its picture on the screen, 1300 frames apart.
TEST_F(WorldMapScreen, EachCloudDriftsAtAWholeHeadingUpAndLeft) {
  ASSERT_TRUE(screen_.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  struct Place {
    double x = 0, y = 0;
  };
  // The top-left corner of the one cloud on a black screen, in map pixels, the view scrolled so
  // that `expected` shows at (200, 200).
  auto cloud_at = [](Place expected) {
    const int sx = 200 - int(expected.x), sy = 200 - int(expected.y);
    test_support::ScreenDevice::clear(0);
    draw_game_map_clouds(sx, sy);
    const std::vector<std::uint16_t> f = test_support::ScreenDevice::frame();
    int left = 640, top = 480;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (f[std::size_t(y) * 640 + std::size_t(x)] != 0) left = std::min(left, x), top = std::min(top, y);
    EXPECT_TRUE(left > 0 && top > 0 && left < 640) << "the cloud shows whole";
    return Place{double(left - sx), double(top - sy)};
  };
  constexpr int early = 300, late = 1300;
  std::set<long> headings, speeds;
  init_random(11);
  for (int cloud = 0; cloud < 150; ++cloud) {
    add_game_map_cloud(game_map_cloud_act, 0);
    const Place start = cloud_at({1340, 690});  // where the clouds come in
    // Each look draws the cloud at its place and moves it on by a frame.
    for (int frame = 1; frame < early; ++frame) draw_game_map_clouds(off_screen, off_screen);
    const Place soon = cloud_at(start);
    const Place guess{start.x + (soon.x - start.x) * late / early, start.y + (soon.y - start.y) * late / early};
    for (int frame = early + 1; frame < late; ++frame) draw_game_map_clouds(off_screen, off_screen);
    const Place end = cloud_at(guess);
    ASSERT_EQ(game_map_cloud_count(), 1) << "it is still on the map";
    free_game_map_clouds();
    const double dx = end.x - start.x, dy = end.y - start.y;
    headings.insert(std::lround(std::atan2(-dy, dx) * 180 / std::numbers::pi));
    speeds.insert(std::lround(std::hypot(dx, dy) / late * 10));
  }
  std::set<long> every_heading;
  for (long a = 130; a <= 159; ++a) every_heading.insert(a);
  EXPECT_EQ(headings, every_heading);
  EXPECT_EQ(speeds, (std::set<long>{2, 3, 4, 5, 6})) << "tenths of a pixel a frame";
  leave_game_map();
}

// A cloud leaves only once it has drifted past 20 pixels beyond the map's left edge: one that comes
// to rest exactly on that line still shows at the edge of a view scrolled to the map's corner. With
// this seed the fourth opening cloud (from 575, 675 at 131 degrees, 0.2 a frame) lands on x = -20
// exactly after 4537 frames, its top near y = -10.
TEST_F(WorldMapScreen, ACloudOnTheLeavingLineStillShows) {
  ASSERT_TRUE(screen_.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  init_random(394213);
  add_game_map_clouds(game_map_cloud_act, 0);
  for (int frame = 0; frame < 4537; ++frame) draw_game_map_clouds(off_screen, off_screen);
  // The view scrolled so that the map's point (-20, -10) shows at (200, 200).
  test_support::ScreenDevice::clear(0);
  draw_game_map_clouds(220, 210);
  const std::vector<std::uint16_t> f = test_support::ScreenDevice::frame();
  int lit = 0;
  for (int y = 190; y < 260; ++y)
    for (int x = 190; x < 260; ++x) lit += f[std::size_t(y) * 640 + std::size_t(x)] != 0;
  EXPECT_GT(lit, 0) << "the cloud on the leaving line is still drawn";
  leave_game_map();
}

// At the journey's end the map darkens to black as a shade falling from clear at 20 a frame: each
// frame of the fade matches that shade's frame over the same map.
TEST_F(WorldMapScreen, TheJourneysEndDarkensTheMapFromClearAsAShadeFalls) {
  ASSERT_TRUE(screen_.ok());
  enter(kit::sample_village_place);
  free_game_map_clouds();
  press(key_right);
  confirm_and_answer(0);
  for (int frame = 0; frame < 1000 && game_map.step == game_map_walking; ++frame) update_game_map();
  ASSERT_EQ(game_map.step, game_map_fading);
  // The answered box, whose closing the message loop draws, plays no part in the shade.
  del_all_talkmsg();
  del_all_tbutton();
  std::vector<std::vector<std::uint16_t>> closing;
  for (int frame = 0; frame < 100 && !is_fade_done(); ++frame) closing.push_back(draw());
  ASSERT_EQ(closing.size(), 13u) << "255 at 20 a frame";
  screen_fade = ScreenFade{};
  screen_dim = ScreenDim{0, 255, 20.0f, 0};
  for (std::size_t frame = 0; frame < closing.size(); ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(draw() == closing[frame]);
  }
  screen_dim = ScreenDim{};
}

// The clouds the map opens with start anywhere in the 640 x 480 area from (400, 200), and each
// one that comes in for one that left anywhere in the 100 x 100 area from (1290, 640): clouds of
// one pixel, thousands of them, light every row and column of their area and none beside it.
TEST_F(WorldMapScreen, CloudsStartAnywhereInTheirAreaAndNowhereElse) {
  ASSERT_TRUE(screen_.ok());
  constexpr int dot_act = 9500, dot_tsw = 9501;
  kit::TswPicture dot;
  dot.frames = {kit::solid_picture(1, 1, 250, 250, 250)};
  const test_support::OpenArchives archives(dir.path() / "dot", {{dot_act, kit::act_block({kit::picture_act(dot_tsw, 0, 1, 1)})}},
                                            {{dot_tsw, dot}});
  ASSERT_TRUE(archives.ok());
  // Which rows and columns of the screen show a cloud with the view scrolled by (sx, sy).
  struct Lit {
    std::vector<bool> rows = std::vector<bool>(480), columns = std::vector<bool>(640);
  };
  auto lit = [](int sx, int sy) {
    test_support::ScreenDevice::clear(0);
    draw_game_map_clouds(sx, sy);
    const std::vector<std::uint16_t> f = test_support::ScreenDevice::frame();
    Lit l;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (f[std::size_t(y) * 640 + std::size_t(x)] != 0) l.rows[std::size_t(y)] = l.columns[std::size_t(x)] = true;
    return l;
  };
  const struct {
    const char* what;
    void (*add)(std::uint16_t act, std::uint16_t qq);
    int left, top, width, height;
  } areas[] = {{"the opening clouds", add_game_map_clouds, 400, 200, 640, 480},
               {"a cloud coming in", add_game_map_cloud, 1290, 640, 100, 100}};
  for (const auto& a : areas) {
    SCOPED_TRACE(a.what);
    // A draw moves the clouds on, so each look is at the same clouds made anew.
    auto look = [&](int sx, int sy) {
      init_random(7);
      free_game_map_clouds();
      while (game_map_cloud_count() < 5000) a.add(dot_act, 0);
      return lit(sx, sy);
    };
    // The area's top-left corner on the screen's pixel (1, 1), then its bottom-right corner on
    // (638, 478): the row and column before each corner stay dark.
    const Lit near = look(1 - a.left, 1 - a.top), far = look(639 - a.left - a.width, 479 - a.top - a.height);
    EXPECT_FALSE(near.rows[0]);
    EXPECT_FALSE(near.columns[0]);
    EXPECT_FALSE(far.rows[479]);
    EXPECT_FALSE(far.columns[639]);
    for (int y = 1; y <= std::min(a.height, 479); ++y) ASSERT_TRUE(near.rows[std::size_t(y)]) << y;
    for (int x = 1; x <= std::min(a.width, 639); ++x) ASSERT_TRUE(near.columns[std::size_t(x)]) << x;
    EXPECT_TRUE(far.rows[478]);
    EXPECT_TRUE(far.columns[638]);
  }
  free_game_map_clouds();
}

// The special marker of game flag 3824 stands with its top-left pixel at (320, 100) of the map
// picture, raised by its bob, wherever the view is scrolled.
TEST_F(WorldMapScreen, TheSpecialMarkerStandsAtItsPointOfTheMapRaisedByItsBob) {
  ASSERT_TRUE(screen_.ok());
  const test_support::PlacedPictures pictures(dir.path() / "special", {{game_map_special_act, 1}});
  ASSERT_TRUE(pictures.ok());
  set_flag(flag_special_place);
  enter(kit::sample_village_place);
  free_game_map_clouds();
  for (int bob : {0, 3}) {
    SCOPED_TRACE(bob);
    draw_at_bob(bob);
    EXPECT_EQ(pictures.find(game_map_special_act, 0),
              test_support::drawn_at(game_map.scroll_x + 320, game_map.scroll_y + 100 - bob));
  }
  leave_game_map();
  clear_flag(flag_special_place);
}

}  // namespace
