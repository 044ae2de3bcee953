#pragma once
// Which role lies under a screen point: a role's animation box, enlarged by its scale, placed at
// its position (and turned by its DIR when asked) and tested with the view's pick.
#include "data/map_role.h"
#include "g3d/g3d_math.h"

// The role's animation box, enlarged by (1 + scale) when its scale is not 0.
G3dBox scaled_role_box(const MapRole& role);

// True on a hit, with the depth of the hit.
bool pick_role_box(const MapRole& role, float x, float y, bool turned, float* depth);

// The one picking rule of the map's roles: among the roles `accept(role, index)` lets through, the
// one under the screen point with the smallest depth, the later role on a tie; -1 when none.
// `nearer(index)` hears of each role found nearer than those before it, in the roles' order.
template <class Accept, class Nearer>
int pick_nearest_role(float x, float y, bool turned, Accept accept, Nearer nearer) {
  int picked = -1;
  float best = 1.0f;
  for (int i = 0; i < gmMapRoleCount; ++i) {
    const MapRole& r = gmMapRole[i];
    if (!accept(r, i)) continue;
    float depth = 0;
    if (!pick_role_box(r, x, y, turned, &depth) || depth > best) continue;
    best = depth;
    picked = i;
    nearer(i);
  }
  return picked;
}

template <class Accept>
int pick_nearest_role(float x, float y, bool turned, Accept accept) {
  return pick_nearest_role(x, y, turned, accept, [](int) {});
}
