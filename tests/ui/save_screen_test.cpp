// The save and load screens as state machines driven by keys: neither opens over the other, the
// list starts on the newest save when opened from the title, an empty slot is saved with its message, a used one after the question and 30 frames, a failed
// save keeps the save item and the screen, the menu's snapshot is kept, a slot that does not
// load is tried once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text_colours.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/log.h"
#include "core/paths.h"
#include "data/item_list.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/act_draw.h"
#include "gfx2d/game_fonts.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/save_image_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/fixtures/act_kit.h"
#include "ui/menu/item_recovery.h"
#include "ui/menu/menu_items.h"
#include "ui/saves/save_file.h"
#include "ui/saves/save_header.h"
#include "ui/saves/save_image.h"
#include "ui/saves/save_load.h"
#include "ui/saves/snapshot.h"
#include "ui/saves/snapshot_seams.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"
#include "ui/text_draw.h"
#include "ui/ui_numbers.h"

namespace {
using namespace fixtures;

// "存檔完畢!!%Q"
constexpr const char saved_message[] = "\xA6\x73\xC0\xC9\xA7\xB9\xB2\xA6!!%Q";
// "存檔失敗!!%N無法寫入 Save 資料夾%Q"
constexpr const char failed_message[] =
    "\xA6\x73\xC0\xC9\xA5\xA2\xB1\xD1!!%N\xB5\x4C\xAA\x6B\xBC\x67\xA4\x4A Save \xB8\xEA\xAE\xC6\xA7\xA8%Q";
constexpr std::uint16_t narrator_speaker = 0xFF01;

class SlotScreens : public ::testing::Test {
 protected:
  SlotScreens() {
    game_dir = dir.str();
    fixtures::start_test_game();
    // The slot screens' list and steps as the program starts them: the first visit still to come.
    save_slot_list = ScrollList{};
    save_screen = SaveScreenState{};
    load_screen = LoadScreenState{};
    slot_list_state = SlotListState{};
    dir.write("maps.dat", as_string(maps_dat(MapsDat{})));
    open_maps_data();
    std::vector<ObjectRecord> objects(object_save_item);
    objects[object_save_item - 1].kind(201);
    install_item_data(objdata_gll(objects));
    // The narrator speaks the screens' messages.
    gmMapRole[0] = MapRole{};
    gmMapRole[0].RoleID = narrator_speaker;
    gmMapRoleCount = 1;
    GameMode = mode_field;
    SavedGameMode = mode_field;
    mouse_x = mouse_y = 0;
    // The screens' state and the keys seen by earlier tests of this program start fresh.
    grp_input.clear_keys();
    save_slot_list = ScrollList{};
    save_screen = SaveScreenState{};
    load_screen = LoadScreenState{};
    slot_list_state = SlotListState{};
  }
  ~SlotScreens() override {
    del_all_talkmsg();
    del_all_tbutton();
    free_save_summaries();
    free_party_items();
    free_snapshot();
    close_maps_data();
    close_item_data();
    gmMapRoleCount = 0;
    item_save_mark = 0;
  }
  // One frame of the save screen with the key pressed (after a frame with it up).
  void press(KeyCode key) {
    now_ += 1000;  // far from the last press: no double press
    grp_input.update_key(now_, key, false);
    now_ += 100;
    grp_input.update_key(now_, key, true);
    input_save_system();
    grp_input.update_key(now_ + 50, key, false);
  }
  std::string message_text() const {
    const TalkMsg* m = talkmsg_head();
    return m && m->text ? m->text : "";
  }
  // Pieces of the save item in slot 00's bag; -1 when the slot does not read.
  int saved_save_items() const {
    const std::string file = dir.read("Save/00.sav");
    std::vector<std::uint8_t> bytes;
    SaveImage image;
    if (unpack_save_file(std::vector<std::uint8_t>(file.begin(), file.end()), bytes) != SaveUnpack::Ok ||
        parse_save_image(bytes, image) != SaveParse::Ok)
      return -1;
    int pieces = 0;
    for (const SaveBagEntry& e : image.bag)
      if (e.object == object_save_item) pieces += e.count + e.new_count;
    return pieces;
  }
  // Saves written into their slots, each made at its time (year, month, ..., as the header keeps it).
  struct TimedSave {
    int slot;
    std::array<std::uint16_t, 8> time;
  };
  void write_saves(std::initializer_list<TimedSave> saves) const {
    for (const TimedSave& save : saves) {
      kit::SaveKit kit_save;
      kit_save.time = save.time;
      dir.write("Save/" + save_slot_name(save.slot), as_string(kit::save_slot_file(kit::save_image(kit_save))));
    }
  }
  std::uint32_t now_ = 1000;
  TempFolder dir{true};
};

TEST_F(SlotScreens, NeitherScreenOpensOverTheOther) {
  struct Case {
    int current;
    void (*enter)(std::uint32_t, int, int);
  };
  for (const Case& c : {Case{mode_save, call_load_system}, Case{mode_load, call_save_system}}) {
    GameMode = c.current;
    SavedGameMode = mode_title;
    c.enter(MODE_ENTER, 0, 0);
    EXPECT_EQ(GameMode, c.current);
    EXPECT_EQ(SavedGameMode, mode_title);
  }
}

// Opened from the title for the first time, the list starts on the newest save: to the minute,
// a tie going to the higher slot. Slot 3's later seconds do not count.
TEST_F(SlotScreens, TheLoadScreenFromTheTitleOpensOnTheNewestSave) {
  write_saves({{3, {2001, 5, 4, 10, 12, 30, 59, 0}}, {5, {2001, 5, 4, 10, 12, 31, 40, 0}},
               {7, {2001, 5, 4, 10, 12, 31, 0, 0}}, {9, {2001, 5, 4, 10, 12, 29, 0, 0}}});
  GameMode = mode_title;
  call_load_system(MODE_ENTER, 0, 0);
  EXPECT_EQ(save_slot_list.top_item, 7);
  EXPECT_EQ(save_slot_list.cursor_row, 0);
  EXPECT_EQ(save_summaries[0].valid, 1);
}

// Only from the title: the save screen opened from the field starts at the top.
TEST_F(SlotScreens, TheSaveScreenFromTheFieldOpensAtTheTop) {
  kit::SaveKit kit_save;
  kit_save.time = {2001, 5, 4, 10, 12, 30, 0, 0};
  dir.write("Save/07.sav", as_string(kit::save_slot_file(kit::save_image(kit_save))));
  call_save_system(MODE_ENTER, 0, 0);
  EXPECT_EQ(save_slot_list.top_item, 0);
  EXPECT_EQ(save_slot_list.cursor_row, 0);
}

// A list left far down the developers' 500 slots comes back on the last rows of the 99 once
// the developer keys are off: the rows shown are slots that exist.
TEST_F(SlotScreens, AListLeftFarDownTheDevelopersSlotsComesBackWithinTheNinetyNine) {
  set_flag(flag_developer_keys);
  call_save_system(MODE_ENTER, 0, 0);
  ASSERT_EQ(save_slot_list.item_count, save_slots_developer);
  save_slot_list.top_item = 450;
  save_slot_list.cursor_row = 2;
  press(key_escape);
  ASSERT_EQ(GameMode, mode_field);
  clear_flag(flag_developer_keys);
  call_save_system(MODE_ENTER, 0, 0);
  EXPECT_EQ(save_slot_list.item_count, save_slots);
  EXPECT_EQ(save_slot_list.top_item, save_slots - save_rows);
  EXPECT_EQ(save_slot_list.cursor_row, 2);
}

// The save item is used up by a written save; the screen leaves when the message box closes.
TEST_F(SlotScreens, AnEmptySlotIsSavedWithItsMessageAndLeftWhenTheBoxCloses) {
  add_item(&party_bag, object_save_item, 2, 2);
  item_save_mark = 1;
  call_save_system(MODE_ENTER, 0, 0);
  ASSERT_EQ(GameMode, mode_save);
  press(key_enter);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "Save/00.sav"));
  EXPECT_EQ(get_item_num(&party_bag, object_save_item), 1);
  EXPECT_EQ(saved_save_items(), 1) << "the slot holds the bag without the piece used to save";
  EXPECT_EQ(message_text(), saved_message);
  EXPECT_EQ(save_summaries[0].valid, 1) << "the row shows the new save";
  for (int frame = 0; frame < 3; ++frame) input_save_system();
  EXPECT_EQ(GameMode, mode_save) << "the box is still open";
  del_all_talkmsg();
  input_save_system();
  EXPECT_EQ(GameMode, mode_field);
}

// The screen waits for the narrator's saved message alone: once it has closed the screen leaves,
// though a box another speaker left open (a talk's, when a talk opened the screen) stays open.
TEST_F(SlotScreens, TheSavedScreenLeavesWhenTheNarratorsMessageHasClosed) {
  gmMapRole[1] = MapRole{};
  gmMapRole[1].RoleID = 1001;
  gmMapRoleCount = 2;
  TalkMsg other;
  other.speaker = 1;
  other.cur_w = 200;
  other.cur_h = 80;
  char text[] = "AB%Q";
  other.text = text;
  other.text_length = 4;
  add_talkmsg(&other);
  call_save_system(MODE_ENTER, 0, 0);
  press(key_enter);
  ASSERT_EQ(talkmsg_count(), 2);
  for (int frame = 0; frame < 3; ++frame) input_save_system();
  EXPECT_EQ(GameMode, mode_save) << "the saved message is still open";
  del_talkmsg(narrator_speaker);  // the saved message closes
  input_save_system();
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(talkmsg_count(), 1) << "the other speaker's box is left as it is";
  del_all_talkmsg();
  gmMapRole[1] = MapRole{};
}

// The keys put the pointer on the cursor's row: that is no move of the player's mouse, so the
// mouse's buttons on the rows wait until the mouse itself moves.
TEST_F(SlotScreens, APointerTheKeysMovedLeavesTheRowsToTheKeysUntilTheMouseMoves) {
  call_save_system(MODE_ENTER, 0, 0);
  press(key_down);
  ASSERT_EQ(save_slot_list.cursor_row, 1);
  mouse_x = grp_input.mouse_x(), mouse_y = grp_input.mouse_y();  // as the frame takes the pointer
  press(key_mouse2);
  EXPECT_EQ(GameMode, mode_save) << "the right button waits for the mouse";
  mouse_x += 1;
  press(key_mouse2);
  EXPECT_EQ(GameMode, mode_field) << "moved: the right button leaves";
}

// The messages stand by the slot they are about: 130 pixels a row down from y 70.
TEST_F(SlotScreens, TheMessagesStandByTheCursorsSlot) {
  ASSERT_TRUE(save_game("01.sav"));
  call_save_system(MODE_ENTER, 0, 0);
  const struct {
    int row;
    int x, y;
    bool question;
  } cases[] = {{1, 180, 200, true}, {2, 224, 330, false}};  // the question keeps the screen open
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    save_slot_list.cursor_row = c.row;
    press(key_enter);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(talkmsg_head()->target_x, c.x);
    EXPECT_EQ(talkmsg_head()->target_y, c.y);
    EXPECT_EQ(save_screen.prompt_open, c.question ? 1 : 0);
    if (c.question) {
      tbutton_choice = 1;  // "放棄": the screen stays
      tbutton_confirmed = 1;
      input_save_system();
      ASSERT_EQ(GameMode, mode_save);
    }
    del_all_talkmsg();
  }
}

// Under the pointer: a click in the slot area (x 68-627, y 40-419) picks row (y - 32) / 130, the
// last row below; outside the area nothing. The close box (x 610 on, y up to 29) shows its
// second picture under the pointer, and a click on it leaves the screen.
TEST_F(SlotScreens, ThePointerPicksASlotRowAndTheCloseBoxLeaves) {
  call_save_system(MODE_ENTER, 0, 0);
  ASSERT_EQ(GameMode, mode_save);
  const struct {
    int x, y, row;
  } rows[] = {{627, 162, 1}, {300, 40, 0}, {628, 300, 0}, {68, 419, 2}, {300, 420, 2}, {67, 40, 2}, {300, 161, 0}};
  for (const auto& c : rows) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    EXPECT_EQ(save_slot_list.cursor_row, c.row) << "a click off the slots leaves the cursor";
    EXPECT_EQ(GameMode, mode_save);
  }
  mouse_x = 609, mouse_y = 10;
  press(key_mouse1);
  EXPECT_EQ(slot_list_state.close_box_qq, 2);
  EXPECT_EQ(GameMode, mode_save) << "left of the close box";
  mouse_x = 610, mouse_y = 29;
  press(key_mouse1);
  EXPECT_EQ(GameMode, mode_field) << "the close box's click leaves the screen";
}

// A stored member number whose portrait would lie past the pictures' numbers (above 0xFFFD) has
// no portrait: its row shows what a row without that member shows.
TEST_F(SlotScreens, AMemberNumberPastThePortraitsShowsNoPortrait) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int portrait_tsw = 9300;
  std::vector<std::vector<std::uint8_t>> scripts(5);
  for (auto& script : scripts)
    script = kit::act_script("RF " + std::to_string(portrait_tsw) + "; TP 2; FX 0; SI 0 0 16 16 16 16; CP 0 0 0; PA 0; ED; OV");
  kit::TswPicture portrait;
  portrait.frames = {kit::solid_picture(16, 16, 40, 250, 40)};
  const test_support::OpenArchives archives(dir.path(), {{save_portrait_act, kit::act_block(scripts)}},
                                            {{portrait_tsw, portrait}});
  ASSERT_TRUE(archives.ok());
  kit::SaveKit plain;
  plain.time = {2001, 5, 4, 10, 12, 30, 0, 0};
  plain.members = {1, 0, 0};
  kit::SaveKit odd = plain;
  odd.members = {1, 0xFFFE, 0xFFFF};
  dir.write("Save/00.sav", as_string(kit::save_slot_file(kit::save_image(plain))));
  dir.write("Save/01.sav", as_string(kit::save_slot_file(kit::save_image(odd))));
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 2;  // rows 0 and 1 dimmed alike
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  screen.clear(0);
  draw_save_system();
  const std::vector<std::uint16_t> f = screen.frame();
  int differing = 0;
  for (int y = 40; y < 40 + save_row_pitch; ++y)
    for (int x = 320; x < 460; ++x)
      differing += f[std::size_t(y) * 640 + std::size_t(x)] != f[std::size_t(y + save_row_pitch) * 640 + std::size_t(x)];
  EXPECT_EQ(differing, 0);
}

// A slot's four amounts stand 20 pixels apart, each band alike for alike amounts; its play time
// shows whole hours: 3600 and 3659 seconds both read 1:00.
TEST_F(SlotScreens, ASlotsAmountsStandTwentyApartAndItsPlayTimeCountsWholeHours) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  kit::SaveKit first;
  first.time = {2001, 5, 4, 10, 12, 30, 0, 0};
  first.members = {1, 0, 0};
  first.resources = {7, 7, 7, 7};
  first.play_time = 3600;
  kit::SaveKit second = first;
  second.play_time = 3659;
  dir.write("Save/00.sav", as_string(kit::save_slot_file(kit::save_image(first))));
  dir.write("Save/01.sav", as_string(kit::save_slot_file(kit::save_image(second))));
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 2;  // rows 0 and 1 dimmed alike
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  screen.clear(0);
  draw_save_system();
  const std::vector<std::uint16_t> f = screen.frame();
  auto same = [&](int x0, int y0, int x1, int y1, int dy) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (f[std::size_t(y) * 640 + std::size_t(x)] != f[std::size_t(y + dy) * 640 + std::size_t(x)]) return false;
    return true;
  };
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(same(560, 55, 620, 75, 20 * k)) << "amount " << k;
  EXPECT_TRUE(same(550, 140, 630, 160, save_row_pitch)) << "the play times";
  fake_font::release_game_fonts();
}

// A used slot's row writes its members' levels from (230, 50), 80 apart, its four amounts from
// (560, 55), 20 apart, each beside its picture at (530, 48 + 20 k), its date from (465, 140) and
// its play time from (550, 140), for the list's first row (each next row 130 lower).
TEST_F(SlotScreens, ASlotsAmountsDateAndPlayTimeStandInItsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  constexpr std::uint16_t ink = 0x7C00;
  text_colours[26] = ink;
  fake_font::install_game_fonts();
  kit::SaveKit save;
  save.time = {2001, 5, 4, 10, 12, 30, 0, 0};
  save.members = {1, 2, 3};
  save.levels = {4, 5, 6};
  save.resources = {7, 7, 7, 7};
  save.play_time = 3600;
  dir.write("Save/00.sav", as_string(kit::save_slot_file(kit::save_image(save))));
  // The four amounts' pictures (QQ 30-33), each 10 x 10 of a colour of its own.
  constexpr int resources_tsw = 9300;
  std::vector<std::vector<std::uint8_t>> scripts(34);
  kit::TswPicture squares;
  for (int q = 30; q < 34; ++q) {
    scripts[std::size_t(q)] = kit::picture_act(resources_tsw, q - 30, 10, 10);
    squares.frames.push_back(kit::solid_picture(10, 10, 40, 60 * (q - 30), 250));
  }
  const test_support::OpenArchives archives(dir.path(), {{save_resource_act, kit::act_block(scripts)}},
                                            {{resources_tsw, squares}});
  ASSERT_TRUE(archives.ok());
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 0;  // highlighted: no shade darkens it
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  screen.clear(0);
  draw_save_system();
  const std::vector<std::uint16_t> shown = screen.frame();
  // Each amount's picture beside it: money (33), metal (30), wood (31), coal (32).
  const int resource_pictures[4] = {33, 30, 31, 32};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    screen.clear(0);
    draw_act(save_resource_act, std::uint16_t(resource_pictures[k]), 0, 0, 0);
    const std::uint16_t colour = screen.pixel(2, 2);
    EXPECT_EQ(shown[std::size_t(48 + 20 * k) * 640 + 530], colour);
    EXPECT_NE(shown[std::size_t(47 + 20 * k) * 640 + 530], colour);
    EXPECT_NE(shown[std::size_t(48 + 20 * k) * 640 + 529], colour);
  }
  // The same texts written by hand where they belong.
  screen.clear(0);
  for (int j = 0; j < 3; ++j) {
    const char level[] = {' ', char('4' + j), '\xAF', '\xC5', 0};  // " 4級"
    draw_text_at(font_16, 230 + 80 * j, 50, level, ink, GLYPH_SHADOW);
  }
  for (int k = 0; k < 4; ++k) draw_text_at(font_16, 560, 55 + 20 * k, "7", ink, GLYPH_SHADOW);
  draw_text_at(font_16, 465, 140, "2001/05/10", ink, GLYPH_SHADOW);
  draw_text_at(font_16, 550, 140, "  1:00", ink, GLYPH_SHADOW);
  const std::vector<std::uint16_t> expected = screen.frame();
  fake_font::release_game_fonts();
  std::copy(std::begin(kept), std::end(kept), text_colours);
  int differ = 0, written = 0;
  for (int y = 45; y < 170; ++y)
    for (int x = 220; x < 640; ++x) {
      const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
      differ += (shown[i] == ink) != (expected[i] == ink);
      written += expected[i] == ink;
    }
  EXPECT_GT(written, 0);
  EXPECT_EQ(differ, 0);
}

// Each used slot shows its thumbnail at (82, 60) of its row, 110 x 80: the second row's a row's
// height lower than the first's. Each row is looked at highlighted, where no shade darkens it.
TEST_F(SlotScreens, EachSlotsThumbnailStandsInItsOwnRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t white = 0xFFFF;
  kit::SaveKit save;
  save.thumbnail = kit::thumbnail_picture(white);
  dir.write("Save/00.sav", as_string(kit::save_slot_file(kit::save_image(save))));
  dir.write("Save/01.sav", as_string(kit::save_slot_file(kit::save_image(save))));
  call_save_system(MODE_ENTER, 0, 0);
  ASSERT_EQ(save_summaries[1].valid, 1);
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    save_slot_list.cursor_row = row;  // the highlighted row is not darkened
    for (int frame = 0; frame < 20; ++frame) draw_save_system();
    screen.clear(0);
    draw_save_system();
    const int top = 60 + save_row_pitch * row;
    const auto lit = [&](int y) { return screen.pixel(82 + 55, y) >> 11 == 31; };  // the white's full red
    EXPECT_TRUE(lit(top + 2)) << "inside";
    EXPECT_TRUE(lit(top + 77)) << "inside, near its bottom";
    EXPECT_FALSE(lit(top - 2)) << "above it";
  }
  call_save_system(MODE_LEAVE, 0, 0);
}

// The highlighted row clears by 10 a frame down to 0 while the others darken by 10 up to 150.
TEST_F(SlotScreens, TheHighlightedRowClearsAndTheOthersDarkenTenAFrame) {
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 0;
  draw_save_system();
  EXPECT_EQ(slot_list_state.row_dim[0], 140);
  EXPECT_EQ(slot_list_state.row_dim[1], 150);
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  EXPECT_EQ(slot_list_state.row_dim[0], 0);
  save_slot_list.cursor_row = 1;
  draw_save_system();
  EXPECT_EQ(slot_list_state.row_dim[0], 10);
  EXPECT_EQ(slot_list_state.row_dim[1], 140);
  EXPECT_EQ(slot_list_state.row_dim[2], 150);
}

// Over a white screen picture, a row darkened by 150 of 255 keeps well under half its light, the
// highlighted row all of it. The dim covers the row's frame from (65, 40), 130 a row.
TEST_F(SlotScreens, ADarkenedRowKeepsLessThanHalfItsLight) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int screen_tsw = 9300;
  kit::TswPicture white;
  white.frames = {kit::solid_picture(640, 480, 255, 255, 255)};
  const test_support::OpenArchives archives(
      dir.path(),
      {{save_screen_act, kit::act_block({kit::act_script("RF " + std::to_string(screen_tsw) +
                                                         "; TP 2; FX 0; SI 0 0 640 480 640 480; CP 0 0 0; PA 0; ED; OV")})}},
      {{screen_tsw, white}});
  ASSERT_TRUE(archives.ok());
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 0;
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  ASSERT_EQ(slot_list_state.row_dim[0], 0);
  ASSERT_EQ(slot_list_state.row_dim[2], 150);
  screen.clear(0);
  draw_save_system();
  const auto green = [&](int x, int y) { return (screen.pixel(x, y) >> 5) & 63; };
  EXPECT_GE(green(620, 40 + 100), 60) << "the highlighted row";
  EXPECT_GE(green(64, 40 + 2 * 130 + 100), 60) << "left of the rows";
  EXPECT_LT(green(620, 40 + 2 * 130 + 100), 32) << "a darkened row";
  EXPECT_GT(green(620, 40 + 2 * 130 + 100), 16) << "but not black";
  EXPECT_LT(green(65, 40 + 2 * 130 + 100), 32) << "from x 65";
  EXPECT_LT(green(627, 40 + 2 * 130 + 100), 32) << "up to x 628";
  EXPECT_GE(green(628, 40 + 2 * 130 + 100), 60);
}

// Overwriting asks first; the second answer keeps the old file and the screen, the first saves
// without a message, shows the slot's new save and leaves on the 29th frame after the answer (its
// countdown, started at 1, reaches 30). The list takes no key meanwhile.
TEST_F(SlotScreens, AUsedSlotIsOverwrittenAfterTheQuestionAndLeftThirtyFramesLater) {
  ASSERT_TRUE(save_game("00.sav"));
  const std::string old = dir.read("Save/00.sav");
  party_money = 777;
  call_save_system(MODE_ENTER, 0, 0);
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    press(key_enter);
    ASSERT_EQ(save_screen.prompt_open, 1);
    EXPECT_EQ(dir.read("Save/00.sav"), old) << "nothing written before the answer";
    tbutton_choice = answer;
    tbutton_confirmed = 1;
    input_save_system();
    EXPECT_EQ(save_screen.prompt_open, 0);
    EXPECT_EQ(talkmsg_count(), 0) << "no message";
  }
  EXPECT_NE(dir.read("Save/00.sav"), old);
  input_save_system();
  EXPECT_EQ(save_summaries[0].money, 777) << "the row shows the new save";
  EXPECT_EQ(talkmsg_count(), 0);
  press(key_down);
  for (int frame = 3; frame < 29; ++frame) {
    input_save_system();
    ASSERT_EQ(GameMode, mode_save) << frame;
  }
  EXPECT_EQ(save_slot_list.cursor_row, 0) << "the list took no key";
  input_save_system();
  EXPECT_EQ(GameMode, mode_field);
}

// The question before overwriting a used slot waits for its answer however long the player
// takes: frames of seconds go by and it is still open, its buttons with it.
TEST_F(SlotScreens, TheOverwriteQuestionWaitsForItsAnswer) {
  ASSERT_TRUE(save_game("00.sav"));
  call_save_system(MODE_ENTER, 0, 0);
  press(key_enter);
  ASSERT_EQ(save_screen.prompt_open, 1);
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg* question = talkmsg_head();
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 100; ++frame) {
    game_clock += 100;
    input_talkmsg();
    show_talkmsg();
  }
  game_clock = clock;
  EXPECT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head(), question);
  EXPECT_GT(tbutton_count, 0);
  EXPECT_EQ(save_screen.prompt_open, 1);
}

// The question's cancel is its buttons' (the box input turns Escape into the last button): the
// screen itself does nothing else while the question is open. In the frame, the box's input
// takes the Escape as the buttons' cancel, and the screen answers the question with its sound:
// nothing written, the screen stays.
TEST_F(SlotScreens, WithTheQuestionOpenTheScreenLeavesEscapeToTheButtons) {
  ASSERT_TRUE(save_game("00.sav"));
  const std::string old = dir.read("Save/00.sav");
  clear_flag(flag_wav_off);
  menu_driver::SoundCounter sounds(dir.path(), {sfx_prompt_answer, sfx_back});
  ASSERT_TRUE(sounds.open());
  call_save_system(MODE_ENTER, 0, 0);
  press(key_enter);
  ASSERT_EQ(save_screen.prompt_open, 1);
  // The question's box lays out its two buttons as it is drawn.
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 200 && tbutton_count < 2; ++frame) {
    game_clock += 30;
    show_talkmsg();
  }
  game_clock = clock;
  ASSERT_EQ(tbutton_count, 2);
  sounds.reset();
  press(key_escape);
  EXPECT_EQ(save_screen.prompt_open, 1);
  EXPECT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(GameMode, mode_save);
  EXPECT_EQ(sounds.played(sfx_back), 0) << "the screen's own cancel did not run";
  EXPECT_EQ(sounds.played(sfx_prompt_answer), 0);

  // The frame tick's order: the boxes' input, then the screen's.
  now_ += 1000;
  grp_input.update_key(now_, key_escape, false);
  now_ += 100;
  grp_input.update_key(now_, key_escape, true);
  input_talkmsg();
  input_save_system();
  grp_input.update_key(now_ + 50, key_escape, false);
  EXPECT_EQ(sounds.played(sfx_back), 1) << "the buttons took the cancel";
  EXPECT_EQ(sounds.played(sfx_prompt_answer), 1) << "the question was answered";
  EXPECT_EQ(save_screen.prompt_open, 0);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(tbutton_count, 0);
  EXPECT_EQ(GameMode, mode_save);
  EXPECT_EQ(save_screen.leave_countdown, 0) << "a cancel does not save";
  EXPECT_EQ(dir.read("Save/00.sav"), old);
}

// The mouse on the slot area (x 68-627, y 40-419): a click takes row (y - 32) / 130 with the
// cursor sound when the row changes, a double click loads that slot, a right click leaves, and
// so does a click on the close box (x 610 and more, y 29 and less), shown lit under the pointer.
TEST_F(SlotScreens, TheMouseTakesARowLoadsOnADoubleClickAndLeavesByTheRightButtonOrTheCloseBox) {
  clear_flag(flag_wav_off);
  menu_driver::SoundCounter sounds(dir.path(), {sfx_cursor, sfx_load, sfx_back});
  ASSERT_TRUE(sounds.open());
  auto click = [&](KeyCode key, int x, int y, bool twice = false) {
    mouse_x = x, mouse_y = y;
    now_ += 1000;
    grp_input.update_key(now_, key, false);
    grp_input.update_key(now_ + 10, key, true);
    if (twice) {  // the first press's frame, then the second press soon after
      input_load_system();
      grp_input.update_key(now_ + 20, key, false);
      grp_input.update_key(now_ + 30, key, true);
    }
    input_load_system();
    grp_input.update_key(now_ + 50, key, false);
  };
  call_load_system(MODE_ENTER, 0, 0);
  sounds.reset();
  const struct {
    int x, y, row, cursor_sounds;
  } rows[] = {{300, 175, 1, 1}, {300, 291, 1, 1}, {300, 292, 2, 2}, {67, 60, 2, 2}, {300, 60, 0, 3}, {628, 300, 0, 3}};
  for (const auto& r : rows) {
    click(key_mouse1, r.x, r.y);
    EXPECT_EQ(save_slot_list.cursor_row, r.row) << r.x << "," << r.y;
    EXPECT_EQ(sounds.played(sfx_cursor), r.cursor_sounds) << r.x << "," << r.y;
  }
  EXPECT_EQ(load_screen.load_request, 0);
  click(key_mouse1, 300, 350, true);
  EXPECT_EQ(load_screen.load_request, 1);
  EXPECT_STREQ(load_screen.slot_name, "02.sav");
  EXPECT_EQ(sounds.played(sfx_cursor), 4);
  EXPECT_EQ(sounds.played(sfx_load), 1);
  load_screen.load_request = 0;
  click(key_mouse2, 300, 200);
  EXPECT_EQ(GameMode, mode_field) << "the right button leaves";
  EXPECT_EQ(sounds.played(sfx_back), 1);

  call_load_system(MODE_ENTER, 0, 0);
  mouse_x = 609, mouse_y = 10;
  input_load_system();
  EXPECT_EQ(slot_list_state.close_box_qq, 2);
  mouse_x = 610, mouse_y = 29;
  input_load_system();
  EXPECT_EQ(slot_list_state.close_box_qq, 3) << "lit under the pointer";
  click(key_mouse1, 639, 0);
  EXPECT_EQ(GameMode, mode_field) << "the close box leaves";
}

TEST_F(SlotScreens, CancellingTheLoadScreenClosesTheMessageBoxes) {
  call_load_system(MODE_ENTER, 0, 0);
  add_txt_msg(100, 100, 300, 80, 0, 0, "AB%Q", 0);
  ASSERT_EQ(talkmsg_count(), 1);
  now_ += 1000;
  grp_input.update_key(now_, key_escape, false);
  grp_input.update_key(now_ + 100, key_escape, true);
  input_load_system();
  grp_input.update_key(now_ + 150, key_escape, false);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(GameMode, mode_field);
}

// Escape and Enter in one frame: the screen is left first, and the load that Enter asks for runs
// in the frame's update all the same; an empty slot's load fails with the screen already gone and
// stays asked until the screen is entered again.
TEST_F(SlotScreens, ACancelAndAConfirmInOneFrameLeaveTheLoadScreen) {
  call_load_system(MODE_ENTER, 0, 0);
  ASSERT_EQ(GameMode, mode_load);
  now_ += 1000;
  for (KeyCode k : {key_escape, key_enter}) grp_input.update_key(now_, k, false);
  for (KeyCode k : {key_escape, key_enter}) grp_input.update_key(now_ + 100, k, true);
  input_load_system();  // the frame's mode 3 handlers, in the dispatch's order
  update_load_system();
  for (KeyCode k : {key_escape, key_enter}) grp_input.update_key(now_ + 150, k, false);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(load_screen.load_request, 1) << "the load was tried and failed";
  call_load_system(MODE_ENTER, 0, 0);
  EXPECT_EQ(load_screen.load_request, 0);
  call_load_system(MODE_LEAVE, 0, 0);
}

// Enter and Escape in one frame on the save screen: Enter acts first, then Escape. An empty
// slot is saved and the screen left; on a used slot the question Enter opened is closed again,
// nothing is written and the screen stays.
TEST_F(SlotScreens, AConfirmAndACancelInOneFrameOnTheSaveScreen) {
  for (const bool used : {false, true}) {
    SCOPED_TRACE(used ? "a used slot" : "an empty slot");
    std::filesystem::remove_all(dir.path() / "Save");
    if (used) {
      ASSERT_TRUE(save_game("00.sav"));
    }
    const std::string old = used ? dir.read("Save/00.sav") : "";
    party_money = 555;
    GameMode = mode_field;
    call_save_system(MODE_ENTER, 0, 0);
    ASSERT_EQ(GameMode, mode_save);
    now_ += 1000;
    for (KeyCode k : {key_enter, key_escape}) grp_input.update_key(now_, k, false);
    for (KeyCode k : {key_enter, key_escape}) grp_input.update_key(now_ + 100, k, true);
    input_save_system();
    for (KeyCode k : {key_enter, key_escape}) grp_input.update_key(now_ + 150, k, false);
    EXPECT_EQ(talkmsg_count(), 0);
    EXPECT_EQ(save_screen.prompt_open, 0);
    EXPECT_EQ(GameMode, used ? mode_save : mode_field);
    if (used) {
      EXPECT_EQ(dir.read("Save/00.sav"), old) << "nothing written";
      call_save_system(MODE_LEAVE, 0, 0);
    } else {
      EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "Save/00.sav"));
    }
  }
}

TEST_F(SlotScreens, AFailedSaveKeepsTheSaveItemAndTheScreen) {
  dir.write("Save", "a file where the folder should be");
  add_item(&party_bag, object_save_item, 1, 2);
  item_save_mark = 1;
  call_save_system(MODE_ENTER, 0, 0);
  press(key_enter);
  EXPECT_EQ(GameMode, mode_save);
  EXPECT_EQ(save_screen.saved_open, 0);
  EXPECT_EQ(get_item_num(&party_bag, object_save_item), 1);
  EXPECT_EQ(item_save_mark, 1);
  EXPECT_EQ(message_text(), failed_message);
}

// The failure says why and waits for the player (it once closed itself within a second); while
// it is open the list takes no key, so the Enter that closes it saves nothing again, and a
// cancel key closes it without leaving the screen.
TEST_F(SlotScreens, AFailedSaveWaitsForThePlayerAndTakesNoKeyMeanwhile) {
  dir.write("Save", "a file where the folder should be");
  for (KeyCode closing : {key_enter, key_escape}) {
    SCOPED_TRACE(closing);
    call_save_system(MODE_ENTER, 0, 0);
    press(key_enter);
    ASSERT_EQ(message_text(), failed_message);
    const std::uint32_t clock = game_clock;
    for (int frame = 0; frame < 200; ++frame) {  // six seconds of frames
      game_clock += 30;
      show_talkmsg();
    }
    EXPECT_EQ(talkmsg_count(), 1) << "still open";
    const std::string log_before = dir.read("debug.txt");
    now_ += 1000;
    grp_input.update_key(now_, closing, false);
    now_ += 100;
    grp_input.update_key(now_, closing, true);
    input_talkmsg();
    input_save_system();
    show_talkmsg();
    grp_input.update_key(now_ + 50, closing, false);
    input_save_system();
    game_clock = clock;
    EXPECT_EQ(talkmsg_count(), 0) << "the key closed it";
    EXPECT_EQ(dir.read("debug.txt"), log_before) << "no second try to save";
    EXPECT_EQ(GameMode, mode_save);
    press(key_escape);
    EXPECT_EQ(GameMode, mode_field) << "the list takes its keys again";
  }
}

TEST_F(SlotScreens, TheSaveScreenOpenedFromTheMenuKeepsTheMenusSnapshot) {
  std::vector<std::uint16_t> screen(640 * 480, 0x1234);
  snapshot_from_pixels(screen.data(), 640, 640, 480);
  const ScreenSnapshot menus = screen_snapshot;
  ASSERT_NE(menus.picture, nullptr);
  GameMode = mode_menu;
  call_save_system(MODE_ENTER, 0, 0);
  EXPECT_EQ(screen_snapshot.picture, menus.picture);
  EXPECT_EQ(screen_snapshot.size, menus.size);
  call_save_system(MODE_LEAVE, 0, 0);
  EXPECT_EQ(GameMode, mode_menu);
}

// A slot that does not load keeps the load request: the load is tried again each frame, each try
// with its trace line, and the list stays until the player leaves.
TEST_F(SlotScreens, ASlotThatDoesNotLoadIsTriedAgainEachFrame) {
  dir.write("Save/07.sav", std::string(20, '\x7F'));
  call_load_system(MODE_ENTER, 0, 0);
  load_screen.load_request = 1;
  std::strcpy(load_screen.slot_name, "07.sav");
  const std::string before = dir.read("debug.txt");
  for (int frame = 0; frame < 3; ++frame) update_load_system();
  EXPECT_EQ(GameMode, mode_load);
  EXPECT_EQ(load_screen.load_request, 1);
  EXPECT_EQ(talkmsg_count(), 0) << "without a word";
  const std::string lines = dir.read("debug.txt").substr(before.size());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
  call_load_system(MODE_LEAVE, 0, 0);
}

// A slot file that is there but does not read shows only its number, as an empty slot does, and
// so does a save of the older version while those are refused; choosing one asks for a load that
// fails without a word and stays asked. A file whose heading reads but whose rest is cut shows as
// a save, and its load fails the same way.
TEST_F(SlotScreens, ASlotThatDoesNotLoadShowsOnlyItsNumberAndItsLoadStaysAsked) {
  const Bytes whole = kit::save_slot_file(kit::save_image(kit::SaveKit{}));
  kit::SaveKit old_save;
  old_save.version = save_version_old;
  Bytes heading_only = kit::save_image(kit::SaveKit{});
  heading_only.resize(save_header_size + 16);
  const struct {
    const char* what;
    std::string bytes;
    int shown;
  } slots[] = {{"random bytes", std::string(300, '\x7F'), 0},
               {"cut to 100 bytes", as_string(Bytes(whole.begin(), whole.begin() + 100)), 0},
               {"empty", "", 0},
               {"the older version", as_string(kit::save_slot_file(kit::save_image(old_save))), 0},
               {"the heading only", as_string(kit::save_slot_file(heading_only)), 1}};
  for (const auto& d : slots) {
    SCOPED_TRACE(d.what);
    dir.write("Save/00.sav", d.bytes);
    call_load_system(MODE_ENTER, 0, 0);
    EXPECT_EQ(save_summaries[0].valid, d.shown);
    save_slot_list.cursor_row = 0;
    load_screen.load_request = 1;
    std::strcpy(load_screen.slot_name, "00.sav");
    update_load_system();
    update_load_system();
    EXPECT_EQ(GameMode, mode_load);
    EXPECT_EQ(load_screen.load_request, 1);
    EXPECT_EQ(talkmsg_count(), 0);
    call_load_system(MODE_LEAVE, 0, 0);
  }
}

// A row's thumbnail follows the list as it scrolls: once the list has moved a slot down, the first
// row shows the next slot's picture, not the one it showed before. The row is looked at
// highlighted, where no shade darkens it.
TEST_F(SlotScreens, AScrolledRowShowsItsNewSlotsThumbnail) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const std::uint16_t colours[2] = {0xFFFF, 0x001F};  // white, then blue
  for (int slot : {0, 1}) {
    kit::SaveKit save;
    save.thumbnail = kit::thumbnail_picture(colours[slot]);
    dir.write("Save/" + save_slot_name(slot), as_string(kit::save_slot_file(kit::save_image(save))));
  }
  call_save_system(MODE_ENTER, 0, 0);
  const auto first_row = [&] {
    save_slot_list.cursor_row = 0;
    for (int frame = 0; frame < 20; ++frame) draw_save_system();
    screen.clear(0);
    draw_save_system();
    return screen.pixel(82 + 55, 60 + 2);
  };
  const std::uint16_t white = first_row();
  EXPECT_EQ(white >> 11, 31) << "slot 0's white";
  for (int i = 0; i < save_rows; ++i) press(key_down);
  ASSERT_EQ(save_slot_list.top_item, 1);
  const std::uint16_t blue = first_row();
  EXPECT_EQ(blue >> 11, 0) << "no red: slot 1's blue";
  EXPECT_EQ(blue & 31, 31);
  call_save_system(MODE_LEAVE, 0, 0);
}

// The first slot is a slot like the others: when it holds the newest save, the load screen from
// the title opens on it.
TEST_F(SlotScreens, TheLoadScreenFromTheTitleOpensOnTheFirstSlotWhenItIsTheNewest) {
  write_saves({{0, {2001, 5, 4, 10, 12, 31, 0, 0}}, {4, {2001, 5, 4, 10, 12, 30, 0, 0}}});
  GameMode = mode_title;
  call_load_system(MODE_ENTER, 0, 0);
  EXPECT_EQ(save_slot_list.top_item, 0);
  EXPECT_EQ(save_slot_list.cursor_row, 0);
  call_load_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// Every text of the slot screens, each in its place, font and colour: the screen's title ("存檔"
// or "讀檔") at (120, 8) written twice a pixel apart in colour 15; on the highlighted row (here the
// second, 130 lower than the first) its slot number "%02d" from (90, 44), its members' levels from
// (230, 50), 80 apart, its money, metal, wood and coal from (560, 55), 20 apart, its date and
// play time from (465, 140) and (550, 140), all in colour 26; and its map's name at (50, 450).
TEST_F(SlotScreens, EveryTextOfTheSlotScreensStandsInItsPlaceAndColour) {
  constexpr std::uint16_t title = 0xF800, ink = 0x07E0;
  const test_support::TextScreen screen({{15, title}, {26, ink}});
  ASSERT_TRUE(screen.ok());
  kit::SaveKit save;
  save.time = {2003, 11, 4, 9, 12, 30, 0, 0};
  save.members = {1, 2, 3};
  save.levels = {4, 15, 6};
  save.resources = {1, 333, 22, 4444};  // money, wood, metal, coal
  save.play_time = 2 * 3600 + 5 * 60 + 59;
  save.map_name = "Town";
  dir.write("Save/01.sav", as_string(kit::save_slot_file(kit::save_image(save))));
  constexpr int y0 = 130;  // the second row
  const std::vector<test_support::WrittenText> row{
      {&font_16, 90, 44 + y0, "01", ink, GLYPH_BOLD_SHADOW},
      {&font_16, 230, 50 + y0, " 4\xAF\xC5", ink, GLYPH_SHADOW},
      {&font_16, 310, 50 + y0, "15\xAF\xC5", ink, GLYPH_SHADOW},
      {&font_16, 390, 50 + y0, " 6\xAF\xC5", ink, GLYPH_SHADOW},
      {&font_16, 560, 55 + y0, "1", ink, GLYPH_SHADOW},
      {&font_16, 560, 75 + y0, "22", ink, GLYPH_SHADOW},
      {&font_16, 560, 95 + y0, "333", ink, GLYPH_SHADOW},
      {&font_16, 560, 115 + y0, "4444", ink, GLYPH_SHADOW},
      {&font_16, 465, 140 + y0, "2003/11/09", ink, GLYPH_SHADOW},
      {&font_16, 550, 140 + y0, "  2:05", ink, GLYPH_SHADOW},
      {&font_16, 50, 450, "Town", ink, GLYPH_SHADOW}};
  const struct {
    const char* what;
    void (*call)(std::uint32_t, int, int);
    const char* title;
  } screens[] = {{"save", call_save_system, "\xA6\x73\xC0\xC9"}, {"load", call_load_system, "\xC5\xAA\xC0\xC9"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.what);
    GameMode = mode_field;
    s.call(MODE_ENTER, 0, 0);
    ASSERT_EQ(save_slot_list.top_item, 0);
    ASSERT_EQ(save_summaries[1].valid, 1);
    save_slot_list.cursor_row = 1;  // highlighted: no shade darkens it
    for (int frame = 0; frame < 20; ++frame) draw_save_system();
    screen.clear(0);
    draw_save_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    std::vector<test_support::WrittenText> texts{{&font_20, 120, 8, s.title, title}, {&font_20, 119, 8, s.title, title}};
    texts.insert(texts.end(), row.begin(), row.end());
    const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
    const struct {
      const char* what;
      std::uint16_t colour;
      int x0, y0, x1, y1;
    } areas[] = {{"title", title, 0, 0, 640, 40}, {"row", ink, 65, 40 + y0, 640, 40 + y0 + 126}, {"map name", ink, 0, 440, 640, 480}};
    for (const auto& a : areas) {
      SCOPED_TRACE(a.what);
      const test_support::InkMatch m = test_support::match_ink(shown, expected, a.colour, a.x0, a.y0, a.x1, a.y1);
      EXPECT_GT(m.written, 0);
      EXPECT_EQ(m.differ, 0);
    }
    s.call(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// The failure waits through the screen's own frames: with no key pressed it stays open, the
// screen with it, and nothing sounds; a cancel key then closes it with the back sound (304),
// and the screen stays.
TEST_F(SlotScreens, AFailedSavesMessageStaysThroughTheScreensFramesUntilAKey) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_back});
  ASSERT_TRUE(sounds.open());
  dir.write("Save", "a file where the folder should be");
  call_save_system(MODE_ENTER, 0, 0);
  press(key_enter);
  ASSERT_EQ(message_text(), failed_message);
  sounds.reset();
  const std::uint32_t clock = game_clock;
  for (int frame = 0; frame < 100; ++frame) {  // three seconds of the screen's frames
    game_clock += 30;
    input_talkmsg();
    input_save_system();
    show_talkmsg();
  }
  game_clock = clock;
  EXPECT_EQ(talkmsg_count(), 1) << "still open";
  EXPECT_EQ(save_screen.failed_open, 1);
  EXPECT_EQ(GameMode, mode_save);
  EXPECT_EQ(sounds.played(sfx_back), 0);
  press(key_escape);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(sounds.played(sfx_back), 1);
  EXPECT_EQ(GameMode, mode_save);
  call_save_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// Each step of the save screen starts its own sound once and no other: a slot chosen 303, then a
// failed write 309; a cancel closing the failure 304, one leaving the screen 304; the cursor's
// move 302; a written save nothing more than the choice.
TEST_F(SlotScreens, EachStepOfTheSaveScreenSoundsOnce) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_cursor, sfx_select, sfx_back, sfx_refuse, sfx_prompt_answer});
  ASSERT_TRUE(sounds.open());
  const std::filesystem::path saves = dir.path() / "Save";
  menu_driver::expect_step_sounds(sounds, {sfx_cursor, sfx_select, sfx_back, sfx_refuse, sfx_prompt_answer}, {
      {"the screen opened where no save can be written",
       [&] {
         dir.write("Save", "a file where the folder should be");
         call_save_system(MODE_ENTER, 0, 0);
       },
       {}},
      {"Enter on the first slot: the write fails", [&] { press(key_enter); }, {{sfx_select, 1}, {sfx_refuse, 1}}},
      {"Escape: the failure closed", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Escape: the screen left", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"the screen opened again where saves are written",
       [&] {
         std::filesystem::remove(saves);
         call_save_system(MODE_ENTER, 0, 0);
       },
       {}},
      {"Down: the second slot", [&] { press(key_down); }, {{sfx_cursor, 1}}},
      {"Enter on the empty slot: saved", [&] { press(key_enter); }, {{sfx_select, 1}}},
  });
  EXPECT_TRUE(std::filesystem::is_regular_file(saves / "01.sav"));
  del_all_talkmsg();
  input_save_system();
  EXPECT_EQ(GameMode, mode_field);
}

}  // namespace

namespace {

// The cursor's frame (9012 frame 2) stands upright over the highlighted row's slot frame, from
// (65, 40), 130 pixels a row; every slot frame stands upright too. (Its corners are read pixel by pixel: the screen's grey ground has
// the stand-in's blue.)
TEST_F(SlotScreens, TheCursorsFrameStandsUprightOnItsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "frames", {{save_screen_act, 3}});
  ASSERT_TRUE(pictures.ok());
  call_save_system(MODE_ENTER, 0, 0);
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    save_slot_list.cursor_row = row;
    for (int frame = 0; frame < 20; ++frame) draw_save_system();  // the row's dim clears
    screen.clear(0);
    draw_save_system();
    const int top = 40 + save_row_pitch * row;
    // A stand-in pixel's red is its column + 1, its green twice its row + 1, its blue the
    // picture's number (3 for frame 2): the top-left pixel and the bottom-right one, upright.
    EXPECT_EQ(screen.pixel(65, top), 1 << 11 | 2 << 5 | 3);
    EXPECT_EQ(screen.pixel(65 + 23, top + 23), 24 << 11 | 48 << 5 | 3);
    // Row 1's own slot frame, darkened but upright: its red still grows to the right.
    const int other = 40 + save_row_pitch;
    EXPECT_LT(screen.pixel(65, other + 1) >> 11, screen.pixel(65 + 23, other + 1) >> 11);
  }
  call_save_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// A stored member number shows its level while its portrait's number (the member + 2) is still a
// picture number: 0xFFFD the last; 0xFFFE, 0xFFFF and 0 show none. Only the levels' band of the
// highlighted first row is read.
TEST_F(SlotScreens, AMemberShowsItsLevelUpToTheLastPortraitNumber) {
  constexpr std::uint16_t ink = 0x07E0;
  const test_support::TextScreen screen({{26, ink}});
  ASSERT_TRUE(screen.ok());
  const struct {
    std::array<std::uint32_t, 3> members;
    std::vector<int> shown;  // the places whose level shows
  } cases[] = {{{0xFFFD, 0xFFFE, 1}, {0, 2}}, {{0, 0xFFFF, 0xFFFD}, {2}}, {{2, 0xFFFC, 0}, {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.members[0] << " " << c.members[1] << " " << c.members[2]);
    kit::SaveKit save;
    save.time = {2003, 11, 4, 9, 12, 30, 0, 0};
    save.members = c.members;
    save.levels = {4, 15, 6};
    dir.write("Save/00.sav", as_string(kit::save_slot_file(kit::save_image(save))));
    call_save_system(MODE_ENTER, 0, 0);
    ASSERT_EQ(save_summaries[0].valid, 1);
    save_slot_list.cursor_row = 0;  // highlighted: no shade darkens it
    for (int frame = 0; frame < 20; ++frame) draw_save_system();
    screen.clear(0);
    draw_save_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    const char* levels[3] = {" 4\xAF\xC5", "15\xAF\xC5", " 6\xAF\xC5"};
    std::vector<test_support::WrittenText> texts;
    for (int j : c.shown) texts.push_back({&font_16, 230 + 80 * j, 50, levels[j], ink, GLYPH_SHADOW});
    const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
    const test_support::InkMatch m = test_support::match_ink(shown, expected, ink, 220, 45, 470, 75);
    EXPECT_GT(m.written, 0);
    EXPECT_EQ(m.differ, 0);
    call_save_system(MODE_LEAVE, 0, 0);
  }
}

// A used slot's members' portraits (ACT 9018, the member's number + 2) stand from (250, 155) of
// its row, 80 apart, in the order the save names them; the second row stands 130 lower.
TEST_F(SlotScreens, EachMembersPortraitStandsInItsPlaceOnItsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path() / "portraits", {{save_portrait_act, 6}});
  ASSERT_TRUE(pictures.ok());
  kit::SaveKit save;
  save.time = {2003, 11, 4, 9, 12, 30, 0, 0};
  save.members = {3, 1, 2};
  dir.write("Save/01.sav", as_string(kit::save_slot_file(kit::save_image(save))));
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 1;  // highlighted: no shade darkens it
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  screen.clear(0);
  draw_save_system();
  constexpr int y0 = 130;
  const struct {
    int qq;
    test_support::PicturePlace place;
  } portraits[] = {{5, test_support::drawn_at(250, 155 + y0)}, {3, test_support::drawn_at(330, 155 + y0)},
                   {4, test_support::drawn_at(410, 155 + y0)}};
  for (const auto& p : portraits) {
    SCOPED_TRACE(p.qq);
    EXPECT_EQ(pictures.find(save_portrait_act, p.qq), p.place);
  }
  call_save_system(MODE_LEAVE, 0, 0);
}

// A used slot's thumbnail is drawn 110 x 80 from (82, 60) of its row (a screen picture reaching two
// pixels further right and down): its green there and nowhere else in the row, on the first row as
// on the third, 260 lower.
TEST_F(SlotScreens, ASlotsThumbnailFillsItsBoxOnItsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  kit::SaveKit save;
  save.time = {2003, 11, 4, 9, 12, 30, 0, 0};
  save.members = {1, 0, 0};
  save.thumbnail = kit::thumbnail_picture(0x03E0);  // green (RGB555)
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    dir.write("Save/0" + std::to_string(row) + ".sav", as_string(kit::save_slot_file(kit::save_image(save))));
    call_save_system(MODE_ENTER, 0, 0);
    save_slot_list.cursor_row = row;  // highlighted: no shade darkens it
    for (int frame = 0; frame < 20; ++frame) draw_save_system();
    screen.clear(0);
    draw_save_system();
    const int y0 = save_row_pitch * row;
    const std::uint16_t green = screen.pixel(137, 100 + y0);
    EXPECT_EQ(green & 0xF81F, 0) << "the thumbnail's green alone";
    int left = 640, top = 480, right = -1, bottom = -1;
    for (int y = 40 + y0; y < 40 + y0 + 126; ++y)
      for (int x = 65; x < 628; ++x)
        if (screen.pixel(x, y) == green) {
          left = std::min(left, x), top = std::min(top, y);
          right = std::max(right, x), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, 82);
    EXPECT_EQ(top, 60 + y0);
    EXPECT_EQ(right, 82 + 110 + 1);
    EXPECT_EQ(bottom, 60 + y0 + 80 + 1);
    call_save_system(MODE_LEAVE, 0, 0);
    std::filesystem::remove(dir.path() / ("Save/0" + std::to_string(row) + ".sav"));
  }
}

// The close box (9069 frame 2, frame 3 under the pointer) stands at (610, 0), the menu's footer
// (9041) unmirrored at (34, 478): before the screen has taken any input, with the pointer away, and on it.
TEST_F(SlotScreens, TheCloseBoxAndTheFooterStandInTheirPlaces) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int footer = 9041;
  // The footer first: the close box's pictures then take numbers the screen's grey ground has not.
  const test_support::PlacedPictures pictures(dir.path() / "boxes", {{footer, 1}, {scroll_arrow_act, 4}});
  ASSERT_TRUE(pictures.ok());
  call_save_system(MODE_ENTER, 0, 0);
  const struct {
    const char* what;
    bool input;
    int x, y;
    int lit_qq;
  } cases[] = {{"no input yet", false, 0, 0, 2}, {"pointer away", true, 300, 200, 2}, {"pointer on it", true, 620, 10, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mouse_x = c.x, mouse_y = c.y;
    if (c.input) input_save_system();
    screen.clear(0);
    draw_save_system();
    EXPECT_EQ(pictures.find(scroll_arrow_act, c.lit_qq), test_support::drawn_at(610, 0));
    EXPECT_EQ(pictures.find(scroll_arrow_act, 5 - c.lit_qq), test_support::PicturePlace{});
    // Looked for below the rows, whose shades turn the grey into other numbers; the footer
    // reads left to right.
    EXPECT_EQ(pictures.find(footer, 0, 0, 430, 320, 480), test_support::drawn_at(34, 478));
  }
  call_save_system(MODE_LEAVE, 0, 0);
}

// An unlit row's shade covers its row's 126 lines from its corner and the next unlit row's starts
// 130 lower: the four lines between them keep their light.
TEST_F(SlotScreens, AnUnlitRowsShadeCoversItsHeightAndNoMore) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int screen_tsw = 9300;
  kit::TswPicture white;
  white.frames = {kit::solid_picture(640, 480, 255, 255, 255)};
  const test_support::OpenArchives archives(
      dir.path(),
      {{save_screen_act, kit::act_block({kit::act_script("RF " + std::to_string(screen_tsw) +
                                                         "; TP 2; FX 0; SI 0 0 640 480 640 480; CP 0 0 0; PA 0; ED; OV")})}},
      {{screen_tsw, white}});
  ASSERT_TRUE(archives.ok());
  call_save_system(MODE_ENTER, 0, 0);
  save_slot_list.cursor_row = 2;  // rows 0 and 1 unlit
  for (int frame = 0; frame < 20; ++frame) draw_save_system();
  screen.clear(0);
  draw_save_system();
  const auto green = [&](int y) { return (screen.pixel(620, y) >> 5) & 63; };
  const struct {
    int y;
    bool shaded;
  } lines[] = {{39, false}, {40, true}, {165, true}, {166, false}, {169, false}, {170, true}, {295, true}, {296, false}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.y);
    if (l.shaded)
      EXPECT_LT(green(l.y), 32);
    else
      EXPECT_GE(green(l.y), 60);
  }
}

}  // namespace

namespace {

// The newest save is found by its day, hour and minute together (a later hour beats a larger
// minute, a later day a larger hour), and the list opens on it wherever it lies, the second slot
// too.
TEST_F(SlotScreens, TheLoadScreenFromTheTitleOpensOnTheSaveNewestByDayHourAndMinute) {
  struct Case {
    const char* what;
    std::vector<TimedSave> saves;
    int newest;
  };
  const Case cases[] = {
      {"a later hour against a larger minute",
       {{1, {2001, 5, 4, 10, 11, 0, 0, 0}}, {4, {2001, 5, 4, 10, 10, 59, 0, 0}}},
       1},
      {"a later day against a larger hour",
       {{2, {2001, 5, 4, 11, 1, 0, 0, 0}}, {6, {2001, 5, 4, 10, 23, 59, 0, 0}}},
       2},
      {"the second slot alone", {{1, {2001, 5, 4, 10, 12, 0, 0, 0}}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path() / "Save");
    for (const TimedSave& save : c.saves) write_saves({save});
    save_slot_list = ScrollList{};
    slot_list_state = SlotListState{};
    GameMode = mode_title;
    call_load_system(MODE_ENTER, 0, 0);
    EXPECT_EQ(save_slot_list.top_item + save_slot_list.cursor_row, c.newest);
    call_load_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace
