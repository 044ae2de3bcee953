// The stored image of an animation instance: each field at its place in the 276 bytes, and back.
#include "g3d/act_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/byte_reader.h"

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

  ActInstance back;
  act_instance_from_image(image, back);
  std::array<std::uint8_t, act_image_size> again;
  act_instance_to_image(back, again);
  EXPECT_EQ(again, image) << "every stored field comes back";
}

}  // namespace
