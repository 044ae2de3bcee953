// The RLE picture codec: encoding, conversion to the screen format, and the expansion of
// paletted pictures.
#include "gfx2d/rle_image.h"

#include "core/byte_reader.h"
#include "core/log.h"
#include "core/mem_mgr.h"
#include "gfx2d/pixel_format.h"
#include "gfx2d/rle_validator.h"
#include "gfx2d/tsw_pic.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Bit 15 of a row header is set when the row's first pixel is not a key colour; the low 15 bits
// hold the row's length in bytes.
constexpr std::uint16_t row_literal_flag = 0x8000;
// Bit 15 of the depth word is set when the picture has a run of rgb555_key_colour; the low 15 bits
// hold the depth.
constexpr std::uint16_t depth_transparent_flag = 0x8000;
constexpr std::size_t max_row_length = 0x7FFF;

void store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }

bool is_key(std::uint16_t p) { return p == rgb555_key_colour || p == rgb555_key_colour2; }

// Encodes one row at out; the bytes written (the row length), or 0 when the row is too long
// for its 15-bit length.
std::size_t encode_row(const std::uint16_t* row, std::uint32_t width, std::uint8_t* out, bool& transparent) {
  // Bytes 0-1 are left for the row header, which is written once the length is known.
  std::size_t pos = 2;
  std::uint16_t flag = width > 0 && !is_key(row[0]) ? row_literal_flag : 0;
  for (std::uint32_t x = 0; x < width;) {
    std::uint16_t p = row[x];
    std::uint32_t n = 1;
    // A run of one key colour becomes a single code, the run marker ORed with the count, with no
    // pixel data.
    if (is_key(p)) {
      while (x + n < width && row[x + n] == p) ++n;
      bool clear = p == rgb555_key_colour;
      transparent |= clear;
      store16(out + pos, std::uint16_t((clear ? rle_transparent_run : rle_key2_run) | n));
      pos += 2;
    } else {
      while (x + n < width && !is_key(row[x + n])) ++n;
      store16(out + pos, std::uint16_t(n));
      std::memcpy(out + pos + 2, row + x, 2 * std::size_t(n));
      pos += 2 + 2 * std::size_t(n);
    }
    x += n;
  }
  store16(out + pos, 0);
  pos += 2;
  // The length counts the header and the end code: for K K A B, with K the rgb555_key_colour, the
  // run code sits at 2, literal code 2 at 4, A and B at 6-9 and the end code at 10, so the length
  // is 12, with bit 15 clear.
  if (pos > max_row_length) return 0;
  store16(out, std::uint16_t(pos | flag));
  return pos;
}

// Converts n literal pixels in place, wherever they lie.
void convert_pixels(std::uint8_t* p, std::size_t n) {
  // rgb555_to_screen takes a 16-bit pointer, so an odd start is converted through an aligned
  // buffer, at most 256 pixels per pass.
  if ((reinterpret_cast<std::uintptr_t>(p) & 1) == 0) {
    rgb555_to_screen(reinterpret_cast<std::uint16_t*>(p), int(n));
    return;
  }
  std::uint16_t chunk[256];
  while (n > 0) {
    std::size_t k = n < 256 ? n : 256;
    std::memcpy(chunk, p, 2 * k);
    rgb555_to_screen(chunk, int(k));
    std::memcpy(p, chunk, 2 * k);
    p += 2 * k;
    n -= k;
  }
}

// Copies the used part of the worst-case work buffer into a block of exact size; null when that
// allocation fails.
std::uint8_t* copy_to_heap(const std::uint8_t* work, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(MemMgr_Alloc(int(size)));
  if (out) std::memcpy(out, work, size);
  return out;
}

// The size of the 16-bit picture that expands a validated 8-bit one, or 0 when one of its rows
// would pass the 15-bit row length.
std::size_t expanded_size(const ByteReader& in) {
  // Codes keep their two bytes and a literal run of n one-byte indices grows to 2n bytes: a row of
  // header, literal code 3, three indices and end code is 9 bytes and expands to 12.
  std::size_t pos = 8, total = 8;
  for (std::uint16_t header; (header = in.u16_at(pos)) != 0; pos += header & 0x7FFF) {
    std::size_t p = pos + 2, row = 2;
    for (std::uint16_t code; (code = in.u16_at(p)) & 0x3FFF; p += 2, row += 2) {
      if ((code & 0xC000) == 0) {
        p += code & 0x3FFF;
        row += 2 * std::size_t(code & 0x3FFF);
      }
    }
    // The end code that stopped the loop above.
    row += 2;
    if (row > max_row_length) return 0;
    total += row;
  }
  // Plus the zero header that ends the picture.
  return total + 2;
}

void expand_rows(const ByteReader& in, const std::uint16_t* palette, std::uint8_t* out) {
  std::size_t pos = 8, o = 8;
  for (std::uint16_t header; (header = in.u16_at(pos)) != 0; pos += header & 0x7FFF) {
    // row marks where this row's header goes; the header is written after the codes, once the
    // length is known.
    std::size_t row = o, p = pos + 2;
    o += 2;
    for (;;) {
      std::uint16_t code = in.u16_at(p);
      p += 2;
      // Every code, the end code included, is copied unchanged; only literal runs carry pixel
      // data.
      store16(out + o, code);
      o += 2;
      std::size_t n = code & 0x3FFF;
      if (n == 0) break;
      if (code & 0xC000) continue;
      // Each index byte picks a palette colour, and the run is then converted to the screen format
      // in place.
      for (std::size_t i = 0; i < n; ++i) store16(out + o + 2 * i, palette[in.u8_at(p + i)]);
      convert_pixels(out + o, n);
      p += n;
      o += 2 * n;
    }
    store16(out + row, std::uint16_t(o - row));  // bit 15 is not carried over
  }
  store16(out + o, 0);
}

// Replaces a validated paletted picture by its 16-bit expansion.
void expand_paletted(TswPic* picture) {
  const ByteReader in(picture->image, picture->size);
  std::size_t size = expanded_size(in);
  // The size is handed to MemMgr_Alloc as an int, hence the INT_MAX bound.
  if (size == 0 || size > INT_MAX) {
    report_error("convert_tsw_picture(..) paletted picture too large to expand");
    return;
  }
  auto* out = static_cast<std::uint8_t*>(MemMgr_Alloc(int(size)));
  if (!out) {
    // Out of memory: the picture stays unexpanded (depth 8), which the drawing walk refuses.
    report_error("convert_tsw_picture(..) no memory for %u bytes", unsigned(size));
    return;
  }
  store16(out, rle_image_magic);
  store16(out + 2, in.u16_at(2));
  store16(out + 4, in.u16_at(4));
  // The transparent bit is kept and the depth becomes 16.
  store16(out + 6, std::uint16_t((in.u16_at(6) & depth_transparent_flag) | 16));
  expand_rows(in, picture->palette, out);
  MemMgr_Free(picture->image);
  picture->image = reinterpret_cast<RleImage*>(out);
  picture->size = std::uint32_t(size);
  // converted marks the pixels as screen format, so convert_tsw_picture leaves this picture alone
  // from now on.
  picture->palette = nullptr;
  picture->converted = true;
}

}  // namespace

RleImage* encode_rle_image(const std::uint16_t* pixels, int* out_size, std::uint32_t width,
                           std::uint32_t height, int depth) {
  // Zeroed first so that every failure leaves 0 behind.
  if (out_size) *out_size = 0;
  if (depth != 16 || width > rle_max_width || height > 0xFFFF || (!pixels && width && height)) {
    report_error("encode_rle_image(..) cannot encode %ux%u at depth %d", width, height, depth);
    return nullptr;
  }
  // Worst case: a header and a closing code per row, at most four bytes per pixel.
  std::uint64_t work_size = 8 + std::uint64_t(height) * (4 + 4 * std::uint64_t(width)) + 2;
  // For 100x2 the work buffer is 8 + 2*(4 + 400) + 2 = 818 bytes; a lone non-key pixel between
  // keys costs a 2-byte code plus 2 bytes of pixel.
  if (work_size > INT_MAX) {
    report_error("encode_rle_image(..) picture of %ux%u too large", width, height);
    return nullptr;
  }
  auto* work = static_cast<std::uint8_t*>(MemMgr_Alloc(int(work_size)));
  if (!work) {
    report_error("encode_rle_image(..) no memory for %u bytes", unsigned(work_size));
    return nullptr;
  }
  store16(work, rle_image_magic);
  store16(work + 2, std::uint16_t(width));
  store16(work + 4, std::uint16_t(height));
  store16(work + 6, 16);
  std::size_t pos = 8;
  bool transparent = false;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::size_t length = encode_row(pixels + std::size_t(y) * width, width, work + pos, transparent);
    if (length == 0) {
      MemMgr_Free(work);
      report_error("encode_rle_image(..) row %u longer than a row can hold", y);
      return nullptr;
    }
    pos += length;
  }
  // A zero row header ends the picture; at height 0 the result is the 8-byte header and this, 10
  // bytes.
  store16(work + pos, 0);
  pos += 2;
  std::uint8_t* image = copy_to_heap(work, pos);
  MemMgr_Free(work);
  if (!image) {
    report_error("encode_rle_image(..) no memory for %u bytes", unsigned(pos));
    return nullptr;
  }
  // Only runs of rgb555_key_colour set this flag; runs of rgb555_key_colour2 do not.
  if (transparent) store16(image + 6, 16 | depth_transparent_flag);
  if (out_size) *out_size = int(pos);
  return reinterpret_cast<RleImage*>(image);
}

int convert_rle_image(RleImage* image, std::size_t size, std::uint16_t* width, std::uint16_t* height,
                      std::uint16_t* depth) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(image);
  const ByteReader in(bytes, size);
  if (!image || size < 8 || in.u16_at(0) != rle_image_magic) return 0;
  // Bit 15 is the transparent flag, so it is masked off before the depth is reported and checked.
  std::uint16_t d = in.u16_at(6) & 0x7FFF;
  if (width) *width = in.u16_at(2);
  if (height) *height = in.u16_at(4);
  // Width, height and depth are filled in even when the depth is not 16 and 0 is returned.
  if (depth) *depth = d;
  if (d != 16) return 0;
  // The walk below follows the row lengths and codes as stored, relying on check_rle_image having
  // accepted them.
  if (!check_rle_image(image, size, "convert_rle_image(..)")) return 0;
  for (std::size_t pos = 8; in.u16_at(pos) != 0;) {
    std::uint16_t header = in.u16_at(pos);
    for (std::size_t p = pos + 2;;) {
      std::uint16_t code = in.u16_at(p);
      p += 2;
      std::size_t n = code & 0x3FFF;
      if (n == 0) break;
      if (code & 0xC000) continue;
      // Pixels are converted in place, so a second call on the same picture would convert them
      // again; convert_tsw_picture guards with converted.
      convert_pixels(bytes + p, n);
      p += 2 * n;
    }
    pos += header & 0x7FFF;
  }
  return 1;
}

void convert_tsw_picture(TswPic* picture) {
  if (!picture || !picture->image || picture->converted) return;
  const ByteReader in(picture->image, picture->size);
  if (in.u16_at(0) != rle_image_magic) return;
  if (!check_rle_image(picture->image, picture->size, "convert_tsw_picture(..)")) return;
  // Any depth but 8 goes to convert_rle_image, which converts only depth 16 and otherwise leaves
  // converted false.
  if ((in.u16_at(6) & 0x7FFF) != 8) {
    std::uint16_t depth;
    if (convert_rle_image(picture->image, picture->size, &picture->width, &picture->height, &depth))
      picture->converted = true;
    return;
  }
  if (!picture->palette) {
    report_error("convert_tsw_picture(..) paletted picture without a palette");
    return;
  }
  // On failure the expansion reports it and the picture stays at depth 8.
  expand_paletted(picture);
}
