// Scene animations in the field frame: a quad that faces the viewer stands shifted toward the
// camera's side, a sprite stands at its screen point, and a model node is drawn turned and
// stretched about each axis as its node asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "data/map_role.h"
#include "field/field_camera_state.h"
#include "field/field_draw.h"
#include "field/map_effects.h"
#include "field/map_file.h"
#include "field/scene_anim.h"
#include "g3d/renderer.h"
#include "gfx2d/memoryer.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/field/attaching_act.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/draw_fixture.h"
#include "tests/g3d/effects/effect_folder.h"
#include "tests/g3d/model_folder.h"

namespace {

constexpr int quad_picture = 17600, quad_act = 17600, sprite_act = 17601, scene_quad_act = 17602;
// A sprite whose QQ n asks for the draw flags raw_mode_fx[n] (FX).
constexpr int flagged_sprite_act = 17603;
constexpr std::uint32_t raw_mode_fx[] = {0, 0x40, 0x41, 0x44, 0x45, 0x48, 0x54, 0x40000044};
constexpr int box_model_id = 3020, box_act = 3020;
constexpr float box_w = 60, box_h = 100, box_d = 20;

class SceneAnimFrame : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    for (int f : {flag_battle, flag_scene_hidden, flag_minimap_hidden, flag_cursor_hidden}) clear_flag(f);
    map_record = MapRecord{};
    map_world = nullptr;  // the frame of a scene without a map: the animations alone
    for (MapRole& r : gmMapRole) r = MapRole{};
    gmMapRoleCount = 1;
    player_role_index = 0;
    camera_before_ = field_camera;
    use_test_textures();
    kit::write_tsw_archives((dir_.path() / "ACT").string(), {{quad_picture, kit::sample_tsw_picture(1, 32, 16)}});
    Memoryer_SetPath((dir_.path() / "ACT").string().c_str());
    ASSERT_EQ(Init_Memoryer(), 1);
    models_.write_indexes();
    models_.write_model(box_model_id, kit::ply_file(kit::box_model(box_w, box_h, box_d, 10001)));
    ASSERT_EQ(SFLB_InitPolyMemory(), 1);
    ASSERT_TRUE(acts_.open({
        {quad_act, kit::act_block({kit::act_script("RF " + std::to_string(quad_picture) +
                                                   "; TP 1; SI 0 0 32 16 32 16; PA 0; ED; OV")})},
        // The same quad drawn in the scene, as a billboard.
        {scene_quad_act, kit::act_block({kit::act_script("RF " + std::to_string(quad_picture) + "; TP 1; FX " +
                                                         std::to_string(G3D_IMAGE_IN_SCENE) +
                                                         "; SI 0 0 32 16 32 16; PA 0; ED; OV")})},
        {box_act, kit::act_block({kit::act_script("RF " + std::to_string(box_model_id) + "; TP 0; PA 0; ED; OV")})},
        {sprite_act, kit::act_block({kit::act_script("RF " + std::to_string(quad_picture) +
                                                     "; TP 2; SI 0 0 32 16 32 16; PA 0; ED; OV")})},
        {flagged_sprite_act, flagged_sprites()},
    }));
  }
  static std::vector<std::uint8_t> flagged_sprites() {
    std::vector<std::vector<std::uint8_t>> scripts;
    for (std::uint32_t fx : raw_mode_fx)
      scripts.push_back(kit::act_script("RF " + std::to_string(quad_picture) + "; TP 2; FX " + std::to_string(fx) +
                                        "; SI 0 0 32 16 32 16; PA 0; ED; OV"));
    return kit::act_block(scripts);
  }
  void TearDown() override {
    del_all_ani();
    field_camera = camera_before_;
    Close_Memoryer();
    DrawTest::TearDown();
  }
  // The camera `distance` from the point, at the yaw, level.
  static void camera(float x, float y, float z, float yaw, float distance) {
    field_camera = Camera{};
    field_camera.set_point(x, y, z);
    field_camera.set_angles(0, yaw, 0);
    field_camera.set_distance(distance);
    field_camera.set_look_distance(distance);
  }
  // The bounds of what the frame drew (not black).
  struct Ink {
    int left = 640, top = 480, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
  };
  Ink ink() const {
    Ink b;
    const std::vector<std::uint16_t> p = pixels();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (p[std::size_t(y) * width + std::size_t(x)] != 0) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
  }
  // One field frame with one node staged, as a talk stages it; the bounds of what it drew.
  Ink frame_with(AniNode n) {
    add_ani(&n);
    draw_field();
    del_all_ani();
    return ink();
  }

  test_support::ModelFolder models_;
  test_support::ActFolder acts_;
  Camera camera_before_;
};

AniNode quad_at(float x, std::uint32_t flags, float z = 0) {
  AniNode n;
  n.instance.act = quad_act;
  n.instance.kind = ani_kind_quad;
  n.x = n.target_x = x;
  n.y = n.target_y = 200;
  n.z = n.target_z = z;
  n.facing_radius = 40;
  n.flags = flags;
  return n;
}

// A quad with 0x2 stands shifted by its radius along (cos a, 0, sin a), a = 270 + the camera's
// yaw: with the yaw at 90 it stands 40 right of its place, at 270 40 left of it, just where the
// same quad without the flag stands when placed there.
TEST_F(SceneAnimFrame, AViewerFacingQuadIsShiftedByTheCameraYaw) {
  camera(0, 0, 0, 0, 1000);
  const int at_160 = frame_with(quad_at(160, 0)).left, at_240 = frame_with(quad_at(240, 0)).left;
  ASSERT_LT(at_160, at_240) << "the quad is drawn";
  const struct {
    float yaw;
    int left;
  } cases[] = {{90, at_240}, {270, at_160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    camera(0, 0, 0, c.yaw, 1000);
    EXPECT_EQ(frame_with(quad_at(200, ani_faces_viewer)).left, c.left);
  }
}

// Along z the shift is sin a times the radius. It shows on a quad drawn in the scene (a
// billboard): with the yaw at 0 (a = 270) the quad stands 40 short of its place in z, at 180
// (a = 90) 40 past it, just where the same quad without the flag stands when placed there.
TEST_F(SceneAnimFrame, AViewerFacingQuadInTheSceneIsShiftedAlongZByTheCameraYaw) {
  const auto in_scene = [](std::uint32_t flags, float z) {
    AniNode n = quad_at(200, flags, z);
    n.instance.act = scene_quad_act;
    return n;
  };
  for (const float yaw : {0.0f, 180.0f}) {
    SCOPED_TRACE(yaw);
    camera(0, 0, 0, yaw, 1000);
    const Ink before = frame_with(in_scene(0, -40)), past = frame_with(in_scene(0, 40));
    ASSERT_NE(before.left, past.left) << "the frame tells the two places apart";
    const Ink shifted = frame_with(in_scene(ani_faces_viewer, 0));
    const Ink& expected = yaw == 0 ? before : past;
    EXPECT_EQ(shifted.left, expected.left);
    EXPECT_EQ(shifted.right, expected.right);
    EXPECT_EQ(shifted.top, expected.top);
    EXPECT_EQ(shifted.bottom, expected.bottom);
  }
}

// A quad is stretched by its node's scale along x and y, tipped about x and turned in the
// screen's plane about z; a turn about y is not applied to a quad.
TEST_F(SceneAnimFrame, AQuadIsStretchedAndTurnedByItsNode) {
  camera(0, 0, 0, 0, 1000);
  const Ink natural = frame_with(quad_at(320, 0));
  ASSERT_GT(natural.width(), natural.height()) << "the quad is drawn, wider than high";
  // The quad's right and bottom edges reach two pixels past the picture.
  const int w = natural.width() - 2, h = natural.height() - 2;
  const struct {
    const char* what;
    float rotation[3], scale[3];
    int width, height;
  } cases[] = {
      {"twice as wide", {0, 0, 0}, {1, 0, 0}, 2 * w + 2, h + 2},
      {"twice as high", {0, 0, 0}, {0, 1, 0}, w + 2, 2 * h + 2},
      {"tipped 60 degrees about x", {60, 0, 0}, {0, 0, 0}, w + 2, h / 2 + 2},
      {"turned a quarter about z", {0, 0, 90}, {0, 0, 0}, h + 2, w + 2},
      {"turned about y: as it was", {0, 90, 0}, {0, 0, 0}, w + 2, h + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AniNode n = quad_at(320, 0);
    std::copy(c.rotation, c.rotation + 3, n.rotation);
    std::copy(c.scale, c.scale + 3, n.scale);
    const Ink drawn = frame_with(n);
    EXPECT_NEAR(drawn.width(), c.width, 2);
    EXPECT_NEAR(drawn.height(), c.height, 2);
  }
}

// A fading quad is drawn see-through by its alpha: at 128 (100 and a step of 28) it shows, but
// fainter than the same quad drawn whole.
TEST_F(SceneAnimFrame, AFadingQuadShowsFainterThanAWholeOne) {
  camera(0, 0, 0, 0, 1000);
  const auto brightness = [this] {
    long sum = 0;
    for (std::uint16_t p : pixels()) sum += (p >> 11) + ((p >> 5) & 63) / 2 + (p & 31);
    return sum;
  };
  frame_with(quad_at(320, 0));
  const long whole = brightness();
  AniNode fading = quad_at(320, ani_fades);
  fading.alpha = 100, fading.speed = 28;
  const Ink drawn = frame_with(fading);
  EXPECT_GT(drawn.width(), 0) << "it shows";
  const long faint = brightness();
  EXPECT_GT(faint, 0);
  EXPECT_LT(faint, whole);
}

// A sprite node stands on the screen at its whole x and y, wherever the camera looks: at
// (100.7, 50.2) just where it stands at (100, 50), and 300 right and 250 down of that at
// (400, 300).
TEST_F(SceneAnimFrame, ASpriteNodeStandsAtItsScreenPoint) {
  camera(0, 0, 0, 0, 1000);
  auto sprite_at = [](float x, float y) {
    AniNode n;
    n.instance.act = sprite_act;
    n.instance.kind = ani_kind_sprite;
    n.x = n.target_x = x;
    n.y = n.target_y = y;
    return n;
  };
  const Ink whole = frame_with(sprite_at(100, 50));
  ASSERT_NEAR(whole.left, 100, 2) << "the picture's corner there";
  ASSERT_NEAR(whole.top, 50, 2);
  const Ink fraction = frame_with(sprite_at(100.7f, 50.2f));
  EXPECT_EQ(fraction.left, whole.left);
  EXPECT_EQ(fraction.top, whole.top);
  camera(0, 0, 0, 90, 1000);
  const Ink far = frame_with(sprite_at(400, 300));
  EXPECT_EQ(far.left, whole.left + 300);
  EXPECT_EQ(far.top, whole.top + 250);
  EXPECT_EQ(far.width(), whole.width());
}

// A sprite node's animation file names its draw flags (FX), which reach the blitter as they
// stand. Flags whose index holds a routine for raw pictures (modes 16, 17, 18 and 21, mirrored
// across or not, also with bit 30) draw nothing; flags 0 draw the sprite.
TEST_F(SceneAnimFrame, ASpriteNodeAskingForARawPicturesModeDrawsNothing) {
  camera(0, 0, 0, 0, 1000);
  for (std::uint16_t qq = 0; qq < std::size(raw_mode_fx); ++qq) {
    SCOPED_TRACE(raw_mode_fx[qq]);
    AniNode n;
    n.instance.act = flagged_sprite_act;
    n.instance.qq = qq;
    n.instance.kind = ani_kind_sprite;
    n.x = n.target_x = 100;
    n.y = n.target_y = 50;
    const Ink drawn = frame_with(n);
    if (qq == 0)
      EXPECT_NEAR(drawn.left, 100, 2) << "flags 0 draw the sprite";
    else
      EXPECT_EQ(drawn.right, -1) << "nothing drawn";
  }
}

// A model node is turned about x, y and z and stretched along them by its own values: the box
// (60 wide, 100 high, 20 deep) seen from the front shows each axis's change in its outline.
TEST_F(SceneAnimFrame, AModelNodeIsTurnedAndStretchedAboutEachAxis) {
  camera(0, 60, 0, 0, 1500);
  AniNode plain;
  plain.instance.act = box_act;
  plain.instance.kind = ani_kind_model;
  const Ink natural = frame_with(plain);
  ASSERT_GT(natural.width(), 10) << "the box is drawn";
  ASSERT_GT(natural.height(), natural.width());
  const struct {
    const char* what;
    float rotation[3], scale[3];
    float width, height;  // against the natural outline
  } cases[] = {
      {"turned a quarter about y: its depth faces the camera", {0, 90, 0}, {0, 0, 0}, box_d / box_w, 1},
      {"tipped a quarter about x: its depth stands up", {90, 0, 0}, {0, 0, 0}, 1, box_d / box_h},
      {"tipped a quarter about z: on its side", {0, 0, 90}, {0, 0, 0}, box_h / box_w, box_w / box_h},
      {"twice as wide", {0, 0, 0}, {1, 0, 0}, 2, 1},
      {"twice as high", {0, 0, 0}, {0, 1, 0}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AniNode n = plain;
    std::copy(c.rotation, c.rotation + 3, n.rotation);
    std::copy(c.scale, c.scale + 3, n.scale);
    const Ink drawn = frame_with(n);
    EXPECT_NEAR(drawn.width(), natural.width() * c.width, natural.width() * c.width * 0.25f);
    EXPECT_NEAR(drawn.height(), natural.height() * c.height, natural.height() * c.height * 0.25f);
  }
}

// The field's effects are drawn without fog, and the fog comes back on after them for the scene
// animations: a model node in a fog that covers every depth shows the fog's colour alone.
TEST_F(SceneAnimFrame, AModelNodeAfterTheEffectsStandsInTheFog) {
  camera(0, 60, 0, 0, 1500);
  AniNode n;
  n.instance.act = box_act;
  n.instance.kind = ani_kind_model;
  const Ink clear = frame_with(n);
  ASSERT_GT(clear.width(), 10) << "the box is drawn";
  const std::size_t middle = std::size_t((clear.top + clear.bottom) / 2) * width + std::size_t((clear.left + clear.right) / 2);
  const std::uint16_t unfogged = pixels()[middle];
  constexpr std::uint16_t fog_red = 0xF800;
  ASSERT_NE(unfogged, fog_red);
  // Fog from far before the eye to the far plane, thickest at the back: every depth in view
  // takes the fog's colour whole.
  const ChartRecord all_red{1, 0, 0, -1000, 1, 1};
  set_chart_map(&all_red);
  frame_with(n);
  EXPECT_EQ(pixels()[middle], fog_red);
  const ChartRecord none{0, 0, 0, 0, 0, 0};
  set_chart_map(&none);
  g3d_enable_fog(0);
  renderer.set_vertex_fog_range(0, 1, 0);
}

// A model node whose frames attach effects starts them at the model's tagged points, where the
// node stands: a talk's animated model carries its sparks and flames.
TEST_F(SceneAnimFrame, AModelNodeStartsTheEffectsItsFramesAttach) {
  using test_support::attaching_act;
  ASSERT_TRUE(test_support::install_attaching_act(models_, acts_));
  field_effects.clear();
  camera(300, 0, 0, 0, 1500);
  AniNode n;
  n.instance.act = attaching_act;
  n.instance.kind = ani_kind_model;
  n.x = n.target_x = 300;
  add_ani(&n);
  draw_field();
  del_all_ani();
  ASSERT_EQ(field_effects.size(), 1);
  const ParticleEmitter* attached = field_effects.get(0);
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->started, 1);
  EXPECT_FLOAT_EQ(attached->position.x, 320.0f) << "the point lies 20 along x";
  field_effects.clear();
}

}  // namespace
