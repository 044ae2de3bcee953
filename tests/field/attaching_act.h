#pragma once
// An animation whose frames attach effect stream 1 at a point model's tagged point, 20 along x
// from where its holder stands: what a role or a talk's model node carries as it plays.
#include <string>
#include <string_view>
#include <vector>

#include "g3d/effects/effect_dat.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/ply_model_kit.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/effects/effect_folder.h"
#include "tests/g3d/model_folder.h"

namespace test_support {

constexpr int attaching_act = 3021;

// Writes the point model, opens the animation's archive and writes the Effect.dat beside it that
// the attached stream is read from, and points the effects there. False when the archive does
// not open.
inline bool install_attaching_act(ModelFolder& models, ActFolder& acts) {
  constexpr int point_model_id = 3021, stream = 1;
  models.write_model(point_model_id, kit::ply_file(point_model_spec({2}, 1)));
  if (!acts.open({{attaching_act, kit::act_block({kit::act_script("RF 3021; TP 0; RE 1 2 1 0; PA 0; ED; OV")})}}))
    return false;
  const std::string act_dir = (acts.dir().path() / "ACT").string();
  const std::vector<std::uint8_t> defs = kit::effect_dat_file({{stream, plain_def(4, 1)}});
  acts.dir().write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(defs.data()), defs.size()));
  set_effect_path(act_dir.c_str());
  return true;
}

}  // namespace test_support
