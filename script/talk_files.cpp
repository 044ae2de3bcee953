/*
 * Loads the six talk script files into the TalksCache slots and finds where a talk's script
 * starts. A talk number picks its slot, and then an entry in that file's offset table, so the
 * files must be opened before talk_script_start or talk_cursor can find anything. Reloading
 * rebuilds the talks and then the maps, and restarts the queued talks because their saved offsets
 * point into the old bodies.
 */
#include "script/talk_files.h"

#include <cstdio>
#include <vector>

#include "core/log.h"
#include "data/maps_db.h"
#include "script/talk_files_seams.h"
#include "script/talk_queue.h"

TalksSlot TalksCache[talk_file_count];

namespace {
constexpr const char* talk1_names[] = {"Talks1-1.gll", "Talks1-2.gll", "Talks1-3.gll", "Talks1-4.gll"};
// The last talk number held by each slot, so slot 0 holds 1-499, slot 1 holds 500-999 and slot 3
// holds 1500-1999. Each file's table is indexed by the global number, so its table ends at 4 x
// this value.
constexpr std::uint16_t slot_last[talk_file_count] = {499, 999, 1499, 1999, 5000, 8000};

// open_talk1_data(..)錯誤  無法開啟%s
constexpr const char* talk1_open_message = "open_talk1_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2%s";
// open_talk1_data(...) 無法配制 TalksCache[0].buf 記憶體
constexpr const char* talk1_alloc_message =
    "open_talk1_data(...) \xB5L\xAAk\xB0t\xA8\xEE TalksCache[0].buf \xB0O\xBE\xD0\xC5\xE9";
// open_talk2_data(..)錯誤  無法開啟 TALKS2.gll
constexpr const char* talk2_open_message = "open_talk2_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 TALKS2.gll";
// open_talk2_data(...) 無法配制 TalksCache[0].buf 記憶體
constexpr const char* talk2_alloc_message =
    "open_talk2_data(...) \xB5L\xAAk\xB0t\xA8\xEE TalksCache[0].buf \xB0O\xBE\xD0\xC5\xE9";
// open_talk3_data(..)錯誤  無法開啟 TALKS3.gll
constexpr const char* talk3_open_message = "open_talk3_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 TALKS3.gll";
// open_talk3_data(...) 無法配制 TalksCache[0].buf 記憶體
constexpr const char* talk3_alloc_message =
    "open_talk3_data(...) \xB5L\xAAk\xB0t\xA8\xEE TalksCache[0].buf \xB0O\xBE\xD0\xC5\xE9";

// Reads one file into its slot; a slot loaded before is freed first.
void load(int slot, const char* file_name, const char* open_message, const char* alloc_message) {
  // Freeing first keeps a reload from leaking the old body. If the read then fails, the slot stays
  // empty and every talk of that slot gets start 0.
  free_data_pool(TalksCache[slot].buf);
  std::vector<std::uint8_t> file;
  if (!read_game_data_file(file_name, file)) {
    report_error("%s", open_message);
    return;
  }
  make_data_pool(file, data_file_header_length, TalksCache[slot].buf, open_message, alloc_message);
}
}  // namespace

// Rejects slots outside 0-5. Every slot reports its failures with the talk1 messages.
bool install_talk_file(int slot, std::span<const std::uint8_t> file) {
  if (slot < 0 || slot >= talk_file_count) return false;
  free_data_pool(TalksCache[slot].buf);
  return make_data_pool(file, data_file_header_length, TalksCache[slot].buf, talk1_open_message, talk1_alloc_message);
}

void open_talk1_data() {
  for (int slot = 0; slot < 4; ++slot) {
    char message[128];
    // The talk1 open message takes the file name through %s, so it is formatted here. load then
    // reports it through "%s", so it is not formatted a second time.
    std::snprintf(message, sizeof message, talk1_open_message, talk1_names[slot]);
    load(slot, talk1_names[slot], message, talk1_alloc_message);
  }
}

void open_talk2_data() { load(4, "Talks2.gll", talk2_open_message, talk2_alloc_message); }
void open_talk3_data() { load(5, "Talks3.gll", talk3_open_message, talk3_alloc_message); }

void open_talk_data() {
  open_talk1_data();
  open_talk2_data();
  open_talk3_data();
}

void close_talk_data() {
  for (TalksSlot& slot : TalksCache) free_data_pool(slot.buf);
}

// The talks are reopened before the maps, and the queued talks restart only after both are loaded
// again.
void reload_story_data() {
  close_talk_data();
  open_talk_data();
  close_maps_data();
  open_maps_data();
  // The queued talks held offsets into the old bodies: they start again from their beginning.
  restart_queued_talks();
}

int talk_slot(std::uint16_t n) {
  if (n == 0 || n > last_talk_number) return -1;
  // Numbers 1-2000 divide by 500: for example 1500 gives slot 3 and 2000 gives slot 4. Above that,
  // 2001-5000 go to slot 4 and the rest to slot 5.
  if (n <= 2000) return n / 500;
  return n <= 5000 ? 4 : 5;
}

// For example, slot 1 ends at 3996: its last entry, for talk 999, sits at 4 x 998 = 3992 and is 4
// bytes long.
std::size_t talk_table_end(int slot) { return 4 * std::size_t(slot_last[slot]); }

ScriptCursor talk_cursor(int slot, std::size_t pos) {
  // A slot out of range gives a default cursor, which run_talk treats as having left the script.
  if (slot < 0 || slot >= talk_file_count) return ScriptCursor();
  const DataPool& p = TalksCache[slot].buf;
  return ScriptCursor(p.bytes, p.size, talk_table_end(slot), pos);
}

std::uint32_t talk_script_start(std::uint16_t n) {
  int slot = talk_slot(n);
  // 0 doubles as "no script", and start_event drops the event when it gets it.
  if (slot < 0 || !TalksCache[slot].buf) return 0;
  ByteReader r = TalksCache[slot].buf.reader();
  std::size_t entry = 4 * (std::size_t(n) - 1);
  // Guards against a file shorter than its table. Slot 5's entry for talk 8000 needs bytes
  // 31996-31999.
  if (!r.has(entry, 4)) return 0;
  std::uint32_t off = r.u32_at(entry);
  return talk_cursor(slot, 0).can_start(off) ? off : 0;
}
