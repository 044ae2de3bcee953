// The houses page's table.
#include "base/rules/house_table.h"

#include <algorithm>
#include <utility>

#include "base/camp_state.h"
#include "base/rules/houses.h"

std::vector<HouseTableRow> house_table;
int house_table_rows = 0;
int house_table_top = 0;

// The table is rebuilt from scratch from house_list each time, so the rows reflect the list at the
// moment of the call.
void build_house_table() {
  house_table.clear();
  for (const auto& h : house_list) house_table.push_back({h->kind, h->label, h->id, h->level});
  // The exchange sort the page has always used: kinds descending, labels ascending.
  for (std::size_t i = 0; i < house_table.size(); ++i)
    for (std::size_t j = i; j < house_table.size(); ++j) {
      const HouseTableRow& a = house_table[i];
      const HouseTableRow& b = house_table[j];
      // a and b are references into the vector, so after a swap a names the new entry at i and
      // later comparisons use it. Each pass therefore leaves the highest kind, with the lowest
      // label among that kind, at position i. With kinds 1 and 17, kind 17 ends up first.
      if (a.kind < b.kind || (a.kind == b.kind && a.label > b.label)) std::swap(house_table[i], house_table[j]);
    }
  house_table_rows = int(house_table.size());
}

HouseRecord* house_of_selected_row() {
  // list_row is 1-based within the visible page: with top 9 and list_row 1, the index is 9.
  const int index = house_table_top + list_row - 1;
  if (index < 0 || index >= house_table_rows) return nullptr;
  return find_house(house_table[std::size_t(index)].id);
}

int position_house_table(int id) {
  const auto it = std::find_if(house_table.begin(), house_table.end(), [&](const HouseTableRow& r) { return r.id == id; });
  if (it == house_table.end()) return 0;
  const int i = int(it - house_table.begin());
  // Worked example: i = 20 with 22 rows gives top 18, but only 4 rows would be left to show, so
  // top moves to 13 and list_row becomes 8.
  house_table_top = i / house_table_visible * house_table_visible;
  if (house_table_rows - house_table_top < house_table_visible)
    house_table_top = std::max(0, house_table_rows - house_table_visible);
  list_row = i - house_table_top + 1;
  return 1;
}
