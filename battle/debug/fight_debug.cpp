// The battle's developer keys and the debug ATK call.
#include "battle/debug/fight_debug.h"
#include "battle/fight_message.h"

#include "battle/atk/atk_script.h"
#include "battle/battlefield.h"
#include "battle/debug/fight_debug_atk.h"
#include "battle/fame/fame.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "battle/hud/fight_hud.h"
#include "battle/hud/monster_panel.h"
#include "battle/menu/fight_menu.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "data/object_db.h"
#include "g3d/act_animation.h"
#include "g3d/model_cache.h"
#include "g3d/renderer.h"
#include "ui/talk_msg.h"

// A reference, not a copy: fight_invincible and fight_hp_changes_suspended are the same int, so
// the x key's toggle and the ChangeHp suppression always agree.
int& fight_invincible = fight_hp_changes_suspended;
int fight_no_flee = 0;
int fight_enemy_lock = 0;
int fight_party_lock = 0;

namespace {
constexpr char invincible_on[] = "\xB6}\xB1\xD2\xB5L\xBC\xC4!!%Q";              // 開啟無敵!!%Q
constexpr char invincible_off[] = "\xC3\xF6\xB3\xAC\xB5L\xBC\xC4!!%Q";         // 關閉無敵!!%Q
constexpr char enemy_lock_on[] = "\xB6}\xB1\xD2\xC2\xEA\xA9w\xBC\xC4\xA4H!!%Q";   // 開啟鎖定敵人!!%Q
constexpr char enemy_lock_off[] = "\xC3\xF6\xB3\xAC\xC2\xEA\xA9w\xBC\xC4\xA4H!!%Q";  // 關閉鎖定敵人!!%Q
constexpr char party_lock_on[] = "\xB6}\xB1\xD2\xC2\xEA\xA9w\xA7\xDA\xA4\xE8!!%Q";   // 開啟鎖定我方!!%Q
constexpr char party_lock_off[] = "\xC3\xF6\xB3\xAC\xC2\xEA\xA9w\xA7\xDA\xA4\xE8!!%Q";  // 關閉鎖定我方!!%Q
constexpr char no_flee_on[] = "\xA4\xA3\xAF\xE0\xB0k\xB6]!!%Q";  // 不能逃跑!!%Q
constexpr char no_flee_off[] = "\xA5i\xA5H\xB0k\xB6]!!%Q";       // 可以逃跑!!%Q
constexpr int key_box_ms = 200;
constexpr int last_field_index = 999;

// Any nonzero value becomes 0 and 0 becomes 1; the text that fight_note shows follows the new
// value.
void toggle(int& value, const char* on, const char* off) {
  value = !value;
  fight_note(value ? on : off, key_box_ms);
}

// Either Ctrl key counts; fight_debug_input runs ctrl_keys only while one is held.
bool ctrl_held() { return grp_input.key_down(key_lctrl) || grp_input.key_down(key_rctrl); }


// The battlefield world of record index, only the world model: the record, fog and units stay.
void rebuild_world(std::uint16_t index) {
  // The scratch record is zero-initialised, so a refused or failed read hands load_field_world 0,
  // 0, the empty-record world; the battle's own record, fog and units are not touched.
  BattlefieldRecord scratch{};
  load_field(&scratch, index);
  renderer.flush_textures();
  load_field_world(scratch.world_act, scratch.world_qq);
}

void heal_party() {
  // The switch is saved and restored around the loop so the developer's setting survives the heal.
  const int was = fight_invincible;
  fight_invincible = 0;  // the heal goes through even for an invincible party
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    // Dead units are skipped, so the heal never revives anyone.
    if (u.IsDead()) continue;
    u.ChangeHp(-9999, 9999, 9999);
    u.GainRage(1, 100, -1);
  }
  fight_invincible = was;
}

void wound_party() {
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    // Unlike the heal, withdrawn units are also skipped; a nonzero ChangeHp result is taken as a
    // fall, which is reported through fight_unit_fell.
    if (u.IsDead() || u.IsWithdrawn()) continue;
    if (!u.ChangeHp(50, 0, 0)) continue;
    fight_unit_fell(&u);
    fight_flags |= fight_turn_ended;  // a fall asks for the result check
  }
}

void defeat_enemies() {
  // Enemy slots run from fight_first_enemy up to fight_enemy_end(); each living enemy is hit,
  // changed by 99999 HP and reported as fallen, and its monster record's level goes to
  // treasure_event.
  for (int k = fight_first_enemy; k < fight_enemy_end(); ++k) {
    FightMan& u = gmFightMan[k];
    if (u.IsDead()) continue;
    u.SetHitState(1);
    u.ChangeHp(99999, 0, 0);
    fight_unit_fell(&u);
    ItemData rec{};
    u.GetMonsterRecord(&rec);
    treasure_event(6, 1, rec.level);
  }
  // The turn-ended flag and battle_over are set even when no enemy was alive.
  fight_flags |= fight_turn_ended;
  battle_over = 1;
}

void speed_up_party() {
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    if (u.IsDead()) continue;
    u.SetSpeed(50);
    // Attack is raised only for a unit with a role whose object_id is nonzero; speed is set either
    // way.
    if (u.role && u.role->object_id) u.role->stats[stat_attack] = 999;
  }
}

// False once Ctrl+Q ended the battle: nothing more of it may run in this frame.
bool ctrl_keys() {
  // The index changes before the rebuild and stays within 0..999. Ctrl+1 at index 0 does nothing,
  // and Ctrl+2 at 5 loads world 6.
  if (grp_input.key_repeat_fast('1') && fight_field_index > 0) rebuild_world(--fight_field_index);
  if (grp_input.key_repeat_fast('2') && fight_field_index < last_field_index) rebuild_world(++fight_field_index);
  if (grp_input.key_repeat_fast('3')) talisman_gain(2, 1, 5, 320, 240);
  if (grp_input.key_repeat_fast('4')) talisman_gain(2, 2, 3, 320, 240);
  if (grp_input.key_press('c')) heal_party();
  if (grp_input.key_press('d')) wound_party();
  if (grp_input.key_press('x')) toggle(fight_invincible, invincible_on, invincible_off);
  if (grp_input.key_press('w')) defeat_enemies();
  if (grp_input.key_press('z')) speed_up_party();
  if (grp_input.key_press('v')) toggle(fight_enemy_lock, enemy_lock_on, enemy_lock_off);
  if (grp_input.key_press('t')) toggle(fight_party_lock, party_lock_on, party_lock_off);
  // Ctrl+R repeats the last fight_debug_atk arguments; while they are still 0 the call only stores
  // 0 again and returns.
  if (grp_input.key_press('r')) fight_debug_atk(debug_atk_enemy, debug_atk_script);
  if (grp_input.key_press('f')) toggle(fight_no_flee, no_flee_on, no_flee_off);
  // Q has to be held down together with Ctrl, not just pressed; the keys above have already run in
  // this frame.
  if (!grp_input.key_down('q')) return true;
  fight_end();
  return false;
}
}  // namespace

int fight_side_locked(int unit) {
  // Slots from fight_first_enemy on belong to enemies and use the enemy lock; lower slots use the
  // party lock.
  return unit >= fight_first_enemy ? fight_enemy_lock : fight_party_lock;
}

void fight_debug_input() {
  // Without the developer keys flag, only the command menu runs.
  if (!test_flag(flag_developer_keys)) {
    fight_cmd_input();
    return;
  }
  // While the console is open, nothing runs, not even the command menu.
  if (test_flag(flag_console_open)) return;
  if (grp_input.key_press(key_f1)) fight_atk_reload();
  if (grp_input.key_press(key_f1 + 1)) fight_edit_toggle();
  // This flips the collision-view flag that fight_draw_collision checks.
  if (grp_input.key_press(key_f1 + 3)) test_flag(flag_collision_view) ? clear_flag(flag_collision_view) : set_flag(flag_collision_view);
  // Edit mode takes over the input: the Ctrl keys, the monster panel key and the command menu are
  // all skipped.
  if (test_flag(flag_edit_mode)) {
    fight_edit_input();
    return;
  }
  if (ctrl_held() && !ctrl_keys()) return;
  // The monster panel toggle writes the same value to see_through_result.
  if (grp_input.key_press(key_f1 + 2)) see_through_result = monster_info_shown = monster_info_shown ? 0 : 1;
  fight_cmd_input();
}
