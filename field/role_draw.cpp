// Drawing one field role.
#include "field/role_draw.h"

#include <cmath>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/log.h"
#include "core/random_r250.h"
#include "core/user_cfg.h"
#include "data/map_role.h"
#include "data/role_rows.h"
#include "field/field_camera_state.h"
#include "field/map_effects.h"
#include "field/map_file.h"
#include "field/role_move.h"
#include "g3d/act_draw.h"
#include "g3d/effects/model_attachments.h"
#include "g3d/held_model.h"
#include "g3d/model_cache.h"
#include "g3d/part_textures.h"
#include "g3d/ply_model.h"
#include "g3d/renderer.h"

// Draws one map role each frame. draw_field_role marks the role drawn and culls it by its distance
// from the field player. role_paint, and for model roles model_role_paint, then pick the colour
// and blend. The role is then either posed through draw_role_model or shown as an eight-direction
// sprite. draw_role_model swaps the face and expression textures in, draws the model with its
// attached effects and weapon, and restores the textures. It then plays the animation's sound and
// applies a pending QQ. The fade, draw alpha and saved expression texture live on the MapRole, and
// shadow_instance is the one picture every role's shadow quad draws with.
ActInstance shadow_instance;

namespace {

// The blend mode ORed into draw flags when a draw must blend; blend_low_bits masks the mode field
// that role_is_translucent tests and the translucent shadow replaces.
constexpr std::uint32_t blend_alpha = 2;
constexpr std::uint32_t blend_low_bits = 0xF;
constexpr std::uint32_t opaque_white = 0xFFFFFF;
// A colour argument equal to this value means "use the animation instance's own colour" (see
// draw_posed_model).
constexpr std::uint32_t instance_colour = 0xFFFFFFFF;
constexpr std::uint32_t keep_fade_blend = 0x1;  // draw_flags bit: a fading role keeps its blend mode
constexpr unsigned expression_material = 5;
constexpr float leader_outdoor_scale = -0.4f;
constexpr std::uint16_t leader_role = 1;
constexpr int user_shadow_translucent = 1;

// 角色[%d]更換表情ACT[%d]QQ[%d]有問題!!
constexpr const char* expression_message =
    "\xA8\xA4\xA6\xE2[%d]\xA7\xF3\xB4\xAB\xAA\xED\xB1\xA1""ACT[%d]QQ[%d]\xA6\xB3\xB0\xDD\xC3""D!!";
// [角色%d][武器ACT:%d QQ:%d]動作資料錯誤!!
constexpr const char* weapon_message =
    "[\xA8\xA4\xA6\xE2%d][\xAAZ\xBE\xB9""ACT:%d QQ:%d]\xB0\xCA\xA7@\xB8\xEA\xAE\xC6\xBF\xF9\xBB~!!";

std::uint32_t alpha_colour(std::uint32_t alpha) { return alpha << 24 | opaque_white; }

bool outdoor_map() { return (map_record.map_flags & map_outdoor) != 0; }

// swaps records each replaced texture so that restore_textures can put it back after the draw.
void apply_face_overrides(MapRole* r, G3dPoly* model, PartTextureSwaps& swaps) {
  if (r->face_override == 0) return;
  apply_part_textures(model, r->face_part, r->face_act, r->face_qq, swaps);
}

// Takes the expression animation's frame (Take_3dActData must return 1) and shows it on material
// 5. The material's original tex_no is saved only while the saved key is 0, so later frames do not
// overwrite it with the expression picture.
void apply_expression(MapRole* r, G3dPoly* model) {
  ActInstance& e = r->expression_anim;
  if (e.act == 0) return;
  if (Take_3dActData(&e) != 1) {
    report_error(expression_message, r->RoleID, e.act, e.qq);
    return;
  }
  if (expression_material >= model->materials.size()) return;
  if (r->expression_saved_key == 0) r->expression_saved_key = model->materials[expression_material].tex_no;
  show_picture_on_part(model, expression_material, e);
}

// The expression texture is put back only when a positive key was saved, and only on a model that
// has that material.
void restore_textures(MapRole* r, G3dPoly* model, const PartTextureSwaps& swaps) {
  if (r->expression_saved_key > 0 && expression_material < model->materials.size())
    model->materials[expression_material].tex_no = r->expression_saved_key;
  restore_part_textures(model, swaps);
}

// The weapon at the model point tagged 0; false after a failed weapon animation (reported).
bool draw_weapon(MapRole* r, G3dPoly* model) {
  if (draw_held_model(model, r->anim, &r->weapon_anim, r->X, r->Y, r->Z, r->DIR)) return true;
  report_error(weapon_message, r->RoleID, r->weapon_anim.act, r->weapon_anim.qq);
  return false;
}

// The model with its overrides, effects and weapon; false after a failed weapon animation.
bool draw_posed_model(MapRole* r, G3dPoly* model, const G3dVector& at, float rx, float ry, float rz, float sx,
                      float sy, float sz, std::uint32_t colour, std::uint32_t flags) {
  // The matrix is built first because the attachments and the draw use it. Textures are swapped
  // only for this draw and restored right after, so the model's materials are as before for any
  // later draw. The weapon is drawn only when role variable 11 is 1; otherwise the short-circuit
  // returns true.
  ActInstance& a = r->anim;
  G3dMatrix m;
  act_model_matrix(&a, &m, at.x, at.y, at.z, rx, ry, rz, sx, sy, sz);
  PartTextureSwaps swaps;
  apply_face_overrides(r, model, swaps);
  apply_expression(r, model);
  if (colour == instance_colour) colour = a.color;
  if (a.attach_count != 0) attach_role_effects(&m, r);
  renderer.draw_model(&m, a.picture, model, colour, flags);
  restore_textures(r, model, swaps);
  return *role_var(*r, role_var_show_weapon) != 1 || draw_weapon(r, model);
}

// A finished animation takes the QQ the role asked for, also in its placement row.
void take_pending_qq(MapRole* r) {
  // The pending value carries 0x8000 as its flag. For example, 0x8003 applies QQ 3 once the
  // animation reports finished, writes it to the placement row as well, and the variable drops to
  // 0 so this happens once.
  std::uint16_t& pending = *role_var(*r, role_var_qq_when_finished);
  if (!(r->anim.state & act_state_finished) || !(pending & role_var_pending)) return;
  r->anim.qq = std::uint16_t(pending & ~role_var_pending);
  set_maps_role_qq(r->RoleID, r->anim.qq);
  pending = 0;
}

float distance_between(const MapRole& a, const MapRole& b) {
  const float dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

G3dVector map_shake(float x, float y, float z) {
  if (!(map_record.display_flags & map_display_shake)) return {x, y, z, 1};
  const float dx = float(rand_below(10)), dy = float(rand_below(10)), dz = float(rand_below(10));
  return {x + dx, y + dy, z + dz, 1};
}

MapRole& field_player() {
  MapRole* role = controlled_map_role();
  return role ? *role : gmMapRole[0];
}

float role_cull_limit(const MapRole& player) {
  return (player.STATE & state_wide_culling) || test_flag(flag_input_captured) ? role_cull_far : role_cull_near;
}

// 240 becomes 250, and 245 or more becomes 255, so the byte never wraps past 255.
std::uint8_t grow_draw_alpha(std::uint8_t alpha) { return alpha >= 245 ? 255 : std::uint8_t(alpha + 10); }

// Example: alpha 100, target 200, step 30 gives 130, 160, 190, then 200, because a distance of 10
// is within the step. Arrival clears the target and the running flag. The step stays non-zero, and
// so keeps the fade alpha in use by model_role_paint, unless the fade ended at 255.
void step_role_fade(MapRole& r) {
  if (r.fade_step == 0 || !r.fade_running) return;
  const int current = r.fade_alpha, target = r.fade_target, step = r.fade_step;
  if (std::abs(target - current) <= step) {
    r.fade_alpha = r.fade_target;
    r.fade_target = 0;
    r.fade_running = 0;
    if (r.fade_alpha == 255) r.fade_step = 0;
    return;
  }
  r.fade_alpha = std::uint8_t(current + (target > current ? step : -step));
}

void step_undrawn_role_fade(MapRole& r) {
  if (r.anim.kind == 0) step_role_fade(r);
}

bool role_is_translucent(const MapRole& r) {
  return (r.anim.draw_flags & blend_low_bits) != 0 || r.opacity != 0 || r.fade_step != 0 ||
         (r.anim.events & act_events_translucent) != 0;
}

// Example: dir 100, yaw 0 gives d = 100, and 122.5 / 45 is sector 2. With qq 13, the base 8 * (13
// / 8) = 8 keeps the QQ's block of eight, so the result is 10. dir 10 with yaw 350 wraps from -340
// to 20, which is sector 0.
std::uint16_t eight_direction_qq(float dir, float camera_yaw, std::uint16_t qq) {
  // The difference is brought into [0, 360) first, so that no sign of fmod gives a negative sector.
  double d = std::fmod(double(dir) - double(camera_yaw), 360.0);
  if (!(d >= 0)) d = std::isnan(d) ? 0 : d + 360.0;
  int sector = int(std::fmod(d + 22.5, 360.0)) / 45;
  if (sector > 7) sector = 7;
  return std::uint16_t(sector + 8 * (qq / 8));
}

float role_model_scale(const MapRole& r) {
  if (r.RoleID == leader_role && outdoor_map() && party_riding == 0) return leader_outdoor_scale;
  return r.scale;
}

// state_drawn is set only by a draw_field_role that was not culled, so a role's shadow follows its
// draw within the frame.
bool role_casts_shadow(const MapRole& r) {
  return (r.STATE & state_drawn) && r.anim.kind == 0 && (r.STATE & state_casts_shadow) && !(r.STATE & state_no_shadow);
}

// The draw alpha grows on each call while below 255, with alpha blending. From 0 it reaches 255 on
// the 26th draw, and blending stops on the next draw.
RolePaint role_paint(MapRole& r) {
  RolePaint p{0, 0};
  if (r.draw_alpha < 255) {
    r.draw_alpha = grow_draw_alpha(r.draw_alpha);
    p.blend = blend_alpha;
  }
  p.colour = alpha_colour(r.draw_alpha);
  return p;
}

// A non-zero opacity sets the alpha byte and blends unless it is 255. An active fade is stepped
// here and overrides the opacity colour; draw flag bit 0x1 keeps the role's own blend during a
// fade.
RolePaint model_role_paint(MapRole& r, RolePaint p) {
  if (r.opacity != 0) {
    p.colour = alpha_colour(r.opacity);
    if (r.opacity != 255) p.blend = blend_alpha;
  }
  if (r.fade_step != 0) {
    step_role_fade(r);
    p.colour = alpha_colour(r.fade_alpha);
    if (!(r.anim.draw_flags & keep_fade_blend)) p.blend = blend_alpha;
  }
  return p;
}

// STATE's drawn bit is set first so that culling can clear it. A culled role still steps its fade.
// Kinds other than 0 and 1 draw nothing but stay marked drawn.
void draw_field_role(MapRole* r) {
  const MapRole& player = field_player();
  r->STATE |= state_drawn;
  if ((r->STATE & state_distance_culled) && distance_between(player, *r) > role_cull_limit(player)) {
    r->STATE &= ~state_drawn;
    step_undrawn_role_fade(*r);
    return;
  }
  RolePaint paint = role_paint(*r);
  ActInstance& a = r->anim;
  if (a.kind == 0) {
    const float scale = role_model_scale(*r);
    paint = model_role_paint(*r, paint);
    draw_role_model(r, r->X, r->Y, r->Z, 0, r->DIR, 0, scale, scale, scale, paint.colour, a.draw_flags | paint.blend);
  } else if (a.kind == 1) {
    // A direction sprite reloads its frame only when the camera-relative QQ changes. A single
    // sprite reloads every frame.
    if (!(a.events & act_events_single_sprite)) {
      const std::uint16_t wanted = eight_direction_qq(r->DIR, field_camera_state.current_angles[1], a.qq);
      if (wanted != a.qq) {
        a.qq = wanted;
        Take_3dActData(&a);
      }
    } else {
      Take_3dActData(&a);
    }
    draw_act_3d(&a, r->X, r->Y, r->Z, 0, 0, 0, 0, 0, 0, paint.colour, a.draw_flags | paint.blend);
  }
}

void draw_role_shadow(MapRole* r) {
  if (test_flag(flag_shadows_off) || !role_casts_shadow(*r)) return;
  // The translucent shadow option replaces the blend bits with alpha blending and uses the fixed
  // translucent colour.
  if (user_options[option_shadows] == user_shadow_translucent) {
    draw_act_quad(r->shadow_quad, &shadow_instance, translucent_shadow_colour,
                  (shadow_instance.draw_flags & ~blend_low_bits) | blend_alpha);
    return;
  }
  draw_act_quad(r->shadow_quad, &shadow_instance, shadow_instance.color, shadow_instance.draw_flags);
}

void draw_role_model(MapRole* r, float x, float y, float z, float rx, float ry, float rz, float sx, float sy,
                     float sz, std::uint32_t colour, std::uint32_t flags) {
  ActInstance& a = r->anim;
  // Without a resource the role draws nothing, plays no sound and keeps any pending QQ.
  if (a.resource == 0) return;
  if (outdoor_map() && a.act == mount_act) a.offset[1] = mount_offset_y;
  G3dPoly* model = GetPoly(a.resource);
  // Stored before the draw because attach_role_effects, called inside it, reads drawn_model.
  r->drawn_model = model;
  // A model that cannot be had draws nothing, but the role's animation still sounds and ends.
  if (model && !draw_posed_model(r, model, map_shake(x, y, z), rx, ry, rz, sx, sy, sz, colour, flags)) return;
  play_act_sound(&a);
  take_pending_qq(r);
}

void attach_role_effects(const G3dMatrix* m, MapRole* r) {
  attach_model_effects(&field_effects, m, &r->anim, r->drawn_model, r->effect_slots);
}

void clear_role_effects(MapRole* r) { stop_slot_effects(r->effect_slots); }
