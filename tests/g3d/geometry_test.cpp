// Geometry tests and picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "g3d/geometry.h"

namespace {

// A horizontal triangle at height y with corners spanning x 10..110, z 10..110.
CollTri ground(float y) {
  CollTri t{};
  const float k[3][3] = {{10, y, 10}, {110, y, 10}, {10, y, 110}};
  for (int a = 0; a < 3; ++a) {
    t.k0[a] = k[0][a];
    t.k1[a] = k[1][a];
    t.k2[a] = k[2][a];
  }
  t.n[1] = 1;
  t.d = y;
  return t;
}

TEST(Geometry, BoxOverlapIsStrict) {
  const G3dBox unit{{0, 0, 0, 0}, {1, 1, 1, 0}};
  const G3dBox touching{{1, 0, 0, 0}, {2, 1, 1, 0}};
  const G3dBox inside{{0.5f, 0.5f, 0.5f, 0}, {2, 2, 2, 0}};
  EXPECT_EQ(g3d_box_overlap(&unit, &touching), 0);
  EXPECT_EQ(g3d_box_overlap(&unit, &inside), 1);
}

TEST(Geometry, RoleBoxes) {
  EXPECT_EQ(g3d_role_hit_boxes(nullptr, 0, 0, 0, 0), 0);  // count 0 never reads the array
  const G3dBox walls[2] = {{{500, 0, 500, 0}, {600, 100, 600, 0}}, {{20, 50, -10, 0}, {40, 60, 10, 0}}};
  EXPECT_EQ(g3d_role_hit_boxes(walls, 2, 0, 0, 0), 1);
  EXPECT_EQ(g3d_role_hit_boxes(walls, 1, 0, 0, 0), 0);
  EXPECT_EQ(g3d_role_hit_boxes(walls, 2, 0, 60, 0), 0);  // role box starts at y = 60: touches only
}

// A role standing at a point fills 30 to each side in x and z and 100 up from its feet: a wall
// touching any face of that box lets it pass, one reaching a unit into it stops it.
TEST(Geometry, RoleBoxReachesThirtyAsideAndAHundredUp) {
  const struct Case {
    const char* face;
    G3dBox touching;   // about a role at the origin
    G3dVector inward;  // a unit into the role
  } cases[] = {
      {"right", {{30, 0, -30, 0}, {40, 100, 30, 0}}, {-1, 0, 0, 0}},
      {"left", {{-40, 0, -30, 0}, {-30, 100, 30, 0}}, {1, 0, 0, 0}},
      {"head", {{-30, 100, -30, 0}, {30, 110, 30, 0}}, {0, -1, 0, 0}},
      {"feet", {{-30, -10, -30, 0}, {30, 0, 30, 0}}, {0, 1, 0, 0}},
      {"front", {{-30, 0, 30, 0}, {30, 100, 40, 0}}, {0, 0, -1, 0}},
      {"back", {{-30, 0, -40, 0}, {30, 100, -30, 0}}, {0, 0, 1, 0}},
  };
  const G3dVector role{500, 20, -300, 0};
  auto moved = [](G3dBox b, const G3dVector& by) {
    for (G3dVector* corner : {&b.min, &b.max}) {
      corner->x += by.x;
      corner->y += by.y;
      corner->z += by.z;
    }
    return b;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const G3dBox wall = moved(c.touching, role), into = moved(wall, c.inward);
    EXPECT_EQ(g3d_role_hit_boxes(&wall, 1, role.x, role.y, role.z), 0);
    EXPECT_EQ(g3d_role_hit_boxes(&into, 1, role.x, role.y, role.z), 1);
  }
}

TEST(Geometry, SegmentAgainstTriangle) {
  const CollTri t = ground(0);
  struct Case {
    G3dVector p0, p1;
    int cross, hit;
    float y;
  };
  const Case cases[] = {
      {{30, 100, 30, 0}, {30, -100, 30, 0}, 1, 1, 0.0f},     // through the middle
      {{90, 100, 90, 0}, {90, -100, 90, 0}, 1, 0, 0.0f},     // plane and bounds, outside the triangle
      {{30, 100, 30, 0}, {30, 0, 30, 0}, 1, 1, 0.0f},        // ends on the plane: t = 1 crosses
      {{30, 100, 30, 0}, {30, 1, 30, 0}, 0, 0, 0.0f},        // stops short
      {{200, 100, 30, 0}, {200, -100, 30, 0}, 0, 0, 0.0f},   // beyond the bounds in x
      {{60, 100, 60, 0}, {60, -100, 60, 0}, 1, 1, 0.0f},     // on the long edge: still ground
  };
  for (const Case& c : cases) {
    G3dVector out{-1, -1, -1, 0};
    EXPECT_EQ(g3d_line_cross_plane(&c.p0, &c.p1, &t, &out), c.cross);
    EXPECT_EQ(g3d_line_hit_tri(&c.p0, &c.p1, &t, &out), c.hit);
    if (c.cross) {
      EXPECT_EQ(out.y, c.y);
    }
  }
  // A slanting segment crosses where it meets the plane, halfway along.
  const G3dVector from{0, 100, 20, 0}, to{60, -100, 80, 0};
  G3dVector at{};
  EXPECT_EQ(g3d_line_hit_tri(&from, &to, &t, &at), 1);
  EXPECT_EQ(at.x, 30.0f);
  EXPECT_EQ(at.z, 50.0f);
  // Parallel to the plane: 0 and out untouched.
  G3dVector p0{0, 5, 0, 0}, p1{100, 5, 100, 0}, out{7, 7, 7, 0};
  EXPECT_EQ(g3d_line_cross_plane(&p0, &p1, &t, &out), 0);
  EXPECT_EQ(out.x, 7);
}

// A long thin triangle along x: a segment through its length hits it, one through the same
// distance along z (within the bounds of the plane test) misses.
TEST(Geometry, ALongThinTriangleIsHitOnlyWithinIt) {
  CollTri t{};
  const float k[3][3] = {{0, 0, 0}, {100, 0, 0}, {0, 0, 20}};
  for (int a = 0; a < 3; ++a) {
    t.k0[a] = k[0][a];
    t.k1[a] = k[1][a];
    t.k2[a] = k[2][a];
  }
  t.n[1] = 1;
  const struct Case {
    float x, z;
    int hit;
  } cases[] = {{50, 5, 1}, {5, 15, 1}, {15, 19, 0}, {90, 1, 1}, {90, 5, 0}};
  for (const Case& c : cases) {
    const G3dVector p0{c.x, 10, c.z, 0}, p1{c.x, -10, c.z, 0};
    G3dVector out;
    EXPECT_EQ(g3d_line_hit_tri(&p0, &p1, &t, &out), c.hit) << c.x << " " << c.z;
  }
}

// A triangle through three corners, with its plane.
CollTri through(const float (&k)[3][3]) {
  CollTri t{};
  for (int a = 0; a < 3; ++a) {
    t.k0[a] = k[0][a];
    t.k1[a] = k[1][a];
    t.k2[a] = k[2][a];
  }
  const float e1[3] = {k[1][0] - k[0][0], k[1][1] - k[0][1], k[1][2] - k[0][2]};
  const float e2[3] = {k[2][0] - k[0][0], k[2][1] - k[0][1], k[2][2] - k[0][2]};
  t.n[0] = e1[1] * e2[2] - e1[2] * e2[1];
  t.n[1] = e1[2] * e2[0] - e1[0] * e2[2];
  t.n[2] = e1[0] * e2[1] - e1[1] * e2[0];
  t.d = t.n[0] * k[0][0] + t.n[1] * k[0][1] + t.n[2] * k[0][2];
  return t;
}

// A role's feet probe straight down: on level ground and on slopes steeper than either
// horizontal axis, only a point within the triangle's slanted edges is ground, not every
// point of the box around it.
TEST(Geometry, AVerticalProbeFindsGroundOnlyWithinTheSlantedEdges) {
  const float fan[3][3] = {{0, 0, 0}, {100, 0, 50}, {0, 0, 100}};      // level, first edge slanted
  const float wedge[3][3] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 50}};    // level, first edge along z
  const float steep_x[3][3] = {{0, 0, 0}, {20, 60, 50}, {0, 0, 100}};  // rises 3 in y per 1 in x
  const float steep_z[3][3] = {{0, 0, 0}, {100, 50, 20}, {0, 60, 20}};  // rises 3 in y per 1 in z
  const float turned[3][3] = {{0, 0, 0}, {100, 0, 20}, {30, 0, 100}};  // level, no edge along an axis
  const struct Case {
    const char* name;
    const float (*corners)[3][3];
    float x, z;
    int hit;
  } cases[] = {
      {"fan inside", &fan, 50, 50, 1},
      {"fan under its first edge", &fan, 50, 10, 0},
      {"fan past its far edge", &fan, 50, 90, 0},
      {"fan near its tip", &fan, 90, 50, 1},
      {"fan beside its tip", &fan, 90, 60, 0},
      {"wedge inside", &wedge, 50, 50, 1},
      {"wedge under an edge", &wedge, 50, 10, 0},
      {"wedge past an edge", &wedge, 50, 90, 0},
      {"wedge half a unit off its side", &wedge, -0.5f, 50, 0},
      {"steep x inside", &steep_x, 10, 50, 1},
      {"steep x beside", &steep_x, 10, 10, 0},
      {"steep x past", &steep_x, 10, 90, 0},
      {"steep z inside", &steep_z, 20, 15, 1},
      {"steep z beside", &steep_z, 80, 5, 0},
      {"turned inside", &turned, 25, 50, 1},
      {"turned left of its slanted side", &turned, 10, 50, 0},
  };
  for (const Case& c : cases) {
    const CollTri t = through(*c.corners);
    const G3dVector p0{c.x, 200, c.z, 0}, p1{c.x, -200, c.z, 0};
    G3dVector out{};
    EXPECT_EQ(g3d_line_hit_tri(&p0, &p1, &t, &out), c.hit) << c.name;
    if (c.hit) {
      EXPECT_NEAR(t.n[0] * out.x + t.n[1] * out.y + t.n[2] * out.z, t.d, 1.0f) << c.name << ": on the plane";
    }
  }
}

// Ground and walls stand away from the origin, face any axis and list their corners in any
// order: a probe through the middle of each finds it, whichever corner comes first, and a probe
// beside it (within its box) does not.
TEST(Geometry, AProbeFindsATriangleWhereverItStandsAndWhicheverCornerComesFirst) {
  const float raised[3][3] = {{200, 50, 300}, {300, 50, 350}, {200, 50, 400}};     // a floor 50 up
  const float sunken[3][3] = {{-200, -30, -300}, {-100, -30, -250}, {-200, -30, -200}};
  const float wall_x[3][3] = {{40, 0, 0}, {40, 100, 50}, {40, 0, 100}};          // faces along x
  const float wall_z[3][3] = {{0, 0, 40}, {50, 100, 40}, {100, 0, 40}};          // faces along z
  const struct Case {
    const char* name;
    const float (*corners)[3][3];
    G3dVector from, to;
    int hit;
  } cases[] = {
      {"raised floor, near its tip", &raised, {290, 200, 350, 0}, {290, -200, 350, 0}, 1},
      {"raised floor, inside", &raised, {220, 200, 350, 0}, {220, -200, 350, 0}, 1},
      {"raised floor, beside its tip", &raised, {290, 200, 310, 0}, {290, -200, 310, 0}, 0},
      {"sunken floor, near its tip", &sunken, {-110, 200, -250, 0}, {-110, -200, -250, 0}, 1},
      {"x wall, near its top", &wall_x, {-100, 90, 50, 0}, {100, 90, 50, 0}, 1},
      {"x wall, beside its top", &wall_x, {-100, 90, 10, 0}, {100, 90, 10, 0}, 0},
      {"z wall, near its top", &wall_z, {50, 90, -100, 0}, {50, 90, 100, 0}, 1},
      {"z wall, beside its top", &wall_z, {10, 90, -100, 0}, {10, 90, 100, 0}, 0},
  };
  for (const Case& c : cases) {
    for (int first = 0; first < 3; ++first) {
      const float(&k)[3][3] = *c.corners;
      const float turned[3][3] = {{k[first][0], k[first][1], k[first][2]},
                                  {k[(first + 1) % 3][0], k[(first + 1) % 3][1], k[(first + 1) % 3][2]},
                                  {k[(first + 2) % 3][0], k[(first + 2) % 3][1], k[(first + 2) % 3][2]}};
      const CollTri t = through(turned);
      G3dVector out{};
      EXPECT_EQ(g3d_line_hit_tri(&c.from, &c.to, &t, &out), c.hit) << c.name << ", corner " << first << " first";
    }
  }
}

TEST(Geometry, PlaneBoundsAllowOneUnitBelowOnly) {
  // A sloped plane crossing at y = 9.5, below the lowest corner at y = 10.
  CollTri t = ground(10);
  t.d = 9.5f;
  G3dVector p0{30, 100, 30, 0}, p1{30, -100, 30, 0}, out;
  EXPECT_EQ(g3d_line_cross_plane(&p0, &p1, &t, &out), 1);
  EXPECT_EQ(out.y, 9.5f);
  // A crossing 0.5 left of the lowest x of 10 fails.
  CollTri wall{};
  const float k[3][3] = {{10, 0, 0}, {10, 100, 0}, {10, 0, 100}};
  for (int a = 0; a < 3; ++a) {
    wall.k0[a] = k[0][a];
    wall.k1[a] = k[1][a];
    wall.k2[a] = k[2][a];
  }
  wall.n[0] = 1;
  wall.d = 9.5f;
  G3dVector q0{-50, 10, 10, 0}, q1{50, 10, 10, 0};
  EXPECT_EQ(g3d_line_cross_plane(&q0, &q1, &wall, &out), 0);
  // On the corners' own x it lies within: the wall is met there.
  wall.d = 10;
  EXPECT_EQ(g3d_line_cross_plane(&q0, &q1, &wall, &out), 1);
  EXPECT_EQ(out.x, 10.0f);
}

TEST(Geometry, SegmentAgainstBox) {
  const G3dVector base{0, 0, 0, 0}, low{-50, 0, -50, 0};
  EXPECT_EQ(g3d_line_hit_box({-200, 50, 0, 0}, {200, 50, 0, 0}, base, low, 50, 100, 50), 1);
  EXPECT_EQ(g3d_line_hit_box({-200, 500, 0, 0}, {200, 500, 0, 0}, base, low, 50, 100, 50), 0);
  EXPECT_EQ(g3d_line_hit_box({10, 10, 10, 0}, {10, 10, 10, 0}, base, low, 50, 100, 50), 0);  // no length
  // Only the span between the two ends counts, whichever end lies nearer the box.
  EXPECT_EQ(g3d_line_hit_box({-400, 50, 0, 0}, {-60, 50, 0, 0}, base, low, 50, 100, 50), 0);  // stops short
  EXPECT_EQ(g3d_line_hit_box({0, 50, 0, 0}, {800, 50, 0, 0}, base, low, 50, 100, 50), 1);     // starts inside
}

// The box x and z -50..50, y 0..100: a diagonal segment that passes an edge of it 20 outside
// misses, though each of its three spans overlaps the box's; one 20 inside clips the edge.
TEST(Geometry, ADiagonalSegmentPastABoxsEdgeMissesIt) {
  const G3dVector base{0, 0, 0, 0}, low{-50, 0, -50, 0};
  const struct Case {
    const char* edge;
    G3dVector p0, p1;
    int hit;
  } cases[] = {
      {"x 50, z -50, outside", {-40, 50, -160, 0}, {160, 50, 40, 0}, 0},
      {"x 50, z -50, inside", {-60, 50, -140, 0}, {140, 50, 60, 0}, 1},
      {"x 50, y 0, outside", {-30, -100, 0, 0}, {170, 100, 0, 0}, 0},
      {"x 50, y 0, inside", {-70, -100, 0, 0}, {130, 100, 0, 0}, 1},
      {"y 0, z 50, outside", {0, -100, -30, 0}, {0, 100, 170, 0}, 0},
      {"y 0, z 50, inside", {0, -100, -70, 0}, {0, 100, 130, 0}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(g3d_line_hit_box(c.p0, c.p1, base, low, 50, 100, 50), c.hit) << c.edge;
}

// A wall facing mostly along z but leaning in x (z = -x / 2) is met within its corners, and
// missed beside them, as a floor is.
TEST(Geometry, ALeaningWallIsHitWithinItsCorners) {
  CollTri wall{};
  const float k[3][3] = {{0, 0, 0}, {0, 100, 0}, {100, 0, -50}};
  for (int a = 0; a < 3; ++a) {
    wall.k0[a] = k[0][a];
    wall.k1[a] = k[1][a];
    wall.k2[a] = k[2][a];
  }
  const float length = std::sqrt(0.5f * 0.5f + 1.0f);
  wall.n[0] = 0.5f / length;
  wall.n[2] = 1.0f / length;
  wall.d = 0;
  const struct Case {
    float x, y;
    int hit;
  } cases[] = {{20, 20, 1}, {60, 60, 0}};
  for (const Case& c : cases) {
    const G3dVector p0{c.x, c.y, 100, 0}, p1{c.x, c.y, -100, 0};
    G3dVector out;
    EXPECT_EQ(g3d_line_hit_tri(&p0, &p1, &wall, &out), c.hit) << c.x << "," << c.y;
  }
}

// Distances and bounds past the 32-bit range compare as the far values they are: a box
// three billion units off the segment is missed, a triangle reaching that far still holds a
// crossing near the origin.
TEST(Geometry, CoordinatesPastTheIntegerRangeKeepTheirSize) {
  const G3dVector low{-50, 0, -50, 0};
  EXPECT_EQ(g3d_line_hit_box({-200, 50, 0, 0}, {200, 50, 0, 0}, {3e9f, 0, 0, 0}, low, 50, 100, 50), 0);
  EXPECT_EQ(g3d_line_hit_box({-200, 50, 0, 0}, {200, 50, 0, 0}, {-3e9f, 0, 0, 0}, low, 50, 100, 50), 0);
  CollTri wide = ground(0);
  wide.k1[0] = 4e9f;
  wide.k2[2] = 4e9f;
  const G3dVector p0{30, 100, 30, 0}, p1{30, -100, 30, 0};
  G3dVector out;
  EXPECT_EQ(g3d_line_cross_plane(&p0, &p1, &wide, &out), 1);
  EXPECT_EQ(g3d_line_hit_tri(&p0, &p1, &wide, &out), 1);
}

TEST(Geometry, TransformedBoxes) {
  G3dMatrix m;
  g3d_mat_identity(&m);
  g3d_mat_rotate_y(90, &m);
  g3d_mat_set_translation(100, 0, 0, &m);
  const G3dBox b{{0, 0, 0, 0}, {10, 20, 30, 0}};
  G3dBox out;
  g3d_transform_box(&m, &b, &out);
  EXPECT_NEAR(out.min.x, 70.0f, 0.1f);  // z turned into x
  EXPECT_NEAR(out.max.x, 100.0f, 0.1f);
  EXPECT_NEAR(out.max.z, 10.0f, 0.1f);
  G3dMatrix id;
  g3d_mat_identity(&id);
  EXPECT_EQ(g3d_mat_box_overlap(m, b, id, {{80, 5, 2, 0}, {90, 6, 4, 0}}), 1);
  EXPECT_EQ(g3d_mat_box_overlap(m, b, id, {{0, 0, 0, 0}, {10, 20, 30, 0}}), 0);
}

TEST(Geometry, BoxCornersOrder) {
  const G3dBox b{{0, 1, 2, 0}, {10, 11, 12, 0}};
  G3dVertex v[8] = {};
  v[0].u = 5;
  g3d_box_corners(&b, v);
  const float expect[8][3] = {{0, 1, 2},  {10, 1, 2},  {10, 11, 2},  {0, 11, 2},
                              {0, 1, 12}, {10, 1, 12}, {10, 11, 12}, {0, 11, 12}};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(v[k].x, expect[k][0]);
    EXPECT_EQ(v[k].y, expect[k][1]);
    EXPECT_EQ(v[k].z, expect[k][2]);
  }
  EXPECT_EQ(v[0].u, 5);  // nothing else written
}

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = G3dView{};
    g3d_view_set_current(&view_);
    g3d_view_look_at(0, 0, -1000, 1, 0, 0, 0, 1);
    g3d_view_set_projection(0, 0, 640, 480, 1.0f, 200.0f, 10000.0f);
  }
  G3dView view_;
};

TEST_F(ProjectionTest, FrustumNumbers) {
  const G3dFrustum& f = view_.frustum;
  EXPECT_EQ(f.slope_left, -1.6f);
  EXPECT_EQ(f.slope_right, 1.6f);
  EXPECT_EQ(f.slope_top, 1.2f);
  EXPECT_EQ(f.slope_bottom, -1.2f);
  EXPECT_EQ(f.normal[4].x, 0.0f);
  EXPECT_EQ(f.normal[4].z, -307200.0f);
  EXPECT_EQ(f.right, 640.0f);
  EXPECT_EQ(f.bottom, 480.0f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.distance[i], 0.0f, 1e-3f) << i;  // side planes pass the eye
  const G3dVector inside{0, 0, 1000, 0};
  for (int i = 0; i < 6; ++i) EXPECT_LT(vec_dot(&f.normal[i], &inside), f.distance[i]) << i;
}

TEST_F(ProjectionTest, ProjectPoint) {
  G3dVector p{0, 0, 0, 1}, out;
  g3d_project_point(&p, &out);
  EXPECT_EQ(out.x, 320.0f);
  EXPECT_EQ(out.y, 240.0f);
  EXPECT_EQ(out.w, 1000.0f);
  EXPECT_GT(out.z, 0.0f);
  G3dVector far{0, 0, 20000, 1};
  g3d_project_point(&far, &out);
  EXPECT_EQ(out.x, 700.0f);
  // Without a view the point lies off the screen.
  G3dView* view = g3d_view_get_current();
  g3d_view_set_current(nullptr);
  g3d_project_point(&p, &out);
  g3d_view_set_current(view);
  EXPECT_EQ(out.x, 700.0f);
}

TEST_F(ProjectionTest, PickBox) {
  G3dMatrix m;
  g3d_mat_identity(&m);
  const G3dBox box{{-50, -50, -50, 0}, {50, 50, 50, 0}};
  float depth = -1;
  EXPECT_EQ(g3d_pick_box(320, 240, &depth, m, box), 1);
  EXPECT_GT(depth, 0.0f);
  EXPECT_EQ(g3d_pick_box(500, 240, &depth, m, box), 0);
  // A box reaching over much of the screen (about 210 pixels high, or 290 wide) is picked as well.
  const G3dBox tall{{-50, -1000, -50, 0}, {50, 1000, 50, 0}}, wide{{-1400, -50, -50, 0}, {1400, 50, 50, 0}};
  EXPECT_EQ(g3d_pick_box(320, 150, &depth, m, tall), 1);
  EXPECT_EQ(g3d_pick_box(180, 240, &depth, m, wide), 1);
  // A click beside a box moved off the centre picks nothing and leaves the depth at 0.
  g3d_mat_set_translation(-1000.0f * 320.0f / 560.0f, 0, 0, &m);
  depth = -1;
  EXPECT_EQ(g3d_pick_box(1, 240, &depth, m, box), 0);
  EXPECT_EQ(depth, 0.0f);
}

// A box whose projected centre lies off the screen is not picked, though a part of it is on the
// screen under the pointer: a tall box reaching up from below the bottom, a wide one reaching in
// from the left. One whose centre is just on the screen is picked, however far it reaches past
// the edge.
TEST_F(ProjectionTest, ABoxIsPickedOnlyWhenItsCentreIsOnTheScreen) {
  const struct Case {
    const char* name;
    G3dBox box;
    float dx, dy;  // where the box stands
    float px, py;  // the pointer, on the box's part on the screen
    int picked;
  } cases[] = {
      {"below the bottom", {{-50, -1000, -50, 0}, {50, 1000, 50, 0}}, 0, -3000, 320, 470, 0},
      {"just below the bottom", {{-50, -1000, -50, 0}, {50, 1000, 50, 0}}, 0, -2380, 320, 430, 0},
      {"left of the left edge", {{-1400, -50, -50, 0}, {1400, 50, 50, 0}}, -4000, 0, 5, 240, 0},
      {"just under the top", {{-50, -1000, -50, 0}, {50, 1000, 50, 0}}, 0, 2000, 320, 60, 1},
  };
  for (const Case& c : cases) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int k = 0; k < 8; ++k) {
      G3dVector corner = g3d_box_corner(&c.box, k), at;
      corner.x += c.dx, corner.y += c.dy;
      g3d_project_point(&corner, &at);
      lo[0] = std::min(lo[0], at.x), hi[0] = std::max(hi[0], at.x);
      lo[1] = std::min(lo[1], at.y), hi[1] = std::max(hi[1], at.y);
    }
    const float mid_x = (lo[0] + hi[0]) / 2, mid_y = (lo[1] + hi[1]) / 2;
    const bool centre_on = mid_x > 0 && mid_x < 640 && mid_y > 0 && mid_y < 480;
    ASSERT_EQ(centre_on, c.picked == 1) << c.name << ": where the centre lies";
    ASSERT_TRUE(lo[0] < c.px && c.px < hi[0] && lo[1] < c.py && c.py < hi[1]) << c.name << ": under the pointer";
    G3dMatrix m;
    g3d_mat_identity(&m);
    g3d_mat_set_translation(c.dx, c.dy, 0, &m);
    float depth = -1;
    EXPECT_EQ(g3d_pick_box(c.px, c.py, &depth, m, c.box), c.picked) << c.name;
  }
}

// A triangle's edges and corners belong to it: a vertical probe through any of them finds the
// ground, whichever way the triangle's first edge runs (so that a foot on the seam of two
// triangles stands on both).
TEST(Geometry, AProbeThroughAnEdgeOrACornerHitsTheTriangle) {
  const float fan[3][3] = {{0, 0, 0}, {100, 0, 50}, {0, 0, 100}};    // first edge slanted
  const float wedge[3][3] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 50}};  // first edge along z
  const struct Case {
    const char* name;
    const float (*corners)[3][3];
    float x, z;
  } cases[] = {
      {"fan, first edge", &fan, 50, 25},    {"fan, second edge", &fan, 0, 50},    {"fan, far edge", &fan, 50, 75},
      {"fan, middle corner", &fan, 100, 50}, {"fan, last corner", &fan, 0, 100},  {"fan, first corner", &fan, 0, 0},
      {"wedge, first edge", &wedge, 0, 50},  {"wedge, second edge", &wedge, 50, 25}, {"wedge, far edge", &wedge, 50, 75},
      {"wedge, tip", &wedge, 100, 50},       {"wedge, second corner", &wedge, 0, 100}, {"wedge, first corner", &wedge, 0, 0},
  };
  for (const Case& c : cases) {
    const CollTri t = through(*c.corners);
    const G3dVector p0{c.x, 200, c.z, 0}, p1{c.x, -200, c.z, 0};
    G3dVector out{};
    EXPECT_EQ(g3d_line_hit_tri(&p0, &p1, &t, &out), 1) << c.name;
  }
}

// Every plane of the view volume on a 640 x 480 screen, near 200 and far 10000: the four sides
// pass through the eye, the near plane faces the eye and the far plane faces away at the far
// distance; the block's corners are the near top left and the far top right.
TEST_F(ProjectionTest, EveryPlaneOfTheViewVolume) {
  const G3dFrustum& f = view_.frustum;
  const struct Plane {
    const char* name;
    float x, y, z, distance;
  } planes[] = {
      {"left", -4704000, 0, -7526400, 0},       {"right", 4704000, 0, -7526400, 0},
      {"top", 0, 313600000, -376320000, 0},     {"bottom", 0, -313600000, -376320000, 0},
      {"near", 0, 0, -307200, -61440000},       {"far", 0, 0, 768000000, 7.68e12f},
  };
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    SCOPED_TRACE(p.name);
    EXPECT_FLOAT_EQ(f.normal[i].x, p.x);
    EXPECT_FLOAT_EQ(f.normal[i].y, p.y);
    EXPECT_FLOAT_EQ(f.normal[i].z, p.z);
    EXPECT_NEAR(f.distance[i], p.distance, std::fabs(p.distance) * 1e-6f + 1e-3f);
  }
  EXPECT_EQ(f.near_top_left.x, -320.0f);
  EXPECT_EQ(f.near_top_left.y, 240.0f);
  EXPECT_EQ(f.near_top_left.z, 200.0f);
  EXPECT_EQ(f.far_top_right.x, 16000.0f);
  EXPECT_EQ(f.far_top_right.y, 12000.0f);
  EXPECT_EQ(f.far_top_right.z, 10000.0f);
}

// A box is picked on every screen column and row its corners reach, its edges included, and not
// one pixel past them: a box 60 across and 40 high, seen 1000 away off the centre.
TEST_F(ProjectionTest, ABoxIsPickedUpToItsProjectedEdges) {
  G3dMatrix m;
  g3d_mat_identity(&m);
  g3d_mat_set_translation(37, -21, 150, &m);
  const G3dBox box{{-30, -20, -10, 0}, {30, 20, 10, 0}};
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  for (int k = 0; k < 8; ++k) {
    G3dVector corner = g3d_box_corner(&box, k), s;
    corner.x += 37, corner.y -= 21, corner.z += 150;
    g3d_project_point(&corner, &s);
    lo[0] = std::min(lo[0], s.x), hi[0] = std::max(hi[0], s.x);
    lo[1] = std::min(lo[1], s.y), hi[1] = std::max(hi[1], s.y);
  }
  const float mid_x = (lo[0] + hi[0]) / 2, mid_y = (lo[1] + hi[1]) / 2;
  const float left = std::trunc(lo[0]), right = std::trunc(hi[0]), top = std::trunc(lo[1]), bottom = std::trunc(hi[1]);
  const struct Case {
    const char* name;
    float x, y;
    int picked;
  } cases[] = {
      {"the middle", mid_x, mid_y, 1},          {"the left column", left + 0.5f, mid_y, 1},
      {"left of it", left - 0.5f, mid_y, 0},     {"the right column", right + 0.5f, mid_y, 1},
      {"right of it", right + 1.5f, mid_y, 0},   {"the top row", mid_x, top + 0.5f, 1},
      {"above it", mid_x, top - 0.5f, 0},        {"the bottom row", mid_x, bottom + 0.5f, 1},
      {"below it", mid_x, bottom + 1.5f, 0},
  };
  for (const Case& c : cases) {
    float depth = -1;
    EXPECT_EQ(g3d_pick_box(c.x, c.y, &depth, m, box), c.picked) << c.name;
  }
}

// The view volume's sides slope from the view's centre (half its width and height) to its
// edges on the screen: a 640 x 480 view placed at (100, 50) reaches 220 pixels left of the
// centre and 420 right of it, 190 above it and 290 below, at near 200.
TEST(Geometry, TheSidesOfAViewAwayFromTheCornerSlopeToItsEdges) {
  G3dView view{};
  G3dView* before = g3d_view_get_current();
  g3d_view_set_current(&view);
  g3d_view_look_at(0, 0, -1000, 1, 0, 0, 0, 1);
  g3d_view_set_projection(100, 50, 640, 480, 1.0f, 200.0f, 10000.0f);
  g3d_view_set_current(before);
  const G3dFrustum& f = view.frustum;
  EXPECT_FLOAT_EQ(f.slope_left, -1.1f);
  EXPECT_FLOAT_EQ(f.slope_right, 2.1f);
  EXPECT_FLOAT_EQ(f.slope_top, 0.95f);
  EXPECT_FLOAT_EQ(f.slope_bottom, -1.45f);
  EXPECT_EQ(f.left, 100.0f);
  EXPECT_EQ(f.top, 50.0f);
  EXPECT_EQ(f.right, 740.0f);
  EXPECT_EQ(f.bottom, 530.0f);
}

}  // namespace
