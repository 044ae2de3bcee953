// The talk interpreter's frame: sizes and slice results of every opcode number, starting,
// the end opcode, the base-building path and the errors that drop an event.
#include "script/talk_interpreter.h"

#include <algorithm>
#include <cmath>

#include "base/base_talk.h"
#include "base/rules/houses.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/key_mapping.h"
#include "field/act_camera.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "field/role_talk_start.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/scene_anim.h"
#include "field/talk_view.h"
#include "script/talk_ops.h"
#include "tests/script/script_test.h"

namespace talk_frame_test {
namespace {
using namespace script_test;
using fixtures::Bytes;

// Size and result of each opcode with zero operands (texts "%Q", lists empty): G goes on, E
// ends the slice. Opcodes that jump, wait or end are tested on their own.
constexpr const char* sizes_from_the_parts =
    "0:2G 2:8G 4:10E 5:10E 6:4G 7:4G 8:6G 10:24E 11:10G 12:6G 13:4E 14:4G 15:4G 16:4G 18:4E "
    "20:6E 21:6E 22:6E 23:4E 24:8E 25:4E 26:2E 27:16E 28:18E 29:16E 30:18E 31:8E 32:4E 33:4G 34:4G "
    "35:4G 36:4G 37:4G 38:4G 39:4G 40:4G 41:4G 42:4G 43:6G 44:6G 45:6G 46:6G 47:6G 48:8E 49:8E 50:20G "
    "51:10G 52:8G 53:14G 54:4E 55:12E 58:4E 59:4G 60:2G 61:2E 62:4G 63:4G 64:4G 65:4G 66:2G 67:2G "
    "71:8E 72:8G 73:4G 74:4G 75:4G 76:4G 77:4G 78:4G 79:6E 81:4E 82:2G "
    "83:6G 84:4G 85:2E 86:8E 87:6E 88:4E 90:4E 91:20E 92:16E 93:8E 95:6E 96:6E 98:4E 99:2E "
    "100:8G 101:2G 102:2E 103:4G 104:2G 105:4G 106:4G 110:14E 111:4E 113:10E 114:12E "
    "116:4E 117:4E 118:8E 119:4E 120:8E 121:2G 122:2G 130:6E 131:10E 132:6E 133:6E 134:4E 135:4E "
    "136:2E 137:22E 138:10E 139:16E 140:2E 141:6E 142:10E 143:8E 144:12E 145:12E 146:4E 147:4E "
    "148:2E 149:4E 151:6E 153:14E 154:6E 155:4E 156:4E 157:10E 159:4E 160:4E 161:18E "
    "162:2E 163:2E 165:8E 166:2E 167:2E 168:8E 169:2E 170:4E 171:6E 172:6E 173:4E 199:4E "
    "200:2E 201:2G 203:2E 204:2E 251:6E 252:6E 253:6E 254:6E "
    "255:6E 256:6E 257:6E 260:6E 261:4E 262:2E 263:2E 270:6G 275:6G 280:10G 281:8G 290:6E 291:4E "
    "292:4E 293:10E 300:8G 301:8G 302:8G 303:12E 304:12E 305:12E 310:8E 350:4G 351:6G 352:6G 353:6G "
    "8356:2E 8394:4E 8402:2E 8403:2E 8404:2E 16384:2G";

struct SizeCase {
  int op, size;
  bool goes_on;
};

std::vector<SizeCase> size_cases() {
  std::vector<SizeCase> cases;
  std::istringstream in(sizes_from_the_parts);
  for (std::string w; in >> w;) {
    std::size_t colon = w.find(':');
    cases.push_back({std::stoi(w.substr(0, colon)), std::stoi(w.substr(colon + 1)), w.back() == 'G'});
  }
  return cases;
}

// The opcode with zero operands, then a timed wait that arms only when the slice goes on.
Bytes probe(const SizeCase& c) {
  Bytes b{static_cast<std::uint8_t>(c.op), static_cast<std::uint8_t>(c.op >> 8)};
  const bool text = c.op == 10 || c.op == 90 || c.op == 103 || c.op == 116;
  const bool list = c.op == 4 || c.op == 5 || c.op == 202 || c.op == 8394;
  const int zeros = c.size - 2 - (text || list ? 2 : 0) - (c.op == 4 || c.op == 5 ? 4 : 0);
  b.insert(b.end(), static_cast<std::size_t>(zeros), 0);
  if (text) b.insert(b.end(), {'%', 'Q'});
  if (list) b.insert(b.end(), {0xFF, 0xFF});
  if (c.op == 4 || c.op == 5) b.insert(b.end(), 4, 0);
  return fixtures::ScriptBuilder().raw(b).op(9).u16(50).op(0xFFFF).bytes();
}

constexpr int title_opcode = 200;

class TalkFrame : public ScriptTest {};

TEST_F(TalkFrame, EveryOpcodeHasItsSizeAndSliceResult) {
  add_role(0xFF01);
  mouse_x = mouse_y = 1;  // opcode 351's pointer glide is over at once: (0, 0) is kept to (1, 1)
  free_all_houses();      // no dwelling has room, so 290 advances and ends the slice
  for (const SizeCase& c : size_cases()) {
    SCOPED_TRACE("opcode " + std::to_string(c.op));
    load_talks({{20, probe(c)}});
    // The title's opcode resets the game, queue and all, unless the title is already current.
    GameMode = c.op == title_opcode ? mode_title : mode_field;
    MapRole& ev = queue(20);
    run_talk(&ev);
    ASSERT_NE(ev.RoleID, 0) << "the event is still queued";
    EXPECT_EQ(ev.talk_offset - ev.talk_start, static_cast<unsigned>(c.size));
    EXPECT_EQ(ev.talk_wait_word != 0, c.goes_on) << "the wait after it ran in the same slice";
    clear_talks_proc();
    // Scene animations and the animated camera that earlier cases started would hold 95 and 261.
    del_all_ani();
    act_camera_running = 0;
  }
  EXPECT_TRUE(opcode_table_sorted(talk_opcodes()));
}

TEST_F(TalkFrame, NumbersWithoutAnOperationDropTheEventWithOneReport) {
  add_role(0xFF01);
  for (int op : {19, 56, 57, 94, 271, 311, 349, 354, 0x2005, 0x4001}) {
    SCOPED_TRACE(op);
    reset_debug_log(nullptr);
    load_talks({{30, fixtures::ScriptBuilder().op(6).u16(700).op(static_cast<std::uint16_t>(op)).op(6).u16(701).bytes()}});
    queue(30);
    run_talk_queue();
    EXPECT_EQ(find_talks_proc(0xFF01), 0) << "dropped";
    EXPECT_TRUE(test_flag(700));
    EXPECT_FALSE(test_flag(701));
    EXPECT_EQ(gmMapRole[0].STATE & (state_in_talk | state_held), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Talk[30] \xAB\xFC\xA5O\xBF\xF9\xBB~: \xA4\xA3\xA6X\xAAk\xA4\xA7\xAB\xFC\xA5O(" +
                                                    std::to_string(op) + ")"});
    clear_flag(700);
  }
}

TEST_F(TalkFrame, AMissingSpeakerIsReportedAndTheScriptRunsFromTheNextCall) {
  load_talk(5, "set_flag 600; end");
  MapRole& ev = queue(5, 1234);
  run_talk(&ev);
  EXPECT_FALSE(test_flag(600));
  EXPECT_NE(ev.talk_start, 0u);
  ASSERT_EQ(messages().size(), 1u);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(ev.RoleID, 0) << "ended";
}

TEST_F(TalkFrame, NoEventMovesWhileTheFreezeFlagIsSet) {
  add_role(0xFF01);
  load_talk(5, "set_flag 600; end");
  MapRole& ev = queue(5);
  set_flag(flag_talk_frozen);
  run_talk(&ev);
  EXPECT_EQ(ev.talk_start, 0u);
  clear_flag(flag_talk_frozen);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkFrame, TheEndClearsTheMarksTheFlagsAndTheSlot) {
  const int speaker = add_role(1001, state_turns_back);
  player_role_index = add_role(0xFF02);
  gmMapRole[speaker].anim.qq = 7;
  load_talk(5, "end");
  MapRole& ev = queue(5, 1001);
  set_flag(flag_input_captured);
  set_flag(flag_cursor_hidden);
  start_input_wait(0xFFFF);  // a wait for a key that the talk never got
  run_talk(&ev);  // the start marks the speaker and holds the player
  EXPECT_EQ(ev.RoleID, 0);
  EXPECT_EQ(gmMapRole[speaker].STATE & (state_in_talk | state_held), 0u);
  EXPECT_EQ(gmMapRole[player_role_index].STATE & (state_held | state_bit_5 | state_rising), 0u);
  EXPECT_EQ(gmMapRole[speaker].anim.qq, 0) << "a role that turned back loses the talk's QQ";
  EXPECT_FALSE(test_flag(flag_wall_test_off));
  EXPECT_FALSE(test_flag(flag_input_captured));
  EXPECT_FALSE(test_flag(flag_cursor_hidden));
  EXPECT_EQ(tick_input_wait(), 1) << "no input wait outlives the talk";
  EXPECT_EQ(talk_queue_used, 0);
}

// The player's choice of minimap comes back at the end of a talk that hid it, translucent too.
TEST_F(TalkFrame, TheEndGivesTheMinimapThePlayersMode) {
  add_role(1001);
  player_role_index = add_role(0xFF02);
  load_talk(5, "end");
  const std::uint32_t kept = minimap_mode();
  for (std::uint32_t mode : {std::uint32_t(minimap_translucent), std::uint32_t(minimap_hidden)}) {
    SCOPED_TRACE(mode);
    minimap_mode() = mode;
    minimap.set_translucent(0);
    set_flag(flag_minimap_hidden);
    MapRole& ev = queue(5, 1001);
    run_talk(&ev);
    ASSERT_EQ(ev.RoleID, 0) << "the talk ended";
    EXPECT_EQ(test_flag(flag_minimap_hidden), mode == minimap_hidden);
    if (mode == minimap_translucent) {
      EXPECT_EQ(minimap.IsTranslucent(), 1);
    }
  }
  minimap_mode() = kept;
  minimap.set_translucent(0);
  clear_flag(flag_minimap_hidden);
}

// The end turns the speaker back (by steps when it turned to the talk, at once otherwise), takes
// the talk's QQ from roles that turn back unless they keep it or their looks, gives the run mode
// its speed back and the fixed eye its camera.
TEST_F(TalkFrame, TheEndTurnsTheSpeakerBackAndGivesTheFieldItsModes) {
  struct Case {
    std::uint8_t turned;
    float kept_dir, dir_after, turn_dir_after;
    bool turning;
  } cases[] = {{1, 370.0f, 30.0f, 10.0f, true}, {0, 45.0f, 45.0f, 45.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.turned));
    gmMapRoleCount = 0;
    const int speaker = add_role(1001, state_turns_back);
    const int keeps_qq = add_role(1002, state_turns_back | state_keep_qq);
    const int keeps_looks = add_role(1003, state_turns_back);
    const int system_role = add_role(0xFF05, state_turns_back);
    player_role_index = add_role(0xFF02);
    for (int i : {speaker, keeps_qq, keeps_looks, system_role}) gmMapRole[i].anim.qq = 7;
    gmMapRole[keeps_looks].flagEx = 1;
    MapRole& s = gmMapRole[speaker];
    s.DIR = 30.0f;
    s.turned_to_talk = c.turned;
    s.kept_dir = c.kept_dir;
    run_mode.flags[0] = 1;
    run_mode.flags[1] = 0;
    run_mode.set_speeds(5.0f);
    map_record.file_flags |= map_file_fixed_eye;
    map_record.fixed_eye = {100.0f, 200.0f, 300.0f, 1.0f};
    field_camera.set_mode(camera_mode_outside_eye);
    field_camera.set_eye({0.0f, 0.0f, 0.0f, 0.0f});
    field_camera.update();  // the eye stands at the origin, its fourth word 0
    field_camera.set_mode(camera_mode_orbit);
    load_talk(5, "end");
    MapRole& ev = queue(5, 1001);
    run_talk(&ev);
    EXPECT_EQ(s.DIR, c.dir_after);
    EXPECT_EQ(s.turn_dir, c.turn_dir_after);
    EXPECT_EQ((s.STATE & state_turn_steps) == state_turn_steps, c.turning);
    EXPECT_EQ(s.turned_to_talk, 0);
    EXPECT_EQ(s.anim.qq, 0);
    EXPECT_EQ(gmMapRole[keeps_qq].anim.qq, 7);
    EXPECT_EQ(gmMapRole[keeps_looks].anim.qq, 7);
    EXPECT_EQ(gmMapRole[system_role].anim.qq, 7) << "party and system roles are left alone";
    EXPECT_EQ(run_mode.flags[1], 1);
    EXPECT_EQ(run_mode.speeds[0], 14.0f);
    EXPECT_EQ(run_mode.speeds[1], 14.0f);
    EXPECT_EQ(field_camera.get_mode(), camera_mode_outside_eye);
    field_camera.update();
    G3dVector eye{};
    field_camera.get_eye(&eye);
    EXPECT_EQ(eye.x, 100.0f);
    EXPECT_EQ(eye.y, 200.0f);
    EXPECT_EQ(eye.z, 300.0f);
    EXPECT_EQ(eye.w, 1.0f) << "the whole fixed eye point";
  }
  run_mode = RunMode{};
  map_record.file_flags &= ~map_file_fixed_eye;
  map_record.fixed_eye = {};
}

TEST_F(TalkFrame, AStartedTalkHoldsTheSpeakerAndThePlayer) {
  const int speaker = add_role(1001);
  player_role_index = add_role(0xFF02);
  load_talk(5, "timed_wait 100; end");
  MapRole& ev = queue(5, 1001);
  run_talk(&ev);
  EXPECT_EQ(gmMapRole[speaker].STATE & (state_in_talk | state_held), state_in_talk | state_held);
  EXPECT_TRUE(gmMapRole[player_role_index].STATE & state_held);
}

// A talk that its script's fault ends gives back what its start and its opcodes took, as its end
// would: the speaker talks again, the player walks, walls and roles stop him again and the keys
// reach the field. Otherwise the field would stand still for good.
// The faults that drop a talk of speaker 1001: talk 5 runs the script, talk 7 has none.
struct Fault {
  const char* name;
  std::uint16_t talk;
  fixtures::Bytes script;
};
std::vector<Fault> dropping_faults() {
  return {
      {"a number without an operation", 5, fixtures::ScriptBuilder().op(121).op(19).bytes()},
      {"an endless loop", 5, fixtures::assemble_talk("input_wait; top: set_flag 600; jump @top")},
      {"a jump out of the script", 5, fixtures::assemble_talk("input_wait; jump 100000L")},
      {"a talk without a script", 7, fixtures::assemble_talk("end")},
  };
}

TEST_F(TalkFrame, ATalkEndedByItsScriptsFaultGivesBackWhatItHeld) {
  const int speaker = add_role(1001, state_turns_back);
  player_role_index = add_role(0xFF02);
  for (const Fault& fault : dropping_faults()) {
    SCOPED_TRACE(fault.name);
    load_talks({{5, fault.script}});
    gmMapRole[player_role_index].STATE |= state_held;  // as Space holds him when it starts a talk
    set_flag(flag_cursor_hidden);                      // as a new game's opening talk starts
    MapRole& ev = queue(fault.talk, 1001);
    run_talk(&ev);
    EXPECT_EQ(find_talks_proc(1001), 0) << "dropped";
    EXPECT_EQ(gmMapRole[speaker].STATE, state_turns_back);
    EXPECT_EQ(gmMapRole[player_role_index].STATE & state_held, 0u);
    EXPECT_FALSE(test_flag(flag_cursor_hidden)) << "the cursor and the menu icon come back";
    EXPECT_FALSE(test_flag(flag_wall_test_off));
    EXPECT_FALSE(test_flag(flag_input_captured));
    EXPECT_EQ(tick_input_wait(), 1) << "no input wait left";
  }
}

// A talk dropped for its fault while another talk runs gives back only its speaker: the player,
// the collisions and the keys stay with the running talk until that one ends.
TEST_F(TalkFrame, ATalkDroppedWhileAnotherRunsLeavesThatTalkItsHold) {
  const int speaker = add_role(1001, state_turns_back);
  const int other = add_role(1002);
  player_role_index = add_role(0xFF02);
  for (const Fault& fault : dropping_faults()) {
    SCOPED_TRACE(fault.name);
    load_talks({{5, fault.script}, {6, fixtures::assemble_talk("input_wait; timed_wait 500; set_flag 601; end")}});
    clear_flag(601);
    MapRole& running = queue(6, 1002);
    run_talk(&running);
    ASSERT_TRUE(gmMapRole[player_role_index].STATE & state_held);
    MapRole& dropped = queue(fault.talk, 1001);
    run_talk(&dropped);
    EXPECT_EQ(find_talks_proc(1001), 0) << "dropped";
    EXPECT_EQ(gmMapRole[speaker].STATE, state_turns_back);
    EXPECT_EQ(find_talks_proc(1002), 6) << "the other talk runs on";
    EXPECT_TRUE(gmMapRole[player_role_index].STATE & state_held) << "the player stays held";
    EXPECT_TRUE(test_flag(flag_wall_test_off));
    EXPECT_TRUE(test_flag(flag_input_captured)) << "the keys stay captured";
    game_clock += 5000;
    run_talk(&running);
    run_talk(&running);
    EXPECT_TRUE(test_flag(601));
    EXPECT_EQ(find_talks_proc(1002), 0);
    EXPECT_EQ(gmMapRole[other].STATE & (state_in_talk | state_held), 0u);
    EXPECT_EQ(gmMapRole[player_role_index].STATE & state_held, 0u) << "its end gives the field back";
    EXPECT_FALSE(test_flag(flag_input_captured));
  }
}

TEST_F(TalkFrame, ScriptsThatCannotStartAreReportedAndDropped) {
  add_role(0xFF01);
  // Talk 7 has no entry (offset 0 would run the table), talk 1200's file is missing.
  load_talk(5, "end");
  for (std::uint16_t n : {7, 1200, 8001}) {
    SCOPED_TRACE(n);
    reset_debug_log(nullptr);
    MapRole& ev = queue(n);
    run_talk(&ev);
    EXPECT_EQ(find_talks_proc(0xFF01), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Talk[" + std::to_string(n) +
                                                    "] \xA7\xE4\xA4\xA3\xA8\xEC\xB9\xEF\xB8\xDC\xBC@\xA5\xBB"});
  }
}

TEST_F(TalkFrame, AnEndlessLoopThatGoesOnIsStoppedAtTheCap) {
  add_role(0xFF01);
  load_talk(5, "top: set_flag 600; jump @top");
  queue(5);
  run_talk_queue();
  EXPECT_EQ(find_talks_proc(0xFF01), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("10000"), std::string::npos);
}

// The talk is dropped at the opcode that left its script, with the report that says so.
TEST_F(TalkFrame, AJumpOutOfTheScriptDropsTheEvent) {
  add_role(0xFF01);
  const struct {
    const char* source;
    int op;
  } cases[] = {{"jump -2000L", 1}, {"jump 100000L", 1}, {"jump 0x7FFFFFFFL", 1}, {"set_flag", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    reset_debug_log(nullptr);
    load_talk(5, c.source);
    queue(5);
    run_talk_queue();
    EXPECT_EQ(find_talks_proc(0xFF01), 0);
    // Talk[5] 指令錯誤: 指令(n)超出劇本範圍
    EXPECT_EQ(messages(), std::vector<std::string>{"Talk[5] \xAB\xFC\xA5O\xBF\xF9\xBB~: \xAB\xFC\xA5O(" +
                                                    std::to_string(c.op) + ")\xB6W\xA5X\xBC@\xA5\xBB\xBD" "d\xB3\xF2"});
  }
}

// A name or a stored text with the end word inside it is damaged: the text is refused, the opcode
// reported as past its script, and the event dropped before anything after it runs.
TEST_F(TalkFrame, ATextHoldingTheEndWordDropsTheEvent) {
  add_role(0xFF01);
  const struct Case {
    const char* opcode;
    int number;
  } cases[] = {{"video", 90}, {"music_name", 103}, {"text_slots", 116}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    reset_debug_log(nullptr);
    clear_flag(600);
    load_talk(5, std::string(c.opcode) + " \"ab\xFF\xFF\"; set_flag 600; end");
    queue(5);
    run_talk_queue();
    EXPECT_EQ(find_talks_proc(0xFF01), 0);
    EXPECT_FALSE(test_flag(600));
    const std::vector<std::string> lines = messages();
    ASSERT_EQ(lines.size(), 2u);
    // Talk[5] 指令錯誤: 指令(n)超出劇本範圍
    EXPECT_EQ(lines[1], "Talk[5] \xAB\xFC\xA5O\xBF\xF9\xBB~: \xAB\xFC\xA5O(" + std::to_string(c.number) +
                            ")\xB6W\xA5X\xBC@\xA5\xBB\xBD" "d\xB3\xF2");
  }
}

TEST_F(TalkFrame, AnEventReplacedDuringItsRunIsNotWrittenTo) {
  add_role(0xFF01);
  load_talks({{5, fixtures::assemble_talk("set_flag 600; timed_wait 10; end")},
              {7, fixtures::assemble_talk("set_flag 601; end")}});
  MapRole& ev = queue(5);
  run_talk(&ev);
  const unsigned generation = talk_queue_generation[0];
  queue(7);  // replaces the waiting event
  EXPECT_NE(talk_queue_generation[0], generation);
  EXPECT_EQ(ev.TALK, 7);
  EXPECT_EQ(ev.talk_start, 0u) << "the replacement starts afresh";
  run_talk(&ev);
  EXPECT_TRUE(test_flag(601));
}

// The title's opcode empties the queue and still ends the slice: the interpreter sees the slot
// change under it and writes nothing back into it.
TEST_F(TalkFrame, AnEventTheQueueDropsDuringItsSliceIsNotWrittenTo) {
  add_role(0xFF01);
  load_talk(5, "nothing_201; title; end");
  GameMode = mode_field;
  MapRole& ev = queue(5);
  run_talk(&ev);
  EXPECT_EQ(ev.RoleID, 0);
  EXPECT_EQ(ev.talk_offset, 0u) << "the emptied slot keeps no offset";
  EXPECT_EQ(ev.talk_start, 0u);
}

TEST_F(TalkFrame, BaseBuildingOpcodesAdvanceByTheirAnswer) {
  add_role(0xFF01);
  load_talk(5, "350 1; 351 1 2; 352 1 2; 353 1 2; set_flag 600; end");
  mouse_x = 1, mouse_y = 2;  // the glide of 351 finds the pointer on its target
  queue(5);
  run_talk_queue();
  EXPECT_TRUE(test_flag(600));
}

// The pointer's glide answers 0 while it moves: the slice ends there, so the player sees the
// pointer travel one step a frame, and the script goes on once it has arrived.
TEST_F(TalkFrame, ABaseGlideTakesOneStepAFrame) {
  add_role(0xFF01);
  load_talk(5, "351 109 104; set_flag 600; end");
  mouse_x = mouse_y = 100;
  MapRole& ev = queue(5);
  run_talk(&ev);
  EXPECT_EQ(mouse_x, 103);
  EXPECT_EQ(mouse_y, 102);
  EXPECT_FALSE(test_flag(600)) << "the slice ends while the pointer glides";
  for (int frame = 0; frame < 3 && !test_flag(600); ++frame) run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(mouse_x, 109);
  EXPECT_EQ(mouse_y, 104);
  guide_gliding = 0;
  mouse_x = mouse_y = 0;
}

// A slice runs at most ten thousand opcodes: a script whose ten-thousandth ends it runs whole;
// one that would run the ten-thousand-and-first is stopped there and reported.
TEST_F(TalkFrame, ASliceRunsTenThousandOpcodesAndStopsAtTheNext) {
  add_role(0xFF01);
  const struct {
    int flags;  // set_flag opcodes before the end, the last of them setting 601
    bool last_set, reported;
  } cases[] = {{9999, true, false}, {10000, true, true}, {10001, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    reset_debug_log(nullptr);
    clear_flag(601);
    std::string source;
    for (int i = 1; i < c.flags; ++i) source += "set_flag 600; ";
    load_talk(5, source + "set_flag 601; end");
    queue(5);
    run_talk_queue();
    EXPECT_EQ(find_talks_proc(0xFF01), 0);
    EXPECT_EQ(test_flag(601) != 0, c.last_set);
    EXPECT_EQ(messages().size(), c.reported ? 1u : 0u);
  }
}


// A speaker that turned to the talk turns back where it faced, in the field's frames after the
// end: five degrees a frame the shorter way round, across north either way.
TEST_F(TalkFrame, ASpeakerThatTurnedToTheTalkTurnsBackTheShorterWay) {
  const int kept_mode = GameMode;
  GameMode = mode_field;
  const struct {
    float dir, kept_dir, back_to;
  } cases[] = {{30, 370, 10}, {30, 80, 80}, {350, 20, 20}, {20, 340, 340}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir << " to " << c.kept_dir);
    gmMapRoleCount = 0;
    MapRole& s = gmMapRole[add_role(1001, state_turns_back)];
    player_role_index = add_role(0xFF02);
    s.DIR = c.dir;
    s.turned_to_talk = 1;
    s.kept_dir = c.kept_dir;
    load_talk(5, "end");
    run_talk(&queue(5, 1001));
    const float angle = std::min(std::fabs(c.back_to - c.dir), 360 - std::fabs(c.back_to - c.dir));
    int frames = 0;
    for (; frames < 80 && (s.STATE & state_turning); ++frames) update_field_roles();
    EXPECT_FALSE(s.STATE & state_turning) << "the turn ended";
    EXPECT_EQ(s.DIR, c.back_to);
    EXPECT_LE(frames, int(angle) / 5 + 1) << "the shorter way";
  }
  GameMode = kept_mode;
}

// The end takes the talk's QQ and expression from the roles that turn back, of every story
// number from the first to the last; party and system roles keep theirs.
TEST_F(TalkFrame, TheEndTakesTheTalksLooksFromEveryStoryRole) {
  const struct {
    std::uint16_t id;
    bool story;
  } cases[] = {{1, true}, {0xFEFF, true}, {0xFF00, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    gmMapRoleCount = 0;
    add_role(1001);
    MapRole& r = gmMapRole[add_role(c.id, state_turns_back)];
    player_role_index = add_role(0xFF02);
    r.anim.qq = 7;
    r.expression_anim.act = 33;
    load_talk(5, "end");
    run_talk(&queue(5, 1001));
    EXPECT_EQ(r.anim.qq, c.story ? 0 : 7);
    EXPECT_EQ(r.expression_anim.act, c.story ? 0 : 33);
  }
}

}  // namespace
}  // namespace talk_frame_test
