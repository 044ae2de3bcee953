// Battle units: the slots, construction, placement and the one-field accessors.
#include "battle/units/fight_man.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/battlefield.h"
#include "battle/fight_globals.h"
#include "data/battle_fields.h"
#include "data/object_db.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/ground_math.h"

FightMan gmFightMan[fight_unit_slots];

// The ally count is held to 0..6, so a count of 8 ends at 6 and a negative count gives an empty
// party side.
int fight_party_end() { return std::clamp(int(fight_ally_count), 0, fight_first_enemy); }

int fight_enemy_end() {
  // The enemy end is held to 6..16: with 12 enemies, 6 + 12 = 18 becomes 16.
  return std::clamp(fight_first_enemy + int(fight_enemy_count), fight_first_enemy, fight_unit_slots);
}

FightMan* fight_main_target_unit() {
  // Any index outside 0..15, such as -1, gives null rather than a unit.
  return fight_main_target >= 0 && fight_main_target < fight_unit_slots ? &gmFightMan[fight_main_target] : nullptr;
}

namespace {
constexpr float ground_probe_lift = 200.0f;
constexpr float ground_quad_half = 30.0f;

// x or z strictly between -1 and 1 counts as 0.
float clean(float v) { return v > -1.0f && v < 1.0f ? 0.0f : v; }

// -1 marks an id slot as holding no effect; release_effect skips such slots.
void fill(int* ids, int n) {
  for (int i = 0; i < n; ++i) ids[i] = -1;
}
}  // namespace

// fx_slot and weapon_fx have no initializer in the class, so they must be filled here before any
// release touches them.
FightMan::FightMan() {
  fill(fx_slot, fight_effect_slots);
  fill(weapon_fx, fight_weapon_fx_slots);
}

FightMan::~FightMan() = default;

// Stopping continuous emission winds the effect down; an id whose emitter is already gone is only
// forgotten.
void FightMan::release_effect(EffectManager& owner, int* id) {
  if (*id < 0) return;
  // The manager retires an emitter once it has stopped emitting and its particles are gone.
  if (ParticleEmitter* e = owner.get(*id)) e->set_continuous(0);
  *id = -1;
}

void FightMan::ReleaseGroundEffect() { release_effect(fight_unit_effects, &shadow_id); }

// x or z within 1 of zero becomes 0 (0.5 gives 0) and w is kept; the grounded result then becomes
// home.
void FightMan::SetPosition(float x, float y, float z) {
  pos = {clean(x), y, clean(z), pos.w};
  SnapToGround();
}

// The cleaned x and z are also written back into the caller's vector, and its w replaces the
// unit's.
void FightMan::SetPositionV(G3dVector* p) {
  p->x = clean(p->x);
  p->z = clean(p->z);
  pos = *p;
  SnapToGround();
}

// Unlike SetPosition, nothing is cleaned and neither home nor ground_half changes.
void FightMan::MoveTo(float x, float y, float z) {
  pos = {x, y, z, pos.w};
  fight_ground_height(&pos, 0, ground_probe_lift, 0, ground_quad_half, ground_quad);
}

// ground_half is reset before the probe, and home takes the grounded position.
void FightMan::SnapToGround() {
  ground_half = ground_quad_half;
  fight_ground_height(&pos, 0, ground_probe_lift, 0, ground_half, ground_quad);
  home = pos;
}

// yaw follows ry here; TurnToward changes only rot_y.
void FightMan::SetFacing(float rx, float ry, float rz) {
  rot_x = rx, rot_y = ry, rot_z = rz;
  yaw = ry;
}

void FightMan::GetPos(float* x, float* y, float* z) const {
  *x = pos.x, *y = pos.y, *z = pos.z;
}

// Only x and z count. From x 10.5 toward x 20.7: trunc(trunc(20.7) - 10.5) = trunc(9.5) = 9.
void FightMan::TurnToward(float x, float y, float z) {
  (void)y;
  // The difference is truncated, not each point: a unit off the whole numbers keeps its fraction.
  G3dVector d{std::trunc(std::trunc(clean(x)) - clean(pos.x)), 0, std::trunc(std::trunc(clean(z)) - clean(pos.z)), 0};
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  // A zero direction has no angle: the unit keeps its yaw.
  if (!(len > 0.0f)) return;
  d.x /= len, d.z /= len;
  float angle = vec_angle_deg(G3dVector{0, 0, -1, 0}, d);
  // Turns the angle from -z into a full circle when the direction points to negative x.
  if (d.x < 0) angle = 360.0f - angle;
  // A result of exactly 360 leaves rot_y as it was.
  if (angle != 360.0f) rot_y = angle;
}

int FightMan::GetWeaponRecord(ItemData* out) const {
  // Zeroed first, so a unit without a role gets an all-zero record and 0.
  std::memset(out, 0, sizeof *out);
  return role ? read_Item(role->equip[0], out) : 0;
}

// A party unit without a role, like any enemy, is named from its monster record.
const char* FightMan::GetName() const { return IsAlly() && role ? role->name : monster.NAME; }

void FightMan::GetHp(int* hp, int* max) const {
  *hp = CurrentHp();
  *max = MaxHp();
}

int FightMan::CurrentHp() const { return IsAlly() && role ? role->hp : monster.hp; }
int FightMan::MaxHp() const { return IsAlly() && role ? role->max_hp : monster.max_hp; }

std::uint16_t FightMan::StatWord(int index) const {
  // A role has 19 stat words and a monster 16; any other index reads 0.
  if (IsAlly() && role) return index >= 0 && index < 19 ? role->stats[index] : 0;
  return index >= 0 && index < 16 ? monster.stats[index] : 0;
}

void FightMan::SetStatWord(int index, std::uint16_t value) {
  if (IsAlly() && role) {
    if (index >= 0 && index < 19) role->stats[index] = value;
  } else if (!IsAlly() && index >= 0 && index < 16) {
    monster.stats[index] = value;
  }
}

int FightMan::Level() const { return IsAlly() && role ? role->stats[stat_level] : monster.level; }

std::uint8_t FightMan::GetAtkBranchFlag() const { return item_atk_branch_flag(monster); }

// The delay counter restarts at the full delay, and bit 0 of body.control is set.
void FightMan::SetAnimDelay(std::uint16_t d) {
  anim_delay = d;
  body.delay = d;
  body.delay_count = std::int16_t(d);
  body.control |= 1;
}

// A new mode always starts at speed 1 with no jump in progress.
void FightMan::SetMoveMode(std::uint16_t m) {
  move_mode = m;
  move_speed = 1.0f;
  jump = JumpMotion{};
}

int FightMan::SetEffectSlot(int effect_id, std::uint16_t slot) {
  // Out of range returns 0 and the new id is not kept; otherwise the slot's old effect winds down
  // first.
  if (slot >= fight_effect_slots) return 0;
  release_effect(fight_effects, &fx_slot[slot]);
  fx_slot[slot] = effect_id;
  return 1;
}

void FightMan::ClearEffectSlot(std::uint16_t slot) {
  if (slot < fight_effect_slots) release_effect(fight_effects, &fx_slot[slot]);
}

void FightMan::ClearEffectSlots() {
  for (int& id : fx_slot) release_effect(fight_effects, &id);
}

void FightMan::ReleaseEffects() {
  ClearEffectSlots();
  // Every weapon slot is released here, whatever weapon_fx_count says.
  for (int& id : weapon_fx) release_effect(fight_effects, &id);
  weapon_fx_count = 0;
  stop_slot_effects(attach_fx);
  // The ground and capture effects are only forgotten: their manager may already have been
  // cleared, and the ids taken by others.
  shadow_id = capture_fx = fx_last = -1;
}

void FightMan::ClearWeaponEmitters() {
  // Only the first weapon_fx_count slots, at most 10, are released.
  for (int i = 0; i < weapon_fx_count && i < fight_weapon_fx_slots; ++i) release_effect(fight_effects, &weapon_fx[i]);
  weapon_fx_count = 0;
}

void FightMan::SetAfterimage(std::uint16_t on, std::uint8_t every, std::uint8_t fade) {
  // Any value of on other than 1 turns the afterimage off.
  afterimage_every = on == 1 ? every : 0;
  afterimage_fade = on == 1 ? fade : 0;
}

void FightMan::StartTrail(std::uint8_t life, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t fade) {
  trail_life = life, trail_r = r, trail_g = g, trail_b = b, trail_fade = fade;
  trail_on = trail_new = 1;
}

void FightMan::StartFade(int out, std::uint8_t step) {
  fade_out = out;
  fade_step = step;
  fading = 1;
  // A fade-in starts from alpha 0; a fade-out starts from the current alpha.
  if (out == 0) alpha = 0;
}

void FightMan::AddCondition(std::uint32_t bits) {
  cond |= bits;
  if (bits & cond_body_bit4) body.state |= 0x10;
  // Adding a bit again restarts its count: invisible 3, liuhe 2, qiankun 4.
  if (bits & cond_invisible) invis_turns = 3;
  if (bits & cond_liuhe) liuhe_turns = 2;
  if (bits & cond_qiankun) qiankun_turns = 4;
}

// The turn counts are left as they are; only the body bit is cleared along with the condition.
void FightMan::ClearCondition(std::uint32_t bits) {
  cond &= ~bits;
  if (bits & cond_body_bit4) body.state &= std::uint16_t(~0x10u);
}
