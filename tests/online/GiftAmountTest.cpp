// A gift's amount comes from the network: only plain digits within the
// counters' ceiling grant coins; anything else grants nothing and the reply
// counts as a code that did not work, so no false amount is announced.
#include <gtest/gtest.h>

#include "core/Counter.h"
#include "engine/base/Ref.h"
#include "online/GiftCodePack.h"

namespace {

TEST(GiftAmountTest, OnlyABoundedPlainAmountGrantsCoins) {
  struct Case {
    const char* amount;
    bool valid;
    int coins;
  };
  const Case cases[] = {
      {"1", true, 1},
      {"250", true, 250},
      {"999999999", true, quorvane::counter::kCeiling},
      {"1000000000", false, 0},
      {"4294967396", false, 0},  // atoi-style reading wrapped it to 100
      {"2147483648", false, 0},
      {"0", false, 0},
      {"-500", false, 0},
      {"-1", false, 0},
      {"+5", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"5x", false, 0},
      {"", false, 0},
      {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    engine::RefPtr<GiftCodePack> pack(GiftCodePack::create("code"));
    pack->parseString(std::string(R"({"code":"COINS=)") + c.amount + R"(","key":"k"})");
    EXPECT_EQ(pack->valid(), c.valid) << c.amount;
    EXPECT_EQ(pack->coins(), c.coins) << c.amount;
  }
}

}  // namespace
