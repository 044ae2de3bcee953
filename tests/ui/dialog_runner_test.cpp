// The dialog runner: its drawing, the focus that Tab steps, and its check boxes.
#include "ui/dialog_runner.h"
#include "ui/dialog_runner_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "g3d/renderer.h"
#include "platform/display.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/written_texts.h"
#include "ui/cursor.h"
#include "ui/ui_numbers.h"

namespace {

constexpr int edit_id = 100;
const DialogControl edit_controls[] = {
    {edit_id, DialogControlKind::edit, nullptr, 10, 10, 40, 12},
    {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 10, 50, 30, 14},
};
const DialogTable edit_table{"EDIT", "edit", 100, 70, edit_controls};
int edit_proc(DialogMessage, int) { return 0; }

// The frame the window shows for one frame of the dialog of `table`, run afresh and set up by
// `set_up` (its texts, checks and focus), over a screen cleared to `ground`; none when the dialog
// does not run.
std::vector<std::uint16_t> presented(const DialogTable& table, const std::function<void()>& set_up,
                                     std::uint16_t ground = 0) {
  abandon_dialog();
  if (run_dialog(table, edit_proc, nullptr) != 1) {
    ADD_FAILURE() << "the dialog " << table.caption << " does not run";
    return {};
  }
  set_up();
  test_support::ScreenDevice::clear(ground);
  dialog_frame();
  abandon_dialog();
  const std::optional<platform::WindowSnapshot> shown = platform::last_presented_frame();
  return shown ? shown->pixels : std::vector<std::uint16_t>{};
}

// The frame the dialog presents with the edit's text, selected whole or not.
std::vector<std::uint16_t> shown_with(const char* text, bool selected) {
  return presented(edit_table, [&] {
    set_dlg_item_text(edit_id, text);
    if (selected) select_dlg_text(edit_id);
  });
}

// A selected text, one character or more, lies on the selection's colour: the pixels of its first
// character differ from those of the same text unselected.
TEST(DialogRunner, ASelectedTextOfAnyLengthIsHighlighted) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogRect r = dialog_control_rect(edit_table, edit_controls[0]);
  for (const char* text : {"7", "75"}) {
    SCOPED_TRACE(text);
    const std::vector<std::uint16_t> plain = shown_with(text, false), selected = shown_with(text, true);
    ASSERT_EQ(plain.size(), 640u * 480u);
    ASSERT_EQ(selected.size(), plain.size());
    int changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x + 4; x < r.x + 4 + 9; ++x) changed += plain[std::size_t(y) * 640 + std::size_t(x)] != selected[std::size_t(y) * 640 + std::size_t(x)];
    EXPECT_GT(changed, 0);
  }
}

// A button's caption stands centred in it: as much room left of it as right, counting 9 pixels a
// byte ("確定" takes 36 of the OK button's 60).
TEST(DialogRunner, AButtonsCaptionStandsCentredInIt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const std::vector<std::uint16_t> bare = shown_with("", false);
  fake_font::install_game_fonts();
  const std::vector<std::uint16_t> written = shown_with("", false);
  fake_font::release_game_fonts();
  ASSERT_EQ(bare.size(), 640u * 480u);
  ASSERT_EQ(written.size(), bare.size());
  const DialogRect r = dialog_control_rect(edit_table, edit_controls[1]);
  int left = 640;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (bare[std::size_t(y) * 640 + std::size_t(x)] != written[std::size_t(y) * 640 + std::size_t(x)]) left = std::min(left, x);
  EXPECT_EQ(left, r.x + (60 - 36) / 2 + 1) << "the first stroke is a pixel into the text";
}

// An edit's text stands 4 pixels in from its left edge and midway between its top and bottom
// for a 16-pixel line.
TEST(DialogRunner, AnEditsTextStandsMidwayDownItsBox) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const std::uint16_t saved = text_colours[0];
  text_colours[0] = 0x7C00;  // the text's colour, bright on the edit's dark ground
  const std::vector<std::uint16_t> bare = shown_with("7", false);
  fake_font::install_game_fonts();
  const std::vector<std::uint16_t> written = shown_with("7", false);
  fake_font::release_game_fonts();
  text_colours[0] = saved;
  ASSERT_EQ(bare.size(), 640u * 480u);
  ASSERT_EQ(written.size(), bare.size());
  const DialogRect r = dialog_control_rect(edit_table, edit_controls[0]);
  int left = 640, top = 480;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (bare[std::size_t(y) * 640 + std::size_t(x)] != written[std::size_t(y) * 640 + std::size_t(x)])
        left = std::min(left, x), top = std::min(top, y);
  // The text's first stroke is a pixel into it, where the caret may lie over it.
  EXPECT_GE(left, r.x + 4 + 1);
  EXPECT_LE(left, r.x + 4 + 2);
  EXPECT_EQ(top, r.y + (r.h - 16) / 2 + 1);
}

// The focused control has an outline two pixels out round it (its lines on the rows and columns
// two pixels beyond its own outline); the others have none there.
TEST(DialogRunner, OnlyTheFocusedControlIsOutlinedTwoPixelsOut) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogRect edit = dialog_control_rect(edit_table, edit_controls[0]), ok = dialog_control_rect(edit_table, edit_controls[1]);
  for (const int focus : {edit_id, dialog_ok}) {
    SCOPED_TRACE(focus);
    const std::vector<std::uint16_t> shown = presented(edit_table, [&] { set_dlg_focus(focus); });
    ASSERT_EQ(shown.size(), 640u * 480u);
    auto outlined = [&](const DialogRect& r) {
      auto lit = [&](int x, int y) { return shown[std::size_t(y) * 640 + std::size_t(x)] != 0; };
      const int mid_x = r.x + r.w / 2, mid_y = r.y + r.h / 2;
      return lit(mid_x, r.y - 2) && lit(mid_x, r.y + r.h + 2) && lit(r.x - 2, mid_y) && lit(r.x + r.w + 2, mid_y);
    };
    EXPECT_EQ(outlined(edit), focus == edit_id);
    EXPECT_EQ(outlined(ok), focus == dialog_ok);
  }
}

// The default button has a second outline a pixel out round its own; another button has none.
TEST(DialogRunner, TheDefaultButtonIsOutlinedOnceMoreAPixelOut) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogControl controls[] = {
      {edit_id, DialogControlKind::edit, nullptr, 10, 10, 40, 12},
      {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 10, 40, 30, 14},
      {dialog_cancel, DialogControlKind::push_button, dialog_cancel_text, 50, 40, 30, 14},
  };
  const DialogTable table{"BUTTONS", "buttons", 100, 70, controls};
  const std::vector<std::uint16_t> shown = presented(table, [] { set_dlg_focus(edit_id); });
  ASSERT_EQ(shown.size(), 640u * 480u);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const DialogRect r = dialog_control_rect(table, controls[i]);
    auto lit = [&](int x, int y) { return shown[std::size_t(y) * 640 + std::size_t(x)] != 0; };
    const int mid_x = r.x + r.w / 2, mid_y = r.y + r.h / 2;
    const bool second = lit(mid_x, r.y - 1) && lit(mid_x, r.y + r.h + 1) && lit(r.x - 1, mid_y) && lit(r.x + r.w + 1, mid_y);
    EXPECT_EQ(second, i == 1);
  }
}

constexpr int check_id = 101;
const DialogControl check_controls[] = {
    {dialog_no_id, DialogControlKind::static_text, "s", 10, 0, 40, 8},
    {edit_id, DialogControlKind::edit, nullptr, 10, 10, 40, 12},
    {check_id, DialogControlKind::check_box, "x", 10, 30, 60, 12},
    {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 10, 50, 30, 14},
};
const DialogTable check_table{"CHECK", "check", 100, 70, check_controls};

// The frame the check dialog presents with its box checked or not, the OK button focused.
std::vector<std::uint16_t> shown_checked(bool checked) {
  return presented(check_table, [&] {
    check_dlg_button(check_id, checked);
    set_dlg_focus(dialog_ok);
  });
}

// A check box is an outlined square of 14 pixels at the control's left, midway down it, with an
// 8-pixel mark 3 in when checked; its text starts 20 pixels right of the control's left edge,
// midway down for a 16-pixel line.
TEST(DialogRunner, ACheckBoxIsAnOutlinedSquareMidwayDownWithItsMarkAndItsTextBeside) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogRect r = dialog_control_rect(check_table, check_controls[2]);
  const int x = r.x, y = r.y + (r.h - 14) / 2;
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    const std::vector<std::uint16_t> shown = shown_checked(checked);
    ASSERT_EQ(shown.size(), 640u * 480u);
    auto lit = [&](int px, int py) { return shown[std::size_t(py) * 640 + std::size_t(px)] != 0; };
    // The outline lies on the square's edges, its far lines on the 15th column and row.
    EXPECT_TRUE(lit(x, y + 7) && lit(x + 14, y + 7) && lit(x + 7, y) && lit(x + 7, y + 14)) << "the outline";
    EXPECT_FALSE(lit(x + 15, y + 7) || lit(x + 7, y + 15) || lit(x + 7, y - 1)) << "nothing beyond it";
    EXPECT_EQ(lit(x + 3, y + 3) && lit(x + 10, y + 10), checked) << "the mark's corners";
    EXPECT_FALSE(lit(x + 2, y + 7) || lit(x + 11, y + 7)) << "the mark's sides";
  }
  const std::uint16_t saved = text_colours[0];
  text_colours[0] = 0x7C00;
  const std::vector<std::uint16_t> bare = shown_checked(false);
  fake_font::install_game_fonts();
  const std::vector<std::uint16_t> written = shown_checked(false);
  fake_font::release_game_fonts();
  text_colours[0] = saved;
  ASSERT_EQ(written.size(), bare.size());
  int left = 640, top = 480;
  for (int py = r.y; py < r.y + r.h; ++py)
    for (int px = r.x; px < r.x + r.w; ++px)
      if (bare[std::size_t(py) * 640 + std::size_t(px)] != written[std::size_t(py) * 640 + std::size_t(px)])
        left = std::min(left, px), top = std::min(top, py);
  EXPECT_EQ(left, r.x + 20 + 1);
  EXPECT_EQ(top, r.y + (r.h - 16) / 2 + 1);
}

// A group box is outlined from half a line below its top, where its caption stands, down to its
// bottom edge; a rule is a line one pixel high across its width.
TEST(DialogRunner, AGroupBoxIsOutlinedBelowItsCaptionAndARuleIsOneLine) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogControl controls[] = {
      {edit_id, DialogControlKind::edit, nullptr, 60, 60, 30, 12},
      {dialog_no_id, DialogControlKind::group_box, nullptr, 10, 10, 40, 30},
      {dialog_no_id, DialogControlKind::rule, nullptr, 10, 50, 40, 1},
  };
  const DialogTable table{"GROUP", "group", 100, 80, controls};
  const std::vector<std::uint16_t> shown = presented(table, [] {});
  ASSERT_EQ(shown.size(), 640u * 480u);
  auto lit = [&](int x, int y) { return shown[std::size_t(y) * 640 + std::size_t(x)] != 0; };
  const DialogRect g = dialog_control_rect(table, controls[1]);
  const int mid_x = g.x + g.w / 2, mid_y = g.y + g.h / 2;
  EXPECT_TRUE(lit(mid_x, g.y + 8) && lit(mid_x, g.y + g.h)) << "top and bottom lines";
  EXPECT_FALSE(lit(mid_x, g.y + 7) || lit(mid_x, g.y + g.h + 1) || lit(mid_x, g.y + g.h - 1)) << "nothing beyond";
  EXPECT_TRUE(lit(g.x, mid_y) && lit(g.x + g.w, mid_y)) << "the sides";
  const DialogRect r = dialog_control_rect(table, controls[2]);
  EXPECT_TRUE(lit(r.x, r.y) && lit(r.x + r.w - 1, r.y)) << "the rule";
  EXPECT_FALSE(lit(r.x + r.w / 2, r.y - 1) || lit(r.x + r.w / 2, r.y + 1) || lit(r.x + r.w, r.y)) << "one line";
}

// A dialog stands centred across the screen: the edit dialog, 100 units (200 pixels) wide, from
// x (640 - 200) / 2; its edit 10 units in and 40 wide, outlined with the focus 2 pixels out, is
// what shows leftmost and rightmost.
TEST(DialogRunner, TheDialogStandsCentredAcrossTheScreen) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const std::vector<std::uint16_t> shown = shown_with("7", false);
  ASSERT_EQ(shown.size(), 640u * 480u);
  int left = 640, right = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (shown[std::size_t(y) * 640 + std::size_t(x)] != 0) left = std::min(left, x), right = std::max(right, x);
  constexpr int frame_x = (640 - 200) / 2, edit_x = frame_x + 10 * 2;
  EXPECT_EQ(left, edit_x - 2);
  EXPECT_EQ(right, edit_x + 40 * 2 + 2);
}

// Tab steps the focus over the edits, check boxes and buttons, past a static text, round to the
// first; a click on a check box or Space while it has the focus toggles it. A control the dialog does not have reads unchecked.
TEST(DialogRunner, TabStepsOverTheControlsThatTakeTheFocusAndAClickTogglesACheckBox) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  abandon_dialog();
  ASSERT_EQ(run_dialog(check_table, edit_proc, nullptr), 1);
  grp_input.clear_keys();  // an earlier test's key times would make these presses none
  std::uint32_t now = 5000;
  auto press = [&](KeyCode k) {
    grp_input.update_key(now += 200, k, 0);
    grp_input.update_key(now += 200, k, 1);
    dialog_frame();
    grp_input.update_key(now += 200, k, 0);
  };
  EXPECT_EQ(dlg_focus_id(), edit_id) << "the first that takes the focus";
  for (int next : {check_id, int(dialog_ok), edit_id}) {
    press(key_tab);
    EXPECT_EQ(dlg_focus_id(), next);
  }
  const DialogRect r = dialog_control_rect(check_table, check_controls[2]);
  const int kept_x = mouse_x, kept_y = mouse_y;
  mouse_x = r.x + 5, mouse_y = r.y + 5;
  for (int checked : {1, 0}) {
    press(key_mouse1);
    EXPECT_EQ(is_dlg_button_checked(check_id), checked);
  }
  ASSERT_EQ(dlg_focus_id(), check_id) << "the click gave it the focus";
  press(key_space);
  EXPECT_EQ(is_dlg_button_checked(check_id), 1) << "Space toggles the focused box";
  EXPECT_EQ(is_dlg_button_checked(check_id + 1), 0) << "no such control";
  mouse_x = kept_x, mouse_y = kept_y;
  grp_input.clear_keys();
  abandon_dialog();
}

constexpr int apply_id = 7;
const DialogControl command_controls[] = {
    {edit_id, DialogControlKind::edit, nullptr, 10, 10, 40, 12},
    {check_id, DialogControlKind::check_box, "x", 10, 30, 60, 12},
    {apply_id, DialogControlKind::push_button, "apply", 60, 50, 30, 14},
    {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 10, 50, 30, 14},
    {dialog_cancel, DialogControlKind::push_button, dialog_cancel_text, 10, 70, 30, 14},
};
const DialogTable command_table{"COMMAND", "command", 100, 90, command_controls};

// The procedure of the command dialog: OK ends it with the edit's number, plus 1000 when the box
// is checked; cancel ends it with -1; apply only counts its presses.
int applied = 0;
std::vector<int> ended_with;
int command_proc(DialogMessage message, int id) {
  if (message != DialogMessage::command) return 0;
  if (id == dialog_ok) end_dialog(get_dlg_item_int(edit_id) + 1000 * is_dlg_button_checked(check_id));
  if (id == dialog_cancel) end_dialog(-1);
  if (id == apply_id) ++applied;
  return 0;
}
void note_end(int code) { ended_with.push_back(code); }

// Enter presses the default button unless a button has the focus, which it presses instead; Space
// presses the focused button; Escape presses cancel; a click gives the control under it the focus
// and presses it when it is a button. The procedure's end closes the dialog and hands its code to
// the caller once.
TEST(DialogRunner, TheKeysAndTheMousePressTheButtonsAndTheEndCodeReachesTheCaller) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogRect apply = dialog_control_rect(command_table, command_controls[2]);
  const DialogRect ok = dialog_control_rect(command_table, command_controls[3]);
  const DialogRect edit = dialog_control_rect(command_table, command_controls[0]);
  const struct {
    const char* name;
    int focus;
    KeyCode key;
    int x, y;  // where the pointer is
    int applied;
    std::vector<int> ended;
    int focus_after;  // while the dialog stays open
  } cases[] = {
      {"Enter in the edit", edit_id, key_enter, 0, 0, 0, {42}, 0},
      {"Enter on apply", apply_id, key_enter, 0, 0, 1, {}, apply_id},
      {"Space on apply", apply_id, key_space, 0, 0, 1, {}, apply_id},
      {"Space in the edit", edit_id, key_space, 0, 0, 0, {}, edit_id},
      {"Escape", apply_id, key_escape, 0, 0, 0, {-1}, 0},
      {"a click on OK", edit_id, key_mouse1, ok.x + 3, ok.y + 3, 0, {42}, 0},
      {"a click on apply", edit_id, key_mouse1, apply.x + apply.w - 1, apply.y + apply.h - 1, 1, {}, apply_id},
      {"a click right of apply", edit_id, key_mouse1, apply.x + apply.w, apply.y + 3, 0, {}, edit_id},
      {"a click on the edit", apply_id, key_mouse1, edit.x, edit.y, 0, {}, edit_id},
  };
  grp_input.clear_keys();  // an earlier test's key times would make these presses none
  std::uint32_t now = 5000;
  const int kept_x = mouse_x, kept_y = mouse_y;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    abandon_dialog();
    applied = 0;
    ended_with.clear();
    ASSERT_EQ(run_dialog(command_table, command_proc, note_end), 1);
    set_dlg_item_int(edit_id, 42);
    set_dlg_focus(c.focus);
    mouse_x = c.x, mouse_y = c.y;
    grp_input.update_key(now += 200, c.key, 0);
    grp_input.update_key(now += 200, c.key, 1);
    dialog_frame();
    grp_input.update_key(now += 200, c.key, 0);
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(ended_with, c.ended);
    EXPECT_EQ(dialog_running(), c.ended.empty());
    if (dialog_running()) { EXPECT_EQ(dlg_focus_id(), c.focus_after) << "the focus"; }
  }
  abandon_dialog();
  mouse_x = kept_x, mouse_y = kept_y;
  grp_input.clear_keys();
}

// Scripted answers are taken as the dialog opens: texts typed and boxes set before the button;
// a button that leaves the dialog open passes on to the next answer.
TEST(DialogRunner, QueuedAnswersAreTakenAsTheDialogOpens) {
  clear_dialog_answers();
  abandon_dialog();
  applied = 0;
  ended_with.clear();
  queue_dialog_answer({{{edit_id, "17"}}, {}, apply_id});
  queue_dialog_answer({{}, {{check_id, 1}}, dialog_ok});
  ASSERT_EQ(run_dialog(command_table, command_proc, note_end), 1);
  EXPECT_FALSE(dialog_running());
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(ended_with, std::vector<int>{1017});
  EXPECT_EQ(run_dialog(command_table, command_proc, note_end), 1) << "the next dialog opens";
  EXPECT_EQ(run_dialog(command_table, command_proc, note_end), 0) << "but not a second at once";
  abandon_dialog();
}

// An edit reads as a whole signed int, blanks around it allowed; anything else reads 0.
TEST(DialogRunner, AnEditReadsAsAWholeSignedInt) {
  abandon_dialog();
  clear_dialog_answers();
  ASSERT_EQ(run_dialog(edit_table, edit_proc, nullptr), 1);
  const struct {
    const char* text;
    int value;
  } cases[] = {{"7", 7}, {"123", 123}, {" -45 ", -45}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
               {"2147483648", 0}, {"12x", 0}, {"", 0}, {"-", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    set_dlg_item_text(edit_id, c.text);
    EXPECT_EQ(get_dlg_item_int(edit_id), c.value);
  }
  abandon_dialog();
}

// The first control of a dialog, which has the focus as the dialog opens, takes the keys as any
// other: Enter and Space press a button standing first rather than the default one, and Space
// toggles a check box standing first.
const DialogControl button_first_controls[] = {
    {dialog_cancel, DialogControlKind::push_button, dialog_cancel_text, 10, 10, 30, 14},
    {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 50, 10, 30, 14},
};
const DialogTable button_first_table{"BUTTONFIRST", "button first", 100, 40, button_first_controls};
const DialogControl check_first_controls[] = {
    {check_id, DialogControlKind::check_box, "x", 10, 10, 60, 12},
    {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 10, 30, 30, 14},
};
const DialogTable check_first_table{"CHECKFIRST", "check first", 100, 60, check_first_controls};

TEST(DialogRunner, TheFirstControlTakesTheKeysWhileItHasTheFocus) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const struct {
    const char* name;
    const DialogTable& table;
    int first;
    std::vector<KeyCode> keys;
    std::vector<int> ended;  // OK ends with 1000 when the box is checked, cancel with -1
  } cases[] = {
      {"Enter on cancel", button_first_table, dialog_cancel, {key_enter}, {-1}},
      {"Space on cancel", button_first_table, dialog_cancel, {key_space}, {-1}},
      {"Space on the check box, then Enter", check_first_table, check_id, {key_space, key_enter}, {1000}},
  };
  grp_input.clear_keys();  // an earlier test's key times would make these presses none
  std::uint32_t now = 5000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    abandon_dialog();
    ended_with.clear();
    ASSERT_EQ(run_dialog(c.table, command_proc, note_end), 1);
    EXPECT_EQ(dlg_focus_id(), c.first);
    for (KeyCode k : c.keys) {
      grp_input.update_key(now += 200, k, 0);
      grp_input.update_key(now += 200, k, 1);
      dialog_frame();
      grp_input.update_key(now += 200, k, 0);
    }
    EXPECT_EQ(ended_with, c.ended);
  }
  abandon_dialog();
  grp_input.clear_keys();
}

// A dialog whose procedure ends it while it starts is over at once: it does not stay open, and the
// caller gets the end code.
int ending_proc(DialogMessage message, int) {
  if (message == DialogMessage::init) end_dialog(7);
  return 0;
}

TEST(DialogRunner, ADialogEndedAsItStartsHandsItsCodeOverAtOnce) {
  clear_dialog_answers();
  abandon_dialog();
  ended_with.clear();
  EXPECT_EQ(run_dialog(edit_table, ending_proc, note_end), 1);
  EXPECT_FALSE(dialog_running());
  EXPECT_EQ(ended_with, std::vector<int>{7});
  EXPECT_EQ(run_dialog(edit_table, edit_proc, nullptr), 1) << "the next dialog opens";
  abandon_dialog();
}

// With the edit's text selected whole, Backspace or Delete empties it; another key only drops the
// selection and leaves the text.
TEST(DialogRunner, BackspaceOrDeleteEmptiesASelectedTextAndOtherKeysKeepIt) {
  const struct {
    const char* name;
    KeyCode key;
    const char* left;
  } cases[] = {{"Backspace", key_backspace, ""}, {"Delete", key_delete, ""}, {"Left", key_left, "abc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    abandon_dialog();
    clear_dialog_answers();
    ASSERT_EQ(run_dialog(edit_table, edit_proc, nullptr), 1);
    ASSERT_EQ(dlg_focus_id(), edit_id);
    set_dlg_item_text(edit_id, "abc");
    select_dlg_text(edit_id);
    dialog_takes_message(nullptr, platform::MessageId::KeyDown, std::uintptr_t(c.key), 0);
    EXPECT_EQ(get_dlg_item_text(edit_id), c.left);
  }
  abandon_dialog();
}

}  // namespace

namespace {

// Every text of a dialog, each in its place and colour: the caption from 12 right of and 8 below
// the frame's corner, bold; a static text at its control's corner; an edit's text 4 in from its
// left, midway down; a check box's text 20 in, midway down; a button's caption centred in it
// (9 pixels a byte); all in colour 0; and a group box's caption 8 in from its corner in colour 7.
TEST(DialogRunner, EveryTextOfADialogStandsInItsPlaceAndColour) {
  constexpr std::uint16_t normal = 0x07E0, grey = 0xF81F;
  const test_support::TextScreen screen({{0, normal}, {7, grey}});
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogControl controls[] = {
      {dialog_no_id, DialogControlKind::static_text, "Name", 10, 4, 40, 8},
      {edit_id, DialogControlKind::edit, nullptr, 60, 4, 40, 12},
      {check_id, DialogControlKind::check_box, "Loud", 10, 24, 60, 12},
      {dialog_no_id, DialogControlKind::group_box, "Group", 10, 44, 100, 30},
      {3, DialogControlKind::push_button, "Apply", 120, 80, 40, 14},
      {dialog_ok, DialogControlKind::default_button, dialog_ok_text, 170, 80, 30, 14},
  };
  const DialogTable table{"ALL", "All kinds", 210, 100, controls};
  const std::vector<std::uint16_t> shown = presented(table, [] {
    set_dlg_item_text(edit_id, "42");
    set_dlg_focus(dialog_ok);
  });
  ASSERT_EQ(shown.size(), 640u * 480u);
  const DialogRect f = dialog_frame_rect(table);
  const auto at = [&](int i) { return dialog_control_rect(table, controls[i]); };
  const auto middle = [](const DialogRect& r) { return r.y + (r.h - 16) / 2; };
  const auto centred = [](const DialogRect& r, const char* text) { return r.x + (r.w - 9 * int(std::strlen(text))) / 2; };
  font_16.set_advance(18);
  const std::vector<std::uint16_t> expected = test_support::hand_written({
      {&font_16, f.x + 12, f.y + 8, "All kinds", normal, GLYPH_BOLD_SHADOW},
      {&font_16, at(0).x, at(0).y, "Name", normal},
      {&font_16, at(1).x + 4, middle(at(1)), "42", normal},
      {&font_16, at(2).x + 20, middle(at(2)), "Loud", normal},
      {&font_16, at(3).x + 8, at(3).y, "Group", grey},
      {&font_16, centred(at(4), "Apply"), middle(at(4)), "Apply", normal},
      {&font_16, centred(at(5), dialog_ok_text), middle(at(5)), dialog_ok_text, normal},
  });
  for (const std::uint16_t colour : {normal, grey}) {
    SCOPED_TRACE(colour);
    const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 0, 640, 480);
    EXPECT_GT(m.written, 0);
    EXPECT_EQ(m.differ, 0);
  }
}

}  // namespace

namespace {

// An answer queued while a dialog is open is taken at the dialog's next frame, before its keys.
TEST(DialogRunner, AnAnswerQueuedWhileTheDialogIsOpenIsTakenAtItsNextFrame) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  abandon_dialog();
  grp_input.clear_keys();
  ended_with.clear();
  ASSERT_EQ(run_dialog(command_table, command_proc, note_end), 1);
  dialog_frame();
  ASSERT_TRUE(dialog_running()) << "no answer yet";
  queue_dialog_answer({{{edit_id, "23"}}, {{check_id, 1}}, dialog_ok});
  EXPECT_TRUE(dialog_running()) << "queued, not yet taken";
  dialog_frame();
  EXPECT_FALSE(dialog_running());
  EXPECT_EQ(ended_with, std::vector<int>{1023});
  abandon_dialog();
  clear_dialog_answers();
}

// Shift with Tab steps the focus back one control that takes it at a time, past the static text,
// round from the first to the last; either Shift key.
TEST(DialogRunner, ShiftTabStepsTheFocusBackOneControlAtATime) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  for (const KeyCode shift : {key_lshift, key_rshift}) {
    SCOPED_TRACE(shift);
    abandon_dialog();
    ASSERT_EQ(run_dialog(check_table, edit_proc, nullptr), 1);
    grp_input.clear_keys();  // an earlier test's key times would make these presses none
    std::uint32_t now = 5000;
    grp_input.update_key(now, shift, 0);
    grp_input.update_key(now += 200, shift, 1);
    ASSERT_EQ(dlg_focus_id(), edit_id);
    for (int next : {int(dialog_ok), check_id, edit_id}) {
      grp_input.update_key(now += 200, key_tab, 0);
      grp_input.update_key(now += 200, key_tab, 1);
      dialog_frame();
      grp_input.update_key(now += 200, key_tab, 0);
      EXPECT_EQ(dlg_focus_id(), next);
    }
    grp_input.update_key(now += 200, shift, 0);
    abandon_dialog();
  }
  grp_input.clear_keys();
}

// An edit shows every character it holds, up to its whole 31: each one more changes the row.
TEST(DialogRunner, AnEditShowsEveryCharacterItHolds) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogRect r = dialog_control_rect(edit_table, edit_controls[0]);
  const std::uint16_t saved = text_colours[0];
  text_colours[0] = 0x7C00;  // the text's colour, bright on the edit's dark ground
  fake_font::install_game_fonts();
  const std::string whole(31, 'M');
  for (const int length : {29, 30, 31}) {
    SCOPED_TRACE(length);
    const std::vector<std::uint16_t> shorter = shown_with(whole.substr(0, std::size_t(length - 1)).c_str(), false);
    const std::vector<std::uint16_t> full = shown_with(whole.substr(0, std::size_t(length)).c_str(), false);
    ASSERT_EQ(full.size(), 640u * 480u);
    ASSERT_EQ(shorter.size(), full.size());
    int differ = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < 640; ++x) differ += full[std::size_t(y) * 640 + std::size_t(x)] != shorter[std::size_t(y) * 640 + std::size_t(x)];
    EXPECT_GT(differ, 0) << "the last character drawn";
  }
  fake_font::release_game_fonts();
  text_colours[0] = saved;
  abandon_dialog();
}

}  // namespace

namespace {

// A dialog stands centred down the screen, its caption's 28 pixels above its client area counted
// in its height: the edit dialog, 70 units (140 pixels) of client area, from y (480 - 168) / 2 =
// 156, its client area from 184; its edit 10 units down, outlined with the focus 2 pixels out, is
// what shows topmost, and its OK button 50 units down and 14 high, outlined a pixel out as the
// default, bottommost. A taller dialog stands higher by half its extra height.
TEST(DialogRunner, TheDialogStandsCentredDownTheScreenItsCaptionCounted) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  const DialogTable tall{"TALL", "tall", 100, 110, edit_controls};
  const struct {
    const DialogTable& table;
    int client_y;
  } cases[] = {{edit_table, 184}, {tall, 144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table.caption);
    const std::vector<std::uint16_t> shown = presented(c.table, [] {});
    ASSERT_EQ(shown.size(), 640u * 480u);
    int top = 480, bottom = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (shown[std::size_t(y) * 640 + std::size_t(x)] != 0) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(top, c.client_y + 10 * 2 - 2) << "the edit's focus outline";
    EXPECT_EQ(bottom, c.client_y + (50 + 14) * 2 + 1) << "the OK button's second outline";
  }
}

}  // namespace

namespace {

// The dialog stands in the window frame, drawn round its whole rectangle, caption and all: the
// frame's backdrop covers it from two pixels in at its top-left corner to its far edges, the edit
// dialog's from (222, 158) to (420, 324), and nothing outside that block changes.
TEST(DialogRunner, TheWindowFrameIsDrawnRoundTheWholeDialog) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  constexpr std::uint16_t backdrop_qq = 4, ground = 0x1234;
  constexpr int tsw = 9300;
  std::vector<std::vector<std::uint8_t>> scripts(backdrop_qq + 1u);
  scripts[backdrop_qq] = kit::picture_act(tsw, 0, 32, 32);
  kit::TswPicture picture;
  picture.frames = {kit::solid_picture(32, 32, 205, 200, 170)};
  const test_support::OpenArchives archives(folder.path(), {{window_frame_act, kit::act_block(scripts)}},
                                            {{tsw, picture}});
  ASSERT_TRUE(archives.ok());
  clear_dialog_answers();
  abandon_dialog();
  ASSERT_EQ(run_dialog(edit_table, edit_proc, nullptr), 1);
  screen.clear(ground);
  dialog_frame();
  abandon_dialog();
  constexpr int left = 222, top = 158, right = 420, bottom = 324;
  const auto corner = screen.ink_corner(ground, 0, 0, 640, 480);
  EXPECT_EQ(corner.left, left);
  EXPECT_EQ(corner.top, top);
  const int inside = screen.count_other_than(ground, left, top, right + 1, bottom + 1);
  EXPECT_EQ(inside, (right - left + 1) * (bottom - top + 1)) << "the block covered whole";
  EXPECT_EQ(screen.count_other_than(ground, 0, 0, 640, 480), inside) << "nothing outside it";
}

}  // namespace

namespace {

// Every piece of a dialog in its place and colour, over a ground the dialog froze: an edit filled
// dark and translucent, outlined grey, its selected text on a translucent blue, the caret white and
// 2 pixels wide after its last character typed, the focus outlined yellow 2 pixels out; a check
// box's square filled as an edit, its mark grey; a button filled a translucent dark blue and outlined grey, the default
// one once more a pixel out; a group box outlined grey from half a line down, unfilled; a rule one
// grey line. Each probe is compared with the same colours drawn over the same ground.
TEST(DialogRunner, EveryPieceOfADialogStandsInItsPlaceAndColour) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  clear_dialog_answers();
  constexpr std::uint16_t ground = 0x1234;
  constexpr std::uint32_t edit_fill = 0xC8000000, button_fill = 0x96303060, grey = 0xFFC8C8C8, yellow = 0xFFFFFF00,
                          selection = 0xC80060C0, white = 0xFFFFFFFF;
  const DialogControl controls[] = {
      {edit_id, DialogControlKind::edit, nullptr, 10, 10, 40, 12},
      {check_id, DialogControlKind::check_box, nullptr, 10, 30, 60, 12},
      {dialog_ok, DialogControlKind::default_button, nullptr, 10, 50, 30, 14},
      {dialog_cancel, DialogControlKind::push_button, nullptr, 50, 50, 30, 14},
      {dialog_no_id, DialogControlKind::group_box, nullptr, 80, 10, 50, 30},
      {dialog_no_id, DialogControlKind::rule, nullptr, 80, 44, 50, 1},
  };
  // 280 x 228 pixels from (180, 126), the client area from y 154.
  const DialogTable table{"PIECES", "pieces", 140, 100, controls};
  const auto typed_selected_and_checked = [] {
    for (const char c : {'a', 'b'}) dialog_takes_message(nullptr, platform::MessageId::Char, std::uintptr_t(c), 0);
    ASSERT_EQ(get_dlg_item_text(edit_id), "ab") << "typed: the cursor after the b";
    select_dlg_text(edit_id);
    check_dlg_button(check_id, true);
    set_dlg_focus(edit_id);
  };
  std::vector<std::uint16_t> shown;
  ASSERT_NO_FATAL_FAILURE(shown = presented(table, typed_selected_and_checked, ground));
  ASSERT_EQ(shown.size(), 640u * 480u);
  struct Layer {
    std::uint32_t colour, flags;
  };
  const struct {
    const char* what;
    int x, y;
    std::vector<Layer> layers;  // drawn over the ground in order; none: the ground shows
  } probes[] = {
      {"the edit's fill", 260, 190, {{edit_fill, 2}}},
      {"the edit's outline", 240, 174, {{grey, 0}}},
      {"the focus outline", 240, 172, {{yellow, 0}}},
      {"between the outlines", 240, 173, {}},
      {"the selection", 206, 180, {{edit_fill, 2}, {selection, 2}}},
      {"the caret, 9 pixels a character in", 223, 185, {{white, 0}}},
      {"right of the caret", 224, 185, {{edit_fill, 2}}},
      {"the check box's fill", 212, 226, {{edit_fill, 2}}},
      {"the check box's outline", 207, 219, {{grey, 0}}},
      {"the check mark", 206, 226, {{grey, 0}}},
      {"right of the check box", 216, 226, {}},
      {"the default button's fill", 230, 270, {{button_fill, 2}}},
      {"the default button's outline", 230, 254, {{grey, 0}}},
      {"its second outline", 230, 253, {{grey, 0}}},
      {"the other button's fill", 310, 270, {{button_fill, 2}}},
      {"above the other button", 310, 253, {}},
      {"the group box's top line", 390, 182, {{grey, 0}}},
      {"above it", 390, 181, {}},
      {"inside the group box", 390, 200, {}},
      {"the rule", 390, 242, {{grey, 0}}},
      {"under the rule", 390, 243, {}},
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(p.what);
    screen.clear(ground);
    for (const Layer& l : p.layers) renderer.draw_rect(p.x - 1, p.y - 1, 3, 3, l.colour, l.flags);
    EXPECT_EQ(shown[std::size_t(p.y) * 640 + std::size_t(p.x)], screen.pixel(p.x, p.y));
  }
}

}  // namespace

namespace {

// An edit holds 31 characters: a 32nd typed or set is not taken.
TEST(DialogRunner, AnEditHoldsThirtyOneCharacters) {
  clear_dialog_answers();
  abandon_dialog();
  ASSERT_EQ(run_dialog(edit_table, edit_proc, nullptr), 1);
  const std::string whole(31, 'M');
  for (const char c : whole + "N") dialog_takes_message(nullptr, platform::MessageId::Char, std::uintptr_t(c), 0);
  EXPECT_EQ(get_dlg_item_text(edit_id), whole) << "typed";
  set_dlg_item_text(edit_id, (whole + "N").c_str());
  EXPECT_EQ(get_dlg_item_text(edit_id), whole) << "set";
  abandon_dialog();
}

}  // namespace
