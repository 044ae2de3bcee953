#pragma once
// The base camp's state: the words the camp's frame, its top bar and every page read and set. A
// page keeps its own list and cursor in its own header; what another page also reads lives here
// (the camp itself still reads a few page words: the build page's state, the training page's
// kind). Entering and leaving the mode reset them as the game resets them.
#include <cstdint>

#include "field/map_file.h"
#include "g3d/camera.h"
#include "g3d/wld_world.h"
#include "ui/tween.h"

// base_sub_mode values.
enum BaseSubMode : int {
  base_overview = 0, base_top_menu = 1, base_weapons = 2, base_armour = 3, base_items = 4, base_treasures = 5,
  base_formation_screen = 6, base_training_screen = 7, base_leave_confirm = 8,
};
// top_menu_page values.
enum TopMenuPage : int { page_none = 0, page_build = 1, page_residents = 2, page_houses = 3, page_leave = 4 };
// houses_state values: the houses page's list, a house's commands, and the workers page, the
// demolish and upgrade boxes opened from them.
enum HousesState : int { houses_list = 0, houses_commands = 1, houses_workers = 2, houses_demolish = 3, houses_upgrade = 4 };
// residents_state values.
enum ResidentsState : int {
  residents_list = 0, residents_commands = 1, residents_details = 2, residents_expel = 3, residents_exchange = 4,
};

// Point x, y, z, pitch, yaw, roll, look distance, distance.
struct BaseView {
  float x, y, z, pitch, yaw, roll, look_distance, distance;
};

// The mode, the open page and the highlighted top-bar button.
extern int base_sub_mode;
extern int top_menu_page;
extern int top_menu_cursor;

// The view, the base map and the overview's dragging and picking.
extern Camera base_camera;
extern BaseView base_view, base_home_view, page_entry_view;
extern MapRecord base_map;
extern G3dWld base_world;
extern int kind_unlocked[17];
extern int dragging;
extern int drag_anchor[2];
extern int picked_house_id;  // the house a workshop, formation or training page works on
extern int base_debug_text, base_collision_wire;

// The two sliding panels that carry every page, the bottom bar's text and the mouse/keyboard lock.
struct BasePanel {
  Tween tween;
  float target_x = 0, target_y = 0;
};
extern BasePanel base_panels[2];
extern int panels_settled;
extern int sub_screen_delay;
extern char base_tooltip[256];
extern int leave_choice;          // 0 leave, 1 stay
extern int mouse_keyboard_lock;   // 1 after a key moved a choice: hover waits for the mouse
extern float hud_icon_angle;

// The words the pages share.
extern int list_row;           // 1-based highlighted row of the build and houses lists
extern int selected_kind;      // the kind highlighted on the build list or the houses list
extern int confirm_choice;     // the build and demolish boxes' button: 0 yes, 1 no
extern float build_site[4];    // where a new house or an upgrade's effect stands
extern int houses_state;
extern int selected_house_id;  // the house highlighted on the houses page
extern int house_command;      // 1-based highlighted command of that house
extern int residents_state;
extern int residents_top;      // the first visible row of the residents and idle-resident lists
extern int residents_row;      // their highlighted row (the idle list: 0 its exit row)
