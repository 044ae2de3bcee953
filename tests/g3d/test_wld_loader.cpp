// WLD worlds: the loaders on kit files, stored and packed, with every section type, and
// damaged files refused whole.
#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_reader.h"
#include "core/mem_mgr.h"
#include "g3d/wld_grid.h"
#include "g3d/wld_loader.h"
#include "platform/message_box_seams.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/wld_kit.h"
#include "tests/g3d/model_folder.h"

namespace {

using test_support::Bytes;
using test_support::ModelFolder;

// "世界檔案損壞"
const std::string kWorldDamaged = "\xa5\x40\xac\xc9\xc0\xc9\xae\xd7\xb7\x6c\xc3\x61";

// The sample world's last object gets a second frame, lifted by 50 in y, and two vertex sets. The
// second set is shifted 10 in x, so vertex animation and frame_vertices(1) are exercised.
kit::WldSpec animated_world() {
  kit::WldSpec s = kit::sample_world(20001, 20002, 20003);
  kit::WldObjectSpec& crate = s.objects.back();
  crate.frames.push_back(kit::translation_matrix(0, 50, 0));
  for (int f = 0; f < 2; ++f) {
    std::vector<G3dVertex> moved = crate.vertices;
    for (G3dVertex& v : moved) v.x += 10.0f * float(f);
    crate.animated.push_back(moved);
  }
  return s;
}

// Loads from memory under the name "test.wld". It returns the loader's result, 1 on success and 0
// on refusal.
int load(G3dWld* w, const Bytes& file) { return g3d_wld_load_bytes(w, file.data(), file.size(), "test.wld"); }

// Checks one or two fields of each part of the world rather than every value. Every object's
// first_word and trailing[31] are compared with fixed values, not with the spec. Each object's
// flags must gain wld_obj_face_bins, because a load builds face bins.
void expect_world_equals(const G3dWld& w, const kit::WldSpec& s) {
  EXPECT_EQ(w.box.max.x, s.box.max.x);
  ASSERT_EQ(w.object_count(), s.objects.size());
  for (std::size_t i = 0; i < s.objects.size(); ++i) {
    const G3dWldObj& o = w.objects[i];
    const kit::WldObjectSpec& e = s.objects[i];
    EXPECT_EQ(o.first_word, 0x1234u);
    EXPECT_EQ(o.box.min.z, e.box.min.z);
    EXPECT_EQ(o.sphere.size, e.sphere_size);
    EXPECT_EQ(o.flags, e.flags | wld_obj_face_bins) << "face bins were built";
    EXPECT_EQ(o.tex_no, e.tex_no);
    ASSERT_EQ(o.vertices.size(), e.vertices.size());
    EXPECT_EQ(o.vertices.back().colour, e.vertices.back().colour);
    EXPECT_EQ(o.indices, e.indices);
    EXPECT_EQ(o.frame_count(), e.frames.size());
    EXPECT_EQ(o.trailing[31], 31);
    EXPECT_EQ(o.vertex_animation != 0, !e.animated.empty());
    if (!e.animated.empty()) {
      EXPECT_EQ(o.frame_vertices(1)[0].x, e.animated[1][0].x);
    }
  }
  ASSERT_EQ(w.names.size(), s.names.size());
  for (std::size_t i = 0; i < s.names.size(); ++i) EXPECT_STREQ(w.names[i].data(), s.names[i].c_str());
  EXPECT_EQ(w.kept_values[1], s.kept_values[1]);
  ASSERT_EQ(w.Mask.lpCollTri.size(), s.coll_tris.size());
  EXPECT_EQ(w.Mask.lpCollTri[3].d, s.coll_tris[3].d);
  ASSERT_TRUE(w.lpCollArray);
  EXPECT_EQ(w.lpCollArray->nx, s.grid.nx);
  EXPECT_EQ(w.lpCollArray->cell[2], s.grid.cell[2]);
  ASSERT_EQ(w.lpCollArray->lpColl.size(), s.grid.cells.size());
  for (std::size_t c = 0; c < s.grid.cells.size(); ++c) {
    const CollCell& cell = w.lpCollArray->lpColl[c];
    ASSERT_EQ(cell.count, s.grid.cells[c].size());
    // A cell's face indices are the `count` entries of lpTotFaceList starting at `first`.
    for (std::size_t k = 0; k < cell.count; ++k) EXPECT_EQ(w.lpCollArray->lpTotFaceList[cell.first + k], s.grid.cells[c][k]);
  }
  ASSERT_EQ(w.MaskBpx.lpBox.size(), s.wall_boxes.size());
  EXPECT_EQ(w.MaskBpx.lpBox[2].max.x, s.wall_boxes[2].max.x);
}

TEST(WldLoader, StoredAndPackedFilesGiveTheSameWorld) {
  const kit::WldSpec s = animated_world();
  // A plainly stored file and both packed forms must give the same world, with face bins built and
  // a non-zero serial.
  for (kit::WldStorage storage : {kit::WldStorage::Stored, kit::WldStorage::PackedLibrary, kit::WldStorage::PackedStored}) {
    G3dWld w;
    ASSERT_EQ(load(&w, kit::wld_file(s, storage)), 1);
    expect_world_equals(w, s);
    EXPECT_TRUE(w.has_face_bins());
    EXPECT_NE(w.serial, 0u);
  }
}

TEST(WldLoader, SectionOrderDoesNotMatterAndUnknownSectionsAreSkipped) {
  kit::WldSpec s = animated_world();
  // The wall section is written before the others, and a section of an unknown type is added. Both
  // must load to the same world.
  s.walls_first = true;
  s.unknown_section = true;
  G3dWld w;
  ASSERT_EQ(load(&w, kit::wld_file(s)), 1);
  expect_world_equals(w, s);
}

TEST(WldLoader, EmptyCollisionSectionsLeaveTheirArraysEmpty) {
  kit::WldSpec s = animated_world();
  s.coll_tris.clear();
  // With no cells, the grid record still exists, with nx 2.
  s.grid.cells.clear();  // face total 0: no cells
  s.wall_boxes.clear();
  int steps[10] = {};
  // The bar is a captureless lambda, so it reaches the step counts only through a static pointer.
  static int* counter = steps;
  wld_loading_bar = [](int step) { ++counter[step]; };
  G3dWld w;
  ASSERT_EQ(load(&w, kit::wld_file(s)), 1);
  wld_loading_bar = nullptr;
  EXPECT_TRUE(w.Mask.lpCollTri.empty());
  ASSERT_TRUE(w.lpCollArray);
  EXPECT_TRUE(w.lpCollArray->lpColl.empty()) << "a world without collision cells";
  EXPECT_EQ(w.lpCollArray->nx, 2u) << "the record itself is kept";
  EXPECT_TRUE(w.MaskBpx.lpBox.empty());
  EXPECT_EQ(steps[4], 1);
  // Steps 4 and 8 occur once. Steps 5 and 6 never occur when the collision sections hold nothing.
  EXPECT_EQ(steps[5], 0) << "no triangles: no step 5";
  EXPECT_EQ(steps[6], 0);
  EXPECT_EQ(steps[8], 1);
}

TEST(WldLoader, NamesAreBoundedToTheirSlots) {
  kit::WldSpec s = animated_world();
  // Names sit in 32-byte slots.
  s.names = {"a", std::string(32, 'N'), "c"};  // the second fills its slot without a zero
  G3dWld w;
  ASSERT_EQ(load(&w, kit::wld_file(s)), 1);
  ASSERT_EQ(w.names.size(), 3u);
  EXPECT_STREQ(w.names[0].data(), "a");
  // A name that fills its whole slot comes back as 31 characters and a terminating zero.
  EXPECT_EQ(std::string(w.names[1].data()), std::string(31, 'N'));
  EXPECT_STREQ(w.names[2].data(), "c");
}

// Where the damages below find their bytes in a stored file of a world.
struct Layout {
  std::vector<kit::WldSectionPlace> sections;
  // The object and name counts, and the first object's vertex and index counts, decide where the
  // damages write.
  std::size_t objects, names, first_vertices, first_indices;

  explicit Layout(const kit::WldSpec& s)
      : sections(kit::wld_sections(s)),
        objects(s.objects.size()),
        names(s.names.size()),
        first_vertices(s.objects[0].vertices.size()),
        first_indices(s.objects[0].indices.size()) {}
  // Returns the offset of the first section of that type, or 0 if there is none.
  std::size_t section(std::uint32_t type) const {
    for (const auto& p : sections)
      if (p.type == type) return p.offset;
    return 0;
  }
  // The first object's block in the geometry section, and its indices in that block.
  std::size_t first_object() const { return section(wld_section_geometry) + 88 + 8 * objects; }
  // For example, with four vertices the indices start 68 + 160 + 4 = 232 bytes past the block's
  // start.
  std::size_t first_indices_at() const { return first_object() + 68 + 40 * first_vertices + 4; }
};

// Damage to a stored file; each is refused and the record keeps the world it held.
struct Damage {
  const char* name;
  void (*apply)(Bytes& file, const Layout& at);
};

void put32(Bytes& b, std::size_t at, std::uint32_t v) { put_u32le(b.data() + at, v); }

// Each damage changes one count, offset or index, or cuts the file short.
const Damage kDamages[] = {
    {"18 sections", [](Bytes& f, const Layout&) { put32(f, 8, 18); }},
    {"section offset past the file", [](Bytes& f, const Layout&) { put32(f, 16, 0x7FFFFFF0); }},
    {"object count past the section",
     [](Bytes& f, const Layout& at) { put32(f, at.section(wld_section_geometry) + 84, 0x20000000); }},
    {"object block size past the file",
     [](Bytes& f, const Layout& at) { put32(f, at.section(wld_section_geometry) + 88, 0x7FFFFFFF); }},
    {"object vertex count past its block", [](Bytes& f, const Layout& at) { put32(f, at.first_object() + 64, 5000); }},
    {"object index past its vertices",
     [](Bytes& f, const Layout& at) { put_u16le(f.data() + at.first_indices_at(), std::uint16_t(at.first_vertices)); }},
    {"object frame count past its block",
     [](Bytes& f, const Layout& at) { put32(f, at.first_indices_at() + 2 * at.first_indices, 0x10000000); }},
    {"name count past the section", [](Bytes& f, const Layout& at) {
       // The names follow the blocks; find them from the end of the geometry section.
       std::size_t coll = at.section(wld_section_coll_tris);
       // Counted back from the collision section: 8 bytes, then 32 bytes for each name, then the
       // 4-byte count.
       put32(f, coll - 8 - at.names * 32 - 4, 0x0FFFFFFF);
     }},
    {"collision triangle count past the section",
     [](Bytes& f, const Layout& at) { put32(f, at.section(wld_section_coll_tris) + 32, 0x10000000); }},
    {"collision grid cells past the section",
     [](Bytes& f, const Layout& at) { put32(f, at.section(wld_section_coll_grid), 0x10000); }},
    {"collision cell runs past the face list",
     [](Bytes& f, const Layout& at) {
       std::size_t grid = at.section(wld_section_coll_grid);
       put_u16le(f.data() + grid + 60 + 4 * 16 + 8 * 3, 9);
     }},
    {"collision face past the triangles",
     [](Bytes& f, const Layout& at) { put32(f, at.section(wld_section_coll_grid) + 60, 6); }},
    {"wall box count past the file",
     [](Bytes& f, const Layout& at) { put32(f, at.section(wld_section_wall_boxes) + 4, 0x08000000); }},
    {"cut inside the header", [](Bytes& f, const Layout&) { f.resize(100); }},
    {"cut inside the wall boxes", [](Bytes& f, const Layout&) { f.resize(f.size() - 20); }},
};

TEST(WldLoader, DamagedFilesAreRefusedAndTheRecordKeepsItsWorld) {
  const kit::WldSpec s = kit::sample_world(20001, 20002, 20003);
  const Layout at(s);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    G3dWld w;
    // A good world is loaded first, so a refusal can be checked to leave that world in place.
    ASSERT_EQ(load(&w, kit::wld_file(s)), 1);
    const std::uint32_t serial = w.serial;
    Bytes file = kit::wld_file(s);
    d.apply(file, at);
    // A refusal returns 0 and leaves the serial and the objects of the world held before.
    EXPECT_EQ(load(&w, file), 0);
    EXPECT_EQ(w.serial, serial);
    EXPECT_EQ(w.object_count(), s.objects.size());
  }
}

TEST(WldLoader, EveryCutOfAFileIsRefused) {
  kit::WldSpec s = kit::sample_world(1, 2, 3);
  // The world is cut to two objects, names and wall boxes to keep the file short. Every third
  // length is then tried, from 0 up to one byte short of the whole file.
  s.objects.resize(2);
  s.names.resize(2);
  s.wall_boxes.resize(2);
  const Bytes file = kit::wld_file(s);
  for (std::size_t n = 0; n < file.size(); n += 3) {
    G3dWld w;
    ASSERT_EQ(load(&w, Bytes(file.begin(), file.begin() + std::ptrdiff_t(n))), 0) << n;
  }
}

TEST(WldLoader, PackedImagesOfTheWrongSizeAreRefused) {
  const kit::WldSpec s = kit::sample_world(1, 2, 3);
  Bytes file = kit::wld_file(s, kit::WldStorage::PackedLibrary);
  G3dWld w;
  Bytes bigger = file;
  // The value at 148 is the unpacked size. One byte more than the stream unpacks to is refused.
  put32(bigger, 148, ByteReader(file.data(), file.size()).u32_at(148) + 1);
  EXPECT_EQ(load(&w, bigger), 0);
  Bytes packed_past = file;
  // The packed size at 152 is set to the whole file's length, which is more than the bytes that
  // follow the header.
  put32(packed_past, 152, std::uint32_t(file.size()));
  EXPECT_EQ(load(&w, packed_past), 0);
  Bytes huge = file;
  put32(huge, 148, 0xFFFFFFF0);
  EXPECT_EQ(load(&w, huge), 0);
}

// A world is as large as its file says: an image past 64 MiB (here bytes after the last section
// that nothing reads) loads from its file, stored or packed.
TEST(WldLoader, WorldsLargerThan64MiBLoad) {
  const kit::WldSpec s = animated_world();
  Bytes image = kit::wld_file(s);
  // 65 MiB of zeros after the last section take the image past 64 MiB without changing the world.
  image.resize(image.size() + (std::size_t(65) << 20), 0);
  const Bytes stream = kit::lzo_stream(image.data(), image.size(), kit::LzoPacking::Library);
  // The packed file is the first 156 bytes of the stored image, with both sizes set, followed by
  // the stream.
  Bytes packed(image.begin(), image.begin() + 156);
  put32(packed, 148, std::uint32_t(image.size()));
  put32(packed, 152, std::uint32_t(stream.size()));
  packed.insert(packed.end(), stream.begin(), stream.end());
  ModelFolder folder;
  folder.write("big.wld", image);
  folder.write("packed.wld", packed);
  for (const char* name : {"big.wld", "packed.wld"}) {
    SCOPED_TRACE(name);
    G3dWld w;
    ASSERT_EQ(g3d_wld_load(&w, (folder.dir().str() + "/" + name).c_str()), 1);
    expect_world_equals(w, s);
  }
}

TEST(WldLoader, MissingFileIsShownAndDamagedFileReportedOnce) {
  ModelFolder folder;
  Bytes file = kit::wld_file(kit::sample_world(1, 2, 3));
  file.resize(file.size() / 2);
  folder.write("bad.wld", file);
  G3dWld w;
  // Two rounds: the half file is logged once in all, while each missing file shows a box, two in
  // total.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(g3d_wld_load(&w, (folder.dir().str() + "/bad.wld").c_str()), 0);
    EXPECT_EQ(g3d_wld_load(&w, (folder.dir().str() + "/none.wld").c_str()), 0);
  }
  EXPECT_EQ(test_support::count_of(folder.debug_log(), kWorldDamaged), 1);
  EXPECT_EQ(test_support::box_texts(),
            std::vector<std::string>(2, "g3d_wld_load(..)\xbf\xf9\xbb\x7e  \xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7"));
}

// The bar's steps fall between the stages of a load: step 1 before the file is read (a file
// changed at step 1 is read as changed), step 3 once the packed world is unpacked (its image is
// held by then), and each section that holds something moves the bar once. A world stored
// unpacked passes step 3 all the same, so its bar fills as far.
TEST(WldLoader, TheLoadingBarStepsFallBetweenTheStagesOfALoad) {
  for (kit::WldStorage storage : {kit::WldStorage::PackedLibrary, kit::WldStorage::Stored}) {
    const bool packed = storage == kit::WldStorage::PackedLibrary;
    SCOPED_TRACE(packed ? "packed" : "stored");
    ModelFolder folder;
    const kit::WldSpec first = kit::sample_world(1, 2, 3);
    kit::WldSpec second = first;
    second.objects.pop_back();
    // The lambda captures nothing, so its state lives in statics that are reset on each round.
    static Bytes replacement;
    replacement = kit::wld_file(second, storage);
    static const ModelFolder* in;
    in = &folder;
    folder.write("w.wld", kit::wld_file(first, storage));
    static std::vector<int> steps;
    static long long held_at_2, held_at_3;
    steps.clear();
    wld_loading_bar = [](int step) {
      steps.push_back(step);
      // The file is replaced at step 1, and the loaded world has one object fewer, so reading
      // happens after that step.
      if (step == 1) in->write("w.wld", replacement);
      if (step == 2) held_at_2 = mem_mgr.bytes_in_use();
      if (step == 3) held_at_3 = mem_mgr.bytes_in_use();
    };
    G3dWld w;
    const int loaded = g3d_wld_load(&w, (folder.dir().str() + "/w.wld").c_str());
    wld_loading_bar = nullptr;
    ASSERT_EQ(loaded, 1);
    EXPECT_EQ(w.object_count(), second.objects.size()) << "read after step 1";
    // One step per stage the bar shows: geometry, triangles, cells, wall boxes, then the world is in.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    if (packed) {
      const std::uint32_t unpacked = ByteReader(replacement.data(), replacement.size()).u32_at(148);
      // For a packed file, memory grows between steps 2 and 3 by at least the unpacked size, so
      // the image is held by step 3.
      EXPECT_GE(held_at_3 - held_at_2, static_cast<long long>(unpacked)) << "step 3 after the unpack";
    }
  }
}

TEST(WldLoader, IndexEntriesUseTheirFileNumbers) {
  ModelFolder folder;
  folder.write("MODEL/m.idx", kit::model_index("H", "WLD", "MP", {{3, 77}}));
  folder.write_world(4, 77, kit::wld_file(kit::sample_world(1, 2, 3)));
  PlyIndex index;
  ASSERT_EQ(g3d_load_idx_ply(&index, "m.idx"), 1);
  G3dWld w;
  // Entries 0 and 3001 are refused without a box.
  EXPECT_EQ(g3d_idx_wld_load(&w, nullptr, &index, 0), 0);
  EXPECT_EQ(g3d_idx_wld_load(&w, nullptr, &index, 3001), 0);
  EXPECT_TRUE(platform::recorded_boxes().empty()) << "entries out of range show nothing";
  // Entry 2 is in range but has no file, and the box names it.
  EXPECT_EQ(g3d_idx_wld_load(&w, nullptr, &index, 2), 0);
  // "找不到 所選擇之模型檔案 xxxxx.PLY"
  EXPECT_EQ(test_support::box_texts(),
            std::vector<std::string>{"\xa7\xe4\xa4\xa3\xa8\xec \xa9\xd2\xbf\xef\xbe\xdc\xa4\xa7\xbc\xd2\xab\xac\xc0\xc9\xae\xd7 xxxxx.PLY"});
  // Entry 3 is mapped to file 77 and loads from the model folder.
  EXPECT_EQ(g3d_idx_wld_load(&w, folder.model_dir().c_str(), &index, 3), 1);
  EXPECT_EQ(w.object_count(), kit::sample_world(1, 2, 3).objects.size());
}

TEST(WldLoader, PackEntriesLoadLikeFiles) {
  ModelFolder folder;
  std::map<int, std::pair<std::uint32_t, std::uint32_t>> places;
  const Bytes world = kit::wld_file(kit::sample_world(1, 2, 3), kit::WldStorage::PackedLibrary);
  // Entries 1 and 3000 are the first and last of the range.
  Bytes pack = kit::pack_file({{1, world}, {4, world}, {3000, world}}, &places);  // the first entry and the last
  folder.write("MODEL/MapPak.pak", pack);
  folder.write("MODEL/MapPak.idx", kit::pack_index("MapPak.pak", places));
  PlyPackIndex index;
  ASSERT_EQ(g3d_load_pack_idx(&index, "MapPak.idx"), 1);
  G3dWld w;
  EXPECT_EQ(g3d_pack_wld_load(&w, folder.model_dir().c_str(), &index, 4), 1);
  EXPECT_EQ(w.names.size(), kit::sample_world(1, 2, 3).names.size());
  for (int edge : {1, 3000}) EXPECT_EQ(g3d_pack_wld_load(&w, folder.model_dir().c_str(), &index, edge), 1) << edge;
  // 0 and 3001 are refused. Then the wrong folder gives the only box.
  for (int past : {0, 3001}) EXPECT_EQ(g3d_pack_wld_load(&w, folder.model_dir().c_str(), &index, past), 0) << past;
  EXPECT_EQ(g3d_pack_wld_load(&w, (folder.model_dir() + "/none").c_str(), &index, 4), 0);
  EXPECT_EQ(platform::recorded_boxes().size(), 1u);
}

TEST(WldLoader, FreeReleasesEverything) {
  G3dWld w;
  ASSERT_EQ(load(&w, kit::wld_file(animated_world())), 1);
  // A grid is built as well, so the free must drop it along with the loaded parts.
  g3d_wld_build_grid(&w, 2500.0f);
  g3d_wld_free(&w);
  EXPECT_EQ(w.object_count(), 0u);
  EXPECT_TRUE(w.names.empty());
  EXPECT_FALSE(w.has_face_bins());
  EXPECT_FALSE(w.grid_built);
  EXPECT_TRUE(w.Mask.lpCollTri.empty());
  EXPECT_TRUE(w.MaskBpx.lpBox.empty());
  EXPECT_FALSE(w.lpCollArray);
  // The box is reset too.
  EXPECT_EQ(w.box.max.x, 0.0f);
  g3d_wld_free(&w);  // twice is harmless
}

}  // namespace
