// Applying an action's results and the floating numbers.
#include "battle/units/fight_numbers.h"

#include <algorithm>

#include "battle/fame/fame.h"
#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/hud/fight_hud.h"
#include "battle/units/fight_man.h"
#include "g3d/act_animation.h"
#include "g3d/act_draw.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/geometry.h"
#include "sound/sfx_bank.h"
#include "ui/number_draw.h"

// Set by fight_request_hp_pass and consumed, once per request, by fight_apply_pending_hp.
int fight_hp_pass_requested = 0;
std::uint32_t hit_number_drift_state = 1;

namespace {
constexpr int dodge_effect = 1005, dodge_sound = 208;
constexpr std::uint16_t number_mp_second = 9033;

// 0..32767, as the platform's rand() gives.
int drift_rand() {
  // The state is shared by every unit, so each number's drift depends on how many numbers were
  // drawn before it.
  hit_number_drift_state = hit_number_drift_state * 214013u + 2531011u;
  return int((hit_number_drift_state >> 16) & 0x7FFF);
}

// An icon: the first picture of its animation, at half its own scale.
void draw_icon(const HitNumber& n) {
  ActInstance a{};
  a.act = n.digit_act;
  a.qq = n.pose;
  if (Take_3dActData(&a) != 1) return;
  draw_act_3d(&a, n.point[0], n.point[1], n.point[2], 0, 0, 0, -a.scale[0] / 2, -a.scale[1] / 2, -a.scale[2] / 2,
              n.colour, a.draw_flags);
}

G3dVector screen_point(float x, float y, float z) {
  const G3dVector p{x, y, z, 1};
  G3dVector s{};
  g3d_project_point(&p, &s);
  return s;
}
}  // namespace

int FightMan::AddHitNumber(std::uint16_t kind, std::int32_t amount, std::int16_t delay) {
  // A miss on a dodging unit is spent on the dodge: the flag is cleared, the effect and sound
  // play, no number is added and the count is returned unchanged.
  if (kind == number_miss && (cond & cond_dodge)) {
    cond &= ~cond_dodge;
    fx_last = spawn_effect(&fight_unit_effects, dodge_effect, pos.x, pos.y + 50, pos.z + 80);
    play_sfx(dodge_sound, 1);
    return hit_count;
  }
  // Damage and heal share hp_pending because heals arrive negative. MP and SP add in 16 bits.
  if (kind == number_damage || kind == number_heal) {
    hp_pending += amount;
  } else if (kind == number_mp || kind == number_mp_second) {
    mp_pending = std::int16_t(mp_pending + amount);
  } else if (kind == number_sp) {
    sp_pending = std::int16_t(sp_pending + amount);
  }
  HitNumber n;
  G3dVector s = screen_point(pos.x, pos.y + 80, pos.z);
  // Keeps the number on screen: x is held to 40..600, a y past 480 is put back at 400, and a y
  // under 50 is raised to 50.
  s.x = std::clamp(s.x, 40.0f, 600.0f);
  if (s.y > 480) s.y = 400;
  if (s.y < 50) s.y = 50;
  n.motion.rest = n.motion.current = s;
  n.motion.bounce_speed = 5.0f;
  n.motion.gravity = 1.0f;
  n.motion.bounces_left = 3;
  n.motion.repeat = 1;
  n.motion.direction = 1;
  // The drift lies between -0.49 (rand % 100 = 99) and 0.5 (rand % 100 = 0).
  n.motion.drift = 0.5f - float(drift_rand() % 100) / 100.0f;
  n.scale[0] = n.scale[1] = n.scale[2] = 1.0f;
  // The magnitude by the sign (the kind's own bit says nothing of it).
  n.value = std::uint32_t(amount < 0 ? -std::int64_t(amount) : amount);
  n.digit_act = kind;
  n.delay = delay;
  n.flat = 1;
  // Unless the unit is the solo hero, a miss sets the rage pose and starts the pinch phase; misses
  // and immunes draw as a sprite row instead of digits.
  if (kind == number_miss) {
    if (!solo_hero) {
      cond |= cond_rage_pose;
      pinch_phase = 1;
    }
    body.state &= std::uint16_t(~1u);
    n.mode = 1;
  } else if (kind == number_immune) {
    n.mode = 1;
  }
  hit_numbers.push_front(n);
  // Returns the count including this number.
  return ++hit_count;
}

void FightMan::AddStatIcon(std::uint16_t icon_act, std::uint16_t pose_qq, std::int16_t delay) {
  HitNumber n;
  // Sits at mid height, 25 pixels to the right, and does not raise hit_count.
  G3dVector s = screen_point(pos.x, GetMidY(), pos.z);
  s.x += 25;
  n.motion.rest = n.motion.current = s;
  n.motion.bounce_speed = 1.0f;
  n.motion.gravity = 30.0f;
  n.motion.direction = 1;
  n.motion.countdown_mode = 1;
  n.scale[0] = n.scale[1] = n.scale[2] = 1.0f;
  n.digit_act = icon_act;
  n.pose = pose_qq;
  n.mode = 2;
  n.delay = delay;
  hit_numbers.push_front(n);
}

void FightMan::UpdateHitNumbers() {
  for (auto it = hit_numbers.begin(); it != hit_numbers.end();) {
    HitNumber& n = *it;
    // Delayed entries are neither drawn nor moved until their delay runs out.
    if (n.delay > 0) {
      --n.delay;
      ++it;
      continue;
    }
    n.colour = std::uint32_t(n.alpha) << 24 | 0xFFFFFF;
    n.point[0] = n.motion.current.x, n.point[1] = n.motion.current.y, n.point[2] = n.motion.current.z;
    if (n.mode == 0) {
      draw_number(&n);
    } else if (n.mode == 1) {
      const int p[3] = {int(n.point[0]), int(n.point[1]), int(n.point[2])};
      draw_sprite_row(n.digit_act, 0, 1, p, 1);
    } else {
      draw_icon(n);
    }
    // Once the bounce reports done, alpha falls by 20 a frame: from 255 it reaches 15 after 12
    // frames and 0 on the 13th, which frees the node.
    if (step_bounce(&n.motion)) {
      n.flags |= 2;
      n.alpha = n.alpha <= 20 ? 0 : std::uint8_t(n.alpha - 20);
    }
    if (n.alpha == 0) {
      // Every node freed lowers the count, an icon too, though its adding did not raise it.
      it = hit_numbers.erase(it);
      if (hit_count > 0) --hit_count;
    } else {
      ++it;
    }
  }
}

void FightMan::FreeHitNumbers() {
  hit_numbers.clear();
  hit_count = 0;
}

void fight_request_hp_pass(int on) { fight_hp_pass_requested = on; }

namespace {
std::int32_t machine_scale(const FightMan& actor, std::int32_t hp) {
  // Scaling applies only in a solo scene: an ally's damage is multiplied by 7 and anyone else's by
  // 4, so 30 becomes 210 from an ally; heals and zero stay as they are.
  if (!(fight_flags & fight_solo_scene) || hp <= 0) return hp;
  return hp * (actor.IsAlly() ? 7 : 4);
}

void show_result(FightMan* actor, FightMan* t, int r, std::int32_t hp, std::int16_t mp, std::int16_t sp) {
  switch (r) {
    case 1: {
      fight_last_hit_missed = 0;
      // The sign picks heal or damage, and only positive damage plays the hurt pose. Numbers are
      // spaced 15 frames apart, so with no HP change the MP number shows first, at 0.
      const std::uint16_t kind = hp < 0 ? number_heal : number_damage;
      hp = machine_scale(*actor, hp);
      std::int16_t delay = 0;
      if (hp > 0) t->OnHit();
      if (hp) t->AddHitNumber(kind, hp, delay), delay = std::int16_t(delay + 15);
      if (mp) t->AddHitNumber(number_mp, mp, delay), delay = std::int16_t(delay + 15);
      if (sp) t->AddHitNumber(number_sp, sp, delay);
      break;
    }
    // Result 0 is a miss, 2 is a hurt pose with no number, 4 is an unscaled damage number without
    // a hurt pose, 5 is immune, and anything else shows nothing.
    case 0:
      t->AddHitNumber(number_miss, 0, 0);
      fight_last_hit_missed = 1;
      break;
    case 2: t->OnHit(); break;
    case 4: t->AddHitNumber(number_damage, hp, 0); break;
    case 5: t->AddHitNumber(number_immune, 0, 0); break;
    default: break;
  }
}
}  // namespace

void fight_apply_action(FightMan* actor, FightMan** targets, int count, std::uint32_t flags) {
  if (!actor || !targets) return;
  if (flags & apply_damage_rule)
    for (int i = 0; i < count; ++i) {
      FightMan* t = targets[i];
      if (!t) continue;
      std::int32_t hp = 0;
      std::int16_t mp = 0, sp = 0;
      const int r = actor->CalcDamage(t, &hp, &mp, &sp);
      // A unit that still lies fallen after the rule (not revived by it) takes nothing more: no
      // number over its body, no hurt pose, nothing pending that a later revival would pay.
      if (t->IsDead()) continue;
      show_result(actor, t, r, hp, mp, sp);
    }
  // This pass calls OnHit on every living target, whatever the damage rule's result was.
  if (flags & apply_hurt)
    for (int i = 0; i < count; ++i)
      if (targets[i] && !targets[i]->IsDead()) targets[i]->OnHit();
}

void fight_apply_pending_hp() {
  if (fight_hp_pass_requested != 1) return;
  // The request is cleared before the loop, so each request runs exactly one pass.
  fight_hp_pass_requested = 0;
  // Looks at no more than the first 16 listed units, and wraps each slot index into the slot
  // array.
  for (int i = 0; i < fight_unit_count && i < 16; ++i) {
    FightMan& u = gmFightMan[fight_unit_list[i] % fight_unit_slots];
    if (u.IsDead()) continue;
    // A unit goes on to fall only when ChangeHp(0, 0, 0) returns nonzero and no script has marked
    // it to stay drawn.
    if (!u.ChangeHp(0, 0, 0) || (u.GetScriptFlags() & script_stays_drawn)) continue;
    fight_unit_fell(&u);
    // Each fallen enemy reports treasure event 6 with its monster level.
    if (u.IsEnemy()) treasure_event(6, 1, u.monster.level);
  }
}
