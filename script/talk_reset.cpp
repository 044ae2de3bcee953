// The talk interpreter's state set back for a new game.
#include "script/talk_reset.h"

#include <cstring>

#include "data/music_state.h"
#include "script/msg_settings.h"
#include "script/talk_interpreter.h"
#include "script/talk_ops.h"
#include "script/talk_queue.h"
#include "script/talk_timer.h"
#include "script/text_slots.h"

namespace {

// What a scene cut short (a lost battle, the title or a load from a talk) leaves set: a countdown
// would queue the old game's talk in the next one, the player-free bit would leave the player
// unheld in every talk, the music mark would keep every map silent, the walk speed would drive
// the next game's scripted walks.
void stop_scene_state() {
  set_talk_timer(0, 0);
  talk_scene_flags = 0;
  talk_music_mark = 0;
  music_fade_frames = 0;
  talk_walk_speed = talk_default_speed;
  next_path_y_step = 0.0f;
  talk_skip_save = 0;
  gmMapRoleBakCount = 0;
  gmTmpTalk = MapRole{};
  field_camera_saved = Camera{};
  field_view_saved = FieldCameraState{};
  saved_view_pair[0] = saved_view_pair[1] = 0;
}

// The settings box opcodes leave for every later box, as a fresh start has them.
void reset_box_settings() {
  talk_name_plate = {};
  msg_box_frame[0] = msg_box_frame[1] = 0;
  msg_text_colour = 0;
  std::memset(text_slots, 0, sizeof text_slots);
  text_slot_count = 0;
}

// The opcodes' own marks; the queue's clear has already given back those its events held.
void clear_opcode_marks() {
  talk_camera_busy = view_return_busy = view_return_snap = shade_busy = 0;
  effect_offset[0] = effect_offset[1] = effect_offset[2] = 0;
  talk_alpha_fade_mark = 0;
  expression_mark = 0;
  std::memset(video_name, 0, sizeof video_name);
}

}  // namespace

void reset_talk_state() {
  stop_scene_state();
  reset_box_settings();
  clear_opcode_marks();
}
