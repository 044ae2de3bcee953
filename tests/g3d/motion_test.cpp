// The motion and shape helpers: bounces, jumps, ground directions and quads, sheet cells.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "g3d/act_draw.h"
#include "g3d/ani_matrix.h"
#include "g3d/ani_matrix_seams.h"
#include "g3d/g3d_math.h"
#include "g3d/ground_math.h"
#include "g3d/motion.h"

namespace {

TEST(Bounce, RepeatHalvesTheSpeedUntilSpent) {
  BounceMotion b;
  b.rest = {0, 100, 0, 0};
  b.bounce_speed = 8;
  b.gravity = 1;
  b.repeat = 1;
  b.direction = 1;
  b.bounces_left = 1;
  std::vector<float> landing_speeds;
  int result = 0, frames = 0;
  while (!result && frames < 200) {
    const float before = b.bounce_speed;
    result = step_bounce(&b);
    if (b.bounce_speed != before) landing_speeds.push_back(b.bounce_speed);
    ++frames;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(landing_speeds, (std::vector<float>{4, 2, 0}));
  EXPECT_EQ(b.current.y, 100);
}

// Each landing allowed after the bounce has died out keeps it going a while longer.
TEST(Bounce, EachLandingLeftAfterTheBounceDiedOutKeepsItGoing) {
  int previous = 0;
  for (std::int16_t left : {1, 2, 3}) {
    SCOPED_TRACE(left);
    BounceMotion b;
    b.rest = {0, 100, 0, 0};
    b.bounce_speed = 8;
    b.gravity = 1;
    b.repeat = 1;
    b.direction = 1;
    b.bounces_left = left;
    int frames = 1;
    while (!step_bounce(&b) && frames < 200) ++frames;
    EXPECT_LT(frames, 200);
    EXPECT_GT(frames, previous);
    previous = frames;
  }
}

// A tab that hops up its y axis: each frame it rises by its speed, which gravity wears down, and
// each time it drops below its rest line it lands back on it and hops again at half the speed,
// drifting along x all the while, until the bounce is spent.
TEST(Bounce, AnUpwardHopLandsBackOnItsRestLineAndHopsLower) {
  BounceMotion b;
  b.rest = {0, 0, 0, 0};
  b.bounce_speed = 4;
  b.gravity = 1;
  b.drift = 0.5f;
  b.repeat = 1;
  b.bounces_left = 1;
  std::vector<float> heights;
  int result = 0;
  while (!result && heights.size() < 100) {
    result = step_bounce(&b);
    heights.push_back(b.current.y);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(heights, (std::vector<float>{4, 7, 9, 10, 10, 9, 7, 4, 0, 0, 2, 3, 3, 2, 0, 0}));
  EXPECT_EQ(b.current.x, 0) << "a landing puts it back on its rest point";
  b = BounceMotion{};
  b.bounce_speed = 2;
  b.gravity = 1;
  b.drift = 0.5f;
  for (int f = 0; f < 5; ++f) EXPECT_EQ(step_bounce(&b), 0) << f;  // 2, 3, 3, 2, 0
  EXPECT_EQ(b.current.x, 2.5f) << "drifting while it hops";
  EXPECT_EQ(step_bounce(&b), 1) << "without repeat the first drop below the rest line ends it";
  EXPECT_EQ(b.current.y, -3) << "where it fell";
}

TEST(Bounce, CountdownModeRisesForItsFrames) {
  BounceMotion b;
  b.rest = {0, 100, 0, 0};
  b.bounce_speed = 2;
  b.gravity = 3;
  b.direction = 1;
  b.countdown_mode = 1;
  EXPECT_EQ(step_bounce(&b), 0);
  EXPECT_EQ(step_bounce(&b), 0);
  EXPECT_EQ(step_bounce(&b), 1);
  EXPECT_EQ(b.current.y, 94);
}

// A jump aimed at a point takes twice its speed times its gravity in frames.
TEST(Jump, AVerticalJumpLandsOnItsTarget) {
  for (float gravity : {1.0f, 2.0f}) {
    SCOPED_TRACE(gravity);
    JumpMotion j;
    j.start = {0, 0, 0, 0};
    j.target = {0, 0, 0, 0};
    j.speed = 5;
    j.gravity = gravity;
    int frames = 0;
    while (!step_jump(&j) && frames < 100) ++frames;
    EXPECT_FLOAT_EQ(j.frames, 10 * gravity);
    EXPECT_EQ(j.current.y, 0);
    EXPECT_LT(frames, 100);
  }
}

// A jump by angle and distance takes twice its speed in frames and aims level with its start.
// At its last frame it still hangs 5 above (5 + 4 + ... - 4): it falls straight down from there,
// at 9/10 of the way, not on past the point it was aimed at. The angle turns as a role's DIR
// does: 90 along +x, 180 along +z, 270 along -x.
TEST(Jump, AJumpByAngleFallsStraightDownAfterItsLastFrame) {
  // The engine's degree factor is not the exact one: a jump along one axis strays a few
  // hundredths along the other.
  constexpr float near = 0.1f;
  struct Case {
    float angle, x, z;  // where it is aimed
  };
  for (const Case c : {Case{90, 100, 0}, Case{180, 0, 100}, Case{270, -100, 0}}) {
    SCOPED_TRACE(c.angle);
    JumpMotion j;
    j.start = {0, 0, 0, 0};
    j.angle = c.angle;
    j.distance = 100;
    j.speed = 5;
    j.gravity = 1;
    std::vector<G3dVector> path;
    while (!step_jump(&j) && path.size() < 100) path.push_back(j.current);
    EXPECT_FLOAT_EQ(j.frames, 10);
    EXPECT_NEAR(j.target.x, c.x, near);
    EXPECT_NEAR(j.target.z, c.z, near);
    ASSERT_EQ(path.size(), 10u) << "one more frame falling";
    EXPECT_NEAR(path.back().x, 0.9f * c.x, near);
    EXPECT_NEAR(path.back().z, 0.9f * c.z, near);
    EXPECT_NEAR(j.current.x, 0.9f * c.x, near) << "landed below the last frame's point";
    EXPECT_NEAR(j.current.z, 0.9f * c.z, near);
    EXPECT_EQ(j.current.y, 0);
  }
}

TEST(Jump, AJumpWithoutFramesLandsAtOnce) {
  JumpMotion j;
  j.target = {10, 20, 30, 0};
  j.speed = 0;
  j.gravity = 0;
  EXPECT_EQ(step_jump(&j), 1);
  EXPECT_EQ(j.current.x, 10);
}

// A target far above the start makes the frame count negative (speed 5 and gravity 1 onto a point
// 600 higher: 10 - 120 = -110): the jump lands on its target at once, not beside its start.
TEST(Jump, AJumpWithANegativeFrameCountLandsOnItsTargetAtOnce) {
  JumpMotion j;
  j.start = {100, 0, 100, 0};
  j.target = {300, 600, 300, 0};
  j.speed = 5;
  j.gravity = 1;
  EXPECT_EQ(step_jump(&j), 1);
  EXPECT_FLOAT_EQ(j.frames, -110);
  EXPECT_EQ(j.current.x, 300);
  EXPECT_EQ(j.current.y, 600);
  EXPECT_EQ(j.current.z, 300);
}

TEST(GroundMath, AnglesAndOffsets) {
  float dx = 0, dz = 0;
  polar_offset(0, 100, &dx, &dz);
  EXPECT_NEAR(dx, 0, 0.1);
  EXPECT_NEAR(dz, -100, 0.01);
  EXPECT_NEAR(get_dir_angle({0, 0, 0, 0}, {0, 0, -10, 0}), 0, 0.01);
  EXPECT_NEAR(get_dir_angle({0, 0, 0, 0}, {10, 0, 0, 0}), 90, 0.01);
  EXPECT_NEAR(get_dir_angle({0, 0, 0, 0}, {-10, 0, 0, 0}), 270, 0.01);
  EXPECT_EQ(get_dir_angle({5, 0, 5, 0}, {5, 0, 5, 0}), 0) << "no direction";
  EXPECT_NEAR(get_screen_angle(320, 340, 320, 240), 0, 0.01);
  EXPECT_NEAR(get_screen_angle(220, 240, 320, 240), 270, 0.01);
  EXPECT_EQ(get_screen_angle(320, 240, 320, 240), 0);
  G3dVector n{};
  const float flat[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
  calc_tri_normal(&n, flat);
  EXPECT_NEAR(n.y, 1, 1e-6);
  const float line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  calc_tri_normal(&n, line);
  EXPECT_EQ(n.x, 0);
}

TEST(GroundMath, QuadsAroundAxisNormals) {
  struct Case {
    G3dVector n;
    G3dVector first;  // c - s (u + v) for c = 0, s = 1
  } cases[] = {
      {{0, 1, 0, 0}, {1, 0, 1, 0}},  // u = (0, 0, -1), v = n x u = (-1, 0, 0)
      {{0, 0, 1, 0}, {-1, -1, 0, 0}},  // u = (1, 0, 0), v = (0, 1, 0)
      // A sloped floor's shadow: u = y axis x n = (1, 0, 0), v = n x u = (0, 0.6, -0.8).
      {{0, 0.8f, 0.6f, 0}, {-1, -0.6f, 0.8f, 0}},
  };
  for (const Case& c : cases) {
    G3dVertex q[4];
    const G3dVector centre{0, 0, 0, 0};
    make_normal_quad(&c.n, &centre, 1, q);
    EXPECT_NEAR(q[0].x, c.first.x, 1e-5);
    EXPECT_NEAR(q[0].y, c.first.y, 1e-5);
    EXPECT_NEAR(q[0].z, c.first.z, 1e-5);
    EXPECT_EQ(q[2].u, 1);
    EXPECT_EQ(q[1].v, 1);
    EXPECT_EQ(q[3].colour, 0xFFFFFFFFu);
  }
}

// A shadow on any ground, level, sloped or steeper than either horizontal axis: a square of
// side 2 s centred on the point, all four corners on the ground's plane, going round in order.
TEST(GroundMath, AShadowQuadLiesFlatOnItsGroundWhateverTheSlope) {
  const G3dVector normals[] = {
      {0, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, -1, 0},
      {0.36f, 0.8f, 0.48f, 0},   // a gentle slope
      {0.6f, 0.48f, 0.64f, 0},   // steeper than 45 degrees, leaning along z most
      {-0.8f, 0.36f, 0.48f, 0},  // leaning along -x most
  };
  const G3dVector centre{100, 50, -30, 0};
  constexpr float s = 20;
  for (const G3dVector& n : normals) {
    SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
    G3dVertex q[4];
    make_normal_quad(&n, &centre, s, q);
    G3dVector mid{};
    for (int i = 0; i < 4; ++i) {
      const G3dVector d{q[i].x - centre.x, q[i].y - centre.y, q[i].z - centre.z, 0};
      EXPECT_NEAR(vec_dot(&d, &n), 0, 1e-3f) << "corner " << i << " off the ground";
      EXPECT_NEAR(vec_length(&d), s * std::sqrt(2.0f), 1e-3f) << "corner " << i;
      const G3dVertex& next = q[(i + 1) % 4];
      const G3dVector side{next.x - q[i].x, next.y - q[i].y, next.z - q[i].z, 0};
      EXPECT_NEAR(vec_length(&side), 2 * s, 1e-3f) << "side " << i;
      mid.x += q[i].x / 4;
      mid.y += q[i].y / 4;
      mid.z += q[i].z / 4;
    }
    EXPECT_NEAR(mid.x, centre.x, 1e-3f);
    EXPECT_NEAR(mid.y, centre.y, 1e-3f);
    EXPECT_NEAR(mid.z, centre.z, 1e-3f);
  }
}

G3dVector placed(const G3dMatrix& m, G3dVector p) {
  p.w = 1;
  G3dVector out;
  g3d_mat_transform(&m, &p, &out);
  return out;
}

// An instance's matrix: its scale, then its offset grown by the scale, its turn, and the point;
// one drawn flat on the screen stands at z 0.
TEST(AniMatrix, ScaleOffsetTurnAndPointInThatOrder) {
  ActInstance a;
  a.scale[0] = a.scale[1] = a.scale[2] = 2;
  a.offset[0] = 10;
  a.offset[1] = -3;
  a.offset[2] = 4;
  G3dMatrix m;
  set_ani_matrix(&m, &a, 100, 50, 7, 0);
  G3dVector p = placed(m, {1, 1, 1, 0});
  EXPECT_NEAR(p.x, 122, 1e-4);
  EXPECT_NEAR(p.y, 46, 1e-4);
  EXPECT_NEAR(p.z, 17, 1e-4);
  for (std::uint32_t flat : {0x4000000u, 0x8000000u}) {
    a.draw_flags = flat;
    set_ani_matrix(&m, &a, 100, 50, 7, 0);
    EXPECT_NEAR(placed(m, {1, 1, 1, 0}).z, 10, 1e-4) << flat;
  }
  a.draw_flags = 0;
  // The turn keeps the offset's length; the extra yaw adds to the instance's own, a whole turn
  // further being the same.
  a.offset[1] = a.offset[2] = 0;
  a.rotation[1] = 30;
  set_ani_matrix(&m, &a, 0, 0, 0, 60);
  p = placed(m, {0, 0, 0, 0});
  EXPECT_NEAR(std::hypot(p.x, p.z), 20, 1e-3);
  EXPECT_NEAR(p.x, 0, 0.02) << "a quarter turn (the engine's degree factor is 0.01745)";
  G3dMatrix same;
  a.rotation[1] = 300;
  set_ani_matrix(&same, &a, 0, 0, 0, 150);
  const G3dVector q = placed(same, {0, 0, 0, 0});
  EXPECT_NEAR(q.x, p.x, 1e-3);
  EXPECT_NEAR(q.z, p.z, 1e-3);
  // Applied to a matrix as it stands, without the flat rule.
  a.rotation[1] = 0;
  a.draw_flags = 0x4000000;
  renderer.identity_matrix(&m);
  renderer.translate_matrix(&m, 1000, 0, 0);
  mul_ani_matrix(&m, &a, 0, 0, 7, 0);
  p = placed(m, {1, 1, 1, 0});
  EXPECT_NEAR(p.x, 1022, 1e-3);
  EXPECT_NEAR(p.z, 9, 1e-3);
}

TEST(CellRect, SheetsWithoutWholeCellsGiveNoRectangle) {
  ActInstance a;
  a.sheet[2] = 64;
  a.sheet[4] = 32;
  a.sheet[5] = 16;
  a.cell = 3;
  G3dRect r;
  get_cell_rect(&a, &r);
  EXPECT_EQ(r.left, 32);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right, 64);
  EXPECT_EQ(r.bottom, 32);
  a.state = act_state_mirrored;
  get_cell_rect(&a, &r);
  EXPECT_EQ(r.left, 64);
  EXPECT_EQ(r.right, 32);
  a.sheet[4] = 0;
  get_cell_rect(&a, &r);
  EXPECT_EQ(r.right, 0);
  // Columns are counted from the sheet's left edge: 32 to 128 holds three.
  a.state = 0;
  a.sheet[0] = 32, a.sheet[2] = 128, a.sheet[4] = 32;
  a.cell = 4;
  get_cell_rect(&a, &r);
  EXPECT_EQ(r.left, 32) << "the second column";
  EXPECT_EQ(r.top, 16) << "of the second row";
  // A sheet one cell wide is a strip of rows: cell 2 is its third row.
  a.sheet[2] = 64;
  a.cell = 2;
  get_cell_rect(&a, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 32);
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 48);
  // A sheet narrower than one cell holds no column, nor one whose right edge lies left of its left.
  for (std::uint16_t right : {50, 0}) {
    SCOPED_TRACE(right);
    a.sheet[2] = right;
    get_cell_rect(&a, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
  }
}

// Each axis of an instance's matrix takes its own scale, its own offset grown by its own scale
// and its own turn. An instance grown 2, 3 and 4 and offset 10, 20 and 30 places (1, 1, 1) at
// (22, 63, 124) from its point; the model drawer grows it by the scales given plus its own, and
// still grows the offset by its own alone.
TEST(AniMatrix, EachAxisTakesItsOwnScaleOffsetAndTurn) {
  ActInstance a;
  a.scale[0] = 2, a.scale[1] = 3, a.scale[2] = 4;
  a.offset[0] = 10, a.offset[1] = 20, a.offset[2] = 30;
  G3dMatrix m;
  set_ani_matrix(&m, &a, 100, 200, 300, 0);
  G3dVector p = placed(m, {1, 1, 1, 0});
  EXPECT_NEAR(p.x, 122, 1e-3);
  EXPECT_NEAR(p.y, 263, 1e-3);
  EXPECT_NEAR(p.z, 424, 1e-3);
  act_model_matrix(&a, &m, 100, 200, 300, 0, 0, 0, 1, 2, 3);
  p = placed(m, {1, 1, 1, 0});
  EXPECT_NEAR(p.x, 123, 1e-3);
  EXPECT_NEAR(p.y, 265, 1e-3);
  EXPECT_NEAR(p.z, 427, 1e-3);

  // A quarter turn about one axis leaves a point on that axis where it is and carries a point on
  // the next axis onto the third. The model drawer adds the turn given to the instance's own.
  const struct Turn {
    const char* name;
    std::uint16_t own[3];
    float given[3];
    G3dVector point;
    int stays, leaves;  // the axis the point keeps its 1 on, and the one it leaves
  } turns[] = {
      {"about x", {90, 0, 0}, {0, 0, 0}, {0, 1, 0, 0}, 2, 1},  {"about y", {0, 90, 0}, {0, 0, 0}, {0, 0, 1, 0}, 0, 2},
      {"about z", {0, 0, 90}, {0, 0, 0}, {1, 0, 0, 0}, 1, 0},  {"about x, half given", {45, 0, 0}, {45, 0, 0}, {0, 1, 0, 0}, 2, 1},
      {"about y, half given", {0, 45, 0}, {0, 45, 0}, {0, 0, 1, 0}, 0, 2},
      {"about z, half given", {0, 0, 45}, {0, 0, 45}, {1, 0, 0, 0}, 1, 0},
  };
  auto component = [](const G3dVector& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; };
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.name);
    ActInstance turned;
    turned.scale[0] = turned.scale[1] = turned.scale[2] = 1;
    for (int k = 0; k < 3; ++k) turned.rotation[k] = std::uint16_t(t.own[k] + t.given[k]);
    set_ani_matrix(&m, &turned, 0, 0, 0, 0);
    p = placed(m, t.point);
    EXPECT_NEAR(std::fabs(component(p, t.stays)), 1, 1e-3) << "the instance's own turn";
    EXPECT_NEAR(component(p, t.leaves), 0, 1e-3);
    for (int k = 0; k < 3; ++k) turned.rotation[k] = t.own[k];
    act_model_matrix(&turned, &m, 0, 0, 0, t.given[0], t.given[1], t.given[2], 0, 0, 0);
    p = placed(m, t.point);
    EXPECT_NEAR(std::fabs(component(p, t.stays)), 1, 1e-3) << "the model drawer's";
    EXPECT_NEAR(component(p, t.leaves), 0, 1e-3);
  }
}

// A triangle's normal is the unit cross product of its edges from the first corner, second
// corner's edge first: it turns over with the corners' order, and takes every coordinate of all
// three corners (ground under a role on a slope, wherever the triangle lies).
TEST(GroundMath, ATriangleNormalIsTheUnitCrossOfItsEdges) {
  const struct Case {
    const char* name;
    float corners[9];
    G3dVector normal;
  } cases[] = {
      {"upright", {0, 0, 0, 3, 4, 0, 0, 0, 5}, {0.8f, -0.6f, 0, 0}},
      {"upright, turned over", {0, 0, 0, 0, 0, 5, 3, 4, 0}, {-0.8f, 0.6f, 0, 0}},
      {"level, away from the origin", {1, 2, 3, 1, 2, 4, 2, 2, 3}, {0, 1, 0, 0}},
      {"a slope", {10, 0, 12, 10, 3, 16, 15, 0, 12}, {0, 0.8f, -0.6f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G3dVector n{};
    calc_tri_normal(&n, c.corners);
    EXPECT_NEAR(n.x, c.normal.x, 1e-5);
    EXPECT_NEAR(n.y, c.normal.y, 1e-5);
    EXPECT_NEAR(n.z, c.normal.z, 1e-5);
  }
}

}  // namespace
