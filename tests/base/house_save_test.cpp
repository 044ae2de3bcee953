// Block 5 of the save file: the build grid and the house images go through the real records.
// A save of ours reads back house for house; a house image that is no house of ours is
// dropped and reported while the rest of the save loads.
#include <gtest/gtest.h>

#include "base/rules/house_kinds.h"
#include "base/rules/residents.h"
#include "core/byte_reader.h"
#include "data/maps_db.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/map_file_writer.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/save_image_writer.h"
#include "ui/saves/save_file.h"
#include "ui/saves/save_image.h"

namespace {
using namespace base_test;

class HouseSave : public BaseTest {
 protected:
  HouseSave() {
    write("maps.dat", fixtures::maps_dat(fixtures::MapsDat{}));
    open_maps_data();
    write(kit::map_file_name(0), kit::map_file(kit::MapFileSpec{}));  // the map the saves stand on
  }
  ~HouseSave() override {
    free_party_items();
    close_maps_data();
  }
  // Builds the save image from the kit, wraps it as slot file bytes and writes them to
  // Save/01.sav, which the tests then read back with load_game("01.sav").
  void write_slot(const kit::SaveKit& save) {
    const auto file = kit::save_slot_file(kit::save_image(save));
    write("Save/01.sav", fixtures::Bytes(file.begin(), file.end()));
  }
};

TEST_F(HouseSave, ASavedSettlementReadsBackHouseForHouse) {
  HouseRecord* home = add_default_house(9901, 5700, 200, 5700, 0);
  mark_house_cells(home);
  add_resident(wolf);
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);
  assign_worker(shop, home, 0);
  shop->skill_totals[1] = 6;
  HouseRecord* dropped = add_house(house_timber, 0, 0, 0, 0);  // being placed: not active after a cancel
  dropped->active = 0;
  BuildGrid[100] = cell_blocked;
  std::vector<HouseImage> before;
  // Walks get_house_at from 1 upward and stops at the first null, imaging each house in order so
  // each can be compared with house_list[i] after the load.
  for (int n = 1; HouseRecord* h = get_house_at(n); ++n) house_to_image(*h, before.emplace_back());
  ASSERT_EQ(before.size(), 2u);
  // The grid is copied before saving so the comparison after the load covers every cell, including
  // the blocked cell 100.
  std::int32_t grid[build_grid_cells];
  std::copy(std::begin(BuildGrid), std::end(BuildGrid), grid);

  ASSERT_TRUE(save_game("02.sav"));
  // Houses and grid are emptied first, so whatever stands after load_game can only have come from
  // the save.
  free_all_houses();
  std::fill(std::begin(BuildGrid), std::end(BuildGrid), cell_free);
  ASSERT_EQ(load_game("02.sav"), 1);

  ASSERT_EQ(house_list.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    HouseImage after;
    house_to_image(*house_list[i], after);
    EXPECT_EQ(after, before[i]) << i;
  }
  EXPECT_TRUE(std::equal(std::begin(BuildGrid), std::end(BuildGrid), grid));
  EXPECT_EQ(BuildGrid[75], cell_taken);
  EXPECT_EQ(BuildGrid[1], cell_taken);
  EXPECT_EQ(house_list[0]->residents[0].link, 2) << "the job stays paired";
}

TEST_F(HouseSave, AForeignHouseImageIsDroppedAndTheSaveStillLoads) {
  kit::SaveKit save;
  save.resources = {500, 0, 0, 0};
  // With every cell free in the saved grid, a taken cell after the load can only come from a house
  // image that loaded.
  for (std::uint32_t& cell : save.grid) cell = cell_free;
  fixtures::HouseImageSpec good;
  good.residents = {{wolf, 0}};
  good.resident_count = 1;
  fixtures::HouseImageSpec off_grid = good;
  off_grid.id = 2;
  off_grid.grid_col = 13;
  fixtures::HouseImageSpec third = good;
  third.id = 3;
  third.grid_row = 0, third.grid_col = 0;
  third.residents = {{bear, 2}};  // its partner was dropped with its house
  for (const auto& house : {good, off_grid, third}) {
    const auto image = fixtures::house_image(house);
    // Each entry is three zero numbers followed by the image's bytes.
    save.houses.push_back({0, 0, 0, std::vector<std::uint8_t>(image.begin(), image.end())});
  }
  write_slot(save);
  ASSERT_EQ(load_game("01.sav"), 1);
  EXPECT_EQ(party_money, 500);
  ASSERT_EQ(house_list.size(), 2u);
  EXPECT_EQ(house_list[0]->id, 1);
  EXPECT_EQ(house_list[1]->id, 3);
  EXPECT_EQ(house_list[1]->residents[0].link, 0) << "a link to no house is cleared";
  EXPECT_EQ(BuildGrid[75], cell_taken);
  EXPECT_EQ(BuildGrid[5 * 14 + 13], cell_free);
  bool reported = false;
  for (const std::string& line : messages()) reported |= line.find("house 2 dropped") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(HouseSave, ImagesRunToTheEndMarkAndAreKeptAsTheyStand) {
  kit::SaveKit save;
  // Here the entries are given as three numbers only; the checks below read the second entry's
  // stored bytes back unchanged.
  save.houses = {{1, 2, 0x33}, {3, 4, 0x44}};
  SaveImage image;
  ASSERT_EQ(parse_save_image(kit::save_image(save), image), SaveParse::Ok);
  ASSERT_EQ(image.houses.size(), 2u);
  // Offset 392 of the second record holds that entry's first number, 3; byte 500 holds its third,
  // 0x44.
  EXPECT_EQ(ByteReader(image.houses[1].data(), house_record_size).u32_at(392), 3u);
  EXPECT_EQ(image.houses[1][500], 0x44);
}

TEST_F(HouseSave, ADroppedHouseLeavesItsGroundBuildable) {
  // The grid was saved with both houses standing; the second house's label is no label of ours.
  kit::SaveKit save;
  for (std::uint32_t& cell : save.grid) cell = cell_free;
  // Cells 75 and 76 belong to the kept house and cells 0 and 1 to the dropped one at row 0, column
  // 0; after the load only the kept house's cells stay taken, and the blocked cell 100 keeps its
  // state.
  save.grid[75] = save.grid[76] = cell_taken;
  save.grid[0] = save.grid[1] = cell_taken;
  save.grid[100] = cell_blocked;
  fixtures::HouseImageSpec kept;
  fixtures::HouseImageSpec dropped = kept;
  dropped.id = 2;
  dropped.grid_row = 0, dropped.grid_col = 0;
  // Label 40 is taken as no label of ours, so this house is dropped while the kept one loads.
  dropped.label = 40;
  for (const auto& house : {kept, dropped}) {
    const auto image = fixtures::house_image(house);
    save.houses.push_back({0, 0, 0, std::vector<std::uint8_t>(image.begin(), image.end())});
  }
  write_slot(save);
  ASSERT_EQ(load_game("01.sav"), 1);
  ASSERT_EQ(house_list.size(), 1u);
  EXPECT_EQ(BuildGrid[75], cell_taken);
  EXPECT_EQ(BuildGrid[76], cell_taken);
  EXPECT_EQ(BuildGrid[0], cell_free);
  EXPECT_EQ(BuildGrid[1], cell_free);
  EXPECT_EQ(BuildGrid[100], cell_blocked);
}

}  // namespace
