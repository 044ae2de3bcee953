// The items page driven through the menu's input step: member choice outliving the last piece,
// the new-items tab taking from the new count, a discarded node keeping its place, the all-party
// refusal, tidying, and the placement list's answers and minimap labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "data/encounters.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "data/object_db.h"
#include "data/party.h"
#include "ui/paragraph.h"
#include "ui/text_draw.h"
#include "gfx2d/game_fonts.h"
#include "data/role_rows.h"
#include "field/field_controller.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/world_map.h"
#include "script/talk_queue.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/written_texts.h"
#include "ui/menu/item_recovery.h"
#include "ui/menu/menu_items.h"
#include "ui/menu/menu_numbers.h"
#include "ui/menu/menu_system_page.h"
#include "ui/saves/save_load.h"
#include "ui/title/new_game.h"
#include "ui/menu/menu_system.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"
#include "ui/ui_numbers.h"

namespace {
using namespace fixtures;
using menu_driver::box_text;

enum : std::uint16_t { herb = 1, tonic = 2, cloth = 3, charm = 4, object_count = 4 };

// "目前不需要恢復!!%Q", "整理完畢!!%Q"
const std::string nobody_needs_text = "\xa5\xd8\xab""e\xa4\xa3\xbb\xdd\xadn\xab\xec\xb4_!!%Q";
const std::string tidied_text = "\xbe\xe3\xb2z\xa7\xb9\xb2\xa6!!%Q";

ObjectRecord healing(std::uint16_t hp) {
  ObjectRecord r;
  r.kind(object_type_consumable).price(20).tag(tag_hp_sp_amounts, {op16(hp), op16(0), op16(0), op16(0), op16(0)});
  return r;
}

class ItemsPage : public ::testing::Test {
 protected:
  ItemsPage() {
    game_dir = dir_.str();
    fixtures::start_test_game();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects(object_count);
    objects[herb - 1] = healing(30).name("herb");
    objects[tonic - 1] = healing(20).name("tonic").tag(tag_target_mode, {op8(1), op8(0), op8(0), op8(0)});
    objects[cloth - 1].name("cloth").kind(object_type_armour).price(60);
    objects[charm - 1].name("charm").tag(tag_treasure_code, {op16(59)});  // grows by what is thrown away
    while (objects.size() < object_battle_item - 1) objects.push_back(ObjectRecord::empty_record());
    objects.push_back(ObjectRecord().name("war drum").kind(object_type_story));
    while (objects.size() < object_save_item - 1) objects.push_back(ObjectRecord::empty_record());
    objects.push_back(ObjectRecord().name("save stone").kind(object_type_story));
    while (objects.size() < object_travel_item - 1) objects.push_back(ObjectRecord::empty_record());
    objects.push_back(ObjectRecord().name("travel charm").kind(object_type_story));
    objects.push_back(ObjectRecord().name("story book").kind(object_type_story));
    dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
    SFINIT0_open_item_data();
    open_item_data();
    set_item_move_front(1);
    for (int m = 0; m < 3; ++m) {
      RoleData& r = gmRoleData[m];
      r = RoleData{};
      r.hp = 50, r.max_hp = 100, r.mp = r.max_mp = 10, r.sp = r.max_sp = 10;
    }
    for (int f : party_member_flags) clear_flag(f);
    set_flag(flag_member_0);
    set_flag(flag_member_1);
    // The leader, who is also the narrator the question boxes belong to.
    gmMapRoleCount = 1;
    gmMapRole[0] = MapRole{};
    gmMapRole[0].RoleID = party_role_first;
    gmMapRole[0].X = 100, gmMapRole[0].Y = 10, gmMapRole[0].Z = 200, gmMapRole[0].DIR = 400;
    player_role_index = 0;
    GameMode = mode_field;
    SavedGameMode = 0;
    clear_flag(flag_wav_off);
    mouse_x = 600, mouse_y = 460;
    frames_.count_sounds(&sounds_);
    std::copy(std::begin(text_colours), std::end(text_colours), kept_colours_);
  }
  ~ItemsPage() override {
    std::copy(std::begin(kept_colours_), std::end(kept_colours_), text_colours);
    del_all_tbutton();
    del_all_talkmsg();
    free_party_items();
    gmMapRoleCount = 0;
    minimap.Clear();
  }
  void step(std::initializer_list<KeyCode> down = {}) {
    frames_.run([] { input_menu_system(); }, down);
  }
  void press(KeyCode k) {
    frames_.press([] { input_menu_system(); }, k);
  }
  // One frame with the pointer moved to (x, y): it leads again.
  void hover(int x, int y) {
    key_nav_mode = 0;
    mouse_x = x, mouse_y = y;
    step();
  }
  // The menu open on the items page, on tab t (0 the new items, 1 the consumables, 7 tidy).
  void open_tab(int t) {
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    ASSERT_TRUE(sounds_.open());
    step();
    press(key_down);
    press(key_enter);
    ASSERT_EQ(menu_page, menu_page_items);
    if (t == item_tidy_tab) press(key_left);
    for (int i = 0; i < t && t != item_tidy_tab; ++i) press(key_right);
    ASSERT_EQ(item_tab, t);
    sounds_.reset();
  }
  // The menu open on tab t with the bag holding `pieces` of `object` and nothing else.
  void open_tab_with(int t, std::uint16_t object, int pieces) {
    free_item_list(&party_bag);
    add_item(&party_bag, object, std::uint16_t(pieces), 2);
    open_tab(t);
  }
  // Where the list's panel and the information panel stand on each of the page's first `frames`
  // frames, opened on the consumables, while they slide in.
  struct PanelsAt {
    test_support::PicturePlace list, info;
  };
  void panels_sliding_in(int frames, std::vector<PanelsAt>* out) {
    test_support::ScreenDevice screen;
    ASSERT_TRUE(screen.ok());
    const test_support::PlacedPictures pictures(dir_.path() / "panels", {{item_list_panel_act, 1}, {info_panel_act, 1}});
    ASSERT_TRUE(pictures.ok());
    open_tab(1);
    for (int frame = 0; frame < frames; ++frame) {
      screen.clear(0);
      draw_menu_system();
      out->push_back({pictures.find(item_list_panel_act, 0), pictures.find(info_panel_act, 0)});
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  // Enter on the cursor row, Enter on "use": member choice.
  void choose_use() {
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_box);
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_member);
  }
  // Enter on the cursor row, Enter on "use", for an item used at once (no member choice).
  void choose_use_now() {
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_box);
    press(key_enter);
  }
  // Enter on the cursor row, Down to "discard", Enter: the question waits.
  void ask_discard() {
    press(key_enter);
    press(key_down);
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_discard);
  }
  // The question asked and answered "確定".
  void discard_one() {
    ask_discard();
    if (HasFatalFailure()) return;
    tbutton_choice = 1;
    tbutton_confirmed = 1;
    step();
    EXPECT_EQ(item_page_state, item_state_list);
  }
  static std::vector<std::pair<std::uint16_t, int>> bag() {
    std::vector<std::pair<std::uint16_t, int>> out;
    for (ItemNode* n = party_bag.next; n; n = n->next) out.push_back({n->object, n->count * 100 + n->new_count});
    return out;
  }

  TempFolder dir_{true};
  menu_driver::SoundCounter sounds_{dir_.path(), {302, 303, 304, 305, 306, 307, 308, 309, 714}};
  menu_driver::Frames frames_;
  // The text colours as the test found them: a test may repaint some to tell its texts apart.
  std::uint16_t kept_colours_[text_colour_count];
};

TEST_F(ItemsPage, MemberChoiceOutlivesTheLastPieceUsedWithoutItsNode) {
  struct Case {
    const char* name;
    std::uint16_t object;
    int pieces;
    bool back_to_list;
  } cases[] = {
      {"the last piece", herb, 1, true},
      {"the last piece of an all-party item", tonic, 1, true},
      {"one piece left", herb, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, c.object, std::uint16_t(c.pieces), 2);
    gmRoleData[0].hp = gmRoleData[1].hp = 20;
    open_tab(1);
    choose_use();
    press(key_enter);
    EXPECT_EQ(get_item_num(&party_bag, c.object), c.pieces - 1);
    EXPECT_EQ(sounds_.played(306), 1);
    EXPECT_EQ(item_page_state, item_state_member);
    EXPECT_EQ(item_used_object, c.object);
    EXPECT_EQ(item_used_all, c.object == tonic ? 1 : 0);
    const int hp = gmRoleData[0].hp;
    // The page waits in member choice until the wait passes 14; a confirm meanwhile uses nothing.
    for (int frame = 0; frame < 12; ++frame) {
      step(frame == 5 ? std::initializer_list<KeyCode>{key_enter} : std::initializer_list<KeyCode>{});
      ASSERT_EQ(item_page_state, item_state_member) << "frame " << frame;
      ASSERT_EQ(menu_target_mode, 1);
    }
    EXPECT_EQ(gmRoleData[0].hp, hp);
    EXPECT_EQ(get_item_num(&party_bag, c.object), c.pieces - 1);
    for (int frame = 0; frame < 3; ++frame) step();
    if (c.back_to_list) {
      EXPECT_EQ(item_page_state, item_state_list);
      EXPECT_EQ(menu_target_mode, 0);
      EXPECT_EQ(menu_party_target, 0);
    } else {
      EXPECT_EQ(item_page_state, item_state_member);
      press(key_enter);  // the wait is over: the next piece is used
      EXPECT_EQ(get_item_num(&party_bag, c.object), 0);
      EXPECT_EQ(gmRoleData[0].hp, hp + 30);
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// In member choice the pulsing frame lies on the target's card from 120 right of and 62 below its
// corner; an item for the whole party frames every card. Each card shows its member's portrait
// 55 right of and 130 below its corner.
TEST_F(ItemsPage, MemberChoiceFramesTheTargetsCardOrEveryCardForTheWholeParty) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "frame", {{select_mark_act, 1}, {portrait_act, 3}});
  ASSERT_TRUE(pictures.ok());
  for (std::uint16_t object : {std::uint16_t(herb), std::uint16_t(tonic)}) {
    SCOPED_TRACE(object == tonic ? "the whole party" : "one member");
    GameMode = mode_field;
    open_tab_with(1, object, 2);
    choose_use();
    ASSERT_EQ(menu_party_count, 2);
    press(key_right);
    ASSERT_EQ(menu_party_target, 1);
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();  // the cards slide into place
    screen.clear(0);
    draw_menu_system();
    for (int card = 0; card < 2; ++card) {
      SCOPED_TRACE(card);
      const int x = menu_card_tweens[card].get_x(), y = menu_card_tweens[card].get_y();
      const bool framed = object == tonic || card == 1;
      // Looked for around its corner: the first card's frame reaches under the second card.
      EXPECT_EQ(pictures.corner(select_mark_act, 0, x + 119, y + 61, x + 150, y + 92),
                framed ? test_support::drawn_at(x + 120, y + 62) : test_support::PicturePlace{});
      EXPECT_EQ(pictures.find(portrait_act, card), test_support::drawn_at(x + 55, y + 130));
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// In member choice the pointer over a card makes it the target (sound 302 when it changes) and a
// click uses the item on it, the first card as well as the others.
TEST_F(ItemsPage, AClickOnAMembersCardUsesTheItemOnIt) {
  GameMode = mode_field;
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 3, 2);
  gmRoleData[0].hp = gmRoleData[1].hp = 20;
  open_tab(1);
  choose_use();
  ASSERT_GE(menu_party_count, 2);
  for (int frame = 0; frame < 30; ++frame) step();  // the cards slide in
  for (int card : {1, 0}) {
    SCOPED_TRACE(card);
    const int member = menu_party[card];
    const int hp = gmRoleData[member].hp;
    sounds_.reset();
    mouse_x = menu_card_tweens[card].get_x() + 100;
    mouse_y = menu_card_tweens[card].get_y() + 70;
    step();
    EXPECT_EQ(menu_party_target, card);
    EXPECT_EQ(sounds_.played(302), 1) << "the target changed";
    step({key_mouse1});
    step();
    EXPECT_EQ(gmRoleData[member].hp, hp + 30);
    for (int frame = 0; frame < 20; ++frame) step();  // the wait after a use
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

TEST_F(ItemsPage, AMembersCardAnswersThePointerOverItsWholeFace) {
  GameMode = mode_field;
  open_tab_with(1, herb, 1);
  choose_use();
  ASSERT_GE(menu_party_count, 2);
  for (int frame = 0; frame < 30; ++frame) step();  // the cards slide in
  const int x0 = menu_card_tweens[0].get_x(), y0 = menu_card_tweens[0].get_y();
  const int x1 = menu_card_tweens[1].get_x(), y1 = menu_card_tweens[1].get_y();
  const struct {
    int x, y, target;
  } cases[] = {{x1, y1, 1},           {x0, y0, 0},           {x1 + 264, y1 + 147, 1},
               {x0 + 100, y0 + 148, 1}, {x0 + 264, y0 + 147, 0}, {x1 + 100, y1 + 148, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    hover(c.x, c.y);
    EXPECT_EQ(menu_party_target, c.target) << "off the cards the target stays";
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A key that moves the cursor row puts the pointer on the new row: rows stand 30 apart.
TEST_F(ItemsPage, TheKeysPutThePointerOnTheCursorRowThirtyPixelsARow) {
  free_item_list(&party_bag);
  for (std::uint16_t o : {herb, tonic}) add_item(&party_bag, o, 1, 2);
  open_tab(1);
  for (int frame = 0; frame < 30; ++frame) {
    step();
    draw_menu_system();  // the draw places the list's rows
  }
  press(key_down);
  const int y1 = grp_input.mouse_y();
  draw_menu_system();
  press(key_up);
  const int y0 = grp_input.mouse_y();
  EXPECT_EQ(y1 - y0, 30);
  EXPECT_EQ(y0, item_list.first_row_y);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The items page frames the cursor item's model from (-100, 20, 0), 600 away.
TEST_F(ItemsPage, ThePageAimsTheCameraAtTheItemsModel) {
  const Camera camera = field_camera;
  field_camera.set_point(0, 0, 0);
  open_tab(1);
  EXPECT_EQ(menu_driver::camera_aim(), (menu_driver::CameraAim{{-100, 20, 0}, {0, 0, 0}, 600}));
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  field_camera = camera;
}

// The tabs under the pointer: 26 pixels apart from x 120, y 4 up to 36. Over a tab its hint shows;
// a click opens it. Above, below or right of the strip nothing changes.
TEST_F(ItemsPage, ThePointerOverATabShowsItsHintAndAClickOpensIt) {
  open_tab(1);
  const struct {
    int x, y;
    bool click;
    int hint, tab;
  } cases[] = {{120 + 26 * 2, 4, false, 2, 1},  {120 + 26 * 3 + 25, 35, false, 3, 1},
               {120 + 26 * 2 + 5, 36, false, 3, 1}, {120 + 26 * 2 + 5, 3, false, 3, 1},
               {120 + 26 * 4 + 5, 20, true, 4, 4},  {120 + 26 * 2 + 5, 36, true, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    c.click ? press(key_mouse1) : step();
    EXPECT_EQ(menu_hint_key, c.hint);
    EXPECT_EQ(item_tab, c.tab);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// Under the pointer: the list's rows 30 pixels apart from y 70 (x 120 up to 390), then the use
// box's two choices 26 apart from y 150 (x 360 up to 424).
TEST_F(ItemsPage, ThePointerPicksARowThenAChoiceOfTheUseBox) {
  free_item_list(&party_bag);
  for (std::uint16_t o : {herb, tonic}) add_item(&party_bag, o, 1, 2);
  open_tab(1);
  const struct {
    int x, y, row;
  } rows[] = {{120, 70, 0}, {389, 99, 0}, {200, 100, 1}, {200, 69, 1}, {390, 75, 1}, {391, 75, 1}, {200, 131, 1}};
  for (const auto& c : rows) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    step();
    EXPECT_EQ(item_list.cursor_row, c.row) << "off the rows the cursor stays";
  }
  press(key_enter);
  ASSERT_EQ(item_page_state, item_state_box);
  ASSERT_EQ(item_box_choice, 0);
  sounds_.reset();
  // The cursor sound comes once, as the pointer moves onto the other choice.
  const struct {
    int x, y, choice, cursor_sounds;
  } box[] = {{360, 150, 0, 0}, {380, 160, 0, 0}, {423, 176, 1, 1}, {400, 190, 1, 0},
             {380, 175, 0, 1}, {380, 149, 0, 0}, {425, 180, 0, 0}, {360, 180, 1, 1}};
  for (const auto& c : box) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    hover(c.x, c.y);
    EXPECT_EQ(item_box_choice, c.choice) << "off the box the choice stays";
    EXPECT_EQ(sounds_.played(sfx_cursor), c.cursor_sounds);
    sounds_.reset();
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The list shows eight rows; a ninth brings the scroll bar beside them, its white thumb, 13 pixels
// wide from 5 right of the bar, at the top of the track while the list shows its first rows.
TEST_F(ItemsPage, TheScrollBarShowsWhenTheTabHoldsMoreThanEightItems) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234, white = 0xFFFF;
  std::vector<ObjectRecord> potions(9, healing(10).name("potion"));
  dir_.write("ObjData.GLL", as_string(objdata_gll(potions)));
  SFINIT0_open_item_data();
  open_item_data();
  for (const int count : {8, 9}) {
    SCOPED_TRACE(count);
    free_item_list(&party_bag);
    for (int o = 1; o <= count; ++o) add_item(&party_bag, std::uint16_t(o), 1, 2);
    open_tab(1);
    ASSERT_EQ(item_list.item_count, count);
    for (int frame = 0; frame < 30; ++frame) {
      step();
      draw_menu_system();  // the panels slide into place
    }
    screen.clear(backdrop);
    draw_menu_system();
    EXPECT_EQ(screen.pixel(item_list.x + 5 + 6, item_list.y + 35 + 10) == white, count > 8) << "the thumb";
    if (count > 8) {
      const int row = item_list.y + 35 + 10;
      EXPECT_EQ(screen.count_other_than(white, item_list.x + 5, row, item_list.x + 5 + 13, row + 1), 0);
      EXPECT_NE(screen.pixel(item_list.x + 4, row), white);
      EXPECT_NE(screen.pixel(item_list.x + 5 + 13, row), white) << "a thumb 13 pixels wide";
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// The scroll bar stands at the list's right edge: 280 right of its panel, which slides in to
// (105, 38), level with its top.
TEST_F(ItemsPage, TheScrollBarStandsAtTheListsRightEdge) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int scroll_bar_act = 9042;
  const test_support::PlacedPictures pictures(dir_.path() / "bar", {{scroll_bar_act, 1}});
  ASSERT_TRUE(pictures.ok());
  std::vector<ObjectRecord> potions(9, healing(10).name("potion"));
  dir_.write("ObjData.GLL", as_string(objdata_gll(potions)));
  SFINIT0_open_item_data();
  open_item_data();
  free_item_list(&party_bag);
  for (int o = 1; o <= 9; ++o) add_item(&party_bag, std::uint16_t(o), 1, 2);
  open_tab(1);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(0);
  draw_menu_system();
  EXPECT_EQ(pictures.find(scroll_bar_act, 0), test_support::drawn_at(105 + 280, 38));
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A click on the help label (or F1) slides the help panel up to (90, 345) with the chosen item's
// HELP text, which starts 15 right of and 5 below the panel's corner (its first stroke a pixel
// further in).
TEST_F(ItemsPage, TheHelpPanelSlidesUpWithTheItemsHelpText) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  std::vector<ObjectRecord> objects{healing(10).name("herb").help("AB")};
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  fake_font::install_game_fonts();
  open_tab_with(1, herb, 1);
  mouse_x = 550, mouse_y = 425;
  press(key_mouse1);
  mouse_x = 600, mouse_y = 460;
  for (int frame = 0; frame < 60; ++frame) {
    step();
    draw_menu_system();
  }
  screen.clear(backdrop);
  draw_menu_system();
  const auto text = screen.ink_corner(backdrop, 60, 300, 530, 480);
  EXPECT_EQ(text.left, 90 + 15 + 1);
  EXPECT_EQ(text.top, 345 + 5 + 1);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
}

// The information panel under the list, slid in to (90, 345), writes the cursor item's INFO text
// from (105, 350), three lines at the most.
TEST_F(ItemsPage, TheInformationPanelWritesTheCursorItemsInfoOnThreeLines) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234, info_colour = 0x7C00;
  std::vector<ObjectRecord> objects{healing(10).name("herb").info("one%Ntwo%Nthree%Nfour")};
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  text_colours[26] = info_colour;
  fake_font::install_game_fonts();
  open_tab_with(1, herb, 1);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(backdrop);
  draw_menu_system();
  const std::vector<std::uint16_t> shown = screen.frame();
  screen.clear(backdrop);
  draw_paragraph(&font_20, "one%Ntwo%Nthree", 90 + 15, 345 + 5, 3, 440, 26);
  const std::vector<std::uint16_t> expected = screen.frame();
  const test_support::InkMatch info = test_support::match_ink(shown, expected, {info_colour}, 90, 345, 560, 475);
  EXPECT_GT(info.written, 0);
  EXPECT_EQ(info.differ, 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
}

// The help label "F1詳細說明" at (540, 420) is written in colour 7; under the pointer it is written
// again in colour 21 a pixel up and left, in the same style.
TEST_F(ItemsPage, TheHelpLabelLightsUnderThePointer) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t plain = 0x03E0, lit = 0x7C00;
  text_colours[7] = plain, text_colours[21] = lit;
  fake_font::install_game_fonts();
  const char* label = "F1\xb8\xd4\xb2\xd3\xbb\xa1\xa9\xfa";
  open_tab(1);
  for (bool over : {false, true}) {
    SCOPED_TRACE(over);
    hover(over ? 560 : 600, over ? 430 : 460);
    screen.clear(0);
    draw_menu_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    screen.clear(0);
    draw_text_at(font_12, 540, 420, label, plain, 2);
    if (over) draw_text_at(font_12, 539, 419, label, lit, 2);
    const std::vector<std::uint16_t> expected = screen.frame();
    const test_support::InkMatch label_ink = test_support::match_ink(shown, expected, {plain, lit}, 530, 410, 640, 440);
    EXPECT_GT(label_ink.written, 0);
    EXPECT_EQ(label_ink.differ, 0);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
}

// The help panel slid up shows its picture, unmirrored, from (90, 345).
TEST_F(ItemsPage, TheHelpPanelsPictureStandsUnmirroredWhereItsTextBegins) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "panel", {{info_panel_act, 1}});
  ASSERT_TRUE(pictures.ok());
  open_tab(1);
  mouse_x = 550, mouse_y = 425;
  press(key_mouse1);
  mouse_x = 600, mouse_y = 460;
  for (int frame = 0; frame < 60; ++frame) {
    step();
    draw_menu_system();
  }
  screen.clear(0);
  draw_menu_system();
  EXPECT_EQ(pictures.find(info_panel_act, 0), test_support::drawn_at(90, 345));
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The list's column titles stand 8 below the top of its panel, which slides in to (105, 38): the
// names' from 20 right of it, the counts' from 200.
TEST_F(ItemsPage, TheListsColumnTitlesStandAtItsTop) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  fake_font::install_game_fonts();
  open_tab(1);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(backdrop);
  draw_menu_system();
  const auto names = screen.ink_corner(backdrop, 110, 30, 300, 70), counts = screen.ink_corner(backdrop, 300, 30, 380, 70);
  EXPECT_EQ(names.left, 105 + 20 + 1);
  EXPECT_EQ(names.top, 38 + 8 + 1);
  EXPECT_EQ(counts.left, 105 + 200 + 1);
  EXPECT_EQ(counts.top, 38 + 8 + 1);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
}

// The use box stands at (360, 150): "使用" from (370, 158) in colour 7, or in 12 for an item the
// page cannot use, and "丟棄" from (370, 184) in colour 7; the bar lies over the choice, 26 pixels
// a row (the stand-in bar hides the text under it).
TEST_F(ItemsPage, TheUseBoxGreysUseForAnItemThePageCannotUseAndBarsTheChoice) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  std::vector<ObjectRecord> objects{healing(30).name("herb"), healing(30).name("drum").tag(tag_byte_244, {op8(2)})};
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  fake_font::install_game_fonts();
  constexpr std::uint16_t backdrop = 0x1234, plain = 0x0F0F, greyed = 0x7C00;
  text_colours[7] = plain;
  text_colours[12] = greyed;
  free_item_list(&party_bag);
  add_item(&party_bag, 1, 1, 2);
  add_item(&party_bag, 2, 1, 2);
  // The text in the box's row from y0: its colour's pixels and where its strokes start.
  const auto ink = [&](std::uint16_t colour, int y0) { return 60 * 26 - screen.count_other_than(colour, 365, y0, 425, y0 + 26); };
  const auto text_corner = [&](std::uint16_t colour, int y0) {
    const std::vector<std::uint16_t> shot = screen.frame();
    std::pair<int, int> c{640, 480};
    for (int y = y0; y < y0 + 26; ++y)
      for (int x = 365; x < 425; ++x)
        if (shot[std::size_t(y) * 640 + std::size_t(x)] == colour) c = {std::min(c.first, x), std::min(c.second, y)};
    return c;
  };
  const struct {
    const char* name;
    int row;
    std::uint16_t use_colour;
  } cases[] = {{"the drum, for battles only", 0, greyed}, {"the herb", 1, plain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open_tab(1);
    if (c.row) press(key_down);
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_box);
    ASSERT_EQ(item_usable, c.use_colour == plain ? 1 : 0);
    press(key_down);  // the bar on "discard"
    screen.clear(backdrop);
    draw_menu_system();
    EXPECT_GT(ink(c.use_colour, 153), 0) << "use";
    EXPECT_EQ(ink(c.use_colour == plain ? greyed : plain, 153), 0) << "use";
    EXPECT_EQ(text_corner(c.use_colour, 153), std::pair(370 + 1, 158 + 1));
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 340, 140, 440, 220), test_support::drawn_at(360, 176));
    press(key_up);  // the bar on "use"
    screen.clear(backdrop);
    draw_menu_system();
    EXPECT_GT(ink(plain, 179), 0) << "discard";
    EXPECT_EQ(text_corner(plain, 179), std::pair(370 + 1, 184 + 1));
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 340, 140, 440, 220), test_support::drawn_at(360, 150));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq, 340, 140, 440, 220),
              test_support::drawn_at(360 + 64 + 1, 150 + 30 + 1)) << "a bar of 64 x 30";
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  fake_font::release_game_fonts();
}

// The list (105, 38 once slid in) lights its cursor row with a 280 x 32 bar from y 68, 30 pixels
// a row (a stretched picture reaches two pixels further).
TEST_F(ItemsPage, TheListsBarLiesOverTheCursorsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 1, 2);
  add_item(&party_bag, tonic, 1, 2);
  open_tab(1);
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    if (row) press(key_down);
    ASSERT_EQ(item_list.cursor_row, row);
    for (int frame = 0; frame < 30; ++frame) draw_menu_system();
    screen.clear(0);
    draw_menu_system();
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 100, 60, 400, 200), test_support::drawn_at(105, 68 + 30 * row));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq, 100, 60, 400, 200),
              test_support::drawn_at(105 + 280 + 1, 68 + 30 * row + 32 + 1));
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The names' colours: what the page can use, what it cannot, and the story items.
TEST_F(ItemsPage, RowColoursTellUsableItemsAndStoryItemsApart) {
  free_item_list(&party_bag);
  for (std::uint16_t o : {std::uint16_t(herb), std::uint16_t(cloth), object_save_item}) add_item(&party_bag, o, 1, 2);
  EXPECT_EQ(item_row_colour(*find_item(&party_bag, herb)), 20) << "usable";
  ItemNode cloth_node = *find_item(&party_bag, cloth);
  EXPECT_EQ(item_row_colour(cloth_node), 20) << "use context 0: usable anywhere";
  cloth_node.item.byte_244 = 1;
  EXPECT_EQ(item_row_colour(cloth_node), 21) << "context 1 is for consumables only";
  cloth_node.item.byte_244 = 2;
  EXPECT_EQ(item_row_colour(cloth_node), 21) << "battle only";
  ItemNode story = *find_item(&party_bag, object_save_item);
  story.item.word_94 = 0;
  EXPECT_EQ(item_row_colour(story), 33) << "a story item without a talk";
  story.item.word_94 = 12;
  EXPECT_EQ(item_row_colour(story), 20) << "a story item with its talk";
  story.item.word_94 = 0;
  story.object = object_placement_item;
  EXPECT_EQ(item_row_colour(story), 20) << "the placement item";
}

TEST_F(ItemsPage, TheNewItemsTabTakesFromTheNewCount) {
  struct Case {
    const char* name;
    bool discard;
  } cases[] = {{"use", false}, {"discard", true}};
  gmMapRoleCount = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, herb, 2, 2);
    add_item(&party_bag, herb, 1, 1);
    open_tab(0);
    if (c.discard) {
      discard_one();
    } else {
      choose_use();
      press(key_enter);
    }
    EXPECT_EQ(bag(), (std::vector<std::pair<std::uint16_t, int>>{{herb, 200}}));
    EXPECT_EQ(item_list.item_count, 0) << "the new tab is empty now";
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// The discard question answered while the keys lead (by the joystick's button, with no pointer
// move and no Enter after it) is acted on in that very frame.
TEST_F(ItemsPage, ADiscardAnswerGivenWhileTheKeysLeadIsActedOnAtOnce) {
  add_item(&party_bag, herb, 2, 2);
  open_tab(1);
  press(key_enter);
  press(key_down);
  press(key_enter);
  ASSERT_EQ(item_page_state, item_state_discard);
  ASSERT_EQ(key_nav_mode, 1);
  sounds_.reset();
  tbutton_choice = 1;
  tbutton_confirmed = 1;
  step();
  EXPECT_EQ(item_page_state, item_state_list);
  EXPECT_EQ(get_item_num(&party_bag, herb), 1);
  EXPECT_EQ(sounds_.played(308), 1);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The key that answers the discard question (the buttons read it in the same frame) is spent on
// the answer: the list under it takes no Enter; while the question waits, Escape takes it back.
TEST_F(ItemsPage, TheKeyThatAnswersTheDiscardQuestionIsSpentOnIt) {
  const struct {
    const char* what;
    KeyCode key;
    bool answered;
    int herbs_left;
  } cases[] = {{"Enter answers yes", key_enter, true, 1}, {"Escape takes the question back", key_escape, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_tab_with(1, herb, 2);
    ASSERT_NO_FATAL_FAILURE(ask_discard());
    if (c.answered) tbutton_choice = 1, tbutton_confirmed = 1;
    press(c.key);
    EXPECT_EQ(item_page_state, item_state_list);
    EXPECT_EQ(tbutton_count, 0);
    EXPECT_EQ(get_item_num(&party_bag, herb), c.herbs_left);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_tbutton();
  }
}

TEST_F(ItemsPage, ADiscardedNodeKeepsItsPlaceAndTheCursorStaysInTheList) {
  add_item(&party_bag, cloth, 1, 2);
  add_item(&party_bag, tonic, 2, 2);
  add_item(&party_bag, herb, 3, 2);
  sort_item_list(&party_bag);
  open_tab(1);
  press(key_down);  // the tonic's row
  ASSERT_EQ(item_selected_object, tonic);
  discard_one();
  EXPECT_EQ(sounds_.played(308), 1);
  EXPECT_EQ(bag(), (std::vector<std::pair<std::uint16_t, int>>{{herb, 300}, {tonic, 100}, {cloth, 100}}));
  step();
  EXPECT_EQ(item_selected_object, tonic);
  discard_one();  // the last tonic: the cursor moves up to the row that is left
  EXPECT_EQ(bag(), (std::vector<std::pair<std::uint16_t, int>>{{herb, 300}, {cloth, 100}}));
  EXPECT_EQ(item_list.item_count, 1);
  EXPECT_EQ(item_list.cursor_row, 0);
  step();
  EXPECT_EQ(item_selected_object, herb);
}

// The list's rows are every item of the tab whoever may use it, and the cursor's row chooses the
// item that row shows: an item for one class only (here 2) is chosen as the others are.
TEST_F(ItemsPage, TheCursorChoosesTheItemItsRowShowsWhateverItsUsersClass) {
  add_item(&party_bag, tonic, 1, 2);
  add_item(&party_bag, herb, 1, 2);
  sort_item_list(&party_bag);
  find_item(&party_bag, herb)->item.user_class = 2;  // as a record for the second class reads
  open_tab(1);
  const struct {
    int row;
    std::uint16_t object;
  } cases[] = {{0, herb}, {1, tonic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    if (c.row > 0) press(key_down);
    ASSERT_EQ(item_list.cursor_row, c.row);
    EXPECT_EQ(item_selected_object, c.object);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A thrown-away item feeds the worn treasure that grows by discards with its price.
TEST_F(ItemsPage, ADiscardFeedsTheWornTreasureThePrice) {
  gmRoleData[0].equip[4] = charm;
  add_item(&party_bag, herb, 1, 2);
  open_tab(1);
  ASSERT_EQ(item_selected_object, herb);
  discard_one();
  const FameNode* fed = fame_find(charm, fame_type_treasure);
  const bool grew = fed != nullptr;
  free_fame();
  gmRoleData[0].equip[4] = 0;
  EXPECT_TRUE(grew) << "the charm's record took the herb's 20";
}

// With nobody present nobody changes either: the refusal shows.
TEST_F(ItemsPage, AnAllPartyItemIsRefusedOnlyWhenNobodyChanges) {
  struct Case {
    const char* name;
    int hp0, hp1;
    bool used;
    bool present = true;
  } cases[] = {{"both full", 100, 100, false},
               {"one hurt", 100, 40, true},
               {"both hurt", 50, 40, true},
               {"nobody present", 50, 40, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, tonic, 2, 2);
    gmRoleData[0].hp = c.hp0, gmRoleData[1].hp = c.hp1;
    for (int f : {flag_member_0, flag_member_1}) c.present ? set_flag(f) : clear_flag(f);
    open_tab(1);
    choose_use();
    press(key_enter);
    EXPECT_EQ(get_item_num(&party_bag, tonic), c.used ? 1 : 2);
    EXPECT_EQ(gmRoleData[0].hp, std::min(100, c.hp0 + (c.used ? 20 : 0)));
    EXPECT_EQ(gmRoleData[1].hp, std::min(100, c.hp1 + (c.used ? 20 : 0)));
    EXPECT_EQ(box_text(), c.used ? "" : nobody_needs_text);
    EXPECT_EQ(sounds_.played(309), c.used ? 0 : 1);
    EXPECT_EQ(sounds_.played(306), c.used ? 1 : 0);
    EXPECT_EQ(sounds_.played(714), c.used ? 3 : 0) << "the piece taken, then the use effect over each member's card";
    EXPECT_EQ(item_page_state, item_state_member) << "a refusal keeps member choice";
    del_all_talkmsg();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// A heal that finds nobody hurt is refused with a box that closes itself after its second. Asked
// again meanwhile, the refusal takes the first one's place.
TEST_F(ItemsPage, AHealThatFindsNobodyHurtIsRefusedForASecond) {
  // "此角色並不需要恢復!!%Q"
  const std::string member_fine_text = "\xa6\xb9\xa8\xa4\xa6\xe2\xa8\xc3\xa4\xa3\xbb\xdd\xadn\xab\xec\xb4_!!%Q";
  const struct {
    std::uint16_t item;
    const std::string& refusal;
  } cases[] = {{herb, member_fine_text}, {tonic, nobody_needs_text}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, c.item, 1, 2);
    for (RoleData& r : gmRoleData) r.hp = r.max_hp;
    open_tab(1);
    choose_use();
    press(key_enter);
    ASSERT_EQ(box_text(), c.refusal);
    press(key_enter);
    EXPECT_EQ(talkmsg_count(), 1) << "the refusal asked again replaces the first";
    const menu_driver::ShownText shown = menu_driver::time_text_shown();
    EXPECT_TRUE(shown.closed);
    EXPECT_GE(shown.open_ms, 1000u);
    EXPECT_LT(shown.open_ms, 1100u);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

TEST_F(ItemsPage, TidyingSortsAndMergesByKeyAndAtOnceByAClickOnItsTab) {
  struct Case {
    const char* name;
    bool click;
  } cases[] = {{"Left wraps to the tab, Enter", false}, {"a click on the tab", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, herb, 1, 2);
    add_item(&party_bag, herb, 2, 1);
    add_item(&party_bag, cloth, 1, 1);
    if (c.click) {
      open_tab(0);
      mouse_x = 120 + 26 * 7 + 3, mouse_y = 10;
      step();
      step({key_mouse1});
      EXPECT_EQ(item_tab, item_tidy_tab);
    } else {
      open_tab(item_tidy_tab);
      press(key_enter);
    }
    EXPECT_EQ(bag(), (std::vector<std::pair<std::uint16_t, int>>{{herb, 300}, {cloth, 100}}));
    EXPECT_EQ(box_text(), tidied_text);
    EXPECT_EQ(sounds_.played(307), 1);
    EXPECT_EQ(item_page_state, item_state_list);
    del_all_talkmsg();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = 600, mouse_y = 460;
  }
}

// A placed role stands where the leader stands, 5 higher, labelled on the minimap one above its
// row by a marker of 5 pixels; a recall removes its marker.
TEST_F(ItemsPage, APlacedRoleIsLabelledOneAboveItsRowAndARecallRemovesItsMarker) {
  MapsDat db;
  for (int n = 0; n < 3; ++n) {
    MapsRoleRow row;
    row.RoleID = std::uint16_t(placement_role_first + n);
    db.roles.push_back(row);
  }
  dir_.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  MapRole& l = gmMapRole[player_role_index];
  l.X = 100, l.Y = 20, l.Z = 300;
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    GameMode = mode_field;
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    answer_placement(n, 1, 0);  // "放棄"
    EXPECT_EQ(minimap.FindMarker(placement_role_first + n), nullptr);
    EXPECT_EQ(GameMode, mode_menu);
    answer_placement(n, 0, 0);
    const MinimapMarker* m = minimap.FindMarker(placement_role_first + n);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->label, n + 1);
    EXPECT_EQ(m->kind, 0) << "a labelled marker, shown inside the minimap's box";
    EXPECT_EQ(m->size, 5);
    EXPECT_EQ(GameMode, mode_field) << "placing leaves the menu";
    MapRole placed{};
    std::uint16_t map = 0;
    ASSERT_EQ(get_maps_role(std::uint16_t(placement_role_first + n), &placed, &map), 1);
    EXPECT_EQ((std::vector<float>{placed.X, placed.Y, placed.Z}), (std::vector<float>{100, 25, 300}))
        << "where the leader stands, 5 higher";
  }
  answer_placement(1, 0, 1);
  EXPECT_EQ(minimap.FindMarker(placement_role_first + 1), nullptr);
  EXPECT_NE(minimap.FindMarker(placement_role_first), nullptr);
  EXPECT_NE(minimap.FindMarker(placement_role_first + 2), nullptr);
  close_maps_data();
}

// The placement item's list of roles: under the pointer its rows stand 30 pixels apart from y 40
// (x 220 up to 520), each ending where the next begins.
TEST_F(ItemsPage, ThePointerPicksAPlacementRowThirtyPixelsApart) {
  constexpr int story_tab = 6;
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  open_tab_with(story_tab, object_placement_item, 2);
  press(key_enter);
  ASSERT_EQ(item_page_state, item_state_placement);
  ASSERT_EQ(placement_rows, 2);
  sounds_.reset();
  // The cursor sound comes once, as the pointer moves onto another row.
  const struct {
    int x, y, row, cursor_sounds;
  } cases[] = {{300, 70, 1, 1},  {300, 40, 0, 1},  {519, 69, 0, 0}, {220, 99, 1, 1},
               {300, 100, 1, 0}, {219, 50, 1, 0}, {520, 50, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    hover(c.x, c.y);
    EXPECT_EQ(placement_cursor, c.row) << "off the rows the cursor stays";
    EXPECT_EQ(sounds_.played(sfx_cursor), c.cursor_sounds);
    sounds_.reset();
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// Writes an item table holding the save stone and the placement item, both story items, and
// opens it.
void open_story_items(TempFolder& dir) {
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[object_save_item - 1] = ObjectRecord().name("save stone").kind(object_type_story);
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
}

// The confirm acts on the row the cursor shows once the frame's keys and pointer have moved it:
// with the save stone's row under the cursor, Down and Enter in one frame, or the pointer moved
// onto the banner's row and clicked in one frame, open the banner's placement list, not the
// save stone's box.
TEST_F(ItemsPage, AConfirmInTheFrameThatMovedTheCursorTakesTheNewRow) {
  constexpr int story_tab = 6;
  open_story_items(dir_);
  const struct {
    const char* what;
    bool click;
  } cases[] = {{"Down and Enter in one frame", false}, {"the pointer onto the next row and a click", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, object_placement_item, 1, 2);
    add_item(&party_bag, object_save_item, 1, 2);  // listed first
    open_tab(story_tab);
    step();
    ASSERT_EQ(item_selected_object, object_save_item);
    if (c.click) {
      key_nav_mode = 0;
      mouse_x = 200, mouse_y = 110;  // the second row
      step({key_mouse1});
    } else {
      step({key_down, key_enter});
    }
    EXPECT_EQ(item_page_state, item_state_placement);
    EXPECT_EQ(item_selected_object, object_placement_item);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    grp_input.set_mouse_pos(600, 460);  // off the menu bar, where the placement list put it
    mouse_x = 600, mouse_y = 460;
    frames_.rest();  // the next case's first Down is no quick re-press of this one's
  }
}

// Each placement question asks about its own role: after the question for a role in use was
// declined, or answered with a recall, 確定 to the question for an idle role places that role
// (its marker on the minimap, the menu left) rather than recalling it.
TEST_F(ItemsPage, AnIdleRoleIsPlacedAfterAnotherRolesRecallQuestion) {
  constexpr int story_tab = 6;
  open_story_items(dir_);
  const struct {
    const char* what;
    int recall_answer;  // 0 確定, 1 放棄
  } cases[] = {{"the recall declined", 1}, {"the recall made", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapsDat db;
    for (const auto& [n, map, state] : {std::tuple{0, 0, 1}, std::tuple{1, 7, 0}}) {  // idle; in use
      MapsRoleRow row;
      row.RoleID = std::uint16_t(placement_role_first + n);
      row.MapID = std::uint16_t(map);
      row.STATE = std::uint16_t(state);
      db.roles.push_back(row);
    }
    dir_.write("maps.dat", as_string(maps_dat(db)));
    open_maps_data();
    minimap.Clear();
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, object_placement_item, 2, 2);
    open_tab(story_tab);
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_placement);
    const auto answer = [&](int choice) {
      press(key_enter);  // the cursor row's question, its buttons shown once its text is out
      const std::uint32_t clock = game_clock;
      for (int frame = 0; frame < 100 && tbutton_count == 0; ++frame) {
        game_clock += 100;
        show_talkmsg();
      }
      game_clock = clock;
      ASSERT_GT(tbutton_count, 0);
      tbutton_choice = choice;
      tbutton_confirmed = 1;
      step();
      ASSERT_EQ(tbutton_count, 0);
    };
    press(key_down);
    ASSERT_NO_FATAL_FAILURE(answer(c.recall_answer));
    EXPECT_EQ(get_maps_role_state(std::uint16_t(placement_role_first + 1)) & 1u, c.recall_answer == 0 ? 1u : 0u);
    ASSERT_EQ(GameMode, mode_menu);
    press(key_up);
    ASSERT_NO_FATAL_FAILURE(answer(0));
    EXPECT_NE(minimap.FindMarker(placement_role_first), nullptr);
    EXPECT_EQ(get_maps_role_state(std::uint16_t(placement_role_first)) & 1u, 0u) << "placed";
    EXPECT_EQ(GameMode, mode_field) << "placing leaves the menu";
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    close_maps_data();
  }
}

// The placement list names each placeable role from (230, 50), 30 pixels a row, in colour 20:
// its number, then "閒置中" while it waits unplaced, else the name of the map it stands on, or
// "使用中" for a map without a name; the bar lies over the cursor's row from (218, 40).
TEST_F(ItemsPage, ThePlacementListNamesWhereEachRoleIs) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  constexpr int story_tab = 6;
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  MapsDat db;
  for (const auto& [n, map, state] : {std::tuple{0, 5, 1}, std::tuple{1, 7, 0}, std::tuple{2, 9, 0}}) {
    MapsRoleRow row;
    row.RoleID = std::uint16_t(placement_role_first + n);
    row.MapID = std::uint16_t(map);
    row.STATE = std::uint16_t(state);
    db.roles.push_back(row);
  }
  db.map_names = {{7, "Vale"}};
  dir_.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  free_item_list(&party_bag);
  add_item(&party_bag, object_placement_item, 3, 2);
  fake_font::install_game_fonts();
  constexpr std::uint16_t row_colour = 0x7C00;
  text_colours[20] = row_colour;
  open_tab(story_tab);
  press(key_enter);
  ASSERT_EQ(item_page_state, item_state_placement);
  ASSERT_EQ(placement_rows, 3);
  // "閒置中", "使用中"
  const std::string rows[3] = {"0  \xb6\xa2\xb8m\xa4\xa4", "1  Vale", "2  \xa8\xcf\xa5\xce\xa4\xa4"};
  for (int cursor : {0, 1}) {
    SCOPED_TRACE(cursor);
    if (cursor) press(key_down);
    ASSERT_EQ(placement_cursor, cursor);
    for (int frame = 0; frame < 30; ++frame) draw_menu_system();
    screen.clear(0);
    draw_menu_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    // Right of the list's own bar: the top and the far corner of the 300 x 32 bar (a stretched
    // picture reaches two pixels further).
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 390, 30, 640, 200), test_support::drawn_at(390, 40 + 30 * cursor));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq, 390, 30, 640, 200),
              test_support::drawn_at(218 + 300 + 1, 40 + 30 * cursor + 32 + 1));
    // The stand-in bar hides the cursor's row: the others are compared with their text alone.
    for (int n = 0; n < 3; ++n) {
      if (n == cursor) continue;
      SCOPED_TRACE(n);
      screen.clear(0);
      draw_text_at(font_20, 230, 50 + 30 * n, rows[n].c_str(), row_colour, GLYPH_BOLD_SHADOW);
      const std::vector<std::uint16_t> expected = screen.frame();
      const test_support::InkMatch row = test_support::match_ink(shown, expected, {row_colour}, 225, 45 + 30 * n, 515, 75 + 30 * n);
      ASSERT_GT(row.written, 0);
      EXPECT_EQ(row.differ, 0);
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
  close_maps_data();
}

// The placement question brings the pointer to (488, 134) and waits for its answer however long
// it takes, and a cancel key answers it as a refusal: the question closes and nothing is placed;
// the page then reads the same key as its own cancel, with no question open, and the placement
// list closes.
TEST_F(ItemsPage, ThePlacementQuestionWaitsAndACancelKeyRefusesIt) {
  constexpr int story_tab = 6;
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  free_item_list(&party_bag);
  add_item(&party_bag, object_placement_item, 1, 2);
  set_tbutton_cancel(0);  // whatever an earlier question allowed: this one must allow it itself
  open_tab(story_tab);
  press(key_enter);
  ASSERT_EQ(item_page_state, item_state_placement);
  press(key_enter);  // the question for the first role
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(488, 134)) << "the pointer comes to the question";
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 100; ++frame) {
    game_clock += 100;
    input_talkmsg();
    show_talkmsg();
  }
  game_clock = clock;
  EXPECT_EQ(talkmsg_count(), 1) << "still asking";
  EXPECT_GT(tbutton_count, 0);
  frames_.press(
      [] {
        input_talkmsg();
        input_menu_system();
      },
      key_escape);
  EXPECT_EQ(tbutton_count, 0);
  EXPECT_EQ(minimap.FindMarker(placement_role_first), nullptr);
  EXPECT_EQ(GameMode, mode_menu);
  EXPECT_EQ(item_page_state, item_state_list) << "the question gone, the same key closes the placement list";
  EXPECT_EQ(menu_page, menu_page_items);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A placed role already on the map stands where the leader stands, 5 above, and faces as he does.
TEST_F(ItemsPage, APlacedRoleOnTheMapStandsJustAboveTheLeader) {
  gmMapRoleCount = 2;
  gmMapRole[1] = MapRole{};
  gmMapRole[1].RoleID = placement_role_first;
  gmMapRole[1].STATE = 1;  // recalled before
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  answer_placement(0, 0, 0);
  const MapRole& placed = gmMapRole[1];
  EXPECT_FLOAT_EQ(placed.X, 100.0f);
  EXPECT_FLOAT_EQ(placed.Y, 15.0f);
  EXPECT_FLOAT_EQ(placed.Z, 200.0f);
  EXPECT_FLOAT_EQ(placed.DIR, 40.0f);
  EXPECT_EQ(placed.STATE & 1u, 0u) << "shown again";
}

// The save item is taken only by a save it opened: after the item's save screen was left without
// saving, a save from the system page, one opened in the field after the menu closed, or the
// first save of a game loaded from the menu (whose reset leaves the menu open) keeps it.
TEST_F(ItemsPage, OnlyASaveOpenedByTheSaveItemTakesIt) {
  constexpr int story_tab = 6;
  enum class Then { save, system_page, field_after_menu, load_from_menu };
  struct Case {
    const char* name;
    Then then;
    int left;
  } cases[] = {{"the item's save", Then::save, 1},
               {"the system page's save", Then::system_page, 2},
               {"a save opened in the field after the menu closed", Then::field_after_menu, 2},
               {"a save in a game loaded from the menu", Then::load_from_menu, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    open_tab_with(story_tab, object_save_item, 2);
    choose_use_now();
    ASSERT_EQ(GameMode, mode_save);
    if (c.then != Then::save) {
      call_save_system(MODE_LEAVE, 0, 0);  // left without saving
      ASSERT_EQ(GameMode, mode_menu);
    }
    if (c.then == Then::system_page) {
      press(key_escape);
      ASSERT_EQ(menu_page, menu_page_bar);
      press(key_up);  // from the items entry to the system entry
      press(key_enter);
      ASSERT_EQ(menu_page, menu_page_system);
      press(key_enter);
      ASSERT_EQ(GameMode, mode_save);
    }
    if (c.then == Then::field_after_menu) {
      SFLB_call_menu_system(MODE_LEAVE, 0, 0);
      ASSERT_EQ(GameMode, mode_field);
      call_save_system(MODE_ENTER, 0, 0);  // as a talk's save command opens it
      ASSERT_EQ(GameMode, mode_save);
    }
    if (c.then == Then::load_from_menu) {
      call_load_system(MODE_ENTER, 0, 0);  // the system page's load
      ASSERT_EQ(GameMode, mode_load);
      // The load leaves its screen for the field and resets the game; the menu is never left.
      call_load_system(MODE_LEAVE, 0, 0);
      reset_game();
      GameMode = mode_field;
      add_item(&party_bag, object_save_item, 3, 2);  // the loaded game's bag
      call_save_system(MODE_ENTER, 0, 0);  // as a save point opens it
      ASSERT_EQ(GameMode, mode_save);
    }
    consume_save_item();  // what the save screen does after a written save
    EXPECT_EQ(get_item_num(&party_bag, object_save_item), c.left);
    call_save_system(MODE_LEAVE, 0, 0);
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// The travel item opens the world map at the town's place and stays in the bag until the map
// takes it; refused, it leaves the world map's item mode as it was.
TEST_F(ItemsPage, TheTravelItemOpensTheWorldMapAtTheTownsPlace) {
  constexpr int story_tab = 6;
  constexpr std::uint16_t start_place = 3000;  // the world map's place flag before the use
  // "現在無法使用!!%Q"
  const std::string not_now = "\xb2{\xa6""b\xb5L\xaak\xa8\xcf\xa5\xce!!%Q";
  struct Case {
    const char* name;
    std::uint16_t map_flags;
    bool travel_off;
    bool opens;
  } cases[] = {{"outdoors", map_outdoor, false, true},
               {"indoors", 0, false, false},
               {"the travel flag off", map_outdoor, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    map_record.map_number = 12004;
    map_record.map_flags = c.map_flags;
    c.travel_off ? set_flag(flag_travel_item_off) : clear_flag(flag_travel_item_off);
    game_map_place = start_place;
    set_flag(start_place);
    open_tab_with(story_tab, object_travel_item, 1);
    choose_use_now();
    EXPECT_EQ(GameMode, c.opens ? mode_world_map : mode_menu);
    EXPECT_EQ(game_map_place, c.opens ? 3824 : start_place);
    EXPECT_EQ(game_map.item_mode, c.opens ? 1 : 0);
    EXPECT_EQ(get_item_num(&party_bag, object_travel_item), 1);
    EXPECT_EQ(box_text(), c.opens ? "" : not_now);
    if (c.opens) leave_game_map();
    else SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_talkmsg();
    clear_flag(start_place);
  }
  clear_flag(flag_travel_item_off);
}

// Each of the seven towns opens the world map at its own place.
TEST_F(ItemsPage, EveryTownOpensTheWorldMapAtItsOwnPlace) {
  constexpr int story_tab = 6;
  constexpr std::uint16_t start_place = 3000;  // the world map's place flag before the use
  const struct {
    std::uint16_t map, place;
  } towns[] = {{12001, 3818}, {12002, 3819}, {12003, 3820}, {12005, 3821}, {12006, 3822}, {12007, 3823}, {12004, 3824}};
  map_record.map_flags = map_outdoor;
  clear_flag(flag_travel_item_off);
  for (const auto& t : towns) {
    SCOPED_TRACE(t.map);
    GameMode = mode_field;
    map_record.map_number = t.map;
    game_map_place = start_place;
    set_flag(start_place);
    open_tab_with(story_tab, object_travel_item, 1);
    choose_use_now();
    ASSERT_EQ(GameMode, mode_world_map);
    EXPECT_EQ(game_map_place, t.place);
    leave_game_map();
    del_all_talkmsg();
    clear_flag(start_place);
  }
}

// The story item queues the talk of the map's group for the leader and is taken; a map in no group,
// a group whose talk is 0, and the story flag refuse it and take nothing.
// The battle item calls a battle of the area the leader stands in whatever the map's chance: here
// a chance of 0 still fights, and the piece is spent. Outside every area it is refused and kept.
TEST_F(ItemsPage, TheBattleItemFightsWhateverTheChanceOnlyInsideAnArea) {
  constexpr int story_tab = 6;
  constexpr std::uint16_t map = 12001;
  // "現在無法使用!!%Q"
  const std::string not_now = "\xb2{\xa6""b\xb5L\xaak\xa8\xcf\xa5\xce!!%Q";
  MapsDat db;
  db.encounter_sets = {{{{{30, 0}, {30, 0}, {30, 0}, {30, 0}}}}};
  db.battle_areas = {{map, {0, 0, 0}, {1000, 1000, 1000}, {11}}};
  dir_.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  map_record.map_number = map;
  map_record.encounter_set = 1;
  const int steps = encounter_step_count;
  encounter_step_count = 0;
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "inside the area" : "outside");
    GameMode = mode_field;
    free_btl_area_table();
    if (inside) GetBtlAreaTable(map, &btl_area_head);
    open_tab_with(story_tab, object_battle_item, 2);
    reset_debug_log(nullptr);
    choose_use_now();
    EXPECT_EQ(get_item_num(&party_bag, object_battle_item), inside ? 1 : 2);
    EXPECT_EQ(box_text(), inside ? "" : not_now);
    // This folder holds no battlefields: the battle that starts reports that its field is missing.
    EXPECT_EQ(dir_.read("debug.txt").find("BattleField") != std::string::npos, inside) << dir_.read("debug.txt");
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_talkmsg();
  }
  free_btl_area_table();
  map_record.encounter_set = 0;
  encounter_step_count = steps;
  close_maps_data();
}

TEST_F(ItemsPage, TheStoryItemQueuesItsGroupsTalkOrIsRefusedAndKept) {
  static_assert(object_story_item == object_travel_item + 1, "the fixture's database ends with the story item");
  constexpr int story_tab = 6;
  constexpr std::uint16_t talk = 31;
  // "現在無法使用!!%Q"
  const std::string not_now = "\xb2{\xa6""b\xb5L\xaak\xa8\xcf\xa5\xce!!%Q";
  MapsDat db;
  db.map_groups = {{"south", talk, {12001}}, {"north", 0, {12002}}};
  dir_.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  struct Case {
    const char* name;
    std::uint16_t map;
    bool story_off;
    bool used;
  } cases[] = {{"a group's talk", 12001, false, true},
               {"a group whose talk is 0", 12002, false, false},
               {"a map in no group", 12003, false, false},
               {"the story flag set", 12001, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    map_record.map_number = c.map;
    c.story_off ? set_flag(flag_story_item_off) : clear_flag(flag_story_item_off);
    clear_talks_proc();
    open_tab_with(story_tab, object_story_item, 2);
    choose_use_now();
    EXPECT_EQ(GameMode, c.used ? mode_field : mode_menu);
    EXPECT_EQ(get_item_num(&party_bag, object_story_item), c.used ? 1 : 2);
    EXPECT_EQ(TalkEventQueue[0].TALK, c.used ? talk : 0);
    EXPECT_EQ(TalkEventQueue[0].RoleID, c.used ? party_role_first : 0);
    // The talk starts where the leader stands.
    EXPECT_FLOAT_EQ(TalkEventQueue[0].X, c.used ? 100.0f : 0.0f);
    EXPECT_FLOAT_EQ(TalkEventQueue[0].Y, c.used ? 10.0f : 0.0f);
    EXPECT_FLOAT_EQ(TalkEventQueue[0].Z, c.used ? 200.0f : 0.0f);
    EXPECT_EQ(box_text(), c.used ? "" : not_now);
    EXPECT_EQ(sounds_.played(309), c.used ? 0 : 1);
    if (!c.used) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_talkmsg();
  }
  clear_talks_proc();
  clear_flag(flag_story_item_off);
  close_maps_data();
}

// Enter on a story item that has a talk leaves the menu and queues that talk, told by the leader
// where the leader stands; on a story item without one, or on another item whatever its word 94
// holds, it opens the use box.
TEST_F(ItemsPage, AStoryItemWithATalkTellsItAndOtherItemsOpenTheUseBox) {
  constexpr int story_tab = 6;
  const struct {
    const char* name;
    ObjectRecord record;
    int tab;
    std::uint16_t talk;
  } cases[] = {
      {"a story item with talk 12", ObjectRecord().name("letter").kind(object_type_story).tag(tag_word_94, {op16(12)}),
       story_tab, 12},
      {"a story item without a talk", ObjectRecord().name("letter").kind(object_type_story), story_tab, 0},
      {"a consumable whose word 94 is 12", healing(10).name("herb").tag(tag_word_94, {op16(12)}), 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("ObjData.GLL", as_string(objdata_gll({c.record})));
    SFINIT0_open_item_data();
    open_item_data();
    free_item_list(&party_bag);
    add_item(&party_bag, 1, 1, 2);
    clear_talks_proc();
    open_tab(c.tab);
    press(key_enter);
    if (c.talk) {
      EXPECT_EQ(GameMode, mode_field) << "the menu is left";
      ASSERT_EQ(talk_queue_used, 1);
      EXPECT_EQ(TalkEventQueue[0].TALK, c.talk);
      EXPECT_EQ(TalkEventQueue[0].RoleID, party_role_first);
      EXPECT_EQ(TalkEventQueue[0].X, 100);
      EXPECT_EQ(TalkEventQueue[0].Z, 200);
    } else {
      EXPECT_EQ(item_page_state, item_state_box);
      EXPECT_EQ(talk_queue_used, 0);
      SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    }
  }
  clear_talks_proc();
}

// The list, slid in to (105, 38), writes its rows 30 pixels apart from 40 below its top: each row's
// name from 20 right of it and its count from 200 right; the cursor's row a pixel up and left.
TEST_F(ItemsPage, TheListsRowsStandThirtyPixelsApart) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  fake_font::install_game_fonts();
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 1, 2);
  add_item(&party_bag, tonic, 1, 2);
  open_tab(1);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(backdrop);
  draw_menu_system();
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    const int d = row == item_list.cursor_row ? 1 : 0, y = 38 + 40 + 30 * row - d;
    const auto name = screen.ink_corner(backdrop, 110, y - 4, 300, y + 25), count = screen.ink_corner(backdrop, 300, y - 4, 380, y + 25);
    EXPECT_EQ(name.left, 105 + 20 - d + 1);
    EXPECT_EQ(name.top, y + 1);
    EXPECT_EQ(count.left, 105 + 200 - d + 1);
    EXPECT_EQ(count.top, y + 1);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
}

}  // namespace

namespace {

// Every text of the list, each in its place, font and colour, the list's panel slid in to
// (105, 38): the column titles "物品名" and "數量" from 20 and 200 right of it, 8 below, in colour
// 26; each row's name in its colour (20 for what the page can use) and its count in colour 7,
// from 20 and 200 right of the panel, 30 a row from 40 below it, the cursor's row a pixel up and
// left; and the help label "F1詳細說明" at (540, 420) in colour 7.
TEST_F(ItemsPage, EveryTextOfTheListStandsInItsPlaceAndColour) {
  constexpr std::uint16_t usable = 0x07E0, count = 0x001F, title = 0xF81F;
  const test_support::TextScreen screen({{20, usable}, {7, count}, {26, title}});
  ASSERT_TRUE(screen.ok());
  free_item_list(&party_bag);
  add_item(&party_bag, tonic, 12, 2);
  add_item(&party_bag, herb, 3, 2);  // the newest piece heads the bag
  open_tab(1);
  press(key_down);
  ASSERT_EQ(item_list.cursor_row, 1);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();  // the panels slide in
  screen.clear(0);
  draw_menu_system();
  const std::vector<std::uint16_t> shown = screen.frame();
  constexpr int x = 105, y = 38;
  const std::vector<std::uint16_t> expected = test_support::hand_written({
      {&font_12, x + 20, y + 8, "\xaa\xab\xab~\xa6W", title},
      {&font_12, x + 200, y + 8, "\xbc\xc6\xb6q", title},
      {&font_20, x + 20, y + 40, "herb", usable, GLYPH_BOLD_SHADOW},
      {&font_20, x + 200, y + 40, " 3", count, GLYPH_BOLD_SHADOW},
      {&font_20, x + 20 - 1, y + 70 - 1, "tonic", usable, GLYPH_BOLD_SHADOW},
      {&font_20, x + 200 - 1, y + 70 - 1, "12", count, GLYPH_BOLD_SHADOW},
      {&font_12, 540, 420, "F1\xb8\xd4\xb2\xd3\xbb\xa1\xa9\xfa", count, GLYPH_SHADOW},
  });
  for (const std::uint16_t colour : {usable, count, title}) {
    SCOPED_TRACE(colour);
    const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 0, 640, 440);
    EXPECT_GT(m.written, 0);
    EXPECT_EQ(m.differ, 0);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// Opening the page, its panels slide in along straight lines: the list's panel from the left at
// y 38 to rest at (105, 38), the information panel up from below at x 90 to rest at (90, 345).
TEST_F(ItemsPage, ThePanelsSlideInStraightToTheirPlaces) {
  std::vector<PanelsAt> frames;
  ASSERT_NO_FATAL_FAILURE(panels_sliding_in(60, &frames));
  int list_seen = 0, info_seen = 0;
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    SCOPED_TRACE(frame);
    const PanelsAt& f = frames[frame];
    if (f.list.found) {
      ++list_seen;
      EXPECT_EQ(f.list.y, 38);
    }
    if (f.info.found) {
      ++info_seen;
      EXPECT_EQ(f.info.x, 90);
    }
  }
  EXPECT_GT(list_seen, 1);
  EXPECT_GT(info_seen, 1);
  EXPECT_EQ(frames.back().list, test_support::drawn_at(105, 38));
  EXPECT_EQ(frames.back().info, test_support::drawn_at(90, 345));
}

}  // namespace

namespace {

// The tabs stand in a row along the top from x 120, 26 pixels a tab, 4 down; the open tab shows
// its own picture in its place, bouncing up and down there.
TEST_F(ItemsPage, TheTabsStandInARowTwentySixPixelsApart) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "tabs",
                                              {{item_tab_act, item_tab_count}, {item_tab_selected_act, item_tab_count}});
  ASSERT_TRUE(pictures.ok());
  open_tab(1);
  screen.clear(0);
  draw_menu_system();
  for (int t = 0; t < item_tab_count; ++t) {
    SCOPED_TRACE(t);
    const test_support::PicturePlace plain = pictures.find(item_tab_act, t);
    const test_support::PicturePlace open = pictures.find(item_tab_selected_act, t);
    if (t == 1) {
      EXPECT_FALSE(plain.found);
      ASSERT_TRUE(open.found);
      EXPECT_EQ(open.x, 120 + 26 * t);
    } else {
      EXPECT_EQ(plain, test_support::drawn_at(120 + 26 * t, 4));
      EXPECT_FALSE(open.found);
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// The page's questions stand in their places with the pointer on their answers: the discard
// question from (180, 150), 320 x 64, the pointer at (386, 180); the placement question from
// (250, 100), 340 x 64, the pointer at (488, 134). A story piece is never thrown away: its
// refusal stands centred on (320, 240) instead; the refusal to use it where no talk waits stands
// centred on (320, 200), as does the notice that the bag is tidied. A refusal stays a second, the
// notice 0.8 s; a question waits for its answer.
TEST_F(ItemsPage, EachQuestionAndRefusalOfThePageStandsInItsPlace) {
  constexpr int story_tab = 6;
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[herb - 1] = healing(30).name("herb");
  objects[object_story_item - 1] = ObjectRecord().name("story book").kind(object_type_story);
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  const struct {
    const char* what;
    std::uint16_t object;
    int tab;
    std::vector<KeyCode> keys;
    bool question;
    int x, y, w, h;  // a question's corner and size, a notice's centre
    int pointer_x, pointer_y;
    std::uint32_t ms;  // how long a notice stays; a question waits for its answer
  } cases[] = {
      {"discarding a herb", herb, 1, {key_enter, key_down, key_enter}, true, 180, 150, 320, 64, 386, 180, 0},
      {"placing the banner's first role", object_placement_item, story_tab, {key_enter, key_enter}, true, 250, 100,
       340, 64, 488, 134, 0},
      {"discarding a story piece", object_story_item, story_tab, {key_enter, key_down, key_enter}, false, 320, 240, 0,
       0, 0, 0, 1000},
      {"the story piece where no talk waits", object_story_item, story_tab, {key_enter, key_enter}, false, 320, 200, 0,
       0, 0, 0, 1000},
      {"tidying", herb, item_tidy_tab, {key_enter}, false, 320, 200, 0, 0, 0, 0, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_tab_with(c.tab, c.object, 1);
    for (KeyCode k : c.keys) press(k);
    ASSERT_EQ(talkmsg_count(), 1);
    const TalkMsg& box = *talkmsg_head();
    if (c.question) {
      EXPECT_EQ(box.target_x, c.x);
      EXPECT_EQ(box.target_y, c.y);
      EXPECT_EQ(box.width, c.w);
      EXPECT_EQ(box.height, c.h);
      EXPECT_EQ(grp_input.mouse_x(), c.pointer_x);
      EXPECT_EQ(grp_input.mouse_y(), c.pointer_y);
      EXPECT_EQ(box.duration, c.ms);
    } else {
      EXPECT_EQ(menu_driver::newest_notice(), (menu_driver::Notice{c.x, c.y, c.ms}));
    }
    del_all_talkmsg();
    del_all_tbutton();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// Each step of the page starts its own sound once and no other: a tab 305, a row or a box entry
// chosen 303, a move in the box 302, a step back 304, a discard 308, a use 306 with its effect
// 714 (the piece taken, then the effect over the member's card), a tidy 307 and a refusal 309.
TEST_F(ItemsPage, EachStepOfThePageSoundsOnce) {
  add_item(&party_bag, herb, 3, 2);
  add_item(&party_bag, object_story_item, 1, 2);
  open_tab(1);
  const auto answer_yes = [&] {
    tbutton_choice = 1;
    tbutton_confirmed = 1;
    step();
  };
  menu_driver::expect_step_sounds(sounds_, {302, 303, 304, 305, 306, 307, 308, 309, 714}, {
      {"Right: the next tab", [&] { press(key_right); }, {{305, 1}}},
      {"Left: back to the consumables", [&] { press(key_left); }, {{305, 1}}},
      {"Enter on the herb: its box", [&] { press(key_enter); }, {{303, 1}}},
      {"Down in the box", [&] { press(key_down); }, {{302, 1}}},
      {"Up in the box", [&] { press(key_up); }, {{302, 1}}},
      {"Escape: back to the list", [&] { press(key_escape); }, {{304, 1}}},
      {"Enter: the box again", [&] { press(key_enter); }, {{303, 1}}},
      {"Down onto discard", [&] { press(key_down); }, {{302, 1}}},
      {"Enter: the discard question", [&] { press(key_enter); }, {{303, 1}}},
      {"Escape: the question taken back", [&] { press(key_escape); }, {{304, 1}}},
      {"Enter, Down, Enter: asked again", [&] { press(key_enter), press(key_down), press(key_enter); },
       {{302, 1}, {303, 2}}},
      {"the question answered yes", answer_yes, {{308, 1}}},
      {"Enter: the box", [&] { press(key_enter); }, {{303, 1}}},
      {"Enter on use: the member choice", [&] { press(key_enter); }, {{302, 1}}},
      {"Enter on the hurt leader: used", [&] { press(key_enter); }, {{306, 1}, {714, 2}}},
      {"Escape: back to the box", [&] { press(key_escape); }, {{304, 1}}},
      {"Escape: back to the list", [&] { press(key_escape); }, {{304, 1}}},
      {"Left twice: the tidy tab", [&] { press(key_left), press(key_left); }, {{305, 2}}},
      {"Enter on the tidy tab: tidied", [&] { press(key_enter); }, {{307, 1}}},
      {"Left: the story pieces", [&] { press(key_left); }, {{305, 1}}},
      {"Enter on the story piece: its box", [&] { press(key_enter); }, {{303, 1}}},
      {"Down onto discard", [&] { press(key_down); }, {{302, 1}}},
      {"Enter: the discard refused", [&] { press(key_enter); }, {{309, 1}}},
      {"Escape: back to the list", [&] { press(key_escape); }, {{304, 1}}},
      {"Escape: off the page", [&] { press(key_escape); }, {{304, 1}}},
  });
  EXPECT_EQ(menu_page, menu_page_bar);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// A cancel key pressed in the frame of a confirm acts on what the confirm left: the herb's box
// opens and closes again, the tidy tab tidies and the page closes; a use in member choice ends
// the frame, so the page stays in member choice. Once the last piece is used the tab has no row
// to confirm, and the cancel takes member choice back to the box.
TEST_F(ItemsPage, ACancelWithAConfirmActsAfterTheConfirm) {
  const struct {
    const char* name;
    int tab, pieces;
    bool member_choice, used_first;
    int state, page;
    std::vector<std::pair<int, int>> sounds;
  } cases[] = {
      {"the herb's row", 1, 3, false, false, item_state_list, menu_page_items, {{303, 1}, {304, 1}}},
      {"the tidy tab", item_tidy_tab, 3, false, false, item_state_list, menu_page_bar, {{307, 1}, {304, 1}}},
      {"member choice", 1, 3, true, false, item_state_member, menu_page_items, {{306, 1}, {304, 0}}},
      {"member choice, the last piece used", 1, 1, true, true, item_state_box, menu_page_items, {{306, 0}, {304, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, herb, std::uint16_t(c.pieces), 2);
    gmRoleData[0].hp = gmRoleData[1].hp = 20;
    open_tab(c.tab);
    if (c.member_choice) choose_use();
    if (c.used_first) {
      press(key_enter);
      ASSERT_EQ(get_item_num(&party_bag, herb), 0);
      ASSERT_EQ(item_page_state, item_state_member);
    }
    sounds_.reset();
    frames_.run([] { input_menu_system(); }, {key_enter, key_escape});
    EXPECT_EQ(item_page_state, c.state);
    EXPECT_EQ(menu_page, c.page);
    for (const auto& [sound, times] : c.sounds) EXPECT_EQ(sounds_.played(sound), times) << sound;
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// A confirmed row brings the pointer where its next choice is made: the placement item's list
// over its first row at (310, 60), any other item's use box at (400, 165), and the discard
// question (its box at (180, 150)) at (386, 180).
TEST_F(ItemsPage, AConfirmedRowBringsThePointerToTheNextChoice) {
  constexpr int story_tab = 6;
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[herb - 1] = healing(30).name("herb");
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  const struct {
    const char* name;
    std::uint16_t object;
    int tab, state, x, y;
  } cases[] = {{"the placement item", object_placement_item, story_tab, item_state_placement, 310, 60},
               {"a herb", herb, 1, item_state_box, 400, 165}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    open_tab_with(c.tab, c.object, 2);
    grp_input.set_mouse_pos(600, 460);
    press(key_enter);
    EXPECT_EQ(item_page_state, c.state);
    EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(c.x, c.y));
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  // From the use box, "discard" asks its question with the pointer at (386, 180).
  GameMode = mode_field;
  open_tab(1);
  ask_discard();
  EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(386, 180));
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(std::pair(int(talkmsg_head()->target_x), int(talkmsg_head()->target_y)), std::pair(180, 150)) << "its box";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// Each answer to a placement is kept in the role's stored row: a placed role is shown (its hidden
// bit cleared, so the list names its map and the next question offers the recall), a recalled one
// hidden again, however often it goes back and forth.
TEST_F(ItemsPage, EachPlacementOrRecallIsKeptInTheRolesStoredRow) {
  MapsDat db;
  MapsRoleRow row;
  row.RoleID = placement_role_first;
  row.STATE = 1;  // waiting unplaced
  db.roles.push_back(row);
  dir_.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  const struct {
    int recall;
    std::uint16_t hidden;
  } answers[] = {{0, 0}, {1, 1}, {0, 0}, {1, 1}};
  int n = 0;
  for (const auto& a : answers) {
    SCOPED_TRACE(++n);
    GameMode = mode_field;
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    answer_placement(0, 0, a.recall);
    EXPECT_EQ(get_maps_role_state(std::uint16_t(placement_role_first)) & 1u, a.hidden);
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  close_maps_data();
}

// Discarding the last piece a tab holds leaves its cursor on the first row: the next tab opens
// with its first item chosen, not its second.
TEST_F(ItemsPage, ATabEmptiedByADiscardLeavesTheCursorOnTheFirstRow) {
  free_item_list(&party_bag);
  add_item(&party_bag, tonic, 1, 1);  // new pieces: the new-items tab only
  add_item(&party_bag, cloth, 1, 1);
  add_item(&party_bag, herb, 1, 2);
  open_tab(1);
  ASSERT_EQ(item_list.item_count, 1);
  discard_one();
  ASSERT_EQ(get_item_num(&party_bag, herb), 0);
  EXPECT_EQ(item_list.item_count, 0);
  press(key_left);
  ASSERT_EQ(item_tab, 0);
  ASSERT_EQ(item_list.item_count, 2);
  EXPECT_EQ(item_list.cursor_row, 0);
  EXPECT_EQ(item_selected_object, cloth) << "the tab's first row";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A discard keeps the discarded item's place in the bag, but only for itself: an item used after
// it comes to the bag's front as every used item does.
TEST_F(ItemsPage, AnItemUsedAfterADiscardComesToTheFrontAsBefore) {
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 3, 2);
  add_item(&party_bag, tonic, 2, 2);
  ASSERT_EQ(party_bag.next->object, tonic);
  gmRoleData[0].hp = 20;
  open_tab(1);
  press(key_down);
  ASSERT_EQ(item_selected_object, herb);
  discard_one();
  EXPECT_EQ(bag(), (std::vector<std::pair<std::uint16_t, int>>{{tonic, 200}, {herb, 200}})) << "kept in place";
  ASSERT_EQ(item_selected_object, herb);
  choose_use();
  press(key_enter);
  EXPECT_EQ(gmRoleData[0].hp, 50);
  EXPECT_EQ(bag(), (std::vector<std::pair<std::uint16_t, int>>{{herb, 100}, {tonic, 200}})) << "used: to the front";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// The discard question refused by its answer, then answered yes: each step sounds once, another
// tab 305; a row confirmed 303; the use box's other choice 302; going back (from the box, the
// question, the list) 304; a piece discarded 308.
TEST_F(ItemsPage, TheDiscardQuestionRefusedOrAnsweredSoundsEachStepOnce) {
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 2, 2);
  add_item(&party_bag, tonic, 1, 2);
  open_tab(1);
  menu_driver::expect_step_sounds(sounds_, {sfx_cursor, sfx_select, sfx_back, sfx_tab, sfx_item_discarded}, {
      {"Right: the next tab", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: back", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"Enter: the use box", [&] { press(key_enter); }, {{sfx_select, 1}}},
      {"Down: discard", [&] { press(key_down); }, {{sfx_cursor, 1}}},
      {"Up: use", [&] { press(key_up); }, {{sfx_cursor, 1}}},
      {"Escape: back to the list", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Enter, Down, Enter: the discard question", [&] {
         press(key_enter);
         press(key_down);
         press(key_enter);
       }, {{sfx_select, 2}, {sfx_cursor, 1}}},
      {"The question refused", [&] {
         tbutton_choice = 0;
         tbutton_confirmed = 1;
         step();
       }, {{sfx_back, 1}}},
      {"Enter, Down, Enter and the question answered: discarded", [&] {
         press(key_enter);
         press(key_down);
         press(key_enter);
         tbutton_choice = 1;
         tbutton_confirmed = 1;
         step();
       }, {{sfx_select, 2}, {sfx_cursor, 1}, {sfx_item_discarded, 1}}},
      {"Escape: back to the bar", [&] { press(key_escape); }, {{sfx_back, 1}}},
  });
  EXPECT_EQ(menu_page, menu_page_bar);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// In the member choice each member present has a card where its panel slid in, in slot order:
// the first at (90, 35), the second at (355, 35), the third at (90, 175), each with its member's
// portrait 55 right of and 130 below its corner. Where no member is left, no card stands,
// whoever stood there in a party shown before.
TEST_F(ItemsPage, TheMemberChoiceShowsACardForEachMemberPresentAndNoOther) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir_.path() / "cards", {{status_card_act, 1}, {portrait_act, 3}});
  ASSERT_TRUE(pictures.ok());
  constexpr int places[3][2] = {{90, 35}, {355, 35}, {90, 175}};
  const struct {
    const char* name;
    std::vector<int> members;
  } parties[] = {{"the whole party", {0, 1, 2}}, {"the first member alone", {0}}, {"the first and the third", {0, 2}}};
  for (const auto& p : parties) {
    SCOPED_TRACE(p.name);
    for (int f : party_member_flags) clear_flag(f);
    for (int m : p.members) set_flag(party_member_flags[m]);
    GameMode = mode_field;
    open_tab_with(1, herb, 2);
    choose_use();
    ASSERT_EQ(menu_party_count, int(p.members.size()));
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();  // the cards slide into place
    screen.clear(0);
    draw_menu_system();
    for (int card = 0; card < 3; ++card) {
      SCOPED_TRACE(card);
      const int x = places[card][0], y = places[card][1];
      const bool shown = card < int(p.members.size());
      EXPECT_EQ(pictures.corner(status_card_act, 0, x, y, x + 24, y + 24),
                shown ? test_support::drawn_at(x, y) : test_support::PicturePlace{});
      if (shown) {
        EXPECT_EQ(pictures.find(portrait_act, p.members[std::size_t(card)]), test_support::drawn_at(x + 55, y + 130));
      }
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// A list row answers the pointer from x 120 on, its left edge included: from the other row the
// pointer on a row's first column moves the cursor there, one column further left it stays.
TEST_F(ItemsPage, AListRowAnswersThePointerFromItsLeftEdge) {
  free_item_list(&party_bag);
  for (std::uint16_t o : {herb, tonic}) add_item(&party_bag, o, 1, 2);
  open_tab(1);
  const struct {
    int from, x, y, row;
  } cases[] = {{1, 120, 70, 0}, {1, 120, 99, 0}, {1, 119, 85, 1}, {0, 120, 100, 1}, {0, 119, 115, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    hover(250, 85 + 30 * c.from);
    ASSERT_EQ(item_list.cursor_row, c.from);
    hover(c.x, c.y);
    EXPECT_EQ(item_list.cursor_row, c.row) << "off the rows the cursor stays";
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A heal for one member sounds as used only when it heals: a refused one (the member whole) sounds
// the refusal alone, keeps the herb and member choice, and the use effect never shows.
TEST_F(ItemsPage, AOneMemberHealSoundsUsedOnlyWhenItHeals) {
  const struct {
    const char* name;
    int hp;
    bool used;
  } cases[] = {{"the member hurt", 50, true}, {"the member whole", 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, herb, 2, 2);
    gmRoleData[0].hp = c.hp;
    open_tab(1);
    choose_use();
    ASSERT_EQ(menu_party_target, 0);
    press(key_enter);
    EXPECT_EQ(get_item_num(&party_bag, herb), c.used ? 1 : 2);
    EXPECT_EQ(gmRoleData[0].hp, c.used ? 80 : 100);
    EXPECT_EQ(sounds_.played(306), c.used ? 1 : 0) << "the used sound";
    EXPECT_EQ(sounds_.played(309), c.used ? 0 : 1) << "the refusal";
    EXPECT_EQ(sounds_.played(714), c.used ? 2 : 0) << "the piece taken, then the effect over the card";
    EXPECT_EQ(item_page_state, item_state_member);
    del_all_talkmsg();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// A list scrolled down and emptied up to its top row by discards scrolls back to its first row:
// the one item left shows there and the cursor chooses it.
TEST_F(ItemsPage, AListEmptiedDownToItsTopRowScrollsBackToTheFirstRow) {
  std::vector<ObjectRecord> potions(9, healing(10).name("potion"));
  dir_.write("ObjData.GLL", as_string(objdata_gll(potions)));
  SFINIT0_open_item_data();
  open_item_data();
  free_item_list(&party_bag);
  for (int o = 1; o <= 9; ++o) add_item(&party_bag, std::uint16_t(o), 1, 2);
  open_tab(1);
  for (int i = 0; i < 8; ++i) press(key_down);
  ASSERT_EQ(item_list.top_item, 1);
  ASSERT_EQ(item_list.cursor_row, 7);
  for (int left = 8; left >= 1; --left) {
    SCOPED_TRACE(left);
    discard_one();
    ASSERT_EQ(item_list.item_count, left);
    EXPECT_EQ(item_list.top_item, left > 1 ? 1 : 0) << "the list scrolls back once its top row is gone";
  }
  step();
  EXPECT_EQ(item_list.cursor_row, 0);
  ASSERT_EQ(bag().size(), 1u);
  EXPECT_EQ(item_selected_object, bag()[0].first) << "the one item left is chosen";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// The discard question shown with its buttons, as a frame of the game runs it: the boxes' input,
// then the menu's, then the boxes drawn.
void game_frame() {
  input_talkmsg();
  input_menu_system();
  show_talkmsg();
}

// A cancel takes the discard question back whole, its buttons with it, and keeps the item: Escape
// or Ctrl through the question's own buttons, which sound the cancel as the page sounds the refusal;
// the right button, clicked while the keys lead (a key pressed on the question, the pointer still),
// through the page alone, which the buttons leave it to.
TEST_F(ItemsPage, ACancelTakesTheDiscardQuestionBackWithItsButtons) {
  const struct {
    KeyCode key;
    int back_sounds;
  } cases[] = {{key_escape, 2}, {key_lctrl, 2}, {key_mouse2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    open_tab_with(1, herb, 2);
    ASSERT_NO_FATAL_FAILURE(ask_discard());
    const std::uint32_t clock = game_clock;
    for (int frame = 0; frame < 100; ++frame) {
      game_clock += 100;
      frames_.run(game_frame);
    }
    game_clock = clock;
    ASSERT_GT(tbutton_count, 0) << "the question's buttons shown";
    frames_.press(game_frame, key_down);  // the keys lead again
    ASSERT_EQ(key_nav_mode, 1);
    sounds_.reset();
    frames_.press(game_frame, c.key);
    EXPECT_EQ(item_page_state, item_state_list);
    EXPECT_EQ(tbutton_count, 0);
    EXPECT_EQ(get_item_num(&party_bag, herb), 2);
    EXPECT_EQ(sounds_.played(sfx_back), c.back_sounds);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_tbutton();
    del_all_talkmsg();
  }
}

}  // namespace

namespace {

// A story, travel or battle item used from its use box goes back to the list with the used sound;
// refused (no group talk on the map, indoors, no encounters on the map) it leaves the use box open
// under the refusal, centred on (320, 200) for a second, with no used sound, and the piece kept.
TEST_F(ItemsPage, ASpecialItemRefusedLeavesItsUseBoxOpenWithNoUsedSound) {
  constexpr int story_tab = 6;
  constexpr std::uint16_t start_place = 3000;  // the world map's place flag before the use
  const std::uint16_t kept_flags = map_record.map_flags, kept_set = map_record.encounter_set;
  close_maps_data();
  free_btl_area_table();
  map_record.map_number = 12004;
  map_record.encounter_set = 0;
  clear_flag(flag_story_item_off);
  clear_flag(flag_travel_item_off);
  const struct {
    const char* name;
    std::uint16_t object;
    std::uint16_t map_flags;
    bool used;
  } cases[] = {{"the story item", object_story_item, map_outdoor, false},
               {"the travel item indoors", object_travel_item, 0, false},
               {"the battle item", object_battle_item, map_outdoor, false},
               {"the travel item outdoors", object_travel_item, map_outdoor, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    map_record.map_flags = c.map_flags;
    game_map_place = start_place;
    set_flag(start_place);
    open_tab_with(story_tab, c.object, 2);
    choose_use_now();
    EXPECT_EQ(item_page_state, c.used ? item_state_list : item_state_box);
    EXPECT_EQ(sounds_.played(sfx_item_used), c.used ? 1 : 0);
    EXPECT_EQ(sounds_.played(sfx_refuse), c.used ? 0 : 1);
    const menu_driver::Notice refusal{320, 200, 1000};
    EXPECT_EQ(menu_driver::newest_notice(), c.used ? menu_driver::Notice() : refusal) << "the refusal centred for a second";
    EXPECT_EQ(get_item_num(&party_bag, c.object), 2);
    if (GameMode == mode_world_map) leave_game_map();
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_talkmsg();
    clear_flag(start_place);
  }
  map_record.map_flags = kept_flags, map_record.encounter_set = kept_set;
}

}  // namespace

namespace {

// The panels slide in from beyond the screen's edges, each frame a quarter of the way left to their
// places: the information panel from y 480 (at 446, then 420, on the first two frames), the list's
// panel from x -200, showing first on the third frame at -23 (its picture reaching onto the
// screen), then at 8.
TEST_F(ItemsPage, ThePanelsSlideInFromBeyondTheScreensEdges) {
  const test_support::PicturePlace none{};
  const PanelsAt expected[] = {
      {none, test_support::drawn_at(90, 446)},
      {none, test_support::drawn_at(90, 420)},
      {test_support::drawn_at(-23, 38), test_support::drawn_at(90, 401)},
      {test_support::drawn_at(8, 38), test_support::drawn_at(90, 387)},
  };
  std::vector<PanelsAt> frames;
  ASSERT_NO_FATAL_FAILURE(panels_sliding_in(int(std::size(expected)), &frames));
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(frames[f].list, expected[f].list);
    EXPECT_EQ(frames[f].info, expected[f].info);
  }
}

}  // namespace

namespace {

// A use the member choice refuses says why centred on (320, 240) for a second: a herb for a
// member who is not hurt, a tonic for a party nobody of which is.
TEST_F(ItemsPage, EachRefusalOfTheMemberChoiceStandsCentredForASecond) {
  for (const std::uint16_t item : {herb, tonic}) {
    SCOPED_TRACE(item);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, item, 1, 2);
    for (RoleData& r : gmRoleData) r.hp = r.max_hp;
    open_tab(1);
    choose_use();
    press(key_enter);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(menu_driver::newest_notice(), (menu_driver::Notice{320, 240, 1000}));
    del_all_talkmsg();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// A piece used from the second row comes to the bag's front, and the cursor goes back to the first
// row with it: the list shows the used item under the cursor.
TEST_F(ItemsPage, AfterAUseTheCursorGoesBackToTheFirstRowWithTheUsedItem) {
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 3, 2);
  add_item(&party_bag, tonic, 2, 2);
  gmRoleData[0].hp = 20;
  open_tab(1);
  press(key_down);
  ASSERT_EQ(item_list.cursor_row, 1);
  ASSERT_EQ(item_selected_object, herb);
  choose_use();
  press(key_enter);
  ASSERT_EQ(gmRoleData[0].hp, 50) << "used";
  EXPECT_EQ(item_list.cursor_row, 0);
  EXPECT_EQ(item_list.top_item, 0);
  EXPECT_EQ(item_selected_object, herb);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// The use box and the placement list stand in window frames: each frame's backdrop covers it from
// two pixels in at its corner to its far edges, and nothing else of the page shows where no picture
// is open. The use box's frame is 64 x 64 from (360, 150); the placement list's 300 wide from
// (220, 40), 30 pixels a row and 10 more high.
TEST_F(ItemsPage, TheUseBoxAndThePlacementListStandInTheirFrames) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop_qq = 4, ground = 0x1234;
  constexpr int tsw = 9300, story_tab = 6;
  std::vector<std::vector<std::uint8_t>> scripts(backdrop_qq + 1u);
  scripts[backdrop_qq] = kit::picture_act(tsw, 0, 32, 32);
  kit::TswPicture picture;
  picture.frames = {kit::solid_picture(32, 32, 205, 200, 170)};
  const test_support::OpenArchives archives(dir_.path() / "frame", {{window_frame_act, kit::act_block(scripts)}},
                                            {{tsw, picture}});
  ASSERT_TRUE(archives.ok());
  // The frame's block, as it shows once the page has slid in.
  const auto expect_block = [&](int left, int top, int right, int bottom) {
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();
    screen.clear(ground);
    draw_menu_system();
    const auto corner = screen.ink_corner(ground, 0, 0, 640, 480);
    EXPECT_EQ(std::pair(corner.left, corner.top), std::pair(left, top));
    const int inside = screen.count_other_than(ground, left, top, right + 1, bottom + 1);
    EXPECT_EQ(inside, (right - left + 1) * (bottom - top + 1)) << "the block covered whole";
    EXPECT_EQ(screen.count_other_than(ground, 0, 0, 640, 480), inside) << "nothing outside it";
  };
  {
    SCOPED_TRACE("the use box");
    add_item(&party_bag, herb, 2, 2);
    open_tab(1);
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_box);
    expect_block(362, 152, 424, 214);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  std::vector<ObjectRecord> objects(object_placement_item, ObjectRecord::empty_record());
  objects[object_placement_item - 1] = ObjectRecord().name("banner").kind(object_type_story);
  dir_.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  for (const int rows : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "the placement list of " << rows);
    open_tab_with(story_tab, object_placement_item, rows);
    press(key_enter);
    ASSERT_EQ(item_page_state, item_state_placement);
    expect_block(222, 42, 520, 40 + 30 * rows + 10);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// Once the list has slid in to (105, 38), a key that moves the cursor row brings the pointer to
// that row: 100 into the list, the first row's at y 83, 30 pixels a row.
TEST_F(ItemsPage, TheKeysBringThePointerToTheCursorRowWhereTheListStands) {
  free_item_list(&party_bag);
  for (std::uint16_t o : {herb, tonic}) add_item(&party_bag, o, 1, 2);
  open_tab(1);
  ASSERT_EQ(item_list.item_count, 2);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();  // the panels slide in
  const struct {
    KeyCode key;
    int row;
  } steps[] = {{key_down, 1}, {key_up, 0}, {key_down, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    press(s.key);
    ASSERT_EQ(item_list.cursor_row, s.row);
    EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(105 + 100, 83 + 30 * s.row));
    draw_menu_system();
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// Using up the bag's last piece of an item goes back to the list once the use's wait is over, and
// the menu leaves the member choice's background.
TEST_F(ItemsPage, UsingUpTheLastPieceGoesBackToTheListAndItsBackground) {
  free_item_list(&party_bag);
  add_item(&party_bag, herb, 1, 2);
  gmRoleData[0].hp = 20;
  open_tab(1);
  choose_use();
  ASSERT_EQ(item_page_state, item_state_member);
  ASSERT_NE(menu_target_mode, 0) << "the member choice's background";
  press(key_enter);
  ASSERT_EQ(gmRoleData[0].hp, 50) << "used";
  for (int frame = 0; frame < 200 && item_page_state == item_state_member; ++frame) step();
  EXPECT_EQ(item_page_state, item_state_list);
  EXPECT_EQ(menu_target_mode, 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// Two inputs in one frame on the items page, the herb and the tonic on the consumables' tab: an
// arrow key acts and makes the keys lead, so the click of its frame is not taken; a click with
// Enter, or alone, acts on the row or answer it is on; Enter with Escape acts in that order (the
// box opened, then closed).
TEST_F(ItemsPage, TwoInputsInOneFrameActOnWhatTheyAimAt) {
  const struct {
    const char* what;
    bool in_box;  // from the use box opened on the herb, else from the list
    int x, y;
    std::initializer_list<KeyCode> keys;
    int tab, state;
    std::uint16_t selected;
  } cases[] = {
      {"a click on the tonic's row with up", false, 200, 110, {key_mouse1, key_up}, 1, item_state_list, herb},
      {"a click on the fourth tab with left", false, 208, 20, {key_mouse1, key_left}, 0, item_state_list, 0},
      {"a click on the tonic's row with enter", false, 200, 110, {key_mouse1, key_enter}, 1, item_state_box, tonic},
      {"a click on the fourth tab", false, 208, 20, {key_mouse1}, 3, item_state_list, 0},
      {"down with enter", false, 600, 460, {key_down, key_enter}, 1, item_state_box, tonic},
      {"enter with escape", false, 600, 460, {key_enter, key_escape}, 1, item_state_list, herb},
      {"a click on discard with enter", true, 380, 180, {key_mouse1, key_enter}, 1, item_state_discard, herb},
      {"a click on discard with up", true, 380, 180, {key_mouse1, key_up}, 1, item_state_box, herb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameMode = mode_field;
    free_item_list(&party_bag);
    add_item(&party_bag, tonic, 2, 2);
    add_item(&party_bag, herb, 3, 2);  // listed first
    frames_.rest();  // the last case's keys are no first half of a double press
    open_tab(1);
    step();
    ASSERT_EQ(item_selected_object, herb);
    if (c.in_box) {
      press(key_enter);
      ASSERT_EQ(item_page_state, item_state_box);
    }
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    step(c.keys);
    EXPECT_EQ(item_tab, c.tab);
    EXPECT_EQ(item_page_state, c.state);
    if (c.selected) { EXPECT_EQ(item_selected_object, c.selected); }
    frames_.run([] {});  // the keys up again
    del_all_tbutton();
    del_all_talkmsg();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = 600, mouse_y = 460;
  }
}

}  // namespace
