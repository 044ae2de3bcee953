#pragma once
// The cost of a house on the detail panel of the build and houses pages.
struct ItemData;

// The four cost icons and figures of a house record; with mark_short, a figure whose resource
// is short (cost_enough, from check_build_cost) is drawn in the warning colour.
void draw_house_costs(const ItemData& costs, bool mark_short);
