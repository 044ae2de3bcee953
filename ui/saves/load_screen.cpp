// The load screen's input and update: the slot chosen, then the load.
#include "core/game_mode.h"
#include "g3d/renderer.h"
#include "sound/sfx_bank.h"
#include "ui/saves/save_file.h"
#include "ui/saves/save_load.h"
#include "ui/talk_msg.h"
#include "ui/ui_numbers.h"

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

// A slot that does not load keeps the request: the load is tried again each frame until it
// loads or the player leaves the screen.
void update_load_system() {
  if (!load_screen.load_request) return;
  if (load_game(load_screen.slot_name) != 1) return;
  load_screen.load_request = 0;
  call_load_system(MODE_LEAVE, 0, 0);
  GameMode = mode_field;
}
