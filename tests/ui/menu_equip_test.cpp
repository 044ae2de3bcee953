// The equipment page's rules: candidates out of the bag and back, the equip rule, the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/text_colours.h"
#include "ui/paragraph.h"
#include "gfx2d/game_fonts.h"
#include "data/equip_bonus.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "gfx2d/game_fonts.h"
#include "platform/input.h"
#include "platform/input_seams.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "ui/menu/menu_equip.h"
#include "ui/menu/menu_numbers.h"
#include "ui/menu/menu_pages.h"
#include "ui/menu/menu_system.h"
#include "ui/talk_msg.h"
#include "ui/text_draw.h"
#include "ui/ui_numbers.h"

namespace {
using namespace fixtures;

// Class masks: bit 1 member 0, 2 member 1, 8 member 2.
enum : std::uint16_t {
  sword = 1,        // members 0 and 1, attack 10
  dagger = 2,       // member 0 only, attack 4, speed 3
  robe = 3,         // everyone, defence 5
  ring = 4,         // member 2 only
  charm = 5,        // members 0 and 1, magic defence 2
  mirror = 6,       // treasure, everyone, 30 experience a level
  objects_made = 6
};

ObjectRecord piece(std::uint16_t kind, std::uint8_t mask) {
  ObjectRecord r;
  r.kind(kind).tag(tag_byte_249_a, {op8(mask)});
  return r;
}

class Equip : public ::testing::Test {
 protected:
  Equip() {
    game_dir = dir.str();
    fixtures::start_test_game();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects(objects_made);
    objects[sword - 1] = piece(202, 1 | 2).name("sword").bonuses(10, 0, 0, 0, 0);
    objects[dagger - 1] = piece(202, 1).name("dagger").bonuses(4, 0, 3, 0, 0);
    objects[robe - 1] = piece(203, 1 | 2 | 8).name("robe").bonuses(0, 5, 0, 0, 0);
    objects[ring - 1] = piece(204, 8).name("ring").bonuses(0, 1, 0, 0, 0);
    objects[charm - 1] = piece(204, 1 | 2).name("charm").bonuses(0, 0, 0, 0, 2);
    objects[mirror - 1] = piece(206, 1 | 2 | 8).name("mirror").tag(tag_atb_delay, {op32(300)});
    dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
    SFINIT0_open_item_data();
    open_item_data();
    for (RoleData& r : gmRoleData) r = RoleData{};
    menu_party_count = 3;
    for (int i = 0; i < 3; ++i) menu_party[i] = i;
  }
  ~Equip() override {
    leave_equip_page();
    free_item_list(&equip_candidates);
    free_item_list(&party_bag);
    free_fame();
    del_all_talkmsg();
  }
  // What the page does on a slot confirm.
  int choose_slot(int member, int slot) {
    equip_page.member = member;
    equip_page.slot = slot;
    return_candidates(&party_bag, &equip_candidates);
    return take_candidates(&party_bag, &equip_candidates, equip_slot_types[slot], member_class_bits[member]);
  }
  static std::map<std::uint16_t, int> held() {
    std::map<std::uint16_t, int> pieces;
    for (ItemNode* owner : {&party_bag, &equip_candidates})
      for (ItemNode* n = owner->next; n; n = n->next) pieces[n->object] += n->count + n->new_count;
    // Every slot of every member: the multiset must hold whoever wears a piece.
    for (const RoleData& r : gmRoleData)
      for (std::uint16_t id : r.equip)
        if (id != 0 && id <= objects_made) ++pieces[id];
    return pieces;
  }
  static bool bag_sorted() {
    for (ItemNode* n = party_bag.next; n && n->next; n = n->next)
      if (n->object > n->next->object) return false;
    return true;
  }
  TempFolder dir{true};
};

TEST_F(Equip, CandidatesAreThePiecesOfTheTypeTheMemberMayWearInBagOrder) {
  for (std::uint16_t id : {robe, charm, ring, sword, dagger}) add_item(&party_bag, id, 2, 2);
  // The bag is now dagger, sword, ring, charm, robe (each pushed at the head).
  EXPECT_EQ(choose_slot(1, 0), 1) << "member 1 may wear the sword, not the dagger";
  ASSERT_NE(equip_candidates.next, nullptr);
  EXPECT_EQ(equip_candidates.next->object, sword);
  EXPECT_EQ(choose_slot(0, 0), 2) << "the sword came back first, and the bag was sorted";
  EXPECT_EQ(equip_candidates.next->object, sword);
  EXPECT_EQ(equip_candidates.next->next->object, dagger);
  EXPECT_EQ(choose_slot(2, 2), 1) << "the ring only";
  EXPECT_EQ(choose_slot(2, 0), 0) << "no weapon for member 2: only the none row";
  EXPECT_EQ(equip_candidates.next, nullptr);
  EXPECT_TRUE(bag_sorted());
}

TEST_F(Equip, ExchangingPutsTheOldPieceBackCountedAndRemovingPutsItBackAsNew) {
  add_item(&party_bag, sword, 1, 2);
  add_item(&party_bag, robe, 1, 2);
  gmRoleData[0].equip[0] = dagger;
  gmRoleData[0].equip[1] = robe;
  add_equip_bonus(&gmRoleData[0], -1);
  choose_slot(0, 0);
  ASSERT_EQ(equip_piece(0, 0, equip_candidate_at(0)), 1);  // the sword
  EXPECT_EQ(gmRoleData[0].equip[0], sword);
  ItemNode* old = find_item(&equip_candidates, dagger);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->count, 1);
  EXPECT_EQ(old->new_count, 0);
  EXPECT_EQ(find_item(&equip_candidates, sword), nullptr) << "the one sword is worn now";
  EXPECT_EQ(gmRoleData[0].stats[stat_attack], 10);

  choose_slot(0, 1);
  ASSERT_EQ(equip_piece(0, 1, nullptr), 1);
  EXPECT_EQ(gmRoleData[0].equip[1], 0);
  ItemNode* robes = find_item(&equip_candidates, robe);
  ASSERT_NE(robes, nullptr);
  EXPECT_EQ(robes->count, 1);
  EXPECT_EQ(robes->new_count, 1) << "the removed robe is a new piece";
  EXPECT_EQ(gmRoleData[0].stats[stat_defence], 0);
  leave_equip_page();
  EXPECT_EQ(equip_candidates.next, nullptr);
  EXPECT_TRUE(bag_sorted());
}

TEST_F(Equip, TheWeaponStaysAndAnEmptySlotWithNoneDoesNothing) {
  gmRoleData[0].equip[0] = sword;
  add_equip_bonus(&gmRoleData[0], -1);
  choose_slot(0, 0);
  EXPECT_EQ(equip_piece(0, 0, nullptr), 0);
  EXPECT_EQ(gmRoleData[0].equip[0], sword);
  EXPECT_EQ(gmRoleData[0].stats[stat_attack], 10);
  ASSERT_EQ(talkmsg_count(), 1) << "the refusal";
  const TalkMsg* refusal = talkmsg_head();
  EXPECT_EQ(refusal->target_x + refusal->width / 2, 320) << "centred on (320, 200)";
  EXPECT_EQ(refusal->target_y + refusal->height / 2, 200);
  EXPECT_EQ(equip_candidates.next, nullptr);
  choose_slot(0, 2);
  EXPECT_EQ(equip_piece(0, 2, nullptr), 0);
  EXPECT_EQ(equip_candidates.next, nullptr);
}

TEST_F(Equip, UnequippingIntoAnEmptyBagLeavesThatPieceAsTheBagsOnlyNode) {
  gmRoleData[1].equip[3] = charm;
  add_equip_bonus(&gmRoleData[1], -1);
  choose_slot(1, 3);
  ASSERT_EQ(equip_piece(1, 3, nullptr), 1);
  leave_equip_page();
  ASSERT_NE(party_bag.next, nullptr);
  EXPECT_EQ(party_bag.next->object, charm);
  EXPECT_EQ(party_bag.next->next, nullptr);
}

TEST_F(Equip, ATreasureGetsItsGrowthRecordWhenWorn) {
  add_item(&party_bag, mirror, 1, 2);
  ASSERT_EQ(fame_find(mirror, fame_type_treasure), nullptr);
  choose_slot(2, 5);
  ASSERT_EQ(equip_piece(2, 5, equip_candidate_at(0)), 1);
  const FameNode* rec = fame_find(mirror, fame_type_treasure);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->level, 1);
  EXPECT_EQ(rec->level_exp, 30u);
}

TEST_F(Equip, ThePreviewChangesOnlyWhatThePiecesChange) {
  RoleData& r = gmRoleData[0];
  r.stats[stat_attack] = 20;
  r.stats[stat_speed] = 7;
  r.max_hp = 100;
  r.equip[0] = dagger;
  add_equip_bonus(&r, -1);  // attack 24, speed 10
  const EquipValues now = equip_values(r);
  const EquipValues sword_in = equip_preview(r, 0, sword);
  EXPECT_EQ(sword_in.v[0], 20 + 10);
  EXPECT_EQ(sword_in.v[2], 7);
  for (int i : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(sword_in.v[i], now.v[i]) << i;
  const EquipValues none = equip_preview(r, 0, 0);
  EXPECT_EQ(none.v[0], 20);
  EXPECT_EQ(none.v[2], 7);
  EXPECT_EQ(equip_values(r).v[0], 24) << "the member itself is untouched";

  // A treasure's growth record raises the maxima too.
  ASSERT_EQ(fame_add(mirror, 0, 0, fame_type_treasure), 1);
  fame_find(mirror, fame_type_treasure)->bonus[0] = 15;
  const EquipValues mirror_in = equip_preview(r, 4, mirror);
  EXPECT_EQ(mirror_in.v[5], 115);
  EXPECT_EQ(mirror_in.v[0], 24);
}

// Random page use: whatever is chosen, the bag, the candidates and the worn pieces hold the same
// pieces, and the bag is whole and sorted whenever the page is idle.
TEST_F(Equip, ARandomSessionKeepsEveryPieceAndTheBagSortedWhenIdle) {
  std::mt19937 rng(2026);
  for (std::uint16_t id = 1; id <= objects_made; ++id) add_item(&party_bag, id, 1 + id % 3, id % 2 ? 2 : 1);
  gmRoleData[0].equip[0] = dagger;
  gmRoleData[1].equip[0] = sword;
  gmRoleData[2].equip[0] = sword;
  for (RoleData& r : gmRoleData) add_equip_bonus(&r, -1);
  const auto start = held();
  for (int step = 0; step < 400; ++step) {
    const int member = int(rng() % 3), slot = int(rng() % equip_page_slots);
    const int count = choose_slot(member, slot);
    for (int picks = int(rng() % 3); picks > 0; --picks) {
      const int row = int(rng() % std::uint32_t(count + 1));
      equip_piece(member, slot, equip_candidate_at(row));
      ASSERT_EQ(held(), start) << "step " << step;
    }
    if (rng() % 4 == 0) {
      leave_equip_page();
      ASSERT_EQ(equip_candidates.next, nullptr);
      ASSERT_TRUE(bag_sorted()) << "step " << step;
    }
    for (int m = 0; m < 3; ++m) ASSERT_NE(gmRoleData[m].equip[0], 0) << "a weapon is always worn";
  }
  leave_equip_page();
  EXPECT_EQ(held(), start);
  EXPECT_TRUE(bag_sorted());
}

// The page driven through the menu's input step, a frame at a time.
class EquipPageInput : public Equip {
 protected:
  EquipPageInput() {
    for (int f : party_member_flags) set_flag(f);
    GameMode = mode_field;
    SavedGameMode = 0;
    mouse_x = 600, mouse_y = 460;
  }
  ~EquipPageInput() override {
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  // What the draw step leaves for the next input step: the candidate under the cursor row.
  static void draw_stand_in() {
    if (equip_page.state != equip_choosing_piece) return;
    const ItemNode* c = equip_candidate_at(equip_page.top_row + equip_page.cursor_row);
    equip_page.shown_object = c ? c->object : 0;
  }
  void step(std::initializer_list<KeyCode> down = {}) {
    frames_.run([] { input_menu_system(); }, down);
    draw_stand_in();
  }
  void press(KeyCode k) {
    frames_.press(
        [] {
          input_menu_system();
          draw_stand_in();
        },
        k);
  }
  // One frame with the pointer moved to (x, y): it leads again.
  void hover(int x, int y) {
    key_nav_mode = 0;
    mouse_x = x, mouse_y = y;
    step();
  }
  // From the slot rows, member 0's weapon slot chosen by the pointer and opened by Enter: with a
  // dagger and a sword in the bag its rows are the dagger, the sword and "none".
  void choose_weapon_pieces() {
    hover(380, 90);
    ASSERT_EQ(equip_page.slot, 0);
    mouse_x = 600, mouse_y = 460;
    step();
    press(key_enter);
    ASSERT_EQ(equip_page.state, equip_choosing_piece);
    ASSERT_EQ(equip_page.row_count, 3);
  }
  // The menu open on the equipment page.
  void open_page() {
    if (GameMode != mode_menu) {
      ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    }
    enter_equip_page();
    ASSERT_EQ(menu_page, menu_page_equip);
  }
  // The page drawn once its panels have slid in, on a ground of one colour: the frame shown.
  static std::vector<std::uint16_t> settled_frame(std::uint16_t ground) {
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();
    test_support::ScreenDevice::clear(ground);
    draw_menu_system();
    return test_support::ScreenDevice::frame();
  }
  menu_driver::Frames frames_;
};

TEST_F(EquipPageInput, AClickOnAnotherRowEquipsThePieceThatRowShows) {
  add_item(&party_bag, dagger, 1, 2);
  add_item(&party_bag, sword, 1, 2);
  sort_item_list(&party_bag);
  open_page();
  step();
  press(key_enter);  // the weapon slot of member 0
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  ASSERT_EQ(equip_page.shown_object, sword);
  // The pointer moves onto the dagger's row and clicks in the same frame.
  mouse_x = 400, mouse_y = 140;
  step({key_mouse1});
  EXPECT_EQ(gmRoleData[0].equip[0], dagger);
  EXPECT_EQ(equip_page.state, equip_choosing_slot);
  EXPECT_EQ(find_item(&equip_candidates, dagger), nullptr);
  EXPECT_NE(find_item(&equip_candidates, sword), nullptr) << "back among the candidates until the slot choice ends";
}

// The confirm equips the piece under the cursor as the input finds it, whether or not a draw ran
// since the list opened or the cursor moved: Enter, Down with Enter, and a click on the other row,
// each in frames no draw follows.
TEST_F(EquipPageInput, TheConfirmEquipsTheRowUnderTheCursorWithoutADrawBetween) {
  const struct {
    const char* what;
    int x, y;
    std::initializer_list<KeyCode> keys;
    std::uint16_t worn;
  } cases[] = {{"enter", 600, 460, {key_enter}, sword},
               {"down with enter", 600, 460, {key_down, key_enter}, dagger},
               {"a click on the second row", 400, 140, {key_mouse1}, dagger}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmRoleData[0].equip[0] = 0;
    free_item_list(&party_bag);
    add_item(&party_bag, dagger, 1, 2);
    add_item(&party_bag, sword, 1, 2);
    sort_item_list(&party_bag);
    open_page();
    frames_.rest();
    auto input_only = [] { input_menu_system(); };
    frames_.run(input_only);
    frames_.press(input_only, key_enter);  // the weapon slot of member 0: the sword, the dagger, "none"
    ASSERT_EQ(equip_page.state, equip_choosing_piece);
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    frames_.run(input_only, c.keys);
    frames_.run(input_only);
    EXPECT_EQ(gmRoleData[0].equip[0], c.worn);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = 600, mouse_y = 460;
  }
}

// Two inputs in one frame on the equipment page, a sword and a dagger in the bag: an arrow key
// makes the keys lead, so the click of its frame is not taken (Up steps the slot from the first to
// the last, Down the list's cursor onto the dagger, and nothing is worn); a click with Enter acts on
// the row clicked; a cancel key with a confirm acts after the confirm, on the state it left (the
// slot's list opened, then the page left; the piece worn, then the slot choice kept).
TEST_F(EquipPageInput, TwoInputsInOneFrameOnTheEquipmentPage) {
  const struct {
    const char* what;
    bool pieces;  // from the weapon slot's piece list, else from the slot rows
    int x, y;
    std::initializer_list<KeyCode> keys;
    int page, state, slot;
    std::uint16_t worn;
  } cases[] = {
      {"slots: a click on the third slot with up", false, 400, 175, {key_mouse1, key_up}, menu_page_equip,
       equip_choosing_slot, 5, 0},
      {"slots: a click on the third slot with enter", false, 400, 175, {key_mouse1, key_enter}, menu_page_equip,
       equip_choosing_piece, 2, 0},
      {"slots: enter with escape", false, 600, 460, {key_enter, key_escape}, menu_page_bar, equip_closed, 0, 0},
      {"pieces: a click on the dagger with down", true, 400, 140, {key_mouse1, key_down}, menu_page_equip,
       equip_choosing_piece, 0, 0},
      {"pieces: a click on the dagger with enter", true, 400, 140, {key_mouse1, key_enter}, menu_page_equip,
       equip_choosing_slot, 0, dagger},
      {"pieces: enter with escape", true, 600, 460, {key_enter, key_escape}, menu_page_equip, equip_choosing_slot, 0,
       sword},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gmRoleData[0].equip[0] = 0;
    free_item_list(&party_bag);
    add_item(&party_bag, dagger, 1, 2);
    add_item(&party_bag, sword, 1, 2);
    sort_item_list(&party_bag);
    open_page();
    frames_.rest();
    step();
    if (c.pieces) {
      press(key_enter);  // the weapon slot of member 0: the sword, the dagger, "none"
      ASSERT_EQ(equip_page.state, equip_choosing_piece);
    }
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    step(c.keys);
    frames_.run([] {});  // the keys up again
    EXPECT_EQ(menu_page, c.page);
    EXPECT_EQ(equip_page.state, c.state);
    EXPECT_EQ(equip_page.slot, c.slot);
    EXPECT_EQ(gmRoleData[0].equip[0], c.worn);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = 600, mouse_y = 460;
  }
}

// A scrolled piece list: the pointer's rows are the six shown, counted from the top row; a click
// on one equips the piece it shows, a click below the last changes nothing.
TEST_F(EquipPageInput, OnAScrolledListAClickEquipsTheRowsPieceAndBelowTheLastRowNothing) {
  constexpr std::uint16_t first_extra = objects_made + 1, last_extra = objects_made + 6;
  std::vector<ObjectRecord> objects(last_extra);
  objects[sword - 1] = piece(202, 1).name("sword");
  objects[dagger - 1] = piece(202, 1).name("dagger");
  for (std::uint16_t id = first_extra; id <= last_extra; ++id) objects[id - 1] = piece(202, 1).name("blade");
  dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  for (std::uint16_t id = last_extra; id >= first_extra; --id) add_item(&party_bag, id, 1, 2);
  add_item(&party_bag, dagger, 1, 2);
  add_item(&party_bag, sword, 1, 2);
  sort_item_list(&party_bag);
  gmRoleData[0].equip[0] = sword;  // the sword is worn; a spare one stays in the bag
  open_page();
  step();
  press(key_enter);  // the weapon slot: sword, dagger, the six blades and "none"
  ASSERT_EQ(equip_page.row_count, 9);
  for (int i = 0; i < 8; ++i) press(key_down);  // down to "none", the list's last row
  ASSERT_EQ(equip_page.top_row, 3);
  const struct {
    int y;
    std::uint16_t worn;
    int state;
  } cases[] = {
      {281, sword, equip_choosing_piece},            // below the sixth row
      {225, last_extra, equip_choosing_slot},  // the fifth row shown: list row 7, the last blade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    key_nav_mode = 0;
    mouse_x = 400, mouse_y = c.y;
    step();
    press(key_mouse1);
    EXPECT_EQ(gmRoleData[0].equip[0], c.worn);
    EXPECT_EQ(equip_page.state, c.state);
  }
}

// Under the pointer: a click on a member's tab (x 125 up to 225 + 100i, y 10 up to 40) chooses
// the member; the slot rows follow it; in the piece choice the rows run from y 90 up to 130 + 30i (x 380 up to 580, the
// first row 40 pixels high).
TEST_F(EquipPageInput, ThePointerPicksAMemberTabAndAPieceRow) {
  add_item(&party_bag, dagger, 1, 2);
  add_item(&party_bag, sword, 1, 2);
  sort_item_list(&party_bag);
  open_page();
  step();
  const struct {
    int x, y, member;
  } tabs[] = {{226, 20, 1}, {330, 39, 2}, {125, 10, 0}, {330, 40, 0}, {330, 41, 0}, {124, 20, 0}};
  for (const auto& c : tabs) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    step();
    press(key_mouse1);
    EXPECT_EQ(equip_page.member, c.member) << "a click off the tabs chooses nobody";
  }
  // The six slot rows, 40 pixels apart from y 90 (x 380 up to 580), follow the pointer.
  const struct {
    int x, y, slot;
  } slots[] = {{380, 90, 0}, {579, 129, 0}, {400, 130, 1}, {400, 289, 4}, {400, 290, 5}, {379, 100, 5}, {581, 100, 5}};
  for (const auto& c : slots) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    hover(c.x, c.y);
    EXPECT_EQ(equip_page.slot, c.slot) << "off the rows the slot stays";
  }
  ASSERT_NO_FATAL_FAILURE(choose_weapon_pieces());
  const struct {
    int x, y, row;
  } rows[] = {{400, 160, 2}, {380, 90, 0}, {400, 130, 1}, {580, 100, 1}, {579, 129, 0}, {400, 89, 0}, {379, 100, 0}};
  for (const auto& c : rows) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    step();
    EXPECT_EQ(equip_page.cursor_row, c.row) << "off the rows the cursor stays";
  }
}

// The wheel steps the slot with wrap-around and puts the pointer on the slot's row (x 480,
// y 105 + 40 x slot).
TEST_F(EquipPageInput, TheWheelStepsTheSlotAndPutsThePointerOnItsRow) {
  platform::headless_input_reset();
  ASSERT_EQ(grp_input.create(nullptr, nullptr, 0), 1);
  grp_input.set_mouse_rect(0, 0, 640, 480);
  open_page();
  step();
  const struct {
    int notches, slot;
  } cases[] = {{-1, 1}, {-1, 2}, {1, 1}, {1, 0}, {1, 5}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    platform::headless_move_mouse(0, 0, 120 * c.notches);
    grp_input.poll();
    step();
    EXPECT_EQ(equip_page.slot, c.slot);
    EXPECT_EQ(grp_input.mouse_x(), 480);
    EXPECT_EQ(grp_input.mouse_y(), 105 + 40 * c.slot);
    grp_input.poll();  // the wheel at rest again
    step();
  }
}

// The member's panel slides in to (96, 38); its five values' labels (attack, defence, speed,
// magic attack, magic defence) stand 140 right of it, one every 20 pixels from 20 below its top.
TEST_F(EquipPageInput, TheValuesLabelsStandOneUnderAnother) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  fake_font::install_game_fonts();
  open_page();
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(backdrop);
  draw_menu_system();
  constexpr int x = 96 + 140, y = 38 + 20;
  auto line_drawn = [&](int top) { return screen.count_other_than(backdrop, x, top, x + 40, top + 14) > 0; };
  EXPECT_FALSE(line_drawn(y - 20)) << "nothing above the first label";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(line_drawn(y + 20 * i)) << i;
  fake_font::release_game_fonts();
}

// The slot panel slides in to (380, 38): its caption stands 59 right of it and 10 below (written
// twice, a pixel apart, from 59 and 60); each of the six slots shows its icon from 5 right of it
// and 55 below, and its name with the piece it holds from 32 right and 60 below, 40 pixels a slot.
TEST_F(EquipPageInput, EachSlotShowsItsIconAndItsPieceOnItsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int equip_icon_act = 9066;
  const test_support::PlacedPictures pictures(dir.path(), {{equip_icon_act, 4}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  gmRoleData[0].equip[0] = sword;
  fake_font::install_game_fonts();
  open_page();
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(backdrop);
  draw_menu_system();
  constexpr int x = 380, y = 38;
  const auto caption = screen.ink_corner(backdrop, x + 40, y, x + 200, y + 26);
  EXPECT_EQ(caption.left, x + 59 + 1);
  EXPECT_EQ(caption.top, y + 10 + 1);
  const std::uint16_t icons[6] = {0, 1, 2, 2, 3, 3};
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    if (f == 0 || icons[f] != icons[f - 1]) {
      EXPECT_EQ(pictures.find(equip_icon_act, icons[f]), test_support::drawn_at(x + 5, y + 55 + 40 * f));
    }
    const auto text = screen.ink_corner(backdrop, x + 30, y + 52 + 40 * f, x + 150, y + 80 + 40 * f);
    EXPECT_EQ(text.left, x + 32 + 1);
    EXPECT_EQ(text.top, y + 60 + 40 * f + 1);
  }
  fake_font::release_game_fonts();
}

// On the slot panel at (380, 38) the highlight bar lies on the chosen slot's row, 40 pixels a slot
// from 50 below the panel's top, 2 in from its left.
TEST_F(EquipPageInput, TheSlotPanelsBarLiesOnTheChosenSlot) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  open_page();
  for (int slot : {0, 3}) {
    SCOPED_TRACE(slot);
    equip_page.slot = slot;
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();
    screen.clear(0);
    draw_menu_system();
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 370, 38, 640, 340), test_support::drawn_at(380 + 2, 38 + 50 + 40 * slot));
  }
}

// The member panel at (96, 38) shows its HP, MP and SP gauges (fills 1-3 over the track 0) 50
// right of it, 182 below and 20 apart, and their labels (9081, 0-2) 30 right of it and 185 below.
TEST_F(EquipPageInput, TheMemberPanelsGaugesStandOneUnderAnother) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "gauge", {{gauge_act, 4}, {gauge_label_act, 3}});
  ASSERT_TRUE(pictures.ok());
  RoleData& r = gmRoleData[0];
  r.hp = 50, r.max_hp = 100, r.mp = 20, r.max_mp = 30, r.sp = 5, r.max_sp = 9;
  open_page();
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(0);
  draw_menu_system();
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(pictures.find(gauge_act, g + 1), test_support::drawn_at(96 + 50, 38 + 182 + 20 * g)) << g;
    EXPECT_EQ(pictures.find(gauge_label_act, g), test_support::drawn_at(96 + 30, 38 + 185 + 20 * g)) << "label " << g;
  }
  for (RoleData& role : gmRoleData) role = RoleData{};
}

// The member panel at (96, 38) writes the level from 12 right of it and the experience from 64
// right, 150 below; the HP, MP and SP from 20 right, 170 below and 20 apart. Over the pages the
// members' tabs name them from (124, 10), 100 apart, each name written twice a pixel apart.
TEST_F(EquipPageInput, TheMemberPanelAndTabsWriteTheirTextsInPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234, level_colour = 0x7C00, exp_colour = 0x03E0, tab_colour = 0x001F;
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  text_colours[20] = level_colour, text_colours[26] = exp_colour, text_colours[15] = tab_colour;
  const char* names[3] = {"Ann", "Bo", "Cy"};
  for (int m = 0; m < 3; ++m) std::snprintf(gmRoleData[m].name, sizeof gmRoleData[m].name, "%s", names[m]);
  RoleData& r = gmRoleData[0];
  r.stats[stat_level] = 7, r.exp = 12345678;
  r.hp = 50, r.max_hp = 100, r.mp = 20, r.max_mp = 30, r.sp = 5, r.max_sp = 9;
  fake_font::install_game_fonts();
  open_page();
  const std::vector<std::uint16_t> shown = settled_frame(backdrop);
  // The same texts written by hand where they belong.
  constexpr int x = 96, y = 38;
  screen.clear(backdrop);
  draw_text_at(font_16, x + 12, y + 150, " 7\xAF\xC5", level_colour, GLYPH_PLAIN);  // 級
  draw_text_at(font_16, x + 64, y + 150, "12345678", exp_colour, GLYPH_PLAIN);
  const char* gauges[3] = {"      50/ 100", "      20/  30", "       5/   9"};
  for (int g = 0; g < 3; ++g) draw_text_at(font_12, x + 20, y + 170 + 20 * g, gauges[g], level_colour, GLYPH_PLAIN);
  for (int m = 0; m < 3; ++m)
    for (int dx : {125, 124}) draw_text_at(font_20, dx + 100 * m, 10, names[m], tab_colour, GLYPH_PLAIN);
  const std::vector<std::uint16_t> expected = screen.frame();
  const struct {
    const char* what;
    std::uint16_t colour;
    int x0, y0, x1, y1;
  } areas[] = {{"level and gauges", level_colour, x, y + 140, x + 130, y + 240},
               {"experience", exp_colour, x, y + 140, x + 220, y + 170},
               {"tabs", tab_colour, 110, 0, 430, 36}};
  for (const auto& a : areas) {
    SCOPED_TRACE(a.what);
    int differ = 0, ink = 0;
    for (int py = a.y0; py < a.y1; ++py)
      for (int px = a.x0; px < a.x1; ++px) {
        const std::size_t i = std::size_t(py) * 640 + std::size_t(px);
        differ += (shown[i] == a.colour) != (expected[i] == a.colour);
        ink += expected[i] == a.colour;
      }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differ, 0);
  }
  fake_font::release_game_fonts();
  std::copy(std::begin(kept), std::end(kept), text_colours);
  for (RoleData& role : gmRoleData) role = RoleData{};
}

// In the piece choice each row shows the piece's name from 15 and how many the party holds at
// 170 right of the list's panel (380, 38), the first row 60 below its top; the panel's caption
// (what the slot holds now) stands 60 right of its corner and 10 below.
TEST_F(EquipPageInput, APieceRowShowsItsCountBesideItsName) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int equip_panel_act = 9024;  // 2 the piece panel
  const test_support::PlacedPictures pictures(dir.path(), {{equip_panel_act, 3}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  add_item(&party_bag, dagger, 2, 2);
  fake_font::install_game_fonts();
  open_page();
  step();
  press(key_enter);  // the weapon slot of member 0: the dagger and "none"
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(backdrop);
  draw_menu_system();
  constexpr int x = 380, y = 38 + 60;
  EXPECT_GT(screen.count_other_than(backdrop, x + 15, y, x + 60, y + 20), 0) << "the name";
  EXPECT_GT(screen.count_other_than(backdrop, x + 170, y, x + 200, y + 20), 0) << "the count";
  EXPECT_EQ(screen.count_other_than(backdrop, x + 170, y + 30, x + 200, y + 50), 0) << "none has no count";
  const auto caption = screen.ink_corner(backdrop, x + 50, 38 - 12, x + 200, 38 + 26);
  EXPECT_EQ(caption.left, x + 60 + 1);
  EXPECT_EQ(caption.top, 38 + 10 + 1);
  EXPECT_EQ(pictures.find(equip_panel_act, 2), test_support::drawn_at(x, 38)) << "the panel, unmirrored";
  fake_font::release_game_fonts();
}

// While a piece is chosen, the information panel (90, 345) shows the INFO text of the piece under
// the cursor from (105, 350); the "none" row shows no text there.
TEST_F(EquipPageInput, TheInformationPanelShowsTheCursorPiecesInfo) {
  std::vector<ObjectRecord> objects(objects_made);
  objects[dagger - 1] = piece(202, 1).name("dagger").info("short blade");
  dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  add_item(&party_bag, dagger, 2, 2);
  fake_font::install_game_fonts();
  open_page();
  step();
  press(key_enter);  // the weapon slot of member 0: the dagger and "none"
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  const struct {
    const char* row;
    bool text;
  } cases[] = {{"the dagger", true}, {"none", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    if (!c.text) press(key_down);
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();
    screen.clear(backdrop);
    draw_menu_system();
    EXPECT_EQ(screen.count_other_than(backdrop, 105, 350, 535, 450) > 0, c.text) << "left of the help label";
    if (c.text) {
      const auto text = screen.ink_corner(backdrop, 95, 345, 535, 450);
      EXPECT_EQ(text.left, 105 + 1);
      EXPECT_EQ(text.top, 350 + 1);
    }
  }
  fake_font::release_game_fonts();
}

// The piece choice drawn on the screen device with the game's fonts stood in for: the preview's
// numbers in a colour of their own (20), its arrows stand-in pictures (9068: 0 rises, 1 falls).
class EquipPreview : public EquipPageInput {
 protected:
  static constexpr std::uint16_t backdrop = 0x1234, preview = 0x7C00;
  EquipPreview() : pictures_(dir.path() / "arrows", {{9068, 2}}), saved_(text_colours[20]) {
    text_colours[20] = preview;
    fake_font::install_game_fonts();
  }
  ~EquipPreview() override {
    text_colours[20] = saved_;
    fake_font::release_game_fonts();
  }
  // The page once it has slid in: the frame drawn.
  void draw() {
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();
    screen_.clear(backdrop);
    draw_menu_system();
    shot_ = screen_.frame();
  }
  // The leftmost column and topmost row of the preview's colour in [x0, x1) x [y0, y1); (640,
  // 480) when it is not there.
  std::pair<int, int> first_ink(int x0, int y0, int x1, int y1) const {
    std::pair<int, int> c{640, 480};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (shot_[std::size_t(y) * 640 + std::size_t(x)] == preview) c = {std::min(c.first, x), std::min(c.second, y)};
    return c;
  }
  test_support::ScreenDevice screen_;
  const test_support::PlacedPictures pictures_;
  std::vector<std::uint16_t> shot_;

 private:
  std::uint16_t saved_;
};

// While a piece is chosen, each value it would change shows its new value 220 right of the
// member's panel (96, 38), on that value's line (20 apart from 20 below its top), in colour 20,
// with a rising arrow 10 to the left and 10 above; an unchanged value shows nothing there.
TEST_F(EquipPreview, ThePreviewShowsEachChangedValueOnItsLineWithItsArrow) {
  ASSERT_TRUE(screen_.ok());
  ASSERT_TRUE(pictures_.ok());
  add_item(&party_bag, dagger, 1, 2);  // attack 4 and speed 3 more
  open_page();
  step();
  press(key_enter);  // the weapon slot of member 0
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  ASSERT_EQ(equip_page.shown_object, dagger);
  draw();
  constexpr int px = 96 + 220, py = 38 + 20;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto value = first_ink(px - 4, py + 20 * i - 2, px + 80, py + 20 * i + 16);
    const bool changed = i == 0 || i == 2;
    EXPECT_EQ(value.second, changed ? py + 20 * i + 1 : 480);
    if (changed) {
      EXPECT_GT(value.first, px) << "right-aligned after two spaces";
    }
  }
  EXPECT_EQ(pictures_.find(9068, 0), test_support::drawn_at(px - 10, py - 10)) << "the first rising arrow";
  EXPECT_FALSE(pictures_.find(9068, 1).found) << "nothing falls";
}

// A treasure chosen for the treasure slot shows the maxima its growth record raises (here HP and
// SP), 70 left of the values' column from 154 below its top, 20 apart, with a rising arrow 10
// further left and 10 higher; its growth record (level and experience) stands at (120, 280) and
// (120, 305).
TEST_F(EquipPreview, ATreasuresPreviewShowsTheRaisedMaximaAndItsGrowthRecord) {
  ASSERT_TRUE(screen_.ok());
  ASSERT_TRUE(pictures_.ok());
  ASSERT_EQ(fame_add(mirror, 0, 0, fame_type_treasure), 1);
  fame_find(mirror, fame_type_treasure)->bonus[0] = 15;  // max HP
  fame_find(mirror, fame_type_treasure)->bonus[2] = 4;   // max SP
  add_item(&party_bag, mirror, 1, 2);
  open_page();
  step();
  for (int i = 0; i < 5; ++i) press(key_down);
  ASSERT_EQ(equip_page.slot, 5);
  press(key_enter);
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  ASSERT_EQ(equip_page.shown_object, mirror);
  draw();
  constexpr int px = 96 + 220 - 70, py = 38 + 20 + 154;
  const auto max_hp = first_ink(px - 4, py - 2, px + 80, py + 16);
  EXPECT_EQ(max_hp.second, py + 1) << "the maximum HP";
  EXPECT_GT(max_hp.first, px);
  EXPECT_EQ(first_ink(px - 4, py + 18, px + 80, py + 36).second, 480) << "the maximum MP stays";
  EXPECT_EQ(first_ink(px - 4, py + 38, px + 80, py + 56).second, py + 40 + 1) << "the maximum SP";
  EXPECT_EQ(pictures_.find(9068, 0), test_support::drawn_at(px - 10, py - 10));
  EXPECT_EQ(first_ink(100, 270, 300, 300), std::pair(120 + 1, 280 + 1)) << "the level";
  EXPECT_EQ(first_ink(100, 300, 300, 330), std::pair(120 + 1, 305 + 1)) << "the experience";
}

// On the slot panel a treasure worn in either treasure slot (4 and 5) shows its growth record at
// (120, 280) while its slot is chosen; another slot shows none.
TEST_F(EquipPreview, AWornTreasuresSlotShowsItsGrowthRecord) {
  ASSERT_TRUE(screen_.ok());
  ASSERT_EQ(fame_add(mirror, 0, 0, fame_type_treasure), 1);
  open_page();
  step();
  for (int slot : {3, 4, 5}) {
    SCOPED_TRACE(slot);
    gmRoleData[0].equip[3] = gmRoleData[0].equip[4] = gmRoleData[0].equip[5] = 0;
    gmRoleData[0].equip[slot] = mirror;
    equip_page.slot = slot;
    ASSERT_EQ(equip_page.state, equip_choosing_slot);
    draw();
    const std::pair<int, int> none{640, 480};
    EXPECT_EQ(first_ink(100, 270, 300, 300), slot >= 4 ? std::pair(120 + 1, 280 + 1) : none) << "the level";
  }
  gmRoleData[0].equip[5] = 0;
}

// Random keys and clicks on the page: the bag, the candidates and the worn pieces hold the same
// pieces after every frame; whenever the page is closed the candidates are back in the bag and
// the bag is sorted; a member who wore a weapon still wears one.
TEST_F(EquipPageInput, ARandomSessionOfKeysAndClicksKeepsEveryPiece) {
  std::mt19937 rng(77);
  for (std::uint16_t id = 1; id <= objects_made; ++id) add_item(&party_bag, id, 1 + id % 3, id % 2 ? 2 : 1);
  gmRoleData[0].equip[0] = dagger;
  gmRoleData[1].equip[0] = sword;
  for (RoleData& r : gmRoleData) add_equip_bonus(&r, -1);
  sort_item_list(&party_bag);
  const auto start = held();
  const KeyCode keys[] = {key_enter, key_enter, key_escape, key_up, key_down, key_left, key_right, key_mouse1};
  int equipped_changes = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    if (menu_page != menu_page_equip || GameMode != mode_menu) open_page();
    const KeyCode k = keys[rng() % std::size(keys)];
    if (k == key_mouse1) {
      // A slot row, a piece row or a member tab.
      mouse_x = int(125 + rng() % 460), mouse_y = int(10 + rng() % 330);
      step();
    }
    const std::vector<std::uint16_t> before(std::begin(gmRoleData[0].equip), std::end(gmRoleData[0].equip));
    press(k);
    if (!std::equal(before.begin(), before.end(), gmRoleData[0].equip)) ++equipped_changes;
    ASSERT_EQ(held(), start) << "frame " << frame;
    if (equip_page.state == equip_closed) {
      ASSERT_EQ(equip_candidates.next, nullptr) << "frame " << frame;
      ASSERT_TRUE(bag_sorted()) << "frame " << frame;
    }
    ASSERT_NE(gmRoleData[0].equip[0], 0) << "frame " << frame;
    ASSERT_NE(gmRoleData[1].equip[0], 0) << "frame " << frame;
  }
  EXPECT_GT(equipped_changes, 5) << "the session did equip pieces";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  EXPECT_EQ(equip_candidates.next, nullptr);
  EXPECT_EQ(held(), start);
  EXPECT_TRUE(bag_sorted());
}

// The piece list (380, 38) and the information panel follow the cursor down, also once the list
// has scrolled: the six rows shown, from the top row, each write the piece's name from 15 right of
// the list and 60 below, 30 pixels a row, and its count from 170 right, in colour 20 ("無" on the
// last row); the information panel writes the INFO text of the row under the cursor, from
// (105, 350) as a paragraph of colour 26. The list's scroll bar (9024, 4) stands 210 right of it.
TEST_F(EquipPageInput, ThePieceRowsAndTheInformationFollowTheCursorDownAScrolledList) {
  constexpr int blades = 8;
  constexpr std::uint16_t first_blade = objects_made + 1;
  std::vector<ObjectRecord> objects(objects_made + blades);
  const auto info = [](int n) { return "blade number " + std::to_string(n); };
  const auto name = [](int n) { return "blade" + std::to_string(n); };
  for (int n = 0; n < blades; ++n) objects[first_blade - 1 + n] = piece(202, 1).name(name(n)).info(info(n));
  dir.write("ObjData.GLL", as_string(objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  for (int n = 0; n < blades; ++n) add_item(&party_bag, std::uint16_t(first_blade + n), 1, 2);
  sort_item_list(&party_bag);
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int equip_panel_act = 9024, scroll_bar_qq = 4;
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{equip_panel_act, scroll_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t backdrop = 0x1234, info_colour = 0x7C00, row_colour = 0x03E0;
  const std::uint16_t kept[2] = {text_colours[20], text_colours[26]};
  text_colours[20] = row_colour, text_colours[26] = info_colour;
  fake_font::install_game_fonts();
  open_page();
  step();
  press(key_enter);  // the weapon slot of member 0: the blades and "none"
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  int row = 0;
  for (int wanted : {0, 1, 5, 6, 7}) {
    SCOPED_TRACE(wanted);
    for (; row < wanted; ++row) press(key_down);
    const std::vector<std::uint16_t> shown = settled_frame(backdrop);
    screen.clear(backdrop);
    draw_paragraph(&font_20, info(wanted).c_str(), 105, 350, 5, 440, 26);
    const test_support::InkMatch text = test_support::match_ink(shown, screen.frame(), {info_colour}, 90, 345, 535, 475);
    EXPECT_GT(text.written, 0);
    EXPECT_EQ(text.differ, 0);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const int listed = equip_page.top_row + i, y = 38 + 60 + 30 * i;
      screen.clear(backdrop);
      draw_text_at(font_20, 380 + 15, y, listed < blades ? name(listed).c_str() : "\xB5\x4C", row_colour, GLYPH_PLAIN);
      if (listed < blades) draw_text_at(font_20, 380 + 170, y, " 1", row_colour, GLYPH_PLAIN);
      const test_support::InkMatch piece_row = test_support::match_ink(shown, screen.frame(), {row_colour}, 390, y - 3, 640, y + 27);
      EXPECT_GT(piece_row.written, 0);
      EXPECT_EQ(piece_row.differ, 0);
    }
  }
  EXPECT_GT(equip_page.top_row, 0) << "the list scrolled";
  const std::vector<std::uint16_t> shown = settled_frame(backdrop);
  EXPECT_EQ(pictures.find(equip_panel_act, scroll_bar_qq), test_support::drawn_at(380 + 210, 38));
  // Over the list, the piece the slot holds ("無" here), written twice from 29 and 30 right and 28 below.
  screen.clear(backdrop);
  for (int x : {380 + 30, 380 + 29}) draw_text_at(font_16, x, 38 + 28, "\xB5\x4C", row_colour, GLYPH_PLAIN);
  const test_support::InkMatch held = test_support::match_ink(shown, screen.frame(), {row_colour}, 390, 63, 640, 88);
  EXPECT_GT(held.written, 0);
  EXPECT_EQ(held.differ, 0);
  fake_font::release_game_fonts();
  text_colours[20] = kept[0], text_colours[26] = kept[1];
}

// The slot panel at (380, 38) writes on each slot's row, from 32 right and 60 below its top, 40
// pixels a slot, in colour 20: the slot's name, then the name of the piece it holds, or "無" for
// an empty slot.
TEST_F(EquipPageInput, EachSlotWritesThePieceItHoldsOrNone) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234, name_colour = 0x7C00;
  const std::uint16_t kept = text_colours[20];
  text_colours[20] = name_colour;
  const std::uint16_t worn[6] = {sword, robe, 0, charm, mirror, 0};
  std::copy(std::begin(worn), std::end(worn), gmRoleData[0].equip);
  fake_font::install_game_fonts();
  open_page();
  const std::vector<std::uint16_t> shown = settled_frame(backdrop);
  // 武器, 護具, 飾品, 飾品, 法寶, 法寶; 無
  const char* const slots[6] = {"\xAA\x5A\xBE\xB9", "\xC5\x40\xA8\xE3", "\xB9\xA2\xAB\x7E",
                                "\xB9\xA2\xAB\x7E", "\xAA\x6B\xC4\x5F", "\xAA\x6B\xC4\x5F"};
  const char* const held[6] = {"sword", "robe", "\xB5\x4C", "charm", "mirror", "\xB5\x4C"};
  constexpr int x = 380, y = 38;
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    screen.clear(backdrop);
    char line[32];
    std::snprintf(line, sizeof line, "%s:%-10s", slots[f], held[f]);  // the name padded to 10
    draw_text_at(font_20, x + 32, y + 60 + 40 * f, line, name_colour, GLYPH_PLAIN);
    const test_support::InkMatch text =
        test_support::match_ink(shown, screen.frame(), {name_colour}, x + 30, y + 55 + 40 * f, 640, y + 90 + 40 * f);
    EXPECT_GT(text.written, 0);
    EXPECT_EQ(text.differ, 0);
  }
  fake_font::release_game_fonts();
  text_colours[20] = kept;
}

}  // namespace

namespace {

// Every slot row, and in the piece choice every piece row, answers the pointer across the same
// width, x 380 up to 579, the lower rows as the first: its left and right columns choose it, the
// columns just outside do not.
TEST_F(EquipPageInput, EverySlotAndPieceRowAnswersThePointerAcrossTheSameWidth) {
  add_item(&party_bag, dagger, 1, 2);
  add_item(&party_bag, sword, 1, 2);
  sort_item_list(&party_bag);
  open_page();
  step();
  for (const int slot : {1, 5, 0}) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    for (const auto& [x, inside] : {std::pair{379, false}, std::pair{380, true}, std::pair{579, true}, std::pair{580, false}}) {
      SCOPED_TRACE(x);
      hover(600, 460);
      equip_page.slot = slot == 0 ? 3 : 0;  // away from the row
      const int before = equip_page.slot;
      hover(x, 100 + 40 * slot);
      EXPECT_EQ(equip_page.slot, inside ? slot : before);
    }
  }
  ASSERT_NO_FATAL_FAILURE(choose_weapon_pieces());
  for (const int row : {1, 2, 0}) {
    const int y = 135 + 30 * (row - 1);  // inside the row's band
    SCOPED_TRACE(row);
    for (const auto& [x, inside] : {std::pair{379, false}, std::pair{380, true}, std::pair{579, true}, std::pair{580, false}}) {
      SCOPED_TRACE(x);
      equip_page.cursor_row = row == 0 ? 2 : 0;  // away from the row
      const int before = equip_page.cursor_row;
      key_nav_mode = 0;
      mouse_x = x, mouse_y = row == 0 ? 100 : y;
      step();
      EXPECT_EQ(equip_page.cursor_row, inside ? row : before);
    }
  }
}

}  // namespace

namespace {

// Every text of the slot panel and of the piece choice, each in its place, font and colour, the
// panels at (380, 38). The slot panel: its caption "角色所有裝備" from (440, 48), written twice a
// pixel apart, in colour 15; each slot's name and the piece it holds ("%s:%-10s", "無" for none)
// from (412, 98), 40 a slot, in colour 20. The piece choice: its caption "目前裝備" with the slot's
// name from (440, 48); the piece held from (410, 66), written twice a pixel apart; each
// candidate's name from (395, 98) and its count, old and new pieces ("%2d"), from (550, 98), 30 a
// row, then "無"; all in colour 20.
TEST_F(EquipPageInput, EveryTextOfTheSlotPanelAndThePieceChoiceStandsInItsPlaceAndColour) {
  constexpr std::uint16_t caption = 0xF81F, row = 0x07E0;
  const test_support::TextScreen screen({{15, caption}, {20, row}});
  ASSERT_TRUE(screen.ok());
  gmRoleData[0].equip[0] = sword;
  gmRoleData[0].equip[2] = charm;
  add_item(&party_bag, dagger, 2, 2);
  add_item(&party_bag, dagger, 1, 1);  // a new piece counts too
  const char* slots[6] = {"\xAA\x5A\xBE\xB9", "\xC5\x40\xA8\xE3", "\xB9\xA2\xAB\x7E", "\xB9\xA2\xAB\x7E", "\xAA\x6B\xC4\x5F", "\xAA\x6B\xC4\x5F"};
  const char* none = "\xB5\x4C";  // 無
  const char* worn[6] = {"sword", none, "charm", none, none, none};
  std::vector<test_support::WrittenText> slot_panel;
  for (int x : {440, 439}) slot_panel.push_back({&font_12, x, 48, "\xA8\xA4\xA6\xE2\xA9\xD2\xA6\xB3\xB8\xCB\xB3\xC6", caption});
  for (int f = 0; f < 6; ++f) {
    char text[32];
    std::snprintf(text, sizeof text, "%s:%-10s", slots[f], worn[f]);
    slot_panel.push_back({&font_20, 412, 98 + 40 * f, text, row});
  }
  const std::vector<test_support::WrittenText> piece_choice{
      {&font_12, 440, 48, std::string("\xA5\xD8\xAB\x65\xB8\xCB\xB3\xC6") + slots[0], row},
      {&font_16, 410, 66, "sword", row},
      {&font_16, 409, 66, "sword", row},
      {&font_20, 395, 98, "dagger", row},
      {&font_20, 550, 98, " 3", row},
      {&font_20, 395, 128, none, row}};
  open_page();
  step();
  for (const bool choosing_piece : {false, true}) {
    SCOPED_TRACE(choosing_piece ? "the piece choice" : "the slot panel");
    if (choosing_piece) press(key_enter);  // the weapon slot
    ASSERT_EQ(equip_page.state, choosing_piece ? equip_choosing_piece : equip_choosing_slot);
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();  // the panels slide in
    screen.clear(0);
    draw_menu_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    const std::vector<std::uint16_t> expected = test_support::hand_written(choosing_piece ? piece_choice : slot_panel);
    for (const std::uint16_t colour : {caption, row}) {
      SCOPED_TRACE(colour);
      // The texts' own pixels of the colour: the expected frame against an empty one.
      const std::vector<std::uint16_t> empty(expected.size(), 0);
      EXPECT_EQ(test_support::match_ink(expected, empty, colour, 380, 40, 640, 340).differ > 0,
                colour == row || !choosing_piece);
      EXPECT_EQ(test_support::match_ink(shown, expected, colour, 380, 40, 640, 340).differ, 0);
    }
  }
}

}  // namespace

namespace {

// Each step of the page sounds once as it changes something: another member (by key or by a
// click on a tab) 305; another slot or piece row (by key or pointer) 302, the pointer staying on
// its row nothing; a slot opened or a piece chosen 303; going back, or out of the page, 304; and
// "none" chosen for the weapon, which stays, 309 after the 303.
TEST_F(EquipPageInput, EachStepOfThePageSoundsOnce) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_cursor, sfx_select, sfx_back, sfx_tab, sfx_refuse});
  ASSERT_TRUE(sounds.open());
  frames_.count_sounds(&sounds);
  gmRoleData[0].equip[0] = sword;
  add_item(&party_bag, dagger, 1, 2);
  open_page();
  step();
  const auto click = [&](int x, int y) {
    key_nav_mode = 0;
    mouse_x = x, mouse_y = y;
    press(key_mouse1);
    mouse_x = 600, mouse_y = 460;
  };
  menu_driver::expect_step_sounds(sounds, {sfx_cursor, sfx_select, sfx_back, sfx_tab, sfx_refuse}, {
      {"Right: the next member", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: back to the first", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"Down: the next slot", [&] { press(key_down); }, {{sfx_cursor, 1}}},
      {"Up: back to the weapon", [&] { press(key_up); }, {{sfx_cursor, 1}}},
      {"the pointer onto the armour's row", [&] { hover(400, 135); }, {{sfx_cursor, 1}}},
      {"the pointer along that row", [&] { hover(420, 140); }, {}},
      {"the pointer back onto the weapon's row", [&] { hover(400, 95); }, {{sfx_cursor, 1}}},
      {"a click on the second member's tab", [&] { click(330, 20); }, {{sfx_tab, 1}}},
      {"a click on the first member's tab", [&] { click(130, 20); }, {{sfx_tab, 1}}},
      {"Enter: the weapon's pieces", [&] { press(key_enter); }, {{sfx_select, 1}}},
      {"Down: the next piece", [&] { press(key_down); }, {{sfx_cursor, 1}}},
      {"Escape: back to the slots", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Enter: the weapon's pieces again", [&] { press(key_enter); }, {{sfx_select, 1}}},
      {"Down: to none", [&] { press(key_down); }, {{sfx_cursor, 1}}},
      {"Enter on none: the weapon stays", [&] { press(key_enter); }, {{sfx_select, 1}, {sfx_refuse, 1}}},
      {"Escape: the page closes",
       [&] {
         del_all_talkmsg();
         press(key_escape);
       },
       {{sfx_back, 1}}},
  });
  EXPECT_EQ(gmRoleData[0].equip[0], sword);
  EXPECT_EQ(menu_page, menu_page_bar);
  frames_.count_sounds(nullptr);
}

}  // namespace

namespace {

// The member's panel at (96, 38) writes its five values' labels in colour 26 and the values
// ("       %4d", standing right of the labels) in colour 20, from 140 right of it and 20 below,
// one every 20 pixels.
TEST_F(EquipPageInput, TheMembersValuesAndTheirLabelsStandInTheirColours) {
  constexpr std::uint16_t value = 0x07E0, label = 0xF81F;
  const test_support::TextScreen screen({{20, value}, {26, label}});
  ASSERT_TRUE(screen.ok());
  gmRoleData[0].equip[0] = sword;
  gmRoleData[0].equip[2] = charm;
  const char* labels[5] = {"\xA7\xF0\xC0\xBB\xA4\x4F:", "\xA8\xBE\xBF\x6D\xA4\x4F:", "\xB3\x74\xAB\xD7:",
                           "\xA5\x50\xA7\xF0:", "\xA5\x50\xA8\xBE:"};  // attack, defence, speed, magic attack and defence
  const EquipValues v = equip_values(gmRoleData[0]);
  std::vector<test_support::WrittenText> texts;
  for (int i = 0; i < 5; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "       %4d", v.v[i]);
    texts.push_back({&font_12, 96 + 140, 38 + 20 + 20 * i, labels[i], label});
    texts.push_back({&font_12, 96 + 140, 38 + 20 + 20 * i, number, value});
  }
  open_page();
  const std::vector<std::uint16_t> shown = settled_frame(0);
  const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
  for (const std::uint16_t colour : {label, value}) {
    SCOPED_TRACE(colour);
    const test_support::InkMatch ink = test_support::match_ink(shown, expected, colour, 96 + 130, 40, 380, 160);
    EXPECT_GT(ink.written, 0);
    EXPECT_EQ(ink.differ, 0);
  }
}

// A treasure that has never been worn has no growth record yet: chosen for a treasure slot, it
// shows level 1 of 10 and no experience of the tenth of its ATB delay a level, at (120, 280) and
// (120, 305) in the preview's colour.
TEST_F(EquipPreview, ATreasureNeverWornShowsTheFirstLevelAndNoExperience) {
  ASSERT_TRUE(screen_.ok());
  ASSERT_EQ(fame_find(mirror, fame_type_treasure), nullptr);
  add_item(&party_bag, mirror, 1, 2);
  open_page();
  step();
  for (int i = 0; i < 5; ++i) press(key_down);
  ASSERT_EQ(equip_page.slot, 5);
  press(key_enter);
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  ASSERT_EQ(equip_page.shown_object, mirror);
  draw();
  const std::vector<std::uint16_t> expected = test_support::hand_written(
      {{&font_16, 120, 280, "\xB5\xA5\xAF\xC5:      1/10", preview},            // 等級:
       {&font_16, 120, 305, "\xB8\x67\xC5\xE7\xAD\xC8:    0/30", preview}},   // 經驗值:
      backdrop);
  const test_support::InkMatch ink = test_support::match_ink(shot_, expected, preview, 100, 270, 380, 330);
  EXPECT_GT(ink.written, 0);
  EXPECT_EQ(ink.differ, 0);
}

}  // namespace

namespace {

// Over the pages the chosen member's tab is lit by a 90 x 30 bar from (118, 4), 100 pixels a
// member (a stretched picture reaches two pixels further).
TEST_F(EquipPageInput, TheChosenMembersTabIsLitByItsBar) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  open_page();
  step();
  ASSERT_GE(menu_party_count, 2);
  for (int member : {0, 1}) {
    SCOPED_TRACE(member);
    if (member) press(key_right);
    ASSERT_EQ(equip_page.member, member);
    settled_frame(0);
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 100, 0, 640, 37), test_support::drawn_at(118 + 100 * member, 4));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq, 100, 0, 640, 37),
              test_support::drawn_at(118 + 100 * member + 90 + 1, 4 + 30 + 1));
  }
}

}  // namespace

namespace {

// Each maximum a treasure raises shows its new value on its own line, 20 apart from 154 below
// the values' top and 70 left of their column, its rising arrow 10 further left and 10 higher on
// the same line.
TEST_F(EquipPreview, EachRaisedMaximumShowsItsValueAndArrowOnItsOwnLine) {
  ASSERT_TRUE(screen_.ok());
  ASSERT_TRUE(pictures_.ok());
  ASSERT_EQ(fame_add(mirror, 0, 0, fame_type_treasure), 1);
  fame_find(mirror, fame_type_treasure)->bonus[0] = 15;  // max HP
  fame_find(mirror, fame_type_treasure)->bonus[2] = 4;   // max SP
  add_item(&party_bag, mirror, 1, 2);
  open_page();
  step();
  for (int i = 0; i < 5; ++i) press(key_down);
  press(key_enter);
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  ASSERT_EQ(equip_page.shown_object, mirror);
  draw();
  const EquipValues then = equip_preview(gmRoleData[0], 5, mirror);
  constexpr int px = 96 + 220 - 70, py = 38 + 20 + 154;
  for (const int line : {0, 2}) {
    SCOPED_TRACE(line);
    const int y = py + 20 * line;
    EXPECT_EQ(pictures_.corner(9068, 0, px - 40, y - 10, px + 20, y + 10), test_support::drawn_at(px - 10, y - 10));
  }
  // Compared right of the arrows, which the values' first spaces lie under.
  for (const int line : {0, 2}) {
    SCOPED_TRACE(line);
    const int y = py + 20 * line;
    char value[16];
    std::snprintf(value, sizeof value, "  %4d", then.v[5 + line]);
    const std::vector<std::uint16_t> expected = test_support::hand_written({{&font_12, px, y, value, preview}}, backdrop);
    const test_support::InkMatch ink = test_support::match_ink(shot_, expected, preview, px + 15, y - 2, px + 80, y + 16);
    EXPECT_GT(ink.written, 0);
    EXPECT_EQ(ink.differ, 0);
  }
}

}  // namespace

namespace {

// Opening the page, its panels slide in along straight lines to their places: the member panel
// from the left at y 38 to (96, 38), the slot panel from the right at y 38 to (380, 38), the
// information panel up from below at x 90 to (90, 345).
TEST_F(EquipPageInput, ThePanelsSlideInStraightToTheirPlaces) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int equip_panel_act = 9024;
  const test_support::PlacedPictures pictures(dir.path() / "panels", {{equip_panel_act, 2}, {info_panel_act, 1}});
  ASSERT_TRUE(pictures.ok());
  open_page();
  const struct {
    int act, qq;
    bool along_x;  // a slide left or right: y stays; else x stays
    int stays;
    test_support::PicturePlace rest;
  } panels[] = {{equip_panel_act, 0, true, 38, test_support::drawn_at(96, 38)},
                {equip_panel_act, 1, true, 38, test_support::drawn_at(380, 38)},
                {info_panel_act, 0, false, 90, test_support::drawn_at(90, 345)}};
  int seen[3] = {};
  test_support::PicturePlace last[3];
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    screen.clear(0);
    draw_menu_system();
    for (int p = 0; p < 3; ++p) {
      last[p] = pictures.find(panels[p].act, panels[p].qq);
      if (!last[p].found) continue;
      ++seen[p];
      EXPECT_EQ(panels[p].along_x ? last[p].y : last[p].x, panels[p].stays) << "panel " << p;
    }
  }
  for (int p = 0; p < 3; ++p) {
    EXPECT_GT(seen[p], 1) << "panel " << p;
    EXPECT_EQ(last[p], panels[p].rest) << "panel " << p;
  }
}

}  // namespace

namespace {

// Putting a treasure on gives it neither experience nor growth points: a piece never worn starts
// its record with none of either at the first level, and one worn before keeps what it gathered.
TEST_F(Equip, WearingATreasureAddsNeitherExperienceNorGrowthToItsRecord) {
  const struct {
    const char* name;
    bool recorded;
    std::uint16_t exp;
  } cases[] = {{"never worn", false, 0}, {"worn before", true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    free_fame();
    free_item_list(&party_bag);
    gmRoleData[2] = RoleData{};
    if (c.recorded) {
      ASSERT_EQ(fame_add(mirror, 0, 0, fame_type_treasure), 1);
      fame_find(mirror, fame_type_treasure)->exp = c.exp;
    }
    add_item(&party_bag, mirror, 1, 2);
    choose_slot(2, 5);
    ASSERT_EQ(equip_piece(2, 5, equip_candidate_at(0)), 1);
    const FameNode* rec = fame_find(mirror, fame_type_treasure);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->exp, c.exp);
    EXPECT_EQ(rec->points, 0);
    EXPECT_EQ(rec->level, 1);
    EXPECT_EQ(fame_find_nth(fame_type_treasure, 1), nullptr) << "one record";
    leave_equip_page();
  }
}

}  // namespace

namespace {

// The highlight bar is 200 x 32 wherever it lies: on the chosen slot (40 pixels a slot) and on
// the piece list's cursor row (30 pixels a row), 50 below the panel's top and 2 in from its left
// (a stretched picture reaches two pixels further).
TEST_F(EquipPageInput, TheHighlightBarIsTwoHundredByThirtyTwoOnSlotAndPieceRows) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  add_item(&party_bag, dagger, 2, 2);
  open_page();
  step();
  constexpr int x = 380 + 2, y = 38 + 50;
  const auto expect_bar = [&](int top) {
    for (int frame = 0; frame < 60; ++frame) draw_menu_system();
    screen.clear(0);
    draw_menu_system();
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq, 370, 38, 640, 340), test_support::drawn_at(x, top));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq, 370, 38, 640, 340),
              test_support::drawn_at(x + 200 + 1, top + 32 + 1));
  };
  {
    SCOPED_TRACE("the weapon slot");
    expect_bar(y);
  }
  press(key_enter);  // the weapon slot of member 0: the dagger and "none"
  ASSERT_EQ(equip_page.state, equip_choosing_piece);
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    if (row) press(key_down);
    ASSERT_EQ(equip_page.cursor_row, row);
    expect_bar(y + 30 * row);
  }
}

}  // namespace

namespace {

// With one member in the party, Left and Right stay on that member and still sound the tab.
TEST_F(EquipPageInput, ALoneMemberStaysOnEachStepAndItSounds) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_tab});
  ASSERT_TRUE(sounds.open());
  frames_.count_sounds(&sounds);
  open_page();
  step();
  menu_party_count = 1;
  for (KeyCode key : {key_right, key_left}) {
    SCOPED_TRACE(key);
    sounds.reset();
    press(key);
    EXPECT_EQ(equip_page.member, 0);
    EXPECT_EQ(sounds.played(sfx_tab), 1);
  }
  frames_.count_sounds(nullptr);
}

}  // namespace
