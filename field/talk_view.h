#pragma once
// Field settings that the end of a talk puts back: the run mode and the minimap's display. (The
// fixed eye of the map, map_has_fixed_eye in field/map_file.h, has its one point in the map
// record, which the map change, walking and the talk's eye opcode raise on maps of flag 0x100.)

// The run mode: its two run flags (set and cleared together; the second keeps it over a standing
// frame) and the leader's walking speeds along x and z.
struct RunMode {
  int flags[2] = {};
  float speeds[2] = {14.0f, 5.0f};
  bool on() const { return flags[0] != 0; }
  // The leader's movement speeds all become v (the vertical one is never used).
  void set_speeds(float v) { speeds[0] = speeds[1] = v; }
};
// The leader's walking speed, to which a talk and the end of the speed-up return.
constexpr float leader_walk_speed = 5.0f;
extern RunMode run_mode;

// Applies the saved minimap display setting again.
void apply_minimap_mode();
