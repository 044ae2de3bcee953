/*
 * Maps texture numbers to the folders, index files and file names they are stored under.
 * tex_categories splits 0 to 32767 into six half-open ranges. A TexIndex holds the raw bytes of an
 * index file, from which a name prefix and one 16-bit presence word per number are read at fixed
 * offsets. tex_file_name joins a folder with the prefix and the number.
 */
#include "g3d/texture_index.h"

#include <cstring>
#include <vector>

#include "core/byte_reader.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/files.h"

const TexCategory tex_categories[tex_category_count] = {
    {"CHR", 0, 10000},     {"ITM", 10000, 12000}, {"MGC", 12000, 17000},
    {"SYS", 17000, 20000}, {"MAP", 20000, 30000}, {"OTH", 30000, 32768},
};

int tex_category_of(std::uint32_t n) {
  for (int c = 0; c < tex_category_count; ++c)
    if (n >= tex_categories[c].first && n < tex_categories[c].end) return c;
  return -1;
}

std::string TexIndex::prefix() const {
  const char* p = reinterpret_cast<const char*>(bytes + tex_index_prefix_offset);
  // strnlen stops at the field's size, so a prefix that fills the field without a terminator is
  // taken whole.
  return std::string(p, strnlen(p, tex_index_prefix_size));
}

bool TexIndex::present(std::uint32_t n) const {
  return n < tex_extra_first && ByteReader(bytes, sizeof bytes).u16_at(tex_index_flags_offset + 2 * n) != 0;
}

int g3d_load_idx_tex(const char* path, TexIndex* buffer) {
  // Zeroing first means a failed or short read leaves no prefix and marks every number absent.
  std::memset(buffer->bytes, 0, sizeof buffer->bytes);
  platform::File file;
  if (!path || !file.open(path, platform::File::Mode::Read)) {
    show_error_box("g3d_load_idx_tex(..)\xbf\xf9\xbb~  \xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7");  // ...錯誤  找不到檔案
    return 0;
  }
  std::size_t done = 0;
  while (done < sizeof buffer->bytes) {
    long long got = file.read(buffer->bytes + done, sizeof buffer->bytes - done);
    // The loop keeps reading after a partial read and stops at end of file or error; a short file
    // still returns 1.
    if (got <= 0) break;
    done += std::size_t(got);
  }
  return 1;
}

std::string tex_file_name(const std::string& folder, const std::string& prefix, std::uint32_t number) {
  std::string path = folder;
  // The number is passed to make_numbered_name with 5 as its last argument.
  append_path(path, make_numbered_name(prefix, ".TEX", int(number), 5));
  return path;
}
