// Loading a level into the controller, the two clocks and the win check,
// the items and the game status.
#include "RulesFixture.h"

#include "engine/services/Audio.h"

namespace rulestest {
namespace {

// These tests load levels through the layer and then drive the controller by hand. A rule tick
// takes 0.1 seconds by default, lowers the clocks, checks for the end of the level and, if the
// level goes on, refreshes the layer. The recording layer keeps each reported end and the number
// of refreshes, so a test can tell an end reported twice from one reported once.
class ControllerLoad : public RulesTest {};

// The fox and the duck start three columns and two rows apart and, with no eye attribute, see less
// than one point. That leaves the clocks and counters in the root attributes to decide how the
// level goes.
Level quotaLevel(const std::string& rootAttrs) {
  Level level;
  level.rootAttrs = rootAttrs;
  level.rows = openRows(6, 4);
  level.actors = {R"(<fox pos="1,2"/>)", R"(<duck pos="4,0"/>)"};
  return level;
}

TEST_F(ControllerLoad, ReadsProfileCountersActorsAndTheirValues) {
  quorvane::AppCore::Setting.setCoins(1234);
  Level level;
  level.rootAttrs = R"(totalTime="90" itemTime="30" ducks="2" wolfs="1" hunters="-1")";
  level.rows = openRows(6, 4);
  level.actors = {R"(<duck pos="5,0"/>)",
                  R"(<fox pos="1,2" vwalk="50" vrun="150" eye="300" nose="120" power="2"/>)",
                  R"(<owl pos="2,2"/>)", R"(<hunter pos="3,1" power="4"/>)"};
  GameControl* control = play(level);
  ASSERT_NE(control, nullptr);

  GameProfile* profile = control->profile();
  EXPECT_EQ(profile->level(), 1);
  EXPECT_EQ(profile->limitTotalTime(), 90);
  EXPECT_EQ(profile->limitItemTime(), 30);
  EXPECT_EQ(profile->targetOf(GameSprite::kDuck), 2);
  EXPECT_EQ(profile->targetOf(GameSprite::kRabbit), 0);
  EXPECT_EQ(profile->targetOf(GameSprite::kWolf), 1);
  EXPECT_EQ(profile->targetOf(GameSprite::kHunter), -1);
  EXPECT_FLOAT_EQ(control->downTotalTime(), 90);
  EXPECT_FLOAT_EQ(control->downItemTime(), 30);
  const int* counters = control->countSprite();
  // The counters are indexed by type id: ducks at 1, wolves at 3 and hunters at 5. An attribute
  // left out gives 0, and the -1 for hunters is carried over unchanged.
  EXPECT_EQ(std::vector<int>(counters, counters + 6), (std::vector<int>{0, 2, 0, 1, 0, -1}));
  EXPECT_FALSE(control->noTarget());
  EXPECT_EQ(control->coins(), 1234);

  // The owl makes nothing; the rest keep document order.
  ASSERT_EQ(control->sprites()->count(), 3u);
  GameSprite* duck = actor(control, 0);
  GameSprite* fox = actor(control, 1);
  GameSprite* hunter = actor(control, 2);
  EXPECT_EQ(duck->typeId(), 1);
  EXPECT_EQ(control->fox(), fox);
  EXPECT_NE(dynamic_cast<FoxSprite*>(fox), nullptr);
  EXPECT_NE(dynamic_cast<HunterSprite*>(hunter), nullptr);
  // UI rows count from the top of the 4-row map.
  EXPECT_EQ(fox->position(), centre(1, 1));
  EXPECT_EQ(duck->position(), centre(5, 3));
  EXPECT_EQ(hunter->position(), centre(3, 2));
  // Hundredths of the 80-point cell edge; 1 when absent.
  EXPECT_FLOAT_EQ(fox->velocityWalk(), 40);
  EXPECT_FLOAT_EQ(fox->velocityRun(), 120);
  EXPECT_FLOAT_EQ(fox->eyeRadius(), 240);
  EXPECT_FLOAT_EQ(fox->noseRadius(), 96);
  EXPECT_FLOAT_EQ(fox->power(), 2);
  EXPECT_FLOAT_EQ(duck->velocityRun(), 0.8f);
  EXPECT_FLOAT_EQ(duck->eyeRadius(), 0.8f);
  EXPECT_FLOAT_EQ(duck->power(), 1);
  EXPECT_FLOAT_EQ(hunter->power(), 4);

  EXPECT_EQ(fox->parent(), control);
  EXPECT_EQ(fox->z(), 1);
  EXPECT_EQ(control->map()->parent(), control);
  EXPECT_EQ(control->contentSize(), engine::Size(480, 320));
  EXPECT_TRUE(control->isScheduled("doSpriteMove"));
  EXPECT_TRUE(control->isScheduled("doUpdate"));
}

TEST_F(ControllerLoad, ALevelThatCannotBeBuiltStartsNothing) {
  // The root element is left open on purpose, so that a case can add its own faulty part and then
  // close the level.
  constexpr const char* kMap =
      "<level><bg matrix=\"2,2\" imgSheet=\"tiles_meadow.plist\"/><map><fox>1|1|1|1</fox></map>";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"not well-formed", "<level><bg"},
      {"no sprite element", std::string(kMap) + "</level>"},
      {"sprite without a sheet", std::string(kMap) + "<sprite><fox/></sprite></level>"},
      {"a grid of the wrong size",
       "<level><bg matrix=\"2,2\" imgSheet=\"tiles_meadow.plist\"/><map><fox>1|1|1</fox></map>"
       "<sprite imgSheet=\"actors.plist\"><fox/></sprite></level>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLevel(3, c.text);
    // A new layer for each case keeps a failed load from leaving anything behind that could affect
    // the next one.
    layer_ = RecordingLayer::create(kWindowSize);
    scene_->add(layer_);
    EXPECT_FALSE(layer_->loadGame(3));
    // The controller is reached through the layer even after a failed load, so it has to exist by
    // then; what must not have happened is the start of its rule timer.
    EXPECT_FALSE(layer_->controller()->isScheduled("doUpdate"));
  }
  layer_ = RecordingLayer::create(kWindowSize);
  scene_->add(layer_);
  EXPECT_FALSE(layer_->loadGame(99)) << "no such document";
}

// A target of 0 counts as no target. Nine ticks leave 0.1 seconds, and the last tick of 0.15 would
// take the clock below zero, so the exact 0 shows that it stops there.
TEST_F(ControllerLoad, SurvivalLevelIsWonWhenItsTimeRunsOut) {
  Level level = quotaLevel(R"(totalTime="1" ducks="0")");
  GameControl* control = play(level);
  EXPECT_TRUE(control->noTarget());
  for (int i = 0; i < 9; ++i) ruleTick(control);
  EXPECT_TRUE(layer_->ends.empty());
  ruleTick(control, 0.15f);
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_TRUE(layer_->ends[0].won);
  EXPECT_FLOAT_EQ(control->downTotalTime(), 0);
  for (int i = 0; i < 5; ++i) ruleTick(control);
  EXPECT_EQ(layer_->ends.size(), 1u);
}

// A total time of 0 means no limit, not a clock that has already run out. The level goes on and
// each tick refreshes the layer once.
TEST_F(ControllerLoad, SurvivalLevelWithoutTimeNeverEnds) {
  GameControl* control = play(quotaLevel(""));
  for (int i = 0; i < 200; ++i) ruleTick(control);
  EXPECT_TRUE(layer_->ends.empty());
  EXPECT_EQ(layer_->refreshes, 200);
}

// The total clock is handled before the item clock. When both start at 1 second, nine ticks leave
// 0.1 on each; the tenth brings the total to 0 and ends the level at once, so the item clock keeps
// its 0.1. With targets left, running out of time is a loss.
TEST_F(ControllerLoad, ClocksOfALevelWithTargets) {
  struct Case {
    const char* what;
    const char* attrs;
    int ticksToEnd;  // -1: never within 100 ticks
    float totalLeft, itemLeft;
  } cases[] = {
      {"item time 0 does not run", R"(totalTime="2" itemTime="0" ducks="1")", 20, 0, 0},
      {"the item clock ends it", R"(totalTime="9" itemTime="1" ducks="1")", 10, 8, 0},
      {"both at once end it once", R"(totalTime="1" itemTime="1" ducks="1")", 10, 0, 0.1f},
      {"no limits at all", R"(ducks="1")", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameControl* control = play(quotaLevel(c.attrs));
    int ticks = 0;
    // The limit of 100 ticks ends the loop for the case that has no clock at all.
    while (layer_->ends.empty() && ticks < 100) {
      ruleTick(control);
      ++ticks;
    }
    if (c.ticksToEnd < 0) {
      EXPECT_TRUE(layer_->ends.empty());
      continue;
    }
    EXPECT_EQ(ticks, c.ticksToEnd);
    ASSERT_EQ(layer_->ends.size(), 1u);
    EXPECT_FALSE(layer_->ends[0].won);
    // Taking off 0.1 again and again gathers rounding errors in a float, so the clocks are
    // compared with a tolerance.
    EXPECT_NEAR(control->downTotalTime(), c.totalLeft, 1e-3);
    EXPECT_NEAR(control->downItemTime(), c.itemLeft, 1e-3);
    // The tick that ended the level does nothing more.
    EXPECT_EQ(layer_->refreshes, ticks - 1);
    ruleTick(control);
    EXPECT_EQ(layer_->ends.size(), 1u);
  }
}

// The test writes into the controller's own counters instead of catching animals. One counter at 0
// is not enough while the rabbits still stand at 1; a value below zero also counts as done.
TEST_F(ControllerLoad, EveryTargetCaughtWinsAtTheNextTick) {
  GameControl* control = play(quotaLevel(R"(totalTime="60" ducks="1" rabbits="1")"));
  control->countSprite()[1] = 0;
  ruleTick(control);
  EXPECT_TRUE(layer_->ends.empty());
  control->countSprite()[2] = -1;
  ruleTick(control);
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_TRUE(layer_->ends[0].won);
  EXPECT_EQ(layer_->ends[0].level, 1);
}

TEST_F(ControllerLoad, ClocksStandStillDuringATutorialStep) {
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before init() runs.
  std::ofstream(tmpDir_.file("tutorial.xml"))
      << R"(<t><tutorial name="game" action="open" attr="1"><step name="msg"/></tutorial></t>)";
  ASSERT_TRUE(quorvane::AppCore::Tutorials.init());
  GameControl* control = play(quotaLevel(R"(totalTime="60" itemTime="30" ducks="1")"));
  quorvane::AppCore::Tutorials.current(quorvane::AppCore::Tutorials.getItem("game", "open", "1"));
  // Fifty ticks would take five seconds off both clocks if they were running.
  for (int i = 0; i < 50; ++i) ruleTick(control);
  EXPECT_FLOAT_EQ(control->downTotalTime(), 60);
  EXPECT_FLOAT_EQ(control->downItemTime(), 30);
  // The win check still runs.
  control->countSprite()[1] = 0;
  ruleTick(control);
  ASSERT_EQ(layer_->ends.size(), 1u);
  EXPECT_TRUE(layer_->ends[0].won);

  // The tutorial step is still current when this second level loads, so its clock stands still
  // too. The tutorial has a single step, so nextStep() ends it and the next tick takes off the
  // usual 0.1.
  GameControl* survival = play(quotaLevel(R"(totalTime="60")"));
  ruleTick(survival);
  EXPECT_FLOAT_EQ(survival->downTotalTime(), 60);
  quorvane::AppCore::Tutorials.nextStep();
  ruleTick(survival);
  EXPECT_FLOAT_EQ(survival->downTotalTime(), 59.9f);
}

TEST_F(ControllerLoad, RuleTickRunsOnTheClockOnlyWhilePlaying) {
  GameControl* control = play(quotaLevel(R"(totalTime="60" ducks="1")"));
  stepFrames(60);
  // Sixty frames are about one second, or ten rule ticks. The tolerance of 0.11 allows for one
  // tick more or less, depending on where the timer stands.
  EXPECT_NEAR(control->downTotalTime(), 59.0f, 0.11f);
  EXPECT_GE(layer_->refreshes, 9);
  control->setGameStatus(GameControl::kPaused);
  const float frozen = control->downTotalTime();
  stepFrames(60);
  EXPECT_FLOAT_EQ(control->downTotalTime(), frozen);
  control->setGameStatus(GameControl::kPlaying);
  // Twelve frames are about 0.2 seconds, enough for at least one rule tick after the pause.
  stepFrames(12);
  EXPECT_LT(control->downTotalTime(), frozen);
}

TEST_F(ControllerLoad, Items) {
  GameControl* control = play(quotaLevel(R"(totalTime="60" ducks="1")"));
  GameSprite* fox = control->fox();
  const float run = fox->velocityRun();
  EXPECT_TRUE(control->setFast());
  EXPECT_TRUE(control->setFast());
  // Each use multiplies the speed by 1.2, so two uses give 1.2 * 1.2 = 1.44 and not 1.4.
  EXPECT_FLOAT_EQ(fox->velocityRun(), run * 1.44f);

  // Time expand adds a minute to each clock with time left.
  for (int i = 0; i < 477; ++i) ruleTick(control);
  EXPECT_NEAR(control->downTotalTime(), 12.3f, 1e-3);
  EXPECT_TRUE(control->setTimeExpand());
  EXPECT_NEAR(control->downTotalTime(), 72.3f, 1e-3);
  EXPECT_FLOAT_EQ(control->downItemTime(), 0);

  const PointF tap = centre(4, 1);
  // The tap sets the fox running and leaves marks on the map. Hiding must undo both, or the fox
  // would run on out of its new cover.
  control->touched(&tap);
  EXPECT_FALSE(control->navs()->empty());
  EXPECT_TRUE(control->setFoxHidden());
  EXPECT_TRUE(control->navs()->empty());
  EXPECT_EQ(fox->status(), GameSprite::kStateIdle);
  EXPECT_TRUE(fox->path().empty());
  EXPECT_TRUE(fox->hidden());
  EXPECT_NE(fox->coverSprite(), nullptr);
}

TEST_F(ControllerLoad, ItemsCostNothingWithoutAFoxOrTime) {
  GameControl* noTime = play(quotaLevel(R"(ducks="1")"));
  EXPECT_FALSE(noTime->setTimeExpand());

  GameControl* control = play(quotaLevel(R"(totalTime="60" ducks="1")"));
  // With the fox gone each item is refused, even the extra time, although the total clock still
  // has 60 seconds left.
  control->removeGameSprite(nullptr, control->fox());
  EXPECT_EQ(control->fox(), nullptr);
  EXPECT_FALSE(control->setFast());
  EXPECT_FALSE(control->setFoxHidden());
  EXPECT_FALSE(control->setTimeExpand());
  EXPECT_FLOAT_EQ(control->downTotalTime(), 60);
}

TEST_F(ControllerLoad, GameStatusReachesActorsAndSound) {
  GameControl* control = play(quotaLevel(R"(totalTime="60" ducks="1")"));
  // Sounds played while the level was loading would otherwise show up in the lists compared below,
  // which must match exactly, order included.
  audio().clearCalls();
  auto ops = [] {
    std::vector<std::string> out;
    for (const auto& call : audio().calls()) out.push_back(call.op);
    return out;
  };
  control->setGameStatus(GameControl::kPaused);
  EXPECT_EQ(control->gameStatus(), GameControl::kPaused);
  EXPECT_TRUE(control->paused());
  EXPECT_TRUE(actor(control, 0)->paused());
  EXPECT_EQ(ops(), (std::vector<std::string>{"pauseAllEffects", "pauseMusic"}));
  audio().clearCalls();
  control->setGameStatus(GameControl::kPlaying);
  EXPECT_FALSE(control->paused());
  EXPECT_FALSE(actor(control, 0)->paused());
  EXPECT_EQ(ops(), (std::vector<std::string>{"resumeAllEffects", "resumeMusic"}));
  control->setGameStatus(GameControl::kStopped);
  EXPECT_FALSE(control->isScheduled("doUpdate"));
  EXPECT_FALSE(control->isScheduled("doSpriteMove"));
  control->setGameStatus(GameControl::kPlaying);
  EXPECT_EQ(control->gameStatus(), GameControl::kStopped) << "no way back from stopped";
}

// Status 1 is playing, 2 paused and 3 stopped. Stopped is final, setting the present status again
// changes nothing, and an unknown value such as 7 is ignored.
TEST_F(ControllerLoad, BaseStatusTransitions) {
  struct Case {
    int from, to, expected;
  } cases[] = {
      {1, 2, 2}, {2, 1, 1}, {1, 1, 1}, {1, 3, 3}, {2, 3, 3}, {3, 1, 3}, {3, 2, 3}, {1, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    quorvane::GameBase* base = quorvane::GameBase::create({10, 10});
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->contentSize(), engine::Size(10, 10));
    // There is no such step for 1, because a new object is expected to start out playing.
    if (c.from == 2) base->setGameStatus(2);
    if (c.from == 3) base->setGameStatus(3);
    base->setGameStatus(c.to);
    EXPECT_EQ(base->gameStatus(), c.expected);
    if (c.expected != 3) {
      EXPECT_EQ(base->paused(), c.expected == 2);
    }
  }
}

}  // namespace
}  // namespace rulestest

namespace rulestest {
namespace {

// Here the real screen is used in place of the recording layer. The first end stops the controller
// and fixes the outcome, so the loss reported after the win must leave levelWon() true.
TEST_F(ControllerLoad, TheScreenTakesOnlyTheFirstEndOfALevel) {
  writeLevel(1, quotaLevel(R"(totalTime="60" ducks="1")").xml());
  GameLayer* screen = GameLayer::create(kWindowSize);
  scene_->add(screen);
  ASSERT_TRUE(screen->loadGame(1));
  GameControl* first = screen->controller();
  screen->levelCompleted(1, 10);
  screen->levelUncompleted(1, 10);
  EXPECT_TRUE(screen->levelOver());
  EXPECT_TRUE(screen->levelWon());
  EXPECT_EQ(first->gameStatus(), GameControl::kStopped);

  // Playing again builds a new controller, whose end counts afresh.
  ASSERT_TRUE(screen->loadGame(1));
  EXPECT_NE(screen->controller(), first);
  // The old controller is read after it has been replaced, so it must outlive the call to loadGame
  // and be released later, during the frames stepped at the end.
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(screen->levelOver());
  screen->levelUncompleted(1, 0);
  EXPECT_FALSE(screen->levelWon());
  stepFrames(2);  // the old controller goes without trouble
}

}  // namespace
}  // namespace rulestest
