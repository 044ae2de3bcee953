// The arts page: the party's magic lent to slot 1's list, the rows over all members, the cost
// and recovery rules and the refusals of member choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/log.h"
#include "core/paths.h"
#include "data/item_list.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "data/object_db.h"
#include "data/party.h"
#include "field/map_file.h"
#include "field/world_map.h"
#include "script/talk_files.h"
#include "script/talk_files_seams.h"
#include "script/talk_interpreter.h"
#include "script/talk_queue.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "core/text_colours.h"
#include "gfx2d/game_fonts.h"
#include "ui/paragraph.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "ui/menu/menu_numbers.h"
#include "ui/ui_numbers.h"
#include "ui/menu/menu_arts.h"
#include "ui/menu/menu_pages.h"
#include "ui/menu/menu_system.h"
#include "ui/talk_msg.h"
#include "ui/talk_text.h"

namespace {
using namespace fixtures;

enum : std::uint16_t {
  header_0 = 1, header_1 = 2, header_2 = 3,  // the members' header rows (flag 2)
  heal = 10,       // 30 HP, costs 5 MP and 2 SP
  heal_all = 11,   // 20 HP on everyone, costs 4 MP
  revive = 12,     // revives, 10 HP
  not_on_2 = 13,   // may not be cast on party slot 2
  battle_art = 14, // battle only: never chosen in the menu
  big_art = 15,    // costs 99 MP
  before_slot2 = 5200,  // an ordinary art just before the slot-2 range
  slot2_first = 5201,
  slot2_art = 5202,  // may only be cast on party slot 2
  slot2_last = 5203,
  travel = art_travel,  // opens the world map from one of the seven towns
  story = art_story_talk,  // starts the talk of the map's group
  elder = 16,      // a member object whose record gives the member its name
  objects_made = 16
};

ObjectRecord art(std::uint16_t hp, std::uint16_t mp_cost, std::uint16_t sp_cost) {
  ObjectRecord r;
  r.kind(300).list_flags(0x40).tag(tag_hp_sp_amounts, {op16(hp), op16(0), op16(0), op16(0), op16(0)})
      .tag(tag_costs, {op16(0), op16(mp_cost), op16(sp_cost), op8(0)});
  return r;
}

class Arts : public ::testing::Test {
 protected:
  Arts() {
    game_dir = dir.str();
    fixtures::start_test_game();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects(travel);
    for (std::uint16_t h : {header_0, header_1, header_2}) objects[h - 1].name("header").list_flags(0x02);
    objects[heal - 1] = art(30, 5, 2).name("heal").info("one%Ntwo%Nthree%Nfour%Nfive%Nsix");
    objects[heal_all - 1] = art(20, 4, 0).name("heal all").tag(tag_target_mode, {op8(1), op8(0), op8(0), op8(0)});
    objects[revive - 1] = art(10, 0, 0).name("revive").tag(tag_status_low, {op8(0x10)});
    objects[not_on_2 - 1] = art(10, 0, 0).name("not on 2").tag(tag_target_mode, {op8(0), op8(0), op8(1), op8(0)});
    objects[battle_art - 1] = art(10, 0, 0).name("battle").tag(tag_byte_244, {op8(2)});
    objects[big_art - 1] = art(10, 99, 0).name("big");
    objects[elder - 1].name("Elder").kind(100);
    objects[slot2_art - 1] = art(10, 0, 0).name("slot 2");
    objects[before_slot2 - 1] = art(10, 0, 0).name("before slot 2");
    objects[slot2_first - 1] = art(10, 0, 0).name("slot 2 first");
    objects[slot2_last - 1] = art(10, 0, 0).name("slot 2 last");
    objects[travel - 1] = art(0, 3, 0).name("travel");  // costs 3 MP
    objects.push_back(art(0, 3, 0).name("story"));        // 5315, costs 3 MP
    dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
    SFINIT0_open_item_data();
    open_item_data();
    for (int m = 0; m < 3; ++m) {
      RoleData& r = gmRoleData[m];
      r = RoleData{};
      r.hp = 50, r.max_hp = 100, r.mp = 20, r.max_mp = 20, r.sp = 10, r.max_sp = 10;
      add_item(&r.arts, std::uint16_t(header_0 + m), 1, 2);
    }
    for (std::uint16_t a : {heal, heal_all, revive}) add_item(&gmRoleData[0].arts, a, 1, 2);
    for (std::uint16_t a : {not_on_2, battle_art, big_art, slot2_art}) add_item(&gmRoleData[1].arts, a, 1, 2);
    for (RoleData& r : gmRoleData) sort_item_list(&r.arts);
    for (auto& m : party_magic) m = ItemNode{};
    menu_party_count = 3;
    for (int i = 0; i < 3; ++i) menu_party[i] = i;
  }
  ~Arts() override {
    leave_arts_page();
    free_party_items();
    del_all_talkmsg();
  }
  static std::vector<std::pair<std::uint16_t, int>> list_of(int slot) {
    std::vector<std::pair<std::uint16_t, int>> out;
    for (ItemNode* n = gmRoleData[slot].arts.next; n; n = n->next) out.push_back({n->object, n->count * 100 + n->new_count});
    return out;
  }
  // Puts the cursor on an absolute row and renews the choice as the draw does.
  static void point_at(int row) {
    arts_top_row = row;
    arts_cursor_row = 0;
    renew_arts_choice();
  }
  static int row_of(std::uint16_t object) {
    for (int row = 0; row < arts_total_rows; ++row)
      if (ArtsRow r = arts_row_at(row); r.node && r.node->object == object) return row;
    return -1;
  }
  // An art chosen on the page, cast on a target with 50 HP: healed by 10 when the art may be cast
  // on that party slot, else refused and nothing paid.
  struct SlotCase {
    std::uint16_t art;
    int target;
    bool cast;
  };

  template <std::size_t N>
  static void expect_slot_casts(const SlotCase (&cases)[N]) {
    for (const SlotCase& c : cases) {
      for (RoleData& r : gmRoleData) r.hp = 50;
      point_at(row_of(c.art));
      ASSERT_EQ(arts_choice.object, c.art);
      arts_state = arts_choosing_member;
      menu_party_target = c.target;
      confirm_arts_target();
      EXPECT_EQ(gmRoleData[c.target].hp, c.cast ? 60 : 50) << c.art << " on " << c.target;
    }
  }
  // Where the list's panel, the costs' panel and the information panel stand on each of the page's
  // first `frames` frames, while they slide in.
  struct PanelsAt {
    test_support::PicturePlace list, cost, info;
  };
  void panels_sliding_in(int frames, std::vector<PanelsAt>* out) {
    test_support::ScreenDevice screen;
    ASSERT_TRUE(screen.ok());
    constexpr int arts_panel_act = 9025;  // 0 the list's panel, 1 the costs'
    const test_support::PlacedPictures pictures(dir.path(), {{arts_panel_act, 2}, {info_panel_act, 1}});
    ASSERT_TRUE(pictures.ok());
    enter_arts_page();
    for (int frame = 0; frame < frames; ++frame) {
      screen.clear(0);
      draw_arts_page(0, 0);
      out->push_back({pictures.find(arts_panel_act, 0), pictures.find(arts_panel_act, 1), pictures.find(info_panel_act, 0)});
    }
  }
  TempFolder dir{true};
};

TEST_F(Arts, EnterThenLeaveKeepsSlotOnesListAlsoWhenItOwnsOneOfTheMagic) {
  party_magic[0].object = heal;      // slot 1 does not own it
  party_magic[3].object = not_on_2;  // slot 1 owns it
  const auto before = list_of(1);
  enter_arts_page();
  EXPECT_NE(find_item(&gmRoleData[1].arts, heal), nullptr);
  EXPECT_EQ(get_item_num(&gmRoleData[1].arts, not_on_2), 2);
  leave_arts_page();
  EXPECT_EQ(list_of(1), before);
  // The frame calls the leave step on every bar click, also when the page was never opened.
  leave_arts_page();
  EXPECT_EQ(list_of(1), before);
}

TEST_F(Arts, LeavingTheMenuFromThePageTakesTheMagicOutToo) {
  party_magic[0].object = heal;
  const auto before = list_of(1);
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  menu_page = menu_page_arts;
  enter_arts_page();
  ASSERT_NE(find_item(&gmRoleData[1].arts, heal), nullptr);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  EXPECT_EQ(list_of(1), before);
  EXPECT_EQ(arts_state, arts_closed);
}

// Once the page has slid in: the list's panel at (105, 38), the costs' at (425, 48) with the HP,
// MP and SP labels 30 right of it from 20 below, 30 apart, the information panel at (90, 345),
// and the chosen tab's icon over its place on the strip, 26 pixels a tab from x 120.
TEST_F(Arts, ThePanelsSlideIntoPlaceAndTheChosenTabStandsOverItsPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int arts_panel_act = 9025, arts_tab_selected_act = 9063;
  const test_support::PlacedPictures pictures(
      dir.path(), {{arts_panel_act, 2}, {info_panel_act, 1}, {gauge_label_act, 4}, {arts_tab_selected_act, 4}});
  ASSERT_TRUE(pictures.ok());
  enter_arts_page();
  for (int tab : {2, 3}) {
    SCOPED_TRACE(tab);
    arts_tab = tab;
    for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);
    screen.clear(0);
    draw_arts_page(0, 0);
    EXPECT_EQ(pictures.find(arts_panel_act, 0), test_support::drawn_at(105, 38));
    EXPECT_EQ(pictures.find(arts_panel_act, 1), test_support::drawn_at(425, 48));
    EXPECT_EQ(pictures.find(info_panel_act, 0), test_support::drawn_at(90, 345));
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(pictures.find(gauge_label_act, k + 1), test_support::drawn_at(455, 68 + 30 * k)) << k;
    const test_support::PicturePlace icon = pictures.find(arts_tab_selected_act, tab);
    ASSERT_TRUE(icon.found);
    EXPECT_EQ(icon.x, 120 + 26 * tab) << "its height hops";
  }
}

// With more rows than the list's nine, the scroll bar stands at the list's right edge: 280 right
// of its panel (105, 38), level with its top.
TEST_F(Arts, TheScrollBarStandsAtTheListsRightEdge) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int scroll_bar_act = 9042;
  const test_support::PlacedPictures pictures(dir.path(), {{scroll_bar_act, 1}});
  ASSERT_TRUE(pictures.ok());
  enter_arts_page();
  ASSERT_GT(arts_total_rows, arts_visible_rows);
  for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);
  screen.clear(0);
  draw_arts_page(0, 0);
  EXPECT_EQ(pictures.find(scroll_bar_act, 0), test_support::drawn_at(105 + 280, 38));
}

// In member choice every member's card shows; the pulsing frame lies on the target's card from
// 120 right of and 62 below its corner, or on every card for an art cast on the whole party.
TEST_F(Arts, MemberChoiceFramesTheTargetsCardOrEveryCardForAWholePartyArt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path(), {{select_mark_act, 1}, {status_card_act, 1}});
  ASSERT_TRUE(pictures.ok());
  GameMode = mode_field;
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);  // the cards slide in to their places
  menu_page = menu_page_arts;
  menu_party_count = 3;
  for (int i = 0; i < 3; ++i) menu_party[i] = i;
  enter_arts_page();
  for (std::uint16_t art : {heal, heal_all}) {
    SCOPED_TRACE(art == heal_all ? "the whole party" : "one member");
    point_at(row_of(art));
    arts_state = arts_choosing_member;
    menu_party_target = 2;
    for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);
    screen.clear(0);
    draw_arts_page(0, 0);
    for (int card = 0; card < 3; ++card) {
      SCOPED_TRACE(card);
      int x = 0, y = 0;
      menu_card_tweens[card].get_pos(&x, &y);
      const bool framed = art == heal_all || card == 2;
      // Looked for around its corner: a card's frame reaches under the card to its right.
      EXPECT_EQ(pictures.corner(select_mark_act, 0, x + 119, y + 61, x + 150, y + 92),
                framed ? test_support::drawn_at(x + 120, y + 62) : test_support::PicturePlace{});
      EXPECT_EQ(pictures.corner(status_card_act, 0, x - 1, y - 1, x + 30, y + 30), test_support::drawn_at(x, y));
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The list's rows are written 30 pixels apart from 20 right of and 10 below the list's panel
// (105, 38), the cursor row's a pixel higher and further left; its MP, SP and rage costs stand in one column beside the costs'
// panel (425, 48). The cursor row is the one on the screen, at the top or further down.
TEST_F(Arts, TheRowsAndTheCostsStandInTheirPlaces) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  fake_font::install_game_fonts();
  enter_arts_page();
  const int heal_row = row_of(heal);  // 5 MP, 2 SP, no rage: one digit each
  ASSERT_GT(heal_row, 0);
  for (const auto& [top, cursor] : {std::pair{heal_row, 0}, std::pair{0, heal_row}}) {
    SCOPED_TRACE(cursor);
    arts_top_row = top;
    arts_cursor_row = cursor;
    for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);
    screen.clear(backdrop);
    draw_arts_page(0, 0);
    const int row_y = 38 + 30 * cursor;
    EXPECT_EQ(screen.ink_corner(backdrop, 105, 0, 400, row_y + 30).top, cursor == 0 ? row_y + 9 + 1 : 38 + 10 + 1)
        << "the list's first line: the cursor row's, or the first row's 10 below the panel";
    EXPECT_EQ(screen.ink_corner(backdrop, 105, row_y + 5, 400, row_y + 30).top, row_y + 9 + 1) << "the cursor row";
    if (cursor != 0) {
      EXPECT_EQ(screen.ink_corner(backdrop, 60, 38 + 5, 400, 38 + 30).left, 105 + 20 + 1) << "the first row, 20 in";
    }
    const int mp = screen.ink_corner(backdrop, 455, 58, 600, 58 + 16).left,
              sp = screen.ink_corner(backdrop, 455, 88, 600, 88 + 16).left,
              rage = screen.ink_corner(backdrop, 455, 118, 600, 118 + 16).left;
    EXPECT_LT(mp, 600);
    EXPECT_EQ(sp, mp);
    EXPECT_EQ(rage, mp);
  }
  fake_font::release_game_fonts();
}

// An art whose record keeps it to one class of user (here class 2) is listed like any other:
// every art a member holds has its row.
TEST_F(Arts, AnArtKeptToOneClassOfUserStillHasItsRow) {
  ItemNode* kept = find_item(&gmRoleData[1].arts, big_art);
  ASSERT_NE(kept, nullptr);
  kept->item.user_class = 2;
  enter_arts_page();
  const int row = row_of(big_art);
  ASSERT_GE(row, 0);
  EXPECT_EQ(arts_row_at(row).member, 1);
  for (int r = 0; r < arts_total_rows; ++r) EXPECT_NE(arts_row_at(r).node, nullptr) << "row " << r;
}

TEST_F(Arts, RowsRunAcrossTheMembersSectionsEachStartingWithItsHeader) {
  enter_arts_page();
  // Member 0: header + 3, member 1: header + 4, member 2: header.
  EXPECT_EQ(arts_member_rows[0], 4);
  EXPECT_EQ(arts_member_rows[1], 5);
  EXPECT_EQ(arts_member_rows[2], 1);
  EXPECT_EQ(arts_total_rows, 10);
  const struct {
    int row, member;
    std::uint16_t object;
  } cases[] = {{0, 0, header_0}, {3, 0, revive}, {4, 1, header_1}, {5, 1, not_on_2}, {9, 2, header_2}};
  for (const auto& c : cases) {
    const ArtsRow r = arts_row_at(c.row);
    ASSERT_NE(r.node, nullptr) << c.row;
    EXPECT_EQ(r.member, c.member) << c.row;
    EXPECT_EQ(r.node->object, c.object) << c.row;
  }
  EXPECT_EQ(arts_row_at(10).node, nullptr);
  point_at(4);
  EXPECT_EQ(arts_caster, 1) << "the top row's member casts";
  EXPECT_EQ(arts_choice.object, 0) << "a header is never chosen";
}

// In member choice the pointer over a card makes it the target with sound 302 (only when it
// changes) and a click casts the art on it.
TEST_F(Arts, ThePointerChoosesTheTargetCardAndAClickCasts) {
  menu_driver::SoundCounter sounds(dir.path(), {302});
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  enter_arts_page();
  point_at(row_of(heal));
  arts_state = arts_choosing_member;
  for (int i = 0; i < 3; ++i) {
    menu_card_tweens[i].set_mode(1);
    menu_card_tweens[i].set_move(300, 20 + 150 * i, 300, 20 + 150 * i);
  }
  key_nav_mode = 0;
  mouse_x = 400, mouse_y = 20 + 150 * 2 + 60;
  frames.run([] { input_arts_page(); });
  EXPECT_EQ(menu_party_target, 2);
  EXPECT_EQ(sounds.played(302), 1);
  frames.run([] { input_arts_page(); });
  EXPECT_EQ(sounds.played(302), 1) << "no sound while the target stays";
  // Every card answers the pointer over its 265 x 148 pixels.
  for (const int card : {0, 1, 2}) {
    SCOPED_TRACE(card);
    mouse_x = 300 + 264, mouse_y = 20 + 150 * card + 147;
    frames.run([] { input_arts_page(); });
    EXPECT_EQ(menu_party_target, card);
  }
  EXPECT_EQ(gmRoleData[2].hp, 50);
  frames.run([] { input_arts_page(); }, {key_mouse1});
  EXPECT_EQ(gmRoleData[2].hp, 80) << "the click cast the heal";
  frames.run([] {});  // the button up again: no later test sees it pressed
  key_nav_mode = 0;
}

// In member choice Left and Right step the target round the cards, Up takes the first card and
// Down the last, whichever card was the target.
TEST_F(Arts, TheArrowKeysStepTheTargetCardUpToTheFirstDownToTheLast) {
  menu_driver::Frames frames;
  enter_arts_page();
  point_at(row_of(heal));
  arts_state = arts_choosing_member;
  ASSERT_EQ(menu_party_count, 3);
  const struct {
    KeyCode key;
    int from, to;
  } cases[] = {{key_left, 0, 2}, {key_left, 2, 1}, {key_right, 2, 0}, {key_right, 0, 1},
               {key_up, 2, 0},   {key_up, 1, 0},   {key_down, 0, 2},  {key_down, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.from));
    menu_party_target = c.from;
    frames.press([] { input_arts_page(); }, c.key);
    EXPECT_EQ(menu_party_target, c.to);
    ASSERT_EQ(arts_state, arts_choosing_member);
  }
  key_nav_mode = 0;
}

// In the art choice the pointer picks a row 30 pixels apart from y 40 (x 120 up to 390) and a
// tab on the strip, 26 pixels apart from x 120 (y 4 up to 36): over a tab its hint, a click
// chooses it.
TEST_F(Arts, ThePointerPicksARowThirtyPixelsApartAndATabOnTheStrip) {
  menu_driver::Frames frames;
  enter_arts_page();
  ASSERT_EQ(arts_state, arts_choosing_art);
  ASSERT_GE(arts_total_rows, 3);
  const struct {
    int x, y, row;
  } rows[] = {{200, 40, 0}, {389, 69, 0}, {120, 70, 1}, {200, 129, 2}, {200, 39, 2}, {391, 75, 2}, {200, 40, 0}};
  for (const auto& c : rows) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_arts_page(); });
    EXPECT_EQ(arts_cursor_row, c.row) << "a pointer off the rows leaves the cursor";
  }
  // Every tab's box runs from y 4 up to 36; below the strip the hint stays.
  const struct {
    int x, y, tab;
  } tabs[] = {{120, 20, 0}, {145, 20, 0}, {146, 20, 1}, {120 + 26 * 3 + 1, 4, 3}, {120 + 26 * 2 + 1, 35, 2},
              {120 + 26 * 3 + 1, 36, 2}, {120 + 26 * 3 + 25, 20, 3}};
  for (const auto& c : tabs) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_arts_page(); });
    EXPECT_EQ(menu_hint_key, c.tab);
  }
  frames.press([] { input_arts_page(); }, key_mouse1);
  EXPECT_EQ(arts_tab, 3) << "the click chose the tab under the pointer";
  key_nav_mode = 0;
}

// A click on another row chooses the art that row shows, not the one the cursor left in the
// same frame.
TEST_F(Arts, AClickOnAnotherRowChoosesTheArtThatRowShows) {
  menu_driver::Frames frames;
  enter_arts_page();
  arts_top_row = 0;
  arts_cursor_row = row_of(heal);
  renew_arts_choice();  // as the last draw left it
  ASSERT_EQ(arts_choice.object, heal);
  key_nav_mode = 0;
  mouse_x = 200, mouse_y = 40 + 30 * row_of(revive) + 5;
  frames.run([] { input_arts_page(); }, {key_mouse1});
  EXPECT_EQ(arts_state, arts_choosing_member);
  EXPECT_EQ(arts_choice.object, revive);
  frames.run([] {});  // the button up again: no later test sees it pressed
  key_nav_mode = 0;
}

// Two inputs in one frame on the arts list, the cursor on the heal's row as the last draw left it:
// a click with Enter or with a cancel key chooses the row clicked (a confirm leaves the cancel of
// its frame unread); Enter with Escape chooses the cursor's row.
TEST_F(Arts, TwoInputsInOneFrameChooseWhatTheyAimAt) {
  const struct {
    const char* what;
    bool click;  // on the revive's row
    std::initializer_list<KeyCode> keys;
    std::uint16_t chosen;
  } cases[] = {{"a click with enter", true, {key_mouse1, key_enter}, revive},
               {"a click with escape", true, {key_mouse1, key_escape}, revive},
               {"enter with escape", false, {key_enter, key_escape}, heal}};
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enter_arts_page();
    arts_top_row = 0;
    arts_cursor_row = row_of(heal);
    renew_arts_choice();  // as the last draw left it
    frames.rest();
    key_nav_mode = 0;
    mouse_x = c.click ? 200 : 600, mouse_y = c.click ? 40 + 30 * row_of(revive) + 5 : 460;
    frames.run([] { input_arts_page(); }, c.keys);
    EXPECT_EQ(arts_state, arts_choosing_member);
    EXPECT_EQ(arts_choice.object, c.chosen);
    frames.run([] {});  // the keys up again
    leave_arts_page();
  }
  key_nav_mode = 0;
}

// Left and Right step the tab round the strip of four.
TEST_F(Arts, TheArrowKeysStepTheTabRoundTheStrip) {
  menu_driver::Frames frames;
  enter_arts_page();
  ASSERT_EQ(arts_tab, 0);
  const struct {
    KeyCode key;
    int tab;
  } moves[] = {{key_left, 3}, {key_left, 2}, {key_right, 3}, {key_right, 0}, {key_right, 1}};
  for (const auto& m : moves) {
    arts_top_row = 1;  // the list scrolled a row down
    frames.press([] { input_arts_page(); }, m.key);
    EXPECT_EQ(arts_tab, m.tab);
    EXPECT_EQ(arts_top_row, 0) << "the new tab's list starts at its top";
  }
  key_nav_mode = 0;
}

// A tab switch keeps the cursor's row while the new tab's list reaches it; a row at or past the
// new list's end sends the cursor to the first row.
TEST_F(Arts, ATabSwitchKeepsTheCursorOnlyWithinTheNewList) {
  menu_driver::Frames frames;
  enter_arts_page();
  arts_tab = 1;
  count_arts_rows();
  const int next_rows = arts_total_rows;
  arts_tab = 0;
  count_arts_rows();
  ASSERT_GT(arts_total_rows, next_rows) << "the first tab's list is the longer";
  ASSERT_LT(next_rows, arts_visible_rows);
  const struct {
    int cursor, after;
  } cases[] = {{next_rows - 1, next_rows - 1}, {next_rows, 0}, {next_rows + 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    arts_tab = 0;
    count_arts_rows();
    arts_top_row = 0, arts_cursor_row = c.cursor;
    frames.press([] { input_arts_page(); }, key_right);
    ASSERT_EQ(arts_tab, 1);
    EXPECT_EQ(arts_total_rows, next_rows);
    EXPECT_EQ(arts_cursor_row, c.after);
  }
  key_nav_mode = 0;
}

TEST_F(Arts, RowColoursTellWhatTheMemberMayCastNow) {
  enter_arts_page();
  const struct {
    std::uint16_t object;
    int colour;
  } cases[] = {{header_0, 26}, {heal, 20}, {battle_art, 27}, {big_art, 21}};
  for (const auto& c : cases) EXPECT_EQ(arts_row_colour(arts_row_at(row_of(c.object))), c.colour) << c.object;
  gmRoleData[0].flags |= 1;  // knocked out
  EXPECT_EQ(arts_row_colour(arts_row_at(row_of(heal))), 21);
}

TEST_F(Arts, OnlyArtsTheCasterCanPayAndMayCastFromTheMenuAreChosen) {
  enter_arts_page();
  point_at(row_of(heal));
  EXPECT_EQ(arts_choice.object, heal);
  point_at(row_of(battle_art));
  EXPECT_EQ(arts_choice.object, 0);
  point_at(row_of(big_art));
  EXPECT_EQ(arts_choice.object, 0);
  gmRoleData[0].flags |= 1;  // the caster is knocked out
  point_at(row_of(heal));
  EXPECT_EQ(arts_choice.object, 0);
  EXPECT_EQ(arts_caster, 0);
}

TEST_F(Arts, CostsArePaidOnlyWhenTheArtHadAnEffect) {
  enter_arts_page();
  point_at(row_of(heal));
  arts_state = arts_choosing_member;
  menu_party_target = 1;
  gmRoleData[1].hp = 100;  // nothing to heal
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[0].mp, 20);
  EXPECT_EQ(gmRoleData[0].sp, 10);
  gmRoleData[1].hp = 90;
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[1].hp, 100);
  EXPECT_EQ(gmRoleData[0].mp, 15);
  EXPECT_EQ(gmRoleData[0].sp, 8);
  // Three more casts leave 0 MP; the next finds the caster unable to pay and does nothing.
  for (int i = 0; i < 3; ++i) {
    gmRoleData[2].hp = 10;
    menu_party_target = 2;
    confirm_arts_target();
  }
  EXPECT_EQ(gmRoleData[0].mp, 0);
  EXPECT_EQ(gmRoleData[0].sp, 2);
  gmRoleData[2].hp = 10;
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[2].hp, 10);
}

TEST_F(Arts, AnAllPartyArtIsRefusedOnlyWhenNobodyChanges) {
  enter_arts_page();
  point_at(row_of(heal_all));
  arts_state = arts_choosing_member;
  for (RoleData& r : gmRoleData) r.hp = r.max_hp;
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[0].mp, 20);
  EXPECT_EQ(talkmsg_count(), 1);
  gmRoleData[2].hp = 95;
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[2].hp, 100);
  EXPECT_EQ(gmRoleData[0].mp, 16);
}

// With two members present the third party slot is left over from an earlier party: an
// all-party heal passes it by, and finding nobody of the two hurt it is refused unpaid.
TEST_F(Arts, AnAllPartyArtHealsOnlyTheMembersPresent) {
  menu_party_count = 2;
  enter_arts_page();
  point_at(row_of(heal_all));
  arts_state = arts_choosing_member;
  for (RoleData& r : gmRoleData) r.hp = r.max_hp;
  gmRoleData[2].hp = 50;
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[2].hp, 50) << "not in the party";
  EXPECT_EQ(gmRoleData[0].mp, 20) << "nobody present changed";
  gmRoleData[1].hp = 50;
  confirm_arts_target();
  EXPECT_EQ(gmRoleData[1].hp, 70);
  EXPECT_EQ(gmRoleData[2].hp, 50);
  EXPECT_EQ(gmRoleData[0].mp, 16);
}

// A cast that finds nobody hurt is refused with a box that closes itself after its second.
TEST_F(Arts, AHealThatFindsNobodyHurtIsRefusedForASecond) {
  enter_arts_page();
  for (std::uint16_t a : {heal, heal_all}) {
    SCOPED_TRACE(a);
    for (RoleData& r : gmRoleData) r.hp = r.max_hp;
    point_at(row_of(a));
    arts_state = arts_choosing_member;
    menu_party_target = 1;
    confirm_arts_target();
    ASSERT_EQ(talkmsg_count(), 1);
    const menu_driver::ShownText shown = menu_driver::time_text_shown();
    EXPECT_TRUE(shown.closed);
    EXPECT_GE(shown.open_ms, 1000u);
    EXPECT_LT(shown.open_ms, 1100u);
  }
}

TEST_F(Arts, SlotRestrictionsRefuseWithoutPaying) {
  enter_arts_page();
  const SlotCase cases[] = {{slot2_art, 0, false}, {slot2_art, 1, false}, {slot2_art, 2, true},
               {not_on_2, 2, false},  {not_on_2, 0, true}};
  expect_slot_casts(cases);
}

TEST_F(Arts, TheSlotTwoRangeRunsFrom5201To5203) {
  for (std::uint16_t a : {before_slot2, slot2_first, slot2_last}) add_item(&gmRoleData[1].arts, a, 1, 2);
  sort_item_list(&gmRoleData[1].arts);
  enter_arts_page();
  const SlotCase cases[] = {{slot2_first, 0, false}, {slot2_first, 1, false}, {slot2_first, 2, true},
               {slot2_last, 0, false},  {slot2_last, 2, true},   {before_slot2, 0, true}};
  expect_slot_casts(cases);
}

TEST_F(Arts, RecoveryRevivesOnlyWithTheReviveBit) {
  ItemData heal_data{}, revive_data{};
  ASSERT_EQ(read_Item(heal, &heal_data), 1);
  ASSERT_EQ(read_Item(revive, &revive_data), 1);
  RoleData& r = gmRoleData[2];
  r.flags = 1;
  r.hp = 0;
  EXPECT_EQ(apply_art_recovery(2, heal_data), 0);
  EXPECT_EQ(r.hp, 0);
  EXPECT_EQ(apply_art_recovery(2, revive_data), 1);
  EXPECT_EQ(r.flags & 1, 0);
  EXPECT_EQ(r.hp, 10);
  EXPECT_EQ(can_cast(0, heal_data), 1);
  gmRoleData[0].sp = 1;
  EXPECT_EQ(can_cast(0, heal_data), 0) << "the SP cost is 2";
}

TEST_F(Arts, TheHeaderDashesNeverRunNegative) {
  char out[96];
  arts_header_text("ab", out, sizeof out);
  EXPECT_STREQ(out, "----------ab----------");
  const char long_name[] = "abcdefghijklmnopqrstuvwxyz0123";
  arts_header_text(long_name, out, sizeof out);
  EXPECT_STREQ(out, long_name);
}

// Members 0 and 1 are named by the title, member 2 by its object record; the header shows the
// current name in place of that default name, and drawing it again does not grow it.
TEST_F(Arts, TheHeaderShowsTheMembersCurrentNameInPlaceOfItsDefaultName) {
  char saved_defaults[2][16];
  std::memcpy(saved_defaults, party_default_names, sizeof saved_defaults);
  std::strcpy(party_default_names[0], "Lead");
  std::strcpy(party_default_names[1], "Mate");
  gmRoleData[0].object_id = gmRoleData[1].object_id = elder;  // their records' name is not theirs
  gmRoleData[2].object_id = elder;
  const struct {
    int slot;
    const char *header, *current, *shown;
  } cases[] = {{0, "Lead", "Hero", "Hero"},
               {1, "<Mate>", "Lass", "<Lass>"},
               {2, "Elder", "Old", "Old"},
               {0, "Lead", "Leader", "Leader"},  // the current name holds the default one
               {0, "Elder", "Hero", "Elder"},    // not member 0's default name
               {2, "<Elder>", "0123456789012345678901234567890", "<Elder>"}};  // over 32 bytes: kept
  for (const auto& c : cases) {
    ItemNode header{};
    std::strcpy(header.item.NAME, c.header);
    std::memset(gmRoleData[c.slot].name, 0, sizeof gmRoleData[c.slot].name);
    std::strcpy(gmRoleData[c.slot].name, c.current);
    char shown[33];
    for (int draw = 0; draw < 2; ++draw) {
      arts_header_name(&header, c.slot, shown);
      EXPECT_STREQ(shown, c.shown) << c.header << " of slot " << c.slot << ", draw " << draw;
    }
    EXPECT_STREQ(header.item.NAME, c.header) << "the node keeps its name";
  }
  std::memcpy(party_default_names, saved_defaults, sizeof saved_defaults);
}

// Art 5315 starts the talk of the current map's group and is paid for then; flag 44 refuses it
// and it costs nothing, and says so in a box centred on (320, 200).
TEST_F(Arts, TheStoryArtStartsTheGroupsTalkUnlessFlag44) {
  constexpr std::uint16_t map = 12001, group_talk = 70;
  fixtures::MapsDat db;
  db.map_groups = {{"group", group_talk, {map}}};
  dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
  open_maps_data();
  add_item(&gmRoleData[0].arts, story, 1, 2);
  set_flag(party_member_flags[0]);
  map_record.map_number = map;
  menu_driver::Frames frames;
  for (bool off : {true, false}) {
    SCOPED_TRACE(off ? "flag 44" : "allowed");
    off ? set_flag(flag_story_item_off) : clear_flag(flag_story_item_off);
    clear_talks_proc();
    gmRoleData[0].mp = 20;
    GameMode = mode_field;
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    menu_page = menu_page_arts;
    enter_arts_page();
    point_at(row_of(story));
    ASSERT_EQ(arts_choice.object, story);
    add_time_msg(320, 100, 0, 500, "earlier%Q", 0);  // a box still open: the refusal takes its place
    frames.press([] { input_arts_page(); }, key_enter);
    EXPECT_EQ(gmRoleData[0].mp, off ? 20 : 17);
    EXPECT_EQ(talk_queue_used, off ? 0 : 1);
    if (off) {
      ASSERT_EQ(talkmsg_count(), 1) << "the refusal";
      const TalkMsg& box = *talkmsg_head();
      EXPECT_EQ(box.target_x + box.width / 2, 320);
      EXPECT_EQ(box.target_y + box.height / 2, 200);
      del_all_talkmsg();
    }
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  clear_talks_proc();
  clear_flag(flag_story_item_off);
  clear_flag(party_member_flags[0]);
  map_record = MapRecord{};
  close_maps_data();
}

// Art 5314 opens the world map only from one of the seven towns. Refused (flag 43, an indoor map:
// a box centred on (320, 200) says so), or cast outdoors elsewhere, it opens none and leaves no item journey behind: the next world map,
// which a talk opens, is not left by Escape. From a town, Escape leaves its item journey.
TEST_F(Arts, ATravelArtThatOpensNoWorldMapLeavesNoItemJourneyForTheNextOne) {
  constexpr std::uint16_t town = 12001, town_place = 3818, elsewhere = 500, world_map_talk = 60;
  const int slot = talk_slot(world_map_talk);
  ASSERT_TRUE(install_talk_file(
      slot, fixtures::talk_file_image(slot, {{world_map_talk, fixtures::assemble_talk("world_map 0\nend\n")}})));
  add_item(&gmRoleData[0].arts, travel, 1, 2);
  set_flag(party_member_flags[0]);
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = narrator_role;  // the speaker of the talk, on the map
  gmMapRoleCount = 1;
  game_map_place = town_place;
  set_flag(town_place);
  const struct {
    const char* what;
    bool travel_off;
    std::uint16_t map_flags, map;
    bool opens;
  } cases[] = {{"refused by flag 43", true, map_outdoor, town, false},
               {"refused indoors", false, 0, town, false},
               {"outdoors, no town", false, map_outdoor, elsewhere, false},
               {"a town", false, map_outdoor, town, true}};
  menu_driver::Frames frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.travel_off) set_flag(flag_travel_item_off);
    map_record.map_flags = c.map_flags;
    map_record.map_number = c.map;
    GameMode = mode_field;
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    menu_page = menu_page_arts;
    enter_arts_page();
    point_at(row_of(travel));
    ASSERT_EQ(arts_choice.object, travel);
    gmRoleData[0].mp = 20;
    frames.press([] { input_arts_page(); }, key_enter);
    const bool refused = c.travel_off || !(c.map_flags & map_outdoor);
    EXPECT_EQ(gmRoleData[0].mp, refused ? 20 : 17) << "a refused art costs nothing";
    if (refused) {
      ASSERT_EQ(talkmsg_count(), 1) << "the refusal";
      const TalkMsg& box = *talkmsg_head();
      EXPECT_EQ(box.target_x + box.width / 2, 320);
      EXPECT_EQ(box.target_y + box.height / 2, 200);
    }
    if (!c.opens) {
      if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
      ASSERT_EQ(GameMode, mode_field);
      del_all_talkmsg();
      gmTmpTalk = MapRole{};
      gmTmpTalk.RoleID = narrator_role;
      gmTmpTalk.TALK = world_map_talk;
      ASSERT_EQ(add_talks_proc(&gmTmpTalk), 1);
      for (MapRole& ev : TalkEventQueue)
        if (ev.RoleID == narrator_role) run_talk(&ev);
    }
    ASSERT_EQ(GameMode, mode_world_map);
    update_game_map();  // the talk ends
    frames.press([] { input_game_map(); }, key_escape);
    EXPECT_EQ(GameMode, c.opens ? mode_field : mode_world_map) << "Escape leaves an item journey only";
    leave_game_map();
    clear_talks_proc();
    clear_flag(flag_travel_item_off);
  }
  clear_flag(town_place);
  clear_flag(party_member_flags[0]);
  gmMapRole[0] = MapRole{};
  gmMapRoleCount = 0;
  map_record = MapRecord{};
  close_talk_data();
}

// A cancel key in the member choice goes back to the arts and closes the boxes still open (here
// the refusal of a heal that found nobody hurt).
TEST_F(Arts, CancellingTheMemberChoiceClosesItsBoxes) {
  menu_driver::Frames frames;
  enter_arts_page();
  point_at(row_of(heal));
  ASSERT_EQ(arts_choice.object, heal);
  arts_state = arts_choosing_member;
  menu_party_target = 1;
  for (RoleData& r : gmRoleData) r.hp = r.max_hp;
  frames.press([] { input_arts_page(); }, key_enter);
  ASSERT_EQ(talkmsg_count(), 1) << "nobody needs it";
  ASSERT_EQ(arts_state, arts_choosing_member) << "the choice stays open under the box";
  frames.press([] { input_arts_page(); }, key_escape);
  EXPECT_EQ(arts_state, arts_choosing_art);
  EXPECT_EQ(talkmsg_count(), 0);
}

// The information panel, slid in to (90, 345), writes the cursor art's INFO text from (105, 350),
// five lines at the most, in colour 26.
TEST_F(Arts, TheInformationPanelWritesTheCursorArtsInfoOnFiveLines) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t info_colour = 0x7C00;
  const std::uint16_t kept = text_colours[26];
  text_colours[26] = info_colour;
  fake_font::install_game_fonts();
  enter_arts_page();
  point_at(row_of(heal));
  ASSERT_EQ(arts_choice.object, heal);
  for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);
  screen.clear(0);
  draw_arts_page(0, 0);
  const std::vector<std::uint16_t> shown = screen.frame();
  screen.clear(0);
  draw_paragraph(&font_20, "one%Ntwo%Nthree%Nfour%Nfive", 90 + 15, 345 + 5, 5, 440, 26);
  const test_support::InkMatch info = test_support::match_ink(shown, screen.frame(), {info_colour}, 90, 345, 560, 480);
  EXPECT_GT(info.written, 0);
  EXPECT_EQ(info.differ, 0);
  fake_font::release_game_fonts();
  text_colours[26] = kept;
}

}  // namespace

namespace {

// Every text of the art choice, each in its place, font and colour, the panels slid in to (105, 38)
// and (425, 48): the rows from 20 right of and 10 below the list's panel, 30 apart, each in its
// colour (26 a member's header between its dashes, 20 an art the member may cast, 21 one it
// cannot pay, 27 one not cast from the menu); the cursor's row written once more a pixel up and
// left; and its MP, SP and rage costs ("   %3d") from 30 right of the costs' panel, 10, 40 and 70
// below it, in the row's colour.
TEST_F(Arts, EveryTextOfTheArtChoiceStandsInItsPlaceAndColour) {
  constexpr std::uint16_t header = 0xF81F, may = 0x07E0, cannot = 0x001F, not_here = 0xFFE0;
  const test_support::TextScreen screen({{26, header}, {20, may}, {21, cannot}, {27, not_here}});
  ASSERT_TRUE(screen.ok());
  enter_arts_page();
  arts_top_row = 0;
  arts_cursor_row = row_of(heal);  // 5 MP, 2 SP, no rage
  ASSERT_EQ(arts_cursor_row, 1);
  for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);  // the panels slide in
  screen.clear(0);
  draw_arts_page(0, 0);
  const std::vector<std::uint16_t> shown = screen.frame();
  const auto header_text = [](int member) {
    char name[40], text[96];
    arts_header_name(find_item(&gmRoleData[member].arts, std::uint16_t(header_0 + member)), member, name);
    arts_header_text(name, text, sizeof text);
    return std::string(text);
  };
  const struct {
    std::string text;
    std::uint16_t colour;
  } rows[] = {{header_text(0), header}, {"heal", may},    {"heal all", may}, {"revive", may},  {header_text(1), header},
              {"not on 2", may},        {"battle", not_here}, {"big", cannot},   {"slot 2", may}};
  constexpr int x = 105, y = 38, cx = 425, cy = 48;
  std::vector<test_support::WrittenText> texts;
  for (int i = 0; i < arts_visible_rows; ++i) texts.push_back({&font_20, x + 20, y + 10 + 30 * i, rows[i].text, rows[i].colour, GLYPH_BOLD_SHADOW});
  texts.push_back({&font_20, x + 19, y + 9 + 30, "heal", may, GLYPH_BOLD_SHADOW});
  for (const auto& [dy, cost] : {std::pair{10, "     5"}, std::pair{40, "     2"}, std::pair{70, "     0"}})
    texts.push_back({&font_16, cx + 30, cy + dy, cost, may});
  const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
  // Above the information panel (y 345 on), whose lines `TheInformationPanelWritesTheCursorArtsInfoOnFiveLines` reads.
  for (const std::uint16_t colour : {header, may, cannot, not_here}) {
    SCOPED_TRACE(colour);
    const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 40, 640, 345);
    EXPECT_GT(m.written, 0);
    EXPECT_EQ(m.differ, 0);
  }
}

}  // namespace

namespace {

// Each step of the page sounds once: another tab by key or click 305; the pointer onto another row
// 302, along it nothing; a header chosen, which is no art, 309; another target card by key 302;
// going back from the cards to the list, or off the page, 304; an art chosen for its cards nothing.
TEST_F(Arts, EachStepOfThePageSoundsOnce) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_cursor, sfx_back, sfx_tab, sfx_refuse});
  ASSERT_TRUE(sounds.open());
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  menu_page = menu_page_arts;
  enter_arts_page();
  const auto press = [&](KeyCode k) { frames.press([] { input_arts_page(); }, k); };
  const auto point = [&](int x, int y, bool click) {
    key_nav_mode = 0;
    mouse_x = x, mouse_y = y;
    click ? frames.press([] { input_arts_page(); }, key_mouse1) : frames.run([] { input_arts_page(); });
  };
  point(600, 460, false);  // off the page's boxes
  menu_driver::expect_step_sounds(sounds, {sfx_cursor, sfx_back, sfx_tab, sfx_refuse}, {
      {"Right: the next tab", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: back to the first", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"a click on the third tab", [&] { point(175, 20, true); }, {{sfx_tab, 1}}},
      {"a click on the first tab", [&] { point(130, 20, true); }, {{sfx_tab, 1}}},
      {"the pointer onto the heal's row", [&] { point(200, 80, false); }, {{sfx_cursor, 1}}},
      {"the pointer along it", [&] { point(220, 85, false); }, {}},
      {"the pointer onto the header's row", [&] { point(200, 50, false); }, {{sfx_cursor, 1}}},
      {"Enter on the header", [&] { press(key_enter); }, {{sfx_refuse, 1}}},
      {"the pointer back onto the heal's row", [&] { point(200, 80, false); }, {{sfx_cursor, 1}}},
      {"Enter on the heal: its cards", [&] { press(key_enter); point(600, 460, false); }, {}},
      {"Right: the next card", [&] { press(key_right); }, {{sfx_cursor, 1}}},
      {"Escape: back to the list", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Escape: off the page", [&] { press(key_escape); }, {{sfx_back, 1}}},
  });
  EXPECT_EQ(menu_page, menu_page_bar);
  key_nav_mode = 0;
}

}  // namespace

namespace {

// The highlight bar, 270 x 30, lies on the cursor's row: from the list's panel (105, 38), 2 lower,
// 30 a row.
TEST_F(Arts, TheBarLiesOnTheCursorsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  enter_arts_page();
  arts_top_row = 0;
  for (const int row : {0, 2}) {
    SCOPED_TRACE(row);
    arts_cursor_row = row;
    for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);  // the panels slide in
    screen.clear(0);
    draw_arts_page(0, 0);
    const int y = 38 + 2 + 30 * row;
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq), test_support::drawn_at(105, y));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq), test_support::drawn_at(105 + 270 + 1, y + 30 + 1));
  }
}

}  // namespace

namespace {

// In the art list Down and Up walk the cursor a row a key; past the ninth row the list scrolls,
// and it stops at its last row and at its first.
TEST_F(Arts, TheArrowKeysWalkTheListAndScrollItPastItsNinthRow) {
  for (std::uint16_t a : {revive, big_art}) add_item(&gmRoleData[2].arts, a, 1, 2);
  sort_item_list(&gmRoleData[2].arts);
  menu_driver::Frames frames;
  enter_arts_page();
  ASSERT_GT(arts_total_rows, arts_visible_rows);
  const int rows = arts_total_rows, past = rows - arts_visible_rows;
  mouse_x = 600, mouse_y = 460;
  const struct {
    KeyCode key;
    int presses, cursor, top;
  } steps[] = {{key_down, 1, 1, 0}, {key_down, arts_visible_rows - 2, arts_visible_rows - 1, 0},
               {key_down, 1, arts_visible_rows - 1, 1}, {key_down, rows, arts_visible_rows - 1, past},
               {key_up, 1, arts_visible_rows - 2, past}, {key_up, rows + arts_visible_rows, 0, 0}};
  for (const auto& s : steps) {
    for (int i = 0; i < s.presses; ++i) frames.press([] { input_arts_page(); }, s.key);
    SCOPED_TRACE(std::to_string(s.cursor) + " from " + std::to_string(s.top));
    EXPECT_EQ(arts_cursor_row, s.cursor);
    EXPECT_EQ(arts_top_row, s.top);
  }
  EXPECT_EQ(arts_state, arts_choosing_art);
  key_nav_mode = 0;
}

}  // namespace

namespace {

// A cast the member choice refuses says why centred on (320, 240) for a second: an art for party
// slot 2 alone cast on another, a heal that finds its target, or everyone, unhurt. Nothing is
// paid.
TEST_F(Arts, EachRefusedCastSaysWhyInItsPlaceForItsTime) {
  const struct {
    const char* what;
    std::uint16_t art;
    int target, hp;
    std::uint32_t ms;
  } cases[] = {{"an art for slot 2 on the leader", slot2_art, 0, 50, 1000},
               {"a heal on an unhurt member", heal, 0, 100, 1000},
               {"a heal for all with nobody hurt", heal_all, 0, 100, 1000}};
  enter_arts_page();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (RoleData& r : gmRoleData) r.hp = c.hp, r.max_hp = 100;
    point_at(row_of(c.art));
    ASSERT_EQ(arts_choice.object, c.art);
    const int mp = gmRoleData[arts_caster].mp;
    arts_state = arts_choosing_member;
    menu_party_target = c.target;
    confirm_arts_target();
    EXPECT_EQ(gmRoleData[arts_caster].mp, mp) << "nothing paid";
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(menu_driver::newest_notice(), (menu_driver::Notice{320, 240, c.ms}));
    del_all_talkmsg();
  }
}

}  // namespace

namespace {

// Opening the page, its panels slide in along straight lines from their first frame: the list's
// panel from the left at y 38, the costs' panel from the right at y 48, the information panel up
// from below at x 90.
TEST_F(Arts, ThePanelsSlideInStraightFromTheirFirstFrame) {
  std::vector<PanelsAt> frames;
  ASSERT_NO_FATAL_FAILURE(panels_sliding_in(60, &frames));
  const struct {
    test_support::PicturePlace PanelsAt::*panel;
    bool along_x;  // a slide left or right: y stays; else x stays
    int stays;
  } panels[] = {{&PanelsAt::list, true, 38}, {&PanelsAt::cost, true, 48}, {&PanelsAt::info, false, 90}};
  int seen[3] = {};
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    SCOPED_TRACE(frame);
    for (int p = 0; p < 3; ++p) {
      const test_support::PicturePlace place = frames[frame].*panels[p].panel;
      if (!place.found) continue;
      ++seen[p];
      EXPECT_EQ(panels[p].along_x ? place.y : place.x, panels[p].stays) << "panel " << p;
    }
  }
  for (int p = 0; p < 3; ++p) EXPECT_GT(seen[p], 1) << "panel " << p;
}

}  // namespace

namespace {

// Each key of the page sounds once: a tab step 305; in member choice every target key 302 and a
// cancel 304 back to the arts; a cancel there 304, leaving the page.
TEST_F(Arts, EachKeyOfThePageSoundsOnce) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_cursor, sfx_select, sfx_back, sfx_tab});
  ASSERT_TRUE(sounds.open());
  menu_driver::Frames frames;
  frames.count_sounds(&sounds);
  const auto press = [&](KeyCode k) { frames.press([] { input_arts_page(); }, k); };
  enter_arts_page();
  menu_driver::expect_step_sounds(sounds, {sfx_cursor, sfx_select, sfx_back, sfx_tab}, {
      {"Right: the next tab", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: back", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"member choice: Right", [&] {
         arts_state = arts_choosing_member;
         press(key_right);
       }, {{sfx_cursor, 1}}},
      {"member choice: Left", [&] { press(key_left); }, {{sfx_cursor, 1}}},
      {"member choice: Down", [&] { press(key_down); }, {{sfx_cursor, 1}}},
      {"member choice: Up", [&] { press(key_up); }, {{sfx_cursor, 1}}},
      {"member choice: Escape", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Escape: the page left", [&] { press(key_escape); }, {{sfx_back, 1}}},
  });
  EXPECT_EQ(arts_state, arts_closed);
  EXPECT_EQ(menu_page, menu_page_bar);
}

}  // namespace

namespace {

// The cost panel labels its three costs alone: the label pictures MP, SP and rage (frames 1-3)
// one under another, never the HP label (frame 0) nor a picture past the rage label, also when the
// label animation holds one.
TEST_F(Arts, TheCostPanelShowsTheMpSpAndRageLabelsAlone) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path(), {{gauge_label_act, 5}});
  ASSERT_TRUE(pictures.ok());
  enter_arts_page();
  for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);
  screen.clear(0);
  draw_arts_page(0, 0);
  const test_support::PicturePlace none{};
  const test_support::PicturePlace expected[5] = {none, test_support::drawn_at(455, 68), test_support::drawn_at(455, 98),
                                                  test_support::drawn_at(455, 128), none};
  for (int qq = 0; qq < 5; ++qq) EXPECT_EQ(pictures.find(gauge_label_act, qq), expected[qq]) << "frame " << qq;
}

}  // namespace

namespace {

// In member choice a card answers the pointer over its 265 x 148 pixels and not a pixel past
// them: the cards stand 150 apart, so the two rows between them, and the column right of a card,
// leave the target where it was.
TEST_F(Arts, ACardAnswersThePointerOnlyWithinItsEdges) {
  menu_driver::Frames frames;
  enter_arts_page();
  point_at(row_of(heal));
  arts_state = arts_choosing_member;
  for (int i = 0; i < 3; ++i) {
    menu_card_tweens[i].set_mode(1);
    menu_card_tweens[i].set_move(300, 20 + 150 * i, 300, 20 + 150 * i);
  }
  const struct {
    const char* name;
    int x, y, target;  // the target after, from card 0
  } cases[] = {{"card 1's last row and column", 300 + 264, 170 + 147, 1},
               {"card 2's first row and column", 300, 320, 2},
               {"under card 1", 400, 170 + 148, 0},
               {"under card 2", 400, 320 + 148, 0},
               {"right of card 1", 300 + 265, 170 + 60, 0},
               {"left of card 2", 299, 320 + 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menu_party_target = 0;
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames.run([] { input_arts_page(); });
    EXPECT_EQ(menu_party_target, c.target);
    ASSERT_EQ(arts_state, arts_choosing_member);
  }
  key_nav_mode = 0;
}

}  // namespace

namespace {

// The panels slide in from beyond the screen's edges, each frame a quarter of the way left to their
// places: the costs' panel from x 640 (at 586, then 545, on the first two frames), the information
// panel from y 480 (at 446, then 420), the list's panel from x -200, showing first on the third
// frame at -23 (its picture reaching onto the screen), then at 8.
TEST_F(Arts, ThePanelsSlideInFromBeyondTheScreensEdges) {
  const test_support::PicturePlace none{};
  const PanelsAt expected[] = {
      {none, test_support::drawn_at(586, 48), test_support::drawn_at(90, 446)},
      {none, test_support::drawn_at(545, 48), test_support::drawn_at(90, 420)},
      {test_support::drawn_at(-23, 38), test_support::drawn_at(515, 48), test_support::drawn_at(90, 401)},
      {test_support::drawn_at(8, 38), test_support::drawn_at(493, 48), test_support::drawn_at(90, 387)},
  };
  std::vector<PanelsAt> frames;
  ASSERT_NO_FATAL_FAILURE(panels_sliding_in(int(std::size(expected)), &frames));
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(frames[f].list, expected[f].list);
    EXPECT_EQ(frames[f].cost, expected[f].cost);
    EXPECT_EQ(frames[f].info, expected[f].info);
  }
}

}  // namespace

namespace {

// The tabs not chosen stand in their places on the strip along the top, 26 pixels a tab from
// (120, 4); the chosen one shows its own picture instead.
TEST_F(Arts, TheTabsNotChosenStandOnTheStripTwentySixPixelsApart) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int arts_tab_act = 9062, arts_tab_selected_act = 9063;
  const test_support::PlacedPictures pictures(dir.path(),
                                              {{arts_tab_act, arts_tab_count}, {arts_tab_selected_act, arts_tab_count}});
  ASSERT_TRUE(pictures.ok());
  enter_arts_page();
  for (int chosen : {0, 2}) {
    SCOPED_TRACE(chosen);
    arts_tab = chosen;
    screen.clear(0);
    draw_arts_page(0, 0);
    for (int t = 0; t < arts_tab_count; ++t) {
      SCOPED_TRACE(t);
      EXPECT_EQ(pictures.find(arts_tab_act, t), t == chosen ? test_support::PicturePlace{} : test_support::drawn_at(120 + 26 * t, 4));
      EXPECT_EQ(pictures.find(arts_tab_selected_act, t).found, t == chosen);
    }
  }
}

// Once the list has slid in to (105, 38), a key that moves the cursor row brings the pointer to
// that row: 140 into the list, the first row's at y 58, 30 pixels a row.
TEST_F(Arts, TheKeysBringThePointerToTheCursorRow) {
  menu_driver::Frames frames;
  enter_arts_page();
  for (int frame = 0; frame < 60; ++frame) draw_arts_page(0, 0);  // the panels slide in
  ASSERT_GT(arts_total_rows, 2);
  mouse_x = 600, mouse_y = 460;
  const struct {
    KeyCode key;
    int row;
  } steps[] = {{key_down, 1}, {key_down, 2}, {key_up, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    frames.press([] { input_arts_page(); }, s.key);
    ASSERT_EQ(arts_cursor_row, s.row);
    EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(105 + 140, 58 + 30 * s.row));
    draw_arts_page(0, 0);
  }
  key_nav_mode = 0;
}

}  // namespace
