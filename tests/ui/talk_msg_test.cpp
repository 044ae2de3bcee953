// Message boxes through their per-frame input and drawing: go-on keys, timed boxes, closing and
// the box state word, and the text work of opening a box.
#include "data/object_db.h"
#include "ui/talk_msg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/user_cfg.h"
#include "data/map_role.h"
#include "data/party.h"
#include "g3d/geometry.h"
#include "g3d/renderer.h"
#include "data/object_db.h"
#include "core/log.h"
#include "core/text_colours.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/written_texts.h"
#include "ui/talk_msg_seams.h"
#include "ui/talk_text.h"
#include "ui/text_button.h"
#include "ui/ui_numbers.h"

namespace {

class TalkBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    grp_input.clear_keys();  // the key times of an earlier test would make presses of this one's
    user_options[option_message_speed] = 40;
    gmMapRoleCount = 1;
    gmMapRole[0] = MapRole{};
    gmMapRole[0].RoleID = 0xFF01;
    game_clock = 1000;
    now_ = 1000;
  }
  void TearDown() override {
    del_all_talkmsg();
    del_all_tbutton();
    gmMapRoleCount = 0;
  }
  // One frame: the clock moves on 28 ms, the keys given are pressed this frame, the boxes take
  // their input and are drawn.
  void run_frame(std::initializer_list<KeyCode> pressed = {}) {
    now_ += 28;
    game_clock = now_;
    key_time_ += 100;  // apart enough that no press counts as a double press
    for (KeyCode k : {key_enter, key_space, key_down, key_up, key_lctrl, key_rctrl, key_escape, key_mouse1,
                      key_mouse2, KeyCode(key_joy_button1 + 1)})
      grp_input.update_key(key_time_, k, std::find(pressed.begin(), pressed.end(), k) != pressed.end());
    input_talkmsg();
    show_talkmsg();
  }
  std::uint32_t now_ = 0;
  std::uint32_t key_time_ = 0;
};

// A flat box at (x, y), w by h, with nothing to type: the tests of a box's plate, name and colours
// set what they look at before adding it.
TalkMsg flat_box(int x, int y, int w, int h) {
  static char no_text[] = "%Q";  // add_talkmsg copies the text
  TalkMsg t;
  t.flags = talk_flat;
  t.cur_x = t.target_x = std::int16_t(x);
  t.cur_y = t.target_y = std::int16_t(y);
  t.cur_w = float(w), t.cur_h = float(h);
  t.text = no_text;
  t.text_length = 2;
  return t;
}

// The name plate (the window frame's picture name_plate_qq) as a light 2 x 2 picture that its
// draw stretches over the plate's place.
class NamePlatePicture {
 public:
  bool ok() const { return archives_.ok(); }

 private:
  static constexpr int plate_tsw = 9300;
  static std::vector<std::vector<std::uint8_t>> frame_scripts() {
    std::vector<std::vector<std::uint8_t>> scripts(name_plate_qq + 1);
    scripts[name_plate_qq] = kit::picture_act(plate_tsw, 0, 2, 2);
    return scripts;
  }
  static kit::TswPicture plate() {
    kit::TswPicture p;
    p.frames = {kit::solid_picture(2, 2, 250, 250, 250)};
    return p;
  }
  fixtures::TempFolder folder_;
  const test_support::OpenArchives archives_{folder_.path(), {{window_frame_act, kit::act_block(frame_scripts())}},
                                             {{plate_tsw, plate()}}};
};

TEST_F(TalkBoxes, AWaitingBoxClosesOnTheGoOnKeyAndSetsTheStateWord) {
  for (bool battle : {false, true}) {
    SCOPED_TRACE(battle);
    if (battle) set_flag(flag_battle); else clear_flag(flag_battle);
    add_txt_msg(100, 100, 300, 100, 0, 0, "AB%Q", 0);
    EXPECT_EQ(talk_box_state, talk_state_open);
    EXPECT_EQ(check_txt_msg_end(), 0);
    EXPECT_TRUE(gmMapRole[0].STATE & role_box_open);
    run_frame();
    run_frame();
    EXPECT_EQ(talkmsg_count(), 1);
    run_frame({key_enter});
    run_frame();
    EXPECT_EQ(talkmsg_count(), 0);
    EXPECT_EQ(talk_box_state, battle ? talk_state_closed_in_battle : talk_state_closed);
    EXPECT_EQ(check_txt_msg_end(), 1);
    EXPECT_FALSE(gmMapRole[0].STATE & role_box_open);
  }
  clear_flag(flag_battle);
}

// The go-on keys: Space, Enter, the joystick's first button and the left button always; with the
// developer keys of game.ini also either Ctrl, the joystick's second button, Escape and the right button.
// Another key goes on with nothing.
TEST_F(TalkBoxes, TheDeveloperKeysAddTheCancelKeysToTheGoOnKeys) {
  const struct {
    KeyCode key;
    bool plain, developer;
  } cases[] = {
      {key_enter, true, true},   {key_mouse1, true, true},  {key_lctrl, false, true},
      {key_rctrl, false, true},  {key_escape, false, true}, {key_mouse2, false, true},
      {KeyCode(key_joy_button1 + 1), false, true}, {key_down, false, false},
  };
  for (const auto& c : cases) {
    for (bool developer : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.key << (developer ? " developer" : ""));
      developer ? set_flag(flag_developer_keys) : clear_flag(flag_developer_keys);
      add_txt_msg(100, 100, 300, 100, 0, 0, "AB%Q", 0);
      run_frame();
      run_frame({c.key});
      run_frame();
      EXPECT_EQ(talkmsg_count(), (developer ? c.developer : c.plain) ? 0 : 1);
      del_all_talkmsg();
      run_frame();
    }
  }
  clear_flag(flag_developer_keys);
}

TEST_F(TalkBoxes, WithoutTheNarratorRoleNoBoxIsAdded) {
  gmMapRoleCount = 0;
  add_txt_msg(100, 100, 300, 100, 0, 0, "AB%Q", 0);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(check_txt_msg_end(), 1);
}

// A script closes its speaker's box: the first box of that role goes, with its box-open bit, and
// the boxes of the roles before and after it stay open.
TEST_F(TalkBoxes, ClosingARolesBoxLeavesTheOtherRolesBoxes) {
  gmMapRoleCount = 4;
  for (std::uint16_t i = 1; i < 4; ++i) {
    gmMapRole[i] = MapRole{};
    gmMapRole[i].RoleID = std::uint16_t(0x100 + i);
  }
  char text[] = "AB%Q";
  for (std::uint16_t speaker = 1; speaker < 4; ++speaker) {
    TalkMsg t;
    t.flags = talk_flat;
    t.speaker = speaker;
    t.cur_x = t.target_x = 100;
    t.cur_y = t.target_y = float(100 * speaker);
    t.cur_w = 200, t.cur_h = 60;
    t.text = text;
    t.text_length = 4;
    add_talkmsg(&t);
  }
  del_talkmsg(0x102);
  EXPECT_EQ(talkmsg_count(), 2);
  const struct {
    std::uint16_t speaker;
    bool open;
  } roles[] = {{1, true}, {2, false}, {3, true}};
  for (const auto& r : roles) {
    SCOPED_TRACE(r.speaker);
    EXPECT_EQ(check_talkmsg_end(r.speaker), r.open ? 0 : 1);
    EXPECT_EQ((gmMapRole[r.speaker].STATE & role_box_open) != 0, r.open);
  }
  del_talkmsg(0x1FF);  // no role has a box: nothing closes
  EXPECT_EQ(talkmsg_count(), 2);
  del_all_talkmsg();
  for (std::uint16_t i = 1; i < 4; ++i) gmMapRole[i] = MapRole{};
}

TEST_F(TalkBoxes, TimedBoxesIgnoreKeysAndCloseAfterTheirDuration) {
  TalkMsg t;
  t.flags = talk_timed;
  t.duration = 100;
  t.cur_w = 300;
  t.cur_h = 100;
  t.margin_x = t.margin_y = 10;
  t.start_time = game_clock;
  char text[] = "AB%Q";
  t.text = text;
  t.text_length = 4;
  add_talkmsg(&t);
  talkmsg_head()->start_time = game_clock;
  run_frame({key_enter});
  run_frame({key_space});
  EXPECT_EQ(talkmsg_count(), 1) << "keys do not close a timed box";
  for (int i = 0; i < 4; ++i) run_frame();
  EXPECT_EQ(talkmsg_count(), 0);
}

// A timed box is the first map role's: that role's box-open bit is set while the box shows,
// and a script waiting on that role's boxes waits for it.
TEST_F(TalkBoxes, ATimeBoxClosesAfterItsDurationThoughKeysNeverCount) {
  add_time_msg(320, 240, 0, 10, "Hello%Q", 0);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_TRUE(gmMapRole[0].STATE & role_box_open);
  EXPECT_EQ(check_talkmsg_end(0), 0);
  const TalkMsg* b = talkmsg_head();
  EXPECT_EQ(b->line_spacing, 0);
  EXPECT_EQ(b->height, 20 + 2 * 16);
  EXPECT_EQ(b->target_x, 320 - b->width / 2);
  EXPECT_EQ(b->target_y, 240 - b->height / 2);
  talkmsg_head()->start_time = game_clock;
  run_frame({key_enter});
  EXPECT_EQ(talkmsg_count(), 1);
  for (int i = 0; i < 6; ++i) run_frame();
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_FALSE(gmMapRole[0].STATE & role_box_open);
  EXPECT_EQ(check_talkmsg_end(0), 1);
}

TEST_F(TalkBoxes, TheGoOnKeyReachesEveryBoxWhoseMinimumTimeHasPassed) {
  add_txt_msg(100, 100, 300, 100, 0, 0, "AB%Q", 0);
  add_txt_msg(100, 300, 300, 100, 0, 0, "CD%Q", 0);
  add_txt_msg(100, 200, 300, 100, 60000, 0, "EF%Q", 0);
  for (TalkMsg* b = talkmsg_head(); b; b = b->next) b->start_time = game_clock;
  run_frame();
  run_frame({key_space});
  run_frame();
  EXPECT_EQ(talkmsg_count(), 1);
}

// The go-on key on a box still typing its page finishes the page at once and speeds the box's
// open animation up to 3; it does not close the box, whose text had not ended yet.
TEST_F(TalkBoxes, TheGoOnKeyFinishesATypingPageAndSpeedsTheBoxUp) {
  TalkMsg t;
  t.speaker = 0;
  t.frame_act = 9002;
  t.flags = talk_open_anim;
  t.cur_w = 300, t.cur_h = 100;
  t.margin_x = t.margin_y = 20;
  t.open_speed = 12;
  t.typing_countdown = 30;  // a slow typist
  const char text[] = "ABCDEFGHIJ%Q";
  t.text = const_cast<char*>(text);
  t.text_length = sizeof text - 1;
  add_talkmsg(&t);
  run_frame();
  run_frame();
  TalkMsg* b = talkmsg_head();
  ASSERT_NE(b, nullptr);
  ASSERT_FALSE(b->flags & talk_text_ended) << "still typing";
  run_frame({key_space});
  ASSERT_EQ(talkmsg_count(), 1) << "the first go-on only finishes the page";
  EXPECT_EQ(b->open_speed, 3);
  EXPECT_TRUE(b->flags & talk_text_ended) << "the page was shown whole";
  run_frame();
  run_frame();  // two frames up: the next press is no quick re-press
  run_frame({key_space});
  run_frame();
  EXPECT_EQ(talkmsg_count(), 0) << "the second closes it";
}

// A box a script places away from its target with no open speed: at constant speed it stays
// where it opened until a go-on key gives it a speed of 3; a proportional approach, which has no
// step to take without a speed, shows it at its target at once.
TEST_F(TalkBoxes, ABoxWithoutAnOpenSpeedWaitsForAGoOnAtConstantSpeed) {
  const struct {
    std::uint32_t flags;
    int x_before_go_on;
    bool arrived;
  } cases[] = {{talk_constant_speed, 100, false}, {0, 160, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    TalkMsg t;
    t.speaker = 0;
    t.frame_act = 9002;
    t.flags = c.flags;
    t.cur_w = 300, t.cur_h = 100;
    t.cur_x = t.cur_y = t.target_y = 100;
    t.target_x = 160;
    t.open_speed = 0;
    t.typing_countdown = 30;  // still typing when the go-on key comes
    const char text[] = "ABCDEFGHIJ%Q";
    t.text = const_cast<char*>(text);
    t.text_length = sizeof text - 1;
    add_talkmsg(&t);
    run_frame();
    run_frame();
    TalkMsg* b = talkmsg_head();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->cur_x, c.x_before_go_on);
    EXPECT_EQ(bool(b->flags & talk_arrived), c.arrived);
    if (c.flags & talk_constant_speed) {
      run_frame({key_space});
      EXPECT_EQ(b->cur_x, 103) << "the go-on key's speed of 3, in the same frame";
      run_frame();
      EXPECT_EQ(b->cur_x, 106);
    }
    del_all_talkmsg();
  }
}

TEST_F(TalkBoxes, TextsAreCutAt511BytesOnACharacterBoundary) {
  std::string long_text(509, 'a');
  long_text += "\xa4W\xa4W%Q";
  TalkMsg t;
  t.cur_w = 300;
  t.cur_h = 100;
  t.text = long_text.data();
  t.text_length = std::uint16_t(long_text.size());
  add_talkmsg(&t);
  const char* kept = talkmsg_head()->text;
  EXPECT_EQ(std::strlen(kept), 511u);
  EXPECT_EQ(kept[509], '\xa4');
  EXPECT_EQ(kept[510], 'W');
}

TEST_F(TalkBoxes, ATextCutShortEndsAtItsCutNotAtAnEarlierTextsByte) {
  add_txt_msg(100, 100, 300, 100, 0, 0, std::string(511, 'a').c_str(), 0);
  del_all_talkmsg();
  // 512 bytes whose last character straddles bytes 510 and 511: the cut keeps 510.
  const std::string text = std::string(510, 'b').append("\xa4W");
  add_txt_msg(100, 100, 300, 100, 0, 0, text.c_str(), 0);
  ASSERT_EQ(talkmsg_count(), 1);
  const char* kept = talkmsg_head()->text;
  EXPECT_EQ(std::strlen(kept), 510u);
  EXPECT_EQ(kept[509], 'b');
  del_all_talkmsg();
  // 256 characters "中" (both bytes high): counted from the first byte, the cut keeps 255 whole.
  std::string chinese;
  for (int i = 0; i < 256; ++i) chinese += "\xa4\xa4";
  add_txt_msg(100, 100, 300, 100, 0, 0, chinese.c_str(), 0);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(std::string(talkmsg_head()->text), chinese.substr(0, 510));
}

// A label whose speaker is past the roles of the map (a record an earlier map left behind) keeps
// the place and size it was given, and that record is not marked as speaking.
TEST_F(TalkBoxes, ALabelWhoseSpeakerIsPastTheMapsRolesKeepsItsPlace) {
  gmMapRole[1] = MapRole{};
  gmMapRole[1].RoleID = 1001;
  TalkMsg t;
  t.speaker = 1;
  t.flags = talk_label;
  t.cur_x = t.target_x = 50;
  t.cur_y = t.target_y = 60;
  t.cur_w = 100;
  t.cur_h = 30;
  char text[] = "AB%Q";
  t.text = text;
  t.text_length = 4;
  add_talkmsg(&t);
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg* b = talkmsg_head();
  EXPECT_EQ(b->cur_x, 50);
  EXPECT_EQ(b->cur_y, 60);
  EXPECT_EQ(b->width, 100);
  EXPECT_EQ(b->height, 30);
  EXPECT_EQ(gmMapRole[1].STATE & role_box_open, 0u);
  del_all_talkmsg();
  gmMapRole[1] = MapRole{};
}

// A label stands centred over its speaker's head, 40 pixels high and its bottom at the head: one
// column of (spacing + 20) pixels for each two bytes of its text, and the margins.
TEST_F(TalkBoxes, ALabelStandsOverItsSpeakersHead) {
  MapRole& speaker = gmMapRole[0];
  speaker.X = 30, speaker.Y = 10, speaker.Z = 400;
  speaker.anim.box.max.y = 50;
  const G3dVector top{30, 60, 400, 1};
  G3dVector head{};
  g3d_project_point(&top, &head);
  const int spacing = talk_char_spacing[0];
  talk_char_spacing[0] = 4;
  TalkMsg t;
  t.speaker = 0;
  t.flags = talk_label;
  t.cur_x = t.target_x = t.cur_y = t.target_y = 5;
  t.cur_w = 300, t.cur_h = 100;
  t.margin_x = 10;
  char text[] = "ABCDEF%Q";
  t.text = text;
  t.text_length = 8;
  add_talkmsg(&t);
  talk_char_spacing[0] = spacing;
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg* b = talkmsg_head();
  EXPECT_EQ(b->width, 4 * 24 + 2 * 10);
  EXPECT_EQ(b->height, 40);
  EXPECT_EQ(b->cur_x, int(head.x) - b->width / 2);
  EXPECT_EQ(b->target_x, b->cur_x);
  EXPECT_EQ(b->cur_y, int(head.y) - 40);
  EXPECT_EQ(b->target_y, b->cur_y);
}

// A timed box counts its time from its opening, or, with the flag, from the end of its text: a
// slow typist's box whose time ran out while typing closes as its text ends, or stays its whole
// time after that.
TEST_F(TalkBoxes, ATimedBoxCountsFromTheEndOfItsTextWhenItsFlagSaysSo) {
  for (const std::uint32_t from_end : {0u, talk_time_from_end}) {
    SCOPED_TRACE(from_end);
    TalkMsg t;
    t.flags = talk_timed | from_end;
    t.duration = 280;  // ten frames
    t.cur_w = 300, t.cur_h = 100;
    t.margin_x = t.margin_y = 10;
    t.typing_countdown = 30;  // far more than ten frames to type
    char text[] = "ABCDEFGHIJ%Q";
    t.text = text;
    t.text_length = sizeof text - 1;
    add_talkmsg(&t);
    TalkMsg* b = talkmsg_head();
    b->start_time = game_clock;
    int frames = 0, ended_at = -1;
    while (talkmsg_count() && frames < 1000) {
      if (ended_at < 0 && (b->flags & talk_text_ended)) ended_at = frames;
      run_frame();
      ++frames;
    }
    ASSERT_EQ(talkmsg_count(), 0);
    ASSERT_GT(ended_at, 10);
    if (from_end) {
      EXPECT_GE(frames - ended_at, 10);
    } else {
      EXPECT_LE(frames - ended_at, 2);
    }
    del_all_talkmsg();
  }
}

// While game flag 12 is set the boxes are neither drawn nor moved on: a timed box outlasts its
// time and closes once the flag is cleared.
TEST_F(TalkBoxes, HiddenBoxesStandStillUntilTheFlagIsCleared) {
  add_time_msg(320, 240, 0, 10, "Hello%Q", 0);
  ASSERT_EQ(talkmsg_count(), 1);
  talkmsg_head()->start_time = game_clock;
  set_flag(flag_talk_boxes_hidden);
  for (int i = 0; i < 20; ++i) run_frame();
  EXPECT_EQ(talkmsg_count(), 1) << "its time did not run";
  clear_flag(flag_talk_boxes_hidden);
  for (int i = 0; i < 6; ++i) run_frame();
  EXPECT_EQ(talkmsg_count(), 0);
}

// A box's name stands above its top-left corner: the name's text from the box's x, 22 pixels
// above its top, in the name colour (5).
TEST_F(TalkBoxes, ABoxsNameStandsAboveItsCorner) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  const std::uint16_t saved = text_colours[5];
  constexpr std::uint16_t backdrop = 0x1234, name = 0x7C00;
  text_colours[5] = name;
  TalkMsg t = flat_box(200, 150, 200, 60);
  std::strcpy(t.name, "Bo");
  add_talkmsg(&t);
  screen.clear(backdrop);
  show_talkmsg();
  const std::vector<std::uint16_t> shot = screen.frame();
  text_colours[5] = saved;
  fake_font::release_game_fonts();
  int left = 640, top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (shot[std::size_t(y) * 640 + std::size_t(x)] == name) left = std::min(left, x), top = std::min(top, y), bottom = y;
  ASSERT_GE(bottom, 0) << "the name is drawn";
  EXPECT_GE(left, 200);
  EXPECT_LE(left, 202);
  EXPECT_GE(top, 150 - 22);
  EXPECT_LE(top, 150 - 20);
  EXPECT_LT(bottom, 150);
}

// The plate behind a box's name reaches from 15 left of and 34 above the box's corner, 9 pixels
// a byte of the name and 20 more wide: its picture (window frame QQ 9) stretched over that.
// Nothing else is drawn above the box (no font is open).
TEST_F(TalkBoxes, ANamePlateIsStretchedOverTheNameAboveTheBoxsCorner) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const NamePlatePicture plate;
  ASSERT_TRUE(plate.ok());
  struct Case {
    const char* name;
    int x, y;
  } cases[] = {{"Bo", 200, 150}, {"Bobby", 300, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TalkMsg t = flat_box(c.x, c.y, 200, 60);
    std::strcpy(t.name, c.name);
    add_talkmsg(&t);
    constexpr std::uint16_t backdrop = 0;
    screen.clear(backdrop);
    show_talkmsg();
    // Above the box only the plate is drawn.
    const std::vector<std::uint16_t> shot = screen.frame();
    int left = 640, top = 480, right = -1;
    for (int py = 0; py < c.y; ++py)
      for (int px = 0; px < 640; ++px)
        if (shot[std::size_t(py) * 640 + std::size_t(px)] != backdrop)
          left = std::min(left, px), top = std::min(top, py), right = std::max(right, px);
    EXPECT_EQ(left, c.x - 15);
    EXPECT_EQ(top, c.y - 34);
    // A stretched picture reaches two pixels past the right of the rectangle it is given.
    EXPECT_EQ(right, c.x - 15 + int(std::strlen(c.name)) * 9 + 20 + 1);
    del_all_talkmsg();
  }
}

// A flat box fades in: each frame its colour takes the opacity it had reached, 10 more a frame,
// until the next step would reach its full opacity; from then on it keeps the last colour.
TEST_F(TalkBoxes, AFlatBoxFadesInTenAFrameAndThenKeepsItsColour) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  TalkMsg t = flat_box(100, 100, 200, 60);
  t.red = t.green = t.blue = 255;
  t.alpha_target = 50;
  add_talkmsg(&t);
  std::vector<int> green;  // the 6 bits of green in the box's middle, frame by frame
  for (int frame = 0; frame < 7; ++frame) {
    screen.clear(0);
    show_talkmsg();
    green.push_back((screen.pixel(200, 130) >> 5) & 63);
  }
  // Opacity 0, 10, 20, 30 in the first four frames; then the colour of opacity 30 stays.
  for (int frame = 1; frame < 4; ++frame) EXPECT_GT(green[std::size_t(frame)], green[std::size_t(frame - 1)]) << frame;
  for (int frame = 4; frame < 7; ++frame) EXPECT_EQ(green[std::size_t(frame)], green[3]) << frame;
  EXPECT_LT(green[3], 63 * 40 / 255) << "short of the full opacity";
}

// A box given no size is measured from its text and shown at that size at once when it has no
// open animation; an auto-size box is measured once (its size in columns and lines is not
// taken for pixels a second time).
TEST_F(TalkBoxes, ABoxWithoutASizeIsShownAtItsMeasuredSize) {
  struct Case {
    std::uint32_t flags;
    int width, height;
  } cases[] = {
      {0, 2 * 10 + 20 + 10, 2 * 10 + 20},           // measured: one line
      {talk_auto_size, 2 * 10 + 20 + 10, 2 * 10},  // no lines asked: the margins' height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TalkMsg t;
    t.flags = c.flags;
    t.margin_x = t.margin_y = 10;
    t.line_spacing = 4;
    char text[] = "ABC%Q";
    t.text = text;
    t.text_length = 5;
    add_talkmsg(&t);
    ASSERT_EQ(talkmsg_count(), 1);
    const TalkMsg* b = talkmsg_head();
    EXPECT_EQ(b->width, c.width);
    EXPECT_EQ(b->height, c.height);
    EXPECT_EQ(b->cur_w, c.width);
    EXPECT_EQ(b->cur_h, c.height);
    del_all_talkmsg();
  }
}

TEST_F(TalkBoxes, TheTextSpeedLowersTheOpenSpeedButASpeedOf0ShowsTheBoxAtOnce) {
  struct Case {
    int message_speed;
    std::uint16_t open_speed, kept;
  } cases[] = {
      {40, 5, 3},  // index 2
      {80, 2, 1},  // index 4: not below 1
      {100, 0, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_speed * 100 + c.open_speed);
    user_options[option_message_speed] = c.message_speed;
    TalkMsg t;
    t.speaker = 0;
    t.flags = talk_constant_speed | talk_open_anim;
    t.open_speed = c.open_speed;
    t.cur_w = 200;
    t.cur_h = 80;
    char text[] = "AB%Q";
    t.text = text;
    t.text_length = 4;
    add_talkmsg(&t);
    const TalkMsg* b = talkmsg_head();
    EXPECT_EQ(b->open_speed, c.kept);
    if (c.kept == 0) {
      EXPECT_EQ(b->cur_w, 200);
      EXPECT_EQ(b->cur_h, 80);
      EXPECT_EQ(b->cur_x, b->target_x);
      EXPECT_EQ(b->cur_y, b->target_y);
    } else {
      EXPECT_EQ(b->cur_w, 40) << "the box grows from 40 x 40";
    }
    del_all_talkmsg();
  }
}

TEST_F(TalkBoxes, AFoundObjectCodeShowsTheObjectsNameInTheBox) {
  std::vector<fixtures::ObjectRecord> objects(3);
  objects[2].name("\xbc" "C");  // object 3
  ASSERT_TRUE(install_item_data(fixtures::objdata_gll(objects)));
  add_txt_msg(100, 100, 300, 100, 0, 0, "A%T3.B%T+3.%Q", 0);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_STREQ(talkmsg_head()->text, "A\xbc" "CB\xbc" "C%Q");
  close_item_data();
}

// A code of more than four characters is warned about and still read; up to four, silently.
TEST_F(TalkBoxes, AnObjectCodeLongerThanFourCharactersIsReportedAndStillRead) {
  const struct {
    const char* text;
    bool warned;
  } cases[] = {{"%T0003.%Q", false}, {"%T+003.%Q", false}, {"%T00003.%Q", true}, {"%T+0003.%Q", true}};
  std::vector<fixtures::ObjectRecord> objects(3);
  objects[2].name("\xbc" "C");  // object 3
  ASSERT_TRUE(install_item_data(fixtures::objdata_gll(objects)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fixtures::TempFolder folder{true};
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    char text[512] = {};
    std::strcpy(text, c.text);
    put_item_names(text);
    EXPECT_STREQ(text, "\xbc" "C%Q");
    const std::string log = folder.read("debug.txt");
    EXPECT_EQ(log.find("\xb8\xb9\xbdX\xa6r\xa6\xea\xa4\xd3\xaa\xf8") != std::string::npos, c.warned) << log;
  }
  close_item_data();
}

TEST(TalkText, ReplaceStrRefusesWhatWouldNotFit) {
  char text[16] = "%T12.rest";
  EXPECT_EQ(replace_str(text, "%T12.", "Sword", 16), 1);
  EXPECT_STREQ(text, "Swordrest");
  EXPECT_EQ(replace_str(text, "Sword", "A much longer name", 16), 0);
  EXPECT_STREQ(text, "Swordrest");
  EXPECT_EQ(replace_str(text, "Shield", "X", 16), 0);
}

// A pattern of any length is replaced where the text starts with it; an empty one never is.
TEST(TalkText, ReplaceStrReplacesAPatternOfAnyLengthButNone) {
  const struct {
    const char* text;
    const char* pattern;
    int replaced;
    const char* after;
  } cases[] = {{"-b", "-", 1, "+b"}, {"ab", "ab", 1, "+"}, {"ab", "", 0, "ab"}, {"ab", "b", 0, "ab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    char text[16] = {};
    std::strcpy(text, c.text);
    EXPECT_EQ(replace_str(text, c.pattern, "+", 16), c.replaced);
    EXPECT_STREQ(text, c.after);
  }
}

TEST(TalkText, ReadScriptStrIsBounded) {
  struct Case {
    std::string src;
    std::size_t dst_size;
    int result;
    const char* copied;
  } cases[] = {
      {"file.wav%Qmore", 32, 10, "file.wav"},
      {"file.wav%Q", 5, 10, "file"},
      {std::string("ab\xff\xff%Q", 6), 32, -1, ""},
      {"no end", 32, -1, ""},
      {"\xa4W\xa4W%Q", 4, 6, "\xa4W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    char dst[32];
    std::memset(dst, 'x', sizeof dst);
    EXPECT_EQ(read_script_str(c.src.data(), c.src.size(), dst, c.dst_size), c.result);
    EXPECT_STREQ(dst, c.copied);
  }
}

TEST(TalkText, ObjectCodesThatCannotBeReadStayInTheText) {
  close_item_data();  // no object can be read, whatever an earlier test opened
  char text[512] = "A%Tx1.B%T123456789C%T77.D%Q";
  put_item_names(text);
  EXPECT_STREQ(text, "A%Tx1.B%T123456789C%T77.D%Q");
}

}  // namespace

namespace {

// A waiting box given a duration (in tens of milliseconds) goes on by itself once that time has
// passed since it opened, and closes, its text having ended: it shows the whole time and not
// much longer, for a short duration as for a long one. Without one it waits for a key.
TEST_F(TalkBoxes, AWaitingBoxWithADurationClosesByItselfWhenItHasPassed) {
  for (const std::uint32_t duration : {0u, 30u, 100u}) {
    SCOPED_TRACE(duration);
    add_txt_msg(100, 100, 300, 100, 0, duration, "AB%Q", 0);
    ASSERT_EQ(talkmsg_count(), 1);
    const std::uint32_t opened = game_clock;
    talkmsg_head()->start_time = opened;
    std::uint32_t closed_after = 0;
    for (int frame = 0; frame < 200 && talkmsg_count() > 0; ++frame) {
      run_frame();
      if (talkmsg_count() == 0) closed_after = game_clock - opened;
    }
    if (duration == 0) {
      EXPECT_EQ(talkmsg_count(), 1) << "no key, no end";
    } else {
      EXPECT_GE(closed_after, duration * 10);
      EXPECT_LE(closed_after, duration * 10 + 2 * 28);
    }
    del_all_talkmsg();
  }
}

}  // namespace

namespace {

// A question with a single answer button is answered through that button as one with more: the
// go-on key answers it, a cancel (when allowed) answers it as cancelled, and a click beside the
// button neither answers it nor closes the box.
TEST_F(TalkBoxes, AQuestionWithOneAnswerButtonIsAnsweredThroughIt) {
  const struct {
    const char* what;
    KeyCode key;
    int mouse_x, mouse_y;
    int answered, choice;  // the choice -1: cancelled
  } cases[] = {{"the go-on key", key_enter, 0, 0, 1, 0},
               {"a cancel", key_escape, 0, 0, 1, -1},
               {"a click beside the button", key_mouse1, 400, 300, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    add_txt_msg(100, 100, 300, 100, 0, 0, "AB%Q", 0);
    TextButton b;
    b.left = 100, b.right = 140, b.top = 200, b.bottom = 220;
    add_tbutton(&b);
    set_tbutton_cancel(1);
    key_nav_mode = 0;
    mouse_x = c.mouse_x, mouse_y = c.mouse_y;
    for (int frame = 0; frame < 40; ++frame) run_frame();  // the text shown whole, its least time past
    run_frame({c.key});
    int choice = -1;
    EXPECT_EQ(get_tbutton(&choice), c.answered);
    EXPECT_EQ(choice, c.choice);
    if (!c.answered) {
      EXPECT_EQ(talkmsg_count(), 1) << "the box waits for its answer";
    }
    del_all_talkmsg();
    del_all_tbutton();
    set_tbutton_cancel(0);
    tbutton_cancelled = 0;
  }
  mouse_x = mouse_y = 0;
  key_nav_mode = 0;
}

// Seen through a camera looking straight at the speaker's head, a label stands centred on the
// screen's middle, its bottom there.
TEST_F(TalkBoxes, ALabelSeenThroughTheCameraStandsOverItsSpeakersHead) {
  G3dView* const kept = g3d_view_get_current();
  G3dView view{};
  g3d_view_set_current(&view);
  g3d_view_look_at(30, 60, -600, 1, 30, 60, 400, 1);
  g3d_view_set_projection(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
  MapRole& speaker = gmMapRole[0];
  speaker.X = 30, speaker.Y = 10, speaker.Z = 400;
  speaker.anim.box.max.y = 50;
  TalkMsg t;
  t.speaker = 0;
  t.flags = talk_label;
  t.cur_w = 300, t.cur_h = 100;
  t.margin_x = 10;
  char text[] = "ABCD%Q";
  t.text = text;
  t.text_length = 6;
  add_talkmsg(&t);
  g3d_view_set_current(kept);
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg* b = talkmsg_head();
  EXPECT_EQ(b->cur_x, 320 - b->width / 2);
  EXPECT_EQ(b->cur_y, 240 - 40);
}

}  // namespace

namespace {

// A narrator's box from add_txt_msg lays its text out 24 pixels in from its corner, 22 pixels a
// two-byte column and 26 a line: its answers' buttons stand where their labels are written.
TEST_F(TalkBoxes, ANarratorsQuestionPlacesItsAnswersTwentyTwoAColumnAndTwentySixALine) {
  add_txt_msg(100, 120, 300, 100, 0, 0, "AB%BOkay.%N%BNope.%Q", 0);
  for (int frame = 0; frame < 200 && tbutton_count < 2; ++frame) run_frame();
  ASSERT_EQ(tbutton_count, 2);
  const TalkMsg* box = talkmsg_head();
  ASSERT_NE(box, nullptr);
  const int x = box->target_x + 24, y = box->target_y + 24;
  const struct {
    int left, top, right, bottom;
  } expected[] = {{x + 12 * 2, y, x + 12 * 2 + 44, y + 26}, {x, y + 26, x + 44, y + 52}};
  const TextButton* b = lpButton.next;
  for (const auto& e : expected) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((std::vector<int>{b->left, b->top, b->right, b->bottom}), (std::vector<int>{e.left, e.top, e.right, e.bottom}));
    b = b->next;
  }
}

}  // namespace

namespace {

// A time box is as wide as its one line: 20 pixels of margin each side and 22 for each two bytes
// of its text, 10 for an odd one left.
TEST_F(TalkBoxes, ATimeBoxIsAsWideAsItsLine) {
  const struct {
    const char* text;
    int width;
  } cases[] = {{"Hi%Q", 40 + 22}, {"Hello%Q", 40 + 2 * 22 + 10}, {"\xA4\x40\xA4\x40\xA4\x40%Q", 40 + 3 * 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    add_time_msg(320, 240, 0, 10, c.text, 0);
    ASSERT_EQ(talkmsg_count(), 1);
    const TalkMsg* b = talkmsg_head();
    EXPECT_EQ(b->width, c.width);
    EXPECT_EQ(b->target_x, 320 - c.width / 2);
    del_all_talkmsg();
  }
}

}  // namespace

namespace {

// A script string is copied from its first byte in whole Big5 characters: an empty string stays
// empty, and a room that ends inside a character (two-byte characters whose second byte is high
// too) keeps only the characters before it.
TEST(TalkText, ReadScriptStrCopiesWholeCharactersFromTheFirstByte) {
  struct Case {
    std::string src;
    std::size_t dst_size;
    int result;
    const char* copied;
  } cases[] = {
      {"%Q", 32, 2, ""},
      {"\xa5\xa4%Q", 2, 4, ""},
      {"\xa5\xa4\xa5\xa4%Q", 4, 6, "\xa5\xa4"},
      {"\xa5\xa4\xa5\xa4%Q", 5, 6, "\xa5\xa4\xa5\xa4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    char dst[32];
    std::memset(dst, 'x', sizeof dst);
    EXPECT_EQ(read_script_str(c.src.data(), c.src.size(), dst, c.dst_size), c.result);
    EXPECT_STREQ(dst, c.copied);
  }
}

}  // namespace

namespace {

// An auto-size box counts its size in columns and lines (character spacing 2, line spacing 4,
// margins 10 and 6): a column is 22 pixels, a line 24. A height of one line centres the box on its
// corner and drops the line spacing; a width of 0 is measured from the text up to its first "%N",
// which then breaks no line (it becomes "%n").
TEST_F(TalkBoxes, AnAutoSizeBoxCountsColumnsAndLines) {
  const struct {
    const char* what;
    float columns, lines;
    const char* text;
    int width, height, x, y;
    const char* kept_text;
  } cases[] = {
      {"three columns, two lines", 3, 2, "AB%Q", 3 * 22 + 20, 2 * 24 + 12, 100, 200, "AB%Q"},
      {"one line: centred", 4, 1, "AB%Q", 4 * 22 + 20, 20 + 12, 100 - 54, 200 - 16, "AB%Q"},
      {"measured: to the first new line", 0, 2, "ABC%NDEFG%Q", 22 + 10 + 20, 2 * 24 + 12, 100, 200, "ABC%nDEFG%Q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TalkMsg t;
    t.flags = talk_auto_size;
    t.margin_x = 10;
    t.margin_y = 6;
    t.char_spacing = 2;
    t.line_spacing = 4;
    t.cur_x = t.target_x = 100;
    t.cur_y = t.target_y = 200;
    t.cur_w = c.columns;
    t.cur_h = c.lines;
    std::string text = c.text;
    t.text = text.data();
    t.text_length = std::uint16_t(text.size());
    add_talkmsg(&t);
    ASSERT_EQ(talkmsg_count(), 1);
    const TalkMsg* b = talkmsg_head();
    EXPECT_EQ(b->width, c.width);
    EXPECT_EQ(b->height, c.height);
    EXPECT_EQ(b->cur_w, c.width);
    EXPECT_EQ(b->cur_h, c.height);
    EXPECT_EQ(b->target_x, c.x);
    EXPECT_EQ(b->target_y, c.y);
    EXPECT_EQ(b->cur_x, c.x);
    EXPECT_EQ(b->cur_y, c.y);
    EXPECT_STREQ(b->text, c.kept_text);
    del_all_talkmsg();
  }
}

}  // namespace

namespace {

// An object's name takes its code's place while the box's text, name and all, stays within 509
// bytes (the zero after it the 510th); a longer result keeps the code as written. Here the name
// is six bytes and the code four, before "%Q".
TEST_F(TalkBoxes, AnObjectsNameTakesItsCodesPlaceWhileTheTextStaysWithin509Bytes) {
  const std::string name = "\xbc" "C\xbc" "C\xbc" "C";
  std::vector<fixtures::ObjectRecord> objects(3);
  objects[2].name(name.c_str());  // object 3
  ASSERT_TRUE(install_item_data(fixtures::objdata_gll(objects)));
  const struct {
    std::size_t before;  // bytes before the code
    bool named;
  } cases[] = {{0, true}, {500, true}, {501, true}, {502, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string before(c.before, 'x');
    const std::string text = before + "%T3.%Q";
    add_txt_msg(100, 100, 300, 100, 0, 0, text.c_str(), 0);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(std::string(talkmsg_head()->text), c.named ? before + name + "%Q" : text);
    del_all_talkmsg();
  }
  close_item_data();
}

// The default name is looked for a character at a time: its bytes met across two characters
// ("\xA4\xAD" "\xE2\xAD" "\xB7\x40" holds "凌風"'s four bytes from its second byte on) are no name.
TEST_F(TalkBoxes, ADefaultNamesBytesAcrossTwoCharactersAreNoName) {
  char kept[sizeof gmRoleData[0].name];
  std::memcpy(kept, gmRoleData[0].name, sizeof kept);
  std::memset(gmRoleData[0].name, 0, sizeof gmRoleData[0].name);
  std::strcpy(gmRoleData[0].name, "Bo");
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"\xA4\xAD\xE2\xAD\xB7\x40%Q", "\xA4\xAD\xE2\xAD\xB7\x40%Q"},
               {"\xA4\xAD\xAD\xE2\xAD\xB7%Q", "\xA4\xAD" "Bo%Q"}};
  for (const auto& c : cases) {
    char text[512] = {};
    std::strcpy(text, c.text);
    put_party_names(text);
    EXPECT_STREQ(text, c.shown);
  }
  std::memcpy(gmRoleData[0].name, kept, sizeof kept);
}

// A member's name takes the place of its default name ("凌風") while the box's text, name and
// all, stays within 511 bytes; a longer result keeps the default name. Here the name is eight
// bytes, the default four, before "%Q".
TEST_F(TalkBoxes, AMembersNameTakesItsDefaultNamesPlaceWhileTheTextStaysWithin511Bytes) {
  char kept[sizeof gmRoleData[0].name];
  std::memcpy(kept, gmRoleData[0].name, sizeof kept);
  const std::string name = "\xbc" "C\xbc" "C\xbc" "C\xbc" "C";
  std::memset(gmRoleData[0].name, 0, sizeof gmRoleData[0].name);
  std::memcpy(gmRoleData[0].name, name.data(), name.size());
  const struct {
    std::size_t before;  // bytes before the default name
    bool named;
  } cases[] = {{0, true}, {501, true}, {502, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string before(c.before, 'x');
    const std::string text = before + "\xAD\xE2\xAD\xB7%Q";
    add_txt_msg(100, 100, 300, 100, 0, 0, text.c_str(), 0);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(std::string(talkmsg_head()->text), c.named ? before + name + "%Q" : text);
    del_all_talkmsg();
  }
  std::memcpy(gmRoleData[0].name, kept, sizeof kept);
}

// The text speed, in steps of 20 from slow to fast, adds 2, 1, 0, -1, -2 or -3 frames to each
// token's typing delay of a box as it opens.
TEST_F(TalkBoxes, EachTextSpeedStepSetsTheTypingDelay) {
  const int kept = user_options[option_message_speed];
  const struct {
    int message_speed, delay;
  } cases[] = {{0, 7}, {19, 7}, {20, 6}, {40, 5}, {60, 4}, {79, 4}, {80, 3}, {100, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message_speed);
    user_options[option_message_speed] = c.message_speed;
    TalkMsg t;
    t.speaker = 0;
    t.typing_countdown = 5;
    t.cur_w = 200;
    t.cur_h = 80;
    char text[] = "AB%Q";
    t.text = text;
    t.text_length = 4;
    add_talkmsg(&t);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(talkmsg_head()->typing_delay, c.delay);
    EXPECT_EQ(talkmsg_head()->typing_countdown, c.delay);
    del_all_talkmsg();
  }
  user_options[option_message_speed] = kept;
}

}  // namespace

namespace {

// A flat box fades in whole, in its own colour: frame by frame its rectangle shows exactly as a
// rectangle of its red, green and blue drawn at opacity 0, 10, 20 and on, 10 more a frame, up to
// the last step that leaves more than 10 short of its full opacity, which it keeps: 180 of 200,
// 190 of 201. It covers its own rectangle alone.
TEST_F(TalkBoxes, AFlatBoxFadesInItsOwnColourTenAFrame) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t ground = 0x1234;
  constexpr int x = 100, y = 100, w = 200, h = 60, frames = 24;
  // The middle pixel of a rectangle of that colour at that opacity, drawn over the same ground.
  const auto reference = [&](int opacity) {
    screen.clear(ground);
    renderer.draw_rect(x, y, w, h, std::uint32_t(opacity) << 24 | 0xF08040u, 2);
    return screen.pixel(x + w / 2, y + h / 2);
  };
  ASSERT_NE(reference(190), reference(180)) << "the steps show";
  const struct {
    std::uint8_t full;
    int kept;
  } cases[] = {{200, 180}, {201, 190}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    TalkMsg t = flat_box(x, y, w, h);
    t.red = 0xF0, t.green = 0x80, t.blue = 0x40;
    t.alpha_target = c.full;
    add_talkmsg(&t);
    std::vector<std::uint16_t> shown;
    for (int frame = 0; frame < frames; ++frame) {
      screen.clear(ground);
      show_talkmsg();
      shown.push_back(screen.pixel(x + w / 2, y + h / 2));
    }
    for (int frame = 0; frame < frames; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(shown[std::size_t(frame)], reference(std::min(10 * frame, c.kept)));
    }
    screen.clear(ground);
    show_talkmsg();
    const auto corner = screen.ink_corner(ground, 0, 0, 640, 480);
    EXPECT_EQ(std::pair(corner.left, corner.top), std::pair(x, y)) << "the rectangle's corner";
    EXPECT_EQ(screen.count_other_than(ground, 0, 0, 640, 480), w * h) << "its size";
    del_all_talkmsg();
  }
}

}  // namespace

namespace {

// A box's name is written in bold with a black shadow in colour 5 from its corner's column, 22
// above it, on its plate, which is 40 high: the plate's last row (a stretched picture reaching a pixel
// further) is the 41st from 34 above the corner.
TEST_F(TalkBoxes, ABoxsNameStandsTwentyTwoAboveItsCornerOnAPlateFortyHigh) {
  constexpr std::uint16_t name_ink = 0x07E0;
  const test_support::TextScreen screen({{5, name_ink}});
  ASSERT_TRUE(screen.ok());
  const NamePlatePicture plate;
  ASSERT_TRUE(plate.ok());
  constexpr int x = 200, y = 150;
  TalkMsg t = flat_box(x, y, 200, 60);
  std::strcpy(t.name, "Bobby");
  add_talkmsg(&t);
  constexpr std::uint16_t backdrop = 0x1234;
  screen.clear(backdrop);
  show_talkmsg();
  const std::vector<std::uint16_t> shown = screen.frame();
  int bottom = -1;
  for (int py = 0; py < 480; ++py)
    if (shown[std::size_t(py) * 640 + std::size_t(x - 14)] != backdrop) bottom = py;
  EXPECT_EQ(bottom, y - 34 + 40 + 1) << "the plate's last row";
  font_16.set_shadow_color(0);
  const std::vector<std::uint16_t> expected =
      test_support::hand_written({{&font_16, x, y - 22, "Bobby", name_ink, GLYPH_BOLD_SHADOW}}, backdrop);
  // The name and its black shadow, above the box.
  const test_support::InkMatch m = test_support::match_ink(shown, expected, {name_ink, 0}, 0, 0, 640, y);
  EXPECT_GT(m.written, 0);
  EXPECT_EQ(m.differ, 0);
  del_all_talkmsg();
}

}  // namespace

namespace {

// The narrator's boxes (a time box here, as the menus' refusals use) write their text white with a
// black shadow, and draw nothing else where no frame picture is open: over a ground, every pixel
// the box changed is one or the other, and both show.
TEST_F(TalkBoxes, TheNarratorsTextIsWrittenWhiteWithABlackShadow) {
  const test_support::TextScreen screen({});
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t ground = 0x1234, white = 0xFFFF, black = 0;
  add_time_msg(320, 240, 0, 100, "Hi%Q", 0);
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 40; ++frame) {  // the text typed whole
    game_clock += 28;
    screen.clear(ground);
    show_talkmsg();
  }
  game_clock = clock;
  int whites = 0, blacks = 0, others = 0;
  for (const std::uint16_t p : screen.frame()) {
    whites += p == white;
    blacks += p == black;
    others += p != ground && p != white && p != black;
  }
  EXPECT_GT(whites, 0);
  EXPECT_GT(blacks, 0);
  EXPECT_EQ(others, 0);
  del_all_talkmsg();
}

}  // namespace
