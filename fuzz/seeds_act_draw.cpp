// Seeds for fuzz_act_draw: the sample game's minimap pictures and a few of its animations of
// each kind, and pictures whose draw flags (FX) name each mode the blitter has routines for.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "fuzz/seeds.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/sample_models.h"

namespace {

void write(std::vector<std::pair<std::string, fuzz_seeds::Bytes>>& seeds) {
  const auto blocks = kit::sample_act_blocks();
  for (int id : {int(kit::sample_village_act), int(kit::sample_path_act), int(kit::sample_item_act),
                 int(kit::sample_effect_act), int(kit::sample_cursor_act), int(kit::sample_kite_act)})
    seeds.emplace_back("sample_" + std::to_string(id), blocks.at(id));
  // The village's minimap picture, a sprite, in every mode 0 to 31 with one of its mirrors: one
  // seed per four modes (QQ 0 to 3); then the modes of the raw routines with bit 30 set.
  const std::string picture = "RF " + std::to_string(kit::sample_village_minimap_tsw) + "; TP 2; FX ";
  auto seed = [&](const std::string& name, std::initializer_list<std::uint32_t> words) {
    std::vector<std::vector<std::uint8_t>> scripts;
    for (std::uint32_t fx : words) scripts.push_back(kit::act_script(picture + std::to_string(fx) + "; PA 0; ED; OV"));
    seeds.emplace_back(name, kit::act_block(scripts));
  };
  for (std::uint32_t m = 0; m < 32; m += 4)
    seed("modes_" + std::to_string(m), {m * 4, (m + 1) * 4 + 1, (m + 2) * 4 + 2, (m + 3) * 4 + 3});
  seed("raw_modes_bit_30", {0x40000040, 0x40000044, 0x40000054, 0x40000041});
}
QORV_FUZZ_SEEDS("act_draw", write);

}  // namespace
