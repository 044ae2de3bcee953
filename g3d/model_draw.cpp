// Model drawing: the six paths, the view culling models and worlds share, the attachment
// points and the transformed triangle fan. Every drawn vertex is transformed once into the
// staging buffer, at its model vertex index, and the materials share it through index ranges.
#include <algorithm>
#include <cmath>

#include "g3d/geometry.h"
#include "g3d/ply_model.h"
#include "g3d/renderer.h"

namespace {

using platform::raster::Primitive;

// An override_colour_ equal to this value leaves the caller's colour alone; a colour equal to it
// selects one of the five uncoloured paths.
constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
// Path-selection bits tested by draw_model.
constexpr std::uint32_t kUnfaced = 0x80, kOrtho = 0x100, kSelected = 0x1000, kWire = 0x10000;
// Clears bits 0 to 2 and kSelected, leaving the bits that selected() compares.
constexpr std::uint32_t kSelectMask = 0xFFFFEFF8u;
// Written as the specular of every ortho vertex, in place of fog_of.
constexpr std::uint32_t kNoFog = 0xFF000000u;
constexpr std::uint32_t kDrawFlags = draw_wait | draw_do_not_light;

// A part whose id carries any tag bit is an attachment marker and is never staged or drawn.
bool drawn_part(const PlyPart& p) { return (p.id & ply_part_tag_mask) == 0; }
// A material with any bit of its top byte set is never submitted.
bool drawn_material(const PlyMaterial& m) { return (m.flags & 0xFF000000u) == 0; }
// With f 0x1000, f & kSelectMask is 0, so bits 0 is selected. With f 0x1001, bits 0 is not
// selected but bits 0x1 is.
bool selected(std::uint32_t bits, std::uint32_t f) { return (bits & f) != 0 || bits == (f & kSelectMask); }

// The first part carrying an attachment tag (the top byte of its id is the tag + 1).
const PlyPart* tagged_part(const G3dPoly* model, int tag, std::uint32_t* index) {
  // Tag 3 looks for top byte 4. Tag 255 wraps to 0 and matches the first part with a clear top
  // byte.
  const std::uint32_t top = std::uint32_t((tag & 0xFFFF) + 1) & 0xFF;
  for (std::uint32_t k = 0; k < model->part_count(); ++k)
    if (model->parts[k].id >> 24 == top) {
      *index = k;
      return &model->parts[k];
    }
  return nullptr;
}

// Truncation of a distance to a whole number, as the sphere test takes it.
float whole(float v) { return std::isfinite(v) && std::fabs(v) < 2e9f ? float(std::int32_t(v)) : v; }

}  // namespace

G3dScreenVertex* g3d_renderer::staging(std::size_t count) {
  // A model may hold up to 65536 vertices; the buffer grows for it rather than being overrun.
  if (count > scr_vertex_.size()) scr_vertex_.resize(count);
  // The buffer never shrinks; a larger request may move it, so pointers from earlier calls must
  // not be kept.
  return scr_vertex_.data();
}

void g3d_renderer::draw_model(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t colour, std::uint32_t flags) {
  if (!model) return;  // against a caller without a model: every caller of the game tests it first
  // The override beats any caller colour. The flag tests then take priority in the order shown:
  // flags 0x10100, for example, draw wireframe, not ortho.
  if (override_colour_ != kNoColour) colour = override_colour_;
  if (colour != kNoColour)
    draw_model_colored(m, frame, model, colour, flags);
  else if (flags & kUnfaced)
    draw_model_unfaced(m, frame, model, flags);
  else if (flags & kSelected)
    draw_model_selected(m, frame, model, flags);
  else if (flags & kWire)
    draw_model_wire(m, frame, model, flags);
  else if (flags & kOrtho)
    draw_model_ortho(m, frame, model, flags);
  else
    draw_model_plain(m, frame, model, flags);
}

bool g3d_renderer::model_visible(const G3dMatrix* m, unsigned frame, const G3dPoly* model) {
  // A frame past the model's frames draws nothing. The box test runs first, and a model is counted
  // only once both tests pass.
  if (frame >= model->frame_count) return false;
  if (box_culled(m, &model->box) || sphere_culled(*m, &model->sphere)) return false;
  count_model(0);
  return true;
}

// The inverse rotation of the view with the frame matrix's translation: the part shows its
// face to the screen at its animated position.
void g3d_renderer::billboard_matrix(const G3dMatrix& frame_matrix, G3dMatrix* out) const {
  G3dMatrix view;
  g3d_view_get_view_matrix(&view);
  G3dVector rows[3];
  g3d_mat_inverse_rotation(&view, rows);
  // Rows 0 to 2 take the rotation from the view's inverse; column 3 keeps the frame matrix's
  // translation.
  for (int i = 0; i < 3; ++i) {
    out->m[i * 4] = rows[i].x;
    out->m[i * 4 + 1] = rows[i].y;
    out->m[i * 4 + 2] = rows[i].z;
    out->m[i * 4 + 3] = frame_matrix.m[i * 4 + 3];
  }
  // Resets the bottom row so the result stays affine.
  out->m[12] = out->m[13] = out->m[14] = 0.0f;
  out->m[15] = 1.0f;
}

void g3d_renderer::stage_part(const G3dMatrix& t, const G3dPoly* model, unsigned frame, std::uint32_t part,
                              std::uint32_t colour, bool vertex_colour) {
  const PlyPart& p = model->parts[part];
  const G3dVertex* v = model->part_vertices(frame, part);
  // Slots are addressed by model vertex index, so the materials' triangle indices reach them
  // directly.
  G3dScreenVertex* out = scr_vertex_.data() + p.first_vertex;
  for (std::uint32_t k = 0; k < p.end_vertex - p.first_vertex; ++k) {
    G3dScreenVertex& s = out[k];
    to_screen(&t, v[k].x, v[k].y, v[k].z, &s);
    // Either the per-vertex colour or one flat colour for the whole model.
    s.diffuse = vertex_colour ? v[k].colour : colour;
    s.specular = fog_of(s.z);
    s.u = v[k].u;
    s.v = v[k].v;
  }
}

// Transforms the drawn parts. A camera-facing part turns all of its vertices (however many it
// has) with the view's inverse rotation.
void g3d_renderer::stage_model(const G3dMatrix* m, unsigned frame, const G3dPoly* model, std::uint32_t colour,
                               bool vertex_colour, bool facing) {
  staging(model->vertices.size());
  G3dMatrix c, w, t, b;
  g3d_view_get_projection_view(&c);
  for (std::uint32_t k = 0; k < model->part_count(); ++k) {
    if (!drawn_part(model->parts[k])) continue;
    const G3dMatrix& p = model->part_matrix(frame, k);
    // Only the plain and coloured paths pass facing true; the others draw camera-facing parts with
    // their frame matrix.
    if (facing && (model->parts[k].id & ply_part_faces_camera)) {
      billboard_matrix(p, &b);
      g3d_mat_multiply_affine(m, &b, &w);
    } else {
      g3d_mat_multiply_affine(m, &p, &w);
    }
    // Projection-view times world gives the matrix that to_screen applies.
    g3d_mat_multiply(&c, &w, &t);
    stage_part(t, model, frame, k, colour, vertex_colour);
  }
}

void g3d_renderer::submit_material(const G3dPoly* model, std::size_t material, std::uint32_t flags, bool own_scene) {
  const PlyMaterial& mat = model->materials[material];
  // The call flags are ORed with the material's own flags. The blend is set even when no device
  // exists.
  set_blend_mode(flags | mat.flags);
  if (!device_) return;
  device_->set_texture(get_texture(mat.tex_no, nullptr), 0);
  // With own_scene, each material gets its own begin/end pair. The plain path passes false and
  // brackets every material in a single scene.
  if (own_scene) device_->begin_scene();
  // The whole staged vertex array goes in with the material's slice of triangle indices.
  device_->draw_indexed_primitive(Primitive::TriangleList, g3d_vertex_format, scr_vertex_.data(),
                                  int(model->vertices.size()), model->triangles.data() + mat.first_index,
                                  int(mat.index_count), kDrawFlags);
  if (own_scene) device_->end_scene();
}

void g3d_renderer::draw_model_plain(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t flags) {
  if (!model_visible(m, frame, model)) return;
  stage_model(m, frame, model, 0, true, true);
  if (device_) device_->begin_scene();
  for (std::size_t i = 0; i < model->materials.size(); ++i)
    if (drawn_material(model->materials[i])) submit_material(model, i, flags, false);
  if (device_) device_->end_scene();
  // Every triangle of the model counts, drawn or skipped.
  corners_drawn_ += int(3 * model->triangle_count());
}

void g3d_renderer::draw_model_colored(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t colour,
                                      std::uint32_t flags) {
  if (!model_visible(m, frame, model)) return;
  // The caller's colour is applied flat, and vertex colours are ignored.
  stage_model(m, frame, model, colour, false, true);
  for (std::size_t i = 0; i < model->materials.size(); ++i)
    if (drawn_material(model->materials[i])) submit_material(model, i, flags, true);
}

void g3d_renderer::draw_model_unfaced(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t flags) {
  if (!model_visible(m, frame, model)) return;
  stage_model(m, frame, model, 0, true, false);
  for (std::size_t i = 0; i < model->materials.size(); ++i)
    if (drawn_material(model->materials[i])) submit_material(model, i, flags, true);
}

void g3d_renderer::draw_model_wire(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t flags) {
  if (!model_visible(m, frame, model)) return;
  stage_model(m, frame, model, 0, true, false);
  // Switches to wireframe (2) for this model's materials only, then restores solid (3).
  if (device_) device_->set_render_state(RS_FILLMODE, 2);
  for (std::size_t i = 0; i < model->materials.size(); ++i)
    if (drawn_material(model->materials[i])) submit_material(model, i, flags, true);
  if (device_) device_->set_render_state(RS_FILLMODE, 3);
}

// The parts and materials that share a bit with the flags (or equal them without the path and
// blend bits), triangle by triangle with a screen back-face test.
void g3d_renderer::draw_model_selected(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t f) {
  if (!model_visible(m, frame, model)) return;
  // Only the selected parts are transformed; the triangles below read only the slots those parts
  // wrote.
  staging(model->vertices.size());
  G3dMatrix c, w, t;
  g3d_view_get_projection_view(&c);
  for (std::uint32_t k = 0; k < model->part_count(); ++k) {
    if (!selected(model->parts[k].id, f)) continue;
    g3d_mat_multiply_affine(m, &model->part_matrix(frame, k), &w);
    g3d_mat_multiply(&c, &w, &t);
    stage_part(t, model, frame, k, 0, true);
  }
  for (const PlyMaterial& mat : model->materials) {
    if (!selected(mat.flags, f)) continue;
    // The blend excludes the low three bits and kSelected of the call flags.
    set_blend_mode((f & kSelectMask) | mat.flags);
    if (!device_) continue;
    device_->set_texture(get_texture(mat.tex_no, nullptr), 0);
    device_->begin_scene();
    device_->begin(Primitive::TriangleList);
    const std::uint16_t* idx = model->triangles.data() + mat.first_index;
    // Indices are taken three at a time; one or two trailing indices are ignored.
    for (std::uint32_t i = 0; i + 2 < mat.index_count; i += 3) {
      const G3dScreenVertex &a = scr_vertex_[idx[i]], &b = scr_vertex_[idx[i + 1]], &v = scr_vertex_[idx[i + 2]];
      // Screen-space winding: a(0,0), b(1,0), v(0,1) gives -1 and is drawn, while a(0,0), b(0,1),
      // v(1,0) gives 1 and is skipped.
      const float cross = (b.x - a.x) * (b.y - v.y) - (b.y - a.y) * (b.x - v.x);
      if (cross > 0.0f) continue;
      device_->vertex(a);
      device_->vertex(b);
      device_->vertex(v);
    }
    device_->end();
    device_->end_scene();
  }
}

// One unit per pixel with the origin at the screen centre and y upwards; no culling.
void g3d_renderer::draw_model_ortho(G3dMatrix* m, unsigned frame, G3dPoly* model, std::uint32_t flags) {
  if (frame >= model->frame_count) return;
  staging(model->vertices.size());
  G3dMatrix c, w, t;
  // Ortho projection is on only while the matrix is read, then mode 0 is set again.
  g3d_view_set_projection_mode(g3d_projection_ortho);
  g3d_view_get_projection_view(&c);
  g3d_view_set_projection_mode(0);
  const float cx = view_.centre.x, cy = view_.centre.y;
  for (std::uint32_t k = 0; k < model->part_count(); ++k) {
    const PlyPart& p = model->parts[k];
    if (!drawn_part(p)) continue;
    g3d_mat_multiply_affine(m, &model->part_matrix(frame, k), &w);
    g3d_mat_multiply(&c, &w, &t);
    const G3dVertex* v = model->part_vertices(frame, k);
    for (std::uint32_t i = 0; i < p.end_vertex - p.first_vertex; ++i) {
      const G3dVector in{v[i].x, v[i].y, v[i].z, 1};
      G3dVector h;
      g3d_mat_transform(&t, &in, &h);
      G3dScreenVertex& s = scr_vertex_[p.first_vertex + i];
      // x and y are divided by w here by hand instead of through to_screen.
      s.rhw = 1.0f / h.w;
      s.x = 2.0f * cx + h.x * s.rhw * cx;
      s.y = -(h.y * s.rhw * cy);
      s.z = h.z * s.rhw;
      s.diffuse = v[i].colour;
      s.specular = kNoFog;
      s.u = v[i].u;
      s.v = v[i].v;
    }
  }
  // No box or sphere culling on this path, and the model is not counted.
  for (std::size_t i = 0; i < model->materials.size(); ++i)
    if (drawn_material(model->materials[i])) submit_material(model, i, flags, true);
}

void g3d_renderer::set_cull_box(const G3dVector* angles, const G3dVector* point) {
  const G3dView* v = g3d_view_get_current();
  if (!v) return;  // against a call before any view is current (start-up sets one before the first frame)
  G3dMatrix l;
  g3d_mat_identity(&l);
  // The box is rotated by angles first, then moved to point.
  rotate_matrix(&l, angles->x, angles->y, angles->z);
  G3dVector d;
  vec_sub(&d, &v->eye, point);
  const float dist = vec_length(&d);
  const float far = v->centre.far_dist;
  // The half-width grows with the far distance: h equals screen_scale_x / scale times far / width.
  const float h = v->screen_scale_x / v->scale * far / v->width;
  // The local box runs from -dist (the eye's distance behind point) to 1000 short of far, so it
  // reaches back to the viewer.
  const G3dBox local{{-h, -h, -dist, 0}, {h, h, far - 1000.0f, 0}};
  translate_matrix(&l, point->x, point->y, point->z);
  g3d_transform_box(&l, &local, &cull_box_);
}

int g3d_renderer::box_culled(const G3dMatrix* m, const G3dBox* box) const {
  // no_cull_ 1 switches off only this box test; sphere_culled still runs.
  if (no_cull_ == 1) return 0;
  G3dBox b;
  g3d_transform_box(m, box, &b);
  const G3dBox& k = cull_box_;
  // Culled when the transformed box lies wholly outside the cull box on any one axis.
  return b.min.z > k.max.z || b.max.z < k.min.z || b.min.x > k.max.x || b.max.x < k.min.x || b.min.y > k.max.y ||
         b.max.y < k.min.y;
}

int g3d_renderer::sphere_culled(G3dMatrix m, const G3dSphere* sphere) const {
  const G3dView* v = g3d_view_get_current();
  if (!v) v = &view_;  // against a call before any view is current: the renderer's own view stands in
  G3dMatrix c, t;
  g3d_view_get_projection_view(&c);
  g3d_mat_multiply(&c, &m, &t);
  // The world centre adds only m's translation column; rotation is ignored for the distance test.
  G3dVector centre{sphere->centre.x + m.m[3], sphere->centre.y + m.m[7], sphere->centre.z + m.m[11], 0}, d;
  vec_sub(&d, &centre, &v->eye);
  // Truncation toward zero: 5150.9 becomes 5150.
  const float dist = whole(vec_length(&d));
  const float h = sphere->size / 2.0f;
  // With far 5000 and size 200 (h 100), a distance of 5150 is culled. Beyond far plus h, or nearer
  // than near minus h, is outside.
  if (h + v->centre.far_dist < dist || v->centre.near_dist - h > dist) return 1;
  const G3dVector in{sphere->centre.x, sphere->centre.y, sphere->centre.z, 1};
  G3dVector p;
  g3d_mat_transform(&t, &in, &p);
  const float rhw = 1.0f / p.w;
  const float sx = view_.screen_scale_x, sy = view_.screen_scale_y, cx = view_.centre.x, cy = view_.centre.y;
  const float x0 = (p.x - h) * rhw * sx + cx, x1 = (p.x + h) * rhw * sx + cx;
  const float y0 = cy - (p.y - h) * rhw * sy, y1 = cy - (p.y + h) * rhw * sy;
  // The depth range uses the full size, while x and y use half of it.
  const float z0 = (p.z - sphere->size) * rhw, z1 = (p.z + sphere->size) * rhw;
  const G3dFrustum& f = view_.frustum;
  // The projected square is culled only when it falls wholly beyond one side of the frustum, or
  // wholly outside depth 0 to 1.
  return std::min(z0, z1) > 1.0f || std::max(z0, z1) < 0.0f || std::min(x0, x1) > f.right ||
         std::max(x0, x1) < f.left || std::min(y0, y1) > f.bottom || std::max(y0, y1) < f.top;
}

int g3d_renderer::get_part_point(const G3dMatrix* m, const G3dPoly* model, unsigned frame, int tag,
                                 G3dVector* out) const {
  std::uint32_t k = 0;
  const PlyPart* part = tagged_part(model, tag, &k);
  // The point is the part's first base vertex, taken from model->vertices rather than from the
  // frame's vertices, moved by the frame's part matrix.
  if (!part || frame >= model->frame_count || part->first_vertex >= model->vertices.size()) return 0;
  const G3dVertex& v = model->vertices[part->first_vertex];
  G3dMatrix a, mm = *m;
  g3d_mat_multiply(&mm, &model->part_matrix(frame, k), &a);
  const G3dVector p{v.x, v.y, v.z, 1};
  g3d_mat_transform(&a, &p, out);
  return 1;
}

int g3d_renderer::get_part_matrix(const G3dPoly* model, unsigned frame, int tag, float sx, float sy, float sz,
                                  G3dMatrix* out) const {
  std::uint32_t k = 0;
  if (!tagged_part(model, tag, &k) || frame >= model->frame_count) return 0;
  *out = model->part_matrix(frame, k);
  // Negates the 3x3 rotation and leaves the translation column.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) out->m[i] = -out->m[i];
  // Each row is scaled, its translation entry included, since i runs up to 3.
  for (int i = 0; i < 4; ++i) {
    out->m[i] *= sx;
    out->m[4 + i] *= sy;
    out->m[8 + i] *= sz;
  }
  return 1;
}

void g3d_renderer::draw_fan(const G3dMatrix* m, const G3dVertex* vertices, unsigned count, const void* image, int key,
                            std::uint32_t colour, std::uint32_t flags) {
  if (!vertices || count == 0) return;  // against an empty fan: the game's one caller passes 4 corners
  G3dScreenVertex* s = staging(count);
  G3dMatrix c, t;
  g3d_view_get_projection_view(&c);
  g3d_mat_multiply(&c, m, &t);
  for (unsigned i = 0; i < count; ++i) {
    to_screen(&t, vertices[i].x, vertices[i].y, vertices[i].z, &s[i]);
    s[i].diffuse = colour;
    s[i].specular = fog_of(s[i].z);
    s[i].u = vertices[i].u;
    s[i].v = vertices[i].v;
  }
  // Only the blend bits of flags reach the blend mode.
  set_blend_mode(flags & G3D_BLEND_MASK);
  if (!device_) return;
  // A null image binds the white default texture. Otherwise the cached texture is found by a key
  // built from key and flags.
  G3dTexture* texture = image ? get_texture(picture_texture_key(std::uint32_t(key), flags), image) : nullptr;
  device_->set_texture(texture, 0);
  device_->begin_scene();
  device_->draw_primitive(Primitive::TriangleFan, g3d_vertex_format, s, int(count), kDrawFlags);
  device_->end_scene();
}
