/*
 * Reads single pictures out of TSW archives, whose bytes come either from a file or from a block
 * already in memory, through TswSource::read_at. read_tsw_index takes each entry's block offset
 * from the fixed index. read_tsw_frame then reads the block's header for the frame's directory
 * entry, reads the packed bytes, unpacks them with LZO into a fresh zeroed buffer, checks the
 * result and fills a TswPic. A TswReadBuffers object is passed in and reused across reads: its
 * header and packed vectors only grow, and a paletted picture's palette pointer points into it, so
 * the buffers must outlive the picture's use of that palette.
 */
#include "gfx2d/tsw_archive.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/mem_mgr.h"
#include "gfx2d/picture_check.h"
#include "platform/lzo.h"

const char* const tsw_archive_names[tsw_archive_count] = {
    "all_char.tsw", "all_item.tsw", "all_magic.tsw", "all_sys.tsw", "all_map1.tsw", "all_map2.tsw"};

// Any earlier source is closed first. A negative size counts as a failure and leaves the source
// closed with size 0.
bool TswSource::open_file(const std::string& game_path) {
  close();
  if (!file_.open(game_path, platform::File::Mode::Read)) return false;
  long long size = file_.size();
  if (size < 0) {
    file_.close();
    return false;
  }
  size_ = std::uint64_t(size);
  return true;
}

// A null pointer is replaced by a one-byte static with size 0. memory_ is then non-null, so
// read_at takes the memory path and returns 0 for every offset.
void TswSource::use_memory(const std::uint8_t* bytes, std::size_t size) {
  close();
  static const std::uint8_t empty = 0;
  memory_ = bytes ? bytes : &empty;
  size_ = bytes ? size : 0;
}

void TswSource::close() {
  file_.close();
  memory_ = nullptr;
  size_ = 0;
}

// Returns the bytes copied, clamped to what lies past offset, or -1 when the file cannot be sought
// or read. For example, with size 100, offset 90 and len 32, n is 10. Reading past the end returns
// 0, not -1.
long long TswSource::read_at(std::uint64_t offset, void* buffer, std::size_t len) {
  if (offset >= size_) return 0;
  std::size_t n = std::size_t(std::min<std::uint64_t>(len, size_ - offset));
  if (memory_) {
    std::memcpy(buffer, memory_ + offset, n);
    return (long long)n;
  }
  if (!file_.is_open() || file_.seek((long long)offset, 0) != (long long)offset) return -1;
  std::size_t done = 0;
  // A read may return fewer bytes than asked, hence the loop. A zero return stops it early, so a
  // file that shrank gives a short count.
  while (done < n) {
    long long got = file_.read(static_cast<std::uint8_t*>(buffer) + done, n - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += std::size_t(got);
  }
  return (long long)done;
}

void read_tsw_index(TswSource& source, std::uint32_t offsets[tsw_entry_count]) {
  std::vector<std::uint8_t> index(std::size_t(tsw_entry_count) * tsw_index_record_size, 0);
  long long got = source.read_at(tsw_index_offset, index.data(), index.size());
  // The reader is given only the bytes actually read, not the whole zero-filled buffer, so a
  // failed read offers it nothing.
  std::size_t held = got > 0 ? std::size_t(got) : 0;
  for (int j = 0; j < tsw_entry_count; ++j)
    offsets[j] = ByteReader(index.data(), held).u32_at(std::size_t(j) * tsw_index_record_size + tsw_index_offset_field);
}

// Swapping with empty vectors frees their capacity, which clear() would keep.
void TswReadBuffers::release() {
  std::vector<std::uint8_t>().swap(header);
  std::vector<std::uint8_t>().swap(packed);
}

namespace {

// The picture block's header: magic, format, palette and the directory entry of one frame.
TswRead read_tsw_header(TswSource& source, std::uint32_t block_offset, int frame, TswReadBuffers& buffers,
                        bool* paletted, TswFrameEntry* entry) {
  buffers.header.resize(tsw_header_read_size);
  long long got = source.read_at(block_offset, buffers.header.data(), tsw_header_read_size);
  if (got <= 0) return TswRead::Missing;
  ByteReader r(buffers.header.data(), std::size_t(got));
  r.skip(4);
  // Magic and format are each read as 32 bits, and only the low 16 are kept.
  std::uint16_t magic = std::uint16_t(r.u32());
  std::uint16_t format = std::uint16_t(r.u32());
  if (!r.ok() || magic != tsw_picture_magic) return TswRead::Missing;
  *paletted = format == tsw_format_paletted;
  // The palette goes into the shared buffers. A later paletted read overwrites it under any
  // picture that still points there.
  if (*paletted) {
    for (auto& colour : buffers.palette) colour = r.u16();
    if (!r.ok()) return TswRead::Damaged;
  }
  // Nothing stores the frame count: the directory ends where the first frame's data begins,
  // and in any case within the bytes the header read holds.
  std::size_t directory = r.pos();
  // The first entry's offset field doubles as the end of the directory.
  std::uint32_t first_data = r.u32_at(directory);
  // At least one whole entry must have been read, and the first frame's data must start after it.
  if (r.remaining() < tsw_frame_entry_size || first_data < directory + tsw_frame_entry_size) return TswRead::Damaged;
  std::size_t directory_end = std::min<std::size_t>(r.size(), first_data);
  // With the directory at d and first_data at d plus three entry sizes, frames 0 to 2 pass and
  // frame 3 is Missing. A short header read can cut this further.
  if (frame < 0 || directory + (std::size_t(frame) + 1) * tsw_frame_entry_size > directory_end)
    return TswRead::Missing;
  r.seek(directory + std::size_t(frame) * tsw_frame_entry_size);
  entry->offset = r.u32();
  entry->packed_size = r.u32();
  entry->unpacked_size = r.u32();
  r.skip(4 + 16);  // a flag without effect, bytes not read
  entry->width = r.u16();
  entry->height = r.u16();
  return r.ok() ? TswRead::Ok : TswRead::Damaged;
}

// The frame's packed data, unpacked and checked.
TswRead read_tsw_frame_data(TswSource& source, std::uint32_t block_offset, const TswFrameEntry& entry,
                            TswReadBuffers& buffers, bool paletted, TswPic* picture) {
  // The sum is taken in 64 bits, so block_offset plus offset cannot wrap before it is compared
  // with the source size.
  std::uint64_t start = std::uint64_t(block_offset) + entry.offset;
  if (entry.packed_size == 0 || entry.unpacked_size == 0 || entry.packed_size > tsw_max_frame_bytes ||
      entry.unpacked_size > tsw_max_frame_bytes || start + entry.packed_size > source.size())
    return TswRead::Damaged;
  // The packed buffer only grows here and is reused from frame to frame.
  if (buffers.packed.size() < entry.packed_size) buffers.packed.resize(entry.packed_size);
  // A failed frame gives up the packed buffer: the next read allocates it afresh.
  auto give_up = [&](std::uint8_t* image) {
    MemMgr_Free(image);
    std::vector<std::uint8_t>().swap(buffers.packed);
    return TswRead::Damaged;
  };
  // Anything other than exactly packed_size bytes fails, including a -1 error.
  if (source.read_at(start, buffers.packed.data(), entry.packed_size) != (long long)entry.packed_size)
    return give_up(nullptr);  // a short read is an unpacking mismatch
  auto* image = static_cast<std::uint8_t*>(mem_calloc(entry.unpacked_size));
  // This path returns without dropping the packed buffer, unlike give_up.
  if (!image) return TswRead::NoMemory;
  std::size_t len = entry.unpacked_size;
  // len goes in as the buffer's capacity and comes back as the bytes written. A count other than
  // unpacked_size is rejected below.
  int rc = platform::lzo_decompress(buffers.packed.data(), entry.packed_size, image, &len);
  // Only paletted blocks may hold 8-bit pictures.
  PictureDepth allowed = paletted ? PictureDepth::Rgb16OrPaletted8 : PictureDepth::Rgb16;
  if (rc != platform::lzo_ok || len != entry.unpacked_size || !picture_is_sound(image, len, allowed))
    return give_up(image);
  // The 16-bit value at offset 6 of the unpacked image, with its top bit masked off, decides
  // whether the block's palette is attached.
  bool eight_bit = (ByteReader(image, len).u16_at(6) & 0x7FFF) == 8;
  // On success the caller owns the allocated image. Only the failure paths free it here.
  picture->image = reinterpret_cast<RleImage*>(image);
  picture->palette = eight_bit ? buffers.palette.data() : nullptr;
  picture->width = entry.width;
  picture->height = entry.height;
  picture->size = entry.unpacked_size;
  return TswRead::Ok;
}

}  // namespace

TswRead read_tsw_frame(TswSource& source, std::uint32_t block_offset, int frame, TswReadBuffers& buffers,
                       TswPic* picture) {
  *picture = TswPic{};
  bool paletted = false;
  TswFrameEntry entry;
  TswRead result = read_tsw_header(source, block_offset, frame, buffers, &paletted, &entry);
  if (result != TswRead::Ok) return result;
  return read_tsw_frame_data(source, block_offset, entry, buffers, paletted, picture);
}
