// The monster card.
#include "base/kit/monster_card.h"

#include <cstdio>

#include "base/base_top_menu.h"
#include "data/battle_fields.h"
#include "data/maps_lookups.h"
#include "gfx2d/game_fonts.h"

// The labels are drawn in the order of the card's combat values: attack, defence, speed, magic
// attack, magic defence.
const char* const combat_labels[5] = {"\xA7\xF0\xC0\xBB\x3A", "\xA8\xBE\xBF\x6D\x3A", "\xB3\x74\xAB\xD7\x3A",
                                      "\xA5\x50\xA7\xF0\x3A", "\xA5\x50\xA8\xBE\x3A"};

namespace {

constexpr std::uint16_t bar_act = 9081;  // HP, MP and SP pictures
constexpr int tenth_hp_kind = 130;
const char* const skill_labels[4] = {"\xA7\x4D\xAA\xF7\x3A", "\xBE\xE3\xB3\xC6\x3A", "\xBB\x73\xC3\xC4\x3A",
                                     "\xAF\xAB\xA7\xDE\x3A"};  // 冶金: 整備: 製藥: 神技:

// Every figure on the card is drawn bold in colour 15.
void draw_value(int x, int y, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  draw_bold(base_font_12, x, y, text, 15);
}

}  // namespace

// Each element sits in a fixed column (x + 30, 70, 75 or 105) at a row taken from the layout, so
// the two layouts shift only the rows.
void draw_monster_card(const ItemData& d, int x, int y, const MonsterCardLayout& l) {
  char text[48];
  draw_bold(base_font_16, x + 30, y + l.name_y, d.NAME, 18);
  draw_type_badge(d.kind, x + 75, y + l.type_y - 8);
  // When no type name is found, only the badge shows.
  if (read_maps_type_name(d.kind, text, sizeof text)) draw_bold(base_font_16, x + 105, y + l.type_y, text, 15);
  // The %2d padding puts one-digit and two-digit levels the same width, for example " 5" and "12".
  std::snprintf(text, sizeof text, "%2d\xAF\xC5", int(d.level));  // 級
  draw_bold(base_font_16, x + 30, y + l.type_y, text, 15);
  // The tenth uses integer division, so a kind-130 monster with 1234 HP shows 123. MP and SP are
  // shown whole.
  const int bars[3] = {d.kind == tenth_hp_kind ? d.max_hp / 10 : d.max_hp, d.max_mp, d.max_sp};
  for (int k = 0; k < 3; ++k) {
    draw_base_sprite(bar_act, std::uint16_t(k), x + 30, y + l.bars_y + 20 * k);
    draw_value(x + 70, y + l.bars_y + 7 + 20 * k, bars[k]);
  }
  // Speed is computed by item_speed_value rather than read from stats like the other four.
  const int combat[5] = {d.stats[combat_attack], d.stats[combat_defence], item_speed_value(d),
                         d.stats[combat_magic_attack], d.stats[combat_magic_defence]};
  for (int k = 0; k < 5; ++k) {
    draw_bold(base_font_14, x + 30, y + l.combat_y + 20 * k, combat_labels[k], 25);
    draw_value(x + 70, y + l.combat_y + 2 + 20 * k, combat[k]);
  }
  for (int k = 0; k < 4; ++k) {
    draw_bold(base_font_14, x + 30, y + l.skills_y + 20 * k, skill_labels[k], 17);
    draw_value(x + 70, y + l.skills_y + 2 + 20 * k, d.skill_need[k]);
  }
}
