// Model index files, PLY files and pack files.
#include "g3d/ply_file.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <string>

#include "core/byte_reader.h"
#include "core/log.h"
#include "core/mem_mgr.h"
#include "core/paths.h"
#include "g3d/lzo_block.h"
#include "g3d/texture_file_cache.h"
#include "platform/files.h"

namespace {


void show_error(const std::string& text) {
  show_error_box(text.c_str());
}

std::string field_text(const std::uint8_t* bytes, std::size_t offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(bytes + offset);
  return std::string(p, strnlen(p, width));
}

bool is_absolute(const char* name) {
  return (name[0] && name[1] == ':') || name[0] == '/' || name[0] == '\\';
}

// Zeroes the buffer and reads up to size bytes of the file; false when it cannot be opened.
bool read_index_file(const char* name, std::uint8_t* bytes, std::size_t size) {
  // The buffer is cleared first so that bytes past a short file read as zero: file_number then
  // gives 0 and the text fields come out empty.
  std::memset(bytes, 0, size);
  platform::File file;
  if (!file.open(g3d_join_model_path(g3d_model_path(), name), platform::File::Mode::Read)) return false;
  std::size_t done = 0;
  // Reads in a loop because a read may return fewer bytes than asked; a result of 0 or less ends
  // the loop.
  while (done < size) {
    long long got = file.read(bytes + done, size - done);
    if (got <= 0) break;
    done += std::size_t(got);
  }
  // A file shorter than the buffer, or a read that stops early, still counts as loaded; only a
  // failed open gives false.
  return true;
}

// Paths already reported as damaged: a model asked for every frame is reported once.
std::set<std::string>& reported_damage() {
  // A function-local static, so the set exists from its first use and lasts for the rest of the
  // program.
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

std::string PlyIndex::header() const { return field_text(bytes, 0, ply_index_header_size); }
std::string PlyIndex::extension() const {
  return field_text(bytes, ply_index_extension_offset, ply_index_extension_size);
}
std::string PlyIndex::prefix() const { return field_text(bytes, ply_index_prefix_offset, ply_index_prefix_size); }

std::uint32_t PlyIndex::file_number(int entry) const {
  // Entries count from 1, so entry 1 is the word at offset 128 and entry 3 the word at 128 + 8 =
  // 136.
  if (entry < 1 || entry > ply_entry_count) return 0;
  return ByteReader(bytes, sizeof bytes).u32_at(ply_index_numbers_offset + 4 * std::size_t(entry - 1));
}

std::string PlyPackIndex::pack_name() const { return field_text(bytes, 0, ply_pack_name_size); }

bool PlyPackIndex::entry(int entry, std::uint32_t* offset, std::uint32_t* size) const {
  // The pack index holds the 32-byte name, then 5000 offsets, then 5000 sizes: entry 1 reads its
  // offset at 32 and its size at 32 + 20000 = 20032, and the table ends at 40032.
  if (entry < 1 || entry > ply_pack_entry_count) return false;
  std::size_t i = std::size_t(entry - 1);
  *offset = ByteReader(bytes, sizeof bytes).u32_at(ply_pack_name_size + 4 * i);
  *size = ByteReader(bytes, sizeof bytes).u32_at(ply_pack_name_size + 4 * ply_pack_entry_count + 4 * i);
  return true;
}

std::string g3d_join_model_path(const std::string& folder, const char* name) {
  // An absolute name ignores the folder entirely.
  if (is_absolute(name)) return name;
  std::string path = folder;
  append_path(path, name);
  return path;
}

int g3d_load_idx_ply(PlyIndex* buffer, const char* name) {
  // A null buffer gets its own box and is tested before the name; a null name and a failed open
  // both end in the not-found box below.
  if (!buffer) {
    show_error("lpPlyIDX \xa8\x53\xa6\xb3\xb0\x74\xa8\xee\xb0\x4f\xbe\xd0\xc5\xe9");  // "lpPlyIDX 沒有配制記憶體"
    return 0;
  }
  if (name && read_index_file(name, buffer->bytes, sizeof buffer->bytes)) return 1;
  // "g3d_load_idx_ply(..)錯誤  找不到檔案"
  show_error("g3d_load_idx_ply(..)\xbf\xf9\xbb\x7e  \xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7");
  return 0;
}

int g3d_load_pack_idx(PlyPackIndex* buffer, const char* name) {
  // Unlike g3d_load_idx_ply, a null buffer here shows the not-found box.
  if (buffer && name && read_index_file(name, buffer->bytes, sizeof buffer->bytes)) return 1;
  // "g3d_load_pack_idx(..)錯誤  找不到檔案"
  show_error("g3d_load_pack_idx(..)\xbf\xf9\xbb\x7e  \xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7");
  return 0;
}

std::string ply_file_name(const PlyIndex& index, int entry) {
  return make_numbered_name(index.prefix(), ".PLY", entry, 5);
}

int g3d_idx_ply_load(G3dPoly* out, const char* directory, const PlyIndex* index, int entry) {
  // Entry 0 returns before any load, so out is neither freed nor changed.
  if (entry == 0 || !index) return 0;
  std::string path = directory ? directory : g3d_model_path();
  append_path(path, ply_file_name(*index, entry));
  return g3d_ply_load(out, path.c_str());
}

namespace {

// Shows the box and returns 0, so callers can return its result directly.
int no_memory_for_model() {
  // "g3d_ply_load(..)錯誤  無法配制記憶體"
  show_error("g3d_ply_load(..)\xbf\xf9\xbb\x7e  \xb5\x4c\xaa\x6b\xb0\x74\xa8\xee\xb0\x4f\xbe\xd0\xc5\xe9");
  return 0;
}

}  // namespace

int g3d_ply_load_block(G3dPoly* out, const std::uint8_t* bytes, std::size_t size, const char* name) {
  std::uint32_t unpacked = 0;
  // The status starts as BadBlock, so a bad header or implausible sizes leave block null and lead
  // to the damage report rather than the memory box.
  LzoUnpack status = LzoUnpack::BadBlock;
  LzoBlockHeader header;
  std::uint8_t* block = nullptr;
  if (read_lzo_block_header(bytes, size, &header) && lzo_sizes_plausible(header.unpacked_size, header.packed_size))
    block = unpack_lzo_block(bytes, size, lzo_max_unpacked_bytes, &unpacked, &status);
  // Running out of memory while unpacking is shown in its own box and never counted as damage.
  if (status == LzoUnpack::NoMemory) return no_memory_for_model();
  const int fixed = block ? g3d_chang_LinerBuf_DrawModel(block, unpacked, out) : 0;
  // The block is freed whatever the decode gave; on success the model keeps its own copies of the
  // decoded arrays.
  MemMgr_Free(block);
  if (fixed == 1) {
    // Records the real unpacked size next to the size the block states.
    out->bytes = unpacked;
    return 1;
  }
  if (fixed < 0) return 0;  // its box is shown: the file is not damaged
  // insert gives true only the first time a name is seen. Pack entries pass the pack name, so all
  // damaged entries of one pack share a single report.
  if (reported_damage().insert(name).second)
    // "g3d_ply_load(%s)錯誤  模型檔案損壞"
    report_error("g3d_ply_load(%s)\xbf\xf9\xbb\x7e  \xbc\xd2\xab\xac\xc0\xc9\xae\xd7\xb7\x6c\xc3\x61", name);
  return 0;
}

int g3d_ply_load(G3dPoly* out, const char* path) {
  std::vector<std::uint8_t> file;
  if (!path || !platform::file_exists(path)) {
    // The path is cut off to fit the 300-byte text; the box then still shows.
    char text[300];
    // "找不到所選擇之模型檔案[%s]"
    std::snprintf(text, sizeof text, "\xa7\xe4\xa4\xa3\xa8\xec\xa9\xd2\xbf\xef\xbe\xdc\xa4\xa7\xbc\xd2\xab\xac\xc0\xc9\xae\xd7[%s]",
                  path ? path : "");
    show_error(text);
    return 0;
  }
  try {
    // No size cap is given, so only a failed allocation stops the read; that is shown as the
    // memory box.
    platform::read_whole_file(path, file, std::numeric_limits<std::size_t>::max());
  } catch (const std::bad_alloc&) {
    return no_memory_for_model();
  }
  return g3d_ply_load_block(out, file.data(), file.size(), path);
}

bool read_pack_entry(const char* directory, const PlyPackIndex& index, int entry, const char* missing_text,
                     std::vector<std::uint8_t>* out) {
  std::uint32_t offset = 0, size = 0;
  // An entry out of range fails quietly, without a box.
  if (!index.entry(entry, &offset, &size)) return false;
  std::string path = directory ? directory : "\\";
  append_path(path, index.pack_name());
  platform::File file;
  if (!file.open(path, platform::File::Mode::Read)) {
    show_error(missing_text);
    return false;
  }
  // The sum is taken in 64 bits so that a large offset plus size cannot wrap: in 32 bits, offset
  // 0xFFFFFFF0 plus size 0x20 would come out as 0x10. The seek must also land exactly on the
  // offset.
  if (std::uint64_t(offset) + size > std::uint64_t(file.size()) || file.seek(offset, 0) != offset) return false;
  out->resize(size);
  // A short read gives false, though out has already been resized to the full entry size.
  return file.read(out->data(), size) == (long long)size;
}

int g3d_pack_ply_load(G3dPoly* out, const char* directory, const PlyPackIndex* index, int entry) {
  std::vector<std::uint8_t> bytes;
  if (!index || !read_pack_entry(directory, *index, entry,
                                 // "找不到所選擇之模型檔案[%s]"
                                 "\xa7\xe4\xa4\xa3\xa8\xec\xa9\xd2\xbf\xef\xbe\xdc\xa4\xa7\xbc\xd2\xab\xac\xc0\xc9\xae\xd7",
                                 &bytes))
    return 0;
  // The pack's name, not the entry, is the key for the damage report.
  return g3d_ply_load_block(out, bytes.data(), bytes.size(), index->pack_name().c_str());
}
