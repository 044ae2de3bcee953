// The houses page.
#include "base/pages/houses_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_scene.h"
#include "base/base_top_menu.h"
#include "base/kit/list_scroll.h"
#include "base/rules/escort.h"
#include "base/rules/exiles.h"
#include "base/rules/house_costs.h"
#include "base/rules/house_kinds.h"
#include "base/rules/house_table.h"
#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "base/kit/yes_no_box.h"
#include "base/camp_pages.h"
#include "base/kit/cost_icons.h"
#include "base/kit/nine_row_list.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_data.h"
#include "data/magic_study.h"
#include "data/object_db.h"
#include "g3d/motion.h"
#include "g3d/renderer.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/cursor.h"
#include "ui/menu/menu_system.h"
#include "ui/paragraph.h"
#include "ui/talk_msg.h"
#include "ui/text_draw.h"
#include "ui/window_frame.h"

// Number of valid entries in house_commands. fill_house_commands sets it from its table and
// clear_house_commands zeroes it; house_command is a 1-based index into these entries.
int house_command_count = 0;
// Six slots hold any table fill_house_commands copies, since the longest of them has four entries.
HouseCommand house_commands[6] = {};
// Set to 1 once an upgrade is paid. While it is 1, input_commands ignores all input. draw_details
// sets it back to 0 when effect 2 ends.
int upgrade_running = 0;
// Indexed by a command's name value (1..6), so entry 0 is never shown; houses_tooltip reads it.
const char* const house_command_names[7] = {"", "\xA5\xCD\xB2\xA3", "\xB0\x74\xB8\x6D", "\xA4\xC9\xAF\xC5", "\xA9\xEE\xB0\xA3", "\xAD\xD7\xBD\x6D", "\xAA\x6B\xB3\x4E"};  // 生產 配置 升級 拆除 修練 法術

namespace {

// Every hit test derives from these origins. For example, visible row i spans y list_y+60+35i to
// list_y+90+35i, so row 0 covers 102..132.
constexpr int list_x = 27, list_y = 42, detail_x = 260, detail_y = 42;
// These values index house_command_names and are the cases perform_command switches on.
enum CommandName : std::uint16_t { cmd_produce = 1, cmd_staff = 2, cmd_upgrade = 3, cmd_demolish = 4, cmd_train = 5, cmd_magic = 6 };
// Filled by select_house_row. With no row highlighted, the label is 0 and the level is 1.
int selected_label = 0, selected_level = 1;
int upgrade_house_id = 0;  // the house whose upgrade was paid: its level rises when the effect ends

void message(const char* text, int width, int height = 64) { add_txt_msg(224, 176, width, height, 50, 800, text, 2); }

// Every refusal on this page goes through here: the message box plus the refusal sound.
void refuse(const char* text, int width) {
  message(text, width);
  play_sfx(sfx_base_refused, 0);
}

// Leaves the command bar with nothing lit and an empty tooltip.
void to_list() {
  houses_state = houses_list;
  house_command = 0;
  base_tooltip[0] = 0;
}

// The highlighted row of the table (visible rows only) as the selected house, or none.
void select_house_row() {
  // Cleared first, so an out-of-range row leaves kind 0, which take_highlighted_house reads as no
  // house.
  selected_kind = selected_house_id = 0;
  selected_label = 0, selected_level = 1;
  // list_row counts from 1 among the visible rows. For example, top 3 and row 2 give table index
  // 4.
  const int i = house_table_top + list_row - 1;
  if (list_row < 1 || list_row > house_table_visible || i < 0 || i >= house_table_rows) return;
  const HouseTableRow& row = house_table[std::size_t(i)];
  selected_kind = row.kind, selected_house_id = row.id;
  // The clamp keeps later house_labels lookups inside the array.
  selected_label = std::clamp(int(row.label), 0, house_label_count - 1), selected_level = row.level;
}

// The highlighted house and its commands; null (no commands) when the row names none.
const HouseRecord* take_highlighted_house() {
  select_house_row();
  // Commands are cleared before any refill, so a row naming no house shows no command icons.
  clear_house_commands();
  const HouseRecord* h = selected_kind ? find_house(selected_house_id) : nullptr;
  if (h) fill_house_commands(selected_kind);
  return h;
}

void open_commands() {
  houses_state = houses_commands;
  house_command = 1;
  // The mouse lands inside the first icon's hit band (x 290..315, y 47..82), so hovering keeps
  // command 1 lit.
  grp_input.set_mouse_pos(detail_x + 44, detail_y + 36);
  base_tooltip[0] = 0;
  play_sfx(sfx_base_open, 0);
}

// The HUD's buttons: 1 when one opened another page (the frame's input ends).
bool hud_button() {
  if (!click_top_bar(mouse_x, mouse_y)) return false;
  // list_row restarts at 1, as perform_command also does before it opens a page.
  list_row = 1;
  return true;
}

void input_list() {
  base_camera.set_point_interp(3);
  base_camera.set_dist_interp(3);
  // Near the end of the table fewer rows show. For example, 10 rows with top 7 and 8 visible give
  // 3.
  const int visible = std::min(house_table_rows - house_table_top, house_table_visible);
  hover_row(list_x, list_y, visible, &list_row);
  if (cancel_pressed()) {
    // The scroll is reset before leaving, so the next visit starts at the first row.
    house_table_top = 0;
    back_to_overview();
    return;
  }
  if (grp_input.key_repeat(key_mouse1)) {
    if (hud_button()) return;
    bool on_row = false;
    // The row band is x 61..209 (exclusive). A click does not pick the row itself; hover_row
    // already set list_row.
    if (mouse_x > list_x + 33 && mouse_x < list_x + 183)
      for (int i = 0; i < visible; ++i) on_row |= mouse_y > list_y + 60 + 35 * i && mouse_y < list_y + 90 + 35 * i;
    // A row click opens the commands and the frame's keys are still read.
    if (on_row) {
      // Clicks land while the panels slide in but open nothing until page_at_rest.
      if (page_at_rest()) open_commands();
    }
    else if (click_scroll_bar(mouse_x, mouse_y, &house_table_top, house_table_rows)) return;
  }
  if (grp_input.key_repeat(key_left) || grp_input.key_repeat(key_right)) mouse_keyboard_lock = 1;
  if (grp_input.key_repeat(key_up)) {
    scroll_list_up(&house_table_top);
    mouse_keyboard_lock = 1;
    play_sfx(sfx_base_cursor, 0);
  }
  if (grp_input.key_repeat(key_down)) {
    scroll_list_down(&house_table_top, house_table_rows);
    // Keeps the highlight within the count of visible rows taken at the start of this frame.
    list_row = std::min(list_row, visible);
    mouse_keyboard_lock = 1;
    play_sfx(sfx_base_cursor, 0);
  }
  if (grp_input.key_repeat(key_page_up)) page_list_up(&house_table_top);
  if (grp_input.key_repeat(key_page_down)) page_list_down(&house_table_top, house_table_rows);
  // Enter follows the same rule as a row click: commands open only once the panels rest.
  if (confirm_pressed() && page_at_rest()) open_commands();
}

// On the house of the row highlighted now (input_commands takes it with its commands: a page
// drawn last, maybe in another visit or game, names nothing a command acts on); while the panels
// slide in nothing is done.
void perform_command() {
  if (!page_at_rest()) return;
  // A command of 0 or past the count does nothing. For example, a dwelling has one command, so 2
  // is ignored.
  if (house_command < 1 || house_command > house_command_count) return;
  const std::uint16_t name = house_commands[house_command - 1].name;
  const int kind = selected_kind;
  switch (name) {
    case cmd_demolish:
      // input_demolish demolishes on choice 0 and goes back on 1, so the box opens on going back.
      confirm_choice = 1;
      houses_state = houses_demolish;
      play_sfx(sfx_base_open, 0);
      return;
    case cmd_produce:
      list_row = 1;
      // Workshop kinds map to a group by range (≤6, ≤9, ≤12, above), and (kind-4)%3+1 gives the
      // index within it. For example, kind 8 gives armour 2, and kind 13 gives treasures 1.
      open_workshop_page(kind <= 6 ? base_weapons : kind <= 9 ? base_armour : kind <= 12 ? base_items : base_treasures,
                         (kind - 4) % 3 + 1);
      // The workshop page works on this house.
      picked_house_id = selected_house_id;
      play_sfx(sfx_base_open, 0);
      return;
    case cmd_staff:
      list_row = 1;
      if (kind == house_formation) open_formation_page();
      else open_workers_page();
      play_sfx(sfx_base_open, 0);
      return;
    case cmd_train:
    case cmd_magic:
      // Only training restarts list_row; the magic page keeps it.
      if (name == cmd_train) list_row = 1;
      open_training_page(name == cmd_magic);
      play_sfx(sfx_base_open, 0);
      return;
    case cmd_upgrade: {
      // fill_house_commands offers upgrade only to formation and training, so any other kind takes
      // the training cap here.
      const int top = kind == house_formation ? formation_max_level : training_max_level;
      if (selected_level >= top) {
        refuse("\xB5\xA5\xAF\xC5\xB3\xCC\xB0\xAA\xA1\x41\xB5\x4C\xAA\x6B\xA6\x41\xA4\xC9\xAF\xC5!%Q", 264);  // 等級最高，無法再升級!%Q
        return;
      }
      // In input_upgrade the first confirm press only sets this to 1 (lighting the button); a
      // second press upgrades.
      confirm_choice = 0;
      picked_house_id = selected_house_id;
      houses_state = houses_upgrade;
      play_sfx(sfx_base_open, 0);
      return;
    }
    default: return;
  }
}

void input_commands() {
  // While the upgrade effect runs, every key is ignored here, cancel included.
  if (upgrade_running == 1) return;
  // Refreshes house_commands and its count before any hit test below reads them.
  take_highlighted_house();
  // Hover lights an icon only when the keyboard has not locked the mouse. Icon i spans x
  // detail_x+30+30i..+55+30i, so icon 1 covers 320..345.
  if (!mouse_keyboard_lock && mouse_y > detail_y + 5 && mouse_y < detail_y + 40)
    for (int i = 0; i < house_command_count; ++i)
      if (mouse_x > detail_x + 30 + 30 * i && mouse_x < detail_x + 55 + 30 * i && house_command != i + 1) {
        house_command = i + 1;
        play_sfx(sfx_base_cursor, 0);
      }
  if (cancel_pressed()) {
    to_list();
    play_sfx(sfx_base_back, 0);
    return;
  }
  // The clamp to 1..count means that with three commands, right at 3 stays 3.
  if (grp_input.key_repeat(key_left)) house_command = std::max(1, house_command - 1), mouse_keyboard_lock = 1, play_sfx(sfx_base_cursor, 0);
  if (grp_input.key_repeat(key_right))
    house_command = std::min(house_command_count, house_command + 1), mouse_keyboard_lock = 1, play_sfx(sfx_base_cursor, 0);
  if (grp_input.key_repeat(key_up) || grp_input.key_repeat(key_down)) mouse_keyboard_lock = 1;
  if (grp_input.key_press(key_mouse1)) {
    if (hud_button()) return;
    const int visible = std::min(house_table_rows - house_table_top, house_table_visible);
    // A click on any visible row returns to the list; hover then picks the row.
    if (mouse_x > list_x + 33 && mouse_x < list_x + 183)
      for (int i = 0; i < visible; ++i)
        if (mouse_y > list_y + 60 + 35 * i && mouse_y < list_y + 90 + 35 * i) {
          to_list();
          play_sfx(sfx_base_open, 0);
          return;
        }
    // An icon click runs house_command, which hover has set to that icon unless the mouse was
    // locked; if it was locked, the key-lit command runs.
    if (mouse_y > detail_y + 5 && mouse_y < detail_y + 40)
      for (int i = 0; i < house_command_count; ++i)
        if (mouse_x > detail_x + 30 + 30 * i && mouse_x < detail_x + 55 + 30 * i) {
          perform_command();
          return;
        }
  }
  if (confirm_pressed()) perform_command();
}

// Callers pass the sound. Leaving here always resets confirm_choice to 0.
void back_to_commands(int sound) {
  houses_state = houses_commands;
  confirm_choice = 0;
  base_tooltip[0] = 0;
  play_sfx(sound, 0);
}

void input_demolish() {
  // The buttons share the band y 311..344.
  const bool in_row = mouse_y > 310 && mouse_y < 345;
  hover_yes_no_buttons(304, 341, 310, 345, &confirm_choice);
  if (cancel_pressed()) {
    back_to_commands(sfx_base_back);
    return;
  }
  if (grp_input.key_press(key_mouse1) && in_row) {
    // OK answers only while highlighted, and ends the frame either way; Cancel only answers
    // while highlighted. A click that answers nothing leaves the keys to be read.
    if (mouse_x > 304 && mouse_x < 341) {
      // The mouse path passes true; the keyboard path below takes the default.
      if (confirm_choice == 0) demolish_selected_house(true);
      return;
    }
    if (mouse_x > 394 && mouse_x < 431 && confirm_choice == 1) {
      back_to_commands(sfx_base_back);
      return;
    }
  }
  if (confirm_pressed()) {
    // Choice 1 is the back button and 0 demolishes, as in the mouse path.
    if (confirm_choice == 1) back_to_commands(sfx_base_back);
    else demolish_selected_house();
    return;
  }
  move_yes_no_choice(&confirm_choice, YesNoArrows::jump);
}

void input_upgrade() {
  if (cancel_pressed()) {
    back_to_commands(sfx_base_box_leave);
    return;
  }
  // The button spans x 491..581, y 233..256. A click upgrades at once, whatever confirm_choice
  // holds.
  if (grp_input.key_press(key_mouse1) && mouse_x > detail_x + 230 && mouse_x < detail_x + 322 &&
      mouse_y > detail_y + 190 && mouse_y < detail_y + 215) {
    upgrade_selected_house();
    return;
  }
  if (confirm_pressed()) {
    if (confirm_choice == 0) {
      confirm_choice = 1;
      play_sfx(sfx_base_box_leave, 0);
    } else {
      upgrade_selected_house();
    }
  }
}

// Why a dwelling may not go, or null.
const char* dwelling_refusal(const HouseRecord* h, int* width) {
  *width = 270;
  // Checks run in order and the first match wins. Width is set before any return, even when the
  // result is null.
  if (!has_spare_dwelling(h)) {
    *width = 264;
    return "\xBD\xD0\xAF\x64\xA4\x40\xB4\xC9\xA9\x7E\xA6\xED\xAB\xCE\xA7\x61~~%Q";  // 請留一棟居住屋吧~~%Q
  }
  // At most ten slots are checked, whatever the capacity.
  for (int i = 0; i < std::min(h->capacity, 10); ++i)
    if (h->residents[i].monster && h->residents[i].link) return "\xBD\xD0\xA5\xFD\xB8\xD1\xB0\xA3\xAB\xCE\xA4\xBA\xA9\xC7\xAA\xAB\xAB\xFC\xAC\xA3!%Q";  // 請先解除屋內怪物指派!%Q
  for (int i = 0; i < std::min(h->capacity, 10); ++i) {
    ItemData d{};
    // Only records that read successfully (result 1) with story_flag 1 block the demolition.
    if (h->residents[i].monster && read_Item(h->residents[i].monster, &d) == 1 && d.story_flag == 1)
      return "\xBC\x40\xB1\xA1\xA8\xA4\xA6\xE2\xA6\x73\xA6\x62\xB5\x4C\xAA\x6B\xA7\x52\xB0\xA3!%Q";  // 劇情角色存在無法刪除!%Q
  }
  // The exile list must take every resident, or they would be lost.
  if (exile_count() + h->resident_count > exile_entries - 1) {
    *width = 200;
    return "\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB9\x4C\xA6\x68\xA1\x41\xBD\xD0\xAD\xAB\xB7\x73\xB0\xB5\xBD\xD5\xBE\xE3!%Q";  // 流放居民過多，請重新做調整!%Q
  }
  return nullptr;
}

// A release that fails is told in the bottom bar when the mouse demolished, in a box otherwise.
void release_workers(HouseRecord* h, bool by_mouse) {
  // n counts positions from 1 and the loop stops once resident_count reaches 0. A true
  // release_worker result means the worker was released.
  for (int n = 1; n <= std::min(h->capacity, 10) && h->resident_count > 0; ++n) {
    if (release_worker(h, n)) continue;
    if (by_mouse) {
      // The bar copy fits base_tooltip and has no box suffix; the box copy below doubles % because
      // it passes through snprintf.
      char text[sizeof base_tooltip];
      // n - 1 shows the position counted from 0.
      std::snprintf(text, sizeof text, "\xC4\xC0\xA9\xF1 %s \xA4\xBA \xB2\xC4%d\xAD\xD3 \xA9\xC7\xAA\xAB\xA5\x58\xBF\xF9", house_kind_name(h->kind), n - 1);  // 釋放 %s 內 第%d個 怪物出錯
      show_bar_message(text);
      continue;
    }
    char text[96];
    std::snprintf(text, sizeof text, "\xC4\xC0\xA9\xF1 %s \xA4\xBA \xB2\xC4%d\xAD\xD3 \xA9\xC7\xAA\xAB\xA5\x58\xBF\xF9!%%Q", house_kind_name(h->kind), n - 1);  // 釋放 %s 內 第%d個 怪物出錯!%%Q
    message(text, 230, 90);
  }
}

void draw_rows() {
  // The shared selected_* values are set here, before draw_details or draw_upgrade_preview reads
  // them.
  select_house_row();
  ItemData d{};
  char text[64];
  for (int i = house_table_top; i < std::min(house_table_rows, house_table_top + house_table_visible); ++i) {
    const HouseTableRow& row = house_table[std::size_t(i)];
    const int y = list_y + 70 + 35 * (i - house_table_top);
    read_Item(house_level_object(row.kind, row.level), &d);
    // Kinds 16 and 17 above level 1 show icon level+41, so level 2 uses icon 43.
    if ((row.kind == 16 || row.kind == 17) && row.level > 1)
      draw_base_sprite(base_icon_act, std::uint16_t(row.level + 41), list_x + 103, y - 7);
    const int label = std::clamp(int(row.label), 0, house_label_count - 1);
    // Only dwellings and the formation ground carry a label after the name.
    if (is_dwelling_kind(row.kind) || row.kind == house_formation) std::snprintf(text, sizeof text, "%s%s", d.NAME, house_labels[label]);
    else std::snprintf(text, sizeof text, "%s", d.NAME);
    draw_bold(base_font_16, list_x + 33, y, text, 15);
  }
}

// The upgrade preview names the next level alone, without the label.
void draw_name_and_help(const ItemData& d, bool labelled) {
  draw_base_sprite(base_icon_act, 49, detail_x + 10, detail_y + 224);
  draw_base_sprite(base_icon_act, 50, detail_x + 130, detail_y + 224);
  char text[64];
  if (labelled && (is_dwelling_kind(selected_kind) || selected_kind == house_formation))
    std::snprintf(text, sizeof text, " %s%s", d.NAME, house_labels[selected_label]);
  else
    std::snprintf(text, sizeof text, " %s", d.NAME);
  draw_bold(base_font_16, detail_x + 40, detail_y + 230, text, 15);
  // The shadow colour applies only to the help paragraph and is reset to 0 afterwards.
  base_font_16.set_shadow_color(text_colours[31]);
  draw_paragraph(&base_font_16, d.HELP, detail_x + 30, detail_y + 282, 4, 310, 15);
  base_font_16.set_shadow_color(0);
}

void draw_monster_name(std::uint16_t monster, int x, int y, int colour) {
  ItemData m{};
  // Slot 0 and unreadable records draw nothing.
  if (monster && read_Item(monster, &m) == 1) draw_bold(base_font_16, x, y, m.NAME, colour);
}

// The panel of the highlighted house's kind, with its commands.
void draw_kind_panel(const HouseRecord* h) {
  const int x = detail_x, y = detail_y;
  char text[32];
  // There are three panels: dwellings, other kinds up to 15 (workshops) with skill totals, and
  // everything else (formation or training).
  if (is_dwelling_kind(selected_kind)) {
    draw_base_sprite(base_panel_act, 12, x, y);
    draw_bold(base_font_16, x + 190, y + 60, "\xA9\x7E\xA5\xC1\xBC\xC6\xB6\x71", 15);  // 居民數量
    std::snprintf(text, sizeof text, "%d/%d", h->resident_count, h->capacity);
    draw_bold(base_font_12, x + 280, y + 63, text, 16);
  } else if (selected_kind <= 15) {
    draw_base_sprite(base_panel_act, 13, x, y);
    for (int i = 0; i < std::min(h->capacity, 10); ++i) draw_monster_name(h->residents[i].monster, x + 200, y + 113 + 25 * i, 18);
    const char* const skills[4] = {"\xA7\x4D\xAA\xF7", "\xBE\xE3\xB3\xC6", "\xBB\x73\xC3\xC4", "\xAF\xAB\xA7\xDE"};  // 冶金 整備 製藥 神技
    for (int k = 0; k < 4; ++k) {
      draw_bold(base_font_12, x + 200 + 60 * (k % 2), y + 54 + 20 * (k / 2), skills[k], 17);
      // The four skills form a 2×2 grid, with k%2 as the column and k/2 as the row. For example,
      // k=3 sits at x+260, y+74.
      std::snprintf(text, sizeof text, "%3d", h->skill_totals[k]);
      draw_bold(base_font_12, x + 230 + 60 * (k % 2), y + 54 + 20 * (k / 2), text, 16);
    }
  } else {
    draw_base_sprite(base_panel_act, selected_kind == house_formation ? 14 : 15, x, y);
    if (h->level > 1) draw_base_sprite(base_icon_act, std::uint16_t(h->level + 41), x + 115, y + 223);
    if (selected_kind == house_formation) {
      draw_bold(base_font_12, x + 225, y + 53, "\xA5\x44 \xC5\x40 \xBE\x72", 17);  // 主 護 駕
      // Slot 0 is the main guard. Slots 1..4 are reserves, capped by min(capacity, 5), and the
      // first one sits at y+138, under the heading.
      draw_monster_name(h->residents[0].monster, x + 220, y + 78, 25);
      draw_bold(base_font_12, x + 223, y + 113, "\xAB\xE1\xB3\xC6\xA7\xAF\xC5\x5D", 17);  // 後備妖魔
      for (int i = 1; i < std::min(h->capacity, 5); ++i) draw_monster_name(h->residents[i].monster, x + 220, y + 113 + 25 * i, 18);
    } else {
      draw_bold(base_font_12, x + 223, y + 53, "\xAE\x76\xBD\x64\xA7\xAF\xC5\x5D", 17);  // 師範妖魔
      draw_monster_name(h->residents[0].monster, x + 221, y + 78, 18);
      draw_bold(base_font_12, x + 223, y + 113, "\xBE\xC7\xB2\xDF\xAA\x6B\xB3\x4E", 17);  // 學習法術
      ItemData master{}, spell{};
      if (h->residents[0].monster && read_Item(h->residents[0].monster, &master) == 1 && master.teach_spell &&
          read_Item(master.teach_spell, &spell) == 1) {
        draw_bold(base_font_16, x + 221, y + 138, spell.NAME, 19);
        // Progress comes from the global current_study, not from this house's record.
        std::snprintf(text, sizeof text, "%4d/%d", current_study.progress, item_study_goal(spell));
        draw_bold(base_font_16, x + 210, y + 163, text, 16);
      }
    }
  }
}

void draw_details() {
  draw_rows();
  // With no row highlighted (a row past the table) there is no house: no kind's panel and no
  // model, but the name line, the help and a running upgrade's finish as on any frame.
  const HouseRecord* h = take_highlighted_house();
  if (h) draw_kind_panel(h);
  const int x = detail_x, y = detail_y;
  // The lit icon is drawn at the bounce's absolute y; the others sit at y+10. step_bounce advances
  // once per frame, and the bounce stops when it reports done.
  const int hop = int(menu_tab_bounce.current.y) + 10;
  if (step_bounce(&menu_tab_bounce)) menu_tab_bounce.started = 0;
  for (int i = 0; i < house_command_count; ++i) {
    const bool lit = house_command == i + 1;
    // The lit icon's sprite is the one after its plain one.
    draw_base_sprite(base_icon_act, std::uint16_t(house_commands[i].icon + (lit ? 1 : 0)), x + 30 + 30 * i,
                     lit ? hop : y + 10);
  }
  ItemData d{};
  // With no row, this reads kind 0 at level 1.
  read_Item(house_level_object(selected_kind, selected_level), &d);
  draw_name_and_help(d, true);
  // The upgrade is finished in drawing, since input_commands ignores input while upgrade_running
  // is 1. The level rises on the first frame after effect 2 has gone.
  if (upgrade_running == 1 && !has_base_effect(2)) {
    upgrade_house_level(find_house(upgrade_house_id));
    upgrade_running = 0;
  }
  if (h) draw_house_icon(selected_kind, h->level, 1, 5800, 1000, 2500);
}

void draw_upgrade_preview() {
  draw_rows();
  // Dims the whole 640×480 screen under the preview.
  renderer.draw_rect(0, 0, 640, 480, 0x50000000, 2);
  const HouseRecord* h = find_house(selected_house_id);
  // With no commands, the upgrade state shows no icons and gets no command tooltip.
  clear_house_commands();
  if (!h || (selected_kind != house_formation && selected_kind != house_training)) return;
  const int top = selected_kind == house_formation ? formation_max_level : training_max_level;
  draw_base_sprite(base_panel_act, 12, detail_x, detail_y);
  // Icon level+42 equals (level+1)+41, the icon draw_details uses for the next level.
  if (h->level < top)
    draw_base_sprite(base_icon_act, std::uint16_t(h->level + 42), detail_x + (selected_kind == house_formation ? 100 : 115),
                     detail_y + 223);
  ItemData next{};
  // The preview and its cost both describe level+1.
  read_Item(house_level_object(selected_kind, h->level + 1), &next);
  check_build_cost(next);
  draw_house_costs(next, true);
  draw_name_and_help(next, false);
  draw_house_icon(selected_kind, h->level + 1, 1, 5800, 1000, 2500);
}

}  // namespace

void clear_house_commands() {
  for (HouseCommand& c : house_commands) c.icon = 0;
  house_command_count = 0;
}

// Each entry pairs an icon sprite with a CommandName. Non-dwelling kinds up to 15 are workshops,
// and any other kind that is not formation gets the training table.
void fill_house_commands(int kind) {
  static const HouseCommand dwelling[] = {{20, cmd_demolish}};
  static const HouseCommand workshop[] = {{11, cmd_produce}, {14, cmd_staff}, {20, cmd_demolish}};
  static const HouseCommand formation[] = {{14, cmd_staff}, {17, cmd_upgrade}, {20, cmd_demolish}};
  static const HouseCommand training[] = {{23, cmd_train}, {17, cmd_upgrade}, {26, cmd_magic}, {20, cmd_demolish}};
  auto take = [](const auto& table) {
    // The count comes from the chosen table, so at most four entries are copied.
    house_command_count = int(std::size(table));
    for (int i = 0; i < house_command_count; ++i) house_commands[i] = table[i];
  };
  if (is_dwelling_kind(kind)) take(dwelling);
  else if (kind <= 15) take(workshop);
  else if (kind == house_formation) take(formation);
  else take(training);
}

void demolish_selected_house(bool by_mouse) {
  // When no house is found, the list state below is still restored.
  HouseRecord* h = house_of_selected_row();
  if (h) {
    if (is_dwelling_kind(h->kind)) {
      int width = 0;
      if (const char* why = dwelling_refusal(h, &width)) {
        refuse(why, width);
        return;
      }
      // Residents are exiled before the house goes inactive.
      if (h->resident_count) {
        for (int i = 0; i < std::min(h->capacity, 10); ++i)
          if (h->residents[i].monster) add_exile(h->residents[i].monster);
        message("\xAB\xCE\xA4\xBA\xA9\xC7\xAA\xAB\xAC\x79\xA9\xF1!%Q", 200);  // 屋內怪物流放!%Q
      }
    } else if (h->resident_count) {
      release_workers(h, by_mouse);
      message("\xAB\xCE\xA4\xBA\xA9\xC7\xAA\xAB\xA5\xF4\xB0\xC8\xB8\xD1\xB0\xA3!%Q", 264);  // 屋內怪物任務解除!%Q
    }
    // exiles_move_in runs only after the house is unmarked and inactive.
    unmark_house_cells(h);
    h->active = 0;
    exiles_move_in();
    play_sfx(sfx_base_demolished, 0);
  }
  // The highlight steps up one row but never below 1.
  list_row = std::max(1, list_row - 1);
  house_command = 0;
  houses_state = houses_list;
}

void upgrade_selected_house() {
  // The state is set first, so every later return, refusal or not, leaves the upgrade box.
  houses_state = houses_commands;
  HouseRecord* h = house_of_selected_row();
  if (!h) return;
  // Capped levels and kinds without an upgrade get only the refusal sound.
  if ((h->kind == house_formation && h->level >= formation_max_level) ||
      (h->kind == house_training && h->level >= training_max_level) ||
      (h->kind != house_formation && h->kind != house_training)) {
    play_sfx(sfx_base_refused, 0);
    return;
  }
  // build_site is set before paying; the effect below reads build_site[3] after pay_house_cost.
  build_site[0] = 5800, build_site[1] = 1100, build_site[2] = 2500;
  if (!pay_house_cost(h->kind, h->level + 1)) {
    refuse("\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC\xA1\x41\xB5\x4C\xAA\x6B\xA4\xC9\xAF\xC5!%Q", 264);  // 資源不足，無法升級!%Q
    return;
  }
  upgrade_running = 1;
  upgrade_house_id = h->id;
  // Effect 2 is the one draw_details waits on before raising the level of upgrade_house_id.
  add_base_effect(2, 5800, 1100, 2500, build_site[3], &h->act, h->rotation);
  play_sfx(sfx_base_upgrade, 0);
}

void input_houses_screen() {
  arbitrate_mouse();
  // Once panels_settled is 1, a tutorial that starts takes the whole frame and shows the busy
  // cursor.
  if (panels_settled == 1 && start_base_tutorial(flag_tutorial_houses)) {
    cursor_act.qq = base_cursor_busy;
    return;
  }
  switch (houses_state) {
    case houses_list: input_list(); break;
    case houses_commands: input_commands(); break;
    case houses_demolish: input_demolish(); break;
    case houses_upgrade: input_upgrade(); break;
    // Any unknown state falls back to the list.
    default: houses_state = houses_list; break;
  }
}

void draw_houses_panel() {
  draw_base_sprite(base_panel_act, 11, list_x, list_y);
  draw_base_sprite(base_panel_act, 5, list_x + 188, list_y + 58);
  draw_list_thumb(list_x + 194, list_y + 88, house_table_top, house_table_rows, house_table_visible);
  draw_text_at(base_font_16, list_x + 50, list_y + 21, "\xB2\x7B\xA6\xB3\xAB\xCE\xAA\xD9\xB2\x4D\xB3\xE6", text_colours[20], GLYPH_BOLD_OUTLINE);  // 現有屋舍清單
  // The bar is grey while the commands are open and white otherwise. Its y follows list_row, so
  // row 3 sits at list_y+130.
  draw_select_bar(list_x + 23, list_y + 60 + 35 * (list_row - 1), 160, 30,
                  houses_state == houses_commands ? 0x78696969 : 0x78FFFFFF);
  if (houses_state == houses_upgrade) draw_upgrade_preview();
  else draw_details();
  draw_text_at(base_font_16, detail_x + 215, detail_y + 20, houses_state == houses_upgrade ? "\xA4\xC9\xAF\xC5\xBB\xDD\xA8\x44" : "\xAB\xCE\xAA\xD9\xB8\xEA\xAE\xC6",  // 升級需求 屋舍資料
               text_colours[20], GLYPH_BOLD_OUTLINE);
  if (houses_state == houses_demolish) {
    draw_yes_no_box(confirm_box_x, confirm_box_y, 60, 20, "\xAB\xCE\xAA\xD9\xA9\xEE\xB0\xA3\xBD\x54\xA9\x77", confirm_choice);  // 屋舍拆除確定
  }
  if (houses_state == houses_upgrade) {
    draw_text_at(base_font_16, detail_x + 50, detail_y + 20, "\xA4\xC9\xAF\xC5\xB9\x77\xC4\xFD", text_colours[20], GLYPH_BOLD_OUTLINE);  // 升級預覽
    draw_base_sprite(base_icon_act, 42, detail_x + 295, detail_y + 190);
    draw_bold(base_font_12, detail_x + 235, detail_y + 200, "\xBD\x54\xA9\x77\xA4\xC9\xAF\xC5", 17);  // 確定升級
    // The frame shows the button that the first confirm press lit.
    if (confirm_choice == 1) draw_select_frame(detail_x + 270, detail_y + 202, 92, 25);
  }
}

void houses_tooltip() {
  // With no commands, the tooltip is left as it was.
  if (house_command_count <= 0) return;
  // This band (y 53..73, x from detail_x+28+30i) is narrower than the click band.
  if (mouse_y > detail_y + 10 && mouse_y < detail_y + 32) {
    for (int i = 0; i < house_command_count; ++i)
      if (mouse_x > detail_x + 28 + 30 * i && mouse_x < detail_x + 50 + 30 * i)
        std::snprintf(base_tooltip, sizeof base_tooltip, "%s", house_command_names[house_commands[i].name]);
    return;
  }
  // Outside the icon band the tooltip shows a HUD name, or is emptied when there is none.
  if (!hud_name_at(mouse_x, mouse_y)) empty_base_tooltip();
}
