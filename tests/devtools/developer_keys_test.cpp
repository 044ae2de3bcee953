// The developer keys: key states of one frame and what they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/mem_mgr.h"
#include "data/map_role.h"
#include "data/maps_lookups.h"
#include "devtools/dev_console.h"
#include "devtools/dev_console_seams.h"
#include "devtools/developer_keys.h"
#include "devtools/developer_keys_seams.h"
#include "devtools/reload_dialog.h"
#include "devtools/role_edit_dialog.h"
#include "devtools/scene_snapshot.h"
#include "field/debug_overlay.h"
#include "field/edit_mode.h"
#include "field/edit_mode_seams.h"
#include "field/field_camera_state.h"
#include "field/map_file.h"
#include "field/minimap.h"
#include "field/role_path.h"
#include "field/scene_anim.h"
#include "field/talk_view.h"
#include "g3d/view_zoom.h"
#include "script/talk_ops.h"
#include "script/talk_queue.h"
#include "tests/data/data_test.h"
#include "tests/devtools/key_driver.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "ui/dialog_runner.h"
#include "ui/dialog_runner_seams.h"
#include "ui/summon/summon.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"
#include "ui/title/new_game.h"

namespace {

constexpr KeyCode key_f2 = key_f1 + 1, key_f4 = key_f1 + 3, key_f5 = key_f1 + 4, key_f6 = key_f1 + 5,
                  key_f7 = key_f1 + 6, key_f9 = key_f1 + 8, key_f10 = key_f1 + 9;

class DeveloperKeys : public data_test::DataTest {
 protected:
  void SetUp() override {
    std::memset(flag_bytes, 0, sizeof flag_bytes);
    set_flag(flag_developer_keys);
    GameMode = mode_field;
    SavedGameMode = mode_title;
    quit_request = 0;
    set_frame_rate(35);
    talk_walk_speed = talk_default_speed;
    reset_developer_keys();
    reset_console();
    reset_edit_mode();
    abandon_dialog();
    clear_dialog_answers();
    clear_talks_proc();
    del_all_talkmsg();
    map_record = MapRecord{};
    map_record.map_number = 1;
    field_camera_state = FieldCameraState{};
    field_camera = Camera{};
    view_scale = 10.0f;
    view_far = 10000.0f;
    gmMapRoleCount = 6;
    for (int i = 0; i < gmMapRoleCount; ++i) {
      gmMapRole[i] = MapRole{};
      gmMapRole[i].RoleID = std::uint16_t(i < 4 ? party_role_first + i : 1000 + i);
      gmMapRole[i].X = float(10 * i);
    }
    player_role_index = 0;
    keys_.release_all();
  }
  // Queues talk 9 spoken by role 1004 (map role 4).
  static int queue_talk_9() {
    MapRole talk;
    talk.RoleID = 1004;
    talk.TALK = 9;
    return add_talks_proc(&talk);
  }
  void TearDown() override {
    abandon_dialog();
    clear_dialog_answers();
    reset_console();
    reset_edit_mode();
    clear_talks_proc();
    del_all_talkmsg();
    del_all_role_path();
    del_all_ani();
    del_all_tbutton();
    std::memset(flag_bytes, 0, sizeof flag_bytes);
    set_frame_rate(35);
    quit_request = 0;
    GameMode = mode_field;
  }
  // One frame with the keys held; the step's result.
  int step(std::initializer_list<KeyCode> held) {
    keys_.frame(held);
    return developer_keys_step();
  }
  // A press alone, then every key up again.
  int tap(std::initializer_list<KeyCode> held) {
    const int r = step(held);
    keys_.release_all();
    return r;
  }
  KeyDriver keys_;
};

TEST_F(DeveloperKeys, CtrlF9OpensAndClosesTheConsole) {
  tap({key_lctrl, key_f9});
  EXPECT_TRUE(test_flag(flag_console_open));
  ASSERT_NE(console_field, nullptr);
  tap({key_rctrl, key_f9});
  EXPECT_FALSE(test_flag(flag_console_open));
  EXPECT_EQ(console_field, nullptr);
}

// F9 alone dumps the roles into maprole.txt and the records into the log, and says so.
TEST_F(DeveloperKeys, F9AloneDumpsTheRolesAndTheRecords) {
  fame_add(321, 0, 0, fame_type_map);
  tap({key_f9});
  free_fame();
  EXPECT_FALSE(test_flag(flag_console_open));
  EXPECT_NE(dir.read("maprole.txt").find("MapID   RoleID"), std::string::npos) << dir.read("maprole.txt");
  const std::vector<std::string> lines = messages();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Type:3 Id:  321"), lines.end());
  ASSERT_NE(talkmsg_head(), nullptr);
  EXPECT_STREQ(talkmsg_head()->text, "\xBF\xE9\xA5X\xA7\xB9\xB2\xA6!!%Q");  // 輸出完畢!!%Q
}

TEST_F(DeveloperKeys, TheOpenConsoleBlocksEveryOtherKey) {
  open_console();
  tap({key_f7});
  tap({key_f10});
  tap({key_lshift, 'q'});
  tap({'1'});
  tap({key_f6});
  EXPECT_FALSE(test_flag(flag_speed_up));
  EXPECT_FALSE(test_flag(flag_debug_overlay));
  EXPECT_EQ(quit_request, 0);
  EXPECT_FALSE(test_flag(flag_role_boxes));
  EXPECT_EQ(GameMode, mode_field);
}

TEST_F(DeveloperKeys, F7TwiceReturnsToNormalSpeed) {
  tap({key_f7});
  EXPECT_TRUE(test_flag(flag_speed_up));
  EXPECT_EQ(frame_period_ms, 1u);
  EXPECT_FLOAT_EQ(talk_walk_speed, 20.0f);
  EXPECT_EQ(run_mode.speeds[0], 60.0f);
  EXPECT_EQ(run_mode.speeds[1], 60.0f);
  tap({key_f7});
  EXPECT_FALSE(test_flag(flag_speed_up));
  EXPECT_EQ(frame_period_ms, 1000u / 35u);
  EXPECT_FLOAT_EQ(talk_walk_speed, talk_default_speed);
  EXPECT_EQ(run_mode.speeds[0], 5.0f);
  EXPECT_EQ(run_mode.speeds[1], 5.0f);
}

// The game's reset (the title's entry, a load) clears the speed-up's flag with every other; the
// pace goes with it, so that the next game runs at 35 frames a second and F7 turns it on again.
TEST_F(DeveloperKeys, TheSpeedUpEndsWithTheGameThatTurnedItOn) {
  tap({key_f7});
  reset_game();
  set_flag(flag_developer_keys);
  EXPECT_FALSE(test_flag(flag_speed_up));
  EXPECT_EQ(frame_period_ms, 1000u / 35u) << "the next game runs sped up";
  EXPECT_FLOAT_EQ(talk_walk_speed, talk_default_speed);
  EXPECT_EQ(run_mode.speeds[0], 5.0f);
  tap({key_f7});
  EXPECT_TRUE(test_flag(flag_speed_up));
  EXPECT_EQ(frame_period_ms, 1u);
}

TEST_F(DeveloperKeys, ShiftQAsksToQuitAndF10TogglesThePanel) {
  tap({key_f10});
  EXPECT_TRUE(test_flag(flag_debug_overlay));
  tap({'q'});
  EXPECT_EQ(quit_request, 0);
  tap({key_rshift, 'q'});
  EXPECT_EQ(quit_request, 1);
}

// Outside the field the step ends after the quit key.
TEST_F(DeveloperKeys, OtherModesStopAfterTheQuitKey) {
  GameMode = mode_menu;
  tap({key_f10});
  tap({'1'});
  tap({key_f6});
  tap({key_f4});
  EXPECT_TRUE(test_flag(flag_debug_overlay));
  EXPECT_FALSE(test_flag(flag_role_boxes));
  EXPECT_FALSE(test_flag(flag_mark_point));
  EXPECT_EQ(GameMode, mode_menu);
}

TEST_F(DeveloperKeys, F6EntersBaseBuildingWithoutRememberingTheField) {
  tap({key_f6});
  EXPECT_EQ(GameMode, mode_base_camp);
  EXPECT_EQ(SavedGameMode, mode_title);
}

TEST_F(DeveloperKeys, DigitsToggleTheViews) {
  struct Case {
    KeyCode key;
    int flag;
  };
  for (const Case& c : {Case{'1', flag_role_boxes}, Case{'2', flag_note_boxes}, Case{'3', flag_edit_point_box},
                        Case{'4', flag_collision_view}, Case{'5', flag_wall_boxes}, Case{'6', flag_field_wireframe},
                        Case{'9', flag_switch_9}, Case{'8', flag_switch_8}}) {
    tap({c.key});
    EXPECT_TRUE(test_flag(c.flag)) << c.key;
    tap({c.key});
    EXPECT_FALSE(test_flag(c.flag)) << c.key;
  }
}

// F3 turns the floor and role collisions off (flags 8042 and 8052) and on again, saying which.
TEST_F(DeveloperKeys, F3TurnsTheCollisionsOffAndOn) {
  static const char off[] = "\xC3\xF6\xB3\xAC\xA6\x61\xAA\x4F\xB8\x49\xBC\xB2\xA9\x4D\xA8\xA4\xA6\xE2\xB8\x49\xBC\xB2!!%Q";
  static const char on[] = "\xB6\x7D\xB1\xD2\xA6\x61\xAA\x4F\xB8\x49\xBC\xB2\xA9\x4D\xA8\xA4\xA6\xE2\xB8\x49\xBC\xB2!!%Q";
  for (const auto& [text, set] : {std::pair{off, true}, std::pair{on, false}}) {
    del_all_talkmsg();
    tap({key_f1 + 2});
    EXPECT_EQ(test_flag(flag_collisions_off) != 0, set);
    EXPECT_EQ(test_flag(flag_wall_test_off) != 0, set);
    ASSERT_NE(talkmsg_head(), nullptr);
    EXPECT_STREQ(talkmsg_head()->text, text);
  }
}

// The scene keys say what they did in a box.
TEST_F(DeveloperKeys, TheSceneKeysSayWhatTheyDid) {
  const struct Case {
    const char* what;
    bool edit_mode_before, shift;
    KeyCode key;
    const char* text;
  } cases[] = {
      {"F1 with Shift", false, true, key_f1, "\xB9\xEF\xB8\xDC\xAD\xAB\xB8\xFC\xA7\xB9\xB2\xA6!!%Q"},  // 對話重載完畢!!%Q
      {"F2 on", false, false, key_f2, "\xB1\xD2\xB0\xCA\xBDs\xBF\xE8\xBC\xD2\xA6\xA1!!%Q"},                       // 啟動編輯模式!!%Q
      {"F2 off", true, false, key_f2, "\xC3\xF6\xB3\xAC\xBDs\xBF\xE8\xBC\xD2\xA6\xA1!!%Q"},                       // 關閉編輯模式!!%Q
      {"F4", false, false, key_f4, "\xAC\xF6\xBF\xFD\xB9\xEF\xB8\xDC\xBC\xD0\xB0O\xC2I!!%Q"},                    // 紀錄對話標記點!!%Q
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.edit_mode_before != (test_flag(flag_edit_mode) != 0)) tap({key_f2});
    del_all_talkmsg();
    c.shift ? tap({key_lshift, c.key}) : tap({c.key});
    ASSERT_NE(talkmsg_head(), nullptr);
    EXPECT_STREQ(talkmsg_head()->text, c.text);
    EXPECT_EQ(talkmsg_head()->next, nullptr) << "one box";
  }
  clear_flag(flag_edit_mode);
}

// Ctrl with S opens the save screen, with L the load screen, with B (pressed) the summoning
// list; the letters alone do nothing.
TEST_F(DeveloperKeys, CtrlSLAndBOpenTheSaveLoadAndSummoningScreens) {
  tap({'s'});
  tap({'l'});
  tap({'b'});
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_FALSE(summon_is_open());
  tap({key_lctrl, 's'});
  EXPECT_EQ(GameMode, mode_save);
  GameMode = mode_field;
  tap({key_rctrl, 'l'});
  EXPECT_EQ(GameMode, mode_load);
  GameMode = mode_field;
  tap({key_lctrl, 'b'});
  EXPECT_TRUE(summon_is_open());
  close_summon();
}

TEST_F(DeveloperKeys, F5BeforeAnyF4DoesNothing) {
  gmMapRole[4].X = 77.0f;
  tap({key_f5});
  EXPECT_FLOAT_EQ(gmMapRole[4].X, 77.0f);
  EXPECT_EQ(gmMapRole[player_role_index].STATE & state_held, 0u);
}

// The mark keeps its own copy: a talk queued after F4 overwrites the talk-start backup, not the
// mark.
TEST_F(DeveloperKeys, F5RestoresTheMarkedFlagsRolesAndTalksAfterATalk) {
  set_flag(flag_mechanism_listed_0);
  tap({key_f4});
  EXPECT_TRUE(test_flag(flag_mark_point));
  MapRole talk;
  talk.RoleID = 1004;
  talk.TALK = 9;
  gmMapRole[4].X = 500.0f;
  ASSERT_EQ(add_talks_proc(&talk), 1);
  gmMapRole[4].X = 900.0f;
  gmMapRoleCount = 5;
  clear_flag(flag_mechanism_listed_0);
  set_flag(flag_mechanism_listed_1);
  tap({key_f5});
  EXPECT_EQ(gmMapRoleCount, 6);
  EXPECT_FLOAT_EQ(gmMapRole[4].X, 40.0f);
  EXPECT_TRUE(test_flag(flag_mechanism_listed_0));
  EXPECT_FALSE(test_flag(flag_mechanism_listed_1));
  EXPECT_EQ(find_talks_proc(1004), 0);
  EXPECT_EQ(talk_queue_used, 0);
  EXPECT_NE(gmMapRole[player_role_index].STATE & state_held, 0u);
}

// F5 puts a marked talk back at the place in its script it had when F4 marked it.
TEST_F(DeveloperKeys, F5PutsTheMarkedTalksBackWhereTheyWere) {
  ASSERT_EQ(queue_talk_9(), 1);
  TalkEventQueue[0].talk_start = 40;
  TalkEventQueue[0].talk_offset = 52;
  tap({key_f4});
  TalkEventQueue[0].talk_offset = 80;
  tap({key_f5});
  EXPECT_EQ(find_talks_proc(1004), 9);
  EXPECT_EQ(TalkEventQueue[0].talk_start, 40u);
  EXPECT_EQ(TalkEventQueue[0].talk_offset, 52u);
}

// The talk files reloaded after F4: the marked talk's offset into the old file means nothing, so
// the restored talk starts again from its beginning.
TEST_F(DeveloperKeys, AReloadAfterTheMarkRestartsTheMarkedTalks) {
  ASSERT_EQ(queue_talk_9(), 1);
  TalkEventQueue[0].talk_start = 40;
  TalkEventQueue[0].talk_offset = 52;
  tap({key_f4});
  tap({key_lshift, key_f1});
  tap({key_f5});
  EXPECT_EQ(find_talks_proc(1004), 9);
  EXPECT_EQ(TalkEventQueue[0].talk_start, 0u);
  EXPECT_EQ(TalkEventQueue[0].talk_offset, 0u);
}

// F1 with Shift reads the talk files and the map database again from the disc, each over its old
// body: a table edited meanwhile holds its new rows, and a second reload takes no more memory.
TEST_F(DeveloperKeys, AReloadReadsTheEditedFilesOverTheirOldBodies) {
  for (int slot = 0; slot < 6; ++slot)
    dir.write(fixtures::talk_file_name(slot), fixtures::as_string(fixtures::talk_file_image(slot, {})));
  constexpr int peace_flag = 600;  // the map is peaceful while this flag is set
  fixtures::MapsDat db;
  db.nofight = {{7, peace_flag}};
  write("maps.dat", fixtures::maps_dat(db));
  tap({key_lshift, key_f1});
  set_flag(peace_flag);
  EXPECT_EQ(check_maps_nofight(7), 1);
  db.nofight.clear();
  write("maps.dat", fixtures::maps_dat(db));
  const int blocks = mem_mgr.blocks_in_use();
  tap({key_lshift, key_f1});
  EXPECT_EQ(check_maps_nofight(7), 0) << "the edited table";
  EXPECT_EQ(mem_mgr.blocks_in_use(), blocks);
}

TEST_F(DeveloperKeys, AMarkIsNeverRestoredOnAnotherMap) {
  tap({key_f4});
  map_record.map_number = 2;
  gmMapRoleCount = 5;
  gmMapRole[4].X = 900.0f;
  tap({key_f5});
  EXPECT_EQ(gmMapRoleCount, 5);
  EXPECT_FLOAT_EQ(gmMapRole[4].X, 900.0f);
  EXPECT_EQ(gmMapRole[player_role_index].STATE & state_held, 0u);
}

// F5 on the mark's map clears the scene the talks staged and shows that the mark was loaded; on
// another map it is refused before anything is cleared, so this map's talks keep their boxes,
// buttons, animations and paths.
TEST_F(DeveloperKeys, F5ClearsTheStagedSceneOnlyWhenItRestoresTheMark) {
  static const char restored[] = "\xB8\xFC\xA4J\xB9\xEF\xB8\xDC\xBC\xD0\xB0O\xC2I!!%Q";  // 載入對話標記點!!%Q
  static const char elsewhere[] =
      "\xBC\xD0\xB0O\xC2I\xA4\xA3\xA6" "b\xB3o\xAD\xD3\xA6" "a\xB9\xCF!!%Q";  // 標記點不在這個地圖!!%Q
  static const char staged[] = "staged";
  struct Case {
    const char* what;
    std::uint16_t map_at_f5;
    bool scene_kept;
    const char* last_box;
  } cases[] = {
      {"on the mark's map", 1, false, restored},
      {"on another map", 2, true, elsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map_record.map_number = 1;
    tap({key_f4});
    map_record.map_number = c.map_at_f5;
    del_all_talkmsg();
    add_time_msg(320, 40, 0, 500, staged, 0);
    AniNode ani;
    ani.flags = ani_moved_only;
    add_ani(&ani);
    RolePath path;
    path.role = &gmMapRole[4];
    add_role_path(&path);
    TextButton button;
    add_tbutton(&button);
    tap({key_f5});
    std::vector<std::string> boxes;
    for (const TalkMsg* b = talkmsg_head(); b; b = b->next) boxes.push_back(b->text ? b->text : "");
    const std::vector<std::string> expected_boxes =
        c.scene_kept ? std::vector<std::string>{staged, c.last_box} : std::vector<std::string>{c.last_box};
    EXPECT_EQ(boxes, expected_boxes);
    EXPECT_EQ(gmAni.next != nullptr, c.scene_kept);
    EXPECT_EQ(role_path_count, c.scene_kept ? 1 : 0);
    EXPECT_EQ(tbutton_count, c.scene_kept ? 1 : 0);
    del_all_ani();
    del_all_role_path();
    del_all_tbutton();
  }
}

TEST_F(DeveloperKeys, F2OffRestoresTheSceneOfF2On) {
  field_camera_state.target_point[0] = 12.0f;
  // The scene's camera glides behind a fixed eye; the edit mode's snaps to the point it edits.
  field_camera.set_mode(camera_mode_outside_eye);
  for (auto set : {&Camera::set_point_interp, &Camera::set_angle_interp, &Camera::set_dist_interp})
    (field_camera.*set)(camera_proportional);
  set_flag(flag_cursor_hidden);
  tap({key_f2});
  EXPECT_TRUE(test_flag(flag_edit_mode));
  EXPECT_TRUE(test_flag(flag_collisions_off));
  EXPECT_FALSE(test_flag(flag_cursor_hidden)) << "the editor points with the mouse";
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
  EXPECT_EQ(field_camera.get_point_interp(), camera_snap);
  EXPECT_EQ(field_camera.get_angle_interp(), camera_snap);
  EXPECT_EQ(field_camera.get_dist_interp(), camera_snap);
  EXPECT_FLOAT_EQ(edit_point[0], 12.0f);
  EXPECT_EQ(edit_role_index, player_role_index);
  edit_point[0] = 77.0f;  // the editor moved its point and chose another role
  edit_role_index = 5;
  MapRole talk;
  talk.RoleID = 1004;
  talk.TALK = 9;
  gmMapRole[5].X = 300.0f;
  add_talks_proc(&talk);  // a talk's own backup must not become the edit mode's
  gmMapRole[5].X = 600.0f;
  view_scale = 3.0f;
  field_camera_state.target_point[0] = 99.0f;
  set_flag(flag_cursor_hidden);
  tap({key_f2});
  EXPECT_FALSE(test_flag(flag_edit_mode));
  EXPECT_FALSE(test_flag(flag_collisions_off));
  EXPECT_FALSE(test_flag(flag_cursor_hidden));
  EXPECT_EQ(field_camera.get_mode(), camera_mode_outside_eye) << "the scene's camera is back";
  EXPECT_EQ(field_camera.get_point_interp(), camera_proportional);
  EXPECT_FLOAT_EQ(gmMapRole[5].X, 50.0f);
  EXPECT_FLOAT_EQ(view_scale, 10.0f);
  EXPECT_FLOAT_EQ(field_camera_state.target_point[0], 12.0f);
  EXPECT_FLOAT_EQ(edit_point[0], 77.0f) << "the edit point is not part of the scene put back";
  EXPECT_EQ(edit_role_index, 5);
}

// Leaving the edit mode on another map than the one it began on (a talk changed the map
// meanwhile) keeps this map's roles and view: the backup is of the other map.
TEST_F(DeveloperKeys, F2OffOnAnotherMapKeepsThisMapsScene) {
  static const char elsewhere[] =
      "\xBDs\xBF\xE8\xB3\xC6\xA5\xF7\xA4\xA3\xA6" "b\xB3o\xAD\xD3\xA6" "a\xB9\xCF!!%Q";  // 編輯備份不在這個地圖!!%Q
  tap({key_f2});
  map_record.map_number = 2;
  gmMapRoleCount = 3;
  gmMapRole[2].X = 700.0f;
  view_scale = 4.0f;
  tap({key_f2});
  EXPECT_FALSE(test_flag(flag_edit_mode));
  EXPECT_FALSE(test_flag(flag_collisions_off));
  EXPECT_EQ(gmMapRoleCount, 3);
  EXPECT_FLOAT_EQ(gmMapRole[2].X, 700.0f);
  EXPECT_FLOAT_EQ(view_scale, 4.0f);
  const TalkMsg* last = talkmsg_head();
  while (last && last->next) last = last->next;
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->text, elsewhere);
}

TEST_F(DeveloperKeys, F2OffOnAMapWithAFixedEyeGivesTheCameraItsEye) {
  tap({key_f2});
  map_record.file_flags = map_file_fixed_eye;
  map_record.fixed_eye = {300.0f, 450.0f, -120.0f, 1.0f};
  tap({key_f2});
  EXPECT_EQ(field_camera.get_mode(), camera_mode_outside_eye);
  for (int frame = 0; frame < 600; ++frame) field_camera.update();  // the field's frames
  G3dVector eye{};
  field_camera.get_eye(&eye);
  EXPECT_FLOAT_EQ(eye.x, 300.0f);
  EXPECT_FLOAT_EQ(eye.y, 450.0f);
  EXPECT_FLOAT_EQ(eye.z, -120.0f);
}

TEST_F(DeveloperKeys, TheMinimapZoomStartsAt15AndNeverGoesBelowOne) {
  map_record.map_flags = map_has_minimap;
  tap({key_pad_plus});
  EXPECT_EQ(minimap_zoom, 16);
  EXPECT_FLOAT_EQ(minimap.scale(), 1.0f / 16.0f);
  minimap_zoom = 1;
  tap({key_pad_minus});
  EXPECT_EQ(minimap_zoom, 1);
  map_record.map_flags = 0;
  tap({key_pad_plus});
  EXPECT_EQ(minimap_zoom, 1);
}

// ---- The flag editor ----------------------------------------------------------------------------

class FlagEditor : public DeveloperKeys {
 protected:
  void SetUp() override {
    DeveloperKeys::SetUp();
    EXPECT_EQ(tap({key_f11}), 1);  // the pass ends in the editor
    ASSERT_TRUE(test_flag(flag_flag_editor));
  }
};

TEST_F(FlagEditor, CursorAndPageStayInBounds) {
  for (int i = 0; i < 12; ++i) tap({key_down});
  EXPECT_EQ(flag_editor_row, 9);
  for (int i = 0; i < 12; ++i) tap({key_right});
  EXPECT_EQ(flag_editor_column, 9);
  for (int i = 0; i < 12; ++i) tap({key_up});
  for (int i = 0; i < 12; ++i) tap({key_left});
  EXPECT_EQ(flag_editor_row, 0);
  EXPECT_EQ(flag_editor_column, 0);
  tap({key_page_up});
  EXPECT_EQ(flag_editor_base, 0);
  for (int i = 0; i < 81; ++i) tap({key_page_down});
  EXPECT_EQ(flag_editor_base, 8000);
  tap({key_home});
  EXPECT_EQ(flag_editor_base, 0);
  tap({key_end});
  EXPECT_EQ(flag_editor_base, 8000);
}

TEST_F(FlagEditor, SpaceTogglesTheFlagUnderTheCursor) {
  for (int i = 0; i < 3; ++i) tap({key_down});
  for (int i = 0; i < 7; ++i) tap({key_right});
  static_assert(flag_game_cleared == 37);  // row 3, column 7 of the first page
  tap({key_space});
  EXPECT_TRUE(test_flag(flag_game_cleared));
  tap({key_enter});
  EXPECT_FALSE(test_flag(flag_game_cleared));
}

TEST_F(FlagEditor, EscapeOrCtrlClosesIt) {
  for (KeyCode k : {key_escape, key_lctrl, key_rctrl}) {
    set_flag(flag_flag_editor);
    tap({k});
    EXPECT_FALSE(test_flag(flag_flag_editor)) << k;
  }
}

// ---- The dialogs' keys --------------------------------------------------------------------------

TEST_F(DeveloperKeys, F1RunsTheReloadDialogAndOkRestartsTheTalk) {
  reload_talk_number = 7;
  set_flag(flag_edit_mode);
  set_flag(flag_collisions_off);
  set_flag(flag_cursor_hidden);
  EXPECT_EQ(tap({key_f1}), 1);  // the dialog holds the frame
  ASSERT_TRUE(dialog_running());
  queue_dialog_answer({{{reload_edit_talk, "12"}}, {}, dialog_ok});
  dialog_frame();
  EXPECT_FALSE(dialog_running());
  EXPECT_EQ(find_talks_proc(12), 12);  // no speaker queued: the talk speaks for itself
  EXPECT_FALSE(test_flag(flag_edit_mode));
  EXPECT_FALSE(test_flag(flag_collisions_off)) << "the restarted talk's roles collide again";
  EXPECT_FALSE(test_flag(flag_cursor_hidden));
}

// The mark also becomes the scene the restart puts back: F1's restart after F4 returns the roles,
// the camera and the view to where F4 marked them, not to the last talk's start.
TEST_F(DeveloperKeys, F1AfterTheMarkRestartsTheTalkInTheMarkedScene) {
  ASSERT_EQ(queue_talk_9(), 1);  // the talk's start: role 4 at x 40, scale 10
  gmMapRole[4].X = 50.0f;
  view_scale = 12.0f;
  field_camera_state.target_point[0] = 7.0f;
  tap({key_f4});
  gmMapRole[4].X = 900.0f;
  view_scale = 20.0f;
  field_camera_state.target_point[0] = 300.0f;
  tap({key_f1});
  queue_dialog_answer({{{reload_edit_talk, "9"}}, {}, dialog_ok});
  dialog_frame();
  EXPECT_EQ(find_talks_proc(1004), 9);
  EXPECT_FLOAT_EQ(gmMapRole[4].X, 50.0f);
  EXPECT_FLOAT_EQ(view_scale, 12.0f);
  EXPECT_FLOAT_EQ(field_camera_state.target_point[0], 7.0f);
}

// Leaving the edit mode puts back the view's scale and far plane it found, also when a talk was
// queued meanwhile (a talk's start saves the view of its own moment for the restart).
TEST_F(DeveloperKeys, LeavingTheEditModeKeepsItsViewWhateverTalkStartedMeanwhile) {
  view_scale = 12.0f;
  view_far = 8000.0f;
  tap({key_f2});
  ASSERT_TRUE(test_flag(flag_edit_mode));
  view_scale = 20.0f;
  view_far = 3000.0f;
  ASSERT_EQ(queue_talk_9(), 1);
  tap({key_f2});
  ASSERT_FALSE(test_flag(flag_edit_mode));
  EXPECT_FLOAT_EQ(view_scale, 12.0f);
  EXPECT_FLOAT_EQ(view_far, 8000.0f);
}

TEST_F(DeveloperKeys, F1CancelRestartsNothing) {
  queue_dialog_answer({{}, {}, dialog_cancel});
  EXPECT_EQ(tap({key_f1}), 0);  // answered at once: the pass goes on
  EXPECT_FALSE(dialog_running());
  EXPECT_EQ(talk_queue_used, 0);
}

TEST_F(DeveloperKeys, ShiftTOpensTheRoleEditor) {
  EXPECT_EQ(tap({key_lshift, 't'}), 1);
  ASSERT_TRUE(dialog_running());
  EXPECT_EQ(running_dialog(), &IDD_ROLE_EDIT);
}

}  // namespace
