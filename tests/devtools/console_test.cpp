// The developer console: command lines and their effects, its keys and its caret.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "battle/debug/fight_debug_atk.h"
#include "base/rules/house_kinds.h"
#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/text_input_field.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "devtools/dev_console.h"
#include "devtools/dev_console_seams.h"
#include "tests/devtools/key_driver.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/dummy_video.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/g3d/screen_device.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace {
using namespace fixtures;

constexpr std::uint16_t bag_object = 123, art_object = 5001;
const char item_text[] = "\xBC" "W\xA5[\xA4" "F\xA4@\xAD\xD3\xAA\xAB\xAB~!!";  // 增加了一個物品!!
const char art_text[] = "\xBC" "W\xA5[\xA4" "F\xA4@\xAD\xD3\xAAk\xB3N!!";      // 增加了一個法術!!

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<ObjectRecord> objects(art_object);
    objects[bag_object - 1].name("herb").kind(100);
    objects[art_object - 1].name("fire").kind(300);
    ASSERT_TRUE(install_item_data(objdata_gll(objects)));
    clear_state();
    party_money = 1000;
  }
  void TearDown() override {
    clear_state();
    close_item_data();
  }
  static void clear_state() {
    reset_console();
    free_party_items();
    free_fame();
    del_all_talkmsg();
    clear_flag(flag_battle);
    GameMode = mode_field;
  }
  static std::string message() {
    const TalkMsg* box = talkmsg_head();
    return box && box->text ? std::string(box->text) : std::string();
  }
  static int arts_of(int member, std::uint16_t object) { return get_item_num(&gmRoleData[member].arts, object); }
  static int arts_anywhere(std::uint16_t object) {
    int n = 0;
    for (int m = 0; m < party_record_count; ++m) n += arts_of(m, object);
    return n;
  }
};

TEST_F(Console, MoneyLinesAddTakeIgnoreCaseAndAnswerNothing) {
  struct Case {
    const char* line;
    int start, money;
  };
  for (const Case& c : {Case{"money 500", 1000, 1500}, Case{"money -500", 1000, 500}, Case{"MONEY 5", 1000, 1005},
                        // The argument starts at the seventh character: "5" is skipped.
                        Case{"money500", 1000, 1000}, Case{"money", 1000, 1000},
                        // Sums and numbers that pass the int range stop at its ends.
                        Case{"money 99999999999", 1000, INT_MAX}, Case{"money 10", INT_MAX - 3, INT_MAX},
                        Case{"money -10", INT_MIN + 3, INT_MIN}}) {
    party_money = c.start;
    del_all_talkmsg();
    run_console_line(c.line);
    EXPECT_EQ(party_money, c.money) << c.line;
    EXPECT_EQ(message(), "") << c.line;
  }
}

TEST_F(Console, ReadIntArgSaturatesAndStopsAfterTheNumber) {
  struct Case {
    const char* text;
    int value;
    int consumed;
  };
  for (const Case& c : {Case{"  12 7", 12, 4}, Case{"\t-34x", -34, 4}, Case{"", 0, 0}, Case{"-", 0, 1},
                        Case{"x5", 0, 0}, Case{"2147483647", INT_MAX, 10}, Case{"2147483648", INT_MAX, 10},
                        Case{"-2147483648", INT_MIN, 11}, Case{"-99999999999999999999", INT_MIN, 21}}) {
    int v = 99;
    const char* end = read_int_arg(c.text, &v);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(end - c.text, c.consumed) << c.text;
  }
}

TEST_F(Console, NumbersAddObjectsToTheBagAndArtsToAMember) {
  run_console_line("123");
  EXPECT_EQ(get_item_num(&party_bag, bag_object), 1);
  EXPECT_EQ(message().rfind(item_text, 0), 0u);
  del_all_talkmsg();

  run_console_line("5001 2");
  EXPECT_EQ(arts_of(1, art_object), 1);
  EXPECT_EQ(message().rfind(art_text, 0), 0u);
}

// Lines that add nothing say so with the number they read: arts without a valid member or
// record, objects without a record, and a line with neither keyword nor number (object 0).
TEST_F(Console, LinesThatAddNothingSaySo) {
  struct Case {
    const char* line;
    const char* message;
  };
  for (const Case& c : {Case{"5001", "Nothing added (5001)!!%Q"}, Case{"5001 0", "Nothing added (5001)!!%Q"},
                        Case{"5001 9", "Nothing added (5001)!!%Q"}, Case{"5001 -1", "Nothing added (5001)!!%Q"},
                        Case{"5001 5", "Nothing added (5001)!!%Q"}, Case{"5002 1", "Nothing added (5002)!!%Q"},
                        Case{"", "Nothing added (0)!!%Q"}, Case{"hello", "Nothing added (0)!!%Q"}}) {
    del_all_talkmsg();
    run_console_line(c.line);
    EXPECT_EQ(arts_anywhere(art_object), 0) << c.line;
    EXPECT_EQ(party_bag.next, nullptr) << c.line;
    EXPECT_EQ(message(), c.message) << c.line;
  }
}

TEST_F(Console, MsTakesAnyCharacterAfterItsKeyword) {
  run_console_line("msx 12");
  const FameNode* monster = fame_find(12, fame_type_monster);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(message().rfind("Add Monster!!", 0), 0u);
}

// "ms" gives the base the monster too: it moves into the first dwelling with room.
TEST_F(Console, MsPutsTheMonsterInADwellingWithRoom) {
  free_all_houses();
  HouseRecord* dwelling = add_house(house_thatch, 0, 0, 0, 0);
  ASSERT_NE(dwelling, nullptr);
  dwelling->placed = dwelling->built = 1;
  dwelling->active = 1;
  run_console_line("ms 12");
  EXPECT_EQ(is_resident(12), 1) << message();
  EXPECT_EQ(dwelling->resident_count, 1);
  free_all_houses();
}

TEST_F(Console, FullRaisesEveryTreasureRecord) {
  ASSERT_EQ(fame_add(bag_object, 1, 0, fame_type_treasure), 1);
  ASSERT_EQ(fame_add(art_object, 1, 0, fame_type_treasure), 1);
  run_console_line("FULL");
  for (std::uint16_t object : {bag_object, art_object}) {
    const FameNode* t = fame_find(object, fame_type_treasure);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->maxed, 1);
    EXPECT_EQ(t->level, 10);
  }
  EXPECT_EQ(message().rfind("full !!", 0), 0u);
}

// A battle must not start inside the draw that runs the console: the line closes the console and
// the battle waits for the frame tick's call after the draw.
TEST_F(Console, FightAndAtkCloseTheConsoleAndWaitForTheFramesEnd) {
  const fixtures::TempFolder folder;
  const kit::BattlefieldInstall battlefield(folder, 3);
  open_console();
  run_console_line("fight 3");
  EXPECT_FALSE(test_flag(flag_console_open));
  EXPECT_EQ(console_field, nullptr);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_TRUE(console_command_queued());
  run_queued_console_command();
  EXPECT_EQ(GameMode, mode_battle);
  EXPECT_FALSE(console_command_queued());

  debug_atk_enemy = debug_atk_script = 0;
  open_console();
  run_console_line("atk 1 2");
  EXPECT_FALSE(test_flag(flag_console_open));
  EXPECT_TRUE(console_command_queued());
  EXPECT_EQ(debug_atk_enemy, 0) << "nothing forced inside the draw";
  run_queued_console_command();
  EXPECT_FALSE(console_command_queued());
  EXPECT_EQ(debug_atk_enemy, 1) << "the forced action takes the line's enemy";
  EXPECT_EQ(debug_atk_script, 2) << "and its ATK script";
}

// Opening the console while a field is still held (its flag was cleared behind its back, as a
// new game clears every flag) lets the old field go: once closed, no field is left, and with it
// the host's text input is off. Seen on SDL's dummy video driver.
TEST_F(Console, OpeningOverAHeldFieldLeavesNoFieldOnceClosed) {
  fixtures::DummyVideo video;
  if (!video.up()) GTEST_SKIP() << "no offscreen SDL video: " << video.error();
  open_console();
  clear_flag(flag_console_open);
  open_console();
  EXPECT_TRUE(SDL_IsTextInputActive());
  close_console();
  EXPECT_FALSE(SDL_IsTextInputActive()) << "a field was left open";
}

class ConsoleKeys : public Console {
 protected:
  void SetUp() override {
    Console::SetUp();
    keys_.release_all();
    open_console();
  }
  void type(const char* text) { console_field->set_text(text); }
  KeyDriver keys_;
};

TEST_F(ConsoleKeys, OpeningCapturesTheInputAndClosingFreesIt) {
  EXPECT_TRUE(test_flag(flag_console_open));
  EXPECT_TRUE(test_flag(flag_input_captured));
  ASSERT_NE(console_field, nullptr);
  EXPECT_EQ(console_field->get_x(), 10);
  EXPECT_EQ(console_field->get_y(), 380);
  close_console();
  EXPECT_FALSE(test_flag(flag_console_open));
  EXPECT_FALSE(test_flag(flag_input_captured));
}

TEST_F(ConsoleKeys, EnterRunsTheLineAndKeepsTheText) {
  type("money 5");
  keys_.frame({key_enter});
  console_input();
  EXPECT_EQ(party_money, 1005);
  char text[64];
  console_field->get_text(text, sizeof text);
  EXPECT_STREQ(text, "money 5");
  EXPECT_EQ(console_last_line, "money 5");
}

TEST_F(ConsoleKeys, EscapeClosesBeforeEnterIsLookedAt) {
  type("money 5");
  keys_.frame({key_escape, key_enter});
  console_input();
  EXPECT_EQ(party_money, 1000);
  EXPECT_EQ(console_field, nullptr);
}

TEST_F(ConsoleKeys, UpRecallsTheLastLine) {
  type("money 7");
  keys_.frame({key_enter});
  console_input();
  type("");
  keys_.frame({key_up});
  console_input();
  char text[64];
  console_field->get_text(text, sizeof text);
  EXPECT_STREQ(text, "money 7");
}

// The line keeps 63 bytes of whole characters: a two-byte character across the limit goes.
TEST_F(ConsoleKeys, LongLinesAreCutOnACharacterBoundary) {
  const std::string big5 = "\xA4\xA4";
  struct Case {
    std::string text;
    std::size_t kept;
  };
  for (const Case& c : {Case{std::string(62, '1') + big5, 62}, Case{std::string(61, '1') + big5, 63},
                        Case{std::string(80, '1'), 63}}) {
    type(c.text.c_str());
    keys_.frame({key_enter});
    console_input();
    EXPECT_EQ(console_last_line.size(), c.kept);
    keys_.release_all();
    party_money = 1000;
    del_all_talkmsg();
    free_party_items();
  }
}

// The console drawn into a 640 x 480 back buffer.
class ConsoleScreen : public ConsoleKeys {
 protected:
  void SetUp() override {
    ConsoleKeys::SetUp();
    ASSERT_TRUE(screen_.ok());
  }
  static bool white_at(int x, int y) { return test_support::ScreenDevice::pixel(x, y) == 0xFFFF; }
  test_support::ScreenDevice screen_;
};

// The caret flips every 15 frames, starting hidden; shown, it is a white bar 2 pixels wide and
// 20 high, 9 pixels along for each byte before the field's cursor.
TEST_F(ConsoleScreen, CaretBlinksEveryFifteenFramesAfterTheCursor) {
  for (char c : {'a', 'b', 'c'}) console_field->on_message(nullptr, platform::MessageId::Char, std::uintptr_t(c), 0);
  ASSERT_EQ(console_field->get_cursor(), 3);
  const int x = 10 + 9 * 3, y = 380;
  for (int frame = 0; frame < 32; ++frame) {
    SCOPED_TRACE(frame);
    draw_console(console_field);
    const bool shown = frame >= 15 && frame < 30;
    EXPECT_EQ(console_caret.shown, shown ? 1 : 0);
    for (int dy : {0, 19}) {
      EXPECT_EQ(white_at(x, y + dy), shown);
      EXPECT_EQ(white_at(x + 1, y + dy), shown);
    }
    EXPECT_FALSE(white_at(x - 1, y + 10));
    EXPECT_FALSE(white_at(x + 2, y + 10));
    EXPECT_FALSE(white_at(x, y + 20));
  }
}

// A byte of 0x80 and above that begins no two-byte character (it stands alone or last) has no
// glyph: the console shows '@' in its place. A two-byte character is drawn as it is.
TEST_F(ConsoleScreen, ALoneHighByteShowsAsAnAt) {
  fake_font::install_game_fonts();
  auto drawn = [this](const char* text) {
    type(text);
    console_caret = ConsoleCaret{};
    screen_.clear();
    draw_console(console_field);
    std::vector<std::uint16_t> pixels;
    for (int y = 380; y < 400; ++y)
      for (int x = 10; x < 100; ++x) pixels.push_back(test_support::ScreenDevice::pixel(x, y));
    return pixels;
  };
  const struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"a\x80" "b", "a@b"}, {"\xFF" "b", "@b"}, {"ab\xA4", "ab@"}, {"\xA4@x", "\xA4@x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::vector<std::uint16_t> typed = drawn(c.typed), shown = drawn(c.shown);
    EXPECT_EQ(typed, shown);
    EXPECT_NE(shown, drawn("")) << "the text is drawn";
  }
  EXPECT_NE(drawn("\xA4@x"), drawn("@@x")) << "the two-byte character keeps its lead byte";
  fake_font::release_game_fonts();
}

}  // namespace
