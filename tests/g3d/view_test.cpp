// View and projection numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "g3d/g3d_view.h"
#include "g3d/g3d_view_seams.h"

namespace {

// Each test gets a fresh G3dView made current, so the view calls write into view_ and the test
// reads their results back from it.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = G3dView{};
    g3d_view_set_current(&view_);
  }
  G3dView view_;
};

TEST_F(ViewTest, LookAtAlongZ) {
  g3d_view_look_at(0, 100, -500, 1, 0, 100, 0, 1);
  EXPECT_EQ(view_.direction.z, 1.0f);
  EXPECT_EQ(view_.up.y, 1.0f);
  const float* m = view_.view.m;
  EXPECT_EQ(m[0], 1.0f);  // right = (1, 0, 0)
  EXPECT_EQ(m[3], 0.0f);
  // The translation column holds minus the eye in the view basis: with right (1, 0, 0), up (0, 1,
  // 0) and direction (0, 0, 1), eye y 100 gives -100 and eye z -500 gives 500.
  EXPECT_EQ(m[7], -100.0f);
  EXPECT_EQ(m[11], 500.0f);
  EXPECT_EQ(m[15], 1.0f);
  EXPECT_EQ(view_.eye_copy.z, -500.0f);
}

TEST_F(ViewTest, VerticalViewKeepsAUsableBasis) {
  struct Case {
    float ty;
  };
  // Targets straight below and straight above the eye make the direction parallel to a y-up
  // vector; the basis must still come out finite with a unit up.
  for (const Case c : {Case{-1000}, Case{1000}}) {
    g3d_view_look_at(0, 0, 0, 1, 0, c.ty, 0, 1);
    for (float e : view_.view.m) EXPECT_TRUE(std::isfinite(e));
    EXPECT_NEAR(std::sqrt(view_.up.x * view_.up.x + view_.up.y * view_.up.y + view_.up.z * view_.up.z), 1.0f,
                1e-6f);
  }
  g3d_view_look_at(5, 5, 5, 1, 5, 5, 5, 1);  // eye on the target: it looks along +z
  for (float e : view_.view.m) EXPECT_TRUE(std::isfinite(e));
  EXPECT_EQ(view_.direction.z, 1.0f);
  EXPECT_EQ(view_.up.y, 1.0f);
}

TEST_F(ViewTest, ProjectionNumbers) {
  ASSERT_EQ(g3d_view_set_projection(0, 0, 640, 480, 10.0f, 10.0f, 200.0f), 1);
  EXPECT_EQ(view_.centre.x, 320.0f);
  EXPECT_EQ(view_.centre.y, 240.0f);
  // The test pins these scales as expected values; the centre is half of each size.
  EXPECT_EQ(view_.screen_scale_x, 2800.0f);
  EXPECT_EQ(view_.screen_scale_y, 2800.0f);
  EXPECT_EQ(view_.perspective.m[0], 10.0f / 560.0f);
  EXPECT_EQ(view_.perspective.m[5], 10.0f / 560.0f);
  // 200 / 190 is 200 / (200 - 10), and m[14] = 1 with m[15] = 0 carries z into w.
  EXPECT_EQ(view_.perspective.m[10], 200.0f / 190.0f);
  EXPECT_EQ(view_.perspective.m[14], 1.0f);
  EXPECT_EQ(view_.perspective.m[15], 0.0f);
  EXPECT_EQ(view_.right, 640);
  EXPECT_EQ(view_.bottom, 480);
  EXPECT_EQ(view_.ortho.m[10], 1.0f / 200.0f);
  EXPECT_EQ(view_.ortho.m[11], 0.0f);
}

TEST_F(ViewTest, OddSizesHalveDownwards) {
  g3d_view_set_projection(0, 0, 641, 479, 1, 10, 100);
  // Integer halving: 641 / 2 = 320 and 479 / 2 = 239.
  EXPECT_EQ(view_.centre.x, 320.0f);
  EXPECT_EQ(view_.centre.y, 239.0f);
}

TEST_F(ViewTest, ZeroSizesAreRefused) {
  g3d_view_set_projection(0, 0, 640, 480, 10, 200, 10000);
  const G3dView before = view_;
  // A zero width or height returns 0, and the earlier projection stays as it was.
  EXPECT_EQ(g3d_view_set_projection(0, 0, 0, 480, 10, 200, 10000), 0);
  EXPECT_EQ(g3d_view_set_projection(0, 0, 640, 0, 10, 200, 10000), 0);
  EXPECT_EQ(view_.screen_scale_x, before.screen_scale_x);
  EXPECT_EQ(view_.right, before.right);
}

// Before the renderer makes a view current, the view calls work on a view of their own.
TEST(ViewWithoutCurrent, CallsBeforeAnyViewIsCurrentAreSafe) {
  G3dView* kept = g3d_view_get_current();
  g3d_view_set_current(nullptr);
  g3d_view_look_at(0, 0, -100, 1, 0, 0, 0, 1);
  EXPECT_EQ(g3d_view_set_projection(0, 0, 640, 480, 10, 200, 10000), 1);
  g3d_view_set_ortho(-1, 1, 1, -1, 1, 100);
  G3dMatrix pv;
  g3d_view_get_projection_view(&pv);
  // None of the calls installs a view of its own as current.
  EXPECT_EQ(g3d_view_get_current(), nullptr);
  // The kept view is restored so that later tests find the earlier state.
  g3d_view_set_current(kept);
}

TEST_F(ViewTest, OrthographicModeIgnoresTheViewMatrix) {
  g3d_view_look_at(0, 100, -500, 1, 0, 100, 0, 1);
  g3d_view_set_projection(0, 0, 640, 480, 10, 200, 10000);
  G3dMatrix pv;
  g3d_view_set_projection_mode(g3d_projection_ortho);
  g3d_view_get_projection_view(&pv);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pv.m[i], view_.ortho.m[i]);
  g3d_view_set_projection_mode(0);
  g3d_view_get_projection_view(&pv);
  // Row 2 of the perspective meets the view's z translation of 500, from the eye at z -500.
  EXPECT_EQ(pv.m[11], view_.perspective.m[10] * 500.0f + view_.perspective.m[11]);
  g3d_view_set_current(&view_);
  // Setting mode 0 leaves the mode at 0 when it is read back.
  EXPECT_EQ(g3d_view_get_projection_mode(), 0);
}

}  // namespace
