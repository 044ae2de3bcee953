// The sample game's merchant in the village, his talk run from the sample's own talk file: the
// first talk gives the party 200 money to spend and opens the shop; later talks only open the
// shop, so that talking to him never mints money.
#include "core/flags.h"
#include "core/game_mode.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/script/sample_talk_test.h"
#include "ui/shop/shop.h"

namespace sample_merchant_test {
namespace {
using namespace script_test;

constexpr std::uint16_t merchant_role = 0xFF01;

class SampleMerchant : public SampleTalkTest {
 protected:
  SampleMerchant() { clear_flag(fixtures::sample_flag_merchant_gave); }
  ~SampleMerchant() override {
    if (shop_is_open()) call_shop_system(MODE_LEAVE, nullptr, 0);
    clear_flag(fixtures::sample_flag_merchant_gave);
    party_money = 0;
  }
  // One talk with the merchant: the shop it opens is left again, and the talk runs to its end.
  void talk() {
    bool opened = false;
    run_sample_talk(kit::sample_shop_talk, merchant_role, [&] {
      if (shop_is_open()) {
        opened = true;
        call_shop_system(MODE_LEAVE, nullptr, 0);
      }
    });
    EXPECT_TRUE(opened) << "the shop did not open";
  }
};

TEST_F(SampleMerchant, OnlyTheFirstTalkGivesMoney) {
  party_money = 30;
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    talk();
    EXPECT_EQ(party_money, 230);
  }
}

}  // namespace
}  // namespace sample_merchant_test
