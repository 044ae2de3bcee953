// The message boxes' layout core against a canvas that records what it is asked to draw.
#include "ui/talk_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/user_cfg.h"
#include "script/text_slots.h"
#include "ui/talk_msg.h"
#include "tests/fixtures/sample_story.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"

namespace {

struct DrawnChar {
  int x, y;
  std::string bytes;
};

class RecordingCanvas : public TalkCanvas {
 public:
  std::vector<DrawnChar> chars;
  std::vector<std::pair<int, int>> arrows;
  std::vector<std::vector<int>> bars;
  void draw_char(int x, int y, const char* bytes, int count, std::uint16_t) override {
    chars.push_back({x, y, std::string(bytes, std::size_t(count))});
  }
  void draw_page_arrow(int x, int y) override { arrows.push_back({x, y}); }
  void draw_select_bar(int x, int y, int w, int h, std::uint32_t) override { bars.push_back({x, y, w, h}); }
  std::string text() const {
    std::string s;
    for (const DrawnChar& c : chars) s += c.bytes;
    return s;
  }
};

// A box of its own text, without a speaker on the map; margins 10, spacing 0 (characters of 10
// and 20 pixels, lines of 20), `columns` bytes a line and `lines` lines a page.
class TalkLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    user_options[option_message_speed] = 40;  // no speed adjustment
    std::memset(text_slots, 0, sizeof text_slots);
    text_slot_count = 0;
    del_all_talkmsg();
    del_all_tbutton();
  }
  void TearDown() override {
    del_all_talkmsg();
    del_all_tbutton();
  }

  TalkMsg* open(const std::string& text, int delay, int columns = 40, int lines = 4, std::uint32_t flags = 0) {
    TalkMsg t;
    t.speaker = 0xFFF0;
    t.flags = flags;
    t.margin_x = t.margin_y = 10;
    t.cur_x = t.target_x = 100;
    t.cur_y = t.target_y = 50;
    t.cur_w = float(columns * 10 + 20);
    t.cur_h = float(lines * 20 + 20);
    t.typing_countdown = delay;
    t.text = const_cast<char*>(text.c_str());
    t.text_length = std::uint16_t(text.size());
    add_talkmsg(&t);
    TalkMsg* b = talkmsg_head();
    while (b->next) b = b->next;
    return b;
  }

  // The canvas of one frame's pass.
  RecordingCanvas frame(TalkMsg* b) {
    RecordingCanvas c;
    talk_text_pass(b, c);
    return c;
  }
};

TEST_F(TalkLayout, TypingShowsTokensFrameByFrame) {
  struct Case {
    int delay;
    bool show_at_once_flag;
    std::vector<std::size_t> shown;  // characters drawn in frames 1..5
  } cases[] = {
      {0, false, {5, 5, 5, 5, 5}},
      {1, false, {5, 5, 5, 5, 5}},
      {2, false, {1, 2, 3, 4, 5}},
      {3, false, {1, 1, 2, 2, 3}},
      {5, true, {5}},  // the flag also closes the ended box in the next frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    if (c.show_at_once_flag) set_flag(flag_speed_up); else clear_flag(flag_speed_up);
    TalkMsg* b = open("ABCDE%Q", c.delay);
    for (std::size_t f = 0; f < c.shown.size(); ++f) EXPECT_EQ(frame(b).chars.size(), c.shown[f]) << "frame " << f + 1;
    del_all_talkmsg();
  }
  clear_flag(flag_speed_up);
}

TEST_F(TalkLayout, AGoOnKeyFinishesThePageAtOnce) {
  TalkMsg* b = open("ABCDEF%Q", 4);
  EXPECT_EQ(frame(b).chars.size(), 1u);
  b->flags |= talk_finish_page;
  EXPECT_EQ(frame(b).text(), "ABCDEF");
}

TEST_F(TalkLayout, AFullPageWaitsWithTheArrowAndTurnsToTheTopLeft) {
  TalkMsg* b = open("ABCDEFGH%Q", 0, 4, 1);
  RecordingCanvas first = frame(b);
  EXPECT_EQ(first.text(), "ABCD");
  EXPECT_TRUE(b->flags & talk_page_full);
  RecordingCanvas waiting = frame(b);
  EXPECT_EQ(waiting.text(), "ABCD");
  ASSERT_EQ(waiting.arrows.size(), 1u);
  EXPECT_EQ(waiting.arrows[0], std::make_pair(100 + 60 - 32, 50 + 40 - 32));
  b->flags |= talk_go_on;
  RecordingCanvas next = frame(b);
  EXPECT_EQ(next.text(), "EFGH");
  EXPECT_EQ(next.chars[0].x, 110);
  EXPECT_EQ(next.chars[0].y, 60);
  EXPECT_TRUE(b->flags & talk_text_ended) << "the wrap before %Q ends the text";
}

TEST_F(TalkLayout, PageBreakAndNewLineOnTheLastLineEndThePage) {
  struct Case {
    const char* text;
    int lines;
    const char* first, *second;
  } cases[] = {
      {"AB%PCD%Q", 4, "AB", "CD"},
      {"AB%NCD%NEF%Q", 2, "ABCD", "EF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg* b = open(c.text, 0, 40, c.lines);
    EXPECT_EQ(frame(b).text(), c.first);
    EXPECT_TRUE(b->flags & talk_page_full);
    b->flags |= talk_go_on;
    RecordingCanvas next = frame(b);
    EXPECT_EQ(next.text(), c.second);
    EXPECT_EQ(next.chars[0].y, 60) << "the next page starts at the top";
    del_all_talkmsg();
  }
}

TEST_F(TalkLayout, SpeedCodeAppliesOnce) {
  user_options[option_message_speed] = 0;  // speed adjustment +2
  TalkMsg* b = open("%S5ABC%Q", 0);
  EXPECT_EQ(frame(b).text(), "");
  EXPECT_EQ(b->typing_delay, 7);
  EXPECT_EQ(std::string(b->text, 3), "%s5");
  // The next frame's pass walks over the code again: applied again it would reload the
  // countdown to 7 and hold "A" back.
  b->typing_countdown = 1;
  EXPECT_EQ(frame(b).text(), "A");
  EXPECT_EQ(b->typing_countdown, 6);
}

TEST_F(TalkLayout, Big5CharacterAtTheWrapColumnWrapsAfterIt) {
  // Three bytes a line: "A" and a two-byte character reach column 3, "B" starts the next line.
  TalkMsg* b = open("A\xa4W" "B%Q", 0, 3, 2);
  RecordingCanvas c = frame(b);
  ASSERT_EQ(c.chars.size(), 3u);
  EXPECT_EQ(c.chars[1].bytes, "\xa4W");
  EXPECT_EQ(c.chars[1].x, 120);
  EXPECT_EQ(c.chars[2].x, 110);
  EXPECT_EQ(c.chars[2].y, 80);
}

TEST_F(TalkLayout, BadDigitsAndUnendedLabelsStayInTheText) {
  TalkMsg* b = open("%CxA%F9B%Bno end", 0);
  RecordingCanvas c = frame(b);
  EXPECT_EQ(c.text(), "ABno end");
  EXPECT_EQ(b->typing_delay, 0);
  EXPECT_TRUE(b->flags & talk_text_ended) << "the zero after the text ends it";
}

// A code with its digit as the text's last bytes is skipped whole: its digit is no text.
TEST_F(TalkLayout, ACodeWithItsDigitEndingTheTextDrawsNothingOfIt) {
  for (const char* text : {"AB%C1", "AB%O1", "AB%D2"}) {
    SCOPED_TRACE(text);
    TalkMsg* b = open(text, 0);
    EXPECT_EQ(frame(b).text(), "AB");
    EXPECT_TRUE(b->flags & talk_text_ended);
    del_all_talkmsg();
  }
}

// Codes that show nothing are passed over whole: "%n", "%k" and "%A", an object code whose
// object was not found up to its dot (without a dot only its two bytes), and a string code
// without its digit.
TEST_F(TalkLayout, CodesThatShowNothingArePassedOverWhole) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"A%nB%Q", "AB"}, {"A%kB%Q", "AB"}, {"A%AB%Q", "AB"}, {"A%T123.B%Q", "AB"},
               {"A%T12%Q", "A12"}, {"A%FxB%Q", "AB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg* b = open(c.text, 0);
    EXPECT_EQ(frame(b).text(), c.shown);
    del_all_talkmsg();
  }
}

// A "%" before a letter that is no code shows as it stands: the "%" and the letter one byte each,
// 10 pixels apart, and the text goes on after them.
TEST_F(TalkLayout, APercentSignBeforeNoCodeShowsAsItStands) {
  TalkMsg* b = open("A%zB%Q", 0);
  const RecordingCanvas c = frame(b);
  EXPECT_EQ(c.text(), "A%zB");
  const int columns[] = {110, 120, 130, 140};
  ASSERT_EQ(c.chars.size(), std::size(columns));
  for (std::size_t i = 0; i < c.chars.size(); ++i) {
    SCOPED_TRACE(c.chars[i].bytes);
    EXPECT_EQ(c.chars[i].x, columns[i]);
    EXPECT_EQ(c.chars[i].y, 60);
  }
}

// "%K" types at speed 3 from there on and keeps later "%S" codes from the text-speed option's
// adjustment; it applies once.
TEST_F(TalkLayout, TheFixedSpeedCodeKeepsLaterSpeedsFromTheOption) {
  user_options[option_message_speed] = 0;  // speed adjustment +2
  const struct {
    const char* text;
    int delay;
  } cases[] = {{"%KABC%Q", 3}, {"%K%S1ABC%Q", 1}, {"%S1ABC%Q", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg* b = open(c.text, 0);
    for (int f = 0; f < 10; ++f) frame(b);  // typed to its end
    EXPECT_EQ(frame(b).text(), "ABC");
    EXPECT_EQ(b->typing_delay, c.delay);
    if (c.text[1] == 'K') {
      EXPECT_EQ(b->text[1], 'k') << "applied once";
    }
    del_all_talkmsg();
  }
}

TEST_F(TalkLayout, StoredStringsAreInsertedUpToTheirDot) {
  std::strcpy(text_slots[0], "XY.");
  text_slot_count = 1;
  TalkMsg* b = open("A%F0B%F1C%Q", 0);
  b->typing_delay = 4;
  EXPECT_EQ(frame(b).text(), "AXYBC") << "an unstored index shows nothing";
  EXPECT_EQ(b->typing_delay, 0) << "the rest of the box shows at once";
  text_slot_count = 0;
}

TEST_F(TalkLayout, AStoredStringEndingInALeadByteStopsAtItsSlot) {
  // A full slot ending in a lead byte: its trail byte would be the next slot's first (here "W",
  // which must not make a character across the slots) or lie past the strings.
  for (int slot : {text_slot_total - 1, 0}) {
    SCOPED_TRACE(slot);
    std::memset(text_slots, 0, sizeof text_slots);
    char* s = text_slots[slot];
    std::memset(s, 'x', text_slot_bytes - 1);
    s[text_slot_bytes - 1] = '\xa4';
    if (slot + 1 < text_slot_total) text_slots[slot + 1][0] = 'W';
    text_slot_count = text_slot_total;
    const std::string text = "%F" + std::to_string(slot) + "A%Q";
    TalkMsg* b = open(text, 0, 60);
    EXPECT_EQ(frame(b).text(), std::string(text_slot_bytes - 1, 'x') + "A");
    del_all_talkmsg();
  }
  std::memset(text_slots, 0, sizeof text_slots);
  text_slot_count = 0;
}

TEST_F(TalkLayout, AStoredStringEndingInAPercentSignStopsAtItsSlot) {
  // A full slot whose last byte is "%": the byte after it is the next slot's first (here "Q",
  // which must not make a "%Q" across the slots) or lies past the strings.
  for (int slot : {0, text_slot_total - 1}) {
    SCOPED_TRACE(slot);
    std::memset(text_slots, 0, sizeof text_slots);
    char* s = text_slots[slot];
    std::memset(s, 'x', text_slot_bytes - 1);
    s[text_slot_bytes - 1] = '%';
    if (slot + 1 < text_slot_total) text_slots[slot + 1][0] = 'Q';
    text_slot_count = text_slot_total;
    const std::string text = "%F" + std::to_string(slot) + "A%Q";
    TalkMsg* b = open(text, 0, 60);
    EXPECT_EQ(frame(b).text(), std::string(text_slot_bytes - 1, 'x') + "%A");
    del_all_talkmsg();
  }
  std::memset(text_slots, 0, sizeof text_slots);
  text_slot_count = 0;
}

// A full slot whose last two bytes are "%Q" ends the string there: the code is not drawn.
TEST_F(TalkLayout, AStoredStringEndingInAnEndCodeAtItsSlotsEndStopsThere) {
  std::memset(text_slots, 0, sizeof text_slots);
  char* s = text_slots[0];
  std::memset(s, 'x', text_slot_bytes - 2);
  s[text_slot_bytes - 2] = '%';
  s[text_slot_bytes - 1] = 'Q';
  text_slot_count = 1;
  TalkMsg* b = open("%F0A%Q", 0, 60);
  EXPECT_EQ(frame(b).text(), std::string(text_slot_bytes - 2, 'x') + "A");
  std::memset(text_slots, 0, sizeof text_slots);
  text_slot_count = 0;
}

TEST_F(TalkLayout, ButtonsAreRegisteredOnceAndTheHighlightedOneGetsTheBar) {
  TalkMsg* b = open("Q?%B\xacO.%B\xa7_.%Q", 0);
  RecordingCanvas c = frame(b);
  EXPECT_EQ(tbutton_count, 2);
  EXPECT_TRUE(b->flags & talk_has_buttons);
  ASSERT_NE(lpButton.next, nullptr);
  const TextButton& yes = *lpButton.next;
  EXPECT_EQ(yes.left, 100 + 10 + 10 * 2);
  EXPECT_EQ(yes.top, 60);
  EXPECT_EQ(yes.right, yes.left + 20);
  EXPECT_EQ(yes.bottom, 80);
  ASSERT_EQ(c.bars.size(), 1u);
  EXPECT_EQ(c.bars[0], (std::vector<int>{130 - 4, 60 - 4, 20 + 8, 28}));
  tbutton_choice = 1;
  RecordingCanvas again = frame(b);
  EXPECT_EQ(tbutton_count, 2) << "the codes became %b";
  ASSERT_EQ(again.bars.size(), 1u);
  EXPECT_EQ(again.bars[0][0], 150 - 4);
}

TEST_F(TalkLayout, MeasuringSizesShortAndLongTexts) {
  struct Case {
    const char* text;
    std::uint16_t width, height;
  } cases[] = {
      {"ABC%Q", 2 * 10 + 20 * 1 + 10, 2 * 10 + 20},
      {"AB%NCD%Q", 200 + 20, 2 * (4 + 20) + 20},
      {"0123456789012345678901234%Q", 200 + 20, 2 * (4 + 20) + 20},
      // Twenty bytes a line: one more byte starts a line, a full line starts none.
      {"012345678901234567890%Q", 200 + 20, 2 * (4 + 20) + 20},
      {"0123456789012345678901234567890123456789%Q", 200 + 20, 2 * (4 + 20) + 20},
      {"01234567890123456789012345678901234567890%Q", 200 + 20, 3 * (4 + 20) + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg b;
    std::string text = c.text;
    b.text = text.data();
    b.margin_x = b.margin_y = 10;
    b.line_spacing = 4;
    measure_talk_text(&b);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
  }
}

TEST_F(TalkLayout, OpeningBoxesArePlacedAroundTheSpeaker) {
  struct Case {
    int sx, sy;
    bool named, at_point;
    int x, y;
  } cases[] = {
      {200, 246, false, false, 200 - 50, 246 - 60},  // above
      {200, 247, false, false, 200 - 50, 247 + 60},  // below
      {400, 300, false, false, 400 - 100 / 3, 300 + 60},  // right of the middle: a third to the left
      {630, 300, false, false, 630 - 100, 300 + 60},
      {620, 100, false, false, 630 - 100, 100 - 60},
      {5, 30, false, false, 20, 20},
      {5, 30, true, false, 20, 30},
      {200, 460, false, false, 150, 470 - 60},
      {400, 300, false, true, 400 - 50, 300 - 60},  // at a point: centred and above, wherever it is
      {200, 247, false, true, 200 - 50, 247 - 60},
      {660, 40, true, true, 630 - 100, 30},
      // The edges of each rule: left of x 320 centred; a box reaching x 640 or y 480 exactly, or
      // standing at y 20 exactly, stays.
      {319, 300, false, false, 319 - 50, 360}, {320, 300, false, false, 320 - 100 / 3, 360},
      {573, 300, false, false, 540, 360},      {200, 360, false, false, 150, 420},
      {200, 80, true, false, 150, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy) + (c.at_point ? " at point" : ""));
    TalkMsg b;
    b.width = 100;
    b.height = 60;
    b.open_speed = 5;
    if (c.named) std::strcpy(b.name, "N");
    place_open_box(&b, c.sx, c.sy, c.at_point);
    EXPECT_EQ(b.target_x, c.x);
    EXPECT_EQ(b.target_y, c.y);
    EXPECT_EQ(b.cur_x, c.sx);
    EXPECT_EQ(b.cur_w, 40);
  }
}

TEST_F(TalkLayout, OpenAnimationArrivesAndABoxAtItsTargetArrivesAtOnce) {
  TalkMsg b;
  b.cur_x = b.target_x = 100;
  b.cur_y = b.target_y = 100;
  b.open_speed = 0;
  animate_talk_box(&b);
  EXPECT_TRUE(b.flags & talk_arrived);
  TalkMsg m;
  m.cur_x = 0;
  m.target_x = 100;
  m.open_speed = 10;
  m.flags = talk_constant_speed;
  int frames = 0;
  while (!(m.flags & talk_arrived) && frames < 100) {
    animate_talk_box(&m);
    ++frames;
  }
  EXPECT_EQ(m.cur_x, 100);
  EXPECT_EQ(frames, 11) << "ten steps of 10, then the snap";

  // The open animation grows the box at the same speed and snaps to its full size.
  TalkMsg g;
  g.cur_x = 0;
  g.target_x = 100;
  g.open_speed = 10;
  g.flags = talk_constant_speed | talk_open_anim;
  g.width = 100, g.height = 60;
  g.cur_w = g.cur_h = 40;
  animate_talk_box(&g);
  EXPECT_FLOAT_EQ(g.cur_w, 40 + 10 * 60 / std::sqrt(60.0f * 60 + 20 * 20));
  for (int i = 0; i < 20; ++i) animate_talk_box(&g);
  EXPECT_EQ(g.cur_w, 100.0f);
  EXPECT_EQ(g.cur_h, 60.0f);
}

// A box moves straight toward its target: at constant speed the open speed's length along the
// way, proportionally the way's length divided by the speed (a component under one pixel taking
// one), and within the speed of its target half the way that is left; each step is cut to whole
// pixels. Its size grows the same way, within the speed one pixel along the way.
TEST_F(TalkLayout, ABoxStepsAlongTheStraightWayToItsTargetAndSize) {
  const struct {
    const char* name;
    std::uint32_t flags;
    int speed;
    int to_x, to_y;
    int x, y;
  } cases[] = {{"constant", talk_constant_speed, 10, 400, 500, 106, 108},
               {"proportional", 0, 4, 400, 500, 175, 200},
               {"proportional, under a pixel", 0, 100, 130, 500, 101, 104},
               {"proportional, near", 0, 20, 106, 108, 103, 104},
               {"upward and left", talk_constant_speed, 10, 40, 20, 94, 92}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TalkMsg b;
    b.cur_x = b.cur_y = 100;
    b.target_x = std::int16_t(c.to_x), b.target_y = std::int16_t(c.to_y);
    b.open_speed = std::uint16_t(c.speed);
    b.flags = c.flags;
    animate_talk_box(&b);
    EXPECT_EQ(b.cur_x, c.x);
    EXPECT_EQ(b.cur_y, c.y);
    EXPECT_FALSE(b.flags & talk_arrived);
  }
  TalkMsg g;
  g.cur_x = 0, g.target_x = 100;
  g.open_speed = 10;
  g.flags = talk_open_anim;
  g.width = 100, g.height = 60;
  g.cur_w = 97, g.cur_h = 56;  // 5 short, along (0.6, 0.8)
  animate_talk_box(&g);
  EXPECT_FLOAT_EQ(g.cur_w, 97.6f);
  EXPECT_FLOAT_EQ(g.cur_h, 56.8f);
}

// The sample's old woman asks her question in a talk's message box (at x 40, 560 wide; the talk
// boxes' margin 15 and character spacing 5): every character of it and of its answers stays
// inside the box's margins. A one-byte character takes spacing + 10 pixels but counts as half a
// two-byte one toward the line's bytes, so a line of them and two-byte characters can run wider
// than the bytes a line holds.
TEST_F(TalkLayout, TheSampleQuestionAndItsAnswersStayInsideTheirBox) {
  const std::string text = std::string(kit::sample_legend_question) + "%Q";
  TalkMsg t;
  t.speaker = 0xFFF0;
  t.margin_x = t.margin_y = 15;
  t.char_spacing = t.line_spacing = 5;
  t.cur_x = t.target_x = 40;
  t.cur_y = t.target_y = 300;
  t.width = 560;
  t.height = 140;
  t.cur_w = 560;
  t.cur_h = 140;
  t.text = const_cast<char*>(text.c_str());
  t.text_length = std::uint16_t(text.size());
  add_talkmsg(&t);
  TalkMsg* b = talkmsg_head();
  const RecordingCanvas drawn = frame(b);
  ASSERT_GT(drawn.chars.size(), 10u);
  for (const DrawnChar& c : drawn.chars) {
    const int advance = t.char_spacing + (c.bytes.size() == 2 ? 20 : 10);
    EXPECT_LE(c.x + advance - t.char_spacing, t.cur_x + int(t.width) - t.margin_x) << "at " << c.x << "," << c.y;
  }
}

// Buttons on the box's second line stand a line (20 pixels, the spacing 0) lower than on the first,
// from the line's start.
TEST_F(TalkLayout, ButtonsOnALowerLineStandThatLineDown) {
  TalkMsg* b = open("Q?%N%B\xacO.%B\xa7_.%Q", 0);
  frame(b);
  ASSERT_EQ(tbutton_count, 2);
  ASSERT_NE(lpButton.next, nullptr);
  const TextButton& yes = *lpButton.next;
  EXPECT_EQ(yes.left, 100 + 10);
  EXPECT_EQ(yes.top, 50 + 10 + 20);
  EXPECT_EQ(yes.bottom, 50 + 10 + 20 + 20);
}


// A label the text's end code ends without its "." is measured up to that code: its click area is
// as wide as its own characters.
TEST_F(TalkLayout, AButtonLabelEndedByTheEndCodeIsAsWideAsItsCharacters) {
  TalkMsg* b = open("Q?%B\xacO%Q", 0);
  frame(b);
  ASSERT_EQ(tbutton_count, 1);
  ASSERT_NE(lpButton.next, nullptr);
  const TextButton& yes = *lpButton.next;
  EXPECT_EQ(yes.left, 100 + 10 + 10 * 2);
  EXPECT_EQ(yes.right, yes.left + 20) << "one character, not the end code too";
}

// A box whose way runs straight along one axis keeps its other coordinate in every frame until
// it arrives: only a component under one pixel that is not 0 takes a whole pixel.
TEST_F(TalkLayout, ABoxMovingAlongOneAxisNeverLeavesIt) {
  const struct {
    const char* name;
    std::uint32_t flags;
    int to_x, to_y;
  } cases[] = {{"proportional, down", 0, 100, 500},   {"proportional, left", 0, 20, 100},
               {"proportional, up", 0, 100, 30},      {"proportional, right", 0, 400, 100},
               {"constant, down", talk_constant_speed, 100, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TalkMsg b;
    b.cur_x = b.cur_y = 100;
    b.target_x = std::int16_t(c.to_x), b.target_y = std::int16_t(c.to_y);
    b.open_speed = 4;
    b.flags = c.flags;
    int frames = 0;
    while (!(b.flags & talk_arrived) && frames < 1000) {
      animate_talk_box(&b);
      ++frames;
      if (c.to_x == 100) { ASSERT_EQ(b.cur_x, 100) << "frame " << frames; }
      if (c.to_y == 100) { ASSERT_EQ(b.cur_y, 100) << "frame " << frames; }
    }
    EXPECT_TRUE(b.flags & talk_arrived);
    EXPECT_EQ(b.cur_x, c.to_x);
    EXPECT_EQ(b.cur_y, c.to_y);
  }
}

}  // namespace

namespace {

// A short box is as wide as the bytes it shows: the codes are passed over whole ("%B" and "%A"
// two bytes, "%C", "%O", "%D" and "%S" with their digit three), a dot shows nothing, and the
// text ends at "%Q"; three shown bytes make a box 10 + 20 + 10 + 10 wide, four 10 + 40 + 10.
TEST_F(TalkLayout, MeasuringCountsOnlyTheBytesBetweenTheCodes) {
  struct Case {
    const char* text;
    std::uint16_t width;
  } cases[] = {
      {"AB%BCD%Q", 60}, {"A%ABC%Q", 50}, {"A%C1BC%Q", 50}, {"A%O1BC%Q", 50}, {"A%D1BC%Q", 50},
      {"A%S2BC%Q", 50}, {"A.B.C%Q", 50}, {"ABCD%QEF", 60}, {"%BA%BB%Q", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg b;
    std::string text = c.text;
    b.text = text.data();
    b.margin_x = b.margin_y = 10;
    measure_talk_text(&b);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, 2 * 10 + 20);
  }
}

}  // namespace

namespace {

// A text with "%N" is measured by its lines: each "%N" ends one and the next line counts its bytes
// afresh, twenty to a wrapped line (line spacing 4, margins 10, so a line adds 24 to 20).
TEST_F(TalkLayout, MeasuringCountsTheLastLinesBytesFromItsNewLine) {
  struct Case {
    const char* text;
    int lines;
  } cases[] = {
      {"AB%N%Q", 1},  // nothing after the break adds no line
      {"AB%NCD%Q", 2},
      {"AB%N01234567890123456789%Q", 2},  // a full twenty after the break: one line
      {"AB%N012345678901234567890%Q", 3},
      {"0123456789012345678901234%N012345678901234567%Q", 2},  // the long first line does not wrap the next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg b;
    std::string text = c.text;
    b.text = text.data();
    b.margin_x = b.margin_y = 10;
    b.line_spacing = 4;
    measure_talk_text(&b);
    EXPECT_EQ(b.width, 200 + 20);
    EXPECT_EQ(b.height, c.lines * (4 + 20) + 20);
  }
}

// A box reaching one pixel past the right edge (x 641) or the bottom (y 481) is pulled in to
// stand 10 pixels inside it.
TEST_F(TalkLayout, AnOpeningBoxOnePixelPastTheScreensEdgeMovesInside) {
  struct Case {
    int sx, sy;
    int x, y;
  } cases[] = {
      {574, 100, 630 - 100, 100 - 60},   // 574 - 33 + 100 = 641
      {200, 361, 150, 470 - 60},          // 361 + 60 + 60 = 481
      {574, 361, 630 - 100, 470 - 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
    TalkMsg b;
    b.width = 100;
    b.height = 60;
    b.open_speed = 0;  // shown at its place at once
    place_open_box(&b, c.sx, c.sy, false);
    EXPECT_EQ(b.target_x, c.x);
    EXPECT_EQ(b.target_y, c.y);
    EXPECT_EQ(b.cur_x, c.x);
    EXPECT_EQ(b.cur_y, c.y);
    EXPECT_EQ(b.cur_w, 100);
    EXPECT_EQ(b.cur_h, 60);
  }
}

}  // namespace

namespace {

// The character spacing widens a measured box (spacing 2, line spacing 4, margins 10 and 6): a
// short text by the spacing of each two bytes and of an odd one left, a long text by ten
// spacings. A short text's box is one line high and drops its line spacing; a long one keeps it.
TEST_F(TalkLayout, MeasuringWidensByTheCharacterSpacing) {
  struct Case {
    const char* text;
    std::uint16_t width, height, line_spacing;
  } cases[] = {
      {"ABC%Q", 20 + 22 + 12, 12 + 20, 0},
      {"ABCD%Q", 20 + 2 * 22, 12 + 20, 0},
      {"AB%NCD%Q", 20 + 10 * 2 + 200, 12 + 2 * 24, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TalkMsg b;
    std::string text = c.text;
    b.text = text.data();
    b.margin_x = 10;
    b.margin_y = 6;
    b.char_spacing = 2;
    b.line_spacing = 4;
    measure_talk_text(&b);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.line_spacing, c.line_spacing);
  }
}

}  // namespace

namespace {

// A box with an open speed starts as a 40 x 40 square at the speaker's point and grows from there;
// one without a speed stands at its place in its full size at once.
TEST_F(TalkLayout, AnOpeningBoxStartsSmallAtTheSpeakerUnlessItHasNoSpeed) {
  const struct {
    int open_speed;
    int x, y, w, h;
  } cases[] = {{5, 200, 100, 40, 40}, {0, 150, 40, 100, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open_speed);
    TalkMsg b;
    b.width = 100;
    b.height = 60;
    b.open_speed = std::uint16_t(c.open_speed);
    place_open_box(&b, 200, 100, false);
    EXPECT_EQ(b.cur_x, c.x);
    EXPECT_EQ(b.cur_y, c.y);
    EXPECT_EQ(b.cur_w, c.w);
    EXPECT_EQ(b.cur_h, c.h);
    EXPECT_EQ(b.target_x, 150);
    EXPECT_EQ(b.target_y, 40);
  }
}

}  // namespace

namespace {

// A box as a script sizes a narrator's: margins 24, two pixels between characters and six between
// lines (one-byte characters 12 pixels apart, lines 26 apart), its size in pixels as given.
TalkMsg* open_narrated(const std::string& text, int width, int height) {
  TalkMsg t;
  t.speaker = 0xFFF0;
  t.margin_x = t.margin_y = 24;
  t.char_spacing = 2;
  t.line_spacing = 6;
  t.cur_x = t.target_x = 100;
  t.cur_y = t.target_y = 50;
  t.cur_w = float(width);
  t.cur_h = float(height);
  t.text = const_cast<char*>(text.c_str());
  t.text_length = std::uint16_t(text.size());
  add_talkmsg(&t);
  TalkMsg* b = talkmsg_head();
  while (b->next) b = b->next;
  return b;
}

// A page takes a line for any room left for one, however little: a box whose height less its
// margins is 52 holds two lines of 26, one of 53 three. A line likewise takes one more byte for
// any room left past its last whole two-byte character (110 pixels less margins: ten bytes, 111:
// eleven). Each wrapped line starts at the left margin, 26 lower.
TEST_F(TalkLayout, APageAndItsLinesTakeAWholeLineOrByteForAnyRoomLeft) {
  const std::string lines = "A%NB%NC%ND%NE%NF%Q";
  const std::string letters = "ABCDEFGHIJKLMN%Q";
  const struct {
    const std::string* text;
    int width, height;
    const char* first_page;
    char letter;  // one letter's place
    int x, y;
  } cases[] = {
      {&lines, 400, 48 + 52, "AB", 'B', 124, 100},  {&lines, 400, 48 + 53, "ABC", 'C', 124, 126},
      {&lines, 400, 48 + 78, "ABC", 'C', 124, 126}, {&lines, 400, 48 + 79, "ABCD", 'D', 124, 152},
      {&letters, 48 + 110, 200, "ABCDEFGHIJKLMN", 'K', 124, 100},
      {&letters, 48 + 111, 200, "ABCDEFGHIJKLMN", 'K', 124 + 10 * 12, 74},
      {&letters, 48 + 111, 200, "ABCDEFGHIJKLMN", 'L', 124, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.letter);
    TalkMsg* b = open_narrated(*c.text, c.width, c.height);
    const RecordingCanvas drawn = frame(b);
    EXPECT_EQ(drawn.text(), c.first_page);
    bool found = false;
    for (const DrawnChar& ch : drawn.chars)
      if (ch.bytes == std::string(1, c.letter)) {
        found = true;
        EXPECT_EQ(ch.x, c.x);
        EXPECT_EQ(ch.y, c.y);
      }
    EXPECT_TRUE(found);
    del_all_talkmsg();
  }
}

// Every byte with its top bit set starts a two-byte character, 0x80 the first of them: drawn
// whole, 20 pixels wide, and the next character after it.
TEST_F(TalkLayout, EveryByteWithItsTopBitSetStartsATwoByteCharacter) {
  for (const char lead : {'\x80', '\xA4', '\xFE'}) {
    SCOPED_TRACE(int(std::uint8_t(lead)));
    const std::string text{lead, 'W', 'B', '%', 'Q'};
    TalkMsg* b = open(text, 0);
    const RecordingCanvas drawn = frame(b);
    ASSERT_EQ(drawn.chars.size(), 2u);
    EXPECT_EQ(drawn.chars[0].bytes, (std::string{lead, 'W'}));
    EXPECT_EQ(drawn.chars[1].bytes, "B");
    EXPECT_EQ(drawn.chars[1].x, drawn.chars[0].x + 20);
    del_all_talkmsg();
  }
}

// A box's side margins and its top and bottom margins each keep their own size (here 30 and 12,
// no spacing): the text starts at (box + 30, box + 12), a wrapped line starts 30 in again, a line
// holds the width less both side margins (40 pixels: four bytes), a page the height less the top
// and bottom ones (40: two lines), and a button stands where its label starts. A box sized in
// columns and lines adds the same margins to them.
TEST_F(TalkLayout, ABoxsSideAndTopMarginsEachKeepTheirOwnSize) {
  auto box = [](const std::string& text, int width, int height, std::uint32_t flags) {
    TalkMsg t;
    t.speaker = 0xFFF0;
    t.flags = flags;
    t.margin_x = 30;
    t.margin_y = 12;
    t.cur_x = t.target_x = 100;
    t.cur_y = t.target_y = 50;
    t.cur_w = float(width);
    t.cur_h = float(height);
    t.text = const_cast<char*>(text.c_str());
    t.text_length = std::uint16_t(text.size());
    add_talkmsg(&t);
    return talkmsg_head();
  };
  const std::string letters = "ABCDEFGHIJ%Q";
  const RecordingCanvas page = frame(box(letters, 100, 64, 0));
  EXPECT_EQ(page.text(), "ABCDEFGH");
  ASSERT_EQ(page.chars.size(), 8u);
  EXPECT_EQ(page.chars[0].x, 130);
  EXPECT_EQ(page.chars[0].y, 62);
  EXPECT_EQ(page.chars[4].x, 130);
  EXPECT_EQ(page.chars[4].y, 82);
  del_all_talkmsg();

  const std::string question = "AB%N%BYes.%Q";
  frame(box(question, 200, 64, 0));
  ASSERT_EQ(tbutton_count, 1);
  ASSERT_NE(lpButton.next, nullptr);
  EXPECT_EQ(lpButton.next->left, 130);
  EXPECT_EQ(lpButton.next->top, 82);
  del_all_talkmsg();
  del_all_tbutton();

  const TalkMsg* sized = box(letters, 3, 2, talk_auto_size);
  EXPECT_EQ(sized->width, 3 * 20 + 2 * 30);
  EXPECT_EQ(sized->height, 2 * 20 + 2 * 12);
}

}  // namespace

namespace {

// Far from its full size a box grows along the straight way to it: at constant speed the open
// speed's length, proportionally the way's length divided by the speed, both sides alike.
TEST_F(TalkLayout, AFarOpeningBoxGrowsAlongTheWayToItsFullSize) {
  const struct {
    const char* name;
    std::uint32_t flags;
    float w, h;
  } cases[] = {{"constant", talk_constant_speed, 46, 48}, {"proportional", 0, 70, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TalkMsg g;
    g.cur_x = 0, g.target_x = 100;
    g.open_speed = 10;
    g.flags = c.flags | talk_open_anim;
    g.width = 340, g.height = 440;
    g.cur_w = g.cur_h = 40;  // 500 short, along (0.6, 0.8)
    animate_talk_box(&g);
    EXPECT_FLOAT_EQ(g.cur_w, c.w);
    EXPECT_FLOAT_EQ(g.cur_h, c.h);
  }
}

}  // namespace

namespace {

// The stored strings are a ring of ten: once it has gone round, the slots from the count on still
// hold the strings of the round before, and those are not shown.
TEST_F(TalkLayout, AStringLeftInASlotFromTheCountOnIsNotShown) {
  std::memset(text_slots, 0, sizeof text_slots);
  std::strcpy(text_slots[0], "XY.");
  std::strcpy(text_slots[1], "OLD.");
  std::strcpy(text_slots[2], "OLDER.");
  text_slot_count = 1;
  TalkMsg* b = open("A%F0B%F1C%F2D%Q", 0);
  EXPECT_EQ(frame(b).text(), "AXYBCD");
  del_all_talkmsg();
  std::memset(text_slots, 0, sizeof text_slots);
  text_slot_count = 0;
}

}  // namespace
