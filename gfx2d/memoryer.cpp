/*
 * Keeps decoded sprite frames in fifteen std::list chains picked by id mod 15, each ordered most
 * recently used first, with a running byte count checked against a budget. Memoryer_GetPic checks
 * the id and looks in its chain; a hit moves to the front and is stamped with the game clock. On a
 * miss it evicts when over budget, then reads the frame from an archive, converts it to the screen
 * format and caches it at the chain's front. Init_Memoryer opens the archives from the folder
 * given to Memoryer_SetPath and loads the offsets that every load reads. Memoryer_Free and
 * Close_Memoryer release pictures by tag.
 */
#include "gfx2d/memoryer.h"

#include <array>
#include <list>
#include <string>
#include <unordered_set>

#include "core/frame_timer.h"
#include "core/log.h"
#include "core/mem_mgr.h"
#include "gfx2d/memoryer_seams.h"
#include "gfx2d/pixel_format.h"
#include "gfx2d/rle_image.h"
#include "gfx2d/tsw_archive.h"

namespace {

constexpr int kChainCount = 16;  // only chains 0-14 are used: chain = id mod 15
constexpr std::uint8_t kCurrentCacheTag = 0;  // nothing in the game changes the cache tag
constexpr std::uint8_t kAllTags = 255;

struct TswCacheNode {
  std::uint16_t id = 0;
  std::uint16_t frame = 0;
  TswPic pic;
  std::uint8_t tag = 0;
  std::uint32_t handed_out = 0;  // the game clock of the frame that last got this picture
};

struct Memoryer {
  std::array<std::list<TswCacheNode>, kChainCount> chains;
  std::uint32_t used = 0;
  std::uint32_t budget = memoryer_start_budget;
  std::array<TswSource, tsw_archive_count> archives;
  std::array<std::array<std::uint32_t, tsw_entry_count>, tsw_archive_count> offsets{};
  std::string folder;
  TswReadBuffers buffers;
  std::unordered_set<std::uint32_t> reported;  // damaged frames already written to the log
};

Memoryer& cache() {
  static Memoryer m;
  return m;
}

// Packs frame into the high 16 bits and id into the low 16, so each id and frame pair gets its own
// key: id 3005, frame 2 gives 0x00020BBD.
std::uint32_t key_of(std::uint16_t id, std::uint16_t frame) { return std::uint32_t(frame) << 16 | id; }

// The size is subtracted before the free and the picture is then cleared, so used stays the sum of
// the sizes of the cached pictures.
void free_node_picture(Memoryer& m, TswCacheNode& node) {
  m.used -= node.pic.size;
  MemMgr_Free(node.pic.image);
  node.pic = TswPic{};
}

TswPic* Memoryer_Find(Memoryer& m, std::uint16_t id, std::uint16_t frame) {
  auto& chain = m.chains[id % 15];
  for (auto it = chain.begin(); it != chain.end(); ++it) {
    if (it->id != id || it->frame != frame) continue;
    // splice relinks the node without moving it, so a pointer to its picture stays valid until the
    // node is erased.
    if (it != chain.begin()) chain.splice(chain.begin(), chain, it);
    // This stamp keeps the picture out of Memoryer_Evict for the rest of the frame.
    chain.front().handed_out = game_clock;
    return &chain.front().pic;
  }
  return nullptr;
}

// Drains the fullest chain (the lowest number on a tie) from its least recently used end
// until the cache is under budget, passing over pictures handed out in this frame.
void Memoryer_Evict(Memoryer& m) {
  int fullest = 0;
  for (int c = 1; c < kChainCount; ++c)
    if (m.chains[c].size() > m.chains[fullest].size()) fullest = c;
  auto& chain = m.chains[fullest];
  auto it = chain.end();
  // If this chain runs out before the cache is under budget, eviction stops and the new picture is
  // loaded anyway, leaving the cache over budget.
  while (m.used >= m.budget && it != chain.begin()) {
    --it;
    if (it->handed_out == game_clock) continue;
    free_node_picture(m, *it);
    // erase returns the node after the removed one, so the next --it reaches the next more
    // recently used node.
    it = chain.erase(it);
  }
}

TswPic* Memoryer_Load(Memoryer& m, std::uint16_t id, std::uint16_t frame) {
  int archive = id / tsw_entry_count;
  int entry = id % tsw_entry_count;
  TswPic pic;
  // Entry 0 is refused before this point, so entry - 1 indexes the offsets from 0.
  TswRead result = read_tsw_frame(m.archives[archive], m.offsets[archive][entry - 1], frame, m.buffers, &pic);
  // insert succeeds only for a key not yet in the set, so each damaged id and frame is logged once
  // until Close_Memoryer clears it.
  if (result == TswRead::Damaged && m.reported.insert(key_of(id, frame)).second)
    report_error("Memoryer_GetPic(%d, %d) \xb9\xcf\xc0\xc9\xb7l\xc3" "a", id, frame);  // 圖檔損壞
  if (result != TswRead::Ok) return nullptr;
  convert_tsw_picture(&pic);
  if (!pic.image) return nullptr;
  auto& chain = m.chains[id % 15];
  chain.push_front(TswCacheNode{id, frame, pic, kCurrentCacheTag, game_clock});
  // Counted after conversion, because a paletted picture is replaced by its larger 16-bit
  // expansion.
  m.used += pic.size;
  return &chain.front().pic;
}

void Memoryer_FreeTag(Memoryer& m, std::uint8_t tag) {
  for (auto& chain : m.chains) {
    for (auto it = chain.begin(); it != chain.end();) {
      if (tag != kAllTags && it->tag != tag) {
        ++it;
        continue;
      }
      free_node_picture(m, *it);
      it = chain.erase(it);
    }
  }
}

}  // namespace

void Memoryer_SetPath(const char* folder) {
  if (!folder || !*folder) return;
  cache().folder = std::string(folder) + "\\";
}

void Memoryer_SetSize(std::uint32_t bytes) { cache().budget = bytes; }

int Init_Memoryer() {
  Memoryer& m = cache();
  for (int a = 0; a < tsw_archive_count; ++a) {
    // At the first archive that cannot be opened, every archive is closed and no offsets are read.
    if (m.archives[a].open_file(m.folder + tsw_archive_names[a])) continue;
    for (auto& archive : m.archives) archive.close();
    return 0;
  }
  for (int a = 0; a < tsw_archive_count; ++a) read_tsw_index(m.archives[a], m.offsets[a].data());
  return 1;
}

TswPic* Memoryer_GetPic(TswId id, int frame) {
  Memoryer& m = cache();
  if (id / tsw_entry_count >= tsw_archive_count || id % tsw_entry_count == 0) return nullptr;
  std::uint16_t f = std::uint16_t(frame);
  if (TswPic* hit = Memoryer_Find(m, id, f)) return hit;
  // Eviction runs only on a miss and before the load, so the picture being loaded is never its
  // victim.
  if (m.used >= m.budget) Memoryer_Evict(m);
  return Memoryer_Load(m, id, f);
}

void Memoryer_Free(int tag) { Memoryer_FreeTag(cache(), std::uint8_t(tag)); }

void Close_Memoryer() {
  Memoryer& m = cache();
  for (auto& archive : m.archives) archive.close();
  Memoryer_FreeTag(m, kAllTags);
  m.buffers.release();
  // Clearing the set lets damage be logged again once the archives are reopened; the budget and
  // the folder are kept.
  m.reported.clear();
}

std::uint32_t memoryer_used_bytes() { return cache().used; }

bool memoryer_is_cached(TswId id, int frame) {
  // Unlike Memoryer_Find, this neither reorders the chain nor stamps the node, so checking does
  // not change what gets evicted.
  for (const auto& node : cache().chains[id % 15])
    if (node.id == id && node.frame == std::uint16_t(frame)) return true;
  return false;
}
