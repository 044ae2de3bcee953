// Target selection, its checks and confirm, the double command and the called monsters' fades.
#include "battle/menu/fight_target.h"

#include "base/rules/residents.h"
#include "battle/atk/atk_script.h"
#include "battle/fight_action.h"
#include "battle/fight_choice.h"
#include "battle/fight_globals.h"
#include "battle/hud/fight_hud.h"
#include "battle/hud/monster_panel.h"
#include "battle/menu/fight_cmd_table.h"
#include "battle/menu/fight_menu.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "data/battle_fields.h"
#include "data/encounters.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "sound/sfx_bank.h"

// The cursor's index: within the enemy group (the unit is SelMan + fight_first_enemy) or a party
// unit index on the allies side.
int SelMan = 0;
int target_on_allies = 0;
int target_all = 0;
// 1 when the chosen action lets the cursor cross between the two sides.
int target_switch = 0;
int target_screen_pos[2] = {};
G3dVector target_point{};
std::uint16_t chosen_command = 0;
// The unit that gets a second action from the double command, -1 for none; double_stage is 1 once
// the first of its two choices is saved.
int double_unit = -1;
std::uint16_t double_stage = 0;
// The double command's two saved choices: the first is carried out at once, the second by
// run_second_action.
MenuSelection double_first, double_second;

namespace {
// Refusal texts for fight_menu_refuse.
constexpr char no_talisman[] = "\xA8S\xA6\xB3\xB2\xBD\xB2\xC5\xB5L\xAAk\xACI\xAEi!!%Q";  // 沒有祭符無法施展!!%Q
constexpr char wrong_talisman[] =
    "\xB2\xBD\xB2\xC5\xC4\xDD\xA9\xCA\xA4\xA3\xB9\xEF\xB5L\xAAk\xACI\xAEi!!%Q";  // 祭符屬性不對無法施展!!%Q
constexpr char talisman_too_few[] =
    "\xB2\xBD\xB2\xC5\xB5\xA5\xAF\xC5\xA4\xA3\xB0\xF7\xB5L\xAAk\xACI\xAEi!!%Q";  // 祭符等級不夠無法施展!!%Q
constexpr char talisman_full[] =
    "\xB2\xBD\xB2\xC5\xB5\xA5\xAF\xC5\xA4w\xA8\xEC\xA4W\xAD\xAD\xA4""F!!%Q";  // 祭符等級已到上限了!!%Q
constexpr char no_room[] =
    "\xA9\xC7\xAA\xAB\xA9~\xA6\xED\xAA\xC5\xB6\xA1\xA4\xA3\xB0\xF7\xA1""A\xB5L\xAAk\xA6\xAC\xA4\xC6!!%Q";  // 怪物居住空間不夠，無法收化!!%Q
constexpr char machine_cost_short[] =
    "\xC5\xE9\xA4O\xAD\xC8\xA4\xA3\xA8\xAC\xA1""A\xB5L\xAAk\xA8\xCF\xA5\xCE!!%Q";  // 體力值不足，無法使用!!%Q
// action_flags bits: one makes an action need talisman on the gauge, the other makes it add to the
// gauge.
constexpr std::uint8_t flag_needs_talisman = 0x80, flag_adds_talisman = 0x1;
constexpr std::uint32_t status_rage_bonus = 0x10000;
constexpr std::uint32_t cond_guard_liuhe = 0x200, cond_guard_qiankun = 0x400;
constexpr int talisman_max = 3;
// Pick hits deeper than this are ignored.
constexpr float pick_depth_limit = 1.0f;


// Whether the party-side cursor may rest on unit k for the chosen action: never on a unit whose
// pet has fallen; with an action that switches sides, never on the actor, and for a talisman
// action never on a called monster. Fallen members are valid (revival).
bool may_stop_on_ally(int k) {
  const FightMan& u = gmFightMan[k];
  if (u.IsPetFallen()) return false;
  if (chosen_action.target_side != 1) return true;
  if (k == ActMan) return false;
  return !((chosen_action.action_flags & flag_needs_talisman) && u.IsCalledMonster());
}

// The cursor from SelMan on to the first living enemy, one pass at most; false (the cursor
// kept) when none is alive.
bool seek_living_enemy(int by) {
  if (fight_enemy_count <= 0) return false;
  if (SelMan < 0 || SelMan >= fight_enemy_count) SelMan = 0;
  int k = SelMan;
  for (int tries = 0; tries < fight_enemy_count; ++tries) {
    if (!gmFightMan[fight_first_enemy + k].IsDead()) {
      SelMan = k;
      return true;
    }
    // The double modulo keeps negative steps in range: with 4 enemies, k 0 and by -1 gives 3.
    k = ((k + by) % fight_enemy_count + fight_enemy_count) % fight_enemy_count;
  }
  return false;
}

// The party-side cursor from unit `from` on, stepping by `by`, to the first unit it may rest
// on; one pass at most, false when there is none.
bool seek_ally(int from, int by) {
  const int n = fight_party_end();
  for (int tries = 0, k = from; tries < n; ++tries, k = ((k + by) % n + n) % n)
    if (k >= 0 && k < n && may_stop_on_ally(k)) {
      SelMan = k;
      return true;
    }
  return false;
}

void list_party_side() {
  int n = 0;
  // Every party unit is listed, fallen or not.
  for (int k = 0; k < fight_party_end(); ++k) fight_action.targets[n++] = &gmFightMan[k];
  fight_action.target_count = n;
}

void fade_in_called_monsters() {
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    // Runs fade 0 on each living called monster, where fade_called_monsters runs fade 1.
    if (!u.IsDead() && u.IsCalledMonster()) u.StartFade(0, 20);
  }
}

void open_target_state() {
  fight_menu_state = menu_target;
  // Clears the list-keys flag, which cancel puts back for list states, then moves the camera to
  // the overview.
  fight_flags &= ~fight_list_keys;
  fight_camera_overview();
}


// The rage strike may replace 攻擊 (command 1 only, never the solo hero): true when it did.
bool roll_strike(FightMan* a) {
  // Only the plain attack command rolls.
  if (menu_command != cmd_attack || a->IsSoloHero() || !a->GetRole()) return false;
  // The counter rises on every roll and returns to 0 only when the strike comes; the bonus status
  // passes 50 as the roll's percent, else 0.
  std::uint8_t& counter = role_strike_counter(*a->GetRole());
  const std::uint16_t percent = a->HasStatus(status_rage_bonus) ? 50 : 0;
  ++counter;
  if (roll_rage_strike(std::uint16_t(ActMan), counter, percent, std::uint16_t(a->HpTier()), 0) != 1) return false;
  // On a strike the actor's command becomes the rage strike, and the caller then skips its own
  // SetCommand.
  a->SetCommand(cmd_rage_strike);
  counter = 0;
  return true;
}

void fill_confirmed_targets() {
  if (target_all) {
    if (target_on_allies) {
      list_party_side();
    } else {
      // All enemies: the living ones, with every called monster faded.
      target_list_living_enemies();
      fade_called_monsters(-1);
    }
    return;
  }
  fight_action.target_count = 1;
  fight_action.targets[0] = fight_main_target_unit();
  if (FightMan* a = menu_actor()) a->SetTarget(fight_main_target);
  // One target: the actor's target is set and every called monster but that target is faded.
  fade_called_monsters(fight_main_target);
}

void guard_targets(std::uint32_t bit, std::uint8_t column) {
  for (int i = 0; i < fight_action.target_count; ++i) {
    FightMan* t = fight_action.targets[i];
    if (!t || t->IsDead()) continue;
    t->AddCondition(bit);
    // Each living target gets the condition bit and a guard holding the option row and the column.
    t->SetGuard(bit, std::uint8_t(option_cursor), column);
  }
}

void start_action_script(FightMan* a) {
  // Starts the actor's attack script on the confirmed targets, hides the HUD and closes the menu.
  fight_atk_start(a->GetAtkNumber(), fight_action.actor, fight_action.targets, fight_action.target_count);
  set_hud_visible(0);
  fight_menu_end();
}
}  // namespace

std::uint16_t solo_hero_action(int slot) {
  // The machine the solo scene builds: its later form once the tower is had.
  ItemData hero{};
  // The flag picks between two records; 0 when the record cannot be read.
  if (!read_Item(test_flag(flag_mechanism_2) ? 502 : 501, &hero)) return 0;
  return hero.ai_actions[slot];
}

MenuSelection current_selection() {
  MenuSelection s;
  s.chosen_action = chosen_action;
  s.chosen_item = chosen_item;
  s.chosen_command = chosen_command;
  s.main_target = fight_main_target;
  s.target_all = target_all;
  s.target_on_allies = target_on_allies;
  s.target_switch = target_switch;
  s.actor = fight_action.actor;
  // All 16 target slots are copied, used or not, so a restore also clears leftovers.
  for (int i = 0; i < 16; ++i) s.targets[i] = fight_action.targets[i];
  s.target_count = fight_action.target_count;
  return s;
}

void restore_selection(const MenuSelection& s) {
  chosen_action = s.chosen_action;
  chosen_item = s.chosen_item;
  chosen_command = s.chosen_command;
  fight_main_target = s.main_target;
  target_all = s.target_all;
  target_on_allies = s.target_on_allies;
  target_switch = s.target_switch;
  fight_action.actor = s.actor;
  for (int i = 0; i < 16; ++i) fight_action.targets[i] = s.targets[i];
  fight_action.target_count = s.target_count;
}

void target_list_living_enemies() {
  int n = 0;
  // Enemies are listed in unit order; the dead are left out.
  for (int k = fight_first_enemy; k < fight_enemy_end(); ++k)
    if (!gmFightMan[k].IsDead()) fight_action.targets[n++] = &gmFightMan[k];
  fight_action.target_count = n;
}

void fight_target_reset() {
  SelMan = 0;
  target_on_allies = target_all = target_switch = 0;
  chosen_command = 0;
  // -1 means no remembered automatic target.
  auto_target = -1;
  double_unit = -1;
  double_stage = 0;
  double_first = double_second = MenuSelection{};
}

void fade_called_monsters(int keep) {
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    if (k != keep && !u.IsDead() && u.IsCalledMonster()) u.StartFade(1, 20);
  }
}

void target_highlight() {
  FightMan* t = fight_main_target_unit();
  // Nothing is recorded in all-target mode or with no main target.
  if (target_all || !t) return;
  t->GetScreenPos(&target_screen_pos[0], &target_screen_pos[1]);
  t->GetPos4(&target_point);
  FightMan* a = menu_actor();
  // The actor turns toward any target but itself.
  if (a && t != a) a->TurnToward(target_point.x, target_point.y, target_point.z);
}

void target_from_wheel() {
  fight_camera_overview();
  if (!seek_living_enemy(1)) return;  // nobody to attack: the menu stays where it was
  fight_menu_state = menu_target;
  target_on_allies = 0;
  fight_main_target = SelMan + fight_first_enemy;
  chosen_action = ItemData{};
  if (FightMan* a = menu_actor()) a->GetWeaponRecord(&chosen_action);
  // The weapon record decides: target_mode 1 makes the attack take all enemies, but the dragon
  // claw always takes one.
  if (chosen_action.target_mode == 1) target_all = 1;
  if (menu_command == cmd_dragon_claw) target_all = 0;
  if (target_all) target_list_living_enemies();
  else target_highlight();
}

int check_talisman() {
  const ItemData& c = chosen_action;
  // Only an action that needs talisman and names an element or count is checked; the kind of
  // shortfall picks the refusal text.
  if ((c.action_flags & flag_needs_talisman) && (c.talisman_element || c.talisman_count)) {
    const TalismanShort lack = talisman_shortfall(c.talisman_element, c.talisman_count);
    if (lack != TalismanShort::none) {
      fight_menu_refuse(lack == TalismanShort::empty_gauge     ? no_talisman
                        : lack == TalismanShort::other_element ? wrong_talisman
                                                               : talisman_too_few);
      return 0;
    }
  }
  // An action that adds to the gauge is refused when the gauge already holds that element at 3.
  if ((c.action_flags & flag_adds_talisman) && c.talisman_element == talisman_element && talisman_count >= talisman_max) {
    fight_menu_refuse(talisman_full);
    return 0;
  }
  return 1;
}

void fight_cmd_target() {
  FightMan* a = menu_actor();
  if (!a) return;
  // Cost comes before the talisman check and fails with the refusal sound only, leaving the menu
  // as it was.
  if (!a->CanPayCost(&chosen_action)) {
    play_sfx(sfx_refuse, 1);
    return;
  }
  if (!check_talisman()) return;
  const std::uint8_t start = item_target_start(chosen_action);
  // Start 1 puts the cursor on the actor on the party side; 0 and 2 on the first living enemy from
  // SelMan, and with none alive nothing opens; other values keep the side and target already set.
  if (start == 1) {
    SelMan = fight_main_target = ActMan;
    target_on_allies = 1;
  } else if (start == 0 || start == 2) {
    if (!seek_living_enemy(1)) return;
    fight_main_target = SelMan + fight_first_enemy;
    target_on_allies = 0;
  }
  // This function only sets target_switch and target_all; fight_target_cancel and
  // fight_target_reset clear them.
  if (chosen_action.target_side == 1) target_switch = 1;
  if (chosen_action.target_mode == 1) target_all = 1;
  if (target_all) {
    if (target_on_allies) list_party_side();
    else target_list_living_enemies();
  } else {
    target_highlight();
  }
  // Called monsters are faded back in when the cursor starts on the party side.
  if (target_on_allies) fade_in_called_monsters();
  open_target_state();
}

void fight_target_first() {
  // The search restarts from the first unit of the current side.
  SelMan = 0;
  if (target_on_allies) {
    if (seek_ally(0, 1)) fight_main_target = SelMan;
  } else if (seek_living_enemy(1)) {
    fight_main_target = SelMan + fight_first_enemy;
  }
  target_highlight();
}

void target_step(int by) {
  // No stepping when all targets are taken or with target_mode 2; otherwise the cursor sound plays
  // even if the cursor cannot move.
  if (target_all == 1 || chosen_action.target_mode == 2) return;
  play_sfx(sfx_cursor, 1);
  if (target_on_allies) {
    const int n = fight_party_end();
    if (n > 0 && seek_ally(((SelMan + by) % n + n) % n, by)) fight_main_target = SelMan;
  } else if (fight_enemy_count > 0) {
    const int kept = SelMan;
    // Steps first, then seeks a living enemy in the same direction; with none alive SelMan goes
    // back. With 3 enemies, SelMan 0 and by -1, the search starts at 2.
    SelMan = ((SelMan + by) % fight_enemy_count + fight_enemy_count) % fight_enemy_count;
    if (seek_living_enemy(by)) fight_main_target = SelMan + fight_first_enemy;
    else SelMan = kept;
  }
  target_highlight();
}

void target_switch_side() {
  if (target_switch != 1) return;
  play_sfx(sfx_cursor, 1);
  // Flips the side and puts the cursor on that side's first unit it may rest on.
  target_on_allies = !target_on_allies;
  fight_target_first();
}

void open_double_arts_list() {
  // The second choice comes from slot 0 of row menu_character() + 3, and only when that command
  // opens an arts list.
  const int command = fight_cmd_wheel[menu_character() + 3][0];
  const CommandRule rule = command_rule(command);
  if (rule.action != CmdAction::arts_list) return;
  open_arts_list(rule.arg);
  menu_command = command;
}

int double_cost(FightMan* a) {
  // Level 4 costs 100 / 4 = 25 rage; level 3 costs 33.
  const int level = a->TreasureLevel(cmd_double);
  // Treasure levels are kept in 1-10 (the unit's own starts at 1); 0 must still not divide.
  return 100 / (level < 1 ? 1 : level);
}

void fight_target_confirm() {
  FightMan* a = menu_actor();
  if (!a) return;
  // Capture is refused when no resident slot is free; the target state stays.
  if (menu_command == cmd_capture && !has_free_resident_slot()) {
    fight_menu_refuse(no_room);
    return;
  }
  fight_flags &= ~fight_list_keys;
  subwheel_open = 0;
  // The strike is rolled before chosen_command is copied, so chosen_command keeps the attack
  // command while the actor's command becomes the strike.
  const bool struck = roll_strike(a);
  chosen_command = std::uint16_t(menu_command);
  fight_action.actor = a;
  fill_confirmed_targets();
  if (fight_auto == 1) auto_target = fight_main_target;
  // A bag item is taken from the bag at this confirm, and chosen_item cleared.
  if (menu_command == cmd_items) {
    del_item(&party_bag, chosen_item, 1);
    chosen_item = 0;
  }
  if (menu_command == cmd_capture) {
    a->SetCommand(cmd_capture);
    a->StartCapture(fight_main_target_unit());
    fight_menu_end();
    return;
  }
  if (double_unit != -1) {
    // The first confirm saves the choice and opens the second list, returning before any cost is
    // paid.
    if (double_stage == 0) {
      double_first = current_selection();
      double_stage = 1;
      open_double_arts_list();
      return;
    }
    // The second confirm saves the second choice for run_second_action, brings the first back as
    // the one carried on below, and takes the double's rage cost from the role.
    double_second = current_selection();
    restore_selection(double_first);
    a->SetAction(chosen_action);
    target_highlight();
    if (RoleData* r = a->GetRole()) r->rage -= double_cost(a);
  }
  // Cannon and machine special swap in the machine's action record from slot 0 or 1, check its
  // cost, and carry on as the mechanisms command.
  if (menu_command == cmd_cannon || menu_command == cmd_machine_special) {
    chosen_action = ItemData{};
    read_Item(solo_hero_action(menu_command == cmd_cannon ? 0 : 1), &chosen_action);
    a->SetAction(chosen_action);
    if (!a->CanPayCost(&chosen_action)) {
      fight_menu_refuse(machine_cost_short);
      return;
    }
    menu_command = cmd_mechanisms;
  }
  // Targeting itself, the actor faces forward again.
  if (fight_main_target == ActMan) a->SetFacing(0, 180, 0);
  // A struck attack keeps the rage strike command roll_strike set.
  if (!struck) a->SetCommand(std::uint16_t(menu_command));
  a->PayCost();
  switch (menu_command) {
    case cmd_see_through:
      if (FightMan* t = fight_main_target_unit()) {
        t->GetMonsterRecord(&chosen_action);
        // The result compares the target's record level with the treasure of the highlighted
        // second-wheel slot; slot & 3 keeps the index inside the array.
        see_through_result = a->TreasureLevelAllows(chosen_action.level, subwheel_treasures[subwheel_slot & 3]);
      }
      fight_menu_end();
      return;
    // These commands end the menu without starting a script here.
    case cmd_dragon_claw: case cmd_final_hand: case cmd_group_attack: fight_menu_end(); return;
    case cmd_liuhe:
      guard_targets(cond_guard_liuhe, 0);
      fight_menu_end();
      return;
    case cmd_qiankun:
      // Qiankun passes the chosen resistance column; liuhe passes 0.
      guard_targets(cond_guard_qiankun, std::uint8_t(resist_column));
      fight_menu_end();
      return;
    // Every other command starts its attack script.
    default: start_action_script(a); return;
  }
}

void fight_target_cancel() {
  // Cancel undoes what target selection set: fades, camera, facing, the side flags, the main
  // target and the actor's chosen action.
  fade_called_monsters(-1);
  fight_camera_actor();
  FightMan* a = menu_actor();
  if (a) a->SetFacing(0, 180, 0);
  target_on_allies = target_all = target_switch = 0;
  fight_main_target = -1;
  chosen_action = ItemData{};
  if (a) a->SetAction(chosen_action);
  const TargetReturn back = target_return(menu_command);
  // Cancelling the double command goes back to the second wheel and resets the double's stage.
  if (menu_command == cmd_double) {
    fight_menu_state = menu_subwheel;
    double_stage = 0;
    open_cmd_wheel(1);
    return;
  }
  // target_return names the state the command came from; a list state gets its list keys back.
  if (back.state != menu_wheel) {
    fight_menu_state = back.state;
    if (back.list) fight_flags |= fight_list_keys;
    return;
  }
  fight_menu_state = menu_wheel;
  // In auto mode, cancel leaves auto mode and reopens the wheel with argument 1 and the second
  // wheel closed.
  if (fight_auto == 1) {
    fight_flags &= ~fight_list_keys;
    open_cmd_wheel(1);
    subwheel_open = 0;
    fight_auto = 0;
  } else {
    open_cmd_wheel(0);
  }
}

namespace {
bool pickable(int k) {
  const FightMan& u = gmFightMan[k];
  // With side switching: living units only, never the actor for a side-switching action, no called
  // monster for a talisman action. Otherwise any party unit on the allies side and only living
  // enemies.
  if (target_switch == 1) {
    if (u.IsDead()) return false;
    if (k == ActMan && chosen_action.target_side == 1) return false;
    return !((chosen_action.action_flags & flag_needs_talisman) && u.IsCalledMonster());
  }
  return target_on_allies || !u.IsDead();
}

}  // namespace

int unit_pick_test(int unit, int x, int y, float* depth) { return gmFightMan[unit].PickTest(x, y, depth); }

int pick_target_at(int x, int y, UnitHitTest hit) {
  float best = pick_depth_limit;
  int found = -1;
  auto test = [&](int k) {
    float depth = 0;
    // A unit is kept when its depth is no greater than the best so far, which starts at the 1.0
    // limit.
    if (!pickable(k) || !hit(k, x, y, &depth) || depth > best) return;
    best = depth;  // not greater: a later unit wins a tie
    found = k;
  };
  // Side switching tests both sides, otherwise only the cursor's side; party units are tested
  // before enemies.
  const bool allies = target_switch == 1 || target_on_allies;
  const bool enemies = target_switch == 1 || !target_on_allies;
  if (allies)
    for (int k = 0; k < fight_party_end(); ++k) test(k);
  if (enemies)
    for (int k = fight_first_enemy; k < fight_enemy_end(); ++k) test(k);
  return found;
}

void fight_target_mouse(UnitHitTest hit) {
  // A click confirms first; if confirm left target state nothing else runs this frame, while a
  // refusal keeps the state and the hover below still runs.
  if (grp_input.key_press(key_mouse1)) {
    fight_target_confirm();
    if (fight_menu_state != menu_target) return;
  }
  if (target_all == 1 || chosen_action.target_mode == 2) return;
  // The wheel steps the cursor by one, backward for a negative delta.
  if (const int dz = grp_input.get_mouse_dz()) {
    target_step(dz < 0 ? -1 : 1);
    return;
  }
  const int before = fight_main_target;
  // A miss keeps the previous target; its point is still refreshed and the actor turned toward it.
  if (const int picked = pick_target_at(mouse_x, mouse_y, hit); picked >= 0) {
    fight_main_target = picked;
    gmFightMan[picked].GetScreenPos(&target_screen_pos[0], &target_screen_pos[1]);
  }
  FightMan* t = fight_main_target_unit();
  if (!t) return;
  // The cursor sound plays only when the pick changed the target.
  if (fight_main_target != before) play_sfx(sfx_cursor, 1);
  t->GetPos4(&target_point);
  if (FightMan* a = menu_actor()) a->TurnToward(target_point.x, target_point.y, target_point.z);
}

void drop_double_command() {
  // Forgets a pending double command without carrying it out.
  double_unit = -1;
  double_stage = 0;
}

void run_second_action() {
  // Runs only after the double's first confirm; unit and stage are cleared before any check, so a
  // refusal below drops the second action.
  if (double_stage == 0) return;
  ActMan = double_unit;
  double_stage = 0;
  double_unit = -1;
  // Nothing runs once every enemy is out.
  if (fight_enemies_out >= fight_enemy_count) return;
  restore_selection(double_second);
  FightMan* a = menu_actor();
  if (!a) return;
  if (!target_on_allies) {
    // Only the saved enemy targets that still stand.
    int n = 0;
    for (int i = 0; i < double_second.target_count; ++i)
      if (double_second.targets[i] && !double_second.targets[i]->IsDead()) fight_action.targets[n++] = double_second.targets[i];
    fight_action.target_count = n;
    if (n == 0) {
      // With no standing target left, ActMan becomes -1 and nothing runs.
      ActMan = -1;
      return;
    }
  }
  a->SetAction(chosen_action);
  if (!a->CanPayCost(&chosen_action)) {
    // When the cost cannot be paid, or below when the talisman check fails, ActMan becomes -1 and
    // nothing runs.
    ActMan = -1;
    play_sfx(sfx_refuse, 1);
    return;
  }
  if (!check_talisman()) {
    ActMan = -1;
    return;
  }
  // The saved command, not menu_command, is set on the actor.
  a->SetCommand(chosen_command);
  a->PayCost();
  a->SetTarget(fight_main_target);
  target_highlight();
  if (fight_main_target == ActMan) a->SetFacing(0, 180, 0);
  start_action_script(a);
}
