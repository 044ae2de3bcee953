// ATK commands: the battle camera, its follow and its shake.
#include "battle/atk/atk_ops.h"

#include "battle/fight.h"
#include "battle/fight_choice.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"

namespace {
Camera& cam() { return fight_camera; }
FightCamSetup& setup() { return fight_cam_setup; }

// Gives the stored goal of a camera command to the camera.
void give_goal(std::uint16_t op) {
  FightCamSetup& s = setup();
  // Ops 38 and 41 set the look point, op 39 the angles, and op 40 the two distances (look distance
  // first).
  if (op == 38 || op == 41) cam().set_point(s.point[0], s.point[1], s.point[2]);
  if (op == 39) cam().set_angles(s.angles[0], s.angles[1], s.angles[2]);
  if (op == 40) cam().set_look_distance(s.distance[1]), cam().set_distance(s.distance[0]);
}

int interp_of(std::uint16_t op) {
  // Any op other than 39 and 40 uses the point's interpolation.
  if (op == 39) return cam().get_angle_interp();
  if (op == 40) return cam().get_dist_interp();
  return cam().get_point_interp();
}

bool arrived(std::uint16_t op) {
  // The same grouping as interp_of: op 39 checks the angles, op 40 the distance, every other op
  // the point.
  if (op == 39) return cam().angles_arrived();
  if (op == 40) return cam().distance_arrived();
  return cam().point_arrived();
}
}  // namespace

SliceResult atk_camera_free(AtkRun&) {
  // Releases the camera: no turn direction, goals given at once, and no unit follow.
  cam().set_turn_dir(0);
  setup().instant = 1;
  fight_cam_follow = 0;
  fight_cam_follow_offset = G3dVector{};
  return SliceResult::GoOn;
}

SliceResult atk_camera_done(AtkRun&) {
  fight_cam_follow = 0;
  fight_cam_follow_offset = G3dVector{};
  // Sets this flag bit in fight_flags as well as ending the follow.
  fight_flags |= 0x4000000;
  return SliceResult::EndSlice;
}

SliceResult atk_camera_interp(AtkRun& run) {
  const int t = run.cur.u16();
  // Op 32 sets all three interpolations. Ops 44, 45 and 46 set only the point, angle or distance
  // one.
  if (run.op == 32 || run.op == 44) cam().set_point_interp(t);
  if (run.op == 32 || run.op == 45) cam().set_angle_interp(t);
  if (run.op == 32 || run.op == 46) cam().set_dist_interp(t);
  return SliceResult::GoOn;
}

SliceResult atk_camera_speed(AtkRun& run) {
  const float v = run.cur.s16();
  // The speed and the divisor get the same operand.
  if (run.op == 33) cam().set_point_speed(v), cam().set_point_divisor(v);
  if (run.op == 34) cam().set_angle_speed(v), cam().set_angle_divisor(v);
  if (run.op == 35) cam().set_dist_speed(v), cam().set_dist_divisor(v);
  return SliceResult::GoOn;
}

SliceResult atk_camera_instant(AtkRun& run) {
  // Op 36 switches instant goals on. Every other op routed here switches them off.
  setup().instant = run.op == 36 ? 1 : 0;
  return SliceResult::GoOn;
}

namespace {
// The goal of a camera command, read from its operands, kept in the goal block and given to the
// camera.
void store_goal(AtkRun& run) {
  FightCamSetup& s = setup();
  const std::uint16_t op = run.op;
  if (op == 38) {
    // Op 38 reads three 4-byte values, op 39 reads four 2-byte values (the last is the turn
    // direction), and op 40 reads one value used for both distances.
    for (float& f : s.point) f = float(run.cur.i32());
  } else if (op == 39) {
    for (float& f : s.angles) f = run.cur.s16();
    cam().set_turn_dir(run.cur.s16());
  } else if (op == 40) {
    s.distance[0] = s.distance[1] = run.cur.s16();
  } else {
    // Op 41 aims at the actor plus an offset and keeps following it. Without an actor, the offset
    // is stored but the old point stays.
    const float dx = run.cur.s16(), dy = run.cur.s16(), dz = run.cur.s16();
    fight_cam_follow_unit = atk_actor(run);
    fight_cam_follow_offset = {dx, dy, dz, 0};
    if (FightMan* a = fight_cam_follow_unit) s.point[0] = a->pos.x + dx, s.point[1] = a->pos.y + dy, s.point[2] = a->pos.z + dz;
  }
  give_goal(op);
}
}  // namespace

SliceResult atk_camera_goal(AtkRun& run) {
  const std::uint16_t op = run.op;
  bool done = false;
  // The first execution reads the operands and stores the goal, then waits.
  if (atk_first_time(run)) {
    store_goal(run);
  } else if (setup().instant == 1 || arrived(op)) {
    // Later executions have not read the operands, so they skip size minus 2 bytes. For op 38,
    // whose operands are three 4-byte values, a size of 14 skips the 12 bytes store_goal read.
    run.cur.skip(std::size_t(find_opcode(atk_opcodes(), op)->size - 2));
    done = true;
  }
  // A snapping camera is put on the goal at once, on the finishing execution too.
  if (interp_of(op) == 1) {
    give_goal(op);
    cam().update();
    cam().apply_view();
  }
  return done ? atk_done(run) : SliceResult::Wait;
}

SliceResult atk_camera_follow_target(AtkRun& run) {
  const float dx = run.cur.s16(), dy = run.cur.s16(), dz = run.cur.s16();
  FightMan* t = run.slot->targets[0];
  // A missing target is reported, and the follow is still set, to null.
  if (!t) atk_report_no_unit(run);
  fight_cam_follow_unit = t;
  fight_cam_follow_offset = {dx, dy, dz, 0};
  if (t) setup().point[0] = t->pos.x + dx, setup().point[1] = t->pos.y + dy, setup().point[2] = t->pos.z + dz;
  return SliceResult::GoOn;
}

SliceResult atk_camera_follow(AtkRun& run) {
  fight_cam_follow = run.cur.u16();
  return SliceResult::EndSlice;
}

SliceResult atk_camera_eye_mode(AtkRun& run) {
  cam().set_eye_mode(run.cur.u16());
  return SliceResult::GoOn;
}

SliceResult atk_camera_mode(AtkRun& run) {
  // Operand 1 selects camera mode 4. Any other value selects mode 1.
  cam().set_mode(run.cur.u16() == 1 ? 4 : 1);
  return SliceResult::EndSlice;
}

SliceResult atk_camera_overview(AtkRun&) {
  fight_camera_overview();
  return SliceResult::EndSlice;
}

SliceResult atk_camera_eye(AtkRun& run) {
  const float x = float(run.cur.i32()), y = float(run.cur.i32()), z = float(run.cur.i32());
  cam().set_eye_xyz(x, y, z);
  return SliceResult::EndSlice;
}

SliceResult atk_shake(AtkRun& run) {
  const std::uint16_t on = run.cur.u16();
  // Any operand stops the shake and its hold first. Operand 1 then restarts it with the fixed
  // values below.
  fight_shake.on = 0;
  fight_shake.hold = 0;
  if (on == 1) fight_shake = FightShake{1, 10, 0, 0, 0};
  return SliceResult::EndSlice;
}

SliceResult atk_shake_hold(AtkRun&) {
  fight_shake.hold = 1;
  return SliceResult::EndSlice;
}
