#pragma once
// The base camp's top bar (Build, Residents, Houses, Leave, and the party's resources and
// population), the bottom tooltip bar, the two sliding panels that carry every page, the leave
// confirmation, and the drawing helpers every base page uses.
#include <cstdint>

#include "base/camp_state.h"

constexpr int top_bar_edges[5] = {0, 60, 110, 160, 610};  // buttons 1-4
constexpr int leave_box_x = 210, leave_box_y = 230;

void open_top_menu();
void select_top_menu_page(int page);
void open_top_menu_page(int page);
void slide_panels_in();
void slide_panels_out();
void move_base_panels();
// The panels stand still and the open page is drawn: only then does a page take a confirm or a
// click that acts on what it shows.
bool page_at_rest();
void input_top_menu();
void input_leave_confirm();
void draw_leave_confirm();
void draw_base_hud();
// The bar's population field: residents over the dwellings' capacity, each padded to three places.
void population_text(char* out, int size);
void hud_tooltip();
// The top-bar button (1-4) under the point, 0 none (the click boxes: y 0-30, x edge-edge+30,
// both exclusive).
int top_bar_button_at(int x, int y);
// The HUD's names under the point into base_tooltip: 1 when one matched, else 0 (tooltip
// untouched).
int hud_name_at(int x, int y);
// A page's message in the bottom bar (a failed release or exchange): the bar keeps it until it
// has a name to show or the page empties it, so that the frame's own bar update cannot wipe it
// before it is drawn.
void show_bar_message(const char* text);
// Empties the bar unless it still shows a page's message.
void empty_base_tooltip();
// The one way a top-bar button opens its page. With no page open (the overview, the bar's own
// cursor) pages 1-3 slide the panels in and keep the camera's view for the way back; from an open
// page the leave page slides the panels out and gives the camera its entry view back, the others
// switch with a sound; a screen behind the houses page leaves it on its list.
void open_page_from_top_bar(int page);
// A click on a top-bar button other than the open page's (the overview's, the bar's or a page's):
// opens that page. 1 when a button was clicked (the frame ends), else 0. A page resets its own
// cursors after it: each resets different ones. The residents page also answers its own button
// (own_page_too): it opens afresh.
int click_top_bar(int x, int y, bool own_page_too = false);
// The way out of the base (the overview's leaving keys, the leave page): with exiles waiting the
// leave box opens on "stay", else the base is left at once.
void begin_leaving();
// Back to the overview from a page, panels sliding out, camera back to the page's entry view.
void close_page_to_overview();
// The build and houses lists' way back: as close_page_to_overview, their shared row back on 1 and
// the bar emptied.
void back_to_overview();
// The mouse/keyboard arbitration of the pages: a moved mouse clears the lock or re-anchors.
void arbitrate_mouse();
bool cancel_pressed();
bool confirm_pressed();

int draw_base_sprite(std::uint16_t act, std::uint16_t qq, int x, int y);
void draw_house_icon(int kind, int level, std::uint16_t qq, float x, float y, float z);
// A monster's type badge (act 9098): one picture per kind 110-118, picture 9 for kind 130.
void draw_type_badge(int kind, int x, int y);
// Text drawn twice one pixel apart.
class GlyphFont;
void draw_bold(GlyphFont& font, int x, int y, const char* text, int colour);
void reset_tab_bounce_for_base();
