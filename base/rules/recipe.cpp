// The recipe rules of the production pages.
#include "base/rules/recipe.h"

#include <cstdio>
#include <cstring>

#include "base/base_camp.h"
#include "base/rules/houses.h"
#include "base/rules/resources.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/party.h"
#include "ui/talk_msg.h"


// skill_ok and resource_ok hold the last check_recipe's per-entry result, 1 when enough;
// resource_ok follows resource_of's order.
int skill_ok[4] = {};
int resource_ok[4] = {};
int material_ok[recipe_material_entries] = {};
// Holds the first recipe_material_entries distinct materials of the last check; material_ok marks
// which of them are short.
RecipeMaterial recipe_materials[recipe_material_entries] = {};
char recipe_message[128] = {};

namespace {

// Every distinct material of the piece with its pieces per unit, in the order of first slot.
struct MaterialCounts {
  RecipeMaterial entry[item_material_slots]{};
  int count = 0;
};

// Slots holding the same id are merged, in first-slot order: materials A, B, A give {A, 2} and {B,
// 1}.
MaterialCounts count_materials(const ItemData& piece) {
  MaterialCounts m;
  for (int slot = 0; slot < item_material_slots; ++slot) {
    const std::uint16_t id = item_material(piece, slot);
    if (!id) continue;
    int j = 0;
    while (j < m.count && m.entry[j].object != id) ++j;
    if (j == m.count) m.entry[m.count++] = {id, 0};
    ++m.entry[j].per_unit;
  }
  return m;
}

// Uses the same order as cost_of's array, so index r pairs a party stock with its cost.
std::int32_t* const resource_of[4] = {&party_metal, &party_wood, &party_coal, &party_money};

// Returned as int64 so that n times a cost is computed without int overflow.
std::int64_t cost_of(const ItemData& piece, int r) {
  const std::uint16_t costs[4] = {piece.cost_metal, piece.cost_wood, piece.cost_coal, piece.cost_money};
  return costs[r];
}

bool material_enough(const RecipeMaterial& m, int n) {
  return get_item_num(&party_bag, m.object) >= std::int64_t(n) * m.per_unit;
}

void append(const char* text) {
  // The limit is the space left minus one for the NUL, so text beyond the 128-byte buffer is cut
  // off instead of overrunning it.
  std::strncat(recipe_message, text, sizeof recipe_message - std::strlen(recipe_message) - 1);
}

void show_shortage(bool skills, bool resources, bool materials) {
  if (skills) append(" \xA5\xCD\xB2\xA3\xA7\xDE\xAF\xE0\xA4\xA3\xA8\xAC  ");     //  生產技能不足
  if (resources) append(" \xA5\xCD\xB2\xA3\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC  ");  //  生產資源不足
  if (materials) append(" \xAF\x53\xAE\xED\xB8\xEA\xB7\xBD\xA4\xA3\xA8\xAC  ");  //  特殊資源不足
  append("%Q");
  // The height grows by 16 for each 8 bytes of message: a 40-byte message gives 16 * 5 + 35 = 115.
  const int h = 16 * int(std::strlen(recipe_message) / 8) + 35;
  add_txt_msg(224, 196, 210, h, 0, 0, recipe_message, 2);
}

}  // namespace

int check_recipe(const ItemData* piece, int n, int show) {
  // Only a low byte of 1 shows the message; otherwise the result flags are still set but nothing
  // is displayed.
  const bool showing = (show & 0xFF) == 1;
  for (int& ok : skill_ok) ok = 1;
  for (int& ok : resource_ok) ok = 1;
  for (int& ok : material_ok) ok = 1;
  if (showing) recipe_message[0] = 0;
  // A workshop gone from under the page has no skills.
  const HouseRecord* shop = find_house(picked_house_id);
  bool skills = true, resources = true, materials = true;
  // With the workshop gone every total reads 0, so any skill need above 0 fails.
  for (int k = 0; k < 4; ++k)
    if ((shop ? shop->skill_totals[k] : 0) < std::int32_t(piece->skill_need[k])) skill_ok[k] = 0, skills = false;
  for (int r = 0; r < 4; ++r)
    if (*resource_of[r] - std::int64_t(n) * cost_of(*piece, r) < 0) resource_ok[r] = 0, resources = false;
  const MaterialCounts m = count_materials(*piece);
  for (RecipeMaterial& shown : recipe_materials) shown = {};
  for (int j = 0; j < m.count; ++j) {
    const bool enough = material_enough(m.entry[j], n);
    materials = materials && enough;
    // Materials past the shown entries still count toward the result.
    if (j >= recipe_material_entries) continue;  // checked, but not shown
    recipe_materials[j] = m.entry[j];
    material_ok[j] = enough ? 1 : 0;
  }
  const int ok = skills && resources && materials;
  if (!ok && showing) show_shortage(!skills, !resources, !materials);
  return ok;
}

int pay_recipe(const ItemData* piece, int n) {
  // Skills are not checked here. Every resource and material is verified before anything is taken,
  // so a party that is short pays nothing.
  if (n <= 0) return 0;
  for (int r = 0; r < 4; ++r)
    if (*resource_of[r] < std::int64_t(n) * cost_of(*piece, r)) return 0;
  const MaterialCounts m = count_materials(*piece);
  for (int j = 0; j < m.count; ++j)
    if (!material_enough(m.entry[j], n)) return 0;
  for (int r = 0; r < 4; ++r) *resource_of[r] -= std::int32_t(n * cost_of(*piece, r));
  for (int j = 0; j < m.count; ++j) del_item(&party_bag, m.entry[j].object, std::uint16_t(n * m.entry[j].per_unit));
  return 1;
}

void refund_recipe(const ItemData* piece, int n) {
  // Refunds unit by unit, adding one item per filled material slot, so a material in two slots
  // comes back twice per unit, just as count_materials counts it. An n of 0 or less refunds
  // nothing.
  for (int i = 0; i < n; ++i) {
    for (int r = 0; r < 4; ++r) *resource_of[r] += std::int32_t(cost_of(*piece, r));
    for (int slot = 0; slot < item_material_slots; ++slot)
      if (const std::uint16_t id = item_material(*piece, slot)) add_item(&party_bag, id, 1, 1);
  }
}
