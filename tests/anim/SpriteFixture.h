#pragma once
// Sprite tests: the null backend, a private folder of documents, part frames
// of chosen sizes made by hand, and a listener that records cycle ends.
#include <memory>
#include <string>
#include <vector>

#include "AnimDocs.h"
#include "anim/SpriteAE.h"
#include "anim/SpriteAEElement.h"
#include "anim/SpriteManager.h"
#include "core/Listener.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace animtest {

// Counts the cycle ends a sprite reports, with the loop count each carried.
class CycleRecorder : public engine::Node {
 public:
  static CycleRecorder* create() { return engine::makeNode<CycleRecorder>(); }
  void cycleEnded(engine::Node* sender, void* data) {
    senders.push_back(sender);
    loopCounts.push_back(*static_cast<int*>(data));
    times.push_back(engine::Director::get().time());
  }
  void listenTo(quorvane::SpriteAE* sprite) {
    sprite->setListener(this, quorvane::callbackND(&CycleRecorder::cycleEnded));
  }
  std::vector<engine::Node*> senders;
  std::vector<int> loopCounts;
  std::vector<double> times;
};

class SpriteTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder_ = std::make_unique<DocFolder>();
    scene_ = startScene();
    recorder_ = CycleRecorder::create();
    scene_->add(recorder_);
  }
  void TearDown() override {
    cache_.clear();
    folder_.reset();
    EngineTest::TearDown();
  }

  // A frame of the given size, as if a sheet had provided it.
  static void addPartFrame(const std::string& name, float w, float h) {
    auto* texture = new engine::Texture(static_cast<int>(w), static_cast<int>(h), nullptr, name);
    texture->autorelease();
    engine::SpriteFrameCache::get().add(
        name, engine::SpriteFrame::create(texture, engine::Rect({0, 0}, {w, h}), false, {0, 0}, {w, h}));
  }

  // Writes and caches a document; the sprite it plays is in the running scene.
  quorvane::SpriteAE* play(const std::string& text, int countLoop, bool reduce, float duration,
                           const std::string& name = "doc.aep.sprite") {
    folder_->write(name, text);
    if (!cache_.loadAEAnime({180, 180}, name.c_str(), countLoop, reduce, duration)) return nullptr;
    quorvane::SpriteAE* sprite = cache_.createSpriteAE(name.c_str());
    if (!sprite) return nullptr;
    scene_->add(sprite);
    recorder_->listenTo(sprite);
    return sprite;
  }

  static quorvane::SpriteAEElement* part(quorvane::SpriteAE* sprite, size_t i = 0) {
    return sprite->part(i);
  }
  // singlePart documents put frame f at x = f, so x tells the frame shown.
  static int shownFrame(quorvane::SpriteAE* sprite) {
    return static_cast<int>(part(sprite)->position().x);
  }

  std::unique_ptr<DocFolder> folder_;
  quorvane::SpriteManager cache_;
  engine::Scene* scene_ = nullptr;
  CycleRecorder* recorder_ = nullptr;
};

}  // namespace animtest
