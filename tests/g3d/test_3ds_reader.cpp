// The 3D Studio chunk handlers on small chunk buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "g3d/g3ds_reader.h"
#include "g3d/g3ds_reader_seams.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/fixtures/byte_writer.h"

namespace {

using kit::ByteWriter;

// Each test starts and ends with g3ds_free so objects, materials and the cursor left in the global
// g3ds never reach the next test, and recorded message boxes are cleared so box counts start at
// zero.
class G3dsReader : public testing::Test {
 protected:
  void SetUp() override {
    g3ds_free();
    platform::clear_recorded_boxes();
  }
  void TearDown() override { g3ds_free(); }

  // Runs the handler of a chunk on the bytes written so far (the chunk's data).
  void run(std::uint16_t id, ByteWriter& w) {
    // The bytes are copied into the member so the buffer handed to g3ds_begin stays alive after
    // run returns, while tests compare g3ds.cursor with g3ds.size.
    data = w.bytes;
    const G3dsChunk* c = g3ds_find_chunk(id);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->kind, G3dsChunkKind::Handler);
    // The current object and material are saved across g3ds_begin and put back, so a handler fills
    // what earlier chunks made current, as a file read in one pass would.
    const G3dsPolyObjTab* object = g3ds.nG3dsPolyObjTabPtr;
    const G3dsTexMat* material = g3ds.nlpG3dsTexMatBuf;
    g3ds_begin(data.data(), data.size());
    g3ds.nG3dsPolyObjTabPtr = const_cast<G3dsPolyObjTab*>(object);
    g3ds.nlpG3dsTexMatBuf = const_cast<G3dsTexMat*>(material);
    // The ASSERTs above return from run only, not from the test, so a chunk missing from the table
    // skips this call and the test's later checks still run.
    c->handler();
    // Emptying the writer lets one ByteWriter carry each following chunk's data, as the tests
    // reuse a single w.
    w.bytes.clear();
  }
  // Names are read as zero-terminated bytes, so the zero is written after the characters.
  void string(ByteWriter& w, const std::string& s) {
    for (char ch : s) w.u8(std::uint8_t(ch));
    w.u8(0);
  }
  void object(const std::string& name) {
    ByteWriter w;
    string(w, name);
    run(0x4000, w);
  }
  // The map chunk runs after the name chunk because it fills the material the name chunk made
  // current.
  void material(const std::string& name, const std::string& map) {
    ByteWriter w;
    string(w, name);
    run(0xA000, w);
    string(w, map);
    run(0xA300, w);
  }
  std::vector<std::string> object_names() const {
    std::vector<std::string> names;
    // The walk follows next from first_object and stops at object_count, so it gives list order,
    // which is not creation order once objects are inserted after the current one.
    for (const G3dsPolyObjTab* o = &g3ds.first_object; o && int(names.size()) < g3ds.object_count; o = o->next.get())
      names.push_back(o->name.data());
    return names;
  }

  std::vector<std::uint8_t> data;
};

TEST_F(G3dsReader, TheTableHolds43ChunksInOrder) {
  EXPECT_EQ(g3ds_chunk_table[0].id, 0x0010);
  EXPECT_EQ(g3ds_chunk_table[42].id, 0xB008);
  // 21 handlers and 7 containers make 28 of the 43 entries; the other 15 are of another kind and
  // must have no handler either.
  int handlers = 0, containers = 0;
  for (const G3dsChunk& c : g3ds_chunk_table) {
    handlers += c.kind == G3dsChunkKind::Handler;
    containers += c.kind == G3dsChunkKind::Container;
    EXPECT_EQ(c.handler != nullptr, c.kind == G3dsChunkKind::Handler) << std::hex << c.id;
  }
  EXPECT_EQ(handlers, 21);
  EXPECT_EQ(containers, 7);
  EXPECT_EQ(g3ds_find_chunk(0x1234), nullptr);
}

TEST_F(G3dsReader, MeshChunksFillTheCurrentObject) {
  object("box");
  ByteWriter w;
  // Three vertices of three floats each: vertex 2 takes 7, 8 and 9, so its z is 9.
  w.u16(3);
  for (float f : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f}) w.f32(f);
  run(0x4110, w);
  // One face: corners 0, 1, 2 and flags 7; stored reversed, a is 2 and c is 0.
  w.u16(1);
  for (int v : {0, 1, 2, 7}) w.u16(std::uint32_t(v));
  run(0x4120, w);
  w.u16(0);
  // Six floats are three u, v pairs: vertex 1 takes u 0.75 and v 1.0, kept as -1.0.
  for (float f : {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.125f}) w.f32(f);
  run(0x4140, w);
  const G3dsPolyObjTab& o = g3ds.first_object;
  EXPECT_STREQ(o.name.data(), "box");
  // 0xFFFE and 0xFFFF are what an object holds before any node header sets them.
  EXPECT_EQ(o.node_id, 0xFFFE);
  EXPECT_EQ(o.parent_id, 0xFFFF);
  ASSERT_EQ(o.lpVertexList.size(), 3u);
  EXPECT_EQ(o.lpVertexList[2].z, 9.0f);
  EXPECT_EQ(o.lpVertexList[1].u, 0.75f);
  EXPECT_EQ(o.lpVertexList[1].v, -1.0f) << "v is stored negated";
  ASSERT_EQ(o.lpFaceList.size(), 1u);
  EXPECT_EQ(o.lpFaceList[0].a, 2) << "corners in reverse order";
  EXPECT_EQ(o.lpFaceList[0].c, 0);
  EXPECT_EQ(o.lpFaceList[0].flags, 7);
}

TEST_F(G3dsReader, NewObjectsGoAfterTheCurrentOne) {
  object("a");
  object("b");
  object("c");
  ByteWriter w;
  string(w, "a");
  // Of the three words after the name, the third is read as the parent id, 5 here.
  w.u16(0);
  w.u16(0);
  w.u16(5);
  run(0xB010, w);  // a becomes current, parent 5
  EXPECT_EQ(g3ds.first_object.parent_id, 5);
  object("d");
  // a, b and c went in as a, b, c since each new object follows the newest; with a made current, d
  // goes between a and b.
  EXPECT_EQ(object_names(), (std::vector<std::string>{"a", "d", "b", "c"}));
  EXPECT_EQ(g3ds.object_count, 4);
}

TEST_F(G3dsReader, NodeHeadersOfUnknownNamesAreReportedAndDummiesAdded) {
  object("a");
  ByteWriter w;
  string(w, "nobody");
  w.u16(1);
  w.u16(2);
  w.u16(3);
  run(0xB010, w);
  ASSERT_EQ(platform::recorded_boxes().size(), 1u);
  EXPECT_EQ(platform::recorded_boxes()[0].text, "B010 : \xb5\x4c\xaa\x6b\xaf\xc1\xa4\xde\xa5\x58 Object \xa6\x57\xba\xd9!!");
  EXPECT_EQ(g3ds.first_object.parent_id, 0xFFFF) << "nothing more is read";
  // This name is not looked up: it adds a new object, whose parent is 0 from the third word.
  string(w, "$$$DUMMY");
  w.u16(1);
  w.u16(2);
  w.u16(0);
  run(0xB010, w);
  EXPECT_EQ(object_names(), (std::vector<std::string>{"a", "$$$DUMMY"}));
  EXPECT_EQ(g3ds.nG3dsPolyObjTabPtr->parent_id, 0);
  // With the dummy current, the node id, name and pivot chunks that follow all change it, not
  // object a.
  w.u16(42);
  run(0xB030, w);
  EXPECT_EQ(g3ds.nG3dsPolyObjTabPtr->node_id, 42);
  string(w, "renamed");
  run(0xB011, w);
  EXPECT_EQ(object_names()[1], "renamed");
  for (float f : {1.f, 2.f, 3.f}) w.f32(f);
  run(0xB013, w);
  EXPECT_EQ(g3ds.nG3dsPolyObjTabPtr->pivot[2], 3.0f);
}

TEST_F(G3dsReader, MaterialsAndTheirIndicesByName) {
  material("plain", "");
  material("wood", "wood.bmp");
  material("iron", "ir.b");  // 4 characters: not textured
  material("stone", "stone.bmp");
  EXPECT_EQ(g3ds.material_count, 4);
  // Plain indices count every material from 0, so stone is 3; textured indices count only
  // materials with a long enough map name, so wood is 0 and stone 1.
  EXPECT_EQ(g3ds_material_index("stone"), 3);
  EXPECT_EQ(g3ds_textured_material_index("stone"), 1);
  EXPECT_EQ(g3ds_textured_material_index("iron"), -1);
  EXPECT_EQ(g3ds_material_index("none"), 0);
  EXPECT_EQ(g3ds_textured_material_index("none"), -1);
  // A face-material chunk gives every face of the object the material.
  object("o");
  ByteWriter w;
  // Three faces of four zero words each, twelve words in all.
  w.u16(3);
  for (int k = 0; k < 12; ++k) w.u16(0);
  run(0x4120, w);
  string(w, "stone");
  // Only one face, index 0, is listed, yet the loop below expects all three faces to carry plain
  // index 3 and textured index 1.
  w.u16(1);
  w.u16(0);
  run(0x4130, w);
  for (const G3dsFace& f : g3ds.first_object.lpFaceList) {
    EXPECT_EQ(f.material, 3);
    EXPECT_EQ(f.textured_material, 1);
  }
  EXPECT_STREQ(g3ds.first_object.material.data(), "stone");
}

TEST_F(G3dsReader, ColoursAndPercentagesNeedTheirSubChunks) {
  material("m", "");
  ByteWriter w;
  w.u16(0x0011);
  // The sub-chunk length 9 is its 6-byte header plus three bytes; 255, 0 and 51 become 1.0, 0.0
  // and 0.2 (51 / 255), and the fourth component is set to 1.0.
  w.u32(9);
  w.u8(255);
  w.u8(0);
  w.u8(51);
  w.u8(0xEE);  // the first byte of the next chunk
  run(0xA020, w);
  const G3dsTexMat& m = g3ds.first_material;
  EXPECT_EQ(m.diffuse[0], 1.0f);
  EXPECT_EQ(m.diffuse[2], 0.2f);
  EXPECT_EQ(m.diffuse[3], 1.0f);
  // The cursor reaches 2 + 4 + 3 = 9, stopping at the 0xEE byte after the colour.
  EXPECT_EQ(g3ds.cursor, 9u) << "the colour's three bytes read, the next chunk's left";
  // Length 8 is the header plus one word: 75 is stored as the shininess.
  w.u16(0x0030);
  w.u32(8);
  w.u16(75);
  run(0xA040, w);
  EXPECT_EQ(m.shininess, 75.0f);
  // Sub-chunk ids other than the ones above give each chunk one box and read nothing.
  w.u16(0x0012);
  w.u32(9);
  run(0xA030, w);
  w.u16(0x0031);
  w.u32(8);
  run(0xA041, w);
  ASSERT_EQ(platform::recorded_boxes().size(), 2u);
  EXPECT_EQ(platform::recorded_boxes()[0].text, "A030 : \xc5\xaa\xa8\xfa\xbf\xf9\xbb\x7e");
  EXPECT_EQ(platform::recorded_boxes()[1].text, "A041 : \xc5\xaa\xa8\xfa\xbf\xf9\xbb\x7e");
}

TEST_F(G3dsReader, TracksSkipOneFloatPerFlagBitAndFramesKeepTheLargest) {
  object("o");
  ByteWriter w;
  // Track header: a word, two u32s, then the key count 2; each key is a frame word, a flag u32,
  // one skipped float per set bit, then x, y, z. Key 0 is frame 0 at 1, 2, 3.
  w.u16(0);
  w.u32(0);
  w.u32(0);
  w.u32(2);
  w.u16(0);
  w.u32(0);
  for (float f : {1.f, 2.f, 3.f}) w.f32(f);
  w.u16(10);
  w.u32(0x5);  // two bits: two floats skipped
  for (float f : {-1.f, -1.f, 4.f, 5.f, 6.f}) w.f32(f);
  run(0xB020, w);
  const auto& keys = g3ds.first_object.lpPosFrameTab;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].frame, 10);
  EXPECT_EQ(keys[1].x, 4.0f);
  EXPECT_EQ(keys[1].z, 6.0f);
  w.u16(0);
  w.u32(0);
  w.u32(0);
  w.u32(1);
  w.u16(3);
  w.u32(0);
  // A turn key holds the angle and then the axis: 90 about (0, 1, 0).
  for (float f : {90.f, 0.f, 1.f, 0.f}) w.f32(f);
  run(0xB021, w);
  EXPECT_EQ(g3ds.first_object.lpOuatFrameTab[0].angle, 90.0f);
  EXPECT_EQ(g3ds.first_object.lpOuatFrameTab[0].y, 1.0f);
  for (std::uint32_t end : {30u, 12u}) {
    // Of each pair of u32s the second is the end frame; max_frame keeps 30 over the later, smaller
    // 12.
    w.u32(0);
    w.u32(end);
    run(0xB008, w);
  }
  EXPECT_EQ(g3ds.max_frame, 30);
}

TEST_F(G3dsReader, KeyCountsBeyondTheBufferAreCutAndReadsPastItGiveZeros) {
  object("o");
  ByteWriter w;
  w.u16(0);
  w.u32(0);
  w.u32(0);
  // The key that follows is frame 1, flags 0 and one float: 4 of the 12 bytes its x, y, z need, so
  // nothing is kept.
  w.u32(0xFFFFFFFF);  // four billion keys announced
  w.u16(1);
  w.u32(0);
  w.f32(7);
  run(0xB022, w);
  EXPECT_TRUE(g3ds.first_object.lpScaleFrameTab.empty()) << "not even one whole key remains";
  w.u16(2);  // two vertices announced, one and a half given
  // 16 bytes are one vertex and a third of another: vertex 1 keeps x 4, and y and z, read past the
  // end, are 0.
  for (float f : {1.f, 2.f, 3.f, 4.f}) w.f32(f);
  run(0x4110, w);
  ASSERT_EQ(g3ds.first_object.lpVertexList.size(), 2u);
  EXPECT_EQ(g3ds.first_object.lpVertexList[1].x, 4.0f);
  EXPECT_EQ(g3ds.first_object.lpVertexList[1].y, 0.0f);
  w.u16(500);  // five hundred faces announced, three corners of one given
  // Reversed, corner 3 lands in a; the flags word lies past the data and reads 0.
  for (std::uint16_t corner : {1, 2, 3}) w.u16(corner);
  run(0x4120, w);
  ASSERT_EQ(g3ds.first_object.lpFaceList.size(), 1u);
  EXPECT_EQ(g3ds.first_object.lpFaceList[0].a, 3u);
  EXPECT_EQ(g3ds.first_object.lpFaceList[0].flags, 0u);
  w.u16(0);
  w.u32(0);
  w.u32(0);
  w.u32(1);
  w.u16(4);
  w.u32(0xFFFFFFFF);  // thirty-two floats to skip, three given
  for (float f : {1.f, 2.f, 3.f}) w.f32(f);
  run(0xB020, w);
  ASSERT_EQ(g3ds.first_object.lpPosFrameTab.size(), 1u);
  // Once the skip has reached the end, the key's x, y and z read past the data as zeros.
  EXPECT_EQ(g3ds.cursor, g3ds.size) << "the skip stops at the end";
  EXPECT_EQ(g3ds.first_object.lpPosFrameTab[0].x, 0.0f);
}

// A cut vertex or face list keeps each record whose first byte is in the chunk: a vertex is
// three floats (12 bytes), a face three corners and its flags (8 bytes).
TEST_F(G3dsReader, ACutListKeepsTheRecordsBegunInTheChunk) {
  const struct Case {
    const char* name;
    std::uint16_t chunk;
    int whole_records, record_bytes, extra_bytes;
    std::size_t kept;
  } cases[] = {
      {"two whole vertices", 0x4110, 2, 12, 0, 2},
      {"two whole vertices and a word of a third", 0x4110, 2, 12, 2, 3},
      {"two whole faces", 0x4120, 2, 8, 0, 2},
      {"two whole faces and a corner of a third", 0x4120, 2, 8, 2, 3},
      {"two whole vertices and a byte of a third", 0x4110, 2, 12, 1, 3},
      {"two whole faces and a byte of a third", 0x4120, 2, 8, 1, 3},
  };
  for (const Case& c : cases) {
    g3ds_free();
    object("o");
    ByteWriter w;
    w.u16(5);  // five announced
    // Alternating 1 and 0 bytes keep each record from being all zeros; only the byte count, e.g. 2
    // * 12 + 1 = 25, decides how many records are kept.
    for (int k = 0; k < c.whole_records * c.record_bytes + c.extra_bytes; ++k) w.u8(k % 2 == 0 ? 1 : 0);
    run(c.chunk, w);
    const G3dsPolyObjTab& o = g3ds.first_object;
    // Vertices and faces go to different lists, so the list is picked by chunk id.
    EXPECT_EQ(c.chunk == 0x4110 ? o.lpVertexList.size() : o.lpFaceList.size(), c.kept) << c.name;
  }
}

TEST_F(G3dsReader, LongStringsAreCutAt79CharactersAndTheCursorPassesTheirEnd) {
  ByteWriter w;
  string(w, std::string(100, 'x'));
  w.u16(0xBEEF);
  run(0x4000, w);
  EXPECT_EQ(std::strlen(g3ds.first_object.name.data()), 79u);
  EXPECT_EQ(platform::recorded_boxes().size(), 1u);
  // 100 characters plus the zero make 101 bytes, so the 0xBEEF word after the string is left
  // unread.
  EXPECT_EQ(g3ds.cursor, 101u) << "past the zero of the long string";
}

// The name buffer holds 79 characters and its zero: a name that fills it is kept whole without a
// report; one character more is cut and reported.
TEST_F(G3dsReader, ANameThatFillsItsBufferIsKeptWholeAndOneMoreIsReported) {
  const struct {
    std::size_t length, kept, boxes;
  } cases[] = {{78, 78, 0}, {79, 79, 0}, {80, 79, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    platform::clear_recorded_boxes();
    ByteWriter w;
    string(w, std::string(c.length, 'x'));
    run(0x4000, w);
    // Each run of this chunk makes a new current object, so the pointer is read, not first_object.
    EXPECT_EQ(std::strlen(g3ds.nG3dsPolyObjTabPtr->name.data()), c.kept);
    EXPECT_EQ(platform::recorded_boxes().size(), c.boxes);
  }
}

TEST_F(G3dsReader, TheLocalMatrixInvertsTheRotationAndMovesByMinusTheTranslation) {
  object("o");
  ByteWriter w;
  // Nine floats are the 3 x 3 turn, row by row, then the translation 10, 20, 30.
  for (float f : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 10.f, 20.f, 30.f}) w.f32(f);
  run(0x4160, w);
  const G3dMatrix& m = g3ds.first_object.local;
  EXPECT_FLOAT_EQ(m.m[0], 1.0f);
  // Indices 3, 7 and 11 end each row of the 4 x 4 matrix, holding its translation.
  EXPECT_FLOAT_EQ(m.m[3], -10.0f);
  EXPECT_FLOAT_EQ(m.m[7], -20.0f);
  EXPECT_FLOAT_EQ(m.m[11], -30.0f);
}

// The local matrix of any stored placement, turned, grown unevenly or sheared, undoes it: its
// turn is the transpose of the stored one's inverse, and it moves by minus the stored
// translation through that turn.
TEST_F(G3dsReader, TheLocalMatrixUndoesAnyStoredPlacement) {
  // These rows are neither unit length nor at right angles, so a transpose alone cannot undo them.
  const float r[9] = {0.2f, -1.4f, 0.3f, 1.1f, 0.4f, -0.6f, 0.5f, 0.9f, 1.3f};
  const float t[3] = {10, -20, 30};
  object("o");
  ByteWriter w;
  for (float f : r) w.f32(f);
  for (float f : t) w.f32(f);
  run(0x4160, w);
  const G3dMatrix& m = g3ds.first_object.local;
  // local * r^T is the identity.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float p = 0;
      // p is row i of the local turn dotted with row j of r, the (i, j) element of local * r^T.
      for (int k = 0; k < 3; ++k) p += m.m[i * 4 + k] * r[j * 3 + k];
      EXPECT_NEAR(p, i == j ? 1.0f : 0.0f, 1e-5f) << i << " " << j;
    }
  for (int i = 0; i < 3; ++i) {
    float moved = 0;
    // The translation column must equal minus the local turn applied to t.
    for (int k = 0; k < 3; ++k) moved -= m.m[i * 4 + k] * t[k];
    EXPECT_NEAR(m.m[i * 4 + 3], moved, 1e-3f) << i;
  }
  EXPECT_EQ(m.m[15], 1.0f);
}

}  // namespace
