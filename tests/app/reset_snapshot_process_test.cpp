// The game's reset leaves nothing of a game played: the title after a lost battle holds every
// global of the game as the title at start-up does, and a save loaded there holds them as the same
// save loaded at start-up. Each play of the sample game (an input script of input/) runs in a
// fresh process of this program (the test named Child below, which only runs when asked), and
// writes the bytes of every variable of static storage the game's code defines at the frames
// asked for; the tests compare them. What the game keeps on purpose is on the kept-list below, one
// reason a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/frame_tick.h"
#include "core/game_mode.h"
#include "platform/automation.h"
#include "platform/window.h"
#include "tests/app/game_harness.h"
#include "tests/app/global_snapshot.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// What a game played leaves on purpose, by the global's name as `nm -C` prints it.
const std::map<std::string, std::string> kept = {
    {"game_clock", "the clock runs on; the reset sets it to 0 and the title counts from there"},
    {"play_time", "counted from the reset in whole seconds; the seconds' phase differs between the two titles"},
    {"game_state_words", "the reset zeroes them; word 16 then counts play seconds, like the play time"},
    {"(anonymous namespace)::last_due_ms", "the frame timer's marks follow the clock"},
    {"(anonymous namespace)::previous_due_ms", "the frame timer's marks follow the clock"},
    {"(anonymous namespace)::second_mark_ms", "the frame timer's marks follow the clock"},
    {"(anonymous namespace)::fps_mark_ms", "the frame rate's measure follows the clock"},
    {"(anonymous namespace)::fps_frames", "the frame rate's measure follows the clock"},
    {"current_fps", "the frame rate measured"},
    {"field_frame_time_now", "the field's frame times follow the clock"},
    {"field_frame_time_prev", "the field's frame times follow the clock"},
    {"g3d_faces_drawn", "a count of the last frame drawn"},
    {"talk_queue_generation", "each queue slot's count of events, which only grows, so a stale handle never matches"},
    {"wld_next_serial()::serial", "each world loaded takes a new serial for the run"},
    {"fight_unit_effects", "the effect manager's count of clears, which only grows, so a stale handle never matches"},
    {"field_effects", "the effect manager's count of clears, which only grows, so a stale handle never matches"},
    {"fight_effects", "the effect manager's count of clears, which only grows, so a stale handle never matches"},
    {"r250_index", "the random numbers are seeded once at start-up and run on"},
    {"r250_words", "the random numbers are seeded once at start-up and run on"},
    {"hit_number_drift_state", "random numbers of the hit numbers' drift, seeded once"},
    {"loading_picture_index", "the loading screen's picture drawn at random at each map entry"},
    {"game_dir[abi:cxx11]", "the game folder's path: each play runs in a folder of its own"},
    {"fight_field_path[abi:cxx11]", "a path in the game folder: each play runs in a folder of its own"},
    {"(anonymous namespace)::effect_file", "a path in the game folder: each play runs in a folder of its own"},
    {"renderer", "the device's render states and caches"},
    {"d3d_device", "the display device's state"},
    {"sprite_blitter", "the blitter's state of the last picture drawn"},
    {"font_12", "the font's glyph cache"},
    {"font_16", "the font's glyph cache"},
    {"font_20", "the font's glyph cache"},
    {"sfx_bank", "the sound bank's open voices"},
    {"music_director", "the music playing and its streams"},
    {"music_name", "the last music file asked for; written before every play"},
    {"saved_music_mode", "written before every read (a video or a talk battle saves the mode it puts back)"},
    {"mem_mgr", "the allocator's blocks and counts"},
    {"(anonymous namespace)::cache()::c", "the file caches of textures, models and animations, kept for the run"},
    {"(anonymous namespace)::cache()::m", "the model cache, kept for the run"},
    {"(anonymous namespace)::query_list()::q", "the world grid's query cache, keyed to the world's serial"},
    {"gmMapsPool", "the map database read again by the reset: a new buffer"},
    {"(anonymous namespace)::places", "the world map's places read again with the map database: a new list"},
    {"(anonymous namespace)::log_text", "the last line written to the log"},
    {"grp_input", "the input devices' state and the keys last read"},
    {"input_snapshot", "the keys of the last frame"},
    {"platform::(anonymous namespace)::fake_now", "the host's clock"},
    {"platform::(anonymous namespace)::message_queue", "the host's window messages"},
    {"platform::(anonymous namespace)::output()::out", "the host's sound output"},
    {"platform::(anonymous namespace)::state", "the replayed input's frame count"},
    {"platform::(anonymous namespace)::temp_counter", "the host's count of temporary files"},
    {"platform::quiet_ffmpeg()::once", "the video library quieted once a run"},
    {"fame_block", "fame.dat, the record of every game played, read again at each title entry"},
    {"(anonymous namespace)::fame_list", "fame.dat's list, read again at each title entry"},
    {"reload_talk_number", "the developer reload's talk, kept for the run"},
    {"key_nav_mode", "whether the keys or the pointer chose last: the player's last input"},
    {"pointer_keyboard_mode", "whether the keys or the pointer chose last: the player's last input"},
    {"pointer_hidden", "the idle pointer's hiding follows the player's last input"},
    {"pointer_idle_frames", "the idle pointer's count follows the player's last input"},
    {"(anonymous namespace)::last_mouse_x", "the pointer's last place, from which a move is measured"},
    {"(anonymous namespace)::last_mouse_y", "the pointer's last place, from which a move is measured"},
    {"cursor_act", "the pointer's animation frame and its clock"},
    {"title_instance", "the title's animation frame and its clock"},
    {"(anonymous namespace)::frame_instance", "the window frame's animation, set before each draw"},
    {"(anonymous namespace)::page_arrow", "the box's page arrow animation, set before each draw"},
    {"(anonymous namespace)::menu_icon", "the menu icon's animation frame"},
    {"(anonymous namespace)::loading_instance", "the loading screen's animation, set at each map entry"},
    {"shadow_instance", "the shadow's animation, set before each draw"},
    {"(anonymous namespace)::shared_text", "the boxes' text scratch, written before each use"},
    {"(anonymous namespace)::state", "the number drawing's scratch, set before each number drawn"},
    {"(anonymous namespace)::pulse", "the battle panel's blink phase"},
    {"(anonymous namespace)::blink_rising", "the battle panel's blink phase"},
    {"(anonymous namespace)::alpha_step", "the tile fade's step, set by the battle's start and by the talk before each tile fade"},
    {"gmMapRoleBak", "the talk's scene backup, read only below its count, which the reset zeroes"},
    {"minimap", "the minimap's picture and map, set at every map entry"},
    {"base_map", "the base camp's map, set at its entry"},
    {"save_slot_list", "the save screen's list, read again at its entry"},
    {"slot_list_state", "the save screen's list, read again at its entry"},
    {"save_screen", "the save screen's state, set at its entry"},
    {"screen_snapshot", "the picture taken for a save, taken again before each save"},
    {"menu_tab_bounce", "the menu's tab animation, set when the menu opens"},
    // The screens' own state, set when they open, or kept from their last use for the player.
    {"title_choice", "the title's highlighted item: one play reached the game through the title's Load, the other through the menu"},
    {"title_state", "the title's state: one play reached the game through the title's Load, the other through the menu"},
    {"user_options", "the player's settings (User.cfg), kept for the run: the options page wrote them"},
    {"options_sliders", "the options page's sliders, rebuilt when the page is entered"},
    {"mouse_keyboard_lock", "whether the keys or the pointer chose last: the player's last input"},
    {"menu_effects()::manager", "the menu's effects, cleared when it opens and closes; its count of clears only grows"},
    {"workshop_effects()::manager", "the base's effects, cleared at its entry; its count of clears only grows"},
    {"build_effects()::manager", "the base's effects, cleared at its entry; its count of clears only grows"},
    {"(anonymous namespace)::count", "the menu's mechanisms list, rebuilt when the menu is entered"},
    {"(anonymous namespace)::bar_highlight", "the menu bar's highlight animation"},
    {"(anonymous namespace)::help_tween", "the menu's help panel animation"},
    {"(anonymous namespace)::menu_pointer", "the menu's pointer, kept from its last opening"},
    {"menu_page", "the menu bar's state, set back when the menu is entered"},
    {"system_tab", "the system page's tab, set when the page is entered"},
    {"system_tab_strip", "the system page's tab, set when the page is entered"},
    {"menu_hint_key", "the menu bar's state, set back when the menu is entered"},
    {"menu_bg_frame", "the menu's background animation frame"},
    {"menu_bar_sel", "the menu bar's state, set back when the menu is entered"},
    {"menu_bar_previous", "the menu bar's state, set back when the menu is entered"},
    {"menu_bar_tweens", "the menu bar's animations"},
    {"menu_card_tweens", "the menu's status cards' animations"},
    {"menu_party_count", "the menu's party count, taken when it opens"},
    {"menu_camera_copy", "the field camera copied when the menu opens"},
    {"(anonymous namespace)::entry_map", "the map the base camp was entered from, set at its entry"},
    {"draw_house_icon(int, int, unsigned short, float, float, float)::icon", "the base's icon animation, set before each draw"},
    {"base_font_12", "the base camp font's glyph cache"},
    {"base_font_14", "the base camp font's glyph cache"},
    {"base_font_15", "the base camp font's glyph cache"},
    {"base_font_16", "the base camp font's glyph cache"},
    {"base_font_18", "the base camp font's glyph cache"},
    {"base_font_20", "the base camp font's glyph cache"},
    {"base_font_25", "the base camp font's glyph cache"},
    {"base_tooltip", "the base camp's tooltip text, written before each show"},
    {"house_table", "the base camp's houses page, built at its entry"},
    {"house_table_rows", "the base camp's houses page, built at its entry"},
    {"house_commands", "the base camp's house commands, built when they open"},
    {"house_command_count", "the base camp's house commands, built when they open"},
    {"selected_house_id", "the base camp's chosen house, kept from its last opening"},
    {"selected_kind", "the base camp's build page choice, kept from its last opening"},
    {"build_site", "the base camp's build site, kept from its last opening"},
    {"placement_ok", "the base camp's build site check, made at each move"},
    {"build_list_count", "the base camp's build page list, built at its entry"},
    {"kind_unlocked", "the base camp's unlocked house kinds, taken from the flags at its entry"},
    {"base_panels", "the base camp's panels, set at its entry"},
    {"base_view", "the base camp's view, set at its entry"},
    {"base_camera", "the base camp's camera, set at its entry"},
    {"page_entry_view", "the base camp's view, set at its entry"},
    {"base_home_view", "the base camp's view, set at its entry"},
    {"drag_anchor", "the base camp's drag, set at each press"},
    {"hud_icon_angle", "the base camp's icon turn"},
    {"gmFightMan", "the battle's units, set at each battle's start"},
    {"fight_unit_list", "the battle's units, set at each battle's start"},
    {"fight_block", "the battle's record, set at each battle's start"},
    {"fight_action", "the battle's current action, set at each turn"},
    {"fight_camera", "the battle's camera, set at each battle's start"},
    {"fight_cam_setup", "the battle's camera, set at each battle's start"},
    {"fight_cam_saved", "the battle's camera, set at each battle's start"},
    {"fight_cam_setup_saved", "the battle's camera, set at each battle's start"},
    {"fight_end_view", "the battle's end view, set at each battle's end"},
    {"fight_field_act", "the battlefield's animation, set at each battle's start"},
    {"fight_field_anim", "the battlefield's animation, set at each battle's start"},
    {"fight_field_index", "the battlefield, set at each battle's start"},
    {"fight_field_record", "the battlefield, set at each battle's start"},
    {"fight_music_id", "the battle's music, set at each battle's start"},
    {"fight_menu_state", "the battle's command menu, set at each turn"},
    {"menu_command", "the battle's command menu, set at each turn"},
    {"chosen_command", "the battle's command menu, set at each turn"},
    {"subwheel_cmds", "the battle's command menu, set at each turn"},
    {"wheel_tweens", "the battle's command wheel, set when it opens"},
    {"target_point", "the battle's target choice, set at each choice"},
    {"target_screen_pos", "the battle's target choice, set at each choice"},
    {"fight_talk_current", "the battle talk's run, set at each battle talk"},
    {"fight_talk_pc", "the battle talk's run, set at each battle talk"},
    {"fight_talk_running", "the battle talk's run, set at each battle talk"},
    {"atk_last_started", "the battle's ATK scripts, set at each act"},
    {"AtkOP", "the battle's ATK scripts, set at each act"},
    {"ai_range_end", "the battle AI's range, set back at each battle's entry"},
    {"hud_rage_blink", "the battle panel's blink phase"},
    {"result_levelup_tweens", "the battle results' animations, set when they open"},
    {"result_member_tweens", "the battle results' animations, set when they open"},
    {"result_title_tween", "the battle results' animations, set when they open"},
    {"(anonymous namespace)::slot_picture", "the battle menu's pictures, set before each draw"},
    {"(anonymous namespace)::markers", "the battle menu's markers, set before each draw"},
};

// The program's message loop as the headless backend runs it: each look at the messages moves
// the virtual clock a millisecond; a frame is ticked whenever none waits.
void run_until_frame(GameHarness& game, int frame) {
  // frames_counted only grows, so the loop ends once the frame asked for is reached, and a frame
  // that has already passed returns at once. A true answer from pump ends the wait early, and the
  // caller then snapshots the state at that moment instead of at the frame asked for.
  while (platform::frames_counted() < frame) {
    if (game.pump()) return;
    frame_tick(game.window(), platform::program_instance());
  }
}

// Writes one line per global left over, such as "  name: 3 of 16 bytes, first at 8", giving how
// much of it differs and where the first differing byte lies.
std::string describe(const std::vector<GlobalDifference>& differences) {
  std::ostringstream out;
  for (const GlobalDifference& d : differences)
    out << "  " << d.name << ": " << d.bytes_differing << " of " << d.size << " bytes, first at " << d.first_offset
        << "\n";
  return out.str();
}

// find_game_globals fills why when it finds none. The check is EXPECT rather than ASSERT because
// ASSERT can only return from a function returning void, so the empty list is still returned and
// then compares nothing.
std::vector<GameGlobal> game_globals() {
  std::string why;
  std::vector<GameGlobal> globals = find_game_globals(QORV_GAME_GLOBALS, why);
  EXPECT_FALSE(globals.empty()) << why;
  return globals;
}

// An unset variable and an empty one both read as the empty string. Child relies on that to tell a
// run of its own from a normal test run.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The child's part: the play of QORV_SNAPSHOT_SCRIPT, with the save QORV_SNAPSHOT_SAVE in slot 0
// when one is given, and the snapshot of each frame of QORV_SNAPSHOT_FRAMES (ascending) written
// to QORV_SNAPSHOT_OUT/N; the slot 0 the play leaves goes there too.
TEST(ResetSnapshotPlay, Child) {
  const std::string script = env("QORV_SNAPSHOT_SCRIPT"), out = env("QORV_SNAPSHOT_OUT");
  // A normal test run leaves QORV_SNAPSHOT_SCRIPT unset, so Child is skipped; only the command
  // built by ResetSnapshot::play sets it.
  if (script.empty()) GTEST_SKIP() << "run by the tests below in a process of its own";
  const std::vector<GameGlobal> globals = game_globals();
  GameHarness game(true);
  // This is the folder that slot 00.sav lies in; it is copied in and out below.
  const std::filesystem::path saves = game.dir().path() / "Save";
  // The save is copied into slot 0 before the game starts, so it is already there when the script
  // reaches the load.
  if (!env("QORV_SNAPSHOT_SAVE").empty()) {
    std::filesystem::create_directories(saves);
    std::filesystem::copy_file(env("QORV_SNAPSHOT_SAVE"), saves / "00.sav");
  }
  // The script and a fixed seed go into the environment before init_automation, which reads them.
  // Every child gets seed 1.
  setenv("QORV_INPUT", script.c_str(), 1);
  setenv("QORV_SEED", "1", 1);
  std::string why;
  ASSERT_TRUE(platform::init_automation(why)) << why;
  // Virtual time ties the clock to the message loop rather than to the host's time, so frame N is
  // the same moment of play in every process.
  platform::use_virtual_time();
  ASSERT_TRUE(game.start());
  // QORV_SNAPSHOT_FRAMES is a comma-separated list such as "17,3698". Because run_until_frame only
  // moves forward, a number lower than the one before it would be snapshotted at the later frame.
  std::istringstream frames(env("QORV_SNAPSHOT_FRAMES"));
  for (std::string frame; std::getline(frames, frame, ',');) {
    run_until_frame(game, std::stoi(frame));
    // The bytes of all the globals go into file N back to back, with no names or sizes. read()
    // splits them again using the sizes from the same globals list, so writer and reader must
    // build that list alike, which holds while both are this same executable.
    const GlobalSnapshot snapshot = take_snapshot(globals);
    std::ofstream file(out + "/" + frame, std::ios::binary);
    for (const std::vector<std::uint8_t>& bytes : snapshot.bytes)
      file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The slot 0 the play left is copied out, so a later play in another process can load it. A play
  // that saved nothing copies nothing, and the tests check for that.
  if (std::filesystem::exists(saves / "00.sav")) std::filesystem::copy_file(saves / "00.sav", out + "/00.sav");
}

// Each test plays scripts through play(), reads the snapshots back with read() and compares two of
// them with expect_same(). globals lists the globals in the order the child wrote them.
class ResetSnapshot : public ::testing::Test {
 protected:
  // Plays the script in a fresh process, placed in memory as every other (no address
  // randomisation), so that the addresses globals hold compare; the snapshots come into folder/N.
  void play(const fixtures::TempFolder& folder, const std::string& script, const std::string& frames,
            const std::string& save = "") {
    // The child runs whole, whatever shard of this program ctest runs here.
    const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS QORV_SNAPSHOT_SCRIPT='" + std::string(QORV_INPUT_DIR) + "/" + script +
                                "' QORV_SNAPSHOT_FRAMES=" + frames + " QORV_SNAPSHOT_OUT='" + folder.str() +
                                "' QORV_SNAPSHOT_SAVE='" + save +
                                "' setarch -R /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=ResetSnapshotPlay.Child >'" + folder.str() + "/out.txt' 2>&1";
    // The command runs this test executable again through /proc/<pid>/exe with only Child
    // selected. env -u drops the sharding variables so the child does not skip Child as another
    // shard's test, and setarch -R turns off address randomisation. Any status other than 0 fails
    // the test and shows the child's out.txt.
    ASSERT_EQ(std::system(command.c_str()), 0) << folder.read("out.txt");
  }
  // Rebuilds a GlobalSnapshot from file N by cutting it at the sizes of the globals, in order. A
  // missing or short file yields fewer entries: with globals of 4 and 8 bytes, a 10-byte file
  // gives only the first.
  GlobalSnapshot read(const fixtures::TempFolder& folder, int frame) {
    GlobalSnapshot s;
    std::ifstream file(folder.path() / std::to_string(frame), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    for (const GameGlobal& g : globals) {
      // at only grows after a check that at least g.size bytes remain, so it never passes
      // bytes.size() and the subtraction stays in range.
      if (bytes.size() - at < g.size) break;
      s.bytes.emplace_back(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + g.size));
      at += g.size;
    }
    EXPECT_EQ(s.bytes.size(), globals.size()) << "no whole snapshot of frame " << frame;
    return s;
  }
  // A difference is excused by its name alone, exactly as nm -C prints it. Every global printed
  // with a kept name passes, including the several (anonymous namespace)::state, while a name that
  // no longer matches its line fails the test.
  void expect_same(const GlobalSnapshot& first, const GlobalSnapshot& again) {
    std::vector<GlobalDifference> left;
    for (const GlobalDifference& d : compare_snapshots(globals, first, again))
      if (!kept.count(d.name)) left.push_back(d);
    EXPECT_TRUE(left.empty()) << "globals the game left from the game played:\n" << describe(left);
  }

  // Filled when each test's fixture is built, before any play. The child's game_globals must give
  // the same list in the same order for read() to split its files correctly.
  const std::vector<GameGlobal> globals = game_globals();
};

// Frame 17 of the title at start-up, and the same frame of the title the lost battle returns to
// (at 3681).
TEST_F(ResetSnapshot, TheTitleAfterALostBattleHoldsWhatTheTitleAtStartUpHolds) {
  fixtures::TempFolder lost;
  // One process plays the whole defeat and takes both snapshots. Frame 3698 is 17 frames after the
  // return to the title at 3681, the same distance from that title's start as frame 17 is from the
  // first title's.
  play(lost, "play_through_defeat.txt", "17,3698");
  expect_same(read(lost, 17), read(lost, 3698));
}

// The scribe's save of the lost game loaded at start-up, and loaded at the title the lost battle
// returns to: 49 frames after the load screen's Enter each time.
TEST_F(ResetSnapshot, ASaveLoadedAfterALostBattleHoldsWhatItHoldsLoadedAtStartUp) {
  fixtures::TempFolder lost, fresh;
  // The first process loses, loads the scribe's save and leaves that save in its folder. Frame
  // 3831 lies 49 frames after the load screen's Enter, which comes at 3782.
  play(lost, "defeat_then_load.txt", "3831");
  ASSERT_TRUE(std::filesystem::exists(lost.path() / "00.sav")) << lost.read("out.txt");
  // A second, fresh process loads that save at start-up and stops at 150, 49 frames after its own
  // Enter at 101. Snapshots from two processes can be compared because setarch -R places both
  // alike in memory.
  play(fresh, "title_load.txt", "150", (lost.path() / "00.sav").string());
  expect_same(read(fresh, 150), read(lost, 3831));
}

// The base camp built on and the game saved, then that save loaded from the menu's system page,
// and the same save loaded at start-up: 50 frames after the slot's Enter each time.
TEST_F(ResetSnapshot, ASaveLoadedFromTheMenuAfterTheBaseHoldsWhatItHoldsLoadedAtStartUp) {
  fixtures::TempFolder played, fresh;
  play(played, "base_then_load.txt", "2370");
  // If the play left no 00.sav, the second play would have nothing to load, so that is asserted
  // first.
  ASSERT_TRUE(std::filesystem::exists(played.path() / "00.sav")) << played.read("out.txt");
  // The fresh process uses the same title_load script as the test above, with this play's save in
  // slot 0.
  play(fresh, "title_load.txt", "150", (played.path() / "00.sav").string());
  expect_same(read(fresh, 150), read(played, 2370));
}

}  // namespace
