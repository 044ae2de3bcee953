// Residents, jobs and the slot rules.
#include "base/rules/residents.h"

#include <algorithm>
#include <utility>

#include "base/base_numbers.h"
#include "base/rules/escort.h"
#include "base/rules/house_kinds.h"
#include "base/rules/houses.h"
#include "data/item_data.h"
#include "data/object_db.h"
#include "sound/sfx_bank.h"
#include "ui/talk_msg.h"

// Set by nth_idle_resident to the slot of the resident it finds. It keeps its old value when no
// resident is found.
int selected_slot = 0;

namespace {


// Every slot loop in this file goes through this clamp, so a capacity below 0 or above
// house_slot_count never indexes outside the residents array.
int slots_of(const HouseRecord* h) { return std::clamp(int(h->capacity), 0, house_slot_count); }
// Monster id 0 marks an empty slot. Its link is then expected to be 0 as well.
bool occupied(const HouseRecord* h, int i) { return h->residents[i].monster != 0; }
// A monster whose record cannot be read does not count as a story character, so it can be expelled
// or exiled.
bool is_story_character(std::uint16_t monster) {
  ItemData d{};
  return read_Item(monster, &d) == 1 && d.story_flag == 1;
}
// Shows the text in the base message box at the given width, then plays the refusal sound.
void refuse(const char* text, int width) {
  add_txt_msg(base_message_x, base_message_y, width, base_message_h, 0, 0, text, base_message_user);
  play_sfx(sfx_base_refused, 1);
}
// Clears both halves of the slot. In a formation it also clears the member's position, which is
// stored in the link byte of slot i + 5.
void empty_slot(HouseRecord* h, int i) {
  h->residents[i].monster = 0;
  h->residents[i].link = 0;
  if (h->kind == house_formation) set_formation_position(h, i, 0);
}
// The slot below the house's capacity that holds the monster and links to the house `id`.
int partner_slot(const HouseRecord* h, std::uint16_t monster, int id) {
  // The house id is cut to int8 the same way stored links are, so it compares equal to them.
  // Matching on both monster and link finds the right slot when one monster id sits in several
  // slots.
  for (int i = 0; i < slots_of(h); ++i)
    if (h->residents[i].monster == monster && h->residents[i].link == std::int8_t(id)) return i;
  return -1;
}
// The dwellings that take new residents.
bool takes_residents(const HouseRecord* h) { return is_dwelling_kind(h->kind) && h->active == 1 && h->placed == 1; }
// Searches house_list in order and returns the first empty slot of the first dwelling that takes
// residents. *slot is written only on success.
HouseRecord* first_empty_dwelling_slot(int* slot) {
  for (const auto& h : house_list) {
    if (!takes_residents(h.get())) continue;
    for (int i = 0; i < slots_of(h.get()); ++i)
      if (!occupied(h.get(), i)) {
        *slot = i;
        return h.get();
      }
  }
  return nullptr;
}

// Ends the job of the resident in the dwelling's slot: its workplace slot empties (a formation
// refills its main guard), and the escort records follow.
void release_job(HouseRecord* dwelling, int s) {
  ResidentSlot& slot = dwelling->residents[s];
  // A link of 0 means the resident has no job, so there is nothing to end.
  if (!slot.link) return;
  // If the workplace no longer exists, only the home link below is cleared.
  if (HouseRecord* work = find_house(slot.link)) {
    const int j = partner_slot(work, slot.monster, dwelling->id);
    if (j >= 0) {
      empty_slot(work, j);
      --work->resident_count;
      // Slot 0 of a formation holds the main guard. If the guard was the worker released, or only
      // one member is left, promote_reserve fills slot 0. It does nothing while slot 0 is
      // occupied.
      if (work->kind == house_formation && (work->resident_count == 1 || !occupied(work, 0))) promote_reserve(work);
    }
    // Compacting keeps the workplace's occupied slots in one run from slot 0. It runs even when no
    // partner slot was found.
    compact_slots(work);
    build_escort_data();
  }
  slot.link = 0;
}

}  // namespace

// Member 2, for example, reads residents[7].link. A member outside 0 to house_slot_count - 6 reads
// 0.
int formation_position(const HouseRecord* f, int member) {
  return member >= 0 && member + 5 < house_slot_count ? f->residents[member + 5].link : 0;
}

void set_formation_position(HouseRecord* f, int member, int position) {
  if (member >= 0 && member + 5 < house_slot_count) f->residents[member + 5].link = std::int8_t(position);
}

int has_free_resident_slot() {
  int slot = 0;
  // Uses the same search add_resident uses, so a yes here means add_resident will find room.
  return first_empty_dwelling_slot(&slot) ? 1 : 0;
}

int add_resident(std::uint16_t monster) {
  int slot = 0;
  // Monster 0 skips the search and is refused. A new resident gets no link, so it starts without a
  // job.
  HouseRecord* h = monster ? first_empty_dwelling_slot(&slot) : nullptr;
  if (!h) return 0;
  h->residents[slot].monster = monster;
  ++h->resident_count;
  return 1;
}

int is_resident(std::uint16_t monster) {
  if (!monster) return 0;
  for (const auto& h : house_list) {
    if (!is_dwelling_kind(h->kind)) continue;
    // Only the first resident_count slots are searched. This relies on occupied slots forming one
    // run from slot 0.
    for (int i = 0; i < std::min(int(h->resident_count), slots_of(h.get())); ++i)
      if (h->residents[i].monster == monster) return 1;
  }
  return 0;
}

int del_resident(std::uint16_t monster) {
  if (!monster) return 0;
  for (const auto& h : house_list) {
    if (!is_dwelling_kind(h->kind)) continue;
    for (int i = 0; i < std::min(int(h->resident_count), slots_of(h.get())); ++i) {
      if (h->residents[i].monster != monster) continue;
      // The job is ended first, while the slot still holds the monster and link that release_job
      // needs to find the workplace slot. Then the slot is cleared, counted down and compacted.
      release_job(h.get(), i);
      empty_slot(h.get(), i);
      --h->resident_count;
      compact_slots(h.get());
      return 1;
    }
  }
  return 0;
}

int del_guard_resident(int n) {
  HouseRecord* f = nullptr;
  // seen is post-incremented, so n = 0 picks the first formation in list order. A negative n never
  // matches and returns 0.
  for (int seen = 0; const auto& h : house_list)
    if (h->kind == house_formation && seen++ == n) {
      f = h.get();
      break;
    }
  // Only a main guard that has a home link is removed.
  if (!f || n < 0 || f->capacity < 1 || !f->residents[0].link) return 0;
  // A copy is taken because empty_slot below clears the formation slot before the escort data is
  // rebuilt.
  const ResidentSlot guard = f->residents[0];
  if (HouseRecord* home = find_house(guard.link)) {
    const int j = partner_slot(home, guard.monster, f->id);
    if (j >= 0) {
      empty_slot(home, j);
      --home->resident_count;
      compact_slots(home);
    }
  }
  empty_slot(f, 0);
  --f->resident_count;
  // A reserve is promoted only if the formation still has members.
  if (f->resident_count > 0) promote_reserve(f);
  build_escort_data();
  return 1;
}

int expel_resident(HouseRecord* d, int s) {
  if (!d || s < 0 || s >= slots_of(d) || !occupied(d, s)) return 0;
  // The story check comes before release_job, so a refused resident keeps its job.
  if (is_story_character(d->residents[s].monster)) {
    refuse("\xBC\x40\xB1\xA1\xA8\xA4\xA6\xE2\xB5\x4C\xAA\x6B\xA7\x52\xB0\xA3!%Q", 270);  // 劇情角色無法刪除!%Q
    return 0;
  }
  release_job(d, s);
  empty_slot(d, s);
  --d->resident_count;
  return 1;
}

int swap_residents(HouseRecord* a, int sa, HouseRecord* b, int sb) {
  if (!a || !b || sa < 0 || sb < 0 || sa >= slots_of(a) || sb >= slots_of(b)) return 0;
  if (!occupied(a, sa) || !occupied(b, sb)) return 0;
  ResidentSlot& ra = a->residents[sa];
  ResidentSlot& rb = b->residents[sb];
  // Each monster carries its job to the other dwelling. ra's workplace slot, which points back to
  // a, is repointed to b, and rb's workplace slot is repointed to a. Both checks run on every
  // house, so the two workplaces may be the same house.
  for (const auto& h : house_list) {
    if (ra.link && ra.link == std::int8_t(h->id)) {
      const int j = partner_slot(h.get(), ra.monster, a->id);
      if (j >= 0) h->residents[j].link = std::int8_t(b->id);
    }
    if (rb.link && rb.link == std::int8_t(h->id)) {
      const int j = partner_slot(h.get(), rb.monster, b->id);
      if (j >= 0) h->residents[j].link = std::int8_t(a->id);
    }
  }
  // The links are swapped together with the monsters, so each dwelling slot keeps pointing at its
  // monster's workplace.
  std::swap(ra.monster, rb.monster);
  std::swap(ra.link, rb.link);
  return 1;
}

int swap_with_exile(HouseRecord* d, int s, std::uint16_t* exile) {
  if (!d || s < 0 || s >= slots_of(d) || !occupied(d, s)) return 0;
  // The story check runs before the exile is checked, so a story character is refused with the
  // message even when *exile is empty.
  if (is_story_character(d->residents[s].monster)) {
    refuse("\xBC\x40\xB1\xA1\xA8\xA4\xA6\xE2\xB5\x4C\xAA\x6B\xAC\x79\xA9\xF1!%Q", 230);  // 劇情角色無法流放!%Q
    return 0;
  }
  if (!exile || !*exile) return 0;
  // The old resident leaves its job. The incoming monster takes the slot without a job, and
  // resident_count stays the same because the slot stays occupied.
  release_job(d, s);
  const std::uint16_t old = d->residents[s].monster;
  d->residents[s].monster = *exile;
  d->residents[s].link = 0;
  *exile = old;
  return 1;
}

void assign_worker(HouseRecord* work, HouseRecord* d, int s) {
  if (!work || !d || s < 0 || s >= slots_of(d)) return;
  // Takes the first empty workplace slot and writes both links of the pair. A workplace with no
  // empty slot leaves everything unchanged.
  for (int i = 0; i < slots_of(work); ++i) {
    if (occupied(work, i)) continue;
    d->residents[s].link = std::int8_t(work->id);
    work->residents[i].monster = d->residents[s].monster;
    work->residents[i].link = std::int8_t(d->id);
    ++work->resident_count;
    return;
  }
}

int release_worker(HouseRecord* work, int n) {
  if (!work || n < 1 || n > slots_of(work) || !occupied(work, n - 1)) {
    play_sfx(sfx_no_worker, 1);
    return 0;
  }
  // A copy is taken because the slot is cleared before the home is looked up.
  const ResidentSlot worker = work->residents[n - 1];
  empty_slot(work, n - 1);
  --work->resident_count;
  // The workplace slot is already empty by this point, so a 0 result still leaves it free. A
  // missing home returns 0 with no sound.
  if (!worker.link) {
    play_sfx(sfx_no_worker, 1);
    return 0;
  }
  HouseRecord* home = find_house(worker.link);
  const int j = home ? partner_slot(home, worker.monster, work->id) : -1;
  if (j < 0) return 0;
  home->residents[j].link = 0;
  return 1;
}

int release_worker_or_stay(HouseRecord* work, int n) {
  // Bad arguments are handed to release_worker so they get its sound and its 0 result.
  if (!work || n < 1 || n > slots_of(work) || !occupied(work, n - 1)) return release_worker(work, n);
  // Monster, link, position and count are saved before release_worker clears them, so they can be
  // put back.
  const ResidentSlot kept = work->residents[n - 1];
  const bool formation = work->kind == house_formation;
  const int position = formation ? formation_position(work, n - 1) : 0;
  const int count = work->resident_count;
  if (release_worker(work, n)) return 1;
  // A worker without a home link of its own has nowhere to go back to: it is let go, and its
  // slot is as free as after a release. Only one whose home has lost it is kept, so that no
  // resident vanishes from the base.
  if (!kept.link) return 1;
  // The whole slot is restored, and so is the position, which empty_slot cleared in slot n + 4.
  work->residents[n - 1] = kept;
  if (formation) set_formation_position(work, n - 1, position);
  work->resident_count = count;
  return 0;
}

void compact_slots(HouseRecord* h) {
  const int n = slots_of(h);
  // Each empty slot takes the next slot's resident, and that resident's position in a formation.
  // The gap moves up one step per pass. Example: [A,_,B,C] becomes [A,B,_,C], then [A,B,C,_].
  // Compacting stops at the last slot or at the first two empty slots in a row.
  for (int i = 0; i < n; ++i) {
    if (occupied(h, i)) continue;
    if (i + 1 == n || !occupied(h, i + 1)) return;
    h->residents[i].monster = h->residents[i + 1].monster;
    h->residents[i].link = h->residents[i + 1].link;
    if (h->kind == house_formation) set_formation_position(h, i, formation_position(h, i + 1));
    empty_slot(h, i + 1);
  }
}

int promote_reserve(HouseRecord* f) {
  const int n = slots_of(f);
  // Runs only when slot 0 is empty.
  if (n < 1 || occupied(f, 0)) return 0;
  for (int i = 1; i < n; ++i) {
    // Picks the last member of a run, an occupied slot followed by an empty slot or by the end.
    // Example: [_,A,B,_] moves B, not A, into slot 0.
    if (!occupied(f, i) || (i + 1 < n && occupied(f, i + 1))) continue;
    f->residents[0].monster = f->residents[i].monster;
    f->residents[0].link = f->residents[i].link;
    // The promoted main guard always gets position 1, whatever position it had before.
    set_formation_position(f, 0, 1);
    empty_slot(f, i);
    return 1;
  }
  return 0;
}

HouseRecord* nth_idle_resident(int n) {
  for (const auto& h : house_list) {
    if (!is_dwelling_kind(h->kind)) continue;
    for (int i = 0; i < slots_of(h.get()); ++i)
      if (occupied(h.get(), i) && !h->residents[i].link && --n == 0) {
        selected_slot = i;
        return h.get();
      }
  }
  return nullptr;
}

// Adds to the caller's values, so the caller must zero them first. Capacity is added unclamped,
// while slots are counted only up to the clamped capacity.
void population_count(int* capacity, int* residents, int* idle) {
  for (const auto& h : house_list) {
    if (!is_dwelling_kind(h->kind)) continue;
    *capacity += h->capacity;
    for (int i = 0; i < slots_of(h.get()); ++i) {
      if (!occupied(h.get(), i)) continue;
      ++*residents;
      if (!h->residents[i].link) ++*idle;
    }
  }
}
