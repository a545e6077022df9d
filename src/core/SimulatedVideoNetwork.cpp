/*
 * Plays a pretend rewarded video by letting a thread wait on a condition variable and then call
 * the reporter. play() reads the settings and starts the thread, run() waits and reports, and the
 * destructor wakes it early so that no reward is given. mutex_ guards the two flags but not
 * player_, so play() and waitUntilDone() must not run at the same time.
 */
#include "core/SimulatedVideoNetwork.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "core/DeploymentSettings.h"
#include "engine/services/MainThreadQueue.h"

namespace {

const quorvane::DeploymentSettings& deployment() { return quorvane::DeploymentSettings::shared(); }

}  // namespace

SimulatedVideoNetwork& SimulatedVideoNetwork::get() {
  static SimulatedVideoNetwork network;
  return network;
}

// The queue the player posts to must outlive the player.
SimulatedVideoNetwork::SimulatedVideoNetwork() { engine::MainThreadQueue::get(); }

SimulatedVideoNetwork::~SimulatedVideoNetwork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (player_.joinable()) player_.join();
}

bool SimulatedVideoNetwork::enabled() const {
  const std::string value = deployment().videoAdsSimulation();
  return value == "true" || value == "1" || value == "on";
}

bool SimulatedVideoNetwork::isAvailable() const { return enabled() && !playing(); }

bool SimulatedVideoNetwork::playing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return playing_;
}

bool SimulatedVideoNetwork::play(Reporter report) {
  if (!report || !isAvailable()) return false;
  // Assigning over a joinable std::thread would end the program.
  if (player_.joinable()) player_.join();  // the last video, already finished
  {
    std::lock_guard<std::mutex> lock(mutex_);
    playing_ = true;
  }
  player_ = std::thread(&SimulatedVideoNetwork::run, this, report, rewardCoins(), playSeconds());
  return true;
}

void SimulatedVideoNetwork::waitUntilDone() {
  if (player_.joinable()) player_.join();
}

void SimulatedVideoNetwork::run(Reporter report, int coins, double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool stopped = wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                                      [this] { return stopping_; });
  // The reporter runs unlocked so that it may call playing(). playing_ is still true then, so a
  // play() from inside it returns false instead of joining its own thread.
  lock.unlock();
  if (!stopped) report(coins, kRewardType);
  lock.lock();
  playing_ = false;
}

int SimulatedVideoNetwork::rewardCoins() {
  const std::string text = deployment().videoAdsRewardCoins();
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // "50x" leaves end on the x and gives the default; too large a number comes back as LONG_MAX and
  // fails the range check.
  if (text.empty() || *end != '\0' || value < 1 || value > kMaxReward) return kDefaultReward;
  return static_cast<int>(value);
}

double SimulatedVideoNetwork::playSeconds() {
  const std::string text = deployment().videoAdsSeconds();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // NaN would pass both range comparisons, hence isfinite.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0 || value > kMaxSeconds) {
    return kDefaultSeconds;
  }
  return value;
}
