// The battle's screens against reference frames, on the sample game's pictures: the command
// wheel of a party member's turn, the HUD during that turn (a long rage bar blinks), the monster
// data panel and the results' experience screen. Drawing a list makes its highlighted entry the
// chosen action, and a row without an entry chooses no item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "base/rules/escort.h"
#include "base/rules/resources.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/debug/fight_debug.h"
#include "battle/fight_globals.h"
#include "battle/fight_text.h"
#include "battle/talk/fight_talk.h"
#include "battle/hud/fight_hud.h"
#include "battle/units/fight_man.h"
#include "battle/menu/fight_menu.h"
#include "battle/results/fight_result.h"
#include "battle/results/fight_result_screen.h"
#include "battle/hud/monster_panel.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "data/level_tables.h"
#include "data/object_db.h"
#include "data/party.h"
#include "field/field_controller.h"
#include "gfx2d/big5_gb_table.h"
#include "g3d/act_draw.h"
#include "g3d/effects/afterimages.h"
#include "g3d/g3d_view.h"
#include "g3d/view_zoom.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/scripted_effects.h"
#include "gfx2d/game_fonts.h"
#include "tests/battle/sample_battle_scene.h"
#include "tests/field/village_scene.h"
#include "tests/fixtures/contrast.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/effects/effect_dat.h"
#include "tests/fixtures/sample_models.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/menu_kit.h"
#include "tests/fixtures/act_kit.h"
#include "g3d/act_archive.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/level_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/placed_pictures.h"
#include "ui/cursor.h"
#include "ui/number_draw.h"
#include "ui/screen_fade.h"

namespace {

using test_support::back_frame;

class BattleScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene_.ok());
    fake_font::install_game_fonts();
    battle_scene::set_up_screen_text();
    install_item_data(fixtures::objdata_gll({
        fixtures::ObjectRecord().name("sword"),
        fixtures::ObjectRecord().name("herb").kind(201).list_flags(0x40),
        // Counted in the herb's tab but shown by no battle list (another user class).
        fixtures::ObjectRecord().name("scroll").kind(201).list_flags(0x40).user_class(1),
        // Two arts of the magic list's first tab: one costs MP, one SP.
        fixtures::ObjectRecord().name("bolt").kind(303).list_flags(0x80)
            .tag(tag_costs, {fixtures::op16(0), fixtures::op16(5), fixtures::op16(0), fixtures::op8(0)}),
        fixtures::ObjectRecord().name("gust").kind(303).list_flags(0x80)
            .tag(tag_costs, {fixtures::op16(0), fixtures::op16(0), fixtures::op16(7), fixtures::op8(0)}),
    }));
    for (FightMan& u : gmFightMan) u.Reset();
    fight_clear_block();
    fight_menu_reset();
    ActMan = turn_unit = -1;
    set_up_battle();
  }
  void TearDown() override {
    free_item_list(&party_bag);
    for (FightMan& u : gmFightMan) u.Reset();
    fight_clear_block();
    fight_menu_reset();
    ActMan = turn_unit = -1;
    monster_info_shown = see_through_result = 0;
    fight_unit_effects.clear();
    afterimage_list.clear();
    talisman_trail.clear();
    screen_fade = ScreenFade{};
    for (int& slot : fight_party_slot) slot = 0;
    install_item_data({});
    fake_font::release_game_fonts();
  }
  // Two members at half HP and a quarter of their MP against two monsters; member 0's turn.
  void set_up_battle() {
    for (int i = 0; i < 2; ++i) {
      RoleData& r = roles_[i];
      r = RoleData{};
      std::strcpy(r.name, i == 0 ? "\xA7\x4A" : "\xA5\xD2");
      r.hp = 50, r.max_hp = 100;
      r.mp = 10, r.max_mp = 40;
      r.sp = 30, r.max_sp = 30;
      r.rage = 40 + 30 * i;
      r.equip[0] = 1;
      r.stats[stat_level] = std::uint16_t(4 + 3 * i);
      r.next_exp = 600;
      FightMan& u = gmFightMan[i];
      u.side = side_party;
      u.role = &r;
      u.portrait = std::uint16_t(i + 1);
      u.atb = 300 + 500 * i;
    }
    for (int k = 0; k < 2; ++k) {
      FightMan& u = gmFightMan[fight_first_enemy + k];
      u.side = side_enemy;
      std::strcpy(u.monster.NAME, "slime");
      u.monster.level = std::uint16_t(3 + k);
      u.monster.hp = 30, u.monster.max_hp = 60;
      u.monster.mp = 5, u.monster.max_mp = 9;
      u.monster.stats[combat_attack] = 12;
      u.atb = 200 * k;
    }
    fight_ally_count = 2;
    fight_enemy_count = 2;
  }
  static void clear_screen() { renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0); }
  static void expect_reference(const char* name) {
    const std::string failure = test_support::compare_with_reference(name, back_frame());
    EXPECT_TRUE(failure.empty()) << failure;
  }
  test_support::VillageScene scene_;
  RoleData roles_[2]{};
};

TEST_F(BattleScreens, TheCommandWheelOfAMembersTurn) {
  fight_open_menu(0);
  for (int f = 0; f < 40; ++f) {  // the slots fly out from the centre
    clear_screen();
    fight_cmd_draw(180, 150);
  }
  expect_reference("battle_command_wheel");
}

TEST_F(BattleScreens, TheHudDuringATurn) {
  fight_open_menu(0);
  talisman_gain(1, 2, 2, 320, 240);
  talisman_land();
  clear_screen();
  fight_hud_draw(100, 374);
  expect_reference("battle_hud_turn");
  // Past 32 pixels of rage the whole fill is drawn again, tinted by the blink: the second
  // member's bar (70 rage) changes colour where the first's (40) shows only its background.
  const test_support::Frame565 f = back_frame();
  const auto at = [&f](int x, int y) { return f.pixels[std::size_t(y) * 640 + std::size_t(x)]; };
  const int beyond_both = 80 + 45, bar_row = 374 + 12 + 3;
  EXPECT_NE(at(265 + beyond_both, bar_row), at(100 + beyond_both, bar_row));
}

// The acting member's panel lets the field show through its pulsing background whatever was drawn
// before the HUD: after an opaque draw the frame is the one drawn after a see-through one.
TEST_F(BattleScreens, TheActingPanelIsSeeThroughWhateverWasDrawnBefore) {
  fight_open_menu(0);
  const auto hud_over_grey = [](std::uint32_t blend_before) {
    renderer.draw_rect(0, 0, 640, 480, 0xFF808080u, 0);
    renderer.draw_rect(0, 0, 1, 1, 0xFF808080u, blend_before);  // the same grey
    fight_hud_reset();
    fight_hud_draw(100, 374);
    return back_frame().pixels;
  };
  EXPECT_TRUE(hud_over_grey(0) == hud_over_grey(2));
}

// A guest of the party (the pet) has no panel: its plate stands at the right, its top on row 5.
TEST_F(BattleScreens, TheGuestsPlateStandsAtTheTopRight) {
  const auto hud = [] {
    clear_screen();
    fight_hud_draw(100, 374);
    return back_frame();
  };
  const test_support::Frame565 without = hud();
  FightMan& pet = gmFightMan[2];
  pet.side = side_party;
  pet.SetGuest(1);
  pet.pet = 1;
  std::strcpy(pet.monster.NAME, "cat");
  pet.monster.hp = 10, pet.monster.max_hp = 20;
  fight_ally_count = 3;
  const test_support::Frame565 with = hud();
  fight_ally_count = 2;
  pet.Reset();
  int top = 480, left = 640;  // the first row and column the plate changed, right of the strip
  for (int y = 0; y < 480; ++y)
    for (int x = 400; x < 640; ++x)
      if (with.pixels[std::size_t(y) * 640 + std::size_t(x)] != without.pixels[std::size_t(y) * 640 + std::size_t(x)])
        top = std::min(top, y), left = std::min(left, x);
  EXPECT_EQ(top, 5);
  EXPECT_EQ(left, 500);
}

// The guest's HP gauge at (524, 30) fills HP / maximum x 84 columns, truncated; an HP of 0 or
// less still shows the fill's first column, and a unit without a maximum shows an empty gauge.
TEST_F(BattleScreens, TheGuestsGaugeFillsItsShareOf84ColumnsAndNoneWithoutAMaximum) {
  FightMan& pet = gmFightMan[2];
  pet.side = side_party;
  pet.SetGuest(1);
  pet.pet = 1;
  std::strcpy(pet.monster.NAME, "cat");
  fight_ally_count = 3;
  const auto gauge_row = [&](int hp, int max) {
    pet.monster.hp = hp, pet.monster.max_hp = max;
    clear_screen();
    fight_hud_draw(100, 374);
    const test_support::Frame565 f = back_frame();
    return std::vector<std::uint16_t>(f.pixels.begin() + 34 * 640 + 500, f.pixels.begin() + 34 * 640 + 640);
  };
  const std::uint16_t fill = gauge_row(20, 20)[524 - 500 + 42];
  const struct { int hp, max, columns; } cases[] = {
      {10, 20, 42}, {1, 3, 28}, {20, 20, 84}, {30, 20, 84}, {0, 20, 1}, {-5, 20, 1}, {10, 0, 0}, {0, 0, 0}, {10, -5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max);
    const std::vector<std::uint16_t> row = gauge_row(c.hp, c.max);
    EXPECT_EQ(std::count(row.begin(), row.end(), fill), c.columns);
    if (c.columns) {
      EXPECT_EQ(row[524 - 500], fill) << "the fill starts at the gauge's left edge";
    }
  }
  fight_ally_count = 2;
  pet.Reset();
}

// While a unit acts, the active-time strip lights the marker of each unit its command aims at;
// while nobody acts, none is lit.
TEST_F(BattleScreens, TheStripLightsTheMarkersOfTheCommandsTargets) {
  const auto strip = [] {
    clear_screen();
    fight_hud_draw(100, 374);
    const test_support::Frame565 f = back_frame();
    std::vector<std::uint16_t> out;  // the strip's column, left of the panels
    for (int y = 250; y < 480; ++y)
      for (int x = 0; x < 100; ++x) out.push_back(f.pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return out;
  };
  ActMan = 0;
  fight_action.target_count = 0;
  const auto plain = strip();
  fight_action.targets[0] = &gmFightMan[0];  // the acting member aims at itself
  fight_action.target_count = 1;
  EXPECT_NE(strip(), plain) << "the aimed-at member's marker is lit";
  ActMan = -1;
  EXPECT_EQ(strip(), plain) << "nobody acts: nothing is lit";
  fight_action = FightAction{};
}

// A full gauge shows, at the strip's top, its side's full marker (picture 1 of the markers for
// the party, 3 for the enemies) under the unit's portrait or icon.
TEST_F(BattleScreens, AFullGaugeShowsItsSidesMarkerAtTheStripsTop) {
  constexpr std::uint16_t markers = 9134, portraits = 9135, monster_icons = 9098;
  for (const int unit : {0, fight_first_enemy}) {
    SCOPED_TRACE(unit);
    FightMan& u = gmFightMan[unit];
    u.atb = 1000, u.atb_full = 1;
    u.gauge = ActInstance{};
    clear_screen();
    u.DrawGauge(50, 250, 0);
    const test_support::Frame565 shown = back_frame();
    clear_screen();
    if (unit == 0) {
      draw_act(markers, 1, 50, 260, 0);
      draw_act(portraits, std::uint16_t(u.portrait - 1), 15, 248, 0);
    } else {
      draw_act(markers, 3, 50, 260, 0);
      draw_act(monster_icons, u.portrait, 58, 246, 0);
    }
    EXPECT_EQ(shown.pixels, back_frame().pixels);
  }
}

// A settled gauge shows its owner's mark (frame side - 1) 30 pixels below its top talisman, the
// only one too.
TEST_F(BattleScreens, TheGaugeShowsItsOwnersMarkBelowTheTopTalisman) {
  for (const int side : {1, 2})
    for (const int count : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "side " << side << ", " << count << " talismans");
      fight_hud_reset();
      talisman_gain(std::uint16_t(side), 2, std::uint8_t(count), 320, 240);
      talisman_land();
      clear_screen();
      draw_talisman_gauge();
      const test_support::Frame565 shown = back_frame();
      clear_screen();
      for (int i = 0; i < count; ++i) draw_act(9144, 2, 0, 4 + 4 * i, 0);
      draw_act(9145, std::uint16_t(side - 1), 0, 4 + 4 * (count - 1) + 30, 0);
      EXPECT_EQ(shown.pixels, back_frame().pixels);
    }
  fight_hud_reset();
}

// The auto-battle mark and the list tabs tell the player what they mean: a word on each face,
// not a blank plate.
TEST_F(BattleScreens, TheAutoBattleMarkAndTheListTabsCarryWords) {
  const auto colours_in = [](int x0, int y0, int w, int h) {
    const test_support::Frame565 f = back_frame();
    std::set<std::uint16_t> colours;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) colours.insert(f.pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return colours.size();
  };
  fight_auto = 1;
  clear_screen();
  fight_hud_draw(100, 374);
  fight_auto = 0;
  EXPECT_GE(colours_in(35, 270, 40, 20), 3u) << "the auto mark: its plate, the word's ink and outline";
  fight_open_menu(0);
  fight_cmd_right();
  fight_cmd_confirm();  // the tools' second wheel
  fight_cmd_confirm();  // the items, on their second tab
  ASSERT_EQ(fight_menu_state, menu_items);
  clear_screen();
  fight_cmd_draw(180, 150);
  // The first tab, inside its frame, stands still beside the bouncing active one.
  EXPECT_GE(colours_in(120 + 5 + 3, 60 + 3 + 3, 24, 20), 3u) << "the first list tab";
}

TEST_F(BattleScreens, AnArtsCostShowsTheIconOfWhatItSpends) {
  constexpr std::uint16_t mp_art = 4, sp_art = 5;
  // The second row's icon, left of where the cost's digits begin: as listed, and with a given
  // frame of the icon drawn once more over it.
  const auto icon_of_row_1 = [](int icon) {
    clear_screen();
    fight_cmd_draw(180, 150);
    if (icon >= 0) draw_act(9081, std::uint16_t(icon), 120 + 180, 60 + 40 + 30, 0);
    const test_support::Frame565 f = back_frame();
    std::vector<std::uint16_t> box;
    for (int y = 130; y < 144; ++y)
      for (int x = 300; x < 310; ++x) box.push_back(f.pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return box;
  };
  for (const auto& [first, second, icon] : {std::tuple{mp_art, sp_art, 1}, std::tuple{sp_art, mp_art, 2}}) {
    SCOPED_TRACE(icon);
    free_item_list(&roles_[0].arts);
    add_item(&roles_[0].arts, first, 1, 1);
    add_item(&roles_[0].arts, second, 1, 1);  // the newer entry is listed first
    fight_open_menu(0);
    open_arts_list(0);
    ASSERT_EQ(fight_menu_state, menu_magic);
    const auto listed = icon_of_row_1(-1);
    EXPECT_EQ(listed, icon_of_row_1(icon));
    EXPECT_NE(listed, icon_of_row_1(3 - icon)) << "the other icon would show";
  }
  free_item_list(&roles_[0].arts);
}

TEST_F(BattleScreens, TheSecondWheelDimsSealedAndEmptySlots) {
  fight_open_menu(0);
  fight_cmd_left();
  fight_cmd_confirm();  // the left second wheel: 武術, 絕技 and two empty slots
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  fight_cmd_down();  // the highlight off the slot looked at
  const auto slot_pixel = [](int slot) {
    for (int f = 0; f < 40; ++f) {
      clear_screen();
      fight_cmd_draw(180, 150);
    }
    const test_support::Frame565 f = back_frame();
    return f.pixels[std::size_t(wheel_slot_y[slot] + 10) * 640 + std::size_t(wheel_slot_x[slot] + 10)];
  };
  const auto open = slot_pixel(0);
  const auto empty = slot_pixel(2);
  EXPECT_NE(open, empty) << "an empty slot is dimmed";
  StatusEntry sealed{};
  sealed.status_low = 0x20;
  gmFightMan[0].statuses.push_back(sealed);
  EXPECT_EQ(slot_pixel(0), empty) << "a sealed art's slot is dimmed like an empty one";
  gmFightMan[0].statuses.clear();
}

// On the second wheel weakness (status 0x8) dims 絕技 and the seal (0x20) does not; a dimmed
// slot keeps its name, where an empty slot, dimmed too, shows none.
TEST_F(BattleScreens, WeaknessDimsTheSpecialSlotWhichKeepsItsName) {
  fight_open_menu(0);
  fight_cmd_left();
  fight_cmd_confirm();  // the left second wheel: 武術, 絕技 and two empty slots
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  ASSERT_EQ(subwheel_cmds[1], cmd_special);
  const auto drawn = [] {
    for (int f = 0; f < 40; ++f) {
      clear_screen();
      fight_cmd_draw(180, 150);
    }
    return back_frame();
  };
  const auto at = [](const test_support::Frame565& f, int slot, int dx, int dy) {
    return f.pixels[std::size_t(wheel_slot_y[slot] + dy) * 640 + std::size_t(wheel_slot_x[slot] + dx)];
  };
  const struct {
    std::uint32_t status;
    bool dimmed;
  } cases[] = {{0x8, true}, {0x20, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    gmFightMan[0].statuses.clear();
    StatusEntry e{};
    e.status_low = c.status;
    if (c.status) gmFightMan[0].statuses.push_back(e);
    const test_support::Frame565 f = drawn();
    EXPECT_EQ(at(f, 1, 10, 10) == at(f, 2, 10, 10), c.dimmed) << "絕技's slot against the empty one";
    // The name's place beside the slot: ink where the empty slot beside has none.
    int name_ink = 0;
    for (int dy = -5; dy < 20; ++dy)
      for (int dx = 40; dx < 84; ++dx) name_ink += at(f, 1, dx, dy) != at(f, 2, dx, dy);
    EXPECT_GT(name_ink, 20) << "絕技 keeps its name";
  }
  gmFightMan[0].statuses.clear();
}

// Each battle frame drawn runs the results screen of its state: the victory's wait counts down
// by 2 with every frame.
TEST_F(BattleScreens, EachBattleFrameRunsTheResultsScreen) {
  fight_menu_state = result_victory;
  result_wait = result_wait_start;
  fight_draw();
  fight_draw();
  EXPECT_EQ(result_wait, result_wait_start - 4);
  fight_menu_state = 0;
  result_wait = result_wait_start;
}

TEST_F(BattleScreens, TheBattleViewTakesTheSharedNearPlane) {
  view_near = 150.0f;  // as the edit mode's K and J leave it
  fight_draw();
  view_near = 200.0f;
  ASSERT_NE(g3d_view_get_current(), nullptr);
  EXPECT_EQ(g3d_view_get_current()->centre.near_dist, 150.0f);
}

TEST_F(BattleScreens, TheOverlaysLineOfTheTurnShowsTheLastCameraScript) {
  set_flag(flag_debug_overlay);
  const auto line_7 = [](std::uint16_t cam) {
    fight_talk_cam_atk = cam;
    clear_screen();
    fight_debug_overlay();
    const test_support::Frame565 f = back_frame();
    return std::vector<std::uint16_t>(f.pixels.begin() + 145 * 640, f.pixels.begin() + 165 * 640);
  };
  const auto none = line_7(0);
  EXPECT_NE(line_7(789), none);
  clear_flag(flag_debug_overlay);
  fight_talk_cam_atk = 0;
}

// The overlay's lines stand in the screen's top-left corner, 5 pixels in, one every 20 pixels:
// the glyphs' ink, one pixel inside their cells, begins at column 6, and the first rows of the
// white, the yellow and the grey lines (0, 2 and 3) at 6, 46 and 66.
TEST_F(BattleScreens, TheOverlaysLinesStandFivePixelsInAndTwentyApart) {
  set_flag(flag_debug_overlay);
  clear_screen();
  fight_debug_overlay();
  const test_support::Frame565 f = back_frame();
  clear_flag(flag_debug_overlay);
  int left = 640;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (f.pixels[std::size_t(y) * 640 + std::size_t(x)] != 0) left = std::min(left, x);
  EXPECT_EQ(left, 6);
  const auto first_row = [&f](std::uint16_t colour) {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (f.pixels[std::size_t(y) * 640 + std::size_t(x)] == colour) return y;
    return -1;
  };
  EXPECT_EQ(first_row(65000), 6) << "white, line 0";
  EXPECT_EQ(first_row(65001), 46) << "yellow, line 2";
  EXPECT_EQ(first_row(55000), 66) << "grey, line 3";
}

// The overlay's hit line names a party character's hit; a guest's turn (slot 4 or 5) has no
// character behind it, and the line is left out.
TEST_F(BattleScreens, TheOverlaysHitLineShowsOnlyOnAPartyCharactersTurn) {
  set_flag(flag_debug_overlay);
  FightMan& guest = gmFightMan[4];
  guest.side = side_party;
  guest.guest = 1;
  const auto line_9 = [](int acting) {
    ActMan = acting;
    clear_screen();
    fight_debug_overlay();
    const test_support::Frame565 f = back_frame();
    return std::vector<std::uint16_t>(f.pixels.begin() + 185 * 640, f.pixels.begin() + 205 * 640);
  };
  const auto none = line_9(-1);
  EXPECT_NE(line_9(0), none) << "the first member's turn";
  EXPECT_EQ(line_9(4), none) << "a guest's turn";
  ActMan = -1;
  guest.Reset();
  clear_flag(flag_debug_overlay);
}

// With the overlay on, a battle frame draws the battle's own lines; the field's panel, which
// picks a map role under the pointer, stays out of it (the field's map is not loaded).
TEST_F(BattleScreens, TheBattleFrameLeavesTheFieldsOverlayOut) {
  set_flag(flag_debug_overlay);
  debug_picked_role = 3;
  fight_draw();
  EXPECT_EQ(debug_picked_role, 3) << "no field picking ran";
  debug_picked_role = -1;
  clear_flag(flag_debug_overlay);
}

// The acting member's panel pulses yellow: its background's red and green rise and fall together.
TEST_F(BattleScreens, TheActingPanelPulsesYellow) {
  fight_open_menu(0);
  fight_hud_reset();
  for (int f = 0; f < 26; ++f) {  // the pulse climbs to its top
    clear_screen();
    fight_hud_draw(100, 374);
  }
  const std::uint16_t px = back_frame().pixels[std::size_t(470) * 640 + 120];  // under the panel's picture
  const int red = px >> 11, green = (px >> 5) & 0x3F, blue = px & 0x1F;
  EXPECT_GT(red, 0) << std::hex << px;
  EXPECT_NEAR(green, 2 * red, 1) << std::hex << px;  // green has one bit more than red
  EXPECT_EQ(blue, 0) << std::hex << px;
}

// The pulse climbs by 3 a frame from 0 past 80 (to 81) and falls by 3 back to 0: a cycle of 54
// frames that the panel's shade repeats exactly.
TEST_F(BattleScreens, TheActingPanelsPulseRepeatsEveryFiftyFourFrames) {
  fight_open_menu(0);
  fight_hud_reset();
  std::vector<int> green;
  for (int f = 0; f < 3 * 54; ++f) {
    clear_screen();
    fight_hud_draw(100, 374);
    green.push_back((back_frame().pixels[std::size_t(470) * 640 + 120] >> 5) & 0x3F);
  }
  const int top = *std::max_element(green.begin(), green.end());
  EXPECT_GT(top, 2) << "the shade rises";
  for (std::size_t f = 0; f + 54 < green.size(); ++f) ASSERT_EQ(green[f], green[f + 54]) << "frame " << f;
  // Within one cycle the shade rises to its top at the middle and falls back to black.
  EXPECT_EQ(green[26], top) << "the 27th frame is the peak, 81";
  EXPECT_EQ(green[53], 0) << "back to 0 on the 54th frame";
}

TEST_F(BattleScreens, TheRageBlinkStepsOnceAFrameWhateverThePanels) {
  fight_open_menu(0);
  // A pixel of the second member's long rage bar (70 rage), where the blink tints the fill.
  const auto blinking_pixel = [] {
    const test_support::Frame565 f = back_frame();
    return f.pixels[std::size_t(374 + 12 + 3) * 640 + std::size_t(265 + 80 + 10)];
  };
  std::uint16_t first = 0;
  for (int f = 1; f <= 20; ++f) {
    clear_screen();
    fight_hud_draw(100, 374);
    if (f <= 5) {
      EXPECT_EQ(hud_rage_blink, f) << "two panels, one step";
    }
    if (f == 1) first = blinking_pixel();
  }
  EXPECT_NE(blinking_pixel(), first) << "the bar's tint follows the blink";
}

TEST_F(BattleScreens, TheFlyingTalismanLeavesAFadingTrailThatTheGaugeDraws) {
  afterimage_list.clear();
  talisman_gain(1, 2, 2, 320, 240);
  int most = 0;
  for (int f = 0; f < 200 && talisman_gauge.animating; ++f) {
    clear_screen();
    const TalismanSlot top = talisman_gauge.slots[1];
    draw_talisman_gauge();
    if (f == 0) {
      // The first copy: the talisman's picture of its element where it flies, on the screen.
      ASSERT_EQ(talisman_trail.size(), 1);
      const Afterimage& copy = talisman_trail.copies().front();
      EXPECT_EQ(copy.instance.act, 9144);
      EXPECT_EQ(copy.instance.qq, 2);
      EXPECT_EQ(copy.x, talisman_gauge.slots[1].x);
      EXPECT_EQ(copy.y, talisman_gauge.slots[1].y);
      EXPECT_NE(std::make_pair(top.x, top.y), std::make_pair(talisman_gauge.slots[1].x, talisman_gauge.slots[1].y))
          << "where it is after this frame's step";
      EXPECT_EQ(copy.instance.kind, act_kind_sprite);
      EXPECT_EQ(copy.alpha + copy.alpha_step, 255) << "drawn opaque, then one step of its fade";
    }
    most = std::max(most, talisman_trail.size());
  }
  EXPECT_EQ(afterimage_list.size(), 0) << "the units' afterimages are the scene's, under the HUD";
  EXPECT_GT(most, 1) << "a copy a frame while it flies";
  EXPECT_LT(most, 20) << "the copies fade behind it";
  for (int f = 0; f < 20; ++f) draw_talisman_gauge();
  EXPECT_EQ(talisman_trail.size(), 0);
}

// During target selection the target's plate (name and HP bar) shows at the top left for a
// standing enemy picked alone, 20 pixels further right while talismans are held; not for an
// ally, an all-enemies action or a fallen enemy.
TEST_F(BattleScreens, TheTargetPlateShowsForAStandingEnemyPickedAlone) {
  const auto inked = [](int x0, int x1) {
    const test_support::Frame565 f = back_frame();
    int n = 0;
    for (int y = 5; y < 30; ++y)
      for (int x = x0; x < x1; ++x) n += f.pixels[std::size_t(y) * 640 + std::size_t(x)] != 0;
    return n > 0;
  };
  const struct {
    const char* what;
    int target;
    std::uint8_t mode;
    bool fallen;
    int talismans;
    bool left, shifted;  // ink in x 10-29, in x 30-49
  } cases[] = {
      {"a standing enemy", fight_first_enemy, 0, false, 0, true, true},
      {"talismans held", fight_first_enemy, 0, false, 1, false, true},
      {"an ally", 1, 0, false, 0, false, false},
      {"every enemy", fight_first_enemy, 1, false, 0, false, false},
      {"a fallen enemy", fight_first_enemy, 0, true, 0, false, false},
  };
  for (const auto& c : cases) {
    fight_open_menu(0);
    fight_menu_state = menu_target;
    fight_main_target = c.target;
    chosen_action = ItemData{};
    chosen_action.target_mode = c.mode;
    gmFightMan[fight_first_enemy].SetDead(c.fallen ? 1 : 0);
    talisman_gauge.count = std::uint8_t(c.talismans);
    clear_screen();
    fight_cmd_draw(180, 150);
    EXPECT_EQ(inked(10, 30), c.left) << c.what;
    EXPECT_EQ(inked(30, 50), c.shifted) << c.what;
  }
  talisman_gauge.count = 0;
  gmFightMan[fight_first_enemy].SetDead(0);
}

// The plate's HP bar is the target's own gauge drawn at (x0 + 24, 30), x0 being the plate's
// left: the pixels its fill covers are those the gauge covers drawn there alone, also with the
// plate moved right for the talismans.
TEST_F(BattleScreens, TheTargetPlatesHpBarStandsUnderTheName) {
  // The pixels of the plate's corner (clear of the 3D marker) that a fill of 40 changes.
  const auto filled = [](const std::function<void(int)>& draw) {
    std::set<std::pair<int, int>> changed;
    clear_screen();
    draw(0);
    const test_support::Frame565 empty = back_frame();
    clear_screen();
    draw(40);
    const test_support::Frame565 full = back_frame();
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
        if (empty.pixels[i] != full.pixels[i]) changed.insert({x, y});
      }
    return changed;
  };
  FightMan& target = gmFightMan[fight_first_enemy];
  for (int talismans : {0, 1}) {
    const int x0 = talismans ? 30 : 10;
    fight_open_menu(0);
    fight_menu_state = menu_target;
    fight_main_target = fight_first_enemy;
    chosen_action = ItemData{};
    talisman_gauge.count = std::uint8_t(talismans);
    const auto on_plate = filled([&](int w) {
      target.hp_bar = w;
      fight_cmd_draw(180, 150);
    });
    const auto alone = filled([&](int w) { draw_gauge(9080, 1, x0 + 24, 30, w); });
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(on_plate, alone) << "talismans " << talismans;
  }
  talisman_gauge.count = 0;
}

// The target's plate as drawn: the enemy's name centred on the plate and its HP bar, here as
// the unit's drawing has brought it to half of its HP.
TEST_F(BattleScreens, TheTargetPlateCarriesTheNameAndTheHpBar) {
  gmFightMan[fight_first_enemy].hp_bar = hp_bar_length / 2;
  fight_open_menu(0);
  fight_menu_state = menu_target;
  fight_main_target = fight_first_enemy;
  chosen_action = ItemData{};
  clear_screen();
  fight_cmd_draw(180, 150);
  expect_reference("battle_target_plate");
}

// The battle draws the pointer while a menu state runs, and not once the mouse has stood still
// for 300 frames.
TEST_F(BattleScreens, TheIdlePointerIsNotDrawn) {
  const auto inked = [] {
    const test_support::Frame565 f = back_frame();
    int n = 0;
    for (int y = 200; y < 230; ++y)
      for (int x = 300; x < 330; ++x) n += f.pixels[std::size_t(y) * 640 + std::size_t(x)] != 0;
    return n > 0;
  };
  mouse_x = 300, mouse_y = 200;
  cursor_act = ActInstance{};
  cursor_act.act = 9001;  // the pointer, as the start-up sets it
  fight_open_menu(0);
  const struct {
    int state, hidden;
    bool drawn;
  } cases[] = {{menu_wheel, 0, true}, {menu_wheel, 1, false}, {menu_closed, 0, false}};
  for (const auto& c : cases) {
    fight_menu_state = c.state;
    pointer_hidden = c.hidden;
    clear_screen();
    fight_draw();
    EXPECT_EQ(inked(), c.drawn) << c.state << " " << c.hidden;
  }
  pointer_hidden = 0;
  mouse_x = mouse_y = 0;
  cursor_act = ActInstance{};
}

// The battle's pointer is the system's cursor animation (ACT 9001, as the start-up sets it) at
// the mouse, the picture every screen shows: not the command menu's marker model 9109.
TEST_F(BattleScreens, ThePointerIsTheSystemsCursorAtTheMouse) {
  const auto box = [] {
    const test_support::Frame565 f = back_frame();
    std::vector<std::uint16_t> out;
    for (int y = 200; y < 240; ++y)
      for (int x = 300; x < 340; ++x) out.push_back(f.pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return out;
  };
  ActInstance alone{};
  alone.act = 9001;
  ASSERT_EQ(Take_3dActData(&alone), 1) << "the sample's pointer animation";
  clear_screen();
  draw_act_instance(&alone, 300, 200, 0);
  const std::vector<std::uint16_t> pointer = box();
  ASSERT_NE(std::count(pointer.begin(), pointer.end(), 0), std::ptrdiff_t(pointer.size()));

  mouse_x = 300, mouse_y = 200;
  cursor_act = ActInstance{};
  cursor_act.act = 9001;
  fight_open_menu(0);
  fight_menu_state = menu_wheel;
  clear_screen();
  fight_draw();
  EXPECT_EQ(box(), pointer) << "the battle's frame draws the cursor's first picture at the mouse";
  mouse_x = mouse_y = 0;
  cursor_act = ActInstance{};
}

// The HUD lists the allied guests on the right, one plate a row from y 5: the pet (not in a solo
// scene's machine mode) and each called monster still standing.
TEST_F(BattleScreens, TheHudListsTheStandingGuestsOnTheRight) {
  const auto inked = [](int y0) {
    const test_support::Frame565 f = back_frame();
    int n = 0;
    for (int y = y0; y < y0 + 30; ++y)
      for (int x = 500; x < 620; ++x) n += f.pixels[std::size_t(y) * 640 + std::size_t(x)] != 0;
    return n > 0;
  };
  const struct {
    bool solo, guardian_down;
    std::vector<bool> rows;  // plates at y 5, 45, 85
  } cases[] = {{false, false, {true, true, false}}, {true, false, {true, false, false}}, {false, true, {true, false, false}}};
  for (const auto& c : cases) {
    for (int k : {2, 3}) {
      FightMan& g = gmFightMan[k];
      g.Reset();
      g.side = side_party;
      g.guest = 1;
      std::strcpy(g.monster.NAME, "guest");
      g.monster.hp = g.monster.max_hp = 10;
    }
    gmFightMan[2].pet = 1;
    gmFightMan[3].SetDead(c.guardian_down ? 1 : 0);
    fight_ally_count = 4;
    fight_flags = c.solo ? fight_solo_scene : 0;
    clear_screen();
    fight_hud_draw(100, 374);
    std::vector<bool> rows;
    for (int y : {5, 45, 85}) rows.push_back(inked(y));
    EXPECT_EQ(rows, c.rows) << c.solo << c.guardian_down;
  }
  fight_flags = 0;
}

// Only a body's advance plays its sound cue: drawing a sprite-sheet body plays none (and keeps it
// for the advance). A status icon is drawn as any animation: its draw in the HUD's row plays the
// icon's pending cue once.
TEST_F(BattleScreens, ABodysDrawPlaysNoSoundCueAndAStatusIconsDrawPlaysItsOwn) {
  static std::vector<int> played;
  played.clear();
  set_act_sound_player([](int sfx) { played.push_back(sfx); });
  FightMan& u = gmFightMan[fight_first_enemy];
  u.body = ActInstance{};
  u.body.act = 6002;  // the sample's sparkle: one cell of a sheet
  u.body.qq = 0;
  ASSERT_EQ(Take_3dActData(&u.body), 1);
  ASSERT_EQ(u.body.kind, act_kind_quad);
  u.body.sound = 77;
  u.Draw();
  EXPECT_EQ(played, std::vector<int>{}) << "the body's draw";
  EXPECT_EQ(u.body.sound, 77) << "kept for its advance";
  StatusEntry s;
  s.icon.act = 9144;
  s.icon.qq = 1;
  u.statuses.push_back(s);
  u.state = 0;
  u.statuses.back().icon.sound = 78;
  u.DrawStatusIcons();
  u.statuses.back().icon.sound = 79;
  u.DrawStatusIconsAt(10, 10);
  ASSERT_FALSE(played.empty()) << "the status icon in the HUD's row";
  EXPECT_EQ(played.back(), 79);
  EXPECT_EQ(u.statuses.back().icon.sound, 0) << "played once";
  set_act_sound_player(nullptr);
}

TEST_F(BattleScreens, TheTalismansThatFillTheGaugeLandOnTheTopSlot) {
  talisman_gain(1, 1, 1, 320, 240);
  talisman_land();
  talisman_gain(2, 2, 3, 320, 240);  // more of another element: every slot takes it
  ASSERT_EQ(talisman_count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(talisman_gauge.slots[i].element, 2) << "slot " << i << " in flight";
  int y = 0;
  for (int f = 0; f < 200 && talisman_gauge.animating; ++f) {
    y = talisman_gauge.slots[2].y;
    draw_talisman_gauge();
  }
  EXPECT_EQ(y, 4 + 4 * 2) << "where the top slot rests, where its burst plays";
  afterimage_list.clear();
}

TEST_F(BattleScreens, TheMonsterPanelShownAndHidden) {
  ItemData rec{};
  gmFightMan[7].GetMonsterRecord(&rec);
  see_through_result = 1;
  clear_screen();
  draw_monster_panel(&rec);
  expect_reference("battle_monster_panel");
  const test_support::Frame565 shown = back_frame();
  see_through_result = 0;
  clear_screen();
  draw_monster_panel(&rec);
  EXPECT_NE(back_frame().pixels, shown.pixels) << "the values give way to question marks";
}

// The panel shows the main target as it stands on the frame it is drawn: a blow taken between two
// frames shows in the next, and another target shows its own values.
TEST_F(BattleScreens, TheMonsterPanelFollowsTheMainTargetFrameByFrame) {
  see_through_result = 1;
  const auto panel_of = [](int unit) {
    ItemData rec{};
    gmFightMan[unit].GetMonsterRecord(&rec);
    clear_screen();
    draw_monster_panel(&rec);
    return back_frame().pixels;
  };
  const auto target_panel = [] {
    clear_screen();
    draw_target_monster_panel();
    return back_frame().pixels;
  };
  fight_main_target = fight_first_enemy + 1;
  EXPECT_TRUE(target_panel() == panel_of(fight_first_enemy + 1));
  gmFightMan[fight_first_enemy + 1].monster.hp = 12;
  EXPECT_TRUE(target_panel() == panel_of(fight_first_enemy + 1)) << "the blow shows";
  fight_main_target = fight_first_enemy;
  EXPECT_TRUE(target_panel() == panel_of(fight_first_enemy)) << "the other monster's values";
  fight_main_target = -1;
  clear_screen();
  const auto blank = back_frame().pixels;
  EXPECT_TRUE(target_panel() == blank) << "no main target, no panel";
}

// The panel's text is drawn without a background whatever colour another screen left on the
// shared font.
TEST_F(BattleScreens, TheMonsterPanelsTextHasNoBackgroundWhateverTheFontWasLeftWith) {
  ItemData rec{};
  gmFightMan[7].GetMonsterRecord(&rec);
  see_through_result = 1;
  font_20.set_back_color(0x001F);
  clear_screen();
  draw_monster_panel(&rec);
  font_20.set_back_color(GlyphFont::kNoBackground);
  expect_reference("battle_monster_panel");
}

TEST_F(BattleScreens, TheItemListChoosesItsHighlightedEntryAndARowWithoutOneChoosesNoItem) {
  add_item(&party_bag, 2, 3, 2);
  fight_open_menu(0);
  fight_cmd_right();
  fight_cmd_confirm();
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, menu_items);
  clear_screen();
  fight_cmd_draw(180, 150);
  EXPECT_EQ(chosen_item, 2);
  EXPECT_STREQ(chosen_action.NAME, "herb");
  menu_list.cursor_row = 1;  // past the one entry
  fight_cmd_draw(180, 150);
  EXPECT_EQ(chosen_item, 0);
  EXPECT_STREQ(chosen_action.NAME, "herb") << "the last highlighted entry stays chosen";
}

// The item list shows each entry's count beside its name; the magic list each art's MP or SP
// cost beside its cost icon.
TEST_F(BattleScreens, TheItemAndMagicListsShowCountsAndCosts) {
  add_item(&party_bag, 2, 3, 2);  // herb x3
  fight_open_menu(0);
  fight_cmd_right();
  fight_cmd_confirm();
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, menu_items);
  clear_screen();
  fight_cmd_draw(180, 150);
  expect_reference("battle_item_list");
  fight_menu_reset();
  fight_party_slot[0] = 1;  // the second character's wheel: 奇術 lists the arts
  add_item(&roles_[0].arts, 4, 1, 2);  // bolt, MP 5
  add_item(&roles_[0].arts, 5, 1, 2);  // gust, SP 7
  fight_open_menu(0);
  fight_cmd_left();
  fight_cmd_confirm();
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, menu_magic);
  clear_screen();
  fight_cmd_draw(180, 150);
  expect_reference("battle_magic_list");
  free_item_list(&roles_[0].arts);
}

TEST_F(BattleScreens, ARowTheListCountsButDoesNotShowTakesNoAction) {
  add_item(&party_bag, 3, 1, 2);  // the scroll: counted, not shown
  add_item(&party_bag, 2, 3, 2);
  fight_open_menu(0);
  fight_cmd_right();
  fight_cmd_confirm();
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, menu_items);
  ASSERT_EQ(menu_list.item_count, 2);
  clear_screen();
  fight_cmd_draw(180, 150);
  menu_list.cursor_row = 1;
  fight_cmd_draw(180, 150);
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, menu_items) << "nothing chosen, nothing done";
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, menu_items);
  EXPECT_EQ(find_item(&party_bag, 2)->count + find_item(&party_bag, 2)->new_count, 3);
  menu_list.cursor_row = 0;
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, menu_target) << "the shown herb still opens the targets";
}

TEST_F(BattleScreens, TheHerosLearnedSpellGetsItsBanner) {
  std::strcpy(result_learned_name, "\xA4\xF5");
  result_levelup_slot = 0;  // the hero: the first gmRoleData entry
  const auto banner_pixel = [](int state) {
    fight_menu_state = state;
    clear_screen();
    fight_result_update();
    return back_frame().pixels[std::size_t(345) * 640 + 320];
  };
  const auto without = banner_pixel(result_levelups);
  EXPECT_NE(banner_pixel(result_learned_banner), without);
  fight_menu_state = 0;
  result_levelup_slot = -1;
}

// The banner of a learned spell stands in the screen's middle, its line inside its frame.
TEST_F(BattleScreens, TheLearnedSpellsBannerStandsInTheMiddle) {
  std::strcpy(result_learned_name, "\xA4\xF5");
  result_levelup_slot = 0;
  // The level-up panels at rest behind it, as the level-up screen leaves them.
  const int rest[2][2] = {{100, 50}, {105, 55}};
  for (int i = 0; i < 2; ++i) {
    result_levelup_tweens[i] = Tween{};
    result_levelup_tweens[i].set_mode(1);
    result_levelup_tweens[i].set_move(rest[i][0], rest[i][1], rest[i][0], rest[i][1]);
    result_levelup_tweens[i].update();
  }
  fight_menu_state = result_learned_banner;
  clear_screen();
  fight_result_update();
  expect_reference("battle_learned_banner");
  fight_menu_state = 0;
  result_levelup_slot = -1;
  for (Tween& t : result_levelup_tweens) t = Tween{};
}

TEST_F(BattleScreens, TheResultsExperienceScreenWhileItCounts) {
  battle_exp = 1000;
  fight_party_slot[1] = 1;
  fight_menu_state = result_victory;
  result_wait = 0;
  for (int f = 0; f < 80; ++f) {  // the fades, then the panels and the title bar slide in
    clear_screen();
    fight_result_update();
    draw_fade();
  }
  ASSERT_EQ(fight_menu_state, result_experience);
  fight_cmd_confirm();
  for (int f = 0; f < 3; ++f) {
    clear_screen();
    fight_result_update();
  }
  EXPECT_EQ(roles_[0].exp, 250 + 187 + 140);
  expect_reference("battle_results_experience");
}

// A fallen member's portrait on the experience screen is the same portrait greyed where it
// stands, not beside it.
TEST_F(BattleScreens, AFallenMembersPortraitIsGreyedWhereItStands) {
  constexpr std::uint16_t portraits = 9018;
  constexpr int panel_x = 30;
  fight_party_slot[1] = 1;
  for (int i = 0; i < 2; ++i) {  // the panels at rest
    result_member_tweens[i] = Tween{};
    result_member_tweens[i].set_mode(1);
    result_member_tweens[i].set_move(panel_x, 140 * i + 60, panel_x, 140 * i + 60);
    result_member_tweens[i].update();
  }
  result_title_tween = Tween{};
  result_title_tween.set_mode(1);
  result_title_tween.set_move(0, 0, 0, 0);
  result_title_tween.update();
  const auto screen = [] {
    clear_screen();
    draw_experience_screen();
    return back_frame();
  };
  const test_support::Frame565 standing = screen();
  roles_[1].flags = 1;
  const test_support::Frame565 fallen = screen();
  roles_[1].flags = 0;
  screen();
  draw_act(portraits, 1, panel_x + 100, 140 + 185, blit_mode(10));
  EXPECT_NE(fallen.pixels, standing.pixels) << "greyed";
  EXPECT_EQ(fallen.pixels, back_frame().pixels);
  for (Tween& t : result_member_tweens) t = Tween{};
  result_title_tween = Tween{};
}

// The option lists of the defence and the resistance: the rows with their rage costs (a cost
// the actor's 40 rage cannot pay in the short colour), the highlighted row's bar and, for the
// resistance, the water and fire columns with the chosen one's bar.
TEST_F(BattleScreens, TheOptionListsShowTheirRowsCostsAndBars) {
  const struct {
    int state, rows, cursor, column;
    const char* reference;
  } cases[] = {{menu_defence, 5, 1, 0, "battle_option_list_defence"},
               {menu_resist, 3, 2, 1, "battle_option_list_resist"},
               {menu_resist, 3, 0, 0, "battle_option_list_resist_first_column"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    fight_open_menu(0);
    fight_menu_state = c.state;
    option_rows = c.rows;
    option_cursor = c.cursor;
    resist_column = c.column;
    clear_screen();
    fight_cmd_draw(180, 150);
    expect_reference(c.reference);
  }
  resist_column = option_cursor = option_rows = 0;
}

// The guardian panel: a slot for each formation house, the highlighted guardian's values and
// the arts it uses; an empty slot says there is no guardian.
TEST_F(BattleScreens, TheGuardianPanelShowsTheHighlightedGuardian) {
  ItemData& g = escort_data[0];
  g = ItemData{};
  std::strcpy(g.NAME, "slime");
  g.object_id = 2;
  g.kind = 110;
  g.level = 6;
  g.sp_cost = 12;
  g.max_hp = 240;
  g.stats[combat_attack] = 31, g.stats[combat_defence] = 22;
  g.stats[combat_magic_attack] = 17, g.stats[combat_magic_defence] = 9;
  g.ai_actions[0] = 4, g.ai_actions[1] = 5;  // bolt, gust
  escort_data[1] = ItemData{};
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  for (const auto& [cursor, reference] : {std::pair{0, "battle_guardian_panel"}, std::pair{1, "battle_guardian_panel_empty"}}) {
    SCOPED_TRACE(reference);
    guardian_cursor = cursor;
    clear_screen();
    fight_cmd_draw(180, 150);
    expect_reference(reference);
  }
  for (ItemData& e : escort_data) e = ItemData{};
  guardian_cursor = 0;
}

// Each guardian slot shows its guardian's kind badge: frame kind - 110, and frame 9 for kind 130;
// the slot under the cursor from the lit badges (ACT 9099), the others from ACT 9098.
TEST_F(BattleScreens, TheGuardianSlotsShowTheirKindsBadges) {
  fixtures::TempFolder dir(true);
  const test_support::PlacedPictures pictures(dir.path(), {{9098, 10}, {9099, 10}});
  ASSERT_TRUE(pictures.ok());
  for (ItemData& e : escort_data) e = ItemData{};
  escort_data[0].kind = 130;
  escort_data[1].kind = 112;
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  guardian_cursor = 0;
  clear_screen();
  fight_cmd_draw(180, 150);
  EXPECT_EQ(pictures.find(9099, 9), test_support::drawn_at(125, 85));
  EXPECT_EQ(pictures.find(9098, 2), test_support::drawn_at(125, 125));
  for (ItemData& e : escort_data) e = ItemData{};
}

// A slot whose guardian is on its way says it is being called.
TEST_F(BattleScreens, TheGuardianPanelSaysAGuardianIsBeingCalled) {
  for (ItemData& e : escort_data) e = ItemData{};
  guardians_called[0] = 1;
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  guardian_cursor = 0;
  clear_screen();
  fight_cmd_draw(180, 150);
  expect_reference("battle_guardian_panel_called");
  guardians_called[0] = 0;
}

// Each guardian slot's icon sits in its own slot: a guardian in the second slot changes the same
// pixels, forty rows lower, as the same guardian in the first slot (neither highlighted). The
// sample's pictures leave the kind badges empty, so what changes is the empty slot's mark.
TEST_F(BattleScreens, AGuardianInTheSecondSlotChangesTheFirstSlotsPixelsFortyRowsLower) {
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  guardian_cursor = -1;
  const auto panel = [](int slot) {
    for (ItemData& e : escort_data) e = ItemData{};
    if (slot >= 0) escort_data[slot].kind = 110;
    clear_screen();
    fight_cmd_draw(180, 150);
    return back_frame();
  };
  const test_support::Frame565 empty = panel(-1);
  std::vector<std::pair<int, std::uint16_t>> changed[2];  // (position, pixel) against the empty panel
  for (int slot = 0; slot < 2; ++slot) {
    const test_support::Frame565 f = panel(slot);
    for (std::size_t i = 0; i < f.pixels.size(); ++i)
      if (f.pixels[i] != empty.pixels[i]) changed[slot].push_back({int(i) - slot * 40 * 640, f.pixels[i]});
  }
  EXPECT_GT(changed[0].size(), 20u) << "the first slot's mark gives way";
  EXPECT_EQ(changed[1], changed[0]);
  for (ItemData& e : escort_data) e = ItemData{};
  guardian_cursor = 0;
}

// The level-up screen: the two panels slide in, then the line of the risen level and the stat
// rows, each risen value in its own colour with an up arrow; an unchanged row shows one value.
TEST_F(BattleScreens, TheLevelUpPanelShowsTheRisenValues) {
  install_exp_data(fixtures::level_gll({{{{5, {12, 6, 4, 3, 2, 0, 1, 0}, 0, 1500}}, {}, {}, {}}}));
  gmRoleData[0] = roles_[0];
  gmRoleData[0].exp = 700;  // past the 600 the next level asks
  gmRoleData[0].stats[stat_attack] = 20, gmRoleData[0].stats[stat_defence] = 15;
  gmRoleData[0].stats[stat_speed] = 9, gmRoleData[0].stats[stat_magic_attack] = 11;
  gmRoleData[0].stats[stat_magic_defence] = 8;
  gmFightMan[0].role = &gmRoleData[0];
  fight_party_slot[0] = 0, fight_party_slot[1] = 1;
  fight_menu_state = result_levelups;
  result_levelup_slot = -1;
  for (int f = 0; f < 80; ++f) {  // the panels slide in
    clear_screen();
    fight_result_update();
  }
  ASSERT_EQ(result_levelup_slot, 0);
  ASSERT_TRUE(result_levelup_tweens[0].is_done());
  expect_reference("battle_results_level_up");
  fight_menu_state = 0;
  result_levelup_slot = -1;
  result_levelup_effect = 0;
  gmFightMan[0].role = &roles_[0];
  gmRoleData[0] = RoleData{};
  close_exp_data();
}

// The spoils screen before its money is counted: what was won and what the party holds of the
// money and the three materials, each with its icon, and the objects won in a column.
TEST_F(BattleScreens, TheSpoilsScreenListsWhatWasWonBesideWhatIsHeld) {
  clear_spoils();
  add_spoil(1, 1);  // sword
  add_spoil(2, 3);  // herb
  battle_money = 120, battle_metal = 3, battle_wood = 0, battle_coal = 12;
  party_money = 4500, party_metal = 7, party_wood = 2, party_coal = 0;
  fight_menu_state = result_spoils;
  clear_screen();
  fight_result_update();
  expect_reference("battle_results_spoils");
  fight_menu_state = 0;
  clear_spoils();
  battle_money = battle_metal = battle_wood = battle_coal = 0;
  party_money = party_metal = party_wood = party_coal = 0;
}

// The defeat's last screen: its picture with the prompt to leave at the bottom right.
TEST_F(BattleScreens, TheDefeatPromptScreen) {
  fight_menu_state = result_defeat_prompt;
  result_fade_started = 1;  // the fade back in has started
  result_prompt_anim = ActInstance{};
  clear_screen();
  fight_result_update();
  expect_reference("battle_results_defeat_prompt");
  fight_menu_state = 0;
  result_fade_started = 0;
  result_prompt_anim = ActInstance{};
}

// Each member panel of the experience screen carries its sparkle (effect 1101) along its
// right-hand side as it slides in, the second panel's along its left.
TEST_F(BattleScreens, EachResultPanelCarriesItsSparkle) {
  fixtures::TempFolder effects;
  const auto bytes = kit::effect_dat_file({{1101, kit::sparkle_burst_def(0)}});
  effects.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((effects.path() / "ACT").string().c_str());
  RoleData third = roles_[1];
  FightMan& u = gmFightMan[2];
  u.side = side_party;
  u.role = &third;
  fight_party_slot[1] = 1, fight_party_slot[2] = 2;
  fight_menu_state = result_victory;
  result_wait = 0;
  for (int f = 0; f < 50 && fight_menu_state == result_victory; ++f) {  // the fade out
    fight_result_update();
    draw_fade();
  }
  ASSERT_EQ(fight_menu_state, result_experience);
  for (int f = 0; f < 4; ++f) {  // the panels on their way in
    clear_screen();
    fight_result_update();
    for (int p = 0; p < result_member_panels; ++p) {
      SCOPED_TRACE(testing::Message() << "frame " << f << " panel " << p);
      const ParticleEmitter* e = fight_unit_effects.get(result_panel_effects[p]);
      ASSERT_NE(e, nullptr);
      const int px = result_member_tweens[p].get_x(), py = result_member_tweens[p].get_y();
      EXPECT_EQ(e->position.x, float(p == 1 ? px - 60 : px + 700));
      EXPECT_EQ(e->position.y, float(py + 70));
    }
  }
  EXPECT_NE(result_member_tweens[0].get_x(), 0) << "still sliding";
  fight_menu_state = 0;
  fight_unit_effects.clear();
  set_effect_path((scene_.dir().path() / "ACT").string().c_str());
}

// The learned spell's banner starts its sparkle (effect 1101) at the banner's point on the
// screen's plane; a second banner starts the same sparkle again there rather than a new one.
TEST_F(BattleScreens, TheLearnedBannersSparkleStartsAtTheBannersPoint) {
  fixtures::TempFolder effects;
  const auto bytes = kit::effect_dat_file({{1101, kit::sparkle_burst_def(0)}});
  effects.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((effects.path() / "ACT").string().c_str());
  fight_unit_effects.clear();
  for (int& id : result_panel_effects) id = -1;
  for (const int x : {0, 40}) {
    SCOPED_TRACE(x);
    start_learned_banner(x, 340);
    ASSERT_EQ(fight_unit_effects.size(), 1);
    const ParticleEmitter* e = fight_unit_effects.get(result_panel_effects[0]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, float(x));
    EXPECT_EQ(e->position.y, 340.0f);
    EXPECT_EQ(e->position.z, 0.0f);
  }
  clear_special_effect_list(1);  // the banner
  fight_unit_effects.clear();
  for (int& id : result_panel_effects) id = -1;
  set_effect_path((scene_.dir().path() / "ACT").string().c_str());
}

// The defeat screen's picture says that the battle is lost, and the prompt the screen writes on
// it at (520, 440) in the 12-pixel font (colour 18, a dark blue) reads on the ground under it.
TEST_F(BattleScreens, TheDefeatPictureSaysTheBattleIsLostAndCarriesItsPrompt) {
  clear_screen();
  draw_act(9120, 0, 0, 0, 0);
  const test_support::Frame565 frame = back_frame();
  const auto rgb = [&](int x, int y) {
    const std::uint16_t p = frame.pixels[std::size_t(y) * 640 + std::size_t(x)];
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
  };
  // The prompt as the game's face draws it: x 520-622, y 440-452, with its shadow.
  double worst = 21;
  for (int y = 438; y < 455; ++y)
    for (int x = 518; x < 625; ++x) worst = std::min(worst, fixtures::contrast_ratio(text_colour_table[18], rgb(x, y)));
  EXPECT_GE(worst, 4.5) << "the prompt's ground";
  // A word across the middle of the screen stands out from the picture's ground.
  const std::uint32_t ground = rgb(4, 4);
  int standing_out = 0;
  for (int y = 160; y < 320; ++y)
    for (int x = 120; x < 520; ++x) standing_out += fixtures::contrast_ratio(ground, rgb(x, y)) >= 3.0;
  EXPECT_GE(standing_out, 1000) << "pixels of a word in the middle";
}

// The arrows beside a changed value (the level-up rows, the equipment preview) are arrows: a
// shape on a clear ground, one for a rise and another for a fall, not two squares.
TEST_F(BattleScreens, TheChangedValueArrowsAreArrowShapes) {
  std::vector<std::uint16_t> frames[2];
  for (std::uint16_t f = 0; f < 2; ++f) {
    clear_screen();
    draw_act(9068, f, 100, 100, 0);
    const test_support::Frame565 frame = back_frame();
    int drawn = 0;
    for (int y = 100; y < 112; ++y)
      for (int x = 100; x < 116; ++x) {
        const std::uint16_t p = frame.pixels[std::size_t(y) * 640 + std::size_t(x)];
        frames[f].push_back(p);
        drawn += p != 0;
      }
    SCOPED_TRACE(f);
    EXPECT_GT(drawn, 12) << "a shape";
    EXPECT_LT(drawn, 16 * 12 * 2 / 3) << "on a clear ground";
  }
  EXPECT_NE(frames[0], frames[1]) << "a rise and a fall look apart";
}


// A list of two entries with the second highlighted: each row's name and count, the second 30
// pixels below the first; the bar and the name drawn bold over the highlighted row; and that
// entry's help line under the list, in the help colour.
TEST_F(BattleScreens, TheItemListsHighlightedRowCarriesItsBarAndItsHelpLine) {
  install_item_data(fixtures::objdata_gll({
      fixtures::ObjectRecord().name("sword"),
      fixtures::ObjectRecord().name("herb").kind(201).list_flags(0x40).info("\xA6\x5E\xB4\x5F"),
      fixtures::ObjectRecord().name("salve").kind(201).list_flags(0x40).info("\xB8\xD1\xAC\x72\xA1\x41\xA6\x5E"),
  }));
  add_item(&party_bag, 2, 3, 2);   // herb x3
  add_item(&party_bag, 3, 12, 2);  // salve x12
  fight_open_menu(0);
  fight_cmd_right();
  fight_cmd_confirm();
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, menu_items);
  ASSERT_EQ(menu_list.item_count, 2);
  menu_list.cursor_row = 1;
  clear_screen();
  fight_cmd_draw(180, 150);
  EXPECT_NE(chosen_item, 0);
  expect_reference("battle_item_list_help_line");
}


// A unit's marker rides the strip at the share of its 140 pixels its gauge has filled, from the
// bottom; beside it a member's portrait, lit (picture portrait + 3 instead of portrait - 1)
// while the acting unit's command aims at the member.
TEST_F(BattleScreens, AMembersPortraitRidesItsGaugeAndLightsUpWhileAimedAt) {
  constexpr std::uint16_t markers = 9134, portraits = 9135;
  const auto drawn = [](const std::function<void()>& draw) {
    clear_screen();
    draw();
    return back_frame().pixels;
  };
  for (const int k : {0, 1}) {
    FightMan& u = gmFightMan[k];
    u.atb = 500, u.atb_full = 0;
    const int top = 250 + 140 - 70;  // half the gauge filled
    for (const int lit : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "member " << k << (lit ? ", aimed at" : ""));
      const std::uint16_t picture = std::uint16_t(lit ? u.portrait + 3 : u.portrait - 1);
      EXPECT_EQ(drawn([&] { u.DrawGauge(50, 250, lit); }), drawn([&] {
                  draw_act(markers, 0, 50, top + 10, 0);
                  draw_act(portraits, picture, 15, top - 2, 0);
                }));
    }
    EXPECT_NE(drawn([&] { u.DrawGauge(50, 250, 1); }), drawn([&] { u.DrawGauge(50, 250, 0); }))
        << "the lit portrait looks apart";
  }
}


// A name on a plate borrows the font's shadow for the plate colour and gives it back: a shadowed
// text drawn after it looks as it did before it, its shadow black.
TEST_F(BattleScreens, APlatesNameLeavesTheFontsShadowBlack) {
  const auto shadowed_word = [] {
    renderer.draw_rect(0, 0, 640, 480, 0xFFFFFFFF, 0);
    draw_text_at(font_16, 300, 200, "slime", text_colours[20], GLYPH_SHADOW);
    return back_frame().pixels;
  };
  const std::vector<std::uint16_t> before = shadowed_word();
  clear_screen();
  fight_plate_text(font_16, 100, 100, "slime");
  EXPECT_EQ(shadowed_word(), before);
}


// The rage blink climbs a step a frame to 30 and sinks back to 0, then climbs again.
TEST_F(BattleScreens, TheRageBlinkClimbsToThirtyAndSinksToNothing) {
  fight_hud_reset();
  fight_open_menu(0);
  std::vector<int> levels;
  for (int f = 0; f < 62; ++f) {
    fight_hud_draw(100, 374);
    levels.push_back(hud_rage_blink);
  }
  std::vector<int> want;
  for (int v = 1; v <= 30; ++v) want.push_back(v);
  for (int v = 29; v >= 0; --v) want.push_back(v);
  want.push_back(1), want.push_back(2);
  EXPECT_EQ(levels, want);
}


// Each further guest's plate stands 40 rows under the one before, and its name with it.
TEST_F(BattleScreens, EachGuestsNameStandsFortyRowsUnderTheOneBefore) {
  for (int k : {2, 3}) {
    FightMan& g = gmFightMan[k];
    g.side = side_party;
    g.SetGuest(1);
    std::strcpy(g.monster.NAME, "cat");
    g.monster.hp = 10, g.monster.max_hp = 20;
  }
  fight_ally_count = 4;
  // The first row right of the strip that changes when guest k is renamed; -1 when none does.
  const auto name_top = [](int k) {
    const auto hud = [] {
      clear_screen();
      fight_hud_draw(100, 374);
      return back_frame();
    };
    const test_support::Frame565 before = hud();
    std::strcpy(gmFightMan[k].monster.NAME, "kitten");
    const test_support::Frame565 after = hud();
    std::strcpy(gmFightMan[k].monster.NAME, "cat");
    for (int y = 0; y < 480; ++y)
      for (int x = 400; x < 640; ++x)
        if (after.pixels[std::size_t(y) * 640 + std::size_t(x)] != before.pixels[std::size_t(y) * 640 + std::size_t(x)])
          return y;
    return -1;
  };
  const int first = name_top(2), second = name_top(3);
  fight_ally_count = 2;
  ASSERT_GE(first, 5) << "the first name is drawn on its plate";
  EXPECT_EQ(second, first + 40);
}


// The scene's pictures of the given ACTs, every frame, replaced by one that reads one way only
// (the auto-battle mark's word), so that a mirrored draw of them shows; by_frame: frame f the
// list tab f % 3 instead (攻, 療, 輔), so that a wrong frame shows too.
void word_pictures(const test_support::VillageScene& scene, std::initializer_list<int> acts, bool by_frame = false) {
  constexpr int worded_picture = 9400 + 143, worded_w = 40, worded_h = 20, frames = 40;
  constexpr int tab_picture = 9400 + 138, tab_w = 30, tab_h = 26;
  Close_3dAct();
  auto blocks = kit::sample_act_blocks();
  blocks.merge(kit::sample_effect_act_blocks());
  for (const int act : acts) {
    std::vector<std::vector<std::uint8_t>> scripts;
    for (int f = 0; f < frames; ++f)
      scripts.push_back(by_frame ? kit::kit_frame_script(tab_picture, f % 3, tab_w, tab_h, 0, 0)
                                 : kit::kit_frame_script(worded_picture, 0, worded_w, worded_h, 0, 0));
    blocks[act] = kit::act_block(scripts);
  }
  kit::write_act_archives((scene.dir().path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  Set_3dActRenderer(&renderer);
}

// A unit's marker and its portrait or icon beside it are drawn as their pictures stand, never
// mirrored: with pictures that read one way only, the strip shows each as the picture has it, for
// a member, a called monster and an enemy, a full gauge or not, aimed at or not.
TEST_F(BattleScreens, AUnitsMarkerAndPortraitOnTheStripAreDrawnUnmirrored) {
  constexpr std::uint16_t markers = 9134, portraits = 9135, monster_icons = 9098, lit_icons = 9099;
  word_pictures(scene_, {markers, portraits, monster_icons, lit_icons});
  const auto drawn = [](const std::function<void()>& draw) {
    clear_screen();
    draw();
    return back_frame().pixels;
  };
  ASSERT_NE(drawn([] { draw_act(markers, 1, 50, 260, 0); }), drawn([] { draw_act(markers, 1, 50, 260, 1); }))
      << "the word reads one way only";
  enum Kind { member, called, enemy };
  const struct {
    int unit;
    Kind kind;
  } units[] = {{0, member}, {1, called}, {fight_first_enemy, enemy}};
  for (const auto& c : units)
    for (const bool full : {true, false})
      for (const int lit : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << (full ? ", full" : "") << (lit ? ", aimed at" : ""));
        FightMan& u = gmFightMan[c.unit];
        u.SetGuest(c.kind == called);
        u.atb = full ? 1000 : 500, u.atb_full = full;
        u.gauge = ActInstance{};
        const int top = 250 + 140 - (full ? 140 : 70);
        const std::uint16_t icons = lit ? lit_icons : monster_icons;
        EXPECT_EQ(drawn([&] { u.DrawGauge(50, 250, lit); }), drawn([&] {
                    draw_act(markers, std::uint16_t((c.kind == enemy ? 2 : 0) + (full ? 1 : 0)), 50, top + 10, 0);
                    if (c.kind == member)
                      draw_act(portraits, std::uint16_t(lit ? u.portrait + 3 : u.portrait - 1), 15, top - 2, 0);
                    else if (c.kind == called)
                      draw_act(icons, u.portrait, 15, top - 2, 0);
                    else
                      draw_act(icons, u.portrait, 58, top - 4, 0);
                  }));
        u.SetGuest(0);
      }
}

// Whether a frame shows act/qq at (x, y) as its picture stands: where the picture and its mirror
// image differ, the frame matches the picture more than the mirror image (text or a bar drawn
// over it may hide some of it).
bool shows_unmirrored(const std::vector<std::uint16_t>& frame, std::uint16_t act, std::uint16_t qq, int x, int y) {
  const auto alone = [&](BlitFlags flags) {
    renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0);
    draw_act(act, qq, x, y, flags);
    return test_support::back_frame().pixels;
  };
  const std::vector<std::uint16_t> plain = alone(0), mirrored = alone(BLIT_MIRROR_X);
  int as_is = 0, flipped = 0;
  for (std::size_t i = 0; i < plain.size(); ++i)
    if (plain[i] != mirrored[i]) as_is += frame[i] == plain[i], flipped += frame[i] == mirrored[i];
  return as_is > 2 * flipped;
}

// Whether nothing of act/qq at (x, y) is hidden or shifted in a frame: every pixel the picture
// draws there shows.
bool shows_whole(const std::vector<std::uint16_t>& frame, std::uint16_t act, std::uint16_t qq, int x, int y) {
  renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0);
  draw_act(act, qq, x, y, 0);
  const std::vector<std::uint16_t> alone = test_support::back_frame().pixels;
  int shown = 0;
  for (std::size_t i = 0; i < alone.size(); ++i) {
    if (alone[i] == 0) continue;
    if (frame[i] != alone[i]) return false;
    ++shown;
  }
  return shown > 0;
}

// The pictures of the battle's panels are drawn as they stand, never mirrored: with pictures
// that read one way only, the resistance and special lists' panels and column head, the guardian
// panel and its slot plates and marks, the experience screen's portraits, the level-up panel with
// its portrait and arrows, the results' background, the defeat picture and a long list's scroll
// bar each show as the picture has it, where the screen places it.
TEST_F(BattleScreens, ThePanelsPicturesAreDrawnUnmirrored) {
  constexpr std::uint16_t list_panel = 9137, guardian_panel = 9146, costs = 9081, arrows = 9068, no_guardian = 9069,
                          lit_kind_icons = 9099, result_portraits = 9018, levelup_panels = 9141,
                          result_backgrounds = 9140, defeat_picture = 9120;
  word_pictures(scene_, {list_panel, guardian_panel, costs, arrows, no_guardian, lit_kind_icons, result_portraits,
                         levelup_panels, result_backgrounds, defeat_picture});
  struct Place {
    std::uint16_t act, qq;
    int x, y;
    bool whole = false;  // nothing over it: every pixel of it shows, where it stands
  };
  const auto rest = [](Tween& t, int x, int y) {
    t = Tween{};
    t.set_mode(1);
    t.set_move(x, y, x, y);
    t.update();
  };
  const struct {
    const char* what;
    std::function<void()> draw;
    std::vector<Place> places;
  } cases[] = {
      {"the resistance list",
       [] {
         fight_open_menu(0);
         fight_menu_state = menu_resist;
         option_rows = 3, option_cursor = 2, resist_column = 1;  // the bar over the second head
         fight_cmd_draw(180, 150);
       },
       {{list_panel, 0, 120, 90}, {guardian_panel, 1, 120, 50}}},
      {"the guardian panel",
       [] {
         escort_data[0] = ItemData{};
         std::strcpy(escort_data[0].NAME, "slime");
         escort_data[0].object_id = 2, escort_data[0].kind = 110;
         escort_data[1] = ItemData{};
         fight_open_menu(0);
         fight_menu_state = menu_guardians;
         guardian_cursor = 0;
         fight_cmd_draw(180, 150);
       },
       {{guardian_panel, 0, 170, 80}, {guardian_panel, 1, 110, 80}, {no_guardian, 2, 125, 125},
        {lit_kind_icons, std::uint16_t(get_kind_badge(110)), 125, 85},
        {costs, 2, 350, 100}, {costs, 0, 190, 130}, {arrows, 1, 350, 85}}},
      {"the experience screen",
       [&] {
         fight_party_slot[1] = 1;
         for (int i = 0; i < 2; ++i) rest(result_member_tweens[i], 30, 60 + 140 * i);
         rest(result_title_tween, 0, 0);
         draw_experience_screen();
       },
       {{result_portraits, 0, 130, 185}, {result_portraits, 1, 130, 325}}},
      {"the level-up panel",
       [&] {
         result_levelup_slot = 0;
         rest(result_levelup_tweens[0], 100, 50);
         rest(result_levelup_tweens[1], 105, 300);
         result_levelup_backup = RoleData{};
         const RoleData kept = gmRoleData[0];
         gmRoleData[0].max_hp = 200;  // the first row rose: its arrow
         draw_levelup_panel();
         gmRoleData[0] = kept;
       },
       {{levelup_panels, 0, 100, 50}, {levelup_panels, 1, 105, 300}, {result_portraits, 0, 160, 420},
        {arrows, 0, 360, 85}}},
      {"the special list",
       [] {
         fight_open_menu(0);
         fight_menu_state = menu_special;
         fight_cmd_draw(180, 150);
       },
       {{list_panel, 0, 120, 60}}},
      {"the results' background", [] { draw_result_background(); }, {{result_backgrounds, 2, 0, 0}}},
      {"the defeat prompt",
       [] {
         fight_menu_state = result_defeat_prompt;
         result_fade_started = 1;  // the fade back in has started
         result_prompt_anim = ActInstance{};
         fight_result_update();
         result_fade_started = 0;
         result_prompt_anim = ActInstance{};
       },
       {{defeat_picture, 0, 0, 0}}},
      {"an item list longer than its rows",
       [] {
         std::vector<fixtures::ObjectRecord> objects = {fixtures::ObjectRecord().name("sword")};
         for (int i = 0; i < 7; ++i) objects.push_back(fixtures::ObjectRecord().name("herb").kind(201).list_flags(0x40));
         install_item_data(fixtures::objdata_gll(objects));
         for (std::uint16_t id = 2; id <= 8; ++id) add_item(&party_bag, id, 1, 2);
         fight_open_menu(0);
         fight_cmd_right();
         fight_cmd_confirm();
         fight_cmd_confirm();
         fight_cmd_draw(180, 150);
         free_item_list(&party_bag);
       },
       {{list_panel, 1, 364, 60, true}}},  // its scroll bar, right of the rows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_screen();
    c.draw();
    const std::vector<std::uint16_t> frame = back_frame().pixels;
    for (const Place& p : c.places) {
      EXPECT_TRUE(shows_unmirrored(frame, p.act, p.qq, p.x, p.y))
          << "ACT " << p.act << " QQ " << p.qq << " at " << p.x << ", " << p.y;
      if (p.whole) {
        EXPECT_TRUE(shows_whole(frame, p.act, p.qq, p.x, p.y)) << "ACT " << p.act << " stands there whole";
      }
    }
  }
  fight_menu_state = 0;
  resist_column = option_cursor = option_rows = 0;
  guardian_cursor = 0;
  for (ItemData& e : escort_data) e = ItemData{};
  result_levelup_slot = -1;
  for (Tween& t : result_member_tweens) t = Tween{};
  for (Tween& t : result_levelup_tweens) t = Tween{};
  result_title_tween = Tween{};
}


// The pictures of the battle's HUD, lists and spoils are drawn as they stand, never mirrored:
// with pictures that read one way only, the members' panels with their bar icons, rage bar and
// status icons, the turn strip, the auto-battle mark, the talisman gauge with its owner's mark,
// the guests' plates, the target's plate, the magic list's tab and cost icons and the spoils'
// resource icons each show as the picture has it.
TEST_F(BattleScreens, TheHudsListsAndSpoilsPicturesAreDrawnUnmirrored) {
  constexpr std::uint16_t hud_panel = 9131, bar_icons = 9081, rage_bar = 9132, strip = 9133, auto_mark = 9143,
                          talismans = 9144, owner_marks = 9145, plates = 9136, tabs = 9138, resources = 9926,
                          status_icons = 9139;
  word_pictures(scene_, {hud_panel, bar_icons, rage_bar, strip, auto_mark, talismans, owner_marks, plates, tabs,
                         resources, status_icons});
  struct Place {
    std::uint16_t act, qq;
    int x, y;
  };
  const struct {
    const char* what;
    std::function<void()> draw;
    std::function<std::vector<Place>()> places;  // read once the frame is drawn
  } cases[] = {
      {"the target's plate",
       [] {
         fight_open_menu(0);
         fight_menu_state = menu_target;
         fight_main_target = fight_first_enemy;
         chosen_action = ItemData{};
         fight_cmd_draw(180, 150);
       },
       [] { return std::vector<Place>{{plates, 0, 10, 5}}; }},
      {"the magic list",
       [&] {
         fight_party_slot[0] = 1;  // the second character's wheel: 奇術 lists the arts
         add_item(&roles_[0].arts, 4, 1, 2);  // bolt, MP 5
         add_item(&roles_[0].arts, 5, 1, 2);  // gust, SP 7
         fight_open_menu(0);
         fight_cmd_left();
         fight_cmd_confirm();
         fight_cmd_confirm();
         fight_cmd_draw(180, 150);
         free_item_list(&roles_[0].arts);
         fight_party_slot[0] = 0;
       },
       [] {
         return std::vector<Place>{{tabs, 2, 189, 63}, {bar_icons, 1, 300, 100}, {bar_icons, 2, 300, 130}};
       }},
      {"the spoils",
       [] {
         fight_menu_state = result_spoils;
         fight_result_update();
       },
       [] {
         std::vector<Place> icons;
         const std::uint16_t by_column[4] = {33, 30, 31, 32};
         for (int c = 0; c < 4; ++c)
           for (const int y : {14, 50}) icons.push_back({resources, by_column[c], 100 + 120 * c, y});
         return icons;
       }},
      {"the guests' plates",
       [] {
         for (int k : {2, 3}) {
           FightMan& g = gmFightMan[k];
           g.side = side_party;
           g.SetGuest(1);
           std::strcpy(g.monster.NAME, "cat");
         }
         fight_ally_count = 4;
         fight_hud_draw(100, 374);
         for (int k : {2, 3}) gmFightMan[k].Reset();
         fight_ally_count = 2;
       },
       [] { return std::vector<Place>{{plates, 0, 500, 5}, {plates, 0, 500, 45}}; }},
      {"the HUD",
       [] {
         fight_open_menu(0);
         talisman_gain(1, 2, 2, 320, 240);
         talisman_land();
         fight_auto = 1;
         StatusEntry poisoned;  // the second member's, its icon on the panel
         poisoned.status_low = status_poison;
         poisoned.icon.act = status_icons;
         gmFightMan[1].statuses.push_back(poisoned);
         fight_hud_draw(100, 374);
         gmFightMan[1].statuses.clear();
         fight_auto = 0;
       },
       [] {
         std::vector<Place> places = {{hud_panel, 0, 100, 374}, {hud_panel, 0, 265, 374}, {rage_bar, 0, 180, 386},
                                      {strip, 0, 38, 300},      {auto_mark, 0, 35, 270}};
         for (std::uint16_t row = 0; row < 3; ++row) places.push_back({bar_icons, row, 115, 410 + 18 * row});
         const TalismanSlot& top = talisman_gauge.slots[talisman_count - 1];
         places.push_back({talismans, 2, top.x, top.y});
         places.push_back({owner_marks, 0, top.x, top.y + 30});
         places.push_back({status_icons, 0, 285, 450});
         return places;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_screen();
    c.draw();
    const std::vector<std::uint16_t> frame = back_frame().pixels;
    for (const Place& p : c.places())
      EXPECT_TRUE(shows_unmirrored(frame, p.act, p.qq, p.x, p.y))
          << "ACT " << p.act << " QQ " << p.qq << " at " << p.x << ", " << p.y;
    fight_menu_reset();
  }
  fight_menu_state = 0;
  fight_main_target = -1;
  fight_hud_reset();
}


// A miss or an immune blow shows its mark's first picture, flat at the point the mark rises to
// over the unit.
TEST_F(BattleScreens, AMissOrImmuneMarkShowsItsFirstPictureAtItsPoint) {
  word_pictures(scene_, {number_miss, number_immune}, true);
  for (const std::uint16_t mark : {number_miss, number_immune}) {
    SCOPED_TRACE(mark);
    FightMan& t = gmFightMan[fight_first_enemy];
    t.FreeHitNumbers();
    t.AddHitNumber(mark, 0, 0);
    clear_screen();
    t.UpdateHitNumbers();
    const std::vector<std::uint16_t> shown = back_frame().pixels;
    ASSERT_FALSE(t.hit_numbers.empty());
    const HitNumber& n = t.hit_numbers.front();
    const int point[3] = {int(n.point[0]), int(n.point[1]), int(n.point[2])};
    const auto drawn = [&](std::uint16_t qq, int flat) {
      clear_screen();
      draw_sprite_row(mark, qq, 1, point, flat);
      return back_frame().pixels;
    };
    EXPECT_EQ(shown, drawn(0, 1));
    ASSERT_NE(drawn(0, 1), drawn(1, 1)) << "the mark's pictures tell apart";
    t.FreeHitNumbers();
  }
}

// The rage bar glows only once its fill is longer than 32 pixels: at 64 rage (32 pixels) its fill
// keeps its colour as the blink climbs, at 66 (33 pixels) the fill's colour follows the blink.
TEST_F(BattleScreens, TheRageBarGlowsOnlyPastThirtyTwoPixels) {
  fight_open_menu(0);
  const struct {
    int rage;
    bool glows;
  } cases[] = {{64, false}, {66, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rage);
    roles_[1].rage = c.rage;
    fight_hud_reset();
    std::uint16_t first = 0, last = 0;
    for (int f = 1; f <= 20; ++f) {
      clear_screen();
      fight_hud_draw(100, 374);
      const test_support::Frame565 frame = back_frame();
      last = frame.pixels[std::size_t(374 + 12 + 3) * 640 + std::size_t(265 + 80 + 10)];  // inside the fill
      if (f == 1) first = last;
    }
    EXPECT_EQ(last != first, c.glows);
  }
}

// On the turn strip a monster's kind icon stands right of its marker, 8 along and 4 above the
// gauge's point, and a guest's left of it, 35 before and 2 above; a unit an action aims at shows
// the lit icon. A party member shows its portrait instead (its own test).
TEST_F(BattleScreens, TheStripsKindIconsStandBesideTheirMarkers) {
  constexpr int x = 200, y = 100;
  const struct {
    int slot;
    bool guest;
    int left, top;  // of the icon, from (x, the gauge's point)
    int rows;       // of its 16 above the marker's top
  } cases[] = {{fight_first_enemy, false, 8, -4, 14}, {4, true, -35, -2, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    FightMan& u = gmFightMan[c.slot];
    u.side = c.guest ? side_party : side_enemy;
    u.SetGuest(c.guest ? 1 : 0);
    u.portrait = 1;
    u.atb = 500;  // the gauge's point 70 above the strip's bottom
    const int point = y + 140 - 70;
    std::vector<std::uint16_t> icon[2];
    for (int lit = 0; lit < 2; ++lit) {
      clear_screen();
      u.DrawGauge(x, y, lit);
      const test_support::Frame565 f = back_frame();
      int left = 640, top = 480, right = -1, bottom = -1;
      for (int py = 0; py < point + 10; ++py)  // above the marker, which hangs 10 below the point
        for (int px = 0; px < 640; ++px)
          if (f.pixels[std::size_t(py) * 640 + std::size_t(px)] != 0)
            left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
      EXPECT_EQ(std::vector<int>({left, top}), (std::vector<int>{x + c.left, point + c.top}));
      EXPECT_EQ(std::vector<int>({right - left + 1, bottom - top + 1}), (std::vector<int>{24, c.rows}));
      for (int py = top; py <= bottom; ++py)
        icon[lit].insert(icon[lit].end(), f.pixels.begin() + py * 640 + left, f.pixels.begin() + py * 640 + right + 1);
    }
    EXPECT_NE(icon[0], icon[1]) << "the lit icon differs";
  }
  // Against a reference: the monster's icon plain, the guest's lit, each its picture upright.
  clear_screen();
  gmFightMan[fight_first_enemy].DrawGauge(x, y, 0);
  gmFightMan[4].DrawGauge(x + 200, y, 1);
  expect_reference("battle_strip_kind_icons");
  for (const auto& c : cases) {
    gmFightMan[c.slot].SetGuest(0);
    gmFightMan[c.slot].atb = 0;
  }
}

// A gain of two on a gauge of one flies only the top talisman: while it flies, the slot it skips
// shows as the gauge last left it, over the held one. On a gauge that started empty, the first
// talisman's gain filled no slot above its own, so that slot shows the empty gauge's picture
// (frame 0) at the corner.
TEST_F(BattleScreens, WhileTwoTalismansJoinOneTheSlotBetweenShowsAsTheGaugeLeftIt) {
  constexpr std::uint16_t talismans = 9144;
  constexpr int corner = 40;  // the gauge's slots stand at (0, 4i); the flying one is far off
  word_pictures(scene_, {talismans}, true);
  fight_hud_reset();
  talisman_gain(1, 1, 1, 320, 240);
  talisman_land();
  talisman_gain(1, 1, 2, 320, 240);
  ASSERT_EQ(talisman_count, 3);
  clear_screen();
  draw_talisman_gauge();
  const std::vector<std::uint16_t> shown = back_frame().pixels;
  ASSERT_EQ(talisman_gauge.animating, 1) << "the third still flies";
  clear_screen();
  draw_act(talismans, 1, 0, 4, 0);  // the held talisman
  draw_act(talismans, 0, 0, 0, 0);  // the skipped slot
  const std::vector<std::uint16_t> expected = back_frame().pixels;
  for (int y = 0; y < corner; ++y)
    for (int x = 0; x < corner; ++x) {
      const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
      ASSERT_EQ(shown[i], expected[i]) << "at " << x << ", " << y;
    }
  fight_hud_reset();
}

// The rage bar's fill is the left part of its picture as the picture stands, never mirrored:
// with a picture that reads one way only, a member's fill of 30 pixels (60 rage, short of the
// glow) shows the picture's first 30 columns where the bar stands.
TEST_F(BattleScreens, TheRageFillIsItsPicturesLeftPartUnmirrored) {
  constexpr std::uint16_t rage_bar = 9132;
  constexpr int x = 265 + 80, y = 374 + 12, length = 30, height = 6;
  word_pictures(scene_, {rage_bar});
  const auto part = [](BlitFlags flags) {
    clear_screen();
    draw_act_part(rage_bar, 1, x, y, length, height, flags);
    return back_frame().pixels;
  };
  const std::vector<std::uint16_t> plain = part(0), mirrored = part(BLIT_MIRROR_X);
  ASSERT_NE(plain, mirrored) << "the part reads one way only";
  fight_open_menu(0);
  const auto rage_before = roles_[1].rage;
  roles_[1].rage = 60;
  clear_screen();
  fight_hud_draw(100, 374);
  const std::vector<std::uint16_t> frame = back_frame().pixels;
  int as_is = 0, flipped = 0;
  for (std::size_t i = 0; i < plain.size(); ++i)
    if (plain[i] != mirrored[i]) as_is += frame[i] == plain[i], flipped += frame[i] == mirrored[i];
  EXPECT_GT(as_is, 2 * flipped);
  roles_[1].rage = rage_before;
  fight_menu_reset();
  fight_hud_reset();
}

// A second guest's entry, its plate, name and HP gauge, is the first's drawn forty rows lower:
// two guests alike show two entries alike, one under the other.
TEST_F(BattleScreens, ASecondGuestsEntryIsTheFirstsFortyRowsLower) {
  for (int k : {2, 3}) {
    FightMan& g = gmFightMan[k];
    g.side = side_party;
    g.SetGuest(1);
    std::strcpy(g.monster.NAME, "cat");
    g.monster.hp = 10, g.monster.max_hp = 20;
  }
  const auto hud = [](int allies) {
    fight_ally_count = allies;
    clear_screen();
    fight_hud_draw(100, 374);
    return back_frame().pixels;
  };
  const std::vector<std::uint16_t> no_guest = hud(2), one_guest = hud(3), two_guests = hud(4);
  fight_ally_count = 2;
  int first_entry_pixels = 0;
  for (int y = 0; y + 40 < 300; ++y)  // the right-hand side above the party panels
    for (int x = 400; x < 640; ++x) {
      const std::size_t at = std::size_t(y) * 640 + std::size_t(x), below = at + 40 * 640;
      const bool first_drew = one_guest[at] != no_guest[at], second_drew = two_guests[below] != one_guest[below];
      first_entry_pixels += first_drew;
      ASSERT_EQ(second_drew, first_drew) << "at " << x << ", " << y;
      if (first_drew) {
        ASSERT_EQ(two_guests[below], one_guest[at]) << "at " << x << ", " << y;
      }
    }
  EXPECT_GT(first_entry_pixels, 0) << "the first guest's entry is drawn";
}

// Once the spoils are confirmed the screen fades out over the spoils as they stood: every frame
// of the way out draws the results' background and the spoils whole, as the spoils screen did.
TEST_F(BattleScreens, TheWayOutOfTheSpoilsShowsTheSpoilsScreenWhole) {
  clear_spoils();
  add_spoil(1, 1);  // sword
  add_spoil(2, 3);  // herb
  battle_money = battle_metal = battle_wood = battle_coal = 0;  // nothing to count or pay
  party_money = 4500, party_metal = 7, party_wood = 2, party_coal = 0;
  const auto shown = [] {
    clear_screen();
    fight_result_update();
    return back_frame().pixels;
  };
  fight_menu_state = result_spoils;
  const std::vector<std::uint16_t> spoils = shown();
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, result_leaving);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(shown(), spoils) << "frame " << f << " of the way out";
  fight_menu_state = 0;
  clear_spoils();
  party_money = party_metal = party_wood = party_coal = 0;
}
}  // namespace
