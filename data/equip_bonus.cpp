/*
 * Adds or removes the stat bonuses of a role's equipped objects. add_equip_bonus and
 * del_equip_bonus take one path with sign +1 or -1, for one slot or, with slot -1, for every
 * filled slot. Each object is read from the object database and its stat words are added to or
 * taken from the role. Slots 4 and up also carry a treasure bonus from the fame table, whose
 * levels raise_treasure_levels grows for the party.
 */
#include "data/equip_bonus.h"

#include <algorithm>

#include "battle/fame/fame.h"
#include "data/object_db.h"
#include "data/party.h"
#include "data/saturate.h"

namespace {
constexpr std::uint16_t fame_treasure = 1;
constexpr std::uint16_t max_treasure_level = 10;

// b is read as a signed byte, so a value above 127 counts as negative. The sum is pinned to 0-127:
// a 5 with b 10 and sign -1 gives -5 and stores 0.
std::int8_t add_clamped(std::int8_t a, std::uint8_t b, int sign) {
  int v = a + sign * static_cast<std::int8_t>(b);
  return static_cast<std::int8_t>(std::clamp(v, 0, 127));
}

// Applies one slot's object with sign +1 or -1; false when the object cannot be read.
bool apply_slot(RoleData* role, int slot, int sign) {
  ItemData item;
  std::uint16_t object = role->equip[slot];
  if (!read_Item(object, &item)) return false;
  auto add16 = [sign](std::uint16_t& field, std::uint16_t bonus) {
    field = static_cast<std::uint16_t>(field + sign * bonus);
  };
  add16(role->stats[stat_attack], item.attack);
  add16(role->stats[stat_defence], item.defence);
  add16(role->stats[stat_speed], item.speed);
  add16(role->stats[stat_magic_attack], item.magic_attack);
  add16(role->stats[stat_magic_defence], item.magic_defence);
  role->equip_byte_a = add_clamped(role->equip_byte_a, item.byte_242, sign);
  role->equip_byte_b = add_clamped(role->equip_byte_b, item.bytes_251[0], sign);
  // Only adding sets the weapon attack word; removing slot 0 leaves it as it was.
  if (slot == 0 && sign > 0) role->stats[stat_weapon_attack] = item.attack;
  if (slot >= 4) add_treasure_bonus(role, object, sign > 0 ? 1 : 0);
  return true;
}

// A slot in range is applied alone, and a failed read there is ignored. With -1 the loop stops at
// the first unreadable object, so later slots stay unapplied. Any other value does nothing.
void apply_slots(RoleData* role, int slot, int sign) {
  if (slot >= 0 && slot < equip_slot_count) {
    if (role->equip[slot] != 0) apply_slot(role, slot, sign);
    return;
  }
  if (slot != -1) return;
  for (int k = 0; k < equip_slot_count; ++k)
    if (role->equip[k] != 0 && !apply_slot(role, k, sign)) return;
}
}  // namespace

void add_equip_bonus(RoleData* role, int slot) { apply_slots(role, slot, +1); }
void del_equip_bonus(RoleData* role, int slot) { apply_slots(role, slot, -1); }

void add_treasure_bonus(RoleData* role, std::uint16_t object, int add) {
  const FameNode* entry = fame_find(object, fame_treasure);
  if (!entry) return;
  // Any add other than 1 removes the bonus.
  const int sign = add == 1 ? 1 : -1;
  // The words in the order the treasure's growth wrote them.
  const std::int16_t* g = entry->bonus;
  auto add_stat = [&](int word, int bonus) {
    role->stats[word] = static_cast<std::uint16_t>(role->stats[word] + sign * g[bonus]);
  };
  // Max HP goes through double and saturate_i32, so it does not wrap; MP, SP and the stat words
  // wrap at 16 bits.
  role->max_hp = saturate_i32(static_cast<double>(role->max_hp) + sign * g[bonus_hp]);
  role->max_mp = static_cast<std::int16_t>(role->max_mp + sign * g[bonus_mp]);
  role->max_sp = static_cast<std::int16_t>(role->max_sp + sign * g[bonus_sp]);
  add_stat(stat_attack, bonus_attack);
  add_stat(stat_defence, bonus_defence);
  add_stat(stat_speed, bonus_speed);
  add_stat(stat_magic_attack, bonus_magic_attack);
  add_stat(stat_magic_defence, bonus_magic_defence);
}

void raise_treasure_levels(std::uint16_t n) {
  for (int m = 0; m < 3; ++m) {
    for (int slot = 4; slot <= 5; ++slot) {
      std::uint16_t object = gmRoleData[m].equip[slot];
      // An empty slot (or a treasure that cannot be registered) is passed over; the member's
      // other slot still counts.
      if (object == 0) continue;
      FameNode* entry = fame_find(object, fame_treasure);
      // A treasure not yet in the fame table is registered at level 0, then looked up again.
      if (!entry && fame_add(object, 0, 0, fame_treasure)) entry = fame_find(object, fame_treasure);
      if (!entry) continue;
      int level = entry->level + n;
      // Level 8 raised by 3 gives 11, stored as 10, with experience cleared and the maxed mark
      // set; level 8 raised by 1 stores 9.
      if (level >= max_treasure_level) {
        entry->level = max_treasure_level;
        entry->exp = 0;
        entry->maxed = 1;
      } else {
        entry->level = static_cast<std::uint16_t>(level);
      }
    }
  }
}
