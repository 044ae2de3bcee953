// The shop: its quantity, total and deal rules on a small object database, and a visit driven by
// keys through its input function.
#include "ui/shop/shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/map_role.h"
#include "data/party.h"
#include "gfx2d/game_fonts.h"
#include "tests/data/data_test.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/open_archives.h"
#include "ui/menu/menu_system.h"
#include "ui/menu/menu_system_seams.h"
#include "ui/shop/shop_compare.h"
#include "core/text_colours.h"
#include "tests/gfx2d/fake_font.h"
#include "gfx2d/game_fonts.h"
#include "ui/shop/shop_rules.h"
#include "ui/paragraph.h"
#include "ui/text_draw.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"
#include "ui/text_button.h"
#include "ui/ui_numbers.h"

namespace {
using namespace fixtures;

enum : std::uint16_t { herb = 1, potion = 2, sword = 3, blade = 4, cloth = 5, jade = 6, gem = 7, object_count = 7 };
constexpr int compare_frame_act = 9008;  // the corners: 0 top-left, 2 top-right, 6 bottom-left, 8 bottom-right

class Shop : public data_test::DataTest {
 protected:
  Shop() {
    std::vector<ObjectRecord> objects(object_count);
    objects[herb - 1].name("herb").kind(201).price(20);
    objects[potion - 1].name("potion").kind(201).price(15);
    objects[sword - 1].name("sword").kind(202).price(120).bonuses(12, 0, 1, 0, 0).tag(tag_byte_249_a, {op8(1)});
    objects[blade - 1].name("blade").kind(202).price(300).bonuses(20, 0, 0, 3, 0).tag(tag_byte_249_a, {op8(3)});
    objects[cloth - 1].name("cloth").kind(203).price(60).bonuses(0, 6, 0, 0, 2);
    objects[jade - 1].name("jade").kind(204).price(300);
    objects[gem - 1].name("gem").kind(201).price(40000);
    write("ObjData.GLL", objdata_gll(objects));
    SFINIT0_open_item_data();
    open_item_data();
    set_item_move_front(1);
    GameMode = SavedGameMode = mode_field;
    party_money = 100;
    shop = ShopState{};
    mouse_x = mouse_y = 0;
  }
  ~Shop() override {
    del_all_talkmsg();
    free_party_items();
    shop = ShopState{};
  }

  // Opens a list of the goods (buying) or of the bag (selling) on a tab, in step 2.
  void open(std::vector<std::uint16_t> goods, bool selling, int tab = 0) {
    shop.goods = std::move(goods);
    shop.selling = selling;
    if (!selling) add_shop_goods(shop);
    shop.tab = tab;
    shop.list.visible_rows = 9;
    shop.list.item_count = shop_count_rows(shop);
    shop.step = shop_step_quantity;
  }
  void plus(int row, int times) {
    for (int i = 0; i < times; ++i) shop_change_quantity(shop, row, +1);
  }
  void press(KeyCode k) {
    now_ += 200;  // apart enough that no press counts as a double press
    grp_input.update_key(now_, k, 0);
    now_ += 200;
    grp_input.update_key(now_, k, 1);
    input_shop_system();
    grp_input.update_key(now_ + 1, k, 0);
  }
  // The keys pressed together in one frame.
  void press_together(std::initializer_list<KeyCode> keys) {
    now_ += 200;
    for (KeyCode k : keys) grp_input.update_key(now_, k, 0);
    now_ += 200;
    for (KeyCode k : keys) grp_input.update_key(now_, k, 1);
    input_shop_system();
    for (KeyCode k : keys) grp_input.update_key(now_ + 1, k, 0);
  }
  // Input frames of 29 ms with the key held for `held` of them, then up for ten; the key is seen
  // up long enough before that its first frame is a press of its own.
  void hold(KeyCode k, int held) {
    grp_input.update_key(now_, k, 0);
    now_ += 200;
    grp_input.update_key(now_, k, 0);
    for (int f = 0; f < held + 10; ++f) {
      now_ += 29;
      grp_input.update_key(now_, k, f < held);
      input_shop_system();
    }
  }
  // The shop entered with the goods and its question answered "buy": the buy list, in step 1.
  static void enter_buy_list(const std::vector<std::uint16_t>& goods) {
    call_shop_system(MODE_ENTER, goods.data(), int(goods.size()));
    tbutton_choice = 0;
    tbutton_confirmed = 1;
    input_shop_system();
  }
  // Every member present and the buy list of the goods open on the weapons tab, choosing how many
  // of its first row.
  void choose_weapon_quantity(const std::vector<std::uint16_t>& goods) {
    for (int flag : party_member_flags) set_flag(flag);
    enter_buy_list(goods);
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    press(key_right);  // the weapons
    press(key_enter);
    ASSERT_EQ(shop.step, shop_step_quantity);
  }
  // The comparison frames as drawn while the blade (members 0's and 1's to wear) waits for its
  // quantity, every member present: `expect` looks for their pieces among the pictures placed.
  template <typename Expect>
  void expect_comparison_frames(const Expect& expect) {
    test_support::ScreenDevice screen;
    ASSERT_TRUE(screen.ok());
    const test_support::PlacedPictures pictures(dir.path(), {{compare_frame_act, 9}});
    ASSERT_TRUE(pictures.ok());
    ASSERT_NO_FATAL_FAILURE(choose_weapon_quantity({herb, blade}));
    screen.clear(0);
    draw_shop_system();
    expect(pictures);
    call_shop_system(MODE_LEAVE, nullptr, 0);
    for (int flag : party_member_flags) clear_flag(flag);
  }
  // The buy list of the herb with 100 in hand, one herb counted, and a click at (x, y): the
  // clicks on the confirm step's buttons and the close box.
  void click_with_a_herb_counted(int x, int y) {
    party_money = 100;
    free_party_items();
    enter_buy_list({herb});
    ASSERT_EQ(GameMode, mode_shop_buy);
    key_nav_mode = 0;
    shop.step = shop_step_quantity;
    plus(0, 1);
    mouse_x = x, mouse_y = y;
    press(key_mouse1);
  }
  // The text of the newest box, "" when none is open.
  static std::string box_text() {
    const TalkMsg* last = nullptr;
    for (const TalkMsg* b = talkmsg_head(); b; b = b->next) last = b;
    return last && last->text ? last->text : "";
  }
  std::uint32_t now_ = 1000;
};

TEST_F(Shop, PlusStopsWhereTheBagWouldPassNinetyNine) {
  party_money = 10000;
  add_item(&party_bag, potion, 97, 2);
  open({herb, potion}, false);
  plus(1, 5);
  EXPECT_EQ(shop.quantity[1], 2);
  EXPECT_EQ(shop.total, 2 * 15);
  shop_change_quantity(shop, 1, -1);
  shop_change_quantity(shop, 1, -1);
  EXPECT_EQ(shop_change_quantity(shop, 1, -1), ShopChange::unchanged) << "not below 0";
  EXPECT_EQ(shop.quantity[1], 0);
}

TEST_F(Shop, SellingPaysHalfThePriceCutPerPieceUpToThePiecesHeld) {
  add_item(&party_bag, potion, 2, 2);
  add_item(&party_bag, potion, 1, 1);  // a new piece counts as held
  open({}, true);
  ASSERT_EQ(shop.list.item_count, 1);
  EXPECT_EQ(shop_unit_price(15, true), 7);
  EXPECT_EQ(shop_unit_price(15, false), 15);
  plus(0, 5);
  EXPECT_EQ(shop.quantity[0], 3);
  EXPECT_EQ(shop.total, 21) << "7 a piece, not 45 / 2";
  EXPECT_EQ(shop_balance(shop), 121);
}

TEST_F(Shop, TheBalanceFollowsTheRunningTotal) {
  open({herb, potion}, false);
  const struct {
    int row, direction;
    long long balance;
  } steps[] = {{0, +1, 80}, {1, +1, 65}, {0, +1, 45}, {0, -1, 65}, {1, -1, 80}};
  for (const auto& s : steps) {
    shop_change_quantity(shop, s.row, s.direction);
    EXPECT_EQ(shop_balance(shop), s.balance);
  }
  EXPECT_EQ(party_money, 100) << "nothing is paid before the confirm";
}

TEST_F(Shop, MoneyShortOfOneMorePieceIsRefusedWithItsMessage) {
  menu_driver::SoundCounter sounds(dir.path(), {309});
  ASSERT_TRUE(sounds.open());
  party_money = 30;
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb}.data(), 1);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(GameMode, mode_shop_buy);
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  press(key_right);
  EXPECT_EQ(shop.quantity[0], 1);
  press(key_right);
  EXPECT_EQ(shop.quantity[0], 1) << "20 + 20 is more than 30";
  EXPECT_EQ(shop.total, 20);
  EXPECT_EQ(box_text(), "\xAA\xF7\xBF\xFA\xA4\xA3\xB0\xF7!!%Q");  // 金錢不夠!!%Q
  EXPECT_EQ(sounds.played(309), 1);
  EXPECT_EQ(shop_change_quantity(shop, 0, +1), ShopChange::no_money);
}

// Every purchase of equipment asks to equip it at once, whoever of the members present can wear
// it (the sword is the leader's alone; nobody wears the cloth or the jade); one of kind 201 never
// asks. Either way the pieces are paid and in the bag.
TEST_F(Shop, EveryPurchaseOfEquipmentAsksToEquipItAndOneOfKind201DoesNot) {
  struct Case {
    std::uint16_t object;
    int tab;
    int member;  // the one member present
    ShopDeal deal;
    int step;
  } cases[] = {{herb, 0, 0, ShopDeal::bought, shop_step_confirm},
               {sword, 1, 0, ShopDeal::bought_ask_equip, shop_step_equip_now},
               {sword, 1, 1, ShopDeal::bought_ask_equip, shop_step_equip_now},
               {cloth, 2, 0, ShopDeal::bought_ask_equip, shop_step_equip_now},
               {jade, 3, 0, ShopDeal::bought_ask_equip, shop_step_equip_now}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.object) + " with member " + std::to_string(c.member));
    for (int m = 0; m < party_member_count; ++m)
      m == c.member ? set_flag(party_member_flags[m]) : clear_flag(party_member_flags[m]);
    free_item_list(&party_bag);
    party_money = 1000;
    open({herb, sword, cloth, jade}, false, c.tab);
    shop.equip_now = 0;
    shop.step = shop_step_confirm;
    plus(0, 2);
    const int money = party_money, price = shop.total / 2;
    EXPECT_EQ(shop_confirm(shop), c.deal);
    EXPECT_EQ(shop.step, c.step);
    EXPECT_EQ(shop.equip_now, c.step == shop_step_equip_now ? 1 : 0);
    EXPECT_EQ(party_money, money - 2 * price);
    EXPECT_EQ(get_item_num(&party_bag, c.object), 2);
    EXPECT_EQ(shop.total, 0);
    EXPECT_EQ(shop.quantity[0], 0) << "quantities are cleared after every confirm";
  }
  for (int flag : party_member_flags) clear_flag(flag);
}

// Bought by keys with only the leader present: the jade, which he cannot wear, is paid and
// bagged and asks the equip-now question all the same, as the sword, his, does.
TEST_F(Shop, AVisitBuyingAPieceNobodyPresentWearsStillAsksToEquipIt) {
  set_flag(flag_member_0);
  party_money = 500;
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, sword, jade}.data(), 3);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  const std::string question =
      "\xADn\xB0\xA8\xA4W\xB8\xCB\xB3\xC6\xB6\xDC? %B\xBDT\xA9w./%B\xA8\xFA\xAE\xF8.%Q";  // 要馬上裝備嗎?
  press(key_left);  // the trinkets, the last tab
  press(key_enter);
  press(key_right);
  press(key_enter);
  press(key_enter);
  EXPECT_EQ(get_item_num(&party_bag, jade), 1);
  EXPECT_EQ(party_money, 200);
  EXPECT_EQ(shop.step, shop_step_equip_now);
  EXPECT_EQ(box_text(), question);
  tbutton_choice = 1;  // not now
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(shop.step, shop_step_quantity);
  press(key_escape);
  press(key_left);  // the armour, then the weapons
  press(key_left);
  press(key_enter);
  press(key_right);
  press(key_enter);
  press(key_enter);
  EXPECT_EQ(get_item_num(&party_bag, sword), 1);
  EXPECT_EQ(shop.step, shop_step_equip_now);
  EXPECT_EQ(box_text(), question);
  call_shop_system(MODE_LEAVE, nullptr, 0);
  clear_flag(flag_member_0);
}

// The equip-now question answered "no" closes its box and the list goes back to its quantities.
TEST_F(Shop, DecliningToEquipNowClosesTheQuestion) {
  set_flag(flag_member_0);
  party_money = 500;
  enter_buy_list({herb, sword});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_right);  // the weapons
  press(key_enter);
  press(key_right);
  press(key_enter);
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_equip_now);
  ASSERT_NE(box_text(), "");
  tbutton_choice = 1;
  tbutton_confirmed = 1;
  input_shop_system();
  EXPECT_EQ(box_text(), "");
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(shop.step, shop_step_quantity);
  EXPECT_EQ(GameMode, mode_shop_buy);
  call_shop_system(MODE_LEAVE, nullptr, 0);
  clear_flag(flag_member_0);
}

TEST_F(Shop, AConfirmWithNothingChosenIsRefusedBuyingAndSilentSelling) {
  open({herb}, false);
  shop.step = shop_step_confirm;
  EXPECT_EQ(shop_confirm(shop), ShopDeal::nothing_to_buy);
  EXPECT_EQ(shop.step, shop_step_quantity);
  EXPECT_EQ(party_money, 100);
  EXPECT_EQ(party_bag.next, nullptr);

  add_item(&party_bag, herb, 1, 2);
  open({}, true);
  shop.step = shop_step_confirm;
  EXPECT_EQ(shop_confirm(shop), ShopDeal::sold_nothing);
  EXPECT_EQ(shop.step, shop_step_quantity);
  EXPECT_EQ(get_item_num(&party_bag, herb), 1);
}

TEST_F(Shop, ConfirmingNothingThroughTheInputSoundsTheRefusalOnlyWhenBuying) {
  menu_driver::SoundCounter sounds(dir.path(), {309});
  ASSERT_TRUE(sounds.open());
  add_item(&party_bag, herb, 1, 2);
  struct Case {
    bool selling;
    int refusals;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selling);
    sounds.reset();
    GameMode = c.selling ? mode_shop_sell : mode_shop_buy;
    open(c.selling ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{herb}, c.selling);
    shop.step = shop_step_confirm;
    shop.confirm_choice = 0;
    press(key_enter);
    EXPECT_EQ(sounds.played(309), c.refusals);
    EXPECT_EQ(shop.step, shop_step_quantity);
    EXPECT_EQ(party_money, 100);
    EXPECT_EQ(get_item_num(&party_bag, herb), 1);
  }
}

TEST_F(Shop, ASaleTakesThePiecesPaysAndCountsTheRowsAgain) {
  add_item(&party_bag, herb, 1, 2);
  add_item(&party_bag, potion, 3, 2);
  open({}, true);
  ASSERT_EQ(shop.list.item_count, 2);
  const int herb_row = shop.row_object[0] == herb ? 0 : 1;
  plus(herb_row, 1);
  plus(1 - herb_row, 2);
  shop.list.cursor_row = 1;
  EXPECT_EQ(shop_confirm(shop), ShopDeal::sold);
  EXPECT_EQ(party_money, 100 + 10 + 2 * 7);
  EXPECT_EQ(get_item_num(&party_bag, herb), 0);
  EXPECT_EQ(get_item_num(&party_bag, potion), 1);
  ASSERT_EQ(shop.list.item_count, 1) << "the sold-out herb's row is gone";
  EXPECT_EQ(shop.row_object[0], potion);
  EXPECT_EQ(shop.list.cursor_row, 0);
}

// A sale to a purse near the top of its range fills it to the top: it does not wrap to a debt.
TEST_F(Shop, ASaleToAnAlmostFullPurseFillsItToTheTop) {
  add_item(&party_bag, herb, 1, 2);
  party_money = INT32_MAX - 5;
  open({}, true);
  plus(0, 1);
  EXPECT_EQ(shop_confirm(shop), ShopDeal::sold);
  EXPECT_EQ(party_money, INT32_MAX);
  EXPECT_EQ(get_item_num(&party_bag, herb), 0);
}

TEST_F(Shop, TheTreasuresGrowByTheLow16BitsOfTheMoneySpent) {
  EXPECT_EQ(shop_treasure_amount(300), 300);
  EXPECT_EQ(shop_treasure_amount(80000), 80000 - 65536);
  EXPECT_EQ(shop_treasure_event, 5);
  party_money = 100000;
  open({gem}, false);
  plus(0, 2);
  EXPECT_EQ(shop_confirm(shop), ShopDeal::bought);
  EXPECT_EQ(party_money, 20000) << "the money itself is taken whole";
}

TEST_F(Shop, TheGoodsAreKeptWholeAndATabListsAtMost128Rows) {
  std::vector<std::uint16_t> goods(200, herb);
  goods.push_back(sword);
  call_shop_system(MODE_ENTER, goods.data(), int(goods.size()));
  EXPECT_EQ(shop.goods.size(), 201u);
  open(shop.goods, false);
  EXPECT_EQ(shop.goods_list.size(), 201u);
  EXPECT_EQ(shop.list.item_count, shop_row_cap);
  EXPECT_NE(shop_row_item(shop, 127), nullptr);
  EXPECT_EQ(shop_row_item(shop, 128), nullptr);
  EXPECT_EQ(shop_change_quantity(shop, 128, +1), ShopChange::unchanged);
  shop.tab = 1;
  EXPECT_EQ(shop_count_rows(shop), 1) << "the good after the capped rows is still on its tab";
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

TEST_F(Shop, LeavingReturnsToTheFieldAndLeavesTheSavedModeAlone) {
  SavedGameMode = mode_world_map;
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb}.data(), 1);
  EXPECT_EQ(GameMode, mode_shop_talk);
  EXPECT_EQ(SavedGameMode, mode_world_map);
  open_shop_buy(MODE_ENTER, shop.goods.data(), int(shop.goods.size()));
  EXPECT_EQ(GameMode, mode_shop_buy);
  call_shop_system(MODE_LEAVE, nullptr, 0);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(SavedGameMode, mode_world_map);
  EXPECT_EQ(talkmsg_count(), 0);
}

// The buy and sell lists as screens of their own: opened again while a list shows they keep it
// as it is; resumed (after a page opened over them) they come back in their own mode; left, they
// give the field back and drop their rows.
TEST_F(Shop, TheListsKeepTheirStateWhenOpenedAgainAndComeBackWhenResumed) {
  for (bool selling : {false, true}) {
    SCOPED_TRACE(selling ? "selling" : "buying");
    const int mode = selling ? mode_shop_sell : mode_shop_buy;
    add_item(&party_bag, herb, 3, 2);
    call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, potion}.data(), 2);
    selling ? open_shop_sell(MODE_ENTER) : open_shop_buy(MODE_ENTER, shop.goods.data(), int(shop.goods.size()));
    ASSERT_EQ(GameMode, mode);
    shop.step = shop_step_quantity;
    plus(0, 1);
    ASSERT_EQ(shop.quantity[0], 1);
    selling ? open_shop_sell(MODE_ENTER) : open_shop_buy(MODE_ENTER, shop.goods.data(), int(shop.goods.size()));
    EXPECT_EQ(shop.quantity[0], 1) << "opened again, the list stays as it was";
    EXPECT_EQ(shop.step, shop_step_quantity);
    GameMode = mode_menu;
    selling ? open_shop_sell(MODE_RESUME) : open_shop_buy(MODE_RESUME, nullptr, 0);
    EXPECT_EQ(GameMode, mode);
    EXPECT_EQ(shop.quantity[0], 1);
    selling ? open_shop_sell(MODE_LEAVE) : open_shop_buy(MODE_LEAVE, nullptr, 0);
    EXPECT_EQ(GameMode, mode_field);
    EXPECT_TRUE(shop.goods_list.empty());
    call_shop_system(MODE_LEAVE, nullptr, 0);
    free_party_items();
  }
}

TEST_F(Shop, TheChoiceBoxLeavesOnItsThirdAnswerAndOnCancel) {
  for (int answer : {2, -1}) {
    SCOPED_TRACE(answer);
    call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb}.data(), 1);
    tbutton_choice = answer;
    tbutton_cancelled = answer < 0;
    tbutton_confirmed = 1;
    input_shop_system();
    EXPECT_EQ(GameMode, mode_field);
  }
}

// The shop's question puts the pointer on its choice box, at (230, 360), as the shop opens.
TEST_F(Shop, TheQuestionPutsThePointerOnItsChoiceBox) {
  const auto pointer = [] {
    int x = 0, y = 0;
    grp_input.get_mouse(&x, &y);
    return std::vector<int>{x, y};
  };
  const std::vector<int> kept = pointer();
  grp_input.set_mouse_pos(10, 10);
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb}.data(), 1);
  EXPECT_EQ(pointer(), (std::vector<int>{230, 360}));
  grp_input.set_mouse_pos(kept[0], kept[1]);
}

TEST_F(Shop, AVisitBuysByKeysAndCancelReturnsToTheQuestion) {
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, potion, sword}.data(), 3);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(GameMode, mode_shop_buy);
  EXPECT_EQ(shop.list.item_count, 2) << "tab 0 lists kind 201";
  press(key_right);
  EXPECT_EQ(shop.tab, 1);
  EXPECT_EQ(shop.list.item_count, 1);
  press(key_left);
  press(key_enter);
  press(key_right);
  press(key_right);
  press(key_enter);
  EXPECT_EQ(shop.step, shop_step_confirm);
  press(key_enter);
  EXPECT_EQ(get_item_num(&party_bag, herb), 2);
  EXPECT_EQ(party_money, 60);
  EXPECT_EQ(shop.step, shop_step_confirm) << "a purchase of kind 201 stays on the buttons";
  press(key_escape);
  EXPECT_EQ(shop.step, shop_step_quantity);
  press(key_escape);
  EXPECT_EQ(shop.step, shop_step_tab);
  press(key_escape);
  EXPECT_EQ(GameMode, mode_shop_talk);
  EXPECT_EQ(shop.step, shop_step_choice);
}

// The list under the pointer: a click on a row (x 140 up to 479, y 74 + 30 x row up to 103 + 30 x
// row, the end excluded) puts the cursor there and starts choosing quantities; a click on the cursor row's plus
// picture (x 380 up to 399) adds one, on its minus picture (x 360 up to 379) takes one off.
TEST_F(Shop, AClickOnARowChoosesItAndItsPicturesStepTheQuantity) {
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, potion, gem}.data(), 3);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(GameMode, mode_shop_buy);
  ASSERT_EQ(shop.list.item_count, 3);
  mouse_x = 300, mouse_y = 73;  // above the first row
  press(key_mouse1);
  EXPECT_EQ(shop.step, shop_step_tab) << "a click above the rows chooses nothing";
  mouse_x = 479, mouse_y = 74 + 60 + 28;
  press(key_mouse1);
  EXPECT_EQ(shop.step, shop_step_quantity);
  EXPECT_EQ(shop.list.cursor_row, 2);
  mouse_x = 140, mouse_y = 74 + 30;
  press(key_mouse1);
  EXPECT_EQ(shop.list.cursor_row, 1) << "in the quantities a click on another row moves the cursor";
  const int y = 74 + 30 + 10;
  const struct {
    int x, quantity;
  } pictures[] = {{380, 1}, {399, 2}, {379, 1}, {360, 0}, {400, 0}};
  for (const auto& c : pictures) {
    SCOPED_TRACE(c.x);
    mouse_x = c.x, mouse_y = y;
    press(key_mouse1);
    EXPECT_EQ(shop.quantity[1], c.quantity);
  }
}

// Each row is a box of its own, 29 pixels high: a click on the pixel row between two rows, or on
// a row below the last good, chooses nothing and the list stays in its first step.
TEST_F(Shop, AClickBetweenTwoRowsChoosesNeither) {
  enter_buy_list({herb, potion, gem});
  ASSERT_EQ(GameMode, mode_shop_buy);
  const struct {
    int y, row;  // row -1: no row
  } cases[] = {{74, 0}, {102, 0}, {103, -1}, {104, 1}, {132, 1}, {133, -1}, {134, 2},
               {164, -1}, {192, -1}};  // from 164: the rows below the last good
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    shop.step = shop_step_tab;
    shop.list.cursor_row = 2;
    mouse_x = 300, mouse_y = c.y;
    press(key_mouse1);
    EXPECT_EQ(shop.step, c.row < 0 ? shop_step_tab : shop_step_quantity);
    EXPECT_EQ(shop.list.cursor_row, c.row < 0 ? 2 : c.row);
  }
}

// The tabs stand 30 pixels apart from x 150 (y 4 up to 35): a click on another tab shows its kind
// of goods from the top, a click on the shown tab goes on to the quantities; left of the tabs a
// click does nothing.
TEST_F(Shop, AClickOnATabShowsItsGoodsAndOnTheShownTabGoesOnToTheQuantities) {
  enter_buy_list({herb, potion, sword, cloth});
  ASSERT_EQ(GameMode, mode_shop_buy);
  key_nav_mode = 0;
  const struct {
    int x, y;
    int tab, rows, step;
  } clicks[] = {{185, 10, 1, 1, shop_step_tab},      {200, 20, 1, 1, shop_step_quantity}, {149, 10, 1, 1, shop_step_quantity},
                {179, 35, 0, 2, shop_step_tab},      {180, 4, 1, 1, shop_step_tab},       {239, 10, 2, 1, shop_step_tab},
                {150, 3, 2, 1, shop_step_tab},       {150, 36, 2, 1, shop_step_tab}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    EXPECT_EQ(shop.tab, c.tab);
    EXPECT_EQ(shop.list.item_count, c.rows);
    EXPECT_EQ(shop.step, c.step);
  }
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// Two inputs in one frame on the buy list's tabs and rows (step 1, the herb and the potion on the
// first tab, the sword on the second, the cloth on the third): a click on a tab or a row acts on
// what the list showed under the pointer whatever arrow comes with it; the keys alone change the
// tab, then Enter goes on to the new tab's quantities.
TEST_F(Shop, TwoInputsInOneFrameOnTheBuyListActOnWhatTheyAimAt) {
  const struct {
    const char* what;
    int x, y;
    std::initializer_list<KeyCode> keys;
    int tab, cursor, step;
  } cases[] = {
      {"click on the third tab with right", 215, 10, {key_mouse1, key_right}, 2, 0, shop_step_tab},
      {"click on the second tab with left", 185, 10, {key_mouse1, key_left}, 1, 0, shop_step_tab},
      {"click on the second row with right", 200, 74 + 30 + 5, {key_mouse1, key_right}, 0, 1, shop_step_quantity},
      {"right with enter", 600, 300, {key_right, key_enter}, 1, 0, shop_step_quantity},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enter_buy_list({herb, potion, sword, cloth});
    ASSERT_EQ(shop.step, shop_step_tab);
    key_nav_mode = 0;
    mouse_x = c.x, mouse_y = c.y;
    press_together(c.keys);
    EXPECT_EQ(shop.tab, c.tab);
    EXPECT_EQ(shop.list.cursor_row, c.cursor);
    EXPECT_EQ(shop.step, c.step);
    call_shop_system(MODE_LEAVE, nullptr, 0);
    mouse_x = mouse_y = 0;
  }
}

// The confirm button (x 570 up to 599, y 355 up to 384) buys what was counted; the cancel button
// below it (up to 414) clears the counts; the close box in the top right corner leaves the shop.
TEST_F(Shop, TheConfirmAndCancelButtonsAndTheCloseBoxAnswerAClick) {
  const struct {
    const char* name;
    int x, y;
    int money;
    int quantity;
    bool open;
  } cases[] = {{"confirm", 570, 355, 80, 0, true},  {"confirm's corner", 599, 384, 80, 0, true},
               {"cancel", 585, 414, 100, 0, true},   {"beside the buttons", 569, 370, 100, 1, true},
               {"below them", 585, 415, 100, 1, true}, {"close box", 625, 15, 100, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(click_with_a_herb_counted(c.x, c.y));
    EXPECT_EQ(party_money, c.money);
    EXPECT_EQ(get_item_num(&party_bag, herb), c.money == 80 ? 1 : 0);
    EXPECT_EQ(GameMode, c.open ? mode_shop_buy : mode_field);
    if (c.open) {
      EXPECT_EQ(shop.quantity[0], c.quantity);
    }
    call_shop_system(MODE_LEAVE, nullptr, 0);
    del_all_talkmsg();
  }
}

// While the shop's question box is open (the narrator's box, the narrator on the map) the tabs
// and the confirm buttons take no click.
TEST_F(Shop, WhileTheQuestionBoxIsOpenTabAndConfirmClicksDoNothing) {
  const int roles = gmMapRoleCount;
  const MapRole narrator = gmMapRole[0];
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;
  const struct {
    int x, y;
  } clicks[] = {{185, 10}, {580, 360}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.x);
    call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, sword}.data(), 2);
    ASSERT_EQ(GameMode, mode_shop_talk);
    ASSERT_EQ(talkmsg_count(), 1) << "the question box";
    const int step = shop.step;
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    EXPECT_EQ(GameMode, mode_shop_talk);
    EXPECT_EQ(shop.step, step);
    EXPECT_EQ(shop.tab, 0);
    EXPECT_EQ(party_money, 100);
    call_shop_system(MODE_LEAVE, nullptr, 0);
  }
  gmMapRole[0] = narrator;
  gmMapRoleCount = roles;
}

// The confirm buttons' pointer is advanced from a fresh instance in every frame: a pointer whose
// animation has two pictures shows the first in every frame. It stands beside the chosen button.
TEST_F(Shop, TheConfirmPointerShowsItsFirstPictureInEveryFrame) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int pointer_tsw = 9226, pointer_qq = 18;
  std::vector<std::vector<std::uint8_t>> scripts(pointer_qq + 1);
  scripts[pointer_qq] = kit::act_script("RF " + std::to_string(pointer_tsw) +
                                        "; TP 2; FX 0; SI 0 0 16 16 16 16; CP 0 0 0; PA 0; ED; PA 1; ED; OV");
  kit::TswPicture pointer;
  pointer.frames = {kit::solid_picture(16, 16, 250, 40, 40), kit::solid_picture(16, 16, 40, 250, 40)};
  const test_support::OpenArchives archives(dir.path(), {{9026, kit::act_block(scripts)}}, {{pointer_tsw, pointer}});
  ASSERT_TRUE(archives.ok());
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  shop.step = shop_step_confirm;
  // The pointer stands left of the chosen button at (570, 355); nothing else there draws here.
  auto pointer_pixels = [&] {
    const std::vector<std::uint16_t> frame = screen.frame();
    std::vector<std::uint16_t> out;
    for (int y = 320; y < 420; ++y)
      for (int x = 530; x < 640; ++x) out.push_back(frame[std::size_t(y) * 640 + std::size_t(x)]);
    return out;
  };
  std::vector<std::uint16_t> first;
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    screen.clear(0);
    draw_shop_system();
    const std::vector<std::uint16_t> drawn = pointer_pixels();
    if (frame == 0) {
      first = drawn;
      EXPECT_GT(std::count_if(first.begin(), first.end(), [](std::uint16_t p) { return p != 0; }), 0);
    }
    EXPECT_EQ(drawn == first, true) << "the picture of the first frame";
  }
  // Beside the second button it stands 30 pixels lower: the same pixels, 30 rows down.
  shop.confirm_choice = 1;
  screen.clear(0);
  draw_shop_system();
  const std::vector<std::uint16_t> second = pointer_pixels();
  constexpr std::size_t row = 110, lower = 30 * row;
  EXPECT_EQ(std::equal(second.begin() + lower, second.end(), first.begin()), true) << "the pointer, 30 rows down";
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// While a quantity is chosen, the cursor row's minus or plus button lights as the quantity moves:
// the lit picture over the button, at (360, y - 5) or (370, y - 5) for a row written at y. The
// cursor row's piece shows its own picture, unmirrored, at (508, 70).
TEST_F(Shop, TheCursorRowsButtonLightsOverItsPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int shop_act = 9026, minus_lit = 5, plus_lit = 6;
  const test_support::PlacedPictures pictures(dir.path(), {{shop_act, 7}, {herb, 1}});
  ASSERT_TRUE(pictures.ok());
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  shop.step = shop_step_quantity;
  const struct {
    ShopFlash flash;
    int lit;
    test_support::PicturePlace place;
  } cases[] = {{shop_flash_minus, minus_lit, test_support::drawn_at(360, 74 - 5)},
               {shop_flash_plus, plus_lit, test_support::drawn_at(370, 74 - 5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lit);
    shop.flash = c.flash;
    screen.clear(0);
    draw_shop_system();
    EXPECT_EQ(pictures.find(shop_act, c.lit), c.place);
    EXPECT_EQ(pictures.find(herb, 0), test_support::drawn_at(508, 70)) << "the herb's picture";
  }
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// Choosing the quantity of a weapon, the party panel tells each present member who cannot wear it
// so, at (56, 109 + 100 i) for the i-th member, in the refusal colour; the sword's wearer gets the
// comparison instead.
TEST_F(Shop, ThePartyPanelTellsTheMembersWhoCannotWearTheCursorPiece) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  for (int i = 0; i < text_colour_count; ++i) text_colours[i] = rgb_to_rgb555(text_colour_table[i]);
  fake_font::install_game_fonts();
  ASSERT_NO_FATAL_FAILURE(choose_weapon_quantity({herb, sword}));
  ASSERT_EQ(shop.tab, 1);
  screen.clear(0);
  draw_shop_system();
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int y = 109 + 100 * i;
    const auto told = screen.ink_corner(0, 0, y - 15, 135, y + 30);
    EXPECT_EQ(told.left, 56 + 1);
    EXPECT_EQ(told.top, y + 1);
    int refusal = 0;
    for (int yy = y; yy < y + 16; ++yy)
      for (int x = 56; x < 135; ++x) refusal += screen.pixel(x, yy) == text_colours[2];
    EXPECT_GT(refusal, 0) << "in the refusal colour";
  }
  fake_font::release_game_fonts();
  call_shop_system(MODE_LEAVE, nullptr, 0);
  for (int flag : party_member_flags) clear_flag(flag);
  std::copy(std::begin(kept), std::end(kept), text_colours);
}

// The members who can wear the cursor's piece get its comparison in a frame of their own, the
// frames 100 pixels apart down the party panel.
TEST_F(Shop, TheComparisonFramesStandAHundredPixelsApart) {
  expect_comparison_frames([](const test_support::PlacedPictures& pictures) {
    const test_support::PicturePlace first = pictures.corner(compare_frame_act, 0, 0, 0, 640, 150);
    const test_support::PicturePlace second = pictures.corner(compare_frame_act, 0, 0, 150, 640, 250);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(second, test_support::drawn_at(first.x, first.y + 100));
    EXPECT_FALSE(pictures.corner(compare_frame_act, 0, 0, 250, 640, 480).found) << "member 2 cannot wear it";
  });
}

// The help panel the shop shares with the menu: F1 opens and closes it, leaving the shop closes
// it. "Equip now" answered yes opens the menu on its equipment page; leaving the menu returns to
// the buy list, whose help panel works again from where the shop keeps it.
TEST_F(Shop, TheHelpKeyTogglesThePanelAndEquipNowOpensTheEquipmentPage) {
  set_flag(flag_member_0);
  party_money = 500;
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, sword}.data(), 2);
  EXPECT_EQ(help_panel_open(), 0);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_f1);
  EXPECT_EQ(help_panel_open(), 1);
  press(key_f1);
  EXPECT_EQ(help_panel_open(), 0);
  press(key_f1);
  ASSERT_EQ(help_panel_open(), 1);

  press(key_right);  // the weapons
  press(key_enter);
  press(key_right);
  press(key_enter);
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_equip_now);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  EXPECT_EQ(GameMode, mode_menu);
  EXPECT_EQ(menu_page, menu_page_equip);
  EXPECT_EQ(menu_bar_sel, 0) << "no bar entry highlighted";
  EXPECT_EQ(menu_bg_frame, 1) << "the background's first frame";
  EXPECT_EQ(shop.equip_now, 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  ASSERT_EQ(GameMode, mode_shop_buy);
  EXPECT_EQ(shop.step, shop_step_quantity);
  EXPECT_EQ(help_panel_open(), 0) << "the menu closed it";
  press(key_f1);
  EXPECT_EQ(help_panel_open(), 1);
  input_shop_system();
  EXPECT_EQ(help_panel_open(), 1) << "and it stays open in the frames after";
  call_shop_system(MODE_LEAVE, nullptr, 0);
  EXPECT_EQ(help_panel_open(), 0);
  EXPECT_EQ(GameMode, mode_field);
  clear_flag(flag_member_0);
}

// Keys as the frame tick feeds them, one update every frame of 29 ms: a one-frame press of Right
// adds one piece, a held Right repeats fast; a cancel key pressed again within 90 ms of its
// release is a quick re-press, which the single-press checks of the steps do not take.
TEST_F(Shop, KeysFollowTheFramesRepeatAndQuickRePressRules) {
  call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb, potion, sword}.data(), 3);
  tbutton_choice = 0;
  tbutton_confirmed = 1;
  input_shop_system();
  ASSERT_EQ(GameMode, mode_shop_buy);
  // Frames with `held` down (nothing else down), then `gap` frames up.
  auto frames = [this](KeyCode k, int held, int gap) {
    for (int f = 0; f < held + gap; ++f) {
      now_ += 29;
      grp_input.update_key(now_, k, f < held);
      input_shop_system();
    }
  };
  for (KeyCode k : {key_enter, key_right, key_escape}) grp_input.update_key(now_, k, 0);  // seen up
  frames(key_enter, 1, 10);
  ASSERT_EQ(shop.step, shop_step_quantity);
  frames(key_right, 1, 3);
  EXPECT_EQ(shop.quantity[0], 1) << "one frame, one piece";
  frames(key_right, 1, 10);
  EXPECT_EQ(shop.quantity[0], 2) << "a quick re-press still repeats";
  frames(key_right, 10, 10);
  EXPECT_EQ(shop.quantity[0], 5) << "held 10 frames: frames 1, 6 and 9";
  frames(key_escape, 1, 3);
  EXPECT_EQ(shop.step, shop_step_tab);
  frames(key_escape, 1, 10);
  EXPECT_EQ(shop.step, shop_step_tab) << "87 ms after the release: a quick re-press";
  EXPECT_EQ(GameMode, mode_shop_buy);
  frames(key_right, 1, 10);
  EXPECT_EQ(shop.tab, 1) << "the list's tabs still take Right";
  frames(key_escape, 1, 10);
  EXPECT_EQ(GameMode, mode_shop_talk) << "a press of its own leaves the list";
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// Held Left or Right, or the left button held on the cursor row's minus or plus picture, steps
// the quantity at the fast repeat (frames 1, 6, 9, ...): a press of 6 frames steps twice. Only
// the quantity shown and the total change; nothing is bought before the confirm.
TEST_F(Shop, HeldQuantityKeysAndPicturesStepAtTheFastRateAndBuyNothing) {
  party_money = 1000;
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  const struct {
    KeyCode key;
    int mouse_x;  // the picture under the pointer for the left button, 0 for the keys
    int held, quantity;
  } cases[] = {{key_right, 0, 10, 3}, {key_mouse1, 385, 10, 6}, {key_mouse1, 365, 6, 4},
               {key_left, 0, 10, 1},  {key_right, 0, 6, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " held " + std::to_string(c.held));
    mouse_x = c.mouse_x, mouse_y = 80;
    for (int f = 0; f < c.held + 10; ++f) {
      now_ += 29;
      grp_input.update_key(now_, c.key, f < c.held);
      input_shop_system();
    }
    EXPECT_EQ(shop.quantity[0], c.quantity);
    EXPECT_EQ(shop.total, 20 * c.quantity);
    EXPECT_EQ(party_money, 1000) << "nothing is paid before the confirm";
    EXPECT_EQ(get_item_num(&party_bag, herb), 0) << "nothing is bagged before the confirm";
  }
  mouse_x = mouse_y = 0;
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

TEST_F(Shop, EquippedPiecesCountOnlyForPresentMembers) {
  gmRoleData[0].equip[0] = sword;
  gmRoleData[1].equip[0] = sword;
  gmRoleData[2].equip[5] = sword;
  gmRoleData[2].equip[6] = sword;  // past the six counted slots
  set_flag(flag_member_0);
  clear_flag(flag_member_1);
  set_flag(flag_member_2);
  EXPECT_EQ(count_equipped(sword), 2);
  set_flag(flag_member_1);
  EXPECT_EQ(count_equipped(sword), 3);
  for (RoleData& r : gmRoleData) r = RoleData{};
}

// The owned column: buying equipment counts the pieces worn by present members too; buying kind
// 201 and selling count the bag only.
TEST_F(Shop, TheOwnedColumnCountsWornPiecesOnlyWhenBuyingEquipment) {
  add_item(&party_bag, sword, 2, 2);
  add_item(&party_bag, herb, 3, 2);
  gmRoleData[0].equip[0] = sword;
  set_flag(flag_member_0);
  open({sword}, false, 1);
  EXPECT_EQ(shop_row_owned(shop, 0), 3) << "two in the bag, one worn";
  open({herb}, false, 0);
  EXPECT_EQ(shop_row_owned(shop, 0), 3);
  open({}, true, 1);
  EXPECT_EQ(shop_row_owned(shop, 0), 2) << "selling: the bag's pieces";
  for (RoleData& r : gmRoleData) r = RoleData{};
}

TEST_F(Shop, TheComparisonShowsTheChangeFromThePieceWorn) {
  ItemData blade_item{}, sword_item{};
  ASSERT_TRUE(read_Item(blade, &blade_item));
  ASSERT_TRUE(read_Item(sword, &sword_item));
  RoleData member{};
  member.equip[0] = sword;
  member.stats[stat_attack] = 30;
  member.stats[stat_speed] = 5;
  int change[shop_compare_lines];
  ASSERT_TRUE(shop_compare_equipment(member, blade_item, change));
  EXPECT_EQ(std::vector<int>(change, change + 5), (std::vector<int>{8, 0, -1, 3, 0}));
  EXPECT_FALSE(shop_compare_equipment(member, sword_item, change)) << "worn already";
  EXPECT_EQ(shop_can_equip(sword_item, 0), 1);
  EXPECT_EQ(shop_can_equip(sword_item, 1), 0);
  EXPECT_EQ(shop_can_equip(blade_item, 1), 1);
  EXPECT_EQ(shop_can_equip(blade_item, 2), 0) << "member 2's class bit is 8";
}

// Drawn, a gain is written in its colour, a loss in another, and an unchanged value in neither.
TEST_F(Shop, TheComparisonWritesGainsAndLossesInTheirColoursAndTheRestPlain) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  ItemData blade_item{};
  ASSERT_TRUE(read_Item(blade, &blade_item));
  RoleData member{};
  member.equip[0] = sword;
  member.stats[stat_attack] = 30;
  member.stats[stat_speed] = 5;
  // The text colours as start-up makes them (the test game leaves them all 0).
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  for (int i = 0; i < text_colour_count; ++i) text_colours[i] = rgb_to_rgb555(text_colour_table[i]);
  const std::uint16_t gain = text_colours[10], loss = text_colours[2];
  ASSERT_NE(gain, loss);
  fake_font::install_game_fonts();
  screen.clear(0);
  draw_shop_compare(member, 100, 100, blade_item);
  fake_font::release_game_fonts();
  auto pixels_of = [&](std::uint16_t colour, int line) {
    int n = 0;
    for (int y = 100 + 16 * line; y < 100 + 16 * line + 16; ++y)
      for (int x = 100; x < 220; ++x) n += screen.pixel(x, y) == colour;
    return n;
  };
  // The changes: attack +8, defence 0, speed -1, magic attack +3, magic defence 0.
  const struct {
    int line;
    bool gained, lost;
  } lines[] = {{0, true, false}, {1, false, false}, {2, false, true}, {3, true, false}, {4, false, false}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.line);
    EXPECT_EQ(pixels_of(gain, l.line) > 0, l.gained);
    EXPECT_EQ(pixels_of(loss, l.line) > 0, l.lost);
  }
  std::copy(std::begin(kept), std::end(kept), text_colours);
}

// Choosing how many of a weapon, the party panel gives each present member a row: the portrait
// from (40, 155 + 106 i); for a member who can wear it, the comparison written from
// (65, 78 + 100 i); for one who cannot, "不能裝備" from (56, 109 + 100 i).
TEST_F(Shop, ThePartyPanelWritesEachMembersComparisonInItsRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int portrait_act = 9018, portrait_qq_first = 3;
  const test_support::PlacedPictures pictures(dir.path(), {{portrait_act, portrait_qq_first + 3}});
  ASSERT_TRUE(pictures.ok());
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  // The comparison's colours (a gain, a loss or the worn piece, no change): full red, which no
  // stand-in picture has (its red is a column + 1).
  const std::uint16_t colours[3] = {0xF81F, 0xFFE0, 0xFFFF};
  text_colours[10] = colours[0], text_colours[2] = colours[1], text_colours[5] = colours[2];
  fake_font::install_game_fonts();
  ItemData blade_item{};
  ASSERT_TRUE(read_Item(blade, &blade_item));
  ASSERT_NO_FATAL_FAILURE(choose_weapon_quantity({herb, blade}));
  screen.clear(0);
  draw_shop_system();
  const std::vector<std::uint16_t> shown = screen.frame();
  const struct {
    int member;
    bool wears;
  } rows[] = {{0, true}, {1, true}, {2, false}};  // the blade is members 0's and 1's
  for (const auto& r : rows)
    EXPECT_EQ(pictures.find(portrait_act, portrait_qq_first + r.member), test_support::drawn_at(40, 155 + 106 * r.member))
        << r.member;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.member);
    const int i = r.member;
    screen.clear(0);
    if (r.wears)
      draw_shop_compare(gmRoleData[i], 65, 78 + 100 * i, blade_item);
    else
      draw_text_at(font_16, 56, 109 + 100 * i, "\xA4\xA3\xAF\xE0\xB8\xCB\xB3\xC6", text_colours[2], GLYPH_PLAIN);
    const test_support::InkMatch ink =
        test_support::match_ink(shown, screen.frame(), {colours[0], colours[1], colours[2]}, 0, 64 + 100 * i, 136, 164 + 100 * i);
    EXPECT_GT(ink.written, 0);
    EXPECT_EQ(ink.differ, 0);
  }
  fake_font::release_game_fonts();
  call_shop_system(MODE_LEAVE, nullptr, 0);
  for (int flag : party_member_flags) clear_flag(flag);
  std::copy(std::begin(kept), std::end(kept), text_colours);
}

// The confirm column of the shop's pictures (9026): the buy side (16) at (540, 315) and the sell
// side (15) at (580, 315), swapped while selling, their top (17) at (562, 312), the two button frames
// (7, 8) from (570, 355) 30 pixels apart, and while the confirm step is on, the chosen button's
// highlight (9 + choice) over its frame. The pointer (18) is left out of the animation here: it
// would cover the highlight.
TEST_F(Shop, TheConfirmButtonsStandInTheirColumnAndTheChosenOneIsLit) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int shop_act = 9026;
  const test_support::PlacedPictures pictures(dir.path(), {{shop_act, 18}});
  ASSERT_TRUE(pictures.ok());
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  shop.step = shop_step_confirm;
  for (bool selling : {false, true}) {
    for (int choice : {0, 1}) {
      SCOPED_TRACE(std::string(selling ? "selling" : "buying") + ", button " + std::to_string(choice));
      shop.selling = selling;
      shop.confirm_choice = choice;
      screen.clear(0);
      draw_shop_system();
      EXPECT_EQ(pictures.find(shop_act, selling ? 15 : 16), test_support::drawn_at(540, 315));
      EXPECT_EQ(pictures.find(shop_act, selling ? 16 : 15), test_support::drawn_at(580, 315));
      EXPECT_EQ(pictures.find(shop_act, 17), test_support::drawn_at(562, 312));
      EXPECT_EQ(pictures.find(shop_act, 7 + (1 - choice)), test_support::drawn_at(570, 355 + 30 * (1 - choice)));
      EXPECT_EQ(pictures.find(shop_act, 9 + choice), test_support::drawn_at(570, 355 + 30 * choice));
      EXPECT_FALSE(pictures.find(shop_act, 9 + (1 - choice)).found);
    }
  }
  shop.selling = false;
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// Choosing how many of a piece, the information panel writes the cursor row's INFO text from
// (151, 354), three lines at the most, in colour 26.
TEST_F(Shop, TheInformationPanelWritesTheCursorPiecesInfoOnThreeLines) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  std::vector<ObjectRecord> objects{ObjectRecord().name("herb").kind(201).price(20).info("one%Ntwo%Nthree%Nfour")};
  write("ObjData.GLL", objdata_gll(objects));
  SFINIT0_open_item_data();
  open_item_data();
  constexpr std::uint16_t info_colour = 0x7C00;
  const std::uint16_t kept = text_colours[26];
  text_colours[26] = info_colour;
  fake_font::install_game_fonts();
  enter_buy_list({herb});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  screen.clear(0);
  draw_shop_system();
  const std::vector<std::uint16_t> shown = screen.frame();
  screen.clear(0);
  draw_paragraph(&font_20, "one%Ntwo%Nthree", 151, 354, 3, 290, 26);
  const test_support::InkMatch info = test_support::match_ink(shown, screen.frame(), {info_colour}, 136, 346, 540, 440);
  EXPECT_GT(info.written, 0);
  EXPECT_EQ(info.differ, 0);
  fake_font::release_game_fonts();
  call_shop_system(MODE_LEAVE, nullptr, 0);
  text_colours[26] = kept;
}

}  // namespace

namespace {

// Every text of the buy and the sell list, each in its place, font and colour: the column titles
// (160, 330, 400 and 440, at y 52), each row's name, unit price, count chosen and count owned
// (150, 300, 405 and 445, from y 74, 30 a row), a name the money left cannot pay for in the short
// colour (one it just pays for in the row colour), the money held at (390, 12) written twice a
// pixel apart, the total and the balance at (160, 440) and (330, 440), the buttons' labels at
// (545, 360) and (545, 390), and the help label at (440, 420).
TEST_F(Shop, EveryTextOfTheListsStandsInItsPlaceAndColour) {
  constexpr std::uint16_t title = 0xF800, name = 0x07E0, short_of = 0x001F, info = 0xF81F, label = 0x7BEF;
  const test_support::TextScreen screen({{15, title}, {20, name}, {21, short_of}, {26, info}, {7, label}});
  ASSERT_TRUE(screen.ok());
  // 總價:, 餘額:, 確定, 取消
  const std::string total = "\xC1`\xBB\xF9:", balance = "\xBEl\xC3" "B:", confirm = "\xBDT\xA9w",
                    cancel = "\xA8\xFA\xAE\xF8";
  struct Row {
    const char* name;
    const char *unit, *chosen, *owned;
    bool short_of_money;
  };
  const struct {
    bool selling;
    int herbs;  // chosen on the first row
    std::vector<Row> rows;
    const char *total, *balance;
  } cases[] = {
      // Buying: 80 spent on four herbs leaves 20, just a herb's price, and short of a gem's.
      {false,
       4,
       {{"herb", "    20", " 4", " 3", false}, {"potion", "    15", " 0", " 0", false}, {"gem", " 40000", " 0", " 0", true}},
       "     80",
       "     20"},
      // Selling: half the price a piece, the money after the sale as the balance.
      {true, 2, {{"herb", "    10", " 2", " 3", false}, {"potion", "     7", " 0", " 1", false}}, "     20", "    120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selling ? "selling" : "buying");
    if (c.selling) add_item(&party_bag, potion, 1, 2);
    add_item(&party_bag, herb, 3, 2);  // the newest piece heads the bag
    const std::vector<std::uint16_t> goods{herb, potion, gem};
    call_shop_system(MODE_ENTER, goods.data(), int(goods.size()));
    c.selling ? open_shop_sell(MODE_ENTER) : open_shop_buy(MODE_ENTER, shop.goods.data(), int(shop.goods.size()));
    del_all_talkmsg();
    ASSERT_EQ(shop.list.item_count, int(c.rows.size()));
    ASSERT_EQ(shop_row_item(shop, 0)->object_id, herb);
    plus(0, c.herbs);
    screen.clear(0);
    draw_shop_system();
    const std::vector<std::uint16_t> shown = screen.frame();

    std::vector<test_support::WrittenText> texts;
    const char* titles[4] = {"\xAA\xAB\xAB~\xA6W", "\xB3\xE6\xBB\xF9", "\xBC\xC6\xB6q", "\xB2{\xA6\xB3"};
    const int title_x[4] = {160, 330, 400, 440};
    for (int t = 0; t < 4; ++t) texts.push_back({&font_12, title_x[t], 52, titles[t], title});
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      const Row& row = c.rows[r];
      const int y = 74 + 30 * int(r);
      texts.push_back({&font_20, 150, y, row.name, row.short_of_money ? short_of : name, GLYPH_BOLD_SHADOW});
      texts.push_back({&font_20, 300, y, row.unit, name, GLYPH_BOLD_SHADOW});
      texts.push_back({&font_20, 405, y, row.chosen, name, GLYPH_BOLD_SHADOW});
      texts.push_back({&font_20, 445, y, row.owned, info, GLYPH_BOLD_SHADOW});
    }
    for (int x : {390, 389}) texts.push_back({&font_16, x, 12, "100", title});
    texts.push_back({&font_16, 160, 440, total + c.total, info});
    texts.push_back({&font_16, 330, 440, balance + c.balance, info});
    texts.push_back({&font_12, 545, 360, confirm, info});
    texts.push_back({&font_12, 545, 390, cancel, info});
    texts.push_back({&font_12, 440, 420, "F1\xb8\xd4\xb2\xd3\xbb\xa1\xa9\xfa", label, GLYPH_SHADOW});  // F1詳細說明
    const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
    for (const std::uint16_t colour : {title, name, short_of, info, label}) {
      SCOPED_TRACE(colour);
      const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 0, 640, 480);
      EXPECT_EQ(m.differ, 0);
      EXPECT_EQ(m.written > 0, colour != short_of || !c.selling);
    }
    call_shop_system(MODE_LEAVE, nullptr, 0);
    free_party_items();
  }
}

}  // namespace

namespace {

// Every picture of the lists in its place: the background at (0, 0), the list's panel at (136, 43)
// and the information panel at (136, 346); on the first row (written at y 74) the minus and plus
// buttons at (360, 69) and (370, 69); the tabs 30 apart from (150, 4), the shown one lit; the
// buying side's picture at (540, 315) and the selling side's at (580, 315), swapped while
// selling, under the buttons' top at (562, 312); the confirm and cancel frames at (570, 355) and
// (570, 385), and in the confirm step the chosen button's highlight over its frame.
TEST_F(Shop, EveryPictureOfTheListsStandsInItsPlace) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int shop_act = 9026, tab_act = 9060, chosen_tab_act = 9061;
  enum : int { buy_side = 16, sell_side = 15, buttons_top = 17, confirm_frame = 7, cancel_frame = 8, cancel_lit = 10 };
  const test_support::PlacedPictures pictures(dir.path(), {{shop_act, 18}, {tab_act, 5}, {chosen_tab_act, 5}});
  ASSERT_TRUE(pictures.ok());
  for (const bool selling : {false, true}) {
    SCOPED_TRACE(selling ? "selling" : "buying");
    add_item(&party_bag, herb, 3, 2);
    add_item(&party_bag, cloth, 1, 2);
    const std::vector<std::uint16_t> goods{herb, cloth};
    call_shop_system(MODE_ENTER, goods.data(), int(goods.size()));
    tbutton_choice = selling ? 1 : 0;  // the question answered
    tbutton_confirmed = 1;
    input_shop_system();
    ASSERT_EQ(GameMode, selling ? mode_shop_sell : mode_shop_buy);
    del_all_talkmsg();
    press(key_right);
    press(key_right);  // the third tab: the cloth
    ASSERT_EQ(shop.tab, 2);
    ASSERT_EQ(shop.list.item_count, 1);
    shop.step = shop_step_quantity;
    screen.clear(0);
    draw_shop_system();
    const struct {
      int act, qq;
      test_support::PicturePlace place;
    } expected[] = {{shop_act, 0, test_support::drawn_at(0, 0)},
                    {shop_act, 1, test_support::drawn_at(136, 43)},
                    {shop_act, 2, test_support::drawn_at(136, 346)},
                    {shop_act, 3, test_support::drawn_at(360, 69)},
                    {shop_act, 4, test_support::drawn_at(370, 69)},
                    {shop_act, buy_side, test_support::drawn_at(selling ? 580 : 540, 315)},
                    {shop_act, sell_side, test_support::drawn_at(selling ? 540 : 580, 315)},
                    {shop_act, buttons_top, test_support::drawn_at(562, 312)},
                    {shop_act, confirm_frame, test_support::drawn_at(570, 355)},
                    {shop_act, cancel_frame, test_support::drawn_at(570, 385)},
                    {tab_act, 1, test_support::drawn_at(150, 4)},
                    {tab_act, 2, test_support::drawn_at(180, 4)},
                    {tab_act, 3, {}},
                    {tab_act, 4, test_support::drawn_at(240, 4)},
                    {chosen_tab_act, 3, test_support::drawn_at(210, 4)},
                    {chosen_tab_act, 1, {}},
                    {shop_act, cancel_lit, {}}};
    for (const auto& e : expected) {
      SCOPED_TRACE(testing::Message() << "picture " << e.act << "/" << e.qq);
      EXPECT_EQ(pictures.find(e.act, e.qq), e.place);
    }
    shop.step = shop_step_confirm;
    shop.confirm_choice = 1;
    screen.clear(0);
    draw_shop_system();
    EXPECT_EQ(pictures.find(shop_act, cancel_lit), test_support::drawn_at(570, 385)) << "the cancel button lit";
    call_shop_system(MODE_LEAVE, nullptr, 0);
    free_party_items();
  }
}

}  // namespace

namespace {

// Each step of a visit sounds once: another tab, or a piece more or less, 305; a purchase 324;
// the cancel button's refusal 309; going back (from the buttons, the quantities, the list) 304;
// entering the quantities or the buttons nothing.
TEST_F(Shop, EachStepOfAVisitSoundsOnce) {
  menu_driver::SoundCounter sounds(dir.path(), {sfx_back, sfx_tab, sfx_refuse, sfx_trade});
  ASSERT_TRUE(sounds.open());
  enter_buy_list({herb, potion, sword});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  menu_driver::expect_step_sounds(sounds, {sfx_back, sfx_tab, sfx_refuse, sfx_trade}, {
      {"Right: the weapons' tab", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: back to the first tab", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"Enter: the quantities", [&] { press(key_enter); }, {}},
      {"Right: a herb more", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Right: another", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Left: a herb less", [&] { press(key_left); }, {{sfx_tab, 1}}},
      {"Enter: the buttons", [&] { press(key_enter); }, {}},
      {"Down: onto the cancel button", [&] { press(key_down); }, {}},
      {"Enter on the cancel button", [&] { press(key_enter); }, {{sfx_refuse, 1}}},
      {"Right: a herb more again", [&] { press(key_right); }, {{sfx_tab, 1}}},
      {"Enter: the buttons again", [&] { press(key_enter); }, {}},
      {"Enter on the confirm button: bought", [&] { press(key_enter); }, {{sfx_trade, 1}}},
      {"Escape: back to the quantities", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Escape: back to the list", [&] { press(key_escape); }, {{sfx_back, 1}}},
      {"Escape: back to the question", [&] { press(key_escape); }, {{sfx_back, 1}}},
  });
  EXPECT_EQ(get_item_num(&party_bag, herb), 1);
  EXPECT_EQ(GameMode, mode_shop_talk);
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

}  // namespace

namespace {

// The left button held on the cursor row's plus picture (x 380 up to 399) adds a piece only
// within the row's 29 pixels (y 74 up to 102 for the first row); on the pixel row below it or
// above it, nothing.
TEST_F(Shop, TheHeldButtonStepsTheQuantityOnlyWithinTheCursorRow) {
  party_money = 10000;
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  ASSERT_EQ(shop.list.cursor_row, 0);
  int expected = 0;
  for (const auto& [y, adds] : {std::pair{74, true}, std::pair{102, true}, std::pair{103, false}, std::pair{73, false}}) {
    SCOPED_TRACE(y);
    key_nav_mode = 0;
    mouse_x = 385, mouse_y = y;
    press(key_mouse1);
    expected += adds ? 1 : 0;
    EXPECT_EQ(shop.quantity[0], expected);
    EXPECT_EQ(shop.list.cursor_row, 0);
  }
  mouse_x = mouse_y = 0;
  key_nav_mode = 0;
}

// The pointer over the confirm button (x 570 up to 599, y 355 up to 384) or the cancel button
// below it (up to 414) lights that button: its lit picture over its frame.
TEST_F(Shop, ThePointerOverAButtonLightsThatButton) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int shop_act = 9026, confirm_lit = 9, cancel_lit = 10;
  const test_support::PlacedPictures pictures(dir.path(), {{shop_act, 11}});
  ASSERT_TRUE(pictures.ok());
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  const struct {
    int y;
    bool confirm, cancel;
  } cases[] = {{355, true, false}, {384, true, false}, {385, false, true}, {414, false, true}, {415, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    key_nav_mode = 0;
    mouse_x = 580, mouse_y = c.y;
    input_shop_system();
    screen.clear(0);
    draw_shop_system();
    EXPECT_EQ(pictures.find(shop_act, confirm_lit), c.confirm ? test_support::drawn_at(570, 355) : test_support::PicturePlace{});
    EXPECT_EQ(pictures.find(shop_act, cancel_lit), c.cancel ? test_support::drawn_at(570, 385) : test_support::PicturePlace{});
  }
  mouse_x = mouse_y = 0;
  key_nav_mode = 0;
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

}  // namespace

namespace {

// Each comparison frame has its top-left corner 6 from the screen's left edge, 64 down for the
// first member and 100 lower for each one after.
TEST_F(Shop, EachComparisonFrameStartsAtTheLeftOfItsMembersRow) {
  expect_comparison_frames([](const test_support::PlacedPictures& pictures) {
    const struct {
      int member, top, bottom;  // the band of the screen its frame lies in
    } rows[] = {{0, 0, 150}, {1, 150, 250}};
    for (const auto& r : rows)
      EXPECT_EQ(pictures.corner(compare_frame_act, 0, 0, r.top, 640, r.bottom), test_support::drawn_at(6, 64 + 100 * r.member))
          << "member " << r.member;
  });
}

}  // namespace

namespace {

// The comparison's five lines stand 16 pixels apart: each line's ink starts 16 rows under the
// one above it, whatever the line says.
TEST_F(Shop, TheComparisonsLinesStandSixteenPixelsApart) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  ItemData blade_item{};
  ASSERT_TRUE(read_Item(blade, &blade_item));
  RoleData member{};
  member.equip[0] = sword;
  member.stats[stat_attack] = 30;
  member.stats[stat_speed] = 5;
  std::uint16_t kept[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), kept);
  std::fill(std::begin(text_colours), std::end(text_colours), std::uint16_t(0xFFFF));
  fake_font::install_game_fonts();
  screen.clear(0);
  draw_shop_compare(member, 100, 100, blade_item);
  fake_font::release_game_fonts();
  std::copy(std::begin(kept), std::end(kept), text_colours);
  std::vector<int> line_tops;
  bool inked_above = false;
  for (int y = 90; y < 200; ++y) {
    const bool inked = screen.count_other_than(0, 100, y, 220, y + 1) > 0;
    if (inked && !inked_above) line_tops.push_back(y);
    inked_above = inked;
  }
  ASSERT_EQ(line_tops.size(), std::size_t(shop_compare_lines));
  for (int k = 1; k < shop_compare_lines; ++k) EXPECT_EQ(line_tops[k] - line_tops[0], 16 * k) << k;
}

// On a tab with no goods, the confirm and down keys find no row to count: the list stays on
// its tabs, and a cancel then goes back to the question.
TEST_F(Shop, OnAnEmptyTabTheConfirmAndDownKeysStayOnTheTabs) {
  for (KeyCode key : {key_enter, key_down}) {
    SCOPED_TRACE(key);
    enter_buy_list({herb, potion});
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    press(key_right);  // the weapons: none in this shop
    ASSERT_EQ(shop.list.item_count, 0);
    press(key);
    EXPECT_EQ(shop.step, shop_step_tab);
    press(key_escape);
    EXPECT_EQ(GameMode, mode_shop_talk);
    EXPECT_EQ(shop.step, shop_step_choice);
    call_shop_system(MODE_LEAVE, nullptr, 0);
  }
}

// The money message still up as the list goes back to its tabs is taken away when a cancel
// there brings the question back: the question box, from (144, 300), 352 x 96, is the only one
// open.
TEST_F(Shop, TheQuestionComingBackTakesAwayTheMoneyMessage) {
  const int roles = gmMapRoleCount;
  const MapRole narrator = gmMapRole[0];
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;  // the narrator, whom the question box belongs to
  party_money = 30;
  enter_buy_list({herb});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();  // the answered question, which the boxes' own step closes
  press(key_enter);
  press(key_right);
  press(key_right);  // 20 + 20 is more than 30
  ASSERT_EQ(box_text(), "\xAA\xF7\xBF\xFA\xA4\xA3\xB0\xF7!!%Q");  // 金錢不夠!!%Q
  press(key_escape);
  ASSERT_EQ(shop.step, shop_step_tab);
  EXPECT_NE(talkmsg_head(), nullptr) << "the message stays while the list is on its tabs";
  press(key_escape);
  ASSERT_EQ(shop.step, shop_step_choice);
  std::vector<std::string> open;
  for (const TalkMsg* b = talkmsg_head(); b; b = b->next) open.push_back(b->text ? b->text : "");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_NE(open[0].find("%B"), std::string::npos) << "the question with its answers";
  const TalkMsg& question = *talkmsg_head();
  EXPECT_EQ(std::vector<int>({question.target_x, question.target_y, question.width, question.height}),
            std::vector<int>({144, 300, 352, 96}))
      << "from (144, 300), 352 x 96";
  call_shop_system(MODE_LEAVE, nullptr, 0);
  gmMapRole[0] = narrator;
  gmMapRoleCount = roles;
}


// The buy and sell lists start their frame with the background picture at the top-left corner:
// where it leaves the screen bare, the back buffer keeps what it held. (Here the background is the
// only picture there is, and no font is loaded.)
TEST_F(Shop, TheListsStartTheirFrameWithTheBackgroundPicture) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(dir.path(), {{9026, 1}});
  ASSERT_TRUE(pictures.ok());
  for (const bool selling : {false, true}) {
    SCOPED_TRACE(selling ? "selling" : "buying");
    enter_buy_list({herb});
    if (selling) {
      call_shop_system(MODE_LEAVE, nullptr, 0);
      call_shop_system(MODE_ENTER, std::vector<std::uint16_t>{herb}.data(), 1);
      tbutton_choice = 1;
      tbutton_confirmed = 1;
      input_shop_system();
    }
    ASSERT_EQ(GameMode, selling ? mode_shop_sell : mode_shop_buy);
    del_all_talkmsg();
    constexpr std::uint16_t before = 0x1234;
    screen.clear(before);
    draw_shop_system();
    EXPECT_EQ(pictures.find(9026, 0), test_support::drawn_at(0, 0));
    constexpr int side = test_support::PlacedPictures::side;
    EXPECT_EQ(screen.count_other_than(before, 0, 0, 640, 480), side * side);
    call_shop_system(MODE_LEAVE, nullptr, 0);
  }
}


// While the question whether to equip a piece at once waits, the whole list lies dimmed under it:
// every pixel of its texts darker (to some half), none black, none as bright as before.
TEST_F(Shop, TheListsLieDimmedWhileTheEquipNowQuestionWaits) {
  constexpr std::uint16_t name = 0xFFFF;
  const test_support::TextScreen screen({{20, name}});
  ASSERT_TRUE(screen.ok());
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  auto drawn = [&](int equip_now) {
    shop.equip_now = equip_now;
    screen.clear(0);
    draw_shop_system();
    return screen.frame();
  };
  const std::vector<std::uint16_t> plain = drawn(0), dimmed = drawn(1);
  int lit = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != name) continue;
    ++lit;
    const int red = dimmed[i] >> 11;
    EXPECT_TRUE(red >= 12 && red <= 20) << "pixel " << i << ": " << dimmed[i];
  }
  EXPECT_GT(lit, 0) << "the rows' names";
  shop.equip_now = 0;
  call_shop_system(MODE_LEAVE, nullptr, 0);
}


// The list's own messages stand centred on (320, 200): money short of one more piece says so for
// a second; the question whether to equip a piece bought waits for its answer, with the pointer
// brought to it at (370, 200).
TEST_F(Shop, TheListsMessagesStandCentredWhereTheyBelong) {
  const struct {
    const char* what;
    int money;
    std::vector<std::uint16_t> goods;
    std::vector<KeyCode> keys;
    std::uint32_t ms;
    bool pointer_moved;
  } cases[] = {
      {"money short", 30, {herb}, {key_enter, key_right, key_right}, 1000, false},
      {"the sword bought", 500, {herb, sword}, {key_right, key_enter, key_right, key_enter, key_enter}, 0, true},
  };
  const std::pair<int, int> kept(grp_input.mouse_x(), grp_input.mouse_y());
  set_flag(flag_member_0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    party_money = c.money;
    enter_buy_list(c.goods);
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    grp_input.set_mouse_pos(10, 10);
    for (KeyCode k : c.keys) press(k);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(menu_driver::newest_notice(), (menu_driver::Notice{320, 200, c.ms}));
    EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), c.pointer_moved ? std::pair(370, 200) : std::pair(10, 10));
    call_shop_system(MODE_LEAVE, nullptr, 0);
    free_item_list(&party_bag);
  }
  clear_flag(flag_member_0);
  grp_input.set_mouse_pos(kept.first, kept.second);
}

}  // namespace

namespace {

// A tab with more goods than its nine rows shows the list's scroll bar at (485, 43), beside the
// list's panel and level with its top; a tab whose goods fit shows none.
TEST_F(Shop, ATabWithMoreGoodsThanRowsShowsItsScrollBar) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int scroll_bar_act = 9042;
  const test_support::PlacedPictures pictures(dir.path() / "bar", {{scroll_bar_act, 1}});
  ASSERT_TRUE(pictures.ok());
  constexpr std::uint16_t kinds = 10;
  std::vector<ObjectRecord> objects(kinds);
  for (ObjectRecord& o : objects) o.name("herb").kind(201).price(20);
  write("ObjData.GLL", objdata_gll(objects));
  SFINIT0_open_item_data();
  open_item_data();
  for (const std::uint16_t count : {std::uint16_t(9), kinds}) {
    SCOPED_TRACE(count);
    std::vector<std::uint16_t> goods;
    for (std::uint16_t o = 1; o <= count; ++o) goods.push_back(o);
    enter_buy_list(goods);
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    ASSERT_EQ(shop.list.item_count, count);
    screen.clear(0);
    draw_shop_system();
    EXPECT_EQ(pictures.find(scroll_bar_act, 0), count > 9 ? test_support::drawn_at(485, 43) : test_support::PicturePlace{});
    call_shop_system(MODE_LEAVE, nullptr, 0);
  }
}

}  // namespace

namespace {

// The purse's picture (9926 frame 33) stands upright at (360, 4) over the lists, buying and
// selling alike.
TEST_F(Shop, ThePursesPictureStandsUprightAtTheTop) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int money_act = 9926, money_qq = 33, tsw = 9300, side = 24;
  // Frame 33 painted so that each pixel tells its place in the picture: red its column + 1,
  // green its row + 1 (twice that in the screen's six bits), blue 31; the frames before it empty.
  kit::TswPicture purse;
  std::vector<std::vector<std::uint8_t>> scripts;
  for (int qq = 0; qq <= money_qq; ++qq) {
    scripts.push_back(kit::picture_act(tsw, qq, side, side));
    purse.frames.push_back(qq < money_qq ? kit::solid_picture(side, side, 0, 0, 0)
                                         : kit::painted_picture(side, side, [](int x, int y) {
                                             return std::uint32_t(x + 1) << 19 | std::uint32_t(y + 1) << 11 | 31u << 3;
                                           }));
  }
  const test_support::OpenArchives archives(dir.path() / "purse", {{money_act, kit::act_block(scripts)}}, {{tsw, purse}});
  ASSERT_TRUE(archives.ok());
  for (const bool selling : {false, true}) {
    SCOPED_TRACE(selling ? "selling" : "buying");
    add_item(&party_bag, herb, 1, 2);
    const std::vector<std::uint16_t> goods{herb};
    call_shop_system(MODE_ENTER, goods.data(), int(goods.size()));
    tbutton_choice = selling ? 1 : 0;
    tbutton_confirmed = 1;
    input_shop_system();
    ASSERT_EQ(GameMode, selling ? mode_shop_sell : mode_shop_buy);
    del_all_talkmsg();
    screen.clear(0);
    draw_shop_system();
    EXPECT_EQ(screen.pixel(360, 4), 1 << 11 | 2 << 5 | 31) << "its first pixel";
    EXPECT_EQ(screen.pixel(360 + side - 1, 4 + side - 1), side << 11 | 2 * side << 5 | 31) << "its last pixel";
    EXPECT_EQ(screen.pixel(359, 4) & 31, 0) << "nothing of it left of its place";
    call_shop_system(MODE_LEAVE, nullptr, 0);
    free_party_items();
  }
}

}  // namespace

namespace {

// Each step of a visit brings the pointer to what it asks next: the quantities confirmed, to
// the confirm button (586, 368); the quantities left, to the tabs (160, 14); a bought piece a
// member may wear, to the equip-now question (370, 200).
TEST_F(Shop, EachStepBringsThePointerToWhatItAsksNext) {
  const auto pointer = [] { return std::pair(grp_input.mouse_x(), grp_input.mouse_y()); };
  set_flag(flag_member_0);
  party_money = 1000;
  choose_weapon_quantity({herb, sword});
  press(key_escape);
  EXPECT_EQ(shop.step, shop_step_tab);
  EXPECT_EQ(pointer(), std::pair(160, 14)) << "back to the tabs";
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  press(key_right);  // one sword
  press(key_enter);
  EXPECT_EQ(shop.step, shop_step_confirm);
  EXPECT_EQ(pointer(), std::pair(586, 368)) << "on the confirm button";
  press(key_enter);
  EXPECT_EQ(shop.step, shop_step_equip_now);
  EXPECT_EQ(pointer(), std::pair(370, 200)) << "on the equip-now question";
  call_shop_system(MODE_LEAVE, nullptr, 0);
  for (int flag : party_member_flags) clear_flag(flag);
}

}  // namespace

namespace {

// The keys put the pointer on the cursor's row: at x 380, 30 pixels a row from y 84.
TEST_F(Shop, TheKeysPutThePointerOnTheCursorRow) {
  enter_buy_list({herb, potion, gem});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  ASSERT_EQ(shop.list.item_count, 3);
  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    press(key_down);
    ASSERT_EQ(shop.list.cursor_row, row);
    EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(380, 84 + 30 * row));
  }
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

}  // namespace

namespace {

// The lists' other pictures in their places: the close box (the arrows' 2) at (610, 0); once a
// quantity is being chosen, the cursor row's bar stretched over 350 x 32 from 10 above the row
// (the first row written at y 74), a stretched picture reaching a pixel further; and in the confirm
// step the pointer (the shop's 18), half as large again as its picture (36 pixels for 24), its
// corner at (560, 345) by the confirm button or 30 lower by the cancel one.
TEST_F(Shop, TheCloseBoxTheCursorBarAndTheConfirmPointerStandInTheirPlaces) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int shop_act = 9026, pointer = 18;
  const test_support::PlacedPictures pictures(
      dir.path(), {{shop_act, pointer + 1}, {select_bar_act, select_bar_qq + 1}, {scroll_arrow_act, close_box_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  using test_support::drawn_at;
  const test_support::PicturePlace none{};
  const struct {
    const char* name;
    int step, choice;
    test_support::PicturePlace bar, bar_far, pointer, pointer_far;
  } cases[] = {
      {"choosing the tab", shop_step_tab, 0, none, none, none, none},
      {"choosing the quantity", shop_step_quantity, 0, drawn_at(130, 64), drawn_at(481, 97), none, none},
      {"confirm chosen", shop_step_confirm, 0, drawn_at(130, 64), drawn_at(481, 97), drawn_at(560, 345), drawn_at(596, 381)},
      {"cancel chosen", shop_step_confirm, 1, drawn_at(130, 64), drawn_at(481, 97), drawn_at(560, 375), drawn_at(596, 411)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop.step = c.step;
    shop.confirm_choice = c.choice;
    screen.clear(0);
    draw_shop_system();
    EXPECT_EQ(pictures.find(scroll_arrow_act, close_box_qq), drawn_at(610, 0));
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq), c.bar);
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq), c.bar_far);
    EXPECT_EQ(pictures.corner(shop_act, pointer), c.pointer);
    EXPECT_EQ(pictures.far_corner(shop_act, pointer), c.pointer_far);
  }
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

}  // namespace

namespace {

// Each comparison frame is 120 wide and 100 high: its corner pieces (32 pixels square, here
// smaller pictures at the same corners) stand at 6 and 94 across, and 64 and 132 down for the
// first member, 100 lower for the next.
TEST_F(Shop, EachComparisonFrameIsAHundredAndTwentyByAHundred) {
  expect_comparison_frames([](const test_support::PlacedPictures& pictures) {
    const struct {
      int qq, x, y;
    } corners[] = {{0, 6, 64}, {2, 94, 64}, {6, 6, 132}, {8, 94, 132}};
    for (int member : {0, 1}) {
      const int top = member == 0 ? 0 : 160, bottom = member == 0 ? 160 : 300;  // the band its frame lies in
      for (const auto& c : corners)
        EXPECT_EQ(pictures.corner(compare_frame_act, c.qq, 0, top, 640, bottom),
                  test_support::drawn_at(c.x, c.y + 100 * member))
            << "member " << member << ", corner " << c.qq;
    }
  });
}

}  // namespace

namespace {

// The close box (x 610-639, y 0-29) and the confirm button (x 570-599) take a click within their
// edges alone; the rows take one from x 140 up to 480, the end excluded.
TEST_F(Shop, TheCloseBoxTheConfirmButtonAndTheRowsTakeClicksWithinTheirEdgesAlone) {
  const struct {
    const char* name;
    int x, y;
    int money;  // 80 when the counted herb was bought
    bool open;
  } clicks[] = {{"the close box's corner", 610, 0, 100, false}, {"its far corner", 639, 29, 100, false},
                {"left of it", 609, 15, 100, true},          {"under it", 625, 30, 100, true},
                {"the confirm button's right column", 599, 370, 80, true},
                {"right of it", 600, 370, 100, true}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(click_with_a_herb_counted(c.x, c.y));
    EXPECT_EQ(party_money, c.money);
    EXPECT_EQ(GameMode, c.open ? mode_shop_buy : mode_field);
    call_shop_system(MODE_LEAVE, nullptr, 0);
    del_all_talkmsg();
  }
  const struct {
    int x;
    bool chosen;
  } rows[] = {{479, true}, {480, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.x);
    enter_buy_list({herb, potion});
    ASSERT_EQ(GameMode, mode_shop_buy);
    key_nav_mode = 0;
    ASSERT_EQ(shop.step, shop_step_tab);
    mouse_x = r.x, mouse_y = 74 + 30 + 5;
    press(key_mouse1);
    EXPECT_EQ(shop.step, r.chosen ? shop_step_quantity : shop_step_tab);
    EXPECT_EQ(shop.list.cursor_row, r.chosen ? 1 : 0);
    call_shop_system(MODE_LEAVE, nullptr, 0);
    del_all_talkmsg();
  }
  mouse_x = mouse_y = 0;
}

}  // namespace

namespace {

// In the confirmation the up and down keys move the pointer between the confirm button and the
// cancel button and back: the pointer stands on one of the two, and the cancel refuses the deal.
TEST_F(Shop, TheArrowKeysMoveTheConfirmPointerBetweenItsTwoButtons) {
  party_money = 100;
  GameMode = mode_shop_buy;
  open({herb}, false);
  shop.step = shop_step_confirm;
  shop.confirm_choice = 0;
  const struct {
    KeyCode key;
    int choice;
  } steps[] = {{key_down, 1}, {key_down, 0}, {key_up, 1}, {key_up, 0}, {key_down, 1}};
  for (const auto& st : steps) {
    press(st.key);
    EXPECT_EQ(shop.confirm_choice, st.choice);
    EXPECT_EQ(shop.step, shop_step_confirm);
  }
  press(key_enter);
  EXPECT_EQ(shop.step, shop_step_quantity) << "the cancel button took the deal back";
  EXPECT_EQ(party_money, 100);
}

}  // namespace

namespace {

// A goods number the object database cannot read whole is not offered: bought, it would take the
// money and put nothing in the bag.
TEST_F(Shop, AGoodTheDatabaseCannotReadIsNotForSale) {
  std::vector<ObjectRecord> objects(object_count + 1);
  objects[herb - 1].name("herb").kind(201).price(20);
  for (std::size_t i = 1; i < std::size_t(object_count); ++i) objects[i].name("other").kind(203).price(1);
  objects[object_count].name("broken").kind(201).price(5).raw({0xEE, 0x7E});  // a tag no record has
  write("ObjData.GLL", objdata_gll(objects));
  SFINIT0_open_item_data();
  open_item_data();
  enter_buy_list({std::uint16_t(object_count + 1), herb});
  ASSERT_EQ(GameMode, mode_shop_buy);
  EXPECT_EQ(shop.list.item_count, 1);
  const ItemData* first = shop_row_item(shop, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object_id, herb);
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// The quantity step reads every key of a frame: a step of the quantity and a click on another
// row both act, and Enter with Escape goes on to the buttons and straight back to the tabs.
TEST_F(Shop, TheQuantityStepTakesEveryKeyOfAFrame) {
  party_money = 1000;
  enter_buy_list({herb, potion});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  key_nav_mode = 0;
  mouse_x = 200, mouse_y = 74 + 30 + 10;  // the second row
  press_together({key_right, key_mouse1});
  EXPECT_EQ(shop.quantity[0], 1) << "the first row stepped";
  EXPECT_EQ(shop.list.cursor_row, 1) << "and the cursor moved on";
  press_together({key_enter, key_escape});
  EXPECT_EQ(shop.step, shop_step_tab);
  EXPECT_EQ(shop.quantity[0], 0) << "the way back clears the quantities";
  EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(160, 14)) << "the pointer on the tabs";
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// A purchase that asks to equip and a cancel key in the same frame: the question waits for its
// answer, which takes the lists out of the dimming.
TEST_F(Shop, ACancelKeyWithTheConfirmLeavesTheEquipQuestionWaiting) {
  party_money = 1000;
  ASSERT_NO_FATAL_FAILURE(choose_weapon_quantity({herb, sword}));
  press(key_right);
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_confirm);
  press_together({key_enter, key_escape});
  EXPECT_EQ(get_item_num(&party_bag, sword), 1);
  EXPECT_EQ(shop.step, shop_step_equip_now);
  EXPECT_EQ(shop.equip_now, 1);
  tbutton_choice = 1;  // "取消"
  tbutton_confirmed = 1;
  input_shop_system();
  EXPECT_EQ(shop.step, shop_step_quantity);
  EXPECT_EQ(shop.equip_now, 0) << "the lists are no longer dimmed";
  call_shop_system(MODE_LEAVE, nullptr, 0);
  for (int flag : party_member_flags) clear_flag(flag);
}

// The minus or plus lights with every request taken, even one that finds the quantity at its
// bound, in the frame of the request and the four after it; a request refused for want of money
// lights nothing.
TEST_F(Shop, ARequestLightsItsButtonForFiveFrames) {
  party_money = 100;
  enter_buy_list({herb, gem});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  press(key_enter);
  ASSERT_EQ(shop.step, shop_step_quantity);
  press(key_left);  // the herb's quantity is 0 already
  EXPECT_EQ(shop.quantity[0], 0);
  std::vector<int> lit = {shop.flash};
  for (int f = 0; f < 5; ++f) {
    input_shop_system();
    lit.push_back(shop.flash);
  }
  EXPECT_EQ(lit, (std::vector<int>{shop_flash_minus, shop_flash_minus, shop_flash_minus, shop_flash_minus,
                                   shop_flash_minus, shop_flash_none}));
  shop.list.cursor_row = 1;  // the gem, 40000 a piece
  press(key_right);
  EXPECT_EQ(shop.quantity[1], 0);
  EXPECT_EQ(shop.flash, shop_flash_none) << "refused for money";
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// Held keys: Right on the tabs repeats at the slow rate, so ten frames move one tab; the arrows
// on the buttons repeat fast (frames 1, 6, 9, ...), so six frames toggle twice.
TEST_F(Shop, TheTabsRepeatSlowlyAndTheButtonsFast) {
  enter_buy_list({herb, sword});
  ASSERT_EQ(GameMode, mode_shop_buy);
  del_all_talkmsg();
  ASSERT_EQ(shop.step, shop_step_tab);
  hold(key_right, 10);
  EXPECT_EQ(shop.tab, 1) << "ten frames, one tab";
  hold(key_left, 10);
  ASSERT_EQ(shop.tab, 0);
  hold(key_enter, 1);
  hold(key_enter, 1);
  ASSERT_EQ(shop.step, shop_step_confirm);
  mouse_x = mouse_y = 0;  // off the buttons, which would take the choice
  for (KeyCode k : {key_down, key_up, key_joy_down, key_joy_up}) {
    SCOPED_TRACE(k);
    shop.confirm_choice = 0;
    hold(k, 6);
    EXPECT_EQ(shop.confirm_choice, 0) << "toggled on frames 1 and 6";
    hold(k, 9);
    EXPECT_EQ(shop.confirm_choice, 1) << "toggled on frames 1, 6 and 9";
  }
  call_shop_system(MODE_LEAVE, nullptr, 0);
}

// Every further key in each step of the lists: Space and the joystick's first button go on,
// Ctrl (either) and the right button go back; the joystick's directions move only the buttons'
// choice (up and down), and its second button does nothing.
TEST_F(Shop, EachStepTakesItsKeysAndTheJoystick) {
  constexpr KeyCode joy2 = key_joy_button1 + 1;
  struct Case {
    int step;
    KeyCode key;
    int mode, step_after, quantity, choice;
  };
  std::vector<Case> cases;
  for (KeyCode k : {key_space, key_joy_button1}) {
    cases.push_back({shop_step_tab, k, mode_shop_buy, shop_step_quantity, 0, 1});
    cases.push_back({shop_step_quantity, k, mode_shop_buy, shop_step_confirm, 1, 0});
    cases.push_back({shop_step_confirm, k, mode_shop_buy, shop_step_quantity, 0, 1});  // on the cancel button
  }
  for (KeyCode k : {key_lctrl, key_rctrl, key_mouse2}) {
    cases.push_back({shop_step_tab, k, mode_shop_talk, shop_step_choice, 0, 1});
    cases.push_back({shop_step_quantity, k, mode_shop_buy, shop_step_tab, 0, 1});
    cases.push_back({shop_step_confirm, k, mode_shop_buy, shop_step_quantity, 1, 1});
  }
  for (KeyCode k : {key_joy_left, key_joy_right, key_joy_up, key_joy_down, joy2}) {
    const bool toggles = k == key_joy_up || k == key_joy_down;
    cases.push_back({shop_step_tab, k, mode_shop_buy, shop_step_tab, 0, 1});
    cases.push_back({shop_step_quantity, k, mode_shop_buy, shop_step_quantity, 1, 1});
    cases.push_back({shop_step_confirm, k, mode_shop_buy, shop_step_confirm, 1, toggles ? 0 : 1});
  }
  party_money = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " key " + std::to_string(c.key));
    enter_buy_list({herb, potion});
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    mouse_x = mouse_y = 0;
    if (c.step != shop_step_tab) {
      press(key_enter);
      press(key_right);  // a herb
    }
    if (c.step == shop_step_confirm) {
      press(key_enter);
      mouse_x = mouse_y = 0;  // off the buttons, which would take the choice
      press(key_down);        // onto the cancel button
    }
    ASSERT_EQ(shop.step, c.step);
    press(c.key);
    EXPECT_EQ(GameMode, c.mode);
    EXPECT_EQ(shop.step, c.step_after);
    EXPECT_EQ(shop.quantity[0], c.quantity);
    if (c.step == shop_step_confirm) {
      EXPECT_EQ(shop.confirm_choice, c.choice);
    }
    EXPECT_EQ(shop.tab, 0) << "the joystick's left and right change no tab";
    del_all_talkmsg();
    call_shop_system(MODE_LEAVE, nullptr, 0);
  }
}

// While the keys lead, the pointer standing still over a tab or a confirm button is ignored: a
// click there changes no tab and buys nothing, and resting over a button lights none.
TEST_F(Shop, WhileTheKeysLeadTabAndConfirmButtonsIgnoreThePointer) {
  const struct {
    const char* name;
    int x, y;
    bool click;
  } cases[] = {{"tab click", 195, 10, true}, {"confirm click", 580, 360, true}, {"over cancel", 585, 400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enter_buy_list({herb, sword});
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    press(key_enter);
    ASSERT_EQ(shop.step, shop_step_quantity);
    plus(0, 1);
    mouse_x = c.x, mouse_y = c.y;
    input_shop_system();  // the pointer comes to rest here
    shop.confirm_hover = shop.confirm_choice = 0;
    key_nav_mode = 1;
    if (c.click) {
      press(key_mouse1);
    } else {
      input_shop_system();
    }
    EXPECT_EQ(key_nav_mode, 1);
    EXPECT_EQ(shop.tab, 0);
    EXPECT_EQ(shop.step, shop_step_quantity);
    EXPECT_EQ(shop.quantity[0], 1);
    EXPECT_EQ(party_money, 100);
    EXPECT_EQ(shop.confirm_hover, 0);
    EXPECT_EQ(shop.confirm_choice, 0);
    call_shop_system(MODE_LEAVE, nullptr, 0);
    key_nav_mode = 0;
  }
}

// A tab chosen by the arrow keys or by a click shows its list from its first row, the cursor on it.
TEST_F(Shop, ATabChangeShowsTheNewListFromItsFirstRow) {
  std::vector<std::uint16_t> goods(12, herb);
  goods.insert(goods.end(), 12, sword);
  goods.insert(goods.end(), 12, cloth);
  const struct {
    const char* name;
    KeyCode key;
    int tab;
  } cases[] = {{"right", key_right, 1}, {"left", key_left, 3}, {"click", key_mouse1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enter_buy_list(goods);
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    ASSERT_EQ(shop.step, shop_step_tab);
    shop.list.cursor_row = 4;
    shop.list.top_item = 2;
    mouse_x = 215, mouse_y = 10;  // over tab 2
    key_nav_mode = 0;
    press(c.key);
    EXPECT_EQ(shop.tab, c.tab);
    EXPECT_EQ(shop.list.cursor_row, 0);
    EXPECT_EQ(shop.list.top_item, 0);
    call_shop_system(MODE_LEAVE, nullptr, 0);
    mouse_x = mouse_y = 0;
  }
}

// On the tabs, a move of the list goes on to the quantities with the cursor on the first row shown.
TEST_F(Shop, AScrollOnTheTabsPutsTheCursorOnTheFirstRowShown) {
  const std::vector<std::uint16_t> goods(12, herb);
  const struct {
    const char* name;
    KeyCode key;
    int cursor_before, top_after;
  } cases[] = {{"end", key_end, 0, 3}, {"up", key_up, 3, 0}, {"page down", key_page_down, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enter_buy_list(goods);
    ASSERT_EQ(GameMode, mode_shop_buy);
    del_all_talkmsg();
    ASSERT_EQ(shop.step, shop_step_tab);
    shop.list.cursor_row = c.cursor_before;
    press(c.key);
    EXPECT_EQ(shop.step, shop_step_quantity);
    EXPECT_EQ(shop.list.cursor_row, 0);
    EXPECT_EQ(shop.list.top_item, c.top_after);
    call_shop_system(MODE_LEAVE, nullptr, 0);
  }
}

// A shop entered while its question is already up keeps its goods and its one question box.
TEST_F(Shop, EnteringTheShopWhileItsQuestionIsUpIsIgnored) {
  const int roles = gmMapRoleCount;
  const MapRole narrator = gmMapRole[0];
  gmMapRoleCount = 1;  // the question box is the narrator's, who stands on the map
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;
  const std::vector<std::uint16_t> first{herb, sword}, second{cloth};
  call_shop_system(MODE_ENTER, first.data(), int(first.size()));
  ASSERT_EQ(GameMode, mode_shop_talk);
  ASSERT_EQ(talkmsg_count(), 1);
  call_shop_system(MODE_ENTER, second.data(), int(second.size()));
  EXPECT_EQ(GameMode, mode_shop_talk);
  EXPECT_EQ(shop.goods, first);
  EXPECT_EQ(talkmsg_count(), 1);
  call_shop_system(MODE_LEAVE, nullptr, 0);
  gmMapRole[0] = narrator;
  gmMapRoleCount = roles;
}

}  // namespace
