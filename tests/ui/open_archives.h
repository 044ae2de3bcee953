#pragma once
// Animation and sprite archives written into a folder's ACT folder and opened for the drawers
// while the object lives: for tests that look at the pictures a screen draws.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "g3d/act_archive.h"
#include "g3d/renderer.h"
#include "gfx2d/memoryer.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/tsw_archive_kit.h"

namespace test_support {

class OpenArchives {
 public:
  // Blocks by ActId, pictures by TswId.
  OpenArchives(const std::filesystem::path& folder, const std::map<int, std::vector<std::uint8_t>>& acts,
               const std::map<int, kit::TswPicture>& pictures) {
    const std::string dir = (folder / "ACT").string();
    std::filesystem::create_directories(dir);
    kit::write_act_archives(dir, acts);
    kit::write_tsw_archives(dir, pictures);
    Set_3dActPath(dir.c_str());
    Memoryer_SetPath(dir.c_str());
    ok_ = Init_3dAct() == 1 && Init_Memoryer() == 1;
    Set_3dActRenderer(&renderer);
  }
  ~OpenArchives() {
    Close_3dAct();
    Close_Memoryer();
  }
  OpenArchives(const OpenArchives&) = delete;
  OpenArchives& operator=(const OpenArchives&) = delete;

  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace test_support
