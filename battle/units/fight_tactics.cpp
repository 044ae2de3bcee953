// Battle units: the special combat rules: treasures and their passives, capture, flight,
// drops, stealing, dispelling, the invisibility dodge, the money shield and the 六合 cut.
#include <algorithm>
#include <cstring>

#include "battle/fame/fame.h"
#include "battle/fight_globals.h"
#include "battle/fight_message.h"
#include "battle/units/fight_man.h"
#include "battle/units/fight_numbers.h"
#include "battle/units/fight_rules.h"
#include "core/random_r250.h"
#include "data/battle_fields.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/spawn_effect.h"
#include "sound/sfx_bank.h"

namespace {
// Treasure codes are compared with ItemData::treasure_code. The two bits below are kept in
// treasure_bits.
constexpr std::uint16_t code_rage = 50, code_regeneration = 51, code_auto_revive = 52, code_hit_bonus = 61;
constexpr std::uint32_t bit_regeneration = 2, bit_auto_revive = 4;
constexpr std::uint16_t tough_kind = 130, keepsake_kind = 205;
constexpr int sound_got = 210, sound_failed = 209, reflect_effect = 1021;
constexpr char steal_none[] = "\xB3o\xB0\xA6\xA9\xC7\xAA\xAB\xA8\xAD\xA4W\xA4w\xB5L\xAA\xAB\xAB~!!%Q";
constexpr char steal_done[] = "\xA6\xA8\xA5\\\xB0\xBD\xA8\xFA\xA8\xEC%%C9%s%%C0!!%%Q";
constexpr char steal_failed[] = "\xB0\xBD\xC5\xD1\xA5\xA2\xB1\xD1!!%Q";
constexpr char dispel_done[] = "\xA6\xA8\xA5\\\xAE\xF8\xB0\xA3\xA5\xD8\xBC\xD0\xA8\xAD\xA4W\xAA\xBA\xAAk\xB3N\xAE\xC4\xAAG!!%Q";
constexpr char dispel_failed[] = "\xAE\xF8\xB0\xA3\xAAk\xB3N\xA5\xA2\xB1\xD1!!%Q";
constexpr char qiankun_name[] = "\xB0\xAE\xA9[";
constexpr std::uint16_t revive_effect_act = 6048;

// The charge's bonus word holds at most 32767.
std::int16_t saturate_word(int v) { return std::int16_t(std::clamp(v, -32768, 32767)); }

// The fame level of a treasure, 1 without a record.
int treasure_fame_level(std::uint16_t object) {
  const FameNode* n = fame_find(object, fame_type_treasure);
  return n ? n->level : 1;
}


// The strength of a 六合 or 乾坤 option row.
std::uint8_t guard_strength(std::uint8_t row) { return row <= 1 ? 30 : row <= 3 ? 70 : 100; }

// The treasure level as a divisor: levels run 1-10, a 0 counts as 1.
int level_divisor(std::uint16_t level) { return level > 0 ? level : 1; }
}  // namespace

// Code 52 arms the one-use revival that TryAutoRevive spends. Code 61 sets hit_bonus to twice the
// treasure level and adds it to the role's stats[10] at once.
void FightMan::ApplyTreasureCode(const ItemData* t) {
  if (solo_hero || !t) return;
  if (t->treasure_code == code_auto_revive) treasure_bits |= bit_auto_revive;
  if (t->treasure_code == code_hit_bonus) {
    hit_bonus = std::int16_t(2 * TreasureLevel(code_hit_bonus));
    if (role) role->stats[10] = std::uint16_t(role->stats[10] + hit_bonus);
  }
}

// The passives work only while defending with a role. They read equipment slots 4 and 5, each at
// its fame level. Example: a level 3 regeneration treasure lowers hp_pending by 60 and raises MP
// and SP pending by 15 each.
void FightMan::DefendPassives() {
  if (solo_hero || !defending || !role) return;
  for (int slot = 4; slot <= 5; ++slot) {
    ItemData t{};
    if (!role->equip[slot] || !read_Item(role->equip[slot], &t)) continue;
    const int level = treasure_fame_level(role->equip[slot]);
    if (t.treasure_code == code_rage) GainRage(0, std::uint16_t(3 * level), -1);
    if (t.treasure_code == code_regeneration) {
      hp_pending -= 20 * level;
      mp_pending = std::int16_t(mp_pending + 5 * level);
      sp_pending = std::int16_t(sp_pending + 5 * level);
      treasure_bits |= bit_regeneration;
    }
  }
}

// Only the first of the two slots that holds this command and has a fame record updates
// treasure_level. Without one, the previous value is returned unchanged.
std::uint16_t FightMan::TreasureLevel(std::uint16_t command) {
  for (int i = 0; i < 2; ++i) {
    if (treasure_command[i] != command) continue;
    if (const FameNode* n = fame_find(treasure[i], fame_type_treasure)) {
      treasure_level = n->level;
      break;
    }
  }
  return treasure_level;
}

// This gives back the defence that the charge in SetupTreasureCommand took from stat word 9, and
// clears both charge amounts.
void FightMan::EndCharge() {
  if (!(cond & cond_charged)) return;
  cond &= ~cond_charged;
  if (!role) return;
  role->stats[9] = std::uint16_t(role->stats[9] + charge_defence);
  charge_attack = charge_defence = 0;
}

void FightMan::SetupTreasureCommand(std::uint16_t c) {
  if (solo_hero) return;
  switch (c) {
    case 16:
      // A second charge while charged keeps the first charge's amounts.
      if (cond & cond_charged) return;
      TreasureLevel(16);
      // Example: level 4 with stat word 8 at 300 and stat word 9 at 200 gives attack 600 and
      // defence 80, so stat word 9 drops to 120.
      charge_attack = saturate_word(treasure_level * StatWord(8) / 2);
      charge_defence = saturate_word(treasure_level * StatWord(9) / 10);
      SetStatWord(9, std::uint16_t(StatWord(9) - charge_defence));
      break;
    case 17: TreasureLevel(17); break;
    case 18: case 20: case 25:
      atk = action.atk_script;
      TreasureLevel(c);
      break;
    case 22:
      atk = action.atk_script;
      AddCondition(cond_invisible);
      TreasureLevel(22);
      break;
    default: break;
  }
}

int FightMan::IsUncatchable() const {
  // Kinds 205 and 130 and acts 1140 to 1162 can never be caught.
  return monster.kind == keepsake_kind || monster.kind == tough_kind || (act >= 1140 && act <= 1162);
}

int FightMan::CaptureChance(const FightMan* m) const {
  if (!m || m->IsUncatchable()) return 0;
  const int r = int(rand_below(100));
  return capture_rule(Level(), m->Level(), m->monster.hp, m->monster.max_hp, r);
}

// For an ally, the level passed is compared with its own. Below it the chance is 20%, up to 5
// above 50%, up to 10 above 80%, and beyond that certain. For an enemy, each level the passed
// level is above its own adds 2%, capped at 50%: 12 levels give 24%.
int FightMan::FleeChance(std::uint16_t level) const {
  if (IsAlly()) {
    if (Level() < level) return rand_below(100) < 20;
    const int d = Level() - level;
    if (d <= 5) return rand_below(100) < 50;
    if (d <= 10) return rand_below(100) < 80;
    return 1;
  }
  if (monster.kind == tough_kind || (script_flags & 2)) return 0;
  const int d = std::int16_t(level - Level());
  if (d < 0) return 0;
  const int chance = d * 2 > 50 ? 50 : d * 2;
  return int(rand_below(100)) < chance;
}

std::uint16_t FightMan::RollDrop() const {
  if (!monster.drop_item) return 0;
  return int(rand_below(100)) < monster.drop_chance ? monster.drop_item : 0;
}

std::uint16_t FightMan::Steal(FightMan* m) {
  if (!m || !m->monster.steal_item) {
    fight_message(steal_none, 150);
    play_sfx(sound_failed, 1);
    return 0;
  }
  // Example: level 4 passes on draws up to 70.
  if (int(rand_below(100)) <= 5 * treasure_level + 50) {
    const std::uint16_t got = m->monster.steal_item;
    // Clearing the monster's item makes a second steal find nothing. Zeroing the action first
    // keeps the previous action's fields out of the stolen item's data.
    m->monster.steal_item = 0;
    std::memset(&action, 0, sizeof action);
    read_Item(got, &action);
    play_sfx(sound_got, 1);
    fight_message_name(steal_done, action.NAME, 150);
    return got;
  }
  fight_message(steal_failed, 150);
  play_sfx(sound_failed, 1);
  return 0;
}

int FightMan::Dispel(FightMan* t) {
  // The threshold steps every two levels: level 5 gives 40 and level 1 gives 0.
  if (t && int(rand_below(100)) <= (treasure_level / 2) * 20) {
    // Keys 0 and 0 clear every entry and give back what each changed.
    t->RemoveStatus(0, 0);
    play_sfx(sound_got, 1);
    fight_message(dispel_done, 130);
    return 1;
  }
  play_sfx(sound_failed, 1);
  fight_message(dispel_failed, 130);
  return 0;
}

int FightMan::TryInvisibleDodge() {
  // Example: level 5 dodges on draws up to 40.
  return (cond & cond_invisible) && int(rand_below(100)) <= 8 * treasure_level;
}

int FightMan::TryMoneyShield(std::int32_t* damage) {
  if (!(cond & cond_money_shield) || party_money == 0) return 0;
  // The division runs before the doubling: damage 900 at level 3 costs 600. Money above the cost
  // pays it and returns 1; otherwise the money drops to 0 and 0 is returned.
  const std::int32_t cost = *damage / level_divisor(treasure_level) * 2;
  if (cost < party_money) {
    party_money -= cost;
    return 1;
  }
  party_money = 0;
  return 0;
}

int FightMan::ApplyLiuheCut(int* damage) const {
  if (!(cond & cond_liuhe)) return 0;
  *damage -= liuhe_cut * *damage / 100;
  spawn_effect(&fight_unit_effects, reflect_effect, pos.x, pos.y + 80, pos.z + 50);
  return 1;
}

void FightMan::SetGuard(std::uint32_t bit, std::uint8_t row, std::uint8_t column) {
  // Rows 0 to 1 give 30, rows 2 to 3 give 70, and higher rows give 100.
  if (bit == cond_liuhe) liuhe_cut = guard_strength(row);
  if (bit != cond_qiankun) return;
  qiankun_value = guard_strength(row);
  qiankun_stat = column;
  // Kind 303 passes ApplyBuffs' kind test. Column 0 makes a yin entry, and any other column a yang
  // entry, lasting 4 turns.
  ItemData guard{};
  std::memcpy(guard.NAME, qiankun_name, sizeof qiankun_name);
  guard.kind = 303;
  if (column == 0) guard.yin = qiankun_value;
  else guard.yang = qiankun_value;
  guard.turns = 4;
  guard.bytes_251[1] = 100;  // buff_chance: no acceptance roll
  ApplyBuffs(&guard);
}

int FightMan::HpTier() const {
  if (!IsAlly()) return 0;
  const int hp = CurrentHp(), max = MaxHp();
  // The smallest fraction is tested first. With a maximum of 600, hp 100 gives 5, 120 gives 4, 150
  // gives 3, 200 gives 2, and above 200 gives 0.
  if (hp <= max / 6) return 5;
  if (hp <= max / 5) return 4;
  if (hp <= max / 4) return 3;
  if (hp <= max / 3) return 2;
  return 0;
}

void FightMan::TryAutoRevive() {
  if (!(dead || dying) || !(treasure_bits & bit_auto_revive) || solo_hero) return;
  // The bit is cleared before anything else, so the revival happens once.
  treasure_bits &= ~bit_auto_revive;
  SpecialEffect rise{};
  rise.instance.act = revive_effect_act;
  rise.position = rise.target = pos;
  add_special_effect(&rise, special_add_front);
  if (role) {
    role->rage = 0;
    role_rage_bonus(*role) = 0;
  }
  atb = 0;
  cond = 0;
  body.state = 0;
  pinch_phase = 1;
  // The negative value stands only for the heal number and the ChangeHp call. It is cleared
  // afterwards, so ShowPendingDamage finds nothing to show.
  status_damage = -MaxHp();
  dying = 0;
  AddHitNumber(number_heal, status_damage, 0);
  ChangeHp(0, 0, 0);
  status_damage = 0;
  defending = 0;
  dead = 0;
  cond |= cond_revived;
  if (role) role->flags &= ~1;
  // As in revive, a revival lowers the fallen count and ends the party's sadness.
  fight_end_sadness();
}
