// The field AI interpreter: sizes and slices, starting, parking, the wait clock and paths.
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "field/field_controller.h"
#include "field/role_path.h"
#include "field/role_path_seams.h"
#include "g3d/act_animation.h"
#include "script/ai_file.h"
#include "script/msg_settings.h"
#include "script/role_ai.h"
#include "ui/talk_layout.h"
#include "ui/talk_msg.h"
#include "tests/script/script_test.h"
#include "ui/talk_msg_seams.h"

namespace ai_field_test {
namespace {
using namespace script_test;
using fixtures::assemble_ai;

class FieldAi : public ScriptTest {
 protected:
  int villager = add_role(1001);
  MapRole& role() { return gmMapRole[villager]; }
};

// Size and result with zero operands (G goes on, E ends the slice), typed from the opcode list.
TEST_F(FieldAi, OpcodesHaveTheirSizesAndSliceResults) {
  struct Case {
    int op, size;
    bool goes_on;
  } cases[] = {{0, 2, true},   {13, 4, true},  {14, 4, true},  {18, 10, true}, {19, 6, true}, {21, 4, false},
               {22, 4, false}, {23, 4, false}, {24, 2, false}, {25, 4, false}, {26, 4, true}, {27, 2, true},
               {28, 8, false}, {29, 8, false}, {31, 4, false}, {32, 4, false}, {33, 2, false}, {34, 2, false},
               {35, 2, false}, {36, 2, false}, {37, 10, false}, {38, 14, false}, {0x4000, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    close_AI_data();
    fixtures::ScriptBuilder b(fixtures::ScriptKind::ai);
    b.op(static_cast<std::uint16_t>(c.op)).raw(fixtures::Bytes(static_cast<std::size_t>(c.size - 2), 0));
    b.op(16).u16(1).op(0xFFFF);
    load_ai({{1, b.bytes()}});
    del_all_role_path();
    role() = MapRole{};
    role().RoleID = 1001;
    role().AI = 1;
    run_role_ai(&role());
    EXPECT_EQ(role().ai_offset - role().ai_start, static_cast<unsigned>(c.size));
    const bool wait_ran = gmAIPool.reader().u16_at(role().ai_start + c.size + 2) & 0x8000;
    EXPECT_EQ(wait_ran, c.goes_on);
  }
}

TEST_F(FieldAi, ParkedScriptsDoNothingMore) {
  load_ai({{1, assemble_ai("park; set_flag 600; end")}, {2, assemble_ai("wait_path; set_flag 601; end")}});
  role().AI = 1;
  run_role_ai(&role());
  run_role_ai(&role());
  EXPECT_EQ(role().ai_start, role().ai_offset);
  EXPECT_FALSE(test_flag(600));
  // A slice that ends on the very first opcode leaves the script parked there for good.
  MapRole& other = gmMapRole[add_role(1002, state_on_path)];
  other.AI = 2;
  run_role_ai(&other);
  other.STATE &= ~state_on_path;
  run_role_ai(&other);
  run_role_ai(&other);
  EXPECT_FALSE(test_flag(601));
}

TEST_F(FieldAi, RestartTakesTheNewAiNumber) {
  load_ai({{1, assemble_ai("set_flag 600; restart")}, {2, assemble_ai("set_flag 601; end")}});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_EQ(role().ai_start, 0u);
  role().AI = 2;
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(601));
}

TEST_F(FieldAi, JumpsCountFromTheOpcodeWord) {
  load_ai({{1, assemble_ai("jump @a; set_flag 601; a: jump_if_set 600 @b; set_flag 602; b: set_flag 603; end")}});
  set_flag(600);
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_FALSE(test_flag(601));
  EXPECT_FALSE(test_flag(602));
  EXPECT_TRUE(test_flag(603));
}

// A flag jump not taken steps over its flag and its whole 32-bit displacement: the high word of
// a backward jump (0xFFFF) is not run as the end.
TEST_F(FieldAi, AFlagJumpNotTakenStepsOverItsWholeDisplacement) {
  load_ai({{1, assemble_ai("top: set_flag 600; jump_if_clear 600 @top; jump_if_set 602 @top; set_flag 601; end")}});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(601));
}

TEST_F(FieldAi, TheTimedWaitMarksTheScriptAndSharesItsStart) {
  // The wait is not the first opcode: a slice that ends on the first opcode parks the script.
  load_ai({{1, assemble_ai("nothing; timed_wait 300; set_flag 600; end")}});
  role().AI = 1;
  run_role_ai(&role());
  const std::uint32_t operand_at = role().ai_start + 4;
  EXPECT_EQ(gmAIPool.reader().u16_at(operand_at), 0x8000 | 300) << "bit 15 marked in the pool";
  game_clock += 2999;
  run_role_ai(&role());
  EXPECT_FALSE(test_flag(600));
  game_clock += 1;
  run_role_ai(&role());  // passes and ends the slice
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(600));
  // A second role on the same script measures from the shared start: it passes at once.
  MapRole& other = gmMapRole[add_role(1002)];
  other.AI = 1;
  clear_flag(600);
  run_role_ai(&other);
  run_role_ai(&other);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(FieldAi, WaitsWrapInSixteenBitsAndTheSpeedUpPasses) {
  load_ai({{1, assemble_ai("nothing; timed_wait 0x7FFF; set_flag 600; end")}, {2, assemble_ai("nothing; timed_wait 300; set_flag 601; end")}});
  role().AI = 1;
  run_role_ai(&role());
  game_clock += 65525;
  run_role_ai(&role());
  run_role_ai(&role());
  EXPECT_FALSE(test_flag(600));
  game_clock += 1;  // 65526 ms
  run_role_ai(&role());
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(600));
  MapRole& other = gmMapRole[add_role(1002)];
  other.AI = 2;
  run_role_ai(&other);
  set_flag(flag_speed_up);
  run_role_ai(&other);
  run_role_ai(&other);
  EXPECT_TRUE(test_flag(601));
}

TEST_F(FieldAi, PathsCarryTheWalkSpeedAndSetTheOnPathBit) {
  load_ai({{1, assemble_ai("set_speed 12; walk_to 100 -5 200; wait_path; set_flag 600; end")}});
  role().AI = 1;
  run_role_ai(&role());
  const RolePath* p = find_role_path(1001);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->speed, 12.0f);
  EXPECT_EQ(p->target[1], -5.0f);
  EXPECT_TRUE(role().STATE & state_on_path);
  EXPECT_FALSE(role_runs_ai(role())) << "a role on a path waits for it";
}

// What each path opcode puts into its path: target or direction, frames and rise, the end pose,
// the walking QQ; a rise other than 0 marks the role as rising.
TEST_F(FieldAi, EachPathOpcodeFillsItsPath) {
  struct Case {
    const char* walk;
    std::uint32_t flags;
    float target[3], dir, height;
    std::uint16_t frames, end_qq, end_dir;
    bool rising;
  } cases[] = {
      {"walk_to 100 -5 200", 0, {100, -5, 200}, 0, 0, 0, 0, 0, false},
      {"walk_frames 270 12 -3L", path_walk_frames, {0, 0, 0}, 270, -3, 12, 0, 0, true},
      {"walk_frames 90 4 0L", path_walk_frames, {0, 0, 0}, 90, 0, 4, 0, 0, false},
      {"walk_pose -100 7 200 6 45 1", path_turn_to_end, {-100, 7, 200}, 0, 0, 0, 6, 45, false},
      {"walk_pose 100 0 200 2 90 2", 0, {100, 0, 200}, 0, 0, 0, 2, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    close_AI_data();
    load_ai({{1, assemble_ai("run_speed; " + std::string(c.walk) + "; end")}});
    del_all_role_path();
    role() = MapRole{};
    role().RoleID = 1001;
    role().AI = 1;
    role().anim.qq = 3;
    run_role_ai(&role());
    const RolePath* p = find_role_path(1001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->flags, c.flags);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->target[i], c.target[i]) << i;
    EXPECT_EQ(p->dir, c.dir);
    EXPECT_EQ(p->height, c.height);
    EXPECT_EQ(p->frame_count, c.frames);
    EXPECT_EQ(p->end_qq, c.end_qq);
    EXPECT_EQ(p->end_dir, c.end_dir);
    EXPECT_EQ(p->walk_qq[0], 3) << "the walking QQ is the role's own";
    EXPECT_EQ(p->speed, 8.0f) << "the run speed";
    EXPECT_EQ((role().STATE & state_rising) != 0, c.rising);
  }
  ai_walk_speed = 5.0f;
}

// The box colour takes its four words unmasked; the frame its two words.
TEST_F(FieldAi, BoxColourAndFrameSetTheSharedSettings) {
  load_ai({{1, assemble_ai("box_colour 200 17 34 51; box_frame 9020 9021; box_colour 1 256 0 0; set_flag 600; end")}});
  role().AI = 1;
  run_role_ai(&role());
  ASSERT_TRUE(test_flag(600));
  EXPECT_EQ(msg_box_frame[0], 9020);
  EXPECT_EQ(msg_box_frame[1], 9021);
  EXPECT_EQ(talk_box_colour, 0x01000000u | (256u << 16)) << "the red word overlaps the alpha byte";
}

// Each of the three path opcodes copies the walker's animation pace into its path.
TEST_F(FieldAi, PathsTakeTheRolesFrameDelayAndCountdown) {
  for (const char* walk : {"walk_to 100 0 200", "walk_frames 90 4 0L", "walk_pose 100 0 200 2 90 1"}) {
    SCOPED_TRACE(walk);
    close_AI_data();  // a loaded AI.gll is not loaded again
    load_ai({{1, assemble_ai(std::string(walk) + "; end")}});
    del_all_role_path();
    role() = MapRole{};
    role().RoleID = 1001;
    role().AI = 1;
    role().anim.delay = 7;
    role().anim.delay_count = 3;
    run_role_ai(&role());
    const RolePath* p = find_role_path(1001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->delay, 7);
    EXPECT_EQ(p->delay_count, 3);
  }
}

TEST_F(FieldAi, UnknownOpcodesAreReportedOncePerPlace) {
  load_ai({{1, assemble_ai("raw 777")}});
  role().AI = 1;
  for (int i = 0; i < 5; ++i) run_role_ai(&role());
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], " AI\xAB\xFC\xA5O\xBF\xF9\xBB~(777)  RoleID[1001] , AI[1]");
}

// A role's script runs every frame; a fault at one place is reported once, however many faulty
// places there are.
TEST_F(FieldAi, EachOfManyFaultyPlacesIsReportedOnce) {
  constexpr std::uint16_t scripts = 70;
  std::map<std::uint16_t, fixtures::Bytes> faulty;
  for (std::uint16_t n = 1; n <= scripts; ++n) faulty[n] = assemble_ai("nothing; raw 777");
  load_ai(faulty);
  std::vector<int> roles;
  for (std::uint16_t n = 1; n <= scripts; ++n) {
    roles.push_back(add_role(static_cast<std::uint16_t>(2000 + n)));
    gmMapRole[roles.back()].AI = n;
  }
  for (int frame = 0; frame < 3; ++frame)
    for (int i : roles) run_role_ai(&gmMapRole[i]);
  EXPECT_EQ(messages().size(), std::size_t(scripts));
}

TEST_F(FieldAi, ScriptsThatCannotStartRunNothing) {
  // AI 3 is past the table, AI 2 has no entry; an empty pool runs nothing either.
  load_ai({{1, assemble_ai("set_flag 600; end")}});
  for (std::uint16_t ai : {2, 3}) {
    role().AI = ai;
    role().ai_start = role().ai_offset = 0;
    run_role_ai(&role());
    EXPECT_EQ(role().ai_start, 0u);
  }
  close_AI_data();
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_FALSE(test_flag(600));
}

// Past a table of one entry lies the first word of script 1, 14: were it taken as an entry, the
// script would start at offset 14, on its set_flag 601.
TEST_F(FieldAi, ANumberPastTheTableRunsNothingWhateverTheWordPastItHolds) {
  load_ai({{1, assemble_ai("clear_flag 0; nothing; nothing; nothing; set_flag 601; end")}});
  role().AI = 2;
  role().ai_start = role().ai_offset = 0;
  run_role_ai(&role());
  run_role_ai(&role());
  EXPECT_FALSE(test_flag(601));
  EXPECT_EQ(role().ai_start, 0u);
  EXPECT_EQ(messages().size(), 1u) << "reported once";
}

TEST_F(FieldAi, RandomJumpWithAnEmptyTableIsReportedAndPassed) {
  load_ai({{1, assemble_ai("random_jump []; set_flag 600; end")}});
  role().AI = 1;
  run_role_ai(&role());
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(messages(), std::vector<std::string>{" AI \xAB\xFC\xA5O\xBF\xF9\xBB~: 50 , AI1"});
}

// Before the file, or into the offset table (script 1 starts at 4, past a table of one entry): both
// are outside the scripts, the same fault with the same report.
TEST_F(FieldAi, ABadJumpParksTheScriptWithOneReport) {
  std::vector<std::string> first_report;
  for (const char* source : {"jump -400L", "jump -4L", "jump -2L"}) {
    SCOPED_TRACE(source);
    close_AI_data();
    reset_debug_log(nullptr);
    load_ai({{1, assemble_ai(source)}});
    role().AI = 1;
    role().ai_start = role().ai_offset = 0;
    for (int i = 0; i < 3; ++i) run_role_ai(&role());
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(role().ai_start, role().ai_offset);
    EXPECT_EQ(role().ai_offset, 4u) << "parked on the jump";
    if (first_report.empty()) first_report = messages();
    EXPECT_EQ(messages(), first_report);
  }
}

// The slice that meets a bad jump or loops without end began past the script's start: the script
// stays parked on the jump, and what came before it in that slice does not run again.
TEST_F(FieldAi, AFaultInALaterSliceParksTheScriptOnTheJump) {
  for (const char* source : {"set_bit_3; set_flag 600; jump -400L", "set_bit_3; top: set_flag 600; jump @top"}) {
    SCOPED_TRACE(source);
    reset_debug_log(nullptr);
    close_AI_data();
    load_ai({{1, assemble_ai(source)}});
    role() = MapRole{};
    role().RoleID = 1001;
    role().AI = 1;
    clear_flag(600);
    run_role_ai(&role());
    EXPECT_FALSE(test_flag(600)) << "the first slice ends after its first opcode";
    run_role_ai(&role());
    ASSERT_TRUE(test_flag(600));
    clear_flag(600);
    for (int i = 0; i < 2; ++i) run_role_ai(&role());
    EXPECT_FALSE(test_flag(600));
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(role().ai_start, role().ai_offset);
    EXPECT_EQ(role().ai_offset - ai_script_start(1), 6u) << "on the jump";
  }
}

// A script with no end mark whose last opcode ends the slice at the end of AI.gll: the next slice
// has nothing to read, and the script is parked there with one report.
TEST_F(FieldAi, AScriptThatEndsItsSliceAtTheEndOfTheFileIsParkedThere) {
  load_ai({{1, assemble_ai("set_flag 600; set_bit_3")}});
  role().AI = 1;
  run_role_ai(&role());
  ASSERT_TRUE(test_flag(600));
  clear_flag(600);
  for (int i = 0; i < 4; ++i) run_role_ai(&role());
  EXPECT_FALSE(test_flag(600)) << "not started over";
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(role().ai_start, role().ai_offset);
  EXPECT_EQ(role().ai_offset - ai_script_start(1), 6u) << "past its last opcode";
}

// A script that loops without ever ending its slice would hold the frame for good: it is parked
// at the cap, reported once, and the next frames run nothing of it.
TEST_F(FieldAi, AnEndlessLoopIsParkedAtTheCapWithOneReport) {
  load_ai({{1, assemble_ai("top: set_flag 600; jump @top")}});
  role().AI = 1;
  for (int i = 0; i < 3; ++i) run_role_ai(&role());
  EXPECT_TRUE(test_flag(600));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("10000"), std::string::npos);
  EXPECT_EQ(role().ai_start, role().ai_offset);
}

// The one rule the field's role update asks before it runs a role's script.
TEST_F(FieldAi, OnlyEligibleRolesRunAi) {
  MapRole r;
  r.AI = 1;
  r.RoleID = 0xFF00;
  EXPECT_TRUE(role_runs_ai(r));
  for (std::uint32_t bit : {0x1u, 0x4000u, 0x40000u, 0x20000000u, 0x40000000u, 0x80000000u}) {
    r.STATE = bit;
    EXPECT_FALSE(role_runs_ai(r)) << bit;
  }
  r.STATE = 0x2 | 0x8 | 0x20;  // other bits leave the script running
  EXPECT_TRUE(role_runs_ai(r));
  r.STATE = 0;
  r.RoleID = 0xFF01;
  EXPECT_FALSE(role_runs_ai(r));
  r.RoleID = 1001;
  r.AI = 0;
  EXPECT_FALSE(role_runs_ai(r));
}

// The field's per-frame role update is what runs the scripts: in the field, with no battle and no
// animated camera, a slice for each role of the map up to 0xFF00 whose script may run.
TEST_F(FieldAi, TheFieldsRoleUpdateRunsTheScriptsOfItsRoles) {
  const int kept_mode = GameMode;
  load_ai({{1, assemble_ai("set_flag 600; end")}, {2, assemble_ai("set_flag 601; end")}});
  const struct {
    const char* what;
    int mode, flag;
    bool runs;
  } cases[] = {{"in the field", mode_field, 0, true},
               {"in a battle", mode_field, flag_battle, false},
               {"under the animated camera", mode_field, flag_act_camera, false},
               {"out of the field", mode_field + 1, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_flag(600), clear_flag(601), clear_flag(flag_battle), clear_flag(flag_act_camera);
    gmMapRoleCount = 0;
    add_role(1001);
    gmMapRole[add_role(0xFF02)].AI = 2;  // a party role never runs a field script
    gmMapRole[0].AI = 1;
    GameMode = c.mode;
    if (c.flag) set_flag(c.flag);
    update_field_roles();
    EXPECT_EQ(test_flag(600) != 0, c.runs);
    EXPECT_FALSE(test_flag(601));
  }
  clear_flag(flag_battle), clear_flag(flag_act_camera);
  GameMode = kept_mode;
}

// Opcode 17's template: the time as it stands, the AI's frame, margins of the second point plus
// 10, spacings 5 and 5, typing 2 and 2, the text colour 0xFFFF; the slice goes on, so two boxes
// open in one frame.
TEST_F(FieldAi, TwoBoxesOpenInOneFrameWithTheAiTemplate) {
  msg_box_frame[0] = 9010;
  talk_char_spacing[0] = talk_char_spacing[1] = 9;
  msg_text_colour = 3;
  load_ai({{1, assemble_ai("message_box 1001 40 1 2 3 4 8 6 7 0 \"a\"; message_box 1001 0 11 12 13 14 15 0 0 1 \"b\";"
                           "set_flag 600; end")}});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(600));
  ASSERT_EQ(talkmsg_count(), 2);
  EXPECT_EQ(talk_box_state, 1u) << "the last box's flags: a timed box";
  const TalkMsg& box = *talkmsg_head();
  EXPECT_EQ(box.speaker, villager);
  EXPECT_EQ(box.duration, 40u);
  EXPECT_EQ(box.cur_x, 1);
  EXPECT_EQ(box.cur_y, 2);
  EXPECT_EQ(box.target_x, 3);
  EXPECT_EQ(box.target_y, 4);
  EXPECT_EQ(box.open_speed, 8);
  EXPECT_EQ(box.width, 6);
  EXPECT_EQ(box.height, 7);
  EXPECT_EQ(box.frame_act, 9010);
  EXPECT_EQ(box.margin_x, 13);
  EXPECT_EQ(box.margin_y, 14);
  EXPECT_EQ(box.char_spacing, 5);
  EXPECT_EQ(box.line_spacing, 5);
  EXPECT_EQ(box.typing_delay, 2 + talk_speed_adjust()) << "the text speed adds its step";
  EXPECT_EQ(box.typing_countdown, 2 + talk_speed_adjust());
  EXPECT_EQ(box.text_colour, 0xFFFF);
  EXPECT_EQ(std::string(box.next->text, 3), "b%Q");
  const TalkMsg& second = *box.next;
  EXPECT_EQ(second.cur_x, 11);
  EXPECT_EQ(second.cur_y, 12) << "each box opens at its own place";
  EXPECT_EQ(second.target_x, 13);
  EXPECT_EQ(second.target_y, 14);
  EXPECT_EQ(second.open_speed, 15);
}

// Opcode 39 with frame 0 passes on the finished mark or, on a looping animation that never sets
// it, when the frame index reaches the last frame; with frame n on the index reaching n.
// An AI box sets the box state by its timed flag: 1 for a timed box, 16 for one that waits.
TEST_F(FieldAi, AnAiBoxSetsTheBoxStateByItsTimedFlag) {
  const struct Case {
    int flags;
    std::uint32_t state;
  } cases[] = {{0, 16}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    load_ai({{1, assemble_ai("message_box 1001 40 1 2 3 4 8 6 7 " + std::to_string(c.flags) + " \"a\"; end")}});
    role() = MapRole{};
    role().RoleID = 1001;
    role().AI = 1;
    talk_box_state = 0;
    run_role_ai(&role());
    EXPECT_EQ(talk_box_state, c.state);
    del_all_talkmsg();
  }
}

// A box for a role not on the map opens nothing: it is reported and the script goes on.
TEST_F(FieldAi, ABoxForARoleNotOnTheMapIsReportedAndPassed) {
  load_ai({{1, assemble_ai("message_box 4321 40 1 2 3 4 8 6 7 0 \"a\"; set_flag 600; end")}});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(talkmsg_count(), 0);
  // AI指令 RoleID 不在此地圖內
  EXPECT_EQ(messages(), std::vector<std::string>{"AI\xAB\xFC\xA5O RoleID \xA4\xA3\xA6" "b\xA6\xB9\xA6"
                                                 "a\xB9\xCF\xA4\xBA"});
}

// Without AI.gll the opening is reported and no role has a script to run.
TEST_F(FieldAi, AMissingScriptFileIsReportedAndRunsNothing) {
  close_AI_data();
  open_AI_data();
  // open_AI_data(..)錯誤  無法開啟 AI.DAT
  EXPECT_EQ(messages(), std::vector<std::string>{"open_AI_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 AI.DAT"});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_EQ(role().ai_start, 0u);
}

TEST_F(FieldAi, WaitingForTheAnimationPassesAtItsEnd) {
  struct Case {
    int n;
    std::uint16_t frame, frame_max, state;
    bool passes;
  } cases[] = {{0, 3, 4, 0, false},
               {0, 4, 4, 0, true},
               {0, 0, 4, act_state_finished, true},
               {2, 1, 4, act_state_finished, false},
               {2, 2, 4, 0, true},
               {1, 0, 4, act_state_finished, false},
               {1, 1, 4, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.frame));
    load_ai({{1, assemble_ai("wait_anim 0 " + std::to_string(c.n) + "; set_flag 600; end")}});
    role() = MapRole{};
    role().RoleID = 1001;
    role().AI = 1;
    role().anim.frame = c.frame;
    role().anim.frame_max = c.frame_max;
    role().anim.state = c.state;
    run_role_ai(&role());
    EXPECT_EQ(role().ai_offset - role().ai_start, c.passes ? 6u : 0u);
    EXPECT_FALSE(test_flag(600)) << "the slice ends either way";
    close_AI_data();
  }
}

TEST_F(FieldAi, APlaceIsReadUnsigned) {
  load_ai({{1, assemble_ai("place 65535 7 32768; end")}});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_EQ(role().X, 65535.0f);
  EXPECT_EQ(role().Y, 7.0f);
  EXPECT_EQ(role().Z, 32768.0f);
}

// The role's own box holds the script on opcode 20; a role the table lost passes it. (The wait
// follows an opcode that goes on: a slice that ends on its first opcode parks the script.)
TEST_F(FieldAi, WaitingForTheBoxHoldsWhileTheRolesBoxIsOpen) {
  load_ai({{1, assemble_ai("set_flag 601; wait_box; set_flag 600; end")}});
  role().AI = 1;
  role().STATE = state_box_open;
  run_role_ai(&role());
  const std::uint32_t wait_at = role().ai_start + 4;
  EXPECT_EQ(role().ai_offset, wait_at) << "stays while the box is open";
  run_role_ai(&role());
  EXPECT_EQ(role().ai_offset, wait_at);
  role().STATE = 0;
  run_role_ai(&role());
  EXPECT_EQ(role().ai_offset, wait_at + 2);
  EXPECT_FALSE(test_flag(600)) << "passing it ends the slice";

  MapRole lost = role();  // a copy whose RoleID is no longer in gmMapRole
  lost.RoleID = 4321;
  lost.ai_offset = wait_at;
  lost.STATE = state_box_open;
  run_role_ai(&lost);
  EXPECT_EQ(lost.ai_offset, wait_at + 2);
}

// Opcodes 21-25 set the role's look and facing: the picture restarts at QQ 0, QQ also goes to
// role variable 3, the keep-delay bit holds the frame delay and its countdown.
TEST_F(FieldAi, LookAndFacingOpcodesSetTheRolesAnimation) {
  load_ai({{1, assemble_ai("set_act 3001; end")},
           {2, assemble_ai("set_qq 6; end")},
           {3, assemble_ai("keep_delay 9; end")},
           {4, assemble_ai("free_delay; end")},
           {5, assemble_ai("set_dir 270; end")}});
  auto run = [&](std::uint16_t ai) {
    role().AI = ai;
    role().ai_start = role().ai_offset = 0;
    run_role_ai(&role());
  };
  role().anim.qq = 4;
  run(1);
  EXPECT_EQ(role().anim.act, 3001);
  EXPECT_EQ(role().anim.qq, 0);
  run(2);
  EXPECT_EQ(role().anim.qq, 6);
  const std::uint16_t* v3 = role_var(role(), 3);
  ASSERT_NE(v3, nullptr);
  EXPECT_EQ(*v3, 6);
  run(3);
  EXPECT_TRUE(role().anim.control & act_control_keep_delay);
  EXPECT_EQ(role().anim.delay, 9);
  EXPECT_EQ(role().anim.delay_count, 9);
  run(4);
  EXPECT_FALSE(role().anim.control & act_control_keep_delay);
  run(5);
  EXPECT_EQ(role().DIR, 270.0f);
}

// Opcodes 31 and 32 hold and free another role (bit 31), leaving its other bits alone; a role
// that is not on the map is reported.
TEST_F(FieldAi, HoldingAnotherRoleSetsAndClearsItsBit31) {
  MapRole& other = gmMapRole[add_role(1002, state_on_path)];
  load_ai({{1, assemble_ai("hold_role 1002; end")}, {2, assemble_ai("release_role 1002; end")},
           {3, assemble_ai("hold_role 999; end")}});
  role().AI = 1;
  run_role_ai(&role());
  EXPECT_EQ(other.STATE, state_on_path | state_held);
  role().AI = 2;
  role().ai_start = role().ai_offset = 0;
  run_role_ai(&role());
  EXPECT_EQ(other.STATE, state_on_path);
  EXPECT_TRUE(messages().empty());
  role().AI = 3;
  role().ai_start = role().ai_offset = 0;
  run_role_ai(&role());
  EXPECT_EQ(messages().size(), 1u);
}

// Opcode 33 takes the role off the map (its path dropped, bit 0 set); 34 puts it back.
TEST_F(FieldAi, LeavingTheMapDropsThePathAndReturningClearsBit0) {
  load_ai({{1, assemble_ai("walk_to 100 0 200; end")}, {2, assemble_ai("leave_map; end")},
           {3, assemble_ai("return_map; end")}});
  for (std::uint16_t ai : {1, 2}) {
    role().AI = ai;
    role().ai_start = role().ai_offset = 0;
    run_role_ai(&role());
  }
  EXPECT_EQ(find_role_path(1001), nullptr);
  EXPECT_TRUE(role().STATE & state_off_map);
  role().AI = 3;
  role().ai_start = role().ai_offset = 0;
  run_role_ai(&role());
  EXPECT_FALSE(role().STATE & state_off_map);
}

// Opcodes 35 and 36 set and clear the running role's bit 3 (a bit its saved row keeps), leaving
// its other bits alone, whether the bit was set before or not.
TEST_F(FieldAi, Bit3IsSetAndClearedOnTheRoleItself) {
  load_ai({{1, assemble_ai("set_bit_3; end")}, {2, assemble_ai("clear_bit_3; end")}});
  const struct {
    std::uint16_t ai;
    std::uint32_t before, after;
  } cases[] = {
      {1, state_keep_qq, state_keep_qq | state_bit_3},
      {1, state_keep_qq | state_bit_3, state_keep_qq | state_bit_3},
      {2, state_keep_qq | state_bit_3, state_keep_qq},
      {2, state_keep_qq, state_keep_qq},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "AI " << c.ai << " from " << c.before);
    role().STATE = c.before;
    role().AI = c.ai;
    role().ai_start = role().ai_offset = 0;
    run_role_ai(&role());
    EXPECT_EQ(role().STATE, c.after);
  }
}

}  // namespace
}  // namespace ai_field_test
