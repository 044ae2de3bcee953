// The speed-up's end.
#include "script/speed_up.h"

#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "field/talk_view.h"
#include "script/talk_ops.h"

namespace {
// The frames-per-second rate restored when the speed-up ends.
constexpr unsigned normal_frame_rate = 35;
}

void end_speed_up() {
  clear_flag(flag_speed_up);
  run_mode.set_speeds(leader_walk_speed);
  talk_walk_speed = talk_default_speed;
  // Restored last, after the walk speeds.
  set_frame_rate(normal_frame_rate);
}
