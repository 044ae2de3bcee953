#include "script/talk_timer.h"

#include <cstdio>

#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/text_colours.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "script/talk_queue.h"
#include "ui/text_draw.h"

TalkTimer talk_timer;

void set_talk_timer(std::uint32_t ms, std::uint16_t talk) {
  talk_timer.duration = ms;
  if (talk != 0) {
    set_flag(flag_talk_countdown);
    talk_timer.talk = talk;
    talk_timer.start = talk_timer.last_tick = game_clock;
    talk_timer.running = 1;
  } else {
    clear_flag(flag_talk_countdown);
    talk_timer.seconds_left = 0;
    talk_timer.talk = 0;
    talk_timer.running = 0;
  }
}

void tick_talk_timer() {
  if (!talk_timer.running) return;
  // The difference of two clock readings, taken as signed 32-bit: it stays right when the
  // millisecond clock wraps while the countdown runs, and a long gap (a battle in between) comes
  // out negative, which expires the timer.
  const std::int32_t left = static_cast<std::int32_t>(talk_timer.duration + talk_timer.start - talk_timer.last_tick);
  talk_timer.seconds_left = left / 1000;
  if (talk_timer.seconds_left <= 0) {
    drop_queued_talks();
    gmTmpTalk = MapRole{};
    gmTmpTalk.RoleID = timer_speaker;
    gmTmpTalk.TALK = talk_timer.talk;
    add_talks_proc(&gmTmpTalk);
    clear_flag(flag_talk_countdown);
    talk_timer.seconds_left = 0;
    talk_timer.start = talk_timer.last_tick = 0;
    talk_timer.running = 0;
  }
  talk_timer.last_tick = game_clock;
}

int talk_timer_minutes() { return talk_timer.seconds_left / 60; }

// The whole minutes left as a number, in the middle game font and the talk boxes' first text
// colour (the colour a box's text starts in).
void talk_timer_minutes(int x, int y) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", talk_timer_minutes());
  draw_text_at(font_16, x, y, text, text_colours[0], GLYPH_PLAIN);
}
