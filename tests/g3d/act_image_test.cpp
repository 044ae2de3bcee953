// The stored image of an animation instance: each field at its place in the 276 bytes, and back.
#include "g3d/act_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/byte_reader.h"
#include "tests/fixtures/byte_writer.h"

namespace {

// An instance whose fields each hold a value of their own.
ActInstance every_field() {
  ActInstance a;
  a.box = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  a.point_a = {9, 10, 11, 12};
  a.point_b = {13, 14, 15, 16};
  for (int i = 0; i < 4; ++i) a.src_rect[i] = 100 + i;
  for (int i = 0; i < 3; ++i) {
    a.hot_spot[i] = 20.0f + float(i);
    a.offset[i] = 30.0f + float(i);
    a.scale[i] = 40.0f + float(i);
    a.tx_args[i] = std::uint16_t(50 + i);
    a.rotation[i] = std::uint16_t(60 + i);
  }
  a.draw_flags = 0x11111111;
  a.color = 0x22222222;
  a.control = 0x3;
  a.events = 0x44444444;
  a.tx_word = 0x55555555;
  a.act = 9904;
  a.qq = 7;
  a.resource = 3002;
  a.picture = 8;
  a.cell = 9;
  a.loop_start = 70, a.loop_end = 71, a.loop = 72, a.delay = 73, a.delay_count = -74;
  a.frame_max = 75, a.frame = 76;
  for (int i = 0; i < 6; ++i) a.sheet[i] = std::uint16_t(80 + i);
  a.sound = 305, a.state = 0x12, a.attach_count = 3;
  for (int i = 0; i < act_attach_slots; ++i) {
    a.attach_type[i] = std::uint16_t(200 + i);
    a.attach_stop[i] = std::uint16_t(300 + i);
  }
  a.pc = 77;
  for (int i = 0; i < 4; ++i) a.color_bytes[i] = std::uint8_t(0xA0 + i);
  a.kind = act_kind_quad;
  return a;
}

// Each offset below is a byte offset from the act_image constants, and each value was set on its
// own field by every_field, so a field stored at the wrong offset shows up as a wrong value there.
TEST(ActImage, EveryFieldHasItsPlaceAndComesBack) {
  const ActInstance a = every_field();
  std::array<std::uint8_t, act_image_size> image;
  act_instance_to_image(a, image);
  const ByteReader r(image.data(), image.size());
  using namespace act_image;
  const struct Word {
    std::size_t at;
    std::uint32_t value;
  } words[] = {{box + 28, 0x41000000},  // 8.0f
               {point_b + 12, 0x41800000},  // 16.0f
               {src_rect, 100}, {src_rect + 4, 101}, {src_rect + 8, 102}, {src_rect + 12, 103},
               {hot_spot + 8, 0x41B00000},  // 22.0f
               {scale, 0x42200000},  // 40.0f
               {draw_flags, 0x11111111}, {color, 0x22222222}, {events, 0x44444444}, {tx_word, 0x55555555}};
  // Streaming the offset into the failure names which field went wrong.
  for (const Word& w : words) EXPECT_EQ(r.u32_at(w.at), w.value) << w.at;
  const struct Half {
    std::size_t at;
    std::uint16_t value;
  } halves[] = {{tx_args + 4, 52},  {rotation + 4, 62}, {act_image::act, 9904}, {qq, 7},
                {resource, 3002},   {picture, 8},       {cell, 9},             {loop_end, 71},
                {delay_count, std::uint16_t(-74)},      {frame, 76},           {sheet + 10, 85},
                {sound, 305},       {state, 0x12},      {attach_type + 18, 209}, {attach_stop + 18, 309},
                {pc, 77}};
  for (const Half& h : halves) EXPECT_EQ(r.u16_at(h.at), h.value) << h.at;
  EXPECT_EQ(r.u8_at(color_bytes + 3), 0xA3);
  EXPECT_EQ(r.u8_at(act_image::kind), act_kind_quad);

  // Reading the image back and writing it again must give the same bytes, so each field that
  // from_image reads lands where to_image writes it.
  ActInstance back;
  act_instance_from_image(image, back);
  std::array<std::uint8_t, act_image_size> again;
  act_instance_to_image(back, again);
  EXPECT_EQ(again, image) << "every stored field comes back";
}

// The image byte for byte as a save file holds it, written field after field in the stored
// order, and read back into the same fields (the runtime part reset).
TEST(ActImage, TheImageIsTheStoredLayoutByteForByte) {
  ActInstance a = every_field();
  // The runtime fields are given nonzero values so their place in the image shows: 9904, 7 and 8
  // each appear twice among the halfwords below.
  a.loaded_act = 9904, a.loaded_qq = 7, a.uploaded_picture = 8;
  kit::ByteWriter w;
  for (float f : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) w.f32(f);  // box, points
  for (std::uint32_t v : {100, 101, 102, 103}) w.u32(v);
  for (float f : {20, 21, 22, 30, 31, 32, 40, 41, 42}) w.f32(f);  // hot spot, offset, scale
  // control is written as a whole word, 0x3, between color and events.
  for (std::uint32_t v : {0x11111111u, 0x22222222u, 0x3u, 0x44444444u, 0x55555555u}) w.u32(v);
  for (std::uint32_t v : {50, 51, 52, 60, 61, 62}) w.u16(v);  // arguments, turn
  // This run includes the runtime values set above beside act, qq and picture, then loop_start to
  // delay.
  for (std::uint32_t v : {9904, 7, 9904, 7, 3002, 8, 9, 8, 70, 71, 72, 73}) w.u16(v);
  w.u16(std::uint16_t(-74));
  // frame_max, frame, the six sheet words, sound, state and attach_count.
  for (std::uint32_t v : {75, 76, 80, 81, 82, 83, 84, 85, 305, 0x12, 3}) w.u16(v);
  for (int i = 0; i < act_attach_slots; ++i) w.u16(std::uint32_t(200 + i));
  for (int i = 0; i < act_attach_slots; ++i) w.u16(std::uint32_t(300 + i));
  w.u16(77);
  w.zeros(2 + 8);  // the pad, both script pointers
  for (std::uint32_t v : {0xA0, 0xA1, 0xA2, 0xA3}) w.u8(v);
  w.u8(act_kind_quad);
  // Everything after kind up to act_image_size is zero.
  w.zeros(act_image_size - w.bytes.size());
  std::array<std::uint8_t, act_image_size> image;
  act_instance_to_image(a, image);
  // ASSERT rather than EXPECT, so the byte loop never indexes past the written bytes.
  ASSERT_EQ(w.bytes.size(), image.size());
  for (std::size_t i = 0; i < image.size(); ++i) EXPECT_EQ(image[i], w.bytes[i]) << "byte " << i;

  ActInstance back;
  std::array<std::uint8_t, act_image_size> stored;
  std::copy(w.bytes.begin(), w.bytes.end(), stored.begin());
  act_instance_from_image(stored, back);
  // Reading back leaves the runtime fields at zero, so the expected image is rebuilt with them
  // cleared before comparing.
  a.loaded_act = a.loaded_qq = a.uploaded_picture = 0;  // the runtime part starts afresh
  act_instance_to_image(a, image);
  std::array<std::uint8_t, act_image_size> again;
  act_instance_to_image(back, again);
  EXPECT_EQ(again, image);
  // 6 is the sixth float written, so the first eight floats fill box.min and then box.max.
  EXPECT_EQ(back.box.max.y, 6.0f);
  // The stored word 0xFFB6 comes back as -74, so delay_count is read as signed.
  EXPECT_EQ(back.delay_count, -74);
}

}  // namespace
