// The battle's command menu and target selection: the menu's states reached by confirm and
// cancel, directions by state, treasure commands (option rows by level, 遁逃's money, the
// double command), refusals, the cursor on both sides, picking, the rage strike and the keys.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/rules/escort.h"
#include "base/rules/houses.h"
#include "battle/atk/atk_script.h"
#include "battle/fight_action.h"
#include "battle/menu/fight_cmd_table.h"
#include "ui/menu/menu_system.h"
#include "battle/hud/fight_hud.h"
#include "battle/menu/fight_menu.h"
#include "battle/menu/fight_target.h"
#include "battle/hud/monster_panel.h"
#include "core/grp_input.h"
#include "core/paths.h"
#include "core/key_mapping.h"
#include "data/battle_fields.h"
#include "data/item_list.h"
#include "data/maps_db.h"
#include "data/object_db.h"
#include "data/party.h"
#include "platform/input.h"
#include "platform/input_seams.h"

#include "battle/fight.h"
#include "battle/fight_choice.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "tests/battle/battle_sound.h"
#include "tests/battle/battle_test.h"
#include "tests/battle/camera_probe.h"
#include "tests/battle/key_driver.h"
#include "g3d/act_draw.h"
#include "g3d/g3d_view.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/ui/open_archives.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fight_menu_test {
namespace {
using namespace battle_test;
using namespace fixtures;

// Object 1 is the hero.
constexpr std::uint16_t slime = 2, sword = 3, herb = 4, flee_charm = 5, double_charm = 6,
                        liuhe_charm = 7, martial_art = 8, gather_charm = 9, wide_sword = 10, ally_art = 11,
                        group_charm = 12, tonic = 13;

constexpr char not_now[] = "\xB2{\xA6""b\xB5L\xAAk\xA8\xCF\xA5\xCE!!%Q";
constexpr char cannot_escape[] = "\xB5L\xAAk\xB2\xE6\xC2\xF7\xBE\xD4\xB0\xAB!!%Q";
constexpr char cost_short[] =
    "\xAE\xF8\xAF\xD3\xC2I\xBC\xC6\xA4\xA3\xA8\xAC\xA1""A\xB5L\xAAk\xA8\xCF\xA5\xCE!!%Q";
constexpr char machine_cost_short[] =
    "\xC5\xE9\xA4O\xAD\xC8\xA4\xA3\xA8\xAC\xA1""A\xB5L\xAAk\xA8\xCF\xA5\xCE!!%Q";  // 體力值不足，無法使用!!
constexpr char no_room[] =
    "\xA9\xC7\xAA\xAB\xA9~\xA6\xED\xAA\xC5\xB6\xA1\xA4\xA3\xB0\xF7\xA1""A\xB5L\xAAk\xA6\xAC\xA4\xC6!!%Q";

ObjectRecord charm(std::uint16_t command) {
  return ObjectRecord().name("charm").kind(420).tag(tag_treasure_code, {op16(command)});
}

class Menu : public BattleTest {
 protected:
  Menu() {
    install_item_data(objdata_gll({
        ObjectRecord().name("hero"),
        ObjectRecord().name("slime").kind(110).level(3),
        ObjectRecord().name("sword"),
        ObjectRecord().name("herb").kind(201).list_flags(0x40).tag(tag_target_mode, {op8(0), op8(0), op8(1), op8(0)}),
        charm(24),
        charm(23),
        charm(19),
        ObjectRecord().name("palm").kind(300).list_flags(0x80),
        charm(16),
        ObjectRecord().name("wide").tag(tag_target_mode, {op8(1), op8(0), op8(0), op8(0)}),
        ObjectRecord()
            .name("mend")
            .kind(300)
            .list_flags(0x80)
            .tag(tag_action_flags, {op8(0x80), op8(1), op8(0)})
            .tag(tag_target_mode, {op8(0), op8(0), op8(1), op8(0)}),
        charm(cmd_group_attack),
        ObjectRecord().name("tonic").kind(201).list_flags(0x40).tag(tag_target_mode, {op8(0), op8(0), op8(1), op8(0)}),
    }));
    clean();
  }
  ~Menu() override {
    clean();
    install_item_data({});
  }
  void clean() {
    reset();
    free_item_list(&party_bag);
    for (RoleData& r : roles_) free_item_list(&r.arts);
    del_all_talkmsg();
    fight_menu_reset();
    fight_auto = 0;
    last_mechanism_tab = 0;
    monster_info_shown = see_through_result = 0;
    for (ItemData& e : escort_data) e = ItemData{};
    guardians_called[0] = guardians_called[1] = 0;
    fight_action = FightAction{};
    for (int i = 0; i < 4; ++i) fight_party_slot[i] = i;
    mouse_x = mouse_y = 0;
    pointer_keyboard_mode = 0;
    input_snapshot = PointerSnapshot{};
    release_keys();
  }

  // A party of members (each with the sword) against enemies of level 3; member 0's menu open.
  void battle(int members, int enemies) {
    for (int i = 0; i < members; ++i) member(i, 1).role->equip[0] = sword;
    for (int k = 0; k < enemies; ++k) enemy(k, 3);
    fight_ally_count = std::int16_t(members);
    fight_enemy_count = std::int16_t(enemies);
    fight_open_menu(0);
  }
  // Menu steps: c confirm, x cancel, u d l r the directions.
  static void run(const std::string& steps) {
    for (char s : steps) {
      switch (s) {
        case 'c': fight_cmd_confirm(); break;
        case 'x': fight_cmd_cancel(); break;
        case 'u': fight_cmd_up(); break;
        case 'd': fight_cmd_down(); break;
        case 'l': fight_cmd_left(); break;
        case 'r': fight_cmd_right(); break;
        default: break;
      }
    }
  }
  void equip(int slot, std::uint16_t treasure, std::uint16_t command, int level) {
    RoleData& r = *gmFightMan[0].role;
    r.equip[slot] = treasure;
    gmFightMan[0].treasure[slot - 4] = treasure;
    gmFightMan[0].treasure_command[slot - 4] = command;
    if (level > 0) {
      fame_add(treasure, 0, 0, fame_type_treasure);
      fame_find(treasure, fame_type_treasure)->level = std::uint16_t(level);
    }
  }
  static void give_status(FightMan& u, std::uint8_t low) {
    StatusEntry e;
    e.status_low = low;
    u.statuses.push_back(e);
  }
  static std::string last_message() {
    const TalkMsg* last = nullptr;
    for (const TalkMsg* b = talkmsg_head(); b; b = b->next) last = b;
    return last && last->text ? std::string(last->text) : std::string();
  }
  // One frame of the menu's input with these keys down (every other one up).
  void frame(std::initializer_list<KeyCode> down) { keys.frame(down, fight_cmd_input); }
  void release_keys() { keys.release(); }
  KeyDriver keys;
};

TEST_F(Menu, ConfirmAndCancelMoveBetweenTheMenusStates) {
  struct Case {
    const char* steps;
    int state;
    int open;
  } cases[] = {
      {"", menu_wheel, 1},      {"c", menu_target, 1},      {"cx", menu_wheel, 1},   {"x", menu_wheel, 1},
      {"lc", menu_subwheel, 1}, {"lcx", menu_wheel, 1},     {"lcc", menu_martial, 1}, {"lccx", menu_subwheel, 1},
      {"lcdc", menu_special, 1}, {"lcdcx", menu_subwheel, 1}, {"rc", menu_subwheel, 1}, {"rcc", menu_items, 1},
      {"rccx", menu_subwheel, 1}, {"rccc", menu_target, 1},  {"rcccx", menu_items, 1}, {"dc", menu_closed, 0},
      {"ccc", menu_closed, 0},
  };
  for (const Case& c : cases) {
    clean();
    battle(1, 2);
    add_item(&party_bag, herb, 2, 2);
    run(c.steps);
    EXPECT_EQ(fight_menu_state, c.state) << c.steps;
    EXPECT_EQ(fight_menu_open, c.open) << c.steps;
    const bool list = c.state == menu_items || c.state == menu_martial || c.state == menu_special;
    EXPECT_EQ((fight_flags & fight_list_keys) != 0, list) << c.steps;
  }
}

TEST_F(Menu, EachCharactersSecondWheelOpensItsOwnLists) {
  const struct { int character; const char* steps; int state; } cases[] = {
      {0, "lcc", menu_martial},    // 武術
      {1, "lcc", menu_magic},      // 奇術
      {1, "lclc", menu_target},    // 收伏 takes a target
      {1, "lcrc", menu_guardians}, // 護駕
      {2, "lcc", menu_mechanisms}, // 機關
      {2, "lcdc", menu_special},   // 絕技
  };
  for (const auto& c : cases) {
    clean();
    battle(3, 1);
    fight_open_menu(c.character);
    run(c.steps);
    EXPECT_EQ(fight_menu_state, c.state) << c.character << " " << c.steps;
  }
}

// With the hero away, the party's first fighter is another character: its wheel is that
// character's own, not the hero's.
TEST_F(Menu, AFirstFighterWhoIsNotTheHeroGetsItsOwnCharactersWheel) {
  const struct { int character; int state; } cases[] = {{1, menu_magic}, {2, menu_mechanisms}};
  for (const auto& c : cases) {
    clean();
    fight_party_slot[0] = c.character;
    fight_party_slot[1] = 3 - c.character;
    battle(2, 1);
    run("lcc");
    EXPECT_EQ(fight_menu_state, c.state) << c.character;
  }
}

TEST_F(Menu, AnEmptyListAndAnEmptySlotTakeNoConfirm) {
  battle(1, 1);
  run("lcc");  // 武術 with no arts
  ASSERT_EQ(fight_menu_state, menu_martial);
  EXPECT_EQ(menu_list.item_count, 0);
  run("c");
  EXPECT_EQ(fight_menu_state, menu_martial);
  run("xxrcr");  // the right second wheel: slot 3 is empty without a treasure
  EXPECT_EQ(fight_menu_state, menu_subwheel);
  EXPECT_EQ(subwheel_slot, 0);
  EXPECT_EQ(menu_command, cmd_items);
}

TEST_F(Menu, DirectionsActByState) {
  battle(1, 3);
  struct Case {
    int state;
    void (*op)();
    int* value;
    int before, after;
  } cases[] = {
      {menu_defence, fight_cmd_up, &option_cursor, 0, 2},  {menu_defence, fight_cmd_down, &option_cursor, 2, 0},
      {menu_defence, fight_cmd_left, &option_cursor, 1, 1}, {menu_resist, fight_cmd_left, &resist_column, 0, 1},
      {menu_resist, fight_cmd_right, &resist_column, 1, 0}, {menu_resist, fight_cmd_down, &option_cursor, 0, 1},
      {menu_guardians, fight_cmd_up, &guardian_cursor, 0, 1}, {menu_guardians, fight_cmd_right, &guardian_cursor, 1, 1},
      {menu_items, fight_cmd_right, &list_tab, 2, 0},       {menu_items, fight_cmd_left, &list_tab, 0, 2},
      {menu_special, fight_cmd_right, &list_tab, 1, 1},     {menu_target, fight_cmd_right, &SelMan, 2, 0},
      {menu_target, fight_cmd_left, &SelMan, 0, 2},         {menu_target, fight_cmd_up, &target_on_allies, 0, 0},
  };
  for (const Case& c : cases) {
    fight_menu_state = c.state;
    option_rows = 3;
    guardian_count = 2;
    *c.value = c.before;
    c.op();
    EXPECT_EQ(*c.value, c.after) << "state " << c.state << " from " << c.before;
  }
  EXPECT_EQ(last_item_tab, 2) << "a tab change is remembered for the next list";
}

// A wheel turn steps the highlighted slot (a turn towards the user +1, away -1, wrapping) and
// puts the pointer 50 px right of the slot, where the hover takes the slot's command in the
// same frame; a second wheel passes over its empty slots.
TEST_F(Menu, TheMouseWheelTurnsTheCommandWheel) {
  platform::headless_input_reset();
  ASSERT_EQ(grp_input.create(nullptr, nullptr, 0), 1);
  grp_input.set_mouse_rect(0, 0, 640, 480);
  battle(1, 1);
  // The frame tick's order: the keys and the pointer are mapped, then the menu reads them.
  const auto real_frame = [] {
    map_keys();
    fight_cmd_input();
  };
  // A turn, then a frame with the wheel at rest: the pointer stays where the turn put it, so
  // its hover keeps the slot the turn chose.
  const auto turn = [&](int notches) {
    platform::headless_move_mouse(0, 0, 120 * notches);
    real_frame();
    real_frame();
  };
  grp_input.set_mouse_pos(200, 90);  // on slot 0's box
  const auto slots_at_rest = [] {
    for (Tween& t : wheel_tweens)
      for (int f = 0; f < 300 && !t.is_done(); ++f) t.update();
  };
  slots_at_rest();
  struct Case {
    int notches, slot;
  };
  const Case main_turns[] = {{-1, 1}, {-1, 2}, {1, 1}, {1, 0}, {1, 3}, {-1, 0}};
  for (const Case& c : main_turns) {
    SCOPED_TRACE(testing::Message() << c.notches << " to " << c.slot);
    turn(c.notches);
    EXPECT_EQ(fight_menu_state, menu_wheel);
    EXPECT_EQ(wheel_slot, c.slot);
    EXPECT_EQ(menu_command, fight_cmd_wheel[0][c.slot]) << "the hover took the slot";
    EXPECT_EQ(mouse_x, int(wheel_tweens[c.slot].get_x()) + 50);
    EXPECT_EQ(mouse_y, int(wheel_tweens[c.slot].get_y()));
  }
  real_frame();
  EXPECT_EQ(wheel_slot, 0) << "no step without a turn";
  run("lc");  // the hero's left second wheel: slots 2 and 3 are empty
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  ASSERT_EQ(subwheel_slot, 0);
  slots_at_rest();
  const Case second_turns[] = {{1, 1}, {-1, 0}};
  for (const Case& c : second_turns) {
    SCOPED_TRACE(testing::Message() << c.notches << " to " << c.slot);
    turn(c.notches);
    EXPECT_EQ(subwheel_slot, c.slot);
    EXPECT_EQ(menu_command, subwheel_cmds[c.slot]);
  }
  // Just opened, the slots still stand at the centre and the pointer beside them rests on no
  // slot's box: the turn itself selects the second wheel's slot.
  run("xlc");
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  ASSERT_EQ(subwheel_slot, 0);
  turn(1);
  EXPECT_EQ(subwheel_slot, 1);
  EXPECT_EQ(menu_command, subwheel_cmds[1]);
  platform::headless_input_reset();
}

// Inputs met in one frame act in the menu's own order, each on the state the one before left:
// the wheel turn, then the lit slot's direction key (it confirms and ends the frame's input), the
// four directions in turn, the mouse, confirm, then cancel. Played through the frame tick's
// order: the devices are mapped to keys, then the menu reads them.
TEST_F(Menu, InputsMetInOneFrameActInTheMenusOrder) {
  platform::headless_input_reset();
  ASSERT_EQ(grp_input.create(nullptr, nullptr, 0), 1);
  grp_input.set_mouse_rect(0, 0, 640, 480);
  int bindings_before[binding_slot_count];
  std::copy(std::begin(key_bindings), std::end(key_bindings), std::begin(bindings_before));
  set_default_key_bindings();
  const KeyCode driven[] = {key_up, key_down, key_left, key_right, key_enter, key_escape};
  const auto press = [](KeyCode k, bool down) {
    platform::headless_set_key(std::uint8_t(grp_input.reverse_entry(k)), down);
  };
  const auto real_frame = [] {
    game_clock += 29;
    map_keys();
    fight_cmd_input();
  };
  const struct {
    const char* what;
    const char* before;  // menu steps before the frame
    std::vector<KeyCode> keys;
    int notches;
    bool click_on_slot_0;
    int state, slot, command;
  } cases[] = {
      {"up with down, up lit: up confirms", "", {key_up, key_down}, 0, false, menu_target, 0, cmd_attack},
      {"up with down, down lit: down confirms", "d", {key_up, key_down}, 0, false, menu_closed, 1, cmd_defend},
      {"left with right: each moves, right last", "", {key_left, key_right}, 0, false, menu_wheel, 3, 10},
      {"confirm with cancel on the wheel", "", {key_enter, key_escape}, 0, false, menu_wheel, 0, cmd_attack},
      {"confirm with cancel on a target", "c", {key_enter, key_escape}, 0, false, menu_closed, 0, cmd_attack},
      {"confirm with cancel in a list", "rcc", {key_enter, key_escape}, 0, false, menu_items, 3, cmd_items},
      {"a key with a click: the click's slot", "", {key_down}, 0, true, menu_target, 0, cmd_attack},
      {"the wheel with the key of the slot it turns to", "", {key_down}, -1, false, menu_closed, 1, cmd_defend},
      {"the wheel with another key: the pointer's slot", "", {key_up}, -1, false, menu_wheel, 1, cmd_defend},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    battle(1, 1);
    add_item(&party_bag, herb, 2, 2);
    for (Tween& t : wheel_tweens)
      for (int f = 0; f < 300 && !t.is_done(); ++f) t.update();
    grp_input.set_mouse_pos(c.click_on_slot_0 ? 200 : 600, c.click_on_slot_0 ? 90 : 400);
    real_frame();  // the pointer rests: nothing held
    run(c.before);
    for (KeyCode k : c.keys) press(k, true);
    if (c.click_on_slot_0) platform::headless_set_mouse_button(0, true);
    if (c.notches) platform::headless_move_mouse(0, 0, 120 * c.notches);
    real_frame();
    EXPECT_EQ(fight_menu_state, c.state);
    EXPECT_EQ(fight_menu_open, c.state == menu_closed ? 0 : 1);
    EXPECT_EQ(wheel_slot, c.slot);
    EXPECT_EQ(menu_command, c.command);
    for (KeyCode k : driven) press(k, false);
    platform::headless_set_mouse_button(0, false);
    game_clock += 200;
    map_keys();  // every key seen up
    free_fight_atk_slots();
  }
  std::copy(std::begin(bindings_before), std::end(bindings_before), std::begin(key_bindings));
  platform::headless_input_reset();
}

// The right second wheel offers a worn treasure's command in the treasure's slot when the code
// is a treasure command, 15 to 49; a treasure with another code leaves the wheel's own command.
TEST_F(Menu, TheRightSecondWheelOffersTheTreasureCommandsFrom15To49) {
  install_item_data(objdata_gll({ObjectRecord().name("hero"), ObjectRecord().name("slime").kind(110),
                                 ObjectRecord().name("sword"), charm(14), charm(15), charm(49), charm(50)}));
  const struct {
    std::uint16_t treasure, code;
    bool offered;
  } cases[] = {{4, 14, false}, {5, 15, true}, {6, 49, true}, {7, 50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    clean();
    battle(1, 1);
    gmFightMan[0].role->equip[5] = c.treasure;
    run("rc");
    ASSERT_EQ(fight_menu_state, menu_subwheel);
    EXPECT_EQ(subwheel_cmds[3], c.offered ? c.code : fight_cmd_wheel[6][3]);
  }
}

// Drawing the special list (絕技) or the mechanism list (機關) makes its highlighted row the chosen
// action, among the actor's arts of that kind only: the confirm then takes that row.
TEST_F(Menu, TheSpecialAndMechanismListsChooseTheirHighlightedRow) {
  enum : std::uint16_t { blaze = 4, storm, gear, spring, palm_art };
  install_item_data(objdata_gll({
      ObjectRecord().name("hero"), ObjectRecord().name("slime").kind(110).level(3), ObjectRecord().name("sword"),
      ObjectRecord().name("blaze").kind(305), ObjectRecord().name("storm").kind(305),
      ObjectRecord().name("gear").kind(304).list_flags(0x80), ObjectRecord().name("spring").kind(304).list_flags(0x80),
      ObjectRecord().name("palm").kind(300).list_flags(0x80),
  }));
  const struct {
    const char* steps;
    int state;
    std::uint16_t first, second;
  } cases[] = {{"lcdc", menu_special, blaze, storm}, {"lcc", menu_mechanisms, gear, spring}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    clean();
    battle(3, 1);
    fight_open_menu(2);
    ItemNode* arts = &gmFightMan[2].role->arts;
    for (const std::uint16_t art : {spring, storm, gear, blaze, palm_art}) add_item(arts, art, 1, 2);  // each before the last
    run(c.steps);
    ASSERT_EQ(fight_menu_state, c.state);
    for (const auto& [row, art] : {std::pair{0, c.first}, std::pair{1, c.second}}) {
      menu_list.cursor_row = row;
      chosen_action = ItemData{};
      fight_cmd_draw(180, 150);
      EXPECT_EQ(chosen_action.object_id, art) << "row " << row;
      EXPECT_EQ(gmFightMan[2].action.object_id, art) << "row " << row;
    }
    menu_list.cursor_row = 2;
    chosen_action = ItemData{};
    fight_cmd_draw(180, 150);
    EXPECT_EQ(chosen_action.object_id, 0) << "no third row of the kind";
  }
}

// The party's fourth unit (slot 3) keeps no arts tabs of its own: its lists take the first
// slot's saved states, counted from its own arts; the other slots' saved states stay.
TEST_F(Menu, AnAllyInTheFourthSlotListsItsOwnArtsInTheFirstSlotsTabs) {
  battle(3, 1);
  member(3, 1);
  fight_ally_count = 4;
  add_item(&gmFightMan[3].role->arts, martial_art, 1, 2);
  add_item(&gmFightMan[3].role->arts, ally_art, 1, 2);
  for (int slot = 0; slot < 3; ++slot)
    for (ScrollList& l : arts_tab_lists[slot]) l.item_count = 77;
  ActMan = 3;
  last_martial_tab = 0;
  open_arts_list(1);  // 武術
  EXPECT_EQ(fight_menu_state, menu_martial);
  EXPECT_EQ(menu_list.item_count, 2) << "its own two strikes";
  EXPECT_EQ(arts_tab_lists[0][0].item_count, 2);
  for (int slot = 1; slot < 3; ++slot)
    for (const ScrollList& l : arts_tab_lists[slot]) EXPECT_EQ(l.item_count, 77) << slot;
  free_item_list(&gmFightMan[3].role->arts);
}

// The lists' active tab hops on the bounce the field menu shares, resting at the lists' top (60)
// from the battle's start and again after every tab change: the field's rest of 4 would draw the
// tab at the top of the screen.
TEST_F(Menu, TheListTabBounceRestsAtTheListsTop) {
  menu_tab_bounce = tab_hop(4.0f);  // as the field menu left it
  fight_menu_reset();
  EXPECT_EQ(menu_tab_bounce.rest.y, 60.0f);
  EXPECT_EQ(menu_tab_bounce.current.y, 60.0f);
  battle(1, 3);
  fight_menu_state = menu_items;
  for (int f = 0; f < 3; ++f) step_tab_bounce();
  ASSERT_LT(menu_tab_bounce.current.y, 60.0f) << "hopping up";
  fight_cmd_right();
  EXPECT_EQ(menu_tab_bounce.rest.y, 60.0f);
  EXPECT_EQ(menu_tab_bounce.current.y, 60.0f) << "a tab change restarts the hop";
  std::vector<int> heights;
  for (int f = 0; f < 40; ++f) heights.push_back(step_tab_bounce());
  EXPECT_LE(*std::max_element(heights.begin(), heights.end()), 60);
  EXPECT_GE(*std::min_element(heights.begin(), heights.end()), 45);
}

// The side an action's target selection opens on: 1 the user, 0 and 2 the first living enemy
// from the cursor on (wrapping past the last), any other value the previous target and side.
TEST_F(Menu, TheTargetSelectionOpensOnTheSideItsActionNames) {
  const struct {
    std::uint8_t start;
    int main_target, sel, on_allies;
  } cases[] = {{1, 0, 0, 1}, {0, 6, 0, 0}, {2, 6, 0, 0}, {3, 2, 2, 1}};
  for (const auto& c : cases) {
    battle(3, 3);
    enemy(2, 3).SetDead(1);
    SelMan = 2, fight_main_target = 2, target_on_allies = 1;  // the previous target
    chosen_action = ItemData{};
    chosen_action.byte_240 = c.start;
    fight_cmd_target();
    EXPECT_EQ(fight_menu_state, menu_target) << int(c.start);
    EXPECT_EQ(fight_main_target, c.main_target) << int(c.start);
    EXPECT_EQ(SelMan, c.sel) << int(c.start);
    EXPECT_EQ(target_on_allies, c.on_allies) << int(c.start);
  }
}

// An action for the enemy side finds no enemy standing (all are out while the script still holds
// the victory back): the list stays open and the cursor where it was.
TEST_F(Menu, AnEnemySideActionOpensNoTargetSelectionWithNoEnemyStanding) {
  battle(1, 2);
  enemy(0, 3).SetDead(1);
  enemy(1, 3).SetDead(1);
  fight_menu_state = menu_items;
  SelMan = 1, fight_main_target = -1;
  chosen_action = ItemData{};
  fight_cmd_target();
  EXPECT_EQ(fight_menu_state, menu_items);
  EXPECT_EQ(SelMan, 1);
  EXPECT_EQ(fight_main_target, -1);
}

TEST_F(Menu, TheHighlightedSlotsKeyConfirmsItAndAnotherOnlyMovesTheHighlight) {
  battle(1, 1);
  frame({key_left});
  EXPECT_EQ(wheel_slot, 2);
  EXPECT_EQ(fight_menu_state, menu_wheel);
  frame({});
  frame({key_left});
  EXPECT_EQ(fight_menu_state, menu_subwheel);
}

TEST_F(Menu, EnterOnTheWheelThenOnTheTargetAttacksTheFirstStandingEnemy) {
  battle(1, 2);
  gmFightMan[6].SetDead(1);
  frame({key_enter});
  ASSERT_EQ(fight_menu_state, menu_target);
  EXPECT_EQ(fight_main_target, 7);
  frame({});
  frame({key_enter});
  EXPECT_EQ(fight_menu_state, menu_closed);
  EXPECT_EQ(fight_menu_open, 0);
  EXPECT_EQ(chosen_command, cmd_attack);
  ASSERT_EQ(fight_action.target_count, 1);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[7]);
  EXPECT_EQ(gmFightMan[0].GetTarget(), 7);
}

// A cursor left one past the enemies (the last turn's, of a side since smaller) starts again at
// the first enemy.
TEST_F(Menu, ACursorPastTheEnemiesStartsAgainAtTheFirst) {
  battle(1, 2);
  SelMan = 2;
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  EXPECT_EQ(fight_main_target, fight_first_enemy);
}

TEST_F(Menu, TheAutoKeyStartsAutoBattleAtTheTargetAndTurnsItOffAgain) {
  battle(1, 2);
  run("l");
  frame({'a'});
  EXPECT_EQ(fight_auto, 1);
  EXPECT_EQ(fight_menu_state, menu_target) << "the wheel's slot-0 attack, whatever slot was lit";
  EXPECT_EQ(menu_command, cmd_attack);
  release_keys();  // a quick second press would count as a double press
  frame({'a'});
  EXPECT_EQ(fight_auto, 0);
  EXPECT_EQ(fight_menu_state, menu_wheel);
  release_keys();
  frame({'a'});
  frame({});
  frame({key_enter});
  EXPECT_EQ(auto_target, fight_main_target) << "the confirmed target is remembered for the next turns";
  EXPECT_EQ(fight_menu_open, 0);
  release_keys();
  frame({key_escape});
  EXPECT_EQ(fight_auto, 0) << "Escape between turns turns it off";
}

TEST_F(Menu, TheEscapeKeyWorksOnTheWheelsOnlyAndNotWhenForbidden) {
  battle(2, 1);
  escape_forbidden = 1;
  frame({'r'});
  EXPECT_EQ(last_message(), cannot_escape);
  EXPECT_EQ(fight_menu_state, menu_wheel);
  escape_forbidden = 0;
  run("lcc");
  frame({});
  frame({'r'});
  EXPECT_EQ(fight_menu_state, menu_martial) << "in a list the key does nothing";
  run("xx");
  frame({});
  frame({'r'});
  EXPECT_EQ(fight_menu_state, menu_closed);
  EXPECT_EQ(menu_command, cmd_escape);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(gmFightMan[k].GetState(), cmd_escape) << k;
}

TEST_F(Menu, SealedCommandsAreRefusedAndTheMenuStays) {
  struct Case {
    std::uint8_t status;
    const char* steps;
    int state;
  } cases[] = {{0x20, "lcc", menu_subwheel}, {0x8, "lcdc", menu_subwheel}, {0x8, "lcc", menu_martial},
               {0x20, "lcdc", menu_special}};
  for (const Case& c : cases) {
    clean();
    battle(1, 1);
    give_status(gmFightMan[0], c.status);
    run(c.steps);
    EXPECT_EQ(fight_menu_state, c.state) << c.steps << " " << int(c.status);
    EXPECT_EQ(last_message(), c.state == menu_subwheel ? not_now : "") << c.steps;
  }
}

TEST_F(Menu, TheFleeTreasureAlwaysSucceedsAndCostsMoneyByItsLevel) {
  struct Case {
    int level;
    int money;
  } cases[] = {{1, 0}, {10, -45}};
  for (const Case& c : cases) {
    clean();
    free_fame();
    battle(2, 1);
    equip(4, flee_charm, cmd_treasure_flee, c.level);
    gmFightMan[0].role->rage = 100;
    run("rcl");
    ASSERT_EQ(menu_command, cmd_treasure_flee);
    // The turn's close view on the actor, the overview at (1, 2, 3) saved: the flight shows the field.
    fight_cam_setup = FightCamSetup{};
    fight_cam_setup.point[0] = 1, fight_cam_setup.point[1] = 2, fight_cam_setup.point[2] = 3;
    fight_camera = Camera{};
    view_scale = 3.0f;
    ActMan = 0;
    fight_camera_actor();
    run("c");
    EXPECT_EQ(view_scale, 10.0f);
    const CameraGoal g = camera_goal(fight_camera);
    EXPECT_EQ(std::vector<float>({g.point[0], g.point[1], g.point[2]}), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(battle_money, c.money) << c.level;
    EXPECT_EQ(flee_granted, 1);
    EXPECT_EQ(fight_menu_open, 0);
    EXPECT_EQ(gmFightMan[1].GetState(), cmd_escape);
    EXPECT_EQ(gmFightMan[0].role->rage, 95) << "the command's rage cost is 5";
  }
  clean();
  battle(1, 1);
  equip(4, flee_charm, cmd_treasure_flee, 3);
  gmFightMan[0].role->rage = 100;
  escape_forbidden = 1;
  run("rclc");
  EXPECT_EQ(last_message(), cannot_escape);
  EXPECT_EQ(fight_menu_state, menu_subwheel);
  EXPECT_EQ(gmFightMan[0].role->rage, 100);
  view_scale = 10.0f;
  fight_camera = fight_cam_saved = Camera{};
  fight_cam_setup = fight_cam_setup_saved = FightCamSetup{};
}

TEST_F(Menu, ATreasureCommandWithoutRageIsRefused) {
  battle(1, 1);
  equip(5, gather_charm, cmd_gather, 1);
  gmFightMan[0].role->rage = 29;
  run("rcrc");
  EXPECT_EQ(last_message(), cost_short);
  EXPECT_EQ(fight_menu_state, menu_subwheel);
  gmFightMan[0].role->rage = 30;
  run("c");
  EXPECT_EQ(fight_menu_state, menu_closed) << "聚勁 is carried out by the unit's state";
  EXPECT_EQ(gmFightMan[0].GetState(), cmd_gather);
  EXPECT_NE(gmFightMan[0].TestCondition(cond_charged), 0u);
  EXPECT_EQ(gmFightMan[0].role->rage, 0);
}

TEST_F(Menu, TheDefenceOptionsOfferOneRowPerTwoTreasureLevels) {
  for (int level = 1; level <= 10; ++level) {
    clean();
    free_fame();
    battle(1, 1);
    equip(4, liuhe_charm, cmd_liuhe, level);
    run("rclc");
    ASSERT_EQ(fight_menu_state, menu_defence) << level;
    EXPECT_EQ(option_rows, (level + 1) / 2) << level;
    EXPECT_EQ(option_cursor, 0);
  }
  clean();
  free_fame();
  battle(1, 1);
  equip(4, liuhe_charm, cmd_liuhe, 0);
  option_rows = 4;
  run("rclc");
  EXPECT_EQ(option_rows, 4) << "without a fame record the rows stay as they were";
}

// 乾坤 guards the chosen ally with the column's side: water a yin guard, fire a yang guard, of the
// row's strength (30, 70, 100), for four turns.
TEST_F(Menu, TheResistanceOptionGuardsTheChosenAllyWithItsColumnsSide) {
  constexpr std::uint16_t qiankun_charm = 4;
  install_item_data(objdata_gll({ObjectRecord().name("hero"), ObjectRecord().name("slime").kind(110).level(3),
                                 ObjectRecord().name("sword"), charm(cmd_qiankun)}));
  const struct {
    int row, column;
    std::int16_t yin, yang;
  } cases[] = {{0, 0, 30, 0}, {2, 1, 0, 70}, {4, 1, 0, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    clean();
    battle(2, 1);
    equip(4, qiankun_charm, cmd_qiankun, 10);
    gmFightMan[0].role->rage = 100;
    gmFightMan[0].buff_accept = 100;  // as a member's record gives it
    run("rclc");
    ASSERT_EQ(fight_menu_state, menu_resist);
    option_cursor = c.row;
    resist_column = c.column;
    run("c");
    ASSERT_EQ(fight_menu_state, menu_target);
    run("c");
    EXPECT_EQ(fight_menu_state, menu_closed);
    FightMan& guarded = gmFightMan[0];
    EXPECT_NE(guarded.TestCondition(cond_qiankun), 0u);
    YinYangRecord guard;
    ASSERT_EQ(guarded.GetYinYangGuard(&guard), 1);
    EXPECT_EQ(guard.yin, c.yin);
    EXPECT_EQ(guard.yang, c.yang);
    guarded.cond = 0;
    guarded.statuses.clear();
  }
  free_fame();
}

// 看破 on an enemy lets its values show on the monster panel as far as the treasure's level
// reaches: level 1 sees monsters more than five levels below the user, level 2 those up to
// five below, each level past 2 five levels more above the user.
TEST_F(Menu, SeeingThroughAnEnemyShowsItsValuesAsFarAsTheTreasuresLevelReaches) {
  constexpr std::uint16_t see_charm = 4;
  install_item_data(objdata_gll({ObjectRecord().name("hero"), ObjectRecord().name("slime").kind(110).level(3),
                                 ObjectRecord().name("sword"), charm(cmd_see_through)}));
  const struct {
    int treasure_level, monster_level, shown;
  } cases[] = {{1, 4, 1}, {1, 5, 0}, {2, 5, 1}, {2, 10, 1}, {2, 11, 0}, {4, 20, 1}, {4, 21, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "treasure " << c.treasure_level << ", monster " << c.monster_level);
    clean();
    battle(1, 1);
    gmFightMan[0].role->stats[stat_level] = 10;
    gmFightMan[fight_first_enemy].monster.level = std::uint16_t(c.monster_level);
    equip(4, see_charm, cmd_see_through, c.treasure_level);
    see_through_result = -1;
    run("rclc");
    ASSERT_EQ(fight_menu_state, menu_target);
    run("c");
    EXPECT_EQ(fight_menu_state, menu_closed);
    EXPECT_EQ(see_through_result, c.shown);
  }
  free_fame();
}

TEST_F(Menu, ADefenceOptionGuardsTheChosenAlly) {
  battle(2, 1);
  equip(4, liuhe_charm, cmd_liuhe, 3);
  gmFightMan[0].role->rage = 100;
  run("rclc");
  option_cursor = 1;  // every ally
  chosen_action.rage_cost = 50;
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  EXPECT_EQ(target_on_allies, 1);
  EXPECT_EQ(target_all, 1);
  run("c");
  EXPECT_EQ(fight_menu_state, menu_closed);
  for (int k = 0; k < 2; ++k) EXPECT_NE(gmFightMan[k].TestCondition(cond_liuhe), 0u) << k;
  EXPECT_EQ(gmFightMan[0].role->rage, 50);
}

// The pointer hides after 300 frames of a still mouse; moving the mouse shows it again.
TEST_F(Menu, ThePointerHidesAfterThreeHundredStillFrames) {
  battle(1, 1);
  mouse_x = 300, mouse_y = 200;
  fight_cmd_input();  // the mouse moved to here: the count starts
  for (int f = 0; f < 299; ++f) fight_cmd_input();
  EXPECT_EQ(pointer_hidden, 0) << "299 still frames";
  fight_cmd_input();
  EXPECT_EQ(pointer_hidden, 1) << "300";
  mouse_x = 301;
  fight_cmd_input();
  EXPECT_EQ(pointer_hidden, 0) << "moved";
  mouse_x = mouse_y = 0;
}

// The pointer's boxes, half-open: the guardian slots, the option rows (from y 90, the resistance
// rows from 120) and the resistance columns choose by hovering; a tab needs a left press.
TEST_F(Menu, ThePointersBoxesChooseGuardiansRowsColumnsAndTabs) {
  battle(1, 1);
  const struct {
    int state, x, y;
    int* value;
    int before, after;
  } hovers[] = {
      {menu_guardians, 110, 119, &guardian_cursor, 1, 0}, {menu_guardians, 169, 159, &guardian_cursor, 0, 1},
      {menu_guardians, 170, 100, &guardian_cursor, 1, 1}, {menu_guardians, 140, 120, &guardian_cursor, 0, 1},
      {menu_defence, 120, 90, &option_cursor, 2, 0},
      {menu_defence, 359, 125, &option_cursor, 0, 1},     {menu_defence, 200, 194, &option_cursor, 0, 2},
      {menu_defence, 200, 195, &option_cursor, 1, 1},     {menu_defence, 360, 100, &option_cursor, 1, 1},
      {menu_resist, 200, 124, &option_cursor, 2, 0},      {menu_resist, 150, 60, &resist_column, 1, 0},
      {menu_resist, 239, 89, &resist_column, 0, 1},
  };
  for (const auto& h : hovers) {
    fight_menu_state = h.state;
    option_rows = 3;
    guardian_count = 2;
    *h.value = h.before;
    mouse_x = h.x, mouse_y = h.y;
    pointer_keyboard_mode = 0;
    fight_cmd_mouse();
    EXPECT_EQ(*h.value, h.after) << h.state << " at " << h.x << "," << h.y;
  }
  for (const auto& [x, tab] : {std::pair{153, 0}, std::pair{154, 1}, std::pair{188, 2}, std::pair{221, 2}}) {
    fight_menu_state = menu_items;
    list_tab = tab == 0 ? 2 : 0;
    mouse_x = x, mouse_y = 70;
    release_keys();
    frame({key_mouse1});
    EXPECT_EQ(list_tab, tab) << x;
  }
  // The tabs' band runs from y 60 to 85: a click just above or below it leaves the tab.
  for (const auto& [y, hit] : {std::pair{59, false}, std::pair{60, true}, std::pair{85, true}, std::pair{86, false}}) {
    fight_menu_state = menu_items;
    list_tab = 2;
    mouse_x = 130, mouse_y = y;
    release_keys();
    frame({key_mouse1});
    EXPECT_EQ(list_tab, hit ? 0 : 2) << "a click at y " << y;
  }
  mouse_x = mouse_y = 0;
}

// In the target state a turn of the mouse wheel steps the target one enemy: towards the user to
// the next, away to the one before, wrapping.
TEST_F(Menu, TheMouseWheelStepsTheTargetOneEnemyEitherWay) {
  platform::headless_input_reset();
  ASSERT_EQ(grp_input.create(nullptr, nullptr, 0), 1);
  grp_input.set_mouse_rect(0, 0, 640, 480);
  battle(1, 3);
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  ASSERT_EQ(fight_main_target, fight_first_enemy);
  std::vector<int> targets;
  for (const int notches : {1, 1, -1, -1, -1}) {
    platform::headless_move_mouse(0, 0, 120 * notches);
    grp_input.poll();
    frame({});
    grp_input.poll();  // the wheel at rest again
    targets.push_back(fight_main_target - fight_first_enemy);
  }
  EXPECT_EQ(targets, (std::vector<int>{1, 2, 1, 0, 2}));
  platform::headless_input_reset();
}

// The pointer sounds the cursor once as it reaches another row of an option list; resting on a
// row, or moving within it, is silent.
TEST_F(Menu, ThePointerSoundsTheCursorOnlyWhenItReachesAnotherRow) {
  fixtures::TempFolder dir(true);
  const std::string dir_before = game_dir;
  game_dir = dir.str();
  open_tone_bank(dir, {sfx_cursor}, 60000);
  ASSERT_TRUE(sfx_bank.is_open());
  battle(1, 1);
  fight_menu_state = menu_defence;
  option_rows = 3;
  option_cursor = 0;
  const struct {
    int y, row, sounds;
  } moves[] = {{95, 0, 0}, {130, 1, 1}, {135, 1, 1}, {170, 2, 2}, {170, 2, 2}, {100, 0, 3}};
  for (const auto& m : moves) {
    mouse_x = 200, mouse_y = m.y;
    fight_cmd_mouse();
    EXPECT_EQ(option_cursor, m.row) << "at y " << m.y;
    EXPECT_EQ(sfx_bank.playing_count(), m.sounds) << "at y " << m.y;
  }
  close_audio();
  game_dir = dir_before;
  mouse_x = mouse_y = 0;
}

// An option list opens on its first row, whatever row the last one was left on.
TEST_F(Menu, AnOptionListOpensOnItsFirstRow) {
  battle(2, 1);
  equip(4, liuhe_charm, cmd_liuhe, 3);
  gmFightMan[0].role->rage = 100;
  option_cursor = 2;
  run("rclc");
  ASSERT_EQ(fight_menu_state, menu_defence);
  EXPECT_EQ(option_cursor, 0);
}

// Drawing an option list makes the highlighted row's rage cost the chosen action's: the confirm
// pays what the row shows.
TEST_F(Menu, TheOptionListsHighlightedRowSetsTheCost) {
  battle(2, 1);
  equip(4, liuhe_charm, cmd_liuhe, 3);
  gmFightMan[0].role->rage = 100;
  run("rclc");
  ASSERT_EQ(fight_menu_state, menu_defence);
  option_rows = 3;
  for (int row : {1, 0, 2}) {
    option_cursor = row;
    chosen_action.rage_cost = 0;
    fight_cmd_draw(180, 150);
    EXPECT_EQ(chosen_action.rage_cost, option_rage_cost[row]) << row;
  }
}

TEST_F(Menu, TheDoubleCommandNeedsRageByLevelAndRunsBothActionsInOrder) {
  battle(1, 2);
  equip(5, double_charm, cmd_double, 4);
  add_item(&gmFightMan[0].role->arts, martial_art, 1, 2);
  gmFightMan[0].role->rage = 24;
  run("rcr");
  ASSERT_EQ(menu_command, cmd_double);
  run("c");
  EXPECT_EQ(last_message(), cost_short) << "100 / level 4 = 25 rage";
  EXPECT_EQ(fight_menu_state, menu_subwheel);
  gmFightMan[0].role->rage = 30;
  run("c");
  ASSERT_EQ(fight_menu_state, menu_martial) << "the left second wheel's first command: 武術";
  EXPECT_EQ(double_unit, 0);
  run("cc");  // the first action on the first enemy
  EXPECT_EQ(double_stage, 1);
  EXPECT_EQ(fight_menu_state, menu_martial) << "the list again for the second action";
  EXPECT_EQ(gmFightMan[0].role->rage, 30) << "the rage is taken with the second choice";
  run("cr");
  EXPECT_EQ(fight_main_target, 7);
  run("c");  // the second action on the second enemy
  EXPECT_EQ(fight_menu_state, menu_closed);
  EXPECT_EQ(gmFightMan[0].role->rage, 5);
  EXPECT_EQ(fight_main_target, 6) << "the first action runs first";
  EXPECT_EQ(double_second.main_target, 7);
  ActMan = -1;
  run_second_action();
  EXPECT_EQ(ActMan, 0);
  EXPECT_EQ(fight_main_target, 7);
  EXPECT_EQ(double_unit, -1);
  EXPECT_EQ(double_stage, 0);
}

TEST_F(Menu, TheDoubleCommandWithoutAFameRecordCountsLevelOne) {
  battle(1, 1);
  equip(5, double_charm, cmd_double, 0);
  gmFightMan[0].treasure_level = 0;  // what a unit holds when no record gave it a level
  gmFightMan[0].role->rage = 99;
  run("rcrc");
  EXPECT_EQ(last_message(), cost_short) << "100 rage at level 1";
  gmFightMan[0].role->rage = 100;
  run("c");
  EXPECT_EQ(fight_menu_state, menu_martial);
}

TEST_F(Menu, LeavingTheDoubleCommandsListDropsIt) {
  battle(1, 1);
  equip(5, double_charm, cmd_double, 1);
  gmFightMan[0].role->rage = 100;
  run("rcrc");
  ASSERT_EQ(double_unit, 0);
  run("x");
  EXPECT_EQ(fight_menu_state, menu_subwheel);
  EXPECT_EQ(double_unit, -1);
  EXPECT_EQ(menu_command, cmd_double);
}

TEST_F(Menu, ASecondActionWhoseEnemiesAreOutIsDropped) {
  battle(1, 2);
  double_unit = 0;
  double_stage = 1;
  double_second.target_count = 1;
  double_second.targets[0] = &gmFightMan[7];
  double_second.chosen_command = cmd_martial;
  gmFightMan[7].SetDead(1);
  ActMan = -1;
  run_second_action();
  EXPECT_EQ(ActMan, -1);
  EXPECT_EQ(double_unit, -1);
  EXPECT_EQ(double_stage, 0);
  // Every enemy out: nothing more happens, whatever the saved targets; the end check takes over.
  double_unit = 0;
  double_stage = 1;
  double_second.targets[0] = &gmFightMan[6];
  fight_enemies_out = fight_enemy_count;
  run_second_action();
  EXPECT_EQ(ActMan, 0);
  EXPECT_EQ(double_unit, -1);
  EXPECT_EQ(gmFightMan[0].GetState(), 0) << "no second action";
}

TEST_F(Menu, TheEnemySideCursorSkipsTheFallenAndStopsAfterOnePass) {
  battle(1, 4);
  gmFightMan[7].SetDead(1);
  gmFightMan[8].SetDead(1);
  run("c");
  EXPECT_EQ(fight_main_target, 6);
  run("r");
  EXPECT_EQ(fight_main_target, 9);
  run("r");
  EXPECT_EQ(fight_main_target, 6);
  run("l");
  EXPECT_EQ(fight_main_target, 9);
  for (int k = 6; k < 10; ++k) gmFightMan[k].SetDead(1);
  run("r");
  EXPECT_EQ(fight_main_target, 9) << "nobody left: the cursor stays";
  run("x");
  run("c");
  EXPECT_EQ(fight_menu_state, menu_wheel) << "no target selection without a living enemy";
}

TEST_F(Menu, ThePartySideCursorSkipsTheActorAPetThatFellAndCalledMonstersForTalismanActions) {
  battle(4, 1);
  gmFightMan[1].SetDead(1);        // a fallen member stays selectable (revival)
  gmFightMan[2].SetPetFallen(1);   // never
  gmFightMan[3].SetGuest(1);       // a called monster
  struct Case {
    std::uint8_t side, flags;
    std::vector<int> right;  // main targets after each right step from the actor
  } cases[] = {
      {0, 0, {1, 3, 0, 1}},
      {1, 0, {1, 3, 1}},
      {1, 0x80, {1, 1}},
  };
  for (const Case& c : cases) {
    fight_menu_state = menu_target;
    target_on_allies = 1;
    target_all = 0;
    SelMan = fight_main_target = 0;
    chosen_action = ItemData{};
    chosen_action.target_side = c.side;
    chosen_action.action_flags = c.flags;
    for (int expected : c.right) {
      run("r");
      EXPECT_EQ(fight_main_target, expected) << int(c.side) << " " << int(c.flags);
    }
  }
}

TEST_F(Menu, UpAndDownSwitchSidesOnlyForActionsThatAllowIt) {
  battle(2, 2);
  add_item(&gmFightMan[0].role->arts, ally_art, 1, 2);
  run("lcc");
  ASSERT_EQ(menu_list.item_count, 1);
  chosen_action = find_item(&gmFightMan[0].role->arts, ally_art)->item;
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  EXPECT_EQ(target_on_allies, 1);
  EXPECT_EQ(fight_main_target, 0) << "an art that starts on the own side starts on the actor";
  run("d");
  EXPECT_EQ(target_on_allies, 0);
  EXPECT_EQ(fight_main_target, 6);
  run("u");
  EXPECT_EQ(target_on_allies, 1);
  EXPECT_EQ(fight_main_target, 1) << "the first unit of the side that is not the actor";
  chosen_action.target_mode = 2;
  run("r");
  EXPECT_EQ(fight_main_target, 1) << "a fixed cursor does not move sideways";
  run("d");
  EXPECT_EQ(target_on_allies, 0) << "but still switches sides";
  const int on_enemy = fight_main_target;
  run("r");
  EXPECT_EQ(fight_main_target, on_enemy) << "nor sideways among the enemies";
}

// An action on a whole side lists the side it starts on as soon as its target selection opens
// (the selection's markers and the strip's lit portraits show this list); one that may switch
// sides acts on the side shown at the confirm: the party's members after a switch to the party,
// the standing enemies after a switch back.
TEST_F(Menu, AWholeSideActionActsOnTheSideItWasSwitchedTo) {
  const struct {
    std::uint8_t start;
    const char* switches;
    std::vector<int> targets;
  } cases[] = {
      {0, "u", {0, 1}},
      {1, "d", {fight_first_enemy, fight_first_enemy + 1}},
      {0, "ud", {fight_first_enemy, fight_first_enemy + 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from side " << int(c.start) << " by " << c.switches);
    clean();
    battle(2, 2);
    add_item(&gmFightMan[0].role->arts, ally_art, 1, 2);
    run("lcc");
    ASSERT_EQ(menu_list.item_count, 1);
    ItemData& art = find_item(&gmFightMan[0].role->arts, ally_art)->item;
    art.target_mode = 1;  // the whole side
    art.byte_240 = c.start;
    run("c");
    ASSERT_EQ(fight_menu_state, menu_target);
    ASSERT_EQ(target_all, 1);
    const auto listed = [] {
      std::vector<int> targets;
      for (int i = 0; i < fight_action.target_count; ++i) targets.push_back(int(fight_action.targets[i] - gmFightMan));
      return targets;
    };
    const std::vector<int> starting_side =
        c.start == 1 ? std::vector<int>{0, 1} : std::vector<int>{fight_first_enemy, fight_first_enemy + 1};
    EXPECT_EQ(listed(), starting_side) << "as the selection opens";
    run(c.switches);
    run("c");
    EXPECT_EQ(listed(), c.targets);
  }
}

// A cancelled target leaves nothing of its choice behind: after an art on every enemy is
// cancelled, an art on one enemy aims at one.
TEST_F(Menu, AfterACancelledWholeSideArtAnArtForOneAimsAtOne) {
  battle(1, 3);
  add_item(&gmFightMan[0].role->arts, martial_art, 1, 2);
  run("lcc");
  ASSERT_EQ(fight_menu_state, menu_martial);
  ItemData& listed = find_item(&gmFightMan[0].role->arts, martial_art)->item;
  const ItemData palm = listed;
  listed.target_mode = 1;  // every enemy
  run("c");
  ASSERT_EQ(target_all, 1);
  run("x");
  ASSERT_EQ(fight_menu_state, menu_martial);
  listed = palm;  // one enemy
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  EXPECT_EQ(target_all, 0);
  run("c");
  EXPECT_EQ(fight_action.target_count, 1);
}

// A target chosen for an action from a list is chosen over the whole field (the overview), and
// one on the party's side shows the called monsters; cancelling hides them again and turns the
// camera back to the actor.
TEST_F(Menu, ATargetFromAListIsChosenOverTheFieldAndACancelHidesTheCalledMonstersAgain) {
  battle(3, 1);
  gmFightMan[2].SetGuest(1);  // a called monster
  add_item(&gmFightMan[0].role->arts, ally_art, 1, 2);
  run("lcc");
  ASSERT_EQ(menu_list.item_count, 1);
  fight_cam_setup_saved.point[0] = 1234;  // the overview, as the actor's view saved it
  chosen_action = find_item(&gmFightMan[0].role->arts, ally_art)->item;
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  ASSERT_EQ(target_on_allies, 1);
  EXPECT_EQ(camera_goal(fight_camera).point[0], 1234.0f) << "the overview";
  EXPECT_EQ(gmFightMan[2].fade_out, 0) << "shown to be chosen";
  run("x");
  EXPECT_NE(fight_menu_state, menu_target);
  EXPECT_EQ(gmFightMan[2].fade_out, 1) << "hidden again";
  EXPECT_EQ(camera_goal(fight_camera).point[0], gmFightMan[0].pos.x + 65) << "back on the actor";
  fight_cam_setup_saved = fight_cam_setup = FightCamSetup{};
  fight_cam_saved = fight_camera = Camera{};
}

// The machine's cannon and its special shot need their SP: without it the target step refuses
// them, says why and stays.
TEST_F(Menu, TheMachinesShotsWithoutTheirSpAreRefused) {
  constexpr std::uint16_t machine = 501, shot = 12, blast = 13;
  std::vector<ObjectRecord> objects(machine, ObjectRecord::empty_record());
  objects[0] = ObjectRecord().name("hero");
  objects[slime - 1] = ObjectRecord().name("slime").kind(110).level(3);
  objects[sword - 1] = ObjectRecord().name("sword");
  objects[shot - 1] = ObjectRecord().name("shot").tag(tag_costs, {op16(0), op16(0), op16(50), op8(0)});
  objects[blast - 1] = ObjectRecord().name("blast").tag(tag_costs, {op16(0), op16(0), op16(60), op8(0)});
  objects[machine - 1] =
      ObjectRecord().name("machine").kind(112).tag(tag_ai_actions, {op16(shot), op16(blast), op16(0), op16(0), op16(0)});
  install_item_data(objdata_gll(objects));
  clear_flag(flag_mechanism_2);  // the first machine's shots
  for (const int command : {cmd_cannon, cmd_machine_special}) {
    battle(1, 1);
    gmFightMan[0].role->sp = 10;
    menu_command = command;
    target_from_wheel();
    ASSERT_EQ(fight_menu_state, menu_target) << command;
    del_all_talkmsg();
    run("c");
    EXPECT_EQ(last_message(), machine_cost_short) << command;
    EXPECT_EQ(fight_menu_state, menu_target) << command;
    EXPECT_EQ(gmFightMan[0].role->sp, 10) << command;
  }
}

// The machine's repair, confirmed on its wheel, mends the machine itself for the repair's SP:
// the menu closes and the repair plays as a mechanism. Without the SP it is refused, says why,
// and the wheel stays.
TEST_F(Menu, TheMachinesRepairMendsItselfOrIsRefusedWithoutItsSp) {
  constexpr std::uint16_t machine = 501, repair = 12;
  std::vector<ObjectRecord> objects(machine, ObjectRecord::empty_record());
  objects[0] = ObjectRecord().name("hero");
  objects[slime - 1] = ObjectRecord().name("slime").kind(110).level(3);
  objects[sword - 1] = ObjectRecord().name("sword");
  objects[repair - 1] = ObjectRecord()
                            .name("repair")
                            .tag(tag_costs, {op16(0), op16(0), op16(30), op8(0)})
                            .tag(tag_atk_script, {op16(1)});
  objects[machine - 1] =
      ObjectRecord().name("machine").kind(112).tag(tag_ai_actions, {op16(0), op16(0), op16(repair), op16(0), op16(0)});
  install_item_data(objdata_gll(objects));
  install_atk_data(atk_gll_image({{1, assemble_atk("wait_time 100; end")}}));
  clear_flag(flag_mechanism_2);  // the first machine
  const struct {
    int sp;
    bool done;
    int sp_after;
  } cases[] = {{40, true, 10}, {20, false, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sp);
    clean();
    battle(1, 1);
    gmFightMan[0].role->sp = std::int16_t(c.sp);
    fight_cam_setup_saved.point[0] = 1234;  // the overview, as the actor's view saved it
    menu_command = cmd_repair;
    run("c");
    EXPECT_EQ(gmFightMan[0].role->sp, c.sp_after);
    if (c.done) {
      EXPECT_EQ(fight_menu_open, 0);
      EXPECT_EQ(gmFightMan[0].GetState(), cmd_mechanisms);
      EXPECT_EQ(gmFightMan[0].action.object_id, repair);
      ASSERT_EQ(fight_action.target_count, 1);
      EXPECT_EQ(fight_action.targets[0], &gmFightMan[0]) << "the machine mends itself";
      EXPECT_EQ(atk_slots[0].atk, 1) << "its script plays";
      EXPECT_EQ(camera_goal(fight_camera).point[0], 1234.0f) << "played over the whole field";
      free_fight_atk_slots();
    } else {
      EXPECT_EQ(last_message(), cost_short);
      EXPECT_EQ(fight_menu_state, menu_wheel);
      EXPECT_EQ(fight_menu_open, 1);
    }
  }
  free_fight_atk_data();
  fight_cam_setup_saved = fight_cam_setup = FightCamSetup{};
  fight_cam_saved = fight_camera = Camera{};
}

// Each tabbed list keeps its own tabs: a tab change in the item list shows the bag's rows of that
// tab, and one in an arts list the actor's arts of that tab, whatever the other list's tabs hold.
TEST_F(Menu, ATabChangeShowsTheRowsOfItsOwnListsTab) {
  const struct {
    const char* steps;
    int state;
    int rows_on_second_tab;
  } cases[] = {{"rcc", menu_items, 1}, {"lcc", menu_martial, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    clean();
    battle(1, 1);
    add_item(&party_bag, herb, 2, 2);                        // on the items' second tab
    add_item(&gmFightMan[0].role->arts, martial_art, 1, 2);  // on the arts' first tab
    for (ScrollList& l : item_tab_lists) l.item_count = 77;
    for (auto& slot : arts_tab_lists)
      for (ScrollList& l : slot) l.item_count = 77;
    last_item_tab = last_martial_tab = 0;
    run(c.steps);
    ASSERT_EQ(fight_menu_state, c.state);
    EXPECT_EQ(menu_list.item_count, c.state == menu_items ? 0 : 1) << "the first tab";
    run("r");
    EXPECT_EQ(list_tab, 1);
    EXPECT_EQ(menu_list.item_count, c.rows_on_second_tab) << "the second tab";
  }
  last_item_tab = last_martial_tab = 0;
}

TEST_F(Menu, AWeaponForEveryEnemyTakesEveryStandingEnemyAndTheDragonClawOne) {
  battle(1, 3);
  gmFightMan[0].role->equip[0] = wide_sword;
  gmFightMan[7].SetDead(1);
  run("c");
  EXPECT_EQ(target_all, 1);
  ASSERT_EQ(fight_action.target_count, 2);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[6]);
  EXPECT_EQ(fight_action.targets[1], &gmFightMan[8]);
  run("x");
  menu_command = cmd_dragon_claw;
  target_from_wheel();
  EXPECT_EQ(target_all, 0);
}

// The group attack (a treasure's command) acts on every standing enemy: the cursor stands still.
TEST_F(Menu, TheGroupAttackTakesEveryStandingEnemyAndItsCursorStandsStill) {
  battle(1, 3);
  equip(4, group_charm, cmd_group_attack, 1);
  gmFightMan[0].role->rage = 100;
  run("rcl");
  ASSERT_EQ(menu_command, cmd_group_attack);
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  const int main_target = fight_main_target;
  for (const char* key : {"r", "l", "l"}) {
    run(key);
    EXPECT_EQ(fight_main_target, main_target) << key;
  }
  ASSERT_EQ(fight_action.target_count, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(fight_action.targets[k], &gmFightMan[fight_first_enemy + k]) << k;
}

int hits_everywhere(int unit, int, int, float* depth) {
  static const float depths[16] = {0.5f, 0.4f, 0.4f, 0, 0, 0, 0.3f, 0.3f, 1.5f, 0.2f};
  *depth = depths[unit];
  return unit != 3;
}

TEST_F(Menu, PickingTakesTheNearestUnitALaterSlotWinningATieAndNothingBeyondDepthOne) {
  battle(3, 4);
  struct Case {
    int on_allies, switching;
    std::vector<int> dead;
    int picked;
  } cases[] = {
      {1, 0, {}, 2},      // 0.4 twice: the higher slot
      {0, 0, {}, 9},      // 0.2; slot 8 lies beyond 1.0
      {0, 0, {9}, 7},     // a fallen enemy is never picked
      {1, 0, {2}, 2},     // fallen party members are, on their own side
      {1, 1, {2, 9}, 7},  // switching sides: every side, no fallen unit
      {0, 0, {6, 7, 9}, -1},  // the party is never picked on the enemies' side
      {0, 1, {6, 7, 9}, 2},   // switching from the enemies' side: the party too
  };
  for (const Case& c : cases) {
    for (int k : {0, 1, 2, 6, 7, 8, 9}) gmFightMan[k].SetDead(0);
    for (int k : c.dead) gmFightMan[k].SetDead(1);
    target_on_allies = c.on_allies;
    target_switch = c.switching;
    EXPECT_EQ(pick_target_at(100, 100, hits_everywhere), c.picked) << c.on_allies << c.switching;
  }
}

int hits_unit_0(int unit, int, int, float* depth) {
  *depth = 0.5f;
  return unit == 0;
}

TEST_F(Menu, ThePointerPicksTheFirstUnitToo) {
  battle(3, 2);
  ActMan = 1;
  target_on_allies = 1;
  fight_main_target = 2;
  fight_target_mouse(hits_unit_0);
  EXPECT_EQ(fight_main_target, 0);
  target_on_allies = 0;
}

TEST_F(Menu, TalismanRequirementsAreCheckedInOrder) {
  constexpr char none[] = "\xA8S\xA6\xB3\xB2\xBD\xB2\xC5\xB5L\xAAk\xACI\xAEi!!%Q";
  constexpr char wrong[] = "\xB2\xBD\xB2\xC5\xC4\xDD\xA9\xCA\xA4\xA3\xB9\xEF\xB5L\xAAk\xACI\xAEi!!%Q";
  constexpr char few[] = "\xB2\xBD\xB2\xC5\xB5\xA5\xAF\xC5\xA4\xA3\xB0\xF7\xB5L\xAAk\xACI\xAEi!!%Q";
  constexpr char full[] = "\xB2\xBD\xB2\xC5\xB5\xA5\xAF\xC5\xA4w\xA8\xEC\xA4W\xAD\xAD\xA4""F!!%Q";
  struct Case {
    std::uint8_t flags, element, count;  // the action
    std::uint8_t gauge_element, gauge_count;
    int ok;
    const char* message;
  } cases[] = {
      {0x80, 1, 2, 0, 0, 0, none},  {0x80, 1, 2, 2, 3, 0, wrong}, {0x80, 1, 2, 1, 1, 0, few},
      {0x80, 1, 2, 1, 2, 1, ""},    {0x00, 1, 2, 0, 0, 1, ""},    {0x01, 1, 1, 1, 3, 0, full},
      {0x01, 1, 1, 2, 3, 1, ""},    {0x01, 1, 1, 1, 2, 1, ""},
  };
  for (const Case& c : cases) {
    del_all_talkmsg();
    chosen_action = ItemData{};
    chosen_action.action_flags = c.flags;
    chosen_action.talisman_element = c.element;
    chosen_action.talisman_count = c.count;
    talisman_element = c.gauge_element;
    talisman_count = c.gauge_count;
    EXPECT_EQ(check_talisman(), c.ok) << int(c.flags) << " " << int(c.gauge_element) << int(c.gauge_count);
    EXPECT_EQ(last_message(), c.message);
  }
}

TEST_F(Menu, ARageStrikeIsRolledForTheFirstAttackCommandOnly) {
  battle(2, 1);
  struct Case {
    int actor;
    int solo;
    int counted;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};  // member 1's wheel attacks with command 13
  for (const Case& c : cases) {
    fight_menu_end();
    fight_open_menu(c.actor);
    fight_party_slot[c.actor] = c.actor;
    menu_command = wheel_command(0);
    gmFightMan[c.actor].SetSoloHero(c.solo);
    role_strike_counter(*gmFightMan[c.actor].role) = 3;
    run("cc");
    EXPECT_EQ(role_strike_counter(*gmFightMan[c.actor].role), 3 + c.counted) << c.actor << c.solo;
    gmFightMan[c.actor].SetSoloHero(0);
  }
}

TEST_F(Menu, CaptureIsRefusedWithoutRoomForTheMonster) {
  free_all_houses();  // no dwelling, so no room
  battle(1, 1);
  menu_command = cmd_capture;
  target_from_wheel();
  ASSERT_EQ(fight_menu_state, menu_target);
  run("c");
  EXPECT_EQ(last_message(), no_room);
  EXPECT_EQ(fight_menu_state, menu_target);
}

TEST_F(Menu, AnItemIsTakenFromTheBagWhenItsTargetIsConfirmed) {
  battle(1, 1);
  add_item(&party_bag, herb, 2, 2);
  run("rcc");
  run("cc");  // the list's confirm takes the herb on its cursor row
  EXPECT_EQ(get_item_num(&party_bag, herb), 1);
  EXPECT_EQ(chosen_item, 0);
  EXPECT_EQ(fight_main_target, 0) << "the herb starts on the user";
  EXPECT_EQ(last_message(), "herb%Q") << "the item's name is told";
}

// A left click on a list row confirms that row. While the keys drive the menu the resting
// pointer is left alone until a button is pressed: that click ends the keys' hold and is taken.
TEST_F(Menu, AClickOnAListRowConfirmsItAndEndsTheKeysHold) {
  const struct {
    int keyboard;
    bool click;
    int state;
  } cases[] = {{0, true, menu_target}, {1, false, menu_items}, {1, true, menu_target}, {0, false, menu_items}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.keyboard << (c.click ? ", a click" : ", no click"));
    clean();
    battle(1, 1);
    add_item(&party_bag, herb, 2, 2);
    run("rcc");
    ASSERT_EQ(fight_menu_state, menu_items);
    ASSERT_EQ(menu_list.item_count, 1);
    mouse_x = 200, mouse_y = 95;  // the first row
    input_snapshot = PointerSnapshot{mouse_x, mouse_y};
    pointer_keyboard_mode = c.keyboard;
    release_keys();
    if (c.click) frame({key_mouse1});
    else frame({});
    EXPECT_EQ(fight_menu_state, c.state);
    EXPECT_EQ(pointer_keyboard_mode, c.click ? 0 : c.keyboard);
  }
}

// What a list or option list confirms is the row under the cursor when the confirm comes, with
// that row's record and cost: a click on another row than the one drawn last, or a key that
// moves the row in the frame of Enter, acts on the row it lands on, not on the row the last draw
// made the chosen action.
TEST_F(Menu, AConfirmActsOnTheRowItLandsOnNotTheRowDrawnLast) {
  enum Input { click_row_1, down_with_enter };
  const struct {
    int list;
    Input input;
  } cases[] = {{menu_items, click_row_1}, {menu_items, down_with_enter},
               {menu_defence, click_row_1}, {menu_defence, down_with_enter}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "list " << c.list << (c.input == click_row_1 ? ", a click" : ", down and enter"));
    clean();
    battle(2, 1);
    add_item(&party_bag, tonic, 2, 2);
    add_item(&party_bag, herb, 2, 2);
    equip(4, liuhe_charm, cmd_liuhe, 3);  // two rows: 30 for one ally, 50 for all
    gmFightMan[0].role->rage = 40;
    run(c.list == menu_items ? "rcc" : "rclc");
    ASSERT_EQ(fight_menu_state, c.list);
    fight_cmd_draw(180, 150);  // row 0 is highlighted and drawn
    pointer_keyboard_mode = 1;  // the list was reached by keys
    mouse_x = 200, mouse_y = c.list == menu_items ? 125 : 140;  // the pointer rests on row 1
    input_snapshot = PointerSnapshot{mouse_x, mouse_y};
    release_keys();
    if (c.input == click_row_1) frame({key_mouse1});
    else frame({key_down, key_enter});
    if (c.list == menu_items) {
      const ItemNode* row1 = get_item_by_type_flag(&party_bag, 201, 0x40, 2, 1);
      ASSERT_NE(row1, nullptr);
      ASSERT_EQ(fight_menu_state, menu_target);
      EXPECT_EQ(chosen_item, row1->object);
      const std::uint16_t taken = row1->object, kept = taken == herb ? tonic : herb;
      run("c");
      EXPECT_EQ(get_item_num(&party_bag, taken), 1) << "the row confirmed is used";
      EXPECT_EQ(get_item_num(&party_bag, kept), 2);
    } else {
      EXPECT_EQ(option_cursor, 1);
      EXPECT_EQ(fight_menu_state, menu_defence) << "row 1's 50 rage is more than the 40 held";
      EXPECT_EQ(chosen_action.rage_cost, 50);
      EXPECT_EQ(gmFightMan[0].role->rage, 40);
    }
  }
}

// Auto-battle started from the double command's list gives the double command up, as leaving
// the list does: the next character's target confirm acts its own command and pays no rage.
TEST_F(Menu, AutoBattleFromTheDoubleCommandsListDropsIt) {
  battle(2, 1);
  equip(5, double_charm, cmd_double, 1);
  gmFightMan[0].role->rage = 100;
  gmFightMan[1].role->rage = 30;
  run("rcrc");
  ASSERT_EQ(double_unit, 0);
  release_keys();
  frame({'a'});
  ASSERT_EQ(fight_auto, 1);
  EXPECT_EQ(double_unit, -1);
  EXPECT_EQ(double_stage, 0);
  frame({key_escape});
  ASSERT_EQ(fight_menu_state, menu_wheel);
  ASSERT_EQ(fight_auto, 0);
  run("dc");  // 防禦
  ASSERT_EQ(fight_menu_state, menu_closed);
  fight_open_menu(1);
  run("cc");
  EXPECT_EQ(fight_menu_state, menu_closed) << "the attack is carried out, no second action's list";
  EXPECT_EQ(gmFightMan[1].role->rage, 30);
  EXPECT_EQ(double_unit, -1);
}

TEST_F(Menu, GuardiansAreCalledOnceAndRefusedWhenAbsent) {
  battle(1, 1);
  escort_data[1] = ItemData{};
  escort_data[1].object_id = slime;
  escort_data[1].kind = 110;
  subwheel_open = 1;  // the panel is opened from the second wheel
  fight_menu_state = menu_guardians;
  guardian_count = 2;
  run("c");
  EXPECT_EQ(fight_menu_state, menu_guardians) << "slot 0 holds no guardian";
  run("d");
  run("c");
  EXPECT_EQ(fight_menu_state, menu_closed);
  EXPECT_EQ(guardians_called[1], slime);
  EXPECT_EQ(escort_data[1].object_id, 0);
  EXPECT_EQ(gmFightMan[0].GetState(), cmd_guardians);
  // The call closed the second wheel with the menu: the next turn's wheel opens it again.
  gmFightMan[0].EndTurn();
  fight_open_menu(0);
  wheel_slot = 2;
  menu_command = wheel_command(2);
  run("c");
  EXPECT_EQ(fight_menu_state, menu_subwheel);
}

// Calling a guardian costs the caller the guardian's SP; a caller short of it is refused, says
// why, and keeps the panel open.
TEST_F(Menu, CallingAGuardianCostsItsSp) {
  const struct {
    int sp;
    bool called;
    int sp_after;
  } cases[] = {{50, true, 30}, {10, false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sp);
    clean();
    battle(1, 1);
    gmFightMan[0].role->sp = std::int16_t(c.sp);
    escort_data[0] = ItemData{};
    escort_data[0].object_id = slime;
    escort_data[0].kind = 110;
    escort_data[0].sp_cost = 20;
    subwheel_open = 1;
    fight_menu_state = menu_guardians;
    guardian_count = 2;
    guardian_cursor = 0;
    run("c");
    EXPECT_EQ(gmFightMan[0].role->sp, c.sp_after);
    EXPECT_EQ(fight_menu_state, c.called ? menu_closed : menu_guardians);
    EXPECT_EQ(guardians_called[0], c.called ? slime : 0);
  }
}

TEST_F(Menu, ThePointerHighlightsWhatItRestsOnAndAClickConfirms) {
  battle(1, 1);
  add_item(&party_bag, herb, 1, 2);
  for (int f = 0; f < 60; ++f)
    for (Tween& t : wheel_tweens) t.update();  // the slots at rest
  mouse_x = 130, mouse_y = 150;  // slot 2's box
  frame({});
  EXPECT_EQ(wheel_slot, 2);
  EXPECT_EQ(menu_command, cmd_skills);
  frame({key_mouse1});
  EXPECT_EQ(fight_menu_state, menu_subwheel);
  // A key puts the pointer aside until the mouse moves.
  keys.release();
  frame({key_right});  // slot 3 of the left second wheel is empty: nothing
  EXPECT_EQ(subwheel_slot, 0);
  mouse_x = 250;  // slot 3's box, also empty
  frame({});
  EXPECT_EQ(subwheel_slot, 0);
  frame({key_mouse1});
  EXPECT_EQ(fight_menu_state, menu_martial) << "a click on an empty slot confirms the lit command";
  run("xxrcc");
  ASSERT_EQ(fight_menu_state, menu_items);
  ASSERT_EQ(menu_list.item_count, 1);
  mouse_x = 200, mouse_y = 125;  // the second row: past the list's one entry
  frame({});
  EXPECT_EQ(menu_list.cursor_row, 0);
  fight_menu_state = menu_resist;
  option_rows = 2;
  mouse_x = 190, mouse_y = 70;  // the fire column
  frame({});
  EXPECT_EQ(resist_column, 1);
}

// The keys choose past the resting pointer: a slot chosen by key and confirmed by Enter opens its
// second wheel, and the pointer left on another slot's box takes nothing until the mouse moves.
TEST_F(Menu, AKeysChoiceConfirmedByEnterIsNotTakenBackByTheRestingPointer) {
  battle(1, 1);
  for (int f = 0; f < 60; ++f)
    for (Tween& t : wheel_tweens) t.update();  // the slots at rest
  mouse_x = 200, mouse_y = 220;  // slot 1's box
  frame({});
  ASSERT_EQ(wheel_slot, 1);
  keys.release();
  frame({key_left});
  ASSERT_EQ(wheel_slot, 2);
  keys.release();
  frame({key_enter});
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  keys.release();
  for (int f = 0; f < 2; ++f) {
    frame({});
    EXPECT_EQ(subwheel_slot, 0) << "frame " << f;
    EXPECT_EQ(menu_command, subwheel_cmds[0]) << "frame " << f;
  }
  mouse_y = 221;  // moved: the pointer is back
  frame({});
  EXPECT_EQ(subwheel_slot, 1);
}

// A cancel in the target state goes back to where the command was chosen: its list (with the
// list's keys), its option list, the second wheel (the treasure commands and the double command,
// whose first choice is dropped) or the main wheel.
TEST_F(Menu, ACancelledTargetGoesBackToWhereItsCommandWasChosen) {
  const struct {
    int command, state;
    bool list_keys;
  } cases[] = {
      {cmd_items, menu_items, true},          {cmd_magic, menu_magic, true},
      {cmd_martial, menu_martial, true},      {cmd_mechanisms, menu_mechanisms, true},
      {cmd_special, menu_special, true},      {cmd_capture, menu_subwheel, false},
      {cmd_see_through, menu_subwheel, false}, {cmd_dragon_claw, menu_subwheel, false},
      {cmd_final_hand, menu_subwheel, false}, {cmd_group_attack, menu_subwheel, false},
      {cmd_double, menu_subwheel, false},     {cmd_liuhe, menu_defence, false},
      {cmd_qiankun, menu_resist, false},      {cmd_attack, menu_wheel, false},
      {cmd_hide, menu_wheel, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    clean();
    battle(1, 1);
    fight_menu_state = menu_target;
    menu_command = c.command;
    fight_flags &= ~fight_list_keys;
    double_stage = 1;
    fight_cmd_cancel();
    EXPECT_EQ(fight_menu_state, c.state);
    EXPECT_EQ((fight_flags & fight_list_keys) != 0, c.list_keys);
    EXPECT_EQ(fight_menu_open, 1) << "a cancel never closes the menu";
    if (c.command == cmd_double) {
      EXPECT_EQ(double_stage, 0) << "the double command starts over";
    }
  }
}

// Cancelling the target of the wheel's attack brings the wheel back, its slots flying out from
// the centre again; with auto-battle on, the cancel also turns auto-battle off.
TEST_F(Menu, CancellingTheAttacksTargetFliesTheWheelOutAgain) {
  for (const int automatic : {0, 1}) {
    SCOPED_TRACE(automatic);
    clean();
    battle(1, 1);
    run("c");
    ASSERT_EQ(fight_menu_state, menu_target);
    for (Tween& t : wheel_tweens)
      for (int f = 0; f < 300 && !t.is_done(); ++f) t.update();
    fight_auto = automatic;
    run("x");
    EXPECT_EQ(fight_menu_state, menu_wheel);
    EXPECT_EQ(fight_auto, 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(wheel_tweens[i].is_done()) << "slot " << i;
      EXPECT_EQ(int(wheel_tweens[i].get_x()), wheel_centre_x) << "slot " << i;
      EXPECT_EQ(int(wheel_tweens[i].get_y()), wheel_centre_y) << "slot " << i;
    }
  }
}

TEST_F(Menu, TheWheelsBoxesStandAtTheSlotsRestWhileTheSlotsFlyOut) {
  battle(1, 1);  // the wheel has just opened: every slot at the centre
  const struct { int x, y, slot; } cases[] = {{200, 220, 1}, {130, 150, 2}, {250, 150, 3}, {200, 90, 0},
                                               // slot 1's box: its bottom and right edges are outside,
                                               // its top left corner inside
                                               {200, 244, 0}, {290, 220, 0}, {180, 194, 1}};
  for (const auto& c : cases) {
    mouse_x = c.x, mouse_y = c.y;
    frame({});
    EXPECT_EQ(wheel_slot, c.slot) << c.x << "," << c.y;
  }
}

TEST_F(Menu, TheMonsterPanelsKeysCloseIt) {
  battle(1, 1);
  for (KeyCode key : {key_enter, key_space, key_mouse1, key_mouse2, key_lctrl, key_rctrl, key_escape}) {
    SCOPED_TRACE(int(key));
    monster_info_shown = 1;
    frame({});
    EXPECT_EQ(monster_info_shown, 1);
    frame({key});
    EXPECT_EQ(monster_info_shown, 0);
  }
}

}  // namespace
}  // namespace fight_menu_test

namespace fight_menu_test {
namespace {
// The name table holds commands 1-28; a treasure may grant 29-49, whose slots draw no name
// rather than a name read past the table.
TEST(MenuNames, CommandsBeyondTheNameTableHaveNone) {
  EXPECT_EQ(fight_cmd_name(0), nullptr);
  EXPECT_STREQ(fight_cmd_name(1), "\xA7\xF0\xC0\xBB");
  EXPECT_STREQ(fight_cmd_name(28), "\xAD\xD7\xB4_");
  EXPECT_EQ(fight_cmd_name(29), nullptr);
  EXPECT_EQ(fight_cmd_name(49), nullptr);
  EXPECT_EQ(command_rule(29).action, CmdAction::target) << "a nameless treasure command still takes a target";
}

// Each guardian slot of the panel shows its guardian's kind badge, from the lit badges on the
// highlighted slot: picture kind - 110, and 9 for kind 130; a slot without a guardian shows the
// empty mark, frame 3 where the cursor is, else 2. Every picture has a colour of its own, so a
// wrong sheet or frame shows in the slot's colour.
TEST_F(Menu, EachGuardianSlotShowsItsKindsBadgeLitWhereTheCursorIs) {
  constexpr std::uint16_t badges = 9098, lit_badges = 9099, empty_mark = 9069;
  // The screen's renderer makes its view the current one: the view before comes back after it.
  struct KeepView {
    G3dView* before = g3d_view_get_current();
    ~KeepView() { g3d_view_set_current(before); }
  } keep_view;
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder dir(true);
  std::map<int, std::vector<std::uint8_t>> acts;
  std::map<int, kit::TswPicture> pictures;
  int shade = 0;
  for (const std::uint16_t act : {badges, lit_badges, empty_mark}) {
    const int sheet = act + 700;
    std::vector<std::vector<std::uint8_t>> scripts;
    for (int qq = 0; qq <= 20; ++qq, ++shade) {
      scripts.push_back(kit::picture_act(sheet, qq, 24, 16));
      pictures[sheet].frames.push_back(kit::solid_picture(24, 16, (shade & 31) << 3, ((shade >> 5) + 1) << 5, 200));
    }
    acts[act] = kit::act_block(scripts);
  }
  const test_support::OpenArchives archives(dir.path(), acts, pictures);
  ASSERT_TRUE(archives.ok());
  battle(1, 1);
  fight_menu_state = menu_guardians;
  // The panel stands at (170, 80); slot g's badge at (125, 85 + 40 g). Its two opposite corners
  // show it there to the pixel:
  using Corners = std::pair<std::uint16_t, std::uint16_t>;
  const auto badge_colour = [](int slot) {
    return Corners{test_support::ScreenDevice::pixel(125, 85 + 40 * slot),
                   test_support::ScreenDevice::pixel(125 + 23, 85 + 15 + 40 * slot)};
  };
  const auto picture_colour = [&badge_colour](std::uint16_t act, std::uint16_t qq) {
    test_support::ScreenDevice::clear();
    draw_act(act, qq, 125, 85, 0);
    return badge_colour(0);
  };
  const struct {
    std::uint16_t kinds[escort_count];
    int cursor;
    std::uint16_t act[escort_count], qq[escort_count];
  } cases[] = {
      {{110, 130}, 1, {badges, lit_badges}, {0, 9}},
      {{130, 0}, 0, {lit_badges, empty_mark}, {9, 2}},
      {{0, 115}, 0, {empty_mark, badges}, {3, 5}},
      {{112, 0}, 1, {badges, empty_mark}, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kinds[0] << ", " << c.kinds[1] << " cursor " << c.cursor);
    for (int g = 0; g < escort_count; ++g) escort_data[g].kind = c.kinds[g];
    guardian_cursor = c.cursor;
    test_support::ScreenDevice::clear();
    fight_cmd_draw(180, 150);
    const Corners shown[escort_count] = {badge_colour(0), badge_colour(1)};
    for (int g = 0; g < escort_count; ++g) {
      const Corners expected = picture_colour(c.act[g], c.qq[g]);
      ASSERT_NE(expected.first, 0) << "slot " << g << ": the picture is drawn";
      ASSERT_EQ(expected.second, expected.first) << "slot " << g << ": one colour";
      EXPECT_EQ(shown[g], expected) << "slot " << g;
    }
  }
}

// A rage strike the roll fires takes the attack's place: the member's attack is marked a rage
// strike and its counter starts again; a roll that misses leaves a plain attack and the count
// going on.
TEST_F(Menu, AFiredRageStrikeTakesTheAttacksPlaceAndItsCounterStartsAgain) {
  TempFolder dir{true};
  game_dir = dir.str();
  close_maps_data();
  MapsDat db;
  // Row 0, the acting member's: every count takes the first entry, at the highest chance.
  db.rage_rows = {{{{{255, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}};
  dir.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  // The sword's script runs on past the confirm: the strike is still to land.
  install_item_data(objdata_gll({ObjectRecord().name("hero"), ObjectRecord().name("slime").kind(110).level(3),
                                 ObjectRecord().name("sword").tag(tag_atk_script, {op16(1)})}));
  install_atk_data(atk_gll_image({{1, assemble_atk("wait_time 100; end")}}));
  const struct {
    unsigned draw;  // of 10: the strike fires when its chance of 9 reaches the draw + 1
    int pending, counter;
  } cases[] = {{0, 1, 0}, {8, 1, 0}, {9, 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    clean();
    battle(1, 1);
    FightMan& u = gmFightMan[0];
    menu_command = wheel_command(0);
    role_strike_counter(*u.role) = 3;
    next_draw(10, c.draw);
    run("cc");
    EXPECT_EQ(rage_strike_pending, c.pending);
    EXPECT_EQ(role_strike_counter(*u.role), c.counter);
    free_fight_atk_slots();
  }
  rage_strike_pending = 0;
  free_fight_atk_data();
  close_maps_data();
}

// Cancelling the attack's target brings the first wheel back, with auto-battle on as without:
// its arts slot opens its second wheel again.
TEST_F(Menu, ACancelledTargetBringsBackTheFirstWheelWithAutoBattleOnOrOff) {
  for (const int automatic : {0, 1}) {
    SCOPED_TRACE(automatic);
    clean();
    battle(1, 1);
    run("c");
    ASSERT_EQ(fight_menu_state, menu_target);
    fight_auto = automatic;
    run("x");
    ASSERT_EQ(fight_menu_state, menu_wheel);
    run("lc");
    EXPECT_EQ(fight_menu_state, menu_subwheel);
  }
}
// Aiming at the party's side fades the called monsters in from nothing, so that they can be
// chosen; aiming at the enemies leaves them as they stand.
TEST_F(Menu, AimingAtThePartysSideFadesTheCalledMonstersInAndAimingAtTheEnemiesDoesNot) {
  const struct {
    bool at_allies;
    bool fades_in;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at_allies);
    clean();
    battle(3, 1);
    FightMan& called = gmFightMan[2];
    called.SetGuest(1);
    called.alpha = 255;
    called.fading = 0, called.fade_step = 0;
    if (c.at_allies) {
      add_item(&gmFightMan[0].role->arts, ally_art, 1, 2);
      run("lcc");
      chosen_action = find_item(&gmFightMan[0].role->arts, ally_art)->item;
    }
    run("c");
    ASSERT_EQ(fight_menu_state, menu_target);
    ASSERT_EQ(target_on_allies, c.at_allies ? 1 : 0);
    EXPECT_EQ(called.fading, c.fades_in ? 1 : 0);
    EXPECT_EQ(called.alpha, c.fades_in ? 0 : 255);
  }
  fight_cam_setup_saved = fight_cam_setup = FightCamSetup{};
  fight_cam_saved = fight_camera = Camera{};
}
int hits_unit_7(int unit, int, int, float* depth) {
  *depth = 0.5f;
  return unit == 7;
}

// An action whose target mode is 2 keeps its target under the pointer, as a whole-side action
// does; a plain one takes the enemy the pointer rests on.
TEST_F(Menu, ThePointerLeavesTheTargetOfATargetModeTwoAction) {
  const struct {
    std::uint8_t mode;
    int target;
  } cases[] = {{0, 7}, {2, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    clean();
    battle(1, 3);
    run("c");
    ASSERT_EQ(fight_menu_state, menu_target);
    ASSERT_EQ(fight_main_target, 6);
    chosen_action.target_mode = c.mode;
    fight_target_mouse(hits_unit_7);
    EXPECT_EQ(fight_main_target, c.target);
  }
}
// A slot confirmed by its own direction key, like one confirmed by Enter, is not taken back by
// the pointer resting on another slot's box: the second wheel opens on its first slot and the
// pointer takes nothing until it moves.
TEST_F(Menu, ASlotConfirmedByItsDirectionKeyIsNotTakenBackByTheRestingPointer) {
  battle(1, 1);
  for (int f = 0; f < 60; ++f)
    for (Tween& t : wheel_tweens) t.update();  // the slots at rest
  mouse_x = 200, mouse_y = 220;  // slot 1's box
  frame({});
  ASSERT_EQ(wheel_slot, 1);
  keys.release();
  frame({key_left});
  ASSERT_EQ(wheel_slot, 2);
  keys.release();
  frame({key_left});  // the lit slot's own key confirms it
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  keys.release();
  for (int f = 0; f < 2; ++f) {
    frame({});
    EXPECT_EQ(subwheel_slot, 0) << "frame " << f;
  }
  mouse_y = 221;  // moved: the pointer is back
  frame({});
  EXPECT_EQ(subwheel_slot, 1);
}
// Each treasure command asks its own rage: one point short it is refused, at its cost it is
// taken.
TEST_F(Menu, EachTreasureCommandAsksItsOwnRage) {
  const struct {
    int command, rage;
  } cases[] = {{cmd_gather, 30}, {cmd_dragon_claw, 20}, {cmd_perfect, 10},       {cmd_final_hand, 30},
               {cmd_hide, 50},   {cmd_treasure_flee, 5}, {cmd_group_attack, 30}};
  std::vector<ObjectRecord> objects = {ObjectRecord().name("hero"), ObjectRecord().name("slime").kind(110).level(3),
                                       ObjectRecord().name("sword")};
  for (const auto& c : cases) objects.push_back(charm(std::uint16_t(c.command)));
  install_item_data(objdata_gll(objects));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    for (const int short_by : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "command " << c.command << ", " << short_by << " short");
      clean();
      battle(1, 1);
      equip(5, std::uint16_t(4 + i), std::uint16_t(c.command), 1);
      gmFightMan[0].role->rage = std::int16_t(c.rage - short_by);
      run("rcr");
      ASSERT_EQ(menu_command, c.command);
      run("c");
      EXPECT_EQ(last_message() == cost_short, short_by == 1);
    }
  }
}

// A refusal is told for a second.
TEST_F(Menu, ARefusalIsToldForASecond) {
  battle(1, 1);
  equip(5, gather_charm, cmd_gather, 1);
  gmFightMan[0].role->rage = 29;
  run("rcrc");
  ASSERT_EQ(last_message(), cost_short);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->duration, 1000u);
}


// The guardian panel opens on its first guardian, whichever the last panel was left on.
TEST_F(Menu, TheGuardianPanelOpensOnItsFirstGuardian) {
  battle(3, 1);
  fight_open_menu(1);
  guardian_cursor = 1;  // where an earlier panel was left
  run("lcrc");
  ASSERT_EQ(fight_menu_state, menu_guardians);
  EXPECT_EQ(guardian_cursor, 0);
}


// Cancelling the targets turns the actor back to face the enemies, upright.
TEST_F(Menu, CancellingTheTargetsTurnsTheActorBackUpright) {
  battle(1, 1);
  FightMan& a = gmFightMan[0];
  run("c");
  ASSERT_EQ(fight_menu_state, menu_target);
  a.SetFacing(10, 90, 20);
  run("x");
  EXPECT_EQ(std::vector<float>({a.rot_x, a.rot_y, a.rot_z}), (std::vector<float>{0, 180, 0}));
}


// An attack chosen on the wheel goes to the target selection with the camera taken back from the
// acting unit's close view to the battle's overview.
TEST_F(Menu, AnAttackChosenOnTheWheelTakesTheCameraBackToTheOverview) {
  battle(1, 1);
  gmFightMan[0].pos = G3dVector{100, 20, -300, 0};
  fight_cam_setup = FightCamSetup{};
  fight_cam_setup.point[0] = 1, fight_cam_setup.point[1] = 2, fight_cam_setup.point[2] = 3;
  fight_camera = Camera{};
  view_scale = 3.0f;
  ActMan = 0;
  fight_camera_actor();  // the turn's close view, the overview saved
  ASSERT_EQ(camera_goal(fight_camera).point[0], 100 + 65);
  frame({key_enter});
  ASSERT_EQ(fight_menu_state, menu_target);
  EXPECT_EQ(view_scale, 10.0f);
  const CameraGoal g = camera_goal(fight_camera);
  EXPECT_EQ(std::vector<float>({g.point[0], g.point[1], g.point[2]}), (std::vector<float>{1, 2, 3}));
  view_scale = 10.0f;
  fight_camera = fight_cam_saved = Camera{};
  fight_cam_setup = fight_cam_setup_saved = FightCamSetup{};
}

// An opened wheel's slots fly out from its centre, each frame a third of the way still left, and
// come to rest on their places.
TEST_F(Menu, TheWheelsSlotsFlyOutFromTheCentreAThirdOfTheWayLeftEachFrame) {
  battle(1, 1);
  const struct {
    int slot;
    std::vector<int> x, y;  // where it stands after each of the first three frames
  } cases[] = {{0, {180, 180, 180}, {128, 114, 104}},
               {1, {180, 180, 180}, {171, 185, 195}},
               {2, {160, 146, 137}, {150, 150, 150}},
               {3, {200, 213, 222}, {150, 150, 150}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Tween& t = wheel_tweens[c.slot];
    std::vector<int> x, y;
    for (int f = 0; f < 3; ++f) {
      t.update();
      x.push_back(t.get_x()), y.push_back(t.get_y());
    }
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    for (int f = 0; f < 300 && !t.is_done(); ++f) t.update();
    EXPECT_EQ(std::vector<int>({t.get_x(), t.get_y()}),
              (std::vector<int>{wheel_slot_x[c.slot], wheel_slot_y[c.slot]}));
  }
}

// The resistance option's rows are 35 high from y 120: the pointer on a row's first and last lines
// highlights it, a line above the first row or below the last highlights none.
TEST_F(Menu, TheResistanceRowsRunThirtyFiveHighFromY120) {
  battle(1, 1);
  const struct {
    int y, row;  // -1: the highlight stays where it was
  } cases[] = {{119, -1}, {120, 0}, {154, 0}, {155, 1}, {189, 1}, {190, 2}, {224, 2}, {225, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    fight_menu_state = menu_resist;
    option_rows = 3;
    option_cursor = c.row == 1 ? 2 : 1;
    const int before = option_cursor;
    mouse_x = 200, mouse_y = c.y;
    pointer_keyboard_mode = 0;
    fight_cmd_mouse();
    EXPECT_EQ(option_cursor, c.row < 0 ? before : c.row);
  }
  mouse_x = mouse_y = 0;
}

// The double command's second choice made, the member turns back to face the target of the action
// it runs first, and its script starts so: toward the first enemy (to its front left), not the
// second (front right) it last chose.
TEST_F(Menu, TheDoubleCommandsActorFacesItsFirstActionsTarget) {
  std::vector<ObjectRecord> objects(martial_art, ObjectRecord::empty_record());
  objects[0] = ObjectRecord().name("hero");
  objects[slime - 1] = ObjectRecord().name("slime").kind(110).level(3);
  objects[sword - 1] = ObjectRecord().name("sword");
  objects[double_charm - 1] = charm(cmd_double);
  objects[martial_art - 1] = ObjectRecord().name("palm").kind(300).list_flags(0x80).tag(tag_atk_script, {op16(1)});
  install_item_data(objdata_gll(objects));
  install_atk_data(atk_gll_image({{1, assemble_atk("wait_time 100; end")}}));
  battle(1, 2);
  equip(5, double_charm, cmd_double, 4);
  add_item(&gmFightMan[0].role->arts, martial_art, 1, 2);
  gmFightMan[0].role->rage = 30;
  FightMan& a = gmFightMan[0];
  a.pos = G3dVector{0, 0, -300, 0};
  gmFightMan[6].pos = G3dVector{-300, 0, 300, 0};
  gmFightMan[7].pos = G3dVector{300, 0, 300, 0};
  // The list's draw takes its highlighted art as the chosen action; no list is drawn here.
  const auto art_highlighted = [] { read_Item(martial_art, &chosen_action); };
  run("rcrc");  // the double command, its list
  ASSERT_EQ(fight_menu_state, menu_martial);
  art_highlighted();
  run("cc");  // the first action on the first enemy
  art_highlighted();
  run("cr");  // the second action's target moved on to the second enemy
  ASSERT_EQ(fight_main_target, 7);
  EXPECT_NEAR(a.rot_y, 153.43f, 0.01f) << "facing the second enemy while choosing it";
  run("c");
  ASSERT_EQ(fight_menu_state, menu_closed);
  ASSERT_EQ(atk_slots[0].atk, 1) << "the first action's script plays";
  EXPECT_NEAR(a.rot_y, 206.57f, 0.01f) << "facing the first enemy";
  free_fight_atk_slots();
  free_fight_atk_data();
  fight_cam_setup_saved = fight_cam_setup = FightCamSetup{};
  fight_cam_saved = fight_camera = Camera{};
}

// The list's tabs begin at x 120, where the rows do: a click a pixel left of them leaves the tab,
// a click on their left edge takes the first. The resistance list's columns are 60 wide from 120.
TEST_F(Menu, TheTabsBeginAtTheListsLeftEdge) {
  battle(1, 1);
  for (const auto& [x, hit] : {std::pair{119, false}, std::pair{120, true}}) {
    fight_menu_state = menu_items;
    list_tab = 2;
    mouse_x = x, mouse_y = 70;
    release_keys();
    frame({key_mouse1});
    EXPECT_EQ(list_tab, hit ? 0 : 2) << "a click at x " << x;
  }
  for (const auto& [x, column] : {std::pair{120, 0}, std::pair{179, 0}, std::pair{180, 1}}) {
    fight_menu_state = menu_resist;
    resist_column = 1 - column;
    mouse_x = x, mouse_y = 75;
    pointer_keyboard_mode = 0;
    fight_cmd_mouse();
    EXPECT_EQ(resist_column, column) << "the pointer at x " << x;
  }
  resist_column = 0;
  mouse_x = mouse_y = 0;
}

// Each character's second wheels: the left one (from slot 2) its own commands, the right one
// (from slot 3) 物品 alone while no treasure is worn. The third character's right wheel is not
// the machine wheel listed after it.
TEST_F(Menu, EachCharactersSecondWheelsHoldItsOwnCommands) {
  using Wheel = std::vector<int>;
  const struct {
    int character;
    const char* steps;
    Wheel commands;
  } cases[] = {
      {0, "lc", {cmd_martial, cmd_special, 0, 0}},  {0, "rc", {cmd_items, 0, 0, 0}},
      {1, "lc", {cmd_magic, 0, cmd_capture, cmd_guardians}}, {1, "rc", {cmd_items, 0, 0, 0}},
      {2, "lc", {cmd_mechanisms, cmd_special, 0, 0}}, {2, "rc", {cmd_items, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << " " << c.steps);
    clean();
    battle(3, 1);
    fight_open_menu(c.character);
    run(c.steps);
    ASSERT_EQ(fight_menu_state, menu_subwheel);
    EXPECT_EQ(Wheel(std::begin(subwheel_cmds), std::end(subwheel_cmds)), c.commands);
    EXPECT_EQ(menu_command, c.commands[0]) << "the first slot is lit";
  }
}

// An action aimed at one unit of the party's side keeps that unit in sight: the other called
// monsters, shown while the cursor chose, fade out again over the frames that follow the confirm.
TEST_F(Menu, ConfirmingOneAllyFadesTheOtherCalledMonstersOut) {
  const struct {
    int target;
    int alpha_2, alpha_3;  // of the called monsters in units 2 and 3, once the fades are over
  } cases[] = {{1, 0, 0}, {2, 255, 0}, {3, 0, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    clean();
    battle(4, 1);
    add_item(&party_bag, herb, 2, 2);
    for (int k : {2, 3}) {
      gmFightMan[k].SetGuest(1);
      gmFightMan[k].StartFade(1, 20);
      gmFightMan[k].alpha = 0;  // faded out, as a called monster waits
    }
    run("rcc");
    ASSERT_EQ(fight_menu_state, menu_items);
    run("c");  // the list's confirm takes the herb on its cursor row
    ASSERT_EQ(fight_menu_state, menu_target);
    ASSERT_EQ(target_on_allies, 1);
    while (fight_main_target != c.target && fight_main_target < 3) run("r");
    ASSERT_EQ(fight_main_target, c.target);
    for (int f = 0; f < 3; ++f)
      for (int k : {2, 3}) gmFightMan[k].Draw();  // both seen fading in while the cursor chooses
    run("c");
    for (int f = 0; f < 20; ++f)
      for (int k : {2, 3}) gmFightMan[k].Draw();
    EXPECT_EQ(gmFightMan[2].alpha, c.alpha_2);
    EXPECT_EQ(gmFightMan[3].alpha, c.alpha_3);
  }
}

// A capture confirmed with room for the monster closes the menu: the member's turn goes on to
// its capture.
TEST_F(Menu, ACaptureWithRoomClosesTheMenuAndTheMemberCaptures) {
  free_all_houses();
  add_default_house(9901, 5700, 200, 5700, 0);  // a hut with room
  battle(1, 1);
  menu_command = cmd_capture;
  target_from_wheel();
  ASSERT_EQ(fight_menu_state, menu_target);
  run("c");
  EXPECT_EQ(last_message(), "");
  EXPECT_EQ(fight_menu_state, menu_closed);
  EXPECT_EQ(fight_menu_open, 0);
  EXPECT_EQ(gmFightMan[0].GetState(), cmd_capture);
  free_all_houses();
}

// The resistance menu's two columns are boxes 60 wide from x 120, y 60 to 89: the pointer over
// one lights it, and just past any edge of the pair the lit column stays.
TEST_F(Menu, TheResistanceColumnsAreTwoBoxesAndThePointerPastThemChoosesNone) {
  battle(1, 1);
  const struct {
    int x, y, column;  // -1: the lit column stays
  } cases[] = {{119, 70, -1}, {120, 70, 0}, {179, 70, 0}, {180, 70, 1}, {239, 70, 1},
               {240, 70, -1}, {150, 59, -1}, {150, 60, 0}, {210, 89, 1}, {210, 90, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    for (const int before : {0, 1}) {
      fight_menu_state = menu_resist;
      option_rows = 2;
      resist_column = before;
      mouse_x = c.x, mouse_y = c.y;
      pointer_keyboard_mode = 0;
      fight_cmd_mouse();
      EXPECT_EQ(resist_column, c.column < 0 ? before : c.column);
    }
  }
  mouse_x = mouse_y = 0;
}

// A list's rows are 30 high from y 90, between x 120 and 359: the pointer on a row's first and
// last lines highlights it; a line above the first row or below the last highlights none.
TEST_F(Menu, TheListRowsRunThirtyHighFromY90) {
  battle(1, 1);
  const struct {
    int x, y, row;  // -1: the highlight stays where it was
  } cases[] = {{200, 89, -1},  {200, 90, 0},  {200, 119, 0}, {200, 120, 1}, {200, 149, 1},
               {200, 150, 2},  {200, 239, 4}, {200, 240, -1}, {119, 100, -1}, {359, 100, 0}, {360, 100, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    fight_menu_state = menu_special;
    menu_list.item_count = menu_list.visible_rows = 5;
    menu_list.top_item = 0;
    menu_list.cursor_row = c.row == 3 ? 2 : 3;
    const int before = menu_list.cursor_row;
    mouse_x = c.x, mouse_y = c.y;
    pointer_keyboard_mode = 0;
    fight_cmd_mouse();
    EXPECT_EQ(menu_list.cursor_row, c.row < 0 ? before : c.row);
  }
  mouse_x = mouse_y = 0;
  menu_list = ScrollList{};
  fight_menu_state = menu_closed;
}
}  // namespace
}  // namespace fight_menu_test
