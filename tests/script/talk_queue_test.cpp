// The talk event queue, the talk timer and the talk files' slots.
#include <cstring>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/mem_mgr.h"
#include "data/data_file.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "field/field_camera_state.h"
#include "field/scene_anim.h"
#include "field/role_path.h"
#include "field/role_path_seams.h"
#include "g3d/view_zoom.h"
#include "script/talk_files.h"
#include "script/talk_files_seams.h"
#include "script/talk_interpreter.h"
#include "script/talk_ops.h"
#include "script/talk_queue.h"
#include "script/talk_timer.h"
#include "script/text_slots.h"
#include "ui/cursor.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/script/script_test.h"

namespace talk_queue_test {
namespace {
using namespace script_test;

class TalkQueue : public ScriptTest {};

MapRole event(std::uint16_t id, std::uint16_t talk) {
  MapRole ev;
  ev.RoleID = id;
  ev.TALK = talk;
  return ev;
}

TEST_F(TalkQueue, AThirdSpeakerIsRefusedAndAKnownOneReplaced) {
  MapRole a = event(1, 5), b = event(2, 6), c = event(3, 7), a2 = event(1, 8);
  EXPECT_EQ(add_talks_proc(&a), 1);
  EXPECT_EQ(add_talks_proc(&b), 1);
  EXPECT_EQ(add_talks_proc(&c), 0);
  ASSERT_EQ(messages(), std::vector<std::string>{"Talk \xA8\xC6\xA5\xF3 \xA4x\xB6W\xB9L 2\xAD\xD3"});
  EXPECT_EQ(add_talks_proc(&a2), 1);
  EXPECT_EQ(find_talks_proc(1), 8);
  EXPECT_EQ(find_talks_proc(2), 6);
  EXPECT_EQ(talk_queue_used, 2);
  EXPECT_EQ(reload_talk_number, 8);
  EXPECT_TRUE(test_flag(flag_wall_test_off));
}

// A talk queued while another ran (a hand-over) starts without the last one's view return,
// text slots and walk height, and with the plain cursor.
TEST_F(TalkQueue, AQueuedTalkStartsWithoutWhatTheLastOneCarried) {
  MapRole a = event(1, 5), b = event(1, 6);
  add_talks_proc(&a);
  std::memcpy(text_slots[0], "AAA.", 4);
  text_slot_count = 1;
  view_return_busy = 1;
  next_path_y_step = 300.0f;
  cursor_act.qq = 10;
  talk_skip_save = 1;
  ASSERT_EQ(add_talks_proc(&b), 1);
  EXPECT_EQ(text_slot_count, 0);
  EXPECT_EQ(text_slots[0][0], 0);
  EXPECT_EQ(view_return_busy, 0);
  EXPECT_EQ(next_path_y_step, 0.0f);
  EXPECT_EQ(cursor_act.qq, 0);
  EXPECT_EQ(talk_skip_save, 0);
}

TEST_F(TalkQueue, TalkZeroIsRefusedSilently) {
  MapRole z = event(1, 0);
  EXPECT_EQ(add_talks_proc(&z), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(TalkQueue, DeletingAndFindingNeverGoBelowEmpty) {
  MapRole a = event(1, 5), none = event(0, 5);
  add_talks_proc(&a);
  del_talk_event(&none);
  EXPECT_EQ(talk_queue_used, 1);
  del_talk_event(&a);
  del_talk_event(&a);
  EXPECT_EQ(talk_queue_used, 0);
  EXPECT_EQ(find_talks_proc(0), 0) << "even with free slots, whose RoleID is 0";
}

TEST_F(TalkQueue, RestartZeroOnlyDropsTheEvents) {
  const int r = add_role(1001);
  MapRole a = event(1001, 5);
  add_talks_proc(&a);
  gmMapRole[r].X = 50.0f;  // moved after the scene was saved
  restart_talk(0);
  EXPECT_EQ(talk_queue_used, 0);
  EXPECT_EQ(gmMapRole[r].X, 50.0f);
}

TEST_F(TalkQueue, RestartPutsTheSceneBackAndQueuesTheTalkForTheLastSpeaker) {
  const int r = add_role(1001), other = add_role(1002);
  const float scale = view_scale, far = view_far;
  view_scale = 12.0f;
  view_far = 7000.0f;
  MapRole a = event(1001, 5);
  add_talks_proc(&a);
  gmMapRole[r].X = 50.0f;
  gmMapRole[other].Z = 60.0f;
  view_scale = 3.0f;  // zoomed and drawn nearer after the scene was saved
  view_far = 900.0f;
  const Camera camera = field_camera;
  field_camera.set_mode(camera_mode_frozen);  // the talk froze the camera
  set_flag(flag_input_captured);              // and held the input when the restart came
  restart_talk(9);
  EXPECT_EQ(gmMapRole[r].X, 0.0f);
  EXPECT_EQ(gmMapRole[other].Z, 0.0f) << "every role is put back";
  EXPECT_EQ(view_scale, 12.0f);
  EXPECT_EQ(view_far, 7000.0f);
  EXPECT_EQ(field_camera.get_mode(), camera.get_mode()) << "the camera of the talk's start";
  EXPECT_FALSE(test_flag(flag_input_captured)) << "the field takes keys again";
  EXPECT_EQ(find_talks_proc(1001), 9);
  field_camera = camera;
  view_scale = scale;
  view_far = far;
}

// A role the talk brought onto the map stays there through a restart: the restart puts back
// the roles the talk found, and the talk, run again, finds the newcomer where it stands.
TEST_F(TalkQueue, ARestartPutsBackTheRolesItSavedAndKeepsARoleBroughtInSince) {
  const int r = add_role(1001);
  MapRole a = event(1001, 5);
  add_talks_proc(&a);
  const int count = gmMapRoleCount;
  const int newcomer = add_role(1003);
  gmMapRole[newcomer].X = 70.0f;
  gmMapRole[r].X = 50.0f;
  restart_talk(9);
  EXPECT_EQ(gmMapRole[r].X, 0.0f);
  EXPECT_EQ(gmMapRoleCount, count + 1);
  EXPECT_EQ(int(find_role(1003)), newcomer);
  EXPECT_EQ(gmMapRole[newcomer].X, 70.0f);
}

// The reload dialog's check box asks the restart to leave the roles' paths running.
TEST_F(TalkQueue, RestartKeepsTheRolePathsOnlyWhenAsked) {
  const int r = add_role(1001);
  for (int keep : {0, 1}) {
    RolePath path;
    path.role = &gmMapRole[r];
    add_role_path(&path);
    reload_keep_paths = keep;
    MapRole a = event(1001, 5);
    add_talks_proc(&a);
    restart_talk(9);
    EXPECT_EQ(find_role_path(1001) != nullptr, keep == 1) << keep;
    del_all_role_path();
  }
  reload_keep_paths = 0;
}

TEST_F(TalkQueue, TheTimerCountsMinutesAndQueuesItsTalkAtExpiry) {
  MapRole a = event(1, 5);
  add_talks_proc(&a);
  set_talk_timer(90000, 44);
  EXPECT_TRUE(test_flag(flag_talk_countdown));
  struct Step {
    std::uint32_t at;
    int minutes;
  } steps[] = {{0, 1}, {29000, 1}, {30000, 1}, {31000, 0}, {60000, 0}};
  for (const Step& s : steps) {
    game_clock = 1000 + s.at;
    tick_talk_timer();  // seconds left from the previous tick
    tick_talk_timer();
    EXPECT_EQ(talk_timer_minutes(), s.minutes) << s.at;
  }
  game_clock = 1000 + 90000;
  tick_talk_timer();
  tick_talk_timer();
  EXPECT_FALSE(talk_timer.running);
  EXPECT_FALSE(test_flag(flag_talk_countdown));
  EXPECT_EQ(talk_queue_used, 1);
  EXPECT_EQ(find_talks_proc(timer_speaker), 44);
  EXPECT_EQ(find_talks_proc(1), 0);
}

// The screens draw the countdown at (520, 5) while it runs: the whole minutes left, as a number,
// there and nowhere else.
TEST_F(TalkQueue, TheCountdownDrawsTheMinutesLeftAtItsPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  constexpr std::uint16_t backdrop = 0x1234;
  set_talk_timer(150000, 44);
  tick_talk_timer();
  screen.clear(backdrop);
  talk_timer_minutes(520, 5);
  EXPECT_EQ(fake_font::last_rendered(), "2");
  EXPECT_GT(screen.count_other_than(backdrop, 520, 5, 560, 30), 0) << "at its place";
  EXPECT_EQ(screen.count_other_than(backdrop, 0, 0, 640, 480), screen.count_other_than(backdrop, 520, 5, 560, 30))
      << "nowhere else";
  set_talk_timer(0, 0);
  fake_font::release_game_fonts();
}

TEST_F(TalkQueue, AGapLongerThanTheTimeLeftExpiresAtTheNextTick) {
  set_talk_timer(5000, 44);
  game_clock += 2 * 3600 * 1000;  // a long battle, far past the time left
  tick_talk_timer();
  tick_talk_timer();
  EXPECT_EQ(find_talks_proc(timer_speaker), 44);
}

// The millisecond clock wraps every 49.7 days of the machine's uptime; a countdown running across
// the wrap still counts down one second a second and fires on time.
TEST_F(TalkQueue, TheCountdownRunsAcrossTheClocksWrap) {
  game_clock = 0xFFFFFFFFu - 4999;  // 5 seconds before the wrap
  set_talk_timer(10000, 44);
  tick_talk_timer();
  for (int second = 1; second <= 10; ++second) {
    game_clock += 1000;
    tick_talk_timer();
    EXPECT_EQ(talk_timer.seconds_left, 11 - second) << second;
    EXPECT_EQ(talk_timer_minutes(), 0);
    EXPECT_EQ(find_talks_proc(timer_speaker), 0) << second;
  }
  game_clock += 1000;
  tick_talk_timer();
  EXPECT_EQ(find_talks_proc(timer_speaker), 44);
  EXPECT_FALSE(talk_timer.running);
}

// A talk that leaves the queue before its end gives its speaker back: Space and clicks skip a
// role in a talk and the field holds it, so a speaker kept marked would never talk again.
TEST_F(TalkQueue, ATalkDroppedBeforeItsEndGivesItsSpeakerBack) {
  load_talk(5, "timed_wait 1000\nend\n");
  const int r = add_role(1001, state_turns_back);
  const int waiting = add_role(1002, state_held);  // held by another script; its own talk never started
  const struct Way {
    const char* name;
    void (*drop)();
  } ways[] = {{"the timer's expiry",
               [] {
                 set_talk_timer(1000, 44);
                 game_clock += 2000;
                 tick_talk_timer();
                 tick_talk_timer();
               }},
              {"the developer's restart", [] { restart_talk(0); }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    MapRole& ev = queue(5, 1001);
    run_talk(&ev);
    ASSERT_EQ(gmMapRole[r].STATE & (state_in_talk | state_held), state_in_talk | state_held) << "the talk waits";
    queue(5, 1002);
    way.drop();
    EXPECT_EQ(find_talks_proc(1001), 0);
    EXPECT_EQ(gmMapRole[r].STATE, state_turns_back);
    EXPECT_EQ(gmMapRole[waiting].STATE, state_held) << "a talk that never started gives back nothing";
    clear_talks_proc();
  }
}

TEST_F(TalkQueue, TalkNumbersPickTheirFileAndEntry) {
  struct Case {
    std::uint16_t n;
    int slot;
  } cases[] = {{0, -1}, {1, 0}, {499, 0}, {500, 1}, {1999, 3}, {2000, 4}, {5000, 4}, {5001, 5}, {8000, 5}, {8001, -1}};
  for (const Case& c : cases) EXPECT_EQ(talk_slot(c.n), c.slot) << c.n;
  // Each file's table is indexed by the global number - 1 and ends at 4 x its last number.
  load_talks({{499, fixtures::assemble_talk("end")}});
  load_talks({{500, fixtures::assemble_talk("0; end")}});
  load_talks({{2000, fixtures::assemble_talk("0; 0; end")}});
  load_talks({{8000, fixtures::assemble_talk("end")}});
  EXPECT_EQ(talk_script_start(499), 4u * 499);
  EXPECT_EQ(talk_script_start(500), 4u * 999);
  EXPECT_EQ(talk_script_start(2000), 4u * 5000);
  EXPECT_EQ(talk_script_start(8000), 4u * 8000);
  EXPECT_EQ(talk_script_start(498), 0u) << "no entry";
  EXPECT_EQ(talk_script_start(8001), 0u);
}

// A file loaded over its slot takes the old body's memory back; an entry whose start lies past
// the body, or inside the offset table (whose numbers are no script), starts no talk.
TEST_F(TalkQueue, ALoadOverASlotFreesTheOldBodyAndAStartPastTheBodyIsRefused) {
  load_talk(5, "end");
  const int blocks = mem_mgr.blocks_in_use();
  for (int i = 0; i < 3; ++i) load_talk(5, "end");
  EXPECT_EQ(mem_mgr.blocks_in_use(), blocks);

  const struct {
    const char* what;
    std::uint32_t start;
  } cases[] = {{"past the body", 0x7FFFFFF0u}, {"inside the table", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::Bytes image = fixtures::talk_file_image(0, {{5, fixtures::assemble_talk("end")}});
    const std::size_t entry = data_file_header_length + 4 * (5 - 1);
    for (std::size_t i = 0; i < 4; ++i) image[entry + i] = std::uint8_t(c.start >> (8 * i));
    ASSERT_TRUE(install_talk_file(0, image));
    EXPECT_EQ(talk_script_start(5), 0u);
  }
}

TEST_F(TalkQueue, ReloadingTheFilesRestartsTheQueuedTalks) {
  add_role(0xFF01);
  add_role(1);  // a role of the lowest number speaks too
  for (int slot = 0; slot < 6; ++slot) {
    std::map<std::uint16_t, fixtures::Bytes> scripts;
    if (slot == 0) scripts[5] = fixtures::assemble_talk("timed_wait 100; timed_wait 100; set_flag 600; end");
    dir.write(fixtures::talk_file_name(slot), fixtures::as_string(fixtures::talk_file_image(slot, scripts)));
  }
  open_talk_data();
  MapRole& ev = queue(5);
  MapRole& first_role = queue(5, 1);
  run_talk_queue();
  game_clock += 2000;
  run_talk_queue();
  ASSERT_GT(ev.talk_offset, ev.talk_start);
  ASSERT_GT(first_role.talk_offset, first_role.talk_start);
  fixtures::MapsDat db;
  db.map_names = {{101, "ab"}};
  dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
  reload_story_data();
  EXPECT_GT(maps_table(maps_map_names).size(), 0u) << "the map database is read again";
  EXPECT_EQ(ev.talk_start, 0u) << "starts again on fresh bodies";
  EXPECT_EQ(first_role.talk_start, 0u);
  run_talk(&ev);
  EXPECT_EQ(ev.talk_offset, ev.talk_start);
  for (int i = 0; i < 4; ++i) {
    game_clock += 2000;
    run_talk(&ev);
  }
  EXPECT_TRUE(test_flag(600)) << "the talk runs on the bodies read again";
}

// Each file read from the game folder serves the talk numbers of its own range.
TEST_F(TalkQueue, EachTalkFileServesItsOwnNumbers) {
  add_role(0xFF01);
  const std::uint16_t numbers[talk_file_count] = {5, 600, 1200, 1600, 3000, 6000};
  for (int slot = 0; slot < talk_file_count; ++slot) {
    const std::string source = "set_flag " + std::to_string(600 + slot) + "; end";
    dir.write(fixtures::talk_file_name(slot),
              fixtures::as_string(fixtures::talk_file_image(slot, {{numbers[slot], fixtures::assemble_talk(source)}})));
  }
  open_talk_data();
  EXPECT_TRUE(messages().empty());
  for (int slot = 0; slot < talk_file_count; ++slot) {
    SCOPED_TRACE(numbers[slot]);
    run_talk(&queue(numbers[slot]));
    EXPECT_TRUE(test_flag(600 + slot));
    clear_talks_proc();
  }
}

TEST_F(TalkQueue, MissingFilesAreReportedOneByOne) {
  open_talk_data();
  const auto lines = messages();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "open_talk1_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2Talks1-1.gll");
  EXPECT_EQ(lines[4], "open_talk2_data(..)\xBF\xF9\xBB~  \xB5L\xAAk\xB6}\xB1\xD2 TALKS2.gll");
}

// The developer's restart of a talk takes the scene's animations away with the rest of the
// scene; a restart to no talk drops only the queue.
TEST_F(TalkQueue, ARestartTakesTheScenesAnimationsAway) {
  for (const std::uint16_t talk : {0, 9}) {
    SCOPED_TRACE(talk);
    MapRole a = event(1001, 5);
    add_talks_proc(&a);
    AniNode node;
    node.flags = ani_moved_only;
    add_ani(&node);
    restart_talk(talk);
    EXPECT_EQ(gmAni.next == nullptr, talk != 0);
    del_all_ani();
    clear_talks_proc();
  }
}

// A restart to a talk closes the old talk's message boxes and their choices with the scene; a
// restart to no talk leaves them.
TEST_F(TalkQueue, ARestartClosesTheOldTalksBoxesAndChoices) {
  for (const std::uint16_t talk : {0, 9}) {
    SCOPED_TRACE(talk);
    MapRole a = event(1001, 5);
    add_talks_proc(&a);
    add_time_msg(320, 240, 0, 300, "old line", 0);
    TextButton choice;
    choice.right = choice.bottom = 10;
    add_tbutton(&choice);
    restart_talk(talk);
    EXPECT_EQ(talkmsg_count(), talk == 0 ? 1 : 0);
    EXPECT_EQ(tbutton_count, talk == 0 ? 1 : 0);
    del_all_talkmsg();
    del_all_tbutton();
    clear_talks_proc();
  }
}

}  // namespace
}  // namespace talk_queue_test
