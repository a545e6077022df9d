#pragma once
// The loading scene: the logo with a block sweeping along a track under it
// while the sprite sheets load. At the end of a sweep, or at a tap, it hands
// over to the home scene once loading is done. The application says what
// the home scene is: the core never names a screen.
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class QuorvaneScene : public engine::ColorLayer {
 public:
  // An empty scene holding the loading layer.
  static engine::Scene* createScene();
  static QuorvaneScene* create();

  // Makes the scene shown once loading is done (the home scene); set by the
  // application before the loading scene runs. Without one, it stays.
  using NextScene = std::function<engine::Scene*()>;
  static void nextScene(NextScene make);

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
  engine::Node* logo_ = nullptr;   // children, owned by this layer
  engine::Node* track_ = nullptr;
  engine::Node* block_ = nullptr;
};
