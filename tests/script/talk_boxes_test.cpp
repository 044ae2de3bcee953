// Talk opcodes of message boxes and choices: what a box gets, the waits and the choice.
#include <cstring>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/party.h"
#include "script/msg_settings.h"
#include "script/name_plate.h"
#include "script/role_ai.h"
#include "script/talk_interpreter.h"
#include "tests/script/script_test.h"
#include "ui/talk_layout.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/talk_text.h"
#include "ui/text_button.h"

namespace talk_boxes_test {
namespace {
using namespace script_test;

class TalkBoxes : public ScriptTest {
 protected:
  MapRole& run_once(const std::string& source) {
    load_talk(5, source);
    MapRole& ev = queue(5);
    run_talk(&ev);
    return ev;
  }
};

TEST_F(TalkBoxes, RoleZeroOpensTheBoxOverTheNarrator) {
  const int narrator = add_role(0xFF01);
  MapRole& ev = run_once("message_box 0 50 1 2 3 4 5 6 7 1 \"\"; end");
  EXPECT_TRUE(gmMapRole[narrator].STATE & state_box_open);
  EXPECT_EQ(ev.talk_offset - ev.talk_start, 24u) << "a text of %Q alone";
  EXPECT_EQ(talk_box_state, 1u) << "bit 0 of the box flags: a timed box";
}

// The box state word a box opens with: a timed box (flag bit 0) 1, or 4 while a battle runs;
// any other box 16, in a battle too.
TEST_F(TalkBoxes, TheBoxStateFollowsTheTimedFlagAndTheBattle) {
  add_role(0xFF01);
  MapRole& ev = run_once(
      "message_box 0 0 0 0 0 0 0 0 0 1 \"a\"; message_box 0 0 0 0 0 0 0 0 0 1 \"b\"; "
      "message_box 0 0 0 0 0 0 0 0 0 0 \"c\"; end");
  EXPECT_EQ(talk_box_state, 1u) << "a timed box";
  set_flag(flag_battle);
  run_talk(&ev);
  EXPECT_EQ(talk_box_state, 4u) << "a timed box in a battle";
  run_talk(&ev);
  EXPECT_EQ(talk_box_state, 16u) << "a waiting box, in a battle as anywhere";
  clear_flag(flag_battle);
}

TEST_F(TalkBoxes, AMissingSpeakerIsReportedAndTheScriptGoesOn) {
  add_role(0xFF01);
  run_once("message_box 1234 0 0 0 0 0 0 0 0 0 \"x\"; set_flag 600; timed_wait 10; end");
  EXPECT_TRUE(test_flag(600));
  // [5]號對話 [10]號指令錯誤 找不到 RoleID=1234 ,此角色不在此地圖內: the talk, the box's opcode
  // and the role.
  EXPECT_EQ(messages(), std::vector<std::string>{"[5]\xB8\xB9\xB9\xEF\xB8\xDC [10]\xB8\xB9\xAB\xFC\xA5O\xBF\xF9\xBB~ "
                                                 "\xA7\xE4\xA4\xA3\xA8\xEC RoleID=1234 ,\xA6\xB9\xA8\xA4\xA6\xE2"
                                                 "\xA4\xA3\xA6" "b\xA6\xB9\xA6" "a\xB9\xCF\xA4\xBA"});
}

TEST_F(TalkBoxes, WaitBoxHoldsUntilTheBoxCloses) {
  const int narrator = add_role(0xFF01);
  MapRole& ev = run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"x\"; wait_box 0xFF01; set_flag 600; end");
  for (int i = 0; i < 3; ++i) run_talk(&ev);
  EXPECT_FALSE(test_flag(600));
  gmMapRole[narrator].STATE &= ~state_box_open;
  run_talk(&ev);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkBoxes, CloseBoxClearsTheOpenBitAndEndsTheSlice) {
  const int narrator = add_role(0xFF01);
  TalkMsg box;
  box.speaker = static_cast<std::uint16_t>(narrator);
  char text[] = "x%Q";
  box.text = text;
  box.text_length = 3;
  add_talkmsg(&box);
  ASSERT_TRUE(gmMapRole[narrator].STATE & state_box_open);
  MapRole& ev = run_once("close_box 0xFF01; set_flag 600; end");
  EXPECT_FALSE(gmMapRole[narrator].STATE & state_box_open);
  EXPECT_FALSE(test_flag(600));
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkBoxes, ChoiceWaitsThenJumpsByTheHighlightedButton) {
  add_role(0xFF01);
  for (int chosen : {1, 0, 2}) {
    SCOPED_TRACE(chosen);
    for (int f = 600; f <= 603; ++f) clear_flag(f);
    MapRole& ev = run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb. %Bc.\"; choice [@a @b @c]; set_flag 603; end; "
                           "a: set_flag 600; end; b: set_flag 601; end; c: set_flag 602; end");
    tbutton_count = 3;
    tbutton_choice = chosen;
    for (int i = 0; i < 3; ++i) run_talk(&ev);
    EXPECT_FALSE(test_flag(600 + chosen)) << "nothing confirmed yet";
    tbutton_confirmed = 1;
    run_talk(&ev);
    run_talk(&ev);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(test_flag(600 + f), f == chosen) << f;
    EXPECT_EQ(tbutton_count, 0) << "no text button remains";
    EXPECT_EQ(tbutton_confirmed, 0);
    del_all_talkmsg();
  }
}

// The cancel switch is the text buttons' own and stays as the last screen set it; a talk's
// question does not change it. Left on (a save screen's question), Escape, Ctrl or the right
// button confirms the highlighted first answer; left off, the cancel keys only sound and the
// question stays open.
TEST_F(TalkBoxes, TheCancelKeysAnswerATalksQuestionAsTheLastScreenAllowed) {
  add_role(0xFF01);
  const struct {
    int allowed;
    KeyCode key;
    bool answered;
  } cases[] = {{1, key_escape, true}, {1, key_lctrl, true}, {1, key_mouse2, true},
               {0, key_escape, false}, {0, key_lctrl, false}, {0, key_mouse2, false}};
  std::uint32_t now = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "allowed " << c.allowed << ", key " << c.key);
    clear_flag(600), clear_flag(601);
    set_tbutton_cancel(c.allowed);
    MapRole& ev = run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb.\"; choice [@a @b]; "
                           "a: set_flag 600; end; b: set_flag 601; end");
    run_talk(&ev);  // the choice waits
    TextButton answers[2];  // as the box's drawing registers its answers
    for (TextButton& b : answers) add_tbutton(&b);
    key_nav_mode = 0;  // the right button cancels only while the mouse leads
    for (int i = 0; i < 2; ++i) grp_input.update_key(now += 200, c.key, 0);  // up long enough: a new press
    grp_input.update_key(now += 200, c.key, 1);
    input_tbutton();
    grp_input.update_key(now += 200, c.key, 0);
    run_talk(&ev);
    run_talk(&ev);
    EXPECT_EQ(test_flag(600), c.answered) << "the first answer";
    EXPECT_FALSE(test_flag(601));
    EXPECT_EQ(tbutton_count, c.answered ? 0 : 2) << "the question is closed only by an answer";
    del_all_tbutton();
    tbutton_confirmed = tbutton_cancelled = 0;
    del_all_talkmsg();
  }
  set_tbutton_cancel(0);
}

// A talk queued while another asks a question closes every box, the question's too: the question
// can no longer be answered, so the asking talk stops where it was and gives its speaker back, and
// the later talk's own question takes the player's answer.
TEST_F(TalkBoxes, ATalkQueuedDuringAQuestionStopsTheQuestionsTalk) {
  constexpr std::uint16_t old_woman = 1002;
  const struct Later {
    const char* name;
    const char* source;
    bool asks;  // the later talk opens a box with two buttons and waits for the answer
  } laters[] = {
      {"a silent trigger's talk", "set_flag 610; end", false},
      {"a talk with its own question",
       "message_box 0 0 0 0 0 0 0 0 0 0 \"%B1. %B2.\"; choice [@y @n]; y: set_flag 610; end; n: set_flag 611; end",
       true},
  };
  for (const Later& later : laters) {
    SCOPED_TRACE(later.name);
    fixtures::reset_game_state();
    add_role(0xFF01);
    player_role_index = add_role(0xFF02);
    const int speaker = add_role(old_woman);
    // She turned to the player when the talk began; she faced 90 before it.
    gmMapRole[speaker].STATE |= state_turns_back;
    gmMapRole[speaker].kept_dir = 90;
    gmMapRole[speaker].DIR = 270;
    load_talks({{5, fixtures::assemble_talk("message_box 1002 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb.\"; choice [@a @b]; "
                                            "a: set_flag 600; end; b: set_flag 601; end")},
                {6, fixtures::assemble_talk(later.source)}});
    MapRole& asking = queue(5, old_woman);
    run_talk_queue();
    run_talk_queue();
    const TextButton button;  // the two buttons the box registers as it draws its labels
    add_tbutton(&button);
    add_tbutton(&button);
    ASSERT_EQ(asking.RoleID, old_woman) << "the question waits";
    queue(6, 0xFF01);
    EXPECT_EQ(tbutton_count, 0) << "the question's buttons went with its box";
    for (int frame = 0; frame < 6; ++frame) {
      run_talk_queue();
      if (later.asks && frame == 1) {
        add_tbutton(&button);
        add_tbutton(&button);
        tbutton_choice = 1;
        tbutton_confirmed = 1;
      }
    }
    EXPECT_EQ(find_talks_proc(old_woman), 0) << "the asking talk left the queue";
    EXPECT_EQ(gmMapRole[speaker].STATE & (state_in_talk | state_held), 0u) << "its speaker talks again";
    EXPECT_EQ(gmMapRole[speaker].DIR, 90.0f) << "and faces the way she faced before the talk";
    EXPECT_FALSE(test_flag(600) || test_flag(601)) << "nobody answered its question";
    EXPECT_EQ(test_flag(611), later.asks) << "the later question took the answer";
    EXPECT_EQ(find_talks_proc(0xFF01), 0) << "the later talk ended";
    EXPECT_EQ(gmMapRole[player_role_index].STATE & state_held, 0u);
    del_all_talkmsg();
    del_all_tbutton();
  }
}

// The question's box that a later talk closed is not given back by another box: a role's own box,
// opened by its AI in the frame the later talk was queued, leaves the question unanswerable, and
// the asking talk (the first in the queue) stops at once.
TEST_F(TalkBoxes, ARolesOwnBoxOpenedAfterALaterTalkDoesNotKeepTheClosedQuestionWaiting) {
  add_role(0xFF01);
  player_role_index = add_role(0xFF02);
  const int speaker = add_role(1002);
  const int chatterer = add_role(1001);
  load_talks({{5, fixtures::assemble_talk("message_box 1002 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb.\"; choice [@a @b]; "
                                          "a: set_flag 600; end; b: set_flag 601; end")},
              {6, fixtures::assemble_talk("timed_wait 100; end")}});
  load_ai({{1, fixtures::assemble_ai("message_box 1001 0 0 0 0 0 0 0 0 0 \"hi\"; end")}});
  queue(5, 1002);
  run_talk_queue();
  run_talk_queue();
  const TextButton button;
  add_tbutton(&button);
  add_tbutton(&button);
  ASSERT_NE(find_talks_proc(1002), 0) << "the question waits";
  queue(6, 0xFF01);
  gmMapRole[chatterer].AI = 1;
  run_role_ai(&gmMapRole[chatterer]);
  ASSERT_EQ(talkmsg_count(), 1) << "the role's own box";
  run_talk_queue();
  EXPECT_EQ(find_talks_proc(1002), 0) << "the question's talk stopped";
  EXPECT_EQ(gmMapRole[speaker].STATE & (state_in_talk | state_held), 0u);
  EXPECT_NE(find_talks_proc(0xFF01), 0) << "the later talk runs on";
  del_all_talkmsg();
  del_all_tbutton();
}

// A talk queued before another has opened its box takes nothing from it: the question the first
// talk asks afterwards, in a box of its own, is answered.
TEST_F(TalkBoxes, AQuestionAskedInABoxOpenedAfterALaterTalkWasQueuedIsAnswered) {
  add_role(0xFF01);
  player_role_index = add_role(0xFF02);
  add_role(1002);
  load_talks({{5, fixtures::assemble_talk("message_box 1002 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb.\"; choice [@a @b]; "
                                          "a: set_flag 600; end; b: set_flag 601; end")},
              {6, fixtures::assemble_talk("set_flag 610; end")}});
  queue(5, 1002);
  queue(6, 0xFF01);
  run_talk_queue();
  run_talk_queue();
  const TextButton button;
  add_tbutton(&button);
  add_tbutton(&button);
  tbutton_choice = 1;
  tbutton_confirmed = 1;
  for (int frame = 0; frame < 4; ++frame) run_talk_queue();
  EXPECT_TRUE(test_flag(610)) << "the later talk ran";
  EXPECT_TRUE(test_flag(601)) << "the question took its answer";
  EXPECT_EQ(find_talks_proc(1002), 0);
  del_all_talkmsg();
  del_all_tbutton();
}

// Only an open box reads an answer: a question whose box something else took (a map change
// closes every box; another talk closes the speaker's) stops its talk and gives its speaker back.
TEST_F(TalkBoxes, AQuestionLeftWithoutAnyBoxStopsItsTalk) {
  const struct Taker {
    const char* name;
    void (*take)();
  } takers[] = {{"a map change", [] { del_all_talkmsg(); }}, {"a close-box of the speaker", [] { del_talkmsg(1002); }}};
  for (const Taker& taker : takers) {
    SCOPED_TRACE(taker.name);
    fixtures::reset_game_state();
    add_role(0xFF01);
    player_role_index = add_role(0xFF02);
    const int speaker = add_role(1002);
    load_talks({{5, fixtures::assemble_talk("message_box 1002 0 0 0 0 0 0 0 0 0 \"%Ba. %Bb.\"; choice [@a @b]; "
                                            "a: set_flag 600; end; b: set_flag 601; end")}});
    queue(5, 1002);
    run_talk_queue();
    run_talk_queue();
    const TextButton button;
    add_tbutton(&button);
    add_tbutton(&button);
    ASSERT_NE(find_talks_proc(1002), 0) << "the question waits";
    taker.take();
    run_talk_queue();
    EXPECT_EQ(find_talks_proc(1002), 0) << "the talk stopped";
    EXPECT_EQ(gmMapRole[speaker].STATE & (state_in_talk | state_held), 0u);
    EXPECT_EQ(tbutton_count, 0) << "no button outlives its box";
    EXPECT_FALSE(test_flag(600) || test_flag(601));
  }
}

// The whole table is passed, however many entries it has.
TEST_F(TalkBoxes, AChoiceWithoutItsEntryIsReportedAndPassed) {
  add_role(0xFF01);
  for (const char* table : {"[@a]", "[@a @a]"}) {
    SCOPED_TRACE(table);
    reset_debug_log(nullptr);
    clear_flag(600), clear_flag(601);
    MapRole& ev = run_once(std::string("message_box 0 0 0 0 0 0 0 0 0 0 \"%Ba.\"; choice ") + table +
                           "; set_flag 601; end; a: set_flag 600; end");
    tbutton_choice = 2;
    tbutton_confirmed = 1;
    run_talk(&ev);
    ASSERT_EQ(messages().size(), 1u);
    run_talk(&ev);
    EXPECT_TRUE(test_flag(601));
    EXPECT_FALSE(test_flag(600));
  }
}

TEST_F(TalkBoxes, BoxSettingsLastFromOneOpcodeToTheNext) {
  add_role(0xFF01);
  run_once("box_colour 255 17 34 51; char_spacing 3; line_spacing 4; text_colour 9; box_frame 9020 9021; end");
  EXPECT_EQ(talk_box_colour, 0xFF112233u);
  EXPECT_EQ(talk_char_spacing[0], 3);
  EXPECT_EQ(talk_char_spacing[1], 4);
  EXPECT_EQ(msg_text_colour, 9);
  // The frame words are the ones the AI scripts' and the battle talks' boxes share.
  EXPECT_EQ(std::vector<int>({msg_box_frame[0], msg_box_frame[1]}), (std::vector<int>{9020, 9021}));
}

// A box colour given in the slice that opens a box tints that box, which fades in from clear.
TEST_F(TalkBoxes, ABoxColourTintsTheBoxOpenedAfterIt) {
  add_role(0xFF01);
  run_once("box_colour 200 17 34 51; message_box 0 0 0 0 0 0 0 0 0 0 \"x\"; end");
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg& box = *talkmsg_head();
  EXPECT_EQ(box.red, 17);
  EXPECT_EQ(box.green, 34);
  EXPECT_EQ(box.blue, 51);
  EXPECT_EQ(box.alpha_target, 200);
  EXPECT_EQ(box.alpha_now, 0);
  del_all_talkmsg();
}

TEST_F(TalkBoxes, ATextColourPastTheTableIsReportedAndKept) {
  add_role(0xFF01);
  run_once("text_colour 7; text_colour 40; end");
  EXPECT_EQ(msg_text_colour, 7);
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(TalkBoxes, TheNamePlateTakesThePartyNamesAndIsCutOnACharacter) {
  std::strcpy(party_default_names[0], "Lead");
  std::strcpy(party_default_names[1], "Mate");
  std::strcpy(gmRoleData[0].name, "Ann");
  const std::string pending = std::string(party_default_names[0]) + "!" + party_default_names[1] + "%Q";
  char plate[name_plate_bytes + 2];
  make_name_plate({reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size()}, plate);
  EXPECT_EQ(std::string(plate), "Ann!") << "member 1 has no current name: its default is replaced by nothing";
  // Twenty Big5 characters do not fit: cut to eight whole ones.
  std::string long_name;
  for (int i = 0; i < 20; ++i) long_name += "\xA4\x40";
  long_name += "%Q";
  make_name_plate({reinterpret_cast<const std::uint8_t*>(long_name.data()), long_name.size()}, plate);
  EXPECT_EQ(std::strlen(plate), 16u);
  const std::string letters = std::string(20, 'x') + "%Q";
  make_name_plate({reinterpret_cast<const std::uint8_t*>(letters.data()), letters.size()}, plate);
  EXPECT_EQ(std::string(plate), std::string(16, 'x')) << "sixteen one-byte characters";
  make_name_plate({}, plate);
  EXPECT_EQ(plate[0], '\0');
}

// The default name is looked for character by character: where its bytes begin on the second
// byte of a character, that is no name, and the plate keeps its characters.
TEST_F(TalkBoxes, ADefaultNameIsReplacedOnlyWhereACharacterBegins) {
  add_role(0xFF01);
  char defaults[2][16];
  std::memcpy(defaults, party_default_names, sizeof defaults);
  std::strcpy(party_default_names[0], "\xAD\xE2\xAD\xB7");
  std::strcpy(gmRoleData[0].name, "Ann");
  // The characters A4AD, E2AD and B741 hold the bytes AD E2 AD B7 across their boundaries.
  static const std::string name = "\xAD\xE2\xAD\xB7\xA4\xAD\xE2\xAD\xB7\x41%Q";
  talk_name_plate = {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()};
  run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"x\"; end");
  std::memcpy(party_default_names, defaults, sizeof defaults);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(std::string(talkmsg_head()->name), "Ann\xA4\xAD\xE2\xAD\xB7\x41");
}

// A one-byte character is stepped over alone, so a name right after it is found; the second byte
// of the plate's last character is no place where a name begins.
TEST_F(TalkBoxes, TheNamePlateIsSearchedAtEveryCharacterToItsLast) {
  add_role(0xFF01);
  char defaults[2][16];
  std::memcpy(defaults, party_default_names, sizeof defaults);
  std::strcpy(party_default_names[1], "Mate");
  std::strcpy(gmRoleData[0].name, "Ann");
  const struct Case {
    const char* default_name;
    const char* pending;
    const char* plate;
  } cases[] = {{"Lead", "!Lead%Q", "!Ann"}, {"Lead", "\xA4\x40!Lead%Q", "\xA4\x40!Ann"}, {"A", "\xA4\x41%Q", "\xA4\x41"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    std::strcpy(party_default_names[0], c.default_name);
    talk_name_plate = {reinterpret_cast<const std::uint8_t*>(c.pending), std::strlen(c.pending)};
    run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"x\"; end");
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(std::string(talkmsg_head()->name), c.plate);
    del_all_talkmsg();
  }
  std::memcpy(party_default_names, defaults, sizeof defaults);
}

// Bytes 0x81 and 0xFE, the ends of the lead range, begin two-byte characters: a default name whose
// bytes stand across such a character's boundary is no name.
TEST_F(TalkBoxes, TheLeadBytesAtTheEndsOfTheRangeBeginCharactersOfTheNamePlate) {
  add_role(0xFF01);
  char defaults[2][16];
  std::memcpy(defaults, party_default_names, sizeof defaults);
  std::strcpy(party_default_names[0], "\xAD\xE2");
  std::strcpy(gmRoleData[0].name, "Ann");
  for (const char* lead : {"\x81", "\xFE"}) {
    SCOPED_TRACE(int(static_cast<unsigned char>(lead[0])));
    const std::string name = std::string(lead) + "\xAD\xE2\x41%Q";
    talk_name_plate = {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()};
    run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"x\"; end");
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(std::string(talkmsg_head()->name), std::string(lead) + "\xAD\xE2\x41");
    del_all_talkmsg();
  }
  std::memcpy(party_default_names, defaults, sizeof defaults);
  gmRoleData[0].name[0] = '\0';
}

// A box's text names the members by their current names wherever it has their default names,
// each as often as it stands there.
TEST_F(TalkBoxes, ABoxsTextTakesTheMembersCurrentNames) {
  add_role(0xFF01);
  char defaults[2][16];
  std::memcpy(defaults, party_default_names, sizeof defaults);
  std::strcpy(party_default_names[0], "Lead");
  std::strcpy(party_default_names[1], "Mate");
  std::strcpy(gmRoleData[0].name, "Ann");
  std::strcpy(gmRoleData[1].name, "Bo");
  run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"Lead, Mate and Lead%Q\"; end");
  std::memcpy(party_default_names, defaults, sizeof defaults);
  gmRoleData[0].name[0] = gmRoleData[1].name[0] = '\0';
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(std::string(talkmsg_head()->text), "Ann, Bo and Ann%Q");
}

// Opcode 10's template: the time in tens of milliseconds, the fifth box word as the opening speed
// (less the text speed's step), typing 3 and 3, margins 15, frame 9002 whatever the AI's frame is,
// the spacings and the text colour of the settings; the pending name goes to this box and not to
// the next.
TEST_F(TalkBoxes, ABoxTakesTheTalkTemplateAndThePendingNameOnce) {
  const int narrator = add_role(0xFF01);
  static const std::string name = "Bo%Q";
  talk_name_plate = {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()};
  msg_box_frame[0] = 9010;
  talk_char_spacing[0] = 4;
  talk_char_spacing[1] = 6;
  msg_text_colour = 3;
  MapRole& ev = run_once("message_box 0 50 1 2 3 4 9 6 7 0 \"x\"; message_box 0 0 0 0 0 0 0 0 0 0 \"y\"; end");
  run_talk(&ev);
  ASSERT_EQ(talkmsg_count(), 2);
  const TalkMsg& box = *talkmsg_head();
  EXPECT_EQ(box.speaker, narrator);
  EXPECT_EQ(box.duration, 500u);
  EXPECT_EQ(box.start_time, game_clock);
  EXPECT_EQ(box.cur_x, 1);
  EXPECT_EQ(box.cur_y, 2);
  EXPECT_EQ(box.target_x, 3);
  EXPECT_EQ(box.target_y, 4);
  EXPECT_EQ(box.open_speed, 9 - talk_speed_index());
  EXPECT_EQ(box.width, 6);
  EXPECT_EQ(box.height, 7);
  EXPECT_EQ(box.typing_delay, 3 + talk_speed_adjust()) << "the text speed adds its step";
  EXPECT_EQ(box.typing_countdown, 3 + talk_speed_adjust());
  EXPECT_EQ(box.margin_x, 15);
  EXPECT_EQ(box.margin_y, 15);
  EXPECT_EQ(box.frame_act, 9002);
  EXPECT_EQ(box.char_spacing, 4);
  EXPECT_EQ(box.line_spacing, 6);
  EXPECT_EQ(box.text_colour, text_colours[3]);
  EXPECT_EQ(std::string(box.name), "Bo");
  EXPECT_EQ(std::string(box.next->name), "") << "the name served one box";
  EXPECT_TRUE(talk_name_plate.empty());
}

}  // namespace
}  // namespace talk_boxes_test
