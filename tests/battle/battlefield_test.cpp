// Battlefield records: their offsets, the file read by index (short, missing, beyond its
// records), and the ground the units stand on.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "g3d/wld_world.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/temp_folder.h"

namespace battlefield_test {
namespace {
using namespace battle_test;

// Inherits BattleTest's reset, so each test starts with no ground world and units and globals as a
// battle's start leaves them.
class Battlefield : public BattleTest {};

// Writes v little-endian: 3001 (0x0BB9) becomes B9 at `at` and 0B at `at + 1`.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v), b[at + 1] = std::uint8_t(v >> 8);
}
// Copies the float's four bytes in host order, so the image only matches the reader where the host
// order is the file's.
void putf(std::vector<std::uint8_t>& b, std::size_t at, float v) { std::memcpy(&b[at], &v, 4); }

// Each value lands in a zeroed image at an offset inside its block and must come back in the field
// named for that slot.
TEST_F(Battlefield, EachFieldIsReadAtItsOffset) {
  namespace o = battlefield_offset;
  std::vector<std::uint8_t> image(battlefield_record_size);
  putf(image, o::fog + 16, 900.0f);
  // Spot entries are 16 bytes apart and their floats 4 apart, so 16 * 3 + 8 is spot[3][2]. Yaws
  // are 4 bytes apart and enemies 2 apart.
  putf(image, o::spot + 16 * 3 + 8, -400.0f);
  putf(image, o::yaw + 4 * 9, 45.0f);
  put16(image, o::world_act, 3001);
  put16(image, o::world_qq, 2);
  put16(image, o::deco_act, 3002);
  put16(image, o::deco_qq, 5);
  put16(image, o::enemy_count, 4);
  put16(image, o::enemy + 2 * 9, 77);
  EXPECT_EQ(o::fog, 0u);
  EXPECT_EQ(o::spot, 24u);
  EXPECT_EQ(o::yaw, 536u);
  EXPECT_EQ(o::world_act, 634u);
  EXPECT_EQ(o::enemy_count, 642u);
  EXPECT_EQ(o::enemy, 644u);
  const BattlefieldRecord r = battlefield_from_image(image);
  EXPECT_EQ(r.fog.end, 900.0f);
  EXPECT_EQ(r.spot[3][2], -400.0f);
  EXPECT_EQ(r.yaw[9], 45.0f);
  EXPECT_EQ(r.world_act, 3001);
  EXPECT_EQ(r.world_qq, 2);
  EXPECT_EQ(r.deco_act, 3002);
  EXPECT_EQ(r.deco_qq, 5);
  EXPECT_EQ(r.enemy_count, 4);
  EXPECT_EQ(r.enemy[9], 77);
}

// A count of 500 in the record is clamped to 10, the most the enemy table holds.
TEST_F(Battlefield, MoreThanTenEnemiesAreTen) {
  kit::BattlefieldSpec field;
  field.count_override = 500;
  EXPECT_EQ(battlefield_from_image(kit::battlefield_record(field)).enemy_count, 10);
}

class BattlefieldFile : public Battlefield {
 protected:
  // Only the folder is named here. ACT/Battlefield.dat is written later by each test, or never, so
  // load_field sees whatever is on disk when it is called.
  BattlefieldFile() { init_fight_field((folder_.str() + "/ACT").c_str()); }
  void write(const std::vector<std::uint8_t>& bytes) {
    folder_.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // A record with one enemy. Its 10 comes back as spot[0][0] and its 90 as yaw[0].
  static kit::BattlefieldSpec field(std::uint16_t act, std::uint16_t monster) {
    kit::BattlefieldSpec s;
    s.world_act = act;
    s.enemies.push_back({monster, 10, 80, -20, 1, 90});
    return s;
  }
  fixtures::TempFolder folder_;
};

// Index 2 is the third record, so world_act 13 and monster 103 are expected.
TEST_F(BattlefieldFile, ARecordIsReadByIndexAndTheHeaderIsIgnored) {
  write(kit::battlefield_dat({field(11, 101), field(12, 102), field(13, 103)}));
  BattlefieldRecord r;
  ASSERT_EQ(load_field(&r, 2), 1);
  EXPECT_EQ(r.world_act, 13);
  EXPECT_EQ(r.enemy_count, 1);
  EXPECT_EQ(r.enemy[0], 103);
  EXPECT_EQ(r.spot[0][0], 10.0f);
  EXPECT_EQ(r.yaw[0], 90.0f);
}

TEST_F(BattlefieldFile, AShortFileReadsEmptyRecordsNeverTheOneBefore) {
  std::vector<std::uint8_t> bytes = kit::battlefield_dat({field(11, 101), field(12, 102)}, 2);
  bytes.resize(bytes.size() - 100);  // record 1 cut inside its enemies
  write(bytes);
  BattlefieldRecord r;
  ASSERT_EQ(load_field(&r, 0), 1);
  EXPECT_EQ(r.world_act, 11);
  ASSERT_EQ(load_field(&r, 1), 1);
  EXPECT_EQ(r.world_act, 12) << "the part that is there is read";
  // r still holds record 1's act 12 here. A read of 0 shows that a record past the short end is
  // cleared, not left with the last read.
  ASSERT_EQ(load_field(&r, 5), 1);
  EXPECT_EQ(r.world_act, 0);
  EXPECT_EQ(r.enemy_count, 0);
}

// Only the folder exists. load_field makes the file, reports success and overwrites the 9 with an
// empty record.
TEST_F(BattlefieldFile, AMissingFileIsCreatedEmpty) {
  std::filesystem::create_directories(folder_.path() / "ACT");
  BattlefieldRecord r;
  r.world_act = 9;
  ASSERT_EQ(load_field(&r, 0), 1);
  EXPECT_EQ(r.world_act, 0) << "an empty record: the battle reports it";
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "ACT" / "Battlefield.dat"));
}

// Without its folder the file can be neither opened nor made: one plain error box (caption
// "錯誤", OK, no icon) and nothing read.
TEST_F(BattlefieldFile, AFileThatCannotBeMadeShowsAPlainBox) {
  // Under the headless backend boxes are recorded, not shown. Clearing first makes the count below
  // cover this call alone. The ACT folder is never made, so the file can be neither opened nor
  // created.
  setenv("QORV_BACKEND", "headless", 1);
  platform::clear_recorded_boxes();
  BattlefieldRecord r;
  r.world_act = 9;
  EXPECT_EQ(load_field(&r, 0), 0);
  EXPECT_EQ(r.world_act, 9);
  const auto& boxes = platform::recorded_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "load_field(...) \xC0\xC9\xAE\xD7\xAB\xD8\xA5\xDF\xA5\xA2\xB1\xD1");
  EXPECT_EQ(boxes[0].caption, "\xBF\xF9\xBB\x7E");
  EXPECT_EQ(boxes[0].buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(boxes[0].icon, platform::BoxIcon::None);
}

// 1000 and 65535 are refused without touching r, yet 999 succeeds with one record in the file. The
// limit is therefore a fixed index bound, not the file's length.
TEST_F(BattlefieldFile, AnIndexBeyondTheRecordsIsRefused) {
  write(kit::battlefield_dat({field(11, 101)}));
  BattlefieldRecord r;
  r.world_act = 9;
  for (std::uint16_t index : {std::uint16_t(1000), std::uint16_t(65535)}) {
    EXPECT_EQ(load_field(&r, index), 0) << index;
    EXPECT_EQ(r.world_act, 9) << "the record keeps its content";
  }
  // Within the bound but past the file's only record: read as an empty record, as in the
  // short-file case.
  ASSERT_EQ(load_field(&r, 999), 1);
  EXPECT_EQ(r.world_act, 0);
}

// A world with a 2 x 1 collision grid of cells 100 wide from x 0, z 0.
class Ground : public Battlefield {
 protected:
  // The grid is two cells of 100 along x and one along z, covering x 0–200 and z 0–100. Reset
  // nulls fight_ground_world again at teardown.
  Ground() {
    world_.lpCollArray = std::make_unique<CollArray>();
    CollArray& g = *world_.lpCollArray;
    g.nx = 2, g.ny = 1, g.nz = 1;
    g.min[1] = -500;
    g.cell[0] = g.cell[2] = 100;
    fight_ground_world = &world_;
  }
  // A triangle covering the cell x 0-200 / z 0-200 on the plane n . p = d.
  void add_tri(float nx, float ny, float d, float y0) {
    CollTri t{};
    // Solves n . p = d for y with no z slope. For n (-0.5, 1) and d 5, x 50 gives 5 + 25 = 30.
    auto y_at = [&](float x) { return (d - nx * x) / ny; };
    t.k0[0] = 0, t.k0[1] = y_at(0), t.k0[2] = 0;
    t.k1[0] = 200, t.k1[1] = y_at(200), t.k1[2] = 0;
    t.k2[0] = 0, t.k2[1] = y_at(0), t.k2[2] = 200;
    (void)y0;
    t.n[0] = nx, t.n[1] = ny, t.n[2] = 0;
    t.d = d;
    world_.Mask.lpCollTri.push_back(t);
  }
  // One face list per grid cell, in cell order. Each lpColl entry holds the list's length and its
  // start in the concatenated lpTotFaceList, so {{0, 1, 2}, {0}} gives cell 0 {3, 0, 0} and cell 1
  // {1, 0, 3}.
  void cells(std::vector<std::vector<std::uint32_t>> lists) {
    CollArray& g = *world_.lpCollArray;
    g.lpColl.clear();
    g.lpTotFaceList.clear();
    for (auto& l : lists) {
      g.lpColl.push_back({std::uint16_t(l.size()), 0, std::uint32_t(g.lpTotFaceList.size())});
      g.lpTotFaceList.insert(g.lpTotFaceList.end(), l.begin(), l.end());
    }
  }
  G3dWld world_;
};

// The point at y 80 lies over flat triangles at 10, 50 and 30. The highest, 50, is taken even
// though the point is below it.
TEST_F(Ground, TheHighestTriangleCrossedWins) {
  add_tri(0, 1, 10, 0);
  add_tri(0, 1, 50, 0);
  add_tri(0, 1, 30, 0);
  cells({{0, 1, 2}, {0}});
  G3dVector p{50, 80, 50, 7};
  G3dVertex quad[4];
  ASSERT_EQ(fight_ground_height(&p, 0, 200, 0, 30, quad), 1);
  EXPECT_EQ(p.y, 50.0f);
  EXPECT_EQ(p.w, 7.0f) << "w is carried";
  for (const G3dVertex& v : quad) EXPECT_FLOAT_EQ(v.y, 51.0f);
  // Ground at 50 is found from y 0 because the search starts above the point.
  EXPECT_EQ(fight_ground_exists(50, 0, 50), 1);
}

// Both planes give 30 at x 50. Swapping their order in the cell list shows the tie goes to the
// first listed, whose plane shapes the quad: the quad is flat only when the flat triangle comes
// first.
TEST_F(Ground, OfTwoTrianglesAtOneHeightTheFirstListedGivesTheQuad) {
  add_tri(0, 1, 30, 0);       // flat at 30
  add_tri(-0.5f, 1, 5, 0);    // tilted, 30 at x 50
  for (int first : {0, 1}) {
    cells({{std::uint32_t(first), std::uint32_t(1 - first)}, {}});
    G3dVector p{50, 0, 50, 0};
    G3dVertex quad[4];
    ASSERT_EQ(fight_ground_height(&p, 0, 200, 0, 30, quad), 1);
    EXPECT_FLOAT_EQ(p.y, 30.0f);
    const bool flat = quad[0].y == quad[1].y && quad[1].y == quad[2].y;
    EXPECT_EQ(flat, first == 0) << first;
  }
}

// Upper bounds are exclusive: x 200 and z 100 are off the grid, while 99.99 still falls in cell 0.
TEST_F(Ground, PointsOutsideTheGridOrOverNothingHaveNoGround) {
  add_tri(0, 1, 10, 0);
  cells({{0}, {0, 99}});
  struct Case {
    float x, z;
    int ground;
  } cases[] = {{50, 50, 1}, {100, 50, 1}, {99.99f, 50, 1}, {-10, 50, 0}, {50, -1, 0}, {200, 50, 0}, {50, 100, 0}};
  for (const Case& c : cases) {
    G3dVector p{c.x, 40, c.z, 0};
    EXPECT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), c.ground) << c.x << " " << c.z;
    if (!c.ground) {
      EXPECT_EQ(p.y, 40.0f) << "unchanged";
    }
  }
}

// At x 100 both cells are searched, and cell 1's 60 beats cell 0's 10.
TEST_F(Ground, ACellOnItsBoundaryIsTheHigherOne) {
  add_tri(0, 1, 10, 0);
  add_tri(0, 1, 60, 0);
  cells({{0}, {1}});
  G3dVector p{100, 0, 0, 0};
  ASSERT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), 1);
  EXPECT_EQ(p.y, 60.0f);
}

TEST_F(Ground, NoWorldABadCellSizeOrABadIndexGiveNoGround) {
  add_tri(0, 1, 10, 0);
  cells({{7}, {0}});
  G3dVector p{50, 0, 50, 0};
  EXPECT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), 0) << "an index beyond the list";
  // Restores the width before nulling the world, so the last two checks fail for the missing world
  // alone.
  world_.lpCollArray->cell[0] = 0;
  p = {150, 0, 50, 0};
  EXPECT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), 0) << "cell size 0";
  world_.lpCollArray->cell[0] = 100;
  fight_ground_world = nullptr;
  EXPECT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), 0);
  EXPECT_EQ(fight_ground_exists(150, 0, 50), 0);
}

// SetPosition rounds x 0.5 to 0 and drops y 80 to the ground at 25, setting home too. MoveTo from
// y 300 also lands at 25 but leaves home at x 0.
TEST_F(Ground, AUnitPlacedIsDroppedOntoTheGroundAndXNearZeroIsZero) {
  add_tri(0, 1, 25, 0);
  cells({{0}, {0}});
  FightMan& u = gmFightMan[6];
  u.SetPosition(0.5f, 80, 50);
  EXPECT_EQ(u.pos.x, 0.0f);
  EXPECT_EQ(u.pos.y, 25.0f);
  EXPECT_EQ(u.home.y, 25.0f);
  EXPECT_EQ(u.ground_half, 30.0f);
  u.MoveTo(150, 300, 50);
  EXPECT_EQ(u.pos.x, 150.0f);
  EXPECT_EQ(u.pos.y, 25.0f);
  EXPECT_EQ(u.home.x, 0.0f) << "a move keeps the home point";
}

// Ground is looked for from 200 over the point down, in the world's place: under a raised
// world's floor (here at 310) a point more than 200 below it has none.
TEST_F(Ground, TheGroundIsLookedForFrom200OverThePoint) {
  // With box.min y 300 the floor is at 10 + 300 = 310. From 112 the search starts at 312 and finds
  // it; from 108 it starts at 308, below the floor.
  add_tri(0, 1, 10, 0);
  cells({{0}, {0}});
  world_.box.min = G3dVector{1000, 300, -300, 0};
  const struct {
    float y;
    int found;
  } cases[] = {{400, 1}, {200, 1}, {112, 1}, {108, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(fight_ground_exists(1050, c.y, -250), c.found) << c.y;
}

// box.min shifts the grid: world x 1050 and z -250 are grid 50, 50, and the height 10 comes back
// as 15.
TEST_F(Ground, TheGridLiesWhereTheWorldLies) {
  add_tri(0, 1, 10, 0);
  cells({{0}, {0}});
  world_.box.min = G3dVector{1000, 5, -300, 0};
  G3dVector p{1050, 80, -250, 0};
  ASSERT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), 1);
  EXPECT_EQ(p.x, 1050.0f) << "back in world coordinates";
  EXPECT_EQ(p.y, 15.0f);
  EXPECT_EQ(p.z, -250.0f);
  EXPECT_EQ(fight_ground_exists(1050, 0, -250), 1);
  EXPECT_EQ(fight_ground_exists(50, 0, 50), 0) << "left of the world";
  p = G3dVector{1050, -100, -250, 0};
  // -100 plus 100 is 0, still under the ground at 15, so nothing is found.
  EXPECT_EQ(fight_ground_height(&p, 0, 100, 0, 30, nullptr), 0) << "the probe starts below the ground";
}


// A grid of two rows: each cell is found by its row and column, and the ground under a point is
// its own cell's (the cells here flat at 10, 20, 30 and 40).
TEST_F(Ground, EachCellOfATwoRowGridGivesItsOwnGround) {
  // With two rows a cell is row * 2 + column, as cell / 2 and cell % 2 build it. Each triangle
  // spans 200, but each cell lists only its own, so the height shows which cell was chosen: (150,
  // 50) is column 1, row 0, cell 1, height 20.
  world_.lpCollArray->nz = 2;
  for (int cell = 0; cell < 4; ++cell) {
    const float x0 = 100.0f * float(cell % 2), z0 = 100.0f * float(cell / 2), y = 10.0f * float(cell + 1);
    CollTri t{};
    t.k0[0] = x0, t.k0[1] = y, t.k0[2] = z0;
    t.k1[0] = x0 + 200, t.k1[1] = y, t.k1[2] = z0;
    t.k2[0] = x0, t.k2[1] = y, t.k2[2] = z0 + 200;
    t.n[1] = 1;
    t.d = y;
    world_.Mask.lpCollTri.push_back(t);
  }
  cells({{0}, {1}, {2}, {3}});
  const struct {
    float x, z, y;
  } cases[] = {{50, 50, 10}, {150, 50, 20}, {50, 150, 30}, {150, 150, 40}};
  for (const auto& c : cases) {
    G3dVector p{c.x, 0, c.z, 0};
    ASSERT_EQ(fight_ground_height(&p, 0, 200, 0, 30, nullptr), 1) << c.x << " " << c.z;
    EXPECT_EQ(p.y, c.y) << c.x << " " << c.z;
  }
}

}  // namespace
}  // namespace battlefield_test
