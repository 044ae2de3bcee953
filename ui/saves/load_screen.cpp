// The load screen's input and update: the slot chosen, then the load.
#include "core/game_mode.h"
#include "g3d/renderer.h"
#include "sound/sfx_bank.h"
#include "ui/saves/save_file.h"
#include "ui/saves/save_load.h"
#include "ui/talk_msg.h"
#include "ui/ui_numbers.h"

namespace {

// "存檔損毀，無法讀取!!%Q"
constexpr const char damaged_message[] =
    "\xA6\x73\xC0\xC9\xB7\x6C\xB7\xB4\xA1\x41\xB5\x4C\xAA\x6B\xC5\xAA\xA8\xFA!!%Q";
constexpr int message_x = 320, message_top = 135;  // below the row's label

// A damaged slot says so over its row, and so does one whose heading read but whose rest did not
// load; an empty one (or a refused older version) only sounds the refusal.
void refuse_load() {
  play_sfx(sfx_refuse, 1);
  const SaveSummary& row = save_summaries[save_slot_list.cursor_row];
  if (!row.damaged && !row.valid) return;
  del_all_talkmsg();
  add_time_msg(message_x, save_slot_list.cursor_row * save_row_pitch + message_top, 0, notice_duration,
               damaged_message, 0);
}

}  // namespace

// A cancel and a confirm in one frame: the screen is left, and the load asked for still runs in
// the frame's update.
void input_load_system() {
  const SlotListInput in = input_slot_list();
  if (in.cancel) {
    play_sfx(sfx_back, 1);
    del_all_talkmsg();
    slot_list_state.key_mode = 1;
    call_load_system(MODE_LEAVE, 0, 0);
  }
  if (in.confirm) {
    play_sfx(sfx_load, 1);
    renderer.set_no_cull(1);
    slot_list_state.key_mode = 1;
    cursor_slot_name(load_screen.slot_name);
    load_screen.load_request = 1;
  }
}

// A slot that does not load is tried once: the refusal, and the list stays.
void update_load_system() {
  if (!load_screen.load_request) return;
  load_screen.load_request = 0;
  if (load_game(load_screen.slot_name) != 1) {
    refuse_load();
    return;
  }
  call_load_system(MODE_LEAVE, 0, 0);
  GameMode = mode_field;
}
