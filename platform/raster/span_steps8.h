#pragma once
// segment_steps with the eight attributes of a segment's ends side by side in one AVX vector, for
// the span loops built for AVX2 or AVX-512 (GCC, x86-64): included where a pragma has set the
// target to one of them.
#include <immintrin.h>

#include <cstdint>

#include "platform/raster/span_segment.h"

namespace platform::raster {

using F8 = float __attribute__((vector_size(32)));
using I8 = std::int32_t __attribute__((vector_size(32)));

// The attributes rhw, u, v, r, g, b, a and fog (in this order, as the planes hold them) at
// pixel x of the row oy below the planes' origin, each as plane_at evaluates it.
inline F8 attributes_at(const Plane& pl, int x, float oy) {
  static_assert(AU == ARhw + 1 && AF == ARhw + 7);
  F8 a0, dx, dy;
  __builtin_memcpy(&a0, pl.a0 + ARhw, sizeof a0);
  __builtin_memcpy(&dx, pl.dx + ARhw, sizeof dx);
  __builtin_memcpy(&dy, pl.dy + ARhw, sizeof dy);
  return a0 + dx * (float(x) - pl.ox) + dy * oy;
}

// to_fixed in eight lanes.
inline I8 to_fixed8(F8 v) {
  const I8 in_range = (v > -2.0e9f) & (v < 2.0e9f);
  return I8(_mm256_cvttps_epi32(__m256(v))) & in_range;
}

// segment_steps with the eight attributes side by side: the same operations on the same values
// lane by lane, so the same steps.
template <TexMode T, bool Fog>
inline void segment_steps8(const PipelineState& p, const Plane& pl, float oy, int x0, int x1, Steps& s) {
  const int n = x1 - x0 + 1;
  const F8 at0 = attributes_at(pl, x0, oy), at1 = attributes_at(pl, x1, oy);
  const float w0 = 1.0f / at0[0], w1 = 1.0f / at1[0];
  const float per_step = n > 1 ? 1.0f / float(n - 1) : 0.0f;
  F8 lo = at0 * w0, hi = at1 * w1;
  F8 scale = F8{} + 256.0f;
  if constexpr (textured(T)) {
    // u and v as texel_range takes them: whole repeats off (floor_to_int, out of range gives
    // 0), scaled to texels, less the filter's bias.
    const I8 texel_lanes = {0, -1, -1, 0, 0, 0, 0, 0};
    const float bias = linear_filter(T) ? 0.5f : 0.0f;
    const F8 size = {1.0f, float(p.tex_width), float(p.tex_height), 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const I8 in_range = (lo > -1.0e9f) & (lo < 1.0e9f);
    I8 i = I8(_mm256_cvttps_epi32(__m256(lo)));
    i -= I8(__builtin_convertvector(i, F8) > lo) & 1;
    const F8 whole = __builtin_convertvector(i & in_range, F8);
    lo = texel_lanes ? (lo - whole) * size - bias : lo;
    hi = texel_lanes ? (hi - whole) * size - bias : hi;
    scale = texel_lanes ? F8{} + 65536.0f : scale;
  }
  alignas(32) std::int32_t start[8], step[8];
  const I8 first = to_fixed8(lo * scale), per = to_fixed8((hi - lo) * per_step * scale);
  __builtin_memcpy(start, &first, sizeof start);
  __builtin_memcpy(step, &per, sizeof step);
  s.u = s.du = s.v = s.dv = 0;
  if (textured(T)) {
    s.u = start[1];
    s.du = step[1];
    s.v = start[2];
    s.dv = step[2];
  }
  for (int k = 0; k < 4; ++k) {
    s.c[k] = pl.flat ? pl.flat_rgba[k] << 8 : start[3 + k];
    s.dc[k] = pl.flat ? 0 : step[3 + k];
  }
  s.f = Fog ? start[7] : 0;
  s.df = Fog ? step[7] : 0;
}

}  // namespace platform::raster
