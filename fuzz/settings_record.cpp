// The settings record: any stored text loads without harm, and any value
// set comes back unchanged from a save and a load.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/AppSetting.h"
#include "core/Crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool store = [] { return engine::KeyValueStore::get().open(""), true; }();
  (void)store;
  if (size == 0) return 0;
  const std::string rest = fuzzsupport::text(data + 1, size - 1);
  auto& kv = engine::KeyValueStore::get();
  quorvane::AppSetting setting;
  switch (data[0] % 3) {
    case 0:  // a plain record, scrambled as the game stores it
      kv.setString(quorvane::AppSetting::kStoreKey, quorvane::Crypto::encrypt(rest));
      setting.load();
      break;
    case 1:  // whatever sits under the key
      kv.setString(quorvane::AppSetting::kStoreKey, rest);
      setting.load();
      break;
    default: {  // a value's round trip
      kv.clear();
      setting.load();
      setting.setNameHighScore(rest);
      setting.IPAddress(rest + "\r\n");
      const std::string name = setting.nameHighScore();
      const std::string ip = setting.IPAddress();
      if (rest.size() < 1000 && name != rest) std::abort();
      quorvane::AppSetting again;
      again.load();
      if (again.nameHighScore() != name || again.IPAddress() != ip) std::abort();
    }
  }
  setting.levelModels();
  setting.getLevelModel(2);
  setting.dailyAward();
  setting.soundBg();
  fuzzsupport::endRun();
  return 0;
}
