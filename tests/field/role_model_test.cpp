// A role's model draw: the QQ it asked for once its animation finishes, the weapon at the model
// point tagged 0 and what a failed weapon animation stops, and face overrides that name a
// material the model lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "data/maps_db.h"
#include "data/role_rows.h"
#include "data/map_role.h"
#include "field/map_effects.h"
#include "field/map_file.h"
#include "field/role_draw.h"
#include "g3d/act_draw.h"
#include "g3d/effects/effect_dat.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/sample_effects.h"
#include "gfx2d/memoryer.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/ply_model_kit.h"
#include "tests/field/attaching_act.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/draw_fixture.h"
#include "tests/g3d/effects/effect_folder.h"
#include "tests/g3d/model_folder.h"

namespace {

constexpr std::uint16_t missing_act = 4444;
// The weapon report, "[角色7][武器ACT:4444 QQ:0]...", for RoleID 7 and ACT 4444.
const std::string weapon_report = "[\xA8\xA4\xA6\xE2" "7][\xAAZ\xBE\xB9" "ACT:4444 QQ:0]";

class RoleModel : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    set_error_log_switch(1);
    map_record = MapRecord{};
    models_.write_indexes();
    models_.write_model(kit::sample_rig_model, kit::ply_file(kit::camera_rig_model(10001)));
    ASSERT_EQ(SFLB_InitPolyMemory(), 1);
    // One frame, then the animation has finished.
    ASSERT_TRUE(acts_.open_script(kit::sample_rig_act, "RF 3005; TP 0; PA 0; ED; O2"));
    role_ = MapRole{};
    role_.RoleID = 7;
    role_.anim.act = kit::sample_rig_act;
    for (int t = 0; t < 4 && !(role_.anim.state & act_state_finished); ++t) Take_3dActData(&role_.anim);
    ASSERT_NE(role_.anim.state & act_state_finished, 0);
    ASSERT_NE(role_.anim.resource, 0);
  }
  void draw() { draw_role_model(&role_, 3000, 0, 2400, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0); }
  std::uint16_t& var(int v) { return *role_var(role_, v); }

  test_support::ModelFolder models_;
  test_support::ActFolder acts_;
  MapRole role_;
};

TEST_F(RoleModel, AFinishedAnimationTakesThePendingQq) {
  // The role's placement row, where the QQ taken is kept for the next visit and the save.
  struct Rows {
    std::string dir_before = game_dir;
    explicit Rows(const fixtures::TempFolder& dir) {
      fixtures::MapsDat db;
      MapsRoleRow row;
      row.MapID = 1, row.RoleID = 7;
      db.roles = {row};
      dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
      game_dir = dir.str();
      open_maps_data();
    }
    ~Rows() {
      close_maps_data();
      game_dir = dir_before;
    }
  } rows(acts_.dir());
  ASSERT_GE(find_maps_role_row(7), 0);
  var(role_var_qq_when_finished) = role_var_pending | 3;
  draw();
  EXPECT_EQ(role_.anim.qq, 3);
  EXPECT_EQ(read_maps_role_row(std::size_t(find_maps_role_row(7))).QQ, 3);
  EXPECT_EQ(var(role_var_qq_when_finished), 0);
  EXPECT_NE(role_.drawn_model, nullptr);
  var(role_var_qq_when_finished) = 5;  // without the top bit nothing is pending
  draw();
  EXPECT_EQ(role_.anim.qq, 3);
}

// A role whose model cannot be had (no such model in the index) draws nothing, yet its animation
// still plays the frame's sound and, finished, takes the QQ it asked for.
TEST_F(RoleModel, AModelThatCannotBeHadStillSoundsAndTakesThePendingQq) {
  static std::vector<int> played;
  played.clear();
  set_act_sound_player([](int sfx) { played.push_back(sfx); });
  constexpr std::uint16_t missing_model = 3999, frame_sound = 42;
  role_.anim.resource = missing_model;
  role_.anim.sound = frame_sound;
  var(role_var_qq_when_finished) = role_var_pending | 3;
  draw();
  set_act_sound_player(nullptr);
  EXPECT_EQ(role_.drawn_model, nullptr);
  EXPECT_EQ(played, std::vector<int>{frame_sound});
  EXPECT_EQ(role_.anim.sound, 0) << "played once";
  EXPECT_EQ(role_.anim.qq, 3);
  EXPECT_EQ(var(role_var_qq_when_finished), 0);
}

TEST_F(RoleModel, AFailedWeaponIsReportedAndStopsTheDraw) {
  var(role_var_show_weapon) = 1;
  role_.weapon_anim.act = missing_act;
  var(role_var_qq_when_finished) = role_var_pending | 3;
  draw();
  EXPECT_NE(acts_.debug_log().find(weapon_report), std::string::npos) << acts_.debug_log();
  EXPECT_EQ(role_.anim.qq, 0) << "the pending QQ waits while the weapon fails";
  var(role_var_show_weapon) = 0;
  draw();
  EXPECT_EQ(role_.anim.qq, 3);
}

// On an outdoor map the mount (ACT 51) is drawn lifted by its offset; every other role's model
// stands where it stands, outdoors as indoors.
TEST_F(RoleModel, OnlyTheMountIsLiftedOutdoors) {
  look_at({3000, 100, 2000, 0}, {0, 0, 0, 0}, 3000);
  auto top_row = [&](std::uint16_t map_flags, std::uint16_t act) {
    map_record.map_flags = map_flags;
    role_.anim.act = act;
    role_.anim.offset[1] = 0;
    clear_frame();
    draw_role_model(&role_, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
    const std::vector<std::uint16_t> p = pixels();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (p[std::size_t(y) * width + std::size_t(x)] != 0) return y;
    return height;
  };
  const int indoors = top_row(0, kit::sample_rig_act);
  ASSERT_LT(indoors, height) << "the model is drawn";
  EXPECT_EQ(top_row(map_outdoor, kit::sample_rig_act), indoors);
  EXPECT_EQ(top_row(0, mount_act), indoors) << "indoors the mount stands too";
  EXPECT_NE(top_row(map_outdoor, mount_act), indoors);
  map_record.map_flags = 0;
}

// A role's expression is reported in the error log when its animation cannot be had, and only
// then: "角色[7]更換表情ACT[n]QQ[0]". A role without an expression (ACT 0) asks for none.
TEST_F(RoleModel, AnExpressionIsReportedOnlyWhenItsAnimationCannotBeHad) {
  const struct {
    const char* what;
    std::uint16_t act;
    bool reported;
  } cases[] = {{"no expression", 0, false},
               {"an expression that plays", kit::sample_rig_act, false},
               {"one that cannot be had", missing_act, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    role_.expression_anim = ActInstance{};
    role_.expression_anim.act = c.act;
    draw();
    const std::string report = "\xA8\xA4\xA6\xE2[7]\xA7\xF3\xB4\xAB\xAA\xED\xB1\xA1" "ACT[" + std::to_string(c.act) + "]QQ[0]";
    EXPECT_EQ(acts_.debug_log().find(report) != std::string::npos, c.reported) << acts_.debug_log();
  }
}

TEST_F(RoleModel, FaceOverridesOfMissingMaterialsAreSkippedAndKeysStay) {
  G3dPoly* model = GetPoly(role_.anim.resource);
  ASSERT_NE(model, nullptr);
  std::vector<std::uint32_t> keys;
  for (const PlyMaterial& m : model->materials) keys.push_back(m.tex_no);
  role_.face_override = 1;
  role_.face_part[0] = 40;
  role_.face_act[0] = kit::sample_rig_act;
  role_.expression_anim.act = kit::sample_rig_act;  // material 5: the rig has fewer
  draw();
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(model->materials[i].tex_no, keys[i]) << i;
  EXPECT_EQ(role_.expression_saved_key, 0u);
}

// A role's expression shows its picture on the model's face (material 5) only while that role is
// drawn: after the draw the model, which every role of that look shares, has its own face again.
TEST_F(RoleModel, AnExpressionLeavesTheSharedModelItsOwnFace) {
  constexpr int face_model = 3006, role_act = 17001, expression_act = 17002, expression_picture = 17601;
  constexpr int faceless_model = 3007, faceless_act = 17003;
  constexpr std::uint32_t face_tex = 10001;
  // A box whose every face is the face material: the expression shows on the whole box.
  kit::PlyModelSpec box = kit::box_model(40, 80, 40, 10001);
  const kit::PlyMaterialSpec whole = box.materials[0];
  box.materials[0].index_count = 0;
  for (std::uint32_t i = 1; i <= 4; ++i) box.materials.push_back({0, 0, 0, 20000 + i});
  box.materials.push_back({whole.first_index, whole.index_count, whole.flags, face_tex});
  models_.write_model(face_model, kit::ply_file(box));
  // A look one material short of a face.
  kit::PlyModelSpec faceless = kit::box_model(40, 80, 40, 10001);
  for (std::uint32_t i = 1; i <= 4; ++i) faceless.materials.push_back({0, 0, 0, 20000 + i});
  models_.write_model(faceless_model, kit::ply_file(faceless));
  kit::TswPicture picture;
  picture.frames.push_back(kit::solid_picture(16, 16, 200, 40, 40));
  kit::write_tsw_archives((acts_.dir().path() / "ACT").string(), {{expression_picture, picture}});
  Memoryer_SetPath((acts_.dir().path() / "ACT").string().c_str());
  ASSERT_EQ(Init_Memoryer(), 1);
  ASSERT_TRUE(acts_.open({{role_act, kit::act_block({kit::act_script("RF 3006; TP 0; PA 0; ED; O2")})},
                          {expression_act, kit::act_block({kit::act_script("RF 17601; TP 1; PA 0; ED; OV")})},
                          {faceless_act, kit::act_block({kit::act_script("RF 3007; TP 0; PA 0; ED; O2")})}}));
  role_ = MapRole{};
  role_.RoleID = 7;
  role_.anim.act = role_act;
  ASSERT_EQ(Take_3dActData(&role_.anim), 1);
  G3dPoly* model = GetPoly(role_.anim.resource);
  ASSERT_NE(model, nullptr);
  ASSERT_GE(model->materials.size(), 6u);
  ASSERT_EQ(model->materials[5].tex_no, face_tex);
  role_.expression_anim.act = expression_act;
  look_at({3000, 40, 2400, 0}, {20, 30, 0, 0}, 300);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    clear_frame();
    draw();
    int red = 0;
    for (std::uint16_t p : pixels()) red += (p >> 11) > 16 && ((p >> 5) & 63) < 16;
    EXPECT_GT(red, 100) << "the expression's red picture shows on the face";
    EXPECT_EQ(model->materials[5].tex_no, face_tex);
  }
  EXPECT_EQ(role_.expression_saved_key, face_tex) << "the face it covers, kept for the role";
  // A role of the same look with no expression and no face kept leaves the shared face alone.
  role_.expression_anim = ActInstance{};
  role_.expression_saved_key = 0;
  draw();
  EXPECT_EQ(model->materials[5].tex_no, face_tex) << "a role without an expression";
  // The role keeps the face it covered but now wears the look without one: that look's materials
  // stay as they are, and nothing is written past them (the sanitizer build sees such a write).
  role_.expression_saved_key = face_tex;
  role_.anim = ActInstance{};
  role_.anim.act = faceless_act;
  ASSERT_EQ(Take_3dActData(&role_.anim), 1);
  G3dPoly* faceless_look = GetPoly(role_.anim.resource);
  ASSERT_NE(faceless_look, nullptr);
  ASSERT_EQ(faceless_look->materials.size(), 5u);
  std::vector<std::uint32_t> keys;
  for (const PlyMaterial& m : faceless_look->materials) keys.push_back(m.tex_no);
  draw();
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(faceless_look->materials[i].tex_no, keys[i]) << i;
  EXPECT_EQ(model->materials[5].tex_no, face_tex) << "nor the other look";
  Close_Memoryer();
}

// A role whose animation's frames attach an effect carries it: a mage's staff glows as it walks.
// The effect starts once, at the model's tagged point where the role stands.
TEST_F(RoleModel, ARolesAnimationStartsTheEffectsItsFramesAttach) {
  using test_support::attaching_act;
  ASSERT_TRUE(test_support::install_attaching_act(models_, acts_));
  field_effects.clear();
  role_ = MapRole{};
  role_.RoleID = 7;
  role_.anim.act = attaching_act;
  ASSERT_EQ(Take_3dActData(&role_.anim), 1);
  draw();
  EXPECT_EQ(field_effects.size(), 1);
  const ParticleEmitter* attached = field_effects.get(0);
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->started, 1);
  EXPECT_FLOAT_EQ(attached->position.x, 3020.0f) << "the point lies 20 along x from the role";
  EXPECT_FLOAT_EQ(attached->position.z, 2400.0f);
  draw();
  EXPECT_EQ(field_effects.size(), 1) << "started once";
  clear_role_effects(&role_);
  field_effects.clear();
  set_effect_path("");
}

}  // namespace
