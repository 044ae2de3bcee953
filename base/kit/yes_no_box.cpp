// The base's question box.
#include "base/kit/yes_no_box.h"

#include <algorithm>

#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "sound/sfx_bank.h"
#include "ui/text_draw.h"

namespace {

// The click boxes are 40 wide at x + 54 and x + 144, and span y + 57 to y + 94.
constexpr int button_dx[2] = {54, 144}, button_w = 40, row0 = 57, row1 = 94;

bool on_button(int x, int y, int i) {
  return mouse_x >= x + button_dx[i] && mouse_x < x + button_dx[i] + button_w && mouse_y >= y + row0 &&
         mouse_y < y + row1;
}

}  // namespace

// The second button's window is the first one moved 90 to the right. With input_yes_no_box's
// bounds this gives x + 144 to x + 184, edges exclusive.
void hover_yes_no_buttons(int x0, int x1, int y0, int y1, int* choice) {
  if (mouse_keyboard_lock || mouse_y <= y0 || mouse_y >= y1) return;
  for (int i = 0; i < 2; ++i)
    if (mouse_x > x0 + 90 * i && mouse_x < x1 + 90 * i && *choice != i) {
      *choice = i;
      play_sfx(sfx_base_cursor, 0);
    }
}

void move_yes_no_choice(int* choice, YesNoArrows rule) {
  // Both keys are read before any change, so pressing both in one frame applies the left rule and
  // then the right.
  const bool left = grp_input.key_repeat(key_left) != 0, right = grp_input.key_repeat(key_right) != 0;
  if (!left && !right) return;
  // Any arrow press locks the hover, even when the choice does not change.
  mouse_keyboard_lock = 1;
  const int before = *choice;
  int sounds = 1;
  switch (rule) {
    // Wrap flips the choice once per frame, even with both keys pressed.
    case YesNoArrows::wrap: *choice = 1 - *choice; break;
    case YesNoArrows::step:
      if (left) *choice = std::max(0, *choice - 1);
      if (right) *choice = std::min(1, *choice + 1);
      // Step sounds only when the choice changed; with both keys pressed it ends on 1.
      sounds = *choice != before;
      break;
    case YesNoArrows::jump:
      if (left) *choice = 0;
      if (right) *choice = 1;
      // Jump plays a sound for each key pressed, so both keys give two sounds and end on 1.
      sounds = int(left) + int(right);
      break;
  }
  for (int i = 0; i < sounds; ++i) play_sfx(sfx_base_cursor, 0);
}

YesNoAnswer input_yes_no_box(int x, int y, int* choice) {
  hover_yes_no_buttons(x + 54, x + 94, y + row0, y + row1, choice);
  // Cancel is checked before any click or confirm.
  if (cancel_pressed()) return answer_cancel;
  // A click answers only on the button already chosen. While the keyboard lock stops the hover, a
  // click on the other button returns answer_none.
  if (grp_input.key_repeat(key_mouse1))
    for (int i = 0; i < 2; ++i)
      if (on_button(x, y, i)) return *choice == i ? (i ? answer_no : answer_yes) : answer_none;
  if (confirm_pressed()) return *choice ? answer_no : answer_yes;
  move_yes_no_choice(choice, YesNoArrows::wrap);
  return answer_none;
}

void draw_yes_no_frame(int x, int y, int choice) {
  // The screen is dimmed under the box.
  renderer.draw_rect(0, 0, 640, 480, 0x50000000, 2);
  draw_base_sprite(base_panel_act, 6, x, y);
  // The chosen button takes its highlighted picture (7 for yes, 9 for no) and the other button its
  // plain one.
  draw_base_sprite(base_panel_act, choice == 0 ? 7 : 8, x + 54, y + 57);
  draw_base_sprite(base_panel_act, choice == 1 ? 9 : 10, x + 145, y + 57);
}

void draw_yes_no_box(int x, int y, int text_dx, int advance, const char* question, int choice) {
  draw_yes_no_frame(x, y, choice);
  // The advance is set for the question only and is put back to 18 afterwards.
  base_font_18.set_advance(advance);
  draw_text_at(base_font_18, x + text_dx, y + 22, question, text_colours[20], GLYPH_BOLD_OUTLINE);
  base_font_18.set_advance(18);
}
