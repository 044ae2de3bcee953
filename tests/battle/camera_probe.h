#pragma once
// What a battle camera was given, read from what it does: a copy steps once toward a goal moved
// 1000 away (90 degrees for the yaw), at constant speed (the step is the speed) and
// proportionally (the step is the distance over the divisor).
#include <cmath>

#include "g3d/camera.h"

namespace battle_test {

struct CameraSteps {
  float point_speed, point_share;
  float angle_speed, angle_share;  // degrees
  float dist_speed, dist_share;
};

inline float point_step(Camera c, int interp) {
  float x = 0, y = 0, z = 0, moved = 0;
  c.get_point(nullptr, nullptr, nullptr, &x, &y, &z);
  c.set_point_interp(interp);
  c.set_point(x + 1000, y, z);
  c.update();
  c.get_point(nullptr, nullptr, nullptr, &moved, nullptr, nullptr);
  return moved - x;
}

inline float yaw_step(Camera c, int interp) {
  float x = 0, y = 0, z = 0, moved = 0;
  c.get_angles(nullptr, nullptr, nullptr, &x, &y, &z);
  c.set_angle_interp(interp);
  c.set_angles(x, y + 90, z);
  c.update();
  c.get_angles(nullptr, nullptr, nullptr, nullptr, &moved, nullptr);
  return std::fmod(moved - y + 720.0f, 360.0f);
}

inline float distance_step(Camera c, int interp) {
  float d = 0, moved = 0;
  c.get_distance(nullptr, &d);
  c.set_dist_interp(interp);
  c.set_distance(d + 1000);
  c.update();
  c.get_distance(nullptr, &moved);
  return moved - d;
}

inline CameraSteps camera_steps(const Camera& c) {
  return {point_step(c, camera_constant_speed), point_step(c, camera_proportional),
          yaw_step(c, camera_constant_speed),   yaw_step(c, camera_proportional),
          distance_step(c, camera_constant_speed), distance_step(c, camera_proportional)};
}

// The goals a camera was given.
struct CameraGoal {
  float point[3], angles[3], distance, look;
};

inline CameraGoal camera_goal(const Camera& c) {
  CameraGoal g{};
  c.get_point(&g.point[0], &g.point[1], &g.point[2], nullptr, nullptr, nullptr);
  c.get_angles(&g.angles[0], &g.angles[1], &g.angles[2], nullptr, nullptr, nullptr);
  c.get_distance(&g.distance, nullptr);
  c.get_look_distance(&g.look, nullptr);
  return g;
}

}  // namespace battle_test
