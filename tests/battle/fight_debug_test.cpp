// The battle's developer tools: the console takes every key, the edit mode's camera kept or
// thrown away and its keys, the Ctrl keys' bounds and switches, and the debug ATK call.
#include "battle/fight_action.h"
#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/debug/fight_debug.h"
#include "battle/menu/fight_menu.h"
#include "battle/hud/monster_panel.h"
#include "battle/hud/fight_hud.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/key_mapping.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/view_zoom.h"
#include "tests/battle/battle_test.h"
#include "tests/battle/key_driver.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "ui/talk_msg.h"
#include "data/map_role.h"
#include "field/edit_mode_seams.h"

namespace fight_debug_test {
namespace {
using namespace battle_test;

class DevTools : public BattleTest {
 protected:
  DevTools() { clean(); }
  ~DevTools() override { clean(); }
  void clean() {
    reset();
    for (int f : {flag_developer_keys, flag_console_open, flag_edit_mode, flag_edit_role_mode, flag_collision_view})
      clear_flag(f);
    fight_menu_reset();
    fight_invincible = fight_no_flee = fight_enemy_lock = fight_party_lock = 0;
    debug_atk_enemy = debug_atk_script = 0;
    fight_unit_effects.paused = fight_effects.paused = 0;
    fight_cam_setup = FightCamSetup{};
    fight_camera = Camera{};
    view_scale = 10.0f, view_near = 200.0f, view_far = 10000.0f;
    fight_field_index = 0;
    reset_edit_mode();
    edit_unit = edit_enemy_cursor = 0;
    mouse_x = mouse_y = 0;
    keys.release();
    del_all_talkmsg();
  }
  void frame(std::initializer_list<KeyCode> down) { keys.frame(down, fight_debug_input); }
  void party(int members, int enemies) {
    for (int i = 0; i < members; ++i) member(i, 1, 40, 100);
    for (int k = 0; k < enemies; ++k) enemy(k, 2);
    fight_ally_count = std::int16_t(members);
    fight_enemy_count = std::int16_t(enemies);
  }
  KeyDriver keys;
};

TEST_F(DevTools, TheOpenConsoleTakesEveryKeyOfTheBattle) {
  party(1, 1);
  fight_open_menu(0);
  set_flag(flag_developer_keys);
  set_flag(flag_console_open);
  frame({key_enter});
  frame({});
  frame({key_f1 + 1});
  EXPECT_EQ(fight_menu_state, menu_wheel) << "no command menu";
  EXPECT_FALSE(test_flag(flag_edit_mode)) << "no developer key";
  clear_flag(flag_console_open);
  keys.release();
  frame({key_enter});
  EXPECT_EQ(fight_menu_state, menu_target);
}

TEST_F(DevTools, LeavingEditModeWithF2PutsBackTheCameraAndWithEnterKeepsIt) {
  party(1, 1);
  set_flag(flag_developer_keys);
  fight_cam_setup.point[0] = 15;
  fight_cam_setup.distance[0] = fight_cam_setup.distance[1] = 1600;
  fight_camera.set_point_interp(3), fight_camera.set_angle_interp(3), fight_camera.set_dist_interp(3);
  frame({key_f1 + 1});
  ASSERT_TRUE(test_flag(flag_edit_mode));
  EXPECT_EQ(fight_unit_effects.paused, 1);
  EXPECT_EQ(fight_effects.paused, 1);
  EXPECT_EQ(fight_camera.get_point_interp(), 1) << "the edit camera snaps";
  EXPECT_EQ(fight_camera.get_angle_interp(), 1) << "its turns too";
  EXPECT_EQ(fight_camera.get_dist_interp(), 1) << "and its distance";
  keys.release();
  frame({key_home});
  frame({});
  frame({'s'});
  EXPECT_EQ(fight_cam_setup.distance[0], 1650);
  EXPECT_EQ(view_scale, 10.5f);
  view_near = 180.0f, view_far = 9000.0f;
  keys.release();
  frame({key_f1 + 1});
  EXPECT_FALSE(test_flag(flag_edit_mode));
  EXPECT_EQ(fight_cam_setup.distance[0], 1600) << "F2 throws the edits away";
  EXPECT_EQ(view_scale, 10.0f);
  EXPECT_EQ(view_near, 200.0f);
  EXPECT_EQ(view_far, 10000.0f);
  EXPECT_EQ(fight_camera.get_point_interp(), 3);
  EXPECT_EQ(fight_unit_effects.paused, 0);
  keys.release();
  frame({key_f1 + 1});
  keys.release();
  frame({key_home});
  keys.release();
  view_near = 180.0f;
  frame({key_enter});
  EXPECT_FALSE(test_flag(flag_edit_mode));
  EXPECT_EQ(fight_cam_setup.distance[0], 1650) << "Enter keeps them";
  EXPECT_EQ(view_near, 180.0f);
  EXPECT_EQ(fight_camera.get_point_interp(), 1);
  EXPECT_EQ(fight_effects.paused, 0);
}

TEST_F(DevTools, EditModeTakesTheMenusKeys) {
  party(1, 1);
  fight_open_menu(0);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  keys.release();
  frame({key_enter});  // keeps the edits, and the menu gets no key this frame
  EXPECT_EQ(fight_menu_state, menu_wheel);
}

TEST_F(DevTools, TheEditKeysStopAtTheirBoundsOnlyDownward) {
  party(1, 1);
  set_flag(flag_developer_keys);
  fight_cam_setup.distance[0] = fight_cam_setup.distance[1] = 120;
  frame({key_f1 + 1});
  for (int i = 0; i < 3; ++i) {
    keys.release();
    frame({key_end});
  }
  EXPECT_EQ(fight_cam_setup.distance[0], 50);
  keys.release();
  mouse_y = 100;
  frame({key_mouse2});
  mouse_y = 0;  // a drag of -50 pixels: -250
  frame({key_mouse2});
  EXPECT_EQ(fight_cam_setup.distance[0], 20);
  mouse_y = 100;
  frame({key_mouse2});
  EXPECT_EQ(fight_cam_setup.distance[0], 520) << "a downward drag has no upper bound";
}

TEST_F(DevTools, ArrowsMoveThePointByTheCamerasYawAndDragTheChosenUnit) {
  struct Case {
    int base;
    float yaw, dx, dz;
  } cases[] = {{180, 0, 0, 1}, {0, 0, 0, -1}, {90, 0, 1, 0}, {270, 0, -1, 0}, {180, 90, -1, 0}};
  for (const Case& c : cases) {
    float dx = 0, dz = 0;
    edit_arrow_step(c.base, c.yaw, &dx, &dz);
    EXPECT_NEAR(dx, c.dx, 1e-3) << c.base << " " << c.yaw;
    EXPECT_NEAR(dz, c.dz, 1e-3) << c.base << " " << c.yaw;
  }
  party(2, 1);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  keys.release();
  frame({'z'});
  ASSERT_TRUE(test_flag(flag_edit_role_mode));
  keys.release();
  frame({key_right});
  EXPECT_NEAR(gmFightMan[0].pos.x, 100, 1e-3) << "before any Caps Lock the arrows drag unit 0";
  EXPECT_NEAR(edit_point[0], 100, 1e-3);
}

TEST_F(DevTools, TheEditKeysMoveTheCameraWhileTheBattleStandsStill) {
  party(4, 1);
  gmFightMan[2].pos = G3dVector{70, 80, -40, 0};
  gmFightMan[3].pos = G3dVector{-300, 10, 10, 0};
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  const struct { KeyCode key; float x, y, z; } cases[] = {
      {key_right, 100, 0, 0},     // along the ground by the yaw
      {key_page_up, 100, 50, 0},  // up
      {'3', 70, 80, -40},         // onto party unit 2
      {'4', 70, 80, -40},         // the keys reach the first three units only
  };
  for (const auto& c : cases) {
    keys.release();
    frame({c.key});
    fight_update();
    float x = 0, y = 0, z = 0;
    fight_camera.get_point(&x, &y, &z, nullptr, nullptr, nullptr);
    EXPECT_NEAR(x, c.x, 1e-3) << int(c.key);
    EXPECT_NEAR(y, c.y, 1e-3) << int(c.key);
    EXPECT_NEAR(z, c.z, 1e-3) << int(c.key);
  }
}

// Caps Lock steps the edit point through the standing enemies, skipping the fallen; the press that
// takes the last one sends the cursor back to the first.
TEST_F(DevTools, CapsLockCyclesThroughTheStandingEnemies) {
  party(1, 3);
  for (int k = 0; k < 3; ++k) gmFightMan[fight_first_enemy + k].pos = G3dVector{100.0f * float(k + 1), 0, 300, 0};
  gmFightMan[fight_first_enemy + 1].SetDead(1);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  std::vector<int> units;
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    keys.release();
    frame({key_caps_lock});
    units.push_back(edit_unit);
    xs.push_back(edit_point[0]);
  }
  EXPECT_EQ(units, (std::vector<int>{6, 8, 6, 8}));
  EXPECT_EQ(xs, (std::vector<float>{100, 300, 100, 300}));
}

// The edit mode's view keys: S and D the view scale by a half, K and J the near plane by one.
TEST_F(DevTools, TheEditModesViewKeysStepTheScaleAndTheNearPlane) {
  party(1, 1);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  const struct {
    KeyCode key;
    float scale, near_plane;
  } cases[] = {{'s', 10.5f, 200}, {'d', 10.0f, 200}, {'k', 10.0f, 201}, {'j', 10.0f, 200}};
  for (const auto& c : cases) {
    keys.release();
    frame({c.key});
    EXPECT_EQ(view_scale, c.scale) << char(c.key);
    EXPECT_EQ(view_near, c.near_plane) << char(c.key);
  }
}

// The left drag turns the camera by half the pointer's move (yaw wraps both ways, pitch stops at 90);
// Shift with the arrows turns it a degree at a time.
TEST_F(DevTools, TheLeftDragAndShiftArrowsTurnTheCamera) {
  party(1, 1);
  set_flag(flag_developer_keys);
  fight_cam_setup.angles[0] = 10, fight_cam_setup.angles[1] = 350;
  fight_cam_setup.distance[0] = 500;
  frame({key_f1 + 1});
  keys.release();
  mouse_x = 100, mouse_y = 100;
  frame({key_mouse1});
  mouse_x = 140, mouse_y = 0;
  frame({key_mouse1});
  EXPECT_EQ(fight_cam_setup.angles[1], 10.0f) << "350 + 20, wrapped";
  EXPECT_EQ(fight_cam_setup.angles[0], 60.0f) << "10 - (-100 / 2)";
  float pitch = -1, turned = -1, roll = -1;
  fight_camera.get_angles(&pitch, &turned, &roll, nullptr, nullptr, nullptr);
  EXPECT_EQ(pitch, 60.0f) << "the camera is given the dragged angles";
  EXPECT_EQ(turned, 10.0f);
  EXPECT_EQ(roll, fight_cam_setup.angles[2]) << "the drag keeps the roll";
  mouse_y = -200;
  frame({key_mouse1});
  EXPECT_EQ(fight_cam_setup.angles[0], 90.0f) << "held at 90";
  mouse_x = 100;
  frame({key_mouse1});
  EXPECT_EQ(fight_cam_setup.angles[1], 350.0f) << "10 - 20, wrapped below 0";
  mouse_x = 140;
  frame({key_mouse1});
  EXPECT_EQ(fight_cam_setup.angles[1], 10.0f);
  const struct {
    KeyCode key;
    float pitch, yaw;
  } turns[] = {{key_left, 90, 9}, {key_right, 90, 10}, {key_down, 89, 10}, {key_up, 90, 10}};
  for (const auto& t : turns) {
    keys.release();
    frame({key_lshift, t.key});
    EXPECT_EQ(fight_cam_setup.angles[0], t.pitch) << int(t.key);
    EXPECT_EQ(fight_cam_setup.angles[1], t.yaw) << int(t.key);
  }
  EXPECT_NEAR(edit_point[0], 0, 1e-3) << "Shift's arrows turn; they do not move the point";
  // Shift without an arrow leaves the camera's goal where it was.
  fight_camera.set_angles(0, 100, 0);
  fight_cam_setup.angles[1] = 200;
  keys.release();
  frame({key_lshift});
  float yaw = 0;
  fight_camera.get_angles(nullptr, &yaw, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(yaw, 100.0f);
}

// Ctrl+W fells every standing enemy and decides the battle; Ctrl+Z makes the party fast and
// strong; Ctrl+3 and Ctrl+4 throw the enemy side's talismans; F3 opens and closes the monster
// panel with every value; F4 switches the collision view.
TEST_F(DevTools, TheCtrlKeysAndTheFunctionKeysDoWhatTheyName) {
  party(1, 2);
  set_flag(flag_developer_keys);
  gmFightMan[0].role->object_id = 1;
  frame({key_lctrl, 'w'});
  EXPECT_EQ(gmFightMan[fight_first_enemy].CurrentHp(), 0);
  EXPECT_EQ(gmFightMan[fight_first_enemy + 1].CurrentHp(), 0);
  EXPECT_EQ(fight_enemies_out, 2);
  EXPECT_EQ(battle_over, 1);
  EXPECT_TRUE(fight_flags & fight_turn_ended);
  battle_over = 0;
  keys.release();
  member(1, 1, 40, 100).role->stats[8] = 12;  // a record without an object keeps its attack
  fight_ally_count = 2;
  frame({key_lctrl, 'z'});
  EXPECT_EQ(gmFightMan[0].speed, 50);
  EXPECT_EQ(gmFightMan[0].role->stats[8], 999);
  EXPECT_EQ(gmFightMan[1].speed, 50);
  EXPECT_EQ(gmFightMan[1].role->stats[8], 12);
  keys.release();
  talisman_clear();
  frame({key_lctrl, '3'});
  talisman_land();
  EXPECT_EQ(std::vector<int>({talisman_count, talisman_element}), (std::vector<int>{3, 1})) << "five, capped at 3";
  keys.release();
  frame({key_lctrl, '4'});
  talisman_land();
  EXPECT_EQ(talisman_element, 2) << "three of element 2 replace them";
  talisman_clear();
  for (int open : {1, 0}) {
    keys.release();
    frame({key_f1 + 2});
    EXPECT_EQ(monster_info_shown, open);
    EXPECT_EQ(see_through_result, open);
  }
  for (bool on : {true, false}) {
    keys.release();
    frame({key_f1 + 3});
    EXPECT_EQ(test_flag(flag_collision_view) != 0, on);
  }
}

// The developer's defeat key fells the battle's enemies only: a unit standing in the slot after
// them (a former battle's third enemy) is left as it is.
TEST_F(DevTools, TheDefeatKeyFellsOnlyTheBattlesEnemies) {
  party(1, 2);
  FightMan& beyond = enemy(2, 2);
  const std::int32_t hp = beyond.CurrentHp();
  ASSERT_GT(hp, 0);
  set_flag(flag_developer_keys);
  gmFightMan[0].role->object_id = 1;
  frame({key_lctrl, 'w'});
  EXPECT_EQ(gmFightMan[fight_first_enemy + 1].CurrentHp(), 0);
  EXPECT_EQ(beyond.CurrentHp(), hp);
  EXPECT_EQ(beyond.IsDead(), 0);
  battle_over = 0;
  keys.release();
}

TEST_F(DevTools, TheFieldRecordStepsStopAtBothEnds) {
  party(1, 1);
  set_flag(flag_developer_keys);
  frame({key_lctrl, '1'});
  EXPECT_EQ(fight_field_index, 0);
  fight_field_index = 999;
  keys.release();
  frame({key_lctrl, '2'});
  EXPECT_EQ(fight_field_index, 999);
}

TEST_F(DevTools, TheFieldSwitchKeepsTheDecorationsAnimation) {
  party(1, 1);
  set_flag(flag_developer_keys);
  fight_field_index = 1;
  fight_field_deco.frame = 7;
  fight_field_deco.cell = 3;
  frame({key_lctrl, '1'});
  ASSERT_EQ(fight_field_index, 0);
  EXPECT_EQ(fight_field_deco.frame, 7) << "only the world model changes";
  EXPECT_EQ(fight_field_deco.cell, 3);
  fight_field_deco = ActInstance{};
}

TEST_F(DevTools, TheEndKeyEndsTheFrameWithTheBattle) {
  party(1, 1);
  set_flag(flag_developer_keys);
  monster_info_shown = see_through_result = 0;
  const int mode = GameMode;
  frame({key_lctrl, 'q', key_f1 + 2});
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(see_through_result, 0) << "no key of the ended battle is read";
  monster_info_shown = see_through_result = 0;
  GameMode = mode;
}

TEST_F(DevTools, HealingGoesThroughInvincibilityAndWoundingDoesNot) {
  party(2, 1);
  set_flag(flag_developer_keys);
  frame({key_lctrl, 'x'});
  ASSERT_EQ(fight_invincible, 1);
  keys.release();
  frame({key_lctrl, 'd'});
  EXPECT_EQ(gmFightMan[0].role->hp, 40) << "invincible: no wound";
  keys.release();
  frame({key_lctrl, 'c'});
  EXPECT_EQ(gmFightMan[0].role->hp, 100);
  EXPECT_EQ(gmFightMan[1].role->hp, 100);
  EXPECT_EQ(fight_invincible, 1) << "on again after the heal";
  keys.release();
  frame({key_lctrl, 'x'});
  keys.release();
  frame({key_lctrl, 'd'});
  EXPECT_EQ(gmFightMan[0].role->hp, 50);
}

// Ctrl+C heals and fills the rage of the standing members, the withdrawn among them, and leaves
// the fallen down; Ctrl+D passes over the withdrawn.
TEST_F(DevTools, TheHealAndTheWoundPassOverTheFallenAndTheWithdrawn) {
  party(3, 1);
  set_flag(flag_developer_keys);
  gmFightMan[0].role->rage = 30;
  gmFightMan[1].role->hp = 0;
  gmFightMan[1].SetDead(1);
  gmFightMan[2].SetWithdrawn(1);
  frame({key_lctrl, 'c'});
  EXPECT_EQ(gmFightMan[0].role->hp, 100);
  EXPECT_EQ(gmFightMan[0].role->rage, 100) << "30 + 100, capped";
  EXPECT_EQ(gmFightMan[1].role->hp, 0) << "the fallen stay down";
  EXPECT_EQ(gmFightMan[2].role->hp, 100) << "a withdrawn member is healed";
  keys.release();
  frame({key_lctrl, 'd'});
  EXPECT_EQ(gmFightMan[0].role->hp, 50);
  EXPECT_EQ(gmFightMan[2].role->hp, 100) << "a withdrawn member is not wounded";
}

// Ctrl+D wounds the party by 50; only a member who falls by it asks for the result check.
TEST_F(DevTools, AWoundAsksForTheResultCheckOnlyWhenSomeoneFalls) {
  const struct {
    int hp;
    bool falls;
  } cases[] = {{100, false}, {40, true}};
  for (const auto& c : cases) {
    party(1, 1);
    set_flag(flag_developer_keys);
    gmFightMan[0].role->hp = c.hp;
    fight_flags &= ~fight_turn_ended;
    fight_fallen_count = 0;
    frame({key_lctrl, 'd'});
    keys.release();
    EXPECT_EQ((fight_flags & fight_turn_ended) != 0, c.falls) << c.hp;
    EXPECT_EQ(fight_fallen_count, c.falls ? 1 : 0) << c.hp;
  }
}

TEST_F(DevTools, TheSwitchesToggleWithCtrlAndOutliveABattlesStart) {
  party(1, 1);
  set_flag(flag_developer_keys);
  struct Case {
    KeyCode key;
    int* value;
  } cases[] = {{'v', &fight_enemy_lock}, {'t', &fight_party_lock}, {'f', &fight_no_flee}, {'x', &fight_invincible}};
  for (const Case& c : cases) {
    keys.release();
    frame({key_lctrl, c.key});
    EXPECT_EQ(*c.value, 1) << char(c.key);
    keys.release();
    frame({c.key});
    EXPECT_EQ(*c.value, 1) << "without Ctrl nothing changes";
  }
  EXPECT_EQ(fight_side_locked(6), 1);
  EXPECT_EQ(fight_side_locked(0), 1);
  fight_enemy_lock = 0;
  EXPECT_EQ(fight_side_locked(6), 0);
  fight_menu_reset();
  EXPECT_EQ(fight_party_lock, 1) << "a battle's start keeps the switches";
  del_all_talkmsg();
}

TEST_F(DevTools, TheDebugAtkCallPlaysOnEnemyOnesUnitAndRepeatsWithCtrlR) {
  install_atk_data(fixtures::atk_gll_image({{40, fixtures::assemble_atk("end")}}));
  atk_last_started = 0;
  std::vector<fixtures::ObjectRecord> objects(5407);
  objects.back().name("forced");  // object 5407: the debug action's record
  install_item_data(fixtures::objdata_gll(objects));
  party(1, 2);
  set_flag(flag_developer_keys);
  frame({key_lctrl, 'r'});
  EXPECT_EQ(ActMan, -1) << "no call yet: nothing";
  fight_open_menu(0);  // a member was choosing
  fight_debug_atk(1, 40);
  EXPECT_EQ(ActMan, 6);
  EXPECT_EQ(fight_menu_state, 0) << "the member's menu closes";
  EXPECT_EQ(fight_menu_open, 0);
  EXPECT_EQ(fight_main_target, 0);
  EXPECT_EQ(fight_action.actor, &gmFightMan[6]);
  EXPECT_EQ(fight_action.target_count, 1);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[0]);
  EXPECT_EQ(debug_atk_enemy, 1);
  EXPECT_EQ(debug_atk_script, 40);
  EXPECT_EQ(atk_last_started, 40) << "its script started";
  EXPECT_STREQ(chosen_action.NAME, "forced");
  free_fight_atk_data();
  install_item_data({});
  for (std::uint16_t n : {0, 3, 11}) {
    ActMan = 0;
    fight_debug_atk(n, 40);
    EXPECT_EQ(ActMan, 0) << "enemy " << n << " is not in this battle";
  }
  ActMan = -1;
  fight_debug_atk(2, 41);
  ActMan = -1;
  keys.release();
  frame({key_lctrl, 'r'});
  EXPECT_EQ(ActMan, 7);
}

// A battle that ends while edit mode holds the effects leaves none held for the next one.
TEST_F(DevTools, TheEndOfABattleInEditModeLetsTheEffectsGo) {
  const fixtures::TempFolder folder{true};
  const kit::BattlefieldInstall battlefield(folder, 1);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  ASSERT_EQ(fight_unit_effects.paused, 1);
  ASSERT_EQ(fight_effects.paused, 1);
  fight_end();
  EXPECT_EQ(fight_unit_effects.paused, 0);
  EXPECT_EQ(fight_effects.paused, 0);
}

TEST_F(DevTools, F1ReadsTheAtkScriptsAgainAndSaysSo) {
  party(1, 1);
  set_flag(flag_developer_keys);
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;  // the narrator speaks the word
  const int roles = gmMapRoleCount;
  gmMapRoleCount = 1;
  frame({key_f1});
  EXPECT_EQ(talkmsg_count(), 1);
  del_all_talkmsg();
  gmMapRole[0] = MapRole{};
  gmMapRoleCount = roles;
}


// In edit mode the keys 1, 2 and 3 point the camera at the party's first, second and third
// member; a key past the party's members leaves the point where it is.
TEST_F(DevTools, TheNumberKeysPointTheCameraAtTheMembers) {
  party(2, 1);
  gmFightMan[0].pos = {10, 80, -400, 1};
  gmFightMan[1].pos = {-150, 80, -420, 1};
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  keys.release();
  ASSERT_TRUE(test_flag(flag_edit_mode));
  const struct {
    KeyCode key;
    float x, z;
  } cases[] = {{'2', -150, -420}, {'1', 10, -400}, {'3', 10, -400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(char(c.key));
    frame({c.key});
    keys.release();
    EXPECT_NEAR(edit_point[0], c.x, 1e-3);
    EXPECT_NEAR(edit_point[2], c.z, 1e-3);
    EXPECT_NEAR(fight_cam_setup.point[0], c.x, 1e-3) << "the camera's goal follows";
  }
}


// An arrow's step turns with the camera's yaw past a whole turn as within one: 450 degrees steps
// as 90 does.
TEST_F(DevTools, AnArrowsStepWrapsTheYawPastAWholeTurn) {
  const struct {
    int base;
    float yaw;
  } cases[] = {{270, 180}, {180, 270}, {90, 359}};
  for (const auto& c : cases) {
    float dx = 0, dz = 0, wx = 0, wz = 0;
    edit_arrow_step(c.base, c.yaw, &dx, &dz);
    edit_arrow_step((c.base + int(c.yaw)) % 360, 0, &wx, &wz);
    EXPECT_NEAR(dx, wx, 1e-4) << c.base << " " << c.yaw;
    EXPECT_NEAR(dz, wz, 1e-4) << c.base << " " << c.yaw;
  }
}


// A unit dragged in edit mode stands on the edit point whole: the height Page Up gave it too.
TEST_F(DevTools, ADraggedUnitTakesTheEditPointsHeight) {
  party(2, 1);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  keys.release();
  frame({'z'});
  ASSERT_TRUE(test_flag(flag_edit_role_mode));
  keys.release();
  frame({key_page_up});
  keys.release();
  frame({key_right});
  ASSERT_NE(edit_point[1], edit_point[2]) << "the height tells from the depth";
  EXPECT_NEAR(gmFightMan[0].pos.x, edit_point[0], 1e-3);
  EXPECT_NEAR(gmFightMan[0].pos.y, edit_point[1], 1e-3);
  EXPECT_NEAR(gmFightMan[0].pos.z, edit_point[2], 1e-3);
}

// The right drag moves the camera in and out by five times the pointer's rise or fall, the eye
// and the look alike; pulling in stops at 20, and a hold that does not move keeps a distance
// the battle set nearer than that.
TEST_F(DevTools, TheRightDragMovesTheCameraInAndOut) {
  party(1, 1);
  set_flag(flag_developer_keys);
  frame({key_f1 + 1});
  keys.release();
  fight_cam_setup.distance[0] = 100;
  const struct {
    int mouse_y;
    float distance;
  } steps[] = {{100, 100}, {110, 150}, {104, 120}, {0, 20}, {-50, 20}, {-40, 70}};
  for (const auto& s : steps) {
    mouse_y = s.mouse_y;
    frame({key_mouse2});
    EXPECT_EQ(fight_cam_setup.distance[0], s.distance) << s.mouse_y;
    EXPECT_EQ(fight_cam_setup.distance[1], s.distance) << s.mouse_y;
    float eye = 0, look = 0;
    fight_camera.get_distance(&eye, nullptr);
    fight_camera.get_look_distance(&look, nullptr);
    EXPECT_EQ(eye, s.distance) << s.mouse_y;
    EXPECT_EQ(look, s.distance) << s.mouse_y;
  }
  fight_cam_setup.distance[0] = 10;
  frame({key_mouse2});
  EXPECT_EQ(fight_cam_setup.distance[0], 10.0f) << "held still";
}
}  // namespace
}  // namespace fight_debug_test
