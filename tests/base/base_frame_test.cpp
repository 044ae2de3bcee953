// The base pages against reference frames, on the base kit's pictures and fake fonts: the
// workers page with a worker's card, the weapons page's order panel, the training hall's master
// list with both spell panels, the magic page, the residents list with a card and its thumb, the
// formation ground with a candidate's card and its armed member, the page backdrops and an
// image-quad effect object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/base_camp.h"
#include "base/base_overview.h"
#include "base/base_scene.h"
#include "base/base_top_menu.h"
#include "base/kit/yes_no_box.h"
#include "base/pages/build_screen.h"
#include "base/pages/formation_screen.h"
#include "base/rules/house_kinds.h"
#include "core/frame_timer.h"
#include "base/pages/houses_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/production_screen_seams.h"
#include "base/rules/residents.h"
#include "base/pages/residents_screen.h"
#include "base/rules/training_hall.h"
#include "base/pages/training_screen.h"
#include "base/pages/training_screen.h"
#include "base/pages/workers_screen.h"
#include "core/flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "data/magic_study.h"
#include "data/maps_db.h"
#include "g3d/act_archive.h"
#include "g3d/act_archive_seams.h"
#include "g3d/geometry.h"
#include "g3d/grp3d_device.h"
#include "g3d/model_cache.h"
#include "g3d/renderer.h"
#include "g3d/wld_loader.h"
#include "gfx2d/big5_gb_table.h"
#include "gfx2d/cddraw.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/memoryer.h"
#include "platform/display.h"
#include "platform/window.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_list.h"
#include "g3d/effects/effect_manager.h"
#include "platform/display_seams.h"
#include "script/talk_queue.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/field/village_scene.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/sample_base.h"
#include "tests/fixtures/sample_models.h"
#include "tests/g3d/model_folder.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/fixtures/wld_kit.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/platform/raster/reference_image.h"
#include "ui/menu/menu_system.h"
#include "ui/text_draw.h"
#include "ui/window_frame.h"

namespace {
using namespace base_test;

enum : std::uint16_t { fire = 150, ice, sword, herb };
constexpr std::uint16_t recipe_flag = 900;

struct FontRow {
  GlyphFont* font;
  int size, advance;
};
const FontRow page_fonts[] = {{&base_font_20, 20, 20}, {&base_font_12, 12, 14}, {&base_font_14, 14, 14},
                              {&base_font_15, 15, 15}, {&base_font_16, 16, 18}, {&base_font_18, 18, 18}};

class BaseFrames : public BaseTest {
 protected:
  // The objects but one treasure, the bell, that costs 10 money, and the treasure workshop's
  // first recipe, which makes it while its flag is set.
  void make_bell_recipe(std::uint16_t bell) {
    using fixtures::ObjectRecord;
    std::vector<ObjectRecord> objects(bell, ObjectRecord::empty_record());
    objects[bell - 1] = ObjectRecord().name("bell").kind(206).costs(0, 0, 0, 10);
    use_objects(objects);
    fixtures::MapsDat db;
    db.recipes[3] = {{1, recipe_flag, {bell}}};
    write("maps.dat", fixtures::maps_dat(db));
    open_maps_data();
    set_flag(recipe_flag);
  }
  BaseFrames() {
    using fixtures::ObjectRecord;
    std::vector<ObjectRecord> objects(herb, ObjectRecord::empty_record());
    objects[wolf - 1] = ObjectRecord().name("wolf").kind(111).level(3).skill_need(2, 0, 1, 0).teach_spell(fire);
    objects[bear - 1] = ObjectRecord().name("bear").kind(112).level(5).skill_need(0, 3, 0, 1).teach_spell(ice);
    objects[fox - 1] = ObjectRecord().name("fox").kind(113).level(1).skill_need(1, 1, 1, 1);
    objects[fire - 1] = ObjectRecord().name("fire").kind(300).level(1).study_goal(100).help("burns");
    objects[ice - 1] = ObjectRecord().name("ice").kind(300).level(1).study_goal(200).help("freezes");
    objects[sword - 1] = ObjectRecord().name("sword").kind(101).costs(0, 0, 0, 20).materials({herb, 0, 0, 0, 0});
    objects[herb - 1] = ObjectRecord().name("herb").kind(201);
    use_objects(objects);
    const std::string act = (dir.path() / "ACT").string();
    std::filesystem::create_directories(act);
    kit::write_act_archives(act, fixtures::base_page_act_blocks());
    kit::write_tsw_archives(act, fixtures::base_page_pictures());
    platform::reset_display_config();
    window_ = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480);
    ok_ = d3d_device.init(window_, &display_device, 0, DDRAW_WINDOWED, 2, 640, 480, 16) == 1 &&
          renderer.init(&d3d_device) == 1;
    renderer.set_viewport(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
    Set_3dActPath(act.c_str());
    Memoryer_SetPath(act.c_str());
    ok_ = ok_ && Init_3dAct() == 1 && Init_Memoryer() == 1;
    Set_3dActRenderer(&renderer);
    fake_font::install();
    for (const FontRow& f : page_fonts) {
      f.font->init(&display_device);
      f.font->set_font(kGameFontFace, f.size);
      f.font->set_advance(f.advance);
    }
    init_big5_gb();
    for (int i = 0; i < text_colour_count; ++i) text_colours[i] = rgb_to_rgb555(text_colour_table[i]);
    mouse_keyboard_lock = 1;
    renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0);
    std::copy(std::begin(kind_unlocked), std::end(kind_unlocked), unlocked_before_);
  }
  ~BaseFrames() override {
    std::copy(std::begin(unlocked_before_), std::end(unlocked_before_), kind_unlocked);
    build_list_top = build_list_count = selected_kind = 0;
    reset_training_screen();
    reset_production_screens();
    reset_residents_screen();
    reset_formation_selection();
    formation_state = formation_choose;
    formation_count = 0;
    worker_substate = idle_count = 0;
    worker_slot = 1;
    reset_idle_list();
    selected_house_id = picked_house_id = 0;
    base_sub_mode = 0;  // a production page left open would hold the next test's base camp
    free_magic_study();
    current_study = MagicStudy{};
    for (ItemNode& n : party_magic) n = ItemNode{};
    free_item_list(&party_bag);
    clear_flag(recipe_flag);
    close_maps_data();
    mouse_keyboard_lock = 0;
    for (const FontRow& f : page_fonts) f.font->release();
    fake_font::uninstall();
    Close_3dAct();
    Close_Memoryer();
    renderer.release();
    d3d_device.release();
    display_device.release();
    platform::free_window(window_);
  }
  void expect_reference(const char* name) {
    ASSERT_TRUE(ok_);
    EXPECT_EQ(test_support::compare_with_reference(name, test_support::back_frame()), "");
  }
  // The weapons page of a workshop listing the recipes, with an order of one open on the first
  // (its herb paid from three).
  ProductionScreen& weapons_order(std::vector<std::uint16_t> recipes) {
    fixtures::MapsDat db;
    db.recipes[1] = {{1, recipe_flag, std::move(recipes)}};
    write("maps.dat", fixtures::maps_dat(db));
    open_maps_data();
    set_flag(recipe_flag);
    picked_house_id = built_house(house_weapons_1, 0, 0)->id;
    base_sub_mode = base_weapons;
    party_money = 100;
    add_item(&party_bag, herb, 3, 2);
    ProductionScreen& s = production_screen(base_weapons);
    list_production_recipes(s, production_family(base_weapons));
    open_production_order(s, production_family(base_weapons));
    return s;
  }
  // The pixels of the back buffer inside [x0, x1) x [y0, y1), row by row.
  static std::vector<std::uint16_t> region(int x0, int y0, int x1, int y1) {
    const test_support::Frame565 f = test_support::back_frame();
    std::vector<std::uint16_t> out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(f.pixels[std::size_t(y * 640 + x)]);
    return out;
  }
  // The camera settled over the build grid's middle at the pitch and distance.
  static void look_down_on_the_grid(float pitch, float distance) {
    set_base_camera({base_origin_x, 350, base_origin_z, pitch, 0, 0, distance, distance});
    for (int i = 0; i < 200; ++i) base_camera.update();
    base_camera.apply_view();
  }
  static void clear_screen() { renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0); }
  // Whether drawing once more leaves the frame as it was: what it draws stands there already.
  static bool unchanged_by(const std::function<void()>& draw) {
    const std::vector<std::uint16_t> before = test_support::back_frame().pixels;
    draw();
    return test_support::back_frame().pixels == before;
  }
  // The houses page's upgrade box on a formation ground of level 1, the party rich, the box's
  // button not lit.
  static void ground_upgrade_box() {
    rich();
    built_house(house_formation, 0, 0);
    build_house_table();
    list_row = 1;
    houses_state = houses_upgrade;
    confirm_choice = 0;
  }
  // The selection frames share one pulse; a test that drew frames draws on out of sight to the
  // end of the pulse's cycle, so that every test finds it as the program starts it.
  static void finish_pulse_cycle(int drawn) {
    SelectPulse pulse;
    int cycle = 0;
    do {
      pulse.step();
      ++cycle;
    } while (pulse.value != 0 || !pulse.rising);
    for (int i = drawn % cycle; i != 0 && i < cycle; ++i) draw_select_frame(-1000, -1000, 1, 1);
  }
  // The detail panels 12-15 (a dwelling's, a workshop's, a ground's, the hall's) replaced by
  // borrowed_panels, pictures of the kit's that differ from each other.
  static constexpr int borrowed_panels[] = {16, 18, 23, 24};
  void borrow_detail_panels() {
    auto blocks = fixtures::base_page_act_blocks();
    const auto scripts = fixtures::base_page_scripts()[base_panel_act];
    std::vector<std::vector<std::uint8_t>> panels(std::size_t(scripts.rbegin()->first) + 1);
    for (const auto& [qq, script] : scripts) panels[std::size_t(qq)] = script;
    for (int i = 0; i < 4; ++i) panels[std::size_t(12 + i)] = panels[std::size_t(borrowed_panels[i])];
    blocks[base_panel_act] = kit::act_block(panels);
    Close_3dAct();
    kit::write_act_archives((dir.path() / "ACT").string(), blocks);
    ASSERT_EQ(Init_3dAct(), 1);
  }
  // Three corners of the detail panel at (260, 42).
  static std::vector<std::uint16_t> detail_corners() {
    const test_support::Frame565 f = test_support::back_frame();
    return std::vector<std::uint16_t>{f.pixels[std::size_t(42 * 640 + 260)],
                                      f.pixels[std::size_t((42 + 397) * 640 + 260 + 3)],
                                      f.pixels[std::size_t((42 + 395) * 640 + 260 + 320)]};
  }
  // The box {x0, y0, x1, y1} of the pixels that differ between two images width pixels wide.
  static std::vector<int> changed_box(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                                      int width) {
    int x0 = width, y0 = int(a.size()) / width, x1 = -1, y1 = -1;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) {
        const int x = int(i) % width, y = int(i) / width;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
      }
    return {x0, y0, x1, y1};
  }
  // The pages that tell a help (a resident's, a house kind's, a spell's, a recipe's), on a
  // settlement of a dwelling (the wolf and the bear, who teaches ice, a spell not learned yet), a
  // thatch, a training hall and a smithy whose recipe makes the sword, with fire learned.
  struct HelpPage {
    const char* page;
    std::function<void()> draw;
  };
  std::vector<HelpPage> help_pages() {
    unlock_only({house_thatch});
    put(built_house(house_brick, 0, 0), {wolf, bear});
    HouseRecord* thatch = built_house(house_thatch, 0, 4);
    HouseRecord* hall = built_house(house_training, 9, 0);
    MagicStudy learned{};
    learned.spell_id = fire, learned.goal = learned.progress = 100, learned.learned = 1;
    add_magic_study(&learned);
    HouseRecord* smithy = built_house(house_weapons_1, 4, 8);
    fixtures::MapsDat db;
    db.recipes[1] = {{1, recipe_flag, {sword}}};
    write("maps.dat", fixtures::maps_dat(db));
    open_maps_data();
    set_flag(recipe_flag);
    return {{"residents' details",
             [] {
               count_resident_rows();
               residents_row = 1, residents_top = 0, residents_state = residents_details;
               draw_residents_screen();
             }},
            {"build list",
             [] {
               build_list_top = 0, list_row = 1;
               draw_build_list_panel();
             }},
            {"houses' detail",
             [thatch] {
               build_house_table();
               for (int i = 0; i < house_table_rows; ++i)
                 if (house_table[std::size_t(i)].id == thatch->id) list_row = i + 1;
               houses_state = houses_list;
               draw_houses_panel();
             }},
            {"training hall",
             [hall] {
               picked_house_id = hall->id;
               training_page = training_masters, training_cursor = 1;
               draw_training_hall();
             }},
            {"magic page",
             [] {
               training_page = training_magic, magic_focus = magic_learned;
               draw_magic_page();
             }},
            {"weapons' recipe", [smithy] {
               picked_house_id = smithy->id, base_sub_mode = base_weapons;
               ProductionScreen& s = production_screen(base_weapons);
               s.cursor = 1, s.top = 0;
               list_production_recipes(s, production_family(base_weapons));
               draw_production_screen();
             }}};
  }
  // The page's frame with every help of the objects (the wolf's, fire's, ice's, the sword's, the
  // thatch kind's) reading `help`, drawn after a frame that set its lists' counts.
  std::vector<std::uint16_t> page_with_help(const HelpPage& page, const std::string& help) {
    std::vector<fixtures::ObjectRecord> objects(herb, fixtures::ObjectRecord::empty_record());
    objects[sword - 1] = fixtures::ObjectRecord().name("sword").kind(101).costs(0, 0, 0, 20).help(help);
    objects[herb - 1] = fixtures::ObjectRecord().name("herb").kind(201);
    objects[wolf - 1] = fixtures::ObjectRecord().name("wolf").kind(111).level(3).teach_spell(fire).help(help);
    objects[bear - 1] = fixtures::ObjectRecord().name("bear").kind(111).level(3).teach_spell(ice);
    objects[fire - 1] = fixtures::ObjectRecord().name("fire").kind(300).level(1).study_goal(100).help(help);
    objects[ice - 1] = fixtures::ObjectRecord().name("ice").kind(300).level(1).study_goal(100).help(help);
    fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
    objects[9901 - 1] = fixtures::ObjectRecord().name("house 1").help(help);
    write_objects(objects);
    page.draw();
    clear_screen();
    page.draw();
    return test_support::back_frame().pixels;
  }
  // The help pages' states back as the program starts them.
  static void leave_help_pages() {
    base_sub_mode = 0;
    residents_state = residents_list, residents_row = 0;
    houses_state = 0;
    training_page = training_masters;
    picked_house_id = 0;
    list_row = 1;
  }
  // The build list offers these kinds only; the test's end gives back the kinds it found.
  static void unlock_only(std::initializer_list<int> kinds) {
    std::fill(std::begin(kind_unlocked), std::end(kind_unlocked), 0);
    for (int k : kinds) kind_unlocked[k - 1] = 1;
  }
  // Monster `armed`, whose record is `record`, posed on the sample monster's model (its hand is
  // tagged 0) in `models`, made after the objects since they set the model folder, and a plain
  // animation for each act of `plain_acts`; the archives are opened. False when a step failed.
  bool pose_armed_monster(std::optional<test_support::ModelFolder>& models, std::uint16_t armed,
                          fixtures::ObjectRecord record, std::initializer_list<std::uint16_t> plain_acts) {
    std::vector<fixtures::ObjectRecord> objects(armed, fixtures::ObjectRecord::empty_record());
    objects[armed - 1] = std::move(record);
    use_objects(objects);
    if (!ok_) return false;
    models.emplace();
    models->write_indexes();
    models->write_model(kit::sample_monster_model, kit::ply_file(kit::monster_model(10001)));
    if (SFLB_InitPolyMemory() != 1) return false;
    Close_3dAct();
    auto blocks = fixtures::base_page_act_blocks();
    std::vector<std::vector<std::uint8_t>> pose(base_model_qq + 1);
    pose[base_model_qq] = kit::act_script("RF " + std::to_string(kit::sample_monster_model) + "; TP 0; PA 0; ED; OV");
    blocks[armed] = kit::act_block(pose);
    for (std::uint16_t act : plain_acts)
      blocks[act] = kit::act_block({kit::act_script("TP 0; PA 0; ED; O2"), kit::act_script("TP 0; PA 0; ED; O2")});
    kit::write_act_archives((dir.path() / "ACT").string(), blocks);
    return Init_3dAct() == 1;
  }
  platform::Window* window_ = nullptr;
  bool ok_ = false;
  int unlocked_before_[17] = {};
};

TEST_F(BaseFrames, TheWorkersPageShowsTheHighlightedWorkersCard) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home, 0);
  assign_worker(shop, home, 1);
  selected_house_id = shop->id;
  worker_substate = workers_remove;
  worker_slot = 2;
  draw_workers_screen();
  EXPECT_EQ(shop->skill_totals[1], 3);
  expect_reference("base_workers_card");
  finish_pulse_cycle(1);
}

// Choosing a worker: the idle residents one a row, 25 pixels apart, the first highlighted with
// its card, against the reference frame.
TEST_F(BaseFrames, TheIdleListShowsEachIdleResidentOnARow) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  selected_house_id = shop->id;
  worker_substate = workers_choose;
  residents_top = 0, residents_row = 1;
  draw_workers_screen();  // the card follows the idle count of the frame before
  clear_screen();
  draw_workers_screen();
  expect_reference("base_workers_idle_list");
  residents_row = 0;
  selected_house_id = 0;
}

// With the exit row highlighted the card is that of the resident at the top plus row 0: none at
// the list's top, the one just above the visible rows once the list has scrolled.
TEST_F(BaseFrames, TheExitRowOfAScrolledIdleListShowsTheCardAboveTheRows) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  selected_house_id = shop->id;
  worker_substate = workers_choose;
  residents_row = 0;
  std::vector<std::uint16_t> heading[2];
  for (int top : {0, 1}) {
    residents_top = top;
    clear_screen();
    draw_workers_screen();
    heading[top] = region(260 + 55, 42 + 235, 260 + 200, 42 + 255);  // "閒置居民資料"
  }
  clear_screen();
  const std::vector<std::uint16_t> blank = region(260 + 55, 42 + 235, 260 + 200, 42 + 255);
  EXPECT_EQ(heading[0], blank) << "no card at the list's top";
  EXPECT_NE(heading[1], blank) << "the card of the resident above the rows";
  residents_top = 0;
}

// While a worker is chosen from an idle row, the card shows the skills the workshop would have
// (the row under its totals) only while the workshop has room: with four workers of five it
// differs from the exit row's card, with five it is the exit row's.
TEST_F(BaseFrames, WhileChoosingTheSkillPreviewShowsOnlyWhileTheWorkshopHasRoom) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox, wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  ASSERT_EQ(shop->capacity, 5);
  selected_house_id = shop->id;
  worker_substate = workers_choose;
  residents_top = 0;
  auto preview_row = [](int row) {
    residents_row = row;
    draw_workers_screen();  // the idle count the preview reads is the frame's before
    clear_screen();
    draw_workers_screen();
    return region(260 + 30, 42 + 36, 260 + 340, 42 + 54);
  };
  for (int slot = 0; slot < 5; ++slot) {
    assign_worker(shop, home, slot);
    if (slot < 3) continue;
    SCOPED_TRACE(testing::Message() << slot + 1 << " workers");
    const bool room = slot + 1 < shop->capacity;
    EXPECT_EQ(preview_row(1) != preview_row(0), room);
  }
  residents_row = 0;
  selected_house_id = 0;
}

// The skill preview under the totals follows the highlighted idle resident in the very frame the
// highlight moves onto it: the numbers drawn are those a settled frame of that row shows.
TEST_F(BaseFrames, TheSkillPreviewFollowsTheHighlightInTheFrameItMoves) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  selected_house_id = shop->id;
  worker_substate = workers_choose;
  residents_top = 0;
  const auto frame_on = [](int row) {
    residents_row = row;
    clear_screen();
    draw_workers_screen();
    return region(260 + 30, 42 + 36, 260 + 340, 42 + 54);
  };
  std::vector<std::uint16_t> settled[4];
  for (int row = 1; row <= 3; ++row) {
    frame_on(row);
    settled[row] = frame_on(row);
  }
  ASSERT_NE(settled[1], settled[2]);
  ASSERT_NE(settled[2], settled[3]);
  ASSERT_NE(settled[3], settled[1]);
  const struct {
    int from, to;
  } moves[] = {{1, 2}, {2, 3}, {3, 1}};
  for (const auto& m : moves) {
    frame_on(m.from);
    EXPECT_EQ(frame_on(m.to), settled[m.to]) << "from row " << m.from << " to row " << m.to;
  }
  residents_row = 0;
  selected_house_id = 0;
}

// On the sample's page camera each page stands its models where its figures are, each turned
// and sized as the page has it, against the reference frames: the workshop's five workers in a
// row bending back and the idle resident beside its card; the resident's card and the details
// page's; the formation ground's five members in their boxes, and the candidate on its card; the
// house kind's turning copy on the build list, on the houses page and in the upgrade preview.
TEST_F(BaseFrames, EachPagesModelsStandInTheirPlaces) {
  ASSERT_TRUE(ok_);
  test_support::ModelFolder models;
  models.write_indexes();
  constexpr std::uint16_t house_model = 3110;
  models.write_model(kit::sample_monster_model, kit::ply_file(kit::monster_model(10001)));
  models.write_model(house_model, kit::ply_file(kit::box_model(150, 100, 80, 10001, 1, 0xFFFF2020)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  Close_3dAct();
  auto blocks = fixtures::base_page_act_blocks();
  std::vector<std::vector<std::uint8_t>> pose(base_model_qq + 1);
  pose[base_model_qq] = kit::act_script("RF " + std::to_string(kit::sample_monster_model) + "; TP 0; PA 0; ED; OV");
  for (std::uint16_t m : {wolf, bear, fox}) blocks[m] = kit::act_block(pose);
  const auto copy = kit::act_script("RF " + std::to_string(house_model) + "; TP 0; PA 0; ED; OV");
  for (std::uint16_t act = 9901; act <= 9923; ++act) blocks[act] = kit::act_block({copy, copy});
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, wolf, bear, wolf, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  for (int s = 0; s < 5; ++s) assign_worker(shop, home, s);
  unlock_only({house_thatch});
  const auto camera = base_camera;
  set_base_camera({fixtures::sample_base_box_max_x, 100, fixtures::sample_base_box_max_z, 16, 0, 0, 8000, 8000});
  for (int i = 0; i < 200; ++i) base_camera.update();
  base_camera.apply_view();
  renderer.set_no_cull(1);  // as the camp draws, and as far
  renderer.set_viewport(0, 0, 640, 480, 10.0f, 200.0f, 50000.0f);
  const struct { const char* reference; std::function<void()> draw; } cases[] = {
      {"base_models_workers", [shop] {
         selected_house_id = shop->id;
         worker_substate = workers_choose, residents_top = 0, residents_row = 1;  // the idle fox
         count_idle_residents();  // as the frame before counted them
         draw_workers_screen();
       }},
      {"base_models_resident", [] {
         count_resident_rows();
         residents_top = 0, residents_row = 6, residents_state = residents_list;  // the fox
         draw_residents_screen();
       }},
      {"base_models_details", [] {
         residents_state = residents_details;
         draw_residents_screen();
       }},
      {"base_models_formation", [] {
         reset_settlement();
         HouseRecord* dwelling = built_house(house_brick, 0, 0);
         put(dwelling, {wolf, bear, wolf, bear, wolf, fox});
         HouseRecord* ground = built_house(house_formation, 9, 0);
         ground->level = ground->capacity = 5;
         picked_house_id = ground->id;
         for (int p = 1; p <= 5; ++p) add_formation_member(ground, p, dwelling, p - 1);
         build_escort_data();
         count_formation_candidates();
         formation_state = formation_choose, formation_top = 0, formation_row = 0;
         draw_formation_screen();
       }},
      {"base_models_candidate", [] {
         formation_row = 1;  // the fox
         draw_formation_screen();
       }},
      {"base_models_build_list", [] {
         hud_icon_angle = 29;
         build_list_top = 0, list_row = 1;
         build_list_count = 1;  // as the frame before counted the kinds
         draw_build_list_panel();
       }},
      {"base_models_houses_detail", [] {
         reset_settlement();
         built_house(house_thatch, 0, 0);
         build_house_table();
         hud_icon_angle = 29;
         list_row = 1, houses_state = houses_list;
         draw_houses_panel();
       }},
      {"base_models_upgrade_preview", [] {
         reset_settlement();
         rich();
         built_house(house_formation, 0, 0);
         build_house_table();
         hud_icon_angle = 29;
         list_row = 1, houses_state = houses_upgrade, confirm_choice = 0;
         draw_houses_panel();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    d3d_device.clear_z_buffer();
    renderer.draw_rect(0, 0, 640, 480, 0xFF000000, G3D_FAR_DEPTH);  // as the camp clears
    c.draw();
    renderer.present();  // the frame's 3D drawing reaches the screen
    expect_reference(c.reference);
  }
  houses_state = 0;
  residents_state = residents_list, residents_row = 0;
  formation_row = 0;
  formation_count = 0;
  renderer.set_viewport(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
  renderer.set_no_cull(0);
  base_camera = camera;
  selected_house_id = picked_house_id = 0;
  FreePolyMemory(255);
}

// A worker stands in the scene behind its card: on the sample's page camera the first worker's
// model fills part of its card's figure box (x 285-345, y 100-235), which is bare without it.
TEST_F(BaseFrames, TheFirstWorkerStandsInItsCardsFigureBox) {
  ASSERT_TRUE(ok_);
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_monster_model, kit::ply_file(kit::monster_model(10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  Close_3dAct();
  auto blocks = fixtures::base_page_act_blocks();
  std::vector<std::vector<std::uint8_t>> pose(base_model_qq + 1);
  pose[base_model_qq] = kit::act_script("RF " + std::to_string(kit::sample_monster_model) + "; TP 0; PA 0; ED; OV");
  blocks[wolf] = kit::act_block(pose);
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  selected_house_id = shop->id;
  worker_substate = workers_choose, residents_row = 0;
  const auto camera = base_camera;
  set_base_camera({fixtures::sample_base_box_max_x, 100, fixtures::sample_base_box_max_z, 16, 0, 0, 8000, 8000});
  for (int i = 0; i < 200; ++i) base_camera.update();
  base_camera.apply_view();
  renderer.set_no_cull(1);  // as the camp draws, and as far
  renderer.set_viewport(0, 0, 640, 480, 10.0f, 200.0f, 50000.0f);
  auto lit_in_box = [] {
    renderer.draw_rect(0, 0, 640, 480, 0xFF000000, G3D_FAR_DEPTH);  // as the camp clears
    draw_workers_screen();
    renderer.present();  // the frame's 3D drawing reaches the screen
    const std::vector<std::uint16_t> box = region(285, 100, 345, 235);
    return std::count_if(box.begin(), box.end(), [](std::uint16_t p) { return p != 0; });
  };
  EXPECT_EQ(lit_in_box(), 0) << "no worker yet";
  assign_worker(shop, home, 0);
  EXPECT_GT(lit_in_box(), 200);
  renderer.set_viewport(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
  renderer.set_no_cull(0);
  base_camera = camera;
  selected_house_id = 0;
  FreePolyMemory(255);
}

// A worker's data card names its kind from maps.dat at Q + (150, 298), right of the kind's
// picture, as the same text drawn there alone; without a name there nothing is drawn there.
TEST_F(BaseFrames, TheWorkersCardNamesItsKind) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home, 0);
  selected_house_id = shop->id;
  worker_substate = workers_remove;
  worker_slot = 1;
  auto name_place = [] { return region(260 + 150, 42 + 298, 260 + 200, 42 + 314); };
  clear_screen();
  const std::vector<std::uint16_t> blank = name_place();
  draw_workers_screen();
  EXPECT_EQ(name_place(), blank) << "no kind names";
  fixtures::MapsDat db;
  db.type_names.push_back({111, "beast"});
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  clear_screen();
  draw_workers_screen();
  const std::vector<std::uint16_t> drawn = name_place();
  EXPECT_NE(drawn, blank) << "the kind's name";
  clear_screen();
  draw_bold(base_font_16, 260 + 150, 42 + 298, "beast", 15);
  EXPECT_EQ(drawn, name_place()) << "bold, colour 15, at Q + (150, 298)";
  finish_pulse_cycle(2);
}

TEST_F(BaseFrames, TheWeaponsPageShowsTheOrderPanel) {
  ProductionScreen& s = weapons_order({sword});
  production_plus(s);
  ASSERT_EQ(s.quantity, 2);
  draw_production_screen();
  expect_reference("base_order_panel");
}

// The list's thumb and selection bar show the list as the last frame's pass left it: a page
// whose recipes no pass has listed yet draws its rows without them in its first frame, and with
// them from the next frame on.
TEST_F(BaseFrames, TheWeaponsPagesBarAndThumbShowTheLastFramesList) {
  ASSERT_TRUE(ok_);
  fixtures::MapsDat db;
  db.recipes[1] = {{1, recipe_flag, {sword, sword}}};
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  set_flag(recipe_flag);
  picked_house_id = built_house(house_weapons_1, 0, 0)->id;
  base_sub_mode = base_weapons;
  ASSERT_TRUE(production_screen(base_weapons).rows.empty());
  const auto frame = [] {
    clear_screen();
    draw_production_screen();
    return std::pair{region(27 + 20, 42 + 75, 27 + 180, 42 + 100),  // the first row's bar
                     region(27 + 194, 42 + 88, 27 + 205, 42 + 348)};  // the thumb's track
  };
  const auto first = frame(), second = frame(), third = frame();
  EXPECT_EQ(production_screen(base_weapons).rows.size(), 2u);
  EXPECT_NE(first.first, second.first) << "the bar comes with the second frame";
  EXPECT_NE(first.second, second.second) << "the thumb comes with the second frame";
  EXPECT_EQ(second, third);
}

// Without an order the weapons page's detail shows the highlighted piece's costs, skills and
// materials, each material's name and count in a row of its own.
TEST_F(BaseFrames, TheWeaponsPagesDetailShowsThePiecesCostsSkillsAndMaterials) {
  ProductionScreen& s = weapons_order({sword});
  cancel_production_order(s);
  ASSERT_EQ(s.state, production_list);
  clear_screen();
  draw_production_screen();
  expect_reference("base_weapons_detail");
}

// With an order open, the rows below the ordered piece are drawn after the panel and its dim,
// the piece's row and the rows above it before: a row's name drawn once more in its colour
// leaves a row at full brightness as it was and changes a dimmed one. On a scrolled page the
// rows are counted from the page's top row.
TEST_F(BaseFrames, TheRowsBelowTheOrderedPieceStandOverThePanelsDim) {
  struct Line {
    int line;  // 1-based on the visible page
    const char* name;
    bool bright;
  };
  const struct {
    const char* name;
    std::vector<std::uint16_t> recipes;
    int top, cursor;
    std::vector<Line> lines;
  } cases[] = {
      {"the first row ordered", {sword, herb}, 0, 1, {{1, "sword", false}, {2, "herb", true}}},
      {"the second row of a scrolled page ordered", {herb, herb, sword, herb, herb}, 1, 2,
       {{1, "herb", false}, {2, "sword", false}, {3, "herb", true}, {4, "herb", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_production_screens();
    reset_settlement();
    free_item_list(&party_bag);
    close_maps_data();
    ProductionScreen& s = production_screen(base_weapons);
    s.top = c.top, s.cursor = c.cursor;
    weapons_order(c.recipes);
    ASSERT_EQ(s.state, production_order);
    ASSERT_EQ(s.piece.object_id, sword);
    clear_screen();
    draw_production_screen();
    for (const Line& l : c.lines) {
      SCOPED_TRACE(l.line);
      const int y = 42 + 83 + 25 * (l.line - 1);
      const std::vector<std::uint16_t> drawn = region(27 + 30, y - 5, 27 + 140, y + 17);
      draw_bold(base_font_16, 27 + 33, y, l.name, 15);
      EXPECT_EQ(region(27 + 30, y - 5, 27 + 140, y + 17) == drawn, l.bright) << "bright, not dimmed";
    }
  }
  base_sub_mode = 0;
}

// A piece of a level is listed in colour 29 with shadow colour 30, bold outline, above a piece
// of level 0; the cursor on a row whose record cannot be read shows the rows and no detail.
TEST_F(BaseFrames, ALevelsPieceIsListedInItsColourAndAnUnreadableRowShowsNoDetail) {
  using fixtures::ObjectRecord;
  constexpr std::uint16_t rare = herb + 1, unreadable = 4000;
  std::vector<ObjectRecord> objects(rare, ObjectRecord::empty_record());
  objects[sword - 1] = ObjectRecord().name("sword").kind(101).costs(0, 0, 0, 20);
  objects[rare - 1] = ObjectRecord().name("rare").kind(101).level(1).costs(0, 0, 0, 20);
  use_objects(objects);
  fixtures::MapsDat db;
  db.recipes[1] = {{1, recipe_flag, {rare, sword, unreadable}}};
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  set_flag(recipe_flag);
  picked_house_id = built_house(house_weapons_1, 0, 0)->id;
  base_sub_mode = base_weapons;
  party_money = 100;
  ProductionScreen& s = production_screen(base_weapons);
  for (const int cursor : {1, 3}) {
    SCOPED_TRACE(cursor);
    s.cursor = cursor;
    clear_screen();
    draw_production_screen();
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_TRUE(unchanged_by([] {
      base_font_16.set_shadow_color(text_colours[30]);
      draw_text_at(base_font_16, 27 + 33, 42 + 83, "rare", text_colours[29], GLYPH_BOLD_OUTLINE);
      base_font_16.set_shadow_color(0);
    })) << "the piece of a level";
    EXPECT_TRUE(unchanged_by([] { draw_bold(base_font_16, 27 + 33, 42 + 108, "sword", 15); })) << "the piece of level 0";
    EXPECT_EQ(unchanged_by([] { draw_base_sprite(base_icon_act, 33, 260 + 30, 42 + 43); }), cursor == 1)
        << "the detail's money icon shows only for a readable row";
  }
  base_sub_mode = 0;
}

// A treasure's order asks in the confirmation box at (215, 280), "確定生產此法寶嗎?" with the
// confirm button lit.
TEST_F(BaseFrames, ATreasuresOrderAsksInTheConfirmationBox) {
  constexpr std::uint16_t bell = 160;
  make_bell_recipe(bell);
  picked_house_id = built_house(house_treasure_1, 0, 0)->id;
  production_recipe_key = 1;
  base_sub_mode = base_treasures;
  party_money = 100;
  ProductionScreen& s = production_screen(base_treasures);
  list_production_recipes(s, production_family(base_treasures));
  open_production_order(s, production_family(base_treasures));
  ASSERT_EQ(s.state, production_order);
  clear_screen();
  draw_production_screen();
  // The box drawn once more at its place leaves it as it was (its dim falls outside it).
  const auto box = [] { return region(215, 280, 215 + 220, 280 + 110); };
  const std::vector<std::uint16_t> shown = box();
  draw_yes_no_box(215, 280, 40, 18, "\xBD\x54\xA9\x77\xA5\xCD\xB2\xA3\xA6\xB9\xAA\x6B\xC4\x5F\xB6\xDC\x3F", 0);
  EXPECT_TRUE(box() == shown);
  base_sub_mode = 0;
}

// Every box that asks or offers commands dims the whole screen behind it evenly, the top row
// and the four corners too: black at alpha 0x50 turns white into 175 grey (0xAD75).
TEST_F(BaseFrames, EveryBoxsDimCoversTheWholeScreen) {
  const struct {
    const char* box;
    std::function<void()> draw;
  } boxes[] = {
      {"the order panel", [&] { weapons_order({sword}), draw_production_screen(); }},
      {"the residents' commands", [] { residents_state = residents_commands, draw_residents_screen(); }},
      {"the expel question", [] { residents_state = residents_expel, draw_residents_screen(); }},
      {"the upgrade preview", [] { ground_upgrade_box(), draw_houses_panel(); }},
      {"the demolish question", [] { ground_upgrade_box(), houses_state = houses_demolish, draw_houses_panel(); }},
      {"the build question", [] { draw_build_confirm(); }},
      {"the master's question", [] { training_page = training_ask_withdraw, draw_training_hall(); }},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box);
    renderer.draw_rect(0, 0, 640, 480, 0xFFFFFFFF, 0);
    b.draw();
    const test_support::Frame565 f = test_support::back_frame();
    for (int x : {0, 320, 639})
      for (int y : {0, 479}) EXPECT_EQ(f.pixels[std::size_t(640 * y + x)], 0xAD75) << x << ", " << y;
  }
  base_sub_mode = 0;
  houses_state = 0;
  training_page = training_masters;
}

// Each family's frame lists its own recipe category: 1 weapons, 2 armour, 0 items, 3 treasures.
TEST_F(BaseFrames, EachFamilysFrameListsItsOwnRecipes) {
  fixtures::MapsDat db;
  db.recipes[0] = {{1, recipe_flag, {herb, herb, herb}}};
  db.recipes[1] = {{1, recipe_flag, {herb}}};
  db.recipes[2] = {{1, recipe_flag, {herb, herb}}};
  db.recipes[3] = {{1, recipe_flag, {herb, herb, herb, herb}}};
  write("maps.dat", fixtures::maps_dat(db));
  open_maps_data();
  set_flag(recipe_flag);
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);
  picked_house_id = shop->id;
  const struct { int sub_mode; std::size_t rows; } cases[] = {
      {base_weapons, 1}, {base_armour, 2}, {base_items, 3}, {base_treasures, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub_mode);
    base_sub_mode = c.sub_mode;
    draw_production_screen();
    EXPECT_EQ(production_screen(c.sub_mode).rows.size(), c.rows);
  }
  base_sub_mode = 0;
}

TEST_F(BaseFrames, TheTrainingHallListsItsMasterAndACandidate) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  HouseRecord* hall = built_house(house_training, 9, 0);
  picked_house_id = hall->id;
  list_masters();
  ASSERT_EQ(choose_master(1), 1);
  current_study.progress = 40;
  training_cursor = 2;
  draw_training_hall();
  ASSERT_EQ(master_count, 2);
  expect_reference("base_training_list");
}

// A master list of fourteen scrolled down a row shows its second master on the first row
// (L + (33, 83) to L + (180, 100)); without masters that row is bare.
TEST_F(BaseFrames, AScrolledMasterListStartsOnItsFirstRow) {
  HouseRecord* hall = built_house(house_training, 9, 0);
  picked_house_id = hall->id;
  training_top = 1, training_cursor = 6;  // the bar well below the first row
  const auto first_row = [] { return region(27 + 33, 42 + 83, 27 + 180, 42 + 100); };
  clear_screen();
  draw_training_hall();
  ASSERT_EQ(master_count, 0);
  const std::vector<std::uint16_t> bare = first_row();
  std::vector<fixtures::ObjectRecord> objects(fire, fixtures::ObjectRecord::empty_record());
  for (int m = 1; m <= 14; ++m)
    objects[std::size_t(m - 1)] = fixtures::ObjectRecord().name("t").kind(111).teach_spell(fire);
  objects[fire - 1] = fixtures::ObjectRecord().name("fire").kind(300).level(1).study_goal(100);
  use_objects(objects);
  for (int d = 0; d < 2; ++d) {
    HouseRecord* home = built_house(house_brick, 0, 4 * d);
    for (int m = 1; m <= 7; ++m) put(home, {std::uint16_t(7 * d + m)});
  }
  clear_screen();
  draw_training_hall();
  ASSERT_EQ(master_count, 14);
  EXPECT_FALSE(first_row() == bare);
  training_top = 0, training_cursor = 1;
}

// The hall's two questions stand in the same box with their own words: "是否替換?" asks to
// replace the master, "是否撤回?" to withdraw it; without a question no box is drawn.
TEST_F(BaseFrames, TheTrainingHallsQuestionsShowTheirOwnWords) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  HouseRecord* hall = built_house(house_training, 9, 0);
  picked_house_id = hall->id;
  list_masters();
  ASSERT_EQ(choose_master(1), 1);
  std::vector<std::uint16_t> shown[3];
  const int pages[] = {training_masters, training_ask_replace, training_ask_withdraw};
  for (int i = 0; i < 3; ++i) {
    training_page = pages[i];
    clear_screen();
    draw_training_hall();
    shown[i] = test_support::back_frame().pixels;
  }
  EXPECT_FALSE(shown[1] == shown[0]) << "the replace question is drawn";
  EXPECT_FALSE(shown[2] == shown[0]) << "the withdraw question is drawn";
  EXPECT_FALSE(shown[2] == shown[1]) << "each with its own words";
  // The withdraw question's box is the replace question's box with the other words.
  training_page = training_masters;
  clear_screen();
  draw_training_hall();
  draw_yes_no_box(215, 150, 70, 20, "\xAC\x4F\xA7\x5F\xBA\x4D\xA6\x5E?", question_choice);  // 是否撤回?
  EXPECT_TRUE(test_support::back_frame().pixels == shown[2]);
  training_page = training_masters;
}

// The developer's collision view (key S) draws the base world's collision triangles into the
// overview as wires: a big triangle under the camera shows its edges, not its inside.
TEST_F(BaseFrames, TheCollisionViewDrawsTheTrianglesAsWires) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  g3d_wld_free(&base_world);
  const float x0 = base_origin_x - 2000, x1 = base_origin_x + 2000, z0 = base_origin_z - 2000, z1 = base_origin_z + 2000;
  // Turned as the build grid's cells are, so that it faces the camera.
  base_world.Mask.lpCollTri.push_back({{x0, 350, z1}, {x1, 350, z1}, {base_origin_x, 350, z0}, {0, 1, 0}, 350});
  G3dVector centre{base_origin_x, 350, base_origin_z + 500, 1}, screen{};
  g3d_project_point(&centre, &screen);
  const std::size_t middle = std::size_t(std::lround(screen.y) - 30) * 640 + std::size_t(std::lround(screen.x));
  // The middle of the edge from the first corner to the third, at the triangle's height.
  G3dVector edge{(x0 + base_origin_x) / 2, 350, (z0 + z1) / 2, 1}, edge_screen{};
  g3d_project_point(&edge, &edge_screen);
  const long edge_x = std::lround(edge_screen.x), edge_y = std::lround(edge_screen.y) - 30;
  ASSERT_TRUE(edge_x > 0 && edge_x < 639 && edge_y > 0 && edge_y < 444) << edge_x << ", " << edge_y;
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  std::vector<std::uint16_t> shown[2];
  for (const int wire : {0, 1}) {
    base_collision_wire = wire;
    draw_base_camp();
    shown[wire] = region(0, 30, 640, 445);
  }
  GameMode = mode_field;
  EXPECT_FALSE(shown[0] == shown[1]) << "the edges";
  EXPECT_EQ(shown[1][middle], shown[0][middle]) << "not the inside";
  int edge_changed = 0;
  for (long y = edge_y - 1; y <= edge_y + 1; ++y)
    for (long x = edge_x - 1; x <= edge_x + 1; ++x)
      edge_changed += shown[1][std::size_t(y * 640 + x)] != shown[0][std::size_t(y * 640 + x)];
  EXPECT_GT(edge_changed, 0) << "an edge passes where its corners put it";
  base_collision_wire = 0;
  base_tooltip[0] = 0;
  g3d_wld_free(&base_world);
  base_camera = camera;
}

// The developer's key V writes the pointer's place at (205, 45) and the faces, frame rate and
// camera turns below it from x 105: what the text adds to the overview begins one pixel inside
// those places, where the glyphs' ink begins.
TEST_F(BaseFrames, TheDebugTextStandsInItsPlace) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  set_flag(flag_developer_keys);
  mouse_x = 620, mouse_y = 460;  // the pointer, which turns from frame to frame, away from the text
  std::vector<std::uint16_t> shown[2];
  for (int on : {0, 1}) {
    if (on) press_together(input_base_camp, {KeyCode(key_v)});
    EXPECT_EQ(base_debug_text, on);
    draw_base_camp();
    shown[on] = region(0, 0, 640, 200);
  }
  press_together(input_base_camp, {KeyCode(key_v)});
  clear_flag(flag_developer_keys);
  GameMode = mode_field;
  base_tooltip[0] = 0;
  base_camera = camera;
  mouse_x = mouse_y = 0;
  int top = 200, left = 640;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      if (shown[1][std::size_t(y * 640 + x)] != shown[0][std::size_t(y * 640 + x)])
        top = std::min(top, y), left = std::min(left, x);
  EXPECT_EQ(top, 46) << "the pointer's line";
  EXPECT_EQ(left, 106) << "the lines below";
}

// While a key moved the house last, the resting pointer picks no cell; once it moves it does.
TEST_F(BaseFrames, ThePointerPicksACellOnlyWhenNoKeyMovedLast) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(35, 8000);
  HouseRecord* h = add_house(house_weapons_1, 0, 0, 0, 0);
  // A pointer over some cell other than the anchor's.
  int px = -1, py = -1;
  for (int y = 40; y < 480 && px < 0; y += 20)
    for (int x = 20; x < 640 && px < 0; x += 20) {
      h->grid_row = h->grid_col = -1;
      pick_build_cell(h, x, y);
      if (h->grid_row >= 0) px = x, py = y;
    }
  ASSERT_GE(px, 0) << "no cell under any pointer";
  const int row = h->grid_row, col = h->grid_col;
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  mouse_x = drag_anchor[0] = px, mouse_y = drag_anchor[1] = py;
  for (const int lock : {1, 0}) {
    SCOPED_TRACE(lock);
    h->grid_row = h->grid_col = -1;
    mouse_keyboard_lock = lock;
    input_build_screen();
    EXPECT_EQ(h->grid_row, lock ? -1 : row);
    EXPECT_EQ(h->grid_col, lock ? -1 : col);
  }
  base_sub_mode = top_menu_page = build_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  base_camera = camera;
}

// The pointer over the middle of cell (row, column) picks that cell and puts the house on it
// (x0 - 1500 + 300 column, z0 + 1450 - 300 row); beside the grid, where a 15th column or a
// column before the first would be, it picks nothing.
TEST_F(BaseFrames, ThePointerPicksTheCellUnderItWithinTheGrid) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  HouseRecord* h = add_house(house_weapons_1, 0, 0, 0, 0);
  auto screen_of = [](int row, int col) {
    const G3dVector centre{base_origin_x - 2250 + 300 * col + 150, 351, base_origin_z + 1450 - 300 * row - 150, 1};
    G3dVector out{};
    g3d_project_point(&centre, &out);
    return std::pair{int(std::lround(out.x)), int(std::lround(out.y))};
  };
  const struct { int row, col; bool picked; } cases[] = {
      {0, 0, true}, {0, 13, true}, {8, 0, true}, {8, 13, true}, {6, 7, true}, {3, 14, false}, {5, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    const auto [x, y] = screen_of(c.row, c.col);
    ASSERT_TRUE(x > 0 && x < 640 && y > 0 && y < 480) << x << "," << y;
    h->grid_row = h->grid_col = -1;
    h->pos.x = h->pos.z = 0;
    pick_build_cell(h, x, y);
    EXPECT_EQ(h->grid_row, c.picked ? c.row : -1);
    EXPECT_EQ(h->grid_col, c.picked ? c.col : -1);
    EXPECT_FLOAT_EQ(h->pos.x, c.picked ? base_origin_x - 1500 + 300 * c.col : 0);
    EXPECT_FLOAT_EQ(h->pos.z, c.picked ? base_origin_z + 1450 - 300 * c.row : 0);
  }
  base_camera = camera;
}

// The three question boxes (leaving the base, building, demolishing over the houses page) and a
// labelled dwelling's detail against reference frames; a second draw gives the same frame, so
// each box sets its font's advance back after its own line.
TEST_F(BaseFrames, TheQuestionBoxesAndTheHousesDetail) {
  auto houses_on = [](const HouseRecord* h, int state) {
    build_house_table();
    house_table_top = 0;
    for (int i = 0; i < house_table_rows; ++i)
      if (house_table[std::size_t(i)].id == h->id) list_row = i + 1;
    houses_state = state, confirm_choice = 1;
  };
  ASSERT_TRUE(ok_);
  built_house(house_thatch, 8, 8);
  HouseRecord* home = built_house(house_timber, 0, 0);
  put(home, {wolf, bear});
  const struct {
    const char* reference;
    std::function<void()> draw;
  } cases[] = {
      {"base_leave_confirm", [] { leave_choice = 1, draw_leave_confirm(); }},
      {"base_build_confirm", [] { confirm_choice = 0, draw_build_confirm(); }},
      {"base_houses_demolish", [home, houses_on] { houses_on(home, houses_demolish), draw_houses_panel(); }},
      {"base_houses_detail", [home, houses_on] { houses_on(home, houses_commands), draw_houses_panel(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    clear_screen();
    c.draw();
    const test_support::Frame565 first = test_support::back_frame();
    clear_screen();
    c.draw();
    EXPECT_TRUE(test_support::back_frame().pixels == first.pixels) << "the second draw differs";
    expect_reference(c.reference);
  }
  houses_state = confirm_choice = leave_choice = 0;
  list_row = 1;
}

// More of the pages against their reference frames: a workshop's detail with its workers'
// skills, a level-one formation ground's detail (no level mark), the residents' command box with
// its second command lit, and the top bar with the resources and the population.
TEST_F(BaseFrames, AWorkshopsAndAGroundsDetailTheCommandBoxAndTheTopBar) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home, 0);
  assign_worker(shop, home, 1);
  HouseRecord* ground = built_house(house_formation, 9, 0);
  const auto houses_on = [](const HouseRecord* h) {
    build_house_table();
    house_table_top = 0;
    for (int i = 0; i < house_table_rows; ++i)
      if (house_table[std::size_t(i)].id == h->id) list_row = i + 1;
    houses_state = houses_commands;
  };
  party_money = 1234, party_metal = 56, party_wood = 78, party_coal = 9;
  const struct {
    const char* reference;
    std::function<void()> draw;
  } cases[] = {
      {"base_houses_workshop_detail", [&] { houses_on(shop), draw_houses_panel(); }},
      {"base_houses_ground_detail", [&] { houses_on(ground), draw_houses_panel(); }},
      {"base_residents_commands", [] {
         count_resident_rows();
         residents_row = 1, residents_top = 0, residents_state = residents_commands, residents_command = 2;
         draw_residents_screen();
       }},
      {"base_top_bar", [] { top_menu_cursor = page_houses, draw_base_hud(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    clear_screen();
    c.draw();
    expect_reference(c.reference);
  }
  houses_state = 0, list_row = 1;
  residents_state = residents_list, residents_command = 1, residents_row = 0;
  top_menu_cursor = 0;
  party_money = party_metal = party_wood = party_coal = 0;
}

// A picture of the base kit (its TswId's frame and size) standing in for one the kit lacks.
struct StandIn {
  int act, qq, tsw, frame, w, h;
};
void stand_in_pictures(const fixtures::TempFolder& dir, const std::vector<StandIn>& stand_ins) {
  Close_3dAct();
  auto scripts = fixtures::base_page_scripts();
  for (const StandIn& s : stand_ins) scripts[s.act][s.qq] = kit::picture_act(s.tsw, s.frame, s.w, s.h);
  auto blocks = fixtures::base_page_act_blocks();
  for (const auto& [act, by_qq] : scripts) {
    std::vector<std::vector<std::uint8_t>> block(std::size_t(by_qq.rbegin()->first) + 1);
    for (const auto& [qq, script] : by_qq) block[std::size_t(qq)] = script;
    blocks[act] = kit::act_block(block);
  }
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
}

// The pages' backdrop halves (ACT 9925 QQ 3 and 4) stood in for by a 330 x 400 panel picture.
void stand_in_backdrop_halves(const fixtures::TempFolder& dir) {
  stand_in_pictures(dir, {{base_panel_act, 3, fixtures::base_page_first_tsw, 7, 330, 400},
                          {base_panel_act, 4, fixtures::base_page_first_tsw, 7, 330, 400}});
}

// The bar's lower half (ACT 9925 QQ 1) stands at the screen's left edge from y 445, here a
// 20-pixel-wide stand-in: lit from column 0 to column 19, bare from column 20.
TEST_F(BaseFrames, TheBarsLowerHalfStandsAtTheLeftEdgeFrom445) {
  ASSERT_TRUE(ok_);
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, {{base_panel_act, 1, fixtures::base_page_first_tsw, 0, 20, 310}}));
  clear_screen();
  draw_base_hud();
  const test_support::Frame565 frame = test_support::back_frame();
  auto at = [&](int x, int y) { return frame.pixels[std::size_t(y * 640 + x)]; };
  EXPECT_NE(at(0, 445), 0);
  EXPECT_NE(at(19, 470), 0);
  EXPECT_EQ(at(20, 460), 0);
  EXPECT_EQ(at(5, 444), 0);
}

// The bar's upper half (ACT 9925 QQ 0) stands at the screen's top left corner, here a
// 20-pixel-wide stand-in: lit from column 0 to column 19, bare from column 20.
TEST_F(BaseFrames, TheBarsUpperHalfStandsAtTheTopLeftCorner) {
  ASSERT_TRUE(ok_);
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, {{base_panel_act, 0, fixtures::base_page_first_tsw, 0, 20, 310}}));
  clear_screen();
  draw_base_hud();
  const test_support::Frame565 frame = test_support::back_frame();
  auto at = [&](int x, int y) { return frame.pixels[std::size_t(y * 640 + x)]; };
  EXPECT_NE(at(0, 0), 0);
  EXPECT_NE(at(19, 20), 0);
  EXPECT_EQ(at(20, 20), 0);
}

// A ground or a hall above level 1 wears its level's badge (icon level + 41, here a stand-in)
// on its row of the houses list, at L + (103, 70 - 7) on the first row; level 1 wears none.
TEST_F(BaseFrames, AHouseAboveLevelOneWearsItsBadgeOnItsRow) {
  ASSERT_TRUE(ok_);
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, {{base_icon_act, 43, fixtures::base_page_first_tsw + 1, 6, 24, 24}}));
  // Both levels unnamed, so that only the badge tells the rows apart.
  std::vector<fixtures::ObjectRecord> objects;
  fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
  for (int level : {1, 2}) objects[std::size_t(house_level_object(house_formation, level) - 1)].name("");
  write_objects(objects);
  HouseRecord* ground = built_house(house_formation, 0, 0);
  const auto badge = [] { return region(27 + 103, 42 + 63, 27 + 127, 42 + 87); };
  std::vector<std::uint16_t> shown[3];
  for (const int level : {1, 2}) {
    ground->level = std::uint8_t(level);
    build_house_table();
    list_row = 2, house_table_top = 0;  // the ground's row not lit
    houses_state = houses_list;
    clear_screen();
    draw_houses_panel();
    shown[level] = badge();
  }
  EXPECT_FALSE(shown[1] == shown[2]) << "level 1 wears none";
  draw_base_sprite(base_icon_act, 43, 27 + 103, 42 + 63);
  EXPECT_TRUE(badge() == shown[2]) << "level 2 wears badge 43";
  list_row = 1;
}

// The name plate's two ends (icons 49 and 50) stand at D + (10, 224) and D + (130, 224) on the
// build page's detail and on the houses page's (here stand-ins): each drawn once more at its
// place leaves the detail as it was.
TEST_F(BaseFrames, TheNamePlatesEndsStandInTheirPlaces) {
  ASSERT_TRUE(ok_);
  const int icons = fixtures::base_page_first_tsw + 1;
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, {{base_icon_act, 49, icons, 0, 16, 16},
                                                  {base_icon_act, 50, icons, 6, 24, 24}}));
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);
  const struct { const char* page; std::function<void()> draw; } cases[] = {
      {"build list", [] {
         kind_unlocked[house_thatch - 1] = 1, build_list_top = 0, list_row = 1;
         draw_build_list_panel();
       }},
      {"houses' detail", [shop] {
         build_house_table();
         house_table_top = 0;
         for (int i = 0; i < house_table_rows; ++i)
           if (house_table[std::size_t(i)].id == shop->id) list_row = i + 1;
         houses_state = houses_list;
         draw_houses_panel();
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    clear_screen();
    c.draw();
    const std::vector<std::uint16_t> shown = test_support::back_frame().pixels;
    draw_base_sprite(base_icon_act, 49, 260 + 10, 42 + 224);
    draw_base_sprite(base_icon_act, 50, 260 + 130, 42 + 224);
    EXPECT_TRUE(test_support::back_frame().pixels == shown);
  }
}

// The build list's thumb stands in the scroll bar's track at L + (194, 88): with a kind listed
// the track shows it, with none it is bare.
TEST_F(BaseFrames, TheBuildListsThumbStandsInTheTrack) {
  ASSERT_TRUE(ok_);
  unlock_only({});
  const auto track = [] { return region(27 + 194, 42 + 88, 27 + 205, 42 + 348); };
  std::vector<std::uint16_t> shown[2];
  for (const int listed : {0, 1}) {
    kind_unlocked[house_thatch - 1] = listed;
    build_list_top = 0, list_row = 1;
    draw_build_list_panel();  // the count is the last frame's
    clear_screen();
    draw_build_list_panel();
    shown[listed] = track();
  }
  EXPECT_FALSE(shown[0] == shown[1]);
}

// The build and houses lists' selection bar stands on the highlighted row at L + (23, 60 + 35 (row
// - 1)), 160 by 30, the workers page's idle list's at L + (20, 75 + 25 (row - 1)), 160 by 25 (as
// pictures they reach two pixels further right and down): between the lists with rows 1 and 2
// highlighted, the list's pixels that differ fill exactly the two bars' box.
TEST_F(BaseFrames, TheListsBarStandsOnTheHighlightedRow) {
  ASSERT_TRUE(ok_);
  unlock_only({house_thatch, house_timber});
  put(built_house(house_thatch, 0, 0), {wolf, bear});
  built_house(house_timber, 0, 4);
  selected_house_id = built_house(house_weapons_1, 4, 8)->id;
  build_house_table();
  const struct {
    const char* page;
    int* row;
    void (*draw)();
    std::vector<int> box;
  } pages[] = {
      {"build list", &list_row, [] { build_list_top = 0, draw_build_list_panel(); },
       {27 + 23, 42 + 60, 27 + 185, 42 + 95 + 32}},
      {"houses list", &list_row, [] { house_table_top = 0, houses_state = houses_list, draw_houses_panel(); },
       {27 + 23, 42 + 60, 27 + 185, 42 + 95 + 32}},
      {"idle residents", &residents_row,
       [] {
         worker_substate = workers_choose, residents_top = 0;
         count_idle_residents();  // as the frame before counted them
         draw_workers_screen();
       },
       {27 + 20, 42 + 75, 27 + 182, 42 + 100 + 27}},
  };
  const auto list_on_row = [](void (*draw)(), int* row, int n) {
    *row = n;
    clear_screen();
    draw();
    return region(0, 0, 27 + 188, 480);  // the list's panel, left of its scroll bar
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    const std::vector<std::uint16_t> first = list_on_row(page.draw, page.row, 1);
    const std::vector<std::uint16_t> second = list_on_row(page.draw, page.row, 2);
    EXPECT_EQ(changed_box(first, second, 27 + 188), page.box);
  }
  houses_state = 0;
  list_row = 1;
  residents_row = 0;
  selected_house_id = 0;
}

// A build list scrolled down a row shows nothing of the row above its page: the strip between
// the heading and the first row (L + (33, 40) to L + (180, 58)) stays as on the unscrolled list.
TEST_F(BaseFrames, AScrolledBuildListShowsNoRowAboveItsPage) {
  ASSERT_TRUE(ok_);
  std::fill(std::begin(kind_unlocked), std::end(kind_unlocked), 1);
  const auto strip = [] { return region(27 + 33, 42 + 40, 27 + 180, 42 + 58); };
  std::vector<std::uint16_t> shown[2];
  for (const int top : {0, 1}) {
    build_list_top = top, list_row = 1;
    clear_screen();
    draw_build_list_panel();
    ASSERT_GT(build_list_count, 9);
    shown[top] = strip();
  }
  EXPECT_TRUE(shown[0] == shown[1]);
}

// The details of a training hall with its master (the spell he teaches and the study's
// progress) and of a third-level formation ground with its guard and two reserves, each on its
// panel with its commands and the ground's level badge, against their reference frames.
TEST_F(BaseFrames, AHallsAndAMannedGroundsDetail) {
  ASSERT_TRUE(ok_);
  // The two panels, the commands' icons (each lit one unlike its unlit one) and the level badge
  // stood in for by pictures of the kit's that differ from each other.
  const int panels = fixtures::base_page_first_tsw, icons = panels + 1;
  std::vector<StandIn> stand_ins = {{base_panel_act, 14, panels, 7, 330, 400},
                                    {base_panel_act, 15, panels, 9, 330, 400},
                                    {base_icon_act, 44, icons, 6, 24, 24}};
  for (int icon = 11; icon <= 27; ++icon) stand_ins.push_back({base_icon_act, icon, icons, 6 + icon % 5, 24, 24});
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, stand_ins));
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* hall = built_house(house_training, 4, 4);
  picked_house_id = hall->id;
  list_masters();
  ASSERT_EQ(choose_master(1), 1);
  ASSERT_EQ(hall->residents[0].monster, wolf);
  current_study.progress = 40;
  HouseRecord* ground = built_house(house_formation, 9, 0);
  upgrade_house_level(ground);
  upgrade_house_level(ground);
  ASSERT_EQ(ground->capacity, 3);
  for (int position : {1, 2, 3}) add_formation_member(ground, position, home, position - 1);
  ASSERT_EQ(ground->resident_count, 3);
  picked_house_id = 0;
  const struct { const char* reference; const HouseRecord* house; } cases[] = {
      {"base_houses_hall_detail", hall}, {"base_houses_manned_ground_detail", ground}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    build_house_table();
    house_table_top = 0;
    for (int i = 0; i < house_table_rows; ++i)
      if (house_table[std::size_t(i)].id == c.house->id) list_row = i + 1;
    houses_state = houses_commands;
    house_command = 0;  // no icon lit: a lit one hops with the bounce the last page left
    clear_screen();
    draw_houses_panel();
    expect_reference(c.reference);
  }
  houses_state = 0, list_row = 1;
}

// The houses page's detail turns the house's small copy: a house kind's own animation (9900 +
// kind), a formation ground's by its level (9915 + level), a training hall's by its level up
// to the second (9921 + level). The upgrade preview turns the copy of the next level.
TEST_F(BaseFrames, TheHousesDetailTurnsTheCopyOfItsKindAndLevel) {
  ASSERT_TRUE(ok_);
  auto blocks = fixtures::base_page_act_blocks();
  for (std::uint16_t act = 9901; act <= 9923; ++act) blocks[act] = kit::act_block({kit::act_script("TP 0; PA 0; ED; O2")});
  Close_3dAct();
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  const struct { int kind, level, state; std::uint16_t act; } cases[] = {
      {house_thatch, 1, houses_commands, 9901},    {house_weapons_1, 1, houses_commands, 9904},
      {house_formation, 2, houses_commands, 9917}, {house_training, 1, houses_commands, 9922},
      {house_training, 3, houses_commands, 9923},  {house_formation, 1, houses_upgrade, 9917},
      {house_formation, 3, houses_upgrade, 9919},  {house_training, 1, houses_upgrade, 9923}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", level " << c.level << ", state " << c.state);
    reset_settlement();
    built_house(c.kind, 0, 0)->level = std::uint8_t(c.level);
    build_house_table();
    list_row = 1, houses_state = c.state, house_command = 0;
    Close_3dAct();
    ASSERT_EQ(Init_3dAct(), 1);
    clear_screen();
    draw_houses_panel();
    std::vector<int> played;
    for (std::uint16_t act = 9901; act <= 9923; ++act)
      if (act_is_cached(act)) played.push_back(act);
    EXPECT_EQ(played, std::vector<int>{c.act});
  }
  houses_state = 0;
}

// The pages draw their help and their rows with shadows of their own colours; each gives the
// shared fonts back with the black shadow, so that the bar's outlined text and the boxes' drawn
// after a page look as they do after no page.
TEST_F(BaseFrames, EachPageGivesTheFontsBackWithTheBlackShadow) {
  ASSERT_TRUE(ok_);
  auto outlined = [] {
    clear_screen();
    draw_text_at(base_font_16, 100, 100, "bar", text_colours[14], GLYPH_BOLD_OUTLINE);
    draw_text_at(base_font_12, 100, 200, "box", text_colours[14], GLYPH_OUTLINE);
    return test_support::back_frame().pixels;
  };
  const std::vector<std::uint16_t> fresh = outlined();
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  HouseRecord* hall = built_house(house_training, 9, 0);
  MagicStudy learned{};
  learned.spell_id = fire, learned.goal = learned.progress = 100, learned.learned = 1;
  add_magic_study(&learned);
  const struct { const char* page; std::function<void()> draw; } cases[] = {
      {"build list", [] {
         kind_unlocked[house_thatch - 1] = 1, build_list_top = 0, list_row = 1;
         draw_build_list_panel();
       }},
      {"residents' details", [] {
         count_resident_rows();
         residents_row = 1, residents_top = 0, residents_state = residents_details;
         draw_residents_screen();
       }},
      {"residents' commands", [] {
         residents_state = residents_commands, residents_command = 2;
         draw_residents_screen();
       }},
      {"houses' detail", [home] {
         build_house_table();
         house_table_top = 0;
         for (int i = 0; i < house_table_rows; ++i)
           if (house_table[std::size_t(i)].id == home->id) list_row = i + 1;
         houses_state = houses_commands;
         draw_houses_panel();
       }},
      {"training hall", [hall] {
         picked_house_id = hall->id;
         list_masters();
         training_cursor = 1;
         draw_training_hall();
       }},
      {"magic page", [] { training_page = training_magic, draw_magic_page(); }},
      {"weapons page", [this] {
         ProductionScreen& s = weapons_order({sword});
         cancel_production_order(s);
         draw_production_screen();
       }},
      {"weapons page, a row of a level below the cursor", [this] {
         ProductionScreen& s = weapons_order({sword, fire});
         cancel_production_order(s);
         ASSERT_EQ(s.rows.size(), 2u);
         draw_production_screen();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    clear_screen();
    c.draw();
    EXPECT_TRUE(outlined() == fresh);
  }
  training_page = training_masters;
  residents_state = residents_list, residents_command = 1, residents_row = 0;
  houses_state = 0;
  picked_house_id = 0;
  list_row = 1;
}

// The overview's pick takes the record whose box the pointer meets nearest, whatever its place
// in the lists; a landmark takes it from a house only when strictly nearer. The bar then names a
// dwelling with its label and room, a workshop with its room, a landmark by its name.
TEST_F(BaseFrames, TheOverviewPicksTheNearestRecordAndNamesIt) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  // Boxes about one point; a record's box is placed at (x + max x - 750, y, z + min z).
  auto record = [](HouseRecord* h, float half) {
    h->pos = {base_origin_x + 600, 0, base_origin_z + 150, 0};
    h->rotation = 0;
    h->act.box = {{-half, 0, -half, 0}, {half, 2 * half, half, 0}};
    h->placed = h->built = 1;
  };
  HouseRecord* small = add_house(house_timber, 0, 0, 0, 0);
  HouseRecord* big = add_house(house_weapons_1, 0, 0, 0, 0);
  record(small, 100), record(big, 200);
  small->label = 1, small->capacity = 3, small->resident_count = 2;
  big->capacity = 2;
  const G3dVector centre{base_origin_x + 150 - 750 + 600, 100, base_origin_z + 150 - 150 + 150, 1};
  G3dVector screen{};
  g3d_project_point(&centre, &screen);
  mouse_x = int(std::lround(screen.x)), mouse_y = int(std::lround(screen.y));
  ASSERT_TRUE(mouse_x > 0 && mouse_x < 640 && mouse_y > 0 && mouse_y < 480);
  bool landmark = true;
  EXPECT_EQ(pick_base_record(&landmark), big) << "the bigger box is met first";
  EXPECT_FALSE(landmark);
  pick_base_tooltip();
  EXPECT_EQ(std::string(base_tooltip), std::string(house_kind_name(house_weapons_1)) + ": 0/2 ");
  std::swap(house_list[0], house_list[1]);
  EXPECT_EQ(pick_base_record(&landmark), big) << "whatever the order of the list";
  big->act.box = {{-50, 0, -50, 0}, {50, 100, 50, 0}};  // now inside the dwelling's box
  EXPECT_EQ(pick_base_record(&landmark), small);
  pick_base_tooltip();
  EXPECT_EQ(std::string(base_tooltip),
            std::string(house_kind_name(house_timber)) + house_label_text(1) + ": 2/3 ");
  HouseRecord* kite = add_landmark(1, 0, 0, 0, 0);
  ASSERT_NE(kite, nullptr);
  record(kite, 100);  // the dwelling's box: a tie
  EXPECT_EQ(pick_base_record(&landmark), small) << "a tie keeps the house";
  record(kite, 300);
  EXPECT_EQ(pick_base_record(&landmark), kite);
  EXPECT_TRUE(landmark);
  clear_screen();
  pick_base_tooltip();
  EXPECT_STREQ(base_tooltip, landmark_name(1));
  // The name is also drawn at the record's projected origin, moved by (-70, -50) in colour 24
  // for a landmark and by (-70, -60) in colour 0 for a house.
  auto drawn_as = [](const HouseRecord* h, int dy, int colour) {
    const test_support::Frame565 picked = test_support::back_frame();
    G3dVector origin{h->pos.x, h->pos.y, h->pos.z, 1}, at{};
    g3d_project_point(&origin, &at);
    clear_screen();
    draw_text_at(base_font_16, int(at.x) - 70, int(at.y) + dy, base_tooltip, text_colours[colour], GLYPH_BOLD_OUTLINE);
    return test_support::back_frame().pixels == picked.pixels;
  };
  EXPECT_TRUE(drawn_as(kite, -50, 24));
  record(kite, 50);
  clear_screen();
  ASSERT_EQ(pick_base_record(&landmark), small);
  pick_base_tooltip();
  EXPECT_TRUE(drawn_as(small, -60, 0));
  landmark_list.clear();
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
  base_camera = camera;
}

// A left click in the overview picks the record under the pointer: a workshop opens the houses
// page on it with sound 33; the cottage (landmark 4) leaves the base with its talk queued, with
// sound 33; a dwelling or a landmark of kinds 1-3 is refused with sound 39 and the overview
// stays; a click on nothing does nothing.
TEST_F(BaseFrames, AClickInTheOverviewActsOnTheRecordUnderThePointer) {
  ASSERT_TRUE(ok_);
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_switch, sfx_base_refused});
  ASSERT_TRUE(sounds.open());
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  G3dVector centre{base_origin_x + 150 - 750 + 600, 100, base_origin_z + 150 - 150 + 150, 1}, screen{};
  g3d_project_point(&centre, &screen);
  const int x = int(std::lround(screen.x)), y = int(std::lround(screen.y));
  enum Record { workshop, dwelling, landmark, nothing };
  enum Outcome { opens, leaves, refused, stays };
  const struct { const char* name; Record record; int kind; Outcome outcome; } cases[] = {
      {"a workshop", workshop, house_weapons_1, opens},   {"a dwelling", dwelling, house_timber, refused},
      {"a landmark of kind 1", landmark, 1, refused},     {"the cottage", landmark, 4, leaves},
      {"nothing", nothing, 0, stays}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    landmark_list.clear();
    HouseRecord* h = nullptr;
    if (c.record == landmark) h = add_landmark(c.kind, 0, 0, 0, 0);
    else if (c.record != nothing) h = add_house(c.kind, 0, 0, 0, 0);
    if (h) {
      h->pos = {base_origin_x + 600, 0, base_origin_z + 150, 0};
      h->rotation = 0;
      h->act.box = {{-200, 0, -200, 0}, {200, 400, 200, 0}};
      h->placed = h->built = 1;
    }
    build_house_table();
    GameMode = mode_base_camp, SavedGameMode = mode_field;
    base_sub_mode = base_overview, top_menu_page = page_none;
    mouse_x = drag_anchor[0] = x, mouse_y = drag_anchor[1] = y;
    sounds.reset();
    press_together(input_base_camp, {key_mouse1});
    EXPECT_EQ(GameMode, c.outcome == leaves ? mode_field : mode_base_camp);
    EXPECT_EQ(talk_queue_used, c.outcome == leaves ? 1 : 0);
    if (c.outcome != leaves) {
      EXPECT_EQ(base_sub_mode, c.outcome == opens ? base_top_menu : base_overview);
    }
    if (c.outcome == opens) {
      EXPECT_EQ(top_menu_page, page_houses);
      EXPECT_EQ(house_of_selected_row(), h);
    }
    EXPECT_EQ(sounds.played(sfx_base_switch), c.outcome == opens || c.outcome == leaves ? 1 : 0);
    EXPECT_EQ(sounds.played(sfx_base_refused), c.outcome == refused ? 1 : 0);
    clear_talks_proc();
  }
  GameMode = mode_field;
  base_sub_mode = top_menu_page = top_menu_cursor = houses_state = 0;
  panels_settled = 1;
  landmark_list.clear();
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  base_camera = camera;
}

// A click that stays in the base leaves the frame's keys to run: an arrow held with it turns the
// view. A click that leaves the base ends the frame: Enter pressed with it opens no top menu over
// the field.
TEST_F(BaseFrames, AClickEndsTheOverviewsFrameOnlyWhenItLeavesTheBase) {
  ASSERT_TRUE(ok_);
  menu_driver::SoundCounter sounds(dir.path(), {sfx_base_open});
  ASSERT_TRUE(sounds.open());
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  G3dVector centre{base_origin_x + 150 - 750 + 600, 100, base_origin_z + 150 - 150 + 150, 1}, screen{};
  g3d_project_point(&centre, &screen);
  const struct {
    const char* name;
    int landmark;  // 0: nothing under the pointer
    KeyCode key;
    int mode, sub_mode;
    float turned;
  } cases[] = {{"on nothing, the left arrow held", 0, key_left, mode_base_camp, base_overview, 1.0f},
               {"on the cottage, with Enter", 4, key_enter, mode_field, base_overview, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    landmark_list.clear();
    if (c.landmark) {
      HouseRecord* h = add_landmark(c.landmark, 0, 0, 0, 0);
      h->pos = {base_origin_x + 600, 0, base_origin_z + 150, 0};
      h->rotation = 0;
      h->act.box = {{-200, 0, -200, 0}, {200, 400, 200, 0}};
      h->placed = h->built = 1;
    }
    GameMode = mode_base_camp, SavedGameMode = mode_field;
    base_sub_mode = base_overview, top_menu_page = page_none;
    mouse_x = drag_anchor[0] = int(std::lround(screen.x)), mouse_y = drag_anchor[1] = int(std::lround(screen.y));
    const float yaw = base_view.yaw;
    sounds.reset();
    press_together(input_base_camp, {key_mouse1, c.key});
    EXPECT_EQ(GameMode, c.mode);
    EXPECT_EQ(base_sub_mode, c.sub_mode);
    EXPECT_EQ(sounds.played(sfx_base_open), 0);
    EXPECT_FLOAT_EQ(base_view.yaw, yaw + c.turned);
    clear_talks_proc();
  }
  GameMode = mode_field;
  base_sub_mode = top_menu_page = top_menu_cursor = 0;
  landmark_list.clear();
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  base_camera = camera;
}

// The placing view: the free cells in yellow, a fitting footprint in blue and one that does not
// fit in red, each on the grid and on the minimap (free, taken and blocked cells); the bar
// tells the placing keys.
TEST_F(BaseFrames, ThePlacingViewShowsTheFreeCellsTheFootprintsAndTheMinimap) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  for (int c = 0; c < 14; ++c) BuildGrid[c] = cell_blocked;  // the first row
  built_house(house_thatch, 8, 8);                            // takes (8, 8) and (8, 9)
  HouseRecord* fits = add_house(house_thatch, 0, 0, 0, 0);
  fits->grid_row = 4, fits->grid_col = 2;
  HouseRecord* blocked = add_house(house_thatch, 0, 0, 0, 0);
  blocked->grid_row = 8, blocked->grid_col = 7;
  build_minimap_on = 1;
  mouse_x = 400, mouse_y = 300;
  clear_screen();
  draw_free_cells();
  draw_build_minimap();
  check_house_placement(fits);
  EXPECT_EQ(placement_ok, 1);
  check_house_placement(blocked);
  EXPECT_EQ(placement_ok, 0);
  build_placing_tooltip();
  draw_text_at(base_font_16, 50, 455, base_tooltip, text_colours[14], GLYPH_BOLD_OUTLINE);
  expect_reference("base_placing_view");
  // M turns the minimap off and on again while placing.
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  mouse_keyboard_lock = 1;
  for (int expected : {0, 1}) {
    press_together(input_build_screen, {KeyCode(key_m)});
    EXPECT_EQ(build_minimap_on, expected);
  }
  base_sub_mode = top_menu_page = build_state = 0;
  build_minimap_on = 0;
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
  base_camera = camera;
}

// While placing, the base's frame marks the free cells on the grid and on the minimap and checks
// the place of the house being placed, as Enter then finds it, also in the frames the page
// waits out.
TEST_F(BaseFrames, ThePlacingFrameDrawsTheFreeCellsAndTheMinimapAndChecksThePlace) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  HouseRecord* h = add_house(house_thatch, 0, 0, 0, 0);  // takes (4, 2) and (4, 3)
  h->grid_row = 4, h->grid_col = 2;
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  sub_screen_delay = 2;
  build_minimap_on = 0;
  placement_ok = 0;
  draw_base_camp();
  EXPECT_EQ(placement_ok, 1) << "the house fits";
  BuildGrid[4 * build_grid_cols + 3] = cell_blocked;
  draw_base_camp();
  EXPECT_EQ(placement_ok, 0) << "a cell under the house is blocked";
  // Cell (10, 12), free or blocked, with no house being placed: on the grid in the view above
  // the bar, and on the minimap at (27 + 120, 50 + 100).
  house_list.pop_back();
  const auto view = [] { return region(0, 30, 640, 445); };
  const auto minimap_cell = [] { return region(27 + 120, 50 + 100, 27 + 130, 50 + 110); };
  std::vector<std::uint16_t> shown[2], mapped[2];
  for (const bool free : {false, true}) {
    BuildGrid[10 * build_grid_cols + 12] = free ? cell_free : cell_blocked;
    build_minimap_on = 0;
    draw_base_camp();
    shown[free] = view();
    build_minimap_on = 1;
    draw_base_camp();
    mapped[free] = minimap_cell();
  }
  EXPECT_FALSE(shown[0] == shown[1]) << "a free cell is marked on the grid";
  EXPECT_FALSE(mapped[0] == mapped[1]) << "and on the minimap";
  GameMode = mode_field;
  base_sub_mode = top_menu_page = build_state = 0;
  build_minimap_on = 0;
  sub_screen_delay = 0;
  base_tooltip[0] = 0;
  base_camera = camera;
}

// The placing frame over the grid, against its reference: the free cells tinted, the footprint
// of a house that fits in blue and of one that does not in red, each at its own strength.
TEST_F(BaseFrames, ThePlacingFrameTintsTheFreeCellsAndTheFootprints) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  for (int c = 0; c < build_grid_cols; ++c) BuildGrid[c] = cell_blocked;  // the first row
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_placing, panels_settled = 1;
  build_minimap_on = 0;
  const struct { const char* reference; int row, col; } houses[] = {
      {"base_placing_fits", 4, 2}, {"base_placing_blocked", 0, 2}};
  for (const auto& h : houses) {
    SCOPED_TRACE(h.reference);
    HouseRecord* placing = add_house(house_thatch, 0, 0, 0, 0);
    placing->grid_row = h.row, placing->grid_col = h.col;
    d3d_device.clear_z_buffer();
    draw_base_camp();
    expect_reference(h.reference);
    house_list.pop_back();
  }
  GameMode = mode_field;
  base_sub_mode = top_menu_page = build_state = 0;
  base_camera = camera;
}

// A hall with no one to list draws no selection bar wherever the cursor stands.
TEST_F(BaseFrames, AnEmptyMasterListHasNoSelectionBar) {
  HouseRecord* hall = built_house(house_training, 9, 0);
  picked_house_id = hall->id;
  std::vector<std::uint16_t> first_row[2];
  for (int cursor = 1; cursor <= 2; ++cursor) {
    clear_screen();
    training_cursor = cursor;
    draw_training_hall();
    ASSERT_EQ(master_count, 0);
    first_row[cursor - 1] = region(27 + 20, 42 + 75, 27 + 180, 42 + 100);
  }
  EXPECT_TRUE(first_row[0] == first_row[1]);
}

TEST_F(BaseFrames, TheMagicPageShowsLearnedAndEquippedSpells) {
  for (std::uint16_t spell : {ice, fire}) {
    MagicStudy m{};
    m.spell_id = spell, m.goal = m.progress = 100, m.learned = 1;
    add_magic_study(&m);
  }
  party_magic[0].object = ice;
  training_page = training_magic;
  magic_focus = magic_equipped;
  draw_magic_page();  // the bars and thumbs follow the counts of the frame before
  draw_magic_page();
  EXPECT_EQ(magic_count[0], 2);
  EXPECT_EQ(magic_count[1], 1);
  expect_reference("base_magic_page");
}

// The equipped list shows seven rows: with all eight slots filled and the list at its top, the
// eighth spell waits for a scroll and nothing is drawn under the seventh row (y 277).
TEST_F(BaseFrames, AFullEquippedListShowsSevenRows) {
  training_page = training_magic;
  magic_focus = magic_equipped;
  auto under_the_list = [] {
    draw_magic_page();
    clear_screen();
    draw_magic_page();
    return region(323, 272, 502, 300);
  };
  for (int i = 0; i < party_magic_slots - 1; ++i) party_magic[i].object = i % 2 ? fire : ice;
  const std::vector<std::uint16_t> seven = under_the_list();
  party_magic[party_magic_slots - 1].object = ice;
  const std::vector<std::uint16_t> eight = under_the_list();
  EXPECT_EQ(magic_count[1], party_magic_slots);
  EXPECT_EQ(magic_top[1], 0);
  EXPECT_TRUE(seven == eight) << "the eighth spell drawn under the list";
}

// Each spell list's selection bar stands on its cursor's row (y 97 + 25 (row - 1); the learned
// list's x 87-267, the equipped list's 322-502) while the list has the focus: of the first two
// rows the cursor's is the brighter by a fifth and more, and the bar lights the row's lines.
TEST_F(BaseFrames, EachSpellListsBarStandsOnTheCursorsRow) {
  for (std::uint16_t spell : {ice, fire}) {
    MagicStudy m{};
    m.spell_id = spell, m.goal = m.progress = 100, m.learned = 1;
    add_magic_study(&m);
  }
  training_page = training_magic;
  const struct {
    const char* name;
    int list, focus, unfocused, x0, x1;
  } lists[] = {{"learned", 0, magic_learned, magic_equipped, 87, 267},
               {"equipped", 1, magic_equipped, magic_learned, 322, 502}};
  // The page with the focus given, drawn after a frame that set its lists' counts.
  auto page = [](int focus, int x0, int x1) {
    magic_focus = focus;
    draw_magic_page();
    clear_screen();
    draw_magic_page();
    return region(x0, 60, x1, 300);
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    // The learned list's stored frame has nothing equipped; the equipped list needs two rows.
    if (l.list == 1) party_magic[0].object = ice, party_magic[1].object = fire;
    const int width = l.x1 - l.x0;
    auto brightness = [&](const std::vector<std::uint16_t>& shown, int row) {
      long sum = 0;
      for (int y = 37 + 25 * row; y < 62 + 25 * row; ++y)
        for (int x = 0; x < width; ++x) {
          const std::uint16_t p = shown[std::size_t(y * width + x)];
          sum += (p >> 11) + ((p >> 5) & 63) / 2 + (p & 31);
        }
      return sum;
    };
    for (int cursor = 1; cursor <= 2; ++cursor) {
      SCOPED_TRACE(cursor);
      magic_cursor[l.list] = cursor;
      const std::vector<std::uint16_t> plain = page(l.unfocused, l.x0, l.x1), lit = page(l.focus, l.x0, l.x1);
      EXPECT_GT(brightness(lit, cursor - 1), brightness(lit, 2 - cursor) * 6 / 5);
      // The first and last lines of the list (from y 60) that the bar changes; the stretched
      // picture's edge texels reach a line past its 25.
      std::vector<int> lines;
      for (int y = 0; y < 240; ++y)
        if (!std::equal(lit.begin() + y * width, lit.begin() + (y + 1) * width, plain.begin() + y * width))
          lines.push_back(60 + y);
      ASSERT_FALSE(lines.empty());
      const int top = 97 + 25 * (cursor - 1);
      EXPECT_EQ((std::vector<int>{lines.front(), lines.back()}), (std::vector<int>{top, top + 26}));
    }
    if (l.list == 0) expect_reference("base_magic_page_learned_focus");
    magic_cursor[l.list] = 1;
  }
}

TEST_F(BaseFrames, TheResidentsListShowsTheHighlightedResidentsCard) {
  HouseRecord* first = built_house(house_brick, 0, 0);
  HouseRecord* second = built_house(house_timber, 4, 4);
  put(first, {wolf, bear, fox});
  put(second, {bear, wolf});
  add_exile(fox), add_exile(wolf);
  residents_row = 4;  // the bear of the first dwelling
  draw_residents_screen();
  EXPECT_EQ(residents_total, 7);
  expect_reference("base_residents_list");
}

// A monster of kind 130 shows a tenth of its maximum HP on its card, in the residents list's card
// (HP at C + (70, 112)) and on the details page's (L + (70, 92)): the figure drawn there once
// more leaves the page as it was.
TEST_F(BaseFrames, AToughMonstersCardShowsATenthOfItsHp) {
  std::vector<fixtures::ObjectRecord> objects(fox, fixtures::ObjectRecord::empty_record());
  objects[fox - 1] = fixtures::ObjectRecord().name("golem").kind(130).level(5).growth({100, 0, 0, 0, 0, 0, 0, 0});
  fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
  write_objects(objects);
  ItemData golem{};
  read_monster(fox, &golem);
  const std::string tenth = std::to_string(golem.max_hp / 10);
  ASSERT_NE(tenth, std::to_string(golem.max_hp / 11));
  put(built_house(house_brick, 0, 0), {fox});
  const struct { const char* card; int state, x, y; } cases[] = {
      {"residents list", residents_list, 380 + 70, 42 + 105 + 7}, {"details", residents_details, 25 + 70, 42 + 85 + 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    count_resident_rows();
    residents_row = 1, residents_top = 0, residents_state = c.state;
    clear_screen();
    draw_residents_screen();
    EXPECT_TRUE(unchanged_by([&] { draw_bold(base_font_12, c.x, c.y, tenth.c_str(), 15); }));
  }
  residents_state = residents_list, residents_row = 0;
}

TEST_F(BaseFrames, TheFormationGroundShowsItsGuardAndACandidatesCard) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 0);
  build_escort_data();
  formation_row = 2;  // the fox
  draw_formation_screen();
  EXPECT_EQ(formation_candidate, fox);
  expect_reference("base_formation");
}

// The first candidate's row is lit as any other; placing, the highlighted position (the fifth
// too) is framed.
TEST_F(BaseFrames, TheFirstCandidatesRowIsLitAndTheFifthPositionFramed) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 0);
  build_escort_data();
  const auto row_one = [] { return region(27 + 20, 42 + 75, 27 + 180, 42 + 100); };
  std::vector<std::uint16_t> shown[2];
  for (int row : {1, 2}) {
    formation_row = row;
    clear_screen();
    draw_formation_screen();
    shown[row - 1] = row_one();
  }
  EXPECT_FALSE(shown[0] == shown[1]) << "row 1 lit only while highlighted";
  const auto fifth = [] { return region(260 + 79, 42 + 50, 260 + 79 + 87, 42 + 50 + 3); };  // the frame's top edge
  formation_state = formation_place;
  formation_candidate = fox;
  for (int cursor : {5, 1}) {
    formation_cursor = cursor;
    clear_screen();
    draw_formation_screen();
    shown[cursor == 5 ? 0 : 1] = fifth();
  }
  EXPECT_FALSE(shown[0] == shown[1]) << "the fifth position framed only while highlighted";
  finish_pulse_cycle(2);
  formation_state = formation_choose;
  formation_cursor = 1;
  formation_candidate = 0;
  formation_row = 0;
}

// Monster 170 stands on the ground with its weapon: the held model's ACT (word 94), not word
// 98 of its record.
TEST_F(BaseFrames, TheArmedMemberHoldsItsHeldModel) {
  constexpr std::uint16_t armed = 170, held_act = 4444, other_act = 5555;
  fixtures::ObjectRecord guard = fixtures::ObjectRecord().name("guard").kind(111).level(3);
  guard.tag(tag_word_94, {fixtures::op16(held_act)}).tag(tag_word_98, {fixtures::op16(other_act)});
  std::optional<test_support::ModelFolder> models;
  ASSERT_TRUE(pose_armed_monster(models, armed, guard, {held_act, other_act}));  // two plain weapons
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {armed});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 0);
  build_escort_data();
  draw_formation_screen();
  EXPECT_TRUE(act_is_cached(armed)) << "the member's pose was played";
  EXPECT_TRUE(act_is_cached(held_act));
  EXPECT_FALSE(act_is_cached(other_act));
  FreePolyMemory(255);
}

// The candidate's model lies on the card's panel, under its name and values: with the view
// turned onto the model's place, every pixel of the name drawn without a model is still there
// with one, though the model reaches the name's lines.
TEST_F(BaseFrames, TheCandidatesCardNameStandsOverItsModel) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 0);
  build_escort_data();
  formation_row = 2;  // the fox
  const Camera saved_camera = base_camera;
  const BaseView saved_view = base_view;
  set_base_camera({6000, 700, 1800, 16, 0, 0, 800, 800});
  for (int i = 0; i < 200; ++i) base_camera.update();
  base_camera.apply_view();
  const auto name_lines = [] { return region(260 + 25, 42 + 10, 260 + 150, 42 + 40); };
  const auto draw = [] {
    d3d_device.clear_z_buffer();
    renderer.draw_rect(0, 0, 640, 480, 0xFF000000, G3D_FAR_DEPTH);
    renderer.set_no_cull(1);  // no field frame has set the view's box
    draw_formation_screen();
    renderer.set_no_cull(0);
  };
  draw();
  const std::vector<std::uint16_t> bare = name_lines();
  // The fox's pose on a plain box.
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(kit::sample_monster_model, kit::ply_file(kit::box_model(100, 100, 100, 0, 1, 0xFF2040C0)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  Close_3dAct();
  auto blocks = fixtures::base_page_act_blocks();
  std::vector<std::vector<std::uint8_t>> pose(base_model_qq + 1);
  pose[base_model_qq] = kit::act_script("RF " + std::to_string(kit::sample_monster_model) + "; TP 0; PA 0; ED; OV");
  blocks[fox] = kit::act_block(pose);
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  formation_card_model = ActInstance{};
  draw();
  const std::vector<std::uint16_t> modelled = name_lines();
  int name_pixels = 0, covered = 0, changed = 0;
  for (std::size_t i = 0; i < bare.size(); ++i) {
    changed += bare[i] != modelled[i];
    if (bare[i] != text_colours[18]) continue;
    ++name_pixels;
    covered += modelled[i] != bare[i];
  }
  EXPECT_GT(name_pixels, 0);
  EXPECT_GT(changed, 0) << "the model lies behind the name";
  EXPECT_EQ(covered, 0);
  formation_card_model = ActInstance{};
  FreePolyMemory(255);
  base_camera = saved_camera;
  base_view = saved_view;
  base_camera.apply_view();
}

// The developer's card toggle shows the member at the cursor with its card and its model, as
// a candidate's card is shown, in both states of the positions.
TEST_F(BaseFrames, TheDeveloperCardOfAMemberStandsWithItsModel) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 1);  // the bear guards
  build_escort_data();
  int drawn = 0;
  for (const int state : {formation_withdraw, formation_place}) {
    for (const int toggle : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "state " << state << ", toggle " << toggle);
      formation_card_model = ActInstance{};
      formation_state = state, formation_cursor = 1, formation_card_toggle = toggle;
      draw_formation_screen();
      ++drawn;
      EXPECT_EQ(formation_card_model.act, toggle ? bear : 0);
    }
  }
  formation_card_toggle = 0;
  formation_state = formation_choose;
  formation_card_model = ActInstance{};
  finish_pulse_cycle(drawn);
}

TEST_F(BaseFrames, PlacingACandidateOnTheMainGuardPreviewsTheNewValues) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 1);  // the bear guards
  build_escort_data();
  formation_row = 2;
  formation_candidate = fox;  // highlighted while the list had the focus
  count_formation_candidates();  // as the frame before left it
  formation_state = formation_place;
  formation_cursor = 1;
  draw_formation_screen();
  expect_reference("base_formation_preview");
  finish_pulse_cycle(1);
}

// Withdrawing the main guard of three previews the last reserve moved up: it counts whole in
// the guard's place and no longer lends its quarter; the guard's quarter-free values go.
TEST_F(BaseFrames, WithdrawingTheGuardPreviewsTheReserveThatMovesUp) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  ground->level = 3, ground->capacity = 3;
  picked_house_id = ground->id;
  add_formation_member(ground, 1, home, 0);  // the wolf guards
  add_formation_member(ground, 2, home, 1);  // the bear
  add_formation_member(ground, 3, home, 2);  // the fox, the reserve that moves up
  build_escort_data();
  count_formation_candidates();
  formation_state = formation_withdraw;
  formation_cursor = 1;
  draw_formation_screen();
  expect_reference("base_formation_withdraw_preview");
  finish_pulse_cycle(1);
}

// A newcomer on an empty ground becomes its main guard and counts whole, as it does in place of
// a weaker guard: the same new maximum HP with its arrow, and the newcomer's name.
TEST_F(BaseFrames, AnEmptyGroundPreviewsItsFirstGuardWhole) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  std::vector<std::uint16_t> hp_line[2], name[2];
  for (const bool guarded : {false, true}) {
    SCOPED_TRACE(guarded ? "replacing the wolf" : "an empty ground");
    if (guarded) add_formation_member(ground, 1, home, 0);  // the weaker wolf
    build_escort_data();
    count_formation_candidates();
    formation_row = guarded ? 1 : 2;  // the bear
    formation_candidate = bear;
    formation_state = formation_place;
    formation_cursor = 1;
    clear_screen();
    draw_formation_screen();
    hp_line[guarded] = region(260 + 118, 42 + 287, 260 + 200, 42 + 312);
    name[guarded] = region(260 + 198, 42 + 268, 260 + 300, 42 + 286);
  }
  EXPECT_TRUE(hp_line[0] == hp_line[1]);
  EXPECT_TRUE(name[0] == name[1]);
  clear_screen();
  EXPECT_FALSE(region(260 + 198, 42 + 268, 260 + 300, 42 + 286) == name[0]) << "the name is drawn";
  finish_pulse_cycle(2);
}

// The details page's spell lines, each at its place on the second panel (270, 42): "可學招術" at
// (30, 180) in the 12-pixel font, colour 17; the taught spell's name at (60, 195), colour 19; its MP
// and SP costs "%4d" at (185, 195) and (275, 195), colour 16 (each the same text drawn alone there).
TEST_F(BaseFrames, TheDetailsPageNamesTheSpellItTeachesAndItsCosts) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});  // teaches fire, which costs nothing
  residents_row = 1, residents_top = 0;
  residents_state = residents_details;
  const struct {
    const char* what;
    GlyphFont* font;
    int x, y, colour;
    const char* text;
  } lines[] = {
      {"heading", &base_font_12, 30, 180, 17, "\xA5\x69\xBE\xC7\xA9\xDB\xB3\x4E"},  // 可學招術
      {"spell", &base_font_16, 60, 195, 19, "fire      "},
      {"MP", &base_font_16, 185, 195, 16, "   0"},
      {"SP", &base_font_16, 275, 195, 16, "   0"},
  };
  const auto place = [](int x, int y) { return region(270 + x - 2, 42 + y - 2, 270 + x + 60, 42 + y + 15); };
  clear_screen();
  draw_residents_screen();
  std::vector<std::vector<std::uint16_t>> drawn;
  for (const auto& l : lines) drawn.push_back(place(l.x, l.y));
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const auto& l = lines[i];
    clear_screen();
    draw_base_sprite(base_panel_act, 18, 270, 42);  // the second panel under the line
    draw_bold(*l.font, 270 + l.x, 42 + l.y, l.text, l.colour);
    EXPECT_TRUE(drawn[i] == place(l.x, l.y)) << l.what;
  }
  residents_state = residents_list;
}

// The details page's three headings "招 式", "靈 力" and "體 力" stand at x 60, 180 and 270 of the
// second panel, 20 down, in the 16-pixel font (each the same text drawn alone there).
TEST_F(BaseFrames, TheDetailsPagesHeadingsStandAtTheirColumns) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});
  residents_row = 1, residents_top = 0;
  residents_state = residents_details;
  const struct { int x; const char* text; } headings[] = {
      {60, "\xA9\xDB\x20\xA6\xA1"}, {180, "\xC6\x46\x20\xA4\x4F"}, {270, "\xC5\xE9\x20\xA4\x4F"}};
  const auto place = [](int x) { return region(270 + x - 3, 42 + 20 - 2, 270 + x + 50, 42 + 20 + 18); };
  clear_screen();
  draw_residents_screen();
  std::vector<std::vector<std::uint16_t>> drawn;
  for (const auto& h : headings) drawn.push_back(place(h.x));
  for (std::size_t i = 0; i < std::size(headings); ++i) {
    clear_screen();
    draw_base_sprite(base_panel_act, 18, 270, 42);  // the second panel under the heading
    draw_text_at(base_font_16, 270 + headings[i].x, 42 + 20, headings[i].text, text_colours[20], GLYPH_BOLD_OUTLINE);
    EXPECT_TRUE(drawn[i] == place(headings[i].x)) << headings[i].x;
  }
  residents_state = residents_list;
}

// The details page shows each action beside the icon of the arts tab that lists it, its name at
// D + (60, 62 + 30 n), from the first of the actions on, past an empty one: the name drawn there
// once more leaves the page as it was.
TEST_F(BaseFrames, TheDetailsPageShowsEachActionWithItsIcon) {
  enum : std::uint16_t { strike = 160, mend };
  using fixtures::ObjectRecord;
  std::vector<ObjectRecord> objects(mend, ObjectRecord::empty_record());
  objects[wolf - 1] = ObjectRecord().name("wolf").kind(111).level(3).tag(tag_ai_actions,
      {fixtures::op16(strike), fixtures::op16(0), fixtures::op16(mend), fixtures::op16(0), fixtures::op16(0)});
  objects[strike - 1] = ObjectRecord().name("strike").kind(300).list_flags(0x04);
  objects[mend - 1] = ObjectRecord().name("mend").kind(300).list_flags(0x40);
  use_objects(objects);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});
  residents_row = 1;
  residents_state = residents_details;
  draw_residents_screen();
  const char* const names[2] = {"strike    ", "mend      "};
  for (int n = 0; n < 2; ++n)
    EXPECT_TRUE(unchanged_by([&] { draw_bold(base_font_16, 270 + 60, 42 + 62 + 30 * n, names[n], 21); })) << names[n];
  const auto icon = [](int n) { return region(270 + 20, 42 + 56 + 30 * n, 270 + 44, 42 + 80 + 30 * n); };
  const std::vector<std::uint16_t> shown[2] = {icon(0), icon(1)};
  clear_screen();
  draw_base_sprite(9062, 1, 270 + 20, 42 + 56);  // the second tab's icon
  draw_base_sprite(9062, 0, 270 + 20, 42 + 86);  // the first tab's
  EXPECT_TRUE(shown[0] == icon(0)) << "strike";
  EXPECT_TRUE(shown[1] == icon(1)) << "mend";
  residents_state = residents_list;
}

TEST_F(BaseFrames, TheExchangeShowsBothRowsAndADwellingIsNamedOnItsFirstRowOnly) {
  HouseRecord* first = built_house(house_brick, 0, 0);
  HouseRecord* second = built_house(house_timber, 4, 4);
  put(first, {wolf, bear, fox});
  put(second, {bear, wolf});
  // The first dwelling is scrolled half out: its heading row is not in view.
  residents_top = exchange_top = 1;
  residents_row = 2;  // the fox
  exchange_row = 4;   // the wolf of the second dwelling
  residents_state = residents_exchange;
  draw_residents_screen();
  expect_reference("base_residents_exchange");
  residents_top = exchange_top = 0;
  exchange_row = 1;
}

// Choosing a partner: the only row has no bar; with a second row the partner's bar and the
// first row's bar are both drawn, one over the other when the partner is the first row.
TEST_F(BaseFrames, ChoosingAPartnerDrawsThePartnersBarAndTheFirstRowsBar) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});
  // The summed channels of the bar's right end on row 1 (no text there).
  auto row_one_light = [] {
    long sum = 0;
    for (std::uint16_t p : region(25 + 255, 42 + 49, 25 + 275, 42 + 70)) sum += (p >> 11) + ((p >> 5) & 63) + (p & 31);
    return sum;
  };
  const struct {
    int rows, partner;
    int versus_list;  // row 1's light against the list state's one bar: -1 darker, 0 same, 1 lighter
  } cases[] = {{1, 1, -1}, {2, 2, 0}, {2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, partner " << c.partner);
    if (c.rows == 2 && home->resident_count < 2) put(home, {bear});
    residents_row = 1, exchange_row = c.partner;
    residents_top = exchange_top = 0;
    clear_screen();
    residents_state = residents_list;
    draw_residents_screen();
    const long list = row_one_light();
    clear_screen();
    residents_state = residents_exchange;
    draw_residents_screen();
    const long exchange = row_one_light();
    EXPECT_EQ((exchange > list) - (exchange < list), c.versus_list);
  }
  residents_state = residents_list;
}

// Choosing a partner for the page's last row (13), the first row keeps its bar there as the list
// showed it: the bar's right end on row 13 is as light as in the list.
TEST_F(BaseFrames, ThePagesLastRowKeepsItsBarWhileAPartnerIsChosen) {
  put(built_house(house_brick, 0, 0), {wolf, bear, fox, wolf, bear, fox, wolf, bear, fox, wolf});
  put(built_house(house_thatch, 0, 4), {bear, fox, wolf});
  count_resident_rows();
  ASSERT_EQ(residents_total, 13);
  auto row_light = [](int row) {
    long sum = 0;
    for (std::uint16_t p : region(25 + 255, 42 + 24 + 25 * row, 25 + 275, 42 + 45 + 25 * row))
      sum += (p >> 11) + ((p >> 5) & 63) + (p & 31);
    return sum;
  };
  residents_row = 13, exchange_row = 1;
  residents_top = exchange_top = 0;
  long light[2];
  for (const int state : {residents_list, residents_exchange}) {
    residents_state = state;
    clear_screen();
    draw_residents_screen();
    light[state == residents_exchange] = row_light(13);
  }
  EXPECT_EQ(light[1], light[0]);
  EXPECT_GT(light[0], 0);
  residents_state = residents_list;
  residents_row = exchange_row = 0;
}

// The face count the base's debug text shows is each frame's own: it is zeroed after presenting.
TEST_F(BaseFrames, EachFrameCountsItsOwnFaces) {
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  g3d_faces_drawn = 12345;  // an earlier frame's
  draw_base_camp();
  GameMode = mode_field;
  EXPECT_EQ(g3d_faces_drawn, 0u);
}

// While the console, the summoning list or a talk holds the input, the frame leaves the bar's
// text as it was: the pointer over the build button names it only once the input is free.
TEST_F(BaseFrames, TheBarsTextWaitsWhileTheInputIsCaptured) {
  const std::string build = "\xAB\xD8\xB3\x79";  // 建造
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu;
  top_menu_page = page_none;
  panels_settled = 1, sub_screen_delay = 0;  // no page waits to be drawn
  mouse_x = 70, mouse_y = 10;
  std::snprintf(base_tooltip, sizeof base_tooltip, "old");
  set_flag(flag_input_captured);
  draw_base_camp();
  EXPECT_EQ(std::string(base_tooltip), "old");
  clear_flag(flag_input_captured);
  draw_base_camp();
  EXPECT_EQ(std::string(base_tooltip), build);
  GameMode = mode_field;
  base_sub_mode = 0;
  mouse_x = mouse_y = 0;
  base_tooltip[0] = 0;
}

TEST_F(BaseFrames, TheBaseClearsTheScreenBeforeItDrawsTheSettlement) {
  renderer.draw_rect(0, 0, 640, 480, 0xFFFFFFFF, 0);
  renderer.present();  // the last frame stays in the back buffer; its depths are cleared
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  mouse_x = 400, mouse_y = 300;  // the cursor away from the points below
  draw_base_camp();
  GameMode = mode_field;
  mouse_x = mouse_y = 0;
  const test_support::Frame565 frame = test_support::back_frame();
  ASSERT_EQ(frame.width, 640);
  for (const auto& [x, y] : {std::pair{320, 240}, std::pair{5, 200}, std::pair{600, 400}})
    EXPECT_EQ(frame.pixels[std::size_t(y * 640 + x)], 0) << x << "," << y;
  // The screen's edges too, to its first and last rows and columns.
  int lit = 0;
  for (int x = 0; x < 640; ++x) lit += (frame.pixels[std::size_t(x)] != 0) + (frame.pixels[std::size_t(479 * 640 + x)] != 0);
  for (int y = 0; y < 480; ++y) lit += (frame.pixels[std::size_t(y * 640)] != 0) + (frame.pixels[std::size_t(y * 640 + 639)] != 0);
  EXPECT_EQ(lit, 0);
}

TEST_F(BaseFrames, ASettledPageStandsOnThePagesTwoBackdropHalves) {
  // The halves (ACT 9925 QQ 3 at the left edge, QQ 4 at x 326) stood in for by a 330 x 400
  // panel picture; the residents page leaves the left edge and the gap between its panels bare.
  ASSERT_TRUE(ok_);
  stand_in_backdrop_halves(dir);
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_residents, panels_settled = 1;
  draw_base_camp();
  GameMode = mode_field;
  base_sub_mode = top_menu_page = 0;
  const test_support::Frame565 frame = test_support::back_frame();
  for (const auto& [x, y] : {std::pair{5, 200}, std::pair{326 + 40, 200}})
    EXPECT_NE(frame.pixels[std::size_t(y * 640 + x)], 0) << x << "," << y;
}

// The screens of sub-modes 2 to 7 (the workshops, the formation ground, the training hall)
// stand on the backdrop halves too; the leave box (8) stands on the base's view. The left edge
// (x 5) is bare of every screen.
TEST_F(BaseFrames, TheWorkshopsGroundAndHallScreensStandOnTheBackdrop) {
  ASSERT_TRUE(ok_);
  stand_in_backdrop_halves(dir);
  const auto camera = base_camera;
  HouseRecord* hall = built_house(house_training, 9, 6);
  const struct { const char* name; int sub_mode; bool backdrop; } cases[] = {
      {"the weapons workshop", base_weapons, true}, {"the treasures workshop", base_treasures, true},
      {"the formation ground", base_formation_screen, true}, {"the training hall", base_training_screen, true},
      {"the leave box", base_leave_confirm, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    picked_house_id = c.sub_mode == base_training_screen ? hall->id : 0;
    clear_screen();
    GameMode = mode_base_camp;
    base_sub_mode = c.sub_mode, panels_settled = 1;
    draw_base_camp();
    GameMode = mode_field;
    base_sub_mode = 0;
    EXPECT_EQ(test_support::back_frame().pixels[std::size_t(200 * 640 + 5)] != 0, c.backdrop);
  }
  picked_house_id = 0;
  base_tooltip[0] = 0;
  base_camera = camera;
}

// Both backdrop halves slide in along their rows from the screen's sides and rest at their
// places (the halves stood in for as above).
TEST_F(BaseFrames, BothBackdropHalvesSlideInAndRest) {
  ASSERT_TRUE(ok_);
  stand_in_backdrop_halves(dir);
  slide_panels_in();
  clear_screen();
  move_base_panels();
  const test_support::Frame565 first = test_support::back_frame();
  EXPECT_NE(first.pixels[std::size_t(200 * 640 + 2)], 0) << "the left half comes in along its row";
  EXPECT_NE(first.pixels[std::size_t(200 * 640 + 637)], 0) << "the right half too";
  for (int frame = 0; frame < 1000 && !panels_settled; ++frame) clear_screen(), move_base_panels();
  ASSERT_EQ(panels_settled, 1);
  clear_screen();
  move_base_panels();
  const test_support::Frame565 frame = test_support::back_frame();
  for (const auto& [x, y] : {std::pair{5, 200}, std::pair{326 + 40, 200}})
    EXPECT_NE(frame.pixels[std::size_t(y * 640 + x)], 0) << x << "," << y;
}

// While the panels slide every workshop's emitters are held, also a workshop whose model the
// scene cannot draw.
TEST_F(BaseFrames, WhileThePanelsSlideNoWorkshopEmits) {
  ASSERT_TRUE(ok_);
  EffectDef fire{};
  fire.count = 4, fire.continuous = 1, fire.life_min = 1.0f;
  dir.write("Effect.dat", fixtures::as_string(kit::effect_dat_file({{workshop_fire_effect, fire}})));
  set_effect_path(dir.str().c_str());
  HouseRecord* shop = built_house(4, 0, 0);
  shop->act = ActInstance{};  // no model
  shop->resident_count = 1;
  ParticleEmitter* e = workshop_effects().add(workshop_fire_effect, 0, 0, 0, &shop->effect_ids[0]);
  ASSERT_TRUE(e);
  e->hold = 0;
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  slide_panels_in();
  draw_base_camp();
  GameMode = mode_field;
  EXPECT_EQ(workshop_effects().get(shop->effect_ids[0])->hold, 1);
  workshop_effects().clear();
  set_effect_path(nullptr);
  panels_settled = 1;
}

// Once the panels have settled, every frame of the base moves its workshops' fires on by the
// frame's time.
TEST_F(BaseFrames, ASettledBaseMovesItsWorkshopsFiresOn) {
  ASSERT_TRUE(ok_);
  EffectDef fire{};
  fire.count = 4, fire.continuous = 1, fire.life_min = 1.0f;
  dir.write("Effect.dat", fixtures::as_string(kit::effect_dat_file({{workshop_fire_effect, fire}})));
  set_effect_path(dir.str().c_str());
  HouseRecord* shop = built_house(4, 0, 0);
  shop->act = ActInstance{};  // no model
  shop->resident_count = 1;
  ParticleEmitter* e = workshop_effects().add(workshop_fire_effect, 0, 0, 0, &shop->effect_ids[0]);
  ASSERT_TRUE(e);
  e->hold = 0;
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  panels_settled = 1;
  const std::uint32_t kept = frame_elapsed_ms;
  frame_elapsed_ms = 100;
  for (int f = 0; f < 5; ++f) draw_base_camp();
  frame_elapsed_ms = kept;
  GameMode = mode_field;
  EXPECT_FLOAT_EQ(workshop_effects().get(shop->effect_ids[0])->last_step, 0.1f) << "stepped by the frame's time";
  workshop_effects().clear();
  set_effect_path(nullptr);
}

// The residents page is drawn by the base's frame once the panels have settled.
TEST_F(BaseFrames, TheBasesFrameDrawsTheResidentsPage) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  residents_total = 0;
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_residents, panels_settled = 1, sub_screen_delay = 0;
  draw_base_camp();
  GameMode = mode_field;
  base_sub_mode = top_menu_page = 0;
  EXPECT_EQ(residents_total, 2) << "the page counted its rows";
}

// A page just opened waits out the two frames its delay holds back before it is drawn.
TEST_F(BaseFrames, AJustOpenedPageWaitsTwoFramesBeforeItIsDrawn) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  residents_total = 0;
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_residents, panels_settled = 1, sub_screen_delay = 2;
  std::vector<int> counted;
  for (int frame = 0; frame < 3; ++frame) {
    draw_base_camp();
    counted.push_back(residents_total);  // the page counts its rows as it is drawn
  }
  EXPECT_EQ(counted, (std::vector<int>{0, 0, 2}));
  GameMode = mode_field;
  base_sub_mode = top_menu_page = 0;
  sub_screen_delay = 0;
}

// The houses page shows the house list, and its workers screen once a workshop's workers are
// chosen: where the two panels drawn alone differ, the base's frame shows far more of the panel
// of its state than of the other.
TEST_F(BaseFrames, TheBasesFrameDrawsTheHousesPagesListOrItsWorkersScreen) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* shop = built_house(house_weapons_1, 4, 4);
  assign_worker(shop, home, 0);
  selected_house_id = shop->id;
  build_house_table();  // this test's houses, not a last test's, with the workshop's row highlighted
  house_table_top = 0;
  for (int i = 0; i < house_table_rows; ++i)
    if (house_table[std::size_t(i)].id == shop->id) list_row = i + 1;
  test_support::Frame565 alone[2];
  for (int state : {houses_list, houses_workers}) {
    renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0);
    if (state == houses_workers) draw_workers_screen();
    else draw_houses_panel();
    alone[state == houses_workers] = test_support::back_frame();
  }
  for (int state : {houses_list, houses_workers}) {
    SCOPED_TRACE(state);
    GameMode = mode_base_camp;
    base_sub_mode = base_top_menu, top_menu_page = page_houses, panels_settled = 1, sub_screen_delay = 0;
    houses_state = state;
    draw_base_camp();
    GameMode = mode_field;
    const test_support::Frame565 camp = test_support::back_frame();
    const test_support::Frame565& own = alone[state == houses_workers];
    const test_support::Frame565& other = alone[state != houses_workers];
    int differing = 0, own_shown = 0, other_shown = 0;
    for (std::size_t i = 0; i < own.pixels.size(); ++i)
      if (own.pixels[i] != other.pixels[i]) {
        ++differing;
        own_shown += camp.pixels[i] == own.pixels[i];
        other_shown += camp.pixels[i] == other.pixels[i];
      }
    ASSERT_GT(differing, 1000);
    EXPECT_GT(own_shown, 2 * other_shown) << "of " << differing;
  }
  base_sub_mode = top_menu_page = houses_state = 0;
  selected_house_id = 0;
}

// The base's frame draws the screen of its sub-mode: the formation ground (6), the training
// hall's masters or its magic page (7) and the leave box (8). Where the screen drawn alone on a
// cleared screen shows anything, the base's frame shows it too, for the most part.
TEST_F(BaseFrames, TheBasesFrameDrawsTheScreenOfItsSubMode) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear, fox});
  HouseRecord* ground = built_house(house_formation, 9, 0);
  HouseRecord* hall = built_house(house_training, 9, 6);
  const auto camera = base_camera;
  const struct {
    const char* name;
    int sub_mode, house_id, page;
    void (*draw)();
  } cases[] = {{"the formation ground", base_formation_screen, ground->id, training_masters, draw_formation_screen},
               {"the training hall", base_training_screen, hall->id, training_masters, draw_training_hall},
               {"the magic page", base_training_screen, hall->id, training_magic, draw_magic_page},
               {"the leave box", base_leave_confirm, 0, training_masters, draw_leave_confirm}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    picked_house_id = c.house_id;
    training_page = c.page;
    clear_screen();
    const std::vector<std::uint16_t> black = test_support::back_frame().pixels;
    c.draw();
    const std::vector<std::uint16_t> alone = test_support::back_frame().pixels;
    renderer.draw_rect(0, 0, 640, 480, 0xFFFFFFFF, 0);  // nothing of the screen drawn alone is left
    GameMode = mode_base_camp;
    base_sub_mode = c.sub_mode, panels_settled = 1;
    draw_base_camp();
    GameMode = mode_field;
    base_sub_mode = 0;
    const std::vector<std::uint16_t> camp = test_support::back_frame().pixels;
    int drawn = 0, shown = 0;
    for (std::size_t i = 0; i < alone.size(); ++i)
      if (alone[i] != black[i]) {
        ++drawn;
        shown += camp[i] == alone[i];
      }
    ASSERT_GT(drawn, 1000);
    EXPECT_GT(shown, drawn * 3 / 4) << "of " << drawn;
  }
  training_page = training_masters;
  picked_house_id = 0;
  base_tooltip[0] = 0;
  base_camera = camera;
}

// An effect object whose picture is an image quad is drawn as one (two faces) each frame until
// its animation ends.
TEST_F(BaseFrames, AnImageQuadEffectIsDrawnUntilItsAnimationEnds) {
  ASSERT_TRUE(ok_);
  constexpr std::uint16_t quad_act = 7200;
  Close_3dAct();
  auto blocks = fixtures::base_page_act_blocks();
  blocks[quad_act] = kit::act_block({kit::act_script("RF " + std::to_string(fixtures::base_page_first_tsw) +
                                                     "; TP 1; SI 0 0 20 310 20 310; PA 0; ED; PA 0; ED; O2")});
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  BaseEffect* e = add_base_effect(3, 0, 0, 1000, 0, nullptr, 0);
  e->act.act = quad_act;
  std::vector<std::uint32_t> faces;
  while (!base_effect_list.empty() && faces.size() < 5) {
    const std::uint32_t before = g3d_faces_drawn;
    draw_base_effects();
    faces.push_back(g3d_faces_drawn - before);
  }
  EXPECT_EQ(faces, (std::vector<std::uint32_t>{2, 2, 2})) << "each step, the last as it ends";
  base_effect_list.clear();
}

// Each camp frame steps the base map's animation, whose picture the world is drawn with.
TEST_F(BaseFrames, EachCampFrameStepsTheBaseMapsAnimation) {
  ASSERT_TRUE(ok_);
  constexpr std::uint16_t map_act = 7310;
  Close_3dAct();
  auto blocks = fixtures::base_page_act_blocks();
  blocks[map_act] = kit::act_block({kit::act_script("TP 0; PA 2; ED; PA 3; ED; O2")});
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  const ActInstance kept = base_map.map_anim;
  base_map.map_anim = ActInstance{};
  base_map.map_anim.act = map_act;
  std::vector<int> pictures;
  for (int frame = 0; frame < 2; ++frame) {
    GameMode = mode_base_camp;
    base_sub_mode = base_overview;
    panels_settled = 1;
    draw_base_camp();
    GameMode = mode_field;
    pictures.push_back(int(base_map.map_anim.picture));
  }
  EXPECT_EQ(pictures, (std::vector<int>{2, 3}));
  base_map.map_anim = kept;
}

// The overview's frame shows the settlement: a house and a landmark each stand as their model,
// here a red block and a blue one, where the frame of the empty settlement is black.
TEST_F(BaseFrames, TheOverviewShowsTheHousesAndTheLandmarksModels) {
  ASSERT_TRUE(ok_);
  constexpr std::uint16_t house_model = 3110, landmark_model = 3111, house_act = 7300, landmark_act = 7301;
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(house_model, kit::ply_file(kit::box_model(600, 400, 600, 10001, 1, 0xFFFF2020)));
  models.write_model(landmark_model, kit::ply_file(kit::box_model(600, 400, 600, 10001, 1, 0xFF2020FF)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  Close_3dAct();
  auto blocks = fixtures::base_page_act_blocks();
  blocks[house_act] = kit::act_block({kit::act_script("RF " + std::to_string(house_model) + "; TP 0; PA 0; ED; OV")});
  blocks[landmark_act] =
      kit::act_block({kit::act_script("RF " + std::to_string(landmark_model) + "; TP 0; PA 0; ED; OV")});
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  renderer.set_no_cull(1);  // as the camp draws
  landmark_list.clear();
  // The pixels whose red (or blue) part stands well above both others.
  auto tinted = [](const test_support::Frame565& f, bool red) {
    int n = 0;
    for (std::uint16_t p : f.pixels) {
      const int r = (p >> 11) << 1, g = (p >> 5) & 63, b = (p & 31) << 1;
      n += (red ? r : b) > std::max(g, red ? b : r) + 16;
    }
    return n;
  };
  auto camp_frame = [] {
    GameMode = mode_base_camp;
    base_sub_mode = base_overview;
    panels_settled = 1;
    draw_base_camp();
    GameMode = mode_field;
    return test_support::back_frame();
  };
  const test_support::Frame565 empty = camp_frame();
  HouseRecord* house = built_house(house_thatch, 0, 0);
  house->act = ActInstance{};
  house->act.act = house_act;
  house->pos = {base_origin_x - 300, 0, base_origin_z + 300, 0};
  house->rotation = 0;
  HouseRecord* kite = add_landmark(2, base_origin_x + 900, 0, base_origin_z - 300, 0);
  ASSERT_NE(kite, nullptr);
  kite->act = ActInstance{};
  kite->act.act = landmark_act;
  kite->rotation = 0;
  const test_support::Frame565 settled = camp_frame();
  EXPECT_GT(tinted(settled, true), tinted(empty, true) + 500) << "the house's red block";
  EXPECT_GT(tinted(settled, false), tinted(empty, false) + 500) << "the landmark's blue block";
  landmark_list.clear();
  base_camera = camera;
  renderer.set_no_cull(0);
  FreePolyMemory(255);
}

TEST_F(BaseFrames, AnExilesPlaceShowsOnItsCardOnlyWhileTheListHasTheFocus) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf});
  add_exile(fox);
  residents_row = 1;  // the exile
  // The card's place line at card (120, 20): in the command box as bare as in the expel box.
  std::vector<std::uint16_t> lines[2];
  const int states[2] = {residents_commands, residents_expel};
  for (int i = 0; i < 2; ++i) {
    clear_screen();
    residents_state = states[i];
    draw_residents_screen();
    lines[i] = region(380 + 110, 42 + 14, 380 + 230, 42 + 40);
  }
  EXPECT_TRUE(lines[0] == lines[1]);
  clear_screen();
  residents_state = residents_list;
  draw_residents_screen();
  EXPECT_FALSE(region(380 + 110, 42 + 14, 380 + 230, 42 + 40) == lines[0]) << "the list shows it";
}

// Fourteen rows: Page Down scrolls by one row and the thumb is 13/14 of the track; thirteen fit
// the page, so Page Down goes to the last row and the thumb fills the track.
TEST_F(BaseFrames, FourteenResidentsRowsScrollByAPage) {
  HouseRecord* first = built_house(house_brick, 0, 0);
  HouseRecord* second = built_house(house_timber, 4, 4);
  reset_residents_screen();
  // The rows of the thumb's column at list (301, 78 + ...) that the list's thumb covers, as
  // [first, end) from the track's top; an empty list draws none.
  constexpr int column = 25 + 301, track_top = 42 + 78;
  const auto column_pixels = [&] {
    clear_screen();
    draw_residents_screen();
    return region(column, track_top, column + 1, track_top + 260);
  };
  const auto thumb = [&](const std::vector<std::uint16_t>& bare) {
    const std::vector<std::uint16_t> now = column_pixels();
    int begin = -1, end = -1;
    for (int y = 0; y < 260; ++y)
      if (now[std::size_t(y)] != bare[std::size_t(y)]) {
        if (begin < 0) begin = y;
        end = y + 1;
      }
    return std::pair{begin, end};
  };
  const auto press_page_down = [] {
    std::uint32_t now = 1000;
    grp_input.update_key(now += 200, key_page_down, 0);
    grp_input.update_key(now += 200, key_page_down, 1);
    input_residents_screen();
    grp_input.update_key(now + 1, key_page_down, 0);
  };
  const std::vector<std::uint16_t> bare = column_pixels();
  put(first, {wolf, bear, fox});
  put(second, {bear, wolf});
  for (std::uint16_t m : {wolf, bear, fox, wolf, bear, fox, wolf, bear, fox}) add_exile(m);
  ASSERT_TRUE(ok_);
  EXPECT_EQ(thumb(bare), (std::pair{0, 241}));
  press_page_down();
  EXPECT_EQ(residents_top, 1);
  EXPECT_EQ(residents_row, 1);
  EXPECT_EQ(thumb(bare), (std::pair{260 / 14, 260 / 14 + 241}));
  remove_exile(exile_count());
  residents_top = 0, residents_row = 1;
  EXPECT_EQ(thumb(bare), (std::pair{0, 260}));
  press_page_down();
  EXPECT_EQ(residents_top, 0);
  EXPECT_EQ(residents_row, 13);
}

TEST_F(BaseFrames, AHeldTreasureOfLevelZeroIsGreyedLikeOneThatCannotBeMade) {
  constexpr std::uint16_t bell = 160;
  make_bell_recipe(bell);
  HouseRecord* shop = built_house(house_treasure_1, 0, 0);
  picked_house_id = shop->id;
  production_recipe_key = 1;
  base_sub_mode = base_treasures;
  // The name at (60, 125): held and affordable, held and too dear, then unheld and affordable.
  const auto name_line = [] { return region(27 + 30, 42 + 78, 27 + 140, 42 + 100); };
  add_item(&party_bag, bell, 1, 2);
  production_family(base_treasures).list();  // the frame before listed the bell: its row is lit
  std::vector<std::uint16_t> names[3];
  for (int i = 0; i < 2; ++i) {
    party_money = i == 0 ? 100 : 0;
    clear_screen();
    draw_production_screen();
    names[i] = name_line();
  }
  EXPECT_TRUE(names[0] == names[1]);
  del_item(&party_bag, bell, 1);
  party_money = 100;
  clear_screen();
  draw_production_screen();
  names[2] = name_line();
  EXPECT_FALSE(names[2] == names[0]) << "one that can be made is not greyed";
  // Colour 15 written over the greyed name gives the same line.
  clear_screen();
  add_item(&party_bag, bell, 1, 2);
  draw_production_screen();
  draw_bold(base_font_16, 27 + 33, 42 + 83, "bell", 15);
  EXPECT_TRUE(name_line() == names[2]);
  base_sub_mode = 0;
}

// A house kind whose turning icon is a sprite picture (here a picture of sample pixels, so that
// a mirrored blit would show) has it blitted at (190, 75) on the houses page's detail: drawn once
// more there, the frame stays as it was.
TEST_F(BaseFrames, AKindsSpriteIconIsBlittedAt190By75) {
  ASSERT_TRUE(ok_);
  constexpr int icon_tsw = fixtures::base_page_last_tsw + 1;
  const std::string act = (dir.path() / "ACT").string();
  auto pictures = fixtures::base_page_pictures();
  pictures[icon_tsw] = kit::sample_tsw_picture(1, 40, 30);
  Close_3dAct();
  Close_Memoryer();
  kit::write_tsw_archives(act, pictures);
  auto blocks = fixtures::base_page_act_blocks();
  blocks[9900 + house_weapons_1] = kit::act_block({{}, kit::picture_act(icon_tsw, 0, 40, 30)});  // QQ 1
  kit::write_act_archives(act, blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  ASSERT_EQ(Init_Memoryer(), 1);
  built_house(house_weapons_1, 0, 0);
  build_house_table();
  list_row = 1;
  houses_state = houses_list;
  clear_screen();
  draw_houses_panel();
  const auto icon = [] { return region(190, 75, 190 + 40, 75 + 30); };
  const std::vector<std::uint16_t> shown = icon();
  draw_base_sprite(std::uint16_t(9900 + house_weapons_1), 1, 190, 75);
  EXPECT_TRUE(icon() == shown);
  clear_screen();
  EXPECT_FALSE(icon() == shown) << "the icon was drawn";
}

// The upgrade preview's level badge is picture level + 42 of the icons: 46 for a level-4 ground.
// The upgrade preview writes each cost the party lacks in colour 25, the others in 16: with
// every resource but metal at hand, the metal cost (at D + (282, 54)) is the marked one.
TEST_F(BaseFrames, TheUpgradePreviewMarksTheCostThePartyLacks) {
  ASSERT_TRUE(ok_);
  rich();
  party_metal = house_metal - 1;
  built_house(house_formation, 0, 0);
  build_house_table();
  list_row = 1;
  houses_state = houses_upgrade;
  confirm_choice = 0;
  clear_screen();
  draw_houses_panel();
  const auto colours_at = [](int x, int y) {
    const std::vector<std::uint16_t> r = region(260 + x, 42 + y, 260 + x + 24, 42 + y + 14);
    return std::set<std::uint16_t>(r.begin(), r.end());
  };
  const std::uint16_t marked = text_colours[25], plain = text_colours[16];
  const struct { const char* cost; int x, y; bool short_of; } cases[] = {
      {"money", 218, 54, false}, {"metal", 282, 54, true}, {"wood", 218, 74, false}, {"coal", 282, 74, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    const std::set<std::uint16_t> drawn = colours_at(c.x, c.y);
    EXPECT_EQ(drawn.count(marked), c.short_of ? 1u : 0u);
    EXPECT_EQ(drawn.count(plain), c.short_of ? 0u : 1u);
  }
  houses_state = houses_list;
  party_money = party_metal = party_wood = party_coal = 0;
}

// Whichever resource the party lacks, its cost alone is written in colour 25 on the upgrade
// preview (money at D + (218, 54), metal (282, 54), wood (218, 74), coal (282, 74)); holding
// exactly a price is enough.
TEST_F(BaseFrames, EachCostThePartyLacksIsMarkedAlone) {
  ASSERT_TRUE(ok_);
  const auto colours_at = [](int x, int y) {
    const std::vector<std::uint16_t> r = region(260 + x, 42 + y, 260 + x + 24, 42 + y + 14);
    return std::set<std::uint16_t>(r.begin(), r.end());
  };
  const struct { const char* cost; int x, y; int* resource; int price; } costs[] = {
      {"money", 218, 54, &party_money, house_money}, {"metal", 282, 54, &party_metal, house_metal},
      {"wood", 218, 74, &party_wood, house_wood},    {"coal", 282, 74, &party_coal, house_coal}};
  // Each short by one in turn, then none: the party holding exactly each price lacks nothing.
  for (std::size_t short_of = 0; short_of <= std::size(costs); ++short_of) {
    SCOPED_TRACE(short_of < std::size(costs) ? costs[short_of].cost : "none");
    reset_settlement();
    ground_upgrade_box();
    for (std::size_t i = 0; i < std::size(costs); ++i) *costs[i].resource = costs[i].price - (i == short_of ? 1 : 0);
    clear_screen();
    draw_houses_panel();
    for (std::size_t i = 0; i < std::size(costs); ++i) {
      SCOPED_TRACE(costs[i].cost);
      EXPECT_EQ(colours_at(costs[i].x, costs[i].y).count(text_colours[25]), i == short_of ? 1u : 0u);
    }
  }
  houses_state = houses_list;
  party_money = party_metal = party_wood = party_coal = 0;
}

// The house's four cost icons stand at D + (190, 44) money, (253, 45) metal, (190, 65) wood and
// (253, 63) coal: each drawn once more at its place leaves the upgrade preview as it was, and
// once more a pixel lower it would not.
TEST_F(BaseFrames, TheUpgradePreviewsCostIconsStandAtTheirPlaces) {
  ASSERT_TRUE(ok_);
  ground_upgrade_box();
  clear_screen();
  draw_houses_panel();
  const std::vector<std::uint16_t> shown = test_support::back_frame().pixels;
  const struct { int qq, x, y; } icons[] = {{33, 190, 44}, {30, 253, 45}, {31, 190, 65}, {32, 253, 63}};
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.qq);
    draw_base_sprite(base_icon_act, std::uint16_t(icon.qq), 260 + icon.x, 42 + icon.y);
    EXPECT_TRUE(test_support::back_frame().pixels == shown);
  }
  draw_base_sprite(base_icon_act, 33, 260 + 190, 42 + 45);
  EXPECT_FALSE(test_support::back_frame().pixels == shown) << "a pixel lower shows";
  houses_state = houses_list;
  party_money = party_metal = party_wood = party_coal = 0;
}

// The upgrade box's lit button is framed at D + (270, 202), 92 by 25, over the preview: the
// preview with the button lit is the one without and that frame drawn on it (each drawn as the
// pulse starts its cycle).
TEST_F(BaseFrames, TheUpgradeBoxsLitButtonIsFramedInItsPlace) {
  ASSERT_TRUE(ok_);
  ground_upgrade_box();
  const auto preview = [](int choice) {
    confirm_choice = choice;
    hud_icon_angle = 0;  // the house's model turns alike in both
    clear_screen();
    draw_houses_panel();
  };
  preview(1);
  const std::vector<std::uint16_t> lit = test_support::back_frame().pixels;
  finish_pulse_cycle(1);
  preview(0);
  EXPECT_FALSE(test_support::back_frame().pixels == lit) << "the lit button is framed";
  draw_select_frame(260 + 270, 42 + 202, 92, 25);
  EXPECT_TRUE(test_support::back_frame().pixels == lit);
  finish_pulse_cycle(1);
  houses_state = houses_list;
  confirm_choice = 0;
  party_money = party_metal = party_wood = party_coal = 0;
}

// The houses page's detail stands on the panel of the highlighted house's kind: picture 12 for a
// dwelling, 13 for a workshop, 14 for a formation ground, 15 for the training hall; the upgrade
// preview on picture 12. (Here the four panels borrow pictures 16, 18, 23 and 24, of four
// shades; the points read, the panel's first pixel among them, lie where nothing else of the
// detail is drawn.)
TEST_F(BaseFrames, TheHousesDetailStandsOnItsKindsPanel) {
  ASSERT_TRUE(ok_);
  ASSERT_NO_FATAL_FAILURE(borrow_detail_panels());
  const auto corners = detail_corners;
  rich();
  const struct { const char* name; int kind, state, panel; } cases[] = {
      {"a dwelling", house_brick, houses_list, 12},          {"a workshop", house_weapons_1, houses_list, 13},
      {"the last workshop kind", house_treasure_3, houses_list, 13},
      {"a formation ground", house_formation, houses_list, 14}, {"the training hall", house_training, houses_list, 15},
      {"the upgrade preview", house_formation, houses_upgrade, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    rich();
    built_house(c.kind, 0, 0);
    build_house_table();
    list_row = 1;
    houses_state = c.state;
    confirm_choice = 0;
    clear_screen();
    draw_houses_panel();
    const std::vector<std::uint16_t> shown = corners();
    clear_screen();
    draw_base_sprite(base_panel_act, std::uint16_t(borrowed_panels[c.panel - 12]), 260, 42);
    EXPECT_EQ(shown, corners());
  }
  houses_state = houses_list;
  party_money = party_metal = party_wood = party_coal = 0;
}

// The build list's detail tells the highlighted kind's help where the houses page tells a house's
// (D + (30, 282) on, over the same dwelling's panel); without the help that strip is bare.
TEST_F(BaseFrames, TheBuildListsHelpStandsWhereTheHousesPagesDoes) {
  ASSERT_TRUE(ok_);
  unlock_only({house_thatch});
  const auto help_strip = [] { return region(260 + 30, 42 + 282, 260 + 340, 42 + 305); };
  const auto build_detail = [&] {
    build_list_top = 0, list_row = 1;
    clear_screen();
    draw_build_list_panel();
    return help_strip();
  };
  const std::vector<std::uint16_t> build_help = build_detail();
  built_house(house_thatch, 0, 0);
  build_house_table();
  list_row = 1, houses_state = houses_list;
  clear_screen();
  draw_houses_panel();
  EXPECT_TRUE(build_help == help_strip());
  std::vector<fixtures::ObjectRecord> objects;
  fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
  objects[9901 - 1] = fixtures::ObjectRecord().name("house 1");  // no help
  write_objects(objects);
  EXPECT_FALSE(build_detail() == build_help);
}

// Every page that tells a help (a resident's, a house kind's, a spell's, a recipe's) shows four
// lines of it: a fourth line shows, a fifth does not.
TEST_F(BaseFrames, EachPagesHelpShowsFourLinesAtMost) {
  ASSERT_TRUE(ok_);
  for (const HelpPage& c : help_pages()) {
    SCOPED_TRACE(c.page);
    std::vector<std::uint16_t> shown[6];
    for (int lines = 3; lines <= 5; ++lines) {
      std::string help = "line 1";
      for (int n = 2; n <= lines; ++n) help += "%Nline " + std::to_string(n);
      shown[lines] = page_with_help(c, help);
    }
    EXPECT_FALSE(shown[4] == shown[3]) << "the fourth line shows";
    EXPECT_TRUE(shown[5] == shown[4]) << "the fifth does not";
  }
  leave_help_pages();
}

// The build list's detail of the highlighted kind stands on the dwellings' detail panel.
TEST_F(BaseFrames, TheBuildListsDetailStandsOnTheDwellingsPanel) {
  ASSERT_TRUE(ok_);
  ASSERT_NO_FATAL_FAILURE(borrow_detail_panels());
  unlock_only({house_weapons_1});
  build_list_top = 0, list_row = 1;
  clear_screen();
  draw_build_list_panel();
  ASSERT_EQ(selected_kind, house_weapons_1);
  const std::vector<std::uint16_t> shown = detail_corners();
  clear_screen();
  draw_base_sprite(base_panel_act, std::uint16_t(borrowed_panels[0]), 260, 42);
  EXPECT_EQ(shown, detail_corners());
}

// The houses page's command icons stand at D + (30 + 30i, 10); the lit one hops above that
// and comes to rest in the same row (its lit picture, the next one, here a stand-in).
TEST_F(BaseFrames, TheLitCommandIconRestsInTheIconsRow) {
  ASSERT_TRUE(ok_);
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, {{base_icon_act, 12, fixtures::base_page_first_tsw, 2, 37, 35}}));
  const BounceMotion kept = menu_tab_bounce;
  reset_tab_bounce_for_base();
  built_house(house_weapons_1, 0, 0);
  build_house_table();
  list_row = 1;
  houses_state = houses_commands;
  draw_houses_panel();
  house_command = 1;  // 生產, icon 11 lit as 12
  for (int frame = 0; frame < 60; ++frame) draw_houses_panel();
  clear_screen();
  draw_houses_panel();
  const auto unchanged_by_icon_at = [](int y) { return unchanged_by([y] { draw_base_sprite(base_icon_act, 12, 260 + 30, y); }); };
  EXPECT_TRUE(unchanged_by_icon_at(42 + 10));
  EXPECT_FALSE(unchanged_by_icon_at(42 - 10)) << "not above the row";
  houses_state = houses_list;
  house_command = 0;
  menu_tab_bounce = kept;
}

// The preview wears the next level's badge (icon 42 + level) at D + (100, 223) for a ground and
// D + (115, 223) for the hall.
TEST_F(BaseFrames, TheUpgradePreviewShowsTheLevelsBadge) {
  // Badges 43-46 borrow the pictures of icons 38-41.
  auto blocks = fixtures::base_page_act_blocks();
  auto scripts = fixtures::base_page_scripts()[base_icon_act];
  std::vector<std::vector<std::uint8_t>> icons(47);
  for (const auto& [qq, script] : scripts) icons[std::size_t(qq)] = script;
  for (int qq = 43; qq <= 46; ++qq) icons[std::size_t(qq)] = icons[std::size_t(qq - 5)];
  blocks[base_icon_act] = kit::act_block(icons);
  Close_3dAct();
  kit::write_act_archives((dir.path() / "ACT").string(), blocks);
  ASSERT_EQ(Init_3dAct(), 1);
  const struct { const char* name; int kind, level, x; } cases[] = {
      {"a ground of level 4", house_formation, 4, 100}, {"the hall of level 1", house_training, 1, 115}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_settlement();
    rich();
    HouseRecord* h = built_house(c.kind, 0, 0);
    h->level = c.level;
    // The next level's name would be written across the badge.
    std::vector<fixtures::ObjectRecord> objects;
    fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
    objects[std::size_t(house_level_object(c.kind, c.level + 1) - 1)].name("");
    write_objects(objects);
    build_house_table();
    list_row = 1;
    houses_state = houses_upgrade;
    confirm_choice = 0;
    clear_screen();
    draw_houses_panel();
    const auto badge = [&] { return region(260 + c.x, 42 + 223, 260 + c.x + 24, 42 + 247); };
    const std::vector<std::uint16_t> shown = badge();
    clear_screen();
    draw_base_sprite(base_icon_act, std::uint16_t(c.level + 42 - 5), 260 + c.x, 42 + 223);  // the picture it borrows
    EXPECT_TRUE(shown == badge());
  }
  houses_state = houses_list;
}

TEST_F(BaseFrames, TheUpgradePreviewNamesTheNextLevelWithoutTheLabel) {
  rich();
  HouseRecord* ground = built_house(house_formation, 0, 0);
  build_house_table();
  list_row = 1;
  houses_state = houses_upgrade;
  confirm_choice = 0;  // nothing highlighted yet
  std::vector<std::uint16_t> names[2];
  for (int label = 0; label < 2; ++label) {
    ground->label = label;
    build_house_table();
    clear_screen();
    draw_houses_panel();
    names[label] = region(260 + 38, 42 + 226, 260 + 250, 42 + 250);
  }
  EXPECT_TRUE(names[0] == names[1]);
  // The same preview of a next level without a name: the line differs only by the name.
  std::vector<fixtures::ObjectRecord> objects;
  fixtures::add_house_objects(objects, house_metal, house_wood, house_coal, house_money);
  objects[std::size_t(house_level_object(house_formation, ground->level + 1) - 1)].name("");
  write_objects(objects);
  clear_screen();
  draw_houses_panel();
  EXPECT_FALSE(region(260 + 38, 42 + 226, 260 + 250, 42 + 250) == names[0]) << "the name is drawn";
  houses_state = houses_list;
}

TEST_F(BaseFrames, WithoutTheEffectSwitchTheOverviewLeavesTheFogAsItIs) {
  // The map's fog is on; the overview's effect placements are off (game flag 8060 clear).
  renderer.set_vertex_fog_range(0.0f, 0.5f, 0.5f);
  g3d_enable_fog(1);
  const std::uint32_t fogged = renderer.fog_of(0.9f);
  ASSERT_NE(fogged, 0xFF000000u);
  GameMode = mode_base_camp;
  // The overview's frames: the overview itself, its leave question, the top menu with no page.
  const struct { int sub_mode, page; bool fog_after; } cases[] = {
      {base_overview, page_none, true},       {base_leave_confirm, page_none, true},
      {base_top_menu, page_none, true},       {base_top_menu, page_residents, false},
      {base_weapons, page_none, false}};
  for (const auto& c : cases) {
    g3d_enable_fog(1);
    base_sub_mode = c.sub_mode, top_menu_page = c.page;
    draw_base_camp();
    EXPECT_EQ(renderer.fog_of(0.9f) == fogged, c.fog_after) << "sub-mode " << c.sub_mode << ", page " << c.page;
  }
  GameMode = mode_field;
  base_sub_mode = 0, top_menu_page = page_none;
  g3d_enable_fog(0);
  renderer.set_vertex_fog_range(0.0f, 1.0f, 0.0f);
}

// With the effect switch (game flag 8060 set) the overview's frame steps and draws the base
// map's effect placements by the frame's time and leaves the fog on after them; a page's frame
// neither plays them nor leaves the fog on.
TEST_F(BaseFrames, WithTheEffectSwitchTheOverviewPlaysTheMapsPlacementsAndTheFogReturns) {
  ASSERT_TRUE(ok_);
  EffectDef smoke{};
  smoke.count = 4, smoke.continuous = 1, smoke.life_min = 1.0f;
  dir.write("Effect.dat", fixtures::as_string(kit::effect_dat_file({{1, smoke}})));
  set_effect_path(dir.str().c_str());
  EffectListNode place{};
  place.type = 1;
  EffectDatEmitter* e = add_effect_list(&place);
  ASSERT_TRUE(e);
  set_flag(flag_switch_9);
  renderer.set_vertex_fog_range(0.0f, 0.5f, 0.5f);
  g3d_enable_fog(1);
  const std::uint32_t fogged = renderer.fog_of(0.9f);
  const std::uint32_t kept = frame_elapsed_ms;
  frame_elapsed_ms = 100;
  GameMode = mode_base_camp;
  const struct { int sub_mode; bool played; } cases[] = {{base_overview, true}, {base_weapons, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub_mode);
    g3d_enable_fog(0);
    e->last_step = 0;
    base_sub_mode = c.sub_mode;
    draw_base_camp();
    EXPECT_FLOAT_EQ(e->last_step, c.played ? 0.1f : 0.0f);
    EXPECT_EQ(renderer.fog_of(0.9f) == fogged, c.played) << "the fog after the frame";
  }
  GameMode = mode_field;
  base_sub_mode = 0;
  frame_elapsed_ms = kept;
  clear_flag(flag_switch_9);
  del_all_effect_list();
  set_effect_path(nullptr);
  g3d_enable_fog(0);
  renderer.set_vertex_fog_range(0.0f, 1.0f, 0.0f);
}

// The top bar shows its leave button (離開) at rest too: the bar's buttons draw only the
// highlighted leave button, so its resting face lies in the bar's own picture.
TEST_F(BaseFrames, TheTopBarShowsTheLeaveButtonWhenNoButtonIsHighlighted) {
  ASSERT_TRUE(ok_);
  // The sample's own base pictures in place of the kit's.
  const std::string act = (dir.path() / "SAMPLE_ACT").string();
  std::filesystem::create_directories(act);
  kit::write_act_archives(act, fixtures::sample_base_act_blocks());
  kit::write_tsw_archives(act, fixtures::sample_base_pictures());
  Close_3dAct();
  Close_Memoryer();
  Set_3dActPath(act.c_str());
  Memoryer_SetPath(act.c_str());
  ASSERT_EQ(Init_3dAct(), 1);
  ASSERT_EQ(Init_Memoryer(), 1);
  const int saved_cursor = top_menu_cursor;
  top_menu_cursor = 0;
  clear_screen();
  draw_base_hud();
  top_menu_cursor = saved_cursor;
  const std::vector<std::uint16_t> bar = region(596, 4, 604, 28);  // the bar beside the button
  const std::vector<std::uint16_t> button = region(611, 2, 637, 28);
  const auto differ = std::count_if(button.begin(), button.end(), [&](std::uint16_t p) { return p != bar[0]; });
  EXPECT_GT(differ, int(button.size()) * 3 / 4) << "the button's face";
  std::set<std::uint16_t> colours(button.begin(), button.end());
  EXPECT_GE(colours.size(), 3u) << "a face, its word and the word's outline";
}

// Placing or withdrawing, the highlighted position (each of the five) is framed: between the
// ground drawn with no position highlighted and with one, the pixels that differ fill the frame's
// box, 87 by 90 centred on the position's point of the panel (260, 42). Through one cycle of its
// pulse the picture stands from 43 left and 45 above that point, 89 wide and 92 high at rest,
// growing a row taller, then at the pulse's height a pixel wider on each side.
TEST_F(BaseFrames, TheHighlightedPositionsFrameStandsOnIt) {
  ASSERT_TRUE(ok_);
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  build_escort_data();
  formation_state = formation_place;  // no candidate: no preview under the frame
  const struct {
    int position, x, y;
  } positions[] = {{1, 184, 129}, {2, 291, 48}, {3, 291, 206}, {4, 79, 206}, {5, 79, 50}};
  const auto ground_with_cursor = [](int cursor) {
    formation_cursor = cursor;
    clear_screen();
    draw_formation_screen();
    return test_support::back_frame().pixels;
  };
  int cycle = 0;
  for (SelectPulse pulse; cycle == 0 || pulse.value != 0 || !pulse.rising; ++cycle) pulse.step();
  for (const auto& p : positions) {
    SCOPED_TRACE(testing::Message() << "position " << p.position);
    const std::vector<std::uint16_t> bare = ground_with_cursor(0);
    std::set<std::vector<int>> boxes;
    for (int step = 0; step < cycle; ++step) {
      boxes.insert(changed_box(bare, ground_with_cursor(p.position), 640));
    }
    const int x = 260 + p.x, y = 42 + p.y;
    EXPECT_EQ(boxes, (std::set<std::vector<int>>{{x - 43, y - 45, x + 46, y + 47},
                                                  {x - 43, y - 45, x + 46, y + 48},
                                                  {x - 44, y - 45, x + 47, y + 48}}));
  }
  formation_state = formation_choose;
  formation_cursor = 1;
}

// The camp gives its fonts back when the party leaves and takes them again when it comes back:
// on a second visit the formation ground's heading, its leave row and its value labels show as
// on the first.
TEST_F(BaseFrames, ASecondVisitShowsThePagesTextsAsTheFirst) {
  ASSERT_TRUE(ok_);
  HouseRecord* ground = built_house(house_formation, 9, 0);
  picked_house_id = ground->id;
  build_escort_data();
  std::vector<std::uint16_t> shown[2];
  for (int visit = 0; visit < 2; ++visit) {
    GameMode = mode_base_camp;
    enter_base_camp();
    clear_screen();
    draw_formation_screen();
    shown[visit] = test_support::back_frame().pixels;
    leave_base_camp();
  }
  clear_screen();
  draw_formation_screen();
  EXPECT_FALSE(test_support::back_frame().pixels == shown[0]) << "the texts drawn at all";
  EXPECT_TRUE(shown[1] == shown[0]);
  g3d_wld_free(&base_world);
  clear_flag(flag_base_visited);
  GameMode = SavedGameMode = mode_field;
}

// Every page tells its help in four lines 25 rows apart, the first x's cell one pixel right of and
// below the help's point: D + (30, 282) on the detail panels D, (126, 316) on the magic page, and
// on the training hall's panel the candidate master's spell's at D + (32, 106 + 188). Between the
// page with no help and with four lines of "x", the pixels that differ fill the four x's, drawn
// in colour 15 on the shadow of colour 31.
TEST_F(BaseFrames, EachPagesHelpStandsAtItsPoint) {
  ASSERT_TRUE(ok_);
  const std::map<std::string, std::pair<int, int>> points = {
      {"residents' details", {270 + 30, 42 + 282}}, {"build list", {260 + 30, 42 + 282}},
      {"houses' detail", {260 + 30, 42 + 282}},     {"training hall", {260 + 32, 42 + 106 + 188}},
      {"magic page", {126, 316}},                   {"weapons' recipe", {260 + 30, 42 + 282}}};
  for (const HelpPage& c : help_pages()) {
    SCOPED_TRACE(c.page);
    const auto [x, y] = points.at(c.page);
    const std::vector<std::uint16_t> bare = page_with_help(c, ""), told = page_with_help(c, "x%Nx%Nx%Nx");
    EXPECT_EQ(changed_box(bare, told, 640), (std::vector<int>{x + 1, y + 1, x + 9, y + 91}));
    std::set<std::uint16_t> colours;
    for (std::size_t i = 0; i < told.size(); ++i)
      if (told[i] != bare[i]) colours.insert(told[i]);
    EXPECT_EQ(colours, (std::set<std::uint16_t>{text_colours[15], text_colours[31]})) << "colour 15 on the shadow 31";
  }
  leave_help_pages();
}

// The bar's buttons show their pictures at their edges, one row down: button b ACT 9926's QQ
// 2(b - 1), one more while the cursor lights it; the leave button (4) shows only lit. Here each
// QQ stands in as a picture of its own.
TEST_F(BaseFrames, EachBarButtonShowsItsPictureLitOnlyUnderTheCursor) {
  ASSERT_TRUE(ok_);
  const int icons = fixtures::base_page_first_tsw + 1, actions = fixtures::base_page_first_tsw + 5;
  const int frames[8][2] = {{icons, 6},   {icons, 7},   {icons, 8},   {icons, 9},
                            {icons, 10},  {actions, 0}, {actions, 1}, {actions, 2}};
  std::vector<StandIn> stand_ins;
  for (int qq = 0; qq < 8; ++qq) stand_ins.push_back({base_icon_act, qq, frames[qq][0], frames[qq][1], 24, 24});
  ASSERT_NO_FATAL_FAILURE(stand_in_pictures(dir, stand_ins));
  const auto button = [](int b) { return region(top_bar_edges[b], 1, top_bar_edges[b] + 24, 25); };
  const auto alone = [&](int b, int qq) {  // the picture alone at the button's place; -1 none
    clear_screen();
    if (qq >= 0) draw_base_sprite(base_icon_act, std::uint16_t(qq), top_bar_edges[b], 1);
    return button(b);
  };
  for (int qq = 0; qq < 8; qq += 2) EXPECT_FALSE(alone(1, qq) == alone(1, qq + 1)) << "QQ " << qq << " lit or not";
  const struct {
    int cursor;
    int shown[4];
  } cases[] = {{0, {0, 2, 4, -1}}, {1, {1, 2, 4, -1}}, {2, {0, 3, 4, -1}}, {3, {0, 2, 5, -1}}, {4, {0, 2, 4, 7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    top_menu_cursor = c.cursor;
    clear_screen();
    draw_base_hud();
    std::vector<std::uint16_t> drawn[4];
    for (int b = 1; b <= 4; ++b) drawn[b - 1] = button(b);
    for (int b = 1; b <= 4; ++b) EXPECT_TRUE(drawn[b - 1] == alone(b, c.shown[b - 1])) << "button " << b;
  }
  top_menu_cursor = 0;
}

// The camp's ground hides what lies behind its nearer parts, whatever order its objects are
// listed in: a red slab listed first floats between the camera and a green one, and the middle
// of the overview shows the red alone.
TEST_F(BaseFrames, TheCampsGroundHidesWhatLiesBehindItsNearerParts) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(60, 9000);
  renderer.set_no_cull(1);  // as the camp draws
  kit::WldSpec slabs;
  const float x0 = base_origin_x - 3000, x1 = base_origin_x + 3000;
  const float z0 = base_origin_z - 3000, z1 = base_origin_z + 3000;
  for (const auto& [y, colour] : {std::pair{1500.0f, 0xFFFF0000u}, std::pair{0.0f, 0xFF00FF00u}}) {
    const G3dVertex corners[4] = {kit::make_vertex(x0, y, z0, 0, 0, colour), kit::make_vertex(x0, y, z1, 0, 1, colour),
                                  kit::make_vertex(x1, y, z1, 1, 1, colour), kit::make_vertex(x1, y, z0, 1, 0, colour)};
    slabs.objects.push_back(kit::quad_object(corners, 0xFFFFFFFFu));
    slabs.names.push_back("slab");
  }
  g3d_wld_free(&base_world);
  const std::vector<std::uint8_t> file = kit::wld_file(slabs);
  ASSERT_EQ(g3d_wld_load_bytes(&base_world, file.data(), file.size(), "slabs"), 1);
  GameMode = mode_base_camp;
  base_sub_mode = base_overview;
  panels_settled = 1;
  d3d_device.clear_z_buffer();  // as each frame starts
  draw_base_camp();
  GameMode = mode_field;
  const std::uint16_t middle = test_support::back_frame().pixels[240 * 640 + 320];
  EXPECT_GT(middle >> 11, 20) << "red";
  EXPECT_EQ((middle >> 5) & 63, 0) << "no green";
  g3d_wld_free(&base_world);
  renderer.set_no_cull(0);
  base_camera = camera;
}

// Each of the training hall's questions writes its words in the box at (215, 150), from
// (285, 172), their characters twenty pixels apart: the words written there once more leave
// the frame as it was.
TEST_F(BaseFrames, EachTrainingQuestionsWordsStandTwentyPixelsApart) {
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  picked_house_id = built_house(house_training, 9, 0)->id;
  list_masters();
  ASSERT_EQ(choose_master(1), 1);
  const struct {
    int page;
    const char* words;
  } questions[] = {{training_ask_replace, "\xAC\x4F\xA7\x5F\xB4\xC0\xB4\xAB?"},    // 是否替換?
                   {training_ask_withdraw, "\xAC\x4F\xA7\x5F\xBA\x4D\xA6\x5E?"}};  // 是否撤回?
  for (const auto& q : questions) {
    SCOPED_TRACE(q.page);
    training_page = q.page;
    clear_screen();
    draw_training_hall();
    EXPECT_TRUE(unchanged_by([&] {
      base_font_18.set_advance(20);
      draw_text_at(base_font_18, 215 + 70, 150 + 22, q.words, text_colours[20], GLYPH_BOLD_OUTLINE);
      base_font_18.set_advance(18);
    }));
  }
  training_page = training_masters;
}

}  // namespace

namespace {

// Enter on the build list starts placing a new house of the highlighted kind at the grid's
// middle, 500 up, with the fourth coordinate the save writes for it at 0.
TEST_F(BaseFrames, EnterOnTheBuildListStartsPlacingAHouseAtTheGridsMiddle) {
  ASSERT_TRUE(ok_);
  unlock_only({house_thatch});
  build_list_top = 0, list_row = 1;
  clear_screen();
  draw_build_list_panel();  // the highlighted row's kind
  base_sub_mode = base_top_menu, top_menu_page = page_build, build_state = build_list, panels_settled = 1;
  mouse_keyboard_lock = 1;
  party_money = party_metal = party_wood = party_coal = 99999;  // the kind's cost
  const std::size_t houses = house_list.size();
  press_into(input_build_screen, key_enter);
  EXPECT_EQ(build_state, build_placing);
  ASSERT_EQ(house_list.size(), houses + 1);
  const HouseRecord* placed = nullptr;
  for (const auto& h : house_list)
    if (h->kind == house_thatch) placed = h.get();
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->pos.x, base_origin_x);
  EXPECT_FLOAT_EQ(placed->pos.y, 500.0f);
  EXPECT_FLOAT_EQ(placed->pos.z, base_origin_z);
  EXPECT_EQ(placed->pos.w, 0.0f);
  base_sub_mode = top_menu_page = build_state = 0;
}

// A page whose panels slide in is held back in the frame they settle and the one after; the next
// draws it.
TEST_F(BaseFrames, APageWaitsTwoFramesFromTheOneItsPanelsSettleIn) {
  ASSERT_TRUE(ok_);
  HouseRecord* home = built_house(house_brick, 0, 0);
  put(home, {wolf, bear});
  GameMode = mode_base_camp;
  base_sub_mode = base_top_menu, top_menu_page = page_residents, sub_screen_delay = 0;
  slide_panels_in();
  auto drawn_rows = [] {
    residents_total = 0;
    draw_base_camp();
    return residents_total;  // the page counts its rows as it is drawn
  };
  std::vector<int> counted;
  for (int frame = 0; frame < 100 && !panels_settled; ++frame) counted = {drawn_rows()};
  ASSERT_EQ(panels_settled, 1);
  for (int frame = 0; frame < 2; ++frame) counted.push_back(drawn_rows());
  EXPECT_EQ(counted, (std::vector<int>{0, 0, 2}));
  GameMode = mode_field;
  base_sub_mode = top_menu_page = 0;
  sub_screen_delay = 0;
}

// A resident's card, on the list and on the details page, shows the monster bare-handed: its
// model has a hand and its record names a held model, yet nothing is put in the hand.
TEST_F(BaseFrames, AResidentsCardShowsTheMonsterHoldingNothing) {
  constexpr std::uint16_t armed = 170, held_act = 4444, character_act = 1;
  fixtures::ObjectRecord guard = fixtures::ObjectRecord().name("guard").kind(111).level(3);
  guard.tag(tag_word_94, {fixtures::op16(held_act)});
  std::optional<test_support::ModelFolder> models;
  ASSERT_TRUE(pose_armed_monster(models, armed, guard, {held_act, character_act}));
  put(built_house(house_brick, 0, 0), {armed});
  for (const int state : {residents_list, residents_details}) {
    SCOPED_TRACE(state);
    residents_top = 0, residents_row = 1, residents_state = state;
    draw_residents_screen();
  }
  EXPECT_TRUE(act_is_cached(armed)) << "the resident's pose was played";
  EXPECT_FALSE(act_is_cached(held_act));
  EXPECT_FALSE(act_is_cached(character_act));
  residents_state = residents_list, residents_row = 0;
  FreePolyMemory(255);
}

}  // namespace

namespace {

// Two inputs in one frame in the overview: the top bar is opaque, so a click on one of its
// buttons opens that button's page and picks nothing drawn behind the bar; the same workshop
// under the pointer below the bar is picked.
TEST_F(BaseFrames, AClickOnATopBarButtonPicksNothingBehindTheBar) {
  ASSERT_TRUE(ok_);
  const auto camera = base_camera;
  look_down_on_the_grid(80, 3000);
  // The ground point seen nearest the residents button, found by its projection.
  const int button_x = top_bar_edges[page_residents] + 15, button_y = 15;
  G3dVector best{};
  float best_miss = 1e9f;
  for (float z = base_origin_z - 6000; z <= base_origin_z + 6000; z += 20)
    for (float x = base_origin_x - 6000; x <= base_origin_x + 6000; x += 20) {
      G3dVector p{x, 0, z, 1}, at{};
      g3d_project_point(&p, &at);
      const float miss = std::abs(at.x - float(button_x)) + std::abs(at.y - float(button_y));
      if (miss < best_miss) best_miss = miss, best = p;
    }
  ASSERT_LT(best_miss, 3.0f);
  HouseRecord* h = add_house(house_weapons_1, 0, 0, 0, 0);
  h->rotation = 0;
  h->act.box = {{-150, 0, -150, 0}, {150, 20, 150, 0}};
  h->pos = {best.x - h->act.box.max.x + 750, 0, best.z - h->act.box.min.z, 0};  // the box about the point
  h->placed = h->built = 1;
  build_house_table();
  const struct { const char* where; int x, y, page; } cases[] = {
      {"the residents button", button_x, button_y, page_residents},
      {"just below the bar", button_x, 31, page_houses}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    GameMode = mode_base_camp, SavedGameMode = mode_field;
    base_sub_mode = base_overview, top_menu_page = top_menu_cursor = page_none;
    mouse_x = drag_anchor[0] = c.x, mouse_y = drag_anchor[1] = c.y;
    bool landmark = false;
    ASSERT_EQ(pick_base_record(&landmark), h) << "the workshop lies under the pointer";
    press_together(input_base_camp, {key_mouse1});
    EXPECT_EQ(base_sub_mode, base_top_menu);
    EXPECT_EQ(top_menu_page, c.page);
    settle_panels();
  }
  GameMode = mode_field;
  base_sub_mode = top_menu_page = top_menu_cursor = houses_state = 0;
  mouse_x = mouse_y = drag_anchor[0] = drag_anchor[1] = 0;
  base_camera = camera;
}

}  // namespace
