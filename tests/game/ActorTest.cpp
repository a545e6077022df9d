// Actors: animations per state, sounds, animation-end rules, cell events,
// cover, availability, chasing with speech bubbles and the hunter's aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "anim/GameAnimations.h"
#include "anim/SpriteAEElement.h"
#include "core/AppCore.h"
#include "engine/action/Action.h"
#include "engine/services/Audio.h"
#include "game/FoxSprite.h"
#include "game/GameControl.h"
#include "game/GameSprite.h"
#include "game/HunterSprite.h"

using quorvane::PointF;
using quorvane::SpriteAE;

namespace {

// What an actor reports to its listener.
class EventRecorder : public engine::Node {
 public:
  static EventRecorder* create() { return engine::makeNode<EventRecorder>(); }
  void onEvent(engine::Node* sender, void* data) {
    auto* actor = static_cast<GameSprite*>(sender);
    codes.push_back(*static_cast<int*>(data));
    cycles.push_back(actor->currentAnimation() ? actor->currentAnimation()->loopCount() : -1);
    times.push_back(engine::Director::get().time());
  }
  size_t count(int code) const { return static_cast<size_t>(std::count(codes.begin(), codes.end(), code)); }
  std::vector<int> codes;
  std::vector<int> cycles;  // the current animation's cycle count at each event
  std::vector<double> times;
};

class Actors : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::FileSystem::get().setSearchRoots({assetsDir()});
    auto& frames = engine::SpriteFrameCache::get();
    ASSERT_TRUE(frames.addSheet("480x800/sprite.plist"));
    ASSERT_TRUE(frames.addSheet("480x800/actors.plist"));
    ASSERT_TRUE(frames.addSheet("480x800/ctrl_sprite.plist"));
    // The documents outlive the frame cache, so they are read once.
    if (GameControl::SpriteMng.count() == 0) {
      ASSERT_EQ(quorvane::loadGameAnimations(GameControl::SpriteMng, "480x800/"),
                quorvane::kGameAnimationCount);
    }
    newMap();  // 80-point cells
    engine::Audio::shutdown();  // a fresh recorder: one-shots never end in it
    quorvane::AppCore::Sound.setEffectStatus(true);
    audio().clearCalls();
    events_ = EventRecorder::create();
    scene_->add(events_);
  }

  static engine::RecordingAudio& audio() { return *engine::Audio::recorder(); }

  template <class T = GameSprite>
  T* spawn(int type) {
    GameSprite* actor = type == GameSprite::kFox      ? FoxSprite::create()
                        : type == GameSprite::kHunter ? HunterSprite::create()
                                                      : GameSprite::create(type);
    EXPECT_NE(actor, nullptr) << type;
    scene_->add(actor);
    actor->listener(events_, quorvane::callbackND(&EventRecorder::onEvent));
    return static_cast<T*>(actor);
  }

  // "op path" of every effect call since the last clear, e.g. "play sound/run0.mp3 loop".
  static std::vector<std::string> effectCalls() {
    std::vector<std::string> out;
    for (const auto& call : audio().calls()) {
      if (call.op == "playEffect") out.push_back("play " + call.path + (call.loop ? " loop" : ""));
      if (call.op == "stopEffect") out.push_back("stop " + std::to_string(call.id));
    }
    return out;
  }
  static std::string stop(unsigned id) { return "stop " + std::to_string(id); }

  // The icon frames of the speech bubbles an actor shows.
  static std::vector<engine::SpriteFrame*> bubbleIcons(GameSprite* actor) {
    std::vector<engine::SpriteFrame*> icons;
    for (engine::Node* child : actor->children()) {
      auto* bubble = dynamic_cast<engine::Sprite*>(child);
      if (!bubble || bubble->frame() != frame("c.psd")) continue;
      icons.push_back(bubble->childCount() ? static_cast<engine::Sprite*>(bubble->children()[0])->frame()
                                           : nullptr);
    }
    return icons;
  }

  // Steps frames until the listener has heard `code` (at most `limit` frames).
  void runUntil(int code, int limit = 400) {
    for (int i = 0; i < limit && events_->count(code) == 0; ++i) step();
  }

  EventRecorder* events_ = nullptr;
};

TEST_F(Actors, EachKindStartsIdleWithItsAnimations) {
  struct Case {
    int type;
    std::vector<int> states;
    float halfWidth;
  } cases[] = {
      {0, {0, 2, 3, 6, 7}, 30}, {1, {0, 1, 2, 4, 5}, 20}, {2, {0, 1, 2, 4}, 20},
      {3, {0, 1, 2, 8, 9}, 30}, {4, {0, 1, 2, 3, 4}, 40}, {5, {0, 1, 2, 10, 11}, 30},
  };
  for (const Case& c : cases) {
    GameSprite* actor = spawn(c.type);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->typeId(), c.type);
    EXPECT_EQ(actor->status(), 0);
    EXPECT_FLOAT_EQ(actor->scale(), 0.7f);
    EXPECT_FLOAT_EQ(actor->halfWidth(), c.halfWidth * 0.7f) << c.type;
    EXPECT_FLOAT_EQ(actor->halfHeight(), 20 * 0.7f) << c.type;
    EXPECT_TRUE(actor->available());
    EXPECT_FALSE(actor->hidden());
    for (int state = 0; state < 12; ++state) {
      const bool has = std::find(c.states.begin(), c.states.end(), state) != c.states.end();
      SpriteAE* animation = actor->animation(state);
      ASSERT_EQ(animation != nullptr, has) << c.type << " state " << state;
      if (!animation) continue;
      EXPECT_EQ(animation->tag(), state);
      EXPECT_EQ(animation->anchor(), PointF(0.5f, 0.35f));
      EXPECT_EQ(animation->visible(), state == 0) << c.type << " state " << state;
    }
    EXPECT_EQ(actor->currentAnimation(), actor->animation(0));
    EXPECT_EQ(actor->currentAnimation()->state(), SpriteAE::kPlaying);
  }
  EXPECT_EQ(GameSprite::create(6), nullptr);
  EXPECT_EQ(GameSprite::create(-1), nullptr);
}

TEST_F(Actors, BoundingRectangles) {
  GameSprite* bear = spawn(4);
  bear->setPosition(PointF(100, 200));
  EXPECT_EQ(bear->getBoundRect(), quorvane::RectF(100 - 28, 200 - 14, 56, 28));
  EXPECT_EQ(bear->getBoundRectMax(), quorvane::RectF(100 - 56, 200 - 28, 112, 56));
}

TEST_F(Actors, ReenteringTheCurrentStateRestartsNothing) {
  GameSprite* fox = spawn(0);
  fox->doPlayAnimation(2);
  stepFrames(5);
  SpriteAE* run = fox->currentAnimation();
  const int shown = run->total();
  ASSERT_GT(shown, 0);
  fox->doPlayAnimation(2);
  EXPECT_EQ(fox->currentAnimation(), run);
  EXPECT_EQ(run->total(), shown) << "not rewound";
  EXPECT_EQ(effectCalls(), std::vector<std::string>{"play sound/run0.mp3 loop"});
}

TEST_F(Actors, StateChangeSwitchesAnimations) {
  GameSprite* duck = spawn(1);
  SpriteAE* idle = duck->animation(0);
  duck->doPlayAnimation(5);
  EXPECT_EQ(duck->status(), 5);
  EXPECT_FALSE(idle->visible());
  EXPECT_EQ(idle->state(), SpriteAE::kStopped);
  EXPECT_TRUE(duck->animation(5)->visible());
  EXPECT_EQ(duck->animation(5)->state(), SpriteAE::kPlaying);
  duck->setStatusNone();
  EXPECT_EQ(duck->status(), -1);
}

TEST_F(Actors, AStateWithoutAnimationShowsNothingUntilTheNext) {
  GameSprite* fox = spawn(0);
  fox->doPlayAnimation(1);  // the fox has no walk
  EXPECT_EQ(fox->status(), 1);
  for (int state : {0, 2, 3, 6, 7}) EXPECT_FALSE(fox->animation(state)->visible()) << state;
  fox->doPlayAnimation(2);
  EXPECT_TRUE(fox->animation(2)->visible());
  EXPECT_EQ(fox->animation(2)->state(), SpriteAE::kPlaying);
  EXPECT_EQ(effectCalls(), std::vector<std::string>{"play sound/run0.mp3 loop"});
  // And back from the run to a missing state and the run again.
  fox->doPlayAnimation(1);
  fox->doPlayAnimation(2);
  EXPECT_TRUE(fox->animation(2)->visible());
}

TEST_F(Actors, TheFoxRunsQuieterUnderCover) {
  GameSprite* fox = spawn(0);
  fox->hidden(true);
  EXPECT_TRUE(effectCalls().empty()) << "an idle fox makes no sound";
  fox->hidden(false);
  fox->doPlayAnimation(2);
  const unsigned loud = fox->soundRunId();
  ASSERT_NE(loud, 0u);
  audio().clearCalls();
  fox->hidden(true);
  const unsigned quiet = fox->soundRunId();
  EXPECT_EQ(effectCalls(), (std::vector<std::string>{stop(loud), "play sound/run1.mp3 loop"}));
  EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{quiet});
  EXPECT_EQ(fox->opacity(), 100);
  EXPECT_FLOAT_EQ(fox->animation(2)->part(0)->opacityParent(),
                  100.0f / 254.0f);
  audio().clearCalls();
  fox->hidden(true);
  EXPECT_TRUE(effectCalls().empty()) << "unchanged";
  fox->hidden(false);
  EXPECT_EQ(effectCalls(), (std::vector<std::string>{stop(quiet), "play sound/run0.mp3 loop"}));
  EXPECT_EQ(fox->opacity(), 254);
}

TEST_F(Actors, LurkingEndsWhenTheFoxRuns) {
  GameSprite* fox = spawn(0);
  fox->makeLurking();
  fox->makeLurking();
  ASSERT_NE(fox->coverSprite(), nullptr);
  EXPECT_EQ(fox->coverSprite()->frame(), frame("tree_hidden.psd"));
  EXPECT_EQ(fox->coverSprite()->z(), -1);
  EXPECT_TRUE(fox->hidden());
  size_t covers = 0;
  for (engine::Node* child : fox->children()) covers += child == fox->coverSprite();
  EXPECT_EQ(covers, 1u);
  fox->doPlayAnimation(3);
  EXPECT_TRUE(fox->hidden()) << "sitting keeps the cover";
  fox->doPlayAnimation(2);
  EXPECT_EQ(fox->coverSprite(), nullptr);
  EXPECT_FALSE(fox->hidden());
  EXPECT_EQ(effectCalls(), std::vector<std::string>{"play sound/run0.mp3 loop"});
}

TEST_F(Actors, UnavailableActorsFallSilentAndComeBack) {
  for (int type : {0, 1, 4, 5}) {
    GameSprite* actor = spawn(type);
    actor->doPlayAnimation(2);
    const unsigned id = actor->soundRunId();
    ASSERT_NE(id, 0u) << type;
    audio().clearCalls();
    actor->setAvailable(false);
    EXPECT_FALSE(actor->visible());
    EXPECT_TRUE(actor->currentAnimation()->paused());
    EXPECT_EQ(effectCalls(), std::vector<std::string>{stop(id)}) << type;
    EXPECT_EQ(actor->soundRunId(), id) << "kept for the return";
    // Nothing starts while out of play.
    actor->doPlayAnimation(2);
    EXPECT_TRUE(audio().playingEffects().empty());
    actor->setAvailable(true);
    EXPECT_TRUE(actor->visible());
    EXPECT_FALSE(actor->currentAnimation()->paused());
    ASSERT_FALSE(audio().playingEffects().empty()) << type;
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{actor->soundRunId()});
    EXPECT_EQ(audio().calls().back().op, "playEffect");
    EXPECT_TRUE(audio().calls().back().loop);
    actor->removeFromParent();
    step();  // gone for good, and silent
    EXPECT_TRUE(audio().playingEffects().empty()) << type;
    audio().clearCalls();
  }
}

TEST_F(Actors, RunningSoundsAndOneShots) {
  struct Case {
    int type;
    int state;
    std::vector<std::string> calls;
  } cases[] = {
      {1, 2, {"play sound/duck.mp3 loop"}},
      {2, 2, {}},
      {3, 2, {}},
      {4, 2, {"play sound/bear.mp3 loop"}},
      {5, 2, {"play sound/hunter_run.mp3 loop"}},
      {3, 8, {"play sound/wolf_howling.mp3"}},
      {5, 10, {"play sound/hunter_fire.mp3"}},
  };
  for (const Case& c : cases) {
    GameSprite* actor = spawn(c.type);
    audio().clearCalls();
    actor->doPlayAnimation(c.state);
    EXPECT_EQ(effectCalls(), c.calls) << c.type << " state " << c.state;
    actor->removeFromParent();
  }
  GameSprite* wolf = spawn(3);
  wolf->setAvailable(false);
  audio().clearCalls();
  wolf->doPlayAnimation(8);
  EXPECT_TRUE(effectCalls().empty()) << "no howl out of play";
}

TEST_F(Actors, LeavingTheRunStopsItsSound) {
  GameSprite* duck = spawn(1);
  duck->doPlayAnimation(2);
  const unsigned id = duck->soundRunId();
  duck->doPlayAnimation(1);
  EXPECT_EQ(duck->soundRunId(), 0u);
  EXPECT_TRUE(audio().playingEffects().empty());
  duck->doPlayAnimation(2);
  EXPECT_NE(duck->soundRunId(), id);
  duck->removeFromParent();
  step();  // the last reference goes
  EXPECT_TRUE(audio().playingEffects().empty()) << "a removed actor is silent";
}

TEST_F(Actors, DuckIdleReportsFromItsThirdCycle) {
  GameSprite* duck = spawn(1);
  runUntil(GameSprite::kEventAnimationEnd);
  ASSERT_EQ(events_->codes, std::vector<int>{101});
  EXPECT_EQ(events_->cycles, std::vector<int>{3});
  EXPECT_EQ(duck->status(), 0);
  // The count keeps rising: the next cycle reports again.
  runUntil(-1, 35);
  EXPECT_EQ(events_->count(101), 2u);
}

TEST_F(Actors, DuckEatingReportsAfterTwoCycles) {
  GameSprite* duck = spawn(1);
  duck->doPlayAnimation(5);
  runUntil(GameSprite::kEventAnimationEnd);
  ASSERT_EQ(events_->codes, std::vector<int>{101});
  EXPECT_EQ(events_->cycles, std::vector<int>{2});
}

TEST_F(Actors, WalkAndRunReportOnlyWithAnEmptyPath) {
  GameSprite* duck = spawn(1);
  duck->velocityRun(80);
  const PointF target(400, 40);
  duck->doPlayAnimation(2, &target);
  stepFrames(60);
  EXPECT_TRUE(events_->codes.empty()) << "waypoints left";
  duck->releasePath();
  runUntil(2);
  EXPECT_EQ(events_->codes, std::vector<int>{2});
}

TEST_F(Actors, SpeedsRetimeWalkAndRun) {
  GameSprite* duck = spawn(1);
  duck->velocityRun(static_cast<float>(GameBg::CellSize()));  // one cell a second
  duck->velocityWalk(40);
  EXPECT_FLOAT_EQ(duck->animation(2)->duration(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(duck->animation(1)->duration(), 1.0f);
  EXPECT_FLOAT_EQ(duck->velocityRun(), 80.0f);
  duck->doPlayAnimation(2);
  runUntil(2);
  const size_t first = events_->codes.size();
  ASSERT_EQ(first, 1u);
  for (int i = 0; i < 40 && events_->codes.size() == first; ++i) step();
  ASSERT_EQ(events_->codes.size(), 2u);
  EXPECT_NEAR(events_->times[1] - events_->times[0], 1.0 / 3.0, 1.0 / 60.0 + 1e-6);
}

TEST_F(Actors, OneCellEventPerBorderCrossed) {
  GameSprite* fox = spawn(0);
  struct Move {
    PointF to;
    size_t events;
    quorvane::MatrixElement cell;
  } moves[] = {
      {{40, 40}, 0, {0, 0}},   {{79, 10}, 0, {0, 0}},  {{81, 10}, 1, {1, 0}},  {{159, 79}, 1, {1, 0}},
      {{161, 79}, 2, {2, 0}},  {{250, 130}, 3, {3, 1}}, {{-30, 40}, 4, {0, 0}},
  };
  for (const Move& m : moves) {
    fox->setPosition(m.to);
    EXPECT_EQ(events_->count(105), m.events) << m.to.x << "," << m.to.y;
    EXPECT_EQ(fox->positionMatrix(), m.cell);
    EXPECT_EQ(fox->position(), m.to);
  }
}

TEST_F(Actors, AMoveActionAcrossFourCellsGivesFourCellEvents) {
  GameSprite* fox = spawn(0);
  fox->setPosition(PointF(40, 40));
  const size_t before = events_->count(105);
  // Through the base node, as layout code and engine actions move things.
  engine::Node* node = fox;
  node->run(engine::act::moveTo(1.0f, PointF(360, 40)));  // cells 1, 2, 3, 4
  stepFrames(70);
  EXPECT_EQ(events_->count(105) - before, 4u);
  EXPECT_EQ(fox->positionMatrix(), quorvane::MatrixElement(4, 0));
  node->setY(130);  // one more border, by a single axis
  EXPECT_EQ(events_->count(105) - before, 5u);
  EXPECT_EQ(fox->positionMatrix(), quorvane::MatrixElement(4, 1));
}

TEST_F(Actors, ChasingAndGivingUp) {
  GameSprite* wolf = spawn(3);
  GameSprite* duck = spawn(1);
  const size_t before = wolf->childCount();
  wolf->prey(nullptr, nullptr);
  EXPECT_EQ(wolf->childCount(), before) << "no prey: no bubble";
  EXPECT_EQ(wolf->status(), 0);

  const PointF target(200, 40);
  wolf->prey(duck, &target);
  EXPECT_EQ(wolf->prey(), duck);
  EXPECT_EQ(wolf->status(), 2);
  EXPECT_EQ(wolf->path(), std::vector<PointF>{target});
  EXPECT_EQ(bubbleIcons(wolf), std::vector<engine::SpriteFrame*>{frame("c_res.psd")});
  const PointF further(280, 40);
  wolf->prey(duck, &further);
  EXPECT_EQ(bubbleIcons(wolf).size(), 1u) << "same prey: no new bubble";
  EXPECT_EQ(wolf->path(), std::vector<PointF>{further});

  stepFrames(70);  // 0.1 s growing, 1 s shown
  EXPECT_TRUE(bubbleIcons(wolf).empty());
  wolf->prey(nullptr, nullptr);
  EXPECT_EQ(wolf->prey(), nullptr);
  EXPECT_EQ(wolf->status(), 1);
  EXPECT_EQ(bubbleIcons(wolf), std::vector<engine::SpriteFrame*>{frame("c_gian.psd")});
}

TEST_F(Actors, NoticingAndLosingAThreat) {
  GameSprite* rabbit = spawn(2);
  GameSprite* wolf = spawn(3);
  rabbit->enemy(wolf);
  rabbit->enemy(wolf);
  EXPECT_EQ(rabbit->enemy(), wolf);
  EXPECT_EQ(bubbleIcons(rabbit), std::vector<engine::SpriteFrame*>{frame("c_bacham.psd")});
  stepFrames(6);
  for (engine::Node* child : rabbit->children()) {
    if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->frame() == frame("c.psd")) {
      EXPECT_FLOAT_EQ(s->scale(), 1.0f);
      EXPECT_EQ(s->position(), PointF(60, 60));
    }
  }
  rabbit->enemy(nullptr);
  EXPECT_EQ(rabbit->enemy(), nullptr);
  EXPECT_EQ(bubbleIcons(rabbit).back(), frame("c_cam.psd"));
  EXPECT_EQ(rabbit->status(), 0) << "a threat alone changes no state";
}

// Links are weak: the actor hunted or fled from may be freed first, and the
// link reads null; one taken out of play is given up there and then.
TEST_F(Actors, TheLinkedActorGoesFirst) {
  GameSprite* wolf = spawn(3);
  GameSprite* rabbit = spawn(2);
  GameSprite* duck = spawn(1);
  const PointF target(200, 40);
  wolf->prey(duck, &target);
  rabbit->enemy(wolf);
  stepFrames(70);  // the bubbles are gone
  engine::WeakRef<GameSprite> watch(duck);
  duck->removeFromParent();
  stepFrames(1);
  ASSERT_TRUE(watch.expired()) << "the duck is freed";
  EXPECT_EQ(wolf->prey(), nullptr);
  wolf->prey(nullptr, nullptr);
  EXPECT_TRUE(bubbleIcons(wolf).empty()) << "nothing left to give up";

  GameSprite* other = spawn(1);
  wolf->prey(other, &target);
  stepFrames(70);
  EXPECT_EQ(rabbit->enemy(), wolf);
  other->leavePlay();
  EXPECT_EQ(wolf->prey(), nullptr) << "out of play reads as gone while it still lives";
  EXPECT_EQ(wolf->status(), 1) << "gave up: walking";
  EXPECT_EQ(bubbleIcons(wolf), std::vector<engine::SpriteFrame*>{frame("c_gian.psd")});
  wolf->leavePlay();
  EXPECT_EQ(rabbit->enemy(), nullptr);
  EXPECT_EQ(bubbleIcons(rabbit), std::vector<engine::SpriteFrame*>{frame("c_cam.psd")});
  rabbit->enemy(nullptr);
  EXPECT_EQ(bubbleIcons(rabbit).size(), 1u) << "already forgotten";
}

TEST_F(Actors, TheHunterAimsWithoutMoving) {
  auto* hunter = spawn<HunterSprite>(5);
  GameSprite* fox = spawn(0);
  hunter->prey(fox);
  EXPECT_EQ(hunter->prey(), fox);
  EXPECT_EQ(hunter->status(), 0);
  EXPECT_EQ(bubbleIcons(hunter), std::vector<engine::SpriteFrame*>{frame("c_res.psd")});
  hunter->prey(fox);
  EXPECT_EQ(bubbleIcons(hunter).size(), 1u);
  hunter->prey(nullptr);
  EXPECT_EQ(hunter->prey(), nullptr);
  EXPECT_EQ(bubbleIcons(hunter).size(), 1u) << "letting go shows nothing";
}

TEST_F(Actors, TheHunterTurnsToItsPrey) {
  struct Case {
    float preyX;
    float startScale;
    float expectedScale;
  } cases[] = {
      {150, 0.7f, -0.7f},
      {50, 0.7f, 0.7f},
      {50, -0.7f, 0.7f},
      {150, -0.7f, -0.7f},
  };
  for (const Case& c : cases) {
    auto* hunter = spawn<HunterSprite>(5);
    GameSprite* fox = spawn(0);
    hunter->setPosition(PointF(100, 40));
    hunter->setScaleX(c.startScale);
    fox->setPosition(PointF(c.preyX, 40));
    hunter->focus2Prey();
    EXPECT_FLOAT_EQ(hunter->scaleX(), c.startScale) << "no prey yet";
    hunter->prey(fox);
    hunter->focus2Prey();
    EXPECT_FLOAT_EQ(hunter->scaleX(), c.expectedScale) << c.preyX << " from " << c.startScale;
  }
}

TEST_F(Actors, PathsAreCopied) {
  GameSprite* fox = spawn(0);
  std::vector<PointF> waypoints = {{120, 40}, {120, 200}};
  fox->doPlayAnimation(2, &waypoints);
  waypoints.clear();
  EXPECT_EQ(fox->path().size(), 2u);
  fox->doPlayAnimation(2, static_cast<const std::vector<PointF>*>(nullptr));
  EXPECT_TRUE(fox->path().empty());
  fox->doPlayAnimation(0, static_cast<const PointF*>(nullptr));
  EXPECT_TRUE(fox->path().empty());
}

}  // namespace
