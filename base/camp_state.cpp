// The base camp's state, with the values a new game starts from.
#include "base/camp_state.h"

// The camp starts on the overview, with no page open and no top-bar button highlighted.
int base_sub_mode = base_overview;
int top_menu_page = page_none;
int top_menu_cursor = 0;

Camera base_camera;
BaseView base_view{}, base_home_view{}, page_entry_view{};
MapRecord base_map;
G3dWld base_world;
int kind_unlocked[17] = {};
int dragging = 0;
int drag_anchor[2] = {};
int picked_house_id = 0;
int base_debug_text = 0, base_collision_wire = 0;

BasePanel base_panels[2];
// Starts at 1, so the panels count as standing still before any slide has run.
int panels_settled = 1;
int sub_screen_delay = 0;
char base_tooltip[256] = {};
int leave_choice = 0;
int mouse_keyboard_lock = 0;
float hud_icon_angle = 0;

// The build and houses lists' cursor is 1-based, so it starts on their first row.
int list_row = 1;
int selected_kind = 0;
int confirm_choice = 0;
float build_site[4] = {};
// The houses and residents pages both start on their lists, not on a house's or a resident's
// commands.
int houses_state = houses_list;
int selected_house_id = 0;
int house_command = 0;
int residents_state = residents_list;
int residents_top = 0;
int residents_row = 0;
