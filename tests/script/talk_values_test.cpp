// Talk opcodes of role variables, the party's items and money, and the settlement's residents.
#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "battle/fame/fame.h"
#include "script/script_values.h"
#include "tests/script/talk_group_test.h"

namespace talk_values_test {
namespace {
using namespace script_test;

// 對話5 指令錯誤<op>: 找不到指定之 角色ID<id>
std::string no_role(int op, int id) {
  // Builds the exact report line expected when an opcode names a role ID that cannot be found. The
  // opcode and the ID are added as decimal text, so a test can compare the whole line.
  return "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~" + std::to_string(op) +
         ": \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID" + std::to_string(id);
}
// 對話5 指令錯誤<op>: 編號<n> 不合法
std::string bad_number(int op, int n) {
  return "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~" + std::to_string(op) + ": \xBDs\xB8\xB9" + std::to_string(n) +
         " \xA4\xA3\xA6X\xAAk";
}

// The fixture loads the maps in its constructor. villager_role() is the map role at
// villager_index, and that role's script ID is 1001.
class TalkValues : public TalkGroupTest {
 protected:
  TalkValues() { load_maps(); }
  MapRole& villager_role() { return gmMapRole[villager_index]; }
  // A jump test whose taken path sets flag 600 and whose step-over path sets 601.
  static std::string branch(const std::string& test) {
    // The test's jump goes to the label "taken", which sets 600 and ends. If the test steps over,
    // the next statement sets 601 and ends, so only one of the two flags can be set.
    return test + " @taken; set_flag 601; end; taken: set_flag 600; end";
  }
  // Runs a branch script: 1 jumped in the first slice, 2 stepped over and ended the slice,
  // 3 stepped over and went on, 0 neither.
  int branch_result(const std::string& test) {
    // start() runs the first slice. Flag 600 set there means the test jumped. Flag 601 set means
    // it stepped over and went on, returning 3.
    MapRole& ev = start(branch(test));
    if (test_flag(600)) return 1;
    if (test_flag(601)) return 3;
    // Neither flag is set, so the opcode ended the slice. A second slice shows whether it stepped
    // over, returning 2.
    run_talk(&ev);
    return test_flag(601) ? 2 : 0;
  }
};

// Script variable numbers start at 1, so variable 3 is var[2] and column 3 of the row. add_var
// saturates: 65530 + 10 gives 65535. sub_var stops at 0: 4 - 10 gives 0.
TEST_F(TalkValues, SetAddAndSubtractKeepTheRoleAndItsRowAlike) {
  struct Case {
    const char* op;
    std::uint16_t before, operand, after;
  } cases[] = {
      {"set_var", 4, 9, 9},         {"add_var", 4, 10, 14}, {"add_var", 65530, 10, 65535},
      {"add_var", 65535, 65535, 65535}, {"sub_var", 10, 4, 6}, {"sub_var", 4, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.before) + " " + std::to_string(c.operand));
    villager_role().var[2] = c.before;
    start(std::string(c.op) + " 1001 3 " + std::to_string(c.operand) + "; set_flag 600; end");
    EXPECT_TRUE(test_flag(600)) << "goes on";
    EXPECT_EQ(villager_role().var[2], c.after);
    EXPECT_EQ(row_value(villager, 3), c.after);
    // Flag 600 is cleared so the next case's "goes on" check tests its own run.
    clear_flag(600);
  }
  // None of the six cases may report anything.
  EXPECT_TRUE(messages().empty());
}

// Variable 1 is the first of the row.
TEST_F(TalkValues, TheFirstVariableIsTheRowsFirst) {
  start("set_var 1001 1 5; end");
  EXPECT_EQ(villager_role().var[0], 5);
  EXPECT_EQ(row_value(villager, 1), 5);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TalkValues, VariablesSevenAndEightAreTheRoleIdAndTheTalk) {
  start("set_var 1001 8 77; end");
  EXPECT_EQ(villager_role().TALK, 77) << "talking to it later runs talk 77";
  EXPECT_EQ(row_value(villager, 8), 77);
}

// Role 2002 is not on the map. add_var still writes its row, so 40 + 5 gives 45. Every other
// opcode reports the missing role under its own opcode number and steps over.
TEST_F(TalkValues, ARoleElsewhereTakesAnAddInItsRowAndReportsTheRest) {
  set_role_var_row(2002, 1, 40);
  start("add_var 2002 2 5; set_flag 600; end");
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(row_value(2002, 2), 45);
  EXPECT_TRUE(messages().empty()) << "the row-only add is silent";

  struct Case {
    const char* source;
    int op;
    bool ends_slice;
  } cases[] = {{"set_var 2002 2 1", 300, false}, {"sub_var 2002 2 1", 302, false},
               {"var_at_least_jump 2002 2 0 @taken", 303, true}, {"var_at_most_jump 2002 2 99 @taken", 304, true},
               {"var_equal_jump 2002 2 45 @taken", 305, true}, {"script_value_var 0 2002 2", 310, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The log is reset so messages() holds only this case's report.
    reset_debug_log(nullptr);
    clear_flag(601);
    MapRole& ev = start(std::string(c.source) + "; set_flag 601; end; taken: set_flag 600; end");
    EXPECT_EQ(messages(), std::vector<std::string>{no_role(c.op, 2002)});
    // The jump tests and opcode 310 end the slice, so 601 is set only in the second slice.
    if (c.ends_slice) {
      EXPECT_FALSE(test_flag(601));
      run_talk(&ev);
    }
    EXPECT_TRUE(test_flag(601)) << "stepped over";
    EXPECT_EQ(row_value(2002, 2), 45) << "unchanged";
  }
}

// var[1] is script variable 2, set to 7. An at-least test against 0 and an at-most test against
// 65535 always jump.
TEST_F(TalkValues, ComparisonsJumpAndGoOnOrStepOverAndEndTheSlice) {
  villager_role().var[1] = 7;
  struct Case {
    const char* op;
    int value;
    int result;
  } cases[] = {{"var_at_least_jump", 7, 1}, {"var_at_least_jump", 8, 2}, {"var_at_most_jump", 7, 1},
               {"var_at_most_jump", 6, 2},  {"var_equal_jump", 7, 1},    {"var_equal_jump", 6, 2},
               {"var_at_least_jump", 0, 1}, {"var_at_most_jump", 65535, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.value));
    EXPECT_EQ(branch_result(std::string(c.op) + " 1001 2 " + std::to_string(c.value)), c.result);
    clear_flag(600);
    clear_flag(601);
  }
}

// Variable numbers 0, 9 and 16 are outside the row. For script_value_var, source index 32 and
// target variable 9 are both rejected, each reported with its own number.
TEST_F(TalkValues, NumbersOutsideTheRowAreReportedAndChangeNothing) {
  struct Case {
    const char* source;
    int op, number;
  } cases[] = {{"set_var 1001 0 5", 300, 0},   {"set_var 1001 9 5", 300, 9}, {"add_var 1001 9 5", 301, 9},
               {"add_var 2002 9 5", 301, 9},   {"sub_var 1001 16 1", 302, 16},
               {"var_equal_jump 1001 0 0 @x", 305, 0}, {"script_value_var 32 1001 1", 310, 32},
               {"script_value_var 0 1001 9", 310, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    reset_debug_log(nullptr);
    MapRole& ev = start(std::string(c.source) + "; end; x: end");
    // A second slice runs only while the event is still queued, that is, while its RoleID is
    // nonzero. Exactly one report is still expected either way.
    if (ev.RoleID != 0) run_talk(&ev);
    EXPECT_EQ(messages(), std::vector<std::string>{bad_number(c.op, c.number)});
    EXPECT_LT(row_of(2002), 0) << "no row written";
    EXPECT_LT(row_of(villager), 0);
    EXPECT_EQ(villager_role().var[0], 0);
    // The AI field comes right after the row. It stays 0 to show that variable 9 wrote nothing
    // past the row.
    EXPECT_EQ(villager_role().AI, 0) << "variable 9 is outside the row";
  }
}

TEST_F(TalkValues, AScriptValueGivesItsLowWordAndEndsTheSlice) {
  // Only the low 16 bits are stored: 0x12345 becomes 0x2345, in variable 4, which is var[3].
  script_values[31] = 0x12345;
  MapRole& ev = start("script_value_var 31 1001 4; set_flag 600; end");
  EXPECT_EQ(villager_role().var[3], 0x2345);
  EXPECT_EQ(row_value(villager, 4), 0x2345);
  EXPECT_FALSE(test_flag(600));
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

// The test jumps when money is at or below 300, and that includes 0 and -5. Money of 301 or 65536
// steps over and goes on.
TEST_F(TalkValues, MoneyAtOrBelowTheAmountJumps) {
  struct Case {
    std::int32_t money;
    int result;
  } cases[] = {{300, 1}, {301, 3}, {0, 1}, {-5, 1}, {65536, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    party_money = c.money;
    EXPECT_EQ(branch_result("money_below_jump 300"), c.result);
    clear_flag(600);
    clear_flag(601);
  }
}

TEST_F(TalkValues, AfterAJumpTheNextSliceResumesWhereTheLastOneEnded) {
  party_money = 10;
  MapRole& ev = start("money_below_jump 300 @over; set_flag 601; end; over: wait_path_off; set_flag 600; end");
  EXPECT_FALSE(test_flag(600));
  // After the jump the slice ends. The next run then sets 600 and never 601, which shows the jump
  // target was kept.
  EXPECT_EQ(script_word(ev, at(ev)), 6) << "resumes after the opcode that ended the slice";
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
  EXPECT_FALSE(test_flag(601));
}

// The bag count and the equipped copy are not added together. An equipped item counts as 1. So 1
// in the bag plus 1 equipped still fails a need of 2. The test jumps only when the count reaches
// the need.
TEST_F(TalkValues, AnItemCountsInTheBagOrOnceWhenEquipped) {
  struct Case {
    int in_bag;
    bool equipped_by_2;
    int count;
    bool jumps;
  } cases[] = {{0, true, 1, true}, {0, true, 2, false}, {2, false, 2, true}, {1, true, 2, false}, {1, false, 1, true},
               {0, false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in_bag) + (c.equipped_by_2 ? " equipped " : " ") + std::to_string(c.count));
    free_item_list(&party_bag);
    if (c.in_bag) add_item(&party_bag, 3, static_cast<std::uint16_t>(c.in_bag), 2);
    gmRoleData[2].equip[4] = c.equipped_by_2 ? 3 : 0;
    EXPECT_EQ(branch_result("item_jump 3 " + std::to_string(c.count)), c.jumps ? 1 : 3);
    clear_flag(600);
    clear_flag(601);
  }
}

// The single house has three slots. resident_room_jump jumps while a slot is free. With three
// residents it steps over and ends the slice.
TEST_F(TalkValues, ResidentsMoveInAndOutAndAreTested) {
  free_all_houses();
  add_default_house(9901, 5700, 200, 5700, 0);  // three slots
  EXPECT_EQ(branch_result("resident_room_jump"), 1);
  clear_flag(600);
  MapRole& ev = start("add_resident 3; add_resident 4; add_resident 6; end");
  // Three more slices let the queued adds run.
  for (int i = 0; i < 3; ++i) run_talk(&ev);
  EXPECT_TRUE(is_resident(3) && is_resident(6));
  // Adding a resident also gives that role a fame record with 1 point.
  ASSERT_NE(fame_find(3, 0), nullptr) << "counted in the fame records";
  EXPECT_EQ(fame_find(3, 0)->points, 1);
  EXPECT_EQ(branch_result("resident_room_jump"), 2) << "the one dwelling is full";
  clear_flag(601);
  EXPECT_EQ(branch_result("residents_jump 3 6"), 1);
  clear_flag(600);
  start("del_resident 6; end");
  EXPECT_FALSE(is_resident(6));
  // After resident 6 is removed, the pair test steps over and ends the slice.
  EXPECT_EQ(branch_result("residents_jump 3 6"), 2);
}

}  // namespace
}  // namespace talk_values_test
