// World drawing through the rasterizer: the sample world from a few camera positions, the
// paths, grid mode with its bins, its query cache and its see-through occluders.
#include <gtest/gtest.h>

#include <cmath>

#include "g3d/act_animation.h"
#include "g3d/wld_face_bins.h"
#include "g3d/wld_grid.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/sample_models.h"
#include "tests/g3d/draw_fixture.h"

namespace {

struct View {
  const char* reference;
  G3dVector pivot, angles;
  float distance;
};

const View kViews[] = {
    {"world_field_camera", {3000, 0, 2200, 0}, {30, 0, 0, 0}, 3000},
    {"world_corner_high", {3000, 0, 3000, 0}, {50, 135, 0, 0}, 6000},
    {"world_low_across", {3000, 100, 3600, 0}, {5, 270, 0, 0}, 2200},
};

TEST_F(DrawTest, SampleWorldReferences) {
  use_test_textures();
  G3dWld w;
  world(kit::sample_world(20001, 20002, 30001), &w);
  G3dMatrix identity = at(0, 0, 0);
  for (const View& v : kViews) {
    SCOPED_TRACE(v.reference);
    clear_frame();
    look_at(v.pivot, v.angles, v.distance);
    renderer.draw_world(&identity, 0, &w, 0xFFFFFFFF, 0);
    EXPECT_GT(renderer.get_model_count(), 0);
    expect_reference(v.reference);
    renderer.present();
  }
}

// The maps' fog lies over the far end of the view only. The floor and the walls the camera
// stands among are drawn in pieces whose vertices carry their own fog: a piece reaching far off,
// or behind the eye, would spread its corners' fog over the ground at the camera's feet.
TEST_F(DrawTest, TheSampleWorldNearTheCameraTakesNoFog) {
  use_test_textures();
  G3dWld w;
  world(kit::sample_world(20001, 20002, 30001), &w);
  G3dMatrix identity = at(0, 0, 0);
  const ChartRecord far_fog{1.0f, 0.0f, 1.0f, 8640.0f, 9000.0f, 1.0f};
  // At the west end looking north along the wall, east from behind it and west past a pillar
  // into it; in the south-west corner; from behind the south wall.
  const View views[] = {
      {"west end looking north", {700, 100, 3000, 0}, {25, 0, 0, 0}, 2200},
      {"west end looking east from behind the wall", {900, 100, 3000, 0}, {25, 270, 0, 0}, 1500},
      {"west end looking west past a pillar", {700, 100, 3000, 0}, {25, 90, 0, 0}, 2200},
      {"south-west corner", {600, 100, 600, 0}, {30, 225, 0, 0}, 1800},
      {"behind the south wall", {3000, 100, 1500, 0}, {20, 0, 0, 0}, 2200},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.reference);
    std::vector<std::uint16_t> frames[2];
    for (int fogged = 0; fogged < 2; ++fogged) {
      if (fogged) set_chart_map(&far_fog);
      g3d_enable_fog(fogged);
      clear_frame();
      look_at(v.pivot, v.angles, v.distance);
      renderer.draw_world(&identity, 0, &w, 0xFFFFFFFF, 0);
      frames[fogged] = pixels();
      renderer.present();
    }
    int fogged_near = 0;  // the lower half of the screen shows what stands within 3000 or so
    for (std::size_t p = std::size_t(width) * height / 2; p < frames[0].size(); ++p)
      fogged_near += frames[0][p] != frames[1][p];
    EXPECT_EQ(fogged_near, 0);
  }
  set_chart_map(nullptr);
  g3d_enable_fog(0);
}

}  // namespace

namespace {

// A red floor (never an occluder) and a blue wall across the middle of it.
kit::WldSpec floor_and_wall(std::uint32_t wall_flags = 0) {
  kit::WldSpec s;
  s.box = {{0, 0, 0, 0}, {6000, 600, 6000, 0}};
  const G3dVertex floor[4] = {kit::make_vertex(0, 0, 0, 0, 0, 0xFFFF0000), kit::make_vertex(0, 0, 6000, 0, 0, 0xFFFF0000),
                              kit::make_vertex(6000, 0, 6000, 0, 0, 0xFFFF0000),
                              kit::make_vertex(6000, 0, 0, 0, 0, 0xFFFF0000)};
  s.objects.push_back(kit::quad_object(floor, 7, 0x200000));
  s.objects.push_back(kit::box_object(2500, 1900, 3500, 2000, 600, 7, 0xFF0000FF, wall_flags));
  s.has_coll_tris = s.has_grid = s.has_wall_boxes = false;
  return s;
}

// The field's frame: the camera, the cull box, the focus on the camera's pivot.
void field_view(const G3dVector& pivot, const G3dVector& angles, float distance) {
  Camera c;
  c.set_point(pivot.x, pivot.y, pivot.z);
  c.set_angles(angles.x, angles.y, angles.z);
  c.set_distance(distance);
  c.set_look_distance(distance);
  c.update();
  c.apply_view();
  renderer.set_cull_box(&angles, &pivot);
  float x, y, z;
  c.get_point(nullptr, nullptr, nullptr, &x, &y, &z);
  const G3dVector focus{x, y, z, 0};
  renderer.set_focus_point(&focus);
}

const G3dVector kPivot{3000, 100, 3000, 0}, kAhead{0, 0, 0, 0};

TEST_F(DrawTest, AWorldWhoseFirstObjectHasNoFramesDrawsNothing) {
  kit::WldSpec s = floor_and_wall();
  s.objects[0].frames.clear();
  G3dWld w;
  world(s, &w);
  field_view(kPivot, kAhead, 2000);
  G3dMatrix id = at(0, 0, 0);
  clear_frame();
  for (std::uint32_t colour : {0xFFFFFFFFu, 0xFF00FF00u}) renderer.draw_world(&id, 0, &w, colour, 0);
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0x10000);
  EXPECT_EQ(drawn_pixels(), 0);
  EXPECT_EQ(renderer.get_model_count(), 0);
}

// The world's frames are its first object's: at a frame the wall does not have, only the floor is
// drawn.
TEST_F(DrawTest, AnObjectWithFewerFramesThanTheWorldIsLeftOutOfThoseFrames) {
  kit::WldSpec s = floor_and_wall();
  s.objects[0].frames.push_back(s.objects[0].frames[0]);
  G3dWld w;
  world(s, &w);
  field_view(kPivot, kAhead, 2000);
  G3dMatrix id = at(0, 0, 0);
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  EXPECT_EQ(renderer.get_model_count(), 2);
  renderer.present();  // the count starts again
  renderer.draw_world(&id, 1, &w, 0xFFFFFFFF, 0);
  EXPECT_EQ(renderer.get_model_count(), 1);
}

TEST_F(DrawTest, ThePlainPathCountsObjectsAndTheColourPathPaintsThem) {
  G3dWld w;
  world(floor_and_wall(), &w);
  field_view(kPivot, kAhead, 2000);
  G3dMatrix id = at(0, 0, 0);
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  EXPECT_EQ(renderer.get_model_count(), 2);
  EXPECT_EQ(renderer.corners_drawn(), 0) << "a world's objects count as models, not as corners";
  EXPECT_GT(blue_of(pixel(320, 240)), 20u) << "the wall in front";
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFF00FF00, 0);
  EXPECT_EQ(renderer.get_model_count(), 2) << "not counted";
  EXPECT_EQ(green_of(pixel(320, 240)), 63u);
  EXPECT_EQ(blue_of(pixel(320, 240)), 0u);
}

// With the wire flag (and no colour) the world's triangles are drawn as their edges only.
TEST_F(DrawTest, TheWirePathDrawsTheWorldsEdgesOnly) {
  G3dWld w;
  world(floor_and_wall(), &w);
  field_view(kPivot, kAhead, 2000);
  G3dMatrix id = at(0, 0, 0);
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0x10000);
  EXPECT_EQ(pixel(300, 220), 0) << "the wall's inside stays empty";
  EXPECT_GT(drawn_pixels(), 0) << "its edges are drawn";
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  EXPECT_GT(blue_of(pixel(300, 220)), 20u) << "the next world is filled again";
}

TEST_F(DrawTest, VisibleBinsFollowTheViewDirection) {
  struct Case {
    G3dVector eye, focus;
    std::uint32_t bins;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 100, 0}, 0x7D},    // along +z: all but -Z
      {{0, 0, 0, 0}, {0, -100, 0, 0}, 0x5F},   // straight down: all but +Y
      {{0, 0, 0, 0}, {-100, 0, 0, 0}, 0x77},   // along -x: all but +X
      {{5, 5, 5, 0}, {5, 5, 5, 0}, 0x7F},      // no direction: every bin
      {{0, 0, 0, 0}, {NAN, 0, 0, 0}, 0x7F},
  };
  for (const Case& c : cases) EXPECT_EQ(wld_visible_bins(c.eye, c.focus), c.bins) << c.focus.x << " " << c.focus.y;
}

TEST_F(DrawTest, OccludersFadeFromTheEyeToTheFocusDistance) {
  EXPECT_EQ(wld_occluder_alpha(1000, 0, 100), 0u);
  EXPECT_EQ(wld_occluder_alpha(1000, 500, 100), 50u);
  EXPECT_EQ(wld_occluder_alpha(1000, 1000, 100), 100u);
  EXPECT_EQ(wld_occluder_alpha(1000, 2500, 100), 100u);
  EXPECT_EQ(wld_occluder_alpha(0, 0, 100), 0u) << "the focus on the eye";
}

TEST_F(DrawTest, InGridModeAnOpaqueObjectBeforeTheFocusIsDrawnLastAndSeeThrough) {
  struct Case {
    std::uint32_t wall_flags;
    int occluder_test;
    float focus_y;  // the eye stands as high
    int probe_y;    // a pixel of the wall with the floor behind it
    bool see_through;
    float shift = 0;  // the world is drawn moved this far along x and z, the camera with it
  } cases[] = {{0, 1, 500, 400, true},  {0, 0, 500, 400, false}, {0x200000, 1, 500, 400, false},
               // A translucent wall is never deferred: blend mode 2 keeps the floor out.
               {0x2, 1, 500, 400, false},
               // The field's camera at the party's height, below the wall's middle.
               {0, 1, 100, 280, true},  {0, 0, 100, 280, false},
               // The wall is looked for where the world's matrix puts it.
               {0, 1, 100, 280, true, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wall_flags << " " << c.occluder_test << " " << c.focus_y << " " << c.shift);
    G3dWld w;
    world(floor_and_wall(c.wall_flags), &w);
    g3d_wld_build_grid(&w, 2500);
    G3dMatrix placed = at(c.shift, 0, c.shift);
    field_view({3000 + c.shift, c.focus_y, 3000 + c.shift, 0}, kAhead, 2000);
    renderer.set_grid_mode(1);
    renderer.set_occluder_test(c.occluder_test);
    clear_frame();
    renderer.draw_world(&placed, 0, &w, 0xFF00FF00, 0);  // the colour is ignored in grid mode
    const std::uint16_t p = pixel(320, c.probe_y);
    EXPECT_GT(blue_of(p), 0u);
    EXPECT_EQ(green_of(p), 0u);
    EXPECT_EQ(red_of(p) > 0, c.see_through) << "the floor shows through the wall";
    EXPECT_EQ(renderer.get_model_count(), 2);
    EXPECT_EQ(renderer.corners_drawn(), 0) << "a world's objects count as models, not as corners";
    renderer.present();
  }
}

// An occluder fades by how far its own point (where its frame puts its origin) lies from the eye:
// the same wall, its frame stretched along z and its vertices squeezed to match, stands in the
// same place and fades as much.
TEST_F(DrawTest, AnOccludersFadeFollowsItsPointWhateverItsFrameStretches) {
  const G3dVector point{3000, 0, 1950, 0};  // between the eye and the focus: part faded in
  std::vector<std::uint16_t> frames[2];
  for (int stretched = 0; stretched < 2; ++stretched) {
    SCOPED_TRACE(stretched);
    const float stretch = stretched ? 1024.0f : 1.0f;  // a power of two keeps the vertices exact
    kit::WldSpec s = floor_and_wall();
    kit::WldObjectSpec& wall = s.objects[1];
    for (G3dVertex& v : wall.vertices) {
      v.x -= point.x;
      v.z = (v.z - point.z) / stretch;
    }
    wall.frames.assign(1, kit::translation_matrix(point.x, point.y, point.z));
    wall.frames[0].m[10] = stretch;
    G3dWld w;
    world(s, &w);
    g3d_wld_build_grid(&w, 2500);
    G3dMatrix id = at(0, 0, 0);
    field_view({3000, 500, 3000, 0}, kAhead, 2000);
    renderer.set_grid_mode(1);
    renderer.set_occluder_test(1);
    clear_frame();
    renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
    const std::uint16_t p = pixel(320, 400);
    EXPECT_GT(blue_of(p), 0u);
    EXPECT_GT(red_of(p), 0u) << "the floor shows through the wall";
    frames[stretched] = pixels();
    renderer.present();
  }
  EXPECT_TRUE(frames[0] == frames[1]);
}

// The wall is object 1 of the world that has it; a query of the floor's world alone never
// held index 1, so a list taken over from it would leave the wall out.
TEST_F(DrawTest, TheGridQueryIsNotTakenForAnotherWorldAtTheSameEye) {
  G3dMatrix id = at(0, 0, 0);
  kit::WldSpec floor = floor_and_wall();
  const kit::WldSpec both = floor_and_wall();
  floor.objects.resize(1);
  G3dWld wa, wb;
  world(floor, &wa);
  world(both, &wb);
  g3d_wld_build_grid(&wa, 2500);
  g3d_wld_build_grid(&wb, 2500);
  field_view(kPivot, kAhead, 2000);
  renderer.set_grid_mode(1);
  clear_frame();
  renderer.draw_world(&id, 0, &wa, 0xFFFFFFFF, 0);
  EXPECT_EQ(blue_of(pixel(320, 240)), 0u) << "world a has no wall";
  renderer.draw_world(&id, 0, &wb, 0xFFFFFFFF, 0);
  EXPECT_GT(blue_of(pixel(320, 240)), 20u) << "world b's own objects";
  // A world loaded again into the same record at the same eye is queried again too.
  for (const kit::WldSpec* layout : {static_cast<const kit::WldSpec*>(&floor), &both}) {
    world(*layout, &wb);
    g3d_wld_build_grid(&wb, 2500);
    clear_frame();
    renderer.draw_world(&id, 0, &wb, 0xFFFFFFFF, 0);
    EXPECT_GT(red_of(pixel(320, 400)), 0u) << "the floor";
    if (layout == &floor) {
      EXPECT_EQ(blue_of(pixel(320, 240)), 0u);
    } else {
      EXPECT_GT(blue_of(pixel(320, 240)), 20u) << "the wall of the world loaded last";
    }
  }
}

// Three walls 40000 apart, beyond the far distance of each other: the grid query is made
// afresh whenever the eye moves along x or along z alone, so the wall before it is drawn.
TEST_F(DrawTest, TheGridQueryFollowsTheEyeAlongXAndZ) {
  kit::WldSpec s;
  s.box = {{0, 0, 0, 0}, {50000, 600, 50000, 0}};
  for (auto [x, z] : {std::pair{3000.f, 2000.f}, {43000.f, 2000.f}, {3000.f, 42000.f}})
    s.objects.push_back(kit::box_object(x - 500, z - 100, x + 500, z, 600, 7, 0xFF0000FF));
  s.has_coll_tris = s.has_grid = s.has_wall_boxes = false;
  G3dWld w;
  world(s, &w);
  g3d_wld_build_grid(&w, 2500);
  renderer.set_grid_mode(1);
  G3dMatrix id = at(0, 0, 0);
  for (auto [x, z] : {std::pair{3000.f, 3000.f}, {43000.f, 3000.f}, {3000.f, 3000.f}, {3000.f, 43000.f}}) {
    SCOPED_TRACE(testing::Message() << x << " " << z);
    field_view({x, 100, z, 0}, kAhead, 2000);
    clear_frame();
    renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
    EXPECT_GT(blue_of(pixel(320, 240)), 20u) << "the wall ahead";
  }
}

TEST_F(DrawTest, InGridModeAWorldWithoutGridIsDrawnWhole) {
  G3dWld w;
  world(floor_and_wall(), &w);  // no grid built, as a battlefield
  field_view(kPivot, kAhead, 2000);
  renderer.set_grid_mode(1);
  G3dMatrix id = at(0, 0, 0);
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  EXPECT_GT(blue_of(pixel(320, 240)), 20u);
  EXPECT_GT(red_of(pixel(320, 400)), 0u);
}

TEST_F(DrawTest, InGridModeObjectsOfMoreThan8192VisibleIndicesAreDrawn) {
  kit::WldSpec s = floor_and_wall();
  s.objects.resize(1);
  // The floor as a 60 x 60 grid of quads: 21600 indices, all facing up.
  kit::WldObjectSpec& f = s.objects[0];
  f.vertices.clear();
  f.indices.clear();
  for (int j = 0; j <= 60; ++j)
    for (int i = 0; i <= 60; ++i) f.vertices.push_back(kit::make_vertex(100.0f * i, 0, 100.0f * j, 0, 0, 0xFFFF0000));
  for (int j = 0; j < 60; ++j)
    for (int i = 0; i < 60; ++i) {
      const auto v = [&](int di, int dj) { return std::uint16_t((j + dj) * 61 + i + di); };
      for (std::uint16_t k : {v(0, 0), v(0, 1), v(1, 1), v(0, 0), v(1, 1), v(1, 0)}) f.indices.push_back(k);
    }
  G3dWld w;
  world(s, &w);
  ASSERT_GT(w.face_bins[0].bins[4].size(), 8192u);
  g3d_wld_build_grid(&w, 2500);
  field_view(kPivot, {20, 0, 0, 0}, 2000);
  renderer.set_grid_mode(1);
  G3dMatrix id = at(0, 0, 0);
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  EXPECT_GT(red_of(pixel(100, 470)), 0u);
  EXPECT_GT(red_of(pixel(540, 470)), 0u);
}

}  // namespace

namespace {

// A field frame: the sample world in grid mode with the occluder test, the character walking
// by its ACT animation at the camera's pivot behind a pillar, an item spinning on the crate.
TEST_F(DrawTest, FieldFrameWithAWalkingCharacterReference) {
  use_test_textures();
  kit::write_act_archives((dir_.path() / "ACT").string(), kit::sample_act_blocks());
  Set_3dActPath((dir_.path() / "ACT").string().c_str());
  ASSERT_EQ(Init_3dAct(), 1);
  G3dWld w;
  world(kit::sample_world(20001, 20002, 30001), &w);
  g3d_wld_build_grid(&w, 2500);
  G3dPoly character = model(kit::character_model(1));
  G3dPoly item = model(kit::box_model(60, 60, 60, 10001, 1, 0xFFE0C040));

  ActInstance walk;
  walk.act = kit::sample_character_act;
  walk.qq = 1;
  ActInstance spin;
  spin.act = kit::sample_item_act;
  for (int tick = 0; tick < 7; ++tick) {
    ASSERT_EQ(Take_3dActData(&walk), 1);
    ASSERT_EQ(Take_3dActData(&spin), 1);
  }
  EXPECT_EQ(walk.resource, kit::sample_character_model);
  EXPECT_EQ(walk.picture, 4) << "a walk frame of one tick's delay each";
  EXPECT_EQ(spin.rotation[1], 180) << "three ticks a turn";

  const G3dVector pivot{2000, 100, 2200, 0};  // pillar a stands between the eye and the pivot
  field_view(pivot, {25, 180, 0, 0}, 2200);
  renderer.set_grid_mode(1);
  renderer.set_occluder_test(1);
  clear_frame();
  G3dMatrix id = at(0, 0, 0);
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  G3dMatrix hero = at(pivot.x, 0, pivot.z, 180);
  renderer.draw_model(&hero, walk.picture, &character, walk.color, walk.draw_flags);
  G3dMatrix crate = at(3000, 300, 4200, float(spin.rotation[1]));
  renderer.draw_model(&crate, spin.picture, &item, spin.color, spin.draw_flags);
  expect_reference("field_frame_walk");
  Close_3dAct();
}

}  // namespace

namespace {

// A battlefield frees its face bins after loading; its objects keep the face-bin flag and are
// drawn with their whole index lists.
TEST_F(DrawTest, ObjectsFlaggedForFaceBinsInAWorldWithoutThemDrawTheirWholeLists) {
  G3dWld w;
  world(floor_and_wall(), &w);
  g3d_wld_build_grid(&w, 2500);
  g3d_wld_free_face_bins(&w);
  ASSERT_TRUE(w.objects[1].flags & wld_obj_face_bins);
  field_view(kPivot, kAhead, 2000);
  renderer.set_grid_mode(1);
  G3dMatrix id = at(0, 0, 0);
  clear_frame();
  renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
  EXPECT_GT(blue_of(pixel(320, 240)), 20u);
  EXPECT_GT(red_of(pixel(320, 470)), 0u);
}

// A camera-facing object of two quads (eight corners) in a plane the eye sees edge-on: the plain
// path and the grid path (an object drawn without face bins) turn every corner toward the camera,
// so the second quad, from the fifth corner, shows as well as the first.
TEST_F(DrawTest, CameraFacingObjectsTurnAllTheirVerticesHoweverMany) {
  std::vector<G3dVertex> corners;
  std::vector<std::uint16_t> indices;
  for (float x0 : {-150.f, 50.f}) {
    const std::uint16_t first = std::uint16_t(corners.size());
    for (auto [x, y] : {std::pair{x0, -50.f}, {x0, 50.f}, {x0 + 100, 50.f}, {x0 + 100, -50.f}})
      corners.push_back(kit::make_vertex(x, y, 0, 0, 0, 0xFF00FF00));
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(std::uint16_t(first + k));
  }
  kit::WldSpec s;
  s.box = {{-2000, -2000, -2000, 0}, {2000, 2000, 2000, 0}};
  s.objects.push_back(kit::mesh_object(corners, indices, 7, wld_obj_faces_camera));
  s.has_coll_tris = s.has_grid = s.has_wall_boxes = false;
  G3dWld w;
  world(s, &w);
  G3dMatrix id = at(0, 0, 0);
  for (bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "grid path" : "plain path");
    renderer.look_at(1000, 0, 0, 0, 0, 0, 0, 0);
    renderer.set_no_cull(1);
    if (grid) {
      g3d_wld_build_grid(&w, 2500);
      g3d_wld_free_face_bins(&w);
      const G3dVector focus{0, 0, 0, 0};
      renderer.set_focus_point(&focus);
    }
    renderer.set_grid_mode(grid ? 1 : 0);
    clear_frame();
    renderer.draw_world(&id, 0, &w, 0xFFFFFFFF, 0);
    EXPECT_GT(green_of(pixel(200, 240)), 0u) << "the first quad faces the camera";
    EXPECT_GT(green_of(pixel(440, 240)), 0u) << "and so does the second, from the fifth corner";
  }
}

}  // namespace
