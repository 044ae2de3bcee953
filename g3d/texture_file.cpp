/*
 * Turns a texture file into a checked picture in memory. parse_tex_file reads the LZO block
 * header, refuses implausible sizes before any buffer is allocated, unpacks the block and checks
 * the result as a 16-bit picture, freeing it if it fails. g3d_tex_load checks that the file
 * exists, reads it whole into a temporary vector and hands the bytes to parse_tex_file.
 */
#include "g3d/texture_file.h"

#include <limits>
#include <new>
#include <vector>

#include "core/log.h"
#include "core/mem_mgr.h"
#include "g3d/lzo_block.h"
#include "gfx2d/picture_check.h"
#include "platform/files.h"

std::uint8_t* parse_tex_file(const std::uint8_t* bytes, std::size_t size, std::uint32_t* picture_size,
                             TexLoad* status) {
  LzoUnpack unpack = LzoUnpack::BadBlock;
  std::uint32_t unpacked = 0;
  LzoBlockHeader header;
  std::uint8_t* picture = nullptr;
  if (read_lzo_block_header(bytes, size, &header) && lzo_sizes_plausible(header.unpacked_size, header.packed_size))
    picture = unpack_lzo_block(bytes, size, lzo_max_unpacked_bytes, &unpacked, &unpack);
  if (picture && !picture_is_sound(picture, unpacked, PictureDepth::Rgb16)) {
    MemMgr_Free(picture);
    picture = nullptr;
  }
  // Only an unpack that reports NoMemory reads as NoMemory. A header refused before unpacking
  // leaves unpack at BadBlock, so that case and an unsound picture both read as Damaged.
  if (status) *status = picture ? TexLoad::Ok : unpack == LzoUnpack::NoMemory ? TexLoad::NoMemory : TexLoad::Damaged;
  if (picture_size) *picture_size = picture ? unpacked : 0;
  return picture;
}

namespace {

// The file is held only while its block is unpacked.
std::uint8_t* read_tex_file(const char* path, std::uint32_t* size, TexLoad* result) {
  std::vector<std::uint8_t> file;
  try {
    // The size limit is the largest size_t, so the file length itself is never capped here.
    if (!platform::read_whole_file(path, file, std::numeric_limits<std::size_t>::max())) {
      *result = TexLoad::Damaged;
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    *result = TexLoad::NoMemory;  // the file itself has no room
    return nullptr;
  }
  // The vector is released on return; only the separately allocated picture outlives the call.
  return parse_tex_file(file.data(), file.size(), size, result);
}

}  // namespace

std::uint8_t* g3d_tex_load(const char* path, std::uint32_t* size, TexLoad* status) {
  if (size) *size = 0;
  TexLoad result = TexLoad::Missing;
  std::uint8_t* picture = nullptr;
  // A null or absent path leaves result at Missing, so no box is shown and the caller gets null.
  if (path && platform::file_exists(path)) picture = read_tex_file(path, size, &result);
  if (result == TexLoad::NoMemory)
    show_error_box("g3d_tex_load(..)\xbf\xf9\xbb~  \xb5L\xaak\xb0t\xa8\xee\xb0O\xbe\xd0\xc5\xe9");  // ...錯誤  無法配制記憶體
  if (status) *status = result;
  return picture;
}
