#pragma once
// The loading scene: the logo with a block sweeping along a track under it
// while the sprite sheets load. At the end of a sweep, or at a tap, it hands
// over to the home scene once loading is done.
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class QuorvaneScene : public engine::ColorLayer {
 public:
  using SceneMaker = std::function<engine::Scene*()>;

  // An empty scene holding the loading layer.
  static engine::Scene* createScene();
  // What loading hands over to; null (the default) is the home scene.
  static void nextScene(SceneMaker maker) { nextScene_ = std::move(maker); }
  static QuorvaneScene* create();

  bool init() override;
  void onEnterDone() override;
  bool onTouchBegan(const engine::Touch& touch) override;

  // Home scene when loading is done, otherwise the block back to the left.
  virtual void finishLoading();
  // The loading listener's callback; `data` points to the float progress.
  void loadResource(engine::Node* node, void* data);

  engine::Node* logo() const { return logo_; }
  engine::Node* block() const { return block_; }
  engine::Node* track() const { return track_; }

 protected:
  QuorvaneScene() = default;
  friend struct engine::NodeFactory;

 private:
  static SceneMaker nextScene_;

  engine::Node* logo_ = nullptr;   // children, owned by this layer
  engine::Node* track_ = nullptr;
  engine::Node* block_ = nullptr;
};
