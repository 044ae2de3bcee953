// The field camera and its settings record.
#include "field/field_camera_state.h"

#include <cmath>
#include <cstring>

// The live settings record: the edit mode moves its target point, angles and distances, and the
// controller writes the walking heading into current_angles[1] every walking frame.
FieldCameraState field_camera_state;
Camera field_camera;

namespace {
// Every word of the record is 32 bits, ints and floats alike; each goes out little-endian.
void put_word(std::uint8_t* out, std::uint32_t word) {
  // Byte i takes bits 8i to 8i+7, so the word 0x11223344 goes out as the bytes 44 33 22 11
  // whatever the host's byte order.
  for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(word >> (8 * i));
}
std::uint32_t get_word(const std::uint8_t* in) {
  return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 |
         std::uint32_t(in[3]) << 24;
}
}  // namespace

void field_camera_state_to_image(const FieldCameraState& state, std::span<std::uint8_t, 128> out) {
  std::uint32_t words[32];
  // memcpy copies bit patterns, so a float word is stored exactly, NaN included; the header's
  // static_assert keeps the 32 words equal to the whole record.
  std::memcpy(words, &state, sizeof words);
  for (int i = 0; i < 32; ++i) put_word(out.data() + 4 * i, words[i]);
}

FieldCameraState field_camera_state_from_image(std::span<const std::uint8_t, 128> image) {
  std::uint32_t words[32];
  // The inverse of field_camera_state_to_image; nothing is checked here, so a damaged image comes
  // back as it is and field_camera_state_is_finite is the place that rejects it.
  for (int i = 0; i < 32; ++i) words[i] = get_word(image.data() + 4 * i);
  FieldCameraState state;
  std::memcpy(&state, words, sizeof words);
  return state;
}

// Covers all 25 float words (15 in the five triples, 10 singles); the 7 int words at 0 to 24 are
// left out, since every bit pattern is a valid int.
bool field_camera_state_is_finite(const FieldCameraState& s) {
  const float singles[] = {s.look_distance, s.distance, s.point_speed, s.angle_speed, s.dist_speed,
                           s.point_divisor, s.angle_divisor, s.dist_divisor, s.current_look_distance,
                           s.current_distance};
  for (const float* triple : {s.eye, s.target_point, s.target_angles, s.current_point, s.current_angles})
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(triple[i])) return false;
  for (float v : singles)
    if (!std::isfinite(v)) return false;
  return true;
}

// The values reach the camera exactly as stored, with no range check here, a zero divisor
// included.
void camera_takes_speeds(Camera& camera, const FieldCameraState& settings) {
  camera.set_point_speed(settings.point_speed);
  camera.set_angle_speed(settings.angle_speed);
  camera.set_dist_speed(settings.dist_speed);
  camera.set_point_divisor(settings.point_divisor);
  camera.set_angle_divisor(settings.angle_divisor);
  camera.set_dist_divisor(settings.dist_divisor);
}

void camera_takes_interp(Camera& camera, const FieldCameraState& settings) {
  camera.set_point_interp(settings.point_interp);
  camera.set_angle_interp(settings.angle_interp);
  camera.set_dist_interp(settings.dist_interp);
  camera.set_eye_mode(settings.eye_mode);
}

void camera_takes_goals(Camera& camera, const FieldCameraState& c) {
  camera.set_point(c.target_point[0], c.target_point[1], c.target_point[2]);
  // Angles go in the record's pitch, yaw, roll order.
  camera.set_angles(c.target_angles[0], c.target_angles[1], c.target_angles[2]);
  camera.set_look_distance(c.look_distance);
  camera.set_distance(c.distance);
}

void camera_takes_current(Camera& camera, const FieldCameraState& c) {
  camera.set_point(c.current_point[0], c.current_point[1], c.current_point[2]);
  // Same four setters as camera_takes_goals, fed from the current words, so a loaded game can
  // stand the camera where it was drawn rather than where it was heading.
  camera.set_angles(c.current_angles[0], c.current_angles[1], c.current_angles[2]);
  camera.set_look_distance(c.current_look_distance);
  camera.set_distance(c.current_distance);
}
