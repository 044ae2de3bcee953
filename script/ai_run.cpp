/*
 * Runs the script slices that the field and battle AI share, along with the opcodes both tables
 * carry. run_ai_script resolves a unit's start and offset words and points the AiRun at them. It
 * then hands off to run_ai_slice, which looks up each opcode in the caller's table and calls its
 * handler until one ends the slice. EndSlice and Wait store the resume offset through
 * run.ai_offset. Restart and park write both words themselves and return EventGone, so the loop
 * leaves them alone. The stop, unknown-opcode and no-script handlers come from the caller, so each
 * interpreter decides how a faulty or missing script ends.
 */
#include "script/ai_run.h"

#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/log.h"
#include "core/random_r250.h"
#include "data/map_role.h"
#include "field/role_move.h"
#include "script/ai_file.h"
#include "script/msg_settings.h"
#include "script/script_messages.h"
#include "ui/talk_msg.h"

std::uint32_t ai_wait_start = 0;
std::uint32_t ai_wait_now = 0;
float ai_walk_speed = ai_start_walk_speed;

namespace {
// The bytes ai_empty_table steps over after a jump table whose count is zero.
constexpr std::size_t table_end_size = 4;

// Operands are a 16-bit flag number and then a 32-bit displacement, which is passed with op_pos
// (the opcode's own start) as its base. The jump is taken when the flag's state matches when_set.
SliceResult flag_jump(AiRun& run, bool when_set) {
  std::uint16_t flag = run.cur.u16();
  std::int32_t d = run.cur.i32();
  if ((test_flag(flag) != 0) == when_set) run.cur.jump(run.op_pos, d);
  return SliceResult::GoOn;
}
}  // namespace

void run_ai_script(AiRun& run, std::uint16_t number, std::uint32_t& start, std::uint32_t& offset,
                   std::span<const AiOpRow> table, AiStop stop, AiUnknown unknown, AiNoScript no_script) {
  // A start of 0 means not started, so the script is looked up again on every call until it
  // resolves.
  if (start == 0) {
    const std::uint32_t first = ai_script_start(number);
    // Both words stay 0, so the next call repeats the lookup and calls no_script again.
    if (first == 0) {
      no_script(number);
      start = offset = 0;
      return;
    }
    start = offset = first;
  } else if (start == offset) {
    return;  // parked
  }
  run.cur = ai_cursor(offset);
  run.number = number;
  // Handlers such as restart and park write the caller's words through these pointers.
  run.ai_start = &start;
  run.ai_offset = &offset;
  if (!run.cur.ok()) {
    // The last slice ended where the script's bytes end: stopped there, not at the start.
    run.op_pos = offset;
    report_error(ai_out_of_script_message, run.number, 0);
    stop(run);
    return;
  }
  run_ai_slice(run, table, stop, unknown);
}

void run_ai_slice(AiRun& run, std::span<const AiOpRow> table, AiStop stop, AiUnknown unknown) {
  for (int n = 0;; ++n) {
    // The cap ends a slice that never reaches an opcode returning EndSlice, Wait or EventGone,
    // such as a jump to itself.
    if (n == slice_opcode_cap) {
      report_error(ai_runaway_message, run.number, slice_opcode_cap);
      stop(run);
      return;
    }
    // Recorded before the opcode is read, so Wait can resume on this same opcode and jumps can use
    // it as their base.
    run.op_pos = run.cur.pos();
    run.op = run.cur.u16();
    const AiOpRow* row = find_opcode(table, run.op);
    if (!row) {
      // The caller's handler decides the outcome: the field leaves the offset on the opcode, the
      // battle resets the script.
      unknown(run);
      return;
    }
    SliceResult r = row->run(run);
    // Checked after the handler, so handlers may read operands without testing each read; a short
    // read is reported here with its opcode.
    if (!run.cur.ok()) {
      report_error(ai_out_of_script_message, run.number, run.op);
      stop(run);
      return;
    }
    // Updated only after the opcode ran cleanly, so an unknown-opcode report names the last opcode
    // that did run.
    run.previous_op = run.op;
    switch (r) {
      case SliceResult::GoOn: continue;
      case SliceResult::EndSlice: *run.ai_offset = static_cast<std::uint32_t>(run.cur.pos()); return;
      // The offset stays on the opcode itself, so the next slice runs it again.
      case SliceResult::Wait: *run.ai_offset = static_cast<std::uint32_t>(run.op_pos); return;
      // The handler has already set or cleared start and offset, so nothing is stored.
      case SliceResult::EventGone: return;
    }
  }
}

SliceResult ai_nothing(AiRun&) { return SliceResult::GoOn; }

SliceResult ai_jump(AiRun& run) {
  run.cur.jump(run.op_pos, run.cur.i32());
  return SliceResult::GoOn;
}

SliceResult ai_jump_if_set(AiRun& run) { return flag_jump(run, true); }
SliceResult ai_jump_if_clear(AiRun& run) { return flag_jump(run, false); }

SliceResult ai_set_flag(AiRun& run) {
  set_flag(run.cur.u16());
  return SliceResult::GoOn;
}

SliceResult ai_clear_flag(AiRun& run) {
  clear_flag(run.cur.u16());
  return SliceResult::GoOn;
}

SliceResult ai_message_box(AiRun& run) {
  std::uint16_t speaker = run.cur.u16();
  std::uint16_t time = run.cur.u16();
  std::uint16_t words[5];
  for (std::uint16_t& w : words) w = run.cur.u16();
  std::uint16_t width = run.cur.u16(), height = run.cur.u16(), flags = run.cur.u16();
  std::span<const std::uint8_t> text = run.cur.text();
  // A short read returns without acting; the slice loop then reports it and stops the script.
  if (!run.cur.ok()) return SliceResult::GoOn;
  std::uint16_t index = find_role(speaker);
  // find_role gives 0xFFFF for a speaker not found; the box is skipped and the script goes on.
  if (index == 0xFFFF) {
    report_error("%s", ai_no_speaker_message);
    return SliceResult::GoOn;
  }
  TalkMsg& m = run.box;
  m.speaker = index;
  m.duration = time;
  m.start_time = m.current_time = game_clock;
  m.flat_colour = talk_box_colour;
  m.cur_x = static_cast<std::int16_t>(words[0]);
  m.cur_y = static_cast<std::int16_t>(words[1]);
  m.target_x = static_cast<std::int16_t>(words[2]);
  m.target_y = static_cast<std::int16_t>(words[3]);
  m.open_speed = words[4];
  m.width = width;
  m.cur_w = float(m.width);
  m.height = height;
  m.cur_h = float(m.height);
  m.flags = flags;
  m.frame_act = msg_box_frame[0];
  m.margin_x = static_cast<std::uint16_t>(words[2] + 10);
  m.margin_y = static_cast<std::uint16_t>(words[3] + 10);
  m.char_spacing = 5;
  m.line_spacing = 5;
  m.text_colour = 0xFFFF;
  m.typing_delay = 2;
  m.typing_countdown = 2;
  // add_talkmsg copies the text into the box's own buffer; the script stays untouched.
  m.text = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  m.page_start = m.typed_end = m.text;
  m.text_length = static_cast<std::uint16_t>(text.size());
  // Bit 0 of the flags chooses talk box state 1; otherwise the state is 16.
  talk_box_state = (flags & 1) ? 1 : 16;
  add_talkmsg(&m);
  return SliceResult::GoOn;
}

// With both words 0, the next run looks the script up again and starts at its first opcode.
// EventGone keeps the loop from storing an offset over them.
SliceResult ai_restart(AiRun& run) {
  *run.ai_start = 0;
  *run.ai_offset = 0;
  return SliceResult::EventGone;
}

SliceResult ai_park(AiRun& run) {
  *run.ai_start = *run.ai_offset = static_cast<std::uint32_t>(run.op_pos);
  return SliceResult::EventGone;
}

// Wait keeps the offset on this opcode, so every later slice reaches it again and ends there
// without parking.
SliceResult ai_end(AiRun&) { return SliceResult::Wait; }

void ai_empty_table(AiRun& run) {
  report_error(ai_empty_table_message, 50, run.number);
  run.cur.skip(table_end_size);
}

bool ai_random_jump(AiRun& run) {
  // The count comes first, and its entries start at the cursor after it. A bad read returns false
  // unreported, leaving the slice loop to report it.
  std::size_t n = run.cur.table_count();
  if (!run.cur.ok()) return false;
  if (n == 0) {
    ai_empty_table(run);
    return false;
  }
  // Each entry is equally likely. For example, with n = 3 and a draw of 2, the entry at pos + 8 is
  // read, and its displacement is taken from the entry's own position.
  std::size_t k = rand_below(static_cast<unsigned>(n));
  std::size_t entry = run.cur.pos() + 4 * k;
  run.cur.jump(entry, run.cur.i32_at(entry));
  return true;
}
