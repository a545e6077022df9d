#include "core/Ads.h"

#include <utility>

#include "core/AppCore.h"
#include "core/SimulatedVideoNetwork.h"
#include "core/VideoNetwork.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefArray.h"
#include "engine/services/MainThreadQueue.h"

namespace {

VideoNetwork* g_network = nullptr;  // null: the simulated one

VideoNetwork& activeNetwork() { return g_network ? *g_network : SimulatedVideoNetwork::get(); }

// Main thread: hands the reward to the core's listener of tag 2.
void deliverReward(int amount, const std::string& type) {
  quorvane::AppCore* core = quorvane::AppCore::current();
  if (!core || !core->getListener(Ads::kRewardListenerTag)) return;
  engine::RefArray* reward = engine::RefArray::create();
  reward->add(engine::IntBox::create(amount));
  reward->add(engine::StringBox::create(type));
  // The core posts the listener's call with a bare pointer, so the array is
  // kept until that call has run: the release is queued behind it.
  reward->retain();
  core->callListener_GL_Thread(Ads::kRewardListenerTag, reward);
  engine::MainThreadQueue::get().post([reward] { reward->release(); });
}

}  // namespace

void Ads::useNetwork(VideoNetwork* network) { g_network = network; }

bool Ads::isAvailableMovie() { return activeNetwork().isAvailable(); }

bool Ads::playMovie() { return activeNetwork().play(&Ads::rewardedCoins); }

void Ads::rewardedCoins(int amount, std::string type) {
  engine::MainThreadQueue::get().post(
      [amount, type = std::move(type)] { deliverReward(amount, type); });
}
