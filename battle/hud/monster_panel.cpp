// The monster data panel.
#include "battle/hud/monster_panel.h"

#include <cstdio>
#include <cstring>

#include "battle/fight_globals.h"
#include "battle/fight_text.h"
#include "battle/units/fight_man.h"
#include "data/battle_fields.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "ui/window_frame.h"

// Builds and draws a monster's eleven label and value rows on a framed window.
// draw_target_monster_panel copies the main target unit's record into a local ItemData and hands
// it to draw_monster_panel. draw_monster_panel asks monster_panel_texts for the row strings, then
// writes them into the back buffer under one lock. see_through_result decides whether the values
// are real or masked. monster_info_shown is only defined here; it is read and cleared by the menu
// input code.
int monster_info_shown = 0;
int see_through_result = 0;

namespace {
constexpr const char* labels[monster_panel_rows] = {
    "\xA6W\xA6r",              // 名字
    "\xB5\xA5\xAF\xC5",        // 等級
    "\xA5\xCD\xA9R",           // 生命
    "\xC6\x46\xA4O",            // 靈力
    "\xC5\xE9\xA4O",           // 體力
    "\xA7\xF0\xC0\xBB\xA4O",   // 攻擊力
    "\xA8\xBE\xBFm\xA4O",      // 防禦力
    "\xB3t\xAB\xD7",           // 速度
    "\xA5P\xA7\xF0",           // 仙攻
    "\xA5P\xA8\xBE",           // 仙防
    "\xA5P\xA9R",              // 仙命
};
constexpr char hidden[] = "??????";
constexpr int label_colour = 7, value_colour = 6;
constexpr std::uint16_t frame_act = 9002;

// Reinterprets the stats word as a signed 16-bit number, so a stored 0xFFFF prints as -1 rather
// than 65535.
int signed_stat(const ItemData& r, int word) { return std::int16_t(r.stats[word]); }
}  // namespace

void monster_panel_texts(const ItemData& rec, int readable, MonsterPanelRow out[monster_panel_rows]) {
  for (int r = 0; r < monster_panel_rows; ++r) {
    out[r].label = labels[r];
    // Every row starts masked, so an unreadable record still shows all labels, each with the
    // placeholder value.
    std::snprintf(out[r].value, sizeof out[r].value, "%s", hidden);
  }
  // With readable 0 the function ends here and the record is never read.
  if (!readable) return;
  // %.31s stops reading NAME after 31 bytes even without a terminator, which also keeps the text
  // well inside the 40-byte value buffer.
  std::snprintf(out[0].value, sizeof out[0].value, "%.31s", rec.NAME);
  std::snprintf(out[1].value, sizeof out[1].value, "%d", int(rec.level));
  std::snprintf(out[2].value, sizeof out[2].value, "%d/%d", int(rec.hp), int(rec.max_hp));
  std::snprintf(out[3].value, sizeof out[3].value, "%d/%d", int(rec.mp), int(rec.max_mp));
  std::snprintf(out[4].value, sizeof out[4].value, "%d/%d", int(rec.sp), int(rec.max_sp));
  std::snprintf(out[5].value, sizeof out[5].value, "%d", signed_stat(rec, combat_attack));
  std::snprintf(out[6].value, sizeof out[6].value, "%d", signed_stat(rec, combat_defence));
  // Only the low byte of the speed value is shown, so 0x0123 prints as 35.
  std::snprintf(out[7].value, sizeof out[7].value, "%d", int(item_speed_value(rec) & 0xFF));
  std::snprintf(out[8].value, sizeof out[8].value, "%d", signed_stat(rec, combat_magic_attack));
  std::snprintf(out[9].value, sizeof out[9].value, "%d", signed_stat(rec, combat_magic_defence));
  std::snprintf(out[10].value, sizeof out[10].value, "%d", signed_stat(rec, combat_value_14));
}

void draw_monster_panel(const ItemData* rec) {
  if (!rec) return;
  // The frame is drawn before the buffer is locked, and the text then lands on top of it.
  draw_window_frame(frame_act, 10, 10, 620, 460);
  MonsterPanelRow rows[monster_panel_rows];
  monster_panel_texts(*rec, see_through_result, rows);
  // One lock of the back buffer for all the panel's text.
  std::uint16_t* pixels = renderer.lock_back_buffer();
  // If the lock fails, the frame stays on screen but no text is drawn and nothing is unlocked.
  if (!pixels) return;
  font_20.set_back_color(GlyphFont::kNoBackground);
  for (int r = 0; r < monster_panel_rows; ++r) {
    const int y = 25 + 35 * r;
    font_20.draw_text(pixels, 30, y, rows[r].label, text_colours[label_colour], GLYPH_BOLD_SHADOW);
    // Values for rows 0-4 (name to SP) start at x 140 and the rest at 130. Each row sits 35 pixels
    // lower than the one before, so row 10 is at y 25 + 350 = 375.
    font_20.draw_text(pixels, r < 5 ? 140 : 130, y, rows[r].value, text_colours[value_colour], GLYPH_BOLD_SHADOW);
  }
  renderer.unlock_back_buffer(pixels);
}

void draw_target_monster_panel() {
  const FightMan* t = fight_main_target_unit();
  if (!t) return;  // no unit to show
  // The record is zeroed before GetMonsterRecord fills it, and it lives only for this one draw.
  ItemData rec{};
  t->GetMonsterRecord(&rec);
  draw_monster_panel(&rec);
}
