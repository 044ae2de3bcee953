// The item-list operations: adding and taking pieces, counting, finding, sorting, freeing.
#include "data/item_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "battle/fame/fame.h"
#include "core/mem_mgr.h"
#include "data/object_db.h"

namespace {
// When set, del_item takes from new_count before count. Each del_item that finds its object clears
// it again, so it lasts for one deletion.
int new_first = 0;
// When set, a node that survives del_item is moved to the front of its list.
int move_front = 1;

// Objects in this range are registered in the fame table the first time add_item creates a node
// for them.
constexpr std::uint16_t collection_first = 3001, collection_last = 4999;
constexpr std::uint8_t flag_every_kind = 0x02;
constexpr std::uint8_t flag_with_high_mask = 0x08;
constexpr std::uint16_t mask_high = 0x80;

// The block is zeroed before construction, so every field of a fresh node starts at 0. Returns
// null when the allocator fails.
ItemNode* alloc_node() {
  void* mem = MemMgr_Alloc(static_cast<int>(sizeof(ItemNode)));
  if (!mem) return nullptr;
  std::memset(mem, 0, sizeof(ItemNode));
  return new (mem) ItemNode{};
}

std::int16_t cap_count(int n) { return static_cast<std::int16_t>(std::clamp(n, 0, item_count_cap)); }

// The list flags tested as a signed byte: bit 7 also meets mask bits 8-15.
int flags_of(const ItemNode* node) { return static_cast<std::int8_t>(node->item.action_flags); }

// Mask bit 0x80 is also met by list flag 0x08. For example, flags 0x08 with mask 0x80 fail the
// plain test but pass the second one.
bool meets(const ItemNode* node, std::uint16_t mask) {
  return (flags_of(node) & mask) != 0 || ((mask & mask_high) && (flags_of(node) & flag_with_high_mask));
}

bool every_kind(const ItemNode* node) { return node->item.action_flags & flag_every_kind; }

// A node with class 0 suits every caller, and caller class 0 accepts every node.
bool suits(const ItemNode* node, std::uint16_t c) {
  std::uint8_t own = node->item.user_class;
  return own == c || own == 0 || c == 0;
}

// Class 2 leaves out the nodes that match every kind.
bool excluded(const ItemNode* node, std::uint16_t c) { return c == 2 && every_kind(node); }

// Counts nodes through the selection steps until the counter reaches n + 1.
struct Counter {
  // target is n + 1, so n is a zero-based index: n 0 returns the first step that matches.
  int target;
  int seen = 0;
  bool step() { return ++seen == target; }
};

// Takes up to n pieces from one count; returns what is left of n.
int take(std::int16_t& from, int n) {
  // Example: from 5 and n 8 leave from at 0 and return 3. A count at or below 0 takes nothing.
  if (from <= 0 || n <= 0) return n;
  if (n <= from) {
    from = static_cast<std::int16_t>(from - n);
    return 0;
  }
  n -= from;
  from = 0;
  return n;
}
}  // namespace

void set_item_new_first(int on) { new_first = on; }
void set_item_move_front(int on) { move_front = on; }

// Returns the first node holding the object, searching from the owner's next field.
ItemNode* find_item(ItemNode* owner, std::uint16_t object) {
  for (ItemNode* node = owner->next; node; node = node->next)
    if (node->object == object) return node;
  return nullptr;
}

// For an existing node, mode 1 adds to new_count and mode 2 adds to count. Going past the cap
// clamps that count and zeroes the other. Other modes return the node unchanged.
ItemNode* add_item(ItemNode* owner, std::uint16_t object, std::uint16_t n, int mode) {
  if (ItemNode* node = find_item(owner, object)) {
    if (mode == 1) {
      int sum = node->new_count + n;
      node->new_count = cap_count(sum);
      if (sum > item_count_cap) node->count = 0;
    } else if (mode == 2) {
      int sum = node->count + n;
      node->count = cap_count(sum);
      if (sum > item_count_cap) node->new_count = 0;
    }
    return node;
  }
  ItemNode* node = alloc_node();
  if (!node) return nullptr;
  // If the object cannot be read, the node is freed and null is returned. The new node goes to the
  // head of the list, and any mode but 1 or 2 leaves both counts at 0.
  if (!read_Item(object, &node->item)) {
    MemMgr_Free(node);
    return nullptr;
  }
  if (object >= collection_first && object <= collection_last) fame_add(object, 1, 0, 2);
  node->object = object;
  if (mode == 1) node->new_count = cap_count(n);
  if (mode == 2) node->count = cap_count(n);
  node->next = owner->next;
  owner->next = node;
  return node;
}

// Returns 0 when the object is absent and 1 otherwise, even if n was more than the pieces held.
// Example: with new_first set, new_count 3, count 10 and n 5, new_count becomes 0 and count
// becomes 8.
int del_item(ItemNode* owner, std::uint16_t object, std::uint16_t n) {
  ItemNode* prev = owner;
  ItemNode* node = owner->next;
  while (node && node->object != object) {
    prev = node;
    node = node->next;
  }
  if (!node) return 0;
  int left = n;
  if (new_first) {
    left = take(node->new_count, left);
    take(node->count, left);
  } else {
    left = take(node->count, left);
    take(node->new_count, left);
  }
  // A node with both counts at 0 is unlinked and freed; otherwise, with move_front set, it moves
  // to the front unless it is already first.
  if (node->count <= 0 && node->new_count <= 0) {
    prev->next = node->next;
    MemMgr_Free(node);
  } else if (move_front && prev != owner) {
    prev->next = node->next;
    node->next = owner->next;
    owner->next = node;
  }
  new_first = 0;
  return 1;
}

int get_item_num(ItemNode* owner, std::uint16_t object) {
  ItemNode* node = find_item(owner, object);
  return node ? node->count + node->new_count : 0;
}

// Key 0 counts every node. A kind match counts only when count is nonzero, and item_key_new counts
// nodes holding new pieces.
int count_item_tab(ItemNode* owner, std::uint16_t key) {
  int n = 0;
  for (ItemNode* node = owner->next; node; node = node->next) {
    if (key == 0 || (node->item.kind == key && node->count != 0) || (key == item_key_new && node->new_count > 0))
      ++n;
  }
  return n;
}

// Kind 0 counts every node; count_item_type_exact has no such case.
int count_item_type(ItemNode* owner, std::uint16_t kind) {
  int n = 0;
  for (ItemNode* node = owner->next; node; node = node->next)
    if (kind == 0 || node->item.kind == kind) ++n;
  return n;
}

int count_item_type_exact(ItemNode* owner, std::uint16_t kind) {
  int n = 0;
  for (ItemNode* node = owner->next; node; node = node->next)
    if (node->item.kind == kind) ++n;
  return n;
}

int count_item_flag(ItemNode* owner, std::uint16_t mask) {
  int n = 0;
  for (ItemNode* node = owner->next; node; node = node->next)
    if (meets(node, mask)) ++n;
  return n;
}

int count_item_type_flag(ItemNode* owner, std::uint16_t kind, std::uint16_t mask) {
  int n = 0;
  for (ItemNode* node = owner->next; node; node = node->next)
    if (node->item.kind == kind && meets(node, mask)) ++n;
  return n;
}

// n is a zero-based index over matches. Each clause that matches steps the counter, so a node
// meeting two clauses advances it twice. A node flagged for every kind matches any kind its class
// suits.
ItemNode* get_item_by_type(ItemNode* owner, std::uint16_t kind, std::uint16_t c, std::uint16_t n) {
  Counter counter{n + 1};
  for (ItemNode* node = owner->next; node; node = node->next) {
    if (excluded(node, c)) continue;
    if (suits(node, c) && (node->item.kind == kind || every_kind(node)) && counter.step()) return node;
    if (kind == item_key_new && node->new_count > 0 && counter.step()) return node;
    if (kind == item_key_any && counter.step()) return node;
  }
  return nullptr;
}

// The flags are tested directly, without the mask_high rule that meets adds.
ItemNode* get_item_by_flag(ItemNode* owner, std::uint16_t mask, std::uint16_t c, std::uint16_t n) {
  Counter counter{n + 1};
  for (ItemNode* node = owner->next; node; node = node->next) {
    if (excluded(node, c)) continue;
    if (suits(node, c) && ((flags_of(node) & mask) != 0 || every_kind(node)) && counter.step()) return node;
  }
  return nullptr;
}

// No class-2 exclusion here. The new and any keys ignore class, and a kind match needs a nonzero
// count.
ItemNode* get_item_by_tab(ItemNode* owner, std::uint16_t key, std::uint16_t c, std::uint16_t n) {
  Counter counter{n + 1};
  for (ItemNode* node = owner->next; node; node = node->next) {
    if (key == item_key_new && node->new_count > 0 && counter.step()) return node;
    if (key == item_key_any && counter.step()) return node;
    if (suits(node, c) && (node->item.kind == key || every_kind(node)) && node->count != 0 && counter.step())
      return node;
  }
  return nullptr;
}

ItemNode* get_item_by_type_flag(ItemNode* owner, std::uint16_t kind, std::uint16_t mask, std::uint16_t c,
                                std::uint16_t n) {
  Counter counter{n + 1};
  for (ItemNode* node = owner->next; node; node = node->next) {
    if (excluded(node, c)) continue;
    // A node flagged for every kind stands in for a flag match only when the mask lacks bit 0x80.
    bool flag_ok = meets(node, mask) || (!(mask & mask_high) && every_kind(node));
    if (suits(node, c) && node->item.kind == kind && flag_ok && counter.step()) return node;
    if (kind == item_key_new && node->new_count > 0 && counter.step()) return node;
    if (kind == item_key_any && counter.step()) return node;
  }
  return nullptr;
}

void sort_item_list(ItemNode* owner) {
  // The game's sort exchanges adjacent pairs and restarts from the head, clearing the mark of
  // the first node of each pair it compares. Its result is a stable sort in which every node
  // has been the first of a compared pair except a last node that never moved.
  std::vector<ItemNode*> nodes;
  for (ItemNode* node = owner->next; node; node = node->next) nodes.push_back(node);
  // With fewer than two nodes the order and the marks stay as they are.
  if (nodes.size() < 2) return;
  ItemNode* last_before = nodes.back();
  // Nodes are ordered by ascending object number, and nodes with equal numbers keep their relative
  // order.
  std::stable_sort(nodes.begin(), nodes.end(), [](const ItemNode* a, const ItemNode* b) { return a->object < b->object; });
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->mark = 0;
  // Example: objects 30, 10, 20 sort to 10, 20, 30. The new last node 30 differs from the old last
  // 20, so its mark is cleared as well.
  if (nodes.back() != last_before) nodes.back()->mark = 0;
  owner->next = nodes.front();
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->next = nodes[i + 1];
  nodes.back()->next = nullptr;
}

void merge_new_items(ItemNode* owner) {
  for (ItemNode* node = owner->next; node; node = node->next) {
    if (node->new_count <= 0) continue;
    // Pieces above the cap are lost when new pieces are merged into count.
    node->count = cap_count(node->count + node->new_count);
    node->new_count = 0;
  }
}

// Frees every node but not the owner, and leaves the owner as an empty list.
void free_item_list(ItemNode* owner) {
  ItemNode* node = owner->next;
  while (node) {
    ItemNode* next = node->next;
    MemMgr_Free(node);
    node = next;
  }
  owner->next = nullptr;
}

// The node is not linked into any list. Apart from the number, a count of 1 and the name bytes,
// the rest of it stays zeroed.
ItemNode* new_none_item() {
  ItemNode* node = alloc_node();
  if (!node) return nullptr;
  node->object = none_item_number;
  node->count = 1;
  std::memcpy(node->item.NAME, "\xB5L", 3);  // 無
  return node;
}
