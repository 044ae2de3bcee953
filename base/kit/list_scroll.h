#pragma once
// The scrolling rules the base's lists share: a 1-based cursor on the visible page, the 0-based
// first visible row, the rows in the list and the rows a page holds. The scroll bar stands at
// (x + 188, y + 58) beside a list frame at (x, y): an up arrow, a track from y + 88 (260 pixels
// unless a list says otherwise) and a down arrow at y + 354.
// What the scroll bar's up arrow does: as the Up key; move within the page silently and scroll
// (with the sound) only from the first row; or step up to the exit row even from a scrolled list.
enum UpArrow : int { up_arrow_as_key, up_arrow_quiet_in_page, up_arrow_to_exit_row };

struct ListScroll {
  int* cursor;
  int* top;
  int count;
  int page;
  int x, y;                // the list frame's origin
  bool exit_row = false;   // row 0 above the list (the "退出配置" row) is reached from the top
  int down_arrow_y = 354;  // the down arrow's top, from y
  int track = 260;         // the track's length
  UpArrow up_arrow = up_arrow_as_key;
  bool bar_sound = true;   // the bar's clicks play sound 32 (the keys always do)
  bool track_sound = true;  // with bar_sound, a page click on the track sounds too
  bool page_keys_lock = false;  // Page Up and Down lock the hover also when they only scroll
};

// Up one row; at row 1 the page scrolls up one row (not below 0), or from the top onto the
// exit row when the list has one.
void scroll_up(const ListScroll& s);
// Down one row; past the page the page scrolls (top at most count - page); never past the
// last row.
void scroll_down(const ListScroll& s);
// Page Up: row 1 (and the keyboard lock) when at the top, else top falls by a page. Sound 32.
void page_up(const ListScroll& s);
// Page Down: the last row (and the keyboard lock) when a page or less lies from top on, else top
// grows by a page (held at count - page). Sound 32.
void page_down(const ListScroll& s);
// The arrow keys' steps: as scroll_up and scroll_down, with sound 32 and the keyboard lock.
void key_up_step(const ListScroll& s);
void key_down_step(const ListScroll& s);
// Up, Down, Page Up and Page Down (repeating) on the list.
void list_keys(const ListScroll& s);
// A click on the scroll bar's arrows or track: 1 when it acted (sound 32 played, but for a
// quiet up arrow within the page and a bar without its sound).
int click_scroll(const ListScroll& s, int mx, int my);
// The pointer over one of the visible rows of a list framed at (x, y), 35 pixels apart from
// y + 60 and between x + 23 and x + 183, moves the cursor there with the cursor sound, unless
// a key moved the cursor last.
void hover_row(int x, int y, int visible, int* cursor);
// The pointer over one of the visible rows 25 pixels high from y0, between x0 and x1 (all
// exclusive), moves the cursor there with the cursor sound, unless a key moved the cursor last.
void hover_list_rows(int x0, int x1, int y0, int visible, int* cursor);
// The pointer on row r of a list of 25-pixel rows from y0, x0 < x < x1 (all bounds exclusive).
bool on_list_row(int x0, int x1, int y0, int r);
// The pointer on one of the visible rows (not on the line between two rows).
bool on_list_rows(int x0, int x1, int y0, int visible);
// The scroll bar's thumb at (x, y): the whole track while the list fits its page, else a page's
// share of the track at the top row's place.
void draw_list_thumb(int x, int y, int top, int count, int page, int track = 260);
