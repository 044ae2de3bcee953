// The special effect list against a recording hit handler: start delays, paths, the two layers,
// hit events and the hit flag, the arrival hit, the edit-mode freeze, shared keys, and a
// missing animation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "g3d/camera.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/ground_math.h"
#include "platform/message_box.h"
#include "sound/sfx_bank.h"
#include "tests/fixtures/sound_kit.h"
#include "tests/g3d/effects/effect_folder.h"
#include "tests/g3d/model_folder.h"

namespace {

constexpr std::uint16_t four_frames = 5001;  // pictures 0..3, a hit event on the third, then ends
constexpr std::uint16_t looping = 5002;
constexpr std::uint16_t missing = 5003;
constexpr std::uint16_t standing = 5004;  // a standing quad
constexpr std::uint16_t model = 5005;     // a model's frame (no model folder holds it)
// Two frames of model 3004 (when a test writes it), asking for effect 1 at its point tagged 2.
constexpr std::uint16_t attaching = 5006;
constexpr ModelId point_model_id = 3004;
constexpr std::uint16_t sounding = 5007;  // three pictures, the first asking for sound 305
constexpr int picture_sound = 305;
constexpr int stream = 1;

// One call to the hit handler as the tests record it: the actor, the count of targets and the
// event bits.
struct Hit {
  FightMan* actor;
  int targets;
  std::uint32_t events;
};
// A global, because the handler is a plain function with no context; SetUp and every looping test
// clear it before counting.
std::vector<Hit> hits;

// The target array is not kept; the tests check only how many targets the effect passed.
void record_hit(FightMan* actor, FightMan**, int count, std::uint32_t events) {
  hits.push_back({actor, count, events});
}

class SpecialEffects : public ::testing::Test {
 protected:
  // The handler is installed and the list emptied before the folder opens, so no effect from
  // another test is played against the new scripts.
  void SetUp() override {
    hits.clear();
    set_special_effect_hit_handler(record_hit);
    clear_special_effect_list(1);
    // No block is written for `missing`, which is how its animation comes to be absent.
    ASSERT_TRUE(folder_.open({{four_frames, kit::act_block({kit::act_script(
                                                 "RF 0; TP 1; PA 0; ED; PA 1; ED; PA 2; 100; ED; PA 3; ED; O2")})},
                              {looping, kit::act_block({kit::act_script("RF 0; TP 1; PA 0; ED; OV")})},
                              {standing, kit::act_block({kit::act_script("RF 0; TP 1; FX 0x2000000; PA 0; ED; OV")})},
                              {model, kit::act_block({kit::act_script("RF 3003; TP 0; PA 0; ED; OV")})},
                              {attaching, kit::act_block({kit::act_script(
                                              "RF 3004; TP 0; RE 1 2 1 0; PA 0; ED; PA 1; ED; OV")})},
                              {sounding, kit::act_block({kit::act_script("RF 0; TP 1; WV 305; PA 0; ED; PA 1; ED; PA 2; ED; O2")})}}));
    // The emitter definition that `stream` names, which the tests spawn and attach to effects to
    // see where an effect is drawn.
    folder_.write_defs({{stream, test_support::plain_def(4, 1)}});
  }
  // Putting the handler back to null keeps later tests from pushing into `hits` through
  // `record_hit`.
  void TearDown() override {
    clear_special_effect_list(1);
    fight_unit_effects.clear();
    set_special_effect_hit_handler(nullptr);
  }

  // Every effect gets a non-null actor and two targets; `WithoutAnActorOrAHandlerNoHitIsDelivered`
  // shows that a hit needs the actor, and `hits[0].targets` reads back the 2.
  SpecialEffect effect(std::uint16_t act, int layer = 0) {
    SpecialEffect e;
    e.instance.act = act;
    e.layer = layer;
    e.actor = reinterpret_cast<FightMan*>(&actor_storage_);
    e.target_count = 2;
    return e;
  }
  // A path from x 0 to x 100 over `frames` frames, so with 10 frames step k lies at 10 * k.
  SpecialEffect path(std::uint16_t act, std::int16_t frames, int layer = 0) {
    SpecialEffect e = effect(act, layer);
    e.motion = special_motion_path;
    e.position = {0, 0, 0, 0};
    e.target = {100, 0, 0, 0};
    e.duration = frames;
    return e;
  }
  // Layer 0 is advanced by the back player and layer 1 by the front one, whatever flag the effect
  // was added with.
  static int play(int layer) { return layer == 0 ? play_special_effect_back() : play_special_effect_front(); }

  test_support::EffectFolder folder_;
  int actor_storage_ = 0;
};

// A model effect starts the effects its frames attach, at their points of the model, and
// carries them along as the points move from frame to frame.
TEST_F(SpecialEffects, AModelEffectStartsItsAttachedEffectsAndCarriesThem) {
  test_support::ModelFolder models;
  // Writes a model with one point tagged 2, the tag the `attaching` script's RE line asks for.
  models.write_indexes();
  models.write_model(point_model_id, kit::ply_file(test_support::point_model_spec({2}, 2)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  SpecialEffect e = effect(attaching);
  // The point lies 20 along x, so the attached effect should appear at 300 + 20 = 320.
  e.target = {300, 0, 0, 0};
  add_special_effect(&e, special_add_back);
  play_special_effect_back();
  // The first frame spawns exactly one emitter for the attached effect.
  ASSERT_EQ(fight_unit_effects.size(), 1);
  const ParticleEmitter* attached = fight_unit_effects.get(0);
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->started, 1);
  EXPECT_FLOAT_EQ(attached->position.x, 320.0f) << "the point lies 20 along x";
  EXPECT_FLOAT_EQ(attached->position.y, 0.0f);
  // The second frame must move the emitter that was already spawned, not start another one.
  play_special_effect_back();
  EXPECT_EQ(fight_unit_effects.size(), 1) << "started once";
  EXPECT_FLOAT_EQ(attached->position.y, 100.0f) << "the second frame lifts the point";
}

// A picture's sound plays once as the effect reaches it, not again on the frames it stays there.
TEST_F(SpecialEffects, APicturesSoundPlaysOnce) {
  // A bank holding only sound 305, the sound the `sounding` script asks for on its first picture.
  const kit::Bytes bank = kit::make_all_snd({{picture_sound, 1, kit::make_tone_wav(500, 2000, 8000, 1, 8, 100)}});
  folder_.dir().write("ACT/all.snd", std::string(bank.begin(), bank.end()));
  ASSERT_TRUE(OpenSfx((folder_.dir().str() + "\\ACT\\").c_str()));
  SpecialEffect e = effect(sounding);
  add_special_effect(&e, special_add_back);
  int played = 0;
  // All sounds are stopped after each frame, so each frame's `refs` counts only what that frame
  // started; over the three pictures the sum must be 1.
  for (int f = 0; f < 3; ++f) {
    play_special_effect_back();
    if (const SfxEntry* s = sfx_bank.entry(picture_sound)) played += s->refs;
    sfx_bank.StopAll();
  }
  CloseSfx();
  EXPECT_EQ(played, 1);
}

TEST_F(SpecialEffects, ADelayedEffectWaitsItsFrames) {
  SpecialEffect e = path(looping, 10);
  // With a delay of 3, the first three frames leave the effect where it is, and the play call
  // returns 0 on each of them.
  e.delay = 3;
  add_special_effect(&e, special_add_back);
  G3dVector at{};
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(play_special_effect_back(), 0);
    get_special_effect_pos(looping, 0, &at);
    EXPECT_EQ(at.x, 0.0f) << "not advanced while delayed";
  }
  play_special_effect_back();
  get_special_effect_pos(looping, 0, &at);
  // After the first frame that plays, the position reads 10, one step ahead of where
  // `APathOfTen...` draws its emitter (0).
  EXPECT_FLOAT_EQ(at.x, 10.0f) << "plays from the fourth frame";
}

TEST_F(SpecialEffects, APathOfTenIsDrawnAtStepsZeroToNineThenArrives) {
  SpecialEffect e = path(looping, 10);
  const int id = spawn_effect(&fight_unit_effects, stream, 0, 0, 0);
  e.emitter = effect_handle(&fight_unit_effects, id);
  // The effect is added with the front flag, yet the back player advances it because its layer is
  // 0.
  add_special_effect(&e, special_add_front);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(is_special_effect_done(looping, 0), 0);
    play_special_effect_back();
    EXPECT_FLOAT_EQ(fight_unit_effects.get(id)->position.x, 10.0f * float(k)) << "drawn at step " << k;
    // The arrival hit comes in the tenth frame (k = 9), while the emitter is still drawn at 90,
    // not at 100.
    EXPECT_EQ(hits.size(), k < 9 ? 0u : 1u);
  }
  EXPECT_EQ(is_special_effect_done(looping, 0), 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].events, 0x80000000u) << "the arrival hit";
  EXPECT_EQ(hits[0].targets, 2);
  // On arrival the emitter is not removed but stops emitting.
  EXPECT_EQ(fight_unit_effects.get(id)->continuous, 0) << "its emitter winds down";
}

TEST_F(SpecialEffects, AVelocityEffectIsDrawnAtEachPositionOfItsDurationAndArrivesAFrameLater) {
  SpecialEffect e = effect(looping);
  e.motion = special_motion_velocity;
  e.position = {10, 20, 30, 0};
  // The comma operator sets all three velocity values in one statement.
  e.velocity[0] = 5, e.velocity[1] = 99, e.velocity[2] = -3;  // y is never used
  e.duration = 3;
  const int id = spawn_effect(&fight_unit_effects, stream, 0, 0, 0);
  e.emitter = effect_handle(&fight_unit_effects, id);
  add_special_effect(&e, special_add_back);
  // x = 10 + 5f and z = 30 - 3f. f = 0 is drawn at the start, and f = 3 is the frame after the
  // duration of 3, which still moves the emitter and then arrives.
  const float xs[4] = {10, 15, 20, 25}, zs[4] = {30, 27, 24, 21};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(is_special_effect_done(looping, 0), 0);
    play_special_effect_back();
    const ParticleEmitter* emitter = fight_unit_effects.get(id);
    EXPECT_EQ(emitter->position.x, xs[f]);
    EXPECT_EQ(emitter->position.y, 20.0f);
    EXPECT_EQ(emitter->position.z, zs[f]);
    EXPECT_EQ(hits.size(), f < 3 ? 0u : 1u);
  }
  EXPECT_EQ(is_special_effect_done(looping, 0), 1) << "the frame after its duration";
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].events, 0x80000000u) << "the arrival hit";
}

// On arrival the follow-up animation takes the effect's key and keeps it alive until that
// animation ends; only then comes the arrival hit.
TEST_F(SpecialEffects, OnArrivalTheFollowUpAnimationTakesOverUntilItEnds) {
  // The same follow-up rule is checked for both motions, with the list and hits reset each time.
  for (int motion : {special_motion_velocity, special_motion_path}) {
    SCOPED_TRACE(motion);
    clear_special_effect_list(1);
    hits.clear();
    SpecialEffect e = path(looping, 1);
    e.motion = motion;
    e.follow_act = four_frames;
    add_special_effect(&e, special_add_back);
    play_special_effect_back();
    if (motion == special_motion_velocity) play_special_effect_back();  // arrives a frame after its duration
    // The first effect's key reads done because the follow-up took it over, while the follow-up's
    // own key (four_frames) is still running.
    EXPECT_EQ(is_special_effect_done(looping, 0), 1) << "the key is the follow-up's";
    EXPECT_EQ(is_special_effect_done(four_frames, 0), 0);
    EXPECT_TRUE(hits.empty()) << "no arrival hit while the follow-up plays";
    // The bound of 10 frames stops the loop if the follow-up never ends.
    for (int f = 0; f < 10 && !is_special_effect_list_empty(); ++f) play_special_effect_back();
    EXPECT_EQ(is_special_effect_list_empty(), 1) << "ended with the follow-up animation";
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().events, 0x80000000u) << "then the arrival hit";
  }
}

// The follow-up animation starts in the arrival frame itself, and while the arrived path is
// re-applied it advances once more every frame: of its four pictures the first shows in the
// arrival frame, the third in the next, and the frame after ends it, with the arrival hit.
TEST_F(SpecialEffects, TheFollowUpStartsInTheArrivalFrame) {
  SpecialEffect e = path(looping, 1);
  e.follow_act = four_frames;
  add_special_effect(&e, special_add_back);
  play_special_effect_back();  // arrives
  ASSERT_EQ(is_special_effect_done(four_frames, 0), 0);
  int frames = 0;
  while (!is_special_effect_list_empty() && frames < 10) {
    play_special_effect_back();
    ++frames;
  }
  // The arrival frame is not counted here, so two more frames empty the list: one shows the third
  // picture, and the next ends it with the hit.
  EXPECT_EQ(frames, 2);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.back().events, 0x80000000u);
}

TEST_F(SpecialEffects, AStandingQuadsEmitterSitsAtTheShiftedPoint) {
  // The `standing` script carries the FX flag that makes the quad stand.
  SpecialEffect e = effect(standing);
  e.target = {100, 0, 0, 0};
  const int id = spawn_effect(&fight_unit_effects, stream, 0, 0, 0);
  e.emitter = effect_handle(&fight_unit_effects, id);
  add_special_effect(&e, special_add_back);
  play_special_effect_back();
  float dx = 0, dz = 0;
  // With no camera set, the heading is 0; the emitter should be 80 from the target along that
  // heading.
  polar_offset(0, 80, &dx, &dz);  // no camera: heading 0
  // This guards against a zero z offset, which would let a wrong position pass the z check.
  ASSERT_NE(dz, 0.0f);
  const ParticleEmitter* emitter = fight_unit_effects.get(id);
  EXPECT_FLOAT_EQ(emitter->position.x, 100 + dx);
  EXPECT_FLOAT_EQ(emitter->position.z, dz);
}

// A standing quad is drawn towards the battle's camera: its emitter sits 80 from the point
// along the way the camera looks, whatever way that is.
TEST_F(SpecialEffects, AStandingQuadLeansTowardsTheCameraWhereverItLooks) {
  // Two headings, each shifting x well away from 0, show that the offset follows the camera rather
  // than a fixed axis.
  for (float yaw : {90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    clear_special_effect_list(1);
    fight_unit_effects.clear();
    Camera camera;
    camera.set_angles(0, yaw, 0);
    camera.update();
    camera.apply_view();
    set_special_effect_camera(&camera);
    SpecialEffect e = effect(standing);
    e.target = {100, 0, 0, 0};
    const int id = spawn_effect(&fight_unit_effects, stream, 0, 0, 0);
    e.emitter = effect_handle(&fight_unit_effects, id);
    add_special_effect(&e, special_add_back);
    play_special_effect_back();
    // The camera is local to the loop, so it is unset before it goes out of scope.
    set_special_effect_camera(nullptr);
    float dx = 0, dz = 0;
    polar_offset(camera.view_heading(), 80, &dx, &dz);
    ASSERT_GT(std::abs(dx), 10.0f);
    const ParticleEmitter* emitter = fight_unit_effects.get(id);
    ASSERT_NE(emitter, nullptr);
    EXPECT_FLOAT_EQ(emitter->position.x, 100 + dx);
    EXPECT_FLOAT_EQ(emitter->position.z, dz);
  }
}

TEST_F(SpecialEffects, TheAnimationsEndKeepsALayerZeroPathAliveButEndsALayerOnePath) {
  for (int layer : {0, 1}) {
    SCOPED_TRACE(layer);
    clear_special_effect_list(1);
    hits.clear();
    SpecialEffect e = path(four_frames, 10, layer);
    add_special_effect(&e, special_add_back);
    // `four_frames` has four pictures, so on the fifth tick the animation has ended.
    for (int f = 0; f < 5; ++f) play(layer);  // the fifth tick finds the animation ended
    // A layer 0 path outlives its animation and keeps moving; a layer 1 path ends with the
    // animation.
    EXPECT_EQ(is_special_effect_done(four_frames, 0), layer == 0 ? 0 : 1);
    // The hit event of the third frame, then (layer 1) the arrival hit.
    ASSERT_EQ(hits.size(), layer == 0 ? 1u : 2u);
    // The third picture's event carries the high bit too, so only that bit is compared.
    EXPECT_EQ(hits[0].events & 0x80000000u, 0x80000000u);
    if (layer == 1) {
      EXPECT_EQ(hits[1].events, 0x80000000u);
    }
  }
}

TEST_F(SpecialEffects, TheHitFlagIsSetOncePerHitOnLayerZeroOnly) {
  for (int layer : {0, 1}) {
    SCOPED_TRACE(layer);
    clear_special_effect_list(1);
    hits.clear();
    SpecialEffect e = effect(four_frames, layer);
    // A target away from the origin, with no motion set, so the effect never moves.
    e.target = {5, 6, 7, 0};
    add_special_effect(&e, special_add_back);
    for (int f = 0; f < 3; ++f) play(layer);
    EXPECT_EQ(hits.size(), 1u) << "the event of the third frame";
    // Only layer 0 raises the hit flag that `check_special_effect_event` reads with a third
    // argument of 0.
    EXPECT_EQ(check_special_effect_event(four_frames, 0, 0), layer == 0 ? 1 : 0);
    EXPECT_EQ(check_special_effect_event(four_frames, 0, 0), 0) << "read and cleared";
    // A third argument of 2 asks whether picture 2, the third, is being shown, which it is after
    // three frames.
    EXPECT_EQ(check_special_effect_event(four_frames, 0, 2), 1) << "the picture shown";
    play(layer);
    EXPECT_EQ(hits.size(), 1u) << "one delivery per event";
    play(layer);
    // The fifth frame ends the effect with its animation.
    EXPECT_EQ(is_special_effect_done(four_frames, 0), 1) << "ended with its animation";
    EXPECT_EQ(hits.size(), 1u) << "no arrival hit for an effect that does not move";
  }
}

TEST_F(SpecialEffects, WithoutAnActorOrAHandlerNoHitIsDelivered) {
  SpecialEffect e = path(four_frames, 4);
  e.actor = nullptr;
  add_special_effect(&e, special_add_back);
  // Six frames are more than enough for a four-frame path to arrive and for its animation to end.
  for (int k = 0; k < 6; ++k) play_special_effect_back();
  EXPECT_TRUE(hits.empty()) << "no actor";
  SpecialEffect f = path(four_frames, 4);
  add_special_effect(&f, special_add_back);
  // With no handler, the effect still ends; the hit simply goes nowhere.
  set_special_effect_hit_handler(nullptr);
  for (int k = 0; k < 6; ++k) play_special_effect_back();
  EXPECT_TRUE(hits.empty()) << "no handler";
  EXPECT_EQ(is_special_effect_list_empty(), 1);
}

TEST_F(SpecialEffects, EditModeFreezesEveryEffect) {
  // Edit mode is a global flag, so it is cleared at the end of the test; the checks are EXPECTs,
  // so that line is always reached.
  set_flag(flag_edit_mode);
  SpecialEffect e = path(four_frames, 3);
  const int id = spawn_effect(&fight_unit_effects, stream, 0, 0, 0);
  e.emitter = effect_handle(&fight_unit_effects, id);
  add_special_effect(&e, special_add_back);
  for (int f = 0; f < 10; ++f) play_special_effect_back();
  EXPECT_EQ(is_special_effect_done(four_frames, 0), 0);
  EXPECT_TRUE(hits.empty());
  // While frozen, the emitter is drawn at the target (100), but the reported position stays at the
  // start (0).
  EXPECT_EQ(fight_unit_effects.get(id)->position.x, 100.0f) << "drawn at its target";
  G3dVector at{};
  get_special_effect_pos(four_frames, 0, &at);
  EXPECT_EQ(at.x, 0.0f);
  clear_flag(flag_edit_mode);
}

TEST_F(SpecialEffects, ASharedKeyIsDoneOnlyWhenEveryEffectIsGone) {
  SpecialEffect a = effect(four_frames), b = effect(four_frames);
  // `a` ends on frame 5, as four pictures and an end tick. `b` starts on frame 4 and ends on frame
  // 8, so after 5 frames one effect still holds the key.
  b.delay = 3;
  add_special_effect(&a, special_add_back);
  add_special_effect(&b, special_add_back);
  for (int f = 0; f < 5; ++f) play_special_effect_back();
  EXPECT_EQ(special_effect_count(), 1);
  EXPECT_EQ(is_special_effect_done(four_frames, 0), 0);
  for (int f = 0; f < 3; ++f) play_special_effect_back();
  EXPECT_EQ(is_special_effect_done(four_frames, 0), 1);

  // Giving both add flags puts two copies of `a` in the list; deleting the key removes both.
  add_special_effect(&a, special_add_front | special_add_back);
  EXPECT_EQ(special_effect_count(), 2) << "both bits make two copies";
  del_special_effect(four_frames, 0);
  EXPECT_EQ(is_special_effect_list_empty(), 1);
}

TEST_F(SpecialEffects, AMissingAnimationIsReportedOnceAndEndsOnlyThatEffect) {
  SpecialEffect bad = path(missing, 10), good = path(looping, 10);
  // `good` is added before `bad`, so the missing animation is met partway through the list.
  add_special_effect(&good, special_add_front);
  add_special_effect(&bad, special_add_front);
  play_special_effect_back();
  play_special_effect_back();
  EXPECT_EQ(is_special_effect_done(missing, 0), 1) << "ended instead of retried every frame";
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].events, 0x80000000u) << "its arrival hit, so waiters go on";
  G3dVector at{};
  get_special_effect_pos(looping, 0, &at);
  // Two frames put the good path at 20, so it kept playing past the bad effect.
  EXPECT_FLOAT_EQ(at.x, 20.0f) << "the rest of the list went on";
  const std::string log = folder_.debug_log();
  // Equal first and last positions of the tag mean the report appears only once; the next line
  // checks that it appears at all.
  EXPECT_EQ(log.find("[ACT:5003][QQ:0]"), log.rfind("[ACT:5003][QQ:0]"));
  EXPECT_NE(log.find("[ACT:5003][QQ:0]"), std::string::npos);
}

TEST_F(SpecialEffects, APathOfNoFramesHasArrived) {
  SpecialEffect e = path(looping, 0);
  add_special_effect(&e, special_add_back);
  G3dVector at{};
  // A path of 0 frames reports its target as its position before any frame is played.
  ASSERT_EQ(get_special_effect_pos(looping, 0, &at), 1);
  EXPECT_EQ(at.x, 100.0f);
  // The same struct is added again, now fading and keyed to `four_frames`, to show it ends on its
  // first frame.
  e.motion |= special_motion_path_fade;
  e.instance.act = four_frames;
  add_special_effect(&e, special_add_back);
  play_special_effect_back();
  EXPECT_EQ(is_special_effect_list_empty(), 1);
  // With the list empty, no effect holds the key, so the call returns 0.
  EXPECT_EQ(get_special_effect_pos(looping, 0, &at), 0);
}

// A model fading along a path of no frames has arrived: its fade is worked out, it is played,
// its arrival hit is delivered and it is gone.
TEST_F(SpecialEffects, AModelFadingAlongAPathOfNoFramesArrives) {
  // The `model` script names model 3003, which no folder holds; the effect still arrives and ends.
  SpecialEffect e = path(model, 0);
  e.motion |= special_motion_path_fade;
  add_special_effect(&e, special_add_back);
  play_special_effect_back();
  EXPECT_EQ(is_special_effect_list_empty(), 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].events, 0x80000000u);
}

// A negative count of frames is no count of nothing: its first step lies at the start point,
// and the effect arrives at once.
TEST_F(SpecialEffects, APathOfANegativeCountStartsAtItsStartPoint) {
  // With a count of -4, the first step is the start point (x 0), and the effect is done after one
  // frame.
  SpecialEffect e = path(looping, -4);
  const int id = spawn_effect(&fight_unit_effects, stream, 0, 0, 0);
  e.emitter = effect_handle(&fight_unit_effects, id);
  add_special_effect(&e, special_add_back);
  G3dVector at{};
  ASSERT_EQ(get_special_effect_pos(looping, 0, &at), 1);
  EXPECT_EQ(at.x, 0.0f);
  play_special_effect_back();
  EXPECT_EQ(fight_unit_effects.get(id)->position.x, 0.0f) << "drawn at step 0";
  EXPECT_EQ(is_special_effect_done(looping, 0), 1);
}

TEST_F(SpecialEffects, FadingOutAddsTwentyFiveFramesAfterTheAnimation) {
  SpecialEffect e = effect(four_frames);
  e.motion = special_motion_fade_out;
  add_special_effect(&e, special_add_back);
  int frames = 0;
  while (!is_special_effect_list_empty() && frames < 100) {
    play_special_effect_back();
    ++frames;
  }
  // The four pictures, then 25 frames of fading, then the frame that removes it.
  EXPECT_EQ(frames, 4 + 25 + 1);
}

}  // namespace
