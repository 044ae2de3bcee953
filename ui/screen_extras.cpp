// The loading screen and the hint line.
#include "ui/screen_extras.h"

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/text_colours.h"
#include "data/maps_lookups.h"
#include "g3d/act_draw.h"
#include "g3d/renderer.h"
#include "gfx2d/game_fonts.h"
#include "ui/text_draw.h"
#include "ui/ui_numbers.h"

int map_load_in_progress = 0;
int loading_picture_index = 0;

namespace {

constexpr int hint_colour = 26;
ActInstance loading_instance;

}  // namespace

void reset_loading_picture() { loading_instance = ActInstance{}; }

void draw_loading_bar(int tenths) {
  // Nothing is drawn on the title, in battle or in the base camp, even while a map loads.
  if (GameMode == mode_title || GameMode == mode_battle || GameMode == mode_base_camp) return;
  if (!map_load_in_progress || test_flag(flag_loading_bar_hidden)) return;
  const int percent = tenths * 10;
  loading_instance.act = loading_picture_act;
  loading_instance.qq = std::uint16_t(loading_picture_index);
  // The picture is drawn only when its act data is ready, but the bar is drawn either way.
  if (Take_3dActData(&loading_instance) == 1) draw_act_instance(&loading_instance, 0, 0, 0);
  renderer.draw_rect(200, 430, 283, 14, 0xFF000000, 0x4000000);
  // The fill is percent of the 283-pixel track. Tenths 5 gives 50 percent, so 50 * 283 / 100 = 141
  // pixels.
  draw_act_part(loading_bar_act, loading_bar_fill_qq, 200, 430, percent * 283 / 100, 14, 0);
  draw_act(loading_bar_act, loading_bar_frame_qq, 200, 430, 0);
  // The call presents its own frame, so each one shows at once.
  renderer.present();
}

void draw_hint_line(std::uint16_t key, int x, int y) {
  char text[256];
  // A key with no hint draws nothing.
  if (!read_maps_hint(key, text, sizeof text)) return;
  draw_text_at(font_20, x, y, text, text_colours[hint_colour], GLYPH_BOLD_OUTLINE);
}
