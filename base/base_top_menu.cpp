// The base camp's top menu, HUD, panels and leave confirmation.
#include "base/base_top_menu.h"

#include <cstdio>
#include <cstring>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/pages/residents_screen.h"
#include "base/pages/workers_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/formation_screen.h"
#include "base/pages/training_screen.h"
#include "base/pages/build_screen.h"
#include "base/rules/exiles.h"
#include "base/rules/house_table.h"
#include "base/pages/houses_screen.h"
#include "base/rules/residents.h"
#include "base/rules/resources.h"
#include "base/kit/yes_no_box.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/party.h"
#include "g3d/act_draw.h"
#include "g3d/model_cache.h"
#include "g3d/motion.h"
#include "g3d/renderer.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/menu/menu_system.h"
#include "ui/text_draw.h"

namespace {

// Text x of the five HUD fields in draw_base_hud's order (money, metal, wood, coal, population);
// hud_name_at's hover areas run from 23 to 5 pixels left of each.
constexpr int resource_field_x[5] = {260, 339, 407, 476, 538};
// Indexed by top-bar button 1-4; entry 0 is never shown.
const char* const button_names[5] = {"", "\xAB\xD8\xB3\x79", "\xA9\x7E\xA5\xC1", "\xAB\xCE\xAA\xD9", "\xC2\xF7\xB6\x7D"};  // 建造 居民 屋舍 離開
const char* const field_names[5] = {"\xAA\xF7\xBF\xFA", "\xAA\xF7\xC4\xDD", "\xA4\xEC\xA7\xF7", "\xB7\xD1\xAC\xB4", "\xA4\x48\xA4\x66"};  // 金錢 金屬 木材 煤炭 人口
// Per panel (left, right) its x and y: at rest the left sits at 0 and the right at 326; hidden,
// they sit at -320 and 640.
constexpr int panel_rest[2][2] = {{0, 0}, {326, 0}}, panel_hidden[2][2] = {{-320, 0}, {640, 0}};

// The targets are stored so move_base_panels can tell arrival; panels_settled stays 0 until a
// panel reaches its target.
void slide_panels(const int (&from)[2][2], const int (&to)[2][2]) {
  for (int i = 0; i < 2; ++i) {
    base_panels[i].tween.set_mode(3);
    base_panels[i].tween.set_speed(5);
    base_panels[i].tween.set_move(from[i][0], from[i][1], to[i][0], to[i][1]);
    base_panels[i].target_x = float(to[i][0]);
    base_panels[i].target_y = float(to[i][1]);
  }
  panels_settled = 0;
  play_sfx(sfx_base_slide, 0);
}

void stay_in_base() {
  base_sub_mode = base_overview;
  top_menu_page = page_none;
  top_menu_cursor = 0;
  play_sfx(sfx_base_back, 0);
}

// Right steps on and Left back, each wrapping between the two buttons with its own sound: both
// in one frame step there and back.
void move_leave_choice() {
  // key_repeat lets a held arrow keep stepping.
  const bool right = grp_input.key_repeat(key_right) != 0, left = grp_input.key_repeat(key_left) != 0;
  // With two buttons, both directions step 0 to 1 and 1 to 0.
  if (right) leave_choice = leave_choice + 1 > 1 ? 0 : leave_choice + 1;
  if (left) leave_choice = leave_choice - 1 < 0 ? 1 : leave_choice - 1;
  // One cursor sound per arrow read, so two when both are held.
  for (int i = 0; i < int(right) + int(left); ++i) play_sfx(sfx_base_cursor, 0);
  // Set so arbitrate_mouse lets the next mouse movement pass without updating drag_anchor.
  if (right || left) mouse_keyboard_lock = 1;
}

void leave_now() {
  play_sfx(sfx_base_leave, 0);
  leave_base_camp();
}

}  // namespace

// With no exiles the camp is left at once with no question; otherwise the box opens with choice 1,
// stay, selected.
void begin_leaving() {
  top_menu_cursor = page_leave;
  if (!exile_count()) {
    leave_now();
    return;
  }
  base_sub_mode = base_leave_confirm;
  leave_choice = 1;
  play_sfx(sfx_base_open, 0);
}

// Ctrl, Escape and the right mouse button all cancel.
bool cancel_pressed() {
  return grp_input.key_press(key_lctrl) || grp_input.key_press(key_rctrl) || grp_input.key_press(key_escape) ||
         grp_input.key_press(key_mouse2);
}

bool confirm_pressed() { return grp_input.key_press(key_enter) || grp_input.key_press(key_space); }

// The first frame the pointer differs from the anchor while the lock is set only clears the lock;
// the next such frame records the new position.
void arbitrate_mouse() {
  if (mouse_x == drag_anchor[0] && mouse_y == drag_anchor[1]) return;
  if (mouse_keyboard_lock) {
    mouse_keyboard_lock = 0;
    return;
  }
  drag_anchor[0] = mouse_x;
  drag_anchor[1] = mouse_y;
}

// The cursor starts on button 1 with no page open and the house command cleared.
void open_top_menu() {
  top_menu_cursor = 1;
  house_command = 0;
  base_sub_mode = base_top_menu;
  top_menu_page = page_none;
}

void select_top_menu_page(int page) {
  // The cursor and the page share one number, the top-bar button's.
  top_menu_cursor = top_menu_page = page;
  base_camera.set_point_interp(1);
  base_camera.set_dist_interp(1);
  // Each page opens on the head of its list: a top row kept from a longer list (an earlier visit,
  // another game) would show an empty page while the keys act on a row not shown.
  if (page == page_build) update_kind_unlocks(), build_list_top = 0;
  if (page == page_houses) build_house_table(), house_table_top = 0;
  if (page == page_residents) reset_residents_screen();
}

// A page is at rest once the panels have settled and sub_screen_delay has run down to zero.
bool page_at_rest() { return panels_settled == 1 && sub_screen_delay == 0; }

void open_top_menu_page(int page) {
  open_top_menu();
  select_top_menu_page(page);
}

// From a page to leave: panels slide out and the saved view returns. Page to page: only a switch
// sound, the panels stay. From no page to another page: panels slide in and the current view is
// saved. From no page to leave: nothing more here.
void open_page_from_top_bar(int page) {
  const bool from_a_page = top_menu_page != page_none;
  // Every screen behind the houses page (commands, workers, workshops, formation, training,
  // magic) leaves it on its list.
  if (top_menu_page == page_houses) houses_state = houses_list;
  open_top_menu_page(page);
  if (from_a_page) {
    if (page == page_leave) {
      slide_panels_out();
      set_base_camera(page_entry_view);
    } else {
      play_sfx(sfx_base_switch, 0);
    }
  } else if (page != page_leave) {
    slide_panels_in();
    page_entry_view = base_view;
  }
}

void slide_panels_in() { slide_panels(panel_hidden, panel_rest); }
void slide_panels_out() { slide_panels(panel_rest, panel_hidden); }

// Each frame both panels advance and are drawn where their tweens now stand.
void move_base_panels() {
  for (int i = 0; i < 2; ++i) {
    BasePanel& p = base_panels[i];
    p.tween.update();
    int x = 0, y = 0;
    p.tween.get_pos(&x, &y);
    draw_base_sprite(base_panel_act, std::uint16_t(3 + i), x, y);
    // A panel still moving changes nothing else.
    if (float(x) != p.target_x || float(y) != p.target_y) continue;
    panels_settled = 1;
    if (base_sub_mode != base_top_menu) continue;
    // While the top menu is open, a panel at its target sets sub_screen_delay to 2 and, on the
    // houses commands screen, puts the pointer at (304, 78).
    sub_screen_delay = 2;
    if (top_menu_page == page_houses && houses_state == houses_commands) grp_input.set_mouse_pos(304, 78);
  }
}

// Button b is hit for y from 1 to 29 and x strictly between its edge and edge + 30; 0 means no
// button.
int top_bar_button_at(int x, int y) {
  if (y <= 0 || y >= 30) return 0;
  for (int b = 1; b <= 4; ++b)
    if (x > top_bar_edges[b] && x < top_bar_edges[b] + 30) return b;
  return 0;
}

int click_top_bar(int x, int y, bool own_page_too) {
  const int b = top_bar_button_at(x, y);
  // Clicking the page already open does nothing unless own_page_too; a return of 1 means a page
  // was opened.
  if (!b || (b == top_menu_page && !own_page_too)) return 0;
  open_page_from_top_bar(b);
  return 1;
}

void close_page_to_overview() {
  base_sub_mode = base_overview;
  top_menu_page = page_none;
  top_menu_cursor = 0;
  slide_panels_out();
  set_base_camera(page_entry_view);
}

// Also resets the list row to 1 and clears the tooltip before closing.
void back_to_overview() {
  list_row = 1;
  base_tooltip[0] = 0;
  close_page_to_overview();
}

void input_top_menu() {
  switch (top_menu_page) {
    case page_none: {
      if (grp_input.key_press(key_mouse1) && click_top_bar(mouse_x, mouse_y)) return;
      if (cancel_pressed()) {
        stay_in_base();
        return;
      }
      // The cursor stops at 1 and 4 rather than wrapping; the sound plays even at the ends.
      if (grp_input.key_press(key_left)) {
        if (--top_menu_cursor < 1) top_menu_cursor = 1;
        play_sfx(sfx_base_switch, 0);
      } else if (grp_input.key_press(key_right)) {
        if (++top_menu_cursor > 4) top_menu_cursor = 4;
        play_sfx(sfx_base_switch, 0);
      } else if (confirm_pressed()) {
        open_page_from_top_bar(top_menu_cursor);
        page_entry_view = base_view;  // the leave page too
      }
      return;
    }
    case page_build: input_build_screen(); return;
    case page_residents: input_residents_screen(); return;
    case page_houses:
      // The workers page stands in the houses page's place while it is open.
      if (houses_state == houses_workers) input_workers_screen();
      else input_houses_screen();
      return;
    case page_leave:
      // Waits for the panels to settle before asking.
      if (panels_settled) begin_leaving();
      return;
    default: return;
  }
}

void input_leave_confirm() {
  arbitrate_mouse();
  const int x = leave_box_x, y = leave_box_y;
  // The button row spans y + 61 to y + 94.
  const bool in_row = mouse_y > y + 60 && mouse_y < y + 95;
  hover_yes_no_buttons(x + 54, x + 91, y + 60, y + 95, &leave_choice);
  if (cancel_pressed()) {
    stay_in_base();
    return;
  }
  if (confirm_pressed()) {
    // Choice 1 is stay and 0 is leave.
    if (leave_choice == 1) stay_in_base();
    else leave_now();
    return;
  }
  if (grp_input.key_press(key_mouse1) && in_row) {
    // A click on the leave button while stay is chosen does nothing; the arrows are read on.
    if (mouse_x > x + 54 && mouse_x < x + 91 && leave_choice == 0) {
      leave_now();
      return;
    }
    // The stay button works whichever choice is selected.
    if (mouse_x > x + 144 && mouse_x < x + 181) {
      stay_in_base();
      return;
    }
  }
  // Arrows are read only when no cancel, confirm or button click ended the frame's input.
  move_leave_choice();
}

void draw_leave_confirm() {
  const int x = leave_box_x, y = leave_box_y;
  draw_yes_no_frame(x, y, leave_choice);
  draw_text_at(base_font_15, x + 50, y + 18, "\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB1\x4E\xA6\xDB\xB0\xCA\xC5\x58\xB3\x76", text_colours[20], GLYPH_BOLD_SHADOW);  // 流放居民將自動驅逐
  // The second line uses an advance of 18, then 15 is restored for the rest of the base's text.
  base_font_15.set_advance(18);
  draw_text_at(base_font_15, x + 80, y + 35, "\xBD\x54\xA9\x77\xC2\xF7\xB6\x7D", text_colours[20], GLYPH_BOLD_SHADOW);  // 確定離開
  base_font_15.set_advance(15);
}

// Drawing the text twice, one pixel apart, thickens it.
void draw_bold(GlyphFont& font, int x, int y, const char* text, int colour) {
  draw_text_at(font, x, y, text, text_colours[colour], GLYPH_PLAIN);
  draw_text_at(font, x + 1, y, text, text_colours[colour], GLYPH_PLAIN);
}

void draw_base_hud() {
  // Bar panel QQ 0 at the top and QQ 1 at y 445.
  draw_base_sprite(base_panel_act, 0, 0, 0);
  draw_base_sprite(base_panel_act, 1, 0, 445);
  for (int b = 1; b <= 4; ++b) {
    const bool lit = top_menu_cursor == b;
    // Button 4 is drawn only while lit.
    if (b == 4 && !lit) continue;
    // Unlit button b uses QQ 2*(b-1), lit the next one: e.g. button 3 lit is QQ 5.
    draw_base_sprite(base_icon_act, std::uint16_t(2 * (b - 1) + (lit ? 1 : 0)), top_bar_edges[b], 1);
  }
  char text[5][16];
  // Left-aligned: money 6 wide, the materials 5.
  std::snprintf(text[0], sizeof text[0], "%-6d", party_money);
  std::snprintf(text[1], sizeof text[1], "%-5d", party_metal);
  std::snprintf(text[2], sizeof text[2], "%-5d", party_wood);
  std::snprintf(text[3], sizeof text[3], "%-5d", party_coal);
  population_text(text[4], sizeof text[4]);
  for (int i = 0; i < 5; ++i) draw_bold(base_font_12, resource_field_x[i], 12, text[i], 15);
  draw_text_at(base_font_16, 50, 455, base_tooltip, text_colours[14], GLYPH_BOLD_OUTLINE);
}

void population_text(char* out, int size) {
  int capacity = 0, residents = 0, idle = 0;
  population_count(&capacity, &residents, &idle);
  // Written as residents/capacity, each at least 3 wide.
  std::snprintf(out, std::size_t(size), "%3d/%-3d", residents, capacity);
}

int hud_name_at(int x, int y) {
  // Button names hover from edge to edge + 24 with y 0-29, narrower than top_bar_button_at's click
  // area.
  for (int b = 1; b <= 4; ++b)
    if (x >= top_bar_edges[b] && x < top_bar_edges[b] + 25 && y >= 0 && y < 30) {
      std::snprintf(base_tooltip, sizeof base_tooltip, "%s", button_names[b]);
      return 1;
    }
  for (int i = 0; i < 5; ++i)
    if (x >= resource_field_x[i] - 23 && x < resource_field_x[i] - 4 && y >= 7 && y < 25) {
      std::snprintf(base_tooltip, sizeof base_tooltip, "%s", field_names[i]);
      return 1;
    }
  return 0;
}

namespace {
// A copy of the last bar message, so the hover step can tell whether the tooltip still shows it.
char bar_message[sizeof base_tooltip] = {};
}

void show_bar_message(const char* text) {
  std::snprintf(base_tooltip, sizeof base_tooltip, "%s", text);
  std::snprintf(bar_message, sizeof bar_message, "%s", text);
}

void empty_base_tooltip() {
  // While the tooltip still holds the bar message it stays; once a hover name overwrites it,
  // moving off clears both. E.g. after show_bar_message, empty ground keeps it, but a top-bar
  // hover followed by empty ground clears it.
  if (bar_message[0] && std::strcmp(base_tooltip, bar_message) == 0) return;
  bar_message[0] = 0;
  base_tooltip[0] = 0;
}

void hud_tooltip() {
  if (!hud_name_at(mouse_x, mouse_y)) empty_base_tooltip();
}

// Returns 0 when the act cannot be had; a model act returns 1 but draws nothing.
int draw_base_sprite(std::uint16_t act, std::uint16_t qq, int x, int y) {
  ActInstance a{};
  a.act = act;
  a.qq = qq;
  if (!Take_3dActData(&a)) return 0;
  // Sprites and image quads alike go to the screen point as 2D pictures.
  if (a.kind != act_kind_model) draw_act_instance(&a, x, y, 0);
  return 1;
}

void draw_type_badge(int kind, int x, int y) {
  constexpr std::uint16_t type_badge_act = 9098;
  // The badge QQ of act 9098 comes from get_kind_badge.
  draw_base_sprite(type_badge_act, std::uint16_t(get_kind_badge(std::uint16_t(kind))), x, y);
}

void draw_house_icon(int kind, int level, std::uint16_t qq, float x, float y, float z) {
  static ActInstance icon;
  // Kind 17's level is capped at 2: e.g. level 4 uses act 9921 + 2 = 9923. Kind 16 uses 9915 +
  // level and any other kind 9900 + kind.
  const int lvl = kind == 17 && level > 2 ? 2 : level;
  icon.act = kind == 16 ? std::uint16_t(9915 + lvl) : kind == 17 ? std::uint16_t(9921 + lvl) : std::uint16_t(9900 + kind);
  icon.qq = qq;
  // The angle grows 1 per call, even when the act cannot be had.
  hud_icon_angle += 1.0f;
  if (!Take_3dActData(&icon)) return;
  if (icon.kind == act_kind_model) draw_act_model(&icon, x, y, z, 0, hud_icon_angle, 0, 1, 1, 1, 0xFFFFFFFF, 0);
  else if (icon.kind == act_kind_sprite) draw_act_instance(&icon, 190, 75, 0);
}

void reset_tab_bounce_for_base() {
  menu_tab_bounce = BounceMotion{};
  // The bounce rests at y 42 and starts there, not yet started, with speed 3, gravity 0.5 and
  // repeat set.
  menu_tab_bounce.rest.y = menu_tab_bounce.current.y = 42.0f;
  menu_tab_bounce.bounce_speed = 3.0f;
  menu_tab_bounce.gravity = 0.5f;
  menu_tab_bounce.started = 0;
  menu_tab_bounce.repeat = 1;
}
