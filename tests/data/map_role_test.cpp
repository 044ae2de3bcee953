// The map role table built from placement rows, the rows as saved state, role variables and
// the maprole.txt dump.
#include "data/map_role.h"

#include <cstring>
#include <filesystem>

#include "core/byte_reader.h"
#include "data/byte_writer.h"
#include "data/maprole_txt.h"
#include "data/maps_db.h"
#include "data/role_rows.h"
#include "data/role_rows_seams.h"
#include "data/role_vars.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/role_move.h"
#include "g3d/act_archive.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/maps_writer.h"

namespace {
using namespace fixtures;

MapsRoleRow row(std::uint16_t map, std::uint16_t id, std::uint16_t state = 0) {
  MapsRoleRow r;
  r.MapID = map, r.RoleID = id, r.flagEx = 2, r.ACT = 3001, r.QQ = 4, r.DIR = 90;
  r.X = 100, r.Y = -10, r.Z = 300, r.TALK = 7, r.AI = 8, r.STATE = state;
  return r;
}

class MapRoles : public data_test::DataTest {
 protected:
  void load() {
    write("maps.dat", maps_dat(db));
    open_maps_data();
  }
  MapsDat db;
};

TEST_F(MapRoles, AMapsRolesAreBuiltFromItsRowsInTableOrder) {
  db.roles = {row(1, 1001, 0x0100), row(2, 2001), row(1, 0), row(1, 1002, 0x8000)};
  db.roles[3].X = 55;
  db.act_rows = {{3001, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  db.scales = {{1001, 200, 90}, {1002, 300, 0}};
  load();
  gmMapRole[0].X = 12.5f;  // party entries keep their fields
  set_role_var_row(1002, 0, 41);
  set_role_var_row(1002, 1, 42);
  EXPECT_EQ(read_maps_role(1), 1);
  ASSERT_EQ(gmMapRoleCount, 6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gmMapRole[i].RoleID, 0xFF01 + i);
  EXPECT_FLOAT_EQ(gmMapRole[0].X, 12.5f);
  const MapRole& a = gmMapRole[4];
  EXPECT_EQ(a.RoleID, 1001);
  EXPECT_EQ(a.flagEx, 2);
  EXPECT_EQ(a.anim.act, 3001);
  EXPECT_EQ(a.anim.qq, 4);
  EXPECT_EQ(a.TALK, 7);
  EXPECT_EQ(a.AI, 8);
  EXPECT_EQ(a.STATE, 0x0100u);
  EXPECT_FLOAT_EQ(a.DIR, 90.0f);
  EXPECT_FLOAT_EQ(a.X, 100.0f);
  EXPECT_FLOAT_EQ(a.Y, -10.0f);  // the stored word is signed
  EXPECT_FLOAT_EQ(a.Z, 300.0f);
  EXPECT_EQ(a.fade_alpha, 255);
  EXPECT_EQ(a.act_rows[0], 1);
  EXPECT_EQ(a.act_rows[4], 2);
  EXPECT_FLOAT_EQ(a.collision_radius, 0.0f);  // STATE bit 8: half the model box (none loaded here)
  EXPECT_FLOAT_EQ(a.head_height, -15.0f);
  EXPECT_FLOAT_EQ(a.scale, 2.0f);
  EXPECT_EQ(a.opacity, 90);
  const MapRole& b = gmMapRole[5];
  EXPECT_EQ(b.RoleID, 1002);
  EXPECT_FLOAT_EQ(b.collision_radius, 50.0f);
  EXPECT_FLOAT_EQ(b.scale, 0.0f);  // its role-variable row comes after the scale row
  EXPECT_EQ(b.var[0], 41);
  EXPECT_EQ(b.var[1], 42);
  EXPECT_EQ(player_role_index, 5);  // STATE bit 15
  EXPECT_FLOAT_EQ(map_entry_pos.x, 55.0f);
  EXPECT_FLOAT_EQ(map_entry_pos.y, -10.0f);
  EXPECT_TRUE(messages().empty());
}

TEST_F(MapRoles, TheControlledRoleIsAnEntryOfTheCurrentTableFromTheFirstOn) {
  gmMapRoleCount = 3;
  struct Case {
    int index;
    MapRole* role;
  } cases[] = {{0, &gmMapRole[0]}, {2, &gmMapRole[2]}, {3, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    player_role_index = c.index;
    EXPECT_EQ(controlled_map_role(), c.role);
  }
  player_role_index = 0;
}

TEST_F(MapRoles, RoleVariablesAreAddressedByNumber) {
  MapRole role;
  role.RoleID = 1234, role.TALK = 5, role.AI = 6;
  *role_var(role, 3) = 33;
  EXPECT_EQ(role.var[2], 33);
  EXPECT_EQ(*role_var(role, 7), 1234);
  EXPECT_EQ(*role_var(role, 8), 5);
  EXPECT_EQ(*role_var(role, 9), 6);
  *role_var(role, 11) = 1;
  EXPECT_EQ(role.var_high[1], 1);
  *role_var(role, 16) = 16;  // the last one
  EXPECT_EQ(role.var_high[6], 16);
  EXPECT_EQ(role_var(role, 0), nullptr);
  EXPECT_EQ(role_var(role, 17), nullptr);
}

TEST_F(MapRoles, DuplicateRoleIdsAreReportedAndLeftOut) {
  db.roles = {row(1, 1001), row(1, 1001), row(1, 1003)};
  load();
  read_maps_role(1);
  ASSERT_EQ(gmMapRoleCount, 6);
  EXPECT_EQ(gmMapRole[5].RoleID, 1003);
  EXPECT_EQ(gmMapRole[6].RoleID, 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{"read_maps_role(...)\xBF\xF9\xBB~!!\xA8\xA4\xA6\xE2ID[1001]\xAD\xAB\xBD\xC6"}));
}

TEST_F(MapRoles, AFullTableIsReportedOnce) {
  const std::string full = "read_maps_role(...) \xBF\xF9\xBB~  \xA8\xA4\xA6\xE2 BUFFER \xA4x\xBA\xA1";
  for (int rows : {300, 252}) {
    db.roles.clear();
    for (int i = 0; i < rows; ++i) db.roles.push_back(row(1, static_cast<std::uint16_t>(2000 + i)));
    load();
    clear_messages();
    read_maps_role(1);
    EXPECT_EQ(gmMapRoleCount, map_role_capacity) << rows;
    EXPECT_EQ(gmMapRole[255].RoleID, 2251) << rows;
    EXPECT_EQ(messages(), (std::vector<std::string>{full})) << rows;
  }
  EXPECT_EQ(add_maps_role(1, 2260), 1);  // no room: reported, but the row moves to the map
  EXPECT_EQ(gmMapRoleCount, map_role_capacity);
}

// A role a script adds into the table's last place fills it, which is reported; an add with room
// to spare reports nothing.
TEST_F(MapRoles, AnAddThatFillsTheTableIsReported) {
  const std::string full = "read_maps_role(...) \xBF\xF9\xBB~  \xA8\xA4\xA6\xE2 BUFFER \xA4x\xBA\xA1";
  const struct {
    int rows;
    std::vector<std::string> reported;
  } cases[] = {{250, {}}, {251, {full}}};
  for (const auto& c : cases) {
    db.roles.clear();
    for (int i = 0; i < c.rows; ++i) db.roles.push_back(row(1, static_cast<std::uint16_t>(2000 + i)));
    db.roles.push_back(row(2, 5000));
    load();
    read_maps_role(1);
    clear_messages();
    EXPECT_EQ(add_maps_role(1, 5000), 1);
    EXPECT_EQ(gmMapRoleCount, 4 + c.rows + 1) << c.rows;
    EXPECT_EQ(messages(), c.reported) << c.rows;
  }
}

// A script adding a role to a full map: the role is not added, the full table is reported, but
// its row still moves to the map.
TEST_F(MapRoles, AddingToAFullTableIsReportedAndStillMovesTheRow) {
  for (int i = 0; i < 260; ++i) db.roles.push_back(row(1, static_cast<std::uint16_t>(2000 + i)));
  db.roles.push_back(row(2, 5000));
  load();
  read_maps_role(1);
  ASSERT_EQ(gmMapRoleCount, map_role_capacity);
  clear_messages();
  EXPECT_EQ(add_maps_role(1, 5000), 1);
  EXPECT_EQ(gmMapRoleCount, map_role_capacity);
  EXPECT_EQ(gmMapRole[map_role_capacity - 1].RoleID, 2251);
  EXPECT_EQ(get_maps_role_map(5000), 1);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"read_maps_role(...) \xBF\xF9\xBB~  \xA8\xA4\xA6\xE2 BUFFER \xA4x\xBA\xA1"}));
}

TEST_F(MapRoles, MarkedRolesGetMinimapMarkersUnlessHidden) {
  db.roles = {row(1, 1135), row(1, 1136, 0x1), row(1, 1140), row(1, 1130), row(1, 1139), row(1, 1129)};
  db.roles[0].DIR = 450;
  load();
  minimap.Clear();
  read_maps_role(1);
  const MinimapMarker* m = minimap.FindMarker(1135);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, 6);
  EXPECT_EQ(m->colour, 0xFFFF0000u);
  EXPECT_FLOAT_EQ(m->angle, 90.0f);
  EXPECT_EQ(m->size, 5);
  EXPECT_EQ(minimap.FindMarker(1136), nullptr);  // STATE bit 0
  EXPECT_EQ(minimap.FindMarker(1140), nullptr);
  EXPECT_EQ(minimap.FindMarker(1129), nullptr);
  // Roles 1130 to 1139 are marked, labelled 1 to 10.
  for (const auto& [id, label] : {std::pair{1130, 1}, std::pair{1139, 10}}) {
    const MinimapMarker* edge = minimap.FindMarker(static_cast<std::uint16_t>(id));
    ASSERT_NE(edge, nullptr) << id;
    EXPECT_EQ(edge->label, label) << id;
  }
}

TEST_F(MapRoles, AddingARoleMovesItsRowAndAppendsIt) {
  db.roles = {row(2, 3001, 0x8000), row(1, 1001)};
  load();
  read_maps_role(1);
  EXPECT_EQ(add_maps_role(1, 0), 0);
  EXPECT_EQ(add_maps_role(1, 4444), 1);  // no row: nothing
  EXPECT_EQ(gmMapRoleCount, 5);
  EXPECT_EQ(add_maps_role(1, 3001), 1);
  ASSERT_EQ(gmMapRoleCount, 6);
  EXPECT_EQ(gmMapRole[5].RoleID, 3001);
  EXPECT_EQ(get_maps_role_map(3001), 1);
  EXPECT_EQ(player_role_index, 5);
}

// A role a script adds to the map takes its row's fields and nothing the map load adds: no ACT
// rows, no scale or opacity, no role variables and no minimap marker.
TEST_F(MapRoles, AnAddedRoleTakesOnlyItsRowsFields) {
  db.roles = {row(2, 1135)};
  db.act_rows = {{3001, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  db.scales = {{1135, 200, 90}};
  load();
  read_maps_role(1);
  set_role_var_row(1135, 0, 41);
  minimap.Clear();
  ASSERT_EQ(add_maps_role(1, 1135), 1);
  ASSERT_EQ(gmMapRoleCount, 5);
  const MapRole& added = gmMapRole[4];
  EXPECT_EQ(added.RoleID, 1135);
  EXPECT_EQ(added.anim.act, 3001);
  EXPECT_FLOAT_EQ(added.X, 100.0f);
  EXPECT_EQ(added.act_rows[0], 0);
  EXPECT_FLOAT_EQ(added.scale, 0.0f);
  EXPECT_EQ(added.opacity, 0);
  EXPECT_EQ(added.var[0], 0);
  EXPECT_EQ(minimap.FindMarker(1135), nullptr);
}

// A role's size comes from its animation's box: half the box's width is its collision radius
// (STATE bit 8) and the box's top less 15 its head height, for a role a script adds as for one
// read with its map.
TEST_F(MapRoles, RolesTakeTheirSizeFromTheirAnimationsBox) {
  const std::string act_dir = (dir.path() / "ACT").string();
  std::filesystem::create_directories(act_dir);
  std::vector<std::vector<std::uint8_t>> scripts(5);
  scripts[4] = kit::act_script("BX -40 0 -40 0 40 120 40 0; ED; O2");  // the rows' QQ is 4
  kit::write_act_archives(act_dir, {{3001, kit::act_block(scripts)}});
  Set_3dActPath(act_dir.c_str());
  Act_Memoryer_SetSize(act_default_budget);
  ASSERT_EQ(Init_3dAct(), 1);
  db.roles = {row(1, 1001, 0x0100), row(2, 1002, 0x0100)};
  load();
  read_maps_role(1);
  EXPECT_EQ(add_maps_role(1, 1002), 1);
  ASSERT_EQ(gmMapRoleCount, 6);
  for (const MapRole& role : {gmMapRole[4], gmMapRole[5]}) {
    EXPECT_FLOAT_EQ(role.collision_radius, 20.0f) << role.RoleID;
    EXPECT_FLOAT_EQ(role.head_height, 105.0f) << role.RoleID;
  }
  Close_3dAct();
}

TEST_F(MapRoles, GetMapsRoleAnswersTheLiveStateBeforeTheStoredRow) {
  db.roles = {row(1, 1001), row(2, 2001)};
  load();
  read_maps_role(1);
  gmMapRole[4].X = 777.0f;
  gmMapRole[0].X = 55.0f;
  MapRole out;
  std::uint16_t map = 99;
  EXPECT_EQ(get_maps_role(1001, &out, &map), 1);
  EXPECT_FLOAT_EQ(out.X, 777.0f);
  EXPECT_EQ(map, 99);
  EXPECT_EQ(get_maps_role(0xFF01, &out, &map), 1);  // the leader, first in the table
  EXPECT_FLOAT_EQ(out.X, 55.0f);
  EXPECT_EQ(get_maps_role(2001, &out, &map), 1);
  EXPECT_EQ(map, 2);
  EXPECT_FLOAT_EQ(out.X, 100.0f);
  EXPECT_FLOAT_EQ(out.Y, -10.0f);
  EXPECT_EQ(get_maps_role(0, &out, &map), 0);
  EXPECT_EQ(get_maps_role(5555, &out, &map), 0);
}

TEST_F(MapRoles, StateIsKeptAcrossMapChangesThroughTheRows) {
  db.roles = {row(1, 1001), row(1, 1002)};
  load();
  map_record.map_number = 1;
  read_maps_role(1);
  MapRole& walker = gmMapRole[4];
  walker.X = 359.9f, walker.Y = -2.5f, walker.Z = 70000.0f, walker.DIR = 359.9f;
  walker.STATE = 0x40000 | 0x80000 | 0x10 | 0x10000;
  walker.kept_dir = 180.0f;
  walker.anim.qq = 9;
  gmMapRole[5].RoleID = 0xFFFF;  // retired by a script: never written back
  gmMapRole[0].X = 1.0f;
  save_all_maps_role();
  EXPECT_EQ(walker.STATE, 0x10u | 0x10000u);  // the temporary turn is undone
  EXPECT_FLOAT_EQ(walker.DIR, 180.0f);
  EXPECT_FLOAT_EQ(walker.turn_dir, 180.0f);
  read_maps_role(2);
  read_maps_role(1);
  const MapRole& back = gmMapRole[4];
  EXPECT_EQ(back.RoleID, 1001);
  EXPECT_FLOAT_EQ(back.X, 359.0f);
  EXPECT_FLOAT_EQ(back.Y, -2.0f);
  EXPECT_FLOAT_EQ(back.Z, 4464.0f);  // 70000 cut to its low 16 bits, as the game stores it
  EXPECT_FLOAT_EQ(back.DIR, 180.0f);
  EXPECT_EQ(back.anim.qq, 0);
  EXPECT_EQ(back.STATE, 0x10u);  // the row keeps the low 16 bits
  EXPECT_EQ(gmMapRole[5].RoleID, 1002);
}

// Saving writes back the roles on the map and nothing else: an empty row (RoleID 0) of the
// table keeps its fields.
TEST_F(MapRoles, SavingTheMapsRolesLeavesEmptyRowsAlone) {
  db.roles = {row(1, 1001), row(2, 0)};
  load();
  map_record.map_number = 1;
  read_maps_role(1);
  save_all_maps_role();
  const long pos = find_maps_role_row(0);
  ASSERT_GE(pos, 0);
  const MapsRoleRow empty = read_maps_role_row(static_cast<std::size_t>(pos));
  EXPECT_EQ(empty.MapID, 2);
  EXPECT_EQ(empty.X, 100);
  EXPECT_EQ(empty.TALK, 7);
}

TEST_F(MapRoles, OutOfRangeFloatsAreStoredWithoutUndefinedConversions) {
  db.roles = {row(1, 1001)};
  load();
  MapRole role;
  role.RoleID = 1001;
  role.X = 1e20f, role.Y = -1e20f, role.Z = std::numeric_limits<float>::quiet_NaN(), role.DIR = -1.0f;
  save_maps_role(3, &role);
  MapsRoleRow r = read_maps_role_row(static_cast<std::size_t>(find_maps_role_row(1001)));
  EXPECT_EQ(r.MapID, 3);
  EXPECT_EQ(r.X, 0xFFFF);   // saturated to 2^31 - 1, low 16 bits
  EXPECT_EQ(r.Y, 0);        // saturated to -2^31, low 16 bits
  EXPECT_EQ(r.Z, 0);
  EXPECT_EQ(r.DIR, 0xFFFF);
}

TEST_F(MapRoles, RowSettersChangeTheFirstRowOfTheRole) {
  db.roles = {row(1, 1001, 0x0006), row(2, 1001)};
  load();
  EXPECT_EQ(set_maps_role_state(1001, 0x0004, 0), 1);
  EXPECT_EQ(get_maps_role_state(1001), 0x0002);
  EXPECT_EQ(set_maps_role_state(1001, 0x0100, 1), 1);
  EXPECT_EQ(get_maps_role_state(1001), 0x0102);
  EXPECT_EQ(set_maps_role_state(9999, 1, 1), 0);
  EXPECT_EQ(get_maps_role_state(9999), 0);
  set_maps_role_map(1001, 5);
  EXPECT_EQ(get_maps_role_map(1001), 5);
  EXPECT_EQ(get_maps_role_map(9999), 0);
  set_maps_role_xyz(1001, 10.9f, -3.7f, 20.2f);
  EXPECT_EQ(set_maps_role_dir(1001, 359.9f), 1);
  EXPECT_EQ(set_maps_role_talk(1001, 11), 1);
  EXPECT_EQ(set_maps_role_ai(1001, 12), 1);
  EXPECT_EQ(set_maps_role_qq(1001, 13), 1);
  EXPECT_EQ(set_maps_role_act(1001, 14), 1);
  EXPECT_EQ(set_maps_role_flagex(1001, 0x10), 1);
  for (int (*setter)(std::uint16_t, std::uint16_t) :
       {set_maps_role_talk, set_maps_role_ai, set_maps_role_qq, set_maps_role_act, set_maps_role_flagex})
    EXPECT_EQ(setter(9999, 1), 0);
  EXPECT_EQ(set_maps_role_dir(9999, 1.0f), 0);
  MapsRoleRow r = read_maps_role_row(static_cast<std::size_t>(find_maps_role_row(1001)));
  EXPECT_EQ(r.X, 10);
  EXPECT_EQ(r.Y, -3);
  EXPECT_EQ(r.Z, 20);
  EXPECT_EQ(r.DIR, 359);
  EXPECT_EQ(r.TALK, 11);
  EXPECT_EQ(r.AI, 12);
  EXPECT_EQ(r.QQ, 13);
  EXPECT_EQ(r.ACT, 14);
  EXPECT_EQ(r.flagEx, 0x12);
  MapsRoleRow second = read_maps_role_row(static_cast<std::size_t>(find_maps_role_row(1001)) + maps_role_row_size);
  EXPECT_EQ(second.MapID, 2);  // the later row is never touched
  EXPECT_EQ(second.TALK, 7);
  EXPECT_EQ(maps_role_row_block().size(), 2 * maps_role_row_size);
}

// A placement table at the pool's end whose last row is cut short: that row is no role's, so no
// setter writes it past the pool and a save stores only the whole rows.
TEST_F(MapRoles, ARowCutShortByThePoolEndIsNoRow) {
  ByteWriter w;
  for (std::uint16_t v : {1, 1001, 2, 3001, 4, 90, 100, 0, 300, 7, 8, 0}) w.u16(v);
  for (std::uint16_t v : {1, 1002, 2, 3001, 4, 90}) w.u16(v);  // half a row, no end mark
  db.raw_tables[maps_role_rows] = w.bytes();
  for (int k = maps_role_rows + 1; k <= maps_table_count; ++k) db.raw_tables[k] = {};
  load();
  EXPECT_EQ(find_maps_role_row(1002), -1);
  EXPECT_EQ(set_maps_role_talk(1002, 11), 0);
  EXPECT_EQ(set_maps_role_state(1002, 0x0100, 1), 0);
  EXPECT_EQ(get_maps_role_map(1002), 0);
  EXPECT_EQ(set_maps_role_talk(1001, 11), 1);
  EXPECT_EQ(maps_role_row_block().size(), maps_role_row_size);
}

TEST_F(MapRoles, TheCapStepReportsWhatIsMissing) {
  db.roles = {row(1, 1001)};
  load();
  read_maps_role(1);
  apply_cap(1001, 1);
  apply_cap(4242, 1);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "\xBF\xF9\xBB~ : \xA8\xA4\xA6\xE2ID:1001 \xA8S\xA6\xB3""Cap\xB8\xEA\xAE\xC6",
                            "\xBF\xF9\xBB~ : \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID:4242"}));
}

class RoleVars : public MapRoles {
 protected:
  RoleVars() { load(); }
  std::uint16_t value(int row, int index) {
    return ByteReader(gmRoleVar, role_var_block_size).u16_at(std::size_t(row) * 18 + 2 + 2 * std::size_t(index));
  }
};

TEST_F(RoleVars, SettingCreatesTheRowOnceAndKeepsOtherValues) {
  EXPECT_EQ(set_role_var_row(1001, 0, 5), 0);
  EXPECT_EQ(set_role_var_row(1001, 4, 6), 1);
  EXPECT_EQ(set_role_var_row(1002, 7, 9), 0);
  EXPECT_EQ(value(0, 0), 5);
  EXPECT_EQ(value(0, 4), 6);
  EXPECT_EQ(value(1, 7), 9);
  EXPECT_EQ(set_role_var_row(1001, 8, 1), 0);  // indices 0-7 only
  EXPECT_EQ(set_role_var_row(0, 0, 1), 0);     // RoleID 0 marks a free row
  EXPECT_EQ(gmRoleVar[2 * 18], 0);
}

TEST_F(RoleVars, AddingSaturatesAt0xFFFF) {
  EXPECT_EQ(add_role_var_row(1001, 1, 0xFFF8), 0);
  EXPECT_EQ(add_role_var_row(1001, 1, 10), 1);
  EXPECT_EQ(value(0, 1), 0xFFFF);
  EXPECT_EQ(add_role_var_row(1001, 7, 3), 1);  // the last index
  EXPECT_EQ(value(0, 7), 3);
  EXPECT_EQ(add_role_var_row(1001, 8, 3), 0);  // indices 0-7 only
}

// A sum one past the top stays at the top; it does not wrap to 0.
TEST_F(RoleVars, AddingOnePastTheTopKeeps0xFFFF) {
  EXPECT_EQ(add_role_var_row(1001, 2, 0xFFFF), 0);
  EXPECT_EQ(add_role_var_row(1001, 2, 1), 1);
  EXPECT_EQ(value(0, 2), 0xFFFF);
}

TEST_F(RoleVars, IndexTwoIsVariableThreeAndTheScaleTimesAHundred) {
  MapRole role;
  role.RoleID = 1001;
  EXPECT_EQ(load_role_vars(&role), 0);
  EXPECT_EQ(set_role_var_scale(1001, -0.5f), 0);
  EXPECT_EQ(set_role_var_row(1001, 0, 3), 1);
  EXPECT_EQ(load_role_vars(&role), 1);
  EXPECT_FLOAT_EQ(role.scale, -0.5f);
  EXPECT_EQ(role.var[0], 3);
  set_role_var_row(1001, 2, 150);  // variable 3 written by a script ...
  load_role_vars(&role);
  EXPECT_FLOAT_EQ(role.scale, 1.5f);  // ... reads back as the scale; saves rely on it
  EXPECT_EQ(role.var[2], 0);          // variables 3-8 are not restored
  EXPECT_EQ(set_role_var_scale(1001, 1e9f), 1);  // saturated, no undefined conversion
}

TEST_F(RoleVars, RestoringARowKeepsIndicesZeroToTwo) {
  set_role_var_row(1001, 5, 55);
  const std::uint16_t saved[4] = {1001, 1, 2, 3};
  EXPECT_EQ(put_role_var(saved), 1);
  EXPECT_EQ(value(0, 0), 1);
  EXPECT_EQ(value(0, 2), 3);
  EXPECT_EQ(value(0, 5), 55);
  const std::uint16_t fresh[4] = {1002, 4, 5, 6};
  EXPECT_EQ(put_role_var(fresh), 0);
  EXPECT_EQ(value(1, 2), 6);
  for (int i = 3; i < 8; ++i) EXPECT_EQ(value(1, i), 0);
}

TEST_F(RoleVars, AFullBlockIsReportedAndTheValueDropped) {
  for (int i = 0; i < role_var_row_count; ++i) set_role_var_row(static_cast<std::uint16_t>(1 + i), 0, 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(set_role_var_row(9000, 0, 1), 0);
  EXPECT_EQ(add_role_var_row(9000, 0, 1), 0);
  const std::uint16_t saved[4] = {9000, 1, 2, 3};  // a loaded save's row
  EXPECT_EQ(put_role_var(saved), 0);
  EXPECT_EQ(set_role_var_row(7281, 0, 2), 1);  // existing rows still change
  EXPECT_EQ(messages(), (std::vector<std::string>{"set_role_var_row(...) \xBF\xF9\xBB~  gmRoleVar \xA4w\xBA\xA1",
                                                  "add_role_var_row(...) \xBF\xF9\xBB~  gmRoleVar \xA4w\xBA\xA1",
                                                  "put_role_var(...) \xBF\xF9\xBB~  gmRoleVar \xA4w\xBA\xA1"}));
}

TEST_F(MapRoles, TheDumpWritesOneLinePerRow) {
  db.roles = {row(1, 1001, 0x2a), row(12, 40000)};
  db.roles[1].Y = 5;
  load();
  write_maprole_txt();
  const std::string expected =
      "\xA8\xA4\xA6\xE2...............\n"
      ";  \t\t  MapID   RoleID    flagEx   ACT    QQ    DIR      X       Y       Z         TALK     AI     STATE\n"
      "\t             1,   1001,      2,   3001,    4,   90,\t   100,     -10,     300,       7,        8,    2ah    ;\n"
      "\t            12,  40000,      2,   3001,    4,   90,\t   100,       5,     300,       7,        8,     0h    ;\n";
  EXPECT_EQ(dir.read("maprole.txt"), expected);
}

// The dump writes the rows as they are stored: a role on the current map that moved is dumped
// where it entered, since its row is written back only when the map is left or the game saved.
TEST_F(MapRoles, TheDumpWritesTheRowsAsStoredAlsoForTheCurrentMap) {
  db.roles = {row(1, 1001), row(12, 1002)};
  load();
  read_maps_role(1);
  map_record.map_number = 1;
  const int live = find_role(1001);
  ASSERT_NE(live, 0xFFFF);
  gmMapRole[live].X = 2345.7f, gmMapRole[live].Z = 678.2f, gmMapRole[live].DIR = 181.0f;
  gmMapRole[live].anim.qq = 9;
  write_maprole_txt();
  const std::string dump = dir.read("maprole.txt");
  EXPECT_NE(dump.find("\t             1,   1001,      2,   3001,    4,   90,\t   100,     -10,     300,"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\t            12,   1002,      2,   3001,    4,   90,\t   100,     -10,     300,"), std::string::npos)
      << dump;
  map_record.map_number = 0;
}

TEST_F(MapRoles, ADumpThatCannotBeWrittenShowsAMessageBox) {
  load();
  std::filesystem::create_directory(dir.path() / "maprole.txt");
  platform::clear_recorded_boxes();
  write_maprole_txt();
  ASSERT_EQ(platform::recorded_boxes().size(), 1u);
  EXPECT_EQ(platform::recorded_boxes()[0].text, "\xB5L\xAAk\xAB\xD8\xA5\xDF XXX.txt \xC0\xC9\xAE\xD7");
  EXPECT_EQ(platform::recorded_boxes()[0].caption, "\xBF\xF9\xBB~");
}

// Every id up to the party's range is a map role whose place is written back, the highest too.
TEST_F(MapRoles, SavingWritesBackEveryMapRoleUpToThePartysIds) {
  const std::uint16_t ids[] = {1, party_role_limit};
  db.roles = {row(1, ids[0]), row(1, ids[1])};
  load();
  map_record.map_number = 1;
  read_maps_role(1);
  ASSERT_EQ(gmMapRoleCount, 6);
  for (int i = 4; i < 6; ++i) gmMapRole[i].X = 250.0f + float(i);
  save_all_maps_role();
  for (std::uint16_t id : ids) {
    const long pos = find_maps_role_row(id);
    ASSERT_GE(pos, 0) << id;
    const int index = gmMapRole[4].RoleID == id ? 4 : 5;
    EXPECT_EQ(read_maps_role_row(static_cast<std::size_t>(pos)).X, 250 + index) << id;
  }
}

// A talk that brings a role onto the map takes it off again at its end by restoring the count of
// roles; the dump then takes that role from its row, not from what is left in the table.
TEST_F(MapRoles, TheDumpTakesOnlyTheRolesCountedOnTheMap) {
  db.roles = {row(1, 1001), row(2, 1002)};
  load();
  read_maps_role(1);
  map_record.map_number = 1;
  const int counted = gmMapRoleCount;
  add_maps_role(2, 1002);  // kept on map 2
  const int added = find_role(1002);
  ASSERT_NE(added, 0xFFFF);
  gmMapRole[added].X = 2345.0f;
  gmMapRoleCount = counted;  // the talk's end
  write_maprole_txt();
  const std::string dump = dir.read("maprole.txt");
  EXPECT_NE(dump.find("\t             2,   1002,      2,   3001,    4,   90,\t   100,"), std::string::npos) << dump;
  map_record.map_number = 0;
}

// Every role with an id loads its row, the lowest id too; a role without one (id 0, the mark of a
// free row) loads nothing, not the values of the first free row.
TEST_F(RoleVars, ARoleLoadsItsOwnRowAndARoleWithoutAnIdNone) {
  set_role_var_row(1, 0, 7);
  set_role_var_row(1, 1, 8);
  set_role_var_scale(1, 2.0f);
  const struct {
    std::uint16_t id;
    int loaded;
    std::uint16_t var0, var1;
    float scale;
  } cases[] = {{1, 1, 7, 8, 2.0f}, {0, 0, 99, 98, 1.25f}};
  for (const auto& c : cases) {
    MapRole role;
    role.RoleID = c.id;
    role.var[0] = 99, role.var[1] = 98, role.var[2] = 97;
    role.scale = 1.25f;
    EXPECT_EQ(load_role_vars(&role), c.loaded) << c.id;
    EXPECT_EQ(role.var[0], c.var0) << c.id;
    EXPECT_EQ(role.var[1], c.var1) << c.id;
    EXPECT_EQ(role.var[2], 97) << c.id;  // the third word is the scale, not a variable
    EXPECT_FLOAT_EQ(role.scale, c.scale) << c.id;
  }
}

// Every variable number reaches its own field: 1-6 the variables, 7-9 the id, talk and AI words,
// 10-16 the high variables; 0 and 17 none.
TEST_F(MapRoles, EachRoleVariableNumberReachesItsOwnField) {
  MapRole role;
  std::vector<const std::uint16_t*> fields(18, nullptr);
  for (int v = 1; v <= 6; ++v) fields[std::size_t(v)] = &role.var[v - 1];
  fields[7] = &role.RoleID, fields[8] = &role.TALK, fields[9] = &role.AI;
  for (int v = 10; v <= 16; ++v) fields[std::size_t(v)] = &role.var_high[v - 10];
  for (int v = 0; v < 18; ++v) EXPECT_EQ(role_var(role, v), fields[std::size_t(v)]) << v;
}

}  // namespace

namespace {

// Role 1 is a role like any other: only role 0 names no role.
TEST_F(MapRoles, GetMapsRoleFindsRoleOne) {
  db.roles = {row(2, 1), row(2, 2001)};
  load();
  MapRole out;
  std::uint16_t map = 99;
  EXPECT_EQ(get_maps_role(1, &out, &map), 1);
  EXPECT_EQ(map, 2);
  EXPECT_EQ(out.RoleID, 1);
}

}  // namespace
