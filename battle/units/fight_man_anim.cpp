// Battle units: the body animation of each state, the action animations that report hit events,
// the reactions, flight and death.
#include <algorithm>
#include <cmath>

#include "battle/fight_globals.h"
#include "battle/fight_message.h"
#include "battle/units/fight_man.h"
#include "core/random_r250.h"
#include "g3d/act_draw.h"
#include "g3d/effects/afterimages.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/model_cache.h"
#include "sound/sfx_bank.h"

namespace {
// The pose that each reaction, pinch sequence and idle cycle falls back to when it ends.
constexpr std::uint16_t rest_pose = 24;
// These are the event bits of an action animation's word. AnimAttack consumes 31 and 30, AnimCast
// and AnimAction also consume 28, and AnimCastFx consumes 31 and turns 28 into an effect itself.
constexpr std::uint32_t bit31 = 0x80000000, bit30 = 0x40000000, bit28 = 0x10000000;
constexpr char escaped_text[] = "%%C5%s%%C0\xB0k\xB6]\xA4""F%%Q";
constexpr int death_sound = 740, death_effect = 3008, hero_death_effect = 3007;
constexpr std::uint16_t flare_kind = 118, death_puff_act = 6038;
constexpr std::uint32_t body_blends = 0x1, body_additive = 0x2, body_opaque = 0x4;

bool finished(const ActInstance& a) { return (a.state & act_state_finished) != 0; }

void play_cue(ActInstance& a) {
  // The cue is cleared once played, so later advances of the same animation stay silent.
  if (!a.sound) return;
  play_sfx(a.sound, 1);
  a.sound = 0;
}

// Advances the body in pose qq (pose overrides); false without animation data.
bool tick_pose(FightMan& u, std::uint16_t qq) {
  u.body.act = u.act;
  // A nonzero override wins, so AnimAction, which passes pose itself, asks for pose 0 when none is
  // set.
  u.body.qq = u.pose ? u.pose : qq;
  if (!Take_3dActData(&u.body)) return false;
  play_cue(u.body);
  return true;
}

// The event word of an action animation with the bits it consumes cleared in the animation.
std::uint32_t take_events(ActInstance& a, std::uint32_t consumed) {
  // The caller gets the word with the consumed bits still in it. They stay cleared until the
  // animation sets them again, so each event is reported once.
  const std::uint32_t word = a.events;
  a.events &= ~consumed;
  return word;
}

// Only the first condition set runs each tick, in this order: rage, low HP (skipped while
// defending), rising, revival. pinch_phase is the step within it.
void pinch_poses(FightMan& u) {
  if (u.cond & cond_rage_pose) {
    if (u.pinch_phase == 1) {
      u.body.qq = 48;
      // pose_loops counts the ticks that find pose 48 finished; the tenth moves on to pose 49.
      if (finished(u.body) && ++u.pose_loops >= 10) {
        // Without this, phase 2 would find pose 49 finished at once and end the sequence.
        u.body.state &= std::uint16_t(~act_state_finished);
        u.body.qq = 49;
        u.pinch_phase = 2;
        u.pose_loops = 0;
      }
    } else if (u.pinch_phase == 2) {
      u.body.qq = 49;
      if (finished(u.body)) u.body.qq = rest_pose, u.pinch_phase = 0, u.cond &= ~cond_rage_pose;
    }
    return;
  }
  if ((u.cond & cond_low_hp) && !u.defending) {
    // Phase 1 plays pose 45 into phase 2, which holds pose 46 with no exit here. Phase 3 plays
    // pose 47 and clears the condition.
    if (u.pinch_phase == 1) {
      u.body.qq = 45;
      if (finished(u.body)) u.pinch_phase = 2;
    } else if (u.pinch_phase == 2) {
      u.body.qq = 46;
    } else if (u.pinch_phase == 3) {
      u.body.qq = 47;
      if (finished(u.body)) u.body.qq = rest_pose, u.pinch_phase = 0, u.cond &= ~cond_low_hp;
    }
    return;
  }
  if (u.cond & cond_rise) {
    u.body.qq = 43;
    if (finished(u.body)) {
      u.body.qq = rest_pose;
      u.pinch_phase = 0;
      u.cond &= ~cond_rise;
      // A risen unit still at low HP re-enters the sequence. With max HP 300, 100 HP gives phase 1
      // (100 <= 100) and 101 HP gives phase 3, the way out.
      if (u.cond & cond_low_hp) u.pinch_phase = u.CurrentHp() <= u.MaxHp() / 3 ? 1 : 3;
    }
    return;
  }
  if ((u.cond & cond_revived) && u.pinch_phase == 1) {
    u.body.qq = 38;
    if (finished(u.body)) u.body.qq = rest_pose, u.pinch_phase = 0, u.cond &= ~cond_revived;
  }
}

// The monsters that burst as they fall: on the death pose's first picture they flash (effect
// 3008, 3007 for kind 118) with sound 740 and fade additively from then on.
bool flares_on_death(const FightMan& u) {
  const std::uint16_t a = u.act;
  const bool listed = a == 178 || a == 184 || a == 225 || a == 244 || a == 250 || a == 253 || a == 255 ||
                      (a >= 261 && a <= 271);
  return listed || u.monster.kind == flare_kind;
}

void flare_on_death(FightMan& u) {
  if (!flares_on_death(u)) return;
  // The flash comes once: its first frame lowers the alpha the fade starts from.
  if (u.body.picture == 0 && u.death_alpha == 255) {
    u.death_alpha = 254;
    spawn_effect(&fight_unit_effects, u.monster.kind == flare_kind ? hero_death_effect : death_effect, u.pos.x,
                 u.pos.y + 80, u.pos.z + 50);
    play_sfx(death_sound, 1);
  }
  // Set on every call, hit state 4 makes death_colour blend additively and RunDeath fade by 5 per
  // tick.
  u.hit_state = 4;
}

// The fading body: its alpha with the death tint; a body drawn opaque (draw flag 0x4) fades as
// a grey of that level, any other blends (body flag 1); the burst of hit state 4 blends
// additively (body flag 2).
void death_colour(FightMan& u) {
  const std::uint32_t a = u.death_alpha;
  if (u.hit_state == 4) {
    u.body.color = a << 24 | std::uint32_t(u.death_r) << 16 | std::uint32_t(u.death_g) << 8 | u.death_b;
    u.body.draw_flags |= body_additive;
  } else if (u.body.draw_flags & body_opaque) {
    // Alpha stays at 255 and the level becomes the grey: death_alpha 128 gives 0xFF808080.
    u.body.color = 0xFF000000u | a << 16 | a << 8 | a;
  } else {
    u.body.color = a << 24 | std::uint32_t(u.death_r) << 16 | std::uint32_t(u.death_g) << 8 | u.death_b;
    u.body.draw_flags |= body_blends;
  }
}

void death_puff(const FightMan& u) {
  SpecialEffect puff{};
  puff.instance.act = death_puff_act;
  puff.position = puff.target = u.pos;
  add_special_effect(&puff, special_add_front);
}

void enemy_idle(FightMan& u) {
  // This acts only once the current pose has run past its last frame and no talk holds the battle.
  if (fight_talk_hold || u.body.frame < u.body.frame_max) return;
  u.body.state |= act_state_restart;
  u.body.qq = rest_pose;
  // idle_wait counts finished cycles. At 0 a new wait of 2 plus rand_below(6) is drawn, along with
  // a pose: r from 21 to 59 gives 22, r of 61 and up gives 23, and r up to 20 or exactly 60 keeps
  // the rest pose.
  if (u.idle_wait == 0) {
    u.idle_wait = std::uint8_t(2 + rand_below(6));
    const unsigned r = rand_below(100);
    if (r >= 21 && r <= 59) u.body.qq = 22;
    else if (r >= 61) u.body.qq = 23;
    u.pose = 0;
  } else {
    --u.idle_wait;
  }
}
}  // namespace

void FightMan::UpdateAnim() {
  if (withdrawn) return;
  body.act = act;
  if (pose) body.qq = pose;
  // While atb is above 0, the delay drains by a tenth per tick (at least 1) and atb loses the
  // same, floored at 0: a delay of 35 with atb 10 becomes 32 and 7.
  if (atb_delay != 0 && atb > 0) {
    const int c = std::max(atb_delay / 10, 1);
    atb_delay = std::int16_t(atb_delay - c);
    atb = std::max(atb - c, 0);
  }
  if (atb_delay <= 0) atb_delay = 0;
  // Any other nonzero state returns without advancing the body here.
  if (state == 55) return AnimHurt();
  if (state == 100) return AnimStagger();
  if (state != 0) return;
  if (HasStatus(status_sleep) || HasStatus(status_paralysis)) return;
  const bool party_character = IsAlly() && !guest;
  if (party_character && pinch_phase > 0) pinch_poses(*this);
  if (dead) {
    // Dead party characters and pets hold pose 31. A dead enemy or guest returns here, since
    // RunDeath advances its body.
    if (party_character || pet) body.qq = 31;
    else return;
  } else if (IsEnemy()) {
    enemy_idle(*this);
  }
  if (Take_3dActData(&body)) play_cue(body);
}

std::uint32_t FightMan::AnimAttack() {
  if (!tick_pose(*this, 25)) return 0;
  const std::uint32_t word = take_events(body, bit31 | bit30);
  // A finished attack keeps returning its word while special effects remain. It returns 0 and
  // clears rage_strike_pending only once the list is empty.
  if (finished(body) && is_special_effect_list_empty()) {
    rage_strike_pending = 0;
    return 0;
  }
  return word;
}

std::uint32_t FightMan::AnimCast() {
  if (!tick_pose(*this, state == 4 ? 32 : 26)) return 0;
  const std::uint32_t word = take_events(body, bit31 | bit30 | bit28);
  if (finished(body)) {
    // Clearing trail_on stops the weapon trail that the draw keeps extending.
    trail_on = 0;
    return 0;
  }
  return word;
}

std::uint32_t FightMan::AnimAction() {
  if (!tick_pose(*this, pose)) return 0;
  const std::uint32_t word = take_events(body, bit31 | bit30 | bit28);
  if (finished(body)) {
    trail_on = 0;
    return 0;
  }
  return word;
}

std::uint32_t FightMan::AnimCastFx(std::uint16_t fx_act) {
  if (!tick_pose(*this, 26)) return 0;
  // The word is taken before bit 28 is handled, so it may still carry that bit. Clearing it below
  // spawns the fading effect once per event.
  const std::uint32_t word = take_events(body, bit31);
  if (body.events & bit28) {
    SpecialEffect fx{};
    fx.instance.act = fx_act;
    fx.motion = special_motion_fade_out;
    fx.position = fx.target = pos;
    add_special_effect(&fx, special_add_front);
    body.events &= ~bit28;
  }
  return finished(body) ? 0 : word;
}

void FightMan::AnimStagger() {
  body.qq = pose = 21;
  Take_3dActData(&body);
  if (finished(body)) body.qq = pose = rest_pose, state = 0;
}

void FightMan::AnimHurt() {
  body.qq = pose = 27;
  Take_3dActData(&body);
  // Without animation data the reaction ends at once: nothing would ever finish it.
  if (!finished(body) && body.resource) return;
  // A unit hurt after Defend (prev_state 5) returns to guard pose 30. A guest that is not a pet
  // starts fading out.
  body.qq = pose = prev_state == 5 ? 30 : rest_pose;
  state = 0;
  if (guest && !pet) StartFade(1, 10);
}

void FightMan::Defend() {
  prev_state = 5;
  state = 0;
  pos = home;
  defending = 1;
  EndTurn();
  body.qq = pose = 30;
  DefendPassives();
}

int FightMan::AnimFleeTry(int granted) {
  // The unit faces away (allies 0, enemies 180) for 40 ticks, then returns 1 and turns back if the
  // flight was refused.
  body.qq = 35;
  rot_y = yaw = IsAlly() ? 0.0f : 180.0f;
  if (Take_3dActData(&body)) play_cue(body);
  if (++anim_timer < 40) return 0;
  if (!granted) rot_y = yaw = IsAlly() ? 180.0f : 0.0f;
  anim_timer = 0;
  return 1;
}

int FightMan::AnimEscape() {
  body.qq = 35;
  // Starting from anim_timer 0, this runs for 40 calls at 15 per call, 600 along z in all.
  if (IsAlly()) rot_y = yaw = 0, pos.z -= 15;
  else rot_y = yaw = 180, pos.z += 15;
  Take_3dActData(&body);
  // This runs once, on the second call when the timer starts at 0, and clears the enemy's drop and
  // steal items.
  if (anim_timer == 1 && IsEnemy()) {
    monster.drop_item = monster.steal_item = 0;
    fight_message_name(escaped_text, GetName(), 180);
  }
  if (++anim_timer < 40) return 0;
  state = 0;
  anim_timer = 0;
  return 1;
}

int FightMan::RunDeath() {
  // Returns 1 once the death is over and 0 while it goes on. A unit kept drawn by its script is
  // marked dead at once, with no death pose.
  if (script_flags & script_stays_drawn) {
    dying = 0, dead = 1;
    return 1;
  }
  body.act = act;
  body.qq = 31;
  const bool has_frame = Take_3dActData(&body) != 0;
  play_cue(body);
  dead = 1;
  if (pet || (IsAlly() && !guest)) {
    if (!pet) EndCharge();
    state = 0;
    dying = 0;
    if (role) role->flags |= 1;
    // Only a solo hero, or the non-guest ally with act 4, gets the sound and flash: death_effect
    // for the solo hero, hero_death_effect otherwise.
    if (IsAlly() && !pet && (solo_hero || (!guest && act == 4))) {
      play_sfx(death_sound, 1);
      spawn_effect(&fight_unit_effects, solo_hero ? death_effect : hero_death_effect, pos.x, pos.y + 80, pos.z + 50);
    }
    return 1;
  }
  // An enemy or a guest fades out; without animation data it fades as soon as it falls.
  flare_on_death(*this);
  // The fade waits for the death pose to finish.
  if (has_frame && !finished(body)) return 0;
  // A plain death leaves a puff where the unit fell, once: the flaring deaths have begun to fade.
  if (death_alpha == 255 && hit_state != 3) death_puff(*this);
  bool over = false;
  // Hit state 0 ends at once, and state 2 fades by 2, ending 127 ticks after 255. State 3 starts
  // pinch phase 1 and never ends here, and the others fade by 5, reaching 0 on the 51st tick from
  // 255.
  switch (hit_state) {
    case 0: over = true; break;
    case 2: death_alpha = death_alpha <= 3 ? 0 : std::uint8_t(death_alpha - 2), over = death_alpha <= 1; break;
    case 3: if (pinch_phase == 0) pinch_phase = 1; break;
    default: death_alpha = death_alpha <= 5 ? 0 : std::uint8_t(death_alpha - 5), over = death_alpha == 0; break;
  }
  death_colour(*this);
  if (!over) return 0;
  dying = 0;
  EndTurn();
  return 1;
}

// A zero vertical scale counts as 1. With pos.y 10, a box top of 100 and a scale of 1.5, the top
// is 160 and GetMidY gives 85.
float FightMan::GetTopY() const { return pos.y + body.box.max.y * (body.scale[1] != 0 ? body.scale[1] : 1.0f); }
float FightMan::GetMidY() const { return pos.y + (GetTopY() - pos.y) / 2; }
