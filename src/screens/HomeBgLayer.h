#pragma once
// The home landscape with its endless chase: a duck before the fox, the fox
// before the wolf, the wolf before the bear, six seconds a run.
#include "ui/LayerEx.h"

class GameSprite;

class HomeBgLayer : public LayerEx {
 public:
  static constexpr float kRunSeconds = 6.0f;
  static constexpr float kTrackY = 80.0f;  // design units

  static HomeBgLayer* create(engine::Size size);

  using LayerEx::init;
  bool init(engine::Size size) override;
  void runDuckFox();
  void runFoxWolf();
  void runWolfBear();
  void stPause() override;
  void stResume() override;

  GameSprite* duck() const { return actors_[0]; }
  GameSprite* fox() const { return actors_[1]; }
  GameSprite* wolf() const { return actors_[2]; }
  GameSprite* bear() const { return actors_[3]; }

  // Caches the ten home animations with their home timings. The first load
  // of a name wins, so this runs before any play screen caches them.
  static void loadAnimations();

 protected:
  HomeBgLayer() = default;
  friend struct engine::NodeFactory;

 private:
  // One leg of the chase: `leader` runs 160 units ahead of `chaser`.
  void runPair(GameSprite* leader, GameSprite* chaser, float fromX, float toX, bool mirrored,
               void (HomeBgLayer::*next)());

  GameSprite* actors_[4] = {};  // children: duck, fox, wolf, bear
  float scale_ = 1;
};
