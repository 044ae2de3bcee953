// The map change: its steps in order (the trace lines), the leader's placement, mounts and
// scale, the battle sequence, the music, the camera's fixed eye, the minimap, and the release.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/game_state_words.h"
#include "core/random_r250.h"
#include "core/user_cfg.h"
#include "battle/fame/fame.h"
#include "data/map_role.h"
#include "data/music_state.h"
#include "g3d/act_archive.h"
#include "g3d/act_archive_seams.h"
#include "data/role_rows.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "field/field_draw.h"
#include "field/map_effects.h"
#include "field/map_notes.h"
#include "field/minimap.h"
#include "field/role_draw.h"
#include "field/role_walk.h"
#include "field/talk_view.h"
#include "g3d/act_animation.h"
#include "field/role_move.h"
#include "g3d/effects/effect_list_seams.h"
#include "gfx2d/memoryer_seams.h"
#include "g3d/renderer.h"
#include "sound/music_director.h"
#include "sound/stream_manager.h"
#include "tests/fixtures/sample_village.h"
#include "tests/fixtures/wld_kit.h"
#include "tests/sound/sound_test.h"
#include "tests/field/sample_map_test.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/sample_models.h"
#include "tests/g3d/screen_device.h"
#include "tests/ui/placed_pictures.h"
#include "ui/screen_extras.h"

namespace {
using field_test::SampleMapTest;

const std::vector<std::string> step_names = {
    "free_map",       "del_all_effect_list", "Act_Memoryer_Free", "FreePolyMemory",
    "Memoryer_Free",  "FreeMapMemory",       "free_mark",         "read_music_id",
    "load_map[101]",  "GetBtlAreaTable",     "read_maps_role",    "set_chart_map"};

class MapChange : public SampleMapTest {
 protected:
  MapChange() {
    read_maps_role(0);  // the new game's roles: the leader's placement among them
    leader_id = gmMapRole[player_role_index].RoleID;
  }
  ~MapChange() override {
    party_riding = 0;
    for (int f : {flag_mechanism_1, flag_mechanism_2, flag_battle_sequence}) clear_flag(f);
  }

  // Moves the leader's placement to the map and enters it.
  void enter(std::uint16_t map, float x = 3000, float z = 1200, float dir = 90) {
    set_maps_role_map(leader_id, map);
    enter_map(map, x, 0, z, dir);
  }
  MapRole& leader() { return gmMapRole[player_role_index]; }
  // The trace lines of the map change, without the reports of other units between them.
  std::vector<std::string> steps() const {
    std::vector<std::string> out;
    for (const std::string& line : log_lines())
      if (std::find(step_names.begin(), step_names.end(), line) != step_names.end()) out.push_back(line);
    return out;
  }
  std::uint16_t leader_id = 0;
};

TEST_F(MapChange, TheStepsRunInOrderAndTheLeaderStandsWhereItWasSent) {
  enter(fixtures::sample_village, 3000, 1200, 450);
  EXPECT_EQ(steps(), step_names);
  EXPECT_EQ(map_record.map_number, fixtures::sample_village);
  EXPECT_EQ(map_record.map_ready, 1);
  EXPECT_EQ(map_load_in_progress, 0);
  EXPECT_EQ(leader().RoleID, leader_id);
  EXPECT_EQ(leader().X, 3000.0f);
  EXPECT_EQ(leader().Z, 1200.0f);
  EXPECT_EQ(leader().DIR, 450.0f);
  EXPECT_EQ(map_entry_pos.x, 3000.0f);
  EXPECT_EQ(map_entry_pos.dir, 450.0f);
  EXPECT_EQ(field_camera_state.target_point[1], leader().Y + 100.0f);
  EXPECT_EQ(field_camera.get_mode(), 1);
  EXPECT_EQ(shadow_instance.act, shadow_act);
  EXPECT_FALSE(test_flag(flag_leader_mounted));
  // The village's roles came with it.
  EXPECT_NE(find_role(1001), 0xFFFF);
}

// Whatever the leader was doing when it left, it arrives standing in its first pose, and the
// camera looks at it from the first frame.
TEST_F(MapChange, TheLeaderArrivesStandingInItsFirstPoseWithTheCameraOnIt) {
  leader().anim.qq = 2;
  field_camera_state.target_point[0] = field_camera_state.target_point[2] = -1.0f;
  enter(fixtures::sample_village, 3000, 1200, 90);
  EXPECT_EQ(leader().anim.qq, 0);
  EXPECT_EQ(field_camera_state.target_point[0], leader().X);
  EXPECT_EQ(field_camera_state.target_point[1], leader().Y + 100.0f);
  EXPECT_EQ(field_camera_state.target_point[2], leader().Z);
}

TEST_F(MapChange, TheReleaseEmptiesTheWorldAndLeavesNoNotesOrBounds) {
  enter(fixtures::sample_village);
  role_bounds.on = 1;
  unload_map();
  ASSERT_NE(map_world, nullptr);
  EXPECT_TRUE(map_world->objects.empty());
  EXPECT_EQ(map_world->lpCollArray, nullptr);
  EXPECT_TRUE(map_world->Mask.lpCollTri.empty());
  EXPECT_EQ(map_record.note_count, 0);
  EXPECT_TRUE(effect_list().empty());
  EXPECT_EQ(role_bounds.on, 0);
}

// A map whose file is missing loads nothing: the grid is still the last map's, and the leader,
// walking free of collisions, arrives moved by that grid's origin.
TEST_F(MapChange, AMapWithoutAFileKeepsTheLastMapsGridOrigin) {
  kit::WldSpec world = kit::village_world();
  world.grid.min[0] = 500.0f;
  world.grid.min[2] = 700.0f;
  dir.write("MODEL/MP00001.WLD", fixtures::as_string(kit::wld_file(world, kit::WldStorage::PackedLibrary)));
  enter(fixtures::sample_village);
  ASSERT_EQ(map_grid_origin[0], 500.0f);
  set_flag(flag_collisions_off);
  enter(209);
  clear_flag(flag_collisions_off);
  EXPECT_EQ(map_grid_origin[2], 700.0f);
  EXPECT_EQ(leader().X, 3500.0f);
  EXPECT_EQ(leader().Z, 1900.0f);
}

TEST_F(MapChange, TheReloadAfterABattleLoadsTheSameMapOnce) {
  enter(fixtures::sample_village);
  const float x = leader().X;
  unload_map();  // the battle's entry
  reload_map();
  EXPECT_EQ(map_record.map_number, fixtures::sample_village);
  EXPECT_EQ(map_record.note_count, 1);
  EXPECT_NE(map_world, nullptr);
  EXPECT_EQ(map_load_in_progress, 1);
  EXPECT_EQ(leader().X, x) << "the roles are left as they are";
  reload_map();  // without a release in between the notes are not doubled
  EXPECT_EQ(map_record.note_count, 1);
}

// The reload after a battle gives each trigger box back the marks the battle found: a box its talk
// switched off and re-armed still arms itself when the leader steps out, and one switched off
// for good stays off.
TEST_F(MapChange, TheReloadAfterABattleKeepsTheTriggerBoxesMarks) {
  for (bool rearmed : {true, false}) {
    SCOPED_TRACE(rearmed);
    enter(fixtures::sample_village);
    ASSERT_NE(map_record.notes, nullptr);
    const int event = map_record.notes->event;
    if (rearmed) rearm_map_note(std::uint16_t(event));
    enable_map_note(std::uint16_t(event), 0);  // its talk switches it off
    for (bool reload_without_release : {false, true}) {
      if (!reload_without_release) unload_map();  // the battle's entry
      reload_map();
      ASSERT_NE(map_record.notes, nullptr);
      EXPECT_EQ(map_record.notes->rearm, rearmed ? 1 : 0);
      EXPECT_EQ(map_record.notes->disabled, 1);
    }
    MapRole& p = leader();
    p.X = map_record.notes->x + 100000.0f;  // far outside the box
    check_map_notes(&p);
    EXPECT_EQ(map_record.notes->disabled, rearmed ? 0 : 1) << "stepping out arms only the re-armed box";
    enable_map_note(std::uint16_t(event), 1);
  }
}

// The reload after a battle sets the map's fog again (the battle had its own).
TEST_F(MapChange, TheReloadSetsTheMapsFogAgain) {
  enter(fixtures::sample_village);
  const std::uint32_t fogged = renderer.fog_of(0.98f);
  ASSERT_NE(fogged, 0xFF000000u) << "the village's fog reaches this depth";
  unload_map();  // the battle's entry
  renderer.set_vertex_fog(false);  // the battle's own fog
  reload_map();
  EXPECT_EQ(renderer.fog_of(0.98f), fogged);
}

TEST_F(MapChange, TheFixedEyeIsTakenOnlyWithBit0) {
  struct Case {
    std::uint32_t file_flags;
    int mode;
  };
  for (const Case& c : {Case{0x2, 1}, Case{0x3, 4}, Case{0x1, 4}}) {
    kit::MapFileSpec s;
    s.map = 210;
    s.map_act = kit::sample_village_act;
    s.file_flags = c.file_flags;
    s.fixed_eye = {100, 2000, 100, 0};
    write_map(s);
    field_camera_state.camera_mode = 0;
    field_camera.set_eye({0, 0, 0, 0});
    enter(210);
    EXPECT_EQ(field_camera.get_mode(), c.mode) << c.file_flags;
    EXPECT_EQ(field_camera_state.camera_mode, c.mode == 4 ? 4 : 0) << c.file_flags;
    if (c.mode != 4) continue;
    G3dVector eye;
    field_camera.update();  // the eye follows what it was given
    field_camera.get_eye(&eye);
    EXPECT_EQ(eye.x, 100.0f) << c.file_flags;
    EXPECT_EQ(eye.y, 2000.0f) << c.file_flags;
    EXPECT_EQ(eye.z, 100.0f) << c.file_flags;
  }
}

TEST_F(MapChange, Map12116DrawsThePartyAt0Point6OfItsSize) {
  kit::MapFileSpec s;
  s.map = map_small_roles;
  s.map_act = kit::sample_village_act;
  write_map(s);
  enter(map_small_roles);
  EXPECT_FLOAT_EQ(leader().scale, -0.4f);
  EXPECT_FLOAT_EQ(leader().anim_size, 0.6f * leader().anim.box.max.x);
}

// A role's collision radius is half the width of its model's box when its STATE has bit 8, 13 or
// 14, else 50; its head stands 15 below the box's top (the animation's base height added).
TEST_F(MapChange, ARolesCollisionRadiusAndHeadComeFromItsModelsBox) {
  kit::MapFileSpec s;
  s.map = 210;
  s.map_act = kit::sample_village_act;
  write_map(s);
  for (const std::uint32_t bit : {0x100u, 0x2000u, 0x4000u, 0u}) {
    SCOPED_TRACE(bit);
    set_maps_role_state(leader_id, 0x100 | 0x2000 | 0x4000, 0);
    if (bit) set_maps_role_state(leader_id, static_cast<std::uint16_t>(bit), 1);
    enter(210);
    const MapRole& r = leader();
    ASSERT_GT(r.anim.box.max.x, 0.0f) << "the leader's model gives a box";
    EXPECT_FLOAT_EQ(r.collision_radius, bit ? std::fabs(r.anim.box.max.x) / 2.0f : 50.0f);
    EXPECT_FLOAT_EQ(r.head_height, r.anim.box.max.y + r.anim.base_height - 15.0f);
  }
}

TEST(MountRules, FlagsMapsAndOutdoorsChooseTheMount) {
  struct Case {
    std::uint16_t map, flags;
    bool m1, m2;
    std::uint16_t act;
    float scale;
    bool bit_7;
  };
  const Case cases[] = {
      {500, 0, true, true, 0, 0, false},              // indoors: the party walks
      {500, map_outdoor, false, false, 0, 0, false},  // outdoors without a mount
      {500, map_outdoor, true, false, mount_horse_act, -0.05f, false},
      {500, map_outdoor, false, true, mount_act, -0.02f, false},
      {500, map_outdoor, true, true, mount_act, -0.02f, false},  // flag 7 wins
      {12114, 0, true, false, mount_horse_act, 0.3f, true},
      {13042, map_outdoor, true, true, mount_horse_act, 0.3f, true},
      {13042, 0, false, true, 0, 0, false},
      {14980, 0, true, true, mount_act, 0.5f, true},
      {14980, 0, false, true, mount_act, 0.5f, true},
  };
  for (const Case& c : cases) {
    const MountChoice m = choose_mount(c.map, c.flags, c.m1, c.m2);
    EXPECT_EQ(m.act, c.act) << c.map << " " << c.m1 << c.m2;
    EXPECT_FLOAT_EQ(m.scale, c.scale) << c.map;
    EXPECT_EQ(m.state_bit_7, c.bit_7) << c.map;
  }
}

TEST_F(MapChange, APartyArrivingMountedWalksIndoorsAndRidesOutdoors) {
  set_flag(flag_mechanism_2);
  enter(fixtures::sample_path, 1000, 3000);  // outdoor
  EXPECT_EQ(leader().anim.act, mount_act);
  EXPECT_EQ(party_riding, 1);
  EXPECT_TRUE(test_flag(flag_leader_mounted));
  EXPECT_EQ(leader().STATE & state_bit_7, 0u) << "the path's mount leaves bit 7 clear";
  leader().STATE |= state_bit_7;
  enter(fixtures::sample_village);
  EXPECT_EQ(leader().anim.act, walk_act);
  EXPECT_EQ(leader().STATE & state_bit_7, 0u) << "the role that arrived mounted walks with bit 7 clear";
  EXPECT_EQ(party_riding, 0);
  EXPECT_FALSE(test_flag(flag_leader_mounted));
}

// A map change lets go of the animations and pictures the map left had loaded: the village's own
// animation and a sparkle shown there are no longer held in their caches once the path is entered.
TEST_F(MapChange, TheMapLeftsAnimationsAreLetGo) {
  enter(fixtures::sample_village);
  ASSERT_TRUE(act_is_cached(kit::sample_village_act));
  ASSERT_NE(Memoryer_GetPic(kit::sample_sparkle_picture, 0), nullptr);
  enter(fixtures::sample_path, 1000, 3000);
  EXPECT_FALSE(act_is_cached(kit::sample_village_act));
  EXPECT_FALSE(memoryer_is_cached(kit::sample_sparkle_picture, 0));
  EXPECT_TRUE(act_is_cached(kit::sample_path_act));
}

TEST_F(MapChange, ABattleSequenceEndsOnAMapOutsideItsSeven) {
  for (int i = 0; i < battle_sequence_map_count; ++i) game_state_words[state_word_battle_maps + i] = 0;
  game_state_words[state_word_battle_maps + 6] = fixtures::sample_path;
  game_state_words[state_word_battles_left] = 3;
  set_flag(flag_battle_sequence);
  EXPECT_FALSE(ends_battle_sequence(fixtures::sample_path));
  enter(fixtures::sample_path, 1000, 3000);
  EXPECT_TRUE(test_flag(flag_battle_sequence));
  EXPECT_EQ(game_state_words[state_word_battles_left], 3u);
  enter(fixtures::sample_village);
  EXPECT_FALSE(test_flag(flag_battle_sequence));
  EXPECT_EQ(game_state_words[state_word_battles_left], 0u);
}

TEST_F(MapChange, TheSameMusicGoesOnAndAMapWithoutMusicIsSilent) {
  enter(fixtures::sample_village);
  EXPECT_EQ(music_ids[0], 1);
  EXPECT_EQ(music_director.requested_mode(), 1);
  // A stand-in for the village's music as it plays: a map change that started it again would
  // put the village's tune back in the slot.
  music_director.SetEntry("stand-in.mp3", 77, 0, 1, 1, 0);
  enter(fixtures::sample_village);
  EXPECT_EQ(music_ids[0], 1);
  EXPECT_EQ(music_director.entry(1, 0).stream_id, 77) << "the same two ids: nothing is started again";
  enter(fixtures::sample_path, 1000, 3000);
  EXPECT_EQ(music_params[0], 1);
  kit::MapFileSpec plain;
  plain.map = 300;
  plain.map_act = kit::sample_village_act;
  write_map(plain);
  enter(300);
  EXPECT_EQ(music_ids[0], 0);
  EXPECT_EQ(music_ids[1], 0);
  EXPECT_EQ(music_director.requested_mode(), 4);
  // The ids go, the repeat counts stay: the next battle's music still reads slot 0's.
  EXPECT_EQ(music_params[0], 1);
  music_params[0] = 0;
}

TEST_F(MapChange, ATalksMusicIsSilencedWithItsParameters) {
  music_ids[2] = 6, music_params[2] = 2;
  talk_music_mark = 0;
  enter(fixtures::sample_village);
  EXPECT_EQ(music_ids[2], 0);
  EXPECT_EQ(music_params[2], 0);
  EXPECT_EQ(music_ids[0], 1) << "then the map's own music";
  // Held by a running talk, the talk's music goes on.
  music_ids[3] = 6, music_params[3] = 2;
  talk_music_mark = 1;
  enter(fixtures::sample_path, 1000, 3000);
  EXPECT_EQ(music_ids[3], 6);
  EXPECT_EQ(music_params[3], 2);
  talk_music_mark = 0;
  music_ids[3] = music_params[3] = 0;
}

// A talk stores any mark it likes; only 1 holds its music over a map change, the value for which the
// map's music lookup keeps the talk's music too.
TEST_F(MapChange, OnlyAMusicMarkOfOneHoldsATalksMusicOverTheChange) {
  for (std::uint16_t mark : {2, 0xFFFF}) {
    SCOPED_TRACE(mark);
    music_ids[3] = 6, music_params[3] = 2;
    talk_music_mark = mark;
    enter(fixtures::sample_village);
    EXPECT_EQ(music_ids[3], 0);
    EXPECT_EQ(music_params[3], 0);
    EXPECT_EQ(music_ids[0], 1) << "the map's own music";
  }
  talk_music_mark = 0;
}

TEST_F(MapChange, TheVisitIsCountedOnceAChange) {
  const FameNode* before = fame_find(fixtures::sample_path, fame_type_map);
  const int points = before ? before->points : 0;
  enter(fixtures::sample_path, 1000, 3000);
  const FameNode* after = fame_find(fixtures::sample_path, fame_type_map);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->points, before ? points : 1);
}

// The step counter starts again when the map left had no encounters (its set is still the one
// in the record) or the new map has no battle area; otherwise it carries over.
TEST_F(MapChange, TheEncounterStepsStartAgainOnlyWithoutEncountersOnEitherSide) {
  enter(fixtures::sample_village);  // no encounter set, no battle area
  encounter_step_count = 50;
  enter(fixtures::sample_path, 1000, 3000);
  EXPECT_EQ(encounter_step_count, 0) << "the village had no encounters";
  encounter_step_count = 50;
  enter(fixtures::sample_path, 1000, 3000);
  EXPECT_EQ(encounter_step_count, 50) << "from the path to the path: the count goes on";
  enter(fixtures::sample_village);
  EXPECT_EQ(encounter_step_count, 0) << "the village has no battle area";
}

TEST_F(MapChange, TheLeadersMarkerTakesItsHeadingBeforeTheChange) {
  // The marker is placed before the change sets the scale: it takes the 1/30 of the map left.
  enter(fixtures::sample_village);
  leader().DIR = 450;  // the direction it had on the map left, once round and then 90
  enter(fixtures::sample_village, 3000, 1200, 200);
  const MinimapMarker* m = minimap.FindMarker(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->angle, 90.0f);
  EXPECT_EQ(m->colour, 0xFFFFFF00u);
  EXPECT_EQ(m->size, 5);
  EXPECT_EQ(m->kind, 0);
  EXPECT_EQ(m->x, 100) << "x times the scale 1/30";
  EXPECT_EQ(m->y, 40);
  EXPECT_FLOAT_EQ(minimap.scale(), 1.0f / 30);
  EXPECT_EQ(minimap.left(), 10);
  EXPECT_EQ(minimap.top(), 10);
  EXPECT_EQ(minimap.right(), 160);
  EXPECT_EQ(minimap.bottom(), 160);
}

TEST_F(MapChange, TheWeatherFollowsItsFlagsAndTheFieldsEffectsAreCleared) {
  struct Case {
    bool snow, rain;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(c.snow * 10 + c.rain);
    clear_flag(flag_switch_8), clear_flag(flag_rain);
    if (c.snow) set_flag(flag_switch_8);
    if (c.rain) set_flag(flag_rain);
    int id = 0;
    field_effects.add(1, 0, 0, 0, &id);
    enter(fixtures::sample_village);
    EXPECT_EQ(weather_emitters[0] != nullptr, c.snow);
    EXPECT_EQ(weather_emitters[1] != nullptr, c.rain);
    EXPECT_EQ(field_effects.size(), 0);
  }
  clear_flag(flag_switch_8), clear_flag(flag_rain);
  enter(fixtures::sample_village);
}

// A slot whose music name the database lacks: the title keeps its id, a map change forgets it.
TEST_F(MapChange, AMissingMusicNameIsKeptOnlyByTheTitle) {
  const struct {
    MissingMusic rule;
    int id_after;
  } cases[] = {{MissingMusic::kept, 200}, {MissingMusic::forgotten, 0}, {MissingMusic::silences, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.rule));
    music_ids[0] = 1, music_ids[1] = 200;  // the village's tune, and a number past the names
    music_ids[2] = 200;                    // a talk's, which the map's two slots leave alone
    start_music_slots(c.rule);
    EXPECT_EQ(music_ids[0], 1);
    EXPECT_EQ(music_ids[1], c.id_after);
    EXPECT_EQ(music_ids[2], 200);
    EXPECT_EQ(music_director.entry(1, 0).stream_id, 1);
    EXPECT_EQ(music_director.requested_mode(), 1);
  }
  clear_music_ids();
}

// The map change with the game's audio on the silent driver and a tune playing in the map slot.
class MapChangeMusic : public MapChange {
 protected:
  MapChangeMusic() {
    setenv("QORV_BACKEND", "headless", 1);
    platform::use_fake_clock(10000);
    const kit::Bytes snd = kit::make_all_snd({}), tune = kit::make_tone_wav(220, 3000);
    dir.write("ACT/all.snd", std::string(snd.begin(), snd.end()));
    dir.write("Music/playing.wav", std::string(tune.begin(), tune.end()));
    start_audio();
  }
  ~MapChangeMusic() override {
    close_audio();
    clear_music_ids();
    talk_music_mark = 0;
    music_director = MusicDirector{};
    platform::use_real_clock();
  }
  static void play() {
    play_music("playing.wav", playing, 0, 0, 1);
    switch_music(1, 0, 0);
    update_audio();
  }
  static constexpr int playing = 77;
};

// Music the map change silences stops at once, not over a fade: on a map without music, for a
// talk's music that no mark holds, and for a slot whose name the database lacks when the slot's
// rule silences it; a slot merely forgotten lets the tune fade.
TEST_F(MapChangeMusic, SilencedMusicStopsAtOnce) {
  kit::MapFileSpec plain;
  plain.map = 300;
  plain.map_act = kit::sample_village_act;
  write_map(plain);
  const struct {
    const char* what;
    std::uint16_t map;  // 0: the map's slots started again with a name the database lacks
    int talk_music;
    MissingMusic rule;
    bool stopped;
  } cases[] = {
      {"a map without music", 300, 0, MissingMusic::kept, true},
      {"a talk's music, unmarked", fixtures::sample_village, 3, MissingMusic::kept, true},
      {"a missing name that silences", 0, 0, MissingMusic::silences, true},
      {"a missing name forgotten", 0, 0, MissingMusic::forgotten, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    play();
    ASSERT_EQ(stream_manager.IsStopped(playing), 0);
    music_ids[2] = c.talk_music;
    if (c.map != 0) {
      enter(c.map);
    } else {
      music_ids[0] = 200;
      start_music_slots(c.rule);
    }
    EXPECT_EQ(stream_manager.IsStopped(playing), c.stopped ? 1 : 0);
    for (int frame = 0; frame < 200 && !stream_manager.IsStopped(playing); ++frame) update_audio();
  }
}

TEST(MinimapOffsets, ThreeMapsMoveTheirPicture) {
  struct Case {
    std::uint16_t map;
    int x;
  };
  for (const Case& c : {Case{101, 0}, Case{13030, 120}, Case{13051, 50}, Case{13060, 280}, Case{13061, 0}}) {
    EXPECT_EQ(minimap_picture_offset(c.map).x, c.x) << c.map;
    EXPECT_EQ(minimap_picture_offset(c.map).y, 0) << c.map;
  }
}

// Both of the sample's maps show their minimap: the leader's arrow in the middle of the map's
// picture (its animation's second item).
TEST_F(MapChange, TheSamplesMapsShowTheLeaderOnTheirMinimap) {
  for (std::uint16_t map : {fixtures::sample_village, fixtures::sample_path}) {
    SCOPED_TRACE(map);
    enter(map, 1000, 3000);
    EXPECT_EQ(minimap.tracked_id(), 1);
    EXPECT_NE(minimap.FindMarker(1), nullptr);
    EXPECT_EQ(minimap.picture().act, map_record.map_act);
    EXPECT_EQ(minimap.picture().qq, 1);
    EXPECT_FALSE(test_flag(flag_minimap_hidden));
  }
}

// Near its end a map change shows the loading bar twice: at nine tenths, then full (the fill
// reaches the track's far end and no further).
TEST_F(MapChange, TheLoadingBarShowsNineTenthsThenFull) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const int mode_before = GameMode;
  GameMode = mode_field;
  const int shown_before = platform::presented_frame_count();
  platform::keep_presented_frames(true);
  enter(fixtures::sample_village);
  const std::vector<platform::WindowSnapshot> shown = platform::kept_presented_frames();
  platform::keep_presented_frames(false);
  EXPECT_EQ(platform::presented_frame_count() - shown_before, 2);
  ASSERT_EQ(shown.size(), 2u);
  const std::optional<platform::WindowSnapshot> last = platform::last_presented_frame();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->pixels, shown[1].pixels);
  auto at = [](const platform::WindowSnapshot& f, int x, int y) { return f.pixels[std::size_t(y) * 640 + std::size_t(x)]; };
  const std::uint16_t fill = at(*last, 200, 436);
  EXPECT_NE(fill, 0);
  EXPECT_EQ(at(*last, 482, 436), fill) << "the fill reaches the track's far end";
  EXPECT_NE(at(*last, 490, 436), fill) << "and stops there";
  // The first frame shows nine tenths: the fill's first 254 of the track's 283 columns, then the
  // black track.
  for (int x = 200; x < 454; ++x) ASSERT_EQ(at(shown[0], x, 436), at(*last, x, 436)) << x;
  for (int x = 454; x < 482; ++x) ASSERT_EQ(at(shown[0], x, 436), 0) << x;
  GameMode = mode_before;
}

// Each map change shows its loading picture from the picture's first frame, also when the change
// before it drew the same picture: an animated loading picture starts over, it does not go on.
TEST_F(MapChange, EachChangeStartsItsLoadingPictureOver) {
  constexpr int loading_pictures_tsw = 9107;  // the sample's loading picture, the bar's fill and frame
  const std::vector<std::uint8_t> animated =
      kit::act_script("RF " + std::to_string(loading_pictures_tsw) +
                      "; TP 2; SI 0 0 64 48 64 48; PA 0; ED; PA 1; ED; PA 2; ED; OV");
  std::map<int, std::vector<std::uint8_t>> acts = kit::sample_act_blocks();
  acts[loading_picture_act] = kit::act_block({animated, animated, animated, animated, animated});
  kit::write_act_archives((dir.path() / "ACT").string(), acts);
  Close_3dAct();
  ASSERT_EQ(Init_3dAct(), 1);
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const int mode_before = GameMode;
  GameMode = mode_field;
  // The picture's corner, above the bar, as the first frame of a change shows it.
  auto first_shown = [&] {
    init_random(7);  // the same loading picture each time
    platform::keep_presented_frames(true);
    enter(fixtures::sample_village);
    const std::vector<platform::WindowSnapshot> shown = platform::kept_presented_frames();
    platform::keep_presented_frames(false);
    std::vector<std::uint16_t> corner;
    if (shown.size() != 2) return corner;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) corner.push_back(shown[0].pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return corner;
  };
  const std::vector<std::uint16_t> first = first_shown();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first_shown(), first);
  reset_loading_picture();
  GameMode = mode_before;
}

TEST_F(MapChange, OptionsSetTheirFlagsOnEveryEntry) {
  user_options[option_mission_hints] = 1;
  user_options[option_shadows] = 2;
  set_flag(flag_loading_bar_hidden);
  enter(fixtures::sample_village);
  EXPECT_TRUE(test_flag(flag_mission_hints));
  EXPECT_TRUE(test_flag(flag_shadows_off));
  EXPECT_FALSE(test_flag(flag_loading_bar_hidden));
  user_options[option_mission_hints] = 0;
  user_options[option_shadows] = 1;
  enter(fixtures::sample_village);
  EXPECT_FALSE(test_flag(flag_mission_hints));
  EXPECT_FALSE(test_flag(flag_shadows_off));
  EXPECT_EQ(shadow_instance.qq, 2) << "translucent shadows take the second picture";
}

// The mountain path is outdoors, where the leader is drawn at 0.6 of his size: everyone standing
// there is drawn at the same size, with a box as high as the figure, so that a person a step
// from the leader looks a step from him and not a step from the camera.
TEST_F(MapChange, ThePathsRolesAreDrawnAtTheLeadersOutdoorSize) {
  enter(fixtures::sample_path, 1000, 3000);
  const auto drawn_size = [](MapRole& r) {
    Take_3dActData(&r.anim);
    return role_model_scale(r) + r.anim.scale[1];
  };
  const float leader_size = drawn_size(leader());
  ASSERT_FLOAT_EQ(leader_size, 0.6f);
  int people = 0;
  for (int i = 0; i < gmMapRoleCount; ++i) {
    MapRole& r = gmMapRole[i];
    if (i == player_role_index || r.RoleID == 0 || r.RoleID >= 0xFF00) continue;
    SCOPED_TRACE(r.RoleID);
    ++people;
    EXPECT_FLOAT_EQ(drawn_size(r), leader_size);
    if (r.RoleID != fixtures::sample_gate_sign) {
      EXPECT_FLOAT_EQ(r.anim.box.max.y, 180.0f * leader_size);
    }
  }
  EXPECT_GE(people, 5);  // the messenger, the scribe, the merchant, the summoner, the gate's sign
}

// The village's signpost blocks the party round both its boards, and Space reaches it from every
// side where the party stands against it; the path's gate back to the village has a signpost too.
TEST_F(MapChange, TheSignpostsBlockRoundTheirBoardsAndSpaceReachesThemFromEverySide) {
  enter(fixtures::sample_village);
  const std::uint16_t sign = find_role(1004);
  ASSERT_NE(sign, 0xFFFF);
  MapRole& post = gmMapRole[sign];
  Take_3dActData(&post.anim);
  const struct {
    float dx, dz, dir;  // where the leader stands from the post, facing it
  } sides[] = {{135, 0, 270}, {-135, 0, 90}, {0, 135, 0}, {0, -135, 180}, {135, 60, 270}, {60, -135, 180}};
  for (const auto& side : sides) {
    SCOPED_TRACE(::testing::Message() << side.dx << "," << side.dz);
    leader().X = post.X + side.dx, leader().Z = post.Z + side.dz, leader().DIR = side.dir;
    const float toward_x = side.dx == 0 || std::abs(side.dz) > std::abs(side.dx) ? 0 : (side.dx > 0 ? -1 : 1);
    const float toward_z = toward_x != 0 ? 0 : (side.dz > 0 ? -1 : 1);
    EXPECT_TRUE(test_role_overlap(&leader(), 50 * toward_x, 0, 50 * toward_z, &post)) << "Space's probe";
    EXPECT_EQ(walk_role(&leader(), 8 * toward_x, 0, 8 * toward_z), int(sign)) << "a step into the boards";
  }
  set_maps_role_map(leader_id, fixtures::sample_path);
  enter_map(fixtures::sample_path, 1000, 0, 3000, 90);
  const std::uint16_t gate_sign = find_role(fixtures::sample_gate_sign);
  ASSERT_NE(gate_sign, 0xFFFF) << "a signpost by the path's gate";
  const MapRole& marker = gmMapRole[gate_sign];
  EXPECT_NE(marker.TALK, 0);
  EXPECT_LT(std::abs(marker.X - kit::sample_path_box[0]), 200.0f);
  EXPECT_LT(std::abs(marker.Z - kit::sample_path_box[1]), 500.0f);
}

// The map entered has the shadow picture of the shadow mode ready for the roles' shadows: its
// animation played to its first picture, which the drawing finds. The sample has no shadow
// picture: stand-in archives hold one, in three pictures told apart by their colour.
TEST_F(MapChange, TheShadowPictureOfTheModeIsReadyOnTheMapEntered) {
  const test_support::PlacedPictures pictures(dir.path() / "shadows", {{shadow_act, 3}});
  ASSERT_TRUE(pictures.ok());
  const int option_before = user_options[option_shadows];
  const struct {
    int option;
    std::uint16_t qq;
  } modes[] = {{0, 1}, {1, 2}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.option);
    user_options[option_shadows] = m.option;
    enter(fixtures::sample_village);
    EXPECT_EQ(shadow_instance.qq, m.qq);
    ASSERT_NE(shadow_instance.resource, 0u) << "played, not only named";
    EXPECT_EQ(shadow_instance.picture, m.qq) << "the picture of its own QQ";
    const TswPic* pic = Memoryer_GetPic(shadow_instance.resource, shadow_instance.picture);
    ASSERT_NE(pic, nullptr);
    EXPECT_NE(pic->image, nullptr);
  }
  user_options[option_shadows] = option_before;
}
// Leaving a map releases every texture the renderer holds for it: the next map starts with none.
TEST_F(MapChange, LeavingAMapReleasesItsTextures) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  enter(fixtures::sample_village);
  draw_field();
  ASSERT_GT(renderer.get_texture_count(), 0) << "the village's frame took its textures";
  unload_map();
  EXPECT_EQ(renderer.get_texture_count(), 0);
}

// Entering a map sets its fog, whatever the screen before left: the village's fog reaches far
// depths.
TEST_F(MapChange, EnteringAMapSetsItsFog) {
  renderer.set_vertex_fog(false);
  ASSERT_EQ(renderer.fog_of(0.98f), 0xFF000000u) << "no fog before";
  enter(fixtures::sample_village);
  EXPECT_NE(renderer.fog_of(0.98f), 0xFF000000u);
}

// Only the seven map words count: a map whose number the word after them holds still ends the
// battle sequence.
TEST_F(MapChange, ABattleSequenceReadsOnlyItsSevenMaps) {
  for (int i = 0; i < battle_sequence_map_count; ++i) game_state_words[state_word_battle_maps + i] = 0;
  const std::uint32_t after_before = game_state_words[state_word_battle_maps + battle_sequence_map_count];
  game_state_words[state_word_battle_maps + battle_sequence_map_count] = fixtures::sample_village;
  game_state_words[state_word_battles_left] = 3;
  set_flag(flag_battle_sequence);
  enter(fixtures::sample_village);
  EXPECT_FALSE(test_flag(flag_battle_sequence));
  EXPECT_EQ(game_state_words[state_word_battles_left], 0u);
  game_state_words[state_word_battle_maps + battle_sequence_map_count] = after_before;
}

// A party arriving mounted shows its mount from the first frame drawn after the change (a talk
// changes the map after the roles' update of its frame, right before the frame's draw): the
// leader's animation holds the mount's model, picture and box, none of the walk's. The sample's
// kite stands in for the mount.
TEST_F(MapChange, APartyArrivingMountedHoldsTheMountsPictureAtOnce) {
  std::map<int, std::vector<std::uint8_t>> acts = kit::sample_act_blocks();
  acts[mount_act] = acts.at(kit::sample_kite_act);
  kit::write_act_archives((dir.path() / "ACT").string(), acts);
  Close_3dAct();
  ASSERT_EQ(Init_3dAct(), 1);
  set_flag(flag_mechanism_2);
  enter(fixtures::sample_path, 1000, 3000);
  ActInstance mount;
  mount.act = mount_act;
  ASSERT_EQ(Take_3dActData(&mount), 1);
  ASSERT_EQ(mount.resource, kit::sample_kite_model);
  const ActInstance& a = leader().anim;
  EXPECT_EQ(a.resource, mount.resource);
  EXPECT_EQ(a.picture, mount.picture);
  EXPECT_EQ(a.kind, mount.kind);
  EXPECT_EQ(a.box.max.x, mount.box.max.x);
  EXPECT_EQ(a.box.max.y, mount.box.max.y);
}

// Whatever the run mode was, the leader arrives on a map running, and a first frame standing there
// keeps it running.
TEST_F(MapChange, TheLeaderArrivesRunningAndStandingKeepsTheRun) {
  for (bool ran_before : {false, true}) {
    SCOPED_TRACE(ran_before);
    run_mode = RunMode{};
    run_mode.flags[0] = run_mode.flags[1] = ran_before;
    enter(fixtures::sample_village);
    EXPECT_TRUE(run_mode.on());
    GameMode = mode_field;
    run_field();
    EXPECT_TRUE(run_mode.on());
  }
}

// The leader arrives set on the map's floor, its shadow under it from the first frame.
TEST_F(MapChange, TheLeaderArrivesOnTheFloorWithItsShadowUnderIt) {
  for (const auto& [x, z] : {std::pair{3000.0f, 1200.0f}, std::pair{2500.0f, 2000.0f}}) {
    SCOPED_TRACE(x);
    enter(fixtures::sample_village, x, z);
    G3dVector c{};
    for (const G3dVertex& v : leader().shadow_quad) c.x += v.x / 4, c.y += v.y / 4, c.z += v.z / 4;
    EXPECT_NEAR(c.x, x, 0.01);
    EXPECT_NEAR(c.z, z, 0.01);
    EXPECT_NEAR(c.y, leader().Y + 1, 0.01);
  }
}

}  // namespace
