// What the sample battle draws over its scene: the developer view of the ground's triangles and a
// unit's stat icon; and the battlefield world kept without the field drawer's face bins and grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "battle/fight_message.h"
#include "battle/menu/fight_target.h"
#include "battle/menu/fight_menu.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/party.h"
#include "g3d/act_animation.h"
#include "g3d/act_draw.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/trail_manager.h"
#include "g3d/wld_world.h"
#include "tests/battle/sample_battle_test.h"
#include "tests/fixtures/sample_effects.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace {

using test_support::back_frame;

class BattleOverlays : public battle_scene::SampleBattleTest {
 protected:
  void SetUp() override {
    SampleBattleTest::SetUp();
    if (HasFatalFailure()) return;
    // The entry's screen transitions run out first.
    for (int f = 0; f < 60; ++f) fight_draw();
  }
  static test_support::Frame565 frame() {
    fight_draw();
    return back_frame();
  }
  struct Box {
    int left = 640, top = 480, right = -1, bottom = -1;
    int width() const { return right < left ? 0 : right - left + 1; }
    int height() const { return bottom < top ? 0 : bottom - top + 1; }
  };
  // The smallest box around the pixels that differ in the columns x0 .. x1 - 1.
  static Box changed(const test_support::Frame565& a, const test_support::Frame565& b, int x0, int x1) {
    Box box;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
      const int x = int(i % 640), y = int(i / 640);
      if (x < x0 || x >= x1 || a.pixels[i] == b.pixels[i]) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
    return box;
  }
  static int differing(const test_support::Frame565& a, const test_support::Frame565& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  }
};

TEST_F(BattleOverlays, TheBattlefieldWorldKeepsNoFaceBinsNorGrid) {
  ASSERT_NE(fight_field_world, nullptr);
  EXPECT_FALSE(fight_field_world->has_face_bins());
  EXPECT_TRUE(fight_field_world->grid_cells.empty());
  EXPECT_FALSE(fight_field_world->objects.empty()) << "the world itself stays";
  ASSERT_EQ(fight_next_battle(2), 1);
  ASSERT_NE(fight_field_world, nullptr);
  EXPECT_FALSE(fight_field_world->has_face_bins()) << "nor the next battle's";
  EXPECT_TRUE(fight_field_world->grid_cells.empty());
}

TEST_F(BattleOverlays, TheCollisionViewShowsTheGroundWhileItsFlagIsSet) {
  const test_support::Frame565 plain = frame();
  set_flag(flag_collision_view);
  const test_support::Frame565 shown = frame();
  EXPECT_GT(differing(plain, shown), 1000) << "the ground's triangles over the scene";
  clear_flag(flag_collision_view);
  EXPECT_LT(differing(plain, frame()), 100) << "gone again";
}

TEST_F(BattleOverlays, AStatIconShowsBeforeAnyNumberWasDrawn) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  const test_support::Frame565 plain = frame();
  boar.AddStatIcon(number_damage, 3, 0);
  EXPECT_GT(differing(plain, frame()), 20) << "the icon is drawn";
}

// A battle message (a name told, a refusal) is drawn over the battle's frame, near its top.
TEST_F(BattleOverlays, ABattleMessageShowsOverTheFrame) {
  const test_support::Frame565 plain = frame();
  fight_message("slime%Q", 100);
  const test_support::Frame565 shown = frame();
  del_all_talkmsg();
  const Box text = changed(plain, shown, 0, 640);
  EXPECT_GT(differing(plain, shown), 20) << "the message is drawn";
  EXPECT_LT(text.top, 120) << "near the top";
}

// The icon's picture is drawn at half its own size: beside it, over the same frame, the same
// picture drawn at its own scale.
TEST_F(BattleOverlays, AStatIconIsDrawnAtHalfItsPicturesSize) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  const test_support::Frame565 plain = frame();
  boar.AddStatIcon(number_damage, 3, 0);
  boar.UpdateHitNumbers();  // over the frame just drawn
  const HitNumber& n = boar.hit_numbers.front();
  const int x = int(n.point[0]);
  ASSERT_TRUE(x >= 100 && x < 440) << x;
  constexpr float beside = 200;
  ActInstance a{};
  a.act = number_damage;
  a.qq = 3;
  ASSERT_EQ(Take_3dActData(&a), 1);
  draw_act_3d(&a, n.point[0] + beside, n.point[1], n.point[2], 0, 0, 0, 0, 0, 0, n.colour, a.draw_flags);
  const test_support::Frame565 shot = back_frame();
  const Box icon = changed(plain, shot, x - 100, x + 100);
  const Box whole = changed(plain, shot, x + 100, x + 300);
  ASSERT_GT(whole.width(), 8) << "the picture is big enough to halve";
  // A halved picture may round by a pixel at each edge.
  EXPECT_NEAR(icon.width() * 2, whole.width(), 4);
  EXPECT_NEAR(icon.height() * 2, whole.height(), 4);
  boar.FreeHitNumbers();
}

// During target selection a marker stands over the target picked alone, with its plate at the
// top left; an every-unit action marks each of its targets and shows no plate.
TEST_F(BattleOverlays, TheTargetMarkersStandOverTheTargets) {
  ASSERT_GE(fight_enemy_count, 2);
  FightMan* enemies[2] = {&gmFightMan[fight_first_enemy], &gmFightMan[fight_first_enemy + 1]};
  fight_menu_open = 1;
  fight_menu_state = menu_target;
  chosen_action = ItemData{};
  target_all = 0;
  fight_main_target = -1;
  const test_support::Frame565 plain = frame();
  const auto below_plate = [&](const test_support::Frame565& f) {
    test_support::Frame565 cut = f;
    for (std::size_t i = 0; i < std::size_t(50) * 640; ++i) cut.pixels[i] = plain.pixels[i];
    return changed(plain, cut, 0, 640);
  };
  const auto plate_shown = [&](const test_support::Frame565& f) {
    for (int y = 5; y < 40; ++y)
      for (int x = 10; x < 130; ++x)
        if (f.pixels[std::size_t(y) * 640 + std::size_t(x)] != plain.pixels[std::size_t(y) * 640 + std::size_t(x)])
          return true;
    return false;
  };
  fight_main_target = fight_first_enemy;
  const test_support::Frame565 one = frame();
  const Box single = below_plate(one);
  EXPECT_GT(single.width(), 4) << "a marker over the target";
  EXPECT_TRUE(plate_shown(one));
  target_all = 1;
  chosen_action.target_mode = 1;
  fight_action.targets[0] = enemies[0];
  fight_action.targets[1] = enemies[1];
  fight_action.target_count = 2;
  const test_support::Frame565 both = frame();
  const Box every = below_plate(both);
  EXPECT_FALSE(plate_shown(both)) << "no plate for an every-unit action";
  EXPECT_GT(every.width(), single.width() + 20) << "a second marker beside the first";
  EXPECT_LE(every.left, single.left + 2);
  fight_action.target_count = 1;
  EXPECT_LT(below_plate(frame()).width(), every.width()) << "one target, one marker";
  target_all = 0;
  fight_main_target = -1;
  fight_menu_state = fight_menu_open = 0;
  chosen_action = ItemData{};
}


// The marker over the target picked is the marker model as its animation shows it, upright and
// at its own size, standing at the target's head point: the frame below the plate is the frame
// without a target with the model drawn there by hand at one of its animation's pictures.
TEST_F(BattleOverlays, TheTargetMarkerIsItsModelUprightAtItsOwnSizeOverTheTarget) {
  constexpr std::uint16_t marker_act = 9109, marker_qq = 2, head_part = 3;
  FightMan& boar = gmFightMan[fight_first_enemy];
  fight_menu_open = 1;
  fight_menu_state = menu_target;
  chosen_action = ItemData{};
  target_all = 0;
  const auto below_plate = [](const test_support::Frame565& f) {
    return std::vector<std::uint16_t>(f.pixels.begin() + 50 * 640, f.pixels.end());
  };
  fight_main_target = fight_first_enemy;
  const std::vector<std::uint16_t> shown = below_plate(frame());
  G3dVector p{};
  boar.GetPartPoint(&p, head_part);
  fight_main_target = -1;
  ActInstance by_hand{};
  by_hand.act = marker_act;
  by_hand.qq = marker_qq;
  bool matched = false;
  for (int step = 0; step < 6 && !matched; ++step) {
    fight_draw();
    ASSERT_EQ(Take_3dActData(&by_hand), 1);
    draw_act_model(&by_hand, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, by_hand.color, 0);
    matched = below_plate(back_frame()) == shown;
  }
  EXPECT_TRUE(matched) << "no picture of the marker's animation looks as the marker drawn";
  fight_menu_state = fight_menu_open = 0;
}


// A stat icon alone on a cleared screen, against a reference: its picture upright at half size,
// in its node's colour, 25 pixels right of where the unit's middle projects.
TEST_F(BattleOverlays, AStatIconIsItsPictureUprightAtHalfSize) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  frame();  // the battle's view
  boar.AddStatIcon(number_damage, 3, 0);
  std::uint16_t* p = renderer.lock_back_buffer();
  ASSERT_NE(p, nullptr);
  std::fill(p, p + 640 * 480, std::uint16_t(0));
  renderer.unlock_back_buffer(p);
  boar.UpdateHitNumbers();
  const std::string failure = test_support::compare_with_reference("battle_stat_icon", back_frame());
  EXPECT_TRUE(failure.empty()) << failure;
  boar.FreeHitNumbers();
}


// An effect on the front layer plays over the battle's HUD and menus: each battle frame draws it
// and moves its animation on.
TEST_F(BattleOverlays, AFrontLayerEffectPlaysOverTheFrame) {
  const FightMan& boar = gmFightMan[fight_first_enemy];
  const test_support::Frame565 plain = frame();
  SpecialEffect e{};
  e.instance.act = kit::sample_sparkle_act;
  e.target = e.position = G3dVector{boar.pos.x, boar.pos.y + 80, boar.pos.z, 1};
  e.duration = 100;
  e.layer = 1;
  add_special_effect(&e, special_add_back);
  const test_support::Frame565 shown = frame();
  EXPECT_GT(differing(plain, shown), 20) << "the effect is drawn";
  clear_special_effect_list(1);
}


// A miss and an immunity each show their own mark alone on a cleared screen, against a reference:
// the mark's picture hanging from the point over the unit where its number would rest. (A mark
// is drawn at the scale and in the colour the last number drawn left: one number is shown first.)
TEST_F(BattleOverlays, AMissAndAnImmunityShowTheirMarksOverTheUnit) {
  const struct {
    std::uint16_t kind;
    const char* reference;
  } cases[] = {{number_miss, "battle_miss_mark"}, {number_immune, "battle_immune_mark"}};
  FightMan& boar = gmFightMan[fight_first_enemy];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    frame();  // the battle's view
    boar.AddHitNumber(number_damage, 5, 0);
    boar.UpdateHitNumbers();
    boar.FreeHitNumbers();
    boar.AddHitNumber(c.kind, 0, 0);
    std::uint16_t* p = renderer.lock_back_buffer();
    ASSERT_NE(p, nullptr);
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
    const test_support::Frame565 blank = back_frame();
    boar.UpdateHitNumbers();
    const test_support::Frame565 shot = back_frame();
    const HitNumber& n = boar.hit_numbers.front();
    const Box mark = changed(blank, shot, 0, 640);
    EXPECT_EQ(std::vector<int>({mark.left, mark.top}), (std::vector<int>{int(n.point[0]), int(n.point[1])}));
    const std::string failure = test_support::compare_with_reference(c.reference, shot);
    EXPECT_TRUE(failure.empty()) << failure;
    boar.FreeHitNumbers();
  }
}

// A new battle message takes the place of the one still shown (and of any other box): the player
// reads only the latest, a stolen item's name after a refusal, say, centred at the top of the
// screen for the time its caller gives in hundredths of a second.
TEST_F(BattleOverlays, ANewBattleMessageTakesThePlaceOfTheOneShown) {
  fight_note("a note%Q", 100);
  fight_message("the first message%Q", 100);
  fight_message_name("%s is stolen%%Q", "herb", 150);
  const TalkMsg* box = talkmsg_head();
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text, "herb is stolen%Q");
  EXPECT_EQ(box->next, nullptr) << "the only box";
  EXPECT_EQ(std::vector<int>({box->target_x + box->width / 2, box->target_y + box->height / 2}),
            (std::vector<int>{320, 40}))
      << "its middle";
  EXPECT_EQ(box->duration, 1500u) << "ms";
  del_all_talkmsg();
}

// A trail a blade has fed glows over the battle's frame, and no more once its trails are let go.
TEST_F(BattleOverlays, ABladesTrailGlowsOverTheFrame) {
  const G3dVector at = gmFightMan[fight_first_enemy].pos;
  const test_support::Frame565 plain = frame();
  TrailEntry* t = trail_manager.get_trails(90, 0);
  ASSERT_NE(t, nullptr);
  for (const float dx : {-60.0f, 60.0f}) {
    t->first->add_segment(1, 255, 255, 255, 255, 1);
    t->first->set_points({at.x + dx, at.y + 20, at.z, 1}, {at.x + dx, at.y + 100, at.z, 1});
  }
  EXPECT_GT(differing(plain, frame()), 500) << "the ribbon between the two recordings";
  trail_manager.release_all();
  EXPECT_LT(differing(plain, frame()), 100) << "gone with its trails";
}

// A body drawn from a picture sheet faces the screen where the unit stands, at the size and
// offset its animation gives it: on a cleared screen, the same pixels as its sheet's cell drawn
// there by itself. The cell is drawn large and off its point in depth, so that a slant of a
// degree or a stretch along any axis shows.
TEST_F(BattleOverlays, ASpriteBodyIsItsCellUprightWhereTheUnitStands) {
  FightMan& u = gmFightMan[fight_first_enemy];
  u.body = ActInstance{};
  u.body.act = 6002;  // the sample's sparkle: one cell of a sheet
  ASSERT_EQ(Take_3dActData(&u.body), 1);
  ASSERT_EQ(u.body.kind, act_kind_quad);
  for (float& s : u.body.scale) s = 4;
  u.body.offset[2] = 30;
  frame();  // the battle's view
  const auto on_cleared_screen = [](const auto& draw) {
    renderer.draw_rect(0, 0, 640, 480, 0, G3D_FAR_DEPTH);
    draw();
    return back_frame();
  };
  const test_support::Frame565 blank = on_cleared_screen([] {});
  const test_support::Frame565 drawn = on_cleared_screen([&] { u.Draw(); });
  ActInstance cell = u.body;
  const test_support::Frame565 alone = on_cleared_screen([&] {
    draw_act_3d(&cell, u.pos.x, u.pos.y, u.pos.z, 0, 0, 0, 0, 0, 0, u.body.color, u.body.draw_flags);
  });
  EXPECT_GT(differing(blank, drawn), 400) << "a big picture";
  EXPECT_EQ(differing(alone, drawn), 0);
}

// The fog is the field's and its units': what the scene draws after them (afterimages, effects,
// trails) shows in its own colour. A grey trail far off over a field in a red fog adds its grey,
// green and blue with the red, not the fog's red alone.
TEST_F(BattleOverlays, ATrailFarInTheFieldsFogShowsItsOwnColour) {
  const G3dVector at = gmFightMan[fight_first_enemy].pos;
  const ChartRecord red_fog{1, 0, 0, 0, 1000, 1.01f};  // fogged from the eye to the far plane
  set_chart_map(&red_fog);
  const test_support::Frame565 plain = frame();
  TrailEntry* t = trail_manager.get_trails(90, 0);
  ASSERT_NE(t, nullptr);
  for (const float dx : {-300.0f, 300.0f}) {
    t->first->add_segment(1, 64, 64, 64, 255, 1);
    t->first->set_points({at.x + dx, at.y + 20, at.z + 2000, 1}, {at.x + dx, at.y + 300, at.z + 2000, 1});
  }
  const test_support::Frame565 shown = frame();
  trail_manager.release_all();
  set_chart_map(&fight_field_record.fog);
  int changed = 0, green = 0, blue = 0;  // the rises, in the frame's 5-bit steps
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
    const int before = plain.pixels[i], after = shown.pixels[i];
    if (before == after) continue;
    ++changed;
    green += ((after >> 6) & 31) - ((before >> 6) & 31);
    blue += (after & 31) - (before & 31);
  }
  ASSERT_GT(changed, 1000) << "the trail is seen";
  EXPECT_GT(green / changed, 4);
  EXPECT_GT(blue / changed, 4);
}
}  // namespace
