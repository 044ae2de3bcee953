#pragma once
// The nine-row list the build page and the houses page share: 35-pixel rows in the frame at
// (27, 42), the highlighted row in list_row, each page with its own top and row count.

// The list's scroll steps.
void scroll_list_up(int* top);
void scroll_list_down(int* top, int count);
void page_list_up(int* top);
void page_list_down(int* top, int count);
// The scroll bar's click: 1 when it acted (sound 32 played).
int click_scroll_bar(int x, int y, int* top, int count);
