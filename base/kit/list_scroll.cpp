// The base lists' scrolling.
#include "base/kit/list_scroll.h"

#include <algorithm>

#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "g3d/renderer.h"
#include "sound/sfx_bank.h"

// The cursor is decremented first, so only a cursor that was on row 1 scrolls. For example, top 3
// and cursor 1 become top 2 and cursor 1. At top 0 the cursor goes to 0 when there is an exit row,
// else it stays on 1.
void scroll_up(const ListScroll& s) {
  if (--*s.cursor >= 1) return;
  if (*s.top > 0) {
    --*s.top;
    *s.cursor = 1;
  } else {
    *s.cursor = s.exit_row ? 0 : 1;
  }
}

// Example with count 12 and page 9: top 0 and cursor 9 become cursor 9 and top 1. The final clamp
// to count - top stops a short list of 4 on row 4.
void scroll_down(const ListScroll& s) {
  if (++*s.cursor > s.page) {
    *s.cursor = s.page;
    if (*s.top < s.count - s.page) ++*s.top;
  }
  *s.cursor = std::min(*s.cursor, s.count - *s.top);
}

// At the top, Page Up only puts the cursor on row 1 and always locks the hover. When it scrolls
// instead, top falls by a page, floored at 0, and the lock follows page_keys_lock.
void page_up(const ListScroll& s) {
  if (*s.top == 0) {
    *s.cursor = 1;
    mouse_keyboard_lock = 1;
  } else {
    *s.top = std::max(0, *s.top - s.page);
    if (s.page_keys_lock) mouse_keyboard_lock = 1;
  }
  play_sfx(sfx_base_cursor, 0);
}

// Example with count 20 and page 9: top 5 becomes min(14, 11) = 11. From top 11, 9 rows remain, so
// the cursor goes to row 9.
void page_down(const ListScroll& s) {
  if (s.count - *s.top <= s.page) {
    *s.cursor = s.count - *s.top;
    mouse_keyboard_lock = 1;
  } else {
    *s.top = std::min(*s.top + s.page, s.count - s.page);
    if (s.page_keys_lock) mouse_keyboard_lock = 1;
  }
  play_sfx(sfx_base_cursor, 0);
}

// The key steps always lock the hover, so the pointer's position cannot pull the cursor back onto
// its own row.
void key_up_step(const ListScroll& s) {
  scroll_up(s);
  mouse_keyboard_lock = 1;
  play_sfx(sfx_base_cursor, 0);
}

void key_down_step(const ListScroll& s) {
  scroll_down(s);
  mouse_keyboard_lock = 1;
  play_sfx(sfx_base_cursor, 0);
}

// Each key is checked on its own, so several can act in one frame.
void list_keys(const ListScroll& s) {
  if (grp_input.key_repeat(key_up)) key_up_step(s);
  if (grp_input.key_repeat(key_down)) key_down_step(s);
  if (grp_input.key_repeat(key_page_up)) page_up(s);
  if (grp_input.key_repeat(key_page_down)) page_down(s);
}

namespace {

// The up arrow's step; false when it moved without a sound.
bool arrow_up(const ListScroll& s) {
  // A quiet arrow steps silently within the page and falls through to scroll_up only from row 1.
  // The exit-row arrow goes from row 1 to row 0 even on a scrolled list. Further clicks on row 0
  // lower top by one each.
  switch (s.up_arrow) {
    case up_arrow_quiet_in_page:
      if (*s.cursor <= 1) break;
      --*s.cursor;
      return false;
    case up_arrow_to_exit_row:
      if (--*s.cursor < 0) {
        *s.top = std::max(0, *s.top - 1);
        *s.cursor = 0;
      }
      return true;
    case up_arrow_as_key: break;
  }
  scroll_up(s);
  return true;
}

}  // namespace

int click_scroll(const ListScroll& s, int mx, int my) {
  // The arrows and track share the x band [x + 188, x + 208). Rejecting an empty list also keeps
  // the track's divisions by count from dividing by zero.
  if (mx < s.x + 188 || mx >= s.x + 208 || s.count <= 0) return 0;
  if (my >= s.y + 58 && my < s.y + 78) {
    if (!arrow_up(s)) return 1;
  } else if (my >= s.y + s.down_arrow_y && my < s.y + s.down_arrow_y + 20) {
    scroll_down(s);
  } else if (my >= s.y + 88 + (*s.top + s.page) * s.track / s.count && my < s.y + 88 + s.track) {
    // When the last page already shows, the click does nothing and reports 0.
    if (s.count - *s.top <= s.page) return 0;
    *s.top = std::min(*s.top + s.page, s.count - s.page);
    if (!s.track_sound) return 1;
  } else if (my >= s.y + 88 && my < s.y + 88 + *s.top * s.track / s.count) {
    if (*s.top <= 0) return 0;
    *s.top = std::max(0, *s.top - s.page);
    if (!s.track_sound) return 1;
  } else {
    return 0;
  }
  // Reached by an up-arrow step that is not quiet, a down-arrow step, or a track page click with
  // track_sound set.
  if (s.bar_sound) play_sfx(sfx_base_cursor, 0);
  return 1;
}

void hover_row(int x, int y, int visible, int* cursor) {
  // Each row's window is 30 pixels tall inside a 35-pixel pitch, with both edges exclusive. For
  // example, row 2 spans y + 61 to y + 89, so the gap between rows leaves the cursor where it is.
  if (mouse_keyboard_lock || mouse_x <= x + 23 || mouse_x >= x + 183) return;
  for (int i = 0; i < visible; ++i)
    if (mouse_y > y + 60 + 35 * i && mouse_y < y + 90 + 35 * i && *cursor != i + 1) {
      *cursor = i + 1;
      play_sfx(sfx_base_cursor, 0);
    }
}

bool on_list_row(int x0, int x1, int y0, int r) {
  // Both edges are exclusive, so the line at y0 + 25r belongs to neither neighbouring row.
  return mouse_x > x0 && mouse_x < x1 && mouse_y > y0 + 25 * r && mouse_y < y0 + 25 + 25 * r;
}

bool on_list_rows(int x0, int x1, int y0, int visible) {
  for (int r = 0; r < visible; ++r)
    if (on_list_row(x0, x1, y0, r)) return true;
  return false;
}

// The sound plays only when the cursor actually moves to a new row.
void hover_list_rows(int x0, int x1, int y0, int visible, int* cursor) {
  if (mouse_keyboard_lock) return;
  for (int i = 0; i < visible; ++i)
    if (on_list_row(x0, x1, y0, i) && *cursor != i + 1) {
      *cursor = i + 1;
      play_sfx(sfx_base_cursor, 0);
    }
}

// Example with count 20, page 9, top 4 and track 260: the thumb starts 52 pixels down and is 117
// tall. An empty list draws no thumb.
void draw_list_thumb(int x, int y, int top, int count, int page, int track) {
  constexpr std::uint32_t thumb_colour = 0x969B5F23;
  if (count > page) renderer.draw_rect(x, y + track * top / count, 11, page * track / count, thumb_colour, 2);
  else if (count > 0) renderer.draw_rect(x, y, 11, track, thumb_colour, 2);
}
