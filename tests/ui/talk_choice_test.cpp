// A talk's choice answered by two inputs in one frame: what the talk goes on with.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "core/flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "script/talk_interpreter.h"
#include "tests/script/script_test.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"

namespace talk_choice_test {
namespace {
using namespace script_test;

class TalkChoice : public ScriptTest {};

constexpr int answer_flags[3] = {600, 601, 602};  // what each answer's branch sets
constexpr KeyCode driven[] = {key_up, key_down, key_enter, key_escape, key_mouse1, key_mouse2};

// Three answers side by side, 50 pixels apart from x 100, the highlight on the middle one and the
// pointer on the third (for a click; on none for the keys alone): a click answers the third whatever arrow comes with it; the keys alone
// move, then confirm; Escape (the cancel switch off, as a talk leaves it) only sounds, so the
// click of its frame answers.
TEST_F(TalkChoice, TwoInputsInOneFrameAnswerWhatTheyAimAt) {
  const struct {
    const char* what;
    std::initializer_list<KeyCode> keys;
    int answer;  // the branch taken: 0, 1 or 2
  } cases[] = {
      {"click with up", {key_mouse1, key_up}, 2},       {"click with down", {key_mouse1, key_down}, 2},
      {"click with enter", {key_mouse1, key_enter}, 2}, {"up with enter", {key_up, key_enter}, 0},
      {"down with enter", {key_down, key_enter}, 2},    {"click with escape", {key_mouse1, key_escape}, 2},
  };
  add_role(0xFF01);
  set_tbutton_cancel(0);
  std::uint32_t now = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int f : answer_flags) clear_flag(f);
    load_talk(5, "message_box 0 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb. %Bc.\"; choice [@a @b @c]; "
                 "a: set_flag 600; end; b: set_flag 601; end; c: set_flag 602; end");
    MapRole& ev = queue(5);
    run_talk(&ev);  // the choice waits
    for (int i = 0; i < 3; ++i) {  // as the box's drawing registers its answers
      TextButton b;
      b.left = 100 + 50 * i, b.right = b.left + 40, b.top = 200, b.bottom = 220;
      add_tbutton(&b);
    }
    tbutton_choice = 1;
    key_nav_mode = 0;
    const bool click = std::find(c.keys.begin(), c.keys.end(), key_mouse1) != c.keys.end();
    mouse_x = click ? 210 : 0, mouse_y = click ? 205 : 0;  // on the third answer, or on none
    for (int i = 0; i < 2; ++i, now += 200)
      for (KeyCode k : driven) grp_input.update_key(now, k, 0);
    for (KeyCode k : driven) grp_input.update_key(now, k, std::find(c.keys.begin(), c.keys.end(), k) != c.keys.end());
    input_tbutton();
    now += 200;
    run_talk(&ev);
    run_talk(&ev);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(test_flag(answer_flags[f]) != 0, f == c.answer) << "answer " << f;
    del_all_tbutton();
    del_all_talkmsg();
    clear_talks_proc();
  }
  for (KeyCode k : driven) grp_input.update_key(now, k, 0);
  mouse_x = mouse_y = 0;
}

}  // namespace
}  // namespace talk_choice_test
