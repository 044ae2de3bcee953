// Demo scene "effects": the visual effects in the sample world under a fixed camera. Snow and
// rain, the four sample definitions from the map effect list and spawn_effect, a special effect
// on a path carrying an emitter, afterimages of the walking character, the sword's tapered
// ribbon and a zoom; from frame 60 the camera rig's flight takes the camera.
#include <memory>

#include "app/demo_scene.h"
#include "core/game_mode.h"
#include "core/log.h"
#include "field/act_camera.h"
#include "field/field_camera_state.h"
#include "field/map_effects.h"
#include "g3d/ani_matrix.h"
#include "g3d/effects/afterimages.h"
#include "g3d/effects/effect_list.h"
#include "g3d/effects/effect_random.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/effects/trail_manager.h"
#include "g3d/effects/weather_emitters.h"
#include "g3d/model_cache.h"
#include "g3d/renderer.h"
#include "g3d/view_zoom.h"

void start_effects_scene();

namespace {

// The sample game's numbers the scene uses (the data kit writes them).
constexpr int sparkle_burst = 1, streak_fountain = 2, attracted_swarm = 3, smoke = 4;
constexpr std::uint16_t world_model = 12001;
constexpr std::uint16_t character_act = 1, walk_qq = 1;
constexpr std::uint16_t spell_act = 6001;
constexpr std::uint16_t sword_act = 3003, rig_act = 3005;
constexpr int sword_hilt_tag = 20, sword_tip_tag = 21;

// Every emitter, effect list and effect manager update in draw_particles gets this fixed 28 ms
// step. Effect time therefore moves 28 ms per drawn frame, whatever the real frame time is.
constexpr unsigned frame_ms = 28;
constexpr int rig_start_frame = 60;
constexpr float centre_x = 3000, centre_z = 2000;
// The player height the weather is built around: it spawns 800 above and recycles 30 below.
constexpr float weather_y = 100;
constexpr int sword_trail_id = 1;
constexpr std::uint8_t trail_life = 255, trail_fade = 32;

// This state is kept across frames. frame starts at 0 and is increased before anything else in
// effects_scene_frame, so the first drawn frame is frame 1.
struct EffectsScene {
  int frame = 0;
  std::unique_ptr<DriftEmitter> snow;
  std::unique_ptr<GravityEmitter> rain;
  ActInstance walker{};
  float walker_x = 2500;
  ActInstance sword{};
  bool rig_running = false;
};

// This points at the static state set by start_effects_scene. Every frame function dereferences
// it, so none of them may run before the scene is started.
EffectsScene* scene = nullptr;

// Four nodes are placed on a row at z 2500, one per sample type. Their x is 2400 + 400 * i, giving
// 2400, 2800, 3200 and 3600.
void place_map_effects() {
  const int types[4] = {sparkle_burst, streak_fountain, attracted_swarm, smoke};
  for (int i = 0; i < 4; ++i) {
    EffectListNode node;
    node.x = 2400 + 400 * float(i);
    node.z = 2500;
    node.type = std::uint16_t(types[i]);
    add_effect_list(&node);
  }
}

void start_path_effect() {
  SpecialEffect e;
  e.instance.act = spell_act;
  e.position = {2400, 120, 1700, 0};
  e.target = {3600, 120, 1700, 0};
  e.motion = special_motion_path | special_motion_fade_out;
  e.duration = 45;
  // The streak fountain is spawned at the effect's start point. Its id becomes a handle in
  // fight_unit_effects, so the emitter the special effect carries along the path to x 3600 is the
  // one draw_particles updates and draws.
  const int id = spawn_effect(&fight_unit_effects, streak_fountain, e.position.x, e.position.y, e.position.z);
  e.emitter = effect_handle(&fight_unit_effects, id);
  add_special_effect(&e, special_add_front);
}

// The view record's target is set to the same point because apply_camera sets the camera from
// target_point on every frame. Setting only the camera would be undone on the first frame.
void set_fixed_camera() {
  field_camera.set_point(centre_x, 100, centre_z);
  field_camera.set_angles(20, 0, 0);
  field_camera.set_distance(2400);
  field_camera.set_look_distance(2400);
  field_camera_state.target_point[0] = centre_x;
  field_camera_state.target_point[1] = 100;
  field_camera_state.target_point[2] = centre_z;
}

void step_rig() {
  // On frame 60 the act camera is reset and started with the rig's act. This happens once, since
  // frame only grows.
  if (scene->frame == rig_start_frame) {
    act_camera = ActInstance{};
    act_camera_act = rig_act;
    act_camera_qq = 0;
    act_camera_running = 1;
    scene->rig_running = true;
  }
  // update_act_camera is called only while the rig runs. Its first true result ends the rig and is
  // logged once.
  if (scene->rig_running && update_act_camera()) {
    scene->rig_running = false;
    log_trace("effects scene: act camera ended");
  }
}

void apply_camera() {
  field_camera.set_point(field_camera_state.target_point[0], field_camera_state.target_point[1], field_camera_state.target_point[2]);
  field_camera.update();
  field_camera.apply_view();
  update_view_zoom();
}

// m is filled for the instance at x, y, z and left filled for the caller; draw_sword reads its
// part points through it. The model is drawn only when GetPoly finds it.
void draw_model_at(ActInstance& a, float x, float y, float z, G3dMatrix* m) {
  set_ani_matrix(m, &a, x, y, z, 0);
  if (G3dPoly* model = GetPoly(a.resource)) renderer.draw_model(m, a.picture, model, a.color, a.draw_flags);
}

void draw_walker() {
  ActInstance& a = scene->walker;
  // When the act's data is not available the walker neither moves nor leaves an afterimage.
  if (!Take_3dActData(&a)) return;
  scene->walker_x += 6;
  G3dMatrix m;
  draw_model_at(a, scene->walker_x, 0, 2200, &m);
  // Afterimages are added on even frames only (2, 4, 6 ...). Each is a white copy at the walker's
  // new x with alpha 150 and alpha_step 15.
  if (scene->frame % 2) return;
  Afterimage copy;
  copy.instance = a;
  copy.x = scene->walker_x;
  copy.z = 2200;
  copy.alpha = 150;
  copy.red = copy.green = copy.blue = 255;
  copy.alpha_step = 15;
  afterimage_list.add(&copy);
}

void draw_sword() {
  ActInstance& a = scene->sword;
  if (!Take_3dActData(&a)) return;
  G3dMatrix m;
  draw_model_at(a, 3300, 60, 1900, &m);
  G3dPoly* model = GetPoly(a.resource);
  TrailEntry* trails = trail_manager.get_trails(sword_trail_id, trail_taper);
  G3dVector hilt, tip;
  // A segment is added only when the model, the taper trail for id 1 and both the hilt (tag 20)
  // and tip (tag 21) points are found. Otherwise the trail gets nothing this frame.
  if (!model || !trails || !renderer.get_part_point(&m, model, a.picture, sword_hilt_tag, &hilt) ||
      !renderer.get_part_point(&m, model, a.picture, sword_tip_tag, &tip))
    return;
  trails->first->add_segment(1, 120, 180, 255, trail_life, trail_fade);
  trails->first->set_points(hilt, tip);
}

// The particles are drawn after the world, the walker and the sword. Both effect managers advance
// by the same 28 ms as the weather and the effect list.
void draw_particles() {
  scene->snow->update(frame_ms);
  scene->snow->draw();
  scene->rain->update(frame_ms);
  scene->rain->draw();
  play_effect_list(frame_ms);
  for (EffectManager* m : {&field_effects, &fight_unit_effects}) {
    m->update(frame_ms);
    m->draw();
  }
  play_special_effect_back();
  afterimage_list.draw();
  trail_manager.draw_all();
}

void effects_scene_frame() {
  ++scene->frame;
  // frame increases once per call, so this burst spawns exactly once, on frame 30.
  if (scene->frame == 30) spawn_effect(&field_effects, sparkle_burst, 2700, 150, 1900);
  // The opaque black rectangle is drawn at G3D_FAR_DEPTH, so everything else in the frame draws in
  // front of it.
  renderer.draw_rect(0, 0, 640, 480, 0xFF000000, G3D_FAR_DEPTH);
  step_rig();
  apply_camera();
  G3dMatrix identity;
  // The world is drawn only when MapMemory returns it; the rest of the frame is drawn either way.
  if (G3dWld* world = MapMemory(world_model)) renderer.draw_world(renderer.identity_matrix(&identity), 0, world, 0xFFFFFFFF, 0);
  draw_walker();
  draw_sword();
  draw_particles();
  renderer.present();
}

}  // namespace

void start_effects_scene() {
  // The state is a function static. A second start reuses the same object rather than building a
  // new one.
  static EffectsScene state;
  scene = &state;
  // The effect random generator is seeded with a fixed 1, so the random choices repeat from run to
  // run.
  effect_srand(1);
  renderer.set_no_cull(1);
  set_fixed_camera();
  scene->snow = make_snow_emitter(centre_x, weather_y, centre_z);
  scene->rain = make_rain_emitter(centre_x, weather_y, centre_z);
  place_map_effects();
  spawn_effect(&field_effects, sparkle_burst, 3000, 150, 2000);
  spawn_effect(&field_effects, attracted_swarm, 2600, 20, 2000);
  spawn_effect(&field_effects, smoke, 3400, 20, 2100);
  start_path_effect();
  scene->walker.act = character_act;
  scene->walker.qq = walk_qq;
  scene->sword.act = sword_act;
  set_view_zoom(zoom_over_frames, 35, 14.0f);
  // Only the draw entry is set. mode_handlers returns these handlers because one entry is not
  // null, so effects_scene_frame runs as the draw step of each due frame.
  demo_scene_handlers = {nullptr, nullptr, effects_scene_frame};
  GameMode = mode_demo_scene;
}
