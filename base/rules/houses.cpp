// The settlement's house and landmark lists.
#include "base/rules/houses.h"

#include <algorithm>

#include "base/rules/build_grid.h"
#include "base/rules/escort.h"
#include "base/rules/house_costs.h"
#include "base/rules/house_kinds.h"
#include "base/base_scene.h"
#include "base/rules/house_table.h"
#include "core/flags.h"
#include "core/log.h"

// Kept in ascending id order: add_house inserts at the gap it finds, and add_saved_house accepts
// only ids above the last one.
HouseList house_list;
HouseList landmark_list;
// Houses switch their cells between cell_free and cell_taken through mark_house_cells and
// unmark_house_cells. A cell holding any other value is left as it is.
std::int32_t BuildGrid[build_grid_cells] = {};

namespace {

constexpr int default_anchor = 5;  // row and column of a new or default house
// saved_house_fault rejects a saved image with a larger id.
constexpr int max_house_id = 127;  // a resident link holds an id in one byte
// The four field maps from which the two story landmarks stay away.
constexpr std::uint16_t landmark_excluded_maps[] = {14982, 13073, 13074, 13033};

// Every emitter slot starts at -1 (none). The caller sets the id, label, model and capacity.
std::unique_ptr<HouseRecord> new_house(int kind, float x, float y, float z, float w) {
  auto house = std::make_unique<HouseRecord>();
  house->kind = kind;
  house->pos = {x, y, z, w};
  house->grid_row = house->grid_col = default_anchor;
  house->active = 1;
  std::fill(std::begin(house->effect_ids), std::end(house->effect_ids), -1);
  return house;
}

// Walks the footprint cells over the grid and turns `from` into `to`, stopping once as many
// cells changed as the footprint has.
void change_cells(const HouseRecord* house, std::int32_t from, std::int32_t to) {
  int changed = 0;
  for (int r = 0; r < footprint_size; ++r)
    for (int c = 0; c < footprint_size; ++c) {
      // The count is checked before each cell, so a house with footprint_cells 0, such as a
      // landmark, touches nothing.
      if (changed >= house->footprint_cells) return;
      if (!house->footprint[r * footprint_size + c]) continue;
      const int row = house->grid_row + r, col = house->grid_col + c;
      // Cells off the grid are skipped and not counted, so a footprint that overhangs the edge
      // changes only its on-grid cells.
      if (!grid_cell_on(row, col)) continue;
      std::int32_t& cell = BuildGrid[row * build_grid_cols + col];
      // Only cells in the `from` state change, so marking never overwrites a cell that is already
      // taken or holds another value.
      if (cell == from) {
        cell = to;
        ++changed;
      }
    }
}

// Why a saved image is no house of ours, or null.
const char* saved_house_fault(const HouseRecord& h) {
  // The checks run in this order, and the first failure names the fault.
  if (!is_house_kind(h.kind)) return "kind";
  if (h.capacity < 0 || h.capacity > house_kind_max_capacity(h.kind)) return "capacity";
  if (h.resident_count < 0 || h.resident_count > h.capacity) return "resident count";
  // Occupied slots must form one run from slot 0. With resident_count 2 and capacity 3, slots 0
  // and 1 need a monster and slot 2 must be empty.
  for (int i = 0; i < h.capacity; ++i)
    if ((h.residents[i].monster != 0) != (i < h.resident_count)) return "resident run";
  if (h.rotation_step > 3) return "rotation step";
  if (h.label < 0 || h.label >= house_label_count) return "label";
  const int last_id = house_list.empty() ? 0 : house_list.back()->id;
  // The id must exceed the last id already in the list, so images must arrive in ascending id
  // order, and a duplicate id is rejected.
  if (h.id < 1 || h.id > max_house_id || h.id <= last_id) return "id";
  // This check uses the footprint that add_saved_house recomputed from kind and rotation_step, not
  // the one stored in the image.
  for (int r = 0; r < footprint_size; ++r)
    for (int c = 0; c < footprint_size; ++c)
      if (h.footprint[r * footprint_size + c] && !grid_cell_on(h.grid_row + r, h.grid_col + c)) return "footprint";
  return nullptr;
}

// 1 when house `other` holds a slot below its capacity with the monster that links to `id`.
bool links_back(const HouseRecord* other, std::uint16_t monster, int id) {
  if (!other) return false;
  // The link byte is compared with the id cast to int8, the same width that ResidentSlot stores.
  for (int i = 0; i < other->capacity; ++i)
    if (other->residents[i].monster == monster && other->residents[i].link == std::int8_t(id)) return true;
  return false;
}

}  // namespace

HouseRecord* add_default_house(std::uint16_t object, float x, float y, float z, float w) {
  // The z is lowered by 50, as add_landmark does. The object is taken as given, not from the kind
  // table.
  auto house = new_house(house_thatch, x, y, z - 50.0f, w);
  house->id = 1;
  house->act.act = object;
  house->placed = house->built = 1;
  house->level = 1;
  house->capacity = house_kind_row(house_thatch).capacity;
  compute_house_footprint(house.get());
  HouseRecord* made = house.get();
  // The house is put at the head, where id 1 belongs in the id order.
  house_list.insert(house_list.begin(), std::move(house));
  return made;
}

HouseRecord* add_house(int kind, float x, float y, float z, float w) {
  if (!is_house_kind(kind)) return nullptr;
  const HouseKindRow& row = house_kind_row(kind);
  auto house = new_house(kind, x, y, z, w);
  // The label is chosen before the new house joins the list, so the house does not count itself.
  house->label = next_house_label(kind);
  house->act.act = row.object;
  house->capacity = row.capacity;
  house->level = std::uint8_t(row.level);
  // placed and built stay 0 from new_house, so unplaced_house can return this record.
  compute_house_footprint(house.get());
  int id = 1;
  auto at = house_list.begin();
  // Finds the lowest unused id by walking the sorted list. With ids 1, 2, 4 the candidate climbs
  // to 3 and stops before 4, so the new house is inserted there with id 3.
  for (; at != house_list.end() && (*at)->id <= id; ++at) ++id;
  house->id = id;
  HouseRecord* made = house.get();
  house_list.insert(at, std::move(house));
  return made;
}

HouseRecord* add_landmark(int kind, float x, float y, float z, float w) {
  for (const auto& l : landmark_list)
    if (l->kind == kind) return nullptr;
  const LandmarkRow& row = landmark_row(kind);
  auto mark = new_house(kind, x, y, z - 50.0f, w);
  // Ids count up from the list's size, so they record creation order rather than acting as unique
  // keys like house ids.
  mark->id = int(landmark_list.size()) + 1;
  mark->act.act = row.act;
  mark->act.qq = row.qq;
  mark->rotation = row.rotation;
  // The label field doubles as the keep flag, which drop_landmark tests.
  mark->label = row.keep_flag;
  mark->countdown = row.countdown;
  mark->level = 1;
  mark->placed = 1;
  // The footprint is never computed, so footprint_cells stays 0 and the landmark takes no grid
  // cells.
  mark->grid_row = mark->grid_col = 0;
  HouseRecord* made = mark.get();
  // Inserting at the front keeps the list newest first.
  landmark_list.insert(landmark_list.begin(), std::move(mark));
  return made;
}

void spawn_landmarks(std::uint16_t entry_map) {
  // The list is cleared first, so it is rebuilt from the flags on every entry instead of being
  // added to.
  landmark_list.clear();
  const bool excluded = std::find(std::begin(landmark_excluded_maps), std::end(landmark_excluded_maps), entry_map) !=
                        std::end(landmark_excluded_maps);
  for (int kind = 1; kind <= landmark_kind_count; ++kind) {
    const LandmarkRow& row = landmark_row(kind);
    // In the table only kinds 4 and 5 are map-excluded.
    if (!test_flag(row.add_flag) || (row.map_excluded && excluded)) continue;
    add_landmark(kind, row.x, row.y, row.z, 0.0f);
  }
}

int add_saved_house(std::span<const std::uint8_t, house_record_size> image) {
  auto house = std::make_unique<HouseRecord>();
  house_from_image(image, *house);
  // The footprint is recomputed from kind and rotation_step instead of being read from the image.
  // This happens before validation, so the footprint check sees the recomputed cells.
  compute_house_footprint(house.get());
  if (const char* fault = saved_house_fault(*house)) {
    report_error("add_saved_house: house %d dropped (%s)", house->id, fault);
    return 0;
  }
  // For kind 17 the last effect slot holds the hall's floating phase, so only the first four slots
  // are reset; other kinds reset all five.
  const int phase_slot = house->kind == house_training ? house_effect_slots - 1 : house_effect_slots;
  for (int i = 0; i < phase_slot; ++i) house->effect_ids[i] = -1;
  // Cells are marked only after validation passes, so a dropped image leaves its cells as
  // load_saved_grid freed them.
  mark_house_cells(house.get());
  house_list.push_back(std::move(house));
  return 1;
}

void load_saved_grid(std::span<const std::int32_t, build_grid_cells> cells) {
  for (int i = 0; i < build_grid_cells; ++i) {
    const std::int32_t cell = cells[std::size_t(i)];
    // Taken cells are freed so that add_saved_house re-marks only the houses that load; every
    // other cell value is copied as is.
    BuildGrid[i] = cell == cell_taken ? cell_free : cell;
  }
}

void clear_broken_house_links() {
  for (const auto& h : house_list)
    for (int i = 0; i < h->capacity; ++i) {
      ResidentSlot& slot = h->residents[i];
      // A link survives only if the named house exists and holds, within its capacity, the same
      // monster linking back to this house's id.
      if (slot.link && !links_back(find_house(slot.link), slot.monster, h->id)) slot.link = 0;
    }
}

HouseRecord* get_house_at(int n) {
  if (n < 1) return nullptr;
  // Inactive records are skipped and not counted: with the first house inactive, n = 1 returns the
  // second house.
  for (const auto& h : house_list)
    if (h->active && --n == 0) return h.get();
  return nullptr;
}

void free_all_houses() {
  house_list.clear();
  landmark_list.clear();
}

int remove_inactive_house() {
  auto it = std::find_if(house_list.begin(), house_list.end(), [](const auto& h) { return !h->active; });
  if (it == house_list.end()) return 0;
  const int kind = (*it)->kind;
  // A record whose built is not 1 is removed without a refund.
  if ((*it)->built == 1) refund_house(kind);
  stop_house_effects(it->get());
  house_list.erase(it);
  // The table is rebuilt after the erase so that its rows no longer name the removed id.
  build_house_table();
  // When fewer than ten rows remain from the top, the view scrolls up by one. With 12 rows and top
  // 3, removal leaves 11 rows; 11 - 3 = 8, so top becomes 2.
  if (house_table_rows - house_table_top < 10 && house_table_top > 0) --house_table_top;
  // A formation house that goes takes its guard out of the escort records.
  if (kind == house_formation) build_escort_data();
  return 1;
}

int drop_landmark() {
  // label holds the keep flag set by add_landmark. Only the first landmark with a clear flag goes
  // on each call.
  auto it = std::find_if(landmark_list.begin(), landmark_list.end(), [](const auto& l) { return !test_flag(l->label); });
  if (it == landmark_list.end()) return 0;
  landmark_list.erase(it);
  return 1;
}

HouseRecord* find_house(int id) {
  for (const auto& h : house_list)
    if (h->id == id) return h.get();
  return nullptr;
}

HouseRecord* unplaced_house() {
  // The record must also be active, so a record marked for removal is not taken up while it waits
  // for remove_inactive_house.
  for (const auto& h : house_list)
    if (!h->placed && h->active) return h.get();
  return nullptr;
}

int count_houses_of_kind(int kind) {
  return int(std::count_if(house_list.begin(), house_list.end(), [&](const auto& h) { return h->kind == kind; }));
}

int has_spare_dwelling(const HouseRecord*) {
  // Counts the houses of kinds below 4; the result is 1 only when there are two or more.
  return std::count_if(house_list.begin(), house_list.end(), [](const auto& h) { return is_dwelling_kind(h->kind); }) > 1;
}

int upgrade_house_level(HouseRecord* house) {
  if (!house || (house->kind != house_formation && house->kind != house_training)) return 0;
  ++house->level;
  // Kind 16 gains one slot per level, while kind 17 only changes model. A formation house going to
  // level 3 gets object 9918.
  if (house->kind == house_formation) ++house->capacity;
  house->act.act = house_level_object(house->kind, house->level);
  build_house_table();
  return 1;
}

int next_house_label(int kind) {
  bool used[house_label_count] = {};
  int count = 0, highest = -1;
  for (const auto& h : house_list) {
    if (h->kind != kind || h->label < 0 || h->label >= house_label_count) continue;
    used[h->label] = true;
    highest = std::max(highest, int(h->label));
    ++count;
  }
  // When the labels in use fill 0 to highest without a gap, the next label is count: labels 0, 1,
  // 2 give 3. Otherwise the first gap is reused: labels 0, 1, 3 give 2. With no house of the kind
  // the result is 0.
  if (count >= highest + 1) return count;
  for (int i = 0; i < house_label_count; ++i)
    if (!used[i]) return i;
  return count;
}

// Free cells under the footprint become taken; unmark_house_cells reverses this.
void mark_house_cells(HouseRecord* house) { change_cells(house, cell_free, cell_taken); }
void unmark_house_cells(HouseRecord* house) { change_cells(house, cell_taken, cell_free); }
