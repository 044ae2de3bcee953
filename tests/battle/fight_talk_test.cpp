// Fight-talk scripts: the pool and its table, the flow and size of the commands, their tests
// and effects, and the refusals of bad scripts (which let the battle be won).
#include <algorithm>
#include <functional>
#include <sstream>
#include <tuple>

#include "base/rules/resources.h"
#include "battle/atk/atk_script.h"
#include "battle/hud/fight_hud.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/menu/fight_menu.h"
#include "battle/talk/fight_talk.h"
#include "battle/menu/fight_target.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/log.h"
#include "core/paths.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/maps_db.h"
#include "data/music_state.h"
#include "g3d/effects/scripted_effects.h"
#include "data/party.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"
#include "script/msg_settings.h"
#include "sound/music_director.h"
#include "tests/fixtures/maps_writer.h"
#include "ui/talk_layout.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"

namespace fight_talk_test {
namespace {
using namespace battle_test;
using fixtures::assemble_fight_talk;
using fixtures::Bytes;

constexpr int marker = 900, marker_2 = 901;
constexpr int listed = 3;  // the first flag of the scripts' lists (3 and 5)
constexpr std::uint16_t herb = 1;

class FightTalk : public BattleTest {
 protected:
  FightTalk() {
    game_dir = dir.str();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    game_clock = 1000;
    for (int f : {listed, 5, marker, marker_2, flag_speed_up}) clear_flag(f);
    fight_ally_count = 1;
    fight_enemy_count = 1;
    member(0, 1);
    enemy(0, 1);
    del_all_talkmsg();  // the talks' boxes are the only ones counted
  }
  ~FightTalk() override {
    fight_solo_wheel_end();
    free_fight_talk_data();
    del_all_talkmsg();
    del_all_tbutton();
    tbutton_confirmed = 0;
    free_item_list(&party_bag);
    install_item_data({});
    party_money = party_wood = party_metal = party_coal = 0;
    for (int f : {listed, 5, marker, marker_2, flag_speed_up}) clear_flag(f);
  }
  static void load(const std::map<std::uint16_t, Bytes>& scripts) {
    install_fight_talk_data(fixtures::fight_talk_gll_image(scripts));
  }
  // Script 1 from source, started; the offset of its first command.
  static std::size_t start(const std::string& source) {
    load({{1, assemble_fight_talk(source)}});
    fight_talk_start(1);
    return fight_talk_pc;
  }
  int reports(const std::string& text) const {
    std::istringstream in(dir.read("debug.txt"));
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
  }
  static bool marked(int flag = marker) { return test_flag(flag) != 0; }

  fixtures::TempFolder dir{true};
};

TEST_F(FightTalk, AScriptOfOnlyTheVictoryCommandStaysOnIt) {
  const std::size_t at = start("allow_victory");
  fight_talk_step();
  EXPECT_TRUE(fight_flags & fight_victory_allowed);
  EXPECT_EQ(fight_talk_pc, at);
  fight_talk_step();
  EXPECT_EQ(fight_talk_pc, at);
  EXPECT_EQ(fight_talk_running, 1);
  EXPECT_EQ(reports("FightTalk"), 0);
}

// One step over a command followed by "set_flag 900": whether the step went on past it, and
// how far the script moved when the step ended.
TEST_F(FightTalk, EachCommandHasItsSizeAndFlow) {
  struct Case {
    const char* command;
    bool goes_on;
    std::size_t moved;  // bytes past the start when the step ended (the marker's own 4 when it ran)
  } cases[] = {
      {"set_flag 3", true, 4 + 4},
      {"goto @next; raw 0; next:", true, 2 + 4 + 2 + 4},
      {"if_flag 3 @next; next:", true, 8 + 4},
      {"unless_flag 3 @next; next:", true, 8 + 4},  // passes: flag 3 is clear
      {"if_all_flags {3 5} @next; next:", false, 2 + 6 + 4},
      {"if_any_flag {3 5} @next; next:", false, 2 + 6 + 4},
      {"box 0 0 0 0 0 0 0 0 0 0 \"hi\"", false, 22 + 4},
      {"box_colour 255 1 2 3", true, 10 + 4},
      {"box_frame 1 2", true, 6 + 4},
      {"char_spacing 5", true, 4 + 4},
      {"release", true, 2 + 4},
      {"no_escape", false, 2},
      {"set_music 7", false, 4},
      {"may_lose", false, 2},
      {"victory", false, 2},
      {"effect_offset 1L 2L 3L", false, 14},
      {"facing 0 90 77", true, 8 + 4},
      {"pose 0 3", true, 6 + 4},
      {"act 0 3", true, 6 + 4},
      {"set_unit_flags 6 1", false, 6},
      {"wait_turns 5L", false, 0},
      {"wait_time 3", false, 0},
      {"change_monster 6 1", false, 6},
      {"solo_scene", false, 2},
      {"close_formation", false, 2},
      {"action 0 6 1 1", false, 10},
      {"if_dead 6 @next; next:", true, 8 + 4},  // passes: unit 6 stands
      {"give_item 1 1", false, 6},
      {"take_item 1 1", false, 6},
      {"victory", false, 2},
      {"victory_pose", false, 2},
      {"fade_end", false, 0},
      {"effect 6 1 1", false, 8},
      {"call_companion 1", false, 4},
      {"wait_effect 77 77", true, 6 + 4},  // no such effect plays
      {"wait_pose 0 1", true, 6 + 4},    // a body without an animation is not waited for
      {"battlefield 0", true, 4 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    fight_solo_wheel_end();  // a solo scene's wheel goes back before its bit is cleared
    BattleTest::reset();
    for (int f : {listed, marker}) clear_flag(f);
    const std::size_t at = start(std::string(c.command) + "; set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), c.goes_on);
    EXPECT_EQ(fight_talk_pc - at, c.moved);
    EXPECT_EQ(fight_talk_running, 1);
  }
}

TEST_F(FightTalk, FlagListsJumpWhenAllOrAnyAreSet) {
  set_flag(listed);
  for (const char* op : {"if_all_flags", "if_any_flag"}) {
    SCOPED_TRACE(op);
    clear_flag(marker);
    start(std::string(op) + " {3 5} @yes; allow_victory; yes: set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), std::string(op) == "if_any_flag");
  }
  // An empty list: all of its flags are set, none of them is.
  start("if_all_flags {} @yes; allow_victory; yes: set_flag 900; allow_victory");
  fight_talk_step();
  EXPECT_TRUE(marked());
}

TEST_F(FightTalk, TurnWaitsPassWhenTheTurnsAreCounted) {
  start("wait_turns 0L; set_flag 900; allow_victory");
  fight_talk_step();
  EXPECT_EQ(fight_turns_left, 0);
  EXPECT_FALSE(marked());
  fight_talk_step();
  EXPECT_TRUE(marked()) << "0 passes on the second step";
  EXPECT_EQ(fight_talk_waiting, 0);
  start("wait_turns -1L; set_flag 901; allow_victory");
  for (int i = 0; i < 5; ++i) fight_talk_step();
  EXPECT_FALSE(marked(marker_2)) << "-1 never passes";
}

TEST_F(FightTalk, ATimedWaitOfZeroTakesTwoSteps) {
  start("wait_time 0; set_flag 900; allow_victory");
  fight_talk_step();
  EXPECT_EQ(fight_talk_timing, 1);
  fight_talk_step();
  EXPECT_EQ(fight_talk_timing, 0);
  EXPECT_FALSE(marked()) << "the step ends even when the wait passes";
  fight_talk_step();
  EXPECT_TRUE(marked());
  start("wait_time 3; set_flag 901; allow_victory");
  fight_talk_step();
  game_clock += 29;
  fight_talk_step();
  fight_talk_step();
  EXPECT_EQ(fight_talk_timing, 1);
  game_clock += 1;
  fight_talk_step();
  fight_talk_step();
  EXPECT_TRUE(marked(marker_2));
}

TEST_F(FightTalk, TheBagCountsBothCountsOfItsEntry) {
  install_item_data(fixtures::objdata_gll({fixtures::ObjectRecord().kind(201)}));
  add_item(&party_bag, herb, 98, 2);
  add_item(&party_bag, herb, 3, 1);
  const struct { int n; bool jumps; } cases[] = {{100, true}, {101, true}, {102, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    clear_flag(marker);
    start("if_item 1 " + std::to_string(c.n) + " @yes; allow_victory; yes: set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), c.jumps);
  }
}

TEST_F(FightTalk, ThePoorTestNeedsEveryResourceAtOrBelow) {
  party_money = 100, party_wood = 10, party_metal = 5, party_coal = 1;
  const struct { const char* limits; bool jumps; } cases[] = {
      {"100L 10L 5L 1L", true}, {"99L 10L 5L 1L", false}, {"100L 10L 5L 0L", false}, {"500L 50L 50L 50L", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limits);
    clear_flag(marker);
    start(std::string("if_poor ") + c.limits + " @yes; allow_victory; yes: set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), c.jumps);
  }
}

TEST_F(FightTalk, TheHpTestTakesTheTruncatedPercentage) {
  const struct { int hp, max; int percent; bool jumps; } cases[] = {
      {50, 100, 50, true}, {51, 100, 50, false}, {2, 3, 66, true}, {2, 3, 65, false},
      {0, 0, 0, true}, {10, 0, 0, true},  // no maximum: at most any percentage
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    clear_flag(marker);
    enemy(0, 1, c.hp, c.max);
    start("if_hp_below 6 " + std::to_string(c.percent) + " @yes; allow_victory; yes: set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), c.jumps);
  }
}

TEST_F(FightTalk, ResourcesWonWaitForTheResultsAndLossesStopAtNothing) {
  party_money = 300, party_wood = 4;
  start("resources 500L 2L 0L 0L; resources -500L -9L 3L 0L; allow_victory");
  fight_talk_step();
  EXPECT_EQ(party_money, 300);
  EXPECT_EQ(battle_money, 500);
  EXPECT_EQ(party_wood, 6);
  fight_talk_step();
  EXPECT_EQ(party_money, 0);
  EXPECT_EQ(battle_money, 500);
  EXPECT_EQ(party_wood, 0);
  EXPECT_EQ(party_metal, 3);
  battle_money = 0x7FFFFF00;
  start("resources 0x7FFFFFF0L 0L 0L 0L; allow_victory");
  fight_talk_step();
  EXPECT_EQ(battle_money, 0x7FFFFFFF) << "the total stops at what it can hold";
}

TEST_F(FightTalk, TheChanceTestJumpsWhenTheDrawIsAtMostP) {
  const struct { int p; unsigned draw; bool jumps; } cases[] = {
      {99, 99, true}, {0, 0, true}, {0, 1, false}, {50, 50, true}, {50, 51, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    clear_flag(marker);
    start("if_chance " + std::to_string(c.p) + " @yes; set_flag 901; yes: set_flag 900; allow_victory");
    next_draw(100, c.draw);
    fight_talk_step();
    EXPECT_TRUE(marked());  // both paths reach it
    EXPECT_EQ(marked(marker_2), !c.jumps);
    clear_flag(marker_2);
  }
}

TEST_F(FightTalk, AChoiceReadsOnlyAsFarAsTheConfirmedButtonsEntry) {
  // One entry per button and no end mark: the second button's entry is there to be read.
  start("choice @a @b; b: set_flag 900; allow_victory; a: set_flag 901; allow_victory");
  tbutton_confirmed = 1, tbutton_choice = 1;
  fight_talk_step();
  EXPECT_EQ(fight_talk_running, 1) << "the script goes on";
  fight_talk_step();
  EXPECT_TRUE(marked());
  EXPECT_FALSE(marked(marker_2));
  EXPECT_EQ(reports("17: "), 0);
}

TEST_F(FightTalk, AChoiceJumpsByTheConfirmedButtonAndAShortTableGoesOnAfterIt) {
  const TalkMsg question{};
  add_talkmsg(&question);  // the box that asks
  const std::string source = "choice [@a @b]; set_flag 901; allow_victory; a: allow_victory; b: set_flag 900; allow_victory";
  start(source);
  fight_talk_step();
  EXPECT_FALSE(marked()) << "waits for the choice";
  tbutton_confirmed = 1, tbutton_choice = 1;
  fight_talk_step();
  EXPECT_EQ(tbutton_confirmed, 0);
  fight_talk_step();
  EXPECT_TRUE(marked());
  clear_flag(marker);
  start(source);
  tbutton_confirmed = 1, tbutton_choice = 2;
  fight_talk_step();
  fight_talk_step();
  EXPECT_TRUE(marked(marker_2)) << "the script goes on after the table";
  EXPECT_EQ(reports("17: "), 1);
}

// A battle talk's question keeps the text buttons' cancel switch as the last screen left it:
// met after one that lets the cancel keys answer (the world map's does), Escape confirms the
// highlighted first answer; met after one that does not, Escape leaves it open.
TEST_F(FightTalk, TheCancelKeysAnswerABattleTalksQuestionAsTheLastScreenAllowed) {
  const TalkMsg question{};
  add_talkmsg(&question);  // the box that asks
  std::uint32_t now = 1000;
  for (int allowed : {1, 0}) {
    SCOPED_TRACE(allowed);
    clear_flag(marker), clear_flag(marker_2);
    start("choice [@a @b]; allow_victory; a: set_flag 901; allow_victory; b: set_flag 900; allow_victory");
    set_tbutton_cancel(allowed);
    fight_talk_step();  // the choice waits
    TextButton answers[2];  // as the box's drawing registers its answers
    for (TextButton& b : answers) add_tbutton(&b);
    for (int i = 0; i < 2; ++i) grp_input.update_key(now += 200, key_escape, 0);
    grp_input.update_key(now += 200, key_escape, 1);
    input_tbutton();
    grp_input.update_key(now += 200, key_escape, 0);
    fight_talk_step();
    fight_talk_step();
    EXPECT_EQ(marked(marker_2), allowed == 1) << "the first answer";
    EXPECT_FALSE(marked());
    EXPECT_EQ(tbutton_count, allowed ? 0 : 2) << "the question is closed only by an answer";
    del_all_tbutton();
    tbutton_confirmed = tbutton_cancelled = 0;
  }
  set_tbutton_cancel(0);
}

TEST_F(FightTalk, ADialogueBoxOpensOverItsSpeaker) {
  start("char_spacing 7; box 6 100 1 2 3 4 5 0 0 1 \"\\xA7A\\xA6n\"; allow_victory");
  set_flag(flag_battle);
  fight_talk_step();
  clear_flag(flag_battle);
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg& m = *talkmsg_head();
  EXPECT_EQ(m.speaker, 6);
  EXPECT_EQ(m.duration, 1000u);
  EXPECT_EQ(m.char_spacing, 7);
  EXPECT_EQ(m.frame_act, 9002);
  EXPECT_EQ(m.margin_x, 15);
  EXPECT_EQ(m.margin_y, 15);
  EXPECT_EQ(talk_box_state, std::uint32_t(talk_state_closed_in_battle));
  EXPECT_EQ(std::string(m.text).rfind("\xA7""A\xA6n", 0), 0u);
}

// A talk can wait for its speaker's box to close, clear a story flag, and take back a mark it
// gave a unit: an untargetable monster takes blows again once its mark is cleared.
TEST_F(FightTalk, ATalkWaitsForABoxAndTakesBackItsFlagsAndMarks) {
  del_all_talkmsg();  // whatever boxes were left open: the talk's own is the one counted
  set_flag(marker);
  start("box 6 100 1 2 3 4 5 0 0 1 \"hi\"; wait_box 6; clear_flag 900; set_unit_flags 6 1; clear_unit_flags 6 1; "
        "allow_victory");
  FightMan& hero = gmFightMan[0];
  FightMan& monster = gmFightMan[fight_first_enemy];
  hero.state = 1;
  const auto blow = [&] {
    std::int32_t hp = 0;
    std::int16_t mp = 0, sp = 0;
    return hero.CalcDamage(&monster, &hp, &mp, &sp);
  };
  set_flag(flag_battle);
  fight_talk_step();
  clear_flag(flag_battle);
  ASSERT_EQ(talkmsg_count(), 1) << "the speaker's box";
  for (int step = 0; step < 3; ++step) fight_talk_step();
  EXPECT_TRUE(marked()) << "the talk waits while the box is open";
  del_all_talkmsg();
  fight_talk_step();
  EXPECT_FALSE(marked()) << "the flag is cleared";
  EXPECT_EQ(blow(), 4) << "marked untargetable";
  fight_talk_step();
  EXPECT_NE(blow(), 4) << "the mark is taken back";
  hero.state = 0;
}

// The box stands over its speaker (its x and z, the top of its body), takes the header's place,
// size and flags, the spacings of 14 and 15 and the typing delay of 16's index.
TEST_F(FightTalk, ADialogueBoxTakesItsSpeakersTopItsSizeAndItsTyping) {
  FightMan& speaker = enemy(0, 1);
  speaker.pos = G3dVector{40, 10, 300, 1};
  speaker.body.box.max.y = 90;
  speaker.body.scale[1] = 2;
  start("char_spacing 3; line_spacing 4; typing_speed 6; box 6 100 11 12 13 14 5 200 60 0x40 \"\\xA7A\"; "
        "allow_victory");
  fight_talk_step();
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg& m = *talkmsg_head();
  EXPECT_EQ(std::vector<float>(m.anchor, m.anchor + 3), (std::vector<float>{40, 10 + 90 * 2, 300}));
  EXPECT_EQ(std::vector<int>({m.cur_x, m.cur_y, m.target_x, m.target_y}), (std::vector<int>{11, 12, 13, 14}));
  EXPECT_EQ(std::vector<int>({int(m.width), int(m.height)}), (std::vector<int>{200, 60}));
  EXPECT_EQ(m.flags, 0x40u);
  EXPECT_EQ(std::vector<int>({m.char_spacing, m.line_spacing}), (std::vector<int>{3, 4}));
  EXPECT_EQ(m.typing_delay, 6 + talk_speed_adjust()) << "16's index, then the player's message speed";
}

// The boxes take the one message colour the talks share: before any colour command the talks'
// half-seen black, and the battle's colour command sets it for the talks too.
TEST_F(FightTalk, TheBoxesShareTheTalksMessageColour) {
  const std::uint32_t kept = talk_box_colour;
  talk_box_colour = 0x80000000;
  start("box 6 100 1 2 3 4 5 0 0 0 \"\\xA7A\"; box_colour 200 10 20 30; box 6 100 1 2 3 4 5 0 0 0 \"\\xA7A\"; "
        "allow_victory");
  fight_talk_step();
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->flat_colour, 0x80000000u);
  EXPECT_EQ(talkmsg_head()->alpha_target, 0x80);
  del_all_talkmsg();
  fight_talk_step();
  EXPECT_EQ(talk_box_colour, 0xC80A141Eu) << "the talks' colour";
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg& m = *talkmsg_head();
  EXPECT_EQ(m.flat_colour, 0xC80A141Eu);
  EXPECT_EQ(std::vector<int>({m.alpha_target, m.red, m.green, m.blue}), (std::vector<int>{200, 10, 20, 30}));
  talk_box_colour = kept;
}

TEST_F(FightTalk, AScriptedActionNamesItsActorAndTarget) {
  install_item_data(fixtures::objdata_gll({fixtures::ObjectRecord().kind(301)}));
  SelMan = 0;
  start("action 0 6 2 1; allow_victory");
  fight_talk_step();
  EXPECT_EQ(ActMan, 0);
  EXPECT_EQ(SelMan, 6) << "the target's unit index";
  EXPECT_EQ(fight_main_target, 6);
  EXPECT_EQ(fight_action.actor, &gmFightMan[0]);
  ASSERT_EQ(fight_action.target_count, 1);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[6]);
}

TEST_F(FightTalk, AScriptedActionGivesTheActorItsCommandRecordAndScript) {
  install_item_data(fixtures::objdata_gll({fixtures::ObjectRecord().kind(301).tag(tag_atk_script, {fixtures::op16(3)})}));
  install_atk_data(fixtures::atk_gll_image({{3, fixtures::assemble_atk("wait_time 100; end")}}));
  free_fight_atk_slots();
  start("action 0 6 2 1; allow_victory");
  fight_talk_step();
  FightMan& a = gmFightMan[0];
  EXPECT_EQ(a.state, 2) << "the command of the script";
  EXPECT_EQ(a.action.object_id, 1) << "the record of the script";
  EXPECT_EQ(a.GetAtkNumber(), 3);
  EXPECT_EQ(atk_last_started, 3) << "the actor's own script started";
  const AtkTalkEvent* slot = std::find_if(std::begin(atk_slots), std::end(atk_slots), [](const AtkTalkEvent& e) { return e.atk == 3; });
  ASSERT_NE(slot, std::end(atk_slots));
  EXPECT_EQ(slot->actor, &a);
  free_fight_atk_slots();
  free_fight_atk_data();
}

TEST_F(FightTalk, AChangedMonsterKeepsItsPlaceAndTakesTheSideOfItsSlot) {
  install_item_data(fixtures::objdata_gll({fixtures::ObjectRecord().kind(301), fixtures::ObjectRecord().name("imp")}));
  fight_ally_count = 2;
  member(1, 1);
  for (int k : {1, 6}) {
    SCOPED_TRACE(k);
    FightMan& u = gmFightMan[k];
    u.pos = G3dVector{10, 0, 20, 1};
    u.home = G3dVector{30, 0, 40, 1};
    u.SetSide(k == 1 ? side_enemy : side_party);  // the wrong side: the slot decides
    u.defending = 1, u.hp_pending = 30, u.knockback = 40;  // the old unit's guard, blow and push
    start("change_monster " + std::to_string(k) + " 2; allow_victory");
    fight_talk_step();
    EXPECT_EQ(u.defending, 0) << "the new monster carries nothing of the old";
    EXPECT_EQ(u.hp_pending, 0);
    EXPECT_EQ(u.knockback, 0.0f);
    EXPECT_EQ(u.monster.object_id, 2);
    EXPECT_EQ(u.act, 2);
    EXPECT_EQ(u.IsEnemy(), k >= 6);
    EXPECT_EQ(std::make_pair(u.pos.x, u.pos.z), std::make_pair(10.0f, 20.0f));
    EXPECT_EQ(std::make_pair(u.home.x, u.home.z), std::make_pair(30.0f, 40.0f));
  }
}

TEST_F(FightTalk, TheSoloHeroIsTheMachineOfTheMechanismsHadAndTheWheelComesBackOnce) {
  std::vector<fixtures::ObjectRecord> objects(502);
  objects[500].kind(111).name("machine");
  objects[501].kind(112).name("tower");
  install_item_data(fixtures::objdata_gll(objects));
  fight_ally_count = 2;
  member(1, 1);
  for (const bool tower : {false, true}) {
    SCOPED_TRACE(tower);
    tower ? set_flag(flag_mechanism_2) : clear_flag(flag_mechanism_2);
    gmFightMan[1].fx_slot[0] = 4;
    start("solo_scene; allow_victory");
    fight_talk_step();
    const FightMan& hero = gmFightMan[0];
    EXPECT_EQ(hero.monster.object_id, tower ? 502 : 501);
    EXPECT_EQ(hero.portrait, 1);
    EXPECT_EQ(std::make_tuple(hero.pos.x, hero.pos.y, hero.pos.z), std::make_tuple(0.0f, 80.0f, -400.0f));
    EXPECT_EQ(hero.rot_y, 180.0f);
    EXPECT_EQ(gmFightMan[1].fx_slot[0], -1) << "the withdrawn member's effects are let go";
  }
  clear_flag(flag_mechanism_2);
  fight_solo_wheel_end();
  fight_flags &= ~fight_solo_scene;
  ASSERT_EQ(wheel_command(1), 5);
  start("solo_scene; solo_scene; allow_victory");
  fight_talk_step();
  fight_talk_step();
  ASSERT_EQ(wheel_command(1), 28);
  fight_solo_wheel_end();
  EXPECT_EQ(wheel_command(1), 5) << "two solo scenes in one battle: the character's own row comes back";
}

TEST_F(FightTalk, ASoloSceneSetsTheMachineWheelAndTheCloseFormationPlacesTheParty) {
  fight_ally_count = 2;
  member(1, 1);
  fight_party_slot[0] = 0;
  ActMan = 0;
  start("solo_scene; close_formation; allow_victory");
  fight_talk_step();
  EXPECT_TRUE(fight_flags & fight_solo_scene);
  EXPECT_EQ(gmFightMan[0].IsSoloHero(), 1);
  EXPECT_EQ(gmFightMan[1].IsWithdrawn(), 1);
  EXPECT_EQ(fight_fallen_count, 1) << "two party units, no guest: the one beside the hero is out";
  EXPECT_EQ(std::vector<int>({wheel_command(0), wheel_command(1), wheel_command(2), wheel_command(3)}),
            (std::vector<int>{1, 28, 26, 27}));
  fight_unit_count = 2;
  fight_talk_step();
  EXPECT_TRUE(fight_flags & fight_view_two);
  EXPECT_EQ(gmFightMan[0].pos.x, -30.0f);
  EXPECT_EQ(gmFightMan[1].pos.x, 30.0f);
  fight_solo_wheel_end();
  EXPECT_EQ(wheel_command(1), 5) << "the battle's end gives the wheel back";
}

// The close formation places three and four party units closer in.
TEST_F(FightTalk, TheCloseFormationPlacesThreeAndFourUnits) {
  const struct {
    int units;
    std::vector<float> x;
  } cases[] = {{3, {-50, 0, 50}}, {4, {-90, -30, 30, 90}}};
  for (const auto& c : cases) {
    for (int k = 0; k < c.units; ++k) member(k, 1).pos = G3dVector{500, 80, -400, 1};
    fight_unit_count = c.units;
    start("close_formation; allow_victory");
    fight_talk_step();
    std::vector<float> x;
    for (int k = 0; k < c.units; ++k) x.push_back(gmFightMan[k].pos.x);
    EXPECT_EQ(x, c.x) << c.units;
    EXPECT_EQ(gmFightMan[0].pos.z, -400.0f);
  }
}

// The rule commands: 24 holds the battle, 25 lets it go, 51 forbids the escape, 152 lets the
// battle be lost, 150 and 151 win it at once (151 with the other victory pose).
TEST_F(FightTalk, TheRuleCommandsSetTheBattlesRules) {
  const struct {
    const char* source;
    std::function<bool()> holds;
  } cases[] = {
      {"hold", [] { return fight_talk_hold == 1; }},
      {"hold; release", [] { return fight_talk_hold == 0; }},
      {"no_escape", [] { return escape_forbidden == 1; }},
      {"may_lose", [] { return (fight_flags & fight_may_lose) != 0; }},
      {"hold; victory",
       [] {
         return fight_talk_hold == 0 && fight_victory_wait == 0 && fight_enemies_out == fight_enemy_count &&
                (fight_flags & fight_turn_ended) && hud_visible == 0 && !(fight_flags & fight_victory_pose_22);
       }},
      {"victory_pose", [] { return fight_enemies_out == fight_enemy_count && (fight_flags & fight_victory_pose_22); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    fight_clear_block();
    fight_enemy_count = 2;
    fight_victory_wait = 60;
    set_hud_visible(1);
    start(std::string(c.source) + "; allow_victory");
    for (int i = 0; i < 3; ++i) fight_talk_step();
    EXPECT_TRUE(c.holds());
  }
  set_hud_visible(1);
  fight_clear_block();
}

// The facing command turns the unit to a whole yaw at once; its last word is not read.
TEST_F(FightTalk, TheFacingCommandTurnsTheUnitAtOnce) {
  FightMan& u = enemy(0, 1);
  for (std::uint16_t yaw : {0, 90, 359}) {
    u.rot_y = u.yaw = 45;
    start("facing 6 " + std::to_string(yaw) + " 77; allow_victory");
    fight_talk_step();
    EXPECT_EQ(u.rot_y, float(yaw));
    EXPECT_EQ(u.yaw, float(yaw)) << "no easing";
    EXPECT_EQ(u.rot_x, 0.0f);
  }
}

TEST_F(FightTalk, TheBattleMusicIsTheSetOneOrTwo) {
  const struct { const char* source; int id; } cases[] = {
      {"music; set_flag 900; allow_victory", 2},
      {"set_music 7; music; set_flag 900; allow_victory", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    free_fight_talk_data();  // a fresh start: no music set
    clear_flag(marker);
    music_ids[0] = 0;
    start(c.source);
    fight_talk_step();
    fight_talk_step();
    EXPECT_EQ(music_ids[0], c.id);
    EXPECT_TRUE(marked()) << "the music command goes on";
  }
  music_ids[0] = 0;
}

TEST_F(FightTalk, ACameraScriptHoldsTheBattleUntilItsViewArrives) {
  fight_camera = Camera{};
  install_atk_data(fixtures::atk_gll_image({{5, fixtures::assemble_atk("wait_time 60000; end")}}));
  start("camera 5; set_flag 900; allow_victory");
  fight_talk_step();
  EXPECT_EQ(fight_talk_hold, 1);
  EXPECT_EQ(fight_talk_waiting, 1);
  EXPECT_EQ(fight_talk_cam_atk, 5);
  fight_talk_step();
  EXPECT_FALSE(marked()) << "the script's bit is not set yet";
  fight_flags |= fight_camera_done;
  for (int f = 0; f < 300 && !marked(); ++f) {  // and the camera arrives
    fight_camera.update();
    fight_talk_step();
  }
  EXPECT_TRUE(marked());
  EXPECT_EQ(fight_talk_hold, 0);
  EXPECT_EQ(fight_talk_waiting, 0);
  EXPECT_FALSE(fight_flags & fight_camera_done);
  free_fight_atk_slots();
  free_fight_atk_data();
}

// A camera script that cannot start, or ends without saying its camera is done, ends the hold
// with one report instead of holding the battle for good.
TEST_F(FightTalk, ACameraScriptThatNeverSaysDoneEndsTheHoldWithOneReport) {
  const struct {
    const char* what;
    std::map<std::uint16_t, Bytes> atk;
  } cases[] = {{"no such script", {{1, fixtures::assemble_atk("end")}}},
               {"ends without camera done", {{5, fixtures::assemble_atk("end")}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_debug_log(nullptr);
    clear_flag(marker);
    fight_flags &= ~fight_camera_done;
    install_atk_data(fixtures::atk_gll_image(c.atk));
    start("camera 5; set_flag 900; allow_victory");
    for (int f = 0; f < 5; ++f) fight_talk_step();
    EXPECT_TRUE(marked()) << "the script goes on";
    EXPECT_EQ(fight_talk_hold, 0);
    EXPECT_EQ(fight_talk_waiting, 0);
    EXPECT_EQ(reports("camera script 5"), 1);
    free_fight_atk_slots();
    free_fight_atk_data();
  }
}

TEST_F(FightTalk, AnEffectAtAUnitTakesTheOffsetOnceAndClearsIt) {
  clear_special_effect_list(1);
  enemy(0, 1).pos = G3dVector{10, 20, 30, 0};
  start("effect_offset 1L 2L 3L; effect 6 77 1; effect 6 78 1; allow_victory");
  for (int i = 0; i < 3; ++i) fight_talk_step();
  G3dVector at{};
  ASSERT_EQ(get_special_effect_pos(77, 1, &at), 1);
  EXPECT_EQ(at.x, 11.0f);
  EXPECT_EQ(at.y, 22.0f);
  EXPECT_EQ(at.z, 33.0f);
  ASSERT_EQ(get_special_effect_pos(78, 1, &at), 1);
  EXPECT_EQ(at.x, 10.0f) << "the offset was used up";
  EXPECT_EQ(fight_cam_follow_offset.x, 0.0f);
  clear_special_effect_list(1);
}

TEST_F(FightTalk, AChainedBattleGoesOnWithItsOwnScript) {
  load({{1, assemble_fight_talk("next_battle 2; set_flag 900; allow_victory")},
        {2, assemble_fight_talk("set_flag 901; allow_victory")}});
  fight_talk_start(1);
  set_flag(flag_battle);  // the next battle comes only inside a battle
  fight_talk_step();
  clear_flag(flag_battle);
  EXPECT_EQ(fight_talk_current, 2);
  EXPECT_TRUE(marked(marker_2)) << "the new script runs in the same step";
  EXPECT_FALSE(marked());
}

// A chained battle that is refused (no record 0 or past 1000, or no battle running) is reported
// once and passed over: the script goes on after it.
TEST_F(FightTalk, ARefusedChainedBattleIsReportedOnceAndPassedOver) {
  const struct {
    const char* what;
    const char* number;
    bool in_battle;
  } cases[] = {{"number 0", "0", true}, {"past 1000", "1001", true}, {"no battle", "2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_debug_log(nullptr);
    clear_flag(marker);
    start(std::string("next_battle ") + c.number + "; set_flag 900; allow_victory");
    if (c.in_battle) set_flag(flag_battle);
    fight_talk_step();
    clear_flag(flag_battle);
    EXPECT_EQ(reports("fight_next_battle"), 1);
    EXPECT_EQ(fight_talk_current, 1);
    EXPECT_TRUE(marked()) << "the script goes on after it";
  }
}

TEST_F(FightTalk, ScriptsThatCannotRunLetTheBattleBeWon) {
  const struct { const char* what; std::map<std::uint16_t, std::string> scripts; std::uint16_t number; } cases[] = {
      {"number 0", {{1, "allow_victory"}}, 0},
      {"number past the table", {{1, "allow_victory"}}, 2},
      {"unknown opcode", {{1, "raw 8"}}, 1},
      {"operand cut short", {{1, "raw 6"}}, 1},
      {"jump out of the scripts", {{1, "goto 5000L"}}, 1},
      {"endless loop", {{1, "a: goto @a"}}, 1},
      {"flag list without end", {{1, "if_any_flag 3"}}, 1},
      {"text without end", {{1, "box 0 0 0 0 0 0 0 0 0 0; raw 0x4141"}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_debug_log(nullptr);
    fight_flags = 0;
    std::map<std::uint16_t, Bytes> scripts;
    for (const auto& [n, source] : c.scripts) scripts[n] = assemble_fight_talk(source);
    load(scripts);
    fight_talk_start(c.number);
    for (int i = 0; i < 3; ++i) fight_talk_step();
    EXPECT_TRUE(fight_flags & fight_victory_allowed);
    EXPECT_EQ(fight_talk_running, 0);
    EXPECT_EQ(reports("FightTalk") + reports("fight"), 1) << "reported once: " << dir.read("debug.txt");
  }
  free_fight_talk_data();
  fight_flags = 0;
  fight_talk_start(1);
  EXPECT_TRUE(fight_flags & fight_victory_allowed) << "no FigTalk.GLL";
}

// A script whose last command ends the step at the end of FigTalk.GLL stops in that step, with
// one report: a running script always stands on a command it can read.
TEST_F(FightTalk, AScriptThatRunsToTheEndOfTheFileStopsInThatStep) {
  reset_debug_log(nullptr);
  fight_flags = 0;
  escape_forbidden = 0;
  start("no_escape");
  fight_talk_step();
  ASSERT_EQ(fight_talk_pc, gmfTalkHead.size()) << "the command was the file's last";
  EXPECT_EQ(escape_forbidden, 1);
  EXPECT_EQ(fight_talk_running, 0);
  EXPECT_TRUE(fight_flags & fight_victory_allowed);
  fight_talk_step();
  EXPECT_EQ(reports("FightTalk"), 1) << dir.read("debug.txt");
}

// A jump back into FigTalk.GLL's table is refused, reported once, and stops the script: the
// offsets would run as commands. Here script 2 begins at 150, so the table's second word reads
// as the victory command: run, it would win the battle at once.
TEST_F(FightTalk, AJumpIntoTheTableIsRefusedAndTheTablesWordsNeverRun) {
  std::string padded = "goto -6L";  // from its operand (10) back to the table's second entry (4)
  for (int i = 0; i < 68; ++i) padded += "; raw 0";
  load({{1, assemble_fight_talk(padded)}, {2, assemble_fight_talk("allow_victory")}});
  ASSERT_EQ(fight_talk_script_count(), 2);
  fight_enemies_out = 0;
  fight_talk_start(1);
  for (int i = 0; i < 3; ++i) fight_talk_step();
  EXPECT_EQ(fight_talk_running, 0);
  EXPECT_EQ(fight_enemies_out, 0) << "the battle is not won by the table's bytes";
  EXPECT_EQ(reports("FightTalk"), 1) << dir.read("debug.txt");
}

TEST_F(FightTalk, OperandsNamingNoUnitOrRecordPassWithAReport) {
  for (const char* command : {"pose 16 3", "facing 99 0 0", "act 16 2", "battlefield 1000"}) {
    SCOPED_TRACE(command);
    clear_flag(marker);
    reset_debug_log(nullptr);
    start(std::string(command) + "; set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_TRUE(marked());
    EXPECT_EQ(reports("fight talk 1"), 1);
  }
  // Commands that end the step: the next one goes on.
  for (const char* command : {"change_monster 16 1", "box 16 0 0 0 0 0 0 0 0 0 \"a\"", "action 0 16 1 1"}) {
    SCOPED_TRACE(command);
    clear_flag(marker);
    reset_debug_log(nullptr);
    start(std::string(command) + "; set_flag 900; allow_victory");
    fight_talk_step();
    fight_talk_step();
    EXPECT_TRUE(marked());
    EXPECT_EQ(reports("fight talk 1"), 1);
    EXPECT_EQ(talkmsg_count(), 0);
  }
}


// A box opens at its header's seventh word's speed, slowed by the player's message speed to no
// less than 1; a speed of 0 shows it at once.
TEST_F(FightTalk, ADialogueBoxOpensAtItsHeadersSpeed) {
  for (const int speed : {0, 5, 9}) {
    SCOPED_TRACE(speed);
    del_all_talkmsg();
    start("box 6 100 11 12 13 14 " + std::to_string(speed) + " 200 60 0 \"\\xA7A\"; allow_victory");
    fight_talk_step();
    ASSERT_EQ(talkmsg_count(), 1);
    const int want = speed == 0 ? 0 : std::max(speed - talk_speed_index(), 1);
    EXPECT_EQ(talkmsg_head()->open_speed, want);
  }
  del_all_talkmsg();
}

// The flag jumps go by their flag: "if" jumps over what follows when the flag is set, "unless"
// when it is clear; the other way each goes on into it.
TEST_F(FightTalk, TheFlagJumpsGoByTheirFlag) {
  const struct {
    const char* jump;
    bool flag_set, skipped;
  } cases[] = {{"if_flag", true, true}, {"if_flag", false, false}, {"unless_flag", true, false}, {"unless_flag", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jump << (c.flag_set ? ", set" : ", clear"));
    for (int f : {listed, marker, marker_2}) clear_flag(f);
    if (c.flag_set) set_flag(listed);
    start(std::string(c.jump) + " 3 @skip; set_flag 900; skip: set_flag 901; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), !c.skipped);
    EXPECT_TRUE(marked(marker_2));
  }
}

// The battle's talks are read from the game folder's FigTalk.GLL: its scripts run by number; a
// file too short to hold a table counts as missing.
TEST_F(FightTalk, TheTalksAreReadFromTheGameFoldersFigTalkFile) {
  const Bytes file = fixtures::fight_talk_gll_image(
      {{1, assemble_fight_talk("set_flag 900; allow_victory")}, {2, assemble_fight_talk("set_flag 901; allow_victory")}});
  dir.write("FigTalk.GLL", fixtures::as_string(file));
  open_fight_talk_data();
  EXPECT_EQ(fight_talk_script_count(), 2);
  fight_talk_start(2);
  for (int i = 0; i < 3; ++i) fight_talk_step();
  EXPECT_TRUE(test_flag(marker_2));
  EXPECT_FALSE(test_flag(marker));
  for (const std::size_t size : {std::size_t(16), std::size_t(9)}) {
    SCOPED_TRACE(size);
    reset_debug_log(nullptr);
    dir.write("FigTalk.GLL", fixtures::as_string(Bytes(file.begin(), file.begin() + std::ptrdiff_t(size))));
    open_fight_talk_data();
    EXPECT_EQ(fight_talk_script_count(), 0);
    EXPECT_EQ(reports("figtalk.DAT"), 1) << "reported as the file that cannot be opened";
  }
}


// A running camera script holds the battle whatever its number, the first one too.
TEST_F(FightTalk, ACameraScriptOfAnyNumberHoldsTheBattleWhileItRuns) {
  for (const int atk : {1, 2, 300}) {
    SCOPED_TRACE(atk);
    reset_debug_log(nullptr);
    clear_flag(marker);
    fight_flags &= ~fight_camera_done;
    fight_camera = Camera{};
    install_atk_data(fixtures::atk_gll_image({{std::uint16_t(atk), fixtures::assemble_atk("wait_time 60000; end")}}));
    start("camera " + std::to_string(atk) + "; set_flag 900; allow_victory");
    for (int f = 0; f < 3; ++f) fight_talk_step();
    EXPECT_EQ(fight_talk_hold, 1);
    EXPECT_FALSE(marked()) << "the talk waits for the camera";
    EXPECT_EQ(reports("camera script"), 0);
    free_fight_atk_slots();
    free_fight_atk_data();
    fight_talk_hold = fight_talk_waiting = 0;
  }
}


// A typing speed past the table's last index types at the last one's delay.
TEST_F(FightTalk, ATypingSpeedPastTheTableTypesAtItsLastDelay) {
  for (const int speed : {9, 12}) {
    SCOPED_TRACE(speed);
    del_all_talkmsg();
    start("typing_speed " + std::to_string(speed) + "; box 6 100 11 12 13 14 5 200 60 0 \"\\xA7A\"; allow_victory");
    fight_talk_step();
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(talkmsg_head()->typing_delay, 9 + talk_speed_adjust());
  }
  del_all_talkmsg();
}


// The battle's music named by maps.dat goes into the first place of the battle's playlist
// (mode 3), the one played.
TEST_F(FightTalk, TheBattleMusicTakesTheFirstPlaceOfTheBattlesPlaylist) {
  fixtures::MapsDat db;
  db.music_names.resize(3);
  db.music_names[2] = "fight.mp3";
  dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
  dir.write("Music/fight.mp3", "ID3");
  open_maps_data();
  free_fight_talk_data();  // a fresh start: no music set
  music_director.SetEntry("", 0, 0, 3, 0, 0);
  start("music; allow_victory");
  fight_talk_step();
  const MusicEntry& first = music_director.entry(3, 0);
  EXPECT_NE(first.name.find("fight.mp3"), std::string::npos) << first.name;
  EXPECT_EQ(first.stream_id, 2);
  music_director.SetEntry("", 0, 0, 3, 0, 0);
  close_maps_data();
  music_ids[0] = 0;
}

// The death test jumps for a unit that has fallen and goes on past a standing one.
TEST_F(FightTalk, TheDeathTestJumpsOnlyForAFallenUnit) {
  for (const bool fallen : {false, true}) {
    SCOPED_TRACE(fallen ? "fallen" : "standing");
    clear_flag(marker);
    enemy(0, 1).SetDead(fallen ? 1 : 0);
    start("if_dead 6 @yes; allow_victory; yes: set_flag 900; allow_victory");
    fight_talk_step();
    EXPECT_EQ(marked(), fallen);
  }
  enemy(0, 1);
}

// One step runs a thousand commands; the next one stops the script as a runaway, with a report,
// before it runs.
TEST_F(FightTalk, AStepRunsAThousandCommandsAndStopsTheScriptAtTheNext) {
  reset_debug_log(nullptr);
  std::string source;
  for (int i = 0; i < 999; ++i) source += "set_flag 5; ";
  start(source + "set_flag 900; set_flag 901; allow_victory");
  fight_talk_step();
  EXPECT_TRUE(marked()) << "the thousandth command runs";
  EXPECT_FALSE(marked(marker_2)) << "the next one does not";
  EXPECT_EQ(fight_talk_running, 0);
  EXPECT_EQ(reports("FightTalk"), 1) << dir.read("debug.txt");
}

// A solo scene in a battle with no party member in slot 0 (the slot as a battle's start leaves
// it) still makes its hero a unit of the party's side, as it is in a slot a member held.
TEST_F(FightTalk, ASoloScenesHeroFightsOnThePartysSideWhateverItsSlotHeld) {
  std::vector<fixtures::ObjectRecord> objects(501);
  objects[500].kind(111).name("machine");
  install_item_data(fixtures::objdata_gll(objects));
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty slot" : "a member's slot");
    if (empty) gmFightMan[0].Reset();
    else member(0, 1);
    fight_ally_count = empty ? 0 : 1;
    start("solo_scene; allow_victory");
    fight_talk_step();
    const FightMan& hero = gmFightMan[0];
    EXPECT_EQ(hero.IsSoloHero(), 1);
    EXPECT_EQ(hero.IsAlly(), 1);
    EXPECT_EQ(hero.IsEnemy(), 0);
    fight_solo_wheel_end();
    fight_flags &= ~fight_solo_scene;
  }
  fight_ally_count = 1;
  member(0, 1);
}

// The battle talk's frame command sets both frame words the talks share: the field characters'
// boxes opened after the battle are drawn in the first.
TEST_F(FightTalk, TheBoxFrameCommandSetsTheTalksBothFrameWords) {
  const std::uint16_t kept[2] = {msg_box_frame[0], msg_box_frame[1]};
  msg_box_frame[0] = msg_box_frame[1] = 0;
  start("box_frame 9020 9021; set_flag 900; allow_victory");
  fight_talk_step();
  ASSERT_TRUE(marked());
  EXPECT_EQ(std::vector<int>({msg_box_frame[0], msg_box_frame[1]}), (std::vector<int>{9020, 9021}));
  msg_box_frame[0] = kept[0], msg_box_frame[1] = kept[1];
}
// Every fight-talk command that waits, on what it waits for when that cannot be had (a box or a
// unit that is not there, a unit without an animation, an effect that never started, a camera
// script that cannot run): the script goes on within a bounded number of battle frames.
TEST_F(FightTalk, EveryWaitEndsOnWhatCannotBeHad) {
  struct Case {
    const char* what;
    std::string script;  // followed by "; set_flag 900; allow_victory"
  } cases[] = {
      {"9 the longest of its own times", "wait_time 30"},
      {"13 the box of a unit that has none", "wait_box 0"},
      {"23 a camera script that cannot run", "camera 5"},
      {"191 an effect that never started", "wait_effect 4444 3"},
      {"211 the pose of a unit that is not there", "wait_pose 99 0"},
      {"211 the end of a unit without an animation", "wait_pose 0 0"},
      {"211 a frame of a unit without an animation", "wait_pose 0 5"},
      {"17 a question with no box", "choice [@a @a]; a: clear_flag 901"},
  };
  // A body with its animation waits for the frame.
  gmFightMan[0].body = ActInstance{};
  gmFightMan[0].body.resource = 1;
  start("wait_pose 0 1; set_flag 900; allow_victory");
  fight_talk_step();
  EXPECT_FALSE(marked()) << "the unit's pose is not at frame 1 yet";
  gmFightMan[0].body.frame = 1;
  fight_talk_step();
  EXPECT_TRUE(marked());

  clear_special_effect_list(1);
  install_atk_data(fixtures::atk_gll_image({{1, fixtures::assemble_atk("end")}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_flag(marker);
    fight_talk_hold = fight_talk_waiting = 0;
    tbutton_confirmed = 0;
    gmFightMan[0].body = ActInstance{};
    start(c.script + "; set_flag 900; allow_victory");
    int frames = 0;
    for (; frames < 300 && !marked(); ++frames) {
      game_clock += 29;
      fight_talk_step();
    }
    EXPECT_TRUE(marked()) << "still waiting after " << frames << " frames";
    EXPECT_EQ(fight_talk_hold, 0);
    free_fight_atk_slots();
  }
  free_fight_atk_data();
}

}  // namespace
}  // namespace fight_talk_test
