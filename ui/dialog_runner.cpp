// The in-game modal dialog runner.
#include "ui/dialog_runner.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <memory>

#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "core/text_input_field.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "ui/cursor.h"
#include "ui/dialog_runner_seams.h"
#include "ui/text_draw.h"
#include "ui/ui_numbers.h"
#include "ui/window_frame.h"

namespace {

// Dialog units become pixels by this factor in dialog_frame_rect and dialog_control_rect: a table
// 150 units wide gives a 300-pixel frame.
constexpr int unit = 2;              // pixels per dialog unit
constexpr int caption_height = 28;   // above the client area
// Bytes an edit holds; every read of its text uses a buffer one byte larger for the terminator.
constexpr int edit_capacity = 31;
// text_width, the selection and the caret all take 9 pixels a byte, so a 4-byte text measures 36.
constexpr int char_advance = 9;      // the 16-pixel font, per byte
constexpr int text_height = 16;
// The dialogs centre on this size, and freeze_or_restore_frame copies exactly 640*480 pixels of
// the back buffer.
constexpr int screen_w = 640, screen_h = 480;
constexpr std::uint32_t translucent = 2;  // blend mode of the backdrops
constexpr std::uint32_t edit_colour = 0xC8000000, button_colour = 0x96303060, line_colour = 0xFFC8C8C8,
                        focus_colour = 0xFFFFFF00, selection_colour = 0xC80060C0, caret_colour = 0xFFFFFFFF;
// Indices into text_colours.
constexpr int normal_text = 0, grey_text = 7;

// One per table control, at the same index; edit is made only for edit controls.
struct ControlState {
  const DialogControl* control = nullptr;
  std::unique_ptr<TextInputField> edit;
  int checked = 0;
  bool selected = false;  // the edit's text is selected whole
};

// The whole state of the one open dialog: a non-null table means open. finish and abandon_dialog
// close it by assigning a fresh value.
struct RunningDialog {
  const DialogTable* table = nullptr;
  DialogProc proc = nullptr;
  DialogDone done = nullptr;
  std::vector<ControlState> controls;
  int focus = -1;  // index into controls
  bool ended = false;
  int code = 0;
  std::vector<std::uint16_t> frozen;  // the last frame before the dialog, taken at its first draw
};

RunningDialog dialog;
// Scripted answers outlive a dialog; take_answers drains them only while one is open.
std::deque<DialogAnswer> answers;

// Only these kinds take the focus or clicks; statics, group boxes and rules are skipped by
// move_focus and click.
bool focusable(const DialogControl& c) {
  return c.kind == DialogControlKind::edit || c.kind == DialogControlKind::check_box ||
         c.kind == DialogControlKind::push_button || c.kind == DialogControlKind::default_button;
}
bool is_button(const DialogControl& c) {
  return c.kind == DialogControlKind::push_button || c.kind == DialogControlKind::default_button;
}

// This is a linear search that returns the first control with the id. dialog_no_id is refused up
// front because several controls may carry it.
ControlState* find(int id) {
  if (!dialog.table || id == dialog_no_id) return nullptr;
  for (ControlState& s : dialog.controls)
    if (s.control->id == id) return &s;
  return nullptr;
}

// A whole signed int, blanks around it allowed; anything else reads 0.
int whole_int(const std::string& text) {
  // Only spaces are skipped, not other blanks. " -42 " reads -42, while "+5", "-" and "- 5" read 0
  // because no digit follows.
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  const bool negative = text[i] == '-';
  if (negative) ++i;
  long long value = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // Stopping once past INT_MAX+1 keeps a long digit run from overflowing the long long, yet
    // still lets "-2147483648" through to be negated.
    if (value > static_cast<long long>(INT_MAX) + 1) return 0;
  }
  // Only spaces may follow the digits, so "12a" and "1 2" read 0.
  if (digits == 0 || text.find_first_not_of(' ', i) != std::string::npos) return 0;
  if (negative) value = -value;
  // For example, "2147483648" reads 0 but "-2147483648" reads INT_MIN.
  return value > INT_MAX || value < INT_MIN ? 0 : static_cast<int>(value);
}

// done and code are copied out before the reset, so the callback runs with the dialog already
// closed and may open another one through run_dialog.
void finish() {
  const DialogDone done = dialog.done;
  const int code = dialog.code;
  dialog = RunningDialog{};
  if (done) done(code);
}

// end_dialog called by the procedure only marks the dialog; it closes here, after the procedure
// has returned.
void press(int id) {
  if (!dialog.table) return;
  dialog.proc(DialogMessage::command, id);
  if (dialog.ended) finish();
}

// Each answer fills edits and check boxes, then presses its button. Once a press ends the dialog
// the loop stops, and the remaining answers wait for the next dialog.
void take_answers() {
  while (dialog.table && !answers.empty()) {
    const DialogAnswer a = answers.front();
    answers.pop_front();
    for (const auto& [id, text] : a.texts) set_dlg_item_text(id, text.c_str());
    for (const auto& [id, on] : a.checks) check_dlg_button(id, on);
    press(a.button);
  }
}

// A null control text counts as 0 wide.
int text_width(const char* text) { return text ? static_cast<int>(std::strlen(text)) * char_advance : 0; }

void move_focus(int step) {
  const int n = static_cast<int>(dialog.controls.size());
  for (int k = 1; k <= n; ++k) {
    // Adding 2*n keeps the operand non-negative. With n=5 and no focus, step 1 tries index 0 first
    // and step -1 tries index 4. A full turn of k can land back on the current control; with
    // nothing focusable the focus is left unchanged.
    const int i = ((dialog.focus < 0 ? (step > 0 ? -1 : 0) : dialog.focus) + step * k + 2 * n) % n;
    if (focusable(*dialog.controls[std::size_t(i)].control)) {
      dialog.focus = i;
      return;
    }
  }
}

void toggle(ControlState& s) { s.checked = s.checked ? 0 : 1; }

// A click on a control: an edit takes the focus, a check box toggles, a button is pressed.
void click(int mx, int my) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    ControlState& s = dialog.controls[i];
    if (!focusable(*s.control)) continue;
    const DialogRect r = dialog_control_rect(*dialog.table, *s.control);
    // The rectangle is half-open, so its right and bottom edges miss. Only the first focusable
    // control hit takes the click, and a click outside all of them changes nothing.
    if (mx < r.x || my < r.y || mx >= r.x + r.w || my >= r.y + r.h) continue;
    dialog.focus = static_cast<int>(i);
    if (s.control->kind == DialogControlKind::check_box) toggle(s);
    // press may end the dialog and clear dialog.controls, so nothing after it may touch s.
    if (is_button(*s.control)) press(s.control->id);
    return;
  }
}

// The first default_button's id, or dialog_ok when the table has none.
int default_button() {
  for (const ControlState& s : dialog.controls)
    if (s.control->kind == DialogControlKind::default_button) return s.control->id;
  return dialog_ok;
}

void dialog_input() {
  // Keys are tested in order, and each press path returns at once because press can clear
  // dialog.controls. Escape wins over Enter, which presses a focused button or else the default
  // one.
  ControlState* focused = dialog.focus >= 0 ? &dialog.controls[std::size_t(dialog.focus)] : nullptr;
  if (grp_input.key_press(key_escape)) return press(dialog_cancel);
  if (grp_input.key_press(key_enter)) {
    return press(focused && is_button(*focused->control) ? focused->control->id : default_button());
  }
  if (grp_input.key_press(key_tab)) {
    const bool back = grp_input.key_down(key_lshift) || grp_input.key_down(key_rshift);
    move_focus(back ? -1 : 1);
    return;
  }
  // Space on a check box toggles it and then still lets a mouse click through on the same frame.
  if (grp_input.key_press(key_space) && focused) {
    if (focused->control->kind == DialogControlKind::check_box) toggle(*focused);
    if (is_button(*focused->control)) return press(focused->control->id);
  }
  if (grp_input.key_press(key_mouse1)) click(mouse_x, mouse_y);
}

// The first draw copies the back buffer and every later draw copies it back, so the dialog is
// always painted over the game's last frame rather than over its own earlier image. A failed lock
// leaves frozen empty, and the next draw tries again.
void freeze_or_restore_frame() {
  std::uint16_t* pixels = renderer.lock_back_buffer();
  if (!pixels) return;
  const std::size_t n = std::size_t(screen_w) * screen_h;
  if (dialog.frozen.empty())
    dialog.frozen.assign(pixels, pixels + n);
  else
    std::copy(dialog.frozen.begin(), dialog.frozen.end(), pixels);
  renderer.unlock_back_buffer(pixels);
}

void outline(const DialogRect& r, std::uint32_t colour) { renderer.draw_rect(r.x, r.y, r.w, r.h, colour, G3D_OUTLINE); }

void draw_edit(const ControlState& s, const DialogRect& r, bool focused) {
  renderer.draw_rect(r.x, r.y, r.w, r.h, edit_colour, translucent);
  outline(r, line_colour);
  char text[edit_capacity + 1];
  s.edit->get_text(text, sizeof text);
  // The text is centred vertically: a 24-pixel-high edit puts it 4 pixels down.
  const int tx = r.x + 4, ty = r.y + (r.h - text_height) / 2;
  if (s.selected && text[0]) renderer.draw_rect(tx, ty, text_width(text), text_height, selection_colour, translucent);
  draw_text_at(font_16, tx, ty, text, text_colours[normal_text], GLYPH_PLAIN);
  // The caret sits after get_cursor() bytes: cursor 3 puts it 27 pixels right of the text start.
  if (focused) renderer.draw_rect(tx + char_advance * s.edit->get_cursor(), ty, 2, text_height, caret_colour, 0);
}

void draw_check(const ControlState& s, const DialogRect& r) {
  // A 14-pixel box is centred vertically in the control, and its label starts 20 pixels right of
  // the control's left edge.
  const DialogRect box{r.x, r.y + (r.h - 14) / 2, 14, 14};
  renderer.draw_rect(box.x, box.y, box.w, box.h, edit_colour, translucent);
  outline(box, line_colour);
  if (s.checked) renderer.draw_rect(box.x + 3, box.y + 3, 8, 8, line_colour, 0);
  draw_text_at(font_16, r.x + 20, r.y + (r.h - text_height) / 2, s.control->text, text_colours[normal_text], GLYPH_PLAIN);
}

void draw_button(const ControlState& s, const DialogRect& r) {
  renderer.draw_rect(r.x, r.y, r.w, r.h, button_colour, translucent);
  outline(r, line_colour);
  // The default button gets a second outline one pixel outside the first.
  if (s.control->kind == DialogControlKind::default_button) outline({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, line_colour);
  draw_text_at(font_16, r.x + (r.w - text_width(s.control->text)) / 2, r.y + (r.h - text_height) / 2, s.control->text,
               text_colours[normal_text], GLYPH_PLAIN);
}

void draw_control(const ControlState& s, bool focused) {
  const DialogRect r = dialog_control_rect(*dialog.table, *s.control);
  switch (s.control->kind) {
    case DialogControlKind::static_text:
      draw_text_at(font_16, r.x, r.y, s.control->text, text_colours[normal_text], GLYPH_PLAIN);
      break;
    case DialogControlKind::edit:
      draw_edit(s, r, focused);
      break;
    case DialogControlKind::check_box:
      draw_check(s, r);
      break;
    case DialogControlKind::push_button:
    case DialogControlKind::default_button:
      draw_button(s, r);
      break;
    case DialogControlKind::group_box:
      // The outline starts half a text line down, so the caption drawn at r.y sits across its top
      // edge.
      outline({r.x, r.y + text_height / 2, r.w, r.h - text_height / 2}, line_colour);
      draw_text_at(font_16, r.x + 8, r.y, s.control->text, text_colours[grey_text], GLYPH_PLAIN);
      break;
    case DialogControlKind::rule:
      renderer.draw_rect(r.x, r.y, r.w, 1, line_colour, 0);
      break;
  }
  // A focus ring is drawn two pixels outside whichever control has the focus.
  if (focused) outline({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, focus_colour);
}

void draw_dialog() {
  // The order matters: the frozen frame comes first, the cursor comes after every control so it
  // lies on top, and present comes last.
  freeze_or_restore_frame();
  const DialogRect f = dialog_frame_rect(*dialog.table);
  draw_window_frame(window_frame_act, f.x, f.y, f.w, f.h);
  // font_16's advance is set to 18 before the caption and is not set back here.
  font_16.set_advance(18);
  draw_text_at(font_16, f.x + 12, f.y + 8, dialog.table->caption, text_colours[normal_text], GLYPH_BOLD_SHADOW);
  for (std::size_t i = 0; i < dialog.controls.size(); ++i)
    draw_control(dialog.controls[i], static_cast<int>(i) == dialog.focus);
  draw_mouse_cursor();
  renderer.present();
}

}  // namespace

DialogRect dialog_frame_rect(const DialogTable& table) {
  // A 200x100-unit table gives w 400 and h 228, placed at x 120 and y 126; a table bigger than the
  // screen gets a negative corner.
  const int w = table.w * unit, h = table.h * unit + caption_height;
  return {(screen_w - w) / 2, (screen_h - h) / 2, w, h};
}

DialogRect dialog_control_rect(const DialogTable& table, const DialogControl& c) {
  const DialogRect f = dialog_frame_rect(table);
  // In that table, a control at units (10,5) lands at x 140 and y 164.
  return {f.x + c.x * unit, f.y + caption_height + c.y * unit, c.w * unit, c.h * unit};
}

int run_dialog(const DialogTable& table, DialogProc proc, DialogDone done) {
  // A second dialog is refused while one is open; dialog.table, and each control pointer below,
  // point into the caller's table for as long as the dialog is open.
  if (dialog.table) return 0;
  dialog.table = &table;
  dialog.proc = proc;
  dialog.done = done;
  dialog.controls.resize(table.controls.size());
  for (std::size_t i = 0; i < table.controls.size(); ++i) {
    const DialogControl& c = table.controls[i];
    ControlState& s = dialog.controls[i];
    s.control = &c;
    if (c.kind == DialogControlKind::edit) {
      const DialogRect r = dialog_control_rect(table, c);
      s.edit = std::make_unique<TextInputField>("", edit_capacity, r.x + 4, r.y);
    }
  }
  // The focus is set before init, so the procedure can read it or move it with set_dlg_focus.
  move_focus(1);
  proc(DialogMessage::init, 0);
  // A dialog ended during init still returns 1, with done already called.
  if (dialog.ended) {
    finish();
    return 1;
  }
  // Answers are taken after init, so the procedure's starting texts are in place before the
  // scripted ones overwrite them.
  take_answers();
  return 1;
}

bool dialog_running() { return dialog.table != nullptr; }
const DialogTable* running_dialog() { return dialog.table; }

void dialog_frame() {
  // Answers may close the dialog, and so may input; hence the check after each step.
  take_answers();
  if (!dialog.table) return;
  dialog_input();
  if (dialog.table) draw_dialog();
}

int dialog_takes_message(platform::Window* window, platform::MessageId message, std::uintptr_t wparam,
                         std::intptr_t lparam) {
  // Messages are taken only while the focused control is an edit.
  if (!dialog.table || dialog.focus < 0) return 0;
  ControlState& s = dialog.controls[std::size_t(dialog.focus)];
  if (!s.edit) return 0;
  // A character typed over a whole selection replaces it.
  using platform::MessageId;
  // Over a selection, a typed character first empties the edit and then still goes to the field
  // below, so it becomes the whole text.
  if (s.selected && (message == MessageId::Char || message == MessageId::ImeChar)) {
    s.edit->set_text("");
    s.selected = false;
  }
  // Backspace or Delete over a selection just empties the edit and is taken without reaching the
  // field.
  if (s.selected && message == MessageId::KeyDown && (wparam == std::uintptr_t(key_backspace) || wparam == std::uintptr_t(key_delete))) {
    s.edit->set_text("");
    s.selected = false;
    return 1;
  }
  // Any other key down drops the selection and leaves the text as it is.
  if (message == MessageId::KeyDown) s.selected = false;
  // The field's 0 reply counts as handled and becomes 1.
  return s.edit->on_message(window, message, wparam, lparam) == 0 ? 1 : 0;
}

// Queued answers are kept.
void abandon_dialog() { dialog = RunningDialog{}; }

// A missing control or a non-edit gives an empty string, which reads 0.
int get_dlg_item_int(int id) { return whole_int(get_dlg_item_text(id)); }

void set_dlg_item_int(int id, int value) { set_dlg_item_text(id, std::to_string(value).c_str()); }

std::string get_dlg_item_text(int id) {
  ControlState* s = find(id);
  if (!s || !s->edit) return {};
  char text[edit_capacity + 1];
  s->edit->get_text(text, sizeof text);
  return text;
}

void set_dlg_item_text(int id, const char* text) {
  ControlState* s = find(id);
  if (!s || !s->edit) return;
  s->edit->set_text(text);
  // Setting the text drops the selection, so the next typed character no longer replaces the text.
  s->selected = false;
}

// Only check boxes are ever toggled or set, so any other kind reads 0.
int is_dlg_button_checked(int id) {
  const ControlState* s = find(id);
  return s ? s->checked : 0;
}

void check_dlg_button(int id, int checked) {
  // Any nonzero value stores 1; ids of other kinds are ignored.
  if (ControlState* s = find(id); s && s->control->kind == DialogControlKind::check_box) s->checked = checked ? 1 : 0;
}

void select_dlg_text(int id) {
  if (ControlState* s = find(id); s && s->edit) s->selected = true;
}

// Unlike find, this matches any kind of control. With repeated ids the last one wins, and an
// unknown id leaves the focus where it is.
void set_dlg_focus(int id) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i)
    if (dialog.controls[i].control->id == id) dialog.focus = static_cast<int>(i);
}

// Reads 0 with no dialog open or no control focused.
int dlg_focus_id() {
  return dialog.table && dialog.focus >= 0 ? dialog.controls[std::size_t(dialog.focus)].control->id : 0;
}

// Only marks the dialog; it closes once the running press or init returns, with the code from the
// last call.
void end_dialog(int code) {
  if (!dialog.table) return;
  dialog.ended = true;
  dialog.code = code;
}

// Answers are taken first in, first out.
void queue_dialog_answer(DialogAnswer answer) { answers.push_back(std::move(answer)); }
void clear_dialog_answers() { answers.clear(); }
