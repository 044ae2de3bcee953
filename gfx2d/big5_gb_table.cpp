#include "gfx2d/big5_gb_table.h"

#include <algorithm>
#include <new>

#include "gfx2d/big5_gb_pairs.h"
#include "platform/gb2312_codec.h"

namespace {

constexpr int kTableWords = 0x10000;

// From the general-purpose heap, not the guarded one: the table lives for the whole run.
std::uint16_t* big5_gb_table = nullptr;

}  // namespace

void init_big5_gb() {
  // A second start-up keeps the table it has rather than leaking it.
  if (!big5_gb_table) big5_gb_table = new (std::nothrow) std::uint16_t[kTableWords];
  if (!big5_gb_table) return;
  std::fill_n(big5_gb_table, kTableWords, kUnpairedGbCode);
  for (const std::uint8_t* p = big5_gb_pairs; p[0] != 0 || p[1] != 0; p += 4)
    big5_gb_table[(p[0] << 8) | p[1]] = static_cast<std::uint16_t>((p[2] << 8) | p[3]);
}

void free_big5_gb() {
  delete[] big5_gb_table;
  big5_gb_table = nullptr;
}

std::uint16_t big5_to_gb(std::uint16_t big5_code) {
  return big5_gb_table ? big5_gb_table[big5_code] : kUnpairedGbCode;
}

namespace {
// The GB2312 bytes of one Big5 character, looked up in the pairs themselves.
std::string gb_of(std::uint8_t lead, std::uint8_t trail) {
  for (const std::uint8_t* p = big5_gb_pairs; p[0] != 0 || p[1] != 0; p += 4)
    if (p[0] == trail && p[1] == lead) return {char(p[3]), char(p[2])};
  return "..";
}
}  // namespace

std::string big5_as_drawn_utf8(const std::string& big5) {
  std::string gb;
  for (std::size_t i = 0; i < big5.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(big5[i]);
    if (b < 0x81 || i + 1 >= big5.size()) {
      gb += char(b);
      continue;
    }
    gb += gb_of(b, static_cast<std::uint8_t>(big5[++i]));
  }
  return platform::gb2312_to_utf8(gb);
}
