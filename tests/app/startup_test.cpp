// Start-up and shut-down order.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/demo_scene.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/game_mode.h"
#include "core/mem_mgr.h"
#include "core/paths.h"
#include "core/random_r250.h"
#include "core/text_colours.h"
#include "core/text_input_field.h"
#include "g3d/grp3d_device.h"
#include "g3d/renderer.h"
#include "g3d/texture_file_cache.h"
#include "g3d/texture_file_cache_seams.h"
#include "platform/audio_seams.h"
#include "platform/automation.h"
#include "platform/automation_seams.h"
#include "platform/display.h"
#include "platform/display_seams.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "platform/window.h"
#include "platform/window_seams.h"
#include "tests/app/game_harness.h"
#include "sound/sfx_bank.h"
#include "sound/stream_manager.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/game_ini_writer.h"
#include "tests/fixtures/save_image_writer.h"
#include "data/item_list.h"
#include "ui/menu/menu_equip.h"
#include "ui/menu/menu_log.h"
#include "ui/menu/menu_pages.h"
#include "ui/menu/menu_system.h"
#include "ui/saves/save_load.h"
#include "ui/saves/save_summary.h"
#include "ui/title/title_screen.h"

namespace {

const std::string caption_error = "\xbf\xf9\xbb\x7e";  // "錯誤"

const std::vector<std::string> full_trace = {
    "------------Starting Init Game------------",
    "Grp3Ddraw -------------> ok",
    "Grp3Dput -------------> ok",
    "GrpInput -------------> ok",
    "Particle -------------> ok",
    "FightField -------------> ok",
    "PolyMemory -------------> ok",
    "ActMemory -------------> ok",
    "TswMemory -------------> ok",
    "Miles -------------> ok",
    "Stream -------------> ok",
    "bink   -------------> ok",
    "GDI-------------------> ok",
    "open_data -------------> ok",
    "------------End Init Game------------",
};

// The lines the shut-down's release of the map writes.
const std::vector<std::string> unload_trace = {"free_map",      "del_all_effect_list", "Act_Memoryer_Free",
                                               "FreePolyMemory", "Memoryer_Free",       "FreeMapMemory",
                                               "free_mark"};

// The trace up to and including the line that names a step.
std::vector<std::string> trace_through(const std::string& last) {
  std::vector<std::string> lines;
  for (const std::string& line : full_trace) {
    lines.push_back(line);
    if (line == last) break;
  }
  return lines;
}

TEST(InitGame, WritesEveryTraceLineInOrderIntoAFreshLog) {
  GameHarness game;
  game.dir().write("debug.txt", "a line of the last run \r\n");
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);

  std::vector<std::string> lines = game.log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Path:" + std::filesystem::current_path().string());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), full_trace);
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_TRUE(platform::recorded_boxes().empty());
  EXPECT_FALSE(platform::cursor_shown());
  EXPECT_GE(video_memory_budget, 0xA00000u);
  EXPECT_EQ(renderer.texture_budget(), video_memory_budget);
  EXPECT_EQ(g3d_texture_cache_size(), 2 * video_memory_budget);
  EXPECT_EQ(renderer.render_mode(), 6);
  EXPECT_EQ(g3d_texture_path(), game_dir + "\\TEX");
}

// The text colours in the screen's format: 0xRRGGBB cut to five bits a channel, then converted
// to the back buffer's layout.
TEST(InitGame, TextColoursFollowTheScreenLayout) {
  struct Case {
    platform::PixelMasks masks;
    std::uint16_t white, colour21, colour10;
  } cases[] = {
      {platform::masks_rgb565, 0xFFDF, 0xC28B, 0x041F},  // 21: 0xC05058, 10: 0x0080FF
      {platform::masks_rgb555, 0x7FFF, 0x614B, 0x021F},
  };
  for (const Case& c : cases) {
    platform::reset_display_config();
    platform::display_config().masks = c.masks;
    GameHarness game;
    ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
    EXPECT_EQ(text_colours[0], c.white);
    EXPECT_EQ(text_colours[21], c.colour21);
    EXPECT_EQ(text_colours[10], c.colour10);
    EXPECT_EQ(text_colours[39], 0);
    end_game();
  }
}

struct FailedStep {
  const char* missing_folder;
  const char* box_text;
  const char* last_ok_line;
  const char* loader_box = nullptr;  // the box the failing loader shows first, if any
};

class InitGameFailure : public ::testing::TestWithParam<FailedStep> {};

// A cache set-up that fails ends start-up with its box (after the loader's own, if it shows
// one) and the same line in the log; the shut-down that follows runs on the half-built state,
// twice without harm.
TEST_P(InitGameFailure, ShowsItsBoxLogsTheLineAndShutsDownHalfBuilt) {
  const FailedStep& step = GetParam();
  GameHarness game;
  std::filesystem::remove_all(game.dir().path() / step.missing_folder);

  ASSERT_EQ(game.start(), 0);

  const auto& boxes = platform::recorded_boxes();
  ASSERT_EQ(boxes.size(), step.loader_box ? 2u : 1u);
  if (step.loader_box) {
    EXPECT_EQ(boxes.front().text, step.loader_box);
  }
  EXPECT_EQ(boxes.back().text, step.box_text);
  EXPECT_EQ(boxes.back().caption, caption_error);
  std::vector<std::string> expected = trace_through(step.last_ok_line);
  expected.insert(expected.begin(), "Path:" + std::filesystem::current_path().string());
  expected.push_back(step.box_text);
  expected.insert(expected.end(), unload_trace.begin(), unload_trace.end());
  EXPECT_EQ(game.log_lines(), expected);
  EXPECT_TRUE(platform::window_destroyed(game.window()));
  EXPECT_TRUE(game.pump()) << "the destroyed window ends the message loop";
  EXPECT_TRUE(platform::cursor_shown());
  end_game();
  EXPECT_FALSE(game.has_file("User.cfg"));
}

INSTANTIATE_TEST_SUITE_P(
    CacheSetUps, InitGameFailure,
    ::testing::Values(
        // "InitPolyMemory 初始化失敗!!"
        // after "g3d_load_idx_ply(..)錯誤  找不到檔案"
        FailedStep{"MODEL", "InitPolyMemory \xaa\xec\xa9\x6c\xa4\xc6\xa5\xa2\xb1\xd1!!",
                   "FightField -------------> ok",
                   "g3d_load_idx_ply(..)\xbf\xf9\xbb\x7e  \xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7"},
        // "Init_3dAct 初始化失敗!!"
        FailedStep{"ACT", "Init_3dAct \xaa\xec\xa9\x6c\xa4\xc6\xa5\xa2\xb1\xd1!!",
                   "PolyMemory -------------> ok"},
        // "Init_Memoryer 初始化失敗!!"
        FailedStep{"ACT/all_sys.tsw", "Init_Memoryer \xaa\xec\xa9\x6c\xa4\xc6\xa5\xa2\xb1\xd1!!",
                   "ActMemory -------------> ok"}),
    [](const ::testing::TestParamInfo<FailedStep>& info) {
      std::string name = std::string("without_") + info.param.missing_folder;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A bank that cannot be opened (here its file is a folder) is logged and start-up goes on: the
// game runs silent, with no box.
TEST(InitGame, AnEffectBankThatCannotOpenIsOnlyLogged) {
  GameHarness game;
  std::filesystem::remove(game.dir().path() / "ACT" / "all.snd");
  std::filesystem::create_directory(game.dir().path() / "ACT" / "all.snd");

  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);

  std::vector<std::string> expected = full_trace;
  auto miles = std::find(expected.begin(), expected.end(), "Miles -------------> ok");
  expected.insert(miles, "OpenSfx \xaa\xec\xa9\x6c\xa4\xc6\xa5\xa2\xb1\xd1!!");  // "OpenSfx 初始化失敗!!"
  std::vector<std::string> lines = game.log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
  EXPECT_TRUE(platform::recorded_boxes().empty());
  EXPECT_FALSE(sfx_bank.is_open());
  EXPECT_EQ(GameMode, mode_title);
  end_game();
}

// The shut-down closes the streams, the bank and its output: the music and the effects playing
// stop, and a second shut-down finds them closed.
TEST(EndGame, ClosesTheMusicTheEffectsAndTheOutput) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  ASSERT_EQ(stream_manager.Play((game_dir + "\\Music\\theme.wav").c_str(), 1, 100, 1), 1);
  sfx_bank.Play(nullptr, 301, 127, 0, 0, 0);
  ASSERT_EQ(sfx_bank.playing_count(), 1);
  std::vector<std::int16_t> out(200);
  ASSERT_TRUE(platform::headless_audio_pull(out.data(), 100));

  end_game();
  EXPECT_FALSE(stream_manager.enabled());
  EXPECT_EQ(stream_manager.IsStopped(1), 1);
  EXPECT_FALSE(sfx_bank.is_open());
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  EXPECT_FALSE(platform::headless_audio_pull(out.data(), 100)) << "the output is closed";
  end_game();
  EXPECT_FALSE(sfx_bank.is_open());
}

struct WindowQuestion {
  const char* window_switch;
  platform::BoxAnswer answer;
  int boxes;
  int exclusive;
};

class InitGameWindowQuestion : public ::testing::TestWithParam<WindowQuestion> {};

TEST_P(InitGameWindowQuestion, IsAskedOnlyWhenGameIniOffersIt) {
  const WindowQuestion& c = GetParam();
  GameHarness game(c.window_switch[0] == '1');
  platform::queue_box_answer(c.answer);
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  ASSERT_EQ(static_cast<int>(platform::recorded_boxes().size()), c.boxes);
  if (c.boxes) {
    EXPECT_EQ(
        platform::recorded_boxes()[0].text,
        "\xa8\xcf\xa5\xce\xb5\xf8\xb5\xa1\xbc\xd2\xa6\xa1\xb6\xdc?(y/n),");  // "使用視窗模式嗎?(y/n),"
    EXPECT_EQ(platform::recorded_boxes()[0].caption, "\xb4\xa3\xa5\xdc");  // "提示"
    EXPECT_EQ(platform::recorded_boxes()[0].buttons, platform::BoxButtons::YesNo);
    // The host shows it as the game's screens draw their text, simplified (not 使用視窗模式嗎).
    EXPECT_EQ(platform::recorded_boxes()[0].shown_text, "使用视窗模式吗?(y/n),");
    EXPECT_EQ(platform::recorded_boxes()[0].shown_caption, "提示");
  }
  EXPECT_EQ(display_device.is_exclusive(), c.exclusive);
  EXPECT_EQ(platform::window_fullscreen(game.window()), c.exclusive == 1);
  end_game();
  EXPECT_FALSE(platform::window_fullscreen(game.window())) << "the desktop is given back";
}

INSTANTIATE_TEST_SUITE_P(Answers, InitGameWindowQuestion,
                         ::testing::Values(WindowQuestion{"0", platform::BoxAnswer::Yes, 0, 1},
                                           WindowQuestion{"1", platform::BoxAnswer::Yes, 1, 0},
                                           WindowQuestion{"1", platform::BoxAnswer::No, 1, 1}),
                         [](const ::testing::TestParamInfo<WindowQuestion>& info) {
                           std::string name = std::string("window_") + info.param.window_switch;
                           if (info.param.boxes)
                             name += info.param.answer == platform::BoxAnswer::Yes ? "_yes" : "_no";
                           return name;
                         });

// QORV_SEED replaces the calendar time as the seed, so that a scripted run replays exactly.
TEST(InitGame, SeedsTheRandomNumbersFromTheAutomationSeed) {
  std::vector<unsigned> draws[2];
  for (auto& run : draws) {
    GameHarness game;
    platform::set_random_seed(4242);
    ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
    for (int i = 0; i < 8; ++i) run.push_back(rand_below(60000));
    end_game();
  }
  init_random(4242);
  std::vector<unsigned> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(rand_below(60000));
  EXPECT_EQ(draws[0], expected);
  EXPECT_EQ(draws[1], expected);
}

// QORV_SCENE ends start-up in its demo scene instead of the title.
TEST(InitGame, TheAutomationSceneTakesThePlaceOfTheTitle) {
  GameHarness game;
  platform::set_scene_name("ui");
  const int started = init_game(game.window(), platform::program_instance());
  const int mode = GameMode;
  end_game();
  platform::set_scene_name("");
  demo_scene_handlers = {};  // the scene's handlers go with it
  ASSERT_EQ(started, 1);
  EXPECT_EQ(mode, mode_demo_scene);
}

// Several releases run twice within one shut-down, and shut-down itself can run twice (a second
// Destroy); every owned object is deleted once and forgotten.
TEST(EndGame, RunsTwiceAfterAFullStartWithoutHarm) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  ASSERT_NE(global_effect, nullptr);
  title_name_field = new TextInputField("", 16, 0, 0);
  GameMode = mode_battle;

  end_game();
  EXPECT_EQ(global_effect, nullptr);
  EXPECT_EQ(title_name_field, nullptr);
  EXPECT_EQ(GameMode, mode_field) << "a running battle is left first";
  EXPECT_EQ(d3d_device.initialised(), 0);
  EXPECT_FALSE(platform::window_fullscreen(game.window())) << "the desktop is given back";
  end_game();
  EXPECT_TRUE(platform::cursor_shown());
}

// The window closed while the menu shows its log page: the page's charts of the monsters met and
// the items obtained, built on entry, go with the rest.
TEST(EndGame, FreesTheChartsOfALogPageLeftOpen) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  free_fame();  // the fame records outlive a game: the charts start from these alone
  fame_add(1, 0, 0, fame_type_monster);
  fame_add(2, 1, 0, fame_type_object);
  menu_page = menu_page_log;
  enter_log_page();
  ASSERT_NE(log_monsters.next, nullptr);
  ASSERT_NE(log_items.next, nullptr);

  end_game();
  free_fame();
  menu_page = menu_page_bar;
  EXPECT_EQ(log_monsters.next, nullptr);
  EXPECT_EQ(log_items.next, nullptr);
}

// The window closed while the equipment page offers pieces: the pieces it took out of the bag
// are freed with the bag.
TEST(EndGame, FreesThePiecesTheEquipmentPageOffers) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  ASSERT_NE(add_item(&equip_candidates, 2, 1, 1), nullptr);

  end_game();
  EXPECT_EQ(equip_candidates.next, nullptr);
}

// The window closed while the save or the load screen, opened from the menu's system page, shows
// a used slot: the slot's thumbnail, read from its file when the screen opened, goes with the rest.
TEST(EndGame, FreesTheThumbnailsOfASaveOrLoadScreenLeftOpen) {
  struct Screen {
    const char* name;
    void (*call)(std::uint32_t, int, int);
    int mode;
  };
  for (const Screen& screen : {Screen{"save", call_save_system, mode_save}, Screen{"load", call_load_system, mode_load}}) {
    SCOPED_TRACE(screen.name);
    GameHarness game;
    kit::SaveKit save;
    save.thumbnail = kit::thumbnail_picture(0x7FFF);
    game.dir().write("Save/00.sav", fixtures::as_string(kit::save_slot_file(kit::save_image(save))));
    // A start and shut-down alone gives the heap figure every shut-down comes back to.
    ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
    end_game();
    const int blocks_held = mem_mgr.blocks_in_use();
    ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
    GameMode = mode_field;
    SFLB_call_menu_system(MODE_ENTER, 0, 0);
    menu_page = menu_page_system;
    screen.call(MODE_ENTER, 0, 0);
    ASSERT_EQ(GameMode, screen.mode);
    ASSERT_NE(save_summaries[0].thumbnail, nullptr);

    end_game();
    for (const SaveSummary& row : save_summaries) EXPECT_EQ(row.thumbnail, nullptr);
    EXPECT_EQ(mem_mgr.blocks_in_use(), blocks_held) << "every block the screens took is given back";
    menu_page = menu_page_bar;
    save_slot_list = ScrollList{};  // the slot list as the program starts it
    slot_list_state = SlotListState{};
  }
}

TEST(EndGame, RunsOnNothingBuilt) {
  GameHarness game;
  end_game();
  end_game();
  EXPECT_EQ(global_effect, nullptr);
}

}  // namespace
