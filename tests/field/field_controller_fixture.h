#pragma once
// The field controller's test fixture: the synthetic field with a leader at (100, 0, 500), keys
// driven one field frame at a time, and the field camera put back as it was after each test.
#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "field/field_input_rules.h"
#include "field/minimap.h"
#include "field/role_move.h"
#include "field/talk_view.h"
#include "tests/field/walk_world.h"
#include "ui/cursor.h"
#include "ui/talk_msg.h"

namespace walk_test {

constexpr KeyCode key_joy_turn_left = key_joy_button1 + 4, key_joy_turn_right = key_joy_button1 + 5;
constexpr KeyCode key_joy_zoom = key_joy_button1 + 3, key_joy_turn_modifier = key_joy_button1 + 2;

constexpr KeyCode keys_used[] = {key_up,     key_down,      key_left,      key_right,     key_joy_up,
                                 key_joy_down, key_joy_left, key_joy_right, key_space,     key_enter,
                                 key_mouse1, key_mouse2,    key_lshift,    key_rshift,    key_lctrl,
                                 key_rctrl,  key_tab,       key_escape,    'm',           'r',
                                 'f',        'q',           'e',           'j',           'k',
                                 key_joy_button1, key_joy_turn_left, key_joy_turn_right, 'z',
                                 'x',        'c',           'v',           key_joy_zoom,  key_joy_turn_modifier, key_page_up,
                                 key_page_down, key_home,      key_end,       'w'};

class FieldController : public WalkWorld {
 protected:
  FieldController() {
    GameMode = mode_field;
    leader = add_role(1, 100, 0, 500, state_player);
    player_role_index = leader;
    // The controller as a new game leaves it (the kept mouse position too), whatever the last test left.
    reset_field_controller();
    mouse_idle = 0;
    // The minimap's display as a new game starts it (opaque, shown): the M key's tests cycle it.
    minimap_mode() = minimap_opaque;
    apply_minimap_mode();
    // A key counts as pressed only after it was seen up.
    for (KeyCode k : keys_used) {
      grp_input.update_key(now_, k, 0);
      grp_input.update_key(now_ + 100, k, 0);
    }
  }
  ~FieldController() override {
    field_camera = camera_before_;
    field_camera_state = camera_state_before_;
  }
  // One field frame with these keys held (a key held over frames is pressed in the first). A
  // key not held is released whole, so that no later press counts as a double press.
  void frame(std::initializer_list<KeyCode> held = {}) {
    hold(held);
    run_field();
  }
  // A frame in the game's order: the open talk boxes (and their answers) read the keys first.
  void talk_frame(std::initializer_list<KeyCode> held = {}) {
    hold(held);
    input_talkmsg();
    run_field();
  }
  MapRole& p() { return role(leader); }
  // The pointer where the devices put it, for the field and for the boxes alike.
  static void point(int x, int y) {
    grp_input.set_mouse_pos(x, y);
    mouse_x = x;
    mouse_y = y;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> lines;
    std::istringstream in(dir.read("debug.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int leader = 0;
  std::uint32_t now_ = 10000;

 private:
  void hold(std::initializer_list<KeyCode> held) {
    now_ += 200;
    for (KeyCode k : keys_used) {
      const bool down = std::find(held.begin(), held.end(), k) != held.end();
      grp_input.update_key(now_, k, down);
      if (!down) grp_input.update_key(now_ + 100, k, 0);
    }
  }

 private:
  Camera camera_before_ = field_camera;
  FieldCameraState camera_state_before_ = field_camera_state;
};

}  // namespace walk_test
