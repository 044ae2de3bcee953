// The results' rules: experience shares, counting, level-ups and the money counted over.
#include "battle/results/fight_result.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/rules/resources.h"
#include "battle/fame/fame.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "data/item_list.h"
#include "data/level_tables.h"
#include "data/object_db.h"
#include "data/party.h"
#include "sound/sfx_bank.h"

// Indexed by unit slot. result_divide_exp writes only the party slots below fight_first_enemy, and
// a slot it skips is set to 0.
std::int32_t result_exp_left[16] = {};
std::int16_t result_treasure_share[16] = {};
int result_exp_done = 0;
int result_levelup_slot = -1;
RoleData result_levelup_backup{};
int result_learned = 0;
char result_learned_name[32] = {};

namespace {
constexpr int level_up_sound = 503;

// A treasure with no fame record counts as not maxed.
bool treasure_maxed(std::uint16_t id) {
  const FameNode* node = fame_find(id, fame_type_treasure);
  return node && node->maxed;
}

// The tenth of the experience a member's worn treasures take: what they receive each, and
// what the member gives up.
void share_with_treasures(const RoleData& r, std::int16_t* share, std::int32_t* given) {
  // Equip slots 4 and 5 hold the worn treasures, and an id of 0 is an empty slot. On entry *share
  // holds the tenth, and *given holds the same amount.
  const std::uint16_t worn[2] = {r.equip[4], r.equip[5]};
  const int n = (worn[0] != 0) + (worn[1] != 0);
  if (n == 0) {
    *share = 0, *given = 0;
    return;
  }
  // With one treasure, it receives the whole tenth unless it is maxed. In that case the member
  // keeps all its experience, because given becomes 0.
  if (n == 1) {
    const std::uint16_t id = worn[0] ? worn[0] : worn[1];
    if (treasure_maxed(id)) *share = 0, *given = 0;
    else fame_add(id, *share, 0, fame_type_treasure);
    return;
  }
  // With two treasures, both maxed means nothing is given. With neither maxed, each gets half
  // while the member still gives the whole tenth: share 25 becomes 12 for each, and given stays
  // 25.
  const int maxed = treasure_maxed(worn[0]) + treasure_maxed(worn[1]);
  if (maxed == 2) *share = 0, *given = 0;
  else if (maxed == 0) *share = std::int16_t(*share / 2);
  for (std::uint16_t id : worn) fame_add(id, *share, 0, fame_type_treasure);
}
}  // namespace

// Out-of-range slots return null before gmFightMan is touched.
RoleData* result_member_role(int k) {
  if (k < 0 || k >= fight_unit_slots) return nullptr;
  const FightMan& u = gmFightMan[k];
  return u.IsAlly() && !u.IsGuest() && u.GetRole() ? u.GetRole() : nullptr;
}

void result_reset() {
  std::fill(std::begin(result_exp_left), std::end(result_exp_left), 0);
  std::fill(std::begin(result_treasure_share), std::end(result_treasure_share), 0);
  result_exp_done = 0;
  result_levelup_slot = -1;
  result_levelup_backup = RoleData{};
  result_learned = 0;
  std::memset(result_learned_name, 0, sizeof result_learned_name);
}

void result_divide_exp() {
  // The guard keeps a second call in the same battle from dividing again and settling the
  // treasures twice. Only result_reset clears it.
  if (result_exp_done) return;
  for (int k = 0; k < fight_first_enemy; ++k) {
    result_exp_left[k] = 0;
    result_treasure_share[k] = 0;
    RoleData* r = result_member_role(k);
    if (!r || gmFightMan[k].IsDead()) continue;
    result_exp_left[k] = battle_exp;
    // Example: battle_exp 250 gives 250 to count and a tenth of 25. If one unmaxed treasure takes
    // it, 225 is left for the member.
    std::int16_t share = std::int16_t(battle_exp / 10);
    std::int32_t given = share;
    share_with_treasures(*r, &share, &given);
    result_exp_left[k] -= given;
    result_treasure_share[k] = share;
  }
  result_exp_done = 1;
  // The treasures settle once, after every member's share has gone to fame_add.
  treasure_apply();
}

int result_count_exp() {
  int left = 0;
  for (int k = 0; k < fight_first_enemy; ++k) {
    RoleData* r = result_member_role(k);
    if (!r || gmFightMan[k].IsDead() || result_exp_left[k] <= 0) continue;
    const std::int32_t rest = result_exp_left[k];
    // A quarter while the rest is above 3, then the rest at once. Example: 100 counts 25 and
    // leaves 75; a rest of 3 goes in a single frame, so the counting always ends.
    const std::int32_t step = rest > 3 ? rest / 4 : rest;
    result_exp_left[k] = rest - step;
    // At the cap the step is still removed from what is left, so that experience is dropped
    // instead of credited.
    if (r->stats[stat_level] < result_level_cap) r->exp += step;
    left |= result_exp_left[k] > 0;
  }
  if (!left) battle_exp = 0;
  return left;
}

int result_next_level_up() {
  for (int k = 0; k < fight_first_enemy; ++k) {
    RoleData* r = result_member_role(k);
    if (!r || gmFightMan[k].IsDead()) continue;
    const std::uint16_t level = r->stats[stat_level];
    // Experience is not reduced on a level-up, so a member with enough for two levels is found
    // again on the next call.
    if (level >= result_level_cap || r->exp < r->next_exp) continue;
    play_sfx(level_up_sound, 1);
    // The copy is taken before the level rises, so the level-up panel can show the old values.
    result_levelup_backup = *r;
    r->stats[stat_level] = std::uint16_t(level + 1);
    result_levelup_slot = fight_party_slot[k];
    std::uint16_t spell = 0;
    apply_level_up(result_levelup_slot, r->stats[stat_level], r, &spell);
    if (spell) {
      result_learned = 1;
      // Only the first 31 bytes are copied. The last byte, zeroed by result_reset, keeps the name
      // terminated.
      if (const ItemNode* node = add_item(&r->arts, spell, 1, 1))
        std::memcpy(result_learned_name, node->item.NAME, sizeof result_learned_name - 1);
      sort_item_list(&r->arts);
    }
    return result_levelup_slot;
  }
  return -1;
}

int result_count_money() {
  // The sum is made in 64 bits and clamped to 0..INT32_MAX, so a large gain cannot wrap and a loss
  // cannot go below 0.
  for (auto [have, won] : {std::pair{&party_metal, battle_metal}, {&party_wood, battle_wood}, {&party_coal, battle_coal}})
    *have = std::int32_t(std::clamp<std::int64_t>(std::int64_t(*have) + won, 0, INT32_MAX));
  battle_metal = battle_wood = battle_coal = 0;
  if (battle_money == 0) return 0;
  // Negative amounts step toward 0 the same way. For example, -10 counts -2 and leaves -8, while
  // -3 counts at once.
  const std::int32_t step = std::abs(battle_money) > 3 ? battle_money / 4 : battle_money;
  battle_money -= step;
  party_money = std::int32_t(std::clamp<std::int64_t>(std::int64_t(party_money) + step, 0, INT32_MAX));
  return 1;  // counted this frame, also the frame that brings it to 0
}
