// The magic training screen's master list and its two questions (pages 0-2).
#include "base/pages/training_screen.h"

#include <algorithm>
#include <cstdio>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "base/rules/house_kinds.h"
#include "base/rules/houses.h"
#include "base/kit/list_scroll.h"
#include "base/rules/training_hall.h"
#include "base/kit/yes_no_box.h"
#include "base/camp_pages.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_data.h"
#include "data/magic_study.h"
#include "data/object_db.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/paragraph.h"
#include "ui/text_draw.h"
#include "ui/window_frame.h"

// The page the hall shows: the master list, one of its two questions, or the magic page; input and
// drawing both branch on it.
int training_page = training_masters;
// The cursor is 1-based on the visible page and the top is the 0-based index of the first row
// shown, so the chosen master is top + cursor (top 2, cursor 3: the fifth master).
int training_cursor = 1, training_top = 0;
// The yes/no box's choice; it is set back to 1 each time a question opens.
int question_choice = 1;

namespace {

constexpr int list_x = 27, list_y = 42, detail_x = 260, detail_y = 42, box_x = 215, box_y = 150;
constexpr int candidate_dy = 188;  // the candidate's panel lies below the master's

ListScroll masters_scroll() {
  // The scroll runs over every master, a page of training_page_rows at a time.
  ListScroll s{&training_cursor, &training_top, master_count, training_page_rows, list_x, list_y};
  s.up_arrow = up_arrow_quiet_in_page;
  return s;
}

// The clamp keeps the count between 0 and a page: with 14 masters, top 10 and a page of 8, four
// rows are shown, and a top past the end gives 0.
int visible_rows() { return std::clamp(master_count - training_top, 0, training_page_rows); }

// Leaving resets the page and cursor so the next visit opens on the master list at row 1; the top
// is kept.
void leave_to_houses() {
  open_houses_on(picked_house_id);
  training_page = training_masters;
  training_cursor = 1;
  play_sfx(sfx_base_back, 0);
}

// The HUD's buttons: 1 when one opened its page (the frame's input ends).
bool hud_button() {
  // Called only on a click, so the bar's buttons answer the mouse alone.
  if (!click_top_bar(mouse_x, mouse_y)) return false;
  training_page = training_masters;
  training_cursor = 1;
  return true;
}

void input_masters() {
  // Hovering runs before cancel, so the cursor follows the mouse even in the frame that leaves.
  hover_list_rows(list_x + 20, list_x + 180, list_y + 75, visible_rows(), &training_cursor);
  if (cancel_pressed()) {
    leave_to_houses();
    return;
  }
  const bool click = grp_input.key_repeat(key_mouse1);
  if (click && hud_button()) return;
  if (test_flag(flag_developer_keys) && grp_input.key_press(KeyCode(key_z)) && complete_current_study())
    play_sfx(sfx_base_open, 0);
  // With no masters, cancel, the HUD and the developer key still work, but nothing scrolls or is
  // chosen.
  if (!master_count) return;
  const ListScroll scroll = masters_scroll();
  if (click) {
    click_scroll(scroll, mouse_x, mouse_y);
    const bool on_row = on_list_rows(list_x + 20, list_x + 180, list_y + 75, visible_rows());
    // A row click chooses and ends the frame, so list_keys cannot move the cursor off the row just
    // chosen; a click on the bar falls through to the keys.
    if (on_row) {
      choose_training_row();
      return;
    }
  }
  if (confirm_pressed()) {
    choose_training_row();
    return;
  }
  list_keys(scroll);
}

void input_question() {
  switch (input_yes_no_box(box_x, box_y, &question_choice)) {
    case answer_yes: answer_training_question(); return;
    case answer_no:
    case answer_cancel:
      training_page = training_masters;
      play_sfx(sfx_base_back, 0);
      return;
    case answer_none: return;
  }
}

// An unreadable monster draws no panel; the spell's read result is not checked, so an unreadable
// spell leaves its zeroed record to be drawn. The line shows progress against the spell's study
// goal.
void draw_spell_panel(std::uint16_t monster, int dy, int progress, int help_width) {
  ItemData m{}, spell{};
  if (!read_monster(monster, &m)) return;
  read_Item(m.teach_spell, &spell);
  char text[48];
  draw_type_badge(m.kind, detail_x + 25, detail_y + 45 + dy);
  draw_bold(base_font_16, detail_x + 75, detail_y + 50 + dy, m.NAME, 18);
  std::snprintf(text, sizeof text, "%2d", int(m.level));
  draw_bold(base_font_16, detail_x + 240, detail_y + 50 + dy, text, 16);
  draw_bold(base_font_16, detail_x + 270, detail_y + 50 + dy, "\xAF\xC5", 15);  // 級
  draw_bold(base_font_16, detail_x + 75, detail_y + 75 + dy, spell.NAME, 19);
  std::snprintf(text, sizeof text, "%d/%d", progress, int(item_study_goal(spell)));
  draw_bold(base_font_16, detail_x + 180, detail_y + 75 + dy, text, 16);
  base_font_16.set_shadow_color(text_colours[31]);
  draw_paragraph(&base_font_16, spell.HELP, detail_x + 32, detail_y + 106 + dy, 4, help_width, 15);
  base_font_16.set_shadow_color(0);
}

void draw_master_rows() {
  char text[48];
  const int end = std::min(master_count, training_top + training_page_rows);
  for (int i = training_top; i < end; ++i) {
    ItemData m{};
    // An unreadable master leaves its row blank; the rows below keep their places.
    if (!read_monster(master_list[i].monster, &m)) continue;
    std::snprintf(text, sizeof text, "%-8s ", m.NAME);
    // The master already placed in the training hall is drawn in colour 21, the others in 18.
    draw_bold(base_font_16, list_x + 33, list_y + 83 + 25 * (i - training_top), text,
              master_list[i].house_kind == house_training ? 21 : 18);
  }
}

void draw_panels() {
  // The upper panel shows the list's first entry only when it is the hall's master, with the
  // running study's progress.
  if (master_count && master_list[0].house_kind == house_training)
    draw_spell_panel(master_list[0].monster, 0, current_study.progress, 340);
  // The zero-based index of the cursor's master: top 2 and cursor 3 give index 4. The candidate
  // panel is skipped for the hall's own master.
  const int row = training_top + training_cursor - 1;
  if (row < 0 || row >= master_count || master_list[row].house_kind == house_training) return;
  ItemData m{};
  read_monster(master_list[row].monster, &m);
  // A candidate's progress comes from the study of its spell, or 0 when no study exists for it.
  const MagicStudy* node = find_magic_study(m.teach_spell);
  draw_spell_panel(master_list[row].monster, candidate_dy, node ? node->progress : 0, 350);
}

}  // namespace

void reset_training_screen() {
  training_page = training_masters;
  training_cursor = 1;
  training_top = 0;
  question_choice = 1;
  // The reset also clears the magic page: its focus, both lists' cursor, top and count, and the
  // chosen spell.
  magic_focus = magic_learned;
  for (int l = 0; l < 2; ++l) magic_cursor[l] = 1, magic_top[l] = 0, magic_count[l] = 0;
  magic_selected_spell = 0;
}

void choose_training_row() {
  const int n = training_top + training_cursor;
  const HouseRecord* h = find_master_house(n);
  if (!h) {
    play_sfx(sfx_base_refused, 0);  // the list changed under the cursor
    return;
  }
  // Choosing the master already in the hall asks whether to withdraw it.
  if (h->kind == house_training) {
    training_page = training_ask_withdraw;
    question_choice = 1;
    play_sfx(sfx_base_open, 0);
    return;
  }
  // choose_master: below 0 is refused, a nonzero result placed the master at once, and 0 means the
  // hall is taken, so the replace question opens.
  const int placed = choose_master(n);
  if (placed < 0) {
    play_sfx(sfx_base_refused, 0);
    return;
  }
  if (placed) {
    training_cursor = 1;
  } else {
    training_page = training_ask_replace;
    question_choice = 1;
  }
  play_sfx(sfx_base_open, 0);
}

void answer_training_question() {
  // The question answered is the page's; replace still uses the row under the cursor, which the
  // question left unchanged.
  const int done = training_page == training_ask_replace ? replace_master(training_top + training_cursor)
                                                          : withdraw_master();
  // Whatever the answer, the page returns to the master list at row 1.
  training_page = training_masters;
  training_cursor = 1;
  play_sfx(done < 0 ? sfx_base_refused : sfx_base_open, 0);
}

void input_training_hall() {
  arbitrate_mouse();
  if (training_page == training_magic) input_magic_page();
  else if (training_page == training_masters) input_masters();
  else input_question();
}

void draw_training_hall() {
  // The idle master is sent home before the list is rebuilt, so the rows drawn this frame no
  // longer hold it.
  dismiss_idle_master();  // a hall whose study ended sends its master home
  list_masters();
  draw_base_sprite(base_panel_act, 11, list_x, list_y);
  draw_base_sprite(base_panel_act, 23, detail_x, detail_y);
  draw_base_sprite(base_panel_act, 5, list_x + 188, list_y + 58);
  draw_list_thumb(list_x + 194, list_y + 88, training_top, master_count, training_page_rows);
  const HouseRecord* hall = find_house(picked_house_id);
  draw_text_at(base_font_16, list_x + 70, list_y + 21, hall ? house_kind_name(hall->kind) : "", text_colours[20],
               GLYPH_BOLD_OUTLINE);
  draw_bold(base_font_12, list_x + 68, list_y + 58, "\xAEv\xBD\x64\xA7\xAF\xC5]\xB2M\xB3\xE6", 17);  // 師範妖魔清單
  draw_text_at(base_font_12, list_x + 28, list_y + 70, "----------------------", text_colours[17], GLYPH_PLAIN);
  draw_text_at(base_font_16, detail_x + 120, detail_y + 23, "\xAD\xD7\xBDm\xA4\xA4\xA5P\xB3N",  // 修練中仙術
               text_colours[20], GLYPH_BOLD_OUTLINE);
  draw_text_at(base_font_16, detail_x + 100, detail_y + 210, "\xA5i\xAD\xD7\xBDm\xA7\xAF\xC5]\xA5P\xB3N",  // 可修練妖魔仙術
               text_colours[20], GLYPH_BOLD_OUTLINE);
  // The bar is drawn before the rows so their text stays on top; with no masters there is none.
  if (master_count) draw_select_bar(list_x + 20, list_y + 75 + 25 * (training_cursor - 1), 160, 25, 0x78FFFFFF);
  draw_master_rows();
  draw_panels();
  // The question box is drawn last, over the list and panels.
  if (training_page == training_ask_replace)
    draw_yes_no_box(box_x, box_y, 70, 20, "\xACO\xA7_\xB4\xC0\xB4\xAB?", question_choice);  // 是否替換?
  else if (training_page == training_ask_withdraw)
    draw_yes_no_box(box_x, box_y, 70, 20, "\xACO\xA7_\xBAM\xA6^?", question_choice);  // 是否撤回?
}
