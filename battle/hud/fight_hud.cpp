// The battle HUD and the talisman gauge.
#include "battle/hud/fight_hud.h"

#include <algorithm>

#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "battle/fight_text.h"
#include "battle/menu/fight_menu.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "g3d/act_animation.h"
#include "g3d/act_draw.h"
#include "g3d/effects/afterimages.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "ui/menu/menu_system.h"

int hud_visible = 1;
int hud_rage_blink = 0;
TalismanGauge talisman_gauge;
AfterimageList talisman_trail;
// References into talisman_gauge, so zero_gauge also empties the count and the element.
std::uint8_t& talisman_count = talisman_gauge.count;
std::uint8_t& talisman_element = talisman_gauge.element;

namespace {
constexpr std::uint16_t panel_act = 9131, bar_act = 9080, icon_act = 9081, rage_act = 9132, strip_act = 9133,
                        auto_act = 9143, talisman_act = 9144, owner_act = 9145;
constexpr int burst_effect = 1100;
// Each party panel sits 165 pixels to the right of the previous one and is 161 wide, which leaves
// a 4-pixel gap.
constexpr int panel_step = 165, panel_width = 161;
constexpr int name_colour = 14, shadow_colour = 15, number_colour = 22;
constexpr int strip_x = 38, strip_y = 300, marker_x = 36;
constexpr int rage_bar_height = 6;
constexpr BlitFlags rage_blink_mode = blit_mode(4);  // the target's colour moved by the offsets

// pulse tints the acting member's panel. blink_rising drives the shared hud_rage_blink.
int pulse = 0, pulse_rising = 1;
int blink_rising = 1;
ActInstance talisman_picture;
// The trail's copies fade out behind the talisman instead of staying until the battle's end.
constexpr std::uint16_t trail_fade_step = 25;

// A value that rises by step to top and falls back to 0, again and again.
void swing(int& v, int& rising, int step, int top) {
  // The value can overshoot the top. With step 3 and top 80 it runs 0, 3, ..., 78, 81, then falls
  // 78, ..., 3, 0 and rises again. Falling is clamped at 0.
  if (rising) {
    v += step;
    if (v >= top) rising = 0;
  } else {
    v -= step;
    if (v <= 0) v = 0, rising = 1;
  }
}

void rest_position(int i, TalismanSlot& s) {
  // Slot i rests at x 0 and y 4 + 4i, so 4, 8 and 12 for the three slots.
  s.x = 0;
  s.y = std::int16_t(4 + 4 * i);
}

// Also resets the flight tween, the side and the spill.
void zero_gauge() { talisman_gauge = TalismanGauge{}; }

void burst_at(int x, int y) {
  int id = -1;
  // The effect starts only if add returned an emitter. Its id is not kept.
  if (ParticleEmitter* e = fight_unit_effects.add(burst_effect, float(x), float(y), 0, &id)) e->start();
}

void draw_number(int x, int y, int value) {
  fight_text(font_16, x, y, number_colour, GLYPH_BOLD_SHADOW, "%5d", value);
}

void draw_bar(int px, int py, int row, int value, int maximum) {
  // Row r places the bar at py + 34 + 16r and the number at py + 30 + 16r, but the icon at py + 36
  // + 18r. The gauge uses frame r + 1 and the icon frame r.
  draw_gauge(bar_act, std::uint16_t(row + 1), px + 70, py + 34 + 16 * row, hud_bar_width(row, value, maximum));
  draw_number(px + 25, py + 30 + 16 * row, value);
  draw_act(icon_act, std::uint16_t(row), px + 15, py + 36 + 18 * row, 0);
}

void draw_rage(FightMan& u, int px, int py) {
  // Frame 0 is the empty bar. Frame 1 is the fill, cropped to GetRageBar pixels wide and 6 high.
  // The number is the role's rage, or 0 without a role.
  draw_act(rage_act, 0, px + 80, py + 12, 0);
  const float length = u.GetRageBar();
  if (length > 0) draw_act_part(rage_act, 1, px + 80, py + 12, int(length), rage_bar_height, 0);
  if (length > rage_blink_length) {
    // The whole fill once more, its blue raised by the blink value: the bar glows and dims.
    sprite_blitter.blit_add_b = hud_rage_blink;
    draw_act(rage_act, 1, px + 80, py + 12, rage_blink_mode);
  }
  fight_text(font_16, px + 130, py + 6, number_colour, GLYPH_PLAIN, "%3d", u.GetRole() ? int(u.GetRole()->rage) : 0);
}

void draw_panel(FightMan& u, int px, int py, bool acting) {
  if (acting) {
    swing(pulse, pulse_rising, 3, 80);
    // pulse goes into the second and third bytes: at pulse 81 the colour is 0x50515100. Resting
    // panels use 0x50323232. The rectangle runs from py down to y 480.
    renderer.draw_rect(px, py, panel_width, 480 - py, 0x50000000u | std::uint32_t(pulse) << 16 | std::uint32_t(pulse) << 8, 2);
  } else {
    renderer.draw_rect(px, py, panel_width, 480 - py, 0x50323232u, 2);
  }
  draw_act(panel_act, 0, px, py, 0);
  // The shadow colour is set only for the name and then reset to 0, so later text draws without
  // it.
  font_16.set_shadow_color(text_colours[shadow_colour]);
  draw_text_at(font_16, px + 10, py + 5, u.GetName(), text_colours[name_colour], GLYPH_BOLD_OUTLINE);
  font_16.set_shadow_color(0);
  const RoleData* r = u.GetRole();
  // Without a role no bars are drawn, but rage and status icons still are.
  if (r) {
    draw_bar(px, py, 0, r->hp, r->max_hp);
    draw_bar(px, py, 1, r->mp, r->max_mp);
    draw_bar(px, py, 2, r->sp, r->max_sp);
  }
  draw_rage(u, px, py);
  u.DrawStatusIconsAt(px + 20, py + 76);
}

void draw_party(int x, int y) {
  swing(hud_rage_blink, blink_rising, 1, 30);  // once a frame, shared by every panel
  int guests = 0;
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    // Guests get no panel, only a numbered entry in the side list. A pet is listed even when dead
    // unless the solo-scene bit is set. Other guests are listed only while alive.
    if (u.IsGuest()) {
      const bool pet_shown = u.IsPet() && !(fight_flags & fight_solo_scene);
      if (pet_shown || (!u.IsPet() && !u.IsDead())) draw_guest_entry(&u, guests++);
      continue;
    }
    // Panel x follows the slot index k, so withdrawn members and guest slots leave gaps in the
    // row.
    if (!u.IsWithdrawn()) draw_panel(u, x + panel_step * k, y, k == ActMan);
  }
}

bool is_command_target(int k) {
  // True only while a unit acts and k's unit is among fight_action's targets, compared by pointer.
  if (ActMan < 0) return false;
  for (int i = 0; i < fight_action.target_count; ++i)
    if (fight_action.targets[i] == &gmFightMan[k]) return true;
  return false;
}

void draw_turn_strip() {
  draw_act(strip_act, 0, strip_x, strip_y, 0);
  // Party markers include guests. Markers are skipped for dead or withdrawn members and for dead
  // enemies.
  for (int k = 0; k < fight_party_end(); ++k) {
    FightMan& u = gmFightMan[k];
    if (!u.IsDead() && !u.IsWithdrawn()) u.DrawGauge(marker_x, strip_y, is_command_target(k));
  }
  for (int k = fight_first_enemy; k < fight_enemy_end(); ++k)
    if (!gmFightMan[k].IsDead()) gmFightMan[k].DrawGauge(marker_x, strip_y, is_command_target(k));
}

// A copy of the flying talisman in the gauge's trail. Whatever kind its picture has, the copy is a
// screen picture where the talisman is, not a quad at that point of the world.
void add_trail_copy(const TalismanSlot& top) {
  // talisman_picture is one file-level instance reused for every copy. If Take_3dActData fails, no
  // copy is added that frame.
  talisman_picture.act = talisman_act;
  talisman_picture.qq = top.element;
  if (!Take_3dActData(&talisman_picture)) return;
  Afterimage a;
  a.instance = talisman_picture;
  a.instance.kind = act_kind_sprite;
  a.x = top.x, a.y = top.y;
  a.alpha = 255;
  a.red = a.green = a.blue = 255;
  a.alpha_step = trail_fade_step;
  a.flags = 0;
  talisman_trail.add(&a);
}
}  // namespace

int hud_bar_width(int row, int value, int maximum) {
  // Any row other than 0 or 1 uses the SP width.
  return gauge_width(row == 0 ? hud_hp_bar : row == 1 ? hud_mp_bar : hud_sp_bar, value, maximum);
}

void set_hud_visible(int on) { hud_visible = on; }

void fight_hud_reset() {
  hud_visible = 1;
  pulse = hud_rage_blink = 0;
  pulse_rising = blink_rising = 1;
  zero_gauge();
  talisman_trail.clear();
}

void fight_hud_draw(int x, int y) {
  // Once the battle is over, the panels and the strip stop drawing, but the talisman gauge and the
  // auto-battle mark still draw.
  if (!battle_over) {
    if (hud_visible == 1) draw_party(x, y);
    draw_turn_strip();
  }
  draw_talisman_gauge();
  if (fight_auto == 1) draw_act(auto_act, 0, 35, 270, 0);
}

void talisman_gain(std::uint16_t side, std::uint8_t element, std::uint8_t count, int x, int y) {
  TalismanGauge& g = talisman_gauge;
  g.flight.set_mode(3);
  g.flight.set_speed(10);
  g.replace = 0;
  g.animating = 1;
  g.spill_count = g.spill_element = 0;
  // Holding talismans of another element means that, on landing, the spill becomes the gauge's
  // contents.
  if (talisman_count && talisman_element != element) g.replace = 1;
  g.clear_after = 0;
  bool fill_all = false;
  const std::uint8_t side8 = std::uint8_t(side);
  // A clearing talisman adds one, takes the side, and zeroes the gauge when it lands.
  if (element == 0) {
    // A clearing talisman: one more, and the gauge empties when it lands.
    ++talisman_count;
    g.clear_after = 1;
    g.side = side8;
  } else if (side8 != g.side) {
    if (element == talisman_element) {
      talisman_count = std::uint8_t(talisman_count + count);
      g.side = side8;
    } else {
      if (count > talisman_count) {
        g.spill_count = std::uint8_t(count - talisman_count);
        g.spill_element = element;
        g.replace = 1;
        g.side = side8;
        fill_all = true;
      } else {
        g.replace = 1;
        g.spill_count = std::uint8_t(talisman_count - count);
        g.spill_element = talisman_element;
      }
      if (g.spill_count == 0) g.spill_element = 0;
      talisman_count = std::uint8_t(talisman_count + count);
    }
  } else {
    // A full gauge takes nothing from its own side unless the element differs. Then replace, set
    // above, lets the flight run.
    if (talisman_count >= talisman_slots && g.replace == 0) {
      g.animating = 0;  // the gauge is full
      return;
    }
    if (element == talisman_element) {
      talisman_count = std::uint8_t(talisman_count + count);
    } else {
      talisman_count = std::uint8_t(talisman_count + count);
      g.spill_count = count;
      g.spill_element = element;
    }
    talisman_element = element;
  }
  talisman_count = std::min<std::uint8_t>(talisman_count, talisman_slots);
  g.spill_count = std::min<std::uint8_t>(g.spill_count, talisman_slots);
  // Only count 0 on an empty gauge, or an 8-bit wrap of the sum, reaches this.
  if (talisman_count == 0) {
    g.animating = 0;  // no slot for the flying talisman
    return;
  }
  const int top = talisman_count - 1;
  if (fill_all) {
    // Every slot takes the new element and the talisman flies to the top slot's rest.
    for (int i = 0; i < talisman_count; ++i) g.slots[i].element = element;
    g.flight.set_move(x, y, 0, 4 + 4 * top);
  } else {
    g.slots[top].element = element;
    // The flight aims at y 4 + 4 times the count, one step below the top slot's rest. With 3
    // talismans it aims at 16, and talisman_land then moves the slot to its rest at 12.
    g.flight.set_move(x, y, 0, 4 + 4 * talisman_count);
  }
}

void talisman_land() {
  TalismanGauge& g = talisman_gauge;
  const int top = talisman_count > 0 ? talisman_count - 1 : 0;
  // The burst appears where the flying top slot arrived.
  burst_at(g.slots[top].x, g.slots[top].y);
  g.animating = 0;
  if (g.replace == 1) {
    // The spill becomes the whole gauge. A spill of 0 empties it and sets its element to 0.
    talisman_count = g.spill_count;
    talisman_element = g.spill_element;
  }
  // Every remaining slot takes the gauge's element and goes to its rest place, so a differently
  // coloured top slot does not survive the landing.
  for (int i = 0; i < talisman_count && i < talisman_slots; ++i) {
    g.slots[i].element = talisman_element;
    rest_position(i, g.slots[i]);
  }
  if (g.clear_after == 1) zero_gauge();
}

TalismanShort talisman_shortfall(std::uint8_t element, std::uint8_t count) {
  // The checks run in order. A gauge with count 0 but an element still set reports other_element
  // or too_few, not empty_gauge. Example: needing 2 fire while holding 1 fire gives too_few.
  if (talisman_count == 0 && talisman_element == 0) return TalismanShort::empty_gauge;
  if (element != talisman_element) return TalismanShort::other_element;
  if (talisman_count < count) return TalismanShort::too_few;
  return TalismanShort::none;
}

void talisman_clear() {
  // The burst appears only at slot 0, and only when talismans are held.
  if (talisman_count) burst_at(talisman_gauge.slots[0].x, talisman_gauge.slots[0].y);
  zero_gauge();
}

void draw_talisman_gauge() {
  TalismanGauge& g = talisman_gauge;
  // While the talisman flies, the top slot follows the tween each frame and leaves a trail copy.
  // On the frame the tween finishes, the talisman lands instead of leaving a copy.
  if (g.animating == 1 && talisman_count > 0) {
    TalismanSlot& top = g.slots[talisman_count - 1];
    g.flight.update();
    top.x = std::int16_t(g.flight.get_x());
    top.y = std::int16_t(g.flight.get_y());
    if (g.flight.is_done()) talisman_land();
    else add_trail_copy(top);
  }
  talisman_trail.draw();
  for (int i = 0; i < talisman_count && i < talisman_slots; ++i)
    draw_act(talisman_act, g.slots[i].element, g.slots[i].x, g.slots[i].y, 0);
  // Once settled, the owner mark (frame side minus 1) is drawn 30 pixels below the top slot.
  if (g.animating == 0 && talisman_count > 0 && g.side > 0) {
    const TalismanSlot& top = g.slots[talisman_count - 1];
    draw_act(owner_act, std::uint16_t(g.side - 1), top.x, top.y + 30, 0);
  }
}
