// ATK action scripts: the pool, the 16 slots, starting and stepping scripts.
#include "battle/atk/atk_script.h"
#include "battle/fight_message.h"

#include <cstring>

#include "battle/fight.h"
#include "battle/fight_choice.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "battle/units/fight_numbers.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/files.h"
#include "ui/talk_msg.h"

AtkTalkEvent atk_slots[atk_slot_count];
int atk_active_count = 0;
std::uint16_t atk_last_started = 0;
// The opcode of the command being run, updated before each command is checked.
std::uint16_t AtkOP = 0;
std::vector<std::uint8_t> gmAtkHead;
AtkShared atk_shared;
FightShake fight_shake;
FightMan* fight_cam_follow_unit = nullptr;
G3dVector fight_cam_follow_offset{};

namespace {
constexpr std::size_t header_size = 16;
constexpr char open_failed[] = "open_fight_atk_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 ATK.gll";
constexpr char number_zero[] = "Atk\xB8\xB9\xBD""X0!!";
constexpr char too_many[] = "Atk Talk\xA8\xC6\xA5\xF3 \xA4x\xB6W\xB9L %d\xAD\xD3";
constexpr char bad_command[] = " atk \xAB\xFC\xA5O\xBF\xF9\xBB~: %d , ATK%d";
constexpr char no_unit[] = "atk: command %d of ATK%d has no unit to act on";
constexpr char reloaded[] = "\xAD\xAB\xB8\xFC\xA7\xB9\xB2\xA6!!%Q";  // 重載完畢!!

// A reader over the whole pool, built fresh on each call.
ByteReader pool() { return ByteReader(gmAtkHead.data(), gmAtkHead.size()); }

// The first slot whose atk is 0, or null when all 16 are busy.
AtkTalkEvent* free_slot() {
  for (AtkTalkEvent& s : atk_slots)
    if (s.atk == 0) return &s;
  return nullptr;
}

// Reports only while the slot's reported flag is clear, then sets it, so a script logs at most one
// such error until its slot is reset.
void report_once(AtkRun& run, const char* format) {
  if (!run.slot->reported) report_error(format, int(run.op), int(run.slot->atk));
  run.slot->reported = 1;
}
}  // namespace

std::uint16_t atk_script_count() { return script_table_count(pool()); }

// For n = 2 in a pool of 3 scripts, the offset is read at pool byte 4. It must lie at or past the
// 12-byte table and leave 2 bytes for an opcode word, or the start is refused.
bool atk_script_start(std::uint16_t n, std::size_t* start) {
  if (n == 0 || n > atk_script_count()) return false;
  const std::uint32_t at = pool().u32_at(4 * std::size_t(n - 1));
  if (at < 4u * atk_script_count() || std::size_t(at) + 2 > gmAtkHead.size()) return false;
  *start = at;
  return true;
}

void install_atk_data(std::span<const std::uint8_t> file) {
  // Drops the 16-byte header; a file of 16 bytes or fewer gives an empty pool.
  gmAtkHead.assign(file.size() > header_size ? file.begin() + header_size : file.end(), file.end());
}

void open_fight_atk_data() {
  std::string path = game_dir;
  append_path(path, "ATK.gll");
  std::vector<std::uint8_t> file;
  // A file of 16 bytes or less has no table: it counts as missing.
  if (!platform::read_whole_file(path, file) || file.size() <= header_size) {
    report_error("%s", open_failed);
    gmAtkHead.clear();
    return;
  }
  install_atk_data(file);
}

// Resets every slot, the shared state, the shake and the camera follow unit, but keeps the pool.
void free_fight_atk_slots() {
  for (AtkTalkEvent& s : atk_slots) s = AtkTalkEvent{};
  atk_active_count = 0;
  atk_shared = AtkShared{};
  fight_shake = FightShake{};
  fight_cam_follow_unit = nullptr;
}

void free_fight_atk_data() {
  gmAtkHead.clear();
  free_fight_atk_slots();
}

namespace {
// A script number that cannot run: the report, and nothing starts. The acting unit's turn ends
// instead, since nothing else would ever end it.
bool refused_start(std::uint16_t atk, std::size_t* start) {
  if (atk == 0) report_error("%s", number_zero);
  else if (atk_active_count > atk_slot_count) report_error(too_many, atk_slot_count);
  else if (!atk_script_start(atk, start)) report_error(bad_command, 0, int(atk));
  else return false;
  return true;
}

void end_acting_turn(FightMan* actor) {
  if (actor && ActMan >= 0 && actor == &gmFightMan[ActMan]) actor->EndTurn();
}
}  // namespace

// Returns 0 and ends the actor's turn when refused. Otherwise it saves the camera, clears the
// shake hold, resets the first free slot and copies up to 17 targets; a count of 20 keeps 17.
// Every slot is then stepped at once, so the new script's first commands run this frame. With no
// free slot the turn ends and 0 is returned.
int fight_atk_start(std::uint16_t atk, FightMan* actor, FightMan** targets, int count) {
  std::size_t start = 0;
  if (refused_start(atk, &start)) {
    end_acting_turn(actor);
    return 0;
  }
  fight_camera_save();
  fight_shake.hold = 0;
  AtkTalkEvent* slot = free_slot();
  if (slot) {
    *slot = AtkTalkEvent{};
    atk_last_started = atk;
    slot->atk = atk;
    slot->actor = actor;
    slot->target_count = std::clamp(count, 0, atk_target_slots);
    for (int j = 0; j < slot->target_count && targets; ++j) slot->targets[j] = targets[j];
    slot->pc = start;
    ++atk_active_count;
  } else {
    end_acting_turn(actor);
  }
  fight_atk_run();
  return slot != nullptr;
}

void fight_atk_start_cam(std::uint16_t atk) {
  std::size_t start = 0;
  // Script 0 returns with no report, unlike fight_atk_start.
  if (atk == 0 || refused_start(atk, &start)) return;
  if (AtkTalkEvent* slot = free_slot()) {
    // A camera script has no actor nor targets: the slot's last script's would have its end
    // end their turn, the turn of a member whose menu is open among them. The rest of the slot
    // (its group mode) stays as that script left it.
    slot->actor = nullptr;
    slot->target_count = 0;
    for (FightMan*& t : slot->targets) t = nullptr;
    slot->atk = atk;
    slot->pc = start;
    slot->reported = 0;
    ++atk_active_count;
  }
  fight_atk_run();
}

void fight_atk_reload() {
  free_fight_atk_data();
  open_fight_atk_data();
  fight_note(reloaded, 50);
}

// Steps the busy slots in index order, one step each.
void fight_atk_run() {
  for (AtkTalkEvent& s : atk_slots)
    if (s.atk) fight_atk_step(&s);
}

// Besides freeing the slot, it clears the shared offset and the last-hit-missed flag. A script
// with an actor requests an HP pass and, while ActMan is not -1, ends that actor's turn.
void atk_end_script(AtkTalkEvent* slot) {
  atk_shared.offset = G3dVector{};
  slot->atk = 0;
  slot->waiting = 0;
  if (atk_active_count > 0) --atk_active_count;
  if (slot->actor) fight_request_hp_pass(1);
  if (ActMan != -1 && slot->actor) slot->actor->EndTurn();
  fight_last_hit_missed = 0;
}

void atk_report(AtkRun& run) { report_once(run, bad_command); }
void atk_report_no_unit(AtkRun& run) { report_once(run, no_unit); }

// EventGone tells fight_atk_step that the slot is already free, so it stops.
SliceResult atk_bad_command(AtkRun& run) {
  atk_report(run);
  atk_end_script(run.slot);
  return SliceResult::EventGone;
}

namespace {
// An index outside 0..fight_unit_slots-1 is reported once and gives null.
FightMan* unit_or_report(AtkRun& run, int index) {
  if (index >= 0 && index < fight_unit_slots) return &gmFightMan[index];
  atk_report_no_unit(run);
  return nullptr;
}
}  // namespace

FightMan* atk_acting_unit(AtkRun& run) { return unit_or_report(run, ActMan); }
FightMan* atk_main_target(AtkRun& run) { return unit_or_report(run, fight_main_target); }
FightMan* atk_actor(AtkRun& run) {
  if (run.slot->actor) return run.slot->actor;
  atk_report_no_unit(run);
  return nullptr;
}

void fight_atk_step(AtkTalkEvent* slot) {
  const std::span<const AtkOpRow> table = atk_opcodes();
  for (int n = 0; slot->atk; ++n) {
    AtkRun run;
    run.slot = slot;
    // The cursor is rebuilt from slot->pc for each command, with the script area starting after
    // the 4-byte-per-script table.
    run.cur = ScriptCursor(gmAtkHead.data(), gmAtkHead.size(), 4u * atk_script_count(), slot->pc);
    run.op_pos = slot->pc;
    run.op = run.cur.u16();
    AtkOP = run.op;
    // A failed opcode read or 1000 commands in one step ends the script, so a loop of GoOn jumps
    // cannot hang the frame.
    if (!run.cur.ok() || n >= atk_step_cap) {
      atk_bad_command(run);
      break;
    }
    if (run.op == atk_end_mark) {
      atk_end_script(slot);
      break;
    }
    const AtkOpRow* row = find_opcode(table, run.op);
    // An opcode missing from the table ends the script as a bad command.
    const SliceResult r = row ? row->run(run) : atk_bad_command(run);
    if (r == SliceResult::EventGone) break;
    if (!run.cur.ok()) {
      atk_bad_command(run);
      break;
    }
    // Wait leaves pc on this command, so it runs again from its opcode next frame.
    if (r == SliceResult::Wait) break;
    slot->pc = run.cur.pos();
    if (r == SliceResult::EndSlice) break;
  }
  // After the slot's commands, a follow-mode camera aims at the followed unit plus its offset.
  if (fight_cam_follow == 1 && fight_cam_follow_unit) {
    const G3dVector p = fight_cam_follow_unit->pos;
    fight_cam_setup.point[0] = p.x + fight_cam_follow_offset.x;
    fight_cam_setup.point[1] = p.y + fight_cam_follow_offset.y;
    fight_cam_setup.point[2] = p.z + fight_cam_follow_offset.z;
  }
}

float fight_shake_offset() {
  const FightShake& s = fight_shake;
  if (!s.on) return 0;
  return s.phase == 0 ? float(s.amp) : -float(s.amp);
}

// The phase flips every 3 frames, and amp drops by 1 at each return to phase 0 unless held. So amp
// 2 gives +2 for 3 frames, -2 for 3, then +1 and -1 the same way, then 0.
void fight_shake_step() {
  FightShake& s = fight_shake;
  if (!s.on) return;
  if (++s.frames >= 3) {
    s.frames = 0;
    if (s.phase == 0) {
      s.phase = 1;
    } else {
      s.phase = 0;
      if (!s.hold && s.amp > 0) --s.amp;
    }
  }
}
