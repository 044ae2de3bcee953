// The exile list.
#include "base/rules/exiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/base_numbers.h"
#include "base/rules/residents.h"
#include "data/item_data.h"
#include "data/object_db.h"
#include "ui/talk_msg.h"

// ExileList keeps its count in entry 0, which each add and remove adjusts. An add fills the first
// hole, so gaps can appear. compact_exiles closes a gap by pulling the following run down.
// exiles_move_in keeps moving entry 1 into a dwelling and re-packing until a move fails.
std::uint16_t ExileList[exile_entries] = {};
int exile_refill_notice = 0;

namespace {
constexpr int last_entry = exile_entries - 1;
}  // namespace

void clear_exiles() { std::fill(std::begin(ExileList), std::end(ExileList), std::uint16_t{0}); }

int exile_count() { return ExileList[0]; }

void recount_exiles() {
  int n = 0;
  while (n < last_entry && ExileList[n + 1]) ++n;
  ExileList[0] = std::uint16_t(n);
}

int add_exile(std::uint16_t monster) {
  if (!monster) return 0;
  // The first empty entry may be a gap inside the run, not its end.
  for (int i = 1; i <= last_entry; ++i)
    if (!ExileList[i]) {
      ExileList[i] = monster;
      ++ExileList[0];
      return 1;
    }
  add_txt_msg(base_message_x, base_message_y, 200, 90, 0, 0, "\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB9\x4C\xA6\x68\xA1\x41\xBD\xD0\xAD\xAB\xB7\x73\xB0\xB5\xBD\xD5\xBE\xE3!%Q", base_message_user);  // 流放居民過多，請重新做調整!%Q
  return 0;
}

void remove_exile(int n) {
  if (n < 1 || n > last_entry || !ExileList[n]) return;
  ExileList[n] = 0;
  --ExileList[0];
}

void compact_exiles() {
  // Shifts the run after a gap down by one and stops at two empty entries in a row. [empty, A, B,
  // empty] becomes [A, B, empty, empty].
  for (int i = 1; i < last_entry; ++i) {
    if (ExileList[i]) continue;
    if (!ExileList[i + 1]) return;
    ExileList[i] = ExileList[i + 1];
    ExileList[i + 1] = 0;
  }
}

void exiles_move_in() {
  int before = ExileList[0];
  char text[128];
  while (ExileList[1] && add_resident(ExileList[1]) == 1) {
    if (exile_refill_notice == 1) {
      ItemData d{};
      read_Item(ExileList[1], &d);
      std::snprintf(text, sizeof text, "\xAD\xEC\xA6\xEC\xA5\xD1 %%C9%s%%C0 \xBB\xBC\xB8\xC9%%Q", d.NAME);  // 原位由 %%C9%s%%C0 遞補%%Q
      add_txt_msg(base_message_x, base_message_y, 5 * int(std::strlen(text)) + 130, base_message_h, 50, 800, text, base_message_user);
      exile_refill_notice = 0;
      // The named exile is taken off the starting count, so the count message covers only the
      // others: with 3 exiles and the notice set, one is named and the message says 2.
      --before;
    }
    remove_exile(1);
    compact_exiles();
  }
  // The notice names a refill of this call only: an expel no exile refilled leaves no notice for
  // a later move-in.
  exile_refill_notice = 0;
  const int moved = before - ExileList[0];
  if (moved > 0) {
    std::snprintf(text, sizeof text, "%%C9%d%%C0 \xA6\x57\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB6\x69\xA6\xED%%Q", moved);  // %%C9%d%%C0 名流放居民進住%%Q
    add_txt_msg(base_message_x, 242, 5 * int(std::strlen(text)) + 115, base_message_h, 50, 800, text, base_message_user);
  }
}
