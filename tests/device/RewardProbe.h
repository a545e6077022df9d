/*
 * Provides the receiving end for reward tests. The fixture creates a core and a running scene;
 * registerProbe() puts a probe node into that scene and registers it with the core under the
 * reward tag. When a reward is delivered, the core's listener calls videoCompleted(), which
 * unpacks the array and adds a record for the test to inspect. Listeners are removed before the
 * core is released.
 */
#pragma once
// A running core and scene with a node that stands where the free-coins
// dialog does: the tag-2 listener, noting every reward it is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Ads.h"
#include "core/AppCore.h"
#include "core/CoreFixture.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefArray.h"

class RewardProbe : public engine::Node {
 public:
  // The starting values mark what did not arrive: an amount of -1 means that the array had no
  // number in first place.
  struct Reward {
    engine::Node* sender = nullptr;
    size_t count = 0;
    int amount = -1;
    std::string type;
    bool onMainThread = false;
    // Weak, so the record does not keep the array alive and a test can check that it was released.
    engine::WeakRef<engine::RefArray> array;
  };

  static RewardProbe* create() { return engine::makeNode<RewardProbe>(); }

  // data must be a RefArray, as the static cast checks nothing. The entries are checked: a short
  // array or a wrong type leaves the defaults in place, since dynamic_cast of null gives null.
  void videoCompleted(engine::Node* sender, void* data) {
    Reward r;
    r.sender = sender;
    r.onMainThread = engine::MainThreadQueue::get().onMainThread();
    auto* array = static_cast<engine::RefArray*>(data);
    r.array = array;
    r.count = array->count();
    if (auto* amount = dynamic_cast<engine::IntBox*>(array->count() > 0 ? array->at(0) : nullptr)) {
      r.amount = amount->value();
      coins += amount->value();
    }
    if (auto* type = dynamic_cast<engine::StringBox*>(array->count() > 1 ? array->at(1) : nullptr)) {
      r.type = type->value();
    }
    rewards.push_back(r);
  }

  std::vector<Reward> rewards;
  int coins = 0;
};

class RewardTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core_ = engine::RefPtr<quorvane::AppCore>(quorvane::AppCore::create());
    ASSERT_TRUE(core_);
    scene_ = startScene();
  }
  void TearDown() override {
    // Loops because registerProbe() may have been called more than once in a test. core_ is null
    // if SetUp failed to create it.
    while (core_ && core_->getListener(Ads::kRewardListenerTag)) {
      core_->removeListener(Ads::kRewardListenerTag);
    }
    core_.reset();
    CoreTest::TearDown();
  }

  // A probe in the running scene, registered under tag 2.
  RewardProbe* registerProbe() {
    RewardProbe* probe = RewardProbe::create();
    scene_->add(probe);
    core_->addListener(new quorvane::Listener(Ads::kRewardListenerTag, probe,
                                              quorvane::callbackND(&RewardProbe::videoCompleted)));
    return probe;
  }

  engine::RefPtr<quorvane::AppCore> core_;
  engine::Scene* scene_ = nullptr;
};
