// Effect managers and model attachments: ids, deletion of finished effects, handles that never
// reach a deleted emitter, and effects kept on the tagged points of an animated model.
#include <gtest/gtest.h>

#include <climits>

#include "g3d/effects/effect_manager.h"
#include "g3d/effects/model_attachments.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/renderer.h"
#include "tests/g3d/effects/effect_folder.h"

namespace {

using test_support::EffectFolder;

// SetUp writes the burst as four particles living 0.05 s, the stream as eight continuous
// particles, and empty with a count of 0, which cannot be made.
constexpr int burst = 1, stream = 2, empty = 3;

// folder_ is declared before manager_, so the effect path and seed are set before the manager
// exists, and the manager is destroyed before the folder.
class Managers : public ::testing::Test {
 protected:
  void SetUp() override {
    EffectDef b = test_support::plain_def(4, 0);
    b.life_min = 0.05f;
    folder_.write_defs({{burst, b}, {stream, test_support::plain_def(8, 1)}, {empty, test_support::plain_def(0, 1)}});
  }
  EffectFolder folder_;
  EffectManager manager_;
};

TEST_F(Managers, NumbersFromZeroAndAgainAfterAClear) {
  // The -5 starting values show that add writes the ids.
  int a = -5, b = -5, c = -5;
  ASSERT_NE(manager_.add(stream, 0, 0, 0, &a), nullptr);
  ASSERT_NE(manager_.add(stream, 0, 0, 0, &b), nullptr);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // clear removes every effect and also restarts the ids from 0.
  manager_.clear();
  EXPECT_EQ(manager_.get(0), nullptr);
  ASSERT_NE(manager_.add(stream, 0, 0, 0, &c), nullptr);
  EXPECT_EQ(c, 0);
}

TEST_F(Managers, RefusesTypesItCannotMakeAndEverythingWhileDisabled) {
  int id = 7;
  // 0, the empty definition, 5001 and 4999 are all refused: add returns null and writes -1, and
  // spawn_effect returns -1.
  for (int type : {0, empty, 5001, 4999}) {
    id = 7;
    EXPECT_EQ(manager_.add(type, 0, 0, 0, &id), nullptr) << type;
    EXPECT_EQ(id, -1) << type;
    EXPECT_EQ(spawn_effect(&manager_, type, 0, 0, 0), -1) << "nothing to start";
  }
  // Disabled, add returns null but leaves the caller's id untouched at 7.
  manager_.enabled = 0;
  id = 7;
  EXPECT_EQ(manager_.add(stream, 0, 0, 0, &id), nullptr);
  EXPECT_EQ(id, 7) << "no id written while disabled";
  EXPECT_EQ(manager_.get(-1), nullptr);
}

TEST_F(Managers, DeletesAFinishedEffectInTheUpdateThatFinishesIt) {
  const int id = spawn_effect(&manager_, burst, 0, 0, 0);
  ASSERT_EQ(id, 0);
  const EffectHandle handle = effect_handle(&manager_, id);
  int updates = 0;
  // The burst's life of 0.05 s ends within the first 100 ms update; the handle must go null in
  // that same update, so a finished emitter is never seen through it.
  while (handle.get() && updates < 20) {
    manager_.update(100);
    ++updates;
    if (ParticleEmitter* e = handle.get()) {
      ASSERT_EQ(e->is_finished(), 0) << "a finished effect outlived its update";
    }
  }
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_LT(updates, 20);
  EXPECT_EQ(manager_.size(), 0);
}

TEST_F(Managers, PausedManagersDoNotUpdate) {
  spawn_effect(&manager_, stream, 0, 0, 0);
  // At a rate of 10, 500 ms would budget five particles; paused, the manager spawns none.
  manager_.paused = 1;
  manager_.update(500);
  EXPECT_EQ(test_support::alive(*manager_.get(0)), 0);
  manager_.paused = 0;
  manager_.update(500);
  EXPECT_GT(test_support::alive(*manager_.get(0)), 0);
}

// The largest int is never an id: the counter starts again from 0 when it reaches it, and ids
// still in use are skipped.
TEST_F(Managers, TheIdCounterWrapsAtTheLargestIntWithoutOverwritingLiveEffects) {
  // INT_MAX - 1 is handed out, then INT_MAX is skipped and the counter wraps to 0; set to INT_MAX
  // with 0 in use, the next id is 1; set to INT_MAX - 1 with INT_MAX - 1, 0 and 1 in use, the next
  // is 2.
  manager_.next_id = INT_MAX - 1;
  int a, b, c, d;
  ParticleEmitter* first = manager_.add(stream, 0, 0, 0, &a);
  ParticleEmitter* second = manager_.add(stream, 0, 0, 0, &b);
  EXPECT_EQ(a, INT_MAX - 1);
  EXPECT_EQ(b, 0);
  manager_.next_id = INT_MAX;  // 0 is taken
  manager_.add(stream, 0, 0, 0, &c);
  EXPECT_EQ(c, 1);
  manager_.next_id = INT_MAX - 1;  // INT_MAX - 1, 0 and 1 are taken
  manager_.add(stream, 0, 0, 0, &d);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(manager_.get(INT_MAX), nullptr);
  EXPECT_EQ(manager_.get(INT_MAX - 1), first);
  EXPECT_EQ(manager_.get(0), second);
  EXPECT_EQ(manager_.size(), 4);
}

// Points tagged 0, 2 and 4 (at x 0, 20, 40), rising 100 a frame over three frames.
class Attachments : public Managers {
 protected:
  void SetUp() override {
    Managers::SetUp();
    model_ = test_support::point_model({0, 2, 4}, 3);
    // With an identity matrix, the model's point coordinates are the effects' positions, so slot 4
    // sits at x 40.
    renderer.identity_matrix(&matrix_);
    instance_.attach_count = 4;
    instance_.attach_type[0] = stream;
    instance_.attach_stop[0] = 2;
    instance_.attach_type[1] = stream;  // no point tagged 1
    instance_.attach_type[2] = std::uint16_t(stream | attach_served);
    instance_.attach_type[4] = stream;  // stop key 0
  }
  // Called once per frame in these tests; each call both serves pending requests and moves
  // existing effects to the current frame's points.
  void attach() { attach_model_effects(&manager_, &matrix_, &instance_, &model_, slots_); }

  G3dPoly model_;
  G3dMatrix matrix_;
  ActInstance instance_{};
  EffectSlots slots_;
};

TEST_F(Attachments, SpawnsEachRequestOnceAtItsPoint) {
  // Only requests 0 and 4 are spawned: 1 has no point, and 2 is already marked served.
  attach();
  EXPECT_EQ(manager_.size(), 2);
  ASSERT_NE(slots_[0].get(), nullptr);
  EXPECT_EQ(slots_[0].get()->started, 1);
  EXPECT_EQ(slots_[0].get()->stop_key, 2);
  EXPECT_EQ(slots_[4].get()->position.x, 40.0f);
  EXPECT_EQ(slots_[1].get(), nullptr);
  EXPECT_EQ(slots_[2].get(), nullptr) << "a served request is never spawned";
  // Serving a request ORs attach_served into its type, which is why the second attach spawns
  // nothing new.
  EXPECT_EQ(instance_.attach_type[0], stream | attach_served);
  EXPECT_EQ(instance_.attach_type[1], stream) << "pending until the model has the point";
  attach();
  EXPECT_EQ(manager_.size(), 2) << "served once";
}

TEST_F(Attachments, FollowTheirPointsAndStopOnTheirFrame) {
  attach();
  // picture chooses the model frame; each frame raises the points by 100.
  instance_.picture = 1;
  attach();
  EXPECT_EQ(slots_[0].get()->position.y, 100.0f);
  EXPECT_EQ(slots_[0].get()->continuous, 1);
  instance_.picture = 2;
  attach();
  EXPECT_EQ(slots_[0].get()->position.y, 200.0f);
  // The frame number equals the stop key of 2, so continuous is switched off.
  EXPECT_EQ(slots_[0].get()->continuous, 0) << "stop key 2 met frame 2";
  instance_.picture = 0;
  attach();
  EXPECT_EQ(slots_[4].get()->continuous, 1) << "a stop key of 0 never stops";
  EXPECT_EQ(slots_[4].get()->position.x, 40.0f) << "each follows its own point";
  EXPECT_EQ(slots_[4].get()->position.y, 0.0f);
  instance_.picture = 1;
  attach();
  EXPECT_EQ(slots_[4].get()->position.x, 40.0f);
  EXPECT_EQ(slots_[4].get()->position.y, 100.0f);
  // The model has only three frames, so frame 7 is ignored and the last positions stay.
  instance_.picture = 7;  // no such frame: the effects stay
  attach();
  EXPECT_EQ(slots_[4].get()->position.x, 40.0f);
  EXPECT_EQ(slots_[4].get()->position.y, 100.0f);
}

TEST_F(Attachments, SlotsOfDeletedEffectsCountAsEmpty) {
  attach();
  // After the clear, each slot's handle reads null instead of pointing at a deleted emitter.
  manager_.clear();
  EXPECT_EQ(slots_[0].get(), nullptr);
  instance_.picture = 1;
  attach();  // follows nothing, spawns nothing
  EXPECT_EQ(manager_.size(), 0);
  // The new effect reuses id 0, but the slot's old handle still reads null, so it cannot reach the
  // new emitter.
  spawn_effect(&manager_, stream, 0, 0, 0);  // takes id 0 again
  EXPECT_EQ(slots_[0].get(), nullptr) << "a handle from before the clear";
  // Stopping the slots leaves the new effect running and clears each slot's manager pointer.
  stop_slot_effects(slots_);
  EXPECT_EQ(manager_.get(0)->continuous, 1) << "the new effect is not stopped";
  EXPECT_EQ(slots_[0].get(), nullptr);
  EXPECT_EQ(slots_[0].manager, nullptr);
}

TEST_F(Attachments, WithoutAModelRequestsWait) {
  // With no model, the request stays pending: its type keeps no served flag.
  attach_model_effects(&manager_, &matrix_, &instance_, nullptr, slots_);
  EXPECT_EQ(manager_.size(), 0);
  EXPECT_EQ(instance_.attach_type[0], stream);
}

// Stopped, a model's effects let go of their slots and spawn no more: their last particles die
// and the manager deletes them.
TEST_F(Attachments, StoppedEffectsRunOutAndAreDeleted) {
  attach();
  // 500 ms of updates gives both effects live particles before they are stopped.
  manager_.update(500);
  ASSERT_EQ(manager_.size(), 2);
  stop_slot_effects(slots_);
  for (const EffectHandle& slot : slots_) EXPECT_EQ(slot.get(), nullptr);
  int updates = 0;
  while (manager_.size() > 0 && updates < 50) {
    // With lives of 1 s, 200 ms updates let the last particles die in about five updates, and the
    // manager then deletes both effects; the cap of 50 only stops a failing run.
    manager_.update(200);
    ++updates;
  }
  EXPECT_EQ(manager_.size(), 0) << "after " << updates << " updates";
}

}  // namespace
