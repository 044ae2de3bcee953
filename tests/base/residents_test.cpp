// Residents, jobs and exiles: random sequences of operations keep every house's slots packed,
// counts true and jobs paired; and the edge cases of each operation.
#include "base/rules/residents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "base/rules/house_costs.h"
#include "base/rules/house_kinds.h"
#include "tests/base/base_test.h"
#include "ui/talk_msg_seams.h"

namespace {
using namespace base_test;

// Checks the settlement's resident rules through the shared globals the tests reset: house_list,
// ExileList, escort_data and the talk-message chain. settlement_is_sound checks the layout every
// operation must leave behind: slots packed from 0, jobs paired and exiles packed from entry 1.
// population collects every monster still in the settlement. The random test drives the operations
// with seeded choices and tracks a multiset of the monsters that should remain. The later tests
// pin down single operations, their refusals, and where their message boxes are placed.
class Residents : public BaseTest {
 protected:
  static HouseRecord* dwelling(int kind = house_thatch) { return built_house(kind, 0, 0); }
};

// Every house: the occupied slots are one run from slot 0 as long as the count; every job is a
// pair of slots that name each other's houses. Exiles: packed from entry 1 and counted.
::testing::AssertionResult settlement_is_sound() {
  for (const auto& h : house_list) {
    // The count is range-checked first because the loops below index slots by it.
    if (h->resident_count < 0 || h->resident_count > h->capacity)
      return ::testing::AssertionFailure() << "house " << h->id << " count " << h->resident_count;
    // A slot is occupied exactly when its index is below the count, e.g. count 2 of capacity 3
    // means slots 0 and 1 hold monsters and slot 2 is empty.
    for (int i = 0; i < h->capacity; ++i)
      if ((h->residents[i].monster != 0) != (i < h->resident_count))
        return ::testing::AssertionFailure() << "house " << h->id << " slot " << i << " breaks the run";
    for (int i = 0; i < h->resident_count; ++i) {
      const ResidentSlot& s = h->residents[i];
      // In a dwelling, a resident without a link is simply idle; in a workplace, an unlinked slot
      // is an error.
      const bool home = is_dwelling_kind(h->kind);
      if (!s.link) {
        if (!home) return ::testing::AssertionFailure() << "worker without a home in house " << h->id;
        continue;
      }
      const HouseRecord* other = find_house(s.link);
      // A link must name an existing house of the opposite sort: a dwelling to a workplace, or a
      // workplace to a dwelling.
      if (!other || is_dwelling_kind(other->kind) == home)
        return ::testing::AssertionFailure() << "house " << h->id << " slot " << i << " links to " << int(s.link);
      // Counting matching slots on both sides, not just finding one, catches a monster with two
      // jobs that has only one counterpart.
      auto pairs = [](const HouseRecord* a, const HouseRecord* b, std::uint16_t m) {
        int n = 0;
        for (int j = 0; j < a->resident_count; ++j) n += a->residents[j].monster == m && a->residents[j].link == b->id;
        return n;
      };
      if (pairs(h.get(), other, s.monster) != pairs(other, h.get(), s.monster))
        return ::testing::AssertionFailure() << "unpaired job of " << s.monster << " in house " << h->id;
    }
  }
  // ExileList is read from entry 1; a nonzero entry at index i is only allowed when it is entry
  // count + 1, so any occupied entry after a gap fails.
  int count = 0;
  for (int i = 1; i < exile_entries; ++i) {
    if (ExileList[i] && i != count + 1) return ::testing::AssertionFailure() << "exile gap before entry " << i;
    count += ExileList[i] != 0;
  }
  if (count != exile_count()) return ::testing::AssertionFailure() << "exile count " << exile_count() << " of " << count;
  return ::testing::AssertionSuccess();
}

// Every monster of the settlement, residents and exiles.
std::multiset<std::uint16_t> population() {
  std::multiset<std::uint16_t> all;
  // Only dwellings are counted, because a worker also holds a slot in its workplace and would
  // otherwise be counted twice.
  for (const auto& h : house_list)
    if (is_dwelling_kind(h->kind))
      for (int i = 0; i < h->resident_count; ++i) all.insert(h->residents[i].monster);
  // Reading up to exile_count is enough once settlement_is_sound has shown the list is packed.
  for (int i = 1; i <= exile_count(); ++i) all.insert(ExileList[i]);
  return all;
}

TEST_F(Residents, RandomOperationsKeepTheSlotsPackedAndTheJobsPaired) {
  // Twenty fixed seeds keep every failure reproducible from the seed and step reported.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    reset_settlement();
    std::mt19937 rng(seed);
    // pick returns 0 for an empty range, so an idle count of 0 still asks for rank 1, and a house
    // with no slots yields slot 0.
    auto pick = [&](int n) { return n > 0 ? int(rng() % unsigned(n)) : 0; };
    dwelling(house_thatch);
    dwelling(house_timber);
    dwelling(house_brick);
    std::vector<HouseRecord*> work = {built_house(house_weapons_1, 3, 0), built_house(house_items_1, 6, 0),
                                      built_house(house_formation, 9, 0), built_house(house_formation, 9, 4),
                                      built_house(house_training, 9, 8)};
    // The first formation ground is raised to three slots so that guards can have reserves; the
    // second keeps its built capacity.
    work[2]->level = 3, work[2]->capacity = 3;
    // expected changes only when an operation really adds a monster to the settlement or takes one
    // out of it; moves, jobs and exiling leave it alone.
    std::multiset<std::uint16_t> expected;
    const std::uint16_t monsters[] = {wolf, bear, fox};
    for (int step = 0; step < 400; ++step) {
      std::vector<HouseRecord*> homes;
      for (const auto& h : house_list)
        if (is_dwelling_kind(h->kind)) homes.push_back(h.get());
      HouseRecord* d = homes[std::size_t(pick(int(homes.size())))];
      // s may pick an empty slot, and the operations must then refuse without harm.
      const int s = pick(d->capacity);
      const std::uint16_t m = monsters[pick(3)];
      // Cases 0 and 1 both add a resident, so adding is twice as likely as any other single
      // operation.
      switch (pick(9)) {
        case 0:
        case 1:
          if (add_resident(m)) expected.insert(m);
          break;
        case 2:
          // erase(find) removes one copy, matching del_resident removing a single resident.
          if (del_resident(m)) expected.erase(expected.find(m));
          break;
        case 3: {
          HouseRecord* w = work[std::size_t(pick(int(work.size())))];
          int idle = 0, cap = 0, all = 0;
          population_count(&cap, &all, &idle);
          // 1 + pick(idle) gives a rank from 1 to idle; the returned home and selected_slot are
          // passed on as the worker's dwelling and slot.
          HouseRecord* home = nth_idle_resident(1 + pick(idle));
          if (home && w->resident_count < w->capacity) assign_worker(w, home, selected_slot);
          break;
        }
        case 4: {
          HouseRecord* w = work[std::size_t(pick(int(work.size())))];
          // A failed release (an empty slot picked) still leaves a slot list to pack.
          release_worker(w, 1 + pick(w->capacity + 1));
          compact_slots(w);
          break;
        }
        case 5: {
          // The monster is read before the slot is cleared by the expulsion.
          const std::uint16_t was = d->residents[s].monster;
          if (expel_resident(d, s)) {
            compact_slots(d);
            // Only when the exile list refuses the monster (returns 0) does it leave the
            // settlement; an exiled monster still counts in population.
            if (add_exile(was) == 0) expected.erase(expected.find(was));
          }
          break;
        }
        case 6: {
          HouseRecord* e = homes[std::size_t(pick(int(homes.size())))];
          // Swaps within one house are skipped.
          if (e != d) swap_residents(d, s, e, pick(e->capacity));
          break;
        }
        case 7:
          // With no exiles, exiles_move_in runs instead, exercising its empty case.
          if (exile_count()) swap_with_exile(d, s, &ExileList[1 + pick(exile_count())]);
          else exiles_move_in();
          break;
        case 8: {
          // Picks work[2] or work[3]; record number 0 or 1 below follows their order in
          // house_list.
          HouseRecord* f = work[2 + std::size_t(pick(2))];
          // The guard is read before deletion, since its slot is refilled or cleared.
          const std::uint16_t guard = f->residents[0].monster;
          if (del_guard_resident(f == work[2] ? 0 : 1)) expected.erase(expected.find(guard));
          break;
        }
      }
      // ASSERT ends the seed at its first broken step, so later failures don't bury the cause.
      ASSERT_TRUE(settlement_is_sound()) << "seed " << seed << " step " << step;
      ASSERT_EQ(population(), expected) << "seed " << seed << " step " << step;
    }
    // Refusals leave message boxes behind, so they are cleared between seeds.
    del_all_talkmsg();
  }
}

TEST_F(Residents, OnlyActivePlacedDwellingsTakeNewResidents) {
  // A house added but not yet placed must not take residents.
  HouseRecord* placing = add_house(house_brick, 0, 0, 0, 0);  // not placed yet
  EXPECT_EQ(has_free_resident_slot(), 0);
  EXPECT_EQ(add_resident(wolf), 0);
  EXPECT_EQ(placing->resident_count, 0);
  HouseRecord* d = dwelling();
  d->active = 0;
  // has_free_resident_slot must agree with add_resident, which refuses inactive dwellings.
  EXPECT_EQ(has_free_resident_slot(), 0) << "a capture the add would refuse";
  d->active = 1;
  EXPECT_EQ(has_free_resident_slot(), 1);
  EXPECT_EQ(add_resident(0), 0) << "no empty monster";
  EXPECT_EQ(d->resident_count, 0);
  // Three residents fill the thatch house, so both checks that follow report no room.
  put(d, {wolf, bear, fox});
  EXPECT_EQ(has_free_resident_slot(), 0);
  EXPECT_EQ(add_resident(wolf), 0);
}

TEST_F(Residents, RemovingTheMiddleResidentMovesTheLastUp) {
  HouseRecord* d = dwelling();
  put(d, {wolf, bear, fox});
  // The last resident fills the gap instead of everyone shifting down: wolf, bear, fox becomes
  // wolf, fox.
  EXPECT_EQ(del_resident(bear), 1);
  EXPECT_EQ(d->residents[1].monster, fox);
  EXPECT_EQ(d->residents[2].monster, 0);
  EXPECT_EQ(is_resident(fox), 1);
  EXPECT_EQ(is_resident(bear), 0);
  // Monster 0 means an empty slot and matches nothing.
  EXPECT_EQ(del_resident(0), 0);
}

// Closing a gap in a formation ground moves each member's position with it and leaves no
// position behind in the slot it left, where a later search by position would find it.
TEST_F(Residents, ClosingAFormationGapLeavesNoPositionBehind) {
  HouseRecord* f = built_house(house_formation, 9, 0);
  f->capacity = 3;
  put(f, {wolf, bear, fox});
  for (int i = 0; i < 3; ++i) set_formation_position(f, i, i + 1);
  // This imitates a removal that cleared the slot but left its position behind.
  f->residents[1].monster = 0;  // the bear gone, its position byte still 2
  f->resident_count = 2;
  // Compacting moves fox from slot 2 to slot 1 together with its position 3, and must clear slot
  // 2's position.
  compact_slots(f);
  EXPECT_EQ(f->residents[1].monster, fox);
  EXPECT_EQ(formation_position(f, 1), 3);
  EXPECT_EQ(f->residents[2].monster, 0);
  EXPECT_EQ(formation_position(f, 2), 0);
}

TEST_F(Residents, TheSameMonsterInTwoDwellingsLeavesTheEarlierFirst) {
  HouseRecord* a = dwelling();
  HouseRecord* b = dwelling();
  put(b, {wolf});
  // a was built first, so it comes earlier in house_list and loses its wolf, even though b holds
  // one too.
  put(a, {fox, wolf});
  EXPECT_EQ(del_resident(wolf), 1);
  EXPECT_EQ(a->resident_count, 1);
  EXPECT_EQ(b->resident_count, 1);
}

TEST_F(Residents, AFallenMainGuardGivesWayToTheLastReserve) {
  HouseRecord* d = dwelling(house_brick);
  put(d, {wolf, bear, fox});
  HouseRecord* f = built_house(house_formation, 9, 0);
  f->level = 3, f->capacity = 3;
  // Slot 0 at position 1 is the main guard; the other slots are reserves.
  for (int s = 0; s < 3; ++s) {
    assign_worker(f, d, s);
    set_formation_position(f, s, s + 1);
  }
  build_escort_data();
  EXPECT_EQ(escort_data[0].object_id, wolf);
  // Removing the guard moves fox from the highest slot into slot 0, keeping position 1, and clears
  // slot 2 and its position.
  EXPECT_EQ(del_resident(wolf), 1);
  EXPECT_EQ(f->residents[0].monster, fox) << "the reserve in the highest slot";
  EXPECT_EQ(formation_position(f, 0), 1);
  EXPECT_EQ(f->residents[1].monster, bear);
  EXPECT_EQ(formation_position(f, 2), 0);
  EXPECT_EQ(f->resident_count, 2);
  EXPECT_EQ(escort_data[0].object_id, fox) << "the escort records follow";
  EXPECT_TRUE(settlement_is_sound());
}

TEST_F(Residents, TheGuardRecordNumberNamesTheFormationHouseInListOrder) {
  HouseRecord* d = dwelling(house_timber);
  put(d, {wolf, bear});
  HouseRecord* first = built_house(house_formation, 9, 0);
  HouseRecord* second = built_house(house_formation, 9, 4);
  // The labels are reversed, so the record number can only match if it counts houses in list
  // order.
  first->label = 1;  // labels out of step with the list order
  second->label = 0;
  assign_worker(first, d, 0);
  assign_worker(second, d, 1);
  build_escort_data();
  EXPECT_EQ(escort_data[1].object_id, bear);
  EXPECT_EQ(del_guard_resident(1), 1);
  EXPECT_EQ(second->resident_count, 0);
  EXPECT_EQ(first->resident_count, 1);
  EXPECT_EQ(is_resident(bear), 0) << "the guard leaves the base";
  EXPECT_EQ(is_resident(wolf), 1);
  EXPECT_EQ(escort_data[1].object_id, 0);
  // 2 is past the two formation grounds and -1 is below them; both are refused.
  EXPECT_EQ(del_guard_resident(2), 0);
  EXPECT_EQ(del_guard_resident(-1), 0);
  // Without a home link, the guard has no dwelling to leave, so the deletion is refused and its
  // slot stays.
  first->residents[0].link = 0;  // a guard without a home
  EXPECT_EQ(del_guard_resident(0), 0);
  EXPECT_EQ(first->resident_count, 1);
}

// The guard's value and a quarter of each reserve's, each quarter rounded down on its own:
// 300 + 101/4 + 40/4 + 3/4 is 335 (a quarter of the reserves' sum would give 336). The growth
// values give these maximum HP at these levels. A 16-bit value wraps: an attack of 65061 and a
// reserve's quarter of 4000 make 525. The escort's speed is the guard's own, nothing of the
// reserves' (each monster here has a speed of its own).
TEST_F(Residents, ReservesLendAQuarterOfTheirStrengthToTheEscort) {
  // These ids follow the order of the records passed to use_objects.
  enum : std::uint16_t { guard = 1, reserve_101, reserve_40, reserve_3, strong_guard, strong_reserve };
  // Each test monster gets growth in a single stat, plus its own speed through a tag.
  auto monster = [](int level, int stat, std::uint16_t tenths, int speed) {
    std::array<std::uint16_t, 8> growth{};
    growth[std::size_t(stat)] = tenths;
    using fixtures::op8, fixtures::op16;
    return fixtures::ObjectRecord().name("m").kind(111).level(std::uint16_t(level)).growth(growth).tag(
        tag_monster_speed, {op16(0), op16(0), op8(0), op8(0), op8(speed), op8(0)});
  };
  use_objects({monster(0, 0, 390, 9), monster(3, 0, 87, 30), monster(0, 0, 50, 41), monster(0, 3, 37, 52),
               monster(99, 1, 13542, 17), monster(0, 1, 13330, 63)});
  const struct {
    std::vector<std::uint16_t> members;
    std::vector<int> member_values;  // each member's maximum HP, or attack
    int max_hp, attack, speed;       // of the escort record
  } cases[] = {
      {{guard, reserve_101, reserve_40, reserve_3}, {300, 101, 40, 3}, 335, -1, 9},
      {{strong_guard, strong_reserve}, {65061, 4000}, -1, 525, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "guard " << c.members[0]);
    reset_settlement();
    HouseRecord* d = dwelling(house_timber);
    for (std::uint16_t m : c.members) put(d, {m});
    HouseRecord* f = built_house(house_formation, 9, 0);
    // Capacity equals the member count, so every member has a slot, and slot 0 (the first member)
    // is the guard.
    f->capacity = int(c.members.size());
    for (int s = 0; s < int(c.members.size()); ++s) assign_worker(f, d, s);
    build_escort_data();
    for (std::size_t i = 0; i < c.members.size(); ++i) {
      ItemData m{};
      read_monster(c.members[i], &m);
      // Each member's own value is checked first, so that a wrong escort total points to the
      // summing and not to the data.
      EXPECT_EQ(c.max_hp >= 0 ? m.max_hp : m.stats[combat_attack], c.member_values[i]) << "member " << i;
    }
    ItemData g{};
    read_monster(c.members[0], &g);
    // A -1 in the table means that value isn't checked for this case.
    if (c.max_hp >= 0) { EXPECT_EQ(escort_data[0].max_hp, c.max_hp); }
    if (c.attack >= 0) { EXPECT_EQ(escort_data[0].stats[combat_attack], c.attack); }
    EXPECT_EQ(escort_data[0].stats[combat_ave], c.speed);
    EXPECT_EQ(escort_data[0].hp, g.hp) << "the current values stay the guard's";
    // The scratch record ties escort record 0 back to the formation ground it came from.
    EXPECT_EQ(escort_scratch[0].house_id, f->id);
  }
}

TEST_F(Residents, SwappingAWorkerCarriesItsJobAlong) {
  HouseRecord* a = dwelling();
  HouseRecord* b = dwelling();
  put(a, {wolf});
  put(b, {bear});
  HouseRecord* w = built_house(house_weapons_1, 3, 0);
  assign_worker(w, a, 0);
  // The job follows the monster: b's slot and w's slot now name each other.
  EXPECT_EQ(swap_residents(a, 0, b, 0), 1);
  EXPECT_EQ(b->residents[0].monster, wolf);
  EXPECT_EQ(b->residents[0].link, w->id);
  EXPECT_EQ(w->residents[0].link, b->id);
  // After the swap, bear sits in a's slot without a job.
  EXPECT_EQ(a->residents[0].link, 0);
  // Slot 1 of b is empty, so nothing is swapped.
  EXPECT_EQ(swap_residents(a, 0, b, 1), 0) << "an empty slot";
  EXPECT_TRUE(settlement_is_sound());
}

TEST_F(Residents, AWorkerSwappedWithAnExileLeavesItsJob) {
  HouseRecord* d = dwelling();
  put(d, {wolf});
  HouseRecord* w = built_house(house_weapons_1, 3, 0);
  assign_worker(w, d, 0);
  ASSERT_EQ(add_exile(bear), 1);
  // The exile moves in without a job, and the worker's job is dropped, leaving w empty.
  EXPECT_EQ(swap_with_exile(d, 0, &ExileList[1]), 1);
  EXPECT_EQ(d->residents[0].monster, bear);
  EXPECT_EQ(d->residents[0].link, 0);
  EXPECT_EQ(w->resident_count, 0);
  EXPECT_EQ(ExileList[1], wolf);
  // The list still holds one exile: wolf took bear's entry.
  EXPECT_EQ(exile_count(), 1);
  EXPECT_TRUE(settlement_is_sound());
}

TEST_F(Residents, StoryCharactersRefuseToBeExpelledOrExiled) {
  HouseRecord* d = dwelling();
  put(d, {story_monster});
  // An exile is added so the swap has a partner to refuse.
  add_exile(bear);
  EXPECT_EQ(expel_resident(d, 0), 0);
  EXPECT_EQ(swap_with_exile(d, 0, &ExileList[1]), 0);
  EXPECT_EQ(d->residents[0].monster, story_monster);
  // 劇情角色無法刪除!%Q, 劇情角色無法流放!%Q
  EXPECT_EQ(boxes(), (std::vector<std::string>{"\xBC\x40\xB1\xA1\xA8\xA4\xA6\xE2\xB5\x4C\xAA\x6B\xA7\x52\xB0\xA3!%Q",
                                                "\xBC\x40\xB1\xA1\xA8\xA4\xA6\xE2\xB5\x4C\xAA\x6B\xAC\x79\xA9\xF1!%Q"}));
  EXPECT_EQ(del_resident(story_monster), 1) << "scripts remove them like any other";
}

TEST_F(Residents, ReleasingAWorkerOutsideTheSlotsChangesNothing) {
  HouseRecord* d = dwelling();
  put(d, {wolf});
  HouseRecord* w = built_house(house_weapons_1, 3, 0);
  assign_worker(w, d, 0);
  // Slots are numbered from 1 here, so 0 and 6 are outside the range checked.
  EXPECT_EQ(release_worker(w, 0), 0);
  EXPECT_EQ(release_worker(w, 6), 0);
  // Slot 2 is in range but empty.
  EXPECT_EQ(release_worker(w, 2), 0) << "an empty slot";
  EXPECT_EQ(w->resident_count, 1);
  EXPECT_EQ(release_worker(w, 1), 1);
  EXPECT_EQ(d->residents[0].link, 0);
  EXPECT_EQ(w->resident_count, 0);
}

TEST_F(Residents, TheExileListHolds255) {
  EXPECT_EQ(add_exile(0), 0) << "no empty monster";
  EXPECT_EQ(exile_count(), 0);
  // 254 wolves fill entries 1 to 254, and the bear takes the last entry, 255.
  for (int i = 0; i < 254; ++i) ASSERT_EQ(add_exile(wolf), 1);
  EXPECT_EQ(add_exile(bear), 1);
  EXPECT_EQ(ExileList[255], bear);
  EXPECT_EQ(add_exile(fox), 0);
  ASSERT_EQ(boxes().size(), 1u);  // 流放居民過多，請重新做調整!%Q
  EXPECT_EQ(boxes()[0], "\xAC\x79\xA9\xF1\xA9\x7E\xA5\xC1\xB9\x4C\xA6\x68\xA1\x41\xBD\xD0\xAD\xAB\xB7\x73\xB0\xB5"
                        "\xBD\xD5\xBE\xE3!%Q");
  EXPECT_EQ(add_exile(0), 0);
  // 300 and 0 are outside the entries and are ignored.
  remove_exile(300);
  remove_exile(0);
  EXPECT_EQ(exile_count(), 255);
  remove_exile(3);
  // Entry 3 is already empty, so the second removal counts nothing.
  remove_exile(3);
  EXPECT_EQ(exile_count(), 254) << "an empty entry counts nothing";
  // Compacting closes the gap at 3, so bear moves from entry 255 down to 254.
  compact_exiles();
  EXPECT_EQ(ExileList[254], bear);
  EXPECT_EQ(ExileList[255], 0);
}

TEST_F(Residents, ExilesMoveInFromTheFrontUntilOneFindsNoRoom) {
  for (bool notice : {false, true}) {
    reset_settlement();
    del_all_talkmsg();
    HouseRecord* d = dwelling();
    put(d, {fox});
    const std::uint16_t exiles[] = {wolf, bear, fox, wolf, bear};
    for (std::uint16_t m : exiles) add_exile(m);
    exile_refill_notice = notice;
    // wolf and bear fill the two free slots; fox is next, finds no room, and stops the move-in, so
    // fox, wolf and bear move up to entries 1 to 3.
    exiles_move_in();
    EXPECT_EQ(d->resident_count, 3);
    EXPECT_EQ(d->residents[1].monster, wolf);
    EXPECT_EQ(d->residents[2].monster, bear);
    EXPECT_EQ(exile_count(), 3);
    EXPECT_EQ(ExileList[1], fox);
    EXPECT_EQ(ExileList[3], bear);
    EXPECT_EQ(ExileList[4], 0);
    // 原位由 %C9wolf%C0 遞補%Q; %C9n%C0 名流放居民進住%Q
    const std::string moved = " \xA6W\xAC\x79\xA9\xF1\xA9~\xA5\xC1\xB6i\xA6\xED%Q";
    // With the notice on, the first exile to move in gets its own box and the count box reports
    // only the one after it; without it, a single box counts both.
    if (notice)
      EXPECT_EQ(boxes(), (std::vector<std::string>{"\xAD\xEC\xA6\xEC\xA5\xD1 %C9wolf%C0 \xBB\xBC\xB8\xC9%Q",
                                                    "%C91%C0" + moved}));
    else
      EXPECT_EQ(boxes(), (std::vector<std::string>{"%C92%C0" + moved}));
    // Each notice counts keys after 50 ms and is gone after 8 seconds.
    for (const TalkMsg* m = talkmsg_head(); m; m = m->next)
      EXPECT_EQ((std::vector<std::uint32_t>{m->min_time, m->duration}), (std::vector<std::uint32_t>{50, 8000}));
    // The flag is reset after the move-in, so the notice shows only once.
    EXPECT_EQ(exile_refill_notice, 0);
  }
}

// The base's messages stand at the narrator's places: the build rules' one lower than the
// residents' and exiles' refusals, the exiles' moving in lower still.
TEST_F(Residents, TheMessagesStandAtTheirPlaces) {
  struct Place { int x, y, w, h; };
  // The messages are cleared after reading, so the next check sees only its own box.
  const auto place_of_only_box = [](const char* what) -> Place {
    const TalkMsg* m = talkmsg_head();
    EXPECT_TRUE(m && !m->next) << what;
    // An empty place is returned when no box exists, so the checks still fail instead of crashing.
    if (!m) return {};
    const Place p{m->target_x, m->target_y, int(m->cur_w), int(m->cur_h)};
    del_all_talkmsg();
    return p;
  };
  const auto expect_place = [](Place got, Place want, const char* what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.w, want.w) << what;
    EXPECT_EQ(got.h, want.h) << what;
  };
  HouseRecord* d = dwelling();
  // A story monster makes the later expulsion refuse, so its box appears.
  put(d, {story_monster});

  EXPECT_EQ(check_house_limit(house_weapons_1, 1), 0);  // nothing to pay with
  expect_place(place_of_only_box("build rules"), {224, 196, 225, 64}, "build rules");

  EXPECT_EQ(expel_resident(d, 0), 0);
  expect_place(place_of_only_box("residents"), {224, 176, 270, 64}, "residents");

  // Entries 1 to exile_entries - 1 are filled so the next add is refused; earlier boxes are
  // cleared first.
  for (int i = 1; i < exile_entries; ++i) add_exile(bear);
  del_all_talkmsg();
  EXPECT_EQ(add_exile(fox), 0);
  expect_place(place_of_only_box("exiles full"), {224, 176, 200, 90}, "exiles full");

  clear_exiles();
  // Removing the story monster frees a slot so the single exile can move in.
  del_resident(story_monster);
  add_exile(fox);
  exiles_move_in();
  // "%C91%C0 名流放居民進住%Q": five units a byte and 115 more.
  expect_place(place_of_only_box("moved in"), {224, 242, 5 * 24 + 115, 64}, "moved in");
}

// The notice of an exile taking a free place stands at the residents' message place, five units a
// byte of its text and 130 more wide.
TEST_F(Residents, TheRefillNoticeStandsAtTheMessagePlaceAsWideAsItsText) {
  HouseRecord* d = dwelling();
  put(d, {fox});
  add_exile(wolf);
  del_all_talkmsg();
  // With the flag set, the move-in produces the refill notice at the head of the chain.
  exile_refill_notice = 1;
  exiles_move_in();
  const TalkMsg* m = talkmsg_head();
  ASSERT_TRUE(m && m->text);
  const std::string refill = "\xAD\xEC\xA6\xEC\xA5\xD1 %C9wolf%C0 \xBB\xBC\xB8\xC9%Q";  // 原位由 %C9wolf%C0 遞補%Q
  ASSERT_EQ(m->text, refill);
  // The width follows the text: five units per byte of refill plus 130.
  EXPECT_EQ((std::vector<int>{m->target_x, m->target_y, int(m->cur_w), int(m->cur_h)}),
            (std::vector<int>{224, 176, 5 * int(refill.size()) + 130, 64}));
}

}  // namespace
