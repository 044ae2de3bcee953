// The command menu's panels that the other frame tests leave whole against reference frames, on
// the sample game's pictures: the martial and mechanism lists (each cost beside its own icon),
// the special list (its rage costs, its wider bar and its own scroll bar), the second wheel with
// sealed and empty slots dimmed, and the HUD with a guest's plate, a member's status icons, the
// auto-battle mark and a settled talisman gauge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "battle/hud/fight_hud.h"
#include "battle/menu/fight_menu.h"
#include "battle/units/fight_man.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/act_draw.h"
#include "tests/battle/sample_battle_scene.h"
#include "tests/field/village_scene.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/platform/raster/reference_image.h"
#include "ui/scroll_list.h"

namespace {

using fixtures::ObjectRecord;
using fixtures::op16;
using fixtures::op8;
using test_support::back_frame;

enum ArtKind : std::uint16_t { martial = 300, mechanism = 304, special = 305 };

// An art of a kind on the lists' first tab, with its costs (HP, MP, SP, rage) and its help line.
ObjectRecord art(const std::string& name, std::uint16_t kind, int mp, int sp, int rage) {
  return ObjectRecord()
      .name(name)
      .kind(kind)
      .list_flags(0x80)
      .info(name + " help")
      .tag(tag_costs, {op16(0), op16(mp), op16(sp), op8(rage)});
}

// The arts the lists show: more martial arts and specials than their rows, so that their scroll
// bars show; of each kind one art the actor (MP 10, SP 30, rage 40) cannot pay for.
std::vector<ObjectRecord> art_records() {
  std::vector<ObjectRecord> records{ObjectRecord().name("sword")};
  for (int i = 0; i < 7; ++i) records.push_back(art("palm" + std::to_string(i), martial, i == 1 ? 12 : 2 + i, 0, 0));
  records.push_back(art("gear", mechanism, 3, 0, 0));
  records.push_back(art("spring", mechanism, 0, 45, 0));
  for (int i = 0; i < 8; ++i) records.push_back(art("blaze" + std::to_string(i), special, 0, 0, i == 2 ? 60 : 5 * i));
  records.push_back(ObjectRecord().name("herb").kind(201).list_flags(0x40));
  return records;
}
constexpr std::uint16_t first_martial = 2, first_mechanism = 9, first_special = 11, herb = 19;

class MenuPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene_.ok());
    fake_font::install_game_fonts();
    battle_scene::set_up_screen_text();
    install_item_data(fixtures::objdata_gll(art_records()));
    reset_battle();
    RoleData& r = role_;
    r = RoleData{};
    std::strcpy(r.name, "\xA7\x4A");
    r.hp = 50, r.max_hp = 100;
    r.mp = 10, r.max_mp = 40;
    r.sp = 30, r.max_sp = 30;
    r.rage = 40;
    r.equip[0] = 1;
    r.stats[stat_level] = 4;
    FightMan& u = gmFightMan[0];
    u.side = side_party;
    u.role = &r;
    u.portrait = 1;
    FightMan& e = gmFightMan[fight_first_enemy];
    e.side = side_enemy;
    std::strcpy(e.monster.NAME, "slime");
    e.monster.hp = 30, e.monster.max_hp = 60;
    fight_ally_count = 1;
    fight_enemy_count = 1;
  }
  void TearDown() override {
    free_item_list(&role_.arts);
    free_item_list(&party_bag);
    reset_battle();
    install_item_data({});
    fake_font::release_game_fonts();
  }
  static void reset_battle() {
    for (FightMan& u : gmFightMan) u.Reset();
    fight_clear_block();
    fight_menu_reset();
    fight_hud_reset();
    ActMan = turn_unit = -1;
    fight_auto = 0;
    fight_flags = 0;
    fight_party_slot[0] = 0;
  }
  static void clear_screen() { renderer.draw_rect(0, 0, 640, 480, 0xFF000000, 0); }
  static void expect_reference(const char* name) {
    const std::string failure = test_support::compare_with_reference(name, back_frame());
    EXPECT_TRUE(failure.empty()) << failure;
  }
  // Menu steps through the keys' routines: c confirm, d down, l left.
  static void run(const char* steps) {
    for (const char* s = steps; *s; ++s) {
      if (*s == 'c') fight_cmd_confirm();
      if (*s == 'd') fight_cmd_down();
      if (*s == 'l') fight_cmd_left();
    }
  }
  test_support::VillageScene scene_;
  RoleData role_{};
};

// Each arts list whole, its cursor moved down to the second row: the names (an art
// the actor cannot pay for in the short colour), each cost beside the icon of what it spends
// (the specials' rage cost without one), the highlighted row's bar and its help line, the tabs
// or the special list's plain panel, and the scroll bar, its thumb and its down arrow where the
// arts outnumber the rows.
TEST_F(MenuPanels, TheArtListsShowTheirRowsCostsBarsAndHelp) {
  const struct {
    int character;
    const char* steps;
    int state;
    std::uint16_t first, count;
    const char* reference;
  } cases[] = {{0, "lcc", menu_martial, first_martial, 7, "battle_martial_list"},
               {2, "lcc", menu_mechanisms, first_mechanism, 2, "battle_mechanism_list"},
               {2, "lcdc", menu_special, first_special, 8, "battle_unique_arts_list"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    free_item_list(&role_.arts);
    for (std::uint16_t k = 0; k < c.count; ++k) add_item(&role_.arts, std::uint16_t(c.first + c.count - 1 - k), 1, 2);
    fight_menu_reset();
    fight_party_slot[0] = c.character;
    fight_open_menu(0);
    run(c.steps);
    ASSERT_EQ(fight_menu_state, c.state);
    fight_cmd_draw(180, 150);
    ScrollInput down;
    down.down = true;
    apply_scroll_input(&menu_list, down);
    clear_screen();
    fight_cmd_draw(180, 150);
    EXPECT_EQ(chosen_action.object_id, c.first + 1) << "the second row's art is the one chosen";
    expect_reference(c.reference);
  }
}

// The second wheel of the hero's arts under the seal: the sealed 武術 slot dimmed like the two
// empty slots, 絕技 lit and named where the highlight stands.
TEST_F(MenuPanels, TheSecondWheelDimsTheSealedAndEmptySlots) {
  fight_open_menu(0);
  run("lcd");
  ASSERT_EQ(fight_menu_state, menu_subwheel);
  StatusEntry sealed{};
  sealed.status_low = 0x20;
  gmFightMan[0].statuses.push_back(sealed);
  for (int f = 0; f < 40; ++f) {  // the slots fly out from the centre
    clear_screen();
    fight_cmd_draw(180, 150);
  }
  expect_reference("battle_second_wheel_sealed");
}

// The HUD with everything a turn can add to it: the acting member's panel with two status icons
// in its row, a guest's name plate and HP gauge at the right, the auto-battle mark and a
// settled gauge of three talismans with its owner's mark.
TEST_F(MenuPanels, TheHudWithAGuestStatusIconsTheAutoMarkAndTalismans) {
  FightMan& guest = gmFightMan[1];
  guest.side = side_party;
  guest.SetGuest(1);
  std::strcpy(guest.monster.NAME, "guest");
  guest.monster.hp = 15, guest.monster.max_hp = 60;
  fight_ally_count = 2;
  for (const std::uint32_t status : {0x1u, 0x2u}) {  // the sample's icon picture has one frame
    StatusEntry e{};
    e.status_low = status;
    e.icon.act = status_icon_act;
    gmFightMan[0].statuses.push_back(e);
  }
  fight_open_menu(0);
  fight_auto = 1;
  talisman_gain(2, 3, 3, 320, 240);
  talisman_land();
  clear_screen();
  fight_hud_draw(100, 374);
  expect_reference("battle_hud_guest_icons_auto");
}

// The item list counts what the bag holds of an item, the newly gained beside the rest: two held
// and three new show as five, as five held do, and not as the two.
TEST_F(MenuPanels, TheItemListShowsTheNewlyGainedWithTheRestOfTheCount) {
  const auto item_list = [](int count, int new_count) {
    free_item_list(&party_bag);
    add_item(&party_bag, herb, std::uint16_t(count), 2);
    find_item(&party_bag, herb)->new_count = std::uint16_t(new_count);
    fight_menu_reset();
    fight_open_menu(0);
    fight_cmd_right();
    fight_cmd_confirm();
    fight_cmd_confirm();
    clear_screen();
    fight_cmd_draw(180, 150);
    return back_frame().pixels;
  };
  const auto held_and_new = item_list(2, 3);
  ASSERT_EQ(fight_menu_state, menu_items);
  EXPECT_EQ(held_and_new, item_list(5, 0));
  EXPECT_NE(held_and_new, item_list(2, 0));
}

}  // namespace
