// The renderer core: life cycle, frame protocol, render and blend modes, fog, matrices and the
// screen transform.
#include "g3d/renderer.h"

#include <cstdint>

#include "core/log.h"
#include "g3d/display_seam.h"
#include "g3d/texture_source.h"
#include "gfx2d/sprite_blitter.h"

g3d_renderer renderer;

namespace {

constexpr std::uint32_t default_texture_budget = 0xA00000;
constexpr int staging_vertices = 32768;

}  // namespace

// Order matters here: the view is made current before look_at and set_viewport write into it, and
// render_mode_ is zeroed just before set_render_mode(6) so its early return on an unchanged mode
// cannot skip sending mode 6's states. The result is always 1.
int g3d_renderer::init(GRP3Ddraw* device) {
  device_ = device;
  view_ = G3dView{};
  g3d_view_set_current(&view_);
  look_at(0, 100, -500, 0, 0, 100, 0, 0);
  G3dViewport2 vp{};
  // Without a device the viewport stays all zero, and only the projection is built from it.
  if (device) device->get_view_port(&vp);
  set_viewport(int(vp.x), int(vp.y), int(vp.width), int(vp.height), 10.0f, 400.0f, 10000.0f);
  try {
    scr_vertex_.assign(staging_vertices, G3dScreenVertex{});
  } catch (const std::bad_alloc&) {
    // "無法配制 lpScrVertex 記憶體". The set-up goes on: every drawer grows the staging
    // vertices to what it needs.
    show_error_box("\xb5\x4c\xaa\x6b\xb0\x74\xa8\xee lpScrVertex \xb0\x4f\xbe\xd0\xc5\xe9");
  }
  texture_file_cache_init();
  render_mode_ = 0;
  blend_mode_ = -1;
  // Counters start at zero here and are zeroed again by each present.
  models_drawn_ = corners_drawn_ = 0;
  release_textures();
  texture_budget_ = default_texture_budget;
  // The device starts with depth writes on; the flag says so, so the first translucent draw
  // turns them off.
  depth_write_ = 1;
  set_render_mode(6);
  override_colour_ = 0xFFFFFFFF;
  return 1;
}

void g3d_renderer::release() {
  // Swapping with an empty vector frees the storage itself, where clear would keep the capacity.
  std::vector<G3dScreenVertex>().swap(scr_vertex_);
  texture_file_cache_close();
  release_textures();
  // With the device nulled, every later device call in this file is skipped until init runs again.
  device_ = nullptr;
}

void g3d_renderer::flush_textures() {
  texture_file_cache_clear();
  release_textures();
}

std::uint16_t* g3d_renderer::lock_back_buffer() {
  // With a device, the lock is left to the display seam, and its null result on failure passes
  // straight through.
  if (device_) return display_lock_for_2d(device_->display());
  // Without a display the 2D blits get no target, not the pixels of one already released.
  sprite_blitter.blit_dest = nullptr;
  return nullptr;
}

void g3d_renderer::unlock_back_buffer(std::uint16_t* pixels) {
  if (device_) display_unlock_for_2d(device_->display(), pixels);
}

void g3d_renderer::set_present_rect(int dest_x, int dest_y, int src_x, int src_y, int src_width,
                                    int src_height) {
  // The source goes from width and height to right and bottom edges: source 10, 20 with size 100
  // by 50 becomes Rect{10, 20, 110, 70}.
  if (device_ && device_->display())
    device_->display()->set_present_rect(dest_x, dest_y,
                                         platform::Rect{src_x, src_y, src_x + src_width, src_y + src_height});
}

void g3d_renderer::present() {
  if (device_ && device_->display()) device_->display()->present();
  // The depth buffer is cleared right after presenting, so each frame starts with empty depth, and
  // the frame counters restart with it.
  if (device_ && device_->raster()) device_->clear_z_buffer();
  models_drawn_ = corners_drawn_ = 0;
}

void g3d_renderer::set_render_mode(int mode) {
  // The mode is recorded even without a device, and an unchanged mode sends nothing, so the device
  // sees only changes.
  if (mode == render_mode_) return;
  render_mode_ = mode;
  // The modes set blend states of their own: the blend cache no longer tells the device's.
  blend_mode_ = -1;
  if (!device_) return;
  GRP3Ddraw& d = *device_;
  switch (mode) {
    // These four modes change only the fill mode and keep every other state as the previous mode
    // left it.
    case 1:
    case 3:
    case 5:
    case 7: d.set_render_state(RS_FILLMODE, 2); return;
    case 4:
      d.set_render_state(RS_FILLMODE, 3);
      d.set_render_state(RS_TEXTUREMAG, 2);
      d.set_render_state(RS_TEXTUREMIN, 2);
      d.set_render_state(RS_SHADEMODE, 2);
      d.set_render_state(RS_ALPHABLENDENABLE, 0);
      d.set_render_state(RS_SRCBLEND, 2);
      d.set_render_state(RS_DESTBLEND, 1);
      return;
    // Unlike mode 4 and the default, this mode sends no blend factors and turns alpha testing on
    // instead.
    case 6:
      d.set_render_state(RS_FILLMODE, 3);
      d.set_render_state(RS_TEXTUREMAG, 2);
      d.set_render_state(RS_TEXTUREMIN, 2);
      d.set_render_state(RS_COLORKEYENABLE, 0);
      d.set_render_state(RS_DITHERENABLE, 0);
      d.set_render_state(RS_SHADEMODE, 2);
      d.set_render_state(RS_TEXTUREADDRESS, 1);
      d.set_render_state(RS_WRAPU, 0);
      d.set_render_state(RS_WRAPV, 0);
      d.set_render_state(RS_ALPHABLENDENABLE, 0);
      d.set_render_state(RS_ALPHATESTENABLE, 1);
      d.set_render_state(RS_ALPHAFUNC, 7);
      return;
    default:
      d.set_render_state(RS_FILLMODE, 3);
      d.set_render_state(RS_TEXTUREMAG, 1);
      d.set_render_state(RS_TEXTUREMIN, 1);
      d.set_render_state(RS_SHADEMODE, 1);
      d.set_render_state(RS_ALPHABLENDENABLE, 0);
      d.set_render_state(RS_SRCBLEND, 2);
      d.set_render_state(RS_DESTBLEND, 1);
      return;
  }
}

void g3d_renderer::set_blend_mode(std::uint32_t flags) {
  if (int(flags) == blend_mode_) return;
  const int value = int(flags & 15);
  blend_mode_ = value;
  if (!device_) return;
  std::uint32_t src, dst;
  switch (value) {
    // Values other than 0, 1, 2, 4 and 8 are cached but send no state, leaving the device's blend
    // as it was.
    case 0: src = 2, dst = 1; break;
    case 1: src = 5, dst = 2; break;
    case 2: src = 5, dst = 6; break;
    case 4: src = 8, dst = 4; break;
    case 8: src = 3, dst = 4; break;
    default: return;
  }
  GRP3Ddraw& d = *device_;
  d.set_render_state(RS_ALPHABLENDENABLE, 1);
  d.set_render_state(RS_SRCBLEND, src);
  d.set_render_state(RS_DESTBLEND, dst);
  // Only mode 0 writes depth. depth_write_ mirrors the device, so ZWRITEENABLE is sent only when
  // it changes.
  if (value == 0) {
    if (depth_write_ != 1) d.set_render_state(RS_ZWRITEENABLE, 1);
    depth_write_ = 1;
  } else {
    if (depth_write_ != 0) d.set_render_state(RS_ZWRITEENABLE, 0);
    depth_write_ = 0;
  }
}

void g3d_renderer::look_at(float ex, float ey, float ez, float ew, float tx, float ty, float tz, float tw) {
  g3d_view_look_at(ex, ey, ez, ew, tx, ty, tz, tw);
}

void g3d_renderer::set_viewport(int x, int y, int width, int height, float scale, float near_plane,
                                float far_plane) {
  if (device_ && device_->raster()) device_->set_view_port(x, y, width, height);
  g3d_view_set_projection(x, y, width, height, scale, near_plane, far_plane);
}

void g3d_renderer::set_vertex_fog_range(float start, float end, float bias) {
  fog_start_ = start;
  fog_end_ = end;
  fog_bias_ = bias;
}

std::uint32_t g3d_renderer::fog_of(float depth) const {
  if (!vertex_fog_) return 0xFF000000u;
  // Worked example: a range of 0..1 with bias 1.01 makes c equal to depth. Depth 0.5 gives f = 0.5
  // × 0xFF000000 = 0x7F800000, a top byte of 0x7F. The factor is near 0xFF just past the start and
  // falls toward 0 at the end.
  const float c = depth - (1.01f - fog_bias_);
  // Outside the range nothing is fogged. Past the end lie only vertices outside the view's depth
  // (behind the eye, beyond the far plane): fogging them fully would carry the fog, through the
  // near plane's clip, onto the ground at the camera's feet.
  if (!(c > fog_start_) || !(c < fog_end_)) return 0xFF000000u;
  const double f = (1.0 - double((c - fog_start_) / (fog_end_ - fog_start_))) * 4278190080.0;
  // The product can exceed the signed 32-bit range, so it passes through a 64-bit integer before
  // narrowing.
  return std::uint32_t(std::int64_t(f));
}

int set_chart_map(const ChartRecord* record) {
  GRP3Ddraw* d = renderer.device();
  // An end at or below 0 turns fog off, which also keeps the divisions by end below from dividing
  // by zero.
  if (record && record->end > 0) {
    if (d) {
      d->set_render_state(RS_FOGENABLE, 1);
      d->set_render_state(RS_FOGTABLEMODE, 0);
      // Each 0..1 channel is scaled to 0..255 and packed as opaque ARGB: red 1, green 0.5 and blue
      // 0 give 0xFFFF7F00.
      const std::uint32_t colour = 0xFF000000u | (std::uint32_t(int(record->red * 255.0f)) << 16) |
                                   (std::uint32_t(int(record->green * 255.0f)) << 8) |
                                   std::uint32_t(int(record->blue * 255.0f));
      d->set_render_state(RS_FOGCOLOR, colour);
    }
    // The range is divided by end, so end always becomes 1: start 200 and end 1000 give 0.2..1.
    // The bias is passed on unscaled.
    renderer.set_vertex_fog_range(record->start / record->end, record->end / record->end, record->bias);
    renderer.set_vertex_fog(true);
    return 0;
  }
  // Only device fog is switched off here; vertex fog keeps its last setting. Both paths return 0.
  if (d) d->set_render_state(RS_FOGENABLE, 0);
  return 0;
}

void g3d_enable_fog(int on) { renderer.set_vertex_fog(on != 0); }

G3dMatrix* g3d_renderer::identity_matrix(G3dMatrix* out) { return g3d_mat_identity(out); }

void g3d_renderer::make_matrix(G3dMatrix* out, float x, float y, float z, float rx, float ry, float rz) {
  g3d_mat_identity(out);
  g3d_mat_rotate_x(rx, out);
  g3d_mat_rotate_y(ry, out);
  g3d_mat_rotate_z(rz, out);
  g3d_mat_set_translation(x, y, z, out);
}

void g3d_renderer::make_scale_matrix(G3dMatrix* out, float x, float y, float z, float sx, float sy, float sz,
                                     float rx, float ry, float rz) {
  g3d_mat_identity(out);
  // The scales go on the identity's diagonal before the rotations, and the translation is set
  // last.
  out->m[0] = sx;
  out->m[5] = sy;
  out->m[10] = sz;
  g3d_mat_rotate_x(rx, out);
  g3d_mat_rotate_y(ry, out);
  g3d_mat_rotate_z(rz, out);
  g3d_mat_set_translation(x, y, z, out);
}

void g3d_renderer::translate_matrix(G3dMatrix* m, float x, float y, float z) {
  const float t[3] = {x, y, z};
  // Adds t times row 3 to each of rows 0..2: on an identity matrix this puts x, y and z into m[3],
  // m[7] and m[11].
  for (int row = 0; row < 3; ++row)
    for (int j = 0; j < 4; ++j) m->m[row * 4 + j] += t[row] * m->m[12 + j];
}

void g3d_renderer::rotate_matrix(G3dMatrix* m, float rx, float ry, float rz) {
  // Zero angles are skipped, so a call with all three at zero leaves m untouched.
  if (rx != 0.0f) g3d_mat_rotate_x(rx, m);
  if (ry != 0.0f) g3d_mat_rotate_y(ry, m);
  if (rz != 0.0f) g3d_mat_rotate_z(rz, m);
}

void g3d_renderer::scale_matrix(G3dMatrix* m, float sx, float sy, float sz) {
  // Only the diagonal is scaled, so the other entries of a rotated matrix keep their values.
  m->m[0] *= sx;
  m->m[5] *= sy;
  m->m[10] *= sz;
}

void g3d_renderer::to_screen(const G3dMatrix* c, float x, float y, float z, G3dScreenVertex* out) const {
  const G3dVector p{x, y, z, 1};
  G3dVector h;
  g3d_mat_transform(c, &p, &h);
  // Worked example: h = (100, 50, 0.4, 2) gives rhw 0.5, x = centre.x + 50 × screen_scale_x, y =
  // centre.y − 25 × screen_scale_y and z 0.2. Y is subtracted, so a larger h.y lands higher on
  // screen.
  const float rhw = 1.0f / h.w;
  out->x = view_.centre.x + h.x * rhw * view_.screen_scale_x;
  out->y = view_.centre.y - h.y * rhw * view_.screen_scale_y;
  out->z = h.z * rhw;
  out->rhw = rhw;
}

std::uint32_t g3d_sprite_texture_key(std::uint32_t tsw_id, std::uint32_t picture) {
  // Worked example: tsw_id 3 with picture 5 gives 3 × 256 + 5 + 100000 = 100773.
  if (picture < 256) return tsw_id * 256 + picture + g3d_picture_key_offset;
  // The top bit marks this form. The low 15 bits of tsw_id go to bits 16..30 and the picture's low
  // 16 bits to bits 0..15, so tsw_id 3 with picture 300 gives 0x8003012C.
  return 0x80000000u | ((tsw_id & 0x7FFF) << 16) | (picture & 0xFFFF);
}
