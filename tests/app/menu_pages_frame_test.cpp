// The equipment page's preview and the log's mission list, monster chart and locked gallery page
// drawn through start-up's display in the sample game, compared with reference frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/startup.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/mem_mgr.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "data/equip_bonus.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/act_draw.h"
#include "g3d/model_cache.h"
#include "g3d/renderer.h"
#include "platform/window.h"
#include "tests/app/game_harness.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_models.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/platform/raster/reference_image.h"
#include "tests/ui/menu_driver.h"
#include "ui/menu/menu_equip.h"
#include "ui/menu/menu_items.h"
#include "ui/menu/menu_items_parts.h"
#include "ui/menu/menu_log.h"
#include "ui/menu/menu_mechanisms.h"
#include "ui/menu/menu_mechanisms_seams.h"
#include "ui/menu/menu_numbers.h"
#include "ui/menu/menu_pages.h"
#include "ui/menu/menu_system.h"
#include "ui/menu/options_panel.h"
#include "ui/ui_numbers.h"
#include "ui/window_frame.h"

namespace {

// The sample has no menu background, so the last frame is drawn over a cleared buffer.
void draw_settled_frame() {
  for (int frame = 0; frame < 40; ++frame) draw_menu_system();
  std::uint16_t* p = renderer.lock_back_buffer();
  if (p) {
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
  }
  draw_menu_system();
}

test_support::Frame565 back_buffer() {
  test_support::Frame565 shot{640, 480, std::vector<std::uint16_t>(640 * 480)};
  std::uint16_t* p = renderer.lock_back_buffer();
  if (p) {
    std::copy(p, p + 640 * 480, shot.pixels.begin());
    renderer.unlock_back_buffer(p);
  }
  return shot;
}

// The hero in the menu, wearing the sword, with a jade and a second sword in the bag.
void open_menu_with_hero() {
  set_flag(flag_member_0);
  RoleData& hero = gmRoleData[0];
  hero.stats[stat_level] = 3;
  hero.hp = hero.max_hp = 120;
  hero.mp = hero.max_mp = 30;
  hero.sp = hero.max_sp = 0;  // an empty gauge, not a division by zero
  hero.stats[stat_attack] = 20;
  hero.equip[0] = fixtures::sample_sword;
  add_equip_bonus(&hero, -1);
  add_item(&party_bag, fixtures::sample_jade, 1, 2);
  add_item(&party_bag, fixtures::sample_cloth, 2, 2);
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  ASSERT_EQ(GameMode, mode_menu);
}

TEST(MenuPagesFrame, TheEquipmentPreviewShowsTheChangedValues) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();
  enter_equip_page();
  equip_page.slot = 1;  // armour: the cloth is a candidate
  return_candidates(&party_bag, &equip_candidates);
  const int count = take_candidates(&party_bag, &equip_candidates, equip_slot_types[1], member_class_bits[0]);
  ASSERT_EQ(count, 1);
  equip_page.state = equip_choosing_piece;
  equip_page.row_count = count + 1;
  draw_settled_frame();
  EXPECT_EQ(equip_page.shown_object, fixtures::sample_cloth);
  EXPECT_EQ(test_support::compare_with_reference("menu_equip_preview", back_buffer()), "");
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  EXPECT_EQ(equip_candidates.next, nullptr) << "leaving the menu returns the candidates";
  end_game();
}

// Pixels of the rectangle x0..x1, y0..y1 (inclusive) in the colour of the page's background: a
// text there stands on no panel. The background shows at the screen's right edge, under the
// slot panel and right of the info panel.
int page_pixels(const test_support::Frame565& shot, int x0, int y0, int x1, int y1) {
  const std::uint16_t page = shot.pixels[400 * 640 + 636];
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += shot.pixels[std::size_t(y) * 640 + std::size_t(x)] == page;
  return n;
}

// The equipment page's texts stand on the sample's panels: a treasure's level and experience
// under the member's figures, the preview's changed values right of them and the help label
// "F1詳細說明" in the info panel's corner (each was drawn on the bare page).
TEST(MenuPagesFrame, TheEquipmentPagesTextsStandOnItsPanels) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();
  gmRoleData[0].equip[4] = fixtures::sample_treasure;
  enter_equip_page();
  equip_page.slot = 4;  // the treasure's slot: its growth shows
  draw_settled_frame();
  test_support::Frame565 shot = back_buffer();
  EXPECT_EQ(page_pixels(shot, 120, 282, 250, 318), 0) << "the treasure's level and experience";
  EXPECT_EQ(page_pixels(shot, 542, 421, 606, 431), 0) << "the help label";
  equip_page.slot = 1;  // armour: the cloth is a candidate, its values previewed
  return_candidates(&party_bag, &equip_candidates);
  const int count = take_candidates(&party_bag, &equip_candidates, equip_slot_types[1], member_class_bits[0]);
  ASSERT_EQ(count, 1);
  equip_page.state = equip_choosing_piece;
  equip_page.row_count = count + 1;
  draw_settled_frame();
  shot = back_buffer();
  EXPECT_EQ(equip_page.shown_object, fixtures::sample_cloth);
  EXPECT_EQ(page_pixels(shot, 318, 58, 356, 156), 0) << "the preview's column";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

TEST(MenuPagesFrame, TheMissionListShowsTheAcceptedMissions) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  set_flag(flag_mission_accepted_first);
  set_flag(flag_mission_accepted_first + 1);
  set_flag(flag_mission_finished_first + 1);
  open_menu_with_hero();
  menu_page = menu_page_log;
  enter_log_page();
  log_focus = log_focus_missions;
  draw_settled_frame();
  EXPECT_EQ(log_missions[missions_unfinished].size(), 1u);
  EXPECT_EQ(test_support::compare_with_reference("menu_log_missions", back_buffer()), "");
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// The status card and the equipment page draw their gauges with one drawer: the fill is as wide as
// 84 x current / maximum, truncated, never past 84 (a value above its maximum), and a fill of no
// width (a maximum of 0 too) draws no column.
// The slider's bar stands in for the gauge's background and its outline for the fill.
TEST(MenuPagesFrame, AGaugeFillsItsShareOf84ColumnsAndNoneAtAMaximumOfZero) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  struct Case {
    int current, maximum, columns;
  } cases[] = {{0, 0, 0}, {5, 0, 0}, {0, 10, 0}, {-5, 100, 0}, {1, 84, 1}, {1, 3, 28}, {50, 100, 42}, {84, 84, 84}, {150, 100, 84}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.maximum));
    std::uint16_t* p = renderer.lock_back_buffer();
    ASSERT_NE(p, nullptr);
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
    draw_menu_gauge(kit::ui_slider_act, 1, 100, 100, c.current, c.maximum);
    const test_support::Frame565 shot = back_buffer();
    const std::uint16_t bar = shot.pixels[101 * 640 + 150];  // the outline's inside is clear
    int fill = 0;
    for (int x = 100; x < 300; ++x) {
      bool drawn = false;
      for (int y = 100; y < 112; ++y) drawn = drawn || shot.pixels[std::size_t(y) * 640 + std::size_t(x)] != bar;
      fill += drawn ? 1 : 0;
    }
    EXPECT_EQ(fill, c.columns);
  }
  end_game();
}

// The sample's status card reads as the card lays it out: each gauge a bar under its figures
// that a full member fills across, its label on its left, and the portrait standing on its point
// inside the card, above the card's lower edge.
TEST(MenuPagesFrame, TheSampleCardShowsFullBarsAndThePortraitInsideTheCard) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();  // HP and MP full, SP empty
  draw_settled_frame();
  const test_support::Frame565 shot = back_buffer();
  auto at = [&](int x, int y) { return shot.pixels[std::size_t(y) * 640 + std::size_t(x)]; };
  const int x = 90, y = 35;  // the first card at rest
  const std::uint16_t card = at(x + 8, y + 140);
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g == 0 ? "HP" : "MP");
    const int gy = y + 46 + 22 * g;
    const std::uint16_t fill = at(x + 151, gy + 3);
    EXPECT_NE(fill, card);
    for (int column = 1; column < 83; ++column) EXPECT_EQ(at(x + 150 + column, gy + 3), fill) << column;
    EXPECT_NE(at(x + 150 + 84 + 2, gy + 3), fill) << "the bar ends at 84 columns";
  }
  EXPECT_NE(at(x + 151, y + 90 + 3), at(x + 151, y + 46 + 3)) << "an empty SP gauge shows no fill";
  EXPECT_EQ(at(x + 55, y + 134), card) << "nothing of the portrait below its point";
  EXPECT_NE(at(x + 55, y + 126), card) << "the portrait stands above its point";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// The pages give the pulsing selection mark the middle of what it marks (a member's card, a base
// slot): the sample's mark is drawn around that point, whatever its size.
TEST(MenuPagesFrame, TheSampleSelectionMarkIsDrawnAroundItsPoint) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  struct Case {
    int x, y, w, h;
  } cases[] = {{210, 97, 260, 132}, {184, 129, 87, 90}, {300, 300, 92, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::uint16_t* p = renderer.lock_back_buffer();
    ASSERT_NE(p, nullptr);
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
    draw_select_frame_act(select_mark_act, 0, c.x, c.y, c.w, c.h);
    const test_support::Frame565 shot = back_buffer();
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (shot.pixels[std::size_t(y) * 640 + std::size_t(x)] != 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "the mark is drawn";
    EXPECT_NEAR((left + right) / 2, c.x, 3);
    EXPECT_NEAR((top + bottom) / 2, c.y, 3);
    EXPECT_NEAR(right - left + 1, c.w, 0.08 * c.w) << "as wide as asked, give or take the pulse";
  }
  end_game();
}

// The items page shows the chosen item's INFO text under the list: every item the sample's party
// can carry has one, so the box under the list is never left empty.
TEST(MenuPagesFrame, EverySampleItemHasATextForTheBoxUnderTheList) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  const std::uint16_t carried[] = {fixtures::sample_herb,         fixtures::sample_revive_herb, fixtures::sample_ginseng,
                                   fixtures::sample_party_potion, fixtures::sample_sword,       fixtures::sample_cloth,
                                   fixtures::sample_jade,         fixtures::sample_treasure,    fixtures::sample_bell,
                                   fixtures::sample_save_stone,   fixtures::sample_level_pill,  fixtures::sample_egg};
  for (std::uint16_t id : carried) {
    ItemData item{};
    ASSERT_EQ(read_Item(id, &item), 1) << id;
    EXPECT_NE(item.INFO[0], 0) << "object " << id;
  }
  end_game();
}

// The sample's party owns the kite from the opening on: the mechanisms page shows its model and,
// in the info panel, its text.
TEST(MenuPagesFrame, TheSampleMechanismsPageShowsTheKiteAndItsText) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  set_flag(flag_mechanism_listed_0);
  open_menu_with_hero();
  ASSERT_EQ(mechanism_count(), 1);
  menu_page = menu_page_mechanisms;
  draw_settled_frame();
  EXPECT_EQ(menu_model.kind, 0);
  EXPECT_NE(menu_model.resource, 0) << "the kite's model is loaded";
  const test_support::Frame565 shot = back_buffer();
  auto colours = [&](int x0, int y0, int x1, int y1) {
    std::set<std::uint16_t> seen;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) seen.insert(shot.pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return seen.size();
  };
  EXPECT_GT(colours(105, 350, 545, 372), 2u) << "the kite's text on the info panel's face";
  EXPECT_GT(colours(100, 60, 600, 340), 6u) << "the kite's model above the panel";
  EXPECT_LE(colours(100, 446, 590, 470), 2u) << "nothing of it under the panel, where it would cover the page buttons";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// The sample's Effect.dat holds the effect the menu shows over a member's card when something is
// used on it; it is drawn on the screen over that card (the menu places it at the card's point in
// screen pixels), not somewhere in the field behind the menu.
TEST(MenuPagesFrame, TheUseEffectRisesOverTheMembersCard) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();
  draw_settled_frame();
  const test_support::Frame565 before = back_buffer();
  menu_effects().clear();
  show_use_effect(0);
  EXPECT_EQ(menu_effects().size(), 1);
  const std::uint32_t kept_elapsed = frame_elapsed_ms;
  frame_elapsed_ms = 28;  // a third of a second of the effect
  for (int frame = 0; frame < 12; ++frame) draw_menu_system();
  frame_elapsed_ms = kept_elapsed;
  std::uint16_t* p = renderer.lock_back_buffer();
  if (p) {
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
  }
  draw_menu_system();
  const test_support::Frame565 after = back_buffer();
  // The card's point and the box round it where the effect may show: the card, and a card's
  // height above it for what rises.
  const int card_x = menu_card_tweens[0].get_x(), card_y = menu_card_tweens[0].get_y();
  int changed = 0, outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
      if (before.pixels[i] == after.pixels[i]) continue;
      ++changed;
      const bool near = x >= card_x - 40 && x < card_x + 300 && y >= card_y - 150 && y < card_y + 180;
      outside += near ? 0 : 1;
    }
  EXPECT_GT(changed, 100) << "the effect shows";
  EXPECT_EQ(outside, 0) << "pixels of the effect far from the card at " << card_x << ", " << card_y;
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// The menu on its log page, the pointer parked where the page answers nothing, one frame run.
void log_step() { input_menu_system(); }
void open_log_page(menu_driver::Frames& frames) {
  open_menu_with_hero();
  menu_page = menu_page_log;
  enter_log_page();
  mouse_x = 600, mouse_y = 460;
  frames.run(log_step);
}

// The bandit's entry in the monster chart: its model wears the face sprite on its head (the
// maps.dat ACT row) and holds the sword (its object record's weapon) in its right hand.
TEST(MenuPagesFrame, TheMonsterChartShowsTheModelWithItsPartTextureAndWeapon) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  fame_add(fixtures::sample_bandit, 0, 0, fame_type_monster);
  menu_driver::Frames frames;
  open_log_page(frames);
  frames.press(log_step, key_right);
  frames.press(log_step, key_enter);
  ASSERT_EQ(log_focus, log_focus_monsters);
  ASSERT_EQ(log_chart_list.item_count, 1);
  draw_settled_frame();
  EXPECT_EQ(menu_model.act, kit::sample_monster_act);
  // The face sprite's picture became a texture under its sprite key; the head's own texture is
  // back once the model is drawn.
  bool face_uploaded = false;
  for (int i = 0; i < renderer.get_texture_count(); ++i)
    face_uploaded = face_uploaded || renderer.texture_at(i)->key ==
                                         g3d_sprite_texture_key(kit::sample_face_picture_tsw, kit::sample_face_picture);
  EXPECT_TRUE(face_uploaded);
  const G3dPoly* model = GetPoly(kit::sample_monster_model);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->materials[kit::sample_monster_head_material].tex_no, model->materials[0].tex_no);
  EXPECT_EQ(test_support::compare_with_reference("menu_log_monster", back_buffer()), "");
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  free_fame();
  end_game();
}

// The item chart's chosen kind is drawn as the chosen-tab picture hopping above the others also
// while the tab strip has the focus: browsing the tabs shows which kind is chosen.
TEST(MenuPagesFrame, TheItemChartsChosenKindHopsAlsoWhileTheTabStripHasTheFocus) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  menu_driver::Frames frames;
  open_log_page(frames);
  frames.press(log_step, key_right);
  frames.press(log_step, key_right);
  frames.press(log_step, key_enter);
  for (int i = 0; i < 4; ++i) frames.press(log_step, key_right);
  frames.press(log_step, key_escape);
  ASSERT_EQ(log_tab, log_tab_items);
  ASSERT_EQ(log_focus, log_focus_tabs);
  ASSERT_EQ(log_item_kind, 4);
  // Kind 4's button at x 260: the colours only the chosen-kind picture has mark where it stands.
  constexpr int x0 = 250, x1 = 300, y1 = 70;
  auto colours = [&] {
    const test_support::Frame565 shot = back_buffer();
    std::set<std::uint16_t> c;
    for (int y = 0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) c.insert(shot.pixels[std::size_t(y) * 640 + std::size_t(x)]);
    return c;
  };
  auto clear = [] {
    std::uint16_t* p = renderer.lock_back_buffer();
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
  };
  clear();
  draw_act(item_tab_act, 5, 260, 35, 0);
  const std::set<std::uint16_t> plain = colours();
  clear();
  draw_act(item_tab_selected_act, 5, 260, 35, 0);
  std::set<std::uint16_t> chosen_only;
  for (std::uint16_t c : colours())
    if (!plain.count(c)) chosen_only.insert(c);
  ASSERT_FALSE(chosen_only.empty()) << "the two pictures tell apart";
  // The top row of the chosen picture's colours in the frame, -1 when none shows.
  auto chosen_top = [&] {
    const test_support::Frame565 shot = back_buffer();
    for (int y = 0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (chosen_only.count(shot.pixels[std::size_t(y) * 640 + std::size_t(x)])) return y;
    return -1;
  };
  const int rest_top = chosen_top();
  std::set<int> tops;
  for (int frame = 0; frame < 12; ++frame) {
    clear();
    draw_menu_system();
    tops.insert(chosen_top());
  }
  EXPECT_FALSE(tops.count(-1)) << "the chosen kind shows in every frame";
  EXPECT_GT(tops.size(), 1u) << "it hops";
  EXPECT_LE(*tops.rbegin(), rest_top) << "up from its rest";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// The window closed while the menu shows the log page: the shut-down gives the charts' nodes back
// to the heap (the soak checks the heap's block count at the end).
TEST(MenuPagesFrame, ShutDownOnTheLogPageGivesItsChartsBack) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  fame_add(fixtures::sample_bandit, 0, 0, fame_type_monster);
  menu_driver::Frames frames;
  open_log_page(frames);
  ASSERT_EQ(GameMode, mode_menu);
  ASSERT_EQ(count_item_type(&log_monsters, 0), 1) << "the monster chart holds the bandit";
  const int blocks_before = mem_mgr.blocks_in_use();
  free_fame();
  end_game();
  EXPECT_EQ(log_monsters.next, nullptr);
  EXPECT_EQ(log_items.next, nullptr);
  EXPECT_LT(mem_mgr.blocks_in_use(), blocks_before);
}

// The window closed while the equipment page offers the pieces it took out of the bag: the
// shut-down gives those nodes back to the heap too.
TEST(MenuPagesFrame, ShutDownWhileChoosingAPieceGivesTheCandidatesBack) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();
  enter_equip_page();
  equip_page.slot = 1;  // armour: the cloth is a candidate
  ASSERT_EQ(take_candidates(&party_bag, &equip_candidates, equip_slot_types[1], member_class_bits[0]), 1);
  equip_page.state = equip_choosing_piece;
  end_game();
  EXPECT_EQ(equip_candidates.next, nullptr) << "the cloth's node is freed";
}

// The options panel's focus bar, 400 x 24 from x 130, stands on the focused control: a slider's
// row 60 pixels apart from y 72, a choice row 40 apart from y 255. On the menu page it shows only
// while the options are edited. Found as the pixels the bar adds to the panel drawn without it.
TEST(MenuPagesFrame, TheOptionsFocusBarStandsOnTheFocusedRow) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();
  init_options_panel();
  auto panel = [](int focus, bool editing) {
    options_focus = focus;
    options_editing = editing ? 1 : 0;
    draw_menu_system();  // a whole frame first, so that nothing of an earlier frame hides the panel
    std::uint16_t* p = renderer.lock_back_buffer();
    if (p) {
      std::fill(p, p + 640 * 480, std::uint16_t(0));
      renderer.unlock_back_buffer(p);
    }
    draw_options_panel();
    return back_buffer();
  };
  const struct {
    int focus, top;
  } cases[] = {{0, 72}, {2, 192}, {3, 255}, {6, 375}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    const test_support::Frame565 plain = panel(c.focus, false), lit = panel(c.focus, true);
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
        if (plain.pixels[i] == lit.pixels[i]) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GE(right, 0) << "the bar is drawn while editing";
    EXPECT_EQ(left, 130);
    EXPECT_EQ(top, c.top);
    // The sample's bar picture is stretched with its soft edge: a pixel or two beyond the size.
    EXPECT_NEAR(right, 529, 2);
    EXPECT_NEAR(bottom, c.top + 23, 2);
  }
  options_editing = 0;
  options_focus = 0;
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// The items page lists one piece a row, 30 pixels apart from 40 below the list panel's top: two
// more new pieces in the bag add exactly the second and third rows' lines to the drawn list.
TEST(MenuPagesFrame, TheItemsPageListsItsRowsThirtyPixelsApart) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  open_menu_with_hero();
  free_party_items();
  for (std::uint16_t piece : {fixtures::sample_herb, fixtures::sample_cloth, fixtures::sample_jade})
    add_item(&party_bag, piece, 1, 1);
  menu_page = menu_page_items;
  enter_item_page();
  draw_settled_frame();
  const test_support::Frame565 three = back_buffer();
  const int x = item_list_tween.get_x(), y = item_list_tween.get_y();
  del_item(&party_bag, fixtures::sample_cloth, 1);
  del_item(&party_bag, fixtures::sample_jade, 1);
  draw_settled_frame();
  const test_support::Frame565 one = back_buffer();
  int top = 480, bottom = -1;
  // The rows' band of the list panel below the cursor row's bar, left of the scroll bar (the tabs
  // above bounce, the bar pulses and the model beside the list turns from frame to frame).
  for (int py = y + 30 + 32 + 1; py < y + 40 + 30 * 8; ++py)
    for (int px = x; px < x + 260; ++px) {
      const std::size_t i = std::size_t(py) * 640 + std::size_t(px);
      if (three.pixels[i] != one.pixels[i]) top = std::min(top, py), bottom = std::max(bottom, py);
    }
  ASSERT_GE(bottom, 0) << "the second and third rows are drawn";
  EXPECT_NEAR(top, y + 40 + 30, 3) << "the second row's line";
  EXPECT_NEAR(bottom, y + 40 + 60 + 20, 4) << "the third row's line ends the list";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

// Picture 3 of the gallery while its flag is clear: the placeholder and the page counter.
TEST(MenuPagesFrame, ALockedGalleryPageShowsThePlaceholder) {
  GameHarness game;
  ASSERT_EQ(init_game(game.window(), platform::program_instance()), 1);
  menu_driver::Frames frames;
  open_log_page(frames);
  for (int i = 0; i < log_tab_pictures; ++i) frames.press(log_step, key_right);
  for (int i = 0; i < 2; ++i) frames.press(log_step, key_down);
  ASSERT_EQ(log_tab, log_tab_pictures);
  ASSERT_EQ(log_chart_list.top_item + log_chart_list.cursor_row, 2);
  ASSERT_FALSE(test_flag(flag_picture_first + 2));
  draw_settled_frame();
  EXPECT_EQ(test_support::compare_with_reference("menu_log_locked_picture", back_buffer()), "");
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  end_game();
}

}  // namespace
