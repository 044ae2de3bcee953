// An animation block on arbitrary bytes, stored in the ACT archives and played by the game's
// drawers: each of its first QQ variants as the minimap's picture (opaque, then translucent) and
// as a scene animation of each kind (model, quad, sprite), for a few frames on the headless 3D
// device, with the sample game's pictures, models and textures in reach. Whatever draw flags,
// picture, cell or model the block names, nothing may read or write outside what it owns.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "field/minimap.h"
#include "field/scene_anim.h"
#include "g3d/act_archive.h"
#include "g3d/grp3d_device.h"
#include "g3d/model_cache.h"
#include "g3d/renderer.h"
#include "g3d/texture_file_cache.h"
#include "gfx2d/cddraw.h"
#include "gfx2d/memoryer.h"
#include "platform/display.h"
#include "platform/display_seams.h"
#include "platform/window.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/sample_archives.h"
#include "tests/fixtures/sample_models.h"

namespace {

// An ActId of the first map archive (all_map1.act, entry 2998) that no sample animation uses.
constexpr int input_act = 12999;
constexpr const char* input_archive = "all_map1.act";
constexpr std::uint16_t qq_count = 4;
constexpr int frames = 4;

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qorv_fuzz_act_draw";
  return dir;
}

void set_up_device() {
  // One drawing thread: a pool of workers on a machine busy with the fuzzer's own load turns a
  // short unit into a timeout, and the drawn frame is the same.
  setenv("QORV_RASTER_THREADS", "1", 0);
  std::filesystem::create_directories(folder() / "ACT");
  kit::write_sample_archives(folder());
  kit::write_sample_models(folder());
  Set_3dActPath((folder() / "ACT").string().c_str());
  Memoryer_SetPath((folder() / "ACT").string().c_str());
  Init_Memoryer();
  platform::reset_display_config();
  platform::Window* window = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480);
  d3d_device.init(window, &display_device, 0, DDRAW_WINDOWED, DDRAW_DEVICE_HARDWARE_3D, 640, 480, 16);
  renderer.init(&d3d_device);
  g3d_set_model_path((folder() / "MODEL").string().c_str());
  g3d_set_texture_path((folder() / "TEX").string().c_str());
  g3d_set_texture_cache_state(0x2A);
  g3d_load_category_idx_tex(1);
  SFLB_InitPolyMemory();
  // A small viewport: the instrumented rasterizer pays per pixel.
  renderer.set_viewport(0, 0, 160, 120, 10.0f, 200.0f, 10000.0f);
  renderer.look_at(0, 300, -900, 1, 0, 100, 0, 1);
  // The device and its caches go at exit, so that the leak check sees only the target's own.
  std::atexit([] {
    del_all_ani();
    minimap = Minimap{};
    FreePolyMemory(255);
    renderer.release();
    d3d_device.release();
    display_device.release();
    Close_Memoryer();
    Close_3dAct();
  });
}

void ensure_device() {
  static const bool ready = (set_up_device(), true);
  (void)ready;
}

// The minimap as a map change sets it up, its picture QQ qq of the input, drawn a few frames.
void draw_minimap(std::uint16_t qq, bool translucent) {
  minimap = Minimap{};
  minimap.SetRect(10, 10, 160, 160);
  minimap.SetScale(30);
  minimap.SetPicture(input_act, qq);
  minimap.SetTracked(1);
  minimap.AddMarker(1, 0xFFFFFF00, 3000, 2400, 90, 5, 0);
  minimap.AddMarker(2, 0xFF00FF00, 90000, 2400, 0, 6, 1);
  minimap.set_translucent(translucent ? 1 : 0);
  minimap.set_alpha(translucent ? minimap_translucent_level : 0);
  for (int f = 0; f < frames; ++f) minimap.Draw();
}

// One node of each kind playing QQ qq of the input, staged as a talk stages them.
void play_scene(std::uint16_t qq) {
  for (std::uint8_t kind : {ani_kind_model, ani_kind_quad, ani_kind_sprite}) {
    AniNode n;
    n.instance.act = input_act;
    n.instance.qq = qq;
    n.instance.kind = kind;
    n.x = n.target_x = kind == ani_kind_sprite ? 60 : 0;
    n.y = n.target_y = kind == ani_kind_sprite ? 40 : 100;
    n.facing_radius = 40;
    n.flags = kind == ani_kind_quad ? ani_faces_viewer : 0;
    add_ani(&n);
  }
  for (int f = 0; f < frames; ++f) play_ani();
  del_all_ani();
}

}  // namespace

// libFuzzer calls this once before the first unit: the set-up writes the sample files, seconds
// of work under the sanitizers, which would count against the first unit's time limit. The seed
// replay, which has no such call, sets up at its first unit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ensure_device();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  ensure_device();
  // The block is the archive's own entry: the player reads it through the cache, as the game does.
  Close_3dAct();
  kit::ActEntry entry;
  entry.block.assign(data, data + size);
  const std::vector<std::uint8_t> archive = kit::act_archive({{input_act % 3000 - 1, entry}});
  std::ofstream((folder() / "ACT" / input_archive), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
  if (Init_3dAct() != 1) return 0;
  for (std::uint16_t qq = 0; qq < qq_count; ++qq) {
    draw_minimap(qq, false);
    draw_minimap(qq, true);
    play_scene(qq);
  }
  return 0;
}
