// Talk opcodes of the party's money, resources, bag, arts and health, of texts and input, and of
// the game screens with the marked forms that wait for them.
#include <algorithm>
#include <climits>
#include <cstring>

#include "base/rules/resources.h"
#include "battle/fame/fame.h"
#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "core/frame_timer.h"
#include "core/game_mode.h"
#include "core/user_cfg.h"
#include "data/mission_name.h"
#include "field/talk_view.h"
#include "field/world_map.h"
#include "script/msg_settings.h"
#include "script/script_values.h"
#include "script/talk_ops.h"
#include "script/text_slots.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/fame_kit.h"
#include "tests/fixtures/text_table_writer.h"
#include "tests/script/talk_group_test.h"
#include "ui/saves/save_load.h"
#include "ui/shop/shop.h"
#include "ui/shop/shop_rules.h"
#include "ui/summon/summon.h"
#include "ui/talk_layout.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace talk_party_test {
namespace {
using namespace script_test;

// Adds one helper to the shared talk fixture. In every case below, start appears to run the talk's
// first slice before it returns, because the first opcode's effect is checked at once; run_talk
// then runs each later slice.
class TalkParty : public TalkGroupTest {
 protected:
  // The text of a slot up to its end mark.
  static std::string slot(int d) {
    // Scans at most text_slot_bytes bytes of the slot for the '.' end mark and never reads past
    // it; a slot holding "t10." yields "t10".
    const char* s = text_slots[d];
    const void* end = std::memchr(s, '.', text_slot_bytes);
    // With no mark in range it returns a marker string, so a failed comparison shows why.
    return end ? std::string(s, static_cast<const char*>(end)) : "<no end mark>";
  }
};

// The sum is taken wide and then clamped to the 32-bit range. For example, pay_money 100 with
// INT32_MIN gives 100 + 2147483648, which is kept at INT32_MAX, and add_money 300 with -500 gives
// -200, which is kept at 0.
TEST_F(TalkParty, MoneyAndResourcesAreWorkedOutWideThenKeptWithinZeroAndTheTop) {
  // Pointing at the counter lets one table cover money and the three resources. The amount is
  // 64-bit so that INT32_MIN can be written and then negated by pay_money without overflow in the
  // test itself.
  struct Case {
    const char* op;
    std::int32_t* counter;
    std::int32_t before;
    std::int64_t amount;
    std::int32_t after;
  } cases[] = {
      {"add_money", &party_money, 300, -500, 0},
      {"add_money", &party_money, 300, 200, 500},
      {"add_money", &party_money, INT32_MAX, 1, INT32_MAX},
      {"add_money", &party_money, 0, INT32_MIN, 0},
      {"pay_money", &party_money, 300, 500, 0},
      {"pay_money", &party_money, 100, INT32_MIN, INT32_MAX},
      {"pay_money", &party_money, 300, -20, 320},
      {"add_wood", &party_wood, 5, -10, 0},
      {"add_wood", &party_wood, 5, 4, 9},
      {"add_metal", &party_metal, INT32_MAX, INT32_MAX, INT32_MAX},
      {"add_metal", &party_metal, 7, 3, 10},
      {"add_coal", &party_coal, 7, 3, 10},
  };
  for (const Case& c : cases) {
    // Names the failing row, since every row shares the same assertions.
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.before) + " " + std::to_string(c.amount));
    *c.counter = c.before;
    // The flag set after the opcode shows whether the opcode's slice went on or stopped.
    MapRole& ev = start(std::string(c.op) + " " + std::to_string(c.amount) + "L; set_flag 600; end");
    EXPECT_EQ(*c.counter, c.after);
    EXPECT_FALSE(test_flag(600)) << "ends the slice";
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600));
    // Cleared so the next row again starts from an unset flag.
    clear_flag(600);
  }
}

// The jump is taken when the money is at least the amount, so equality jumps: 300 against 300
// does, and 299 against 300 does not. INT32_MAX against INT32_MIN jumps, which the compare needs
// without wrapping.
TEST_F(TalkParty, MoneyAtLeastTheAmountJumpsAndGoesOn) {
  struct Case {
    std::int32_t money, amount;
    bool jumps;
  } cases[] = {{300, 300, true}, {299, 300, false}, {0, -1, true}, {INT32_MAX, INT32_MIN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.amount));
    party_money = c.money;
    // A taken jump runs the label's set_flag 600 in the same slice. When the jump is not taken,
    // the step over ends the slice, so 601 waits for the next run.
    MapRole& ev = start("money_jump " + std::to_string(c.amount) + "L @taken; set_flag 601; end; taken: set_flag 600; end");
    EXPECT_EQ(test_flag(600) != 0, c.jumps);
    EXPECT_FALSE(test_flag(601)) << "a step over ends the slice";
    // Only the case that does not jump has a further slice to reach flag 601.
    if (!c.jumps) {
      run_talk(&ev);
      EXPECT_TRUE(test_flag(601));
    }
    clear_flag(600);
    clear_flag(601);
  }
}

// The fixture is HP 120/150, MP 50/200, SP 10/40, flags 3. Row three: HP 120 + 30 = 150, which is
// the maximum. MP takes 0x10005's low 16 bits, 5, so 50 + 5 = 55. SP takes 0x20000's low bits, 0,
// so it stays at 10. Row four: HP 120 - 119 = 1, and MP and SP stop at 0.
TEST_F(TalkParty, HealingClearsTheKnockOutAndKeepsEachValueInItsRange) {
  struct Case {
    std::int32_t hp, mp, sp;
    std::int32_t want_hp;
    std::int16_t want_mp, want_sp;
  } cases[] = {
      {-9999, 0, -30, 0, 50, 0},          // HP and SP to their floor
      {9999, 0x7FFF, 5, 150, 200, 15},    // to their maxima: a 16-bit sum would have turned negative
      {30, 0x10005, 0x20000, 150, 55, 10},  // MP and SP take the low 16 bits
      {-119, -50, -10, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + " " + std::to_string(c.mp) + " " + std::to_string(c.sp));
    // The opcode's member 2 is the second entry, index 1.
    RoleData& r = gmRoleData[1];
    // Every row starts again from the same values and both flag bits set.
    r.hp = 120, r.max_hp = 150, r.mp = 50, r.max_mp = 200, r.sp = 10, r.max_sp = 40, r.flags = 3;
    start("heal 2 " + std::to_string(c.hp) + "L " + std::to_string(c.mp) + "L " + std::to_string(c.sp) + "L; end");
    EXPECT_EQ(r.hp, c.want_hp);
    EXPECT_EQ(r.mp, c.want_mp);
    EXPECT_EQ(r.sp, c.want_sp);
    EXPECT_EQ(r.flags, 2) << "only the knocked-out bit is cleared";
  }
}

// Members 1 to 4 are healed, the first and the fourth (kept out of the party, saved all the same).
TEST_F(TalkParty, TheFirstAndTheFourthMembersAreHealed) {
  // Only the two ends of the accepted range are tried; member n is entry n - 1.
  for (int member : {1, 4}) {
    SCOPED_TRACE(member);
    RoleData& r = gmRoleData[member - 1];
    r.hp = 10, r.max_hp = 100, r.flags = 1;
    start("heal " + std::to_string(member) + " 50L 0L 0L; end");
    // 10 + 50 = 60, which is under the maximum of 100.
    EXPECT_EQ(r.hp, 60);
    EXPECT_EQ(r.flags, 0);
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(TalkParty, HealingAMemberOutsideOneToFourIsReported) {
  for (int member : {0, 5}) {
    SCOPED_TRACE(member);
    // The log is emptied so that messages() holds only this row's report.
    reset_debug_log(nullptr);
    // The first member is left hurt and knocked out, to show that a rejected number heals no one.
    gmRoleData[0].hp = 10, gmRoleData[0].max_hp = 100, gmRoleData[0].flags = 1;
    MapRole& ev = start("heal " + std::to_string(member) + " 50L 0L 0L; set_flag 600; end");
    // The report is exactly one logged line.
    EXPECT_EQ(messages(), std::vector<std::string>{"healing \xA8\xA4\xA6\xE2ID\xAC\xB0\xA4\xA3\xA6" "b1\xA8\xEC" "4\xA4\xA7\xB6\xA1!!"});
    EXPECT_EQ(gmRoleData[0].hp, 10);
    EXPECT_EQ(gmRoleData[0].flags, 1);
    // A rejected heal still ends the slice, and the talk goes on at the next run.
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600)) << "passed over";
    clear_flag(600);
  }
}

// Each opcode takes a slice of its own here. Member 4, which heal accepts, is reported by
// learn_art just as member 0 is.
TEST_F(TalkParty, TheBagAndTheArtListsTakeAndGiveObjects) {
  MapRole& ev = start(
      "add_item 3 5; del_item 3 2; learn_art 3 2; learn_art 3 6; learn_art 1 7; learn_art 0 4; learn_art 4 4; end");
  // The five objects added by the first slice.
  EXPECT_EQ(get_item_num(&party_bag, 3), 5);
  run_talk(&ev);
  // 5 - 2 = 3 after del_item.
  EXPECT_EQ(get_item_num(&party_bag, 3), 3);
  // These two runs teach member 3 (entry 2) arts 2 and 6.
  run_talk(&ev);
  run_talk(&ev);
  ASSERT_NE(gmRoleData[2].arts.next, nullptr);
  // A new node goes to the front of its list: the art learnt last (6) is sorted behind 2.
  EXPECT_EQ(gmRoleData[2].arts.next->object, 2) << "sorted";
  EXPECT_EQ(get_item_num(&gmRoleData[2].arts, 6), 1);
  run_talk(&ev);
  // learn_art 1 goes to entry 0.
  EXPECT_EQ(get_item_num(&gmRoleData[0].arts, 7), 1) << "member 1 is the first";
  ASSERT_NE(gmRoleData[0].arts.next, nullptr);
  EXPECT_EQ(gmRoleData[0].arts.next->new_count, 1) << "a learnt art is new";
  // These two runs reach the rejected members 0 and 4.
  run_talk(&ev);
  run_talk(&ev);
  // 對話5 指令錯誤172: 編號<n> 不合法
  const std::vector<std::string> lines = messages();
  // Each rejected number must appear in some logged line; their order is not checked.
  for (int n : {0, 4}) {
    const std::string line = "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O\xBF\xF9\xBB~172: \xBDs\xB8\xB9" + std::to_string(n) +
                             " \xA4\xA3\xA6X\xAAk";
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << n;
  }
  // No member's art list gained art 4. The const_cast is needed only because get_item_num takes a
  // non-const node.
  for (const RoleData& r : gmRoleData) EXPECT_EQ(get_item_num(const_cast<ItemNode*>(&r.arts), 4), 0);
}

// script_value_0 writes slot 0. battle_sequence writes its first operand to slot 1 and its seven
// more to slots 2 to 8, and raises the battle-sequence flag.
TEST_F(TalkParty, ScriptValuesAndTheBattleSequence) {
  MapRole& ev = start("script_value_0 77; battle_sequence 3 10 11 12 13 14 15 16; end");
  EXPECT_EQ(script_values[0], 77);
  run_talk(&ev);
  EXPECT_EQ(script_values[1], 3);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(script_values[2 + i], 10 + i);
  EXPECT_TRUE(test_flag(flag_battle_sequence));
}

// The pet a talk names fights beside the party in the battles after it; with none named, object
// 3 fights.
TEST_F(TalkParty, ThePetATalkNamesFightsInTheNextBattle) {
  // Installs battlefield 1 for the fight call below.
  const kit::BattlefieldInstall battlefield(dir, 1);
  // With the first member and the pet flags set, a pet unit takes part in the fight.
  set_flag(flag_member_0);
  set_flag(flag_pet);
  struct Case {
    const char* source;
    int pet;
  } cases[] = {{"end", 3}, {"script_value_0 7; end", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The mode and the queue are reset each row so that start runs the talk afresh.
    GameMode = mode_field;
    clear_talks_proc();
    start(c.source);
    // Starts battle 1; the pet then sits in unit 1, and its act is the object that fights.
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    ASSERT_EQ(fight_pet_unit, 1);
    EXPECT_EQ(gmFightMan[1].IsPet(), 1);
    EXPECT_EQ(gmFightMan[1].act, c.pet);
    // Ends the fight so the next row starts a battle from nothing.
    fight_end();
  }
}

TEST_F(TalkParty, TextSlotsFillInTurnWrapAfterTenAndClear) {
  std::string source;
  // Eleven texts are written, then a text beginning with 0 is written last.
  for (int i = 0; i < 11; ++i) source += "text_slots \"t" + std::to_string(i) + "\"; ";
  MapRole& ev = start(source + "text_slots \"0\"; end");
  // Runs texts two to ten, one per slice.
  for (int i = 1; i < 10; ++i) run_talk(&ev);
  EXPECT_EQ(text_slot_count, 0) << "the tenth text brings the count back to 0: no slot is shown";
  // The eleventh text wraps to slot 0 and leaves slot 9 holding t9.
  run_talk(&ev);
  EXPECT_EQ(slot(0), "t10") << "the eleventh text goes into slot 0 again";
  EXPECT_EQ(slot(9), "t9");
  EXPECT_EQ(text_slot_count, 1);
  // The final text_slots "0" empties the count and the first slot.
  run_talk(&ev);
  EXPECT_EQ(text_slot_count, 0);
  EXPECT_EQ(text_slots[0][0], 0) << "cleared";
}

TEST_F(TalkParty, ALongTextIsCutOnACharacterAndAZeroTextAlwaysClears) {
  // Ten two-byte characters: 19 bytes hold nine of them, and the end mark follows.
  std::string chars;
  // Twenty bytes in all, more than the 19 a slot holds. Stopping at 19 would split the tenth
  // character, so the copy stops at 18.
  for (int i = 0; i < 10; ++i) chars += "\xA4\x40";
  // "0abc" clears even though text follows its leading 0.
  MapRole& ev = start("text_slots \"" + chars + "\"; text_slots \"0abc\"; set_flag 600; end");
  EXPECT_EQ(slot(0), chars.substr(0, 18));
  EXPECT_EQ(text_slot_count, 1);
  run_talk(&ev);
  EXPECT_EQ(text_slot_count, 0);
  EXPECT_EQ(text_slots[0][0], 0);
  run_talk(&ev);
  // The set_flag runs on the third slice, so "0abc" was taken as one operand.
  EXPECT_TRUE(test_flag(600)) << "the whole text was passed";
}

// The laid-out text of a box: the characters its text pass draws.
class LaidOutText : public TalkCanvas {
 public:
  // Collects every character the text pass draws; the arrow and the selection bar are ignored.
  std::string text;
  void draw_char(int, int, const char* bytes, int count, std::uint16_t) override { text.append(bytes, count); }
  void draw_page_arrow(int, int) override {}
  void draw_select_bar(int, int, int, int, std::uint32_t) override {}
};

// The texts a script stores are what its boxes show through their "%F" markup; a slot the count
// has not reached shows nothing.
TEST_F(TalkParty, TheStoredTextsShowInTheBoxThatNamesThem) {
  // Saved here and put back at the end, so later tests see the user's speed.
  const int speed = user_options[option_message_speed];
  user_options[option_message_speed] = 40;  // no speed adjustment
  // "XY" lands in slot 0 and "Q" in slot 1, so the count is 2. %F1 shows Q, %F0 shows XY, and %F2,
  // beyond the count, shows nothing: A, Q, B, XY, C, D.
  MapRole& ev = start(
      "text_slots \"XY\"; text_slots \"Q\"; message_box 0 0 0 0 0 0 0 0 0 0 \"A%F1B%F0C%F2D\"; "
      "wait_box 0; end");
  // These two runs open the box and reach the wait.
  run_talk(&ev);
  run_talk(&ev);
  ASSERT_EQ(talkmsg_count(), 1);
  LaidOutText shown;
  // Lays the box out again each frame until it reports the text ended. The collector is reset each
  // time, so only the last, complete pass is kept.
  for (int frame = 0; frame < 20 && !(talkmsg_head()->flags & talk_text_ended); ++frame) {
    shown = LaidOutText{};
    talk_text_pass(talkmsg_head(), shown);
  }
  EXPECT_EQ(shown.text, "AQBXYCD");
  user_options[option_message_speed] = speed;
}

// A text of 19 bytes fills its slot to the last byte: the end mark takes the place of a zero
// byte, so the box shows the whole text and nothing of the slot after it.
TEST_F(TalkParty, ANineteenByteTextFillsItsSlotAndShowsWhole) {
  // 19 bytes, one less than a slot, so text_slot_bytes is 20.
  const std::string full = "ABCDEFGHIJKLMNOPQRS";
  ASSERT_EQ(full.size(), text_slot_bytes - 1);
  const int speed = user_options[option_message_speed];
  user_options[option_message_speed] = 40;  // no speed adjustment
  // The "Z" in slot 1 would show after the text if the box read past slot 0's end mark.
  MapRole& ev = start("text_slots \"" + full + "\"; text_slots \"Z\"; " +
                      "message_box 0 0 0 0 0 0 0 600 200 0 \"<%F0>\"; wait_box 0; end");
  EXPECT_EQ(slot(0), full);
  EXPECT_EQ(text_slots[0][text_slot_bytes - 1], '.') << "the end mark is the slot's last byte";
  run_talk(&ev);
  run_talk(&ev);
  ASSERT_EQ(talkmsg_count(), 1);
  LaidOutText shown;
  // More frames are allowed than before, because this text is longer.
  for (int frame = 0; frame < 500 && !(talkmsg_head()->flags & talk_text_ended); ++frame) {
    shown = LaidOutText{};
    talk_text_pass(talkmsg_head(), shown);
  }
  EXPECT_EQ(shown.text, "<" + full + ">");
  user_options[option_message_speed] = speed;
}

TEST_F(TalkParty, TheEndOfATalkForgetsTheSlots) {
  MapRole& ev = start("text_slots \"ab\"; end");
  EXPECT_EQ(text_slot_count, 1);
  // Running the end opcode resets the count to 0.
  run_talk(&ev);
  EXPECT_EQ(text_slot_count, 0);
}

TEST_F(TalkParty, ANamePlateTakesItsTextFromTheNameTable) {
  // Writes a name table whose entry 2 holds the text, and opens it.
  dir.write("Name.gll", fixtures::as_string(fixtures::name_gll({{2, "\xA4\x40two"}})));
  open_Name_data();
  start("name_plate 2; end");
  const std::string plate(talk_name_plate.begin(), talk_name_plate.end());
  // Only the text before the plate's %Q markup is compared; what follows it is not checked.
  EXPECT_EQ(plate.substr(0, plate.find("%Q")), "\xA4\x40two");
  EXPECT_TRUE(messages().empty());
  // Closed so that later tests run without a name table.
  close_Name_data();
}

// No name table is opened here, so entry 3 cannot be found.
TEST_F(TalkParty, ANamePlateWithoutItsTextIsReported) {
  start("name_plate 3; end");
  // 對話5 指令117錯誤: 找不到第3號Caption
  EXPECT_EQ(messages(), std::vector<std::string>{"\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O" "117\xBF\xF9\xBB~: \xA7\xE4\xA4\xA3\xA8\xEC"
                                                 "\xB2\xC4" "3\xB8\xB9" "Caption"});
  EXPECT_TRUE(talk_name_plate.empty());
}

TEST_F(TalkParty, FlagsInputAndSpeed) {
  // The player role carries both bits that input_release must clear.
  player_role_index = add_role(0xFF02, state_bit_5 | state_held);
  set_flag(flag_speed_up);
  // The fixture values are chosen to differ from every value that speed_up_off sets.
  set_frame_rate(1000);
  talk_walk_speed = 20.0f;
  run_mode.set_speeds(60.0f);
  // hide_scene ends the first slice; the four opcodes after it all run in the next one.
  MapRole& ev = start("hide_scene; show_scene; input_wait; input_release; speed_up_off; end");
  EXPECT_TRUE(test_flag(flag_scene_hidden));
  run_talk(&ev);
  EXPECT_FALSE(test_flag(flag_scene_hidden));
  EXPECT_EQ(gmMapRole[player_role_index].STATE & (state_bit_5 | state_held), 0u);
  EXPECT_FALSE(test_flag(flag_input_captured));
  EXPECT_EQ(tick_input_wait(), 1) << "the input wait is over";
  EXPECT_FALSE(test_flag(flag_speed_up));
  // 1000 / 35 is 28 ms, computed with unsigned division.
  EXPECT_EQ(frame_period_ms, 1000u / 35);
  EXPECT_EQ(talk_walk_speed, 8.0f);
  EXPECT_EQ(run_mode.speeds[0], 5.0f);
  EXPECT_EQ(run_mode.speeds[1], 5.0f);
}

// world_map 7 both moves the map to place 7 and switches the mode. The slice stops there until the
// map is left.
TEST_F(TalkParty, TheWorldMapOpensCentredOnThePlaceAndTheSliceEnds) {
  game_map_place = 3;
  MapRole& ev = start("world_map 7; set_flag 600; end");
  EXPECT_EQ(GameMode, mode_world_map);
  EXPECT_EQ(game_map_place, 7);
  EXPECT_FALSE(test_flag(600));
  leave_game_map();
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkParty, TheInputWaitHasNoFrameLimit) {
  start("input_wait; hide_scene; end");
  EXPECT_TRUE(test_flag(flag_input_captured));
  // 0xFFFF is the largest 16-bit count, which is what the test's name treats as no limit.
  EXPECT_EQ(input_wait_frames, 0xFFFF);
}

// 167 feeds the worn treasures with event 1 (growth code 55), 173 raises their levels, 169 marks
// the fame record cleared and writes fame.dat; each ends the slice.
TEST_F(TalkParty, FameAndTreasures) {
  constexpr std::uint16_t treasure = 1;
  // Two treasures, growth codes 55 and 56; only 55 matches the event.
  std::vector<fixtures::ObjectRecord> objects{kit::treasure_object(55), kit::treasure_object(56)};
  dir.write("ObjData.GLL", fixtures::as_string(fixtures::objdata_gll(objects)));
  SFINIT0_open_item_data();
  open_item_data();
  // Clears both the fame list and its block, so no earlier record counts.
  free_fame();
  fame_block = FameBlock{};
  // Makes the first member part of the party so that the member's worn treasures are seen.
  set_flag(party_member_flags[0]);
  gmRoleData[0].equip[4] = treasure;
  gmRoleData[0].equip[5] = treasure + 1;  // growth code 56: event 1 passes it by
  MapRole& ev = start("treasure_event; raise_treasures 3; fame_cleared; set_flag 600; end");
  const FameNode* fed = fame_find(treasure, fame_type_treasure);
  ASSERT_NE(fed, nullptr);
  EXPECT_EQ(fed->points, 1);
  EXPECT_EQ(fed->level, 1);
  EXPECT_EQ(fame_find(treasure + 1, fame_type_treasure), nullptr);
  // raise_treasures 3 lifts level 1 to 4.
  run_talk(&ev);
  EXPECT_EQ(fame_find(treasure, fame_type_treasure)->level, 4);
  ASSERT_NE(fame_find(treasure + 1, fame_type_treasure), nullptr);
  EXPECT_EQ(fame_find(treasure + 1, fame_type_treasure)->level, 4) << "registered at level 1, then raised";
  // Reads as empty: no fame file exists before fame_cleared.
  EXPECT_EQ(dir.read("fame.dat"), "");
  run_talk(&ev);
  EXPECT_EQ(fame_block.cleared, 1);
  EXPECT_FALSE(test_flag(600));
  // fame.dat holds the cleared mark: read back after it was put back in memory.
  fame_block = FameBlock{};
  free_fame();
  const std::string file = dir.read("fame.dat");
  ASSERT_EQ(load_fame_image({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}), 1);
  EXPECT_EQ(fame_block.cleared, 1);
  free_fame();
  fame_block = FameBlock{};
}

// A cap step on a role that stands here goes to the role: without a cap it is reported by its id.
TEST_F(TalkParty, ACapStepOnARoleWithoutACapIsReportedByItsId) {
  // flag 600 is set in the same slice, so the failed cap step does not end it. The event's own
  // role keeps id 0.
  MapRole& ev = start("cap_step 1001 1; set_flag 600; end");
  EXPECT_TRUE(test_flag(600)) << "the script goes on";
  EXPECT_EQ(ev.RoleID, 0);
  // 錯誤 : 角色ID:1001 沒有Cap資料
  EXPECT_EQ(messages(), std::vector<std::string>{"\xBF\xF9\xBB~ : \xA8\xA4\xA6\xE2ID:1001 \xA8S\xA6\xB3" "Cap\xB8\xEA\xAE\xC6"});
}

TEST_F(TalkParty, ACapStepOnAMissingRoleIsReported) {
  // No role with id 2002 is on the map.
  start("cap_step 2002 1; end");
  // Talk5 指令270錯誤 : 找不到指定之 角色ID:2002
  EXPECT_EQ(messages(), std::vector<std::string>{"Talk5 \xAB\xFC\xA5O" "270\xBF\xF9\xBB~ : \xA7\xE4\xA4\xA3\xA8\xEC"
                                                 "\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID:2002"});
}

// ---- Screens and the opcodes that mark themselves ----------------------------------------

TEST_F(TalkParty, SummoningWaitsWhileTheListIsOpen) {
  // The opcode marks its own word by adding 0x2000 and keeps the script at offset 0 while the list
  // is open.
  MapRole& ev = start("summon; set_flag 600; end");
  EXPECT_EQ(at(ev), 0u) << "waits on its own word";
  EXPECT_EQ(script_word(ev, 0), 164 + 0x2000);
  EXPECT_TRUE(summon_is_open());
  EXPECT_TRUE(test_flag(flag_input_captured));
  // Further slices change nothing while the list stays open.
  for (int frame = 0; frame < 3; ++frame) run_talk(&ev);
  EXPECT_EQ(at(ev), 0u);
  close_summon();
  // Once the list is closed, the slice puts back the plain 164, steps one 16-bit word to offset 2,
  // and ends.
  run_talk(&ev);
  EXPECT_EQ(at(ev), 2u);
  EXPECT_EQ(script_word(ev, 0), 164);
  EXPECT_FALSE(test_flag(600)) << "ends the slice";
}

TEST_F(TalkParty, TheShopOpensWithItsGoodsAndTheScriptGoesOnWhenItIsLeft) {
  // The shop marks its word as 202 + 0x2000 and waits in the same way as the summon list.
  MapRole& ev = start("shop {3 5 7}; set_flag 600; end");
  EXPECT_EQ(GameMode, mode_shop_talk);
  ASSERT_EQ(shop.goods.size(), 3u);
  EXPECT_EQ(shop.goods[2], 7);
  EXPECT_EQ(script_word(ev, 0), 202 + 0x2000);
  // Each of the three shop modes counts as still open.
  for (int mode : {mode_shop_talk, mode_shop_buy, mode_shop_sell}) {
    GameMode = mode;
    run_talk(&ev);
    EXPECT_EQ(at(ev), 0u) << mode;
  }
  call_shop_system(MODE_LEAVE, nullptr, 0);
  run_talk(&ev);
  // 10 bytes: the opcode word, a count word and three goods words, which matches 2 + 80 + 2 for
  // forty goods below.
  EXPECT_EQ(at(ev), 10u);
  EXPECT_EQ(script_word(ev, 0), 202);
  EXPECT_FALSE(test_flag(600));
}

TEST_F(TalkParty, AShopKeepsEveryGoodOfALongList) {
  std::string list;
  // Forty goods, to show that a long list is not cut.
  for (int i = 1; i <= 40; ++i) list += std::to_string(i) + " ";
  MapRole& ev = start("shop {" + list + "}; set_flag 600; end");
  ASSERT_EQ(shop.goods.size(), 40u);
  EXPECT_EQ(shop.goods[39], 40);
  call_shop_system(MODE_LEAVE, nullptr, 0);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 2u + 80u + 2u);
}

TEST_F(TalkParty, PausesPassOnTheirSecondSlice) {
  for (const char* op : {"pause_210", "pause_211", "pause_212"}) {
    SCOPED_TRACE(op);
    MapRole& ev = start(std::string(op) + "; set_flag 600; end");
    // The plain number is the marked one less 0x2000.
    const std::uint16_t plain = script_word(ev, 0) - 0x2000;
    EXPECT_EQ(at(ev), 0u);
    run_talk(&ev);
    EXPECT_EQ(at(ev), 2u);
    EXPECT_EQ(script_word(ev, 0), plain);
    // The pass on the second slice still ends that slice.
    EXPECT_FALSE(test_flag(600));
    clear_talks_proc();
  }
}

// However an event leaves the queue while waiting, the mark must be lifted from the talk data
// itself, or the next run of talk 5 would find the marked word and keep waiting.
TEST_F(TalkParty, AnEventLeavingTheQueueWhileItWaitsPutsThePlainNumberBack) {
  struct Case {
    const char* how;
    void (*drop)();
  } cases[] = {
      {"cleared", [] { clear_talks_proc(); }},
      {"dropped", [] { del_talk_event(&TalkEventQueue[0]); }},
      {"replaced", [] {
         // The replacement is a narrator event for the same talk 5, added over the waiting one.
         gmTmpTalk = MapRole{};
         gmTmpTalk.RoleID = narrator_role;
         gmTmpTalk.TALK = 5;
         add_talks_proc(&gmTmpTalk);
       }},
      {"restarted", [] { restart_talk(5); }},
  };
  // In the second script the waiting word is the last two bytes of the talk file.
  for (const char* source : {"summon; set_flag 600; end", "summon"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(source) + ", " + c.how);
      // Reset each row so that no overlay left from the row before affects the summon list.
      field_overlay_bits = 0;
      MapRole& ev = start(source);
      // Kept so the word can be read after the event itself has gone.
      const int base = ev.talk_base;
      const unsigned first = ev.talk_start;
      c.drop();
      EXPECT_EQ(word_at(base, first), 164);
      // Closed first, so that an open list afterwards can only come from the new run.
      close_summon();
      MapRole& again = queue(5);
      run_talk(&again);
      EXPECT_TRUE(summon_is_open()) << "the next run opens the list again";
      clear_talks_proc();
    }
}

TEST_F(TalkParty, SaveLoadAndTitleScreens) {
  // save_screen clears this flag as it opens.
  set_flag(flag_wall_test_off);
  start("save_screen; end");
  EXPECT_EQ(GameMode, mode_save);
  EXPECT_FALSE(test_flag(flag_wall_test_off));
  // Refused while the save screen is the current mode.
  start("load_screen; end");
  EXPECT_EQ(GameMode, mode_save) << "not while the save screen is current";
  // Leaving the save screen returns to the field.
  call_save_system(MODE_LEAVE, 0, 0);
  EXPECT_EQ(GameMode, mode_field);
  start("load_screen; end");
  EXPECT_EQ(GameMode, mode_load);
  GameMode = mode_field;
  // title also raises the hidden-scene flag.
  start("title; end");
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_TRUE(test_flag(flag_scene_hidden));
}

}  // namespace
}  // namespace talk_party_test
