// The formation screen.
#include "base/pages/formation_screen.h"

#include <algorithm>
#include <cstdio>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "base/rules/escort.h"
#include "base/rules/house_kinds.h"
#include "base/rules/houses.h"
#include "base/kit/list_scroll.h"
#include "base/kit/monster_card.h"
#include "base/rules/residents.h"
#include "base/camp_pages.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/battle_fields.h"
#include "data/item_data.h"
#include "data/object_db.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/monster_model.h"
#include "ui/talk_msg.h"
#include "ui/text_draw.h"
#include "ui/window_frame.h"

// formation_row 0 is the exit row that starts a withdraw; rows from 1 are candidates on the shown
// page. The toggle, flipped by a developer key while withdrawing, shows the framed member's card.
int formation_row = 0, formation_card_toggle = 0;
int formation_state = formation_choose;
// formation_count is rewritten by count_formation_candidates on every draw. formation_cursor is
// the framed position 1-5, and 0 frames none.
int formation_top = 0, formation_count = 0, formation_cursor = 1;
// Written by each successful nth_formation_candidate call: the slot within the dwelling it found.
int formation_slot = 0;
// The monster the choosing card and the placing preview show. Set at draw for the highlighted row
// and at choose_row.
unsigned short formation_candidate = 0;
ActInstance formation_card_model;

namespace {

constexpr int list_x = 27, list_y = 42, panel_x = 260, panel_y = 42;
constexpr int page_rows = 12;
constexpr int member_slots = 5;
constexpr std::uint16_t armed_member = 170;  // the one member drawn with its weapon

// One model instance per position, indexed by position - 1.
ActInstance member_models[member_slots];

// Position boxes 1-5 from the position panel (exclusive bounds) and their highlight frames.
struct PositionBox {
  int x0, x1, y0, y1, frame_x, frame_y;
};
// Entry 0 is empty so a position indexes its box directly.
constexpr PositionBox position_boxes[6] = {
    {}, {145, 232, 91, 181, 184, 129}, {235, 322, 8, 98, 291, 48}, {235, 322, 168, 258, 291, 206},
    {55, 142, 168, 258, 79, 206}, {55, 142, 8, 98, 79, 50},
};

// A null house counts as having no members.
int members_of(const HouseRecord* f) { return f ? f->resident_count : 0; }
// The slots a ground may use: the smallest of its capacity, five, and house_slot_count. f must not
// be null here.
int slots_of(const HouseRecord* f) { return std::min({f->capacity, member_slots, house_slot_count}); }

// The slot of the member at the position, or -1.
int member_at(const HouseRecord* f, int position) {
  for (int i = 0; f && i < slots_of(f); ++i)
    if (f->residents[i].monster && formation_position(f, i) == position) return i;
  return -1;
}

// Every return to choosing puts the highlight back on the exit row.
void back_to_choosing(int sound) {
  formation_row = 0;
  formation_state = formation_choose;
  play_sfx(sound, 0);
}

void refuse(const char* text) {
  // The message box opens at (224, 176), 264 by 64, before the screen goes back to choosing.
  add_txt_msg(224, 176, 264, 64, 0, 0, text, 2);
  back_to_choosing(sfx_base_refused);
}

ListScroll candidate_list() {
  ListScroll s{&formation_row, &formation_top, formation_count, page_rows, list_x, list_y, true};
  s.up_arrow = up_arrow_to_exit_row;
  // Clicks on the scroll bar scroll without sound.
  s.bar_sound = false;  // only the keys and the pointer's rows sound on this list
  return s;
}

void start_withdrawing(HouseRecord* f) {
  if (!members_of(f)) {
    play_sfx(sfx_base_refused, 0);
    return;
  }
  formation_state = formation_withdraw;
  // On a full ground of one this is 0: no position is framed until the pointer or a key
  // chooses one, so that Enter does not send the guard away at once.
  formation_cursor = next_free_position(f) - 1;
  play_sfx(sfx_base_open, 0);
}

void choose_row(HouseRecord* f) {
  // Row 0 is the exit row, so choosing it starts a withdraw instead of a placing.
  if (formation_row == 0) {
    start_withdrawing(f);
    return;
  }
  formation_state = formation_place;
  // The preview shows the candidate chosen now, not the one the last draw highlighted.
  const HouseRecord* home = nth_formation_candidate(formation_row + formation_top);
  formation_candidate = home ? home->residents[formation_slot].monster : 0;
  // The cursor starts on the first free position (see next_free_position).
  formation_cursor = next_free_position(f);
  play_sfx(sfx_base_open, 0);
}

bool on_row(int r) {
  // r = -1 is the exit row; r from 0 are candidate rows, shown as formation_row = r + 1.
  return on_list_row(list_x + 20, list_x + 180, list_y + 75, r);
}

void input_choose(HouseRecord* f) {
  const int visible = std::min(page_rows, formation_count - formation_top);
  // The pointer moves the highlight only while no key has set the keyboard lock.
  if (!mouse_keyboard_lock)
    for (int r = -1; r < visible; ++r)
      if (on_row(r) && formation_row != r + 1) {
        formation_row = r + 1;
        play_sfx(sfx_base_cursor, 0);
      }
  if (cancel_pressed()) {
    // Cancel leaves for the houses page on the ground being formed.
    open_houses_on(picked_house_id);
    formation_row = 0;
    play_sfx(sfx_base_box_leave, 0);
    return;
  }
  const bool click = grp_input.key_repeat(key_mouse1);
  if (click) {
    if (click_top_bar(mouse_x, mouse_y)) {
      formation_row = 1;
      return;
    }
    // A click on the exit row starts a withdraw only once that row is highlighted.
    if (on_row(-1) && formation_row == 0) {
      start_withdrawing(f);
      return;
    }
  }
  // With no candidates, row clicks, bar clicks, Enter and list keys are skipped; only the exit row
  // works.
  if (!formation_count) return;
  // A click or Enter that chooses a row ends the frame's input: an arrow of the same frame would
  // move the row off the candidate the preview shows. A bar click leaves the keys to be read.
  if (click) {
    for (int r = -1; r < visible; ++r)
      if (on_row(r)) {
        choose_row(f);
        return;
      }
    click_scroll(candidate_list(), mouse_x, mouse_y);
  }
  if (confirm_pressed()) {
    choose_row(f);
    return;
  }
  list_keys(candidate_list());
}

// The position box under the mouse (1-5), 0 none; positions 2-5 only with min_members.
int position_at(const HouseRecord* f, int min_members) {
  for (int p = 1; p <= 5; ++p) {
    const PositionBox& b = position_boxes[p];
    if (p > 1 && members_of(f) < min_members) break;
    if (mouse_x > panel_x + b.x0 && mouse_x < panel_x + b.x1 && mouse_y > panel_y + b.y0 && mouse_y < panel_y + b.y1)
      return p;
  }
  return 0;
}

void input_positions(HouseRecord* f) {
  const bool withdrawing = formation_state == formation_withdraw;
  // Withdrawing needs two members before positions 2-5 can be chosen; placing needs one.
  const int min_members = withdrawing ? 2 : 1;
  const int p = mouse_keyboard_lock ? 0 : position_at(f, min_members);
  if (p && p != formation_cursor) {
    formation_cursor = p;
    play_sfx(sfx_base_cursor, 0);
  }
  if (withdrawing && test_flag(flag_developer_keys) && grp_input.key_press(KeyCode(key_v))) {
    formation_card_toggle = !formation_card_toggle;
    play_sfx(sfx_base_switch, 0);
  }
  if (cancel_pressed()) {
    // The highlighted candidate stays highlighted.
    formation_state = formation_choose;
    play_sfx(sfx_base_back, 0);
    return;
  }
  // single: below min_members every step lands on position 1.
  const bool single = members_of(f) < min_members;
  const int step = grp_input.key_repeat(key_left) || grp_input.key_repeat(key_down)   ? -1
                   : grp_input.key_repeat(key_right) || grp_input.key_repeat(key_up) ? 1
                                                                                      : 0;
  if (step) {
    formation_cursor += step;
    // Steps wrap around: stepping back from 1 gives 5, and stepping on from 5 gives 1.
    if (formation_cursor < 1) formation_cursor = 5;
    if (formation_cursor > 5 || single) formation_cursor = 1;
    mouse_keyboard_lock = 1;
    play_sfx(sfx_base_cursor, 0);
  }
  // The panel span covers all five boxes (x 55-322, y 8-258 from the panel).
  const bool in_panel = mouse_x > panel_x + 55 && mouse_x < panel_x + 322 && mouse_y > panel_y + 8 && mouse_y < panel_y + 258;
  if (confirm_pressed() || (grp_input.key_repeat(key_mouse1) && in_panel)) {
    // Each outcome ends in back_to_choosing, directly or through refuse.
    if (withdrawing) withdraw_formation_member(f);
    else place_formation_candidate(f);
  }
}

void draw_value_rows(const int values[formation_values], int colour) {
  // Offsets follow the order of formation_card_values: hp, mp, sp, then the five combat values.
  static const int at[formation_values][2] = {{84, 296}, {84, 311}, {240, 296}, {84, 331},
                                              {84, 346}, {84, 361}, {240, 331}, {240, 346}};
  char text[16];
  for (int i = 0; i < formation_values; ++i) {
    std::snprintf(text, sizeof text, "%d", values[i]);
    draw_bold(base_font_12, panel_x + at[i][0], panel_y + at[i][1], text, colour);
  }
}

void draw_guard_card(const HouseRecord* f) {
  draw_text_at(base_font_16, panel_x + 44, panel_y + 268, "\xA5\x44\xC5\x40\xBE\x72", text_colours[20],  // 主護駕
               GLYPH_BOLD_OUTLINE);
  ItemData guard{};
  // Slot 0 holds the main guard; its name shows only when the record reads with result 1.
  if (f && f->residents[0].monster && read_Item(f->residents[0].monster, &guard) == 1)
    draw_bold(base_font_16, panel_x + 108, panel_y + 268, guard.NAME, 18);
  draw_base_sprite(9081, 0, panel_x + 44, panel_y + 289);
  draw_base_sprite(9081, 1, panel_x + 44, panel_y + 304);
  draw_base_sprite(9081, 2, panel_x + 200, panel_y + 289);
  static const int label_at[5][2] = {{44, 331}, {44, 346}, {44, 361}, {200, 331}, {200, 346}};
  for (int i = 0; i < 5; ++i) draw_bold(base_font_14, panel_x + label_at[i][0], panel_y + label_at[i][1], combat_labels[i], 23);
  // The values are drawn for each escort record whose house id matches this ground.
  for (int r = 0; f && r < escort_count; ++r) {
    if (escort_scratch[r].house_id != f->id) continue;
    int values[formation_values];
    formation_card_values(escort_data[r], values);
    draw_value_rows(values, 16);
  }
}

// This house's escort record, or null before the records know the house.
const ItemData* escort_of(const HouseRecord* f) {
  for (int r = 0; f && r < escort_count; ++r)
    if (escort_scratch[r].house_id == f->id) return &escort_data[r];
  return nullptr;
}

// The reserve that moves up when the main guard leaves: the first followed by an empty slot.
int promoted_reserve_slot(const HouseRecord* f) {
  const int n = slots_of(f);
  for (int i = 1; i < n; ++i)
    if (f->residents[i].monster && !(i + 1 < n && f->residents[i + 1].monster)) return i;
  return -1;
}

// The values after the change under the cursor, with an arrow beside each one that moves.
void draw_preview(const HouseRecord* f) {
  const ItemData* escort = escort_of(f);
  // Nothing is previewed without an escort record, or while placing with no candidate known.
  if (!escort || (formation_state == formation_place && !formation_candidate)) return;
  ItemData in{}, out{};
  bool has_in = false, promoted = false;
  // The incoming member is the candidate while placing. When withdrawing from position 1 it is the
  // reserve that moves up; elsewhere in a withdraw nothing comes in.
  if (formation_state == formation_place) {
    has_in = read_monster(formation_candidate, &in);
  } else if (formation_cursor == 1) {
    const int reserve = promoted_reserve_slot(f);
    promoted = reserve >= 0 && read_monster(f->residents[reserve].monster, &in);
    has_in = promoted;
  }
  const int member = member_at(f, formation_cursor);
  const bool has_out = member >= 0 && read_monster(f->residents[member].monster, &out);
  // A newcomer taking the freed or the empty first slot becomes the main guard: it counts whole.
  const bool main_guard =
      member == 0 || (formation_state == formation_place && member < 0 && f && !f->residents[0].monster);
  int before[formation_values], after[formation_values];
  formation_card_values(*escort, before);
  // The main guard counts whole (divisor 1) and a reserve counts a quarter (divisor 4).
  formation_preview(*escort, has_in ? &in : nullptr, has_out ? &out : nullptr, main_guard ? 1 : 4, promoted, after);
  if (main_guard && has_in) draw_bold(base_font_16, panel_x + 198, panel_y + 268, in.NAME, 22);
  // Arrow, then number, by the order of formation_card_values.
  static const int at[formation_values][4] = {{118, 287, 143, 296}, {118, 302, 143, 311}, {275, 287, 300, 296},
                                              {118, 322, 143, 331}, {118, 337, 143, 346}, {118, 352, 143, 361},
                                              {275, 322, 300, 331}, {275, 337, 300, 346}};
  char text[16];
  for (int i = 0; i < formation_values; ++i) {
    // Unchanged values get no arrow. Sprite 35 marks a rise and 36 a fall.
    if (after[i] == before[i]) continue;
    draw_base_sprite(base_icon_act, after[i] > before[i] ? 35 : 36, panel_x + at[i][0], panel_y + at[i][1]);
    std::snprintf(text, sizeof text, "%d", after[i]);
    draw_text_at(base_font_12, panel_x + at[i][2], panel_y + at[i][3], text, text_colours[15], GLYPH_PLAIN);
    // The number is drawn plain in colour 15, then bold in colour 22 over it.
    draw_bold(base_font_12, panel_x + at[i][2], panel_y + at[i][3], text, 22);
  }
}

// Every member stands in the scene at its position.
void draw_member_models(const HouseRecord* f) {
  // Scene positions by formation position; entry 0 is unused.
  static const float at[member_slots + 1][3] = {
      {}, {6200, 1150, 2500}, {6650, 1550, 2500}, {6700, 800, 2500}, {5700, 800, 2500}, {5700, 1550, 2500}};
  for (int position = 1; position <= member_slots; ++position) {
    const int slot = member_at(f, position);
    ItemData d{};
    if (slot < 0 || read_Item(f->residents[slot].monster, &d) != 1) continue;
    // Only armed_member is drawn holding its item's model.
    const std::uint16_t weapon = d.object_id == armed_member ? item_held_model_act(d) : 0;
    draw_monster_model(&member_models[position - 1], d.object_id, base_model_qq,
                       {at[position][0], at[position][1], at[position][2], -5, 3, false}, weapon);
  }
}

// The monster's card with its frame at (x, y).
// The card and, at its one place in the scene, the monster's model: the model lies on the card's
// panel and under its texts. A monster without a record still shows its model.
void draw_card_with_model(std::uint16_t monster, int x, int y) {
  ItemData d{};
  const bool known = monster && read_monster(monster, &d);
  if (known) draw_base_sprite(base_panel_act, 17, x, y);
  draw_monster_model(&formation_card_model, monster, base_model_qq, {6000, 700, 1800, -15, 4, false}, 0);
  if (known) draw_monster_card(d, x, y, detail_card_layout);
}

void draw_candidates() {
  // The list is recounted on every draw, so formation_count follows residents who were placed or
  // freed.
  count_formation_candidates();
  char text[48];
  for (int n = formation_top + 1; n <= std::min(formation_count, formation_top + page_rows); ++n) {
    const HouseRecord* home = nth_formation_candidate(n);
    ItemData d{};
    if (!home || !read_Item(home->residents[formation_slot].monster, &d)) continue;
    // The name is left-justified to eight characters and cut at 47 bytes. A row whose record fails
    // is skipped but keeps its line.
    std::snprintf(text, sizeof text, "%-8s", d.NAME);
    draw_bold(base_font_16, list_x + 33, list_y + 83 + 25 * (n - 1 - formation_top), text, 18);
    // While choosing, the highlighted row's monster becomes the card and preview candidate.
    if (formation_state == formation_choose && n == formation_top + formation_row) formation_candidate = d.object_id;
  }
}

}  // namespace

namespace {

// An idle resident of a dwelling other than monster 52.
bool is_candidate(const ResidentSlot& s) { return s.monster && !s.link && s.monster != never_a_guard; }

// Calls visit(dwelling, slot) for each candidate in list and slot order until it returns true.
template <class Visit>
void walk_candidates(Visit visit) {
  for (const auto& h : house_list) {
    if (!is_dwelling_kind(h->kind)) continue;
    for (int i = 0; i < std::min(h->capacity, house_slot_count); ++i)
      if (is_candidate(h->residents[i]) && visit(h.get(), i)) return;
  }
}

}  // namespace

// n counts from 1. For n = 0 or past the end it returns null and leaves formation_slot unchanged.
HouseRecord* nth_formation_candidate(int n) {
  HouseRecord* found = nullptr;
  walk_candidates([&](HouseRecord* h, int slot) {
    if (--n != 0) return false;
    formation_slot = slot;
    found = h;
    return true;
  });
  return found;
}

int count_formation_candidates() {
  int n = 0;
  walk_candidates([&](HouseRecord*, int) { return ++n, false; });
  return formation_count = n;
}

// A null house, or one other than the picked one, gives its member count. A position held twice
// also gives the member count. Otherwise it gives the first position up to min(capacity, 5) that
// no member holds: members on 1 and 3 with capacity 4 give 2.
int next_free_position(HouseRecord* f) {
  const int members = members_of(f);
  if (!f || f->id != picked_house_id) return members;
  int held[6] = {};
  for (int i = 0; i < slots_of(f); ++i)
    if (f->residents[i].monster) {
      const int p = formation_position(f, i);
      if (p >= 1 && p <= 5 && held[p]++) return members;  // two members on one position
    }
  for (int p = 1; p <= std::min(f->capacity, 5); ++p)
    if (!held[p]) return p;
  return members;
}

// Fills the ground's first empty slot and links both ways: the dwelling's slot records the
// ground's id and the ground's slot the dwelling's id, each cast to 8 bits. A full ground or a bad
// slot changes nothing.
void add_formation_member(HouseRecord* f, int position, HouseRecord* d, int slot) {
  if (!f || !d || slot < 0 || slot >= std::min(d->capacity, house_slot_count)) return;
  for (int i = 0; i < slots_of(f); ++i) {
    if (f->residents[i].monster) continue;
    d->residents[slot].link = std::int8_t(f->id);
    f->residents[i].monster = d->residents[slot].monster;
    f->residents[i].link = std::int8_t(d->id);
    set_formation_position(f, i, position);
    ++f->resident_count;
    return;
  }
}

void withdraw_formation_member(HouseRecord* f) {
  const int slot = member_at(f, formation_cursor);
  // release_worker_or_stay takes the slot counted from 1.
  if (slot >= 0 && release_worker_or_stay(f, slot + 1) == 1) {
    // With members left and the main guard still there, the slots close up. Otherwise the reserve
    // moves up and the cursor returns to position 1.
    if (f->resident_count > 1 && f->residents[0].monster) {
      compact_slots(f);
    } else {
      promote_reserve(f);
      formation_cursor = 1;
    }
  }
  back_to_choosing(sfx_base_open);
}

void place_formation_candidate(HouseRecord* f) {
  HouseRecord* home = nth_formation_candidate(formation_row + formation_top);
  // Copied at once, because every later candidate lookup rewrites formation_slot.
  const int slot = formation_slot;
  if (!f || !home) {  // the row names no candidate any more
    back_to_choosing(sfx_base_refused);
    return;
  }
  const int member = member_at(f, formation_cursor);
  // An empty position needs a free slot. An occupied one is emptied first, and the newcomer then
  // takes the first empty slot at this position.
  if (member < 0) {
    if (f->resident_count >= slots_of(f)) {
      refuse("\xB6\x57\xB9\x4C\xA5\xD8\xAB\x65\xAE\x65\xAF\xC7\xAD\xC8!!%Q");  // 超過目前容納值!!%Q
      return;
    }
  } else if (release_worker_or_stay(f, member + 1) != 1) {
    refuse("\xA5\xE6\xB4\xAB\xA9\xC7\xAA\xAB\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E!!%Q");  // 交換怪物發生錯誤!!%Q
    return;
  }
  add_formation_member(f, formation_cursor, home, slot);
  back_to_choosing(sfx_base_open);
}

void formation_card_values(const ItemData& e, int out[formation_values]) {
  // Index 5 is combat_ave; formation_preview puts each monster's speed there.
  const int values[formation_values] = {e.max_hp, e.max_mp, e.max_sp, e.stats[combat_attack], e.stats[combat_defence],
                                        e.stats[combat_ave], e.stats[combat_magic_attack], e.stats[combat_magic_defence]};
  std::copy(std::begin(values), std::end(values), out);
}

void formation_preview(const ItemData& escort, const ItemData* in, const ItemData* out_member, int d, bool promoted,
                       int out[formation_values]) {
  formation_card_values(escort, out);
  int incoming[formation_values] = {}, outgoing[formation_values] = {};
  if (in) formation_card_values(*in, incoming);
  if (out_member) formation_card_values(*out_member, outgoing);
  // A monster's own speed is its speed byte, not its hit word.
  incoming[5] = in ? item_speed_value(*in) : 0;
  outgoing[5] = out_member ? item_speed_value(*out_member) : 0;
  // A reserve's speed lends nothing.
  if (d != 1) incoming[5] = outgoing[5] = 0;
  for (int i = 0; i < formation_values; ++i) {
    if (i == 5) continue;
    // Each value moves by the newcomer's share minus the leaver's, each truncated. For example,
    // with d = 4, attack 40 in and 20 out gives +10 - 5 = +5.
    out[i] += incoming[i] / d - outgoing[i] / d;
    // A promoted reserve already counted a quarter as a reserve. Taking that quarter off leaves
    // its whole value minus the old share: guard attack 60 out, reserve 40 in gives 40 - 60 - 10 =
    // -30.
    if (promoted) out[i] -= incoming[i] / 4;
  }
  // Speed is added only for the main guard and wraps to 8 bits: 250 + 10 gives 4.
  out[5] = std::uint8_t(out[5] + incoming[5] - outgoing[5]);
}

void reset_formation_selection() {
  formation_row = formation_card_toggle = 0;
  formation_top = 0;  // a top kept from a longer list would show an empty page
  formation_state = formation_choose;
}

void input_formation_screen() {
  // f can be null when the picked id names no house; members_of guards the checks that count
  // members.
  HouseRecord* f = find_house(picked_house_id);
  arbitrate_mouse();
  if (formation_state == formation_choose) input_choose(f);
  else input_positions(f);
}

void draw_formation_screen() {
  const HouseRecord* f = find_house(picked_house_id);
  draw_base_sprite(base_panel_act, 11, list_x, list_y);
  draw_base_sprite(base_panel_act, 24, panel_x, panel_y);
  draw_base_sprite(base_panel_act, 5, list_x + 188, list_y + 58);
  draw_list_thumb(list_x + 194, list_y + 88, formation_top, formation_count, page_rows);
  draw_text_at(base_font_16, list_x + 50, list_y + 21, "\xB6\xA2\xB8\x6D\xA9\x7E\xA5\xC1\xB2\x4D\xB3\xE6",  // 閒置居民清單
               text_colours[20], GLYPH_BOLD_OUTLINE);
  // The exit row lights only when the ground has members to withdraw and that row is highlighted.
  const bool lit = members_of(f) && formation_row == 0;
  base_font_12.set_shadow_color(text_colours[lit ? 25 : 23]);
  draw_text_at(base_font_12, list_x + 33, list_y + 58, "\xB0\x68\xA5\x58\xB0\x74\xB8\x6D", text_colours[lit ? 24 : 0],  // 退出配置
               GLYPH_BOLD_OUTLINE);
  base_font_12.set_shadow_color(0);
  if ((formation_count || members_of(f)) && formation_row >= 1)
    draw_select_bar(list_x + 20, list_y + 50 + 25 * formation_row, 160, 25, 0x78FFFFFF);
  draw_guard_card(f);
  draw_member_models(f);
  draw_candidates();
  if (formation_state == formation_choose && formation_row >= 1 && formation_candidate) {
    // While choosing, the candidate's card covers the position panel. In a position state the
    // toggle shows the framed member's card over the list.
    draw_card_with_model(formation_candidate, panel_x, panel_y);
  } else if (formation_state != formation_choose && formation_card_toggle) {
    const int slot = member_at(f, formation_cursor);
    if (slot >= 0) draw_card_with_model(f->residents[slot].monster, list_x - 10, list_y);
  }
  if (formation_state != formation_choose) draw_preview(f);
  // Cursor 0 frames nothing.
  if (formation_state != formation_choose && formation_cursor >= 1 && formation_cursor <= 5) {
    const PositionBox& b = position_boxes[formation_cursor];
    draw_select_frame(panel_x + b.frame_x, panel_y + b.frame_y, 87, 90);
  }
}
