/*
 * Shows the home landscape and keeps a three-leg chase running across it in a loop. init() creates
 * four actors, switches them off and starts the first leg; runPair() sends two of them across and,
 * when the chaser arrives, starts the leg it was given as `next`. The handover passes from the
 * chaser's action to one run by the layer, so pausing has to stop the layer as well as the actors.
 */
#include "screens/HomeBgLayer.h"

#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"
#include "game/GameControl.h"
#include "game/GameSprite.h"

using quorvane::ScreenSolution;

namespace {

struct HomeAnimation {
  const char* file;
  bool reduce;
  float duration;
};

constexpr HomeAnimation kHomeAnimations[] = {
    {"f_dung.aep.sprite", true, 0.5f}, {"f_chay.aep.sprite", false, 0.2f},
    {"d_dung.aep.sprite", true, 0.5f}, {"d_chay.aep.sprite", false, 0.3f},
    {"r_dung.aep.sprite", true, 0.5f}, {"r_chay.aep.sprite", false, 0.2f},
    {"w_dung.aep.sprite", true, 0.5f}, {"w_chay.aep.sprite", false, 0.2f},
    {"b_dung.aep.sprite", true, 0.5f}, {"b_di.aep.sprite", false, 0.3f},
};

// The order must match duck(), fox(), wolf() and bear(), which read actors_ by fixed index.
constexpr int kActorTypes[4] = {GameSprite::kDuck, GameSprite::kFox, GameSprite::kWolf,
                                GameSprite::kBear};

}  // namespace

HomeBgLayer* HomeBgLayer::create(engine::Size size) { return engine::makeNode<HomeBgLayer>(size); }

void HomeBgLayer::loadAnimations() {
  for (const HomeAnimation& a : kHomeAnimations) {
    GameControl::SpriteMng.loadAEAnime({180, 180}, ScreenSolution::getImgStd(a.file).c_str(), 1,
                                       a.reduce, a.duration);
  }
}

bool HomeBgLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  setContentSize(size);
  // A missing landscape is tolerated, but a missing actor below fails init(), because runPair()
  // and the pause methods use the four pointers unchecked.
  if (engine::Sprite* land = engine::Sprite::createWithImage(ScreenSolution::getImgStd("home_bg.png"))) {
    land->setAnchor({0.5f, 0.5f});
    land->setPosition(size.width * 0.5f, size.height * 0.5f);
    land->setScale(ScreenSolution::getScaleFillByDesign());
    add(land, -1);
  }
  loadAnimations();
  // Kept in a member because each leg sets the horizontal scale again from it.
  scale_ = ScreenSolution::getScaleFitByDesign();
  for (int i = 0; i < 4; ++i) {
    GameSprite* actor = GameSprite::create(kActorTypes[i]);
    if (!actor) return false;
    actor->setScale(scale_, scale_);
    actor->setAvailable(false);
    add(actor);
    actors_[i] = actor;
  }
  runDuckFox();
  return true;
}

void HomeBgLayer::runPair(GameSprite* leader, GameSprite* chaser, float fromX, float toX,
                          bool mirrored, void (HomeBgLayer::*next)()) {
  // Actors outside this leg are switched off; the one shared with the previous leg stays on and
  // simply turns round.
  for (GameSprite* actor : actors_) {
    if (actor != leader && actor != chaser) actor->setAvailable(false);
  }
  // The chaser starts 160 units behind the leader and ends as far behind.
  const float behind = fromX < toX ? -160.0f : 160.0f;
  struct Leg {
    GameSprite* actor;
    float from;
    float to;
  };
  // For a run from 960 to -320 the offset is +160, so the chaser goes from 1120 to -160. Both
  // cover 1280 units in the same time, which keeps the gap constant.
  const Leg legs[2] = {{leader, fromX, toX}, {chaser, fromX + behind, toX + behind}};
  for (int i = 0; i < 2; ++i) {
    GameSprite* actor = legs[i].actor;
    actor->setAvailable(true);
    // A negative horizontal scale flips the actor. It is set on each leg because the fox and the
    // wolf run in both directions.
    actor->setScaleX(mirrored ? -scale_ : scale_);
    actor->setPosition(ScreenSolution::getPointByDesign(legs[i].from, kTrackY));
    actor->doPlayAnimation(GameSprite::kStateRun);
    engine::Action* move =
        engine::act::moveTo(kRunSeconds, ScreenSolution::getPointByDesign(legs[i].to, kTrackY));
    // The next leg starts from the layer's own step, before the actors
    // step, so that both runners of a leg always move in the same frames.
    if (i == 1) {
      // Only the chaser carries the handover, so the next leg starts once and not once per actor.
      move = engine::act::sequence({move, engine::act::call([this, next] {
                                      run(engine::act::call([this, next] { (this->*next)(); }));
                                    })});
    }
    actor->run(move);
  }
}

void HomeBgLayer::runDuckFox() { runPair(duck(), fox(), 960, -320, false, &HomeBgLayer::runFoxWolf); }

// The fox starts at -160, exactly where it ended as chaser of the duck, so it turns back without a
// jump.
void HomeBgLayer::runFoxWolf() { runPair(fox(), wolf(), -160, 1120, true, &HomeBgLayer::runWolfBear); }

// The wolf likewise ended the previous leg at 1120 - 160 = 960, where this one begins.
void HomeBgLayer::runWolfBear() { runPair(wolf(), bear(), 960, -320, false, &HomeBgLayer::runDuckFox); }

// Stopping just the actors would not do: a handover already queued on the layer could still start
// the next leg.
void HomeBgLayer::stPause() {
  LayerEx::stPause();
  pause();
  for (GameSprite* actor : actors_) {
    actor->doPause();
    actor->pause();
  }
}

void HomeBgLayer::stResume() {
  LayerEx::stResume();
  resume();
  for (GameSprite* actor : actors_) {
    actor->doPlay();
    actor->resume();
  }
}
