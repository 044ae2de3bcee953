// The map effect list.
#include "g3d/effects/effect_list.h"

#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_list_seams.h"

namespace {
// Placements in insertion order; a std::list keeps each node at the same address as more are
// appended.
std::list<EffectListNode> nodes;
}

EffectDatEmitter* add_effect_list(const EffectListNode* source) {
  EffectListNode& node = nodes.emplace_back();
  node.x = source->x;
  node.y = source->y;
  node.z = source->z;
  node.type = source->type;
  node.spare = source->spare;
  // create_effect gives null for a type outside its range; the node is kept anyway, with no
  // emitter.
  node.emitter.reset(create_effect(node.type, node.x, node.y, node.z));
  return node.emitter.get();
}

void play_effect_list(unsigned ms) {
  for (EffectListNode& node : nodes) {
    if (!node.emitter) continue;
    node.emitter->update(ms);
    node.emitter->draw();
    // Resetting deletes the emitter but keeps the node, so later passes skip it.
    if (node.emitter->is_finished()) node.emitter.reset();
  }
}

void del_all_effect_list() { nodes.clear(); }

const std::list<EffectListNode>& effect_list() { return nodes; }
