// Particle effects against the 28.6 ms frame period of 35 frames per second: 16 emitters of 128
// particles (half of them sparkle quads, half streaks) updated and drawn on the headless 3D
// device, and the same emitters only updated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "g3d/act_archive.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_random.h"
#include "g3d/grp3d_device.h"
#include "g3d/renderer.h"
#include "gfx2d/cddraw.h"
#include "gfx2d/memoryer.h"
#include "platform/display.h"
#include "platform/display_seams.h"
#include "platform/window.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/sample_archives.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/sample_models.h"
#include "tests/fixtures/temp_folder.h"

namespace {

constexpr int screen_w = 640, screen_h = 480;
constexpr int emitter_count = 16;
constexpr std::uint16_t particles_each = 128;
// Each update advances every emitter by 28 whole milliseconds, the frame period of 35 frames per
// second rounded down to an integer.
constexpr unsigned frame_ms = 28;

// A definition that keeps all its particles alive: long lives, respawned at once, sparkles at
// their picture's own size.
EffectDef busy(EffectDef d) {
  d.count = particles_each;
  d.size_start_min = d.size_end_min = 0;
  d.life_min = 1.5f;
  d.life_range = 1.0f;
  d.rate = 5000;
  d.max_total = 0;
  d.continuous = 1;
  return d;
}

struct ParticleScene {
  ParticleScene() {
    // The headless backend must be chosen before the window and the device are created below, or
    // they would open on the default display.
    setenv("QORV_BACKEND", "headless", 1);
    kit::write_sample_archives(folder.path());
    auto blocks = kit::sample_act_blocks();
    // The effect animations are merged into the same archive, so the sparkle picture named by the
    // quad definition can be found.
    blocks.merge(kit::sample_effect_act_blocks());
    kit::write_act_archives((folder.path() / "ACT").string(), blocks);
    Set_3dActPath((folder.path() / "ACT").string().c_str());
    Init_3dAct();
    Memoryer_SetPath((folder.path() / "ACT").string().c_str());
    Init_Memoryer();
    platform::reset_display_config();
    window = platform::create_window({"QORV", platform::default_window_proc}, "QORV", screen_w, screen_h);
    d3d_device.init(window, &display_device, 0, DDRAW_WINDOWED, DDRAW_DEVICE_HARDWARE_3D, screen_w, screen_h, 16);
    renderer.init(&d3d_device);
    renderer.set_viewport(0, 0, screen_w, screen_h, 10.0f, 200.0f, 10000.0f);
    // The field camera's distance: about 2500 behind and above the effects.
    renderer.look_at(0, 1250, -2200, 1, 0, 100, 0, 1);
    // Seeding the effect random numbers with a fixed value lets every run spawn the same
    // particles, so timings stay comparable between runs.
    effect_srand(1);
    const EffectDef quads = busy(kit::sparkle_burst_def(kit::sample_sparkle_act));
    const EffectDef streaks = busy(kit::streak_fountain_def());
    for (int i = 0; i < emitter_count; ++i) {
      const EffectDef& d = i % 2 ? streaks : quads;
      // Emitters sit on a 4 by 4 grid, 300 apart and centred on the origin at height 100: i = 5
      // gives x = 1 * 300 - 450 = -150 and z = 1 * 300 - 450 = -150. Odd indices get streaks and
      // even ones quads, so there are 8 of each.
      emitters.emplace_back(build_effect_emitter(&d, float(i % 4) * 300 - 450, 100, float(i / 4) * 300 - 450));
      emitters.back()->start();
    }
    // Until every particle lives.
    for (int f = 0; f < 10; ++f) update();
  }
  void update() {
    for (auto& e : emitters) e->update(frame_ms);
  }
  void draw() {
    // Only the depth buffer is cleared, so the depth of the last frame cannot hide this frame's
    // particles.
    d3d_device.clear_z_buffer();
    for (auto& e : emitters) e->draw();
  }
  // Members are built before the constructor body runs, so the folder already exists when its path
  // is used. They are destroyed in reverse order, so the emitters go first and the folder last.
  fixtures::TempFolder folder;
  platform::Window* window = nullptr;
  std::vector<std::unique_ptr<EffectDatEmitter>> emitters;
};

// The scene is built once on first use and shared, so the update benchmark carries on from
// whatever particles the frame benchmark left.
ParticleScene& scene() {
  static ParticleScene s;
  return s;
}

void BM_particles_frame(benchmark::State& state) {
  ParticleScene& s = scene();
  for (auto _ : state) {
    s.update();
    s.draw();
  }
  // This counts 16 * 128 = 2048 particles per iteration, a nominal count rather than the number
  // alive. The cast to 64 bits comes before the multiplication.
  state.SetItemsProcessed(std::int64_t(state.iterations()) * emitter_count * particles_each);
}
BENCHMARK(BM_particles_frame)->Unit(benchmark::kMillisecond);

void BM_particles_update(benchmark::State& state) {
  ParticleScene& s = scene();
  for (auto _ : state) s.update();
  state.SetItemsProcessed(std::int64_t(state.iterations()) * emitter_count * particles_each);
}
BENCHMARK(BM_particles_update)->Unit(benchmark::kMillisecond);

void BM_frame_period(benchmark::State& state) {
  // 0.0286 s is 1/35 s, rounded.
  for (auto _ : state) state.SetIterationTime(0.0286);
}
BENCHMARK(BM_frame_period)->UseManualTime()->Unit(benchmark::kMillisecond);

QORV_RATIO("particles_frame_vs_frame_period", "BM_particles_frame", "BM_frame_period/manual_time",
           bench::Rate::SecondsPerIteration);
QORV_RATIO("particles_update_vs_frame_period", "BM_particles_update", "BM_frame_period/manual_time",
           bench::Rate::SecondsPerIteration);

}  // namespace
