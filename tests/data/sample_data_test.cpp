// The sample game's tables load completely and agree with one another.
#include <algorithm>
#include <cstring>

#include "tests/fixtures/sample_base.h"
#include "tests/fixtures/sample_data.h"

#include "battle/menu/fight_menu.h"
#include "core/random_r250.h"
#include "data/battle_fields.h"
#include "data/encounters.h"
#include "data/item_list.h"
#include "data/level_tables.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "data/maps_index.h"
#include "data/maps_init.h"
#include "data/maps_lookups.h"
#include "data/maps_music.h"
#include "data/mission_name.h"
#include "data/music_state.h"
#include "data/object_db.h"
#include "data/party.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "field/world_map.h"
#include "g3d/act_archive.h"
#include "tests/fixtures/sample_battle.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/sample_fight_talk.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/sample_models.h"
#include "tests/fixtures/sample_scripts.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/data/data_test.h"
#include "base/rules/house_kinds.h"
#include "ui/talk_text.h"

namespace {
using namespace fixtures;

class SampleData : public data_test::DataTest {
 protected:
  SampleData() {
    for (const auto& [name, bytes] : sample_data_files()) write(name, bytes);
    // The world map's places are played as they load: the animations come first.
    EXPECT_TRUE(kit::write_sample_models(dir.path()));
    Set_3dActPath((game_dir + "\\ACT").c_str());
    EXPECT_EQ(Init_3dAct(), 1);
    SFINIT0_open_item_data();
    open_maps_data();
    open_item_data();
    open_exp_data();
    open_mission_data();
    open_Name_data();
  }
  ~SampleData() override { Close_3dAct(); }
};

TEST_F(SampleData, EveryTableLoadsWithoutAReport) {
  EXPECT_TRUE(gmItemPool);
  EXPECT_TRUE(gmMapsPool);
  EXPECT_TRUE(gmExpPool);
  EXPECT_TRUE(gmMission);
  EXPECT_TRUE(gmName);
  EXPECT_EQ(gmItemCount, sample_last_house_object);  // the last object: the base's houses
  for (std::uint16_t n : {sample_hero, sample_healer, sample_herb, sample_elder, sample_sword, sample_cloth,
                          sample_jade, sample_bandit, sample_wolf, sample_fireball, sample_restore_art, sample_treasure,
                          sample_bell, sample_save_stone, sample_level_pill, sample_egg, sample_story_art}) {
    ItemData item;
    EXPECT_EQ(read_Item(n, &item), 1) << n;
    EXPECT_NE(item.NAME[0], '\0') << n;
  }
  for (int member = 0; member < 4; ++member) EXPECT_GT(get_level_exp(member, 1), 0u) << member;
  EXPECT_FALSE(get_mission(1).empty());
  EXPECT_FALSE(get_Name(sample_village).empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(SampleData, TheMapsHaveRolesMusicAndOneEncounterArea) {
  for (std::uint16_t map : {sample_village, sample_path}) {
    EXPECT_EQ(read_MapIndex(map), 1) << map;
    EXPECT_EQ(read_maps_role(map), 1);
    EXPECT_GT(gmMapRoleCount, 4) << map;
    EXPECT_NE(read_music_id(map), -1) << map;
    char name[64];
    EXPECT_EQ(read_maps_music(name, sizeof name, music_ids[0]), 1) << map;
    EXPECT_EQ(read_maps_name(map, name, sizeof name), 1) << map;
  }
  EXPECT_EQ(read_MapIndex(sample_path), 1);
  EXPECT_EQ(map_record.encounter_set, 1);
  EXPECT_EQ(count_maps_place(), 2);
  // The world map's two places, the path's first (the list runs backwards).
  const GameMapPlace* place = game_map_places();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->flag, kit::sample_path_place);
  ASSERT_NE(place->next, nullptr);
  EXPECT_EQ(place->next->flag, kit::sample_village_place);
  EXPECT_EQ(place->next->next, nullptr);
  EXPECT_TRUE(messages().empty());
}

// The path's encounter set rolled as the field rolls it while the leader walks in its battle area:
// the step counter grows by one a walking frame (35 a second) and starts again at each battle. A
// player meets about one battle in ten seconds of walking, and none in the first eight.
TEST_F(SampleData, ThePathMeetsAboutOneBattleInTenSecondsOfWalking) {
  constexpr double steps_a_second = 35;
  constexpr int walks = 2000, step_limit = 100000;
  ASSERT_EQ(read_MapIndex(sample_path), 1);
  GetBtlAreaTable(sample_path, &btl_area_head);
  MapRole leader;
  leader.anim.box = {{-30, 0, -30, 0}, {30, 180, 30, 0}};  // the character's body
  leader.X = float(kit::sample_path_from_village.x), leader.Z = float(kit::sample_path_from_village.z);
  init_random(1);
  long total = 0;
  int shortest = step_limit;
  for (int walk = 0; walk < walks; ++walk) {
    int steps = 1;
    while (steps < step_limit && roll_encounter(&leader, steps, 0) == 0) ++steps;
    ASSERT_LT(steps, step_limit) << "walk " << walk << " never met a battle";
    total += steps;
    shortest = std::min(shortest, steps);
  }
  free_btl_area_table();
  const double mean_seconds = double(total) / walks / steps_a_second;
  EXPECT_GT(mean_seconds, 9.0);
  EXPECT_LT(mean_seconds, 11.5);
  EXPECT_GE(shortest / steps_a_second, 8.0);
  RecordProperty("mean_walk_ms", int(mean_seconds * 1000));
}

// A monster's held model and its battle AI are two words of its record: the bandit's sword is
// drawn in its hand, and every monster that names an AI names one the sample writes.
TEST_F(SampleData, TheBanditHoldsItsSwordAndEveryMonsterFightsWithAWrittenAi) {
  ItemData bandit;
  ASSERT_EQ(read_Item(sample_bandit, &bandit), 1);
  EXPECT_EQ(item_held_model_act(bandit), kit::sample_sword_act);
  constexpr int first_monster_kind = 110, last_monster_kind = 199;
  const auto scripts = kit::sample_battle_ai();
  for (int n = 1; n <= gmItemCount; ++n) {
    ItemData item;
    if (read_Item(std::uint16_t(n), &item) != 1 || item.kind < first_monster_kind || item.kind > last_monster_kind) continue;
    const std::uint16_t ai = item_ai_script(item);
    if (ai != 0) {
      EXPECT_EQ(scripts.count(ai), 1u) << "object " << n << " AI " << ai;
    }
  }
}

// A role whose ACT the kit did not write stands invisible and without the box talk meets. (The
// party's entries take their ACT from the new game.)
TEST_F(SampleData, EveryRoleOfTheMapsPlaysItsAnimation) {
  for (std::uint16_t map : {sample_village, sample_path}) {
    ASSERT_EQ(read_maps_role(map), 1) << map;
    for (int i = 0; i < gmMapRoleCount; ++i) {
      const MapRole& role = gmMapRole[i];
      if (role.RoleID > party_role_limit) continue;
      EXPECT_NE(Get3dAct(role.anim.act, role.anim.qq).data, nullptr)
          << "map " << map << " role " << role.RoleID << " ACT " << role.anim.act << " QQ " << role.anim.qq;
    }
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(SampleData, TheNewGameStartListFillsTheParty) {
  read_maps_init();
  EXPECT_EQ(party_money, 100);
  EXPECT_EQ(get_item_num(&party_bag, sample_herb), 2);
  EXPECT_EQ(gmRoleData[0].equip[0], sample_sword);
  EXPECT_EQ(gmRoleData[0].stats[stat_weapon_attack], 12);
  EXPECT_NE(find_item(&gmRoleData[0].arts, sample_fireball), nullptr);
  EXPECT_TRUE(messages().empty());
}

// The battle's martial list opens on its first tab at each battle: the leader's attack art shows
// there, so a player who opens the list sees an art to cast without looking through the tabs.
TEST_F(SampleData, TheLeadersFireArtShowsOnTheTabTheBattlesMartialListOpensOn) {
  constexpr std::uint16_t kind_martial = 300, user_battle = 2;
  read_maps_init();
  ItemNode* arts = &gmRoleData[0].arts;
  const ItemNode* first = get_item_by_type_flag(arts, kind_martial, tab_masks[last_martial_tab], user_battle, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object, sample_fireball);
}

// A battle action with no ATK script reports "Atk號碼0!!" and loses the turn: every piece the
// battle's lists offer (items any user or a battle may use, every art) and every monster that
// may fight needs one.
TEST_F(SampleData, EveryBattleActionHasAnAtkScript) {
  constexpr int kind_item = 201, first_art_kind = 300, last_art_kind = 305;
  constexpr int first_monster_kind = 110, last_monster_kind = 199, user_any = 0, user_battle = 2;
  for (int n = 1; n <= gmItemCount; ++n) {
    ItemData item;
    if (read_Item(std::uint16_t(n), &item) != 1) continue;
    const bool item_in_battle = item.kind == kind_item && (item.user_class == user_any || item.user_class == user_battle);
    const bool art = item.kind >= first_art_kind && item.kind <= last_art_kind;
    const bool monster = item.kind >= first_monster_kind && item.kind <= last_monster_kind;
    if (item_in_battle || art || monster) {
      EXPECT_NE(item.atk_script, 0) << "object " << n << " kind " << item.kind;
    }
  }
}

// The battle's art and mechanism lists have one cost column: the SP cost when the entry has one,
// else the MP cost. An entry shown there that also took the other would cost more than the list
// says, so every art and mechanism of the sample that a battle may use spends only one of the two.
TEST_F(SampleData, EveryArtTheBattleListsShowSpendsWhatItsCostColumnSays) {
  constexpr int first_art_kind = 300, last_costed_art_kind = 304, user_field = 1;
  int arts = 0;
  for (int n = 1; n <= gmItemCount; ++n) {
    ItemData item;
    if (read_Item(std::uint16_t(n), &item) != 1) continue;
    if (item.kind < first_art_kind || item.kind > last_costed_art_kind || item.user_class == user_field) continue;
    ++arts;
    EXPECT_TRUE(item.mp_cost == 0 || item.sp_cost == 0)
        << "object " << n << ": " << item.mp_cost << " MP and " << item.sp_cost << " SP";
  }
  EXPECT_GT(arts, 0);
}

// The battle's arts lists draw the highlighted art's INFO text in the help bar under the list:
// every art of the sample that a battle may list has one, so the bar is never an empty strip.
TEST_F(SampleData, EveryArtTheBattleListsShowHasATextForItsHelpBar) {
  constexpr int first_art_kind = 300, last_costed_art_kind = 303, user_field = 1;
  int arts = 0;
  for (int n = 1; n <= gmItemCount; ++n) {
    ItemData item;
    if (read_Item(std::uint16_t(n), &item) != 1) continue;
    if (item.kind < first_art_kind || item.kind > last_costed_art_kind || item.user_class == user_field) continue;
    ++arts;
    EXPECT_NE(item.INFO[0], 0) << "object " << n;
  }
  EXPECT_GT(arts, 0);
}

// The screen draws Big5 text through GB2312, which keeps a few traditional characters under
// codes of their own (後, 著): beside the simplified rest they read mixed (後山小径, 住著 and 这里).
// The sample's texts use characters that draw simplified instead (后, 了, 印): the objects' names
// and texts, the numbered texts, the missions, the maps' names and the talks' boxes.
TEST_F(SampleData, TheTextsHoldNoCharacterTheScreenLeavesTraditional) {
  const std::string kept_traditional[] = {"\xAB\xE1", "\xB5\xDB"};  // 後, 著
  std::vector<std::pair<std::string, std::string>> texts;  // where, the Big5 text
  const auto text_of = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
  for (int n = 1; n <= gmItemCount; ++n) {
    ItemData item;
    if (read_Item(std::uint16_t(n), &item) != 1) continue;
    for (const std::string& field : {text_of(item.NAME, sizeof item.NAME), text_of(item.INFO, sizeof item.INFO),
                                     text_of(item.HELP, sizeof item.HELP)})
      texts.push_back({"object " + std::to_string(n), field});
  }
  for (int n = 0; n < 0x10000; ++n) {
    const PoolText name = get_Name(std::uint16_t(n)), mission = get_mission(std::uint16_t(n));
    texts.push_back({"name " + std::to_string(n), std::string(name.begin(), name.end())});
    texts.push_back({"mission " + std::to_string(n), std::string(mission.begin(), mission.end())});
  }
  for (std::uint16_t map : {sample_village, sample_path}) {
    char name[64] = {};
    ASSERT_TRUE(read_maps_name(map, name, sizeof name));
    texts.push_back({"map " + std::to_string(map), name});
  }
  // Character by character, so that a trail byte and the next lead byte are never read as one.
  const auto holds = [](const std::string& text, const std::string& c) {
    for (std::size_t i = 0; i + 1 < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1)
      if (text.compare(i, 2, c) == 0) return true;
    return false;
  };
  for (const auto& [where, text] : texts)
    for (const std::string& c : kept_traditional) EXPECT_FALSE(holds(text, c)) << where;
  // The talks' bytes whole: their words are small numbers, no pair of them a Big5 character.
  std::vector<std::pair<std::string, Bytes>> talks = sample_script_files();
  talks.push_back({"FigTalk.GLL", kit::sample_fight_talk_gll()});
  for (const auto& [name, bytes] : talks)
    for (const std::string& c : kept_traditional)
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(c), std::string::npos) << name;
}

// A new game names the leader and the second member with the engine's default names, not with
// their records'; the sample's records use those names, the jade's text of who wears it and the
// talk in which she joins name her so, and no table or talk of the sample keeps an older name.
TEST_F(SampleData, TheMembersHaveTheNamesANewGameGivesThem) {
  const struct Case {
    std::uint16_t record;
    int member;
    const char* old_name;
  } cases[] = {{sample_hero, 0, "\xAA\xFC\xAB\x43"},     // 阿青
               {sample_healer, 1, "\xA4\x70\xC4\xF5"}};  // 小蘭
  std::vector<std::pair<std::string, Bytes>> files = sample_data_files();
  for (auto& file : sample_script_files()) files.push_back(file);
  files.push_back({"FigTalk.GLL", kit::sample_fight_talk_gll()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    ItemData record;
    ASSERT_EQ(read_Item(c.record, &record), 1);
    EXPECT_EQ(std::string(record.NAME), party_default_names[c.member]);
    for (const auto& [file, bytes] : files)
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(c.old_name), std::string::npos) << file;
  }
  const std::string healer = party_default_names[1];
  ItemData jade;
  ASSERT_EQ(read_Item(sample_jade, &jade), 1);
  EXPECT_NE(std::string(jade.INFO).find(healer), std::string::npos) << jade.INFO;
  for (const auto& [file, bytes] : sample_script_files()) {
    if (file != talk_file_name(0)) continue;
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(healer), std::string::npos) << "the talk in which she joins";
  }
}

// The later levels of the formation ground and the training hall are records of their own kind:
// the houses page names a house by its level's record, and the upgrade shows the next one.
TEST_F(SampleData, TheSpecialHousesLaterLevelsAreTheirOwn) {
  const struct Case {
    std::uint16_t object;
    int kind;
  } cases[] = {{9917, house_formation}, {9920, house_formation}, {9923, house_training}};
  ItemData hall;
  ASSERT_EQ(read_Item(9922, &hall), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    ItemData item;
    ASSERT_EQ(read_Item(c.object, &item), 1);
    EXPECT_STREQ(item.NAME, house_kind_names[c.kind]);
  }
  ItemData second;
  ASSERT_EQ(read_Item(9923, &second), 1);
  EXPECT_NE(second.HELP[0], '\0');
  EXPECT_STRNE(second.HELP, hall.HELP) << "the second level says what it adds";
}

// The mechanisms page writes its text (Name.gll entry 46 for the kite) in the info panel at
// (105, 350) as a paragraph 440 wide: a line breaks at "%N" or once its bytes x 10 pass the
// width, and each byte takes 11 pixels. Each line of the sample's text fits the 440 pixels, and
// so the panel (90-550).
TEST_F(SampleData, TheKitesTextFitsTheMechanismPagesPanel) {
  constexpr int kite_text = 46, width = 440, pixels_per_byte = 11;
  const PoolText text = get_Name(kite_text);
  ASSERT_FALSE(text.empty());
  std::string all(text.begin(), text.end());
  all = all.substr(0, std::min(all.find('\0'), all.find("%Q")));  // the text ends at "%Q"
  std::size_t start = 0;
  int lines = 0;
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find("%N", start), all.size());
    const std::string line = all.substr(start, end - start);
    EXPECT_LE(int(line.size()) * pixels_per_byte, width) << "line " << lines;
    ++lines;
    start = end + 2;
  }
  EXPECT_LE(lines, 4);
}

}  // namespace
