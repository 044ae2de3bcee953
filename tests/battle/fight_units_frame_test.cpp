// The sample battle's units drawn with their marks, against a reference frame: the hero with
// 完璧 on (the party's money over its head) and the boar tinted by its yang pulse with a status
// icon over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/fight.h"
#include "battle/fight_choice.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "battle/menu/fight_menu.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/party.h"
#include "g3d/act_archive_seams.h"
#include "g3d/effects/afterimages.h"
#include "g3d/geometry.h"
#include "g3d/model_cache_seams.h"
#include "g3d/renderer.h"
#include "gfx2d/memoryer_seams.h"
#include "tests/battle/sample_battle_test.h"

namespace {

using test_support::back_frame;

class BattleUnits : public battle_scene::SampleBattleTest {
 protected:
  // Frames of the units' animations and drawing without turns: the units stand; the pulse and
  // the icon step each frame.
  static test_support::Frame565 frames(int n) {
    for (int f = 0; f < n; ++f) {
      for (int i = 0; i < fight_unit_count; ++i) gmFightMan[fight_unit_list[i]].UpdateAnim();
      fight_draw();
    }
    return back_frame();
  }
  // The first and last columns with ink on a black screen after draw, -1 for none.
  template <typename Draw>
  static std::pair<int, int> inked_columns(Draw draw) {
    std::uint16_t* p = renderer.lock_back_buffer();
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
    draw();
    p = renderer.lock_back_buffer();
    std::pair<int, int> cols{-1, -1};
    for (int x = 0; x < 640; ++x)
      for (int y = 0; y < 480; ++y)
        if (p[y * 640 + x] != 0) {
          if (cols.first < 0) cols.first = x;
          cols.second = x;
          break;
        }
    renderer.unlock_back_buffer(p);
    return cols;
  }
};

// Each battle frame starts from a cleared screen: nothing of the last frame shows through, at
// the screen's edges neither.
TEST_F(BattleUnits, NothingOfTheLastFrameShowsThrough) {
  constexpr std::uint16_t stale = 0xF81F;
  std::uint16_t* p = renderer.lock_back_buffer();
  std::fill(p, p + 640 * 480, stale);
  renderer.unlock_back_buffer(p);
  fight_draw();
  const test_support::Frame565 f = back_frame();
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), stale), 0);
}

TEST_F(BattleUnits, MoneyOverTheHeroAndTheBoarsTintAndStatusIcon) {
  FightMan& hero = gmFightMan[0];
  FightMan& boar = gmFightMan[fight_first_enemy];
  ASSERT_TRUE(boar.IsEnemy());
  party_money = 4321;
  hero.AddCondition(cond_money_shield);
  boar.pulse_phase = 1;
  boar.pulse_level = 255;
  ItemData poison{};
  poison.status_low = status_poison;
  poison.turns = 3;
  boar.status_accept = 100;
  boar.ApplyStatus(&poison);
  ASSERT_TRUE(boar.HasStatus(status_poison));
  const test_support::Frame565 marked = frames(12);
  const std::string failure = test_support::compare_with_reference("battle_unit_marks", marked);
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(boar.pulse_level, 255 - 4 * 12) << "a yang pulse sinks four a frame";
  EXPECT_EQ(boar.pulse_phase, 1);
}

// The yin-yang pulse tints the monster: at the same level a yin pulse draws it bluer than a yang
// pulse, a yang pulse redder.
TEST_F(BattleUnits, AYinPulseTintsTheMonsterBlueAndAYangPulseRed) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  struct Sums {
    long red = 0, blue = 0;
  };
  const auto tinted = [&](int phase) {
    boar.pulse_phase = phase;  // climbing (even): the phase's sign holds through the frame
    boar.pulse_level = 120;
    const test_support::Frame565 f = frames(1);
    Sums s;
    for (const std::uint16_t p : f.pixels) s.red += (p >> 11) & 31, s.blue += p & 31;
    return s;
  };
  const Sums yin = tinted(-2), yang = tinted(2);
  EXPECT_GT(yin.blue - yang.blue, 1000);
  EXPECT_GT(yang.red - yin.red, 1000);
  boar.pulse_phase = 0;
  boar.pulse_level = 0;
}

// A unit whose script asks for afterimages leaves a copy of its body where it stands on each
// frame of its animation that the spacing picks: opaque white at 150 alpha, fading by the
// script's step; with afterimages off, none.
TEST_F(BattleUnits, AfterimagesAreLeftWhereTheUnitStandsOnTheFramesTheyAreAskedFor) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  boar.pos = G3dVector{30, 80, 400, 1};
  boar.rot_y = 10;
  const struct {
    std::uint16_t on;
    std::uint8_t every;
    bool copied;
  } cases[] = {{1, 1, true}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    afterimage_list.clear();
    boar.SetAfterimage(c.on, c.every, 7);
    boar.UpdateAnim();
    boar.Draw();
    ASSERT_EQ(afterimage_list.size(), c.copied ? 1 : 0);
    if (!c.copied) continue;
    const Afterimage& copy = afterimage_list.copies().front();
    EXPECT_EQ(copy.instance.act, boar.body.act);
    EXPECT_EQ(copy.x, 30.0f);
    EXPECT_EQ(copy.y, 80.0f);
    EXPECT_EQ(copy.z, 400.0f);
    EXPECT_EQ(copy.yaw, 10.0f);
    EXPECT_EQ(copy.alpha, 150);
    EXPECT_EQ(copy.red + copy.green + copy.blue, 3 * 255);
    EXPECT_EQ(copy.alpha_step, 7);
  }
  boar.SetAfterimage(0, 0, 0);
  afterimage_list.clear();
}

// The battle frame shows the afterimages the units left.
TEST_F(BattleUnits, TheBattleFrameShowsTheAfterimagesLeft) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  afterimage_list.clear();
  const test_support::Frame565 plain = frames(1);
  boar.SetAfterimage(1, 1, 7);
  boar.UpdateAnim();
  boar.Draw();
  boar.SetAfterimage(0, 0, 0);
  ASSERT_EQ(afterimage_list.size(), 1);
  const test_support::Frame565 with_copy = frames(1);
  afterimage_list.clear();
  int changed = 0;
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) changed += plain.pixels[i] != with_copy.pixels[i];
  EXPECT_GT(changed, 100) << "the copy shows";
}

// While a unit waits to dodge, a see-through copy of it stands in front of its home; while its
// action's script runs, or without the dodge, there is none.
TEST_F(BattleUnits, TheDodgeGhostStandsInFrontOfAWaitingUnit) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  const auto changed_from = [](const test_support::Frame565& a, const test_support::Frame565& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  };
  const test_support::Frame565 plain = frames(1);
  boar.cond |= cond_dodge;
  EXPECT_GT(changed_from(frames(1), plain), 100) << "the ghost shows";
  boar.atk = 5;
  EXPECT_EQ(changed_from(frames(1), plain), 0) << "not while the unit's script runs";
  boar.atk = 0;
  boar.cond &= ~cond_dodge;
  EXPECT_EQ(changed_from(frames(1), plain), 0) << "gone with the dodge";
}

// The party panel's status icons stand 22 pixels apart from the point they are drawn at.
TEST_F(BattleUnits, ThePanelsStatusIconsStandTwentyTwoPixelsApart) {
  FightMan& hero = gmFightMan[0];
  ItemData poison{};
  poison.status_low = status_poison;
  poison.turns = 3;
  hero.status_accept = 100;
  ASSERT_EQ(hero.ApplyStatus(&poison), 1);
  const auto one = inked_columns([&] { hero.DrawStatusIconsAt(100, 300); });
  ASSERT_GE(one.first, 0) << "the icon has ink";
  hero.statuses.push_back(hero.statuses.back());  // the same icon once more
  hero.statuses.back().icon.state |= act_state_restart;
  const auto two = inked_columns([&] { hero.DrawStatusIconsAt(100, 300); });
  EXPECT_EQ(two.first, one.first) << "the first icon where it was";
  EXPECT_EQ(two.second, one.second + 22) << "the second 22 pixels on";
  const auto moved = inked_columns([&] { hero.DrawStatusIconsAt(110, 300); });
  EXPECT_EQ(moved.first, one.first + 10) << "the icons start at the point given";
}

// The point a target's label hangs from is its model's height plus 10 over its feet, whatever
// the body's scale (the top used for effects scales; this point does not).
TEST_F(BattleUnits, ATargetsScreenPointIsItsModelsHeightAboveItsFeetUnscaled) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  boar.body.box.max.y = 120;  // as the body's animation gives it
  int x = 0, y = 0;
  boar.GetScreenPos(&x, &y);
  const G3dVector top{boar.pos.x, boar.pos.y + boar.body.box.max.y + 10, boar.pos.z, 1};
  G3dVector want{};
  g3d_project_point(&top, &want);
  EXPECT_EQ(x, int(want.x));
  EXPECT_EQ(y, int(want.y));
  for (float& s : boar.body.scale) s = 2.0f;
  int sx = 0, sy = 0;
  boar.GetScreenPos(&sx, &sy);
  EXPECT_EQ(sx, x);
  EXPECT_EQ(sy, y) << "a body drawn twice as large keeps its label point";
}

}  // namespace

namespace {

// A defence is chosen on the command wheel, under its close view of the hero; the battle's view
// comes back as the wheel closes. The defence's figure keeps the screen place its unit's point had
// when it was made, under the close view, whatever the view does afterwards.
TEST_F(BattleUnits, AFiguresScreenPlaceIsProjectedOnceWhenItIsMade) {
  FightMan& hero = gmFightMan[0];
  fight_open_menu(0);
  fight_draw();  // the close view of the acting hero is applied
  menu_command = cmd_defend;
  fight_cmd_confirm();
  for (int f = 0; f < 20 && hero.hit_numbers.empty(); ++f) {
    fight_update();
    fight_draw();
  }
  ASSERT_FALSE(hero.hit_numbers.empty()) << "the defence shows its figure";
  const HitNumber& figure = hero.hit_numbers.back();  // the first made: the HP figure, shown at once
  ASSERT_EQ(figure.delay, 0);
  const G3dVector made = figure.motion.rest;
  for (int f = 0; f < 3; ++f) {
    fight_update();
    fight_draw();
  }
  const G3dVector over{hero.pos.x, hero.pos.y + 80, hero.pos.z, 1};
  G3dVector now{};
  g3d_project_point(&over, &now);
  ASSERT_GT(std::abs(std::clamp(now.x, 40.0f, 600.0f) - made.x) + std::abs(now.y - made.y), 5.0f)
      << "the battle's view puts the hero elsewhere on the screen";
  EXPECT_EQ(figure.motion.rest.x, made.x);
  EXPECT_EQ(figure.motion.rest.y, made.y);
}

}  // namespace

namespace {

// A member's face animation shows on its model's face part over the part textures its ACT row
// gives the model: the face takes one of their three slots and is left off once they fill them,
// and after each draw the model has its own textures back. The hero stands here on the monsters'
// model (body, head and legs each a material of its own), its face on the head. A part texture
// showing the face's picture on the head looks just as the face does, so each frame is held
// against the frame of part textures alone that should look the same.
class FacedModel : public BattleUnits {
 protected:
  struct Part {
    std::uint16_t part, act, qq;
  };
  static constexpr std::uint16_t body = 0, head = kit::sample_monster_head_material, legs = 2;
  static constexpr Part face_on_head{head, kit::sample_face_act, 0};
  static constexpr Part digit(std::uint16_t part, std::uint16_t d) { return {part, number_damage, d}; }

  void SetUp() override {
    BattleUnits::SetUp();
    if (HasFatalFailure()) return;
    hero().act = kit::sample_boar;
    frames(1);  // the body takes the monsters' model
    model_ = GetPoly(hero().body.resource);
    ASSERT_NE(model_, nullptr);
    ASSERT_EQ(model_->materials.size(), 3u);
    for (const PlyMaterial& m : model_->materials) own_keys_.push_back(m.tex_no);
  }
  static FightMan& hero() { return gmFightMan[0]; }
  // A frame of the hero with these part textures, with its face or without.
  test_support::Frame565 drawn(const std::vector<Part>& parts, bool face) {
    FightMan& u = hero();
    u.tex_override_on = parts.empty() ? 0 : 1;
    for (std::size_t i = 0; i < 3; ++i) {
      const Part p = i < parts.size() ? parts[i] : Part{};
      u.tex_override_part[i] = p.part, u.tex_override_act[i] = p.act, u.tex_override_qq[i] = p.qq;
    }
    face ? u.SetFace(kit::sample_hero_face_act, head) : u.SetFace(0, 0);
    const test_support::Frame565 f = frames(1);
    for (std::size_t i = 0; i < own_keys_.size(); ++i)
      EXPECT_EQ(model_->materials[i].tex_no, own_keys_[i]) << "material " << i << " has its own texture back";
    return f;
  }
  static int differing(const test_support::Frame565& a, const test_support::Frame565& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  }

  G3dPoly* model_ = nullptr;
  std::vector<std::uint32_t> own_keys_;
};

TEST_F(FacedModel, TheFaceTakesASlotOfThePartTexturesAndIsLeftOffWhenTheyFillThem) {
  ASSERT_GT(differing(drawn({face_on_head}, false), drawn({}, false)), 50) << "the face's picture shows on the head";
  const struct {
    const char* what;
    std::vector<Part> parts, looks_as;
  } cases[] = {
      {"the face alone", {}, {face_on_head}},
      {"beside one part texture", {digit(legs, 3)}, {digit(legs, 3), face_on_head}},
      {"beside two", {digit(legs, 3), digit(body, 5)}, {digit(legs, 3), digit(body, 5), face_on_head}},
      {"over a part texture of the head", {digit(head, 3)}, {face_on_head}},
      {"three part textures fill the slots", {digit(legs, 3), digit(body, 5), digit(legs, 7)},
       {digit(legs, 3), digit(body, 5), digit(legs, 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::Frame565 want = drawn(c.looks_as, false);
    EXPECT_EQ(differing(drawn(c.parts, true), want), 0);
  }
}

// Who wears a face: a party member and the pet; neither a hero fighting alone nor a guest
// called to the party's side.
TEST_F(FacedModel, AMemberAndThePetWearTheirFacesAndALoneHeroAndAGuestNone) {
  const struct {
    const char* what;
    std::uint8_t solo_hero, guest, pet;
    bool shows;
  } cases[] = {
      {"a member", 0, 0, 0, true},
      {"the pet", 0, 1, 1, true},
      {"a hero fighting alone", 1, 0, 0, false},
      {"a called guest", 0, 1, 0, false},
  };
  FightMan& u = hero();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    u.solo_hero = c.solo_hero, u.guest = c.guest, u.pet = c.pet;
    const test_support::Frame565 want = drawn(c.shows ? std::vector<Part>{face_on_head} : std::vector<Part>{}, false);
    EXPECT_EQ(differing(drawn({}, true), want), 0);
  }
  u.solo_hero = u.guest = u.pet = 0;
}

}  // namespace

namespace {

// The battle's end gives back what its frames loaded: the models, the animations, the pictures
// and the textures; the field loads its own again as it needs them.
TEST_F(BattleUnits, TheBattlesEndLetsGoOfItsModelsAnimationsPicturesAndTextures) {
  frames(2);
  ASSERT_TRUE(poly_is_cached(kit::sample_monster_model));
  ASSERT_TRUE(act_is_cached(kit::sample_boar));
  ASSERT_GT(memoryer_used_bytes(), 0u);
  ASSERT_GT(renderer.get_texture_count(), 0);
  fight_end();
  EXPECT_FALSE(poly_is_cached(kit::sample_monster_model));
  EXPECT_EQ(GetPolyMemoryUsed(), 0u);
  EXPECT_FALSE(act_is_cached(kit::sample_boar));
  EXPECT_EQ(act_memory_used(), 0u);
  EXPECT_EQ(memoryer_used_bytes(), 0u);
  EXPECT_EQ(renderer.get_texture_count(), 0);
}

}  // namespace

namespace {

// The dodge ghost against a reference frame: the unit's resting pose, see-through white, turned
// to face the other way, standing 100 in front of the unit's home at its own size.
TEST_F(BattleUnits, TheDodgeGhostIsTheRestingPoseTurnedAboutInFrontOfHome) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  boar.cond |= cond_dodge;
  const test_support::Frame565 shown = frames(2);
  boar.cond &= ~cond_dodge;
  const std::string failure = test_support::compare_with_reference("battle_dodge_ghost", shown);
  EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace

namespace {

// A companion called to the enemies' side stands in its pose at once: the frame of the call
// already draws it.
TEST_F(BattleUnits, ACalledCompanionStandsInItsPoseAtOnce) {
  frames(1);
  ASSERT_GE(fight_can_call_companion(), 1);
  const int slot = fight_first_enemy + fight_enemy_count;
  ASSERT_EQ(fight_call_companion(kit::sample_hare), 1);
  const FightMan& called = gmFightMan[slot];
  EXPECT_EQ(called.IsCompanion(), 1);
  EXPECT_NE(called.body.resource, 0) << "its pose's model is there to draw";
  EXPECT_EQ(called.body.qq, 24) << "the waiting pose";
}

}  // namespace
