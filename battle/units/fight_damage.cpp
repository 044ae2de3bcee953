// Battle units: the damage and hit rule, the HP change that applies it, rage and defence.
#include <algorithm>
#include <cstdlib>

#include "battle/fight_globals.h"
#include "battle/fight_message.h"
#include "battle/hud/fight_hud.h"
#include "battle/units/fight_man.h"
#include "battle/units/fight_rules.h"
#include "core/random_r250.h"
#include "data/battle_fields.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/geometry.h"

namespace {
// Spawned 80 above and 50 along z from a target with cond_reflect, whose hit then gives no damage.
constexpr int reflect_effect = 1021;
// The ceiling command_tail and physical_tail put on damage; healing commands skip it in
// command_tail.
constexpr int damage_cap = 9999;
constexpr std::uint16_t magic_kind = 303, physical_kind = 300, tough_kind = 130, element_kind = 118;
// action_flags bits: talisman hands the action to talisman_gain, drain runs drain_step, heal turns
// the HP amount into healing that escapes the cap.
constexpr std::uint8_t flag_talisman = 1, flag_drain = 8, flag_heal = 0x40;
// treasure_bits: regeneration_ready makes a defend give the pending amounts; damage_third divides
// physical and enemy physical-kind damage by 3.
constexpr std::uint32_t regeneration_ready = 2, damage_third = 0x10000000;
constexpr char rage_strike_text[] = "\xBC\xAB\xAB\xE3\xA4@\xC0\xBB!!%Q";

// A negative level becomes 0 before the unsigned conversion, so it cannot wrap to a huge bound.
int rnd(int level) { return int(rand_below(unsigned(level > 0 ? level : 0))); }
int floor_roll(int level) { return rnd(level) + 5; }

// The unit's MP or SP now and at most.
int current_mp(const FightMan& u) { return u.IsAlly() && u.role ? u.role->mp : u.monster.mp; }
int current_sp(const FightMan& u) { return u.IsAlly() && u.role ? u.role->sp : u.monster.sp; }
int max_mp(const FightMan& u) { return u.IsAlly() && u.role ? u.role->max_mp : u.monster.max_mp; }
int max_sp(const FightMan& u) { return u.IsAlly() && u.role ? u.role->max_sp : u.monster.max_sp; }

bool has_power(const ItemData& a) { return item_power(a) != 0 && item_power(a) != -10000; }

// Element 0 is never resisted; allies resist only as element_kind guests or with role object 4,
// enemies only by tough_kind or element_kind.
bool element_immune(const FightMan& t, int element) {
  if (!element) return false;
  if (t.IsAlly()) {
    if (t.guest && t.monster.kind == element_kind && (element == 1 || element == 2)) return true;
    if (t.role && t.role->object_id == 4 && (element == 1 || element == 3)) return true;
    return false;
  }
  if (t.monster.kind == tough_kind) return element == 2 || element == 3;
  if (t.monster.kind == element_kind) return element == 1 || element == 3;
  return false;
}

// The roll of a rule: a sure hit (after a miss, or a charged attacker where the rule says so)
// clears the flag and cannot miss. A miss arms the next sure hit and counts a weak hit.
bool roll_hit(FightMan& a, const FightMan& t, const HitRule& rule) {
  // Magic rules compare stat word 14 of both units, others word 10.
  const int word = rule.magic ? 14 : 10;
  float chance = hit_chance(float(a.StatWord(word)), float(t.StatWord(word)), rule);
  if (a.sure_hit || (rule.charged_forces && (a.cond & cond_charged))) {
    a.sure_hit = 0;
    chance = 100;
  }
  if (roll_chance(chance)) return true;
  a.sure_hit = 1;
  if (a.IsAlly()) ++a.weak_hits;
  return false;
}

// The action's own yin or yang side (yang wins) against the target's guard.
int yin_yang_scaled(const FightMan& t, const ItemData& action, int damage) {
  YinYangRecord guard;
  if (!t.GetYinYangGuard(&guard)) return damage;
  const std::int16_t yin = item_yin(action), yang = item_yang(action);
  if (!yin && !yang) return damage;
  YinYangRecord own;
  own.side = yang ? 1 : 0;
  // Yang wins when both are set and only the low byte is the level; the ratio is a percent, so 150
  // makes 40 into 60.
  own.level = std::uint8_t((yang ? yang : yin) & 0xFF);
  return damage * FightMan::YinYangRatio(own, guard) / 100;
}

int stance_bonus(const FightMan& a, const FightMan& t, int damage) {
  YinYangRecord stance, guard;
  if (!a.GetStance(&stance)) return damage;
  t.GetYinYangGuard(&guard);
  // The difference wraps to 16 bits before the ratio. Example: 20+5+30 against 25+10 is 20; a
  // ratio of 50 adds 10.
  const int bonus = std::int16_t(a.Level() + stance.power + a.StatWord(12) - (t.Level() + t.StatWord(13))) *
                    FightMan::YinYangRatio(stance, guard) / 100;
  damage += bonus;
  // Only positive damage is scaled, to 70 plus rnd(20) percent.
  if (damage > 0) damage = damage * (rnd(20) + 70) / 100;
  return damage;
}

void weak_hit_rule(FightMan& a, const FightMan& t, int damage) {
  // Damage above 1% of the target's maximum resets the count: at 5000 HP, 51 resets and 50 counts.
  if (damage > t.MaxHp() / 100) a.weak_hits = 0;
  else ++a.weak_hits;
}

void reflect(const FightMan& t) {
  spawn_effect(&fight_unit_effects, reflect_effect, t.pos.x, t.pos.y + 80, t.pos.z + 50);
}

int level_gap(const FightMan& a, const FightMan& t) { return std::abs(a.Level() - t.Level()); }
}  // namespace

std::uint16_t FightMan::GetEffectiveDefence() const {
  int d = StatWord(9);
  // Poison then sleep: 100 defence becomes 70, then 42 with both.
  if (HasStatus(status_poison)) d = d * 70 / 100;
  if (HasStatus(status_sleep)) d = d * 60 / 100;
  return std::uint16_t(d);
}

void FightMan::GainRage(std::uint16_t kind, std::uint16_t level, std::int32_t amount) {
  // Only own allies with a role gain rage: guests, solo heroes and enemies are skipped.
  if (!IsAlly() || guest || solo_hero || !role) return;
  // An amount of -1 adds the level itself, capped at 100, and clears the rage bonus.
  if (amount == -1) {
    role->rage = std::min(role->rage + int(level), 100);
    role_rage_bonus(*role) = 0;
    return;
  }
  // At full rage nothing is gained and the bonus is kept.
  if (role->rage >= 100) {
    role->rage = 100;
    return;
  }
  const int gain = kind == 0 ? rage_for_taking(Level(), level, amount, role->max_hp) : rage_for_dealing(Level(), level);
  role->rage += gain;
  if (role->rage >= 100) {
    role->rage = 100;
    role_rage_bonus(*role) = 0;
  }
}

// Positive h is damage and negative h healing, capped at the maximum; m and s are added. Returns 1
// only on the call that empties HP; dying then makes later calls return 0.
int FightMan::ChangeHp(std::int32_t h, std::int16_t m, std::int16_t s) {
  if (fight_hp_changes_suspended || dying) return 0;
  // A zero argument takes the pending amount, so a change of zero itself cannot be asked for.
  if (h == 0) h = hp_pending;
  if (m == 0) m = mp_pending;
  if (s == 0) s = sp_pending;
  hp_pending = 0, mp_pending = sp_pending = 0;
  int* hp = nullptr;
  if (IsAlly() && role) {
    // Capped above only; HP may go below 0 here and is set to 0 further down.
    role->hp = std::min(role->hp - h, role->max_hp);
    // MP and SP never go below empty.
    role->mp = std::int16_t(std::clamp(role->mp + m, 0, std::max(0, int(role->max_mp))));
    role->sp = std::int16_t(std::clamp(role->sp + s, 0, std::max(0, int(role->max_sp))));
    if (!solo_hero) {
      // At or below a third (100 of 300 HP) the low-HP state is set and pinch phase 1 begins if
      // none has; rising above it sets phase 3 and clears body.state.
      if (role->hp <= role->max_hp / 3) {
        cond |= cond_low_hp;
        body.state &= std::uint16_t(~1u);
        if (pinch_phase == 0) pinch_phase = 1;
      } else if (cond & cond_low_hp) {
        pinch_phase = 3;
        body.state = 0;
      }
    }
    hp = &role->hp;
  } else {
    monster.hp = std::min(monster.hp - h, monster.max_hp);
    if (cond & cond_fall_next) monster.hp = 0;
    hp = &monster.hp;
  }
  if (*hp > 0) return 0;
  RemoveStatus(0, 0);
  state = 53;
  dying = 1;
  *hp = 0;
  if (IsAlly() && role) pulse_level = pulse_phase = 0;
  return 1;
}

namespace {
// One CalcDamage call: actor, target, the actor's action, the outputs copied back, and drain_hp,
// which floors enemy-command damage.
struct DamageCall {
  FightMan& a;
  FightMan& t;
  const ItemData& act;
  std::int32_t hp = 0;
  std::int16_t mp = 0, sp = 0;
  bool drain = false;
  int drain_hp = 0;
};

// A drain of the action: 1 ends the rule with the outputs set; 0 goes on.
int drain_step(DamageCall& c) {
  int hp = item_hp_amount(c.act), mp = item_mp_amount(c.act), sp = item_sp_amount(c.act);
  bool percent = false;
  // An amount above 10000 is a percent, 10025 meaning 25; any one of them makes all three
  // percents.
  for (int* v : {&hp, &mp, &sp})
    if (*v > 10000) *v -= 10000, percent = true;
  c.t.ApplyStatus(&c.act);
  c.t.ApplyBuffs(&c.act);
  if (percent) {
    // Of the target's current values: 25 of 400 HP drains 100.
    hp = hp * c.t.CurrentHp() / 100, mp = mp * current_mp(c.t) / 100, sp = sp * current_sp(c.t) / 100;
  } else {
    hp = std::min(hp, c.a.CurrentHp());
    if (mp) c.t.AddHitNumber(number_damage, mp, 15);
    if (sp) c.t.AddHitNumber(number_damage, sp, 30);
  }
  if (hp) c.a.AddHitNumber(number_heal, -hp, 0);
  if (mp) c.a.AddHitNumber(number_mp, mp, 15);
  if (sp) c.a.AddHitNumber(number_sp, sp, 30);
  c.a.ChangeHp(0, 0, 0);
  c.hp = hp;
  c.drain_hp = hp;
  // A percent drain ends the rule with MP and SP negated; a flat one goes on with c.drain set and
  // drain_hp kept.
  if (percent) {
    c.mp = std::int16_t(-mp), c.sp = std::int16_t(-sp);
    return 1;
  }
  c.t.GainRage(0, std::uint16_t(c.a.Level()), hp);
  return 0;
}

int command13(DamageCall& c) {
  if (!roll_hit(c.a, c.t, hit_rule_command13)) return 0;
  const int level = c.a.Level();
  int dmg = item_power(c.act) + level + c.a.StatWord(12) + rnd(level) + 5 - (c.t.StatWord(13) + c.t.Level());
  // Only a negative result is raised to the floor; 0 stays 0.
  if (dmg < 0) dmg = floor_roll(level);
  dmg = std::min(dmg, damage_cap);
  c.a.GainRage(1, std::uint16_t(c.t.Level()), dmg);
  c.hp = dmg;
  return 1;
}

// Step 9's amounts; -1 goes on to the decision, other values end the rule.
int amounts_step(DamageCall& c, int* s) {
  if (c.drain) return -1;
  const int v = item_hp_amount(c.act);
  if (v) {
    if (v > 10000) {
      c.hp = percent_of(v, c.t.MaxHp());
    } else if (v < 0 && c.a.IsAlly()) {
      const int pct = -v - 10000;
      const bool tough = c.t.IsEnemy() && c.t.monster.kind == tough_kind;
      c.hp = std::max(tough ? 0 : pct * c.t.CurrentHp() / 100, 1);
      const int chance = percent_damage_chance(c.a.Level(), c.t.Level(), (c.act.target_mode & 1) != 0);
      if (int(rand_below(100)) > chance) {
        ++c.a.weak_hits;
        c.a.sure_hit = 1;
        c.hp = 0;
        return 0;
      }
      // A hit ends the rule here, before the heal flag and the cap.
      return 1;
    } else {
      c.hp = v;
    }
    // Healing sets s to 2, so the rule ends with these amounts.
    if (c.act.action_flags & flag_heal) *s = 2, c.hp = -c.hp;
  }
  if (const int m = item_mp_amount(c.act)) c.mp = std::int16_t(percent_of(m, max_mp(c.t))), *s = 2;
  if (const int p = item_sp_amount(c.act)) c.sp = std::int16_t(percent_of(p, max_sp(c.t))), *s = 2;
  // Rage is given only to own allies with a role, capped at 100.
  if (c.act.rage_add && c.t.IsAlly() && !c.t.guest && c.t.role) {
    c.t.role->rage = std::min(c.t.role->rage + c.act.rage_add, 100);
    *s = 2;
  }
  // An s of 2, set here or returned by ApplyStatus, ends the rule with result 1.
  return *s == 2 ? 1 : -1;
}

// Step 10: -1 goes on to the damage with *sure set; other values are the result.
int decide_step(const DamageCall& c, int s, int b, bool* sure) {
  // b comes from ApplyBuffs and s from ApplyStatus; a dodging target returns 0 except when b is
  // positive and neither 2 nor 5.
  const bool dodge = (c.t.cond & cond_dodge) != 0, power = has_power(c.act);
  if (b > 0) {
    if ((b == 2 || b == 5) && dodge) return 0;
    if (b == 1) return 1;
  } else {
    if (dodge) return 0;
    // A plain action (no drain, status_low or power): b of -1 gives 5, -2 gives 0, any other value
    // 1.
    if (!c.drain && !c.act.status_low && !power) return b == -1 ? 5 : b == -2 ? 0 : 1;
  }
  if (c.act.status_low && !power) {
    if (s == 0) return 0;
    if (s == -1) return 5;
  }
  // Reaching the damage needs a drain or power; sure comes from s of 1 or b of 2.
  if (!c.drain && !power) return 3;
  *sure = s == 1 || b == 2;
  return -1;
}

int ally_command_damage(DamageCall& c, bool sure) {
  FightMan& a = c.a;
  const int level = a.Level(), power = item_power(c.act);
  int dmg = 0;
  // The actor's state picks the formula; a sure decision skips the roll in the first two branches.
  switch (a.state) {
    case 2: case 4:
      if (!sure && !roll_hit(a, c.t, hit_rule_arts)) return 0;
      dmg = power + level + a.StatWord(12) + rnd(level) + 5 - (c.t.Level() + c.t.StatWord(13));
      if (dmg < 0) dmg = floor_roll(level);
      dmg = yin_yang_scaled(c.t, c.act, dmg);
      if (dmg <= 1) dmg = floor_roll(level);
      a.GainRage(1, std::uint16_t(c.t.Level()), dmg);
      break;
    case 3: case 9:
      if (!sure && !roll_hit(a, c.t, hit_rule_techniques)) return 0;
      // Example: attack word 80, word 16 at 10, no charge, rnd 3, power 20 against defence 40 and
      // a gap of 3: 98 - 46 = 52.
      dmg = (a.StatWord(8) - a.StatWord(16) + a.charge_attack + rnd(level) + 5 + power) -
            (c.t.StatWord(9) + 2 * level_gap(a, c.t));
      if (dmg <= 1) dmg = floor_roll(level);
      // The stance bonus applies only when target_side is 2.
      if (c.act.target_side == 2) dmg = stance_bonus(a, c.t, dmg);
      a.GainRage(1, std::uint16_t(c.t.Level()), dmg);
      a.EndCharge();
      break;
    default:  // 6, the special technique: no roll
      dmg = rnd(level) + a.StatWord(8) + a.charge_attack + power - c.t.StatWord(9);
      if (dmg <= 1) dmg = floor_roll(level);
      a.EndCharge();
      break;
  }
  weak_hit_rule(a, c.t, dmg);
  c.hp = dmg;
  return 1;
}

int enemy_command_damage(DamageCall& c, bool sure) {
  FightMan& t = c.t;
  // Reflect, a target without a role and an invisible dodge all end before any roll.
  if (t.cond & cond_reflect) {
    reflect(t);
    c.hp = 0;
    return 3;
  }
  if (!t.role) return 3;
  if (t.TryInvisibleDodge()) return 0;
  const int level = c.a.Level(), power = item_power(c.act);
  if (c.act.kind == magic_kind) {
    if (!sure && !roll_hit(c.a, t, hit_rule_enemy_magic)) return 0;
    int dmg = std::max(power + level + c.a.StatWord(12) - (t.Level() + t.StatWord(13)), 0);
    if (c.drain) dmg = std::max(dmg, c.drain_hp);
    dmg = yin_yang_scaled(t, c.act, dmg);
    // Defending halves before the floor, so halved damage still gets at least the floor.
    if (t.defending) dmg /= 2;
    if (dmg <= 1) dmg = floor_roll(level);
    t.ApplyLiuheCut(&dmg);
    c.hp = dmg;
  } else if (c.act.kind == physical_kind) {
    if (!sure && !roll_hit(c.a, t, hit_rule_enemy_physical_kind)) return 0;
    int dmg = c.a.StatWord(8) + power + rnd(level) + 5 - (t.StatWord(9) + 2 * level_gap(c.a, t));
    if (c.drain) dmg = std::max(dmg, c.drain_hp);
    if (t.defending) dmg /= 2;
    if (dmg <= 1) dmg = floor_roll(level);
    // The third comes after the floor and can drop below it: 6 becomes 2.
    if (t.treasure_bits & damage_third) dmg /= 3;
    if (t.TryMoneyShield(&dmg)) return 0;
    c.hp = dmg;
  }
  t.GainRage(0, std::uint16_t(level), c.hp);
  return 1;
}

// An action's ATB delay on its target: the 16-bit word holds at most 32767.
void delay_target(DamageCall& c) {
  // Clamped to the 16-bit range; a guest actor never delays.
  if (c.act.atb_delay != 0 && !c.a.guest) c.t.SetAtbDelay(std::int16_t(std::clamp<int>(c.act.atb_delay, -32768, 32767)));
}

// The commands' tail: the delay for every state but the treasure commands, the cap for damage.
void command_tail(DamageCall& c) {
  if (c.a.state < 15 || c.a.state >= 50) delay_target(c);
  if (!(c.act.action_flags & flag_heal)) c.hp = std::min(c.hp, damage_cap);
}

// The physical rule's tail: the cap, then the delay whatever the actor's state.
void physical_tail(DamageCall& c) {
  c.hp = std::min(c.hp, damage_cap);
  delay_target(c);
}

int physical(DamageCall& c) {
  FightMan &a = c.a, &t = c.t;
  if (t.cond & cond_dodge) return 0;
  if (t.cond & cond_reflect) {
    reflect(t);
    c.hp = 0;
    return 3;
  }
  const int level = a.Level();
  int dmg = 0;
  if (a.IsAlly()) {
    // Defence is read before the hit applies its status, so this hit's poison or sleep does not
    // weaken it.
    const int d = t.GetEffectiveDefence();
    if (!roll_hit(a, t, hit_rule_ally_physical)) return 0;
    t.ApplyStatus(&c.act);
    t.ApplyBuffs(&c.act);
    int base = a.StatWord(8) + a.charge_attack;
    // c.act refers to a.action, so zeroing its delay removes this hit's delay in physical_tail;
    // base is 5×treasure_level+50 percent of attack, 70% at level 4.
    if (a.state == 25) {
      a.action.atb_delay = 0;
      base = (5 * a.treasure_level + 50) * (a.StatWord(8) + a.charge_attack) / 100;
    }
    dmg = level + base + rnd(level) + 5 - (d + level_gap(a, t));
    // A pending rage strike doubles one uncharged hit and is then spent.
    if (rage_strike_pending == 1 && !(a.cond & cond_charged)) {
      fight_message(rage_strike_text, 150);
      rage_strike_pending = 0;
      dmg *= 2;
    }
    if (dmg <= 1) dmg = floor_roll(level);
    // The stance bonus comes after the floor, so its scaling can still lower the result.
    dmg = stance_bonus(a, t, dmg);
    a.GainRage(1, std::uint16_t(t.Level()), dmg);
    a.EndCharge();
    weak_hit_rule(a, t, dmg);
  } else {
    if (!t.role) return 3;
    if (t.TryInvisibleDodge()) return 0;
    const int d = t.GetEffectiveDefence();
    if (!roll_hit(a, t, hit_rule_enemy_physical)) return 0;
    t.ApplyStatus(&a.monster);
    t.ApplyBuffs(&c.act);
    dmg = level + a.StatWord(8) + rnd(level) + 5 - (d + level_gap(a, t));
    if (dmg > 0) {
      if (t.defending) dmg /= 2;
      if (t.treasure_bits & damage_third) dmg /= 3;
    }
    if (dmg <= 1) dmg = floor_roll(level);
    // A money shield here returns 3, unlike 0 in enemy_command_damage.
    if (t.TryMoneyShield(&dmg)) return 3;
    t.GainRage(0, std::uint16_t(level), dmg);
  }
  c.hp = dmg;
  physical_tail(c);
  return 1;
}

int defend_result(DamageCall& c) {
  FightMan& a = c.a;
  // With regeneration ready, the actor's pending amounts become the outputs and are cleared;
  // otherwise a defend heals 5 HP and adds 3 MP and 3 SP.
  if (a.treasure_bits & regeneration_ready) {
    c.hp = a.hp_pending, c.mp = a.mp_pending, c.sp = a.sp_pending;
    a.hp_pending = 0, a.mp_pending = a.sp_pending = 0;
  } else {
    c.hp = -5, c.mp = 3, c.sp = 3;
  }
  return 1;
}

int calc(DamageCall& c) {
  // Checks run in order: immunity gives 5, untargetable gives 4 with no HP, a defending actor
  // returns next, then the hit itself.
  if (element_immune(c.t, c.act.element)) return 5;
  if (c.t.GetScriptFlags() & script_untargetable) {
    c.hp = 0;
    return 4;
  }
  if (c.a.prev_state == 5) return defend_result(c);
  c.t.hit_state = 1;
  // Sleep ends before any roll, so even a miss wakes the target.
  c.t.RemoveStatus(status_sleep, 0);
  c.drain = (c.act.action_flags & flag_drain) != 0;
  if (c.drain && drain_step(c)) return 1;
  if (c.a.state == 13) return command13(c);
  if (c.act.action_flags & flag_talisman) {
    // The talisman flies from where the actor stands on the screen.
    const G3dVector at{c.a.pos.x, c.a.pos.y, c.a.pos.z, 1};
    G3dVector screen{};
    g3d_project_point(&at, &screen);
    talisman_gain(c.a.side, c.act.talisman_element, c.act.talisman_count, int(screen.x), int(screen.y));
    return 3;
  }
  const std::uint16_t st = c.a.state;
  if (!(st == 2 || st == 3 || st == 4 || st == 6 || st == 9)) return physical(c);
  int s = c.t.ApplyStatus(&c.act);
  const int b = c.t.ApplyBuffs(&c.act);
  if (const int r = amounts_step(c, &s); r >= 0) return r;
  bool sure = false;
  if (const int r = decide_step(c, s, b, &sure); r >= 0) return r;
  const int r = c.a.IsAlly() ? ally_command_damage(c, sure) : enemy_command_damage(c, sure);
  if (r != 1) return r;
  command_tail(c);
  return 1;
}
}  // namespace

// Outputs start at 0, so a null target gives 3 with no change; otherwise calc's result and amounts
// come back.
int FightMan::CalcDamage(FightMan* t, std::int32_t* hp, std::int16_t* mp, std::int16_t* sp) {
  *hp = 0, *mp = 0, *sp = 0;
  if (!t) return 3;
  DamageCall c{*this, *t, action};
  const int r = calc(c);
  *hp = c.hp, *mp = c.mp, *sp = c.sp;
  return r;
}
