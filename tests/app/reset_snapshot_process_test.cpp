// The game's reset, as the title after a lost battle runs it, leaves every global of the game as
// the title at start-up has it: the sample game is played in this process from an input script
// of input/ (into a battle that is lost, back to the title), and every variable of static storage
// the game's code defines is compared byte for byte between the two titles. What the game keeps
// for the run on purpose is on the kept-list below, one reason a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_tick.h"
#include "core/game_mode.h"
#include "platform/automation.h"
#include "platform/window.h"
#include "tests/app/game_harness.h"
#include "tests/app/global_snapshot.h"

namespace {

// What a game played leaves on purpose, by the global's name as `nm -C` prints it.
const std::map<std::string, std::string> kept = {
    {"game_clock", "the clock runs on; the reset sets it to 0 and the title counts from there"},
    {"play_time", "counted from the reset in whole seconds; the seconds' phase differs between the two titles"},
    {"game_state_words", "word 16 counts play seconds from the reset, like the play time"},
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
    {"fight_from_talk", "the talk battle's mark, set at each battle's start"},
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
    {"ai_range_end", "the battle AI's range, kept between battles on purpose"},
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
  while (platform::frames_counted() < frame) {
    if (game.pump()) return;
    frame_tick(game.window(), platform::program_instance());
  }
}

std::string describe(const std::vector<GlobalDifference>& differences) {
  std::ostringstream out;
  for (const GlobalDifference& d : differences)
    out << "  " << d.name << ": " << d.bytes_differing << " of " << d.size << " bytes, first at " << d.first_offset
        << "\n";
  return out.str();
}

struct Play {
  const char* name;
  const char* script;
  int first_title_frame;  // a frame of the title at start-up
  int again_title_frame;  // the same frame of the title after the game
};

class ResetSnapshot : public ::testing::TestWithParam<Play> {};

TEST_P(ResetSnapshot, TheTitleAfterAGameHoldsWhatTheTitleAtStartUpHolds) {
  std::string why;
  const std::vector<GameGlobal> globals = find_game_globals(QORV_GAME_GLOBALS, why);
  ASSERT_FALSE(globals.empty()) << why;
  GameHarness game(true);
  std::string script = QORV_INPUT_DIR;
  script += '/';
  script += GetParam().script;
  setenv("QORV_INPUT", script.c_str(), 1);
  setenv("QORV_SEED", "1", 1);
  ASSERT_TRUE(platform::init_automation(why)) << why;
  platform::use_virtual_time();
  ASSERT_TRUE(game.start());
  run_until_frame(game, GetParam().first_title_frame);
  ASSERT_EQ(GameMode, mode_title);
  const GlobalSnapshot first = take_snapshot(globals);
  run_until_frame(game, GetParam().again_title_frame);
  ASSERT_EQ(GameMode, mode_title);
  const GlobalSnapshot again = take_snapshot(globals);
  unsetenv("QORV_INPUT");
  unsetenv("QORV_SEED");
  std::vector<GlobalDifference> left;
  for (const GlobalDifference& d : compare_snapshots(globals, first, again))
    if (!kept.count(d.name)) left.push_back(d);
  EXPECT_TRUE(left.empty()) << "globals the game left from the game played:\n" << describe(left);
}

INSTANTIATE_TEST_SUITE_P(Plays, ResetSnapshot,
                         ::testing::Values(Play{"defeat", "play_through_defeat.txt", 19, 3700}),
                         [](const ::testing::TestParamInfo<Play>& info) { return std::string(info.param.name); });

}  // namespace
