// The nine-row list of the build and houses pages.
#include "base/kit/nine_row_list.h"

#include "base/camp_state.h"
#include "base/kit/list_scroll.h"

namespace {

constexpr int list_x = 27, list_y = 42, visible_rows = 9;

// The cursor is always list_row. The other fields keep their defaults: no exit row, a 260-pixel
// track, an up arrow that acts as the key, and both sounds on.
ListScroll nine_rows(int* top, int count) { return {&list_row, top, count, visible_rows, list_x, list_y}; }

}  // namespace

// scroll_up and page_up never read count, so 0 is passed.
void scroll_list_up(int* top) { scroll_up(nine_rows(top, 0)); }
void scroll_list_down(int* top, int count) { scroll_down(nine_rows(top, count)); }
void page_list_up(int* top) { page_up(nine_rows(top, 0)); }
void page_list_down(int* top, int count) { page_down(nine_rows(top, count)); }
// The scroll bar stands at (215, 100), from the frame at (27, 42).
int click_scroll_bar(int x, int y, int* top, int count) { return click_scroll(nine_rows(top, count), x, y); }
