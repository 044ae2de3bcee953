// The cost icons and figures of a house.
#include "base/kit/cost_icons.h"

#include <cstdio>

#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "base/rules/house_costs.h"
#include "data/item_data.h"
#include "gfx2d/game_fonts.h"

namespace {
constexpr int detail_x = 260, detail_y = 42;
}  // namespace

// The four icons sit in a two-by-two grid at fixed offsets from the detail panel, and each figure
// is drawn beside its icon. The table pairs each cost with its cost_enough flag. Those flags are
// ordered metal, wood, coal, money, so money reads index 3 even though it is drawn first.
void draw_house_costs(const ItemData& d, bool mark_short) {
  draw_base_sprite(base_icon_act, 33, detail_x + 190, detail_y + 44);
  draw_base_sprite(base_icon_act, 30, detail_x + 253, detail_y + 45);
  draw_base_sprite(base_icon_act, 31, detail_x + 190, detail_y + 65);
  draw_base_sprite(base_icon_act, 32, detail_x + 253, detail_y + 63);
  // cost_enough holds metal, wood, coal, money.
  const struct { int value, enough, x, y; } costs[] = {{d.cost_money, cost_enough[3], 218, 54},
                                                       {d.cost_metal, cost_enough[0], 282, 54},
                                                       {d.cost_wood, cost_enough[1], 218, 74},
                                                       {d.cost_coal, cost_enough[2], 282, 74}};
  // Sixteen characters hold any int in decimal with its terminator, so snprintf never cuts a
  // figure.
  char text[16];
  for (const auto& c : costs) {
    std::snprintf(text, sizeof text, "%d", c.value);
    // Colour 25 is used only when marking is asked for and that resource is short. Otherwise the
    // colour is 16, so with mark_short false all four figures look alike.
    draw_bold(base_font_12, detail_x + c.x, detail_y + c.y, text, mark_short && !c.enough ? 25 : 16);
  }
}
