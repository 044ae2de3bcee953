// ATK commands: special effects and emitters at the actor and the targets.
#include "battle/atk/atk_ops.h"

#include <cmath>
#include <iterator>

#include "battle/battlefield.h"
#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "core/log.h"
#include "field/role_move.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/effects/scripted_effects.h"

namespace {
constexpr char emitter_failed[] =
    "atk\xAB\xFC\xA5O[%d]\xBF\xF9\xBB~!!\xB8\xFC\xA4J[%d\xB8\xB9]\xB2\xC9\xA4l\xAF""S\xAE\xC4\xA5\xA2\xB1\xD1!!";

// One template serves every command. begin_template resets it, and each push hands it to
// add_special_effect with only the per-target fields changed.
SpecialEffect effect_template;

// Only x, y and z are added. The w of a is kept.
G3dVector add(G3dVector a, const G3dVector& b) {
  a.x += b.x, a.y += b.y, a.z += b.z;
  return a;
}

// Living targets: null entries are passed over, and so are fallen enemies unless all count.
bool passes(const FightMan* t, bool all) { return !t || (!all && t->IsEnemy() && t->IsDead()); }

// Starting from a fresh template keeps fields such as extra_yaw or duration from carrying over
// from the previous command.
void begin_template(std::uint16_t act, std::uint16_t qq, int motion) {
  effect_template = SpecialEffect{};
  effect_template.instance.act = act;
  effect_template.instance.qq = qq;
  effect_template.motion = motion;
  effect_template.actor = fight_action.actor;
}

// An index past fight_action's target array gives null.
FightMan* action_target(int i) { return i < int(std::size(fight_action.targets)) ? fight_action.targets[i] : nullptr; }

// The hit data of entry i and its start delay: entry 0 starts at once, every later entry that
// makes an effect waits the delay, which then grows by its step.
void per_target(int i) {
  effect_template.target_count = 1;
  effect_template.targets[0] = action_target(i);
  if (i == 0) {
    effect_template.delay = 0;
    return;
  }
  // atk_effect_delay sets the delay and the step to the same value. With 4, entries 1, 2 and 3
  // start at 4, 8 and 12. Skipped entries do not advance the delay.
  effect_template.delay = std::uint16_t(atk_shared.delay);
  atk_shared.delay = std::int16_t(atk_shared.delay + atk_shared.delay_step);
}

// The effect's yaw along the ground direction from one point to another.
void turn_from(const G3dVector& from, const G3dVector& to) {
  // The direction angle is truncated to a whole number.
  effect_template.extra_yaw = int(std::trunc(calc_dir_angle(to, from)));
}

void turn_toward(const FightMan* t) {
  if (fight_action.actor && t) turn_from(fight_action.actor->pos, t->pos);
}

// The turn of opcode 76 drops the offset: the effect stands where it turns.
void turn_effect_toward(const FightMan* t) {
  // Clearing the shared offset here also removes it from the position added after this call.
  atk_shared.offset = G3dVector{};
  turn_toward(t);
}

void end_effects() {
  // Every effect command ends here, so the next command starts with no offset and no delay.
  atk_shared.offset = G3dVector{};
  atk_shared.delay = atk_shared.delay_step = 0;
}

void push_effect(const G3dVector& position, const G3dVector& target) {
  effect_template.position = position;
  effect_template.target = target;
  add_special_effect(&effect_template, special_add_front);
}

// Gives the origin when the slot has no actor.
G3dVector actor_pos(AtkRun& run) { return run.slot->actor ? run.slot->actor->pos : G3dVector{}; }

// Where an emitter's floor lies.
enum class Floor { zero, ground_centre };

// A positive floor becomes the battlefield ground at its centre.
void floor_at_ground_centre(ParticleEmitter& e) {
  // A floor of 0 or below is left as it is. If the ground query at (0,100,0) fails, the positive
  // floor is also left unchanged.
  if (e.limit_height <= 0) return;
  G3dVector centre{0, 100, 0, 0};
  if (fight_ground_height(&centre, 0, 0, 0, 10, nullptr)) e.limit_height = centre.y;
}

// An emitter of fight_effects at p, its particle picture replaced when given, its floor set,
// started and kept as the last one made.
ParticleEmitter* make_emitter(std::uint16_t type, const G3dVector& p, std::uint16_t part_act, std::uint16_t part_qq,
                              Floor floor, int* id_out = nullptr) {
  int id = -1;
  ParticleEmitter* e = fight_effects.add(type, p.x, p.y, p.z, &id);
  // Null when fight_effects does not create an emitter. A part_act or part_qq of 0 keeps the
  // emitter's own picture.
  if (!e) return nullptr;
  if (part_act) e->act = part_act;
  if (part_qq) e->qq = part_qq;
  if (floor == Floor::zero) e->limit_height = 0;
  if (floor == Floor::ground_centre) floor_at_ground_centre(*e);
  e->start();
  atk_shared.last_emitter = id;
  if (id_out) *id_out = id;
  return e;
}

// The point of a unit for an emitter: its middle height, or its own y with opcode 80.
G3dVector emitter_point(const FightMan& u) {
  G3dVector p = u.pos;
  // The offset is added after the height is chosen.
  if (!atk_shared.keep_height) p.y = u.GetMidY();
  return add(p, atk_shared.offset);
}
}  // namespace

SliceResult atk_effect_at_targets(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  begin_template(act, qq, special_motion_fade_out);
  AtkTalkEvent& s = *run.slot;
  // In group mode a single effect carries all targets. It is placed at the actor, or at the
  // origin, plus the offset.
  if (s.group) {
    // The count comes from fight_action, but only entries with a non-null slot target are filled.
    effect_template.target_count = fight_action.target_count;
    for (int i = 0; i < fight_action.target_count && i < special_max_targets && i < s.target_count; ++i)
      if (s.targets[i]) effect_template.targets[i] = action_target(i);
    G3dVector place = atk_shared.at_actor ? actor_pos(run) : G3dVector{};
    // A called monster stands on the other side of the field.
    if (fight_action.actor && fight_action.actor->IsCalledMonster())
      atk_shared.offset.z = -atk_shared.offset.z;
    place = add(place, atk_shared.offset);
    if (atk_shared.turn_effect) {
      atk_shared.offset = G3dVector{};
      // A turning group effect faces from the actor toward the origin, and the offset is dropped.
      if (fight_action.actor) turn_from(fight_action.actor->pos, G3dVector{});
    }
    effect_template.delay = std::uint16_t(atk_shared.delay);
    push_effect(place, place);
  } else {
    for (int i = 0; i < s.target_count; ++i) {
      // With all set to true, only null entries are skipped, so fallen enemies still get an
      // effect.
      if (passes(s.targets[i], true)) continue;
      per_target(i);
      const FightMan* hit = action_target(i);
      // If the action has no target at this index, the slot's own target position is used.
      G3dVector place = atk_shared.at_actor ? actor_pos(run) : (hit ? hit->pos : s.targets[i]->pos);
      if (atk_shared.turn_effect) turn_effect_toward(hit);
      place = add(place, atk_shared.offset);
      push_effect(place, place);
    }
  }
  // The at-actor and turn marks apply to this command only.
  atk_shared.at_actor = atk_shared.turn_effect = 0;
  end_effects();
  return SliceResult::EndSlice;
}

SliceResult atk_effect_at_actor(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  begin_template(act, qq, special_motion_fade_out);
  AtkTalkEvent& s = *run.slot;
  for (int i = 0; i < s.target_count; ++i) {
    // One effect per living target, all placed at the actor. The delay still spreads them out in
    // time.
    if (passes(s.targets[i], false)) continue;
    per_target(i);
    G3dVector place = add(actor_pos(run), atk_shared.offset);
    // The model point replaces the position outright, without the offset.
    if (atk_shared.at_model_point) place = atk_shared.model_point;
    if (atk_shared.turn_effect) turn_effect_toward(action_target(i));
    push_effect(place, place);
  }
  atk_shared.turn_effect = atk_shared.at_model_point = 0;
  end_effects();
  return SliceResult::EndSlice;
}

SliceResult atk_group(AtkRun& run) {
  // The mark stays on the slot, so every later group-aware command in it acts once for the whole
  // group.
  run.slot->group = 1;
  return SliceResult::EndSlice;
}

SliceResult atk_wait_effect(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  // Waits until this effect has finished.
  return is_special_effect_done(act, qq) ? SliceResult::EndSlice : SliceResult::Wait;
}

SliceResult atk_emitter_at_targets(AtkRun& run) {
  const std::uint16_t type = run.cur.u16(), part_act = run.cur.u16(), part_qq = run.cur.u16();
  AtkTalkEvent& s = *run.slot;
  if (s.group) {
    // A group emitter is placed at the offset itself, taken from the origin, with no unit
    // position.
    make_emitter(type, atk_shared.offset, part_act, part_qq, Floor::ground_centre);
  } else if (fight_last_hit_missed == 1) {
    // A missed hit uses up the miss flag and makes no emitter. The height mark and offset are
    // still reset below.
    fight_last_hit_missed = 0;
  } else {
    for (int i = 0; i < s.target_count; ++i) {
      const FightMan* t = s.targets[i];
      if (passes(t, false)) continue;
      if (!make_emitter(type, emitter_point(*t), part_act, part_qq, Floor::ground_centre)) {
        // The remaining targets get none; the opcode 80 mark stays for the next emitter.
        report_error(emitter_failed, 6, int(type));
        atk_shared.offset = G3dVector{};
        return SliceResult::EndSlice;
      }
    }
  }
  atk_shared.keep_height = 0;
  atk_shared.offset = G3dVector{};
  return SliceResult::EndSlice;
}

SliceResult atk_emitter_at_actor(AtkRun& run) {
  const std::uint16_t type = run.cur.u16(), part_act = run.cur.u16(), part_qq = run.cur.u16();
  // No emitter is made when there is no actor. The marks are cleared either way.
  if (const FightMan* a = atk_actor(run)) make_emitter(type, emitter_point(*a), part_act, part_qq, Floor::zero);
  atk_shared.keep_height = 0;
  atk_shared.offset = G3dVector{};
  return SliceResult::EndSlice;
}

namespace {
SliceResult travel(AtkRun& run, std::uint16_t act, std::uint16_t qq, std::int16_t duration, const G3dVector* from,
                   const G3dVector* to) {
  begin_template(act, qq, special_motion_path);
  effect_template.duration = duration;
  AtkTalkEvent& s = *run.slot;
  // The start is shared by every target: the given point, or the actor, plus the offset.
  const G3dVector start = add(from ? *from : actor_pos(run), atk_shared.offset);
  for (int i = 0; i < s.target_count; ++i) {
    const FightMan* t = s.targets[i];
    if (passes(t, false)) continue;
    per_target(i);
    // A given end point is used without the offset. A target's position gets the offset added.
    const G3dVector end = to ? *to : add(t->pos, atk_shared.offset);
    // The yaw runs from the actor to the end point, not from the start point.
    if (fight_action.actor) turn_from(fight_action.actor->pos, end);
    push_effect(start, end);
  }
  end_effects();
  return SliceResult::EndSlice;
}
}  // namespace

SliceResult atk_effect_travel(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  const std::int16_t duration = run.cur.s16();
  return travel(run, act, qq, duration, nullptr, nullptr);
}

SliceResult atk_effect_between(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  const std::int16_t duration = run.cur.s16();
  // Six 4-byte values: the start x, y, z, then the end x, y, z.
  float v[6];
  for (float& f : v) f = float(run.cur.i32());
  const G3dVector from{v[0], v[1], v[2], 0}, to{v[3], v[4], v[5], 0};
  return travel(run, act, qq, duration, &from, &to);
}

SliceResult atk_wait_emitter(AtkRun& run) {
  // Waits for as long as fight_effects still holds the emitter with that id.
  return fight_effects.get(run.cur.u16()) ? SliceResult::Wait : SliceResult::EndSlice;
}

SliceResult atk_emitter_slot(AtkRun& run) {
  const std::uint16_t type = run.cur.u16(), slot = run.cur.u16(), part_act = run.cur.u16(), part_qq = run.cur.u16();
  FightMan* a = atk_actor(run);
  // Unlike most effect commands, this one returns GoOn, with or without an actor.
  if (!a) return SliceResult::GoOn;
  int id = -1;
  // The emitter id is stored in the actor's numbered effect slot so that atk_clear_slot can
  // address it by that number.
  if (make_emitter(type, a->pos, part_act, part_qq, Floor::zero, &id)) a->SetEffectSlot(id, slot);
  return SliceResult::GoOn;
}

SliceResult atk_clear_slot(AtkRun& run) {
  const std::uint16_t slot = run.cur.u16();
  // Does nothing without an actor.
  if (FightMan* a = atk_actor(run)) a->ClearEffectSlot(slot);
  return SliceResult::EndSlice;
}

SliceResult atk_set_offset(AtkRun& run) {
  const float x = float(run.cur.i32()), y = float(run.cur.i32()), z = float(run.cur.i32());
  // Only x, y and z are set. Effect commands add the offset and then clear it through end_effects
  // or their own reset.
  atk_shared.offset.x = x, atk_shared.offset.y = y, atk_shared.offset.z = z;
  return SliceResult::EndSlice;
}

SliceResult atk_remove_effect(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  del_special_effect(act, qq);
  return SliceResult::EndSlice;
}

SliceResult atk_effect_delay(AtkRun& run) {
  // The same value sets both the first delay and its step.
  atk_shared.delay = atk_shared.delay_step = run.cur.s16();
  return SliceResult::EndSlice;
}

SliceResult atk_rise_effects(AtkRun& run) {
  // Every non-null target gets the effect, fallen or not.
  for (int i = 0; i < run.slot->target_count; ++i)
    if (FightMan* t = run.slot->targets[i]) t->SpawnRiseEffect();
  return SliceResult::EndSlice;
}

SliceResult atk_at_actor(AtkRun&) {
  // The mark is read and cleared by the next atk_effect_at_targets.
  atk_shared.at_actor = 1;
  return SliceResult::EndSlice;
}

SliceResult atk_turn_effect(AtkRun&) {
  // The mark is read by the next effect command that handles turning, which clears it.
  atk_shared.turn_effect = 1;
  return SliceResult::EndSlice;
}

// An effect that is not (or no longer) playing brings no hit and shows no picture: the waits on
// it pass, or they would hold the action for good.
SliceResult atk_wait_effect_hit(AtkRun& run) {
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16();
  // Event 0 is checked here. atk_wait_effect_frame checks a given frame the same way.
  if (check_special_effect_event(act, qq, 0) == 1 || is_special_effect_done(act, qq)) return SliceResult::EndSlice;
  return SliceResult::Wait;
}

SliceResult atk_model_point(AtkRun& run) {
  const std::uint16_t part = run.cur.u16();
  atk_shared.at_model_point = 1;
  // The point is reset before it is read. Without an actor, the mark is still set and the effect
  // goes to the origin.
  atk_shared.model_point = G3dVector{};
  if (const FightMan* a = atk_actor(run)) a->GetPartPoint(&atk_shared.model_point, part);
  return SliceResult::EndSlice;
}

SliceResult atk_keep_height(AtkRun&) {
  // emitter_point then keeps the unit's own y. The emitter commands clear this mark, except after
  // the failed-emitter return.
  atk_shared.keep_height = 1;
  return SliceResult::EndSlice;
}

SliceResult atk_wait_effect_frame(AtkRun& run) {
  // Finishes when the effect reaches the given frame or has ended, so a missing effect never holds
  // the action.
  const std::uint16_t act = run.cur.u16(), qq = run.cur.u16(), frame = run.cur.u16();
  if (check_special_effect_event(act, qq, frame) == 1 || is_special_effect_done(act, qq)) return SliceResult::EndSlice;
  return SliceResult::Wait;
}
