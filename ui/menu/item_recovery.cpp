// The rules of using an item on a party member.
#include "ui/menu/item_recovery.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/item_list.h"
#include "data/level_tables.h"
#include "data/party.h"
#include "data/role_data.h"

namespace {

// The sum is taken in long long and clamped to T, so a field cannot wrap: with T std::int16_t,
// 32000 + 1000 gives 32767.
template <typename T>
void add_clamped(T& field, int amount) {
  const long long v = static_cast<long long>(field) + amount;
  field = static_cast<T>(std::clamp<long long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// HP, MP or SP raised by the amount, never past the maximum.
template <typename T>
bool restore(T& value, T maximum, int amount) {
  // hp 90 with max 100 and amount 30 gives 100. A negative amount lowers the value, which is
  // clamped only by T.
  const long long v = std::min<long long>(static_cast<long long>(value) + amount, maximum);
  value = static_cast<T>(std::clamp<long long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  return true;
}

}  // namespace

int item_is_usable(const ItemData& d) {
  const std::uint8_t context = item_use_context(d);
  // A weapon with context 1 is refused, while any object with context 0 passes.
  return (d.kind == object_type_consumable && context == 1) || context == 0 ? 1 : 0;
}

void level_up_member(int slot) {
  if (slot < 0 || slot >= 3) return;
  RoleData& r = gmRoleData[slot];
  r.stats[stat_level] = std::uint16_t(r.stats[stat_level] + 1);
  // exp is set to next_exp before apply_level_up, which gets the new level and may hand back an
  // art id; a nonzero art is added once and the list is re-sorted.
  r.exp = r.next_exp;
  std::uint16_t art = 0;
  apply_level_up(slot, r.stats[stat_level], &r, &art);
  if (art != 0) {
    add_item(&r.arts, art, 1, 1);
    sort_item_list(&r.arts);
  }
}

int raise_member_level(int slot) {
  if (slot < 0 || slot >= 3) return 0;
  RoleData& r = gmRoleData[slot];
  if (r.stats[stat_level] >= max_member_level) return 0;
  level_up_member(slot);
  // The member is revived only after the level-up.
  r.flags &= ~std::int32_t(member_knocked_out);
  return 1;
}

int apply_recovery(RoleData& r, const ItemData& item) {
  // Amounts are read as signed 16-bit, so a stored 0xFFFF is -1.
  const int hp = std::int16_t(item.hp_amount), mp = std::int16_t(item.mp_amount), sp = std::int16_t(item.sp_amount);
  // Only a positive amount on a value below its maximum counts as an effect, so negative amounts
  // alone return 0.
  bool effect = (hp > 0 && r.hp < r.max_hp) || (mp > 0 && r.mp < r.max_mp) || (sp > 0 && r.sp < r.max_sp);
  if (item_revives(item) && (r.flags & member_knocked_out)) {
    r.flags &= ~std::int32_t(member_knocked_out);
    effect = true;
  }
  // Revival counts as an effect even with every value full, so a revive item with zero amounts
  // returns 1 and changes only the flag. A knocked-out member without one gets 0 and nothing.
  if (!effect || (r.flags & member_knocked_out)) return 0;
  restore(r.hp, r.max_hp, hp);
  restore(r.mp, r.max_mp, mp);
  restore(r.sp, r.max_sp, sp);
  return 1;
}

void apply_permanent_boost(RoleData& r, const ItemData& item) {
  // The bonus, maximum and current value each move by the same amount, clamped separately, so the
  // current value is not capped at the new maximum.
  const int hp = std::int16_t(item.hp_amount), mp = std::int16_t(item.mp_amount), sp = std::int16_t(item.sp_amount);
  add_clamped(r.hp_bonus, hp);
  add_clamped(r.max_hp, hp);
  add_clamped(r.hp, hp);
  add_clamped(r.mp_bonus, mp);
  add_clamped(r.max_mp, mp);
  add_clamped(r.mp, mp);
  add_clamped(r.sp_bonus, sp);
  add_clamped(r.max_sp, sp);
  add_clamped(r.sp, sp);
  const int attack = std::int16_t(item.attack), defence = std::int16_t(item.defence);
  const int magic_attack = std::int16_t(item.magic_attack), magic_defence = std::int16_t(item.magic_defence);
  add_clamped(r.attack_bonus, attack);
  add_clamped(r.stats[stat_attack], attack);
  add_clamped(r.defence_bonus, defence);
  add_clamped(r.stats[stat_defence], defence);
  add_clamped(r.magic_attack_bonus, magic_attack);
  add_clamped(r.stats[stat_magic_attack], magic_attack);
  add_clamped(r.magic_defence_bonus, magic_defence);
  add_clamped(r.stats[stat_magic_defence], magic_defence);
}

int apply_item_to_member(int slot, const ItemData* item) {
  if (!item || slot < 0 || slot >= 3) return 0;
  // The level-up item is checked before the permanent flag.
  if (item->object_id == object_level_up_item) return raise_member_level(slot);
  if (item_is_permanent_boost(*item)) {
    apply_permanent_boost(gmRoleData[slot], *item);
    return 1;
  }
  return apply_recovery(gmRoleData[slot], *item);
}
