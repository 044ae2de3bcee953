// The view zoom requests and the animated camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "field/act_camera.h"
#include "field/field_camera_state.h"
#include "g3d/g3d_view.h"
#include "g3d/model_cache.h"
#include "g3d/view_zoom.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/model_folder.h"

namespace {

// Both helpers read back what `update_view_zoom` applied to the current view.
float applied_scale() { return g3d_view_get_current()->scale; }
float applied_near() { return g3d_view_get_current()->centre.near_dist; }

class ViewZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    // `update_view_zoom` writes into the current view, so one must be set before any update.
    g3d_view_set_current(&view_);
    // 10 and 50 stand for the view's own scale and near distance, which a zoom starts from and
    // returns to.
    view_scale = 10.0f;
    view_near = 50.0f;
    view_zoom = ViewZoomRequest{};
  }
  void TearDown() override { g3d_view_set_current(nullptr); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) update_view_zoom();
  }
  G3dView view_{};
};

TEST_F(ViewZoom, AStepRequestMovesLinearlyFromTheStartingScale) {
  // Over 20 frames from 10 to 30 the scale moves 1 per frame, so the first update gives 11; the
  // near distance is 200 while zooming.
  set_view_zoom(zoom_over_frames, 20, 30.0f);
  update_view_zoom();
  EXPECT_FLOAT_EQ(applied_scale(), 11.0f);
  EXPECT_EQ(applied_near(), 200.0f);
  frames(9);
  EXPECT_FLOAT_EQ(applied_scale(), 20.0f);
  // The target scale is written to `view_scale` only on the last frame.
  EXPECT_EQ(view_scale, 10.0f) << "kept until the last frame";
  frames(10);
  EXPECT_FLOAT_EQ(applied_scale(), 30.0f);
  EXPECT_EQ(view_scale, 30.0f);
  EXPECT_EQ(view_zoom.mode, zoom_none);
  update_view_zoom();
  // The update after the zoom ends puts the near distance back to `view_near`.
  EXPECT_EQ(applied_near(), 50.0f) << "back to the view's own near distance";
}

TEST_F(ViewZoom, ASecondRequestKeepsTheFramesRun) {
  set_view_zoom(zoom_over_frames, 40, 50.0f);
  frames(5);
  // The second request keeps the start scale of 10 and the frame count of 5, so its next update is
  // frame 6 of 20: 10 + 20 * 6 / 20 = 16.
  set_view_zoom(zoom_over_frames, 20, 30.0f);
  update_view_zoom();
  EXPECT_FLOAT_EQ(applied_scale(), 10.0f + 20.0f * 6.0f / 20.0f);
}

TEST_F(ViewZoom, AShorterRequestAfterALongerOneEndsAtItsTarget) {
  set_view_zoom(zoom_over_frames, 40, 50.0f);
  frames(10);
  // Ten frames have already run, which is past the new count of 5, so this update ends at 20 at
  // once.
  set_view_zoom(zoom_over_frames, 5, 20.0f);
  update_view_zoom();
  EXPECT_EQ(view_scale, 20.0f);
  EXPECT_EQ(view_zoom.mode, zoom_none);
  frames(3);
  EXPECT_EQ(applied_scale(), 20.0f) << "the scale does not run away";
}

TEST_F(ViewZoom, AtOnceAndStepRequestsOfNoFrames) {
  for (std::int16_t mode : {zoom_at_once, zoom_over_frames}) {
    view_scale = 10.0f;
    set_view_zoom(mode, 0, 5.0f);
    update_view_zoom();
    EXPECT_EQ(view_scale, 5.0f) << mode;
    EXPECT_EQ(applied_scale(), 5.0f) << mode;
    EXPECT_EQ(applied_near(), 200.0f) << mode;
    EXPECT_EQ(view_zoom.mode, zoom_none) << mode;
  }
  // A mode of 7 is neither at-once nor over-frames and leaves the scale alone.
  set_view_zoom(7, 3, 90.0f);
  update_view_zoom();
  EXPECT_EQ(view_scale, 5.0f) << "other modes do nothing";
}

class ActCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    models_.write_indexes();
    // The rig model whose tagged parts give the camera its eye and target.
    models_.write_model(kit::sample_rig_model, kit::ply_file(kit::camera_rig_model(10001)));
    ASSERT_EQ(SFLB_InitPolyMemory(), 1);
    act_camera = ActInstance{};
    act_camera_running = 1;
    field_camera = Camera{};
    // A target point of -1 marks one that no animation has written.
    for (float& v : field_camera_state.target_point) v = -1;
  }
  // Sets the animation that the next `update_act_camera` picks up, from its first frame.
  void play(std::uint16_t act) {
    act_camera_act = act;
    act_camera_qq = 0;
  }
  test_support::ModelFolder models_;
  test_support::ActFolder acts_;
};

// A camera whose animation cannot be had (not in the archives, or ACT 0) ends on its first frame,
// leaving the camera where it was: a wait on its end would otherwise wait for ever.
TEST_F(ActCamera, AMissingAnimationEndsTheCameraAtOnceAndLeavesTheCamera) {
  ASSERT_TRUE(acts_.open_script(kit::sample_rig_act, "RF 3005; TP 0; PA 0; ED; O2"));
  for (std::uint16_t act : {std::uint16_t(4444), std::uint16_t(0)}) {
    SCOPED_TRACE(act);
    act_camera_running = 1;
    play(act);
    // `update_act_camera` returns 1 only on the update that ends the camera.
    EXPECT_EQ(update_act_camera(), 1);
    EXPECT_EQ(act_camera_running, 0);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(update_act_camera(), 0) << "ended once";
    EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
    EXPECT_EQ(field_camera_state.target_point[0], -1.0f);
  }
}

// Frames that carry no model move no camera, but the animation's end still ends the camera.
TEST_F(ActCamera, AnAnimationWithoutAModelEndsWithItsLastFrame) {
  // The script has no RF line, so its frames carry no model.
  ASSERT_TRUE(acts_.open_script(kit::sample_rig_act, "TP 0; PA 0; ED; PA 1; ED; PA 2; ED; O2"));
  play(kit::sample_rig_act);
  int frames = 0, ended = 0;
  for (; frames < 20 && act_camera_running; ++frames) ended += update_act_camera();
  EXPECT_EQ(act_camera_running, 0);
  EXPECT_EQ(ended, 1);
  // Three pictures and the ending update fit within four updates.
  EXPECT_LE(frames, 4);
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
}

TEST_F(ActCamera, TakesEyeAndTargetFromTheTaggedPartsAndEndsOnce) {
  ASSERT_TRUE(acts_.open({{kit::sample_rig_act, kit::sample_effect_act_blocks().at(kit::sample_rig_act)}}));
  play(kit::sample_rig_act);
  int ended = 0, frames = 0;
  for (; frames < 40 && act_camera_running; ++frames) {
    ended += update_act_camera();
    field_camera.update();
    G3dVector eye;
    field_camera.get_eye(&eye);
    // The expected yaw sweeps from -40 to 40 degrees across the rig's frames, holding at the last
    // frame; 0.01745 converts degrees to radians.
    const float a = (-40.0f + 80.0f * float(std::min(frames, kit::sample_rig_frames - 1)) /
                                  float(kit::sample_rig_frames - 1)) * 0.01745f;
    EXPECT_NEAR(eye.x, kit::rig_target[0] + kit::rig_eye_distance * std::sin(a), 0.05f) << frames;
    EXPECT_NEAR(eye.y, kit::rig_eye_height, 0.05f);
    EXPECT_EQ(field_camera.get_mode(), camera_mode_outside_eye);
    EXPECT_FLOAT_EQ(field_camera_state.target_point[0], kit::rig_target[0]);
    EXPECT_FLOAT_EQ(field_camera_state.target_point[2], kit::rig_target[2]);
  }
  EXPECT_EQ(ended, 1);
  // The extra update after the last frame is the one that ends the camera.
  EXPECT_EQ(frames, kit::sample_rig_frames + 1);
  EXPECT_EQ(act_camera_running, 0);
}

// The animation's rotation follows its offset: the offset turns with the rig, so a rig moved
// along x and turned a quarter about y looks at its target turned with the offset.
TEST_F(ActCamera, TheOffsetTurnsWithTheRigsRotation) {
  // The frame moves the rig 100 along x and turns it 90 degrees about y; the expected target is
  // the moved target turned the same way.
  ASSERT_TRUE(acts_.open_script(kit::sample_rig_act, "RF 3005; TP 0; PA 0; DP 100 0 0; RT 0 90 0; ED; O2"));
  play(kit::sample_rig_act);
  update_act_camera();
  G3dMatrix turn;
  g3d_mat_identity(&turn);
  g3d_mat_rotate_y(90, &turn);
  const G3dVector moved{kit::rig_target[0] + 100, kit::rig_target[1], kit::rig_target[2], 1};
  G3dVector want;
  g3d_mat_transform(&turn, &moved, &want);
  EXPECT_NEAR(field_camera_state.target_point[0], want.x, 0.01f);
  EXPECT_NEAR(field_camera_state.target_point[1], want.y, 0.01f);
  EXPECT_NEAR(field_camera_state.target_point[2], want.z, 0.01f);
}

TEST_F(ActCamera, AModelWithoutTheTaggedPartsMovesNoCameraButStillEnds) {
  // A plain box has none of the tagged parts the camera reads.
  models_.write_model(3001, kit::ply_file(kit::box_model(10, 10, 10, 1)));
  ASSERT_TRUE(acts_.open_script(kit::sample_rig_act, "RF 3001; TP 0; PA 0; ED; O2"));
  play(kit::sample_rig_act);
  EXPECT_EQ(update_act_camera(), 0);
  // The second update ends the camera, while the mode and the target point stay as they were set
  // up.
  EXPECT_EQ(update_act_camera(), 1);
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
  EXPECT_EQ(field_camera_state.target_point[1], -1.0f);
}

}  // namespace
