// The camera settings record: the save file keeps it as its 128-byte image, so its offsets are
// the stored ones.
#include "field/field_camera_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>

TEST(FieldCameraState, FieldsSitAtTheirStoredOffsets) {
  struct Row {
    std::size_t offset, expected;
  };
  const Row rows[] = {
      {offsetof(FieldCameraState, control_mode), 0},    {offsetof(FieldCameraState, point_interp), 8},
      {offsetof(FieldCameraState, angle_interp), 12},   {offsetof(FieldCameraState, dist_interp), 16},
      {offsetof(FieldCameraState, eye_mode), 20},       {offsetof(FieldCameraState, camera_mode), 24},
      {offsetof(FieldCameraState, eye), 28},            {offsetof(FieldCameraState, target_point), 40},
      {offsetof(FieldCameraState, target_angles), 52},  {offsetof(FieldCameraState, look_distance), 64},
      {offsetof(FieldCameraState, distance), 68},  {offsetof(FieldCameraState, point_speed), 72},
      {offsetof(FieldCameraState, point_divisor), 84},  {offsetof(FieldCameraState, current_point), 96},
      {offsetof(FieldCameraState, current_angles), 108}, {offsetof(FieldCameraState, current_look_distance), 120},
      {offsetof(FieldCameraState, current_distance), 124},
  };
  for (const Row& row : rows) EXPECT_EQ(row.offset, row.expected);
}

TEST(FieldCameraState, ImageIsLittleEndianAndRoundTrips) {
  FieldCameraState state;
  state.control_mode = 1;
  state.camera_mode = 4;
  state.eye[1] = 1400.0f;
  state.current_angles[1] = -90.5f;  // the walking heading
  state.current_distance = 2000.0f;

  std::array<std::uint8_t, 128> image{};
  field_camera_state_to_image(state, image);
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[24], 4);
  std::uint32_t bits;
  std::memcpy(&bits, &state.eye[1], 4);
  EXPECT_EQ(image[32], bits & 0xFF);
  EXPECT_EQ(image[35], bits >> 24);

  const FieldCameraState back = field_camera_state_from_image(image);
  EXPECT_EQ(std::memcmp(&back, &state, sizeof state), 0);
}

// A loaded game or a talk hands the camera the record: its goals, the state it last stood in,
// its interpolation modes and eye mode, each taken word for word.
TEST(FieldCameraState, TheCameraTakesTheRecordsGoalsCurrentStateAndModes) {
  FieldCameraState s;
  const float target[3] = {100, 200, 300}, angles[3] = {10, 20, 30}, point[3] = {-1, -2, -3}, turned[3] = {1, 2, 3};
  std::copy(target, target + 3, s.target_point);
  std::copy(angles, angles + 3, s.target_angles);
  s.look_distance = 1500, s.distance = 1600;
  std::copy(point, point + 3, s.current_point);
  std::copy(turned, turned + 3, s.current_angles);
  s.current_look_distance = 700, s.current_distance = 800;
  s.point_interp = 1, s.angle_interp = 2, s.dist_interp = 3, s.eye_mode = 3;
  struct Goals {
    float point[3], angles[3], look, dist;
  };
  auto goals_of = [](const Camera& c) {
    Goals g{};
    c.get_point(&g.point[0], &g.point[1], &g.point[2], nullptr, nullptr, nullptr);
    c.get_angles(&g.angles[0], &g.angles[1], &g.angles[2], nullptr, nullptr, nullptr);
    c.get_look_distance(&g.look, nullptr);
    c.get_distance(&g.dist, nullptr);
    return g;
  };
  const struct {
    const char* what;
    void (*take)(Camera&, const FieldCameraState&);
    const float *point, *angles;
    float look, dist;
  } takes[] = {{"the goals", camera_takes_goals, target, angles, 1500, 1600},
               {"the current state", camera_takes_current, point, turned, 700, 800}};
  for (const auto& t : takes) {
    SCOPED_TRACE(t.what);
    Camera camera;
    t.take(camera, s);
    const Goals g = goals_of(camera);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(g.point[i], t.point[i]) << i;
      EXPECT_EQ(g.angles[i], t.angles[i]) << i;
    }
    EXPECT_EQ(g.look, t.look);
    EXPECT_EQ(g.dist, t.dist);
  }
  Camera camera;
  camera_takes_interp(camera, s);
  EXPECT_EQ(camera.get_point_interp(), 1);
  EXPECT_EQ(camera.get_angle_interp(), 2);
  EXPECT_EQ(camera.get_dist_interp(), 3);
  EXPECT_EQ(camera.set_eye_mode(0), 3) << "0 is no mode: the call reports the mode the camera holds";
}

// A talk or a loaded game hands the camera the record's speeds and divisors: one frame of a
// constant-speed glide moves the point, the angles and the distance by the record's speeds (the
// angle speed in thousandths of a degree), one of a proportional glide by the rest over its divisor.
TEST(FieldCameraState, TheCameraGlidesByTheRecordsSpeedsAndDivisors) {
  FieldCameraState s;
  s.point_speed = 30, s.angle_speed = 5000, s.dist_speed = 40;
  s.point_divisor = 4, s.angle_divisor = 5, s.dist_divisor = 8;
  const struct {
    int interp;
    float x, yaw, distance;  // after one frame from 0 toward 1000, 100 and 800
  } glides[] = {{camera_constant_speed, 30, 5, 40}, {camera_proportional, 250, 20, 100}};
  for (const auto& g : glides) {
    SCOPED_TRACE(g.interp);
    Camera camera;
    camera_takes_speeds(camera, s);
    camera.set_point_interp(g.interp);
    camera.set_angle_interp(g.interp);
    camera.set_dist_interp(g.interp);
    camera.set_point(1000, 0, 0);
    camera.set_angles(0, 100, 0);
    camera.set_distance(800);
    camera.update();
    float x = 0, yaw = 0, distance = 0;
    camera.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
    camera.get_angles(nullptr, nullptr, nullptr, nullptr, &yaw, nullptr);
    camera.get_distance(nullptr, &distance);
    EXPECT_FLOAT_EQ(x, g.x);
    EXPECT_FLOAT_EQ(yaw, g.yaw);
    EXPECT_FLOAT_EQ(distance, g.distance);
  }
}

// A record with any word that is no number, or infinite, is not one a camera can take.
TEST(FieldCameraState, ARecordWithAnyWordThatIsNoNumberIsRefused) {
  EXPECT_TRUE(field_camera_state_is_finite(FieldCameraState{}));
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  // Every float word of the record, by its place among the 32 words (7 up to 31).
  for (int word = 7; word < 32; ++word)
    for (float v : bad) {
      FieldCameraState s;
      std::memcpy(reinterpret_cast<unsigned char*>(&s) + 4 * word, &v, sizeof v);
      EXPECT_FALSE(field_camera_state_is_finite(s)) << "word " << word << " = " << v;
    }
}

// A camera takes each glide of the record, whichever glides it held before.
TEST(FieldCameraState, TheCameraTakesEveryGlideOfTheRecordOverItsOwn) {
  const struct {
    int point, angle, dist;
  } records[] = {{camera_proportional, camera_constant_speed, camera_proportional},
                 {camera_constant_speed, camera_proportional, camera_constant_speed},
                 {camera_snap, camera_snap, camera_snap}};
  for (const auto& held : records)
    for (const auto& r : records) {
      Camera camera;
      camera.set_point_interp(held.point), camera.set_angle_interp(held.angle), camera.set_dist_interp(held.dist);
      FieldCameraState s;
      s.point_interp = r.point, s.angle_interp = r.angle, s.dist_interp = r.dist;
      camera_takes_interp(camera, s);
      EXPECT_EQ(camera.get_point_interp(), r.point);
      EXPECT_EQ(camera.get_angle_interp(), r.angle);
      EXPECT_EQ(camera.get_dist_interp(), r.dist);
    }
}
