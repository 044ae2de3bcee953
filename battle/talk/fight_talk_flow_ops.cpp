// Fight-talk commands: jumps, flag tests, waits.
#include "battle/fight_globals.h"
#include "battle/talk/fight_talk_ops.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/log.h"
#include "core/random_r250.h"

namespace {
// Closes a flag list; count_list consumes it, leaving the cursor on the list's jump offset.
constexpr std::uint16_t flag_list_end = 0xFFFF;
constexpr char no_unit[] = "fight talk %d: command %d names unit %d, which no battle has";

// when_set true jumps on a set flag and false on a clear one; either way the step goes on.
SliceResult flag_test(FightTalkRun& run, bool when_set) {
  const std::uint16_t flag = run.cur.u16();
  return fight_talk_jump_if(run, (test_flag(flag) != 0) == when_set, SliceResult::GoOn);
}

// Flags of a list ended by 0xFFFF: how many there are and how many of them are set.
struct ListCount {
  int flags = 0, set = 0;
};
ListCount count_list(FightTalkRun& run) {
  ListCount c;
  // Stops at the marker or at a failed read. Example: 5, 9, 0xFFFF with only flag 5 set gives
  // flags 2, set 1.
  for (std::uint16_t f = run.cur.u16(); run.cur.ok() && f != flag_list_end; f = run.cur.u16()) {
    ++c.flags;
    c.set += test_flag(f) != 0;
  }
  return c;
}
}  // namespace

// Operands below fight_unit_slots index gmFightMan directly; others are reported and give null,
// which callers must check.
FightMan* fight_talk_unit(FightTalkRun& run, std::uint16_t unit) {
  if (unit < fight_unit_slots) return &gmFightMan[unit];
  report_error(no_unit, int(fight_talk_current), int(run.op), int(unit));
  return nullptr;
}

// The position is taken before the offset is read, so a jump counts from the offset's first byte;
// a failed read ends the slice even when taken is true.
SliceResult fight_talk_jump_if(FightTalkRun& run, bool taken, SliceResult on_pass) {
  const std::size_t at = run.cur.pos();
  const std::int32_t rel = run.cur.i32();
  if (!run.cur.ok()) return SliceResult::EndSlice;
  if (!taken) return on_pass;
  run.cur.jump(at, rel);
  return SliceResult::GoOn;
}

SliceResult fight_talk_goto(FightTalkRun& run) { return fight_talk_jump_if(run, true, SliceResult::GoOn); }
SliceResult fight_talk_if_flag(FightTalkRun& run) { return flag_test(run, true); }
SliceResult fight_talk_unless_flag(FightTalkRun& run) { return flag_test(run, false); }

// An empty list: every one of its (no) flags is set, and none is.
SliceResult fight_talk_if_all_flags(FightTalkRun& run) {
  const ListCount c = count_list(run);
  // Unlike the single-flag tests, a list test that does not jump ends the slice: 3 flags with 2
  // set ends it.
  return fight_talk_jump_if(run, c.set == c.flags, SliceResult::EndSlice);
}

SliceResult fight_talk_if_any_flag(FightTalkRun& run) {
  const ListCount c = count_list(run);
  return fight_talk_jump_if(run, c.set > 0, SliceResult::EndSlice);
}

SliceResult fight_talk_set_flag(FightTalkRun& run) {
  const std::uint16_t flag = run.cur.u16();
  if (run.cur.ok()) set_flag(flag);
  return SliceResult::GoOn;
}

SliceResult fight_talk_clear_flag(FightTalkRun& run) {
  const std::uint16_t flag = run.cur.u16();
  if (run.cur.ok()) clear_flag(flag);
  return SliceResult::GoOn;
}

// The first run only notes the clock; every run ends the step.
SliceResult fight_talk_wait_time(FightTalkRun& run) {
  const std::uint16_t n = run.cur.u16();
  if (!fight_talk_timing) {
    fight_talk_timing = 1;
    fight_talk_wait_start = game_clock;
    return SliceResult::Wait;
  }
  // Ten clock units per count: a count of 150 waits until game_clock is 1500 past the start,
  // unless flag_speed_up is set.
  fight_talk_wait_ms = std::uint32_t(n) * 10;
  if (game_clock - fight_talk_wait_start < fight_talk_wait_ms && !test_flag(flag_speed_up)) return SliceResult::Wait;
  // Cleared so the next wait notes a fresh start.
  fight_talk_timing = 0;
  return SliceResult::EndSlice;
}

SliceResult fight_talk_wait_turns(FightTalkRun& run) {
  const std::int32_t n = run.cur.i32();
  if (!run.cur.ok()) return SliceResult::EndSlice;
  if (!fight_talk_waiting) {
    fight_talk_waiting = 1;
    // Set on the first call only; later calls wait until fight_turns_left is exactly 0, so a count
    // of 0 passes on the second call.
    fight_turns_left = n;
    return SliceResult::Wait;
  }
  if (fight_turns_left != 0) return SliceResult::Wait;
  fight_talk_waiting = 0;
  return SliceResult::GoOn;
}

SliceResult fight_talk_if_chance(FightTalkRun& run) {
  const std::uint16_t p = run.cur.u16();
  if (!run.cur.ok()) return SliceResult::EndSlice;
  // The test is <=, so p of 0 still jumps on a roll of 0.
  return fight_talk_jump_if(run, rand_below(100) <= p, SliceResult::GoOn);
}
