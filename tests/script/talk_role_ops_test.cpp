// Talk opcodes that direct the field's roles: the live role, its placement row when it is on
// another map, and the report when it is in neither.
#include "data/role_rows.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/role_move.h"
#include "field/role_path.h"
#include "field/role_path_seams.h"
#include "g3d/act_archive.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/spawn_effect.h"
#include "script/talk_ops.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/script/talk_group_test.h"

namespace talk_role_ops_test {
namespace {
using namespace script_test;

constexpr std::uint16_t here = 5, elsewhere_map = 7;
constexpr std::uint16_t row_only = 2002, nowhere = 3003;

// 對話5 指令錯誤 <op>: 找不到指定之 角色ID=<id>
std::string not_found(int op, int id) {
  // The literal is split after the fourth escape because a hex escape runs on through every hex
  // digit that follows it, so the talk number 5 written straight after it would be read as part of
  // that escape.
  return "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~ " + std::to_string(op) +
         ": \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID=" + std::to_string(id);
}
// 對話5 指令錯誤 <op>: 找不到指定之 角色ID
std::string pair_not_found(int op) {
  // Unlike not_found, no role id is appended; the tests expect this form from release_role and
  // from walk_up_to, which names two roles.
  return "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~ " + std::to_string(op) +
         ": \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID";
}
// Talk5 指令<op>錯誤 : 找不到指定之 角色ID:<id>
std::string talk_not_found(int op, int id) {
  // Here the opcode number sits inside the text and the id follows a colon; the tests expect this
  // form from the bit_1 opcode, move_to_role and set_role_ai.
  return "Talk5 \xAB\xFC\xA5O" + std::to_string(op) +
         "\xBF\xF9\xBB~ : \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID:" + std::to_string(id);
}
// 對話5 指令錯誤 <op>: 找不到指定之 角色ID<id>
std::string delay_not_found(int op, int id) {
  // The id is appended with no separator; the tests expect this form from wait_path and the two
  // delay opcodes.
  return "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~ " + std::to_string(op) +
         ": \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID" + std::to_string(id);
}

// The fixture sets up the three places an opcode can find a role: the villager live on the current
// map with a row, row_only with a row on the other map only, and nowhere, which has neither.
class TalkRoles : public TalkGroupTest {
 protected:
  TalkRoles() {
    fixtures::MapsDat db;
    // Every row starts at X = Z = 100 through row(); 1130 gets a row on the other map so that its
    // row's state can be read after it is added live and taken off.
    db.roles = {row(here, villager), row(elsewhere_map, row_only), row(elsewhere_map, 1130)};
    load_maps(db);
    map_record.map_number = here;
  }
  // Role paths are held apart from the role table, so each test's walks are dropped here rather
  // than carried into the next test.
  ~TalkRoles() override { del_all_role_path(); }

  static MapsRoleRow row(std::uint16_t map, std::uint16_t id) {
    MapsRoleRow r;
    r.MapID = map;
    r.RoleID = id;
    r.X = 100;
    r.Z = 100;
    return r;
  }
  MapRole& villager_role() { return gmMapRole[villager_index]; }
  // The row keeps a 16-bit state while the live STATE has 32 bits, so bits such as 0x80000000 can
  // show only on the live role.
  static std::uint16_t row_state(std::uint16_t id) { return get_maps_role_state(id); }
  static void set_row_state(std::uint16_t id, std::uint16_t state) {
    // The row ends up holding exactly state: the first call passes every bit of 0xFFFF with 0, the
    // second passes state's bits with 1.
    set_maps_role_state(id, 0xFFFF, 0);
    set_maps_role_state(id, state, 1);
  }
  static MapsRoleRow row_of_role(std::uint16_t id) {
    // A negative position means no row; a default row is returned then, so checks on MapID or X
    // compare against defaults instead of reading a missing row.
    const long p = find_maps_role_row(id);
    return p < 0 ? MapsRoleRow{} : read_maps_role_row(std::size_t(p));
  }
  // Runs a talk slice after slice until it ends (or stays waiting).
  void play(const std::string& source) {
    MapRole& ev = start(source);
    // The talk's RoleID drops to 0 when it ends; the 50-slice cap stops a talk that keeps waiting
    // from looping here for ever.
    for (int i = 0; i < 50 && ev.RoleID != 0; ++i) run_talk(&ev);
  }
  // Runs one opcode, then a flag; true when the flag was set in the same slice.
  bool goes_on(const std::string& op) {
    // Flag 600 is cleared first so that one left set by an earlier call cannot pass; an opcode
    // that ends the slice or waits makes this return false.
    clear_flag(600);
    start(op + "; set_flag 600; end");
    return test_flag(600);
  }
};

TEST_F(TalkRoles, StateBitsChangeTheLiveRoleItsRowOrOnlyTheRowAndReportARoleInNeither) {
  enum Report { silent, plain, pair, talk };
  // Each case puts before into both the live STATE and the row. For example, kind_14 turns 0xA010
  // into 0x4010: bits 15 and 13 drop, bit 14 is set and the low bits stay.
  struct Case {
    const char* op;
    int number;
    std::uint32_t before;
    std::uint32_t live_after;      // the live role's STATE
    // For set_bit_3 and clear_bit_3 the villager's row keeps its old value while row_only's row
    // changes; bit_1 is the reverse, updating the villager's row but leaving row_only's row as it
    // was and reporting.
    std::uint16_t row_after_live;  // its row after the live change
    std::uint16_t row_after_row;   // the row of a role on another map
    Report row_only_report;
    Report nowhere_report;
  } cases[] = {
      {"hold_role", 33, 0x0, 0x80000000, 0x0, 0x0, plain, plain},
      {"hold_role", 33, 0x11, 0x80000011, 0x11, 0x11, plain, plain},
      {"release_role", 34, 0x80000010, 0x10, 0x10, 0x10, pair, pair},
      {"take_off_map", 35, 0x0, 0x1, 0x1, 0x1, silent, plain},
      {"put_back", 36, 0x1, 0x0, 0x0, 0x0, silent, plain},
      {"set_bit_3", 37, 0x0, 0x8, 0x0, 0x8, silent, plain},
      {"clear_bit_3", 38, 0x8, 0x0, 0x8, 0x0, silent, plain},
      {"kind_14", 40, 0xA010, 0x4010, 0x4010, 0x4010, silent, plain},
      {"kind_13", 41, 0xC000, 0x2000, 0x2000, 0x2000, silent, plain},
      {"clear_kind", 42, 0xE004, 0x4, 0x4, 0x4, silent, plain},
      {"bit_5 1", 43, 0x0, 0x20, 0x20, 0x20, silent, plain},
      {"bit_5 0", 43, 0x21, 0x1, 0x1, 0x1, silent, plain},
      {"bit_1 9", 44, 0x0, 0x2, 0x2, 0x0, talk, talk},
      {"bit_1 0", 44, 0x3, 0x1, 0x1, 0x3, talk, talk},
      {"occupy_cell 0", 45, 0x0, 0x40, 0x40, 0x40, silent, plain},
      {"occupy_cell 1", 45, 0x41, 0x1, 0x1, 0x1, silent, plain},
      {"bit_2 1", 46, 0x0, 0x4, 0x4, 0x4, silent, plain},
      {"bit_2 0", 46, 0xFFFF, 0xFFFB, 0xFFFB, 0xFFFB, silent, plain},
  };
  // The switch covers every Report; the trailing return only satisfies compilers that warn when a
  // function can reach its end without one.
  auto expected = [](Report r, int op, std::uint16_t id) {
    switch (r) {
      case silent: return std::vector<std::string>{};
      case plain: return std::vector<std::string>{not_found(op, id)};
      case pair: return std::vector<std::string>{pair_not_found(op)};
      case talk: return std::vector<std::string>{talk_not_found(op, id)};
    }
    return std::vector<std::string>{};
  };
  for (const Case& c : cases) {
    const std::string op(c.op);
    // The case text is split around the first space, so that "bit_5 1" becomes name "bit_5" and
    // operand " 1" and the role id goes between them, as in "bit_5 1001 1".
    const std::string name = op.substr(0, op.find(' ')), operand = op.find(' ') == op.npos ? "" : op.substr(op.find(' '));
    SCOPED_TRACE(op);
    {
      SCOPED_TRACE("live");
      // Each part starts from an empty log, so messages() holds only that part's reports.
      reset_debug_log(nullptr);
      villager_role().STATE = c.before;
      // Only the low 16 bits reach the row; for hold_role with 0x11 the row starts at 0x11 and
      // stays there.
      set_row_state(villager, std::uint16_t(c.before));
      EXPECT_TRUE(goes_on(name + " 1001" + operand));
      EXPECT_EQ(villager_role().STATE, c.live_after);
      EXPECT_EQ(row_state(villager), c.row_after_live);
      EXPECT_TRUE(messages().empty());
    }
    {
      SCOPED_TRACE("row only");
      reset_debug_log(nullptr);
      set_row_state(row_only, std::uint16_t(c.before));
      EXPECT_TRUE(goes_on(name + " 2002" + operand));
      EXPECT_EQ(row_state(row_only), c.row_after_row);
      EXPECT_EQ(messages(), expected(c.row_only_report, c.number, row_only));
    }
    {
      SCOPED_TRACE("nowhere");
      reset_debug_log(nullptr);
      EXPECT_TRUE(goes_on(name + " 3003" + operand));
      EXPECT_EQ(messages(), expected(c.nowhere_report, c.number, nowhere));
      // An opcode on a role in neither place must not add a row for it.
      EXPECT_LT(find_maps_role_row(nowhere), 0) << "no row made";
    }
  }
}

// A role taken off the map leaves no effect behind on its model's points: a fountain that would
// flow for ever winds down.
TEST_F(TalkRoles, ARoleTakenOffTheMapStopsTheEffectsOnItsModel) {
  // Effect 3 is written as a fountain into the test folder's ACT directory, and the effect path is
  // pointed at that directory.
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{3, kit::streak_fountain_def()}})));
  set_effect_path((game_dir + "\\ACT").c_str());
  EffectManager manager;
  const int id = spawn_effect(&manager, 3, 0, 0, 0);
  ASSERT_GE(id, 0);
  MapRole& v = villager_role();
  // The effect is hung on slot 2 of the villager; take_off_map must empty that slot.
  v.effect_slots[2] = effect_handle(&manager, id);
  start("take_off_map 1001; end");
  EXPECT_EQ(v.effect_slots[2].get(), nullptr);
  // At 33 ms a frame, 300 frames allow about ten seconds for the effect to wind down; the cap
  // makes an effect that never ends fail the check instead of hanging.
  for (int frame = 0; frame < 300 && manager.size() > 0; ++frame) manager.update(33);
  EXPECT_EQ(manager.size(), 0);
}

TEST_F(TalkRoles, TakenOffAndPutBackTheRoleIsOnTheMapAgainWithItsRowClear) {
  // A nonzero cell centre shows that put_back clears it to 0.
  villager_role().cell_centre[0] = 150;
  villager_role().STATE = 0x2000;
  play("take_off_map 1001; put_back 1001; end");
  EXPECT_EQ(villager_role().STATE & 0x1, 0u);
  EXPECT_EQ(row_state(villager) & 0x1, 0);
  EXPECT_EQ(villager_role().cell_centre[0], 0.0f);
  // The role is found again at its old index; put_back reuses its entry rather than adding a new
  // one.
  EXPECT_EQ(find_role(villager), villager_index);
}

TEST_F(TalkRoles, TakingAMarkedRoleOffTheMapRemovesItsMinimapMarker) {
  add_role(1130);
  minimap.AddMarker(1130, 0xFFFF0000u, 0, 0, 0, 5, 0);
  start("take_off_map 1130; end");
  EXPECT_EQ(minimap.FindMarker(1130), nullptr);
  // Bit 0 of the row marks the role as off the map.
  EXPECT_EQ(row_state(1130) & 0x1, 0x1);
}

TEST_F(TalkRoles, TheLeaderMovesItsBitsAndTheLeaderItselfStaysLeader) {
  // The old leader has bits 15 and 14 and the villager bit 13; afterwards the old leader holds
  // only 0x4000 and the villager 0xC000, in both its live STATE and its row.
  gmMapRole[0].STATE = 0xC000;
  player_role_index = 0;
  villager_role().STATE = 0x2000;
  start("make_leader 1001; end");
  EXPECT_EQ(player_role_index, villager_index);
  EXPECT_EQ(gmMapRole[0].STATE & 0xE000, 0x4000u) << "the old leader keeps bit 14 only";
  EXPECT_EQ(villager_role().STATE & 0xE000, 0xC000u);
  EXPECT_EQ(row_state(villager) & 0xE000, 0xC000);

  start("make_leader 1001; end");
  EXPECT_EQ(player_role_index, villager_index);
  EXPECT_EQ(villager_role().STATE & 0xE000, 0xC000u) << "bits 14 and 15 stay set";

  player_role_index = 9999;  // a leader index outside the table is left alone
  start("make_leader 1001; end");
  EXPECT_EQ(player_role_index, villager_index);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TalkRoles, OccupyingACellSnapsCellPosToItsCentreAndACellSizeOfZeroKeepsIt) {
  // With cells 100 wide on every axis, the centre is the floor of position / 100, times 100, plus
  // 50.
  map_grid_cell[0] = map_grid_cell[1] = map_grid_cell[2] = 100.0f;
  MapRole& v = villager_role();
  v.X = 250, v.Y = 30, v.Z = -40;
  start("occupy_cell 1001 0; end");
  EXPECT_EQ(v.STATE & 0x40, 0x40u);
  EXPECT_EQ(v.cell_centre[0], 0.0f) << "leaving its cell, the role takes no other";
  start("occupy_cell 1001 1; end");
  EXPECT_EQ(v.STATE & 0x40, 0u);
  // Traced: X 250 gives 2 × 100 + 50 = 250, Y 30 gives 0 + 50 = 50, and Z -40 gives -100 + 50 =
  // -50.
  EXPECT_EQ(v.cell_centre[0], 250.0f);
  EXPECT_EQ(v.cell_centre[1], 50.0f);
  EXPECT_EQ(v.cell_centre[2], -50.0f);

  // One axis with a cell size of 0 keeps the whole centre: X moved to 999 still leaves 250.
  map_grid_cell[1] = 0.0f;
  v.X = 999;
  start("occupy_cell 1001 1; end");
  EXPECT_EQ(v.cell_centre[0], 250.0f) << "no cell: cell_pos kept";
  EXPECT_EQ(v.STATE & 0x40, 0u);
}

TEST_F(TalkRoles, TurningGraduallyLeavesTheFieldToTurnAndAtOnceSetsTheDirection) {
  MapRole& v = villager_role();
  v.STATE = 0x2000;
  v.var[5] = 4;
  MapRole& ev = start("turn_role 1001 90 1; set_flag 600; end");
  // The gradual turn sets bits 18 and 19 and leaves the turn to the field through turn_dir and
  // turn_speed, while the direction itself stays 0.
  EXPECT_EQ(v.STATE & 0xC0000, 0xC0000u);
  EXPECT_EQ(v.DIR, 0.0f) << "the field turns it";
  EXPECT_EQ(v.turn_dir, 90.0f);
  EXPECT_EQ(v.turn_speed, 5.0f);
  EXPECT_EQ(v.anim.qq, 8) << "bit 13 walks while turning";
  EXPECT_EQ(v.var[5], 0);
  EXPECT_FALSE(test_flag(600)) << "ends the slice";
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));

  // A fresh entry with only the id kept lets the next opcode still find the villager, now without
  // the turning bits.
  v = MapRole{};
  v.RoleID = villager;
  start("turn_role 1001 90 0; end");
  EXPECT_EQ(v.DIR, 90.0f);
  EXPECT_EQ(v.STATE & 0xC0000, 0u);

  MapRole& ev2 = start("turn_role 2002 200 1; set_flag 601; end");
  EXPECT_EQ(row_of_role(row_only).DIR, 200);
  run_talk(&ev2);
  EXPECT_TRUE(test_flag(601)) << "advances over its three words";

  // This opcode reports a missing role in a bracketed layout of its own, not one of the helpers'
  // forms.
  start("turn_role 3003 10 0; end");
  EXPECT_EQ(messages(), std::vector<std::string>{"\xB9\xEF\xB8\xDC[5]\xAB\xFC\xA5O\xBF\xF9\xBB~[24]:\xA7\xE4\xA4\xA3\xA8\xEC"
                                                 "\xAB\xFC\xA9w\xA4\xA7\xA8\xA4\xA6\xE2ID=[3003]"});
}

TEST_F(TalkRoles, MovingToTheCurrentMapAddsTheRoleAndToAnotherTakesItOff) {
  // A role known only by its row gets a live entry at the given position when moved onto the
  // current map, and its row moves with it.
  play("move_to_map 2002 5 300L -20L 400L; end");
  const std::uint16_t i = find_role(row_only);
  ASSERT_NE(i, 0xFFFF);
  EXPECT_EQ(gmMapRole[i].X, 300.0f);
  EXPECT_EQ(gmMapRole[i].Y, -20.0f);
  EXPECT_EQ(gmMapRole[i].Z, 400.0f);
  EXPECT_EQ(row_of_role(row_only).MapID, here);
  EXPECT_EQ(row_of_role(row_only).X, 300);

  play("move_to_map 1001 5 10L 0L 20L; end");
  EXPECT_EQ(villager_role().X, 10.0f) << "already here: moved";

  play("move_to_map 1001 7 60L 0L 70L; end");
  EXPECT_EQ(find_role(villager), 0xFFFF);
  // An id of 0xFFFF marks both a retired entry and a role that find_role did not find.
  EXPECT_EQ(gmMapRole[villager_index].RoleID, 0xFFFF) << "its entry is retired";
  EXPECT_EQ(row_of_role(villager).MapID, elsewhere_map);
  EXPECT_EQ(row_of_role(villager).Z, 70);
  EXPECT_TRUE(messages().empty());

  // Only the move onto the current map reports; moving a missing role to another map is silent, so
  // one message is expected.
  play("move_to_map 3003 7 0L 0L 0L; move_to_map 3003 5 0L 0L 0L; end");
  // 對話5號 指令錯誤 28: 找不到指定之角色ID(map:5 id3003)
  EXPECT_EQ(messages(), std::vector<std::string>{"\xB9\xEF\xB8\xDC" "5\xB8\xB9 \xAB\xFC\xA5O\xBF\xF9\xBB~ 28: \xA7\xE4"
                                                 "\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7\xA8\xA4\xA6\xE2ID(map:5 id3003)"});
}

TEST_F(TalkRoles, WalksQueueATalkPathThatFollowsTheViewAfterAHeightWasSet) {
  MapRole& v = villager_role();
  // The starting state has bits 31, 26 and 5 set; walk_to clears all three, and the AI as well.
  v.STATE = 0x84000020;
  v.AI = 9;
  v.anim.qq = 3;
  play("walk_speed 3; path_y_step 300 0; walk_to 1001 10L 0L 20L; end");
  const RolePath* p = find_role_path(villager);
  ASSERT_NE(p, nullptr);
  // Flags 10 is 8 with 2 added for following the view; the height of 300 from path_y_step is used
  // once and then reset to 0.
  EXPECT_EQ(p->flags, 10u);
  EXPECT_EQ(p->height, 300.0f);
  EXPECT_EQ(p->speed, 3.0f);
  EXPECT_EQ(p->walk_qq[0], 3);
  EXPECT_EQ(p->target[0], 10.0f);
  EXPECT_EQ(p->target[2], 20.0f);
  EXPECT_EQ(next_path_y_step, 0.0f);
  EXPECT_EQ(v.AI, 0);
  EXPECT_EQ(v.STATE & 0x84000020, 0u) << "not held by the talk";

  // run_speed sets a speed of 8; the new walk replaces the old path, and the height is back to 0
  // because the step was used up.
  play("run_speed; walk_to 1001 30L 0L 40L; end");
  ASSERT_NE(find_role_path(villager), nullptr);
  EXPECT_EQ(role_path_count, 1) << "the old path was dropped";
  EXPECT_EQ(find_role_path(villager)->flags, 8u);
  EXPECT_EQ(find_role_path(villager)->height, 0.0f);
  EXPECT_EQ(find_role_path(villager)->speed, 8.0f);

  play("walk_view 1001 1L 2L 3L 0; end");
  EXPECT_EQ(find_role_path(villager)->flags, 10u) << "the view follows even at height 0";

  // The reports for opcodes 29 and 30 differ in the spacing before ID.
  play("path_y_step 50 0; walk_to 3003 1L 2L 3L; walk_view 3003 1L 2L 3L 5; end");
  EXPECT_EQ(messages(), (std::vector<std::string>{
      "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~29: \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7\xA8\xA4\xA6\xE2ID=3003",
      "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~30: \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID=3003"}));
}

TEST_F(TalkRoles, WalkingUpToARoleStopsShortAndAlreadyCloseQueuesNothing) {
  const int b = add_role(1002);
  // B's half-extents are 5 on x and 4 on z, so the walker stops 10 short on x and 8 on z.
  gmMapRole[b].anim.box.max.x = 5;
  gmMapRole[b].anim.box.max.z = 4;
  struct Case {
    float bx;
    bool queued;
  } cases[] = {{10, false}, {11, false}, {12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bx);
    del_all_role_path();
    gmMapRole[b].X = c.bx;
    gmMapRole[b].Z = 0;
    start("walk_up_to 1001 1002 1; end");
    const RolePath* p = find_role_path(villager);
    ASSERT_EQ(p != nullptr, c.queued);
    if (!p) continue;
    EXPECT_FLOAT_EQ(p->target[0], c.bx - 10.0f) << "two half-extents short";
    EXPECT_FLOAT_EQ(p->target[2], 0.0f);
    EXPECT_EQ(p->flags, 10u);
  }
  gmMapRole[b].X = 0;
  gmMapRole[b].Z = -100;
  del_all_role_path();
  start("walk_up_to 1001 1002 0; end");
  ASSERT_NE(find_role_path(villager), nullptr);
  // B at z -100 gives a target of -100 + 8 = -92.
  EXPECT_FLOAT_EQ(find_role_path(villager)->target[2], -92.0f) << "z uses B's z half-extent";
  EXPECT_EQ(find_role_path(villager)->flags, 8u);

  // From a walker away from the origin, toward lower x and lower z.
  const float home_x = villager_role().X, home_z = villager_role().Z;
  villager_role().X = villager_role().Z = 100;
  const struct Away {
    float bx, bz, to_x, to_z;
  } aways[] = {{88, 100, 98, 100}, {100, 88, 100, 96}};
  for (const Away& a : aways) {
    SCOPED_TRACE(testing::Message() << a.bx << " " << a.bz);
    gmMapRole[b].X = a.bx;
    gmMapRole[b].Z = a.bz;
    del_all_role_path();
    start("walk_up_to 1001 1002 0; end");
    ASSERT_NE(find_role_path(villager), nullptr);
    EXPECT_FLOAT_EQ(find_role_path(villager)->target[0], a.to_x);
    EXPECT_FLOAT_EQ(find_role_path(villager)->target[2], a.to_z);
  }
  villager_role().X = home_x;
  villager_role().Z = home_z;

  gmMapRole[b].X = villager_role().X;
  gmMapRole[b].Z = villager_role().Z;
  // Walker and B share one spot; a negative half-extent keeps this case from stopping short by a
  // positive amount.
  gmMapRole[b].anim.box.max.x = -1;
  del_all_role_path();
  start("walk_up_to 1001 1002 0; end");
  EXPECT_EQ(find_role_path(villager), nullptr) << "one spot: no direction, no walk";

  start("walk_up_to 1001 3003 0; end");
  EXPECT_EQ(messages(), std::vector<std::string>{pair_not_found(31)});
}

TEST_F(TalkRoles, WaitingForAPathEndsWhenItsBitClearsAndAMissingRoleDoesNotHold) {
  // Bit 29 set means the path is still running; while it is set the talk stays at offset 0.
  villager_role().STATE = 0x20000000;
  MapRole& ev = start("wait_path 1001; set_flag 600; end");
  run_talk(&ev);
  EXPECT_EQ(at(ev), 0u) << "still waiting";
  villager_role().STATE = 0x20;
  run_talk(&ev);
  // The opcode is one word, so the offset moves to 4 once bit 29 clears.
  EXPECT_EQ(at(ev), 4u) << "the path ended: it advances and ends the slice";
  EXPECT_FALSE(test_flag(600));
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));

  clear_flag(600);
  // A missing role does not hold the talk: it passes the opcode at once and reports opcode 32.
  MapRole& ev2 = start("wait_path 3003; set_flag 600; end");
  EXPECT_EQ(at(ev2), 4u);
  EXPECT_EQ(messages(), std::vector<std::string>{delay_not_found(32, nowhere)});
}

TEST_F(TalkRoles, AnimationOpcodesRestartTheLiveRoleAndStoreInTheRow) {
  MapRole& v = villager_role();
  v.anim.act = 4;
  v.anim.qq = 2;
  v.anim.frame = 7;
  // set_act restarts the animation from sequence 0 and frame 0 and sets bit 5 (0x20) of the role's
  // STATE.
  start("set_act 1001 12; end");
  EXPECT_EQ(v.anim.act, 12);
  EXPECT_EQ(v.anim.qq, 0);
  EXPECT_EQ(v.anim.frame, 0);
  EXPECT_EQ(v.STATE & 0x20, 0x20u);

  v.var[4] = 9;
  v.STATE = 0;
  // set_qq keeps the ACT, clears var[4], stores the sequence in var[5] and sets bit 5 as well.
  start("set_qq 1001 6; end");
  EXPECT_EQ(v.anim.act, 12) << "the ACT is kept";
  EXPECT_EQ(v.anim.qq, 6);
  EXPECT_EQ(v.var[4], 0);
  EXPECT_EQ(v.var[5], 6);
  EXPECT_EQ(v.STATE & 0x20, 0x20u);

  start("keep_delay 1001 7; end");
  EXPECT_TRUE(v.anim.control & act_control_keep_delay);
  EXPECT_EQ(v.anim.delay, 7);
  start("free_delay 1001; end");
  EXPECT_FALSE(v.anim.control & act_control_keep_delay);

  // A role known only by its row has its ACT and QQ stored in the row, with no report.
  play("set_act 2002 30; set_qq 2002 31; end");
  EXPECT_EQ(row_of_role(row_only).ACT, 30);
  EXPECT_EQ(row_of_role(row_only).QQ, 31);
  EXPECT_TRUE(messages().empty());

  // Opcodes 20 to 23 each report a missing role in a different layout; the first two append the
  // value asked for.
  play("set_act 3003 30; set_qq 3003 31; keep_delay 3003 1; free_delay 3003; end");
  EXPECT_EQ(messages(), (std::vector<std::string>{
      "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~20: \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID3003,ACT=30",
      "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~21: \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID3003,QQ=31",
      delay_not_found(22, nowhere), delay_not_found(23, nowhere)}));
}

// A sequence of standing (0) or walking (8) takes the new animation's half width as the role's
// collision size (0 here: no animation file is loaded); any other keeps the size it had.
TEST_F(TalkRoles, OnlyAStandOrAWalkSequenceTakesTheNewCollisionSize) {
  const struct Case {
    int qq;
    float size;
  } cases[] = {{0, 0.0f}, {8, 0.0f}, {6, 33.0f}, {1, 33.0f}};
  MapRole& v = villager_role();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qq);
    // The size is reset before each case, so a kept 33 shows that the sequence left it untouched.
    v.anim_size = 33.0f;
    start("set_qq 1001 " + std::to_string(c.qq) + "; end");
    ASSERT_EQ(v.anim.qq, c.qq);
    EXPECT_EQ(v.anim_size, c.size);
  }
}

// The villager stands in sequence 0 of an animation, pictures 2, 1 and 2 again, a frame each;
// sequence 1 holds picture 5.
class TalkRoleAnimation : public TalkRoles {
 protected:
  static constexpr std::uint16_t animation = 2100;
  TalkRoleAnimation() {
    // The archive is written to the test folder with no renderer attached; Init_3dAct returns 1
    // once it is ready.
    Set_3dActPath((dir.path() / "ACT").string().c_str());
    Act_Memoryer_SetSize(act_default_budget);
    Set_3dActRenderer(nullptr);
    kit::write_act_archives((dir.path() / "ACT").string(),
                            {{animation, kit::act_block({kit::act_script("TP 0; PA 2; ED; PA 1; ED; PA 2; ED; OV"),
                                                            kit::act_script("TP 0; PA 5; ED; O2")})}});
    EXPECT_EQ(Init_3dAct(), 1);
    MapRole& v = villager_role();
    // A fresh instance pointed at the animation; the one Take_3dActData call shows its first
    // picture, 2.
    v.anim = ActInstance{};
    v.anim.act = animation;
    Take_3dActData(&v.anim);
  }
  ~TalkRoleAnimation() override { Close_3dAct(); }
  // The field's ticks of the villager's animation until its picture changes (at most 20).
  int ticks_until_the_picture_changes() {
    ActInstance& a = villager_role().anim;
    const std::uint16_t shown = a.picture;
    int n = 0;
    // The cap of 20 makes a picture that never changes return 20 rather than loop.
    while (a.picture == shown && n < 20) {
      Take_3dActData(&a);
      ++n;
    }
    return n;
  }
};

// A kept delay starts counting at once, the opcode's own tick its first; freeing it ticks too.
TEST_F(TalkRoleAnimation, AKeptDelayCountsFromTheOpcodesOwnTick) {
  ASSERT_EQ(villager_role().anim.picture, 2);
  start("keep_delay 1001 3; end");
  // With a delay of 3, the picture changes on the third tick counted after the opcode.
  EXPECT_EQ(ticks_until_the_picture_changes(), 3);
  start("free_delay 1001; end");
  EXPECT_EQ(ticks_until_the_picture_changes(), 3);
}

// A sequence or animation set by the talk, or one restarted by a turn, shows its first picture in
// the same frame.
TEST_F(TalkRoleAnimation, ANewSequenceShowsItsFirstPictureAtOnce) {
  // Sequence 1 shows 5 at once; set_act goes back to picture 2, one change moves it to 1, and the
  // turn restarts it at 2.
  start("set_qq 1001 1; end");
  EXPECT_EQ(villager_role().anim.picture, 5);
  start("set_act 1001 2100; end");
  EXPECT_EQ(villager_role().anim.picture, 2);
  ticks_until_the_picture_changes();
  ASSERT_EQ(villager_role().anim.picture, 1);
  start("turn_by 1001 90L 0; end");
  EXPECT_EQ(villager_role().anim.picture, 2);
}

TEST_F(TalkRoles, PlacingMovingOntoARoleAndANewAiScript) {
  MapRole& v = villager_role();
  // place_role drops the walk queued a moment earlier, then sets the position.
  play("walk_to 1001 1L 1L 1L; place_role 1001 -5L 6L 7L; end");
  EXPECT_EQ(find_role_path(villager), nullptr) << "its walk was dropped";
  EXPECT_EQ(v.X, -5.0f);
  EXPECT_EQ(v.Z, 7.0f);

  const int b = add_role(1002);
  gmMapRole[b].X = 40, gmMapRole[b].Y = 50, gmMapRole[b].Z = 60;
  EXPECT_TRUE(goes_on("move_to_role 1001 1002"));
  EXPECT_EQ(v.X, 40.0f);
  EXPECT_EQ(v.Z, 60.0f);

  // Both offsets are reset so the new AI script runs from its start.
  v.ai_start = v.ai_offset = 77;
  EXPECT_TRUE(goes_on("set_role_ai 1001 12"));
  EXPECT_EQ(v.AI, 12);
  EXPECT_EQ(v.ai_start, 0u);
  EXPECT_EQ(v.ai_offset, 0u);

  reset_debug_log(nullptr);
  // move_to_role reports each of its two missing roles; set_role_ai reports the role known only by
  // its row, acting on no row.
  EXPECT_TRUE(goes_on("move_to_role 3003 4004; set_role_ai 2002 1"));
  EXPECT_EQ(messages(), (std::vector<std::string>{talk_not_found(47, 3003), talk_not_found(47, 4004),
                                                  talk_not_found(275, 2002)}));
}

// The marked roles, 1130 to 1139 (both ends), lose their minimap marker when taken off the map;
// a marker under an id outside that range stays.
TEST_F(TalkRoles, TakingARoleOffTheMapRemovesAMarkerOnlyForTheMarkedRange) {
  struct Case {
    std::uint16_t id;
    bool marker_stays;
  };
  // The cases sit on either side of both ends of the range 1130 to 1139.
  const Case cases[] = {{1129, true}, {1130, false}, {1139, false}, {1140, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    add_role(c.id);
    minimap.AddMarker(c.id, 0xFFFF0000u, 0, 0, 0, 5, 0);
    start("take_off_map " + std::to_string(c.id) + "; end");
    EXPECT_EQ(minimap.FindMarker(c.id) != nullptr, c.marker_stays);
  }
  // The markers of 1129 and 1140 are still there, so they are cleared here so that no other test
  // sees them.
  minimap.Clear();
}

}  // namespace
}  // namespace talk_role_ops_test
