// The battle's command menu: opening it, its keys and mouse, and confirm and cancel on the
// wheels, the lists, the option lists and the guardian panel.
#include "battle/menu/fight_menu.h"

#include "base/rules/escort.h"
#include "battle/atk/atk_script.h"
#include "battle/fame/fame.h"
#include "battle/fight_action.h"
#include "battle/fight_choice.h"
#include "battle/fight_globals.h"
#include "battle/fight_message.h"
#include "battle/hud/fight_hud.h"
#include "battle/hud/monster_panel.h"
#include "battle/menu/fight_cmd_table.h"
#include "battle/menu/fight_target.h"
#include "battle/results/fight_result_screen.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "sound/sfx_bank.h"
#include "ui/menu/menu_system.h"

// Runs the battle command menu as a state machine kept in fight_menu_state. fight_open_menu opens
// the main wheel for a unit. Each frame, fight_cmd_input reads keys and dispatches them to the
// direction, confirm and cancel handlers, and the fight_cmd_table lookups decide what each of
// those does in the current state. A wheel confirm either opens a second wheel, a scroll list, an
// option list or the guardian panel, or commits the actor's command and closes the menu with
// fight_menu_end. The cursors, lists and chosen action are globals shared with the target, HUD and
// result code; fight_menu_reset returns most of them to their starting values.
int fight_menu_state = 0;
int fight_menu_open = 0;
int menu_command = 0;
// Highlighted slot on the main wheel and on the second wheel, indexed 0-3 in up, down, left, right
// order.
int wheel_slot = 0, subwheel_slot = 0;
int subwheel_open = 0;
// The four commands of the open second wheel, copied in by open_cmd_wheel; 0 marks an empty slot.
int subwheel_cmds[4] = {};
// Item ids from equipment slots 4 and 5, placed at second-wheel slots 2 and 3 by the right wheel.
// open_cmd_wheel only writes a slot whose equipment is set and does not clear the others;
// fight_menu_reset does.
std::uint16_t subwheel_treasures[4] = {};
Tween wheel_tweens[4];
ScrollList menu_list;
// Saved list positions per tab. The item tabs are one set, while the arts tabs are kept per party
// slot (0-2) and per tab. change_tab swaps menu_list in and out of these.
ScrollList item_tab_lists[3];
ScrollList arts_tab_lists[3][3];
int list_tab = 0;
// The tab each tabbed list reopens on; items start on tab 1. last_tab_of also returns
// last_mechanism_tab for any state it does not name.
int last_item_tab = 1, last_magic_tab = 0, last_martial_tab = 0, last_mechanism_tab = 0;
int guardian_cursor = 0, guardian_count = 2;
// option_rows starts at 1 and keeps its last value whenever a treasure's level yields 0 rows.
int option_cursor = 0, option_rows = 1;
int resist_column = 0;
int fight_auto = 0;
std::uint16_t chosen_item = 0;
int result_wait = 220;

int pointer_keyboard_mode = 0;
// fight_cmd_input adds one to pointer_idle_frames every frame and sets pointer_hidden once it
// reaches pointer_idle_limit.
int pointer_idle_frames = 0;
int pointer_hidden = 0;
PointerSnapshot input_snapshot;

namespace {
constexpr char cannot_escape[] = "\xB5L\xAAk\xB2\xE6\xC2\xF7\xBE\xD4\xB0\xAB!!%Q";  // 無法脫離戰鬥!!%Q
constexpr char not_now[] = "\xB2{\xA6""b\xB5L\xAAk\xA8\xCF\xA5\xCE!!%Q";              // 現在無法使用!!%Q
constexpr char cost_short[] =
    "\xAE\xF8\xAF\xD3\xC2I\xBC\xC6\xA4\xA3\xA8\xAC\xA1""A\xB5L\xAAk\xA8\xCF\xA5\xCE!!%Q";  // 消耗點數不足，無法使用!!%Q
constexpr char no_strength_to_call[] = "\xC5\xE9\xA4O\xA4\xA3\xA8\xAC,\xB5L\xAAk\xA9I\xB3\xEA!!%Q";  // 體力不足,無法呼喚!!%Q
constexpr std::uint16_t list_bar_act = 9137, list_bar_qq = 1;
constexpr int list_bar_width = 13, list_bar_height = 144, list_rows = 6, special_rows = 7;
// Status bits tested by sealed(): 0x20 refuses the three arts lists and the double command, and
// 0x8 refuses the special list.
constexpr std::uint32_t status_sealed = 0x20, status_no_special = 0x8;
constexpr int pointer_idle_limit = 300;
constexpr int kind_item = 201, kind_martial = 300, kind_magic = 303, kind_mechanism = 304, kind_special = 305;
constexpr int solo_repair_slot = 2;

// Rebuilds the list from a default ScrollList, so the cursor and scroll start over. It then sets
// the bar art, thumb and track sizes, the visible rows and the entry count.
void reset_list(ScrollList& l, int rows, int total) {
  l = ScrollList{};
  l.bar_act = list_bar_act;
  l.bar_qq = list_bar_qq;
  l.thumb_width = list_bar_width;
  l.track_length = list_bar_height;
  l.visible_rows = rows;
  l.item_count = total;
}

// The party slot (0-2) whose arts tabs the acting unit keeps.
int arts_slot() { return ActMan >= 0 && ActMan < 3 ? ActMan : 0; }

ItemNode* actor_arts() {
  FightMan* a = menu_actor();
  // Null when there is no actor or the actor has no role; the counts built on it then come out as
  // 0.
  return a && a->GetRole() ? &a->GetRole()->arts : nullptr;
}

int arts_total(int kind, std::uint8_t mask) {
  ItemNode* arts = actor_arts();
  if (!arts) return 0;
  // kind 0 counts magic plus martial entries under the tab mask; kind 1 counts martial only, and
  // any other kind counts mechanisms.
  if (kind == 0) return count_item_type_flag(arts, kind_magic, mask) + count_item_type_flag(arts, kind_martial, mask);
  return count_item_type_flag(arts, kind == 1 ? kind_martial : kind_mechanism, mask);
}

int& last_tab_of(int state) {
  switch (state) {
    case menu_items: return last_item_tab;
    case menu_magic: return last_magic_tab;
    case menu_martial: return last_martial_tab;
    default: return last_mechanism_tab;
  }
}

// Item tabs are shared by everyone; arts tabs are found through the acting unit's party slot.
ScrollList& saved_tab(int state, int tab) {
  return state == menu_items ? item_tab_lists[tab] : arts_tab_lists[arts_slot()][tab];
}

void open_list_state(int state) {
  // Setting fight_list_keys makes open_menu_keys send the keys to menu_list instead of the wheel.
  fight_menu_state = state;
  fight_flags |= fight_list_keys;
}

void open_item_list() {
  // All three tabs are rebuilt from the bag's count of kind-201 items under each tab mask, so list
  // positions from the last opening are lost and only the tab choice survives.
  for (int t = 0; t < 3; ++t) reset_list(item_tab_lists[t], list_rows, count_item_type_flag(&party_bag, kind_item, tab_masks[t]));
  list_tab = last_item_tab;
  menu_list = item_tab_lists[list_tab];
  open_list_state(menu_items);
}

void open_special_list() {
  ItemNode* arts = actor_arts();
  // The special list has no tabs: it counts kind-305 arts exactly and shows seven rows.
  reset_list(menu_list, special_rows, arts ? count_item_type_exact(arts, kind_special) : 0);
  open_list_state(menu_special);
}

bool is_tabbed_list(int state) {
  return state == menu_items || state == menu_magic || state == menu_martial || state == menu_mechanisms;
}

void change_tab(int tab) {
  if (!is_tabbed_list(fight_menu_state)) return;
  play_sfx(sfx_tab, 1);
  // The current list is saved under the old tab before the index changes, so the positions survive
  // tab switches within one opening.
  saved_tab(fight_menu_state, list_tab) = menu_list;
  // Wraps in both directions: from tab 0, list_tab - 1 = -1 becomes 2, and from tab 2, 3 becomes
  // 0.
  list_tab = ((tab % 3) + 3) % 3;
  last_tab_of(fight_menu_state) = list_tab;
  menu_list = saved_tab(fight_menu_state, list_tab);
  reset_list_tab_bounce();
}

// Selecting a wheel slot; on a second wheel only a slot with a command.
void select_slot(int slot, bool only_filled) {
  // current is a reference, so the write below moves the highlight of whichever wheel is open.
  int& current = fight_menu_state == menu_subwheel ? subwheel_slot : wheel_slot;
  const int command = fight_menu_state == menu_subwheel ? subwheel_cmds[slot] : wheel_command(slot);
  // On a second wheel an empty slot (command 0) cannot take the highlight, so the cursor stays
  // where it was.
  if (only_filled && command == 0) return;
  if (current != slot) play_sfx(sfx_cursor, 1);
  current = slot;
  menu_command = command;
}

void step_cursor(int& cursor, int count, int by, bool sound) {
  if (count <= 0) return;
  // The double modulo keeps a backward step in range: with cursor 0, count 5 and by -1, it gives
  // (-1 % 5 + 5) % 5 = 4.
  const int next = ((cursor + by) % count + count) % count;
  if (sound && next != cursor) play_sfx(sfx_cursor, 1);
  cursor = next;
}

void run_direction(Direction d) {
  switch (direction_action(fight_menu_state, d)) {
    // Direction values equal the slot indices, so the pressed direction is itself the slot chosen.
    case DirAction::slot: select_slot(d, false); break;
    case DirAction::slot_if_filled: select_slot(d, true); break;
    case DirAction::switch_side: target_switch_side(); break;
    case DirAction::prev_target: target_step(-1); break;
    case DirAction::next_target: target_step(1); break;
    case DirAction::prev_tab: change_tab(list_tab - 1); break;
    case DirAction::next_tab: change_tab(list_tab + 1); break;
    case DirAction::guardian_prev: step_cursor(guardian_cursor, guardian_count, -1, false); break;
    case DirAction::guardian_next: step_cursor(guardian_cursor, guardian_count, 1, false); break;
    case DirAction::option_prev: step_cursor(option_cursor, option_rows, -1, false); break;
    case DirAction::option_next: step_cursor(option_cursor, option_rows, 1, false); break;
    // The resist list has two columns, and both steps wrap between 0 and 1.
    case DirAction::column_prev: resist_column = resist_column == 0 ? 1 : resist_column - 1; break;
    case DirAction::column_next: resist_column = resist_column == 1 ? 0 : resist_column + 1; break;
    case DirAction::nothing: break;
  }
}

// The self-targeted commands: the acting unit is its own single target.
void self_target(FightMan* a) {
  // The actor's own index becomes the main target.
  fight_main_target = ActMan;
  fight_action.actor = a;
  fight_action.targets[0] = a;
  fight_action.target_count = 1;
}

// 奇術, 武術 and 機關 are sealed by status 0x20; 絕技 by 0x8.
bool sealed(std::uint32_t status) {
  FightMan* a = menu_actor();
  // With no actor nothing is refused. With the status set, the refusal sound and message play and
  // the caller opens nothing.
  if (!a || !a->HasStatus(status)) return false;
  fight_menu_refuse(not_now);
  return true;
}

void every_party_member_flees() {
  // Every living unit from index 0 up to fight_party_end is given the escape command; dead units
  // keep theirs.
  for (int k = 0; k < fight_party_end(); ++k)
    if (!gmFightMan[k].IsDead()) gmFightMan[k].SetCommand(cmd_escape);
}

int strongest_living_enemy_level() {
  int level = 0;
  for (int k = fight_first_enemy; k < fight_enemy_end(); ++k)
    if (!gmFightMan[k].IsDead() && gmFightMan[k].monster.level > level) level = gmFightMan[k].monster.level;
  // Returns 0 when every enemy is dead or none has a level above 0.
  return level;
}

void confirm_treasure_flee(FightMan* a) {
  if (escape_forbidden) {
    fight_menu_refuse(cannot_escape);
    return;
  }
  // The cost is paid first. flee_granted is then set to 1 with no roll.
  a->PayCost();
  const int level = a->TreasureLevel(chosen_action.treasure_code);
  flee_granted = 1;
  every_party_member_flees();
  // battle_money follows the treasure level: level 0 gives 5, and level 2 gives 5 * (1 - 2) = -5.
  battle_money = 5 * (1 - level);
  fight_camera_overview();
  fight_menu_end();
  chosen_action = ItemData{};
}

void confirm_escape(FightMan* a) {
  // Unlike the treasure flee, the outcome rests on FleeChance against the highest living enemy
  // level, and nothing is paid.
  flee_granted = a->FleeChance(std::uint16_t(strongest_living_enemy_level()));
  every_party_member_flees();
  fight_menu_end();
  // fight_menu_end leaves fight_list_keys set, so it is cleared here.
  fight_flags &= ~fight_list_keys;
  chosen_action = ItemData{};
  fight_camera_overview();
}

void confirm_repair(FightMan* a) {
  // The actor is made its own target first, so fight_action.targets holds it when the attack
  // script starts below.
  self_target(a);
  chosen_action = ItemData{};
  read_Item(solo_hero_action(solo_repair_slot), &chosen_action);
  a->SetAction(chosen_action);
  // The action is set before the cost check, so a refusal leaves the repair record as the actor's
  // action while the menu stays open.
  if (!a->CanPayCost(&chosen_action)) {
    fight_menu_refuse(cost_short);
    return;
  }
  // Paid and acted out as a mechanisms command. The attack script starts at once, with no target
  // selection.
  menu_command = cmd_mechanisms;
  a->PayCost();
  a->SetCommand(cmd_mechanisms);
  fight_menu_end();
  fight_camera_overview();
  fight_atk_start(a->GetAtkNumber(), a, fight_action.targets, 1);
}

void confirm_self_state(FightMan* a, bool charges) {
  self_target(a);
  a->SetCommand(std::uint16_t(menu_command));
  // Rule arg 1 adds cond_charged before the cost is paid; arg 0 only sets the command.
  if (charges) a->AddCondition(cond_charged);
  a->PayCost();
  fight_camera_overview();
  fight_menu_end();
}

void confirm_double(FightMan*) {
  if (sealed(status_sealed)) return;
  // leave_list compares double_unit with -1 to know that leaving the list must drop the double
  // command.
  double_stage = 0;
  double_unit = ActMan;
  open_double_arts_list();
}

// Step 4 of a wheel confirm: a treasure command takes its treasure's record and rage cost.
bool treasure_command_ready(FightMan* a) {
  // Commands outside the treasure range pass unchanged.
  if (menu_command < first_treasure_command || menu_command > last_treasure_command) return true;
  if (menu_command == cmd_double) {
    const RoleData* r = a->GetRole();
    // The double command first needs rage of at least double_cost. The record's own cost check
    // below still runs after it.
    if (!r || r->rage < double_cost(a)) {
      fight_menu_refuse(cost_short);
      return false;
    }
  }
  chosen_action = ItemData{};
  // The highlighted second-wheel slot picks the treasure; & 3 keeps the index within the four
  // slots.
  read_Item(subwheel_treasures[subwheel_slot & 3], &chosen_action);
  // A fixed cost from treasure_rage_cost overrides the record's rage_cost. The -1 answer leaves
  // the record's own value.
  if (const int cost = treasure_rage_cost(menu_command); cost >= 0) chosen_action.rage_cost = std::int16_t(cost);
  if (!a->CanPayCost(&chosen_action)) {
    fight_menu_refuse(cost_short);
    return false;
  }
  a->SetAction(chosen_action);
  return true;
}

void open_option_list(int state) {
  // The treasure behind the highlighted slot sets how many rows are offered.
  if (const FameNode* n = fame_find(subwheel_treasures[subwheel_slot & 3], fame_type_treasure)) {
    // No fame entry, or a level that yields 0 rows (below 1), keeps the earlier option_rows. Level
    // 4 gives (4 + 1) / 2 = 2 rows, and any level above 10 gives 5.
    if (const int rows = option_rows_for_level(n->level)) option_rows = rows;
  }
  option_cursor = 0;
  fight_menu_state = state;
}

bool opens_second_wheel() {
  // A second wheel opens only from the left or right slot of the main wheel, only when none is
  // open, and never for escape or defend, in auto-battle or in a solo scene.
  return subwheel_open == 0 && fight_auto == 0 && menu_command != cmd_escape && menu_command != cmd_defend &&
         !(fight_flags & fight_solo_scene) && (wheel_slot == 2 || wheel_slot == 3);
}

void confirm_wheel() {
  // An empty slot confirms nothing.
  if (menu_command == 0) return;
  if (opens_second_wheel()) {
    fight_menu_state = menu_subwheel;
    subwheel_open = 1;
    // open_cmd_wheel chooses the row from wheel_slot; the argument only decides whether treasures
    // are read in. The highlight starts on slot 0 with its command.
    open_cmd_wheel(wheel_slot == 3 ? 1 : 0);
    menu_command = subwheel_cmds[0];
    subwheel_slot = 0;
    return;
  }
  FightMan* a = menu_actor();
  if (!a) return;
  guardian_cursor = 0;
  // Target flags and the outcome are cleared on every confirm, so an earlier selection cannot
  // carry into this one.
  target_on_allies = target_all = target_switch = 0;
  fight_command_outcome = 0;
  chosen_action = ItemData{};
  // chosen_action was just cleared; a treasure command refills it from its record. On refusal the
  // menu stays open.
  if (!treasure_command_ready(a)) return;
  // In auto-battle the command becomes the main wheel's up slot. This happens after the treasure
  // check has already run on the original command.
  if (fight_auto == 1) menu_command = wheel_command(0);
  const CommandRule rule = command_rule(menu_command);
  switch (rule.action) {
    case CmdAction::none: break;
    case CmdAction::side_wheel:  // only reached in a solo scene or with auto-battle
    case CmdAction::target: target_from_wheel(); break;
    case CmdAction::group_target:
      target_all = 1;
      target_from_wheel();
      break;
    case CmdAction::arts_list:
      if (!sealed(status_sealed)) open_arts_list(rule.arg);
      break;
    case CmdAction::items: open_item_list(); break;
    case CmdAction::defend:
      self_target(a);
      a->SetCommand(cmd_defend);
      fight_menu_end();
      break;
    case CmdAction::special_list:
      if (!sealed(status_no_special)) open_special_list();
      break;
    case CmdAction::guardians:
      // guardian_count takes escort_count, so the cursor moves over every escort slot, called or
      // not; confirm_guardian refuses an emptied one.
      guardian_count = escort_count;
      fight_menu_state = menu_guardians;
      break;
    case CmdAction::self_state: confirm_self_state(a, rule.arg == 1); break;
    case CmdAction::option_list: open_option_list(rule.arg); break;
    case CmdAction::double_cmd: confirm_double(a); break;
    case CmdAction::treasure_flee: confirm_treasure_flee(a); break;
    case CmdAction::repair: confirm_repair(a); break;
    case CmdAction::escape: confirm_escape(a); break;
  }
}

void confirm_guardian() {
  // Refused with only the sound when there are no guardians, when the cursor is out of range, or
  // when the guardian's object_id is already 0.
  if (guardian_count == 0 || guardian_cursor < 0 || guardian_cursor >= escort_count ||
      escort_data[guardian_cursor].object_id == 0) {
    play_sfx(sfx_refuse, 1);
    return;
  }
  FightMan* a = menu_actor();
  if (!a) return;
  ItemData& guardian = escort_data[guardian_cursor];
  if (!a->CanPayCost(&guardian)) {
    fight_menu_refuse(no_strength_to_call);
    return;
  }
  a->SetAction(guardian);
  a->PayCost();
  a->SetCommand(cmd_guardians);
  chosen_action = guardian;
  // The called guardian's id is recorded and then zeroed in escort_data, so a second confirm on
  // that slot is refused.
  guardians_called[guardian_cursor] = guardian.object_id;
  guardian.object_id = 0;
  fight_menu_end();
  fight_camera_overview();
}

void confirm_option() {
  // The cost of the row confirmed as it stands now: a click or a key may have moved the row in
  // this frame, after the last draw priced the row it highlighted.
  if (option_cursor >= 0 && option_cursor < option_row_count)
    chosen_action.rage_cost = std::int16_t(option_rage_cost[option_cursor]);
  chosen_action.byte_240 = 1;  // target_start: the own side
  // Odd rows get target_mode 1 and even rows 0, following the alternation of the option labels.
  chosen_action.target_mode = (option_cursor & 1) ? 1 : 0;
  if (FightMan* a = menu_actor()) a->SetAction(chosen_action);
  // Target selection starts with the priced action already set on the actor.
  fight_cmd_target();
}

// A list confirm acts on the entry under the cursor as it stands now: a click or a key may have
// moved the cursor in this frame, after the last draw made its row's entry the chosen action. A
// row the list counts but shows nothing on takes no action.
void confirm_list_row() {
  const ItemNode* e = fight_list_cursor_entry();
  // An empty list, or a row with no entry, returns without a sound and the list stays open.
  if (menu_list.item_count <= 0 || !e) return;
  fight_take_list_entry(*e);
  fight_cmd_target();
}

// Cancel in a list or the guardian panel: back to the second wheel it came from (the main
// wheel in a solo scene).
void leave_list() {
  // In a solo scene there is no second wheel, so a list returns straight to the main wheel.
  if (fight_flags & fight_solo_scene) {
    fight_menu_state = menu_wheel;
    open_cmd_wheel(0);
    return;
  }
  fight_menu_state = menu_subwheel;
  fight_flags &= ~fight_list_keys;
  if (double_unit != -1) {
    // Leaving the double command's list drops the double command.
    subwheel_open = 1;
    // menu_command goes back to cmd_double and the right wheel, with its treasures, is opened
    // again.
    menu_command = cmd_double;
    drop_double_command();
    open_cmd_wheel(1);
  } else {
    open_cmd_wheel(0);
  }
}
}  // namespace

// Null when ActMan is -1 or past the unit slots; each confirm path checks for this.
FightMan* menu_actor() { return ActMan >= 0 && ActMan < fight_unit_slots ? &gmFightMan[ActMan] : nullptr; }

int menu_character() {
  // The party slot is looked up only for ActMan 0-3. Any other unit, or a party slot outside 0-2,
  // reads as character 0's wheel.
  const int c = ActMan >= 0 && ActMan < 4 ? fight_party_slot[ActMan] : 0;
  return c >= 0 && c < 3 ? c : 0;
}

// & 3 folds any slot value into 0-3.
int wheel_command(int slot) { return fight_cmd_wheel[menu_character()][slot & 3]; }

void fight_take_list_entry(const ItemNode& e) {
  // The entry's record and object id are copied out, and the actor's action is set from that copy.
  chosen_action = e.item;
  chosen_item = e.object;
  if (FightMan* a = menu_actor()) a->SetAction(chosen_action);
}

void fight_menu_refuse(const char* text) {
  play_sfx(sfx_refuse, 1);
  fight_message(text, 100);
}

// Closes the menu but keeps the slots, cursors, tabs and chosen action; fight_menu_reset clears
// those as well.
void fight_menu_end() {
  fight_menu_state = menu_closed;
  fight_menu_open = 0;
  subwheel_open = 0;
}

void fight_menu_reset() {
  fight_menu_state = menu_closed;
  fight_menu_open = 0;
  menu_command = 0;
  wheel_slot = subwheel_slot = 0;
  subwheel_open = 0;
  for (int& c : subwheel_cmds) c = 0;
  for (std::uint16_t& t : subwheel_treasures) t = 0;
  last_item_tab = 1;
  last_magic_tab = last_martial_tab = 0;
  list_tab = 0;
  guardian_cursor = option_cursor = resist_column = 0;
  chosen_item = 0;
  reset_list_tab_bounce();
  result_screen_reset();
  fight_target_reset();
  fight_hud_reset();
}

void reset_list_tab_bounce() { menu_tab_bounce = tab_hop(float(list_tab_rest)); }

void fight_open_menu(int unit) {
  // ActMan and turn_unit both take the unit. The wheel opens on slot 0 with that slot's command
  // already set.
  ActMan = turn_unit = unit;
  wheel_slot = subwheel_slot = 0;
  fight_menu_state = menu_wheel;
  fight_menu_open = 1;
  // Clearing fight_list_keys sends the first keys to the wheel and not to a list left over from
  // before.
  fight_flags &= ~(fight_turn_ended | fight_list_keys);
  open_cmd_wheel(0);
  menu_command = wheel_command(0);
  play_sfx(sfx_menu_opens, 1);
  fight_camera_actor();
}

void open_cmd_wheel(int right) {
  for (int i = 0; i < 4; ++i) {
    wheel_tweens[i].set_mode(3);
    wheel_tweens[i].set_speed(3);
    // Each slot's tween moves from the wheel centre out to that slot's position.
    wheel_tweens[i].set_move(wheel_centre_x, wheel_centre_y, wheel_slot_x[i], wheel_slot_y[i]);
  }
  const int c = menu_character();
  // For character 1, a lit left slot gives row 4 and any other slot gives row 7.
  const int row = wheel_slot == 2 ? c + 3 : c + 6;  // by the highlighted slot, not by the argument
  for (int i = 0; i < 4; ++i) subwheel_cmds[i] = fight_cmd_wheel[row][i];
  // Only the right wheel reads equipment, with slots 4 and 5 feeding second-wheel slots 2 and 3.
  if (right != 1) return;
  FightMan* a = menu_actor();
  const RoleData* r = a ? a->GetRole() : nullptr;
  if (!r) return;
  for (int e = 4; e <= 5; ++e) {
    if (!r->equip[e]) continue;
    subwheel_treasures[e - 2] = r->equip[e];
    ItemData t{};
    // A slot takes the treasure command only if the item reads and its treasure_code lies in the
    // treasure range. Otherwise the table command stays, though the treasure id was still stored.
    if (read_Item(r->equip[e], &t) && t.treasure_code >= first_treasure_command && t.treasure_code <= last_treasure_command)
      subwheel_cmds[e - 2] = t.treasure_code;
  }
}

void open_arts_list(int kind) {
  const int s = arts_slot();
  // All three tabs get fresh counts; only the tab last used for that list is kept.
  for (int t = 0; t < 3; ++t) reset_list(arts_tab_lists[s][t], list_rows, arts_total(kind, tab_masks[t]));
  const int state = kind == 0 ? menu_magic : kind == 1 ? menu_martial : menu_mechanisms;
  list_tab = last_tab_of(state);
  menu_list = arts_tab_lists[s][list_tab];
  open_list_state(state);
}

void fight_cmd_up() { run_direction(dir_up); }
void fight_cmd_down() { run_direction(dir_down); }
void fight_cmd_left() { run_direction(dir_left); }
void fight_cmd_right() { run_direction(dir_right); }

void fight_menu_select_tab(int tab) { change_tab(tab); }

void fight_cmd_confirm() {
  switch (fight_menu_state) {
    case menu_wheel: case menu_subwheel: confirm_wheel(); break;
    case menu_items: case menu_magic: case menu_martial: case menu_special: case menu_mechanisms:
      confirm_list_row();
      break;
    case menu_guardians: confirm_guardian(); break;
    case menu_defence: case menu_resist: confirm_option(); break;
    case menu_target: fight_target_confirm(); break;
    default:
      // States from menu_results_first upward belong to the result screen.
      if (fight_menu_state >= menu_results_first) fight_result_confirm();
      break;
  }
}

void fight_cmd_cancel() {
  switch (cancel_action(fight_menu_state)) {
    case CancelAction::nothing: break;
    case CancelAction::to_wheel:
      // From a second wheel, cancel returns to the main wheel and closes the second one.
      fight_menu_state = menu_wheel;
      subwheel_open = 0;
      open_cmd_wheel(0);
      break;
    case CancelAction::leave_target: fight_target_cancel(); break;
    case CancelAction::to_tool_wheel:
      // From the item list or an option list, cancel returns to the right-hand second wheel, with
      // its treasures read in again.
      fight_menu_state = menu_subwheel;
      fight_flags &= ~fight_list_keys;
      open_cmd_wheel(1);
      break;
    case CancelAction::leave_list: leave_list(); break;
    case CancelAction::results: fight_result_cancel(); break;
  }
}

namespace {
// Reads each key through the given GrpInput member, so one helper serves both key_press and
// key_repeat.
bool pressed_any(std::initializer_list<KeyCode> keys, int (GrpInput::*read)(KeyCode) const) {
  for (KeyCode k : keys)
    if ((grp_input.*read)(k)) return true;
  return false;
}

constexpr KeyCode slot_keys[4] = {key_up, key_down, key_left, key_right};
constexpr KeyCode key_escape_letter = 'r', key_auto = 'a';

// A wheel turn: the mouse wheel steps the highlighted slot (a second wheel past empty slots)
// and puts the pointer beside it, where the hover picks it up.
void turn_wheel(int dz) {
  const bool second = fight_menu_state == menu_subwheel;
  int slot = second ? subwheel_slot : wheel_slot;
  for (int tries = 0; tries < 4; ++tries) {
    // A negative dz steps forward one slot and a positive one steps back (adding 3 modulo 4). On a
    // second wheel the loop skips empty slots and gives up after four tries.
    slot = (slot + (dz < 0 ? 1 : 3)) % 4;
    if (!second || subwheel_cmds[slot]) break;
  }
  if (second) {
    // On a second wheel the move goes through run_direction, which adds the cursor sound and the
    // filled-slot check.
    run_direction(Direction(slot));
  } else {
    // The slot's command with it (no sound): the lit slot's key may confirm in this same frame,
    // before the pointer's hover would pick the command up.
    wheel_slot = slot;
    menu_command = wheel_command(slot);
  }
  // The pointer is placed 50 pixels right of the slot's current tween position.
  place_mouse(wheel_tweens[slot].get_x() + 50, wheel_tweens[slot].get_y());
}

// States 1 and 2: the wheel turn, and the direction key of the highlighted slot confirms it.
// True when it confirmed (the rest of the frame's input is skipped).
bool wheel_keys() {
  if (const int dz = grp_input.get_mouse_dz()) turn_wheel(dz);
  const int slot = fight_menu_state == menu_subwheel ? subwheel_slot : wheel_slot;
  // Only the lit slot's own key confirms. With the left slot lit, the up key falls through to
  // direction_keys and moves the highlight instead.
  if (!grp_input.key_repeat(slot_keys[slot & 3])) return false;
  play_sfx(sfx_select, 1);
  pointer_keyboard_mode = 1;
  fight_cmd_confirm();
  return true;
}

void direction_keys() {
  struct Pair {
    KeyCode key, pad;
    void (*op)();
  };
  static constexpr Pair pairs[] = {{key_up, key_pad_0 + 8, fight_cmd_up},
                                   {key_down, key_pad_0 + 2, fight_cmd_down},
                                   {key_left, key_pad_0 + 4, fight_cmd_left},
                                   {key_right, key_pad_0 + 6, fight_cmd_right}};
  for (const Pair& p : pairs) {
    // Either the arrow key or its numeric-pad twin (8, 2, 4, 6) triggers the move. Several pressed
    // in one frame all act, in table order.
    if (!grp_input.key_repeat(p.key) && !grp_input.key_repeat(p.pad)) continue;
    pointer_keyboard_mode = 1;
    p.op();
  }
}

void escape_key() {
  if (!grp_input.key_repeat(key_escape_letter)) return;
  if (escape_forbidden == 1) {
    fight_menu_refuse(cannot_escape);
    return;
  }
  pointer_keyboard_mode = 1;
  // The escape goes through the normal confirm path with cmd_escape as the command, and
  // command_rule sends it to confirm_escape.
  menu_command = cmd_escape;
  fight_cmd_confirm();
}

// Returns true when the frame's input ends here.
bool open_menu_keys() {
  // A menu left without an actor takes the turn's unit.
  if (ActMan == -1) ActMan = turn_unit;
  const bool on_wheel = fight_menu_state == menu_wheel || fight_menu_state == menu_subwheel;
  // While a list owns the keys, the scroll list reads them and the wheel keys are skipped.
  if (fight_flags & fight_list_keys) {
    input_scroll_list(&menu_list);
  } else if (on_wheel && wheel_keys()) {
    return true;
  }
  direction_keys();
  // The escape letter is read only while a wheel is showing.
  if (on_wheel) escape_key();
  return false;
}
}  // namespace

void fight_cmd_input() {
  if (++pointer_idle_frames >= pointer_idle_limit) pointer_hidden = 1;
  // The press that closes the monster panel is not used up, so the same key may still confirm or
  // cancel further down this frame.
  if (monster_info_shown == 1 &&
      pressed_any({key_enter, key_space, key_mouse1, key_mouse2, key_lctrl, key_rctrl, key_escape}, &GrpInput::key_press))
    monster_info_shown = 0;
  // When the open menu's keys end the frame (a wheel confirm), the mouse and the remaining keys
  // are skipped.
  if (fight_menu_open == 1 && open_menu_keys()) return;
  fight_cmd_mouse();
  // The 'a' key acts only while battle_over is 0. With auto-battle already on it runs cancel;
  // otherwise, with the menu open, it turns auto on and confirms.
  if (grp_input.key_press(key_auto) && battle_over == 0) {
    if (fight_auto == 1) {
      fight_cmd_cancel();
    } else if (fight_menu_open == 1) {
      // Auto-battle leaves the double command's screens: the double command is given up, as
      // leaving its list gives it up, or the next character's confirm would act it out.
      drop_double_command();
      fight_auto = 1;
      fight_menu_state = menu_wheel;
      // With fight_auto at 1, confirm_wheel skips the second wheel and replaces the command with
      // the main wheel's first slot.
      fight_cmd_confirm();
    }
  }
  if (pressed_any({key_enter, key_space, key_pad_0 + 5}, &GrpInput::key_repeat)) {
    pointer_keyboard_mode = 1;
    fight_cmd_confirm();
  }
  if (pressed_any({key_escape, key_lctrl, key_rctrl}, &GrpInput::key_press) || grp_input.key_repeat_fast(key_mouse2) ||
      grp_input.key_repeat(key_pad_0)) {
    // A cancel while the menu is closed turns auto-battle off.
    if (fight_menu_open == 0) fight_auto = 0;
    fight_cmd_cancel();
  }
}
