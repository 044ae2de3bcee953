// The RLE codec: encoding, the validator, conversion to the screen format and the expansion of
// paletted pictures.
#include "core/log.h"
#include "core/mem_mgr.h"
#include "gfx2d/pixel_format.h"
#include "gfx2d/rle_image.h"
#include "gfx2d/rle_validator.h"
#include "gfx2d/tsw_pic.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/fixtures/rle_writer.h"
#include "tests/gfx2d/rle_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using rle_reference::Kind;

// Packs each 16-bit value low byte first, the byte order in which the encoded pictures are
// compared.
Bytes words(std::initializer_list<std::uint16_t> ws) {
  Bytes b;
  for (std::uint16_t w : ws) {
    b.push_back(std::uint8_t(w));
    b.push_back(std::uint8_t(w >> 8));
  }
  return b;
}

// Encodes and hands back the bytes (the heap block freed).
Bytes encode(const std::vector<std::uint16_t>& pixels, std::uint32_t w, std::uint32_t h) {
  int size = -1;
  RleImage* image = encode_rle_image(pixels.data(), &size, w, h, 16);
  if (!image) return {};
  // Copies exactly the size the encoder reported and frees the block with MemMgr_Free, so callers
  // only ever hold the copy; a null image gives an empty result.
  auto* p = reinterpret_cast<std::uint8_t*>(image);
  Bytes out(p, p + size);
  MemMgr_Free(image);
  return out;
}

// A copy of bytes in a heap block of exactly their size, so that any read past them is caught.
struct HeapPicture {
  // data aliases block. An empty picture still gets a zero-length array, and the copy is skipped
  // for it.
  explicit HeapPicture(const Bytes& b) : size(b.size()), block(new std::uint8_t[b.size()]), data(block.get()) {
    if (size) std::memcpy(data, b.data(), b.size());
  }
  RleImage* image() { return reinterpret_cast<RleImage*>(data); }
  std::size_t size;
  std::unique_ptr<std::uint8_t[]> block;
  std::uint8_t* data;
};

// Each row is a length word that counts its own bytes, then run codes, then 0, and a final 0 ends
// the picture. In the first case 0x000C covers six words: the two 0x026B pixels become 0xC002, the
// lone 0x1234 is a count 0x0001 followed by the pixel, the 0x319F pixel is 0x8001, and 0x0000
// closes the row. The third case has only 0x319F pixels and gets depth 16, while the first gets
// 0x8010.
TEST(RleEncode, ExamplesOfTheFormat) {
  struct Case {
    std::vector<std::uint16_t> pixels;
    std::uint32_t w;
    Bytes expected;
  } cases[] = {
      {{0x026B, 0x026B, 0x1234, 0x319F}, 4,
       words({0xFFFF, 4, 1, 0x8010, 0x000C, 0xC002, 0x0001, 0x1234, 0x8001, 0x0000, 0x0000})},
      {{0x7FFF, 0x7FFF}, 2, words({0xFFFF, 2, 1, 16, 0x800A, 0x0002, 0x7FFF, 0x7FFF, 0x0000, 0x0000})},
      {{0x319F, 0x319F, 0x319F}, 3, words({0xFFFF, 3, 1, 16, 0x0006, 0x8003, 0x0000, 0x0000})},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.pixels, c.w, 1), c.expected);
}

// Round trips over bitmaps with runs of every kind, odd and even widths included.
TEST(RleEncode, RoundTripsThroughTheValidatorAndTheDecoder) {
  // The seed comes from the size, so each bitmap differs. The encoder must match the fixture
  // writer byte for byte, pass the validator with every byte used, and decode back to its pixels.
  for (int w : {1, 2, 3, 7, 64, 65, 301}) {
    for (int h : {1, 5, 96}) {
      auto pixels = fixtures::mixed_run_bitmap(w, h, std::uint32_t(w * 131 + h));
      Bytes image = encode(pixels, std::uint32_t(w), std::uint32_t(h));
      ASSERT_FALSE(image.empty());
      RleInfo info;
      ASSERT_EQ(validate_rle_image(image.data(), image.size(), &info), RleCheck::Ok) << w << "x" << h;
      EXPECT_EQ(info.rows, h);
      EXPECT_EQ(info.used, image.size());
      EXPECT_EQ(image, fixtures::rle_from_pixels(pixels, w, h));
      auto pic = rle_reference::decode(image.data());
      for (int i = 0; i < w * h; ++i) {
        const auto& px = pic.pixels[std::size_t(i)];
        std::uint16_t expect = pixels[std::size_t(i)];
        // 0x026B pixels come back as transparent runs and 0x319F pixels as Key2 runs, so only
        // their kind is compared; every other value must come back as a literal with the same
        // value.
        if (expect == 0x026B)
          EXPECT_EQ(px.kind, Kind::Transparent);
        else if (expect == 0x319F)
          EXPECT_EQ(px.kind, Kind::Key2);
        else
          EXPECT_EQ(px, (rle_reference::Pixel{Kind::Literal, expect}));
      }
    }
  }
}

// Single literal pixels between key runs need the most room: 4 bytes a pixel at odd widths.
TEST(RleEncode, AlternatingRunsFitTheWorkArea) {
  for (int w : {1, 3, 5, 999}) {
    std::vector<std::uint16_t> pixels(std::size_t(w) * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 2) ? 0x026B : 0x1111;
    Bytes image = encode(pixels, std::uint32_t(w), 3);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(validate_rle_image(image.data(), image.size()), RleCheck::Ok);
  }
}

TEST(RleEncode, RefusesSizesTheFormatCannotHold) {
  // 16381 is also the width the validator refuses as TooWide. A refused encode returns null and
  // sets size to 0, overwriting the 99.
  std::vector<std::uint16_t> row(16381, 0x1111);
  int size = 99;
  EXPECT_EQ(encode_rle_image(row.data(), &size, 16381, 1, 16), nullptr);
  EXPECT_EQ(size, 0);
  // The height word holds 16 bits, so 0x10000 rows are refused while 0xFFFF rows of one pixel
  // still encode; depth 8 is refused for encoding.
  EXPECT_EQ(encode_rle_image(row.data(), &size, 1, 0x10000, 16), nullptr);
  EXPECT_FALSE(encode(std::vector<std::uint16_t>(0xFFFF, 0x1111), 1, 0xFFFF).empty());  // the tallest
  EXPECT_EQ(encode_rle_image(row.data(), &size, 4, 1, 8), nullptr);
  // The widest row of literals fits; alternating runs at that width pass the 15-bit row length.
  EXPECT_FALSE(encode(std::vector<std::uint16_t>(16380, 0x1111), 16380, 1).empty());
  // 16380 alternating pixels need 8190 one-pixel literal runs of 4 bytes each and 8190 transparent
  // codes of 2 bytes each, 49140 bytes plus the row's length word and end code, which is beyond a
  // 15-bit length. The all-literal row needs 2+2+32760+2 = 32766 bytes and fits.
  std::vector<std::uint16_t> alternating(16380);
  for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = (i % 2) ? 0x026B : 0x1111;
  const int blocks = mem_mgr.blocks_in_use();
  EXPECT_TRUE(encode(alternating, 16380, 1).empty());
  EXPECT_EQ(mem_mgr.blocks_in_use(), blocks) << "the refused encode gives its work area back";
}

struct BadCase {
  const char* name;
  Bytes bytes;
  RleCheck expected;
};

// Three pixels wide and two rows: row 0 holds two literals and one transparent pixel, and row 1
// holds three Key2 pixels; the offsets in the cases below refer to this picture.
Bytes good_picture() {
  return fixtures::RleWriter(3, 2).literal({1, 2}).transparent(1).end_row().key2(3).end_row().finish();
}

// Overwrites one little-endian word in a copy and leaves the caller's bytes unchanged.
Bytes with_word(Bytes b, std::size_t offset, std::uint16_t v) {
  b[offset] = std::uint8_t(v);
  b[offset + 1] = std::uint8_t(v >> 8);
  return b;
}

TEST(RleValidator, RefusesEachKindOfDamage) {
  Bytes good = good_picture();
  // Layout: header 0-7; row 0 at 8 (length 12: header, 0002 0001 0002, C001, 0000); row 1 at
  // 20 (length 6); final 0 at 26.
  ASSERT_EQ(validate_rle_image(good.data(), good.size()), RleCheck::Ok);
  Bytes truncated(good.begin(), good.end() - 2);
  // Row 1's length word sits at 20 (0x0006) and its Key2 code at 22 (0x8003). 0x8002 and 0x8004 at
  // 22 make the runs add up to 2 or 4 instead of 3. A length of 0x0004 at 20 leaves out the end
  // code at 24, and 0x0008 takes in the final mark at 26. The word at 10 is row 0's literal count,
  // and 9 pixels there pass the 12-byte row.
  BadCase cases[] = {
      {"short", Bytes(good.begin(), good.begin() + 9), RleCheck::TooShort},
      {"magic", with_word(good, 0, 0xFFFE), RleCheck::BadMagic},
      {"depth", with_word(good, 6, 12), RleCheck::BadDepth},
      {"wide", with_word(good, 2, 16381), RleCheck::TooWide},
      {"row length past the block", with_word(good, 20, 0x0100), RleCheck::RowOutside},
      {"row length below a code", with_word(good, 20, 0x8002), RleCheck::RowOutside},
      {"zero length with the flag", with_word(good, 20, 0x8000), RleCheck::RowOutside},
      {"literal past its row", with_word(good, 10, 0x0009), RleCheck::RowOutside},
      {"runs short of the width", with_word(good, 22, 0x8002), RleCheck::BadRunSum},
      {"runs past the width", with_word(good, 22, 0x8004), RleCheck::BadRunSum},
      {"more rows than the height", with_word(good, 4, 1), RleCheck::TooManyRows},
      {"no final mark", truncated, RleCheck::NoTerminator},
      {"no closing code", with_word(good, 20, 0x0004), RleCheck::RowOutside},
      {"row longer than its codes", with_word(good, 20, 0x0008), RleCheck::BadRowLength},
  };
  for (const BadCase& c : cases) EXPECT_EQ(validate_rle_image(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
}

// The height is only an upper bound: one row, or no row at all, passes. An 8-bit picture is
// reported through info with depth 8, and a zero width still counts its rows.
TEST(RleValidator, AcceptsFewerRowsThanTheHeightAndEightBitPictures) {
  Bytes short_picture = fixtures::RleWriter(2, 9).literal({5, 6}).end_row().finish();
  EXPECT_EQ(validate_rle_image(short_picture.data(), short_picture.size()), RleCheck::Ok);
  Bytes no_rows = words({0xFFFF, 2, 9, 16, 0});  // the header and the final mark: 10 bytes
  EXPECT_EQ(validate_rle_image(no_rows.data(), no_rows.size()), RleCheck::Ok);
  Bytes eight = fixtures::RleWriter(3, 1, 8).literal8({1, 2}).transparent(1).end_row().finish();
  RleInfo info;
  EXPECT_EQ(validate_rle_image(eight.data(), eight.size(), &info), RleCheck::Ok);
  EXPECT_EQ(info.depth, 8);
  // A picture no pixel wide: each row is only its length word and its end code.
  Bytes no_columns = fixtures::RleWriter(0, 2).end_row().end_row().finish();
  EXPECT_EQ(validate_rle_image(no_columns.data(), no_columns.size(), &info), RleCheck::Ok);
  EXPECT_EQ(info.rows, 2);
}

TEST(RleValidator, EveryPrefixOfAPictureIsRefused) {
  Bytes good = good_picture();
  for (std::size_t n = 0; n < good.size(); ++n) {
    // Each prefix sits in a block of exactly n bytes, n = 0 included, so the validator must refuse
    // it without reading past the end.
    HeapPicture prefix(Bytes(good.begin(), good.begin() + long(n)));
    EXPECT_NE(validate_rle_image(prefix.data, n), RleCheck::Ok) << n;
  }
}

TEST(RleConvert, ConvertsLiteralPixelsOnly) {
  apply_pixel_masks(0xF800, 0x07E0, 0x001F);
  // The 0x026B here is written as a literal, so it is converted to 0x04CB like any colour; only
  // literal pixels change. The first 12 bytes, which are the header, the row length and the
  // literal count, must stay as they were.
  Bytes source = fixtures::RleWriter(4, 1).literal({0x7FFF, 0x026B}).key2(1).transparent(1).end_row().finish();
  HeapPicture pic(source);
  std::uint16_t w = 0, h = 0, d = 0;
  ASSERT_EQ(convert_rle_image(pic.image(), pic.size, &w, &h, &d), 1);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(d, 16);
  auto decoded = rle_reference::decode(pic.data);
  EXPECT_EQ(decoded.at(0, 0).value, 0xFFDF);
  EXPECT_EQ(decoded.at(1, 0).value, 0x04CB);
  EXPECT_EQ(Bytes(pic.data, pic.data + 12), Bytes(source.begin(), source.begin() + 12));
}

TEST(RleConvert, StopsAtTheHeaderForOtherPictures) {
  Bytes eight = fixtures::RleWriter(3, 2, 8).literal8({1, 2, 3}).end_row().finish();
  // Sets bit 7 in the high byte of the depth word. The 8-bit writer's output already has this bit
  // (see the paletted test). Convert returns 0 but still reports 3, 2 and 8.
  eight[7] |= 0x80;
  std::uint16_t w = 0, h = 0, d = 0;
  HeapPicture pic(eight);
  EXPECT_EQ(convert_rle_image(pic.image(), pic.size, &w, &h, &d), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(d, 8);
  // A picture whose magic word is wrong returns 0 before writing any output, so w keeps its 77.
  Bytes raw = words({0x1234, 5, 6, 16, 0});
  HeapPicture not_rle(raw);
  w = 77;
  EXPECT_EQ(convert_rle_image(not_rle.image(), not_rle.size, &w, nullptr, nullptr), 0);
  EXPECT_EQ(w, 77);
}

// A picture inside a loaded archive may start at an odd address; a literal run of several
// hundred pixels there is converted whole, each pixel once.
TEST(RleConvert, LongRunsAtAnOddAddressAreConvertedWhole) {
  // Copying the picture one byte into a larger block puts every word at an odd address. Both
  // copies must decode to the same values, and the last pixel, 0x7FFF, must reach 0xFFDF.
  apply_pixel_masks(0xF800, 0x07E0, 0x001F);
  std::vector<std::uint16_t> run(600);
  for (std::size_t i = 0; i < run.size(); ++i) run[i] = std::uint16_t(i * 37 & 0x7FFF);
  run[599] = 0x7FFF;
  const Bytes source = fixtures::RleWriter(600, 1).literal(run).end_row().finish();
  HeapPicture aligned(source);
  ASSERT_EQ(convert_rle_image(aligned.image(), aligned.size, nullptr, nullptr, nullptr), 1);
  Bytes shifted(source.size() + 1);
  std::memcpy(shifted.data() + 1, source.data(), source.size());
  HeapPicture block(shifted);
  auto* odd = reinterpret_cast<RleImage*>(block.data + 1);
  ASSERT_EQ(convert_rle_image(odd, source.size(), nullptr, nullptr, nullptr), 1);
  auto expected = rle_reference::decode(aligned.data);
  auto got = rle_reference::decode(block.data + 1);
  EXPECT_EQ(got.at(599, 0).value, 0xFFDF);
  for (int x = 0; x < 600; ++x) ASSERT_EQ(got.at(x, 0).value, expected.at(x, 0).value) << x;
}

TEST(RleConvert, NullOutputsStillConvert) {
  apply_pixel_masks(0xF800, 0x07E0, 0x001F);
  HeapPicture pic(fixtures::RleWriter(1, 1).literal({0x7FFF}).end_row().finish());
  ASSERT_EQ(convert_rle_image(pic.image(), pic.size, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(rle_reference::decode(pic.data).at(0, 0).value, 0xFFDF);
}

TEST(RleConvert, MalformedPictureIsLeftAlone) {
  // 0x8009 at 22 asks for nine Key2 pixels in a row three wide, so conversion returns 0 and every
  // byte stays unchanged.
  Bytes bad = with_word(good_picture(), 22, 0x8009);
  HeapPicture pic(bad);
  EXPECT_EQ(convert_rle_image(pic.image(), pic.size, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Bytes(pic.data, pic.data + pic.size), bad);
}

// A sprite picture owns a heap copy of its image, as the sprite cache hands them out.
struct OwnedPicture {
  // The block comes from MemMgr_Alloc and goes back through MemMgr_Free in the destructor, so
  // pic.image must point at a MemMgr block when the object dies.
  explicit OwnedPicture(const Bytes& b) {
    pic.image = reinterpret_cast<RleImage*>(MemMgr_Alloc(int(b.size())));
    std::memcpy(pic.image, b.data(), b.size());
    pic.size = std::uint32_t(b.size());
  }
  ~OwnedPicture() { MemMgr_Free(pic.image); }
  std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pic.image); }
  TswPic pic;
};

TEST(TswPictureConvert, ExpandsPalettedPicturesThroughThePalette) {
  apply_pixel_masks(0xF800, 0x07E0, 0x001F);
  std::vector<std::uint16_t> palette(256);
  // For i below 32, entry i repeats i in each 5-bit channel, for example 7 gives 0x1CE7; larger i
  // carry into the next field and are masked to 15 bits.
  for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = std::uint16_t(i * 0x0421 & 0x7FFF);
  // Odd literal lengths put later codes on odd offsets of the 8-bit picture.
  Bytes eight = fixtures::RleWriter(6, 2, 8)
                    .literal8({7, 200, 31})
                    .transparent(2)
                    .literal8({1})
                    .end_row()
                    .key2(1)
                    .literal8({255, 0, 9, 4, 3})
                    .end_row()
                    .finish();
  ASSERT_EQ(eight[7] & 0x80, 0x80);
  OwnedPicture owned(eight);
  owned.pic.palette = palette.data();
  owned.pic.width = 6;
  owned.pic.height = 2;
  convert_tsw_picture(&owned.pic);
  // Expansion uses up the palette pointer (set to null), marks the picture converted, and must
  // leave a picture that passes the validator at its new size.
  EXPECT_EQ(owned.pic.palette, nullptr);
  EXPECT_TRUE(owned.pic.converted);
  ASSERT_EQ(validate_rle_image(owned.bytes(), owned.pic.size), RleCheck::Ok);
  // The size is that of the same runs written with two-byte pixels, not a byte more.
  const Bytes sixteen = fixtures::RleWriter(6, 2)
                            .literal({1, 2, 3})
                            .transparent(2)
                            .literal({4})
                            .end_row()
                            .key2(1)
                            .literal({5, 6, 7, 8, 9})
                            .end_row()
                            .finish();
  // Each 16-bit row here is 18 bytes: row 0 is 2+2+6+2+2+2+2 and row 1 is 2+2+2+10+2. With the
  // 8-byte header and the final mark, that makes 46.
  EXPECT_EQ(owned.pic.size, sixteen.size());
  EXPECT_EQ(rle_reference::word(owned.bytes() + 6), 0x8010);
  auto expanded = rle_reference::decode(owned.bytes());
  auto original = rle_reference::decode(eight.data());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) {
      const auto& o = original.at(x, y);
      const auto& e = expanded.at(x, y);
      ASSERT_EQ(e.kind, o.kind) << x << "," << y;
      if (o.kind != Kind::Literal) continue;
      // The expected value is the palette entry for the original index, sent through the same 565
      // converter that the layout installed.
      std::uint16_t want = palette[o.value];
      rgb555_to_565(&want, 1);
      EXPECT_EQ(e.value, want) << x << "," << y;
    }
  }
  // Row headers carry their length only.
  std::size_t pos = 8;
  for (std::uint16_t header; (header = rle_reference::word(owned.bytes() + pos)) != 0; pos += header & 0x7FFF)
    EXPECT_EQ(header & 0x8000, 0);
}

// Converting the same picture again must not shift its colours a second time.
// An archive picture refused as damaged is reported with what is wrong with it (here in the
// box of the debug mode), and left as it was.
TEST(TswPictureConvert, ADamagedPictureIsReportedByItsDamage) {
  // The headless backend records message boxes so the test can read them. The error log switch is
  // set to 0 for the cases and to 1 after them.
  setenv("QORV_BACKEND", "headless", 1);  // the recorded message boxes
  set_error_log_switch(0);
  const Bytes good = good_picture();
  const struct {
    Bytes bytes;
    const char* damage;
  } cases[] = {
      {Bytes(good.begin(), good.begin() + 9), "too short for a picture"},
      {with_word(good, 6, 12), "depth is neither 16 nor 8"},
      {with_word(good, 2, 16381), "wider than 16380 pixels"},
      {with_word(good, 20, 0x0100), "a row runs past its end"},
      {with_word(good, 20, 0x0008), "a row's length does not match its runs"},
      {with_word(good, 22, 0x8002), "runs do not add up to the width"},
      {with_word(good, 4, 1), "more rows than the height"},
      {Bytes(good.begin(), good.end() - 2), "no final row mark"},
  };
  // The recorded boxes are cleared for each case, so exactly one box must follow each refusal, and
  // the picture's bytes and size must stay as given.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    platform::clear_recorded_boxes();
    OwnedPicture owned(c.bytes);
    convert_tsw_picture(&owned.pic);
    EXPECT_FALSE(owned.pic.converted);
    EXPECT_EQ(Bytes(owned.bytes(), owned.bytes() + owned.pic.size), c.bytes);
    ASSERT_EQ(platform::recorded_boxes().size(), 1u);
    EXPECT_EQ(platform::recorded_boxes()[0].text,
              std::string("convert_tsw_picture(..): RLE picture refused (") + c.damage + ")");
  }
  set_error_log_switch(1);
}

// The second call must leave the single pixel at its 565 value 0xFFDF, not convert it again.
TEST(TswPictureConvert, ConvertsOnce) {
  apply_pixel_masks(0xF800, 0x07E0, 0x001F);
  OwnedPicture owned(fixtures::RleWriter(1, 1).literal({0x7FFF}).end_row().finish());
  convert_tsw_picture(&owned.pic);
  convert_tsw_picture(&owned.pic);
  EXPECT_EQ(owned.pic.width, 1);
  EXPECT_EQ(rle_reference::decode(owned.bytes()).at(0, 0).value, 0xFFDF);
}

// A paletted picture that cannot be expanded stays as it was: without a palette, or with a row
// whose 16-bit expansion (two bytes a pixel) would pass the 15-bit row length.
TEST(TswPictureConvert, PalettedPictureThatCannotExpandIsLeftAlone) {
  std::vector<std::uint16_t> palette(256, 0x1234);
  // With 8189 and 8190 pixels, the expansion takes 16378 and 16380 bytes of pixels plus five code
  // words, which is 32768, one more than a 15-bit length holds.
  const struct {
    const char* what;
    Bytes eight;
    std::uint16_t* palette;
  } cases[] = {
      {"no palette", fixtures::RleWriter(1, 1, 8).literal8({3}).end_row().finish(), nullptr},
      // 16,380 pixels and two codes: 16,389 bytes here, 32,768 expanded.
      {"row too long expanded",
       fixtures::RleWriter(16380, 1, 8)
           .literal8(std::vector<std::uint8_t>(8189, 3))
           .transparent(1)
           .literal8(std::vector<std::uint8_t>(8190, 4))
           .end_row()
           .finish(),
       palette.data()},
  };
  // Each case must validate as given. After the attempt it must still be unconverted, with its
  // size and bytes unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(validate_rle_image(c.eight.data(), c.eight.size()), RleCheck::Ok);
    OwnedPicture owned(c.eight);
    owned.pic.palette = c.palette;
    convert_tsw_picture(&owned.pic);
    EXPECT_FALSE(owned.pic.converted);
    EXPECT_EQ(owned.pic.size, c.eight.size());
    EXPECT_EQ(Bytes(owned.bytes(), owned.bytes() + c.eight.size()), c.eight);
  }
}

}  // namespace
