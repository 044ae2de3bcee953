// Map files: the checked image refuses every file its counts do not fit, and load_map fills the
// map record, its trigger boxes, the effect placements and the grid globals from a valid one.
#include <cstring>

#include "core/flags.h"
#include "field/map_file_image.h"
#include "field/map_notes.h"
#include "field/role_move.h"
#include "field/texture_scroll.h"
#include "g3d/effects/effect_list_seams.h"
#include "tests/field/sample_map_test.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/sample_village.h"
#include "tests/fixtures/wld_kit.h"

namespace {
using field_test::SampleMapTest;

// 地圖[%d]找不到MapIndex資料!!
const std::string no_index = "\xA6""a\xB9\xCF[300]\xA7\xE4\xA4\xA3\xA8\xECMapIndex\xB8\xEA\xAE\xC6!!";
// load_map(%d)錯誤  找不到檔案
std::string no_file(int map) {
  return "load_map(" + std::to_string(map) + ")\xBF\xF9\xBB~  \xA7\xE4\xA4\xA3\xA8\xEC\xC0\xC9\xAE\xD7";
}

kit::MapFileSpec village_like(std::uint16_t map) {
  kit::MapFileSpec s;
  s.map = map;
  s.map_act = kit::sample_village_act;
  s.name = "test";
  return s;
}

TEST(MapFileImage, AFileWithoutNotesOrPlacementsIs154BytesAndValid) {
  kit::MapFileSpec s;
  s.map = 12116;
  s.map_act = 12001, s.map_qq = 2, s.sky_act = 15001, s.sky_qq = 3;
  s.file_flags = 0x5;
  s.fixed_eye = {1, 2, 3, 4};
  s.grid_words[11] = 77;
  s.value_110 = 0xABCD;
  s.name = "\xB2M\xA4\xF4\xA7\xF8";
  const auto bytes = kit::map_file(s);
  ASSERT_EQ(bytes.size(), 154u);
  MapFileImage image;
  ASSERT_TRUE(parse_map_file(bytes, image));
  EXPECT_EQ(image.map_number, 12116);
  EXPECT_EQ(image.map_act, 12001);
  EXPECT_EQ(image.map_qq, 2);
  EXPECT_EQ(image.sky_act, 15001);
  EXPECT_EQ(image.sky_qq, 3);
  EXPECT_EQ(image.file_flags, 0x5u);
  EXPECT_EQ(image.fixed_eye.z, 3.0f);
  EXPECT_EQ(image.grid_words[11], 77u);
  const ChartRecord fog = image.fog;
  const float fog_words[] = {fog.red, fog.green, fog.blue, fog.start, fog.end, fog.bias};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fog_words[i], s.fog[i]) << "fog word " << i;
  EXPECT_EQ(image.value_110, 0xABCDu);
  EXPECT_STREQ(image.name, "\xB2M\xA4\xF4\xA7\xF8");
  EXPECT_TRUE(image.notes.empty());
  EXPECT_TRUE(image.placements.empty());
}

TEST(MapFileImage, NotesAndPlacementsAreReadInFileOrder) {
  kit::MapFileSpec s;
  s.notes.resize(2);
  s.notes[0].event = 11, s.notes[0].x = 5, s.notes[0].y = -7.5f, s.notes[0].z = 250, s.notes[0].values[7] = 9;
  s.notes[1].event = 12, s.notes[1].box.max.y = 450;
  s.placements = {{3, 7, 1, 2, 3}, {4, 0, -1, -2, -3}};
  const auto bytes = kit::map_file(s);
  ASSERT_EQ(bytes.size(), 154u + 2 * 84 + 2 * 16);
  MapFileImage image;
  ASSERT_TRUE(parse_map_file(bytes, image));
  ASSERT_EQ(image.notes.size(), 2u);
  EXPECT_EQ(image.notes[0].event, 11);
  EXPECT_EQ(image.notes[0].x, 5.0f);
  EXPECT_EQ(image.notes[0].y, -7.5f);
  EXPECT_EQ(image.notes[0].z, 250.0f);
  EXPECT_EQ(image.notes[0].values[7], 9u);
  EXPECT_EQ(image.notes[1].event, 12);
  EXPECT_EQ(image.notes[1].box.max.y, 450.0f);
  ASSERT_EQ(image.placements.size(), 2u);
  EXPECT_EQ(image.placements[0].type, 3);
  EXPECT_EQ(image.placements[0].spare, 7);
  EXPECT_EQ(image.placements[1].z, -3.0f);
}

// A file shorter than its counts demand, or with a negative count, is refused whole.
TEST(MapFileImage, CountsTheFileCannotHoldAreRefused) {
  struct Case {
    const char* what;
    std::optional<std::int32_t> notes, placements;
    int note_list, placement_list;
    int cut;  // bytes taken off the end
  };
  const Case cases[] = {
      {"shorter than the header", {}, {}, 0, 0, 1},
      {"negative note count", -1, {}, 0, 0, 0},
      {"huge note count", 0x7FFFFFFF, {}, 1, 0, 0},
      {"note count past the end", 2, {}, 1, 0, 0},
      {"last note cut short", {}, {}, 2, 0, 1},
      {"negative placement count", {}, -5, 1, 0, 0},
      {"huge placement count", {}, 0x10000000, 0, 1, 0},
      {"last placement cut short", {}, {}, 1, 2, 1},
  };
  for (const Case& c : cases) {
    kit::MapFileSpec s;
    s.notes.resize(std::size_t(c.note_list));
    s.placements.resize(std::size_t(c.placement_list));
    s.note_count = c.notes;
    s.placement_count = c.placements;
    auto bytes = kit::map_file(s);
    bytes.resize(bytes.size() - std::size_t(c.cut));
    MapFileImage image;
    EXPECT_FALSE(parse_map_file(bytes, image)) << c.what;
  }
}

// A name of sixteen Big5 characters fills its 32-byte field with no NUL: every byte of it
// reaches the map record.
TEST_F(SampleMapTest, ANameThatFillsItsFieldIsKeptWhole) {
  std::string name;
  for (int i = 0; i < 16; ++i) name += "\xA7\xF8";
  kit::MapFileSpec s = village_like(203);
  s.name = name;
  MapFileImage image;
  ASSERT_TRUE(parse_map_file(kit::map_file(s), image));
  EXPECT_EQ(std::string(image.name), name);
  write_map(s);
  load_map(&map_record, 203);
  EXPECT_EQ(std::string(map_record.name, strnlen(map_record.name, sizeof map_record.name)), name);
}

TEST_F(SampleMapTest, TheVillageLoadsItsWorldGridRowAndTriggerBox) {
  map_record.tint = 0;  // a tint of 0 is no colour to draw in: the load makes it "none"
  load_map(&map_record, fixtures::sample_village);
  EXPECT_TRUE(log_lines().empty());
  EXPECT_EQ(map_record.map_number, fixtures::sample_village);
  EXPECT_STREQ(map_record.name, "\xB2M\xA4\xF4\xA7\xF8");
  EXPECT_EQ(map_record.map_flags, 0x40);  // the village's row: a minimap
  ASSERT_NE(map_world, nullptr);
  EXPECT_TRUE(map_world->grid_built);
  EXPECT_EQ(map_grid_count[0], 2);
  EXPECT_EQ(map_grid_count[2], 2);
  EXPECT_EQ(map_grid_cell[0], 3000.0f);
  EXPECT_EQ(map_grid_origin[1], 0.0f);
  const std::uint32_t counts[3] = {map_record.grid_words[9], map_record.grid_words[10], map_record.grid_words[11]};
  EXPECT_EQ(counts[0], 2u) << "the grid's cell counts, x, y and z";
  EXPECT_EQ(counts[1], std::uint32_t(map_grid_count[1]));
  EXPECT_EQ(counts[2], 2u);
  // Words 3 to 8: the grid's lowest and highest corners, x, y and z, as float bits.
  const CollArray* grid = map_world->lpCollArray.get();
  ASSERT_NE(grid, nullptr);
  const float corners[6] = {grid->min[0], grid->min[1], grid->min[2], grid->max[0], grid->max[1], grid->max[2]};
  for (int i = 0; i < 6; ++i) {
    float word = 0;
    std::memcpy(&word, &map_record.grid_words[3 + i], sizeof word);
    EXPECT_EQ(word, corners[i]) << "word " << 3 + i;
  }
  EXPECT_NE(grid->max[1], grid->max[2]) << "a grid whose corner tells y from z";
  EXPECT_EQ(map_record.tint, map_tint_none);
  ASSERT_EQ(map_record.note_count, 1);
  EXPECT_EQ(map_record.notes->event, kit::sample_to_path_talk);
  EXPECT_EQ(map_record.notes->disabled, 0);
  ASSERT_EQ(effect_list().size(), 1u);
  EXPECT_EQ(effect_list().front().type, kit::sample_smoke);
}

// A map's scrolling texture is looked up among its own world's textures, whatever map was
// loaded before it: on the village after the path, the plaster scrolls and nothing else does.
TEST_F(SampleMapTest, AScrollingTextureIsFoundInTheWorldOfTheMapLoaded) {
  fixtures::MapsDat db;
  db.index = {{fixtures::sample_path, 0, 0, 0, 0}, {fixtures::sample_village, 0, 0, 1, 0}};
  db.uv_rows = {{fixtures::sample_village, std::uint16_t(kit::village_plaster_tex), 2500, 0}};
  close_maps_data();
  dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
  open_maps_data();
  load_map(&map_record, fixtures::sample_path);
  load_map(&map_record, fixtures::sample_village);
  ASSERT_NE(map_world, nullptr);
  std::vector<float> before;
  for (const G3dWldObj& o : map_world->objects) before.push_back(o.vertices.empty() ? 0.0f : o.vertices[0].u);
  scroll_world_textures(map_world, 0);
  int scrolled = 0;
  for (std::size_t i = 0; i < map_world->objects.size(); ++i) {
    const G3dWldObj& o = map_world->objects[i];
    if (o.vertices.empty()) continue;
    SCOPED_TRACE(i);
    const bool plaster = o.tex_no == kit::village_plaster_tex;
    EXPECT_FLOAT_EQ(o.vertices[0].u, before[i] + (plaster ? 0.25f : 0.0f));
    scrolled += plaster;
  }
  EXPECT_GT(scrolled, 0);
  // Left and entered again (a battle's return, a talk that sends the party on within the map),
  // the world comes fresh from its file: the plaster scrolls from its first place again.
  unload_map();
  load_map(&map_record, fixtures::sample_village);
  ASSERT_NE(map_world, nullptr);
  ASSERT_EQ(map_world->objects.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!map_world->objects[i].vertices.empty()) {
      EXPECT_FLOAT_EQ(map_world->objects[i].vertices[0].u, before[i]) << i;
    }
  }
}

TEST_F(SampleMapTest, NotesComeInReverseOrderAndAFlaggedOneLoadsDisabled) {
  kit::MapFileSpec s = village_like(200);
  s.notes.resize(5);
  s.notes[0].event = 0xFFFF;  // the highest talk number
  s.notes[1].event = 31;
  s.notes[2].event = 32;
  s.notes[3].event = -1;      // no talk has this number: skipped, reported
  s.notes[4].event = 70000;   // nor this
  s.placements = {{0, 0, 1, 1, 1},
                  {std::uint16_t(kit::sample_sparkle_burst), 0, 5, 6, 7},
                  {std::uint16_t(effect_def_count), 0, 8, 9, 10},
                  {6000, 0, 0, 0, 0}};
  write_map(s);
  // The last definition the effect file holds is an effect like the first.
  std::map<int, EffectDef> defs = kit::sample_effect_defs();
  defs[effect_def_count] = defs.at(kit::sample_sparkle_burst);
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file(defs)));
  // A talk on another map switched box 32 off, and the highest box off and on again: the map flags
  // it left decide how the boxes load here.
  ASSERT_EQ(map_record.notes, nullptr) << "no box of these talks where the talk ran";
  enable_map_note(32, 0);
  enable_map_note(0xFFFF, 0);
  enable_map_note(0xFFFF, 1);
  load_map(&map_record, 200);
  ASSERT_EQ(map_record.note_count, 3);
  EXPECT_EQ(map_record.notes->event, 32);
  EXPECT_EQ(map_record.notes->disabled, 1);
  EXPECT_EQ(map_record.notes->next->event, 31);
  EXPECT_EQ(map_record.notes->next->disabled, 0);
  EXPECT_EQ(map_record.notes->next->rearm, 0);
  EXPECT_EQ(map_record.notes->next->next->event, 0xFFFF);
  EXPECT_EQ(map_record.notes->next->next->disabled, 0) << "switched on again";
  // Types 0 and past the definitions are no effect at all.
  ASSERT_EQ(effect_list().size(), 2u);
  EXPECT_EQ(effect_list().front().x, 5.0f);
  EXPECT_EQ(effect_list().back().x, 8.0f);
  for (const EffectListNode& node : effect_list()) EXPECT_NE(node.emitter, nullptr) << node.type;
  EXPECT_TRUE(logged("[-1]"));
  EXPECT_TRUE(logged("[70000]"));
}

// Event 0 is a talk number like any other: its note loads, unreported.
TEST_F(SampleMapTest, ANoteOfEventZeroLoads) {
  kit::MapFileSpec s = village_like(202);
  s.notes.resize(1);
  s.notes[0].event = 0;
  write_map(s);
  load_map(&map_record, 202);
  ASSERT_EQ(map_record.note_count, 1);
  EXPECT_EQ(map_record.notes->event, 0);
  EXPECT_FALSE(logged("[0]"));
}

TEST_F(SampleMapTest, AMissingOrDamagedFileIsReportedAndChangesNothing) {
  load_map(&map_record, fixtures::sample_village);
  for (int damaged = 0; damaged <= 1; ++damaged) {
    kit::MapFileSpec s = village_like(201);
    s.note_count = 3;  // no notes follow
    if (damaged) write_map(s);
    reset_debug_log(nullptr);
    load_map(&map_record, 201);
    EXPECT_EQ(log_lines(), std::vector<std::string>{no_file(201)});
    EXPECT_EQ(map_record.map_number, fixtures::sample_village);
    EXPECT_EQ(map_record.note_count, 1);
    EXPECT_NE(map_world, nullptr);
  }
}

TEST_F(SampleMapTest, Map65000TakesNoRowOfTheMapDatabase) {
  write_map(village_like(65000));
  write_map(village_like(300));
  map_record.map_flags = 0x1234;
  load_map(&map_record, 65000);
  EXPECT_EQ(map_record.map_flags, 0x1234);
  EXPECT_TRUE(log_lines().empty());
  load_map(&map_record, 300);  // no row either, but asked for: reported, the flags kept
  EXPECT_EQ(log_lines(), std::vector<std::string>{no_index});
  EXPECT_EQ(map_record.map_flags, 0x1234);
}

// A map whose world does not load has no world, and the grid's globals keep the last map's
// values (the arrival places the leader by that origin); no probe reads a cell without a world.
TEST_F(SampleMapTest, AMapWithoutAWorldKeepsTheLastMapsGrid) {
  load_map(&map_record, fixtures::sample_village);
  ASSERT_NE(map_world, nullptr);
  int counts[3];
  float origin[3], cells[3];
  for (int i = 0; i < 3; ++i) counts[i] = map_grid_count[i], origin[i] = map_grid_origin[i], cells[i] = map_grid_cell[i];
  ASSERT_GT(counts[0], 0);
  kit::MapFileSpec s = village_like(202);
  s.map_act = 0;
  write_map(s);
  load_map(&map_record, 202);
  EXPECT_TRUE(logged("load_map(...)  MapMemory(...)\xBF\xF9\xBB~!!"));
  EXPECT_EQ(map_world, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map_grid_count[i], counts[i]);
    EXPECT_EQ(map_grid_origin[i], origin[i]);
    EXPECT_EQ(map_grid_cell[i], cells[i]);
  }
  int ix = -1, iz = -1;
  EXPECT_FALSE(map_cell_at(origin[0] + cells[0] / 2, origin[2] + cells[2] / 2, &ix, &iz)) << "no cell without a world";
}

// A world with no collision grid loads with the grid globals cleared: the floor probes find no
// cell to read, and nothing of the map before stays behind.
TEST_F(SampleMapTest, AWorldWithoutACollisionGridLoadsWithTheGridCleared) {
  kit::WldSpec world = kit::village_world();
  world.has_grid = false;
  dir.write("MODEL/MP00001.WLD", fixtures::as_string(kit::wld_file(world, kit::WldStorage::PackedLibrary)));
  for (int i = 0; i < 3; ++i) map_grid_count[i] = 4, map_grid_cell[i] = 3000.0f;
  load_map(&map_record, fixtures::sample_village);
  ASSERT_NE(map_world, nullptr);
  EXPECT_EQ(map_world->lpCollArray, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map_grid_count[i], 0);
    EXPECT_EQ(map_grid_cell[i], 0.0f);
  }
}

TEST(MapCells, WithoutACountBlockNothingIsCounted) {
  EXPECT_EQ(dec_map_cell_count(10, 0, 10), 0);
  EXPECT_EQ(get_map_cell_count(0, 0, 0), -1);
}

}  // namespace
