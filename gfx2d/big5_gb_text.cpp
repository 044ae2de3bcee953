/*
 * Converts Big5 strings to GB2312 bytes one character at a time, then to UTF-8 through the
 * platform codec. Each character is looked up in the built table, or, before the table exists, by
 * searching the stored pairs. Whether the table exists is checked once per string.
 */
#include "gfx2d/big5_gb_text.h"

#include "gfx2d/big5_gb_pairs.h"
#include "gfx2d/big5_gb_table.h"
#include "platform/gb2312_codec.h"

namespace {

// A search of the stored pairs: slow, but only a few short texts are converted before the table.
std::uint16_t paired_gb(std::uint16_t big5_code) {
  // The code word holds the lead byte low, while each stored pair lists the trail byte first.
  const unsigned trail = big5_code >> 8, lead = big5_code & 0xFF;
  for (const std::uint8_t* p = big5_gb_pairs; p[0] != 0 || p[1] != 0; p += 4)
    if (p[0] == trail && p[1] == lead) return static_cast<std::uint16_t>((p[2] << 8) | p[3]);
  return kUnpairedGbCode;
}

bool table_built() { return big5_to_gb(0x40A4) != kUnpairedGbCode; }  // "一" is always paired

}  // namespace

std::string big5_text_to_gb(std::string_view big5) {
  const bool table = table_built();
  std::string gb;
  gb.reserve(big5.size());
  for (std::size_t i = 0; i < big5.size(); ++i) {
    const auto lead = static_cast<unsigned char>(big5[i]);
    if (lead < 0x80) {
      gb += static_cast<char>(lead);
      continue;
    }
    // A lead byte cut off at the string's end is looked up with trail 0.
    const unsigned trail = i + 1 < big5.size() ? static_cast<unsigned char>(big5[++i]) : 0;
    const auto code = static_cast<std::uint16_t>(lead | trail << 8);
    const std::uint16_t g = table ? big5_to_gb(code) : paired_gb(code);
    // Low byte first puts the GB2312 bytes back in string order.
    gb += static_cast<char>(g & 0xFF);
    gb += static_cast<char>(g >> 8);
  }
  return gb;
}

std::string big5_text_as_drawn(const std::string& big5) {
  return platform::gb2312_to_utf8(big5_text_to_gb(big5));
}
