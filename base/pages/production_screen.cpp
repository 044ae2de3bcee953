// The production pages.
#include "base/pages/production_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "base/rules/house_kinds.h"
#include "base/rules/houses.h"
#include "base/kit/list_scroll.h"
#include "base/rules/recipe.h"
#include "base/kit/yes_no_box.h"
#include "base/camp_pages.h"
#include "base/pages/production_screen_seams.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "data/maps_lookups.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/cursor.h"
#include "ui/paragraph.h"
#include "ui/talk_msg.h"
#include "ui/text_draw.h"
#include "ui/window_frame.h"

// The key every recipe pass hands to read_maps_recipe on each call; the pass keeps reading ids
// until that call returns 0.
int production_recipe_key = 1;

namespace {

// Screen layout: the recipe list's frame, the detail frame to its right and the order panel over
// them. List rows start at list_y + 75 and are 25 pixels high.
constexpr int list_x = 27, list_y = 42, detail_x = 260, detail_y = 42, panel_x = 215, panel_y = 160;
constexpr int box_x = 215, box_y = 280;  // the treasures' confirmation box
// A non-treasure piece can be ordered only while at most 98 are held, and plus keeps held +
// quantity at 99 or below.
constexpr int held_cap = 99;
// The equip slots production_held searches on each role when the bag holds none of a piece.
constexpr int treasure_slots[] = {4, 5};

// One entry per workshop sub-mode. family_index subtracts base_weapons from the sub-mode, and the
// wrappers at the end use fixed indices 0 to 3, so this order and screens' order must follow the
// sub-modes. Only the treasures set the one-piece flag, which brings a yes/no box instead of the
// quantity panel.
const ProductionFamily families[] = {
    {base_weapons, 1, "\xA5\x69\xA5\xCD\xB2\xA3\xAA\x5A\xBE\xB9\xB2\x4D\xB3\xE6",  // 可生產武器清單
     "\xB2\x7B\xA6\xB3\xBB\xDD\xA8\x44\xB8\xEA\xB7\xBD", flag_tutorial_weapons, false,  // 現有需求資源
     input_weapon_workshop, draw_weapon_workshop, list_weapon_recipes},
    {base_armour, 2, "\xA5\x69\xA5\xCD\xB2\xA3\xA8\xBE\xA8\xE3\xB2\x4D\xB3\xE6",  // 可生產防具清單
     "\xB2\x7B\xA6\xB3\xAF\x53\xAE\xED\xB8\xEA\xB7\xBD", 0, false,  // 現有特殊資源
     input_armour_workshop, draw_armour_workshop, list_armour_recipes},
    {base_items, 0, "\xA5\x69\xA5\xCD\xB2\xA3\xB9\x44\xA8\xE3\xB2\x4D\xB3\xE6",  // 可生產道具清單
     "\xB2\x7B\xA6\xB3\xAF\x53\xAE\xED\xB8\xEA\xB7\xBD", 0, false,
     input_item_workshop, draw_item_workshop, list_item_recipes},
    {base_treasures, 3, "\xA5\x69\xA5\xCD\xB2\xA3\xAA\x6B\xC4\x5F\xB2\x4D\xB3\xE6",  // 可生產法寶清單
     "\xBD\x54\xA9\x77\xA5\xCD\xB2\xA3\xA6\xB9\xAA\x6B\xC4\x5F\xB6\xDC\x3F", 0, true,  // 確定生產此法寶嗎?
     input_treasure_workshop, draw_treasure_workshop, list_treasure_recipes},
};
// One list state per family at the same index. It survives leaving the page until
// reset_production_screens.
ProductionScreen screens[std::size(families)];

// Labels drawn beside p.skill_need[0..3] in the detail.
const char* const skill_names[4] = {"\xA7\x4D\xAA\xF7", "\xBE\xE3\xB3\xC6", "\xBB\x73\xC3\xC4",
                                    "\xAF\xAB\xA7\xDE"};  // 冶金 整備 製藥 神技

// Out-of-range sub-modes land on the nearest end: base_weapons - 1 gives 0 and base_weapons + 7
// gives 3.
int family_index(int sub_mode) { return std::clamp(sub_mode - base_weapons, 0, int(std::size(families)) - 1); }

// The scroll points at s.cursor and s.top, so list_keys and click_scroll move this screen's state
// directly. Its count is the rows as of this call.
ListScroll scroll_of(ProductionScreen& s) {
  return {&s.cursor, &s.top, int(s.rows.size()), production_page_rows, list_x, list_y};
}

// The row under the cursor, or null when the list shrank below it.
const ProductionRow* cursor_row(const ProductionScreen& s) {
  // top is the 0-based index of the first visible row and cursor is 1-based on the page: top 4 and
  // cursor 2 give index 5.
  const int i = s.top + s.cursor - 1;
  return i >= 0 && i < int(s.rows.size()) ? &s.rows[std::size_t(i)] : nullptr;
}

// Every narrator box sits at (224, 196) and is 64 pixels high; only its width varies.
void narrator_box(const char* text, int width) { add_txt_msg(224, 196, width, 64, 0, 0, text, 2); }

// Keeps the ordered piece, found at row n (1-based), under the cursor.
void follow_ordered(ProductionScreen& s, int n, bool affordable) {
  // top + cursor is the 1-based row under the cursor, so there is nothing to do when it already
  // equals n.
  if (n == s.top + s.cursor) return;
  if (!affordable) {
    // Scrolls the list so the cursor keeps its screen row where it can: n = 3 and cursor 5 give
    // top 0 and cursor 3.
    s.top = std::max(0, n - s.cursor);
    s.cursor = n - s.top;
    return;
  }
  // Moves the cursor and scrolls only when n is off the page. With n = top + production_page_rows
  // + 2, top becomes n - production_page_rows and the cursor lands on the last row.
  s.cursor = n - s.top;
  if (s.cursor < 1) s.top = n - 1, s.cursor = 1;
  else if (s.cursor > production_page_rows) s.top = n - production_page_rows, s.cursor = production_page_rows;
}

}  // namespace

// production_family and production_screen both go through family_index, so a sub-mode always pairs
// a family with its own state.
const ProductionFamily& production_family(int sub_mode) { return families[family_index(sub_mode)]; }
ProductionScreen& production_screen(int sub_mode) { return screens[family_index(sub_mode)]; }

void open_production_screen(int sub_mode) {
  base_sub_mode = sub_mode;
  // Makes the next list pass clamp a top row kept from an earlier, longer list.
  production_screen(sub_mode).opening = true;
}

void reset_production_screens() {
  for (ProductionScreen& s : screens) s = ProductionScreen{};
}

// The bag's count, or, for worn_too with none in the bag, one per role wearing the piece in slot 4
// or 5. With two roles wearing it the result is 2; a role wearing it in both slots counts once.
// Worn pieces are not added when the bag holds any.
int production_held(std::uint16_t object, bool worn_too) {
  int held = get_item_num(&party_bag, object);
  if (held || !worn_too) return held;
  for (const RoleData& r : gmRoleData)
    if (std::any_of(std::begin(treasure_slots), std::end(treasure_slots), [&](int slot) { return r.equip[slot] == object; }))
      ++held;
  return held;
}

namespace {

// One pass over the family's recipes: the rows and the piece record; the row count.
int pass_recipes(ProductionScreen& s, const ProductionFamily& f) {
  s.rows.clear();
  // Selects the family's category; read_maps_recipe then yields that category's ids one per call.
  select_maps_recipe(f.recipe_category);
  int n = 0;
  for (std::uint16_t id; (id = read_maps_recipe(std::uint16_t(production_recipe_key))) != 0;) {
    const int held = production_held(id, f.one_piece);
    // The row is pushed before its record is read. An unreadable piece still takes a row,
    // unreadable and skipped by the draw, and counts in n.
    s.rows.push_back({id, held, false});
    ++n;
    ItemData record{};
    if (read_Item(id, &record) != 1) continue;
    s.rows.back().readable = true;
    // n counts only the rows kept so far. If the cursor's row is popped below, the next kept row
    // gets the same n and overwrites piece.
    if (n == s.top + s.cursor) s.piece = record;
    // An order is running for this very piece. Its materials were already paid, so check_recipe
    // may now refuse it.
    const bool ordered = s.quantity > 0 && s.ordered == id;
    // A piece of level 0 stays listed whatever it costs; only its order is followed.
    bool affordable = true;
    if (record.level) {
      // Affordable means the recipe passes for one unit and, for the one-piece family, none is
      // held yet.
      affordable = check_recipe(&record, 1, 0) && !(f.one_piece && held > 0);
      if (!affordable && !ordered) {
        // Dropping the row and stepping n back keeps the numbering of the rows after it matching
        // what is drawn.
        s.rows.pop_back();
        --n;
        continue;
      }
    }
    // The cursor stays on the ordered piece, so that plus, minus and cancel act on its record.
    if (ordered && n != s.top + s.cursor) {
      // An ordered piece that has become unaffordable would otherwise vanish or move under the
      // cursor once its materials were paid.
      follow_ordered(s, n, affordable);
      s.piece = record;
    }
  }
  // n always equals rows.size(), since every pop undoes its push.
  return n;
}

}  // namespace

void list_production_recipes(ProductionScreen& s, const ProductionFamily& f) {
  // Runs each frame through f.list() in draw_workshop.
  const int n = pass_recipes(s, f);
  if (s.opening) {
    // A top row kept from a longer list of the family is brought back, and the pass run again
    // on the page it shows.
    s.opening = false;
    // Keeps the last page full: top stays between 0 and n - production_page_rows. The second pass
    // is needed because the first one chose piece with the old top.
    const int top = std::clamp(s.top, 0, std::max(0, n - production_page_rows));
    if (top != s.top) {
      s.top = top;
      pass_recipes(s, f);
    }
  }
  // deliver is set by finish_production_order once the message box closes. The materials were paid
  // while ordering, so delivery only puts the pieces in the bag.
  if (s.deliver == 1) {
    if (s.ordered && s.quantity > 0) add_item(&party_bag, s.ordered, std::uint16_t(s.quantity), 1);
    s.quantity = 0;
    s.ordered = 0;
    s.deliver = 0;
  }
}

void open_production_order(ProductionScreen& s, const ProductionFamily& f) {
  const ProductionRow* row = cursor_row(s);
  if (!row || !row->readable) return;  // the list shrank under the cursor
  // The piece of the row under the cursor now: a pointer that reached another row in this frame
  // moved the cursor after the last list pass copied the record.
  if (read_Item(row->object, &s.piece) != 1) return;
  // Refuses a treasure already held, or any other piece with more than 98 held.
  if (row->held > (f.one_piece ? 0 : held_cap - 1)) {
    char text[64];
    std::snprintf(text, sizeof text, "\xAD\xD3\xBC\xC6\xA4\x77\xB9\x46\xA4\x57\xAD\xAD%%Q");  // 個數已達上限%Q
    // The box's width grows by 5 pixels per byte of the message.
    narrator_box(text, 5 * int(std::strlen(text)) + 150);
    play_sfx(sfx_base_refused, 0);
    return;
  }
  if (!check_recipe(&s.piece, 1, 1)) {
    play_sfx(sfx_base_refused, 0);
    return;
  }
  // One unit is paid up front and each plus pays one more, so cancel refunds exactly quantity
  // units.
  pay_recipe(&s.piece, 1);
  s.state = production_order;
  s.quantity = 1;
  s.ordered = s.piece.object_id;
  s.panel_button = 0;
  play_sfx(sfx_base_open, 0);
}

void production_plus(ProductionScreen& s) {
  // Plus pays first and then checks the cap. With 97 held and quantity 2, quantity becomes 3, the
  // total of 100 is over 99, so quantity drops back to 2 and the unit is refunded.
  if (!check_recipe(&s.piece, 1, 0)) return;
  pay_recipe(&s.piece, 1);
  ++s.quantity;
  const ProductionRow* row = cursor_row(s);
  const int held = row ? row->held : 0;
  if (held + s.quantity > held_cap) {
    s.quantity = std::int16_t(held_cap - held);
    refund_recipe(&s.piece, 1);
  }
  play_sfx(sfx_base_quantity, 0);
}

void production_minus(ProductionScreen& s) {
  // Quantity never goes below 1; at 1 nothing is refunded, since that unit was paid on opening.
  if (s.quantity - 1 < 1) {
    s.quantity = 1;
  } else {
    --s.quantity;
    refund_recipe(&s.piece, 1);
  }
  play_sfx(sfx_base_quantity, 0);
}

void cancel_production_order(ProductionScreen& s) {
  s.state = production_list;
  // Returns every unit paid since open_production_order.
  if (s.quantity > 0) refund_recipe(&s.piece, s.quantity);
  s.quantity = 0;
  s.ordered = 0;
  play_sfx(sfx_base_back, 0);
}

void confirm_production_order(ProductionScreen& s, const ProductionFamily& f) {
  // Nothing is handed over here. The done state waits in finish_production_order for the message
  // to close, and the next list pass delivers.
  s.state = production_done;
  play_sfx(sfx_base_order_done, 0);
  char text[128];
  if (f.one_piece) {
    std::snprintf(text, sizeof text, "\xA7\xB9\xA6\xA8 %%C9%s%%C0%%Q", s.piece.NAME);  // 完成
    add_txt_msg(224, 196, 5 * int(std::strlen(text)) + 115, 64, 0, 0, text, 2);
  } else {
    std::snprintf(text, sizeof text, "\xA7\xB9\xA6\xA8 %%C9%s%%C0 X %d%%Q", s.piece.NAME, int(s.quantity));
    add_txt_msg(224, 196, 5 * int(std::strlen(text)) + 118, 64, 0, 0, text, 2);
  }
}

int finish_production_order(ProductionScreen& s, const ProductionFamily& f) {
  // Returns 0 each frame until the text box reports its end.
  if (check_txt_msg_end() != 1) return 0;
  s.deliver = 1;
  // Restores the family's sub-mode and clears the tooltip, so the list page comes back as it was.
  base_sub_mode = f.sub_mode;
  s.state = production_list;
  base_tooltip[0] = 0;
  play_sfx(sfx_base_open, 0);
  return 1;
}

namespace {

// Half-open bounds, unlike the strict comparisons used for hovering.
bool inside(int x0, int x1, int y0, int y1) { return mouse_x >= x0 && mouse_x < x1 && mouse_y >= y0 && mouse_y < y1; }

void leave_page(ProductionScreen& s) {
  // Back to the houses page on the house picked there. The cursor goes to the first row, but top
  // is kept for the next visit.
  open_houses_on(picked_house_id);
  s.cursor = 1;
  play_sfx(sfx_base_back, 0);
}

// The HUD's buttons from the page: 1 when one opened its page.
void input_list(ProductionScreen& s, const ProductionFamily& f) {
  const int count = int(s.rows.size());
  const int visible = std::min(count - s.top, production_page_rows);
  // Hovering moves the cursor over the visible rows before any key or click is read.
  hover_list_rows(list_x + 20, list_x + 180, list_y + 75, visible, &s.cursor);
  if (cancel_pressed()) {
    leave_page(s);
    return;
  }
  // With no rows only cancel works.
  if (!count) return;
  const ListScroll scroll = scroll_of(s);
  if (grp_input.key_repeat(key_mouse1)) {
    // A HUD button opens its page; the cursor returns to the first row and this frame's input
    // ends.
    if (click_top_bar(mouse_x, mouse_y)) {
      s.cursor = 1;
      return;
    }
    if (click_scroll(scroll, mouse_x, mouse_y)) return;
    // The "confirm production" button drawn in the detail frame.
    const bool on_button = mouse_x > detail_x + 230 && mouse_x < detail_x + 322 && mouse_y > detail_y + 240 &&
                           mouse_y < detail_y + 265;
    const bool on_row = on_list_rows(list_x + 20, list_x + 180, list_y + 75, visible);
    if (on_button || on_row) {
      open_production_order(s, f);
      return;
    }
  }
  // Confirm and the list keys are both read in the same frame, after any click.
  if (confirm_pressed()) open_production_order(s, f);
  list_keys(scroll);
  if (grp_input.key_repeat(key_f1)) {
    // Toggles the detail text between HELP and INFO.
    s.help = !s.help;
    play_sfx(sfx_base_switch, 0);
  }
}

// The order panel, or the treasures' confirmation box: hover and the two buttons.
void input_order(ProductionScreen& s, const ProductionFamily& f) {
  if (f.one_piece) {
    // panel_button holds the box's highlighted answer. answer_none means no choice this frame, and
    // any other answer but yes cancels.
    const YesNoAnswer a = input_yes_no_box(box_x, box_y, &s.panel_button);
    if (a == answer_yes) confirm_production_order(s, f);
    else if (a != answer_none) cancel_production_order(s);
    return;
  }
  // Hovering over OK (0) or cancel (1) highlights it, unless left or right last took the highlight
  // and set mouse_keyboard_lock.
  if (!mouse_keyboard_lock && mouse_y > panel_y + 170 && mouse_y < panel_y + 207)
    for (int i = 0; i < 2; ++i)
      if (mouse_x > panel_x + 76 + 90 * i && mouse_x < panel_x + 116 + 90 * i && s.panel_button != i) {
        s.panel_button = i;
        play_sfx(sfx_base_cursor, 0);
      }
  // Hover state for the minus (0) and plus (1) icons; draw_order_panel picks their sprite frames
  // from it.
  for (int i = 0; i < 2; ++i)
    s.minus_plus[i] = mouse_x > panel_x + 120 + 90 * i && mouse_x < panel_x + 150 + 90 * i &&
                      mouse_y > panel_y + 127 && mouse_y < panel_y + 152;
  if (cancel_pressed()) {
    cancel_production_order(s);
    return;
  }
  if (grp_input.key_repeat(key_mouse1)) {
    // A click acts only on the button already highlighted, so a click on the other button while
    // the keyboard lock holds does nothing.
    if (inside(panel_x + 76, panel_x + 116, panel_y + 170, panel_y + 207)) {
      if (s.panel_button == 0) confirm_production_order(s, f);
      return;
    }
    if (inside(panel_x + 166, panel_x + 206, panel_y + 170, panel_y + 207)) {
      if (s.panel_button == 1) cancel_production_order(s);
      return;
    }
    if (inside(panel_x + 210, panel_x + 245, panel_y + 132, panel_y + 162)) production_plus(s);
    else if (inside(panel_x + 120, panel_x + 155, panel_y + 132, panel_y + 162)) production_minus(s);
  }
  if (confirm_pressed()) {
    if (s.panel_button == 0) confirm_production_order(s, f);
    else cancel_production_order(s);
    return;
  }
  // Up adds one unit and down removes one, each with its payment or refund.
  if (grp_input.key_repeat(key_up)) production_plus(s);
  if (grp_input.key_repeat(key_down)) production_minus(s);
  const bool l = grp_input.key_repeat(key_left), r = grp_input.key_repeat(key_right);
  if (l || r) {
    s.panel_button = std::clamp(s.panel_button + (r ? 1 : -1), 0, 1);
    mouse_keyboard_lock = 1;
    play_sfx(sfx_base_cursor, 0);
  }
}

void input_workshop(int sub_mode) {
  const ProductionFamily& f = production_family(sub_mode);
  ProductionScreen& s = production_screen(sub_mode);
  // The tutorial's frame does nothing else, not even the pointer's tracking.
  if (s.state == production_list && f.tutorial_flag && panels_settled && start_base_tutorial(f.tutorial_flag)) {
    cursor_act.qq = base_cursor_busy;
    return;
  }
  // Runs after the tutorial check, since the tutorial's frame skips it.
  arbitrate_mouse();
  switch (s.state) {
    case production_list: input_list(s, f); break;
    case production_order: input_order(s, f); break;
    // The done state only waits for the message to close.
    default: finish_production_order(s, f); break;
  }
}

void draw_detail(const ProductionScreen& s) {
  const ItemData& p = s.piece;
  draw_base_sprite(p.object_id, 0, detail_x + 210, detail_y + 18);
  const std::uint16_t icons[4] = {33, 30, 31, 32};
  const int costs[4] = {p.cost_money, p.cost_metal, p.cost_wood, p.cost_coal};
  // The ok flags come in metal, wood, coal, money order, so money reads index 3. They, skill_ok
  // and material_ok are read after draw_workshop's check_recipe call on this piece.
  const int enough[4] = {resource_ok[3], resource_ok[0], resource_ok[1], resource_ok[2]};
  char text[32];
  for (int i = 0; i < 4; ++i) {
    draw_base_sprite(base_icon_act, icons[i], detail_x + 30, detail_y + 43 + 20 * i);
    std::snprintf(text, sizeof text, "%2d", costs[i]);
    draw_bold(base_font_12, detail_x + 60, detail_y + 53 + 20 * i, text, enough[i] ? 16 : 25);
    draw_bold(base_font_12, detail_x + 105, detail_y + 53 + 20 * i, skill_names[i], 17);
    std::snprintf(text, sizeof text, "%2d", int(p.skill_need[i]));
    draw_bold(base_font_12, detail_x + 140, detail_y + 53 + 20 * i, text, skill_ok[i] ? 16 : 25);
  }
  // The material list ends at the first empty entry or at recipe_material_entries.
  for (int j = 0; j < recipe_material_entries && recipe_materials[j].object; ++j) {
    ItemData m{};
    read_Item(recipe_materials[j].object, &m);
    std::snprintf(text, sizeof text, "%-12s", m.NAME);
    draw_bold(base_font_16, detail_x + 60, detail_y + 178 + 20 * j, text, material_ok[j] ? 15 : 25);
    std::snprintf(text, sizeof text, "%d", int(recipe_materials[j].per_unit));
    draw_bold(base_font_16, detail_x + 135, detail_y + 178 + 20 * j, text, material_ok[j] ? 15 : 25);
  }
  base_font_16.set_shadow_color(text_colours[31]);
  draw_paragraph(&base_font_16, s.help ? p.INFO : p.HELP, detail_x + 30, detail_y + 282, 4, 310, 15);
  base_font_16.set_shadow_color(0);
}

void draw_order_panel(const ProductionScreen& s, const ProductionFamily& f) {
  if (f.one_piece) {
    draw_yes_no_box(box_x, box_y, 40, 18, f.heading, s.panel_button);
    return;
  }
  // Dims the whole 640×480 screen behind the panel.
  renderer.draw_rect(0, 0, 640, 480, 0x50000000, 2);
  draw_base_sprite(base_panel_act, 21, panel_x, panel_y);
  draw_text_at(base_font_16, panel_x + 80, panel_y + 24, f.heading, text_colours[20], GLYPH_BOLD_OUTLINE);
  draw_bold(base_font_16, panel_x + 40, panel_y + 134, "\xA5\xCD\xB2\xA3\xBC\xC6\xB6\x71", 17);  // 生產數量
  draw_base_sprite(base_icon_act, s.minus_plus[1] ? 39 : 38, panel_x + 210, panel_y + 127);
  draw_base_sprite(base_icon_act, s.minus_plus[0] ? 41 : 40, panel_x + 120, panel_y + 127);
  // Sprite frames 7 and 9 show the highlighted OK and cancel buttons; 8 and 10 show them plain.
  draw_base_sprite(base_panel_act, s.panel_button == 0 ? 7 : 8, panel_x + 76, panel_y + 170);
  draw_base_sprite(base_panel_act, s.panel_button == 1 ? 9 : 10, panel_x + 160, panel_y + 170);
  char text[48];
  for (int j = 0; j < recipe_material_entries && recipe_materials[j].object; ++j) {
    ItemData m{};
    read_Item(recipe_materials[j].object, &m);
    // Each material is shown with the count the bag holds now.
    std::snprintf(text, sizeof text, "%-12s %4d", m.NAME, get_item_num(&party_bag, recipe_materials[j].object));
    draw_bold(base_font_16, panel_x + 87, panel_y + 60 + 20 * j, text, material_ok[j] ? 15 : 25);
  }
  std::snprintf(text, sizeof text, "%2d", int(s.quantity));
  draw_text_at(base_font_20, panel_x + 170, panel_y + 134, text, text_colours[24], GLYPH_BOLD_OUTLINE);
}

// The rows of list indices [from, to).
void draw_rows(const ProductionScreen& s, const ProductionFamily& f, int from, int to) {
  char text[48];
  for (int i = from; i < to; ++i) {
    const ProductionRow& row = s.rows[std::size_t(i)];
    ItemData d{};
    // An unreadable row leaves a gap at its place.
    if (!row.readable || read_Item(row.object, &d) != 1) continue;
    const int y = list_y + 83 + 25 * (i - s.top);
    std::snprintf(text, sizeof text, "%s", d.NAME);
    // Pieces with a level are listed only while affordable or ordered, so they take no greyed
    // colour.
    if (d.level) {
      base_font_16.set_shadow_color(text_colours[30]);
      draw_text_at(base_font_16, list_x + 33, y, text, text_colours[29], GLYPH_BOLD_OUTLINE);
      base_font_16.set_shadow_color(0);
    } else {
      // A treasure is made once: one held already greys it.
      const bool makeable = check_recipe(&d, 1, 0) && (f.one_piece ? row.held == 0 : row.held < held_cap);
      draw_bold(base_font_16, list_x + 33, y, text, makeable ? 15 : 21);
    }
    std::snprintf(text, sizeof text, "%2d", row.held);
    draw_bold(base_font_16, list_x + 148, y, text, 16);
  }
}

void draw_workshop(int sub_mode) {
  const ProductionFamily& f = production_family(sub_mode);
  ProductionScreen& s = production_screen(sub_mode);
  // The frame, thumb and bar show the list as the last frame's pass left it; this frame's pass
  // runs after them and draws the rows.
  const int listed = int(s.rows.size());
  draw_base_sprite(base_panel_act, 11, list_x, list_y);
  draw_base_sprite(base_panel_act, 20, detail_x, detail_y);
  draw_base_sprite(base_panel_act, 5, list_x + 188, list_y + 58);
  draw_list_thumb(list_x + 194, list_y + 88, s.top, listed, production_page_rows);
  const HouseRecord* shop = find_house(picked_house_id);
  draw_text_at(base_font_16, list_x + 65, list_y + 21, shop ? house_kind_name(shop->kind) : "", text_colours[20],
               GLYPH_BOLD_OUTLINE);
  draw_text_at(base_font_16, detail_x + 50, detail_y + 23, "\xA5\xCD\xB2\xA3\xBB\xDD\xA8\x44\xB8\xEA\xB7\xBD",  // 生產需求資源
               text_colours[20], GLYPH_BOLD_OUTLINE);
  draw_text_at(base_font_16, detail_x + 50, detail_y + 142, "\xAF\x53\xAE\xED\xBB\xDD\xA8\x44\xB8\xEA\xB7\xBD",  // 特殊需求資源
               text_colours[20], GLYPH_BOLD_OUTLINE);
  draw_bold(base_font_12, list_x + 55, list_y + 58, f.title, 17);
  draw_text_at(base_font_12, list_x + 28, list_y + 70, "----------------------", text_colours[17], GLYPH_PLAIN);
  draw_base_sprite(base_icon_act, 42, detail_x + 295, detail_y + 240);
  draw_bold(base_font_12, detail_x + 235, detail_y + 250, "\xBD\x54\xA9\x77\xA5\xCD\xB2\xA3", 17);  // 確定生產
  draw_bold(base_font_12, detail_x + 260, detail_y + 378, "F1\xBB\xA1\xA9\xFA\xA4\xC1\xB4\xAB", 23);  // F1說明切換
  // The selection bar uses last frame's row count, like the frame and thumb above it.
  if (listed) draw_select_bar(list_x + 20, list_y + 75 + 25 * (s.cursor - 1), 160, 25, 0x78FFFFFF);
  // Runs this frame's pass, and any delivery, before the rows are drawn.
  f.list();
  const int count = int(s.rows.size());
  if (!count) return;
  const int end = std::min(count, s.top + production_page_rows);
  const ProductionRow* row = cursor_row(s);
  // With no readable row under the cursor, only the rows are drawn: no detail and no order panel.
  if (!row || !row->readable) {
    draw_rows(s, f, s.top, end);
    return;
  }
  // The detail and the order panel follow the cursor's row: the rows below it stand over the
  // panel's dim.
  const int below = s.top + s.cursor;
  draw_rows(s, f, s.top, below);
  // Refreshes the ok flags that colour the detail's costs, skills and materials.
  check_recipe(&s.piece, 1, 0);
  draw_detail(s);
  if (s.state == production_order) draw_order_panel(s, f);
  draw_rows(s, f, below, end);
}

}  // namespace

// Both entry points dispatch through the current sub-mode's family to its wrappers below.
void input_production_screen() { production_family(base_sub_mode).input(); }
void draw_production_screen() { production_family(base_sub_mode).draw(); }

// Each wrapper ties one family index to its sub-mode; families' function pointers refer to these.
void input_weapon_workshop() { input_workshop(base_weapons); }
void draw_weapon_workshop() { draw_workshop(base_weapons); }
void list_weapon_recipes() { list_production_recipes(screens[0], families[0]); }
void input_armour_workshop() { input_workshop(base_armour); }
void draw_armour_workshop() { draw_workshop(base_armour); }
void list_armour_recipes() { list_production_recipes(screens[1], families[1]); }
void input_item_workshop() { input_workshop(base_items); }
void draw_item_workshop() { draw_workshop(base_items); }
void list_item_recipes() { list_production_recipes(screens[2], families[2]); }
void input_treasure_workshop() { input_workshop(base_treasures); }
void draw_treasure_workshop() { draw_workshop(base_treasures); }
void list_treasure_recipes() { list_production_recipes(screens[3], families[3]); }
