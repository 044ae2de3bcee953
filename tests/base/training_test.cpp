// The training hall's rules: who may teach, the study that follows its master, a replacement
// whose old master cannot leave, and the party's eight magic slots; the training screen's
// master list with its questions and the magic page driven by keys, and the developer keys.
#include "base/rules/training_hall.h"

#include <gtest/gtest.h>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/base_top_menu.h"
#include "base/kit/debug_dialogs.h"
#include "base/rules/house_kinds.h"
#include "base/rules/residents.h"
#include "base/pages/training_screen.h"
#include "base/pages/training_screen.h"
#include "battle/fight.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "data/item_list.h"
#include "data/magic_study.h"
#include "data/party.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/ui/menu_driver.h"
#include "ui/dialog_runner.h"
#include "ui/dialog_runner_seams.h"

namespace {
using namespace base_test;

enum : std::uint16_t { fire = 150, ice, storm };

class Training : public BaseTest {
 protected:
  Training() {
    std::vector<fixtures::ObjectRecord> objects(storm, fixtures::ObjectRecord::empty_record());
    objects[wolf - 1] = fixtures::ObjectRecord().name("wolf").kind(111).level(3).teach_spell(fire);
    objects[bear - 1] = fixtures::ObjectRecord().name("bear").kind(111).level(5).teach_spell(ice);
    objects[fox - 1] = fixtures::ObjectRecord().name("fox").kind(112).level(1).teach_spell(storm);
    objects[story_monster - 1] = fixtures::ObjectRecord().name("hero").kind(111);
    objects[fire - 1] = fixtures::ObjectRecord().name("fire").kind(300).level(1).study_goal(100);
    objects[ice - 1] = fixtures::ObjectRecord().name("ice").kind(300).level(1).study_goal(200);
    objects[storm - 1] = fixtures::ObjectRecord().name("storm").kind(300).level(2).study_goal(300);
    use_objects(objects);
    home_ = built_house(house_brick, 0, 0);
    put(home_, {wolf, bear, fox, story_monster});
    hall_ = built_house(house_training, 9, 0);
    picked_house_id = hall_->id;
    free_magic_study();
    current_study = MagicStudy{};
  }
  ~Training() override {
    reset_training_screen();
    base_sub_mode = top_menu_page = 0;
    mouse_keyboard_lock = 0;
    mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
    clear_flag(flag_developer_keys);
    abandon_dialog();
    clear_dialog_answers();
    free_magic_study();
    current_study = MagicStudy{};
    for (ItemNode& n : party_magic) n = ItemNode{};
    picked_house_id = 0;
    base_tooltip[0] = 0;
  }
  static std::vector<std::uint16_t> masters() {
    list_masters();
    std::vector<std::uint16_t> out;
    for (int i = 0; i < master_count; ++i) out.push_back(master_list[i].monster);
    return out;
  }
  // The entry of the monster in the list (from 1).
  static int entry_of(std::uint16_t monster) {
    list_masters();
    for (int i = 0; i < master_count; ++i)
      if (master_list[i].monster == monster) return i + 1;
    return 0;
  }
  HouseRecord* home_ = nullptr;
  HouseRecord* hall_ = nullptr;
};

TEST_F(Training, OnlyIdleTeachersOfUnlearnedSpellsTheHallsLevelAllowsAreListed) {
  EXPECT_EQ(masters(), (std::vector<std::uint16_t>{wolf, bear})) << "storm needs a level-2 hall; the hero teaches nothing";
  hall_->level = 2;
  EXPECT_EQ(masters(), (std::vector<std::uint16_t>{wolf, bear, fox}));
  // A job holder teaches nothing; a second wolf gives no second entry.
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home_, 1);
  put(home_, {wolf});
  EXPECT_EQ(masters(), (std::vector<std::uint16_t>{wolf, fox}));
  // A learned spell is offered no more, but its master stays listed, first.
  ASSERT_EQ(choose_master(entry_of(fox)), 1);
  MagicStudy learned{};
  learned.spell_id = fire, learned.goal = 100, learned.progress = 100, learned.learned = 1;
  add_magic_study(&learned);
  EXPECT_EQ(masters(), (std::vector<std::uint16_t>{fox}));
  EXPECT_EQ(master_list[0].house_kind, house_training);
}

TEST_F(Training, EachSpellsProgressResumesWithItsMaster) {
  ASSERT_EQ(choose_master(entry_of(wolf)), 1);
  EXPECT_EQ(hall_->residents[0].monster, wolf);
  EXPECT_EQ(current_study.spell_id, fire);
  EXPECT_EQ(current_study.goal, 100);
  current_study.progress = 40;  // a battle trained it
  EXPECT_EQ(choose_master(entry_of(bear)), 0) << "the hall has a master: the page asks to replace";
  ASSERT_EQ(replace_master(entry_of(bear)), 1);
  EXPECT_EQ(hall_->residents[0].monster, bear);
  EXPECT_EQ(current_study.spell_id, ice);
  EXPECT_EQ(current_study.progress, 0);
  current_study.progress = 7;
  ASSERT_EQ(replace_master(entry_of(wolf)), 1);
  EXPECT_EQ(current_study.spell_id, fire);
  EXPECT_EQ(current_study.progress, 40);
  ASSERT_EQ(withdraw_master(), 1);
  EXPECT_EQ(hall_->resident_count, 0);
  EXPECT_EQ(current_study.spell_id, 0);
  EXPECT_EQ(home_->residents[0].link, 0);
  EXPECT_EQ(find_magic_study(ice)->progress, 7);
}

TEST_F(Training, AReplacementWhoseMasterCannotLeaveKeepsTheStudy) {
  ASSERT_EQ(choose_master(entry_of(wolf)), 1);
  current_study.progress = 40;
  const int bear_entry = entry_of(bear);
  hall_->residents[0].link = 99;  // the master's home is lost
  EXPECT_EQ(replace_master(bear_entry), 0);
  base_sub_mode = base_training_screen;
  update_base_tooltip();  // the frame's own bar update, the mouse over nothing it names
  EXPECT_STREQ(base_tooltip, "\xA5\xE6\xB4\xAB\xA9\xC7\xAA\xAB\xB5\x6F\xA5\xCD\xBF\xF9\xBB\x7E");  // 交換怪物發生錯誤
  EXPECT_EQ(current_study.spell_id, fire);
  EXPECT_EQ(current_study.progress, 40);
  EXPECT_EQ(home_->residents[1].link, 0) << "the bear stays at home";
  EXPECT_EQ(hall_->resident_count, 1) << "the wolf stays master";
  EXPECT_EQ(hall_->residents[0].monster, wolf);
  EXPECT_EQ(hall_->residents[0].link, 99);
  EXPECT_EQ(withdraw_master(), 1);
  EXPECT_EQ(hall_->resident_count, 1) << "nor does a withdrawal move it";
  EXPECT_EQ(hall_->residents[0].monster, wolf);
  EXPECT_EQ(replace_master(99), -1) << "a stale entry";
  EXPECT_EQ(choose_master(99), -1);
}

// A master with no home link of its own is let go by either change (sound 10): a replacement
// puts the newcomer in its place, a withdrawal leaves the hall empty.
TEST_F(Training, AMasterWithoutAHomeLinkIsLetGoByAReplacementOrAWithdrawal) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_no_worker});
  ASSERT_TRUE(sounds.open());
  ASSERT_EQ(choose_master(entry_of(wolf)), 1);
  hall_->residents[0].link = 0;
  EXPECT_EQ(replace_master(entry_of(bear)), 1);
  EXPECT_EQ(sounds.played(sfx_no_worker), 1);
  EXPECT_EQ(hall_->resident_count, 1);
  EXPECT_EQ(hall_->residents[0].monster, bear);
  EXPECT_EQ(current_study.spell_id, ice);
  hall_->residents[0].link = 0;
  sounds.reset();
  EXPECT_EQ(withdraw_master(), 1);
  EXPECT_EQ(sounds.played(sfx_no_worker), 1);
  EXPECT_EQ(hall_->resident_count, 0);
  EXPECT_EQ(hall_->residents[0].monster, 0);
}

// The list holds 50 masters: the 51st idle teacher is not listed, and nothing is written past
// the list.
TEST_F(Training, TheMasterListHoldsFifty) {
  std::vector<fixtures::ObjectRecord> objects(storm, fixtures::ObjectRecord::empty_record());
  for (int m = 1; m <= 51; ++m) objects[std::size_t(m - 1)] = fixtures::ObjectRecord().name("t").kind(111).teach_spell(fire);
  objects[fire - 1] = fixtures::ObjectRecord().name("fire").kind(300).level(1).study_goal(100);
  use_objects(objects);
  for (int d = 0; d < 6; ++d) {
    HouseRecord* h = built_house(house_brick, 3 * (d / 3) + 3, 3 * (d % 3) + 3);
    h->capacity = 10;
    for (int m = 10 * d + 1; m <= std::min(51, 10 * d + 10); ++m) put(h, {std::uint16_t(m)});
  }
  list_masters();
  EXPECT_EQ(master_count, master_entries);
  EXPECT_EQ(master_list[master_entries - 1].monster, master_entries);
}

TEST_F(Training, AHallWithoutAStudySendsItsMasterHome) {
  ASSERT_EQ(choose_master(entry_of(wolf)), 1);
  EXPECT_EQ(dismiss_idle_master(), 0);
  current_study = MagicStudy{};
  EXPECT_EQ(dismiss_idle_master(), 1);
  EXPECT_EQ(hall_->resident_count, 0);
  EXPECT_EQ(home_->residents[0].link, 0);
}

TEST_F(Training, EightSlotsPackedFromTheFirst) {
  for (std::uint16_t s = 1; s <= 5; ++s) ASSERT_EQ(equip_party_magic(s), 1);
  EXPECT_EQ(equip_party_magic(3), 0) << "already equipped";
  ASSERT_EQ(unequip_party_magic(3), 1);
  const std::uint16_t packed[] = {1, 2, 4, 5, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(party_magic[i].object, packed[i]) << i;
  EXPECT_EQ(unequip_party_magic(3), 0);
  EXPECT_EQ(unequip_party_magic(0), 0);
  for (std::uint16_t s = 6; s <= 9; ++s) equip_party_magic(s);
  ASSERT_EQ(equipped_spell_count(), 8);
  EXPECT_EQ(equip_party_magic(10), 1) << "a ninth: the page turns to replacing";
  EXPECT_EQ(equipped_spell_count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_NE(party_magic[i].object, 10) << "all eight kept";
  // Out of a full set the ones after close up to the last slot's, which empties.
  ASSERT_EQ(unequip_party_magic(2), 1);
  const std::uint16_t closed_up[] = {1, 4, 5, 6, 7, 8, 9, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(party_magic[i].object, closed_up[i]) << i;
}

// The screen, driven by keys (the pointer stays out of the way).
class TrainingScreen : public Training {
 protected:
  TrainingScreen() {
    reset_training_screen();
    base_sub_mode = base_training_screen;
    mouse_keyboard_lock = 1;
  }
  void press(KeyCode k) {
    now_ += 200;
    grp_input.update_key(now_, k, 0);
    now_ += 200;
    grp_input.update_key(now_, k, 1);
    if (k != key_mouse1) mouse_keyboard_lock = 1;
    input_training_hall();
    grp_input.update_key(now_ + 1, k, 0);
  }
  // One frame: the draw that rebuilds the lists, then a key.
  void frame(KeyCode k) {
    draw();
    press(k);
  }
  static void draw() {
    if (training_page == training_magic) draw_magic_page();
    else draw_training_hall();
  }
  // Rows of the master list down to the monster's.
  void cursor_to(std::uint16_t monster) {
    const int entry = entry_of(monster);
    ASSERT_GT(entry, 0);
    training_top = 0, training_cursor = entry;
  }
  static void learned(std::initializer_list<std::uint16_t> spells) {
    for (std::uint16_t s : spells) {
      MagicStudy m{};
      m.spell_id = s, m.goal = m.progress = 10, m.learned = 1;
      add_magic_study(&m);
    }
  }
  static std::vector<std::uint16_t> slots() {
    std::vector<std::uint16_t> out;
    for (int i = 0; i < party_magic_slots; ++i) out.push_back(party_magic[i].object);
    return out;
  }
  std::uint32_t now_ = 1000;
};

TEST_F(TrainingScreen, TheMasterListPlacesReplacesAndWithdrawsThroughItsQuestions) {
  cursor_to(wolf);
  frame(key_enter);
  EXPECT_EQ(hall_->residents[0].monster, wolf) << "an empty hall takes the candidate at once";
  EXPECT_EQ(training_page, training_masters);
  cursor_to(bear);
  frame(key_enter);
  ASSERT_EQ(training_page, training_ask_replace);
  EXPECT_EQ(question_choice, 1) << "the question opens on no";
  frame(key_enter);
  EXPECT_EQ(training_page, training_masters);
  EXPECT_EQ(hall_->residents[0].monster, wolf) << "no keeps the master";
  cursor_to(bear);
  frame(key_enter);
  press(key_left);
  EXPECT_EQ(question_choice, 0);
  press(key_enter);
  EXPECT_EQ(hall_->residents[0].monster, bear);
  EXPECT_EQ(current_study.spell_id, ice);
  // The master's own row (listed first) asks to withdraw it.
  cursor_to(bear);
  EXPECT_EQ(training_cursor, 1);
  frame(key_enter);
  ASSERT_EQ(training_page, training_ask_withdraw);
  press(key_right);
  press(key_space);
  EXPECT_EQ(hall_->resident_count, 0);
  EXPECT_EQ(current_study.spell_id, 0);
  EXPECT_EQ(training_page, training_masters);
}

TEST_F(TrainingScreen, ARowTheListLostChangesNothingAndCancelGoesBackToTheHouses) {
  draw();
  training_cursor = 5;  // past the two entries
  press(key_enter);
  EXPECT_EQ(hall_->resident_count, 0);
  EXPECT_EQ(training_page, training_masters);
  press(key_escape);
  EXPECT_EQ(base_sub_mode, base_top_menu);
  EXPECT_EQ(top_menu_page, page_houses);
  EXPECT_EQ(training_cursor, 1);
}

TEST_F(TrainingScreen, TheDrawSendsTheMasterOfAnEmptyStudyHome) {
  cursor_to(wolf);
  frame(key_enter);
  ASSERT_EQ(hall_->resident_count, 1);
  draw();
  EXPECT_EQ(hall_->resident_count, 1) << "still studying";
  // The developer key completes the study; the next draw sends the master home.
  set_flag(flag_developer_keys);
  press(KeyCode(key_z));
  EXPECT_EQ(current_study.spell_id, 0);
  ASSERT_NE(find_magic_study(fire), nullptr);
  EXPECT_EQ(find_magic_study(fire)->learned, 1u);
  EXPECT_EQ(find_magic_study(fire)->progress, 100);
  EXPECT_EQ(hall_->resident_count, 1);
  draw();
  EXPECT_EQ(hall_->resident_count, 0);
  EXPECT_EQ(home_->residents[0].link, 0);
}

// The master list sounds the open sound only for a study the developer key completed: a frame
// without a key is silent, and so is Z without the developer keys.
TEST_F(TrainingScreen, TheMasterListSoundsOnlyAStudyCompletedByTheDeveloperKey) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open});
  ASSERT_TRUE(sounds.open());
  cursor_to(wolf);
  frame(key_enter);
  ASSERT_EQ(current_study.spell_id, fire);
  sounds.reset();
  for (int f = 0; f < 3; ++f) {
    draw();
    input_training_hall();
  }
  EXPECT_EQ(sounds.played(sfx_base_open), 0) << "frames without a key";
  press(KeyCode(key_z));
  EXPECT_EQ(sounds.played(sfx_base_open), 0) << "Z without the developer keys";
  EXPECT_EQ(current_study.spell_id, fire);
  set_flag(flag_developer_keys);
  press(KeyCode(key_z));
  EXPECT_EQ(current_study.spell_id, 0);
  EXPECT_EQ(sounds.played(sfx_base_open), 1) << "the completed study";
}

TEST_F(TrainingScreen, LearningASpellByTheDeveloperKeys) {
  // Fire is under study with a node; ice has a learned node; storm has none.
  ASSERT_EQ(choose_master(entry_of(wolf)), 1);
  learned({ice});
  const struct { const char* name; std::uint16_t spell; int result; } cases[] = {
      {"the spell under study", fire, 1}, {"already learned", ice, 0}, {"never studied", storm, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(learn_spell(c.spell), c.result) << c.name;
    const MagicStudy* node = find_magic_study(c.spell);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(node->learned, 1u) << c.name;
    EXPECT_EQ(node->progress, node->goal) << c.name;
  }
  EXPECT_EQ(find_magic_study(storm)->goal, 300);
  EXPECT_EQ(current_study.spell_id, 0) << "the study of fire ended";
  // Page 3's dialog names the spell.
  free_magic_study();
  training_page = training_magic;
  set_flag(flag_developer_keys);
  queue_dialog_answer({{{debug_dialog_edit, "152"}}, {}, dialog_ok});
  press(KeyCode(key_z));
  ASSERT_NE(find_magic_study(storm), nullptr);
  EXPECT_EQ(find_magic_study(storm)->learned, 1u);
  EXPECT_EQ(magic_dialog_value, storm);
  queue_dialog_answer({{{debug_dialog_edit, "150"}}, {}, dialog_cancel});
  press(KeyCode(key_z));
  EXPECT_EQ(find_magic_study(fire), nullptr) << "cancel learns nothing";
}

// A study that has not entered the study list yet (a replacement starts it so) goes on when its
// spell is learned by the developer keys: only a study node ends the study.
TEST_F(TrainingScreen, LearningTheStudiedSpellWithoutANodeKeepsTheStudy) {
  current_study = MagicStudy{};
  current_study.spell_id = storm, current_study.goal = 300, current_study.progress = 40;
  ASSERT_EQ(find_magic_study(storm), nullptr);
  EXPECT_EQ(learn_spell(storm), 1);
  ASSERT_NE(find_magic_study(storm), nullptr);
  EXPECT_EQ(find_magic_study(storm)->learned, 1u);
  EXPECT_EQ(current_study.spell_id, storm);
  EXPECT_EQ(current_study.progress, 40);
}

// Leaving the magic page with the equipped list in focus gives the focus back to the learned
// list and every cursor its first row, and opens the houses page on the hall.
TEST_F(TrainingScreen, LeavingTheMagicPageFromTheEquippedListResetsTheFocus) {
  for (KeyCode back : {key_escape, key_lctrl, key_mouse2}) {
    SCOPED_TRACE(int(back));
    learned({storm, ice, fire});
    party_magic[0].object = fire;
    training_page = training_magic;
    base_sub_mode = base_training_screen;
    magic_focus = magic_equipped;
    magic_cursor[0] = 2, magic_cursor[1] = 1, training_cursor = 3;
    frame(back);
    EXPECT_EQ(magic_focus, magic_learned);
    EXPECT_EQ(magic_cursor[0], 1);
    EXPECT_EQ(magic_cursor[1], 1);
    EXPECT_EQ(training_cursor, 1);
    EXPECT_EQ(training_page, training_masters);
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, page_houses);
  }
}

// A cancel key on the learned list leaves the magic page for the houses page on the hall, with
// the back sound; the next visit starts on the master list.
TEST_F(TrainingScreen, LeavingTheMagicPageFromTheLearnedList) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back});
  ASSERT_TRUE(sounds.open());
  for (KeyCode back : {key_escape, key_rctrl, key_mouse2}) {
    SCOPED_TRACE(int(back));
    learned({storm, ice});
    training_page = training_magic;
    base_sub_mode = base_training_screen, top_menu_page = page_none;
    magic_focus = magic_learned;
    magic_cursor[0] = 2;
    sounds.reset();
    frame(back);
    EXPECT_EQ(training_page, training_masters);
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, page_houses);
    EXPECT_EQ(magic_cursor[0], 1);
    EXPECT_EQ(sounds.played(sfx_base_back), 1);
    free_magic_study();
  }
}

// The right button held down (pressed before the page opened) leaves the learned list when its
// repeat comes round; the equipped list goes back on a fresh press only.
TEST_F(TrainingScreen, AHeldRightButtonLeavesTheLearnedListOnItsRepeat) {
  const struct {
    int focus;
    int page_after;
  } cases[] = {{magic_learned, training_masters}, {magic_equipped, training_magic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    learned({fire});
    party_magic[0].object = fire;
    training_page = training_magic;
    base_sub_mode = base_training_screen;
    magic_focus = c.focus;
    draw();
    grp_input.update_key(now_ += 1000, key_mouse2, 0);
    for (int held = 1; held < 15; ++held) grp_input.update_key(now_ += 20, key_mouse2, 1);
    input_training_hall();  // held 14: no repeat yet
    ASSERT_EQ(training_page, training_magic);
    grp_input.update_key(now_ += 20, key_mouse2, 1);  // held 15: the repeat
    input_training_hall();
    EXPECT_EQ(training_page, c.page_after);
    grp_input.update_key(now_ += 20, key_mouse2, 0);
    free_magic_study();
  }
}

TEST_F(TrainingScreen, ANinthSpellAsksForASlotAndCancelKeepsAllEight) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_back});
  ASSERT_TRUE(sounds.open());
  learned({storm, ice, fire});  // the study list holds the newest first
  for (std::uint16_t s = 1; s <= 8; ++s) party_magic[s - 1].object = std::uint16_t(200 + s);
  training_page = training_magic;
  frame(key_enter);  // fire, under the cursor
  ASSERT_EQ(magic_focus, magic_replacing);
  sounds.reset();
  frame(key_escape);
  EXPECT_EQ(magic_focus, magic_learned);
  EXPECT_EQ(sounds.played(sfx_base_back), 1) << "the cancel sounds";
  const std::vector<std::uint16_t> eight{201, 202, 203, 204, 205, 206, 207, 208};
  EXPECT_EQ(slots(), eight);
  // Replacing the third slot.
  frame(key_enter);
  frame(key_down);
  frame(key_down);
  frame(key_enter);
  EXPECT_EQ(magic_focus, magic_learned);
  EXPECT_EQ(slots(), (std::vector<std::uint16_t>{201, 202, fire, 204, 205, 206, 207, 208}));
  // Equipped already: the narrator says so and nothing changes.
  frame(key_enter);
  EXPECT_EQ(boxes(), std::vector<std::string>{"\xA4w\xB8\xCB\xB0t\xA6\xB9\xAAk\xB3N!!%Q"});  // 已裝配此法術!!%Q
  EXPECT_EQ(magic_focus, magic_learned);
  // Replacing the first slot: ice, a row down, goes where 201 was.
  del_all_talkmsg();
  frame(key_down);
  frame(key_enter);
  ASSERT_EQ(magic_focus, magic_replacing);
  for (int i = 0; i < party_magic_slots && magic_cursor[1] > 1; ++i) frame(key_up);
  ASSERT_EQ(magic_cursor[1], 1);
  frame(key_enter);
  EXPECT_EQ(slots(), (std::vector<std::uint16_t>{ice, 202, fire, 204, 205, 206, 207, 208}));
}

// The spell in the first slot is equipped already too: choosing it again is refused with the
// narrator's word and the slots stay.
TEST_F(TrainingScreen, TheFirstSlotsSpellCannotBeEquippedTwice) {
  learned({fire});
  training_page = training_magic;
  frame(key_enter);
  ASSERT_EQ(slots()[0], fire);
  frame(key_enter);
  EXPECT_EQ(boxes(), std::vector<std::string>{"\xA4w\xB8\xCB\xB0t\xA6\xB9\xAAk\xB3N!!%Q"});  // 已裝配此法術!!%Q
  // The page's message: at (224, 176), 264 by 64, keys counting after 50 ms, gone after 8 seconds.
  if (const TalkMsg* box = talkmsg_head()) {
    EXPECT_EQ((std::vector<int>{box->target_x, box->target_y, int(box->cur_w), int(box->cur_h)}),
              (std::vector<int>{224, 176, 264, 64}));
    EXPECT_EQ((std::vector<std::uint32_t>{box->min_time, box->duration}), (std::vector<std::uint32_t>{50, 8000}));
  }
  EXPECT_EQ(slots()[0], fire);
  EXPECT_EQ(slots()[1], 0) << "not a second time";
}

// The page's slot and the battle's arts meet: a spell equipped here is lent to the second
// character's arts for the next battle, and taken back at its end.
TEST_F(TrainingScreen, ASpellEquippedOnTheMagicPageIsAmongTheArtsInTheNextBattle) {
  learned({fire});
  training_page = training_magic;
  frame(key_enter);
  ASSERT_EQ(slots()[0], fire);
  const kit::BattlefieldInstall battlefield(dir, 1);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(get_item_num(&gmRoleData[1].arts, fire), 1);
  fight_end();
  EXPECT_EQ(get_item_num(&gmRoleData[1].arts, fire), 0) << "lent for one battle";
}

// Unequipping packs the slots; the focus stays on the equipped list also when it has emptied it:
// Enter there finds no spell to release, and the arrows take the focus back.
TEST_F(TrainingScreen, UnequippingPacksTheSlotsAndTheFocusStaysOnTheEmptiedList) {
  learned({fire});
  training_page = training_magic;
  for (std::uint16_t s = 1; s <= 5; ++s) party_magic[s - 1].object = std::uint16_t(200 + s);
  frame(key_right);
  ASSERT_EQ(magic_focus, magic_equipped);
  frame(key_down);
  frame(key_down);
  frame(key_enter);  // slot 3
  EXPECT_EQ(slots(), (std::vector<std::uint16_t>{201, 202, 204, 205, 0, 0, 0, 0}));
  EXPECT_EQ(magic_cursor[1], 2);
  for (int i = 0; i < 4; ++i) frame(key_enter);
  EXPECT_EQ(slots(), std::vector<std::uint16_t>(8, 0));
  EXPECT_EQ(magic_focus, magic_equipped) << "the focus stays where the player put it";
  EXPECT_EQ(magic_cursor[1], 1);
  draw();  // an empty equipped list draws without dividing by its count
  base_tooltip[0] = 0;
  frame(key_enter);
  EXPECT_STREQ(base_tooltip, "\xB8\xD1\xB0\xA3\xAAk\xB3N\xA5\xA2\xB1\xD1") << "no spell to release";  // 解除法術失敗
  EXPECT_EQ(slots(), std::vector<std::uint16_t>(8, 0));
  frame(key_left);
  EXPECT_EQ(magic_focus, magic_learned);
  frame(key_right);
  EXPECT_EQ(magic_focus, magic_learned) << "an empty equipped list refuses the focus";
  frame(key_enter);
  EXPECT_EQ(slots()[0], fire);
}

// A refused unequip or replacement (the cursor on an empty slot) says so in the bottom bar, and
// the frame's own bar update, the pointer over nothing it names, leaves the message there.
TEST_F(TrainingScreen, ARefusedUnequipOrReplacementIsToldInTheBarAfterTheFrame) {
  const struct {
    const char* name;
    int focus;
    const char* text;
  } cases[] = {
      {"unequip", magic_equipped, "\xB8\xD1\xB0\xA3\xAAk\xB3N\xA5\xA2\xB1\xD1"},    // 解除法術失敗
      {"replace", magic_replacing, "\xAAk\xB3N\xB4\xC0\xB4\xAB\xBF\xF9\xBB~"},  // 法術替換錯誤
  };
  learned({fire});
  training_page = training_magic;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base_tooltip[0] = 0;
    party_magic[0].object = 201, party_magic[1].object = 202;
    magic_focus = c.focus, magic_top[1] = 0, magic_cursor[1] = 3;  // a row the list has lost
    magic_selected_spell = fire;
    press(key_enter);
    mouse_x = 320, mouse_y = 240;
    update_base_tooltip();
    mouse_x = mouse_y = 0;
    EXPECT_STREQ(base_tooltip, c.text);
    EXPECT_EQ(slots(), (std::vector<std::uint16_t>{201, 202, 0, 0, 0, 0, 0, 0}));
  }
}

// The magic page's pointer areas: a click on a learned row (87 < x < 267, 97 + 25i < y < 122 + 25i)
// equips it, on an equipped row (323 < x < 502) unequips it; a click in the other list's area
// ([85, 304] or [320, 539] by [60, 289], edges included) gives that list the focus.
TEST_F(TrainingScreen, TheMagicPagesRowsAndAreasAnswerThePointerWithinTheirEdges) {
  learned({fire});
  training_page = training_magic;
  using Slots = std::vector<std::uint16_t>;
  const Slots kept{201, 0, 0, 0, 0, 0, 0, 0}, equipped{201, fire, 0, 0, 0, 0, 0, 0}, emptied(8, 0);
  const struct {
    const char* where;
    int focus, x, y, focus_after;
    Slots slots;
  } cases[] = {
      {"learned row, first corner", magic_learned, 88, 98, magic_learned, equipped},
      {"learned row, far corner", magic_learned, 266, 121, magic_learned, equipped},
      {"learned row, left edge", magic_learned, 87, 110, magic_learned, kept},
      {"equipped area, first corner", magic_learned, 320, 60, magic_equipped, kept},
      {"equipped area, far corner", magic_learned, 539, 289, magic_equipped, kept},
      {"left of the equipped area", magic_learned, 319, 150, magic_learned, kept},
      {"below the equipped area", magic_learned, 400, 290, magic_learned, kept},
      {"equipped row, first corner", magic_equipped, 324, 98, magic_equipped, emptied},
      {"equipped row, far corner", magic_equipped, 501, 121, magic_equipped, emptied},
      {"equipped row, left edge", magic_equipped, 323, 110, magic_equipped, kept},
      {"learned area, first corner", magic_equipped, 85, 60, magic_learned, kept},
      {"learned area, far corner", magic_equipped, 304, 289, magic_learned, kept},
      {"right of the learned area", magic_equipped, 305, 150, magic_equipped, kept},
      {"above the learned area", magic_equipped, 150, 59, magic_equipped, kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    for (int i = 0; i < party_magic_slots; ++i) party_magic[i].object = 0;
    party_magic[0].object = 201;
    magic_focus = c.focus;
    magic_cursor[0] = magic_cursor[1] = 1, magic_top[0] = magic_top[1] = 0;
    draw();
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    press(key_mouse1);
    EXPECT_EQ(magic_focus, c.focus_after);
    EXPECT_EQ(slots(), c.slots);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The learned list's scroll bar (column [284, 304)): the up arrow [100, 120) and the down arrow
// [268, 288) move the cursor at their first and last pixels, nothing just past them.
TEST_F(TrainingScreen, TheMagicPagesArrowsAnswerWithinTheirEdges) {
  learned({fire, ice, storm});
  training_page = training_magic;
  const std::vector<ArrowPoint> cases = arrow_points(284, 100, 268);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    magic_focus = magic_learned, magic_cursor[0] = 2, magic_top[0] = 0;
    draw();
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press(key_mouse1);
    EXPECT_EQ(magic_cursor[0], 2 + c.step);
    EXPECT_EQ(magic_focus, magic_learned);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click on the master list's visible rows (list (20-180) by the rows from 75, bounds exclusive)
// chooses the highlighted row; a click on their edge chooses nothing.
TEST_F(TrainingScreen, TheMasterRowsAnswerAClickWithinTheirEdges) {
  const struct { const char* where; int x, y; std::uint16_t master; } cases[] = {
      {"first corner", 27 + 21, 42 + 76, wolf}, {"far corner", 27 + 179, 42 + 124, wolf},
      {"left edge", 27 + 20, 42 + 90, 0},       {"top edge", 27 + 100, 42 + 75, 0},
      {"below the rows", 27 + 100, 42 + 125, 0}, {"between the rows", 27 + 100, 42 + 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    while (hall_->resident_count) release_worker(hall_, hall_->resident_count);
    current_study = MagicStudy{};
    training_page = training_masters, training_top = 0, training_cursor = 1;
    draw();
    ASSERT_EQ(master_count, 2) << "the wolf and the bear";
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press(key_mouse1);
    EXPECT_EQ(hall_->residents[0].monster, c.master);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The resting pointer lights the master row it stands on, within the row's edges
// (x (L + 20, L + 180), y (T + 75 + 25 r, T + 100 + 25 r)), with no button pressed.
TEST_F(TrainingScreen, ThePointerLightsAMasterRowWithinItsEdges) {
  for (const RowPoint& c : second_row_points()) {
    SCOPED_TRACE(c.where);
    training_page = training_masters, training_top = 0, training_cursor = 1;
    draw();
    ASSERT_EQ(master_count, 2) << "the wolf and the bear";
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    input_training_hall();
    EXPECT_EQ(training_cursor, c.cursor);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 1;
}

// Choosing a row (a click on it, or Enter) ends the frame's input: an arrow key of the same
// frame does not move the cursor off the chosen row, so the replacement question that follows
// places the monster that was chosen.
TEST_F(TrainingScreen, AChoiceEndsTheFramesInputSoTheQuestionKeepsTheChosenRow) {
  for (const KeyCode choose : {key_mouse1, key_enter}) {
    SCOPED_TRACE(choose == key_mouse1 ? "click" : "Enter");
    for (int n = house_slot_count; n > 0 && hall_->resident_count; --n) release_worker(hall_, hall_->resident_count);
    ASSERT_EQ(hall_->resident_count, 0);
    current_study = MagicStudy{};
    cursor_to(wolf);
    frame(key_enter);
    ASSERT_EQ(hall_->residents[0].monster, wolf);
    draw();
    ASSERT_EQ(entry_of(bear), 2) << "the master, then the bear";
    training_page = training_masters, training_top = 0, training_cursor = 2;
    mouse_keyboard_lock = 1;
    mouse_x = drag_anchor[0] = 27 + 100, mouse_y = drag_anchor[1] = 42 + 110;  // the bear's row
    press_together(input_training_hall, {choose, key_up});
    ASSERT_EQ(training_page, training_ask_replace);
    EXPECT_EQ(training_cursor, 2);
    press(key_left);
    press(key_enter);
    EXPECT_EQ(hall_->residents[0].monster, bear);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// The master list's scroll bar (column list [188, 208)): the up arrow [58, 78) and the down arrow
// [354, 374) move the cursor at their first and last pixels, nothing just past them.
TEST_F(TrainingScreen, TheMasterListsArrowsAnswerWithinTheirEdges) {
  const std::vector<ArrowPoint> cases = arrow_points(27 + 188, 42 + 58, 42 + 354);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const int from = c.step < 0 ? 2 : 1;  // two masters
    training_page = training_masters, training_top = 0, training_cursor = from;
    draw();
    ASSERT_EQ(master_count, 2);
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 1;
    press(key_mouse1);
    EXPECT_EQ(training_cursor, from + c.step);
    EXPECT_EQ(hall_->resident_count, 0) << "no master chosen";
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

// A click on the master list's scroll bar leaves the frame's keys to be read: the down arrow and
// Enter in one frame choose the row the arrow moved to.
TEST_F(TrainingScreen, AMasterListsBarClickLeavesTheFramesKeysRead) {
  training_page = training_masters, training_top = 0, training_cursor = 1;
  draw();
  ASSERT_EQ(master_count, 2);
  ASSERT_EQ(entry_of(bear), 2);
  mouse_x = drag_anchor[0] = 27 + 195, mouse_y = drag_anchor[1] = 42 + 360;  // the down arrow
  mouse_keyboard_lock = 1;
  press_together(input_training_hall, {key_mouse1, key_enter});
  EXPECT_EQ(hall_->residents[0].monster, bear) << "an empty hall takes the chosen candidate at once";
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
}

TEST_F(TrainingScreen, TheMagicPagesScrollBarsPageBySeven) {
  for (std::uint16_t spell = 5801; spell <= 5810; ++spell) learned({spell});
  training_page = training_magic;
  draw();
  ASSERT_EQ(magic_count[0], 10);
  mouse_keyboard_lock = 0;
  // Clicks on the learned list's bar (x 284-303): the down arrow at y 268-287, the track from 130
  // to 257 around a thumb of 128 x 7 / 10 pixels, the up arrow at y 100-119.
  const struct { const char* name; int y, clicks, cursor, top; } steps[] = {
      {"down arrow to the page's last row", 270, 6, 7, 0},
      {"down arrow scrolls a row", 280, 1, 7, 1},
      {"track below the thumb: a page, held at 10 - 7", 250, 1, 7, 3},
      {"track above the thumb", 140, 1, 7, 0},
      {"up arrow", 105, 2, 5, 0},
  };
  for (const auto& s : steps) {
    for (int i = 0; i < s.clicks; ++i) {
      mouse_x = 290, mouse_y = s.y;
      draw();
      press(key_mouse1);
    }
    EXPECT_EQ(magic_cursor[0], s.cursor) << s.name;
    EXPECT_EQ(magic_top[0], s.top) << s.name;
  }
}

// On the learned list's last page, the equipped list at its top, Enter on the last row equips
// the last spell learned: the rows below the first page answer as the first page's do.
TEST_F(TrainingScreen, TheLastPageOfALongLearnedListEquipsTheRowUnderTheCursor) {
  for (std::uint16_t spell = 5801; spell <= 5810; ++spell) learned({spell});
  party_magic[0].object = 5805;
  training_page = training_magic;
  draw();
  ASSERT_EQ(magic_count[0], 10);
  std::vector<std::uint16_t> listed;
  for (int n = 0; get_magic_study_id(n); ++n) listed.push_back(get_magic_study_id(n));
  ASSERT_EQ(listed.size(), 10u);
  magic_top[0] = 3, magic_cursor[0] = 7;
  magic_top[1] = 0;
  frame(key_enter);
  EXPECT_EQ(slots()[1], listed[9]);
}

TEST_F(Training, TheIdleOneOfTwoLikeMonstersTeachesAndTheWorkingOneKeepsItsJob) {
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home_, 0);  // the first wolf works
  home_->residents[home_->resident_count++].monster = wolf;  // a second, idle wolf
  const int idle_slot = home_->resident_count - 1;
  ASSERT_EQ(choose_master(entry_of(wolf)), 1);
  EXPECT_EQ(master_slot, idle_slot);
  EXPECT_EQ(home_->residents[0].link, shop->id) << "the working wolf stays paired with its workshop";
  EXPECT_EQ(home_->residents[idle_slot].link, hall_->id);
}

TEST_F(TrainingScreen, TheUpArrowOfTheSpellAndMasterBarsMovesQuietlyWithinThePage) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_cursor});
  ASSERT_TRUE(sounds.open());
  for (std::uint16_t spell = 5801; spell <= 5810; ++spell) learned({spell});
  for (std::uint16_t spell = 5801; spell <= 5808; ++spell) equip_party_magic(spell);
  struct Case {
    int cursor, top, cursor_after, top_after, sounds;
  };
  const std::vector<Case> spell_cases = {{3, 1, 2, 1, 0}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 1}};
  const std::vector<Case> master_cases = {{2, 0, 1, 0, 0}, {1, 0, 1, 0, 1}};  // two masters: no scrolling
  // Each list's up arrow: x from 20 pixels left of the given x, y 100-119.
  const struct {
    const char* name;
    int page, focus, x;
    int *cursor, *top;
    const std::vector<Case>& cases;
  } lists[] = {
      {"learned", training_magic, magic_learned, 290, &magic_cursor[0], &magic_top[0], spell_cases},
      {"equipped", training_magic, magic_equipped, 525, &magic_cursor[1], &magic_top[1], spell_cases},
      {"masters", training_masters, magic_learned, 225, &training_cursor, &training_top, master_cases},
  };
  for (const auto& list : lists) {
    training_page = list.page;
    magic_focus = list.focus;
    draw();
    mouse_keyboard_lock = 0;
    for (const auto& c : list.cases) {
      SCOPED_TRACE(testing::Message() << list.name << " " << c.cursor << "/" << c.top);
      *list.cursor = c.cursor, *list.top = c.top;
      sounds.reset();
      mouse_x = list.x, mouse_y = 105;
      draw();
      press(key_mouse1);
      EXPECT_EQ(*list.cursor, c.cursor_after);
      EXPECT_EQ(*list.top, c.top_after);
      EXPECT_EQ(sounds.played(sfx_base_cursor), c.sounds);
    }
  }
  training_page = training_magic;
  magic_focus = magic_learned;
  // A HUD button leaves the magic page with its lists' rows kept for the next visit.
  magic_cursor[0] = 4, magic_cursor[1] = 2;
  base_sub_mode = base_training_screen, top_menu_page = page_houses;
  mouse_x = 70, mouse_y = 10;
  press(key_mouse1);
  EXPECT_EQ(top_menu_page, page_build);
  EXPECT_EQ(training_page, training_masters);
  EXPECT_EQ(magic_cursor[0], 4);
  EXPECT_EQ(magic_cursor[1], 2);
  EXPECT_EQ(magic_focus, magic_learned);
}

// The question box's buttons light under the resting pointer within their edges: yes over
// B + (54-94, 57-94), bounds exclusive, no 90 further right; nothing is chosen by the pointer
// alone.
TEST_F(TrainingScreen, TheQuestionsButtonsLightUnderThePointerWithinTheirEdges) {
  for (const HoverPoint& c : yes_no_hover_points(215 + 54, 215 + 94, 150 + 57, 150 + 94)) {
    SCOPED_TRACE(c.where);
    training_page = training_ask_withdraw;
    question_choice = c.before;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    mouse_keyboard_lock = 0;
    input_training_hall();
    EXPECT_EQ(question_choice, c.after);
    EXPECT_EQ(training_page, training_ask_withdraw);
  }
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  mouse_keyboard_lock = 1;
}

}  // namespace

namespace {

// Two inputs in one frame on the magic page's learned list: the pointer reaching the third row
// with a click or Enter equips that row's spell, not the one the cursor left.
TEST_F(TrainingScreen, APointerThatReachesASpellAndEquipsInOneFrameEquipsThatSpell) {
  learned({storm, ice, fire});
  std::vector<std::uint16_t> listed;  // the rows, in the studies' order
  for (int n = 0; get_magic_study_id(n); ++n) listed.push_back(get_magic_study_id(n));
  ASSERT_EQ(listed.size(), 3u);
  for (const KeyCode key : {key_mouse1, key_enter}) {
    SCOPED_TRACE(int(key));
    for (ItemNode& n : party_magic) n = ItemNode{};
    reset_training_screen();
    training_page = training_magic;
    draw();
    ASSERT_EQ(magic_selected_spell, listed[0]) << "the cursor on the first row";
    mouse_keyboard_lock = 0;
    mouse_x = drag_anchor[0] = 87 + 50, mouse_y = drag_anchor[1] = 97 + 25 * 2 + 10;
    press_together(input_training_hall, {key});
    EXPECT_EQ(magic_cursor[0], 3);
    EXPECT_EQ(slots()[0], listed[2]);
  }
}

}  // namespace
