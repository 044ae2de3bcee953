// Talk opcodes of flow control, flags and waits, on a fake clock.
#include "core/flags.h"
#include "core/game_flags.h"
#include "script/talk_interpreter.h"
#include "script/talk_ops.h"
#include "script/talk_timer.h"
#include "tests/script/script_test.h"

namespace talk_flow_test {
namespace {
using namespace script_test;

// Each test starts with role 0xFF01 on the map, the speaker that queue() takes when given none, so
// a queued talk finds its speaker and runs from its first call.
class TalkFlow : public ScriptTest {
 protected:
  TalkFlow() { add_role(0xFF01); }
  // Runs talk 5 from source for one slice.
  MapRole& run_once(const std::string& source) {
    // Returns the queued event so a test can run further slices of it; queuing talk 5 again for
    // the same speaker replaces an event still waiting.
    load_talk(5, source);
    MapRole& ev = queue(5);
    run_talk(&ev);
    return ev;
  }
};

TEST_F(TalkFlow, FlagJumpCountsFromItsOffsetField) {
  // The example bytes: opcode 2 on flag 100 with offset 20 continues 24 bytes after opcode 2.
  fixtures::Bytes script{0x02, 0x00, 0x64, 0x00, 0x14, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x02};
  // If the jump were not taken, set_flag 513 would run and these zero opcodes would lead on to 514
  // as well, so only flag 513 tells the two paths apart.
  script.resize(24, 0);                                       // opcode 0 up to the target
  script.insert(script.end(), {0x06, 0x00, 0x02, 0x02, 0xFF, 0xFF});  // set_flag 514; end
  set_flag(100);
  load_talks({{5, script}});
  run_talk(&queue(5));
  EXPECT_TRUE(test_flag(514));
  EXPECT_FALSE(test_flag(513)) << "the step-over path was not taken";
}

// Opcode 2 jumps on a set flag, 3 on a clear one; a jump not taken steps over its displacement.
TEST_F(TalkFlow, FlagJumpsTakeTheirOwnStateOfTheFlag) {
  const struct Case {
    const char* opcode;
    bool set, jumps;
  } cases[] = {{"jump_if_set", true, true}, {"jump_if_set", false, false},
               {"jump_if_clear", false, true}, {"jump_if_clear", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opcode << " " << c.set);
    clear_flag(600), clear_flag(601);
    if (c.set) set_flag(610);
    else clear_flag(610);
    // The path that is not taken sets 601 and ends before the label, so exactly one of the two
    // flags is set.
    run_once(std::string(c.opcode) + " 610 @yes; set_flag 601; end; yes: set_flag 600; end");
    EXPECT_EQ(test_flag(600) != 0, c.jumps);
    EXPECT_EQ(test_flag(601) != 0, !c.jumps);
  }
  clear_flag(610);
}

TEST_F(TalkFlow, JumpsGoBackwardAndForward) {
  run_once(R"(
    jump @forward
  back:
    set_flag 601
    end
  forward:
    set_flag 600
    jump @back)");
  EXPECT_TRUE(test_flag(600));
  EXPECT_TRUE(test_flag(601));
}

TEST_F(TalkFlow, AllOfAndAnyOfEndTheSliceTakenOrNot) {
  struct Case {
    bool f10, f11;
    bool all_jumps, any_jumps;
  } cases[] = {{false, false, false, false}, {true, false, false, true}, {false, true, false, true}, {true, true, true, true}};
  for (const Case& c : cases) {
    // Opcode 4 jumps only when every listed flag is set, opcode 5 when any one is; the cases cover
    // all four states of flags 10 and 11.
    for (int op : {4, 5}) {
      SCOPED_TRACE(std::to_string(op) + (c.f10 ? " 10" : "") + (c.f11 ? " 11" : ""));
      c.f10 ? set_flag(10) : clear_flag(10);
      c.f11 ? set_flag(11) : clear_flag(11);
      clear_flag(600);
      clear_flag(601);
      MapRole& ev = run_once(std::to_string(op) + " {10 11} @taken; set_flag 601; end; taken: set_flag 600; end");
      EXPECT_FALSE(test_flag(600) || test_flag(601)) << "the slice ended at the test";
      // The branch's set_flag runs only in this second slice, because the test ended the first.
      run_talk(&ev);
      EXPECT_EQ(test_flag(600) != 0, op == 4 ? c.all_jumps : c.any_jumps);
      // Empties the queue so that the next run_once starts a fresh event.
      clear_talks_proc();
    }
  }
}

TEST_F(TalkFlow, AnEmptyAllOfListIsReportedAndFalse) {
  // An empty list counts as not taken: one report, then the path that sets 601.
  MapRole& ev = run_once("4 {} @taken; set_flag 601; end; taken: set_flag 600; end");
  ASSERT_EQ(messages().size(), 1u);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(601));
  EXPECT_FALSE(test_flag(600));
}

TEST_F(TalkFlow, ClearFlagsRunsFirstToLastAndToTheTopNumber) {
  for (int f : {20, 21, 22, 23}) set_flag(f);
  // 21 21 clears just 21; 30 20 has first above last; a range ending at 65535 must stop at the
  // last flag number for the script to reach set_flag 600.
  run_once("clear_flag 23; clear_flags 21 21; clear_flags 30 20; clear_flags 60000 65535; set_flag 600; end");
  EXPECT_TRUE(test_flag(20));
  EXPECT_FALSE(test_flag(21));
  EXPECT_TRUE(test_flag(22)) << "first above last clears nothing";
  EXPECT_FALSE(test_flag(23)) << "the single flag's opcode";
  EXPECT_TRUE(test_flag(600)) << "the script went on past every flag word";
}

TEST_F(TalkFlow, TimedWaitLastsItsDurationOnTheGameClock) {
  MapRole& ev = run_once("timed_wait 100; set_flag 600; end");
  const std::uint32_t start = game_clock;
  // Wait operands are in tens of milliseconds, so 100 lasts 1000 ms; each frame adds 28 ms, and
  // the cap of 5000 ms stops a wait that never passes.
  while (!test_flag(600) && game_clock - start < 5000) {
    game_clock += 28;
    run_talk(&ev);
  }
  EXPECT_GE(game_clock - start, 1000u);
  // One frame sees the time run out and ends the slice, the next sets the flag: at most two 28 ms
  // steps past the duration.
  EXPECT_LT(game_clock - start, 1000u + 2 * 28);
}

TEST_F(TalkFlow, ZeroAndTheSpeedUpPassOnTheSecondRun) {
  for (bool speed_up : {false, true}) {
    SCOPED_TRACE(speed_up);
    speed_up ? set_flag(flag_speed_up) : clear_flag(flag_speed_up);
    clear_flag(600);
    // With the speed-up flag set, a 3000 wait behaves as a zero one: the first run arms it, the
    // second passes it and ends the slice, the third goes on.
    MapRole& ev = run_once(speed_up ? "timed_wait 3000; set_flag 600; end" : "timed_wait 0; set_flag 600; end");
    EXPECT_FALSE(test_flag(600));
    run_talk(&ev);  // the wait passes and ends the slice
    EXPECT_FALSE(test_flag(600));
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600));
    clear_talks_proc();
  }
}

TEST_F(TalkFlow, TwoEventsWaitTheirOwnTimes) {
  add_role(1001);
  load_talks({{5, fixtures::assemble_talk("timed_wait 100; set_flag 600; end")},
              {6, fixtures::assemble_talk("timed_wait 300; set_flag 601; end")}});
  queue(5);
  queue(6, 1001);
  const std::uint32_t start = game_clock;
  std::uint32_t done[2] = {};
  // Both events run in each run_talk_queue call on a 10 ms step; each must finish within one 100
  // ms window after its own 1000 or 3000 ms.
  while ((!done[0] || !done[1]) && game_clock - start < 10000) {
    game_clock += 10;
    run_talk_queue();
    if (!done[0] && test_flag(600)) done[0] = game_clock - start;
    if (!done[1] && test_flag(601)) done[1] = game_clock - start;
  }
  EXPECT_GE(done[0], 1000u);
  EXPECT_LT(done[0], 1100u);
  EXPECT_GE(done[1], 3000u);
  EXPECT_LT(done[1], 3100u);
}

TEST_F(TalkFlow, LongWaitsWrapInSixteenBits) {
  // 6554 x 10 = 65540 wraps to 4 ms.
  MapRole& ev = run_once("timed_wait 6554; set_flag 600; end");
  // The run_once above armed a wait of 4 ms, so 10 ms of clock is past it; the first run passes
  // it, the second sets the flag.
  game_clock += 10;
  run_talk(&ev);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkFlow, TheTimerOpcodeStartsAndStopsTheCountdown) {
  run_once("set_timer 9000 77; end");
  EXPECT_TRUE(talk_timer.running);
  // 9000 in tens of milliseconds is 90000 ms.
  EXPECT_EQ(talk_timer.duration, 90000u);
  EXPECT_TRUE(test_flag(flag_talk_countdown));
  clear_talks_proc();
  // A duration of 0 stops the countdown and clears its flag.
  run_once("set_timer 0 0; end");
  EXPECT_FALSE(talk_timer.running);
  EXPECT_FALSE(test_flag(flag_talk_countdown));
}

TEST_F(TalkFlow, RandomJumpReseedsFromTheClockSoTwoDrawsInOneFrameAgree) {
  for (int i = 0; i < 2; ++i) {
    clear_flag(600), clear_flag(601), clear_flag(602);
    MapRole& ev = run_once("89 [@a @b @c]; a: set_flag 600; end; b: set_flag 601; end; c: set_flag 602; end");
    run_talk(&ev);
    // The opcode seeds from game_clock at its draw; the clock has not moved since, so seeding with
    // it here and drawing once repeats the pick of the script.
    talk_rand_seed(game_clock);
    const int expected = 600 + talk_rand() % 3;
    EXPECT_TRUE(test_flag(expected)) << expected;
    clear_talks_proc();
  }
}

// The draw of the talk's own generator seeded with the clock, worked out by hand.
TEST_F(TalkFlow, RandomJumpTakesTheEntryTheClockDraws) {
  const struct Case {
    std::uint32_t clock;
    int entry;
  } cases[] = {{0, 2}, {1, 1}, {1000, 0}, {77777, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    for (int flag = 600; flag < 604; ++flag) clear_flag(flag);
    // Fixing the clock before the run fixes the draw, so exactly one of the four flags must be
    // set.
    game_clock = c.clock;
    MapRole& ev = run_once(
        "89 [@a @b @c @d]; a: set_flag 600; end; b: set_flag 601; end; c: set_flag 602; end; d: set_flag 603; end");
    run_talk(&ev);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(test_flag(600 + k) != 0, k == c.entry) << k;
    clear_talks_proc();
  }
}

TEST_F(TalkFlow, RandomJumpWithAnEmptyTableIsReportedAndPassed) {
  MapRole& ev = run_once("89 []; set_flag 600; end");
  // The empty table is reported once and passed; the flag is set only in the next slice.
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "Talk\xAB\xFC\xA5O:89 \xBF\xF9\xBB~ , Talk5");
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkFlow, PlayerFreeReleasesThePlayerAndLaterTalksLeaveHimFree) {
  player_role_index = add_role(0xFF02);
  run_once("player_free 1; timed_wait 100; end");
  // A talk's start holds the player; after player_free the release outlasts this talk, and the
  // next talk's start does not hold him again.
  EXPECT_FALSE(gmMapRole[player_role_index].STATE & state_held);
  clear_talks_proc();
  run_once("timed_wait 100; end");
  EXPECT_FALSE(gmMapRole[player_role_index].STATE & state_held);
}

TEST_F(TalkFlow, SwitchOpcodesSetTheirFlags) {
  run_once("wait_path_on; draw_off 1; end");
  EXPECT_TRUE(test_flag(flag_talk_waits_path));
  // draw_off ends the slice, so the end opcode has not run yet.
  EXPECT_TRUE(test_flag(flag_scene_hidden)) << "draw_off ends the slice after setting";
}

// Each switch turns its state on with 1 and off with 0; the talk waits after it, before its end.
TEST_F(TalkFlow, EachSwitchTurnsItsStateOnAndOff) {
  const struct Row {
    const char *on, *off;
    bool (*is_on)();
  } rows[] = {
      {"wait_path_on", "wait_path_off", [] { return test_flag(flag_talk_waits_path) != 0; }},
      {"draw_off 1", "draw_off 0", [] { return test_flag(flag_scene_hidden) != 0; }},
      {"running_flag 1", "running_flag 0", [] { return test_flag(flag_wall_test_off) != 0; }},
      {"scene_effect 1", "scene_effect 0", [] { return (talk_scene_flags & scene_extra_effect) != 0; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.on);
    // The second run_talk makes sure the switch has run even if it ended the first slice; the
    // event then waits in timed_wait, and the off talk queued next replaces it.
    MapRole& on = run_once(std::string(r.on) + "; timed_wait 100; end");
    run_talk(&on);
    EXPECT_TRUE(r.is_on());
    MapRole& off = run_once(std::string(r.off) + "; timed_wait 100; end");
    run_talk(&off);
    EXPECT_FALSE(r.is_on());
  }
  clear_talks_proc();
}

TEST_F(TalkFlow, AnOpcodeAfterAnOddTextIsReadWhole) {
  // The text is stored with "%Q" after it, five bytes in all.
  run_once("message_box 0 0 0 0 0 0 0 0 0 0 \"abc\"; set_flag 600; end");
  // "abc%Q" is five bytes: the next opcode starts at an odd offset.
  EXPECT_FALSE(test_flag(600)) << "the box ended the slice";
  // run_once put the event in the queue's first slot.
  run_talk(&TalkEventQueue[0]);
  EXPECT_TRUE(test_flag(600));
}

}  // namespace
}  // namespace talk_flow_test
